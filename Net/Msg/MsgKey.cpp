// The servers' key-agreement parameters and the client's side of the
// agreement.
#include "Net/Msg/MsgKey.h"

#include <cstring>

#include "Base/Os/Err.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Net/Msg/MsgConn.h"

namespace {

// The servers' public values: version 1, generator 2, a 512-bit prime
// modulus and the servers' public value, all little-endian.
const MsgKeyParams s_builtInParams = {
    1,
    2,
    {0x6b, 0xd9, 0x31, 0x33, 0xe6, 0xf4, 0x2b, 0xe5, 0xe8, 0x42, 0x8d, 0x3a, 0xee, 0x7a, 0x5f, 0x23, 0x74, 0x65, 0x47, 0xed, 0x7d, 0x4d, 0x84, 0x59, 0xe2, 0x97, 0x7f, 0x6e, 0x16, 0x41, 0xaa, 0xdf, 0x00, 0x39, 0xcf, 0xa4, 0x16, 0x2c, 0x20, 0x3b, 0x71, 0x92, 0x34, 0x02, 0x2c, 0x6f, 0xc3, 0x5c, 0xac, 0x2a, 0x11, 0xcc, 0x3e, 0x90, 0x56, 0xbf, 0x20, 0x3f, 0x6e, 0xde, 0xe9, 0x96, 0x1e, 0xf1},
    {0x4d, 0x1b, 0xfe, 0xa7, 0xdf, 0x68, 0xa3, 0x87, 0xd2, 0xd7, 0x03, 0xda, 0xd3, 0x8b, 0xea, 0x4a, 0x79, 0x5b, 0xbd, 0xd0, 0x2d, 0x00, 0xda, 0x4c, 0xa4, 0x6e, 0xcd, 0x22, 0x95, 0xdd, 0x85, 0xab, 0xc1, 0x96, 0x87, 0x14, 0x82, 0xc1, 0x1d, 0x58, 0x47, 0xc3, 0xc1, 0x58, 0x51, 0x77, 0xc8, 0x95, 0xb4, 0x92, 0xad, 0x5c, 0xbc, 0x3d, 0x30, 0xfc, 0xb5, 0x1d, 0x66, 0x7b, 0xdb, 0xf9, 0xe3, 0x52},
};

// The block in effect for the whole process. MsgSetKeyParams overwrites it in place, so a pointer
// from MsgChannelGetKeyParams shows the new values afterwards.
MsgKeyParams s_params = s_builtInParams;

// The numbers of the block: 64 bytes, little-endian.
constexpr unsigned KEY_NUMBER_BYTES = sizeof(MsgKeyParams::modulus);

// Starts at the last byte, the most significant one in little-endian order, so the first
// difference decides. The test k-- > 0 visits 63 down to 0 without an unsigned index running below
// zero.
int KeyNumberCompare(const uint8_t a[KEY_NUMBER_BYTES], const uint8_t b[KEY_NUMBER_BYTES]) {
    for (unsigned k = KEY_NUMBER_BYTES; k-- > 0;) {
        if (a[k] != b[k])
            return a[k] < b[k] ? -1 : 1;
    }
    return 0;
}

// number - 2, or false when the number is below 2.
bool KeyNumberMinus2(const uint8_t number[KEY_NUMBER_BYTES], uint8_t out[KEY_NUMBER_BYTES]) {
    // The 2 to subtract enters as the first borrow; after that the borrow is 0 or 1. For 257
    // (bytes 1, 1): 1 - 2 gives 0xff with a borrow, then 1 - 1 gives 0, so the result is 255.
    unsigned borrow = 2;
    for (unsigned k = 0; k < KEY_NUMBER_BYTES; ++k) {
        const unsigned byte = number[k];
        out[k] = uint8_t(byte - borrow);
        borrow = byte < borrow ? 1 : 0;
    }
    return !borrow;
}

// Whether 2 <= value <= top.
bool KeyNumberInRange(const uint8_t value[KEY_NUMBER_BYTES], const uint8_t top[KEY_NUMBER_BYTES]) {
    // The remaining bytes are zero, so this is the 64-byte number 2.
    const uint8_t two[KEY_NUMBER_BYTES] = {2};
    return KeyNumberCompare(value, two) >= 0 && KeyNumberCompare(value, top) <= 0;
}

}  // namespace

