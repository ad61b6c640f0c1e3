// The current map and the map file drivers. Each thread that runs game logic
// has at most one current map, kept in its property context; every map entry
// point acts on the calling thread's current map.
//
// A downloaded client map arrives stripped (stream 0 of its file id); the
// download layer bloats it once into stream 1 (MapBloatDownload), and the
// map is loaded from stream 1 from then on. A stream 1 that fails to load is
// bloated again from stream 0 once.
#pragma once

#include "Engine/Map/MapData.h"

#include "Base/Rtl/TArray.h"

#include <cstdint>

// The side of the default map installed when a map cannot be loaded.
constexpr float MAP_DEFAULT_DIMS = 6144.0f;
// The name that asks for the default map.
inline constexpr char16_t MAP_NULL_NAME[] = u"(null)";

// Installs the map named by a file-id path or disk path (or "(null)") as the
// calling thread's current map, the empty default map when it cannot be
// loaded, and frees the previous one. The callback hears the progress.
bool MapCreate(const char16_t fileName[], MsProgressCallback callback, uintptr_t user);
// Frees the current map, if any.
void MapDestroy();
bool MapIsCreated();
// The game's id of the mission the current map belongs to.
void MapSetMissionId(uint32_t missionId);
uint32_t MapGetMissionId();

// Loads a map: from buffer when it holds data, else the default map for
// "(null)", else the file (a file-id path reads stream 1, re-bloated from
// stream 0 once when that fails; with a buffer the content is copied into
// it). Null when no map results.
MapData* MapLoad(const char16_t fileName[], uint32_t mapType, TArray<uint8_t>* buffer, MsProgress* progress);
// Builds a map from a container of type 1 or 3; null, with the failing
// chunk logged, when any chunk of the type's list is corrupt or missing.
MapData* MapDataLoad(uint32_t mapType, const char16_t fileName[], uint32_t bytes, const uint8_t data[],
                     MsProgress* progress);
// A map with every kind created empty over dims (whole chunks).
MapData* MapDataCreate(uint32_t mapType, MapDims dims, MsProgress* progress);
void MapDataFree(MapData* map);

// Maps a dependency name while bloating: writes the new name into dst
// (capacity units) and answers it.
using MapNameMapper = const char16_t* (*)(const char16_t name[], unsigned capacity, char16_t dst[], uintptr_t user);
// Writes the container of the next stage (mapStage) into buffer. True when
// every chunk bloated; buffer is left untouched otherwise.
bool MapDataBloat(const char16_t fileName[], uint32_t bytes, const uint8_t data[], uint32_t mapType, uint32_t mapStage,
                  MsProgress* progress, TArray<uint8_t>* buffer, MapNameMapper mapper, uintptr_t mapperUser);
// How many files that the props' dependency list names by file id are not
// in the archive: the props' bloat reads those models and cannot run before
// they arrive. An unreadable container or list counts none.
uint32_t MapDataCountMissingFiles(const char16_t fileName[], uint32_t bytes, const uint8_t data[], uint32_t mapType,
                                  uint32_t mapStage);
// Bloats a stripped map into out and stores it as stream 1 of the file id.
// True only when the bloat succeeded and stream 1 was written; a failed
// bloat leaves stream 1 as it was.
bool MapBloatFile(uint32_t fileId, uint32_t mapType, uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out,
                  MsProgress* progress);
// The download layer's bloat of a finished client map (out may be null).
bool MapBloatDownload(uint32_t fileId, uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out,
                      MsProgressCallback callback, uintptr_t user);
// MapBloatDownload as the download layer's expansion of a client map: the
// download is stored as it came, the bloated map beside it. A map that
// arrives before its props' models (they come in the same download) is
// stored alone and bloated when it loads.
bool MapDownloadExpand(uint32_t fileId, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded, void** state);

// Turns a downloaded terrain texture (DXT3, 256 x 256) into a terrain tile
// file: the image with its mip chain, the terrain's tile container (the
// low-detail corner variants and the average colour) after it and a 12-byte
// trailer {u32 container offset, u32 0, "XTTO"}. False, with out empty, for
// any other image.
bool MapConvertTerrainTile(uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out);
// MapConvertTerrainTile as the download layer's expansion of a texture tile.
bool MapTileDownloadExpand(uint32_t fileId, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded,
                           void** state);
