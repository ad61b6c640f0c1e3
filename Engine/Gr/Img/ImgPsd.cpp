// PSD files: probe, reader and writer.
#include "Engine/Gr/Img/ImgPsd.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t PSD_SIGNATURE = '8' << 24 | 'B' << 16 | 'P' << 8 | 'S';
constexpr uint32_t PSD_HEADER_BYTES = 26;
constexpr uint32_t PSD_MODE_GREY = 1;
constexpr uint32_t PSD_MODE_INDEXED = 2;
constexpr uint32_t PSD_MODE_RGB = 3;
constexpr uint32_t PSD_PALETTE_BYTES = 768;

struct PsdInfo {
    uint32_t format;
    Coord2u dims;
    // The count stored in the file, which may exceed the four channels that are read; the row
    // table covers all of them.
    uint32_t channels;
    uint32_t compression;
    uint64_t paletteOffset;  // colour mode data
    uint64_t dataOffset;     // after the compression field
};

bool PsdParse(const uint8_t* p, size_t bytes, PsdInfo* info) {
    // The size test comes before the reads, since the fields below reach up to byte 25. Version 1
    // and 8 bits per channel are required.
    if (!p || bytes < PSD_HEADER_BYTES || ByteGetBe32(p) != PSD_SIGNATURE || ByteGetBe16(p + 4) != 1 ||
        ByteGetBe16(p + 22) != 8)
        return false;
    const uint32_t channels = ByteGetBe16(p + 12);
    const uint32_t mode = ByteGetBe16(p + 24);
    uint32_t format;
    if (mode == PSD_MODE_GREY && channels == 1)
        format = GR_FORMAT_L8;
    else if (mode == PSD_MODE_INDEXED && channels == 1)
        format = GR_FORMAT_P8;
    else if (mode == PSD_MODE_RGB && channels == 3)
        format = GR_FORMAT_R8G8B8;
    else if (mode == PSD_MODE_RGB && channels >= 4)
        format = GR_FORMAT_A8R8G8B8;
    else
        return false;
    // The file stores the height before the width.
    const uint32_t height = ByteGetBe32(p + 14);
    const uint32_t width = ByteGetBe32(p + 18);
    if (!ImgFileDimsValid(width, height))
        return false;

    // Colour mode data, image resources, layer and mask information: each a
    // length and its bytes, all inside the data.
    uint64_t offset = PSD_HEADER_BYTES;
    uint64_t paletteOffset = 0;
    for (uint32_t section = 0; section < 3; ++section) {
        if (offset + 4 > bytes)
            return false;
        const uint32_t length = ByteGetBe32(p + offset);
        offset += 4;
        if (!section) {
            if (format == GR_FORMAT_P8 && length != PSD_PALETTE_BYTES)
                return false;
            paletteOffset = offset;
        }
        // A length that runs past the data is not caught here but by the next bounds check, either
        // in the following round or at the compression field.
        offset += length;
    }
    if (offset + 2 > bytes)
        return false;
    const uint32_t compression = ByteGetBe16(p + offset);
    offset += 2;
    if (compression != PSD_COMP_RAW && compression != PSD_COMP_RLE)
        return false;
    // The table holds two bytes for each row of each channel: 200 rows of 3 channels need 1200
    // bytes.
    if (compression == PSD_COMP_RLE && offset + 2ull * height * channels > bytes)
        return false;
    info->format = format;
    info->dims = {width, height};
    info->channels = channels;
    info->compression = compression;
    info->paletteOffset = paletteOffset;
    info->dataOffset = offset;
    return true;
}

// Channel c goes to this byte of a pixel: red, green, blue, alpha to bytes
// 2, 1, 0, 3; a single channel to byte 0.
uint32_t PsdChannelByte(uint32_t channel, uint32_t pixelBytes) {
    static const uint32_t s_bytes[4] = {2, 1, 0, 3};
    return pixelBytes == 1 ? 0 : s_bytes[channel];
}

