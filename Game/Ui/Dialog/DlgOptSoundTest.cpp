// The sound page: volumes applied while a slider is dragged and not again
// when it is released, the check boxes, the defaults button (master 100,
// the channels as the sound system reset them), the "fmod" option that
// keeps software 3-D sound off, and no plug-in picture without a plug-in.
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Sound/Snd.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Dialog/DlgOptPages.h"

#include <gtest/gtest.h>

namespace {

// Opens a real sound page under a test parent and checks it from both ends: what a notification or
// click does to the sound system and the preferences, and what the controls show afterwards. SetUp
// puts the sound system into a known state before any page exists, because the page reads its
// values when it is created. A test that needs a command line calls StartPrefs again before Open.
// The helpers then find controls by child code in the page that Open remembered.
class DlgOptSoundTest : public CtlTest {
protected:
    // The channels get 0.5 so that their sliders open at 50, a value that differs from those the
    // tests send. Software 3-D sound starts on and stereo off, which lets one click show a change
    // in each.
    void SetUp() override {
        CtlTest::SetUp();
        StartPrefs(u"");
        SndSetPlayWhileInactive(false);
        SndSetSoftware3d(true);
        SndSetForceStereo(false);
        SndSetQuality(2);
        for (unsigned type = 0; type < 5; ++type)
            SndSetTypeVolume(type, 0.5f);
        m_parent = MakeParent({0, 0}, {500, 800});
    }
    // The frames go first, while preferences and parameters are still in place; the base class is
    // torn down last.
    void TearDown() override {
        FrameDestroy(m_parent);
        PrefResetForTest();
        ParamResetForTest();
        CtlTest::TearDown();
    }
    // Clears both stores before parsing, so nothing from an earlier command line is left, and
    // loads the preferences only after the new command line has been parsed.
    void StartPrefs(const char16_t* commandLine) {
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(commandLine);
        PrefLoad();
    }
    // Creates, sizes and lays out the page, and keeps it in m_page, which Child and Slider depend
    // on.
    FrameId Open() {
        m_page = FrameCreate(m_parent, 0, 2, DlgOptSoundProc, 0, nullptr);
        FrameSetRect(m_page, {0, 0}, {480, 760});
        m_texts.Pump();
        Pass();
        return m_page;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    int32_t Slider(uint32_t code) const { return CtlSliderGetValue(Child(code)); }

    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    FrameId m_parent = 0, m_page = 0;
};

TEST_F(DlgOptSoundTest, SlidersApplyWhileDraggedAndNotAgainOnRelease) {
    Open();
    EXPECT_EQ(Slider(DLG_OPT_SOUND_MUSIC), 50);
    struct Case {
        uint32_t slider, channel, pref;
    };
    const Case kCases[] = {
        {DLG_OPT_SOUND_MUSIC, SND_TYPE_MUSIC, PREF_VALUE_VOL_MUSIC},
        {DLG_OPT_SOUND_BACKGROUND, SND_TYPE_BACKGROUND, PREF_VALUE_VOL_BACKGROUND},
        {DLG_OPT_SOUND_EFFECTS, SND_TYPE_EFFECTS, PREF_VALUE_VOL_EFFECT},
        {DLG_OPT_SOUND_DIALOG, SND_TYPE_DIALOGUE, PREF_VALUE_VOL_DIALOG},
        {DLG_OPT_SOUND_INTERFACE, SND_TYPE_INTERFACE, PREF_VALUE_VOL_UI},
    };
    for (const Case& c : kCases) {
        // Sends the notification directly instead of simulating the mouse, so the value is exactly
        // 30.
        FrameNotify(Child(c.slider), CTL_SLIDER_NOTIFY_CHANGED, 30, nullptr);
        EXPECT_NEAR(SndGetTypeVolume(c.channel), 0.30f, 0.01f) << c.slider;
        EXPECT_EQ(PrefGetValue(c.pref), 30u) << c.slider;
        // The release carries a different value, 70, so the two checks after it would fail if the
        // page applied it.
        FrameNotify(Child(c.slider), CTL_SLIDER_NOTIFY_ENDED, 70, nullptr);
        EXPECT_EQ(PrefGetValue(c.pref), 30u) << "releasing applies nothing more";
        EXPECT_NEAR(SndGetTypeVolume(c.channel), 0.30f, 0.01f);
    }
    FrameNotify(Child(DLG_OPT_SOUND_MASTER), CTL_SLIDER_NOTIFY_CHANGED, 40, nullptr);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MASTER), 40u);
    FrameNotify(Child(DLG_OPT_SOUND_QUALITY), CTL_SLIDER_NOTIFY_CHANGED, 4, nullptr);
    // 4 is the top of the quality slider's range and goes through without any scaling.
    EXPECT_EQ(SndGetQuality(), 4);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SOUND_QUALITY), 4u);
}

