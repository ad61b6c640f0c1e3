// The fake party of the portrait and roster tests (see GmCompanionTestUtil.h).
#include "Game/Ui/Game/GmCompanionTestUtil.h"

#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/GmPosseRoster.h"

namespace {
// Installs worlds for the rosters and portraits whose functions read a single live
// GmCompanionFakes through this pointer. Because they read on each call, a test may change the
// object's fields after construction. A second object would take over the pointer, so one must end
// before the next begins.
GmCompanionFakes* s_fakes = nullptr;
}

GmCompanionFakes::GmCompanionFakes() {
    // Set before the worlds go in, since their lambdas follow it without a test.
    s_fakes = this;
    GmPosseRosterWorld roster;
    roster.playerId = [] { return s_fakes->playerId; };
    roster.playerAgent = [] { return s_fakes->playerAgent; };
    roster.controlledAgent = [] { return s_fakes->playerAgent; };
    roster.ownPartyHeroes = [](std::vector<GmRosterHero>* out) { *out = s_fakes->heroes; };
    GmPosseRosterSetWorld(&roster);
    GmAgentDollWorld dolls = GmAgentDollDefaultWorld();
    dolls.controlledAgent = [] { return s_fakes->playerAgent; };
    dolls.inventoryOf = [](uint32_t) { return 0u; };
    dolls.appearanceOf = [](uint32_t) { return 0u; };
    dolls.isHero = [](uint32_t agent) { return agent != s_fakes->playerAgent; };
    dolls.characterFlags = [] { return 0xFFu; };
    dolls.mapKind = [] { return 1u; };
    dolls.mapFlags = [] { return 0u; };
    dolls.playerGuildCape = []() -> const GuildCape* { return nullptr; };
    dolls.nameOf = [](uint32_t) -> const char16_t* { return nullptr; };
    GmAgentDollSetWorld(&dolls);
}

GmCompanionFakes::~GmCompanionFakes() {
    // The worlds are taken out first, so none of these lambdas is still installed when the pointer
    // becomes null.
    GmAgentDollSetWorld(nullptr);
    GmPosseRosterSetWorld(nullptr);
    s_fakes = nullptr;
}
