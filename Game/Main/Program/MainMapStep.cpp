// The map's time step a frame (see MainMapStep.h).
#include "Game/Main/Program/MainMapStep.h"

#include <cmath>
#include <cstdlib>

#include "Base/Rtl/Log.h"

bool MainMapStepParse(const char* text, float* seconds) {
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (*end || !std::isfinite(value) || value < 0.0f)
        return false;
    *seconds = value;
    return true;
}

float MainMapStep(float elapsed) {
    static bool read = false;
    static bool set = false;
    static float step = 0.0f;
    if (!read) {
        read = true;
        const char* text = std::getenv("HM_MAP_STEP");
        set = MainMapStepParse(text, &step);
        if (text && *text && !set)
            LogWrite(LOG_ERROR, "Map: HM_MAP_STEP is not a number of seconds of at least 0; the map runs with the frames");
        else if (set)
            LogWrite(LOG_DEBUG, "Map: advances %g s a frame (HM_MAP_STEP)", double(step));
    }
    return set ? step : elapsed;
}
