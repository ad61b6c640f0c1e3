// The quest burst: a one-second flash of two squares that grow quickly,
// glow orange and shrink away where a quest marker was set; then its frame
// destroys itself. The compass makes it as its child 0; other windows may
// make their own. The create parameter points to a float: the squares'
// size in frame units. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t COMPASS_ART_BURST = 111831;
constexpr float COMPASS_BURST_SECONDS = 1.0f;

// The burst's animation, step by step.
struct CompassBurst {
    float size = 0;
    float value = 0.0001f;  // the squares' scale factor
    float goal = 1.0f;
    float velocity = 0;
    float elapsed = 0;

    // One step of dt seconds: false once the burst is over (its frame goes).
    bool Step(float dt);
    // The squares' opacity: in over the first 0.1 s, out over the last,
    // 0.85 at most.
    float Alpha() const;
    // The inner and outer squares' half sides, and their turns (radians).
    float Inner() const { return size * value; }
    float Outer() const { return size * value * 1.65f; }
    float InnerTurn() const;
    float OuterTurn() const;
};

int32_t CompassQuestEffectProc(const FrameMsgHdr& hdr, void* data, void* out);
