// Overlay models: a second graphics model of an instance that shows one
// inspection view of it: its collision hulls (1), collision geometry and
// path walls (2), both (3), path outlines (4), normals (5), the number of
// bones that move each vertex (6), its bounding cylinders (7, 8), a marker
// for its lights (9) or its sound emitters (10). The pieces come from the
// geometry and skeleton records and the model's collision side data; they
// are built each time a kind is chosen, which only inspection tools do.
//
// Game thread only.
#pragma once

#include "Engine/Gr/GrGeoset.h"
#include "Engine/Model/MdlInst.h"

#include <array>
#include <cstdint>
#include <vector>

enum : uint32_t {
    MODEL_OVERLAY_NONE = 0,
    MODEL_OVERLAY_HULLS = 1,
    MODEL_OVERLAY_COLLISION = 2,
    MODEL_OVERLAY_COLLISION_AND_HULLS = 3,
    MODEL_OVERLAY_PATH_OUTLINES = 4,
    MODEL_OVERLAY_NORMALS = 5,
    MODEL_OVERLAY_BONE_COUNTS = 6,
    MODEL_OVERLAY_BOUNDS_0 = 7,
    MODEL_OVERLAY_BOUNDS_1 = 8,
    MODEL_OVERLAY_LIGHTS = 9,
    MODEL_OVERLAY_SOUNDS = 10,
};

void ModelSetOverlayKind(HModel model, uint32_t kind);
HGrModel ModelGetOverlayModel(HModel model);

// The convex solid bounded by the planes {normal, distance} (points p with
// n.p + d <= 0), one quad fan per plane; null when nothing remains.
HGrGeoset ModelBuildHullGeoset(uint32_t count, const std::array<float, 4> planes[]);
// Clips a polygon in place by a plane, keeping the part where
// a x + b y + c z + d >= 0.
void ModelClipPolygon(std::vector<MathVec3>* polygon, const float plane[4]);

// Path walls (two geosets: kind 0 and the other kinds) and path outlines
// (kind 0 strips, other strips, single points) of path-point records.
struct MdlPathPoint {
    uint8_t flags, kind;
    MathVec3 position;
};
constexpr uint8_t MODEL_FLAG_SINGLE_POINT = 0x1;
constexpr uint8_t MODEL_FLAG_COLLISION_END = 0x2;
void ModelBuildPathWalls(const std::vector<MdlPathPoint>& points, HGrGeoset walls[2]);
void ModelBuildPathOutlines(const std::vector<MdlPathPoint>& points, HGrGeoset outlines[3]);
