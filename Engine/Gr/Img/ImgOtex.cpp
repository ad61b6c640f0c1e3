// OTEX and OTTX texture files: probe, reader and writer.
#include "Engine/Gr/Img/ImgOtex.h"

#include "Base/Compress/CmpIo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cstring>

namespace {

// Border blocks of a terrain tile: x mod 32 or y mod 32 is 0, 1, 30 or 31.
constexpr uint32_t TERRAIN_BORDERS = 0xC0000003;
constexpr uint32_t TERRAIN_DIM = 256;
// 18 has a two-bit code of its own and lengths 2 to 17 take four bits behind a 00 prefix, so a
// longer run has no code and is split.
constexpr uint32_t OTEX_MAX_RUN = 18;
// The file header stores each side in 16 bits.
constexpr uint32_t OTEX_MAX_WRITE_DIM = 65535;
// The largest file the writer builds: the byte array counts in 32 bits.
constexpr uint64_t OTEX_MAX_FILE_BYTES = 0x7FFFFFFF;

// Ordered like the format constants from GR_FORMAT_DXT1 on: the reader adds the position to that
// constant and the writer indexes by the difference, so the two orders must stay alike. The letter
// D sits in the lowest byte, so the little-endian file shows DXT1 in reading order.
const uint32_t s_fourCCs[] = {
    '1' << 24 | 'T' << 16 | 'X' << 8 | 'D', '2' << 24 | 'T' << 16 | 'X' << 8 | 'D',
    '3' << 24 | 'T' << 16 | 'X' << 8 | 'D', '4' << 24 | 'T' << 16 | 'X' << 8 | 'D',
    '5' << 24 | 'T' << 16 | 'X' << 8 | 'D', 'A' << 24 | 'T' << 16 | 'X' << 8 | 'D',
    'L' << 24 | 'T' << 16 | 'X' << 8 | 'D', 'N' << 24 | 'T' << 16 | 'X' << 8 | 'D',
};

uint32_t OtexFormatFromFourCC(uint32_t fourCC) {
    for (uint32_t i = 0; i < 8; ++i) {
        if (s_fourCCs[i] == fourCC)
            return GR_FORMAT_DXT1 + i;
    }
    return GR_FORMATS;
}

bool OtexIsBlockFormat(uint32_t format) {
    return format >= GR_FORMAT_DXT1 && format <= GR_FORMAT_DXTN;
}

// Which halves a block of the format has, in this order: a first half (the
// alpha half, or DXTL's factor half), then a colour half.
struct OtexLayout {
    bool hasFirst;
    bool hasColor;
    uint32_t blockBytes;
    uint32_t colorOffset;
};

// DXT1 has just a colour half and DXTA just a first half, 8 bytes either way; the other block
// formats take 16 bytes with the colour half at offset 8. For DXT1, Color(b) and First(b) are
// therefore the same address.
OtexLayout OtexGetLayout(uint32_t format) {
    OtexLayout layout;
    layout.hasFirst = format != GR_FORMAT_DXT1;
    layout.hasColor = format != GR_FORMAT_DXTA;
    layout.blockBytes = 8 * (uint32_t(layout.hasFirst) + uint32_t(layout.hasColor));
    layout.colorOffset = layout.hasFirst ? 8 : 0;
    return layout;
}

// The bit section uses the compressed stream's word bit coder; these wrappers
// add the count of bits the level used, which places its raw sections.
class OtexBitWriter {
public:
    OtexBitWriter(uint8_t* next, uint8_t* end) { CmpWriterInit(&m_writer, next, uint64_t(end - next)); }

    void Write(uint32_t value, uint32_t bitCount) {
        ASSERT(bitCount < 8 * sizeof(value));
        ASSERT(!(value & ~((1u << bitCount) - 1)));
        CmpWriterWrite(&m_writer, bitCount, value);
        m_bits += bitCount;
    }

    void Flush() { CmpWriterFlush(&m_writer); }
    uint64_t Bits() const { return m_bits; }

private:
    CCmpBitWriter m_writer;
    uint64_t m_bits = 0;
};

// Reads whole words of the level; past their end it reads zero bits.
class OtexBitReader {
public:
    OtexBitReader(const uint8_t* data, size_t bytes) { CmpReaderInit(&m_reader, data, bytes); }

    // bitCount must be 1 to 32, since for 0 the shift by 32 would be undefined. Read returns early
    // in that case, which the 0-bit header of the transparent pass needs.
    uint32_t Peek(uint32_t bitCount) { return CmpReaderPeek(&m_reader) >> (32 - bitCount); }

    void Skip(uint32_t bitCount) {
        CmpReaderSkip(&m_reader, bitCount);
        m_used += bitCount;
    }

    uint32_t Read(uint32_t bitCount) {
        if (!bitCount)
            return 0;
        const uint32_t value = Peek(bitCount);
        Skip(bitCount);
        return value;
    }

