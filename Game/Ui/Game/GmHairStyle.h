// The stylist window: the player changes the controlled character's face,
// hair style, hair colour, skin colour and height, may switch its sex, sees
// the result on a preview in its current equipment and applies it, which
// uses one of the account's style unlocks (the realm refuses a change
// without one unless the account is a game master). Each part is chosen in
// a stylist picker (GmStylistPicker.h), the height on a slider. Procedures
// GmHairStyleProc and GmHairStylePreviewProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/GmHairStyleRules.h"

#include <cstdint>

constexpr uint32_t GM_HAIR_CHILD_APPLY = 0;
constexpr uint32_t GM_HAIR_CHILD_CANCEL = 1;
constexpr uint32_t GM_HAIR_CHILD_RANDOM = 3;
constexpr uint32_t GM_HAIR_CHILD_PREVIEW = 4;
constexpr uint32_t GM_HAIR_CHILD_INFO = 10;
constexpr uint32_t GM_HAIR_CHILD_COST = 11;
constexpr uint32_t GM_HAIR_CHILD_SEX_SWITCH = 12;
constexpr uint32_t GM_HAIR_CHILD_HEADGEAR = 13;
constexpr uint32_t GM_HAIR_CHILD_STYLE_PICKER = 14;
constexpr uint32_t GM_HAIR_CHILD_COLOR_PICKER = 15;
constexpr uint32_t GM_HAIR_CHILD_FACE_PICKER = 16;
constexpr uint32_t GM_HAIR_CHILD_SKIN_PICKER = 17;
constexpr uint32_t GM_HAIR_CHILD_HEIGHT = 18;
constexpr uint32_t GM_HAIR_CHILD_ASK = 19;
constexpr uint32_t GM_HAIR_PREVIEW_CHILD_DOLL = 0;
constexpr uint32_t GM_HAIR_APPLY_SOUND = 144759;

enum : uint32_t {
    HAIR_MSG_GET_STATE = 100,          // window: out GmHairStyleState
    HAIR_PREVIEW_MSG_SET_STYLE = 100,  // preview: const GmStyleChoices*
    HAIR_PREVIEW_MSG_SET_HEADGEAR = 101,
};

struct GmHairStyleState {
    GmStyleChoices choices;
    uint32_t current;   // the character's appearance word
    uint32_t styled;    // the word the preview shows
    bool applyEnabled;
    bool costShown;
    uint32_t costText;
    uint32_t askText;   // the open confirmation's or notice's text, 0 none
};

// What the window reads and sends; defaults over the client modules.
struct GmHairStyleWorld {
    uint32_t (*appearance)();            // the controlled character's appearance word
    uint32_t (*unlocksLeft)(uint32_t kind);
    bool (*gameMaster)();
    uint32_t (*random)();
    void (*sendAppearance)(uint32_t word);  // request 85
    void (*playSound)(const char16_t file[]);
};
GmHairStyleWorld GmHairStyleDefaultWorld();
void GmHairStyleSetWorld(const GmHairStyleWorld* world);  // null: the defaults

int32_t GmHairStyleProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmHairStylePreviewProc(const FrameMsgHdr& hdr, void* data, void* out);
GmHairStyleState GmHairStyleGetState(FrameId window);
