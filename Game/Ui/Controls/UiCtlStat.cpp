// The stat control and its small companions (see UiCtlStat.h).
#include "Game/Ui/Controls/UiCtlStat.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"

#include <algorithm>

namespace {

// Builds a stat row from two text children and implements the related small controls, all as plain
// message procedures. UiCtlStatProc creates the children, then finds them again by child code to
// lay out, measure and fill them. A signed number passes through UiCtlStatValueTextId to become
// coded text. The value child runs UiCtlStatValueProc, which is a static text with a border
// subclass and a minimum width. Messages that a procedure does not answer itself go to its base
// through FrameCallBase. Inset arrays run left, bottom, right, top.
constexpr uint32_t kNameColor = 0xFFFFEAB8;
constexpr uint32_t kValueColor = 0xFFF0F0F0;

// The value box's border: the game border with a bottom inset 2 lower.
int32_t StatBorderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The border procedure has to run first, because it fills the insets that are then adjusted.
    // Taking 2 off before the call would be overwritten.
    const int32_t result = UiCtlBorderProc(hdr, data, out);
    if (hdr.msgId == FRAME_MSG_GET_INSETS && out)
        static_cast<float*>(out)[1] -= 2;
    return result;
}

}  // namespace

// Splits a value into a sign, carried by the text id, and a magnitude. The negation is done in 64
// bits because -INT_MIN does not fit in an int32_t: INT_MIN gives text 5 with 2147483648, and -7
// gives text 5 with 7. Zero takes the non-negative text 4. The number pointer must not be null.
uint32_t UiCtlStatValueTextId(int32_t value, uint32_t* number) {
    ASSERTMSG(number, "number");
    *number = value < 0 ? uint32_t(-int64_t(value)) : uint32_t(value);
    return value < 0 ? 5 : 4;
}

