// The health bar's geometry and the drawing resources of the bar and the
// target pointer (see AvCharBar.h).
#include "Game/AgentView/AvCharBar.h"

#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Game/AgentView/AvCharBarBatch.h"

#include <cmath>

namespace {

// The rounded ends take this much of the bar (two of the 63 texels) unless
// the fraction is too short for both.
constexpr float kEnd = 0.015873017f;
constexpr float kBothEnds = 0.031746034f;
constexpr float kHalfLength = 13.5f;
constexpr float kHalfHeight = 1.5f;
constexpr float kLowerRowV = 0.21875f;

struct Quad {
    float from, length, tex;
    uint32_t row;
};

void Quads(float f, Quad q[4]) {
    const float e = f >= kBothEnds ? kEnd : f * 0.5f;
    q[0] = {0, e, 0, 2};
    q[1] = {e, f - 2 * e, e, 2};
    q[2] = {f - e, e, 1 - e, 2};
    q[3] = {f, 1 - f, f, 3};
}

float Clamp(float f) {
    return f >= 0 ? (f <= 1 ? f : 1) : 0;  // NaN -> 0
}

float U(float position) {
    return (position * 252 + 2) / 256;
}

float V(uint32_t row, bool lower) {
    return float(row * 32 + 2) / 128 + (lower ? kLowerRowV : 0);
}

}  // namespace

float AvCharBarQuadStart(float fraction, uint32_t quad) {
    Quad q[4];
    Quads(Clamp(fraction), q);
    return quad < 4 ? q[quad].from : 0;
}

void AvCharBarBuild(float fraction, bool emphasised, AvCharBarVertex out[AV_CHAR_BAR_VERTICES]) {
    Quad q[4];
    Quads(Clamp(fraction), q);
    for (uint32_t i = 0; i < 4; ++i) {
        for (uint32_t k = 0; k < 4; ++k) {
            const bool far = k >= 2;     // the quad's far end along the bar
            const bool lower = k & 1;    // the z = -1.5 side
            const float position = q[i].from + (far ? q[i].length : 0);
            const float tex = q[i].tex + (far ? q[i].length : 0);
            AvCharBarVertex& v = out[4 * i + k];
            v.x = 0;
            v.y = 27 * position - kHalfLength;
            v.z = lower ? -kHalfHeight : kHalfHeight;
            v.u0 = U(tex);
            v.v0 = V(q[i].row, lower);
            v.u1 = U(position);
            v.v1 = V(emphasised ? 1 : 0, lower);
        }
    }
}

const uint16_t* AvCharBarIndices() {
    static const uint16_t kIndices[AV_CHAR_BAR_INDICES] = {
        0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7, 8, 10, 9, 9, 10, 11, 12, 14, 13, 13, 14, 15};
    return kIndices;
}

bool AvCharBarNeedsRewrite(float shown, float fraction) {
    return std::fabs(fraction - shown) >= 0.005f || (fraction == 0 && shown != 0);
}

// Drawing resources ------------------------------------------------------------------

namespace {

// The pictures are plain bands across their width, so a texel a row is
// enough: the bar's coordinates pick each quarter of the height.
constexpr Coord2u kBarPicture = {4, 4};
// The bar picture's rows (quarters): 2 the filled part, 3 the empty part;
// the emphasis picture's rows: 0 plain, 1 emphasised (brighter).
constexpr uint32_t kBarRows[4] = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xc0404040u};
constexpr uint32_t kEmphasisRows[4] = {0xffb4b4b4u, 0xffffffffu, 0xffffffffu, 0xffffffffu};
// The first layer takes each vertex's colour (the character's name colour)
// times the picture, so bars of any colour share the one model.
constexpr uint32_t kLayerFlags =
    GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX | GR_TEXFLAG_ARG_ALPHA_VERTEX;
constexpr float kPointerHalf = 6.0f;

HGrMaterial s_material = nullptr;
bool s_tried = false;       // the material was asked for since the views started
bool s_batchTried = false;  // and the batch's model
float s_phase = 0;

HGrTexture RowsTexture(const uint32_t rows[4]) {
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, kBarPicture, 1, nullptr);
    if (!bits)
        return nullptr;
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t y = 0; y < kBarPicture.y; ++y)
        for (uint32_t x = 0; x < kBarPicture.x; ++x)
            texels[y * kBarPicture.x + x] = rows[y * 4 / kBarPicture.y];
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, kBarPicture, 1, GR_TEXTURE_NO_MIP_LEVELS);
    ImgMemFree(bits);
    return texture;
}

HGrMaterial TwoLayers(HGrTexture first, HGrTexture second) {
    if (!first || !second)
        return nullptr;
    const HGrTexture textures[2] = {first, second};
    const uint32_t ops[2] = {GR_TEXOP_MODULATE, GR_TEXOP_MODULATE};
    const uint32_t flags[2] = {kLayerFlags, 0};
    return GrMaterialCreate(2, textures, ops, flags, nullptr, nullptr, 0, GR_SORT_DEFAULT);
}

}  // namespace

const AvCharBarVertex* AvCharPointerVertices() {
    // A downward arrow head in the bar's plane: the wide edge up (z grows
    // downwards once placed), the point doubled so the quad's second
    // triangle is empty; the bar picture's filled row lit by the plain
    // emphasis row.
    static const AvCharBarVertex kPointer[AV_CHAR_POINTER_VERTICES] = {
        {0, -kPointerHalf, kPointerHalf, U(0.5f), V(2, false), U(0), V(0, false)},
        {0, 0, -kPointerHalf, U(0.5f), V(2, true), U(0.5f), V(0, true)},
        {0, kPointerHalf, kPointerHalf, U(0.5f), V(2, false), U(1), V(0, false)},
        {0, 0, -kPointerHalf, U(0.5f), V(2, true), U(0.5f), V(0, true)},
    };
    return kPointer;
}

void AvCharBarInit() {
    AvCharBarShutdown();
    s_phase = 0;
}

void AvCharBarShutdown() {
    AvCharBarBatchGet().Close();
    if (s_material)
        GrMaterialClose(s_material);
    s_material = nullptr;
    s_tried = s_batchTried = false;
}

// Made at the first bar drawn, inside a frame's drawing: the views may start
// where no texture can be made, and most maps never show a bar.
HGrMaterial AvCharBarMaterial() {
    if (!s_tried) {
        s_tried = true;
        HGrTexture bar = RowsTexture(kBarRows), emphasis = RowsTexture(kEmphasisRows);
        s_material = TwoLayers(bar, emphasis);
        for (HGrTexture t : {bar, emphasis})
            if (t)
                GrTextureClose(t);
    }
    return s_material;
}

AvCharBarBatch& AvCharBarBatchReady() {
    AvCharBarBatch& batch = AvCharBarBatchGet();
    if (!s_batchTried) {
        s_batchTried = true;
        batch.Create(AvCharBarMaterial());
    }
    return batch;
}

void AvCharAdvancePhase(float dt) {
    if (!std::isfinite(dt) || dt < 0)
        return;
    s_phase = std::fmod(s_phase + dt * 8.0f, 6.2831854820251465f);
}

float AvCharPointerPhase() {
    return s_phase;
}
