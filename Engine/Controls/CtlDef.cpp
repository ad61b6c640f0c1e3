// The default procedures of controls and dialogs and the tab-order walk.
#include "Engine/Controls/CtlDef.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"

namespace {

// The tree tests also look at the ancestors, so a button that is itself enabled is passed over
// when its container is disabled or hidden.
bool IsCandidate(FrameId frameId) {
    return FrameHasClass(frameId, CtlDefProc) && FrameIsEnabledInTree(frameId) && FrameIsShownInTree(frameId);
}

// Moves the focus into a dialog when it lies outside it.
void FocusIntoDialog(FrameId dialog) {
    const FrameId focus = FrameGetFocus();
    // A focus already inside stays where it is, so clicking the dialog's ground does not throw the
    // user back to the first control.
    if (focus && FrameIsDescendant(dialog, focus))
        return;
    const FrameId first = CtlGetRelative(dialog, FRAME_REL_FIRST_CHILD);
    CtlDefTabMove(first, 0, CtlDefTabTryFocus, 0);
}

}  // namespace

// Answering 0 lets the walk go on to the next candidate; 1 ends it.
uint32_t CtlDefTabTryFocus(FrameId frameId, uintptr_t) {
    if (!FrameTestStyles(frameId, CTL_STYLE_TAB_STOP))
        return 0;
    FrameSetFocus(frameId);
    return 1;
}

// Children come before their parent in both directions; only the order among siblings turns round.
// The stop frame ends the walk before the function is called on it or on its children.
uint32_t CtlDefTabVisit(FrameId frameId, FrameId stop, uint32_t firstRel, uint32_t nextRel, CtlTabFunc func,
                        uintptr_t user) {
    ASSERTMSG(frameId, "frameId");
    if (frameId == stop)
        return 1;
    for (FrameId child = CtlGetRelative(frameId, firstRel); child;
         child = CtlGetRelative(child, nextRel)) {
        if (const uint32_t r = CtlDefTabVisit(child, stop, firstRel, nextRel, func, user))
            return r;
    }
    return IsCandidate(frameId) ? func(frameId, user) : 0;
}

// From the start frame the walk goes to the next sibling, takes that frame's subtree and then the
// frame itself, and moves on from there. In a dialog holding A, B, a box with C, and D, a start at
// A gives B, C, D; the box is offered only if it is a candidate.
uint32_t CtlDefTabMove(FrameId start, uint32_t flags, CtlTabFunc func, uintptr_t user) {
    if (!start)
        return 0;
    const bool backward = flags & CTL_TAB_BACKWARD;
    const uint32_t firstRel = backward ? FRAME_REL_LAST_CHILD : FRAME_REL_FIRST_CHILD;
    const uint32_t nextRel = backward ? FRAME_REL_PREV_CHILD : FRAME_REL_NEXT_CHILD;
    if (!(flags & CTL_TAB_SKIP_START)) {
        // With stop frame 0 nothing cuts this visit short, as visited ids are never 0.
        if (const uint32_t r = CtlDefTabVisit(start, 0, firstRel, nextRel, func, user))
            return r;
    }
    FrameId x = start;
    while (true) {
        const FrameId parent = FrameGetParent(x);
        // At the top with no dialog above there is nothing to wrap in, so the walk ends
        // empty-handed.
        if (!parent)
            return 0;
        FrameId y = CtlGetRelative(x, nextRel);
        if (!y) {
            if (!FrameHasClass(parent, CtlDefDlgProc)) {
                x = parent;  // climb out of a container without visiting it
                continue;
            }
            y = CtlGetRelative(parent, firstRel);  // wrap inside the dialog
            ASSERTMSG(y, "frameId");
        }
        // All siblings have been tried, so the start frame is not offered to the function again.
        if (y == start)
            return start;
        // The start can lie deeper, as C does in its box. It is passed as the stop frame so that
        // the walk also ends when it comes round to it from outside.
        for (FrameId child = CtlGetRelative(y, firstRel); child; child = CtlGetRelative(child, nextRel)) {
            if (const uint32_t r = CtlDefTabVisit(child, start, firstRel, nextRel, func, user))
                return r;
        }
        if (IsCandidate(y)) {
            if (const uint32_t r = func(y, user))
                return r;
        }
        x = y;
    }
}

