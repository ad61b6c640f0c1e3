// Key and gamepad button icons: the key caps of the keys a command is bound
// to, and the gamepad button bound to it once a gamepad is in use.
#include "Game/Ui/UiInput.h"

#include "Base/Os/OsInput.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameInputTestUtil.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kCommand = 200;

// Puts back the global state the tests change. The icon lists and the key remap table outlive a
// test, so without this tear-down the next test would start with lists and bindings from the last
// one.
class UiInputTest : public FrameInputTest {
protected:
    void TearDown() override {
        UiInputReleaseImages();
        // A table that maps every key to itself undoes what Bind set.
        uint32_t identity[KEYS];
        for (uint32_t key = 0; key < KEYS; ++key)
            identity[key] = key;
        FrameSetKeyRemapTable(KEYS, identity);
        FrameInputTest::TearDown();
    }
    // The command bound to one key only.
    void Bind(uint32_t osKey) {
        uint32_t keys[KEYS];
        for (uint32_t key = 0; key < KEYS; ++key)
            keys[key] = key == osKey ? kCommand : key;
        FrameSetKeyRemapTable(KEYS, keys);
    }
};

TEST_F(UiInputTest, KeyCapsOfDigitsKeypadAndFunctionKeys) {
    struct Case {
        uint32_t osKey;
        bool found;
        uint32_t index;
    };
    // The cases sit at the ends of each range, with KEY_F1 + 12 and KEY_PAD_0 + 10 one past the
    // end to catch a bound that is off by one.
    const Case kCases[] = {
        {KEY_0 + 1, true, 0},      {KEY_0 + 5, true, 4},     {KEY_PAD_0 + 5, true, 4}, {KEY_0 + 9, true, 8},
        {KEY_0, true, 9},          {KEY_PAD_0, true, 9},     {KEY_F1, true, 10},       {KEY_F1 + 11, true, 21},
        {KEY_A, false, 0},         {KEY_F1 + 12, false, 0},  {KEY_PAD_0 + 10, false, 0},
    };
    for (const Case& c : kCases) {
        Bind(c.osKey);
        // The outputs start with values the function would not give, so the cases without a cap
        // prove that it clears list and index itself.
        HFrameImageList list = reinterpret_cast<HFrameImageList>(1);
        uint32_t index = 99, osKey = 0;
        EXPECT_EQ(UiInputGetHotkeyIcon(kCommand, &list, &index, &osKey, nullptr), c.found) << c.osKey;
        EXPECT_EQ(index, c.index) << c.osKey;
        EXPECT_EQ(list != nullptr, c.found) << c.osKey;
        // Checked for every case: the key is reported even where it has no cap.
        EXPECT_EQ(osKey, c.osKey);
    }
    // One list for every key cap.
    HFrameImageList first, second;
    uint32_t index;
    // The two keys come from different ranges, a digit and a function key, and must still share
    // one list.
    Bind(KEY_0 + 2);
    ASSERT_TRUE(UiInputGetHotkeyIcon(kCommand, &first, &index, nullptr, nullptr));
    Bind(KEY_F1);
    ASSERT_TRUE(UiInputGetHotkeyIcon(kCommand, &second, &index, nullptr, nullptr));
    EXPECT_EQ(first, second);
    EXPECT_EQ(FrameImageListGetImageDims(first).x, 24.0f);
}

TEST_F(UiInputTest, UnboundCommandHasNoIcon) {
    Bind(KEY_A);
    HFrameImageList list;
    // Values other than 0, to show that a failed lookup resets them.
    uint32_t index = 5, osKey = 7;
    EXPECT_FALSE(UiInputGetHotkeyIcon(kCommand + 1, &list, &index, &osKey, nullptr));
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(osKey, 0u);
}

TEST_F(UiInputTest, WithAGamepadInUseTheButtonShows) {
    FrameEnableGamepad();
    // Indexed by button: entry 4 binds button 4 to the command and entry 0 binds button 0 to the
    // next one.
    FrameGamepadKeyEntry slot0[GAMEPAD_BUTTON_COUNT] = {};
    slot0[4] = {kCommand, 0, 0};
    slot0[0] = {kCommand + 1, 0, 0};
    const uint32_t axes[GAMEPAD_AXIS_COUNT] = {};
    FrameSetGamepadMapping(0, GAMEPAD_BUTTON_COUNT, slot0, GAMEPAD_AXIS_COUNT, axes);
    // The command has a key as well, whose cap would be image 2. Getting image 3 of a list 64 wide
    // below shows that the button won over the key.
    Bind(KEY_0 + 3);
    // One press and release is enough: the gamepad must still count as active after the button is
    // up.
    const uint32_t press[2] = {0, 4};
    FrameInputOnGamepad(EVENT_PAD_BUTTON_DOWN, press, sizeof(press));
    FrameInputOnGamepad(EVENT_PAD_BUTTON_UP, press, sizeof(press));
    ASSERT_TRUE(FrameIsGamepadActive());

    HFrameImageList list;
    uint32_t index = 0;
    FrameGamepadKeyEnum binding = {};
    ASSERT_TRUE(UiInputGetHotkeyIcon(kCommand, &list, &index, nullptr, &binding));
    EXPECT_EQ(index, 3u);  // button 4
    EXPECT_EQ(binding.button, 4u);
    EXPECT_EQ(binding.foundKey, kCommand);
    EXPECT_EQ(FrameImageListGetImageDims(list).x, 64.0f);
    // Button 0 shows the list's last image.
    ASSERT_TRUE(UiInputGetHotkeyIcon(kCommand + 1, &list, &index, nullptr, nullptr));
    EXPECT_EQ(index, UI_GAMEPAD_IMAGES - 1);
    // A command no button is bound to has none, whatever its key.
    EXPECT_FALSE(UiInputGetHotkeyIcon(kCommand + 2, &list, &index, nullptr, nullptr));
}

// Passes the family directly, so no gamepad has to be in use.
TEST_F(UiInputTest, GamepadButtonIconsPerFamily) {
    HFrameImageList one, two;
    uint32_t index;
    UiInputGetGamepadButtonIcon(1, 1, &one, &index);
    EXPECT_EQ(index, 0u);
    UiInputGetGamepadButtonIcon(20, 2, &two, &index);
    EXPECT_EQ(index, 19u);
    EXPECT_NE(one, two);
    // Button 20 is accepted above and 21 must fail, which pins the button count at 21. The death
    // tests run in a child process, so the lists made here are unaffected.
    EXPECT_DEATH(UiInputGetGamepadButtonIcon(21, 1, &one, &index), "GAMEPAD_BUTTON_COUNT");
    EXPECT_DEATH(UiInputGetGamepadButtonIcon(1, 0, &one, &index), "GAMEPAD_FAMILY_NONE");
    EXPECT_DEATH(UiInputGetGamepadButtonIcon(1, 3, &one, &index), "GAMEPAD_FAMILY_COUNT");
}

}  // namespace
