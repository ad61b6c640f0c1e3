// The agent view manager (see AvManager.h).
#include "Game/AgentView/AvManager.h"


#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrCombiner.h"
#include "Engine/Gr/GrModel.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvItem.h"
#include "Game/AgentView/AvPickScan.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/AgentView/AvUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Ids above this are refused when the world names no largest id.
constexpr uint32_t kDefaultMaxAgentId = 1u << 20;
// The partition's cells are 8 map tiles a side (level 2 of the visibility
// grid), so one visibility bit of that level is one cell.
constexpr uint32_t kCellTiles = 8;
constexpr uint32_t kVisLevel = 2;
constexpr float kPickReach = 5000.0f;
constexpr float kKeepSlack = 0.125f;
constexpr float kAcquireSlack = 0.025f;
constexpr float kCycleReach = 4500.0f;
constexpr float kCycleAngleWeight = 3.183098793029785f;  // 10 / pi
constexpr float kPi = 3.14159265f;
// A pick column's sphere radius where the view's sphere is not known.
constexpr float kNoSphere = std::numeric_limits<float>::infinity();

struct Cycle {
    uint32_t current = 0;
    uint32_t mask = 0;
    float x = 0, y = 0, angle = 0;
    std::vector<uint32_t> visited;  // oldest first
};

// A view near the ray that a pick leaves to its precise model test: its
// slot and its priority.
struct PreciseCandidate {
    uint32_t at;
    float priority;
};

struct Manager {
    bool running = false;
    std::vector<AvAgent*> table;
    // What a pick reads of every view before it touches the view itself,
    // beside the table (same index), so that the pass over all views reads
    // a few small arrays: the point and cylinder radius as the view holds
    // them, its visibility stamps, whether it drew, and the pick that last
    // kept it under the ray.
    AvPickColumns pick;
    uint32_t pickSerial = 0;
    std::vector<uint32_t> candidates;  // a pick's scratch: its near list (AvPickScan), the table's size
    // The bound serial (GrCombinerBoundSerial) the pick columns' spheres
    // were taken at, and whether any was since.
    uint64_t sphereSerial = 0;
    bool spheresKnown = false;
    std::vector<PreciseCandidate> precise;  // a pick's scratch, in table order
    std::vector<AvAgent*> charList;
    std::vector<AvAgent*> otherList;
    Partition partition;
    std::vector<AvAgent*> underRay;
    std::vector<HModel> release;
    std::vector<HGrModel> draw;  // references the manager keeps until the next collection
    std::vector<HGrModel> drawKept;  // the last collection's, while the next one is made
    // The objects behind draw's and drawKept's handles (same index): a view
    // that draws the same model again finds it without reading last frame's
    // handle.
    std::vector<const void*> drawObjects, drawKeptObjects;
    uint32_t visStamp = 0;
    Cycle cycle;
    uint32_t focusAgent = 0;
    uint32_t focusMarker = 0;
    MathVec3 focusPoint = {0, 0, 0};
    uint32_t labelMask = 0;
    uint32_t nearLabelMask = 0;
    int32_t alertCount = 0;
    uint32_t viewMode = 0;
    int32_t hideCount = 0;
    uint32_t floatTextMode = 0;
};

Manager s_m;

uint32_t MaxAgentId() {
    const uint32_t max = AvGetWorld().maxAgentId;
    return max ? max : kDefaultMaxAgentId;
}

void RemoveFrom(std::vector<AvAgent*>* list, AvAgent* view) {
    auto it = std::find(list->begin(), list->end(), view);
    if (it != list->end())
        list->erase(it);
}

void CloseDrawArray() {
    for (HGrModel m : s_m.draw)
        GrModelClose(m);
    s_m.draw.clear();
    s_m.drawObjects.clear();
}

void CloseReleaseArray() {
    for (HModel m : s_m.release)
        ModelClose(m);
    s_m.release.clear();
}

