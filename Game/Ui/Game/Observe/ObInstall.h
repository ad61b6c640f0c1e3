// The competitive windows in the running client: the observer browser on
// its registry row (hotkey action 194) and the automated tournament window
// on its own, with the tournament window's remembered instances for the run.
#pragma once

void ObInstall();
