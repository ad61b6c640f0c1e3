// The skill image: a skill's icon inside a frame whose shape and colour tell
// its type, with the overlay children its owner switches by message
// (adrenaline fill, recharge clock, duration bar, key cap, not-allowed veil,
// pending and activating marks, requirement marks, download mark, glow).
// Bars, lists, cards, the tooltip and the casting bar make one per skill.
// It takes no mouse input of its own: clicks and tooltips belong to its
// owner. Icons come from the shared icon texture cache. Skill ids reach it
// from the server: an id beyond the skill table shows the empty look and
// is logged once. Procedure GmCtlSkImageProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Controls/GmCtlSkImageRules.h"

#include <cstdint>

enum : uint32_t {
    GM_CTL_SKILL_IMAGE_MSG_FLASH = 84,
    GM_CTL_SKILL_IMAGE_MSG_GET_ICON_MODEL = 85,
    GM_CTL_SKILL_IMAGE_MSG_SET_AGENT = 86,
    GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE = 87,        // {u32 current, u32 needed} or null
    GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE_TIMER = 88,  // float seconds
    GM_CTL_SKILL_IMAGE_MSG_SHOW_HOTKEY_DISABLED = 89,
    GM_CTL_SKILL_IMAGE_MSG_SET_DESATURATED = 90,
    GM_CTL_SKILL_IMAGE_MSG_SET_DURATION = 91,  // {float remaining, float total} or null
    GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED = 92,
    GM_CTL_SKILL_IMAGE_MSG_SHOW_MARK_5 = 93,
    GM_CTL_SKILL_IMAGE_MSG_SET_HOTKEY = 94,  // key action id, 0 or 128..297
    GM_CTL_SKILL_IMAGE_MSG_SHOW_HOVER = 95,
    GM_CTL_SKILL_IMAGE_MSG_SHOW_PENDING = 96,
    GM_CTL_SKILL_IMAGE_MSG_SHOW_ACTIVATING = 97,
    GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE = 98,  // {float remaining, float total} or null
    GM_CTL_SKILL_IMAGE_MSG_SHOW_HIGHLIGHT = 99,
    GM_CTL_SKILL_IMAGE_MSG_SET_CLICKABLE = 100,
    GM_CTL_SKILL_IMAGE_MSG_SET_SKILL = 101,
    GM_CTL_SKILL_IMAGE_MSG_GET_STATE = 102,  // out: GmCtlSkImageState (tests, fuzzing)
};

// Child codes of the overlays.
enum : uint32_t {
    GM_CTL_SK_CHILD_HOTKEY_DISABLED = 0,
    GM_CTL_SK_CHILD_FILL = 1,
    GM_CTL_SK_CHILD_FLASH = 2,
    GM_CTL_SK_CHILD_DURATION = 3,
    GM_CTL_SK_CHILD_NOT_ALLOWED = 4,
    GM_CTL_SK_CHILD_MARK_5 = 5,
    GM_CTL_SK_CHILD_KEY_CAP = 6,
    GM_CTL_SK_CHILD_DOWNLOAD = 7,
    GM_CTL_SK_CHILD_HOVER = 8,
    GM_CTL_SK_CHILD_PENDING = 9,
    GM_CTL_SK_CHILD_ACTIVATING = 10,
    GM_CTL_SK_CHILD_GLOW = 11,
    GM_CTL_SK_CHILD_RECHARGE = 12,
    GM_CTL_SK_CHILD_MARKS = 13,
    GM_CTL_SK_CHILD_HIGHLIGHT = 14,
    GM_CTL_SK_CHILDREN = 15,
};

// Art (file ids).
enum : uint32_t {
    GM_CTL_SK_ART_FRAMES = 265556,  // twelve 56 x 56 cells in a 256 x 256 atlas
    GM_CTL_SK_ART_EMPTY_SKILL = 265559,
};

struct GmCtlSkImageState {
    uint32_t skill;
    uint32_t iconFileId;
    unsigned frameKind;
    uint32_t barColor;
    bool desaturated, clickable;
    uint32_t agent;
    GmCtlSkMarks marks;
    float fill;  // adrenaline fill fraction while child 1 exists
    float recharge[2], duration[2];
    uint32_t hotkey;
};

int32_t GmCtlSkImageProc(const FrameMsgHdr& hdr, void* data, void* out);

// The shared icon cache: the game UI holds it while it runs; the class
// holds it while any skill image exists.
class GmCtlTextureCache;
void GmCtlSkImageCacheAcquire();
void GmCtlSkImageCacheRelease();
GmCtlTextureCache* GmCtlSkImageGetCache();  // null while nobody holds it
void GmCtlSkImagePreloadIcons(uint32_t count, const uint32_t* iconFileIdFirst);
void GmCtlSkImageTrimIcons();

// Senders.
void GmCtlSkImageSetSkill(FrameId frame, uint32_t skill);
GmCtlSkImageState GmCtlSkImageGetState(FrameId frame);
