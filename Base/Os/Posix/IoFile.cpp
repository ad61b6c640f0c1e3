// Asynchronous disk files over a small pool of blocking I/O threads. Each
// file's queued operations run strictly in issue order (one thread at a time
// per file). A synchronous read of a file with nothing queued runs at once on
// the caller's thread instead, without a hand-off. Every operation keeps its
// place in the file's issue order until it is reported: reports are posted to
// the I/O workers through one delivery callback per file, in issue order.
//
// A transfer that meets a resource shortage is split into pieces of at most
// 4 MiB and retried: a synchronous one after a 10 ms sleep, an asynchronous
// one by putting its file on the retry list, so that the I/O thread serves
// other files meanwhile.
#include "Base/Os/IoFile.h"

#include "Base/Os/Io.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

enum OpState : uint8_t { STATE_QUEUED, STATE_RUNNING, STATE_DONE };

// Where a synchronous caller waits for an operation run by an I/O thread.
struct SyncWait {
    bool done = false;
    uint32_t error = 0;
};

struct Op {
    uint32_t type;
    uint32_t flags;  // IO_FILE_RW_NOTIFY / IO_FILE_RW_SYNC
    uint64_t truncateSize;
    IoFileRecord record;
    uint8_t state = STATE_QUEUED;
    bool split = false;      // runs in pieces after a resource shortage
    uint32_t doneBytes = 0;  // of a split transfer, the pieces already done
    uint32_t shortages = 0;  // in a row, on the current piece
    SyncWait* sync = nullptr;
};

using Clock = std::chrono::steady_clock;

}  // namespace

struct IoFile {
    int fd = -1;
    bool readOnly = false;
    IoFileNotifyProc notify = nullptr;
    uintptr_t user = 0;
    std::atomic<int> refs{1};

    std::mutex lock;
    std::condition_variable changed;
    std::deque<Op*> order;   // issued and not yet reported, in issue order
    std::deque<Op*> queued;  // waiting for an I/O thread, in issue order
    bool running = false;    // an I/O thread, or the retry list, owns the queue
    bool delivering = false;  // a worker delivers reports
    uint32_t nextId = 0;
    uint32_t completedId = 0;  // the last id reported, in order
    uint32_t reportingId = 0;  // the operation whose report is being made, or 0
    uint32_t inFlight = 0;     // issued and not yet reported
    uint32_t blockers = 0;     // writes, flushes and markers issued and not yet run
    int writeError = 0;        // a write since the last flush failed
    // Synchronous reads running outside the order (see ReadInline), and
    // whether a close waits for them to end.
    std::atomic<uint32_t> unorderedReads{0};
    std::atomic<bool> closing{false};
};

