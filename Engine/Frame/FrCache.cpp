// The render cache: the draw list (visible frames by drawing depth, rebuilt
// only when visibility or the tree changes) and the command list (viewport
// changes, 3-D passes and batched model draws, recorded once and replayed
// every render step until some content changes). Also the searches that walk
// the draw list from the top down.
#include "Engine/Frame/FrameDraw.h"

#include "Engine/Frame/FrameInputObj.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrTransform.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

enum : uint32_t {
    OP_DRAW = 0,
    OP_RENDER_3D = 1,
    OP_VIEWPORT_CLIENT = 2,
    OP_VIEWPORT_FRAME = 3,
};

struct Command {
    uint32_t op, a, b;
};

// A frame's pass: its layers, the rect they are drawn in and the viewport
// command that sets it.
struct Pass {
    uint32_t firstLayer, endLayer;
    bool client;
};
constexpr Pass kPasses[] = {{0, 4, false}, {4, 9, true}, {9, 10, false}};

constexpr uint32_t kMaxSlots = FRAME_CONTENT_LAYERS;

// The screen is cut into kHitGrid x kHitGrid cells for the searches: each
// cell lists the frames whose hit areas may reach into it.
constexpr uint32_t kHitGrid = 32;


// What a viewport command worked out, kept from one replay to the next: the
// viewport (from its frame's rects, good while no rect changed) and the
// camera its batches were drawn with with the rect that camera maps onto
// clip space (set again while that rect stays the same).
struct CameraMemo {
    MathRect rect;
    CGrTransSnapshot* snapshot;
    bool viewportKnown;
    uint32_t rectGeneration;  // of the viewport
    MathRect viewport;        // on the screen from 0 to 1
};

struct CacheState {
    uint32_t frameCount = 0;
    bool drawListValid = false;
    TArray<Frame*> drawList{256};
    TArray<FrameId> drawIds{256};
    TArray<Command> commands{256};
    TArray<FrameId> frameTable{64};
    TArray<HGrModel> models{256};
    TArray<FrameId> modelOwners{256};  // the frame whose layer gave each model
    std::array<TArray<HGrModel>, kMaxSlots> batches;
    std::array<TArray<FrameId>, kMaxSlots> batchOwners;
    // Frames whose content changed since the recording: their models were
    // taken out of it (null entries) and are put back before the replay.
    TArray<FrameId> changed{16};
    uint32_t patches = 0;
    TArray<FrameId> scratch{16};
    uint32_t recordings = 0;
    // The cameras of the viewport commands (by frame table index) and of
    // the whole screen, held from one replay to the next.
    TArray<CameraMemo> cameras{64};
    CameraMemo screenCamera = {};
    // Where each frame of the draw list can be hit, in its order: its
    // parent's clip, narrowed to its own rect unless it takes hits outside
    // it. The searches from the top stop below the top-most modal frame,
    // at hitFloor. Built when a search needs them after the list, a rect
    // or a mouse flag changed.
    TArray<MathRect> hitAreas{256};
    uint32_t hitFloor = 0;
    bool hitAreasValid = false;
    uint32_t hitBuilds = 0;
    // The cells: cell c lists, in drawing order, the indices
    // hitItems[hitStart[c]] .. hitItems[hitStart[c + 1] - 1].
    MathVec2 hitCell = {0, 0};  // a cell's size
    TArray<uint32_t> hitStart{kHitGrid * kHitGrid + 1};
    TArray<uint32_t> hitItems{1024};
};

CacheState& K() {
    static CacheState s_state;
    return s_state;
}

uint32_t& DepthOf(Frame* frame) {
    return *reinterpret_cast<uint32_t*>(&FramePartData(frame, FRAME_PART_CACHE));
}

bool ShownInTree(const Frame* frame) {
    return FrameStateShownInTree(frame);
}

