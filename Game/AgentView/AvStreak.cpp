// Streaks (see AvStreak.h).
#include "Game/AgentView/AvStreak.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/AgentView/AvUtil.h"
#include "Game/Const/ConstItem.h"
#include "Game/Const/ConstVisual.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>

namespace {

constexpr uint32_t kFvf = GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORD0;  // 0x109
constexpr uint32_t kSolidColor = 0xFFC04040;
constexpr uint32_t kTextureFlags = 64;
constexpr uint32_t kLayerFlags = 0x42;
// The renderer picks the translucent group a blended ribbon is drawn in.
constexpr uint32_t kSortOrder = GR_SORT_DEFAULT;
constexpr uint32_t kLayer = 2;
constexpr float kFallbackHalfHeight = 5.0f;
constexpr float kTextureStep = 0.1f;

// Vertices of a slot: the old edge's A and B, the new edge's A and B, as two
// triangles (oldA, oldB, newA) and (newA, oldB, newB).
constexpr uint32_t kOldA[] = {0}, kOldB[] = {1, 4}, kNewA[] = {2, 3}, kNewB[] = {5};

// One cut across the ribbon: both trail points at one moment.
struct Edge {
    MathVec3 a, b;
};

}  // namespace

// Owns its model, dynaset and render model handles, which the destructor closes, so a streak is
// shared through AvStreakRef and not copied.
struct AvStreak {
    ~AvStreak();
    bool Update(float dt);
    void BuildSegment(const Edge& points, float t, int32_t previousSlot, uint32_t slot);
    void Upload();

    float age = 0;
    const ConstStreak* cls = nullptr;
    uint8_t alpha = 0;
    float createRate = 0;
    float fadeRate = 0;
    // The edges of the two latest frames that added segments; prev only shapes the curve.
    Edge prev, last;
    // Slot of the newest segment, or -1 when there is none or it has faded.
    int32_t lastSegment = -1;
    // Inverted infinities let the first point set both corners. The box only grows, even while
    // segments fade.
    MathVec3 boundsMin = {HUGE_VALF, HUGE_VALF, HUGE_VALF};
    MathVec3 boundsMax = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
    HModel model = nullptr;
    // Segments added so far, not slots in use: it never falls, so the texture runs on evenly when
    // slots are reused.
    uint32_t emitted = 0;
    std::vector<AvStreakVertex> vertices;  // AV_STREAK_SLOT_VERTICES a slot
    HGrDynaset dynaset = nullptr;
    HGrModel grModel = nullptr;
};

namespace {

std::list<AvStreakRef> s_streakList;
std::vector<uint32_t> s_freeSlots;  // scratch: faded slots of the streak being updated

// The model's trail points; false without them (or without the fallback).
bool TrailPoints(HModel model, bool allowFallback, Edge* out) {
    MathVec3 points[2];
    if (AvGetModelPoints(model, AV_STREAK_TRAIL_POINT, 2, points)) {
        out->a = points[0];
        out->b = points[1];
        return true;
    }
    if (!allowFallback)
        return false;
    MathVec3 p;
    if (!AvGetModelPoint(model, 0, &p))
        return false;
    out->a = {p.x, p.y, p.z - kFallbackHalfHeight};
    out->b = {p.x, p.y, p.z + kFallbackHalfHeight};
    return true;
}

void Extend(AvStreak* s, const MathVec3& p) {
    s->boundsMin = {std::min(s->boundsMin.x, p.x), std::min(s->boundsMin.y, p.y), std::min(s->boundsMin.z, p.z)};
    s->boundsMax = {std::max(s->boundsMax.x, p.x), std::max(s->boundsMax.y, p.y), std::max(s->boundsMax.z, p.z)};
}

uint8_t AlphaOf(const AvStreakVertex& v) {
    return uint8_t(v.color >> 24);
}

void SetVertex(AvStreakVertex* v, const MathVec3& p, uint8_t alpha, float u, float vv) {
    *v = {p.x, p.y, p.z, uint32_t(alpha) << 24, u, vv};
}

HGrTexture ClassTexture(const ConstStreak& cls) {
    HGrTexture texture = nullptr;
    if (cls.textureFileId) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(cls.textureFileId, path);
        texture = GrTextureCreateFromFile(path, kTextureFlags);
    }
    if (!texture)
        texture = GrBuildSolidColorTextureEx(&kSolidColor, kTextureFlags);
    if (texture) {
        // The class's hue, saturation and brightness over neutral offset and contrast.
        const ConstColorRecord record = {{128, 64, cls.hue, cls.saturation, cls.brightness}};
        ConstColorAdjust adjust;
        ConstColorFromRecord(record, &adjust);
        GrTextureAdjustColors(texture, adjust.v[0], adjust.v[1], adjust.v[2], adjust.v[3], adjust.v[4]);
    }
    return texture;
}

