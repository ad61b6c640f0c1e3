// The gamepad's virtual cursor: a frame showing the cursor art above every
// other frame, which the left stick moves like a mouse, which snaps to the
// frames the gamepad may focus, moves from frame to frame with the d-pad or
// a flick of the stick, scrolls with the right stick and clicks with the
// confirm button. Cursor mode is on while the art exists, the gamepad is
// active and preferred, and a frame uses the cursor or the player toggled
// it on.
//
// Coordinates: the cursor point is in root units (y upwards, like the
// frames); the mouse router gets it as fractions of the screen. Direction
// moves reason top-down (up is towards the screen's top edge), so their
// rectangles are turned over before scoring.
#include "Engine/Frame/FrameGamepadObj.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Frame/FrameDraw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr float kSnapDistance = 20;
constexpr float kScrollRate = 1.2f;  // wheel units per millisecond at full deflection
constexpr uint32_t kDoubleClickMs = 399;
constexpr float kNoPoint = 100000;
constexpr uint32_t kImageTexOp = 0;
constexpr uint32_t kImageMaterialFlags = 0x20003E0;
// The mouse flags that make a frame a target of the cursor: hover or left
// button.
constexpr uint32_t kTargetMouseFlags = FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER;

Gamepad& G() {
    return FrameGp();
}

GpCursor& C() {
    return FrameGp().cursor;
}

bool Placed(const Frame* frame) {
    return frame->state & FRAME_STATE_PLACED;
}

bool Contains(const MathRect& r, MathVec2 p) {
    return r.x0 <= p.x && p.x < r.x1 && r.y0 <= p.y && p.y < r.y1;
}

MathVec2 ScreenSize() {
    return FrameGetScreenSize();
}

MathVec2 Normalised(MathVec2 p) {
    const MathVec2 screen = ScreenSize();
    return {screen.x > 0 ? p.x / screen.x : 0, screen.y > 0 ? p.y / screen.y : 0};
}

// The cursor frame's rectangle at the cursor point.
MathRect CursorRect() {
    const GpCursor& c = C();
    const MathVec2 at = {c.point.x + c.hotOffset.x, c.point.y + c.hotOffset.y};
    return {at.x, at.y, at.x + c.artSize.x, at.y + c.artSize.y};
}

void PlaceCursorFrame() {
    const GpCursor& c = C();
    if (c.frame && FrameIsValid(c.frame))
        FrameSetRect(c.frame, {c.point.x + c.hotOffset.x, c.point.y + c.hotOffset.y}, c.artSize);
}

Frame* Hover() {
    return FrameHoverFrame();
}

// Texture references -----------------------------------------------------------------

void HoldTexture(HGrTexture* slot, HGrTexture texture) {
    HGrTexture old = *slot;
    *slot = texture ? HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(texture))) : nullptr;
    if (old)
        HandleClose(HandleRecOf(old));
}

void ReleaseMaterial(uint32_t* material) {
    if (*material && FrameTextureHooksGet().releaseMaterial)
        FrameTextureHooksGet().releaseMaterial(*material);
    *material = 0;
}

// The image of the cursor and overlay frames: one textured quad over the
// frame, its material made when first drawn.
void PaintImage(FrameId frameId, HGrTexture texture, uint32_t* material, const FrameRepaintRec& rec) {
    if (!texture || !(rec.layers & 1))
        return;
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    if (!*material && hooks.createMaterial) {
        const uint32_t texOp = kImageTexOp, layerFlags = FRAME_IMAGE_LAYER_FLAGS;
        *material = hooks.createMaterial(1, &texture, &texOp, &layerFlags, kImageMaterialFlags, 0, 0);
    }
    FrameAddMaterialModel(frameId, {0, 0, rec.width, rec.height}, *material, {0, 0}, {1, 1}, 0, nullptr);
}

int32_t OverlayProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT)
        PaintImage(hdr.frameId, C().overlayArt, &C().overlayMaterial, *static_cast<FrameRepaintRec*>(data));
    return FrameCallBase(hdr, data, out);
}