// The cells seen from the eye this frame; each of their views takes the
// frame's stamp in the slots of the arrays that saw the cell.
void MarkVisible(const MathVec3& eye) {
    ++s_m.visStamp;
    if (s_m.visStamp == 0xffffffffu)
        s_m.visStamp = 0;
    Partition& p = s_m.partition;
    if (!PartitionIsCreated(&p))
        return;
    const AvWorld& w = AvGetWorld();
    const uint32_t* bits0 = w.visBits ? w.visBits(0, kVisLevel) : nullptr;
    const uint32_t* bits1 = w.visBits ? w.visBits(1, kVisLevel) : nullptr;
    if (bits0 || bits1) {
        PartitionGatherVisible(&p, {eye.x, eye.y}, bits0, bits1);
    } else {
        // No visibility sets: every cell within the views' reach counts as
        // seen by both arrays.
        const MathRect reach = {eye.x - AV_VIEW_REACH, eye.y - AV_VIEW_REACH, eye.x + AV_VIEW_REACH,
                                eye.y + AV_VIEW_REACH};
        if (!std::isfinite(eye.x) || !std::isfinite(eye.y))
            return;
        const PartitionRange range = PartitionGetCellRange(&p, reach);
        p.result.Clear();
        PartitionGatherCells(&p, range);
        for (unsigned i = 0; i < p.result.Count(); ++i)
            p.result[i]->flags = 3;
    }
    for (unsigned i = 0; i < p.result.Count(); ++i) {
        const PartitionCell* cell = p.result[i];
        for (PartitionTag* tag = cell->head; tag; tag = tag->cellNext) {
            auto* view = static_cast<AvAgent*>(tag->entry->item);
            const uint32_t at = view->Agent();
            if (cell->flags & 1)
                view->m_visibleStamp[0] = s_m.pick.stamp0[at] = s_m.visStamp;
            if (cell->flags & 2)
                view->m_visibleStamp[1] = s_m.pick.stamp1[at] = s_m.visStamp;
        }
    }
}

void RenderList(const std::vector<AvAgent*>& list, float dt) {
    // A view's model update reads far more than the view: the lines of the
    // view two ahead are fetched meanwhile.
    constexpr size_t kAhead = 2;
    for (size_t k = 0; k < list.size(); ++k) {
        if (k + kAhead < list.size()) {
            const char* lines = reinterpret_cast<const char*>(list[k + kAhead]);
            for (size_t line = 0; line < sizeof(AvAgent) + 64; line += 64)
                __builtin_prefetch(lines + line);
        }
        AvAgent* view = list[k];
        const bool culled = !AvIsVisibleThisFrame(view);
        const size_t first = s_m.draw.size();
        const size_t keptFirst = view->m_drawFirst, keptCount = view->m_drawCount;
        view->m_pickSphereSerial = 0;
        s_m.pick.sphereRadius[view->Agent()] = kNoSphere;
        if (view->Render(culled, dt, &s_m.draw)) {
            view->m_drawFirst = uint32_t(first);
            view->m_drawCount = uint32_t(s_m.draw.size() - first);
        } else {
            s_m.draw.resize(first);
            view->m_drawFirst = view->m_drawCount = 0;
        }
        s_m.pick.drawn[view->Agent()] = view->m_drawCount != 0;
        // The models' own handles may go with the view; the frame keeps its
        // own. A model the view drew in the same place last time keeps the
        // handle taken then (one to the same object).
        s_m.drawObjects.resize(s_m.draw.size());
        for (size_t i = first; i < s_m.draw.size(); ++i) {
            const size_t kept = keptFirst + (i - first);
            HGrModel* last = i - first < keptCount && kept < s_m.drawKept.size() ? &s_m.drawKept[kept] : nullptr;
            const void* object = HandleRecOf(s_m.draw[i])->object;
            s_m.drawObjects[i] = object;
            if (last && *last && s_m.drawKeptObjects[kept] == object) {
                s_m.draw[i] = *last;
                *last = nullptr;
            } else {
                s_m.draw[i] = GrModelDuplicate(s_m.draw[i]);
            }
        }
    }
}

// --- the target cycle ---

bool CycleOrigin() {
    AvAgent* focus = ManagerFindAgent(s_m.focusAgent);
    if (!focus)
        return false;
    s_m.cycle.x = focus->Pos().x;
    s_m.cycle.y = focus->Pos().y;
    float a = std::atan2(focus->Dir().y, focus->Dir().x);
    if (a < 0)
        a += 2 * kPi;
    s_m.cycle.angle = a;
    return true;
}

bool CycleScore(AvAgent* view, float* score) {
    float priority = 0;
    if (!view->Matches(s_m.cycle.mask, &priority))
        return false;
    const float dx = view->Pos().x - s_m.cycle.x, dy = view->Pos().y - s_m.cycle.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    float a = 0;
    if (dist > 0) {
        float bearing = std::atan2(dy, dx);
        if (bearing < 0)
            bearing += 2 * kPi;
        a = std::fabs(bearing - s_m.cycle.angle);
        if (a > kPi)
            a = 2 * kPi - a;
    }
    const float s = a * kCycleAngleWeight + dist + priority * 750.0f;
    if (!(s <= kCycleReach))
        return false;
    *score = s;
    return true;
}

