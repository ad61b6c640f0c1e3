// The log: sinks, log files, kept messages with their queues, and repeat
// suppression. One re-entrant lock guards the sink slots' owners, the files,
// the kept messages, the queues and the recent-message list; writers format
// on their own stack without it.
//
// Kept messages live in a ring indexed by sequence number. A queue remembers
// the sequence number of the next message it will read, so a message can be
// freed as soon as every queue has passed it, and the ring's cap drops the
// oldest message when a queue is never read. A read copies the text into the
// queue, so a text handed out never depends on the message staying kept.
#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogLimit.h"

#include "Base/Os/Lock.h"
#include "Base/Os/OsPath.h"
#include "Base/Os/OsStr.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/Time.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct LogQueue {
    uint64_t next;  // sequence number of the next message to read
    char16_t text[LOG_TEXT_CHARS];
};

namespace {

const char* const s_types[LOG_NUM_LOGTYPES] = {"Debug", "Perf", "Error", "Fatal"};

struct LogMessage {
    unsigned severity;
    char16_t text[1];  // allocated to the text's length
};

struct LogRecent {
    const char* file;
    unsigned line;
    uint32_t time;
    char16_t* text;
};

// Usable before any initialiser runs.
CritSect s_lock;
std::atomic<LogSink> s_sinks[LOG_MAX_SINKS];

// Constant-initialised, so static initialisers of other modules may use them.
// An open log file and what was written to it.
struct LogFileState {
    FILE* file;
    uint64_t bytes;
    bool full;  // the limit was reached: nothing more is written
};
TArray<LogFileState> s_files;
uint64_t s_fileLimit = LOG_FILE_MAX_BYTES;

LogMessage* s_ring[LOG_KEEP_MESSAGES];
uint64_t s_first;  // sequence number of the oldest kept message
uint64_t s_end;    // sequence number the next message gets
TArray<LogQueue*> s_queues;

TArray<LogRecent> s_recent;

// Frees the kept messages and the recent-message list at process exit.
// Declared after them, so it runs before their arrays are destroyed.
struct LogExitCleanup {
    ~LogExitCleanup() {
        CCritSectLock lock(&s_lock);
        for (LogRecent& recent : s_recent)
            MemFree(recent.text);
        s_recent.Clear();
        for (LogMessage*& message : s_ring) {
            MemFree(message);
            message = nullptr;
        }
        s_first = s_end;
    }
} s_exitCleanup;

void LogFreeOldest() {
    LogMessage*& slot = s_ring[s_first % LOG_KEEP_MESSAGES];
    MemFree(slot);
    slot = nullptr;
    ++s_first;
}

// Frees the messages every queue has passed; all of them when none is left.
void LogFreeUnneeded() {
    uint64_t keepFrom = s_end;
    for (LogQueue* queue : s_queues) {
        if (queue->next < keepFrom)
            keepFrom = queue->next;
    }
    while (s_first < keepFrom)
        LogFreeOldest();
}

void LogQueueSink(unsigned severity, const char16_t text[]) {
    size_t length = StrLen(text);
    auto* message = static_cast<LogMessage*>(MEM_ALLOC(sizeof(LogMessage) + length * sizeof(char16_t), 0));
    message->severity = severity;
    memcpy(message->text, text, (length + 1) * sizeof(char16_t));

    CCritSectLock lock(&s_lock);
    if (!s_queues.Count()) {
        // The last queue went while this message was on its way.
        MemFree(message);
        return;
    }
    if (s_end - s_first == LOG_KEEP_MESSAGES)
        LogFreeOldest();
    s_ring[s_end % LOG_KEEP_MESSAGES] = message;
    ++s_end;
}

// One line "<Severity>: <text>\n" in 8-bit text; a UTF-16 unit becomes at
// most 3 bytes.
int LogFormatLine(char* line, unsigned chars, unsigned severity, const char16_t text[]) {
    ASSERTMSG(severity < LOG_NUM_LOGTYPES, "severity < arrsize(s_types)");
    return StrPrintf(line, chars, "%s: %S\n", s_types[severity], text);
}

void LogFileSink(unsigned severity, const char16_t text[]) {
    char line[LOG_TEXT_CHARS * 3 + 16];
    int length = LogFormatLine(line, sizeof(line), severity, text);
    CCritSectLock lock(&s_lock);
    for (LogFileState& f : s_files) {
        if (f.full)
            continue;
        if (f.bytes + uint64_t(length) > s_fileLimit) {
            // One line says why the file ends here.
            static const char kFull[] =
                "Error: the log file reached its size limit; later messages are left out\n";
            fwrite(kFull, 1, sizeof(kFull) - 1, f.file);
            fflush(f.file);
            f.full = true;
            continue;
        }
        fwrite(line, 1, size_t(length), f.file);
        fflush(f.file);
        f.bytes += uint64_t(length);
    }
}

void LogStderrSink(unsigned severity, const char16_t text[]) {
    char line[LOG_TEXT_CHARS * 3 + 16];
    int length = LogFormatLine(line, sizeof(line), severity, text);
    CCritSectLock lock(&s_lock);
    fwrite(line, 1, size_t(length), stderr);
}

// Without HM_LOG_STDERR the terminal still hears why the program cannot go
// on: fatal messages always reach standard error.
void LogFatalStderrSink(unsigned severity, const char16_t text[]) {
    if (severity == LOG_FATAL)
        LogStderrSink(severity, text);
}

struct LogStderrInstaller {
    LogStderrInstaller() {
        LogAddSink(getenv("HM_LOG_STDERR") ? LogStderrSink : LogFatalStderrSink);
    }
} s_stderrInstaller;

void LogDispatch(unsigned severity, const char16_t text[]) {
    for (std::atomic<LogSink>& slot : s_sinks) {
        LogSink sink = slot.load(std::memory_order_acquire);
        if (sink)
            sink(severity, text);
    }
}

void LogCheckArgs(unsigned severity, const void* format) {
    ASSERTMSG(format, "format");
    ASSERTMSG(severity < LOG_NUM_LOGTYPES, "severity >= 0 && severity < LOG_NUM_LOGTYPES");
}

// Formats 8-bit text and converts it to UTF-16.
void LogFormat8(char16_t text[LOG_TEXT_CHARS], const char format[], va_list args) {
    char narrow[LOG_TEXT_CHARS];
    StrPrintfV(narrow, LOG_TEXT_CHARS, format, args);
    StrAnsiToWide(text, narrow, LOG_TEXT_CHARS);
}

// True when the same place wrote the same text within the repeat window;
// otherwise remembers it.
bool LogIsRepeat(const char file[], unsigned line, const char16_t text[]) {
    CCritSectLock lock(&s_lock);
    uint32_t now = TimeGetMs();
    unsigned expired = 0;
    while (expired < s_recent.Count() && now - s_recent[expired].time >= LOG_ONCE_MS)
        MemFree(s_recent[expired++].text);
    if (expired) {
        unsigned count = s_recent.Count();
        for (unsigned i = expired; i < count; ++i)
            s_recent[i - expired] = s_recent[i];
        s_recent.ShrinkCount(count - expired);
    }
    for (const LogRecent& recent : s_recent) {
        if (recent.file == file && recent.line == line && !StrCmp(recent.text, text))
            return true;
    }
    s_recent.Add(LogRecent{file, line, now, StrDup(text)});
    return false;
}

void LogWriteOnceText(unsigned severity, const char file[], unsigned line, const char16_t text[]) {
    if (!LogIsRepeat(file, line, text))
        LogWrite(severity, u"%s", text);
}

}  // namespace

