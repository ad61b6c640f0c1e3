// The key agreement of the message connection: the servers' public values
// (a setting whose default is the built-in block), the client's exponent from
// a 20-byte seed, and the RC4 state set up from the session key.
#pragma once

#include <cstdint>

#include "Base/Services/BigNum.h"

struct MsgKeyParams {
    uint32_t version;
    uint32_t generator;
    uint8_t modulus[64];       // little-endian
    uint8_t serverPublic[64];  // little-endian
};
static_assert(sizeof(MsgKeyParams) == 136);

// The block in effect: the built-in one unless MsgSetKeyParams replaced it.
const void* MsgChannelGetKeyParams(unsigned* bytes);
// Replaces the block (a setting read at start); false, keeping the old one,
// when it is not 136 bytes of version 1.
bool MsgSetKeyParams(unsigned bytes, const void* params);
// False when the block has the wrong size or version.
bool MsgKeyParamsRead(unsigned bytes, const void* params, MsgKeyParams* out);

// The client's side: x from the seed; public = g^x, secret = serverPublic^x.
void MsgKeyAgreement(const MsgKeyParams& params, const uint8_t seed[20], BigNum* clientPublic, BigNum* secret);
// The first 20 bytes of a number, little-endian, zero-padded.
void MsgKeyLowBytes(const BigNum& number, uint8_t out[20]);
