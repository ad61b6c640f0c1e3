// The download layer's conversion of a downloaded terrain texture into a
// terrain tile file (the terrain's own conversion).
#include "Engine/Map/Map.h"

#include "Engine/Map/Terrain/TrnTile.h"

bool MapConvertTerrainTile(uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out) {
    return TrnTileConvert(bytes, data, out);
}

bool MapTileDownloadExpand(uint32_t, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded, void**) {
    return MapConvertTerrainTile(bytes, data, expanded);
}
