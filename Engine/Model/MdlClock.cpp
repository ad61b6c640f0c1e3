// The model clock, the view stack, the detail switches, level of detail and
// the placement of instances (see MdlInst.h).
#include "Engine/Model/MdlInstInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Time.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlImpostor.h"
#include "Engine/Model/MdlPreload.h"

#include <cmath>
#include <cstring>

namespace {

// Keeps the model time in ticks of 1/100000 s, the stack of views and the placement of instances.
// ModelTick advances the clock and drives the periodic work of impostors, preloading and sweeps.
// The setters store a placement and mark the instance dirty, and MdlPlacementBasis turns what they
// stored into a matrix. The level of detail is measured from the view on top of the stack, so the
// view has to be set before instances are updated.
constexpr uint32_t MODEL_VIEW_ABUSE = 10;
constexpr int32_t kSweepTicks = 1000000;  // 10 s

int32_t s_clock = 0;
int32_t s_sweep = 0;
int32_t s_highDetail = 0;
int32_t s_fullLod = 0;

// Built on first use with one view in it, so back() has something to return before ModelSetView is
// ever called.
std::vector<MdlView>& Views() {
    static std::vector<MdlView> s_views = [] {
        // Before any view is set, the camera stands at the origin looking
        // along +y: billboards face -y.
        MdlView view{};
        const float full[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        memcpy(view.full, full, sizeof full);
        memcpy(view.upright, full, sizeof full);
        return std::vector<MdlView>{view};
    }();
    return s_views;
}

// Truncates toward zero, so 0.5 s gives 50000 ticks. The negated comparison also catches NaN,
// which gives 0 like a value below the range; one above it gives INT32_MAX.
int32_t SecondsToTicks(float seconds) {
    const double t = std::trunc(double(seconds) * 100000.0);
    if (!(t > -2147483648.0))
        return 0;
    return t < 2147483647.0 ? int32_t(t) : INT32_MAX;
}

}  // namespace

int32_t MdlClock() {
    return s_clock;
}

uint32_t MdlNowMs() {
    return TimeGetMs();
}

bool MdlHighDetail() {
    return s_highDetail > 0;
}

// The reference goes stale when a view is pushed or popped, since the vector may move or drop the
// entry.
const MdlView& MdlCurrentView() {
    return Views().back();
}

void ModelTick(float seconds) {
    ImpostorTick(s_clock);
    const int32_t dt = SecondsToTicks(seconds);
    // Added as unsigned so that a clock at the end of its range wraps instead of overflowing a
    // signed integer.
    s_clock = int32_t(uint32_t(s_clock) + uint32_t(dt));
    ModelPreloadTick();
    s_sweep += dt;
    if (s_sweep >= kSweepTicks) {
        s_sweep = 0;
        // The sweep is given real milliseconds, not model ticks, so ModelSetClock does not disturb
        // it.
        ModelDataSweep(MdlNowMs());
    }
    ModelMtlsSweep(dt);
}

int32_t ModelGetClock() {
    return s_clock;
}

void ModelSetClock(int32_t ticks) {
    s_clock = ticks;
}

void ModelSetView(float x, float y, float z, float dx, float dy, float dz) {
    MdlView& v = Views().back();
    v.position = {x, y, z};
    const float n[3] = {-dx, -dy, -dz};
    // Looking straight up or down leaves no horizontal direction and l2 would be 0. The new
    // position is kept, with the orientation of the last usable view.
    if (n[0] == 0 && n[1] == 0)
        return;
    const float l2 = std::sqrt(n[0] * n[0] + n[1] * n[1]);
    const float u[2] = {n[1] / l2, -n[0] / l2};
    const float l3 = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const float s[3] = {n[0] / l3, n[1] / l3, n[2] / l3};
    // The columns are the horizontal side vector u, the direction s back toward the camera, and
    // their cross product. Looking along (1,0,0) gives u = (0,1) and s = (-1,0,0), a quarter turn
    // about z. The upright matrix uses only u, so it ignores pitch.
    const float full[3][4] = {{u[0], s[0], s[2] * u[1], 0},
                              {u[1], s[1], -u[0] * s[2], 0},
                              {0, s[2], u[0] * s[1] - u[1] * s[0], 0}};
    const float upright[3][4] = {{u[0], -u[1], 0, 0}, {u[1], u[0], 0, 0}, {0, 0, 1, 0}};
    memcpy(v.full, full, sizeof full);
    memcpy(v.upright, upright, sizeof upright);
}

void ModelPushView() {
    // Allows nine views at once, the first one included: with nine present, 9 + 1 < 10 fails.
    ASSERTMSG(Views().size() + 1 < MODEL_VIEW_ABUSE, "s_modelView.Count()<MODEL_VIEW_ABUSE");
    Views().push_back(Views().back());
}

void ModelPopView() {
    ASSERTMSG(Views().size() > 1, "s_modelView.Count()");
    Views().pop_back();
}

// Returns the step it applied, not the new count. Adds and releases must balance, as high detail
// holds while the sum is above 0.
int32_t ModelAddHighDetailRef(int add) {
    s_highDetail += add ? 1 : -1;
    return add ? 1 : -1;
}

void ModelAddFullLodRef(int add) {
    s_fullLod += add ? 1 : -1;
}

// The rows come from forward x up, forward and up, with the position in the fourth column. Forward
// (0,1,0) and up (0,0,-1) give r = (-1,0,0), and the signs then make the identity times s; that is
// why this pair serves as the default orientation.
void ModelPlacementRows(const MathVec3& p, const MathVec3& f, const MathVec3& u, float s, float rows[3][4]) {
    const MathVec3 r{f.y * u.z - f.z * u.y, f.z * u.x - f.x * u.z, f.x * u.y - f.y * u.x};
    const float out[3][4] = {{-s * r.x, s * r.y, -s * r.z, p.x},
                             {-s * f.x, s * f.y, -s * f.z, p.y},
                             {-s * u.x, s * u.y, -s * u.z, p.z}};
    memcpy(rows, out, sizeof out);
}

void MdlPlacementBasis(const ModelInstance* m, GrMatrix* out) {
    if (m->flags & MODEL_FLAG_ORIENTED) {
        float rows[3][4];
        ModelPlacementRows(m->position, m->forward, m->up, 1.0f, rows);
        GrMatrixFromRows(out, rows[0], rows[1], rows[2]);
    } else {
        GrMatrixIdentity(out);
        out->m[0][3] = m->position.x;
        out->m[1][3] = m->position.y;
        out->m[2][3] = m->position.z;
    }
    // Scaling here, after rows built with scale 1, serves both branches above. The fourth column
    // is left out so that the position does not move.
    if (m->scale != 1.0f) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out->m[r][c] *= m->scale;
        out->flags |= GR_MATRIX_SCALE;
    }
}

