// Bounded log lines about dropped data: the first of each kind, then a count.
#include "Base/Rtl/LogDrop.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Named arrays give each use of a format one address. The set compares pointers, and two equal
// literals need not share an address.
constexpr char kUnknown[] = "Test: party %u is unknown; dropped";
constexpr char kFull[] = "Test: list full; %u dropped";

TEST(LogDrop, TheFirstOfEachKindIsWrittenAndTheRestCounted) {
    LogQueue* log = LogQueueCreate(0);
    {
        // The inner scope ends the set while the queue still exists, so the lines its destructor
        // writes can be read below.
        LogDropSet drops;
        for (unsigned i = 0; i < 1000; ++i)
            drops.Write(kUnknown, i);
        drops.Write(kFull, 7u);
        // The count includes the line that was written: 1 written and 999 left out make 1000.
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

// A helper's shared format: each kind it names is the first of its own.
TEST(LogDrop, KindsNamedApartFromTheirFormatAreCountedApart) {
    LogQueue* log = LogQueueCreate(0);
    static constexpr char kPut[] = "put of an unknown item";
    static constexpr char kSwap[] = "swap of items outside the bags";
    // The set stores this address and reads it again when it summarises, so the array must outlive
    // the set; it is declared outside the inner scope.
    constexpr char kShared[] = "Test: %s (%u); dropped";
    {
        LogDropSet drops;
        for (unsigned i = 0; i < 3; ++i) {
            // The kind is passed twice, first as the key to count under, then as the argument for
            // %s.
            drops.WriteAs(kPut, kShared, kPut, i);
            drops.WriteAs(kSwap, kShared, kSwap, i);
        }
        EXPECT_EQ(TestLogTake(log),
                  (std::vector<std::string>{"Test: put of an unknown item (0); dropped",
                                            "Test: swap of items outside the bags (0); dropped"}));
    }
    std::vector<std::string> counts = TestLogTake(log);
    // The map orders kinds by address, which depends on where the arrays were placed, so the lines
    // are sorted before comparing.
    std::sort(counts.begin(), counts.end());  // the set's order is its own
    EXPECT_EQ(counts,
              (std::vector<std::string>{
                  "2 more like \"Test: %s (%u); dropped\" (put of an unknown item) were left out of the log",
                  "2 more like \"Test: %s (%u); dropped\" (swap of items outside the bags) were left out of "
                  "the log"}));
    LogQueueDestroy(log);
}

TEST(LogDrop, ASummaryStartsTheCountAgain) {
    LogQueue* log = LogQueueCreate(0);
    LogDropSet drops;
    drops.Write(kFull, 1u);
    // One line was written and none left out, so this adds no line but does forget the kind. The
    // next write is a first one again.
    drops.Summarise();
    drops.Write(kFull, 2u);
    EXPECT_EQ(TestLogTake(log),
              (std::vector<std::string>{"Test: list full; 1 dropped", "Test: list full; 2 dropped"}));
    LogQueueDestroy(log);
}

}  // namespace
