// Icons of items, PvP items, PvP unlocks and skills: bounded caches of icon
// textures (least recently used dropped first), the shared overlay pictures
// drawn over skill icons, and 56 x 56 icon image lists of two layers (the
// icon, then its overlay). Game thread only.
#pragma once

#include "Engine/Frame/FrameImageList.h"
#include "Engine/Gr/GrTexture.h"

#include <cstdint>
#include <list>
#include <unordered_map>

// A bounded cache of icon textures by id, or by id and an extra value. The
// cache owns its textures; Get and GetEx return the cache's own handle,
// valid until the entry is dropped.
class UiIconCache {
public:
    using CreateFunc = HGrTexture (*)(uint32_t id, uint32_t extra);
    UiIconCache(uint32_t maxCount, CreateFunc create);
    ~UiIconCache();
    UiIconCache(const UiIconCache&) = delete;
    UiIconCache& operator=(const UiIconCache&) = delete;

    HGrTexture Get(uint32_t id) { return GetEx(id, 0); }
    HGrTexture GetEx(uint32_t id, uint32_t extra);
    // Drops the entry, if any; true when there was one.
    bool Drop(uint32_t id, uint32_t extra = 0);
    void Clear();
    uint32_t Count() const { return uint32_t(m_order.size()); }
    bool Holds(uint32_t id, uint32_t extra = 0) const;

private:
    struct Entry {
        uint64_t key;
        HGrTexture texture;
    };
    // The id and the extra value both take part in the key, so that no two
    // pairs share an entry.
    static uint64_t Key(uint32_t id, uint32_t extra) { return (uint64_t(id) << 32) | extra; }
    uint32_t m_maxCount;
    CreateFunc m_create;
    std::list<Entry> m_order;  // least recently used first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> m_index;
};

constexpr uint32_t UI_ICON_ITEM_CACHE_SIZE = 89;
constexpr uint32_t UI_ICON_SKILL_CACHE_SIZE = 64;
constexpr uint32_t UI_ICON_SIZE = 56;
constexpr uint32_t UI_ICON_OVERLAY_ART = 104946;

// Handles of the caller's own (to close with GrTextureClose), or null.
HGrTexture UiIconGetItem(uint32_t itemId);
HGrTexture UiIconGetPvp(uint32_t pvpIndex, uint32_t extra);
HGrTexture UiIconGetUnlock(uint32_t unlockIndex);
// Drops the item's icon and broadcasts UI_MSG_ITEM_ICON_CHANGED; the drop
// alone.
void UiIconForgetItem(uint32_t itemId);
void UiIconDropItem(uint32_t itemId);

// Until composite item pictures exist, an item's icon is the texture of its
// file id; the item client names the file of an item id (0: no icon).
using UiIconItemFileFunc = uint32_t (*)(uint32_t itemId);
void UiIconSetItemFileFunc(UiIconItemFileFunc func);

// Icon image lists: flag bit 0 picks the compressed first layer.
HFrameImageList UiIconCreateImageList(uint32_t capacity, uint32_t flags);
void UiIconCreateOverlays();
HFrameImageList UiIconGetOverlays();
// A skill's icon (with the elite mark) into image index, or for skill 0 the
// empty-skill overlay only.
void UiIconSetSkill(HFrameImageList list, uint32_t index, uint32_t skill);
void UiIconSetFromFile(HFrameImageList list, uint32_t index, const char16_t fileName[]);
// A texture of a file, loaded before it is returned (null when it cannot be
// made). A picture copied into an image list and closed at once must be
// loaded first: a copy that found its file still pending would load it from
// inside the image list's update and could let go of the texture there.
HGrTexture UiIconOpenLoaded(const char16_t fileName[], uint32_t flags);
// The icon file of a skill: the plain icon, the alternative one on servers
// of the alternative type, the high-resolution one with client feature 7
// and preference flag 97. 0 for an unknown skill.
uint32_t UiSkillGetIconFileId(uint32_t skill);
constexpr uint32_t UI_PREF_FLAG_HIGH_RES_ICONS = 97;
constexpr uint32_t UI_CLIENT_FEATURE_HIGH_RES_ICONS = 7;
// Releases the overlays and every cached icon.
void UiIconShutdown();
