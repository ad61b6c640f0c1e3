// Carousel card models (see UiCardSelectModels.h).
#include "Game/Ui/PreGame/UiCardSelectModels.h"

#include <cmath>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

namespace {

constexpr uint32_t kFvf = GR_FVF_POSITION | GR_FVF_TEXCOORD0;
constexpr float kFaceShare = 0.875f;
constexpr float kFaceDepth = -0.005f;
constexpr float kBorderDepth = -0.015f;
// The running strip stands this much nearer than the still one, so that it
// is always drawn over it (the translucent strips are drawn far to near).
constexpr float kRunningStripLift = 0.0005f;
constexpr float kBorderWidth = 0.0234375f;
constexpr float kGlowDepth = 0.005f;
// How far the glow reaches beyond the card rectangle: a rounded glow of
// radius 0.195 round points 0.18036 inside each corner.
constexpr float kGlowReach = 0.195f - 0.18036f;
constexpr uint32_t kGlowSize = 32;
constexpr uint32_t kBorderTextureFlags = 0x20;
constexpr uint32_t kBorderFile = 164397;
constexpr uint32_t kMaterialFlags = 0x20003E0;

struct Vertex {
    float x, y, z, u, v;
};

struct Shared {
    uint32_t cards = 0;
    HGrTexture glowTexture = nullptr;
    HGrMaterial glowMaterial = nullptr;
    HGrTexture borderTexture = nullptr;
    HGrMaterial borderMaterials[2] = {nullptr, nullptr};
};
Shared s_shared;

// moving: the layer reads its coordinates through the model's texture
// matrix 0 (the running border strip).
HGrMaterial TexturedMaterial(HGrTexture texture, bool moving = false) {
    const uint32_t op = GR_TEXOP_BLEND, layerFlags = 0x12u | (moving ? uint32_t(GR_TEXFLAG_TEXTURE_TRANSFORM) : 0u);
    const int32_t array = 0, transform = 0;
    return GrMaterialCreate(1, &texture, &op, &layerFlags, moving ? &array : nullptr, moving ? &transform : nullptr,
                            kMaterialFlags, 0);
}

HGrTexture MakeGlowTexture() {
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, {kGlowSize, kGlowSize}, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t i = 0; i < kGlowSize; ++i)
        for (uint32_t j = 0; j < kGlowSize; ++j)
            texels[i * kGlowSize + j] = UiCardGlowTexel(j, i);
    return GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, {kGlowSize, kGlowSize}, 1,
                           GR_TEXTURE_NO_MIP_LEVELS | GR_TEXTURE_TRANSFER_OWNERSHIP);
}

void SharedAddRef() {
    if (s_shared.cards++)
        return;
    s_shared.glowTexture = MakeGlowTexture();
    s_shared.glowMaterial = s_shared.glowTexture ? TexturedMaterial(s_shared.glowTexture) : nullptr;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdStreamToPath(kBorderFile, 0, path);
    s_shared.borderTexture = GrTextureCreateFromFile(path, kBorderTextureFlags);
    if (s_shared.borderTexture) {
        s_shared.borderMaterials[0] = TexturedMaterial(s_shared.borderTexture);
        s_shared.borderMaterials[1] = TexturedMaterial(s_shared.borderTexture, true);
    }
}

void SharedRelease() {
    ASSERTMSG(s_shared.cards, "s_cardCount");
    if (--s_shared.cards)
        return;
    for (HGrMaterial* material : {&s_shared.glowMaterial, &s_shared.borderMaterials[0], &s_shared.borderMaterials[1]}) {
        if (*material)
            GrMaterialClose(*material);
        *material = nullptr;
    }
    for (HGrTexture* texture : {&s_shared.glowTexture, &s_shared.borderTexture}) {
        if (*texture)
            GrTextureClose(*texture);
        *texture = nullptr;
    }
}

HGrModel ModelOf(uint32_t count, HGrGeoset const geosets[], const HGrMaterial materials[]) {
    const HandleRec* geometry[2] = {};
    for (uint32_t i = 0; i < count; ++i) {
        if (!geosets[i] || !materials[i])
            return nullptr;
        geometry[i] = HandleRecOf(geosets[i]);
    }
    return GrModelCreate(count, geometry, materials, nullptr, nullptr);
}

HGrGeoset QuadGeoset(const MathRect& r, float depth, float u0, float v0, float u1, float v1) {
    // The top edge (y1) takes the first v.
    const Vertex vertices[4] = {{r.x0, r.y1, depth, u0, v0},
                                {r.x1, r.y1, depth, u1, v0},
                                {r.x0, r.y0, depth, u0, v1},
                                {r.x1, r.y0, depth, u1, v1}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    return GrGeosetCreate(4, kFvf, vertices, 6, indices, 0);
}

// A frame of four quads between the rectangle and the rectangle inset by
// the border width; u runs round the corners, v across the strip.
HGrGeoset StripGeoset(const MathRect& r, float depth, float vOuter, float vInner) {
    const float w = kBorderWidth;
    const MathRect in = {r.x0 + w, r.y0 + w, r.x1 - w, r.y1 - w};
    const float corners[5][2] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}};
    const float inner[5][2] = {{in.x0, in.y0}, {in.x1, in.y0}, {in.x1, in.y1}, {in.x0, in.y1}, {in.x0, in.y0}};
    Vertex vertices[10];
    for (int k = 0; k < 5; ++k) {
        const float u = 0.25f * float(k);
        vertices[k] = {corners[k][0], corners[k][1], depth, u, vOuter};
        vertices[5 + k] = {inner[k][0], inner[k][1], depth, u, vInner};
    }
    const uint16_t indices[24] = {0, 1, 6, 0, 6, 5, 6, 1, 2, 6, 2, 7, 8, 7, 2, 8, 2, 3, 4, 9, 8, 4, 8, 3};
    return GrGeosetCreate(10, kFvf, vertices, 24, indices, 0);
}

