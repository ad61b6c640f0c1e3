// The gamepad settings form (a downloaded profile file) read as the UI reads
// it at its start, then used as the UI uses it: the cursor speeds become the
// options page's preference values and back, and the speed, dead zones and
// flick parameters drive the cursor's motion and flick detection for a few
// steps of a stick taken from the input's last bytes. Whatever the form
// says, the settings come out finite and within their ranges, and the
// cursor never moves by NaN.
#include "FuzzSeeds.h"
#include "FuzzTempFile.h"

#include "Engine/Frame/FrameGamepadCursor.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiGamepad.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        abort();
}

std::string s_path;

bool Finite(const UiGamepadSettings& s) {
    const float values[] = {s.autorunCancelCosine, s.cursorAccelerationTime, s.cursorMaxSnapArea,
                            s.cursorSpeeds[0],     s.cursorSpeeds[1],        s.cursorSpeeds[2],
                            s.deadZoneX,           s.deadZoneY,              s.flickThreshold,
                            s.flickTimeout};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

std::vector<uint8_t> Utf16(const char* text) {
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (const char* c = text; *c; ++c)
        bytes.insert(bytes.end(), {uint8_t(*c), 0});
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    s_path = FuzzTempFile("hm-gamepad", ".ini");
    std::vector<std::vector<uint8_t>> seeds;
    const char* kForms[] = {
        "GamepadAutorunCancelAngle = 45\r\nGamepadCursorAccelerationTime = 0.5\r\n"
        "GamepadCursorMaxSnapArea = 10000\r\nGamepadCursorDiameter = 40\r\nGamepadCursorOverlaySize = 14\r\n"
        "GamepadCursorSpeeds = 0.6, 1, 1.6\r\nGamepadCursorXDeadzone = 0.05\r\nGamepadCursorYDeadzone = 0.05\r\n"
        "GamepadFlickThreshold = 0.8\r\nGamepadFlickTimeout = 0.3\r\n",
        "GamepadCursorSpeeds=1e30,-2,0\r\nGamepadCursorXDeadzone=1\r\nGamepadCursorAccelerationTime=0\r\n",
        "[Other]\r\nGamepadCursorDiameter=4294967295\r\n",
        // A speed near the float range overflowed a step: 0 times infinity
        // moved the cursor by NaN (mended); the last 8 bytes hold the stick.
        "GamepadCursorSpeeds=3e38,3e38,3e38\r\n\x01\x7f\x01\x7f\x01\x7f\x01\x7f",
    };
    for (const char* form : kForms) {
        seeds.push_back(Utf16(form));
        seeds.emplace_back(form, form + strlen(form));
    }
    FuzzWriteSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* out = fopen(s_path.c_str(), "wb");
    Check(out != nullptr);
    Check(size == 0 || fwrite(data, 1, size, out) == size);
    fclose(out);
    const std::u16string path(s_path.begin(), s_path.end());
    UiGamepadSettings settings;
    if (!UiGamepadReadSettings(path.c_str(), &settings))
        return 0;
    Check(Finite(settings));
    Check(settings.cursorDiameter >= 1 && settings.cursorDiameter <= UI_GAMEPAD_CURSOR_MAX_DIAMETER);
    Check(settings.cursorOverlaySize >= 1 && settings.cursorOverlaySize <= UI_GAMEPAD_CURSOR_MAX_DIAMETER);

    // The options page: each speed as a preference value and back.
    for (float speed : settings.cursorSpeeds) {
        const uint32_t pref = UiGamepadCursorSpeedToPref(speed);
        Check(std::isfinite(UiGamepadCursorSpeedFromPref(pref)));
    }

    // The cursor as the UI sets it up (speed per ms, acceleration per ms per s).
    FrameGamepadSpeed speed;
    speed.speed = std::max(settings.cursorSpeeds[1], 0.0f);
    const float time = settings.cursorAccelerationTime;
    speed.acceleration = time > 0 ? std::max(speed.speed / time, 0.0f) : 0;
    const FrameGamepadFlickParams flick = {std::max(settings.flickThreshold, 0.0f),
                                           std::max(settings.flickTimeout, 0.0f)};
    FrameGamepadFlick state;
    const uint8_t* stick = size >= 8 ? data + size - 8 : nullptr;
    for (unsigned step = 0; step < 4; ++step) {
        MathVec2 s = {0.5f, -0.25f};
        if (stick)
            s = {float(int8_t(stick[2 * step])) / 127, float(int8_t(stick[2 * step + 1])) / 127};
        const MathVec2 motion =
            FrameGamepadStickMotion(s, {settings.deadZoneX, settings.deadZoneY}, 16 + 40 * step, &speed);
        Check(!std::isnan(motion.x) && !std::isnan(motion.y));  // infinite runs to the screen's edge
        FrameGamepadFlickStep(&state, flick, 0.016f, s, step & 1);
    }
    return 0;
}
