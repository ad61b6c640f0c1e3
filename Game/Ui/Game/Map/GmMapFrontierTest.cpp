// Frontier lines: the influence field, contour chains (open, closed, none)
// and the sides' strips by strength, rebuilt only when something changed.
#include "Game/Ui/Game/Map/GmMapFrontier.h"

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <limits>
#include <vector>

namespace {

// No location records: the frontier holds only the points a test sets.
const GmMapWorld kNoRecords = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [](MapId) -> const ConstMissionData* { return nullptr; },
};

class GmMapFrontierTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        CreateDevice();
        GrModelInstall();
        GrTextureSetFetcher([](uint32_t) { return GR_FETCH_OFF; });
        GmMapSetWorld(&kNoRecords);
        m_frontier = GmMapFrontierCreate(GM_MAP_FRONTIER_WORLD, m_device);
    }
    void TearDown() override {
        for (HGrModel m : m_models)
            GrModelClose(m);
        GmMapFrontierDestroy(m_frontier);
        EXPECT_EQ(GrModelLiveCount(), 0u);
        GmMapSetWorld(nullptr);
        GrTextureSetFetcher(nullptr);
        GrModelShutdown();
        GrRecordTest::TearDown();
    }
    void Collect() {
        for (HGrModel m : m_models)
            GrModelClose(m);
        m_models.clear();
        GmMapFrontierCollectModels(m_frontier, &m_models);
    }
    GmMapFrontier* m_frontier = nullptr;
    std::vector<HGrModel> m_models;
};

TEST_F(GmMapFrontierTest, OneSideAloneDrawsNoLine) {
    GmMapFrontierSetPoint(m_frontier, 10, 0, 1000, -1000);
    GmMapFrontierSetPoint(m_frontier, 11, 0, 1300, -1100);
    std::vector<GmMapFrontierChain> chains;
    GmMapFrontierExtract(m_frontier, 0, &chains);
    EXPECT_TRUE(chains.empty());
    Collect();
    EXPECT_TRUE(m_models.empty());
    EXPECT_EQ(GmMapFrontierGetStripInfo(m_frontier, 0).indices, 0u);
}

// Two towns 100 apart: the border runs midway, where each side's weight is
// 1 / (50 / 20 + 1) = 1 / 3.5; both strips are opaque and 32 wide.
TEST_F(GmMapFrontierTest, TwoTownsCloseTogetherGetAnOpaqueBorderMidway) {
    GmMapFrontierSetPoint(m_frontier, 10, 0, 2000, -2000);
    GmMapFrontierSetPoint(m_frontier, 11, 1, 2100, -2000);
    const GmMapFrontierSample mid = GmMapFrontierField(m_frontier, 0, 2050, -2000);
    EXPECT_NEAR(mid.value, 0, 1e-6);
    EXPECT_NEAR(mid.strength, 1 / 3.5, 1e-4);
    std::vector<GmMapFrontierChain> chains;
    GmMapFrontierExtract(m_frontier, 0, &chains);
    ASSERT_FALSE(chains.empty());
    size_t nodes = 0;
    for (const GmMapFrontierChain& chain : chains)
        for (const GmMapFrontierNode& n : chain.nodes) {
            ++nodes;
            if (std::fabs(n.y + 2000) < 100) {
                EXPECT_NEAR(n.x, 2050, 0.5) << n.y;
                EXPECT_GT(n.strength, 0.18f);
            }
        }
    EXPECT_GT(nodes, 10u);
    for (uint32_t side : {0u, 1u}) {
        const GmMapFrontierStripInfo info = GmMapFrontierGetStripInfo(m_frontier, side);
        EXPECT_GT(info.indices, 0u) << side;
        EXPECT_GT(info.opaqueVertices, 0u) << side;
        EXPECT_NEAR(info.maxOffset, 32, 0.01) << side;
    }
    Collect();
    EXPECT_EQ(m_models.size(), 2u);
}

TEST_F(GmMapFrontierTest, TwoTownsFarApartGetNoGeometry) {
    GmMapFrontierSetPoint(m_frontier, 10, 0, 2000, -2000);
    GmMapFrontierSetPoint(m_frontier, 11, 1, 2600, -2000);
    EXPECT_NEAR(GmMapFrontierField(m_frontier, 0, 2300, -2000).strength, 0.0625, 1e-4);
    std::vector<GmMapFrontierChain> chains;
    GmMapFrontierExtract(m_frontier, 0, &chains);
    EXPECT_FALSE(chains.empty());  // the border exists
    EXPECT_EQ(GmMapFrontierGetStripInfo(m_frontier, 0).indices, 0u);  // but nothing shows
    Collect();
    EXPECT_TRUE(m_models.empty());
}

