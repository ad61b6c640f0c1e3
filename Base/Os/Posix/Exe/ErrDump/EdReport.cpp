// The pieces of a crash report. Everything here may run in a signal handler:
// memory comes from mmap, text from the report's own formatter, files are
// written with plain system calls, and slow facts (host name, addresses,
// processor) were cached before the program's main.
#include "Base/Os/Posix/Exe/ErrDump/EdReport.h"

#include "Base/Os/Err.h"
#include "Base/Os/Posix/Exe/ErrDump/EdFormat.h"
#include "Base/Os/Posix/Exe/ErrDump/EdSecret.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <arpa/inet.h>
#include <cpuid.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ifaddrs.h>
#include <link.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdarg>
#include <cstring>

namespace {

// Builds the text of a crash report piece by piece and appends it to the error log.
// ErrReportInitStatics must run first, in normal context: it fills s_statics, which the pieces
// then only read. ErrReportCreate supplies the buffer, ErrTraceCapture the call trace, and the
// section writers go through ErrReportAppend, which stops at the buffer's end. The thread section
// reads memory through ErrReadMemoryMasked, so a bad pointer costs some lines rather than a second
// fault, and ranges listed in g_errSecrets print as zeros.
constexpr unsigned PROGRAM_ID = 1;
constexpr unsigned PROGRAM_BUILD = 30412;

// The zero start of the static instance matters: the terminators of hostName and vendor and the
// summing of the version numbers rest on it.
struct Statics {
    uintptr_t baseAddr;
    char hostName[128];
    char addresses[256];
    unsigned processors;
    char vendor[13];
    unsigned family, model, stepping;
    int osMajor, osMinor;
    long utcOffset;  // seconds east of UTC, for the local time of the report
};
Statics s_statics;

int FindBase(dl_phdr_info* info, size_t, void* data) {
    *static_cast<uintptr_t*>(data) = info->dlpi_addr;
    return 1;  // the first object is the program itself
}

// Keeps report lines ended by CR LF: a lone line feed, as in a logged message, becomes a blank and
// cannot start a false line. before is the character ahead of text, so a CR ending one append
// still pairs with an LF opening the next.
void FixLineFeeds(char* text, size_t count, char before) {
    for (size_t i = 0; i < count; ++i) {
        if (text[i] == '\n' && before != '\r')
            text[i] = ' ';
        before = text[i];
    }
}

inline char Printable(uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7e ? char(byte) : '.';
}

// Ranges the program marked as secret are blanked in every memory dump.
void MaskSecrets(uint8_t* bytes, uintptr_t address, size_t count) {
    for (unsigned i = 0; i < ERR_SECRET_SLOTS; ++i) {
        uintptr_t start = g_errSecrets[i].start.load(std::memory_order_relaxed);
        size_t size = g_errSecrets[i].bytes.load(std::memory_order_relaxed);
        if (!size)
            continue;
        for (size_t k = 0; k < count; ++k) {
            // Subtracting avoids computing start + size, which could wrap. For address 1000, count
            // 16, start 1004 and size 8, k = 4 to 11 are cleared.
            if (address + k >= start && address + k - start < size)
                bytes[k] = 0;
        }
    }
}

}  // namespace

bool ErrReadMemoryMasked(void* into, uintptr_t address, size_t bytes) {
    if (!ErrReadMemory(into, address, bytes))
        return false;
    MaskSecrets(static_cast<uint8_t*>(into), address, bytes);
    return true;
}

namespace {

void AppendBytesAsText(ErrReport* report, const uint8_t* bytes) {
    char chars[17];
    for (int i = 0; i < 16; ++i)
        chars[i] = Printable(bytes[i]);
    chars[16] = 0;
    ErrReportAppend(report, "%s", chars);
}

struct TraceWalk {
    ErrTrace* trace;
    unsigned skipped;
};

_Unwind_Reason_Code TraceStep(_Unwind_Context* context, void* data) {
    auto* walk = static_cast<TraceWalk*>(data);
    ErrTrace* trace = walk->trace;
    // Checked before storing, so the arrays never overrun; callers beyond ERR_TRACE_FRAMES are
    // missing from the trace.
    if (trace->count >= ERR_TRACE_FRAMES)
        return _URC_END_OF_STACK;
    int beforeInsn = 0;
    uintptr_t pc = _Unwind_GetIPInfo(context, &beforeInsn);
    if (!pc)
        return _URC_END_OF_STACK;
    trace->pc[trace->count] = pc;
    trace->frame[trace->count] = _Unwind_GetCFA(context);
    ++trace->count;
    return _URC_NO_REASON;
}

}  // namespace

