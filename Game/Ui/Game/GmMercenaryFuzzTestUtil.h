// The mercenary roster's fuzz steps, shared by the companion fuzz target
// (fuzz/CompanionFuzz.cpp) and the smoke test that runs them on seeded
// random inputs. They drive the real roster window over a fake hero pool:
// any slot counts, records with and without looks or missing, names that
// fill their units without an ending or bear the player's name, selections
// of any value, chatter steps, hires, dismissals with the confirmation
// typed right and wrong, the pool changing while a confirmation is open,
// and the window destroyed and made again. A step fails when a request
// names no hero of the account's slots, a hire goes to an occupied slot, a
// dismissal goes to another slot than the one its confirmation opened for
// or follows no matching name, or the window shows a slot it lacks.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t GM_MERC_FUZZ_STEP_KINDS = 8;

// Installs the fake pool (empty) and world; no window is open yet.
void GmMercenaryFuzzBegin();
// One step of kind 0 .. GM_MERC_FUZZ_STEP_KINDS - 1, its values read from
// *at up to end (zeros past it). False when a check failed.
bool GmMercenaryFuzzStep(uint32_t kind, const uint8_t** at, const uint8_t* end);
// Destroys the window and restores the client modules' world.
void GmMercenaryFuzzEnd();
// A whole input under its own frame root, for the smoke test.
bool GmMercenaryFuzzOneInput(const uint8_t* data, size_t size);