    uint64_t Used() const { return m_used; }

private:
    CCmpBitReader m_reader;
    uint64_t m_used = 0;
};

// The order is part of the file format: writer and reader both run the passes by ascending value
// over one bit stream. Passes that share a mask build on each other, so a DXT1 block taken by the
// transparent pass is skipped by the solid pass. The values also index s_passFlags and
// s_passHeaderBits.
enum OtexPass : uint32_t {
    OTEX_PASS_TRANSPARENT,
    OTEX_PASS_ALPHA4,
    OTEX_PASS_ALPHA8,
    OTEX_PASS_SOLID,
    OTEX_PASSES,
};

const uint32_t s_passFlags[OTEX_PASSES] = {OTEX_FLAG_TRANSPARENT, OTEX_FLAG_UNIFORM_ALPHA4,
                                           OTEX_FLAG_UNIFORM_ALPHA8, OTEX_FLAG_SOLID_COLOR};
const uint32_t s_passHeaderBits[OTEX_PASSES] = {0, 4, 8, 24};

// Explicit 4-bit alphas go to the ALPHA4 pass and interpolated halves to ALPHA8; the solid pass
// takes any block format with a colour half. The reader asks this too, so a flag for a pass that
// does not suit the format is ignored.
bool OtexPassApplies(OtexPass pass, uint32_t format) {
    switch (pass) {
        case OTEX_PASS_TRANSPARENT:
            return format == GR_FORMAT_DXT1;
        case OTEX_PASS_ALPHA4:
            return format == GR_FORMAT_DXT2 || format == GR_FORMAT_DXT3;
        case OTEX_PASS_ALPHA8:
            return format == GR_FORMAT_DXT4 || format == GR_FORMAT_DXT5 || format == GR_FORMAT_DXTA ||
                   format == GR_FORMAT_DXTL;
        default:
            return format != GR_FORMAT_DXTA;
    }
}

bool OtexPassIsAlpha(OtexPass pass) {
    return pass == OTEX_PASS_ALPHA4 || pass == OTEX_PASS_ALPHA8;
}

// Must agree with OtexWriteRun, since the writer decides by these sizes whether a pass pays.
uint32_t OtexRunBits(uint32_t length) {
    return length == 1 ? 1 : length == OTEX_MAX_RUN ? 2 : 6;
}

uint32_t OtexClassBits(OtexPass pass, uint32_t cls) {
    return OtexPassIsAlpha(pass) && cls ? 2 : 1;
}

// One level being read or written: its blocks and the two block masks.
struct OtexLevel {
    uint32_t format;
    OtexLayout layout;
    uint8_t* blocks;
    uint32_t blockCount;
    uint32_t blocksX;
    // A set bit means that this half of the block needs no raw data, being rebuilt by a pass or,
    // for a terrain border, from a neighbour. alphaMask covers first halves, colorMask colour
    // halves.
    uint32_t* alphaMask;
    uint32_t* colorMask;

    uint8_t* First(uint32_t b) const { return blocks + size_t(b) * layout.blockBytes; }
    uint8_t* Color(uint32_t b) const { return First(b) + layout.colorOffset; }
    uint32_t* PassMask(OtexPass pass) const { return OtexPassIsAlpha(pass) ? alphaMask : colorMask; }
};

bool MaskTest(const uint32_t* mask, uint32_t b) {
    return (mask[b / 32] >> (b % 32)) & 1;
}

void MaskSet(uint32_t* mask, uint32_t b) {
    mask[b / 32] |= 1u << (b % 32);
}

bool OtexIsTerrainLevel(uint32_t format, Coord2u dims) {
    return (format == GR_FORMAT_DXT2 || format == GR_FORMAT_DXT3) && dims.x == TERRAIN_DIM && dims.y == TERRAIN_DIM;
}

// v & 31 folds both quarters of a side onto one pattern: block 33 becomes 1 and is a border, 35
// becomes 3 and is not.
bool OtexIsBorder(uint32_t v) {
    return (1u << (v & 31)) & TERRAIN_BORDERS;
}

// Marking both masks up front makes the passes and the raw sections skip these blocks, in writer
// and reader alike. Of 64 x 64 blocks, 56 x 56 are left to store, so 960 of 4096 take no space.
void OtexMarkBorders(OtexLevel& level) {
    for (uint32_t b = 0; b < level.blockCount; ++b) {
        if (OtexIsBorder(b % level.blocksX) || OtexIsBorder(b / level.blocksX)) {
            MaskSet(level.alphaMask, b);
            MaskSet(level.colorMask, b);
        }
    }
}

uint32_t OtexMirrorAlphaRows(uint32_t word) {
    // Reverses the four 4-bit alphas in each 16-bit row.
    uint32_t out = 0;
    // A word holds two pixel rows; the row 0x4321 becomes 0x1234.
    for (uint32_t row = 0; row < 2; ++row) {
        for (uint32_t i = 0; i < 4; ++i)
            out |= ((word >> (16 * row + 4 * i)) & 0xF) << (16 * row + 4 * (3 - i));
    }
    return out;
}

uint32_t OtexMirrorIndexRows(uint32_t word) {
    // Reverses the four 2-bit indices in each byte.
    uint32_t out = 0;
    // A byte is one row with its leftmost pixel in the low bits: 0xE4 (indices 0, 1, 2, 3) becomes
    // 0x1B (3, 2, 1, 0).
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t i = 0; i < 4; ++i)
            out |= ((word >> (8 * row + 2 * i)) & 3) << (8 * row + 2 * (3 - i));
    }
    return out;
}

