// Impostor pictures and their sheets: render-target textures of 256 x 256
// texels (14 of them when the user interface starts), cut into cells of 32
// x 32 texels of which a picture takes one to four; a picture is rendered
// by drawing a temporary instance of the model into its rectangle, again
// after every device reset, and every half second of model time under
// pressure the pictures asked for least give their space to wanted ones.
#include "Engine/Model/MdlImpostorInt.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlInstInt.h"

#include <algorithm>

namespace {

// Hands out cells of the render-target sheets to the pictures of the target sets, draws the
// pictures and takes the space back. ImpostorUpdate asks whether a picture fits, allocates it and
// has it rendered; ImpostorTick redraws after device resets and, when no cell is left, lets Rank
// pass space from little-requested pictures to wanted ones. Allocation looks through the free list
// alone, so sheets that regain space must be returned to it with MdlImpostorSheetsBack. All state
// sits in one static Sheets object, which ImpostorShutdown empties without removing sets or
// impostors.
constexpr uint32_t kCell = 32;
constexpr int32_t kCheckTicks = 50000;  // 0.5 s
constexpr uint32_t kPictureSequence = 0x8985fc36;

struct Sheet {
    HGrTexture texture = nullptr;
    // 64 bits cover a grid of at most 8 x 8 cells, which is why ImpostorStartup caps columns and
    // rows at 8.
    uint64_t used = 0;  // one bit per cell, row by row
};

struct Sheets {
    bool enabled = false;
    uint32_t width = 0, height = 0, columns = 0, rows = 0;
    std::vector<Sheet> sheets;
    // Together they hold each sheet's index once. A sheet may fill up and stay in freeList until
    // MoveFull runs, so being listed there does not promise room.
    std::vector<uint32_t> freeList, fullList;
    bool allocatedSinceCheck = false;
    int32_t lastCheck = 0;
    uint32_t lastReset = 0;
    // Pictures holding sheet space now, as opposed to renders, which counts drawings and survives
    // a shutdown.
    uint32_t pictures = 0;
    uint32_t renders = 0;
    HGrMaterial dummy = nullptr;
};

Sheets& S() {
    static Sheets s_sheets;
    return s_sheets;
}

// The mask of a block in row order: with 8 columns, two cells from column 1 of row 2 are bits 17
// and 18. The block has to lie inside the grid.
uint64_t Block(uint32_t cx, uint32_t cy, uint32_t w, uint32_t h, uint32_t columns) {
    uint64_t bits = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            bits |= uint64_t(1) << ((cy + y) * columns + cx + x);
    return bits;
}

// A free block of cells for w x h texels in the sheet.
bool FindCells(const Sheet& sheet, uint32_t width, uint32_t height, uint32_t* cx, uint32_t* cy) {
    const Sheets& s = S();
    // Rounds up to whole cells: 32 texels need one, 33 need two.
    const uint32_t w = (width + kCell - 1) / kCell, h = (height + kCell - 1) / kCell;
    for (uint32_t y = 0; y + h <= s.rows; ++y)
        for (uint32_t x = 0; x + w <= s.columns; ++x)
            if (!(sheet.used & Block(x, y, w, h, s.columns))) {
                *cx = x;
                *cy = y;
                // The first gap found by rows is reported but not reserved; the caller sets the
                // bits.
                return true;
            }
    return false;
}

// Full means that not one cell is free. A sheet that is not full can still be too broken up for a
// 64 x 64 picture.
bool IsFull(const Sheet& sheet) {
    uint32_t x, y;
    return !FindCells(sheet, kCell, kCell, &x, &y);
}

void MoveFull() {
    Sheets& s = S();
    for (size_t i = 0; i < s.freeList.size();)
        if (IsFull(s.sheets[s.freeList[i]])) {
            s.fullList.push_back(s.freeList[i]);
            // The next entry slides into place i, so i stays where it is.
            s.freeList.erase(s.freeList.begin() + ptrdiff_t(i));
        } else {
            ++i;
        }
}

// Transform 0 is the texture matrix that ImpostorUpdate stores on the quad; the dummy material has
// none.
HGrMaterial PictureMaterial(HGrTexture texture) {
    const uint32_t op = 0, flags = 0;
    const int32_t array = 0, transform = 0;
    return GrMaterialCreate(1, &texture, &op, &flags, &array, &transform, 0x40, GR_SORT_DEFAULT);
}

// Draws the instance into the target's rectangle of its sheet.
void DrawInto(HModel model, const MdlImpostorTarget& target) {
    // Draws with the projection and view the caller has set, and puts the default target, full
    // viewport, fog and debug mode back afterwards. An instance that yields no models leaves the
    // sheet untouched.
    Sheets& s = S();
    std::vector<HGrModel> list;
    ModelUpdateRender(model, 0.0f, &list, 0);
    if (list.empty())
        return;
    for (HGrModel m : list)
        GrModelCaptureTransform(m);
    HGrTexture texture = s.sheets[size_t(target.sheet)].texture;
    ASSERTMSG(texture, "tex");
    GrDevSetRenderTarget(nullptr, texture, nullptr, false);
    GrDevPushFog(nullptr);
    GrDevSetFog(nullptr, 0, 0, 0);
    GrDevSetHaze(nullptr, 0, 0);
    const uint32_t debug = GrDevGetDebugMode(nullptr);
    if (debug != 1)
        GrDevSetDebugMode(nullptr, 0);
    GrDevSetViewport(nullptr, {target.rect[0], target.rect[1], target.rect[2], target.rect[3]});
    GrDevClear(nullptr, 3, 0);
    GrDevDrawModels(nullptr, uint32_t(list.size()), list.data(), 0);
    // Queued drawing has to finish while the sheet is still the target.
    GrDevFlush(nullptr);
    GrDevSetRenderTarget(nullptr, nullptr, nullptr, true);
    GrDevSetViewport(nullptr, {0, 0, 1, 1});
    GrDevPopFog(nullptr);
    if (debug != 1)
        GrDevSetDebugMode(nullptr, debug);
}

// After a device reset the pictures keep their rectangles and are drawn again in place. The old
// material is closed and cleared first because MdlImpostorRenderTarget expects none.
void RenderAll() {
    for (auto& set : MdlImpostors().sets)
        if (!set->free && set->count)
            for (uint32_t a = 0; a < MODEL_IMPOSTOR_ANGLES; ++a)
                if (set->targets[a].status == IMP_STATUS_AVAILABLE) {
                    ASSERTMSG(set->targets[a].mtl, "m_targetSetRef[id]->targets[angle].mtl");
                    GrMaterialClose(set->targets[a].mtl);
                    set->targets[a].mtl = nullptr;
                    MdlImpostorRenderTarget(*set, a);
                }
}

// Sorts every angle of every set by its requests in this tick, with k as the last of as many ranks
// as there are pictures. Unrequested entries behind k lose their space; requested ones there may
// then be evicted for better-ranked entries without a picture. With three pictures and requests 9,
// 7, 5, 4, 0 and so on, k is 2, the zeros are freed and i stops at 3, so the entry with 4 can give
// way to the first two.
void Rank(int32_t now) {
    Sheets& s = S();
    struct Entry {
        uint32_t priority, set, angle;
    };
    std::vector<Entry> entries;
    for (auto& set : MdlImpostors().sets) {
        ASSERTMSG(set->numAngles == MODEL_IMPOSTOR_ANGLES, "(*imp)->numAngles == MODEL_IMPOSTOR_ANGLES");
        for (uint32_t a = 0; a < MODEL_IMPOSTOR_ANGLES; ++a) {
            const MdlImpostorTarget& t = set->targets[a];
            const bool live = !set->free && set->count;
            // Free sets and the dummy are entered as well, with priority 0, so there are at least
            // as many entries as pictures.
            entries.push_back({live && t.requestTick == now ? t.requests : 0, set->index, a});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.priority > b.priority; });
    auto target = [](const Entry& e) -> MdlImpostorSet& { return *MdlImpostors().sets[e.set]; };
    const int64_t k = int64_t(s.pictures) - 1;
    int64_t i = int64_t(entries.size()) - 1;
    while (i > k && !entries[size_t(i)].priority) {
        MdlImpostorSet& set = target(entries[size_t(i)]);
        if (set.targets[entries[size_t(i)].angle].sheet >= 0)
            MdlImpostorFreeTarget(set, entries[size_t(i)].angle);
        --i;
    }
    // Brings sheets that just gained room back into the free list before anything is allocated.
    MdlImpostorSheetsBack();
    // Nothing behind k was requested, so there is nobody left to evict.
    if (i == k)
        return;
    for (int64_t e = 0; e < k; ++e) {
        const Entry& want = entries[size_t(e)];
        MdlImpostorSet& set = target(want);
        if (!want.set || set.targets[want.angle].sheet >= 0)
            continue;
        if (i <= k)
            return;
        bool placed = false;
        // One eviction may not open a large enough block, so victims are taken from the lowest
        // rank upwards until the picture fits or k is reached.
        while (i > k && !placed) {
            const Entry& victim = entries[size_t(i)];
            MdlImpostorSet& vset = target(victim);
            if (vset.targets[victim.angle].sheet >= 0) {
                MdlImpostorFreeTarget(vset, victim.angle);
                MdlImpostorSheetsBack();
                placed = MdlImpostorAllocTarget(set, want.angle);
            }
            if (!placed)
                --i;
        }
        if (!placed)
            return;
        MdlImpostorRenderTarget(set, want.angle);
        MoveFull();
    }
}

}  // namespace

