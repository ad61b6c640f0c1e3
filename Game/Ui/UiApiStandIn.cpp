// The two UI-wide queries (see UiApiStandIn.h).
#include "Game/Ui/UiApiStandIn.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"

uint32_t UiGetState() {
    uint32_t state = UI_STATE_NONE;
    FrameBroadcast(UI_MSG_GET_UI_STATE, nullptr, &state);
    return state;
}

uint32_t UiGetGamepadFamily() {
    // Gamepads reach the program through SDL's game-controller interface,
    // the platform's own (family 2).
    if (!FrameIsGamepadActive() || FrameGetActiveGamepad() < 0)
        return 0;
    return 2;
}
