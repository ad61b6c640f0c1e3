// Camera state, the visual preference and the map hooks (see AvCamera.h).
#include "Game/AgentView/AvCamera.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvShadow.h"
#include "Game/AgentView/AvWorld.h"

#include <cmath>

namespace {

// Keeps the eye position and ground direction from the latest AvSetCamera call and answers
// distance and direction queries from them. It also holds three words about the current map,
// passes the one preference on to the shadow code, and gives a ground position its height through
// the world's altitude query. The state is plain shared data without locks, so a query sees
// whatever the last setter left.
MathVec3 s_cameraEye = {0, 0, 0};
MathVec2 s_cameraDir2 = {0, 0};
uint32_t s_mapKind = AV_MAP_OUTPOST;
uint32_t s_missionType = 0;
uint32_t s_mapFlags = 0;

}  // namespace

void AvSetCamera(const MathVec3& eye, const MathVec3& target) {
    s_cameraEye = eye;
    const float dx = target.x - eye.x, dy = target.y - eye.y;
    float r = dx * dx + dy * dy;
    if (r > 0 && std::isfinite(r)) {
        // r goes in as the squared length and comes back as its reciprocal root: an offset of (3,
        // 4) turns 25 into about 0.2 and gives the direction (0.6, 0.8).
        MathFastRsqrt(&r);
        s_cameraDir2 = {dx * r, dy * r};
    } else {
        // Straight down (or up), or a camera that is not finite: no ground
        // direction.
        s_cameraDir2 = {0, 0};
    }
}

const MathVec3& AvGetCameraEye() {
    return s_cameraEye;
}

MathVec2 AvGetCameraDir2() {
    return s_cameraDir2;
}

float AvCameraDistance(const MathVec3& p) {
    const float dx = p.x - s_cameraEye.x, dy = p.y - s_cameraEye.y, dz = p.z - s_cameraEye.z;
    float d = dx * dx + dy * dy + dz * dz;
    // The exact root: the fade between 4750 and 5000 steps one level per
    // unit, finer than the table-driven root's half a percent.
    return d > 0 ? std::sqrt(d) : 0.0f;
}

bool AvPrefGet(uint32_t pref, uint32_t* value) {
    if (pref != AV_PREF_SHADOW_QUALITY) {
        LogWrite(LOG_ERROR, "AgentView: unknown preference %u asked", pref);
        return false;
    }
    *value = AvShadowGetQuality();
    return true;
}

bool AvPrefSet(uint32_t pref, uint32_t value) {
    if (pref != AV_PREF_SHADOW_QUALITY) {
        LogWrite(LOG_ERROR, "AgentView: unknown preference %u set", pref);
        return false;
    }
    AvShadowSetQuality(value);
    return true;
}

void AvMapInit(uint32_t kind, uint32_t missionType, uint32_t mapFlags) {
    // Kinds beyond the known ones collapse to AV_MAPS, the same value AvMapShutdown leaves.
    s_mapKind = kind < AV_MAPS ? kind : AV_MAPS;
    s_missionType = missionType;
    s_mapFlags = mapFlags;
}

void AvMapShutdown() {
    s_mapKind = AV_MAPS;
    s_missionType = 0;
    s_mapFlags = 0;
}

uint32_t AvMapGetKind() {
    return s_mapKind;
}
uint32_t AvMapGetType() {
    return s_missionType;
}
uint32_t AvMapGetFlags() {
    return s_mapFlags;
}

MathVec3 AvGroundPoint(MathVec2 ground, uint32_t plane) {
    const AvWorld& w = AvGetWorld();
    float altitude = 0;
    MathVec3 normal;
    // A missing hook, a failed query and an altitude that is not finite all end at height 0.
    if (!w.queryAltitude || !w.queryAltitude(AvAgentPoint{ground.x, ground.y, plane, 0}, 1.0f, &altitude, &normal) ||
        !std::isfinite(altitude))
        altitude = 0;
    return {ground.x, ground.y, altitude};
}
