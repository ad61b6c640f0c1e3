// The post-processing chain (see PostProcChain.h).
#include "Engine/Services/PostProc/PostProcChain.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMatConst.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Services/PostProc/PostProcPasses.h"
#include "Engine/Services/PostProc/PostProcSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kCapsRequiredMask = 0x104200, kCapsRequired = 0x104000;
constexpr uint32_t kCapsPrograms = 0x40000, kCapsReadableDepth = 0x400000;
constexpr uint32_t kVideoMemoryAbove = 0x1FFFFFF;
constexpr uint32_t kNone = 0xFFFFFFFFu;

enum Constant : uint32_t {
    C_BLOOM_AMOUNT,
    C_BLOOM_DIMS_INV,
    C_BLUR_PARAMS,
    C_DISTORT_AFT,
    C_MOTION_BLUR,
    C_LEVELS,
    C_SATURATION,
    C_SCREEN_DIMS_INV,
    C_SCREEN_VIEWPORT,
    C_TINT_COLOR,
    C_TINT_COLOR_COMP,
    C_TRANSFER_AMOUNT,
    C_PROJ_INV0,
    C_PROJ_INV1,
    C_PROJ_INV2,
    C_PROJ_INV3,
    C_PROJ_SCALE,
    C_CAMERA_POSITION,
    C_SSAO_PARAMS,
    C_COUNT,
};
const char* const kConstantNames[C_COUNT] = {
    "BloomAmount",  "BloomDimsInv", "BlurParams",       "DistortAFT",        "MotionBlur",
    "Levels",       "PostProcSaturation", "ScreenDimsInv", "ScreenViewport", "PostProcTintColor",
    "PostProcTintColorComp", "TransferAmount", "ProjInv0",   "ProjInv1",       "ProjInv2",
    "ProjInv3",     "ProjScale",    "CameraPosition",   "SsaoParams",
};

// A cached pass model: rebuilt only when its material or sources change.
struct SlotModelEntry {
    PostProcPass pass = POST_PASSES;
    bool grid = false;
    HGrTexture textures[2] = {};
    HGrMaterial material = nullptr;
    HGrModel model = nullptr;
};

// A pass's cache: two models, since with motion blur the frame surfaces 6
// and 7 trade places every frame and a pass reading the frame then
// alternates between two sources (one model each, no material made per
// frame).
struct Slot {
    SlotModelEntry entries[2];
    uint32_t lastUsed = 0;
};

// Cache slots of the passes.
enum : uint32_t {
    SLOT_COMBINE = 0,
    SLOT_BLUR_FIRST = 2,
    SLOT_BLUR_SECOND = 3,
    SLOT_COPY = 6,
    // The pyramid's first step has a slot of its own: sharing the later
    // steps' slot, each frame would drop one of the two materials, and
    // the device would compile and link its program again every frame.
    SLOT_PYRAMID_DOWN_FIRST = 7,
    SLOT_DOWNSAMPLE = 8,
    SLOT_PYRAMID_UP = 9,
    SLOT_FXAA = 10,
    SLOT_MOTION_BLUR = 12,
    SLOT_MOTION_BLUR_PLAIN = 13,
    SLOT_TRANSFER = 14,
    SLOT_AMBIENT_OCCLUSION = 15,
    SLOTS = 16,
};

struct ChainState {
    bool enabled = false;
    // Surfaces.
    uint32_t mask = 0;
    bool failed = false;
    uint32_t width = 0, height = 0;
    int64_t resetCount = -1;
    HGrTexture surfaces[POST_SURFACES] = {};
    // The render target last set: a colour surface and its depth surface
    // (the back buffer's depth or the target's shared one, the readable depth
    // surface, or none).
    uint32_t activeColor = POST_SURFACE_BACK_BUFFER;
    uint32_t activeDepth = POST_SURFACE_BACK_BUFFER_DEPTH;
    uint32_t constants[C_COUNT] = {};
    HGrGeoset quad = nullptr, grid = nullptr;
    Slot slots[SLOTS];
    Slot distortion;
    // Plain drawing's bloom: the frame modulated (doubled) by a grey above 128.
    HGrTexture white = nullptr;
    HGrMaterial overlayMaterial = nullptr;
    HGrGeoset overlayQuad = nullptr;
    HGrModel overlayModel = nullptr;
    PostProcFrameStats stats = {};
    // The kept frame in surface 9: valid for the size and device resets it
    // was copied at (it is made apart from the mask's surfaces).
    bool kept = false;
    uint32_t keptWidth = 0, keptHeight = 0;
    int64_t keptResets = -1;
};

ChainState& S() {
    static ChainState s;
    return s;
}

