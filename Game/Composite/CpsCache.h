// The composite texture caches. Many composites share the textures of their
// pieces, emblems and capes, and a piece may be wanted before its full-size
// texture file has been downloaded: the texture cache loads each file once
// per key and can hand out a provisional texture made from the file's
// half-size companion (file id + 1) until the file itself arrives. The
// monster skin cache keeps one recoloured skin texture per character class,
// so that the first model made for a class fixes its colours for every
// later one. Both are emptied as a whole: at shutdown and when the last
// composite goes. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Gr/GrTypes.h"

// Cache flags of CompositeCacheGetTexture.
enum : uint32_t {
    COMPOSITE_CACHE_FULL = 0,         // file N
    COMPOSITE_CACHE_HALF = 1,         // file N + 1, the half-size companion
    COMPOSITE_CACHE_PROVISIONAL = 2,  // file N once it is in the archive; until then one made from N + 1
    COMPOSITE_CACHE_REDUCED = 3,      // file N without its largest level (an entry of its own)
};
// Half-size requests are cached under the file id with this bit.
constexpr uint32_t COMPOSITE_CACHE_HALF_KEY = 0x80000000u;
// Every cached texture can be painted into, recoloured and reduced.
constexpr uint32_t COMPOSITE_CACHE_TEXTURE_FLAGS = 64;

// A new handle of the texture of file fileId (the caller closes it);
// provisional (may be null) tells whether it is a provisional texture, which
// its holder asks for again until the real file is there. Null (logged) for
// file id 0 and ids whose companion would not be a file id: they come from
// the downloaded data file.
HGrTexture CompositeCacheGetTexture(uint32_t fileId, uint32_t flags, bool* provisional);
// The cached skin of a character class (a new handle), or null.
HGrTexture CompositeCacheGetMonsterSkin(uint32_t classId);
// Caches a class's skin; the cache takes over the caller's handle. A class
// cached already keeps its first skin, and the given handle is closed.
void CompositeCacheSetMonsterSkin(uint32_t classId, HGrTexture skin);
// Closes every cached texture of both caches.
void CompositeCacheClear();
// Entries of the texture cache and of the monster skin cache.
unsigned CompositeCacheGetTextureCount();
unsigned CompositeCacheGetMonsterSkinCount();
