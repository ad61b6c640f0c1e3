// The renderer geosets of a loaded geometry record, three per geoset: the
// full list, then the two reduced levels (a duplicate handle where a level
// has as many indices as the one before, or none). Made once per record;
// instances and cluster models make them here, part combining its own.
#pragma once

#include "Engine/Model/MdlData.h"

// Makes them when the record has none yet. A geoset the renderer refuses
// (its check logs why) leaves null handles at its places; false then.
bool ModelGeometryBuildGeosets(ModelGeometry* geometry);
// The handle of geoset i at level 0, 1 or 2 (null when absent).
HGrGeoset ModelGeometryGetGeoset(const ModelGeometry* geometry, uint32_t geoset, uint32_t level);
