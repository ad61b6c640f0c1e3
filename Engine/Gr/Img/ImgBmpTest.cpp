// BMP files: the probe's refusals, the RLE8 coders' exact codes, the reader's
// palette and layouts, and round trips through the writer.
#include "Engine/Gr/Img/ImgBmp.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A plain file: 40-byte header, optional masks and palette, rows padded.
struct BmpBuilder {
    uint32_t width = 3, height = 2, bitCount = 24, compression = 0, headerSize = 40, colorsUsed = 0;
    std::vector<uint32_t> masks;  // red, green, blue (and alpha in a long header)
    uint32_t paletteEntries = 0;
    int32_t storedHeight = 0;  // when non-zero, stored instead of height

    // Fields up to byte 49 are stored whatever headerSize says, so headers and rows together must
    // make at least 50 bytes. The image size at 34 stays 0, which leaves the probe to measure the
    // rows against the file's length.
    std::vector<uint8_t> Build(const std::vector<uint8_t>& pixels = {}) const {
        const uint32_t rowBytes = (width * bitCount / 8 + 3) & ~3u;
        // Masks always go to offset 54. In a longer header that place is inside it, so only behind
        // a 40-byte header do they move the palette and pixels.
        const uint32_t maskBytes = headerSize == 40 ? 4 * uint32_t(masks.size()) : 0;
        const uint32_t offset = 14 + headerSize + maskBytes + 4 * paletteEntries;
        std::vector<uint8_t> f(offset + rowBytes * height);
        f[0] = 'B', f[1] = 'M';
        BytePutLe32(&f[2], uint32_t(f.size()));
        BytePutLe32(&f[10], offset);
        BytePutLe32(&f[14], headerSize);
        BytePutLe32(&f[18], width);
        BytePutLe32(&f[22], storedHeight ? uint32_t(storedHeight) : height);
        BytePutLe16(&f[26], 1);
        BytePutLe16(&f[28], uint16_t(bitCount));
        BytePutLe32(&f[30], compression);
        BytePutLe32(&f[46], colorsUsed);
        for (size_t i = 0; i < masks.size(); ++i)
            BytePutLe32(&f[54 + 4 * i], masks[i]);
        // The fourth byte is stored as 0, which shows whether the reader sets alpha itself.
        for (uint32_t i = 0; i < paletteEntries; ++i)
            BytePutLe32(&f[14 + headerSize + maskBytes + 4 * i], 0x00102030 + i);
        // Surplus pixels are dropped, and rows not given stay zero.
        if (!pixels.empty())
            memcpy(&f[offset], pixels.data(), std::min(pixels.size(), f.size() - offset));
        return f;
    }
};

uint32_t Probe(const std::vector<uint8_t>& f, uint32_t* format = nullptr) {
    uint32_t fmt, levels;
    Coord2u dims;
    const uint32_t ok = ImgBmpProbe(f.data(), f.size(), &fmt, &dims, &levels);
    // fmt is unset after a refusal, so it is replaced by GR_FORMATS and a case can state either
    // outcome as one value.
    if (format)
        *format = ok ? fmt : GR_FORMATS;
    return ok;
}