namespace {

constexpr uint32_t PIECE_BYTES = 0x400000;
constexpr uint32_t RETRY_MS = 10;
// A shortage that outlasts this many retries of one piece (about 10 s) fails
// the transfer instead of hanging its file.
constexpr uint32_t MAX_SHORTAGES = 1000;

std::atomic<IoFileFaultHook> s_faultHook{nullptr};

struct Pool {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable stopped;  // a thread left on a stop request
    std::deque<IoFile*> ready;
    std::deque<std::pair<Clock::time_point, IoFile*>> retry;  // due in this order
    std::atomic<bool> started{false};  // read without the lock on every operation
    bool stopping = false;
    unsigned threads = 0;  // threads running ThreadMain
};
Pool& GetPool() {
    static Pool* pool = new Pool;  // lives for the process: threads may outlast static destructors
    return *pool;
}

void Release(IoFile* file) {
    if (file->refs.fetch_sub(1) == 1)
        delete file;
}

int Fault(IoFile* file, uint32_t type, uint64_t offset, uint32_t bytes) {
    IoFileFaultHook hook = s_faultHook.load();
    return hook ? hook(file, type, offset, bytes) : 0;
}

bool IsShortage(int error) {
    return error == ENOMEM || error == ENOBUFS || error == EAGAIN;
}

// One piece of a transfer; 0 or an errno. Inlined, as the archive's stream
// reads are: each frame that a short read from the page cache returns
// through after its system call costs it tens of nanoseconds.
[[gnu::always_inline]] inline int RawTransfer(IoFile* file, uint32_t type, uint8_t* buffer, uint32_t bytes,
                                              uint64_t offset) {
    uint32_t done = 0;
    while (done < bytes) {
        ssize_t n = type == OP_FILE_READ ? pread(file->fd, buffer + done, bytes - done, off_t(offset + done))
                                         : pwrite(file->fd, buffer + done, bytes - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)  // a short read is a failure: the file ended early
            return type == OP_FILE_READ ? EIO : ENOSPC;
        done += uint32_t(n);
    }
    return 0;
}

// Bytes of reads and writes issued and not yet run (I/O counters 11 and 12).
void CountTransfer(const Op* op, bool issued) {
    if (op->type != OP_FILE_READ && op->type != OP_FILE_WRITE)
        return;
    uint32_t bytes = op->record.bytes;
    IoPerfAdd(op->type == OP_FILE_READ ? IOPERF_FILE_READ_BYTES : IOPERF_FILE_WRITE_BYTES,
              int32_t(issued ? bytes : 0u - bytes));  // the counters wrap as unsigned values
}

void LogTransferFailure(uint32_t type, int error) {
    LogWrite(LOG_ERROR, "Disk %s failed %u", type == OP_FILE_READ ? "read" : "write", unsigned(error));
}

enum RunResult { RUN_DONE, RUN_RETRY };

// Runs a transfer on from where it stands. An asynchronous one that meets a
// resource shortage again after splitting returns RUN_RETRY, to be run on
// from the same place later.
RunResult RunTransfer(IoFile* file, Op* op, bool sync) {
    IoFileRecord& r = op->record;
    auto* buffer = static_cast<uint8_t*>(r.buffer);
    int error = r.bytes ? 0 : Fault(file, op->type, r.offset, 0);
    while (!error && op->doneBytes < r.bytes) {
        uint32_t piece = r.bytes - op->doneBytes;
        if (op->split && piece > PIECE_BYTES)
            piece = PIECE_BYTES;
        uint64_t at = r.offset + op->doneBytes;
        error = Fault(file, op->type, at, piece);
        if (!error)
            error = RawTransfer(file, op->type, buffer + op->doneBytes, piece, at);
        if (!error) {
            op->doneBytes += piece;
            op->shortages = 0;
            continue;
        }
        if (!IsShortage(error))
            break;
        error = 0;
        if (!op->split) {
            op->split = true;  // issue it again, in pieces
            continue;
        }
        if (++op->shortages > MAX_SHORTAGES) {
            error = ENOMEM;
            break;
        }
        if (!sync)
            return RUN_RETRY;
        std::this_thread::sleep_for(std::chrono::milliseconds(RETRY_MS));
    }
    r.error = uint32_t(error);
    if (error) {
        if (op->type == OP_FILE_WRITE)
            file->writeError = error;
        LogTransferFailure(op->type, error);
    }
    return RUN_DONE;
}

RunResult RunOp(IoFile* file, Op* op) {
    if (op->type == OP_FILE_READ || op->type == OP_FILE_WRITE)
        return RunTransfer(file, op, op->sync != nullptr);
    int error = Fault(file, op->type, 0, 0);
    if (op->type == OP_FILE_FLUSH) {
        if (!error && fdatasync(file->fd) != 0)
            error = errno;
        if (!error && op->truncateSize != IO_FILE_DONT_TRUNCATE && ftruncate(file->fd, off_t(op->truncateSize)))
            error = errno;
        if (!error)
            error = file->writeError;
        file->writeError = 0;
        if (error)
            LogWrite(LOG_ERROR, "Disk flush failed %u", unsigned(error));
    } else if (!error) {
        error = file->writeError;  // a marker reports a write that failed before it
    }
    op->record.error = uint32_t(error);
    return RUN_DONE;
}

// Whether op's report may be made on the thread that ran it.
bool ReportableHere(const Op* op) {
    return !(op->flags & IO_FILE_RW_NOTIFY) ||
           (op->type == OP_FILE_READ && (op->flags & IO_FILE_RW_NOTIFY_HERE));
}

void Deliver(void* argument);

// Reports the done operations at the head of the file's order, in issue
// order, with the lock held and file->delivering set by the caller, who
// holds a reference. here: on the thread that ran them, which reports
// those that may be reported here and leaves the rest, from the first that
// may not, to a worker. Reports made here wake the file's waiters once, at
// the end: a thread that waits for one read of a run then wakes once for
// the whole run instead of keeping step with its reports.
void DeliverLocked(IoFile* file, std::unique_lock<std::mutex>& hold, bool here) {
    bool reported = false;
    while (!file->order.empty() && file->order.front()->state == STATE_DONE) {
        Op* op = file->order.front();
        if (here && !ReportableHere(op)) {
            file->refs.fetch_add(1);
            IoPostCallback(Deliver, file);  // the worker goes on delivering
            if (reported)
                file->changed.notify_all();
            return;
        }
        file->order.pop_front();
        if (op->flags & IO_FILE_RW_NOTIFY) {
            uint32_t code = op->type == OP_FILE_READ    ? NOTIFY_FILE_READ
                            : op->type == OP_FILE_WRITE ? NOTIFY_FILE_WRITE
                            : op->type == OP_FILE_FLUSH ? NOTIFY_FILE_FLUSH
                                                        : NOTIFY_FILE_MARKER;
            file->reportingId = op->record.ioId;
            hold.unlock();
            file->notify(file, code, &op->record, &file->user);
            hold.lock();
            file->reportingId = 0;
        }
        file->completedId = op->record.ioId;
        --file->inFlight;
        delete op;
        if (here)
            reported = true;
        else
            file->changed.notify_all();
    }
    file->delivering = false;
    if (reported)
        file->changed.notify_all();
}

void Deliver(void* argument) {
    IoFile* file = static_cast<IoFile*>(argument);
    std::unique_lock<std::mutex> hold(file->lock);
    DeliverLocked(file, hold, false);
    hold.unlock();
    Release(file);
}

// Called with the file's lock held when op has run: wakes its synchronous
// caller. Unless the caller reports here (ReportHere), starts the delivery
// on a worker when the oldest operation is done.
void Finish(IoFile* file, Op* op, bool post = true) {
    op->state = STATE_DONE;
    CountTransfer(op, false);
    if (op->sync) {
        op->sync->error = op->record.error;
        op->sync->done = true;
        op->sync = nullptr;
        file->changed.notify_all();
    }
    if (post && !file->delivering && file->order.front()->state == STATE_DONE) {
        file->delivering = true;
        file->refs.fetch_add(1);
        IoPostCallback(Deliver, file);
    }
}

// On the thread that ran operations (Finish without posting), with the lock
// held and a reference: reports what is due, here as far as it may be.
void ReportHere(IoFile* file, std::unique_lock<std::mutex>& hold) {
    if (file->delivering || file->order.empty() || file->order.front()->state != STATE_DONE)
        return;
    file->delivering = true;
    DeliverLocked(file, hold, true);
}

// Runs the file's queue until it is empty or its head must wait for a retry.
// Reads queued one after another that lie close together, in ascending
// order, are read with one call: a burst of small reads (files opened by id
// together) then costs one system call and one trip to the disk.
constexpr uint32_t RUN_MAX_BYTES = 0x100000;
constexpr uint32_t RUN_MAX_GAP = 0x4000;
constexpr size_t RUN_MAX_OPS = 256;

bool Runnable(const Op* op) {
    return op->type == OP_FILE_READ && !op->split && !op->doneBytes && op->record.bytes;
}

// How many queued reads from index first on form one run (under the lock).
size_t RunLength(const IoFile* file, size_t first = 0) {
    if (s_faultHook.load())
        return 1;  // the hook sees every transfer as issued
    const Op* head = file->queued[first];
    if (!Runnable(head))
        return 1;
    const uint64_t start = head->record.offset;
    uint64_t end = start + head->record.bytes, last = start;
    size_t count = 1;
    for (; first + count < file->queued.size() && count < RUN_MAX_OPS; ++count) {
        const Op* op = file->queued[first + count];
        const uint64_t at = op->record.offset, opEnd = at + op->record.bytes;
        if (!Runnable(op) || op->state != STATE_QUEUED || at < last || at > end + RUN_MAX_GAP ||
            std::max(end, opEnd) - start > RUN_MAX_BYTES)
            break;
        last = at;
        end = std::max(end, opEnd);
    }
    return count;
}

// Reads a run whose reads do not overlap straight into their buffers, with
// one vectored call; the gaps between them go to a scratch buffer. False
// when the span cannot be read whole.
bool RunReadsVectored(IoFile* file, Op* const* ops, size_t count) {
    static thread_local uint8_t t_gap[RUN_MAX_GAP];
    iovec vec[2 * RUN_MAX_OPS];
    size_t parts = 0;
    const uint64_t start = ops[0]->record.offset;
    uint64_t at = start;
    for (size_t i = 0; i < count; ++i) {
        IoFileRecord& r = ops[i]->record;
        if (r.offset > at)
            vec[parts++] = {t_gap, size_t(r.offset - at)};
        vec[parts++] = {r.buffer, r.bytes};
        at = r.offset + r.bytes;
    }
    const size_t total = size_t(at - start);
    for (;;) {
        const ssize_t n = preadv(file->fd, vec, int(parts), off_t(start));
        if (n < 0 && errno == EINTR)
            continue;
        return n >= 0 && size_t(n) == total;  // a short read: the reads run alone
    }
}

// Reads the span of a run and hands each read its bytes; false (nothing
// done) when the span cannot be read whole, so that each read runs alone
// and meets its own error.
bool RunReads(IoFile* file, Op* const* ops, size_t count) {
    const uint64_t start = ops[0]->record.offset;
    uint64_t end = start;
    bool overlap = false;
    for (size_t i = 0; i < count; ++i) {
        overlap = overlap || ops[i]->record.offset < end;
        end = std::max(end, ops[i]->record.offset + ops[i]->record.bytes);
    }
    if (!overlap) {
        if (!RunReadsVectored(file, ops, count))
            return false;
    } else {
        static thread_local std::vector<uint8_t> t_span;
        t_span.resize(size_t(end - start));
        if (RawTransfer(file, OP_FILE_READ, t_span.data(), uint32_t(end - start), start))
            return false;
        for (size_t i = 0; i < count; ++i) {
            IoFileRecord& r = ops[i]->record;
            memcpy(r.buffer, t_span.data() + (r.offset - start), r.bytes);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        ops[i]->doneBytes = ops[i]->record.bytes;
        ops[i]->record.error = 0;
    }
    return true;
}

void RunQueue(IoFile* file) {
    std::unique_lock<std::mutex> hold(file->lock);
    while (!file->queued.empty()) {
        const size_t run = RunLength(file);
        if (run > 1) {
            Op* ops[RUN_MAX_OPS];
            for (size_t i = 0; i < run; ++i) {
                ops[i] = file->queued[i];
                ops[i]->state = STATE_RUNNING;
            }
            hold.unlock();
            const bool done = RunReads(file, ops, run);
            hold.lock();
            if (done) {
                for (size_t i = 0; i < run; ++i) {
                    file->queued.pop_front();
                    Finish(file, ops[i], false);
                }
                ReportHere(file, hold);
                continue;
            }
            for (size_t i = 1; i < run; ++i)
                ops[i]->state = STATE_QUEUED;
        }
        Op* op = file->queued.front();
        op->state = STATE_RUNNING;
        hold.unlock();
        RunResult result = RunOp(file, op);
        hold.lock();
        if (result == RUN_RETRY) {
            // The file keeps its reference and stays owned until the retry.
            Pool& pool = GetPool();
            std::lock_guard<std::mutex> poolHold(pool.lock);
            pool.retry.push_back({Clock::now() + std::chrono::milliseconds(RETRY_MS), file});
            pool.wake.notify_one();
            return;
        }
        file->queued.pop_front();
        if (op->type != OP_FILE_READ)
            --file->blockers;
        Finish(file, op, false);
        ReportHere(file, hold);
    }
    file->running = false;
    hold.unlock();
    Release(file);
}

void ThreadMain() {
    // Reports made here run notify procedures that must not wait.
    IoSetThreadMustNotBlock(true);
    Pool& pool = GetPool();
    for (;;) {
        IoFile* file;
        {
            std::unique_lock<std::mutex> hold(pool.lock);
            for (;;) {
                if (pool.stopping) {
                    --pool.threads;
                    pool.stopped.notify_all();
                    return;
                }
                while (!pool.retry.empty() && pool.retry.front().first <= Clock::now()) {
                    pool.ready.push_back(pool.retry.front().second);
                    pool.retry.pop_front();
                }
                if (!pool.ready.empty())
                    break;
                if (pool.retry.empty())
                    pool.wake.wait(hold);
                else
                    pool.wake.wait_until(hold, pool.retry.front().first);
            }
            file = pool.ready.front();
            pool.ready.pop_front();
        }
        RunQueue(file);
    }
}

void StartPool() {
    Pool& pool = GetPool();
    if (pool.started.load())
        return;
    std::lock_guard<std::mutex> hold(pool.lock);
    if (pool.started.load())
        return;
    pool.started = true;
    pool.threads = 2;
    for (int i = 0; i < 2; ++i) {
        std::thread thread(ThreadMain);
        pthread_setname_np(thread.native_handle(), "IoFile");
        thread.detach();
    }
}

}  // namespace

bool IoFileStopPool(uint32_t timeoutMs) {
    Pool& pool = GetPool();
    std::unique_lock<std::mutex> hold(pool.lock);
    if (!pool.started)
        return true;
    pool.stopping = true;
    pool.wake.notify_all();
    const bool done =
        pool.stopped.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return pool.threads == 0; });
    if (done) {
        // Work queued meanwhile waits for the next operation to start the
        // threads again.
        pool.stopping = false;
        pool.started = false;
    }
    return done;
}

