// The map's geometry queries over its modules.
#include "Engine/Map/MapQuery.h"

#include "Engine/Map/MapData.h"
#include "Engine/Map/MapOps.h"
#include "Engine/Map/PathEngine/PeBridge.h"
#include "Engine/Map/Props/PrApi.h"
#include "Engine/Map/Sight/StApi.h"
#include "Engine/Map/Terrain/TrnQuery.h"
#include "Engine/Map/Terrain/TrnQueryGrid.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>

namespace {

// Answers geometry questions about the current map by asking whichever of its modules holds the
// data: the bridge's ground mesh, the terrain, the props, the sight data, or the path data behind
// its hooks. Current asserts that there is a map, while a module pointer may be null and then
// counts as finding nothing. Plane 0 goes to the terrain, and PlaneProp turns a higher plane into
// a prop and layer. Heights grow downwards, so (0, 0, -1) points straight up and the smaller of
// two altitudes is the higher surface.
MapData* Current() {
    MapData* map = MapGetCurrent();
    ASSERTMSG(map, "map");
    return map;
}

// This is a multiple of the direction vector, so the reach is 25,000 units only for a direction of
// length 1.
constexpr float RAY_LENGTH = 25000.0f;
constexpr uint32_t PATH_POINTS = 20;

// The prop of a walkable plane, or false when the path data has none or
// names a prop the props do not hold.
bool PlaneProp(const MapData* map, uint32_t plane, uint32_t* propIndex, uint32_t* layer) {
    const MapPathHooks& hooks = MapGetPathHooks();
    // A true result therefore also means that map->props is set, and callers use it without a
    // check of their own.
    if (!map->props || !map->path || !hooks.getProp)
        return false;
    // The outputs are written before the range check, so after false they may hold an index that
    // is out of range.
    hooks.getProp(map->path, plane, propIndex, layer);
    return *propIndex < PrGetCount(map->props);
}

}  // namespace

void MapGetRect(MathRect* rect) {
    ASSERTMSG(rect, "rect");
    const MapData* map = Current();
    *rect = MapParamsRect(map->params);
}

void MapGetElementSize(MathVec2* size, uint32_t element) {
    ASSERTMSG(size, "size");
    ASSERTMSG(element < MAP_ELEMENTS, "element < MAP_ELEMENTS");
    TrnGetElementSize(size, element);
}

uint32_t MapQueryAltitude(const MapPosition& position, float radius, float* altitude, MathVec3* normal) {
    const MapData* map = Current();
    // A ground mesh in the path-finder bridge answers instead of the terrain
    // and the props' layers.
    if (PeHasMesh(map->pathEngine)) {
        if (normal)
            *normal = {0, 0, -1};
        float height = 0;
        const bool found = PeQueryAltitude(map->pathEngine, position.x, position.y, &height);
        if (altitude)
            *altitude = found ? height : 0.0f;
        return found ? 1 : 0;
    }
    const MapParams& r = map->params;
    float x = position.x, y = position.y;
    // Points exactly on an edge count as on the map.
    if (x < r.x0 || y < r.y0 || x > r.x1 || y > r.y1) {
        LogWrite(LOG_ERROR, "MapQueryAltitude() invalid params point=(%f,%f,%u) mapRect=(%f,%f,%f,%f)", double(x),
                 double(y), position.plane, double(r.x0), double(r.y0), double(r.x1), double(r.y1));
        // The point is moved one unit inside the edge, or by the map's whole width where that is
        // less. On a map from -3072 to 3072, x = 5000 becomes min(3071, max(-3071, 5000)) = 3071.
        const float mx = std::min(r.x1 - r.x0, 1.0f), my = std::min(r.y1 - r.y0, 1.0f);
        x = std::min(r.x1 - mx, std::max(r.x0 + mx, x));
        y = std::min(r.y1 - my, std::max(r.y0 + my, y));
    }
    float ground = 0;
    uint32_t found = 0;
    if (map->terrain)
        found = TrnQueryAltitude(map->terrain, {x, y, radius}, &ground, normal);
    // A failed terrain query leaves a ground of 0, whatever it wrote.
    if (!found)
        ground = 0;
    if (position.plane == 0) {
        if (altitude)
            *altitude = ground;
        return found;
    }
    // This replaces the terrain's normal, which the query above may already have written.
    if (normal)
        *normal = {0, 0, -1};
    // On a plane above 0 a null altitude ends the query with 0 before the props are asked.
    if (!altitude)
        return 0;
    *altitude = ground;
    // From here *altitude holds the ground, so a failed prop lookup returns 0 but still leaves the
    // terrain's height there.
    uint32_t propIndex = 0, layer = 0;
    float height = 0;
    // The layer is sought from the ground's height, and the higher surface wins: ground -50 and
    // layer -120 give -120, while a layer at -20 lies under the ground and gives -50.
    if (!PlaneProp(map, position.plane, &propIndex, &layer) ||
        !PrQueryAltitude(map->props, propIndex, layer, {x, y, ground}, radius, &height))
        return 0;
    *altitude = std::min(ground, height);
    return 1;
}

