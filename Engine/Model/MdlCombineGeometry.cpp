// Part combining, the geometry side: skinning groups, vertex runs and seam
// welding, the combined vertex and index buffers, geosets, clouds with
// their emitters, and cloths (see MdlCombineInt.h).
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Model/MdlCloth.h"
#include "Engine/Model/MdlCombineInt.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlFvf.h"

#include <algorithm>
#include <cstring>

namespace MdlCombine {

// Turns the parts collected in a CombineTable into one geometry record, in passes that must run in
// order. MarkTransformsAndGroups registers each part's skinning groups per combo set,
// CopyVerticesAndFindSeams assigns vertex runs to them, BindSeams moves welded vertices to groups
// they can share, NumberGroups numbers the groups in use, and WriteGeometry writes out the bytes
// and geosets. The passes share the remap table: the first three set boneFlags on the transforms
// the result needs, and WriteGeometry reads the new transform numbers, which must be filled in
// after BindSeams.
GroupData* GroupContainer::FindOrAdd(uint32_t count, const uint32_t transforms[]) {
    uint32_t sorted[MAX_TRANSFORM_IDS] = {};
    count = std::min(count, MAX_TRANSFORM_IDS);
    std::copy(transforms, transforms + count, sorted);
    // Sorting makes the order of the transforms irrelevant, so {5, 2} and {2, 5} give the same
    // group. Repeats are kept: {2, 2} and {2} are different groups.
    std::sort(sorted, sorted + count);
    uint32_t h = 0;
    for (uint32_t i = 0; i < count; ++i)
        h = Fold(h, sorted[i]);
    // Different sets can fold to the same hash value, so every candidate is compared in full
    // before it is reused.
    auto range = hash.equal_range(h);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->transformCount == count && std::equal(sorted, sorted + count, it->second->transforms))
            return it->second;
    auto group = std::make_unique<GroupData>();
    group->transformCount = count;
    std::copy(sorted, sorted + count, group->transforms);
    GroupData* added = group.get();
    // The list owns the group and its order later decides the group numbers. The hash and the
    // callers hold plain pointers, which stay valid as the list grows because each group is its
    // own allocation.
    list.push_back(std::move(group));
    hash.emplace(h, added);
    // Counts the transforms of all groups, used or not, so WriteGeometry can reserve room without
    // walking them.
    transformTotal += count;
    return added;
}

namespace {

// Flags a skeleton transform as needed by the result. Numbers past the remap table are ignored.
void Mark(CombineTable* t, uint32_t transform) {
    if (transform < t->remap.size())
        t->remap[transform].boneFlags = BONE_SKINNED;
}

void MarkGroup(CombineTable* t, const GroupData* g) {
    for (uint32_t i = 0; i < g->transformCount; ++i)
        Mark(t, g->transforms[i]);
}

// The part's own group number for vertex v, a little-endian word at byte 12 of the vertex, between
// the position (bytes 0 to 11) and the normal (from byte 16). WriteVertices overwrites the same
// word with the combined number.
uint32_t GroupOf(const PartGeoset& geo, uint32_t v) {
    return ByteGetLe32(geo.hdr->vertices + size_t(v) * geo.hdr->stride + 12);
}

// Copies the bytes because a pointer into a file record need not be aligned for a float.
float F32(const uint8_t* p) {
    float f;
    memcpy(&f, p, 4);
    return f;
}

}  // namespace