HGrGeoset MakeQuad() {
    const float v[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const uint16_t i[6] = {0, 1, 2, 2, 1, 3};
    return GrGeosetCreate(4, GR_FVF_POSITION, v, 6, i, 0);
}

HGrGeoset MakeGrid() {
    constexpr uint32_t n = 40;
    std::vector<float> v;
    v.reserve(n * n * 3);
    for (uint32_t row = 0; row < n; ++row)
        for (uint32_t column = 0; column < n; ++column) {
            v.push_back(float(column) / float(n - 1));
            v.push_back(float(row) / float(n - 1));
            v.push_back(0);
        }
    std::vector<uint16_t> i;
    i.reserve((n - 1) * (n - 1) * 6);
    for (uint32_t row = 0; row + 1 < n; ++row)
        for (uint32_t column = 0; column + 1 < n; ++column) {
            const uint16_t a = uint16_t(row * n + column);
            for (uint16_t index : {a, uint16_t(a + 1), uint16_t(a + n), uint16_t(a + n), uint16_t(a + 1),
                                   uint16_t(a + n + 1)})
                i.push_back(index);
        }
    return GrGeosetCreate(n * n, GR_FVF_POSITION, v.data(), uint32_t(i.size()), i.data(), 0);
}

void ReleaseSlot(Slot* slot) {
    for (SlotModelEntry& entry : slot->entries) {
        if (entry.model)
            GrModelClose(entry.model);
        if (entry.material)
            GrMaterialClose(entry.material);
    }
    *slot = Slot{};
}

void ReleaseSurfaces() {
    ChainState& s = S();
    for (HGrTexture& t : s.surfaces) {
        if (t)
            GrTextureClose(t);
        t = nullptr;
    }
    s.width = s.height = 0;
    s.kept = false;
}

// The size of a surface at the recorded back buffer size.
Coord2u Dims(uint32_t surface) {
    const ChainState& s = S();
    switch (surface) {
        case POST_SURFACE_HALF_A:
        case POST_SURFACE_HALF_B: return {s.width >> 1, s.height >> 1};
        case POST_SURFACE_QUARTER_A:
        case POST_SURFACE_QUARTER_B: return {s.width >> 2, s.height >> 2};
        default: return {s.width, s.height};
    }
}

// depth: POST_SURFACE_BACK_BUFFER_DEPTH (the back buffer's own, or the
// shared depth of the target's size), POST_SURFACE_DEPTH (the readable depth
// surface) or kNone.
void SetTarget(uint32_t surface, uint32_t depth) {
    ChainState& s = S();
    if (surface == POST_SURFACE_BACK_BUFFER)
        depth = POST_SURFACE_BACK_BUFFER_DEPTH;
    if (s.activeColor == surface && s.activeDepth == depth)
        return;
    GrDevSetRenderTarget(nullptr, surface == POST_SURFACE_BACK_BUFFER ? nullptr : s.surfaces[surface],
                         depth == POST_SURFACE_DEPTH ? s.surfaces[POST_SURFACE_DEPTH] : nullptr, depth != kNone);
    s.activeColor = surface;
    s.activeDepth = depth;
    ++s.stats.targetSets;
}

// Each made surface taken as the target once: false when the device
// refuses one (lost or never made).
bool CheckSurfaces() {
    ChainState& s = S();
    bool ok = true;
    for (uint32_t n : {POST_SURFACE_FRAME, POST_SURFACE_FRAME_B, POST_SURFACE_QUARTER_A, POST_SURFACE_QUARTER_B}) {
        if (!s.surfaces[n])
            continue;
        SetTarget(n, kNone);
        if (!GrDevFlush(nullptr)) {
            ok = false;
            break;
        }
    }
    SetTarget(POST_SURFACE_BACK_BUFFER, POST_SURFACE_BACK_BUFFER_DEPTH);
    return ok;
}

// Whether every surface of the mask exists (a wider mask from a second
// PostProcEnable adds surfaces at the same size).
bool AllSurfacesMade() {
    const ChainState& s = S();
    for (uint32_t n = POST_SURFACE_HALF_A; n < POST_SURFACES; ++n)
        if ((s.mask & 1u << n) && !s.surfaces[n])
            return false;
    return true;
}

bool MakeSurfaces() {
    ChainState& s = S();
    ASSERTMSG(s.activeColor == POST_SURFACE_BACK_BUFFER, "!s_activeRenderTarget");
    if (s.failed)
        return false;
    const uint32_t width = GrDevGetMetric(nullptr, GR_METRIC_WIDTH);
    const uint32_t height = GrDevGetMetric(nullptr, GR_METRIC_HEIGHT);
    const int64_t resets = GrDevGetResetCount(nullptr);
    if (width == s.width && height == s.height && s.width && AllSurfacesMade()) {
        if (resets == s.resetCount)
            return true;
        if (CheckSurfaces()) {
            s.resetCount = resets;
            return true;
        }
    }
    s.width = width;
    s.height = height;
    bool ok = width && height;
    for (uint32_t n = POST_SURFACE_HALF_A; ok && n < POST_SURFACES; ++n) {
        if (!(s.mask & 1u << n))
            continue;
        const Coord2u dims = Dims(n);
        if (!dims.x || !dims.y) {
            ok = false;
            break;
        }
        const uint32_t format = n == POST_SURFACE_DEPTH ? uint32_t(GR_FORMAT_DEPTH24_STENCIL8) : uint32_t(GR_FORMAT_A8R8G8B8);
        if (s.surfaces[n])
            GrTextureResizeRenderTarget(s.surfaces[n], dims, format);
        else
            s.surfaces[n] = GrTextureCreateRenderTargetFormat(dims, format, true);
        ok = s.surfaces[n] != nullptr;
    }
    if (ok)
        ok = CheckSurfaces();
    if (!ok) {
        LogWrite(2, "Post-processing surfaces for %ux%u could not be made; frames are drawn plainly", width,
                 height);
        s.failed = true;
        ReleaseSurfaces();
        return false;
    }
    // The surfaces are the chain's own: nothing else of the device is made
    // again for them (a device reset would let go of every texture, buffer
    // and program and upload them all again).
    s.resetCount = GrDevGetResetCount(nullptr);
    return true;
}

void SetConstant(Constant c, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    GrDevSetConstant(nullptr, S().constants[c], v);
}

void SetDimsInv(Constant c, uint32_t surface) {
    const Coord2u d = Dims(surface);
    SetConstant(c, 1.0f / float(std::max(d.x, 1u)), 1.0f / float(std::max(d.y, 1u)), 0, 0);
}

// The slot's model for the pass and sources, made or brought up to date.
HGrModel SlotModel(Slot* cache, PostProcPass pass, bool grid, HGrTexture t0, HGrTexture t1) {
    ChainState& s = S();
    for (uint32_t i = 0; i < 2; ++i) {
        const SlotModelEntry& e = cache->entries[i];
        if (e.model && e.pass == pass && e.grid == grid && e.textures[0] == t0 && e.textures[1] == t1) {
            cache->lastUsed = i;
            return e.model;
        }
    }
    // The entry not used last makes way.
    cache->lastUsed ^= 1;
    SlotModelEntry* slot = &cache->entries[cache->lastUsed];
    const std::vector<uint8_t>& data = PostProcPassData(pass);
    const HGrTexture textures[2] = {t0, t1};
    HGrMaterial material = GrMaterialCreateFromData(data.size(), data.data(), PostProcPassTextureCount(pass),
                                                    textures, 0, nullptr, 0);
    if (!material)
        return nullptr;
    HGrGeoset geoset = grid ? s.grid : s.quad;
    if (slot->model) {
        GrModelSetMaterialAll(slot->model, material);
        if (slot->grid != grid)
            GrModelSetGeometry(slot->model, 0, HandleRecOf(geoset));
        GrMaterialClose(slot->material);
    } else {
        const HandleRec* geometry = HandleRecOf(geoset);
        // Corners 0..1 under identity transforms: the pass program places them.
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD}) {
            GrTransformPush(stack);
            GrTransformIdentity(stack);
        }
        slot->model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
        if (slot->model)
            GrModelCaptureTransform(slot->model);
        for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
            GrTransformPop(stack, 1);
        if (!slot->model) {
            GrMaterialClose(material);
            return nullptr;
        }
    }
    slot->material = material;
    slot->pass = pass;
    slot->grid = grid;
    slot->textures[0] = t0;
    slot->textures[1] = t1;
    return slot->model;
}

