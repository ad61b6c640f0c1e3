// PCX and DCX files: probes, readers and writers.
#include "Engine/Gr/Img/ImgPcx.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cstring>

namespace {

constexpr uint8_t PCX_MANUFACTURER = 10;
constexpr uint8_t PCX_VERSION = 5;
constexpr uint8_t PCX_ENCODING_RLE = 1;
constexpr uint8_t PCX_SIGNATURE2 = 12;
constexpr uint32_t PCX_PALETTE_INFO_COLOR = 1;
constexpr uint32_t PCX_PALETTE_INFO_GREY = 2;
constexpr uint32_t PCX_MAX_RUN = 63;
constexpr uint8_t PCX_RUN_FLAG = 0xC0;
constexpr uint32_t PCX_RESOLUTION = 72;

struct PcxInfo {
    uint32_t format;
    Coord2u dims;
    uint32_t planes;
};

// Decides for both the probe and the reader whether a file is accepted, so the two cannot
// disagree. Info is written only on success.
bool PcxParse(const uint8_t* p, size_t bytes, PcxInfo* info) {
    if (!p || bytes < PCX_HEADER_BYTES)
        return false;
    if (p[0] != PCX_MANUFACTURER || p[1] < PCX_VERSION || p[2] != PCX_ENCODING_RLE || p[3] != 8 || p[64])
        return false;
    const uint32_t xMin = ByteGetLe16(p + 4), yMin = ByteGetLe16(p + 6);
    const uint32_t xMax = ByteGetLe16(p + 8), yMax = ByteGetLe16(p + 10);
    if (xMin > xMax || yMin > yMax)
        return false;
    // Both corners are inclusive: x from 0 to 66 is a width of 67.
    const uint32_t width = xMax - xMin + 1, height = yMax - yMin + 1;
    const uint32_t planes = p[65];
    const uint32_t paletteInfo = ByteGetLe16(p + 68);
    // A line must hold exactly width bytes. The reader takes width bytes per line and has no step
    // that skips padding, so a file with padded lines is refused here.
    if ((planes != 1 && planes != 3) || ByteGetLe16(p + 66) != width ||
        (paletteInfo != PCX_PALETTE_INFO_COLOR && paletteInfo != PCX_PALETTE_INFO_GREY))
        return false;
    if (!ImgFileDimsValid(width, height))
        return false;
    uint32_t format;
    if (planes == 3)
        format = GR_FORMAT_R8G8B8;
    else
        format = paletteInfo == PCX_PALETTE_INFO_COLOR ? GR_FORMAT_P8 : GR_FORMAT_L8;
    // Asks for at least one coded byte per line of each plane, e.g. 128 + 3 * 5 = 143 bytes for
    // three planes of 5 lines. This is only a lower bound; coded data that passes it may still end
    // early.
    uint64_t least = PCX_HEADER_BYTES + uint64_t(planes) * height;
    if (format == GR_FORMAT_P8) {
        // The size is tested first so that the marker is looked up behind the header: at the
        // smallest size, 897 bytes, it is byte 128.
        if (bytes < PCX_HEADER_BYTES + PCX_PALETTE_BYTES || p[bytes - PCX_PALETTE_BYTES] != PCX_SIGNATURE2)
            return false;
        least += PCX_PALETTE_BYTES;
    }
    if (bytes < least)
        return false;
    info->format = format;
    info->dims = {width, height};
    info->planes = planes;
    return true;
}

// The run-length decoder of one plane's line: a run left over at the line's
// end is dropped.
class PcxDecoder {
public:
    PcxDecoder(const uint8_t* data, const uint8_t* end) : m_s(data), m_end(end) {}

    // Only the rest of the run is dropped. The read position stays, so the new line starts at the
    // byte after the last one consumed.
    void StartLine() { m_count = 0; }