namespace {

// The next operation id; the lock is held.
uint32_t TakeId(IoFile* file) {
    if (++file->nextId == 0)
        file->nextId = 1;
    return file->nextId;
}

// Gives op the next id and its place in the issue order; the lock is held.
uint32_t Enter(IoFile* file, Op* op) {
    op->record.ioId = TakeId(file);
    ++file->inFlight;
    file->order.push_back(op);
    CountTransfer(op, true);
    return op->record.ioId;
}

uint32_t Issue(IoFile* file, Op* op) {
    ASSERT(file && file->fd >= 0);
    SyncWait wait;
    if (op->flags & IO_FILE_RW_SYNC) {
        AssertCanWait();
        op->sync = &wait;
    }
    std::unique_lock<std::mutex> hold(file->lock);
    uint32_t id = Enter(file, op);
    file->queued.push_back(op);
    if (op->type != OP_FILE_READ)
        ++file->blockers;
    if (!file->running) {
        file->running = true;
        file->refs.fetch_add(1);
        {
            Pool& pool = GetPool();
            std::lock_guard<std::mutex> poolHold(pool.lock);
            pool.ready.push_back(file);
            pool.wake.notify_one();
        }
    }
    StartPool();  // again after a stop, for this file or one left waiting in the queue
    if (!(op->flags & IO_FILE_RW_SYNC))
        return id;
    file->changed.wait(hold, [&] { return wait.done; });
    return wait.error ? 0 : id;
}

// A synchronous read of a file with no write, flush or marker waiting to
// run: runs on the caller's thread, beside any reads queued or running.
// Reads never wait for earlier reads, but one issued behind a queued write
// is queued too, so that it reads what the write wrote (and a flush's
// truncation cannot cut it short).
bool ReadInline(IoFile* file, uint64_t offset, void* buffer, uint32_t bytes, uintptr_t value, uint32_t* id) {
    std::unique_lock<std::mutex> hold(file->lock);
    if (file->blockers)
        return false;
    AssertCanWait();
    if (file->order.empty() && !file->delivering) {
        // Every earlier operation has been reported and a synchronous read
        // reports nothing: the completed sequence passes it at once, and it
        // runs outside the order, taking the file's lock only this once.
        // (Operations issued while it runs do not wait for it; the close
        // does.) The read keeps a reference: a close that finds it ended
        // may free the file while it still wakes the closer.
        Op op{OP_FILE_READ, 0, IO_FILE_DONT_TRUNCATE, {value, 0, offset, buffer, bytes, 0}};
        op.state = STATE_RUNNING;
        op.record.ioId = *id = file->completedId = TakeId(file);
        file->unorderedReads.fetch_add(1, std::memory_order_relaxed);
        file->refs.fetch_add(1, std::memory_order_relaxed);
        hold.unlock();
        CountTransfer(&op, true);
        RunTransfer(file, &op, true);
        CountTransfer(&op, false);
        if (file->unorderedReads.fetch_sub(1) == 1 && file->closing.load()) {
            hold.lock();
            file->changed.notify_all();
            hold.unlock();
        }
        Release(file);
        if (op.record.error)
            *id = 0;
        return true;
    }
    // The thread's spare record, when it has one: an inline read that
    // completes here gives its record back instead of freeing it.
    static thread_local std::unique_ptr<Op> t_spare;
    Op* op = t_spare ? t_spare.release() : new Op;
    *op = Op{OP_FILE_READ, 0, IO_FILE_DONT_TRUNCATE, {value, 0, offset, buffer, bytes, 0}};
    op->state = STATE_RUNNING;
    *id = Enter(file, op);
    hold.unlock();
    RunTransfer(file, op, true);
    hold.lock();
    uint32_t error = op->record.error;
    if (file->order.front() == op && !file->delivering) {
        // Nothing earlier waits for its report: complete it here.
        CountTransfer(op, false);
        file->order.pop_front();
        file->completedId = op->record.ioId;
        --file->inFlight;
        t_spare.reset(op);
        file->changed.notify_all();
        if (!file->order.empty() && file->order.front()->state == STATE_DONE) {
            file->delivering = true;
            file->refs.fetch_add(1);
            IoPostCallback(Deliver, file);
        }
    } else {
        Finish(file, op);
    }
    if (error)
        *id = 0;
    return true;
}

uint32_t Transfer(IoFile* file, uint32_t type, uint64_t offset, void* buffer, uint32_t bytes, uint32_t flags,
                  uintptr_t value) {
    ASSERT(file && file->fd >= 0);
    ASSERT((flags & (IO_FILE_RW_NOTIFY | IO_FILE_RW_SYNC)) != (IO_FILE_RW_NOTIFY | IO_FILE_RW_SYNC));
    ASSERT(type == OP_FILE_READ || !file->readOnly);
    uint32_t id;
    if (type == OP_FILE_READ && (flags & IO_FILE_RW_SYNC) && ReadInline(file, offset, buffer, bytes, value, &id))
        return id;
    Op* op = new Op{type, flags, IO_FILE_DONT_TRUNCATE, {value, 0, offset, buffer, bytes, 0}};
    return Issue(file, op);
}

// Only regular files are opened: a FIFO or a device would block or never
// end. The open was non-blocking so that a FIFO cannot stall it; regular
// file I/O blocks again from here on. Reads leave the access time alone
// where the file's owner may ask it: nothing here uses it, and keeping it
// costs every read a clock reading and a check in the kernel. A file of
// another owner keeps it.
bool IoFileCheckRegular(int fd, const char native[]) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        LogWrite(LOG_ERROR, "%s is not a regular file", native);
        return false;
    }
    const int status = fcntl(fd, F_GETFL);
    if (status < 0)
        return false;
    const int blocking = status & ~O_NONBLOCK;
    return fcntl(fd, F_SETFL, blocking | O_NOATIME) == 0 || fcntl(fd, F_SETFL, blocking) == 0;
}

}  // namespace

