// Key and gamepad button icons (see UiInput.h).
#include "Game/Ui/UiInput.h"

#include "Base/Os/OsInput.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Game/Ui/UiApi.h"

namespace {

// Image-list settings of the icon art: layer format, texture operation and
// layer flags.
constexpr uint32_t kListFormat = 17, kListTexOp = 7;
constexpr uint32_t kKeyCapFlags = 10, kGamepadFlags = 26;

// Made on first use and kept until UiInputReleaseImages. The gamepad lists are indexed by family,
// so entry 0 stays null: the one caller of GamepadList asserts a family above GAMEPAD_FAMILY_NONE.
HFrameImageList s_keyCaps;
HFrameImageList s_gamepad[GAMEPAD_FAMILY_COUNT];

HFrameImageList KeyCaps() {
    if (!s_keyCaps) {
        char16_t file[3];
        FileIdToPath(UI_KEY_CAP_ART_FILE, file);
        s_keyCaps = FrameImageListCreate(kListFormat, kListTexOp, kKeyCapFlags, {24, 24}, {128, 128}, file,
                                         UI_KEY_CAP_IMAGES);
    }
    return s_keyCaps;
}

HFrameImageList GamepadList(uint32_t family) {
    if (!s_gamepad[family]) {
        char16_t file[3];
        FileIdToPath(UI_GAMEPAD_ART_FILE, file);
        s_gamepad[family] = FrameImageListCreate(kListFormat, kListTexOp, kGamepadFlags, {64, 64}, {256, 512}, file,
                                                 UI_GAMEPAD_IMAGES);
    }
    return s_gamepad[family];
}

}  // namespace

// Leaves index untouched when it returns false. Digits and keypad digits share their caps: 5 on
// either gives image 4. Zero comes after 9 in the art, so it is image 9 and F1 starts at 10; F12
// is 10 + 11 = 21, the last of the 22.
bool UiInputGetKeyCapIndex(uint32_t osKey, uint32_t* index) {
    if (osKey >= KEY_F1 && osKey <= KEY_F1 + 11)
        *index = 10 + (osKey - KEY_F1);
    else if (osKey >= KEY_0 + 1 && osKey <= KEY_0 + 9)
        *index = osKey - (KEY_0 + 1);
    else if (osKey >= KEY_PAD_0 + 1 && osKey <= KEY_PAD_0 + 9)
        *index = osKey - (KEY_PAD_0 + 1);
    else if (osKey == KEY_0 || osKey == KEY_PAD_0)
        *index = 9;
    else
        return false;
    return true;
}

// Button 20 gives image 19. Button 0 has no image b - 1, as the subtraction would wrap, so it
// takes the last one, 31.
void UiInputGetGamepadButtonIcon(uint32_t button, uint32_t family, HFrameImageList* list, uint32_t* index) {
    ASSERTMSG(button < GAMEPAD_BUTTON_COUNT, "buttonId >= GAMEPAD_BUTTON_NONE && buttonId < GAMEPAD_BUTTON_COUNT");
    ASSERTMSG(family > GAMEPAD_FAMILY_NONE && family < GAMEPAD_FAMILY_COUNT,
              "family > GAMEPAD_FAMILY_NONE && family < GAMEPAD_FAMILY_COUNT");
    *list = GamepadList(family);
    *index = button ? button - 1 : UI_GAMEPAD_IMAGES - 1;
}

bool UiInputGetHotkeyIcon(uint32_t commandKey, HFrameImageList* list, uint32_t* index, uint32_t* osKey,
                          FrameGamepadKeyEnum* binding) {
    ASSERT(list && index);
    *list = nullptr;
    *index = 0;
    if (osKey)
        *osKey = 0;
    if (binding)
        *binding = {};
    const uint32_t family = UiGetGamepadFamily();
    // An active gamepad decides alone: a command without a button has no icon then, even when a
    // key is bound to it.
    if (family != GAMEPAD_FAMILY_NONE) {
        FrameGamepadKeyEnum found = {};
        if (!FrameEnumGamepadKey(commandKey, &found))
            return false;
        if (binding)
            *binding = found;
        UiInputGetGamepadButtonIcon(found.button, family, list, index);
        return true;
    }
    // Starting from index 0 takes the first key the enumeration finds; further keys bound to the
    // command are not looked at.
    uint32_t enumIndex = 0, key = 0;
    if (!FrameEnumOsKey(commandKey, &enumIndex, &key))
        return false;
    // Stored before the cap is looked up, so a caller still learns the key when the result is
    // false for want of a cap.
    if (osKey)
        *osKey = key;
    uint32_t cap;
    if (!UiInputGetKeyCapIndex(key, &cap))
        return false;
    *list = KeyCaps();
    *index = cap;
    return true;
}

void UiInputReleaseImages() {
    if (s_keyCaps)
        FrameImageListClose(s_keyCaps);
    // Cleared so that a second release does nothing and the next use makes the list anew.
    s_keyCaps = nullptr;
    for (HFrameImageList& list : s_gamepad) {
        if (list)
            FrameImageListClose(list);
        list = nullptr;
    }
}