void Walk(Frame* frame, uint32_t depth, uint32_t* maxDepth) {
    CacheState& k = K();
    if (frame->state & FRAME_STATE_NOT_SHOWN)
        return;
    if (!(!FrameAreTransparentFramesShown() && (frame->state & FRAME_STATE_TRANSPARENT))) {
        k.drawList.Add(frame);
        DepthOf(frame) = depth;
    }
    uint32_t used = depth;
    bool first = true;
    int32_t previousLayer = 0;
    // Children of one layer share a depth; a higher layer starts above
    // everything of the layers below it.
    uint32_t childDepth = depth + 1;
    for (FrameRel* rel = FrameRelQueryNode(&frame->rel, FRAME_REL_FIRST_BY_DEPTH, nullptr); rel;
         rel = FrameRelQueryNode(&frame->rel, FRAME_REL_NEXT_BY_DEPTH, rel)) {
        Frame* child = rel->frame;
        if (child->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY))
            continue;
        if (!first && rel->layer != previousLayer)
            childDepth = used + 1;
        first = false;
        previousLayer = rel->layer;
        uint32_t childMax = childDepth;
        Walk(child, childDepth, &childMax);
        used = std::max(used, childMax);
    }
    *maxDepth = std::max(*maxDepth, used);
}

void Rebuild() {
    CacheState& k = K();
    k.hitAreasValid = false;
    k.drawList.ShrinkCount(0);
    k.drawIds.ShrinkCount(0);
    if (!FrameMsgLiveFrames()) {
        k.drawListValid = true;
        return;
    }
    uint32_t m = 0;
    Walk(FrameRelRoot(), 0, &m);

    // Popups in their popup order above the tree, overlays by layer above
    // them.
    for (int pass = 0; pass < 2; ++pass) {
        const unsigned count = pass == 0 ? FrameGetPopups(nullptr, 0) : FrameGetOverlays(nullptr, 0);
        k.scratch.SetCount(count);
        if (count)
            pass == 0 ? FrameGetPopups(k.scratch.Ptr(), count) : FrameGetOverlays(k.scratch.Ptr(), count);
        if (pass == 1) {
            std::stable_sort(k.scratch.begin(), k.scratch.end(), [](FrameId a, FrameId b) {
                return int64_t(FrameGetLayer(a)) - int64_t(FrameGetLayer(b)) < 0;
            });
        }
        for (FrameId id : k.scratch) {
            Frame* frame = FrameLookup(id);
            if (!ShownInTree(frame))
                continue;
            uint32_t used = m + 1;
            Walk(frame, m + 1, &used);
            m = std::max(m, used);
        }
    }
    std::stable_sort(k.drawList.begin(), k.drawList.end(),
                     [](Frame* a, Frame* b) { return int32_t(DepthOf(a) - DepthOf(b)) < 0; });
    for (Frame* frame : k.drawList)
        k.drawIds.Add(frame->id);
    k.drawListValid = true;
}

void EnsureDrawList() {
    if (!K().drawListValid) {
        Rebuild();
        FrameCacheReset();
    }
}

bool Contains(const MathRect& r, MathVec2 p) {
    return r.x0 <= p.x && p.x < r.x1 && r.y0 <= p.y && p.y < r.y1;
}