bool Qualifies(uint32_t agent) {
    AvAgent* view = ManagerFindAgent(agent);
    float s;
    return view && CycleScore(view, &s);
}

void CycleResetTo(uint32_t mask) {
    s_m.cycle.current = 0;
    s_m.cycle.visited.clear();
    s_m.cycle.mask = mask;
}

bool Visited(uint32_t agent) {
    return std::find(s_m.cycle.visited.begin(), s_m.cycle.visited.end(), agent) != s_m.cycle.visited.end();
}

// The unvisited qualifying view with the lowest score; laterOnTies picks
// the later in table order of equal scores.
AvAgent* BestUnvisited(bool laterOnTies) {
    AvAgent* best = nullptr;
    float bestScore = 0;
    for (AvAgent* view : s_m.table) {
        float s;
        if (!view || Visited(view->Agent()) || !CycleScore(view, &s))
            continue;
        if (!best || s < bestScore || (laterOnTies && s == bestScore)) {
            best = view;
            bestScore = s;
        }
    }
    return best;
}

AvAgent* CycleChoose(AvAgent* view) {
    if (!view) {
        s_m.cycle.current = 0;
        return nullptr;
    }
    auto& v = s_m.cycle.visited;
    v.erase(std::remove(v.begin(), v.end(), view->Agent()), v.end());
    v.push_back(view->Agent());
    s_m.cycle.current = view->Agent();
    return view;
}

AvAgent* CycleStep(uint32_t mask, bool forward) {
    if (!CycleOrigin())
        return nullptr;
    if (mask != s_m.cycle.mask)
        CycleResetTo(mask);
    auto& v = s_m.cycle.visited;
    // Along the visited list from the current.
    auto at = std::find(v.begin(), v.end(), s_m.cycle.current);
    if (at != v.end()) {
        size_t i = size_t(at - v.begin());
        if (forward) {
            for (size_t j = i + 1; j < v.size();) {
                if (Qualifies(v[j])) {
                    s_m.cycle.current = v[j];
                    return ManagerFindAgent(v[j]);
                }
                v.erase(v.begin() + ptrdiff_t(j));
            }
        } else {
            while (i > 0) {
                --i;
                if (Qualifies(v[i])) {
                    s_m.cycle.current = v[i];
                    return ManagerFindAgent(v[i]);
                }
                v.erase(v.begin() + ptrdiff_t(i));
            }
        }
    }
    if (AvAgent* fresh = BestUnvisited(true))
        return CycleChoose(fresh);
    // Every qualifying view was visited: start again from the oldest.
    for (size_t j = 0; j < v.size();) {
        if (Qualifies(v[j]))
            return CycleChoose(ManagerFindAgent(v[j]));
        v.erase(v.begin() + ptrdiff_t(j));
    }
    s_m.cycle.current = 0;
    return nullptr;
}

void CycleOnDestroy(uint32_t agent) {
    auto& v = s_m.cycle.visited;
    auto at = std::find(v.begin(), v.end(), agent);
    if (at == v.end()) {
        if (s_m.cycle.current == agent)
            s_m.cycle.current = 0;
        return;
    }
    size_t i = size_t(at - v.begin());
    if (s_m.cycle.current == agent) {
        uint32_t next = 0;
        const bool origin = CycleOrigin();
        for (size_t j = i + 1; origin && j < v.size() && !next;) {
            if (v[j] != agent && Qualifies(v[j]))
                next = v[j];
            else
                v.erase(v.begin() + ptrdiff_t(j));
        }
        for (size_t j = i; origin && !next && j > 0;) {
            --j;
            if (Qualifies(v[j]))
                next = v[j];
            else {
                v.erase(v.begin() + ptrdiff_t(j));
                --i;
            }
        }
        s_m.cycle.current = next;
    }
    v.erase(std::remove(v.begin(), v.end(), agent), v.end());
}

void RefreshNoNearLabel() {
    AvItemRefreshNearLabels();
}

}  // namespace

// --- start and shut-down ---

