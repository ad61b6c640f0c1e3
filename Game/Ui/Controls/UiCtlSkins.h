// The game's art over the control library's title text, scroll view,
// scroll bar, slider and drop list, and the border class that panels and
// boxes push on themselves. Each skin names the control's procedure as its
// base, draws the control's parts when the control asks (paint requests by
// part) and answers the control's metrics queries; everything else goes on
// to the control. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// A window's title: white, text style 8, over a banner; windows create it
// as the child named "Title". Base CtlTextProc.
int32_t UiCtlTitleProc(const FrameMsgHdr& hdr, void* data, void* out);

// Border class flags (FrameSubclass (frame, UiCtlBorderProc, flags)).
enum : uint32_t {
    UI_CTL_BORDER_TOP_LAYER = 0x1,  // art on layer 9 over the content; the base's insets
    UI_CTL_BORDER_ART_2 = 0x2,
    UI_CTL_BORDER_ART_4 = 0x4,
    UI_CTL_BORDER_INSET = 0x8,      // sunken art with its own insets
    UI_CTL_BORDER_ART_10 = 0x10,
    UI_CTL_BORDER_HALF_ALPHA = 0x20,
};
int32_t UiCtlBorderProc(const FrameMsgHdr& hdr, void* data, void* out);
// The art of the border's flags, and its insets (false: the base's).
uint32_t UiCtlBorderArt(uint32_t flags);

// The rectangle a skin covers with a control's body art in answer to the
// frame's own layer-0 paint (mode 0): the whole frame, insets included, in
// the drawing space of its content layers (origin at the frame's corner).
// The paint request itself carries only the client part.
MathRect UiCtlBodyRect(FrameId frameId);
bool UiCtlBorderInsets(uint32_t flags, float insets[4]);

// The scroll view that gives its bars the game's scroll bar. Base CtlViewProc.
int32_t UiCtlViewProc(const FrameMsgHdr& hdr, void* data, void* out);
// Base CtlScrollProc; 16 units thick with 16-unit arrows.
int32_t UiCtlScrollBarProc(const FrameMsgHdr& hdr, void* data, void* out);
// The arrow image for a paint mode (1 end, 2 start) and the pressed element.
uint32_t UiCtlScrollArrowImage(uint32_t paintMode, uint32_t pressed);
// Base CtlSliderProc.
int32_t UiCtlSliderProc(const FrameMsgHdr& hdr, void* data, void* out);
// Base CtlDropListProc; its open list is UiCtlDropListPopupProc (base
// CtlListProc).
int32_t UiCtlDropListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlDropListPopupProc(const FrameMsgHdr& hdr, void* data, void* out);
// The drop list's closed-box art.
uint32_t UiCtlDropListArt(bool enabled, bool open);
