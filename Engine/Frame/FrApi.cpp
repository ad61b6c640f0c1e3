// Frame creation, destruction and closing, the root frame, the registry of
// frame parts and the game-thread check. Frame objects are allocated here
// and nowhere else.
#include "Engine/Frame/FrameObj.h"

#include "Base/Rtl/Assert.h"

#include <thread>

namespace {

// Indexed by slot; a null entry means no such part is registered, and the loops below pass over
// it. Only the caller's pointer is kept, so registered hooks must outlive their use.
const FramePartHooks* s_hooks[FRAME_PARTS] = {};
// Some installed state hook wants to hear updates that change nothing.
bool s_hearUnchangedState = false;

#if HM_DEBUG
std::thread::id s_gameThread;
#endif

const FramePartSlot kChainOrder[] = {FRAME_PART_CONTENT, FRAME_PART_GAMEPAD, FRAME_PART_KEYBOARD,
                                     FRAME_PART_MOUSE};
// The nonclient part is in neither this list nor kDestructOrder: TearDown calls it by hand, after
// the others.
const FramePartSlot kReleaseOrder[] = {FRAME_PART_KEYBOARD, FRAME_PART_GAMEPAD, FRAME_PART_MOUSE,
                                       FRAME_PART_TOUCH, FRAME_PART_TOOLTIP};
const FramePartSlot kDestructOrder[] = {FRAME_PART_MOUSE,   FRAME_PART_KEYBOARD, FRAME_PART_GAMEPAD,
                                        FRAME_PART_CURSOR,  FRAME_PART_CONTENT,  FRAME_PART_CACHE,
                                        FRAME_PART_TEXT,    FRAME_PART_TOUCH,    FRAME_PART_TOOLTIP};

template <class Fn>
void ForEachPart(const FramePartSlot* begin, const FramePartSlot* end, Fn fn) {
    for (const FramePartSlot* at = begin; at != end; ++at) {
        if (const FramePartHooks* hooks = s_hooks[*at])
            fn(*hooks);
    }
}

Frame* CreateCore(Frame* parent, uint32_t styles, uint32_t childCode, FrameProc proc, uintptr_t createParam,
                  const char16_t name[]) {
    FrameCheckThread();
    Frame* frame = new Frame;
    // Construct hooks run before the frame has its id, child code, relations or styles, so a hook
    // must not read those. It gets the parent as an argument instead, null for the root.
    for (unsigned slot = 0; slot < FRAME_PARTS; ++slot) {
        if (s_hooks[slot] && s_hooks[slot]->construct)
            s_hooks[slot]->construct(frame, parent);
    }
    frame->childCode = childCode;
    FrameMsgIssueId(frame);
    FrameRelInit(frame, parent, childCode, name);
    frame->styles = styles;
    FrameMsgBuildChain(frame, proc, createParam, parent ? parent->id : 0);
    // Set last, and DestroyCore asserts it: a class cannot destroy its frame from its own create
    // message.
    FrameStateChange(frame, FRAME_STATE_CREATED, 0, 0);
    return frame;
}

void DestroyCore(Frame* frame);

// Children go newest first, each subtree bottom-up; stops when the frame
// itself disappears.
void DestroyChildrenCore(Frame* frame) {
    // Destroying a child runs handlers that may free this frame too, so the id is copied out while
    // the pointer still holds.
    const FrameId frameId = frame->id;
    // The last child is looked up afresh each turn because handlers may add or remove siblings; a
    // child created during the loop goes as well.
    while (Frame* child = FrameRelQuery(frame, FRAME_REL_LAST_CHILD, nullptr)) {
        DestroyCore(child);
        if (!FrameIsValid(frameId))
            return;
    }
}

void TearDown(Frame* frame) {
    frame->tearingDown = true;
    FrameRelUnlinkPopup(frame);
    FrameMsgTeardown(frame);
    ForEachPart(std::begin(kReleaseOrder), std::end(kReleaseOrder), [frame](const FramePartHooks& hooks) {
        if (hooks.release)
            hooks.release(frame);
    });
    FrameTimerDestroyAll(frame);
    FrameRelDestroy(frame);
    FrameRectDestroy(frame);
    if (s_hooks[FRAME_PART_NONCLIENT] && s_hooks[FRAME_PART_NONCLIENT]->release)
        s_hooks[FRAME_PART_NONCLIENT]->release(frame);
    FrameMsgDestroyPart(frame);
    ForEachPart(std::begin(kDestructOrder), std::end(kDestructOrder), [frame](const FramePartHooks& hooks) {
        if (hooks.destruct)
            hooks.destruct(frame);
    });
    if (s_hooks[FRAME_PART_NONCLIENT] && s_hooks[FRAME_PART_NONCLIENT]->destruct)
        s_hooks[FRAME_PART_NONCLIENT]->destruct(frame);
    FrameLayoutDestroyRules(frame);
    delete frame;
}

void DestroyCore(Frame* frame) {
    ASSERTMSG(frame->state & FRAME_STATE_CREATED, "frame->state.Test(FRAME_STATE_CREATED)");
    // Once the classes are being taken down the frame must not be destroyed
    // again (a class handling FRAME_MSG_DESTROY destroyed its own frame).
    ASSERTMSG(!frame->tearingDown, "!frame->tearingDown");
    const FrameId frameId = frame->id;
    // A handler of the destroy notification may destroy the same frame again. That inner call
    // finds the flag set, skips the second notification and does the whole teardown; the outer
    // call then sees a dead id and returns.
    if (!(frame->state & FRAME_STATE_DESTROYING)) {
        FrameStateChange(frame, FRAME_STATE_DESTROYING, 0, 0);
        FrameMsgNotify(frame, FRAME_NOTIFY_DESTROY, 0, nullptr);
        if (!FrameIsValid(frameId))
            return;
    }
    DestroyChildrenCore(frame);
    if (!FrameIsValid(frameId))
        return;
    TearDown(frame);
}

}  // namespace

