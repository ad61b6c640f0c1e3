// The icon caches and icon image lists (see UiIcon.h).
#include "Game/Ui/Controls/UiIcon.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Main/ClientFeature.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiMsg.h"

namespace {

// Turns ids of items, PvP items, unlocks and skills into icon textures and composes skill icons
// with their overlays in image lists. Each kind has a bounded cache that calls its create function
// on a miss; that function finds a file id and opens the texture. The public getters hand out
// duplicates of the cached handles, while the skill composer uses the cached handle directly. The
// overlay list has to be created before any icon is composed, and the shutdown releases it and all
// four caches.
constexpr uint32_t kTextureFlags = 0x50;
constexpr uint32_t kSkillFlagElite = 4;

// File id 0 stands for no icon and gives null without opening anything.
HGrTexture FromFileId(uint32_t fileId) {
    if (!fileId)
        return nullptr;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return GrTextureCreateFromFile(path, kTextureFlags);
}

UiIconItemFileFunc s_itemFile = nullptr;

HGrTexture CreateItemIcon(uint32_t itemId, uint32_t) {
    return FromFileId(s_itemFile ? s_itemFile(itemId) : 0);
}

HGrTexture CreatePvpIcon(uint32_t index, uint32_t) {
    const ConstItemPvpItem* item = ConstItemPvpGetItem(index);
    if (!item) {
        // The null returned here is cached like a texture, so the message comes once per cache
        // entry and not at each request.
        LogWrite(2, "icons: no PvP item %u", index);
        return nullptr;
    }
    return FromFileId(item->fileId);
}

HGrTexture CreateUnlockIcon(uint32_t index, uint32_t) {
    const ConstItemPvpUnlock* unlock = ConstItemPvpGetUnlock(index);
    if (!unlock) {
        LogWrite(2, "icons: no PvP unlock %u", index);
        return nullptr;
    }
    return FromFileId(unlock->fileId);
}

HGrTexture CreateSkillIcon(uint32_t skill, uint32_t) {
    const ConstSkillData* data = ConstSkillGetData(skill);
    return data ? FromFileId(data->fileId[0]) : nullptr;
}

UiIconCache s_itemIconCache(UI_ICON_ITEM_CACHE_SIZE, CreateItemIcon);
UiIconCache s_pvpIconCache(UI_ICON_ITEM_CACHE_SIZE, CreatePvpIcon);
UiIconCache s_unlockIconCache(UI_ICON_ITEM_CACHE_SIZE, CreateUnlockIcon);
UiIconCache s_skillIconCache(UI_ICON_SKILL_CACHE_SIZE, CreateSkillIcon);
HFrameImageList s_overlaysSkills = nullptr;

// The caller's handle is a duplicate because the cache may close its own at the next miss. Null
// stays null.
HGrTexture Own(HGrTexture texture) {
    return texture ? HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(texture))) : nullptr;
}

}  // namespace

UiIconCache::UiIconCache(uint32_t maxCount, CreateFunc create) : m_maxCount(maxCount), m_create(create) {
    // With a limit of 0 the first request would try to drop the oldest entry of an empty list.
    ASSERTMSG(maxCount, "maxCount");
}

UiIconCache::~UiIconCache() {
    // Process-wide caches are emptied by UiIconShutdown while the renderer
    // lives; what is left at exit is let go without closing.
    m_order.clear();
    m_index.clear();
}

// A hit moves the entry to the recent end; a miss makes room first and then creates the texture.
// The handle returned is still the cache's, so a caller must not close it or keep it past the next
// request that may drop the entry.
HGrTexture UiIconCache::GetEx(uint32_t id, uint32_t extra) {
    ASSERTMSG(id, "id");
    const uint64_t key = Key(id, extra);
    auto found = m_index.find(key);
    if (found == m_index.end()) {
        // Room is made before the new entry goes in, so the count never passes the limit. With a
        // limit of 89 and ids 1 to 89 held in that order, asking for 90 drops 1.
        if (m_order.size() >= m_maxCount) {
            const Entry& oldest = m_order.front();
            if (oldest.texture)
                GrTextureClose(oldest.texture);
            // The index goes first because oldest refers into the list, and pop_front destroys
            // that entry together with its key.
            m_index.erase(oldest.key);
            m_order.pop_front();
        }
        // A null texture is stored too, so an icon that could not be made is not tried again until
        // its entry is dropped.
        m_order.push_back({key, m_create ? m_create(id, extra) : nullptr});
        found = m_index.emplace(key, std::prev(m_order.end())).first;
    } else {
        // Splicing relinks the node without copying it, so the iterator held in the index stays
        // valid and needs no update.
        m_order.splice(m_order.end(), m_order, found->second);
    }
    return found->second->texture;
}

