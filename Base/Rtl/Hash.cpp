// The byte hash: h += T[h >> 24] ^ T[b] ^ (h >> 6) per byte.
#include "Base/Rtl/Hash.h"

namespace {

// The first four entries are fixed by the hashes other programs compute with
// us; the rest are well-mixed values from a fixed generator (splitmix64), so
// the table is the same in every build.
struct HashMixTable {
    uint32_t entries[256];
    constexpr HashMixTable() : entries() {
        entries[0] = 0x2EB3C21D;
        entries[1] = 0xA6F1D482;
        entries[2] = 0xBE24628F;
        entries[3] = 0x35699E30;
        uint64_t state = 0x486F6C6C6F776D65ull;
        for (int i = 4; i < 256; ++i) {
            state += 0x9E3779B97F4A7C15ull;
            uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            entries[i] = uint32_t(z >> 32);
        }
    }
};

constexpr HashMixTable kMix;

}  // namespace

const uint32_t* HashGetMixTable() {
    return kMix.entries;
}

void HashBytes(HashState* hash, const void* bytes, size_t count) {
    auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t h = hash->value;
    for (size_t i = 0; i < count; ++i)
        h += kMix.entries[h >> 24] ^ kMix.entries[p[i]] ^ (h >> 6);
    hash->value = h;
}

uint32_t HashU32Key(uint32_t key) {
    const uint8_t bytes[4] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24)};
    HashState h;
    HashBytes(&h, bytes, 4);
    return h.value;
}