const char* LogGetTypeName(unsigned severity) {
    return severity < LOG_NUM_LOGTYPES ? s_types[severity] : "";
}

void LogWriteV(unsigned severity, const char16_t format[], va_list args) {
    LogCheckArgs(severity, format);
    char16_t text[LOG_TEXT_CHARS];
    StrPrintfV(text, LOG_TEXT_CHARS, format, args);
    LogDispatch(severity, text);
}

void LogWriteV(unsigned severity, const char format[], va_list args) {
    LogCheckArgs(severity, format);
    char16_t text[LOG_TEXT_CHARS];
    LogFormat8(text, format, args);
    LogDispatch(severity, text);
}

void LogWrite(unsigned severity, const char format[], ...) {
    va_list args;
    va_start(args, format);
    LogWriteV(severity, format, args);
    va_end(args);
}

void LogWrite(unsigned severity, const char16_t format[], ...) {
    va_list args;
    va_start(args, format);
    LogWriteV(severity, format, args);
    va_end(args);
}

void LogWriteOnce(unsigned severity, const char file[], unsigned line, const char format[], ...) {
    LogCheckArgs(severity, format);
    char16_t text[LOG_TEXT_CHARS];
    va_list args;
    va_start(args, format);
    LogFormat8(text, format, args);
    va_end(args);
    LogWriteOnceText(severity, file, line, text);
}

