// The sound subsystem's millisecond clock: the program's tick, or a clock a
// test installs so that timelines, fades and refreshes can be stepped exactly.
#pragma once

#include <cstdint>

using SndClockFunc = uint32_t (*)();

uint32_t SndClockGetMs();
// Null restores the program's tick.
void SndClockSet(SndClockFunc clock);
