// Mouse routing: the frame under the pointer (hit tests in drawing order from
// the top), the hover frame, button presses with implicit capture (every
// frame that got a button's down gets its up and the moves while it is
// held), drag and drop between a source and a target, the one ephemeral
// frame, the hand-over of non-client presses, and the gamepad's virtual
// pointer through the same paths.
#include "Engine/Frame/FrameInputObj.h"

#include "Base/Os/OsInput.h"
#include "Base/Rtl/Assert.h"
#include "Engine/Event/EvtOs.h"
#include "Engine/Frame/FrameDraw.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

struct PressNode {
    uint32_t button;
    Frame* frame;
    TLink<PressNode> frameLink;
    TLink<PressNode> globalLink;
};

struct MousePart {
    uint32_t flags = FRAME_MOUSE_DEFAULT;
    uint32_t buttonState = 0;
    TList<PressNode> dispatchList{LINK_OFFSET(PressNode, frameLink)};
};

struct DragState {
    Frame* source = nullptr;
    uint32_t button = 0;
    uint32_t flags = 0;
    uint32_t type = 0;
    const void* data = nullptr;
    std::vector<uint8_t> owned;
    int32_t result = 0;
};

constexpr float kNoPosition = std::numeric_limits<float>::infinity();

struct Mouse {
    Frame* hover = nullptr;
    Frame* ncFocus = nullptr;
    Frame* ephemeral = nullptr;
    Frame* dragTarget = nullptr;
    DragState drag;
    TList<PressNode> presses{LINK_OFFSET(PressNode, globalLink)};
    EventMouseData lastEvent = {BUTTON_NONE, 0, kNoPosition, kNoPosition, 0, 0};
    bool noButtonsHeld = true;
    int deferredGamepad = 0;  // +1 on, -1 off at the release of the last button
    bool hoverDirty = false;
    bool suspended = false;
    bool cursorHidden = false;
    bool gamepadPointer = false;
    uint32_t frameTimeMs = 0;
    uint32_t lastButtonMs = 0;
    FrameCursorHooks cursor = {};
    Frame* dragFrame = nullptr;
    MathVec2 dragGrab = {};
};

Mouse& M() {
    static Mouse* mouse = new Mouse;
    return *mouse;
}

MousePart* PartOf(Frame* frame) {
    void*& slot = FramePartData(frame, FRAME_PART_MOUSE);
    if (!slot) {
        auto* part = new MousePart;
        part->flags = frame == FrameRelRoot() ? 0u : uint32_t(FRAME_MOUSE_DEFAULT);
        slot = part;
    }
    return static_cast<MousePart*>(slot);
}

MousePart* PartIfAny(const Frame* frame) {
    return static_cast<MousePart*>(FramePartData(const_cast<Frame*>(frame), FRAME_PART_MOUSE));
}

uint32_t ButtonStateOf(const Frame* frame) {
    const MousePart* part = PartIfAny(frame);
    return part ? part->buttonState : 0;
}

bool Valid(const Frame* frame, FrameId id) {
    return frame && FrameIsValid(id) && FrameLookup(id) == frame;
}

uint32_t MaskOf(uint32_t button) {
    switch (button) {
        case BUTTON_LEFT:
            return FRAME_MOUSE_LEFT;
        case BUTTON_MIDDLE:
            return FRAME_MOUSE_MIDDLE;
        default:
            return FRAME_MOUSE_RIGHT;
    }
}

Frame* HitTest(const EventMouseData& event, uint32_t mask, uint32_t* element, bool gamepad) {
    const float radius = gamepad ? FrameGamepadGetPickRadius() : 0.0f;
    return FrameMouseHitTest(FrameMouseRootPoint(event.x, event.y), mask, element, radius * radius);
}

FrameMouseRec MouseRec(const Frame* frame, const EventMouseData& event, uint32_t over) {
    const MathVec2 p = FrameMouseFramePoint(frame, FrameMouseRootPoint(event.x, event.y));
    return {event.button, event.flag, p.x, p.y, over, ButtonStateOf(frame), event.mods};
}

