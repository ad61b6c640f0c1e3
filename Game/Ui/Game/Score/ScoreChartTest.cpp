// The score chart window and its history chart in a test host frame: the
// extent the chart reports and the scroll bar following it, the even
// scroll, the time labels in view, hiding a team's line without rebuilding
// the others, and the score type kept for the run.
#include "Game/Ui/Game/Score/ScoreChartTop.h"
#include "Game/Ui/Game/Score/ScoreHistory.h"

#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharScore.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<uint32_t, std::vector<uint32_t>> s_teams;  // team -> samples of every type

const ScoreHistoryWorld kWorld = {
    [](uint32_t* cursor) -> uint32_t {
        auto it = s_teams.upper_bound(*cursor);
        if (it == s_teams.end())
            return 0;
        *cursor = it->first;
        return it->first;
    },
    [](uint32_t team, uint32_t type, std::vector<uint32_t>* out) {
        out->clear();
        if (s_teams.count(team))
            for (uint32_t v : s_teams[team])
                out->push_back(v + type);
    },
    []() -> uint32_t { return s_teams.empty() ? 0 : uint32_t(s_teams.begin()->second.size()); },
};

class ScoreChartTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        ScoreHistorySetWorld(&kWorld);
        Samples(20);
    }
    void TearDown() override {
        if (m_window)
            FrameDestroy(m_window);
        Pass();
        ScoreHistorySetWorld(nullptr);
        s_teams.clear();
        CtlTest::TearDown();
    }
    static void Samples(uint32_t n) {
        s_teams.clear();
        for (uint32_t team : {1u, 2u})
            for (uint32_t i = 0; i < n; ++i)
                s_teams[team].push_back((i * (team + 3)) % 200);
    }
    // A window whose chart is 512 x 256.
    FrameId Open() {
        m_window = Make(0, ScoreChart, 0, m_nextCode++, {0, 0}, {512, 256 + 22 + 16 + 8});
        Pass();
        Pass();
        return m_window;
    }
    FrameId History() const { return FrameGetChild(m_window, SCORE_CHART_CODE_HISTORY); }
    FrameId Bar() const { return FrameGetChild(m_window, SCORE_CHART_CODE_SCROLL); }
    ScoreHistoryState State() const {
        ScoreHistoryState s{};
        FrameSend(History(), SCORE_HISTORY_MSG_GET_STATE, nullptr, &s);
        return s;
    }
    std::vector<std::u16string> Labels() const {
        std::vector<std::u16string> texts;
        for (uint32_t k = 0;; ++k) {
            const FrameId label = FrameGetChild(History(), SCORE_HISTORY_CODE_LABEL_FIRST + k);
            if (!label)
                return texts;
            texts.push_back(CtlTextGetText(label));
        }
    }
    FrameId m_window = 0;
};

TEST_F(ScoreChartTest, TheBarFollowsTheChartsExtentFromTheEnd) {
    Open();
    EXPECT_EQ(CtlScrollGetRange(Bar()).max, 32) << "20 samples fit: extent 0";
    Samples(300);
    FrameBroadcast(CHAR_MSG_SCORE_SLICE, nullptr, nullptr);
    EXPECT_EQ(CtlScrollGetRange(Bar()).max, 88 + 32);
    EXPECT_EQ(CtlScrollGetPos(Bar()), 120) << "the view was at the end: it follows";
    EXPECT_EQ(State().scroll, 120u);
    // Scrolled back more than 32 pixels, the view stays.
    FrameNotify(Bar(), CTL_SCROLL_NOTIFY_POSITION, 40, nullptr);
    Samples(310);
    FrameBroadcast(CHAR_MSG_SCORE_SLICE, nullptr, nullptr);
    EXPECT_EQ(CtlScrollGetRange(Bar()).max, 108 + 32);
    EXPECT_EQ(CtlScrollGetPos(Bar()), 40);
    EXPECT_EQ(State().scroll, 40u);
}

TEST_F(ScoreChartTest, ScrollIsEvenAndLabelsShowTheTimeInView) {
    Open();
    EXPECT_EQ(Labels()[0], u"00:00");
    EXPECT_EQ(Labels()[1], u"00:30");
    EXPECT_EQ(Labels()[2], u"01:00");
    FrameSend(History(), SCORE_HISTORY_MSG_SCROLL, reinterpret_cast<void*>(uintptr_t(101)), nullptr);
    EXPECT_EQ(State().scroll, 100u);
    EXPECT_EQ(Labels()[0], u"01:30");  // x = 96
    FrameSend(History(), SCORE_HISTORY_MSG_SCROLL, reinterpret_cast<void*>(uintptr_t(3840)), nullptr);
    EXPECT_EQ(Labels()[0], u"1:00:00");
    EXPECT_EQ(Labels().size(), 17u);  // 512 / 32 + 1
}

TEST_F(ScoreChartTest, HidingATeamDropsItsLineWithoutRebuildingTheOthers) {
    Samples(300);
    Open();
    ScoreHistoryState before = State();
    ASSERT_EQ(before.teams, (std::vector<uint32_t>{1, 2}));
    // Opened on a long match, the view starts at its end (scroll 120): 240
    // samples from the 60th.
    EXPECT_EQ(before.scroll, 120u);
    EXPECT_EQ(before.lineVertices[0], 3u * 240 - 2);
    const ScoreHistoryShowSeries hide = {1, 0};
    FrameSend(m_window, SCORE_CHART_MSG_SHOW_SERIES, const_cast<ScoreHistoryShowSeries*>(&hide), nullptr);
    Pass();
    const ScoreHistoryState after = State();
    EXPECT_EQ(after.enabled, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(after.lineBuilds, before.lineBuilds);
    // Past the series: ignored with a log line.
    const ScoreHistoryShowSeries bad = {7, 0};
    FrameSend(m_window, SCORE_CHART_MSG_SHOW_SERIES, const_cast<ScoreHistoryShowSeries*>(&bad), nullptr);
    // A scroll rebuilds the lines of the visible samples only.
    FrameSend(History(), SCORE_HISTORY_MSG_SCROLL, reinterpret_cast<void*>(uintptr_t(400)), nullptr);
    Pass();
    EXPECT_EQ(State().lineVertices[0], 3u * 100 - 2);
}

TEST_F(ScoreChartTest, TheTypeChosenLastOpensTheNextWindow) {
    Open();
    EXPECT_EQ(State().type, ScoreChartLastType());
    FrameNotify(FrameGetChild(m_window, SCORE_CHART_CODE_TYPES), CTL_DROPLIST_NOTIFY_SELECT, 2, nullptr);
    EXPECT_EQ(State().type, 1u);  // row 2: type 1
    FrameDestroy(m_window);
    Open();
    EXPECT_EQ(State().type, 1u);
    uint32_t row = 99;
    FrameSend(FrameGetChild(m_window, SCORE_CHART_CODE_TYPES), CTL_DROPLIST_MSG_GET_SELECTION, &row, nullptr);
    EXPECT_EQ(row, 2u);
    FrameNotify(FrameGetChild(m_window, SCORE_CHART_CODE_TYPES), CTL_DROPLIST_NOTIFY_SELECT, 0, nullptr);
    EXPECT_EQ(ScoreChartLastType(), 2u);
}

}  // namespace
