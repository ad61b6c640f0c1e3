/*
 * Builds and runs a modal message dialog: icon, scrolling text, optional check box and a button
 * set chosen by style bits. DlgMsgProc dispatches the messages; creation makes the children, then
 * POST_CREATE lets a subclass supply skins. Measure and Layout both start from MeasureParts and
 * must use the same gaps, or the text gets another height than was reserved. A button click or
 * link goes to the parent through Choose, which then destroys the dialog unless a style keeps it
 * open. The image list is one static handle shared by the dialogs.
 */
#include "Engine/Dialog/DlgMsg.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"

#include <algorithm>

namespace {

HFrameImageList s_imageList;
bool s_shutdownHandler;

void OnShutdown(const EventInfo&, const void*) {
    DlgMsgReleaseImageList();
}

// Buttons of the set, in the order the layout places them from the right.
constexpr uint32_t kButtonOrder[] = {DLG_MSG_CODE_CANCEL, DLG_MSG_CODE_OK, DLG_MSG_CODE_NO, DLG_MSG_CODE_YES};
// Children whose size changes lay the dialog out again.
constexpr uint32_t kParentStyles = uint32_t(FRAME_STYLE_PARENT_LAYOUT) | uint32_t(FRAME_STYLE_PARENT_MEASURE);
constexpr uint32_t kButtonStyles = uint32_t(CTL_BTN_STYLE_NO_BOX) | uint32_t(CTL_BTN_STYLE_WIDTH_4_5) | kParentStyles;
constexpr float kGapLeftOfText = 10;   // between the icon and the message
constexpr float kGapRightOfText = 20;  // right of the message when there is an icon
constexpr float kGapAboveText = 10;
constexpr float kGapAboveCheck = 10;

FrameId Child(FrameId frameId, uint32_t code) {
    return FrameGetChild(frameId, code);
}

FrameId TextControl(FrameId frameId) {
    const FrameId view = Child(frameId, DLG_MSG_CODE_TEXT);
    return view ? CtlViewGetContentFrame(view) : 0;
}

void MakeButton(FrameId frameId, uint32_t code, uint32_t styles) {
    FrameCreate(frameId, kButtonStyles | styles, code, CtlBtnProc, 0, nullptr);
}

// Creates the frames first and fills them afterwards, since text and picture go to children found
// by code. The button set is the first match of OK with Cancel, Yes with No, OK, and otherwise
// Cancel alone, so a dialog has at least one button: a lone YES bit, for example, yields just
// Cancel.
void CreateChildren(FrameId frameId, uint32_t styles, const char16_t* codedText) {
    if (styles & DLG_MSG_STYLE_ICONS)
        FrameCreate(frameId, 0, DLG_MSG_CODE_ICON, CtlImgProc, 0, nullptr);
    const FrameId view = FrameCreate(frameId, uint32_t(CTL_VIEW_STYLE_SCROLL_ON_RIGHT) | kParentStyles,
                                     DLG_MSG_CODE_TEXT, CtlViewProc, 0, nullptr);
    CtlViewCreateContent(view, 0, CtlTextMlProc, 0);

    const bool ok = styles & DLG_MSG_STYLE_BTN_OK;
    const bool yesNo = (styles & DLG_MSG_STYLE_BTN_YES) && (styles & DLG_MSG_STYLE_BTN_NO);
    const bool cancel = styles & DLG_MSG_STYLE_BTN_CANCEL;
    if (ok && cancel) {
        MakeButton(frameId, DLG_MSG_CODE_OK, CTL_BTN_STYLE_DEFAULT);
        MakeButton(frameId, DLG_MSG_CODE_CANCEL, CTL_BTN_STYLE_CANCEL);
    } else if (yesNo) {
        MakeButton(frameId, DLG_MSG_CODE_YES, CTL_BTN_STYLE_DEFAULT);
        if (cancel) {
            MakeButton(frameId, DLG_MSG_CODE_NO, 0);
            MakeButton(frameId, DLG_MSG_CODE_CANCEL, CTL_BTN_STYLE_CANCEL);
        } else {
            // Without a Cancel button, No takes the cancel role.
            MakeButton(frameId, DLG_MSG_CODE_NO, CTL_BTN_STYLE_CANCEL);
        }
    } else if (ok) {
        MakeButton(frameId, DLG_MSG_CODE_OK, CTL_BTN_STYLE_DEFAULT | CTL_BTN_STYLE_CANCEL);
    } else {
        MakeButton(frameId, DLG_MSG_CODE_CANCEL, CTL_BTN_STYLE_DEFAULT | CTL_BTN_STYLE_CANCEL);
    }
    if (styles & DLG_MSG_STYLE_BTN_CHECK)
        FrameCreate(frameId, uint32_t(CTL_BTN_STYLE_CHECK) | kParentStyles,
                    DLG_MSG_CODE_CHECK, CtlBtnProc, 0, nullptr);

    if (codedText)
        CtlTextMlSetCodedText(TextControl(frameId), codedText);

    const FrameId icon = Child(frameId, DLG_MSG_CODE_ICON);
    if (s_imageList && icon) {
        // ICON_2 wins over ICON_0 if both bits are set; index 1 is used when neither is.
        const uint32_t index = (styles & DLG_MSG_STYLE_ICON_2) ? 2 : (styles & DLG_MSG_STYLE_ICON_0) ? 0 : 1;
        MathVec2 texSize = {}, texPos = {};
        const uint32_t material = FrameImageListGetTexCoords(s_imageList, index, &texSize, &texPos);
        CtlImgSetImage(icon, material, FrameImageListGetImageDims(s_imageList), texSize, texPos);
    }
}

// The dialog's arrangement: placed into a client rectangle, or measured
// from the widths the message wraps at.
struct Arrangement {
    MathVec2 buttons[4];  // sizes in kButtonOrder, 0 for a button that is not there
    MathVec2 check;
    MathVec2 text;
    bool icon;
    bool hasCheck;
    float buttonRowWidth, buttonRowHeight;
};

MathVec2 ButtonSize(FrameId button) {
    MathVec2 size = FrameMeasure(button, {0, 0});
    size.x = std::max(size.x, DLG_MSG_BUTTON_MIN_WIDTH);
    return size;
}

// Starts from zeros, so absent children add nothing to the sums. The row is as wide as all buttons
// together, with no gap between them, and as high as the tallest.
Arrangement MeasureParts(FrameId frameId) {
    Arrangement a = {};
    for (uint32_t i = 0; i < 4; ++i) {
        if (const FrameId button = Child(frameId, kButtonOrder[i])) {
            a.buttons[i] = ButtonSize(button);
            a.buttonRowWidth += a.buttons[i].x;
            a.buttonRowHeight = std::max(a.buttonRowHeight, a.buttons[i].y);
        }
    }
    a.icon = Child(frameId, DLG_MSG_CODE_ICON) != 0;
    if (const FrameId check = Child(frameId, DLG_MSG_CODE_CHECK)) {
        a.hasCheck = true;
        a.check = FrameMeasure(check, {0, 0});
    }
    return a;
}

float IconColumn(const Arrangement& a) {
    return a.icon ? DLG_MSG_ICON_SIZE + kGapLeftOfText : 0;
}

// Space between the message and what lies below it, the check box or else the button row.
float TextGapBelow(const Arrangement& a) {
    return a.hasCheck ? 16.0f : 14.0f;
}

// The most height a message may take before it scrolls.
float MaxTextHeight() {
    // A screen height of 1000 allows 600; below about 167 the floor of 100 takes over.
    return std::max(100.0f, FrameGetScreenSize().y * 0.6f);
}

// Places children in a rectangle whose y grows upward: buttons along the bottom, check box above
// them, icon at the top left, and the text in what remains. m shrinks with each step, and the min
// and max calls stop its edges from crossing when the dialog is too small.
void Layout(FrameId frameId, float w, float h) {
    const Arrangement a = MeasureParts(frameId);
    float x = w;
    for (uint32_t i = 0; i < 4; ++i) {
        // With w 300, a Cancel of 80 and an OK of 90, Cancel lands at x 220 and OK at 130; absent
        // buttons leave no hole.
        if (const FrameId button = Child(frameId, kButtonOrder[i])) {
            x -= a.buttons[i].x;
            FrameSetRect(button, {x, 0}, a.buttons[i]);
        }
    }
    MathRect m = {0, a.buttonRowHeight, w, h};
    if (const FrameId icon = Child(frameId, DLG_MSG_CODE_ICON)) {
        FrameSetRect(icon, {m.x0, m.y1 - DLG_MSG_ICON_SIZE}, {DLG_MSG_ICON_SIZE, DLG_MSG_ICON_SIZE});
        m.x0 = std::min(m.x1, m.x0 + IconColumn(a));
    }
    if (const FrameId check = Child(frameId, DLG_MSG_CODE_CHECK)) {
        m.y0 = std::min(m.y1, m.y0 + kGapAboveCheck);
        FrameSetRect(check, {m.x0, m.y0}, {std::min(a.check.x, m.x1 - m.x0), a.check.y});
        m.y0 = std::min(m.y1, m.y0 + a.check.y);
    }
    m.y0 = std::min(m.y1, m.y0 + TextGapBelow(a));
    m.y1 = std::max(m.y0, m.y1 - kGapAboveText);
    if (a.icon)
        m.x1 = std::max(m.x0, m.x1 - kGapRightOfText);
    if (const FrameId view = Child(frameId, DLG_MSG_CODE_TEXT))
        FrameSetRect(view, {m.x0, m.y0}, {std::max(1.0f, m.x1 - m.x0), std::max(1.0f, m.y1 - m.y0)});
}

// Mirrors the gaps of Layout. With a button row 30 high, text 50 high, no icon and no check box,
// the height is 10 + 50 + 14 + 30 = 104; Layout then gives the text 44 to 94, again 50. The dialog
// minimums can raise the result.
MathVec2 Measure(FrameId frameId, uint32_t styles) {
    const Arrangement a = MeasureParts(frameId);
    const float wrap = (styles & DLG_MSG_STYLE_WIDE) ? DLG_MSG_TEXT_WIDTH_WIDE : DLG_MSG_TEXT_WIDTH;
    MathVec2 text = {0, 0};
    // The scroll view reports no more than it is offered, so long text stops at the maximum height
    // and gets a bar at layout.
    if (const FrameId view = Child(frameId, DLG_MSG_CODE_TEXT))
        text = FrameMeasure(view, {wrap, MaxTextHeight()});
    const float side = a.icon ? IconColumn(a) + kGapRightOfText : 0;
    const float width =
        std::max({a.buttonRowWidth, a.hasCheck ? IconColumn(a) + a.check.x : 0.0f, side + text.x});
    const float textColumn = kGapAboveText + text.y + TextGapBelow(a);
    float height = std::max(a.icon ? DLG_MSG_ICON_SIZE : 0.0f, textColumn);
    if (a.hasCheck)
        height += kGapAboveCheck + a.check.y;
    height += a.buttonRowHeight;
    return {std::max(width, DLG_MSG_MIN_WIDTH), std::max(height, DLG_MSG_MIN_HEIGHT)};
}

// A choice reported to the parent; the dialog then goes unless kept open or
// already destroyed by the parent.
int32_t Choose(FrameId frameId, uint32_t notifyId, uintptr_t param) {
    const int32_t result = FrameNotify(frameId, notifyId, param, nullptr);
    // Validity is tested first, because the parent's handler may have destroyed the dialog and the
    // other calls need a live id. KEEP_OPEN is read after the handler has run.
    if (FrameIsValid(frameId) && !FrameIsDestroying(frameId) &&
        !FrameTestStyles(frameId, DLG_MSG_STYLE_KEEP_OPEN))
        FrameDestroy(frameId);
    return result;
}

int32_t OnNotify(const FrameMsgHdr& hdr, const FrameNotifyRec* rec, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (rec->childCode) {
    case DLG_MSG_CODE_TEXT:
        // A link counts as a choice and closes the dialog like a button; its param goes to the
        // parent unchanged.
        if (rec->notifyId == CTL_TEXTML_NOTIFY_LINK)
            return Choose(frameId, DLG_MSG_NOTIFY_LINK, rec->param);
        break;
    case DLG_MSG_CODE_CHECK:
        // Toggling the box is reported as 1 or 0 and does not close the dialog.
        if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED || rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED)
            return FrameNotify(frameId, DLG_MSG_NOTIFY_CHECK, rec->notifyId == CTL_BTN_NOTIFY_CHECKED ? 1 : 0,
                               nullptr);
        break;
    case DLG_MSG_CODE_CANCEL:
    case DLG_MSG_CODE_NO:
    case DLG_MSG_CODE_OK:
    case DLG_MSG_CODE_YES:
        if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            const uint32_t notifyId = rec->childCode == DLG_MSG_CODE_CANCEL ? DLG_MSG_NOTIFY_CANCEL
                                      : rec->childCode == DLG_MSG_CODE_NO   ? DLG_MSG_NOTIFY_NO
                                      : rec->childCode == DLG_MSG_CODE_OK   ? DLG_MSG_NOTIFY_OK
                                                                            : DLG_MSG_NOTIFY_YES;
            return Choose(frameId, notifyId, 0);
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Shared by the buttons and the check box. An absent child or null text is ignored; a new caption
// can change the child's width, so the dialog is laid out again as well as repainted.
void SetCaption(FrameId frameId, uint32_t code, const void* data) {
    const FrameId button = Child(frameId, code);
    if (!button || !data)
        return;
    CtlBtnSetCodedText(button, static_cast<const char16_t*>(data));
    FrameInvalidate(frameId);
    FrameInvalidateLayout(frameId);
}

}  // namespace

int32_t DlgMsgProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        // The style bits are added to those already there, and the base named here is what
        // FrameCallBase reaches for messages not fully handled below.
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->baseProc = CtlDefDlgProc;
        *rec->styles |= FRAME_STYLE_MODAL | FRAME_STYLE_POPUP;
        return 0;
    }
    case FRAME_MSG_CREATE:
        // The create parameter is read through data and holds the coded text; with a null data or
        // parameter no text is set. The base runs afterwards, with the children in place.
        CreateChildren(frameId, FrameTestStyles(frameId, 0xFFFFFFFF),
                       data ? reinterpret_cast<const char16_t*>(*static_cast<uintptr_t*>(data)) : nullptr);
        break;
    case FRAME_MSG_POST_CREATE: {
        DlgMsgSkin skin = {};
        // Sent as a message so that a subclass can fill the record; fields left null cause no
        // subclassing. The handler may destroy the frame, hence the check that follows.
        FrameSend(frameId, DLG_MSG_MSG_GET_SKIN, nullptr, &skin);
        if (!FrameIsValid(frameId))
            return 0;
        if (skin.buttonProc) {
            // Relies on the button codes running consecutively from CANCEL to YES; absent buttons
            // are skipped.
            for (uint32_t code = DLG_MSG_CODE_CANCEL; code <= DLG_MSG_CODE_YES; ++code)
                if (const FrameId button = Child(frameId, code))
                    FrameSubclass(button, skin.buttonProc, 0);
        }
        if (skin.textProc)
            if (const FrameId view = Child(frameId, DLG_MSG_CODE_TEXT))
                FrameSubclass(view, skin.textProc, 0);
        break;
    }
    case FRAME_MSG_NOTIFY:
        return OnNotify(hdr, static_cast<const FrameNotifyRec*>(data), data, out);
    case FRAME_MSG_LAYOUT: {
        const FrameLayoutRec* rec = static_cast<const FrameLayoutRec*>(data);
        Layout(frameId, rec->clientWidth, rec->clientHeight);
        break;
    }
    case FRAME_MSG_MEASURE: {
        FrameMeasureRec* rec = static_cast<FrameMeasureRec*>(data);
        const MathVec2 size = Measure(frameId, hdr.styles);
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }
    case DLG_MSG_MSG_IS_CHECKED:
        ASSERTMSG(out, "isChecked");
        ASSERTMSG(FrameTestStyles(frameId, DLG_MSG_STYLE_BTN_CHECK), "FrameTestStyles(frameId, DLG_MSG_STYLE_BTN_CHECK)");
        *static_cast<uint32_t*>(out) = CtlBtnIsChecked(Child(frameId, DLG_MSG_CODE_CHECK)) ? 1 : 0;
        return 1;
    case DLG_MSG_MSG_SET_TEXT:
        if (const FrameId text = TextControl(frameId); text && data) {
            CtlTextMlSetCodedText(text, static_cast<const char16_t*>(data));
            FrameInvalidate(frameId);
            FrameInvalidateLayout(frameId);
        }
        return 1;
    case DLG_MSG_MSG_SET_CANCEL_TEXT:
        SetCaption(frameId, DLG_MSG_CODE_CANCEL, data);
        return 1;
    case DLG_MSG_MSG_SET_CHECKED:
        ASSERTMSG(FrameTestStyles(frameId, DLG_MSG_STYLE_BTN_CHECK), "FrameTestStyles(frameId, DLG_MSG_STYLE_BTN_CHECK)");
        CtlBtnSetChecked(Child(frameId, DLG_MSG_CODE_CHECK), data != nullptr);
        return 1;
    case DLG_MSG_MSG_SET_CHECK_TEXT:
        SetCaption(frameId, DLG_MSG_CODE_CHECK, data);
        return 1;
    case DLG_MSG_MSG_SET_NO_TEXT:
        SetCaption(frameId, DLG_MSG_CODE_NO, data);
        return 1;
    case DLG_MSG_MSG_SET_OK_TEXT:
        SetCaption(frameId, DLG_MSG_CODE_OK, data);
        return 1;
    case DLG_MSG_MSG_SET_YES_TEXT:
        SetCaption(frameId, DLG_MSG_CODE_YES, data);
        return 1;
    case DLG_MSG_MSG_SET_IMAGE:
        if (const FrameId icon = Child(frameId, DLG_MSG_CODE_ICON); icon && data) {
            FrameSend(icon, CTL_IMG_MSG_SET_IMAGE, data, nullptr);
            // Only repainted: the icon has a fixed size, so a new image does not move anything.
            FrameInvalidate(frameId);
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void DlgMsgSetImageList(HFrameImageList imageList) {
    ASSERTMSG(imageList, "imageList");
    // Duplicated before the old list is released, so passing in the list already held works:
    // releasing first could close the handle about to be copied. The caller keeps its own handle.
    const HFrameImageList copy = HandleFromRec<HFrameImageList>(HandleDuplicate(HandleRecOf(imageList)));
    DlgMsgReleaseImageList();
    s_imageList = copy;
    PropContext* prop = PropContextGet();
    // Without a property context holding the event slot no quit handler is added, and the list
    // stays until a call replaces or releases it.
    if (prop && prop != PROP_CONTEXT_NONE && PropGet(PROP_SLOT_EVENT)) {
        // Removing the earlier registration keeps it to one handler however often a list is set.
        if (s_shutdownHandler)
            EventRemoveHandler(EVENT_QUIT, OnShutdown);
        EventAddHandler(EVENT_QUIT, OnShutdown, 0);
        s_shutdownHandler = true;
    }
}

void DlgMsgReleaseImageList() {
    if (s_imageList)
        FrameImageListClose(s_imageList);
    s_imageList = nullptr;
}

// Lends the held handle without duplicating it; the next set or release closes it.
HFrameImageList DlgMsgGetImageList() {
    return s_imageList;
}

bool DlgMsgIsChecked(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t checked = 0;
    FrameSend(frameId, DLG_MSG_MSG_IS_CHECKED, nullptr, &checked);
    return checked != 0;
}

void DlgMsgSetChecked(FrameId frameId, bool checked) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, DLG_MSG_MSG_SET_CHECKED, reinterpret_cast<void*>(uintptr_t(checked ? 1 : 0)), nullptr);
}

void DlgMsgSetCodedText(FrameId frameId, const char16_t* codedText) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(codedText, "codedText");
    FrameSend(frameId, DLG_MSG_MSG_SET_TEXT, const_cast<char16_t*>(codedText), nullptr);
}

void DlgMsgSetCaption(FrameId frameId, uint32_t msg, const char16_t* codedText) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(codedText, "codedText");
    // Accepts the caption messages only; the range test relies on CHECK_TEXT to YES_TEXT being
    // numbered in a row.
    ASSERTMSG(msg == DLG_MSG_MSG_SET_CANCEL_TEXT || (msg >= DLG_MSG_MSG_SET_CHECK_TEXT && msg <= DLG_MSG_MSG_SET_YES_TEXT),
              "caption message");
    FrameSend(frameId, msg, const_cast<char16_t*>(codedText), nullptr);
}

void DlgMsgSetImage(FrameId frameId, const CtlImgImage& image) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, DLG_MSG_MSG_SET_IMAGE, const_cast<CtlImgImage*>(&image), nullptr);
}
