/*
 * Tests how the text, button and text button controls handle coded text whose decode finishes
 * late, and how the text control treats plain text, empty text and colours. The fixture sets up
 * two languages with paths to files that do not exist yet, so a test decides when decodes can
 * finish by calling Arrive. Tests typically create controls, change text or language while decodes
 * wait, let the files arrive and then compare what the controls show.
 */
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Tools/Content/ContentStringFile.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A skin over a button that notes the label it is asked to draw.
std::map<FrameId, std::u16string> s_labels;
// Records the text by its explicit length and then passes every message on, so the button still
// behaves normally.
int32_t LabelSkinProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == CTL_BTN_MSG_DRAW_LABEL) {
        const CtlBtnLabelRec* label = static_cast<const CtlBtnLabelRec*>(data);
        s_labels[hdr.frameId] = std::u16string(label->text, label->length);
    }
    return FrameCallBase(hdr, data, out);
}

std::u16string Coded(uint32_t textId) {
    return TextWords(TextEncodeId(textId));
}

// Two languages whose string files are not there until the test writes
// them, so decodes stay on their way until then: language 6 says "One-A"
// and "Two-A", language 7 "One-B" and "Two-B".
class CtlTextTest : public CtlTest {
protected:
    // The download function does nothing, so a missing file stays missing until Arrive writes it.
    // The paths are only named here, and both languages are registered before language 6 is
    // chosen.
    void SetUp() override {
        CtlTest::SetUp();
        TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
        m_paths[0] = TestWide(m_folder.Path("a"));
        m_paths[1] = TestWide(m_folder.Path("b"));
        for (unsigned i = 0; i < 2; ++i) {
            m_pathPtrs[i] = m_paths[i].c_str();
            TextSetLanguageFiles(6 + i, 1, &m_pathPtrs[i]);
        }
        TextSetLanguage(6);
        m_parent = MakeParent({0, 0}, {400, 300});
    }

    // Writes the string file of one language and pumps the text system so that waiting decodes can
    // finish. A failed ASSERT_TRUE leaves only this helper, and the calling test runs on.
    void Arrive(unsigned language) {
        ContentStringTable table;
        const char16_t suffix = language == 6 ? u'A' : u'B';
        table[1] = {std::u16string(u"One-") + suffix, 0};
        table[2] = {std::u16string(u"Two-") + suffix, 0};
        const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, TEXT_STRINGS_PER_FILE);
        ASSERT_TRUE(TestWriteFile(m_folder.Path(language == 6 ? "a" : "b"), std::string(bytes.begin(), bytes.end())));
        for (int i = 0; i < 8; ++i)
            TextPump(16);
    }

    // The player switches the language; the reload carries cookie 1.
    void SwitchLanguage(unsigned language) {
        // The text system changes first, so that frames reloading on the second call decode in the
        // new language.
        TextSetLanguage(language);
        FrameSetLanguage(language, 1 | 2);
    }

    FrameId Text(uint32_t styles = 0, const char16_t* coded = nullptr) {
        return Make(m_parent, CtlTextProc, styles, m_nextCode++, {0, 0}, {200, 20}, uintptr_t(coded));
    }

    TextTestContext m_text;
    TestTempFolder m_folder{"hm_ctltext"};
    std::u16string m_paths[2];
    // Points into m_paths; as both are members, the pointers stay good for the whole test.
    const char16_t* m_pathPtrs[2] = {};
    FrameId m_parent = 0;
};

TEST_F(CtlTextTest, CodedTextShowsOnceDecodedAndNotifiesWithItsCookie) {
    const std::u16string one = Coded(1);
    const FrameId text = Text(0, one.c_str());
    EXPECT_EQ(CtlTextGetText(text), u"");
    // The width is 0 for lack of text and not because of the {0, 0} limits: the same call gives
    // more than 0 after the arrival.
    EXPECT_EQ(FrameMeasure(text, {0, 0}).x, 0);
    Arrive(6);
    EXPECT_EQ(CtlTextGetText(text), u"One-A");
    // Rebuilding the string from c_str() cuts it at the first null character, which is also all
    // the control could read at creation.
    EXPECT_EQ(CtlTextGetCodedText(text), std::u16string(one.c_str()));
    // Compared with a list of exactly one entry, so a repeated notice would fail too.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"7:0"}));
    EXPECT_GT(FrameMeasure(text, {0, 0}).x, 0);
}

TEST_F(CtlTextTest, EmptyCodedTextShowsTheEmptyTextInEveryLanguage) {
    const std::u16string one = Coded(1), two = Coded(2);
    const FrameId text = Text(0, one.c_str());
    Arrive(6);
    EXPECT_EQ(CtlTextGetText(text), u"One-A");
    CtlTextSetCodedText(text, u"");  // a name a server sent empty
    EXPECT_EQ(CtlTextGetText(text), u"");
    EXPECT_EQ(CtlTextGetCodedText(text), u"");
    // The former text must not come back through the reload: the control has to forget "One" once
    // the empty text is set.
    SwitchLanguage(7);
    EXPECT_EQ(CtlTextGetText(text), u"");
    CtlTextSetCodedText(text, two.c_str());
    Arrive(7);
    EXPECT_EQ(CtlTextGetText(text), u"Two-B");
    EXPECT_EQ(FrameTextPendingDecodes(), 0u);
}

