// Cluster models (see MdlCluster.h).
#include "Engine/Model/MdlCluster.h"

#include "Base/Os/OsPath.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Path.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlGeosetBuild.h"

#include <string>
#include <vector>

namespace {

// Turns a list of model files into geoset handles, texture indices and flags, plus one list of
// distinct textures. The geometries are loaded in a single call, then each is screened by Refusal;
// those that pass get a duplicated geoset and an entry in known, either found or added. A position
// in known is also the index into textures, so the two must grow together. The geometries are
// released only after the loop has finished reading them.
constexpr uint32_t kDisableCulling = 0x80;  // GR_MATERIAL_DISABLE_CULLING
constexpr uint32_t kAlphaTested = 0x40000;
constexpr uint32_t kOpBlend = 7;

// Folds ASCII letters only; other letters that differ in case count as different.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b, size_t count) {
    if (a.size() < count || b.size() < count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// Why a model is not simple enough for a cluster, or null.
const char* Refusal(const ModelGeometry* g) {
    if (g->m_geoCount != 1)
        return "(undefined)";
    // The sum allows one material of either kind. A lone binary material passes here and skips the
    // layered checks below.
    if (g->m_layeredMtls.size() + g->m_binaryMtls.size() != 1 || g->m_blitByteFlag)
        return "(undefined)";
    if (g->m_layeredMtls.size() == 1) {
        const ModelLayeredMtl& m = g->m_layeredMtls[0];
        // With the culling bit masked out, anything left is a refusal: 0x80 and 0 pass, 0x81 does
        // not. The range check must come before firstShader is used as an index.
        if ((m.renderFlags & ~kDisableCulling) || !m.shaderCount || m.firstShader >= g->m_shaders.size())
            return "(undefined)";
        const ModelShader& s = g->m_shaders[m.firstShader];
        if ((s.texFlags & ~kAlphaTested) || s.texOp != kOpBlend)
            return "(undefined)";
    }
    return nullptr;
}

// The key of one distinct texture. The folder is part of it because the same relative name in two
// folders means two files.
struct Known {
    std::u16string name, dir;
};

}  // namespace

void ModelGetClusterInfo(uint32_t fileNameCount, const char16_t* const fileNames[], HGrGeoset geosets[],
                         uint32_t textureIndices[], HGrTexture textures[], uint32_t clusterFlags[],
                         uint32_t* textureCount) {
    ASSERT(fileNameCount);
    ASSERT(fileNames && geosets && textureIndices && textures && clusterFlags && textureCount);
    std::vector<ModelGeometry*> geometries(fileNameCount);
    ModelDataLoadGeometries(fileNameCount, fileNames, geometries.data());
    std::vector<Known> known;
    for (uint32_t i = 0; i < fileNameCount; ++i) {
        // Set before the early exits, so skipped files get 0 too. As 0 is also a real index, it
        // does not mark a skipped file.
        textureIndices[i] = 0;
        ModelGeometry* g = geometries[i];
        if (!g) {
            geosets[i] = nullptr;
            continue;
        }
        const std::u16string printable = MdlPrintableName(fileNames[i]);
        if (const char* why = Refusal(g)) {
            LogWrite(LOG_ERROR, u"Model: GetClusterInfo failed on '%s' %S", printable.c_str(), why);
            // Leaves geosets[i] and clusterFlags[i] as the caller had them; the geometry is still
            // released at the end.
            continue;
        }
        if (g->m_layeredMtls.size() == 1 && !(g->m_layeredMtls[0].renderFlags & kDisableCulling))
            LogWrite(LOG_PERF, u"ClusterModel '%s' doesn't use GR_MATERIAL_DISABLE_CULLING", printable.c_str());
        ModelGeometryBuildGeosets(g);
        const HGrGeoset full = ModelGeometryGetGeoset(g, 0, 0);
        // The caller gets a handle of its own, separate from the one held by the geometry that is
        // released below.
        geosets[i] = full ? GrGeosetDuplicate(full) : nullptr;
        // The texture: the first base texture, resolved against the model's
        // folder when relative.
        const std::u16string name = g->m_baseTexNames.empty() ? std::u16string() : g->m_baseTexNames[0];
        // A relative bark.dds in a/tree1.mdl is keyed under folder a; an absolute name is keyed
        // under its own folder.
        const std::u16string base = PathIsRelative(name.c_str()) ? std::u16string(fileNames[i]) : name;
        char16_t dirBuf[MODEL_NAME_CHARS];
        std::u16string dir;
        if (!FileIdFromPath(base.c_str()) && PathGetDir(dirBuf, base.c_str(), MODEL_NAME_CHARS))
            dir = dirBuf;
        uint32_t index = uint32_t(known.size());
        for (uint32_t k = 0; k < known.size(); ++k)
            if (known[k].name.size() == name.size() && EqualNoCase(known[k].name, name, name.size()) &&
                known[k].dir.size() == dir.size() && EqualNoCase(known[k].dir, dir, dir.size())) {
                index = k;
                break;
            }
        if (index == known.size()) {
            // Added even when the name is empty or the load fails, so later files with the same
            // key reuse the null slot instead of trying again.
            known.push_back({name, dir});
            HGrTexture texture = nullptr;
            if (!name.empty() && MdlMayOpenName(fileNames[i], name)) {
                char16_t joined[MODEL_NAME_CHARS * 2];
                const bool combined = !dir.empty() && PathCombine(joined, dir.c_str(), name.c_str(), MODEL_NAME_CHARS * 2);
                texture = GrTextureCreateFromFile(combined ? joined : name.c_str(), GR_TEXTURE_BLIT_SOURCE);
            }
            textures[index] = texture;
        }
        textureIndices[i] = index;
        uint32_t flags = (g->m_geometryFlags & MODEL_GEOMETRY_FLAG_CLASS_1000) ? 0x1 : 0;
        if (g->m_geoHdrs[0].vertexFormat & (GR_FVF_TEXCOORD0 | (GR_FVF_TEXCOORD0 << 1)))
            flags |= 0x2;
        clusterFlags[i] = flags;
    }
    *textureCount = uint32_t(known.size());
    // Each file may bring its own texture, so the array has fileNameCount slots; the ones not used
    // are cleared.
    for (uint32_t k = uint32_t(known.size()); k < fileNameCount; ++k)
        textures[k] = nullptr;
    for (ModelGeometry* g : geometries)
        if (g)
            ModelDataRelease(g, 0);
}