TEST_F(GmMapFrontierTest, TheAlphaRampsBetween017And018) {
    struct Case {
        float strength;
        uint32_t alpha;
    };
    for (const Case& c : {Case{0, 0}, Case{0.17f, 0}, Case{0.175f, 127}, Case{0.18f, 255}, Case{3, 255}})
        EXPECT_NEAR(double(GmMapFrontierAlpha(m_frontier, c.strength)), double(c.alpha), 1.0) << c.strength;
}

TEST_F(GmMapFrontierTest, ATownWithoutAnOwnerRemovesItsPointAndRebuildsBothSides) {
    GmMapFrontierSetPoint(m_frontier, 10, 0, 2000, -2000);
    GmMapFrontierSetPoint(m_frontier, 11, 1, 2100, -2000);
    GmMapFrontierSetPoint(m_frontier, 12, 1, 2100, -2100);
    Collect();
    const uint32_t b0 = GmMapFrontierGetBuildCount(m_frontier, 0), b1 = GmMapFrontierGetBuildCount(m_frontier, 1);
    Collect();  // nothing changed: no rebuild
    EXPECT_EQ(GmMapFrontierGetBuildCount(m_frontier, 0), b0);
    GmMapFrontierSetPoint(m_frontier, 12, 1, 2100.0005f, -2100);  // below 0.001: no change
    Collect();
    EXPECT_EQ(GmMapFrontierGetBuildCount(m_frontier, 1), b1);
    GmMapFrontierSetPoint(m_frontier, 12, GM_MAP_SIDE_NONE, 0, 0);
    EXPECT_EQ(GmMapFrontierPointCount(m_frontier), 2u);
    Collect();
    EXPECT_EQ(GmMapFrontierGetBuildCount(m_frontier, 0), b0 + 1);
    EXPECT_EQ(GmMapFrontierGetBuildCount(m_frontier, 1), b1 + 1);
    EXPECT_EQ(m_models.size(), 2u);
}

// A town of one side ringed by the other's: its border is a closed chain,
// and the strip stops when it comes back to the chain's head.
TEST_F(GmMapFrontierTest, AnEnclaveHasAClosedBorder) {
    GmMapFrontierSetPoint(m_frontier, 1, 0, 3000, -3000);
    const float pi = 3.14159265f;
    for (uint32_t i = 0; i < 8; ++i)
        GmMapFrontierSetPoint(m_frontier, 10 + i, 1, 3000 + 150 * std::cos(i * pi / 4),
                              -3000 + 150 * std::sin(i * pi / 4));
    std::vector<GmMapFrontierChain> chains;
    GmMapFrontierExtract(m_frontier, 0, &chains);
    uint32_t closed = 0;
    for (const GmMapFrontierChain& chain : chains)
        if (chain.closed) {
            ++closed;
            for (const GmMapFrontierNode& n : chain.nodes)
                EXPECT_LT(std::hypot(n.x - 3000, n.y + 3000), 150);
        }
    EXPECT_GE(closed, 1u);
    const GmMapFrontierStripInfo info = GmMapFrontierGetStripInfo(m_frontier, 0);
    EXPECT_GT(info.indices, 0u);
}

// Along a border the texture runs at half scale: u grows by the length over
// twice the strip's width (its wrap by 1000 needs a border of 64,000 map
// units, longer than any continent's).
TEST_F(GmMapFrontierTest, TheTextureRunsAlongTheBorder) {
    for (uint32_t i = 0; i < 60; ++i) {
        GmMapFrontierSetPoint(m_frontier, 100 + i, 0, 1000 + 100 * float(i), -1000);
        GmMapFrontierSetPoint(m_frontier, 200 + i, 1, 1000 + 100 * float(i), -1100);
    }
    const GmMapFrontierStripInfo info = GmMapFrontierGetStripInfo(m_frontier, 0);
    EXPECT_GT(info.indices, 0u);
    EXPECT_GT(info.maxU, 5900.0f / 64);
    EXPECT_LT(info.maxU, 1000.0f);
}