void AvManagerInit() {
    if (s_m.running)
        AvManagerShutdown();
    s_m = Manager{};
    s_m.running = true;
    PartitionInit(&s_m.partition);
    MathRect rect;
    const AvWorld& w = AvGetWorld();
    if (w.mapRect && w.mapRect(&rect) && std::isfinite(rect.x0) && std::isfinite(rect.y0) &&
        std::isfinite(rect.x1) && std::isfinite(rect.y1) && rect.x1 > rect.x0 && rect.y1 > rect.y0 &&
        (rect.x1 - rect.x0) / (kCellTiles * MAP_TILE_SIZE) < 65535.0f &&
        (rect.y1 - rect.y0) / (kCellTiles * MAP_TILE_SIZE) < 65535.0f) {
        PartitionCreate(&s_m.partition, rect, kCellTiles);
        s_m.partition.visLevel = kVisLevel;
        s_m.partition.viewRadius = uint32_t(std::ceil(AV_VIEW_REACH / (kCellTiles * MAP_TILE_SIZE)));
    } else {
        LogWrite(LOG_ERROR, "AgentView: no map rectangle; views are never seen");
    }
}

void AvManagerShutdown() {
    if (!s_m.running)
        return;
    for (AvAgent* view : std::vector<AvAgent*>(s_m.table))
        if (view)
            AvManagerDestroyView(view);
    CloseReleaseArray();
    CloseDrawArray();
    PartitionDestroy(&s_m.partition);
    s_m = Manager{};
}

bool AvManagerIsRunning() {
    return s_m.running;
}

// --- the view table ---

AvAgent* ManagerFindAgent(uint32_t agent) {
    return agent < s_m.table.size() ? s_m.table[agent] : nullptr;
}

AvAgent* AvFindOfKind(uint32_t agent, uint32_t kind) {
    AvAgent* view = ManagerFindAgent(agent);
    return view && view->Kind() == kind ? view : nullptr;
}

bool AvManagerAddView(AvAgent* view) {
    const uint32_t agent = view ? view->Agent() : 0;
    const char* refused = nullptr;
    if (!s_m.running)
        refused = "the agent views are not running";
    else if (!agent)
        refused = "agent 0";
    else if (agent > MaxAgentId())
        refused = "an id above the largest agent id";
    else if (ManagerFindAgent(agent))
        refused = "the agent has a view";
    if (refused) {
        LogWrite(LOG_ERROR, "AgentView: view of agent %u refused (%s)", agent, refused);
        delete view;
        return false;
    }
    if (s_m.table.size() <= agent) {
        s_m.table.resize(size_t(agent) + 1, nullptr);
        s_m.pick.Resize(s_m.table.size());
    }
    s_m.table[agent] = view;
    s_m.pick.Clear(agent);
    s_m.pick.stamp0[agent] = view->m_visibleStamp[0];
    s_m.pick.stamp1[agent] = view->m_visibleStamp[1];
    s_m.pick.drawn[agent] = view->m_drawCount != 0;
    AvManagerNotePlace(view);
    (view->Kind() == AV_KIND_CHAR ? s_m.charList : s_m.otherList).push_back(view);
    if (PartitionIsCreated(&s_m.partition))
        PartitionUpdateCircle(&s_m.partition, &view->m_partition, {view->Pos().x, view->Pos().y}, view->Radius());
    AvRefreshLabelFlags(view);
    return true;
}

void AvManagerDestroyView(AvAgent* view) {
    if (!view)
        return;
    const uint32_t agent = view->Agent();
    ASSERTMSG(ManagerFindAgent(agent) == view, "ManagerFindAgent(agent) == view");
    CycleOnDestroy(agent);
    if (view->Flags() & AV_FLAG_UNDER_RAY)
        RemoveFrom(&s_m.underRay, view);
    AvSelectOnViewDestroyed(agent, view->Kind() == AV_KIND_CHAR);
    view->FlushSequences();
    RemoveFrom(view->Kind() == AV_KIND_CHAR ? &s_m.charList : &s_m.otherList, view);
    s_m.table[agent] = nullptr;
    s_m.pick.Clear(agent);
    if (agent + 1 == s_m.table.size()) {
        size_t n = s_m.table.size();
        while (n && !s_m.table[n - 1])
            --n;
        s_m.table.resize(n);
        s_m.pick.Resize(n);
    }
    if (PartitionIsCreated(&s_m.partition))
        PartitionRemove(&s_m.partition, &view->m_partition);
    delete view;
}

