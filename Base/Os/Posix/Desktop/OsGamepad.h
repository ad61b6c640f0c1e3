// Gamepads through the desktop's game-controller interface: up to four pads,
// opened as they are plugged in and closed when they go, read as the game's
// gamepad state (radial dead zone on the sticks, up positive, triggers 0..1,
// buttons in the game's bit layout).
#pragma once

#include "Base/Os/OsInput.h"

#include <cstdint>

// Button bits of OsGamepadState (bit 0 is never set).
enum : uint32_t {
    OS_PAD_A = 0x2,
    OS_PAD_B = 0x4,
    OS_PAD_X = 0x8,
    OS_PAD_Y = 0x10,
    OS_PAD_START = 0x20,
    OS_PAD_BACK = 0x40,
    OS_PAD_LEFT_SHOULDER = 0x80,
    OS_PAD_RIGHT_SHOULDER = 0x100,
    OS_PAD_LEFT_TRIGGER = 0x200,
    OS_PAD_RIGHT_TRIGGER = 0x400,
    OS_PAD_LEFT_STICK = 0x800,
    OS_PAD_RIGHT_STICK = 0x1000,
    OS_PAD_DOWN = 0x2000,
    OS_PAD_LEFT = 0x4000,
    OS_PAD_UP = 0x8000,
    OS_PAD_RIGHT = 0x10000,
};

// One stick from raw signed 16-bit axes (up positive) to -1..1 with the
// radial dead zone: inside 24 % it reads (0, 0), values start at 0 at its edge.
void OsGamepadStick(int16_t rawX, int16_t rawY, float* x, float* y);
// Reads pad 0..3; the first read starts the game-controller service and
// every read opens newly plugged pads and closes removed ones. False when no
// pad is connected at that index.
bool OsGamepadGetState(unsigned pad, OsGamepadState* state);
// Closes every pad (tests, shutdown).
void OsGamepadCloseAll();
