// Part combining, the skeleton side: the visibility lists of the combined
// geometry, the merge of the skeleton's action points with those of the
// parts' emitters, and the compaction of the skeleton's transforms (and its
// lineage's) to those the result uses, re-encoded as a matrix stack (see
// MdlCombineInt.h).
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Model/MdlCombineInt.h"
#include "Engine/Model/MdlFormat.h"

#include <algorithm>
#include <cstring>

namespace MdlCombine {

namespace {

constexpr uint32_t kPopCountMask = 0xff;       // MDLEXP_GEOANIMFLAG_POPCOUNTMASK
// Used as an exclusive limit: RemapTransforms accepts 30 points on one transform and refuses 31.
constexpr uint32_t kMaxActionPoints = 31;      // MDLEXP_MAX_ANIM_ACTIONPOINTS
// Set on transforms kept only as a parent or for an action point; they get no matrix number.
constexpr uint32_t kNoSkinningMatrix = 0x10000000;
constexpr uint32_t kLastPopCountMask = 0xff;   // MDLEXP_CHUNKFLAG_LASTPOPCOUNTMASK

enum : uint32_t { VIS_GEOSET = 0, VIS_CLOUD = 2, VIS_ACTION_POINT = 3, VIS_CLOTH = 4 };

}  // namespace

// Fills one list of (kind, number) pairs per visibility track. Group and track numbers are
// 1-based, so 0 means "no track" and the entry goes on no list.
void BuildVisibilityLists(CombineTable* t, ModelGeometry* dest, const ModelSkeleton* skeleton) {
    const uint32_t tracks = uint32_t(skeleton->m_visTracks.size());
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> lists(tracks);
    if (!(dest->m_geometryFlags & MODEL_GEOMETRY_FLAG_BLIT_FILTER))
        for (uint32_t a = 0; a < skeleton->m_actionPointCount; ++a) {
            const uint8_t* point = skeleton->m_actionPoints + MODEL_ACTION_POINT_BYTES * a;
            const uint32_t flags = ByteGetLe32(point), track = ByteGetLe32(point + 20);
            // With 3 tracks, track 3 lands in lists[2], while 0 and 4 are skipped. The number
            // stored is the point's place in the action point array the skeleton holds at the time
            // of the call.
            if (flags && track && track - 1 < tracks)
                lists[track - 1].push_back({VIS_ACTION_POINT, a});
        }
    // These run on across combo sets, so the numbers count through the whole combined geometry and
    // not within one set.
    uint32_t geoset = 0, cloth = 0, cloud = 0;
    for (auto& combo : t->combos) {
        const uint32_t g = combo->visGroup;
        const bool listed = g && g - 1 < tracks;
        if (combo->HasGeoset()) {
            if (listed)
                lists[g - 1].push_back({VIS_GEOSET, geoset});
            // Advances for an unlisted set too, but not for a refused or empty one. If the sets
            // are unlisted, refused and listed, the third gets geoset number 1.
            ++geoset;
        }
        for (size_t i = 0; i < combo->cloths.size(); ++i, ++cloth)
            if (listed)
                lists[g - 1].push_back({VIS_CLOTH, cloth});
        for (size_t i = 0; i < combo->clouds.size(); ++i, ++cloud)
            if (listed)
                lists[g - 1].push_back({VIS_CLOUD, cloud});
    }
    dest->m_visGroups = std::move(lists);
}

// Must run before RemapTransforms, which relies on the marks and point counts left in the remap
// table and installs the merged points. The skeleton itself is only read here.
void MergeActionPoints(CombineTable* t, ModelSkeleton* skeleton, bool blitFilter) {
    struct Point {
        uint32_t words[6];  // flags, position, transform, track
        int64_t emitter;
    };
    std::vector<Point> points;
    if (!blitFilter)
        for (uint32_t a = 0; a < skeleton->m_actionPointCount; ++a) {
            Point p{};
            for (int w = 0; w < 6; ++w)
                p.words[w] = ByteGetLe32(skeleton->m_actionPoints + MODEL_ACTION_POINT_BYTES * a + 4 * w);
            p.emitter = -1;
            points.push_back(p);
        }
    uint32_t emitter = 0;
    for (auto& combo : t->combos)
        for (const auto& e : combo->emitters) {
            Point p{};
            // An emitter record begins with its transform and then the position, whereas a point
            // has the position first. Flags and track stay 0.
            p.words[1] = ByteGetLe32(e.data() + 4);
            p.words[2] = ByteGetLe32(e.data() + 8);
            p.words[3] = ByteGetLe32(e.data() + 12);
            p.words[4] = ByteGetLe32(e.data());
            p.emitter = emitter++;
            points.push_back(p);
        }
    for (const Point& p : points)
        if (p.words[4] < t->remap.size()) {
            TransformRemap& r = t->remap[p.words[4]];
            // Without this mark a transform that carries only points would be dropped by
            // RemapTransforms. A skinned transform keeps its stronger mark and thus its matrix.
            if (r.boneFlags == BONE_UNUSED)
                r.boneFlags = BONE_HIERARCHY;
            ++r.actionPtCount;
        }
    // A transform's flags store only how many points it has, so the points must lie in transform
    // order. Being stable, the sort keeps skeleton points ahead of emitter points on the same
    // transform. Skeleton points on transforms 5 and 2 plus an emitter on 2 give: skeleton 2,
    // emitter 2, skeleton 5; the emitter maps to 1.
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.words[4] < b.words[4]; });
    t->actionPoints.assign(points.size() * MODEL_ACTION_POINT_BYTES, 0);
    t->emitterActPtMap.assign(emitter, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        for (int w = 0; w < 6; ++w)
            BytePutLe32(&t->actionPoints[MODEL_ACTION_POINT_BYTES * i + 4 * w], points[i].words[w]);
        if (points[i].emitter >= 0)
            t->emitterActPtMap[size_t(points[i].emitter)] = uint32_t(i);
    }
}

