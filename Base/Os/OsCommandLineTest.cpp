/*
 * Runs OsFindOptionValues and OsDropOption over one table of argument lists, so both must agree on
 * which words belong to an option.
 */
#include "Base/Os/OsCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The password's value in each way the command-line parser takes it, and
// words that only look alike.
TEST(OsCommandLine, FindsAndDropsAnOptionsValues) {
    // Pairs of argument index and value offset; offset 0 marks a value that is a whole argument.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<size_t, size_t>> values;
        std::vector<std::string> dropped;
    };
    // In "-password=s3cret" the dash and eight letters put "=" at offset 9, so the value starts at
    // 10; a trailing "-password" has no value but is still dropped.
    const Case kCases[] = {
        {{"Hm", "-password=s3cret", "-windowed"}, {{1, 10}}, {"Hm", "-windowed"}},
        {{"Hm", "/PASSWORD:s3cret"}, {{1, 10}}, {"Hm"}},
        {{"Hm", "-password", "s3cret", "-log"}, {{2, 0}}, {"Hm", "-log"}},
        {{"Hm", "--passwords3cret"}, {{1, 10}}, {"Hm"}},
        {{"Hm", "-password"}, {}, {"Hm"}},
        {{"Hm", "-email", "password", "x"}, {}, {"Hm", "-email", "password", "x"}},
        {{"Hm", "hollowmere:-password=x"}, {}, {"Hm", "hollowmere:-password=x"}},
        {{"-password", "x"}, {}, {"-password", "x"}},  // the program's own name
        {{"Hm", "-password=a", "-password", "b"}, {{1, 10}, {3, 0}}, {"Hm"}},
    };
    for (const Case& c : kCases) {
        std::vector<std::pair<size_t, size_t>> values;
        // OsArgValue has no equality operator, so its fields are compared as pairs.
        for (const OsArgValue& value : OsFindOptionValues(c.args, "password"))
            values.emplace_back(value.index, value.offset);
        // A mismatch does not end the loop, so the joined line identifies the failing row.
        EXPECT_EQ(values, c.values) << OsJoinArguments(c.args);
        EXPECT_EQ(OsDropOption(c.args, "password"), c.dropped) << OsJoinArguments(c.args);
    }
}

}  // namespace
