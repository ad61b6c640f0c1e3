/*
 * Checks the glyph record code from both sides. Nibble streams packed by hand, with results worked
 * out beforehand, pin down the reading and the refusals, while random images sent through the
 * encoder and back show that the two sides agree. Decoding and measuring are mostly run on the
 * same record, since they must accept the same data and measuring also has to give the byte
 * length. The last test walks the built-in font with the measured lengths alone.
 */
#include "Engine/Gr/Font/FntBuiltin.h"
#include "Engine/Gr/Font/FntGlyph.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Packs nibbles low first, as the records store them.
std::vector<uint8_t> Nibbles(std::initializer_list<uint32_t> nibbles) {
    std::vector<uint8_t> bytes;
    bool half = false;
    for (uint32_t n : nibbles) {
        // An odd count leaves the last high nibble 0, and a reader still sees that 0 as a nibble.
        if (!half)
            bytes.push_back(uint8_t(n));
        else
            bytes.back() |= uint8_t(n << 4);
        half = !half;
    }
    return bytes;
}

TEST(FntGlyph, NumbersReadAsEncoded) {
    struct Case {
        std::initializer_list<uint32_t> nibbles;
        uint32_t number;
    };
    // The cases sit at the edges of the number forms: 7 is the last single nibble, 8 and 119 bound
    // the two-nibble form, and 120 is the first to need four. The largest is 7 + (15 << 3) + (15
    // << 7) = 7 + 120 + 1920 = 2047.
    const Case cases[] = {
        {{7}, 7}, {{8, 1}, 8}, {{15, 14}, 119}, {{8, 15, 15, 0}, 120}, {{15, 15, 15, 15}, 2047}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = Nibbles(c.nibbles);
        CFntNibbleReader reader(bytes.data(), bytes.size());
        uint32_t number = 0;
        ASSERT_TRUE(reader.ReadNumber(&number));
        EXPECT_EQ(number, c.number);
    }
}

TEST(FntGlyph, RunLengthsReadAsEncoded) {
    struct Case {
        std::initializer_list<uint32_t> nibbles;
        uint32_t length;
    };
    // A length of 15 is the last to fit one nibble. The longest case adds up as 16 + 15 + 15 + 3 =
    // 49, and 31 shows the closing 0 after a nibble of 15.
    const Case cases[] = {{{0}, 1}, {{14}, 15}, {{15, 0}, 16}, {{15, 15, 0}, 31}, {{15, 15, 15, 3}, 49}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = Nibbles(c.nibbles);
        CFntNibbleReader reader(bytes.data(), bytes.size());
        uint32_t length = 0;
        ASSERT_TRUE(reader.ReadRunLength(&length));
        EXPECT_EQ(length, c.length);
    }
}

TEST(FntGlyph, TwoLevelRunsAlternateFromTheTypesLevel) {
    // top 0, width 5, height 1, type 0, runs 3 and 2.
    const std::vector<uint8_t> record = Nibbles({0, 4, 0, 0, 2, 1});
    FntGlyphHeader header;
    std::vector<uint8_t> coverage;
    ASSERT_TRUE(FntGlyphDecode(record.data(), record.size(), &header, &coverage));
    EXPECT_EQ(header.width, 5u);
    EXPECT_EQ(header.height, 1u);
    EXPECT_EQ(coverage, (std::vector<uint8_t>{0, 0, 0, 255, 255}));
    EXPECT_EQ(FntGlyphMeasure(record.data(), record.size()), 3u);

    // The same runs under type 15 must give the inverted image.
    const std::vector<uint8_t> on = Nibbles({0, 4, 0, 15, 2, 1});
    ASSERT_TRUE(FntGlyphDecode(on.data(), on.size(), &header, &coverage));
    EXPECT_EQ(coverage, (std::vector<uint8_t>{255, 255, 255, 0, 0}));
}

TEST(FntGlyph, MultiLevelRunsCarryTheirLevel) {
    // width 4: level 5 (one pixel), level 15 run of 2, level 0 run of 1.
    const std::vector<uint8_t> record = Nibbles({2, 3, 0, 1, 5, 15, 1, 0, 0});
    FntGlyphHeader header;
    std::vector<uint8_t> coverage;
    ASSERT_TRUE(FntGlyphDecode(record.data(), record.size(), &header, &coverage));
    EXPECT_EQ(header.top, 2u);
    EXPECT_EQ(coverage, (std::vector<uint8_t>{165, 255, 255, 0}));
    // Nine nibbles touch five bytes.
    EXPECT_EQ(FntGlyphMeasure(record.data(), record.size()), 5u);
}

