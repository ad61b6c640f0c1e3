// The terrain's per-frame updater (see TrnUpdate.h).
#include "Engine/Map/Terrain/TrnUpdate.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Map/Terrain/TrnLodSelect.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexTask.h"

#include <algorithm>
#include <cmath>

namespace {

// Spreads the building, simplifying and texturing of terrain chunks over many frames, a budget of
// units at a time. Tracking the camera moves the visible rectangle: chunks that leave it are
// released, and chunks that enter it are created and queued under the current generation number. A
// run then takes tasks from the shared manager, and each step either pays its cost and advances or
// reports that the budget is short. Finished chunks collect in the install list until the task key
// changes, and then go in together. Flags on each chunk mirror its place in the queues and lists,
// so the two must change together.
TrnTaskMgr& Tasks(TrnTerrain* t) {
    return t->taskMgr;
}

// Coordinates are unsigned, so only the upper bounds need a test. Callers that step to the left or
// upwards must rule out negative values before converting.
TrnChunk* ChunkAt(TrnTerrain* t, TrnCoord c) {
    if (c.x >= t->chunkMgr.m_gridDims[0] || c.y >= t->chunkMgr.m_gridDims[1])
        return nullptr;
    return TrnChunkGet(&t->chunkMgr, c);
}

// Takes null as not built, so the result of a chunk lookup can be passed straight in.
bool Built(const TrnChunk* c) {
    return c && c->FlagTest(CHUNK_FLAG_BUILT);
}

// A cell of a 1536- or 3072-unit grid; far-off positions are clamped so
// that the conversion stays defined.
int32_t Cell(float offset, float size) {
    // Rounds down and not towards zero, so a point just left of the map is in cell -1 and not in
    // cell 0. The bounds of a billion fit in int32_t; NaN would pass through the clamp, so callers
    // must give finite offsets.
    const float f = std::floor(offset / size);
    return int32_t(std::clamp(f, -1e9f, 1e9f));
}

int32_t FloorDiv2(int32_t v) {
    // Plain division rounds towards zero, which would put half cells -1 and 0 in the same cell.
    // Here -1 gives -1, -3 gives -2 and -4 gives -2.
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

// The flag stands for membership of the install list, so a chunk is listed once however many tasks
// finish for it. ReleaseRect depends on this when it looks for the entry.
void QueueInstall(TrnUpdater* u, TrnChunk* c) {
    if (Built(c) && !c->FlagTest(CHUNK_FLAG_AWAITING_INSTALL)) {
        c->flags |= CHUNK_FLAG_AWAITING_INSTALL;
        u->installList.push_back(c->coord);
    }
}

// A chunk can get here through its own triangulation and again through a neighbour's; the flag
// keeps it from being listed twice. The chunk must not be null.
void QueueModeling(TrnUpdater* u, TrnChunk* c) {
    if (!c->FlagTest(CHUNK_FLAG_AWAITING_MODELING)) {
        c->flags |= CHUNK_FLAG_AWAITING_MODELING;
        u->modelingList.push_back(c->coord);
    }
}

// Sets the flags and adds the three records under one key. Decimation is not tied to a chunk, so
// callers queue it once themselves after their loop.
void QueueChunkWork(TrnTerrain* t, TrnChunk* c, TrnCoord coord, uint32_t key) {
    c->flags |= CHUNK_FLAG_BUILD_QUEUED | CHUNK_FLAG_PREDECIMATE_QUEUED | CHUNK_FLAG_TEXTURE_QUEUED;
    TrnTaskAdd(&Tasks(t), TASK_BUILD, key, coord);
    TrnTaskAdd(&Tasks(t), TASK_PREDECIMATE, key, coord);
    TrnTaskAdd(&Tasks(t), TASK_TEXTURE, key, coord);
}

// Creates and queues the chunks of a rectangle. Bit 0 of flags marks them for first-build work,
// bit 1 adds a light task; a chunk whose build is already queued is passed over.
void RequestRect(TrnTerrain* t, const TrnRect& r, uint32_t flags) {
    if (r.Empty())
        return;
    TrnUpdater& u = t->updater;
    bool queued = false;
    TrnChunkIter it;
    TrnChunkIterBegin(&it, &t->chunkMgr, r.x0, r.y0, r.x1, r.y1);
    TrnCoord coord;
    while (TrnChunkIterNext(&it, &coord)) {
        TrnChunk* c = TrnChunkCreate(&t->chunkMgr, coord);
        if (c->FlagTest(CHUNK_FLAG_BUILD_QUEUED))
            continue;
        if (flags & 1)
            c->flags |= CHUNK_FLAG_FIRST_BUILD;
        QueueChunkWork(t, c, coord, u.generation);
        if (flags & 2) {
            c->flags |= CHUNK_FLAG_LIGHT_QUEUED;
            TrnTaskAdd(&Tasks(t), TASK_LIGHT, u.generation, coord);
        }
        queued = true;
    }
    // One decimate record serves the whole batch, since that task works through lists kept on the
    // updater. None is added when every chunk was passed over.
    if (queued)
        TrnTaskAddDecimate(&Tasks(t), TASK_DECIMATE, u.generation);
}

// Unlike RequestRect, this creates nothing and touches only built chunks. Bit 0 of flags asks for
// a rebuild, bit 1 for relighting; chunks that do not qualify for a rebuild get a texture task
// instead.
void RequeueRect(TrnTerrain* t, const TrnRect& r, uint32_t flags) {
    if (r.Empty())
        return;
    TrnUpdater& u = t->updater;
    bool decimate = false;
    TrnChunkIter it;
    TrnChunkIterBegin(&it, &t->chunkMgr, r.x0, r.y0, r.x1, r.y1);
    TrnCoord coord;
    while (TrnChunkIterNext(&it, &coord)) {
        TrnChunk* c = TrnChunkGet(&t->chunkMgr, coord);
        if (!Built(c))
            continue;
        // The record goes in without CHUNK_FLAG_LIGHT_QUEUED, so a release cannot rely on that
        // flag to find light tasks.
        if (flags & 2)
            TrnTaskAdd(&Tasks(t), TASK_LIGHT, u.generation, coord);
        // Only high-detail chunks with no build queued are rebuilt. The others just get new
        // textures, unless a texture task is already waiting.
        if ((flags & 1) && c->FlagTest(CHUNK_FLAG_HIGH_DETAIL) && !c->FlagTest(CHUNK_FLAG_BUILD_QUEUED)) {
            QueueChunkWork(t, c, coord, u.generation);
            decimate = true;
        } else if (!c->FlagTest(CHUNK_FLAG_TEXTURE_QUEUED)) {
            c->flags |= CHUNK_FLAG_TEXTURE_QUEUED;
            TrnTaskAdd(&Tasks(t), TASK_TEXTURE, u.generation, coord);
        }
    }
    if (decimate)
        TrnTaskAddDecimate(&Tasks(t), TASK_DECIMATE, u.generation);
}

void DecimateFinish(TrnTerrain* t);

// Takes the chunks of a rectangle out of every queue, list and neighbour link before destroying
// them. Tasks find chunks by coordinate, so a record left behind would act on whatever is at that
// coordinate later.
void ReleaseRect(TrnTerrain* t, const TrnRect& r) {
    if (r.Empty())
        return;
    TrnUpdater& u = t->updater;
    TrnTaskMgr& tasks = Tasks(t);
    // A decimate pass may be halfway through its lists, with neighbours still waiting for split
    // data. It is run to its end while all its chunks still exist.
    if (tasks.m_activeTask == TASK_DECIMATE)
        DecimateFinish(t);
    // Coordinates inside the rectangle are invalidated with -1, which no chunk can have, so the
    // vertex buffer is not taken for that of a chunk created later in the same place.
    if (u.vertexChunk[0] >= int32_t(r.x0) && u.vertexChunk[0] < int32_t(r.x1) && u.vertexChunk[1] >= int32_t(r.y0) &&
        u.vertexChunk[1] < int32_t(r.y1))
        u.vertexChunk[0] = -1;
    TrnChunkIter it;
    TrnChunkIterBegin(&it, &t->chunkMgr, r.x0, r.y0, r.x1, r.y1);
    TrnCoord coord;
    while (TrnChunkIterNext(&it, &coord)) {
        TrnChunk* c = TrnChunkGet(&t->chunkMgr, coord);
        if (!c)
            continue;
        // An active task is the one at the front of its queue, so a pop removes the right record.
        // BuildStep1 has already cleared the queued flag, which means the loop below would not
        // find this build. The pending vertices belong to it and go too.
        if (c->FlagTest(CHUNK_FLAG_BUILD_ACTIVE)) {
            TrnTaskPop(&tasks, TASK_BUILD);
            c->flags &= ~CHUNK_FLAG_BUILD_ACTIVE;
            u.pendingHigh.reset();
        } else if (c->FlagTest(CHUNK_FLAG_TEXTURE_ACTIVE)) {
            TrnTaskPop(&tasks, TASK_TEXTURE);
            TrnTexDropWork(t);
            c->flags &= ~CHUNK_FLAG_TEXTURE_ACTIVE;
        }
        static const struct {
            uint32_t flag, kind;
        } kQueued[] = {{CHUNK_FLAG_BUILD_QUEUED, TASK_BUILD},
                       {CHUNK_FLAG_PREDECIMATE_QUEUED, TASK_PREDECIMATE},
                       {CHUNK_FLAG_LIGHT_QUEUED, TASK_LIGHT},
                       {CHUNK_FLAG_TEXTURE_QUEUED, TASK_TEXTURE}};
        for (const auto& q : kQueued)
            if (c->FlagTest(q.flag))
                TrnTaskRemoveAt(&tasks, q.kind, coord);
        // Light records queued without their flag (relighting) go too.
        TrnTaskRemoveAt(&tasks, TASK_LIGHT, coord);
        c->flags &= ~(CHUNK_FLAG_BUILD_QUEUED | CHUNK_FLAG_PREDECIMATE_QUEUED | CHUNK_FLAG_LIGHT_QUEUED |
                      CHUNK_FLAG_TEXTURE_QUEUED);
        if (c->FlagTest(CHUNK_FLAG_AWAITING_INSTALL)) {
            auto at = std::find_if(u.installList.begin(), u.installList.end(),
                                   [&](TrnCoord k) { return k.x == coord.x && k.y == coord.y; });
            ASSERTMSG(at != u.installList.end(), "ptr != term");
            *at = u.installList.back();
            u.installList.pop_back();
        }
        // Directions are paired so that d ^ 1 is the opposite one: 0 and 1 are left and right, 2
        // and 3 are up and down. The neighbour's pointer back to this chunk has to go before the
        // chunk does, and its edge bit with it.
        for (uint32_t d = 0; d < DIRECTIONS; ++d)
            if (TrnChunk* n = c->neighbours[d]) {
                n->neighbours[d ^ 1] = nullptr;
                n->edgeBits &= uint8_t(~(1u << (d ^ 1)));
            }
        TrnChunkDestroy(&t->chunkMgr, coord);
    }
}

// Links a chunk with its built neighbours in both directions. A neighbour built later makes the
// link itself when its turn comes, so the order of building does not matter.
void LinkNeighbours(TrnTerrain* t, TrnChunk* c) {
    const int32_t dx[DIRECTIONS] = {-1, 1, 0, 0}, dy[DIRECTIONS] = {0, 0, -1, 1};
    for (uint32_t d = 0; d < DIRECTIONS; ++d) {
        // Widened to 64 bits so that the step left from column 0 gives -1 and not a huge unsigned
        // value.
        const int64_t x = int64_t(c->coord.x) + dx[d], y = int64_t(c->coord.y) + dy[d];
        TrnChunk* n = nullptr;
        if (x >= 0 && y >= 0)
            n = ChunkAt(t, {uint32_t(x), uint32_t(y)});
        if (Built(n)) {
            c->neighbours[d] = n;
            n->neighbours[d ^ 1] = c;
            // An edge bit tells a chunk that the neighbour on that side holds splits for the
            // shared edge. Both directions are checked, as either chunk may already have some.
            if (!c->splitLists[d].empty())
                n->edgeBits |= uint8_t(1u << (d ^ 1));
            if (!n->splitLists[d ^ 1].empty())
                c->edgeBits |= uint8_t(1u << d);
        } else {
            c->neighbours[d] = nullptr;
        }
    }
}

// Carries what is left of a run's budget from step to step. A step that returns 0 could not pay,
// and its task keeps its place and phase for a later run.
struct Run {
    TrnTerrain* t;
    int64_t units;
};

// First half of a build: sets up a new chunk and makes its vertices. The cost is checked before
// anything changes, so a refusal leaves the chunk as it was.
uint32_t BuildStep1(Run* run, TrnTask* task) {
    TrnTerrain* t = run->t;
    TrnChunk* c = ChunkAt(t, task->coord);
    ASSERTMSG(c, "chunk");
    const bool high = c->FlagTest(CHUNK_FLAG_HIGH_DETAIL);
    const int64_t cost = high ? TRN_COST_BUILD1_HIGH : TRN_COST_BUILD1;
    if (run->units < cost)
        return 0;
    run->units -= cost;
    // A rebuild skips this part, as origin, links and corner heights do not change.
    // CHUNK_FLAG_BUILT is set last, because other chunks link to this one as soon as they see it.
    if (!Built(c)) {
        TrnChunkSetOrigin(c, task->coord, t->mapRect);
        LinkNeighbours(t, c);
        const int32_t sx = int32_t(task->coord.x * CHUNK_SIZE), sy = int32_t(task->coord.y * CHUNK_SIZE);
        TrnChunkSetCorners(c, TrnSampleHeight(t, sx, sy), TrnSampleHeight(t, sx + 32, sy),
                           TrnSampleHeight(t, sx, sy + 32), TrnSampleHeight(t, sx + 32, sy + 32));
        TrnChunkUpdateDetail(c, t->updater.camera, TrnGetTexQuality());
        c->flags |= CHUNK_FLAG_BUILT;
    }
    // The flag is read again and not taken from high, because TrnChunkUpdateDetail has run since.
    // The variable only sets the price.
    if (c->FlagTest(CHUNK_FLAG_HIGH_DETAIL)) {
        t->updater.pendingHigh = TrnBuildHighDetailVertices(t, task->coord);
        TrnTexFillCellLayers(t, task->coord, t->updater.pendingHigh.get());
    } else
        TrnBuildVertices(t, task->coord);
    // Going from queued to active tells ReleaseRect that the front record and the pending vertices
    // belong to this chunk. Phase 1 sends the task to BuildStep2, perhaps in a later run.
    c->flags = (c->flags & ~CHUNK_FLAG_BUILD_QUEUED) | CHUNK_FLAG_BUILD_ACTIVE;
    task->phase = 1;
    return 1;
}

// Second half of a build: turns the vertices into a geoset and leaves it pending for installation.
// The geoset being drawn is not touched here.
uint32_t BuildStep2(Run* run, TrnTask* task) {
    TrnTerrain* t = run->t;
    TrnUpdater& u = t->updater;
    TrnChunk* c = ChunkAt(t, task->coord);
    ASSERTMSG(Built(c), "ChunkIsBuilt(chunk)");
    const bool high = c->FlagTest(CHUNK_FLAG_HIGH_DETAIL);
    const bool first = c->FlagTest(CHUNK_FLAG_FIRST_BUILD);
    const int64_t cost = first ? (high ? TRN_COST_BUILD2_FIRST_HIGH : TRN_COST_BUILD2_FIRST)
                               : (high ? TRN_COST_BUILD2_HIGH : TRN_COST_BUILD2);
    if (run->units < cost)
        return 0;
    run->units -= cost;
    // The error and peak fields are computed only on a first build; clearing the flag also makes
    // later builds cheaper.
    if (first) {
        TrnChunkComputeErrorField(t, c);
        TrnChunkComputePeakField(t, c);
        c->flags &= ~CHUNK_FLAG_FIRST_BUILD;
    }
    HGrGeoset geoset = nullptr;
    if (high && u.pendingHigh) {
        static uint16_t s_quads[TRN_QUAD_INDICES];
        TrnQuadIndicesFill(s_quads);
        geoset = GrGeosetCreate(TRN_HIGH_VERTICES, TRN_HIGH_VERTEX_FVF, u.pendingHigh.get(), TRN_QUAD_INDICES, s_quads,
                                0);
        u.pendingHigh.reset();
        c->flags |= CHUNK_FLAG_GEOSET_HIGH_DETAIL;
    } else {
        if (high) {
            // The high-detail array went with a release; build plainly.
            c->flags &= ~CHUNK_FLAG_HIGH_DETAIL;
        }
        // The vertex buffer belongs to the updater and not to the chunk, so it is filled for this
        // chunk right before the geoset is created from it.
        TrnBuildVertices(t, task->coord);
        geoset = GrGeosetCreate(CHUNK_VERTS, TRN_VERTEX_FVF, u.vertices.get(), 0, nullptr, 0);
        c->flags &= ~CHUNK_FLAG_GEOSET_HIGH_DETAIL;
    }
    // A rebuild can finish before the previous geoset was installed. That one is closed here, or
    // its handle would be lost when the slot is overwritten.
    if (c->handles[CHUNK_GEOSET_PENDING])
        HandleClose(c->handles[CHUNK_GEOSET_PENDING]);
    c->handles[CHUNK_GEOSET_PENDING] = HandleRecOf(geoset);
    c->flags = (c->flags & ~CHUNK_FLAG_BUILD_ACTIVE) | CHUNK_FLAG_GEOMETRY_CHANGED;
    QueueInstall(&u, c);
    TrnTaskPop(&Tasks(t), TASK_BUILD);
    return 1;
}

// About 1.4 units per leaf plus 200, capped at 1000: 100 leaves cost 339, and the cap holds from
// 572 leaves on. A budget of 1 buys 1000 units, so a fresh run can pay for even the largest chunk.
uint32_t TriangulateCost(const TrnChunk* c) {
    return std::min((c->current.leafCount * 1433u + 204800u) / 1024u, 1000u);
}

// Three phases: triangulate the listed chunks, pass their edge splits on to neighbours, then
// rebuild indices. Each keeps its position on the updater, so a run that ends in the middle
// continues at the same entry.
uint32_t DecimateStep(Run* run, TrnTask* task) {
    TrnTerrain* t = run->t;
    TrnUpdater& u = t->updater;
    switch (task->phase) {
    case 0:
        for (; u.resumeTri < u.triList.size(); ++u.resumeTri) {
            TrnChunk* c = ChunkAt(t, u.triList[u.resumeTri]);
            // The list may name a chunk that was released after it was added, or one that no
            // longer needs the work; either costs nothing.
            if (!Built(c) || !c->FlagTest(CHUNK_FLAG_AWAITING_TRIANGULATION))
                continue;
            const int64_t cost = TriangulateCost(c);
            // Returning before the index moves on means that this chunk is tried again in the next
            // run.
            if (run->units < cost)
                return 0;
            run->units -= cost;
            TrnChunkTriangulate(&t->chunkMgr, c, &u.sendList);
            QueueModeling(&u, c);
            QueueInstall(&u, c);
        }
        // With no splits to pass on, the second phase is skipped.
        task->phase = u.sendList.empty() ? 2 : 1;
        return 1;
    case 1:
        for (; u.resumeSend < u.sendList.size(); ++u.resumeSend) {
            const TrnSend s = u.sendList[u.resumeSend];
            TrnChunk* c = ChunkAt(t, {s.x, s.y});
            if (!c)
                continue;
            TrnChunk* n = c->neighbours[s.direction];
            // A missing neighbour is free of charge. Otherwise the neighbour is modelled and
            // installed again, because its border must match the new splits.
            if (Built(c) && Built(n)) {
                if (run->units < TRN_COST_SEND)
                    return 0;
                run->units -= TRN_COST_SEND;
                QueueModeling(&u, n);
                QueueInstall(&u, n);
            }
            // Cleared whether or not a neighbour was there, since in both cases nothing is left to
            // send that way.
            c->m_splitsToBeSent &= uint8_t(~(1u << s.direction));
        }
        task->phase = 2;
        return 1;
    case 2:
        for (; u.resumeModeling < u.modelingList.size(); ++u.resumeModeling) {
            TrnChunk* c = ChunkAt(t, u.modelingList[u.resumeModeling]);
            if (!Built(c) || !c->FlagTest(CHUNK_FLAG_AWAITING_MODELING))
                continue;
            // Each leaf costs one unit on top of a base of 100, up to 1000: 250 leaves cost 350.
            const int64_t cost = std::min(c->drawing->leafCount + 100u, 1000u);
            if (run->units < cost)
                return 0;
            run->units -= cost;
            TrnChunkBuildIndices(c);
        }
        TrnTaskPop(&Tasks(t), TASK_DECIMATE);
        // Lists and resume positions are reset together. A position left over would make the next
        // pass skip the first entries of its new lists.
        u.sendList.clear();
        u.triList.clear();
        u.modelingList.clear();
        u.resumeModeling = u.resumeSend = u.resumeTri = 0;
        return 1;
    default: FATAL("No valid case for switch variable 'phase'"); return 0;
    }
}

// Runs the active decimate task to its end at once. The budget is far beyond what the lists can
// cost, so no step is refused, and each call completes one phase until the last one pops the task.
void DecimateFinish(TrnTerrain* t) {
    Run run = {t, 5000000000LL};
    while (Tasks(t).m_activeTask == TASK_DECIMATE) {
        TrnTask* task = TrnTaskFront(&Tasks(t), TASK_DECIMATE);
        ASSERTMSG(task, "task");
        DecimateStep(&run, task);
    }
}

// A chunk's texture task runs in steps (TrnTexTaskStep).
uint32_t TextureStep(Run* run, TrnTask* task) {
    TrnTerrain* t = run->t;
    TrnChunk* c = ChunkAt(t, task->coord);
    // A record whose chunk is gone or not built falls through to the pop, so it cannot block the
    // queue.
    if (Built(c)) {
        // The level is fixed when the task begins, so a change of textureLevel between runs does
        // not alter work already under way.
        if (task->phase == TRN_TEX_PHASE_BEGIN)
            c->textureLevelCurrent = c->textureLevel;
        c->flags |= CHUNK_FLAG_TEXTURE_ACTIVE;
        if (!TrnTexTaskStep(t, c, task, &run->units))
            return 0;
        // A phase was completed but more remain, so the record stays at the front. Only the last
        // phase queues the install and clears both flags.
        if (task->phase != TRN_TEX_PHASE_DONE)
            return 1;
        QueueInstall(&t->updater, c);
        c->flags &= ~(CHUNK_FLAG_TEXTURE_QUEUED | CHUNK_FLAG_TEXTURE_ACTIVE);
    }
    TrnTaskPop(&Tasks(t), TASK_TEXTURE);
    return 1;
}

// Installs all the chunks finished so far. The assertion holds because ReleaseRect takes a chunk
// off the list before destroying it.
void InstallAll(TrnTerrain* t) {
    TrnUpdater& u = t->updater;
    for (TrnCoord k : u.installList) {
        TrnChunk* c = ChunkAt(t, k);
        ASSERTMSG(Built(c) && c->FlagTest(CHUNK_FLAG_AWAITING_INSTALL),
                  "ChunkIsBuilt(chunk) && chunk->FlagTest(CHUNK_FLAG_AWAITING_INSTALL)");
        TrnChunkInstall(c, t);
    }
    u.installList.clear();
}

// Two switches must both allow a run: the terrain's own suspend flag and the global setting.
bool RunAllowed(const TrnTerrain* t) {
    return !(t->updater.flags & TRN_UPDATE_SUSPENDED) && TrnUpdatesEnabled();
}

// The run loop, without the permission check, which is left to the caller. A budget of 0 means the
// user's setting or the current pacing, whichever is larger.
void RunTasksUnchecked(TrnTerrain* t, uint32_t budget) {
    TrnUpdater& u = t->updater;
    TrnTaskMgr& tasks = Tasks(t);
    // An idle terrain may still owe a detail pass. If that queues nothing and no chunk waits for
    // installation, the run ends here and the pacing stays unchanged.
    if (!TrnTaskCount(tasks) && (u.flags & TRN_UPDATE_DETAIL_DUE)) {
        TrnRequeueDetail(t);
        if (!TrnTaskCount(tasks) && u.installList.empty())
            return;
    }
    const int64_t setting = budget ? budget : std::max<uint32_t>(TrnBudgetSetting(), u.pacing);
    const int64_t start = setting * 1000;
    Run run = {t, start};
    // Applies to the next run, as this one's budget is already set. After a jump the pacing drops
    // to normal at once; other raised values fall by one per run.
    u.pacing = u.pacing == TRN_PACING_JUMP ? TRN_PACING_NORMAL : std::max(TRN_PACING_NORMAL, u.pacing - 1);
    while (run.units > 0) {
        const uint32_t key = TrnTaskCurrentKey(&tasks);
        // The key is the generation the tasks were queued under. Installing only when it changes
        // puts the chunks of one camera step on screen together instead of one by one.
        if (key != u.lastKey) {
            InstallAll(t);
            u.lastKey = key;
            if (u.flags & TRN_UPDATE_DETAIL_DUE) {
                // The pass may queue work after everything ran: pick it up
                // in this run.
                TrnRequeueDetail(t);
                TrnTaskCurrentKey(&tasks);
            }
        }
        uint32_t result = 0;
        switch (tasks.m_activeTask) {
        case TASK_BUILD: {
            TrnTask* task = TrnTaskFront(&tasks, TASK_BUILD);
            ASSERTMSG(task, "task");
            if (task->phase == 0)
                result = BuildStep1(&run, task);
            else if (task->phase == 1)
                result = BuildStep2(&run, task);
            else
                FATAL("No valid case for switch variable 'task->phase'");
            break;
        }
        case TASK_PREDECIMATE: {
            // This leaves the switch with result still 0, which ends the run below. The task stays
            // queued and unpaid.
            if (run.units < TRN_COST_PREDECIMATE)
                break;
            run.units -= TRN_COST_PREDECIMATE;
            TrnTask* task = TrnTaskFront(&tasks, TASK_PREDECIMATE);
            ASSERTMSG(task, "task");
            TrnChunk* c = ChunkAt(t, task->coord);
            // Adds to the list that the decimate task's first phase reads, so the predecimate
            // tasks of a batch have to run before its decimate task.
            if (Built(c)) {
                c->flags &= ~CHUNK_FLAG_PREDECIMATE_QUEUED;
                TrnChunkPredecimate(c, u.camera, &u.triList);
            }
            TrnTaskPop(&tasks, TASK_PREDECIMATE);
            result = 1;
            break;
        }
        case TASK_DECIMATE: {
            TrnTask* task = TrnTaskFront(&tasks, TASK_DECIMATE);
            ASSERTMSG(task, "task");
            result = DecimateStep(&run, task);
            break;
        }
        case TASK_LIGHT: {
            if (run.units < TRN_COST_LIGHT)
                break;
            run.units -= TRN_COST_LIGHT;
            TrnTask* task = TrnTaskFront(&tasks, TASK_LIGHT);
            ASSERTMSG(task, "task");
            // The light is baked with the payload; relighting comes with the
            // texture manager's light changes.
            if (TrnChunk* c = ChunkAt(t, task->coord))
                c->flags &= ~CHUNK_FLAG_LIGHT_QUEUED;
            TrnTaskPop(&tasks, TASK_LIGHT);
            result = 1;
            break;
        }
        case TASK_TEXTURE: {
            TrnTask* task = TrnTaskFront(&tasks, TASK_TEXTURE);
            ASSERTMSG(task, "task");
            result = TextureStep(&run, task);
            break;
        }
        // Nothing is left to do, so the unspent units are dropped; only what was used goes into
        // the total.
        case TASK_NONE:
            u.unitsSpent += uint64_t(start - run.units);
            return;
        default: FATAL("No valid case for switch variable 'taskType'"); return;
        }
        // Once the queue is empty, generations start again from 0. Setting lastKey to 0xFFFFFFFF
        // makes a reused low key count as a change, so finished chunks are not left waiting.
        if (!TrnTaskCount(tasks)) {
            u.generation = 0;
            u.lastKey = 0xFFFFFFFF;
        }
        // A refused step ends the run even if a cheaper task is queued, since going round again
        // would meet the same task at the front.
        if (!result || run.units < 1)
            break;
    }
    u.unitsSpent += uint64_t(start - run.units);
}

}  // namespace

void TrnUpdaterInit(TrnUpdater* updater) {
    *updater = TrnUpdater{};
}

void TrnUpdaterFree(TrnUpdater* updater) {
    updater->installList.clear();
    updater->modelingList.clear();
    updater->sendList.clear();
    updater->triList.clear();
    updater->pendingHigh.reset();
}

void TrnSetViewRadius(TrnUpdater* updater, float distance) {
    // The import checks the distance; clamp so that no float reaches the
    // conversion out of range.
    const float chunks = std::clamp(distance / CHUNK_WORLD_SIZE, 0.0f, 1e6f);
    // Whole chunks, rounded to nearest and raised to the minimum. The new radius has no effect on
    // the visible rectangle until TrnMoveVisibleRect next runs.
    updater->viewRadius = std::max(MathRoundToUnsigned(chunks), TRN_VIEW_RADIUS_MIN);
}

// Records the camera and queues what its movement calls for, without running any task. The
// distance and cell comparisons need the previous position, so the new one is stored last.
void TrnTrackCamera(TrnTerrain* t, const MathVec3& p, const MathVec3& view, bool runTasks) {
    TrnUpdater& u = t->updater;
    // A camera that is not a position leaves everything as it was.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return;
    const int32_t hx = Cell(p.x - t->mapRect.x0, TRN_HALF_CHUNK);
    // Rows count downwards from the map's top edge, so y is subtracted from y1.
    const int32_t hy = Cell(t->mapRect.y1 - p.y, TRN_HALF_CHUNK);

    // The camera's chunk and the three beside it on the camera's side.
    static const int32_t kOffsets[4][4][2] = {{{-1, -1}, {0, -1}, {-1, 0}, {0, 0}},
                                              {{0, -1}, {1, -1}, {1, 0}, {0, 0}},
                                              {{-1, 0}, {-1, 1}, {0, 1}, {0, 0}},
                                              {{1, 0}, {0, 1}, {1, 1}, {0, 0}}};
    const int32_t cx = FloorDiv2(hx), cy = FloorDiv2(hy);
    // Picks the quarter of the chunk the camera is in: bit 0 for the right half, bit 1 for the
    // lower. Half cells (5, 8) give chunk (2, 4) and quarter 1, so the chunks above, to the upper
    // right and to the right are looked at, then the camera's own.
    const uint32_t q = uint32_t(hx - 2 * cx) + 2 * uint32_t(hy - 2 * cy);
    u.flags &= ~TRN_UPDATE_HIGH_DETAIL_NEAR;
    for (const auto& o : kOffsets[q]) {
        const int64_t x = int64_t(cx) + o[0], y = int64_t(cy) + o[1];
        if (x < 0 || y < 0 || x >= t->gridDims[0] || y >= t->gridDims[1])
            continue;
        const TrnChunk* c = TrnChunkGet(&t->chunkMgr, {uint32_t(x), uint32_t(y)});
        if (c && c->FlagTest(CHUNK_FLAG_HIGH_DETAIL_PENDING)) {
            u.flags |= TRN_UPDATE_HIGH_DETAIL_NEAR;
            break;
        }
    }

    const float dx = p.x - u.camera.x, dy = p.y - u.camera.y;
    // A jump outranks nearby high detail. Distances are compared squared and in the ground plane
    // only.
    uint32_t pacing = dx * dx + dy * dy > TRN_JUMP2                     ? TRN_PACING_JUMP
                      : (u.flags & TRN_UPDATE_HIGH_DETAIL_NEAR) ? TRN_PACING_HIGH_DETAIL
                                                                        : TRN_PACING_NORMAL;
    // The last call ran no tasks, so its pacing was never used. Keeping the larger value stops a
    // jump from being forgotten when the next frame's movement is small.
    if (u.flags & TRN_UPDATE_NO_TASKS) {
        pacing = std::max(pacing, u.pacing);
        u.flags &= ~TRN_UPDATE_NO_TASKS;
    }
    u.pacing = pacing;
    if (!runTasks)
        u.flags |= TRN_UPDATE_NO_TASKS;

    if (hx != u.halfCell[0] || hy != u.halfCell[1]) {
        // The generation goes up before the rectangle moves, so chunks requested by the move carry
        // the new key. Crossing half a chunk is enough for a detail pass, but the rectangle moves
        // only with a whole one.
        ++u.generation;
        u.halfCell[0] = hx;
        u.halfCell[1] = hy;
        const int32_t ccx = Cell(p.x - t->mapRect.x0, CHUNK_WORLD_SIZE);
        const int32_t ccy = Cell(t->mapRect.y1 - p.y, CHUNK_WORLD_SIZE);
        if (ccx != u.cameraCell[0] || ccy != u.cameraCell[1]) {
            u.cameraCell[0] = ccx;
            u.cameraCell[1] = ccy;
            TrnMoveVisibleRect(t, ccx, ccy);
        }
        u.flags |= TRN_UPDATE_DETAIL_DUE;
    }
    u.camera = p;
    u.view = view;
}

void TrnMoveVisibleRect(TrnTerrain* t, int32_t cx, int32_t cy) {
    TrnUpdater& u = t->updater;
    const int64_t a = std::min<int64_t>(int64_t(float(u.viewRadius) * TrnGetRadiusScale()), TRN_VIEW_RADIUS_MAX);
    const int64_t gx = t->gridDims[0], gy = t->gridDims[1];
    auto clampX = [&](int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, gx)); };
    auto clampY = [&](int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, gy)); };
    // The far edges are exclusive, which makes the square 2a + 1 chunks wide: centre 10 with
    // radius 3 covers 7 up to but not including 14. Parts beyond the map are clamped away.
    TrnRect n = {clampX(cx - a), clampY(cy - a), clampX(int64_t(cx) + a + 1), clampY(int64_t(cy) + a + 1)};
    // All empty rectangles are brought to one form, so that the comparison below sees no change
    // while the camera stays far off the map.
    if (n.Empty())
        n = {};
    const TrnRect o = u.visible;
    if (n == o)
        return;
    const TrnRect i = {std::max(o.x0, n.x0), std::max(o.y0, n.y0), std::min(o.x1, n.x1), std::min(o.y1, n.y1)};
    if (!o.Empty() && !n.Empty() && !i.Empty()) {
        // The exact differences: the columns on either side over the full
        // height, then the rows above and below within the shared columns.
        ReleaseRect(t, {o.x0, o.y0, i.x0, o.y1});
        ReleaseRect(t, {i.x1, o.y0, o.x1, o.y1});
        ReleaseRect(t, {i.x0, o.y0, i.x1, i.y0});
        ReleaseRect(t, {i.x0, i.y1, i.x1, o.y1});
        RequestRect(t, {n.x0, n.y0, i.x0, n.y1}, 0);
        RequestRect(t, {i.x1, n.y0, n.x1, n.y1}, 0);
        RequestRect(t, {i.x0, n.y0, i.x1, i.y0}, 0);
        RequestRect(t, {i.x0, i.y1, i.x1, n.y1}, 0);
    } else {
        // With no overlap, or with one side empty, there is nothing to keep.
        ReleaseRect(t, o);
        RequestRect(t, n, 0);
    }
    u.visible = n;
}