TEST(ImgBmpTest, ProbeFormatsAndRefusals) {
    struct Case {
        const char* what;
        BmpBuilder b;
        uint32_t format;  // GR_FORMATS: refused
    };
    auto with = [](auto change) {
        BmpBuilder b;
        change(b);
        return b;
    };
    const Case cases[] = {
        {"24-bit", BmpBuilder{}, GR_FORMAT_R8G8B8},
        {"32-bit plain", with([](BmpBuilder& b) { b.bitCount = 32; }), GR_FORMAT_R8G8B8},
        {"32-bit masks", with([](BmpBuilder& b) {
             // Same bit count as the plain case above; the masks alone make this X8R8G8B8 and not
             // R8G8B8.
             b.bitCount = 32, b.compression = 3, b.masks = {0xFF0000, 0xFF00, 0xFF};
         }), GR_FORMAT_X8R8G8B8},
        {"32-bit alpha masks in a long header", with([](BmpBuilder& b) {
             // 108 is over the 56 bytes from which the mask at 66 is read as alpha.
             b.bitCount = 32, b.compression = 3, b.headerSize = 108,
             b.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
         }), GR_FORMAT_A8R8G8B8},
        {"16-bit 565 masks", with([](BmpBuilder& b) {
             b.bitCount = 16, b.compression = 3, b.masks = {0xF800, 0x7E0, 0x1F};
         }), GR_FORMAT_R5G6B5},
        {"16-bit plain", with([](BmpBuilder& b) { b.bitCount = 16; }), GR_FORMAT_X1R5G5B5},
        {"8-bit", with([](BmpBuilder& b) { b.bitCount = 8, b.paletteEntries = 16, b.colorsUsed = 16; }), GR_FORMAT_P8},
        {"masks wider than the pixels", with([](BmpBuilder& b) {
             // These masks gave X8R8G8B8 above, whose 32 bits don't fit into the 24 stored here.
             b.bitCount = 24, b.compression = 3, b.masks = {0xFF0000, 0xFF00, 0xFF};
         }), GR_FORMATS},
        {"unknown masks", with([](BmpBuilder& b) {
             // Red and blue trade places compared with the accepted masks.
             b.bitCount = 32, b.compression = 3, b.masks = {0xFF, 0xFF00, 0xFF0000};
         }), GR_FORMATS},
        {"4-bit", with([](BmpBuilder& b) { b.bitCount = 4; }), GR_FORMATS},
        {"1-bit", with([](BmpBuilder& b) { b.bitCount = 1; }), GR_FORMATS},
        {"RLE4", with([](BmpBuilder& b) { b.bitCount = 8, b.compression = 2; }), GR_FORMATS},
        {"16-bit RLE8", with([](BmpBuilder& b) { b.bitCount = 16, b.compression = 1; }), GR_FORMATS},
        {"12-byte header", with([](BmpBuilder& b) { b.headerSize = 12; }), GR_FORMATS},
        {"top-down rows", with([](BmpBuilder& b) { b.storedHeight = -2; }), GR_FORMATS},
        {"width 0", with([](BmpBuilder& b) { b.width = 0; }), GR_FORMATS},
        {"palette count beyond the pixel offset", with([](BmpBuilder& b) {
             // Four entries leave 16 bytes before the pixels, while five colours claim 20.
             b.bitCount = 8, b.paletteEntries = 4, b.colorsUsed = 5;
         }), GR_FORMATS},
    };
    for (const Case& c : cases) {
        uint32_t format;
        Probe(c.b.Build(), &format);
        EXPECT_EQ(format, c.format) << c.what;
    }
}

TEST(ImgBmpTest, ProbeRefusesInconsistentSizes) {
    // 54 header bytes and two rows of 12 make 78 bytes.
    std::vector<uint8_t> f = BmpBuilder{}.Build();
    ASSERT_TRUE(Probe(f));
    std::vector<uint8_t> longer = f;
    longer.push_back(0);
    EXPECT_FALSE(Probe(longer));  // stored size one byte short of the data
    std::vector<uint8_t> shorter(f.begin(), f.end() - 1);
    // The stored size is corrected to 77 so that the file gets past the size comparison and fails
    // on its rows, which need 24 bytes where 23 are left.
    BytePutLe32(&shorter[2], uint32_t(shorter.size()));
    EXPECT_FALSE(Probe(shorter));  // last row cut, image size 0
    std::vector<uint8_t> reserved = f;
    reserved[6] = 1;
    EXPECT_FALSE(Probe(reserved));
    std::vector<uint8_t> huge = f;
    // One row would now take 3 GiB, far more than the 78 bytes of the file.
    BytePutLe32(&huge[18], 0x40000000);
    EXPECT_FALSE(Probe(huge));
    // Cuts at every length down to empty: under 54 bytes the minimum refuses, from there on the
    // stored size of 78 no longer matches.
    for (size_t n = 0; n < f.size(); ++n)
        EXPECT_FALSE(Probe(std::vector<uint8_t>(f.begin(), f.begin() + n)));
}

