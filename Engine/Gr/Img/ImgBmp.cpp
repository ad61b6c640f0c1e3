// BMP files: probe, reader, writer and the RLE8 coders.
#include "Engine/Gr/Img/ImgBmp.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cstring>

namespace {

// BmpParse reads fields up to byte 49 whatever length the header claims, so this minimum of 14 +
// 40 = 54 bytes keeps those reads inside the data.
constexpr uint32_t BMP_MIN_FILE_BYTES = BMP_FILE_HEADER_BYTES + BMP_INFO_HEADER_BYTES;
constexpr uint32_t BMP_MASK_BYTES = 12;
// A header this long holds the alpha mask after the three colour masks.
constexpr uint32_t BMP_ALPHA_MASK_HEADER_BYTES = 56;
constexpr uint32_t BMP_OPAQUE = 0xFF000000;
constexpr uint32_t BMP_RLE_FILL = 255;

// What the probe found out, shared with the reader so that both judge a file
// by the same rules.
struct BmpInfo {
    uint32_t format;
    Coord2u dims;
    uint32_t bitCount;
    uint32_t compression;
    uint32_t headerSize;
    uint64_t pixelOffset;
    uint64_t paletteOffset;  // where the palette entries start
    bool rle;
};

// Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 = 3 words
// make 12 bytes. The product is 64-bit because a width of 0x40000000 at 24 bits would wrap to 0 in
// 32.
uint64_t BmpRowBytes(uint32_t width, uint32_t bitCount) {
    return ((uint64_t(width) * bitCount + 31) / 32) * 4;
}

// 24 and 32 bits share the default; for 32, ImgBmpRead drops the fourth byte of each pixel.
// BmpParse has refused other counts before it asks.
uint32_t BmpFormatForBitCount(uint32_t bitCount) {
    switch (bitCount) {
        case 8:
            return GR_FORMAT_P8;
        case 16:
            return GR_FORMAT_X1R5G5B5;
        default:
            return GR_FORMAT_R8G8B8;
    }
}

// The order of the checks matters, as earlier ones make later reads and subtractions valid. info
// is written only after all of them pass, so it holds nothing usable after false.
bool BmpParse(const uint8_t* p, size_t bytes, BmpInfo* info) {
    if (!p || bytes < BMP_MIN_FILE_BYTES || bytes > UINT32_MAX)
        return false;
    const uint32_t headerSize = ByteGetLe32(p + 14);
    // 16 header bytes end at offset 30, just behind the bit count, the last field needed from
    // every header.
    if (headerSize < 16 || headerSize > bytes)
        return false;
    if (p[0] != 'B' || p[1] != 'M' || ByteGetLe32(p + 2) != bytes || ByteGetLe32(p + 6))
        return false;
    const uint64_t pixelOffset = ByteGetLe32(p + 10);
    if (pixelOffset < uint64_t(headerSize) + BMP_FILE_HEADER_BYTES || pixelOffset > bytes)
        return false;
    const uint32_t bitCount = ByteGetLe16(p + 28);
    if (ByteGetLe16(p + 26) != 1 || (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32))
        return false;
    const auto width = int32_t(ByteGetLe32(p + 18));
    const auto height = int32_t(ByteGetLe32(p + 22));
    if (width <= 0 || height <= 0 || !ImgFileDimsValid(uint32_t(width), uint32_t(height)))
        return false;
    const uint32_t compression = ByteGetLe32(p + 30);
    const uint32_t imageSize = ByteGetLe32(p + 34);
    const uint32_t colorsUsed = ByteGetLe32(p + 46);

    uint32_t format;
    // A header under 40 bytes counts as uncompressed, whatever lies at offset 30.
    if (headerSize < BMP_INFO_HEADER_BYTES || compression == BMP_COMPRESSION_NONE ||
        (compression == BMP_COMPRESSION_RLE8 && bitCount == 8)) {
        format = BmpFormatForBitCount(bitCount);
    } else if (compression != BMP_COMPRESSION_MASKS) {
        return false;
    } else if (bytes < BMP_MIN_FILE_BYTES + BMP_MASK_BYTES) {
        // The data ends before the masks at 54 to 65 would, so the bit count decides instead of a
        // read past the end.
        format = BmpFormatForBitCount(bitCount);
    } else {
        ImgFmtMasks masks;
        masks.red = ByteGetLe32(p + 54);
        masks.green = ByteGetLe32(p + 58);
        masks.blue = ByteGetLe32(p + 62);
        // The probe made sure the header lies inside the data.
        masks.alpha = headerSize >= BMP_ALPHA_MASK_HEADER_BYTES ? ByteGetLe32(p + 66) : 0;
        // All-zero masks describe no channels; with a palette count the pixels are taken as
        // indices.
        if (bitCount == 8 && colorsUsed && !masks.red && !masks.green && !masks.blue && !masks.alpha) {
            format = GR_FORMAT_P8;
        } else {
            format = ImgFmtFindByMasks(masks, false);
            // ImgBmpRead copies the low bytes of each file pixel, so a format wider than the
            // stored pixel would take in bytes of the next one.
            if (format == GR_FORMATS || ImgFmtGetBitCount(format) > bitCount)
                return false;
        }
    }

    // Longer headers contain the masks themselves. Only behind a 40-byte header do they push the
    // palette back, to 14 + 40 + 12 = 66.
    const uint32_t maskBytes =
        headerSize == BMP_INFO_HEADER_BYTES && compression == BMP_COMPRESSION_MASKS ? BMP_MASK_BYTES : 0;
    const uint64_t headerEnd = uint64_t(BMP_FILE_HEADER_BYTES) + headerSize + maskBytes;
    if (format == GR_FORMAT_P8) {
        // headerEnd is compared first because the unsigned subtraction after it would wrap. With
        // headerEnd 54 and pixels at 70 there is room for 16 bytes, so 5 colours, needing 20, are
        // refused.
        if (headerSize < BMP_INFO_HEADER_BYTES || headerEnd > pixelOffset ||
            uint64_t(colorsUsed) * 4 > pixelOffset - headerEnd)
            return false;
    }

    if (pixelOffset + imageSize > bytes)
        return false;
    const bool rle = headerSize >= BMP_INFO_HEADER_BYTES && compression == BMP_COMPRESSION_RLE8;
    // The dimensions don't tell how long run-length codes are, so no row check is made for them;
    // the decoder fills whatever the codes leave.
    if (!rle) {
        // Plain rows must all be in the file, whatever the image-size field says.
        const uint64_t rowsBytes = uint64_t(height) * BmpRowBytes(uint32_t(width), bitCount);
        if ((imageSize && rowsBytes > imageSize) || rowsBytes > bytes - pixelOffset)
            return false;
    }

    info->format = format;
    info->dims = {uint32_t(width), uint32_t(height)};
    info->bitCount = bitCount;
    info->compression = compression;
    info->headerSize = headerSize;
    info->pixelOffset = pixelOffset;
    info->paletteOffset = headerEnd;
    info->rle = rle;
    return true;
}

void BmpReadPalette(const uint8_t* p, const BmpInfo& info, uint32_t* palette) {
    // The entry count comes from the gap before the pixels and not from the colour count: 54 to
    // 118 gives 16 entries. The remaining ones become opaque black, and the stored fourth byte is
    // ignored in favour of alpha 255.
    uint64_t entries = info.pixelOffset > info.paletteOffset ? (info.pixelOffset - info.paletteOffset) / 4 : 0;
    entries = std::min<uint64_t>(entries, 256);
    for (uint32_t i = 0; i < 256; ++i) {
        if (i < entries) {
            const uint8_t* e = p + info.paletteOffset + 4 * i;
            palette[i] = BMP_OPAQUE | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
        } else {
            palette[i] = BMP_OPAQUE;
        }
    }
}

// The RLE8 decoder's position in the image: a row counted from the bottom
// and a column.
class BmpRleCursor {
public:
    // The width must not be 0, since FillRest gets ahead only by filling at least one pixel each
    // turn. BmpParse ensures this for files.
    BmpRleCursor(uint8_t* dest, Coord2u dims) : m_dest(dest), m_width(dims.x), m_height(dims.y) { SetRow(0); }