void Pass(Slot* slot, PostProcPass pass, uint32_t source, uint32_t source2, uint32_t dest, bool grid = false) {
    ChainState& s = S();
    ASSERTMSG(source != POST_SURFACE_BACK_BUFFER_DEPTH, "source != POST_SURFACE_BACK_BUFFER_DEPTH");
    HGrModel model = SlotModel(slot, pass, grid, s.surfaces[source], source2 == kNone ? nullptr : s.surfaces[source2]);
    SetTarget(dest, kNone);
    if (model)
        GrDevDrawModels(nullptr, 1, &model, 0);
    GrDevFlush(nullptr);
    ++s.stats.passes;
}

void Copy(uint32_t source, uint32_t dest) {
    ChainState& s = S();
    if (source == POST_SURFACE_BACK_BUFFER) {
        const Coord2u a = Dims(source), b = Dims(dest);
        ASSERTMSG(a.x == b.x && a.y == b.y, "s_renderTargets.GetDims(source) == s_renderTargets.GetDims(dest)");
        SetTarget(POST_SURFACE_BACK_BUFFER, POST_SURFACE_BACK_BUFFER_DEPTH);
        GrDevCopyBackBuffer(nullptr, s.surfaces[dest]);
        return;
    }
    SetDimsInv(C_SCREEN_DIMS_INV, source);
    Pass(&s.slots[SLOT_COPY], POST_PASS_COPY, source, kNone, dest);
}

void Downsample(uint32_t source, uint32_t dest) {
    SetDimsInv(C_SCREEN_DIMS_INV, source);
    Pass(&S().slots[SLOT_DOWNSAMPLE], POST_PASS_DOWNSAMPLE, source, kNone, dest);
}

void Blur(bool first, uint32_t source, uint32_t dest, float strength) {
    const Coord2u d = Dims(source);
    SetConstant(C_BLUR_PARAMS, 1.0f / float(std::max(d.x, 1u)), 1.0f / float(std::max(d.y, 1u)), 0, strength);
    Pass(&S().slots[first ? SLOT_BLUR_FIRST : SLOT_BLUR_SECOND], first ? POST_PASS_BLUR_FIRST : POST_PASS_BLUR_SECOND,
         source, kNone, dest);
}

// The source multiplied into the destination, weighted.
void Transfer(uint32_t source, uint32_t dest, float amount) {
    SetConstant(C_TRANSFER_AMOUNT, amount, amount, amount, amount);
    Pass(&S().slots[SLOT_TRANSFER], POST_PASS_TRANSFER, source, kNone, dest);
}

// The inverse of a row-vector 4 x 4 matrix (p' = p x m), or false when its
// determinant is not above 1e-8.
bool Invert4(const float m[16], float out[16]) {
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (!(det > 1e-8f))
        return false;
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] / det;
    return true;
}