uint32_t OtexRotate16(uint32_t word) {
    return word << 16 | word >> 16;
}

// Rebuilds every border block of a terrain level from the block next to it,
// mirrored so that the quarter's outer pixels reflect their neighbours.
void OtexRebuildBorders(OtexLevel& level) {
    for (uint32_t y = 0; y < level.blockCount / level.blocksX; ++y) {
        for (uint32_t x = 0; x < level.blocksX; ++x) {
            const bool mirrorX = OtexIsBorder(x), mirrorY = OtexIsBorder(y);
            if (!mirrorX && !mirrorY)
                continue;
            // x ^ 3 pairs 0 with 3, 1 with 2, 30 with 29 and 31 with 28, so the source lies in the
            // interior, as the asserts check. No source is itself a border block, so the order of
            // the walk does not matter.
            const uint32_t xSource = mirrorX ? x ^ 3 : x;
            const uint32_t ySource = mirrorY ? y ^ 3 : y;
            ASSERT(!(1u << (xSource & 31) & TERRAIN_BORDERS));
            ASSERT(!(1u << (ySource & 31) & TERRAIN_BORDERS));
            const uint8_t* source = level.First(ySource * level.blocksX + xSource);
            uint32_t alpha0 = ByteGetLe32(source), alpha1 = ByteGetLe32(source + 4);
            const uint32_t endpoints = ByteGetLe32(source + 8);
            uint32_t index = ByteGetLe32(source + 12);
            if (mirrorX) {
                alpha0 = OtexMirrorAlphaRows(alpha0);
                alpha1 = OtexMirrorAlphaRows(alpha1);
                index = OtexMirrorIndexRows(index);
            }
            // Flipping the rows swaps the two alpha words and the rows inside each, so rows 2 and
            // 3 arrive as 3 and 2 in the first word. An index row is one byte, so a byte swap
            // reverses all four.
            if (mirrorY) {
                const uint32_t t = alpha0;
                alpha0 = OtexRotate16(alpha1);
                alpha1 = OtexRotate16(t);
                index = __builtin_bswap32(index);
            }
            uint8_t* dest = level.First(y * level.blocksX + x);
            BytePutLe32(dest, alpha0);
            BytePutLe32(dest + 4, alpha1);
            BytePutLe32(dest + 8, endpoints);
            BytePutLe32(dest + 12, index);
        }
    }
}

bool OtexUniformIndexWord(uint32_t index) {
    return index == 0 || index == 0x55555555u || index == 0xAAAAAAAAu || index == 0xFFFFFFFFu;
}

// The colour of a colour half's first pixel by the DXT1 rules.
uint32_t OtexHalfColor(const uint8_t* colorHalf) {
    uint32_t colors[4];
    ImgDxtColorPalette(colors, ByteGetLe32(colorHalf), 255);
    return colors[ByteGetLe32(colorHalf + 4) & 3];
}

bool OtexNibblesAll(const uint8_t* half, uint32_t value) {
    const uint8_t byte = uint8_t(value | value << 4);
    for (int i = 0; i < 8; ++i) {
        if (half[i] != byte)
            return false;
    }
    return true;
}

// The alpha of an interpolated half whose sixteen indices are all equal, or
// -1 when they differ.
int OtexUniformInterpAlpha(const uint8_t* half) {
    uint8_t indices[16];
    ImgDxtInterpAlphaIndices(indices, half);
    // The indices are compared, not the alphas: a half whose differing indices lead to the same
    // alpha still yields -1 and stays raw.
    for (int i = 1; i < 16; ++i) {
        if (indices[i] != indices[0])
            return -1;
    }
    uint32_t table[8];
    ImgDxtInterpAlphaTable(table, half[0], half[1]);
    return int(table[indices[0]]);
}

// The class of a block in a pass: 0 stored raw, 1 or 2 rebuilt by the pass.
uint32_t OtexClassify(const OtexLevel& level, OtexPass pass, uint32_t b, uint32_t header) {
    switch (pass) {
        case OTEX_PASS_TRANSPARENT: {
            const uint8_t* half = level.Color(b);
            const uint32_t endpoints = ByteGetLe32(half);
            // With the first endpoint not above the second, DXT1 uses three colours and index 3 is
            // transparent. The endpoints then have no effect on the pixels and are not kept; the
            // rebuilt block has fixed ones.
            return ByteGetLe32(half + 4) == 0xFFFFFFFFu && (endpoints & 0xFFFF) <= (endpoints >> 16) ? 1 : 0;
        }
        case OTEX_PASS_ALPHA4:
            if (OtexNibblesAll(level.First(b), 0))
                return 1;
            return header && OtexNibblesAll(level.First(b), header) ? 2 : 0;
        case OTEX_PASS_ALPHA8: {
            const int alpha = OtexUniformInterpAlpha(level.First(b));
            if (alpha == 0)
                return 1;
            return header && alpha == int(header) ? 2 : 0;
        }
        default: {
            // Only an opaque chosen colour matches: a file without candidates
            // must not turn transparent blocks into opaque ones.
            const uint8_t* half = level.Color(b);
            const uint32_t chosen = 0xFF000000u | header;
            return OtexUniformIndexWord(ByteGetLe32(half + 4)) && OtexHalfColor(half) == chosen ? 1 : 0;
        }
    }
}

