// UI art and settings files from their sources: what a source may not say,
// pictures that decode back (through the client's image reader) to their
// drawing, and the gamepad settings form as the profile reader sees it.
#include "Tools/Content/ContentArt.h"
#include "Tools/Content/ContentProfile.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Services/Profile.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <map>

namespace {

std::string SourceRoot() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

TEST(ContentArt, SourceMistakesStopTheBuild) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case kCases[] = {
        {"1 24x24 dot FFFFFFFF", "powers of two"},
        {"1 2x2 dot FFFFFFFF", "powers of two"},
        {"1 16x16 sparkle FFFFFFFF", "unknown kind"},
        {"1 16x16 dot FFFFFFF", "needs a colour"},
        {"x 16x16 dot FFFFFFFF", "not a file id"},
        {"1 16x16 frame 8 FFFFFFFF FF000000", "does not fit"},
        {"1 16x16 gradient FFFFFFFF", "two colours"},
        {"1 16x16 dot FFFFFFFF FF000000", "after the picture"},
        {"1 16x16 cells 8x8 FF000000 FF000000:1 FF000000:2 FF000000:3 FF000000:4 FF000000:5", "more cells"},
        {"1 16x16 cells 8x8 FF000000 FF000000:?", "no glyph"},
        {"1 16x16 frame 2 FFFFFFFF FF000000 a", "no glyph"},
        {"1 16x16 fill FFFFFFFF FF000000 3", "head's first and last"},
        {"1 16x16 fill FFFFFFFF FF000000 3 16", "not within"},
        {"1 16x16 fill FFFFFFFF FF000000 3 4 FFF", "empty colour"},
        {"1 16x16 cells 8x8 FF000000 FF000000", "<face>:<label>"},
        {"1 16x16 cells 32x8 FF000000 FF000000:1", "do not fit"},
        {"1 16x16 dot FFFFFFFF\n1 16x16 dot FF000000", "twice"},
        {"1 16x16 text FFFFFFFF 2 12", "ink colour"},
        {"1 16x16 text FFFFFFFF 2 16 AB", "not within"},
        {"1 16x16 text FFFFFFFF 8 10 AB", "not within"},
        {"1 16x16 text FFFFFFFF 2 12 ab", "no glyph"},
        {"1 16x16 poster FF000000 FF101010 FFFFFFFF 0 0 15 AB", "a box"},
        {"1 16x16 poster FF000000 FF101010 FFFFFFFF 0 0 16 15 AB", "not within"},
        {"1 16x16 poster FF000000 FF101010 FFFFFFFF 8 0 10 15 AB", "too small"},
        {"1 16x16 poster FF000000 FF101010 FFFFFFFF 0 0 15 15 ab", "no glyph"},
        {"1 16x16 annulus FFFFFFFF 2", "number of dashes"},
        {"1 16x16 annulus FFFFFFFF 7 0", "do not fit"},
        {"1 16x16 annulus FFFFFFFF 0 0", "do not fit"},
        {"1 16x16 annulus FFFFFFFF 2 x", "do not fit"},
        {"1 16x16 mark 6 FFFFFFFF 00000000", "does not fit"},
        {"1 16x16 mark 2 FFFFFFFF", "two colours"},
    };
    for (const Case& c : kCases) {
        std::vector<ContentArt> arts;
        std::string error;
        EXPECT_FALSE(ContentParseArtSource(c.line, &arts, &error)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
}

// A picture written and read back through the client's image reader: its
// size, its mip chain, and colours close to the drawing (DXT5 moves them a
// little).
TEST(ContentArt, PicturesDecodeBackToTheirDrawing) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("# a comment\n\n7 64x32 cells 32x16 FF101010 FF4080C0:3 FFC08040:\r\n"
                                      "8 32x32 frame 4 FFFF0000 FF0000FF\n",
                                      &arts, &error))
        << error;
    ASSERT_EQ(arts.size(), 2u);
    for (const ContentArt& art : arts) {
        const std::vector<uint8_t> file = ContentWriteArt(art);
        ASSERT_FALSE(file.empty());
        ImgLevelTable bits = nullptr;
        uint32_t* palette = nullptr;
        uint32_t format = 0, levels = 0;
        Coord2u dims = {};
        ASSERT_TRUE(GrImageReadMemory(file.size(), file.data(), &bits, &palette, &format, &dims, &levels));
        EXPECT_EQ(format, uint32_t(GR_FORMAT_DXT5));
        EXPECT_EQ(dims.x, art.width);
        EXPECT_EQ(dims.y, art.height);
        EXPECT_EQ(levels, GrImageCalcLevels(dims));
        ImgLevelTable argb = GrImageAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
        ASSERT_TRUE(GrImageBlt(argb, nullptr, GR_FORMAT_A8R8G8B8, bits, nullptr, format, dims, 1, 0));
        const auto* pixels = reinterpret_cast<const uint32_t*>(argb[0]);
        unsigned far = 0;
        for (size_t i = 0; i < art.pixels.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((pixels[i] >> shift) & 0xFF) - int((art.pixels[i] >> shift) & 0xFF)) > 24)
                    ++far;
        EXPECT_LE(far, art.pixels.size() / 50) << art.fileId;
        GrImageFree(argb);
        GrImageFree(bits);
    }
    // The cells: the first face with its label's ink in the middle column,
    // the second face without a label.
    const ContentArt& cells = arts[0];
    EXPECT_EQ(cells.pixels[size_t(8) * 64 + 4], 0xFF4080C0u);
    EXPECT_EQ(cells.pixels[size_t(8) * 64 + 40], 0xFFC08040u);
    bool inked = false;
    for (uint32_t x = 8; x < 24; ++x)
        inked = inked || cells.pixels[size_t(8) * 64 + x] == 0xFF101010u;
    EXPECT_TRUE(inked);
    // The frame: edge outside, fill inside.
    EXPECT_EQ(arts[1].pixels[0], 0xFFFF0000u);
    EXPECT_EQ(arts[1].pixels[size_t(16) * 32 + 16], 0xFF0000FFu);
}

