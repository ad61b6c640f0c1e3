// The map view's fuzz target's steps, shared by the libFuzzer program
// (fuzz/MapCoverageFuzz.cpp) and the smoke test that runs them on seeded
// random inputs: explored maps of any size (mismatched with the satellite
// picture included) and any bits, explored-update rectangles, visible and
// drawn rectangles, zoom blends and points of any value, chunk picture bytes,
// and frontier towns at any positions with any owners.
#pragma once

#include "Engine/Gr/GrDev.h"

#include <cstddef>
#include <cstdint>

// Points the map view's explored map at the one the inputs fill and makes
// the frontier the inputs share. Call once, after the device, the model
// system and a writable default archive exist; uninstall before the model
// system shuts down.
void GmMapCoverageFuzzInstall();
void GmMapCoverageFuzzUninstall();

// Runs one input on the device. Returns false where a check fails: more
// models open after the input than before it.
bool GmMapCoverageFuzzOneInput(HGrDevice device, const uint8_t* data, size_t size);
