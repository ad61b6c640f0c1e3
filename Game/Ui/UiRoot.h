// The root frame "Root": the single frame under which the whole game UI
// lives (its child 2 is the game frame). It owns the window-level
// behaviour: title-bar buttons, the window placement in the preferences,
// the UI scale on display changes, global hotkeys (screenshot, language
// swap, graphs), the per-frame services outside the world (downloads,
// network flush, sound) and opening web pages. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t UiRootProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiRootTitleButtonProc(const FrameMsgHdr& hdr, void* data, void* out);

// Child codes of the root.
enum : uint32_t {
    UI_ROOT_CHILD_GAME = 2,
    UI_ROOT_CHILD_EXIT = 3,
    UI_ROOT_CHILD_RESTORE = 4,
    UI_ROOT_CHILD_MINIMIZE = 5,
    UI_ROOT_CHILD_URL_WARNING = 8,
};

// Global hotkeys.
enum : uint32_t {
    UI_KEY_SCREENSHOT = 174,
    UI_KEY_LANGUAGE_SWAP = 187,
    UI_KEY_HIDE_UI = 72,
    UI_KEY_GRAPHS = 41,
};

// What the root's per-frame step runs outside the world. Any may be null.
struct UiRootServices {
    void (*downloadPump)();
    void (*netFlush)(uint32_t intervalMs);
    void (*soundTick)();
    void (*leaveGame)();
    // The current mission's flush interval (MsgQueueFlushMs); null: 16.
    uint32_t (*flushIntervalMs)();
};
void UiRootSetServices(const UiRootServices& services);

// Whether the per-frame services run (outside the world), for tests.
bool UiRootServicesActive();

// Opens an address, with the warning when the preferences ask for one.
void UiRootOpenUrl(FrameId root, const char address[]);
void UiRootLaunchUrl(const char address[]);

// The UI scale for a display of that pixel size: -1 at 800 x 600 and below,
// else the preferred one, or the largest below it whose fonts leave the
// screen the units the UI is laid out for (FrameScreenHoldsUi).
int32_t UiRootScaleForDisplay(uint32_t width, uint32_t height, int32_t preferred);
