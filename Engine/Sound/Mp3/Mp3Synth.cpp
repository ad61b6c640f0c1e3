// The filter banks of the Layer III decoder in floating point: the IMDCT and
// the synthesis matrixing by fast DCT-II decompositions, the windowing in
// loops over independent outputs that the compiler vectorises, and the
// conversion to 16-bit samples in SSE2 where the processor has it.
#include "Engine/Sound/Mp3/Mp3Synth.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Engine/Sound/Mp3/Mp3Tables.h"

namespace {

// Every step is inlined into the granule's synthesis, so that each of its
// forms (see Mp3SynthGranule) carries its own copy built for its processor.
#define MP3_STEP inline __attribute__((always_inline))

MP3_STEP void ReorderShort(const Mp3BandTable& bands, uint32_t firstSfb, float* xr) {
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

MP3_STEP void AliasReduce(float* xr, uint32_t boundaries) {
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

// A 9-point DCT-II, X[j] = sum of x[k] cos(pi j (2k + 1) / 18): inputs k and
// 8 - k meet the same cosines up to the sign (-1)^j, so the even outputs
// take their sums and the odd ones their differences (the middle input adds
// (-1)^(j/2) times itself to output j when j is even, nothing when odd).
MP3_STEP void Dct9(const float* x, float* out) {
    const auto& even = g_mp3Tables->dct9Even;
    const auto& odd = g_mp3Tables->dct9Odd;
    float s[4], d[4];
    for (uint32_t k = 0; k < 4; ++k) {
        s[k] = x[k] + x[8 - k];
        d[k] = x[k] - x[8 - k];
    }
    for (uint32_t j = 0; j < 5; ++j)
        out[2 * j] = s[0] * even[j][0] + s[1] * even[j][1] + s[2] * even[j][2] + s[3] * even[j][3] +
                     ((j & 1) ? -x[4] : x[4]);
    for (uint32_t j = 0; j < 4; ++j)
        out[2 * j + 1] = d[0] * odd[j][0] + d[1] * odd[j][1] + d[2] * odd[j][2] + d[3] * odd[j][3];
}

// The recursive step of the fast DCT-II (Lee's decomposition): the sums of
// mirrored inputs give the even outputs as a half-size DCT-II; their
// differences, scaled by 1 / (2 cos(pi (2k + 1) / 2N)), give a half-size
// DCT-II whose neighbouring outputs add up to the odd outputs.
template <uint32_t N>
MP3_STEP void DctSplit(const float* x, const float* scale, float* a, float* b) {
    for (uint32_t k = 0; k < N / 2; ++k) {
        a[k] = x[k] + x[N - 1 - k];
        b[k] = (x[k] - x[N - 1 - k]) * scale[k];
    }
}

template <uint32_t N>
MP3_STEP void DctMerge(const float* even, const float* odd, float* out) {
    for (uint32_t j = 0; j < N / 2; ++j) {
        out[2 * j] = even[j];
        out[2 * j + 1] = odd[j] + (j + 1 < N / 2 ? odd[j + 1] : 0.0f);
    }
}

// DCT-II of a power-of-two size, X[j] = sum of x[k] cos(pi j (2k + 1) / 2N);
// scale holds the factors of N, then of N / 2, and so on.
template <uint32_t N>
MP3_STEP void DctPow2(const float* x, float* out, const float* scale) {
    if constexpr (N == 1) {
        out[0] = x[0];
    } else {
        float a[N / 2], b[N / 2], even[N / 2], odd[N / 2];
        DctSplit<N>(x, scale, a, b);
        DctPow2<N / 2>(a, even, scale + N / 2);
        DctPow2<N / 2>(b, odd, scale + N / 2);
        DctMerge<N>(even, odd, out);
    }
}

// 36-point IMDCT of 18 lines, windowed, with the first half added to the
// overlap and the second half kept as the new one. The IMDCT unfolds an
// 18-point DCT-IV, z[m] = sum of x[k] cos(pi/18 (m + 1/2)(k + 1/2)); with
// y[k] = x[k] / (2 cos(pi (2k + 1) / 72)) it is z[m] = Y[m] + Y[m + 1] for
// the 18-point DCT-II Y of y (Y[18] = 0), and that one splits once into two
// 9-point DCT-IIs.
MP3_STEP void Imdct36(const float* in, const float* window, float* overlap, float* result) {
    // A subband without a line (common below the highest active one) only
    // gives out its overlap.
    bool any = false;
    for (uint32_t k = 0; k < 18; ++k)
        any |= in[k] != 0.0f;
    if (!any) {
        memcpy(result, overlap, 18 * sizeof(float));
        memset(overlap, 0, 18 * sizeof(float));
        return;
    }
    const float* pre = g_mp3Tables->imdctPre18;
    float y[18];
    for (uint32_t k = 0; k < 18; ++k)
        y[k] = in[k] * pre[k];
    float a[9], b[9], even[9], odd[9], dct[18];
    DctSplit<18>(y, g_mp3Tables->dctScale18, a, b);
    Dct9(a, even);
    Dct9(b, odd);
    DctMerge<18>(even, odd, dct);
    float z[18];
    for (uint32_t m = 0; m < 17; ++m)
        z[m] = dct[m] + dct[m + 1];
    z[17] = dct[17];
    float out[36];
    for (uint32_t n = 0; n < 9; ++n)
        out[n] = z[n + 9];
    for (uint32_t n = 9; n < 27; ++n)
        out[n] = -z[26 - n];
    for (uint32_t n = 27; n < 36; ++n)
        out[n] = -z[n - 27];
    for (uint32_t n = 0; n < 18; ++n) {
        result[n] = overlap[n] + out[n] * window[n];
        overlap[n] = out[n + 18] * window[n + 18];
    }
}

// Three 12-point IMDCTs of interleaved short-window lines, overlapped by 6
// into 36 values, then the same overlap-add.
MP3_STEP void Imdct12x3(const float* in, float* overlap, float* result) {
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

// The matrixing of the synthesis: the 32-point DCT-II,
// X[j] = sum over k of s[k] cos(j (2k + 1) pi / 64), by the fast form.
MP3_STEP void Dct32(const float* s, float* x) {
    DctPow2<32>(s, x, g_mp3Tables->dctScale32);
}

// One time slot of the polyphase synthesis: matrixing of 32 subband samples
// into the ring, then the windowed sum over the last 16 slots.
MP3_STEP void SynthSlot(Mp3Stream* mp, uint32_t ch, const float* subbands, int16_t* out, uint32_t stride) {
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
    // Clamped, then rounded to nearest (ties to even).
#if defined(__SSE2__)
    // The conversion rounds by the default rounding mode, to nearest even.
    alignas(16) int16_t samples[32];
    const __m128 low = _mm_set1_ps(-32768.0f), high = _mm_set1_ps(32767.0f);
    for (uint32_t j = 0; j < 32; j += 8) {
        const __m128 a = _mm_min_ps(_mm_max_ps(_mm_load_ps(sum + j), low), high);
        const __m128 b = _mm_min_ps(_mm_max_ps(_mm_load_ps(sum + j + 4), low), high);
        _mm_store_si128(reinterpret_cast<__m128i*>(samples + j),
                        _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b)));
    }
#else
    // Rounded by the float adder.
    alignas(16) int32_t samples[32];
    for (uint32_t j = 0; j < 32; ++j) {
        const float clamped = std::min(std::max(sum[j], -32768.0f), 32767.0f);
        samples[j] = int32_t((clamped + 12582912.0f) - 12582912.0f);
    }
#endif
    if (stride == 1) {
        for (uint32_t j = 0; j < 32; ++j)
            out[j] = int16_t(samples[j]);
    } else {
        for (uint32_t j = 0; j < 32; ++j)
            out[j * 2] = int16_t(samples[j]);
    }
    mp->synthPos[ch] = (pos + 15) & 15;
}

}  // namespace

// The loops above run twice as wide with AVX2: the granule's synthesis, with
// everything inlined into it, is built once more for it and the program picks
// the form when it loads. No fused multiply-adds, so both forms give the same
// samples. Under ThreadSanitizer the loader's pick (an instrumented resolver)
// runs before the sanitizer's runtime and crashes, so that build keeps the
// one form, and so does clang: its ifunc (clang 14) carries a suffixed name
// that calls from other files do not find at link time.
#if defined(__SANITIZE_THREAD__)
#define MP3_SYNTH_ONE_FORM 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MP3_SYNTH_ONE_FORM 1
#endif
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(MP3_SYNTH_ONE_FORM)
#define MP3_SYNTH_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MP3_SYNTH_CLONES
#endif

MP3_SYNTH_CLONES void Mp3SynthGranule(Mp3Stream* mp, uint32_t ch, const Mp3GranuleChannel& gc, float* xr, uint32_t lines,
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