void SetHover(Frame* next) {
    Mouse& m = M();
    ASSERTMSG(m.hover != next, "currFocus[0] != nextFocus");
    Frame* old = m.hover;
    const FrameId oldId = old ? old->id : 0;
    m.hover = nullptr;
    if (old) {
        FrameStateChange(old, 0, FRAME_STATE_MOUSE_OVER, 0);
        FrameMsgSend(old, FRAME_MSG_MOUSE_OVER, reinterpret_cast<void*>(uintptr_t(0)), nullptr);
    }
    if (next) {
        const FrameId nextId = next->id;
        if (!m.hover && Valid(next, nextId)) {
            m.hover = next;
            FrameStateChange(next, FRAME_STATE_MOUSE_OVER, 0, 0);
            FrameMsgSend(next, FRAME_MSG_MOUSE_OVER, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        }
    }
    FrameId change[2] = {m.hover ? m.hover->id : 0, FrameIsValid(oldId) ? oldId : 0};
    FrameBroadcastSys(FRAME_MSG_HOVER_CHANGED, change, nullptr);
    if (m.cursor.followFrame)
        m.cursor.followFrame(m.hover ? m.hover->id : 0);
}

void SetDragTarget(Frame* next) {
    Mouse& m = M();
    Frame* old = m.dragTarget;
    m.dragTarget = nullptr;
    if (old) {
        FrameStateChange(old, 0, FRAME_STATE_DRAG_TARGET, 0);
        FrameMsgSend(old, FRAME_MSG_DRAG_TARGET, reinterpret_cast<void*>(uintptr_t(0)), nullptr);
    }
    if (next) {
        const FrameId nextId = next->id;
        if (!m.dragTarget && Valid(next, nextId)) {
            m.dragTarget = next;
            FrameStateChange(next, FRAME_STATE_DRAG_TARGET, 0, 0);
            FrameMsgSend(next, FRAME_MSG_DRAG_TARGET, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        }
    }
}

void SetNonClientFocus(Frame* next) {
    Mouse& m = M();
    if (next == m.ncFocus)
        return;
    if (Frame* old = m.ncFocus) {
        FrameNcLeave(old);
        m.ncFocus = nullptr;
    }
    if (next) {
        m.ncFocus = next;
        FrameNcEnter(next);
    }
}

bool DragActive() {
    return M().drag.source != nullptr;
}

FrameDragRec DragRec(const Frame* frame, const EventMouseData& event, bool forTarget) {
    Mouse& m = M();
    const MathVec2 p = FrameMouseFramePoint(frame, FrameMouseRootPoint(event.x, event.y));
    return {p.x,           p.y,        m.drag.type, m.drag.data, m.drag.result,
            forTarget ? &m.drag.result : nullptr, event.mods, event.flag & FRAME_CLICK_DOUBLE};
}

void EndDrag(const EventMouseData& event) {
    Mouse& m = M();
    Frame* source = m.drag.source;
    if (!source)
        return;
    FrameDragRec rec = DragRec(source, event, false);
    FrameMsgSend(source, FRAME_MSG_DRAG_END, &rec, nullptr);
    if (m.drag.source == source) {
        m.drag.source = nullptr;
        m.drag.owned.clear();
        m.drag.data = nullptr;
    }
    if (m.cursor.restore)
        m.cursor.restore();
    if (m.dragTarget)
        SetDragTarget(nullptr);
    m.hoverDirty = true;
}

void SendDragOver(const EventMouseData& event) {
    Mouse& m = M();
    if (Frame* target = m.dragTarget) {
        FrameDragRec rec = DragRec(target, event, true);
        FrameMsgSend(target, FRAME_MSG_DRAG_OVER, &rec, nullptr);
    }
}

// Each button event during a drag: true when it ended the drag (the event is
// then consumed).
bool DragEndRule(const EventMouseData& event) {
    Mouse& m = M();
    const bool held = (event.buttons & (1u << m.drag.button)) != 0;
    const bool clickToEnd = (m.drag.flags & FRAME_DRAG_CLICK_TO_END) != 0;
    if (held != clickToEnd)
        return false;
    m.drag.result = 0;
    if (m.dragTarget) {
        SendDragOver(event);
        if (m.drag.result != 0 && m.dragTarget) {
            FrameDragRec rec = DragRec(m.dragTarget, event, true);
            FrameMsgSend(m.dragTarget, FRAME_MSG_DROP, &rec, nullptr);
        }
    }
    EndDrag(event);
    return true;
}

void Press(Frame* frame, uint32_t msgId, const EventMouseData& event, uint32_t over) {
    Mouse& m = M();
    MousePart* part = PartOf(frame);
    const uint32_t bit = 1u << event.button;
    if (msgId == FRAME_MSG_MOUSE_DOWN) {
        // A second press of a held button (a replayed stream can hold one)
        // keeps the one capture the frame has.
        if (!(part->buttonState & bit)) {
            PressNode* node = new PressNode{event.button, frame, {}, {}};
            m.presses.LinkTail(node);
            part->dispatchList.LinkTail(node);
            part->buttonState |= bit;
        }
    } else {
        ASSERTMSG(part->buttonState & bit, "m_buttonState & (1 << evt.button)");
        part->buttonState &= ~bit;
    }
    const FrameId frameId = frame->id;
    FrameMouseRec rec = MouseRec(frame, event, over);
    FrameMsgSend(frame, msgId, &rec, nullptr);
    if (msgId == FRAME_MSG_MOUSE_DOWN && FrameIsValid(frameId))
        FrameMsgNotify(frame, FRAME_NOTIFY_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&rec), nullptr);
}

void FreePress(PressNode* node) {
    node->frameLink.Unlink();
    node->globalLink.Unlink();
    delete node;
}

// Forgets every press of the button without telling the frames.
void DropPresses(uint32_t button) {
    for (PressNode* node = M().presses.Head(); node;) {
        PressNode* next = M().presses.Next(node);
        if (node->button == button) {
            PartOf(node->frame)->buttonState &= ~(1u << button);
            FreePress(node);
        }
        node = next;
    }
}

// Every button the frame holds goes up (over = 0), the last mouse event
// standing in for the release.
void ReleaseButtons(Frame* frame) {
    MousePart* part = PartIfAny(frame);
    if (!part)
        return;
    const FrameId frameId = frame->id;
    while (PressNode* node = part->dispatchList.Head()) {
        EventMouseData event = M().lastEvent;
        event.button = node->button;
        FreePress(node);
        Press(frame, FRAME_MSG_MOUSE_UP, event, 0);
        if (!FrameIsValid(frameId))
            return;
    }
}

// The frame leaves every role of the mouse router (destroyed or disabled).
void LetGo(Frame* frame) {
    Mouse& m = M();
    const FrameId frameId = frame->id;
    ReleaseButtons(frame);
    if (!FrameIsValid(frameId) && !(frame->state & FRAME_STATE_DESTROYING))
        return;
    if (m.drag.source == frame) {
        m.drag.result = 0;
        EndDrag(m.lastEvent);
    }
    if (m.dragTarget == frame)
        SetDragTarget(nullptr);
    if (m.hover == frame)
        SetHover(nullptr);
    if (m.ncFocus == frame) {
        FrameNcLeave(frame);
        m.ncFocus = nullptr;
    }
}

bool IsAncestorOrSelf(const Frame* ancestor, const Frame* frame) {
    for (const Frame* at = frame; at; at = FrameRelParent(at)) {
        if (at == ancestor)
            return true;
    }
    return false;
}

Frame* NearestEphemeralAncestor(const Frame* frame) {
    for (Frame* at = FrameRelParent(frame); at; at = FrameRelParent(at)) {
        if (at->styles & FRAME_STYLE_EPHEMERAL)
            return at;
    }
    return nullptr;
}

void OnChainBuilt(Frame* frame) {
    if (!(frame->styles & FRAME_STYLE_EPHEMERAL))
        return;
    Mouse& m = M();
    if (m.ephemeral && !IsAncestorOrSelf(m.ephemeral, frame)) {
        Frame* old = m.ephemeral;
        m.ephemeral = nullptr;
        FrameDestroy(old->id);
    }
    m.ephemeral = frame;
}

void OnStateChanged(Frame* frame, uint32_t newState, uint32_t changed) {
    if (FrameStateShownChanged(newState, changed))
        M().hoverDirty = true;
    if ((changed & newState & FRAME_STATE_DISABLED) && !(newState & FRAME_STATE_DESTROYING))
        LetGo(frame);
}

void OnRelease(Frame* frame) {
    Mouse& m = M();
    if (m.ephemeral == frame)
        m.ephemeral = NearestEphemeralAncestor(frame);
    if (m.dragFrame == frame)
        m.dragFrame = nullptr;
    LetGo(frame);
    m.hoverDirty = true;
}

void OnDestruct(Frame* frame) {
    Mouse& m = M();
    ASSERT(m.drag.source != frame && m.dragTarget != frame && m.ephemeral != frame && m.hover != frame &&
           m.ncFocus != frame);
    if (MousePart* part = PartIfAny(frame)) {
        ASSERTMSG(!part->buttonState, "!m_buttonState");
        ASSERTMSG(!part->dispatchList.Head(), "!m_dispatchList.Head()");
        delete part;
        FramePartData(frame, FRAME_PART_MOUSE) = nullptr;
    }
}

void ButtonDown(const EventMouseData& event, bool gamepad) {
    Mouse& m = M();
    if (event.button >= BUTTON_X1) {
        if (event.button < BUTTONS)
            FrameInputOnKeyDown(event.button + 107, 0, event.mods);
        return;
    }
    m.noButtonsHeld = false;
    if (DragActive() && DragEndRule(event))
        return;
    uint32_t element = 0;
    Frame* hit = HitTest(event, MaskOf(event.button), &element, gamepad);
    FrameId hitId = hit ? hit->id : 0;
    if (hit && element) {
        FrameActivatePopup(hitId);
        if (!Valid(hit, hitId))
            hit = nullptr, element = 0;
    }
    if (Frame* ephemeral = m.ephemeral) {
        const bool keep = hit && (IsAncestorOrSelf(ephemeral, hit) || hit == FrameRelParent(ephemeral));
        if (!keep) {
            FrameDestroy(ephemeral->id);
            if (hit && !Valid(hit, hitId))
                hit = nullptr, element = 0;
        }
    }
    if (event.buttons == (1u << event.button)) {
        if (hit && !FrameStateEnabledInTree(hit))
            hit = nullptr;
        SetNonClientFocus(hit);
        Frame* hover = element == FRAME_NC_CLIENT ? hit : nullptr;
        if (hover != m.hover)
            SetHover(hover);
    }
    if (m.hover)
        Press(m.hover, FRAME_MSG_MOUSE_DOWN, event, 1);
    if (m.ncFocus)
        FrameNcPress(m.ncFocus, event, element);
}

void ButtonUp(const EventMouseData& event, bool gamepad) {
    Mouse& m = M();
    if (event.button >= BUTTON_X1) {
        if (event.button < BUTTONS)
            FrameInputOnKeyUp(event.button + 107, 0, event.mods);
        return;
    }
    if (DragActive() && DragEndRule(event)) {
        // The release that ended the drag is consumed, but the capture of
        // the button ends with it: a press left behind would make the next
        // press of the button a second one on the same frame.
        DropPresses(event.button);
    } else {
        uint32_t element = 0;
        Frame* under = HitTest(event, MaskOf(event.button), &element, gamepad);
        if (m.ncFocus)
            FrameNcRelease(m.ncFocus, event, under == m.ncFocus ? element : 0);
        // Frames may go away during the messages: take one node at a time.
        for (;;) {
            PressNode* node = m.presses.Head();
            while (node && node->button != event.button)
                node = m.presses.Next(node);
            if (!node)
                break;
            Frame* frame = node->frame;
            FreePress(node);
            Press(frame, FRAME_MSG_MOUSE_UP, event, frame == under ? 1 : 0);
        }
    }
    if (!event.buttons) {
        m.noButtonsHeld = true;
        if (m.deferredGamepad) {
            m.gamepadPointer = m.deferredGamepad > 0;
            m.deferredGamepad = 0;
        }
    }
}

// The frames holding any of the buttons, once each, in press order.
std::vector<std::pair<Frame*, FrameId>> Holders(uint32_t buttons) {
    std::vector<std::pair<Frame*, FrameId>> holders;
    for (PressNode* node : M().presses) {
        if (!(buttons & (1u << node->button)))
            continue;
        bool seen = false;
        for (const auto& holder : holders)
            seen = seen || holder.first == node->frame;
        if (!seen)
            holders.push_back({node->frame, node->frame->id});
    }
    return holders;
}

void PointerMove(const EventMouseData& event, bool gamepad) {
    Mouse& m = M();
    m.hoverDirty = false;
    if (DragActive()) {
        Frame* target = HitTest(event, FRAME_MOUSE_DROP, nullptr, gamepad);
        FrameTipSetOwner(target);
        if (target && !(FrameIsValid(target->id) && FrameStateEnabledInTree(target)))
            target = nullptr;
        if (target != m.dragTarget)
            SetDragTarget(target);
        m.drag.result = 0;
        SendDragOver(event);
        if (Frame* source = m.drag.source) {
            FrameDragRec rec = DragRec(source, event, false);
            FrameMsgSend(source, FRAME_MSG_DRAG_MOVE, &rec, nullptr);
        }
        return;
    }
    if (m.suspended && !gamepad)
        return;
    uint32_t element = 0;
    Frame* under = HitTest(event, FRAME_MOUSE_HOVER, &element, gamepad);
    const FrameId underId = under ? under->id : 0;
    FrameTipSetOwner(under);
    if (under && !Valid(under, underId))
        under = nullptr, element = 0;
    if (event.buttons) {
        for (const auto& [frame, frameId] : Holders(event.buttons)) {
            if (!Valid(frame, frameId))
                continue;
            FrameMouseRec rec = MouseRec(frame, event, frame == under ? 1 : 0);
            FrameMsgSend(frame, FRAME_MSG_MOUSE_MOVE, &rec, nullptr);
        }
    } else {
        SetNonClientFocus(under);
        Frame* hover = element == FRAME_NC_CLIENT ? under : nullptr;
        if (hover != m.hover)
            SetHover(hover);
        if (Frame* now = m.hover) {
            FrameMouseRec rec = MouseRec(now, event, 1);
            FrameMsgSend(now, FRAME_MSG_MOUSE_MOVE, &rec, nullptr);
        }
    }
    if (m.ncFocus)
        FrameNcMove(m.ncFocus, event, under && under == m.ncFocus ? element : 0);
}

void RelativeMove(const EventMouseData& event) {
    if (!event.buttons)
        return;  // relative motion only comes while a button holds the mode
    const MathVec2 screen = FrameGetScreenSize();
    EventMouseData scaled = event;
    scaled.x = event.x * screen.x;
    scaled.y = event.y * screen.y;
    for (const auto& [frame, frameId] : Holders(event.buttons)) {
        if (!Valid(frame, frameId))
            continue;
        FrameMouseRec rec = {scaled.button, scaled.flag, scaled.x, scaled.y, 0, ButtonStateOf(frame), scaled.mods};
        FrameMsgSend(frame, FRAME_MSG_MOUSE_DELTA, &rec, nullptr);
    }
}

void Wheel(const EventMouseData& event, bool gamepad, uint32_t mask, uint32_t msgId) {
    Frame* frame = HitTest(event, mask, nullptr, gamepad);
    if (!frame || !FrameIsValid(frame->id) || !FrameStateEnabledInTree(frame))
        return;
    FrameMouseRec rec = MouseRec(frame, event, 1);
    FrameMsgSend(frame, msgId, &rec, nullptr);
}

void ShowCursorAgain() {
    Mouse& m = M();
    if (!m.cursorHidden)
        return;
    m.cursorHidden = false;
    if (m.cursor.show)
        m.cursor.show(true);
}

}  // namespace