// Ambient occlusion from the readable depth surface: the pass rebuilds
// view-space positions through the inverse projection.
void AmbientOcclusion(uint32_t dest) {
    float view[16], projection[16], inverse[16] = {};
    GrTransGetDeviceMatrices(view, projection);
    Invert4(projection, inverse);
    SetConstant(C_SSAO_PARAMS, 40.0f, 15.0f * 3.14159265f / 180.0f, 0.9f, 0.0f);
    SetDimsInv(C_SCREEN_DIMS_INV, POST_SURFACE_DEPTH);
    for (uint32_t row = 0; row < 4; ++row)
        SetConstant(Constant(C_PROJ_INV0 + row), inverse[4 * row], inverse[4 * row + 1], inverse[4 * row + 2],
                    inverse[4 * row + 3]);
    SetConstant(C_PROJ_SCALE, projection[0], projection[5], projection[6], projection[10]);
    Pass(&S().slots[SLOT_AMBIENT_OCCLUSION], POST_PASS_AMBIENT_OCCLUSION, POST_SURFACE_DEPTH, kNone, dest);
}

// The occlusion, blurred, in surface 2. It is worked out at half size: the
// blur that follows keeps only its low frequencies anyway, and the pass
// (twelve depth reads and a position rebuilt for each) is by far the
// dearest of the chain per pixel. The first blur steps one frame texel
// (half a half-size texel) as it did when it read a full-size occlusion,
// the second two, so the blurred occlusion spreads as far as before.
uint32_t BlurredOcclusion() {
    AmbientOcclusion(POST_SURFACE_HALF_A);
    Blur(true, POST_SURFACE_HALF_A, POST_SURFACE_HALF_B, 0.5f);
    Blur(false, POST_SURFACE_HALF_B, POST_SURFACE_HALF_A, 1);
    return POST_SURFACE_HALF_A;
}

// Surfaces 6 and 7 trade their textures (both full-size colour targets);
// the render target last set follows its texture.
void SwapFrameSurfaces() {
    ChainState& s = S();
    std::swap(s.surfaces[POST_SURFACE_FRAME], s.surfaces[POST_SURFACE_FRAME_B]);
    if (s.activeColor == POST_SURFACE_FRAME)
        s.activeColor = POST_SURFACE_FRAME_B;
    else if (s.activeColor == POST_SURFACE_FRAME_B)
        s.activeColor = POST_SURFACE_FRAME;
}

void MotionBlurPass(uint32_t source, uint32_t dest, float amount, float factor) {
    SetConstant(C_MOTION_BLUR, (factor - 1) / 2, 2 - factor, 0, amount);
    // A factor of 1 (the usual one) changes nothing of the frame read: the
    // pass without the sums (about 1 ms of processor time less on llvmpipe
    // at 1280x720), with a slot of its own so that a factor gliding away
    // from 1 does not make both materials again every frame.
    if (factor == 1.0f)
        Pass(&S().slots[SLOT_MOTION_BLUR_PLAIN], POST_PASS_MOTION_BLUR_PLAIN, source, kNone, dest);
    else
        Pass(&S().slots[SLOT_MOTION_BLUR], POST_PASS_MOTION_BLUR, source, kNone, dest);
}

// The region w x h of the source into a region at the destination's
// corner: twice its size going up, 2^-steps of it going down.
void Pyramid(PostProcPass pass, uint32_t source, uint32_t dest, uint32_t w, uint32_t h, uint32_t steps = 1) {
    const Coord2u sd = Dims(source), dd = Dims(dest);
    const bool up = pass == POST_PASS_PYRAMID_UP;
    const float ow = up ? float(w) * 2 : float(w >> steps), oh = up ? float(h) * 2 : float(h >> steps);
    SetConstant(C_SCREEN_VIEWPORT, 0, 1 - float(h) / float(sd.y), float(w) / float(sd.x), 1);
    SetDimsInv(C_SCREEN_DIMS_INV, source);
    SetTarget(dest, kNone);
    GrDevSetViewport(nullptr, {0, 0, std::min(1.0f, ow / float(dd.x)), std::min(1.0f, oh / float(dd.y))});
    const uint32_t slot = up ? SLOT_PYRAMID_UP : pass == POST_PASS_PYRAMID_DOWN ? SLOT_DOWNSAMPLE : SLOT_PYRAMID_DOWN_FIRST;
    Pass(&S().slots[slot], pass, source, kNone, dest);
    GrDevSetViewport(nullptr, {0, 0, 1, 1});
}

