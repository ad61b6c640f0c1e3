// The shy text fades while the pointer is over its watched sibling or
// anything inside it, and comes back when the pointer leaves.
#include "Game/Ui/Controls/UiCtlShyText.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"

#include <gtest/gtest.h>

namespace {

// Builds a parent with the shy text, a watched sibling holding an inner frame and an unrelated
// sibling, then broadcasts hover changes by hand and reads the text's opacity after each.
class UiCtlShyTextTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 600});
        m_text = Make(m_parent, UiCtlShyTextProc, 0x300, 1, {10, 10}, {200, 20});
        m_watched = MakeParent({10, 40}, {200, 200}, false, m_parent);
        m_inner = MakeParent({10, 10}, {20, 20}, false, m_watched);
        m_other = MakeParent({400, 40}, {100, 100}, false, m_parent);
        // The child code travels as the pointer's value, so the watched frame has to exist by now.
        FrameSend(m_text, UI_CTL_SHY_TEXT_MSG_SET_WATCHED, reinterpret_cast<void*>(uintptr_t(FrameGetChildCode(m_watched))),
                  nullptr);
    }
    void Hover(FrameId now, FrameId before) {
        // New frame first, old frame second, the order the procedure reads.
        FrameId frames[2] = {now, before};
        FrameBroadcastSys(FRAME_MSG_HOVER_CHANGED, frames, nullptr);
        for (int n = 0; n < 3; ++n)
            Pass(500);
    }
    TestDefaultArchive m_archive;
    FrameId m_parent = 0, m_text = 0, m_watched = 0, m_inner = 0, m_other = 0;
};

TEST_F(UiCtlShyTextTest, FadesWhileThePointerIsOverTheWatchedSibling) {
    EXPECT_FLOAT_EQ(FrameGetOpacity(m_text), 1.0f);
    Hover(m_inner, m_other);
    EXPECT_NEAR(FrameGetOpacity(m_text), UI_CTL_SHY_TEXT_FADED, 0.01f);
    // Both frames count as inside, so no new fade starts and the opacity stays at 0.2.
    Hover(m_watched, m_inner);  // still inside
    EXPECT_NEAR(FrameGetOpacity(m_text), UI_CTL_SHY_TEXT_FADED, 0.01f);
    Hover(m_other, m_watched);
    EXPECT_NEAR(FrameGetOpacity(m_text), 1.0f, 0.01f);
    // No hover frame counts as outside, as m_other did, so the text stays at full opacity.
    Hover(0, m_other);
    EXPECT_NEAR(FrameGetOpacity(m_text), 1.0f, 0.01f);
}

}  // namespace
