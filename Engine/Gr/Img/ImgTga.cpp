// TGA files: probe, reader, writer and the run-length coder.
#include "Engine/Gr/Img/ImgTga.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPal.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

constexpr char TGA_SIGNATURE[] = "TRUEVISION-XFILE.";  // 18 bytes with its zero
// Counts the closing zero, which is part of the signature in the file.
constexpr uint32_t TGA_SIGNATURE_BYTES = sizeof(TGA_SIGNATURE);
// The kind is the low three bits of the type byte and TGA_TYPE_RLE is added to it: 2 is plain true
// colour, 10 the same run-length coded.
constexpr uint32_t TGA_KIND_MAPPED = 1;
constexpr uint32_t TGA_KIND_TRUE_COLOR = 2;
constexpr uint32_t TGA_KIND_GREY = 3;
constexpr uint32_t TGA_TYPE_RLE = 8;
constexpr uint32_t TGA_RIGHT_TO_LEFT = 0x10;
constexpr uint32_t TGA_TOP_TO_BOTTOM = 0x20;
// A packet header holds the count less one in seven bits, so 0 to 127 mean 1 to 128 pixels.
constexpr uint32_t TGA_MAX_PACKET = 128;

// Filled by TgaParse, and only once the whole header has passed its checks. Offsets count from the
// start of the file.
struct TgaInfo {
    uint32_t format;
    Coord2u dims;
    uint32_t bytesPerPixel;
    uint32_t descriptor;
    bool rle;
    bool hasMap;
    uint32_t mapFirst;
    uint32_t mapLength;
    uint32_t mapBits;
    uint64_t mapOffset;
    uint64_t pixelOffset;
    uint64_t pixelEnd;  // where the pixel data must stop
};

// Expects values that TgaParse has accepted. Alpha bits decide only at depths 8 and 16: 32-bit
// pixels become A8R8G8B8 even when the file claims no alpha, and 24-bit pixels become R8G8B8 even
// when it claims one bit.
uint32_t TgaFormat(uint32_t kind, uint32_t depth, uint32_t alphaBits) {
    if (kind == TGA_KIND_MAPPED)
        return GR_FORMAT_P8;
    switch (depth) {
        case 8:
            return alphaBits == 8 ? GR_FORMAT_A8 : GR_FORMAT_L8;
        case 15:
            return GR_FORMAT_X1R5G5B5;
        case 16:
            return alphaBits ? GR_FORMAT_A1R5G5B5 : GR_FORMAT_X1R5G5B5;
        case 24:
            return GR_FORMAT_R8G8B8;
        default:
            return GR_FORMAT_A8R8G8B8;
    }
}

// The size test comes first so that the pointer cannot fall before the data. Letter case is
// ignored, and the closing zero is checked on its own.
bool TgaHasSignature(const uint8_t* p, size_t bytes) {
    return bytes > TGA_FOOTER_BYTES &&
           !strncasecmp(reinterpret_cast<const char*>(p + bytes - TGA_SIGNATURE_BYTES), TGA_SIGNATURE,
                        TGA_SIGNATURE_BYTES - 1) &&
           !p[bytes - 1];
}