int32_t UiCtlStatProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        // The frame's parameter slot must exist and still be 0. Setting it to 1 marks the control
        // as created, so a second create on the same slot trips the assertion until destroy has
        // cleared it.
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = 1;  // the control keeps nothing but its children
        const FrameId name = FrameCreate(frameId, 0x80300, UI_CTL_STAT_CODE_NAME, CtlTextProc, 0, nullptr);
        CtlTextSetColor(name, kNameColor);
        const FrameId value = FrameCreate(frameId, 0x300, UI_CTL_STAT_CODE_VALUE, UiCtlStatValueProc, 0, nullptr);
        // Sets no mouse flags and clears every one on both children.
        for (FrameId child : {name, value})
            FrameSetMouseFlags(child, 0, 0xFFFFFFFF);
        return 0;
    }
    case FRAME_MSG_DESTROY:
        if (hdr.param)
            *hdr.param = 0;
        return 0;
    case FRAME_MSG_GET_INSETS: {
        ASSERTMSG(out, "clientBorder");
        float* insets = static_cast<float*>(out);
        insets[0] = 0, insets[1] = 2, insets[2] = 0, insets[3] = 2;
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec)
            return 0;
        MathRect margins = {0, 0, rec->clientWidth, rec->clientHeight};
        // The placement flags 0x8A and 0x86 are the ones the measure case uses for the same
        // children. Change them in both cases together, or the measured size describes a different
        // arrangement from the one laid out.
        FramePlaceInMargins(FrameGetChild(frameId, UI_CTL_STAT_CODE_VALUE), 0x8A, &margins, nullptr);
        FramePlaceInMargins(FrameGetChild(frameId, UI_CTL_STAT_CODE_NAME), 0x86, &margins, nullptr);
        return 1;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return 0;
        MathRect margins = {0, 0, rec->availableWidth, rec->availableHeight};
        MathVec2 occupied = {0, 0};
        // The order matters: margins and occupied are handed by address from call to call. The
        // value claims its room first, the shrink adds the gap, and the name is measured last,
        // after which occupied holds the size for the whole row.
        FrameMarginsMeasure(FrameGetChild(frameId, UI_CTL_STAT_CODE_VALUE), 0x8A, &margins, &occupied, nullptr);
        FrameMarginsShrink(5, 8, &margins, &occupied);
        FrameMarginsMeasure(FrameGetChild(frameId, UI_CTL_STAT_CODE_NAME), 0x86, &margins, &occupied, nullptr);
        rec->desired[0] = occupied.x;
        rec->desired[1] = occupied.y;
        return 1;
    }
    case UI_CTL_STAT_MSG_SET_NAME:
        ASSERTMSG(data, "codedName");
        CtlTextSetCodedText(FrameGetChild(frameId, UI_CTL_STAT_CODE_NAME), static_cast<const char16_t*>(data));
        return 1;
    case UI_CTL_STAT_MSG_SET_VALUE_TEXT:
        ASSERTMSG(data, "codedText");
        CtlTextSetCodedText(FrameGetChild(frameId, UI_CTL_STAT_CODE_VALUE), static_cast<const char16_t*>(data));
        return 1;
    case UI_CTL_STAT_MSG_SET_VALUE: {
        uint32_t number = 0;
        // The number travels in the pointer itself, so null data is a valid 0 and there is no null
        // assertion as in the two text messages. Narrowing to 32 bits before the signed cast
        // restores the sign: 0xFFFFFFF9 becomes -7, shown as text 5 with 7.
        const uint32_t textId = UiCtlStatValueTextId(int32_t(uint32_t(uintptr_t(data))), &number);
        CtlTextSetCodedText(FrameGetChild(frameId, UI_CTL_STAT_CODE_VALUE),
                            TextEncode(textId, {TextParam::Num(TEXT_PARAM_NUM1, number)}));
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlStatValueProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= CTLTEXT_STYLE_SINGLE_LINE | CTLTEXT_STYLE_VCENTER | CTLTEXT_STYLE_HCENTER;
        *rec->baseProc = CtlTextProc;
        return 0;
    }
    case FRAME_MSG_CREATE:
        CtlTextSetColor(frameId, kValueColor);
        FrameSend(frameId, CTLTEXT_MSG_SET_TEXT_FLAGS, reinterpret_cast<void*>(uintptr_t(0x40)), nullptr);
        // The border is pushed on top of this procedure as a subclass, so StatBorderProc sees the
        // frame's messages first and passes them on through UiCtlBorderProc.
        FrameSubclass(frameId, StatBorderProc, 0);
        return 0;
    case FRAME_MSG_MEASURE: {
        // The base writes the text's natural size first, and the floor is applied to that result.
        // A width of 10 becomes 23, a width of 40 stays, and the height is left alone.
        const int32_t result = FrameCallBase(hdr, data, out);
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (rec && rec->desired)
            rec->desired[0] = std::max(rec->desired[0], UI_CTL_STAT_VALUE_MIN_WIDTH);
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlStatTextProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextProc;
        return 0;
    case FRAME_MSG_CREATE:
        FrameSetTextStyle(hdr.frameId, 3);
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlPlusBtnProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= 0x40000;
        *rec->baseProc = UiCtlBtnProc;
        *rec->baseFlags = UI_CTL_BTN_SMALL;
        // The label outlives the call: the button copies its coded text.
        static std::u16string s_plus;
        s_plus = TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"+")});
        *rec->baseParam = reinterpret_cast<uintptr_t>(s_plus.c_str());
        return 0;
    }
    case FRAME_MSG_MEASURE: {
        // The 16 is added to the width the base has just written, so the button still grows with
        // its label. The height is unchanged.
        const int32_t result = FrameCallBase(hdr, data, out);
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (rec && rec->desired)
            rec->desired[0] += 16;
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The y axis points up, so rect[3] is the frame's top edge. For {10, 10, 210, 130} the art is {15,
// 110, 205, 142}: 20 of it lies inside the frame and 12 above.
MathRect UiCtlHeaderStripArtRect(const float rect[4]) {
    return {rect[0] + 5, rect[3] - 20, rect[2] - 5, rect[3] + 12};
}

// The title keeps to the 20 inside the frame, the same height the procedure reserves as its top
// inset. For {10, 10, 210, 130} the box is {42, 110, 178, 130}. A frame narrower than 64 would
// give x0 beyond x1.
MathRect UiCtlHeaderStripTitleRect(const float rect[4]) {
    return {rect[0] + 32, rect[3] - 20, rect[2] - 32, rect[3]};
}

int32_t UiCtlHeaderStripProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (!rec)
            break;
        // A repaint names the layers wanted, so art and title are added independently. Both then
        // fall out to FrameCallBase, which lets the frame beneath the strip draw its own content
        // too.
        if (rec->layers & 0x1) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(UI_CTL_HEADER_STRIP_ART, path);
            FrameAddArtModelThirds(frameId, UiCtlHeaderStripArtRect(rec->frameRect), path, {128, 32}, 7, 0, 0,
                                   nullptr);
        }
        if (rec->layers & 0x8) {
            const char16_t* title = FrameGetTitle(frameId);
            const CtlTextOptions opts = CtlTextOpts(0x14, 0x40, UI_CTL_HEADER_STRIP_TITLE_COLOR, 1);
            FrameAddTextModels(frameId, title ? title : u"", 0xFFFFFFFF, UiCtlHeaderStripTitleRect(rec->frameRect),
                               opts.words, nullptr, nullptr, 3);
        }
        break;
    }
    case FRAME_MSG_GET_INSETS:
        // Answers without asking the base, so these insets replace the ones the frame would
        // otherwise have had.
        if (float* insets = static_cast<float*>(out))
            insets[0] = 0, insets[1] = 0, insets[2] = 0, insets[3] = 20;
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
