// Content models: quads cut from art files (whole or as a nine-part grid),
// patterned outlines, the art texture cache, and the FrameAdd*Model calls
// that put them into content layers (see FrameDraw.h).
#include "Engine/Frame/FrameDraw.h"

#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kArtLoadFlags = 48;
constexpr uint32_t kMaterialFlags = 0x20003E0;
constexpr uint32_t kArtFlagsAdded = 0x12;
constexpr uint32_t kArtKeepFlags = 0x100000;
constexpr uint32_t kStippleTexOp = 7;
constexpr uint32_t kStippleFlags = 0x400312;

FrameTextureHooks s_hooks;

// One art file: its texture and the materials made over it, by texture
// operation and flags.
struct ArtMaterial {
    uint32_t texOp, flags, material;
};
struct ArtEntry {
    std::u16string name;
    HGrTexture texture;
    TArray<ArtMaterial> materials{4};
};

TArray<ArtEntry*>& ArtCache() {
    static TArray<ArtEntry*> s_cache(16);
    return s_cache;
}

ArtEntry* FindArt(const char16_t file[]) {
    for (ArtEntry* entry : ArtCache()) {
        if (!StrCmpI(entry->name.c_str(), file))
            return entry;
    }
    ArtEntry* entry = new ArtEntry{file, s_hooks.loadArt ? s_hooks.loadArt(file, kArtLoadFlags) : nullptr, {}};
    ArtCache().Add(entry);
    return entry;
}

uint32_t ArtMaterialOf(const char16_t file[], uint32_t texOp, uint32_t flags) {
    ArtEntry* entry = FindArt(file);
    for (const ArtMaterial& m : entry->materials) {
        if (m.texOp == texOp && m.flags == flags)
            return m.material;
    }
    const uint32_t layerFlags = (flags & kArtKeepFlags) ? flags : flags | kArtFlagsAdded;
    const uint32_t sortOrder = texOp < 13 ? 0 : 12;
    const uint32_t material =
        s_hooks.createMaterial
            ? s_hooks.createMaterial(1, &entry->texture, &texOp, &layerFlags, kMaterialFlags, 0, sortOrder)
            : 0;
    entry->materials.Add(ArtMaterial{texOp, flags, material});
    return material;
}

void CheckArtDims(FrameArtDims dims) {
    ASSERTMSG(dims.x && !(dims.x & (dims.x - 1)), "MathIsPow2(artDims.x)");
    ASSERTMSG(dims.y && !(dims.y & (dims.y - 1)), "MathIsPow2(artDims.y)");
    ASSERTMSG(dims.x >= dims.y, "artDims.x >= artDims.y");
}

// The inner lines of one axis of a nine-part grid: positions and texture
// coordinates of the four lines.
void GridAxis(float a0, float a1, float i0, float i1, float size, float lines[4], float coords[4]) {
    const float half = 0.5f / size;
    const bool forward = a0 < a1;
    float inner0 = forward ? a0 + i0 : a0 - i0;
    float inner1 = forward ? a1 - i1 : a1 + i1;
    float c0, c1;
    if (forward ? inner0 <= inner1 : inner0 >= inner1) {
        c0 = half + (1 - 2 * half) * i0 / size;
        c1 = half + (1 - 2 * half) * (1 - i1 / size);
    } else {
        // The insets overlap: both inner lines meet at the proportional split.
        const float split = i0 + i1 > 0 ? a0 + (a1 - a0) * i0 / (i0 + i1) : a0;
        inner0 = inner1 = split;
        c0 = std::fabs(split - a0) / size;
        c1 = 1 - std::fabs(a1 - split) / size;
    }
    lines[0] = a0, lines[1] = inner0, lines[2] = inner1, lines[3] = a1;
    coords[0] = half, coords[1] = c0, coords[2] = c1, coords[3] = 1 - half;
}

void AddBuilt(FrameId frameId, HGrModel model, uint32_t layer, HGrModel* outModel) {
    ASSERTMSG(model, "model");
    if (outModel) {
        FrameContentAddModels(frameId, 1, &model, layer, false);
        *outModel = model;
    } else {
        FrameContentAddModels(frameId, 1, &model, layer, true);
    }
}

bool EmptyRect(const MathRect& rect) {
    return rect.x0 >= rect.x1 || rect.y0 >= rect.y1;
}

}  // namespace

void FrameSetTextureHooks(const FrameTextureHooks* hooks) {
    s_hooks = hooks ? *hooks : FrameTextureHooks{};
}

const FrameTextureHooks& FrameTextureHooksGet() {
    return s_hooks;
}

// Builders --------------------------------------------------------------------------------

HGrModel FrameModelArt(const MathRect& rect, const char16_t file[], FrameArtDims dims, MathVec2 srcPos,
                       MathVec2 srcSize, uint32_t texOp, uint32_t flags) {
    ASSERTMSG(file, "artFilename");
    const float w = float(dims.x), h = float(dims.y);
    const uint32_t material = ArtMaterialOf(file, texOp, flags | FRAME_IMAGE_LAYER_FLAGS);
    // Half a texel inside the source rectangle on every side; the art's top
    // rows are at the rectangle's y1 side.
    const GrQuad quad = {rect, srcPos.x / w + 0.5f / w, srcPos.y / h + 0.5f / h,
                         (srcPos.x + srcSize.x) / w - 0.5f / w, (srcPos.y + srcSize.y) / h - 0.5f / h};
    return GrModelCreateQuads(1, &quad, material, 0);
}

