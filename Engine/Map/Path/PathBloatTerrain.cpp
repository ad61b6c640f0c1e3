// The path build's sources taken from a terrain: its height rows, and the
// path data of a terrain on its own for tools and tests without a map.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathBloat.h"

#include "Engine/Map/Terrain/TrnTerrain.h"

void PathBloatSourceSetHeights(PathBloatSource* source, const TrnTerrain* terrain, std::vector<float>* rows) {
    uint32_t dims[2] = {0, 0};
    TrnGetHeights(terrain, dims, rows);
    source->sampleColumns = dims[0];
    source->sampleRows = dims[1];
    source->heights = rows->data();
}

PathState* PathBloatTerrainOnly(const TrnTerrain* terrain, const MathRect& rect, uint8_t mapClass,
                                uint32_t parameters, unsigned startCount, const float startPoints[]) {
    PathBloatSource source;
    source.mapClass = mapClass;
    source.rect = rect;
    source.parameters = parameters;
    std::vector<float> heights;
    PathBloatSourceSetHeights(&source, terrain, &heights);
    source.props = {0};
    TArray<uint8_t> stripped, full;
    PathStrippedWrite(startCount, startPoints, 0, &stripped);
    if (!PathBloatBuild(source, stripped.Count(), stripped.Ptr(), &full))
        return nullptr;
    const uint32_t guid[4] = {};
    return PathLoad(guid, full.Count(), full.Ptr(), nullptr);
}
