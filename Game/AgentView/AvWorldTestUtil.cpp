// The agent views' world double (see AvWorldTestUtil.h).
#include "Game/AgentView/AvWorldTestUtil.h"

#include <algorithm>
#include <cmath>

namespace {

// Answers the views' world hooks from plain fields a test can set, and records what the views send
// back. The hooks are bare function pointers and cannot carry an object, so they reach the double
// through this one pointer, which Install sets and the destructor clears. Only one double is
// therefore active at a time, and it must outlive every call the views make through the table.
// Agents are looked up by id in a map, while overlays, sounds and messages are appended to lists
// for tests to inspect.
AvFakeWorld* s_fake = nullptr;

// Needs an installed double, as s_fake is not checked. The pointer leads into the map and holds
// until that agent is erased, for instance by agentClear.
AvFakeAgent* Find(uint32_t agent) {
    auto it = s_fake->agents.find(agent);
    return it == s_fake->agents.end() ? nullptr : &it->second;
}

}  // namespace

AvFakeWorld::AvFakeWorld() = default;

AvFakeWorld::~AvFakeWorld() {
    // Only the installed double empties the table. If another was installed after it, that one
    // stays in use.
    if (s_fake == this) {
        s_fake = nullptr;
        AvSetWorld(AvWorld{});
    }
}

// Closed overlays keep their record, so the list's size is the number ever created and this is the
// number still open.
uint32_t AvFakeWorld::OpenOverlays() const {
    uint32_t n = 0;
    for (const auto& o : overlays)
        n += o.open;
    return n;
}

std::vector<AvFakeBroadcast> AvFakeWorld::Broadcasts(uint32_t code) const {
    std::vector<AvFakeBroadcast> out;
    for (const auto& b : broadcasts)
        if (b.code == code)
            out.push_back(b);
    return out;
}

