// The graphics page against a fake device: the resolution list, the
// 15-second confirmation of a full-screen mode (running out restores
// resolution, refresh rate and multisampling), a refused mode reverted at
// once, a device with nothing to offer keeping its mode, the anti-aliasing
// rows, the quality presets and the advanced panel's settings.
#include "Game/Ui/Dialog/DlgOptGr.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrDev.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fake device and renderer services.
struct Fake {
    uint32_t mode = GR_MODE_WINDOWED;
    // Indexed by mode, then by metric, so a test can tell a setting written for the current mode
    // from one written for both.
    uint32_t metrics[3][GR_METRICS] = {};
    std::vector<DlgOptGrDisplayMode> modes;
    // Each refused update takes one off: 1 refuses a change but lets the return through, 2 refuses
    // both.
    unsigned refuse = 0;  // updates to refuse
    unsigned updates = 0;
    unsigned fatal = 0;
    // Map preferences by index. The services mask the index with 3, so it cannot leave the array.
    uint32_t map[4] = {0, 2, 2, 0};
    uint32_t shadows = 2;
    bool postProc = false;
    int32_t uiScale = 1;
};
// The lambdas in kFake capture nothing and reach the current test's state through this pointer.
// SetUp sets it and TearDown clears it.
Fake* s_fake = nullptr;

// Filled by position like the program's own table. Applying the texture preference, DPI scaling
// and the frame rate do nothing here, and a fatal end is only counted.
const DlgOptGrServices kFake = {
    [] { return s_fake->mode; },
    [](uint32_t mode) { s_fake->mode = mode; },
    [](uint32_t mode, uint32_t metric) { return s_fake->metrics[mode][metric]; },
    [](uint32_t mode, uint32_t metric, uint32_t value) { s_fake->metrics[mode][metric] = value; },
    [] {
        // Counted before the refusal is decided, so refused updates count too.
        ++s_fake->updates;
        if (s_fake->refuse) {
            --s_fake->refuse;
            return false;
        }
        return true;
    },
    [](uint32_t index, DlgOptGrDisplayMode* out) {
        // An index past the last mode answers false, which is how the list of modes ends.
        if (index >= s_fake->modes.size())
            return false;
        *out = s_fake->modes[index];
        return true;
    },
    [] { return int32_t(3); },
    [](uint32_t which) { return s_fake->map[which & 3]; },
    [](uint32_t which, uint32_t value) { s_fake->map[which & 3] = value; },
    [] {},
    [] { return s_fake->shadows; },
    [](uint32_t quality) { s_fake->shadows = quality; },
    [] { return s_fake->postProc; },
    [](uint32_t) { s_fake->postProc = true; },
    [] { s_fake->postProc = false; },
    [] { return s_fake->uiScale; },
    [](int32_t scale) { s_fake->uiScale = scale; },
    [] { return false; },
    [](bool) {},
    [](uint32_t) {},
    [] { ++s_fake->fatal; },
};

class DlgOptGrTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Set before the services and the page, since every kFake entry that touches state
        // dereferences it.
        s_fake = &m_fake;
        for (uint32_t mode : {GR_MODE_WINDOWED, GR_MODE_FULLSCREEN}) {
            m_fake.metrics[mode][GR_METRIC_WIDTH] = 1024;
            m_fake.metrics[mode][GR_METRIC_HEIGHT] = 768;
            // The bit for level 4 is left out, so a test that wants that level must add it before
            // Open.
            m_fake.metrics[mode][GR_METRIC_CAPS] = DLG_OPT_GR_CAPS_FXAA | DLG_OPT_GR_CAPS_MULTISAMPLE_1 |
                                                   DLG_OPT_GR_CAPS_MULTISAMPLE_2;
            m_fake.metrics[mode][GR_METRIC_SHADER_QUALITY] = 2;
        }
        m_fake.metrics[GR_MODE_WINDOWED][GR_METRIC_BORDERLESS] = 0;
        // Of these six, 640x480 is too small and 1280x1024 has too few colour bits, and the two
        // 1024x768 modes merge. After the three windowed styles this leaves 800x600 at row 3,
        // 1024x768 at row 4 and 1920x1080 at row 5, the rows the tests choose by number.
        m_fake.modes = {{1024, 768, 32, 60}, {1024, 768, 32, 75}, {800, 600, 32, 60},
                        {640, 480, 32, 60}, {1280, 1024, 16, 60}, {1920, 1080, 32, 60}};
        DlgOptGrSetServices(&kFake);
        StartPrefs(u"");
        m_parent = MakeParent({0, 0}, {700, 900});
    }
    void TearDown() override {
        // The frames go first, while s_fake is still set; a fake service called after it is null
        // would crash.
        FrameDestroy(m_parent);
        DlgOptGrSetServices(nullptr);
        s_fake = nullptr;
        PrefResetForTest();
        ParamResetForTest();
        CtlTest::TearDown();
    }
    // Rebuilds parameters and preferences from nothing. The command line is parsed before
    // PrefLoad, so its options are in place when the preferences load. A test may call this again
    // before Open to replace what SetUp loaded.
    void StartPrefs(const char16_t* commandLine) {
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(commandLine);
        PrefLoad();
        // Set after the load, so post-processing is on whatever the load gave. A test that wants
        // it off clears the flag before Open.
        PrefSetFlag(PREF_FLAG_POST_PROCESS, 1);
    }
    // Creates the page, gives it a size, then pumps the texts and runs a pass so that the lists
    // are ready to read. An earlier page is not destroyed here: a test that opens twice destroys
    // m_page first, because Child looks only in the newest page.
    FrameId Open() {
        m_page = FrameCreate(m_parent, 0, 1, DlgOptGrProc, 0, nullptr);
        FrameSetRect(m_page, {0, 0}, {680, 880});
        m_texts.Pump();
        Pass();
        return m_page;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    FrameId Advanced(uint32_t code) const { return FrameGetChild(Child(DLG_OPT_GR_ADVANCED), code); }
    // Acts as the player's choice: the row is selected first, then the notification is sent by
    // hand, so the page finds the new selection when it handles it. The index is a row, not the
    // item's data.
    void Choose(FrameId list, uint32_t index) {
        CtlDropListSelect(list, index);
        FrameNotify(list, CTL_DROPLIST_NOTIFY_SELECT, index, nullptr);
    }
    // Reads the data behind the rows instead of their texts, so the expectations do not depend on
    // wording.
    std::vector<uint32_t> Values(FrameId list) const {
        std::vector<uint32_t> values;
        for (uint32_t i = 0; i < CtlDropListGetCount(list); ++i)
            values.push_back(CtlDropListGetItemData(list, i));
        return values;
    }
    // Gives the data of the selected row, which can differ from the row number: on the refresh
    // list, row 1 may hold 60.
    uint32_t Selected(FrameId list) const { return CtlDropListGetItemData(list, CtlDropListGetSelection(list)); }

    // Lives in the fixture, which gtest builds anew for each test, so no device state carries over
    // from one test to the next.
    Fake m_fake;
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    FrameId m_parent = 0, m_page = 0;
};

TEST(DlgOptGrModes, ResolutionsOfAtLeast800By600WithTrueColour) {
    // The first mode fails on its size and the second on its 16 colour bits, so each limit is
    // tried alone.
    const DlgOptGrModeList none = DlgOptGrBuildModeList({{640, 480, 32, 60}, {1024, 768, 16, 60}});
    ASSERT_EQ(none.modes.size(), 3u) << "only the three windowed styles";
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(none.modes[i].mode, uint32_t(GR_MODE_WINDOWED));
        EXPECT_EQ(none.modes[i].windowedStyle, i);
        EXPECT_EQ(none.modes[i].refreshCount, 1u);
        EXPECT_EQ(none.refresh[none.modes[i].firstRefresh], 0u);
    }
    // Given out of order and with 1024x768 at 60 Hz in both 24 and 32 bits, to show the sorting
    // and the merging by size. 1024x600 sits exactly on the height limit, 800x600 on both.
    const DlgOptGrModeList list = DlgOptGrBuildModeList(
        {{1024, 768, 32, 75}, {800, 600, 24, 60}, {1024, 768, 24, 60}, {1024, 768, 32, 60}, {1024, 600, 32, 50}});
    ASSERT_EQ(list.modes.size(), 6u);
    const uint32_t sizes[3][2] = {{800, 600}, {1024, 600}, {1024, 768}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.modes[3 + i].width, sizes[i][0]);
        EXPECT_EQ(list.modes[3 + i].height, sizes[i][1]);
    }
    const DlgOptGrMode& big = list.modes[5];
    // Cuts this entry's run out of the shared array. The windowed styles take places 0 to 2,
    // 800x600 takes 3 and 4, and 1024x600 takes 5 and 6, so this run starts at 7 and holds four
    // rates.
    const std::vector<uint32_t> rates(list.refresh.begin() + big.firstRefresh,
                                      list.refresh.begin() + big.firstRefresh + big.refreshCount);
    EXPECT_EQ(rates, (std::vector<uint32_t>{0, 60, 60, 75})) << "a rate of two colour depths is listed twice";

    EXPECT_EQ(DlgOptGrFindMode(list, GR_MODE_FULLSCREEN, 0, 1024, 768), 5u);
    EXPECT_EQ(DlgOptGrFindMode(list, GR_MODE_WINDOWED, 2, 0, 0), 2u);
    EXPECT_EQ(DlgOptGrFindMode(list, GR_MODE_FULLSCREEN, 0, 1600, 900), 0u) << "no match: the first windowed style";
}

