/*
 * Checks the hashes, the RC4 key handles and the key folding against published vectors, OpenSSL
 * and each other. Hash results are compared as hex text or as words, since SHA-1 digests come back
 * as five words and SHA-256 digests as bytes. The RC4 tests go through Rc4, which moves the key's
 * stream forward, so the order of calls on one key matters. Random inputs come from fixed seeds.
 * Two things outlast a single call and are process-wide: the SHA instruction setting, which one
 * test switches and then turns on again, and the count of marked secrets, which is compared with a
 * starting value.
 */
#include "Base/Crypt/Crypt.h"
#include "Base/Os/Err.h"
#include "Base/Crypt/CryptSha.h"
#include "Base/Rtl/RandTestUtil.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/rc4.h>
#include <openssl/sha.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// High half of each byte first, so 0x5C gives "5c"; letters are lower case, as in the expected
// strings.
std::string Hex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// The SHA-1 words written out as the standard's big-endian byte string.
std::string Sha1Hex(const std::string& text) {
    CryptSha1Digest d;
    CryptHashBytes(CRYPT_ALG_SHA1, &d, (uint32_t)text.size(), text.data());
    uint8_t be[20];
    // Takes each word from its high byte down, whatever the machine's byte order: h0 = 0xa9993e36
    // gives a9 99 3e 36.
    for (int k = 0; k < 5; ++k)
        for (int b = 0; b < 4; ++b)
            be[4 * k + b] = (uint8_t)(d.h[k] >> (24 - 8 * b));
    return Hex(be, 20);
}

// This digest is already a byte string, so it needs no reordering as SHA-1 does.
std::string Sha256Hex(const std::string& text) {
    uint8_t d[CRYPT_SHA256_BYTES];
    CryptHashBytes(CRYPT_ALG_SHA256, d, (uint32_t)text.size(), text.data());
    return Hex(d, sizeof(d));
}