// Rings: clear inside and outside, set along the edge; a dashed ring has
// gaps along the same circle.
TEST(ContentArt, AnnulusRings) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("1 64x64 annulus FFFFFFFF 5 0\n2 64x64 annulus FFFFFFFF 5 8\n", &arts, &error))
        << error;
    ASSERT_EQ(arts.size(), 2u);
    auto at = [](const ContentArt& art, uint32_t x, uint32_t y) { return art.pixels[size_t(y) * art.width + x] >> 24; };
    // Radius 31, the ring from 26 to 31: x = 60 on the middle row lies in it.
    EXPECT_EQ(at(arts[0], 32, 32), 0u);
    EXPECT_EQ(at(arts[0], 0, 0), 0u);
    EXPECT_EQ(at(arts[0], 60, 32), 0xFFu);
    EXPECT_EQ(at(arts[0], 32, 60), 0xFFu);
    // Eight dashes: the first from 0 to 22.5 degrees, a gap from 22.5 to 45.
    EXPECT_EQ(at(arts[1], 60, 33), 0xFFu);
    const float a = 0.5890486f;  // 33.75 degrees: in the first gap
    EXPECT_EQ(at(arts[1], uint32_t(32 + 28.5f * std::cos(a)), uint32_t(32 + 28.5f * std::sin(a))), 0u);
}

// A decal's mark: the frame stands inside a clear margin of an eighth of
// the side, so its edge texels (and those of its small mip levels) are clear.
TEST(ContentArt, MarkFramesInsideAClearMargin) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("1 64x64 mark 5 FFFFFFFF 50FFFFFF\n", &arts, &error)) << error;
    const ContentArt& art = arts[0];
    auto at = [&art](uint32_t x, uint32_t y) { return art.pixels[size_t(y) * art.width + x]; };
    for (uint32_t i : {0u, 7u})
        EXPECT_EQ(at(i, 32) >> 24, 0u) << i;
    EXPECT_EQ(at(8, 32), 0xFFFFFFFFu);   // the edge starts past the margin
    EXPECT_EQ(at(12, 32), 0xFFFFFFFFu);
    EXPECT_EQ(at(13, 32), 0x50FFFFFFu);  // then the fill
    EXPECT_EQ(at(55, 55), 0xFFFFFFFFu);
    EXPECT_EQ(at(56, 56) >> 24, 0u);
}

