// Multi-word arithmetic on 32-bit words with 64-bit intermediates.
#include "Base/Services/BigNum.h"

#include <cstring>

#include "Base/Rtl/Assert.h"

namespace {

using Val = BigNum::Val;
constexpr unsigned VAL_BITS = 8 * sizeof(Val);

void BigNumTrim(BigNum* n) {
    unsigned count = n->Count();
    while (count && !n->m_val.Ptr()[count - 1])
        --count;
    n->m_val.ShrinkCount(count);
}

void BigNumAssertNormal(const BigNum& n) {
    unsigned thisCount = n.Count();
    ASSERT(!thisCount || n.Ptr()[thisCount - 1]);
}

unsigned HighBitPos(Val v) {
    return VAL_BITS - 1 - (unsigned)__builtin_clz(v);
}

// Schoolbook product of a (na words) and b (nb words) into out (na + nb words).
void MulWords(Val* out, const Val* a, unsigned na, const Val* b, unsigned nb) {
    memset(out, 0, sizeof(Val) * (na + nb));
    for (unsigned i = 0; i < na; ++i) {
        uint64_t carry = 0;
        uint64_t ai = a[i];
        for (unsigned j = 0; j < nb; ++j) {
            uint64_t t = ai * b[j] + out[i + j] + carry;
            out[i + j] = (Val)t;
            carry = t >> VAL_BITS;
        }
        out[i + nb] = (Val)carry;
    }
}

}  // namespace

void BigNumFromU32(BigNum* dst, uint32_t value) {
    ASSERT(dst);
    dst->m_val.SetCount(value ? 1 : 0);
    if (value)
        dst->m_val[0] = value;
}

void BigNumFromBytes(BigNum* dst, uint32_t bytes, const void* data) {
    ASSERT(dst);
    ASSERTMSG(data || !bytes, "data || !bytes");
    unsigned words = (unsigned)(((uint64_t)bytes + 3) / 4);
    dst->m_val.SetCount(words);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (unsigned w = 0; w < words; ++w) {
        Val v = 0;
        for (unsigned b = 0; b < 4 && 4 * w + b < bytes; ++b)
            v |= (Val)p[4 * w + b] << (8 * b);
        dst->m_val[w] = v;
    }
    BigNumTrim(dst);
}

const void* BigNumGetBytes(const BigNum& number, uint32_t* bytes) {
    ASSERT(bytes);
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are exported as little-endian bytes");
    *bytes = number.Count() * (uint32_t)sizeof(Val);
    return number.Ptr();
}

