// Cluster models: the map draws many simple placed objects in batches. For
// a list of model files it wants each one's single geoset and an index
// into a list of distinct textures (files that name the same texture in
// the same folder share it), with two flags. Only simple models qualify:
// one geoset and one material, a layered material of one fixed kind.
// Game thread only (the map calls it while it loads).
#pragma once

#include "Engine/Gr/GrTypes.h"

#include <cstdint>

// Each output array has fileNameCount elements. geosets[i]: a new handle
// (the caller closes it), null when the file gave no geometry, not written
// for a model that does not qualify. textureIndices[i]: 0 for those. The
// caller owns textures[0 .. *textureCount - 1]; the rest are null.
// clusterFlags[i] (qualifying models only): bit 0 the geometry's class flag
// 0x1000, bit 1 texture coordinates in set 0 or 1.
void ModelGetClusterInfo(uint32_t fileNameCount, const char16_t* const fileNames[], HGrGeoset geosets[],
                         uint32_t textureIndices[], HGrTexture textures[], uint32_t clusterFlags[],
                         uint32_t* textureCount);
