// libFuzzer target for the codec's expander. The first byte picks a mode:
//   0: the rest is a header {u32 output size, u16 old size}, old data and a
//      raw stream, expanded as it is;
//   1: the rest is data that is compressed, damaged at places the input
//      chooses and expanded;
//   2: as 1 with the delta method, the first half of the data being the old
//      version.
// Untouched round trips must give back the data.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/Compress/CmpApi.h"
#include "Base/Rtl/ByteOrder.h"

namespace {

constexpr uint32_t MAX_OUTPUT = 1u << 16;

void FuzzRaw(const uint8_t* data, size_t size) {
    if (size < 6)
        return;
    uint32_t outputBytes = ByteGetLe32(data) % MAX_OUTPUT;
    uint32_t oldBytes = ByteGetLe16(data + 4);
    data += 6;
    size -= 6;
    if (oldBytes > size)
        oldBytes = (uint32_t)size;
    std::vector<uint8_t> old(data, data + oldBytes);
    std::vector<uint8_t> packed(data + oldBytes, data + size);
    std::vector<uint8_t> out(outputBytes);
    CmpDecompress(out.data(), outputBytes, packed.data(), (uint32_t)packed.size(),
                  oldBytes ? old.data() : nullptr, oldBytes);
}

void FuzzDamaged(const uint8_t* data, size_t size, bool delta) {
    if (size < 2)
        return;
    // The last byte counts damage sites; the bytes before it are the data.
    unsigned damage = data[size - 1] % 8;
    size -= 1;
    const uint8_t* oldData = nullptr;
    uint32_t oldBytes = 0;
    if (delta) {
        oldBytes = (uint32_t)(size / 2);
        oldData = data;
        data += oldBytes;
        size -= oldBytes;
    }
    std::vector<uint8_t> src(data, data + size);
    std::vector<uint8_t> old(oldData, oldData + oldBytes);
    std::vector<uint8_t> packed(src.size());
    uint32_t packedBytes = 0;
    CmpCompress(packed.data(), &packedBytes, src.data(), (uint32_t)src.size(),
                oldBytes ? old.data() : nullptr, oldBytes, 0);
    packed.resize(packedBytes);

    std::vector<uint8_t> out(src.size());
    bool ok = CmpDecompress(out.data(), (uint32_t)out.size(), packed.data(), packedBytes,
                            oldBytes ? old.data() : nullptr, oldBytes);
    if (!ok || out != src)
        abort();
    if (packedBytes == src.size() || packed.empty())
        return;

    // Damage chosen by the data itself, so the fuzzer steers it.
    uint32_t h = 2166136261u;
    for (uint8_t b : src)
        h = (h ^ b) * 16777619u;
    for (unsigned k = 0; k < damage; ++k) {
        h = h * 1103515245u + 12345u;
        packed[(h >> 8) % packed.size()] ^= (uint8_t)(1u << (h % 8));
    }
    CmpDecompress(out.data(), (uint32_t)out.size(), packed.data(), packedBytes,
                  oldBytes ? old.data() : nullptr, oldBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!size)
        return 0;
    switch (data[0] % 3) {
        case 0:
            FuzzRaw(data + 1, size - 1);
            break;
        case 1:
            FuzzDamaged(data + 1, size - 1, false);
            break;
        default:
            FuzzDamaged(data + 1, size - 1, true);
            break;
    }
    return 0;
}
