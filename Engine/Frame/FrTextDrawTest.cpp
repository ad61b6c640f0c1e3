/*
 * Checks the drawing side of text through the frame calls: models per line, measuring without
 * models, and a pen carried through a flow. The fixture uses the built-in font at one unit per
 * pixel, which gives lines of 14 units with a gap of 2. The sheet material function is
 * process-wide state: a test that wants models sets it, and TearDown clears it again.
 */
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrModel.h"

#include <gtest/gtest.h>

namespace {

// A fixed id that the test can recognise on the finished model.
uint32_t SheetMaterial(CIGrSheetTexture*) {
    return 7;
}

class FrameTextDrawTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        FrameSetFontHooks(nullptr);
        FrameApplyScreenSize(1024, 768, 1);
        FrameFontReset();
        FrameTextInstall();
        m_frame = FrameCreate(m_root, 0, 1, FrameTestProc(0), 0, nullptr);
    }
    void TearDown() override {
        // The hooks and the material function outlive the fixture, so they are cleared for the
        // tests that follow.
        FrameTextSetSheetMaterialFunc(nullptr);
        FrameSetTextHooks(nullptr);
        FramePartRegister(FRAME_PART_TEXT, nullptr);
        FrameSetFontHooks(nullptr);
        FrameTest::TearDown();
        FrameFontReset();
    }

    FrameId m_frame = 0;
};

TEST_F(FrameTextDrawTest, EachLineBecomesAQuadModelOverItsSheetRectangle) {
    FrameTextSetSheetMaterialFunc(SheetMaterial);
    const uint32_t options[4] = {0, FRAME_TEXT_STYLE_DEFAULT, 0, 0};
    TArray<HGrModel> list;
    FrameBuildTextModels(m_frame, u"Hello\nWorld", 11, {10, 0, 500, 100}, options, nullptr, &list);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(GrModelGetMaterial(list[0]), 7u);
    // The whole line is one rectangle on the sheet, so five letters give one quad.
    ASSERT_EQ(GrModelGetQuadCount(list[0]), 1u);
    const GrQuad quad = GrModelGetQuad(list[0], 0);
    EXPECT_FLOAT_EQ(quad.rect.x0, 10);
    // The first line hangs from the top edge, which is y1 since y points up.
    EXPECT_FLOAT_EQ(quad.rect.y1, 100);
    EXPECT_LT(quad.s0, quad.s1);
    ASSERT_EQ(GrFontSheetCount(), 1u);
    CIGrRectangleSheet* sheet = GrFontGetSheet(0);
    // The line images take up sheet space as long as the models live.
    EXPECT_LT(sheet->FreeTexels(), sheet->RootTexels());
    for (HGrModel model : list)
        GrModelClose(model);
    // All space is back after closing the quad models, which shows that each released the text
    // model it owned.
    EXPECT_EQ(sheet->FreeTexels(), sheet->RootTexels());
}

TEST_F(FrameTextDrawTest, MeasuringReportsTheLinesRectangleWithoutModels) {
    const uint32_t options[4] = {0, FRAME_TEXT_STYLE_DEFAULT, 0, 0};
    const MathVec2 size = FrameMeasureText(m_frame, u"Hello\nWorld", 11, {0, 0, 500, 100}, options, nullptr);
    EXPECT_GT(size.x, 20);
    // Two lines of 14 and the gap of 2 between them, not the 100 units of the rectangle.
    EXPECT_FLOAT_EQ(size.y, 14 + 2 + 14);
    // Without a sheet material nothing is drawn.
    TArray<HGrModel> list;
    // A list is passed, yet this test set no material function, so it stays empty.
    FrameBuildTextModels(m_frame, u"Hello", 5, {0, 0, 500, 100}, options, nullptr, &list);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(GrModelLiveCount(), 0u);
}

}  // namespace

namespace {

// A text flow: the first line starts at the pen, the pen ends where the
// following text goes on, and the lines and the consumed count come back.
TEST_F(FrameTextDrawTest, APenContinuesAFlowAndTheLinesComeBack) {
    const uint32_t options[4] = {0, FRAME_TEXT_STYLE_DEFAULT, 0, 0};
    const MathVec2 word = FrameMeasureText(m_frame, u"abc", 3, {0, 0, 500, 100}, options, nullptr);
    ASSERT_GT(word.x, 0);
    TArray<FrameTextLine> lines(4);
    struct FrameTextLayout layout = {};
    layout.flags = FRAME_TEXT_LAYOUT_RECT | FRAME_TEXT_LAYOUT_PEN | FRAME_TEXT_LAYOUT_CHARS | FRAME_TEXT_LAYOUT_LINES;
    layout.lines = &lines;
    // The first line starts 40 units in, as if other text stood before it.
    layout.pen[0] = 40;
    FrameMeasureText(m_frame, u"abc\nabc", 7, {0, 0, 500, 100}, options, &layout);
    // All seven count as consumed, the line feed included, although only six are drawn.
    EXPECT_EQ(layout.chars, 7u);
    ASSERT_EQ(lines.Count(), 2u);
    EXPECT_NEAR(lines[0].x0, 40, 1) << "the first line starts at the pen";
    EXPECT_NEAR(lines[1].x0, 0, 1) << "the next at the left edge";
    EXPECT_LT(lines[1].y1, lines[0].y1);
    // The pen is relative to the left edge, so after an unindented second line it equals the width
    // of "abc".
    EXPECT_NEAR(layout.pen[0], word.x, 1) << "the pen ends after the second line";
    EXPECT_LT(layout.pen[1], 0) << "one line down";
}

}  // namespace
