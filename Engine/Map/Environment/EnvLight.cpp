// The sun, its copy and the fill light of the environment.
#include "Engine/Map/Environment/EnvLight.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Prop.h"

#include <cmath>

namespace {

// Creates a directional sun, a matching copy in a second zone and a white fill light, then keeps
// them in step with the environment record. Without an interactive context the sun handle stays
// null, and the update and the zone selection test that handle before they touch a light. Colours
// and the sun's direction are sent when the previous and the new record differ, while the fill
// light is aimed on each update because it follows the view.
constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr float kFillShare = 0.35f;      // of the sun's main intensity
constexpr float kFillTurn = 1.0471976f;  // 60 degrees

// Relies on the bytes of EnvColor lying in sequence, so the address of b also reaches g and r.
const uint8_t* Bytes(const EnvColor& color) {
    return &color.b;
}

// Alpha is left out, so a change of alpha alone does not recolour a light.
bool SameRgb(const EnvColor& x, const EnvColor& y) {
    return x.b == y.b && x.g == y.g && x.r == y.r;
}

}  // namespace

MathVec3 EnvLightSunDirection(float angle) {
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

void EnvLightInit(EnvLight* light, const MathRect& rect, const EnvRecord& record) {
    light->sunDir = EnvLightSunDirection(record.sunAngle);
    // Renderer lights belong to the context that draws; a map loaded
    // elsewhere (a tool's, a test's) keeps only the sun's direction.
    if (!PropIsInteractive())
        return;
    light->sun = GrLightCreateGlobal(GR_LIGHT_DIRECTIONAL, Bytes(record.lightColor2), record.lightIntensity2);
    GrLightSetDirection(light->sun, light->sunDir, false);
    GrLightSetSecondaryColor(light->sun, Bytes(record.lightColor1), record.lightIntensity1);

    light->zoneA = GrLightZoneCreate(0);
    // The fill light gets its direction from EnvLightUpdate, not here. With an intensity of 0.8 it
    // starts at 0.8 * 0.35 = 0.28.
    light->fill =
        GrLightCreate(light->zoneA, GR_LIGHT_DIRECTIONAL, kWhite, record.lightIntensity2 * kFillShare);

    light->zoneB = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    light->zoneBLight =
        GrLightCreate(light->zoneB, GR_LIGHT_DIRECTIONAL, Bytes(record.lightColor2), record.lightIntensity2);
    GrLightSetDirection(light->zoneBLight, light->sunDir, false);
    GrLightSetSecondaryColor(light->zoneBLight, Bytes(record.lightColor1), record.lightIntensity1);

    GrLightZoneSetPartition(nullptr, rect, 32);
}

MathVec3 EnvLightFillDirection(const MathVec3& v) {
    // This axis is level and at right angles to v, since v.x * v.y - v.y * v.x is 0.
    MathVec3 a = {v.y, -v.x, 0.0f};
    const float lengthSq = a.x * a.x + a.y * a.y;
    if (lengthSq > 0.0f) {
        float r = lengthSq;
        MathFastRsqrt(&r);
        a = {a.x * r, a.y * r, 0.0f};
    } else {
        // Looking straight up or down: any horizontal axis will do, and a
        // fixed one keeps the light still while the view stays vertical.
        a = {1.0f, 0.0f, 0.0f};
    }
    const MathVec3 u = {-v.x, -v.y, -v.z};
    const float c = std::cos(kFillTurn), s = std::sin(kFillTurn);
    // The cross product is u by a rather than a by u, which makes the turn -60 degrees. For v =
    // (0, 1, 0), a is (1, 0, 0), u is (0, -1, 0) and ua is (0, 0, 1), so the result is about (0,
    // -0.5, 0.866).
    const MathVec3 ua = {u.y * a.z - u.z * a.y, u.z * a.x - u.x * a.z, u.x * a.y - u.y * a.x};
    const float au = (a.x * u.x + a.y * u.y + a.z * u.z) * (1.0f - c);
    return {u.x * c + ua.x * s + a.x * au, u.y * c + ua.y * s + a.y * au, u.z * c + ua.z * s + a.z * au};
}

void EnvLightUpdate(EnvLight* light, const MathVec3& viewDir, const EnvRecord& p, const EnvRecord& n) {
    // Set before the null check, so the direction stays current where there are no lights.
    light->sunDir = EnvLightSunDirection(n.sunAngle);
    if (!light->sun)
        return;
    if (!SameRgb(p.lightColor2, n.lightColor2) || p.lightIntensity2 != n.lightIntensity2) {
        GrLightSetColor(light->sun, Bytes(n.lightColor2), n.lightIntensity2);
        GrLightSetColor(light->zoneBLight, Bytes(n.lightColor2), n.lightIntensity2);
        GrLightSetColor(light->fill, kWhite, n.lightIntensity2 * kFillShare);
    }
    if (!SameRgb(p.lightColor1, n.lightColor1) || p.lightIntensity1 != n.lightIntensity1) {
        GrLightSetSecondaryColor(light->sun, Bytes(n.lightColor1), n.lightIntensity1);
        GrLightSetSecondaryColor(light->zoneBLight, Bytes(n.lightColor1), n.lightIntensity1);
    }
    if (p.sunAngle != n.sunAngle) {
        GrLightSetDirection(light->sun, light->sunDir, false);
        GrLightSetDirection(light->zoneBLight, light->sunDir, false);
    }
    GrLightSetDirection(light->fill, EnvLightFillDirection(viewDir), false);
}

void EnvLightDestroy(EnvLight* light) {
    GrLightClose(light->sun);
    GrLightZoneClose(light->zoneA);
    GrLightClose(light->fill);
    GrLightZoneClose(light->zoneB);
    GrLightClose(light->zoneBLight);
    *light = EnvLight();
}

void EnvLightSelectZone(const EnvLight* light, uint32_t zone) {
    if (!light->sun)
        return;
    switch (zone) {
        case 0:
            // Selecting the default zone returns a handle that is not needed here, so it is closed
            // at once.
            GrLightZoneClose(GrLightZoneSelectDefault());
            break;
        case 1:
            GrLightZoneSelect(light->zoneA);
            break;
        case 2:
            GrLightZoneSelect(light->zoneB);
            break;
        default:
            FATAL("No valid case for switch variable 'zone'");
    }
}
