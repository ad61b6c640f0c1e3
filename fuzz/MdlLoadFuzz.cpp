// Expanded model streams are outside data (a damaged archive): whatever the
// bytes, the loader gives a record or a load error and an empty record, and
// everything a loaded record points at lies inside its copy of the chunk.
#include "MdlFuzzSeeds.h"

#include "Base/Services/Riff.h"
#include "Engine/Model/MdlData.h"

#include <cstring>

namespace {

// Touch stores its sum here; the volatile write keeps the compiler from dropping the reads that
// make up the sum.
volatile uint32_t s_sink;

// Reads through the pointers of a parsed record, so that one leading outside the chunk's copy
// shows as a bad read under a memory checker. The sum itself means nothing.
void Touch(const ModelGeometry& g) {
    uint32_t sum = 0;
    for (const ModelGeoset& geo : g.m_geoHdrs) {
        for (int l = 0; l < 3; ++l) {
            // List 0 has its own count; lists 1 and 2 take lodIndexCount[0] and lodIndexCount[1].
            const uint32_t count = l ? geo.lodIndexCount[l - 1] : geo.indexCount;
            const uint8_t* list = reinterpret_cast<const uint8_t*>(geo.indices[l]);
            // Indices are two bytes wide and one byte of each is read: a count of 3 reads offsets
            // 0, 2 and 4.
            for (uint32_t i = 0; i < count; ++i)
                sum += list[2 * i];
        }
        // The last byte stands for the whole block: 10 vertices of stride 32 end at byte 319.
        // Widening first keeps the product from wrapping at 32 bits.
        sum += geo.vertices[size_t(geo.vertexCount) * geo.stride - 1];
    }
    for (const uint8_t* cloth : g.m_clothHdrs)
        sum += cloth[45];
    s_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    mdlfuzz::MakeArchive();
    std::vector<std::vector<uint8_t>> seeds;
    for (const ContentModel& model : mdlfuzz::Fixtures()) {
        const std::vector<uint8_t> bytes = mdlfuzz::Compact(model);
        mdlfuzz::WriteStream(model.fileId, MODEL_STREAM_COMPACT, bytes);
        ModelFileExpand(model.fileId, uint32_t(bytes.size()), bytes.data(), nullptr);
        seeds.push_back(mdlfuzz::ReadStream(model.fileId, MODEL_STREAM_EXPANDED));
    }
    mdlfuzz::WriteSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HRiff riff = RiffOpen(0, uint32_t(size), data);
    if (!riff)
        return 0;
    auto names = [&](uint32_t id, std::vector<std::u16string>* out) {
        uint32_t bytes = 0;
        if (const uint8_t* chunk = RiffLockChunk(riff, id, &bytes)) {
            ModelReadNameList(chunk, bytes, out);
            RiffUnlockChunk(riff, id);
        }
    };
    ModelGeometry g;
    names(MODEL_CHUNK_TEXTURE_NAMES, &g.m_baseTexNames);
    names(MODEL_CHUNK_MATERIAL_FILES, &g.m_materialFiles);
    uint32_t bytes = 0;
    if (const uint8_t* chunk = RiffLockChunk(riff, MODEL_CHUNK_GEOMETRY, &bytes)) {
        // Zero means success, so a refused geometry is not touched.
        if (!ModelGeometryParse(&g, chunk, bytes))
            Touch(g);
        RiffUnlockChunk(riff, MODEL_CHUNK_GEOMETRY);
    }
    ModelSkeleton s;
    names(MODEL_CHUNK_SOUND_PATHS, &s.m_soundPaths);
    names(MODEL_CHUNK_ANIM_FILE_NAMES, &s.m_animFiles);
    names(MODEL_CHUNK_SPAWN_FILES, &s.m_spawnFiles);
    if (const uint8_t* chunk = RiffLockChunk(riff, MODEL_CHUNK_SKELETON, &bytes)) {
        ModelSkeletonParse(&s, chunk, bytes);
        RiffUnlockChunk(riff, MODEL_CHUNK_SKELETON);
    }
    RiffClose(riff);
    // And through the cache from the archive, as a file id.
    mdlfuzz::WriteStream(0x100778, MODEL_STREAM_EXPANDED, std::vector<uint8_t>(data, data + size));
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x100778, path);
    ModelGeometry* cg = nullptr;
    ModelSkeleton* cs = nullptr;
    ModelDataLoad(path, &cg, &cs, nullptr);
    // Each input reuses one file id, so the cache is shut down to keep a later load from being
    // answered with this input's data.
    ModelDataShutdown();
    return 0;
}