TEST_F(CtlTextTest, EmptySingleLineTextMeasuresOneLine) {
    const FrameId plain = Text(), line = Text(CTLTEXT_STYLE_SINGLE_LINE);
    EXPECT_EQ(FrameMeasure(plain, {0, 0}).y, 0);
    EXPECT_GT(FrameMeasure(line, {0, 0}).y, 0);
    EXPECT_EQ(CtlTextGetText(line), u"");
}

TEST_F(CtlTextTest, PlainTextIsNeverDecodedAgain) {
    const FrameId text = Text();
    CtlTextSetText(text, u"Literal");
    SwitchLanguage(7);
    // The file of language 7 is never written in this test, so a decode started by the switch
    // would still be counted here.
    EXPECT_EQ(FrameTextPendingDecodes(), 0u);
    EXPECT_EQ(CtlTextGetText(text), u"Literal");
}

TEST_F(CtlTextTest, ModelColourOnlyWithTheModelStyle) {
    const FrameId text = Text();
    CtlTextSetColor(text, 0xFF102030);
    EXPECT_EQ(CtlTextGetColor(text), 0xFF102030u);
    // The death test runs the call in a child process and matches the assertion's message, so the
    // failure does not end the test run.
    EXPECT_DEATH(CtlTextSetModelColor(text, 0xFF00FF00), "CTLTEXT_STYLE_MODEL");
}

// A language switch while decodes are on their way: every control ends
// with its newest text in the newest language, whatever order the decodes
// arrive in. The older language's files come last here, so a control that
// took any arriving decode would show an older text or the old language.
TEST_F(CtlTextTest, LanguageSwitchWithDecodesPendingShowsOnlyTheNewestText) {
    const std::u16string one = Coded(1), two = Coded(2);
    const FrameId reloaded = Text(0, one.c_str());
    const FrameId plainAfter = Text(0, one.c_str());
    CtlTextSetText(plainAfter, u"Plain");
    const FrameId replaced = Text(0, one.c_str());
    const FrameId button = Make(m_parent, CtlBtnProc, 0, m_nextCode++, {0, 50}, {80, 20}, uintptr_t(one.c_str()));
    const FrameId buttonPlain = Make(m_parent, CtlBtnProc, 0, m_nextCode++, {100, 50}, {80, 20}, uintptr_t(one.c_str()));
    CtlBtnSetText(buttonPlain, u"Go");
    const FrameId link = Make(m_parent, CtlTextBtnProc, 0, m_nextCode++, {0, 80}, {80, 20}, uintptr_t(one.c_str()));
    const FrameId linkPlain = Make(m_parent, CtlTextBtnProc, 0, m_nextCode++, {100, 80}, {80, 20}, uintptr_t(one.c_str()));
    // The length limits the label to the first four characters, hence "Link" below.
    CtlTextBtnSetText(linkPlain, u"Link and more", 4);

    SwitchLanguage(7);
    // Set after the switch, while the decodes of the first text still wait, so both an older text
    // and an older language could wrongly win.
    CtlTextSetCodedText(replaced, two.c_str());
    Arrive(7);
    Arrive(6);  // the former language's decodes arrive last

    EXPECT_EQ(CtlTextGetText(reloaded), u"One-B");
    EXPECT_EQ(CtlTextGetText(plainAfter), u"Plain");
    EXPECT_EQ(CtlTextGetText(replaced), u"Two-B");
    char16_t linkText[16];
    CtlTextBtnGetText(link, linkText, 16);
    EXPECT_EQ(std::u16string(linkText), u"One-B");
    CtlTextBtnGetText(linkPlain, linkText, 16);
    EXPECT_EQ(std::u16string(linkText), u"Link");
    // The buttons' labels are observed through drawing: the skin is attached after all arrivals,
    // old records are cleared, and a forced repaint makes each button report its current label.
    FrameSubclass(button, LabelSkinProc, 0);
    FrameSubclass(buttonPlain, LabelSkinProc, 0);
    s_labels.clear();
    FrameInvalidate(button);
    FrameInvalidate(buttonPlain);
    Pass();
    // A button that was not drawn would yield a new empty entry here and fail the comparison.
    EXPECT_EQ(s_labels[button], u"One-B");
    EXPECT_EQ(s_labels[buttonPlain], u"Go");
    // Decodes whose results were ignored must be finished as well, not left waiting.
    EXPECT_EQ(FrameTextPendingDecodes(), 0u);
}

}  // namespace
