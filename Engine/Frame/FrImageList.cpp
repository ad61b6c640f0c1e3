// Frame image lists (see FrameImageList.h).
#include "Engine/Frame/FrameImageList.h"

#include "Engine/Frame/FrameDraw.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"

#include <algorithm>

namespace {

// HandleCreate and HandleLookup must be given the same key for a list's handle to resolve.
constexpr uint32_t kKey = HandleKey("fril");
constexpr uint32_t kPageFlags = 112;

// Set in the first flag word of every page material, whatever FrameImageListSetValues supplies.
constexpr uint32_t kMaterialFlags = 0x20003E0;
// Longest page side, in texels, for an empty list whose image is no longer than this on that axis.
constexpr uint32_t kMaxEmptyPage = 512;

// One texture per page plus the settings it is drawn with. pages and present run in parallel,
// indexed by page. present tells a page never asked for from one whose creation gave null, so a
// null page is not tried again at each draw.
struct Layer {
    uint32_t format = 0;
    uint32_t texOp = 0;
    uint32_t flags = 0;
    TArray<HGrTexture> pages{64};
    TArray<uint8_t> present{64};
};

// Images are numbered from 0 and fill pages row by row. All layers share that layout, so an index
// has the same page and position in each of them, and a page's material combines the layers that
// have the page. The list owns its page textures and its materials.
class CFrameImageList : public CHandleObject {
public:
    ~CFrameImageList() override {
        ASSERTMSG(!m_refCount, "!m_refCount");
        for (uint32_t l = 0; l < m_layerCount; ++l) {
            for (HGrTexture page : m_layers[l].pages) {
                if (page)
                    HandleClose(HandleRecOf(page));
            }
        }
        // The present flag decides, not the id, because 0 is also stored when there is no
        // createMaterial hook. The release hook is read at this moment, so a list has to be closed
        // while the hooks that made its materials are still installed.
        for (uint32_t page = 0; page < m_materials.Count(); ++page) {
            if (m_materialPresent[page] && FrameTextureHooksGet().releaseMaterial)
                FrameTextureHooksGet().releaseMaterial(m_materials[page]);
        }
    }