bool ErrReadMemory(void* into, uintptr_t address, size_t bytes) {
    iovec local = {into, bytes};
    iovec remote = {reinterpret_cast<void*>(address), bytes};
    // The kernel does the copying, so an unmapped address gives an error return instead of a
    // fault. A short count is a failure too.
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(bytes);
}

ErrReport* ErrReportCreate() {
    void* block =
        mmap(nullptr, sizeof(ErrReport), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        // Out of address space: one static report serves the first caller.
        static ErrReport s_fallback;
        static std::atomic<bool> s_taken;
        // exchange lets one caller alone see false, even with several threads crashing together;
        // the rest get null, which the append functions accept and ignore.
        if (s_taken.exchange(true))
            return nullptr;
        block = &s_fallback;
    }
    auto* report = static_cast<ErrReport*>(block);
    report->used = 0;
    report->text[0] = 0;
    return report;
}

void ErrReportFree(ErrReport* report) {
    if (report)
        munmap(report, sizeof(ErrReport));
}

void ErrReportAppend(ErrReport* report, const char* format, ...) {
    if (!report || report->used >= ERR_REPORT_TEXT_BYTES)
        return;
    char* at = report->text + report->used;
    va_list args;
    va_start(args, format);
    size_t count = EdVPrintf(at, ERR_REPORT_TEXT_BYTES - report->used + 1, format, args);
    va_end(args);
    FixLineFeeds(at, count, report->used ? at[-1] : 0);
    report->used += count;
}

// No FixLineFeeds here, so bare line feeds stay. What does not fit is cut, and the terminator
// still has its place in the extra byte of text.
void ErrReportAppendRaw(ErrReport* report, const char* bytes, size_t count) {
    if (!report)
        return;
    size_t room = ERR_REPORT_TEXT_BYTES - report->used;
    if (count > room)
        count = room;
    memcpy(report->text + report->used, bytes, count);
    report->used += count;
    report->text[report->used] = 0;
}

void ErrTraceCapture(ErrTrace* trace, const ucontext_t* context) {
    trace->count = 0;
    TraceWalk walk = {trace, 0};
    _Unwind_Backtrace(TraceStep, &walk);
#if defined(__x86_64__)
    if (!context)
        return;
    // Drop the frames of the signal handler: the trace starts where the
    // thread was interrupted.
    uintptr_t rip = uintptr_t(context->uc_mcontext.gregs[REG_RIP]);
    // If no frame matches, the trace keeps the handler's frames. With 5 frames and a match at i =
    // 2, the last 3 move to the front and count becomes 3; both arrays shift alike so that pc[i]
    // and frame[i] stay a pair.
    for (unsigned i = 0; i < trace->count; ++i) {
        if (trace->pc[i] == rip || trace->pc[i] == rip + 1) {
            memmove(trace->pc, trace->pc + i, (trace->count - i) * sizeof(uintptr_t));
            memmove(trace->frame, trace->frame + i, (trace->count - i) * sizeof(uintptr_t));
            trace->count -= i;
            return;
        }
    }
#else
    (void)context;
#endif
}

void ErrReportHeading(ErrReport* report, const char* name) {
    ErrReportAppend(report, "*--> %s <--*\r\n", name);
}