void OtexRebuild(const OtexLevel& level, OtexPass pass, uint32_t b, uint32_t cls, uint32_t header) {
    uint32_t half[2];
    uint8_t* dest = nullptr;
    switch (pass) {
        case OTEX_PASS_TRANSPARENT:
            // 0xFFFE below 0xFFFF selects the three-colour mode, in which index 3 makes all
            // sixteen pixels transparent.
            half[0] = 0xFFFE | 0xFFFFu << 16;
            half[1] = 0xFFFFFFFFu;
            dest = level.Color(b);
            MaskSet(level.alphaMask, b);
            break;
        case OTEX_PASS_ALPHA4:
            // Spreads one nibble over the whole word: 0xA gives 0xAAAAAAAA.
            half[0] = half[1] = cls == 1 ? 0 : header * 0x11111111u;
            dest = level.First(b);
            break;
        case OTEX_PASS_ALPHA8:
            // Both endpoints get the alpha and the indices stay 0, so all sixteen pixels read the
            // first endpoint.
            half[0] = cls == 1 ? 0 : header | header << 8;
            half[1] = 0;
            dest = level.First(b);
            break;
        default:
            ImgDxtEncodeSolidColor(half, 0xFF000000u | header, level.format == GR_FORMAT_DXT1);
            dest = level.Color(b);
            break;
    }
    BytePutLe32(dest, half[0]);
    BytePutLe32(dest + 4, half[1]);
    MaskSet(level.PassMask(pass), b);
}

// The most frequent value among counted blocks, 0 not counted; on equal
// counts the value that reached the winning count first.
struct OtexHistogram {
    uint32_t counts[256] = {};
    uint32_t best = 0;
    uint32_t bestCount = 0;

    void Add(uint32_t value) {
        if (!value)
            return;
        // Strictly greater, so for 5, 9, 9, 5 the 9 reaches a count of 2 first and stays the best.
        if (++counts[value] > bestCount) {
            bestCount = counts[value];
            best = value;
        }
    }
};

// Picks the value a pass stores for the level, from halves not yet masked: the commonest nonzero
// uniform alpha, or the commonest opaque colour without its alpha byte. Zero alphas need no header
// because class 1 covers them, and a header of 0 leaves class 2 unused. The solid pass overwrites
// scratch.
uint32_t OtexPassHeader(const OtexLevel& level, OtexPass pass, TArray<uint32_t>& scratch) {
    const uint32_t* mask = level.PassMask(pass);
    switch (pass) {
        case OTEX_PASS_TRANSPARENT:
            return 0;
        case OTEX_PASS_ALPHA4: {
            OtexHistogram histogram;
            for (uint32_t b = 0; b < level.blockCount; ++b) {
                const uint8_t* half = level.First(b);
                if (!MaskTest(mask, b) && OtexNibblesAll(half, half[0] & 0xF))
                    histogram.Add(half[0] & 0xF);
            }
            ASSERT(histogram.best <= 0x0f);
            return histogram.best;
        }
        case OTEX_PASS_ALPHA8: {
            OtexHistogram histogram;
            for (uint32_t b = 0; b < level.blockCount; ++b) {
                const int alpha = MaskTest(mask, b) ? -1 : OtexUniformInterpAlpha(level.First(b));
                if (alpha > 0)
                    histogram.Add(uint32_t(alpha));
            }
            return histogram.best;
        }
        default: {
            scratch.SetCount(0);
            for (uint32_t b = 0; b < level.blockCount; ++b) {
                const uint8_t* half = level.Color(b);
                if (MaskTest(mask, b) || !OtexUniformIndexWord(ByteGetLe32(half + 4)))
                    continue;
                const uint32_t color = OtexHalfColor(half);
                if (color >> 24)
                    scratch.Add(color);
            }
            // Sorting puts equal colours side by side, so the longest run is the most frequent
            // colour. On a tie the smaller value wins, as a later run must be strictly longer.
            std::sort(scratch.begin(), scratch.end());
            uint32_t chosen = 0, bestCount = 0;
            for (unsigned i = 0; i < scratch.Count();) {
                unsigned j = i;
                while (j < scratch.Count() && scratch[j] == scratch[i])
                    ++j;
                if (j - i > bestCount) {
                    bestCount = j - i;
                    chosen = scratch[i];
                }
                i = j;
            }
            return chosen & 0xFFFFFF;
        }
    }
}