void LogWriteOnce(unsigned severity, const char file[], unsigned line, const char16_t format[], ...) {
    LogCheckArgs(severity, format);
    char16_t text[LOG_TEXT_CHARS];
    va_list args;
    va_start(args, format);
    StrPrintfV(text, LOG_TEXT_CHARS, format, args);
    va_end(args);
    LogWriteOnceText(severity, file, line, text);
}

bool LogAddSink(LogSink sink) {
    ASSERT(sink);
    CCritSectLock lock(&s_lock);
    for (std::atomic<LogSink>& slot : s_sinks) {
        if (!slot.load()) {
            slot.store(sink, std::memory_order_release);
            return true;
        }
    }
    return false;
}

void LogRemoveSink(LogSink sink) {
    CCritSectLock lock(&s_lock);
    for (std::atomic<LogSink>& slot : s_sinks) {
        if (slot.load() == sink) {
            slot.store(nullptr, std::memory_order_release);
            return;
        }
    }
}

LogQueue* LogQueueCreate(unsigned flags) {
    auto* queue = static_cast<LogQueue*>(MEM_ALLOC(sizeof(LogQueue), 0));
    queue->text[0] = 0;
    CCritSectLock lock(&s_lock);
    queue->next = (flags & LOG_QUEUE_HEAD) ? s_first : s_end;
    s_queues.Add(queue);
    if (s_queues.Count() == 1)
        LogAddSink(LogQueueSink);
    return queue;
}

const char16_t* LogQueueGet(LogQueue* queue, unsigned* severity) {
    ASSERT(queue);
    CCritSectLock lock(&s_lock);
    // Messages the cap dropped before this queue read them are skipped.
    if (queue->next < s_first)
        queue->next = s_first;
    if (queue->next == s_end) {
        if (severity)
            *severity = LOG_NUM_LOGTYPES;
        return nullptr;
    }
    const LogMessage* message = s_ring[queue->next % LOG_KEEP_MESSAGES];
    if (severity)
        *severity = message->severity;
    StrCopy(queue->text, message->text, LOG_TEXT_CHARS);
    ++queue->next;
    LogFreeUnneeded();
    return queue->text;
}

void LogQueueDestroy(LogQueue* queue) {
    ASSERTMSG(queue, "logQ");
    {
        CCritSectLock lock(&s_lock);
        for (unsigned i = 0; i < s_queues.Count(); ++i) {
            if (s_queues[i] == queue) {
                s_queues.DeleteUnordered(i);
                break;
            }
        }
        if (!s_queues.Count())
            LogRemoveSink(LogQueueSink);
        LogFreeUnneeded();
    }
    MemFree(queue);
}

namespace {

unsigned LogFileAdd(FILE* file) {
    if (!file)
        return 0;
    CCritSectLock lock(&s_lock);
    s_files.SetChunk(64);
    s_files.Add(LogFileState{file, 0, false});
    if (s_files.Count() == 1)
        LogAddSink(LogFileSink);
    return s_files.Count();
}

// A path that does not convert whole would name another file.
bool LogFileNarrow(const char16_t path[], char narrow[], size_t bytes) {
    return StrWideToAnsi(narrow, path, unsigned(bytes)) + 1 < bytes;
}

}  // namespace

unsigned LogFileOpen(const char16_t path[]) {
    char narrow[4096];
    if (!LogFileNarrow(path, narrow, sizeof(narrow)))
        return 0;
    return LogFileAdd(fopen(narrow, "we"));  // close-on-exec: never inherited by programs we start
}

unsigned LogFileOpenPrivate(const char16_t path[]) {
    char narrow[4096];
    if (!LogFileNarrow(path, narrow, sizeof(narrow)))
        return 0;
    return LogFileAdd(OsFileOpenPrivate(narrow));
}

void LogFileSetLimit(uint64_t bytes) {
    CCritSectLock lock(&s_lock);
    s_fileLimit = bytes;
}

void LogFileClose(unsigned number) {
    FILE* file;
    {
        CCritSectLock lock(&s_lock);
        if (number < 1 || number > s_files.Count())
            return;
        file = s_files[number - 1].file;
        s_files.DeleteUnordered(number - 1);
        if (!s_files.Count())
            LogRemoveSink(LogFileSink);
    }
    fclose(file);
}
