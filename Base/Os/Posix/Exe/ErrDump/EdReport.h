// Building crash reports: a text buffer taken from virtual memory (not from
// the program heap, which may be what failed) and the report's pieces. Every
// piece may run in a signal handler: no allocation, no stdio, no locks.
#pragma once

#include <ucontext.h>

#include <cstddef>
#include <cstdint>

constexpr size_t ERR_REPORT_TEXT_BYTES = 0x80000;
constexpr unsigned ERR_TRACE_FRAMES = 100;

struct ErrReport {
    size_t used;
    char text[ERR_REPORT_TEXT_BYTES + 1];  // the last byte is always 0
};

// A call trace: program counters and frame addresses, innermost first.
struct ErrTrace {
    unsigned count;
    uintptr_t pc[ERR_TRACE_FRAMES];
    uintptr_t frame[ERR_TRACE_FRAMES];
};

ErrReport* ErrReportCreate();
void ErrReportFree(ErrReport* report);

// Appends formatted text; bare line feeds become blanks. Writes nothing once
// the report is full.
void ErrReportAppend(ErrReport* report, const char* format, ...);
// Appends bytes as they are, as far as they fit.
void ErrReportAppendRaw(ErrReport* report, const char* bytes, size_t count);

// Walks the calling thread's stack. With a signal context, frames inside the
// handler are skipped so the trace starts at the interrupted instruction.
void ErrTraceCapture(ErrTrace* trace, const ucontext_t* context);

void ErrReportHeading(ErrReport* report, const char* name);
void ErrReportProgram(ErrReport* report);
void ErrReportSystem(ErrReport* report);
// One thread's registers, code bytes, trace and raw stack. name may be empty.
void ErrReportThread(ErrReport* report, const char16_t* name, uintptr_t handle, const ucontext_t* context,
                     const ErrTrace* trace, bool memoryDumps);
void ErrReportErrorLogs(ErrReport* report);
void ErrReportExtraSections(ErrReport* report);

// Appends the report to the error log (skipped silently when it cannot be
// opened).
void ErrReportAppendToLog(const ErrReport* report);

// Reads memory that may be unmapped; false when it cannot be read.
bool ErrReadMemory(void* into, uintptr_t address, size_t bytes);
// The same, with the ranges marked secret read as zeros.
bool ErrReadMemoryMasked(void* into, uintptr_t address, size_t bytes);

// The folder of the running program's file, native, without its last slash
// ("/" for a program at the root); "." when the link cannot be read whole.
// Allocates nothing.
void ErrProgramFolder(char folder[], size_t bytes);

// Sets the error log's path from the error folder (UTF-8) as soon as the
// folder is known, so that a report never computes it.
void ErrNoteErrorFolder(const char folder[]);

// Caches what the signal path may not compute itself (host name, addresses,
// processor, load address); called before the program's main.
void ErrReportInitStatics();
