// The target frame (see GmAgentSelection.h).
#include "Game/Ui/Game/Hud/GmAgentSelection.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Game/Hud/GmAgentStatus.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <algorithm>

namespace {

using namespace gm_combat;

// Shows the target the player picked by hand, as a status control over a tinted backdrop with a
// clear button on top. ShowTarget runs at creation and on each target change: it hands the target
// to the status child, works out the tint and shows or hides the three children. A click on the
// clear button only sets the target to 0; the display follows when the target-changed message
// arrives. The button's images are one list shared by its whole class, opened when the class is
// registered and closed when it is unregistered.
constexpr uint32_t kMsgGetBackdrop = 0x7EC40301;
constexpr float kButtonSide = 16;

// Lives on the heap from create to destroy; the frame's parameter word holds its address.
struct Selection {
    uint32_t backdrop = 0;
};

void ShowChildren(FrameId frame, bool show) {
    for (uint32_t code : {GM_TARGET_CODE_STATUS, GM_TARGET_CODE_BACKDROP, GM_TARGET_CODE_CLEAR})
        if (const FrameId child = FrameGetChild(frame, code))
            FrameShow(child, show);
}

void ShowTarget(FrameId frame, Selection& sel) {
    const uint32_t target = Target();
    const FrameId status = FrameGetChild(frame, GM_TARGET_CODE_STATUS);
    // The status child is told before the checks below, so it also follows a target that stays
    // hidden, and drops its old agent when the target becomes 0. The address is that of a local,
    // good only during the send.
    if (status)
        FrameSend(status, AGENT_STATUS_MSG_SET_AGENT, const_cast<uint32_t*>(&target), nullptr);
    // A target that was not picked by hand is not shown: with Target() at 200 and ManualTarget()
    // at 0, the children hide.
    if (!target || !ManualTarget()) {
        ShowChildren(frame, false);
        return;
    }
    // A status already on screen means one target replaced another, which gets a short fade up
    // from 0.65; a first appearance starts at full opacity. This has to come before ShowChildren,
    // or each target would count as a replacement.
    if (status) {
        if (FrameIsShown(status))
            FrameFadeOpacity(status, 0.65f, 1.0f, 0.25f, 0);
        else
            FrameFadeOpacity(status, 1.0f, 1.0f, 0, 0);
    }
    sel.backdrop = GmAgentSelectionBackdrop(target);
    if (const FrameId backdrop = FrameGetChild(frame, GM_TARGET_CODE_BACKDROP))
        FrameSend(backdrop, UI_CTL_DLG_MSG_SET_TINT, &sel.backdrop, nullptr);
    ShowChildren(frame, true);
}

void Layout(FrameId frame, float width, float height) {
    if (width <= 0 || height <= 0)
        return;
    // A 200 x 40 area leaves x 7 to 193 and y 9 to 31, or 3 to 197 and 3 to 37 in the compact
    // style. An area 10 wide would put the left edge at 7 and the right at 3, so the children keep
    // their old places.
    MathRect margins = {0, 0, width, height};
    const bool compact = FrameTestStyles(frame, GM_TARGET_STYLE_COMPACT);
    FrameMarginsInset(compact ? 3 : 7, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_X1, &margins);
    FrameMarginsInset(compact ? 3 : 9, FRAME_MARGIN_EDGE_Y0 | FRAME_MARGIN_EDGE_Y1, &margins);
    if (!MathRectIsValid(margins))
        return;
    if (const FrameId backdrop = FrameGetChild(frame, GM_TARGET_CODE_BACKDROP))
        FrameSetRect(backdrop, {0, 0}, {width, height});
    // The button goes first and takes its room from the margins; the status gets the rest. Only
    // the backdrop ignores the margins.
    if (const FrameId button = FrameGetChild(frame, GM_TARGET_CODE_CLEAR))
        FramePlaceInMargins(button, 138, &margins, nullptr);
    if (const FrameId status = FrameGetChild(frame, GM_TARGET_CODE_STATUS))
        FramePlaceInMargins(status, 96, &margins, nullptr);
}

void Create(FrameId frame) {
    // The frame and its backdrop take no mouse input; the status child turns its own on when its
    // agent is set. Layers -1 and 1 put the backdrop behind the status and the button in front.
    FrameSetMouseFlags(frame, 0, 0xFFFFFFFF);
    FrameCreate(frame, 0x20100, GM_TARGET_CODE_STATUS, GmAgentStatusProc, 0, nullptr);
    const FrameId backdrop = FrameCreate(frame, 0x80, GM_TARGET_CODE_BACKDROP, UiCtlTipProc, 0, nullptr);
    FrameSetLayer(backdrop, -1);
    FrameSetMouseFlags(backdrop, 0, 0xFFFFFFFF);
    const FrameId button =
        FrameCreate(frame, 0x100, GM_TARGET_CODE_CLEAR, GmAgentSelectionClearProc, 0, nullptr);
    FrameSetLayer(button, 1);
    FrameRegisterMsg(frame, AV_MSG_TARGET_CHANGED);
}

HFrameImageList s_clearImages = nullptr;

void SetClearImage(FrameId button, uint32_t index) {
    // The index itself travels in the data pointer; it is not an address.
    FrameSend(button, CTL_BTN_MSG_SET_IMAGE_INDEX, reinterpret_cast<void*>(uintptr_t(index)), nullptr);
}

}  // namespace

