// The character selector "Selector" of the select screen: one card per
// list entry in a card strip (its child 0), each showing the picture of the
// region where the character last stood; empty slots show the bare card.
// The screen adds, clears, selects, removes and renames cards; the player's
// choice goes to the screen as notification 8 with UiChSelectorChoice.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/Net/Cli/GcApi.h"

#include <cstdint>

enum : uint32_t {
    CHSELECTOR_MSG_ADD = 84,  // data: UiChSelectorAdd
    CHSELECTOR_MSG_CLEAR = 85,
    CHSELECTOR_MSG_SELECT = 86,         // data: name or null
    CHSELECTOR_MSG_GET_SELECTION = 87,  // out: i32, -1 none
    CHSELECTOR_MSG_REMOVE = 88,         // data: name
    CHSELECTOR_MSG_RENAME = 89,         // data: UiChRenameRecord
};
constexpr uint32_t CHSELECTOR_NOTIFY_CHOICE = 8;  // param: const UiChSelectorChoice*
constexpr uint32_t CHSELECTOR_CHILD_STRIP = 0;
constexpr uint32_t CHSELECTOR_CARD_ART = 164398;
constexpr uint32_t CHSELECTOR_BAND_ART = 200570;
// The devices that can render into textures report this bit of their caps
// metric; the selector then renders each card's picture into one of eight
// 128 x 128 targets every frame.
constexpr uint32_t CHSELECTOR_CAPS_RENDER_TARGETS = 0x100000;
constexpr uint32_t CHSELECTOR_TARGETS = 8;
constexpr uint32_t CHSELECTOR_TARGET_SIZE = 128;

struct UiChSelectorAdd {
    const NetCharacterSummary* summary;  // null: an empty slot
    void* model;  // the figure (UiChModel*; the selector takes a reference), null for none
};
struct UiChSelectorChoice {
    const char16_t* name;  // null for an empty slot
    uint32_t activated;
    int32_t index;
};

int32_t UiChSelectorProc(const FrameMsgHdr& hdr, void* data, void* out);

// The card strip the selector fills: its class and create parameter, and
// how a card's picture material is made from a texture file (0 for none)
// and let go of once the strip took its own reference. The pre-game
// scene's carousel speaks the strip's messages; null (or a null proc): the
// select screen's own strip over frame materials.
struct UiChSelectorStrip {
    FrameProc proc;
    uintptr_t createParam;
    uintptr_t (*makeMaterial)(uint32_t fileId);
    void (*releaseMaterial)(uintptr_t material);
    // A material over a render target's texture (null: cards show their
    // region pictures only).
    uintptr_t (*materialFromTexture)(HGrTexture texture);
};
void UiChSelectorSetStrip(const UiChSelectorStrip* strip);

// Whether a selector renders its cards into targets, and how many card
// pictures it rendered so far (tests and the benchmark).
bool UiChSelectorRendersTargets(FrameId selector);
// The device caps bits selectors made next read (tests clear the render
// target bit to take the path without targets); all by default.
void UiChSelectorSetCapsMask(uint32_t mask);
uint64_t UiChSelectorRenderedCards();
