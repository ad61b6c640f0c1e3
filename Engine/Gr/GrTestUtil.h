// Test helpers of the renderer: a fixture that puts the recording back-end
// in the OpenGL ES slot (so the back-end choice picks it) with fixed clocks,
// and a stand-in texture object behind a 'grtx' handle.
#pragma once

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/Record/RecDdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GrRecordTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates a device on the chosen back-end (the recorder) and forgets the
    // lines of its creation.
    HGrDevice CreateDevice();

    // Lines of every entry call since the last take, one vector per call;
    // PERF_GRAPH lines lose their graph id and values, which depend on ids
    // and clocks.
    std::vector<std::vector<std::string>> TakeCalls();

    HGrDevice m_device = nullptr;
};

// The system clock the device reads: starts at 1 s, moved by the tests.
extern uint64_t g_grTestFileTime;
extern uint32_t g_grTestMs;

// A handle to a new small render-target texture (close it with
// GrTestTextureClose); id receives its device id.
HGrTexture GrTestTextureCreate(uint32_t* id = nullptr);
void GrTestTextureClose(HGrTexture texture);
