// The UI start's rules: the frame rate, the display mode and its safe mode,
// the adapter warning, the gamepad settings form, anchors and small tables.
#include "Game/Ui/UiApi.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Base/Services/Profile.h"
#include "Engine/Event/Event.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Game/Ui/UiDevice.h"
#include "Game/Ui/UiGamepad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The rule takes each input as an argument, so the rows run without a device or stored
// preferences. A requested 0 and an expected 0 differ: the first asks for no limit, the second
// tells the event system not to pace in software.
TEST(UiFrameRate, RequestsBecomeTheRateThePumpRunsAt) {
    struct Case {
        uint32_t requested;
        bool device;
        uint32_t refresh;
        bool vsync;
        uint32_t limit;
        uint32_t option;
        uint32_t expected;
    };
    // Neighbouring rows mostly change one input, so a failing row points at its branch. The two
    // rows at 75 Hz with limit 3 differ only in vertical sync, which alone turns 75 into 0. With
    // no device a request of 0 ends at the upper bound of 400, while with a device and limit 1 the
    // same request gives 30.
    const Case kCases[] = {
        {5, false, 0, false, 0, 0, 15},      // below 15
        {1000, false, 0, false, 0, 0, 400},  // above 400
        {0, false, 0, false, 0, 0, 400},     // 0: no limit
        {0, true, 60, false, 1, 0, 30},      // limit 30
        {0, true, 60, false, 2, 0, 60},      // limit 60
        {0, true, 75, false, 3, 0, 75},      // the refresh rate, paced in software
        {0, true, 75, true, 3, 0, 0},        // the refresh rate with vertical sync: no pacing
        {0, true, 0, false, 3, 0, 60},       // a device that says no rate counts as 60
        {30, true, 60, true, 0, 0, 30},      // below the refresh rate: paced even with sync
        {60, true, 60, false, 0, 120, 120},  // the "fps" option wins
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiFrameRateRule(c.requested, c.device, c.refresh, c.vsync, c.limit, c.option), c.expected)
            << c.requested << " " << c.limit << " " << c.vsync;
}

// Runs the rule through the live setter and reads the result back from the event system. It relies
// on no UI device existing, as the bounds 15 and 400 are those of the rows without one.
TEST(UiFrameRate, WithoutADeviceARequestOfFiveRunsAtFifteen) {
    UiSetFrameRate(5);
    EXPECT_EQ(EventGetRate(), 15u);
    UiSetFrameRate(0);
    EXPECT_EQ(EventGetRate(), 400u);
    // The rate belongs to the event system and outlasts the test; without this reset later tests
    // in the same process would start at 400.
    EventSetRate(0);
}