// Cloth, collider and cloud transforms are marked here at once, but geoset groups are only
// registered. Their transforms are marked later, when a vertex outside the seams is found to use
// them, because BindSeams has to tell those apart from transforms that only seam vertices name.
void MarkTransformsAndGroups(CombineTable* t) {
    for (auto& combo : t->combos) {
        for (PartCloth& cloth : combo->cloths) {
            const uint8_t* counts = cloth.record + MODEL_CLOTH_HEADER_BYTES;
            const uint8_t* numbers = counts + 4 * size_t(ClothGroupCount(cloth.record));
            // The transform numbers of all groups lie in one flat list, and at is where the
            // current group starts. With counts 2 and 1, the first group reads entries 0 and 1 and
            // the second reads entry 2. A count must not exceed MAX_TRANSFORM_IDS, the size of the
            // local array.
            uint32_t at = 0;
            for (uint32_t g = 0; g < ClothGroupCount(cloth.record); ++g) {
                const uint32_t count = ByteGetLe32(counts + 4 * g);
                uint32_t transforms[MAX_TRANSFORM_IDS];
                for (uint32_t k = 0; k < count; ++k) {
                    transforms[k] = ByteGetLe32(numbers + 4 * (at + k));
                    Mark(t, transforms[k]);
                }
                at += count;
                GroupData* group = combo->groups.FindOrAdd(count, transforms);
                // Flag 0x2 keeps a group that a cloth or collider needs, even when no vertex uses
                // it. Flag 0x1 means the group has vertex copies. NumberGroups passes over a group
                // with neither.
                group->flags |= 0x2;
                cloth.groupRemap.push_back(group);
            }
            const uint8_t* colliders = cloth.record + ClothColliderOffset(cloth.record);
            for (uint32_t c = 0; c < ClothColliderCount(cloth.record); ++c) {
                const uint32_t transform = ByteGetLe32(colliders + MODEL_CLOTH_COLLIDER_BYTES * c);
                Mark(t, transform);
                combo->groups.FindOrAdd(1, &transform)->flags |= 0x2;
            }
        }
        for (PartGeoset& geo : combo->geosets) {
            uint32_t at = 0;
            for (uint32_t g = 0; g < geo.hdr->groupCount; ++g) {
                const uint32_t count = ByteGetLe32(geo.hdr->groupTransforms + 4 * g);
                uint32_t transforms[MAX_TRANSFORM_IDS];
                for (uint32_t k = 0; k < count; ++k)
                    transforms[k] = ByteGetLe32(geo.hdr->transformIndices + 4 * (at + k));
                at += count;
                // Entry g is the combined group for the part's group g, so a vertex's old number
                // can index groupRemap directly. Two part groups with the same transforms share
                // one entry target.
                geo.groupRemap.push_back(combo->groups.FindOrAdd(count, transforms));
            }
        }
        for (const auto& cloud : combo->clouds) {
            // Read as signed: zero and negative values are not marked here, and WriteGeometry
            // leaves them unchanged by the same test.
            const int32_t transform = int32_t(ByteGetLe32(cloud.data() + 4));
            if (transform > 0)
                Mark(t, uint32_t(transform));
        }
    }
}

