// Per-sample terrain light.
#include "Engine/Map/Terrain/TrnLight.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnAltitude.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnData.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The light of a sample from the sum of its four faces' unit normals.
inline uint8_t IntensityFromNormalSum(const MathVec3& sum, const MathVec3& lightDir) {
    float k = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
    MathFastRsqrt(&k);
    const float dot = std::clamp((sum.x * lightDir.x + sum.z * lightDir.z) * k, 0.0f, 1.0f);
    const float dark = (1 - dot) * (1 - dot) * (1 - dot) * (1 - dot);
    return uint8_t(std::min(255u, MathRoundToUnsigned(255.0f * (1 - dark))));
}

#if defined(__x86_64__)
#define HM_TRN_WIDE_LIGHT 1

// Eight samples of a row at once with the processor's 256-bit vectors, x ..
// x + 7, none on the grid's edge. Every lane takes the very operations of
// TrnSampleIntensity in the same order (TrnTriangleNormal, MathNormalize3,
// the sum from zero, IntensityFromNormalSum), so the results are bit for
// bit the same; nothing is fused or reordered.
#define HM_TRN_WIDE __attribute__((target("avx2")))

struct Lanes {
    __m256 x, y, z;
};

// MathFastRsqrt, eight lanes.
HM_TRN_WIDE inline __m256 FastRsqrt8(__m256 value) {
    const __m256i a = _mm256_castps_si256(value);
    const __m256i index = _mm256_and_si256(_mm256_srli_epi32(a, 16), _mm256_set1_epi32(0xFF));
    const __m256i entries = _mm256_i32gather_epi32(reinterpret_cast<const int*>(MathRsqrtTable()), index, 4);
    const __m256i bits = _mm256_add_epi32(_mm256_sub_epi32(entries, _mm256_slli_epi32(_mm256_srli_epi32(a, 24), 23)),
                                          _mm256_set1_epi32(int(0x5E800000u)));
    return _mm256_castsi256_ps(bits);
}

// A corner of a face: its fixed offset across the grid and its heights.
struct Corner {
    float x, y;
    __m256 z;
};

HM_TRN_WIDE inline __m256 Dot8(const Lanes& a) {
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a.x, a.x), _mm256_mul_ps(a.y, a.y)), _mm256_mul_ps(a.z, a.z));
}

// TrnTriangleNormal followed by MathNormalize3, eight lanes.
HM_TRN_WIDE inline Lanes FaceNormal8(const Corner& p0, const Corner& p1, const Corner& p2) {
    const float ux = p2.x - p1.x, uy = p2.y - p1.y, vx = p0.x - p1.x, vy = p0.y - p1.y;
    const __m256 uz = _mm256_sub_ps(p2.z, p1.z), vz = _mm256_sub_ps(p0.z, p1.z);
    const __m256 Ux = _mm256_set1_ps(ux), Uy = _mm256_set1_ps(uy), Vx = _mm256_set1_ps(vx), Vy = _mm256_set1_ps(vy);
    Lanes n;
    n.x = _mm256_sub_ps(_mm256_mul_ps(Uy, vz), _mm256_mul_ps(uz, Vy));
    n.y = _mm256_sub_ps(_mm256_mul_ps(uz, Vx), _mm256_mul_ps(Ux, vz));
    n.z = _mm256_sub_ps(_mm256_mul_ps(Ux, Vy), _mm256_mul_ps(Uy, Vx));
    const __m256 k = FastRsqrt8(Dot8(n));
    n = {_mm256_mul_ps(n.x, k), _mm256_mul_ps(n.y, k), _mm256_mul_ps(n.z, k)};
    const __m256 length = _mm256_sqrt_ps(Dot8(n));
    const __m256 positive = _mm256_cmp_ps(length, _mm256_setzero_ps(), _CMP_GT_OQ);
    return {_mm256_and_ps(positive, _mm256_div_ps(n.x, length)), _mm256_and_ps(positive, _mm256_div_ps(n.y, length)),
            _mm256_and_ps(positive, _mm256_div_ps(n.z, length))};
}

// IntensityFromNormalSum, eight lanes. The clamp by max and min gives 0 for
// -0 where std::clamp keeps -0; 1 - dot is the same for both. The rounding
// is std::round's (half away from zero) on values in [0, 255].
HM_TRN_WIDE inline void IntensityFromNormalSum8(const Lanes& sum, const MathVec3& lightDir, uint8_t* out) {
    const __m256 k = FastRsqrt8(Dot8(sum));
    const __m256 lit = _mm256_add_ps(_mm256_mul_ps(sum.x, _mm256_set1_ps(lightDir.x)),
                                     _mm256_mul_ps(sum.z, _mm256_set1_ps(lightDir.z)));
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 dot = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(lit, k), _mm256_setzero_ps()), one);
    const __m256 rest = _mm256_sub_ps(one, dot);
    const __m256 dark = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(rest, rest), rest), rest);
    const __m256 value = _mm256_mul_ps(_mm256_set1_ps(255.0f), _mm256_sub_ps(one, dark));
    const __m256i whole = _mm256_cvttps_epi32(value);
    const __m256 fraction = _mm256_sub_ps(value, _mm256_cvtepi32_ps(whole));
    const __m256i up = _mm256_castps_si256(_mm256_cmp_ps(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OQ));
    const __m256i rounded = _mm256_min_epi32(_mm256_sub_epi32(whole, up), _mm256_set1_epi32(255));  // up is -1 or 0
    alignas(32) int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), rounded);
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(lanes[i]);
}

