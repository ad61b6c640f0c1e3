// Painting composite textures (see CpsTex.h).
#include "Game/Composite/CpsTex.h"

#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Const/ConstChar.h"

namespace {

// Divisor for each resolution index: 0 keeps full coordinates and 1 halves them, so a 512 x 256
// texture becomes 256 x 128. Range-check the resolution before indexing this.
constexpr uint32_t kScale[COMPOSITE_RESOLUTIONS] = {1, 2};
// Half-resolution composite textures are marked for the back-end.
constexpr uint32_t kHalfResolutionFlag = 8;

// Smallest power of two not below v: 100 gives 128, 64 stays 64, and 0 or 1 gives 1. The bound at
// 0x80000000 ends the loop for larger values, where one more shift would turn p into 0 and it
// would never finish.
uint32_t NextPowerOfTwo(uint32_t v) {
    uint32_t p = 1;
    while (p < v && p < 0x80000000u)
        p <<= 1;
    return p;
}

// The shared gate of both blit functions. It must pass before Placements runs, which indexes
// kScale with the resolution unchecked. Each rejected call writes one log line under the caller's
// name.
bool ArgumentsOk(const char* function, unsigned profession, unsigned sex, unsigned blitId, unsigned component,
                 unsigned resolution) {
    if (profession < CHAR_PROFESSIONS && sex < CHAR_APPEARANCE_SEXES && blitId < COMPOSITE_BLIT_IDS &&
        component < COMPOSITE_COMPONENTS && resolution < COMPOSITE_RESOLUTIONS)
        return true;
    LogWrite(LOG_ERROR, "%s: profession %u, sex %u, blit id %u, component %u or resolution %u out of range",
             function, profession, sex, blitId, component, resolution);
    return false;
}

// One rectangle to copy: source is {x0, y0, x1, y1} inside the component's picture, dest the
// top-left corner in the composite texture.
struct Placement {
    uint32_t source[4];
    Coord2u dest;
};

// The source rectangle and the destination position of each rectangle at
// the resolution: coordinates halved first, then the box's corner taken off.
unsigned Placements(unsigned profession, unsigned sex, unsigned blitId, unsigned component, unsigned resolution,
                    Placement out[], unsigned max) {
    unsigned count = 0;
    const uint32_t* rects = ConstCompositeGetRects(profession, sex, blitId, component, &count);
    const CompositeRect box = CompositeGetBounds(profession, sex, blitId, component);
    const uint32_t s = kScale[resolution];
    const uint32_t ox = box.x0 / s, oy = box.y0 / s;
    // Clamped to the caller's array so the writes below stay in bounds.
    count = std::min(count, max);
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t* r = rects + i * CONST_COMPOSITE_RECT_WORDS;
        // Take the box (128, 128)-(384, 256) and its rectangle (256, 192)-(384, 256). At full
        // resolution the source is (128, 64)-(256, 128) and dest (256, 192); at half they are (64,
        // 32)-(128, 64) and (128, 96). The box corner is the minimum over the rectangles, so the
        // unsigned subtractions cannot wrap.
        out[i] = {{r[0] / s - ox, r[1] / s - oy, r[2] / s - ox, r[3] / s - oy}, {r[0] / s, r[1] / s}};
    }
    return count;
}
constexpr unsigned kMaxRects = 16;

// Shared by both blit functions and by all composites; setting a new listener replaces the former
// one.
CompositePaintListener s_paintListener = nullptr;

// Rebuilds the painted rectangle from the destination corner and the source's extent: source (128,
// 64)-(256, 128) at dest (256, 192) is reported as (256, 192)-(384, 256). The call comes when the
// blit is queued, so the texels may not have changed yet.
void TellPainted(unsigned blitId, unsigned component, const Placement& p) {
    if (s_paintListener)
        s_paintListener(blitId, component,
                        {p.dest.x, p.dest.y, p.dest.x + (p.source[2] - p.source[0]),
                         p.dest.y + (p.source[3] - p.source[1])});
}

void AdjustColours(HGrTexture texture, const ConstColorAdjust& c) {
    GrTextureAdjustColors(texture, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4]);
}

}  // namespace

CompositeRect CompositeGetBounds(unsigned profession, unsigned sex, unsigned blitId, unsigned component) {
    const ConstCompositeDims dims = ConstCompositeGetDims(blitId);
    // Starts inside out, so the first rectangle replaces all four sides through min and max.
    // Rectangles (128, 128)-(256, 192) and (256, 192)-(384, 256) end as (128, 128)-(384, 256).
    CompositeRect box = {dims.width, dims.height, 0, 0};
    unsigned count = 0;
    const uint32_t* rects = ConstCompositeGetRects(profession, sex, blitId, component, &count);
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t* r = rects + i * CONST_COMPOSITE_RECT_WORDS;
        box.x0 = std::min(box.x0, r[0]);
        box.y0 = std::min(box.y0, r[1]);
        box.x1 = std::max(box.x1, r[2]);
        box.y1 = std::max(box.y1, r[3]);
    }
    return box;
}