// The HD bloom pyramid; returns the surface that holds the bloom.
uint32_t BloomPyramid() {
    const ChainState& s = S();
    const uint32_t width = s.width, height = s.height;
    const uint32_t levels = PostProcPyramidLevels(width, height);
    uint32_t current = POST_SURFACE_HALF_A;
    // The first two or three steps in one pass where each halves the
    // frame exactly.
    uint32_t merged = 1;
    for (uint32_t k = std::min(levels, 3u); k > 1 && merged == 1; --k)
        if (width % (1u << k) == 0 && height % (1u << k) == 0)
            merged = k;
    const PostProcPass first = merged == 3   ? POST_PASS_PYRAMID_DOWN_FIRST_3
                               : merged == 2 ? POST_PASS_PYRAMID_DOWN_FIRST_2
                                             : POST_PASS_PYRAMID_DOWN_FIRST;
    Pyramid(first, POST_SURFACE_FRAME, current, width, height, merged);
    for (uint32_t l = merged; l < levels; ++l) {
        const uint32_t next = current == POST_SURFACE_HALF_A ? POST_SURFACE_HALF_B : POST_SURFACE_HALF_A;
        Pyramid(POST_PASS_PYRAMID_DOWN, current, next, width >> l, height >> l);
        current = next;
    }
    for (uint32_t l = levels; l >= 2; --l) {
        const uint32_t next = current == POST_SURFACE_HALF_A ? POST_SURFACE_HALF_B : POST_SURFACE_HALF_A;
        Pyramid(POST_PASS_PYRAMID_UP, current, next, width >> l, height >> l);
        current = next;
    }
    return current;
}

uint32_t BloomBlurred() {
    Downsample(POST_SURFACE_FRAME, POST_SURFACE_QUARTER_A);
    Blur(true, POST_SURFACE_QUARTER_A, POST_SURFACE_QUARTER_B, 1);
    Blur(false, POST_SURFACE_QUARTER_B, POST_SURFACE_QUARTER_A, 1);
    Blur(true, POST_SURFACE_QUARTER_A, POST_SURFACE_QUARTER_B, 1);
    Blur(false, POST_SURFACE_QUARTER_B, POST_SURFACE_QUARTER_A, 1);
    return POST_SURFACE_QUARTER_A;
}

// The bloom and grading combine into dest; with fxaa the variant that
// smooths the frame's edges in the same pass (not with the distortion,
// whose waves move the frame first).
void Combine(uint32_t bloom, uint32_t dest, uint32_t flags, bool fxaa) {
    ChainState& s = S();
    const PostProcState& p = *PostProcGetState();
    SetDimsInv(C_SCREEN_DIMS_INV, POST_SURFACE_FRAME);
    SetDimsInv(C_BLOOM_DIMS_INV, bloom);
    const float q = p.bloom * 0.98f + 0.008f;
    SetConstant(C_BLOOM_AMOUNT, q, q, q, q);
    const bool distort = (p.overrides & POST_OVERRIDE_DISTORTION) != 0;
    const bool grade = (flags & POST_FEATURE_COLOR) != 0;
    if (distort || grade) {
        const float r = p.color[1] * 0.98f + 0.008f;
        SetConstant(C_SATURATION, r, r, r, r);
        const float tint = grade ? p.color[0] : 0.0f;
        SetConstant(C_TINT_COLOR, p.tint[0], p.tint[1], p.tint[2], tint);
        SetConstant(C_TINT_COLOR_COMP, 1 - p.tint[0], 1 - p.tint[1], 1 - p.tint[2], tint);
    }
    if (distort) {
        SetConstant(C_DISTORT_AFT, PostProcGetDistortionAmplitude(),
                    p.distortionOverride.value[1] * 3.14159265f, p.distortionTime, 0);
        Pass(&s.distortion, POST_PASS_DISTORTION, POST_SURFACE_FRAME, bloom, dest, true);
        return;
    }
    PostProcPass pass = fxaa ? POST_PASS_FXAA_BLOOM : POST_PASS_BLOOM;
    if (grade) {
        ASSERTMSG(!p.bloomAddSmooth, "!s_bloomAddSmooth");
        if (p.color[0] > 0)
            pass = fxaa ? POST_PASS_FXAA_BLOOM_TINT : POST_PASS_BLOOM_TINT;
        else
            pass = fxaa ? POST_PASS_FXAA_BLOOM_SATURATION : POST_PASS_BLOOM_SATURATION;
    } else if (p.bloomAddSmooth) {
        pass = fxaa ? POST_PASS_FXAA_BLOOM_ADD_SMOOTH : POST_PASS_BLOOM_ADD_SMOOTH;
    }
    Pass(&s.slots[SLOT_COMBINE], pass, POST_SURFACE_FRAME, bloom, dest);
}

void DrawModels(const TArray<HGrModel>& models, uint32_t flags) {
    if (models.Count())
        GrDevDrawModels(nullptr, models.Count(), models.Ptr(), flags);
}

// Made once: a grey full-screen quad that modulates the frame at double
// intensity (128 leaves it as it is).
HGrModel BloomOverlay() {
    ChainState& s = S();
    if (s.overlayModel)
        return s.overlayModel;
    const uint32_t white = 0xFFFFFFFF;
    s.white = GrBuildSolidColorTexture(&white);
    const uint32_t op = GR_TEXOP_MODULATE_2X, texFlags = 26;
    const int32_t array = 0, transform = -1;
    s.overlayMaterial = GrMaterialCreate(1, &s.white, &op, &texFlags, &array, &transform, 992, 15);
    s.overlayQuad = GrBuildQuadGeoset({-1, -1, 1, 1}, 0.5f, 0);
    if (!s.overlayMaterial || !s.overlayQuad)
        return nullptr;
    const HandleRec* geometry = HandleRecOf(s.overlayQuad);
    for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD}) {
        GrTransformPush(stack);
        GrTransformIdentity(stack);
    }
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, {-1, -1, 1, 1}, 1);
    s.overlayModel = GrModelCreate(1, &geometry, &s.overlayMaterial, nullptr, nullptr);
    if (s.overlayModel) {
        GrModelSetTransform(s.overlayModel, 0);
        GrModelCaptureTransform(s.overlayModel);
    }
    for (uint32_t stack : {GR_TRANSFORM_PROJECTION, GR_TRANSFORM_VIEW, GR_TRANSFORM_WORLD})
        GrTransformPop(stack, 1);
    return s.overlayModel;
}

