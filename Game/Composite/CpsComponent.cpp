// Components of player composites.
#include "Game/Composite/CpsComponent.h"

#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Game/Composite/CpsCache.h"
#include "Game/Composite/CpsTex.h"
#include "Game/Composite/Data/CpsData.h"

namespace {

// The resolution is tested first, so at half resolution the reload argument changes nothing. At
// full resolution a first load accepts a provisional picture, while a reload asks for the full
// one.
uint32_t CacheFlags(unsigned resolution, bool reload) {
    return resolution ? COMPOSITE_CACHE_HALF : reload ? COMPOSITE_CACHE_FULL : COMPOSITE_CACHE_PROVISIONAL;
}

// Each closed slot is set to null, so Clear followed by the destructor does not close a handle
// twice.
void CloseTextures(HGrTexture texture[COMPOSITE_COMPONENT_TEXTURES]) {
    for (unsigned i = 0; i < COMPOSITE_COMPONENT_TEXTURES; ++i)
        if (texture[i]) {
            GrTextureClose(texture[i]);
            texture[i] = nullptr;
        }
}

}  // namespace

CompositeComponent::~CompositeComponent() {
    CloseTextures(texture);
}

// Zeroing the flags also drops the provisional bits, so IsPending is false afterwards and
// ReloadTextures has nothing to do.
void CompositeComponent::Clear() {
    CloseTextures(texture);
    id = geometry = flags = 0;
    fileBase = 0;
    overlay = hasColourA = hasColourB = false;
    colourA = colourB = ConstColorAdjust{};
}

// A successful call leaves colourA, colourB and their has-flags as they were, so colours survive a
// change of id. A failed one goes through Clear and loses them too.
bool CompositeComponent::SetId(uint32_t compositeId, unsigned sex, unsigned resolution, bool* pending) {
    if (pending)
        *pending = false;
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    if (!item) {
        Clear();
        return false;
    }
    id = compositeId;
    // Picture i of this sex is file[fileBase + 1 + i]. For sex 1 and the skin picture that is 5 +
    // 1 + 2 = 8. ReloadTextures relies on the same base later.
    fileBase = sex ? unsigned(COMPOSITE_FILE_SEX_STRIDE) : 0u;
    geometry = CompositeItemGeometry(*item, sex);
    if (!geometry)
        geometry = item->file[COMPOSITE_FILE_SHARED_GEOMETRY];
    overlay = (item->header & COMPOSITE_HEADER_OVERLAY) != 0;
    // This assigns rather than adds, which discards the previous id's provisional bits before the
    // texture loop sets new ones.
    flags = overlay ? uint32_t(COMPOSITE_COMPONENT_OVERLAY) : 0u;
    if (resolution)
        flags |= COMPOSITE_COMPONENT_HALF;
    if (CompositeItemIsArmour(*item)) {
        if (item->file[fileBase + 1 + COMPOSITE_TEX_MAIN_MASK])
            flags |= COMPOSITE_COMPONENT_COLOUR_A_MASKED;
        // The header bit can set the flag without a mask file, in which case Paint hands the blit
        // a null mask.
        if (item->file[fileBase + 1 + COMPOSITE_TEX_SKIN_MASK] || (item->header & COMPOSITE_HEADER_SKIN_MASK))
            flags |= COMPOSITE_COMPONENT_COLOUR_B_MASKED;
    } else {
        // Body parts always take their hair and skin colours through their
        // masks, or over the whole picture when a mask file is absent.
        flags |= COMPOSITE_COMPONENT_COLOUR_A_MASKED | COMPOSITE_COMPONENT_COLOUR_B_MASKED;
    }
    for (unsigned i = 0; i < COMPOSITE_COMPONENT_TEXTURES; ++i) {
        // The old handle is released before the file is looked at, so a slot without a file in the
        // new record ends up null instead of keeping the previous id's picture.
        if (texture[i]) {
            GrTextureClose(texture[i]);
            texture[i] = nullptr;
        }
        const uint32_t file = item->file[fileBase + 1 + i];
        if (!file)
            continue;
        bool provisional = false;
        texture[i] = CompositeCacheGetTexture(file, CacheFlags(resolution, false), &provisional);
        // Slot 2, for example, sets 0x20 << 2 = 0x80. The four slots fill bits 5 to 8, which is
        // the range IsPending reads.
        if (provisional)
            flags |= COMPOSITE_COMPONENT_PROVISIONAL << i;
    }
    if (pending)
        *pending = IsPending();
    return true;
}

void CompositeComponent::ReloadTextures(bool* pending) {
    // The record is looked up again by id only while something is pending. A null item skips the
    // loop and leaves the bits set.
    const CompositeItem* item = IsPending() ? CompositeDataGetItem(id) : nullptr;
    for (unsigned i = 0; item && i < COMPOSITE_COMPONENT_TEXTURES; ++i) {
        if (!(flags & (COMPOSITE_COMPONENT_PROVISIONAL << i)))
            continue;
        const uint32_t file = item->file[fileBase + 1 + i];
        bool provisional = false;
        HGrTexture next = file ? CompositeCacheGetTexture(file, CacheFlags(flags & COMPOSITE_COMPONENT_HALF, true),
                                                          &provisional)
                               : nullptr;
        // Without a replacement the slot keeps its current texture and its bit, so a later call
        // tries again.
        if (!next)
            continue;
        // Still provisional: the handle just obtained is closed here because nothing else would
        // hold it.
        if (provisional) {
            GrTextureClose(next);
            continue;
        }
        if (texture[i])
            GrTextureClose(texture[i]);
        texture[i] = next;
        flags &= ~(COMPOSITE_COMPONENT_PROVISIONAL << i);
    }
    if (pending)
        *pending = IsPending();
}

// The returned bits report that both a picture and its target exist: 1 for skin, 2 for main, 3 for
// both.
uint32_t CompositeComponent::Paint(const HGrTexture composite[2], unsigned profession, unsigned sex,
                                   unsigned component, unsigned resolution) const {
    uint32_t painted = 0;
    if (texture[COMPOSITE_TEX_SKIN] && composite[0]) {
        painted |= 1;
        // The flag alone is not enough: until hasColourB is set, the picture is painted in its own
        // colours. The main picture below follows the same rule with colour A.
        if ((flags & COMPOSITE_COMPONENT_COLOUR_B_MASKED) && hasColourB)
            Composite::ITextureBlit(composite[0], texture[COMPOSITE_TEX_SKIN], profession, sex, 0, component,
                                    resolution, GR_BLT_ALPHA_BLEND, colourB, texture[COMPOSITE_TEX_SKIN_MASK]);
        else
            Composite::TextureBlit(composite[0], texture[COMPOSITE_TEX_SKIN], profession, sex, 0, component,
                                   resolution, GR_BLT_ALPHA_BLEND);
    }
    if (texture[COMPOSITE_TEX_MAIN] && composite[1]) {
        painted |= 2;
        if ((flags & COMPOSITE_COMPONENT_COLOUR_A_MASKED) && hasColourA)
            Composite::ITextureBlit(composite[1], texture[COMPOSITE_TEX_MAIN], profession, sex, 1, component,
                                    resolution, 0, colourA, texture[COMPOSITE_TEX_MAIN_MASK]);
        else
            Composite::TextureBlit(composite[1], texture[COMPOSITE_TEX_MAIN], profession, sex, 1, component,
                                   resolution, 0);
    }
    return painted;
}