// Checks the header, then the extent of the map and pixels, then the footer. Probe and reader both
// go through here and so accept the same files. A refused file leaves info unwritten.
bool TgaParse(const uint8_t* p, size_t bytes, TgaInfo* info) {
    if (!p || bytes < TGA_HEADER_BYTES)
        return false;
    const uint32_t type = p[2];
    const uint32_t kind = type & 7;
    const uint32_t depth = p[16];
    const bool hasMap = p[1] & 1;
    // Refuses bits outside the kind and the run-length flag: 10 passes, 32 does not.
    if (type & ~uint32_t(TGA_TYPE_RLE | 7))
        return false;
    // Mapped pixels need a map and 8-bit indices. The other kinds may carry a map as well, whose
    // bytes are then counted so that the pixels are found behind it.
    if (kind == TGA_KIND_MAPPED) {
        if (!hasMap || depth != 8)
            return false;
    } else if (kind == TGA_KIND_TRUE_COLOR) {
        if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
            return false;
    } else if (kind != TGA_KIND_GREY || depth != 8) {
        return false;
    }
    const uint32_t alphaBits = p[17] & 0xF;
    if (alphaBits > depth || alphaBits > 8 || ((depth == 15 || depth == 16 || depth == 24) && alphaBits > 1))
        return false;

    const uint32_t mapFirst = ByteGetLe16(p + 3);
    const uint32_t mapLength = ByteGetLe16(p + 5);
    const uint32_t mapBits = p[7];
    uint64_t mapBytes = 0;
    if (hasMap) {
        // The entries must fit the 256-entry palette, which ImgTgaDecodeColorMap asserts. Both
        // numbers come from 16-bit fields, so their sum cannot overflow.
        if (!mapLength || mapFirst + mapLength > 256 ||
            (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32))
            return false;
        // Entries take whole bytes: 15 bits occupy 2.
        mapBytes = uint64_t((mapBits + 7) / 8) * mapLength;
    }
    const uint32_t width = ByteGetLe16(p + 12);
    const uint32_t height = ByteGetLe16(p + 14);
    if (!ImgFileDimsValid(width, height))
        return false;
    const uint32_t bytesPerPixel = (depth + 7) / 8;
    const bool rle = (type & TGA_TYPE_RLE) != 0;
    // The first byte gives the length of a free field between header and map, up to 255 bytes,
    // which is skipped.
    const uint64_t mapOffset = TGA_HEADER_BYTES + uint64_t(p[0]);
    const uint64_t pixelOffset = mapOffset + mapBytes;
    // The size of run-length data is known only after decoding, so for it just the start of the
    // pixels is checked. Plain 24-bit pixels of 4 x 2 need 3 * 4 * 2 = 24 bytes beyond
    // pixelOffset. The 64-bit product keeps large sizes from wrapping.
    const uint64_t plainEnd = pixelOffset + (rle ? 0 : uint64_t(bytesPerPixel) * width * height);
    if (plainEnd > bytes)
        return false;

    uint64_t pixelEnd = bytes;
    if (TgaHasSignature(p, bytes)) {
        if (plainEnd + TGA_FOOTER_BYTES > bytes)
            return false;
        const uint64_t footer = bytes - TGA_FOOTER_BYTES;
        pixelEnd = footer;
        // The footer starts with two file offsets, where 0 means absent. Each one present must lie
        // behind the known pixel bytes and inside the file, and the nearest one ends the pixel
        // data, so a run-length reader does not take what follows for packets.
        for (uint32_t i = 0; i < 2; ++i) {
            const uint64_t offset = ByteGetLe32(p + footer + 4 * i);
            if (offset > bytes || (offset && offset < plainEnd))
                return false;
            if (offset)
                pixelEnd = std::min(pixelEnd, offset);
        }
    }

    info->format = TgaFormat(kind, depth, alphaBits);
    info->dims = {width, height};
    info->bytesPerPixel = bytesPerPixel;
    info->descriptor = p[17];
    info->rle = rle;
    info->hasMap = hasMap;
    info->mapFirst = mapFirst;
    info->mapLength = mapLength;
    info->mapBits = mapBits;
    info->mapOffset = mapOffset;
    info->pixelOffset = pixelOffset;
    info->pixelEnd = pixelEnd;
    return true;
}

// Repeats the top bits at the bottom so that the range ends meet: 31 becomes 248 | 7 = 255, and 0
// stays 0.
uint32_t TgaWiden5(uint32_t v) {
    return v << 3 | v >> 2;
}

// Puts the file's pixels in turn into the level: rows bottom first unless
// the file says top to bottom, pixels right to left when it says so.
class TgaCursor {
public:
    // The level stays the caller's and must hold width * height * bytesPerPixel bytes.
    TgaCursor(uint8_t* level, Coord2u dims, uint32_t bytesPerPixel, uint32_t descriptor)
        : m_level(level),
          m_width(dims.x),
          m_height(dims.y),
          m_bpp(bytesPerPixel),
          m_topDown(descriptor & TGA_TOP_TO_BOTTOM),
          m_rightToLeft(descriptor & TGA_RIGHT_TO_LEFT) {
        SetRow(0);
    }

    uint64_t Remaining() const {
        // At row 1, column 2 of a 4 x 3 image this is 2 * 4 - 2 = 6.
        return m_row >= m_height ? 0 : uint64_t(m_height - m_row) * m_width - m_column;
    }

