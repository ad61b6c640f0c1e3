// Part combining: the entry, the collection of the parts into combo sets,
// the material, texture-path and material-file tables of the result (see
// MdlCombine.h and MdlCombineInt.h).
#include "Engine/Model/MdlCombine.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Model/MdlCloth.h"
#include "Engine/Model/MdlCombineInt.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlMtlCreate.h"

#include <algorithm>
#include <cstring>

namespace MdlCombine {

// Mixes one value into a running hash by exclusive or and a rotation left by 3, which loses no
// bits and makes the order count: Fold(0, 1) is 8 and Fold(8, 1) is 72.
uint32_t Fold(uint32_t h, uint32_t value) {
    h ^= value;
    return (h << 3) | (h >> 29);
}

namespace {

// Only A to Z are folded; other letters stay as they are, whatever the locale.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

std::u16string LowerString(const std::u16string& s) {
    std::u16string out = s;
    for (char16_t& c : out)
        c = Lower(c);
    return out;
}

}  // namespace

// Gives each path a number by first use, ignoring ASCII case. The first spelling is the one kept:
// "Art/A" gets 0 and a later "art/a" gets 0 as well. Numbers never change afterwards, so combo
// sets can store them while the table still grows.
uint32_t PathTable::Intern(const std::u16string& path) {
    const std::u16string key = LowerString(path);
    auto it = index.find(key);
    if (it != index.end())
        return it->second;
    const uint32_t i = uint32_t(paths.size());
    paths.push_back(path);
    index.emplace(key, i);
    return i;
}

uint32_t ClothGroupCount(const uint8_t* r) {
    return ByteGetLe32(r);
}
uint32_t ClothTransformCount(const uint8_t* r) {
    return ByteGetLe32(r + 4);
}
uint32_t ClothMaterial(const uint8_t* r) {
    return ByteGetLe32(r + 8);
}
// Offset 30 is not a multiple of four, so the field cannot be read through an aligned pointer.
uint32_t ClothColliderCount(const uint8_t* r) {
    return ByteGetLe32(r + 30);
}
// Adds up the variable arrays that lie between the header and the colliders. With 2 groups, 3
// transforms, 5 locks without the soft-lock flag, 10 vertices with one set, and 12 in the field at
// 22, the colliders start 8 + 12 + 20 + 200 + 24 = 264 bytes after the header.
size_t ClothColliderOffset(const uint8_t* r) {
    const uint32_t vertices = ByteGetLe16(r + 20), locks = ByteGetLe32(r + 26), sets = r[19];
    // With soft locks this array has an entry for each vertex, otherwise one for each lock.
    const uint32_t g = (r[12] & MODEL_CLOTH_SOFT_LOCK) ? vertices : locks;
    return MODEL_CLOTH_HEADER_BYTES + size_t(ClothGroupCount(r)) * 4 + size_t(ClothTransformCount(r)) * 4 +
           size_t(g) * 4 + size_t(vertices) * (12 + 8 * sets) + size_t(ByteGetLe32(r + 22)) * 2;
}

// The skeleton owns the block through m_rewritten, so its tables may point into it. Each block is
// allocated separately and does not move when more are added. At least one byte is allocated, so
// that an empty table still has a non-null pointer.
uint8_t* SkeletonBlock(ModelSkeleton* skeleton, size_t bytes) {
    auto block = std::make_shared<std::vector<uint8_t>>(std::max<size_t>(bytes, 1));
    skeleton->m_rewritten.push_back(block);
    return block->data();
}

namespace {

// The reason a part cannot be combined, or null. What the combining steps
// would otherwise assert on is checked here, before anything of the part
// is used.
const char* PartRefusal(const ModelGeometry* p, const ModelSkeleton* s) {
    const uint32_t transforms = s->m_geoAnimCount;
    // Layered and binary materials share one range of numbers, layered first. The sum is taken in
    // 64 bits so that it cannot wrap.
    const uint64_t mtls = uint64_t(p->m_layeredMtls.size()) + p->m_binaryMtls.size();
    if (p->m_lightCount)
        return "it has lights";
    if (p->m_lightningSystemCount)
        return "it has lightning";
    if (p->m_streakSystemCount || p->m_streakCount)
        return "it has streaks";
    // CollectPart reads kind 0 as a geoset, 2 as a cloud and 4 as a cloth. Kind 3 is accepted
    // here, but CollectPart gives it no group.
    for (const auto& group : p->m_visGroups)
        for (const auto& object : group)
            if (object.first != 0 && object.first != 2 && object.first != 3 && object.first != 4)
                return "unsupported visobject";
    for (const ModelGeoset& geo : p->m_geoHdrs) {
        // The sign is tested before the cast, which would turn a negative number into a huge one.
        if (geo.material < 0 || uint64_t(geo.material) >= mtls)
            return "a geoset's material is out of range";
        // CollectPart later derives the number of UV sets from stride - 28, which would wrap for a
        // smaller stride.
        const uint32_t need = GR_FVF_POSITION | GR_FVF_GROUP | GR_FVF_NORMAL;
        if ((geo.vertexFormat & need) != need || (geo.vertexFormat & GR_FVF_DIFFUSE) || geo.stride < 28)
            return "a geoset's vertex format cannot be combined";
        if (!geo.groupCount)
            return "a geoset has no skinning groups";
        // Start of the current group in the flat transform list: counts 2, 1, 3 give starts 0, 2
        // and 3. It is checked against the list's length before the entries are read, in 64 bits
        // so that large counts cannot wrap.
        uint64_t at = 0;
        for (uint32_t g = 0; g < geo.groupCount; ++g) {
            const uint32_t count = ByteGetLe32(geo.groupTransforms + 4 * g);
            if (!count || count > MAX_TRANSFORM_IDS || at + count > geo.transformIndexCount)
                return "a skinning group has no or more than four transforms";
            for (uint32_t k = 0; k < count; ++k)
                if (ByteGetLe32(geo.transformIndices + 4 * (at + k)) >= transforms)
                    return "a skinning group names a transform the skeleton lacks";
            at += count;
        }
        // The first word of each 12-byte record is its vertex. The order must rise strictly: 4, 7,
        // 9 passes, while 4, 7, 7 is refused.
        for (uint32_t k = 0; k < geo.seamCount; ++k)
            if (k && ByteGetLe32(geo.seams + 12 * k) <= ByteGetLe32(geo.seams + 12 * (k - 1)))
                return "seam records are not in vertex order";
    }
    for (const uint8_t* cloth : p->m_clothHdrs) {
        if (ClothMaterial(cloth) >= mtls)
            return "a cloth's material is out of range";
        // The group counts follow the header directly, and the transform numbers of all groups
        // follow the counts.
        const uint8_t* counts = cloth + MODEL_CLOTH_HEADER_BYTES;
        const uint8_t* numbers = counts + 4 * size_t(ClothGroupCount(cloth));
        uint64_t sum = 0;
        for (uint32_t g = 0; g < ClothGroupCount(cloth); ++g) {
            const uint32_t count = ByteGetLe32(counts + 4 * g);
            if (!count || count > MAX_TRANSFORM_IDS)
                return "a cloth group has no or more than four transforms";
            sum += count;
        }
        // The numbers are one flat list shared out by the group counts, so a wrong sum would shift
        // every later group onto foreign entries or past the end.
        if (sum != ClothTransformCount(cloth))
            return "a cloth's group transforms do not add up";
        for (uint32_t k = 0; k < ClothTransformCount(cloth); ++k)
            if (ByteGetLe32(numbers + 4 * k) >= transforms)
                return "a cloth names a transform the skeleton lacks";
        const uint8_t* colliders = cloth + ClothColliderOffset(cloth);
        for (uint32_t c = 0; c < ClothColliderCount(cloth); ++c)
            if (ByteGetLe32(colliders + MODEL_CLOTH_COLLIDER_BYTES * c) >= transforms)
                return "a cloth collider names a transform the skeleton lacks";
    }
    for (uint32_t c = 0; c < p->m_cloudCount; ++c) {
        const uint8_t* cloud = p->m_clouds + MODEL_CLOUD_BYTES * c;
        // The transform is signed: zero and negative values pass without a range check, and only
        // positive ones must name a transform of the skeleton.
        const int32_t transform = int32_t(ByteGetLe32(cloud + 4));
        if (ByteGetLe32(cloud + 8) >= mtls || (transform > 0 && uint32_t(transform) >= transforms))
            return "a cloud's material or transform is out of range";
    }
    for (uint32_t e = 0; e < p->m_emitterCount; ++e)
        if (ByteGetLe32(p->m_emitters + MODEL_EMITTER_BYTES * e) >= transforms)
            return "an emitter names a transform the skeleton lacks";
    return nullptr;
}

// Collection state of one part.
struct PartContext {
    const ModelGeometry* part;
    std::u16string dir;  // empty for a file-id part
    // Six entries, one for each blit slot; looked at only when blitFilter is set.
    const HGrTexture* blitTexs;
    // When set, a material that uses a blit slot without a texture is left out.
    bool blitFilter;
};

// The result index of a part texture path (type: the low five bits of the
// shader's or slot's blit word; below 6 a blit slot).
uint32_t ResolveTexturePath(CombineTable* t, const PartContext& pc, uint32_t texIndex, uint32_t type) {
    // The first path seen for a blit slot holds for the whole result. If slot 2 got path 5 from
    // the first part, a later part's slot 2 also gets 5, and its own path is never entered.
    if (type < 6 && t->blitPathIndex[type] != -1)
        return uint32_t(t->blitPathIndex[type]);
    // The low seven bits choose the path. FindCombo has checked them against the table before
    // calling.
    std::u16string path = pc.part->m_baseTexNames[texIndex & 0x7f];
    char16_t joined[MODEL_NAME_CHARS * 2];
    // A relative path means the part's own directory. If joining fails, the path is used as it
    // stands.
    if (!pc.dir.empty() && PathIsRelative(path.c_str()) &&
        PathCombine(joined, pc.dir.c_str(), path.c_str(), MODEL_NAME_CHARS * 2))
        path = joined;
    const uint32_t index = t->texPaths.Intern(path);
    if (type < 6) {
        t->blitPathIndex[type] = int32_t(index);
        // Each slot is counted once, however many materials use it.
        if (!t->blitUsed[type]) {
            t->blitUsed[type] = true;
            ++t->blitUseCount;
        }
    }
    return index;
}

// Decides whether two materials may become one. An equal hash is only a hint, so everything that
// reaches the result is compared here. The raw texture words must match as well as the resolved
// paths: words 1 and 2 that lead to the same path stay apart.
bool SameSource(const ComboSet& a, const ComboSet& b) {
    // Equal types and counts come first, because the loops below use the counts of a to index both
    // sides.
    if (a.mtlType != b.mtlType || a.visGroup != b.visGroup || a.texCount != b.texCount)
        return false;
    for (uint32_t i = 0; i < a.texCount; ++i)
        if (a.texPathIndex[i] != b.texPathIndex[i] || a.texWord[i] != b.texWord[i])
            return false;
    if (a.mtlType == LAYERED_MTL) {
        const ModelLayeredMtl& x = a.part->m_layeredMtls[a.partMtl];
        const ModelLayeredMtl& y = b.part->m_layeredMtls[b.partMtl];
        if (x.renderFlags != y.renderFlags || x.layerFlags != y.layerFlags || x.shadingKind != y.shadingKind ||
            x.value != y.value || x.pixelShaderId != y.pixelShaderId || x.shaderCount != y.shaderCount)
            return false;
        for (uint32_t i = 0; i < x.shaderCount; ++i) {
            const ModelShader& s = a.part->m_shaders[x.firstShader + i];
            const ModelShader& r = b.part->m_shaders[y.firstShader + i];
            // Only the low five bits of the blit word are compared, since only those are written
            // to the result.
            if ((s.blitId & 0x1f) != (r.blitId & 0x1f) || s.texFlags != r.texFlags || s.texArray != r.texArray ||
                s.texTransformHash != r.texTransformHash || s.texOp != r.texOp)
                return false;
        }
        return true;
    }
    const ModelBinaryMtl& x = a.part->m_binaryMtls[a.partMtl];
    const ModelBinaryMtl& y = b.part->m_binaryMtls[b.partMtl];
    // The lengths of the constant ranges are compared, not their positions, which differ from part
    // to part.
    if (x.renderFlags != y.renderFlags || x.layerFlags != y.layerFlags || x.materialFile != y.materialFile ||
        x.value != y.value || x.texSlotCount != y.texSlotCount || x.endConst - x.firstConst != y.endConst - y.firstConst ||
        x.transformSlotCount != y.transformSlotCount)
        return false;
    for (uint32_t i = 0; i < x.texSlotCount; ++i) {
        const ModelTexSlot& s = a.part->m_texSlots[x.firstTexSlot + i];
        const ModelTexSlot& r = b.part->m_texSlots[y.firstTexSlot + i];
        if ((s.blitId & 0x1f) != (r.blitId & 0x1f) || s.texFlags != r.texFlags)
            return false;
    }
    for (uint32_t i = 0; i < x.endConst - x.firstConst; ++i) {
        const ModelConst& s = a.part->m_consts[x.firstConst + i];
        const ModelConst& r = b.part->m_consts[y.firstConst + i];
        if (s.value1 != r.value1 || s.value2 != r.value2)
            return false;
    }
    for (uint32_t i = 0; i < x.transformSlotCount; ++i) {
        const ModelTransformSlot& s = a.part->m_transformSlots[x.firstTransformSlot + i];
        const ModelTransformSlot& r = b.part->m_transformSlots[y.firstTransformSlot + i];
        if (s.value1 != r.value1 || s.value2 != r.value2)
            return false;
    }
    // materialFile is a number local to its part, so equal numbers can mean different files. The
    // resolved path settles it.
    return a.omatPathIndex == b.omatPathIndex;
}

void LogDropped(const PartContext& pc, const char* why) {
    const std::u16string name = MdlPrintableName(pc.part->m_name);
    LogWrite(LOG_ERROR, u"Model: combine leaves out an object of '%s': %S", name.c_str(), why);
}

// The combo set of part material m in visibility group g; null when the
// object is left out.
ComboSet* FindCombo(CombineTable* t, const PartContext& pc, uint32_t m, uint32_t g) {
    const ModelGeometry* p = pc.part;
    auto combo = std::make_unique<ComboSet>();
    combo->part = p;
    combo->visGroup = g;
    const uint32_t texPathCount = uint32_t(p->m_baseTexNames.size());
    // Numbers below the layered count are layered materials, the rest binary ones: with 3 layered
    // materials, number 4 is binary material 1.
    if (m < p->m_layeredMtls.size()) {
        const ModelLayeredMtl& mtl = p->m_layeredMtls[m];
        if (mtl.shaderCount >= 16 || mtl.firstShader + uint64_t(mtl.shaderCount) > p->m_shaders.size()) {
            LogDropped(pc, "a material with sixteen or more shaders");
            return nullptr;
        }
        // All shaders are checked before the first path is resolved. ResolveTexturePath enters
        // paths and claims blit slots, and a material that is left out must not leave such traces
        // in the table.
        for (uint32_t i = 0; i < mtl.shaderCount; ++i) {
            const ModelShader& s = p->m_shaders[mtl.firstShader + i];
            // Left out without a log line, unlike the range errors: an absent blit texture is an
            // ordinary case when the filter is on.
            if (pc.blitFilter && (s.blitId & 0x1f) < 6 && !pc.blitTexs[s.blitId & 0x1f])
                return nullptr;
            if ((s.texIndex & 0x7f) >= texPathCount) {
                LogDropped(pc, "a shader's texture is out of range");
                return nullptr;
            }
        }
        combo->mtlType = LAYERED_MTL;
        combo->partMtl = m;
        combo->texCount = mtl.shaderCount;
        combo->hash = mtl.renderFlags;
        for (uint32_t i = 0; i < mtl.shaderCount; ++i) {
            const ModelShader& s = p->m_shaders[mtl.firstShader + i];
            combo->texPathIndex[i] = ResolveTexturePath(t, pc, s.texIndex, s.blitId & 0x1f);
            combo->texWord[i] = s.texIndex;
            combo->hash = Fold(Fold(combo->hash, s.texOp), s.texFlags);
        }
    } else {
        const uint32_t j = m - uint32_t(p->m_layeredMtls.size());
        const ModelBinaryMtl& mtl = p->m_binaryMtls[j];
        // Sixteen slots are allowed here, whereas a layered material must stay below sixteen
        // shaders.
        if (mtl.texSlotCount > 16 || mtl.firstTexSlot + uint64_t(mtl.texSlotCount) > p->m_texSlots.size() ||
            mtl.materialFile >= p->m_materialFiles.size()) {
            LogDropped(pc, "a binary material is out of range");
            return nullptr;
        }
        for (uint32_t i = 0; i < mtl.texSlotCount; ++i) {
            const ModelTexSlot& s = p->m_texSlots[mtl.firstTexSlot + i];
            if (pc.blitFilter && (s.blitId & 0x1f) < 6 && !pc.blitTexs[s.blitId & 0x1f])
                return nullptr;
            if ((s.texIndex & 0x7f) >= texPathCount) {
                LogDropped(pc, "a texture slot is out of range");
                return nullptr;
            }
        }
        combo->mtlType = BINARY_MTL;
        combo->partMtl = j;
        std::u16string omat = p->m_materialFiles[mtl.materialFile];
        char16_t joined[MODEL_NAME_CHARS * 2];
        if (!pc.dir.empty() && PathIsRelative(omat.c_str()) &&
            PathCombine(joined, pc.dir.c_str(), omat.c_str(), MODEL_NAME_CHARS * 2))
            omat = joined;
        // Entered only after the checks above, so a refused material adds no file to the result.
        combo->omatPathIndex = t->omatPaths.Intern(omat);
        combo->texCount = mtl.texSlotCount;
        combo->hash = combo->omatPathIndex;
        for (uint32_t i = 0; i < mtl.texSlotCount; ++i) {
            const ModelTexSlot& s = p->m_texSlots[mtl.firstTexSlot + i];
            combo->texPathIndex[i] = ResolveTexturePath(t, pc, s.texIndex, s.blitId & 0x1f);
            combo->texWord[i] = s.texIndex;
            combo->hash = Fold(combo->hash, combo->texPathIndex[i]);
        }
    }
    // Different materials can share a hash, and the visibility group is not part of it, so every
    // candidate has to be compared in full.
    auto range = t->comboHash.equal_range(combo->hash);
    for (auto it = range.first; it != range.second; ++it)
        if (SameSource(*it->second, *combo))
            return it->second;
    ComboSet* added = combo.get();
    // The totals grow only for a new set; a material that matched an earlier one adds nothing to
    // the tables.
    if (added->mtlType == LAYERED_MTL) {
        ++t->layeredMtlCount;
        t->shaderCount += added->texCount;
    } else {
        const ModelBinaryMtl& mtl = p->m_binaryMtls[added->partMtl];
        ++t->binaryMtlCount;
        t->binaryTextureCount += mtl.texSlotCount;
        t->binaryMtlConstCount += mtl.endConst - mtl.firstConst;
        t->binaryMtlUVAnimCount += mtl.transformSlotCount;
    }
    t->comboHash.emplace(added->hash, added);
    // Moving the unique_ptr leaves the set itself in place, so the pointer in comboHash and the
    // one returned stay valid as the list grows.
    t->combos.push_back(std::move(combo));
    return added;
}

void CollectPart(CombineTable* t, const PartContext& pc, ModelGeometry* dest) {
    const ModelGeometry* p = pc.part;
    // Group 0 means that the object is in no visibility group; real groups are stored as their
    // index plus 1. An object listed in several groups keeps the last.
    std::vector<uint32_t> geoGroup(p->m_geoCount, 0), cloudGroup(p->m_cloudCount, 0), clothGroup(p->m_clothCount, 0);
    for (uint32_t g = 0; g < p->m_visGroups.size(); ++g)
        for (const auto& object : p->m_visGroups[g]) {
            std::vector<uint32_t>* list = object.first == 0 ? &geoGroup : object.first == 2 ? &cloudGroup
                                          : object.first == 4 ? &clothGroup : nullptr;
            // Objects that the part does not have are passed over, as are kinds without a list.
            if (list && object.second < list->size())
                (*list)[object.second] = g + 1;
        }
    // Clouds, with their emitters in ordinal order and their obstacles.
    std::vector<uint32_t> firstEmitter(p->m_cloudCount), firstObstacle(p->m_cloudCount);
    // A cloud stores only how many obstacles it has, so its first one is the sum of the counts
    // before it: counts 2, 0, 3 give starts 0, 2 and 2.
    uint32_t nextEmitter = 0, nextObstacle = 0;
    for (uint32_t c = 0; c < p->m_cloudCount; ++c) {
        firstEmitter[c] = nextEmitter;
        firstObstacle[c] = nextObstacle;
        nextEmitter += ByteGetLe32(p->m_clouds + MODEL_CLOUD_BYTES * c + 80);
        nextObstacle += ByteGetLe32(p->m_clouds + MODEL_CLOUD_BYTES * c + 84);
    }
    // The obstacle planes, 16 bytes each, follow the last emitter record, and the drags, 4 bytes
    // each, follow the last plane.
    const uint8_t* planes = p->m_emitters + size_t(p->m_emitterCount) * MODEL_EMITTER_BYTES;
    const uint8_t* drags = planes + size_t(p->m_obstacleCount) * 16;
    for (uint32_t c = 0; c < p->m_cloudCount; ++c) {
        const uint8_t* cloud = p->m_clouds + MODEL_CLOUD_BYTES * c;
        ComboSet* combo = FindCombo(t, pc, ByteGetLe32(cloud + 8), cloudGroup[c]);
        if (!combo)
            continue;
        // The cloud's number within its set, taken before the push. Its emitters refer to it by
        // this number, as clouds of several parts can meet in one set.
        const uint32_t own = uint32_t(combo->clouds.size());
        combo->clouds.emplace_back(cloud, cloud + MODEL_CLOUD_BYTES);
        for (size_t s = 0; s < p->m_sortedEmitters.size(); ++s) {
            // m_emitterCloud is indexed by the position in the sorted list, not by the emitter
            // number that m_sortedEmitters yields.
            if (p->m_emitterCloud[s] != c)
                continue;
            const uint8_t* e = p->m_emitters + size_t(p->m_sortedEmitters[s]) * MODEL_EMITTER_BYTES;
            combo->emitters.emplace_back(e, e + MODEL_EMITTER_BYTES);
            combo->emitterCloud.push_back(own);
        }
        const uint32_t obstacles = ByteGetLe32(cloud + 84);
        for (uint32_t o = firstObstacle[c]; o < firstObstacle[c] + obstacles; ++o) {
            combo->obPlanes.emplace_back(planes + 16 * size_t(o), planes + 16 * size_t(o) + 16);
            combo->obDrags.push_back(ByteGetLe32(drags + 4 * size_t(o)));
            combo->obTypes.push_back(p->m_obstacleTypes[o]);
        }
    }
    for (uint32_t c = 0; c < p->m_clothCount; ++c) {
        const uint8_t* cloth = p->m_clothHdrs[c];
        // Cloud and emitter records are copied, but a cloth keeps a pointer into the part, as does
        // a geoset below. The parts must therefore stay alive and unchanged until the combining is
        // done.
        if (ComboSet* combo = FindCombo(t, pc, ClothMaterial(cloth), clothGroup[c]))
            combo->cloths.push_back({cloth, MdlClothRecordSize(cloth, 0xFFFFFFFFu), {}});
    }
    for (uint32_t i = 0; i < p->m_geoCount; ++i) {
        const ModelGeoset& geo = p->m_geoHdrs[i];
        ComboSet* combo = FindCombo(t, pc, uint32_t(geo.material), geoGroup[i]);
        if (!combo)
            continue;
        // The first geoset settles the vertex format of its set, also when a cloud or cloth
        // created the set earlier. A stride of 44 gives (44 - 28) / 8 = 2 UV sets.
        if (combo->geosets.empty() && !combo->fvf) {
            combo->fvf = geo.vertexFormat;
            combo->vertexSize = geo.stride;
            combo->uvSetCount = (geo.stride - 28) / 8;
        } else if (combo->fvf != geo.vertexFormat) {
            LogDropped(pc, "a geoset's vertex format differs from its material's");
            continue;
        }
        combo->geosets.push_back({&geo, {}, {}});
        combo->vertexCount += geo.vertexCount;
        // Entry 0 counts the full-detail indexes, entries 1 and 2 the two reduced levels.
        combo->indexCounts[0] += geo.indexCount;
        combo->indexCounts[1] += geo.lodIndexCount[0];
        combo->indexCounts[2] += geo.lodIndexCount[1];
    }
    (void)dest;
}

void WriteMaterialTables(CombineTable* t, ModelGeometry* dest) {
    // The paths are copied in the order of their numbers, so the numbers stored in the combo sets
    // are valid in the result unchanged.
    dest->m_baseTexNames = t->texPaths.paths;
    dest->m_materialFiles = t->omatPaths.paths;
    dest->m_blitByteFlag = t->blitUseCount;
    // The result keeps the rule that layered materials are numbered before binary ones: sets in
    // the order layered, binary, layered get 0, 2 and 1. The two loops below write the tables in
    // that same order and must keep to it.
    int32_t next = 0;
    for (auto& combo : t->combos)
        if (combo->mtlType == LAYERED_MTL)
            combo->finalIndex = next++;
    for (auto& combo : t->combos)
        if (combo->mtlType == BINARY_MTL)
            combo->finalIndex = next++;
    for (auto& combo : t->combos) {
        const ModelGeometry* p = combo->part;
        if (combo->mtlType == LAYERED_MTL) {
            ModelLayeredMtl mtl = p->m_layeredMtls[combo->partMtl];
            // Saved first, because the next line replaces it with the position in the result.
            const uint32_t first = mtl.firstShader;
            mtl.firstShader = uint32_t(dest->m_shaders.size());
            dest->m_layeredMtls.push_back(mtl);
            for (uint32_t i = 0; i < mtl.shaderCount; ++i) {
                ModelShader s = p->m_shaders[first + i];
                s.blitId &= 0x1f;
                // The part's own index means nothing in the result. CompactTextureAnimations goes
                // by texTransformHash instead.
                s.texTransformIndex = 0;
                // The low seven bits become the new path number and the flag bits above them stay:
                // word 0x183 with path 5 becomes 0x185.
                s.texIndex = combo->texPathIndex[i] | (combo->texWord[i] & ~0x7fu);
                dest->m_shaders.push_back(s);
            }
        }
    }
    for (auto& combo : t->combos) {
        const ModelGeometry* p = combo->part;
        if (combo->mtlType != BINARY_MTL)
            continue;
        const ModelBinaryMtl& src = p->m_binaryMtls[combo->partMtl];
        ModelBinaryMtl mtl = src;
        mtl.materialFile = combo->omatPathIndex;
        mtl.firstConst = uint32_t(dest->m_consts.size());
        // endConst is one past the last constant, so it moves along with the start: a range of 10
        // to 14 placed at 30 ends at 34.
        mtl.endConst = mtl.firstConst + (src.endConst - src.firstConst);
        mtl.firstTexSlot = uint32_t(dest->m_texSlots.size());
        mtl.firstTransformSlot = uint32_t(dest->m_transformSlots.size());
        dest->m_binaryMtls.push_back(mtl);
        for (uint32_t i = 0; i < src.texSlotCount; ++i) {
            const ModelTexSlot& s = p->m_texSlots[src.firstTexSlot + i];
            dest->m_texSlots.push_back({s.texFlags, combo->texPathIndex[i] | (combo->texWord[i] & ~0x7fu),
                                        s.blitId & 0x1f});
        }
        for (uint32_t c = src.firstConst; c < src.endConst; ++c)
            dest->m_consts.push_back(p->m_consts[c]);
        for (uint32_t u = 0; u < src.transformSlotCount; ++u) {
            ModelTransformSlot slot = p->m_transformSlots[src.firstTransformSlot + u];
            // Reset like the shaders' index above; value2 still names the animation.
            slot.transform = 0;
            dest->m_transformSlots.push_back(slot);
        }
    }
}

// Keeps the skeleton's texture animations that the new material tables use.
void CompactTextureAnimations(const ModelGeometry* dest, ModelSkeleton* skeleton) {
    if (!skeleton->m_texAnimCount || !skeleton->m_texAnimIndex)
        return;
    // Ids of the animations still referred to. Zero in a shader means that it has none, while a
    // slot's value2 is taken as it is.
    std::vector<uint32_t> used;
    for (const ModelShader& s : dest->m_shaders)
        if (s.texTransformHash)
            used.push_back(s.texTransformHash);
    for (const ModelTransformSlot& slot : dest->m_transformSlots)
        used.push_back(slot.value2);
    std::vector<uint32_t> kept;
    for (uint32_t a = 0; a < skeleton->m_texAnimCount; ++a) {
        // The id lies at byte 16 of an index record.
        const uint32_t id = ByteGetLe32(skeleton->m_texAnimIndex + MODEL_TEXANIM_INDEX_BYTES * a + 16);
        if (std::find(used.begin(), used.end(), id) != used.end())
            kept.push_back(a);
    }
    // The kept records go to a new block in their old order, and the old index is left unwritten.
    uint8_t* block = SkeletonBlock(skeleton, kept.size() * MODEL_TEXANIM_INDEX_BYTES);
    std::vector<const uint8_t*> blocks;
    for (size_t k = 0; k < kept.size(); ++k) {
        memcpy(block + MODEL_TEXANIM_INDEX_BYTES * k, skeleton->m_texAnimIndex + MODEL_TEXANIM_INDEX_BYTES * kept[k],
               MODEL_TEXANIM_INDEX_BYTES);
        // There can be fewer blocks than index records, so the position is checked before use.
        if (kept[k] < skeleton->m_texAnimBlocks.size())
            blocks.push_back(skeleton->m_texAnimBlocks[kept[k]]);
    }
    // Replaced only now, since the loop above still copied from the old index.
    skeleton->m_texAnimIndex = block;
    skeleton->m_texAnimBlocks = blocks;
    skeleton->m_texAnimCount = uint32_t(kept.size());
}

}  // namespace
}  // namespace MdlCombine