IoFile* IoFileOpen(const char16_t path[], uint32_t flags, IoFileNotifyProc notify, uint32_t* error,
                   uintptr_t user, uint64_t* size, uint64_t* time) {
    ASSERT(path && notify);
    ASSERT((flags & (IO_FILE_OPEN_WRITE | IO_FILE_OPEN_READONLY)) !=
           (IO_FILE_OPEN_WRITE | IO_FILE_OPEN_READONLY));
    uint32_t localError = 0;
    uint32_t& err = error ? *error : localError;
    err = 0;
    std::vector<char> native(StrUtf8Bytes(path) + 1);
    StrToUtf8(native.data(), path, unsigned(native.size()));
    int fd = -1;
    bool readOnly = false;
    if (!(flags & IO_FILE_OPEN_READONLY)) {
        int mode = O_RDWR | O_CLOEXEC | O_NONBLOCK;
        if ((flags & IO_FILE_OPEN_WRITE) && !(flags & IO_FILE_OPEN_NO_CREATE))
            mode |= O_CREAT;
        fd = open(native.data(), mode, 0644);
        if (fd < 0) {
            err = IoErrorFromWin32();
        } else if (!IoFileCheckRegular(fd, native.data())) {
            close(fd);
            err = 2;
            return nullptr;
        } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // The read-write open is unshared: one writer per file, and none
            // while others read it.
            LogWrite(LOG_ERROR, "File %s is in use by another process", native.data());
            close(fd);
            fd = -1;
            err = 5;
        }
        if (fd < 0 && (flags & IO_FILE_OPEN_WRITE))
            return nullptr;
    } else {
        err = 5;
    }
    if (fd < 0) {
        // The read-only open is shared with other readers, not with a writer.
        fd = open(native.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            err = IoErrorFromWin32();
            return nullptr;
        }
        if (!IoFileCheckRegular(fd, native.data())) {
            close(fd);
            err = 2;
            return nullptr;
        }
        if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
            LogWrite(LOG_ERROR, "File %s is being written by another process", native.data());
            close(fd);
            err = 5;
            return nullptr;
        }
        readOnly = true;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        err = 2;
        close(fd);
        return nullptr;
    }
    if (size)
        *size = uint64_t(info.st_size);
    if (time)
        *time = uint64_t(info.st_mtim.tv_sec) * 10000000u + uint64_t(info.st_mtim.tv_nsec) / 100 +
                116444736000000000ull;
    StartPool();
    IoFile* file = new IoFile;
    file->fd = fd;
    file->readOnly = readOnly;
    file->notify = notify;
    file->user = user;
    IoPerfAdd(IOPERF_FILES_ALIVE, 1);
    return file;
}