// Pointers put their hot spot where the client's cursor table has it: the
// arrow's tip at the top left, the hand's at (8, 0), the centred shapes on
// (16, 16); each is edged so that it shows on any ground, and a shape the
// kit does not know stops the build.
TEST(ContentArt, PointersStandOnTheirHotSpots) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("1 32x32 pointer FFFFFFFF FF000000 arrow\n"
                                      "2 32x32 pointer FFFFFFFF FF000000 hand\n"
                                      "3 32x32 pointer FFFFFFFF FF000000 move\n"
                                      "4 32x32 pointer FFFFFFFF FF000000 cross\n"
                                      "5 32x32 pointer FFFFFFFF FF000000 grab\n",
                                      &arts, &error))
        << error;
    ASSERT_EQ(arts.size(), 5u);
    auto at = [](const ContentArt& art, uint32_t x, uint32_t y) { return art.pixels[size_t(y) * art.width + x]; };
    struct Case {
        size_t art;
        uint32_t x, y, argb;
    };
    const Case cases[] = {
        {0, 1, 2, 0xFFFFFFFFu},   {0, 31, 31, 0u},          {0, 20, 2, 0u},           {1, 8, 2, 0xFFFFFFFFu},
        {1, 1, 2, 0u},            {2, 16, 16, 0xFFFFFFFFu}, {2, 16, 3, 0xFFFFFFFFu},  {2, 3, 16, 0xFFFFFFFFu},
        {2, 4, 4, 0u},            {3, 16, 16, 0xFFFFFFFFu}, {3, 16, 4, 0xFFFFFFFFu},  {3, 5, 5, 0u},
        {4, 6, 6, 0xFFFFFFFFu},   {4, 6, 1, 0xFFFFFFFFu},   {4, 16, 16, 0u},          {4, 1, 1, 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(arts[c.art], c.x, c.y), c.argb) << "picture " << c.art << " at " << c.x << ", " << c.y;
    // The edge: the pixel right of the arrow's first row of ink.
    uint32_t x = 0;
    while (at(arts[0], x, 10) == 0xFFFFFFFFu)
        ++x;
    EXPECT_EQ(at(arts[0], x, 10), 0xFF000000u);
    EXPECT_FALSE(ContentParseArtSource("5 32x32 pointer FFFFFFFF FF000000 spiral\n", &arts, &error));
    EXPECT_NE(error.find("spiral"), std::string::npos) << error;
    EXPECT_FALSE(ContentParseArtSource("6 16x16 pointer FFFFFFFF FF000000 arrow\n", &arts, &error));
}

// Clouds wrap at the picture's edges (a sky turns them around the
// horizon), their cover sets how much they hide, and the seed decides
// where; a sun is opaque at its core and clear at its corners.
TEST(ContentArt, CloudsTileAndSunsGlow) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("1 128x128 clouds FFFFFFFF 0.5 3\n2 128x128 clouds FFFFFFFF 0 3\n"
                                      "3 128x128 clouds FFFFFFFF 1 3\n4 128x128 clouds FFFFFFFF 0.5 4\n"
                                      "5 64x64 sun FFFFF0C0\n",
                                      &arts, &error))
        << error;
    ASSERT_EQ(arts.size(), 5u);
    auto alpha = [](const ContentArt& art, uint32_t x, uint32_t y) {
        return int(art.pixels[size_t(y) * art.width + x] >> 24);
    };
    auto mean = [&](const ContentArt& art) {
        double sum = 0;
        for (uint32_t p : art.pixels)
            sum += p >> 24;
        return sum / double(art.pixels.size());
    };
    // Across the seam the alpha steps no more than between inner neighbours.
    int seam = 0, inner = 0;
    for (uint32_t i = 0; i < 128; ++i) {
        seam = std::max({seam, std::abs(alpha(arts[0], 127, i) - alpha(arts[0], 0, i)),
                         std::abs(alpha(arts[0], i, 127) - alpha(arts[0], i, 0))});
        inner = std::max(inner, std::abs(alpha(arts[0], 64, i) - alpha(arts[0], 63, i)));
    }
    EXPECT_LE(seam, inner + 8);
    EXPECT_EQ(mean(arts[1]), 0.0);
    EXPECT_GT(mean(arts[2]), 250.0);
    EXPECT_GT(mean(arts[0]), 20.0);
    EXPECT_LT(mean(arts[0]), 235.0);
    EXPECT_NE(arts[0].pixels, arts[3].pixels);
    EXPECT_EQ(alpha(arts[4], 32, 32), 0xFF);
    EXPECT_EQ(alpha(arts[4], 0, 0), 0);
    EXPECT_GT(alpha(arts[4], 32, 8), 0);  // the halo
    EXPECT_LT(alpha(arts[4], 32, 8), 0xFF);
}

