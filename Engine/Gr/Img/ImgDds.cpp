// DDS files: probe, readers and writer.
#include "Engine/Gr/Img/ImgDds.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cstring>

namespace {

// The bytes 'D', 'D', 'S', ' ' of the file, as they come out of a little-endian 32-bit read.
constexpr uint32_t DDS_MAGIC = 'D' | 'D' << 8 | 'S' << 16 | ' ' << 24;
// Four bytes of magic and the 124-byte header. Once a file is known to be this long, the fixed
// offsets read by the probe need no further checks.
constexpr uint32_t DDS_MIN_FILE_BYTES = 128;
constexpr uint32_t DDS_SHORT_HEADER_BYTES = 120;
constexpr uint32_t DDS_PIXEL_FORMAT_BYTES = 32;

// Header flags.
constexpr uint32_t DDSD_REQUIRED = 0x1006;  // height, width, pixel format
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
// This set and DDSD_PLAIN both contain the bits of DDSD_REQUIRED, so a written file passes the
// probe's flag check.
constexpr uint32_t DDSD_BLOCK = 0x81007;  // caps, height, width, pixel format, linear size
constexpr uint32_t DDSD_PLAIN = 0x100F;   // caps, height, width, pitch, pixel format

// Pixel-format flags.
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_ALPHA = 0x2;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDPF_BUMPDUDV = 0x80000;

// Caps.
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_MIPMAP_COMPLEX = 0x400008;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
// One bit for each of the six faces, bits 10 to 15.
constexpr uint32_t DDSCAPS2_CUBEMAP_ALL_FACES = 0xFC00;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

constexpr uint32_t DdsFourCC(char c) {
    // The character goes through uint8_t so that a negative char could not spread its sign over
    // the other three letters.
    return 'D' | 'X' << 8 | 'T' << 16 | uint32_t(uint8_t(c)) << 24;
}
// In the order of the formats GR_FORMAT_DXT1 to GR_FORMAT_DXTN.
const uint32_t s_fourCCs[] = {DdsFourCC('1'), DdsFourCC('2'), DdsFourCC('3'), DdsFourCC('4'),
                              DdsFourCC('5'), DdsFourCC('A'), DdsFourCC('L'), DdsFourCC('N')};

// Bytes of levels 0 to levels - 1 packed without gaps. The probe, the readers and the writer share
// this sum, so they agree on where the data ends.
uint64_t DdsChainBytes(uint32_t format, Coord2u dims, uint32_t levels) {
    uint64_t total = 0;
    for (uint32_t i = 0; i < levels; ++i)
        total += ImgCalcFormatLevelSize(format, dims, i);
    return total;
}

// Finds the format that the file's pixel-format block describes, or returns GR_FORMATS when there
// is none. p is the start of the file, magic included, with at least DDS_MIN_FILE_BYTES readable.
uint32_t DdsFindFormat(const uint8_t* p) {
    const uint32_t flags = ByteGetLe32(p + 80);
    if (flags & DDPF_FOURCC) {
        const uint32_t fourCC = ByteGetLe32(p + 84);
        // The index found is added to GR_FORMAT_DXT1, so the table and the format enumeration must
        // keep the same order.
        for (uint32_t i = 0; i < 8; ++i) {
            if (s_fourCCs[i] == fourCC)
                return GR_FORMAT_DXT1 + i;
        }
        return GR_FORMATS;
    }
    const uint32_t bitCount = ByteGetLe32(p + 88);
    const uint32_t red = ByteGetLe32(p + 92);
    const uint32_t green = ByteGetLe32(p + 96);
    const uint32_t blue = ByteGetLe32(p + 100);
    const uint32_t alpha = ByteGetLe32(p + 104);
    // Signed two-channel data is settled here, before the mask search, which looks through the
    // packed colour and luminance formats.
    if (flags & DDPF_BUMPDUDV)
        return bitCount == 16 && red == 0xFF && green == 0xFF00 ? GR_FORMAT_V8U8 : GR_FORMATS;
    ImgFmtMasks masks{};
    // The file's alpha mask counts if a flag announces alpha. A 32-bit colour file with a leftover
    // alpha mask but no flag is therefore matched as a format without alpha.
    masks.alpha = flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA) ? alpha : 0;
    const bool alphaOnly = (flags & DDPF_ALPHA) != 0;
    const bool luminance = (flags & DDPF_LUMINANCE) != 0;
    // The masks not filled in here stay zero and must be zero in the candidate too. Alpha-only
    // files compare by alpha alone, and luminance files carry their mask in red.
    if (!alphaOnly && !luminance) {
        masks.blue = blue;
        masks.green = green;
        masks.red = red;
    } else if (!alphaOnly) {
        masks.red = red;
    }
    // Formats that share masks differ in size (X8R8G8B8 and R8G8B8): the
    // one of the file's bit count, so that levels are read at their size.
    const uint32_t wanted = luminance ? IMG_FMT_PACKED_LUMINANCE : IMG_FMT_PACKED_COLOR;
    // The first format in enumeration order that has the right class, bit count and all four masks
    // wins.
    for (uint32_t format = 0; format < GR_FORMATS; ++format) {
        if (!(ImgFmtClassify(format) & wanted) || ImgFmtGetBitCount(format) != bitCount)
            continue;
        ImgFmtMasks m;
        ImgFmtGetMasks(format, &m);
        if (m.blue == masks.blue && m.green == masks.green && m.red == masks.red && m.alpha == masks.alpha)
            return format;
    }
    return GR_FORMATS;
}

}  // namespace