int BigNumCompare(const BigNum& a, const BigNum& b) {
    BigNumAssertNormal(a);
    BigNumAssertNormal(b);
    if (a.Count() != b.Count())
        return a.Count() > b.Count() ? 1 : -1;
    for (unsigned i = a.Count(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : -1;
    return 0;
}

void BigNumShiftLeft(BigNum* dst, const BigNum& src, unsigned bits) {
    ASSERTMSG(bits < VAL_BITS, "b < 8 * sizeof(Val)");
    BigNumAssertNormal(src);
    unsigned n = src.Count();
    if (dst != &src)
        dst->m_val = src.m_val;
    if (!bits || !n)
        return;
    dst->m_val.SetCount(n + 1);
    Val* d = dst->m_val.Ptr();
    d[n] = 0;
    for (unsigned i = n + 1; i-- > 1;)
        d[i] = (d[i] << bits) | (d[i - 1] >> (VAL_BITS - bits));
    d[0] <<= bits;
    BigNumTrim(dst);
}

void BigNumShiftRight(BigNum* dst, const BigNum& src, unsigned bits) {
    ASSERTMSG(bits < VAL_BITS, "b < 8 * sizeof(Val)");
    BigNumAssertNormal(src);
    unsigned n = src.Count();
    if (dst != &src)
        dst->m_val = src.m_val;
    if (!bits || !n)
        return;
    Val* d = dst->m_val.Ptr();
    for (unsigned i = 0; i + 1 < n; ++i)
        d[i] = (d[i] >> bits) | (d[i + 1] << (VAL_BITS - bits));
    d[n - 1] >>= bits;
    BigNumTrim(dst);
}

void BigNumMul(BigNum* dst, const BigNum& a, const BigNum& b) {
    ASSERT(dst);
    BigNumAssertNormal(a);
    BigNumAssertNormal(b);
    if (!a.Count() || !b.Count()) {
        dst->m_val.SetCount(0);
        return;
    }
    BigNum product;
    product.m_val.SetCount(a.Count() + b.Count());
    MulWords(product.m_val.Ptr(), a.Ptr(), a.Count(), b.Ptr(), b.Count());
    BigNumTrim(&product);
    dst->m_val = std::move(product.m_val);
}

void BigNumSquare(BigNum* dst, const BigNum& a) {
    BigNumMul(dst, a, a);
}

void BigNumDivide(const BigNum& numerator, const BigNum& denominator, BigNum* quotient, BigNum* remainder) {
    ASSERTMSG(!quotient || quotient != remainder, "instance != remainder");
    BigNumAssertNormal(numerator);
    const unsigned n = denominator.Count();
    ASSERTMSG(n && denominator[n - 1], "b.Count() && b[b.Count() - 1]");

    if (BigNumCompare(numerator, denominator) < 0) {
        if (remainder && remainder != &numerator)
            remainder->m_val = numerator.m_val;
        if (quotient)
            quotient->m_val.SetCount(0);
        return;
    }

    const unsigned m = numerator.Count() - n;
    BigNum q;
    q.m_val.SetCount(m + 1);
    Val* qw = q.m_val.Ptr();

    if (n == 1) {
        uint64_t d = denominator[0], r = 0;
        for (unsigned i = numerator.Count(); i-- > 0;) {
            uint64_t cur = (r << VAL_BITS) | numerator[i];
            qw[i] = (Val)(cur / d);
            r = cur % d;
        }
        BigNumTrim(&q);
        if (remainder)
            BigNumFromU32(remainder, (uint32_t)r);
        if (quotient)
            quotient->m_val = std::move(q.m_val);
        return;
    }

    // Normalize so the denominator's top bit is set.
    const unsigned shift = VAL_BITS - 1 - HighBitPos(denominator[n - 1]);
    TArray<Val> vArr, uArr;
    vArr.SetCount(n);
    uArr.SetCount(numerator.Count() + 1);
    Val* v = vArr.Ptr();
    Val* u = uArr.Ptr();
    for (unsigned i = n; i-- > 0;)
        v[i] = (denominator[i] << shift) | (shift && i ? denominator[i - 1] >> (VAL_BITS - shift) : 0);
    u[numerator.Count()] = shift ? numerator[numerator.Count() - 1] >> (VAL_BITS - shift) : 0;
    for (unsigned i = numerator.Count(); i-- > 0;)
        u[i] = (numerator[i] << shift) | (shift && i ? numerator[i - 1] >> (VAL_BITS - shift) : 0);
    ASSERT(HighBitPos(v[n - 1]) == VAL_BITS - 1);

    const uint64_t base = 1ull << VAL_BITS;
    for (unsigned j = m + 1; j-- > 0;) {
        // Estimate the quotient word from the top two numerator words and
        // correct it with the second denominator word; it is then at most
        // one too large.
        uint64_t top = ((uint64_t)u[j + n] << VAL_BITS) | u[j + n - 1];
        uint64_t qhat = top / v[n - 1];
        uint64_t rhat = top % v[n - 1];
        while (qhat >= base || qhat * v[n - 2] > ((rhat << VAL_BITS) | u[j + n - 2])) {
            --qhat;
            rhat += v[n - 1];
            if (rhat >= base)
                break;
        }
        // Multiply back and subtract.
        uint64_t carry = 0;
        Val borrow = 0;
        for (unsigned i = 0; i < n; ++i) {
            uint64_t p = qhat * v[i] + carry;
            carry = p >> VAL_BITS;
            uint64_t t = (uint64_t)u[i + j] - (Val)p - borrow;
            u[i + j] = (Val)t;
            borrow = (Val)(t >> 63);
        }
        uint64_t t = (uint64_t)u[j + n] - carry - borrow;
        u[j + n] = (Val)t;
        if (t >> 63) {
            // The estimate was one too large: add the denominator back.
            --qhat;
            uint64_t c = 0;
            for (unsigned i = 0; i < n; ++i) {
                uint64_t s = (uint64_t)u[i + j] + v[i] + c;
                u[i + j] = (Val)s;
                c = s >> VAL_BITS;
            }
            u[j + n] = (Val)(u[j + n] + c);
        }
        qw[j] = (Val)qhat;
    }

    if (remainder) {
        // The low n words of u, shifted back.
        remainder->m_val.SetCount(n);
        Val* r = remainder->m_val.Ptr();
        for (unsigned i = 0; i < n; ++i)
            r[i] = (u[i] >> shift) | (shift ? u[i + 1] << (VAL_BITS - shift) : 0);
        BigNumTrim(remainder);
    }
    if (quotient) {
        BigNumTrim(&q);
        quotient->m_val = std::move(q.m_val);
    }
}

void BigNumSetBits(BigNum* dst, unsigned firstBit, unsigned bitCount) {
    ASSERT(dst);
    if (!bitCount) {
        dst->m_val.SetCount(0);
        return;
    }
    unsigned last = firstBit + bitCount - 1;
    unsigned words = last / VAL_BITS + 1;
    dst->m_val.SetCount(words);
    Val* d = dst->m_val.Ptr();
    memset(d, 0, sizeof(Val) * words);
    for (unsigned bit = firstBit; bit <= last; ++bit)
        d[bit / VAL_BITS] |= (Val)1 << (bit % VAL_BITS);
}

void BigNumPowMod(BigNum* dst, const BigNum& base, const BigNum& exponent, const BigNum& modulus) {
    ASSERT(dst);
    BigNumAssertNormal(exponent);
    // Powers 1 to 3 of the base for two exponent bits at a time.
    BigNum table[4];
    BigNumDivide(base, modulus, nullptr, &table[1]);
    BigNumSquare(&table[2], table[1]);
    BigNumDivide(table[2], modulus, nullptr, &table[2]);
    BigNumMul(&table[3], table[2], table[1]);
    BigNumDivide(table[3], modulus, nullptr, &table[3]);

    BigNum acc;
    BigNumFromU32(&acc, 1);
    bool started = false;
    for (unsigned w = exponent.Count(); w-- > 0;) {
        for (int shift = VAL_BITS - 2; shift >= 0; shift -= 2) {
            unsigned digit = (exponent[w] >> shift) & 3;
            if (started) {
                BigNumSquare(&acc, acc);
                BigNumDivide(acc, modulus, nullptr, &acc);
                BigNumSquare(&acc, acc);
                BigNumDivide(acc, modulus, nullptr, &acc);
            }
            if (digit) {
                BigNumMul(&acc, acc, table[digit]);
                BigNumDivide(acc, modulus, nullptr, &acc);
                started = true;
            }
        }
    }
    dst->m_val = std::move(acc.m_val);
}

void BigNumRandom(BigNum* dst, unsigned bitCount, BigNum* seed) {
    ASSERT(dst && seed);
    ASSERTMSG(seed != dst, "seed != this");
    if (!seed->Count())
        seed->m_val.Add(0);
    const unsigned seedWords = seed->Count();
    const unsigned words = (bitCount + VAL_BITS - 1) / VAL_BITS;
    dst->m_val.SetCount(words);
    Val* s = seed->m_val.Ptr();
    unsigned i = 0;
    for (unsigned j = 0; j < words; ++j) {
        uint32_t x = s[i];
        if (j == i)
            x ^= 123459876u;  // the mask of the published generator ran0
        uint32_t halves[2];
        for (uint32_t& half : halves) {
            x = (x * 48271u + x / 44488u) & 0x7FFFFFFFu;
            half = x & 0xFFFF;
        }
        dst->m_val[j] = halves[0] | halves[1] << 16;
        s[i] = x;
        i = (i + 1) % seedWords;
    }
    if (bitCount % VAL_BITS)
        dst->m_val[words - 1] &= ((Val)1 << (bitCount % VAL_BITS)) - 1;
    BigNumTrim(dst);
    if (i) {
        // The next seed word to use becomes word 0.
        TArray<Val> rotated;
        rotated.SetCount(seedWords);
        for (unsigned k = 0; k < seedWords; ++k)
            rotated[k] = s[(i + k) % seedWords];
        seed->m_val = std::move(rotated);
    }
    BigNumTrim(seed);
}