TEST(DlgOptGrModes, QualityStep) {
    struct Case {
        uint32_t terrain;
        bool postProcess;
        uint32_t reflections, shadows, step;
    };
    // Terrain 1 and 2 appear with post-processing off and on, since only there does it matter.
    // Step 3 needs reflections 3 and shadows 4 together: the case before the last reaches it from
    // terrain 1, and the last one, with shadows at 3, stays at 2.
    const Case kCases[] = {
        {1, false, 0, 1, 0}, {1, true, 0, 1, 2}, {2, false, 1, 2, 1}, {2, true, 1, 2, 2},
        {3, false, 2, 3, 2}, {3, true, 3, 4, 3}, {1, false, 3, 4, 3}, {3, true, 3, 3, 2},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DlgOptGrQualityStep(c.terrain, c.postProcess, c.reflections, c.shadows), c.step)
            << c.terrain << " " << c.postProcess << " " << c.reflections << " " << c.shadows;
}

TEST_F(DlgOptGrTest, WindowedEntryHasOneDisabledDefaultRate) {
    Open();
    const FrameId resolution = Child(DLG_OPT_GR_RESOLUTION);
    EXPECT_EQ(CtlDropListGetCount(resolution), 6u) << "three styles and 800x600, 1024x768, 1920x1080";
    EXPECT_EQ(CtlDropListGetSelection(resolution), 0u);
    const FrameId refresh = Child(DLG_OPT_GR_REFRESH);
    // A windowed entry's run is the single rate 0. With nothing to choose between, the list is
    // disabled.
    EXPECT_EQ(Values(refresh), std::vector<uint32_t>{0});
    EXPECT_FALSE(FrameIsEnabled(refresh));
}

TEST_F(DlgOptGrTest, UnkeptFullScreenModeGoesBackAfterFifteenSeconds) {
    // In full screen at 1024 x 768, 60 Hz, 2 samples.
    m_fake.modes.push_back({1920, 1080, 32, 75});
    // The device state is set before Open, which shows it in the lists. With the mode added above,
    // 1920x1080 has the refresh rows 0, 60 and 75.
    m_fake.mode = GR_MODE_FULLSCREEN;
    m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_REFRESH] = 60;
    m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_MULTISAMPLE] = 1;
    m_fake.metrics[GR_MODE_WINDOWED][GR_METRIC_MULTISAMPLE] = 1;
    Open();
    const FrameId resolution = Child(DLG_OPT_GR_RESOLUTION), refresh = Child(DLG_OPT_GR_REFRESH);
    const FrameId multisample = Child(DLG_OPT_GR_MULTISAMPLE);
    EXPECT_EQ(CtlDropListGetSelection(resolution), 4u);
    EXPECT_EQ(Selected(refresh), 60u);
    // Data 0 is no anti-aliasing and 1 the post-processing filter. From 2 on the data is the
    // device's multisample metric plus one, so metric 1 shows as 2.
    EXPECT_EQ(Values(multisample), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Selected(multisample), 2u);

    Choose(resolution, 5);  // 1920 x 1080
    ASSERT_NE(Child(DLG_OPT_GR_CONFIRM), 0u) << "the countdown is open";
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_WIDTH], 1920u);
    // Chosen while the countdown is already open, as is the multisampling below. The new values
    // must reach the device at once, yet still be undone with the resolution.
    Choose(refresh, 2);  // 75 Hz
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_REFRESH], 75u);
    Choose(multisample, 3);  // 4 samples
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_MULTISAMPLE], 2u);

    // No time passes between the three choices, so 14 seconds is still inside the limit, and the
    // 1.5 that follow bring the total to 15.5, just past it.
    Advance(14.0f);
    ASSERT_NE(Child(DLG_OPT_GR_CONFIRM), 0u) << "still counting";
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_WIDTH], 1920u);
    Advance(1.5f);
    Pass();
    EXPECT_EQ(Child(DLG_OPT_GR_CONFIRM), 0u);
    EXPECT_EQ(m_fake.mode, uint32_t(GR_MODE_FULLSCREEN));
    // Everything returns to the state before the first of the three choices, not to the one before
    // the last.
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_WIDTH], 1024u) << "the resolution is back";
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_HEIGHT], 768u);
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_REFRESH], 60u) << "and the refresh rate";
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_MULTISAMPLE], 1u) << "and the multisampling";
    // The stored preference must agree with the device again, or the next start would ask for the
    // mode that was not kept.
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_MULTI_SAMPLE), 1u);
    EXPECT_EQ(CtlDropListGetSelection(resolution), 4u);
    EXPECT_EQ(Selected(refresh), 60u);
    EXPECT_EQ(Selected(multisample), 2u);
}