const FramePartHooks g_frameMouseHooks = {nullptr, OnChainBuilt, OnStateChanged, nullptr, OnRelease, OnDestruct, true};

MathVec2 FrameMouseRootPoint(float x, float y) {
    const MathVec2 screen = FrameGetScreenSize();
    return {x * screen.x, y * screen.y};
}

MathVec2 FrameMouseFramePoint(const Frame* frame, MathVec2 rootPoint) {
    const MathRect outer = frame->rect.outer;
    const MathVec2 p = {rootPoint.x - outer.x0, rootPoint.y - outer.y0};
    if (!(frame->styles & FRAME_STYLE_MOUSE_NDC))
        return p;
    const float w = outer.x1 - outer.x0, h = outer.y1 - outer.y0;
    return {w > 0 ? 2 * p.x / w - 1 : 0.0f, h > 0 ? 2 * p.y / h - 1 : 0.0f};
}

Frame* FrameMouseHitTest(MathVec2 p, uint32_t mask, uint32_t* element, float radiusSquared) {
    if (element)
        *element = 0;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return nullptr;
    const auto takes = [](FrameId frameId, uintptr_t wanted) {
        return (FrameMouseFlagsOf(FrameLookup(frameId)) & uint32_t(wanted)) == uint32_t(wanted);
    };
    FrameId found;
    if (radiusSquared > 0) {
        found = FrameFindNearest(p, radiusSquared, takes, mask, nullptr);
        if (found && element)
            *element = FrameHitTestNear(found, p, radiusSquared, nullptr);
    } else {
        found = FrameFindAtPoint(p, takes, mask, element);
    }
    return found && FrameIsValid(found) ? FrameLookup(found) : nullptr;
}

