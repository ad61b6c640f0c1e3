// Frames of the current map made independent of time for picture tests.
#pragma once

// Runs every queued task of the current map's terrain (and once more, which
// installs the last generation), then loads the texture files asked for, so
// that what the next frame draws does not depend on time.
void TestMapFinishTerrainWork();
