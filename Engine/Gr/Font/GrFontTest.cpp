/*
 * Exercises the font code from measuring up to finished text models, mostly with the built-in
 * font, whose cell is 21 high, so that at height 21 one layout unit is one pixel. Range loading,
 * eviction and streaming run on small box glyph files, with time moved by hand through a fake
 * clock. Bands, colour ramps and effect converters are checked directly on small inputs with
 * results worked out by hand. The model tests then read vertices and pixels back from the shared
 * sheets. Clock, download hook, ramps and sheets are global state, so tests reset them or compare
 * against a baseline.
 */
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Gr/Font/FntConvert.h"
#include "Engine/Gr/Font/FntFont.h"
#include "Engine/Gr/Font/FntTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Milliseconds as the font code sees them. Time stands still unless a test adds to it, which makes
// the eviction limits exact.
uint32_t g_clock = 1000;
uint32_t TestClock() {
    return g_clock;
}

// UTF-16 never needs more units than UTF-8 has bytes, so size() + 1 holds any result and its
// terminator. The second resize cuts the string to the length the conversion returned.
std::u16string Wide(const std::string& text) {
    std::u16string wide(text.size() + 1, u'\0');
    wide.resize(StrFromUtf8(wide.data(), text.c_str(), unsigned(wide.size())));
    return wide;
}

// Every test gets a fresh built-in font and a clock back at 1000. The clock hook is removed
// afterwards so it does not outlive the test.
class GrFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_clock = 1000;
        GrFontSetClock(TestClock);
        m_builtin = GrFontCreateBuiltin();
    }
    void TearDown() override {
        GrFontClose(m_builtin);
        GrFontSetClock(nullptr);
    }

    // Measures with a limit too large to matter and checks that every unit was counted. Measuring
    // also loads the ranges the text needs, so some tests call this just for that effect.
    float Width(HGrFont font, const std::u16string& text, uint32_t flags = 0, float height = 21) {
        float width = -1;
        uint32_t chars = 0;
        GrFontMeasure(font, text.c_str(), uint32_t(text.size()), 1e9f, height, flags, &chars, &width);
        EXPECT_EQ(chars, text.size());
        return width;
    }

    HGrFont m_builtin = nullptr;
};

TEST_F(GrFontTest, FontWithoutDerivationKeepsPlainShading) {
    CGrFont* font = FntFontFrom(m_builtin);
    FntFontUpdateMetrics(font);
    EXPECT_EQ(font->m_shade[0], 0);
    EXPECT_EQ(font->m_shade[1], 255);
    EXPECT_EQ(font->m_shade[2], 255);
    EXPECT_EQ(font->m_shade[3], 255);
    // 44 / 24 is 1 in whole numbers, and the space width below is 24 / 4 = 6.
    EXPECT_EQ(font->m_spacing, (21u + 23) / 24);
    EXPECT_EQ(font->m_spaceWidth, (21u + 3) / 4);
    const GrFontMetrics metrics = GrFontGetMetrics(m_builtin);
    EXPECT_EQ(metrics.maxGlyphWidth, 18u);
    EXPECT_EQ(metrics.cellHeight, 21u);
}

TEST_F(GrFontTest, SpacesMeasureTheirWidthScaledToTheHeight) {
    // Four spaces of 6 units make 24 pixels at the cell height; at twice the height each takes 12.
    EXPECT_FLOAT_EQ(Width(m_builtin, u"    "), 4 * 6.0f);
    EXPECT_FLOAT_EQ(Width(m_builtin, u"    ", 0, 42), 4 * 12.0f);
}

TEST_F(GrFontTest, HotkeyUnderscoreCountsButTakesNoRoom) {
    uint32_t chars = 0;
    float width = 0;
    GrFontMeasure(m_builtin, u"_Word", 5, 1e9f, 21, GR_TEXT_HOTKEY, &chars, &width);
    // The marker is counted as consumed, so a caller stepping through the text by chars does not
    // lose its place.
    EXPECT_EQ(chars, 5u);
    EXPECT_FLOAT_EQ(width, Width(m_builtin, u"Word"));
    // Without the flag the underscore is a glyph of its own.
    EXPECT_GT(Width(m_builtin, u"_Word"), width);
}

TEST_F(GrFontTest, WidthLimitStopsBeforeTheGlyphThatCrossesIt) {
    const float hell = Width(m_builtin, u"Hell");
    const float hello = Width(m_builtin, u"Hello");
    ASSERT_LT(hell, hello);
    uint32_t chars = 0;
    float width = 0;
    // One pixel short of the full word: the last letter is left out whole, and the width is that
    // of the four letters kept, not the limit.
    GrFontMeasure(m_builtin, u"Hello", 5, hello - 1, 21, 0, &chars, &width);
    EXPECT_EQ(chars, 4u);
    EXPECT_FLOAT_EQ(width, hell);
    // A limit equal to the width still fits everything; the comparison is not strict.
    GrFontMeasure(m_builtin, u"Hello", 5, hello, 21, 0, &chars, &width);
    EXPECT_EQ(chars, 5u);
    // The length ends the text here, not the limit, and the width pointer may be null.
    GrFontMeasure(m_builtin, u"Hello", 3, 1e9f, 21, 0, &chars, nullptr);
    EXPECT_EQ(chars, 3u);
}