void EnsureHitAreas() {
    CacheState& k = K();
    EnsureDrawList();
    if (k.hitAreasValid)
        return;
    k.hitAreas.SetCount(k.drawList.Count());
    k.hitFloor = 0;
    for (uint32_t i = 0; i < k.drawList.Count(); ++i) {
        const Frame* frame = k.drawList[i];
        MathRect area = FrameGetParentClipRect(frame->id);
        if (!(FrameMouseFlagsOf(frame) & FRAME_MOUSE_HIT_OUTSIDE)) {
            // The hit test's two rect checks in one: half-open rects meet in
            // a half-open rect.
            const MathRect outer = FrameGetOuterRect(frame->id);
            area = {std::max(area.x0, outer.x0), std::max(area.y0, outer.y0), std::min(area.x1, outer.x1),
                    std::min(area.y1, outer.y1)};
        }
        k.hitAreas[i] = area;
        if (frame->styles & FRAME_STYLE_MODAL)
            k.hitFloor = i;
    }
    k.hitAreasValid = true;
    ++k.hitBuilds;

    // Each area goes into every cell it may reach into (a cell or so too
    // many at its edges does no harm), counted first, then filled.
    const MathVec2 screen = FrameGetScreenSize();
    k.hitCell = {screen.x / kHitGrid, screen.y / kHitGrid};
    k.hitStart.SetCount(kHitGrid * kHitGrid + 1);
    std::fill(k.hitStart.begin(), k.hitStart.end(), 0u);
    k.hitItems.ShrinkCount(0);
    if (!(k.hitCell.x > 0) || !(k.hitCell.y > 0))
        return;
    auto cells = [&](const MathRect& r, uint32_t* x0, uint32_t* y0, uint32_t* x1, uint32_t* y1) {
        if (!(r.x0 < r.x1) || !(r.y0 < r.y1))
            return false;
        auto cell = [](float v, float size) {
            return uint32_t(std::clamp(v / size, 0.0f, float(kHitGrid - 1)));
        };
        *x0 = cell(r.x0, k.hitCell.x), *x1 = cell(r.x1, k.hitCell.x);
        *y0 = cell(r.y0, k.hitCell.y), *y1 = cell(r.y1, k.hitCell.y);
        return true;
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // Counts to starts; the fill below moves each start to its end.
            uint32_t sum = 0;
            for (uint32_t& start : k.hitStart) {
                const uint32_t n = start;
                start = sum;
                sum += n;
            }
            k.hitItems.SetCount(sum);
        }
        for (uint32_t i = k.hitFloor; i < k.hitAreas.Count(); ++i) {
            uint32_t x0, y0, x1, y1;
            if (!cells(k.hitAreas[i], &x0, &y0, &x1, &y1))
                continue;
            for (uint32_t y = y0; y <= y1; ++y)
                for (uint32_t x = x0; x <= x1; ++x) {
                    uint32_t& at = k.hitStart[y * kHitGrid + x];
                    if (pass == 1)
                        k.hitItems[at] = i;
                    ++at;
                }
        }
    }
    // The fill left each start at the next cell's start.
    for (uint32_t c = kHitGrid * kHitGrid; c > 0; --c)
        k.hitStart[c] = k.hitStart[c - 1];
    k.hitStart[0] = 0;
}

// The candidates of a search from the top at a point: those of its cell,
// or all frames for a point off the screen.
struct HitCandidates {
    MathVec2 p;
    uint32_t builds;     // of the areas the cell list belongs to
    const uint32_t* items = nullptr;
    uint32_t left = 0;   // items[0 .. left) not yet looked at
};

HitCandidates CandidatesAt(MathVec2 p) {
    CacheState& k = K();
    HitCandidates c = {p, k.hitBuilds};
    if (!(k.hitCell.x > 0) || !(k.hitCell.y > 0) || !(p.x >= 0) || !(p.y >= 0))
        return c;
    const float fx = p.x / k.hitCell.x, fy = p.y / k.hitCell.y;
    if (!(fx < kHitGrid) || !(fy < kHitGrid))
        return c;
    const uint32_t cell = uint32_t(fy) * kHitGrid + uint32_t(fx);
    c.items = k.hitItems.Ptr() + k.hitStart[cell];
    c.left = k.hitStart[cell + 1] - k.hitStart[cell];
    return c;
}

// The next frame down from index end whose hit area holds the point, or -1.
// (The one loop every search over a large tree spends its time in.)
int64_t NextUnder(const MathRect* areas, uint32_t floor, uint32_t end, MathVec2 p) {
    for (uint32_t i = end; i-- > floor;)
        if (Contains(areas[i], p))
            return i;
    return -1;
}

// Recording ------------------------------------------------------------------------------

void Append(uint32_t op, uint32_t a, uint32_t b) {
    K().commands.Add(Command{op, a, b});
}

MathRect PassRect(FrameId frameId, bool client);

void FlushBatches() {
    CacheState& k = K();
    for (TArray<HGrModel>& slot : k.batches) {
        if (!slot.Count())
            continue;
        ASSERTMSG(slot.Ptr(), "models");
        TArray<FrameId>& owners = k.batchOwners[size_t(&slot - k.batches.data())];
        Append(OP_DRAW, k.models.Count(), slot.Count());
        k.models.Add(slot.Ptr(), slot.Count());
        k.modelOwners.Add(owners.Ptr(), owners.Count());
        GrModelMarkCached(slot.Count(), slot.Ptr());
        slot.ShrinkCount(0);
        owners.ShrinkCount(0);
    }
}

