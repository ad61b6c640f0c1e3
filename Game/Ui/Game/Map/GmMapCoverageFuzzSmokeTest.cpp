// The map view's fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them.
#include "Game/Ui/Game/Map/GmMapCoverageFuzzTestUtil.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTextureFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Feeds random byte strings to the shared fuzz step on a recording device. SetUp brings up the
// archive, device and model system before installing the fuzz state, and TearDown undoes them in
// reverse, counting live models once the shared frontier is gone.
class GmMapCoverageFuzzSmoke : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_archive = std::make_unique<TestDefaultArchive>();
        ASSERT_TRUE(m_archive->Made());
        CreateDevice();
        GrModelInstall();
        GrTextureSetFetcher([](uint32_t) { return GR_FETCH_OFF; });
        GmMapCoverageFuzzInstall();
    }
    void TearDown() override {
        GmMapCoverageFuzzUninstall();
        EXPECT_EQ(GrModelLiveCount(), 0u);
        GrModelShutdown();
        GrTextureSetFetcher(nullptr);
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    std::unique_ptr<TestDefaultArchive> m_archive;
};

TEST_F(GmMapCoverageFuzzSmoke, RandomGridsChunksRectanglesAndTowns) {
    // The fixed seed makes each run produce the same inputs, so the index printed on a failure
    // identifies the input.
    std::mt19937 rng(103);
    for (int i = 0; i < 60; ++i) {
        // Lengths run from 0 to 1199, so empty input can occur.
        std::vector<uint8_t> input(size_t(rng() % 1200));
        for (uint8_t& b : input)
            b = uint8_t(rng());
        ASSERT_TRUE(GmMapCoverageFuzzOneInput(m_device, input.data(), input.size())) << i;
    }
}

}  // namespace
