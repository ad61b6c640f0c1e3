/*
 * Drives the markup-text control through its public calls and simulated mouse input, then checks
 * the texts, child frames, parent notices and log lines that come out. A test sets coded text on a
 * control under a shared parent and pumps the text source so that the decode can finish. Where
 * child frames matter, it also runs a pass so that they are placed before they are looked up.
 * Notices compare as "id:param", so "8:4" is an activated link with id 4.
 */
#include "Engine/Controls/CtlTextMlCtl.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"

#include <gtest/gtest.h>

namespace {

// File 5 is a picture (with no material to draw); every other file is
// missing.
CtlTextMl::PictureResult FakeSource(uint32_t fileId, HGrMaterial* material) {
    if (fileId != 5)
        return CtlTextMl::PICTURE_MISSING;
    *material = nullptr;
    return CtlTextMl::PICTURE_OK;
}

// A parent that rewrites every text its markup controls offer it.
int32_t FilterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        // The out string is input and output at once: it arrives with the decoded text and leaves
        // with the replacement.
        const FrameNotifyRec* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == CTL_TEXTML_NOTIFY_FILTER)
            *static_cast<std::u16string*>(rec->out) = u"Filtered " + *static_cast<std::u16string*>(rec->out);
    }
    // Every message still goes on to the base, the filter notice included, so subclassing the
    // parent adds the rewrite without swallowing anything.
    return FrameCallBase(hdr, data, out);
}

class CtlTextMlCtlTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_log = LogQueueCreate(0);
        CtlTextMl::SetPictureSource(FakeSource);
        m_parent = MakeParent({0, 0}, {600, 400});
    }
    void TearDown() override {
        // The picture source is set on the class, not on one control, so it would stay in force
        // for later tests if it were not reset.
        CtlTextMl::SetPictureSource(nullptr);
        CtlTest::TearDown();
        // Destroyed after the base teardown, so that lines logged while that runs still have their
        // queue.
        LogQueueDestroy(m_log);
    }
    // The coded string dies on return, possibly before the decode is done, so this relies on the
    // control keeping its own copy. The text isn't pumped here; callers do that.
    FrameId Text(const std::u16string& markup, uint32_t styles = 0, MathVec2 size = {400, 200}) {
        const std::u16string coded = m_texts.Coded(markup);
        const FrameId text = Make(m_parent, CtlTextMlProc, styles, m_nextCode++, {0, 0}, size);
        CtlTextMlSetCodedText(text, coded.c_str());
        return text;
    }
    // Keeps child order, which the wrapping test relies on to take the first line's piece as
    // element 0.
    std::vector<FrameId> Children(FrameId frame, uint32_t code) {
        std::vector<FrameId> found;
        for (FrameId child = FrameGetRelative(frame, FRAME_REL_FIRST_CHILD, 0); child;
             child = FrameGetRelative(frame, FRAME_REL_NEXT_CHILD, child))
            if (FrameGetChildCode(child) == code)
                found.push_back(child);
        return found;
    }
    // Takes the lines out of the queue, so a second call returns only what was logged since the
    // first.
    std::vector<std::string> MarkupLogs() {
        std::vector<std::string> lines;
        for (const std::string& line : TestLogTake(m_log))
            if (line.find("CtlTextMl") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    CtlTestTexts m_texts;
    LogQueue* m_log = nullptr;
    FrameId m_parent = 0;
};

TEST_F(CtlTextMlCtlTest, NothingShowsUntilTheTextIsDecoded) {
    const FrameId text = Text(u"Hello <b>world</b>");
    // The decode may already have finished inside the set call, so the empty state is checked only
    // while it is still pending.
    if (CtlTextMlGetText(text).empty()) {
        EXPECT_EQ(FrameMeasure(text, {0, 0}).x, 0);
        m_texts.Pump();
    }
    EXPECT_EQ(CtlTextMlGetText(text), u"Hello <b>world</b>");
    EXPECT_EQ(CtlTextMlGetCodedText(text), m_texts.Coded(u"Hello <b>world</b>"));
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"10:0"}));
    const MathVec2 size = FrameMeasure(text, {0, 0});
    EXPECT_GT(size.x, 0);
    EXPECT_GT(size.y, 0);
}

