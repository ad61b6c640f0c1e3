// Terrain tile files: conversion, loading and the solid white tile.
#include "Engine/Map/Terrain/TrnTile.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Riff.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgBltKernel.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMip.h"
#include "Engine/Map/Services/MapPath.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a 256 x 256 DXT3 texture into a tile file and reads such files into tile records. A tile
// file is the full mip chain, then a RIFF with the low-detail image and the average colour, then a
// trailer giving the length of the first part. Loading parses a converted file directly; another
// file is converted in memory first and goes through the same parser, and the result is then
// written back to its path. When loading fails, the record gets solid white images of the usual
// sizes, so callers find both images in either case.
constexpr uint32_t BLOCK_BYTES = 16;
// The two chunk ids are part of the file format: the writer and the parser must agree on them, and
// tiles already converted on disk depend on them.
constexpr uint32_t CHUNK_LOW_DETAIL = 1;
constexpr uint32_t CHUNK_COLOR = 2;
constexpr uint32_t QUADRANT_LEVEL = 2;  // the 64 x 64 level of the high-detail chain
constexpr uint32_t QUADRANT_SIDE = 64;
constexpr uint32_t SUBTILE_SIDE = 32;
constexpr unsigned PRINTABLE_CHARS = 300;

// Opaque, both endpoints white and black, every index 0: all white.
constexpr uint8_t kSolidWhiteBlock[BLOCK_BYTES] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                   0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Each entry lists up to two layers, the second blended over the first, with -1 for no second
// layer. The low two bits pick a quadrant and 0x8000 means turned by 180 degrees. Entry 6,
// {0x8001, 1}, is quadrant 1 turned with quadrant 1 upright over it.
constexpr TrnTileMaskCodes kMaskCodes[LTILE_SUBTILES] = {
    {0x8000, 0}, {0x8003, -1}, {1, -1},     {0x8000, -1}, {0x8001, -1}, {2, -1},      {0x8001, 1}, {2, 1},
    {3, -1},     {0x8003, 3},  {0x8002, -1}, {0x8000, 3}, {0, -1},      {0, 0x8003}, {0, 1},      {0x8002, 2},
};

uint32_t LevelBytes(Coord2u dims, uint32_t level) {
    return uint32_t(ImgCalcFormatLevelSize(GR_FORMAT_DXT3, dims, level));
}

// Reverses the 2-bit fields of an index byte.
uint8_t ReverseIndexByte(uint8_t b) {
    // The first texel of a row sits in the low bits, so this mirrors a row of four: 0xE4 (indices
    // 0, 1, 2, 3) becomes 0x1B (3, 2, 1, 0).
    return uint8_t((b & 3) << 6 | (b >> 2 & 3) << 4 | (b >> 4 & 3) << 2 | b >> 6);
}

// A DXT3 block turned by 180 degrees in place: the texels' order reversed.
void TurnBlock(const uint8_t* in, uint8_t* out) {
    // The first 8 bytes hold a 4-bit alpha per texel. Reversing the bytes and swapping the halves
    // of each reverses all 16: a last byte of 0xA3 becomes a first byte of 0x3A. The two blocks
    // must not overlap, as in[0] is read after out[0] is written.
    for (uint32_t i = 0; i < 8; ++i)
        out[i] = uint8_t(in[7 - i] >> 4 | in[7 - i] << 4);
    // The endpoints do not depend on texel position, so they stay; only the four index rows below
    // are reversed, in order and within each row.
    memcpy(out + 8, in + 8, 4);
    for (uint32_t i = 0; i < 4; ++i)
        out[12 + i] = ReverseIndexByte(in[15 - i]);
}