// Walks each part geoset once and splits it into runs of plain vertices and single seam vertices.
// The seam records must be in ascending vertex order, since only the next one is compared. With
// ten vertices of one group and seams at 4 and 5, the pieces are 0 to 3, 4, 5, and 6 to 9.
// Pointers to copies, seams, seamGroups and seamCmds are kept while these grow, so they need
// containers that do not move their elements.
void CopyVerticesAndFindSeams(CombineTable* t) {
    size_t seamRecords = 0;
    for (auto& combo : t->combos)
        for (const PartGeoset& geo : combo->geosets)
            seamRecords += geo.hdr->seamCount;
    t->seamHash.reserve(seamRecords);
    for (auto& comboPtr : t->combos) {
        ComboSet* combo = comboPtr.get();
        for (uint32_t gi = 0; gi < combo->geosets.size(); ++gi) {
            PartGeoset& geo = combo->geosets[gi];
            const ModelGeoset& hdr = *geo.hdr;
            geo.vertexMap.assign(hdr.vertexCount, 0);
            uint32_t seam = 0;
            auto seamVertex = [&](uint32_t s) { return ByteGetLe32(hdr.seams + MODEL_SEAM_BYTES * s); };
            for (uint32_t v = 0; v < hdr.vertexCount;) {
                GroupData* group = geo.groupRemap[GroupOf(geo, v)];
                CopyVertex* c = &t->copies.emplace_back();
                c->firstVertex = v;
                c->geoset = gi;
                c->source = hdr.vertices + size_t(v) * hdr.stride;
                if (seam >= hdr.seamCount || seamVertex(seam) != v) {
                    // Only plain vertices mark their transforms here. BindSeams relies on this to
                    // prefer transforms the result needs anyway.
                    MarkGroup(t, group);
                    const uint32_t k = GroupOf(geo, v);
                    uint32_t end = v + 1;
                    // A run ends at the next seam vertex even if the group stays the same, because
                    // that vertex is placed separately.
                    const uint32_t stop = seam < hdr.seamCount ? seamVertex(seam) : hdr.vertexCount;
                    while (end < stop && GroupOf(geo, end) == k)
                        ++end;
                    c->vertexCount = end - v;
                    // The iterator is kept so that BindSeams can take a copy out of its group
                    // without searching.
                    c->inGroup = group->copies.insert(group->copies.end(), c);
                    group->flags |= 0x1;
                    v = end;
                    continue;
                }
                const uint8_t* record = hdr.seams + MODEL_SEAM_BYTES * seam;
                const uint32_t key1 = ByteGetLe32(record + 4), key2 = ByteGetLe32(record + 8);
                // Both key words together identify a seam point across all parts and combo sets:
                // keys 1 and 2 give 0x0000000100000002.
                const uint64_t key = uint64_t(key1) << 32 | key2;
                SeamVertex*& sv = t->seamHash[key];
                if (!sv) {
                    // The first copy met supplies the position and normal for every copy with this
                    // key. WriteVertices puts them into each one written, which closes the small
                    // gaps between separately exported parts.
                    sv = &t->seams.emplace_back();
                    sv->key1 = key1;
                    sv->key2 = key2;
                    for (int i = 0; i < 3; ++i) {
                        sv->position[i] = F32(c->source + 4 * i);
                        sv->normal[i] = F32(c->source + 16 + 4 * i);
                    }
                }
                // Recorded for every copy, including those merged below, so BindSeams sees the
                // transforms of all the parts that meet at this point.
                SeamGroup* sg = &t->seamGroups.emplace_back();
                sg->group = group;
                (sv->lastGroup ? sv->lastGroup->next : sv->firstGroup) = sg;
                sv->lastGroup = sg;
                // Copies can become one vertex only within one combo set and with matching texture
                // coordinates. Otherwise each keeps its own output vertex, and the shared
                // position, normal and binding hold the seam together.
                SeamCopyCmd* match = nullptr;
                for (SeamCopyCmd* cmd = sv->firstCmd; cmd && !match; cmd = cmd->next)
                    if (cmd->combo == combo &&
                        MdlFvfTexCoordsMatch(combo->fvf, combo->vertexSize, cmd->master->source, c->source))
                        match = cmd;
                c->vertexCount = 1;
                if (match) {
                    (match->lastMerged ? match->lastMerged->nextMerged : match->firstMerged) = c;
                    // A merged copy joins no group and is not written. WriteVertices points its
                    // index mapping at the master's vertex.
                    match->lastMerged = c;
                } else {
                    SeamCopyCmd* cmd = &t->seamCmds.emplace_back();
                    cmd->master = c;
                    cmd->group = group;
                    cmd->combo = combo;
                    (sv->lastCmd ? sv->lastCmd->next : sv->firstCmd) = cmd;
                    sv->lastCmd = cmd;
                    c->seamVert = sv;
                    c->inGroup = group->copies.insert(group->copies.end(), c);
                    group->flags |= 0x1;
                }
                ++seam;
                ++v;
            }
        }
    }
}

// Gives all copies of a seam point the same transforms, so they move together when the model is
// posed. It needs the marks from every combo set, so it runs after the whole vertex pass. If the
// parts bind a point to {1, 2} and {2, 3} and only 1 and 2 are marked, every copy goes to {1, 2}.
void BindSeams(CombineTable* t) {
    for (SeamVertex& sv : t->seams) {
        uint32_t collected[MAX_TRANSFORM_IDS];
        uint32_t count = 0;
        for (const SeamGroup* sg = sv.firstGroup; sg; sg = sg->next)
            for (uint32_t i = 0; i < sg->group->transformCount; ++i) {
                const uint32_t tr = sg->group->transforms[i];
                if (tr >= t->remap.size() || !t->remap[tr].boneFlags ||
                    std::find(collected, collected + count, tr) != collected + count)
                    continue;
                if (count == MAX_TRANSFORM_IDS) {
                    // Each transform past the limit is logged and left out; the point stays bound
                    // to those already collected.
                    LogWrite(LOG_ERROR, u"too many seam groups for combine");
                    continue;
                }
                collected[count++] = tr;
            }
        // No transform of this point is marked, so its copies stay in their own groups and those
        // groups' transforms are marked instead. Seam points handled later see these marks.
        if (!count) {
            for (const SeamGroup* sg = sv.firstGroup; sg; sg = sg->next)
                MarkGroup(t, sg->group);
            continue;
        }
        for (SeamCopyCmd* cmd = sv.firstCmd; cmd; cmd = cmd->next) {
            // Groups belong to one combo set, so the same transforms are looked up, or added,
            // separately in each.
            GroupData* bound = cmd->combo->groups.FindOrAdd(count, collected);
            if (bound == cmd->group)
                continue;
            cmd->group->copies.erase(cmd->master->inGroup);
            // A group left without vertices loses its number unless a cloth still holds it through
            // flag 0x2. This keeps the group count down.
            if (cmd->group->copies.empty())
                cmd->group->flags &= ~0x1u;
            cmd->master->inGroup = bound->copies.insert(bound->copies.end(), cmd->master);
            bound->flags |= 0x1;
            cmd->group = bound;
        }
    }
}