// Works out each visible chunk's detail again for the current camera and queues the work that
// follows from it. The due flag is cleared first, so one movement leads to one pass.
void TrnRequeueDetail(TrnTerrain* t) {
    TrnUpdater& u = t->updater;
    u.flags &= ~TRN_UPDATE_DETAIL_DUE;
    const TrnRect& r = u.visible;
    if (r.Empty())
        return;
    bool any = false;
    TrnChunkIter it;
    TrnChunkIterBegin(&it, &t->chunkMgr, r.x0, r.y0, r.x1, r.y1);
    TrnCoord coord;
    while (TrnChunkIterNext(&it, &coord)) {
        TrnChunk* c = TrnChunkGet(&t->chunkMgr, coord);
        if (!Built(c))
            continue;
        any = true;
        const TrnDetailChange change = TrnChunkUpdateDetail(c, u.camera, TrnGetTexQuality());
        if (change == TRN_DETAIL_REBUILD && !c->FlagTest(CHUNK_FLAG_BUILD_QUEUED)) {
            QueueChunkWork(t, c, coord, u.generation);
        } else if (change == TRN_DETAIL_RETEXTURE && !c->FlagTest(CHUNK_FLAG_TEXTURE_QUEUED)) {
            c->flags |= CHUNK_FLAG_TEXTURE_QUEUED;
            TrnTaskAdd(&Tasks(t), TASK_TEXTURE, u.generation, coord);
        }
        // Predecimation depends on the camera, so every built chunk gets it, even if its detail
        // did not change. A chunk queued for rebuilding just above already has the flag and is not
        // queued twice.
        if (!c->FlagTest(CHUNK_FLAG_PREDECIMATE_QUEUED)) {
            c->flags |= CHUNK_FLAG_PREDECIMATE_QUEUED;
            TrnTaskAdd(&Tasks(t), TASK_PREDECIMATE, u.generation, coord);
        }
    }
    if (any)
        TrnTaskAddDecimate(&Tasks(t), TASK_DECIMATE, u.generation);
}