TEST(FntGlyph, MalformedRecordsAreRefused) {
    // The third record has five nibbles, so its last byte brings a padding 0 that reads as a run
    // of 1; four of the five pixels are covered when the data ends. The fourth record states 3 + 3
    // pixels for a width of 5.
    const std::vector<std::vector<uint8_t>> bad = {
        {},                              // nothing
        Nibbles({0, 4, 0, 2, 2, 1}),     // run type 2
        Nibbles({0, 4, 0, 0, 2}),        // runs end early
        Nibbles({0, 4, 0, 0, 2, 2}),     // a run beyond the glyph
        Nibbles({0, 8, 15, 15, 15, 0}),  // 2048 wide
        Nibbles({0, 0, 0, 1, 15, 15}),   // run length cut off
    };
    for (const std::vector<uint8_t>& record : bad) {
        std::vector<uint8_t> coverage;
        EXPECT_FALSE(FntGlyphDecode(record.data(), record.size(), nullptr, &coverage));
        EXPECT_EQ(FntGlyphMeasure(record.data(), record.size()), 0u);
    }
}

TEST(FntGlyph, EncodeDecodeRoundTrips) {
    // The fixed seed makes every run of the test see the same images.
    std::mt19937 random(23);
    for (int round = 0; round < 200; ++round) {
        // Offsets up to 299 exercise all three number forms.
        const uint32_t width = 1 + random() % 40, height = 1 + random() % 40, top = random() % 300;
        std::vector<uint8_t> coverage(size_t(width) * height);
        const bool twoLevel = round % 2;
        // Long runs of the end levels with mid levels between them, like a glyph.
        for (size_t i = 0; i < coverage.size();) {
            const size_t run = 1 + random() % 50;
            // Values come straight from the level table, so encoding loses nothing and the images
            // can be compared exactly.
            const uint8_t level = twoLevel ? (random() % 2 ? 255 : 0) : kFntLevels[random() % 16];
            for (size_t j = 0; j < run && i < coverage.size(); ++j, ++i)
                coverage[i] = level;
        }
        std::vector<uint8_t> record;
        FntGlyphEncode(top, width, height, coverage.data(), &record);
        FntGlyphHeader header;
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(FntGlyphDecode(record.data(), record.size(), &header, &decoded));
        EXPECT_EQ(header.top, top);
        EXPECT_EQ(header.width, width);
        EXPECT_EQ(header.height, height);
        // Worked out from the pixels rather than from twoLevel, because a multi-level round may
        // draw end levels only.
        bool onlyEnds = true;
        for (uint8_t value : coverage)
            onlyEnds = onlyEnds && (value == 0 || value == 255);
        EXPECT_EQ(header.rleType == FNT_RLE_MULTI_LEVEL, !onlyEnds);
        EXPECT_EQ(decoded, coverage);
        // Equal sizes show that the encoder appends no byte the reader would not consume.
        EXPECT_EQ(FntGlyphMeasure(record.data(), record.size()), record.size());
    }
}

TEST(FntGlyph, EncodingTakesTheNearestLevel) {
    // 60 lies 42 from 102 but 60 from 0, 110 lies 8 from 102 and 11 from 121, and 252 lies 3 from
    // 255 and 5 from 247.
    const uint8_t coverage[] = {1, 60, 110, 252};
    std::vector<uint8_t> record, decoded;
    FntGlyphEncode(0, 4, 1, coverage, &record);
    ASSERT_TRUE(FntGlyphDecode(record.data(), record.size(), nullptr, &decoded));
    EXPECT_EQ(decoded, (std::vector<uint8_t>{0, 102, 102, 255}));
}

TEST(FntGlyph, BuiltinFontIsOneWellFormedRecordPerCharacter) {
    size_t offset = 0;
    for (uint32_t ch = FNT_BUILTIN_FIRST; ch < FNT_BUILTIN_END; ++ch) {
        FntGlyphHeader header;
        const size_t bytes =
            FntGlyphMeasure(kFntBuiltinGlyphs + offset, kFntBuiltinGlyphBytes - offset, &header);
        // The length leads to the next record, so after a 0 the walk could not go on.
        ASSERT_NE(bytes, 0u) << "character " << ch;
        EXPECT_LE(header.width, FNT_BUILTIN_MAX_WIDTH);
        EXPECT_LE(header.top + header.height, FNT_BUILTIN_CELL_HEIGHT);
        offset += bytes;
    }
    // The records must fill the table exactly, with no bytes left over after the last character.
    EXPECT_EQ(offset, kFntBuiltinGlyphBytes);
}

}  // namespace
