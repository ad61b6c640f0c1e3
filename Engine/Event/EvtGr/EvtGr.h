// The event system's hold on the graphics device: the UI start hands the
// device over once, and the event system keeps it open for as long as the
// live (interactive) event context exists, closing it exactly when that
// context ends, after everything that ran in it.
#pragma once

#include "Engine/Gr/GrTypes.h"

// Keeps a duplicate of the handle, has it closed when the live context ends
// and validates the device (a device that fails is an assertion).
void EvtGrSetDevice(HGrDevice device);
// Closes the kept handle (the event system's end-of-live-context callback).
void EvtGrRelease();
// The kept handle, null when none.
HGrDevice EvtGrGetDevice();
