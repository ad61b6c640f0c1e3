// The I/O layer's facade: the program's worker threads, posted and poll
// callbacks, and the process-wide I/O counters. File and socket operations
// add their own functions beside these.
#pragma once

#include <cstddef>
#include <cstdint>

// Indices of the I/O counters read by IoPerfGet.
enum IoPerfCounter : unsigned {
    IOPERF_NONE = 0,
    IOPERF_THREADS_ALIVE = 1,
    IOPERF_THREADS_STARTED = 2,
    IOPERF_CONNECTS_PENDING = 3,
    IOPERF_CONNECTS_STARTED = 4,
    IOPERF_ACCEPTS = 5,
    IOPERF_BACKLOG_DROPS = 6,
    IOPERF_UNROUTED_CLOSES = 7,
    IOPERF_SOCKET_WRITE_BYTES = 8,
    IOPERF_SOCKET_QUEUED_BYTES = 9,
    IOPERF_SOCKETS_ALIVE = 10,
    IOPERF_FILE_READ_BYTES = 11,
    IOPERF_FILE_WRITE_BYTES = 12,
    IOPERF_FILES_ALIVE = 13,
    IOPERF_LOOKUPS_PENDING = 14,
    IOPERF_LOOKUPS_STARTED = 15,
    IOPERF_ROUTE_MISSES = 16,
    NUM_IOPERF_COUNTERS = 17,
};

// A poll callback: now is the worker's millisecond clock, worker its index
// plus 1. Returns the milliseconds until it wants to run again: 0 for at
// once, IO_POLL_NO_WISH when it has no wish.
using IoPollFunc = uint32_t (*)(uint32_t now, uint32_t worker);
constexpr uint32_t IO_POLL_NO_WISH = 0xFFFFFFFF;

using IoCallbackFunc = void (*)(void* argument);

// Wakes every worker, then blocks until IoSignalExit. Returns at once when
// nothing has started the layer.
void IoRun();
// Releases IoRun. The workers keep running until the process ends.
void IoSignalExit();
// Drops an exit signalled while no run waited for it, so the next IoRun
// waits for its own. For tests that run the loop again after the last
// event context of an earlier run (or of a fixture) has ended.
void IoForgetExit();

// Sleeps; a thread that must not block (a worker outside its poll callbacks)
// may not call it.
void IoSleep(uint32_t ms);
// Every blocking wait of the program calls this first.
void AssertCanWait();
// Marks the calling thread as one that must not block (or may again).
void IoSetThreadMustNotBlock(bool mustNotBlock);

// Queues function(argument) to run on a worker.
void IoPostCallback(IoCallbackFunc function, void* argument);

void IoAddPollCallback(IoPollFunc function);
void IoRemovePollCallback(IoPollFunc function);

// Whole pages of read-write memory; running out is the out-of-memory failure.
void* IoPageAlloc(size_t bytes);
void IoPageFree(void* pages, size_t bytes);

uint32_t IoPerfGet(unsigned index);
void IoPerfAdd(unsigned index, int32_t delta);

// The layer's error code for the calling thread's last system error:
// 0 none, 2 not found, 3 bad path or unreachable, 4 access denied or exists,
// 5 in use.
unsigned IoErrorFromWin32();

// Workers for a machine with the given processor count.
unsigned IoWorkerCountFor(unsigned processors);
// Number of workers of the running layer (0 before it started).
unsigned IoGetWorkerCount();
