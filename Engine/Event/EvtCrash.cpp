/*
 * Formats the running context's map, flags and elapsed time as crash report text. The enter and
 * leave calls keep a per-thread pointer, which the registered writer reads when it is called.
 */
#include "Engine/Event/EvtCrash.h"

#include "Engine/Event/EvtContext.h"

#include "Base/Os/Err.h"
#include "Base/Os/ErrSectionText.h"

#include <cstdint>

namespace {

thread_local const EventContext* t_running;

size_t WriteRunning(char* buffer, size_t capacity) {
    return EvtWriteGameContext(t_running, buffer, capacity);
}

}  // namespace

size_t EvtWriteGameContext(const EventContext* context, char* buffer, size_t capacity) {
    ErrSectionText out(buffer, capacity);
    if (context) {
        // Unsigned subtraction survives a clock wrap: created at 4294967000 and run at 704 gives
        // 1000 ms.
        const uint32_t seconds = (context->time - context->creationTime) / 1000;
        out.Text("MapId: ");
        out.Number(context->mapId, 10, 1);
        out.Text("\r\nFlags: 0x");
        out.Number(context->flags, 16, 1);
        out.Text("\r\nElapsedTime: ");
        out.Number(seconds / 3600, 10, 2);
        out.Text(":");
        out.Number(seconds / 60 % 60, 10, 2);
        out.Text(":");
        out.Number(seconds % 60, 10, 2);
        out.Text("\r\n");
    }
    return out.Finish();
}

void EvtCrashSectionEnter(const EventContext* context) {
    t_running = context;
    ErrSetThreadCrashSection("Game Context", WriteRunning);
}

void EvtCrashSectionLeave() {
    // The writer is withdrawn before its pointer is cleared, the reverse of entering.
    ErrSetThreadCrashSection(nullptr, nullptr);
    t_running = nullptr;
}
