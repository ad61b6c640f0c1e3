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
// False when the block has the wrong size or version, or values no key
// agreement can use: a generator or server value outside 2 .. modulus - 2
// (0, 1 and modulus - 1 make the secret guessable; a zero modulus none).
bool MsgKeyParamsRead(unsigned bytes, const void* params, MsgKeyParams* out);

// The setting that replaces the built-in block at start: the registry value
// "KeyParams" of "Software\Ostravel\" + the program name, the block's 136
// bytes in order as 272 hexadecimal digits (blanks and line ends between
// them are ignored).
enum MsgKeySetting : unsigned {
    MSG_KEY_SETTING_ABSENT,   // no setting: the block in effect stays
    MSG_KEY_SETTING_APPLIED,  // the setting's block is in effect
    MSG_KEY_SETTING_BAD,      // logged; the block in effect stays
};
MsgKeySetting MsgKeyParamsApplySetting(const char16_t text[]);
// Reads the setting from the registry and applies it.
MsgKeySetting MsgKeyParamsLoadSetting();

// The client's side: x from the seed; public = g^x, secret = serverPublic^x.
void MsgKeyAgreement(const MsgKeyParams& params, const uint8_t seed[20], BigNum* clientPublic, BigNum* secret);
// The first 20 bytes of a number, little-endian, zero-padded.
void MsgKeyLowBytes(const BigNum& number, uint8_t out[20]);