TEST_F(GrFontTest, KerningTucksLettersTogether) {
    // "AV" sits closer than the two letters side by side; digits, which have
    // no profile, never overlap.
    EXPECT_LT(Width(m_builtin, u"AV"), Width(m_builtin, u"A") + Width(m_builtin, u"V"));
    // Each digit brings its own spacing, so without kerning two of them measure exactly twice one.
    EXPECT_FLOAT_EQ(Width(m_builtin, u"11"), 2 * Width(m_builtin, u"1"));
    // Bold adds a pixel of spacing after each letter.
    EXPECT_GT(Width(m_builtin, u"mmmm", GR_TEXT_BOLD), Width(m_builtin, u"mmmm"));
}

// One pass gives every prefix's width as measuring it alone does, and each
// start it reports lets a layout of the rest place every unit where the
// whole line places it.
TEST_F(GrFontTest, PensGiveEveryPrefixWidthAndStartsThatKeepThePlaces) {
    struct Case {
        const char* text;
        uint32_t flags;
    };
    const Case kCases[] = {
        {"Hello, Wavy World: AVATAR To you, Tom.", 0},
        {"The quick brown fox jumps over the lazy dog", GR_TEXT_BOLD},
        {"TTTTTTTToooooooo\"j'y vais\" 1111 AVAVAVAVAV", 0},
        {"_File _Edit _View _Help and __more_", GR_TEXT_HOTKEY},
    };
    // Guards against an empty pass: if every start were reported as negative, the loop below would
    // check no layout at all.
    uint32_t startsChecked = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::u16string text = Wide(c.text);
        const uint32_t n = uint32_t(text.size());
        // The fill value -2 is no valid width, so an entry the call failed to write shows up in
        // the comparison. A negative start means the layout cannot be restarted at that unit.
        std::vector<float> widths(n, -2), starts(n, -2);
        GrFontMeasurePens(m_builtin, text.c_str(), n, 21, c.flags, 0, false, widths.data(), starts.data());
        CGrFont* font = FntFontFrom(m_builtin);
        uint32_t chars, covered;
        std::vector<FntPlaced> whole;
        // The reference layout of the whole line. Every tail laid out below must land on these
        // places once moved by its start.
        FntLayout(font, text.c_str(), n, c.flags, UINT64_MAX, &chars, &covered, &whole);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t fit = 0;
            float width = -1;
            GrFontMeasure(m_builtin, text.c_str(), i + 1, 1e9f, 21, c.flags, &fit, &width);
            EXPECT_FLOAT_EQ(widths[i], width) << "prefix " << i + 1;
            if (starts[i] < 0)
                continue;
            // Laid out from unit i on at the start: the places of the whole
            // line's last units (the height is the cell's: one unit a pixel).
            ++startsChecked;
            std::vector<FntPlaced> tail;
            FntLayout(font, text.c_str() + i, n - i, c.flags, UINT64_MAX, &chars, &covered, &tail);
            ASSERT_LE(tail.size(), whole.size());
            // Both lists end with the same unit, so they are matched from the back: with 38 places
            // in the whole and 30 in the tail, tail[0] belongs to whole[8].
            const size_t skip = whole.size() - tail.size();
            for (size_t k = 0; k < tail.size(); ++k)
                EXPECT_EQ(float(tail[k].left) + starts[i], float(whole[skip + k].left)) << "from " << i << " unit " << k;
            // The width must agree too: what the tail covers plus its start is the pen after the
            // last unit.
            EXPECT_FLOAT_EQ(float(covered) + starts[i], widths[n - 1]) << "from " << i;
        }
    }
    EXPECT_GT(startsChecked, 10u);
}