// A failure on the way leaves grModel null; the streak then still ages and fades, but
// AvStreakUpdateAll doesn't draw it.
void CreateRenderModel(AvStreak* s) {
    s->dynaset = GrDynasetCreate(kFvf, 0);
    if (!s->dynaset)
        return;
    HGrTexture texture = ClassTexture(*s->cls);
    const uint32_t op = GR_TEXOP_BLEND, layerFlags = kLayerFlags;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &layerFlags, nullptr, nullptr, 0, kSortOrder);
    if (texture)
        GrTextureClose(texture);
    if (!material)
        return;
    const HandleRec* geometry = HandleRecOf(s->dynaset);
    s->grModel = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
    GrMaterialClose(material);
    if (!s->grModel)
        return;
    // The vertices are world positions already, so the model is placed under an identity
    // transform; push and pop give the caller's back.
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(s->grModel, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    GrModelSetLayer(s->grModel, kLayer);
}

}  // namespace

AvStreak::~AvStreak() {
    if (model)
        ModelClose(model);
    if (grModel)
        GrModelClose(grModel);
    if (dynaset)
        GrDynasetClose(dynaset);
}

// Writes one quad into a slot that must already exist, from the previous segment's new edge to the
// point at t between last and the new points. It reads emitted for the texture coordinate and last
// and prev for the curve, so Update changes those only afterwards.
void AvStreak::BuildSegment(const Edge& points, float t, int32_t previousSlot, uint32_t slot) {
    // The old edge: where the previous segment ended, or the last edge.
    MathVec3 oldA = last.a, oldB = last.b;
    uint8_t oldAlphaA = alpha, oldAlphaB = alpha;
    if (previousSlot >= 0) {
        const AvStreakVertex* p = &vertices[size_t(previousSlot) * AV_STREAK_SLOT_VERTICES];
        oldA = {p[kNewA[0]].x, p[kNewA[0]].y, p[kNewA[0]].z};
        oldB = {p[kNewB[0]].x, p[kNewB[0]].y, p[kNewB[0]].z};
        oldAlphaA = AlphaOf(p[kNewA[0]]);
        oldAlphaB = AlphaOf(p[kNewB[0]]);
    }
    MathVec3 newA = points.a, newB = points.b;
    uint8_t newAlphaA = alpha, newAlphaB = alpha;
    if (t != 1.0f) {
        // Along the curve through the edge before last, the last edge and
        // the new points, so a long frame's catch-up bends with the path.
        newA = GmCurvePoint(last.a, prev.a, points.a, t);
        newB = GmCurvePoint(last.b, prev.b, points.b, t);
        // Alpha climbs from the faded old edge to full. With alpha 32, an old edge at 11 and four
        // steps, t = 0.25 gives 16.25, so 16; then 24, 30 and, at t = 1, 32.
        newAlphaA = uint8_t(std::lround(t * (float(alpha) - oldAlphaA) + oldAlphaA));
        newAlphaB = uint8_t(std::lround(t * (float(alpha) - oldAlphaB) + oldAlphaB));
    }
    const float u0 = float(emitted) * kTextureStep, u1 = u0 + kTextureStep;
    AvStreakVertex* v = &vertices[size_t(slot) * AV_STREAK_SLOT_VERTICES];
    for (uint32_t i : kOldA)
        SetVertex(&v[i], oldA, oldAlphaA, u0, 0);
    for (uint32_t i : kOldB)
        SetVertex(&v[i], oldB, oldAlphaB, u0, 1);
    for (uint32_t i : kNewA)
        SetVertex(&v[i], newA, newAlphaA, u1, 0);
    for (uint32_t i : kNewB)
        SetVertex(&v[i], newB, newAlphaB, u1, 1);
    Extend(this, newA);
    Extend(this, newB);
}

