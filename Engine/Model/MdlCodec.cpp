// Value codes of compact model files (see MdlCodec.h).
#include "Engine/Model/MdlCodec.h"

#include "Base/Rtl/Log.h"

#include <cmath>
#include <cstdint>

// Decodes the packed values of compact model files. The two delta decoders read bytes through the
// caller's cursor, check each byte against end before reading it, and move the cursor only on
// success. The vector and angle functions are plain arithmetic on 16-bit words, with
// MdlQuatFromAngleWords building on MdlAngleFromWord. No state is kept between calls, so the
// caller passes in the previous angle word.
bool ExpandSignedDeltaVLEToWord(const uint8_t** cursor, const uint8_t* end, uint16_t* out, uint16_t previous) {
    const uint8_t* p = *cursor;
    unsigned level = 0;
    uint32_t value = 0;
    bool subtract = false;
    if (p >= end)
        goto fail;
    // Six value bits, the sign in 0x40 and a continuation mark in 0x80. For example, 0xC5 0x02
    // means subtract 5 + (2 << 6) = 133, which takes a previous 200 to 67.
    value = *p & 0x3F;
    subtract = (*p & 0x40) != 0;
    if (*p++ & 0x80) {
        level = 1;
        if (p >= end)
            goto fail;
        value |= uint32_t(*p & 0x7F) << 6;
        if (*p++ & 0x80) {
            level = 2;
            if (p >= end)
                goto fail;
            // Thirteen bits are already used, so the third byte may add only three to fill a word.
            // The sum below wraps at 65536: 2 minus 5 gives 65533.
            if (*p >= 8) {
                level = 3;
                goto fail;
            }
            value |= uint32_t(*p++) << 13;
        }
    }
    *out = uint16_t(subtract ? previous - value : previous + value);
    *cursor = p;
    return true;
fail:
    LogWrite(LOG_ERROR, "ExpandSignedDeltaVLEToWord() parse error lvl(%d)", int(level));
    return false;
}

bool ExpandUnsignedDeltaDeltaVLEToDword(uint32_t* out, const uint8_t** cursor, const uint8_t* end, uint32_t count) {
    const uint8_t* p = *cursor;
    // Starting from zeros, the first code is the first time itself and the second is predicted as
    // twice that. The bytes 0x4A 0x40 0x03 (+10, +0, -3) give 10, 20 and 30 - 3 = 27.
    uint32_t last1 = 0, last2 = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (p >= end)
            return false;  // no message for a missing first byte
        // The sign bit has the opposite sense to the one in the angle code: set means add.
        const bool add = (*p & 0x40) != 0;
        uint32_t value = *p & 0x3F;
        bool more = (*p++ & 0x80) != 0;
        for (unsigned level = 0; more; ++level) {
            if (p >= end) {
                LogWrite(LOG_ERROR, "ExpandUnsignedDeltaDeltaVLEToDword() parse error lvl(%d)", int(level));
                return false;
            }
            // Three continuation bytes have brought the value to 6 + 21 = 27 bits, so the last one
            // may hold only five more and has no continuation mark.
            if (level == 3) {
                if (*p >= 32) {
                    LogWrite(LOG_ERROR, "ExpandUnsignedDeltaDeltaVLEToDword() parse error lvl(%d)", 4);
                    return false;
                }
                value |= uint32_t(*p++) << 27;
                break;
            }
            value |= uint32_t(*p & 0x7F) << (6 + 7 * level);
            more = (*p++ & 0x80) != 0;
        }
        // Worked out without wrapping: a code that would take a time below
        // zero or past 32 bits is as wrong as one that goes back.
        const int64_t predicted = int64_t(last1) + (int64_t(last1) - int64_t(last2));
        const int64_t wide = add ? predicted + value : predicted - value;
        const uint32_t next = uint32_t(wide);
        // An equal time is accepted; only a step back is refused. Values already written to out
        // stay there after a failure.
        if (wide < int64_t(last1) || wide > int64_t(UINT32_MAX)) {
            LogWrite(LOG_ERROR, "ExpandUnsignedDeltaDeltaVLEToDword() decomp error %u %u %u %u", next, last1, last2,
                     value);
            LogWrite(LOG_ERROR, "ExpandUnsignedDeltaDeltaVLEToDword() parse error lvl(%d)", 5);
            return false;
        }
        out[i] = next;
        last2 = last1;
        last1 = next;
    }
    *cursor = p;
    return true;
}