    bool Done() const { return m_row >= m_height; }
    // Pixels move the position on only in the kept row. Filling a row or skipping into a later one
    // changes m_row but not m_keptRow; EndOfLine makes them equal again.
    bool InKeptRow() const { return m_row == m_keptRow; }

    // Past the end of the kept row the position stays put and later pixels
    // overwrite each other until the next end of line.
    void Write(uint8_t value) {
        if (Done())
            return;
        m_line[m_column] = value;
        if (InKeptRow())
            Advance(1);
    }

    // A run of count equal pixels; the same as count writes.
    void Run(uint32_t count, uint8_t value) {
        while (count && !Done()) {
            // One store does for the rest of the run, as further writes would hit the same pixel.
            // A run of 6 in an empty kept row of 4 fills it, then comes here and sets the first
            // pixel of the next row.
            if (!InKeptRow()) {
                m_line[m_column] = value;
                return;
            }
            const uint32_t n = std::min(count, m_width - m_column);
            memset(m_line + m_column, value, n);
            Advance(n);
            count -= n;
        }
    }

    void EndOfLine() {
        if (Done())
            return;
        // Column 0 outside the kept row can mean that pixels have just filled the row before;
        // filling now would blank a row whose codes are still to come. Column 0 in the kept row is
        // an empty row, which is filled whole.
        if (m_column || InKeptRow())
            Fill(m_width - m_column, BMP_RLE_FILL);
        // Fill has already moved m_row to the next row, so this has to come after it.
        m_keptRow = m_row;
    }