float MapGetAltitude(const MapPosition& position, float radius) {
    float altitude = 0;
    // The terrain height left behind by a failed prop lookup is dropped here in favour of 0.
    return MapQueryAltitude(position, radius, &altitude, nullptr) ? altitude : 0.0f;
}

float MapGetTerrainAltitude(const MathVec2& point, float radius) {
    const MapData* map = Current();
    float altitude = 0;
    // Unlike MapQueryAltitude, this neither asks the bridge's mesh nor moves the point onto the
    // map.
    if (!map->terrain || !TrnQueryAltitude(map->terrain, {point.x, point.y, radius}, &altitude, nullptr)) {
        LOG_ONCE(LOG_ERROR, "Map: no terrain altitude under (%g, %g) radius %g", double(point.x), double(point.y),
                 double(radius));
        return 0;
    }
    return altitude;
}

void MapGetNormal(const MapPosition& position, float radius, MathVec3* normal) {
    ASSERTMSG(normal, "normal");
    const MapData* map = Current();
    if (position.plane || !map->terrain) {
        *normal = {0, 0, -1};
        return;
    }
    TrnQueryNormal(map->terrain, {position.x, position.y, radius}, normal);
}

float MapPathDistance(const MapPosition& a, const MapPosition& b, float maximum, bool straight) {
    MapData* map = Current();
    // A fixed order makes the answer the same for both argument orders.
    const bool swap = b.plane > a.plane || (b.plane == a.plane && b.y > a.y);
    const MapPosition& first = swap ? b : a;
    const MapPosition& second = swap ? a : b;
    // One more than the maximum stands for both too far and no path, so a caller can test for a
    // result above maximum.
    const float limit = maximum + 1;
    const float dx = second.x - first.x, dy = second.y - first.y;
    const float distSq = dx * dx + dy * dy;
    // The straight distance ignores planes when asked for, but the shortcut for points within one
    // unit needs both on the same plane.
    if ((first.plane == second.plane && distSq <= 1.0f) || straight)
        return std::min(std::sqrt(distSq), limit);
    const MapPathHooks& hooks = MapGetPathHooks();
    if (!map->path || !hooks.find)
        return limit;
    AgentPoint points[PATH_POINTS];
    unsigned count = 0;
    const AgentPoint from = {first.x, first.y, first.plane, nullptr};
    const AgentPoint to = {second.x, second.y, second.plane, nullptr};
    hooks.find(map->path, from, to, maximum + 500, PATH_POINTS, &count, points);
    // Keeps the loop below inside points, whatever count the hook reports.
    count = std::min(count, PATH_POINTS);
    if (!count)
        return limit;
    float length = 0;
    float px = first.x, py = first.y;
    // The extra round at i == count adds the leg from the last corner to the end point. From
    // (-100, 0) by a corner at (0, 100) to (100, 0) the legs are 141.4 each, 282.8 together.
    for (unsigned i = 0; i <= count; ++i) {
        const float nx = i < count ? points[i].x : second.x, ny = i < count ? points[i].y : second.y;
        length += std::sqrt((nx - px) * (nx - px) + (ny - py) * (ny - py));
        px = nx;
        py = ny;
    }
    return std::min(length, limit);
}

