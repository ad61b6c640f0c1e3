// Tests that need a tool, a device or a display: whether a helper program is
// installed, what a test does when something it needs is missing, and the
// command that runs one test of this test program again under a virtual X
// server (xvfb-run) when no display is set.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Whether the program is on the PATH.
bool TestHasProgram(const char name[]);
// Whether the tests run in continuous integration: CI is set to anything but
// "", "0" or "false". There everything a test needs is installed by the
// set-up, so a missing one is a failure, not a reason to skip.
bool TestInCi();

// In a test body (or a helper it calls): when the condition does not hold,
// the test skips naming what is missing, or fails naming it under CI.
#define TEST_NEED(condition, what)                                         \
    if (condition) {                                                       \
    } else if (TestInCi())                                                 \
        GTEST_FAIL() << (what) << " is missing; CI needs it installed";    \
    else                                                                   \
        GTEST_SKIP() << (what) << " is missing"
// The running test program's own path; empty when it cannot be read.
std::string TestSelfPath();
// Runs this test program again with only the tests of the filter, under
// xvfb-run on a 640 x 480 screen of its own, with envFlag=1 set so that the
// nested run knows where it is. Leak checks are off in the nested run (the
// X and GL client libraries keep process-lifetime allocations); the nested
// run checks input only. The shell's exit status (0: passed).
int TestRunUnderXvfb(const char envFlag[], const std::string& filter);