// The 64 x 64 level with each of its four quadrants turned by 180 degrees.
void TurnQuadrants(const uint8_t* level, uint8_t* out) {
    constexpr uint32_t side = QUADRANT_SIDE / 4, half = side / 2;
    for (uint32_t r = 0; r < side; ++r)
        for (uint32_t c = 0; c < side; ++c) {
            // Mirrors the block's row inside its own quadrant of 8 blocks: row 3 goes to 4, and
            // row 10 to 13. Mirroring the column likewise and turning the block itself makes a
            // half turn of the whole quadrant.
            const uint32_t tr = half * (r / half) + half - 1 - r % half;
            const uint32_t tc = half * (c / half) + half - 1 - c % half;
            TurnBlock(level + (r * side + c) * BLOCK_BYTES, out + (tr * side + tc) * BLOCK_BYTES);
        }
}

// Rewrites the first levels of a raster 128 x 128 DXT3 image into sub-tile
// block order.
void ToSubTileOrder(ImgLevelTable raster, ImgLevelTable out) {
    for (uint32_t level = 0; level < LTILE_LEVELS; ++level) {
        const uint32_t sideBlocks = (LTILE_TEXEL_CX >> level) / 4;
        // A sub-tile's side in blocks: 8 at level 0, 1 at level 3. The order needs a sub-tile to
        // fill at least one whole block, so LTILE_LEVELS must not exceed 4; a further level would
        // be read past its end.
        const uint32_t w = std::max(1u, (SUBTILE_SIDE / 4) >> level);
        uint8_t* dst = out[level];
        for (uint32_t m = 0; m < LTILE_SUBTILES; ++m)
            for (uint32_t r = 0; r < w; ++r)
                for (uint32_t c = 0; c < w; ++c) {
                    // Sub-tiles lie four to a row in the raster image. Sub-tile 5 at level 0
                    // starts at block row 8, column 8, and its 64 blocks end up next to each other
                    // in the output.
                    const uint32_t row = (m / 4) * w + r, col = (m % 4) * w + c;
                    memcpy(dst, raster[level] + (row * sideBlocks + col) * BLOCK_BYTES, BLOCK_BYTES);
                    dst += BLOCK_BYTES;
                }
    }
}

uint32_t Expand(uint32_t v, uint32_t bits) {
    // Repeats the top bits in the freed low bits, so that full stays full: 5-bit 31 becomes 255,
    // and 16 becomes 132. The second shift needs at least 4 bits.
    return v << (8 - bits) | v >> (2 * bits - 8);
}

// The colour of texel 0 of the 1 x 1 level, as RGB 5:6:5.
uint16_t AverageColor(const uint8_t* block) {
    const uint16_t c[2] = {ByteGetLe16(block + 8), ByteGetLe16(block + 10)};
    uint32_t pal[4][3];
    for (uint32_t i = 0; i < 2; ++i) {
        pal[i][0] = Expand(c[i] >> 11, 5);
        pal[i][1] = Expand(c[i] >> 5 & 63, 6);
        pal[i][2] = Expand(c[i] & 31, 5);
    }
    for (uint32_t k = 0; k < 3; ++k) {
        // Adding 1 before dividing by 3 rounds to the nearest value. DXT3 has these two blended
        // colours whatever the order of the endpoints.
        pal[2][k] = (2 * pal[0][k] + pal[1][k] + 1) / 3;
        pal[3][k] = (pal[0][k] + 2 * pal[1][k] + 1) / 3;
    }
    const uint32_t* p = pal[block[12] & 3];
    const uint32_t r = p[0], g = p[1], b = p[2];
    // Undoes Expand with rounding: 132 gives 16 again. The subtraction keeps the top in range: 255
    // gives (255 - 7 + 4) / 8 = 31, where without it the result would be 32 and spill into the
    // next field.
    return uint16_t(((r - r / 32 + 4) / 8) << 11 | ((g - g / 64 + 2) / 4) << 5 | (b - b / 32 + 4) / 8);
}

