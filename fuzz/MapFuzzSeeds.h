// The map fuzz targets' seeds: the kit's maps (written as the file servers
// deliver them, and bloated), and a malformed set made from them.
#pragma once

#include "FuzzSeeds.h"

#include "Engine/Map/Map.h"
#include "Tools/Content/ContentMap.h"

#include "Base/Rtl/FileId.h"

#include <string>
#include <vector>

namespace mapfuzz {

// The kit's maps as stripped files, cube samples left small.
inline std::vector<std::vector<uint8_t>> KitMaps() {
    std::vector<ContentMap> maps;
    std::string error;
    ContentMapCollect(std::string(HM_SOURCE_DIR) + "/Content/Maps", &maps, &error);
    std::vector<std::vector<uint8_t>> out;
    for (const ContentMap& map : maps) {
        std::vector<uint8_t> bytes;
        if (ContentMapWrite(map, &bytes, &error))
            out.push_back(bytes);
    }
    return out;
}

inline std::vector<uint8_t> Bloat(const std::vector<uint8_t>& stripped) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x2000, path);
    MsProgress progress;
    MsProgressInit(&progress, nullptr, 0);
    TArray<uint8_t> out;
    if (!MapDataBloat(path, uint32_t(stripped.size()), stripped.data(), MAP_TYPE_CLIENT, MAP_STAGE_BLOAT, &progress,
                      &out, nullptr, 0))
        return {};
    return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace mapfuzz
