// The compass drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser) from the kit's art: a 200 x 220 compass turned 30 degrees,
// with dots of every group (a dead foe, an onlooker, a dead ally, a
// non-player character, living foes, players and allies), the target's
// ring on one of them, an agent beyond the range without a dot, and two
// pings (one fresh, one fading), compared with the stored reference
// Game/Ui/Game/Compass/TestData/Compass.png within the project's picture
// tolerance.
//
// A second picture, CompassCanvas.png, shows what the compass's canvas draws,
// locked north-up: from its one model a party member's stroke and the route
// as ribbons and three map markers' icons (one beyond the range, on the
// rim), and the followed player's arrow pointing where the camera looks.
//
// To renew the references after an intended change of the look: run the
// test with HM_COMPASS_PICTURES_DUMP=/tmp, then
// convert /tmp/Compass.ppm PNG24:Game/Ui/Game/Compass/TestData/Compass.png
// (and CompassCanvas likewise)
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Compass/Compass.h"
#include "Game/Ui/Game/Compass/CompassDots.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Tools/Content/ContentArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 200;
constexpr uint32_t kHeight = 220;

struct Agent {
    MathVec3 pos;
    uint32_t group;  // index into the dot groups
    uint32_t argb;
};
const std::map<uint32_t, Agent> kAgents = {
    {1, {{0, 0, 0}, 6, 0xFF40FF40}},          // the followed player
    {2, {{1500, 800, 0}, 0, 0xFFFF0000}},     // dead foe
    {3, {{-1200, 2500, 0}, 1, 0xFF00FF00}},   // onlooker
    {4, {{-2600, -900, 0}, 2, 0xFF00FF00}},   // dead ally
    {5, {{600, -2200, 0}, 3, 0xFFA0FF00}},    // non-player character
    {6, {{2600, 1900, 0}, 4, 0xFFFF0000}},    // living foe, the target
    {7, {{3100, -600, 0}, 4, 0xFFFF0000}},    // living foe
    {8, {{-500, 1200, 0}, 5, 0xFF00FF00}},    // player
    {9, {{-3300, 900, 0}, 6, 0xFF00FF00}},    // ally
    {10, {{9000, 0, 0}, 6, 0xFF00FF00}},      // beyond the range
};

const std::map<uint32_t, CompassMarkerRecord> kMarkers = {
    {3, {3, {-1800, 1400}, COMPASS_MARKER_ON_COMPASS, 50466, 0}},
    {4, {4, {2200, -1500}, COMPASS_MARKER_ON_COMPASS, 256682, 0}},
    {5, {5, {0, 12000}, COMPASS_MARKER_ON_COMPASS, 50466, 0}},  // beyond the range: on the rim
};

bool s_locked = false;

CompassWorld PictureWorld() {
    CompassWorld w{};
    w.focusAgent = [] { return 1u; };
    w.agentValid = [](uint32_t a) { return kAgents.count(a) != 0; };
    w.agentPos = [](uint32_t a, MathVec3* out) {
        const auto it = kAgents.find(a);
        if (it == kAgents.end())
            return false;
        *out = it->second.pos;
        return true;
    };
    w.enumAgents = [](uint32_t filter, std::vector<uint32_t>* out) {
        for (const auto& [id, agent] : kAgents)
            if (kCompassDotGroups[agent.group].filter == filter)
                out->push_back(id);
    };
    w.mapColor = [](uint32_t a) { return kAgents.at(a).argb; };
    w.target = [] { return 6u; };
    w.marker = [](uint32_t id, CompassMarkerRecord* out) {
        const auto it = kMarkers.find(id);
        if (it == kMarkers.end())
            return false;
        *out = it->second;
        return true;
    };
    w.markerVisibleHere = [](MathVec2) { return true; };
    w.compassLock = [] { return s_locked; };
    w.viewVector = [](MathVec3* out) {
        *out = {std::sin(0.5236f), std::cos(0.5236f), -0.4f};
        return true;
    };
    return w;
}

class CompassPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        ASSERT_TRUE(m_archive.Made());
        std::vector<ContentArt> arts;
        std::string error;
        ASSERT_TRUE(ContentParseArtSource(TestReadFile(ImgTestTreePath(CONTENT_ART_SOURCE)), &arts, &error))
            << error;
        for (const ContentArt& art : arts)
            TestModelWriteStream(art.fileId, 0, ContentWriteArt(art));
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        const CompassWorld world = PictureWorld();
        CompassSetWorld(&world);
    }

    void TearDown() override {
        s_locked = false;
        CompassSetWorld(nullptr);
        UiGlTestStopFrames();
        GrRecordTest::TearDown();
    }

    void Draw(uint32_t ms) {
        UiGlTestStep(m_device, ms, 0xFF406048);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }

    TestDefaultArchive m_archive{"hm-compass-pictures"};
    std::vector<uint32_t> m_pixels;
};

TEST_F(CompassPictureTest, DotsRingAndPingsMatchTheReferencePicture) {
    const FrameId compass = FrameCreate(0, 0, COMPASS_CODE, CompassProc, 0, u"Compass");
    FrameSetRect(compass, {0, 0}, FrameGetScreenSize());
    Draw(16);
    CharMsgMinimapPing old{-20, 25, 0xFFFFD040};
    FrameBroadcast(CHAR_MSG_MINIMAP_PING, &old, nullptr);
    for (int i = 0; i < 5; ++i)
        Draw(500);  // 2.5 s: fading
    CharMsgMinimapPing fresh{30, -10, 0xFF40C0FF};
    FrameBroadcast(CHAR_MSG_MINIMAP_PING, &fresh, nullptr);
    Draw(16);
    Draw(16);
    CompassShown shown{};
    ASSERT_TRUE(CompassGetShown(compass, &shown));
    EXPECT_EQ(shown.dots, 9u);
    EXPECT_EQ(shown.pings, 2u);
    EXPECT_EQ(shown.ringAgent, 6u);
    ImgTestDumpWhenAsked("HM_COMPASS_PICTURES_DUMP", "Compass", kWidth, kHeight, m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Compass/TestData/Compass.png", kWidth, kHeight, m_pixels));
}

TEST_F(CompassPictureTest, TheCanvasDrawsStrokesMarkersAndTheArrow) {
    s_locked = true;
    const FrameId compass = FrameCreate(0, 0, COMPASS_CODE, CompassProc, 0, u"Compass");
    FrameSetRect(compass, {0, 0}, FrameGetScreenSize());
    Draw(16);
    for (const auto& [id, marker] : kMarkers)
        FrameBroadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(id)), nullptr);
    // A party member's stroke: a bend of 16 knots (map units of 96).
    CharMsgMinimapKnot knots[16];
    for (int k = 0; k < 16; ++k)
        knots[k] = {-30 + 4 * k, int32_t(std::lround(20 * std::sin(k * 0.4)))};
    const CharMsgMinimapDraw stroke{7, 1, 16, knots};
    FrameBroadcast(CHAR_MSG_MINIMAP_DRAW, const_cast<CharMsgMinimapDraw*>(&stroke), nullptr);
    const float route[] = {0, 0, 0, -2500, 1500, -3800};
    const CompassRouteRec rec{3, route};
    FrameSend(compass, COMPASS_MSG_SET_ROUTE, const_cast<CompassRouteRec*>(&rec), nullptr);
    for (int i = 0; i < 4; ++i)
        Draw(200);  // every knot shows
    CompassShown shown{};
    ASSERT_TRUE(CompassGetShown(compass, &shown));
    EXPECT_EQ(shown.markers, 3u);
    EXPECT_EQ(shown.strokes, 2u);
    EXPECT_GT(shown.ribbonVertices, 0u);
    EXPECT_TRUE(shown.arrow);
    EXPECT_EQ(shown.dots, 8u);  // the followed player has the arrow instead
    ImgTestDumpWhenAsked("HM_COMPASS_PICTURES_DUMP", "CompassCanvas", kWidth, kHeight, m_pixels.data());
    EXPECT_TRUE(
        ImgTestMatchesReference("Game/Ui/Game/Compass/TestData/CompassCanvas.png", kWidth, kHeight, m_pixels));
}

}  // namespace
