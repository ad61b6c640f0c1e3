// The UI's rest: when a run of frames counts as standing still, and that a
// rest is told once per stillness, again after each change.
#include "Game/Main/Program/MainRest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frames as letters: 's' still (settled, nothing drawn anew), 'c' a change
// of what is drawn, 'b' busy (something under way, nothing drawn anew yet).
// The answer: the frames (0-based) whose sample reports a rest.
std::vector<size_t> Rests(const std::string& frames) {
    MainRestWatch watch;
    std::vector<size_t> rests;
    uint32_t changes = 7;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == 'c')
            ++changes;
        if (watch.OnFrame({changes, frames[i] != 'b'}))
            rests.push_back(i);
    }
    EXPECT_EQ(watch.RestCount(), rests.size());
    return rests;
}

TEST(MainRestWatch, ARestIsToldOnceAfterEnoughStillFramesAndAgainAfterEachChange) {
    const std::string still(MAIN_REST_FRAMES, 's');
    const size_t n = MAIN_REST_FRAMES;
    struct Case {
        std::string frames;
        std::vector<size_t> rests;
    };
    const Case kCases[] = {
        // The first frame has nothing to compare with.
        {still, {}},
        {"s" + still, {n}},
        {"s" + still + still, {n}},
        // One frame short, then a change: counting starts again.
        {"s" + still.substr(1) + "c" + still, {2 * n}},
        // Busy frames hold the rest back though nothing is drawn anew.
        {"s" + still.substr(1) + "b" + still, {2 * n}},
        {"s" + still + "c" + still, {n, 2 * n + 1}},
        {"s" + still + "b" + still, {n, 2 * n + 1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.frames);
        EXPECT_EQ(Rests(c.frames), c.rests);
    }
}

}  // namespace
