// The observer game browser (registry row "ObserveSelect"): it asks for the
// list of observable games every 15 s while open, keeps its game list in
// step with the observe table, observes the selected game (button, double
// click) and offers an automatic mode that observes a random game whenever
// its 15 s countdown ends. Also the observer context of the game view and
// the observer camera panel of the heads-up display. Game thread only.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

enum : uint32_t {
    OB_SELECT_CODE_TITLE = 0,
    OB_SELECT_CODE_LIST = 1,
    OB_SELECT_CODE_EMPTY = 2,
    OB_SELECT_CODE_CLOSE = 3,
    OB_SELECT_CODE_OBSERVE = 4,
    OB_SELECT_CODE_AUTO = 5,
};
enum : uint32_t {
    UI_MSG_OBSERVE_STATE = 0x1000010B,  // an observe request was answered
    UI_MSG_OBSERVE_LIST = 0x1000010D,   // the observe table was replaced
};
constexpr uint32_t OB_SELECT_TITLE = 827;
constexpr uint32_t OB_SELECT_HOTKEY_ACTION = 194;
constexpr float OB_SELECT_REFRESH_SECONDS = 15;
constexpr uint32_t OB_PREF_FLAG_CAMERA = 24, OB_PREF_FLAG_HIDE_UI = 25, OB_PREF_FLAG_AUTO = 26;

// The auto-observe control.
enum : uint32_t {
    OB_AUTO_CODE_CHECK = 0,
    OB_AUTO_CODE_COUNTDOWN = 1,
};
constexpr uint32_t OB_AUTO_MSG_RESTART = 84;
constexpr uint32_t OB_AUTO_NOTIFY_ENDED = 7;
constexpr float OB_AUTO_SECONDS = 15;

// The camera panel.
enum : uint32_t {
    OB_CAMERA_CODE_CAMERA = 0,
    OB_CAMERA_CODE_HIDE_UI = 1,
};

int32_t ObserveSelectProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ObAutoObserveProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t ObCameraPanelProc(const FrameMsgHdr& hdr, void* data, void* out);

// The countdown's text for t seconds (t runs from -15 up to 0): the
// minutes and seconds of |floor(t)|.
TextCodedString ObAutoCountdownText(float t);

// The game view's observer context: it holds nothing; creating a second one
// or resetting none is a programming error.
void ObContextCreate();
void ObContextDestroy();
void ObContextReset();
