// The entropy pool. Clocks and I/O counters alone are predictable, so every
// stir also takes 20 bytes from getrandom.
#include "Net/Msg/MsgEntropy.h"

#include <sys/random.h>

#include <cstring>
#include <ctime>

#include "Base/Crypt/Crypt.h"
#include "Base/Os/ExeTime.h"
#include "Base/Os/Io.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

namespace {

uint32_t s_pool[5];

// The top bit comes back as bit 0: 0x80000001 becomes 3.
inline uint32_t Rol1(uint32_t x) {
    return x << 1 | x >> 31;
}

uint32_t FileTimeLow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // 100-ns units since 1601, as the servers' platform counts system time.
    uint64_t ticks = (uint64_t)now.tv_sec * 10000000u + (uint64_t)now.tv_nsec / 100u + 116444736000000000ull;
    // Keeps the fast-moving low half, which wraps about every 429 seconds.
    return (uint32_t)ticks;
}

// Needs bytes above 0, since the buffer index is taken modulo it. With 4 bytes and 20 rounds, each
// buffer byte is stirred in five times and later takes five digest bytes.
void EntropyStir(unsigned bytes, void* buffer, unsigned rounds) {
    uint8_t* pool = reinterpret_cast<uint8_t*>(s_pool);
    uint8_t* buf = static_cast<uint8_t*>(buffer);
    for (unsigned k = 0; k < rounds; ++k)
        pool[k % 20] ^= buf[k % bytes];

    uint8_t osBytes[20];
    // A failure only skips this step; the clocks and counters below are still mixed in.
    if (EntropyOsRandom(osBytes, sizeof(osBytes))) {
        for (unsigned k = 0; k < 20; ++k)
            pool[k] ^= osBytes[k];
        OsWipeMemory(osBytes, sizeof(osBytes));
    }

    uint32_t* w = s_pool;
    w[0] ^= ExeTimeGetMs();
    w[1] ^= Rol1(w[0]);
    w[2] ^= FileTimeLow();
    w[3] ^= Rol1(w[0]);
    w[0] ^= IoPerfGet(IOPERF_ACCEPTS);
    w[1] ^= Rol1(w[0]);
    w[2] ^= IoPerfGet(IOPERF_CONNECTS_STARTED);
    w[3] ^= Rol1(w[0]);

    CryptSha1Digest digest;
    // Hashed after all the stirring, so the output depends on every input of this call. The digest
    // goes to the caller and also back into the pool, which changes the state the next call starts
    // from.
    CryptHashBytes(CRYPT_ALG_SHA1, &digest, sizeof(s_pool), s_pool);
    const uint8_t* d = reinterpret_cast<const uint8_t*>(digest.h);
    for (unsigned k = 0; k < rounds; ++k)
        buf[k % bytes] ^= d[k % 20];
    for (unsigned i = 0; i < 5; ++i)
        s_pool[i] ^= digest.h[i];
    OsWipeMemory(&digest, sizeof(digest));
}

}  // namespace

bool EntropyOsRandom(void* buffer, unsigned bytes) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (bytes) {
        // getrandom may deliver fewer bytes than asked, so the loop advances by what came. A
        // result of 0 counts as failure, which also keeps the loop from running forever.
        ssize_t got = getrandom(out, bytes, 0);
        if (got <= 0) {
            LOG_ONCE(LOG_ERROR, "EntropyOsRandom: getrandom failed");
            return false;
        }
        out += got;
        bytes -= (unsigned)got;
    }
    return true;
}

void EntropyFill(unsigned bytes, void* buffer) {
    ASSERT(bytes && buffer);
    // At least 20 rounds, so even a one-byte buffer reaches the whole pool; longer buffers get one
    // round per byte, so none is left out.
    EntropyStir(bytes, buffer, bytes > 20 ? bytes : 20);
}

void EntropyFill32(void* buffer) {
    ASSERT(buffer);
    EntropyStir(4, buffer, 20);
}
