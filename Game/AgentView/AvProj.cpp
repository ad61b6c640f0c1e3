// Projectiles (see AvProj.h).
#include "Game/AgentView/AvProj.h"

#include "Base/Rtl/Log.h"
#include "Engine/Model/MdlPreload.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvSound.h"
#include "Game/AgentView/AvStreak.h"
#include "Game/AgentView/AvWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Only time and streakClass change after launch, so each step computes the position afresh from
// time and no error builds up.
struct AvProjectile {
    HModel model = nullptr;
    MathVec3 start = {0, 0, 0};
    MathVec3 end = {0, 0, 0};
    float duration = 0;
    AvProjArc arc;
    uint32_t flags = 0;
    float time = 0;
    uint32_t streakClass = 0;  // 0: none
};

namespace {

// Owns the projectiles. Each sits behind its own pointer, so the address AvProjLaunch returned
// stays valid while others are added or erased, until its own flight lands or AvProjShutdown runs.
std::vector<std::unique_ptr<AvProjectile>> s_live;  // oldest first

bool Finite(const MathVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

MathVec3 Unit(const MathVec3& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0 ? MathVec3{v.x / len, v.y / len, v.z / len} : MathVec3{0, 0, 0};
}

}  // namespace

bool AvProjFitArc(const MathVec3& start, const MathVec3& end, float T, const std::vector<MathVec3>& samples,
                  AvProjArc* out) {
    // A point that is not finite has no direction: its arc would fly NaN.
    if (!(std::isfinite(T) && T > 0) || samples.empty() || !Finite(start) || !Finite(end))
        return false;
    // Samples as {distance from the start, height relative to the start}.
    std::vector<std::pair<float, float>> profile;
    profile.reserve(samples.size());
    for (const MathVec3& s : samples) {
        const float dx = s.x - start.x, dy = s.y - start.y;
        profile.push_back({std::sqrt(dx * dx + dy * dy), s.z - start.z});
    }
    // Up is -z: the landing is the higher of the target and the ground there.
    const float L = std::min(end.z - start.z, profile.back().second);
    profile.back().second = L;
    // The distance comes from the last sample, not from end, so the flight is over that sample at
    // T. A lone sample at the start gives speed 0 and is refused.
    const float speed = profile.back().first / T;
    if (!(speed != 0) || !std::isfinite(speed))
        return false;
    float g = AV_PROJ_GRAVITY;
    // z(T) = T (vz + g T) has to equal L, so vz follows from g and must be solved again whenever g
    // changes.
    float vz = L / T - g * T;
    // Short flights keep the plain arc; longer ones rise over each sample
    // the arc would pass beneath, through that sample.
    if (T > 0.25f)
        for (size_t i = 1; i + 1 < profile.size(); ++i) {
            // The first and last samples are skipped, as the arc's ends are fixed. A larger g
            // lifts the whole arc between them, so raising it for one sample keeps the earlier
            // cleared ones clear and a single pass is enough.
            const float l = profile[i].first, h = profile[i].second;
            const float tau = l / speed;
            // Zero for a sample at the start or at the landing distance, where g has no effect on
            // the height; the test below then avoids the division.
            const float A = (l - speed * T) * (l * T);
            if (tau * (vz + g * tau) > h && A != 0) {
                // Solves z(tau) = h for g with the landing held. With speed 500, T 2, l 500, h
                // -800 and L 0, A is -500000 and g is 500 * (2 * 500 * -800) / -500000 = 800.
                // Where the cap applies, the arc still passes beneath the sample.
                g = std::min(speed * (T * speed * h - l * L) / A, AV_PROJ_MAX_GRAVITY);
                vz = L / T - T * g;
            }
        }
    const float theta = std::atan2(end.y - start.y, end.x - start.x);
    const float vx = std::cos(theta) * speed, vy = std::sin(theta) * speed;
    // Written as !(x <= limit) so that NaN is refused too; out is untouched on a refusal.
    if ((vx == 0 && vy == 0) || !(std::fabs(g) <= AV_PROJ_MAX_GRAVITY) || !(std::fabs(vz) <= AV_PROJ_MAX_RISE_SPEED))
        return false;
    out->vel = {vx, vy, vz};
    out->gravity = g;
    return true;
}

MathVec3 AvProjArcPoint(const MathVec3& start, const AvProjArc& arc, float t) {
    return {start.x + arc.vel.x * t, start.y + arc.vel.y * t, start.z + t * (arc.vel.z + arc.gravity * t)};
}

void AvProjArcFrame(const AvProjArc& arc, float t, bool backwards, MathVec3* forward, MathVec3* up) {
    // The slope of t (vz + g t) is vz + 2 g t, hence the factor 2.
    MathVec3 f = Unit({arc.vel.x, arc.vel.y, arc.vel.z + 2 * arc.gravity * t});
    if (backwards)
        f = {-f.x, -f.y, -f.z};
    if (f.x == 0 && f.y == 0 && f.z == 0) {
        LogWrite(LOG_ERROR, "Projectile forward: (%g,%g,%g)", double(f.x), double(f.y), double(f.z));
        f = {0.57735f, 0.57735f, 0.57735f};
    }
    // Perpendicular to f and pointing up (z at or below 0). Its terms are products of two
    // components of f, so reversing f leaves it unchanged. It is zero for a vertical f.
    const MathVec3 u = Unit({f.x * f.z, f.y * f.z, -(f.x * f.x + f.y * f.y)});
    if (u.x == 0 && u.y == 0 && u.z == 0)
        LogWrite(LOG_ERROR, "Projectile forward: (%g,%g,%g)", double(f.x), double(f.y), double(f.z));
    *forward = f;
    *up = u;
}

AvProjectile* AvProjLaunch(const char16_t modelFile[], const MathVec3& start, const MathVec3& end, float T,
                           uint32_t flags) {
    // A flight time from the server that is no finite number above 0 has no
    // arc.
    if (!(std::isfinite(T) && T > 0) || !Finite(start) || !Finite(end))
        return nullptr;
    const float dx = end.x - start.x, dy = end.y - start.y;
    const float d2 = dx * dx + dy * dy;
    // Compares squares to save a root; both limits are inclusive. NaN would pass both comparisons,
    // so the points have to be checked as finite first.
    if (d2 > AV_PROJ_MAX_RANGE * AV_PROJ_MAX_RANGE || d2 < AV_PROJ_MIN_RANGE * AV_PROJ_MIN_RANGE)
        return nullptr;
    if (!modelFile || !ModelPreloadFile(modelFile))
        return nullptr;
    const AvWorld& w = AvGetWorld();
    std::vector<MathVec3> samples;
    if (!w.terrainLine || !w.terrainLine({start.x, start.y}, {end.x, end.y}, &samples))
        return nullptr;
    AvProjArc arc;
    if (!AvProjFitArc(start, end, T, samples, &arc))
        return nullptr;
    // Created after the checks above, so their early returns have no model to release.
    HModel model = ModelCreate(modelFile, start, 2, nullptr);
    if (!model)
        return nullptr;
    auto proj = std::make_unique<AvProjectile>();
    proj->model = model;
    proj->start = start;
    proj->end = end;
    proj->duration = T;
    proj->arc = arc;
    proj->flags = flags;
    ModelPlaySequenceById(model, AV_SEQ_PROJECTILE, 6);
    s_live.push_back(std::move(proj));
    return s_live.back().get();
}

const AvProjArc& AvProjGetArc(const AvProjectile* proj) {
    return proj->arc;
}

HModel AvProjGetModel(const AvProjectile* proj) {
    return proj->model;
}

uint32_t AvProjLiveCount() {
    return uint32_t(s_live.size());
}

// A refused class leaves the earlier one in place. Set it before the first step, since
// AvProjUpdateAll looks at it only when the time before the step was 0.
void AvProjSetStreakClass(AvProjectile* proj, uint32_t streakClass) {
    if (streakClass >= AV_STREAK_CLASSES) {
        LogWrite(LOG_ERROR, "AgentView: projectile streak of class %u refused", streakClass);
        return;
    }
    proj->streakClass = streakClass;
}

void AvProjUpdateAll(float dt, std::vector<HGrModel>* drawList) {
    for (size_t i = 0; i < s_live.size();) {
        AvProjectile& p = *s_live[i];
        const float old = p.time;
        p.time += dt;
        if (p.time > p.duration) {
            // A flight that overshoots by a second or more (a long stall)
            // lands silently.
            if (p.time - p.duration < 1)
                AvSoundPlayModelSound(p.model, 0, AvProjArcPoint(p.start, p.arc, p.duration), false);
            AvReleaseModel(p.model);  // the frame's draw list may hold it
            // p dangles after this, and the next projectile moves into slot i, so the loop goes on
            // without advancing i.
            s_live.erase(s_live.begin() + long(i));
            continue;
        }
        MathVec3 forward, up;
        AvProjArcFrame(p.arc, p.time, (p.flags & AV_PROJ_BACKWARDS) != 0, &forward, &up);
        ModelSetPosition(p.model, AvProjArcPoint(p.start, p.arc, p.time), forward, up);
        ModelUpdateRender(p.model, dt, drawList, 0);
        // The streak trails the rest of the flight; a flight too long for
        // one is refused by the streaks.
        if (old == 0 && p.streakClass)
            AvStreakCreate(p.streakClass, p.model, std::max(0.0f, p.duration - p.time), AV_STREAK_DETACHED, true);
        ++i;
    }
}

void AvProjShutdown() {
    // Flights cut short here make no impact sound.
    for (auto& p : s_live)
        ModelClose(p->model);
    s_live.clear();
}
