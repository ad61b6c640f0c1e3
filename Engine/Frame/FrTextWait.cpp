// Text waiting for font ranges (see FrameDraw.h): the frames whose text was
// laid out or measured while a range it needs was on its way (the layers it
// was drawn in, whether it was measured), each with the fonts' count of
// arrived ranges at that time.
#include "Engine/Frame/FrameDraw.h"

#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/Font/GrFont.h"

#include <vector>

namespace {

struct Waiting {
    FrameId frameId;
    uint32_t layers;    // content layers whose text waits
    bool size;          // its text was measured: the frame's size waits
    uint32_t streamed;  // arrived ranges when the first of its texts was laid out
};

std::vector<Waiting>& List() {
    static std::vector<Waiting>& s_list = *new std::vector<Waiting>;
    return s_list;
}

void Note(FrameId frameId, uint32_t layers, bool size, uint32_t lookupsBefore) {
    if (GrFontGetWaitingLookups() == lookupsBefore)
        return;
    for (Waiting& w : List()) {
        if (w.frameId == frameId) {
            // The older count stays: a range that arrived since the frame's
            // other texts were laid out still concerns them.
            w.layers |= layers;
            w.size = w.size || size;
            return;
        }
    }
    List().push_back({frameId, layers, size, GrFontGetStreamedRanges()});
}

}  // namespace

void FrameTextNoteWaiting(FrameId frameId, uint32_t layer, uint32_t lookupsBefore) {
    Note(frameId, 1u << layer, false, lookupsBefore);
}

void FrameTextNoteMeasureWaiting(FrameId frameId, uint32_t lookupsBefore) {
    Note(frameId, 0, true, lookupsBefore);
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
    // Laid out again at the next repaint, and a frame sized by its text
    // measured again at the next layout pass (as when its text changes);
    // text still waiting for another range is noted again then.
    for (const Waiting& w : due) {
        if (w.layers && FrameIsValid(w.frameId))
            FrameInvalidateLayers(w.frameId, w.layers);
        if (w.size && FrameIsValid(w.frameId))
            FrameInvalidateLayout(w.frameId);
    }
}

void FrameTextForgetWaiting() {
    std::vector<Waiting>().swap(List());
}

uint32_t FrameTextWaitingCount() {
    return uint32_t(List().size());
}