bool AvStreak::Update(float frame) {
    // A frame that runs backwards or is no number steps nothing.
    const float dt = frame > 0 ? frame : 0.0f;
    bool finished = true;
    s_freeSlots.clear();
    const uint32_t slots = uint32_t(vertices.size() / AV_STREAK_SLOT_VERTICES);
    // Fading comes before adding, so new segments start unfaded and slots that run out now can be
    // reused in the same frame.
    if (slots) {
        // The cap keeps lround in range on huge frames. Alpha 32 over 0.1 s is 320 a second, so
        // 1/60 s takes off 5.
        const long fade = std::lround(std::min(dt * fadeRate, 255.0f));
        for (uint32_t slot = 0; slot < slots; ++slot) {
            AvStreakVertex* v = &vertices[size_t(slot) * AV_STREAK_SLOT_VERTICES];
            for (uint32_t i = 0; i < AV_STREAK_SLOT_VERTICES; ++i) {
                const long a = std::max(0L, long(AlphaOf(v[i])) - fade);
                v[i].color = (v[i].color & 0xffffff) | uint32_t(a) << 24;
            }
            // The new edge is never built dimmer than the old one and both lose the same amount,
            // so once it is gone the whole slot is.
            if (AlphaOf(v[kNewA[0]]) > 0 || AlphaOf(v[kNewB[0]]) > 0) {
                finished = false;
            } else {
                s_freeSlots.push_back(slot);
                // The slot may be handed out again below, so nothing may continue from it. The
                // next segment then starts at the last edge with full alpha.
                if (lastSegment == int32_t(slot))
                    lastSegment = -1;
            }
        }
    }
    // Before its first segment a streak has no slots to show, and would otherwise be dropped at
    // once.
    if (!emitted)
        finished = false;
    age += dt;
    // The total due by now, not this frame's share, so fractions carry over: 128 segments over 2 s
    // make 64 a second, and age 0.05 s gives 3.2, so 3.
    const uint32_t target = uint32_t(std::floor(std::min(createRate * age, float(cls->segmentCount))));
    if (emitted < target) {
        Edge points;
        if (!TrailPoints(model, true, &points) || !std::isfinite(points.a.x) || !std::isfinite(points.b.x))
            return true;  // the model lost its place
        finished = false;
        if (!emitted) {
            Extend(this, points.a);
            Extend(this, points.b);
        }
        const uint32_t n = target - emitted;
        // The last step has t = n/n, exactly 1, so the frame ends on the new points themselves.
        for (uint32_t k = 1; k <= n; ++k) {
            uint32_t slot;
            if (!s_freeSlots.empty()) {
                slot = s_freeSlots.back();
                s_freeSlots.pop_back();
            } else {
                slot = uint32_t(vertices.size() / AV_STREAK_SLOT_VERTICES);
                vertices.resize(vertices.size() + AV_STREAK_SLOT_VERTICES);
            }
            BuildSegment(points, float(k) / float(n), lastSegment, slot);
            lastSegment = int32_t(slot);
            ++emitted;
        }
        // Moved only after the loop, so that all of this frame's segments lie on one curve.
        prev = last;
        last = points;
    }
    Upload();
    return finished;
}