// A measure answered from the pens fits what laying the text out fits, at
// limits on and beside every pen, with hot-key marks and a terminator, at
// heights that are and are not the cell's.
TEST_F(GrFontTest, AMeasureFromThePensIsTheLaidOutOne) {
    // Holds a u16string instead of a char pointer because one case has a terminator in the middle,
    // which a C string could not carry.
    struct Case {
        std::u16string text;
        uint32_t flags;
    };
    const Case kCases[] = {
        {Wide("Hello, Wavy World: AVATAR To you, Tom."), 0},
        {Wide("_File _Edit __more_ TTTToooo"), GR_TEXT_HOTKEY},
        {Wide("AVAV") + u'\0' + Wide("AVAV"), GR_TEXT_BOLD},
    };
    for (const Case& c : kCases) {
        // The second height makes the scale a fraction, so rounding between units and pixels comes
        // into play.
        for (const float height : {21.0f, 13.7f}) {
            SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " at " + std::to_string(height));
            const uint32_t n = uint32_t(c.text.size());
            std::vector<float> pens(n);
            // The pens are taken at the same height that the limits and both measures use.
            GrFontMeasurePens(m_builtin, c.text.c_str(), n, height, c.flags, 0, false, pens.data(), nullptr);
            // One step more than there are units: i = 0 tries limits around zero, some of them
            // negative, where nothing has been placed yet.
            for (uint32_t i = 0; i <= n; ++i) {
                for (const float d : {-0.6f, -0.4f, 0.0f, 0.4f, 0.6f}) {
                    // The offset is in cell units and scaled to pixels: 0.6 at height 13.7 is
                    // about 0.39. The values lie on both sides of half a unit, where rounding
                    // would change which unit still fits.
                    const float limit = (i ? pens[i - 1] : 0) + d * height / 21;
                    uint32_t fit = 0, fitFromPens = 0;
                    float width = 0, widthFromPens = 0;
                    GrFontMeasure(m_builtin, c.text.c_str(), n, limit, height, c.flags, &fit, &width);
                    ASSERT_TRUE(GrFontMeasureFromPens(m_builtin, c.text.c_str(), n, pens.data(), 0, limit, height,
                                                      &fitFromPens, &widthFromPens));
                    ASSERT_EQ(fitFromPens, fit) << "limit " << limit;
                    // Compared exactly, not within float tolerance: the two ways of measuring must
                    // give the same bits to be interchangeable.
                    ASSERT_EQ(widthFromPens, width) << "limit " << limit;
                }
            }
        }
    }
}

TEST(FntPen, PlacesAndAdvancesByTheRules) {
    const FntKernProfile plain = {{0, 0, 0, 0}, {5, 5, 5, 5}, 0};
    // A wide top (like T) and a low bowl (like o).
    const FntKernProfile tee = {{0, 3, 3, 3}, {9, 3, 3, 3}, 1};
    const FntKernProfile bowl = {{0, 0, 1, 1}, {0, 0, 6, 6}, 1};
    // Starts with everything at zero. Each expectation below depends on the calls before it, so
    // the order of the steps is part of the test.
    FntPen pen{};
    EXPECT_EQ(pen.Place(plain, 1, false), 1u);
    // Placed at 1 with a right edge of 5 in each quarter, the pen moves to 6; one unit of spacing
    // then puts the next letter at 7.
    EXPECT_EQ(pen.Advance(plain, 0), 6u);
    EXPECT_EQ(pen.Place(tee, 1, false), 7u);
    EXPECT_EQ(pen.Advance(tee, 1), 17u);  // the bar reaches 8 + 9
    // The bowl tucks under the bar: its quarters 2 and 3 only meet the stem.
    const uint32_t left = pen.Place(bowl, 0, true);
    // Without the tuck the letter could not start before 17, where the bar ends.
    EXPECT_LT(left, 17u);
    // Has to be worked out before Space is called, since Space moves the pen and the edges. A
    // space starts behind the furthest of them, so nothing tucks under a letter across it.
    const uint32_t reach = std::max({pen.pos, pen.edge[0], pen.edge[1], pen.edge[2], pen.edge[3]});
    EXPECT_EQ(pen.Space(6), reach);
    EXPECT_EQ(pen.pos, reach + 6);
    EXPECT_EQ(pen.edge[3], reach + 6);
}

TEST_F(GrFontTest, MissingRangeFileIsLoggedOnceAndItsCharactersTakeTheSpaceWidth) {
    // Created before the first measure so that it catches the message logged when loading fails.
    FntTestLog log;
    HGrFont font = GrFontCreate(false, {18, 21});
    GrFontAddRange(font, 0x400, 0x460, u"/nonexistent/cyrillic.fnt");
    // Two characters at the space width of (21 + 3) / 4 = 6 each.
    EXPECT_FLOAT_EQ(Width(font, u"\u0416\u0416"), 12.0f);
    EXPECT_FLOAT_EQ(Width(font, u"\u0416"), 6.0f);
    // Three lookups in two measures have needed the range by now, yet there is one message: the
    // failed state stops further attempts.
    EXPECT_EQ(log.Count("Failed to load font range 0x400 - 0x460"), 1u);
    EXPECT_EQ(FntFontFrom(font)->m_ranges[0].state, FNT_RANGE_FAILED);
    GrFontClose(font);
}

