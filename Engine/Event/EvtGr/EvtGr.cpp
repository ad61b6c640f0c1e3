// The event system's device hook (see EvtGr.h).
#include "Engine/Event/EvtGr/EvtGr.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Event/Event.h"
#include "Engine/Gr/GrDev.h"

namespace {

HGrDevice s_grDevice;

}  // namespace

void EvtGrSetDevice(HGrDevice device) {
    ASSERTMSG(device, "device");
    ASSERTMSG(!s_grDevice, "!s_grDevice");
    // The duplicate is a reference of our own, so the device stays open even when the caller
    // closes its handle.
    s_grDevice = HandleFromRec<HGrDevice>(HandleDuplicate(HandleRecOf(device)));
    EventSetEndCallback(EvtGrRelease);
    if (!GrDevUpdate(s_grDevice))
        FATAL("Failed to validate Gr device");
}

void EvtGrRelease() {
    ASSERTMSG(s_grDevice, "s_grDevice");
    HandleClose(HandleRecOf(s_grDevice));
    // Null stands for no device kept; a stale value would make the next EvtGrSetDevice assert.
    s_grDevice = HGrDevice{};
}

void EvtGrTakeBack() {
    if (!s_grDevice)
        return;
    // Otherwise the end of the context would call EvtGrRelease a second time and fail its assert.
    EventSetEndCallback(nullptr);
    EvtGrRelease();
}

HGrDevice EvtGrGetDevice() {
    return s_grDevice;
}
