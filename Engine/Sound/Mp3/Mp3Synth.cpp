// The filter banks of the Layer III decoder, in plain floating point: the
// loops run over independent outputs so the compiler can vectorise them.
#include "Engine/Sound/Mp3/Mp3Synth.h"

#include <algorithm>
#include <cstring>

#include "Engine/Sound/Mp3/Mp3Tables.h"

namespace {

void ReorderShort(const Mp3BandTable& bands, uint32_t firstSfb, float* xr) {
    float tmp[576];
    const uint32_t begin = 3u * bands.shortBounds[firstSfb];
    for (uint32_t sfb = firstSfb; sfb < 13; ++sfb) {
        const uint32_t width = bands.shortBounds[sfb + 1] - bands.shortBounds[sfb];
        const uint32_t start = 3u * bands.shortBounds[sfb];
        for (uint32_t w = 0; w < 3; ++w)
            for (uint32_t f = 0; f < width; ++f)
                tmp[start + 3 * f + w] = xr[start + w * width + f];
    }
    memcpy(xr + begin, tmp + begin, (576 - begin) * sizeof(float));
}

void AliasReduce(float* xr, uint32_t boundaries) {
    const float* cs = g_mp3Tables->aliasCs;
    const float* ca = g_mp3Tables->aliasCa;
    for (uint32_t sb = 1; sb <= boundaries; ++sb) {
        float* lo = xr + 18 * sb - 1;
        float* hi = xr + 18 * sb;
        for (uint32_t i = 0; i < 8; ++i) {
            const float a = lo[-int32_t(i)];
            const float b = hi[i];
            lo[-int32_t(i)] = a * cs[i] - b * ca[i];
            hi[i] = b * cs[i] + a * ca[i];
        }
    }
}

// 36-point IMDCT of 18 lines through an 18-point DCT-IV, windowed, with the
// first half added to the overlap and the second half kept as the new one.
void Imdct36(const float* in, const float* window, float* overlap, float* result) {
    float z[18] = {};
    const auto& cosTable = g_mp3Tables->imdctCos36;
    for (uint32_t k = 0; k < 18; ++k) {
        const float x = in[k];
        if (x == 0.0f)
            continue;
        for (uint32_t m = 0; m < 18; ++m)
            z[m] += x * cosTable[k][m];
    }
    float y[36];
    for (uint32_t n = 0; n < 9; ++n)
        y[n] = z[n + 9];
    for (uint32_t n = 9; n < 27; ++n)
        y[n] = -z[26 - n];
    for (uint32_t n = 27; n < 36; ++n)
        y[n] = -z[n - 27];
    for (uint32_t n = 0; n < 18; ++n) {
        result[n] = overlap[n] + y[n] * window[n];
        overlap[n] = y[n + 18] * window[n + 18];
    }
}

// Three 12-point IMDCTs of interleaved short-window lines, overlapped by 6
// into 36 values, then the same overlap-add.
void Imdct12x3(const float* in, float* overlap, float* result) {
    float y[36] = {};
    const auto& cosTable = g_mp3Tables->imdctCos12;
    const float* window = g_mp3Tables->shortWindow;
    for (uint32_t w = 0; w < 3; ++w) {
        float z[6] = {};
        for (uint32_t k = 0; k < 6; ++k) {
            const float x = in[3 * k + w];
            for (uint32_t m = 0; m < 6; ++m)
                z[m] += x * cosTable[k][m];
        }
        float x12[12];
        for (uint32_t i = 0; i < 3; ++i)
            x12[i] = z[i + 3];
        for (uint32_t i = 3; i < 9; ++i)
            x12[i] = -z[8 - i];
        for (uint32_t i = 9; i < 12; ++i)
            x12[i] = -z[i - 9];
        for (uint32_t i = 0; i < 12; ++i)
            y[6 + 6 * w + i] += x12[i] * window[i];
    }
    for (uint32_t n = 0; n < 18; ++n) {
        result[n] = overlap[n] + y[n];
        overlap[n] = y[n + 18];
    }
}

// X[j] = sum over k of s[k] cos(j (2k + 1) pi / 64), j = 0..31. Inputs k and
// 31 - k share their cosines up to the sign (-1)^j, so the even outputs are
// a 16-point DCT of the sums and the odd ones a 16 x 16 product of the
// differences; the 16-point DCT splits the same way once more.
void Dct32(const float* s, float* x) {
    float sum[16], diff[16];
    for (uint32_t k = 0; k < 16; ++k) {
        sum[k] = s[k] + s[31 - k];
        diff[k] = s[k] - s[31 - k];
    }
    float odd[16] = {};
    const auto& odd32 = g_mp3Tables->dctOdd32;
    for (uint32_t k = 0; k < 16; ++k)
        for (uint32_t m = 0; m < 16; ++m)
            odd[m] += diff[k] * odd32[k][m];
    float sum8[8], diff8[8];
    for (uint32_t k = 0; k < 8; ++k) {
        sum8[k] = sum[k] + sum[15 - k];
        diff8[k] = sum[k] - sum[15 - k];
    }
    float even4[8] = {}, odd4[8] = {};
    const auto& even16 = g_mp3Tables->dctEven16;
    const auto& odd16 = g_mp3Tables->dctOdd16;
    for (uint32_t k = 0; k < 8; ++k)
        for (uint32_t n = 0; n < 8; ++n) {
            even4[n] += sum8[k] * even16[k][n];
            odd4[n] += diff8[k] * odd16[k][n];
        }
    for (uint32_t n = 0; n < 8; ++n) {
        x[4 * n] = even4[n];
        x[4 * n + 2] = odd4[n];
    }
    for (uint32_t m = 0; m < 16; ++m)
        x[2 * m + 1] = odd[m];
}

// One time slot of the polyphase synthesis: matrixing of 32 subband samples
// into the ring, then the windowed sum over the last 16 slots.
void SynthSlot(Mp3Stream* mp, uint32_t ch, const float* subbands, int16_t* out, uint32_t stride) {
    const uint32_t pos = mp->synthPos[ch];
    float x[33];
    Dct32(subbands, x);
    x[32] = 0.0f;
    float* v = mp->synthRing[ch][pos];
    for (uint32_t i = 0; i <= 16; ++i)
        v[i] = x[16 + i];
    for (uint32_t i = 17; i < 48; ++i)
        v[i] = -x[48 - i];
    for (uint32_t i = 48; i < 64; ++i)
        v[i] = -x[i - 48];

    alignas(16) float sum[32] = {};
    const auto& window = g_mp3Tables->synthWindow;
    for (uint32_t t = 0; t < 16; t += 2) {
        const float* __restrict even = mp->synthRing[ch][(pos + t) & 15];
        const float* __restrict odd = mp->synthRing[ch][(pos + t + 1) & 15] + 32;
        const float* __restrict d0 = window[t];
        const float* __restrict d1 = window[t + 1];
        for (uint32_t j = 0; j < 32; ++j)
            sum[j] += d0[j] * even[j] + d1[j] * odd[j];
    }
    // Round to nearest (ties to even) by the float adder, after clamping.
    alignas(16) int32_t samples[32];
    for (uint32_t j = 0; j < 32; ++j) {
        const float clamped = std::min(std::max(sum[j], -32768.0f), 32767.0f);
        samples[j] = int32_t((clamped + 12582912.0f) - 12582912.0f);
    }
    for (uint32_t j = 0; j < 32; ++j)
        out[j * stride] = int16_t(samples[j]);
    mp->synthPos[ch] = (pos + 15) & 15;
}

}  // namespace

