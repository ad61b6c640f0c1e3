// The group header: the expand button and the name toggle the group and
// tell the parent; a fixed group hides its button.
#include "Game/Ui/Controls/UiCtlGroupHeader.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Creates headers under one parent and checks, through the notices CtlTest gathers, that the open
// state and the toggled notifications agree. Header gives each one a name in coded text from
// m_texts, and Toggles reduces the notices to one header's toggles in order. The name is read back
// after m_texts.Pump, so that its text has been decoded by then.
class UiCtlGroupHeaderTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 600});
    }
    FrameId Header(uint32_t styles = 0) {
        // The string must outlive the Make call, which receives its address as the create
        // parameter.
        const std::u16string name = m_texts.Coded(u"Weapons");
        return Make(m_parent, UiCtlGroupHeaderProc, 0x300 | styles, m_nextCode++, {10, 500}, {300, 24},
                    uintptr_t(name.c_str()));
    }
    std::vector<uintptr_t> Toggles(FrameId header) {
        std::vector<uintptr_t> params;
        for (const CtlNotice& n : m_notices)
            if (n.child == header && n.notifyId == UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED)
                params.push_back(n.param);
        return params;
    }
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    FrameId m_parent = 0;
};

TEST_F(UiCtlGroupHeaderTest, TheButtonAndTheNameToggleTheGroup) {
    const FrameId header = Header();
    const FrameId check = FrameGetChild(header, UI_CTL_GROUP_HEADER_CODE_CHECK);
    const FrameId name = FrameGetChild(header, UI_CTL_GROUP_HEADER_CODE_NAME);
    EXPECT_FALSE(UiCtlGroupHeaderIsOpen(header));
    CtlBtnClick(check);
    EXPECT_TRUE(UiCtlGroupHeaderIsOpen(header));
    // Raised straight from the name frame, so the header's handling is tested without a mouse
    // click.
    FrameNotify(name, CTL_TEXTBTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_FALSE(UiCtlGroupHeaderIsOpen(header));
    EXPECT_EQ(Toggles(header), (std::vector<uintptr_t>{1, 0}));
    UiCtlGroupHeaderSetOpen(header, true);
    EXPECT_TRUE(UiCtlGroupHeaderIsOpen(header));
    // Still the notices of the two clicks; the button changed without adding a third.
    EXPECT_EQ(Toggles(header).size(), 2u) << "setting tells nobody";
    m_texts.Pump();
    std::u16string decoded;
    FrameSend(header, UI_CTL_GROUP_HEADER_MSG_GET_NAME, nullptr, &decoded);
    EXPECT_EQ(decoded, u"Weapons");
}

TEST_F(UiCtlGroupHeaderTest, AFixedGroupHidesItsButton) {
    const FrameId header = Header(UI_CTL_GROUP_HEADER_STYLE_FIXED);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(header, UI_CTL_GROUP_HEADER_CODE_CHECK)));
    // The name must be disabled too, since a click on it would otherwise toggle the hidden button.
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(header, UI_CTL_GROUP_HEADER_CODE_NAME)));
}

}  // namespace