uint32_t IoFileRead(IoFile* file, uint64_t offset, void* buffer, uint32_t bytes, uint32_t flags,
                    uintptr_t value) {
    return Transfer(file, OP_FILE_READ, offset, buffer, bytes, flags, value);
}

bool IoFileReadUnordered(IoFile* file, uint64_t offset, void* buffer, uint32_t bytes) {
    ASSERT(file && file->fd >= 0);
    AssertCanWait();
    // Without a fault hook the read is one plain system call; only a
    // resource shortage needs the split and retry of a full transfer.
    if (!s_faultHook.load(std::memory_order_relaxed)) {
        int error = RawTransfer(file, OP_FILE_READ, static_cast<uint8_t*>(buffer), bytes, offset);
        if (!error)
            return true;
        if (!IsShortage(error)) {
            LogTransferFailure(OP_FILE_READ, error);
            return false;
        }
    }
    Op op{OP_FILE_READ, 0, IO_FILE_DONT_TRUNCATE, {0, 0, offset, buffer, bytes, 0}};
    op.state = STATE_RUNNING;
    RunTransfer(file, &op, true);
    return op.record.error == 0;
}

uint32_t IoFileWrite(IoFile* file, uint64_t offset, const void* buffer, uint32_t bytes, uint32_t flags,
                     uintptr_t value) {
    return Transfer(file, OP_FILE_WRITE, offset, const_cast<void*>(buffer), bytes, flags, value);
}

