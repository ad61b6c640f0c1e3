// The drawing order of the shown frames, back to front: the root's tree, the
// shown popups bottom to top, then the shown overlays by layer. Within a tree
// a frame's depth is one more than its parent's; children of one layer share
// a depth and a later layer starts above everything drawn so far in the
// parent's subtree, so siblings of one layer are drawn layer by layer. The
// list is sorted by depth and serves hit testing from the top down.
#include "Engine/Frame/FrameInputObj.h"

#include <algorithm>

namespace {

struct DrawEntry {
    Frame* frame;
    int32_t depth;
};

struct DrawOrder {
    std::vector<DrawEntry> entries;
    std::vector<Frame*> frames;
    bool stale = true;
    uint64_t generation = 0;
};

DrawOrder& Order() {
    static DrawOrder* order = new DrawOrder;
    return *order;
}

bool ShownInTree(const Frame* frame) {
    return FrameStateShownInTree(frame);
}

// Appends the frame's shown subtree; returns the largest depth used.
int32_t Walk(Frame* frame, int32_t depth, std::vector<DrawEntry>& out) {
    if (frame->state & FRAME_STATE_NOT_SHOWN)
        return depth;
    if (FrameAreTransparentFramesShown() || !(frame->state & FRAME_STATE_TRANSPARENT))
        out.push_back({frame, depth});
    int32_t largest = depth;
    int32_t previousDepth = depth + 1;
    bool first = true;
    int32_t previousLayer = 0;
    for (FrameRel* child : frame->rel.depthList) {
        if (!child->parent || !child->frame)
            continue;  // an iteration marker
        if (child->frame->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY))
            continue;
        int32_t childDepth;
        if (first)
            childDepth = depth + 1;
        else if (child->layer == previousLayer)
            childDepth = previousDepth;
        else
            childDepth = largest + 1;
        first = false;
        previousLayer = child->layer;
        previousDepth = childDepth;
        largest = std::max(largest, Walk(child->frame, childDepth, out));
    }
    return largest;
}

void Rebuild(DrawOrder& order) {
    order.entries.clear();
    Frame* root = FrameMsgLiveFrames() ? FrameRelRoot() : nullptr;
    if (root) {
        int32_t largest = Walk(root, 0, order.entries);
        const unsigned popupCount = FrameGetPopups(nullptr, 0);
        std::vector<FrameId> ids(popupCount);
        FrameGetPopups(ids.data(), popupCount);
        for (FrameId id : ids) {
            Frame* popup = FrameLookup(id);
            if (ShownInTree(popup))
                largest = std::max(largest, Walk(popup, largest + 1, order.entries));
        }
        const unsigned overlayCount = FrameGetOverlays(nullptr, 0);
        ids.resize(overlayCount);
        FrameGetOverlays(ids.data(), overlayCount);
        std::vector<Frame*> overlays;
        for (FrameId id : ids)
            overlays.push_back(FrameLookup(id));
        std::stable_sort(overlays.begin(), overlays.end(),
                         [](const Frame* a, const Frame* b) { return a->rel.layer < b->rel.layer; });
        for (Frame* overlay : overlays) {
            if (ShownInTree(overlay))
                largest = std::max(largest, Walk(overlay, largest + 1, order.entries));
        }
    }
    std::stable_sort(order.entries.begin(), order.entries.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.depth < b.depth; });
    order.frames.clear();
    for (const DrawEntry& entry : order.entries)
        order.frames.push_back(entry.frame);
    order.stale = false;
    ++order.generation;
}

}  // namespace

void FrameDrawOrderInvalidate() {
    Order().stale = true;
    // What lies under the pointer may have changed with the order.
    FrameMarkHoverDirty();
}

const std::vector<Frame*>& FrameDrawOrderList() {
    DrawOrder& order = Order();
    if (order.stale)
        Rebuild(order);
    return order.frames;
}

uint64_t FrameDrawOrderGeneration() {
    FrameDrawOrderList();
    return Order().generation;
}

uint32_t FrameDrawOrderOf(const Frame* frame) {
    const std::vector<Frame*>& frames = FrameDrawOrderList();
    const auto at = std::find(frames.begin(), frames.end(), frame);
    // A frame that is not drawn comes before every drawn one.
    return at == frames.end() ? 0 : uint32_t(at - frames.begin()) + 1;
}

uint32_t FrameGetDrawOrder(FrameId frameId) {
    return FrameDrawOrderOf(FrameLookup(frameId));
}