// Checks the header, then settles on a level count that the data can back. The outputs are written
// after the last check, so a refusal leaves them untouched. kind may be null; the other outputs
// may not.
uint32_t ImgDdsProbeKind(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels,
                         uint32_t* kind) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || bytes < DDS_MIN_FILE_BYTES || ByteGetLe32(p) != DDS_MAGIC)
        return 0;
    const uint32_t headerSize = ByteGetLe32(p + 4);
    // A header is either exactly 120 bytes or at least 124 and inside the data. bytes - 4 cannot
    // wrap, since the length was checked above.
    if (headerSize != DDS_SHORT_HEADER_BYTES && (headerSize < DDS_HEADER_BYTES || headerSize > bytes - 4))
        return 0;
    const uint32_t flags = ByteGetLe32(p + 8);
    if ((flags & DDSD_REQUIRED) != DDSD_REQUIRED)
        return 0;
    const uint32_t mipCount = ByteGetLe32(p + 28);
    // A count of zero is refused if the flag says the count is valid. Without the flag the field
    // is ignored and the file has one level.
    if ((flags & DDSD_MIPMAPCOUNT) && !mipCount)
        return 0;
    if (ByteGetLe32(p + 76) != DDS_PIXEL_FORMAT_BYTES)
        return 0;
    const bool fourCCFlag = (ByteGetLe32(p + 80) & DDPF_FOURCC) != 0;
    // The flag and the code must be both present or both absent; a packed format with a non-zero
    // FourCC is refused.
    if (fourCCFlag != (ByteGetLe32(p + 84) != 0))
        return 0;

    const uint32_t caps2 = ByteGetLe32(p + 112);
    uint32_t fileKind = DDS_KIND_PLAIN;
    if (caps2 & DDSCAPS2_CUBEMAP) {
        // A partial cube map is refused, because ImgDdsReadCube fills all six faces.
        if ((caps2 & DDSCAPS2_CUBEMAP_ALL_FACES) != DDSCAPS2_CUBEMAP_ALL_FACES)
            return 0;
        fileKind = DDS_KIND_CUBE;
    } else if (caps2 & DDSCAPS2_VOLUME) {
        fileKind = DDS_KIND_VOLUME;
    }

    const uint32_t fileFormat = DdsFindFormat(p);
    if (fileFormat == GR_FORMATS)
        return 0;
    // The file stores the height before the width.
    const Coord2u fileDims = {ByteGetLe32(p + 16), ByteGetLe32(p + 12)};
    // This has to come before ImgCalcLevelCount, which asserts that both dimensions are non-zero.
    if (!ImgFileDimsValid(fileDims.x, fileDims.y))
        return 0;

    // Counts above the full chain cannot fit anyway; limiting first keeps
    // the size sums short.
    uint32_t count = flags & DDSD_MIPMAPCOUNT ? mipCount : 1;
    const uint32_t full = ImgCalcLevelCount(fileDims);
    if (count > full)
        count = full;
    // Cannot wrap: the header size is at most bytes - 4, or it is 120 in a file of at least 128
    // bytes.
    const uint64_t room = bytes - (uint64_t(headerSize) + 4);
    // Drops levels from the small end until the rest fits, so a level cut off in the middle is not
    // counted. If not even the top level is complete, the count reaches 0 and the file is refused.
    // For a cube map this measures the first chain alone.
    while (count && DdsChainBytes(fileFormat, fileDims, count) > room)
        --count;
    if (!count)
        return 0;

    *format = fileFormat;
    *dims = fileDims;
    *levels = count;
    if (kind)
        *kind = fileKind;
    return 1;
}

uint32_t ImgDdsProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels) {
    return ImgDdsProbeKind(data, bytes, format, dims, levels, nullptr);
}

