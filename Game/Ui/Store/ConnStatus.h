// What the connection status indicator and the clock of the pre-game corner
// and the heads-up display decide: the latency level of the indicator's
// image, when its download icon shows (and the download-tracking span the
// indicators share), the line of the amount still to download, and what the
// clock shows by the player's preference. Their frames draw what this gives.
#pragma once

#include <cstdint>
#include <limits>

// What the indicator reads of the download layer.
struct ConnStatusDownloads {
    bool (*isActive)();
    uint32_t (*bytes)();  // still to download
    void (*trackBegin)();
    void (*trackEnd)();
};
// Null: the download front end.
void ConnStatusSetDownloads(const ConnStatusDownloads* downloads);
// Switching off while tracking ends the tracking span.
void ConnStatusSetEnabled(bool on);
bool ConnStatusTracking();

constexpr uint32_t CONN_STATUS_NO_LEVEL = 3;
// The download icon stays this long after the amount last changed.
constexpr float CONN_STATUS_ICON_HOLD = 3.0f;

struct ConnStatusState {
    uint32_t averageLatency = 0;
    uint32_t lastLatency = 0;
    uint32_t downloadBytes = 0;
    bool iconShown = false;
    uint32_t level = CONN_STATUS_NO_LEVEL;
    float quietTime = std::numeric_limits<float>::infinity();
};
struct ConnStatusTickResult {
    bool iconChanged;    // show or hide the icon (state.iconShown says which)
    bool amountChanged;  // the tooltip needs its amount line again
};
ConnStatusTickResult ConnStatusTick(ConnStatusState* state, float seconds);

// The level for a new pair of latencies (0 below 250 ms, 1 below 750 ms, else
// 2); the current level when both are 0 (nothing measured).
uint32_t ConnStatusLevel(uint32_t current, uint32_t lastMs, uint32_t averageMs);

// The tooltip's line of the amount still to download: a text id with one
// or two numbers (kibibytes below 1,024,000 bytes, else "megabytes" of
// 1,024,000 bytes with one decimal).
struct ConnStatusAmount {
    uint32_t textId;
    uint32_t numbers[2];
    unsigned count;
};
ConnStatusAmount ConnStatusAmountText(uint32_t bytes);

// The clock by integer preference 40 (1 local time, 2 server time, anything
// else hidden): false when hidden; *flags the clock flags of the user's time
// format, with 8 for the server's time.
bool ClockDisplayFlags(uint32_t preference, unsigned formatFlags, unsigned* flags);
