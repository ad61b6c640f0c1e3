// The reconnect question's countdown: the "yes" button stays disabled while
// the countdown climbs from -3 seconds to 0, and the timer line shows the
// whole seconds left as minutes and seconds (00:03, 00:02, 00:01). The
// dialog steps it on every frame tick.
#pragma once

constexpr float UI_RECONNECT_COUNTDOWN_SECONDS = 3.0f;
constexpr unsigned UI_RECONNECT_TEXT_TIMER = 1130;

enum class UiReconnectTick {
    Unchanged,    // same whole second: keep the text
    TextChanged,  // a new whole second: replace the timer text
    Finished,     // reached 0: remove the timer line, enable "yes", stop ticking
};

struct UiReconnectCountdown {
    float value;  // seconds, climbing to 0
};

void UiReconnectCountdownStart(UiReconnectCountdown* countdown);
UiReconnectTick UiReconnectCountdownStep(UiReconnectCountdown* countdown, float seconds);
// The two "%02i" parameters of the timer text: minutes and seconds of the
// whole seconds left.
void UiReconnectCountdownParts(const UiReconnectCountdown& countdown, char16_t minutes[8], char16_t seconds[8]);