HGrMaterial MdlImpostorDummyMaterial() {
    return S().dummy;
}

int ImpostorsEnabled() {
    return S().enabled ? 1 : 0;
}

uint32_t ImpostorRenderCount() {
    return S().renders;
}

// Without the capability nothing is set up: the system stays disabled, there is no dummy material,
// and no picture fits. The free list must be empty, so a second start needs a shutdown first.
void ImpostorStartup(uint32_t count, uint32_t width, uint32_t height) {
    Sheets& s = S();
    ASSERTMSG(s.freeList.empty(), "!m_freeSheetCount");
    if (!(GrDevGetMetric(nullptr, GR_METRIC_CAPS) & MDL_IMPOSTOR_CAPABILITY))
        return;
    s.enabled = true;
    s.width = width;
    s.height = height;
    s.columns = std::min<uint32_t>(width / kCell, 8);
    s.rows = std::min<uint32_t>(height / kCell, 8);
    s.allocatedSinceCheck = true;
    // Taken as the starting point, so that earlier resets do not trigger a redraw at the first
    // tick.
    s.lastReset = GrDevGetResetCount(nullptr);
    std::vector<HGrTexture> textures;
    for (uint32_t i = 0; i < count; ++i) {
        Sheet sheet;
        sheet.texture = GrTextureCreateRenderTarget({width, height}, true);
        s.sheets.push_back(sheet);
        s.freeList.push_back(i);
        textures.push_back(sheet.texture);
    }
    GrDevPreloadTextures(nullptr, uint32_t(textures.size()), textures.data());
    const uint32_t white = 0xffffffff;
    HGrTexture solid = GrBuildSolidColorTextureEx(&white, 0x12);
    const uint32_t op = 0, flags = 0x12;
    const int32_t array = 0, transform = -1;
    s.dummy = GrMaterialCreate(1, &solid, &op, &flags, &array, &transform, 0, GR_SORT_DEFAULT);
    GrTextureClose(solid);
}

