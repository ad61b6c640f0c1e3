// Gamepads: the stick dead zone, and a virtual game controller plugged in,
// read and unplugged through the game-controller service.
#include "Base/Os/Posix/Desktop/OsGamepad.h"
#include "Base/Os/Posix/ProgramTestUtil.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace {

TEST(OsGamepad, StickDeadZoneIsRadialAndRescaled) {
    float x, y;
    // 0.23 lies just inside the 0.24 dead zone. Further down, 0.245 lies just outside and should
    // give about 0.005 / 0.76 = 0.007, which shows that the output is rescaled and does not jump.
    OsGamepadStick(int16_t(0.23 * 32767), 0, &x, &y);
    EXPECT_EQ(x, 0.0f);
    OsGamepadStick(0, int16_t(-0.23 * 32767), &x, &y);
    EXPECT_EQ(y, 0.0f);
    OsGamepadStick(int16_t(0.245 * 32767), 0, &x, &y);
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 0.02f);
    OsGamepadStick(32767, 32767, &x, &y);  // full diagonal: length 1, not (1, 1)
    EXPECT_NEAR(x, 0.7071f, 0.001f);
    EXPECT_NEAR(y, 0.7071f, 0.001f);
    OsGamepadStick(-32768, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, -1.0f);
}

TEST(OsGamepad, VirtualControllerIsPluggedReadAndUnplugged) {
    TEST_NEED(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0,
              std::string("SDL's game-controller service (") + SDL_GetError() + ")");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Hollowmere test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    // The test's own handle, used to set the virtual inputs. The code under test opens the device
    // separately as a game controller.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);

    OsGamepadState state;
    // This read finds the new device and opens it in slot 0. The test expects it to be the only
    // controller, so index 1 must stay empty.
    ASSERT_TRUE(OsGamepadGetState(0, &state));
    EXPECT_EQ(state.buttons, 0u);
    EXPECT_FALSE(OsGamepadGetState(1, &state));

    // Values set here reach the controller at the next SDL update, which the read of pad 0 runs
    // through its refresh.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    ASSERT_TRUE(OsGamepadGetState(0, &state));
    EXPECT_EQ(state.buttons, OS_PAD_A | OS_PAD_UP | OS_PAD_RIGHT_TRIGGER);
    EXPECT_FLOAT_EQ(state.leftY, 1.0f);
    // Not exactly 0, because the half step leaves a centred axis slightly positive and the stick
    // as a whole is outside the dead zone.
    EXPECT_NEAR(state.leftX, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(state.rightTrigger, 1.0f);

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    // The refresh in this read notices the detached device, closes it and empties slot 0.
    EXPECT_FALSE(OsGamepadGetState(0, &state));
    OsGamepadCloseAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