void CloseBloomOverlay() {
    ChainState& s = S();
    if (s.overlayModel)
        GrModelClose(s.overlayModel);
    if (s.overlayQuad)
        GrGeosetClose(s.overlayQuad);
    if (s.overlayMaterial)
        GrMaterialClose(s.overlayMaterial);
    if (s.white)
        GrTextureClose(s.white);
    s.overlayModel = nullptr;
    s.overlayQuad = nullptr;
    s.overlayMaterial = nullptr;
    s.white = nullptr;
}

// The bloom overlay's blend over one frame colour: the overlay multiplies
// the frame by twice its grey level b / 255 (b = 128 keeps it).
uint32_t BloomOverlayOver(uint32_t argb, uint32_t b) {
    uint32_t out = argb & 0xFF000000;
    for (int shift : {0, 8, 16}) {
        const uint32_t c = (argb >> shift) & 0xFF;
        out |= std::min(255u, (2 * c * b + 127) / 255) << shift;
    }
    return out;
}

void DrawPlain(const TArray<HGrModel>& world, uint32_t clearFlags, uint32_t clearArgb) {
    ChainState& s = S();
    const PostProcState& p = *PostProcGetState();
    s.stats.plain = true;
    TArray<HGrModel> list;
    const TArray<HGrModel>* draw = &world;
    if (p.bloom > 0 && GrDevGetDebugMode(nullptr) == 0) {
        if (HGrModel overlay = BloomOverlay()) {
            const float scale = p.bloomAddSmooth ? 0.125f : 0.25f;
            const uint32_t b = uint32_t(std::min(255.0f, std::floor(p.bloom * scale * 255 + 128)));
            const uint32_t color = b << 24 | b << 16 | b << 8 | b;
            s.stats.bloomOverlayColor = color;
            if (world.Count() == 0 && (clearFlags & DDI_CLEAR_COLOR)) {
                // Over an empty scene the overlay would lie over the clear
                // colour alone: the clear takes the blended colour instead
                // of a full-screen blend of every pixel.
                GrDevClear(nullptr, clearFlags, BloomOverlayOver(clearArgb, b));
                GrDevFlush(nullptr);
                return;
            }
            GrModelSetColor(overlay, color);
            GrModelSetAlpha(overlay, b);
            for (unsigned i = 0; i < world.Count(); ++i)
                list.Add(world[i]);
            list.Add(overlay);
            draw = &list;
        }
    }
    GrDevClear(nullptr, clearFlags, clearArgb);
    DrawModels(*draw, 0);
    GrDevFlush(nullptr);
}

}  // namespace

uint32_t PostProcSupportedFeatures(uint32_t caps, uint32_t videoMemory) {
    if ((caps & kCapsRequiredMask) != kCapsRequired || videoMemory <= kVideoMemoryAbove)
        return 0;
    uint32_t supported = (caps & kCapsPrograms) ? 127u : 29u;
    // Ambient occlusion reads the scene's depth as a texture.
    if (!(caps & kCapsReadableDepth))
        supported &= ~uint32_t(POST_FEATURE_SSAO);
    return supported;
}

uint32_t PostProcPyramidLevels(uint32_t width, uint32_t height) {
    float d = float(width) * float(width) + float(height) * float(height);
    MathFastSqrt(&d);
    const float levels = MathRound(std::log2(d * 0.021875f / 3.0f));
    return levels < 1 ? 1u : uint32_t(levels);
}

void PostProcEnable(uint32_t features) {
    ChainState& s = S();
    uint32_t supported = 0;
    if (GrDevIsCreated())
        supported = PostProcSupportedFeatures(GrDevGetMetric(nullptr, GR_METRIC_CAPS),
                                              GrDevGetMetric(nullptr, GR_METRIC_VIDEO_MEMORY));
    const uint32_t enabled = features & supported;
    PostProcSetEnabledFeatures(enabled);
    s.enabled = true;
    if (!enabled)
        return;
    if (!s.quad)
        s.quad = MakeQuad();
    if (!s.grid)
        s.grid = MakeGrid();
    uint32_t mask;
    if (enabled & POST_FEATURE_SSAO)
        mask = 0x1FC;
    else if (enabled & POST_FEATURE_FXAA)
        mask = (enabled & POST_FEATURE_BLOOM_HD) ? 0xFC : 0xF0;
    else
        mask = (enabled & POST_FEATURE_BLOOM_HD) ? 0x7C : 0x70;
    // Motion blur draws the new frame into surface 7 (see
    // PostProcManagerRender).
    if (enabled & POST_FEATURE_MOTION_BLUR)
        mask |= 1u << POST_SURFACE_FRAME_B;
    s.mask |= mask;
    s.failed = false;
    MakeSurfaces();
    for (uint32_t c = 0; c < C_COUNT; ++c)
        s.constants[c] = GrMatConstGetId(kConstantNames[c]);
}

