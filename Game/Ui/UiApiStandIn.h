// Two queries of the UI-wide module that the languages and the key and
// button icons ask, standing in until the UI start and its state machine
// provide them: the UI state (asked of the game frame by broadcast) and the
// family of the active gamepad. Game thread only.
#pragma once

#include <cstdint>

// The query broadcast: {u32 state}, preset to UI_STATE_NONE; the game frame
// writes its state into it.
constexpr uint32_t UI_MSG_GET_UI_STATE = 0x10000173;
constexpr uint32_t UI_STATE_LOGIN = 1;
constexpr uint32_t UI_STATE_STORE = 6;
constexpr uint32_t UI_STATE_NONE = 10;

uint32_t UiGetState();
// 0 while no gamepad is active; else its family (1 or 2).
uint32_t UiGetGamepadFamily();