// The models of a frame's layers in the order the recording takes them:
// pass by pass (passes drawn nowhere on the screen left out), layer by
// layer, up to the frame's last layer.
void CollectFrameModels(FrameId frameId, const MathVec2& screen, TArray<HGrModel>* out) {
    bool render3dDue = FrameTestStyles(frameId, FRAME_STYLE_MOUSE_NDC);
    bool done = false;
    for (uint32_t p = 0; p < 3 && !done; ++p) {
        const Pass& pass = kPasses[p];
        const MathRect rect = PassRect(frameId, pass.client);
        if (!(std::max(rect.x0, 0.0f) < std::min(rect.x1, screen.x) &&
              std::max(rect.y0, 0.0f) < std::min(rect.y1, screen.y)))
            continue;
        if (render3dDue && p == 1)
            render3dDue = false;
        for (uint32_t layer = pass.firstLayer; layer < pass.endLayer; ++layer) {
            if (!FrameContentGetLayerModels(frameId, layer, out)) {
                done = !render3dDue;
                break;
            }
        }
    }
}

// Puts the new models of every changed frame into the places its old ones
// had in the recording; false when a frame's models no longer fit those
// places (another count), and the whole list must be recorded again.
bool PatchChanged() {
    CacheState& k = K();
    const MathVec2 screen = FrameGetScreenSize();
    TArray<HGrModel> fresh(16);
    for (FrameId frameId : k.changed) {
        if (!FrameIsValid(frameId))
            return false;
        fresh.ShrinkCount(0);
        CollectFrameModels(frameId, screen, &fresh);
        uint32_t next = 0;
        for (uint32_t i = 0; i < k.models.Count(); ++i) {
            if (k.modelOwners[i] != frameId)
                continue;
            if (next == fresh.Count())
                return false;
            k.models[i] = fresh[next++];
            GrModelMarkCached(1, &k.models[i]);
        }
        if (next != fresh.Count())
            return false;
    }
    k.changed.ShrinkCount(0);
    ++k.patches;
    return true;
}

// The rect a pass draws in: the client rect within the frame's visible
// rect, or the outer rect within the rect that clips the frame, so that a
// frame scrolled past its parent's edge (the content of a scroll view) is
// cut there.
MathRect PassRect(FrameId frameId, bool client) {
    const MathRect rect = client ? FrameGetClientRect(frameId) : FrameGetOuterRect(frameId);
    const MathRect clip = client ? FrameSnapRectOutwards(FrameGetVisibleRect(frameId)) : FrameGetParentClipRect(frameId);
    return {std::max(rect.x0, clip.x0), std::max(rect.y0, clip.y0), std::min(rect.x1, clip.x1),
            std::min(rect.y1, clip.y1)};
}