    // count pixels one after the other from source; count <= Remaining().
    void Copy(const uint8_t* source, uint64_t count) {
        while (count) {
            // Stops at the row end, because the next row of the file may lie before this one in
            // memory.
            const uint32_t n = uint32_t(std::min<uint64_t>(count, m_width - m_column));
            if (!m_rightToLeft) {
                memcpy(m_line + size_t(m_column) * m_bpp, source, size_t(n) * m_bpp);
            } else {
                // Mirrored rows go pixel by pixel, as the bytes within a pixel must keep their
                // order.
                for (uint32_t i = 0; i < n; ++i)
                    memcpy(m_line + size_t(m_width - 1 - m_column - i) * m_bpp, source + size_t(i) * m_bpp, m_bpp);
            }
            source += size_t(n) * m_bpp;
            Advance(n);
            count -= n;
        }
    }

    // count copies of one pixel (null: zeros); count <= Remaining().
    void Repeat(const uint8_t* pixel, uint64_t count) {
        // Four zero bytes cover the widest pixel.
        static const uint8_t s_zero[4] = {};
        if (!pixel)
            pixel = s_zero;
        while (count) {
            const uint32_t n = uint32_t(std::min<uint64_t>(count, m_width - m_column));
            // Finds the leftmost pixel of the run. In a mirrored row of 8 at column 2, a run of 3
            // covers pixels 3 to 5. As the copies are equal, they can be filled left to right.
            const uint32_t first = m_rightToLeft ? m_width - m_column - n : m_column;
            uint8_t* to = m_line + size_t(first) * m_bpp;
            for (uint32_t i = 0; i < n; ++i, to += m_bpp)
                memcpy(to, pixel, m_bpp);
            Advance(n);
            count -= n;
        }
    }

private:
    void SetRow(uint32_t row) {
        m_row = row;
        m_column = 0;
        // Behind the last row the old pointer stays; Remaining is then 0, so a caller keeping to
        // the limit does not use it.
        if (row < m_height)
            m_line = m_level + size_t(m_topDown ? row : m_height - 1 - row) * m_width * m_bpp;
    }

    void Advance(uint32_t n) {
        m_column += n;
        // Tests for equality, so n must not reach past the row end. Copy and Repeat cut their
        // pieces to ensure that.
        if (m_column == m_width)
            SetRow(m_row + 1);
    }

    uint8_t* m_level;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_bpp;
    bool m_topDown;
    bool m_rightToLeft;
    uint32_t m_row = 0;
    uint32_t m_column = 0;
    uint8_t* m_line = nullptr;
};

bool TgaPixelsEqual(const uint8_t* a, const uint8_t* b, uint32_t bpp) {
    return !memcmp(a, b, bpp);
}

}  // namespace

void ImgTgaDecodeColorMap(uint32_t palette[256], const uint8_t* map, uint32_t firstIndex, uint32_t length,
                          uint32_t entryBits) {
    ASSERT(firstIndex + length <= 256);
    const uint32_t entryBytes = (entryBits + 7) / 8;
    // Indices the file does not define become opaque black.
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = 0xFF000000;
    for (uint32_t i = 0; i < length; ++i) {
        const uint8_t* e = map + size_t(i) * entryBytes;
        uint32_t v = 0;
        for (uint32_t b = 0; b < entryBytes; ++b)
            v |= uint32_t(e[b]) << (8 * b);
        uint32_t color;
        switch (entryBits) {
            case 15:
            case 16: {
                // 15-bit entries are opaque; 16-bit ones take alpha from the top bit. 0xFC00 has
                // that bit set and red at 31, which gives 0xFFFF0000.
                const uint32_t alpha = entryBits == 15 || (v & 0x8000) ? 0xFF000000 : 0;
                color = alpha | TgaWiden5((v >> 10) & 31) << 16 | TgaWiden5((v >> 5) & 31) << 8 | TgaWiden5(v & 31);
                break;
            }
            case 24:
                color = 0xFF000000 | v;
                break;
            default:
                color = v;
                break;
        }
        palette[firstIndex + i] = color;
    }
}

// The outputs are written only when the file is accepted.
uint32_t ImgTgaProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels) {
    TgaInfo info;
    if (!TgaParse(static_cast<const uint8_t*>(data), bytes, &info))
        return 0;
    *format = info.format;
    *dims = info.dims;
    *levels = 1;
    return 1;
}

