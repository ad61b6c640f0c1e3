// The character client's events in the agent views: one table that says
// which view entry each event of the character client feeds (the vitals,
// the status word, the level and the health changes the bars show). The
// events the table leaves out change only the character client's state.
// Game thread only.
#pragma once

struct CharViewCall;

// The character client's view hook (CharCliWorld::view).
void MainCharViewCall(const CharViewCall& call);