void PostProcDisable() {
    ChainState& s = S();
    for (Slot& slot : s.slots)
        ReleaseSlot(&slot);
    ReleaseSlot(&s.distortion);
    if (s.quad)
        GrGeosetClose(s.quad);
    if (s.grid)
        GrGeosetClose(s.grid);
    s.quad = s.grid = nullptr;
    if (s.activeColor != POST_SURFACE_BACK_BUFFER && GrDevIsCreated())
        SetTarget(POST_SURFACE_BACK_BUFFER, POST_SURFACE_BACK_BUFFER_DEPTH);
    ReleaseSurfaces();
    s.mask = 0;
    s.failed = false;
    s.resetCount = -1;
    PostProcResetSettings();
    PostProcSetEnabledFeatures(0);
    CloseBloomOverlay();
    s.enabled = false;
}

bool PostProcIsEnabled() {
    return S().enabled;
}

HGrTexture PostProcGetSurface(uint32_t number) {
    if (number <= POST_SURFACE_BACK_BUFFER_DEPTH || number >= POST_SURFACES)
        return nullptr;
    return S().surfaces[number];
}

// Whether the chain can copy the back buffer and draw a surface into it at
// the back buffer's present size.
bool KeptFrameFits() {
    const ChainState& s = S();
    return s.enabled && !s.failed && s.quad && s.width && s.activeColor == POST_SURFACE_BACK_BUFFER &&
           GrDevGetMetric(nullptr, GR_METRIC_WIDTH) == s.width &&
           GrDevGetMetric(nullptr, GR_METRIC_HEIGHT) == s.height;
}

bool PostProcKeepFrame() {
    ChainState& s = S();
    s.kept = false;
    if (!KeptFrameFits())
        return false;
    HGrTexture& surface = s.surfaces[POST_SURFACE_KEPT];
    if (surface && (s.keptWidth != s.width || s.keptHeight != s.height)) {
        GrTextureClose(surface);
        surface = nullptr;
    }
    if (!surface)
        surface = GrTextureCreateRenderTargetFormat(Dims(POST_SURFACE_KEPT), GR_FORMAT_A8R8G8B8, true);
    if (!surface)
        return false;
    s.keptWidth = s.width;
    s.keptHeight = s.height;
    s.keptResets = GrDevGetResetCount(nullptr);
    Copy(POST_SURFACE_BACK_BUFFER, POST_SURFACE_KEPT);
    SetTarget(POST_SURFACE_BACK_BUFFER, POST_SURFACE_BACK_BUFFER_DEPTH);
    s.kept = true;
    return true;
}

bool PostProcDrawKeptFrame() {
    ChainState& s = S();
    if (!s.kept || !KeptFrameFits() || s.keptWidth != s.width || s.keptHeight != s.height ||
        s.keptResets != GrDevGetResetCount(nullptr)) {
        s.kept = false;
        return false;
    }
    s.stats = {};
    Copy(POST_SURFACE_KEPT, POST_SURFACE_BACK_BUFFER);
    SetTarget(POST_SURFACE_BACK_BUFFER, POST_SURFACE_BACK_BUFFER_DEPTH);
    return true;
}

void PostProcDropKeptFrame() {
    S().kept = false;
}

const PostProcFrameStats& PostProcGetFrameStats() {
    return S().stats;
}

