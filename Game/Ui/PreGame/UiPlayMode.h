// The play-mode choice: two cards of the card carousel, one for each kind of
// character the player may create (the world's own and the player-versus-
// player kind), with Back and Next buttons. A card whose kind the account may
// not create stays visible but cannot be chosen; pointing at it shows why.
// The parent hears 7 for Back and 8 with the chosen card's index.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

enum : uint32_t {
    UI_PLAY_MODE_CODE_TITLE = 1,
    UI_PLAY_MODE_CODE_CARDS = 2,
    UI_PLAY_MODE_CODE_BACK = 3,
    UI_PLAY_MODE_CODE_NEXT = 4,
    UI_PLAY_MODE_CODE_PVE_RESTRICT = 5,
    UI_PLAY_MODE_CODE_PVP_RESTRICT = 6,
};
enum : uint32_t {
    UI_PLAY_MODE_NOTIFY_BACK = 7,
    UI_PLAY_MODE_NOTIFY_CHOSEN = 8,  // param: the card index (0 world, 1 player versus player)
};
constexpr uint32_t UI_PLAY_MODE_CARD_PVE_FILE = 164471;
constexpr uint32_t UI_PLAY_MODE_CARD_PVP_FILE = 164473;
constexpr uint32_t UI_PLAY_MODE_SOUND = 175328;

// Which kinds the account may create; the default asks the world client and
// allows both while it knows no restriction.
struct UiPlayModeSources {
    bool (*pveAllowed)();
    bool (*pvpAllowed)();
};
void UiPlayModeSetSources(const UiPlayModeSources* sources);  // null: the defaults

int32_t UiPlayModeProc(const FrameMsgHdr& hdr, void* data, void* out);
