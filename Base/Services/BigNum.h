// Unsigned integers of any size for the key agreement of the message
// connection: construction from a word or bytes, export as bytes, comparison,
// small shifts, multiplication, division with remainder, modular power and
// the seeded generator that makes the secret exponent.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"

// Words least significant first, always normalized: the top stored word is
// never 0 and zero is the empty array.
class BigNum {
public:
    using Val = uint32_t;
    static constexpr unsigned CHUNK = 64;

    BigNum() : m_val(CHUNK) {}

    unsigned Count() const { return m_val.Count(); }
    Val operator[](unsigned index) const { return m_val[index]; }
    const Val* Ptr() const { return m_val.Ptr(); }

    TArray<Val> m_val;
};

void BigNumFromU32(BigNum* dst, uint32_t value);
// Little-endian bytes; a count that is not a multiple of 4 is padded with
// zero bytes at the top.
void BigNumFromBytes(BigNum* dst, uint32_t bytes, const void* data);
// The words as little-endian bytes, 4 per stored word (so leading zero bytes
// of the top word are included).
const void* BigNumGetBytes(const BigNum& number, uint32_t* bytes);

// 1, 0 or -1.
int BigNumCompare(const BigNum& a, const BigNum& b);

// Shifts by 0 to 31 bits. dst may be src.
void BigNumShiftLeft(BigNum* dst, const BigNum& src, unsigned bits);
void BigNumShiftRight(BigNum* dst, const BigNum& src, unsigned bits);

// dst may be either operand.
void BigNumMul(BigNum* dst, const BigNum& a, const BigNum& b);
void BigNumSquare(BigNum* dst, const BigNum& a);

// Knuth's algorithm D. quotient or remainder may be null but not the same
// number; either may be the numerator. The denominator must not be 0.
void BigNumDivide(const BigNum& numerator, const BigNum& denominator, BigNum* quotient, BigNum* remainder);

// The number whose bits firstBit .. firstBit + bitCount - 1 are 1.
void BigNumSetBits(BigNum* dst, unsigned firstBit, unsigned bitCount);

// base ^ exponent mod modulus (an exponent of 0 gives 1). dst may be any input.
void BigNumPowMod(BigNum* dst, const BigNum& base, const BigNum& exponent, const BigNum& modulus);

// A number of at most bitCount bits from the seed, which it updates (the seed
// may not be dst).
void BigNumRandom(BigNum* dst, unsigned bitCount, BigNum* seed);
