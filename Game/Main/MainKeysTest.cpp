// The start-up block's safe-mode word reads the keys through this helper.
#include "Base/Os/OsInput.h"
#include "Game/Main/MainCli.h"

#include <gtest/gtest.h>

namespace {

// Alt, Ctrl and Shift held together when the block is filled mark a start
// in safe mode; fewer keys do not.
bool s_keys[3];
bool KeyDown(uint32_t key) {
    return key < 3 && s_keys[key];
}

TEST(MainSafeModeKeys, AltCtrlShiftHeldTogether) {
    const OsInputDriver* saved = OsInputGetDriver();
    OsInputDriver driver{};
    driver.isKeyDownNow = KeyDown;
    OsInputSetDriver(&driver);
    struct Case {
        bool alt, ctrl, shift;
        uint32_t word;
    };
    const Case kCases[] = {
        {true, true, true, 1}, {true, true, false, 0}, {false, true, true, 0}, {true, false, true, 0},
        {false, false, false, 0},
    };
    for (const Case& c : kCases) {
        s_keys[KEY_ALT] = c.alt;
        s_keys[KEY_CTRL] = c.ctrl;
        s_keys[KEY_SHIFT] = c.shift;
        EXPECT_EQ(MainSafeModeKeysDown(), c.word) << c.alt << c.ctrl << c.shift;
    }
    // Without the desktop's input layer no key counts as held.
    OsInputSetDriver(nullptr);
    EXPECT_EQ(MainSafeModeKeysDown(), 0u);
    OsInputSetDriver(saved);
}

}  // namespace