// The cursor frame: its art, and on each layout the overlay in its
// top-right corner.
int32_t CursorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    GpCursor& c = C();
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        PaintImage(hdr.frameId, c.art, &c.artMaterial, *static_cast<FrameRepaintRec*>(data));
    } else if (hdr.msgId == FRAME_MSG_LAYOUT) {
        ASSERTMSG(c.overlay && FrameIsValid(c.overlay), "overlayId");
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        FrameSetRect(c.overlay, {rec->clientWidth - c.overlaySize, rec->clientHeight - c.overlaySize},
                     {c.overlaySize, c.overlaySize});
    }
    return FrameCallBase(hdr, data, out);
}

void ShowOverlay() {
    const GpCursor& c = C();
    if (c.overlay && FrameIsValid(c.overlay))
        FrameShow(c.overlay, c.overlayArt != nullptr);
}

void RemoveCursor() {
    GpCursor& c = C();
    const FrameId frame = c.frame;
    c.frame = c.overlay = 0;
    if (frame && FrameIsValid(frame))
        FrameDestroy(frame);
    ReleaseMaterial(&c.artMaterial);
    ReleaseMaterial(&c.overlayMaterial);
    HoldTexture(&c.art, nullptr);
    FrameGpEvaluateCursorMode();  // no cursor, no cursor mode
}

// Focus and settling -----------------------------------------------------------------

FrameGamepadPointRec AskPoint(Frame* frame, MathVec2 p) {
    FrameGamepadPointQuery query = {p.x, p.y};
    FrameGamepadPointRec answer = {0, kNoPoint, kNoPoint, 0, 0};
    FrameMsgSend(frame, FRAME_MSG_GAMEPAD_POINT, &query, &answer);
    return answer;
}

bool HasPoint(const FrameGamepadPointRec& answer) {
    return answer.x < kNoPoint && answer.y < kNoPoint;
}

MathVec2 Centre(const MathRect& r) {
    return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
}

// Moves the cursor onto the frame, at the point it names for itself.
void Settle(Frame* frame) {
    GpCursor& c = C();
    if (!c.mode)
        return;
    if (!Placed(frame)) {
        c.hoverTarget = frame;  // settled on once it has been laid out
        return;
    }
    const FrameId frameId = frame->id;
    // The frame may name one of its descendants, which is asked in turn.
    Frame* target = frame;
    FrameGamepadPointRec answer = AskPoint(frame, c.point);
    for (;;) {
        if (answer.aborted || !FrameIsValid(frameId))
            return;
        const FrameId child = answer.child;
        if (!child || child == target->id || !FrameIsValid(child) || !FrameIsDescendant(target->id, child))
            break;
        target = FrameLookup(child);
        answer = AskPoint(target, c.point);
    }
    MathVec2 point = c.point;
    if (Placed(target)) {
        const MathRect layout = FrameGetLayoutRect(target->id);
        point = HasPoint(answer) ? MathVec2{answer.x, answer.y} : Centre(FrameGetOuterRect(target->id));
        if (!Contains(layout, point)) {
            // The nearest ancestor that vouches for its own point wins;
            // failing that the point is pulled into the frame.
            bool found = false;
            for (Frame* up = FrameRelParent(target); up && !found; up = FrameRelParent(up)) {
                const FrameId upId = up->id;
                const FrameGamepadPointRec parentAnswer = AskPoint(up, c.point);
                if (!FrameIsValid(upId) || !FrameIsValid(target->id))
                    return;
                if (parentAnswer.aborted)
                    return;
                if (parentAnswer.flags & 1) {
                    point = HasPoint(parentAnswer) ? MathVec2{parentAnswer.x, parentAnswer.y}
                                                   : Centre(FrameGetOuterRect(upId));
                    found = true;
                }
            }
            if (!found) {
                point.x = std::clamp(point.x, layout.x0, std::max(layout.x0, layout.x1));
                point.y = std::clamp(point.y, layout.y0, std::max(layout.y0, layout.y1));
            }
        }
    }
    FrameSetGamepadCursorPos(point);
}