TEST_F(GrFontTest, RangeFilesLoadOnDemandAndReloadAfterAFlush) {
    TestTempFolder folder;
    const std::vector<uint8_t> records = FntTestBoxRange('A', 'E', 5, 10, 4);
    ASSERT_TRUE(TestWriteFile(folder.Path("abcd.fnt"), std::string(records.begin(), records.end())));
    HGrFont font = GrFontCreate(false, {8, 16});
    GrFontAddRange(font, 'A', 'E', Wide(folder.Path("abcd.fnt")).c_str());
    CGrFont* object = FntFontFrom(font);
    // Adding a range only registers its path. The file is first read when a measure needs one of
    // its characters.
    EXPECT_EQ(object->m_ranges[0].state, FNT_RANGE_NOT_LOADED);
    // Boxes of 5 with spacing 1 before each: ink at 1 .. 5 and 7 .. 11.
    EXPECT_FLOAT_EQ(Width(font, u"AB", 0, 16), 12.0f);
    EXPECT_EQ(object->m_ranges[0].state, FNT_RANGE_LOADED);

    // Exactly at the limit. The frame update comes before the flush so that the flush judges age
    // by the new time.
    g_clock += GR_FONT_FLUSH_MS;
    GrFontFrameUpdate();
    GrFontFlushRanges();
    EXPECT_EQ(object->m_ranges[0].state, FNT_RANGE_LOADED);  // not more than 5 minutes yet
    // One millisecond more crosses the limit, which shows that the comparison is strict.
    g_clock += 1;
    GrFontFrameUpdate();
    GrFontFlushRanges();
    EXPECT_EQ(object->m_ranges[0].state, FNT_RANGE_EVICTED);
    // An evicted range is read again from its file on the next use, so the temporary folder has to
    // live until here.
    EXPECT_FLOAT_EQ(Width(font, u"AB", 0, 16), 12.0f);
    EXPECT_EQ(object->m_ranges[0].state, FNT_RANGE_LOADED);
    GrFontClose(font);
}

// File ids in the order they were asked for. Global because the download hook is a plain function
// without a context argument.
std::vector<uint32_t> g_downloads;
bool RecordDownload(uint32_t fileId) {
    g_downloads.push_back(fileId);
    return true;
}

TEST_F(GrFontTest, RangeFileNotYetInTheArchiveIsAskedForOnceAndDrawnWhenItArrives) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    // Global, so entries from an earlier run in the same process have to go first.
    g_downloads.clear();
    GrFontSetDownloadFunc(RecordDownload);
    FntTestLog log;

    constexpr uint32_t kFileId = 0x2345;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(kFileId, path);
    HGrFont font = GrFontCreate(false, {8, 16});
    GrFontAddRange(font, 'A', 'E', path);
    CGrFont* object = FntFontFrom(font);
    // A running total that other tests may have raised, so only the difference is checked at the
    // end.
    const uint32_t streamed = GrFontGetStreamedRanges();
    // Missing: drawn as spaces, asked for once, tried again on later frames;
    // text that asks for it learns that it waits.
    uint32_t lookups = GrFontGetWaitingLookups();
    // Two spaces of (16 + 3) / 4 = 4 each stand in for the letters.
    EXPECT_FLOAT_EQ(Width(font, u"AB", 0, 16), 8.0f);
    // Only a change in the counter matters. Text built while it moved holds placeholder spaces and
    // would need building again.
    EXPECT_NE(GrFontGetWaitingLookups(), lookups);
    lookups = GrFontGetWaitingLookups();
    Width(m_builtin, u"AB", 0, 16);
    EXPECT_EQ(GrFontGetWaitingLookups(), lookups);  // a font without streamed ranges never waits
    // A new frame allows another attempt at the file. The attempt still fails, but must not send a
    // second download request.
    ++g_clock;
    GrFontFrameUpdate();
    EXPECT_FLOAT_EQ(Width(font, u"AB", 0, 16), 8.0f);
    EXPECT_EQ(g_downloads, std::vector<uint32_t>{kFileId});
    // Not loaded rather than failed: a missing streamed file is expected to arrive, so the range
    // stays open to later attempts.
    EXPECT_EQ(object->m_ranges[0].state, FNT_RANGE_NOT_LOADED);

    // The download layer stores the file; a later frame update reads it
    // without any text asking again (the read may complete in the
    // background, so frames poll it).
    const std::vector<uint8_t> records = FntTestBoxRange('A', 'E', 5, 10, 4);
    HFile file = FileOpenId(kFileId, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, records.data(), uint32_t(records.size())));
    // Closed before the polling starts, so the frames below look for a finished file.
    HandleClose(HandleRecOf(file));
    // Polled a millisecond apart for up to ten seconds: on a loaded machine
    // the background read can take far longer than a few thousand yields.
    for (int i = 0; i < 10000 && object->m_ranges[0].state != FNT_RANGE_LOADED; ++i) {
        // Each round is a new frame with a new time, since attempts are spread over frames.
        ++g_clock;
        GrFontFrameUpdate();
        if (object->m_ranges[0].state != FNT_RANGE_LOADED)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(object->m_ranges[0].state, FNT_RANGE_LOADED);
    // Taken after loading: measuring now must leave the counter alone, as nothing waits any more.
    lookups = GrFontGetWaitingLookups();
    EXPECT_FLOAT_EQ(Width(font, u"AB", 0, 16), 12.0f);
    EXPECT_EQ(GrFontGetWaitingLookups(), lookups);
    EXPECT_EQ(GrFontGetStreamedRanges(), streamed + 1);
    EXPECT_EQ(g_downloads.size(), 1u);
    EXPECT_EQ(log.Count("Failed to load font range"), 0u);
    // Loaded, it is no longer looked for: a flush evicts it for good.
    g_clock += GR_FONT_FLUSH_MS + 1;
    GrFontFrameUpdate();
    GrFontFlushRanges();
    // The second update after the flush is the point: it would bring the range back if frames
    // still polled for it.
    GrFontFrameUpdate();
    EXPECT_EQ(object->m_ranges[0].state, FNT_RANGE_EVICTED);
    GrFontClose(font);
    // The hook is global and must not stay set for the tests that follow.
    GrFontSetDownloadFunc(nullptr);
}