uint32_t ImgTgaRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette) {
    ASSERTMSG(levels == 1, "levels == 1");
    const auto* p = static_cast<const uint8_t*>(data);
    TgaInfo info;
    // The file is parsed again and must match what the caller passes, because the level's size
    // follows from that format and those dims.
    if (!TgaParse(p, bytes, &info) || info.format != format || info.dims.x != dims.x || info.dims.y != dims.y) {
        LogWrite(LOG_ERROR, "TGA file read as format %u, %ux%u refused", format, dims.x, dims.y);
        return 0;
    }
    if (palette) {
        // The palette is optional. A file without a map still fills it, so the caller does not see
        // stale entries.
        if (info.hasMap)
            ImgTgaDecodeColorMap(palette, p + info.mapOffset, info.mapFirst, info.mapLength, info.mapBits);
        else
            std::fill(palette, palette + 256, 0xFF000000u);
    }
    const uint32_t bpp = info.bytesPerPixel;
    TgaCursor cursor(bits[0], dims, bpp, info.descriptor);
    const uint8_t* s = p + info.pixelOffset;
    const uint8_t* end = p + std::max(info.pixelEnd, info.pixelOffset);
    if (!info.rle) {
        // Plain pixels must be complete. Run-length data that ends early is treated more mildly
        // below and filled up with zeros.
        if (uint64_t(end - s) < cursor.Remaining() * bpp) {
            LogWrite(LOG_ERROR, "TGA file ends inside its pixels");
            return 0;
        }
        cursor.Copy(s, cursor.Remaining());
        return 1;
    }
    // Goes on only while a header and one whole pixel are left, which is enough for a run packet
    // and for the start of a raw one.
    while (cursor.Remaining() && end - s >= 1 + ptrdiff_t(bpp)) {
        const uint32_t header = *s++;
        // Packets may cross row ends, which the cursor handles. One that claims more pixels than
        // the image has left is cut.
        const uint64_t packet = std::min<uint64_t>((header & 0x7F) + 1, cursor.Remaining());
        // The top bit marks a run: 0x83 is one pixel repeated 4 times, while 0x02 is followed by 3
        // separate pixels.
        if (header & 0x80) {
            cursor.Repeat(s, packet);
            s += bpp;
            continue;
        }
        // A raw packet may be cut off by the end of the data; its whole pixels are kept and
        // decoding stops after them.
        const uint64_t present = std::min<uint64_t>(packet, uint64_t(end - s) / bpp);
        cursor.Copy(s, present);
        s += present * bpp;
        if (present < packet)
            break;
    }
    cursor.Repeat(nullptr, cursor.Remaining());
    return 1;
}

// Returns the bytes used, or the full room when the code does not fit. ImgTgaWrite passes the
// plain size as room, so any result below it means a real saving.
size_t ImgTgaEncodeRle(uint8_t* out, uint8_t* outEnd, const uint8_t* source, uint32_t bytesPerPixel, Coord2u dims) {
    const size_t room = size_t(outEnd - out);
    const uint64_t count = uint64_t(dims.x) * dims.y;
    const size_t rowBytes = size_t(dims.x) * bytesPerPixel;
    // The n-th pixel from the bottom row upward.
    auto pixel = [&](uint64_t n) {
        return source + size_t(dims.y - 1 - n / dims.x) * rowBytes + size_t(n % dims.x) * bytesPerPixel;
    };
    uint8_t* o = out;
    uint8_t* rawHeader = nullptr;
    for (uint64_t n = 0; n < count;) {
        const uint8_t* current = pixel(n);
        uint32_t equal = 0;
        // Counts the pixels that follow and equal the current one, at most 127, so a packet holds
        // up to 128. Runs may continue into the next row.
        while (equal < TGA_MAX_PACKET - 1 && n + 1 + equal < count &&
               TgaPixelsEqual(pixel(n + 1 + equal), current, bytesPerPixel))
            ++equal;
        // Two equal pixels are enough for a run. The value stored is the count less one: 4 equal
        // pixels give 0x83.
        if (equal) {
            if (size_t(outEnd - o) < 1 + size_t(bytesPerPixel))
                return room;
            *o++ = uint8_t(0x80 | equal);
            memcpy(o, current, bytesPerPixel);
            o += bytesPerPixel;
            // Closes the open raw packet; the next single pixel must start a new one behind this
            // run.
            rawHeader = nullptr;
            n += 1 + equal;
            continue;
        }
        // Grows the open raw packet in place until it holds 128 pixels. Two differing pixels B and
        // C come out as 0x01 B C: the header starts at 0 for B and is raised for C.
        if (rawHeader && *rawHeader < TGA_MAX_PACKET - 1) {
            if (size_t(outEnd - o) < bytesPerPixel)
                return room;
            ++*rawHeader;
        } else {
            if (size_t(outEnd - o) < 1 + size_t(bytesPerPixel))
                return room;
            rawHeader = o;
            *o++ = 0;
        }
        memcpy(o, current, bytesPerPixel);
        o += bytesPerPixel;
        ++n;
    }
    return size_t(o - out);
}