// A blob is full to half its radius and falls without a step to clear
// black at its edge, so a shadow under a character shows no rim.
TEST(ContentArt, ABlobFadesFromHalfItsRadiusToClear) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("9 64x64 blob FFFFFFFF\n", &arts, &error)) << error;
    ASSERT_EQ(arts.size(), 1u);
    auto alpha = [&](uint32_t x) { return int(arts[0].pixels[32 * 64 + x] >> 24); };
    EXPECT_EQ(alpha(32), 0xFF);
    EXPECT_EQ(alpha(47), 0xFF);  // half the radius out
    EXPECT_LE(alpha(63), 1);
    EXPECT_EQ(arts[0].pixels[0] >> 24, 0u);
    for (uint32_t x = 48; x < 63; ++x) {
        EXPECT_GE(alpha(x), alpha(x + 1)) << x;
        EXPECT_LE(alpha(x) - alpha(x + 1), 40) << x;
    }
    EXPECT_EQ(arts[0].pixels[32 * 64 + 32], 0xFFFFFFFFu);
    EXPECT_EQ(arts[0].pixels[0], 0u);  // clear black: no darkening at the corners
    EXPECT_FALSE(ContentParseArtSource("9 64x64 blob\n", &arts, &error));
}

// A tuft of blades stands on the bottom row on a clear picture, its tips
// coloured as asked and its roots as asked; foliage is opaque and runs
// between its two colours; both follow their seed.
TEST(ContentArt, BladesRiseFromTheBottomAndFoliageMottles) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("1 64x64 blades FF204010 FFC0E080 12 5\n2 64x64 blades FF204010 FFC0E080 12 6\n"
                                      "3 64x64 mottle FF102010 FF80A060 7\n4 64x64 mottle FF102010 FF80A060 8\n",
                                      &arts, &error))
        << error;
    ASSERT_EQ(arts.size(), 4u);
    const ContentArt& tuft = arts[0];
    auto at = [](const ContentArt& art, uint32_t x, uint32_t y) { return art.pixels[size_t(y) * art.width + x]; };
    uint32_t bottom = 0, top = 0;
    for (uint32_t x = 0; x < 64; ++x) {
        bottom += (at(tuft, x, 63) >> 24) == 0xFF;
        top += (at(tuft, x, 0) >> 24) != 0;
        if ((at(tuft, x, 63) >> 24) == 0xFF) {
            EXPECT_EQ(at(tuft, x, 63) & 0xF0F0F0, 0x204010u);  // roots near the root colour
        }
    }
    EXPECT_GE(bottom, 12u);  // every blade is at least two pixels wide there
    EXPECT_LT(bottom, 64u);  // and grass shows the ground between
    EXPECT_EQ(top, 0u);      // no blade reaches the top row
    EXPECT_NE(arts[0].pixels, arts[1].pixels);
    uint32_t darkest = 0xFF, lightest = 0;
    for (uint32_t p : arts[2].pixels) {
        EXPECT_EQ(p >> 24, 0xFFu);
        darkest = std::min(darkest, (p >> 8) & 0xFF);
        lightest = std::max(lightest, (p >> 8) & 0xFF);
    }
    EXPECT_LT(darkest, 0x30u);
    EXPECT_GT(lightest, 0x80u);
    EXPECT_NE(arts[2].pixels, arts[3].pixels);
    EXPECT_FALSE(ContentParseArtSource("5 64x64 blades FF204010 FFC0E080 0 5\n", &arts, &error));
    EXPECT_FALSE(ContentParseArtSource("5 64x64 mottle FF204010 5\n", &arts, &error));
}

