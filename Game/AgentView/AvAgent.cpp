// The agent view's base class (see AvAgent.h).
#include "Game/AgentView/AvAgent.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrCombiner.h"
#include "Engine/Gr/GrModelScene.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/AgentView/AvUtil.h"

#include <cstring>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr float kOneDegree = 0.017453292f;
// Turns told apart by the cross and dot products of the old and new
// directions, without their angles: a turn whose tangent is below
// kSureSnapTan (one degree less a ten-thousandth of a radian) is surely
// below one degree as the angles measure it, and one whose tangent is above
// kSureSideTan (a hundred-thousandth of a radian) surely has the cross
// product's sign. The angles' rounding stays below a millionth of a radian.
constexpr float kSureSnapTan = 0.017355034f;
constexpr float kSureSideTan = 1e-5f;
// Below this the products may have lost their precision.
constexpr float kMinDot = 1e-20f;
constexpr float kTurnRate = 6.36619758605957f;  // 20 / pi: a quarter turn starts at 10 rad/s
// Without this floor a proportional turn would creep near its end: 0.1 rad left would turn at only
// 0.64 rad/s. At 5 rad/s a frame of 0.01 s covers 0.05 rad whatever is left.
constexpr float kMinTurnRate = 5.0f;
constexpr uint32_t kMouseOverVariant = 5;

// Hidden outranks every reason to show. Any single one of the other bits is then enough, wherever
// the agent stands.
bool LabelShown(uint32_t f) {
    return (f & AV_FLAG_HIDDEN) == 0 &&
           (f & (AV_FLAG_UNDER_RAY | AV_FLAG_MOUSE_OVER | AV_FLAG_TARGET | AV_FLAG_SECOND_TARGET | AV_FLAG_LABEL)) != 0;
}
// Excludes whatever LabelShown accepts, so a label is shown for its own reason or for nearness,
// not both. NotifyFlags relies on that to choose the near colour.
bool LabelNear(uint32_t f) {
    if (f & AV_FLAG_HIDDEN)
        return false;
    if (f & (AV_FLAG_UNDER_RAY | AV_FLAG_MOUSE_OVER | AV_FLAG_TARGET | AV_FLAG_SECOND_TARGET | AV_FLAG_LABEL))
        return false;
    return (f & AV_FLAG_NEAR_LABEL) && (f & AV_FLAG_NEAR) && !(f & AV_FLAG_NO_NEAR_LABEL);
}
// A label that is only near-shown counts as shown for add/remove.
bool LabelVisible(uint32_t f) {
    return LabelShown(f) || LabelNear(f);
}

// Callers pass arrays from their own stack frame, so a receiver has to copy what it keeps before
// returning. With no hook set, the message is dropped.
void Broadcast(uint32_t code, const uint32_t words[], uint32_t count) {
    if (AvGetWorld().broadcast)
        AvGetWorld().broadcast(code, words, count);
}

