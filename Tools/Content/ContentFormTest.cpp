// Form files from their sources: what a source may not say, and the UI's
// forms as the frame system places them: at the size each was designed for
// every child lands where its line says, and on a larger parent every child
// still lies inside it.
#include "Tools/Content/ContentForm.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameTestUtil.h"

#include <cstdlib>

namespace {

// The source paths in kContentFormFiles are relative. HM_TEST_DATA names the folder they start
// from; without it the current folder has to be the checkout's root.
std::string SourceRoot() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

class ContentFormTest : public FrameGeometryTest {
protected:
    // Every child has a size and lies inside its parent.
    static void ExpectInside(const ContentForm& form, FrameId parent, const std::vector<FrameId>& children) {
        // Children and controls are matched by index, so the caller must create one child per
        // control, in the form's order.
        const MathRect outer = FrameGetOuterRect(parent);
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(TestNarrow(form.name + u" " + form.controls[i].name));
            const MathRect r = FrameGetOuterRect(children[i]);
            EXPECT_GE(r.x0, outer.x0);
            EXPECT_GE(r.y0, outer.y0);
            EXPECT_LE(r.x1, outer.x1);
            EXPECT_LE(r.y1, outer.y1);
            // Strictly greater: a child squeezed to no size would still pass the four tests above.
            EXPECT_GT(r.x1, r.x0);
            EXPECT_GT(r.y1, r.y0);
        }
    }
};

// The log queue is opened before the form text is loaded and emptied at the end, where every line
// found in it counts as a failure. A form that lands correctly but makes the client's code log
// something therefore fails too.
TEST_F(ContentFormTest, UiFormsPlaceEveryChildInsideItsParent) {
    LogQueue* log = LogQueueCreate(0);
    const ContentFormFile& file = kContentFormFiles[0];
    std::vector<ContentForm> forms;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ContentMakeFormFile(TestReadFile(SourceRoot() + "/" + file.source), &forms, &bytes, &error)) << error;
    ASSERT_GE(bytes.size(), 2u);
    // Puts the file's bytes back together into UTF-16 units, low byte first, so the loader is
    // given what was written and not the source.
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    FrameLoadFormText(text.data(), unsigned(text.size()));

    for (const ContentForm& form : forms) {
        // The parent gets exactly the form's design size, the one size at which a control's
        // numbers can be compared with its rectangle directly.
        const FrameId parent = Make(0, {0, 0}, {float(form.defWidth), float(form.defHeight)});
        std::vector<FrameId> children;
        for (const ContentFormControl& control : form.controls)
            children.push_back(FrameCreate(parent, 0, ++m_code, FrameTestProc(0), 0, control.name.c_str()));
        FrameApplyForm(parent, form.name.c_str());
        // The rectangles are read after a pass, both here and once the parent has been resized.
        FrameRectPass();
        const float height = float(form.defHeight);
        for (size_t i = 0; i < children.size(); ++i) {
            const ContentFormControl& c = form.controls[i];
            if (c.flags & (FRAME_FORM_HCENTRE | FRAME_FORM_VCENTRE | FRAME_FORM_SCREEN))
                continue;  // their numbers are offsets, not places
            SCOPED_TRACE(TestNarrow(form.name + u" " + c.name));
            // The source counts y down from the form's top, while frames count up from the bottom.
            // In a form 50 high, a control with y 2 and height 10 must span 50 - 12 = 38 to 50 - 2
            // = 48.
            ExpectRect(children[i], {float(c.x), height - float(c.y + int32_t(c.height)), float(c.x) + float(c.width),
                                     height - float(c.y)});
        }
        ExpectInside(form, parent, children);
        // A larger parent: anchored children follow their edges, stretched
        // ones grow, and none leaves the parent.
        FrameSetRect(parent, {0, 0}, {float(form.defWidth) * 1.25f, float(form.defHeight) * 1.25f});
        FrameRectPass();
        ExpectInside(form, parent, children);
        FrameDestroy(parent);
    }
    unsigned severity;
    // The severity is fetched but not looked at: any line at all is a failure.
    while (const char16_t* line = LogQueueGet(log, &severity))
        ADD_FAILURE() << TestNarrow(line);
    LogQueueDestroy(log);
}

