#include "Game/Ui/PreGame/UiReconnect.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/PreGame/UiReconnectCountdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UiReconnectTest : public CtlTest {
protected:
    FrameId Open(bool withTimer) {
        m_parent = MakeParent({0, 0}, {800, 600});
        UiReconnectParams params = {withTimer ? 1u : 0u, nullptr};
        return FrameCreate(m_parent, 0, 5, UiReconnectProc, reinterpret_cast<uintptr_t>(&params), nullptr);
    }
    static std::u16string Timer(const char16_t* minutes, const char16_t* seconds) {
        return std::u16string(TextEncode(UI_RECONNECT_TEXT_TIMER, {TextParam::Str(TEXT_PARAM_LITERAL1, minutes),
                                                                   TextParam::Str(TEXT_PARAM_LITERAL1 + 1, seconds)}));
    }
    TestDefaultArchive m_archive;
    FrameId m_parent = 0;
};

}  // namespace

TEST_F(UiReconnectTest, YesWaitsThreeSecondsWhileTheTimerCounts) {
    FrameId dialog = Open(true);
    FrameId yes = FrameGetChild(dialog, UI_RECONNECT_CODE_YES);
    FrameId timer = FrameGetChild(dialog, UI_RECONNECT_CODE_TIMER);
    ASSERT_NE(timer, 0u);
    EXPECT_FALSE(FrameIsEnabled(yes));
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(dialog, UI_RECONNECT_CODE_NO)));
    std::vector<std::u16string> shown = {CtlTextGetCodedText(timer)};
    for (int i = 0; i < 29 && FrameGetChild(dialog, UI_RECONNECT_CODE_TIMER); ++i) {
        Tick(100);
        if (FrameGetChild(dialog, UI_RECONNECT_CODE_TIMER) && CtlTextGetCodedText(timer) != shown.back())
            shown.push_back(CtlTextGetCodedText(timer));
        if (i < 25) {
            EXPECT_FALSE(FrameIsEnabled(yes)) << i;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{Timer(u"00", u"03"), Timer(u"00", u"02"), Timer(u"00", u"01")}));
    for (int i = 0; i < 5 && FrameGetChild(dialog, UI_RECONNECT_CODE_TIMER); ++i)
        Tick(100);
    EXPECT_EQ(FrameGetChild(dialog, UI_RECONNECT_CODE_TIMER), 0u);
    EXPECT_TRUE(FrameIsEnabled(yes));
}

TEST_F(UiReconnectTest, WithoutTheTimerBothButtonsWorkAtOnce) {
    FrameId dialog = Open(false);
    EXPECT_EQ(FrameGetChild(dialog, UI_RECONNECT_CODE_TIMER), 0u);
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(dialog, UI_RECONNECT_CODE_YES)));
    TakeNotices();
    FrameNotify(FrameGetChild(dialog, UI_RECONNECT_CODE_NO), 7, 0, nullptr);
    FrameNotify(FrameGetChild(dialog, UI_RECONNECT_CODE_YES), 7, 0, nullptr);
    std::vector<uint32_t> ids;
    for (const CtlNotice& n : m_notices)
        ids.push_back(n.notifyId);
    EXPECT_EQ(ids, (std::vector<uint32_t>{UI_RECONNECT_NOTIFY_NO, UI_RECONNECT_NOTIFY_YES}));
}

TEST_F(UiReconnectTest, EveryDialogShowsTheSecondIconOfTheIconList) {
    const FrameId first = Open(false);
    UiReconnectParams params = {0, nullptr};
    const FrameId second = FrameCreate(m_parent, 0, 6, UiReconnectProc, reinterpret_cast<uintptr_t>(&params), nullptr);
    HFrameImageList lists[2] = {};
    int32_t images[2] = {-1, -1};
    CtlImageListGetImage(FrameGetChild(first, UI_RECONNECT_CODE_ICON), &lists[0], &images[0]);
    CtlImageListGetImage(FrameGetChild(second, UI_RECONNECT_CODE_ICON), &lists[1], &images[1]);
    ASSERT_TRUE(lists[0]);
    ASSERT_TRUE(lists[1]);
    EXPECT_EQ(images[0], int32_t(UI_RECONNECT_ICON_IMAGE));
    EXPECT_EQ(images[1], int32_t(UI_RECONNECT_ICON_IMAGE));
    EXPECT_EQ(FrameImageListGetImageDims(lists[0]).x, 64.0f);
    FrameDestroy(first);
    FrameDestroy(second);
    Pass();
    // A dialog made after the last one went gets a list of its own again.
    const FrameId third = Open(false);
    HFrameImageList list = nullptr;
    int32_t image = -1;
    CtlImageListGetImage(FrameGetChild(third, UI_RECONNECT_CODE_ICON), &list, &image);
    EXPECT_TRUE(list);
}