TEST_F(DlgOptGrTest, WindowedChangesNeedNoConfirmation) {
    Open();
    Choose(Child(DLG_OPT_GR_MULTISAMPLE), 3);
    EXPECT_EQ(m_fake.metrics[GR_MODE_WINDOWED][GR_METRIC_MULTISAMPLE], 2u);
    // Row 1 is windowed style 1, which reaches the device as the borderless metric with the same
    // number.
    Choose(Child(DLG_OPT_GR_RESOLUTION), 1);
    EXPECT_EQ(m_fake.metrics[GR_MODE_WINDOWED][GR_METRIC_BORDERLESS], 1u);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SCREEN_BORDERLESS), 1u);
    EXPECT_EQ(Child(DLG_OPT_GR_CONFIRM), 0u);
}

TEST_F(DlgOptGrTest, KeptFullScreenModeIsStored) {
    Open();
    Choose(Child(DLG_OPT_GR_RESOLUTION), 5);  // 1920 x 1080
    const FrameId confirm = Child(DLG_OPT_GR_CONFIRM);
    ASSERT_NE(confirm, 0u);
    // The answer is sent by hand, and the box is then destroyed by the test itself.
    FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    FrameDestroy(confirm);
    // Longer than the fifteen seconds, so a countdown that had survived the answer would show up
    // as a return to the old mode.
    Advance(20.0f);
    EXPECT_EQ(m_fake.mode, uint32_t(GR_MODE_FULLSCREEN));
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_WIDTH], 1920u);
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_WINDOWED), 0u);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SCREEN_SIZE_X), 1920u);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_SCREEN_SIZE_Y), 1080u);
}

TEST_F(DlgOptGrTest, RefusedModeGoesBackAtOnceAndARefusedReturnEndsTheProgram) {
    Open();
    // Only the change to full screen is refused; the update that restores the window succeeds, so
    // the program goes on.
    m_fake.refuse = 1;
    Choose(Child(DLG_OPT_GR_RESOLUTION), 4);
    EXPECT_EQ(m_fake.mode, uint32_t(GR_MODE_WINDOWED));
    EXPECT_EQ(Child(DLG_OPT_GR_CONFIRM), 0u);
    EXPECT_NE(Child(DLG_OPT_GR_REFUSED), 0u) << "the player is told";
    EXPECT_EQ(m_fake.fatal, 0u);

    // Now the return is refused as well, which leaves no working mode, and the fatal service is
    // called once. The page is back in windowed mode from the first part, so row 4 is a real
    // change again.
    m_fake.refuse = 2;
    Choose(Child(DLG_OPT_GR_RESOLUTION), 4);
    EXPECT_EQ(m_fake.fatal, 1u);
}