    uint32_t m_layerCount = 0;
    Layer m_layers[FRAME_IMAGE_LIST_LAYERS];
    // Material ids by page; an entry means something only where m_materialPresent is set.
    TArray<uint32_t> m_materials{64};
    TArray<uint8_t> m_materialPresent{64};
    FrameImageDims m_imgDims = {0, 0};
    // Every index is turned into a position through these two sizes, so changing them after
    // creation would move the images already on the pages.
    FrameImageDims m_pageDims = {0, 0};
    // One past the highest index in use so far; freed indices stay below it.
    uint32_t m_nextIndex = 0;
    // Stack of freed indices, without duplicates because FrameImageListFreeIndex checks before it
    // adds.
    TArray<uint32_t> m_free{64};
    // Read when a page material is built; materials that already exist keep the values they were
    // made with.
    uint32_t m_materialFlags[2] = {0, 0};
};

CFrameImageList* Lookup(HFrameImageList list) {
    ASSERTMSG(list, "imgList");
    auto* ptr = static_cast<CFrameImageList*>(HandleLookup(HandleRecOf(list), kKey));
    ASSERTMSG(ptr, "ptr");
    return ptr;
}

// Smallest power of two not below value: 40 gives 64, 64 stays 64, and 0 gives 1.
uint32_t RoundUpPow2(uint32_t value) {
    uint32_t p = 1;
    while (p < value)
        p <<= 1;
    return p;
}

// Only records the layer. Existing page materials stay as they are until EnsurePage makes a page
// for the new layer and thereby drops that page's material. The result is the layer's final flags,
// including the forced FRAME_IMAGE_LAYER_FLAGS, not its number.
uint32_t AddLayer(CFrameImageList* ptr, uint32_t format, uint32_t texOp, uint32_t flags) {
    ASSERTMSG(ptr->m_layerCount < FRAME_IMAGE_LIST_LAYERS, "layer < LAYERS");
    Layer& layer = ptr->m_layers[ptr->m_layerCount++];
    layer.format = format;
    layer.texOp = texOp;
    layer.flags = flags | FRAME_IMAGE_LAYER_FLAGS;
    return layer.flags;
}

// An index is live when it is below m_nextIndex and not on the free stack. The scan is linear in
// the number of freed indices and runs at each texture coordinate request.
void CheckIndex(const CFrameImageList* ptr, uint32_t index) {
    ASSERTMSG(index < ptr->m_nextIndex, "index < m_nextIndex");
    for (uint32_t freed : ptr->m_free)
        ASSERTMSG(index != freed, "index != *ptr");
}

// Counts whole images only; a strip too narrow for another image stays unused. Both creators make
// the page at least as large as the image, so the result is not 0 and PageOf can divide by it.
uint32_t ImagesPerPage(const CFrameImageList* ptr) {
    return (ptr->m_pageDims.x / ptr->m_imgDims.x) * (ptr->m_pageDims.y / ptr->m_imgDims.y);
}

// For 32 x 32 images on a 256 x 256 page there are 8 columns and 64 slots: index 9 is column 1,
// row 1, at (32, 32) on page 0, and index 64 is slot 0 of page 1. Whether the index is live is
// left to the caller.
uint32_t PageOf(const CFrameImageList* ptr, uint32_t index, FrameImageDims* pos) {
    const uint32_t perPage = ImagesPerPage(ptr);
    const uint32_t columns = ptr->m_pageDims.x / ptr->m_imgDims.x;
    const uint32_t slot = index % perPage;
    pos->x = ptr->m_imgDims.x * (slot % columns);
    pos->y = ptr->m_imgDims.y * (slot / columns);
    ASSERTMSG(pos->x < ptr->m_pageDims.x, "pos->x < m_pageDims.x");
    ASSERTMSG(pos->y < ptr->m_pageDims.y, "pos->y < m_pageDims.y");
    return index / perPage;
}

// The next PageMaterial call builds the material afresh. The old id stays in the array, dead once
// the flag is cleared.
void CloseMaterial(CFrameImageList* ptr, uint32_t page) {
    if (page >= ptr->m_materials.Count() || !ptr->m_materialPresent[page])
        return;
    if (FrameTextureHooksGet().releaseMaterial)
        FrameTextureHooksGet().releaseMaterial(ptr->m_materials[page]);
    ptr->m_materialPresent[page] = 0;
}

void EnsurePage(CFrameImageList* ptr, uint32_t layerIndex, uint32_t page) {
    Layer& layer = ptr->m_layers[layerIndex];
    if (page < layer.present.Count() && layer.present[page])
        return;
    if (page >= layer.pages.Count()) {
        const unsigned old = layer.pages.Count();
        layer.pages.SetCount(page + 1);
        layer.present.SetCount(page + 1);
        // Pages may be asked for in any order. When page 5 comes first, entries 0 to 4 come into
        // being with it and have to be marked absent, or they would pass for made pages.
        for (unsigned i = old; i <= page; ++i) {
            layer.pages[i] = nullptr;
            layer.present[i] = 0;
        }
    }
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    // Without a createPage hook the page is null but still counts as present, so it takes its
    // place in the material.
    layer.pages[page] = hooks.createPage
                            ? hooks.createPage(layer.format, ptr->m_pageDims.x, ptr->m_pageDims.y, kPageFlags)
                            : nullptr;
    layer.present[page] = 1;
    // The page's material is built again with the new texture.
    CloseMaterial(ptr, page);
}

// Builds the page's material on first use and hands out the same id until CloseMaterial clears it.
uint32_t PageMaterial(CFrameImageList* ptr, uint32_t page) {
    if (page >= ptr->m_materials.Count()) {
        const unsigned old = ptr->m_materials.Count();
        ptr->m_materials.SetCount(page + 1);
        ptr->m_materialPresent.SetCount(page + 1);
        for (unsigned i = old; i <= page; ++i) {
            ptr->m_materials[i] = 0;
            ptr->m_materialPresent[i] = 0;
        }
    }
    if (!ptr->m_materialPresent[page]) {
        HGrTexture textures[FRAME_IMAGE_LIST_LAYERS];
        uint32_t texOps[FRAME_IMAGE_LIST_LAYERS], flags[FRAME_IMAGE_LIST_LAYERS];
        uint32_t count = 0;
        // Layers that lack this page are left out and the rest are packed in layer order, so count
        // can be below m_layerCount. A second layer thus joins a page's material only after
        // something has been written to that page of it.
        for (uint32_t l = 0; l < ptr->m_layerCount; ++l) {
            const Layer& layer = ptr->m_layers[l];
            if (page < layer.present.Count() && layer.present[page]) {
                textures[count] = layer.pages[page];
                texOps[count] = layer.texOp;
                flags[count] = layer.flags;
                ++count;
            }
        }
        const FrameTextureHooks& hooks = FrameTextureHooksGet();
        ptr->m_materials[page] =
            hooks.createMaterial
                ? hooks.createMaterial(count, textures, texOps, flags,
                                       ptr->m_materialFlags[0] | kMaterialFlags, ptr->m_materialFlags[1], 0)
                : 0;
        ptr->m_materialPresent[page] = 1;
    }
    return ptr->m_materials[page];
}

HFrameImageList Wrap(CFrameImageList* ptr) {
    return HandleFromRec<HFrameImageList>(HandleCreate(ptr, "HFrameImageList", kKey));
}

}  // namespace