    // Hands out one byte of the current run and loads the next run when none is left. It has to
    // loop, because the byte 0xC0 codes a run of length 0, which yields nothing and is passed over
    // with its value byte.
    uint8_t Next() {
        while (!m_count) {
            // At the end of the data each call makes a one-byte run of 0, so a caller can go on
            // asking for pixels and m_s never passes m_end.
            if (m_s >= m_end) {
                m_value = 0;
                m_count = 1;
                break;
            }
            const uint8_t b = *m_s++;
            // A byte with both top bits set is a run header with the length in its low six bits:
            // 0xC5 repeats the next byte 5 times. Other bytes stand for themselves.
            if ((b & PCX_RUN_FLAG) == PCX_RUN_FLAG) {
                m_count = b & 0x3F;
                // When the data ends right after a run header, the run consists of zeros.
                m_value = m_s < m_end ? *m_s++ : 0;
            } else {
                m_value = b;
                m_count = 1;
            }
        }
        --m_count;
        return m_value;
    }

private:
    const uint8_t* m_s;
    const uint8_t* m_end;
    // How many more times m_value is to be returned; 0 makes Next read on.
    uint32_t m_count = 0;
    uint8_t m_value = 0;
};

// Appends the coded form of one channel of one line. The stride steps over the other channels of
// interleaved pixels, and since a call sees a single line, no run crosses a line end, where
// PcxDecoder would cut it.
void PcxEncodeLine(TArray<uint8_t>* out, const uint8_t* line, uint32_t width, uint32_t stride) {
    for (uint32_t x = 0; x < width;) {
        const uint8_t value = line[size_t(x) * stride];
        uint32_t run = 1;
        // Six bits of length limit a run to 63, so 70 equal bytes become a run of 63 and a run of
        // 7.
        while (x + run < width && run < PCX_MAX_RUN && line[size_t(x + run) * stride] == value)
            ++run;
        // A single byte of 0xC0 or more would be read as a run header, so it is written as a run
        // of one: 0xC5 becomes 0xC1 0xC5. A lone smaller byte goes out bare.
        if (run > 1 || value >= PCX_RUN_FLAG)
            out->Add(uint8_t(PCX_RUN_FLAG | run));
        out->Add(value);
        x += run;
    }
}

}  // namespace

// The outputs are written only when the file is accepted.
uint32_t ImgPcxProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels) {
    PcxInfo info;
    if (!PcxParse(static_cast<const uint8_t*>(data), bytes, &info))
        return 0;
    *format = info.format;
    *dims = info.dims;
    *levels = 1;
    return 1;
}

// Fills bits[0] with dims.x * dims.y * planes bytes, without gaps between rows. A file that
// differs from the given format or dims is therefore refused before anything is written. The
// palette may be null and is set only for P8.
uint32_t ImgPcxRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette) {
    ASSERTMSG(levels == 1, "levels == 1");
    const auto* p = static_cast<const uint8_t*>(data);
    PcxInfo info;
    if (!PcxParse(p, bytes, &info) || info.format != format || info.dims.x != dims.x || info.dims.y != dims.y) {
        LogWrite(LOG_ERROR, "PCX file read as format %u, %ux%u refused", format, dims.x, dims.y);
        return 0;
    }
    size_t codedEnd = bytes;
    if (format == GR_FORMAT_P8) {
        // The coded data stops at the palette marker, so a short P8 file yields zeros instead of
        // palette bytes as pixels.
        codedEnd = bytes - PCX_PALETTE_BYTES;
        if (palette) {
            // The + 1 steps over the marker byte. The file has no alpha, so each entry gets 255.
            const uint8_t* e = p + codedEnd + 1;
            for (uint32_t i = 0; i < 256; ++i, e += 3)
                palette[i] = 0xFF000000 | uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2];
        }
    }
    const uint32_t planes = info.planes;
    PcxDecoder decoder(p + PCX_HEADER_BYTES, p + codedEnd);
    uint8_t* row = bits[0];
    for (uint32_t y = 0; y < dims.y; ++y, row += size_t(dims.x) * planes) {
        for (uint32_t plane = 0; plane < planes; ++plane) {
            decoder.StartLine();
            // The file stores red, green and blue planes in that order while memory holds blue
            // first, so plane 0 goes to byte 2 of each pixel. With one plane the offset is 0.
            uint8_t* to = row + (planes - 1 - plane);
            for (uint32_t x = 0; x < dims.x; ++x, to += planes)
                *to = decoder.Next();
        }
    }
    return 1;
}