namespace {

// Copies chains of levels into the tables, in file order; false when the
// file does not hold them all or disagrees with the arguments.
bool DdsCopyChains(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                   ImgLevelTable const* tables, uint32_t chains) {
    uint32_t fileFormat, fileLevels;
    Coord2u fileDims;
    // The probe is run again instead of trusting the caller's values, so the header reads below
    // are known to be in range. Asking for fewer levels than the file has is accepted; asking for
    // more is not.
    if (!ImgDdsProbeKind(data, bytes, &fileFormat, &fileDims, &fileLevels, nullptr) || fileFormat != format ||
        fileDims.x != dims.x || fileDims.y != dims.y || levels > fileLevels) {
        LogWrite(LOG_ERROR, "DDS file read as format %u, %ux%u with %u levels refused", format, dims.x, dims.y,
                 levels);
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    // The levels follow the header at its stated size: byte 124 for a 120-byte header, byte 128
    // for a 124-byte one.
    uint64_t offset = uint64_t(ByteGetLe32(p + 4)) + 4;
    const uint64_t chainBytes = DdsChainBytes(format, dims, levels);
    // The probe has measured one chain, so the total for several chains needs a check of its own.
    if (offset + chainBytes * chains > bytes) {
        LogWrite(LOG_ERROR, "DDS file too short for %u chains of %u levels", chains, levels);
        return false;
    }
    for (uint32_t c = 0; c < chains; ++c) {
        for (uint32_t i = 0; i < levels; ++i) {
            const uint64_t size = ImgCalcFormatLevelSize(format, dims, i);
            memcpy(tables[c][i], p + offset, size_t(size));
            offset += size;
        }
    }
    return true;
}

}  // namespace

uint32_t ImgDdsRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette) {
    // The caller must pass no palette; nothing here would fill one.
    ASSERTMSG(!palette, "!palette");
    // A single image is handled as an array of one table, which is why the address of bits is
    // passed.
    return DdsCopyChains(data, bytes, format, dims, levels, &bits, 1) ? 1 : 0;
}

uint32_t ImgDdsReadCube(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                        ImgCubeTable faces) {
    return DdsCopyChains(data, bytes, format, dims, levels, faces, IMG_CUBE_FACES) ? 1 : 0;
}

uint32_t ImgDdsWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out) {
    (void)palette;
    // Bad arguments are refused before out is touched.
    if (format >= GR_FORMATS || !levels || !dims.x || !dims.y)
        return 0;
    const uint32_t cls = ImgFmtClassify(format);
    if (cls & IMG_FMT_PALETTED)
        return 0;
    // Header fields that are not set below keep what the resize left there. For a packed format
    // the probe needs the FourCC at byte 84 to be zero.
    if (!ImgFileResize(out, DDS_MIN_FILE_BYTES + DdsChainBytes(format, dims, levels)))
        return 0;
    uint8_t* f = out->Ptr();
    const bool block = (cls & IMG_FMT_COMPRESSED) != 0;
    const uint32_t bitCount = ImgFmtGetBitCount(format);
    BytePutLe32(f, DDS_MAGIC);
    BytePutLe32(f + 4, DDS_HEADER_BYTES);
    // A single level is written without the flag and without a count, and the probe then assumes
    // one level.
    BytePutLe32(f + 8, (block ? DDSD_BLOCK : DDSD_PLAIN) | (levels > 1 ? DDSD_MIPMAPCOUNT : 0));
    BytePutLe32(f + 12, dims.y);
    BytePutLe32(f + 16, dims.x);
    // Block formats store the byte size of the top level here, packed formats the bytes of one
    // row: 16 pixels at 32 bits give 64.
    BytePutLe32(f + 20, block ? uint32_t(ImgCalcFormatLevelSize(format, dims, 0)) : dims.x * bitCount / 8);
    if (levels > 1)
        BytePutLe32(f + 28, levels);
    BytePutLe32(f + 76, DDS_PIXEL_FORMAT_BYTES);
    uint32_t pfFlags;
    if (block) {
        pfFlags = DDPF_FOURCC;
        // The reverse of the lookup in DdsFindFormat. It needs each compressed format to lie
        // between GR_FORMAT_DXT1 and GR_FORMAT_DXTN.
        BytePutLe32(f + 84, s_fourCCs[format - GR_FORMAT_DXT1]);
    } else {
        // The flags must lead DdsFindFormat back to the same format. Signed formats come first,
        // then alpha without any colour or luminance; the rest combine their bits, so A8L8 gets
        // luminance plus alpha, 0x20001.
        if (cls & IMG_FMT_SIGNED)
            pfFlags = DDPF_BUMPDUDV;
        else if ((cls & IMG_FMT_ALPHA) && !(cls & (IMG_FMT_COLOR | IMG_FMT_LUMINANCE)))
            pfFlags = DDPF_ALPHA;
        else
            pfFlags = (cls & IMG_FMT_COLOR ? DDPF_RGB : 0) | (cls & IMG_FMT_ALPHA ? DDPF_ALPHAPIXELS : 0) |
                      (cls & IMG_FMT_LUMINANCE ? DDPF_LUMINANCE : 0);
        ImgFmtMasks masks;
        ImgFmtGetMasks(format, &masks);
        BytePutLe32(f + 88, bitCount);
        BytePutLe32(f + 92, masks.red);
        BytePutLe32(f + 96, masks.green);
        BytePutLe32(f + 100, masks.blue);
        BytePutLe32(f + 104, masks.alpha);
    }
    BytePutLe32(f + 80, pfFlags);
    BytePutLe32(f + 108, DDSCAPS_TEXTURE | (levels > 1 ? DDSCAPS_MIPMAP_COMPLEX : 0));
    uint64_t offset = DDS_MIN_FILE_BYTES;
    for (uint32_t i = 0; i < levels; ++i) {
        const uint64_t size = ImgCalcFormatLevelSize(format, dims, i);
        // bits must hold at least levels pointers, each to a whole level in the packed layout of
        // the file.
        memcpy(f + offset, bits[i], size_t(size));
        offset += size;
    }
    return 1;
}
