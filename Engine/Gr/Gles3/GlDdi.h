// The OpenGL ES 3 back-end's entry: executes the renderer's command records
// on an EGL context that draws into the game window, or into an off-screen
// surface when the device is headless.
#pragma once

#include <cstdint>

namespace IGles3 {

// A readable depth surface: a GR_FORMAT_DEPTH24_STENCIL8 render target drawn
// into as a target's depth and read by a pass afterwards, which ambient
// occlusion needs. Every OpenGL ES 3.0 device can render into and sample
// such a texture; GlDdiSetReadableDepth(0) or HM_READABLE_DEPTH=0 leaves
// the flag out (ambient occlusion is then never offered).
constexpr uint32_t GL_CAPS_READABLE_DEPTH = 0x400000;
// The capability flags the back-end answers probes with and publishes as
// metric 19 of its device. 0x40000: material programs in binary materials
// (GLSL ES text the back-end compiles as it stands), which the
// post-processing chain's passes need.
constexpr uint32_t GL_DEVICE_CAPS = 0x07B7C1F1 | GL_CAPS_READABLE_DEPTH;

// The video memory, in bytes, the back-end answers probes with and publishes
// as metric 25 unless GlDdiSetVideoMemory (or the HM_VIDEO_MEMORY_MB
// environment setting) names another figure: GL has no portable query for it.
constexpr uint32_t GL_VIDEO_MEMORY_BYTES = 64u << 20;

struct GlContext;

}  // namespace IGles3

// The device context of an id (null when none), for tests and tools that
// look at GL objects directly on the render thread.
IGles3::GlContext* GlDdiGetContext(uint32_t contextId);

// The video memory devices report as metric 25 from their next update; 0
// returns to the setting of HM_VIDEO_MEMORY_MB (megabytes), or
// GL_VIDEO_MEMORY_BYTES without one.
void GlDdiSetVideoMemory(uint32_t bytes);
uint32_t GlDdiGetVideoMemory();
// Whether devices report GL_CAPS_READABLE_DEPTH from their creation (and
// probes answer with it): 1 on, 0 off, -1 (the start) the setting of
// HM_READABLE_DEPTH ("0" off, anything else or none on).
void GlDdiSetReadableDepth(int on);
uint32_t GlDdiGetCaps();

int32_t GlDdiExecute(uint32_t contextId, uint32_t bytes, const void* records);

// Puts the back-end in the renderer's OpenGL ES slot. Called once at start-up
// before the renderer chooses its back-end.
void GlDdiInstall();

// Devices created from now on draw off screen at the mode's size (tests, and
// machines without a desktop). Without a desktop display devices are always
// headless.
void GlDdiSetHeadless(bool headless);
bool GlDdiIsHeadless();

// Why the latest device could not be made (no EGL display, no OpenGL ES 3
// context or surface), "" when nothing failed.
const char* GlDdiGetFailure();
