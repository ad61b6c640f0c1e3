// What the guild windows hand to the modules around them besides the guild
// client (GuildCli.h, which they use directly): the chat line and message
// box that report a transaction's outcome, the UI sound of a joined guild,
// whether the player observes a game, the millisecond tick of the last-seen
// times, the map and the gold an invitation costs. It is a table so that tests and the fuzz target can
// record what the windows show. Game thread only.
#pragma once

#include "Engine/Text/Text.h"

#include <cstdint>

struct GuildWorld {
    // A line on the chat's channel 10.
    void (*showChat)(TextCodedString coded);
    // A message box at the root frame.
    void (*showMessageBox)(TextCodedString coded);
    void (*playSound)(uint32_t fileId);
    bool (*observing)();
    uint32_t (*nowMs)();
    // The current map's type and region values.
    uint32_t (*mapType)();
    uint32_t (*mapRegion)();
    // The gold the character carries.
    uint32_t (*goldCarried)();
};

const GuildWorld& GuildWorldGet();
// Null restores the client's own table.
void GuildWorldSet(const GuildWorld* world);