bool RectEquals(const MathRect& a, const MathRect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

void Record() {
    CacheState& k = K();
    const MathVec2 screen = FrameGetScreenSize();
    MathRect previousRect = {0, 0, 0, 0};
    bool previousValid = false;
    uint32_t previousDepth = 0;
    ++k.recordings;

    for (Frame* frame : k.drawList) {
        const FrameId frameId = frame->id;
        if (DepthOf(frame) != previousDepth)
            FlushBatches();
        previousDepth = DepthOf(frame);
        uint32_t slot = 0;
        bool render3dDue = frame->styles & FRAME_STYLE_MOUSE_NDC;
        bool done = false;
        for (uint32_t p = 0; p < 3 && !done; ++p) {
            const Pass& pass = kPasses[p];
            const MathRect rect = PassRect(frameId, pass.client);
            const bool valid = std::max(rect.x0, 0.0f) < std::min(rect.x1, screen.x) &&
                               std::max(rect.y0, 0.0f) < std::min(rect.y1, screen.y);
            if (RectEquals(rect, previousRect)) {
                if (!previousValid)
                    continue;
            } else {
                // Models collected under the previous viewport are written
                // before it changes, also when the new one is skipped.
                FlushBatches();
                previousRect = rect;
                previousValid = valid;
                if (!valid)
                    continue;
                k.frameTable.Add(frameId);
                Append(pass.client ? OP_VIEWPORT_CLIENT : OP_VIEWPORT_FRAME, k.frameTable.Count() - 1, 0);
            }
            if (render3dDue && p == 1) {
                // The frame's own background, collected under the same
                // viewport, goes down before its 3-D scene draws over it.
                FlushBatches();
                k.frameTable.Add(frameId);
                Append(OP_RENDER_3D, k.frameTable.Count() - 1, 0);
                render3dDue = false;
            }
            for (uint32_t layer = pass.firstLayer; layer < pass.endLayer; ++layer) {
                TArray<HGrModel>& batch = k.batches[slot];
                const unsigned before = batch.Count();
                const bool more = FrameContentGetLayerModels(frameId, layer, &batch);
                for (unsigned i = before; i < batch.Count(); ++i)
                    k.batchOwners[slot].Add(frameId);
                if (batch.Count() > before)
                    ++slot;
                if (!more) {
                    done = !render3dDue;
                    break;
                }
            }
        }
    }
    FlushBatches();
}

// Replay -----------------------------------------------------------------------------------

void ReleaseCameras() {
    CacheState& k = K();
    for (CameraMemo& memo : k.cameras)
        GrTransReleaseHeld(memo.snapshot);
    k.cameras.ShrinkCount(0);
    GrTransReleaseHeld(k.screenCamera.snapshot);
    k.screenCamera = {};
}

// Maps rect onto clip space: with the camera held for it when it was made
// for the same rect (no matrices multiplied, no snapshot looked up), else
// made afresh and held for the next replay.
void UseCamera(CameraMemo* memo, const MathRect& rect) {
    if (memo->snapshot && RectEquals(memo->rect, rect)) {
        GrTransSetCamera(memo->snapshot);
        return;
    }
    FrameUseScreenTransform(rect);
    if (!(rect.x0 < rect.x1 && rect.y0 < rect.y1))
        return;  // an empty rect leaves the camera as it was
    CGrTransSnapshot* held = GrTransHoldCurrent();
    GrTransReleaseHeld(memo->snapshot);
    *memo = {rect, held};
}

void Replay(float elapsed) {
    CacheState& k = K();
    HGrDevice device = FrameGetDevice();
    const MathVec2 screen = FrameGetScreenSize();
    float viewport[4] = {0, 0, 1, 1};
    while (k.cameras.Count() < k.frameTable.Count())
        k.cameras.Add(CameraMemo{});
    const uint32_t rectGeneration = FrameRectGeneration();
    // The models are placed in screen units: each batch is drawn with the
    // viewport's rect mapped onto clip space, set again after a frame's 3-D
    // pass used the transform stacks.
    MathRect viewRect = {0, 0, screen.x, screen.y};
    uint32_t viewCamera = UINT32_MAX;  // the viewport command's camera, or the screen's
    bool transformDue = true;
    for (const Command& command : k.commands) {
        switch (command.op) {
            case OP_DRAW:
                if (transformDue) {
                    UseCamera(viewCamera < k.cameras.Count() ? &k.cameras[viewCamera] : &k.screenCamera, viewRect);
                    transformDue = false;
                }
                GrDevDrawModels(device, command.b, k.models.Ptr() + command.a, GR_DRAW_KEEP_DEPTHS);
                break;
            case OP_RENDER_3D: {
                const FrameId frameId = k.frameTable[command.a];
                ASSERTMSG(FrameIsValid(frameId), "frame");
                if (FrameTestState(frameId, FRAME_STATE_NO_RENDER_3D))
                    break;
                float data[5] = {elapsed, viewport[0], viewport[1], viewport[2], viewport[3]};
                FrameSendSys(frameId, FRAME_MSG_RENDER_3D, data, nullptr);
                transformDue = true;
                break;
            }
            case OP_VIEWPORT_CLIENT:
            case OP_VIEWPORT_FRAME: {
                // (A frame's 3-D pass may have emptied the cache: the
                // memo is then left alone.)
                CameraMemo spare = {};
                CameraMemo& memo = command.a < k.cameras.Count() ? k.cameras[command.a] : spare;
                if (memo.viewportKnown && memo.rectGeneration == rectGeneration) {
                    const MathRect& v = memo.viewport;
                    viewport[0] = v.x0, viewport[1] = v.y0, viewport[2] = v.x1, viewport[3] = v.y1;
                    GrDevSetViewport(device, v);
                    viewRect = {v.x0 * screen.x, v.y0 * screen.y, v.x1 * screen.x, v.y1 * screen.y};
                    viewCamera = command.a;
                    transformDue = true;
                    break;
                }
                const FrameId frameId = k.frameTable[command.a];
                ASSERTMSG(FrameIsValid(frameId), "frame");
                const bool client = command.op == OP_VIEWPORT_CLIENT;
                const MathRect rect = PassRect(frameId, client);
                const float x0 = std::max(0.0f, rect.x0 / screen.x);
                const float y0 = std::max(0.0f, rect.y0 / screen.y);
                const float x1 = std::min(1.0f, rect.x1 / screen.x);
                const float y1 = std::min(1.0f, rect.y1 / screen.y);
                if (x1 >= x0 && y0 <= y1) {
                    viewport[0] = x0, viewport[1] = y0, viewport[2] = x1, viewport[3] = y1;
                    GrDevSetViewport(device, {x0, y0, x1, y1});
                    viewRect = {x0 * screen.x, y0 * screen.y, x1 * screen.x, y1 * screen.y};
                    viewCamera = command.a;
                    transformDue = true;
                    memo.viewportKnown = true;
                    memo.rectGeneration = rectGeneration;
                    memo.viewport = {x0, y0, x1, y1};
                } else {
                    memo.viewportKnown = false;
                    LogWrite(LOG_PERF,
                             client
                                 ? "FrCache: ignored invalid client viewport rect (%0.6f,%0.6f,%0.6f,%0.6f)"
                                 : "FrCache: ignored invalid frame viewport rect (%0.6f,%0.6f,%0.6f,%0.6f)",
                             double(x0), double(y0), double(x1), double(y1));
                }
                break;
            }
            default:
                FATAL("No valid case for switch variable 'op'");
        }
    }
    GrDevSetViewport(device, {0, 0, 1, 1});
    // What is drawn after the frames (the cursor) is placed on the screen.
    UseCamera(&k.screenCamera, {0, 0, screen.x, screen.y});
}

// Frame part hooks --------------------------------------------------------------------------

void Construct(Frame* frame, Frame*) {
    ++K().frameCount;
    DepthOf(frame) = 0;
    FrameCacheInvalidate();
}

void StateChanged(Frame*, uint32_t newState, uint32_t changed) {
    if (FrameStateShownChanged(newState, changed))
        FrameCacheInvalidate();
}

void Destruct(Frame*) {
    CacheState& k = K();
    FrameCacheInvalidate();
    ASSERTMSG(k.frameCount, "s_cacheCount");
    if (!--k.frameCount) {
        FrameCacheReset();
        k.drawList.Clear();
        k.drawIds.Clear();
    }
}

const FramePartHooks kHooks = {Construct, nullptr, StateChanged, nullptr, nullptr, Destruct, true};

}  // namespace