MathVec3 Cross(const MathVec3& a, const MathVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

AvLabelRecord AvLabelRecordFromWords(const uint32_t* words) {
    AvLabelRecord record;
    // Copied rather than cast, since an array of words need not be aligned for the record's
    // pointers. The caller must supply AV_LABEL_RECORD_WORDS words; null gives the default record.
    if (words)
        std::memcpy(static_cast<void*>(&record), words, sizeof record);
    return record;
}

// The pointer outranks the target: a target under the pointer is -4 and drops to -5 when the
// pointer leaves. NotifyFlags compares these levels to see whether a label must be sent again.
int32_t AvLabelLevel(uint32_t flags) {
    if (flags & AV_FLAG_MOUSE_OVER)
        return -4;
    if (flags & AV_FLAG_TARGET)
        return -5;
    return -6;
}

AvAgent::AvAgent(uint32_t agent, uint32_t kind) : m_agent(agent), m_kind(kind) {
    m_partition.item = this;
    m_groundKey.x = m_groundKey.y = std::numeric_limits<float>::infinity();
    m_groundKey.plane = 0xffffffffu;
    if (agent) {
        const AvWorld& w = AvGetWorld();
        AvAgentPoint p;
        if (w.agentPoint && w.agentPoint(agent, &p)) {
            m_pos = {p.x, p.y, 0};
            m_plane = p.plane;
        }
        if (w.agentVelocity) {
            const MathVec2 v = w.agentVelocity(agent);
            m_vel = {v.x, v.y, 0};
        }
        MathVec2 d = w.agentDirection ? w.agentDirection(agent) : MathVec2{1, 0};
        // A zero vector has no angle and a non-finite one would spread into the axes, so both
        // become (1, 0). UpdateFacing makes the same substitution, which keeps its equality test
        // stable.
        if (!(d.x != 0 || d.y != 0) || !std::isfinite(d.x) || !std::isfinite(d.y))
            d = {1, 0};
        m_dir = d;
        m_angle = std::atan2(d.y, d.x);
        m_fwd = {d.x, d.y, 0};
    }
    if (!AvAreViewsShown())
        m_flags |= AV_FLAG_HIDDEN;
}

AvAgent::~AvAgent() {
    if (m_model)
        ModelClose(m_model);
    m_model = nullptr;
    CloseRing();
    // Decided by the flags alone, so a remove is also sent for a label whose add never went out
    // for want of a name. Receivers must accept a remove for an unknown label.
    if (LabelVisible(m_flags)) {
        const uint32_t id = m_agent;
        Broadcast(AV_MSG_LABEL_REMOVE, &id, 1);
    }
}

uint32_t AvAgent::GetRingStyle(bool, uint32_t out[2]) {
    out[0] = 0;
    out[1] = 2;
    return 0;
}

void AvAgent::GetLabel(AvLabel* main, AvLabel* detail) {
    *main = AvLabel{};
    *detail = AvLabel{};
}

bool AvAgent::Matches(uint32_t mask, float* priority) {
    if (priority)
        *priority = 0;
    return (mask & m_kind) != 0;
}

// Takes unscaled sizes and stores scaled ones: radius 20 at scale 2 makes Radius() 40. A later
// SetScale adjusts the stored values, so the sizes need not be given again.
void AvAgent::SetBounds(float radius, float height) {
    m_bounds[1][0] = radius * m_scale;
    m_bounds[1][1] = height * m_scale;
    AvManagerNotePlace(this);
}

// The view keeps and later closes its own duplicate; null leaves it without a model and with its
// previous bounds. Bounds are taken before the ground query, which samples with a quarter of the
// radius.
void AvAgent::SetModel(HModel model) {
    if (m_model)
        ModelClose(m_model);
    m_model = model ? ModelDuplicate(model) : nullptr;
    if (m_model)
        for (uint32_t axis = 0; axis < 3; ++axis) {
            float a = 0, b = 0, c = 0;
            ModelGetBoundsAxis(m_model, axis, &a, &b, &c);
            m_bounds[axis][0] = a * m_scale;
            m_bounds[axis][1] = (b - c) * m_scale;
        }
    AvManagerNotePlace(this);
    AvAgentPoint p{m_pos.x, m_pos.y, m_plane, 0};
    MathVec3 normal;
    m_pos.z = QueryGround(p, &normal);
    PlaceModel(normal);
    // UpdateOpacity writes alpha only when the level changes, so a model arriving on a half-faded
    // view would stay opaque without this.
    if (m_model && m_opacity != 255)
        ModelSetAlpha(m_model, m_opacity);
}

void AvAgent::ReleaseModel() {
    ASSERTMSG(m_model, "m_model");
    // Passes the handle on instead of closing it here; clearing the member keeps the destructor
    // from closing it a second time.
    AvReleaseModel(m_model);
    m_model = nullptr;
}

void AvAgent::SetScale(float scale, bool applyToModel) {
    if (scale == 0 || !std::isfinite(scale))
        scale = 1.0f;
    // The stored bounds already contain the old scale, so only the change is applied: going from 2
    // to 3 multiplies them by 1.5. Zero is replaced by 1 above, so m_scale can't become a zero
    // divisor.
    const float ratio = scale / m_scale;
    for (auto& axis : m_bounds) {
        axis[0] *= ratio;
        axis[1] *= ratio;
    }
    m_scale = scale;
    AvManagerNotePlace(this);
    if (applyToModel && m_model)
        ModelSetScale(m_model, scale);
}

// The new word is stored before NotifyFlags runs, so GetLabel overrides see the current state. A
// call that changes nothing sends nothing. Returns the word as it was before.
uint32_t AvAgent::SetFlags(uint32_t mask, bool on) {
    const uint32_t old = m_flags;
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
    if (m_flags != old)
        NotifyFlags(old, m_flags, false);
    return old;
}

void AvAgent::CloseRing() {
    if (m_ring && AvGetWorld().overlayClose)
        AvGetWorld().overlayClose(m_ring);
    m_ring = 0;
}

void AvAgent::SetMouseOver(bool on) {
    const uint32_t old = m_flags;
    if (on == ((old & AV_FLAG_MOUSE_OVER) != 0))
        return;
    // The focused agent's model gets no highlight variant, though its ring and label still react
    // to the pointer.
    const bool focus = AvGetFocusAgent() == m_agent;
    if (on) {
        m_flags |= AV_FLAG_MOUSE_OVER;
        if (!focus && m_model)
            ModelAddVariantId(m_model, kMouseOverVariant);
        // A target already wears the target ring, which takes precedence; the pointer neither
        // replaces it here nor closes it on leaving.
        if (!(m_flags & AV_FLAG_TARGET))
            CreateRing(false);
    } else {
        m_flags &= ~AV_FLAG_MOUSE_OVER;
        if (!focus && m_model)
            ModelRemoveVariantId(m_model, kMouseOverVariant);
        if (!(m_flags & AV_FLAG_TARGET))
            CloseRing();
    }
    NotifyFlags(old, m_flags, false);
}

void AvAgent::SetTargeted(bool on) {
    const uint32_t old = m_flags;
    if (on == ((old & AV_FLAG_TARGET) != 0))
        return;
    // Closed in both directions, because an agent that is neither target nor under the pointer
    // afterwards must end with no ring. One still under the pointer gets the pointer ring back
    // below.
    CloseRing();
    if (on) {
        m_flags |= AV_FLAG_TARGET;
        CreateRing(true);
    } else {
        m_flags &= ~AV_FLAG_TARGET;
        if (m_flags & AV_FLAG_MOUSE_OVER)
            CreateRing(false);
    }
    NotifyFlags(old, m_flags, false);
}

void AvAgent::SetSecondTarget(bool on) {
    SetFlags(AV_FLAG_SECOND_TARGET, on);
}

void AvAgent::SetKeepOpacity(bool on) {
    m_flags = on ? (m_flags | AV_FLAG_KEEP_OPACITY) : (m_flags & ~AV_FLAG_KEEP_OPACITY);
}

void AvAgent::SetGroundAlign(bool on) {
    if (on == ((m_flags & AV_FLAG_GROUND_ALIGN) != 0))
        return;
    m_flags ^= AV_FLAG_GROUND_ALIGN;
    MathVec3 normal;
    // Update re-places the model only after a move or a turn, so a standing agent would keep its
    // old tilt unless it were placed here.
    m_pos.z = QueryGround(AvAgentPoint{m_pos.x, m_pos.y, m_plane, 0}, &normal);
    PlaceModel(normal);
}

bool AvAgent::CreateRing(bool target) {
    if (!AvAreViewsShown())
        return false;
    const AvWorld& w = AvGetWorld();
    if (!w.overlayCreate)
        return false;
    uint32_t style[2];
    GetRingStyle(target, style);
    CloseRing();
    m_ring = w.overlayCreate(Radius(), style[1]);
    if (!m_ring)
        return false;
    if (w.overlaySetPosition)
        w.overlaySetPosition(m_ring, AvAgentPoint{m_pos.x, m_pos.y, m_plane, 0}, m_dir);
    LogWrite(LOG_DEBUG, "AgentView: ring of %u shown (%s)", m_agent, target ? "target" : "pointer");
    // The colour hook's answer is the result, so false here can still mean that a ring exists and
    // is held in m_ring.
    return w.overlaySetColor ? w.overlaySetColor(m_ring, style[0]) : true;
}

MathVec3 AvAgent::GetAttachPoint(uint32_t key) const {
    MathVec3 p;
    if ((m_flags & AV_FLAG_DRAWN) && m_model && AvGetModelPoint(m_model, key, &p))
        return p;
    // Up is negative z, so subtracting goes towards the head: feet at -1 with height 80 give -41,
    // the middle of the body.
    return {m_pos.x, m_pos.y, m_pos.z - Height() * 0.5f};
}

float AvAgent::QueryGround(const AvAgentPoint& point, MathVec3* normal) {
    // One answer is kept, keyed by the exact point. After a failed query, points off plane 0 are
    // asked again even when they match the key.
    const bool cached = m_groundKeySet && point.x == m_groundKey.x && point.y == m_groundKey.y &&
                        point.plane == m_groundKey.plane && (point.plane == 0 || !(m_flags & AV_FLAG_NO_GROUND));
    if (!cached) {
        const AvWorld& w = AvGetWorld();
        float altitude = 0;
        MathVec3 n = {0, 0, -1};
        if (w.queryAltitude && w.queryAltitude(point, Radius() * 0.25f, &altitude, &n) && std::isfinite(altitude)) {
            m_groundKey = point;
            m_groundKeySet = true;
            m_flags &= ~AV_FLAG_NO_GROUND;
            m_normal = n;
            // One unit above the ground, as z falls upwards: an altitude of -195 gives -196. A
            // failed query leaves key, height and normal alone, so the view keeps its last good
            // ground.
            m_groundZ = altitude - 1.0f;
        } else {
            m_flags |= AV_FLAG_NO_GROUND;
        }
    }
    if (normal)
        *normal = m_normal;
    return m_groundZ;
}

MathVec3 AvAgent::GetVelocity3() {
    const float z = QueryGround(AvAgentPoint{m_pos.x, m_pos.y, m_plane, 0}, nullptr);
    // The vertical part is the offset from the ground spread over a tenth of a second: 2 units
    // above it gives -20. The x and y parts are those Update last smoothed.
    m_vel.z = (m_pos.z - z) / 0.1f;
    return m_vel;
}

bool AvAgent::UpdateFacing(float dt) {
    const AvWorld& w = AvGetWorld();
    MathVec2 d = w.agentDirection ? w.agentDirection(m_agent) : MathVec2{1, 0};
    if ((d.x == 0 && d.y == 0) || !std::isfinite(d.x) || !std::isfinite(d.y))
        d = {1, 0};
    if (d.x == m_dir.x && d.y == m_dir.y) {
        // The only place that clears the turn flags. Turning frames only add theirs, so a turn
        // that reverses without a still frame between leaves both set.
        m_flags &= ~(AV_FLAG_TURN_POS | AV_FLAG_TURN_NEG);
        return false;
    }
    // Most turns of a frame are small and snap: the new direction is taken
    // as it is, and the angle is left to be measured when it is asked for
    // (the same value: the angle of the direction). Anything else, or a turn
    // too close to one degree or to none, takes the angles.
    const float cross = m_dir.x * d.y - m_dir.y * d.x, dot = m_dir.x * d.x + m_dir.y * d.y;
    const float side = std::fabs(cross);
    // Side over dot is the tangent, and comparing products cancels the vectors' lengths. From (1,
    // 0) to an angle of 0.01 the tangent is about 0.01, between 0.00001 and 0.01736, so it snaps
    // without atan2.
    if (dot > kMinDot && side < kSureSnapTan * dot && side > kSureSideTan * dot) {
        m_dir = d;
        m_angleKnown = false;
        m_flags |= cross > 0 ? AV_FLAG_TURN_POS : AV_FLAG_TURN_NEG;
        return true;
    }
    if (!m_angleKnown) {
        m_angle = std::atan2(m_dir.y, m_dir.x);
        m_angleKnown = true;
    }
    const float target = std::atan2(d.y, d.x);
    // Across the half turn the raw difference misleads: from 3.1 to -3.1 it is -6.2, though the
    // directions lie about 0.083 apart. Hence the wrap before it is compared.
    float diff = target - m_angle;
    AvWrapAngle(&diff);
    if (diff > -kOneDegree && diff < kOneDegree) {
        m_dir = d;
        m_angle = target;
    } else {
        float rate = diff * kTurnRate;
        if (diff > 0 && rate < kMinTurnRate)
            rate = kMinTurnRate;
        if (diff < 0 && rate > -kMinTurnRate)
            rate = -kMinTurnRate;
        float step = rate * dt;
        // Stops a long frame from overshooting: a quarter turn at 10 rad/s with dt 10 would step
        // 100 rad and is cut to the 1.57 left. With dt 0.01 the step is 0.1.
        if ((diff > 0 && step > diff) || (diff < 0 && step < diff))
            step = diff;
        m_angle += step;
        AvWrapAngle(&m_angle);
        // Rebuilt at unit length, so it may differ from the given direction even when the angle
        // has arrived; a following frame then snaps to the exact vector.
        m_dir = {std::cos(m_angle), std::sin(m_angle)};
    }
    // A difference of exactly zero, as when the direction only changed length, counts as a
    // negative turn.
    m_flags |= diff > 0 ? AV_FLAG_TURN_POS : AV_FLAG_TURN_NEG;
    return true;
}

float AvAgent::Angle() const {
    // Measured but not stored, since the method is const; UpdateFacing stores it when it next
    // needs the angle.
    return m_angleKnown ? m_angle : std::atan2(m_dir.y, m_dir.x);
}

void AvAgent::ComputeAxes(const MathVec3& n) {
    m_fwd = {m_dir.x, m_dir.y, 0};
    m_up = {0, 0, -1};
    // Such models pitch with the slope along their facing but do not roll. GROUND_ALIGN overrides
    // this and takes the whole normal.
    const bool slopeOnly = m_model && (ModelGetFileFlags(m_model) & 0x8) && !(m_flags & AV_FLAG_GROUND_ALIGN);
    if (slopeOnly) {
        const float e = m_fwd.x * n.x + m_fwd.y * n.y + m_fwd.z * n.z;
        const float f = m_fwd.x * m_fwd.x + m_fwd.y * m_fwd.y + m_fwd.z * m_fwd.z;
        // Projects the normal onto the facing, dividing by the squared length as m_dir need not be
        // a unit vector. Facing (1, 0), normal (0.6, 0, -0.8) gives up (0.6, 0, -0.8); a sideways
        // slope (0, 0.6, -0.8) gives (0, 0, -1), upright.
        m_up = {e * m_fwd.x / f, e * m_fwd.y / f, e * m_fwd.z / f};
        const float s = 1.0f - (m_up.x * m_up.x + m_up.y * m_up.y + m_up.z * m_up.z);
        m_up.z = -std::sqrt(s > 0 ? s : 0.0f);
    } else if (m_flags & AV_FLAG_GROUND_ALIGN) {
        m_up = n;
    } else {
        return;
    }
    // Tilts forward until it is perpendicular to up while keeping its heading: for up (0.6, 0,
    // -0.8) and facing (1, 0) it becomes (0.8, 0, 0.6).
    MathVec3 f = {-m_fwd.x * m_up.z, -m_fwd.y * m_up.z, m_fwd.x * m_up.x + m_fwd.y * m_up.y};
    MathNormalize3(&f);
    m_fwd = f;
}

void AvAgent::PlaceModel(const MathVec3& normal) {
    // Done even without a model, because Forward() and Up() are readable on any view.
    ComputeAxes(normal);
    if (!m_model)
        return;
    MathVec3 side = Cross(m_fwd, m_up);
    MathNormalize3(&side);
    // The second and third rows of the rotation whose columns are side,
    // forward and up.
    ModelSetPosition(m_model, m_pos, {side.y, m_fwd.y, m_up.y}, {side.z, m_fwd.z, m_up.z});
}

void AvAgent::Update(float dt) {
    // Facing comes first, since placing the model and the ring below uses the new m_dir.
    const bool turned = UpdateFacing(dt);
    const AvWorld& w = AvGetWorld();
    AvAgentPoint p;
    bool moved = false;
    MathVec3 normal = m_normal;
    if (w.agentPoint && w.agentPoint(m_agent, &p) && std::isfinite(p.x) && std::isfinite(p.y)) {
        if (p.x != m_pos.x || p.y != m_pos.y) {
            const MathVec2 v = w.agentVelocity ? w.agentVelocity(m_agent) : MathVec2{0, 0};
            // Averages the old and new velocity to smooth jumps: from rest at a steady 4 it reads
            // 2, 3, 3.5. The first frame without movement drops it straight to zero.
            m_vel.x = (m_vel.x + v.x) * 0.5f;
            m_vel.y = (m_vel.y + v.y) * 0.5f;
            moved = true;
        } else if (m_vel.x != 0 || m_vel.y != 0 || m_vel.z != 0) {
            m_vel = {0, 0, 0};
            moved = true;
        } else if (p.plane != 0 || !m_groundKeySet) {
            // Off plane 0, or never on the ground yet: ask again.
            moved = true;
        }
        if (moved) {
            m_plane = p.plane;
            m_pos.x = p.x;
            m_pos.y = p.y;
            // Must follow each write of x and y, or the manager's pick table would still hold the
            // old place.
            AvManagerNotePlace(this);
            m_pos.z = QueryGround(p, &normal);
        }
    }
    if ((moved || turned) && m_model)
        PlaceModel(normal);
    else if (moved || turned)
        ComputeAxes(normal);
    const MathVec3& focus = AvGetFocusPoint();
    const float dx = m_pos.x - focus.x, dy = m_pos.y - focus.y, dz = m_pos.z - focus.z;
    const bool nearFocus = dx * dx + dy * dy + dz * dz < AV_NEAR_DISTANCE * AV_NEAR_DISTANCE;
    // Goes through SetFlags because crossing the near distance can add or remove a label.
    if (nearFocus != ((m_flags & AV_FLAG_NEAR) != 0))
        SetFlags(AV_FLAG_NEAR, nearFocus);
    if (m_ring && w.overlaySetPosition)
        w.overlaySetPosition(m_ring, AvAgentPoint{m_pos.x, m_pos.y, m_plane, 0}, m_dir);
}

void AvAgent::UpdateOpacity() {
    const float d = AvCameraDistance(m_pos);
    uint8_t level;
    // Written as a negation so that a distance that is not a number also gives 0.
    if (!(d <= AV_VIEW_REACH)) {
        level = 0;
    } else {
        const uint32_t base =
            (AvTestMode(AV_MODE_CINEMATIC) && !(m_flags & AV_FLAG_KEEP_OPACITY)) ? 255u : m_maxOpacity;
        level = uint8_t(base);
        if (d > AV_FADE_START) {
            // At 4800 with base 255 the loss is 50 * 255 / 250 = 51, leaving 204; with base 128 it
            // is 25.6, rounded to 26, leaving 102.
            const float g = std::round((d - AV_FADE_START) * float(base) / (AV_VIEW_REACH - AV_FADE_START));
            level = g >= float(base) ? 0 : uint8_t(base - uint32_t(g));
        }
    }
    if (level != m_opacity) {
        m_opacity = level;
        if (m_model)
            ModelSetAlpha(m_model, level);
    }
}

bool AvAgent::HitTest(const MathVec3& origin, const MathVec3& dir, float* dist) {
    if (!m_opacity)
        return false;
    // The cylinder runs from head to feet, the head having the smaller z.
    return AvHitCylinder({m_pos.x, m_pos.y}, Radius(), m_pos.z - Height(), m_pos.z, origin, dir, dist);
}

bool AvAgent::RayHitsCylinder(const MathVec3& o, const MathVec3& dir, float maxDist, float slack) const {
    if (!m_opacity)
        return false;
    return AvRayNearCylinder({m_pos.x, m_pos.y}, Radius(), m_pos.z - Height(), m_pos.z, o, dir, maxDist, slack);
}

bool AvAgent::RayHitsModel(HGrModel model, const MathVec3& origin, const MathVec3& dir, float* dist) const {
    if (!m_opacity || !(m_flags & AV_FLAG_DRAWN) || !model)
        return false;
    return GrModelIntersectRay(model, origin, dir, AV_MODEL_PICK_SPREAD, dist, 0);
}

bool AvAgent::RaySurelyMissesModels(const HGrModel models[], uint32_t count, const MathVec3& origin,
                                    const MathVec3& dir) {
    const uint64_t serial = GrCombinerBoundSerial();
    // The sphere is rebuilt at most once per serial, however many rays are tested. The serial is
    // also stored for the infinite sphere, so a failed enclosure is not retried until something
    // changes.
    if (m_pickSphereSerial != serial) {
        // A model whose bound may change unseen gets no sphere: an infinite
        // one that every ray may meet.
        if (!GrModelsEnclosingSphere(count, models, &m_pickSphere))
            m_pickSphere = {{0, 0, 0}, std::numeric_limits<float>::infinity()};
        m_pickSphereSerial = serial;
    }
    return GrSphereSurelyMissesCone(m_pickSphere, origin, dir, AV_MODEL_PICK_SPREAD);
}

// Sends at most one message per change: a remove when the label vanishes, otherwise an add or
// update if level, visibility or nearness changed. Force skips that comparison but can't show a
// label the flags hide.
void AvAgent::NotifyFlags(uint32_t oldFlags, uint32_t newFlags, bool force) {
    const bool oldShown = LabelVisible(oldFlags), newShown = LabelVisible(newFlags);
    if (oldShown && !newShown) {
        const uint32_t id = m_agent;
        Broadcast(AV_MSG_LABEL_REMOVE, &id, 1);
        m_labelSent = false;
        return;
    }
    if (!force && AvLabelLevel(oldFlags) == AvLabelLevel(newFlags) && oldShown == newShown &&
        LabelNear(oldFlags) == LabelNear(newFlags))
        return;
    if (!newShown)
        return;
    AvLabel main, detail;
    GetLabel(&main, &detail);
    if (!(newFlags & AV_FLAG_MOUSE_OVER))
        detail = AvLabel{};
    // Returns with m_labelSent unchanged, so once a name exists the next notification that gets
    // this far goes out as an add.
    if (!main.text || !main.text[0])
        return;
    const bool nearShown = LabelNear(newFlags);
    const bool target = (newFlags & AV_FLAG_TARGET) != 0;
    // Zero only for a label shown by nearness alone whose main line has no flag: it gets no panel
    // and takes no clicks.
    const uint32_t dim = (main.flag || !nearShown || target) ? 1u : 0u;
    // The texts may live in the thread's text buffer, which the broadcast's
    // readers may fill again before the tag reads them: the record carries
    // copies.
    const std::u16string name(main.text, TextCodedLength(main.text));
    const std::u16string description = detail.text ? std::u16string(detail.text, TextCodedLength(detail.text))
                                                    : std::u16string();
    AvLabelRecord record;
    // The record is copied out as raw words, so padding between members is cleared too.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.agent = m_agent;
    record.background = dim;
    record.interactive = dim;
    record.name = name.c_str();
    record.layer = AvLabelLevel(newFlags);
    record.nameColor = (nearShown && !target) ? main.nearColor : main.color;
    record.nameStyle = main.value;
    record.nameOptions = (newFlags & AV_FLAG_MOUSE_OVER) ? 0x100u : 0u;
    record.description = detail.text ? description.c_str() : nullptr;
    record.descriptionColor = detail.color;
    record.descriptionStyle = detail.value;
    uint32_t words[AV_LABEL_RECORD_WORDS];
    std::memcpy(words, &record, sizeof record);
    // A label first told now is an add, even when it was shown before its
    // name arrived.
    const bool update = m_labelSent;
    Broadcast(update ? AV_MSG_LABEL_UPDATE : AV_MSG_LABEL_ADD, words, AV_LABEL_RECORD_WORDS);
    m_labelSent = true;
    LogWrite(LOG_DEBUG, "AgentView: label of %u %s (%u words%s)", m_agent, update ? "changed" : "shown",
             TextCodedLength(main.text), (newFlags & AV_FLAG_MOUSE_OVER) ? ", under the pointer" : "");
}

void AvAgent::ShowFloatText(uint32_t style, uint32_t text, const uint32_t* color, uint32_t size, uint32_t value) {
    // Tests the maximum opacity, not the faded one, so text still appears over a view that is
    // fading but within reach. Without a colour, all bits are set.
    if (!text || !AvAreViewsShown() || m_maxOpacity <= 1 || AvCameraDistance(m_pos) > AV_VIEW_REACH)
        return;
    const uint32_t record[6] = {m_agent, style, text, color ? *color : 0xffffffffu, size, value};
    Broadcast(AV_MSG_FLOAT_TEXT, record, 6);
}