void PsdDecodeRow(uint8_t* to, uint32_t width, uint32_t stride, const uint8_t* s, const uint8_t* rowEnd) {
    uint32_t x = 0;
    while (s < rowEnd && x < width) {
        // A negative count repeats the next byte 1 - n times, so 0xFE (-2) gives 3 copies; a count
        // n from 0 up copies n + 1 literals. -128 is not skipped but repeats like the others. Both
        // loops stop at the pixel row's end, and the literal loop also at the end of the coded
        // bytes.
        const auto n = int8_t(*s++);
        if (n < 0) {
            if (s >= rowEnd)
                break;
            const uint8_t value = *s++;
            for (int i = 0; i < 1 - n && x < width; ++i, ++x)
                to[size_t(x) * stride] = value;
        } else {
            for (int i = 0; i <= n && s < rowEnd && x < width; ++i, ++x)
                to[size_t(x) * stride] = *s++;
        }
    }
}

}  // namespace

uint32_t ImgPsdProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels) {
    PsdInfo info;
    if (!PsdParse(static_cast<const uint8_t*>(data), bytes, &info))
        return 0;
    *format = info.format;
    *dims = info.dims;
    *levels = 1;
    return 1;
}

uint32_t ImgPsdRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette) {
    ASSERTMSG(levels == 1, "levels == 1");
    const auto* p = static_cast<const uint8_t*>(data);
    PsdInfo info;
    // Parsing again supplies the offsets. The format and size must equal the file's, because the
    // level's byte count below is computed from the caller's dims.
    if (!PsdParse(p, bytes, &info) || info.format != format || info.dims.x != dims.x || info.dims.y != dims.y) {
        LogWrite(LOG_ERROR, "PSD file read as format %u, %ux%u refused", format, dims.x, dims.y);
        return 0;
    }
    if (palette) {
        if (format == GR_FORMAT_P8) {
            // The palette is stored as 256 reds, then 256 greens, then 256 blues, without alpha,
            // so each entry is made opaque.
            const uint8_t* map = p + info.paletteOffset;
            for (uint32_t i = 0; i < 256; ++i)
                palette[i] = 0xFF000000 | uint32_t(map[i]) << 16 | uint32_t(map[256 + i]) << 8 | map[512 + i];
        } else {
            std::fill(palette, palette + 256, 0xFF000000u);
        }
    }
    const uint32_t pixelBytes = std::min(info.channels, 4u);
    const size_t levelBytes = size_t(dims.x) * dims.y * pixelBytes;
    // The decoding below writes only bytes that are present, so this clearing is what turns
    // missing data into zeros. bits[0] must hold the whole level with tightly packed rows.
    memset(bits[0], 0, levelBytes);
    const uint8_t* end = p + bytes;
    if (info.compression == PSD_COMP_RAW) {
        const uint8_t* s = p + info.dataOffset;
        const size_t channelBytes = size_t(dims.x) * dims.y;
        for (uint32_t c = 0; c < pixelBytes; ++c) {
            uint8_t* to = bits[0] + PsdChannelByte(c, pixelBytes);
            // For 2 x 2 RGB with 6 data bytes the three channels get 4, 2 and 0 bytes. The advance
            // below is capped in the same way, so s stops at the end.
            const size_t present = std::min<size_t>(channelBytes, s < end ? size_t(end - s) : 0);
            for (size_t i = 0; i < present; ++i)
                to[i * pixelBytes] = s[i];
            s += std::min<size_t>(channelBytes, end - s);
        }
        return 1;
    }
    const uint8_t* table = p + info.dataOffset;
    // Counts the skipped channels too, since their entries also stand before the coded data: 5
    // channels of one row put the first row 10 bytes after the table's start.
    const uint64_t rows = uint64_t(dims.y) * info.channels;
    uint64_t offset = info.dataOffset + 2 * rows;
    for (uint32_t c = 0; c < pixelBytes; ++c) {
        uint8_t* to = bits[0] + PsdChannelByte(c, pixelBytes);
        for (uint32_t y = 0; y < dims.y; ++y) {
            const uint32_t rowBytes = ByteGetBe16(table + 2 * (uint64_t(c) * dims.y + y));
            // Running out of data is no failure; the remaining rows stay zero.
            if (offset >= bytes)
                return 1;
            const uint64_t rowEnd = std::min<uint64_t>(offset + rowBytes, bytes);
            PsdDecodeRow(to + size_t(y) * dims.x * pixelBytes, dims.x, pixelBytes, p + offset, p + rowEnd);
            // Moves on by the table's length, not by the bytes the decoder used, so surplus bytes
            // in one row do not shift the next.
            offset += rowBytes;
        }
    }
    return 1;
}