Coord2u CompositeWorkTextureDims(const CompositeRect& box) {
    // Needs a valid box: on an inverted one the subtractions wrap to huge values. A 40 x 100 box
    // gives 64 and 128, and the width is then raised to 128 to match the height.
    const uint32_t w = NextPowerOfTwo(box.x1 - box.x0), h = NextPowerOfTwo(box.y1 - box.y0);
    return {std::max(w, h), h};
}

HGrTexture CompositeCreateTexture(unsigned blitId, unsigned resolution, uint32_t flags) {
    const ConstCompositeDims dims = ConstCompositeGetDims(blitId);
    // A zero side marks a blit id without a composite texture. The resolution is tested here too,
    // before it indexes kScale.
    if (!dims.width || !dims.height || resolution >= COMPOSITE_RESOLUTIONS) {
        LogWrite(LOG_ERROR, "CompositeCreateTexture: blit id %u at resolution %u has no composite texture", blitId,
                 resolution);
        return nullptr;
    }
    const uint32_t s = kScale[resolution];
    return GrTextureCreateBlank(ConstCompositeGetFormat(blitId), {dims.width / s, dims.height / s}, 0,
                                resolution ? flags | kHalfResolutionFlag : flags);
}

void CompositeSetPaintListener(CompositePaintListener listener) {
    s_paintListener = listener;
}

namespace Composite {

void TextureBlit(HGrTexture dest, HGrTexture source, unsigned profession, unsigned sex, unsigned blitId,
                 unsigned component, unsigned resolution, uint32_t blitFlags) {
    // A null handle returns quietly; only arguments out of range are logged.
    if (!dest || !source ||
        !ArgumentsOk("Composite::TextureBlit", profession, sex, blitId, component, resolution))
        return;
    Placement placements[kMaxRects];
    const unsigned n = Placements(profession, sex, blitId, component, resolution, placements, kMaxRects);
    for (unsigned i = 0; i < n; ++i) {
        GrTextureBlt(dest, placements[i].dest, source, placements[i].source, 0, blitFlags);
        TellPainted(blitId, component, placements[i]);
    }
}

void ITextureBlit(HGrTexture dest, HGrTexture source, unsigned profession, unsigned sex, unsigned blitId,
                  unsigned component, unsigned resolution, uint32_t blitFlags, const ConstColorAdjust& colour,
                  HGrTexture mask) {
    if (!source || !ArgumentsOk("Composite::ITextureBlit", profession, sex, blitId, component, resolution))
        return;
    if (!dest) {
        LogWrite(LOG_PERF, "Composite::ITextureBlit(): ModelGetTexture() with blit id %u failed", blitId);
        return;
    }
    Placement placements[kMaxRects];
    const unsigned n = Placements(profession, sex, blitId, component, resolution, placements, kMaxRects);
    if (!n)
        return;  // no rectangles: nothing to paint, and the box is not valid
    HGrTexture work = nullptr;
    if (mask) {
        const CompositeRect full = CompositeGetBounds(profession, sex, blitId, component);
        const uint32_t s = kScale[resolution];
        // Halving can empty a thin box, as (2, 2)-(3, 3) becomes (1, 1)-(1, 1), so validity is
        // tested on the scaled box.
        const CompositeRect box = {full.x0 / s, full.y0 / s, full.x1 / s, full.y1 / s};
        if (!box.IsValid())
            return;
        work = GrTextureCreateBlank(GR_FORMAT_DXT5, CompositeWorkTextureDims(box), 0,
                                    GR_TEXTURE_ENABLE_MODIFICATION);
        if (work) {
            // The colours go in first, then the mask replaces the alpha alone. In the other order
            // the full copy would overwrite the mask. Both pictures start at the box's corner, so
            // the source rectangles fit the work texture as well.
            GrTextureBltFull(work, {0, 0}, source, 0);
            GrTextureBltFull(work, {0, 0}, mask, GR_BLT_PRESERVE_DEST_RGB);
        }
    } else {
        // Without a mask the whole piece is recoloured, on a clone so that the caller's source
        // keeps its colours.
        work = GrTextureClone(source);
    }
    if (!work) {
        LogWrite(LOG_ERROR, "Composite::ITextureBlit(): no work texture for blit id %u, component %u", blitId,
                 component);
        return;
    }
    // Must follow the copies into the work texture and precede the blits out of it, or dest would
    // receive the unadjusted colours.
    AdjustColours(work, colour);
    for (unsigned i = 0; i < n; ++i) {
        if (mask) {
            // The caller's blit flags apply to this first pass only. The second blends by the
            // mask's alpha: where it is 0 the original stays, where it is 255 the recoloured texel
            // replaces it.
            GrTextureBlt(dest, placements[i].dest, source, placements[i].source, 0, blitFlags);
            GrTextureBlt(dest, placements[i].dest, work, placements[i].source, 0,
                         GR_BLT_BLEND | GR_BLT_PRESERVE_DEST_ALPHA);
        } else {
            GrTextureBlt(dest, placements[i].dest, work, placements[i].source, 0, blitFlags);
        }
        TellPainted(blitId, component, placements[i]);
    }
    // The work texture belongs to this call, so its handle is given up here; source, mask and dest
    // stay the caller's.
    GrTextureClose(work);
}

}  // namespace Composite