void AvStreak::Upload() {
    if (!dynaset || vertices.empty())
        return;
    if (void* dst = GrDynasetLockVertices(dynaset, uint32_t(vertices.size()))) {
        memcpy(dst, vertices.data(), vertices.size() * sizeof(AvStreakVertex));
        GrDynasetUnlockVertices(dynaset, boundsMin, boundsMax);
    }
}

AvStreakRef AvStreakCreate(uint32_t streakClass, HModel model, float duration, uint32_t flags, bool allowFallback) {
    if (streakClass >= AV_STREAK_CLASSES) {
        LogWrite(LOG_ERROR, "AgentView: streak of class %u refused: classes run from 0 to %u", streakClass,
                 AV_STREAK_CLASSES - 1);
        return nullptr;
    }
    if (duration >= AV_STREAK_MAX_DURATION) {
        LogWrite(LOG_ERROR, "AgentView: streak of %.1f s refused: at most %.0f s", double(duration),
                 double(AV_STREAK_MAX_DURATION));
        return nullptr;
    }
    // A duration that is no number passes the limit above, since comparing it is false; the
    // negated test catches it here.
    if (!model || !(duration > 0))
        return nullptr;
    Edge points;
    if (!TrailPoints(model, allowFallback, &points) || !std::isfinite(points.a.x))
        return nullptr;
    auto s = std::make_shared<AvStreak>();
    s->cls = ConstStreakGetData(streakClass);
    s->alpha = s->cls->alpha;
    s->createRate = float(s->cls->segmentCount) / duration;
    s->fadeRate = s->cls->fadeTime > 0 ? float(s->alpha) / s->cls->fadeTime : 0.0f;
    // With both edges equal the first curve is a straight line, though unevenly paced: t = 0.5
    // lies 0.40625 of the way along.
    s->prev = s->last = points;
    // The streak's own handle, closed by its destructor, so it doesn't rely on the caller's.
    s->model = ModelDuplicate(model);
    CreateRenderModel(s.get());
    s_streakList.push_back(s);
    return (flags & AV_STREAK_DETACHED) ? nullptr : s;
}

bool AvStreakUpdateAll(float dt, std::vector<HGrModel>* drawList) {
    bool appended = false;
    for (auto it = s_streakList.begin(); it != s_streakList.end();) {
        AvStreak* s = it->get();
        if (s->Update(dt)) {
            it = s_streakList.erase(it);
            continue;
        }
        if (s->grModel && drawList && !s->vertices.empty()) {
            // The list gets the streak's own handle, which is closed once the streak is destroyed.
            drawList->push_back(s->grModel);
            GrModelCaptureTransform(s->grModel);
            appended = true;
        }
        ++it;
    }
    return appended;
}

void AvStreakShutdown() {
    // Drops only the list's references: a streak that a caller still holds lives until that one
    // goes too.
    s_streakList.clear();
    s_freeSlots.clear();
    s_freeSlots.shrink_to_fit();
}

uint32_t AvStreakLiveCount() {
    return uint32_t(s_streakList.size());
}

const std::vector<AvStreakVertex>& AvStreakGetVertices(const AvStreak* streak) {
    return streak->vertices;
}

uint32_t AvStreakGetEmitted(const AvStreak* streak) {
    return streak->emitted;
}

MathVec3 GmCurvePoint(const MathVec3& p0, const MathVec3& p1, const MathVec3& p2, float t) {
    // At t = 0, h is 0 and the weights are 1, 0, 0; at t = 1, h is 0.5 and they are 0, 0, 1. In
    // between p1 only bends the path, which leaves p0 in the direction of p2 - p1. The weights add
    // up to 1, so moving all three points moves the curve with them.
    const float h = 0.75f * t * t - 0.25f * t * t * t;
    const float w0 = 1 - 2 * h, w1 = h - t / 2, w2 = h + t / 2;
    return {w0 * p0.x + w1 * p1.x + w2 * p2.x, w0 * p0.y + w1 * p1.y + w2 * p2.y, w0 * p0.z + w1 * p1.z + w2 * p2.z};
}
