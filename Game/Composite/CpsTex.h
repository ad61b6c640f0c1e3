// Painting composite textures. A composite model carries one texture per
// blit id (0 the skin and blended pieces, 1 the main pieces, 2 the cape);
// each piece's pictures cover fixed rectangles of them, chosen per
// profession, sex, blit id and component by the constant rectangle table.
// A component's picture holds the content of its rectangles' bounding box,
// its top-left corner at the box's. At half resolution every coordinate is
// halved. Painting queues texture modifications on the renderer; it never
// touches pixels itself. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Gr/GrTypes.h"
#include "Engine/Gr/Img/ImgTypes.h"
#include "Game/Const/ConstItem.h"

constexpr unsigned COMPOSITE_BLIT_IDS = 6;
constexpr unsigned COMPOSITE_RESOLUTIONS = 2;  // 0 full, 1 half

struct CompositeRect {
    uint32_t x0, y0, x1, y1;
    bool IsValid() const { return x0 < x1 && y0 < y1; }
    bool operator==(const CompositeRect&) const = default;
};

// The bounding box of a component's rectangles at full resolution; without
// rectangles {width, height, 0, 0} of the blit id's size, which is not valid.
CompositeRect CompositeGetBounds(unsigned profession, unsigned sex, unsigned blitId, unsigned component);
// The work texture a masked, recoloured piece is made in: each side of the
// box raised to a power of two, the width at least the height.
Coord2u CompositeWorkTextureDims(const CompositeRect& box);
// A blank composite texture of a blit id at a resolution (null, logged, for
// a blit id without one); the composite passes GR_TEXTURE_ENABLE_MODIFICATION.
HGrTexture CompositeCreateTexture(unsigned blitId, unsigned resolution, uint32_t flags);
// Told of every rectangle painted into a composite texture: its blit id,
// the component and the rectangle in texels of the texture (halved at half
// resolution). For tests that check what a composite paints where; null
// (the default) tells nobody.
using CompositePaintListener = void (*)(unsigned blitId, unsigned component, const CompositeRect& painted);
void CompositeSetPaintListener(CompositePaintListener listener);

namespace Composite {

// Copies (or, with the blit flags of GrTextureBlt, blends) the source's
// bounding-box content into each of the component's rectangles of dest.
// Arguments out of range are logged and nothing is painted.
void TextureBlit(HGrTexture dest, HGrTexture source, unsigned profession, unsigned sex, unsigned blitId,
                 unsigned component, unsigned resolution, uint32_t blitFlags);
// The same with the source recoloured. With a mask only the masked part
// takes the colour: the original is painted first, then a recoloured copy
// carrying the mask's alpha is blended over it, keeping dest's alpha.
void ITextureBlit(HGrTexture dest, HGrTexture source, unsigned profession, unsigned sex, unsigned blitId,
                  unsigned component, unsigned resolution, uint32_t blitFlags, const ConstColorAdjust& colour,
                  HGrTexture mask);

}  // namespace Composite