HM_TRN_WIDE void InteriorIntensity8(const float* rows, uint32_t dimsX, uint32_t x, uint32_t y,
                                    const MathVec3& lightDir, uint8_t* out) {
    const float* row = rows + size_t(y) * dimsX + x;
    const Corner c = {0, 0, _mm256_loadu_ps(row)};
    const Corner u = {0, -XY_DIST, _mm256_loadu_ps(row - dimsX)};
    const Corner l = {-XY_DIST, 0, _mm256_loadu_ps(row - 1)};
    const Corner r = {XY_DIST, 0, _mm256_loadu_ps(row + 1)};
    const Corner d = {0, XY_DIST, _mm256_loadu_ps(row + dimsX)};
    // The faces in TrnSampleIntensity's order, summed from zero as it does.
    const Lanes n0 = FaceNormal8(u, c, l), n1 = FaceNormal8(u, r, c), n2 = FaceNormal8(l, c, d),
                n3 = FaceNormal8(c, r, d);
    const __m256 zero = _mm256_setzero_ps();
    const Lanes sum = {_mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_add_ps(zero, n0.x), n1.x), n2.x), n3.x),
                       _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_add_ps(zero, n0.y), n1.y), n2.y), n3.y),
                       _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_add_ps(zero, n0.z), n1.z), n2.z), n3.z)};
    IntensityFromNormalSum8(sum, lightDir, out);
}

bool WideLight() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

#endif

}  // namespace

uint8_t TrnSampleIntensity(const float* rows, uint32_t dimsX, uint32_t dimsY, uint32_t x, uint32_t y,
                           const MathVec3& lightDir) {
    const float h = rows[size_t(y) * dimsX + x];
    const float hU = y > 0 ? rows[size_t(y - 1) * dimsX + x] : h;
    const float hD = y + 1 < dimsY ? rows[size_t(y + 1) * dimsX + x] : h;
    const float hL = x > 0 ? rows[size_t(y) * dimsX + x - 1] : h;
    const float hR = x + 1 < dimsX ? rows[size_t(y) * dimsX + x + 1] : h;
    // x along the columns, y along the rows, z the height.
    const MathVec3 c = {0, 0, h}, u = {0, -XY_DIST, hU}, l = {-XY_DIST, 0, hL}, r = {XY_DIST, 0, hR},
                   d = {0, XY_DIST, hD};
    const MathVec3* faces[4][3] = {{&u, &c, &l}, {&u, &r, &c}, {&l, &c, &d}, {&c, &r, &d}};
    MathVec3 sum = {0, 0, 0};
    for (const auto& f : faces) {
        MathVec3 n;
        TrnTriangleNormal(&n, *f[0], *f[1], *f[2]);
        MathNormalize3(&n);
        sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
    }
    return IntensityFromNormalSum(sum, lightDir);
}

void TrnComputeIntensity(const uint32_t dims[2], const MathVec3& lightDir, const float* chunkMajorHeights,
                         std::vector<uint8_t>* out) {
    std::vector<float> rows(size_t(dims[0]) * dims[1]);
    TrnChunkOrderToRows(dims, chunkMajorHeights, rows.data());
    TrnComputeIntensityFromRows(dims, lightDir, rows.data(), out);
}

void TrnComputeIntensityFromRows(const uint32_t dims[2], const MathVec3& lightDir, const float* rows,
                                 std::vector<uint8_t>* out) {
    ASSERTMSG(lightDir.y == 0, "lightDir.y == 0");
    const uint32_t w = dims[0], h = dims[1];
    const size_t start = out->size();
    out->resize(start + size_t(w) * h);
    uint8_t* dst = out->data() + start;
#if defined(HM_TRN_WIDE_LIGHT)
    const bool wide = WideLight();
#endif
    for (uint32_t cy = 0; cy < h / CHUNK_SIZE; ++cy)
        for (uint32_t cx = 0; cx < w / CHUNK_SIZE; ++cx)
            for (uint32_t y = cy * CHUNK_SIZE; y < (cy + 1) * CHUNK_SIZE; ++y)
                for (uint32_t x = cx * CHUNK_SIZE; x < (cx + 1) * CHUNK_SIZE; x += 8, dst += 8) {
#if defined(HM_TRN_WIDE_LIGHT)
                    // Samples on the grid's edge take their own height for
                    // the missing neighbours, one by one.
                    if (wide && x > 0 && x + 8 < w && y > 0 && y + 1 < h) {
                        InteriorIntensity8(rows, w, x, y, lightDir, dst);
                        continue;
                    }
#endif
                    for (uint32_t i = 0; i < 8; ++i)
                        dst[i] = TrnSampleIntensity(rows, w, h, x + i, y, lightDir);
                }
}