// Composes the 16 sub-tiles of the low-detail image, one per mask, from the quadrants of the 64 x
// 64 level and their turned copies. The full chain must reach down to the last level of a 64 x 64
// image, as those levels are copied from it.
bool BuildLowDetail(ImgLevelTable full, TArray<uint8_t>* dds) {
    const Coord2u quadDims{QUADRANT_SIDE, QUADRANT_SIDE}, lowDims{LTILE_TEXEL_CX, LTILE_TEXEL_CY};
    const uint32_t quadLevels = ImgCalcLevelCount(quadDims);
    ImgLevelTable plain = GrImageAlloc(GR_FORMAT_DXT3, quadDims, quadLevels, nullptr);
    ImgLevelTable turned = GrImageAlloc(GR_FORMAT_DXT3, quadDims, quadLevels, nullptr);
    for (uint32_t level = 0; level < quadLevels; ++level)
        memcpy(plain[level], full[QUADRANT_LEVEL + level], LevelBytes(quadDims, level));
    TurnQuadrants(plain[0], turned[0]);
    // The smaller levels are generated from the turned one, not turned themselves: in the
    // smallest, a quadrant is less than a block wide and cannot be moved by whole blocks.
    ImgMipGenerate(turned, GR_FORMAT_DXT3, quadDims, nullptr, 1, quadLevels);
    ImgLevelTable raster = GrImageAlloc(GR_FORMAT_DXT3, lowDims, LTILE_LEVELS, nullptr);
    bool ok = true;
    for (uint32_t m = 0; m < LTILE_SUBTILES && ok; ++m) {
        const int32_t codes[2] = {kMaskCodes[m].first, kMaskCodes[m].second};
        for (uint32_t k = 0; k < 2 && ok && codes[k] >= 0; ++k) {
            // Quadrants count left to right, then down: code 0x8001 is quadrant 1, the rectangle
            // from (32, 0) to (64, 32), taken from the turned image.
            const uint32_t q = uint32_t(codes[k]) & 3;
            const uint32_t rect[4] = {SUBTILE_SIDE * (q & 1), SUBTILE_SIDE * (q >> 1), SUBTILE_SIDE * (q & 1) + SUBTILE_SIDE,
                                      SUBTILE_SIDE * (q >> 1) + SUBTILE_SIDE};
            ImgLevelTable source = codes[k] & TRN_TILE_TURNED ? turned : plain;
            // The first layer replaces what is in the raster, and the second is blended over it,
            // so the order of the two codes matters.
            ok = GrImageBltRect(raster, nullptr, GR_FORMAT_DXT3, {SUBTILE_SIDE * (m % 4), SUBTILE_SIDE * (m / 4)},
                                lowDims, source, nullptr, GR_FORMAT_DXT3, rect, quadDims, LTILE_LEVELS,
                                k ? uint32_t(GR_BLT_BLEND) : 0u) != 0;
        }
    }
    if (ok) {
        // Reordering comes last because the blits need normal image coordinates. The DDS still
        // states 128 x 128, but its blocks are in sub-tile order, so it does not show as a normal
        // picture.
        ImgLevelTable ordered = GrImageAlloc(GR_FORMAT_DXT3, lowDims, LTILE_LEVELS, nullptr);
        ToSubTileOrder(raster, ordered);
        ok = GrImageWriteMemory(dds, "dds", ordered, nullptr, GR_FORMAT_DXT3, lowDims, LTILE_LEVELS) != 0;
        GrImageFree(ordered);
    }
    GrImageFree(raster);
    GrImageFree(turned);
    GrImageFree(plain);
    return ok;
}

void FillSolid(ImgLevelTable bits, Coord2u dims, uint32_t levels) {
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t bytes = LevelBytes(dims, level);
        for (uint32_t at = 0; at < bytes; at += BLOCK_BYTES)
            memcpy(bits[level] + at, kSolidWhiteBlock, BLOCK_BYTES);
    }
}

void FreeImages(TrnTexTile* tile) {
    GrImageFree(tile->lowDetail);
    GrImageFree(tile->highDetail);
    // Cleared so that a later call does not free the same images again.
    tile->lowDetail = nullptr;
    tile->highDetail = nullptr;
}

