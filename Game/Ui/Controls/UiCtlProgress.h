// The game's progress bars, pushed over the control library's progress bar
// (which keeps the value, maximum, rate and label and asks for drawing):
// - the action bar (skills, the idle countdown): four fill skins with a
//   0.3-second cross-fade and two flash overlays;
// - the stat bar (health, energy, experience and the like): nine skins,
//   team-coloured health, a second value, rate arrows, overlay flags;
// - the colour-fade bar (mission progress): border and fill colours that
//   fade over 0.5 seconds, rate arrows;
// - the rectangle bar (effect timers): two plain rectangles and a flash
//   towards white that decays smoothly.
// Values come as servers send them: every setter takes any 32-bit value.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

int32_t UiCtlProgressActionProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlProgressStatProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlProgressFadeProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlProgressRectProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t UI_CTL_PROGRESS_ACTION_SKINS = 4;  // skin 4: no fill
constexpr uint32_t UI_CTL_PROGRESS_STAT_SKINS = 9;    // skin 9: no fill
constexpr uint32_t UI_CTL_PROGRESS_COLOR_IDS = 8;     // colour id 8: none

// Messages (data as a value unless said).
enum : uint32_t {
    UI_CTL_PROGRESS_ACTION_MSG_FLASH_0 = 94,
    UI_CTL_PROGRESS_ACTION_MSG_FLASH_1 = 95,
    UI_CTL_PROGRESS_ACTION_MSG_SET_SKIN = 96,
    UI_CTL_PROGRESS_ACTION_MSG_GET_FLASH = 97,    // out: UiCtlProgressFlash

    UI_CTL_PROGRESS_FADE_MSG_SET_BORDER = 94,     // data: const uint32_t* ARGB
    UI_CTL_PROGRESS_FADE_MSG_SET_FILL = 95,       // data: const uint32_t* ARGB
    UI_CTL_PROGRESS_FADE_MSG_SET_ARROWS = 96,     // signed count

    UI_CTL_PROGRESS_RECT_MSG_FLASH = 94,
    UI_CTL_PROGRESS_RECT_MSG_SET_COLOR = 95,      // data: const uint32_t* ARGB
    UI_CTL_PROGRESS_RECT_MSG_GET_FLASH = 96,      // out: float

    UI_CTL_PROGRESS_STAT_MSG_SET_FLAG_1 = 94,
    UI_CTL_PROGRESS_STAT_MSG_SET_SECOND = 95,     // signed; -1 none
    UI_CTL_PROGRESS_STAT_MSG_SET_ARROWS = 96,     // signed count
    UI_CTL_PROGRESS_STAT_MSG_SET_FLAG_2 = 97,
    UI_CTL_PROGRESS_STAT_MSG_SET_SKIN = 98,
    UI_CTL_PROGRESS_STAT_MSG_SET_COLOR_ID = 99,
};

// Stat bar frame styles.
enum : uint32_t {
    UI_CTL_PROGRESS_STYLE_TEXT_ALWAYS = 0x8000,
    UI_CTL_PROGRESS_STYLE_WIDE_CAPS = 0x10000,
    UI_CTL_PROGRESS_STYLE_DIMMED = 0x20000,
    UI_CTL_PROGRESS_STYLE_OPEN_RIGHT = 0x40000,
    UI_CTL_PROGRESS_STYLE_OPEN_LEFT = 0x80000,
};

struct UiCtlProgressFlash {
    uint32_t state;  // 0 flash 0, 1 flash 1, 2 none
    float alpha;
};

// The rules behind the bars, for the bars and their tests.
// The action flash's alpha t seconds after it began; ended past 1.2 s.
float UiCtlProgressActionFlashAlpha(float time, bool* ended);
// The stat bar's fill source for a skin and colour id (18: none).
uint32_t UiCtlProgressStatSelectFill(uint32_t skin, uint32_t colorId);
// One step of the rectangle bar's critically damped flash.
void UiCtlProgressRectSpring(float* level, float* velocity, float target, float smoothing, float dt);
// The rectangle bar's background and foreground for a frame size, UI
// scale and value; false while the frame has no size.
bool UiCtlProgressRectPlace(float width, float height, float scale, uint32_t value, uint32_t max,
                            MathRect* background, MathRect* foreground);