// Leaving a popup out also leaves out its descendants. Former states are not remembered: enabling
// the tree also enables a control that had been disabled on its own.
uint32_t CtlDefEnableTree(FrameId frameId, bool enabled) {
    for (FrameId child = CtlGetRelative(frameId, FRAME_REL_FIRST_CHILD); child;
         child = CtlGetRelative(child, FRAME_REL_NEXT_CHILD)) {
        if (FrameTestStyles(child, FRAME_STYLE_POPUP))
            continue;
        FrameEnable(child, enabled);
        CtlDefEnableTree(child, enabled);
    }
    return 0;
}

FrameId CtlDefFindDialog(FrameId frameId) {
    for (FrameId at = FrameGetParent(frameId); at; at = FrameGetParent(at)) {
        if (FrameHasClass(at, CtlDefDlgProc))
            return at;
    }
    return 0;
}

int32_t CtlDefPaintProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_PAINT && data) {
        FramePaintRec* rec = static_cast<FramePaintRec*>(data);
        if (rec->kind != 0) {
            const MathRect rect = {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]};
            CtlAddSolid(hdr.frameId, rect, CTL_DEF_PAINT_COLOR, rec->layer, static_cast<HGrModel*>(rec->extra));
            // Ends here when the rectangle was filled; other paint requests go on to the base.
            return 1;
        }
    }
    return FrameCallBase(hdr, data, out);
}

int32_t CtlDefProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefPaintProc;
        return 0;
    case FRAME_MSG_CREATE:
        ASSERTMSG(FrameHasClass(hdr.frameId, CtlDefProc), "FrameHasClass(frameId, CtlDefProc)");
        break;
    case FRAME_MSG_PAINT:
        // Painting of kind 0 stops here, so a control that draws nothing itself stays without a
        // ground.
        if (data && static_cast<FramePaintRec*>(data)->kind == 0)
            return 0;
        break;
    case FRAME_MSG_CHAR: {
        const FrameKeyCodeRec* key = static_cast<const FrameKeyCodeRec*>(data);
        if (key && key->key == KEY_TAB && CtlDefFindDialog(hdr.frameId)) {
            // Only the three modifiers are compared, so other bits do not matter. Ctrl+Shift+Tab
            // matches neither case and moves nothing. The dialog test above keeps Tab from
            // wandering among frames that belong to no dialog.
            const uint32_t mods = key->mods & (FRAME_MOD_ALT | FRAME_MOD_CTRL | FRAME_MOD_SHIFT);
            if (mods == 0)
                CtlDefTabMove(hdr.frameId, CTL_TAB_SKIP_START, CtlDefTabTryFocus, 0);
            else if (mods == FRAME_MOD_SHIFT)
                CtlDefTabMove(hdr.frameId, CTL_TAB_SKIP_START | CTL_TAB_BACKWARD, CtlDefTabTryFocus, 0);
        }
        break;
    }
    case FRAME_MSG_MOUSE_DOWN: {
        const FrameMouseRec* mouse = static_cast<const FrameMouseRec*>(data);
        // Only a left click takes the focus, and only on a tab stop; the message still goes on to
        // the base.
        if (mouse && mouse->button == BUTTON_LEFT && (hdr.styles & CTL_STYLE_TAB_STOP))
            FrameSetFocus(hdr.frameId);
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t CtlDefDlgProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        ASSERTMSG(FrameHasClass(hdr.frameId, CtlDefDlgProc), "FrameHasClass(frameId, CtlDefDlgProc)");
        break;
    case FRAME_MSG_ACTIVATE:
        // Deactivation arrives with null data and leaves the focus alone.
        if (data)
            FocusIntoDialog(hdr.frameId);
        break;
    case FRAME_MSG_MOUSE_DOWN:
        FocusIntoDialog(hdr.frameId);
        break;
    case FRAME_MSG_FOCUS:
        if (data) {
            const FrameId first = CtlGetRelative(hdr.frameId, FRAME_REL_FIRST_CHILD);
            // The focus is handed to the first tab stop. When none accepts it, the dialog still
            // holds it, and the check below clears it.
            CtlDefTabMove(first, 0, CtlDefTabTryFocus, 0);
            // A dialog never keeps the focus itself.
            if (FrameGetFocus() == hdr.frameId)
                FrameSetFocus(0);
        }
        break;
    case FRAME_MSG_ENABLE:
        CtlDefEnableTree(hdr.frameId, data != nullptr);
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