// Replaces whatever images the record holds with white ones of the same format, size and level
// count as a loaded tile, so code that copies from them needs no special case.
void MakeSolid(TrnTexTile* tile) {
    FreeImages(tile);
    tile->lowDetail = GrImageAlloc(GR_FORMAT_DXT3, {LTILE_TEXEL_CX, LTILE_TEXEL_CY}, LTILE_LEVELS, nullptr);
    tile->highDetail = GrImageAlloc(GR_FORMAT_DXT3, {HTILE_TEXEL_CX, HTILE_TEXEL_CY}, HTILE_LEVELS, nullptr);
    FillSolid(tile->lowDetail, {LTILE_TEXEL_CX, LTILE_TEXEL_CY}, LTILE_LEVELS);
    FillSolid(tile->highDetail, {HTILE_TEXEL_CX, HTILE_TEXEL_CY}, HTILE_LEVELS);
    tile->color = 0xFFFF;
}

// Decodes an image that must be DXT3 of the given size into a new image of
// `levels` levels, generating what the file lacks. Null for anything else.
ImgLevelTable ReadDxt3(uint32_t bytes, const uint8_t* data, Coord2u want, uint32_t levels) {
    ImgLevelTable bits = nullptr;
    uint32_t format = 0, have = 0;
    Coord2u dims{0, 0};
    if (!GrImageReadMemory(bytes, data, &bits, nullptr, &format, &dims, &have))
        return nullptr;
    if (format != GR_FORMAT_DXT3 || dims.x != want.x || dims.y != want.y || !have) {
        GrImageFree(bits);
        return nullptr;
    }
    ImgLevelTable out = GrImageAlloc(GR_FORMAT_DXT3, want, levels, nullptr);
    // Levels beyond those wanted are dropped, and missing ones are generated: a file with 3 levels
    // where 4 are wanted copies 0 to 2 and makes level 3.
    const uint32_t copied = std::min(have, levels);
    for (uint32_t level = 0; level < copied; ++level)
        memcpy(out[level], bits[level], LevelBytes(want, level));
    GrImageFree(bits);
    if (copied < levels)
        ImgMipGenerate(out, GR_FORMAT_DXT3, want, nullptr, copied, levels);
    return out;
}

bool IsConverted(uint32_t bytes, const uint8_t* data) {
    // Comes first because the subtraction below would wrap for a shorter file.
    if (bytes < TRN_TILE_TRAILER_BYTES)
        return false;
    const uint8_t* trailer = data + bytes - TRN_TILE_TRAILER_BYTES;
    return ByteGetLe32(trailer + 8) == TRN_TILE_SIGNATURE && ByteGetLe32(trailer + 4) == 0;
}

