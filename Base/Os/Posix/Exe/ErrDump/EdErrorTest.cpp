#include "Base/Rtl/Assert.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

TEST(ErrDeathTest, AssertionReportsExpressionFileAndLineAndExitsWithOne) {
    unlink(ErrGetLogPath());
    EXPECT_EXIT(ErrAssertFail("count < 3", "Some/File.cpp", 77), testing::ExitedWithCode(1),
                "Assertion: count < 3\r\nSome/File.cpp\\(77\\)");
    std::ifstream log(ErrGetLogPath());
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("*--> Crash <--*\r\nAssertion: count < 3\r\nSome/File.cpp(77)\r\n"),
              std::string::npos);
}

TEST(ErrDeathTest, NullFileNamesTheCrashReporter) {
    EXPECT_EXIT(ErrAssertFail("x", nullptr, 5), testing::ExitedWithCode(1), "EdError.cpp\\(5\\)");
}

TEST(ErrDeathTest, AssertMacroPassesItsExpressionText) {
    int value = 3;
    EXPECT_EXIT(ASSERT(value == 4), testing::ExitedWithCode(1), "Assertion: value == 4");
}
