// The performance display: the game view's "Perf" child, made only with the
// command-line flag "perf". A line of the renderer's frame rate and
// triangles and the message layer's rate, refreshed once a second, and a
// performance graph "Sounds" of five sound statistics sampled every frame.
// The live displays share the graph and the once-a-second timer: the first
// makes them, the last takes them away. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_PERF_TEXT = 1115;
constexpr uint32_t GM_PERF_GRAPH_LINES = 5;
constexpr uint32_t GM_PERF_CHILD_TEXT = 0;

int32_t GmPerfProc(const FrameMsgHdr& hdr, void* data, void* out);

// The live displays, whether the graph is open and the timer runs (tests).
uint32_t GmPerfCount();
bool GmPerfGraphOpen();
bool GmPerfTimerRunning();
// The once-a-second refresh, as the timer runs it (tests).
void GmPerfRefresh();
