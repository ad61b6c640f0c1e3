// Tests that drive real desktop windows: whether a helper program is
// installed, and the command that runs one test of this test program again
// under a virtual X server (xvfb-run) when no display is set.
#pragma once

#include <string>

// Whether the program is on the PATH.
bool TestHasProgram(const char name[]);
// The running test program's own path; empty when it cannot be read.
std::string TestSelfPath();
// Runs this test program again with only the tests of the filter, under
// xvfb-run on a 640 x 480 screen of its own, with envFlag=1 set so that the
// nested run knows where it is. Leak checks are off in the nested run (the
// X and GL client libraries keep process-lifetime allocations); the nested
// run checks input only. The shell's exit status (0: passed).
int TestRunUnderXvfb(const char envFlag[], const std::string& filter);