TEST(ContentArt, CheckoutSourcesDrawEveryPictureOnce) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentReadArtSources(SourceRoot(), &arts, &error)) << error;
    EXPECT_GE(arts.size(), 100u);
    for (const ContentArt& art : arts) {
        if (!art.icon || art.fileId % 97 == 0) {  // the icons are alike; a sample of them
            EXPECT_FALSE(ContentWriteArt(art).empty()) << art.fileId;
        }
    }
}

TEST(ContentArt, ASharedBlockCacheGivesTheSameBytes) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentReadArtSources(SourceRoot(), &arts, &error)) << error;
    ContentBlockCache cache;
    unsigned icons = 0, others = 0;
    for (const ContentArt& art : arts) {
        // Every picture that is not an icon, and a run of icons that share blocks.
        if (art.icon && ++icons > 40)
            continue;
        others += !art.icon;
        EXPECT_EQ(ContentWriteArt(art, &cache), ContentWriteArt(art)) << art.fileId;
    }
    EXPECT_GT(others, 50u);
    EXPECT_GT(icons, 40u);
}

TEST(ContentArt, IconsOnePerFileIdOfATableColumn) {
    const auto tables = [](const std::string& path, std::string* text) {
        if (path != "T.csv")
            return false;
        *text = "# a comment\nid,fileId:u32[2],name\n0,800012 900012,7\n1,0 0,8\n2,0x10,9\n";
        return true;
    };
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("icons 64x64 T.csv fileId FFFFFFFF\n", &arts, &error, tables)) << error;
    // Each value of the array column (the icon and its high-resolution
    // form); a file id of 0 names no icon.
    ASSERT_EQ(arts.size(), 3u);
    EXPECT_EQ(arts[0].fileId, 800012u);
    EXPECT_EQ(arts[1].fileId, 900012u);
    EXPECT_EQ(arts[2].fileId, 16u);
    EXPECT_EQ(arts[0].width, 64u);
    EXPECT_NE(arts[0].pixels[size_t(60) * 64 + 60], arts[2].pixels[size_t(60) * 64 + 60]);  // each its own colour
    // A count of rows counts rows that name a file, not their values.
    ASSERT_TRUE(ContentParseArtSource("icons 64x64 T.csv fileId FFFFFFFF 2\n", &arts, &error, tables)) << error;
    EXPECT_EQ(arts.size(), 3u);
    uint32_t inked = 0;  // the label in the 48 x 48 part a skill icon shows
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 48; ++x)
            inked += arts[0].pixels[size_t(y) * 64 + x] == 0xFFFFFFFFu;
    EXPECT_GT(inked, 20u);
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case kCases[] = {
        {"icons 64x64 T.csv title FFFFFFFF", "no column"},
        {"icons 64x64 U.csv fileId FFFFFFFF", "cannot read"},
        {"icons 60x64 T.csv fileId FFFFFFFF", "powers of two"},
        {"icons 64x64 T.csv fileId", "ink colour"},
        {"icons 64x64 T.csv fileId FFFFFFFF more", "count of rows"},
        {"icons 64x64 T.csv fileId FFFFFFFF 1 more", "after the icons"},
    };
    for (const Case& c : kCases) {
        EXPECT_FALSE(ContentParseArtSource(c.line, &arts, &error, tables)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
    }
    ASSERT_TRUE(ContentParseArtSource("icons 64x64 T.csv fileId FFFFFFFF 1", &arts, &error, tables)) << error;
    EXPECT_EQ(arts.size(), 2u);  // the first row's two values
    ASSERT_TRUE(ContentParseArtSource("icons 64x64 T.csv fileId FFFFFFFF\n1 16x16 dot FFFFFFFF", &arts, &error));
    EXPECT_EQ(arts.size(), 1u);  // without a reader only the pictures
    EXPECT_FALSE(ContentParseArtSource("icons 64x64 T.csv fileId FFFFFFFF\n16 16x16 dot FFFFFFFF", &arts, &error,
                                       tables));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

// A text picture: the label inked within its rows, the rest clear.
TEST(ContentArt, TextLabelsOnAClearPicture) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("1 64x32 text FFE8C878 8 23 HM\n", &arts, &error)) << error;
    ASSERT_EQ(arts.size(), 1u);
    uint32_t inside = 0, outside = 0;
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            const uint32_t p = arts[0].pixels[size_t(y) * 64 + x];
            EXPECT_TRUE(p == 0 || p == 0xFFE8C878u) << x << "," << y;
            (y >= 8 && y <= 23 ? inside : outside) += p != 0;
        }
    EXPECT_GT(inside, 20u);
    EXPECT_EQ(outside, 0u);
}