    void Skip(uint64_t count) { Fill(count, 0); }

    void FillRest() {
        while (!Done())
            Fill(m_width - m_column, BMP_RLE_FILL);
    }

private:
    void SetRow(uint32_t row) {
        m_row = row;
        m_column = 0;
        // Row 0 is the last one in memory. After the top row the pointer is null and the
        // subtraction, which would wrap, is not made; hence the Done tests before each store.
        m_line = Done() ? nullptr : m_dest + size_t(m_height - 1 - row) * m_width;
    }

    // n must not exceed what is left of the row, because the row end is found by equality alone.
    void Advance(uint32_t n) {
        m_column += n;
        if (m_column == m_width)
            SetRow(m_row + 1);
    }

    void Fill(uint64_t count, uint8_t value) {
        while (count && !Done()) {
            const uint32_t n = uint32_t(std::min<uint64_t>(count, m_width - m_column));
            memset(m_line + m_column, value, n);
            Advance(n);
            count -= n;
        }
    }

    uint8_t* m_dest;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_row = 0;
    uint32_t m_column = 0;
    uint8_t* m_line = nullptr;
    uint32_t m_keptRow = 0;
};

bool BmpWriteLiterals(uint8_t*& o, uint8_t* outEnd, const uint8_t* literals, uint32_t count) {
    // After a zero, the counts 1 and 2 would mean end of image and delta, so one or two literals
    // go out as runs of length 1. Larger groups are padded to an even length: 5 literals take 2 +
    // 5 + 1 = 8 bytes.
    if (count >= 3) {
        const size_t need = 2 + count + (count & 1);
        if (size_t(outEnd - o) < need)
            return false;
        *o++ = 0;
        *o++ = uint8_t(count);
        memcpy(o, literals, count);
        o += count;
        if (count & 1)
            *o++ = 0;
        return true;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (outEnd - o < 2)
            return false;
        *o++ = 1;
        *o++ = literals[i];
    }
    return true;
}

bool BmpWritePair(uint8_t*& o, uint8_t* outEnd, uint8_t a, uint8_t b) {
    if (outEnd - o < 2)
        return false;
    *o++ = a;
    *o++ = b;
    return true;
}

}  // namespace

// Each row is cut into runs of 4 to 255 equal pixels, with the pixels between them gathered as
// literals. Neither runs nor literals cross a row, and every row gets its own end code.
size_t ImgBmpEncodeRle8(uint8_t* out, uint8_t* outEnd, const uint8_t* source, Coord2u dims) {
    uint8_t* o = out;
    const size_t room = size_t(outEnd - out);
    for (uint32_t r = 0; r < dims.y; ++r) {
        const uint8_t* line = source + size_t(dims.y - 1 - r) * dims.x;
        uint32_t pending = 0;
        uint32_t pendingStart = 0;
        for (uint32_t x = 0; x < dims.x;) {
            uint32_t run = 1;
            while (x + run < dims.x && run < 255 && line[x + run] == line[x])
                ++run;
            const bool last = x + 1 == dims.x;
            uint32_t step = run;
            // Shorter runs join the literals one pixel at a time. The last pixel of a row always
            // comes here, as its run is 1, and makes the pending literals go out before the row
            // ends.
            if (run < 4 || last) {
                if (!pending)
                    pendingStart = x;
                ++pending;
                step = 1;
            }
            // 254 still fits the count byte and, being even, needs no pad.
            if (pending == 254) {
                if (!BmpWriteLiterals(o, outEnd, line + pendingStart, pending))
                    return room;
                pending = 0;
            } else if (pending && (run >= 4 || last)) {
                // These literals lie left of the run, so they must be written before its pair.
                if (!BmpWriteLiterals(o, outEnd, line + pendingStart, pending))
                    return room;
                pending = 0;
            }
            if (run >= 4 && !last && !BmpWritePair(o, outEnd, uint8_t(run), line[x]))
                return room;
            x += step;
        }
        if (!BmpWritePair(o, outEnd, 0, r + 1 == dims.y ? 1 : 0))
            return room;
    }
    return size_t(o - out);
}

