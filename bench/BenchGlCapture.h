// A frame's GL work recorded once and drawn again from copies: the peer of
// the benchmarks that measure a whole frame of the client against drawing
// the same thing with nothing but GL calls.
//
// The program that links BenchGlCapture.cpp has its own glDrawElements,
// glDrawArrays, glClear and glBlitFramebuffer, which every GL call of the
// client's back-end reaches (the executable's definitions win over the GL
// library's). They pass each call on; between BenchGlCaptureBegin and
// BenchGlCaptureEnd they also record it with the state it draws with: the
// program and its uniform values, the uniform buffers' contents, the
// vertex arrays' layout and the vertices and indices used (copied into
// buffers of the recording's own, so streamed geometry that is overwritten
// later stays), the textures and samplers of each unit, the target
// framebuffer, viewport, scissor, blend, depth, stencil and cull state.
//
// BenchGlReplay draws the recorded frame on the current context, setting
// only the state that differs from the record before, and presents it.
// Textures, programs and framebuffers are the client's own objects, named
// as they were during the recording.
#pragma once

#include <cstddef>

void BenchGlCaptureBegin();
// Stops recording; false when nothing could be recorded (no draws).
bool BenchGlCaptureEnd();
void BenchGlReplay();
// The recording's draws, clears and blits.
size_t BenchGlCaptureDraws();
size_t BenchGlCaptureCalls();
// Deletes the recording's buffers and arrays.
void BenchGlCaptureRelease();
