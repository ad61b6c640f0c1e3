// Crash reporting: the assertion entry point every module calls, fatal
// signals, the deadlock check, and the text sections other modules add to
// future reports. Reports are appended to the error log "Ostravel.log" in the
// error folder.
#pragma once

#include <cstddef>

struct ExeThread;

// Writes the assertion report to the error log and to stderr, then ends the
// process with exit code 1 without running exit handlers. A null file stands
// for the crash-reporting source file itself.
[[noreturn]] void ErrAssertFail(const char expression[], const char file[], int line);

// Functions told of a failure before its report is written (the data
// archive's file layer marks that nothing more is to be stored). They run
// inside a signal handler: they may only set flags. At most
// ERR_FATAL_NOTIFIES; a null function, a repeat or a full list is ignored.
constexpr unsigned ERR_FATAL_NOTIFIES = 4;
void ErrAddFatalNotify(void (*notify)());
bool ErrHasFatalNotify(void (*notify)());

// Adds a named section of text to every later report.
void ErrLogSection(const char name[], const char text[]);

// Writes a deadlock report of every thread in the list (from first on) to the
// error log; the process goes on. Call with the thread list locked.
void ErrCheckDeadlock(ExeThread* first);

// Texts of the error dialog, index 0 to 9; other indices are ignored.
constexpr unsigned ERR_DIALOG_TEXTS = 10;
void ErrSetDialogText(unsigned index, const char text[]);
const char* ErrGetDialogText(unsigned index);

// The error dialog runs in a program of its own, since a failed process
// cannot safely draw windows: once an assertion or exception report is
// written, the report is handed over in the file "CrashDialog.txt" (the
// user's alone) beside the error log, and program is started with the
// arguments "--error-dialog" and that file's path. Without a program (the
// default, and wherever there is no desktop) the report goes to stderr only.
void ErrSetDialogProgram(const char program[]);
// The hand-off file's path.
const char* ErrGetDialogHandoffPath();

// The folder for crash dumps; set once, later calls do nothing. A relative
// path is taken below the executable's folder.
void ErrSetCrashFolder(const char16_t path[]);
// The player's reply address for crash mail (at most 127 bytes).
void ErrSetReplyAddress(const char16_t address[]);
const char* ErrGetReplyAddress();
void ErrGetCrashFolder(unsigned chars, char16_t folder[]);

// Marks memory that reports must never show (a password, a session key); its
// bytes read as zeros in every memory dump. At most 64 ranges at a time;
// false when none is free.
bool ErrSecretAdd(const void* secret, size_t bytes);
void ErrSecretRemove(const void* secret);
// Ranges marked now, for tests.
unsigned ErrSecretCount();

// A section that a thread adds to a report of its own failure (the event
// pump's "Game Context"): writer fills at most capacity - 1 bytes and returns
// how many it wrote. It runs inside a signal handler, so it may only read
// memory and format with no allocation, no stdio and no locks. Null clears.
using ErrSectionWriter = size_t (*)(char* buffer, size_t capacity);
void ErrSetThreadCrashSection(const char name[], ErrSectionWriter writer);

// A section that every report carries, written when the report is made (the
// file layer's "Open files"): the writer follows the rules above. name must
// live as long as the process. At most ERR_CRASH_SECTIONS; a null writer, a
// repeat or a full list is ignored.
constexpr unsigned ERR_CRASH_SECTIONS = 4;
void ErrAddCrashSection(const char name[], ErrSectionWriter writer);
bool ErrHasCrashSection(ErrSectionWriter writer);

// Every thread the OS layer starts calls these: they give it an alternate
// signal stack, so that a stack overflow can still be reported.
void ErrThreadStart();
void ErrThreadEnd();

// Path of the error log the reports are appended to: "Ostravel.log" in the
// error folder.
const char* ErrGetLogPath();
