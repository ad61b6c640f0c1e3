// The gamepad page: a stored speed of 0 becomes the middle preset, presets
// and the slider select each other and store the speed, the switch and the
// targeting box store their flags.
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Dialog/DlgOptPages.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiGamepad.h"

#include <gtest/gtest.h>

namespace {

class DlgOptGamepadTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefLoad();
        m_parent = MakeParent({0, 0}, {600, 400});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        PrefResetForTest();
        ParamResetForTest();
        CtlTest::TearDown();
    }
    // The page reads the speed and the flags while it is created, so a test must store its
    // starting values before this call.
    FrameId Open() {
        m_page = FrameCreate(m_parent, 0, 5, DlgOptGamepadProc, 0, nullptr);
        FrameSetRect(m_page, {0, 0}, {560, 380});
        m_texts.Pump();
        Pass();
        return m_page;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }

    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    FrameId m_parent = 0, m_page = 0;
};

TEST_F(DlgOptGamepadTest, SpeedPresetsSliderAndFlags) {
    // The 0 is stored explicitly, so the test doesn't depend on the preference's default.
    PrefSetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED, 0);
    Open();
    // The default cursor speed is expected to equal preset 1, the one the page falls back to.
    const uint32_t middle = UiGamepadCursorSpeedToPref(UiGamepadCursorDefaultSpeed());
    EXPECT_EQ(PrefGetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED), middle) << "0 became the middle preset";
    EXPECT_EQ(CtlSliderGetValue(Child(DLG_OPT_GAMEPAD_SPEED)), int32_t(middle));
    // Any preset is accepted here, because the page selects the first one with this value.
    EXPECT_NE(CtlDropListGetSelection(Child(DLG_OPT_GAMEPAD_PRESET)), 3u) << "a preset matches";
    EXPECT_FALSE(CtlTextGetText(Child(DLG_OPT_GAMEPAD_SPEED_TEXT)).empty());

    // A speed no preset has is the custom item; choosing a preset stores it.
    FrameNotify(Child(DLG_OPT_GAMEPAD_SPEED), CTL_SLIDER_NOTIFY_CHANGED, middle + 7, nullptr);
    EXPECT_EQ(CtlDropListGetSelection(Child(DLG_OPT_GAMEPAD_PRESET)), 3u);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED), middle) << "dragging stores nothing";
    FrameNotify(Child(DLG_OPT_GAMEPAD_SPEED), CTL_SLIDER_NOTIFY_ENDED, middle + 7, nullptr);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED), middle + 7);
    // Preset 1 must bring back the exact middle value, replacing the custom speed just stored.
    FrameNotify(Child(DLG_OPT_GAMEPAD_PRESET), CTL_DROPLIST_NOTIFY_SELECT, 1, nullptr);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED), middle);
    FrameNotify(Child(DLG_OPT_GAMEPAD_PRESET), CTL_DROPLIST_NOTIFY_SELECT, 3, nullptr);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_GAMEPAD_CURSOR_SPEED), middle) << "the custom item changes nothing";

    // Item 1 is on and item 0 is off; both directions must reach the stored flag, even though
    // support itself is only ever switched on here.
    FrameNotify(Child(DLG_OPT_GAMEPAD_ENABLE), CTL_DROPLIST_NOTIFY_SELECT, 1, nullptr);
    EXPECT_EQ(PrefGetFlag(93), 1u);
    FrameNotify(Child(DLG_OPT_GAMEPAD_ENABLE), CTL_DROPLIST_NOTIFY_SELECT, 0, nullptr);
    EXPECT_EQ(PrefGetFlag(93), 0u);
    // One click gives 1 only if the box started unchecked, so this relies on flag 102 being off
    // after the reset.
    CtlBtnClick(Child(DLG_OPT_GAMEPAD_TARGETING));
    EXPECT_EQ(PrefGetFlag(102), 1u);
}

}  // namespace