uint32_t FrameDrawOrderOf(const Frame* frame) {
    uint32_t count = 0;
    const FrameId* list = FrameCacheGetDrawList(&count);
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i] == frame->id)
            return i + 1;
    }
    return 0;
}

uint32_t FrameGetDrawOrder(FrameId frameId) {
    return FrameDrawOrderOf(FrameLookup(frameId));
}

FrameId FrameHitTestMouse(MathVec2 rootPoint, uint32_t mask, uint32_t* element) {
    Frame* frame = FrameMouseHitTest(rootPoint, mask, element, 0);
    return frame ? frame->id : 0;
}

uint32_t FrameMouseFlagsOf(const Frame* frame) {
    if (const MousePart* part = PartIfAny(frame))
        return part->flags;
    // The root lies under everything and takes nothing itself.
    return frame == FrameRelRoot() ? 0u : uint32_t(FRAME_MOUSE_DEFAULT);
}

Frame* FrameHoverFrame() {
    return M().hover;
}

uint32_t FrameMouseLastEventMs() {
    return M().lastButtonMs;
}

const FrameCursorHooks& FrameCursor() {
    return M().cursor;
}

void FrameSetCursorHooks(const FrameCursorHooks* hooks) {
    M().cursor = hooks ? *hooks : FrameCursorHooks{};
}

