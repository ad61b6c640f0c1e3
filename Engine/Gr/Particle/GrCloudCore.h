// The simulation core of a particle cloud: emitters that release particles
// along their path, particles moved with drag and constant acceleration and
// stopped by obstacle planes, colour and scale ramps over a particle's age,
// an optional flip-book of texture cells, and the camera-facing sprites a
// back-end draws. The cloud object of the renderer wraps one of these; all of
// its parameters come from model files, so every setter clamps what it is
// given (logged once) instead of trusting it.
//
// Game thread only: all randomness comes from GrRand.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Gr/Effect/GrRand.h"
#include "Engine/Gr/GrMatrix.h"

enum : uint32_t {
    GR_CLOUD_QUAD_GEOMETRY = 0x1,
    GR_CLOUD_ROTATED_QUADS = 0x2,  // implies GR_CLOUD_QUAD_GEOMETRY
};

enum : uint32_t {
    GR_CLOUD_SHAPE_DISC = 0,
    GR_CLOUD_SHAPE_LINE = 1,
    GR_CLOUD_SHAPE_MODEL = 2,
    GR_CLOUD_SHAPE_RECT = 3,
    GR_CLOUD_SHAPE_SPHERE = 4,
};

enum : uint32_t {
    GR_CLOUD_OBSTACLE_BOUNCE = 0,
    GR_CLOUD_OBSTACLE_SLIDE = 1,
    GR_CLOUD_OBSTACLE_STICK = 2,
    GR_CLOUD_OBSTACLE_KILL = 3,
};

// Quad clouds index their 4 vertices a particle with u16 indices; this many
// particles keep every index below 0xFFFF. Triangle clouds share the cap.
constexpr uint32_t GR_CLOUD_MAX_PARTICLES = 16383;
// Floors for emitter periods, particle masses and lifetimes, and the longest
// lifetime: smaller periods or masses made one update loop without end or
// divide by zero; longer lifetimes kept emitters spinning through backlogs.
constexpr float GR_CLOUD_MIN_PERIOD = 1e-3f;
constexpr float GR_CLOUD_MIN_MASS = 1e-4f;
constexpr float GR_CLOUD_MIN_LIFETIME = 1e-3f;
constexpr float GR_CLOUD_MAX_LIFETIME = 1e4f;
constexpr uint32_t GR_CLOUD_MAX_FLIPBOOK_CELLS = 4096;
constexpr uint32_t GR_CLOUD_VERTEX_FVF = 265;
// Material flags that ask for back-to-front particles and half colours.
constexpr uint32_t GR_CLOUD_SORT_MATERIAL_FLAGS = 0xe0000;
constexpr uint32_t GR_CLOUD_HALF_COLOR_MATERIAL_FLAG = 0x2000;

struct CloudVertex {
    float position[3];
    uint32_t color;  // ARGB
    float uv[2];
};
static_assert(sizeof(CloudVertex) == 24);

struct CloudParticle {
    float position[3];
    float velocity[3];
    float acceleration[3];
    float inverseMass;
    float age;
    float lifetime;
    uint32_t variant;
};

struct CloudEmitter {
    uint32_t shape;
    float accumulator;
    float period;
    GrStoredRange size;
    float velocity[3];
    GrStoredRange followSpeed;
    GrStoredRange radialSpeed;
    GrStoredRange randomSpeed;
    GrStoredRange particleMass;
    float prevPosition[3];
    float prevVelocity[3];
    // Surface points of the model shape: position and normal, 6 floats each.
    std::vector<float> modelVertices;
    GrMatrix transform;
};

struct CloudObstacle {
    float normal[3];
    float distance;
    uint32_t type;
    float damping;
};

struct CloudFlipbook {
    uint32_t columns;
    uint32_t rows;
    uint32_t startCell;
    uint32_t cellCount;
    float framesPerSecond;
    std::vector<float> uv;  // 4 corners a cell, 2 floats each
};

struct GrCloudParams {
    float scale;
    float force[3];
    float acceleration[3];
    float drag;
    GrRange lifetime;
    uint32_t flags;
};

struct GrCloudCore {
    bool updated = false;
    float force[3] = {};
    float acceleration[3] = {};
    float drag = 0.0f;
    GrStoredRange lifetime = {1.0f, 0.0f};
    uint32_t flags = 0;
    bool hasFlipbook = false;
    CloudFlipbook flipbook = {};
    std::vector<CloudEmitter> emitters;
    std::vector<CloudParticle> particles;
    std::vector<CloudObstacle> obstacles;
    std::vector<uint32_t> colorRamp = {0xFFFFFFFFu};
    std::vector<float> scaleRamp;
    float scale = 1.0f;
    float rampRate = 0.0f;
    // The box of the last update, valid when boundValid.
    bool boundValid = false;
    float boundMin[3] = {};
    float boundMax[3] = {};
};

void GrCloudCoreInit(GrCloudCore* cloud, const GrCloudParams& params);
// Returns the new emitter's index. Periods and masses below their floors and
// unknown shapes are clamped (logged once).
uint32_t GrCloudCoreAddEmitter(GrCloudCore* cloud, uint32_t shape, float period, const GrRange& size,
                               const float velocity[3], const GrRange& followSpeed, const GrRange& radialSpeed,
                               const GrRange& randomSpeed, const GrRange& mass);
// Gives a model-shaped emitter its surface points (position and normal, 6
// floats each). Ignored for an index past the emitter count.
void GrCloudCoreSetEmitterVertices(GrCloudCore* cloud, uint32_t emitter, const float* vertices, uint32_t count);
void GrCloudCoreSetEmitterTransform(GrCloudCore* cloud, uint32_t emitter, const GrMatrix& transform);
// Obstacles of an unknown type or with a normal that is not finite are dropped (logged).
void GrCloudCoreSetObstacles(GrCloudCore* cloud, uint32_t count, const float* planes, const uint32_t* types,
                             const float* dampings);
void GrCloudCoreSetFlipbook(GrCloudCore* cloud, uint32_t columns, uint32_t rows, uint32_t startCell,
                            uint32_t cellCount, float framesPerSecond);
// A key count of 0 is ignored (logged).
void GrCloudCoreSetColorRamp(GrCloudCore* cloud, uint32_t count, const float* times, const uint32_t* colors);
void GrCloudCoreSetScaleRamp(GrCloudCore* cloud, uint32_t count, const float* times, const float* scales);
// One step of dt seconds; emitter i emits when i < flagCount and flags[i].
// Returns whether live particles remain.
bool GrCloudCoreUpdate(GrCloudCore* cloud, float dt, uint32_t flagCount, const uint32_t* flags);
// Removes every emitter; returns the longest remaining life of a particle.
float GrCloudCoreStopEmitters(GrCloudCore* cloud);

uint32_t GrCloudCoreVertexCount(const GrCloudCore& cloud);
uint32_t GrCloudCoreIndexCount(const GrCloudCore& cloud);
// Writes the sprites: centres through the object transform T, corners facing
// the camera C. Sorting material flags reorder the particles back to front.
void GrCloudCoreOutput(GrCloudCore* cloud, CloudVertex* vertices, uint16_t* indices, const GrMatrix& objectTransform,
                       const GrMatrix& camera, uint32_t materialFlags);
// The ramp colour of a particle of this age.
uint32_t GrCloudCoreColorAt(const GrCloudCore& cloud, float age);
// The flip-book cell shown at this age.
uint32_t GrCloudCoreFlipbookCell(const GrCloudCore& cloud, float age);
