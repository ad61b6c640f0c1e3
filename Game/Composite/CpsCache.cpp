// The composite texture caches (see CpsCache.h).
#include "Game/Composite/CpsCache.h"

#include <unordered_map>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/GrImage.h"

namespace {

struct Entry {
    HGrTexture texture = nullptr;  // owned by the entry
    bool provisional = false;
};
// Keyed by the file id with the half-size key's bit; a reduced texture (the
// file without its largest level) is another picture than the half-size
// companion, and has a key of its own above the 32 bits.
constexpr uint64_t kReducedKey = uint64_t(1) << 32;
std::unordered_map<uint64_t, Entry> s_textureCache;
std::unordered_map<uint32_t, HGrTexture> s_monsterSkinCache;

HGrTexture Duplicate(HGrTexture texture) {
    return HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(texture)));
}

bool InArchive(uint32_t fileId) {
    return FileExistsId(nullptr, fileId, 0);
}

HGrTexture FromFile(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return GrTextureCreateFromFile(path, COMPOSITE_CACHE_TEXTURE_FLAGS);
}

// A provisional texture is four times its companion's pixels; piece
// textures are far smaller than this.
constexpr uint32_t kProvisionalMaxSide = 4096;

// A texture of the full size made from the half-size companion: its top
// level scaled up from the companion's, its smaller levels the companion's
// own. Null when the companion cannot be read or has no room for a level
// above it.
HGrTexture ProvisionalFrom(uint32_t companionId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(companionId, path);
    ImgLevelTable source = nullptr;
    uint32_t format = 0, levels = 0;
    Coord2u dims{0, 0};
    if (!GrImageReadFile(path, &source, nullptr, &format, &dims, &levels) || !source)
        return nullptr;
    HGrTexture texture = nullptr;
    const Coord2u full = {dims.x * 2, dims.y * 2};
    if (levels && dims.x && dims.y && dims.x <= kProvisionalMaxSide / 2 && dims.y <= kProvisionalMaxSide / 2 && GrTextureDimsValid(full)) {
        if (ImgLevelTable bits = GrImageAlloc(format, full, levels + 1, nullptr)) {
            if (GrImageScale(bits[0], nullptr, format, full, source[0], nullptr, format, dims, 1.0f) &&
                GrImageBlt(bits + 1, nullptr, format, source, nullptr, format, dims, levels, 0))
                texture = GrTextureCreate(bits, format, full, levels + 1,
                                          COMPOSITE_CACHE_TEXTURE_FLAGS | GR_TEXTURE_FORCE_MIP_LEVELS);
            GrImageFree(bits);
        }
    }
    GrImageFree(source);
    if (!texture)
        LogWrite(LOG_ERROR, "Composite: the half-size texture %#x could not be made into a provisional texture",
                 companionId);
    return texture;
}

}  // namespace

HGrTexture CompositeCacheGetTexture(uint32_t fileId, uint32_t flags, bool* provisional) {
    if (provisional)
        *provisional = false;
    flags &= 3;
    // The ids come from the downloaded data file: the companion must be a
    // file id too, and bit 31 is the half-size key's.
    if (!fileId || fileId >= COMPOSITE_CACHE_HALF_KEY - 1) {
        LogWrite(LOG_ERROR, "Composite: texture file id %#x is not a texture's", fileId);
        return nullptr;
    }
    const uint64_t key = flags == COMPOSITE_CACHE_REDUCED ? kReducedKey | fileId
                         : flags == COMPOSITE_CACHE_HALF  ? uint64_t(fileId | COMPOSITE_CACHE_HALF_KEY)
                                                          : uint64_t(fileId);
    const uint32_t tested = flags == COMPOSITE_CACHE_HALF ? fileId + 1 : fileId;
    const bool present = InArchive(tested);

    auto found = s_textureCache.find(key);
    if (found != s_textureCache.end()) {
        if (!found->second.provisional || (flags & 1) || !present) {
            if (provisional)
                *provisional = found->second.provisional;
            return Duplicate(found->second.texture);
        }
        // The real file arrived: the provisional texture goes.
        GrTextureClose(found->second.texture);
        s_textureCache.erase(found);
    }

    Entry entry;
    if (flags == COMPOSITE_CACHE_PROVISIONAL && !present) {
        entry.texture = ProvisionalFrom(fileId + 1);
        entry.provisional = entry.texture != nullptr;
    }
    if (!entry.texture) {
        entry.texture = FromFile(flags == COMPOSITE_CACHE_HALF ? fileId + 1 : fileId);
        if (!entry.texture) {
            LogWrite(LOG_ERROR, "Composite: no texture could be made of file %#x", tested);
            return nullptr;
        }
        if (flags == COMPOSITE_CACHE_REDUCED)
            GrTextureRemoveLevel(entry.texture, 0);
    }
    s_textureCache[key] = entry;
    if (provisional)
        *provisional = entry.provisional;
    return Duplicate(entry.texture);
}

HGrTexture CompositeCacheGetMonsterSkin(uint32_t classId) {
    auto found = s_monsterSkinCache.find(classId);
    return found == s_monsterSkinCache.end() ? nullptr : Duplicate(found->second);
}

void CompositeCacheSetMonsterSkin(uint32_t classId, HGrTexture skin) {
    if (!skin)
        return;
    if (!s_monsterSkinCache.emplace(classId, skin).second)
        GrTextureClose(skin);
}

void CompositeCacheClear() {
    for (auto& [key, entry] : s_textureCache)
        GrTextureClose(entry.texture);
    s_textureCache.clear();
    for (auto& [classId, skin] : s_monsterSkinCache)
        GrTextureClose(skin);
    s_monsterSkinCache.clear();
}

unsigned CompositeCacheGetTextureCount() {
    return unsigned(s_textureCache.size());
}

unsigned CompositeCacheGetMonsterSkinCount() {
    return unsigned(s_monsterSkinCache.size());
}
