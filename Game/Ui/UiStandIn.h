// Stand-ins for two units of the UI that the start sequence and the state
// machine call but that are not built yet: the UI context with its key-cap
// and gamepad icons, and the district counts.
// Each does the least the callers need (see UiStandIn.cpp). When a unit
// lands, its own header and source replace the declarations here and its
// part of UiStandIn.cpp goes.
#pragma once

#include <cstdint>

// The UI context and the key-cap and gamepad button images.
void UiContextCreate();
void UiContextDestroy();
void UiInputReleaseImages();

// District counts.
void UiDistrictCountsReset();
