// Screenshots: the rendered picture saved as a numbered file "hmNNN.jpg" in
// the folder "Screens" of the user data folder. The root frame asks for a
// capture on the screenshot key and saves it after the next render (frame
// message 82); while a capture is pending the scene draws at raised quality
// and, when asked, without the interface. The chat shows where the picture
// went (text 1862) or that no file name was free (text 1863).
//
// Game thread only.
#pragma once

#include <cstdint>

constexpr const char16_t* UI_SCREEN_FOLDER = u"Screens";
constexpr unsigned UI_SCREEN_NUMBER_LAST = 999;
constexpr uint32_t UI_SCREEN_TEXT_SAVED = 1862;     // %str1%: the file's path
constexpr uint32_t UI_SCREEN_TEXT_NO_NAME = 1863;
constexpr uint32_t UI_SCREEN_CHAT_CHANNEL = 10;

// What the capture changes outside the interface and the device while it is
// pending. The scene's modules install these as they come; any member may
// be null (then that part is left as it is).
struct UiScreenHooks {
    // The frame system's counted interface visibility (hidden while any
    // caller hides it).
    void (*showUi)(bool show);
    // Every agent view's models.
    void (*showAgentViews)(bool show);
    // Raises the models' high-detail reference, sets terrain texture quality
    // and reflections to 3 and shadow quality to at least 3, and applies
    // the terrain preferences; restoreQuality puts back what it changed.
    void (*raiseQuality)();
    void (*restoreQuality)();
};
void UiScreenSetHooks(const UiScreenHooks* hooks);

// The user data folder the pictures go under (with or without a trailing
// separator); by default the shell's (MainInstGetUserDataFolder). Null
// restores the default.
void UiScreenSetUserDataFolder(const char16_t folder[]);

// Asks for a picture at the next save; nothing while one is pending.
void UiScreenCaptureRequest(bool withUi);
bool UiScreenCapturePending();
// After render: reads the picture back, writes it and restores what the
// request changed. Asserts that a capture is pending.
void UiScreenCaptureSave();

// The path of the next picture: the lowest number above every one in use,
// or, once 999 is taken, the lowest free one. Creates the folder with all
// its levels. 0 when the folder cannot be made or every number is taken.
unsigned UiScreenGetFileName(unsigned chars, char16_t path[]);

// The number a file name of the folder's listing stands for ("hm042.jpg"
// and "hm042.bmp" give 42), or 0 when the name is not a picture's.
unsigned UiScreenParseNumber(const char16_t fileName[]);
