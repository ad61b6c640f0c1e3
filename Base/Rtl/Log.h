// The log: the one channel for run-time reports. A message has a severity and
// a line of UTF-16 text (at most 1023 characters) and goes to every installed
// sink. Two sinks are built in: the file sink appends "<Severity>: <text>"
// lines to every open log file, flushed per line; the queue sink keeps
// messages in memory for log queues to read. Messages written while neither
// a queue nor a log file exists reach no one (unless HM_LOG_STDERR is set in
// the environment, which adds a sink writing to stderr).
#pragma once

#include <cstdarg>

enum LogType : unsigned {
    LOG_DEBUG = 0,
    LOG_PERF = 1,
    LOG_ERROR = 2,
    LOG_FATAL = 3,
    LOG_NUM_LOGTYPES = 4,
};

constexpr unsigned LOG_TEXT_CHARS = 1024;  // terminator included
constexpr unsigned LOG_MAX_SINKS = 4;
// The most messages kept for the queues. The oldest message goes when a new
// one would exceed it, so a queue that is never read (the start-up queue the
// crash report reads) costs bounded memory over a long run.
constexpr unsigned LOG_KEEP_MESSAGES = 1024;
// The repeat window of LogWriteOnce.
constexpr unsigned LOG_ONCE_MS = 10000;

// Formats (in the format's width: %s own width, %S the other) and hands the
// text to every sink.
void LogWrite(unsigned severity, const char format[], ...);
void LogWrite(unsigned severity, const char16_t format[], ...);
void LogWriteV(unsigned severity, const char format[], va_list args);
void LogWriteV(unsigned severity, const char16_t format[], va_list args);

// Writes unless the same text from the same place (file compared by address,
// and line) was written within the last 10 s of program time.
void LogWriteOnce(unsigned severity, const char file[], unsigned line, const char format[], ...);
void LogWriteOnce(unsigned severity, const char file[], unsigned line, const char16_t format[], ...);
#define LOG_ONCE(severity, ...) LogWriteOnce((severity), __FILE__, __LINE__, __VA_ARGS__)

// A reader of kept messages. LOG_QUEUE_HEAD starts at the oldest message
// still kept; otherwise only later messages are read.
struct LogQueue;
enum : unsigned { LOG_QUEUE_HEAD = 1 };
LogQueue* LogQueueCreate(unsigned flags);
// The next message and its severity, or null with severity LOG_NUM_LOGTYPES.
// The text stays valid until the next read or the queue's removal.
const char16_t* LogQueueGet(LogQueue* queue, unsigned* severity);
void LogQueueDestroy(LogQueue* queue);

// Creates or truncates a log file; 0 when it cannot be opened, else its
// 1-based number. Closing a file moves the last open file into its number.
unsigned LogFileOpen(const char16_t path[]);
// The same for a log that may hold what only the player should read (the
// program's own log): created 0600 (an existing one made so), never through
// a symbolic link, and refused unless it is a regular file.
unsigned LogFileOpenPrivate(const char16_t path[]);
void LogFileClose(unsigned number);

// A sink is called with the log lock not held; it takes whatever lock it
// needs. Adding fails (false) when all slots are taken.
using LogSink = void (*)(unsigned severity, const char16_t text[]);
bool LogAddSink(LogSink sink);
void LogRemoveSink(LogSink sink);

// The severity words: "Debug", "Perf", "Error", "Fatal".
const char* LogGetTypeName(unsigned severity);
