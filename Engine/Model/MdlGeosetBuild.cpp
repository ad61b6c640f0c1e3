// The renderer geosets of a loaded geometry (see MdlGeosetBuild.h).
#include "Engine/Model/MdlGeosetBuild.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/GrGeoset.h"

#include <vector>

namespace {

// The chunk's lists are not aligned: read them into aligned copies.
std::vector<uint16_t> Indices(const uint16_t* list, uint32_t count) {
    std::vector<uint16_t> out(count);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(list);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = ByteGetLe16(p + 2 * i);
    return out;
}

std::vector<uint32_t> Words(const uint8_t* p, uint32_t count) {
    std::vector<uint32_t> out(count);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = ByteGetLe32(p + 4 * i);
    return out;
}

}  // namespace

// Creates three handles per geoset and stores them as all of level 0, then all of level 1, then
// all of level 2, the order ModelGeometryGetGeoset indexes by. The list is kept in g even when a
// creation failed, so a later call builds nothing and reports the same outcome from the stored
// handles.
bool ModelGeometryBuildGeosets(ModelGeometry* g) {
    if (g->m_geosets) {
        for (HGrGeoset h : g->m_geosets->handles)
            if (!h)
                return false;
        return g->m_geosets->handles.size() == size_t(g->m_geoCount) * 3;
    }
    auto list = std::make_shared<ModelGeosetList>();
    std::vector<HGrGeoset> levels[3];
    for (const ModelGeoset& geo : g->m_geoHdrs) {
        const std::vector<uint16_t> full = Indices(geo.indices[0], geo.indexCount);
        const std::vector<uint32_t> counts = Words(geo.groupTransforms, geo.groupCount);
        std::vector<uint32_t> transforms = Words(geo.transformIndices, geo.transformIndexCount);
        // A group on the model root names it by -1; the root is transform 0.
        for (uint32_t& t : transforms)
            if (t == 0xFFFFFFFFu)
                t = 0;
        HGrGeoset level0 = GrGeosetCreateEx(geo.vertexCount, geo.vertexFormat, geo.vertices, geo.indexCount,
                                            full.data(), geo.groupCount, counts.empty() ? nullptr : counts.data(),
                                            uint32_t(transforms.size()), transforms.empty() ? nullptr : transforms.data(),
                                            0);
        HGrGeoset level1 = nullptr, level2 = nullptr;
        if (level0) {
            // A count of zero or one equal to the full list means the level has no list of its
            // own. It then shares level 0 through a duplicate, as it also does when the creation
            // fails.
            if (geo.lodIndexCount[0] != geo.indexCount && geo.lodIndexCount[0]) {
                const std::vector<uint16_t> reduced = Indices(geo.indices[1], geo.lodIndexCount[0]);
                level1 = GrGeosetCreateWithIndices(level0, geo.lodIndexCount[0], reduced.data(), 0);
            }
            if (!level1)
                level1 = GrGeosetDuplicate(level0);
            // Compared with level 1, not with the full list: counts of 600, 300, 300 give level 1
            // its own indices and level 2 a duplicate of level 1.
            if (geo.lodIndexCount[1] != geo.lodIndexCount[0] && geo.lodIndexCount[1]) {
                const std::vector<uint16_t> reduced = Indices(geo.indices[2], geo.lodIndexCount[1]);
                level2 = GrGeosetCreateWithIndices(level0, geo.lodIndexCount[1], reduced.data(), 0);
            }
            if (!level2)
                level2 = GrGeosetDuplicate(level1);
        }
        // Null handles are pushed too, so that a geoset keeps the same position in each level.
        levels[0].push_back(level0);
        levels[1].push_back(level1);
        levels[2].push_back(level2);
    }
    bool ok = true;
    for (const auto& level : levels) {
        list->handles.insert(list->handles.end(), level.begin(), level.end());
        for (HGrGeoset h : level)
            ok = ok && h;
    }
    g->m_geosets = list;
    // Also false when the number of headers differs from m_geoCount.
    return ok && list->handles.size() == size_t(g->m_geoCount) * 3;
}

HGrGeoset ModelGeometryGetGeoset(const ModelGeometry* g, uint32_t geoset, uint32_t level) {
    if (!g->m_geosets || geoset >= g->m_geoHdrs.size() || level > 2)
        return nullptr;
    // With 5 geosets, geoset 3 of level 2 is at 2 * 5 + 3 = 13.
    const size_t at = size_t(level) * g->m_geoHdrs.size() + geoset;
    return at < g->m_geosets->handles.size() ? g->m_geosets->handles[at] : nullptr;
}
