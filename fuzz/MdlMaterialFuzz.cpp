// Material tables of model files are outside data: whatever a loaded
// geometry's layered and binary materials, shaders, texture slots and
// constants say, building its material sets for the plain, translucent,
// overlay, mip and complexity keys and an effect key (with the kit's
// effects file, binary rows included) logs and falls back instead of
// stopping, on the recording back-end.
#include "MdlFuzzSeeds.h"

#include "Base/Services/Riff.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlEffects.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTexture.h"

namespace {

constexpr uint32_t kGlDeviceCaps = 0x07B3C1F1;  // shader materials without programs

// Builds an effects file with a single effect of key 3, the last key the test loop asks for. It
// has two layers and one binary entry, so both forms are on offer to that key.
std::vector<uint8_t> EffectsWithRows() {
    ContentEffectsTable t;
    ContentEffect glow;
    glow.key = 3;
    glow.type = 0x3;
    glow.layers.push_back({1, 0x5, 0, 0, 1});
    glow.layers.push_back({8, 0x1, -1, 0, 0});
    ContentEffectBinary entry;
    entry.replacementFileId = 0x100101;
    entry.textures = {{1, 0}, {2, 0}, {2, 7}};
    entry.params = {{0, 3, 0}, {0, 4, 1}};
    glow.binary = {entry};
    t.effects = {glow};
    t.materialFileIds = {0x100100};
    t.textureFileIds = {0x100100};
    t.colours = {0xff00ff00};
    t.constantNames = {"mdlGlowColor"};
    t.vectors = {{1, 0, 0, 1}};
    return ContentEffectsWriteTable(t);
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
    // Has to be stored before ModelEffectsLoad below, which is given only the file id.
    mdlfuzz::WriteStream(MODEL_EFFECTS_FILE_ID, 0, EffectsWithRows());
    // Caps and entry point are in place before GrDevCreate, whose caller names no interface and
    // relies on the recorder registered here.
    RecDdiSetProbeCaps(kGlDeviceCaps);
    GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
    GrDevForgetInterfaceChoice();
    GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    ModelEffectsLoad(MODEL_EFFECTS_FILE_ID, nullptr);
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
    // Set by hand, as the record is filled straight from chunks and not loaded by path.
    g.m_name = u"\x0100\x0177";  // a file-id model: table F
    names(MODEL_CHUNK_TEXTURE_NAMES, &g.m_baseTexNames);
    names(MODEL_CHUNK_MATERIAL_FILES, &g.m_materialFiles);
    uint32_t bytes = 0;
    // Stays false both when the geometry chunk is absent and when the parse returns non-zero;
    // either way no material set is built.
    bool loaded = false;
    if (const uint8_t* chunk = RiffLockChunk(riff, MODEL_CHUNK_GEOMETRY, &bytes)) {
        loaded = !ModelGeometryParse(&g, chunk, bytes);
        RiffUnlockChunk(riff, MODEL_CHUNK_GEOMETRY);
    }
    RiffClose(riff);
    if (!loaded)
        return 0;
    // Starts as all null, so that the closing loop at the end skips slots that got no texture.
    HGrTexture blit[MODEL_NUM_TEX_BLITIDS] = {};
    ModelLoadMtlTextures(&g, false, blit, 0);
    for (const uint32_t key : {0u, 1u, 2u, 0xFFFFFFFFu, 0xFFFFFFFEu, 3u}) {
        ModelMtls* set = nullptr;
        uint32_t flags = 0;
        // Has to give a set for each of these keys, even when the materials are bad: set is used
        // next without a null test.
        ModelMtlsAcquire(&g, key, blit, 2, &set, &flags);
        // Lists every material of the set by index, 0, 1, 2 for a count of 3, so that constants
        // are asked for all of them.
        std::vector<uint32_t> all(set->mtlCount);
        for (uint32_t i = 0; i < set->mtlCount; ++i)
            all[i] = i;
        ModelMtlsGetConstants(set, set->mtlCount, all.data());
        ModelMtlsRelease(&g, set);
    }
    // The loop has released each set by now; unused ones are freed while g, a local, and the blit
    // textures they were built with still exist.
    ModelMtlsFreeUnused();
    for (HGrTexture& t : blit)
        if (t)
            GrTextureClose(t);
    return 0;
}
