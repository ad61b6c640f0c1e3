// The labelled edit box (see UiCtlLabelEdit.h).
#include "Game/Ui/Controls/UiCtlLabelEdit.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"

#include <algorithm>

namespace {

// Combines an edit box and a rich-text label as two children of one frame. The children are
// created with the frame and later found again by their child codes, so no other state is kept.
// Messages in the edit box's range go down to it, and a range of its notifications comes back up
// under this frame's name. Layout and measuring both work from the children's own measured
// heights.
constexpr uint32_t kChildStyles = 0x300;
constexpr uint32_t kLabelOptions = 16;
constexpr uint32_t kLabelPlacement = 0x94;  // at the top left, taking its width
constexpr uint32_t kEditPlacement = 0x30;   // at the top, across the rest
// Edit-box notifications repeated to the parent (changes, keys, focus).
constexpr uint32_t kFirstRepeated = 7, kLastRepeated = 12;

// Gives 0 when there is no such child, which the callers test before using it.
FrameId Edit(FrameId frameId) {
    return FrameGetChild(frameId, UI_CTL_LABEL_EDIT_CODE_EDIT);
}
FrameId Label(FrameId frameId) {
    return FrameGetChild(frameId, UI_CTL_LABEL_EDIT_CODE_LABEL);
}

// A missing child counts as height 0, so layout and measuring work with either child alone.
float MeasuredHeight(FrameId frameId, float width, float height) {
    return frameId ? FrameMeasure(frameId, {width, height}).y : 0;
}

}  // namespace

MathVec2 UiCtlLabelEditGetLabelSize(FrameId frameId) {
    // Stays zero if the frame does not answer the message.
    MathVec2 size = {0, 0};
    FrameSend(frameId, UI_CTL_LABEL_EDIT_MSG_GET_LABEL_SIZE, nullptr, &size);
    return size;
}

int32_t UiCtlLabelEditProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        // The slot must arrive empty; the 1 merely marks the frame as created and is not a
        // pointer.
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = 1;  // nothing kept but the children
        const uintptr_t createParam = data ? *static_cast<const uintptr_t*>(data) : 0;
        // The parameter block is mandatory, although the label text inside it may be null.
        ASSERTMSG(createParam, "msg.createParam");
        const auto* param = reinterpret_cast<const UiCtlLabelEditParam*>(createParam);
        FrameCreate(frameId, param->editStyles | kChildStyles, UI_CTL_LABEL_EDIT_CODE_EDIT, UiCtlEditProc, 0,
                    nullptr);
        const FrameId label = FrameCreate(frameId, kChildStyles, UI_CTL_LABEL_EDIT_CODE_LABEL, CtlTextMlProc,
                                          reinterpret_cast<uintptr_t>(param->codedLabel), nullptr);
        FrameSend(label, CTL_TEXTML_MSG_SET_OPTIONS, reinterpret_cast<void*>(uintptr_t(kLabelOptions)), nullptr);
        // With its mouse flags cleared, the label takes no mouse input of its own.
        FrameSetMouseFlags(label, 0, 0xFFFFFFFF);
        return 0;
    }
    case FRAME_MSG_DESTROY:
        if (hdr.param)
            *hdr.param = 0;
        return 0;
    case FRAME_MSG_ENABLE:
        // Non-null data means enable. The box is switched first, and the message then goes on to
        // the base for this frame.
        if (const FrameId edit = Edit(frameId))
            FrameEnable(edit, data != nullptr);
        break;
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        // Ids 7 to 12 from the box are raised again as this frame's own, and the parent's answer
        // is returned; id 13, or anything from the label, goes to the base instead.
        if (rec && rec->childCode == UI_CTL_LABEL_EDIT_CODE_EDIT && rec->notifyId >= kFirstRepeated &&
            rec->notifyId <= kLastRepeated)
            return FrameNotify(frameId, rec->notifyId, rec->param, rec->out);
        break;
    }
    case FRAME_MSG_LAYOUT: {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec)
            return 0;
        const float w = rec->clientWidth, h = rec->clientHeight;
        const FrameId edit = Edit(frameId), label = Label(frameId);
        MathRect margins = {0, 0, w, h};
        // The label's top moves down by half of what the box is taller, so
        // the two share a centre line.
        const float lower = (MeasuredHeight(edit, w, h) - MeasuredHeight(label, w, h)) / 2;
        // A label taller than the box gives a negative value and stays at the top.
        if (lower > 0)
            FrameMarginsInset(lower, FRAME_MARGIN_EDGE_Y1, &margins);
        // The label must be placed first: it takes its width out of the margins, and the box gets
        // what remains.
        if (label)
            FramePlaceInMargins(label, kLabelPlacement, &margins, nullptr);
        margins.y1 = h;  // the box starts from the full height again, right of the label
        // Y0 is the bottom edge, so this raises the bottom by half a line and leaves no gap
        // between label and box.
        FrameMarginsInset(FrameGetFontHeight(frameId) / 2, FRAME_MARGIN_EDGE_Y0, &margins);
        if (edit)
            FramePlaceInMargins(edit, kEditPlacement, &margins, nullptr);
        return 1;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        // The base runs first so that the size written below replaces whatever it put there.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (!rec || !rec->desired)
            return result;
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = std::max(MeasuredHeight(Edit(frameId), rec->availableWidth, rec->availableHeight),
                                   MeasuredHeight(Label(frameId), rec->availableWidth, rec->availableHeight));
        return 1;
    }
    case UI_CTL_LABEL_EDIT_MSG_GET_LABEL_SIZE:
        if (out)
            *static_cast<MathVec2*>(out) = Label(frameId) ? FrameMeasureUnconstrained(Label(frameId)) : MathVec2{0, 0};
        return 1;
    case UI_CTL_LABEL_EDIT_MSG_SET_LABEL_COLOR:
        // A missing label or null data is ignored, yet the message still counts as answered.
        if (const FrameId label = Label(frameId); label && data)
            FrameSend(label, CTL_TEXTML_MSG_SET_THIRD_COLOR, data, nullptr);
        return 1;
    default:
        // Ids 84 to 95 go to the box and its result is returned; without a box they go to the
        // base.
        if (hdr.msgId >= UI_CTL_LABEL_EDIT_MSG_FIRST_FORWARDED && hdr.msgId <= UI_CTL_LABEL_EDIT_MSG_LAST_FORWARDED)
            if (const FrameId edit = Edit(frameId))
                return FrameSend(edit, hdr.msgId, data, out);
        break;
    }
    return FrameCallBase(hdr, data, out);
}