bool FrameMouseEscape() {
    Mouse& m = M();
    if (DragActive()) {
        m.drag.result = 0;
        EndDrag(m.lastEvent);
        return true;
    }
    if (Frame* ephemeral = m.ephemeral) {
        FrameDestroy(ephemeral->id);
        return true;
    }
    return false;
}

void FrameSetMouseFlags(FrameId frameId, uint32_t set, uint32_t clear) {
    ASSERT(frameId);
    MousePart* part = PartOf(FrameLookup(frameId));
    const uint32_t before = part->flags;
    part->flags = set | (part->flags & ~clear);
    if ((before ^ part->flags) & FRAME_MOUSE_HIT_OUTSIDE)
        FrameCacheHitAreasStale();
}

uint32_t FrameGetMouseFlags(FrameId frameId) {
    ASSERT(frameId);
    return FrameMouseFlagsOf(FrameLookup(frameId));
}

FrameId FrameGetHoverFrame() {
    return M().hover ? M().hover->id : 0;
}

bool FrameIsMouseButtonDown(uint32_t button) {
    ASSERTMSG(button < BUTTONS, "button < BUTTONS");
    return EvtOsIsButtonDown(button);
}

uint32_t FrameIsMouseCaptured(uint32_t button) {
    ASSERTMSG(button < BUTTONS, "button < BUTTONS");
    if (OsInputIsMouseCaptured())
        return 1;
    // Relative mode is only asked for while the button is held.
    if (!EvtOsIsButtonDown(button))
        return 1;
    return EventBeginRelativeMouse(button);
}

