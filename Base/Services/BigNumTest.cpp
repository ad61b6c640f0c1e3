/*
 * Checks the BigNum functions against fixed expected values and against GMP as the reference. In
 * the GMP tests, operands are built as BigNum, copied into mpz_t variables by ToMpz, run through
 * both libraries and compared by Equal. The random generators have fixed seeds, so a reported
 * round number leads back to the same operands. The mpz_t variables are initialized once per test
 * and reused from round to round.
 */
#include "Base/Services/BigNum.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Conversions to and from GMP through little-endian words.
void ToMpz(mpz_t out, const BigNum& n) {
    // The -1 means least significant word first, matching BigNum's storage; the zeros mean native
    // byte order and no unused bits per word. A count of 0 gives the value 0. out must already be
    // initialized.
    mpz_import(out, n.Count(), -1, sizeof(uint32_t), 0, 0, n.Ptr());
}

// Compares values, not word counts: GMP drops zero top words on import. The tests with fixed
// values check trimming through Count().
bool Equal(const BigNum& n, const mpz_t v) {
    mpz_t t;
    mpz_init(t);
    ToMpz(t, n);
    bool same = mpz_cmp(t, v) == 0;
    mpz_clear(t);
    return same;
}

// Random operands with the shapes that stress division: runs of all-ones
// and all-zero words, and top words near the base.
BigNum Operand(std::mt19937& rng, unsigned words) {
    std::vector<uint32_t> w(words);
    for (auto& x : w) {
        // About a quarter of the words are all ones, a quarter are 0 and half are random.
        switch (rng() % 4) {
            case 0:
                x = 0xFFFFFFFFu;
                break;
            case 1:
                x = 0;
                break;
            default:
                x = (uint32_t)rng();
        }
    }
    // A nonzero top word keeps BigNumFromBytes from trimming, so the result has exactly the
    // requested word count and is 0 only for words == 0. The check also keeps back() off an empty
    // vector.
    if (words)
        w.back() |= rng() % 2 ? 0x80000000u : 1u;
    BigNum n;
    BigNumFromBytes(&n, words * 4, w.data());
    return n;
}

TEST(BigNum, BytesAndWords) {
    const uint8_t five[] = {1, 2, 3, 4, 5};
    BigNum n;
    BigNumFromBytes(&n, 5, five);
    ASSERT_EQ(n.Count(), 2u);
    EXPECT_EQ(n[0], 0x04030201u);
    EXPECT_EQ(n[1], 5u);
    uint32_t bytes = 0;
    const uint8_t* out = static_cast<const uint8_t*>(BigNumGetBytes(n, &bytes));
    // Export works in whole words, so five bytes in come back as eight, the last three 0.
    ASSERT_EQ(bytes, 8u);
    EXPECT_EQ(out[4], 5);
    EXPECT_EQ(out[7], 0);

    // Nine bytes fill three words, and all three are trimmed away.
    const uint8_t zeros[9] = {};
    BigNumFromBytes(&n, 9, zeros);
    EXPECT_EQ(n.Count(), 0u);
    BigNumGetBytes(n, &bytes);
    EXPECT_EQ(bytes, 0u);
    BigNumFromU32(&n, 0);
    EXPECT_EQ(n.Count(), 0u);
}