// The examples of FIPS 180.
TEST(CryptHash, StandardExamples) {
    // These 56 bytes leave no room in a 64-byte block for the padding byte and the 8-byte length
    // (56 + 1 + 8 = 65), so the padding spills into a second block. The million bytes are exactly
    // 15625 blocks, so their padding forms a block of its own.
    const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const std::string million(1000000, 'a');
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1Hex(two), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(Sha1Hex(million), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(two), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(million), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// The SHA-1 digest stays in word form: its first byte in memory is the low
// byte of h0.
TEST(CryptHash, Sha1DigestIsFiveWords) {
    // The digest is written into plain bytes and then copied into the struct, so that the same
    // memory can be checked both as bytes and as words; raw[0] must be 0x36.
    uint8_t raw[CRYPT_SHA1_BYTES];
    CryptHashBytes(CRYPT_ALG_SHA1, raw, 3, "abc");
    CryptSha1Digest d;
    memcpy(&d, raw, sizeof(d));
    EXPECT_EQ(d.h[0], 0xa9993e36u);
    EXPECT_EQ(d.h[4], 0x9cd0d89du);
    EXPECT_EQ(raw[0], (uint8_t)(d.h[0] & 0xFF));
}

// Both with the processor's SHA instructions (where it has them) and with
// the portable code.
TEST(CryptHash, MatchesOpenSslOnRandomInputs) {
    std::mt19937 rng(1);
    for (int round = 0; round < 800; ++round) {
        CryptShaSetExtensions(round % 2 == 0);
        // Rounds 0 to 399 take each length from 0 to 199 twice in a row, first with the SHA
        // instructions and then without, which covers the block and padding edges on both paths.
        // Later rounds take random lengths below 20000.
        size_t n = round < 400 ? (size_t)round / 2 : rng() % 20000;
        Bytes data = TestRandomBytes(n, (uint32_t)round);
        uint8_t want1[20], want256[32];
        SHA1(data.data(), n, want1);
        SHA256(data.data(), n, want256);

        CryptSha1Digest d1;
        CryptHashBytes(CRYPT_ALG_SHA1, &d1, (uint32_t)n, data.data());
        for (int k = 0; k < 5; ++k) {
            // OpenSSL gives bytes with the high one first, so they are joined into a word before
            // comparing with d1.h.
            uint32_t be = (uint32_t)want1[4 * k] << 24 | (uint32_t)want1[4 * k + 1] << 16 |
                          (uint32_t)want1[4 * k + 2] << 8 | want1[4 * k + 3];
            ASSERT_EQ(d1.h[k], be) << n;
        }
        uint8_t d256[32];
        CryptHashBytes(CRYPT_ALG_SHA256, d256, (uint32_t)n, data.data());
        ASSERT_EQ(Hex(d256, 32), Hex(want256, 32)) << n;
    }
    // The setting outlives the test, so it is turned on again for whatever runs next in this
    // process.
    CryptShaSetExtensions(true);
}

// Buffers split anywhere digest like the concatenation.
TEST(CryptHash, BuffersDigestLikeTheirConcatenation) {
    Bytes data = TestRandomBytes(1000, 2);
    std::mt19937 rng(3);
    for (unsigned alg : {CRYPT_ALG_SHA1, CRYPT_ALG_SHA256}) {
        uint8_t whole[32], parts[32];
        CryptHashBytes(alg, whole, (uint32_t)data.size(), data.data());
        for (int round = 0; round < 50; ++round) {
            // Two cuts, put in order, give three pieces. Equal cuts make the middle piece empty
            // and a cut at 0 the first, so empty buffers are covered too.
            uint32_t a = rng() % 1000, b = rng() % 1000;
            if (a > b)
                std::swap(a, b);
            const uint32_t bytes[3] = {a, b - a, 1000 - b};
            const void* ptrs[3] = {data.data(), data.data() + a, data.data() + b};
            CryptHash(alg, parts, 3, bytes, ptrs);
            // The length choice takes a zero alg as SHA-1; only the bytes that the algorithm
            // writes may be compared, since the arrays start uninitialized.
            ASSERT_EQ(Hex(parts, alg ? 32 : 20), Hex(whole, alg ? 32 : 20));
        }
        const uint32_t abc[3] = {1, 1, 1};
        const void* abcPtrs[3] = {"a", "b", "c"};
        CryptHash(alg, parts, 3, abc, abcPtrs);
        CryptHashBytes(alg, whole, 3, "abc");
        EXPECT_EQ(Hex(parts, 20), Hex(whole, 20));
    }
}

// Each call uses up in.size() bytes of the key's stream, so a second call with the same handle
// continues where this one ended.
Bytes Rc4(HCryptKey key, const Bytes& in) {
    TArray<uint8_t> out;
    CryptKeyProcess(key, &out, (uint32_t)in.size(), in.data());
    return Bytes(out.begin(), out.end());
}

// RFC 6229 keystreams (offsets 0 and 16) for a 40-bit and a 128-bit key.
TEST(CryptKey, Rc4KeystreamVectors) {
    struct Case {
        Bytes key;
        const char* stream;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "9ac7cc9a609d1ef7b2932899cde41b97"},
    };
    for (const Case& c : cases) {
        HCryptKey key = CryptKeyCreate(CRYPT_ALG_RC4, (uint32_t)c.key.size(), c.key.data());
        std::string want = c.stream;
        // RC4 XORs its stream into the data, so zeros bring out the stream itself. Two hex digits
        // stand for one byte: the first case compares 32 bytes, the second 16.
        Bytes zeros(want.size() / 2, 0);
        Bytes out = Rc4(key, zeros);
        EXPECT_EQ(Hex(out.data(), out.size()), want);
        CryptKeyClose(key);
    }
}

TEST(CryptKey, Rc4MatchesOpenSslAndContinuesAcrossCalls) {
    std::mt19937 rng(4);
    for (int round = 0; round < 50; ++round) {
        Bytes keyBytes = TestRandomBytes(1 + rng() % 64, rng());
        Bytes data = TestRandomBytes(rng() % 3000, rng());
        RC4_KEY ref;
        RC4_set_key(&ref, (int)keyBytes.size(), keyBytes.data());
        Bytes want(data.size());
        RC4(&ref, data.size(), data.data(), want.data());

        HCryptKey key = CryptKeyCreate(CRYPT_ALG_RC4, (uint32_t)keyBytes.size(), keyBytes.data());
        // The guard avoids a remainder by zero for empty data. A split at 0 makes the first call
        // an empty one, which must not move the stream.
        size_t split = data.empty() ? 0 : rng() % data.size();
        Bytes first = Rc4(key, Bytes(data.begin(), data.begin() + split));
        Bytes second = Rc4(key, Bytes(data.begin() + split, data.end()));
        first.insert(first.end(), second.begin(), second.end());
        // OpenSSL ran over the data in one go, so the joined halves match only if the second call
        // picks up the stream at the split.
        ASSERT_EQ(first, want);
        CryptKeyClose(key);
    }
}

TEST(CryptKey, DuplicateHandlesShareTheStream) {
    const uint8_t k[] = {9, 8, 7};
    HCryptKey a = CryptKeyCreate(CRYPT_ALG_RC4, 3, k);
    HCryptKey b = CryptKeyDuplicate(a);
    Bytes zeros(10, 0);
    Bytes one = Rc4(a, zeros);
    // Closing one handle must leave the stream alive for the other: b goes on at byte 10 and its 6
    // bytes complete the 16 that a fresh key gives at once.
    CryptKeyClose(a);
    Bytes two = Rc4(b, Bytes(6, 0));
    CryptKeyClose(b);

    HCryptKey c = CryptKeyCreate(CRYPT_ALG_RC4, 3, k);
    Bytes all = Rc4(c, Bytes(16, 0));
    CryptKeyClose(c);
    one.insert(one.end(), two.begin(), two.end());
    EXPECT_EQ(one, all);
}

// Returns only the first CRYPT_FOLD_BYTES bytes, because a caller's array may be larger than the
// folded key. Passing out lets the caller look at the array itself afterwards.
Bytes Fold(const Bytes& in, TArray<uint8_t>* out = nullptr) {
    TArray<uint8_t> local;
    TArray<uint8_t>* target = out ? out : &local;
    CryptKeyFold(CRYPT_ALG_RC4, (uint32_t)in.size(), in.data(), target);
    return Bytes(target->begin(), target->begin() + CRYPT_FOLD_BYTES);
}

TEST(CryptKey, FoldRepeatsShortKeysAndXorsLongOnes) {
    // One byte is repeated to 20; a run of that byte folds alike.
    EXPECT_EQ(Fold({0x5C}), Fold(Bytes(20, 0x5C)));
    // Bytes past the 20th are XORed in: zeros change nothing, and folding
    // 40 bytes equals folding the XOR of their halves.
    Bytes key = TestRandomBytes(20, 5);
    Bytes padded = key;
    padded.resize(40, 0);
    EXPECT_EQ(Fold(key), Fold(padded));
    Bytes other = TestRandomBytes(20, 6);
    Bytes both = key;
    both.insert(both.end(), other.begin(), other.end());
    Bytes xored(20);
    for (int k = 0; k < 20; ++k)
        xored[k] = key[k] ^ other[k];
    EXPECT_EQ(Fold(both), Fold(xored));
    // 3 bytes repeat cyclically.
    EXPECT_EQ(Fold({1, 2, 3}), Fold({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}));
    // The mixing step changes the key.
    EXPECT_NE(Fold(key), key);
    // The output array keeps a larger size.
    TArray<uint8_t> big;
    // Larger than the folded key beforehand, so that a fold which shrank the array would show in
    // the count.
    big.SetCount(32);
    Fold(key, &big);
    EXPECT_EQ(big.Count(), 32u);
}

}  // namespace

// The cipher state is as good as the key: crash reports mask it while the
// key lives.
TEST(CryptKey, Rc4StateIsASecretWhileTheKeyLives) {
    // Other code in the process may hold marked ranges, so the checks count from this value and
    // not from zero.
    const unsigned before = ErrSecretCount();
    const uint8_t key[5] = {1, 2, 3, 4, 5};
    HCryptKey rc4 = CryptKeyCreate(CRYPT_ALG_RC4, sizeof(key), key);
    EXPECT_EQ(ErrSecretCount(), before + 1);
    HCryptKey same = CryptKeyDuplicate(rc4);
    // The duplicate shares the cipher state, so no second range is marked.
    EXPECT_EQ(ErrSecretCount(), before + 1);
    CryptKeyClose(rc4);
    // One handle is still open, so the state must stay masked; only the last close takes the mark
    // away.
    EXPECT_EQ(ErrSecretCount(), before + 1);
    CryptKeyClose(same);
    EXPECT_EQ(ErrSecretCount(), before);
}
