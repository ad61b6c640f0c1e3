// The event system's hold on the graphics device.
#include "Engine/Event/EvtGr/EvtGr.h"

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrTestUtil.h"

#include <gtest/gtest.h>

namespace {

using EvtGrTest = GrRecordTest;

TEST_F(EvtGrTest, KeepsTheDeviceUntilReleased) {
    HGrDevice device = CreateDevice();
    // Later counts are compared with this one, as the device's own handles are already open.
    const unsigned open = HandleCountOpen();
    EvtGrSetDevice(device);
    EXPECT_EQ(HandleCountOpen(), open + 1);
    // The statement runs in a child process, so the kept handle and the count in this process stay
    // as they were.
    EXPECT_DEATH(EvtGrSetDevice(device), "!s_grDevice");
    EvtGrRelease();
    EXPECT_EQ(HandleCountOpen(), open);
    EXPECT_EQ(EvtGrGetDevice(), nullptr);
    EXPECT_DEATH(EvtGrRelease(), "s_grDevice");
}

TEST_F(EvtGrTest, TakingTheDeviceBackClosesItOnceAndOnlyWhenKept) {
    HGrDevice device = CreateDevice();
    const unsigned open = HandleCountOpen();
    EvtGrSetDevice(device);
    EvtGrTakeBack();
    // Exactly the earlier count, not one less: the duplicate was closed and the test's own handle
    // was not.
    EXPECT_EQ(HandleCountOpen(), open);
    EXPECT_EQ(EvtGrGetDevice(), nullptr);
    EvtGrTakeBack();  // nothing kept: nothing to do
    EXPECT_EQ(HandleCountOpen(), open);
    EvtGrSetDevice(device);  // may be handed over again
    EvtGrTakeBack();
    EXPECT_EQ(HandleCountOpen(), open);
}

}  // namespace
