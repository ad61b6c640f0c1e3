// Reconnect countdown (see UiReconnectCountdown.h).
#include "Game/Ui/PreGame/UiReconnectCountdown.h"

#include <cmath>
#include <cstdio>

namespace {

void Format2(char16_t out[8], long value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02ld", value % 100);
    unsigned i = 0;
    for (; text[i] && i < 7; ++i)
        out[i] = char16_t(text[i]);
    out[i] = 0;
}

}  // namespace

void UiReconnectCountdownStart(UiReconnectCountdown* countdown) {
    countdown->value = -UI_RECONNECT_COUNTDOWN_SECONDS;
}

UiReconnectTick UiReconnectCountdownStep(UiReconnectCountdown* countdown, float seconds) {
    float before = std::floor(countdown->value);
    countdown->value += seconds;
    float after = std::floor(countdown->value);
    if (after >= 0.0f)
        return UiReconnectTick::Finished;
    return after != before ? UiReconnectTick::TextChanged : UiReconnectTick::Unchanged;
}

void UiReconnectCountdownParts(const UiReconnectCountdown& countdown, char16_t minutes[8], char16_t seconds[8]) {
    float whole = std::fabs(std::floor(countdown.value));
    long total = whole < 6000.0f ? long(whole) : 5999;
    Format2(minutes, total / 60);
    Format2(seconds, total % 60);
}