// While updates are off, nothing runs but camera tracking still queues work, which waits until
// they are on again.
void TrnRunTasks(TrnTerrain* t, uint32_t budget) {
    ASSERTMSG(t, "terrainPtr");
    ASSERTMSG(t->type == TERRAIN_TYPE_CLIENT, "terrainPtr->type == TERRAIN_TYPE_CLIENT");
    if (!RunAllowed(t))
        return;
    RunTasksUnchecked(t, budget);
}

void TrnUpdateFrame(TrnTerrain* t, const MathVec3& camera, const MathVec3& view, bool runTasks) {
    ASSERTMSG(t, "terrainPtr");
    ASSERTMSG(t->type == TERRAIN_TYPE_CLIENT, "terrainPtr->type == TERRAIN_TYPE_CLIENT");
    // The camera comes first, so this frame's tasks are measured from the new position.
    TrnTrackCamera(t, camera, view, runTasks);
    if (runTasks)
        TrnRunTasks(t, 0);
}

void TrnFlushTasks(TrnUpdater* updater, TrnTerrain* t) {
    ASSERT(updater == &t->updater);
    // A single run with a large budget, subject to the same switches as a normal one. While
    // updates are suspended it does nothing.
    if (TrnTaskCount(t->taskMgr))
        TrnRunTasks(t, TRN_FLUSH_BUDGET);
}

