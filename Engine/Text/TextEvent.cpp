// The text system's per-frame work as a render-step handler.
#include "Engine/Text/TextEvent.h"

#include "Engine/Event/Event.h"
#include "Engine/Text/Text.h"

#include <cstring>

namespace {

// Last of the render step's handlers: pooled strings made by the others in
// this frame stay valid through them.
constexpr uint32_t kTextRenderPriority = 0;

void TextRenderHandler(const EventInfo& info, const void* data) {
    uint32_t elapsedMs = 0;
    if (info.bytes >= sizeof(elapsedMs))
        memcpy(&elapsedMs, data, sizeof(elapsedMs));
    TextPump(elapsedMs);
    TextRecycleBuffers();
}

}  // namespace

void TextEventAttach() {
    EventAddHandler(EVENT_RENDER, TextRenderHandler, kTextRenderPriority);
}

void TextEventDetach() {
    EventRemoveHandler(EVENT_RENDER, TextRenderHandler);
}