MdlVec3 MdlUnpackVector(uint16_t x16, uint16_t y16) {
    // Maps 0..65535 onto -1..1. The y word has only 15 bits for this, as its top bit is the sign
    // of z.
    const float x = float(x16) * 2.0f / 65535.0f - 1.0f;
    const float y = float(y16 & 0x7FFF) * 2.0f / 32767.0f - 1.0f;
    // The clamp keeps the square root below from a negative argument. Words 0xFFFF and 0x7FFF give
    // x = y = 1, so z is 0 and the division by the length brings the result to about (0.707,
    // 0.707, 0).
    const float xy = std::fmin(x * x + y * y, 1.0f);
    float z = std::sqrt(1.0f - xy);
    if (y16 & 0x8000)
        z = -z;
    // Words outside the unit disc (x*x + y*y > 1) would give a vector longer
    // than 1; a file must not be able to stop the program that way.
    const float length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0f))
        return {0.0f, 0.0f, 1.0f};
    return {x / length, y / length, z / length};
}

float MdlAngleFromWord(uint16_t word) {
    // The factor is 2 * pi / 65535, so word 0 is -pi and 65535 is +pi. Zero falls between 32767
    // and 32768, so no word stands for it exactly.
    return float(word) * 9.5875264e-05f - 3.1415927f;
}

void MdlQuatFromAngleWords(uint16_t aw, uint16_t bw, uint16_t cw, float q[4]) {
    const float a = MdlAngleFromWord(aw), b = MdlAngleFromWord(bw), c = MdlAngleFromWord(cw);
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const float cc = std::cos(c), sc = std::sin(c);
    // Rows of Rx(a) * Ry(b) * Rz(c), row-vector convention.
    const float rx[3][3] = {{1, 0, 0}, {0, ca, sa}, {0, -sa, ca}};
    const float ry[3][3] = {{cb, 0, -sb}, {0, 1, 0}, {sb, 0, cb}};
    const float rz[3][3] = {{cc, sc, 0}, {-sc, cc, 0}, {0, 0, 1}};
    float xy[3][3], m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            xy[i][j] = rx[i][0] * ry[0][j] + rx[i][1] * ry[1][j] + rx[i][2] * ry[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = xy[i][0] * rz[0][j] + xy[i][1] * rz[1][j] + xy[i][2] * rz[2][j];
    // Largest-diagonal conversion; m is the transpose of the column-vector
    // matrix, hence m12 - m21 where column-vector texts have m21 - m12.
    const float t = m[0][0] + m[1][1] + m[2][2];
    // Here s is twice w. The branches pick a component that is large enough to divide by, which
    // keeps the divisor away from zero.
    if (t > 0.0f) {
        const float s = std::sqrt(t + 1.0f);
        q[3] = s * 0.5f;
        q[0] = (m[1][2] - m[2][1]) / (2.0f * s);
        q[1] = (m[2][0] - m[0][2]) / (2.0f * s);
        q[2] = (m[0][1] - m[1][0]) / (2.0f * s);
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        // A half turn about x has the diagonal 1, -1, -1 and a trace of -1, so it lands here: s =
        // 2 and q = (1, 0, 0, 0).
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]);
        q[0] = s * 0.5f;
        q[1] = (m[0][1] + m[1][0]) / (2.0f * s);
        q[2] = (m[2][0] + m[0][2]) / (2.0f * s);
        q[3] = (m[1][2] - m[2][1]) / (2.0f * s);
    } else if (m[1][1] >= m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]);
        q[1] = s * 0.5f;
        q[0] = (m[0][1] + m[1][0]) / (2.0f * s);
        q[2] = (m[1][2] + m[2][1]) / (2.0f * s);
        q[3] = (m[2][0] - m[0][2]) / (2.0f * s);
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]);
        q[2] = s * 0.5f;
        q[0] = (m[2][0] + m[0][2]) / (2.0f * s);
        q[1] = (m[1][2] + m[2][1]) / (2.0f * s);
        q[3] = (m[0][1] - m[1][0]) / (2.0f * s);
    }
}