void FrameDragBegin(FrameId sourceId, uint32_t button, uint32_t dragFlags, uint32_t dragType, const void* data,
                    uint32_t bytes) {
    ASSERTMSG(sourceId, "sourceFrame");
    Frame* source = FrameLookup(sourceId);
    Mouse& m = M();
    if (DragActive()) {
        m.drag.result = 0;
        EndDrag(m.lastEvent);
        if (!FrameIsValid(sourceId))
            return;
    }
    m.drag.source = source;
    m.drag.button = button;
    m.drag.flags = dragFlags;
    m.drag.type = dragType;
    m.drag.result = -1;
    if (bytes) {
        const auto* from = static_cast<const uint8_t*>(data);
        m.drag.owned.assign(from, from + bytes);
        m.drag.data = m.drag.owned.data();
    } else {
        m.drag.owned.clear();
        m.drag.data = data;
    }
    if (m.hover != source)
        SetHover(source);
    PointerMove(m.lastEvent, false);
}

void FrameDragCancel() {
    Mouse& m = M();
    if (DragActive()) {
        m.drag.result = 0;
        EndDrag(m.lastEvent);
    }
    FrameDragFrameEnd();
}

bool FrameIsDragActive() {
    return DragActive();
}

FrameId FrameGetDragSource() {
    return M().drag.source ? M().drag.source->id : 0;
}