TEST_F(CtlTextMlCtlTest, CollectingLinksReportsThemAndShowsOnlyThePlainText) {
    const FrameId text = Text(u"Go <a=3 text=x>here</a>", CTL_TEXTML_STYLE_COLLECT_LINKS);
    const FrameId plain = Text(u"Go ");
    m_texts.Pump();
    Pass();
    // Points into m_notices, so nothing may add or clear notices until the last use below. With
    // several matches the latest wins.
    const CtlNotice* list = nullptr;
    for (const CtlNotice& notice : m_notices)
        if (notice.child == text && notice.notifyId == CTL_TEXTML_NOTIFY_LINK_LIST)
            list = &notice;
    ASSERT_NE(list, nullptr);
    const auto* links = reinterpret_cast<const CtlTextMlLinkList*>(list->param);
    ASSERT_EQ(links->count, 1u);
    EXPECT_EQ(links->links[0], (CtlTextMlLinkText{3, u"here"}));
    EXPECT_TRUE(Children(text, CTL_TEXTML_CODE_LINK_PIECE).empty());
    // Equal widths show that the link text takes up no room.
    EXPECT_EQ(FrameMeasure(text, {0, 0}).x, FrameMeasure(plain, {0, 0}).x);
}

TEST_F(CtlTextMlCtlTest, AWrappedLinkBecomesTwoPiecesThatActAsOne) {
    // Wide enough for one word a line.
    const float wordWidth = [&] {
        const FrameId probe = Text(u"alpha");
        m_texts.Pump();
        return FrameMeasure(probe, {0, 0}).x;
    }();
    // The extra 4 lets "alpha" fit on a line while "alpha beta" still has to break.
    const FrameId text = Text(u"<a=4 text=param>alpha beta</a>", 0, {wordWidth + 4, 200});
    m_texts.Pump();
    Pass();
    const std::vector<FrameId> pieces = Children(text, CTL_TEXTML_CODE_LINK_PIECE);
    ASSERT_EQ(pieces.size(), 2u);
    // The first line has the larger y0, as y grows upwards.
    EXPECT_GT(FrameGetOuterRect(pieces[0]).y0, FrameGetOuterRect(pieces[1]).y0);
    char16_t buffer[32];
    CtlTextMlGetLinkText(text, 4, buffer, 32);
    // The space at the line break belongs to neither piece, so the joined text has none.
    EXPECT_EQ(std::u16string(buffer), u"alphabeta");
    CtlTextMlGetLinkParamText(text, 4, buffer, 32);
    EXPECT_EQ(std::u16string(buffer), u"param");
    // An unknown link id gives an empty, terminated string.
    CtlTextMlGetLinkText(text, 9, buffer, 32);
    EXPECT_EQ(std::u16string(buffer), u"");

    m_notices.clear();
    // Clicking the second piece reports the link's id, once, just as the first would.
    MouseDown(pieces[1], 2, 2);
    MouseUp(pieces[1], 2, 2);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"8:4"}));
}

TEST_F(CtlTextMlCtlTest, APictureInsideALinkActivatesIt) {
    const FrameId text = Text(u"<a=5><img fileId=5 size=(16,16)></a> and <img fileId=5 size=(8,8)>");
    m_texts.Pump();
    Pass();
    const std::vector<FrameId> linked = Children(text, CTL_TEXTML_CODE_LINK_PICTURE);
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(Children(text, CTL_TEXTML_CODE_PICTURE).size(), 1u);
    m_notices.clear();
    // No release is sent: a link picture reacts to the press even without the on-press style.
    MouseDown(linked[0], 2, 2);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"8:5"}));
}

TEST_F(CtlTextMlCtlTest, TheParentMayRewriteEachDecodedText) {
    FrameSubclass(m_parent, FilterProc, 0);
    const FrameId text = Make(m_parent, CtlTextMlProc, 0, m_nextCode++, {0, 0}, {400, 100});
    CtlTextMlSetUpdateFlag(text, 1);
    CtlTextMlSetCodedText(text, m_texts.Coded(u"Text").c_str());
    m_texts.Pump();
    EXPECT_EQ(CtlTextMlGetText(text), u"Filtered Text");
    // The second decode starts again from the coded text; filtering the earlier result would give
    // "Filtered Filtered Text".
    CtlTextMlFlushText(text);
    m_texts.Pump();
    EXPECT_EQ(CtlTextMlGetText(text), u"Filtered Text");
    EXPECT_EQ(CtlTextMlGetCodedText(text), m_texts.Coded(u"Text"));
}

