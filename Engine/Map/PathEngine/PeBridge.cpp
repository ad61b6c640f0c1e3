// The bridge object: empty, or holding the navigation mesh built from our
// ground mesh format. The closed library the original client loads at run
// time is not looked for on this platform.
#include "Engine/Map/PathEngine/PeBridge.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Map/PathEngine/PeDetour.h"
#include "Engine/Map/PathEngine/PeMesh.h"

#include <memory>
#include <string>

const int32_t PE_SHAPE_POINTS[PE_SHAPE_POINT_COUNT][2] = {{0, 10},  {10, 3},   {10, -3},
                                                          {0, -10}, {-10, -3}, {-10, 3}};

struct PeObject {
    std::unique_ptr<PeDetourMesh> mesh;
};

namespace {

// What the library's error handler did: one line per error, answered 0.
void PeLogError(const char* type, const char* description) {
    LogWrite(1, "Path error (%s): %s", type, description);
}

}  // namespace

PeObject* PeCreate() {
    return new PeObject;
}

PeObject* PeCreateFromMesh(const uint8_t data[], size_t size, const MathRect& mapRect) {
    PeObject* object = PeCreate();
    if (!size)
        return object;
    if (!PeMeshIsOurs(data, size)) {
        LogWrite(2, "PathEngine: chunk holds no ground mesh this client reads; the map's path data answers");
        return object;
    }
    PeMeshData mesh;
    std::string error;
    if (!PeMeshRead(data, size, mapRect, &mesh, &error) || !(object->mesh = PeDetourMesh::Build(mesh, mapRect, &error))) {
        PeLogError("mesh", error.c_str());
        PeDestroy(object);
        return nullptr;
    }
    return object;
}

void PeDestroy(PeObject* object) {
    delete object;
}

bool PeHasMesh(const PeObject* object) {
    return object && object->mesh;
}

bool PeQueryAltitude(const PeObject* object, float x, float y, float* altitude) {
    *altitude = 0;
    return PeHasMesh(object) && object->mesh->Altitude(x, y, altitude);
}

void PeFindPath(const PeObject* object, const AgentPoint& from, const AgentPoint& to, bool /*curved*/,
                float /*distance*/, unsigned maxPoints, unsigned* count, AgentPoint out[]) {
    ASSERTMSG(count && out, "count && out");
    *count = PeHasMesh(object) ? object->mesh->FindPath(from, to, maxPoints, out) : 0;
}

void PeTraceLine(const PeObject* object, const AgentPoint& from, float vx, float vy, bool stop, unsigned maxPoints,
                 unsigned* count, AgentPoint out[]) {
    ASSERTMSG(count && out, "count && out");
    *count = PeHasMesh(object) ? object->mesh->TraceLine(from, vx, vy, stop, maxPoints, out) : 0;
}
