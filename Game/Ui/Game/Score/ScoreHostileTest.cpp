// The score windows fed what a hostile or confused server may send, from a
// seeded generator: score lines of any index, flags, icon and team colour
// with and without texts, removals of lines that never were, histories of
// any length with values past 255, resets and slices in any order, scrolls
// and series past the teams. Nothing may assert, and the chart never lays
// down more vertices than its visible samples allow.
#include "Game/Ui/Game/Score/ScoreBox.h"
#include "Game/Ui/Game/Score/ScoreChartTop.h"
#include "Game/Ui/Game/Score/ScoreHistory.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharScore.h"
#include "Game/Mission/MissionStores.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

std::map<uint32_t, std::vector<uint32_t>> s_teams;
// Kept apart from the histories, so the reported count can disagree with their lengths.
uint32_t s_count = 0;

const ScoreHistoryWorld kWorld = {
    [](uint32_t* cursor) -> uint32_t {
        // The search is strictly past the cursor, so a cursor of 0 starts at the first team; ids
        // begin at 1 because 0 ends the walk.
        auto it = s_teams.upper_bound(*cursor);
        if (it == s_teams.end())
            return 0;
        *cursor = it->first;
        return it->first;
    },
    [](uint32_t team, uint32_t, std::vector<uint32_t>* out) { *out = s_teams[team]; },
    []() { return s_count; },
};

class ScoreHostileTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        FrameApplyScreenSize(1280, 720, 1);
        ScoreHistorySetWorld(&kWorld);
        ScoreBoxSetTimer([](uint32_t id) { return id * 977u; });
    }
    void TearDown() override {
        ScoreHistorySetWorld(nullptr);
        ScoreBoxSetTimer(nullptr);
        s_teams.clear();
        CtlTest::TearDown();
    }
};

TEST_F(ScoreHostileTest, RandomLinesHistoriesAndScrollsNeverAssert) {
    // The fixed seed replays the same steps on each run, so a failure can be repeated.
    std::mt19937 gen(20261217);
    auto rng = [&]() -> uint32_t { return uint32_t(gen()); };
    // Three draws in four stay below 40, where they are likely to hit real lines and teams; the
    // rest span all 32 bits.
    auto word = [&]() -> uint32_t { return rng() % 4 ? rng() % 40 : rng(); };
    const FrameId panel = Make(0, ScoreBoxPanelProc, 0, 1, {0, 400}, {466, 208});
    const FrameId chart = Make(0, ScoreChart, 0, 2, {500, 0}, {520, 320});
    const FrameId history = FrameGetChild(chart, SCORE_CHART_CODE_HISTORY);
    for (int step = 0; step < 400; ++step) {
        switch (rng() % 8) {
        case 0:
        case 1: {
            // Braces evaluate their items left to right, so the draws keep one order.
            const MissionScoreData line = {word(), word(), (rng() & 1) ? nullptr : u"", word(),
                                           nullptr, word(), word(), word()};
            MissionMsgScore msg{rng() % 300, &line};
            FrameBroadcast(MISSION_MSG_SCORE_SET, &msg, nullptr);
            break;
        }
        case 2: {
            // The same range as the indices set above, so some removals hit a line and others find
            // none.
            MissionMsgId msg{rng() % 300};
            FrameBroadcast(MISSION_MSG_SCORE_REMOVED, &msg, nullptr);
            break;
        }
        case 3: {
            s_teams.clear();
            const uint32_t teams = rng() % 5, n = rng() % 5000;
            for (uint32_t t = 0; t < teams; ++t)
                for (uint32_t i = 0; i < n; ++i)
                    s_teams[1 + t * (rng() % 3 + 1)].push_back(word() * 9);
            // Half the time the count is unrelated to the histories just built.
            s_count = (rng() & 1) ? n : word();
            FrameBroadcast((rng() & 1) ? CHAR_MSG_SCORE_RESET : CHAR_MSG_SCORE_SLICE, nullptr, nullptr);
            break;
        }
        case 4:
            FrameSend(history, SCORE_HISTORY_MSG_SCROLL, reinterpret_cast<void*>(uintptr_t(word())), nullptr);
            break;
        case 5: {
            const ScoreHistoryShowSeries show = {word(), rng() & 1};
            FrameSend(chart, SCORE_CHART_MSG_SHOW_SERIES, const_cast<ScoreHistoryShowSeries*>(&show), nullptr);
            break;
        }
        case 6:
            FrameNotify(FrameGetChild(chart, SCORE_CHART_CODE_SCROLL), 7 + rng() % 6, word(), nullptr);
            break;
        default:
            // Only this case runs a pass inside the loop, so several messages can pile up before
            // the next one.
            Advance(float(rng() % 3) * 0.5f);
            Pass();
            break;
        }
        ScoreHistoryState state{};
        FrameSend(history, SCORE_HISTORY_MSG_GET_STATE, nullptr, &state);
        ASSERT_EQ(state.scroll % 2, 0u);
        for (uint32_t v : state.lineVertices)
            ASSERT_LE(v, 3u * 520 - 2);
    }
    // The frames go before TearDown puts the default world back and clears the teams.
    FrameDestroy(panel);
    FrameDestroy(chart);
    Pass();
}

}  // namespace
