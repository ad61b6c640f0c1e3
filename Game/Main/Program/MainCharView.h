// The character client's events in the agent views: one table that says
// which view entry each event of the character client feeds (the vitals,
// the status word, the level and the health changes the bars show), and
// one for the messages the client relays to the views (the attack timing,
// postures, markers, ground effects, missiles and the results waiting for
// them, look words, sounds at a character). The events the tables leave
// out change only the character client's state.
// Game thread only.
#pragma once

#include <cstdint>

struct CharViewCall;

// The character client's view hook (CharCliWorld::view).
void MainCharViewCall(const CharViewCall& call);
// A message the character client relays to the views (CharRelayApi::
// agentView: the decoded message, word 0 its id); false when the table
// does not take it.
bool MainCharViewRelay(uint32_t id, const void* msg);