void PostProcManagerRender(const TArray<HGrModel>& world, const TArray<HGrModel>* overlay, bool clearColor,
                           const uint32_t* clearArgb) {
    ChainState& s = S();
    s.stats = {};
    const PostProcState& p = *PostProcGetState();
    const bool overlays = overlay && overlay->Count();
    uint32_t flags = p.activePasses | (overlays ? uint32_t(POST_FEATURE_OVERLAY) : 0u);
    flags &= p.enabledFeatures;
    const uint32_t clearFlags = clearColor ? DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH : DDI_CLEAR_DEPTH;
    const uint32_t argb = clearColor && clearArgb ? *clearArgb : 0;
    const bool plain = GrDevGetDebugMode(nullptr) > 1 || GrDevGetShaderQuality(GrDevGetId(nullptr)) == 0 ||
                       !flags || !MakeSurfaces();
    if (plain) {
        DrawPlain(world, clearFlags, argb);
        if (overlays) {
            DrawModels(*overlay, GR_DRAW_ONLY_GROUP_16);
            GrDevFlush(nullptr);
        }
        return;
    }
    const bool multisampled = GrDevGetMetric(nullptr, GR_METRIC_MULTISAMPLE) != 0;
    const bool motionBlur = (flags & POST_FEATURE_MOTION_BLUR) != 0;
    const bool ssao = (flags & POST_FEATURE_SSAO) != 0;
    const uint32_t sceneDepth = ssao ? POST_SURFACE_DEPTH : POST_SURFACE_BACK_BUFFER_DEPTH;
    // Scene. With ambient occlusion the first groups are drawn, darkened
    // by the occlusion of their depths, and the later groups drawn over.
    bool frameInSurface;
    if (motionBlur && !multisampled && !ssao) {
        // The new frame is drawn into surface 7 and the previous one (in
        // surface 6) blended over it; then the two trade places, so that
        // surface 6 holds the blurred frame the passes below read and the
        // next frame blurs with, without copying it anywhere.
        SetTarget(POST_SURFACE_FRAME_B, sceneDepth);
        GrDevClear(nullptr, clearFlags, argb);
        DrawModels(world, 0);
        GrDevFlush(nullptr);
        MotionBlurPass(POST_SURFACE_FRAME, POST_SURFACE_FRAME_B, p.motionBlur[0], p.motionBlur[1]);
        SwapFrameSurfaces();
        frameInSurface = true;
    } else if (!motionBlur && !multisampled) {
        SetTarget(POST_SURFACE_FRAME, sceneDepth);
        GrDevClear(nullptr, clearFlags, argb);
        if (ssao) {
            DrawModels(world, GR_DRAW_SKIP_GROUPS_0_4_16);
            GrDevFlush(nullptr);
            Transfer(BlurredOcclusion(), POST_SURFACE_FRAME, 1);
            SetTarget(POST_SURFACE_FRAME, sceneDepth);
            DrawModels(world, GR_DRAW_SKIP_GROUPS_1_3);
        } else {
            DrawModels(world, 0);
        }
        GrDevFlush(nullptr);
        frameInSurface = true;
    } else {
        uint32_t occlusion = kNone;
        if (ssao) {
            SetTarget(POST_SURFACE_FRAME, sceneDepth);
            GrDevClear(nullptr, DDI_CLEAR_DEPTH, 0);
            DrawModels(world, GR_DRAW_SKIP_GROUPS_0_4_16);
            GrDevFlush(nullptr);
            occlusion = BlurredOcclusion();
        }
        SetTarget(POST_SURFACE_BACK_BUFFER, POST_SURFACE_BACK_BUFFER_DEPTH);
        GrDevClear(nullptr, clearFlags, argb);
        if (ssao) {
            DrawModels(world, GR_DRAW_SKIP_GROUPS_0_4_16);
            GrDevFlush(nullptr);
            Transfer(occlusion, POST_SURFACE_BACK_BUFFER, 1);
            SetTarget(POST_SURFACE_BACK_BUFFER, POST_SURFACE_BACK_BUFFER_DEPTH);
            DrawModels(world, GR_DRAW_SKIP_GROUPS_1_3);
        } else {
            DrawModels(world, 0);
        }
        GrDevFlush(nullptr);
        if (motionBlur)
            MotionBlurPass(POST_SURFACE_FRAME, POST_SURFACE_BACK_BUFFER, p.motionBlur[0], p.motionBlur[1]);
        Copy(POST_SURFACE_BACK_BUFFER, POST_SURFACE_FRAME);
        frameInSurface = false;
    }
    // FXAA runs last, on the frame as the other passes leave it. It shares
    // the combine's pass (or, alone, reads surface 6 itself): a full-screen
    // pass less, which on a software rasteriser is a large part of the
    // frame. Only the distortion's moved frame goes through surface 7.
    const bool fxaa = (flags & POST_FEATURE_FXAA) != 0;
    const bool combine = (flags & (POST_FEATURE_BLOOM | POST_FEATURE_COLOR)) != 0;
    const bool fxaaOwnPass = fxaa && combine && (PostProcGetState()->overrides & POST_OVERRIDE_DISTORTION);
    uint32_t dest = fxaaOwnPass ? POST_SURFACE_FRAME_B : POST_SURFACE_BACK_BUFFER;
    if (combine) {
        const uint32_t bloom = (flags & POST_FEATURE_BLOOM_HD) ? BloomPyramid() : BloomBlurred();
        Combine(bloom, dest, flags, fxaa && !fxaaOwnPass);
    } else if (fxaa) {
        SetDimsInv(C_SCREEN_DIMS_INV, POST_SURFACE_FRAME);
        Pass(&s.slots[SLOT_FXAA], POST_PASS_FXAA, POST_SURFACE_FRAME, kNone, POST_SURFACE_BACK_BUFFER);
    } else if (overlays || frameInSurface) {
        // The frame reaches the back buffer even when no pass would move it
        // there: a scene drawn into surface 6 would otherwise never arrive.
        Copy(POST_SURFACE_FRAME, dest);
    }
    if (fxaaOwnPass) {
        SetDimsInv(C_SCREEN_DIMS_INV, POST_SURFACE_FRAME_B);
        Pass(&s.slots[SLOT_FXAA], POST_PASS_FXAA, POST_SURFACE_FRAME_B, kNone, POST_SURFACE_BACK_BUFFER);
        dest = POST_SURFACE_BACK_BUFFER;
    }
    if (overlays) {
        SetTarget(dest, multisampled ? POST_SURFACE_BACK_BUFFER_DEPTH : sceneDepth);
        // The scene's depth stays with surface 6 here (a texture target has
        // a depth buffer of its own): the back buffer's is cleared so that
        // last frame's depths do not hide the overlays.
        if (frameInSurface && dest == POST_SURFACE_BACK_BUFFER)
            GrDevClear(nullptr, DDI_CLEAR_DEPTH, 0);
        DrawModels(*overlay, GR_DRAW_ONLY_GROUP_16);
        GrDevFlush(nullptr);
    }
    SetTarget(POST_SURFACE_BACK_BUFFER, POST_SURFACE_BACK_BUFFER_DEPTH);
}