TEST_F(DlgOptGrTest, NothingToApplyKeepsTheMode) {
    Open();
    // Taken after Open, so that only updates caused by the notifications below can change the
    // count.
    const unsigned updates = m_fake.updates;
    // An emptied list has no row whose data could be applied, though the notification still names
    // row 0.
    CtlDropListClear(Child(DLG_OPT_GR_REFRESH));
    FrameNotify(Child(DLG_OPT_GR_REFRESH), CTL_DROPLIST_NOTIFY_SELECT, 0, nullptr);
    CtlDropListClear(Child(DLG_OPT_GR_MULTISAMPLE));
    FrameNotify(Child(DLG_OPT_GR_MULTISAMPLE), CTL_DROPLIST_NOTIFY_SELECT, 0, nullptr);
    EXPECT_EQ(m_fake.updates, updates) << "nothing reached the device";
    EXPECT_EQ(m_fake.mode, uint32_t(GR_MODE_WINDOWED));
    EXPECT_EQ(Child(DLG_OPT_GR_CONFIRM), 0u);
}

TEST_F(DlgOptGrTest, AntiAliasingRowsFollowTheDeviceAndPostProcessing) {
    // With the third bit the device offers metrics 1, 2 and 4, shown as data 2, 3 and 5. Data 4
    // would be metric 3, which has no bit here.
    m_fake.metrics[GR_MODE_WINDOWED][GR_METRIC_CAPS] |= DLG_OPT_GR_CAPS_MULTISAMPLE_4;
    PrefSetFlag(PREF_FLAG_POST_PROCESS, 0);
    Open();
    EXPECT_EQ(Values(Child(DLG_OPT_GR_MULTISAMPLE)), (std::vector<uint32_t>{0, 2, 3, 5}))
        << "no filter row without post-processing, no level without its bits";
    FrameDestroy(m_page);

    m_fake.mode = GR_MODE_FULLSCREEN;
    // The capability bits for levels 1 and 2 are still set in full screen, but this metric
    // overrules them and leaves only the rows for none and the filter.
    m_fake.metrics[GR_MODE_FULLSCREEN][DLG_OPT_GR_METRIC_FULLSCREEN_NO_MULTISAMPLE] = 1;
    PrefSetFlag(PREF_FLAG_POST_PROCESS, 1);
    PrefSetFlag(PREF_FLAG_POST_PROC_FXAA, 1);
    Open();
    EXPECT_EQ(Values(Child(DLG_OPT_GR_MULTISAMPLE)), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(Selected(Child(DLG_OPT_GR_MULTISAMPLE)), 1u) << "the filter is on";
}

TEST_F(DlgOptGrTest, QualityThreeSetsShadowsFourAndReflectionsThree) {
    Open();
    const FrameId slider = Child(DLG_OPT_GR_QUALITY);
    // The new step travels in the notification; the slider itself is not moved.
    FrameNotify(slider, CTL_SLIDER_NOTIFY_CHANGED, 3, nullptr);
    EXPECT_EQ(m_fake.shadows, 4u);
    EXPECT_EQ(m_fake.map[1], 3u);
    EXPECT_EQ(m_fake.map[2], 3u);
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_SHADOW_QUALITY), 4u);
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_REFLECTIONS), 3u);
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_TERRAIN_QUALITY), 3u);
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_SHADER_QUALITY), 3u);
    // The page is in windowed mode, yet the full-screen metrics are checked too: the preset has to
    // hold after a change of mode.
    EXPECT_EQ(m_fake.metrics[GR_MODE_WINDOWED][GR_METRIC_TEX_FILTER], 1u);
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_SHADER_QUALITY], 3u);
    EXPECT_TRUE(m_fake.postProc);
    EXPECT_EQ(Selected(Advanced(DLG_OPT_GR_ADV_SHADOWS)), 4u) << "the panel read itself back";
    FrameDestroy(m_page);

    Open();
    // A new page works its step out from the settings, here reflections 3 and shadows 4, rather
    // than remembering the slider.
    EXPECT_EQ(CtlSliderGetValue(Child(DLG_OPT_GR_QUALITY)), 3);
    // Lowering shadows alone breaks the pair that makes step 3, so terrain quality 3 gives 2. The
    // page is reopened to make it read the settings afresh.
    m_fake.shadows = 3;
    FrameDestroy(m_page);
    Open();
    EXPECT_EQ(CtlSliderGetValue(Child(DLG_OPT_GR_QUALITY)), 2) << "3 only while both stay";

    // The lowest step must also undo what step 3 raised, including the post-processing it switched
    // on.
    FrameNotify(Child(DLG_OPT_GR_QUALITY), CTL_SLIDER_NOTIFY_CHANGED, 0, nullptr);
    EXPECT_EQ(m_fake.shadows, 1u);
    EXPECT_EQ(m_fake.map[2], 1u);
    EXPECT_FALSE(m_fake.postProc);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_TEXTURE_LOD), 1u);
}