HGrModel FrameModelNineGrid(const MathRect& rect, const float insets[4], const char16_t file[], FrameArtDims dims,
                            uint32_t texOp, uint32_t flags) {
    ASSERTMSG(file, "artFilename");
    const uint32_t material = ArtMaterialOf(file, texOp, flags | FRAME_IMAGE_LAYER_FLAGS);
    float xs[4], us[4], ys[4], vs[4];
    GridAxis(rect.x0, rect.x1, insets[0], insets[2], float(dims.x), xs, us);
    // Rows of the art run from the top: texture v grows from the y1 side.
    GridAxis(rect.y1, rect.y0, insets[3], insets[1], float(dims.y), ys, vs);
    GrQuad quads[9];
    unsigned n = 0;
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned col = 0; col < 3; ++col) {
            const float y0 = std::min(ys[row], ys[row + 1]), y1 = std::max(ys[row], ys[row + 1]);
            quads[n++] = {{xs[col], y0, xs[col + 1], y1}, us[col], vs[row], us[col + 1], vs[row + 1]};
        }
    }
    return GrModelCreateQuads(9, quads, material, 0);
}

void FrameStippleTexels(uint32_t argb, uint32_t pattern, uint32_t texels[32 * 32]) {
    for (unsigned i = 0; i < 32; ++i)
        texels[i] = (pattern >> i) & 1 ? argb : 0;
    for (unsigned row = 1; row < 32; ++row)
        std::copy(texels, texels + 32, texels + row * 32);
}

HGrModel FrameModelOutline(const MathRect& rect, uint32_t argb, uint32_t pattern) {
    uint32_t texels[32 * 32];
    FrameStippleTexels(argb, pattern, texels);
    uint32_t material = 0;
    if (s_hooks.createImage && s_hooks.createMaterial) {
        HGrTexture texture = s_hooks.createImage(texels, 32, 32, kArtLoadFlags);
        const uint32_t texOp = kStippleTexOp, layerFlags = kStippleFlags;
        material = s_hooks.createMaterial(1, &texture, &texOp, &layerFlags, kMaterialFlags, 0, 0);
        if (texture)
            HandleClose(HandleRecOf(texture));  // the material holds it
    }
    // Four edges one pixel wide; the 32-texel pattern repeats every 32 units.
    const float px = FrameGetUiScale();
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    const float uw = w * 0.03125f, uh = h * 0.03125f;
    const GrQuad quads[4] = {
        {{rect.x0, rect.y0, rect.x1, rect.y0 + px}, 0, 0, uw, 1},  // bottom
        {{rect.x0, rect.y1 - px, rect.x1, rect.y1}, 0, 0, uw, 1},  // top
        {{rect.x0, rect.y0, rect.x0 + px, rect.y1}, 0, 0, uh, 1},  // left
        {{rect.x1 - px, rect.y0, rect.x1, rect.y1}, 0, 0, uh, 1},  // right
    };
    HGrModel model = GrModelCreateQuads(4, quads, material, 0);
    if (!material)
        GrModelSetColor(model, argb);
    return model;
}

void FrameArtCacheClear() {
    for (ArtEntry* entry : ArtCache()) {
        for (const ArtMaterial& m : entry->materials) {
            if (s_hooks.releaseMaterial)
                s_hooks.releaseMaterial(m.material);
        }
        if (entry->texture)
            HandleClose(HandleRecOf(entry->texture));
        delete entry;
    }
    ArtCache().Clear();
}

void FrameReleaseModels() {
    FrameArtCacheClear();
}

uint32_t FrameArtCacheCount() {
    return ArtCache().Count();
}

// Adding them to a frame ---------------------------------------------------------------------

void FrameAddArtModel(FrameId frameId, const MathRect& rect, const char16_t file[], FrameArtDims dims,
                      MathVec2 srcPos, MathVec2 srcSize, uint32_t texOp, uint32_t flags, uint32_t layer,
                      HGrModel* outModel) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(layer < FRAME_CONTENT_LAYERS, "layer < FRAME_CONTENT_LAYERS");
    CheckArtDims(dims);
    if (EmptyRect(rect)) {
        if (outModel)
            *outModel = nullptr;
        return;
    }
    AddBuilt(frameId, FrameModelArt(FrameSnapRectOutwards(rect), file, dims, srcPos, srcSize, texOp, flags), layer,
             outModel);
}

void FrameAddArtModelTiled(FrameId frameId, const MathRect& rect, const float corners[4], const char16_t file[],
                           FrameArtDims dims, uint32_t texOp, uint32_t flags, uint32_t layer, HGrModel* outModel) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(layer < FRAME_CONTENT_LAYERS, "layer < FRAME_CONTENT_LAYERS");
    CheckArtDims(dims);
    AddBuilt(frameId, FrameModelNineGrid(FrameSnapRectOutwards(rect), corners, file, dims, texOp, flags), layer,
             outModel);
}

void FrameAddArtModelThirds(FrameId frameId, const MathRect& rect, const char16_t file[], FrameArtDims dims,
                            uint32_t texOp, uint32_t flags, uint32_t layer, HGrModel* outModel) {
    const float corners[4] = {float(dims.x) / 3, float(dims.y) / 3, float(dims.x) / 3, float(dims.y) / 3};
    FrameAddArtModelTiled(frameId, rect, corners, file, dims, texOp, flags, layer, outModel);
}

void FrameAddStippleModel(const FrameStippleRec& rec) {
    ASSERTMSG(rec.frameId, "frameId");
    ASSERTMSG(rec.layer < FRAME_CONTENT_LAYERS, "layer < FRAME_CONTENT_LAYERS");
    AddBuilt(rec.frameId, FrameModelOutline(FrameSnapRectOutwards(rec.rect), rec.argb, rec.pattern), rec.layer,
             rec.outModel);
}