TEST(ImgBmpTest, ReadsRowsBottomUpDroppingTheFourthByte) {
    BmpBuilder b;
    b.width = 2, b.height = 2, b.bitCount = 32;
    // File rows: bottom first.
    const std::vector<uint8_t> pixels = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 11, 12, 99};
    // Without masks a 32-bit file probes as R8G8B8, so each 99 has to vanish and the second file
    // row has to come out on top.
    const std::vector<uint8_t> f = b.Build(pixels);
    uint8_t level[12];
    uint8_t* bits[1] = {level};
    ASSERT_TRUE(ImgBmpRead(f.data(), f.size(), GR_FORMAT_R8G8B8, {2, 2}, 1, bits, nullptr));
    const uint8_t want[12] = {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(0, memcmp(level, want, sizeof(want)));
}

TEST(ImgBmpTest, ShortPaletteIsFilledWithOpaqueBlack) {
    BmpBuilder b;
    b.bitCount = 8, b.paletteEntries = 16, b.colorsUsed = 16;
    // The 16 entries fill 54 to 117 and the pixels start at 118, from which the reader works out
    // its entry count.
    const std::vector<uint8_t> f = b.Build();
    uint8_t level[8];
    uint8_t* bits[1] = {level};
    uint32_t palette[256];
    ASSERT_TRUE(ImgBmpRead(f.data(), f.size(), GR_FORMAT_P8, {3, 2}, 1, bits, palette));
    EXPECT_EQ(palette[0], 0xFF102030u);
    EXPECT_EQ(palette[15], 0xFF10203Fu);
    for (uint32_t i = 16; i < 256; ++i)
        ASSERT_EQ(palette[i], 0xFF000000u) << i;
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& codes, Coord2u dims) {
    // 0xAA occurs in no image of the table below, so a pixel the decoder left alone would show.
    std::vector<uint8_t> out(size_t(dims.x) * dims.y, 0xAA);
    ImgBmpDecodeRle8(out.data(), codes.data(), codes.data() + codes.size(), dims);
    return out;
}

