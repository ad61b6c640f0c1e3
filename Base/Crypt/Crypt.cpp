// The algorithm-numbered interface: digests, RC4 key objects behind typed
// handles, and the fold that turns any key into a 20-byte key.
#include "Base/Crypt/Crypt.h"

#include <cstring>

#include "Base/Crypt/CryptSha.h"
#include "Base/Os/Err.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"

namespace {

// A cipher key behind an HCryptKey handle.
class CCryptKey : public CHandleObject {
public:
    // Implementations must keep their stream position between calls, since a long message may
    // arrive in pieces.
    virtual void Process(TArray<uint8_t>* output, uint32_t bytes, const uint8_t* input) = 0;
};

// The cipher state is as good as the key: crash reports never show it, and
// it is wiped when the key goes (a connection's keys go when it closes).
class CCryptKeyRc4 final : public CCryptKey {
public:
    // The caller's key is read only in this constructor, so its buffer need not outlive it. bytes
    // must be at least 1 because it is the divisor in key[k % bytes]; CryptKeyCreate asserts that.
    CCryptKeyRc4(uint32_t bytes, const uint8_t* key) {
        // Registered before the state is filled, so the object is already covered when
        // key-dependent values first land in it.
        ErrSecretAdd(this, sizeof(*this));
        for (unsigned k = 0; k < 256; ++k)
            m_state[k] = (uint8_t)k;
        uint8_t j = 0;
        for (unsigned k = 0; k < 256; ++k) {
            // j is a byte and wraps at 256, which keeps it a valid index. A short key repeats:
            // with 5 bytes, k = 7 uses key[2].
            j = (uint8_t)(j + m_state[k] + key[k % bytes]);
            uint8_t t = m_state[k];
            m_state[k] = m_state[j];
            m_state[j] = t;
        }
    }

    ~CCryptKeyRc4() override {
        // Wiping comes before ErrSecretRemove, so the object stays registered for as long as it
        // holds key-dependent state.
        OsWipeMemory(m_state, sizeof(m_state));
        m_i = m_j = 0;
        ErrSecretRemove(this);
    }
    // A default copy would skip ErrSecretAdd although its destructor still calls ErrSecretRemove,
    // and both objects would produce the same keystream.
    CCryptKeyRc4(const CCryptKeyRc4&) = delete;
    CCryptKeyRc4& operator=(const CCryptKeyRc4&) = delete;

    void Process(TArray<uint8_t>* output, uint32_t bytes, const uint8_t* input) override {
        output->SetCount(bytes);
        uint8_t* out = output->Ptr();
        uint8_t i = m_i, j = m_j;
        for (uint32_t n = 0; n < bytes; ++n) {
            i = (uint8_t)(i + 1);
            uint8_t si = m_state[i];
            j = (uint8_t)(j + si);
            uint8_t sj = m_state[j];
            m_state[i] = sj;
            m_state[j] = si;
            // The sum is cut to a byte before indexing: si = 200 and sj = 100 give 300, so
            // m_state[44] is used. XOR undoes itself, so a key in the same state turns the output
            // back into the input.
            out[n] = input[n] ^ m_state[(uint8_t)(si + sj)];
        }
        // Without this write-back the next call would not continue the stream, as m_state has
        // already moved on.
        m_i = i;
        m_j = j;
    }

private:
    uint8_t m_i = 0;
    uint8_t m_j = 0;
    uint8_t m_state[256];
};

// The static_cast relies on CRYPT_KEY_ACCESS being given only to CCryptKey objects, as
// CryptKeyCreate does.
CCryptKey* CryptKeyLookup(HCryptKey key) {
    return static_cast<CCryptKey*>(HandleLookup(HandleRecOf(key), CRYPT_KEY_ACCESS));
}

// n must be 1 to 31; 0 would shift by 32, which is undefined.
inline uint32_t Rol(uint32_t x, unsigned n) {
    return (x << n) | (x >> (32 - n));
}

[[noreturn]] void CryptBadAlgorithm() {
    FATAL("No valid case for switch variable 'algorithm'");
}

}  // namespace

