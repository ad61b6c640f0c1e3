// Asynchronous disk files: reads, writes, flushes (with optional truncation)
// and markers that run in the order they were issued and report to the
// file's notify procedure, in that order, on the I/O workers. The data
// archive and stand-alone disk files are its users. A synchronous read of a
// file with nothing queued runs on the calling thread.
#pragma once

#include <cstdint>

struct IoFile;

// Open flags.
constexpr uint32_t IO_FILE_OPEN_WRITE = 1;       // read-write open must succeed; creates a missing file
constexpr uint32_t IO_FILE_OPEN_UNBUFFERED = 2;  // accepted, buffered here
constexpr uint32_t IO_FILE_OPEN_NO_CREATE = 4;   // with IO_FILE_OPEN_WRITE: only an existing file
constexpr uint32_t IO_FILE_OPEN_READONLY = 8;    // only the read-only open is tried

// Read and write flags.
constexpr uint32_t IO_FILE_RW_NOTIFY = 1;  // report to the notify procedure when done
constexpr uint32_t IO_FILE_RW_SYNC = 2;    // return only when done; the result is 0 on failure
// With IO_FILE_RW_NOTIFY, for a read: the report may be made on the thread
// that ran the read (an I/O thread, or one that ran it with
// IoFileRunQueued) instead of on a worker, still in issue order. The notify
// procedure must then not wait: it runs where other files' transfers wait.
constexpr uint32_t IO_FILE_RW_NOTIFY_HERE = 4;

constexpr uint64_t IO_FILE_DONT_TRUNCATE = ~uint64_t(0);

// Notification codes.
constexpr uint32_t NOTIFY_FILE_FLUSH = 0;
constexpr uint32_t NOTIFY_FILE_READ = 1;
constexpr uint32_t NOTIFY_FILE_MARKER = 2;
constexpr uint32_t NOTIFY_FILE_WRITE = 3;

// Operation types, as the fault hook sees them.
constexpr uint32_t OP_FILE_READ = 3;
constexpr uint32_t OP_FILE_WRITE = 4;
constexpr uint32_t OP_FILE_MARKER = 6;
constexpr uint32_t OP_FILE_FLUSH = 7;

struct IoFileRecord {
    uintptr_t value;
    uint32_t ioId;
    uint64_t offset;
    void* buffer;
    uint32_t bytes;
    // 0, or the errno of a failed transfer; for a flush or marker also that
    // of a write since the previous flush that failed.
    uint32_t error;
};

using IoFileNotifyProc = void (*)(IoFile* file, uint32_t code, const IoFileRecord* record, uintptr_t* user);

// Opens a disk file. error receives the layer's code (2 not found or not a
// regular file, 3 bad path, 4 denied, 5 opened read-only only, or in use by
// another process); size and last-write time (100 ns units since 1601) may
// be null. The read-write open is exclusive across processes (a second
// writer, or a writer while others read, is refused with 5); read-only opens
// share the file with each other. FIFOs and devices are refused at once.
IoFile* IoFileOpen(const char16_t path[], uint32_t flags, IoFileNotifyProc notify, uint32_t* error,
                   uintptr_t user, uint64_t* size, uint64_t* time);
// Each returns the operation id (never 0), or 0 when a synchronous transfer failed.
uint32_t IoFileRead(IoFile* file, uint64_t offset, void* buffer, uint32_t bytes, uint32_t flags,
                    uintptr_t value);
uint32_t IoFileWrite(IoFile* file, uint64_t offset, const void* buffer, uint32_t bytes, uint32_t flags,
                     uintptr_t value);
uint32_t IoFileFlush(IoFile* file, uint64_t truncateSize, bool notify, uintptr_t value);
// A marker: completes after every earlier operation of the file.
uint32_t IoFileNotifyAfter(IoFile* file, bool notify, uintptr_t value);
// A synchronous read that takes no place in the file's issue order: it runs
// at once on the calling thread, beside anything queued or running, is not
// counted as issued, and reports nothing. For a caller that knows that no
// write, flush or marker it depends on is in flight. The caller keeps the
// file open until it returns. False when the read failed.
bool IoFileReadUnordered(IoFile* file, uint64_t offset, void* buffer, uint32_t bytes);
// Runs a read that is still queued, with the reads queued close after it,
// on the calling thread instead of waiting for an I/O thread to reach it.
// Their reports follow as usual (here, when issued with
// IO_FILE_RW_NOTIFY_HERE and nothing earlier is unreported). False when the
// read is not queued (running, done or unknown) or a write, flush or marker
// of the file has not run yet. The caller must be able to wait.
bool IoFileRunQueued(IoFile* file, uint32_t ioId);
// While a read runs on another thread, runs the reads queued first after
// it (with those close after them) on the calling thread, when they lie
// after it within 1 MiB: reads issued together, as files opened together,
// then go on beside it rather than after it. False when there are none, as
// for IoFileRunQueued.
bool IoFileRunQueuedAfter(IoFile* file, uint32_t ioId);
// Waits until a read that is running has been reported, when its report
// and those of every earlier operation of the file are made where they run
// (IO_FILE_RW_NOTIFY_HERE or no notification), so that no worker is waited
// for. True once it has been reported (also when it had been already);
// false, at once, when the read is still queued or a report before it
// waits for a worker. The caller must be able to wait.
bool IoFileWaitRunning(IoFile* file, uint32_t ioId);
// True once the operation has completed and been reported; timeoutMs 0 only tests.
bool IoFileWaitIo(IoFile* file, uint32_t ioId, uint32_t timeoutMs);
// Waits for every operation, truncates unless IO_FILE_DONT_TRUNCATE and closes.
void IoFileClose(IoFile* file, uint64_t truncateSize);
bool IoFileIsReadOnly(const IoFile* file);

// Test seam: called before each transfer (each piece of a split one), flush
// or marker runs; a non-zero result is an errno that it fails with instead
// of running. ENOMEM, ENOBUFS and EAGAIN are resource shortages: the
// transfer is split into pieces of at most 4 MiB and retried.
using IoFileFaultHook = int (*)(IoFile* file, uint32_t opType, uint64_t offset, uint32_t bytes);
void IoFileSetFaultHook(IoFileFaultHook hook);

// Stops the I/O threads once each has finished the file it is serving, so
// that nothing reports through the I/O port after it is gone (the program's
// exit runs it first). Files still waiting stay queued; the next operation
// starts the threads again. False when a thread is still busy after the
// timeout (a read that blocks), and then the threads are left running.
bool IoFileStopPool(uint32_t timeoutMs);
