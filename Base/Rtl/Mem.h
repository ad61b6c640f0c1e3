// The program heap: every raw allocation goes through these functions, tagged
// with the caller's source file and line (or a pool's element type name).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t MAX_ALLOC = 0x7FFFFFFF;

enum : uint32_t {
    MEM_FLAG_INPLACE = 1,  // MemRealloc: resize in place or return null
    MEM_FLAG_ZERO = 2,     // new memory is zero-filled
};

// Never returns null: running out of memory ends the process.
void* MemAlloc(size_t bytes, uint32_t flags, const char file[], int line);
void* MemAllocCopy(const void* source, size_t bytes, uint32_t flags, const char file[], int line);
void MemFree(void* block);
void* MemRealloc(void* block, size_t bytes, uint32_t flags, const char file[], int line);
size_t MemSize(const void* block);

// Memory status in MiB (rounded down) and the load in percent.
struct MemStatus {
    uint32_t totalPhys;
    uint32_t availPhys;
    uint32_t totalPageFile;
    uint32_t availPageFile;
    uint32_t totalVirtual;
    uint32_t availVirtual;
    uint32_t memoryLoad;
};
void MemGetStatus(MemStatus* status);

// Marks the process as ending after a fatal error.
void MemSetFailing();
bool MemIsFailing();

[[noreturn]] void MemOutOfMemory(const char file[], int line);

// The empty procedure used as the default for hooks that do nothing.
void ExeNoOp();

#define MEM_ALLOC(bytes, flags) MemAlloc((bytes), (flags), __FILE__, __LINE__)
#define MEM_REALLOC(block, bytes, flags) MemRealloc((block), (bytes), (flags), __FILE__, __LINE__)