void FrameCheckThread() {
#if HM_DEBUG
    // With no frame alive the calling thread becomes the game thread, so the system may restart on
    // another one. Without HM_DEBUG the function does nothing.
    if (!FrameMsgLiveFrames()) {
        s_gameThread = std::this_thread::get_id();
        return;
    }
    ASSERTMSG(s_gameThread == std::this_thread::get_id(), "frame system used off the game thread");
#endif
}

const FramePartHooks* FramePartHooksOf(FramePartSlot slot) {
    return s_hooks[slot];
}

void FramePartRegister(FramePartSlot slot, const FramePartHooks* hooks) {
    ASSERT(slot < FRAME_PARTS);
    s_hooks[slot] = hooks;
    s_hearUnchangedState = false;
    for (const FramePartHooks* h : s_hooks)
        s_hearUnchangedState = s_hearUnchangedState || (h && h->stateChanged && !h->quietWhenUnchanged);
}

bool FramePartsHearUnchangedState() {
    return s_hearUnchangedState;
}

// Hands out the slot itself, so a part can store a pointer there or, as the render cache does with
// its depth, a plain number.
void*& FramePartData(Frame* frame, FramePartSlot slot) {
    ASSERT(frame);
    ASSERT(slot < FRAME_PARTS);
    return frame->parts[slot];
}

void FramePartsChainBuilt(Frame* frame) {
    ForEachPart(std::begin(kChainOrder), std::end(kChainOrder), [frame](const FramePartHooks& hooks) {
        if (hooks.chainBuilt)
            hooks.chainBuilt(frame);
    });
}

FrameId FrameCreate(FrameId parent, uint32_t styles, uint32_t childCode, FrameProc proc, uintptr_t createParam,
                    const char16_t name[]) {
    Frame* parentFrame = parent ? FrameLookup(parent) : FrameRelRoot();
    Frame* frame = CreateCore(parentFrame, styles, childCode, proc, createParam, name);
    const FrameId frameId = frame->id;
    FrameMsgNotify(frame, FRAME_NOTIFY_CREATE, 0, nullptr);
    if (FrameIsValid(frameId))
        FrameMsgSend(frame, FRAME_MSG_POST_CREATE, nullptr, nullptr);
    // The parent may have destroyed the frame while being notified; the id is returned all the
    // same, so a caller that depends on the frame must test it with FrameIsValid.
    return frameId;
}

FrameId FrameRootCreate() {
    return CreateCore(nullptr, 0, 0, nullptr, 0, nullptr)->id;
}

void FrameRootDestroy() {
    if (!FrameMsgLiveFrames())
        return;
    Frame* root = FrameRelRoot();
    // A handler may call this while the root is going down; the destruction in progress finishes
    // the job.
    if (root->state & FRAME_STATE_DESTROYING)
        return;
    DestroyCore(root);
}

FrameId FrameGetRoot() {
    return FrameRelRoot()->id;
}

// Zero asserts, but an id whose frame is gone is quietly ignored, so callers need not track frames
// that handlers may already have destroyed.
void FrameDestroy(FrameId frameId) {
    ASSERT(frameId);
    if (!FrameIsValid(frameId))
        return;
    DestroyCore(FrameLookup(frameId));
}

void FrameDestroyChildren(FrameId frameId) {
    ASSERT(frameId);
    DestroyChildrenCore(FrameLookup(frameId));
}

void FrameSetParent(FrameId frameId, FrameId parent, uint32_t childCode) {
    ASSERT(frameId);
    ASSERT(parent);
    Frame* frame = FrameLookup(frameId);
    Frame* newParent = FrameLookup(parent);
    Frame* oldParent = FrameRelParent(frame);
    ASSERTMSG(oldParent, "the root has no parent to change");
    ASSERTMSG(!(frame->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY)), "a popup or overlay keeps its parent");
    ASSERTMSG(frame->layoutRules.Empty() && frame->formCtlSpec == -1, "a frame placed by rules or a form keeps its parent");
    ASSERTMSG(!(frame->state & FRAME_STATE_DESTROYING) && !(newParent->state & FRAME_STATE_DESTROYING),
              "no move out of or into a destruction");
    // Starts at the new parent itself, so moving a frame directly under itself is caught as well
    // as under a descendant.
    for (const Frame* at = newParent; at; at = FrameRelParent(at))
        ASSERTMSG(at != frame, "a frame cannot move under itself");
    FrameRelMove(frame, newParent, childCode);
    FrameRectReparented(frame, oldParent);
}

// Returns 1 when the frame is gone and 0 when it stays. The frame is asked first, its parent only
// if the frame agrees; either refuses by writing nonzero through the pointer to refused. A frame
// destroyed by a handler on the way counts as closed.
uint32_t FrameClose(FrameId frameId) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    uint32_t refused = 0;
    FrameMsgSend(frame, FRAME_MSG_CLOSE, nullptr, &refused);
    if (!FrameIsValid(frameId))
        return 1;
    if (!refused) {
        FrameMsgNotify(frame, FRAME_NOTIFY_CLOSE, 0, &refused);
        if (!FrameIsValid(frameId))
            return 1;
    }
    if (refused)
        return 0;
    DestroyCore(frame);
    return 1;
}

void FrameSetUserData(FrameId frameId, uintptr_t value) {
    ASSERT(frameId);
    FrameLookup(frameId)->userData = value;
}

uintptr_t FrameGetUserData(FrameId frameId) {
    ASSERT(frameId);
    return FrameLookup(frameId)->userData;
}
