// Helpers shared by the map's own units.
#pragma once

// Whether the calling thread plays back a recorded event stream; false on a
// thread without an event context (the archive work that bloats downloads).
// Messages a playback would repeat are left out during one.
bool MapInPlayback();