TEST_F(DlgOptGrTest, AdvancedPanelWritesDeviceAndPreferences) {
    Open();
    // The metric starts at 0 in both modes, so one click turns it on, and both modes must receive
    // it whichever is current.
    CtlBtnClick(Advanced(DLG_OPT_GR_ADV_VSYNC));
    EXPECT_EQ(m_fake.metrics[GR_MODE_WINDOWED][GR_METRIC_VSYNC], 1u);
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_VSYNC], 1u);
    EXPECT_EQ(PrefGetFlag(PREF_FLAG_VERTICAL_SYNC), 1u);

    // The value is sent once before the slider stands at 500 and once after. The checks below hold
    // for the state after the second notification.
    FrameNotify(Advanced(DLG_OPT_GR_ADV_GAMMA), CTL_SLIDER_NOTIFY_CHANGED, 500, nullptr);
    CtlSliderSetValue(Advanced(DLG_OPT_GR_ADV_GAMMA), 500);
    FrameNotify(Advanced(DLG_OPT_GR_ADV_GAMMA), CTL_SLIDER_NOTIFY_CHANGED, 500, nullptr);
    EXPECT_EQ(m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_GAMMA], 2u * 65536) << "(0.5 x 3 + 0.5) x 65536";
    EXPECT_EQ(PrefGetValue(PREF_VALUE_FULLSCREEN_GAMMA), 2u * 65536);

    // The first row stands for texture LOD 2, so the row number and the stored value are not the
    // same thing.
    Choose(Advanced(DLG_OPT_GR_ADV_TEXTURE), 0);
    EXPECT_EQ(m_fake.metrics[GR_MODE_WINDOWED][GR_METRIC_TEXTURE_LOD], 2u);
    EXPECT_EQ(PrefGetValue(PREF_VALUE_TEXTURE_LOD), 2u);
    Choose(Advanced(DLG_OPT_GR_ADV_FPS_LIMIT), 2);
    EXPECT_EQ(PrefGetEnum(PREF_ENUM_FPS_LIMIT), 2u);

    CtlBtnClick(Advanced(DLG_OPT_GR_ADV_POST_PROCESS));
    // Compares the service with the preference instead of naming on or off: whichever way the
    // click switched, the two must agree.
    EXPECT_EQ(m_fake.postProc, PrefGetFlag(PREF_FLAG_POST_PROCESS) != 0);
}

TEST_F(DlgOptGrTest, FpsOptionFixesTheLimitAndAGammaReadsBack) {
    // Replaces the preferences SetUp loaded from an empty command line. It has to come before
    // Open, which decides whether the limit can be changed.
    StartPrefs(u"-fps 30");
    m_fake.metrics[GR_MODE_FULLSCREEN][GR_METRIC_GAMMA] = 65536;  // 1.0
    Open();
    EXPECT_FALSE(FrameIsEnabled(Advanced(DLG_OPT_GR_ADV_FPS_LIMIT)));
    // The gamma formula run backwards: (1.0 - 0.5) / 3 is 0.1667, which on the slider's scale of
    // 1000 is 166.67, cut to 166.
    EXPECT_EQ(CtlSliderGetValue(Advanced(DLG_OPT_GR_ADV_GAMMA)), 166);
}

}  // namespace

namespace {

// A layout shows the device's state again, also a change the page did not
// make.
TEST_F(DlgOptGrTest, ALayoutShowsTheDevicesState) {
    Open();
    const uint32_t selection = CtlDropListGetSelection(Child(DLG_OPT_GR_RESOLUTION));
    // Written straight into the fake, so no notification tells the page about it.
    m_fake.metrics[GR_MODE_WINDOWED][GR_METRIC_BORDERLESS] = 2;  // the device changed by itself
    // The layout is marked invalid and queued, and the pass that follows carries it out; only then
    // are the lists compared.
    FrameInvalidateLayout(m_page);
    FrameQueueLayout(m_page);
    Pass();
    EXPECT_NE(CtlDropListGetSelection(Child(DLG_OPT_GR_RESOLUTION)), selection) << "a layout shows the new state";
    // The windowed styles lead the list in order, so style 2 is row 2.
    EXPECT_EQ(CtlDropListGetSelection(Child(DLG_OPT_GR_RESOLUTION)), 2u);
}

}  // namespace