TEST(ContentFormSourceTest, WhatASourceMayNotSay) {
    struct Case {
        const char* source;
        const char* error;
    };
    // A null error marks a source that must be accepted. Otherwise the text has to appear
    // somewhere in the reason, so a case can name just the part it is about and leave out the form
    // and control put in front. The pairs "[A]" and "[a]", "Ok" and "OK" show that letter case
    // does not tell names apart.
    const Case cases[] = {
        {"[A]\nDefSize = 100, 50\nOk = 1, 2, 30, 10, LT\n", nullptr},
        {"; nothing\n", "no forms"},
        {"Loose = 1\n[A]\nDefSize = 100, 50\nOk = 1, 2, 30, 10, LT\n", "keys before the first form"},
        {"[A]\nDefSize = 100, 50\nOk = 1, 2, 30, 10, LT\n[a]\nDefSize = 1, 1\nOk = 1, 1, 1, 1, LT\n",
         "form \"a\" is given twice"},
        {"[A]\nDefSize = 100, 50\nOk = 1, 2, 30, 10, LT\nOK = 1, 2, 30, 10, LT\n", "form \"A\": \"OK\" is given twice"},
        {"[A]\nDefSize = 100\nOk = 1, 2, 30, 10, LT\n", "form \"A\": DefSize is not a width and a height"},
        {"[A]\nDefSize = 100, 50\n", "the form places no controls"},
        {"[A]\nDefSize = 100, 50\nOk = 1, 2, 30, 10\n", "control \"Ok\": x, y, width, height, letters"},
        {"[A]\nDefSize = 100, 50\nOk = 1, 2, -30, 10, LT\n", "width \"-30\" is not a 16-bit unsigned number"},
        {"[A]\nDefSize = 100, 50\nOk = 1, 40000, 30, 10, LT\n", "y \"40000\" is not a 16-bit whole number"},
        {"[A]\nDefSize = 100, 50\nOk = 1, 2, 30, 10, LTX\n", "letters \"LTX\""},
        {"[A]\nDefSize = 0, 50\nOk = 1, 2, 30, 10, RT\n", "needs the form's design width"},
        {"[A]\nDefSize = 100, 0\nOk = 1, 2, 30, 10, LB\n", "needs the form's design height"},
    };
    for (const Case& c : cases) {
        std::vector<ContentForm> forms;
        std::vector<uint8_t> bytes;
        std::string error;
        const bool made = ContentMakeFormFile(c.source, &forms, &bytes, &error);
        EXPECT_EQ(made, !c.error) << c.source << " gave: " << error;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.source << " gave: " << error;
        }
    }
    // The file is the profile writer's UTF-16 text with its byte-order mark.
    std::vector<ContentForm> forms;
    std::vector<uint8_t> bytes;
    std::string error;
    // One source mixes what the reader has to cope with: a remark after the section's name, both
    // kinds of line end, blanks around values, a negative x, small letters and a sixth field
    // without the seventh.
    ASSERT_TRUE(ContentMakeFormFile("[A] ; a form\r\nDefSize=100,50\nOk = -1, 2, 30, 10, lt, 5\n", &forms, &bytes,
                                    &error));
    ASSERT_EQ(forms.size(), 1u);
    ASSERT_EQ(forms[0].controls.size(), 1u);
    EXPECT_EQ(forms[0].controls[0].x, -1);
    EXPECT_EQ(forms[0].controls[0].flags, uint32_t(FRAME_FORM_LEFT | FRAME_FORM_TOP));
    EXPECT_EQ(forms[0].controls[0].defWidth, 5u);
    ASSERT_EQ(bytes.size() % 2, 0u);
    std::u16string text;
    for (size_t i = 0; i < bytes.size(); i += 2)
        text += char16_t(bytes[i] | bytes[i + 1] << 8);
    // The writer brings this to one shape: the remark and the blanks are gone, every line ends in
    // CR LF, and an empty line closes the section. The letters keep the case the source gave them.
    EXPECT_EQ(text, u"\uFEFF[A]\r\nDefSize=100,50\r\nOk=-1,2,30,10,lt,5\r\n\r\n");
}

}  // namespace