// The colour the reader rebuilds from a header value: repeat the solid-colour
// encoding until it reproduces itself.
uint32_t OtexReproducibleColor(uint32_t rgb, bool dxt1) {
    // A colour that the encoder hits exactly ends the loop in the first round. The limit of 16
    // stops the search if the values keep changing, and the last one is then used.
    for (int i = 0; i < 16; ++i) {
        uint32_t half[2];
        ImgDxtEncodeSolidColor(half, 0xFF000000u | rgb, dxt1);
        uint8_t bytes[8];
        BytePutLe32(bytes, half[0]);
        BytePutLe32(bytes + 4, half[1]);
        const uint32_t next = OtexHalfColor(bytes) & 0xFFFFFF;
        if (next == rgb)
            break;
        rgb = next;
    }
    return rgb;
}

// Codes, first bit first: 1 for one block, 01 for 18, and 00 plus four bits of 17 - length for 2
// to 17. A run of 5 is stored as 12, written 001100. OtexReadRun undoes this.
void OtexWriteRun(OtexBitWriter& bits, uint32_t length) {
    if (length == 1)
        bits.Write(1, 1);
    else if (length == OTEX_MAX_RUN)
        bits.Write(1, 2);
    else
        bits.Write(17 - length, 6);
}

// A single 0 means raw, and a single 1 means rebuilt in the colour passes. The alpha passes write
// 10 for zero alpha and 11 for the header's alpha.
void OtexWriteClass(OtexBitWriter& bits, OtexPass pass, uint32_t cls) {
    if (OtexPassIsAlpha(pass) && cls)
        bits.Write(cls == 1 ? 2 : 3, 2);
    else
        bits.Write(cls, 1);
}

// Decides and, when it pays, writes one pass. Returns its flag or 0.
uint32_t OtexWritePass(const OtexLevel& level, OtexPass pass, OtexBitWriter& bits, TArray<uint8_t>& classes,
                       TArray<uint32_t>& scratch) {
    const uint32_t* mask = level.PassMask(pass);
    uint32_t header = OtexPassHeader(level, pass, scratch);
    // saved counts the 32-bit words of raw data no longer stored, two for each 8-byte half; cost
    // counts bits, hence the factor of 32 in the test below.
    uint64_t saved = 0, cost = s_passHeaderBits[pass];
    uint32_t runClass = 0, runLength = 0;
    for (uint32_t b = 0; b < level.blockCount; ++b) {
        if (MaskTest(mask, b))
            continue;
        const uint32_t cls = OtexClassify(level, pass, b, header);
        classes[b] = uint8_t(cls);
        saved += cls ? 2 : 0;
        // Closes runs at the same points as the writing loop, so that the cost is exact.
        if (runLength && (cls != runClass || runLength == OTEX_MAX_RUN)) {
            cost += OtexRunBits(runLength) + OtexClassBits(pass, runClass);
            runLength = 0;
        }
        runClass = cls;
        ++runLength;
    }
    if (runLength)
        cost += OtexRunBits(runLength) + OtexClassBits(pass, runClass);
    // Ten transparent blocks in one run save 20 words, or 640 bits, for 6 + 1 bits of code, so the
    // pass is used. Rejection comes before the first bit is written and leaves stream and masks
    // unchanged for the next pass.
    if (!saved || cost >= 32 * saved)
        return 0;

    // The reader rebuilds blocks from the stored colour, so the colour is first moved towards one
    // that the encoder gives back unchanged.
    if (pass == OTEX_PASS_SOLID)
        bits.Write(OtexReproducibleColor(header, level.format == GR_FORMAT_DXT1), 24);
    else if (s_passHeaderBits[pass])
        bits.Write(header, s_passHeaderBits[pass]);
    // Runs of one class, at most 18 blocks; rebuilt blocks are marked only
    // after their run is written so the walk sees the pass's own blocks.
    uint32_t start = 0;
    while (start < level.blockCount) {
        if (MaskTest(mask, start)) {
            ++start;
            continue;
        }
        const uint32_t cls = classes[start];
        uint32_t length = 0, end = start;
        while (end < level.blockCount && length < OTEX_MAX_RUN) {
            // Masked blocks inside a run are stepped over without counting, as the reader does in
            // its own walk.
            if (!MaskTest(mask, end)) {
                if (classes[end] != cls)
                    break;
                ++length;
            }
            ++end;
        }
        OtexWriteRun(bits, length);
        OtexWriteClass(bits, pass, cls);
        if (cls) {
            for (uint32_t b = start; b < end; ++b) {
                if (MaskTest(mask, b))
                    continue;
                MaskSet(level.PassMask(pass), b);
                if (pass == OTEX_PASS_TRANSPARENT)
                    MaskSet(level.alphaMask, b);
            }
        }
        start = end;
    }
    return s_passFlags[pass];
}