// Sets and impostors keep their ids and reference counts, so their owners can still destroy them.
// With sheet at -1 a later release does not touch sheets that are gone, and closed quads are made
// again on demand.
void ImpostorShutdown() {
    Sheets& s = S();
    for (auto& set : MdlImpostors().sets)
        for (MdlImpostorTarget& t : set->targets) {
            if (t.mtl)
                GrMaterialClose(t.mtl);
            t.mtl = nullptr;
            t.sheet = -1;
            t.status = IMP_STATUS_NOT_AVAILABLE;
        }
    for (auto& imp : MdlImpostors().impostors)
        if (imp->grImpostor) {
            GrModelClose(imp->grImpostor);
            imp->grImpostor = nullptr;
            imp->material = nullptr;
        }
    for (Sheet& sheet : s.sheets)
        if (sheet.texture)
            GrTextureClose(sheet.texture);
    if (s.dummy)
        GrMaterialClose(s.dummy);
    // The render count is carried over the reset of the state.
    const uint32_t renders = s.renders;
    s = Sheets();
    s.renders = renders;
}

// A query that reserves nothing; ImpostorUpdate uses it to decide on fading before it commits to
// an allocation.
bool MdlImpostorTargetFits(const MdlImpostorSet& set, uint32_t angle) {
    const Sheets& s = S();
    uint32_t x, y;
    for (uint32_t i : s.freeList)
        if (FindCells(s.sheets[i], set.targets[angle].width, set.targets[angle].height, &x, &y))
            return true;
    return false;
}

