// The simulation core of lightning: sources fire bolts at a fixed period
// towards a random allowed target; each bolt is a jagged, camera-facing
// ribbon whose path (midpoint displacement) is regenerated at a fixed rate
// and which dies after a random lifetime. Its parameters come from model
// files, so the setters clamp what they are given (logged once).
//
// Game thread only: all randomness comes from GrRand.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/GrMatrix.h"
#include "Engine/Gr/Particle/GrCloudCore.h"

enum : uint32_t {
    GR_LIGHTNING_SHAPE_DISC = 0,
    GR_LIGHTNING_SHAPE_HEMISPHERE = 1,
    GR_LIGHTNING_SHAPE_SPHERE = 2,
};

// Flag: add each bolt's own random value to its texture offset.
constexpr uint32_t GR_LIGHTNING_BOLT_TEXTURE_OFFSET = 0x1;
// Source and target masks are 32-bit words limited by (1 << count) - 1.
constexpr uint32_t GR_LIGHTNING_MAX_ENDS = 31;
constexpr float GR_LIGHTNING_MIN_PERIOD = 0.01f;
constexpr uint32_t GR_LIGHTNING_MAX_SEGMENTS = 256;

struct LightningParams {
    float lifetimeMin;
    float lifetimeMax;
    uint32_t flags;
    float regenerationRate;
    uint32_t numSegments;
    float scrollSpeed;
    float textureLength;
    float halfWidth;
    float jitter;
};

struct LightningSource {
    float position[3];
    uint32_t shape;
    GrStoredRange size;
    float accumulator;
    float period;
    uint32_t targetMask;
};

struct LightningTarget {
    float position[3];
    uint32_t shape;
    GrStoredRange size;
};

struct LightningBolt {
    float start[3];
    float end[3];
    float age;
    float lifetime;
    std::vector<float> path;  // numSegments + 2 points of 2 floats
    float random;
    uint32_t source;
    uint32_t target;
};

struct GrLightningCore {
    LightningParams params = {};
    std::vector<LightningBolt> bolts;
    std::vector<std::vector<float>> pathPool;
    std::vector<uint32_t> colorRamp = {0xFFFFFFFFu};
    float rampRate = 0.0f;
    float countdown = 0.0f;
    float textureOffset = 0.0f;
    std::vector<LightningSource> sources;
    std::vector<LightningTarget> targets;
    bool boundValid = false;
    float boundMin[3] = {};
    float boundMax[3] = {};
    // The viewer in the bolts' own space, when the owner gives it (a model
    // knows where its effect space lies): the ribbons turn their faces to
    // it. Without one the eye is the camera's through the object transform.
    bool eyeSet = false;
    float eye[3] = {};
};

void GrLightningCoreInit(GrLightningCore* lightning, const GrRange& lifetime, float regenerationRate,
                         uint32_t numSegments, float scrollSpeed, float textureLength, float halfWidth, float jitter,
                         uint32_t flags);
// Returns the source index, or -1 (logged) past 31 sources.
uint32_t GrLightningCoreAddSource(GrLightningCore* lightning, uint32_t shape, float period, const GrRange& size,
                                  const float position[3], uint32_t targetMask);
// Returns the target index, or -1 (logged) past 31 targets.
uint32_t GrLightningCoreAddTarget(GrLightningCore* lightning, uint32_t shape, const GrRange& size,
                                  const float position[3]);
// Moves the live bolts of the source with it. The period is clamped like a
// new source's; an index past the count is ignored (logged).
void GrLightningCoreSetSource(GrLightningCore* lightning, uint32_t index, uint32_t shape, float period,
                              const GrRange& size, const float position[3], uint32_t targetMask);
void GrLightningCoreSetTarget(GrLightningCore* lightning, uint32_t index, uint32_t shape, const GrRange& size,
                              const float position[3]);
void GrLightningCoreSetColorRamp(GrLightningCore* lightning, uint32_t count, const float* times,
                                 const uint32_t* colors);
bool GrLightningCoreUpdate(GrLightningCore* lightning, float seconds, uint32_t sourceMask, uint32_t targetMask);

uint32_t GrLightningCoreVertexCount(const GrLightningCore& lightning);
uint32_t GrLightningCoreIndexCount(const GrLightningCore& lightning);
// Ribbons in the effect's own space, facing the camera C seen through the
// object transform T.
void GrLightningCoreOutput(const GrLightningCore& lightning, CloudVertex* vertices, uint16_t* indices,
                           const GrMatrix& objectTransform, const GrMatrix& camera, uint32_t materialFlags);
