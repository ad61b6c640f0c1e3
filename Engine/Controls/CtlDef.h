// The base procedures below every control (CtlDefProc) and every dialog or
// window (CtlDefDlgProc): keyboard focus moved with Tab and Shift+Tab inside
// the nearest dialog, focus on a left click for tab stops, the focus handed
// on from a dialog to its first tab stop, and enabling a whole dialog at
// once. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Base procedure of every control: names the plain paint procedure
// (CtlDefPaintProc) as its own base.
int32_t CtlDefProc(const FrameMsgHdr& hdr, void* data, void* out);
// Base procedure of every dialog and window; names no base.
int32_t CtlDefDlgProc(const FrameMsgHdr& hdr, void* data, void* out);
// The plain paint procedure: a paint request of a non-zero mode fills its
// rectangle with a solid grey in the requested layer (the model handle goes
// to the request's extra word when given, for the caller to close).
int32_t CtlDefPaintProc(const FrameMsgHdr& hdr, void* data, void* out);
constexpr uint32_t CTL_DEF_PAINT_COLOR = 0xFFC8C8C8;

// Tab order: a candidate holds CtlDefProc in its chain and is enabled and
// shown in the tree; children come before their parent.
enum : uint32_t {
    CTL_TAB_BACKWARD = 0x1,
    CTL_TAB_SKIP_START = 0x2,  // leave out the start frame's own subtree
};
using CtlTabFunc = uint32_t (*)(FrameId frameId, uintptr_t user);
// Walks the frames in tab order from the start frame, calling the function
// on each candidate until it returns non-zero; that value, 0 when nothing
// accepted, or the start frame's id when the walk came back to it. The walk
// never leaves the nearest enclosing dialog (it wraps inside it).
uint32_t CtlDefTabMove(FrameId start, uint32_t flags, CtlTabFunc func, uintptr_t user);
// One subtree in tab order; 1 when the walk reached the stop frame.
uint32_t CtlDefTabVisit(FrameId frameId, FrameId stop, uint32_t firstRel, uint32_t nextRel, CtlTabFunc func,
                        uintptr_t user);
// Gives the focus to a tab stop: 1, else 0.
uint32_t CtlDefTabTryFocus(FrameId frameId, uintptr_t user);
// Enables or disables every descendant except popups and what lies under
// them.
uint32_t CtlDefEnableTree(FrameId frameId, bool enabled);
// The nearest ancestor (not the frame itself) holding CtlDefDlgProc, or 0.
FrameId CtlDefFindDialog(FrameId frameId);
