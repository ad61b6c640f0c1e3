/*
 * Runs forms from their text or compiled table to final rectangles and log lines. The placement
 * tests define a form, create the children, apply the form and then run the rect pass; the order
 * matters, because applying binds only children that already exist. Form y counts down from the
 * top, while the expected rectangles count up from the bottom, so y 10 and height 20 in a parent
 * 300 high span 270 to 290.
 */
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameTestUtil.h"

#include "Base/Rtl/Log.h"

#include <algorithm>
#include <string>

namespace {

// The log queue lives within the base fixture's set-up and tear-down, and the parent is 500 by
// 300, wider than the 400 of most designs, so that anchoring and stretching show.
class FrameFormTest : public FrameGeometryTest {
protected:
    void SetUp() override {
        FrameGeometryTest::SetUp();
        m_log = LogQueueCreate(0);
        FrameSetRect(m_parent, {0, 0}, {500, 300});
    }
    void TearDown() override {
        LogQueueDestroy(m_log);
        FrameGeometryTest::TearDown();
    }
    // The text starts with a byte order mark, as a UTF-16 file may.
    static void Load(const std::u16string& body) {
        const std::u16string text = u"\uFEFF" + body;
        FrameLoadFormText(text.data(), unsigned(text.size()));
    }
    // Each frame gets a fresh code, so a form loaded from text can find it only by its name.
    FrameId Named(FrameId parent, const char16_t name[], uint32_t measured = 0) {
        const FrameId frame = FrameCreate(parent, 0, ++m_code, FrameTestProc(0), 0, name);
        FrameSetUserData(frame, measured);
        return frame;
    }
    // Empties the queue: a line is returned once and is gone for later checks.
    std::vector<std::u16string> Logged() {
        std::vector<std::u16string> lines;
        unsigned severity;
        while (const char16_t* text = LogQueueGet(m_log, &severity))
            lines.push_back(text);
        return lines;
    }
    // Drains the queue as well, so a test with several expectations about one load must call
    // Logged once and search the result.
    bool LoggedContaining(const std::u16string& part) {
        for (const std::u16string& line : Logged()) {
            if (line.find(part) != std::u16string::npos)
                return true;
        }
        return false;
    }
    LogQueue* m_log = nullptr;
};

TEST_F(FrameFormTest, PlacementFollowsTheLetters) {
    Load(u"[Dlg]\r\nDefSize = 400, 300\r\nOk = 350, 10, 40, 20, R\r\nMid = 180, 10, 40, 20\r\n"
         u"Wide = 10, 10, 100, 20, LRT\r\nZero = 10, 50, 0, 20, lrt, 0, 0\r\nLow = 10, 5, 40, 20, LB, 60, 0\r\n");
    // Frame names and the form name differ in case from the text on purpose: the match ignores
    // case.
    const FrameId ok = Named(m_parent, u"ok");
    const FrameId mid = Named(m_parent, u"MID");
    const FrameId wide = Named(m_parent, u"Wide");
    const FrameId zero = Named(m_parent, u"Zero", Size(7, 9));
    const FrameId low = Named(m_parent, u"Low");
    FrameApplyForm(m_parent, u"dlg");
    FrameRectPass();
    ExpectRect(ok, {450, 270, 490, 290});    // keeps 10 units from the right edge
    ExpectRect(mid, {230, 270, 270, 290});   // centred as in the design
    ExpectRect(wide, {10, 270, 210, 290});   // stretches by the extra 100
    ExpectRect(zero, {10, 230, 17, 250});    // width 0 stays 0: measured
    ExpectRect(low, {10, 275, 70, 295});     // bottom-anchored; widened to its default width 60
    EXPECT_EQ(FrameGetMinSize(low).width, 60);
    EXPECT_EQ(FrameMeasure(m_parent, {0, 0}).x, 400);  // the form's design size
}

TEST_F(FrameFormTest, ScreenPlacedControls) {
    Load(u"[Hud]\r\nDefSize = 800, 600\r\nCorner = 10, 10, 40, 20, LTS\r\n");
    const FrameId corner = Named(m_parent, u"Corner");
    // Moves the parent away from the origin, so that an offset left in the result would show.
    FrameSetRect(m_parent, {100, 200}, {500, 300});
    FrameApplyForm(m_parent, u"Hud");
    FrameRectPass();
    // 10 units from the screen's left and top edges, whatever the parent.
    ExpectRect(corner, {10, 768 - 10 - 20, 50, 768 - 10});
}

TEST_F(FrameFormTest, RootFormsAndCompiledForms) {
    const uint32_t def[2] = {400, 300};
    // Both definitions use child code 5 and differ in x, 1 against 99, which tells which one was
    // kept.
    const FrameFormControl first = {5, 1, 2, 30, 10, FRAME_FORM_LEFT | FRAME_FORM_TOP, 0, 0};
    const FrameFormControl second = {5, 99, 2, 30, 10, FRAME_FORM_LEFT | FRAME_FORM_TOP, 0, 0};
    FrameRegisterForm(u"Compiled", def, 1, &first);
    FrameRegisterForm(u"COMPILED", def, 1, &second);  // the first definition stays
    // The child has no name, so the match must go by its code.
    const FrameId child = FrameCreate(0, 0, 5, FrameTestProc(0), 0, nullptr);
    FrameApplyForm(0, u"Compiled");
    FrameRectPass();
    ExpectRect(child, {1, 768 - 2 - 10, 31, 768 - 2});
    FrameApplyForm(m_parent, u"NoSuchForm");  // nothing
}

TEST_F(FrameFormTest, BadFilesAreLoggedAndSkipped) {
    EXPECT_EQ(FrameLoadFormFile(u"/nonexistent/forms.txt"), 0u);
    EXPECT_TRUE(LoggedContaining(u"Frame: Failed to load form file /nonexistent/forms.txt"));

    Load(u"[Dlg]\r\nDefSize = 400, 300\r\nA = 1, 1, 1, 1, LT\r\n");
    Load(u"[DLG]\r\nDefSize = 10, 10\r\n");
    EXPECT_TRUE(LoggedContaining(u"Frame: Form 'DLG' hashes to same value as an existing form."));

    Load(u"[NoSize]\r\nRight = 1, 1, 10, 10, RB\r\n");
    const std::vector<std::u16string> lines = Logged();
    auto has = [&lines](const std::u16string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(u"Control 'Right' in form 'NoSize' requires a non-zero 'DefSize' width value"));
    EXPECT_TRUE(has(u"Control 'Right' in form 'NoSize' requires a non-zero 'DefSize' height value"));
    const FrameId right = Named(m_parent, u"Right");
    FrameApplyForm(m_parent, u"NoSize");  // the control was still added
    FrameRectPass();
    // With a design size of 0 the sums are 500 + 10 - 0 + 1 - 10 = 501 across and 301 down, just
    // outside the parent.
    ExpectRect(right, {501, -11, 511, -1});

    // Garbage values never crash: they become 0 or are cut to 16 bits.
    Load(u"[Junk]\r\nDefSize = x, -5\r\nBad = x, , -99999999, 70000, QQ, -1, 1e9\r\n\"=\"\r\n[]\r\n");
    const FrameId bad = Named(m_parent, u"Bad");
    FrameApplyForm(m_parent, u"Junk");
    FrameRectPass();
    EXPECT_TRUE(FrameIsValid(bad));
}

}  // namespace