uint32_t IoFileFlush(IoFile* file, uint64_t truncateSize, bool notify, uintptr_t value) {
    ASSERT(!file->readOnly);
    Op* op =
        new Op{OP_FILE_FLUSH, notify ? IO_FILE_RW_NOTIFY : 0u, truncateSize, {value, 0, 0, nullptr, 0, 0}};
    return Issue(file, op);
}

uint32_t IoFileNotifyAfter(IoFile* file, bool notify, uintptr_t value) {
    Op* op = new Op{
        OP_FILE_MARKER, notify ? IO_FILE_RW_NOTIFY : 0u, IO_FILE_DONT_TRUNCATE, {value, 0, 0, nullptr, 0, 0}};
    return Issue(file, op);
}

namespace {

// Takes the run of queued reads from index first off the queue and runs it
// on the calling thread; the lock is held by hold on entry and on return.
// Queued operations that are not running are never the one an I/O thread
// holds at the head, and once off the queue no I/O thread reaches them.
void RunTaken(IoFile* file, std::unique_lock<std::mutex>& hold, size_t first) {
    AssertCanWait();
    const size_t run = RunLength(file, first);
    Op* ops[RUN_MAX_OPS];
    for (size_t i = 0; i < run; ++i) {
        ops[i] = file->queued[first + i];
        ops[i]->state = STATE_RUNNING;
    }
    file->queued.erase(file->queued.begin() + ptrdiff_t(first),
                       file->queued.begin() + ptrdiff_t(first + run));
    file->refs.fetch_add(1);
    hold.unlock();
    if (run == 1 || !RunReads(file, ops, run))
        for (size_t i = 0; i < run; ++i)
            RunTransfer(file, ops[i], true);  // a shortage is waited out here
    hold.lock();
    for (size_t i = 0; i < run; ++i)
        Finish(file, ops[i], false);
    ReportHere(file, hold);
    file->refs.fetch_sub(1);  // the caller holds the file open
}

}  // namespace