namespace {

// The transform sets of one skeleton with each value (a transform number
// + 1) renumbered to the kept transforms.
std::vector<const uint8_t*> RemapSets(ModelSkeleton* s, const std::vector<TransformRemap>& remap) {
    // Sized up front because the sets share one block and the returned pointers point into it.
    size_t bytes = 0;
    for (const uint8_t* set : s->m_transformSets)
        bytes += MODEL_TRANSFORM_SET_HEADER_BYTES + 4 * size_t(ByteGetLe32(set + 12));
    uint8_t* block = SkeletonBlock(s, bytes);
    std::vector<const uint8_t*> out;
    for (const uint8_t* set : s->m_transformSets) {
        const uint32_t count = ByteGetLe32(set + 12);
        memcpy(block, set, MODEL_TRANSFORM_SET_HEADER_BYTES);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t value = ByteGetLe32(set + MODEL_TRANSFORM_SET_HEADER_BYTES + 4 * i);
            // A dropped transform has newIndex -1 and so becomes 0, the same as an empty or
            // out-of-range value. The entry keeps its slot, so the count copied with the header
            // still holds. Value 4 with remap[3].newIndex 1 becomes 2.
            const uint32_t renumbered =
                value && value - 1 < remap.size() ? uint32_t(remap[value - 1].newIndex + 1) : 0;
            BytePutLe32(block + MODEL_TRANSFORM_SET_HEADER_BYTES + 4 * i, renumbered);
        }
        out.push_back(block);
        block += MODEL_TRANSFORM_SET_HEADER_BYTES + 4 * size_t(count);
    }
    return out;
}

// The compacted transforms of one skeleton: words 0-3 from the remap, its
// own key blocks.
void Compact(ModelSkeleton* s, const std::vector<TransformRemap>& remap, uint32_t kept) {
    uint8_t* block = SkeletonBlock(s, size_t(kept) * MODEL_TRANSFORM_INDEX_BYTES);
    std::vector<const uint8_t*> keys;
    uint32_t n = 0;
    for (uint32_t i = 0; i < remap.size(); ++i) {
        if (remap[i].newIndex < 0)
            continue;
        uint8_t* out = block + MODEL_TRANSFORM_INDEX_BYTES * n++;
        memcpy(out, remap[i].pivot, 12);
        BytePutLe32(out + 12, remap[i].flags);
        // Pivots and flags are the same for the whole lineage; the key blocks are what differs
        // from one skeleton to the next.
        if (i < s->m_keyBlocks.size())
            keys.push_back(s->m_keyBlocks[i]);
    }
    s->m_transformIndex = block;
    s->m_keyBlocks = keys;
    s->m_geoAnimCount = kept;
}

}  // namespace

