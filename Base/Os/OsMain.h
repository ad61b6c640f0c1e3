// The program's entry on the main thread and the process-wide helpers beside
// it: the error folder, the application caption, the x87 precision helpers
// and the hardware-failure exit.
#pragma once

#include <cstdint>

// Client start-up and shut-down, provided by the client program.
void MainStartup();
void MainShutdown();

// Client start-up, IoRun until IoSignalExit, client shut-down. Returns the
// exit code set during the run, 0 when none was set.
int OsMain();

// The process's exit code once OsMain returns: a start-up that ends the
// program for a failure sets a non-zero code, so callers of the program
// (scripts, the desktop) see that it did not run.
void OsSetExitCode(int code);
int OsGetExitCode();

constexpr unsigned OS_MAX_PATH = 260;

// Copies the error folder (bounded, always terminated). Read before any
// OsSetErrorFolder, it becomes the executable's folder for the whole run.
void OsGetErrorFolder(unsigned chars, char16_t folder[]);
// Sets the error folder once and creates its missing directories.
void OsSetErrorFolder(const char16_t path[]);
// The error folder as an 8-bit path, for the crash reporter.
const char* OsGetErrorFolderPath();

void OsSetAppCaption(const char caption[]);
const char* OsGetAppCaption();

// x87 precision control (mask 0x300): 0x000 single, 0x200 double, 0x300
// extended. The setter returns the previous bits and writes the control word
// only when the field differs.
uint16_t OsFpuGetPrecision();
uint16_t OsFpuSetPrecision(uint16_t precision);

// Runs about budgetMs of the hardware self-test; 1 while every result so far
// matched, 0 once a mismatch was seen (for good).
unsigned OsHardwareSelfTest(uint32_t budgetMs);
// For tests: where the self-test stands, and a way to spoil its data.
struct OsSelfTestState {
    unsigned block;
    unsigned cycle;
    uint32_t passes;
    bool failed;
};
OsSelfTestState OsHardwareSelfTestGetState();
void OsHardwareSelfTestCorrupt(double value);  // fills the next block checked

// Shows the hardware-failure message and ends the process with exit code 1.
[[noreturn]] void OsHardwareFailure();
