// The single-instance check: a second copy of the game started for the same
// product title asks the first one to come to the front and quits.
#pragma once

#include <cstdint>

// 0: this is the only instance (or the other one ended without releasing
// its claim), start-up goes on; 1: another instance runs, start-up must stop.
// *failed is 1 when the check could not be made or the other instance did
// not answer within 60000 ms.
unsigned OsSingleInstanceCheck(const char productTitle[], unsigned* failed);
// The same with another time limit, for tests.
unsigned OsSingleInstanceCheckFor(const char productTitle[], unsigned* failed, uint32_t limitMs);

// In the first instance: true once for each request of a later instance to
// bring the game window to the front. The window layer asks every frame.
bool OsSingleInstanceTakeActivation();

// Gives up this instance's claim (at exit it goes by itself).
void OsSingleInstanceRelease();