uint32_t OtexReadRun(OtexBitReader& bits) {
    // Past the end of the data the six bits are 0, which reads as a run of 17, so a short file
    // still moves the walk forward. The bits 001100 give 17 - 12 = 5.
    const uint32_t six = bits.Peek(6);
    if (six & 0x20) {
        bits.Skip(1);
        return 1;
    }
    if (six & 0x10) {
        bits.Skip(2);
        return OTEX_MAX_RUN;
    }
    bits.Skip(6);
    return 17 - (six & 0xF);
}

uint32_t OtexReadClass(OtexBitReader& bits, OtexPass pass) {
    if (!bits.Read(1))
        return 0;
    if (!OtexPassIsAlpha(pass))
        return 1;
    return bits.Read(1) ? 2 : 1;
}

// Follows the writing loop of OtexWritePass: header, then pairs of run and class until no unmasked
// block remains. No count is stored, so both sides must start with the same mask. A run covers at
// least one block, so the loop ends whatever the bits hold.
void OtexReadPass(const OtexLevel& level, OtexPass pass, OtexBitReader& bits) {
    const uint32_t* mask = level.PassMask(pass);
    const uint32_t header = bits.Read(s_passHeaderBits[pass]);
    uint32_t b = 0;
    for (;;) {
        while (b < level.blockCount && MaskTest(mask, b))
            ++b;
        if (b >= level.blockCount)
            return;
        uint32_t length = OtexReadRun(bits);
        const uint32_t cls = OtexReadClass(bits, pass);
        // A run that reaches past the level is cut off. Class 0 blocks stay unmasked and get their
        // data from the raw sections.
        for (; length && b < level.blockCount; ++b) {
            if (MaskTest(mask, b))
                continue;
            if (cls)
                OtexRebuild(level, pass, b, cls, header);
            --length;
        }
    }
}

struct OtexRawReader {
    const uint8_t* next;
    const uint8_t* end;

    // Missing words read as 0, so a level with too little data is filled up with zeros.
    uint32_t Word() {
        if (end - next < 4)
            return 0;
        const uint32_t word = ByteGetLe32(next);
        next += 4;
        return word;
    }
};

}  // namespace

// Walks the level headers without decoding the blocks and counts the levels present. A result of 0
// leaves the three outputs untouched.
uint32_t ImgOtexProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || bytes < 20)
        return 0;
    const uint32_t signature = ByteGetLe32(p);
    if (signature != OTEX_SIGNATURE && signature != OTTX_SIGNATURE)
        return 0;
    const uint32_t fileFormat = OtexFormatFromFourCC(ByteGetLe32(p + 4));
    if (fileFormat == GR_FORMATS)
        return 0;
    const uint32_t width = uint32_t(p[8]) | uint32_t(p[9]) << 8;
    const uint32_t height = uint32_t(p[10]) | uint32_t(p[11]) << 8;
    if (!width || !height || width > IMG_MAX_FILE_DIM || height > IMG_MAX_FILE_DIM) {
        LogWrite(LOG_ERROR, "Texture file of %ux%u pixels refused", width, height);
        return 0;
    }

    uint64_t offset = OTEX_HEADER_BYTES;
    uint32_t count = 0;
    // Runs until both sides have shrunk to nothing: 256 x 64 allows nine levels.
    while ((width >> count) || (height >> count)) {
        if (offset + OTEX_LEVEL_HEADER_BYTES > bytes)
            return 0;
        const uint32_t levelBytes = ByteGetLe32(p + offset);
        const uint32_t flags = ByteGetLe32(p + offset + 4);
        // A level's size includes its own header, so demanding more than the header guarantees
        // that the offset advances.
        if (levelBytes <= OTEX_LEVEL_HEADER_BYTES || flags >= 32)
            return 0;
        offset += levelBytes;
        if (offset > bytes)
            return 0;
        ++count;
        // A file may hold fewer levels than the full chain if it ends exactly behind one of them.
        if (offset == bytes)
            break;
    }
    *format = fileFormat;
    *dims = {width, height};
    *levels = count;
    return 1;
}

