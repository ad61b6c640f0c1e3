// SHA-1 and SHA-256 as FIPS 180 defines them; message blocks are read as
// big-endian words.
#include "Base/Crypt/CryptSha.h"

#include <atomic>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
// Left undefined on other processors, where the #if tests below see 0 and only the portable
// routines are built.
#define SHA_HAVE_X86_EXT 1
#endif

namespace {

// For both rotations n must be 1 to 31, since a shift by 32 is undefined.
inline uint32_t Rol(uint32_t x, unsigned n) {
    return (x << n) | (x >> (32 - n));
}
inline uint32_t Ror(uint32_t x, unsigned n) {
    return (x >> n) | (x << (32 - n));
}

#if SHA_HAVE_X86_EXT
// The instruction takes its round function as an immediate, so a run-time f has to be mapped to
// four separate calls. f also selects the round constant, which is why the caller adds none.
__attribute__((target("sha,sse4.1,ssse3"))) inline __m128i Sha1Rounds4(__m128i abcd, __m128i e, int f) {
    switch (f) {
        case 0:
            return _mm_sha1rnds4_epu32(abcd, e, 0);
        case 1:
            return _mm_sha1rnds4_epu32(abcd, e, 1);
        case 2:
            return _mm_sha1rnds4_epu32(abcd, e, 2);
        default:
            return _mm_sha1rnds4_epu32(abcd, e, 3);
    }
}

// SHA-1 with the processor's SHA instructions: four rounds per instruction,
// the message schedule by sha1msg1/msg2. {A, B, C, D} live in one register
// (A in the top lane), E in the top lane of another.
__attribute__((target("sha,sse4.1,ssse3"))) void Sha1BlocksShaNi(uint32_t h[5], const uint8_t* p,
                                                                 size_t blocks) {
    // Reverses all 16 bytes, which both converts the big-endian words and puts the first word of
    // the group in the top lane, where the SHA-1 instructions expect it.
    const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607ull, 0x08090a0b0c0d0e0full);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128((const __m128i*)h), 0x1B);
    // The lower lanes must be zero: the first group adds this register to four message words, and
    // only the top one may change.
    __m128i e0 = _mm_set_epi32((int)h[4], 0, 0, 0);
    for (; blocks; --blocks, p += 64) {
        const __m128i abcdSave = abcd, eSave = e0;
        __m128i m[4];
        for (int i = 0; i < 4; ++i)
            m[i] = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i*)(p + 16 * i)), byteSwap);
        __m128i e[2] = {e0, e0};
#pragma GCC unroll 20
        for (int g = 0; g < 20; ++g) {
            const __m128i cur = m[g & 3];
            const int k = g & 1;
            // E is the A of four rounds earlier rotated by 30, and sha1nexte performs that
            // rotation while adding the message words. In group 0 the register holds E itself, not
            // an old A, so a plain add is used.
            e[k] = g ? _mm_sha1nexte_epu32(e[k], cur) : _mm_add_epi32(e[k], cur);
            // Saved before the rounds run, because the next group derives its E from this A.
            e[k ^ 1] = abcd;
            // Each new group of schedule words takes three steps spread over three passes, and
            // reuses the slot of the group 16 words back. Words 16 to 19 go into slot 0: sha1msg1
            // at g = 1, the XOR at g = 2, sha1msg2 at g = 3. The three ranges each cover 16
            // passes, giving groups 4 to 19 and nothing beyond word 79.
            if (g >= 3 && g <= 18)
                m[(g + 1) & 3] = _mm_sha1msg2_epu32(m[(g + 1) & 3], cur);
            // Each round function lasts 20 rounds, that is 5 groups: g = 4 still uses function 0
            // and g = 5 starts function 1.
            abcd = Sha1Rounds4(abcd, e[k], g / 5);
            if (g >= 1 && g <= 16)
                m[(g + 3) & 3] = _mm_sha1msg1_epu32(m[(g + 3) & 3], cur);
            if (g >= 2 && g <= 17)
                m[(g + 2) & 3] = _mm_xor_si128(m[(g + 2) & 3], cur);
        }
        // After g = 19, e[0] holds the state from before the last four rounds. Rotating its A
        // gives the final E, and the saved E is added in the same instruction, leaving the lower
        // lanes zero for the next block.
        e0 = _mm_sha1nexte_epu32(e[0], eSave);
        abcd = _mm_add_epi32(abcd, abcdSave);
    }
    _mm_storeu_si128((__m128i*)h, _mm_shuffle_epi32(abcd, 0x1B));
    h[4] = (uint32_t)_mm_extract_epi32(e0, 3);
}