bool UiIconCache::Drop(uint32_t id, uint32_t extra) {
    const auto found = m_index.find(Key(id, extra));
    if (found == m_index.end())
        return false;
    if (found->second->texture)
        GrTextureClose(found->second->texture);
    // The list entry is erased through the iterator kept in the index, so the index entry has to
    // go last.
    m_order.erase(found->second);
    m_index.erase(found);
    return true;
}

void UiIconCache::Clear() {
    // Entries whose icon could not be made hold null and have nothing to close. The cache can be
    // used again afterwards.
    for (const Entry& entry : m_order)
        if (entry.texture)
            GrTextureClose(entry.texture);
    m_order.clear();
    m_index.clear();
}

bool UiIconCache::Holds(uint32_t id, uint32_t extra) const {
    return m_index.count(Key(id, extra)) != 0;
}

HGrTexture UiIconGetItem(uint32_t itemId) {
    ASSERTMSG(itemId, "itemId");
    return Own(s_itemIconCache.Get(itemId));
}

HGrTexture UiIconGetPvp(uint32_t pvpIndex, uint32_t extra) {
    ASSERTMSG(pvpIndex, "pvpIndex");
    return Own(s_pvpIconCache.GetEx(pvpIndex, extra));
}

HGrTexture UiIconGetUnlock(uint32_t unlockIndex) {
    ASSERTMSG(unlockIndex, "unlockIndex");
    return Own(s_unlockIconCache.Get(unlockIndex));
}

void UiIconForgetItem(uint32_t itemId) {
    // The drop comes before the broadcast so that a window asking for the icon while it handles
    // the message gets a newly made one. The message goes out even when no icon was held.
    s_itemIconCache.Drop(itemId);
    uint32_t id = itemId;
    FrameBroadcast(UI_MSG_ITEM_ICON_CHANGED, &id, nullptr);
}

void UiIconDropItem(uint32_t itemId) {
    s_itemIconCache.Drop(itemId);
}

void UiIconSetItemFileFunc(UiIconItemFileFunc func) {
    // Icons already cached are not made again. An item asked for before a function was set keeps
    // its null entry until that is dropped.
    s_itemFile = func;
}

HFrameImageList UiIconCreateImageList(uint32_t capacity, uint32_t flags) {
    const bool compressed = (flags & 1) != 0;
    const HFrameImageList list = compressed ? FrameImageListCreateEmpty(15, 7, 18, {UI_ICON_SIZE, UI_ICON_SIZE})
                                            : FrameImageListCreateEmpty(21, 0, 0x100000, {UI_ICON_SIZE, UI_ICON_SIZE});
    (void)capacity;  // pages grow as images are added
    // Adds the second layer, the one for the overlay; the first came with the list.
    FrameImageListAdd(list, 0, 7, compressed ? 18 : 0);
    FrameImageListSetValues(list, 2, 0);
    return list;
}

void UiIconCreateOverlays() {
    // A second call needs UiIconShutdown in between, or the handle of the first list would be
    // lost.
    ASSERTMSG(!s_overlaysSkills, "!s_overlaysSkills");
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(UI_ICON_OVERLAY_ART, path);
    // The 256 x 128 picture has room for four 56-unit cells across and two down, of which five are
    // used.
    s_overlaysSkills = FrameImageListCreate(0, 7, 18, {UI_ICON_SIZE, UI_ICON_SIZE}, {256, 128}, path, 5);
}

