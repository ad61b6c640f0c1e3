// Shared pieces of the benchmarks that draw on Mesa's software rasteriser
// (an off-screen OpenGL ES device): the device, the UI frame system on it,
// one UI frame step, and the direct-GL peer most of them are measured
// beside (textured, blended quads, each in its own viewport).
#pragma once

#include "Engine/Event/Event.h"
#include "Engine/Gr/GrDev.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

// An off-screen device of the given window size, or nullptr without one.
HGrDevice BenchGlStartDevice(uint32_t width, uint32_t height);

// Waits until the device has drawn everything asked of it (a one-pixel
// read-back), so that a timed frame includes the rasteriser's work.
void BenchGlWaitForFrame();

// The processor time of the whole process so far (every thread, the
// rasteriser's included), in seconds: steadier than wall time on a loaded
// machine. BenchCpuCounter sets the counter "cpu_ms_per_frame" from the
// time taken since `start` over the state's iterations.
double BenchProcessCpuSeconds();
// The processor time of the calling thread so far, in seconds.
double BenchThreadCpuSeconds();
void BenchCpuCounter(benchmark::State& state, double start);

// Hands one event to a frame-system handler as the event pump would.
void BenchEvent(void (*handler)(const EventInfo&, const void*), uint32_t id, const void* data, uint32_t bytes,
                void* out = nullptr);

// Starts the frame system on the device at the window size, with its text,
// renderer and input hooks and no cursor.
void BenchUiStart(HGrDevice device, uint32_t width, uint32_t height);
// Shuts the frame system down and closes the device.
void BenchUiStop(HGrDevice device);

// One UI frame of 16 ms: clear, tick, render step, wait for the frame.
void BenchUiStep(HGrDevice device);
// Runs one UI frame and answers how many draws it made.
uint32_t BenchUiCountDraws(HGrDevice device);

// The current read surface as a PPM picture (top row first), to look at
// what a benchmark measures.
void BenchGlDumpPpm(const char* path, uint32_t width, uint32_t height);

// A linked program of the two GLSL ES texts.
GLuint BenchGlProgram(const char* vertexText, const char* fragmentText);

// A unit quad (position xyz, texture uv) in its own vertex array, bound at
// attributes 0 and 1; flipV puts v = 1 at the top.
struct BenchGlQuad {
    void Create(bool flipV = false);
    // Unbinds and deletes it (telling the device's context its array went).
    void Destroy(HGrDevice device);

    GLuint array = 0, buffers[2] = {};
};

struct BenchGlRect {
    GLint x, y;
    GLsizei w, h;
};

// One quad of the peer: its viewport, a scale of the unit quad and its
// colour (by default 1 and (i & 0xFF) / 255, 0.5, 0.5, 1).
struct BenchGlQuadDraw {
    BenchGlRect rect;
    float scale;
    float colour[4];
};

// The UI benchmarks' peer, a whole benchmark body: on a device of its own,
// each frame clears the window, draws `draws` quads with one program that
// multiplies a texture of textureSide² texels of one ARGB value by a
// colour, blended, each as drawOf(i, draw) sets it, presents and waits.
// Two frames run before timing, as the UI's warm up.
void BenchGlQuadPeer(benchmark::State& state, uint32_t width, uint32_t height, unsigned draws, uint32_t textureSide,
                     uint32_t texel, const std::function<void(unsigned i, BenchGlQuadDraw* draw)>& drawOf);