// Takes the first sheet with room. The status becomes available before anything is drawn and the
// material is still null, so MdlImpostorRenderTarget has to follow before the picture is used.
bool MdlImpostorAllocTarget(MdlImpostorSet& set, uint32_t angle) {
    Sheets& s = S();
    MdlImpostorTarget& t = set.targets[angle];
    ASSERTMSG(t.status == IMP_STATUS_NOT_AVAILABLE,
              "m_targetSetRef[id]->targets[angle].status == IMP_STATUS_NOT_AVAILABLE");
    for (uint32_t i : s.freeList) {
        uint32_t cx, cy;
        if (!FindCells(s.sheets[i], t.width, t.height, &cx, &cy))
            continue;
        const uint32_t w = (t.width + kCell - 1) / kCell, h = (t.height + kCell - 1) / kCell;
        s.sheets[i].used |= Block(cx, cy, w, h, s.columns);
        t.sheet = int32_t(i);
        t.cellX = cx;
        t.cellY = cy;
        // The rectangle is in fractions of the sheet: 64 x 32 texels at cell (2, 1) of a 256 x 256
        // sheet give 0.25, 0.125, 0.5, 0.25. It serves both as the viewport and for texture
        // coordinates.
        t.rect[0] = float(cx * kCell) / float(s.width);
        t.rect[1] = float(cy * kCell) / float(s.height);
        t.rect[2] = float(cx * kCell + t.width) / float(s.width);
        t.rect[3] = float(cy * kCell + t.height) / float(s.height);
        t.status = IMP_STATUS_AVAILABLE;
        ++s.pictures;
        s.allocatedSinceCheck = true;
        return true;
    }
    return false;
}

// Frees the cells and the material but leaves the sheet in whichever list it is; callers follow
// with MdlImpostorSheetsBack. The cells are worked out again from the picture's size, which
// therefore must not change while it holds space.
void MdlImpostorFreeTarget(MdlImpostorSet& set, uint32_t angle) {
    Sheets& s = S();
    MdlImpostorTarget& t = set.targets[angle];
    ASSERTMSG(t.sheet >= 0, "m_targetSetRef[targetId]->targets[angle].renderTarget");
    ASSERTMSG(s.pictures, "s_perfCounts[IMP_COUNTER_TARGETS]");
    ASSERTMSG(s.dummy, "s_dummyMtl");
    // Quads of the set go back to the dummy before the material is closed, whichever angle they
    // show. Those showing another angle get theirs back at their next update.
    for (auto& imp : MdlImpostors().impostors)
        if (!imp->free && imp->targetId == set.index && imp->grImpostor && imp->material != s.dummy) {
            GrModelSetMaterialAll(imp->grImpostor, s.dummy);
            imp->material = s.dummy;
        }
    if (t.mtl)
        GrMaterialClose(t.mtl);
    t.mtl = nullptr;
    const uint32_t w = (t.width + kCell - 1) / kCell, h = (t.height + kCell - 1) / kCell;
    s.sheets[size_t(t.sheet)].used &= ~Block(t.cellX, t.cellY, w, h, s.columns);
    t.sheet = -1;
    t.status = IMP_STATUS_NOT_AVAILABLE;
    t.requests = 0;
    --s.pictures;
}

