// Text waiting for font ranges (see FrameDraw.h): the frames and layers whose
// text was laid out while a range it needs was on its way, each with the
// fonts' count of arrived ranges at that time.
#include "Engine/Frame/FrameDraw.h"

#include "Engine/Gr/Font/GrFont.h"

#include <vector>

namespace {

struct Waiting {
    FrameId frameId;
    uint32_t layers;
    uint32_t streamed;  // arrived ranges when the first of its layers was laid out
};

std::vector<Waiting>& List() {
    static std::vector<Waiting>& s_list = *new std::vector<Waiting>;
    return s_list;
}

}  // namespace

void FrameTextNoteWaiting(FrameId frameId, uint32_t layer, uint32_t lookupsBefore) {
    if (GrFontGetWaitingLookups() == lookupsBefore)
        return;
    for (Waiting& w : List()) {
        if (w.frameId == frameId) {
            // The older count stays: a range that arrived since the frame's
            // other layers were laid out still concerns them.
            w.layers |= 1u << layer;
            return;
        }
    }
    List().push_back({frameId, 1u << layer, GrFontGetStreamedRanges()});
}

void FrameTextRelayWaiting() {
    std::vector<Waiting>& list = List();
    if (list.empty())
        return;
    const uint32_t streamed = GrFontGetStreamedRanges();
    std::vector<Waiting> due;
    size_t kept = 0;
    for (const Waiting& w : list) {
        if (!FrameIsValid(w.frameId))
            continue;
        if (w.streamed != streamed)
            due.push_back(w);
        else
            list[kept++] = w;
    }
    list.resize(kept);
    // Laid out again at the next repaint; text still waiting for another
    // range is noted again then.
    for (const Waiting& w : due) {
        if (FrameIsValid(w.frameId))
            FrameInvalidateLayers(w.frameId, w.layers);
    }
}

void FrameTextForgetWaiting() {
    std::vector<Waiting>().swap(List());
}

uint32_t FrameTextWaitingCount() {
    return uint32_t(List().size());
}