// Works in two phases: up to the rewrite only the combine table changes, so each refusal leaves
// the skeletons untouched. The used transforms must already be marked in the remap table.
bool RemapTransforms(CombineTable* t, ModelSkeleton* skeleton) {
    std::vector<TransformRemap>& remap = t->remap;
    const uint32_t n = uint32_t(remap.size());
    if (!(skeleton->m_skeletonFlags & MODEL_SKELETON_FLAG_COMPOSITED) || !skeleton->m_transformIndex)
        return false;
    // One remap table is applied to the whole lineage, so the transform counts must agree.
    for (const ModelSkeleton* kin : skeleton->m_lineage)
        if (kin->m_geoAnimCount != n || !kin->m_transformIndex)
            return false;
    auto word3 = [&](uint32_t i) { return ByteGetLe32(skeleton->m_transformIndex + MODEL_TRANSFORM_INDEX_BYTES * i + 12); };
    // Parents before children: a parent of a used transform is kept for
    // the hierarchy.
    for (uint32_t i = n; i-- > 0;) {
        const uint32_t parent = word3(i) & 0xff;
        if (parent && parent - 1 >= i)
            return false;
        if (remap[i].boneFlags != BONE_UNUSED && parent && remap[parent - 1].boneFlags == BONE_UNUSED)
            remap[parent - 1].boneFlags = BONE_HIERARCHY;
    }
    // The 1-based numbers of the open transforms, from the root to the last one kept.
    std::vector<uint32_t> stack;
    int32_t nextIndex = 0, nextMatrix = 0;
    for (uint32_t i = 0; i < n; ++i) {
        TransformRemap& r = remap[i];
        if (r.boneFlags == BONE_UNUSED)
            continue;
        r.transform = r.boneFlags == BONE_SKINNED ? nextMatrix++ : -1;
        r.newIndex = nextIndex++;
        const uint32_t parent = word3(i) & 0xff;
        // A transform without a parent closes the whole stack.
        uint32_t pop = uint32_t(stack.size());
        if (parent) {
            // The distance from the top is the number of entries to pop: with 1, 2, 3 stacked and
            // parent 1, pop is 2. A parent already popped by a later sibling is not found, and the
            // order cannot be encoded.
            auto it = std::find(stack.rbegin(), stack.rend(), parent);
            if (it == stack.rend())
                return false;  // a parent that is not an ancestor on the stack
            pop = uint32_t(it - stack.rbegin());
        }
        if (pop > kPopCountMask || r.actionPtCount >= kMaxActionPoints)
            return false;
        stack.resize(stack.size() - pop);
        const uint32_t source = word3(i);
        // Only the top two bits of the source flags survive. With those clear, pop 2 and 3 points
        // on a hierarchy transform give 0x10000302.
        r.flags = (source & 0xC0000000u) | pop | (r.actionPtCount << 8) |
                  (r.boneFlags == BONE_HIERARCHY ? kNoSkinningMatrix : 0u);
        memcpy(r.pivot, skeleton->m_transformIndex + MODEL_TRANSFORM_INDEX_BYTES * i, 12);
        stack.push_back(i + 1);
    }
    if (stack.size() > kLastPopCountMask)
        return false;
    t->keptTransforms = uint32_t(nextIndex);
    t->skinMatrices = uint32_t(nextMatrix);

    // Everything holds: rewrite the skeleton and its lineage.
    for (ModelSkeleton* kin : skeleton->m_lineage) {
        kin->m_transformSets = RemapSets(kin, remap);
        Compact(kin, remap, t->keptTransforms);
    }
    skeleton->m_transformSets = RemapSets(skeleton, remap);
    Compact(skeleton, remap, t->keptTransforms);
    // The low byte holds the entries still open after the last transform, hence the limit checked
    // above.
    skeleton->m_stackDepth = (skeleton->m_stackDepth & ~0xffu) | uint32_t(stack.size());
    uint8_t* points = SkeletonBlock(skeleton, t->actionPoints.size());
    if (!t->actionPoints.empty())
        memcpy(points, t->actionPoints.data(), t->actionPoints.size());
    skeleton->m_actionPoints = points;
    skeleton->m_actionPointCount = uint32_t(t->actionPoints.size() / MODEL_ACTION_POINT_BYTES);
    return true;
}

}  // namespace MdlCombine
