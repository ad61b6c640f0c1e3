// Rays and heights against props: the bounding cylinder, the renderer
// models of the latest draw, the collision layers of the props drawn this
// frame and the height of a layer under a point.
#include "Engine/Map/Props/PrInt.h"

#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlCollide.h"

#include "Base/Rtl/Assert.h"

#include <cmath>

namespace {

constexpr float MIN_RAY = 0.1f;

const PrProp* PropAt(const MapProps* props, uint32_t index) {
    ASSERTMSG(props, "props");
    ASSERTMSG(index < props->propArray.Count(), "propIndex < props->propArray.Count()");
    return props->propArray[index];
}

}  // namespace

bool PrIntersectCylinder(const MapProps* props, uint32_t index, const MathVec3& origin, const MathVec3& direction,
                         float* dist) {
    const PrProp* prop = PropAt(props, index);
    ASSERTMSG(dist, "dist");
    if (!(*dist >= MIN_RAY))
        return false;
    const PrModelData* data = prop->modelData;
    const MathCircle circle = {prop->position.x, prop->position.y, prop->scale * data->radius};
    const float zA = prop->position.z - prop->scale * data->bound1;
    const float zB = prop->position.z - prop->scale * data->bound2;
    const MathVec2 d = {*dist * direction.x, *dist * direction.y};
    float t0 = 0, t1 = 0;
    if (!MathSegmentTouchesCircle2d(circle, {origin.x, origin.y}, d, &t0, &t1))
        return false;
    const float z0 = origin.z + t0 * *dist * direction.z;
    const float z1 = origin.z + t1 * *dist * direction.z;
    if ((zA >= z0 && zA >= z1) || (z0 >= zB && z1 >= zB))
        return false;
    float horizontal = direction.x * direction.x + direction.y * direction.y;
    if (horizontal > 0)
        MathFastSqrt(&horizontal);
    *dist = std::fabs(t0) * *dist * horizontal;
    return true;
}

bool PrIntersectModel(const MapProps* props, uint32_t index, const MathVec3& origin, const MathVec3& direction,
                      float* dist) {
    const PrProp* prop = PropAt(props, index);
    ASSERTMSG(dist, "dist");
    if (!prop->model || !prop->grCount || prop->drawStamp != props->drawStamp)
        return false;
    ASSERTMSG(prop->grIndex + prop->grCount <= props->grModels.size(),
              "prop->grIndex + prop->grCount <= props->grModels.Count()");
    bool hit = false;
    for (uint32_t i = 0; i < prop->grCount; ++i)
        hit |= GrModelIntersectRay(props->grModels[prop->grIndex + i], origin, direction, 0, dist, 0);
    return hit;
}

bool PrIntersectVisible(const MapProps* props, const MathVec3& origin, const MathVec3& direction, float* dist,
                        uint32_t* propIndex, uint32_t* propLayer) {
    ASSERTMSG(props, "props");
    ASSERTMSG(propIndex, "propIndex");
    ASSERTMSG(propLayer, "propLayer");
    *propIndex = 0;
    *propLayer = 0;
    bool hit = false;
    // Each hit shortens the distance: the last hit is the nearest.
    for (const PrProp* prop : props->drawLists[0]) {
        if (!prop->model)
            continue;
        uint32_t layer = 0;
        if (ModelIntersectCollision(prop->model, origin, direction, 0, dist, &layer)) {
            *propIndex = prop->index;
            *propLayer = layer;
            hit = true;
        }
    }
    return hit;
}

bool PrQueryAltitude(const MapProps* props, uint32_t index, uint32_t layer, const MathVec3& point,
                     float maxDistance, float* altitude) {
    const PrProp* prop = PropAt(props, index);
    ASSERTMSG(altitude, "altitude");
    *altitude = 0;
    if (!prop->model)
        return false;
    return ModelGetCollisionHeight(prop->model, point, layer + 1, maxDistance, altitude) != 0;
}
