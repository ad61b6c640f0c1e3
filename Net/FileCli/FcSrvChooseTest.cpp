/*
 * Checks the port fallback and the server choice on hand-built snapshots, without connections or a
 * clock. Two helpers build ready and idle servers; a table then passes each list with a current
 * index to FcSrvChoose and compares the returned index, where -1 means no change. The cases share
 * no state, so their order does not matter.
 */
#include "Net/FileCli/FcSrvChoose.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

FcSrvView Ready(unsigned group, uint32_t latency) {
    // The 20000 lies outside the window that counts as tried, but the attempt time of a ready
    // server is not looked at.
    return FcSrvView{group, true, latency, 20000};
}
FcSrvView Idle(unsigned group, int32_t sinceAttempt) {
    return FcSrvView{group, false, 0, sinceAttempt};
}

TEST(FcSrvChoose, OtherPort) {
    EXPECT_EQ(80, FcSrvOtherPort(6112));
    EXPECT_EQ(6112, FcSrvOtherPort(80));
    EXPECT_EQ(80, FcSrvOtherPort(7000));
}

TEST(FcSrvChoose, Cases) {
    struct Case {
        const char* name;
        std::vector<FcSrvView> servers;
        int current;
        // An index into servers, not a group: with equal latencies, group 1 at index 2 beats group
        // 2 at index 0, so 2 is expected.
        int expected;
    };
    const Case kCases[] = {
        {"no servers", {}, -1, -1},
        {"none ready", {Idle(0, 5000), Idle(1, 5000)}, -1, -1},
        {"fast server taken at once", {Ready(0, 150), Idle(1, 100)}, -1, 0},
        {"slow server waits for unexplored groups", {Ready(0, 250), Idle(1, 100)}, -1, -1},
        {"slow server taken once others were tried", {Ready(0, 250), Idle(1, 5000)}, -1, 0},
        {"tried too long ago does not count", {Ready(0, 250), Idle(1, 10000)}, -1, -1},
        {"tried too recently does not count", {Ready(0, 250), Idle(1, 3000)}, -1, -1},
        {"a group of two needs both tried", {Ready(0, 250), Idle(1, 5000), Idle(1, 100)}, -1, -1},
        {"fastest over groups", {Ready(0, 120), Ready(1, 80), Ready(2, 90)}, -1, 1},
        {"earlier group on equal latency", {Ready(2, 90), Ready(0, 120), Ready(1, 90)}, -1, 2},
        {"current already best", {Ready(0, 80), Ready(1, 120)}, 0, -1},
        {"switch needs 50 ms gain", {Ready(0, 129), Ready(1, 80)}, 0, -1},
        {"switch at 50 ms gain", {Ready(0, 130), Ready(1, 80)}, 0, 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.expected, FcSrvChoose(c.servers.data(), unsigned(c.servers.size()), c.current)) << c.name;
}

}  // namespace