// Indices 0 to imageCount - 1 are live at once, without FrameImageListAllocIndex, which carries on
// from imageCount. The art file supplies page 0 alone; later pages are made by EnsurePage.
// Positions are computed from artDims, not from the texture that was loaded.
HFrameImageList FrameImageListCreate(uint32_t format, uint32_t texOp, uint32_t flags, FrameImageDims imgDims,
                                     FrameImageDims artDims, const char16_t artFile[], uint32_t imageCount) {
    ASSERTMSG(artFile, "artFilename");
    ASSERTMSG(imgDims.x, "imgDims.x");
    ASSERTMSG(imgDims.y, "imgDims.y");
    ASSERTMSG(artDims.x >= imgDims.x, "artDims.x >= imgDims.x");
    ASSERTMSG(artDims.y >= imgDims.y, "artDims.y >= imgDims.y");
    CFrameImageList* ptr = new CFrameImageList;
    AddLayer(ptr, format, texOp, flags);
    ptr->m_imgDims = imgDims;
    ptr->m_pageDims = artDims;
    ptr->m_nextIndex = imageCount;
    Layer& layer = ptr->m_layers[0];
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    // Added even when null and marked present, so EnsurePage does not put a blank page in place of
    // the art.
    layer.pages.Add(hooks.loadArt ? hooks.loadArt(artFile, kPageFlags) : nullptr);
    layer.present.Add(1);
    return Wrap(ptr);
}

// Makes no texture yet; pages appear when an image is first drawn or written.
HFrameImageList FrameImageListCreateEmpty(uint32_t format, uint32_t texOp, uint32_t flags,
                                          FrameImageDims imgDims) {
    ASSERTMSG(imgDims.x, "imgDims.x");
    ASSERTMSG(imgDims.y, "imgDims.y");
    CFrameImageList* ptr = new CFrameImageList;
    AddLayer(ptr, format, texOp, flags);
    ptr->m_imgDims = imgDims;
    // One image per page; an image larger than the usual page limit gets a
    // page of its own size rather than one it cannot fit.
    const uint32_t w = RoundUpPow2(imgDims.x), h = RoundUpPow2(imgDims.y);
    // 40 x 24 gives a 64 x 32 page, and a width of 600 gives 1024. Rounding up never reaches twice
    // the image's size, hence the single image per page.
    ptr->m_pageDims = {imgDims.x <= kMaxEmptyPage ? std::min(w, kMaxEmptyPage) : w,
                       imgDims.y <= kMaxEmptyPage ? std::min(h, kMaxEmptyPage) : h};
    return Wrap(ptr);
}

void FrameImageListClose(HFrameImageList list) {
    // Called for its asserts alone: the handle must be a live image list before it is closed.
    Lookup(list);
    HandleClose(HandleRecOf(list));
}

uint32_t FrameImageListAdd(HFrameImageList list, uint32_t format, uint32_t texOp, uint32_t flags) {
    return AddLayer(Lookup(list), format, texOp, flags);
}

void FrameImageListSetValues(HFrameImageList list, uint32_t flags0, uint32_t flags1) {
    CFrameImageList* ptr = Lookup(list);
    ptr->m_materialFlags[0] = flags0;
    ptr->m_materialFlags[1] = flags1;
}

// Takes the most recently freed index first. Freeing does not clear the page, so a reused index
// shows the old image until it is written again.
uint32_t FrameImageListAllocIndex(HFrameImageList list) {
    CFrameImageList* ptr = Lookup(list);
    if (ptr->m_free.Count()) {
        const uint32_t index = ptr->m_free.Last();
        ptr->m_free.ShrinkCount(ptr->m_free.Count() - 1);
        return index;
    }
    return ptr->m_nextIndex++;
}