// Reads a converted tile file into the record's images and colour; every
// offset and size comes from outside and is checked.
bool ParseConverted(TrnTexTile* tile, uint32_t bytes, const uint8_t* data) {
    // The caller must already know that a trailer is there, as IsConverted establishes. Its first
    // word is both the length of the mip chain and the offset of the RIFF: with 1012 bytes, a
    // 12-byte trailer and the value 700, the RIFF is the 300 bytes from 700.
    const uint32_t ottxBytes = ByteGetLe32(data + bytes - TRN_TILE_TRAILER_BYTES);
    // Strictly less, so that at least one byte is left for the RIFF and its size below cannot
    // wrap.
    if (!ottxBytes || ottxBytes >= bytes - TRN_TILE_TRAILER_BYTES)
        return false;
    HRiff riff = RiffOpen(RIFF_OPEN_IN_PLACE, bytes - TRN_TILE_TRAILER_BYTES - ottxBytes, data + ottxBytes);
    if (!riff)
        return false;
    bool ok = RiffGetContainerType(riff) == RIFF_TYPE_TERRAIN_TILE;
    ImgLevelTable low = nullptr, high = nullptr;
    uint32_t chunkBytes = 0;
    if (ok) {
        // A missing or empty chunk is not locked, so it is not unlocked.
        if (const uint8_t* chunk = RiffLockChunk(riff, CHUNK_LOW_DETAIL, &chunkBytes)) {
            low = ReadDxt3(chunkBytes, chunk, {LTILE_TEXEL_CX, LTILE_TEXEL_CY}, LTILE_LEVELS);
            RiffUnlockChunk(riff, CHUNK_LOW_DETAIL);
        }
        ok = low != nullptr;
    }
    uint16_t color = 0;
    if (ok) {
        const uint8_t* chunk = RiffLockChunk(riff, CHUNK_COLOR, &chunkBytes);
        ok = chunk && chunkBytes == 2;
        if (ok)
            color = ByteGetLe16(chunk);
        if (chunk)
            RiffUnlockChunk(riff, CHUNK_COLOR);
    }
    RiffClose(riff);
    if (ok)
        high = ReadDxt3(ottxBytes, data, {HTILE_TEXEL_CX, HTILE_TEXEL_CY}, HTILE_LEVELS);
    // The high-detail image is read only if all before it succeeded, so this one test covers every
    // earlier failure too.
    if (!high) {
        GrImageFree(low);
        return false;
    }
    // The old images go only once both new ones exist; until then a failure leaves the record
    // unchanged.
    FreeImages(tile);
    tile->lowDetail = low;
    tile->highDetail = high;
    tile->color = color;
    return true;
}

}  // namespace

TrnTileMaskCodes TrnTileGetMaskCodes(uint32_t mask) {
    // Only the low four bits count, so any mask stays inside the table: 0x16 gives the codes of
    // mask 6.
    return kMaskCodes[mask & 15];
}

// Builds the converted file in out, which is emptied at the start and again on failure, so a false
// result comes with no bytes.
bool TrnTileConvert(uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out) {
    out->SetCount(0);
    if (!data || !bytes)
        return false;
    ImgLevelTable bits = nullptr;
    uint32_t format = 0, levels = 0;
    Coord2u dims{0, 0};
    if (!GrImageReadMemory(bytes, data, &bits, nullptr, &format, &dims, &levels))
        return false;
    const Coord2u tileDims{HTILE_TEXEL_CX, HTILE_TEXEL_CY};
    if (format != GR_FORMAT_DXT3 || dims.x != tileDims.x || dims.y != tileDims.y || !levels) {
        GrImageFree(bits);
        return false;
    }
    // The tile keeps its first level and makes the rest of its chain.
    ImgLevelTable full = GrImageAlloc(format, tileDims, HTILE_LEVELS, nullptr);
    memcpy(full[0], bits[0], LevelBytes(tileDims, 0));
    GrImageFree(bits);
    ImgMipGenerate(full, format, tileDims, nullptr, 1, HTILE_LEVELS);
    bool ok = GrImageWriteMemory(out, "ottx", full, nullptr, format, tileDims, HTILE_LEVELS) != 0;
    // Taken before the RIFF is added, since at this point the count is the length of the mip
    // chain, which the trailer records.
    const uint32_t ottxBytes = out->Count();
    TArray<uint8_t> dds;
    ok = ok && BuildLowDetail(full, &dds);
    if (ok) {
        HRiff riff = RiffCreate(RIFF_TYPE_TERRAIN_TILE);
        TArray<uint8_t>* low = RiffLockChunkWrite(riff, CHUNK_LOW_DETAIL);
        low->Add(dds.Ptr(), dds.Count());
        RiffUnlockChunkWrite(riff, CHUNK_LOW_DETAIL);
        uint8_t color[2];
        BytePutLe16(color, AverageColor(full[HTILE_LEVELS - 1]));
        TArray<uint8_t>* colorChunk = RiffLockChunkWrite(riff, CHUNK_COLOR);
        colorChunk->Add(color, 2);
        RiffUnlockChunkWrite(riff, CHUNK_COLOR);
        RiffSave(riff, out);
        RiffClose(riff);
        uint8_t trailer[TRN_TILE_TRAILER_BYTES];
        BytePutLe32(trailer, ottxBytes);
        BytePutLe32(trailer + 4, 0);
        BytePutLe32(trailer + 8, TRN_TILE_SIGNATURE);
        out->Add(trailer, TRN_TILE_TRAILER_BYTES);
    }
    GrImageFree(full);
    if (!ok)
        out->SetCount(0);
    return ok;
}

