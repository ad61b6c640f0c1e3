// Asynchronous disk files over a small pool of blocking I/O threads. Each
// file's operations run strictly in issue order (one thread at a time per
// file), and their reports are posted to the I/O workers through one
// delivery callback per file, so they arrive in issue order too.
#include "Base/Os/IoFile.h"

#include "Base/Os/Io.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Op {
    uint32_t type;
    uint32_t flags;  // IO_FILE_RW_NOTIFY / IO_FILE_RW_SYNC
    uint64_t truncateSize;
    IoFileRecord record;
    // Synchronous callers wait on this.
    bool done = false;
};

}  // namespace

struct IoFile {
    int fd = -1;
    bool readOnly = false;
    IoFileNotifyProc notify = nullptr;
    uintptr_t user = 0;
    std::atomic<int> refs{1};

    std::mutex lock;
    std::condition_variable changed;
    std::deque<Op*> queued;     // not yet run
    std::deque<Op*> completed;  // run, not yet reported
    bool running = false;       // an I/O thread owns the queue
    bool delivering = false;    // a worker delivers reports
    uint32_t nextId = 0;
    uint32_t completedId = 0;  // the last id reported, in order
    uint32_t inFlight = 0;     // issued and not yet reported
    int writeError = 0;        // a write since the last flush failed
};