// Numbers the groups that are in use, in list order. False means that some set has too many
// groups; a set refused for its vertex count is logged here and does not change the result.
bool NumberGroups(CombineTable* t) {
    bool ok = true;
    for (auto& combo : t->combos) {
        int32_t next = 0;
        for (auto& g : combo->groups.list)
            if (g->flags)
                g->index = next++;
        // Group numbers are bytes and indices 16-bit: a set past either
        // draws nothing rather than the wrong vertices.
        if (uint32_t(next) > MAX_GROUPS) {
            combo->refused = true;
            ok = false;
        }
        if (combo->vertexCount > MAX_VERTICES && !combo->refused) {
            combo->refused = true;
            const std::u16string name = MdlPrintableName(t->skeleton->m_name);
            LogWrite(LOG_ERROR, u"Model: combine leaves out a geoset of %u vertices for '%s'", combo->vertexCount,
                     name.c_str());
        }
    }
    return ok;
}

namespace {

// Appends bytes 4-aligned; returns their offset. The caller reserves the
// room first, so earlier pieces do not move.
size_t Append(std::vector<uint8_t>* data, const void* bytes, size_t count) {
    // Rounds the size up to a multiple of four: after 10 bytes the next piece starts at 12, with
    // zeros between. With a count of 0 this only aligns the end and returns it.
    const size_t at = (data->size() + 3) & ~size_t(3);
    data->resize(at);
    if (count)
        data->insert(data->end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
    return at;
}

// The combo set's vertices appended to data, group by group and run by run,
// each with its group's number; the part vertex maps filled. Returns the
// offset; count receives the vertices written.
size_t WriteVertices(ComboSet* combo, std::vector<uint8_t>* data, uint32_t* count) {
    const size_t at = Append(data, nullptr, 0);
    uint32_t dst = 0;
    const uint32_t stride = combo->vertexSize;
    for (auto& g : combo->groups.list) {
        for (CopyVertex* cv : g->copies) {
            data->insert(data->end(), cv->source, cv->source + size_t(cv->vertexCount) * stride);
            // Taken after the insert, when the new bytes exist. The source vertices must have the
            // set's vertex size, as they are copied unchanged except for the fields patched below.
            uint8_t* out = data->data() + at + size_t(dst) * stride;
            uint32_t* map = combo->geosets[cv->geoset].vertexMap.data() + cv->firstVertex;
            for (uint32_t k = 0; k < cv->vertexCount; ++k) {
                BytePutLe32(out + size_t(k) * stride + 12, uint32_t(g->index));
                // A run of 3 starting at part vertex 10, written at 40, maps 10, 11 and 12 to 40,
                // 41 and 42.
                map[k] = dst + k;
            }
            // Set only on the master of a seam command. Its vertex takes the shared position and
            // normal, and the copies merged into it map to this same output vertex.
            if (SeamVertex* sv = cv->seamVert) {
                memcpy(out, sv->position, 12);
                memcpy(out + 16, sv->normal, 12);
                for (const SeamCopyCmd* cmd = sv->firstCmd; cmd; cmd = cmd->next)
                    if (cmd->master == cv)
                        for (const CopyVertex* merged = cmd->firstMerged; merged; merged = merged->nextMerged)
                            combo->geosets[merged->geoset].vertexMap[merged->firstVertex] = dst;
            }
            dst += cv->vertexCount;
        }
    }
    *count = dst;
    return at;
}

// One detail level's indices appended to data, mapped to the combined
// vertices; a level whose every geoset reuses the level above's list is
// that list (same offset). counts: the geoset's list sizes per level.
size_t WriteIndices(ComboSet* combo, uint32_t level, const size_t previous[], std::vector<uint8_t>* data) {
    if (level > 0) {
        bool same = combo->indexCounts[level] == combo->indexCounts[level - 1];
        for (const PartGeoset& geo : combo->geosets)
            same = same && geo.hdr->indices[level] == geo.hdr->indices[level - 1];
        if (same)
            return previous[level - 1];
    }
    const size_t at = Append(data, nullptr, 0);
    data->resize(at + 2 * size_t(combo->indexCounts[level]));
    uint16_t* out = reinterpret_cast<uint16_t*>(data->data() + at);
    for (const PartGeoset& geo : combo->geosets) {
        const uint32_t count = level == 0 ? geo.hdr->indexCount : geo.hdr->lodIndexCount[level - 1];
        const uint8_t* list = reinterpret_cast<const uint8_t*>(geo.hdr->indices[level]);
        const uint32_t* map = geo.vertexMap.data();
        for (uint32_t i = 0; i < count; ++i)
            *out++ = uint16_t(map[ByteGetLe16(list + 2 * i)]);
    }
    return at;
}

}  // namespace

void WriteGeometry(CombineTable* t, ModelGeometry* dest) {
    std::vector<uint8_t>& data = dest->m_data;
    data.clear();
    // Room for everything the records will point at, so nothing moves.
    size_t total = 64;
    for (auto& combo : t->combos) {
        if (combo->HasGeoset())
            total += size_t(combo->vertexCount) * combo->vertexSize +
                     2 * (size_t(combo->indexCounts[0]) + combo->indexCounts[1] + combo->indexCounts[2]) +
                     8 * (combo->groups.list.size() + combo->groups.transformTotal) + 32;
        total += combo->clouds.size() * (MODEL_CLOUD_BYTES + 4) + combo->emitters.size() * MODEL_EMITTER_BYTES +
                 combo->obPlanes.size() * MODEL_OBSTACLE_BYTES + 32;
        for (const PartCloth& cloth : combo->cloths)
            total += cloth.bytes + 4;
    }
    // The geoset headers below keep raw pointers into data while later pieces are still being
    // appended, so the buffer must not be reallocated. Anything new that is appended has to be
    // counted in the total above.
    data.reserve(total);

    const size_t geoStart = dest->m_geoHdrs.size();
    dest->m_geosets = std::make_shared<ModelGeosetList>();
    std::vector<HGrGeoset> levels[3];
    for (auto& comboPtr : t->combos) {
        ComboSet* combo = comboPtr.get();
        if (!combo->HasGeoset())
            continue;
        std::vector<uint32_t> groupCounts, groupTransforms;
        for (auto& g : combo->groups.list) {
            // The same list order and the same test as in NumberGroups, so a group's position in
            // groupCounts equals the index written into its vertices. Changing one without the
            // other would bind vertices to the wrong matrices.
            if (!g->flags)
                continue;
            groupCounts.push_back(g->transformCount);
            for (uint32_t i = 0; i < g->transformCount; ++i)
                groupTransforms.push_back(uint32_t(t->remap[g->transforms[i]].transform));
        }
        uint32_t vertexCount = 0;
        // The vertices go first because this fills the maps that the index lists are translated
        // with.
        const size_t verts = WriteVertices(combo, &data, &vertexCount);
        size_t tris[3] = {};
        for (uint32_t l = 0; l < 3; ++l)
            tris[l] = WriteIndices(combo, l, tris, &data);
        const size_t counts = Append(&data, groupCounts.data(), groupCounts.size() * 4);
        const size_t transforms = Append(&data, groupTransforms.data(), groupTransforms.size() * 4);
        const uint8_t* base = data.data();
        ModelGeoset geo{};
        geo.material = int16_t(combo->finalIndex);
        geo.indexCount = combo->indexCounts[0];
        geo.lodIndexCount[0] = combo->indexCounts[1];
        geo.lodIndexCount[1] = combo->indexCounts[2];
        geo.vertexCount = vertexCount;
        geo.vertexFormat = combo->fvf;
        geo.stride = combo->vertexSize;
        geo.groupCount = uint32_t(groupCounts.size());
        geo.transformIndexCount = uint32_t(groupTransforms.size());
        for (int l = 0; l < 3; ++l)
            geo.indices[l] = reinterpret_cast<const uint16_t*>(base + tris[l]);
        geo.vertices = base + verts;
        geo.groupTransforms = base + counts;
        geo.transformIndices = base + transforms;
        dest->m_geoHdrs.push_back(geo);
        HGrGeoset level0 = GrGeosetCreateEx(geo.vertexCount, geo.vertexFormat, geo.vertices, geo.indexCount,
                                            geo.indices[0], geo.groupCount, groupCounts.data(),
                                            geo.transformIndexCount, groupTransforms.data(), 0);
        HGrGeoset level1 = nullptr, level2 = nullptr;
        // A coarser level gets its own geoset only when its index count is not zero and differs
        // from the finer level's; otherwise it duplicates the finer one. Counts 300, 300 and 120
        // give a duplicate for level 1 and a new geoset for level 2.
        if (level0) {
            if (geo.lodIndexCount[0] != geo.indexCount && geo.lodIndexCount[0])
                level1 = GrGeosetCreateWithIndices(level0, geo.lodIndexCount[0], geo.indices[1], 0);
            if (!level1)
                level1 = GrGeosetDuplicate(level0);
            if (geo.lodIndexCount[1] != geo.lodIndexCount[0] && geo.lodIndexCount[1])
                level2 = GrGeosetCreateWithIndices(level0, geo.lodIndexCount[1], geo.indices[2], 0);
            if (!level2)
                level2 = GrGeosetDuplicate(level1);
        }
        // Pushed even when creation gave null, so that positions in the three lists keep matching
        // the geoset headers.
        levels[0].push_back(level0);
        levels[1].push_back(level1);
        levels[2].push_back(level2);
    }
    dest->m_geoCount = uint32_t(dest->m_geoHdrs.size() - geoStart);
    // All geosets of level 0 come first, then level 1, then level 2. With two geosets, handle 3 is
    // the second geoset at level 1.
    for (const auto& level : levels)
        dest->m_geosets->handles.insert(dest->m_geosets->handles.end(), level.begin(), level.end());

    // Clouds, emitters and obstacles in combo order; at most 255 clouds (an
    // emitter names its cloud in a byte).
    const size_t cloudAt = Append(&data, nullptr, 0);
    // Collected aside, because the cloud records go straight into data and must stay contiguous.
    std::vector<uint8_t> emitters, planes;
    std::vector<uint32_t> drags, types, emitterCloud;
    uint32_t cloudCount = 0, emitterNumber = 0, droppedClouds = 0;
    for (auto& combo : t->combos) {
        const uint32_t firstCloud = cloudCount;
        // Walks the set's emitters alongside its clouds, so emitterCloud must be in ascending
        // order.
        size_t e = 0;
        for (size_t c = 0; c < combo->clouds.size(); ++c) {
            const bool kept = cloudCount < 255;
            if (!kept && !droppedClouds++) {
                const std::u16string name = MdlPrintableName(t->skeleton->m_name);
                LogWrite(LOG_ERROR, u"Model: combine leaves out the clouds past 255 for '%s'", name.c_str());
            }
            std::vector<uint8_t> cloud = combo->clouds[c];
            const int32_t transform = int32_t(ByteGetLe32(cloud.data() + 4));
            if (transform > 0)
                BytePutLe32(cloud.data() + 4, uint32_t(t->remap[uint32_t(transform)].transform));
            BytePutLe32(cloud.data() + 8, uint32_t(combo->finalIndex));
            uint32_t own = 0;
            // emitterNumber runs across all sets and also counts the emitters of dropped clouds,
            // which keeps it in step with emitterActPtMap.
            for (; e < combo->emitters.size() && combo->emitterCloud[e] == c; ++e, ++emitterNumber) {
                if (!kept)
                    continue;
                std::vector<uint8_t> emitter = combo->emitters[e];
                const uint32_t point = emitterNumber < t->emitterActPtMap.size() ? t->emitterActPtMap[emitterNumber] : 0;
                BytePutLe32(emitter.data() + 16, point);
                emitters.insert(emitters.end(), emitter.begin(), emitter.end());
                emitterCloud.push_back(cloudCount);
                ++own;
            }
            if (!kept)
                continue;
            // The cloud's record carries the number of emitters written for it.
            BytePutLe32(cloud.data() + 80, own);
            data.insert(data.end(), cloud.begin(), cloud.end());
            ++cloudCount;
        }
        // Obstacles stay with the clouds of their set: counts per cloud come
        // from the clouds' own records.
        if (cloudCount > firstCloud)
            for (size_t o = 0; o < combo->obPlanes.size(); ++o) {
                planes.insert(planes.end(), combo->obPlanes[o].begin(), combo->obPlanes[o].end());
                drags.push_back(combo->obDrags[o]);
                types.push_back(combo->obTypes[o]);
            }
    }
    const size_t emitterAt = Append(&data, emitters.data(), emitters.size());
    Append(&data, planes.data(), planes.size());
    Append(&data, drags.data(), drags.size() * 4);
    Append(&data, types.data(), types.size() * 4);
    // Cloths, their transforms as skinning matrix numbers.
    std::vector<size_t> clothAt;
    for (auto& combo : t->combos)
        for (const PartCloth& cloth : combo->cloths) {
            const size_t at = Append(&data, cloth.record, cloth.bytes);
            uint8_t* copy = data.data() + at;
            uint8_t* numbers = copy + MODEL_CLOTH_HEADER_BYTES + 4 * size_t(ClothGroupCount(cloth.record));
            // Replaces the old transform numbers in the appended copy only; the part's own record
            // stays as loaded.
            for (uint32_t k = 0; k < ClothTransformCount(cloth.record); ++k)
                BytePutLe32(numbers + 4 * k, uint32_t(t->remap[ByteGetLe32(numbers + 4 * k)].transform));
            uint8_t* colliders = copy + ClothColliderOffset(cloth.record);
            for (uint32_t c = 0; c < ClothColliderCount(cloth.record); ++c) {
                uint8_t* at2 = colliders + MODEL_CLOTH_COLLIDER_BYTES * c;
                BytePutLe32(at2, uint32_t(t->remap[ByteGetLe32(at2)].transform));
            }
            BytePutLe32(copy + 8, uint32_t(combo->finalIndex));
            // Offsets are kept until the last piece is appended, and become pointers at the end.
            clothAt.push_back(at);
        }

    const uint8_t* base = data.data();
    dest->m_cloudCount = cloudCount;
    dest->m_emitterCount = uint32_t(emitters.size() / MODEL_EMITTER_BYTES);
    dest->m_obstacleCount = uint32_t(drags.size());
    dest->m_clouds = cloudCount ? base + cloudAt : nullptr;
    // Depends on the clouds, not on the emitters, so it can be set while m_emitterCount is 0.
    // Check the count before reading.
    dest->m_emitters = cloudCount ? base + emitterAt : nullptr;
    dest->m_obstacleTypes = types;
    dest->m_sortedEmitters.resize(dest->m_emitterCount);
    for (uint32_t e = 0; e < dest->m_emitterCount; ++e)
        dest->m_sortedEmitters[e] = e;
    // Orders emitter numbers by the low byte of the point written at offset 16. The stable sort
    // keeps emitters with equal points in their written order.
    std::stable_sort(dest->m_sortedEmitters.begin(), dest->m_sortedEmitters.end(), [&](uint32_t a, uint32_t b) {
        return dest->m_emitters[MODEL_EMITTER_BYTES * a + 16] < dest->m_emitters[MODEL_EMITTER_BYTES * b + 16];
    });
    // m_emitterCloud and m_emitterRank follow the sorted order, not the emitter number, and rank
    // counts within one cloud. Points 5, 2, 5 on clouds 0, 0, 1 sort to emitters 1, 0, 2, with
    // clouds 0, 0, 1 and ranks 0, 1, 0.
    std::vector<uint32_t> rank(cloudCount, 0);
    for (uint32_t e : dest->m_sortedEmitters) {
        dest->m_emitterCloud.push_back(uint8_t(emitterCloud[e]));
        dest->m_emitterRank.push_back(uint8_t(rank[emitterCloud[e]]++));
    }
    dest->m_clothCount = uint32_t(clothAt.size());
    for (size_t at : clothAt)
        dest->m_clothHdrs.push_back(base + at);
}

}  // namespace MdlCombine