bool ShaHaveShaNi();
#endif

void Sha1BlocksPortable(uint32_t h[5], const uint8_t* p, size_t blocks);

// The choice is made on each call, and both routines keep h as five host-order words, so a message
// may switch between them from one call to the next.
void Sha1Blocks(uint32_t h[5], const uint8_t* p, size_t blocks) {
#if SHA_HAVE_X86_EXT
    if (ShaHaveShaNi()) {
        Sha1BlocksShaNi(h, p, blocks);
        return;
    }
#endif
    Sha1BlocksPortable(h, p, blocks);
}

void Sha1BlocksPortable(uint32_t h[5], const uint8_t* p, size_t blocks) {
    for (; blocks; --blocks, p += 64) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = ByteGetBe32(p + 4 * i);
        // Each word depends on earlier ones only: w[16] is w[13] ^ w[8] ^ w[2] ^ w[0] rotated left
        // by 1.
        for (int i = 16; i < 80; ++i)
            w[i] = Rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        // Captures a to e by reference and shifts them along by one place per round. The argument
        // f is evaluated before the call, so it sees the values from before the shift.
        auto step = [&](uint32_t f, uint32_t k, uint32_t wi) {
            uint32_t t = Rol(a, 5) + f + e + k + wi;
            e = d;
            d = c;
            c = Rol(b, 30);
            b = a;
            a = t;
        };
        for (int i = 0; i < 20; ++i)
            step((b & c) | (~b & d), 0x5A827999, w[i]);
        for (int i = 20; i < 40; ++i)
            step(b ^ c ^ d, 0x6ED9EBA1, w[i]);
        for (int i = 40; i < 60; ++i)
            step((b & c) | (b & d) | (c & d), 0x8F1BBCDC, w[i]);
        for (int i = 60; i < 80; ++i)
            step(b ^ c ^ d, 0xCA62C1D6, w[i]);
        // Adding to the old state chains the blocks, so they must be processed in message order.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
}

// The extension routine loads these four at a time from index 4 * g, so they must stay contiguous
// and in round order.
constexpr uint32_t s_sha256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Relaxed access is enough, because the flag guards no other data and either routine leaves the
// same state.
std::atomic<bool> s_useExtensions{true};

#if SHA_HAVE_X86_EXT
// SHA-256 with the processor's SHA instructions: two rounds per
// instruction, the message schedule by sha256msg1/msg2. The state is kept
// as {A, B, E, F} and {C, D, G, H}.
__attribute__((target("sha,sse4.1,ssse3"))) void Sha256BlocksShaNi(uint32_t h[8], const uint8_t* p,
                                                                   size_t blocks) {
    // Reverses the bytes within each word but leaves the words in order, first word in the bottom
    // lane, unlike the SHA-1 mask above.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bull, 0x0405060700010203ull);
    __m128i tmp = _mm_loadu_si128((const __m128i*)&h[0]);
    __m128i state1 = _mm_loadu_si128((const __m128i*)&h[4]);
    tmp = _mm_shuffle_epi32(tmp, 0xB1);                // CDAB
    state1 = _mm_shuffle_epi32(state1, 0x1B);          // EFGH
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);  // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);       // CDGH

    for (; blocks; --blocks, p += 64) {
        const __m128i abefSave = state0, cdghSave = state1;
        __m128i m[4];
        for (int i = 0; i < 4; ++i)
            m[i] = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i*)(p + 16 * i)), byteSwap);
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g) {
            __m128i& cur = m[g & 3];
            __m128i msg = _mm_add_epi32(cur, _mm_loadu_si128((const __m128i*)&s_sha256K[4 * g]));
            // Two rounds use only the low two lanes of msg. The result is the new {A, B, E, F},
            // while the old one serves as the new {C, D, G, H}, so the two variables swap roles
            // here and swap back at the second call.
            state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
            if (g >= 3 && g <= 14) {
                __m128i& next = m[(g + 1) & 3];
                // Adds the words seven places back, which straddle two groups: at g = 3, building
                // words 16 to 19, the shift by 4 bytes picks words 9 to 12.
                next = _mm_add_epi32(next, _mm_alignr_epi8(cur, m[(g + 3) & 3], 4));
                next = _mm_sha256msg2_epu32(next, cur);
            }
            // Moves the upper two words down for the second pair of rounds.
            msg = _mm_shuffle_epi32(msg, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
            // This overwrites the previous group, so it must follow the read of that group in the
            // step above. The range 1 to 12 prepares groups 4 to 15, which the step above
            // completes two passes later.
            if (g >= 1 && g <= 12) {
                __m128i& prev = m[(g + 3) & 3];
                prev = _mm_sha256msg1_epu32(prev, cur);
            }
        }
        state0 = _mm_add_epi32(state0, abefSave);
        state1 = _mm_add_epi32(state1, cdghSave);
    }

    tmp = _mm_shuffle_epi32(state0, 0x1B);        // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);     // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0);  // DCBA
    // E ends up in the bottom lane and H in the top one, so the store below fills h[4] to h[7] in
    // order.
    state1 = _mm_alignr_epi8(state1, tmp, 8);     // ABEF
    _mm_storeu_si128((__m128i*)&h[0], state0);
    _mm_storeu_si128((__m128i*)&h[4], state1);
}

