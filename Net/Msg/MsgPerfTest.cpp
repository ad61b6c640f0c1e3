// The byte-rate counters' buckets and rates at chosen ticks.
#include "Net/Msg/MsgPerf.h"

#include <gtest/gtest.h>

namespace {

TEST(MsgPerf, BucketsAndRates) {
    const uint32_t base = 0x100000;  // a bucket start
    MsgPerfAddBytesAt(MSG_PERF_SEND, 100, base);
    MsgPerfAddBytesAt(MSG_PERF_SEND, 100, base + 300);  // same bucket
    EXPECT_EQ(MsgPerfGetRateAt(MSG_PERF_SEND, base + 300), 0u);  // only the current bucket
    MsgPerfAddBytesAt(MSG_PERF_SEND, 1024, base + 600);         // a new bucket from the old total
    // 1024 bytes since the start of the older bucket, 512 ms ago.
    EXPECT_EQ(MsgPerfGetRateAt(MSG_PERF_SEND, base + 600), 2000u);
    // More than 4 s later nothing is in the window.
    EXPECT_EQ(MsgPerfGetRateAt(MSG_PERF_SEND, base + 600 + 5000), 0u);
    EXPECT_EQ(MsgPerfGetRateAt(MSG_PERF_RECV, base), 0u);
}

TEST(MsgPerfDeathTest, UnknownCounter) {
    EXPECT_DEATH(MsgPerfGetRateAt(2, 0), "counter < arrsize");
}

}  // namespace