void FrameImageListFreeIndex(HFrameImageList list, uint32_t index) {
    CFrameImageList* ptr = Lookup(list);
    // Refuses an index that is already free; on the stack twice, it would be handed to two owners.
    CheckIndex(ptr, index);
    ptr->m_free.Add(index);
}

// A null list gives (0, 0) here, where the other calls assert.
MathVec2 FrameImageListGetImageDims(HFrameImageList list) {
    if (!list)
        return {0, 0};
    const CFrameImageList* ptr = Lookup(list);
    return {float(ptr->m_imgDims.x), float(ptr->m_imgDims.y)};
}

FrameImageDims FrameImageListGetPageDims(HFrameImageList list) {
    return Lookup(list)->m_pageDims;
}

// Pure arithmetic: the index need not be live, and no page is made.
uint32_t FrameImageListGetPage(HFrameImageList list, uint32_t index, FrameImageDims* position) {
    ASSERT(position);
    return PageOf(Lookup(list), index, position);
}

uint32_t FrameImageListGetTexCoords(HFrameImageList list, uint32_t index, MathVec2* texSize,
                                    MathVec2* texPos) {
    ASSERTMSG(texSize, "imgDims");
    ASSERTMSG(texPos, "imgPos");
    CFrameImageList* ptr = Lookup(list);
    CheckIndex(ptr, index);
    FrameImageDims pos;
    const uint32_t page = PageOf(ptr, index, &pos);
    // The rectangle is drawn in by half a texel on each side so that filtering does not pick up
    // neighbouring images. Image 9 of the 32 x 32 example starts at 32.5 / 256 and is 31 / 256
    // wide, ending at 63.5 / 256.
    const float pw = float(ptr->m_pageDims.x), ph = float(ptr->m_pageDims.y);
    *texSize = {float(ptr->m_imgDims.x) / pw - 2 * 0.5f / pw, float(ptr->m_imgDims.y) / ph - 2 * 0.5f / ph};
    *texPos = {float(pos.x) / pw + 0.5f / pw, float(pos.y) / ph + 0.5f / ph};
    // Pages of an empty list come into being when first drawn.
    EnsurePage(ptr, 0, page);
    return PageMaterial(ptr, page);
}

void FrameAddImageListModel(FrameId frameId, const MathRect& rect, HFrameImageList list, uint32_t index,
                            uint32_t layer, HGrModel* outModel) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(layer < FRAME_CONTENT_LAYERS, "layer < FRAME_CONTENT_LAYERS");
    MathVec2 size, pos;
    const uint32_t material = FrameImageListGetTexCoords(list, index, &size, &pos);
    // Position goes before size here, the reverse of the order FrameImageListGetTexCoords fills
    // them in.
    FrameAddMaterialModel(frameId, rect, material, pos, size, layer, outModel);
}

// Run-time images -------------------------------------------------------------------------

namespace {

// The image's place on the page of the layer, made when missing; null when
// the page has no texture.
HGrTexture PlaceOf(CFrameImageList* ptr, uint32_t index, uint32_t layer, FrameImageDims* pos) {
    // A layer has to be added with FrameImageListAdd before it can be written to.
    ASSERTMSG(layer < ptr->m_layerCount, "layer < m_layerCount");
    CheckIndex(ptr, index);
    const uint32_t page = PageOf(ptr, index, pos);
    EnsurePage(ptr, layer, page);
    return ptr->m_layers[layer].pages[page];
}

// Bit 0 asks for blending; bit 1, which the callers read themselves, selects the layer. So 2
// overwrites on the second layer and 3 blends there.
uint32_t BlitFlags(uint32_t flags) {
    return (flags & 1) ? GR_BLT_ALPHA_BLEND : 0;
}

}  // namespace

void FrameImageListSetImage(HFrameImageList list, uint32_t index, HGrTexture source, FrameImageDims sourcePos,
                            uint32_t levelOffset, uint32_t flags) {
    CFrameImageList* ptr = Lookup(list);
    FrameImageDims pos;
    // Comes before the null test of source, so even a call without a source makes the page.
    HGrTexture page = PlaceOf(ptr, index, (flags >> 1) & 1, &pos);
    if (!page || !source)
        return;
    // Left, top, right and bottom, the last two exclusive: a 4 x 4 image from (4, 2) gives {4, 2,
    // 8, 6}.
    const uint32_t rect[4] = {sourcePos.x, sourcePos.y, sourcePos.x + ptr->m_imgDims.x,
                              sourcePos.y + ptr->m_imgDims.y};
    GrTextureBlt(page, {pos.x, pos.y}, source, rect, levelOffset, BlitFlags(flags));
}

