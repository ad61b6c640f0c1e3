// The global allocation operators: every object allocation of the program
// goes through the program heap, tagged with this file.
#include "Base/Rtl/Mem.h"

#include <cstdlib>
#include <new>

namespace {

// Serves the operators that take an alignment. Small alignments use the ordinary heap path; larger
// ones round the size up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64
// become 128.
void* MemNewAligned(size_t bytes, std::align_val_t alignment) {
    size_t align = size_t(alignment);
    if (align <= alignof(std::max_align_t))
        return MemAlloc(bytes, 0, __FILE__, __LINE__);
    // The heap's blocks are aligned to max_align_t only; larger alignments
    // come from the C library, whose blocks MemFree releases alike.
    size_t rounded = (bytes + align - 1) / align * align;
    // A zero size still asks for one alignment unit, since a null result for zero bytes would be
    // taken for running out of memory.
    void* block = aligned_alloc(align, rounded ? rounded : align);
    if (!block)
        MemOutOfMemory(__FILE__, __LINE__);
    return block;
}

}  // namespace

// No std::bad_alloc is thrown: MemAlloc ends the process on failure. Zero bytes still yield a
// block, and the memory is not cleared.
void* operator new(size_t bytes) {
    return MemAlloc(bytes, 0, __FILE__, __LINE__);
}
void* operator new[](size_t bytes) {
    return MemAlloc(bytes, 0, __FILE__, __LINE__);
}
// The nothrow forms do not report failure by returning null either; they end the process like the
// others.
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    return MemAlloc(bytes, 0, __FILE__, __LINE__);
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
    return MemAlloc(bytes, 0, __FILE__, __LINE__);
}
void* operator new(size_t bytes, std::align_val_t alignment) {
    return MemNewAligned(bytes, alignment);
}
void* operator new[](size_t bytes, std::align_val_t alignment) {
    return MemNewAligned(bytes, alignment);
}
void* operator new(size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return MemNewAligned(bytes, alignment);
}
void* operator new[](size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return MemNewAligned(bytes, alignment);
}

void operator delete(void* block) noexcept {
    MemFree(block);
}
void operator delete[](void* block) noexcept {
    MemFree(block);
}
// The size is ignored, as free finds it from the block itself.
void operator delete(void* block, size_t) noexcept {
    MemFree(block);
}
void operator delete[](void* block, size_t) noexcept {
    MemFree(block);
}
// The nothrow forms of delete run when a constructor throws inside a nothrow new expression.
void operator delete(void* block, const std::nothrow_t&) noexcept {
    MemFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    MemFree(block);
}
// The alignment can be ignored because free accepts blocks from both malloc and aligned_alloc.
void operator delete(void* block, std::align_val_t) noexcept {
    MemFree(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    MemFree(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
    MemFree(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
    MemFree(block);
}
