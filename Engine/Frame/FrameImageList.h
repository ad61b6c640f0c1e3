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
HFrameImageList FrameImageListCreateEmpty(uint32_t format, uint32_t texOp, uint32_t flags, FrameImageDims imgDims);
void FrameImageListClose(HFrameImageList list);
// Adds the second layer; returns its stored flags.
uint32_t FrameImageListAdd(HFrameImageList list, uint32_t format, uint32_t texOp, uint32_t flags);
void FrameImageListSetMaterialFlags(HFrameImageList list, uint32_t flags0, uint32_t flags1);

uint32_t FrameImageListAllocIndex(HFrameImageList list);
void FrameImageListFreeIndex(HFrameImageList list, uint32_t index);
// {0, 0} for a null list.
MathVec2 FrameImageListGetImageDims(HFrameImageList list);
FrameImageDims FrameImageListGetPageDims(HFrameImageList list);
// The page of an image and its texel position there.
uint32_t FrameImageListGetPage(HFrameImageList list, uint32_t index, FrameImageDims* position);
// The material of the image's page (made when missing) and the image's
// texture rectangle, inset by half a texel on every side.
uint32_t FrameImageListGetTexCoords(HFrameImageList list, uint32_t index, MathVec2* texSize, MathVec2* texPos);

// A quad over the rectangle showing image index of the list.
void FrameAddImageListModel(FrameId frameId, const MathRect& rect, HFrameImageList list, uint32_t index,
                            uint32_t layer, HGrModel* outModel);