// offset counts from the image's own corner, and nothing trims the blit to the image. The caller
// keeps offset plus rectangle within the image dims, or neighbours on a shared page are
// overwritten.
void FrameImageListBlitImage(HFrameImageList list, uint32_t index, FrameImageDims offset, HGrTexture source,
                             const uint32_t sourceRect[4], uint32_t levelOffset, uint32_t flags) {
    ASSERT(sourceRect);
    CFrameImageList* ptr = Lookup(list);
    FrameImageDims pos;
    HGrTexture page = PlaceOf(ptr, index, (flags >> 1) & 1, &pos);
    if (!page || !source)
        return;
    GrTextureBlt(page, {pos.x + offset.x, pos.y + offset.y}, source, sourceRect, levelOffset,
                 BlitFlags(flags));
}

// Reads the source's first layer only; bit 1 of flags picks the layer written. Image sizes must
// match, while page sizes and layouts may differ, since each list finds its own position.
void FrameImageListCopyImage(HFrameImageList dest, uint32_t destIndex, HFrameImageList source,
                             uint32_t sourceIndex, uint32_t flags) {
    CFrameImageList* to = Lookup(dest);
    CFrameImageList* from = Lookup(source);
    ASSERTMSG(to->m_imgDims.x == from->m_imgDims.x && to->m_imgDims.y == from->m_imgDims.y,
              "m_imgDims == srcList.m_imgDims");
    FrameImageDims fromPos, toPos;
    HGrTexture fromPage = PlaceOf(from, sourceIndex, 0, &fromPos);
    HGrTexture toPage = PlaceOf(to, destIndex, (flags >> 1) & 1, &toPos);
    if (!fromPage || !toPage)
        return;
    const uint32_t rect[4] = {fromPos.x, fromPos.y, fromPos.x + from->m_imgDims.x,
                              fromPos.y + from->m_imgDims.y};
    GrTextureBlt(toPage, {toPos.x, toPos.y}, fromPage, rect, 0, BlitFlags(flags));
}

// Returns a new texture that the caller closes. The texture coordinates refer to that texture, not
// to the page, and are filled in even when null is returned.
HGrTexture FrameImageListGetImage(HFrameImageList list, uint32_t index, MathVec2* texSize, MathVec2* texPos) {
    ASSERTMSG(texSize, "imgDims");
    ASSERTMSG(texPos, "imgPos");
    CFrameImageList* ptr = Lookup(list);
    CheckIndex(ptr, index);
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    const uint32_t w = RoundUpPow2(std::max(ptr->m_imgDims.x, 4u)),
                   h = RoundUpPow2(std::max(ptr->m_imgDims.y, 4u));
    *texSize = {float(ptr->m_imgDims.x - 1) / float(w), float(ptr->m_imgDims.y - 1) / float(h)};
    *texPos = {0.5f / float(w), 0.5f / float(h)};
    if (!hooks.createPage)
        return nullptr;
    HGrTexture image = hooks.createPage(GR_FORMAT_A8R8G8B8, w, h, kPageFlags);
    if (!image)
        return nullptr;
    FrameImageDims pos;
    // Pages are looked up, not made: reading an image back leaves the list unchanged, and layers
    // without the page are skipped.
    const uint32_t page = PageOf(ptr, index, &pos);
    const uint32_t rect[4] = {pos.x, pos.y, pos.x + ptr->m_imgDims.x, pos.y + ptr->m_imgDims.y};
    for (uint32_t l = 0; l < ptr->m_layerCount; ++l) {
        const Layer& layer = ptr->m_layers[l];
        if (page >= layer.present.Count() || !layer.present[page] || !layer.pages[page])
            continue;
        // The image's rectangle of the page into a scratch texture of the
        // page's kind, which then goes whole into the image: the first layer
        // copied, the second blended over it.
        HGrTexture scratch = hooks.createPage(layer.format, w, h, kPageFlags);
        if (!scratch)
            continue;
        GrTextureBlt(scratch, {0, 0}, layer.pages[page], rect, 0, 0);
        GrTextureBltFull(image, {0, 0}, scratch, l == 0 ? 0 : GR_BLT_ALPHA_BLEND);
        // Closed within the loop, so one scratch texture at most exists at a time.
        GrTextureClose(scratch);
    }
    return image;
}
