// Crash reporting: the assertion entry point every module calls.
#pragma once

// Writes the assertion report to stderr and appends it to the error log
// "Ostravel.log", then ends the process with exit code 1 without running exit
// handlers. A null file stands for the crash-reporting source file itself.
[[noreturn]] void ErrAssertFail(const char expression[], const char file[], int line);

// Path of the error log the reports are appended to ("Ostravel.log" in the
// executable's folder). Exposed for tests.
const char* ErrGetLogPath();
