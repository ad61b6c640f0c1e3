// The progress tracker's nested tasks.
#include "Engine/Map/Services/MsProgress.h"

#include "Base/Rtl/Assert.h"

// Maps nested shares of work onto one 0 to 1 scale with a stack of ranges; init must run first, as
// push divides the innermost range and pop refuses to remove the root.
void MsProgressInit(MsProgress* progress, MsProgressCallback callback, uintptr_t user) {
    ASSERT(progress);
    progress->callback = callback;
    progress->user = user;
    progress->current = 0;
    progress->base = 0;
    progress->lastReported = 0;
    progress->m_tasks.SetCount(0);
    progress->m_tasks.Add({0.0f, 1.0f});
}

void MsProgressPush(MsProgress* progress, float cost) {
    ASSERT(cost <= 1.0f);
    ASSERT(progress->m_tasks.Count());
    const MsProgressTask outer = progress->m_tasks.Last();
    const float base = progress->base;
    progress->m_tasks.Add({base, base + cost * (outer.end - outer.start)});
}

void MsProgressPop(MsProgress* progress) {
    ASSERT(progress->m_tasks.Count() > 1);
    // The end counts in full even when nested tasks covered less, so skipped work cannot leave the
    // progress behind.
    const float end = progress->m_tasks.Last().end;
    progress->current = end;
    progress->base = end;
    progress->m_tasks.ShrinkCount(progress->m_tasks.Count() - 1);
    if (progress->callback) {
        progress->lastReported = progress->current;
        progress->callback(progress->user, progress->current);
    }
}
