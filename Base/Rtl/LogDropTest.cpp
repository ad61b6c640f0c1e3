// Bounded log lines about dropped data: the first of each kind, then a count.
#include "Base/Rtl/LogDrop.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kUnknown[] = "Test: party %u is unknown; dropped";
constexpr char kFull[] = "Test: list full; %u dropped";

TEST(LogDrop, TheFirstOfEachKindIsWrittenAndTheRestCounted) {
    LogQueue* log = LogQueueCreate(0);
    {
        LogDropSet drops;
        for (unsigned i = 0; i < 1000; ++i)
            drops.Write(kUnknown, i);
        drops.Write(kFull, 7u);
        EXPECT_EQ(drops.Count(kUnknown), 1000u);
        EXPECT_EQ(TestLogTake(log), (std::vector<std::string>{"Test: party 0 is unknown; dropped",
                                                              "Test: list full; 7 dropped"}));
    }
    // The set's end (the connection's) tells what was left out.
    EXPECT_EQ(TestLogTake(log),
              (std::vector<std::string>{
                  "999 more like \"Test: party %u is unknown; dropped\" were left out of the log"}));
    LogQueueDestroy(log);
}

TEST(LogDrop, ASummaryStartsTheCountAgain) {
    LogQueue* log = LogQueueCreate(0);
    LogDropSet drops;
    drops.Write(kFull, 1u);
    drops.Summarise();
    drops.Write(kFull, 2u);
    EXPECT_EQ(TestLogTake(log),
              (std::vector<std::string>{"Test: list full; 1 dropped", "Test: list full; 2 dropped"}));
    LogQueueDestroy(log);
}

}  // namespace
