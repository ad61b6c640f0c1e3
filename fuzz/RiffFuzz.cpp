// libFuzzer target for chunked container files. The first byte picks the
// open flags; the rest is the container. Every chunk id the bytes name is
// locked and read, a chunk is added where the container allows it, and the
// saved bytes must parse to a container that saves to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Services/Riff.h"
#include "Base/Services/StrParse.h"
#include "fuzz/FuzzSeeds.h"

namespace {

void FuzzReadChunks(HRiff riff, const uint8_t* data, size_t size) {
    for (size_t offset = RIFF_HEADER_BYTES; offset + 4 <= size; offset += 4) {
        const uint32_t id = ByteGetLe32(data + offset);
        uint32_t bytes = 0;
        const uint8_t* chunk = RiffLockChunk(riff, id, &bytes);
        if (!chunk)
            continue;
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < bytes; ++i)
            sum = uint8_t(sum + chunk[i]);
        const char* cursor = reinterpret_cast<const char*>(chunk);
        while (StrParseNext(&cursor, chunk + bytes)) {
        }
        const char16_t* wide = reinterpret_cast<const char16_t*>(chunk);
        while (StrParseNext(&wide, chunk + bytes)) {
        }
        RiffUnlockChunk(riff, id);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A writable container with one chunk, and a header of type 0 with a
    // chunk, which opened and then could not be saved.
    FuzzWriteSeeds(*argc, *argv,
                   {{0x02, 'f', 'f', 'v', 'o', 1, 7, 0, 0, 0, 2, 0, 0, 0, 'h', 'm'},
                    {0xfe, 'f', 'f', 'v', 'o', 0, 7, 0, 0, 0, 2, 0, 0, 0, 'h', 'm'}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint32_t flags = data[0] & (RIFF_OPEN_IN_PLACE | RIFF_CREATE_WRITE | RIFF_CREATE_APPEND);
    ++data;
    --size;
    const uint8_t byte = 0;
    const void* bytes = size ? static_cast<const void*>(data) : &byte;
    RiffGetType(bytes, uint32_t(size));
    HRiff riff = RiffOpen(flags, uint32_t(size), bytes);
    if (!riff)
        return 0;
    FuzzReadChunks(riff, data, size);
    if (flags & (RIFF_CREATE_WRITE | RIFF_CREATE_APPEND)) {
        TArray<uint8_t>* added = RiffLockChunkWrite(riff, 0xF0F0F0F0);
        added->Add(data, uint32_t(size < 16 ? size : 16));
        RiffUnlockChunkWrite(riff, 0xF0F0F0F0);
    }

    TArray<uint8_t> saved;
    RiffSave(riff, &saved);
    RiffClose(riff);
    if (saved.Count() != RiffGetBytes(riff = RiffOpen(0, saved.Count(), saved.Ptr())))
        abort();
    TArray<uint8_t> again;
    RiffSave(riff, &again);
    RiffClose(riff);
    if (again.Count() != saved.Count() || memcmp(again.Ptr(), saved.Ptr(), saved.Count()))
        abort();
    return 0;
}