TEST(BigNum, SmallCases) {
    BigNum a, b, q, r;
    BigNumFromU32(&a, 3);
    BigNumFromU32(&b, 5);
    BigNum m;
    BigNumFromU32(&m, 7);
    BigNum p;
    // Exponent 5 is binary 101, so the accumulator goes 1, 3, then 9 mod 7 = 2, then 2 * 2 * 3 mod
    // 7 = 5.
    BigNumPowMod(&p, a, b, m);
    ASSERT_EQ(p.Count(), 1u);
    EXPECT_EQ(p[0], 5u);  // 3^5 mod 7

    // A new BigNum has no words and so is 0; as exponent it gives the bit loop nothing to do and
    // the accumulator keeps its initial 1.
    BigNum zero;
    BigNumPowMod(&p, a, zero, m);
    ASSERT_EQ(p.Count(), 1u);
    EXPECT_EQ(p[0], 1u);
    BigNum one;
    BigNumFromU32(&one, 1);
    BigNumFromU32(&a, 100);
    BigNumPowMod(&p, a, one, m);
    EXPECT_EQ(p[0], 2u);  // 100 mod 7

    // A smaller numerator divides to 0 with itself as the remainder.
    BigNumDivide(b, m, &q, &r);
    EXPECT_EQ(q.Count(), 0u);
    EXPECT_EQ(BigNumCompare(r, b), 0);

    // Bits 33 and 34 are bits 1 and 2 of the second word, hence 6. With more words than b, a
    // compares greater without a look at the words.
    BigNumSetBits(&a, 33, 2);
    ASSERT_EQ(a.Count(), 2u);
    EXPECT_EQ(a[0], 0u);
    EXPECT_EQ(a[1], 6u);
    EXPECT_EQ(BigNumCompare(a, b), 1);
    EXPECT_EQ(BigNumCompare(b, a), -1);
}

TEST(BigNum, MatchesGmpOnRandomOperands) {
    std::mt19937 rng(1);
    mpz_t x, y, want, wantR;
    mpz_inits(x, y, want, wantR, nullptr);
    for (int round = 0; round < 3000; ++round) {
        BigNum a = Operand(rng, rng() % 40);
        // At least one word, so the denominator is never 0. One word takes the short division
        // loop, two or more the division core, and a may be shorter than b or 0.
        BigNum b = Operand(rng, 1 + rng() % 20);
        ToMpz(x, a);
        ToMpz(y, b);

        BigNum c;
        BigNumMul(&c, a, b);
        mpz_mul(want, x, y);
        ASSERT_TRUE(Equal(c, want)) << round;

        BigNumSquare(&c, a);
        mpz_mul(want, x, x);
        ASSERT_TRUE(Equal(c, want)) << round;

        BigNum q, r;
        BigNumDivide(a, b, &q, &r);
        mpz_tdiv_qr(want, wantR, x, y);
        ASSERT_TRUE(Equal(q, want)) << round;
        ASSERT_TRUE(Equal(r, wantR)) << round;

        // 0 to 31 is the full range the shifts accept. 0 matters because it must bypass the shift
        // by VAL_BITS - bits, which would be 32 and undefined.
        unsigned s = rng() % 32;
        BigNumShiftLeft(&c, a, s);
        mpz_mul_2exp(want, x, s);
        ASSERT_TRUE(Equal(c, want)) << round;
        BigNumShiftRight(&c, a, s);
        mpz_tdiv_q_2exp(want, x, s);
        ASSERT_TRUE(Equal(c, want)) << round;
    }
    mpz_clears(x, y, want, wantR, nullptr);
}

// The add-back step of division runs when the estimated quotient word is one
// too large; these operands (from Knuth's exercises and Hacker's Delight)
// reach it.
TEST(BigNum, DivisionAddBack) {
    struct Case {
        std::vector<uint32_t> u, v;
    };
    // Words are least significant first. In the second case normalizing shifts by 2, making the
    // denominator {4, 0, 0x80000000} and the numerator {12, 0, 0, 2}. The estimate is 2^33 / 2^31
    // = 4, but 4 * 4 = 16 exceeds the low word 12, so the subtraction goes negative and adding
    // back leaves 3.
    const Case cases[] = {
        {{0x00000000, 0x00000000, 0x80000000, 0x7FFFFFFF}, {0x00000001, 0x00000000, 0x80000000}},
        {{0x00000003, 0x00000000, 0x80000000}, {0x00000001, 0x00000000, 0x20000000}},
        {{0x00000000, 0xFFFFFFFE, 0x00008000}, {0xFFFFFFFF, 0x00008000}},
        {{0x00000000, 0x0000FFFE, 0x00008000}, {0x0000FFFF, 0x00008000}},
    };
    mpz_t x, y, q, r;
    mpz_inits(x, y, q, r, nullptr);
    for (const Case& c : cases) {
        BigNum u, v, bq, br;
        BigNumFromBytes(&u, (uint32_t)c.u.size() * 4, c.u.data());
        BigNumFromBytes(&v, (uint32_t)c.v.size() * 4, c.v.data());
        ToMpz(x, u);
        ToMpz(y, v);
        mpz_tdiv_qr(q, r, x, y);
        BigNumDivide(u, v, &bq, &br);
        EXPECT_TRUE(Equal(bq, q));
        EXPECT_TRUE(Equal(br, r));
        // Remainder in place of the numerator.
        BigNumDivide(u, v, nullptr, &u);
        // u can be overwritten because the division core works on a shifted copy of it.
        EXPECT_TRUE(Equal(u, r));
    }
    mpz_clears(x, y, q, r, nullptr);
}