void FrameCacheRegister() {
    FramePartRegister(FRAME_PART_CACHE, &kHooks);
    g_frameCacheStaleHook = FrameCacheInvalidate;
}

void FrameCacheHitAreasStale() {
    K().hitAreasValid = false;
}

void FrameCacheInvalidate() {
    K().drawListValid = false;
    FrameContentHoverInvalidate();
}

void FrameCacheReset() {
    CacheState& k = K();
    for (HGrModel& model : k.models)
        if (model)
            GrModelReleaseCached(1, &model);
    k.models.ShrinkCount(0);
    k.modelOwners.ShrinkCount(0);
    k.changed.ShrinkCount(0);
    k.frameTable.ShrinkCount(0);
    k.commands.ShrinkCount(0);
    ReleaseCameras();
}

void FrameCacheFrameChanged(FrameId frameId) {
    CacheState& k = K();
    if (!k.commands.Count())
        return;  // recorded afresh anyway
    // Its models leave the recording now, before the layers let go of them.
    for (uint32_t i = 0; i < k.models.Count(); ++i) {
        if (k.modelOwners[i] == frameId && k.models[i]) {
            GrModelReleaseCached(1, &k.models[i]);
            k.models[i] = nullptr;
        }
    }
    for (FrameId id : k.changed)
        if (id == frameId)
            return;
    k.changed.Add(frameId);
}

uint32_t FrameCachePatchCount() {
    return K().patches;
}