TEST(UiDevice, SafeModeAndOfferedModesChooseTheScreenMode) {
    UiModeTable modes;
    // The rates go in out of order (75 before 60) and 60 goes in twice, so the comparison below
    // fails if the table only appends.
    UiModeTableAdd(&modes, 1280, 1024, 24, 75);
    UiModeTableAdd(&modes, 1280, 1024, 24, 60);
    UiModeTableAdd(&modes, 1280, 1024, 24, 60);
    UiModeTableAdd(&modes, 1920, 1080, 32, 60);
    const std::vector<uint32_t> rates = {60, 75};
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ((modes[{1280, 1024, 24}]), rates);  // sorted, each once

    struct Case {
        uint32_t width, height, refresh;
        bool safe;
        UiScreenMode expected;
    };
    // Size and refresh are judged apart. For 1280 x 1024 at 85 the size is offered at 24 bits, so
    // it stays and only the rate falls to 0. A size without a 24-bit entry falls back to 800 x 600
    // with rate 0. Safe mode gives that same result even for a mode that is offered in full.
    const Case kCases[] = {
        {1280, 1024, 75, false, {1280, 1024, 75}},
        {1280, 1024, 85, false, {1280, 1024, 0}},  // a rate the mode does not offer
        {1280, 1024, 75, true, {800, 600, 0}},     // Alt, Ctrl and Shift held
        {1920, 1080, 60, false, {800, 600, 0}},    // offered at 32 bits only
        {640, 480, 60, false, {800, 600, 0}},      // not offered at all
    };
    for (const Case& c : kCases) {
        UiDeviceSettings settings;
        settings.screenWidth = c.width;
        settings.screenHeight = c.height;
        settings.refresh = c.refresh;
        const UiScreenMode mode = UiChooseScreenMode(modes, settings, c.safe);
        EXPECT_EQ(mode.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(mode.height, c.expected.height);
        EXPECT_EQ(mode.refresh, c.expected.refresh);
    }
}

// The third argument is both read and written: it remembers the last adapter of the second list
// that was warned about. The first list warns again on a repeated call, whatever is remembered.
TEST(UiDevice, AdaptersOfTheFirstListWarnAlwaysOfTheSecondOnce) {
    uint32_t last = 0;
    EXPECT_TRUE(UiAdapterWarns(0x10DE, 0x0029, &last));  // inside 0x0028-0x002D
    EXPECT_TRUE(UiAdapterWarns(0x10DE, 0x0029, &last));
    // The same device id as above, so the match needs vendor and device together.
    EXPECT_FALSE(UiAdapterWarns(0x1002, 0x0029, &last));  // another vendor

    last = 0;
    EXPECT_TRUE(UiAdapterWarns(0x8086, 0x7125, &last));
    EXPECT_EQ(last, 0x7125u);
    EXPECT_FALSE(UiAdapterWarns(0x8086, 0x7125, &last));  // the same adapter again
    // This id differs from the remembered 0x7125, so the false comes from the range and not from
    // an earlier warning.
    EXPECT_FALSE(UiAdapterWarns(0x8086, 0x712B, &last));  // past the range
    EXPECT_FALSE(UiAdapterWarns(0, 0, &last));             // a software renderer
}

// The device made off screen by Mesa's OpenGL ES: a start with Alt, Ctrl
// and Shift held comes up at 800 x 600 whatever the preferences say.
class UiDeviceGlTest : public GrRecordTest {
protected:
    // The headless switch is set before the driver is installed, and so before a test makes its
    // device.
    void SetUp() override {
        GrRecordTest::SetUp();
        GlDdiSetHeadless(true);
        GlDdiInstall();
    }
    // The headless switch and the interface choice outlive a device, so both are undone here for
    // later tests; the base class is torn down last, mirroring the set-up.
    void TearDown() override {
        GlDdiSetHeadless(false);
        GrDevForgetInterfaceChoice();
        GrRecordTest::TearDown();
    }
};

TEST_F(UiDeviceGlTest, SafeModeGivesEightHundredBySixHundred) {
    UiDeviceSettings settings;
    settings.windowWidth = 1280;
    settings.windowHeight = 1024;
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    struct Case {
        bool safe;
        uint32_t width, height;
    };
    // Both passes use the same settings and differ only in the safe flag. The normal one takes the
    // window size 1280 x 1024, the safe one replaces it with 800 x 600.
    for (const Case& c : {Case{false, 1280, 1024}, Case{true, 800, 600}}) {
        HGrDevice device = nullptr;
        ASSERT_TRUE(UiCreateDevice(&device, settings, c.safe)) << "no OpenGL ES 3 device on the surfaceless display";
        EXPECT_EQ(GrDevGetMode(device), uint32_t(GR_MODE_WINDOWED));
        EXPECT_EQ(GrDevGetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH), c.width) << c.safe;
        EXPECT_EQ(GrDevGetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT), c.height) << c.safe;
        // The full-screen size is checked in safe mode only, where it is 800 x 600 although the
        // settings ask for 1920 x 1080.
        if (c.safe) {
            EXPECT_EQ(GrDevGetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_WIDTH), 800u);
            EXPECT_EQ(GrDevGetModeMetric(device, GR_MODE_FULLSCREEN, GR_METRIC_HEIGHT), 600u);
        }
        GrDevClose(device);
    }
}

