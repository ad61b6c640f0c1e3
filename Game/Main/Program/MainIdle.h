// The frame rate while the player leaves the client alone outside the world:
// after a couple of seconds without input the client draws at a low idle
// rate (the login screen then costs a small part of a core even on a
// software renderer), and the first input brings the full rate back. In the world the full rate always stays.
// Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t MAIN_IDLE_RATE = 5;           // frames per second while idle
constexpr uint32_t MAIN_IDLE_AFTER_MS = 2000;    // quiet time before idling
constexpr float MAIN_IDLE_CHECK_SECONDS = 0.25f;

// The decisions, apart from the events and the clock: each call answers the
// frame rate to set now, or 0 to leave the rate as it is.
class MainIdlePacer {
public:
    // Watching starts with the rate in force and the clock.
    void Start(uint32_t rate, uint32_t nowMs);
    // The UI set its rate (the program does each tick): it is the full rate
    // from now on; while idle the idle rate is answered to be set again.
    uint32_t SetFullRate(uint32_t rate);
    // Input arrived.
    uint32_t OnActivity(uint32_t nowMs);
    // The periodic look: idle when quiet long enough and not in the world.
    uint32_t OnCheck(uint32_t nowMs, bool inWorld);
    bool IsIdle() const { return m_idle; }

private:
    uint32_t m_fullRate = 0;
    uint32_t m_lastActivityMs = 0;
    bool m_idle = false;
};

// Starts and stops watching the events (with the UI's root).
void MainIdleStart();
void MainIdleStop();
// The UI set its frame rate (ProgramSetFrameRate, each tick): while idle
// the idle rate is set again.
void MainIdleSetFullRate(uint32_t rate);
