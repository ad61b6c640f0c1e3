// Gamepads over SDL's game-controller API. Pads keep the index they were
// given when plugged in until they are removed.
#include "Base/Os/Posix/Desktop/OsGamepad.h"

#include "Base/Rtl/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace {

// Length of the stick vector below which it reads as centred, as a fraction of full travel.
// OsGamepadStick also takes it as the zero of the rescaled range, so output starts from 0 at the
// edge instead of jumping to 0.24.
constexpr float DEAD_ZONE = 0.24f;

// A slot's position in pads is the index callers pass to OsGamepadGetState, and null marks a free
// slot. Slots are never shifted, so one pad leaving does not renumber the others.
struct Pads {
    bool tried = false;
    bool started = false;
    SDL_GameController* pads[OS_GAMEPADS] = {};
};

Pads& GetPads() {
    static Pads pads;
    return pads;
}

// Tries the service once and remembers the outcome: after a failure, later calls return false
// without another attempt or another log line.
bool Start() {
    Pads& pads = GetPads();
    if (!pads.tried) {
        pads.tried = true;
        pads.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!pads.started)
            LogWrite(LOG_ERROR, "Gamepad: no game-controller service: %s", SDL_GetError());
    }
    return pads.started;
}

// Compares instance ids because a device index is only a position in SDL's current list and can
// change when another pad comes or goes, while the instance id stays with the device.
bool IsOpen(SDL_JoystickID id) {
    for (SDL_GameController* pad : GetPads().pads)
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
            return true;
    return false;
}

// Closes pads that went away and opens new ones into free slots.
void Refresh() {
    Pads& pads = GetPads();
    // Has to come first, so that the attached checks and the device list below reflect what is
    // plugged in now.
    SDL_GameControllerUpdate();
    for (SDL_GameController*& pad : pads.pads) {
        // Removed pads are closed before the search for new ones, so a slot freed here can be
        // filled in the same pass.
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (!SDL_IsGameController(device) || IsOpen(SDL_JoystickGetDeviceInstanceID(device)))
            continue;
        // Takes the lowest free slot: if pads 0 and 1 are open and 0 is unplugged, the next new
        // pad becomes 0 and pad 1 stays 1. A failed open leaves the slot null, so the next refresh
        // tries that device again.
        SDL_GameController** slot = std::find(pads.pads, pads.pads + OS_GAMEPADS, nullptr);
        if (slot == pads.pads + OS_GAMEPADS)
            return;
        *slot = SDL_GameControllerOpen(device);
    }
}

// SDL's vertical axes grow downwards; the game's grow upwards.
int16_t Up(int16_t raw) {
    // Plain negation of -32768 would not fit in 16 bits. This maps -32768 to 32767 and 32767 to
    // -32768, and a centred 0 to -1, which the half step in OsGamepadStick evens out.
    return int16_t(-1 - raw);
}

float Trigger(int16_t raw) {
    return raw <= 0 ? 0.0f : float(raw) / 32767.0f;
}

}  // namespace

void OsGamepadStick(int16_t rawX, int16_t rawY, float* x, float* y) {
    // The half step makes the uneven integer range symmetric: -32768 becomes exactly -1 and 32767
    // exactly 1. A raw 0 therefore reads as a tiny positive value, well inside the dead zone.
    const float fx = (float(rawX) + 0.5f) / 32767.5f;
    const float fy = (float(rawY) + 0.5f) / 32767.5f;
    const float m2 = fx * fx + fy * fy;
    // Leaving here also keeps the divisions by m below away from zero.
    if (m2 < DEAD_ZONE * DEAD_ZONE) {
        *x = *y = 0;
        return;
    }
    const float m = std::sqrt(m2);
    // A length of 0.62 gives (0.62 - 0.24) / 0.76 = 0.5. Square-cornered sticks can reach a length
    // of 1.41, so the length is capped at 1, and a full diagonal comes out as about (0.707,
    // 0.707).
    const float s = (std::min(m, 1.0f) - DEAD_ZONE) / (1.0f - DEAD_ZONE);
    *x = std::clamp(s * fx / m, -1.0f, 1.0f);
    *y = std::clamp(s * fy / m, -1.0f, 1.0f);
}

bool OsGamepadGetState(unsigned pad, OsGamepadState* state) {
    *state = OsGamepadState{};
    // The index is checked first, so an out-of-range pad does not start the service. The state is
    // already cleared, so every false return leaves neutral input.
    if (pad >= OS_GAMEPADS || !Start())
        return false;
    // One refresh per round of reads: the event pump reads pad 0 first.
    if (pad == 0)
        Refresh();
    // Pads other than 0 see the slots as the last read of pad 0 left them, so a newly plugged pad
    // shows up only after pad 0 is read again.
    SDL_GameController* controller = GetPads().pads[pad];
    if (!controller || !SDL_GameControllerGetAttached(controller))
        return false;
    auto axis = [controller](SDL_GameControllerAxis which) {
        return SDL_GameControllerGetAxis(controller, which);
    };
    OsGamepadStick(axis(SDL_CONTROLLER_AXIS_LEFTX), Up(axis(SDL_CONTROLLER_AXIS_LEFTY)), &state->leftX,
                   &state->leftY);
    OsGamepadStick(axis(SDL_CONTROLLER_AXIS_RIGHTX), Up(axis(SDL_CONTROLLER_AXIS_RIGHTY)), &state->rightX,
                   &state->rightY);
    state->leftTrigger = Trigger(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state->rightTrigger = Trigger(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    static const struct {
        SDL_GameControllerButton button;
        uint32_t bit;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, OS_PAD_A},
        {SDL_CONTROLLER_BUTTON_B, OS_PAD_B},
        {SDL_CONTROLLER_BUTTON_X, OS_PAD_X},
        {SDL_CONTROLLER_BUTTON_Y, OS_PAD_Y},
        {SDL_CONTROLLER_BUTTON_START, OS_PAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, OS_PAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, OS_PAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, OS_PAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, OS_PAD_LEFT_STICK},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, OS_PAD_RIGHT_STICK},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, OS_PAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, OS_PAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, OS_PAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, OS_PAD_RIGHT},
    };
    for (const auto& entry : kButtons)
        if (SDL_GameControllerGetButton(controller, entry.button))
            state->buttons |= entry.bit;
    // Triggers have no dead zone: any raw value above 0 sets the button bit as well as the
    // analogue value.
    if (state->leftTrigger != 0)
        state->buttons |= OS_PAD_LEFT_TRIGGER;
    if (state->rightTrigger != 0)
        state->buttons |= OS_PAD_RIGHT_TRIGGER;
    return true;
}

// Clearing each slot makes a second call harmless and lets a later refresh open the same devices
// again.
void OsGamepadCloseAll() {
    for (SDL_GameController*& pad : GetPads().pads) {
        if (pad)
            SDL_GameControllerClose(pad);
        pad = nullptr;
    }
}