bool ShaHaveShaNi() {
    // cpuid leaf 7 EBX bit 29: SHA; leaf 1 ECX bits 19 and 9: SSE4.1 and SSSE3.
    static const bool s_have = [] {
        unsigned a, b, c, d;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 19)) || !(c & (1u << 9)))
            return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29));
    }();
    return s_have && s_useExtensions.load(std::memory_order_relaxed);
}
#endif

void Sha256BlocksPortable(uint32_t h[8], const uint8_t* p, size_t blocks);

void Sha256Blocks(uint32_t h[8], const uint8_t* p, size_t blocks) {
#if SHA_HAVE_X86_EXT
    if (ShaHaveShaNi()) {
        Sha256BlocksShaNi(h, p, blocks);
        return;
    }
#endif
    Sha256BlocksPortable(h, p, blocks);
}

void Sha256BlocksPortable(uint32_t h[8], const uint8_t* p, size_t blocks) {
    for (; blocks; --blocks, p += 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = ByteGetBe32(p + 4 * i);
        // As an example, w[16] is w[0] + s0 of w[1] + w[9] + s1 of w[14], with sums wrapping at 32
        // bits.
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = Ror(w[i - 15], 7) ^ Ror(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Ror(w[i - 2], 17) ^ Ror(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            // t1 and t2 are both taken from the old values before any variable moves; t1 goes into
            // e as well as a.
            uint32_t t1 =
                hh + (Ror(e, 6) ^ Ror(e, 11) ^ Ror(e, 25)) + ((e & f) ^ (~e & g)) + s_sha256K[i] + w[i];
            uint32_t t2 = (Ror(a, 2) ^ Ror(a, 13) ^ Ror(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += hh;
    }
}

// Feeds bytes through a 64-byte block buffer; `used` is the byte count
// already in the buffer.
template <class Blocks>
void ShaFeed(uint8_t block[64], size_t used, const uint8_t* p, size_t bytes, Blocks blocksFunc) {
    // Tops up a partly filled block first. With used = 60 and 200 bytes, 4 complete the block, 192
    // go through as three whole blocks and the last 4 are buffered.
    if (used) {
        size_t take = 64 - used < bytes ? 64 - used : bytes;
        memcpy(block + used, p, take);
        p += take;
        bytes -= take;
        // Still not full, so nothing is compressed. A block that reaches 64 is compressed at once,
        // which keeps the buffered count between 0 and 63.
        if (used + take < 64)
            return;
        blocksFunc(block, 1);
    }
    // Whole blocks are read straight from the caller's memory without passing through the buffer.
    if (bytes >= 64) {
        blocksFunc(p, bytes / 64);
        p += bytes & ~size_t(63);
        bytes &= 63;
    }
    if (bytes)
        memcpy(block, p, bytes);
}

// Padding: 0x80, zeros, and the message length in bits as a big-endian u64.
template <class Blocks>
void ShaPad(uint8_t block[64], uint64_t messageBytes, Blocks blocksFunc) {
    // At most 63 bytes are buffered, so the marker byte always fits.
    size_t used = messageBytes % 64;
    block[used++] = 0x80;
    // The length needs the last 8 bytes. A 55-byte message has used = 56 here and ends in this
    // block; a 56-byte one has 57 and needs a second block holding only zeros and the length.
    if (used > 56) {
        memset(block + used, 0, 64 - used);
        blocksFunc(block, 1);
        used = 0;
    }
    memset(block + used, 0, 56 - used);
    uint64_t bits = messageBytes * 8;
    BytePutBe32(block + 56, (uint32_t)(bits >> 32));
    BytePutBe32(block + 60, (uint32_t)bits);
    blocksFunc(block, 1);
}

}  // namespace

// Returns the previous setting so that a caller can restore it. Passing true only permits the
// extensions; a processor without them still gets the portable code.
bool CryptShaSetExtensions(bool use) {
    return s_useExtensions.exchange(use);
}

// The block buffer needs no clearing, since a length of zero marks it as empty.
void CryptSha1Init(CryptShsInfo* shsInfo) {
    ASSERT(shsInfo);
    static constexpr uint32_t s_init[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    memcpy(shsInfo->h, s_init, sizeof(s_init));
    shsInfo->lengthLow = shsInfo->lengthHigh = 0;
}

void CryptSha1Update(CryptShsInfo* shsInfo, const void* data, uint32_t bytes) {
    ASSERT(shsInfo);
    ASSERT(data || !bytes);
    uint64_t bits = (uint64_t)shsInfo->lengthHigh << 32 | shsInfo->lengthLow;
    // The fill of the buffer is not stored but derived from the length: 560 bits are 70 bytes, so
    // 6 are waiting. The length must therefore be advanced only after ShaFeed.
    size_t used = (size_t)(bits / 8 % 64);
    ShaFeed(shsInfo->block, used, static_cast<const uint8_t*>(data), bytes,
            [&](const uint8_t* p, size_t n) { Sha1Blocks(shsInfo->h, p, n); });
    // Widened before multiplying, as the bit count of a large buffer exceeds 32 bits.
    bits += (uint64_t)bytes * 8;
    shsInfo->lengthLow = (uint32_t)bits;
    shsInfo->lengthHigh = (uint32_t)(bits >> 32);
}

// Padding runs through the same block and h, so the structure needs CryptSha1Init before it can
// take another message.
void CryptSha1Final(CryptShsInfo* shsInfo, CryptSha1Digest* digest) {
    ASSERT(shsInfo);
    ASSERT(digest);
    uint64_t bits = (uint64_t)shsInfo->lengthHigh << 32 | shsInfo->lengthLow;
    ShaPad(shsInfo->block, bits / 8, [&](const uint8_t* p, size_t n) { Sha1Blocks(shsInfo->h, p, n); });
    memcpy(digest->h, shsInfo->h, sizeof(digest->h));
}

void CryptSha256Init(CryptSha256Info* info) {
    ASSERT(info);
    static constexpr uint32_t s_init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    memcpy(info->h, s_init, sizeof(s_init));
    info->bytes = 0;
}

void CryptSha256Update(CryptSha256Info* info, const void* data, uint32_t bytes) {
    ASSERT(info);
    ASSERT(data || !bytes);
    ShaFeed(info->block, (size_t)(info->bytes % 64), static_cast<const uint8_t*>(data), bytes,
            [&](const uint8_t* p, size_t n) { Sha256Blocks(info->h, p, n); });
    // This count is in bytes, unlike the SHA-1 one; ShaPad converts it to bits.
    info->bytes += bytes;
}

void CryptSha256Final(CryptSha256Info* info, uint8_t digest[CRYPT_SHA256_BYTES]) {
    ASSERT(info);
    ASSERT(digest);
    ShaPad(info->block, info->bytes, [&](const uint8_t* p, size_t n) { Sha256Blocks(info->h, p, n); });
    // Written out byte by byte in big-endian order, so the digest is the same on any machine and
    // needs no alignment.
    for (int i = 0; i < 8; ++i)
        BytePutBe32(digest + 4 * i, info->h[i]);
}