bool TrnTileIsConverted(uint32_t bytes, const uint8_t data[]) {
    return data && IsConverted(bytes, data);
}

// Fills converted only when the input had to be converted and the result parsed, so a non-empty
// array tells the caller there is something to write back. On false the record is solid white. A
// file that carries the signature but does not parse is not converted again.
bool TrnTileLoadMemory(TrnTexTile* tile, uint32_t bytes, const uint8_t data[], TArray<uint8_t>* converted) {
    converted->SetCount(0);
    bool ok = false;
    if (TrnTileIsConverted(bytes, data))
        ok = ParseConverted(tile, bytes, data);
    else if (data && TrnTileConvert(bytes, data, converted))
        ok = ParseConverted(tile, converted->Count(), converted->Ptr());
    if (!ok) {
        converted->SetCount(0);
        MakeSolid(tile);
    }
    return ok;
}

bool TrnTileLoad(TrnTexTile* tile, const char16_t path[]) {
    HFile file = FileOpen(path, FILE_OPEN_READ, nullptr);
    if (!file) {
        MakeSolid(tile);
        return false;
    }
    uint32_t bytes = 0;
    const uint8_t* data = static_cast<const uint8_t*>(FileLockData(file, &bytes));
    if (!TrnTileIsConverted(bytes, data)) {
        char16_t printable[PRINTABLE_CHARS];
        MapPathPrintable(path, printable, PRINTABLE_CHARS);
        LogWrite(LOG_PERF, u"Bloating terrain texture: '%s'", printable);
    }
    TArray<uint8_t> converted;
    const bool ok = TrnTileLoadMemory(tile, bytes, data, &converted);
    if (data)
        FileUnlockData(file, data);
    // The read handle is closed before the same path is opened for writing. The converted bytes
    // are in their own array and outlast the file's data.
    HandleClose(HandleRecOf(file));
    // A file that cannot be written back is still used from memory.
    if (ok && converted.Count())
        if (HFile out = FileOpen(path, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr)) {
            FileWrite(out, converted.Ptr(), converted.Count());
            HandleClose(HandleRecOf(out));
        }
    // Reports the load alone: a failed write back leaves it true, and the file is converted again
    // at the next load.
    return ok;
}

void TrnTileInit(TrnTexTile* tile, const char16_t name[], bool fileIdsOnly) {
    tile->name = name;
    tile->atlasU = tile->atlasV = 0;
    // A map loaded by file id names its tiles by file id; a disk path there
    // would be read and rewritten on the map's say-so.
    const bool allowed = !fileIdsOnly || ExtractArchiveFileId(name, nullptr) != 0;
    if (allowed && TrnTileLoad(tile, name))
        return;
    // A refused name never reaches TrnTileLoad, so the white images are made here; after a failed
    // load they are already in place.
    if (!allowed)
        MakeSolid(tile);
    char16_t printable[PRINTABLE_CHARS];
    MapPathPrintable(name, printable, PRINTABLE_CHARS);
    LogWrite(LOG_ERROR, u"Terrain texture '%s' failed to load.Solid texture substituted.", printable);
}

// Needs no file and cannot fail to load. The tile list keeps this record apart from its registry,
// so a texture name is not matched against it.
void TrnTileInitSolid(TrnTexTile* tile) {
    tile->name = u"SolidWhite";
    tile->atlasU = tile->atlasV = 0;
    MakeSolid(tile);
}

// Releases the contents, not the record, which stays with its owner.
void TrnTileFree(TrnTexTile* tile) {
    FreeImages(tile);
    tile->name.clear();
}
