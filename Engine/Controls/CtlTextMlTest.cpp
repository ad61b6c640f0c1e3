/*
 * Runs the markup walk over short texts with recording callbacks and compares the runs, pictures
 * and log lines it gives. The fixture's Walk() fills the arguments, passes a Recorder through ctl
 * and returns it, while a fixed picture source and font hooks keep archive files and real fonts
 * out. The sizes make for easy sums: by default a control of 400 by 1000 and a base height of 10,
 * with y growing upwards, so text starts at y 1000 and moves down towards 0. Log lines collect in
 * a queue that Logs() empties, so a test compares them walk by walk.
 */
#include "Engine/Controls/CtlTextMl.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Controls/CtlTextMlLinks.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrBuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CtlTextMl;

namespace {

// What the walk offered to one snippet call. rect and pen are the values on entry, before the
// snippet moves the pen.
struct RunRec {
    std::u16string text;
    MarkupState state;
    MathRect rect;
    MathVec2 pen;
};

struct PicRec {
    HGrMaterial material;
    MathVec2 pos, size, artSize, viewPos, viewSize;
};

struct Recorder {
    std::vector<RunRec> runs;
    std::vector<PicRec> pics;
    uint32_t limit = 0xFFFFFFFF;  // the most characters one snippet consumes
};

constexpr float kCharWidth = 8;

// Stands in for the text layout: a character is 8 wide and a row 10 high, and no line is broken.
// The pen is relative to the rect's left and top edge. A limit below the offered count plays the
// part of text that ran out of room.
void RecordSnippet(const MarkupState& state, const MathRect& rect, MathVec2* pen, MathRect* bounds,
                   uint32_t* count, const char16_t* text, void* ctl) {
    auto* rec = static_cast<Recorder*>(ctl);
    const uint32_t n = std::min(*count, rec->limit);
    // Recorded even when n is 0, so a refused run shows up as an empty text.
    rec->runs.push_back({{text, n}, state, rect, *pen});
    const float x0 = rect.x0 + pen->x;
    pen->x += kCharWidth * float(n);
    *bounds = {x0, rect.y1 + pen->y - 10, rect.x0 + pen->x, rect.y1 + pen->y};
    *count = n;
}

void RecordImage(const MarkupState&, HGrMaterial material, MathVec2 pos, MathVec2 size, MathVec2 artSize,
                 MathVec2 viewPos, MathVec2 viewSize, void* ctl) {
    static_cast<Recorder*>(ctl)->pics.push_back({material, pos, size, artSize, viewPos, viewSize});
}

// The link and hover colours differ from the ones the tests put in tags, so an inherited colour
// can be told from a given one.
MarkupState BaseState() {
    MarkupState state = {};
    state.anchorId = 0;
    state.linkColor = 0xff64beeb;
    state.linkTextFlags = 0x100;
    state.hoverColor = 0xff78d2ff;
    state.textStyle = -1;
    return state;
}

HGrMaterial FakeMaterial(uintptr_t n) {
    return reinterpret_cast<HGrMaterial>(n);
}

// File 5 is a picture, file 6 a file that is not one; others are missing.
PictureResult FakeSource(uint32_t fileId, HGrMaterial* material) {
    if (fileId == 6)
        return PICTURE_NOT_IMAGE;
    if (fileId != 5)
        return PICTURE_MISSING;
    *material = nullptr;  // nothing to close
    return PICTURE_OK;
}

// Style 1 is twice as high as the base height of 10 and the other styles equal to it, so a font
// change can be seen in the row position.
float FakeStyleHeight(uint32_t style) {
    return style == 1 ? 20.0f : 10.0f;
}

// Picture source, font hooks and bullet are settings outside the fixture, so TearDown() sets them
// back to null for the next test.
class CtlTextMlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = LogQueueCreate(0);
        SetPictureSource(FakeSource);
        static const FrameFontHooks hooks = {nullptr, nullptr, FakeStyleHeight};
        FrameSetFontHooks(&hooks);
    }
    void TearDown() override {
        FrameSetFontHooks(nullptr);
        SetPictureSource(nullptr);
        CtlTextMlSetBulletMaterial(nullptr, {}, {}, {}, {});
        LogQueueDestroy(m_log);
    }

    // Runs one pass and returns what it recorded; the bounds go to m_bounds. Without images the
    // walk gets no picture function at all, and limit applies to each snippet call rather than to
    // the whole text.
    Recorder Walk(const char16_t* text, bool images = false, std::vector<HGrMaterial> pictures = {},
                  uint32_t limit = 0xFFFFFFFF, MathRect rect = {0, 0, 400, 1000}, bool log = true) {
        Recorder rec;
        rec.limit = limit;
        MarkupArgs args = {};
        args.baseState = &m_base;
        args.baseHeight = 10;
        args.rect = rect;
        args.boundsOut = &m_bounds;
        args.text = text;
        args.images = pictures.data();
        args.imageCount = uint32_t(pictures.size());
        args.imageFunc = images ? RecordImage : nullptr;
        args.snippetFunc = RecordSnippet;
        args.ctl = &rec;
        args.logErrors = log;
        Markup(args);
        return rec;
    }

    // Taking the lines also empties the queue, so a later call sees just what was logged in
    // between.
    std::vector<std::string> Logs() { return TestLogTake(m_log); }

    MarkupState m_base = BaseState();
    MathRect m_bounds = {};
    LogQueue* m_log = nullptr;
};