namespace {

// Call this after the new values are stored, since the impostor is handed them straight from the
// instance.
void Move(ModelInstance* m) {
    m->flags |= MODEL_FLAG_DIRTY;
    ImpostorMove(m->impostor, m->position, m->forward, m->up);
}

// mag receives the squared length, so the tolerance accepts lengths of about 0.995 to 1.005. NaN
// fails.
bool Unit(const MathVec3& v, float* mag) {
    *mag = v.x * v.x + v.y * v.y + v.z * v.z;
    return std::fabs(*mag - 1) < 0.01f;
}

}  // namespace

void ModelSetPosition(HModel model, const MathVec3& position, const MathVec3& forward, const MathVec3& up) {
    ModelInstance* m = MdlLookup(model);
    float fm, um;
    const bool fOk = Unit(forward, &fm), uOk = Unit(up, &um);
    m->position = position;
    // One bad vector replaces both, so a default is never paired with a caller's vector that might
    // be parallel to it.
    if (!fOk || !uOk) {
        LogWrite(LOG_ERROR, "ModelSetPosition: Invalid forward(%f,%f,%f) mag %f or up(%f,%f,%f) mag %f",
                 double(forward.x), double(forward.y), double(forward.z), double(fm), double(up.x), double(up.y),
                 double(up.z), double(um));
        m->forward = {0, 1, 0};
        m->up = {0, 0, -1};
    } else {
        m->forward = forward;
        m->up = up;
    }
    m->flags |= MODEL_FLAG_ORIENTED;
    Move(m);
}

void ModelSetPositionForward(HModel model, const MathVec3& position, const MathVec3& forward) {
    ModelInstance* m = MdlLookup(model);
    float fm;
    const bool unit = Unit(forward, &fm);
    // A forward of another length is made a unit one; one with no way along
    // the ground (zero, straight up or down, or not a number) would leave
    // the model no orientation at all, so the model keeps the one it has.
    const float length = std::sqrt(fm);
    const float ground = std::sqrt(forward.x * forward.x + forward.y * forward.y);
    // The ground part is judged relative to the length: (0.0005,0,1) is refused, while (0,2,0) is
    // logged but used as (0,1,0). A vertical forward would be parallel to the fixed up vector and
    // make their cross product zero.
    const bool usable = std::isfinite(length) && length > 1e-6f && ground > 1e-3f * length;
    if (!unit || !usable)
        LogWrite(LOG_ERROR, "ModelSetPosition: Invalid forward(%f,%f,%f)%s", double(forward.x), double(forward.y),
                 double(forward.z), usable ? "" : "; the model keeps its orientation");
    m->position = position;
    if (usable) {
        m->forward = unit ? forward : MathVec3{forward.x / length, forward.y / length, forward.z / length};
        m->up = {0, 0, -1};
        m->flags |= MODEL_FLAG_ORIENTED;
    }
    Move(m);
}

