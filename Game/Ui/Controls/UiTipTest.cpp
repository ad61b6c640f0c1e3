// Tooltips: the width a tip's text wraps at, and a factory tip that hears
// the broadcasts its content names and follows its text.
#include "Game/Ui/Controls/UiTip.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the wrap width for each style combination, then creates real tip frames to test the
// factory and the plain class. The frame tests share file-level counters and a coded text, through
// which the content object reports how often it was read and destroyed. Both counters must
// therefore be reset before each tip is created.
TEST(UiTip, WidthLimitByStyle) {
    EXPECT_FLOAT_EQ(UiTipWidthLimit(0), 400);
    EXPECT_FLOAT_EQ(UiTipWidthLimit(UI_TIP_STYLE_WIDE), 600);
    EXPECT_FLOAT_EQ(UiTipWidthLimit(UI_TIP_STYLE_NARROW), 200);
    EXPECT_FLOAT_EQ(UiTipWidthLimit(UI_TIP_STYLE_NARROW | UI_TIP_STYLE_WIDE), 200);
}

constexpr uint32_t kHeard = 0x10000999;
// Counts the GetCodedText calls, which shows whether a broadcast made the tip read its text again.
int s_texts = 0;
int s_destroyed = 0;
std::u16string s_coded;

class CountingContent : public UiTipContent {
public:
    explicit CountingContent(bool changes) : m_changes(changes) {}
    ~CountingContent() override { ++s_destroyed; }
    const char16_t* GetCodedText() override {
        ++s_texts;
        return s_coded.c_str();
    }
    // Only a content built with changes reports one, and only for kHeard; other messages leave the
    // read count alone.
    bool OnFrameMsg(const FrameMsgHdr& hdr, void*, void*) override { return m_changes && hdr.msgId == kHeard; }
    void GetMsgIds(std::vector<uint32_t>* ids) override {
        if (m_changes)
            ids->push_back(kHeard);
    }

private:
    bool m_changes;
};

// The caller's data word arrives behind the factory pointer; non-zero makes a content that
// listens.
UiTipContent* Factory(const UiTipFactoryParam* param) {
    return new CountingContent(param->data != 0);
}

class UiTipFrameTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
};

TEST_F(UiTipFrameTest, AFactoryTipHearsItsBroadcastsAndFollowsItsText) {
    s_coded = m_texts.Coded(u"Sword");
    for (uintptr_t changes : {0, 1}) {
        s_texts = 0;
        s_destroyed = 0;
        const UiTipFactoryParam param = {Factory, changes};
        const FrameId tip = FrameCreate(0, 0, 77, UiTipFactoryProc, uintptr_t(&param), nullptr);
        EXPECT_EQ(s_texts, 1);
        FrameBroadcast(kHeard, nullptr, nullptr);
        // Creation reads the text once. With changes set, the broadcast causes a second read, so
        // the count is 2; otherwise it stays 1.
        EXPECT_EQ(s_texts, changes ? 2 : 1) << "a content that names no broadcasts hears none";
        m_texts.Pump();
        Pass();
        FrameDestroy(tip);
        // Destroying the frame deletes its Tip, and that deletes the content exactly once.
        EXPECT_EQ(s_destroyed, 1);
    }
}

TEST_F(UiTipFrameTest, APlainTipWrapsWithinItsLimit) {
    const std::u16string coded = m_texts.Coded(u"A tip");
    const FrameId tip = FrameCreate(0, UI_TIP_STYLE_NARROW, 78, UiTipProc, uintptr_t(coded.c_str()), nullptr);
    m_texts.Pump();
    float desired[2] = {};
    // The offered 900 is far above the narrow limit, so the style's 200 has to bound the result.
    FrameMeasureRec rec = {900, 900, desired};
    FrameSendSys(tip, FRAME_MSG_MEASURE, &rec, nullptr);
    EXPECT_LE(desired[0], 200.0f);
    // A plain tip's create parameter is its text, so zero fails the assertion in the shared
    // creation code.
    EXPECT_DEATH(FrameCreate(0, 0, 79, UiTipProc, 0, nullptr), "msg.createParam");
    FrameDestroy(tip);
}

}  // namespace
