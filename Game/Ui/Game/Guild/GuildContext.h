// The guild windows' UI context: what they remember between two of their
// lifetimes (the navigator's chosen tab and the collapsed categories of the
// alliance page and the roster). It is a companion of the game-UI context,
// made, cleared and dropped with it. Game thread only.
#pragma once

#include <cstdint>

struct GuildUiContext {
    uint32_t selectedTab;         // 0..3
    uint32_t collapsedAlliance;   // bit k: the alliance category of kind k
    uint32_t collapsedMembers;    // bit r: the member category of rank r
};

// Creating twice and using before creation are programming errors.
void GuildContextCreate();
void GuildContextDestroy();
void GuildContextReset();
GuildUiContext* GuildContextGet();
bool GuildContextExists();

// Registers the context with the game-UI context.
void GuildContextInstall();
