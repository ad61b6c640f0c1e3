// Frame image lists: many small images of one size (icons, skill pictures,
// portraits) packed into texture pages, so frames draw any image of a list as
// a textured quad and images can be filled at run time. A list has one or two
// texture layers sharing the page layout; each page gets one material made
// of its layers. Pages and materials are made when first needed and kept
// until the list goes; freed indices are reused last-in first-out.
//
// Game thread only. Misuse (an invalid index, a third layer, mismatched
// image sizes) is a fatal assertion.
#pragma once

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Math.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

HANDLE_DECLARE(HFrameImageList);

constexpr uint32_t FRAME_IMAGE_LIST_LAYERS = 2;

struct FrameImageDims {
    uint32_t x, y;
};

// A list over an art file whose first imageCount images are in use; the art
// is page 0 of layer 0.
HFrameImageList FrameImageListCreate(uint32_t format, uint32_t texOp, uint32_t flags, FrameImageDims imgDims,
                                     FrameImageDims artDims, const char16_t artFile[], uint32_t imageCount);
// An empty list whose pages hold one image each (up to 512 texels a side).
HFrameImageList FrameImageListCreateEmpty(uint32_t format, uint32_t texOp, uint32_t flags,
                                          FrameImageDims imgDims);
void FrameImageListClose(HFrameImageList list);
// Adds the second layer; returns its stored flags.
uint32_t FrameImageListAdd(HFrameImageList list, uint32_t format, uint32_t texOp, uint32_t flags);
// The list's two values: the material flags words of the materials made for
// its pages from now on.
void FrameImageListSetValues(HFrameImageList list, uint32_t flags0, uint32_t flags1);

uint32_t FrameImageListAllocIndex(HFrameImageList list);
void FrameImageListFreeIndex(HFrameImageList list, uint32_t index);
// {0, 0} for a null list.
MathVec2 FrameImageListGetImageDims(HFrameImageList list);
FrameImageDims FrameImageListGetPageDims(HFrameImageList list);
// The page of an image and its texel position there.
uint32_t FrameImageListGetPage(HFrameImageList list, uint32_t index, FrameImageDims* position);
// The material of the image's page (made when missing) and the image's
// texture rectangle, inset by half a texel on every side.
uint32_t FrameImageListGetTexCoords(HFrameImageList list, uint32_t index, MathVec2* texSize,
                                    MathVec2* texPos);

// A quad over the rectangle showing image index of the list.
void FrameAddImageListModel(FrameId frameId, const MathRect& rect, HFrameImageList list, uint32_t index,
                            uint32_t layer, HGrModel* outModel);

// Filling images at run time: blits of texture rectangles into an image's
// place on its page (the page of layer flags bit 1, made when missing), with
// flags bit 0 blending the source over the page by its alpha
// (GR_BLT_ALPHA_BLEND) instead of copying. levelOffset picks the source's
// mip level. The blits are the texture module's queued modifications
// (GrTextureMod.h): they show once worked off. Sources are textures made
// with GR_TEXTURE_BLIT_SOURCE or modifiable ones; a list whose pages have no
// texture (no texture hooks) ignores them.
//
// The source rectangle {x, y} + image dims into the image.
void FrameImageListSetImage(HFrameImageList list, uint32_t index, HGrTexture source, FrameImageDims sourcePos,
                            uint32_t levelOffset, uint32_t flags);
// A caller's source rectangle {x0, y0, x1, y1} at the image's position plus
// offset (clipped by the texture module to the page).
void FrameImageListBlitImage(HFrameImageList list, uint32_t index, FrameImageDims offset, HGrTexture source,
                             const uint32_t sourceRect[4], uint32_t levelOffset, uint32_t flags);
// The source list's image (its layer 0 page, made when missing) into the
// destination image; both lists have the same image dims.
void FrameImageListCopyImage(HFrameImageList dest, uint32_t destIndex, HFrameImageList source,
                             uint32_t sourceIndex, uint32_t flags);
// The image as a texture of its own: 32-bit ARGB, the image dims rounded up
// to powers of two, the first layer copied and the second blended over it.
// texSize and texPos receive the image's texture rectangle, half a texel
// inside. Null without texture hooks. The caller closes it.
HGrTexture FrameImageListGetImage(HFrameImageList list, uint32_t index, MathVec2* texSize, MathVec2* texPos);
