// The drop-menu entry (see UiCtlDropMenuEntry.h).
#include "Game/Ui/Controls/UiCtlDropMenuEntry.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/UiArt.h"

namespace {

// Handles one line as a frame procedure with up to two children, looked up by child code whenever
// needed, so the entry allocates no state of its own. Creation, enable changes and pointer changes
// all end in one refresh that pushes colour and hot state to the children. Layout and measuring go
// through the margins in the same order, so a change to one needs its match in the other. Messages
// that leave the switch by break go on to the base class.
constexpr uint32_t kIconStyles = 0x1300;
constexpr uint32_t kTextStyles = 0xA0200;
constexpr uint32_t kTextFlags = 0x40;
constexpr uint32_t kGamepadFlags = 48;
constexpr uint32_t kIconPlacement = 0x86;  // centred on y, at the left, taking its width
constexpr uint32_t kTextPlacement = 0x60;  // the rest of the line
constexpr float kSideMargin = 2;
constexpr float kIconGap = 4;

// Reads the state from the frame, not from a message, so the state has to change before this runs.
// Either child may be absent.
void Refresh(FrameId frameId) {
    const bool enabled = FrameIsEnabled(frameId);
    const bool hovered = FrameIsMouseOver(frameId);
    if (const FrameId text = FrameGetChild(frameId, UI_CTL_DROP_MENU_ENTRY_CODE_TEXT))
        CtlTextSetColor(text, UiCtlDropMenuEntryTextColor(enabled, hovered));
    // The hot state travels as the number 0 or 1 in the pointer argument, not as an address.
    if (const FrameId icon = FrameGetChild(frameId, UI_CTL_DROP_MENU_ENTRY_CODE_ICON))
        FrameSend(icon, UI_CTL_DROP_MENU_ENTRY_ICON_MSG_HOT, reinterpret_cast<void*>(uintptr_t(enabled && hovered)),
                  nullptr);
    FrameInvalidate(frameId);
}

}  // namespace

uint32_t UiCtlDropMenuEntryTextColor(bool enabled, bool hovered) {
    // Tested first so that disabled wins over hovered.
    if (!enabled)
        return CTL_COLOR_TEXT_DISABLED;
    return hovered ? CTL_COLOR_TEXT_HOT : CTL_COLOR_TEXT;
}

int32_t UiCtlDropMenuEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        const uintptr_t createParam = data ? *static_cast<const uintptr_t*>(data) : 0;
        ASSERTMSG(createParam, "msg.createParam");
        const auto* param = reinterpret_cast<const UiCtlDropMenuEntryParam*>(createParam);
        if (param->iconProc)
            FrameCreate(frameId, kIconStyles, UI_CTL_DROP_MENU_ENTRY_CODE_ICON, param->iconProc, param->iconParam,
                        nullptr);
        if (param->codedText) {
            const FrameId text = FrameCreate(frameId, kTextStyles, UI_CTL_DROP_MENU_ENTRY_CODE_TEXT, CtlTextProc,
                                             reinterpret_cast<uintptr_t>(param->codedText), nullptr);
            CtlTextSetTextFlags(text, kTextFlags);
        }
        // The entry takes the pointer itself; its text and icon ignore it.
        FrameSetMouseFlags(frameId, FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER, 0);
        FrameSetGamepadFlags(frameId, kGamepadFlags, 0);
        // Has to follow the creation of the children, which it finds by code; this gives them
        // their first colour and hot state.
        Refresh(frameId);
        return 0;
    }
    case FRAME_MSG_ENABLE:
    case FRAME_MSG_MOUSE_OVER:
        Refresh(frameId);
        break;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (rec && (rec->layers & 0x1) && FrameIsMouseOver(frameId)) {
            const float* c = rec->clientRect;
            UiArtAddHighlightModel(frameId, {c[0], c[1], c[2], c[3]}, 0, false, true, nullptr);
        }
        break;
    }
    case FRAME_MSG_GET_INSETS:
        // Top and bottom lose 2 each: an entry 24 high has a client area 20 high.
        if (float* insets = static_cast<float*>(out))
            insets[0] = 0, insets[1] = 2, insets[2] = 0, insets[3] = 2;
        return 1;
    case FRAME_MSG_MOUSE_UP: {
        const auto* rec = static_cast<const FrameMouseRec*>(data);
        // Button 0 is the left one. A release with the pointer elsewhere chooses nothing and goes
        // to the base class.
        if (rec && rec->button == 0 && rec->over)
            return FrameNotify(frameId, UI_CTL_DROP_MENU_ENTRY_NOTIFY_CHOSEN, 0, nullptr);
        break;
    }
    case FRAME_MSG_LAYOUT: {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec)
            return 0;
        MathRect margins = {0, 0, rec->clientWidth, rec->clientHeight};
        // In a client 200 wide the margins become 2 to 198, a 16 wide icon takes 2 to 18, the gap
        // moves the left edge to 22, and the text gets 22 to 198. Without an icon no gap is taken
        // and the text starts at 2.
        FrameMarginsInset(kSideMargin, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_X1, &margins);
        if (const FrameId icon = FrameGetChild(frameId, UI_CTL_DROP_MENU_ENTRY_CODE_ICON)) {
            FramePlaceInMargins(icon, kIconPlacement, &margins, nullptr);
            FrameMarginsInset(kIconGap, FRAME_MARGIN_EDGE_X0, &margins);
        }
        if (const FrameId text = FrameGetChild(frameId, UI_CTL_DROP_MENU_ENTRY_CODE_TEXT))
            FramePlaceInMargins(text, kTextPlacement, &margins, nullptr);
        return 1;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return 0;
        MathRect margins = {0, 0, rec->availableWidth, rec->availableHeight};
        MathVec2 occupied = {0, 0};
        // The occupied width grows as the margins shrink: 4 for the sides, 20 with a 16 wide icon,
        // 24 with the gap, then the text's width on top. The height is the larger of icon and
        // text, not their sum.
        FrameMarginsShrink(kSideMargin, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_X1, &margins, &occupied);
        if (const FrameId icon = FrameGetChild(frameId, UI_CTL_DROP_MENU_ENTRY_CODE_ICON)) {
            FrameMarginsMeasure(icon, kIconPlacement, &margins, &occupied, nullptr);
            FrameMarginsShrink(kIconGap, FRAME_MARGIN_EDGE_X0, &margins, &occupied);
        }
        if (const FrameId text = FrameGetChild(frameId, UI_CTL_DROP_MENU_ENTRY_CODE_TEXT))
            FrameMarginsMeasure(text, kIconPlacement, &margins, &occupied, nullptr);
        rec->desired[0] = occupied.x;
        rec->desired[1] = occupied.y;
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