TEST(ImgBmpTest, Rle8DecoderFillsAndSkips) {
    struct Case {
        const char* what;
        std::vector<uint8_t> codes;
        Coord2u dims;
        std::vector<uint8_t> image;  // rows top first
    };
    // In the "delta up a row" case the 4 is followed by four zeros, which end at column 2 of the
    // upper row. The 6 is stored there without moving on, so the closing fill replaces it with
    // 255. In the last case the run of 2 likewise sets only the first upper pixel, and the 3 after
    // the end of line overwrites it.
    const Case cases[] = {
        {"a full row then end of line skips nothing", {10, 5, 0, 0, 2, 7, 0, 1}, {10, 2},
         {7, 7, 255, 255, 255, 255, 255, 255, 255, 255, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"a short row is filled with 255", {3, 5, 0, 0}, {10, 1}, {5, 5, 5, 255, 255, 255, 255, 255, 255, 255}},
        {"literal run with its pad byte", {0, 3, 1, 2, 3, 0, 1, 9, 0, 1}, {4, 1}, {1, 2, 3, 9}},
        {"delta skips with zeros", {1, 4, 0, 2, 1, 0, 1, 6, 0, 1}, {3, 2}, {255, 255, 255, 4, 0, 6}},
        // A delta into the next row leaves the kept row: later pixels
        // overwrite one another until the next end of line.
        {"delta up a row", {1, 4, 0, 2, 1, 1, 1, 6, 0, 1}, {3, 2}, {0, 0, 255, 4, 0, 0}},
        {"end of line on an empty row fills it", {0, 0, 2, 3, 0, 1}, {2, 2}, {3, 3, 255, 255}},
        {"missing bytes end the image with 255", {2, 8}, {2, 2}, {255, 255, 8, 8}},
        {"data beyond the row is dropped", {4, 1, 3, 2, 0, 0, 1, 3, 0, 1}, {4, 2},
         {3, 255, 255, 255, 1, 1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.codes, c.dims), c.image) << c.what;
}

std::vector<uint8_t> Encode(const std::vector<uint8_t>& image, Coord2u dims) {
    // A pixel costs at most two bytes and a row two more for its end code. As there are no more
    // rows than pixels, four bytes a pixel are always enough.
    std::vector<uint8_t> out(4 * image.size() + 16);
    out.resize(ImgBmpEncodeRle8(out.data(), out.data() + out.size(), image.data(), dims));
    return out;
}

TEST(ImgBmpTest, Rle8EncoderCodes) {
    // A run stops at 255, which leaves 300 - 255 = 45 for a second one.
    EXPECT_EQ(Encode(std::vector<uint8_t>(300, 7), {300, 1}), (std::vector<uint8_t>{255, 7, 45, 7, 0, 1}));
    // Five literals are odd in number, hence the zero before the end code.
    EXPECT_EQ(Encode({1, 2, 3, 4, 5}, {5, 1}), (std::vector<uint8_t>{0, 5, 1, 2, 3, 4, 5, 0, 0, 1}));
    // Two literals are too few for a literal group and become two runs of 1.
    EXPECT_EQ(Encode({1, 2}, {2, 1}), (std::vector<uint8_t>{1, 1, 1, 2, 0, 1}));
    // Rows bottom first, each closed by an end of line.
    EXPECT_EQ(Encode({1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, {5, 2}),
              (std::vector<uint8_t>{5, 2, 0, 0, 5, 1, 0, 1}));
    // The encoder never writes at the end of its room.
    const std::vector<uint8_t> image = {1, 2, 3, 4, 5};
    uint8_t room[6];
    // The literal group would need 8 bytes and finds 6, so the encoder gives up and returns the
    // size of the room.
    EXPECT_EQ(ImgBmpEncodeRle8(room, room + sizeof(room), image.data(), {5, 1}), sizeof(room));
}

TEST(ImgBmpTest, Rle8RoundTripsRandomImages) {
    // A fixed seed makes each execution test the same images.
    uint32_t seed = 1;
    for (uint32_t round = 0; round < 40; ++round) {
        // Widths go from 1 to 274 and heights from 1 to 5.
        const Coord2u dims = {1 + round * 7 % 300, 1 + round % 5};
        std::vector<uint8_t> image(size_t(dims.x) * dims.y);
        for (uint8_t& p : image) {
            seed = seed * 1103515245 + 12345;
            // Every third round draws from 200 values, which favours literals; the others draw
            // from 3, which favours runs. Round 39 has 200 values and width 274, enough for
            // literals to reach the group limit of 254.
            p = (seed >> 16) % (round % 3 ? 3 : 200);
        }
        EXPECT_EQ(Decode(Encode(image, dims), dims), image) << round;
    }
}

struct WrittenFile {
    TArray<uint8_t> data;
    uint32_t offset() const { return ByteGetLe32(data.Ptr() + 10); }
    uint32_t compression() const { return ByteGetLe32(data.Ptr() + 30); }
};

TEST(ImgBmpTest, WriterLayouts) {
    // The pixels are non-zero so that the padding byte checked below can't be mistaken for one of
    // them. A row has 9 bytes of pixels and 3 of padding.
    std::vector<uint8_t> pixels(3 * 3 * 2, 0x55);
    uint8_t* bits[1] = {pixels.data()};
    WrittenFile f;
    ASSERT_TRUE(ImgBmpWrite(bits, nullptr, GR_FORMAT_R8G8B8, {3, 2}, 1, false, &f.data));
    EXPECT_EQ(f.offset(), 56u);
    EXPECT_EQ(f.data.Count(), 56u + 2 * 12);
    EXPECT_EQ(f.data[56 + 9], 0);  // row padding

    // Noise does not code shorter: plain pixels at 1080 even with the RLE flag.
    std::vector<uint8_t> noise(16 * 4);
    // Neighbours differ by 37, so no runs form and a row of 16 codes as 2 + 16 + 2 = 20 bytes. The
    // room of 66 runs out in the fourth row, and the plain 64 bytes are kept.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 37);
    uint8_t* noiseBits[1] = {noise.data()};
    uint32_t palette[256] = {};
    ASSERT_TRUE(ImgBmpWrite(noiseBits, palette, GR_FORMAT_P8, {16, 4}, 1, true, &f.data));
    EXPECT_EQ(f.offset(), 1080u);
    EXPECT_EQ(f.compression(), 0u);

    // Each row codes as one run and an end code, 4 bytes, so 16 in all against 64 plain.
    std::vector<uint8_t> flat(16 * 4, 3);
    uint8_t* flatBits[1] = {flat.data()};
    ASSERT_TRUE(ImgBmpWrite(flatBits, palette, GR_FORMAT_P8, {16, 4}, 1, true, &f.data));
    EXPECT_EQ(f.offset(), 1078u);
    EXPECT_EQ(f.compression(), 1u);

    // The refusal comes before any pixel is read, so it doesn't matter that bits has 18 bytes
    // where A8R8G8B8 would need 24.
    for (uint32_t format : {GR_FORMAT_A8R8G8B8, GR_FORMAT_A1R5G5B5, GR_FORMAT_L8, GR_FORMAT_DXT1, GR_FORMAT_A8})
        EXPECT_FALSE(ImgBmpWrite(bits, palette, format, {3, 2}, 1, false, &f.data)) << format;
    EXPECT_FALSE(ImgBmpWrite(bits, nullptr, GR_FORMAT_R8G8B8, {3, 2}, 2, false, &f.data));
}

TEST(ImgBmpTest, WrittenFilesReadBack) {
    for (uint32_t format : {GR_FORMAT_R8G8B8, GR_FORMAT_X8R8G8B8, GR_FORMAT_R5G6B5, GR_FORMAT_X1R5G5B5,
                            GR_FORMAT_P8}) {
        for (bool rle : {false, true}) {
            // An odd width brings padding into all but the 32-bit rows: 13 bytes become 16, 26
            // become 28 and 39 become 40.
            const Coord2u dims = {13, 5};
            const uint32_t bpp = ImgFmtGetBitCount(format) / 8;
            std::vector<uint8_t> pixels(size_t(dims.x) * dims.y * bpp);
            // Groups of seven equal bytes let the P8 image code to 50 bytes against 80 plain, so
            // the run-length path is really taken.
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = uint8_t(i / 7 * 31);
            if (format == GR_FORMAT_X8R8G8B8 || format == GR_FORMAT_X1R5G5B5) {
                // The unused bits are not kept.
                for (size_t i = bpp - 1; i < pixels.size(); i += bpp)
                    pixels[i] &= format == GR_FORMAT_X8R8G8B8 ? 0 : 0x7F;
            }
            uint32_t palette[256];
            // The file keeps no alpha and the reader returns 255, so only opaque entries can
            // compare equal. For large i the product carries into the top byte, where the OR hides
            // it.
            for (uint32_t i = 0; i < 256; ++i)
                palette[i] = 0xFF000000 | i * 0x010203;
            uint8_t* bits[1] = {pixels.data()};
            TArray<uint8_t> file;
            // rle changes the result for P8 only; the other formats are written plain both times.
            ASSERT_TRUE(ImgBmpWrite(bits, palette, format, dims, 1, rle, &file));
            uint32_t readFormat, levels;
            Coord2u readDims;
            ASSERT_TRUE(ImgBmpProbe(file.Ptr(), file.Count(), &readFormat, &readDims, &levels)) << format;
            EXPECT_EQ(readFormat, format);
            std::vector<uint8_t> back(pixels.size());
            uint8_t* backBits[1] = {back.data()};
            uint32_t backPalette[256];
            ASSERT_TRUE(ImgBmpRead(file.Ptr(), file.Count(), format, dims, 1, backBits, backPalette));
            EXPECT_EQ(back, pixels) << format << " rle " << rle;
            // The other formats store no palette, and for them the reader returns 256 entries of
            // opaque black.
            if (format == GR_FORMAT_P8) {
                EXPECT_EQ(0, memcmp(backPalette, palette, sizeof(palette)));
            }
        }
    }
}

}  // namespace