void ImgBmpDecodeRle8(uint8_t* dest, const uint8_t* source, const uint8_t* sourceEnd, Coord2u dims) {
    BmpRleCursor cursor(dest, dims);
    const uint8_t* s = source;
    // At the end of the data this yields 0 without moving, so a code cut in half reads nothing
    // beyond it.
    auto next = [&]() -> uint8_t { return s < sourceEnd ? *s++ : 0; };
    while (!cursor.Done()) {
        if (s >= sourceEnd) {
            // Missing bytes read as zeros, which are ends of line: the rest
            // of the image is filled.
            cursor.FillRest();
            break;
        }
        const uint8_t count = next();
        const uint8_t value = next();
        if (count) {
            cursor.Run(count, value);
            continue;
        }
        switch (value) {
            case 0:
                cursor.EndOfLine();
                break;
            case 1:
                cursor.FillRest();
                return;
            case 2: {
                const uint64_t dx = next();
                const uint64_t dy = next();
                // The delta is one count of pixels along the rows: dx 1 and dy 1 at width 3 make 1
                // + 3 = 4, all zeroed on the way.
                cursor.Skip(dx + dy * dims.x);
                break;
            }
            default:
                // Outside the kept row the literal bytes are read as codes.
                if (!cursor.InKeptRow())
                    break;
                // All value bytes are consumed even when the row fills up halfway; the rest would
                // otherwise be read as codes.
                for (uint32_t i = 0; i < value; ++i)
                    cursor.Write(next());
                if (value & 1)
                    next();
                break;
        }
    }
}

uint32_t ImgBmpProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels) {
    BmpInfo info;
    if (!BmpParse(static_cast<const uint8_t*>(data), bytes, &info))
        return 0;
    *format = info.format;
    *dims = info.dims;
    *levels = 1;
    return 1;
}

uint32_t ImgBmpRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette) {
    ASSERTMSG(levels == 1, "levels == 1");
    const auto* p = static_cast<const uint8_t*>(data);
    BmpInfo info;
    // The file is parsed again, so dims and format are confirmed before anything is stored.
    // bits[0] needs room for rows of exactly dims.x pixels, without padding.
    if (!BmpParse(p, bytes, &info) || info.format != format || info.dims.x != dims.x || info.dims.y != dims.y) {
        LogWrite(LOG_ERROR, "Bitmap file read as format %u, %ux%u refused", format, dims.x, dims.y);
        return 0;
    }
    if (palette)
        BmpReadPalette(p, info, palette);
    uint8_t* level = bits[0];
    if (info.rle) {
        ASSERTMSG(ImgFmtGetBitCount(format) == 8, "destBpp == 1");
        // The end of the file bounds the codes, not the image size field.
        ImgBmpDecodeRle8(level, p + info.pixelOffset, p + bytes, dims);
        return 1;
    }
    const uint32_t fileBpp = info.bitCount / 8;
    const uint32_t destBpp = ImgFmtGetBitCount(format) / 8;
    const uint64_t rowBytes = BmpRowBytes(dims.x, info.bitCount);
    for (uint32_t r = 0; r < dims.y; ++r) {
        const uint8_t* from = p + info.pixelOffset + r * rowBytes;
        uint8_t* to = level + size_t(dims.y - 1 - r) * dims.x * destBpp;
        if (fileBpp == destBpp) {
            memcpy(to, from, size_t(dims.x) * destBpp);
            continue;
        }
        // File pixels are wider here, as BmpParse has ruled out the opposite; their low bytes are
        // kept.
        for (uint32_t x = 0; x < dims.x; ++x)
            memcpy(to + size_t(x) * destBpp, from + size_t(x) * fileBpp, destBpp);
    }
    return 1;
}

