// Material data, "OMAT" version 4: a header and chunks that describe a
// stored material to the renderer (its texture and transform needs, sort
// group, flags and a fixed-function layer list, "GRMT" and "GRSN") and hold
// the precompiled shader techniques a back-end runs ("DX9S").
//
// Material files come from the file servers and material blobs from content:
// every offset, count, string and table here is checked against the chunk
// that holds it before it is used, and a malformed chunk is refused whole.
#pragma once

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/TArray.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t OMAT_SIGNATURE = 0x54414D4F;  // "OMAT"
constexpr uint32_t OMAT_VERSION = 4;
constexpr uint32_t OMAT_HEADER_BYTES = 8;
constexpr uint32_t OMAT_CHUNK_GRMT = 0x544D5247;  // "GRMT"
constexpr uint32_t OMAT_CHUNK_GRSN = 0x4E535247;  // "GRSN"
constexpr uint32_t OMAT_CHUNK_DX9S = 0x53395844;  // "DX9S"
constexpr uint32_t OMAT_DATA_CHUNK_SHADER = 0x44414853;     // "SHAD"
constexpr uint32_t OMAT_DATA_CHUNK_TECHNIQUE = 0x48434554;  // "TECH"
constexpr uint32_t OMAT_DATA_CHUNK_PASS = 0x53534150;       // "PASS"
// A shader blob's tokens may carry GLSL ES 3.00 text that a back-end
// compiles as it stands instead of translating shader tokens: {version
// token, comment token 0xFFFE | words << 16, OMAT_SHADER_GLSL, the text's
// bytes and a terminating zero padded to whole words, end token 0xFFFF}.
constexpr uint32_t OMAT_SHADER_GLSL = 0x4C534C47;  // "GLSL"
// The largest texArrayRange and texTransformRange a material may ask for.
constexpr uint32_t OMAT_MAX_RANGE = 8;
constexpr uint32_t OMAT_MAX_TEX_COORDS = 7;
constexpr uint32_t OMAT_TEXTURE_MASKS = 4;

// Null for data a material file may hold, else the reason it may not:
// "No or insufficient data", "Incorrect signature", "Incorrect version".
const char* GrMatDataCheckHeader(const void* data, size_t bytes);

// A chunk in place: from its id word on, bytes = 8 + its size field.
struct GrMatChunk {
    const uint8_t* data;
    size_t bytes;
};

// A chunk's bytes with bounded reads: positions count from the chunk's id
// word, and every table, record and string is reached through a
// self-relative offset (a signed 32-bit word added to its own position)
// that must land inside the chunk with room for what it names.
class GrMatSpan {
public:
    GrMatSpan(const uint8_t* data, size_t bytes) : m_data(data), m_bytes(bytes) {}
    explicit GrMatSpan(const GrMatChunk& chunk) : GrMatSpan(chunk.data, chunk.bytes) {}

    bool Fits(size_t at, size_t bytes) const { return at <= m_bytes && bytes <= m_bytes - at; }
    // The word at `at`; 0 for a word outside the chunk.
    uint32_t Word(size_t at) const { return Fits(at, 4) ? ByteGetLe32(m_data + at) : 0; }

    // The target of the offset stored at `at` (which must itself be
    // readable), holding `bytes` bytes inside the chunk.
    bool Rel(size_t at, size_t bytes, size_t* target) const {
        if (!Fits(at, 4))
            return false;
        const int64_t t = int64_t(at) + int32_t(Word(at));
        if (t < 0 || !Fits(size_t(t), bytes))
            return false;
        *target = size_t(t);
        return true;
    }
    // A table of `count` words at the target of the offset at `at`. An
    // empty table is not looked for: true, with the target 0.
    bool Table(size_t at, uint64_t count, size_t* target) const {
        if (count == 0) {
            *target = 0;
            return true;
        }
        return count <= m_bytes / 4 && Rel(at, size_t(count) * 4, target);
    }
    // A string at `at` whose terminator lies inside the chunk.
    bool String(size_t at) const {
        for (size_t i = at; i < m_bytes; ++i) {
            if (!m_data[i])
                return true;
        }
        return false;
    }
    // A record at `at` with the tag, its `fixedBytes` inside the chunk and
    // its size word (counting what follows the tag and size words) covering
    // them and lying inside the chunk too.
    bool Tag(size_t at, uint32_t tag, size_t fixedBytes) const {
        if (!Fits(at, fixedBytes) || Word(at) != tag)
            return false;
        return Word(at + 4) >= fixedBytes - 8 && Fits(at + 8, Word(at + 4));
    }

    const uint8_t* Ptr(size_t at) const { return m_data + at; }
    size_t Bytes() const { return m_bytes; }

private:
    const uint8_t* m_data;
    size_t m_bytes;
};

// The first chunk with the id, walking from the header. False when there is
// none, or the walk meets a chunk that runs past the data first.
bool GrMatDataFindChunk(const void* data, size_t bytes, uint32_t id, GrMatChunk* chunk);

// True when every chunk from the header on lies inside the data.
bool GrMatDataChunksFit(const void* data, size_t bytes);

struct GrMatGrmt {
    uint32_t texArrayRange;
    uint32_t textureCount;
    uint32_t texTransformRange;
    uint32_t sortGroup;    // from the sort index
    uint32_t flags;        // as stored
    uint32_t shaderFlags;  // the shader flags the stored flags add
    uint32_t textureTypes; // bit i: texture i is a cube texture
    uint32_t textureMasks[OMAT_TEXTURE_MASKS];
};

// False when the chunk is shorter than its 24 bytes of data. The ranges are
// as stored: the caller refuses those above OMAT_MAX_RANGE.
bool GrMatDataReadGrmt(const GrMatChunk& chunk, GrMatGrmt* grmt);
uint32_t GrMatDataSortGroup(uint32_t sortIndex);
uint32_t GrMatDataShaderFlags(uint32_t grmtFlags);

// One fixed-function layer, mapped to the renderer's operations and flags.
struct GrMatLayer {
    uint32_t op;
    uint32_t flags;
    int32_t texArray;
    int32_t texTransform;  // -1, or a slot of the material's transform list in the low byte
    uint32_t texIndex;
};

// False when a table runs outside the chunk.
bool GrMatDataReadGrsn(const GrMatChunk& chunk, TArray<GrMatLayer>* layers);
uint32_t GrMatDataMapOp(uint32_t stored);
uint32_t GrMatDataMapLayerFlags(uint32_t stored);
int32_t GrMatDataMapTexArray(int32_t stored);

// Checks every table, record, string and index of a "DX9S" chunk that its
// counts make relevant.
bool GrMatDataValidateDx9s(const GrMatChunk& chunk);

struct GrMatTechnique {
    const char* name;
    uint32_t psVersion;  // major x 256 + minor
    uint32_t vsVersion;  // 0: no vertex shader needed
};

// Techniques of a validated chunk.
uint32_t GrMatDataTechniqueCount(const GrMatChunk& dx9s);
GrMatTechnique GrMatDataGetTechnique(const GrMatChunk& dx9s, uint32_t index);

// The technique a back-end of the quality level (1 low, 2 medium, 3 high)
// and the shader versions runs: the first the device reaches whose name's
// first letter ('l', 'm', 'h') is at or below the level; one with another
// letter is taken at once with a warning naming materialId; else the last
// the device reaches. -1 for level 0 or when the device reaches none.
int32_t GrMatDataChooseTechnique(const GrMatChunk& dx9s, uint32_t quality, uint32_t psVersion, uint32_t vsVersion,
                                 uint32_t materialId);
