// Collision data of models: queries against an instance's collision layers
// (the triangles near a vertical line, ray and cone hits, the height under a
// point) and the reading of a model file's collision side data (class
// flags, path points, bounding cylinders, collision planes). The map lets
// agents stand on and collide with props through them.
//
// Game thread only; ModelGetCollisionGeoset shares scratch arrays and is not
// re-entrant.
#pragma once

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Model/MdlInst.h"

#include <array>
#include <cstdint>
#include <vector>

// Layers are numbered from 1. Collects the world-space triangles of a layer
// around the vertical line through the point within the radius into a new
// geoset (position only) unless their checksum equals *checksum: then the
// caller's geoset is kept and *changed is 0. No triangle: the geoset is
// closed and nulled, the checksum 0. A layer the model lacks is logged and
// answers like one without triangles.
void ModelGetCollisionGeoset(HModel model, const MathVec3& point, uint32_t layer, float radius, HGrGeoset* geoset,
                             uint32_t* checksum, uint32_t* changed);
// The first layer the cone (width: its tangent) hits: 1 with *dist lowered
// to the hit and *layer its number; else 0 and *layer 0.
int ModelIntersectCollision(HModel model, const MathVec3& origin, const MathVec3& direction, float width,
                            float* dist, uint32_t* layer);
// The height of a layer under (or over) the point: 1 with *height, else 0.
int ModelGetCollisionHeight(HModel model, const MathVec3& point, uint32_t layer, float radius, float* height);

// The collision side data of a model file: its stream 11 for a file id
// (written again by expanding the file once when missing), else the file.
// Null with a log line when it cannot be opened.
HFile ModelOpenCollisionData(const char16_t path[], uint32_t* error);
// Outputs may be null; records are appended.
void ModelReadCollisionData(HFile file, uint32_t* skeletonClassFlags, uint32_t* geometryClassFlags,
                            std::vector<std::array<uint8_t, 16>>* pathPoints,
                            std::vector<std::array<uint8_t, 16>>* cylinders);
// One class and one plane count per plane set; the planes appended. Plane
// sets of a kind outside 0 to 4 are skipped.
void ModelReadCollisionPlanes(HFile file, std::vector<uint32_t>* classes, std::vector<uint32_t>* planeCounts,
                              std::vector<std::array<float, 4>>* planes);