void ModelSetPositionOnly(HModel model, const MathVec3& position) {
    ModelInstance* m = MdlLookup(model);
    m->position = position;
    m->forward = {0, 1, 0};
    m->up = {0, 0, -1};
    // Without this flag MdlPlacementBasis builds a plain translation; forward and up are reset to
    // match because the impostor still receives them.
    m->flags &= ~MODEL_FLAG_ORIENTED;
    Move(m);
}

void ModelSetScale(HModel model, float scale) {
    ModelInstance* m = MdlLookup(model);
    ASSERTMSG(scale > 0, "scale>0");
    ASSERTMSG(scale < 10000.0f, "scale<10000.0f");
    m->scale = scale;
    Move(m);
}

float ModelGetScale(HModel model) {
    return MdlLookup(model)->scale;
}

MathVec3 ModelGetPosition(HModel model) {
    return MdlLookup(model)->position;
}

uint32_t MdlLodLevel(const ModelInstance* m) {
    const MathVec3& v = MdlCurrentView().position;
    const float dx = m->position.x - v.x, dy = m->position.y - v.y, dz = m->position.z - v.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    const float* c = m->m_skel->m_cylinders[0];
    float size = std::max(c[1] - c[2], 2 * c[0]);
    if (!(size > 0))
        size = 72;
    // At size 72 the metric is the squared distance, so level 1 ends at 500 units and level 2 at
    // 1250. A size of 288 divides it by 4 and doubles both distances.
    const float metric = d2 * 72 / size;
    if (s_fullLod > 0 || (m->flags & MODEL_CREATE_FULL_LOD))
        return 1;
    return metric < 250000 ? 1 : metric < 1562500 ? 2 : 4;
}

void MdlLevelOfDetail(ModelInstance* m, uint32_t updateFlags) {
    const ModelGeometry* g = m->m_geom;
    if (!(updateFlags & MODEL_UPDATE_KEEP_LOD) && g->m_geosets) {
        const uint32_t level = MdlLodLevel(m);
        if (level != (m->renderState & MODEL_RENDER_LOD_MASK)) {
            // The handles lie in three runs of m_geoCount, one for each level: with 5 geosets,
            // level 4 reads handles 10 to 14.
            const uint32_t block = level == 1 ? 0 : level == 2 ? 1 : 2;
            for (uint32_t i = 0; i < g->m_geoCount; ++i)
                if (g->m_geoHdrs[i].flagWord & 0x1)
                    GrModelSetSubmodelFlagsAt(m->m_grModel, i, level != 4);
            if (g->m_geoCount) {
                std::vector<const HandleRec*> geometry(g->m_geoCount);
                for (uint32_t i = 0; i < g->m_geoCount; ++i)
                    geometry[i] = HandleRecOf(g->m_geosets->handles[block * g->m_geoCount + i]);
                GrModelSetGeometries(m->m_grModel, g->m_geoCount, geometry.data());
            }
            m->renderState = (m->renderState & ~MODEL_RENDER_LOD_MASK) | level;
            m->flags |= MODEL_FLAG_DIRTY;
        }
    }
    // Hiding comes after the level change, which may just have switched some geosets on.
    if (m->flags & MODEL_FLAG_EMITTERS_STOPPED)
        updateFlags |= MODEL_UPDATE_HIDE_GEOSETS;
    if (updateFlags & MODEL_UPDATE_HIDE_CLOUDS) {
        // Cloud submodels follow the geosets in the graphics model, hence the m_geoCount offset.
        // The hidden bit records that they were switched off, so they are switched on again once,
        // not at each update.
        for (uint32_t c = 0; c < m->clouds.size(); ++c)
            GrModelSetSubmodelFlagsAt(m->m_grModel, g->m_geoCount + c, 0);
        m->renderState |= MODEL_RENDER_CLOUDS_HIDDEN;
    } else if (m->renderState & MODEL_RENDER_CLOUDS_HIDDEN) {
        for (uint32_t c = 0; c < m->clouds.size(); ++c)
            GrModelSetSubmodelFlagsAt(m->m_grModel, g->m_geoCount + c, 1);
        m->renderState &= ~MODEL_RENDER_CLOUDS_HIDDEN;
    }
    if (updateFlags & MODEL_UPDATE_HIDE_GEOSETS) {
        for (uint32_t i = 0; i < g->m_geoCount; ++i)
            GrModelSetSubmodelFlagsAt(m->m_grModel, i, 0);
        m->renderState |= MODEL_RENDER_GEOSETS_HIDDEN;
    } else if (m->renderState & MODEL_RENDER_GEOSETS_HIDDEN) {
        for (uint32_t i = 0; i < g->m_geoCount; ++i)
            GrModelSetSubmodelFlagsAt(m->m_grModel, i, 1);
        m->renderState &= ~MODEL_RENDER_GEOSETS_HIDDEN;
    }
}
