// Material data from the file servers and content: finding chunks, reading
// the material description and layers, validating the shader techniques and
// choosing one must stay inside the data whatever the bytes say.
#include "Engine/Gr/GrMatData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (GrMatDataCheckHeader(data, size))
        return 0;
    GrMatChunk chunk;
    if (GrMatDataFindChunk(data, size, OMAT_CHUNK_GRMT, &chunk)) {
        GrMatGrmt grmt;
        GrMatDataReadGrmt(chunk, &grmt);
    }
    if (GrMatDataFindChunk(data, size, OMAT_CHUNK_GRSN, &chunk)) {
        TArray<GrMatLayer> layers;
        GrMatDataReadGrsn(chunk, &layers);
    }
    if (GrMatDataFindChunk(data, size, OMAT_CHUNK_DX9S, &chunk) && GrMatDataValidateDx9s(chunk)) {
        for (uint32_t quality = 0; quality <= 3; ++quality)
            GrMatDataChooseTechnique(chunk, quality, 0x0200, 0x0200, 1);
        const uint32_t count = GrMatDataTechniqueCount(chunk);
        for (uint32_t i = 0; i < count; ++i)
            GrMatDataGetTechnique(chunk, i);
    }
    return 0;
}