void Mp3SynthGranule(Mp3Stream* mp, uint32_t ch, const Mp3GranuleChannel& gc, float* xr, uint32_t lines,
                     int16_t* out) {
    const Mp3BandTable& bands = g_mp3Bands[mp->bandIndex];
    const bool isShort = gc.window_switching_flag && gc.block_type == 2;
    const bool mixed = isShort && gc.mixed_block_flag;
    uint32_t limit = lines;
    if (isShort && (!mixed || lines > 36)) {
        ReorderShort(bands, mixed ? 3 : 0, xr);
        // Reordering moves a band's lines up to the band's end.
        for (uint32_t sfb = mixed ? 3 : 0; sfb < 13; ++sfb)
            if (lines > 3u * bands.shortBounds[sfb])
                limit = 3u * bands.shortBounds[sfb + 1];
    }
    // Subbands that may hold a non-zero value once aliasing has spread the
    // top lines into the subband above; the rest only give out their overlap.
    uint32_t active = limit ? (limit + 7) / 18 + 1 : 0;
    if (active > 32)
        active = 32;
    if (!isShort)
        AliasReduce(xr, active ? active - 1 : 0);
    else if (mixed && active > 1)
        AliasReduce(xr, 1);

    alignas(16) float slots[18][32];
    float result[18];
    for (uint32_t sb = 0; sb < 32; ++sb) {
        float* overlap = mp->overlap[ch][sb];
        if (sb >= active) {
            memcpy(result, overlap, sizeof(result));
            memset(overlap, 0, sizeof(result));
        } else if (isShort && !(mixed && sb < 2)) {
            Imdct12x3(xr + 18 * sb, overlap, result);
        } else {
            const uint32_t type = (mixed && sb < 2) ? 0 : gc.window_switching_flag ? gc.block_type : 0;
            Imdct36(xr + 18 * sb, g_mp3Tables->imdctWindow[type], overlap, result);
        }
        // Frequency inversion: odd time samples of odd subbands change sign.
        if (sb & 1)
            for (uint32_t t = 1; t < 18; t += 2)
                result[t] = -result[t];
        for (uint32_t t = 0; t < 18; ++t)
            slots[t][sb] = result[t];
    }
    const uint32_t stride = mp->channels;
    for (uint32_t t = 0; t < 18; ++t)
        SynthSlot(mp, ch, slots[t], out + t * 32 * stride, stride);
}