void ErrReportProgram(ErrReport* report) {
    // The cached offset avoids localtime in a signal handler; a daylight-saving change after the
    // start is therefore not followed.
    time_t now = time(nullptr) + s_statics.utcOffset;
    // Civil date from days since 1970-01-01 (no locale, no lock).
    long days = long(now / 86400), seconds = long(now % 86400);
    // Division rounds toward zero: a time of -1 gives day 0 and second -1, corrected here to day
    // -1 and second 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Counts from 1 March of year 0, so that a leap day is the last day of its year; an era is 400
    // years or 146097 days. Day 0 (1970-01-01) gives z 719468, era 4, doe 135080 and yoe 369.
    long z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // doy counts from 1 March and mp is the month with March as 0. Day 0 goes on with doy 306 and
    // mp 10, hence day 1 of month 1.
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    int day = int(doy - (153 * mp + 2) / 5 + 1), month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February still belong to the year that began last March, so they add one: 369 +
    // 1600 + 1 = 1970.
    int year = int(yoe + era * 400 + (month <= 2));
    ErrReportAppend(
        report,
        "App: %s\r\nBaseAddr: %p\r\nProgramId: %u\r\nBuild: %u\r\nWhen: %d/%d/%d %02d:%02d:%02d\r\n"
        "Flags: %#x\r\nDumpFile: %S\r\n\r\n",
        "Hm", reinterpret_cast<void*>(s_statics.baseAddr), PROGRAM_ID, PROGRAM_BUILD, month, day, year,
        int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60), 0u, u"");
}

void ErrReportSystem(ErrReport* report) {
    ErrReportHeading(report, "System");
    ErrReportAppend(
        report,
        "Name: %s\r\nIpAddr: %s\r\nProcessors: %u [%.*s:%d:%d:%d]\r\nOSVersion: %d.%d (%s bit)\r\n\r\n",
        s_statics.hostName, s_statics.addresses, s_statics.processors, 12, s_statics.vendor,
        int(s_statics.family), int(s_statics.model), int(s_statics.stepping), s_statics.osMajor,
        s_statics.osMinor, "64");
}