void MdlImpostorSheetsBack() {
    Sheets& s = S();
    for (size_t i = 0; i < s.fullList.size();)
        if (!IsFull(s.sheets[s.fullList[i]])) {
            s.freeList.push_back(s.fullList[i]);
            s.fullList.erase(s.fullList.begin() + ptrdiff_t(i));
        } else {
            ++i;
        }
}

// Draws a temporary instance placed at the set's position and heading, then makes the picture's
// material. The target must already hold space and have no material.
void MdlImpostorRenderTarget(MdlImpostorSet& set, uint32_t angle) {
    MdlImpostorTarget& t = set.targets[angle];
    ASSERTMSG(t.status != IMP_STATUS_NOT_AVAILABLE,
              "m_targetSetRef[targetId]->targets[angle].status != IMP_STATUS_NOT_AVAILABLE");
    const uint32_t flags = set.impostorFlags ? 0x76 : 0x36;
    HModel model = MdlCreateFromRecords(set.geometry, set.skeleton, set.position, flags);
    ModelSetPosition(model, set.position, set.facing, {0, 0, -1});
    ModelPlaySequenceById(model, kPictureSequence, 2);
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    // The rectangle and depth from PictureCamera fit this camera, since both look from the same
    // distance and height at the same point.
    GrTransformProjectRect(GR_TRANSFORM_PROJECTION, {set.view[0], set.view[1], set.view[2], set.view[3]},
                           set.farDepth);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, t.camera, {set.position.x, set.position.y, set.position.z - 76},
                      {0, 0, -1});
    DrawInto(model, t);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    ModelClose(model);
    ASSERTMSG(!t.mtl, "!m_targetSetRef[targetId]->targets[angle].mtl");
    t.mtl = PictureMaterial(S().sheets[size_t(t.sheet)].texture);
    ++S().renders;
}

void ImpostorTick(int32_t now) {
    Sheets& s = S();
    if (!s.enabled)
        return;
    // Resets are looked at in each tick, ahead of the half-second wait, because the pictures have
    // to be redrawn at once.
    const uint32_t resets = GrDevGetResetCount(nullptr);
    if (resets != s.lastReset) {
        s.lastReset = resets;
        // A device that came back without the capability ends the system.
        if (!(GrDevGetMetric(nullptr, GR_METRIC_CAPS) & MDL_IMPOSTOR_CAPABILITY)) {
            ImpostorShutdown();
            return;
        }
        RenderAll();
    }
    // Subtracting as unsigned keeps the interval right when the clock wraps: from 2147483000 to
    // -2147483296 is 1000 ticks.
    if (int32_t(uint32_t(now) - uint32_t(s.lastCheck)) <= kCheckTicks)
        return;
    s.lastCheck = now;
    // Space can run out only through an allocation, so without one since the last check there is
    // nothing to do.
    if (!s.allocatedSinceCheck)
        return;
    MoveFull();
    MdlImpostorSheetsBack();
    for (uint32_t i : s.freeList) {
        uint32_t x, y;
        if (FindCells(s.sheets[i], kCell, kCell, &x, &y)) {
            // A single free cell counts as no pressure, and the check then rests until the next
            // allocation.
            s.allocatedSinceCheck = false;
            return;
        }
    }
    Rank(now);
    // Cleared after Rank, whose own allocations set the flag again.
    s.allocatedSinceCheck = false;
}