FrameId* FrameCacheGetDrawList(uint32_t* count) {
    ASSERTMSG(count, "count");
    EnsureDrawList();
    *count = K().drawIds.Count();
    return K().drawIds.Ptr();
}

uint32_t FrameCacheGetDepth(FrameId frameId) {
    EnsureDrawList();
    return DepthOf(FrameLookup(frameId));
}

void FrameCacheRender(float elapsed) {
    CacheState& k = K();
    if (!k.drawListValid) {
        Rebuild();
        FrameCacheReset();
        Record();
    } else if (!k.commands.Count()) {
        Record();
    } else if (k.changed.Count() && !PatchChanged()) {
        FrameCacheReset();
        Record();
    }
    Replay(elapsed);
}

uint32_t FrameCacheCommandCount() {
    return K().commands.Count();
}

uint32_t FrameCacheRecordCount() {
    return K().recordings;
}

// Searches in drawing order ------------------------------------------------------------------

FrameId FrameFindAtPoint(MathVec2 screenPoint, FrameSearchFilter filter, uintptr_t param, uint32_t* hitCode) {
    CacheState& k = K();
    EnsureHitAreas();
    // Outside its hit area a frame cannot be hit (outside its parent's clip
    // the hit test misses, and outside its rect the frame keeps the miss
    // unless it says otherwise), so neither the filter nor the frame is
    // asked: most frames of a large tree are passed over.
    HitCandidates candidates = CandidatesAt(screenPoint);
    // The next frame down from index end whose area holds the point: from
    // the cell's list while the areas are those it was made from, else by
    // looking at every area.
    auto next = [&](uint32_t end) -> int64_t {
        if (candidates.items && candidates.builds == k.hitBuilds) {
            while (candidates.left) {
                const uint32_t j = candidates.items[--candidates.left];
                if (j < end && Contains(k.hitAreas[j], screenPoint))
                    return j;
            }
            return -1;
        }
        return NextUnder(k.hitAreas.Ptr(), k.hitFloor, std::min(end, k.hitAreas.Count()), screenPoint);
    };
    for (int64_t i = next(k.hitAreas.Count()); i >= 0; i = next(uint32_t(i))) {
        const FrameId frameId = k.drawList[uint32_t(i)]->id;
        if (filter && !filter(frameId, param))
            continue;
        const uint32_t hit = FrameHitTest(frameId, screenPoint);
        if (hit) {
            if (hitCode)
                *hitCode = hit;
            return frameId;
        }
        // The frame's hit test may change the tree; the areas are read
        // again, and the search ends when it took the frame away.
        EnsureHitAreas();
        if (uint32_t(i) > k.hitAreas.Count() || !FrameIsValid(frameId))
            break;
    }
    if (hitCode)
        *hitCode = 0;
    return 0;
}

FrameId FrameFindNearest(MathVec2 screenPoint, float maxDistanceSquared, FrameSearchFilter filter,
                         uintptr_t param, float* distanceSquared) {
    uint32_t count;
    FrameId* list = FrameCacheGetDrawList(&count);
    FrameId winner = 0;
    float best = std::numeric_limits<float>::infinity();
    uint32_t winnerDepth = 0;
    MathRect winnerRect = {};
    for (uint32_t i = count; i-- > 0;) {
        const FrameId frameId = list[i];
        const bool modal = FrameTestStyles(frameId, FRAME_STYLE_MODAL);
        const MathRect rect = FrameGetOuterRect(frameId);
        const uint32_t depth = FrameCacheGetDepth(frameId);
        const bool encloses = winner && int32_t(depth - winnerDepth) < 0 && rect.x0 <= winnerRect.x0 &&
                              rect.y0 <= winnerRect.y0 && rect.x1 >= winnerRect.x1 &&
                              rect.y1 >= winnerRect.y1;
        if (!encloses && (!filter || filter(frameId, param))) {
            float d = 0;
            if (FrameHitTestNear(frameId, screenPoint, maxDistanceSquared, &d) && d < best) {
                best = d;
                winner = frameId;
                winnerDepth = depth;
                winnerRect = rect;
            }
        }
        list = FrameCacheGetDrawList(&count);
        if (i > count || modal)
            break;
    }
    if (distanceSquared)
        *distanceSquared = winner ? best : 0;
    return winner;
}
