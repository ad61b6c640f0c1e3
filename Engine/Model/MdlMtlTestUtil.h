// Test helpers of model materials: a recording stand-in for the renderer's
// material creation (each call is kept, then handed to the renderer so the
// sets hold real materials) and model geometry records built by hand.
#pragma once

#include "Engine/Model/MdlData.h"
#include "Engine/Model/MdlMtlCreate.h"

#include <cstdint>
#include <string>
#include <vector>

struct MdlMtlCall {
    std::string kind;  // "layers", "passes", "file", "data", "program"
    std::vector<HGrTexture> textures;
    std::vector<uint32_t> ops, texFlags;
    std::vector<int32_t> texArrays, transforms;
    uint32_t flags = 0, sort = 0;
    std::u16string path;
    // Passes: buffer ops, stage counts, stage arguments, colour and alpha ops.
    std::vector<uint32_t> bufferOps, stageCounts, stageArgs, alphaOps;
    size_t dataBytes = 0;
};

// Installs the recorder (caps: what device metric 19 answers; prepare: what
// preparing a material answers); the destructor restores the renderer.
class MdlMtlRecorder {
public:
    MdlMtlRecorder();
    ~MdlMtlRecorder();
    MdlMtlRecorder(const MdlMtlRecorder&) = delete;
    MdlMtlRecorder& operator=(const MdlMtlRecorder&) = delete;

    std::vector<MdlMtlCall> Take();
    static uint32_t s_caps;
    static bool s_prepare;
};

// A shader of a layered material (texIndex: base texture; blitId 6: none).
ModelShader MdlTestShader(uint32_t op, uint32_t texFlags, uint32_t texIndex, uint32_t blitId = 6, int32_t texArray = 0);
void MdlTestAddLayered(ModelGeometry* g, uint32_t renderFlags, uint32_t shading, uint32_t pixelShaderId,
                       const std::vector<ModelShader>& shaders);
// A binary material of the material file index with these texture slots
// {texIndex, blitId}, constants and transform slots (their renderer values).
void MdlTestAddBinary(ModelGeometry* g, uint32_t renderFlags, uint32_t materialFile,
                      const std::vector<std::pair<uint32_t, uint32_t>>& slots, uint32_t constCount,
                      const std::vector<uint32_t>& transforms);
