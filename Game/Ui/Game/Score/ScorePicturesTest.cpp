// The score windows drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser), each compared with its reference: the chart window
// over a match of two teams scrolled to its end (ScoreChart.png), and the
// score boxes in both patterns, a wide panel in the upper half of the
// screen and a tall one at its right edge (ScoreBoxes.png), their icons
// tinted by the teams' colours.
//
// To renew the references after an intended change of the look: run the
// test with HM_SCORE_PICTURES_DUMP=/tmp, then
// convert /tmp/ScoreChart.ppm PNG24:Game/Ui/Game/Score/TestData/ScoreChart.png
// convert /tmp/ScoreBoxes.ppm PNG24:Game/Ui/Game/Score/TestData/ScoreBoxes.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Mission/MissionTeams.h"
#include "Game/Ui/Game/Score/ScoreBox.h"
#include "Game/Ui/Game/Score/ScoreChartTop.h"
#include "Game/Ui/Game/Score/ScoreHistory.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 800, kHeight = 600;
constexpr uint32_t kClear = 0xFF203040;
constexpr uint32_t kTextLiteral = 2729;  // reads as its literal parameter

std::map<uint32_t, std::vector<uint32_t>> s_teams;

const ScoreHistoryWorld kWorld = {
    [](uint32_t* cursor) -> uint32_t {
        auto it = s_teams.upper_bound(*cursor);
        if (it == s_teams.end())
            return 0;
        *cursor = it->first;
        return it->first;
    },
    [](uint32_t team, uint32_t, std::vector<uint32_t>* out) { *out = s_teams[team]; },
    []() -> uint32_t { return uint32_t(s_teams.begin()->second.size()); },
};

std::u16string Literal(const char16_t* text) {
    return std::u16string(TextEncode(kTextLiteral, {TextParam::Str(7, text)}));
}

class ScorePicturesTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
    }
    void TearDown() override {
        UiGlTestStopFrames();
        FrameFormClearAll();
        ScoreHistorySetWorld(nullptr);
        ScoreBoxSetTimer(nullptr);
        s_teams.clear();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    void Compare(const std::string& name) {
        UiGlTestStepWhileTextDecodes(m_device, 16, 20, kClear);
        const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        ImgTestDumpWhenAsked("HM_SCORE_PICTURES_DUMP", name, kWidth, kHeight, pixels.data());
        EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Score/TestData/" + name + ".png", kWidth, kHeight, pixels));
    }
    void Chart();
    void Boxes();
    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-score-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

// Both pictures in one test: loading the kit's art is the slow part.
TEST_F(ScorePicturesTest, ChartOfTwoTeamsAndBoxesInBothPatterns) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    Chart();
    Boxes();
}

void ScorePicturesTest::Chart() {
    for (uint32_t i = 0; i < 400; ++i) {
        s_teams[1].push_back(uint32_t(128 + 100 * std::sin(i * 0.05)));
        s_teams[2].push_back(std::min(255u, i * 255 / 300));
    }
    ScoreHistorySetWorld(&kWorld);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId chart = FrameCreate(root, 0, 2, ScoreChart, 0, nullptr);
    FrameSetRect(chart, {40, 100}, {520, 320});
    Compare("ScoreChart");
    FrameDestroy(root);
}

void ScorePicturesTest::Boxes() {
    ScoreBoxSetTimer([](uint32_t) -> uint32_t { return 3725000; });
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const MathVec2 screen = FrameGetScreenSize();
    const FrameId wide = FrameCreate(root, 0, 2, ScoreBoxPanelProc, 0, nullptr);
    FrameSetRect(wide, {10, screen.y - 218}, {466, 208});
    const FrameId tall = FrameCreate(root, 0, 3, ScoreBoxPanelProc, 0, nullptr);
    FrameSetRect(tall, {screen.x - 318, 10}, {308, 316});
    const std::u16string labels[6] = {Literal(u"Blue 12"), Literal(u"Red 9"),    Literal(u"Green 4"),
                                      Literal(u"Relic"),   Literal(u"Keep"),     Literal(u"Gate")};
    const std::u16string sub = Literal(u"held");
    // The three-team row with a box set apart in the wide panel, the
    // two-team row with one set apart in the tall one.
    auto set = [&](FrameId panel, uint32_t id) {
        const MissionScoreData line = {id == 3 ? 0x3u : 0x1u, 0, id % 2 ? sub.c_str() : nullptr, 0xffc0c0c0,
                                       labels[id].c_str(), 0xffffeab8, 10, id % 3 + 1};
        MissionMsgScore msg{id, &line};
        FrameSend(panel, MISSION_MSG_SCORE_SET, &msg, nullptr);
    };
    for (uint32_t id : {0u, 1u, 2u, 3u})
        set(wide, id);
    for (uint32_t id : {3u, 4u, 5u})
        set(tall, id);
    Compare("ScoreBoxes");
    FrameDestroy(root);
}

}  // namespace
