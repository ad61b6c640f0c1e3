// The two silent devices. The mute device ("mute") behaves like a real
// device: it accepts sounds, keeps their play positions by elapsed time and
// reports when they end, so scripts, music and streams run as with sound.
// The null device ("nosound", and whenever sound is off) refuses every
// creation, so nothing ever starts while it is current.
#pragma once

#include "Engine/Sound/SndDevice.h"

// The one instance of each.
SndDevice* SndMuteDevice();
SndDevice* SndNullDevice();

// Advances every playing mute sound by ms (what a listener refresh does with
// the time since the previous advance). Exposed for tests.
void SndMuteDeviceAdvance(uint32_t ms);