TEST(BigNum, PowModMatchesGmp) {
    std::mt19937 rng(2);
    mpz_t b, e, m, want;
    mpz_inits(b, e, m, want, nullptr);
    for (int round = 0; round < 200; ++round) {
        unsigned words = round < 100 ? 16 : 1 + rng() % 8;
        // The base can be 0 or one word longer than the modulus, which exercises the reduction
        // before the power loop.
        BigNum base = Operand(rng, rng() % (words + 2));
        BigNum exponent = Operand(rng, 1 + rng() % words);
        BigNum modulus = Operand(rng, words);
        // Odd moduli take the Montgomery path, even ones the division path.
        if (round % 2)
            modulus.m_val[0] |= 1;
        else if (modulus.Count() > 1)
            modulus.m_val[0] &= ~1u;
        // Even rounds leave a one-word modulus as drawn, since clearing its low bit could turn 1
        // into 0, which is no valid modulus. A modulus of 1 is skipped.
        if (modulus.Count() == 1 && modulus[0] <= 1)
            continue;
        ToMpz(b, base);
        ToMpz(e, exponent);
        ToMpz(m, modulus);
        mpz_powm(want, b, e, m);
        BigNum got;
        BigNumPowMod(&got, base, exponent, modulus);
        ASSERT_TRUE(Equal(got, want)) << round;
    }
    mpz_clears(b, e, m, want, nullptr);
}

TEST(BigNum, SeededGeneratorIsRepeatableAndAdvancesTheSeed) {
    const uint32_t seedWords[5] = {0x12345678, 0x9ABCDEF0, 1, 2, 3};
    BigNum seedA, seedB, a, b;
    BigNumFromBytes(&seedA, 20, seedWords);
    BigNumFromBytes(&seedB, 20, seedWords);
    BigNumRandom(&a, 512, &seedA);
    BigNumRandom(&b, 512, &seedB);
    EXPECT_LE(a.Count(), 16u);
    // 512 bits make 16 words, but a top word that comes out 0 would be trimmed.
    EXPECT_GE(a.Count(), 15u);
    EXPECT_EQ(BigNumCompare(a, b), 0);
    BigNum original;
    BigNumFromBytes(&original, 20, seedWords);
    // Besides changing the words, 16 outputs over five seed words end at index 16 % 5 = 1, so the
    // seed is also rotated by one word.
    EXPECT_NE(BigNumCompare(seedA, original), 0);
    BigNumRandom(&b, 512, &seedA);
    EXPECT_NE(BigNumCompare(a, b), 0);

    // The first output word follows the generator's rule.
    uint32_t s = seedWords[0] ^ 123459876u;
    // Each output word takes two steps and keeps the low 16 bits of both, the first step's as the
    // low half. The product wraps at 32 bits before the mask, as in BigNumRandom.
    s = (s * 48271u + s / 44488u) & 0x7FFFFFFFu;
    uint32_t low = s & 0xFFFF;
    s = (s * 48271u + s / 44488u) & 0x7FFFFFFFu;
    EXPECT_EQ(a[0], low | (s & 0xFFFF) << 16);

    // An odd bit count masks the top word.
    BigNum seedC, c;
    // seedC is empty, and BigNumRandom gives such a seed one zero word to work on. 37 bits need
    // two words, the top one keeping 37 % 32 = 5 bits, so it stays below 32.
    BigNumRandom(&c, 37, &seedC);
    EXPECT_LE(c.Count(), 2u);
    // The top word may have been trimmed, and then c[1] does not exist.
    if (c.Count() == 2) {
        EXPECT_LT(c[1], 32u);
    }
}

}  // namespace