uint32_t ImgPcxWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out) {
    if (levels != 1 || !dims.x || !dims.y || dims.x > 0x10000 || dims.y > 0x10000)
        return 0;
    if (format != GR_FORMAT_R8G8B8 && format != GR_FORMAT_L8 && (format != GR_FORMAT_P8 || !palette))
        return 0;
    const uint32_t planes = ImgFmtGetBitCount(format) / 8;
    const bool eightBit = planes == 1;
    // No pixel byte codes to more than two bytes, so 4 x 2 pixels in three planes need at most 128
    // + 2 * 4 * 2 * 3 = 176 bytes. The size limit is applied to this bound, not to the size the
    // coding reaches.
    const uint64_t worst = PCX_HEADER_BYTES + (eightBit ? PCX_PALETTE_BYTES : 0) + 2ull * dims.x * dims.y * planes;
    if (!ImgFileResize(out, PCX_HEADER_BYTES) || worst > IMG_FILE_MAX_WRITE_BYTES)
        return 0;
    out->SetCapacityExact(unsigned(worst), PCX_HEADER_BYTES);
    for (uint32_t y = 0; y < dims.y; ++y) {
        const uint8_t* row = bits[0] + size_t(y) * dims.x * planes;
        for (uint32_t plane = 0; plane < planes; ++plane)
            PcxEncodeLine(out, row + (planes - 1 - plane), dims.x, planes);
    }
    uint8_t entries[768];
    if (eightBit) {
        for (uint32_t i = 0; i < 256; ++i) {
            // A greyscale image also gets a palette, a ramp in which entry i is (i, i, i).
            // ImgPcxRead does not use it, as the palette info field tells the two formats apart.
            const uint32_t c = format == GR_FORMAT_P8 ? palette[i] : i << 16 | i << 8 | i;
            entries[3 * i] = uint8_t(c >> 16);
            entries[3 * i + 1] = uint8_t(c >> 8);
            entries[3 * i + 2] = uint8_t(c);
        }
        out->Add(PCX_SIGNATURE2);
        out->Add(entries, sizeof(entries));
    }
    // The header is filled in after the last Add, so the pointer cannot be left behind by a move
    // of the array's storage.
    uint8_t* f = out->Ptr();
    f[0] = PCX_MANUFACTURER;
    f[1] = PCX_VERSION;
    f[2] = PCX_ENCODING_RLE;
    f[3] = 8;
    BytePutLe16(f + 8, uint16_t(dims.x - 1));
    BytePutLe16(f + 10, uint16_t(dims.y - 1));
    BytePutLe16(f + 12, PCX_RESOLUTION);
    BytePutLe16(f + 14, PCX_RESOLUTION);
    // The header has room for 16 colours, and entries 240 to 255 are repeated there.
    if (eightBit)
        memcpy(f + 16, entries + 3 * 240, 48);
    f[65] = uint8_t(planes);
    BytePutLe16(f + 66, uint16_t(dims.x));
    BytePutLe16(f + 68, uint16_t(format == GR_FORMAT_L8 ? PCX_PALETTE_INFO_GREY : PCX_PALETTE_INFO_COLOR));
    return 1;
}

namespace {

// Byte range of one page, counted from the start of the file; end is exclusive.
struct DcxPage {
    uint64_t start;
    uint64_t end;
};

// The pages of a DCX file, each a PCX file of the same format whose sides
// halve from one page to the next. 0 pages when the file is not one.
uint32_t DcxParse(const uint8_t* p, size_t bytes, DcxPage pages[DCX_MAX_PAGES], uint32_t* format, Coord2u* dims) {
    if (!p || bytes < 12 || ByteGetLe32(p) != DCX_MAGIC)
        return 0;
    uint32_t count = 0;
    uint64_t previous = 0;
    // The table ends at a 0 entry or after DCX_MAX_PAGES entries; a full table has no closing 0.
    while (count < DCX_MAX_PAGES) {
        const uint64_t at = 4 + 4ull * count;
        if (at + 4 > bytes)
            return 0;  // no closing 0 entry inside the data
        const uint32_t offset = ByteGetLe32(p + at);
        if (!offset)
            break;
        // Offsets must rise strictly, because each page's end is taken from the start of the next
        // one.
        if (offset <= previous)
            return 0;
        pages[count++].start = offset;
        previous = offset;
    }
    if (!count)
        return 0;
    // The closing 0 entry is not counted. A page placed on it would begin with a 0 byte and fail
    // the PCX probe, which wants 10 there.
    const uint64_t tableEnd = 4 + 4ull * count;
    Coord2u expected{};
    for (uint32_t i = 0; i < count; ++i) {
        DcxPage& page = pages[i];
        // The exact end matters for P8 pages, whose palette is located backwards from it. The last
        // page runs to the end of the data.
        page.end = i + 1 < count ? pages[i + 1].start : bytes;
        if (page.start < tableEnd || page.end > bytes || page.start >= page.end)
            return 0;
        uint32_t pageFormat, pageLevels;
        Coord2u pageDims;
        if (!ImgPcxProbe(p + page.start, size_t(page.end - page.start), &pageFormat, &pageDims, &pageLevels) ||
            pageLevels != 1)
            return 0;
        if (!i) {
            *format = pageFormat;
            *dims = pageDims;
            // More pages than levels would have nowhere to go.
            if (count > ImgCalcLevelCount(pageDims))
                return 0;
        } else if (pageFormat != *format || pageDims.x != expected.x || pageDims.y != expected.y) {
            return 0;
        }
        // A side that has reached 1 stays there: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
        expected = {pageDims.x > 1 ? pageDims.x / 2 : 1, pageDims.y > 1 ? pageDims.y / 2 : 1};
    }
    return count;
}

}  // namespace

