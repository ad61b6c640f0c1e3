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
// The shut-down's taking back before the live context ends: forgets the
// end-of-live-context callback and closes the kept handle; nothing when no
// handle is kept (the live context ended first).
void EvtGrTakeBack();
// The kept handle, null when none.
HGrDevice EvtGrGetDevice();
