// The frame state word: one update operation that tells every part of the
// frame what changed, in a fixed order, and the tree tests built on it.
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"

namespace {

// FrameStateChange walks this array front to back, so the order of the entries is the order in
// which the hooks run, and a slot left out would not be told of state changes by that function.
const FramePartSlot kStateOrder[] = {FRAME_PART_CACHE,    FRAME_PART_CONTENT, FRAME_PART_GAMEPAD,
                                     FRAME_PART_KEYBOARD, FRAME_PART_MOUSE,   FRAME_PART_TEXT};

}  // namespace

void FrameStateChange(Frame* frame, uint32_t set, uint32_t clear, uint32_t toggle) {
    const uint32_t old = frame->state;
    // Clear is applied first, then set, then toggle, so a bit in both set and clear ends up set,
    // and one in both set and toggle ends up 0. With old 0110, set 0001, clear 0010 and toggle
    // 0100 the steps give 0100, 0101 and at last 0001.
    const uint32_t now = ((old & ~clear) | set) ^ toggle;
    // Stored before the hooks run, so a hook that reads the frame sees the new word.
    frame->state = now;
    const uint32_t changed = old ^ now;
    // The hooks run also when nothing changed, but for those that say they
    // would do nothing then.
    if (!changed && !FramePartsHearUnchangedState())
        return;
    for (FramePartSlot slot : kStateOrder) {
        const FramePartHooks* hooks = FramePartHooksOf(slot);
        if (hooks && hooks->stateChanged && (changed || !hooks->quietWhenUnchanged))
            hooks->stateChanged(frame, now, changed);
    }
}

// Since changed is old ^ new, a second XOR gives the old word back. Both sides are reduced to "no
// bit of the mask set" before they are compared, so a change between two non-zero values under the
// mask does not count.
bool FrameStateShownChanged(uint32_t newState, uint32_t changed) {
    const uint32_t old = newState ^ changed;
    return !(old & FRAME_STATE_NOT_SHOWN) != !(newState & FRAME_STATE_NOT_SHOWN);
}

bool FrameStateShownInTree(const Frame* frame) {
    for (const Frame* at = frame; at; at = FrameRelParent(at)) {
        if (at->state & FRAME_STATE_NOT_SHOWN)
            return false;
    }
    return true;
}

// A popup or overlay ends the walk once its own disabled bit has been tested, so a disabled parent
// above it does not disable it. Testing the style first would let a disabled popup pass as
// enabled.
bool FrameStateEnabledInTree(const Frame* frame) {
    for (const Frame* at = frame; at; at = FrameRelParent(at)) {
        if (at->state & FRAME_STATE_DISABLED)
            return false;
        if (at->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY))
            return true;
    }
    return true;
}

uint32_t FrameTestStyles(FrameId frameId, uint32_t mask) {
    ASSERT(frameId);
    return FrameLookup(frameId)->styles & mask;
}

uint32_t FrameTestState(FrameId frameId, uint32_t mask) {
    ASSERT(frameId);
    return FrameLookup(frameId)->state & mask;
}

void FrameChangeState(FrameId frameId, uint32_t set, uint32_t clear, uint32_t toggle) {
    ASSERT(frameId);
    FrameStateChange(FrameLookup(frameId), set, clear, toggle);
}

bool FrameIsDestroying(FrameId frameId) {
    return FrameTestState(frameId, FRAME_STATE_DESTROYING) != 0;
}
bool FrameIsEnabled(FrameId frameId) {
    return !FrameTestState(frameId, FRAME_STATE_DISABLED);
}
bool FrameIsFocused(FrameId frameId) {
    return FrameTestState(frameId, FRAME_STATE_FOCUS) != 0;
}
bool FrameIsMouseOver(FrameId frameId) {
    return FrameTestState(frameId, FRAME_STATE_MOUSE_OVER) != 0;
}
// Looks at the frame's own hidden bit alone; FrameIsShownInTree also asks the parents.
bool FrameIsShown(FrameId frameId) {
    return !FrameTestState(frameId, FRAME_STATE_HIDDEN);
}

bool FrameIsShownInTree(FrameId frameId) {
    ASSERT(frameId);
    return FrameStateShownInTree(FrameLookup(frameId));
}

bool FrameIsEnabledInTree(FrameId frameId) {
    ASSERT(frameId);
    return FrameStateEnabledInTree(FrameLookup(frameId));
}

int32_t FrameShow(FrameId frameId, bool show) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    // The left side is "shown now". When it already equals the request, no hook runs and no
    // message goes out; otherwise the bit is known to be wrong, so the toggle below is sure to put
    // it right.
    if (!(frame->state & FRAME_STATE_HIDDEN) == show)
        return 0;
    FrameStateChange(frame, 0, 0, FRAME_STATE_HIDDEN);
    // The flag travels in the pointer value itself, so a handler must convert it back and not
    // dereference it.
    return FrameMsgSend(frame, FRAME_MSG_SHOW, reinterpret_cast<void*>(uintptr_t(show)), nullptr);
}

int32_t FrameEnable(FrameId frameId, bool enable) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    if (!(frame->state & FRAME_STATE_DISABLED) == enable)
        return 0;
    FrameStateChange(frame, 0, 0, FRAME_STATE_DISABLED);
    return FrameMsgSend(frame, FRAME_MSG_ENABLE, reinterpret_cast<void*>(uintptr_t(enable)), nullptr);
}

namespace {

// Has no early return, so setting a bit that is already set still goes through FrameStateChange
// and can reach hooks that listen to unchanged states.
void SetStateBit(FrameId frameId, uint32_t bit, bool on) {
    ASSERT(frameId);
    FrameStateChange(FrameLookup(frameId), on ? bit : 0u, on ? 0u : bit, 0);
}

}  // namespace

void FrameSetTransparent(FrameId frameId, bool on) {
    SetStateBit(frameId, FRAME_STATE_TRANSPARENT, on);
}

namespace {

int s_transparentRequests = 0;

}  // namespace

// Calls nest. From 0, two calls with false give -1 and -2, and it takes two with true to show the
// frames again; the cache is marked stale only on the steps from 0 to -1 and from -1 to 0.
void FrameShowTransparentFrames(bool on) {
    const bool before = s_transparentRequests >= 0;
    s_transparentRequests += on ? 1 : -1;
    // The draw list leaves transparent frames out while the count is negative.
    if (before != (s_transparentRequests >= 0))
        FrameRelMarkCacheStale();
}

bool FrameAreTransparentFramesShown() {
    return s_transparentRequests >= 0;
}

void FrameSetCustomOpacity(FrameId frameId, bool on) {
    SetStateBit(frameId, FRAME_STATE_CUSTOM_OPACITY, on);
}

// The state bit means the opposite of the argument, so enabling clears it.
void FrameEnableRender3D(FrameId frameId, bool enable) {
    SetStateBit(frameId, FRAME_STATE_NO_RENDER_3D, !enable);
}