// A poster: the gradient everywhere, the label inked only inside its box.
TEST(ContentArt, PosterLabelsStayInTheirBox) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("1 64x64 poster FF000000 FF0000FF FFFFFFFF 32 0 63 31 AB\n", &arts, &error))
        << error;
    ASSERT_EQ(arts.size(), 1u);
    const std::vector<uint32_t>& p = arts[0].pixels;
    EXPECT_EQ(p[0], 0xFF000000u);
    EXPECT_EQ(p[size_t(63) * 64], 0xFF0000FFu);
    uint32_t inside = 0, outside = 0;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            if (p[size_t(y) * 64 + x] == 0xFFFFFFFFu)
                (x >= 32 && y <= 31 ? inside : outside) += 1;
    EXPECT_GT(inside, 20u);
    EXPECT_EQ(outside, 0u);
}

TEST(ContentArt, FillHeadsAndFrameLabels) {
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentParseArtSource("1 16x16 fill FF102030 FFFFFFFF 6 5\n"
                                      "2 32x32 frame 4 FFFF0000 FF0000FF AB\n"
                                      "3 16x16 fill FF102030 FFFFFFFF 1 2 80203040\n",
                                      &arts, &error))
        << error;
    ASSERT_EQ(arts.size(), 3u);
    EXPECT_EQ(arts[2].pixels[15], 0x80203040u);
    // The head covers columns 5 and 6 whichever way round they are given;
    // right of it the empty colour (transparent unless given).
    for (uint32_t x = 0; x < 16; ++x)
        EXPECT_EQ(arts[0].pixels[size_t(7) * 16 + x], x < 5 ? 0xFF102030u : x < 7 ? 0xFFFFFFFFu : 0u) << x;
    // The label is inked in the edge colour within the frame's middle.
    uint32_t inked = 0;
    for (uint32_t y = 4; y < 28; ++y)
        for (uint32_t x = 4; x < 28; ++x)
            inked += arts[1].pixels[size_t(y) * 32 + x] == 0xFFFF0000u;
    EXPECT_GT(inked, 10u);
    EXPECT_EQ(arts[1].pixels[size_t(5) * 32 + 5], 0xFF0000FFu);
}

TEST(ContentProfile, GamepadFormReadsAsTheClientReadsIt) {
    const ContentProfileFile& form = kContentProfileFiles[0];
    ASSERT_EQ(form.fileId, CONTENT_GAMEPAD_FORM_FILE_ID);
    const std::string source = TestReadFile(SourceRoot() + "/" + form.source);
    ASSERT_FALSE(source.empty());
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ContentMakeProfileFile(form, source, &bytes, &error)) << error;
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.data(), unsigned(text.size()));
    EXPECT_EQ(ProfileGetUnsigned(profile, u"", u"GamepadCursorDiameter", 0), 40u);
    EXPECT_EQ(ProfileGetUnsigned(profile, u"", u"GamepadCursorOverlaySize", 0), 14u);
    EXPECT_FLOAT_EQ(ProfileGetFloat(profile, u"", u"GamepadCursorSpeeds", 0, 2), 1.6f);
    EXPECT_FLOAT_EQ(ProfileGetFloat(profile, u"", u"GamepadFlickTimeout", 0), 0.3f);
    EXPECT_FLOAT_EQ(ProfileGetFloat(profile, u"", u"GamepadAutorunCancelAngle", 0), 45.0f);
    ProfileClose(profile);
}

TEST(ContentProfile, UnknownKeysSectionsAndWordsStopTheBuild) {
    struct Case {
        const char* source;
        const char* reason;
    };
    const Case kCases[] = {
        {"GamepadCursorDiameterr = 40\n", "not one the client reads"},
        {"[Gamepad]\nGamepadCursorDiameter = 40\n", "only the unnamed section"},
        {"GamepadCursorDiameter = big\n", "not a number"},
        {"GamepadCursorSpeeds = 1, 2, fast\n", "not a number"},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ContentMakeProfileFile(kContentProfileFiles[0], c.source, &bytes, &error)) << c.source;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.source << ": " << error;
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace
