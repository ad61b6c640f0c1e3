// The program heap over the C library's allocator. It keeps no record of its
// blocks, so the memory-error and leak reports never find a block to list.
#include "Base/Rtl/Mem.h"

#include "Base/Rtl/Assert.h"

#include <atomic>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

std::atomic<bool> s_failing{false};
std::atomic<bool> s_outOfMemory{false};

uint32_t MemToMiB(uint64_t units, uint64_t unitBytes) {
    uint64_t mib = units * unitBytes / (1024 * 1024);
    return mib > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(mib);
}

}  // namespace

void* MemAlloc(size_t bytes, uint32_t flags, const char file[], int line) {
    ASSERT(bytes < MAX_ALLOC);
    void* block = (flags & MEM_FLAG_ZERO) ? calloc(1, bytes ? bytes : 1) : malloc(bytes ? bytes : 1);
    if (!block)
        MemOutOfMemory(file, line);
    return block;
}

void* MemAllocCopy(const void* source, size_t bytes, uint32_t flags, const char file[], int line) {
    void* block = MemAlloc(bytes, flags, file, line);
    if (bytes)
        memcpy(block, source, bytes);
    return block;
}

void MemFree(void* block) {
    free(block);
}

void* MemRealloc(void* block, size_t bytes, uint32_t flags, const char file[], int line) {
    ASSERT(bytes < MAX_ALLOC);
    if (!block)
        return MemAlloc(bytes, flags & MEM_FLAG_ZERO, file, line);
    if (flags & MEM_FLAG_INPLACE)
        return malloc_usable_size(block) >= bytes ? block : nullptr;
    void* moved = realloc(block, bytes ? bytes : 1);
    if (!moved)
        MemOutOfMemory(file, line);
    return moved;
}

size_t MemSize(const void* block) {
    return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}

void MemGetStatus(MemStatus* status) {
    ASSERT(status);
    memset(status, 0, sizeof(*status));
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return;
    status->totalPhys = MemToMiB(info.totalram, info.mem_unit);
    status->availPhys = MemToMiB(uint64_t(info.freeram) + info.bufferram, info.mem_unit);
    status->totalPageFile = MemToMiB(uint64_t(info.totalram) + info.totalswap, info.mem_unit);
    status->availPageFile = MemToMiB(uint64_t(info.freeram) + info.freeswap, info.mem_unit);
    // A 64-bit process has no meaningful address-space limit; report the
    // 4 GiB a 32-bit process would see, all of it available.
    status->totalVirtual = 4096;
    status->availVirtual = 4096;
    if (info.totalram)
        status->memoryLoad = uint32_t(100 - (uint64_t(info.freeram) + info.bufferram) * 100 / info.totalram);
}

void MemSetFailing() {
    s_failing = true;
}

bool MemIsFailing() {
    return s_failing;
}

void MemOutOfMemory(const char file[], int line) {
    // Only the first thread reports; others wait for the process to end.
    if (s_outOfMemory.exchange(true)) {
        for (;;)
            pause();
    }
    ErrAssertFail("Out of memory", file, line);
}

void ExeNoOp() {}