bool IoFileRunQueued(IoFile* file, uint32_t ioId) {
    ASSERT(file && ioId);
    std::unique_lock<std::mutex> hold(file->lock);
    // Behind a write, flush or marker a read must wait to see what they do.
    if (file->blockers)
        return false;
    auto at = std::find_if(file->queued.begin(), file->queued.end(),
                           [&](const Op* op) { return op->record.ioId == ioId; });
    if (at == file->queued.end() || (*at)->state != STATE_QUEUED || (*at)->type != OP_FILE_READ)
        return false;
    RunTaken(file, hold, size_t(at - file->queued.begin()));
    return true;
}

bool IoFileRunQueuedAfter(IoFile* file, uint32_t ioId) {
    ASSERT(file && ioId);
    std::unique_lock<std::mutex> hold(file->lock);
    if (file->blockers)
        return false;
    auto running = std::find_if(file->order.begin(), file->order.end(),
                                [&](const Op* op) { return op->record.ioId == ioId; });
    if (running == file->order.end() || (*running)->state != STATE_RUNNING)
        return false;
    const uint64_t start = (*running)->record.offset;
    auto at = std::find_if(file->queued.begin(), file->queued.end(),
                           [](const Op* op) { return op->state == STATE_QUEUED; });
    if (at == file->queued.end() || (*at)->type != OP_FILE_READ || int32_t((*at)->record.ioId - ioId) <= 0 ||
        (*at)->record.offset < start || (*at)->record.offset - start > RUN_MAX_BYTES)
        return false;
    RunTaken(file, hold, size_t(at - file->queued.begin()));
    return true;
}