const void* MsgChannelGetKeyParams(unsigned* bytes) {
    *bytes = sizeof(s_params);
    return &s_params;
}

bool MsgKeyParamsRead(unsigned bytes, const void* params, MsgKeyParams* out) {
    if (bytes != sizeof(MsgKeyParams) || !params)
        return false;
    // The output is filled before the checks, so after a false return it may hold a rejected
    // block; use it only on true.
    memcpy(out, params, sizeof(MsgKeyParams));
    if (out->version != MSG_KEY_PARAMS_VERSION)
        return false;
    // Both values must lie in 2 .. modulus - 2.
    uint8_t top[KEY_NUMBER_BYTES];
    // Fails for a modulus of 0 or 1. A modulus of 2 or 3 gives a top below 2, and then the range
    // check lets no value through.
    if (!KeyNumberMinus2(out->modulus, top))
        return false;
    uint8_t generator[KEY_NUMBER_BYTES] = {};
    // Widens the 32-bit generator to the 64-byte form the comparison takes, lowest byte first:
    // 0x0102 becomes 2, 1, 0, 0 and zeros.
    for (unsigned k = 0; k < 4; ++k)
        generator[k] = uint8_t(out->generator >> 8 * k);
    return KeyNumberInRange(generator, top) && KeyNumberInRange(out->serverPublic, top);
}

bool MsgSetKeyParams(unsigned bytes, const void* params) {
    // Read into a local, so a rejected block never touches the one in effect.
    MsgKeyParams read;
    if (!MsgKeyParamsRead(bytes, params, &read))
        return false;
    s_params = read;
    return true;
}

// Expects parameters that MsgKeyParamsRead accepted, which rules out a zero modulus. One exponent
// serves both powers, so the public value and the secret belong together.
void MsgKeyAgreement(const MsgKeyParams& params, const uint8_t seed[20], BigNum* clientPublic, BigNum* secret) {
    BigNum seedNum, exponent, generator, modulus, serverPublic;
    BigNumFromBytes(&seedNum, 20, seed);
    BigNumRandom(&exponent, 512, &seedNum);
    // The exponent is the secret: crash reports never show it, and no copy
    // of it is left behind.
    const bool marked = exponent.Count() && ErrSecretAdd(exponent.m_val.Ptr(), exponent.Count() * sizeof(BigNum::Val));
    BigNumFromU32(&generator, params.generator);
    BigNumFromBytes(&modulus, sizeof(params.modulus), params.modulus);
    BigNumFromBytes(&serverPublic, sizeof(params.serverPublic), params.serverPublic);
    ASSERT(modulus.Count());
    BigNumPowMod(secret, serverPublic, exponent, modulus);
    BigNumPowMod(clientPublic, generator, exponent, modulus);
    // Wiped only after both powers are computed, and before the mark is removed, so the exponent
    // is never in memory unmarked once it has been registered.
    if (exponent.Count())
        OsWipeMemory(exponent.m_val.Ptr(), exponent.Count() * sizeof(BigNum::Val));
    if (marked)
        ErrSecretRemove(exponent.m_val.Ptr());
    // The exponent comes from this number, so it is wiped too. The caller's seed array is left as
    // it was.
    if (seedNum.Count())
        OsWipeMemory(seedNum.m_val.Ptr(), seedNum.Count() * sizeof(BigNum::Val));
}

void MsgKeyLowBytes(const BigNum& number, uint8_t out[20]) {
    memset(out, 0, 20);
    uint32_t bytes = 0;
    const void* data = BigNumGetBytes(number, &bytes);
    // A shorter number leaves the zeros of the memset in place: 3 bytes are followed by 17 zeros.
    memcpy(out, data, bytes < 20 ? bytes : 20);
}