// Writes the text as 16-bit units in the machine's byte order behind a byte order mark. Binary
// mode keeps each \r\n as written. The stream closes on return, so the file is complete when the
// caller reads it; the caller removes it.
std::string WriteForm(const char* name, const std::u16string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream out(path, std::ios::binary);
    const char16_t bom = 0xFEFF;
    out.write(reinterpret_cast<const char*>(&bom), 2);
    out.write(reinterpret_cast<const char*>(text.data()), std::streamsize(text.size() * 2));
    return path;
}

TEST(UiGamepad, TheFormIsReadAndAHugeCursorIsCut) {
    const std::string path = WriteForm("UiGamepadForm.ini",
                                       u"GamepadCursorDiameter=100000000\r\nGamepadCursorSpeeds=0.5,2,3\r\n"
                                       u"GamepadFlickTimeout=0.25\r\nGamepadAutorunCancelAngle=60\r\n");
    // Widens byte by byte, which is right as long as the temporary path is plain ASCII.
    std::u16string wide(path.begin(), path.end());
    // The queue has to exist before the form is read, or the line about the cut diameter would not
    // be caught.
    LogQueue* log = LogQueueCreate(0);
    UiGamepadSettings settings;
    ASSERT_TRUE(UiGamepadReadSettings(wide.c_str(), &settings));
    EXPECT_EQ(settings.cursorDiameter, UI_GAMEPAD_CURSOR_MAX_DIAMETER);
    EXPECT_FLOAT_EQ(settings.cursorSpeeds[1], 2);
    EXPECT_FLOAT_EQ(settings.flickTimeout, 0.25f);
    // The form gives the angle in degrees but the settings hold its cosine: 60 becomes 0.5, within
    // rounding.
    EXPECT_NEAR(settings.autorunCancelCosine, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(settings.deadZoneX, 0.05f);  // a key the form lacks keeps its default
    const auto lines = TestLogTake(log);
    LogQueueDestroy(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("cut to 256"), std::string::npos);
    std::remove(path.c_str());

    // The lower bound: a size of 0 is raised to 1.
    const std::string zeros = WriteForm("UiGamepadZero.ini", u"GamepadCursorDiameter=0\r\nGamepadCursorOverlaySize=0\r\n");
    const std::u16string zeroPath(zeros.begin(), zeros.end());
    ASSERT_TRUE(UiGamepadReadSettings(zeroPath.c_str(), &settings));
    EXPECT_EQ(settings.cursorDiameter, 1u);
    EXPECT_EQ(settings.cursorOverlaySize, 1u);
    std::remove(zeros.c_str());

    // A form that cannot be opened returns false and leaves the caller's settings alone; the 7 is
    // a marker that must survive.
    UiGamepadSettings untouched;
    untouched.cursorDiameter = 7;
    EXPECT_FALSE(UiGamepadReadSettings(u"/nonexistent/form.ini", &untouched));
    EXPECT_EQ(untouched.cursorDiameter, 7u);
}

// The form is downloaded: values that are no finite number keep their
// defaults (a NaN speed or dead zone would make the cursor's place NaN).
TEST(UiGamepad, ValuesThatAreNoFiniteNumberKeepTheirDefaults) {
    // 1e39 is written as an ordinary number but exceeds the largest float, about 3.4e38, so it
    // counts as not finite too.
    const std::string path = WriteForm("UiGamepadNan.ini",
                                       u"GamepadCursorSpeeds=nan,inf,2\r\nGamepadCursorXDeadzone=-nan\r\n"
                                       u"GamepadCursorYDeadzone=1e39\r\nGamepadAutorunCancelAngle=infinity\r\n"
                                       u"GamepadCursorAccelerationTime=NAN\r\nGamepadFlickThreshold=-inf\r\n"
                                       u"GamepadFlickTimeout=0.25\r\n");
    const std::u16string wide(path.begin(), path.end());
    LogQueue* log = LogQueueCreate(0);
    UiGamepadSettings settings;
    ASSERT_TRUE(UiGamepadReadSettings(wide.c_str(), &settings));
    const UiGamepadSettings defaults;
    // A list is judged entry by entry: the first two speeds fall back to 1 while the valid third
    // is still taken.
    EXPECT_FLOAT_EQ(settings.cursorSpeeds[0], 1);
    EXPECT_FLOAT_EQ(settings.cursorSpeeds[1], 1);
    EXPECT_FLOAT_EQ(settings.cursorSpeeds[2], 2);
    EXPECT_FLOAT_EQ(settings.deadZoneX, defaults.deadZoneX);
    EXPECT_FLOAT_EQ(settings.deadZoneY, defaults.deadZoneY);
    EXPECT_NEAR(settings.autorunCancelCosine, defaults.autorunCancelCosine, 1e-6);
    EXPECT_FLOAT_EQ(settings.cursorAccelerationTime, defaults.cursorAccelerationTime);
    EXPECT_FLOAT_EQ(settings.flickThreshold, defaults.flickThreshold);
    EXPECT_FLOAT_EQ(settings.flickTimeout, 0.25f);
    const auto lines = TestLogTake(log);
    LogQueueDestroy(log);
    // One line for each rejected value: two speeds, two dead zones, the angle, the acceleration
    // time and the flick threshold. The valid 2 and 0.25 log nothing.
    EXPECT_EQ(lines.size(), 7u);
    std::remove(path.c_str());
}

TEST(UiGamepad, DefaultBindingsOfTheThreeLayers) {
    struct Case {
        uint32_t layer, button, slot, key;
    };
    // Key 0 means no binding. Layer 3 and buttons 0 and 21 must give it too, and button 7 shows
    // that slots of one button hold different keys (306 and 147).
    const Case kCases[] = {
        {0, 1, 0, 128}, {0, 7, 1, 306}, {0, 7, 2, 147}, {0, 16, 0, 317}, {0, 17, 0, 0}, {0, 0, 0, 0},
        {1, 15, 2, 253}, {1, 9, 0, 0},  {2, 16, 0, 143}, {2, 5, 0, 0},   {3, 1, 0, 0},  {0, 21, 0, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiGamepadDefaultBinding(c.layer, c.button, c.slot), c.key)
            << c.layer << "/" << c.button << "/" << c.slot;
}

TEST(UiApi, AnchorsTerritoriesAndCursorSpeeds) {
    const float container[2] = {1000, 800};
    struct Case {
        float x, y, w, h;
        bool force;
        uint32_t expected;
    };
    // The nearer edge wins on each axis. At x 890 with width 100 the right gap is 10 against 890
    // on the left, giving 8. The centred rectangle has equal gaps, 450 and 450 across, 350 and 350
    // down; forcing settles such a tie as left and top.
    const Case kCases[] = {
        {10, 10, 100, 100, false, 2 | 4},      // near the left and the top
        {890, 690, 100, 100, false, 8 | 16},   // near the right and the bottom
        {450, 350, 100, 100, false, 0},        // centred: no anchor
        {450, 350, 100, 100, true, 2 | 4},     // centred but forced to an edge
    };
    for (const Case& c : kCases) {
        const float position[2] = {c.x, c.y}, size[2] = {c.w, c.h};
        EXPECT_EQ(UiComputeAnchor(position, size, container, c.force), c.expected) << c.x << "," << c.y;
    }
    // The ids do not follow the territory number: 6 comes right after 0, and 7 lies far away.
    EXPECT_EQ(UiGetTerritoryTextId(0), 2576u);
    EXPECT_EQ(UiGetTerritoryTextId(6), 2577u);
    EXPECT_EQ(UiGetTerritoryTextId(-2), 2575u);
    EXPECT_EQ(UiGetTerritoryTextId(7), 100298u);
    // Both directions are checked with the same pair, so a preference survives being turned into a
    // factor and back.
    EXPECT_FLOAT_EQ(UiGamepadCursorSpeedFromPref(151), 1.5f);
    EXPECT_EQ(UiGamepadCursorSpeedToPref(1.5f), 151u);
    // The word counts in the host name; in the path alone it does not make a wiki address.
    EXPECT_TRUE(UiUrlIsWiki("https://wiki.example/Main_Page"));
    EXPECT_FALSE(UiUrlIsWiki("https://example/wiki"));
}

}  // namespace