bool IoFileWaitRunning(IoFile* file, uint32_t ioId) {
    ASSERT(file && ioId);
    std::unique_lock<std::mutex> hold(file->lock);
    auto reported = [&] { return int32_t(file->completedId - ioId) >= 0; };
    if (reported())
        return true;
    if (file->reportingId == ioId) {
        // Its report is being made (it has left the order): it ends soon.
        AssertCanWait();
        file->changed.wait(hold, reported);
        return true;
    }
    for (const Op* op : file->order) {
        if (op->record.ioId == ioId) {
            if (op->state == STATE_QUEUED || !ReportableHere(op))
                return false;
            AssertCanWait();
            file->changed.wait(hold, reported);
            return true;
        }
        if (!ReportableHere(op))
            return false;
    }
    return reported();
}

bool IoFileWaitIo(IoFile* file, uint32_t ioId, uint32_t timeoutMs) {
    ASSERT(file && ioId);
    std::unique_lock<std::mutex> hold(file->lock);
    auto reached = [&] { return int32_t(file->completedId - ioId) >= 0; };
    if (reached())
        return true;
    if (!timeoutMs)
        return false;
    AssertCanWait();
    if (timeoutMs == UINT32_MAX) {
        file->changed.wait(hold, reached);
        return true;
    }
    return file->changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), reached);
}

void IoFileClose(IoFile* file, uint64_t truncateSize) {
    ASSERT(file);
    {
        std::unique_lock<std::mutex> hold(file->lock);
        file->closing = true;
        file->changed.wait(hold, [&] { return file->inFlight == 0 && file->unorderedReads.load() == 0; });
    }
    if (truncateSize != IO_FILE_DONT_TRUNCATE && !file->readOnly &&
        ftruncate(file->fd, off_t(truncateSize)) != 0)
        LogWrite(LOG_ERROR, "Disk truncate failed %u", unsigned(errno));
    close(file->fd);
    file->fd = -1;
    IoPerfAdd(IOPERF_FILES_ALIVE, -1);
    Release(file);
}

bool IoFileIsReadOnly(const IoFile* file) {
    return file->readOnly;
}

void IoFileSetFaultHook(IoFileFaultHook hook) {
    s_faultHook.store(hook);
}
