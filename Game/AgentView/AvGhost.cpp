// Ghosts and flag markers (see AvGhost.h).
#include "Game/AgentView/AvGhost.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Model/MdlPreload.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvTrigger.h"
#include "Game/AgentView/AvUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Records are pooled: a ghost destroyed during a frame waits one frame
// before it can be handed out again.
std::vector<std::unique_ptr<AvGhost>> s_records;
std::vector<AvGhost*> s_live;
std::vector<AvGhost*> s_released;
std::vector<AvGhost*> s_pool;
std::vector<std::pair<uint32_t, AvGhost*>> s_water;
AvGhost* s_flags[AV_FLAGS] = {};

constexpr uint32_t kFlagFiles[AV_FLAGS] = {254690, 254695, 254696, 254697, 254695, 254695, 254695, 254695};

void RemoveWater(AvGhost* g) {
    for (size_t i = 0; i < s_water.size();) {
        if (s_water[i].second == g) {
            s_water[i] = s_water.back();
            s_water.pop_back();
        } else {
            ++i;
        }
    }
}

void Handler(const AvTrigger* t);

void AddTrigger(AvGhost* g, uint32_t code, float delay) {
    AvTrigger* t = AvTriggerAddCallback(code, delay, 0, 0, Handler);
    if (!t)
        return;  // an endless delay: the ghost stays until destroyed
    // The trigger names its ghost by the record's place.
    const auto it = std::find_if(s_records.begin(), s_records.end(), [g](const auto& r) { return r.get() == g; });
    t->data = uint32_t(it - s_records.begin());
    g->triggers.push_back(t);
}

void Unlink(AvGhost* g, const AvTrigger* t) {
    g->triggers.erase(std::remove(g->triggers.begin(), g->triggers.end(), t), g->triggers.end());
}

void Handler(const AvTrigger* t) {
    if (t->data >= s_records.size())
        return;
    AvGhost* g = s_records[t->data].get();
    if (g->list != 1)
        return;
    Unlink(g, t);
    if (t->code == TRIGGER_TYPE_GHOST_DESTROY_START) {
        if (g->onDestroy)
            g->onDestroy(g);
        if (g->list != 1)
            return;  // the callback destroyed it
        const float left = g->model ? ModelGetEmitterLifetime(g->model, false) : 0.0f;
        if (!(left > 0) || !std::isfinite(left)) {
            AvGhostDestroy(g);
            return;
        }
        g->flags |= GHOST_FLAG_DESTROYING;
        AddTrigger(g, TRIGGER_TYPE_GHOST_DESTROY_FINAL, left);
    } else if (t->code == TRIGGER_TYPE_GHOST_DESTROY_FINAL) {
        AvGhostDestroy(g);
    }
}

AvGhost* Make(HModel model, uint32_t sequence, float duration, const MathVec3& pos, uint32_t flags) {
    if ((flags & GHOST_FLAG_CENTER_ON_BODY) && (flags & GHOST_FLAG_WATER_EFFECT)) {
        LogWrite(LOG_ERROR, "AgentView: ghost on the body and on the water at once refused");
        if (model)
            ModelClose(model);
        return nullptr;
    }
    AvGhost* g;
    if (!s_pool.empty()) {
        g = s_pool.back();
        s_pool.pop_back();
        *g = AvGhost{};
    } else {
        s_records.push_back(std::make_unique<AvGhost>());
        g = s_records.back().get();
    }
    g->flags = flags;
    g->model = model;
    g->pos = pos;
    g->list = 1;
    s_live.push_back(g);
    uint32_t count = 0, first = 0;
    if (model)
        ModelGetSequenceRange(model, sequence, &count, &first);
    if (!count) {
        count = 1;
        first = 0;
    }
    uint32_t mode = 2;
    if (duration == 0) {
        ModelSequenceInfo info{};
        if (model)
            ModelGetSequenceInfo(model, first, &info);
        duration = info.duration;
        mode = 6;
    }
    if (model)
        ModelPlaySequence(model, first, mode);
    if (std::isnan(duration) || duration < 0)
        duration = 0;
    if (!std::isinf(duration))
        AddTrigger(g, TRIGGER_TYPE_GHOST_DESTROY_START, duration);
    return g;
}