// The glow: a ring of eight quads round the face, the spot's bright middle
// along the face's edge, fading outwards to the glow's reach beyond the card
// rectangle; it stretches with the card. The ring's outer edge takes the
// spot at radius 0.6, where it has grown fainter than 32 of 255
// (1 - sqrt(32 / 200)): a texel of grey g blends in with alpha g, so it
// moves a backdrop channel c by g (g - c) / 255, at most 2 of 255 on the
// scene's fog colour (0x111523); the fainter rest would add nothing one
// could see. Blending the glow is most of what the carousel costs on a
// software rasteriser, so the ring is no larger than it must be.
constexpr float kGlowVisibleRadius = 0.6f;
constexpr float kGlowVisibleU = (1.0f - kGlowVisibleRadius) / 2.0f;  // texture u at that radius

HGrGeoset GlowGeoset(const MathRect& r, float depth) {
    const MathRect in = UiCardFaceRect(r);
    const float xs[4] = {r.x0 - kGlowReach, in.x0, in.x1, r.x1 + kGlowReach};
    const float ys[4] = {r.y0 - kGlowReach, in.y0, in.y1, r.y1 + kGlowReach};
    const float us[4] = {kGlowVisibleU, 0.5f, 0.5f, 1.0f - kGlowVisibleU};
    Vertex vertices[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            vertices[j * 4 + i] = {xs[i], ys[j], depth, us[i], 1.0f - us[j]};
    uint16_t indices[48];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1)
                continue;  // the card itself
            const uint16_t a = uint16_t(j * 4 + i), b = uint16_t(a + 1), c = uint16_t(a + 4), d = uint16_t(a + 5);
            const uint16_t quad[6] = {a, c, b, b, c, d};
            for (uint16_t q : quad)
                indices[n++] = q;
        }
    return GrGeosetCreate(16, kFvf, vertices, uint32_t(n), indices, 0);
}

void CloseGeosets(std::initializer_list<HGrGeoset> geosets) {
    for (HGrGeoset g : geosets)
        if (g)
            GrGeosetClose(g);
}

uint32_t s_live;

}  // namespace

MathRect UiCardFaceRect(const MathRect& card) {
    return {card.x0 * kFaceShare, card.y0 * kFaceShare, card.x1 * kFaceShare, card.y1 * kFaceShare};
}

uint32_t UiCardGlowTexel(uint32_t j, uint32_t i) {
    const float x = (float(j) / float(kGlowSize) - 0.5f) * 2.0f;
    const float y = (float(i) / float(kGlowSize) - 0.5f) * 2.0f;
    const float r = std::max(0.0f, 1.0f - std::sqrt(x * x + y * y));
    const uint32_t grey = uint32_t(std::floor(200.0f * r * r));
    // The alpha follows the light so that the spot blends softly.
    return (grey << 24) | (grey << 16) | (grey << 8) | grey;
}

UiCardModels UiCardModelsCreate(const MathRect& card, HGrMaterial material, const float texRect[4]) {
    SharedAddRef();
    ++s_live;
    UiCardModels models;
    HGrGeoset face = QuadGeoset(UiCardFaceRect(card), kFaceDepth, texRect[0], texRect[1], texRect[2], texRect[3]);
    models.face = ModelOf(1, &face, &material);
    HGrGeoset strips[2] = {StripGeoset(card, kBorderDepth, 0.5f, 1.0f),
                           StripGeoset(card, kBorderDepth - kRunningStripLift, 0.0f, 0.5f)};
    models.border = ModelOf(2, strips, s_shared.borderMaterials);
    HGrGeoset glow = GlowGeoset(card, kGlowDepth);
    models.glow = ModelOf(1, &glow, &s_shared.glowMaterial);
    CloseGeosets({face, strips[0], strips[1], glow});
    UiCardModelsSetBorderPhase(models, 0.0f);
    return models;
}

void UiCardModelsDestroy(UiCardModels* models) {
    for (HGrModel* m : {&models->face, &models->border, &models->glow}) {
        if (*m)
            GrModelClose(*m);
        *m = nullptr;
    }
    --s_live;
    SharedRelease();
}

void UiCardModelsSetBorderPhase(const UiCardModels& models, float phase) {
    if (!models.border)
        return;
    GrTransformPush(GR_TRANSFORM_TEXTURE);
    GrTransformIdentity(GR_TRANSFORM_TEXTURE);
    GrTransformTranslate(GR_TRANSFORM_TEXTURE, {-phase, 0.0f, 0.0f});
    GrModelStoreMatrix(models.border, 0);
    GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
}

uint32_t UiCardModelsLive() {
    return s_live;
}
