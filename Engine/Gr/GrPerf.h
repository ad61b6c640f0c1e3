// Performance counters and graphs. The renderer keeps 18 running counters of
// its work, cumulative and wrapping, and one snapshot per frame for about the
// last second, so callers can read a counter per frame, per second or in
// total. Performance graphs are named multi-series plots that the back-end's
// performance display draws; the device feeds its frame-time graph every
// frame.
#pragma once

#include "Engine/Gr/GrDdiCallbacks.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

enum : uint32_t {
    GR_COUNTER_DRAW_MODEL_CALLS = 0,
    GR_COUNTER_MODELS_QUEUED = 1,  // the model module's own count
    GR_COUNTER_DRAW_CALLS = 2,
    GR_COUNTER_FONT_SHEETS = 3,
    GR_COUNTER_FRAMES = 4,
    GR_COUNTER_LIGHTS = 5,
    GR_COUNTER_MATERIALS = 6,
    GR_COUNTER_MATERIAL_PASSES = 7,
    GR_COUNTER_MODELS = 8,
    GR_COUNTER_PARTICLES = 9,
    GR_COUNTER_SUBMODELS = 10,
    GR_COUNTER_SUBMODELS_DRAWN = 11,
    GR_COUNTER_TRIANGLES = 12,
    GR_COUNTER_VERTICES = 13,
    GR_COUNTER_VERTICES_HARDWARE_TRANSFORM = 14,
    GR_COUNTER_VERTICES_SOFTWARE_TRANSFORM = 15,
    GR_COUNTER_VIDMEM_RESOURCES = 16,
    GR_COUNTER_VIDMEM_TOTAL = 17,
    GR_COUNTERS = 18,
};

enum : uint32_t {
    GR_PERIOD_FRAME_AVERAGE = 0,  // per frame over the last second, rounded half up
    GR_PERIOD_CURRENT = 1,        // so far in the frame in progress
    GR_PERIOD_LAST_FRAME = 2,     // the last complete frame
    GR_PERIOD_SECOND = 3,         // the last second (frames: the frame rate)
    GR_PERIOD_TOTAL = 4,          // up to the last complete frame
    GR_PERIODS = 5,
};

// Renderer modules add to any counter.
void GrPerfAdd(uint32_t counter, uint32_t amount);
// Back-end callback: only the counters a back-end owns (2, 6, 7, 14 - 17).
void GrPerfAddCounter(uint32_t counter, uint32_t amount);
uint32_t GrPerfGetCounter(uint32_t counter, uint32_t period);
// The end-of-frame step: counts the frame and snapshots the counters.
void GrPerfFrameStep();
// Back to start: counters 0, one zero record stamped now. For tests and tools.
void GrPerfReset();
// The millisecond clock of the snapshots; null restores the program's tick.
void GrPerfSetClock(uint32_t (*msClock)());

// Graphs. Strings and arrays are copied; toggleCount <= 32.
HGrPerfGraph GrPerfGraphCreate(const char16_t title[], uint32_t seriesCount, const char16_t* const seriesNames[],
                               const uint32_t seriesColors[], const float range[2], uint32_t toggleCount,
                               const char16_t* const toggleNames[]);
void GrPerfGraphClose(HGrPerfGraph graph);
// Copies one value per series and queues DDI_CMD_PERF_GRAPH on the default
// device (nothing without one).
void GrPerfGraphAddValues(HGrPerfGraph graph, const float values[]);

// The object behind a graph handle; the device holds its frame-time graph
// by a counted reference.
class CGrPerfGraph;
CGrPerfGraph* GrPerfGraphCreateObject(const char16_t title[], uint32_t seriesCount,
                                      const char16_t* const seriesNames[], const uint32_t seriesColors[],
                                      const float range[2], uint32_t toggleCount,
                                      const char16_t* const toggleNames[]);
void GrPerfGraphQueueValues(CGrPerfGraph* graph, uint32_t deviceId, const float values[]);
uint32_t GrPerfGraphGetId(const CGrPerfGraph* graph);
void GrPerfGraphAddRef(CGrPerfGraph* graph);
void GrPerfGraphRelease(CGrPerfGraph* graph);  // null is ignored

// Back-end callbacks 21 and 22.
void GrPerfGraphDescribe(uint32_t graphId, GrPerfGraphDesc* desc);
void GrPerfGraphSetBackEndHandle(uint32_t graphId, uintptr_t handle);

// Back-end callback 1 and the image conversions' warning: both end in a sink
// that does nothing.
void GrPerfWarning(const char file[], int line, const char text[]);
// "%s: No direct blitter for conversion from %s to %s%s%s%s".
void GrPerfWarnConversion(const char file[], int line, const char operation[], uint32_t destFormat,
                          uint32_t sourceFormat, uint32_t flags);
