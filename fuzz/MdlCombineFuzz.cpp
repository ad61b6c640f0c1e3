// Part files given to combining are downloaded data: whatever three
// expanded part streams hold, combining them against the composite
// fixture's skeleton gives a combined record or refuses parts with a log
// line, never a read outside the records; on the recording back-end.
// Input: two u32 lengths, then the three streams one after another.
#include "MdlFuzzSeeds.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Services/Riff.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Model/MdlCombine.h"
#include "Engine/Model/MdlData.h"

namespace {

// Loaded once from composite_body and shared by all inputs. While it is null, every input returns
// at once.
ModelSkeleton* s_skeleton = nullptr;
// Volatile, so that the compiler has to keep the vertex reads whose sum ends up here.
volatile uint32_t s_sink;

// Fills g from one expanded stream. Both name lists are optional, but without a geometry chunk
// that parses the result is false. g may be partly filled by then, so the caller must go by the
// result.
bool Parse(const uint8_t* data, size_t size, ModelGeometry* g) {
    HRiff riff = RiffOpen(0, uint32_t(size), data);
    if (!riff)
        return false;
    uint32_t bytes = 0;
    if (const uint8_t* chunk = RiffLockChunk(riff, MODEL_CHUNK_TEXTURE_NAMES, &bytes)) {
        ModelReadNameList(chunk, bytes, &g->m_baseTexNames);
        RiffUnlockChunk(riff, MODEL_CHUNK_TEXTURE_NAMES);
    }
    if (const uint8_t* chunk = RiffLockChunk(riff, MODEL_CHUNK_MATERIAL_FILES, &bytes)) {
        ModelReadNameList(chunk, bytes, &g->m_materialFiles);
        RiffUnlockChunk(riff, MODEL_CHUNK_MATERIAL_FILES);
    }
    bool loaded = false;
    if (const uint8_t* chunk = RiffLockChunk(riff, MODEL_CHUNK_GEOMETRY, &bytes)) {
        // ModelGeometryParse gives zero for success, hence the negation.
        loaded = !ModelGeometryParse(g, chunk, bytes);
        RiffUnlockChunk(riff, MODEL_CHUNK_GEOMETRY);
    }
    RiffClose(riff);
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    mdlfuzz::MakeArchive();
    GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
    GrDevForgetInterfaceChoice();
    GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    std::vector<std::vector<uint8_t>> parts;
    for (const ContentModel& model : mdlfuzz::Fixtures()) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        if (model.name.rfind("composite_", 0) != 0 || model.name == "composite_other")
            continue;
        const std::vector<uint8_t> bytes = mdlfuzz::Compact(model);
        mdlfuzz::WriteStream(model.fileId, MODEL_STREAM_COMPACT, bytes);
        // The expanded stream is read back below, and composite_body is loaded by path, so both
        // need this step first.
        ModelFileExpand(model.fileId, uint32_t(bytes.size()), bytes.data(), nullptr);
        parts.push_back(mdlfuzz::ReadStream(model.fileId, MODEL_STREAM_EXPANDED));
        if (model.name == "composite_body") {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(model.fileId, path);
            ModelDataLoad(path, nullptr, &s_skeleton, nullptr);
        }
    }
    // Unless exactly three parts were found, the seed stays eight zero bytes: two zero lengths and
    // three empty streams.
    std::vector<uint8_t> seed(8, 0);
    if (parts.size() == 3) {
        BytePutLe32(&seed[0], uint32_t(parts[0].size()));
        BytePutLe32(&seed[4], uint32_t(parts[1].size()));
        for (const auto& p : parts)
            seed.insert(seed.end(), p.begin(), p.end());
    }
    mdlfuzz::WriteSeeds(*argc, *argv, {seed});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8 || !s_skeleton)
        return 0;
    // Held in 64 bits, so that 8 plus two lengths near 0xFFFFFFFF cannot wrap and pass the size
    // check.
    const uint64_t first = ByteGetLe32(data), second = ByteGetLe32(data + 4);
    if (8 + first + second > size)
        return 0;
    const uint8_t* starts[3] = {data + 8, data + 8 + first, data + 8 + first + second};
    // The third stream has no stored length and takes what is left. With size 20 and lengths 4 and
    // 5, the streams start at 8, 12 and 17 and hold 4, 5 and 3 bytes.
    const size_t sizes[3] = {size_t(first), size_t(second), size_t(size - 8 - first - second)};
    ModelGeometry parts[3];
    ModelGeometry* pointers[3] = {};
    for (int i = 0; i < 3; ++i) {
        parts[i].m_name = i == 1 ? u"/parts/head.mdl" : u"\x0100\x0178";
        // A part that does not parse stays a null pointer, so combining also meets absent parts.
        if (Parse(starts[i], sizes[i], &parts[i]))
            pointers[i] = &parts[i];
        // Combining takes the skeleton's signatures from its parts' files.
        parts[i].m_modelSignature = s_skeleton->m_modelSignature;
        parts[i].m_visSignature = s_skeleton->m_visSignature;
    }
    // Combining gets a non-const pointer, so each input passes its own copy of the shared
    // skeleton.
    ModelSkeleton copy = *s_skeleton;
    ModelGeometry dest;
    uint32_t results[3];
    const HGrTexture blit[6] = {};
    ModelCombineGeometry(&dest, 3, pointers, &copy, blit, results);
    uint32_t sum = 0;
    // Follows every index of the combined record to its vertex, so an index that points outside is
    // actually read and a memory checker can see it. Index 5 with stride 32 reads element 160.
    for (const ModelGeoset& geo : dest.m_geoHdrs)
        for (uint32_t i = 0; i < geo.indexCount; ++i)
            sum += geo.vertices[size_t(ByteGetLe16(reinterpret_cast<const uint8_t*>(geo.indices[0]) + 2 * i)) * geo.stride];
    s_sink = sum;
    return 0;
}
