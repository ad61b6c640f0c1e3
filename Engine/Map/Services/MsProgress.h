// The progress tracker handed through a whole map load or bloat. Work is cut
// into nested tasks: a step pushes a task whose cost is its share of the
// running task, does its work (pushing tasks of its own), and pops it; each
// pop advances the overall progress to the task's end and tells the callback.
// The loading screen's progress bar is fed from here.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

using MsProgressCallback = void (*)(uintptr_t user, float progress);

struct MsProgressTask {
    float start;
    float end;
};

struct MsProgress {
    MsProgressCallback callback = nullptr;
    uintptr_t user = 0;
    float current = 0;       // overall progress reached, 0 to 1
    float base = 0;          // where the next pushed task starts
    float lastReported = 0;  // the value last given to the callback
    TArray<MsProgressTask> m_tasks{32};
};

// Resets the tracker to the one task {0, 1}; the callback may be null.
void MsProgressInit(MsProgress* progress, MsProgressCallback callback, uintptr_t user);
// Pushes a task taking `cost` (at most 1) of the innermost task's range,
// starting at the base.
void MsProgressPush(MsProgress* progress, float cost);
// Ends the innermost task: progress and base move to its end, and the
// callback (when set) is told.
void MsProgressPop(MsProgress* progress);
