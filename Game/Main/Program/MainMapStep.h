// The map's time step a frame: the frame's own, or, where HM_MAP_STEP gives
// one, exactly that many seconds a frame (0 holds the map still), so that
// the pictures of a scripted walk repeat from run to run.
#pragma once

// Reads a step: true with *seconds set for a finite number of at least 0.
bool MainMapStepParse(const char* text, float* seconds);
// The step the map advances by this frame, given the frame's elapsed
// seconds; HM_MAP_STEP is read once, and a value that is no step is logged
// and ignored.
float MainMapStep(float elapsed);