void Follow(AvGhost* g) {
    AvAgent* view = ManagerFindAgent(g->agent);
    if (!view)
        return;
    g->flags |= GHOST_FLAG_DIRTY;
    bool placed = false;
    if (g->attachKey && (view->Flags() & AV_FLAG_DRAWN)) {
        AvAgent* target = (g->flags & GHOST_FLAG_BEAM) ? ManagerFindAgent(g->target) : nullptr;
        if (target && (target->Flags() & AV_FLAG_DRAWN)) {
            const MathVec3 a = view->GetAttachPoint(g->attachKey);
            const MathVec3 b = target->GetAttachPoint(g->attachKey);
            if (g->model) {
                const float ends[2][4] = {{a.x, a.y, a.z, 0}, {b.x, b.y, b.z, 0}};
                ModelSetColorParam(g->model, 1, ends[0]);
                ModelSetColorParam(g->model, 2, ends[1]);
            }
            g->pos = view->Pos();
            placed = true;
        } else if (MathVec3 p; view->Model() && AvGetModelPoint(view->Model(), g->attachKey, &p)) {
            g->pos = p;
            placed = true;
        }
    }
    if (!placed) {
        g->pos = view->Pos();
        if (g->flags & GHOST_FLAG_CENTER_ON_BODY)
            g->pos.z -= view->Height() * 0.5f;
    }
    if (g->flags & GHOST_FLAG_WATER_EFFECT) {
        const AvWorld& w = AvGetWorld();
        const float level = w.waterLevel ? w.waterLevel(g->pos.x, g->pos.y) : std::numeric_limits<float>::infinity();
        if (std::isfinite(level))
            g->pos.z = level - 0.5f;
    }
}

}  // namespace

uint32_t AvFlagModelFile(uint32_t flag) {
    return flag < AV_FLAGS ? kFlagFiles[flag] : 0;
}

AvGhost* AvGhostCreate(const char16_t modelFile[], uint32_t sequence, float duration, const MathVec3& pos,
                       uint32_t flags) {
    if (!modelFile)
        return nullptr;
    if (!(flags & GHOST_FLAG_NO_PRELOAD) && !ModelPreloadFile(modelFile))
        return nullptr;
    HModel model = ModelCreate(modelFile, pos, (flags & GHOST_FLAG_MODEL_ALT) ? 10 : 2, nullptr);
    if (model)
        ModelSetLayer(model, 2);
    return Make(model, sequence, duration, pos, flags);
}

AvGhost* AvGhostCreateFromModel(HModel model, uint32_t sequence, float duration, const MathVec3& pos,
                                uint32_t flags) {
    return Make(model ? ModelDuplicate(model) : nullptr, sequence, duration, pos, flags);
}

AvGhost* AvGhostCreateAtAgent(HModel model, uint32_t sequence, float duration, uint32_t agent, uint32_t flags) {
    MathVec3 pos = {0, 0, 0};
    if (AvAgent* view = ManagerFindAgent(agent)) {
        pos = view->Pos();
        if (flags & GHOST_FLAG_CENTER_ON_BODY)
            pos.z -= view->Height() * 0.5f;
    }
    if (model)
        ModelSetPositionOnly(model, pos);
    return AvGhostCreateFromModel(model, sequence, duration, pos, flags);
}

void AvGhostDestroy(AvGhost* g) {
    if (!g || g->list != 1)
        return;
    if (g->model)
        ModelClose(g->model);
    g->model = nullptr;
    std::vector<AvTrigger*> triggers;
    triggers.swap(g->triggers);
    for (AvTrigger* t : triggers)
        AvTriggerCancel(t);
    if (g->flags & GHOST_FLAG_WATER_EFFECT)
        RemoveWater(g);
    for (AvGhost*& f : s_flags)
        if (f == g)
            f = nullptr;
    s_live.erase(std::remove(s_live.begin(), s_live.end(), g), s_live.end());
    g->list = 2;
    s_released.push_back(g);
}

void AvGhostDestroyAfter(AvGhost* g, float delay) {
    if (!g || g->list != 1)
        return;
    if (g->flags & GHOST_FLAG_WATER_EFFECT)
        RemoveWater(g);
    AddTrigger(g, TRIGGER_TYPE_GHOST_DESTROY_START, delay);
}

void AvGhostFollow(AvGhost* g, uint32_t agent) {
    if (!g)
        return;
    g->agent = agent;
    g->attachKey = g->model ? ModelGetHeaderValue(g->model) : 0;
    g->flags |= GHOST_FLAG_FOLLOW_AGENT | GHOST_FLAG_DIRTY;
    if (g->flags & GHOST_FLAG_WATER_EFFECT)
        s_water.emplace_back(agent, g);
}

void AvGhostSetBeam(AvGhost* g, uint32_t target) {
    if (!g)
        return;
    g->target = target;
    g->flags |= GHOST_FLAG_BEAM | GHOST_FLAG_DIRTY;
}

void AvGhostFaceAgent(AvGhost* g, uint32_t target) {
    if (!g)
        return;
    g->target = target;
    g->flags |= GHOST_FLAG_FACE_TARGET | GHOST_FLAG_DIRTY;
}

void AvGhostSetDir(AvGhost* g, MathVec2 dir) {
    if (!g)
        return;
    g->dir = dir;
    g->flags = (g->flags & ~GHOST_FLAG_FACE_TARGET) | GHOST_FLAG_DIRTY;
}

void AvGhostSetScale(AvGhost* g, float scale) {
    if (g && g->model && scale != 0 && std::isfinite(scale))
        ModelSetScale(g->model, scale);
}

void AvGhostPlaySeq(AvGhost* g, uint32_t sequence) {
    if (g && g->model)
        ModelPlaySequenceById(g->model, sequence, 0);
}

AvGhost* AvGhostFindWater(uint32_t agent) {
    for (const auto& e : s_water)
        if (e.first == agent)
            return e.second;
    return nullptr;
}

bool AvGhostRenderAll(float dt, std::vector<HGrModel>* drawList) {
    for (AvGhost* g : s_released)
        g->list = 0;
    s_pool.insert(s_pool.end(), s_released.begin(), s_released.end());
    s_released.clear();
    const size_t before = drawList ? drawList->size() : 0;
    // A ghost may end while the loop draws (its model's events); walk a copy.
    const std::vector<AvGhost*> live = s_live;
    for (AvGhost* g : live) {
        if (g->list != 1)
            continue;
        if (g->flags & GHOST_FLAG_FOLLOW_AGENT)
            Follow(g);
        if (g->flags & GHOST_FLAG_FACE_TARGET) {
            if (AvAgent* t = ManagerFindAgent(g->target)) {
                MathVec2 d = {t->Pos().x - g->pos.x, t->Pos().y - g->pos.y};
                MathNormalize2(&d);
                g->dir = d;
                g->flags |= GHOST_FLAG_DIRTY;
            }
        } else if (g->flags & GHOST_FLAG_FOLLOW_AGENT) {
            if (AvAgent* v = ManagerFindAgent(g->agent)) {
                g->dir = v->Dir();
                g->flags |= GHOST_FLAG_DIRTY;
            }
        }
        if ((g->dir.x == 0 && g->dir.y == 0) || !std::isfinite(g->dir.x) || !std::isfinite(g->dir.y))
            g->dir = {1, 0};
        if (g->model) {
            if (g->flags & GHOST_FLAG_DIRTY)
                ModelSetPositionForward(g->model, g->pos, {g->dir.x, g->dir.y, 0});
            ModelUpdateRender(g->model, dt, drawList, 0);
        }
        g->flags &= ~GHOST_FLAG_DIRTY;
    }
    return drawList && drawList->size() != before;
}

uint32_t AvGhostLiveCount() {
    return uint32_t(s_live.size());
}

void AvGhostShutdown() {
    for (AvGhost* g : std::vector<AvGhost*>(s_live))
        AvGhostDestroy(g);
    s_live.clear();
    s_released.clear();
    s_pool.clear();
    s_water.clear();
    for (AvGhost*& f : s_flags)
        f = nullptr;
    s_records.clear();
}

bool AvFlagSet(uint32_t flag, const AvAgentPoint& point) {
    if (flag >= AV_FLAGS) {
        LogWrite(LOG_ERROR, "AgentView: flag marker %u refused", flag);
        return false;
    }
    AvFlagClear(flag);
    if (!AvAreViewsShown() || !std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kFlagFiles[flag], path);
    const MathVec3 ground = AvGroundPoint({point.x, point.y}, point.plane);
    s_flags[flag] = AvGhostCreate(path, 0, std::numeric_limits<float>::infinity(), ground, GHOST_FLAG_NO_PRELOAD);
    if (!s_flags[flag])
        return false;
    LogWrite(LOG_DEBUG, "AgentView: flag %u stands at (%.0f, %.0f, %.0f)", flag, double(ground.x), double(ground.y),
             double(ground.z));
    return true;
}

void AvFlagClear(uint32_t flag) {
    if (flag < AV_FLAGS && s_flags[flag]) {
        AvGhostDestroy(s_flags[flag]);
        s_flags[flag] = nullptr;
    }
}

const AvGhost* AvFlagGet(uint32_t flag) {
    return flag < AV_FLAGS ? s_flags[flag] : nullptr;
}

void AvFlagShutdown() {
    for (uint32_t f = 0; f < AV_FLAGS; ++f)
        AvFlagClear(f);
}