// First gathers all usable parts into one table, then runs the steps below, each of which builds
// on what earlier ones left in that table. The skeleton is changed along the way. results[i] gets
// the class flags of a part that was taken and 0 for one that is null, made for another skeleton
// or refused.
void ModelCombineGeometry(ModelGeometry* dest, uint32_t partCount, ModelGeometry* const parts[],
                          ModelSkeleton* skeleton, const HGrTexture blitTexs[6], uint32_t results[]) {
    using namespace MdlCombine;
    dest->m_modelSignature = skeleton->m_modelSignature;
    dest->m_visSignature = skeleton->m_visSignature;
    CombineTable t;
    t.skeleton = skeleton;
    const std::u16string skeletonName = MdlPrintableName(skeleton->m_name);
    for (uint32_t i = 0; i < partCount; ++i) {
        results[i] = 0;
        ModelGeometry* p = parts[i];
        if (!p)
            continue;
        if (p->m_modelSignature != skeleton->m_modelSignature || p->m_visSignature != skeleton->m_visSignature)
            continue;  // a part made for another skeleton: skipped without a word
        // Checked before any flag or path of the part is taken over, so a refused part leaves no
        // mark on the result.
        if (const char* why = PartRefusal(p, skeleton)) {
            const std::u16string name = MdlPrintableName(p->m_name);
            LogWrite(LOG_ERROR, u"Model: combine refused '%s' for '%s': %S", name.c_str(), skeletonName.c_str(), why);
            continue;
        }
        results[i] = p->m_classFlags;
        dest->m_classFlags |= p->m_classFlags;
        dest->m_geometryFlags |= p->m_geometryFlags;
        // The filter follows the flags gathered so far, so one set on dest or brought by an
        // earlier part also holds for the parts after it.
        PartContext pc{p, {}, blitTexs, (dest->m_geometryFlags & MODEL_GEOMETRY_FLAG_BLIT_FILTER) != 0};
        // A file-id name has no directory. Its relative paths then stay as written.
        if (!FileIdFromPath(p->m_name.c_str())) {
            char16_t dir[MODEL_NAME_CHARS];
            if (PathGetDir(dir, p->m_name.c_str(), MODEL_NAME_CHARS))
                pc.dir = dir;
        }
        CollectPart(&t, pc, dest);
    }
    // One entry for each transform of the skeleton, which PartRefusal has made the upper bound for
    // every transform number it checked.
    t.remap.assign(skeleton->m_geoAnimCount, TransformRemap());
    MarkTransformsAndGroups(&t);
    CopyVerticesAndFindSeams(&t);
    BindSeams(&t);
    // Running out of groups is logged, but the combining goes on.
    if (!NumberGroups(&t))
        LogWrite(LOG_ERROR, u"Too many groups for '%s'", skeletonName.c_str());
    const bool blitFilter = (dest->m_geometryFlags & MODEL_GEOMETRY_FLAG_BLIT_FILTER) != 0;
    BuildVisibilityLists(&t, dest, skeleton);
    MergeActionPoints(&t, skeleton, blitFilter);
    if (!RemapTransforms(&t, skeleton)) {
        // The skeleton cannot take the result: nothing is combined.
        LogWrite(LOG_ERROR, u"Model: combine refused the skeleton of '%s'", skeletonName.c_str());
        // Kind and name are saved because Reset clears them, and the caller's object must keep its
        // identity. The flags and visibility lists already written to dest go with the reset.
        const uint32_t kind = dest->m_kind;
        const std::u16string name = dest->m_name;
        dest->Reset();
        dest->m_kind = kind;
        dest->m_name = name;
        // No part ended up in the result, so the flags reported for the accepted ones are taken
        // back.
        for (uint32_t i = 0; i < partCount; ++i)
            results[i] = 0;
        return;
    }
    WriteMaterialTables(&t, dest);
    // Must follow WriteMaterialTables, because it finds the animations in use by reading the new
    // shaders and transform slots.
    CompactTextureAnimations(dest, skeleton);
    WriteGeometry(&t, dest);
    // For a root geometry the transform count is the number of skin matrices left after remapping.
    if (dest->m_geometryFlags & MODEL_GEOMETRY_FLAG_ROOT)
        dest->m_transformCount = t.skinMatrices;
    // Set from what the result really holds, even if no part carried the flag.
    if (dest->m_cloudCount || dest->m_clothCount)
        dest->m_geometryFlags |= MODEL_GEOMETRY_FLAG_EFFECTS;
}
