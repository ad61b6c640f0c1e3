// The OS input calls that go through the installed driver: each reaches the
// driver's member once with the right key, and without a driver (or without
// that member) each answers "no" and does nothing.
#include "Base/Os/OsInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the same series of calls against no driver, a driver with null members and a driver whose
// members are stubs. The stubs append to one shared string, so a single comparison at the end of a
// row checks which calls arrived, how often and in what order.
std::string s_log;

bool ShiftDown() {
    s_log += "shift;";
    return true;
}
bool CapsOn() {
    s_log += "caps;";
    return true;
}
bool Clip(MathRectI* area) {
    s_log += "clip;";
    *area = MathRectI{10, 20, 330, 220};
    return true;
}
void Unclip() {
    s_log += "unclip;";
}
void SendKey(uint32_t key) {
    s_log += "send " + std::to_string(key) + ";";
}

// Filled by position, so the entries must follow the member order of OsInputDriver; the first five
// are not exercised here.
const OsInputDriver kFullDriver = {nullptr,   nullptr, nullptr, nullptr, nullptr,
                                   ShiftDown, CapsOn,  Clip,    Unclip,  SendKey};
const OsInputDriver kEmptyDriver = {};

struct Case {
    const char* name;
    const OsInputDriver* driver;
    bool shift, caps, clipped;
    const char* log;
};

TEST(OsInputQueue, DesktopCallsGoThroughTheDriver) {
    const Case kCases[] = {
        {"no driver", nullptr, false, false, false, ""},
        {"driver without the calls", &kEmptyDriver, false, false, false, ""},
        {"full driver", &kFullDriver, true, true, true, "shift;caps;clip;clip;unclip;send 26;send 27;"},
    };
    for (const Case& c : kCases) {
        s_log.clear();
        OsInputSetDriver(c.driver);
        EXPECT_EQ(OsInputIsShiftDown(KEY_SHIFT), c.shift) << c.name;
        EXPECT_EQ(OsInputIsToggled(KEY_CAPS_LOCK), c.caps) << c.name;
        // The -1 values show whether the rectangle was written: a failed clip must leave them
        // alone.
        MathRectI area{-1, -1, -1, -1};
        EXPECT_EQ(OsInputClipCursor(&area), c.clipped) << c.name;
        EXPECT_EQ(area.x0, c.clipped ? 10 : -1) << c.name;
        EXPECT_EQ(area.y1, c.clipped ? 220 : -1) << c.name;
        // A null rectangle is allowed and still reaches the driver, hence the second "clip;" in
        // the log.
        EXPECT_EQ(OsInputClipCursor(nullptr), c.clipped) << c.name;
        OsInputUnclipCursor();
        OsInputSendPageDown();
        OsInputSendPageUp();
        EXPECT_EQ(s_log, c.log) << c.name;
    }
    // The driver is process-wide and would otherwise stay installed for later tests.
    OsInputSetDriver(nullptr);
}

}  // namespace