TEST_F(CtlTextMlCtlTest, MarkupErrorsAreLoggedOncePerTextSet) {
    const FrameId text = Text(u"a <zz> b <img fileId=77>");
    m_texts.Pump();
    // Three rounds of drawing, layout and measuring the same text must add nothing to the two
    // lines of the first pass.
    for (int i = 0; i < 3; ++i) {
        FrameInvalidate(text);
        FrameInvalidateLayout(text);
        FrameMeasure(text, {0, 0});
        Pass();
    }
    const std::vector<std::string> first = MarkupLogs();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0].find("Invalid tag name detected. Context: \"<zz>"), std::string::npos);
    EXPECT_NE(first[1].find("file ID 77 does not exist"), std::string::npos);
    // Setting a text arms the logging again, so its one bad tag gives one new line.
    CtlTextMlSetCodedText(text, m_texts.Coded(u"c <zz>").c_str());
    m_texts.Pump();
    Pass();
    FrameMeasure(text, {0, 0});
    EXPECT_EQ(MarkupLogs().size(), 1u);
}

TEST_F(CtlTextMlCtlTest, PicturesByIndexLastUntilTheNextText) {
    const FrameId text = Make(m_parent, CtlTextMlProc, 0, m_nextCode++, {0, 0}, {400, 200});
    const char16_t* names[] = {u"Gallery/Ring.tga"};
    const std::u16string coded = m_texts.Coded(u"<img=0 size=(16,16)>picture");
    CtlTextMlSetCodedTextImages(text, coded.c_str(), 1, names);
    m_texts.Pump();
    Pass();
    EXPECT_EQ(Children(text, CTL_TEXTML_CODE_PICTURE).size(), 1u);
    EXPECT_TRUE(MarkupLogs().empty());
    // A text set on its own drops the pictures: the index no longer names one.
    CtlTextMlSetCodedText(text, coded.c_str());
    m_texts.Pump();
    Pass();
    EXPECT_TRUE(Children(text, CTL_TEXTML_CODE_PICTURE).empty());
    const std::vector<std::string> logs = MarkupLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("image index of an image tag is 0, but only 0 image filenames"), std::string::npos);
    // A count of 1 with a null array ends the process instead of being logged like a markup error.
    EXPECT_DEATH(CtlTextMlSetCodedTextImages(text, coded.c_str(), 1, nullptr), "imageFilenames");
}

TEST_F(CtlTextMlCtlTest, ALanguageChangeDecodesTheTextAgain) {
    const FrameId text = Text(u"Again");
    m_texts.Pump();
    // Drops the first decode's notice, leaving only the one caused by the language change.
    m_notices.clear();
    FrameSetLanguage(6, 1 | 2);
    m_texts.Pump();
    EXPECT_EQ(CtlTextMlGetText(text), u"Again");
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"10:1"})) << "the reload's cookie";
}

TEST_F(CtlTextMlCtlTest, ColoursAndOptionsChangeOnlyWhenDifferent) {
    const FrameId text = Text(u"<a=1>link</a>");
    m_texts.Pump();
    Pass();
    const FrameId before = Children(text, CTL_TEXTML_CODE_LINK_PIECE).at(0);
    CtlTextMlSetFirstColor(text, CTL_TEXTML_LINK_COLOR);
    Pass();
    // No new layout: the same piece frame stays.
    EXPECT_EQ(Children(text, CTL_TEXTML_CODE_LINK_PIECE).at(0), before);
    // A real change rebuilds the pieces, so frame ids fetched earlier must be looked up again.
    CtlTextMlSetFirstColor(text, 0xFF102030);
    Pass();
    const FrameId after = Children(text, CTL_TEXTML_CODE_LINK_PIECE).at(0);
    EXPECT_NE(after, before);
    uint32_t color = 0;
    FrameSend(after, CTL_TEXTBTN_MSG_GET_COLOR, nullptr, &color);
    EXPECT_EQ(color, 0xFF102030u);
}

}  // namespace