void CryptHash(unsigned algorithm, void* digest, unsigned count, const uint32_t bytes[],
               const void* const data[]) {
    ASSERT(digest);
    ASSERT(!count || (bytes && data));
    switch (algorithm) {
        case CRYPT_ALG_SHA1: {
            CryptShsInfo shsInfo;
            CryptSha1Init(&shsInfo);
            for (unsigned k = 0; k < count; ++k)
                CryptSha1Update(&shsInfo, data[k], bytes[k]);
            // The words are built in an aligned local and copied out, since digest is untyped and
            // may not be aligned for uint32_t.
            CryptSha1Digest result;
            CryptSha1Final(&shsInfo, &result);
            memcpy(digest, &result, sizeof(result));
            break;
        }
        case CRYPT_ALG_SHA256: {
            CryptSha256Info info;
            CryptSha256Init(&info);
            for (unsigned k = 0; k < count; ++k)
                CryptSha256Update(&info, data[k], bytes[k]);
            CryptSha256Final(&info, static_cast<uint8_t*>(digest));
            break;
        }
        default:
            CryptBadAlgorithm();
    }
}

void CryptHashBytes(unsigned algorithm, void* digest, uint32_t bytes, const void* data) {
    CryptHash(algorithm, digest, 1, &bytes, &data);
}

HCryptKey CryptKeyCreate(unsigned algorithm, uint32_t bytes, const void* data) {
    if (algorithm != CRYPT_ALG_RC4)
        CryptBadAlgorithm();
    ASSERTMSG(bytes, "bytes");
    ASSERTMSG(data, "data");
    CCryptKey* key = new CCryptKeyRc4(bytes, static_cast<const uint8_t*>(data));
    return HandleFromRec<HCryptKey>(HandleCreate(key, "HCryptKey", CRYPT_KEY_ACCESS));
}

void CryptKeyClose(HCryptKey key) {
    CryptKeyLookup(key);  // checks the access key
    HandleClose(HandleRecOf(key));
}

HCryptKey CryptKeyDuplicate(HCryptKey key) {
    CryptKeyLookup(key);
    return HandleFromRec<HCryptKey>(HandleDuplicate(HandleRecOf(key)));
}

void CryptKeyProcess(HCryptKey key, TArray<uint8_t>* output, uint32_t bytes, const void* input) {
    ASSERT(output);
    ASSERT(input || !bytes);
    CCryptKey* object = CryptKeyLookup(key);
    ASSERT(object);
    object->Process(output, bytes, static_cast<const uint8_t*>(input));
}

void CryptKeyFold(unsigned algorithm, uint32_t bytes, const void* data, TArray<uint8_t>* output) {
    if (algorithm != CRYPT_ALG_RC4)
        CryptBadAlgorithm();
    ASSERT(output);
    ASSERTMSG(bytes && data, "data");
    const uint8_t* in = static_cast<const uint8_t*>(data);
    uint8_t folded[CRYPT_FOLD_BYTES];
    // A key shorter than 20 bytes is repeated to fill the block: with 3 bytes, folded[19] is
    // in[1].
    for (uint32_t k = 0; k < CRYPT_FOLD_BYTES; ++k)
        folded[k] = in[k % bytes];
    // Bytes past the twentieth are XORed in cyclically, so each one counts: with 25 bytes, in[20]
    // to in[24] land on folded[0] to folded[4].
    for (uint32_t k = CRYPT_FOLD_BYTES; k < bytes; ++k)
        folded[k % CRYPT_FOLD_BYTES] ^= in[k];

    // Mixing in the manner of SHA-1's first rounds: each round replaces one
    // word with a rotated, constant-offset mix of the others.
    uint32_t w[5];
    for (int k = 0; k < 5; ++k)
        w[k] = (uint32_t)folded[4 * k] | (uint32_t)folded[4 * k + 1] << 8 |
               (uint32_t)folded[4 * k + 2] << 16 | (uint32_t)folded[4 * k + 3] << 24;
    static constexpr uint32_t s_foldConstants[5] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6,
                                                    0x3C6EF372};
    uint32_t a = w[0], b = w[1], c = w[2], d = w[3], e = w[4];
    for (int round = 0; round < 5; ++round) {
        // The words of w serve twice, as the starting a to e and as the word added in each round.
        uint32_t t = Rol(a, 5) + ((b & c) | (~b & d)) + e + s_foldConstants[round] + w[round];
        e = d;
        d = c;
        c = Rol(b, 30);
        b = a;
        a = t;
    }
    const uint32_t mixed[5] = {a, b, c, d, e};

    // The key has been fully read by now, so data may point into output. An output that is already
    // longer keeps its size and its bytes from 20 on.
    if (output->Count() < CRYPT_FOLD_BYTES)
        output->SetCount(CRYPT_FOLD_BYTES);
    uint8_t* out = output->Ptr();
    for (int k = 0; k < 5; ++k)
        for (int byte = 0; byte < 4; ++byte)
            out[4 * k + byte] = (uint8_t)(mixed[k] >> (8 * byte));
}
