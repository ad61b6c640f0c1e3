// Per-sample terrain light.
#include "Engine/Map/Terrain/TrnLight.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Map/Terrain/TrnAltitude.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnData.h"

#include <algorithm>
#include <cmath>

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
    float k = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
    MathFastRsqrt(&k);
    const float dot = std::clamp((sum.x * lightDir.x + sum.z * lightDir.z) * k, 0.0f, 1.0f);
    const float dark = (1 - dot) * (1 - dot) * (1 - dot) * (1 - dot);
    return uint8_t(std::min(255u, MathRoundToUnsigned(255.0f * (1 - dark))));
}

void TrnComputeIntensity(const uint32_t dims[2], const MathVec3& lightDir, const float* chunkMajorHeights,
                         std::vector<uint8_t>* out) {
    ASSERTMSG(lightDir.y == 0, "lightDir.y == 0");
    const uint32_t w = dims[0], h = dims[1];
    std::vector<float> rows(size_t(w) * h);
    TrnChunkOrderToRows(dims, chunkMajorHeights, rows.data());
    const size_t start = out->size();
    out->resize(start + size_t(w) * h);
    uint8_t* dst = out->data() + start;
    for (uint32_t cy = 0; cy < h / CHUNK_SIZE; ++cy)
        for (uint32_t cx = 0; cx < w / CHUNK_SIZE; ++cx)
            for (uint32_t y = cy * CHUNK_SIZE; y < (cy + 1) * CHUNK_SIZE; ++y)
                for (uint32_t x = cx * CHUNK_SIZE; x < (cx + 1) * CHUNK_SIZE; ++x)
                    *dst++ = TrnSampleIntensity(rows.data(), w, h, x, y, lightDir);
}