FrameId FrameGetDragTarget() {
    return M().dragTarget ? M().dragTarget->id : 0;
}

FrameId FrameGetEphemeral() {
    return M().ephemeral ? M().ephemeral->id : 0;
}

FrameId FrameDragFrameBegin(uint32_t styles, FrameProc proc, uintptr_t createParam, MathVec2 size,
                            MathVec2 grabOffset) {
    Mouse& m = M();
    ASSERTMSG(proc && !m.dragFrame, "frameProc && !s_dragFrame");
    const FrameId frameId =
        FrameCreate(0, styles | FRAME_STYLE_POPUP, FRAME_CODE_DRAG, proc, createParam, nullptr);
    if (!FrameIsValid(frameId))
        return 0;
    m.dragFrame = FrameLookup(frameId);
    m.dragGrab = grabOffset;
    FrameSetMouseFlags(frameId, 0, ~0u);
    // The grab offset is measured from the frame's top-left corner downwards.
    const MathVec2 p = FrameMouseRootPoint(m.lastEvent.x, m.lastEvent.y);
    const MathVec2 at = std::isfinite(p.x) && std::isfinite(p.y) ? p : MathVec2{0, 0};
    FrameSetRect(frameId, {at.x - grabOffset.x, at.y + grabOffset.y - size.y}, size);
    return frameId;
}

void FrameDragFrameEnd() {
    Mouse& m = M();
    Frame* frame = m.dragFrame;
    if (!frame)
        return;
    m.dragFrame = nullptr;
    FrameClose(frame->id);
}

void FrameMarkHoverDirty() {
    M().hoverDirty = true;
}

void FrameSuspendHoverTracking(bool suspend) {
    Mouse& m = M();
    m.suspended = suspend;
    if (!suspend)
        m.frameTimeMs = FrameInputNowMs();
}