std::vector<std::u16string> Texts(const Recorder& rec) {
    std::vector<std::u16string> texts;
    for (const RunRec& run : rec.runs)
        texts.push_back(run.text);
    return texts;
}

// The flag bits seen here are 1 for b, 0x80 for s and 0x100 for u, so text inside both u and s has
// 0x180. A quote with a number shows that many units as they stand, "<quote=3><b>c" the three of
// "<b>", and without a number the rest of the text. The colour tag takes its colour from the bare
// "="; with color= instead, the run is 0xffffffff and nothing is logged.
TEST_F(CtlTextMlTest, TagsSplitTheTextIntoStyledRuns) {
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> runs;
        std::vector<uint32_t> flags;
        std::vector<uint32_t> colors;
    };
    const Case kCases[] = {
        {u"a<b>b</b>c", {u"a", u"b", u"c"}, {0, 1, 0}, {0, 0, 0}},
        {u"x</b>y", {u"x", u"y"}, {0, 0}, {0, 0}},
        // Closing removes the newest entry of its kind wherever it stands.
        {u"<b><c=#ff0000>x</b>y", {u"x", u"y"}, {1, 0}, {0xffff0000, 0xffff0000}},
        {u"<u>a<s>b</u>c</s>", {u"a", u"b", u"c"}, {0x100, 0x180, 0x80}, {0, 0, 0}},
        {u"<quote=3><b>c", {u"<b>", u"c"}, {0, 0}, {0, 0}},
        {u"<quote>a<b>c</b>", {u"a<b>c</b>"}, {0}, {0}},
        {u"<B>x", {u"x"}, {1}, {0}},
        {u"<c color=#00ff00>x", {u"x"}, {0}, {0xffffffff}},
        {u"<c=0x8000ff00>x", {u"x"}, {0}, {0x8000ff00}},
        {u"<c=@ItemRare>x", {u"x"}, {0}, {0xffffd24f}},
        {u"<c=@warning>x", {u"x"}, {0}, {0xffed0002}},
        {u"a > b\n", {u"a > b\n"}, {0}, {0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        const Recorder rec = Walk(c.text);
        // An ASSERT, since the loop below indexes flags and colors by run.
        ASSERT_EQ(Texts(rec), c.runs);
        for (size_t i = 0; i < rec.runs.size(); ++i) {
            EXPECT_EQ(rec.runs[i].state.textFlags, c.flags[i]) << i;
            EXPECT_EQ(rec.runs[i].state.textColor, c.colors[i]) << i;
        }
        EXPECT_TRUE(Logs().empty());
    }
}

// A link with a colour but no hover colour gets the link colour raised by 30 per channel and
// capped at 255: 0x10 + 0x1e is 0x2e, and 0xf0 would pass 0xff. When the tag gives neither, both
// come from the base state. Without an id the link has -1.
TEST_F(CtlTextMlTest, LinksCarryTheirIdColoursAndText) {
    struct Case {
        const char16_t* text;
        int32_t id;
        uint32_t link, hover;
        std::u16string anchorText;
    };
    const Case kCases[] = {
        {u"<a=7 color=#101010>x", 7, 0xff101010, 0xff2e2e2e, u""},
        {u"<a color=#f0f0f0>x", -1, 0xfff0f0f0, 0xffffffff, u""},
        {u"<a=2 color=#101010 hoverColor=0x80123456>x", 2, 0xff101010, 0x80123456, u""},
        {u"<a=3 text=go there>x", 3, 0xff64beeb, 0xff78d2ff, u"go there"},
    };
    for (const Case& c : kCases) {
        const Recorder rec = Walk(c.text);
        ASSERT_EQ(rec.runs.size(), 1u);
        const MarkupState& s = rec.runs[0].state;
        EXPECT_EQ(s.inAnchor, 1u);
        EXPECT_EQ(s.anchorId, c.id);
        EXPECT_EQ(s.linkColor, c.link);
        EXPECT_EQ(s.hoverColor, c.hover);
        EXPECT_EQ(std::u16string(s.anchorText), c.anchorText);
    }
    EXPECT_TRUE(Logs().empty());
}

// The text= value is not what is listed: the "x" is dropped and the shown "here" is reported. Text
// between links is left out.
TEST_F(CtlTextMlTest, CollectedLinksGiveIdAndShownText) {
    const std::vector<CtlTextMlLinkText> expected = {{3, u"here"}};
    EXPECT_EQ(CtlTextMlCollectLinks(m_base, 10, u"Go <a=3 text=x>here</a>", true), expected);
    const std::vector<CtlTextMlLinkText> two = {{1, u"a"}, {-1, u"b"}};
    EXPECT_EQ(CtlTextMlCollectLinks(m_base, 10, u"<a=1>a</a> and <a>b</a>", true), two);
}

// The logged context ends at the first ">", which is why most expected lines have no closing
// quote; "<a text=" has no ">" and keeps it. A bad hex colour or coordinate gives two lines, first
// from the value's parser and then from the series, and the second one starts at the parameter's
// name.
TEST_F(CtlTextMlTest, MalformedTagsLogTheirExactLineAndTheWalkGoesOn) {
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> runs;
        std::vector<std::string> logs;
    };
    const Case kCases[] = {
        {u"<zz>abc", {u"abc"}, {"CtlTextMl::Markup() ERROR: Invalid tag name detected. Context: \"<zz>"}},
        {u"<bold>x",
         {u"x"},
         {"CtlTextMl::ConvertParamSeries() ERROR: Invalid parameter name detected. Context: \"old>"}},
        {u"<c color=#ff0000ff>x",
         {u"x"},
         {"CtlTextMl::ConvertParamSeries() ERROR: Invalid parameter name detected. Context: \"ff>"}},
        {u"<c=12,5>x",
         {u"x"},
         {"CtlTextMl::ConvertParamUnsigned() WARNING: An unexpected digit separator was found inside of text "
          "for an unsigned integer. If this is because of a numerical substitution being made during text "
          "decoding, please use \"[nosep]\" to remove these digit serperators. Context: \"12,5>",
          "CtlTextMl::ConvertParamSeries() ERROR: Invalid parameter name detected. Context: \",5>"}},
        {u"<c=#12x456>x",
         {u"x"},
         {"CtlTextMl::ConvertParamUnsigned() ERROR: A non-hex character was found in some text that should be a "
          "set of six hex digits. Both upper and lower case letters are accepted. Example of a correct number: "
          "\"#32F00d\". Context: \"#12x456>",
          "CtlTextMl::ConvertParamSeries() ERROR: Invalid unsigned integer detected. Context: \"=#12x456>"}},
        {u"<b=1 =2>x",
         {u"x"},
         {"CtlTextMl::ConvertParamSeries() WARNING: Redundant tag parameter found and ignored. Full Context: "
          "\"=1 =2>",
          "CtlTextMl::ConvertParamSeries() ERROR: Invalid parameter name detected. Context: \"2>"}},
        {u"<img halign=middle>x",
         {u"x"},
         {"CtlTextMl::ConvertParamSeries() ERROR: Unknown alignment name detected. Context: \"halign=middle>"}},
        {u"<img size=(32;32)>x",
         {u"x"},
         {"CtlTextMl::ConvertParamCoordinateFloat() ERROR: A dimension delimeter was expected, but could not be "
          "found. Context: \";32)>",
          "CtlTextMl::ConvertParamSeries() ERROR: Invalid coordinate format detected. Context: \"size=(32;32)>"}},
        {u"<img size=(32)>x",
         {u"x"},
         {"CtlTextMl::ConvertParamCoordinateFloat() ERROR: 2 dimensions were expected, but only 1 dimension(s) "
          "could be parsed out. Context: \"(32)>",
          "CtlTextMl::ConvertParamSeries() ERROR: Invalid coordinate format detected. Context: \"size=(32)>"}},
        {u"<img size=32>x",
         {u"x"},
         {"CtlTextMl::ConvertParamCoordinateFloat() ERROR: Coordinates must begin with a left parenthesis. "
          "Example: \"(200, 100)\" Context: \"32>",
          "CtlTextMl::ConvertParamSeries() ERROR: Invalid coordinate format detected. Context: \"size=32>"}},
        // A missing ")" does not swallow the text after the tag.
        {u"<img size=(3,4>xy",
         {u"xy"},
         {"CtlTextMl::ConvertParamCoordinateFloat() ERROR: 2 dimensions were expected, but the coordinate's end "
          "was not found after 2 dimensions were parsed out. Context: \"(3,4>",
          "CtlTextMl::ConvertParamSeries() ERROR: Invalid coordinate format detected. Context: \"size=(3,4>"}},
        {u"<a text=", {}, {"CtlTextMl::ConvertParamSeries() ERROR: Invalid text param. Context: \"text=\"."}},
        // An empty colour name does not take the text after the tag.
        {u"<c=@>abc def",
         {u"abc def"},
         {"CtlTextMl::ConvertParamSeries() ERROR: Invalid unsigned integer detected. Context: \"=@>"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(Texts(Walk(c.text)), c.runs);
        EXPECT_EQ(Logs(), c.logs);
    }
}

// TextSet() arms the gate and the first TakeLog() after it lets the errors through, so three
// passes over one text log one line. Setting the text again arms it again, even with the same
// text.
TEST_F(CtlTextMlTest, ErrorsAreLoggedOnlyOnThePassThatLogs) {
    CtlTextMlLogGate gate;
    gate.TextSet();
    for (int pass = 0; pass < 3; ++pass)
        Walk(u"<zz>a", false, {}, 0xFFFFFFFF, {0, 0, 400, 1000}, gate.TakeLog());
    EXPECT_EQ(Logs().size(), 1u);
    gate.TextSet();
    Walk(u"<zz>a", false, {}, 0xFFFFFFFF, {0, 0, 400, 1000}, gate.TakeLog());
    EXPECT_EQ(Logs().size(), 1u);
}

// Two pictures are supplied, so the indices 0 and 1 are valid and 2 is the first to fail. An error
// drops the picture, while the warnings of the last row still place it.
TEST_F(CtlTextMlTest, PictureSourcesAndTheirErrors) {
    struct Case {
        const char16_t* text;
        size_t pictures;
        std::vector<std::string> logs;
    };
    const Case kCases[] = {
        {u"<img=1 size=(32,32)>", 1, {}},
        {u"<img fileId=5 size=(32, 32)>", 1, {}},
        {u"<img=2 size=(32,32)>",
         0,
         {"CtlTextMl::MarkupTagImage() ERROR: The image index of an image tag is 2, but only 2 image filenames "
          "have been specified (max image index = 1). Context: \"<img=2 size=(32,32)>"}},
        {u"<img fileId=1337 size=(32,32)>",
         0,
         {"CtlTextMl::MarkupTagImage() ERROR: The image file specified using file ID 1337 does not exist in "
          "this client's archive. Context: \"<img fileId=1337 size=(32,32)>"}},
        {u"<img fileId=6 size=(32,32)>",
         0,
         {"CtlTextMl::MarkupTagImage() ERROR: The file specified using file ID 6 is not a picture. Context: "
          "\"<img fileId=6 size=(32,32)>"}},
        {u"<img size=(32,32)>",
         0,
         {"CtlTextMl::MarkupTagImage() ERROR: Either the image index or file ID of an image tag must be "
          "specified. Examples: \"img=3\" or \"img fileId=1337\". Context: \"<img size=(32,32)>"}},
        {u"<img=0>",
         0,
         {"CtlTextMl::MarkupTagImage() ERROR: The placement size of an image tag must be specified. Example: "
          "\"size=(32,32)\" Context: \"<img=0>"}},
        {u"<img=0 size=(0,32)>",
         0,
         {"CtlTextMl::MarkupTagImage() ERROR: All size parameters must have dimensions greater than zero. "
          "Context: \"<img=0 size=(0,32)>"}},
        {u"<img=0 fileId=5 size=(8,8) viewSize=(4,4)>",
         1,
         {"CtlTextMl::MarkupTagImage() WARNING: It does not make sense to specify a view size without also "
          "specifying the artwork size. Context: \"<img=0 fileId=5 size=(8,8) viewSize=(4,4)>",
          "CtlTextMl::MarkupTagImage() WARNING: It does not make sense to specify both an image index and a "
          "file ID. Only one will be used. Context: \"<img=0 fileId=5 size=(8,8) viewSize=(4,4)>"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        const Recorder rec = Walk(c.text, true, {FakeMaterial(0x10), FakeMaterial(0x20)});
        EXPECT_EQ(rec.pics.size(), c.pictures);
        EXPECT_EQ(Logs(), c.logs);
    }
    // Without pictures the index error names 0 as the highest index.
    Walk(u"<img=2 size=(32,32)>", true);
    EXPECT_EQ(Logs(), std::vector<std::string>{
                          "CtlTextMl::MarkupTagImage() ERROR: The image index of an image tag is 2, but only 0 "
                          "image filenames have been specified (max image index = 0). Context: \"<img=2 "
                          "size=(32,32)>"});
}

// The position is the picture's lower left corner, so at the top of the control y is 1000 - 16 =
// 984 for a height of 16. The art and view sizes default to the placement size and the view
// position to 0.
TEST_F(CtlTextMlTest, PictureIsPlacedWithItsDefaultsAndClampedToTheControl) {
    Recorder rec = Walk(u"<img=1 size=(32,16)>", true, {FakeMaterial(0x10), FakeMaterial(0x20)});
    ASSERT_EQ(rec.pics.size(), 1u);
    const PicRec& pic = rec.pics[0];
    EXPECT_EQ(pic.material, FakeMaterial(0x20));
    EXPECT_EQ(pic.pos.x, 0);
    EXPECT_EQ(pic.pos.y, 1000 - 16);
    EXPECT_EQ(pic.size.x, 32);
    EXPECT_EQ(pic.artSize.x, 32);
    EXPECT_EQ(pic.viewSize.y, 16);
    EXPECT_EQ(pic.viewPos.x, 0);
    EXPECT_EQ(m_bounds.x1, 32);
    EXPECT_EQ(m_bounds.y0, 1000 - 16);

    // Sizes beyond the control are cut to its 400 by 1000 before the alignment counts: aligned
    // right, x is 400 - 400 = 0 and not a negative number.
    rec = Walk(u"<img=0 size=(5000,4000000000) halign=right>", true, {FakeMaterial(0x10)});
    ASSERT_EQ(rec.pics.size(), 1u);
    EXPECT_EQ(rec.pics[0].size.x, 400);
    EXPECT_EQ(rec.pics[0].size.y, 1000);
    EXPECT_EQ(rec.pics[0].pos.x, 0);
    EXPECT_EQ(rec.pics[0].pos.y, 0);
}

TEST_F(CtlTextMlTest, TextFlowsBesideAFloatingPictureAndReturnsBelowIt) {
    // A left picture narrows the text; once the text passes below the
    // picture's bottom the full width comes back.
    Recorder rec = Walk(u"<img=0 size=(40,30)>ab", true, {FakeMaterial(0x10)});
    ASSERT_EQ(rec.runs.size(), 1u);
    // The picture's width of 40 is taken off the left edge; the top stays at 1000, so the text
    // starts level with the picture's top.
    EXPECT_EQ(rec.runs[0].rect.x0, 40);
    EXPECT_EQ(rec.runs[0].rect.x1, 400);
    EXPECT_EQ(rec.runs[0].rect.y1, 1000);

    rec = Walk(u"<img=0 size=(40,30) halign=right>ab", true, {FakeMaterial(0x10)});
    EXPECT_EQ(rec.runs[0].rect.x0, 0);
    EXPECT_EQ(rec.runs[0].rect.x1, 360);
    EXPECT_EQ(rec.pics[0].pos.x, 360);

    // consumeV: the text starts below the picture at the full width.
    rec = Walk(u"<img=0 size=(40,30) consumeV=1>ab", true, {FakeMaterial(0x10)});
    EXPECT_EQ(rec.runs[0].rect.x0, 0);
    EXPECT_EQ(rec.runs[0].rect.y1, 970);

    // A centred picture takes the whole width; text continues below.
    rec = Walk(u"<img=0 size=(40,30) halign=center>ab", true, {FakeMaterial(0x10)});
    EXPECT_EQ(rec.pics[0].pos.x, 180);
    EXPECT_EQ(rec.runs[0].rect.x0, 0);
    EXPECT_EQ(rec.runs[0].rect.y1, 970);

    // A snippet that stops beside the picture releases it: the rest of the
    // text gets the whole width again.
    rec = Walk(u"<img=0 size=(40,30)>abcd", true, {FakeMaterial(0x10)}, 2);
    ASSERT_EQ(Texts(rec), (std::vector<std::u16string>{u"ab", u"cd"}));
    EXPECT_EQ(rec.runs[1].rect.x0, 0);
    EXPECT_TRUE(Logs().empty());
}

// Index 9 fails, as no pictures are given, yet the text after the tag still starts a new line. The
// row here is 12 high for a base height of 10, where a br tag moves by 10.
TEST_F(CtlTextMlTest, PictureAfterTextEndsTheLineEvenWithAnError) {
    const Recorder rec = Walk(u"ab<img=9 size=(8,8)>cd", true);
    ASSERT_EQ(rec.runs.size(), 2u);
    EXPECT_EQ(rec.runs[1].rect.y1, 1000 - 12);
    EXPECT_EQ(rec.runs[1].pen.x, 0);
    EXPECT_EQ(Logs().size(), 1u);
}

// With a base height of 10 the second run starts 10 lower after br, 15 after brx and 20 after p.
// An indent moves the left edge by 30 without a new line. Style 1 is 20 high, so its run starts 20
// - 10 = 10 lower; style 7 has the base height and moves nothing.
TEST_F(CtlTextMlTest, LineBreaksParagraphsAndIndents) {
    struct Case {
        const char16_t* text;
        float y1, x0;  // of the second run's rect
    };
    const Case kCases[] = {
        {u"a<br>b", 990, 0},     {u"a<BR>b", 990, 0},      {u"a<brx>b", 985, 0}, {u"a<p>b", 980, 0},
        {u"a<indent>b", 1000, 30}, {u"a<font=1>b", 990, 0}, {u"a<font=7>b", 1000, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        const Recorder rec = Walk(c.text);
        ASSERT_EQ(rec.runs.size(), 2u);
        EXPECT_EQ(rec.runs[1].rect.y1, c.y1);
        EXPECT_EQ(rec.runs[1].rect.x0, c.x0);
    }
    EXPECT_TRUE(Logs().empty());
}

TEST_F(CtlTextMlTest, ListItemsShowTheBulletAndIndent) {
    const uint32_t white = 0xffffffff;
    const HGrMaterial bullet = GrBuildSolidColorMaterialSimple(&white);
    CtlTextMlSetBulletMaterial(bullet, {16, 16}, {0, 0}, {16, 16}, {0, 3});
    Recorder rec = Walk(u"a<li>b</li>c", true);
    ASSERT_EQ(rec.pics.size(), 1u);
    EXPECT_EQ(rec.pics[0].material, bullet);
    // The bullet stands left of the indented text with a gap of 5: 30 - 5 - 16 = 9. Its y is the
    // new line's top less its height plus the offset set above, 990 - 16 + 3 = 977.
    EXPECT_EQ(rec.pics[0].pos.x, 30 - 5 - 16);
    EXPECT_EQ(rec.pics[0].pos.y, 990 - 16 + 3);
    ASSERT_EQ(rec.runs.size(), 3u);
    EXPECT_EQ(rec.runs[1].rect.x0, 30);
    EXPECT_EQ(rec.runs[1].state.indentLevel, 1u);
    EXPECT_EQ(rec.runs[2].rect.x0, 0);
    // An empty bullet size shows nothing.
    rec = Walk(u"<li size=(0,5)>b", true);
    EXPECT_TRUE(rec.pics.empty());
    // Without a picture function no bullet is shown.
    rec = Walk(u"<li>b");
    EXPECT_TRUE(rec.pics.empty());
    CtlTextMlSetBulletMaterial(nullptr, {}, {}, {}, {});
}

TEST_F(CtlTextMlTest, TextThatDoesNotFitStopsThePass) {
    // Nothing consumed: the rest is neither laid out nor measured.
    const Recorder rec = Walk(u"ab<b>cd", false, {}, 0);
    // The limit of 0 refuses "ab", which is recorded once as an empty run; "cd" is not offered.
    EXPECT_EQ(rec.runs.size(), 1u);
}

// The first rect is 12 high, one row at the base height of 10, and the snippet takes two of six
// characters. Neither the other four nor the "gh" behind the tag are offered afterwards.
TEST_F(CtlTextMlTest, TextBelowTheRectIsNotLaidOut) {
    // One row of room: what the snippet leaves over ends the pass.
    Recorder rec = Walk(u"abcdef<b>gh", false, {}, 2, {0, 0, 400, 12});
    EXPECT_EQ(Texts(rec), std::vector<std::u16string>{u"ab"});
    // The snippet is offered every row down to the rect's bottom, so a
    // snippet that stops short has run out of room however tall the rect.
    rec = Walk(u"abcdef", false, {}, 2, {0, 0, 400, 100});
    ASSERT_EQ(Texts(rec), std::vector<std::u16string>{u"ab"});
    // The number of rows is rounded up: 8 rows of 12 reach 96 of the 100, so 9 are offered and the
    // rect ends at 100 - 108 = -8, a little below the control.
    EXPECT_EQ(rec.runs[0].rect.y0, 100 - 9 * 12);
}

// Names match without regard to case. An unknown one is logged and leaves the style at the base
// state's -1.
TEST_F(CtlTextMlTest, FontNamesAreLookedUpAmongTheTextStyles) {
    FrameTextStyleRegister(1, 0, 0, 0xffffffff, u"Title");
    const Recorder rec = Walk(u"<font=$TITLE>a</font><font=$nothing>b");
    // Undone before the first check, because a failing ASSERT leaves the test at once and the
    // style would stay registered for later tests.
    FrameTextStyleReset();
    ASSERT_EQ(rec.runs.size(), 2u);
    EXPECT_EQ(rec.runs[0].state.textStyle, 1);
    EXPECT_EQ(rec.runs[1].state.textStyle, -1);
    EXPECT_EQ(Logs(), std::vector<std::string>{"CtlTextMl::ConvertParamSeries() ERROR: Invalid unsigned integer "
                                               "detected. Context: \"=$nothing>"});
}

// Opening tags past the limit are ignored with one log line for the whole walk, not one per tag.
// The 10000 closing tags outnumber the entries kept, and the surplus must do nothing, so y is
// plain again.
TEST_F(CtlTextMlTest, DeepNestingIsBoundedAndKeepsTheStyle) {
    std::u16string text;
    for (int i = 0; i < 10000; ++i)
        text += u"<b>";
    text += u"x";
    for (int i = 0; i < 10000; ++i)
        text += u"</b>";
    text += u"y";
    const Recorder rec = Walk(text.c_str());
    ASSERT_EQ(Texts(rec), (std::vector<std::u16string>{u"x", u"y"}));
    EXPECT_EQ(rec.runs[0].state.textFlags, 1u);
    EXPECT_EQ(rec.runs[1].state.textFlags, 0u);
    const std::vector<std::string> logs = Logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0],
              "CtlTextMl::Markup() ERROR: Tags are nested too deeply; the tag is ignored. Context: \"<b>");
}

// Tags may overlap. Closing the link removes the link alone, so y keeps the inner colour; closing
// the colour then removes the inner entry and z goes back to the outer one.
TEST_F(CtlTextMlTest, ClosingAnInnerTagReappliesTheOnesAboveIt) {
    const Recorder rec = Walk(u"<c=#010203><a=4><c=#040506>x</a>y</c>z");
    ASSERT_EQ(rec.runs.size(), 3u);
    EXPECT_EQ(rec.runs[0].state.inAnchor, 1u);
    EXPECT_EQ(rec.runs[1].state.inAnchor, 0u);
    EXPECT_EQ(rec.runs[1].state.textColor, 0xff040506u);
    EXPECT_EQ(rec.runs[2].state.textColor, 0xff010203u);
}

void GreedySnippet(const MarkupState&, const MathRect&, MathVec2*, MathRect*, uint32_t* count, const char16_t*,
                   void*) {
    ++*count;
}

TEST_F(CtlTextMlTest, ASnippetThatTakesMoreThanOfferedIsAProgrammingError) {
    MarkupArgs args = {};
    args.baseState = &m_base;
    args.baseHeight = 10;
    args.rect = {0, 0, 100, 100};
    args.text = u"abc";
    args.snippetFunc = GreedySnippet;
    // The death test runs the walk in a child process and matches the assert's text, so rewording
    // that condition needs a change here too.
    EXPECT_DEATH(Markup(args), "outputSnippetCharCount <= idealSnippetCharCount");
}

TEST_F(CtlTextMlTest, NullTextDoesNothing) {
    // Filled with non-zero values first, so the check below shows that the walk clears the bounds
    // even without a text.
    m_bounds = {1, 2, 3, 4};
    const Recorder rec = Walk(nullptr);
    EXPECT_TRUE(rec.runs.empty());
    EXPECT_EQ(m_bounds.x1, 0);
}

TEST_F(CtlTextMlTest, ParsersOnTheirOwn) {
    uint32_t value = 0;
    const char16_t* text = u"0x123456789";
    EXPECT_EQ(ConvertParamUnsigned(text, &value, true), text + 10);
    EXPECT_EQ(value, 0x12345678u);
    // 4294967297 is 2^32 + 1, so the value wraps to 1 while all ten digits are used; parsing stops
    // at the "z".
    text = u"4294967297z";
    EXPECT_EQ(ConvertParamUnsigned(text, &value, true), text + 10);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(ConvertParamUnsigned(u"@Nothing", &value, true), nullptr);
    EXPECT_EQ(value, 0xffffffffu);
    float xy[2] = {};
    // Spaces are allowed on both sides of a number, and hex works inside a coordinate. The result
    // points behind the ")", at unit 12, the ">".
    text = u"( 12 ,0x10 )>";
    EXPECT_EQ(ConvertParamCoordinateFloat(text, 2, xy), text + 12);
    EXPECT_EQ(xy[0], 12);
    EXPECT_EQ(xy[1], 16);
    EXPECT_TRUE(Logs().empty());
}

}  // namespace
