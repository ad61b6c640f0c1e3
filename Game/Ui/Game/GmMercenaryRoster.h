// The mercenary roster: the account's mercenary slots (each empty or
// holding a copy of one of the account's characters, used as a hero) in a
// picker of small figures, the selected slot on a preview, hiring the
// current character into an empty slot with a chosen chatter, and
// dismissing a slot's mercenary once its name is typed again (the name
// confirmation of GmNameConfirm.h). Slots 0..7 are the heroes of
// ConstCharGetMercenaryHero. Procedures GmMercenaryRosterProc,
// GmMercenaryPickerProc (its icons GmMercenaryIconProc, codes = slots) and
// GmMercenaryPreviewProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Char/CharHero.h"
#include "Game/Ui/Game/GmMercenaryRules.h"

#include <cstdint>

constexpr uint32_t GM_MERC_CHILD_DISMISS = 0;  // "Apply"
constexpr uint32_t GM_MERC_CHILD_CANCEL = 1;
constexpr uint32_t GM_MERC_CHILD_HIRE = 2;  // "Random"
constexpr uint32_t GM_MERC_CHILD_PREVIEW = 3;
constexpr uint32_t GM_MERC_CHILD_CHATTER = 4;
constexpr uint32_t GM_MERC_CHILD_CHATTER_TEXT = 5;  // "CostText"
constexpr uint32_t GM_MERC_CHILD_INFO = 6;
constexpr uint32_t GM_MERC_CHILD_PICKER = 7;
constexpr uint32_t GM_MERC_CHILD_CONFIRM = 8;
constexpr uint32_t GM_MERC_PREVIEW_CHILD_DOLL = 0;
constexpr uint32_t GM_MERC_ICON_CHILD_DOLL = 0;
constexpr uint32_t GM_MERC_PIECES = CHAR_HERO_LOOK_PIECES;

enum : uint32_t {
    MERC_MSG_GET_STATE = 100,         // window: out GmMercenaryRosterState
    MERC_PICKER_MSG_SELECT = 99,      // the slot
    MERC_PICKER_MSG_SET_COUNT = 100,  // icons 0 .. count - 1 (at most 8)
    MERC_PICKER_MSG_REFRESH = 101,
    MERC_PREVIEW_MSG_SELECT = 99,  // the slot (0..7)
};
constexpr uint32_t GM_MERC_NOTIFY_CHOSEN = 9;  // the picker's: param the slot

// One piece of a mercenary's equipment look: its packed model (0: none),
// the equipment slot it dresses and its dye.
struct GmMercenaryPiece {
    uint32_t model;
    uint32_t slot;
    uint32_t dye;
};
// A slot's mercenary as the hero record holds it.
struct GmMercenary {
    bool occupied;        // false: the slot is empty
    uint32_t appearance;  // its appearance word
    char16_t name[CHAR_HERO_NAME_UNITS];
    GmMercenaryPiece pieces[GM_MERC_PIECES];
};

struct GmMercenaryRosterState {
    uint32_t slots;    // the picker's icons
    int32_t selected;  // GM_MERCENARY_NO_SLOT without slots
    int32_t chatter;
    uint32_t chatterText;
    uint32_t infoText;
    bool hireShown;
    bool hireEnabled;
    bool dismissEnabled;
    bool confirmOpen;
    uint32_t previewAppearance;  // the word the preview's figure shows
};

// What the window reads and sends; defaults over the client modules.
struct GmMercenaryWorld {
    uint32_t (*accountCount)(uint32_t kind);  // account counts 119..121
    // The hero record of a mercenary hero; false for none.
    bool (*mercenary)(uint32_t hero, GmMercenary* out);
    const char16_t* (*accountName)();  // the player's, null when unknown
    uint32_t (*appearance)();          // the controlled character's word
    uint32_t (*characterFlags)();      // costume bits 0x10 and 0x40
    void (*hire)(uint32_t hero, uint32_t chatter);
    void (*dismiss)(uint32_t hero);
};
GmMercenaryWorld GmMercenaryDefaultWorld();
void GmMercenarySetWorld(const GmMercenaryWorld* world);  // null: the defaults
const GmMercenaryWorld& GmMercenaryWorldGet();
// What a slot holds (empty past the slots or for a hero without a record).
GmMercenary GmMercenaryOfSlot(uint32_t slot);

int32_t GmMercenaryRosterProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmMercenaryPickerProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmMercenaryIconProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmMercenaryPreviewProc(const FrameMsgHdr& hdr, void* data, void* out);
GmMercenaryRosterState GmMercenaryRosterGetState(FrameId window);