// Settles on a frame that wants it: a small one that takes the mouse, or
// any when forced.
bool TrySettle(Frame* frame, bool forced) {
    if (!C().mode || !frame || !FrameStateShownInTree(frame) ||
        !(FrameGpFlagsOf(frame) & FRAME_GAMEPAD_SETTLE))
        return false;
    const MathRect r = FrameGetOuterRect(frame->id);
    const float area = (r.x1 - r.x0) * (r.y1 - r.y0);
    if ((area <= C().settleArea && (FrameMouseFlagsOf(frame) & kTargetMouseFlags)) || forced) {
        Settle(frame);
        return true;
    }
    return false;
}

// The focus target among the frame's descendants nearest the screen's
// bottom-left corner by its top-left corner (first of equals).
void NearestFocusTarget(Frame* parent, Frame** best, float* bestDistance) {
    for (Frame* child = FrameRelQuery(parent, FRAME_REL_FIRST_CHILD, nullptr); child;
         child = FrameRelQuery(parent, FRAME_REL_NEXT_CHILD, &child->rel)) {
        if (FrameGpFlagsOf(child) & FRAME_GAMEPAD_FOCUS_TARGET) {
            const MathRect r = FrameGetOuterRect(child->id);
            const float distance = r.x0 * r.x0 + r.y1 * r.y1;
            if (!*best || distance < *bestDistance) {
                *best = child;
                *bestDistance = distance;
            }
        } else {
            NearestFocusTarget(child, best, bestDistance);
        }
    }
}

// Snapping: the frame near the point that takes the hover, or its nearest
// ancestor the gamepad may focus, becomes the gamepad focus.
void Snap(MathVec2 p) {
    const auto hovers = [](FrameId frameId, uintptr_t) {
        return (FrameMouseFlagsOf(FrameLookup(frameId)) & FRAME_MOUSE_HOVER) != 0;
    };
    const FrameId nearId = FrameFindNearest(p, kSnapDistance * kSnapDistance, hovers, 0, nullptr);
    Frame* focus = nearId && FrameIsValid(nearId) ? FrameLookup(nearId) : nullptr;
    while (focus && !(FrameGpFlagsOf(focus) & FRAME_GAMEPAD_FOCUS_TARGET)) {
        if (focus->styles & FRAME_STYLE_MODAL)
            focus = nullptr;
        else
            focus = FrameRelParent(focus);
    }
    if (focus != G().focus)
        FrameGpSetFocus(focus);
}

// Direction moves --------------------------------------------------------------------

// Top-down rectangles for the scoring (y grows downwards).
MathRect TopDown(const MathRect& r) {
    const float h = ScreenSize().y;
    return {r.x0, h - r.y1, r.x1, h - r.y0};
}

bool IsCursorUser(const Frame* frame) {
    const GpPart* part = FrameGpPartIfAny(frame);
    return part && part->cursorUser;
}

// The frame whose subtree a move searches: the nearest ancestor of the
// frame under the pointer that uses the cursor or is a navigation
// container (not past a modal frame); else the top-most cursor user under
// the pointer.
Frame* Container(Frame* under, MathVec2 p) {
    for (Frame* up = under ? FrameRelParent(under) : nullptr; up; up = FrameRelParent(up)) {
        if (IsCursorUser(up) || (FrameGpFlagsOf(up) & FRAME_GAMEPAD_CONTAINER))
            return up;
        if (up->styles & FRAME_STYLE_MODAL)
            return nullptr;
    }
    Frame* best = nullptr;
    uint32_t bestOrder = 0;
    for (Frame* user : G().cursorUsers) {
        if (!FrameKbUnderTopModal(user) || !Contains(FrameGetOuterRect(user->id), p))
            continue;
        const uint32_t order = FrameDrawOrderOf(user);
        if (!best || order > bestOrder) {
            best = user;
            bestOrder = order;
        }
    }
    return best;
}

bool Navigable(const Frame* frame) {
    return (FrameMouseFlagsOf(frame) & kTargetMouseFlags) &&
           (FrameGpFlagsOf(frame) & FRAME_GAMEPAD_NAVIGABLE);
}

struct MoveSearch {
    uint32_t dir;
    Frame* under;
    MathRect reference;  // top-down
    MathRect cursor;     // top-down
    Frame* best = nullptr;
    FrameGamepadScore bestScore = {};
};