// context must not be null on x86-64, as its registers are read straight away; trace may be null
// and then leaves its section empty. On other processors the heading alone is written.
void ErrReportThread(ErrReport* report, const char16_t* name, uintptr_t handle, const ucontext_t* context,
                     const ErrTrace* trace, bool memoryDumps) {
    ErrReportAppend(report, "*--> %SThread %#lx <--*\r\n", name ? name : u"",
                    static_cast<unsigned long>(handle));
#if defined(__x86_64__)
    const greg_t* r = context->uc_mcontext.gregs;
    auto reg = [r](int index) { return static_cast<unsigned long>(r[index]); };
    ErrReportAppend(report, "rax=%016lx rbx=%016lx rcx=%016lx rdx=%016lx rsi=%016lx rdi=%016lx\r\n",
                    reg(REG_RAX), reg(REG_RBX), reg(REG_RCX), reg(REG_RDX), reg(REG_RSI), reg(REG_RDI));
    ErrReportAppend(
        report, "r8=%016lx r9=%016lx r10=%016lx r11=%016lx r12=%016lx r13=%016lx r14=%016lx r15=%016lx\r\n",
        reg(REG_R8), reg(REG_R9), reg(REG_R10), reg(REG_R11), reg(REG_R12), reg(REG_R13), reg(REG_R14),
        reg(REG_R15));
    ErrReportAppend(report, "rip=%016lx rsp=%016lx rbp=%016lx\r\n", reg(REG_RIP), reg(REG_RSP), reg(REG_RBP));
    // cs, gs and fs share one word; ss, ds and es are not kept in 64-bit mode.
    unsigned long segments = reg(REG_CSGSFS);
    ErrReportAppend(report, "cs=%04lx ss=%04lx ds=%04lx es=%04lx fs=%04lx gs=%04lx efl=%08lx\r\n\r\n",
                    segments & 0xFFFF, 0ul, 0ul, 0ul, (segments >> 32) & 0xFFFF, (segments >> 16) & 0xFFFF,
                    reg(REG_EFL));

    if (memoryDumps) {
        static const struct {
            const char* name;
            int index;
        } kDumped[] = {{"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX},
                       {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}};
        for (const auto& dumped : kDumped) {
            // Rounded down to a multiple of 4 so that the dumped words are aligned. rax = 0x1003
            // gives base 0x1000 and six lines, from 0xfe0 to 0x1030.
            uintptr_t base = uintptr_t(r[dumped.index]) & ~uintptr_t(3);
            for (int offset = -32; offset < 64; offset += 16) {
                uint32_t words[4];
                uintptr_t address = base + uintptr_t(intptr_t(offset));
                if (!ErrReadMemoryMasked(words, address, sizeof(words)))
                    continue;
                ErrReportAppend(report, "%s%+ 3d %p  %08x %08x %08x %08x \r\n", dumped.name, offset,
                                reinterpret_cast<void*>(address), words[0], words[1], words[2], words[3]);
            }
        }
    }

    ErrReportAppend(report, "\r\n");
    ErrReportHeading(report, "Code");
    uintptr_t ip = uintptr_t(r[REG_RIP]);
    // Six lines of 16 bytes, the third starting at rip itself. For rip below 32, as after a call
    // through a null pointer, the start wraps to a huge address and the section stays empty.
    for (uintptr_t address = ip - 32; address < ip + 64; address += 16) {
        uint8_t b[16];
        if (!ErrReadMemoryMasked(b, address, sizeof(b)))
            continue;
        ErrReportAppend(report, "%p  %02x%02x%02x%02x %02x%02x%02x%02x %02x%02x%02x%02x %02x%02x%02x%02x ",
                        reinterpret_cast<void*>(address), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7],
                        b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        AppendBytesAsText(report, b);
        ErrReportAppend(report, "\r\n");
    }
    ErrReportAppend(report, "\r\n");

    ErrReportHeading(report, "Trace");
    for (unsigned i = 0; trace && i < trace->count; ++i) {
        // The four words at the frame address, zeros if nothing there can be read. The first
        // integer arguments travel in registers on x86-64, so these need not be the function's
        // arguments.
        uintptr_t args[4] = {};
        ErrReadMemoryMasked(args, trace->frame[i], sizeof(args));
        uintptr_t returnTo = i + 1 < trace->count ? trace->pc[i + 1] : 0;
        ErrReportAppend(report, "Pc:%016lx Fr:%016lx Rt:%016lx Arg:%016lx %016lx %016lx %016lx \r\n",
                        static_cast<unsigned long>(trace->pc[i]), static_cast<unsigned long>(trace->frame[i]),
                        static_cast<unsigned long>(returnTo), static_cast<unsigned long>(args[0]),
                        static_cast<unsigned long>(args[1]), static_cast<unsigned long>(args[2]),
                        static_cast<unsigned long>(args[3]));
    }
    ErrReportAppend(report, "\r\n");

    ErrReportHeading(report, "Stack");
    uintptr_t sp = uintptr_t(r[REG_RSP]);
    for (unsigned line = 0; line < 64; ++line, sp += 16) {
        uint32_t words[4];
        // Stops at the first unreadable line, where the dumps above skip it: addresses rise toward
        // the stack's base, and past its end nothing belongs to it.
        if (!ErrReadMemoryMasked(words, sp, sizeof(words)))
            break;
        ErrReportAppend(report, "%p  %08x %08x %08x %08x ", reinterpret_cast<void*>(sp), words[0], words[1],
                        words[2], words[3]);
        AppendBytesAsText(report, reinterpret_cast<const uint8_t*>(words));
        ErrReportAppend(report, "\r\n");
    }
    ErrReportAppend(report, "\r\n");
#else
    (void)context;
    (void)trace;
    (void)memoryDumps;
    ErrReportAppend(report, "\r\n");
#endif
}

// The messages the log still keeps, oldest first, leaving out a message equal
// to one of the last four written here.
void ErrReportErrorLogs(ErrReport* report) {
    ErrReportHeading(report, "Error Logs");
    constexpr unsigned RECENT = 4;
    // A ring of the last four texts written. Its slots start empty, so an empty message counts as
    // repeated and is left out.
    char16_t recent[RECENT][LOG_TEXT_CHARS] = {};
    unsigned nextRecent = 0;
    LogQueue* queue = LogQueueCreate(LOG_QUEUE_HEAD);
    unsigned severity;
    while (const char16_t* text = LogQueueGet(queue, &severity)) {
        bool repeated = false;
        for (const auto& seen : recent)
            repeated = repeated || !StrCmp(seen, text);
        if (repeated)
            continue;
        StrCopy(recent[nextRecent], text, LOG_TEXT_CHARS);
        // With A B C D E A the second A is written again, as E has taken its slot. A repeated
        // message does not renew its place.
        nextRecent = (nextRecent + 1) % RECENT;
        ErrReportAppend(report, "(%u) %S\r\n", severity, text);
    }
    LogQueueDestroy(queue);
    ErrReportAppend(report, "\r\n");
}

void ErrReportAppendToLog(const ErrReport* report) {
    // Private to the user: a report holds memory, registers and log lines.
    int fd = open(ErrGetLogPath(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    fchmod(fd, 0600);  // a log an older version left readable to all
    const char* text = report->text;
    size_t left = strlen(text);
    while (left) {
        // write may take only part of the text, so the loop goes on from there; an error drops the
        // rest.
        ssize_t written = write(fd, text, left);
        if (written <= 0)
            break;
        text += written;
        left -= size_t(written);
    }
    close(fd);
}

// Must run just once: osMajor and osMinor build on their zero start, so a second run would turn 5
// into 55. Calls such as getifaddrs and localtime_r may allocate or lock, which the signal path
// must not do.
void ErrReportInitStatics() {
    Statics& s = s_statics;
    dl_iterate_phdr(FindBase, &s.baseAddr);
    if (gethostname(s.hostName, sizeof(s.hostName) - 1) != 0 || !s.hostName[0])
        strcpy(s.hostName, "*unknown*");

    ifaddrs* list = nullptr;
    if (!getifaddrs(&list)) {
        size_t used = 0;
        for (ifaddrs* it = list; it; it = it->ifa_next) {
            if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
                continue;
            char text[INET_ADDRSTRLEN];
            auto* in = reinterpret_cast<sockaddr_in*>(it->ifa_addr);
            if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text)))
                continue;
            size_t length = strlen(text);
            // Room for a blank and the terminator besides the text: used 240 and length 14 make
            // 256 and just fit. An address that does not fit ends the list, so none is printed in
            // part.
            if (used + length + 2 > sizeof(s.addresses))
                break;
            if (used)
                s.addresses[used++] = ' ';
            memcpy(s.addresses + used, text, length + 1);
            used += length;
        }
        freeifaddrs(list);
    }

    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    s.processors = processors > 0 ? unsigned(processors) : 1;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d)) {
        // CPUID leaf 0 returns the vendor text in the register order ebx, edx, ecx.
        memcpy(s.vendor, &b, 4);
        memcpy(s.vendor + 4, &d, 4);
        memcpy(s.vendor + 8, &c, 4);
    }
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        // The base fields alone, without the extended family and model bits: eax = 0x906ea yields
        // 6, 14 and 10.
        s.family = (a >> 8) & 0xF;
        s.model = (a >> 4) & 0xF;
        s.stepping = a & 0xF;
    }
    utsname name;
    if (!uname(&name)) {
        const char* p = name.release;
        while (*p >= '0' && *p <= '9')
            s.osMajor = s.osMajor * 10 + (*p++ - '0');
        if (*p == '.')
            ++p;
        while (*p >= '0' && *p <= '9')
            s.osMinor = s.osMinor * 10 + (*p++ - '0');
    }
    time_t now = time(nullptr);
    tm local;
    if (localtime_r(&now, &local))
        s.utcOffset = local.tm_gmtoff;
}

void ErrProgramFolder(char folder[], size_t bytes) {
    // Below 2 bytes not even "." fits: one byte gets an empty string, and a size of 0 writes
    // nothing.
    if (bytes < 2) {
        if (bytes)
            folder[0] = 0;
        return;
    }
    // A link that fills the buffer may have been cut.
    ssize_t length = readlink("/proc/self/exe", folder, bytes - 1);
    // readlink neither terminates the text nor reports a cut. A 10-character path needs bytes =
    // 12: with 11 the limit is 10, the length equals it, and "." is the answer.
    if (length <= 0 || size_t(length) >= bytes - 1) {
        folder[0] = '.';
        length = 1;
    }
    folder[length] = 0;
    // /opt/hm becomes /opt; for /hm the slash is the first character and is kept, giving /. The
    // "." has no slash and stays.
    if (char* slash = strrchr(folder, '/'))
        slash[slash == folder ? 1 : 0] = 0;
}