TEST_F(DlgOptSoundTest, CheckBoxesGoToTheSoundSystemAndThePreferences) {
    Open();
    // SetUp turned play while inactive off, which the page shows as a checked box. The click
    // clears the box, so the setting and its flag both become 1.
    EXPECT_TRUE(CtlBtnIsChecked(Child(DLG_OPT_SOUND_MUTE_INACTIVE))) << "muted in the background";
    CtlBtnClick(Child(DLG_OPT_SOUND_MUTE_INACTIVE));
    EXPECT_TRUE(SndGetPlayWhileInactive());
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_SOUND_GLOBAL_FOCUS), 1u);
    CtlBtnClick(Child(DLG_OPT_SOUND_STEREO));
    EXPECT_TRUE(SndGetForceStereo());
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_SOUND_OPTIMIZE_STEREO), 1u);
    // Without the fmod option the box can be used; the click then turns the setting off, as SetUp
    // left it on.
    EXPECT_TRUE(FrameIsEnabled(Child(DLG_OPT_SOUND_SOFTWARE_3D)));
    CtlBtnClick(Child(DLG_OPT_SOUND_SOFTWARE_3D));
    EXPECT_FALSE(SndGetSoftware3d());
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_SOUND_SOFTWARE_3D), 0u);
}

TEST_F(DlgOptSoundTest, DefaultsSetMasterToFullAndShowTheResetChannels) {
    Open();
    // Moves master away from full first, so the 100 seen below must come from the button.
    FrameNotify(Child(DLG_OPT_SOUND_MASTER), CTL_SLIDER_NOTIFY_CHANGED, 20, nullptr);
    CtlBtnClick(Child(DLG_OPT_SOUND_DEFAULTS));
    EXPECT_EQ(PrefGetValue(PREF_VALUE_VOL_MASTER), 100u);
    EXPECT_EQ(Slider(DLG_OPT_SOUND_MASTER), 100);
    // The position in this array is the sound system's type number, as the loop below passes the
    // index to SndGetTypeVolume. The order therefore differs from the order of the rows on the
    // page.
    const uint32_t sliders[5] = {DLG_OPT_SOUND_BACKGROUND, DLG_OPT_SOUND_EFFECTS, DLG_OPT_SOUND_INTERFACE,
                                 DLG_OPT_SOUND_MUSIC, DLG_OPT_SOUND_DIALOG};
    for (unsigned type = 0; type < 5; ++type)
        EXPECT_EQ(Slider(sliders[type]), int32_t(SndGetTypeVolume(type) * 100)) << type;
    EXPECT_EQ(Slider(DLG_OPT_SOUND_QUALITY), SndGetQuality());
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SOUND_QUALITY), uint32_t(SndGetQuality()));
    EXPECT_TRUE(SndGetSoftware3d());
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_SOUND_SOFTWARE_3D), 1u);
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_SOUND_GLOBAL_FOCUS), uint32_t(SndGetPlayWhileInactive()));
}

TEST_F(DlgOptSoundTest, FmodOptionKeepsSoftware3dOff) {
    // Must come before Open, because the page decides whether the box is enabled while it is being
    // created.
    StartPrefs(u"-fmod");
    Open();
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_OPT_SOUND_SOFTWARE_3D)));
    CtlBtnClick(Child(DLG_OPT_SOUND_DEFAULTS));
    // SetUp had turned software 3-D sound on, so false here shows that the button itself forced it
    // off.
    EXPECT_FALSE(SndGetSoftware3d());
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_SOUND_SOFTWARE_3D), 0u);
    EXPECT_FALSE(FrameIsEnabled(Child(DLG_OPT_SOUND_SOFTWARE_3D)));
}

TEST_F(DlgOptSoundTest, NoPluginShowsNothingAndMeasuresNothing) {
    Open();
    const FrameId status = Child(DLG_OPT_SOUND_PLUGIN_STATUS);
    // The status control exists even without a plug-in; what must be missing is its picture. The
    // assertion keeps the checks below from running on frame 0.
    ASSERT_NE(status, 0u);
    EXPECT_EQ(FrameGetRelative(status, FRAME_REL_FIRST_CHILD, 0), 0u);
    const MathVec2 size = FrameMeasure(status, {400, 400});
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
}

// Needs no fixture, as the function depends on its argument alone. Kinds 0 and 5 lie just outside
// the range that has texts of its own.
TEST(DlgOptSound, DeviceLineTextByKind) {
    const uint32_t kExpected[][2] = {{0, 83471}, {1, 83472}, {2, 83473}, {3, 83474}, {4, 83475}, {5, 83471}};
    for (const auto& e : kExpected)
        EXPECT_EQ(DlgOptSoundDeviceTextId(e[0]), e[1]) << e[0];
}

}  // namespace