uint32_t MapIntersectRay(const MathVec3& origin, const MathVec3& direction, MathVec3* hit, uint32_t* plane) {
    ASSERTMSG(hit, "hit");
    ASSERTMSG(plane, "plane");
    const MapData* map = Current();
    float t = RAY_LENGTH;
    bool found = false;
    *plane = 0;
    uint32_t propIndex = 0, layer = 0;
    if (map->props && PrIntersectVisible(map->props, origin, direction, &t, &propIndex, &layer)) {
        found = true;
        // Without path data or the findPlane hook, a prop hit reports plane 0, just as a ground
        // hit does.
        const MapPathHooks& hooks = MapGetPathHooks();
        *plane = map->path && hooks.findPlane ? hooks.findPlane(map->path, propIndex, layer - 1) : 0;
    }
    // The terrain gets the t already shortened by the props, so a hit here is the nearer one and
    // resets the plane to the ground.
    if (map->terrain && TrnQueryRay(map->terrain, origin, direction, &t)) {
        found = true;
        *plane = 0;
    }
    if (!found) {
        *hit = {0, 0, 0};
        return 0;
    }
    *hit = {origin.x + direction.x * t, origin.y + direction.y * t, origin.z + direction.z * t};
    return 1;
}

uint32_t MapIntersectProps(const MathVec3& origin, const MathVec3& direction, float* distance, uint32_t* index) {
    ASSERTMSG(distance, "distance");
    ASSERTMSG(index, "index");
    const MapData* map = Current();
    *index = 0;
    // Index 0 is also a real prop, so only the result tells a hit on it from a miss.
    uint32_t result = 0;
    const uint32_t count = map->props ? PrGetCount(map->props) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The cylinder only rules props out: its entry distance is not a
        // hit, so the running distance stays for the models to shorten.
        float cylinder = *distance;
        if (PrIntersectCylinder(map->props, i, origin, direction, &cylinder) &&
            PrIntersectModel(map->props, i, origin, direction, distance)) {
            *index = i;
            result = 1;
        }
    }
    return result;
}

uint32_t MapIntersectTerrain(const MathVec3& origin, const MathVec3& direction, float* distance) {
    ASSERTMSG(distance, "distance");
    const MapData* map = Current();
    // *distance goes in as the reach and comes back as the hit; without terrain it is left
    // untouched.
    return map->terrain && TrnQueryRay(map->terrain, origin, direction, distance);
}

uint32_t MapGetSurface(const MapPosition& position) {
    const MapData* map = Current();
    if (position.plane) {
        uint32_t propIndex = 0, layer = 0;
        if (!PlaneProp(map, position.plane, &propIndex, &layer))
            return 0;
        HModel model = PrGetModel(map->props, propIndex);
        if (!model)
            return 0;
        // The flags are read before ModelClose gives the handle back.
        const uint32_t flags = ModelGetFileFlags(model);
        ModelClose(model);
        // The order decides when several bits are set: 0x110 gives 28, not 40, and 0x90 gives 40,
        // not 12.
        return (flags & 0x100) ? 28 : (flags & 0x10) ? 40 : (flags & 0x80) ? 12 : 0;
    }
    int32_t vertex[2];
    if (!map->terrain || !TrnQueryVertexAt(map->terrain, {position.x, position.y}, vertex))
        return 0;
    // The mask keeps bits 2 to 5, so the result is a multiple of 4 up to 60: a tile type of 0x2B
    // gives 40.
    const uint32_t type = uint32_t(TrnGetTileType(map->terrain, uint32_t(vertex[0]), uint32_t(vertex[1]))) & 0x3C;
    // Type 0 becomes 4, which keeps plain ground apart from the 0 that means no surface.
    return type ? type : 4;
}

uint32_t MapLineOfSight(const MathVec3& from, const MathVec3& to, uint32_t flags, float* distance, float value) {
    ASSERTMSG(distance, "distance");
    MapData* map = Current();
    // Only exactly equal points return here, and *distance is not touched.
    if (from.x == to.x && from.y == to.y && from.z == to.z)
        return 0;
    bool blocked = map->sight && StQuery(map->sight, from, to, flags, distance, value);
    if (flags & MAP_SIGHT_TERRAIN) {
        float t = 1;
        // The terrain replaces a sight hit only when nearer: with a sight hit at 0.4, terrain at
        // 0.25 gives 0.25 and terrain at 0.6 changes nothing. When nothing blocked before, the
        // incoming *distance is not compared.
        if (map->terrain && TrnQuerySegment(map->terrain, from, to, &t) && (!blocked || t < *distance)) {
            *distance = t;
            blocked = true;
        }
    }
    return blocked;
}

void MapLineOfSightSet(uint32_t key, uint32_t value) {
    MapData* map = Current();
    // On a map without sight data the switch is dropped silently.
    if (map->sight)
        StSetState(map->sight, key, value);
}
