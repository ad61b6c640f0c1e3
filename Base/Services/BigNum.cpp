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

// Knuth's algorithm D on normalized words: u holds m + n + 1 words (the
// numerator shifted left), v holds n >= 2 words with its top bit set. On
// return the low n words of u are the shifted remainder; q, when given,
// receives the m + 1 quotient words.
void BigNumDivCore(Val* u, unsigned m, const Val* v, unsigned n, Val* q) {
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
        if (q)
            q[j] = (Val)qhat;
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

    BigNumDivCore(u, m, v, n, qw);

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

namespace {

// Left to right, two exponent bits at a time: once a nonzero digit has been
// used, square twice per digit; multiply by table[digit] (base to the power
// 1, 2 or 3) for a nonzero digit. acc starts as 1 in the caller's form.
template <class W, class MulMod>
void BigNumPowWindow(const BigNum& exponent, W* acc, W* const table[4], MulMod mulMod) {
    bool started = false;
    for (unsigned w = exponent.Count(); w-- > 0;) {
        for (int shift = VAL_BITS - 2; shift >= 0; shift -= 2) {
            unsigned digit = (exponent[w] >> shift) & 3;
            if (started) {
                mulMod(acc, acc, acc);
                mulMod(acc, acc, acc);
            }
            if (digit) {
                mulMod(acc, acc, table[digit]);
                started = true;
            }
        }
    }
}

// Modular power on fixed n-word buffers (n >= 2): the modulus is normalized
// once, and every product is reduced by the division core in place, so the
// loop allocates nothing.
class CPowModWords {
public:
    explicit CPowModWords(const BigNum& modulus) : m_n(modulus.Count()) {
        m_shift = VAL_BITS - 1 - HighBitPos(modulus[m_n - 1]);
        m_buf.SetCount(m_n * 7 + 1);
        memset(m_buf.Ptr(), 0, m_buf.Bytes());
        Val* v = V();
        for (unsigned i = m_n; i-- > 0;)
            v[i] = (modulus[i] << m_shift) | (m_shift && i ? modulus[i - 1] >> (VAL_BITS - m_shift) : 0);
    }

    // dst (n words) = a * b mod modulus; dst may be a or b.
    void MulMod(Val* dst, const Val* a, const Val* b) {
        Val* prod = Prod();
        MulWords(prod, a, m_n, b, m_n);
        Val* u = prod;  // 2n + 1 words: shifted in place from the top
        u[2 * m_n] = m_shift ? prod[2 * m_n - 1] >> (VAL_BITS - m_shift) : 0;
        for (unsigned i = 2 * m_n; i-- > 0;)
            u[i] = (prod[i] << m_shift) | (m_shift && i ? prod[i - 1] >> (VAL_BITS - m_shift) : 0);
        BigNumDivCore(u, m_n, V(), m_n, nullptr);
        for (unsigned i = 0; i < m_n; ++i)
            dst[i] = (u[i] >> m_shift) | (m_shift ? u[i + 1] << (VAL_BITS - m_shift) : 0);
    }

    unsigned m_n;
    unsigned m_shift;
    TArray<Val> m_buf;  // v[n], prod[2n + 1], three table entries and the accumulator

    Val* V() { return m_buf.Ptr(); }
    Val* Prod() { return m_buf.Ptr() + m_n; }
    Val* Entry(unsigned k) { return m_buf.Ptr() + m_n * (2 + k) + 1; }  // k = 1..3
    Val* Acc() { return m_buf.Ptr() + m_n * 6 + 1; }
};

// Montgomery multiplication on 64-bit limbs for odd moduli (the key
// agreement's modulus is prime): no division inside the loop.
class CMontgomery {
public:
    explicit CMontgomery(const BigNum& modulus) : m_k((modulus.Count() + 1) / 2) {
        m_buf.SetCount(m_k * 4 + 2);
        memset(m_buf.Ptr(), 0, m_buf.Bytes());
        ToLimbs(Mod(), modulus);
        uint64_t m0 = Mod()[0];
        uint64_t inv = m0;  // correct to 3 bits for odd m0; each step doubles that
        for (int i = 0; i < 5; ++i)
            inv *= 2 - m0 * inv;
        m_modInv = 0 - inv;
    }

    unsigned Limbs() const { return m_k; }

    void ToLimbs(uint64_t* out, const BigNum& n) const {
        for (unsigned i = 0; i < m_k; ++i) {
            uint64_t lo = 2 * i < n.Count() ? n[2 * i] : 0;
            uint64_t hi = 2 * i + 1 < n.Count() ? n[2 * i + 1] : 0;
            out[i] = lo | hi << 32;
        }
    }

    // out = a * b / R mod modulus (R = 2^(64 k)); out may be a or b.
    void Mul(uint64_t* out, const uint64_t* a, const uint64_t* b) {
        using U128 = unsigned __int128;
        const uint64_t* mod = Mod();
        uint64_t* t = T();  // k + 2 limbs
        memset(t, 0, sizeof(uint64_t) * (m_k + 2));
        for (unsigned i = 0; i < m_k; ++i) {
            uint64_t carry = 0;
            for (unsigned j = 0; j < m_k; ++j) {
                U128 x = (U128)a[j] * b[i] + t[j] + carry;
                t[j] = (uint64_t)x;
                carry = (uint64_t)(x >> 64);
            }
            U128 top = (U128)t[m_k] + carry;
            t[m_k] = (uint64_t)top;
            t[m_k + 1] = (uint64_t)(top >> 64);

            uint64_t m = t[0] * m_modInv;
            U128 x = (U128)m * mod[0] + t[0];
            carry = (uint64_t)(x >> 64);
            for (unsigned j = 1; j < m_k; ++j) {
                x = (U128)m * mod[j] + t[j] + carry;
                t[j - 1] = (uint64_t)x;
                carry = (uint64_t)(x >> 64);
            }
            top = (U128)t[m_k] + carry;
            t[m_k - 1] = (uint64_t)top;
            t[m_k] = t[m_k + 1] + (uint64_t)(top >> 64);
        }
        // t < 2 * modulus: subtract once when needed.
        bool ge = t[m_k] != 0;
        if (!ge) {
            ge = true;
            for (unsigned j = m_k; j-- > 0;) {
                if (t[j] != mod[j]) {
                    ge = t[j] > mod[j];
                    break;
                }
            }
        }
        if (ge) {
            uint64_t borrow = 0;
            for (unsigned j = 0; j < m_k; ++j) {
                U128 d = (U128)t[j] - mod[j] - borrow;
                t[j] = (uint64_t)d;
                borrow = (uint64_t)(d >> 64) & 1;
            }
        }
        memcpy(out, t, sizeof(uint64_t) * m_k);
    }

    uint64_t* Mod() { return m_buf.Ptr(); }
    uint64_t* T() { return m_buf.Ptr() + m_k; }

private:
    unsigned m_k;
    uint64_t m_modInv = 0;  // -modulus^-1 mod 2^64
    TArray<uint64_t> m_buf;
};

// base (already reduced) ^ exponent mod an odd modulus of two or more words.
void BigNumPowModOdd(BigNum* dst, const BigNum& base, const BigNum& exponent, const BigNum& modulus) {
    CMontgomery mont(modulus);
    const unsigned k = mont.Limbs();
    // R mod m and R^2 mod m convert into Montgomery form.
    BigNum r, r2;
    BigNumSetBits(&r, 64 * k, 1);
    BigNumDivide(r, modulus, nullptr, &r);
    BigNumSquare(&r2, r);
    BigNumDivide(r2, modulus, nullptr, &r2);

    TArray<uint64_t> buf;
    buf.SetCount(k * 7);
    memset(buf.Ptr(), 0, buf.Bytes());
    uint64_t* table[4] = {nullptr, buf.Ptr(), buf.Ptr() + k, buf.Ptr() + 2 * k};
    uint64_t* acc = buf.Ptr() + 3 * k;
    uint64_t* r2Limbs = buf.Ptr() + 4 * k;
    uint64_t* one = buf.Ptr() + 5 * k;
    mont.ToLimbs(r2Limbs, r2);
    mont.ToLimbs(table[1], base);
    mont.Mul(table[1], table[1], r2Limbs);
    mont.Mul(table[2], table[1], table[1]);
    mont.Mul(table[3], table[2], table[1]);
    mont.ToLimbs(acc, r);  // 1 in Montgomery form

    BigNumPowWindow(exponent, acc, table,
                    [&](uint64_t* d, const uint64_t* a, const uint64_t* b) { mont.Mul(d, a, b); });
    one[0] = 1;
    mont.Mul(acc, acc, one);

    dst->m_val.SetCount(2 * k);
    for (unsigned i = 0; i < k; ++i) {
        dst->m_val[2 * i] = (Val)acc[i];
        dst->m_val[2 * i + 1] = (Val)(acc[i] >> 32);
    }
    BigNumTrim(dst);
}

}  // namespace

void BigNumPowMod(BigNum* dst, const BigNum& base, const BigNum& exponent, const BigNum& modulus) {
    ASSERT(dst);
    BigNumAssertNormal(exponent);
    const unsigned n = modulus.Count();
    ASSERTMSG(n && modulus[n - 1], "b.Count() && b[b.Count() - 1]");
    BigNum reduced;
    BigNumDivide(base, modulus, nullptr, &reduced);

    if (n == 1) {
        // One-word modulus: plain 64-bit arithmetic.
        uint64_t m = modulus[0];
        uint64_t b = reduced.Count() ? reduced[0] : 0;
        uint64_t acc = 1;
        for (unsigned w = exponent.Count(); w-- > 0;)
            for (int bit = VAL_BITS - 1; bit >= 0; --bit) {
                acc = acc * acc % m;
                if ((exponent[w] >> bit) & 1)
                    acc = acc * b % m;
            }
        BigNumFromU32(dst, (uint32_t)acc);
        return;
    }

    if (modulus[0] & 1) {
        BigNumPowModOdd(dst, reduced, exponent, modulus);
        return;
    }

    CPowModWords words(modulus);
    // Powers 1 to 3 of the base, for two exponent bits at a time.
    if (reduced.Count())
        memcpy(words.Entry(1), reduced.Ptr(), sizeof(Val) * reduced.Count());
    words.MulMod(words.Entry(2), words.Entry(1), words.Entry(1));
    words.MulMod(words.Entry(3), words.Entry(2), words.Entry(1));
    Val* acc = words.Acc();
    acc[0] = 1;
    Val* table[4] = {nullptr, words.Entry(1), words.Entry(2), words.Entry(3)};
    BigNumPowWindow(exponent, acc, table, [&](Val* d, const Val* a, const Val* b) { words.MulMod(d, a, b); });
    dst->m_val.SetCount(n);
    memcpy(dst->m_val.Ptr(), acc, sizeof(Val) * n);
    BigNumTrim(dst);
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
