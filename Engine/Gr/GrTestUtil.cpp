// Renderer test helpers.
#include "Engine/Gr/GrTestUtil.h"

#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTypes.h"

// Runs renderer tests against recorded calls instead of a real back-end. SetUp installs two
// clocks, empties the recorder and puts it in the GLES3 slot, so a device created afterwards sends
// its calls there. Both clock functions return these globals, so time stands still until a test
// writes them.
uint64_t g_grTestFileTime;
uint32_t g_grTestMs;

namespace {

uint64_t TestFileTime() {
    return g_grTestFileTime;
}
uint32_t TestMs() {
    return g_grTestMs;
}

}  // namespace

void GrRecordTest::SetUp() {
    g_grTestFileTime = 10000000;  // 1 s
    g_grTestMs = 1000;
    GrDevSetClock(TestFileTime);
    GrPerfSetClock(TestMs);
    GrPerfReset();
    RecDdiReset();
    GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
    GrDevForgetInterfaceChoice();
}

void GrRecordTest::TearDown() {
    // The device closes first, while the recorder and both clocks are still in place.
    if (m_device)
        GrDevClose(m_device);
    m_device = nullptr;
    RecDdiReset();
    GrDdiSetEntry(DDI_INTERFACE_GLES3, nullptr);
    GrDevForgetInterfaceChoice();
    GrDevSetClock(nullptr);
    GrPerfSetClock(nullptr);
}

HGrDevice GrRecordTest::CreateDevice() {
    m_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    EXPECT_TRUE(m_device);
    RecDdiTakeLines();
    return m_device;
}

std::vector<std::vector<std::string>> GrRecordTest::TakeCalls() {
    std::vector<std::vector<std::string>> result;
    for (RecCall& call : RecDdiTakeCalls()) {
        // rfind from position 0 matches only at the start, so the word further along leaves a line
        // untouched.
        for (std::string& line : call.lines)
            if (line.rfind("PERF_GRAPH", 0) == 0)
                line = "PERF_GRAPH";
        result.push_back(std::move(call.lines));
    }
    return result;
}

HGrTexture GrTestTextureCreate(uint32_t* id) {
    HGrTexture texture = GrTextureCreateRenderTarget({4, 4}, true);
    if (id)
        *id = GrTextureGetId(texture);
    return texture;
}

void GrTestTextureClose(HGrTexture texture) {
    GrTextureClose(texture);
}