// When a later page is refused, format and dims may already hold the first page's values; levels
// is written only on success.
uint32_t ImgDcxProbe(const void* data, size_t bytes, uint32_t* format, Coord2u* dims, uint32_t* levels) {
    // At 16 bytes per page the array takes 16 KiB, which is kept off the stack; each thread has
    // its own.
    static thread_local DcxPage pages[DCX_MAX_PAGES];
    const uint32_t count = DcxParse(static_cast<const uint8_t*>(data), bytes, pages, format, dims);
    if (!count)
        return 0;
    *levels = count;
    return 1;
}

// Levels may be smaller than the page count, in which case the remaining pages are checked but not
// decoded.
uint32_t ImgDcxRead(const void* data, size_t bytes, uint32_t format, Coord2u dims, uint32_t levels,
                    ImgLevelTable bits, uint32_t* palette) {
    static thread_local DcxPage pages[DCX_MAX_PAGES];
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t fileFormat;
    Coord2u fileDims;
    const uint32_t count = DcxParse(p, bytes, pages, &fileFormat, &fileDims);
    if (!count || fileFormat != format || fileDims.x != dims.x || fileDims.y != dims.y || levels > count) {
        LogWrite(LOG_ERROR, "DCX file read as format %u, %ux%u with %u levels refused", format, dims.x, dims.y,
                 levels);
        return 0;
    }
    for (uint32_t i = 0; i < levels; ++i) {
        // ImgPcxRead handles a single level and writes to entry 0, so each level is passed as a
        // table of its own. If a page fails, the levels before it stay filled.
        uint8_t* level[1] = {bits[i]};
        if (!ImgPcxRead(p + pages[i].start, size_t(pages[i].end - pages[i].start), format,
                        ImgCalcLevelDims(dims, i), 1, level, palette))
            return 0;
    }
    return 1;
}

uint32_t ImgDcxWrite(ImgLevelTable bits, const uint32_t* palette, uint32_t format, Coord2u dims, uint32_t levels,
                     TArray<uint8_t>* out) {
    if (!levels || levels > DCX_MAX_PAGES)
        return 0;
    // Signature, one offset per page and a closing 0 unless the table is full: 7 levels take 4 +
    // 28 + 4 = 36 bytes, 1024 levels take 4100.
    const uint32_t tableBytes = 4 + 4 * levels + (levels < DCX_MAX_PAGES ? 4 : 0);
    if (!ImgFileResize(out, tableBytes))
        return 0;
    BytePutLe32(out->Ptr(), DCX_MAGIC);
    TArray<uint8_t> page;
    for (uint32_t i = 0; i < levels; ++i) {
        uint8_t* level[1] = {bits[i]};
        if (!ImgPcxWrite(level, palette, format, ImgCalcLevelDims(dims, i), 1, &page))
            return 0;
        const uint64_t offset = out->Count();
        if (offset + page.Count() > IMG_FILE_MAX_WRITE_BYTES)
            return 0;
        // The page starts where the output ends before the append. Ptr is fetched anew in each
        // round, since an earlier Add may have moved the storage.
        BytePutLe32(out->Ptr() + 4 + 4 * i, uint32_t(offset));
        out->Add(page.Ptr(), page.Count());
    }
    return 1;
}