void FrameInputOnMouse(uint32_t eventId, const void* data, uint32_t bytes) {
    Mouse& m = M();
    EventMouseData event;
    if (eventId == EVENT_MOUSE_LEAVE) {
        if (!m.gamepadPointer && m.hover)
            SetHover(nullptr);
        return;
    }
    if (!data || bytes < sizeof(event))
        return;
    memcpy(&event, data, sizeof(event));
    // A position that is not a number is no position; a movement that is
    // not one is none.
    if (eventId == EVENT_MOUSE_DELTA) {
        if (!std::isfinite(event.x) || !std::isfinite(event.y))
            event.x = event.y = 0;
    } else if (!std::isfinite(event.x) || !std::isfinite(event.y)) {
        event.x = event.y = kNoPosition;
    }
    if (eventId == EVENT_BUTTON_DOWN || eventId == EVENT_BUTTON_UP) {
        if (event.button >= BUTTONS)
            return;
    }
    // The real mouse: a gamepad pointer that has been idle a second gives way.
    if (m.gamepadPointer && FrameGamepadGetIdleMs() >= 1000)
        FrameGamepadOnMouseInput();
    if (m.gamepadPointer &&
        (eventId == EVENT_BUTTON_DOWN || eventId == EVENT_BUTTON_UP || eventId == EVENT_WHEEL))
        return;
    ShowCursorAgain();
    if (!m.gamepadPointer)
        FrameGamepadOnMouseInput();
    switch (eventId) {
        case EVENT_MOUSE_DELTA:
            RelativeMove(event);
            break;
        case EVENT_BUTTON_DOWN:
            m.lastButtonMs = m.frameTimeMs;
            ButtonDown(event, false);
            break;
        case EVENT_MOUSE_MOVE:
            if (m.cursor.move)
                m.cursor.move(event.x, event.y);
            m.lastEvent = event;
            PointerMove(event, false);
            break;
        case EVENT_BUTTON_UP:
            m.lastButtonMs = m.frameTimeMs;
            m.drag.result = 0;
            ButtonUp(event, false);
            break;
        case EVENT_WHEEL:
            Wheel(event, false, FRAME_MOUSE_WHEEL, FRAME_MSG_WHEEL);
            break;
        default:
            break;
    }
}

void FrameMousePostTick() {
    Mouse& m = M();
    if (m.hoverDirty)
        PointerMove(m.lastEvent, false);
    m.frameTimeMs = FrameInputNowMs();
}

void FrameMouseSetGamepadPointer(bool on) {
    Mouse& m = M();
    if (m.noButtonsHeld) {
        m.gamepadPointer = on;
        m.deferredGamepad = 0;
    } else {
        m.deferredGamepad = on ? 1 : -1;
    }
}

bool FrameMouseIsGamepadPointer() {
    return M().gamepadPointer;
}

void FrameMouseHideCursorForGamepad() {
    Mouse& m = M();
    if (m.cursorHidden)
        return;
    m.cursorHidden = true;
    if (m.cursor.show)
        m.cursor.show(false);
}

void FrameMouseShowCursorAgain() {
    ShowCursorAgain();
}

void FrameMouseGamepadButton(bool down, uint32_t clickFlags, MathVec2 position, uint32_t buttonState) {
    if (!M().gamepadPointer)
        return;
    const EventMouseData event = {BUTTON_LEFT, clickFlags | FRAME_CLICK_GAMEPAD, position.x, position.y,
                                  buttonState, EvtOsGetModifiers()};
    if (down)
        ButtonDown(event, true);
    else
        ButtonUp(event, true);
}

void FrameMouseGamepadMove(MathVec2 position, uint32_t buttonState) {
    Mouse& m = M();
    if (!m.gamepadPointer)
        return;
    const EventMouseData event = {BUTTON_LEFT, FRAME_CLICK_GAMEPAD, position.x, position.y, buttonState,
                                  EvtOsGetModifiers()};
    if (m.cursor.move)
        m.cursor.move(position.x, position.y);
    PointerMove(event, true);
    m.lastEvent = event;
}

void FrameMouseGamepadScroll(MathVec2 position, float vertical, float horizontal) {
    if (!M().gamepadPointer)
        return;
    EventMouseData event = {0, FRAME_CLICK_GAMEPAD, position.x, position.y, 0, EvtOsGetModifiers()};
    memcpy(&event.button, &vertical, sizeof(float));
    Wheel(event, true, FRAME_MOUSE_WHEEL, FRAME_MSG_WHEEL);
    memcpy(&event.button, &horizontal, sizeof(float));
    Wheel(event, true, FRAME_MOUSE_HWHEEL, FRAME_MSG_HWHEEL);
}

void FrameMouseReset() {
    Mouse& m = M();
    ASSERT(!m.hover && !m.ncFocus && !m.ephemeral && !m.dragTarget && !m.drag.source && !m.presses.Head());
    const FrameCursorHooks cursor = m.cursor;
    m.~Mouse();
    new (&m) Mouse;
    m.cursor = cursor;
}
