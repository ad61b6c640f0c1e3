// The bundle element (see GmBundle.h).
#include "Game/Ui/Game/Hud/GmBundle.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharObj.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <algorithm>

namespace {

using namespace gm_combat;

// GmBundleProc allocates a Bundle when the frame is created, keeps its pointer in the frame's
// param slot and frees it on destruction. Creation and the taken and dropped broadcasts both
// change the carried item through Set, which decides whether Show has to enable and fade the
// button. A click just asks the world to drop the bundle: the stored item and the button stay as
// they are until the dropped broadcast arrives.
constexpr uint32_t kButtonStyles = 0x40380;
constexpr uint32_t kMsgGetItem = 0x7EC40601;

struct Bundle {
    FrameId frame = 0;
    uint32_t item = 0;
};

FrameId Button(const Bundle& b) {
    return FrameGetChild(b.frame, GM_BUNDLE_CODE_BUTTON);
}

// The enabled state changes at once while the opacity takes the fade time, so a button on its way
// out is already disabled.
void Show(const Bundle& b, bool on) {
    const FrameId button = Button(b);
    if (!button)
        return;
    FrameEnable(button, on);
    FrameFadeOpacity(button, on ? 0.0f : 1.0f, on ? 1.0f : 0.0f, GM_BUNDLE_FADE_SECONDS,
                     FRAME_FADE_FROM_SOURCE);
}

// A second bundle while one is carried only changes the id: no new fade.
void Set(Bundle& b, uint32_t item) {
    // Show runs just when the item goes between zero and nonzero: 0 to 70 fades in, 70 to 71 is
    // stored alone, 71 to 0 fades out, and 0 to 0 does nothing.
    if (!b.item && item)
        Show(b, true);
    else if (b.item && !item)
        Show(b, false);
    b.item = item;
}

}  // namespace

int32_t GmBundleProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    auto* b = reinterpret_cast<Bundle*>(*hdr.param);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            b = new Bundle;
            b->frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(b);
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            const FrameId button =
                FrameCreate(hdr.frameId, kButtonStyles, GM_BUNDLE_CODE_BUTTON, UiCtlBtnProc, 0, nullptr);
            CtlBtnSetCodedText(button, TextEncodeId(GM_BUNDLE_TEXT_DROP));
            // The hidden state is set before Set runs, since Set leaves the button untouched when
            // nothing is carried.
            FrameEnable(button, false);
            FrameSetOpacity(button, 0);
            // A bundle picked up before this frame existed is read here, because the broadcasts
            // are registered just below.
            Set(*b, BundleOf(ControlledAgent()));
            FrameRegisterMsg(hdr.frameId, CHAR_MSG_BUNDLE_TAKEN);
            FrameRegisterMsg(hdr.frameId, CHAR_MSG_BUNDLE_DROPPED);
            return 1;
        }
        case FRAME_MSG_DESTROY:
            // The second switch has no case for this message, so the freed b is not read again
            // before the base gets the call.
            delete b;
            *hdr.param = 0;
            break;
        default:
            break;
    }
    if (!b)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case kMsgGetItem:
            if (out)
                *static_cast<uint32_t*>(out) = b->item;
            return 1;
        case FRAME_MSG_NOTIFY: {
            const auto* n = static_cast<const FrameNotifyRec*>(data);
            if (n && n->childCode == GM_BUNDLE_CODE_BUTTON && n->notifyId == CTL_BTN_NOTIFY_CLICK) {
                DropBundle();
                return 1;
            }
            break;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            const FrameId button = Button(*b);
            if (!rec || !rec->desired || !button)
                return 1;
            const MathVec2 size = FrameMeasure(button, {rec->availableWidth, rec->availableHeight});
            // The width is at least all that is offered and the height is the button's own: 160
            // available and a button of 90 by 24 give 160 by 24.
            rec->desired[0] = std::max(rec->availableWidth, size.x);
            rec->desired[1] = size.y;
            return 1;
        }
        case FRAME_MSG_LAYOUT: {
            const int32_t r = FrameCallBase(hdr, data, out);
            const auto* rec = static_cast<const FrameLayoutRec*>(data);
            if (rec && Button(*b))
                FrameSetRect(Button(*b), {0, 0}, {rec->clientWidth, rec->clientHeight});
            return r;
        }
        case CHAR_MSG_BUNDLE_TAKEN: {
            const auto* msg = static_cast<const CharMsgAgentItem*>(data);
            // A zero agent is refused first, so it cannot match a ControlledAgent() of zero.
            if (msg && msg->agent && msg->agent == ControlledAgent())
                Set(*b, msg->item);
            return 1;
        }
        case CHAR_MSG_BUNDLE_DROPPED: {
            const auto* agent = static_cast<const uint32_t*>(data);
            if (agent && *agent && *agent == ControlledAgent())
                Set(*b, 0);
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

uint32_t GmBundleGetItem(FrameId frame) {
    uint32_t item = 0;
    // The class check keeps the private message from frames of another class; they give 0, as a
    // null frame does.
    if (frame && FrameHasClass(frame, GmBundleProc))
        FrameSend(frame, kMsgGetItem, nullptr, &item);
    return item;
}
