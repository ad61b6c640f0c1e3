// The unlock blurb: the pop-up notice that something was unlocked (a hero,
// an item or feature, a map or a skill) with its icon, a header, the
// unlocked thing's name and its description. It waits its turn in the game
// view's "UnlockBlurb" queue (child 108, made when the first unlock comes),
// fades in, stays for the description's reading time (at least 6 s, plus
// the fade-in's second), writes a line naming the unlocked thing into the
// chat and fades out; a click sends it away at once. The account client's
// skill unlocks reach it through the view's routing, any unlock through
// GmUnlockBlurbShow. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

constexpr uint32_t GM_UNLOCK_QUEUE = 108;
enum : uint32_t {
    GM_UNLOCK_HERO = 0,
    GM_UNLOCK_ITEM = 1,
    GM_UNLOCK_MAP = 2,
    GM_UNLOCK_SKILL = 3,
    GM_UNLOCK_TYPES,
};
enum : uint32_t {
    GM_UNLOCK_CHILD_ICON = 0,       // the item's icon, the skill's icon, the map's picture
    GM_UNLOCK_CHILD_HEADER = 4,
    GM_UNLOCK_CHILD_NAME = 5,
    GM_UNLOCK_CHILD_DESCRIPTION = 6,
};
constexpr uint32_t GM_UNLOCK_TIMER_DONE = 0;
constexpr float GM_UNLOCK_MIN_SECONDS = 6.0f;
constexpr uint32_t GM_UNLOCK_CHAT_CHANNEL = 10;
// The kit's icon of an item or feature unlock that names no icon file.
constexpr uint32_t GM_UNLOCK_ICON_DEFAULT = 311003;

// The unlocked thing: for a hero, a map and a skill only its id; for an
// item or feature its coded name and description and its icon file.
struct GmUnlockRec {
    uint32_t type;
    uint32_t id;
    TextCodedString name;         // items
    TextCodedString description;  // items; empty: the least time at once
    uint32_t iconFile;            // items; 0: the kit's unlock icon
};

int32_t GmUnlockBlurbProc(const FrameMsgHdr& hdr, void* data, void* out);

// Queues a blurb on the view's unlock queue, making the queue first when
// it is missing. A type the blurb does not know is logged and dropped. The
// blurb, or 0.
FrameId GmUnlockBlurbShow(FrameId view, const GmUnlockRec& unlock);

// How long the blurb stays once shown (seconds), 0 while its description
// is not read yet.
float GmUnlockBlurbGetSeconds(FrameId blurb);

// Where the chat line and the icon go and come from; null members give
// the defaults (the chat's client-made lines, the file's UI material).
struct GmUnlockWorld {
    void (*showMessage)(uint32_t channel, TextCodedString coded);
    uint32_t (*iconMaterial)(uint32_t fileId);  // 0: none; released by the caller
};
void GmUnlockBlurbSetWorld(const GmUnlockWorld* world);  // null: the defaults