uint32_t ImgOtexRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                     ImgLevelTable bits, uint32_t* palette) {
    // bits[n] must have room for all blocks of level n. When a later level is refused, the levels
    // before it have already been written.
    ASSERT(!palette);
    if (!OtexIsBlockFormat(format) || !dims.x || !dims.y || dims.x > IMG_MAX_FILE_DIM ||
        dims.y > IMG_MAX_FILE_DIM) {
        LogWrite(LOG_ERROR, "Texture file read with format %u and %ux%u pixels refused", format, dims.x, dims.y);
        return 0;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    const OtexLayout layout = OtexGetLayout(format);
    // Level 0 has the most blocks, so masks sized for it serve all levels. The colour mask lies
    // behind the alpha mask in the same array, and both are cleared for each level.
    const uint32_t topBlocks = ((dims.x + 3) / 4) * ((dims.y + 3) / 4);
    const uint32_t maskWords = (topBlocks + 31) / 32;
    TArray<uint32_t> masks;
    masks.SetCount(2 * maskWords);

    uint64_t offset = OTEX_HEADER_BYTES;
    Coord2u levelDims = dims;
    for (uint32_t n = 0; n < levels; ++n) {
        if (offset + OTEX_LEVEL_HEADER_BYTES >= bytes) {
            LogWrite(LOG_ERROR, "Texture file ends before level %u", n);
            return 0;
        }
        const uint32_t levelBytes = ByteGetLe32(p + offset);
        const uint32_t flags = ByteGetLe32(p + offset + 4);
        if (levelBytes <= OTEX_LEVEL_HEADER_BYTES || offset + levelBytes > bytes) {
            LogWrite(LOG_ERROR, "Texture file level %u of %u bytes does not fit the file", n, levelBytes);
            return 0;
        }

        OtexLevel level;
        level.format = format;
        level.layout = layout;
        level.blocks = bits[n];
        level.blocksX = (levelDims.x + 3) / 4;
        level.blockCount = level.blocksX * ((levelDims.y + 3) / 4);
        level.alphaMask = masks.Ptr();
        level.colorMask = masks.Ptr() + maskWords;
        memset(masks.Ptr(), 0, masks.Bytes());

        const uint8_t* levelData = p + offset + OTEX_LEVEL_HEADER_BYTES;
        const size_t dataBytes = levelBytes - OTEX_LEVEL_HEADER_BYTES;
        // The flag counts only for a level of the terrain shape, because the border rebuild relies
        // on 16-byte blocks with explicit 4-bit alphas and on rows of 64 blocks.
        const bool terrain = (flags & OTEX_FLAG_TERRAIN_BORDERS) && OtexIsTerrainLevel(format, levelDims);
        if (terrain)
            OtexMarkBorders(level);

        uint64_t bitWords = 0;
        if (flags) {
            // The length of the bit section is not stored, so the reader gets all the level's
            // data, and the bits used tell where the raw words begin: 33 bits take two words.
            OtexBitReader reader(levelData, dataBytes);
            for (uint32_t pass = 0; pass < OTEX_PASSES; ++pass) {
                if ((flags & s_passFlags[pass]) && OtexPassApplies(OtexPass(pass), format))
                    OtexReadPass(level, OtexPass(pass), reader);
            }
            bitWords = (reader.Used() + 31) / 32;
        }

        // Starts out empty and stays so when the bit section uses up the data; a trailing part of
        // a word is dropped.
        OtexRawReader raw{levelData + dataBytes, levelData + dataBytes};
        if (4 * bitWords < dataBytes) {
            raw.next = levelData + 4 * bitWords;
            raw.end = raw.next + (dataBytes - 4 * bitWords) / 4 * 4;
        }
        // Raw data lies in sections: the first halves whole, then the endpoints of all colour
        // halves, then all their indices. ImgOtexWrite must keep the same order.
        if (layout.hasFirst) {
            for (uint32_t b = 0; b < level.blockCount; ++b) {
                if (MaskTest(level.alphaMask, b))
                    continue;
                BytePutLe32(level.First(b), raw.Word());
                BytePutLe32(level.First(b) + 4, raw.Word());
            }
        }
        if (layout.hasColor) {
            for (uint32_t b = 0; b < level.blockCount; ++b) {
                if (!MaskTest(level.colorMask, b))
                    BytePutLe32(level.Color(b), raw.Word());
            }
            for (uint32_t b = 0; b < level.blockCount; ++b) {
                if (!MaskTest(level.colorMask, b))
                    BytePutLe32(level.Color(b) + 4, raw.Word());
            }
        }
        // Comes last because the source blocks must be complete before they are mirrored.
        if (terrain)
            OtexRebuildBorders(level);

        levelDims = ImgCalcLevelDims(levelDims, 1);
        offset += levelBytes;
    }
    return 1;
}

// Builds the file in out from blocks that are already compressed, which it reads but does not
// change. Unsuitable formats, zero or oversized dimensions and a level count of 0 return 0 before
// out is touched.
uint32_t ImgOtexWrite(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels, uint32_t signature,
                      TArray<uint8_t>* out) {
    if (!(ImgFmtClassify(format) & IMG_FMT_COMPRESSED) || !dims.x || !dims.y || dims.x > OTEX_MAX_WRITE_DIM ||
        dims.y > OTEX_MAX_WRITE_DIM || !levels)
        return 0;
    ASSERTMSG(OtexIsBlockFormat(format), "No valid case for switch variable 'format'");
    const OtexLayout layout = OtexGetLayout(format);
    const uint32_t bitCount = ImgFmtGetBitCount(format);
    const Coord2u blockDims = {DXT_BLOCK_CX, DXT_BLOCK_CY};

    uint64_t fileBytes = OTEX_HEADER_BYTES;
    // Counts each level as if stored raw, the largest it can become, so out is sized once and the
    // pointers into it hold until the final trim.
    for (uint32_t n = 0; n < levels; ++n)
        fileBytes += OTEX_LEVEL_HEADER_BYTES + ImgCalcLevelSize(bitCount, blockDims, dims, n);
    if (fileBytes > OTEX_MAX_FILE_BYTES) {
        LogWrite(LOG_ERROR, "Texture of %ux%u pixels too large to write", dims.x, dims.y);
        return 0;
    }
    out->SetCount(unsigned(fileBytes));
    uint8_t* file = out->Ptr();
    uint8_t* fileEnd = file + fileBytes;
    BytePutLe32(file, signature);
    BytePutLe32(file + 4, s_fourCCs[format - GR_FORMAT_DXT1]);
    file[8] = uint8_t(dims.x);
    file[9] = uint8_t(dims.x >> 8);
    file[10] = uint8_t(dims.y);
    file[11] = uint8_t(dims.y >> 8);

    const uint32_t topBlocks = ((dims.x + 3) / 4) * ((dims.y + 3) / 4);
    const uint32_t maskWords = (topBlocks + 31) / 32;
    TArray<uint32_t> masks;
    masks.SetCount(2 * maskWords);
    TArray<uint8_t> classes;
    classes.SetCount(topBlocks);
    TArray<uint32_t> scratch;

    uint64_t offset = OTEX_HEADER_BYTES;
    Coord2u levelDims = dims;
    for (uint32_t n = 0; n < levels; ++n) {
        OtexLevel level;
        level.format = format;
        level.layout = layout;
        level.blocks = bits[n];
        level.blocksX = (levelDims.x + 3) / 4;
        level.blockCount = level.blocksX * ((levelDims.y + 3) / 4);
        ASSERT(level.blockCount);
        level.alphaMask = masks.Ptr();
        level.colorMask = masks.Ptr() + maskWords;
        memset(masks.Ptr(), 0, masks.Bytes());

        uint8_t* header = file + offset;
        uint32_t flags = 0;
        // Only the top level of an OTTX file drops its borders; with the other signature they are
        // stored like any block.
        if (signature == OTTX_SIGNATURE && n == 0 && OtexIsTerrainLevel(format, levelDims)) {
            flags |= OTEX_FLAG_TERRAIN_BORDERS;
            OtexMarkBorders(level);
        }
        OtexBitWriter writer(header + OTEX_LEVEL_HEADER_BYTES, fileEnd);
        for (uint32_t pass = 0; pass < OTEX_PASSES; ++pass) {
            if (OtexPassApplies(OtexPass(pass), format))
                flags |= OtexWritePass(level, OtexPass(pass), writer, classes, scratch);
        }
        writer.Flush();

        // The raw sections begin on the word after the last one with coded bits, where the
        // reader's rounding puts them too.
        uint8_t* raw = header + OTEX_LEVEL_HEADER_BYTES + 4 * ((writer.Bits() + 31) / 32);
        if (layout.hasFirst) {
            for (uint32_t b = 0; b < level.blockCount; ++b) {
                if (!MaskTest(level.alphaMask, b)) {
                    memcpy(raw, level.First(b), 8);
                    raw += 8;
                }
            }
        }
        if (layout.hasColor) {
            for (int word = 0; word < 2; ++word) {
                for (uint32_t b = 0; b < level.blockCount; ++b) {
                    if (!MaskTest(level.colorMask, b)) {
                        memcpy(raw, level.Color(b) + 4 * word, 4);
                        raw += 4;
                    }
                }
            }
        }
        const uint64_t levelBytes = uint64_t(raw - header);
        // Holds because an accepted pass costs fewer bits than the words it saves, so even rounded
        // up to a whole word the bit section fits in the space gained.
        ASSERTMSG(levelBytes <= 2 * sizeof(uint32_t) + ImgCalcLevelSize(bitCount, blockDims, dims, n),
                  "levelInfo->bytes <= 2 * sizeof(dword) + ImgCalcLevelSize(bitCount, Coord2u(DXT_BLOCK_CX, "
                  "DXT_BLOCK_CY), dims, level)");
        BytePutLe32(header, uint32_t(levelBytes));
        BytePutLe32(header + 4, flags);
        offset += levelBytes;
        levelDims = ImgCalcLevelDims(levelDims, 1);
    }
    out->SetCount(unsigned(offset));
    return 1;
}

uint32_t ImgOtexWriteOtex(ImgLevelTable bits, const uint32_t*, uint32_t format, Coord2u dims, uint32_t levels,
                          TArray<uint8_t>* out) {
    return ImgOtexWrite(bits, format, dims, levels, OTEX_SIGNATURE, out);
}

// Differs from ImgOtexWriteOtex in the signature, which also lets a 256 x 256 DXT2 or DXT3 top
// level leave out its border blocks. The palette argument is ignored in both.
uint32_t ImgOtexWriteOttx(ImgLevelTable bits, const uint32_t*, uint32_t format, Coord2u dims, uint32_t levels,
                          TArray<uint8_t>* out) {
    return ImgOtexWrite(bits, format, dims, levels, OTTX_SIGNATURE, out);
}