uint32_t ImgTgaWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out) {
    // One level only, with sizes that fit the 16-bit header fields.
    if (levels != 1 || !dims.x || !dims.y || dims.x > 0xFFFF || dims.y > 0xFFFF)
        return 0;
    switch (format) {
        case GR_FORMAT_A8R8G8B8:
        case GR_FORMAT_A1R5G5B5:
        case GR_FORMAT_R8G8B8:
        case GR_FORMAT_X1R5G5B5:
        case GR_FORMAT_L8:
        case GR_FORMAT_A8:
            break;
        case GR_FORMAT_P8:
            if (!palette)
                return 0;
            break;
        default:
            return 0;
    }
    const bool paletted = format == GR_FORMAT_P8;
    // The map takes 4 bytes an entry only when the palette uses alpha, otherwise 3: 1024 or 768
    // bytes in all.
    const bool mapAlpha = paletted && ImgPalHasAlpha(palette);
    const uint32_t mapBits = mapAlpha ? 32 : 24;
    const uint32_t mapBytes = paletted ? 256 * mapBits / 8 : 0;
    const uint32_t bitCount = ImgFmtGetBitCount(format);
    const uint32_t bpp = bitCount / 8;
    const uint64_t plainBytes = uint64_t(dims.x) * dims.y * bpp;
    const uint64_t pixelOffset = TGA_HEADER_BYTES + mapBytes;
    // Reserves room for plain pixels, the largest case, before any pointer into the buffer is
    // taken. SetCount trims the rest at the end.
    if (!ImgFileResize(out, pixelOffset + plainBytes + TGA_FOOTER_BYTES))
        return 0;
    uint8_t* f = out->Ptr();

    const uint32_t kind = paletted ? TGA_KIND_MAPPED : bitCount == 8 ? TGA_KIND_GREY : TGA_KIND_TRUE_COLOR;
    f[1] = paletted ? 1 : 0;
    if (paletted) {
        BytePutLe16(f + 5, 256);
        f[7] = uint8_t(mapBits);
        uint8_t* e = f + TGA_HEADER_BYTES;
        for (uint32_t i = 0; i < 256; ++i) {
            e[0] = uint8_t(palette[i]);
            e[1] = uint8_t(palette[i] >> 8);
            e[2] = uint8_t(palette[i] >> 16);
            if (mapAlpha)
                e[3] = uint8_t(palette[i] >> 24);
            e += mapBits / 8;
        }
    }
    BytePutLe16(f + 12, uint16_t(dims.x));
    BytePutLe16(f + 14, uint16_t(dims.y));
    f[16] = uint8_t(bitCount);
    // The alpha bits let TgaFormat tell A8 from L8 and A1R5G5B5 from X1R5G5B5 on reading. The two
    // direction bits stay clear, which matches the bottom-first order of both pixel writers below.
    f[17] = uint8_t(paletted ? 8 : ImgFmtGetAlphaBitCount(format));

    uint8_t* pixels = f + pixelOffset;
    // Codes straight into the output. If that saves nothing, the plain copy overwrites all the
    // bytes it may have left there.
    const size_t coded = ImgTgaEncodeRle(pixels, pixels + plainBytes, bits[0], bpp, dims);
    uint64_t pixelBytes = plainBytes;
    if (coded < plainBytes) {
        f[2] = uint8_t(kind | TGA_TYPE_RLE);
        pixelBytes = coded;
    } else {
        f[2] = uint8_t(kind);
        const size_t rowBytes = size_t(dims.x) * bpp;
        for (uint32_t r = 0; r < dims.y; ++r)
            memcpy(pixels + r * rowBytes, bits[0] + size_t(dims.y - 1 - r) * rowBytes, rowBytes);
    }
    // The footer follows the bytes really used, not the reserved ones.
    uint8_t* footer = pixels + pixelBytes;
    // Two zero offsets: TgaParse takes them as absent and ends the pixels at the footer.
    memset(footer, 0, 8);
    memcpy(footer + 8, TGA_SIGNATURE, TGA_SIGNATURE_BYTES);
    out->SetCount(unsigned(pixelOffset + pixelBytes + TGA_FOOTER_BYTES));
    return 1;
}
