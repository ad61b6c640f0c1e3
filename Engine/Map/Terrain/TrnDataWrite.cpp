// The stripped terrain payload's writer.
#include "Engine/Map/Terrain/TrnDataWrite.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Map/Terrain/TrnBitStore.h"
#include "Engine/Map/Terrain/TrnCodecHeight.h"
#include "Engine/Map/Terrain/TrnCodecShadow.h"
#include "Engine/Map/Terrain/TrnConst.h"
#include "Engine/Map/Terrain/TrnData.h"
#include "Engine/Map/Terrain/TrnMapMgr.h"

#include <bit>

namespace {

// Turns plain terrain layers into one tagged byte stream: signature, version, a packed header,
// then sections led by tag bytes and closed by an end tag. The writers append to the caller's
// vector and keep what it already holds, so the order of the calls is the layout. Integers go out
// little-endian, the two tile lists are bit-packed, and heights and shadows go through their own
// codecs.
void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    uint8_t b[4];
    BytePutLe32(b, v);
    out->insert(out->end(), b, b + 4);
}

}  // namespace

void TrnBitListWrite(const std::vector<uint8_t>& values, std::vector<uint8_t>* out) {
    ASSERT(!values.empty() && values.size() < 256);
    // Starting at 1 keeps the width at least 1 for a list of zeros, and values below 128 keep it
    // at most 7, the largest the 3-bit field holds. Values 0, 5, 3 give largest 5 and width 3.
    uint32_t largest = 1;
    for (uint8_t v : values) {
        ASSERT(v < 128);
        largest = v > largest ? v : largest;
    }
    const uint32_t width = 32 - uint32_t(std::countl_zero(largest));
    TrnBitSink sink{out};
    TrnBitSinkWrite(&sink, 8, uint32_t(values.size()));
    TrnBitSinkWrite(&sink, 3, width);
    for (uint8_t v : values)
        TrnBitSinkWrite(&sink, width, v);
    TrnBitSinkAlign(&sink);
}

void TrnStripWrite(const TrnStripSource& s, std::vector<uint8_t>* out) {
    const uint32_t gx = s.dims[0] / CHUNK_SIZE, gy = s.dims[1] / CHUNK_SIZE;
    const size_t samples = size_t(s.dims[0]) * s.dims[1], chunks = size_t(gx) * gy;
    ASSERT(s.dims[0] % CHUNK_SIZE == 0 && s.dims[1] % CHUNK_SIZE == 0 && gx >= 1 && gy >= 1 && gx <= 256 && gy <= 256);
    ASSERT(s.heights.size() == samples && s.tileIds.size() == samples && s.blend.size() == samples / 4);
    ASSERT(s.viewChunks < 64);
    PutU32(out, TRN_DATA_SIGNATURE);
    PutU32(out, TRN_DATA_VERSION);
    out->push_back(TRN_TAG_HEADER);
    // Grid sizes are stored less one so that 256 chunks fit a byte: 64 x 32 samples give 1 and 0.
    // A view distance below 64 stays clear of the two bits above it; 8 gives a low byte of 0x88.
    PutU32(out, (gx - 1) << 24 | (gy - 1) << 16 | uint32_t(XY_DIST) << 8 | 2u << 6 | s.viewChunks);
    out->push_back(s.elevationByte);
    out->push_back(uint8_t(s.shadowColor));
    out->push_back(uint8_t(s.shadowColor >> 8));
    out->push_back(s.ambientByte);
    out->push_back(s.diffuseByte);
    out->push_back(TRN_TAG_HEIGHTS);
    TrnHeightEncode(s.dims[0], s.dims[1], s.heights.data(), out);
    out->push_back(TRN_TAG_TILE_IDS);
    out->insert(out->end(), s.tileIds.begin(), s.tileIds.end());
    out->push_back(TRN_TAG_TILE_BYTES);
    TrnBitListWrite(s.tileBytes, out);
    out->push_back(TRN_TAG_TILE_TYPES);
    TrnBitListWrite(s.tileTypes, out);
    out->push_back(TRN_TAG_BLEND);
    out->insert(out->end(), s.blend.begin(), s.blend.end());
    out->push_back(TRN_TAG_SHADOWS);
    const std::vector<uint8_t>& emptyCode = TrnShadowEmptyCode();
    for (size_t k = 0; k < chunks; ++k) {
        // A missing or empty entry takes the shared empty code, so every chunk still writes a
        // length, a code and a mask of fixed size.
        const std::vector<uint8_t>& code =
            k < s.shadowCodes.size() && !s.shadowCodes[k].empty() ? s.shadowCodes[k] : emptyCode;
        PutU32(out, uint32_t(code.size()));
        out->insert(out->end(), code.begin(), code.end());
        const size_t at = k * TRN_CELL_MASK_BYTES;
        // Mask bytes past the end of the source are written as 0, so a short or empty mask array
        // is valid input.
        for (size_t i = 0; i < TRN_CELL_MASK_BYTES; ++i)
            out->push_back(at + i < s.cellMasks.size() ? s.cellMasks[at + i] : 0);
    }
    if (s.hasShine) {
        out->push_back(TRN_TAG_BLEND);
        out->push_back(0);
        for (float f : s.shine)
            PutU32(out, std::bit_cast<uint32_t>(f));
    }
    out->push_back(TRN_TAG_END);
}
