// The skill windows in the running client: the deck builder, skill
// capture, skill placement and skill tome windows on their rows of the game
// view's window registry (opened by the view on their messages; the deck
// builder's remembered selections kept in the game-UI context), and the
// skill lists' memory of open groups driven by the view (entering,
// attribute changes, heroes joining) and emptied with the game-UI context.
// Game thread only.
#pragma once

#include "Engine/Text/Text.h"

#include <cstdint>

// The tome's item as the item client knows it; tests put their own in its
// place.
struct GmSkWindowsWorld {
    bool (*itemHeld)(uint32_t item);
    TextCodedString (*itemName)(uint32_t item);
};
void GmSkWindowsSetWorld(const GmSkWindowsWorld* world);  // null: the item client

void GmSkWindowsInstall();
// Takes back what the install registered (tests).
void GmSkWindowsUninstall();
