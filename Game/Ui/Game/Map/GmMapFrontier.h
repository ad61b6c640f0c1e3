// Frontier lines: on the continent split between the two rival sides, the
// border between their territories. Every location with a world-map
// position and an owner side is a control point; each side's influence
// falls off with distance, and the border is where the two sides' influence
// is equal. The field is sampled on a raster, its zero contour traced as
// chains of points (marching squares joined cell by cell), and each side
// gets a textured strip 32 map units wide along the contour on its own
// ground, faded where the other side's influence is weak.
//
// Positions are view space (map x, negated map y). Control points come from
// the constant location list and the owner rule of the map helpers, or,
// for tests and tools, from GmMapFrontierSetPoint. Game thread only.
#pragma once

#include "Engine/Gr/GrTypes.h"

#include <cstdint>
#include <vector>

struct GmMapFrontier;

// The continent whose towns are held by the two sides.
constexpr uint32_t GM_MAP_FRONTIER_WORLD = 2;
constexpr uint32_t GM_MAP_FILE_FRONTIER_SIDE0 = 265588;
constexpr uint32_t GM_MAP_FILE_FRONTIER_SIDE1 = 265590;
constexpr uint32_t GM_MAP_SIDE_NONE = 4;

// device: asked whether it can draw the sides' two-stage material (null:
// the one-layer material).
GmMapFrontier* GmMapFrontierCreate(uint32_t world, HGrDevice device);
void GmMapFrontierDestroy(GmMapFrontier* frontier);  // null is ignored
// Re-reads every location's position and owner.
void GmMapFrontierUpdateControlPoints(GmMapFrontier* frontier);
// Sets, moves or (side GM_MAP_SIDE_NONE) removes a location's control point;
// false (logged) for a side other than 0, 1 and none or a position that is
// not finite.
bool GmMapFrontierSetPoint(GmMapFrontier* frontier, uint32_t mapId, uint32_t side, float x, float y);
uint32_t GmMapFrontierPointCount(const GmMapFrontier* frontier);
// Refused (logged) unless start < end and all are finite.
bool GmMapFrontierSetFalloff(GmMapFrontier* frontier, float sharpness, float start, float end, float bias);
// Appends new handles of the sides' models (side 0 first), rebuilding the
// sides that changed. Nothing on other continents.
void GmMapFrontierCollectModels(GmMapFrontier* frontier, std::vector<HGrModel>* models);

// The field for a side at a point: value (own minus other), gradient and
// the other side's summed influence.
struct GmMapFrontierSample {
    float value, gx, gy, strength;
    bool reached;  // some town's influence reaches the point
};
GmMapFrontierSample GmMapFrontierField(const GmMapFrontier* frontier, uint32_t side, float x, float y);

// The contour of a side as chains of nodes, for tests and tools.
struct GmMapFrontierNode {
    float x, y, gx, gy, strength;
};
struct GmMapFrontierChain {
    std::vector<GmMapFrontierNode> nodes;  // from the head
    bool closed;
};
struct GmMapFrontierRaster {
    float x0, y0, cell;  // the sample (column c, row r) lies at (x0 + c cell, y0 + r cell), c, r >= 1
    uint32_t columns, rows;
};
// False when there is no raster (no control points, or one too large).
bool GmMapFrontierGetRaster(const GmMapFrontier* frontier, GmMapFrontierRaster* raster);
void GmMapFrontierExtract(const GmMapFrontier* frontier, uint32_t side, std::vector<GmMapFrontierChain>* chains);
// The strip of a side: vertex and index counts of its geometry and how
// many submodels (geosets) it took; zero when no strip shows.
struct GmMapFrontierStripInfo {
    uint32_t vertices, indices, geosets;
    uint32_t opaqueVertices;  // with alpha 255
    float maxOffset;          // largest distance of an outer vertex from its node
    float maxU;               // largest texture coordinate along the strip
    uint32_t strips;          // runs of quads (a new one after a wrap or a gap)
};
GmMapFrontierStripInfo GmMapFrontierGetStripInfo(GmMapFrontier* frontier, uint32_t side);
// The alpha of a node of that strength (0 .. 255).
uint32_t GmMapFrontierAlpha(const GmMapFrontier* frontier, float strength);
// How often a side's model was rebuilt.
uint32_t GmMapFrontierGetBuildCount(const GmMapFrontier* frontier, uint32_t side);