TEST_F(GrFontTest, MalformedRangeFileIsRefusedWithALogLine) {
    TestTempFolder folder;
    std::vector<uint8_t> records = FntTestBoxRange('A', 'E', 5, 10, 4);
    const std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(records.begin(), records.end() - 1),  // cut short
        [&] {
            // Well-formed records, but twice as many as the range has characters, so the count is
            // what gets refused.
            std::vector<uint8_t> more = records;
            more.insert(more.end(), records.begin(), records.end());  // more glyphs than characters
            return more;
        }(),
        std::vector<uint8_t>(16, 0xFF),
    };
    // Each round has its own log and its own font: the message count starts at zero and no failed
    // state carries over from the previous bytes.
    for (const std::vector<uint8_t>& bytes : bad) {
        FntTestLog log;
        ASSERT_TRUE(TestWriteFile(folder.Path("bad.fnt"), std::string(bytes.begin(), bytes.end())));
        HGrFont font = GrFontCreate(false, {8, 16});
        GrFontAddRange(font, 'A', 'E', Wide(folder.Path("bad.fnt")).c_str());
        EXPECT_FLOAT_EQ(Width(font, u"AB", 0, 16), 8.0f);  // two spaces of (16 + 3) / 4
        EXPECT_EQ(log.Count("Font range 0x41 - 0x45 is malformed"), 1u);
        EXPECT_EQ(FntFontFrom(font)->m_ranges[0].state, FNT_RANGE_FAILED);
        GrFontClose(font);
    }
}

TEST_F(GrFontTest, DerivedShadingComesFromTheGlyphs) {
    TestTempFolder folder;
    const std::vector<uint8_t> records = FntTestBoxRange('A', 'E', 5, 10, 4);
    ASSERT_TRUE(TestWriteFile(folder.Path("abcd.fnt"), std::string(records.begin(), records.end())));
    HGrFont font = GrFontCreate(true, {8, 16});
    GrFontAddRange(font, 'A', 'E', Wide(folder.Path("abcd.fnt")).c_str());
    // Called only to load the range. The derived shading is taken from loaded glyphs, so this must
    // come before the metrics update.
    Width(font, u"A", 0, 16);
    CGrFont* object = FntFontFrom(font);
    FntFontUpdateMetrics(object);
    // Only full coverage: the middle values fall back to their ranges' ends.
    EXPECT_EQ(object->m_shade[0], 0);
    EXPECT_EQ(object->m_shade[2], 1);
    EXPECT_EQ(object->m_shade[3], 255);
    // (16 + 23) / 24 is 1 in whole numbers.
    EXPECT_EQ(object->m_spacing, 1u);
    GrFontClose(font);
}

// ---------------------------------------------------------------------------
// Bands, ramps and converters

TEST(FntBand, WideTextTakesOverlappingBandsOnOnePage) {
    const float pos[3] = {0, 0, 0};
    const float clip[4] = {-1e6f, -1e6f, 1e6f, 1e6f};
    FntBandLayout layout;
    FntBandLayoutMake(21, pos, clip, 600, 21, &layout);
    // The smallest power of two that holds 21 rows.
    EXPECT_EQ(layout.bandHeight, 32u);
    EXPECT_EQ(layout.bandWidth, 256u);
    EXPECT_EQ(layout.bandCount, 3u);
    EXPECT_EQ(layout.pageCount, 1u);
    EXPECT_EQ(layout.lastPageWidth, 256u);
    // Three bands of 32 rows need 96, which the page height rounds up to 128.
    EXPECT_EQ(layout.lastPageHeight, 128u);
    FntBandClip previous, band;
    ASSERT_TRUE(FntBandGetClip(layout, 0, &previous));
    for (uint32_t i = 1; i < 3; ++i) {
        ASSERT_TRUE(FntBandGetClip(layout, i, &band));
        // Neighbouring bands share one column, so filtering at the seam finds the same texels on
        // both sides.
        EXPECT_EQ(band.x0, previous.x1 - 1);
        previous = band;
    }
    // After the loop this is the third band. It ends at 601, one column beyond the 600 of the
    // text.
    EXPECT_EQ(band.x1, 601u);
    EXPECT_FALSE(FntBandGetClip(layout, 3, &band));
    uint32_t page, row;
    FntBandGetPlace(layout, 2, &page, &row);
    EXPECT_EQ(page, 0u);
    // Bands are stacked down the page, so the third starts at row 2 * 32.
    EXPECT_EQ(row, 64u);
}