void AvManagerNotePlace(const AvAgent* view) {
    const uint32_t agent = view->Agent();
    if (agent >= s_m.table.size() || s_m.table[agent] != view)
        return;
    s_m.pick.x[agent] = view->Pos().x;
    s_m.pick.y[agent] = view->Pos().y;
    s_m.pick.radius[agent] = view->Radius();
}

void AvReleaseModel(HModel model) {
    if (model)
        s_m.release.push_back(model);
}

uint32_t AvManagerTableSize() {
    return uint32_t(s_m.table.size());
}

uint32_t AvManagerViewCount() {
    return uint32_t(s_m.charList.size() + s_m.otherList.size());
}

// --- per frame ---

void AvManagerUpdate(float dt) {
    CloseReleaseArray();
    // Deeds queued long ago and never shown: every character shows its
    // results at once and drops its deeds.
    if (AvCharIsCongested()) {
        LogWrite(LOG_ERROR, "AgentView: Sequence queue congestion");
        const std::vector<AvAgent*> chars = s_m.charList;
        for (AvAgent* view : chars)
            view->FlushSequences();
    }
    for (size_t i = 0; i < s_m.table.size(); ++i) {
        AvAgent* view = s_m.table[i];
        if (!view)
            continue;
        view->Update(dt);
        if (PartitionIsCreated(&s_m.partition))
            PartitionUpdateCircle(&s_m.partition, &view->m_partition, {view->Pos().x, view->Pos().y},
                                  view->Radius());
    }
    // The camera follows the focus agent's view.
    if (AvAgent* focus = ManagerFindAgent(s_m.focusAgent))
        s_m.focusPoint = focus->Pos();
}

bool AvIsVisibleThisFrame(const AvAgent* view) {
    return view->m_visibleStamp[0] == s_m.visStamp || view->m_visibleStamp[1] == s_m.visStamp;
}

void AvManagerCollectDraw(float dt, std::vector<HGrModel>* drawList) {
    // The last collection's references stay until the views have drawn
    // again; those not taken over are closed.
    s_m.drawKept.swap(s_m.draw);
    s_m.drawKeptObjects.swap(s_m.drawObjects);
    s_m.draw.clear();
    s_m.drawObjects.clear();
    MarkVisible(AvGetCameraEye());
    RenderList(s_m.charList, dt);
    RenderList(s_m.otherList, dt);
    for (HGrModel m : s_m.drawKept)
        if (m)
            GrModelClose(m);
    s_m.drawKept.clear();
    s_m.drawKeptObjects.clear();
    if (drawList)
        drawList->insert(drawList->end(), s_m.draw.begin(), s_m.draw.end());
}

// --- queries ---

void AvEnumAgents(uint32_t mask, std::vector<uint32_t>* out) {
    for (AvAgent* view : s_m.table)
        if (view && view->Matches(mask, nullptr))
            out->push_back(view->Agent());
}

void AvEnumInRect(const MathRect& rect, uint32_t mask, std::vector<uint32_t>* out) {
    Partition& p = s_m.partition;
    if (!PartitionIsCreated(&p) || !std::isfinite(rect.x0) || !std::isfinite(rect.y0) || !std::isfinite(rect.x1) ||
        !std::isfinite(rect.y1))
        return;
    p.result.Clear();
    PartitionGatherCells(&p, PartitionGetCellRange(&p, rect));
    TArray<void*> items;
    PartitionCollectItems(&p, &items, 0);
    for (unsigned i = 0; i < items.Count(); ++i) {
        auto* view = static_cast<AvAgent*>(items[i]);
        if (view->Matches(mask, nullptr))
            out->push_back(view->Agent());
    }
}

AvAgent* AvManagerPick(uint32_t mask, MathVec2 screen) {
    const AvWorld& w = AvGetWorld();
    MathVec3 o, far;
    if (!w.screenRay || !w.screenRay(screen, &o, &far))
        return nullptr;
    MathVec3 dir = {far.x - o.x, far.y - o.y, far.z - o.z};
    MathNormalize3(&dir);
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !std::isfinite(dir.z) ||
        (dir.x == 0 && dir.y == 0 && dir.z == 0))
        return nullptr;
    float maxDist = kPickReach;
    if (w.rayCast) {
        const float hit = w.rayCast(o, dir, maxDist);
        if (hit >= 0 && hit < maxDist)
            maxDist = hit;
    }
    float nearLimit = 500.0f;
    if (AvAgent* focus = ManagerFindAgent(s_m.focusAgent)) {
        const float dx = focus->Pos().x - o.x, dy = focus->Pos().y - o.y, dz = focus->Pos().z - o.z;
        nearLimit = 0.9f * std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const bool shown = AvAreViewsShown();
    if (++s_m.pickSerial == 0)
        s_m.pickSerial = 1;
    for (AvAgent* view : s_m.underRay) {
        const bool keep = AvIsVisibleThisFrame(view) && view->Matches(mask, nullptr) && shown &&
                          view->RayHitsCylinder(o, dir, maxDist, kKeepSlack);
        if (!keep)
            view->SetFlags(AV_FLAG_UNDER_RAY, false);
        else
            s_m.pick.keptBy[view->Agent()] = s_m.pickSerial;
    }
    s_m.underRay.clear();
    AvAgent* best = nullptr;
    float bestDist = maxDist;
    s_m.precise.clear();
    const size_t views = s_m.table.size();
    const float acquireGrow = maxDist * kAcquireSlack;
    // The views lie apart in memory and every pick passes all of them: a
    // first pass (AvPickScan) reads the pick columns alone and lists the
    // views that may change the pick; their lines are fetched, and the
    // second pass tests them in table order. An empty slot never carries
    // the frame's stamp.
    //
    // Most views lie far from the ray's line: neither their hover cylinder
    // nor their hit cylinder (at most half as wide again, as items have it)
    // can meet it, and only the precise model test is left for them. That
    // test is made only until a view is hit, and only over the models the
    // view drew this frame: a distant view that no earlier pick keeps under
    // the ray can change nothing when it drew nothing, nor when the ray
    // passes wide of the sphere about its models, and nothing either once a
    // view is hit. So the first pass marks those distant views that drew
    // models as a far set, leaving out the ones whose sphere (as the columns
    // keep it, while no bound may have changed) the ray surely misses; the
    // second pass goes over the near list alone and notes the views near the
    // ray that miss their hit cylinder; when it has found no cylinder hit, a
    // third pass makes the precise test over the far set and the noted views
    // in table order.
    const uint64_t boundSerial = GrCombinerBoundSerial();
    if (boundSerial != s_m.sphereSerial) {
        if (s_m.spheresKnown)
            std::fill(s_m.pick.sphereRadius.begin(), s_m.pick.sphereRadius.end(), kNoSphere);
        s_m.sphereSerial = boundSerial;
        s_m.spheresKnown = false;
    }
    if (s_m.candidates.size() < views)
        s_m.candidates.resize(views);
    const uint32_t* near = s_m.candidates.data();
    const size_t nearCount =
        AvPickScan(&s_m.pick, s_m.visStamp, s_m.pickSerial, acquireGrow, AV_MODEL_PICK_SPREAD,
                   s_m.spheresKnown, o, dir, s_m.candidates.data());
    for (size_t k = 0; k < nearCount; ++k) {
        const char* lines = reinterpret_cast<const char*>(s_m.table[near[k] >> 1]);
        for (size_t line = 0; line < sizeof(AvAgent) + 64; line += 64)
            __builtin_prefetch(lines + line);
    }
    for (size_t k = 0; k < nearCount; ++k) {
        const size_t at = near[k] >> 1;
        const bool distant = near[k] & 1;
        AvAgent* view = at < s_m.table.size() ? s_m.table[at] : nullptr;
        if (!view)
            continue;
        float priority = 0;
        if (!view->Matches(mask, &priority))
            continue;
        if (shown) {
            if (view->Flags() & AV_FLAG_UNDER_RAY) {
                s_m.underRay.push_back(view);
            } else if (!distant && view->RayHitsCylinder(o, dir, maxDist, kAcquireSlack)) {
                s_m.underRay.push_back(view);
                view->SetFlags(AV_FLAG_UNDER_RAY, true);
            }
        }
        float d = bestDist;
        if (!distant && view->HitTest(o, dir, &d)) {
            const float dd = std::min(priority * 200.0f + d, maxDist);
            if (dd > nearLimit && dd <= bestDist) {
                best = view;
                bestDist = dd;
            }
            continue;
        }
        if (!best && view->m_drawCount)
            s_m.precise.push_back({uint32_t(at), priority});
    }
    if (best)
        return best;
    AvAgent* fallback = nullptr;
    float fallbackDist = maxDist;
    // The far set and the noted views of the near list, in table order (no
    // view is in both).
    const uint8_t* marks = s_m.pick.marks.data();
    const size_t slots = std::min(views, s_m.pick.Size());
    size_t noted = 0;
    for (size_t at = 0; at < slots; ++at) {
        const bool isNoted = noted < s_m.precise.size() && s_m.precise[noted].at == at;
        if (!isNoted && !(marks[at] & AV_PICK_MODELS_LEFT))
            continue;
        AvAgent* view = s_m.table[at];
        float priority = 0;
        if (isNoted) {
            priority = s_m.precise[noted++].priority;
        } else if (!view || !view->Matches(mask, &priority)) {
            continue;
        }
        if (!view || !view->m_drawCount || view->m_drawFirst >= s_m.draw.size())
            continue;
        const uint32_t models = uint32_t(std::min<size_t>(view->m_drawCount, s_m.draw.size() - view->m_drawFirst));
        const bool surelyMissed = view->RaySurelyMissesModels(&s_m.draw[view->m_drawFirst], models, o, dir);
        // The columns keep the view's sphere for the next picks' first pass.
        s_m.pick.sphereX[at] = view->m_pickSphere.center.x;
        s_m.pick.sphereY[at] = view->m_pickSphere.center.y;
        s_m.pick.sphereZ[at] = view->m_pickSphere.center.z;
        const bool known = view->m_pickSphereSerial == s_m.sphereSerial;
        s_m.pick.sphereRadius[at] = known ? view->m_pickSphere.radius : kNoSphere;
        s_m.spheresKnown |= known;
        if (surelyMissed)
            continue;
        bool hit = false;
        float e = fallbackDist;
        for (uint32_t i = 0; i < models; ++i)
            hit |= view->RayHitsModel(s_m.draw[view->m_drawFirst + i], o, dir, &e);
        if (hit) {
            const float ee = std::min(priority * 200.0f + e, maxDist);
            if (ee > 20.0f && ee <= fallbackDist) {
                fallback = view;
                fallbackDist = ee;
            }
        }
    }
    return fallback;
}