uint32_t ImgPsdWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out) {
    if (levels != 1 || !dims.x || !dims.y)
        return 0;
    uint32_t mode;
    switch (format) {
        case GR_FORMAT_A8R8G8B8:
        case GR_FORMAT_R8G8B8:
            mode = PSD_MODE_RGB;
            break;
        case GR_FORMAT_L8:
            mode = PSD_MODE_GREY;
            break;
        case GR_FORMAT_P8:
            if (!palette)
                return 0;
            mode = PSD_MODE_INDEXED;
            break;
        default:
            return 0;
    }
    // All accepted formats have 8-bit channels, so this is both the channel count and the bytes
    // per pixel.
    const uint32_t channels = ImgFmtGetBitCount(format) / 8;
    const uint32_t paletteBytes = format == GR_FORMAT_P8 ? PSD_PALETTE_BYTES : 0;
    const uint64_t channelBytes = uint64_t(dims.x) * dims.y;
    // 40 is the 26-byte header, three 4-byte section lengths and the 2-byte compression field.
    if (!ImgFileResize(out, 40 + paletteBytes + channelBytes * channels))
        return 0;
    uint8_t* f = out->Ptr();
    // Only some header bytes are stored; the others, and the lengths and compression field stepped
    // over further down, must already be zero after the resize.
    BytePutBe32(f, PSD_SIGNATURE);
    f[5] = 1;
    f[13] = uint8_t(channels);
    BytePutBe32(f + 14, dims.y);
    BytePutBe32(f + 18, dims.x);
    f[23] = 8;
    f[25] = uint8_t(mode);
    BytePutBe32(f + 26, paletteBytes);
    uint8_t* s = f + 30;
    if (paletteBytes) {
        for (uint32_t i = 0; i < 256; ++i) {
            s[i] = uint8_t(palette[i] >> 16);
            s[256 + i] = uint8_t(palette[i] >> 8);
            s[512 + i] = uint8_t(palette[i]);
        }
        s += paletteBytes;
    }
    s += 4 + 4 + 2;  // no resources, no layers, raw channels
    // The pixels are interleaved in memory but stored one whole channel after another, red first.
    for (uint32_t c = 0; c < channels; ++c) {
        const uint8_t* from = bits[0] + PsdChannelByte(c, channels);
        for (uint64_t i = 0; i < channelBytes; ++i)
            *s++ = from[i * channels];
    }
    return 1;
}

uint32_t ImgRawWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out) {
    (void)palette;
    // The range test on the format comes before the call that classifies it. Paletted formats are
    // refused because the output has no place for a palette.
    if (levels != 1 || format >= GR_FORMATS || (ImgFmtClassify(format) & IMG_FMT_PALETTED) || !dims.x || !dims.y)
        return 0;
    // Multiplying by the bits before dividing by 8 keeps formats below one byte per pixel from
    // counting as zero; 3 x 2 pixels of 16 bits give 12 bytes.
    const uint64_t bytes = uint64_t(dims.x) * dims.y * ImgFmtGetBitCount(format) / 8;
    if (!ImgFileResize(out, bytes))
        return 0;
    memcpy(out->Ptr(), bits[0], size_t(bytes));
    return 1;
}