TEST_F(GmMapFrontierTest, BadPointsAndFalloffsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(GmMapFrontierSetPoint(m_frontier, 1, 0, nan, 0));
    EXPECT_FALSE(GmMapFrontierSetPoint(m_frontier, 1, 2, 0, 0));
    EXPECT_FALSE(GmMapFrontierSetPoint(m_frontier, 1, 0, std::numeric_limits<float>::infinity(), 0));
    EXPECT_EQ(GmMapFrontierPointCount(m_frontier), 0u);
    EXPECT_FALSE(GmMapFrontierSetFalloff(m_frontier, 20, 1000, 500, 0));
    EXPECT_FALSE(GmMapFrontierSetFalloff(m_frontier, 0, 10, 500, 0));
    // Points far apart make a raster too large to sweep: no lines, no hang.
    EXPECT_TRUE(GmMapFrontierSetPoint(m_frontier, 1, 0, -3e9f, -3e9f));
    EXPECT_TRUE(GmMapFrontierSetPoint(m_frontier, 2, 1, 3e9f, 3e9f));
    GmMapFrontierRaster raster;
    EXPECT_FALSE(GmMapFrontierGetRaster(m_frontier, &raster));
    Collect();
    EXPECT_TRUE(m_models.empty());
}

TEST_F(GmMapFrontierTest, OtherContinentsHaveNoFrontier) {
    GmMapFrontier* other = GmMapFrontierCreate(1, m_device);
    GmMapFrontierSetPoint(other, 10, 0, 2000, -2000);
    GmMapFrontierSetPoint(other, 11, 1, 2100, -2000);
    std::vector<HGrModel> models;
    GmMapFrontierCollectModels(other, &models);
    EXPECT_TRUE(models.empty());
    GmMapFrontierDestroy(other);
}

// The chains against contourpy's on the same raster, for each side: a ring
// of the other side's towns round a checkerboard of both, so that every
// border stays inside the reached area (contourpy would also trace where a
// positive field meets the unreached zeros, which never cross here).
TEST_F(GmMapFrontierTest, ChainsMatchContourpy) {
    const char* python = "/usr/bin/python3";
    TEST_NEED(system("/usr/bin/python3 -c 'import contourpy' 2>/dev/null") == 0, "contourpy (package python3-contourpy)");
    const float pi = 3.14159265f;
    for (uint32_t side : {0u, 1u}) {
        // The ring is the other side's, so that the traced side's field is
        // negative towards the unreached outside.
        uint32_t id = 1;
        for (uint32_t i = 0; i < 16; ++i)
            GmMapFrontierSetPoint(m_frontier, id++, 1 - side, 5000 + 700 * std::cos(float(i) * pi / 8),
                                  -5000 + 700 * std::sin(float(i) * pi / 8));
        for (int r = -1; r <= 1; ++r)
            for (int c = -1; c <= 1; ++c)
                GmMapFrontierSetPoint(m_frontier, id++, uint32_t(r + c + 2) % 2,
                                      5000 + 170.0f * float(c) + 7.0f * float(r), -5000 + 160.0f * float(r));
        GmMapFrontierRaster raster;
        ASSERT_TRUE(GmMapFrontierGetRaster(m_frontier, &raster));
        TestTempFolder folder("hm-frontier");
        ASSERT_TRUE(folder.Made());
        std::ostringstream grid;
        grid.precision(9);
        grid << raster.columns << " " << raster.rows << " " << raster.x0 << " " << raster.y0 << " " << raster.cell
             << "\n";
        for (uint32_t r = 1; r <= raster.rows; ++r) {
            for (uint32_t c = 1; c <= raster.columns; ++c) {
                const float x = raster.x0 + float(c) * raster.cell, y = raster.y0 + float(r) * raster.cell;
                const GmMapFrontierSample sample = GmMapFrontierField(m_frontier, side, x, y);
                // As the tracer counts a sample exactly on the border.
                const float v = sample.value == 0 && sample.reached ? std::numeric_limits<float>::min()
                                                                     : sample.value;
                grid << v << " ";
            }
            grid << "\n";
        }
        std::vector<GmMapFrontierChain> chains;
        GmMapFrontierExtract(m_frontier, side, &chains);
        ASSERT_FALSE(chains.empty());
        std::ostringstream lines;
        lines.precision(9);
        for (const GmMapFrontierChain& chain : chains) {
            lines << (chain.closed ? "closed" : "open");
            for (const GmMapFrontierNode& n : chain.nodes)
                lines << " " << n.x << " " << n.y;
            lines << "\n";
        }
        ASSERT_TRUE(TestWriteFile(folder.Path("raster"), grid.str()));
        ASSERT_TRUE(TestWriteFile(folder.Path("chains"), lines.str()));
        const char* data = getenv("HM_TEST_DATA");
        const std::string command = std::string(python) + " " + (data ? data : ".") +
                                    "/Game/Ui/Game/Map/TestData/FrontierContours.py " + folder.Path("raster") + " " +
                                    folder.Path("chains");
        EXPECT_EQ(system(command.c_str()), 0) << "side " << side;
    }
}

}  // namespace