void AvClearUnderRay() {
    for (AvAgent* view : s_m.underRay)
        view->SetFlags(AV_FLAG_UNDER_RAY, false);
    s_m.underRay.clear();
}

// --- focus ---

void AvSetFocusAgent(uint32_t agent) {
    AvAgent* old = ManagerFindAgent(s_m.focusAgent);
    s_m.focusAgent = agent;
    s_m.focusMarker = 0;
    const AvWorld& w = AvGetWorld();
    const uint32_t player = w.playerAgent ? w.playerAgent() : 0;
    if (agent && agent == player)
        s_m.viewMode &= ~AV_MODE_SPECTATING;
    else
        s_m.viewMode |= AV_MODE_SPECTATING;
    RefreshNoNearLabel();
    if (old)
        AvRefreshLabelFlags(old);
    if (AvAgent* view = ManagerFindAgent(agent)) {
        s_m.focusPoint = view->Pos();
        AvRefreshLabelFlags(view);
    }
}

bool AvFocusMarker(uint32_t marker) {
    const AvWorld& w = AvGetWorld();
    AvAgentPoint point;
    if (!w.markerPoint || !w.markerPoint(marker, &point) || !std::isfinite(point.x) || !std::isfinite(point.y)) {
        LogWrite(LOG_ERROR, "AgentView: focus on marker %u refused (the character client does not know it)", marker);
        return false;
    }
    AvAgent* old = ManagerFindAgent(s_m.focusAgent);
    s_m.viewMode |= AV_MODE_SPECTATING;
    s_m.focusAgent = 0;
    s_m.focusMarker = marker;
    s_m.focusPoint = AvGroundPoint({point.x, point.y}, point.plane);
    RefreshNoNearLabel();
    if (old)
        AvRefreshLabelFlags(old);
    return true;
}

uint32_t AvGetFocusAgent() {
    return ManagerFindAgent(s_m.focusAgent) ? s_m.focusAgent : 0;
}

uint32_t AvGetFocusMarker() {
    return s_m.focusMarker;
}

const MathVec3& AvGetFocusPoint() {
    return s_m.focusPoint;
}

void AvSetFocusPoint(const MathVec3& point) {
    s_m.focusPoint = point;
}

// --- labels, hiding, modes ---

void AvSetLabelMask(uint32_t mask) {
    if (mask == s_m.labelMask)
        return;
    for (AvAgent* view : s_m.table)
        if (view)
            view->SetFlags(AV_FLAG_LABEL, mask && view->Matches(mask, nullptr));
    s_m.labelMask = mask;
}

void AvSetNearLabelMask(uint32_t mask) {
    if (mask == s_m.nearLabelMask)
        return;
    for (AvAgent* view : s_m.table)
        if (view)
            view->SetFlags(AV_FLAG_NEAR_LABEL, mask && view->Matches(mask, nullptr));
    s_m.nearLabelMask = mask;
}

void AvRefreshLabelFlags(AvAgent* view) {
    view->SetFlags(AV_FLAG_LABEL, s_m.labelMask && view->Matches(s_m.labelMask, nullptr));
    view->SetFlags(AV_FLAG_NEAR_LABEL, s_m.nearLabelMask && view->Matches(s_m.nearLabelMask, nullptr));
}

void AvHideAll() {
    if (s_m.hideCount != 0) {
        --s_m.hideCount;
        return;
    }
    AvSelectSuspend(true);
    for (AvAgent* view : s_m.table)
        if (view)
            view->SetFlags(AV_FLAG_HIDDEN, true);
    s_m.hideCount = -1;
}

void AvShowAll() {
    const int32_t was = s_m.hideCount++;
    if (was != -1) {
        if (s_m.hideCount > 0) {
            // More shows than hides: the count stays at shown.
            s_m.hideCount = 0;
        }
        return;
    }
    for (AvAgent* view : s_m.table)
        if (view)
            view->SetFlags(AV_FLAG_HIDDEN, false);
    AvSelectSuspend(false);
}

bool AvAreViewsShown() {
    return s_m.hideCount >= 0;
}

void AvSetMode(uint32_t bits) {
    s_m.viewMode |= bits;
}
void AvClearMode(uint32_t bits) {
    s_m.viewMode &= ~bits;
}
uint32_t AvTestMode(uint32_t bits) {
    return s_m.viewMode & bits;
}
void AvSetFloatTextMode(uint32_t mode) {
    s_m.floatTextMode = mode;
}
uint32_t AvGetFloatTextMode() {
    return s_m.floatTextMode;
}
void AvAlertAdd() {
    ++s_m.alertCount;
}
void AvAlertRelease() {
    ASSERTMSG(s_m.alertCount > 0, "s_refCountAlert");
    --s_m.alertCount;
}
bool AvIsAlert() {
    return s_m.alertCount > 0;
}

// --- the target cycle ---

void AvCycleReset() {
    CycleResetTo(0);
}

AvAgent* AvCycleNearest(uint32_t mask) {
    if (!CycleOrigin())
        return nullptr;
    CycleResetTo(mask);
    AvAgent* best = nullptr;
    float bestScore = 0;
    for (AvAgent* view : s_m.table) {
        float s;
        if (view && CycleScore(view, &s) && (!best || s < bestScore)) {
            best = view;
            bestScore = s;
        }
    }
    return CycleChoose(best);
}

AvAgent* AvCycleNext(uint32_t mask) {
    return CycleStep(mask, true);
}

AvAgent* AvCyclePrev(uint32_t mask) {
    return CycleStep(mask, false);
}

AvAgent* AvCycleScreen(uint32_t mask, bool right) {
    if (!CycleOrigin())
        return nullptr;
    if (mask != s_m.cycle.mask)
        CycleResetTo(mask);
    const AvWorld& w = AvGetWorld();
    if (!w.projectPoint)
        return nullptr;
    const float s = right ? 1.0f : -1.0f;
    float reference = 0;
    MathVec3 p;
    if (AvAgent* current = ManagerFindAgent(s_m.cycle.current))
        if (w.projectPoint(current->Pos(), &p))
            reference = p.x;
    AvAgent* next = nullptr;
    float nextKey = 0;
    AvAgent* wrap = nullptr;
    float wrapKey = 0;
    for (AvAgent* view : s_m.table) {
        float score;
        if (!view || view->Agent() == s_m.cycle.current || !CycleScore(view, &score))
            continue;
        if (!w.projectPoint(view->Pos(), &p) || !(p.z > 0) || p.x < -1 || p.x > 1 || p.y < -1 || p.y > 1)
            continue;
        const float k = s * (p.x - reference);
        if (k > 0 && (!next || k < nextKey)) {
            next = view;
            nextKey = k;
        }
        if (!wrap || s * p.x < wrapKey) {
            wrap = view;
            wrapKey = s * p.x;
        }
    }
    AvAgent* chosen = next ? next : wrap;
    if (!chosen)
        return ManagerFindAgent(s_m.cycle.current);
    return CycleChoose(chosen);
}