// Depth first; a frame with a scored descendant is not itself a candidate.
bool SearchMove(Frame* frame, MoveSearch* search) {
    if (!FrameStateShownInTree(frame))
        return false;
    bool scored = false;
    for (Frame* child = FrameRelQuery(frame, FRAME_REL_FIRST_CHILD, nullptr); child;
         child = FrameRelQuery(frame, FRAME_REL_NEXT_CHILD, &child->rel))
        scored |= SearchMove(child, search);
    if (scored || frame == search->under || !Navigable(frame))
        return scored;
    const MathRect rect = FrameGetOuterRect(frame->id);
    if (!Contains(FrameGetVisibleRect(frame->id), Centre(rect)))
        return false;
    const GpPart* part = FrameGpPartIfAny(frame);
    const FrameGamepadCandidate candidate = {TopDown(rect), part->bias,
                                             (part->flags & FRAME_GAMEPAD_DIRECTIONS) != 0};
    FrameGamepadScore score;
    if (!FrameGamepadScoreCandidate(search->dir, search->reference, search->cursor, candidate, &score))
        return false;
    if (!search->best || FrameGamepadScoreBeats(score, search->bestScore)) {
        search->best = frame;
        search->bestScore = score;
    }
    return true;
}

// The direction as a vector in frame coordinates (y upwards).
MathVec2 DirVector(uint32_t dir) {
    static const MathVec2 kVectors[FLICK_DIR_COUNT] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    return kVectors[dir];
}

}  // namespace

// Cursor mode --------------------------------------------------------------------------