uint32_t ImgBmpWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     bool rle, TArray<uint8_t>* out) {
    if (levels != 1 || format >= GR_FORMATS || !dims.x || !dims.y)
        return 0;
    const uint32_t cls = ImgFmtClassify(format);
    // Only three colour masks are written, so a packed format with alpha could not be described
    // and is refused.
    if (!(cls & (IMG_FMT_PACKED_COLOR | IMG_FMT_PALETTED)) ||
        ((cls & IMG_FMT_PACKED_COLOR) && (cls & IMG_FMT_ALPHA)))
        return 0;
    const bool paletted = (cls & IMG_FMT_PALETTED) != 0;
    if (paletted && !palette)
        return 0;
    // The reader assumes these two formats for plain 24 and 16 bits. Others need masks: a plain
    // X8R8G8B8 file would read back as R8G8B8.
    const bool masks = (cls & IMG_FMT_PACKED_COLOR) && format != GR_FORMAT_R8G8B8 && format != GR_FORMAT_X1R5G5B5;
    const uint32_t bitCount = ImgFmtGetBitCount(format);
    const uint32_t bpp = bitCount / 8;
    const uint32_t headerEnd = BMP_MIN_FILE_BYTES + (masks ? BMP_MASK_BYTES : 0) + (paletted ? 1024 : 0);
    // 54 becomes 56, 66 becomes 68 and 1078 becomes 1080.
    uint32_t pixelOffset = (headerEnd + 3) & ~3u;
    const uint64_t rowBytes = BmpRowBytes(dims.x, bitCount);
    const uint64_t plainBytes = rowBytes * dims.y;
    // Bytes 6 to 9, row padding and fourth palette bytes are not set below and keep what
    // ImgFileResize left; BmpParse takes only zeros at 6.
    if (!ImgFileResize(out, pixelOffset + plainBytes))
        return 0;
    uint8_t* f = out->Ptr();

    if (masks) {
        ImgFmtMasks m;
        ImgFmtGetMasks(format, &m);
        BytePutLe32(f + 54, m.red);
        BytePutLe32(f + 58, m.green);
        BytePutLe32(f + 62, m.blue);
    }
    if (paletted) {
        uint8_t* entry = f + BMP_MIN_FILE_BYTES;
        for (uint32_t i = 0; i < 256; ++i, entry += 4) {
            entry[0] = uint8_t(palette[i]);
            entry[1] = uint8_t(palette[i] >> 8);
            entry[2] = uint8_t(palette[i] >> 16);
        }
    }

    uint32_t compression = masks ? BMP_COMPRESSION_MASKS : BMP_COMPRESSION_NONE;
    bool coded = false;
    if (rle && paletted) {
        // Codes start at 1078, two bytes before plain rows would, so the room is plainBytes + 2. A
        // coding that doesn't fit returns that room and thereby fails the comparison.
        const size_t codedBytes = ImgBmpEncodeRle8(f + headerEnd, f + out->Count(), bits[0], dims);
        if (codedBytes < plainBytes) {
            out->SetCount(unsigned(headerEnd + codedBytes));
            f = out->Ptr();
            pixelOffset = headerEnd;
            compression = BMP_COMPRESSION_RLE8;
            coded = true;
        } else {
            // Clears the rejected codes, which would otherwise remain in the gap before the pixels
            // and in the row padding.
            memset(f + headerEnd, 0, out->Count() - headerEnd);
        }
    }
    if (!coded) {
        const size_t lineBytes = size_t(dims.x) * bpp;
        for (uint32_t r = 0; r < dims.y; ++r)
            memcpy(f + pixelOffset + r * rowBytes, bits[0] + size_t(dims.y - 1 - r) * lineBytes, lineBytes);
    }

    f[0] = 'B';
    f[1] = 'M';
    // Both size fields come from the final count, after any shortening by the coder.
    BytePutLe32(f + 2, out->Count());
    BytePutLe32(f + 10, pixelOffset);
    BytePutLe32(f + 14, BMP_INFO_HEADER_BYTES);
    BytePutLe32(f + 18, dims.x);
    BytePutLe32(f + 22, dims.y);
    BytePutLe16(f + 26, 1);
    BytePutLe16(f + 28, uint16_t(bitCount));
    BytePutLe32(f + 30, compression);
    BytePutLe32(f + 34, out->Count() - pixelOffset);
    BytePutLe32(f + 46, paletted ? 256 : 0);
    BytePutLe32(f + 50, paletted ? 256 : 0);
    return 1;
}

uint32_t ImgBmpWritePlain(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                          uint32_t levels, TArray<uint8_t>* out) {
    return ImgBmpWrite(bits, palette, format, dims, levels, false, out);
}

uint32_t ImgBmpWriteRle(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims,
                        uint32_t levels, TArray<uint8_t>* out) {
    return ImgBmpWrite(bits, palette, format, dims, levels, true, out);
}
