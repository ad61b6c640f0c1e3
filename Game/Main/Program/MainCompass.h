// The compass in the running client: the game view's row gets the compass,
// which reads the agent views, the camera and the compass lock preference
// (see CompassWorld.h). Game thread only.
#pragma once

void MainCompassInstall();
