// The simulation core of streaks: fading ribbon trails behind moving parts
// of a model (a weapon's swing). Each emitter follows two points, the edges
// of its ribbon, drops a sample of them at a fixed period of time or
// distance, and draws its chain of samples as a strip whose alpha fades with
// their age. Its parameters come from model files, so they are clamped
// (logged once) instead of trusted.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "Engine/Gr/Particle/GrCloudCore.h"

enum : uint32_t {
    GR_STREAK_NO_FADE = 0x1,
    GR_STREAK_TEXTURE_FIXED = 0x2,
    GR_STREAK_BY_DISTANCE = 0x4,
};

// Samples of one emitter at most (the drop period is raised to keep to it),
// and emitters of one streak: together they keep u16 indices below 0xFFFF.
constexpr uint32_t GR_STREAK_MAX_SAMPLES = 1024;
constexpr uint32_t GR_STREAK_MAX_EMITTERS = 31;

struct StreakSample {
    float a[3];
    float b[3];
    float velocityA[3];
    float velocityB[3];
    float life;   // 1 at the drop, falling to 0
    float trail;  // trail coordinate
};

struct StreakEmitter {
    uint32_t color = 0xFFFFFFFFu;
    float accumulator = 0.0f;
    float dropPeriod = 1.0f;
    bool firstUpdate = true;
    uint32_t flags = 0;
    float history[4][3] = {};  // A and B two updates ago, A and B at the last update
    float lifeTime = 1.0f;
    bool boxValid = false;
    float boxMin[3] = {};
    float boxMax[3] = {};
    std::deque<StreakSample> samples;
    float textureRepeats = 1.0f;
    float total = 0.0f;
};

struct GrStreakCore {
    std::vector<StreakEmitter> emitters;
    uint32_t totalSegments = 0;
};

// Returns the emitter index, or -1 (logged) past the emitter limit.
uint32_t GrStreakCoreAddEmitter(GrStreakCore* streak, float lifeTime, float dropPeriod, float textureRepeats,
                                uint32_t flags);
// An index past the count is ignored (logged).
void GrStreakCoreUpdateEmitter(GrStreakCore* streak, uint32_t emitter, float seconds, const float a[3],
                               const float velocityA[3], const float b[3], const float velocityB[3]);
void GrStreakCoreSetEmitterColor(GrStreakCore* streak, uint32_t emitter, uint32_t color);
// The union of the emitters' boxes; false when there is none.
bool GrStreakCoreGetBox(const GrStreakCore& streak, float min[3], float max[3]);

uint32_t GrStreakCoreVertexCount(const GrStreakCore& streak);
uint32_t GrStreakCoreIndexCount(const GrStreakCore& streak);
void GrStreakCoreOutput(const GrStreakCore& streak, CloudVertex* vertices, uint16_t* indices,
                        uint32_t materialFlags);