namespace {

std::atomic<IoFileFaultHook> s_faultHook{nullptr};

struct Pool {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<IoFile*> ready;
    bool started = false;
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

void RunOp(IoFile* file, Op* op) {
    IoFileRecord& r = op->record;
    int error = Fault(file, op->type, r.offset, r.bytes);
    switch (op->type) {
        case OP_FILE_READ: {
            uint32_t done = 0;
            while (!error && done < r.bytes) {
                ssize_t n = pread(file->fd, static_cast<uint8_t*>(r.buffer) + done, r.bytes - done,
                                  off_t(r.offset + done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    error = n < 0 ? errno : EIO;  // a short read is a failure: the file ended early
                else
                    done += uint32_t(n);
            }
            break;
        }
        case OP_FILE_WRITE: {
            uint32_t done = 0;
            while (!error && done < r.bytes) {
                ssize_t n = pwrite(file->fd, static_cast<const uint8_t*>(r.buffer) + done, r.bytes - done,
                                   off_t(r.offset + done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    error = n < 0 ? errno : ENOSPC;
                else
                    done += uint32_t(n);
            }
            if (error)
                file->writeError = error;
            break;
        }
        case OP_FILE_FLUSH:
            if (!error && fdatasync(file->fd) != 0)
                error = errno;
            if (!error && op->truncateSize != IO_FILE_DONT_TRUNCATE &&
                ftruncate(file->fd, off_t(op->truncateSize)))
                error = errno;
            if (!error)
                error = file->writeError;
            file->writeError = 0;
            break;
        case OP_FILE_MARKER:
            if (!error)
                error = file->writeError;
            break;
    }
    r.error = uint32_t(error);
    if (error)
        LogWrite(LOG_ERROR, "Disk %s failed %u", op->type == OP_FILE_READ ? "read" : "write",
                 unsigned(error));
}

void Deliver(void* argument) {
    IoFile* file = static_cast<IoFile*>(argument);
    std::unique_lock<std::mutex> hold(file->lock);
    while (!file->completed.empty()) {
        Op* op = file->completed.front();
        file->completed.pop_front();
        hold.unlock();
        if (op->flags & IO_FILE_RW_NOTIFY) {
            uint32_t code = op->type == OP_FILE_READ    ? NOTIFY_FILE_READ
                            : op->type == OP_FILE_WRITE ? NOTIFY_FILE_WRITE
                            : op->type == OP_FILE_FLUSH ? NOTIFY_FILE_FLUSH
                                                        : NOTIFY_FILE_MARKER;
            file->notify(file, code, &op->record, &file->user);
        }
        hold.lock();
        file->completedId = op->record.ioId;
        --file->inFlight;
        delete op;
        file->changed.notify_all();
    }
    file->delivering = false;
    hold.unlock();
    Release(file);
}

void ThreadMain() {
    Pool& pool = GetPool();
    for (;;) {
        IoFile* file;
        {
            std::unique_lock<std::mutex> hold(pool.lock);
            pool.wake.wait(hold, [&] { return !pool.ready.empty(); });
            file = pool.ready.front();
            pool.ready.pop_front();
        }
        std::unique_lock<std::mutex> hold(file->lock);
        while (!file->queued.empty()) {
            Op* op = file->queued.front();
            file->queued.pop_front();
            hold.unlock();
            RunOp(file, op);
            hold.lock();
            if (op->flags & IO_FILE_RW_SYNC) {
                // The waiting caller owns the op; the report queue gets a
                // silent stand-in so that the completed id still advances in order.
                Op* report = new Op{op->type, 0, IO_FILE_DONT_TRUNCATE, op->record};
                op->done = true;
                file->changed.notify_all();
                op = report;
            }
            file->completed.push_back(op);
            if (!file->delivering) {
                file->delivering = true;
                file->refs.fetch_add(1);
                IoPostCallback(Deliver, file);
            }
        }
        file->running = false;
        hold.unlock();
        Release(file);
    }
}

void StartPool() {
    Pool& pool = GetPool();
    std::lock_guard<std::mutex> hold(pool.lock);
    if (pool.started)
        return;
    pool.started = true;
    for (int i = 0; i < 2; ++i) {
        std::thread thread(ThreadMain);
        pthread_setname_np(thread.native_handle(), "IoFile");
        thread.detach();
    }
}

uint32_t Issue(IoFile* file, Op* op) {
    ASSERT(file && file->fd >= 0);
    std::unique_lock<std::mutex> hold(file->lock);
    if (++file->nextId == 0)
        file->nextId = 1;
    uint32_t id = op->record.ioId = file->nextId;
    ++file->inFlight;
    file->queued.push_back(op);
    if (!file->running) {
        file->running = true;
        file->refs.fetch_add(1);
        Pool& pool = GetPool();
        std::lock_guard<std::mutex> poolHold(pool.lock);
        pool.ready.push_back(file);
        pool.wake.notify_one();
    }
    if (!(op->flags & IO_FILE_RW_SYNC))
        return id;
    AssertCanWait();
    file->changed.wait(hold, [&] { return op->done; });
    uint32_t error = op->record.error;
    delete op;
    return error ? 0 : id;
}

uint32_t Transfer(IoFile* file, uint32_t type, uint64_t offset, void* buffer, uint32_t bytes, uint32_t flags,
                  uintptr_t value) {
    ASSERT((flags & (IO_FILE_RW_NOTIFY | IO_FILE_RW_SYNC)) != (IO_FILE_RW_NOTIFY | IO_FILE_RW_SYNC));
    ASSERT(type == OP_FILE_READ || !file->readOnly);
    Op* op = new Op{type, flags, IO_FILE_DONT_TRUNCATE, {value, 0, offset, buffer, bytes, 0}};
    return Issue(file, op);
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
        int mode = O_RDWR | O_CLOEXEC;
        if ((flags & IO_FILE_OPEN_WRITE) && !(flags & IO_FILE_OPEN_NO_CREATE))
            mode |= O_CREAT;
        fd = open(native.data(), mode, 0644);
        if (fd < 0) {
            err = IoErrorFromWin32();
            if (flags & IO_FILE_OPEN_WRITE)
                return nullptr;
        }
    } else {
        err = 5;
    }
    if (fd < 0) {
        fd = open(native.data(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            err = IoErrorFromWin32();
            return nullptr;
        }
        readOnly = true;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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
        file->changed.wait(hold, [&] { return file->inFlight == 0; });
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