uint32_t GmAgentSelectionBackdrop(uint32_t target) {
    // A result of 0 means no backdrop. World functions may be null and then count as 0, so on a
    // foes-only map without an allegiance function nobody gets a backdrop.
    const GmCombatWorld& w = GmCombatGetWorld();
    if (InOutpost() || !AgentIsValid(target) || !AgentIsCharacter(target))
        return 0;
    const uint32_t allegiance = w.allegiance ? w.allegiance(target) : 0;
    if (w.mapProfessionFlags && (w.mapProfessionFlags() & GM_TARGET_MAP_FOES_ONLY) && allegiance != 3)
        return 0;
    const uint32_t token = w.teamToken ? w.teamToken(target) : 0;
    if (token == GM_TARGET_TEAM_NONE_C || token == GM_TARGET_TEAM_NONE_N)
        return 0;
    const uint32_t rgb = w.teamColor ? w.teamColor(target) : 0;
    // The top byte is fixed at 0x80 and the team colour fills the rest: 0xFF0000 gives 0x80FF0000.
    // Even black therefore differs from 0, the value for none.
    return 0x80000000u | (rgb & 0xFFFFFF);
}

int32_t GmAgentSelectionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    auto* sel = reinterpret_cast<Selection*>(*hdr.param);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            // The record is stored before the children are made, so a message that reaches this
            // frame meanwhile already finds it.
            sel = new Selection;
            *hdr.param = reinterpret_cast<uintptr_t>(sel);
            Create(hdr.frameId);
            ShowTarget(hdr.frameId, *sel);
            return 1;
        case FRAME_MSG_DESTROY:
            // The word is cleared along with the record, so a later message finds null and goes
            // straight to the base.
            delete sel;
            *hdr.param = 0;
            break;
        default:
            break;
    }
    if (!sel)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case kMsgGetBackdrop:
            if (out)
                *static_cast<uint32_t*>(out) = sel->backdrop;
            return 1;
        case FRAME_MSG_GET_INSETS: {
            ASSERTMSG(out, "clientBorder");
            auto* insets = static_cast<float*>(out);
            insets[0] = 0, insets[1] = 1, insets[2] = 0, insets[3] = 2;
            return 1;
        }
        case FRAME_MSG_NOTIFY: {
            const auto* n = static_cast<const FrameNotifyRec*>(data);
            if (n && n->childCode == GM_TARGET_CODE_CLEAR && n->notifyId == CTL_BTN_NOTIFY_CLICK) {
                SetTarget(0);
                return 1;
            }
            break;
        }
        case FRAME_MSG_LAYOUT: {
            // The base lays out first, so the places set here are the ones that last.
            const int32_t r = FrameCallBase(hdr, data, out);
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
                Layout(hdr.frameId, rec->clientWidth, rec->clientHeight);
            return r;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (!rec || !rec->desired)
                return 1;
            // Takes the full width and a fifth of it as height, within what is available: 300 x
            // 100 gives 300 x 60, 300 x 40 gives 300 x 40.
            rec->desired[0] = rec->availableWidth;
            rec->desired[1] = std::min(0.2f * rec->availableWidth, rec->availableHeight);
            return 1;
        }
        case AV_MSG_TARGET_CHANGED:
            ShowTarget(hdr.frameId, *sel);
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// Extends the stock button: it picks the image for the mouse state and passes mouse messages on,
// so the base can still turn them into clicks.
int32_t GmAgentSelectionClearProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlBtnProc;
            return 0;
        case FRAME_MSG_CLASS_REGISTER: {
            // Registration and unregistration must alternate, or one of the two asserts fires.
            ASSERTMSG(!s_clearImages, "!s_imageList");
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(GM_TARGET_ART_CLEAR, path);
            s_clearImages = FrameImageListCreate(0, 7, 26, {16, 16}, {64, 16}, path, 3);
            break;
        }
        case FRAME_MSG_CLASS_UNREGISTER:
            ASSERTMSG(s_clearImages, "s_imageList");
            FrameImageListClose(s_clearImages);
            s_clearImages = nullptr;
            break;
        case FRAME_MSG_CREATE: {
            // The base has to build the button before it can be given an image.
            const int32_t r = FrameCallBase(hdr, data, out);
            CtlBtnSetImage(hdr.frameId, s_clearImages, 0);
            return r;
        }
        case FRAME_MSG_MOUSE_OVER:
            SetClearImage(hdr.frameId, uintptr_t(data) ? 1 : 0);
            break;
        case FRAME_MSG_MOUSE_DOWN:
            SetClearImage(hdr.frameId, 2);
            break;
        case FRAME_MSG_MOUSE_UP:
            // Goes back to the normal image even with the pointer still over the button; the lit
            // one returns with the next mouse-over message.
            SetClearImage(hdr.frameId, 0);
            break;
        case CTL_BTN_MSG_GET_METRICS: {
            // The base fills in its metrics first; zeroing the box and margins afterwards leaves
            // the whole button to the stretched image.
            const int32_t r = FrameCallBase(hdr, data, out);
            if (auto* m = static_cast<CtlBtnMetrics*>(out)) {
                m->boxHeight = m->boxWidth = m->boxGap = 0;
                m->imagePlacement = CTL_BTN_IMAGE_STRETCH;
                m->marginLeft = m->marginTop = m->marginRight = m->marginBottom = 0;
            }
            return r;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (rec && rec->desired)
                rec->desired[0] = rec->desired[1] = kButtonSide;
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

uint32_t GmAgentSelectionGetBackdrop(FrameId frame) {
    uint32_t color = 0;
    // The class check keeps the private message from frames that do not know it; for those, and
    // for a null frame, the colour stays 0.
    if (frame && FrameHasClass(frame, GmAgentSelectionProc))
        FrameSend(frame, kMsgGetBackdrop, nullptr, &color);
    return color;
}
