// Encoders of compact model value codes (see ContentModelCodec.h).
#include "Tools/Content/ContentModelCodec.h"

#include <cmath>

namespace {

// Low byte first, the byte order of the 16-bit fields in the texture-coordinate block below.
void Put16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

}  // namespace

// Differences wrap at 65536 and the shorter way round is coded, so the size never passes 0x8000.
// The first byte holds 6 bits, 0x40 for subtract and 0x80 for "more follows". Example: 300 to 100
// is a subtraction of 200 and gives C8 03.
void ContentEncodeSignedDeltaWord(uint16_t word, uint16_t previous, std::vector<uint8_t>* out) {
    const uint16_t up = uint16_t(word - previous);
    const bool subtract = up > 0x8000;
    const uint32_t value = subtract ? uint16_t(previous - word) : up;
    uint8_t first = uint8_t((value & 0x3F) | (subtract ? 0x40 : 0));
    if (value < 0x40) {
        out->push_back(first);
        return;
    }
    out->push_back(first | 0x80);
    const uint8_t second = uint8_t((value >> 6) & 0x7F);
    if (value < 0x2000) {
        out->push_back(second);
        return;
    }
    out->push_back(second | 0x80);
    // Bits 13 and up; with a size of at most 0x8000 this byte is at most 4 and needs no
    // continuation bit.
    out->push_back(uint8_t(value >> 13));
}

// Codes how far a time misses the one an even spacing predicts, so regular keys take one byte.
// Here 0x40 means add, the reverse of the signed delta word. Times 0, 100, 200, 250 give 40, E4
// 01, 40, 32. On false, the codes of the earlier times are already in out.
bool ContentEncodeDeltaDeltaTimes(const std::vector<uint32_t>& times, std::vector<uint8_t>* out) {
    uint32_t last1 = 0, last2 = 0;
    for (uint32_t t : times) {
        if (t < last1)
            return false;
        const int64_t predicted = int64_t(last1) + (int64_t(last1) - int64_t(last2));
        const int64_t diff = int64_t(t) - predicted;
        const bool add = diff >= 0;
        // Fits 32 bits because the times never go back: a miss is no larger than one step between
        // two times.
        const uint32_t value = uint32_t(add ? diff : -diff);
        uint8_t byte = uint8_t((value & 0x3F) | (add ? 0x40 : 0));
        uint32_t rest = value >> 6;
        if (!rest) {
            out->push_back(byte);
        } else {
            out->push_back(byte | 0x80);
            // Three groups of 7 bits follow the first 6; the 5 bits that can remain go out as a
            // plain last byte.
            for (int level = 0; level < 3; ++level) {
                const uint8_t b = uint8_t(rest & 0x7F);
                rest >>= 7;
                if (!rest) {
                    out->push_back(b);
                    break;
                }
                out->push_back(b | 0x80);
            }
            if (rest)
                out->push_back(uint8_t(rest));
        }
        last2 = last1;
        last1 = t;
    }
    return true;
}

// Z is not stored, only its sign in the top bit of y16, which leaves y 15 bits; its size follows
// from unit length. A zero vector packs as (0, 0, 1).
void ContentPackVector(const float v[3], uint16_t* x16, uint16_t* y16) {
    const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    const double x = len > 0 ? v[0] / len : 0, y = len > 0 ? v[1] / len : 0, z = len > 0 ? v[2] / len : 1;
    *x16 = uint16_t(std::lround((x + 1) * 65535.0 / 2));
    *y16 = uint16_t(std::lround((y + 1) * 32767.0 / 2) | (z < 0 ? 0x8000 : 0));
}

// Angles past either end stick to word 0 or 65535 and do not wrap round.
uint16_t ContentAngleWord(float radians) {
    const double word = std::round((double(radians) + 3.1415927) / 9.5875264e-05);
    return uint16_t(word < 0 ? 0 : word > 65535 ? 65535 : word);
}

void ContentEncodeTexCoords(const std::vector<float>& uv, std::vector<uint8_t>* out) {
    const size_t pairs = uv.size() / 2;
    std::vector<uint16_t> lengths[2];
    std::vector<int16_t> values[2];
    std::vector<uint16_t> fractions(uv.size());
    for (int axis = 0; axis < 2; ++axis)
        for (size_t i = 0; i < pairs; ++i) {
            // Rounding down keeps the fraction positive: -0.25 becomes whole part -1 and fraction
            // 49151.
            const double c = uv[2 * i + axis];
            double whole = std::floor(c);
            long fraction = std::lround((c - whole) * 65535.0);
            if (fraction > 65535) {
                fraction -= 65535;
                whole += 1;
            }
            fractions[2 * i + axis] = uint16_t(fraction);
            const int16_t value = int16_t(whole);
            // A run's length is stored as a word, so a run of 65535 pairs is closed and the same
            // value starts another.
            if (!values[axis].empty() && values[axis].back() == value && lengths[axis].back() < 0xFFFF)
                ++lengths[axis].back();
            else {
                values[axis].push_back(value);
                lengths[axis].push_back(1);
            }
        }
    Put16(out, uint16_t(lengths[0].size()));
    Put16(out, uint16_t(lengths[1].size()));
    for (int axis = 0; axis < 2; ++axis)
        for (uint16_t l : lengths[axis])
            Put16(out, l);
    for (int axis = 0; axis < 2; ++axis)
        for (int16_t v : values[axis])
            Put16(out, uint16_t(v));
    for (uint16_t f : fractions)
        Put16(out, f);
}
