// Assertion and fatal-signal reports. A report is built in memory taken from
// mmap, appended to the error log and written to stderr in place of the error
// dialog; then the process ends with exit code 1 without exit handlers.
#include "Base/Os/Err.h"

#include "Base/Os/Lock.h"
#include "Base/Os/OsMain.h"
#include "Base/Os/Posix/Exe/ErrDump/EdReport.h"
#include "Base/Os/Posix/Exe/ErrDump/EdSecret.h"
#include "Base/Os/Thread.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

ErrSecretRange g_errSecrets[ERR_SECRET_SLOTS];

namespace {

constexpr size_t ALT_STACK_BYTES = 0x10000;  // room to report a stack overflow
constexpr unsigned REPORT_WATCHDOG_SECONDS = 3;

const char* s_dialogTexts[ERR_DIALOG_TEXTS] = {
    "&Send report to Ostravel",
    "Don't send",
    "A serious error has occurred that prevents the program from continuing to run; however, your help can "
    "help "
    "prevent this error from occurring in the future by reporting the error to Ostravel. Please press the "
    "send "
    "button to report this error.",
    "Your assistance in tracking this error is greatly appreciated, and your email address will not be used "
    "for "
    "any purpose other than in relation to this error report.",
    "&Please enter any notes you think might be helpful to solving this problem.",
    "&Include email reply address",
    "Your error log has been sent to Ostravel. Your help is appreciated!",
    "An error prevented your email from being sent to Ostravel!",
    "Cancel send:%u",
    "Sho&w details >>",
};

CritSect s_sectionsLock;
char* s_sections;  // extra sections, never cleared
size_t s_sectionsUsed;
size_t s_sectionsCapacity;

CritSect s_folderLock;
char16_t s_crashFolder[OS_MAX_PATH];
char s_replyAddress[128];
char s_logPath[OS_MAX_PATH * 3 + 16];
char s_handoffPath[OS_MAX_PATH * 3 + 32];
char s_dialogProgram[OS_MAX_PATH * 3];

std::atomic<pid_t> s_reportingThread;
thread_local void* t_altStack;
thread_local const char* t_crashSectionName;
thread_local ErrSectionWriter t_crashSectionWriter;

void WriteAll(int fd, const char* text, size_t bytes) {
    while (bytes) {
        ssize_t written = write(fd, text, bytes);
        if (written <= 0)
            return;
        text += written;
        bytes -= size_t(written);
    }
}

void WriteString(int fd, const char* text) {
    WriteAll(fd, text, strlen(text));
}

// Ends the report should a part of it never finish: a lock another thread
// holds, a standard error nobody drains. Counted from the call.
void ArmWatchdog() {
    struct sigaction alarmAction = {};
    alarmAction.sa_handler = [](int) { _exit(1); };
    sigemptyset(&alarmAction.sa_mask);
    sigaction(SIGALRM, &alarmAction, nullptr);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    alarm(REPORT_WATCHDOG_SECONDS);
}

// Only one thread reports; a second failure waits for the process to end,
// and a failure inside the report ends it at once. The watchdog runs from
// the start, so that the report ends whatever other threads hold.
std::atomic<void (*)()> s_fatalNotifies[ERR_FATAL_NOTIFIES];
// Sections of every report: a slot's name is set before its writer, which
// claims the slot.
std::atomic<ErrSectionWriter> s_crashSectionWriters[ERR_CRASH_SECTIONS];
std::atomic<const char*> s_crashSectionNames[ERR_CRASH_SECTIONS];

void RunFatalNotifies() {
    for (auto& slot : s_fatalNotifies)
        if (void (*notify)() = slot.load())
            notify();
}

void EnterReporting() {
    pid_t self = gettid();
    pid_t none = 0;
    if (s_reportingThread.compare_exchange_strong(none, self)) {
        ArmWatchdog();
        RunFatalNotifies();
        return;
    }
    if (none == self)
        _exit(1);
    for (;;)
        pause();
}

// Stands in for the error dialog: the kind, the place and the report.
void ShowReport(const ErrReport* report, const char* kind, const char* file, int line) {
    char head[512];
    size_t used = 0;
    auto add = [&](const char* text) {
        size_t length = strlen(text);
        if (used + length >= sizeof(head))
            length = sizeof(head) - 1 - used;
        memcpy(head + used, text, length);
        used += length;
    };
    char number[16];
    int digits = 0;
    unsigned value = line < 0 ? 0u : unsigned(line);
    do {
        number[digits++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    char lineText[16];
    for (int i = 0; i < digits; ++i)
        lineText[i] = number[digits - 1 - i];
    lineText[digits] = 0;
    add("Hm: ");
    add(kind);
    add(" at ");
    add(file);
    add("(");
    add(lineText);
    add("); report appended to ");
    add(ErrGetLogPath());
    add("\n");
    WriteAll(STDERR_FILENO, head, used);
    if (report)
        WriteString(STDERR_FILENO, report->text);
}

// A line number in decimal, for code that may not format.
void LineText(char text[16], int line) {
    char digits[16];
    int count = 0;
    unsigned value = line < 0 ? 0u : unsigned(line);
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < count; ++i)
        text[i] = digits[count - 1 - i];
    text[count] = 0;
}

// Hands the report to the error dialog's program: the hand-off file holds
// a first line naming its form, then the kind, the source file, the line,
// the player's reply address, each on a line, then the report. The program
// runs on after this process ends. Only calls that are safe in a signal
// handler.
void StartDialog(const ErrReport* report, const ErrReport* tail, const char* kind, const char* file,
                 int line) {
    if (!s_dialogProgram[0] || !s_handoffPath[0])
        return;
    unlink(s_handoffPath);
    const int fd = open(s_handoffPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    char lineText[16];
    LineText(lineText, line);
    for (const char* part : {"HmErrorDialog 1\n", kind, "\n", file, "\n", static_cast<const char*>(lineText),
                             "\n", static_cast<const char*>(s_replyAddress), "\n"})
        WriteString(fd, part);
    if (report)
        WriteString(fd, report->text);
    if (tail)
        WriteString(fd, tail->text);
    close(fd);
    const pid_t child = _Fork();
    if (child != 0)
        return;
    // The dialog starts with no signal blocked and its own process group,
    // so that what ends this program's group leaves it.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setpgid(0, 0);
    char* const argv[] = {s_dialogProgram, const_cast<char*>("--error-dialog"), s_handoffPath, nullptr};
    execv(s_dialogProgram, argv);
    _exit(127);
}

// A writer's section, formatted straight into the report.
void ReportWrittenSection(ErrReport* report, const char* name, ErrSectionWriter writer) {
    ErrReportHeading(report, name ? name : "");
    if (report->used < ERR_REPORT_TEXT_BYTES) {
        size_t capacity = ERR_REPORT_TEXT_BYTES - report->used + 1;
        size_t written = writer(report->text + report->used, capacity);
        report->used += written < capacity ? written : capacity - 1;
        report->text[report->used] = 0;
    }
    ErrReportAppend(report, "\r\n");
}

// The failing thread's own section.
void ReportThreadSection(ErrReport* report) {
    ErrSectionWriter writer = t_crashSectionWriter;
    if (report && writer)
        ReportWrittenSection(report, t_crashSectionName, writer);
}

// The sections every report carries, in the report proper: their writers
// take no lock, so they never wait on the failed thread.
void ReportCrashSections(ErrReport* report) {
    if (!report)
        return;
    for (unsigned i = 0; i < ERR_CRASH_SECTIONS; ++i)
        if (ErrSectionWriter writer = s_crashSectionWriters[i].load())
            ReportWrittenSection(report, s_crashSectionNames[i].load(), writer);
}

void ReportCommonTail(ErrReport* report) {
    ErrReportErrorLogs(report);
    ErrReportExtraSections(report);
}

struct SignalInfo {
    uint32_t code;
    const char* name;
};

SignalInfo DescribeSignal(int sig, const siginfo_t* info, const ucontext_t* context) {
    switch (sig) {
        case SIGSEGV: {
#if defined(__x86_64__)
            uintptr_t sp = uintptr_t(context->uc_mcontext.gregs[REG_RSP]);
            uintptr_t fault = uintptr_t(info->si_addr);
            if (fault < sp + 0x1000 && sp - fault < 0x10000 + 0x1000)
                return {0xC00000FD, "SIGSEGV"};  // stack overflow
#else
            (void)context;
#endif
            return {0xC0000005, "SIGSEGV"};
        }
        case SIGBUS:
            return {0xC0000006, "SIGBUS"};
        case SIGFPE:
            return {info->si_code == FPE_INTDIV ? 0xC0000094u : 0xC0000090u, "SIGFPE"};
        case SIGILL:
            return {0xC000001D, "SIGILL"};
        case SIGABRT:
            return {0x40000015, "SIGABRT"};
        default:
            return {0xE0000000u | uint32_t(sig), "signal"};
    }
}

// Writes the report to the error log, then shows it. Reading the kept log
// messages takes the log's lock and the heap, which another thread (or the
// failed one) may hold: that part comes last, written on its own. The
// watchdog, restarted here, ends the process should showing the report or
// the last part never finish.
[[noreturn]] void FinishReport(ErrReport* report, const char* kind, const char* file, int line) {
    ErrReportAppendToLog(report);
    alarm(REPORT_WATCHDOG_SECONDS);
    ShowReport(report, kind, file, line);
    ErrReport* tail = ErrReportCreate();
    ReportCommonTail(tail);
    ErrReportAppendToLog(tail);
    WriteString(STDERR_FILENO, tail ? tail->text : "");
    StartDialog(report, tail, kind, file, line);
    MemSetFailing();
    _exit(1);
}

void OnFatalSignal(int sig, siginfo_t* info, void* contextPointer) {
    auto* context = static_cast<ucontext_t*>(contextPointer);
    if (sig == SIGTRAP) {
        // A breakpoint without a debugger: carry on after the instruction.
        return;
    }
    EnterReporting();
    ExeThreadSetFailTime();
    SignalInfo what = DescribeSignal(sig, info, context);

    ErrReport* report = ErrReportCreate();
    ErrReportHeading(report, "Crash");
    ErrReportAppend(report, "%s: %08x %s\r\n", "Exception", what.code, what.name);
    if (what.code == 0xC0000005) {
        bool written = false;
#if defined(__x86_64__)
        written = (context->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#endif
        ErrReportAppend(report, "Memory at address %p could not be %s\r\n", info->si_addr,
                        written ? "written" : "read");
    }
    ErrReportProgram(report);
    ErrReportSystem(report);
    ErrTrace trace;
    ErrTraceCapture(&trace, context);
    ErrReportThread(report, u"", uintptr_t(pthread_self()), context, &trace, what.code != 0xC00000FD);
    ReportThreadSection(report);
    ReportCrashSections(report);
    FinishReport(report, "Exception", __FILE__, __LINE__);
}

void InstallSignalHandlers() {
    struct sigaction action = {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP})
        sigaction(sig, &action, nullptr);
}

// The error log "Ostravel.log" in folder; in the current folder when the
// folder's path is too long. Each path is built whole before it replaces the
// old one, and the rest of its buffer is zeros: a copy of an uninitialised
// buffer would carry whatever the stack held before (the command line, with
// a password in it) into memory that lives as long as the program.
void SetLogPath(const char folder[]) {
    size_t length = strlen(folder);
    if (length + sizeof("/Ostravel.log") > sizeof(s_logPath))
        length = 0;
    char path[sizeof(s_logPath)] = {};
    memcpy(path, folder, length);
    memcpy(path + length, length ? "/Ostravel.log" : "Ostravel.log",
           length ? sizeof("/Ostravel.log") : sizeof("Ostravel.log"));
    memcpy(s_logPath, path, sizeof(path));
    char handoff[sizeof(s_handoffPath)] = {};
    memcpy(handoff, folder, length);
    memcpy(handoff + length, length ? "/CrashDialog.txt" : "CrashDialog.txt",
           length ? sizeof("/CrashDialog.txt") : sizeof("CrashDialog.txt"));
    memcpy(s_handoffPath, handoff, sizeof(handoff));
}

// Until the program sets an error folder the log lies beside the executable.
void SetDefaultLogPath() {
    if (s_logPath[0])
        return;
    char exe[PATH_MAX];
    ErrProgramFolder(exe, sizeof(exe));
    SetLogPath(exe);
}

// getcontext may return twice, so it runs apart from the caller's variables.
[[gnu::noinline]] void CaptureContext(ucontext_t* context) {
    getcontext(context);
}

struct ErrStart {
    ErrStart() {
        SetDefaultLogPath();
        ErrReportInitStatics();
        // The first walk loads the unwinder; later walks in a signal handler
        // then need no loading.
        ErrTrace trace;
        ErrTraceCapture(&trace, nullptr);
        ErrThreadStart();
        InstallSignalHandlers();
    }
} s_errStart;

}  // namespace

void ErrAddFatalNotify(void (*notify)()) {
    if (!notify || ErrHasFatalNotify(notify))
        return;
    for (auto& slot : s_fatalNotifies) {
        void (*empty)() = nullptr;
        if (slot.compare_exchange_strong(empty, notify))
            return;
    }
}

void ErrAddCrashSection(const char name[], ErrSectionWriter writer) {
    if (!writer || ErrHasCrashSection(writer))
        return;
    for (unsigned i = 0; i < ERR_CRASH_SECTIONS; ++i) {
        ErrSectionWriter empty = nullptr;
        if (s_crashSectionWriters[i].load() || s_crashSectionNames[i].load())
            continue;
        const char* noName = nullptr;
        if (!s_crashSectionNames[i].compare_exchange_strong(noName, name ? name : ""))
            continue;
        if (s_crashSectionWriters[i].compare_exchange_strong(empty, writer))
            return;
    }
}

bool ErrHasCrashSection(ErrSectionWriter writer) {
    for (const auto& slot : s_crashSectionWriters)
        if (writer && slot.load() == writer)
            return true;
    return false;
}

bool ErrHasFatalNotify(void (*notify)()) {
    for (const auto& slot : s_fatalNotifies)
        if (notify && slot.load() == notify)
            return true;
    return false;
}

void ErrAssertFail(const char expression[], const char file[], int line) {
    const char* const source = file ? file : __FILE__;
    ucontext_t context;
    CaptureContext(&context);
#if defined(__x86_64__)
    // The registers of the assertion point: its return address and frame.
    context.uc_mcontext.gregs[REG_RIP] = greg_t(__builtin_return_address(0));
    context.uc_mcontext.gregs[REG_RSP] = greg_t(__builtin_frame_address(0));
    context.uc_mcontext.gregs[REG_RBP] = greg_t(__builtin_frame_address(0));
#endif
    EnterReporting();
    ExeThreadSetFailTime();

    ErrReport* report = ErrReportCreate();
    ErrReportHeading(report, "Crash");
    ErrReportAppend(report, "%s: %s\r\n%s(%d)\r\n", "Assertion", expression ? expression : "", source, line);
    ErrReportProgram(report);
    ErrReportSystem(report);
    ErrTrace trace;
    ErrTraceCapture(&trace, nullptr);
    ErrReportThread(report, u"", uintptr_t(pthread_self()), &context, &trace, true);
    ReportThreadSection(report);
    ReportCrashSections(report);
    FinishReport(report, "Assertion", source, line);
}

void ErrLogSection(const char name[], const char text[]) {
    char heading[256];
    size_t headingBytes = size_t(snprintf(heading, sizeof(heading), "*--> %s <--*\r\n", name ? name : ""));
    if (headingBytes >= sizeof(heading))
        headingBytes = sizeof(heading) - 1;
    size_t textBytes = text ? strlen(text) : 0;
    CCritSectLock lock(&s_sectionsLock);
    size_t need = s_sectionsUsed + headingBytes + textBytes + 2;
    if (need > s_sectionsCapacity) {
        size_t capacity = s_sectionsCapacity ? s_sectionsCapacity : 1024;
        while (capacity < need)
            capacity *= 2;
        s_sections = static_cast<char*>(MEM_REALLOC(s_sections, capacity, 0));
        s_sectionsCapacity = capacity;
    }
    memcpy(s_sections + s_sectionsUsed, heading, headingBytes);
    s_sectionsUsed += headingBytes;
    memcpy(s_sections + s_sectionsUsed, text, textBytes);
    s_sectionsUsed += textBytes;
    memcpy(s_sections + s_sectionsUsed, "\r\n", 2);
    s_sectionsUsed += 2;
}

void ErrReportExtraSections(ErrReport* report) {
    // The failing thread may hold the lock half-way through an append; then
    // the sections are left out rather than waited for.
    if (pthread_mutex_trylock(&s_sectionsLock.mutex))
        return;
    if (s_sections)
        ErrReportAppendRaw(report, s_sections, s_sectionsUsed);
    pthread_mutex_unlock(&s_sectionsLock.mutex);
}

void ErrSetThreadCrashSection(const char name[], ErrSectionWriter writer) {
    t_crashSectionName = name;
    t_crashSectionWriter = writer;
}

void ErrSetDialogProgram(const char program[]) {
    const size_t length = program ? strlen(program) : 0;
    if (length >= sizeof(s_dialogProgram))
        return;
    memcpy(s_dialogProgram, program ? program : "", length + 1);
}

const char* ErrGetDialogHandoffPath() {
    return s_handoffPath;
}

void ErrSetDialogText(unsigned index, const char text[]) {
    if (index < ERR_DIALOG_TEXTS && text)
        s_dialogTexts[index] = text;
}

const char* ErrGetDialogText(unsigned index) {
    return index < ERR_DIALOG_TEXTS ? s_dialogTexts[index] : nullptr;
}

void ErrSetCrashFolder(const char16_t path[]) {
    CCritSectLock lock(&s_folderLock);
    if (s_crashFolder[0] || !path || !path[0])
        return;
    char folder[OS_MAX_PATH * 3];
    char given[OS_MAX_PATH * 3];
    StrToUtf8(given, path, sizeof(given));
    if (given[0] == '/') {
        StrCopy(folder, given, sizeof(folder));
    } else {
        char exe[PATH_MAX];
        ErrProgramFolder(exe, sizeof(exe));
        std::string joined = std::string(exe) + "/" + given;
        StrCopy(folder, joined.c_str(), sizeof(folder));
    }
    for (char* p = folder + 1; *p; ++p) {
        if (*p == '/') {
            *p = 0;
            mkdir(folder, 0755);
            *p = '/';
        }
    }
    mkdir(folder, 0755);
    StrFromUtf8(s_crashFolder, folder, OS_MAX_PATH);
}

void ErrGetCrashFolder(unsigned chars, char16_t folder[]) {
    CCritSectLock lock(&s_folderLock);
    StrCopy(folder, s_crashFolder, chars);
}

void ErrSetReplyAddress(const char16_t address[]) {
    char text[sizeof(s_replyAddress) * 3];
    StrToUtf8(text, address ? address : u"", sizeof(text));
    // Cut at a character boundary so the address stays valid UTF-8.
    size_t length = strlen(text);
    if (length >= sizeof(s_replyAddress)) {
        length = sizeof(s_replyAddress) - 1;
        while (length && (uint8_t(text[length]) & 0xC0) == 0x80)
            --length;
    }
    memcpy(s_replyAddress, text, length);
    s_replyAddress[length] = 0;
}

const char* ErrGetReplyAddress() {
    return s_replyAddress;
}

void ErrThreadStart() {
    if (t_altStack)
        return;
    void* stack = mmap(nullptr, ALT_STACK_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack == MAP_FAILED)
        return;
    stack_t alt = {};
    alt.ss_sp = stack;
    alt.ss_size = ALT_STACK_BYTES;
    if (sigaltstack(&alt, nullptr)) {
        munmap(stack, ALT_STACK_BYTES);
        return;
    }
    t_altStack = stack;
}

void ErrThreadEnd() {
    if (!t_altStack)
        return;
    stack_t off = {};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(t_altStack, ALT_STACK_BYTES);
    t_altStack = nullptr;
}

void ErrNoteErrorFolder(const char folder[]) {
    SetLogPath(folder);
}

const char* ErrGetLogPath() {
    return s_logPath;
}

bool ErrSecretAdd(const void* secret, size_t bytes) {
    if (!secret || !bytes)
        return false;
    for (ErrSecretRange& range : g_errSecrets) {
        uintptr_t none = 0;
        if (range.start.compare_exchange_strong(none, reinterpret_cast<uintptr_t>(secret))) {
            range.bytes.store(bytes);
            return true;
        }
    }
    return false;
}

void ErrSecretRemove(const void* secret) {
    for (ErrSecretRange& range : g_errSecrets) {
        if (range.start.load() == reinterpret_cast<uintptr_t>(secret)) {
            range.bytes.store(0);
            range.start.store(0);
            return;
        }
    }
}

unsigned ErrSecretCount() {
    unsigned count = 0;
    for (const ErrSecretRange& range : g_errSecrets)
        count += range.start.load() != 0;
    return count;
}

// Every thread of the program, whoever starts it (std::thread and libraries
// included), gets its alternate signal stack before its own code runs, so
// that a stack overflow in any of them is still reported. This definition
// takes the place of the C library's for the whole program and hands each
// start on to it.
namespace {

struct ThreadLaunch {
    void* (*start)(void*);
    void* argument;
};

// Gives the stack back however the thread ends (a return, pthread_exit or
// cancellation, which unwind through here).
struct AltStackRelease {
    ~AltStackRelease() { ErrThreadEnd(); }
};

void* StartWithAltStack(void* argument) {
    const ThreadLaunch launch = *static_cast<ThreadLaunch*>(argument);
    free(argument);
    ErrThreadStart();
    AltStackRelease release;
    return launch.start(launch.argument);
}

using PthreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

// AddressSanitizer's own pthread_create, when it is linked into the program
// (clang links it statically, so the next definition is the C library's and
// would bypass it).
extern "C" int __interceptor_pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)
    __attribute__((weak));

namespace {

PthreadCreate NextPthreadCreate() {
    static const PthreadCreate s_next =
        __interceptor_pthread_create ? __interceptor_pthread_create
                                     : reinterpret_cast<PthreadCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    return s_next;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept {
    PthreadCreate next = NextPthreadCreate();
    if (!next)
        return EAGAIN;
    auto* launch = static_cast<ThreadLaunch*>(malloc(sizeof(ThreadLaunch)));
    if (!launch)
        return next(thread, attributes, start, argument);
    *launch = {start, argument};
    const int result = next(thread, attributes, StartWithAltStack, launch);
    if (result)
        free(launch);
    return result;
}