void FrameGpEvaluateCursorMode() {
    Gamepad& g = G();
    GpCursor& c = g.cursor;
    const bool on = c.frame && g.preferred && g.active && (!g.cursorUsers.empty() || c.toggle);
    if (on == c.mode)
        return;
    c.mode = on;
    if (on) {
        if (FrameIsValid(c.frame))
            FrameShow(c.frame, true);
        FrameMouseHideCursorForGamepad();
        FrameMouseSetGamepadPointer(true);
        FrameBroadcastSys(FRAME_MSG_GAMEPAD_CURSOR_MODE, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        FrameGpServeFocusRequest();
        return;
    }
    FrameGpSetFocus(nullptr);
    c.leftStick = c.rightStick = {0, 0};
    c.moved = c.movedWhileHeld = false;
    if (c.frame && FrameIsValid(c.frame))
        FrameShow(c.frame, false);
    FrameMouseSetGamepadPointer(false);
    FrameMouseShowCursorAgain();
    FrameBroadcastSys(FRAME_MSG_GAMEPAD_CURSOR_MODE, reinterpret_cast<void*>(uintptr_t(0)), nullptr);
}

void FrameGpServeFocusRequest() {
    Gamepad& g = G();
    if (g.focusRequests.empty())
        return;
    Frame* requested = g.focusRequests.back();
    g.focusRequests.clear();
    Frame* focus = nullptr;
    if (FrameGpFlagsOf(requested) & FRAME_GAMEPAD_FOCUS_TARGET) {
        focus = requested;
    } else {
        float distance = 0;
        NearestFocusTarget(requested, &focus, &distance);
    }
    if (!focus)
        return;
    FrameGpSetFocus(focus);
    TrySettle(requested, true);
}

void FrameGpCursorConfirm(bool down) {
    GpCursor& c = C();
    const MathVec2 at = Normalised(c.point);
    if (!down) {
        c.heldButtons &= ~1u;
        FrameMouseGamepadButton(false, 0, at, c.heldButtons);
        if (!c.heldButtons && c.movedWhileHeld) {
            c.movedWhileHeld = false;
            c.moved = true;
        }
        return;
    }
    if (c.heldButtons & 1)
        return;
    const uint32_t now = FrameInputNowMs();
    uint32_t clickFlags = 0;
    if (!c.firstClick) {
        c.firstClick = true;
    } else if (now - c.clickMs <= kDoubleClickMs) {
        clickFlags = FRAME_CLICK_DOUBLE;
        c.firstClick = false;
    }
    c.heldButtons |= 1;
    c.clickMs = now;
    FrameMouseGamepadButton(true, clickFlags, at, c.heldButtons);
}

void FrameGpCursorStick(uint32_t axis, MathVec2 value) {
    GpCursor& c = C();
    // A replayed stream may carry anything: a stick that is not a number is
    // at rest, and none goes past full deflection.
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        value = {0, 0};
    value = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
    (axis == 0 ? c.leftStick : c.rightStick) = value;
}

bool FrameGpCursorMoveDir(uint32_t dir) {
    ASSERTMSG(dir < FLICK_DIR_COUNT, "flickDir < FLICK_DIR_COUNT");
    GpCursor& c = C();
    if (!c.mode)
        return false;
    const MathVec2 p = c.point;
    Frame* under = Hover();
    if (under && (FrameGpFlagsOf(under) & FRAME_GAMEPAD_DIRECTIONS)) {
        const MathRect client = FrameGetClientRect(under->id);
        MathVec2 local = {p.x - client.x0, p.y - client.y0};
        if (under->styles & FRAME_STYLE_MOUSE_NDC)
            local = FrameClientToNorm(under->id, local);
        const MathVec2 v = DirVector(dir);
        FrameGamepadDirectionRec rec = {local.x, local.y, v.x, v.y};
        uint32_t handled = 0;
        const FrameId underId = under->id;
        FrameMsgSend(under, FRAME_MSG_GAMEPAD_DIRECTION, &rec, &handled);
        if (handled)
            return true;
        if (!FrameIsValid(underId) || Hover() != under)
            return false;
    }
    Frame* container = Container(under, p);
    if (!container)
        return false;
    const MathRect cursor = CursorRect();
    const MathRect reference = under && Navigable(under) ? FrameGetOuterRect(under->id) : cursor;
    MoveSearch search = {dir, under, TopDown(reference), TopDown(cursor)};
    SearchMove(container, &search);
    if (search.best)
        Settle(search.best);
    return true;
}

void FrameGpCursorStep(uint32_t elapsedMs) {
    GpCursor& c = C();
    if (!c.mode)
        return;
    const float seconds = float(elapsedMs) / 1000.0f;
    // The flick detector reasons top-down.
    const MathVec2 stickDown = {c.leftStick.x, -c.leftStick.y};
    Frame* under = Hover();
    const int32_t flick =
        FrameGamepadFlickStep(&c.flick, c.flickParams, seconds, stickDown, under ? under->id : 0);
    if (flick != FRAME_GAMEPAD_NO_FLICK && FrameGpCursorMoveDir(uint32_t(flick)))
        return;
    if (!c.mode)
        return;
    if (c.flick.clickPending) {
        c.flick.clickPending = false;
        if (TrySettle(Hover(), false))
            return;
    }
    const MathVec2 screen = ScreenSize();
    const MathVec2 motion = FrameGamepadStickMotion(c.leftStick, c.deadZone, elapsedMs, &c.speed);
    if (motion.x != 0 || motion.y != 0) {
        c.moved = false;
        c.point.x = std::clamp(c.point.x + motion.x, 0.0f, screen.x);
        c.point.y = std::clamp(c.point.y + motion.y, 0.0f, screen.y);
        PlaceCursorFrame();
        FrameMouseGamepadMove(Normalised(c.point), c.heldButtons);
    }
    if (c.moved) {
        c.moved = false;
        FrameMouseGamepadMove(Normalised(c.point), c.heldButtons);
    }
    if (c.rightStick.x != 0 || c.rightStick.y != 0) {
        const float rate = float(elapsedMs) * kScrollRate;
        FrameMouseGamepadScroll(Normalised(c.point), c.rightStick.y * rate, c.rightStick.x * rate);
    }
    if (c.mode)
        Snap(c.point);
}

void FrameGpCursorStateChanged(Frame* frame, uint32_t newState, uint32_t changed) {
    GpCursor& c = C();
    if (!c.mode || !changed)
        return;
    if (changed & FRAME_STATE_NOT_SHOWN)
        c.moved = true;
    if ((changed & newState & FRAME_STATE_PLACED) &&
        (frame == c.hoverTarget || (!c.hoverTarget && frame == G().focus))) {
        if (frame == c.hoverTarget)
            c.hoverTarget = nullptr;
        Settle(frame);
    }
}

void FrameGpCursorRelease(Frame* frame) {
    GpCursor& c = C();
    if (c.hoverTarget == frame)
        c.hoverTarget = nullptr;
    if (frame->id == c.overlay)
        c.overlay = 0;
    if (frame->id == c.frame) {
        c.frame = c.overlay = 0;
        FrameGpEvaluateCursorMode();
    }
}

void FrameGpCursorReset() {
    GpCursor& c = C();
    RemoveCursor();
    ReleaseMaterial(&c.overlayMaterial);
    HoldTexture(&c.overlayArt, nullptr);
}

// The interface --------------------------------------------------------------------------

void FrameSetGamepadCursorArt(HGrTexture texture, MathVec2 artSize, MathVec2 hotSpot, float overlaySize) {
    Gamepad& g = G();
    if (!g.support)
        return;
    GpCursor& c = g.cursor;
    RemoveCursor();
    if (!texture)
        return;
    ASSERTMSG(overlaySize > 0, "overlaySize > 0");
    HoldTexture(&c.art, texture);
    c.artSize = artSize;
    c.overlaySize = overlaySize;
    c.radius = std::min(artSize.x, artSize.y) / 2;
    c.hotOffset = {-hotSpot.x, -(artSize.y - hotSpot.y)};
    // Hidden until cursor mode shows it.
    c.frame = FrameCreate(0, FRAME_STYLE_OVERLAY | FRAME_STYLE_HIDDEN, 0, CursorProc, 0, nullptr);
    FrameSetLayer(c.frame, INT32_MAX);
    c.overlay = FrameCreate(c.frame, 0, 0, OverlayProc, 0, nullptr);
    // The cursor's art lies under its own point: it never takes the pointer.
    FrameSetMouseFlags(c.frame, 0, ~0u);
    FrameSetMouseFlags(c.overlay, 0, ~0u);
    FrameSetRect(c.overlay, {artSize.x - overlaySize, artSize.y - overlaySize}, {overlaySize, overlaySize});
    ShowOverlay();
    PlaceCursorFrame();
    FrameGpEvaluateCursorMode();
}

void FrameSetGamepadOverlayArt(HGrTexture texture) {
    GpCursor& c = C();
    if (texture == c.overlayArt)
        return;
    ReleaseMaterial(&c.overlayMaterial);
    HoldTexture(&c.overlayArt, texture);
    if (c.overlay && FrameIsValid(c.overlay))
        FrameInvalidateLayers(c.overlay, FRAME_LAYERS_ALL);
    ShowOverlay();
}

HGrTexture FrameGetGamepadOverlayArt() {
    return C().overlayArt;
}

void FrameSetGamepadCursorSpeed(float speed, float acceleration) {
    if (!G().support)
        return;
    C().speed.speed = std::max(speed, 0.0f);
    C().speed.acceleration = std::max(acceleration, 0.0f);
}

void FrameSetGamepadDeadZone(MathVec2 deadZone) {
    if (G().support)
        C().deadZone = deadZone;
}

void FrameSetGamepadFlickParams(float threshold, float seconds, float settleArea) {
    if (!G().support)
        return;
    C().flickParams = {std::max(threshold, 0.0f), std::max(seconds, 0.0f)};
    C().settleArea = settleArea;
}

void FrameSetGamepadCursorPos(MathVec2 point) {
    GpCursor& c = C();
    if (!G().support)
        return;
    c.point = point;
    c.moved = true;
    if (c.heldButtons)
        c.movedWhileHeld = true;
    PlaceCursorFrame();
}

MathVec2 FrameGetGamepadCursorPos() {
    return C().point;
}

void FrameToggleGamepadCursor() {
    if (!G().support)
        return;
    C().toggle = !C().toggle;
    FrameGpEvaluateCursorMode();
}

bool FrameIsGamepadCursorMode() {
    return C().mode;
}

FrameId FrameGetGamepadCursorFrame() {
    return C().frame;
}

float FrameGetGamepadCursorRadius() {
    return C().radius;
}