TEST(FntBand, ClippingCutsColumnsAndRows) {
    const float pos[3] = {10, 20, 0};
    // The clip is in the same coordinates as pos, while the expected values count from the text's
    // own corner. With the text at x = 10, a clip of 30 to 70 leaves columns 20 to 60; with y =
    // 20, a clip of 25 to 35 leaves rows 5 to 15. The last clip starts at 200, beyond the text's
    // end at 110.
    struct Case {
        float clip[4];
        bool empty;
        uint32_t x0, y0, x1, y1;
    };
    // 100 x 20 pixels drawn at height 20 (one unit per pixel).
    const Case cases[] = {
        {{-1e6f, -1e6f, 1e6f, 1e6f}, false, 0, 0, 100, 20},
        {{30, -1e6f, 70, 1e6f}, false, 20, 0, 60, 20},
        {{-1e6f, 25, 1e6f, 35}, false, 0, 5, 100, 15},
        {{200, -1e6f, 300, 1e6f}, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FntBandLayout layout;
        FntBandLayoutMake(20, pos, c.clip, 100, 20, &layout);
        EXPECT_EQ(layout.empty, c.empty);
        if (c.empty)
            continue;
        EXPECT_EQ(layout.x0, c.x0);
        EXPECT_EQ(layout.y0, c.y0);
        EXPECT_EQ(layout.x1, c.x1);
        EXPECT_EQ(layout.y1, c.y1);
    }
}

TEST(FntColor, PlainShadingIsTheColourWithScaledAlpha) {
    const uint8_t shade[4] = {0, 255, 255, 255};
    // Both ends, their neighbours and the middle. For 128 the alpha is 128 * 128 / 255 = 64 after
    // truncation, for 254 it is 127.
    for (uint32_t i : {0u, 1u, 128u, 254u, 255u}) {
        const uint32_t argb = FntColorRampArgb(0x80C08040, shade, 0, i);
        EXPECT_EQ(argb & 0xFFFFFF, 0xC08040u);
        EXPECT_EQ(argb >> 24, i == 255 ? 0x80u : 0x80u * i / 255);
        EXPECT_EQ(FntColorRampArgb(0x80C08040, shade, 1, i), argb);  // row 1 blends over no shadow
    }
    // Full shadow under empty coverage is black at the text's alpha.
    EXPECT_EQ(FntColorRampArgb(0xFFC08040, shade, 16, 0), 0xF0000000u);
}

TEST(FntColor, RampsAreSharedAndAgeOut) {
    // Drops the ramps that earlier tests left in the shared cache; the counts below would be off
    // otherwise.
    FntColorAgeRamps(true);
    const FntRamp* ramp = FntColorGetRamp(GR_FORMAT_A4R4G4B4, 0xFFFFFFFF, 0xFF00, 0xFFFF);
    // The same pointer, not just equal contents: equal requests share one ramp.
    EXPECT_EQ(FntColorGetRamp(GR_FORMAT_A4R4G4B4, 0xFFFFFFFF, 0xFF00, 0xFFFF), ramp);
    EXPECT_EQ(ramp->ramp[255], 0xFFFFu);
    // Even at zero coverage the colour stays white and only alpha is 0, so blending at glyph edges
    // does not pull in black.
    EXPECT_EQ(ramp->ramp[0], 0x0FFFu);
    EXPECT_EQ(FntColorRampCount(), 1u);
    for (uint32_t frame = 0; frame < 6000; ++frame)
        FntColorAgeRamps(false);
    EXPECT_EQ(FntColorRampCount(), 1u);
    // A ramp survives 6000 ageings without use, and the next one removes it. The pointer from
    // above is no longer used past this point.
    FntColorAgeRamps(false);
    EXPECT_EQ(FntColorRampCount(), 0u);
}

TEST(FntConvert, UnknownEffectMixIsLoggedAndConvertedPlainly) {
    FntTestLog log;
    const FntRamp* ramp = FntColorGetRamp(GR_FORMAT_A4R4G4B4, 0xFFFFFFFF, 0xFF00, 0xFFFF);
    // Four by four pixels: column 1 is covered in row 0, columns 0 and 1 in row 1, and the rest is
    // empty.
    const uint8_t band[16] = {0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t* const bandBits[] = {band};
    uint16_t plain[16], mixed[16];
    uint8_t* const plainBits[] = {reinterpret_cast<uint8_t*>(plain)};
    uint8_t* const mixedBits[] = {reinterpret_cast<uint8_t*>(mixed)};
    FontConvert(plainBits, 0, 0, 4, bandBits, 4, 4, 1, 0, ramp, 2);
    EXPECT_TRUE(log.Take().empty());
    FontConvert(mixedBits, 0, 0, 4, bandBits, 4, 4, 1, FNT_EFFECT_OUTLINE | FNT_EFFECT_SHADOW, ramp, 2);
    EXPECT_EQ(log.Count("FontConvert(): No converter available for effects 0x18"), 1u);
    // The unknown mix falls back to the converter without effects, so the two results are
    // identical.
    EXPECT_EQ(memcmp(plain, mixed, sizeof(plain)), 0);
    // The shadow darkens the pixel below and right of a covered one.
    FontConvert(mixedBits, 0, 0, 4, bandBits, 4, 4, 1, FNT_EFFECT_SHADOW, ramp, 2);
    // Row 1, column 2 is uncovered, but the pixel above and to the left of it is covered. That
    // selects ramp row 16, full shadow, at coverage 0.
    EXPECT_EQ(mixed[4 + 2], ramp->ramp[16 * 256 + 0]);
    EXPECT_EQ(mixed[1], plain[1]);
    // Bold widens to the right.
    FontConvert(mixedBits, 0, 0, 4, bandBits, 4, 4, 1, FNT_EFFECT_BOLD, ramp, 2);
    // Column 2 of row 0 takes the coverage of column 1 beside it. Column 3 stays empty, so the
    // widening is one pixel.
    EXPECT_EQ(mixed[2], ramp->ramp[255]);
    EXPECT_EQ(mixed[3], ramp->ramp[0]);
}

// ---------------------------------------------------------------------------
// Text models

TEST_F(GrFontTest, ModelOfOneLineIsOneQuadOnOneSheetRectangle) {
    const float pos[3] = {10, 20, 0.5f};
    const float clip[4] = {0, 0, 1000, 1000};
    const std::u16string text = u"Hello, World";
    const float width = Width(m_builtin, text);
    HGrTextModel handle =
        GrFontBuildModel(m_builtin, text.c_str(), uint32_t(text.size()), 21, pos, clip, 0xFFF0F0F0, 0);
    CGrTextModel* model = GrTextModelGet(handle);
    ASSERT_EQ(model->m_pages.Count(), 1u);
    ASSERT_EQ(model->m_vertices.Count(), 4u);
    EXPECT_EQ(model->m_indices.Count(), 6u);
    const FntVertex* v = model->m_vertices.Ptr();
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[2].y, 20);
    // Vertex 0 is a top corner: y runs up, and 20 + 21 = 41.
    EXPECT_FLOAT_EQ(v[0].y, 41);
    EXPECT_FLOAT_EQ(v[1].x, 10 + width + 1);  // the band's columns -1 .. width
    EXPECT_FLOAT_EQ(v[0].z, 0.5f);
    ASSERT_EQ(GrFontSheetCount(), 1u);
    CIGrRectangleSheet* sheet = GrFontGetSheet(0);
    const GrSheetRect rect = model->m_pages[0].texture->Rect();
    // 21 rows are used, and 4 * (21 / 4) + 4 = 24.
    EXPECT_EQ(rect.y1 - rect.y0, 24u);  // the rows used, in steps of 4
    // The left edge samples the centre of the rectangle's first texel on a sheet 256 wide.
    EXPECT_FLOAT_EQ(v[0].u, (rect.x0 + 0.5f) / 256);
    EXPECT_LT(sheet->FreeTexels(), sheet->RootTexels());

    // Some pixels of the glyphs are opaque, and nothing lies outside the text.
    const CGrSheetData* data = sheet->Data();
    // Rows of the sheet are 256 pixels apart, whatever the width of the rectangle. The top four
    // bits of each 16-bit pixel are its alpha.
    const uint16_t* pixels = reinterpret_cast<const uint16_t*>(data->Bits()[0]);
    uint32_t opaque = 0;
    for (uint32_t y = rect.y0; y < rect.y1; ++y)
        for (uint32_t x = rect.x0; x < rect.x1; ++x)
            opaque += (pixels[y * 256 + x] >> 12) == 15;
    EXPECT_GT(opaque, 50u);

    GrTextQuad quad;
    ASSERT_EQ(GrTextModelGetQuads(model, 0, &quad, 1), 1u);
    EXPECT_FLOAT_EQ(quad.x0, 10);
    EXPECT_FLOAT_EQ(quad.y0, 20);
    EXPECT_FLOAT_EQ(quad.x1, v[1].x);
    EXPECT_FLOAT_EQ(quad.y1, 41);
    EXPECT_FLOAT_EQ(quad.s0, v[0].u);
    EXPECT_FLOAT_EQ(quad.t1, v[3].v);
    EXPECT_LT(quad.s0, quad.s1);
    EXPECT_LT(quad.t0, quad.t1);  // sheet rows run down, y runs up
    // A page past the last one gives no quads instead of an error.
    EXPECT_EQ(GrTextModelGetQuads(model, 1, &quad, 1), 0u);

    GrTextModelClose(handle);
    // Closing the model releases its texture, and with no other model alive the sheet is empty
    // again.
    EXPECT_EQ(sheet->FreeTexels(), sheet->RootTexels());
}

TEST_F(GrFontTest, ModelOutsideItsClipHasNoQuads) {
    const float pos[3] = {10, 20, 0};
    const float clip[4] = {500, 0, 1000, 1000};
    HGrTextModel handle = GrFontBuildModel(m_builtin, u"Hello", 5, 21, pos, clip, 0xFFFFFFFF, 0);
    // The text starts at 10 and ends well before the clip's left edge at 500. The handle is still
    // valid and has to be closed.
    EXPECT_EQ(GrTextModelGet(handle)->m_pages.Count(), 0u);
    EXPECT_EQ(GrTextModelGet(handle)->m_vertices.Count(), 0u);
    GrTextModelClose(handle);
}

TEST_F(GrFontTest, WideTextIsCutIntoBandsThatMeet) {
    std::u16string text;
    // Grows the text until it needs at least three bands: two bands 256 wide cannot cover 700
    // columns.
    while (Width(m_builtin, text) < 700)
        text += u"The quick brown fox ";
    const float pos[3] = {0, 0, 0};
    const float clip[4] = {-1e6f, -1e6f, 1e6f, 1e6f};
    HGrTextModel handle = GrFontBuildModel(m_builtin, text.c_str(), uint32_t(text.size()), 21, pos, clip,
                                           0xFFFFFFFF, GR_TEXT_GLOW);
    CGrTextModel* model = GrTextModelGet(handle);
    ASSERT_EQ(model->m_pages.Count(), 1u);
    const uint32_t quads = model->m_vertices.Count() / 4;
    EXPECT_GE(quads, 3u);
    // Compares the top left corner of each quad with the top right corner of the one before. For q
    // = 1 these are vertices 4 and 1; a difference would show as a gap or a double edge.
    for (uint32_t q = 1; q < quads; ++q)
        EXPECT_FLOAT_EQ(model->m_vertices[q * 4].x, model->m_vertices[q * 4 - 3].x);
    // The seventh index opens the second quad, whose vertices start at 4 within the page.
    EXPECT_EQ(model->m_indices[6], 4);
    GrTextModelClose(handle);
}

TEST_F(GrFontTest, HotkeyUnderlinesTheMarkedLetterInTheCellsLastRow) {
    const float pos[3] = {0, 0, 0};
    const float clip[4] = {-1e6f, -1e6f, 1e6f, 1e6f};
    HGrTextModel handle = GrFontBuildModel(m_builtin, u"_Word", 5, 21, pos, clip, 0xFFFFFFFF, GR_TEXT_HOTKEY);
    CGrTextModel* model = GrTextModelGet(handle);
    ASSERT_EQ(model->m_pages.Count(), 1u);
    const GrSheetRect rect = model->m_pages[0].texture->Rect();
    const uint16_t* pixels = reinterpret_cast<const uint16_t*>(model->m_pages[0].texture->Data()->Bits()[0]);
    // Takes columns and rows relative to the model's rectangle, so the checks hold wherever the
    // sheet placed it.
    auto alpha = [&](uint32_t col, uint32_t row) {
        return pixels[(rect.y0 + row) * 256 + rect.x0 + col] >> 12;
    };
    // Row 20 is below every glyph's ink: only the underline of W (columns
    // from 1, the band's column 0 being the text's column -1) is there.
    uint32_t lit = 0, first = 0;
    for (uint32_t col = 0; col < rect.x1 - rect.x0; ++col) {
        // The counter goes up only for opaque pixels, since the left test is evaluated first, and
        // first is set only while the count is still zero.
        if (alpha(col, 20) == 15 && !lit++)
            first = col;
    }
    EXPECT_EQ(first, 1u);
    // The exact width of the letter is left open; 18 is the font's largest glyph width.
    EXPECT_GE(lit, 10u);
    EXPECT_LE(lit, 18u);
    GrTextModelClose(handle);
}

TEST_F(GrFontTest, SheetsAreSharedAndReusedAcrossModels) {
    const float pos[3] = {0, 0, 0};
    const float clip[4] = {-1e6f, -1e6f, 1e6f, 1e6f};
    std::vector<HGrTextModel> models;
    for (int i = 0; i < 20; ++i) {
        const std::u16string text = u"Label " + Wide(std::to_string(i));
        models.push_back(
            GrFontBuildModel(m_builtin, text.c_str(), uint32_t(text.size()), 21, pos, clip, 0xFFFFFFFF, 0));
    }
    EXPECT_EQ(GrFontSheetCount(), 1u);
    // Only a lower bound, because the count covers the whole frame and may include models built by
    // other tests.
    EXPECT_EQ(GrFontModelsBuiltThisFrame() >= 20, true);
    for (HGrTextModel model : models)
        GrTextModelClose(model);
    // With all twenty rectangles released the sheet is whole again, so its space can serve models
    // of any size.
    EXPECT_EQ(GrFontGetSheet(0)->FreeTexels(), GrFontGetSheet(0)->RootTexels());
}

}  // namespace