// Goes round the suspend check, because the caller needs the chunk now. After a jump one large run
// is made and its outcome is not checked; otherwise runs repeat until the chunk has been
// triangulated or the queue is empty.
void TrnWaitForChunk(TrnTerrain* t, TrnChunk* chunk, uint32_t budget) {
    TrnUpdater& u = t->updater;
    if (u.pacing == TRN_PACING_JUMP) {
        RunTasksUnchecked(t, TRN_FLUSH_BUDGET);
        return;
    }
    // Each run makes progress while work is queued; the bound only guards
    // against a chunk whose work was cancelled.
    for (uint32_t guard = 0; guard < 10000 && chunk->FlagTest(CHUNK_FLAG_FIRST_TRIANGULATION) &&
                             TrnTaskCount(t->taskMgr);
         ++guard)
        RunTasksUnchecked(t, budget ? budget : TRN_FLUSH_BUDGET);
}

void TrnRequeue(TrnTerrain* t, const TrnRect& rect, uint32_t flags) {
    // A new generation sets this work apart from what is already queued, so it is installed as a
    // group of its own.
    ++t->updater.generation;
    RequeueRect(t, rect, flags);
}

void TrnRequeueAll(TrnTerrain* t, const TrnRect& rect, uint32_t flags) {
    TrnUpdater& u = t->updater;
    ++u.generation;
    RequestRect(t, rect, flags);
    if (!rect.Empty() && rect.x1 < u.visible.x1) {
        // Up to two columns right of the rectangle are refreshed too, within the visible area.
        // With rect.x1 at 10 those are columns 10 and 11, or only 10 if the visible area ends at
        // 11.
        const TrnRect right = {std::max(u.visible.x0, rect.x1), std::max(u.visible.y0, rect.y0),
                               std::min(rect.x1 + 2, u.visible.x1), std::min(rect.y1, u.visible.y1)};
        RequeueRect(t, right, 1);
    }
}

uint32_t TrnEnableTerrainUpdates(TrnTerrain* t, bool enable) {
    if (enable)
        t->updater.flags &= ~TRN_UPDATE_SUSPENDED;
    else
        t->updater.flags |= TRN_UPDATE_SUSPENDED;
    // Returns the whole flag word, not just the suspend bit.
    return t->updater.flags;
}

// Appends models to the array without clearing it. A null visibleRows means that no chunk is
// masked out.
void TrnGetModels(TrnTerrain* t, const uint32_t* visibleRows, uint32_t wordsPerRow, TArray<HGrModel>* models) {
    ASSERTMSG(models, "models");
    TrnUpdater& u = t->updater;
    const TrnRect& r = u.visible;
    if (r.Empty())
        return;
    TrnChunkIter it;
    TrnChunkIterBegin(&it, &t->chunkMgr, r.x0, r.y0, r.x1, r.y1);
    TrnCoord coord;
    while (TrnChunkIterNext(&it, &coord)) {
        if (visibleRows) {
            // The mask is a 25 x 25 window with the camera's cell at row 12, bit 12. A chunk
            // twelve columns to the left is bit 0, and one thirteen away is left out. All 25 bits
            // fit in a row's first word, so wordsPerRow is only the stride.
            const int64_t row = int64_t(coord.y) - u.cameraCell[1] + 12, bit = int64_t(coord.x) - u.cameraCell[0] + 12;
            if (row < 0 || row > 24 || bit < 0 || bit > 24 || !((visibleRows[size_t(row) * wordsPerRow] >> bit) & 1))
                continue;
        }
        TrnChunk* c = TrnChunkGet(&t->chunkMgr, coord);
        if (!Built(c))
            continue;
        HGrModel border = TrnChunkBorderModel(c, t);
        // A built chunk may have no model yet, so both handles are tested before they are added.
        if (c->handles[CHUNK_MODEL])
            models->Add(HandleFromRec<HGrModel>(c->handles[CHUNK_MODEL]));
        if (border)
            models->Add(border);
    }
}

void TrnPrefsApply(TrnTerrain* t) {
    const uint32_t quality = TrnGetTexQuality();
    if (quality == t->texMgr.quality)
        return;
    // Stored before the work is queued, so that a second call with the same setting returns early.
    // The visible rectangle is passed whole, which leaves no strip on the right for TrnRequeueAll
    // to refresh.
    t->texMgr.quality = quality;
    TrnRequeueAll(t, t->updater.visible, 0);
    t->updater.flags |= TRN_UPDATE_DETAIL_DUE;
    // The change is carried out within this call as far as the flush budget reaches, instead of
    // being spread over the coming frames.
    TrnFlushTasks(&t->updater, t);
}
