// Material data from the file servers and content: finding chunks, reading
// the material description and layers, the checks that refuse malformed
// data, checking a stored material against its textures, compiling its
// layers into stages, validating the shader techniques and choosing one must
// stay inside the data whatever the bytes say.
#include "Engine/Gr/GrMatBinary.h"
#include "Engine/Gr/GrMatData.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t kMaxPasses = 64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (GrMatDataCheckHeader(data, size))
        return 0;
    // The whole check a stored material passes before it is drawn.
    GrMatBinaryCheck(data, size);
    GrMatBinaryResolution resolution;
    GrMatBinaryResolve(data, size, nullptr, 2, 0, 1, 0x80, &resolution);
    const int32_t transforms[2] = {4, 5};
    bool last = false;
    uint32_t counts[kMaxPasses] = {};
    GrStage stages[8];
    for (uint32_t pass = 0; pass < kMaxPasses && !last; ++pass) {
        counts[pass] = 3 + pass % 5;
        if (!GrMatBinaryGetStages(data, size, transforms, 2, pass, counts, stages, &last))
            break;
    }
    GrMatChunk chunk;
    if (GrMatDataFindChunk(data, size, OMAT_CHUNK_DX9S, &chunk) && GrMatDataValidateDx9s(chunk)) {
        for (uint32_t quality = 0; quality <= 3; ++quality)
            GrMatDataChooseTechnique(chunk, quality, 0x0200, 0x0200, 1);
        const uint32_t count = GrMatDataTechniqueCount(chunk);
        for (uint32_t i = 0; i < count; ++i)
            GrMatDataGetTechnique(chunk, i);
    }
    return 0;
}