// Most fields are read at the time of a call, so a test may change them later. maxAgentId and
// overheadBars are copied here and need another Install to take effect.
void AvFakeWorld::Install() {
    s_fake = this;
    // Hooks not assigned below, such as visBits and waterLevel, stay null and so give the views
    // their default answers.
    AvWorld w;
    w.agentPoint = [](uint32_t agent, AvAgentPoint* p) {
        AvFakeAgent* a = Find(agent);
        if (a)
            *p = a->point;
        return a != nullptr;
    };
    w.agentVelocity = [](uint32_t agent) {
        AvFakeAgent* a = Find(agent);
        return a ? a->velocity : MathVec2{0, 0};
    };
    w.agentDirection = [](uint32_t agent) {
        AvFakeAgent* a = Find(agent);
        return a ? a->direction : MathVec2{0, 0};
    };
    // An agent with valid cleared still has a point, which lets tests show one that is being
    // destroyed.
    w.agentValid = [](uint32_t agent) {
        AvFakeAgent* a = Find(agent);
        return a && a->valid;
    };
    w.agentClear = [] {
        s_fake->agents.clear();
        ++s_fake->clears;
    };
    w.maxAgentId = maxAgentId;
    w.overheadBars = overheadBars;
    w.playerAgent = [] { return s_fake->player; };
    w.queryAltitude = [](const AvAgentPoint& p, float, float* altitude, MathVec3* normal) {
        // Counted before the noGround test, so failed queries are included.
        ++s_fake->altitudeQueries;
        if (s_fake->noGround)
            return false;
        *altitude = s_fake->ground + s_fake->slope.x * p.x + s_fake->slope.y * p.y;
        // The slopes and -1 form a vector at right angles to the plane, pointing up since up is
        // -z. A slope of (1, 0) gives about (0.71, 0, -0.71).
        MathVec3 n = {s_fake->slope.x, s_fake->slope.y, -1};
        MathNormalize3(&n);
        *normal = n;
        return true;
    };
    w.rayCast = [](const MathVec3&, const MathVec3&, float maxDist) {
        return s_fake->rayHit < maxDist ? s_fake->rayHit : maxDist;
    };
    w.mapRect = [](MathRect* r) {
        *r = s_fake->rect;
        return true;
    };
    w.markerPoint = [](uint32_t marker, AvAgentPoint* p) {
        auto it = s_fake->markers.find(marker);
        if (it == s_fake->markers.end())
            return false;
        *p = it->second;
        return true;
    };
    w.overlayCreate = [](float size, uint32_t art) {
        AvFakeOverlay o;
        o.size = size;
        o.art = art;
        s_fake->overlays.push_back(o);
        // The handle is the index plus one, so the first is 1 and 0 stays free for none. Records
        // are never erased by the hooks, so a handle is not reused; the setters subtract the one
        // and expect a handle made here.
        return AvOverlay(s_fake->overlays.size());
    };
    w.overlaySetPosition = [](AvOverlay o, const AvAgentPoint& p, MathVec2) { s_fake->overlays[o - 1].point = p; };
    w.overlaySetColor = [](AvOverlay o, uint32_t argb) {
        s_fake->overlays[o - 1].color = argb;
        return true;
    };
    w.overlayClose = [](AvOverlay o) { s_fake->overlays[o - 1].open = false; };
    w.overlaySetAlpha = [](AvOverlay o, uint8_t a) { s_fake->overlays[o - 1].alpha = a; };
    w.overlaySetScale = [](AvOverlay o, float scale) { s_fake->overlays[o - 1].scale = scale; };
    w.overlayShow = [](AvOverlay o, bool on) { s_fake->overlays[o - 1].shown = on; };
    w.overlaySetTexture = [](AvOverlay o, HGrTexture texture) { s_fake->overlays[o - 1].texture = texture; };
    w.overlaySetRect = [](AvOverlay o, const MathRect& rect) { s_fake->overlays[o - 1].rect = rect; };
    w.screenRay = [](MathVec2 s, MathVec3* nearPoint, MathVec3* farPoint) {
        const AvFakeWorld& f = *s_fake;
        *nearPoint = f.eye;
        // With the default camera the screen point (0.5, 0) gives the direction (1, 0.5, 0) and
        // the far point (10000, 5000, -100).
        const MathVec3 d = {f.forward.x + s.x * f.right.x + s.y * f.screenUp.x,
                            f.forward.y + s.x * f.right.y + s.y * f.screenUp.y,
                            f.forward.z + s.x * f.right.z + s.y * f.screenUp.z};
        *farPoint = {f.eye.x + d.x * 10000, f.eye.y + d.y * 10000, f.eye.z + d.z * 10000};
        return true;
    };
    w.projectPoint = [](const MathVec3& p, MathVec3* out) {
        const AvFakeWorld& f = *s_fake;
        const MathVec3 r = {p.x - f.eye.x, p.y - f.eye.y, p.z - f.eye.z};
        // Undoes screenRay as long as the three axes are unit length and at right angles: that far
        // point has depth 10000 and returns to (0.5, 0).
        const float depth = r.x * f.forward.x + r.y * f.forward.y + r.z * f.forward.z;
        // Written as a negation so that a NaN depth is refused along with points beside or behind
        // the eye.
        if (!(depth > 0))
            return false;
        *out = {(r.x * f.right.x + r.y * f.right.y + r.z * f.right.z) / depth,
                (r.x * f.screenUp.x + r.y * f.screenUp.y + r.z * f.screenUp.z) / depth, depth};
        return true;
    };
    w.broadcast = [](uint32_t code, const uint32_t words[], uint32_t count) {
        // The words are copied, so the record stays readable after the caller's array is gone.
        s_fake->broadcasts.push_back({code, std::vector<uint32_t>(words, words + count)});
    };
    w.sendTargets = [](uint32_t shown, uint32_t secondary) { s_fake->sentTargets.emplace_back(shown, secondary); };
    w.gamepadActive = [] { return s_fake->gamepad; };
    w.terrainLine = [](MathVec2 from, MathVec2 to, std::vector<MathVec3>* out) {
        if (s_fake->noGround)
            return false;
        // A sample every 100 units and one at the end.
        const float dx = to.x - from.x, dy = to.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // A length of 250 gives 3 steps and samples at 0, 100, 200 and 250, the last held to the
        // end by the min below.
        const uint32_t steps = uint32_t(std::ceil(length / 100.0f));
        for (uint32_t i = 0; i <= steps; ++i) {
            // Equal end points give no steps; using 1 then avoids dividing by zero and yields the
            // single end sample.
            const float f = steps ? std::min(1.0f, float(i) * 100.0f / length) : 1.0f;
            const float x = from.x + dx * f, y = from.y + dy * f;
            out->push_back({x, y, s_fake->ground + s_fake->slope.x * x + s_fake->slope.y * y});
        }
        return true;
    };
    w.modelSound = [](HModel, uint32_t index) { return index == 0 ? s_fake->modelSound : 0u; };
    w.soundQuality = [] { return s_fake->soundQuality; };
    w.playSound = [](uint32_t fileId, const MathVec3& pos, bool) { s_fake->sounds.push_back({fileId, pos}); };
    w.playScript = [](uint32_t fileId, const MathVec3& pos, bool important, const AvScriptValue values[],
                      uint32_t count) {
        s_fake->scripts.push_back({fileId, pos, important, std::vector<AvScriptValue>(values, values + count)});
    };
    // The table is stored by value, so the local one may go out of scope.
    AvSetWorld(w);
}