HFrameImageList UiIconGetOverlays() {
    return s_overlaysSkills;
}

void UiIconSetSkill(HFrameImageList list, uint32_t index, uint32_t skill) {
    ASSERTMSG(list, "list");
    ASSERTMSG(s_overlaysSkills, "srcList");
    if (!skill) {
        FrameImageListCopyImage(list, index, s_overlaysSkills, 1, 2);
        return;
    }
    const ConstSkillData* data = ConstSkillGetData(skill);
    // This is the cache's own handle, so it is not closed here. When there is no texture the
    // overlay is still drawn.
    if (HGrTexture texture = s_skillIconCache.Get(skill)) {
        // Inside the overlay's 4-unit rim.
        const uint32_t rect[4] = {0, 0, UI_ICON_SIZE - 8, UI_ICON_SIZE - 8};
        // The source is 56 - 8 = 48 units square and lands at (4, 4), so it ends at 52 and leaves
        // 4 units free on every side.
        FrameImageListBlitImage(list, index, {4, 4}, texture, rect, 0, 0);
    }
    FrameImageListCopyImage(list, index, s_overlaysSkills, 0, 2);
    // The elite mark is copied last, after the ordinary overlay. An unknown skill has no data and
    // gets no mark.
    if (data && (data->flags & kSkillFlagElite))
        FrameImageListCopyImage(list, index, s_overlaysSkills, 2, 3);
}

void UiIconSetFromFile(HFrameImageList list, uint32_t index, const char16_t fileName[]) {
    ASSERTMSG(list, "list");
    ASSERTMSG(fileName && fileName[0], "filename && filename[0]");
    ASSERTMSG(s_overlaysSkills, "srcList");
    if (HGrTexture texture = UiIconOpenLoaded(fileName, kTextureFlags)) {
        // Unlike a skill's icon, the picture starts at the corner of the cell. The texture was
        // opened for this call alone and is closed right after the copy; if it cannot be opened,
        // the overlay is still drawn.
        FrameImageListSetImage(list, index, texture, {0, 0}, 0, 0);
        GrTextureClose(texture);
    }
    FrameImageListCopyImage(list, index, s_overlaysSkills, 0, 2);
}

HGrTexture UiIconOpenLoaded(const char16_t fileName[], uint32_t flags) {
    const HGrTexture texture = GrTextureCreateFromFile(fileName, flags);
    if (texture) {
        Coord2u dims = {};
        uint32_t levels = 0, textureFlags = 0;
        // The values read are not used. The call is there because a texture's dimensions come from
        // its loaded file, so asking for them gets the file loaded before the return.
        GrTextureGetInfo(texture, &dims, &levels, &textureFlags);
    }
    return texture;
}

uint32_t UiSkillGetIconFileId(uint32_t skill) {
    // The range is checked before the table is asked, so a number of SKILLS or above gives 0.
    const ConstSkillData* data = skill < SKILLS ? ConstSkillGetData(skill) : nullptr;
    if (!data)
        return 0;
    uint32_t fileId = data->fileId[0];
    if (MissionCliTestServerType() && data->altFileId)
        fileId = data->altFileId;
    // Checked last, so the high-resolution icon wins over the alternative one; a skill without it
    // keeps the file chosen so far. The preference flag is read only once the preferences are
    // initialized, so an earlier call gets the ordinary icon.
    if (ClientFeatureIsEnabled(UI_CLIENT_FEATURE_HIGH_RES_ICONS) && PrefIsInitialized() &&
        PrefGetFlag(UI_PREF_FLAG_HIGH_RES_ICONS) &&
        data->fileId[1])
        fileId = data->fileId[1];
    return fileId;
}

// Has to run while the renderer lives, since it closes textures. Handles given out by the getters
// are not touched and remain the callers' to close.
void UiIconShutdown() {
    if (s_overlaysSkills)
        FrameImageListClose(s_overlaysSkills);
    s_overlaysSkills = nullptr;
    s_itemIconCache.Clear();
    s_pvpIconCache.Clear();
    s_unlockIconCache.Clear();
    s_skillIconCache.Clear();
}
