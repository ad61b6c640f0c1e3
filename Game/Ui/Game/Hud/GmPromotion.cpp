// The promotion notice (see GmPromotion.h).
#include "Game/Ui/Game/Hud/GmPromotion.h"

#include "Base/Os/OsDate.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstText.h"
#include "Game/Const/ConstTime.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/UiConstText.h"
#include "Game/Ui/Controls/UiCtlHint.h"
#include "Game/Ui/UiMsg.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kTextStyles = 0x280;
// Known only inside this file; outside callers get the state through GmPromotionGetState.
constexpr uint32_t kMsgGetState = 0x7EC40006;  // out: uintptr_t, the panel's state
// Both the measure handler and GmPromotionShow use this width, so the text is laid out the same
// whatever size a caller offers.
constexpr float kMeasureWidth = 400.0f;
// The view's notice: its styles (plain and timed), mouse flags, hint looks
// (the alternative look; the timed ones with a close button), placement and
// fade.
constexpr uint32_t kStylesPlain = 0x330, kStylesTimed = 0x320, kMouseFlags = 17;
constexpr uint32_t kHintPlain = UI_CTL_HINT_ALTERNATIVE, kHintTimed = UI_CTL_HINT_ALTERNATIVE | UI_CTL_HINT_CLOSE;
constexpr float kPlainWidth = 350.0f, kPlainHeight = 128.0f, kTimedLeft = 25.0f, kTimedTop = 198.0f;
constexpr float kFadeInSeconds = 0.5f;
constexpr uint32_t kFirstFeature = 78, kLastFeature = 97;
constexpr uint32_t kTextFlagged = 83571, kTextSuffix = 82406, kTextDismiss = 82765;
constexpr uint32_t kTextLinkTwoRetailers = 82767, kTextLinkOneRetailer = 91505;
// The promotions' values (the percentage each takes off) and the link
// values of the features that link to retailers.
constexpr uint32_t kPromotionValue[ACCOUNT_PROMOTIONS] = {10, 15, 20, 25, 30, 35, 40, 50, 25, 25};

uint32_t LinkValue(uint32_t feature) {
    switch (feature) {
    case 79: return 1;
    case 80: return 2;
    case 81: return 3;
    case 82: return 4;
    default: return 0;
    }
}

uint32_t DefaultFeatureCount(uint16_t feature) {
    return NetGameClientGetAccountFeatureCount(feature);
}
// With no current promotion, a flagged countdown keeps the promotion its message named.
uint32_t DefaultCurrentPromotion() {
    return GM_PROMOTION_NONE;
}
void DefaultOpenUrl(const char* address) {
    FrameBroadcast(UI_MSG_OPEN_URL, const_cast<char*>(address), nullptr);
}
const char* DefaultRetailer(unsigned index) {
    return index == 0 ? "https://shop.hollowmere.example/retailers/lanternhouse"
                      : "https://shop.hollowmere.example/retailers/saltmarket";
}
GmPromotionWorld Defaults() {
    return {DefaultFeatureCount, DefaultCurrentPromotion, DefaultOpenUrl, DefaultRetailer};
}
// Shared by all panels and read at each use, so a replaced world also affects panels already open.
GmPromotionWorld s_world = Defaults();

// The frame's param slot holds the state's address as an integer. Create fills it and destroy
// zeroes it, after which this gives null.
GmPromotionState* StateOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<GmPromotionState*>(*hdr.param) : nullptr;
}

// Text 1 stands in for a missing title or body, so TEXT_ID_NONE is never encoded as a parameter.
std::u16string Id(uint32_t textId) {
    return textId == TEXT_ID_NONE ? std::u16string(TextEncodeId(1)) : std::u16string(TextEncodeId(textId));
}

std::u16string HoursMinutes(float seconds) {
    ConstCodedText text;
    // The server's count may be any word: one past what a u32 holds (a float
    // of 2^32 - 1 rounds up to 2^32) is held at the largest.
    const double held = std::min(std::max(0.0, double(seconds)), 4294967295.0);
    ConstTimeFormatHoursMinutes(uint32_t(held), &text);
    return UiConstTextEncode(text);
}

// Does nothing until the text child exists. The coded string is a local, so its pointer is good
// only for the duration of the send.
void Rebuild(FrameId panel, const GmPromotionState& state) {
    if (const FrameId text = FrameGetChild(panel, GM_PROMOTION_CHILD_TEXT)) {
        const std::u16string coded = GmPromotionBuildText(state);
        FrameSend(text, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<char16_t*>(coded.c_str()), nullptr);
    }
}

// Decides whether the timer is armed again: a plain notice never counts, and an offer or countdown
// stops at zero.
bool Counts(const GmPromotionState& state) {
    return (state.type == 1 || state.type == 2) && state.remaining > 0;
}

// Feature 79 opens retailer pages 0 and 1, feature 81 only page 0, and the panel stays open. For
// the others the destroy comes last, because the panel's destroy message deletes the state
// referred to here.
void FollowLink(FrameId panel, const GmPromotionState& state) {
    if (state.feature == 79 || state.feature == 81) {
        const unsigned pages = state.feature == 79 ? 2 : 1;
        for (unsigned i = 0; i < pages; ++i)
            if (s_world.openUrl && s_world.retailerUrl)
                s_world.openUrl(s_world.retailerUrl(i));
        return;
    }
    uint32_t one = 1;
    FrameBroadcast(GM_MSG_PROMOTION_DISMISSED, &one, nullptr);
    FrameDestroy(panel);
}

}  // namespace

// The account's counts are numbered 11 below the features, so 78 asks for count 67 and 97 for 86.
// The lowest owned feature wins: owning 79 and 85 gives 79.
uint32_t GmPromotionChooseFeature() {
    for (uint32_t feature = kFirstFeature; feature <= kLastFeature; ++feature)
        if (s_world.featureCount && s_world.featureCount(uint16_t(feature - 11)))
            return feature;
    return GM_PROMOTION_DEFAULT_FEATURE;
}

// Parameter 1 is the promotion's value and 10 its title; what 11 carries depends on the type. The
// strings are kept in locals because the parameters are built from their pointers. The function
// reads only the state passed in, so it can be called without a panel.
std::u16string GmPromotionBuildText(const GmPromotionState& s) {
    // An index outside the tables falls back to promotion 0, whose value is 10, before it is used
    // to index the array.
    const uint32_t promotion = s.promotion < ACCOUNT_PROMOTIONS ? s.promotion : 0;
    const uint32_t value = kPromotionValue[promotion];
    const std::u16string name = Id(ConstAccountGetPromotionTitle(promotion, s.feature));
    const std::u16string detail = Id(ConstAccountGetPromotionBody(promotion, s.feature));
    const TextParam v = TextParam::Num(1, value), n = TextParam::Coded(10, name.c_str());
    TextBuffer buffer;
    bool suffix = false;
    switch (s.type) {
    case 0:
        TextEncodeTo(&buffer, ConstAccountGetPromotionText1(s.feature), {v, n, TextParam::Coded(11, detail.c_str())});
        if (s.feature == 79)
            TextAppendTo(&buffer, kTextLinkTwoRetailers, {TextParam::Num(1, LinkValue(79))});
        else if (s.feature == 81)
            TextAppendTo(&buffer, kTextLinkOneRetailer, {TextParam::Num(1, LinkValue(81))});
        break;
    case 1: {
        ConstCodedText date;
        ConstTimeFormatDateLong(OsPackedTimeToFileTime(s.expiry), &date);
        const std::u16string expiry = UiConstTextEncode(date);
        const std::u16string left = HoursMinutes(s.remaining);
        TextEncodeTo(&buffer, ConstAccountGetPromotionText2(s.feature),
                     {v, n, TextParam::Coded(11, expiry.c_str()), TextParam::Coded(12, left.c_str())});
        suffix = true;
        break;
    }
    // Type 2 lands here. A flagged countdown uses a fixed text without the time left, and its
    // break leaves the switch before suffix is set, so nothing is appended.
    default:
        if (s.flag) {
            TextEncodeTo(&buffer, kTextFlagged, {v, n, TextParam::Coded(11, detail.c_str())});
            break;
        }
        {
            // Under a minute the seconds alone, else hours and minutes.
            std::u16string left;
            // 12.4 seconds left rounds to 12 and is shown as seconds; 75 goes through
            // HoursMinutes. The max keeps a negative value from reaching the unsigned cast.
            if (s.remaining < 60) {
                ConstCodedText unit;
                ConstTimeFormatUnit({0, uint32_t(std::lround(std::max(0.0f, s.remaining)))}, &unit);
                left = UiConstTextEncode(unit);
            } else {
                left = HoursMinutes(s.remaining);
            }
            TextEncodeTo(&buffer, ConstAccountGetPromotionText3(s.feature), {v, n, TextParam::Coded(11, left.c_str())});
        }
        suffix = true;
        break;
    }
    // Feature 78 ends after its main text. The others get the body text, then the retailer link
    // for 79 and 81, or the dismiss link for the rest, matching what FollowLink does for each.
    if (suffix && s.feature != 78) {
        TextAppendTo(&buffer, kTextSuffix, {TextParam::Coded(10, detail.c_str())});
        if (s.feature == 79)
            TextAppendTo(&buffer, kTextLinkTwoRetailers, {TextParam::Num(1, LinkValue(79))});
        else if (s.feature == 81)
            TextAppendTo(&buffer, kTextLinkOneRetailer, {TextParam::Num(1, LinkValue(81))});
        else
            TextAppendIdTo(&buffer, kTextDismiss);
    }
    // The result is built from a pointer, so it ends at the buffer's first zero unit.
    return buffer.words.Ptr();
}

// The struct is copied, so the caller's need not outlive the call.
void GmPromotionSetWorld(const GmPromotionWorld* world) {
    s_world = world ? *world : Defaults();
}

// The handler owns the state from create to destroy. Cases that return answer the message
// themselves; those that break, destroy among them, go on to the base procedure.
int32_t GmPromotionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId panel = hdr.frameId;
    GmPromotionState* state = StateOf(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        // The feature is chosen once here and kept for the panel's life. The type 3 is only a
        // starting value: both branches below replace it.
        auto* fresh = new GmPromotionState{3, GmPromotionChooseFeature(), GM_PROMOTION_NONE, 0, 0, false};
        *hdr.param = reinterpret_cast<uintptr_t>(fresh);
        // data points to a word that holds the create record's address. The record is read only
        // during this message, which lets GmPromotionShow keep it on its stack.
        const auto* msg = data ? reinterpret_cast<const GmPromotionMsg*>(*static_cast<uintptr_t*>(data)) : nullptr;
        if (!msg || !msg->data || msg->type > 2) {
            LogWrite(LOG_ERROR, "Promotion notice without a known message; shown plain");
            fresh->type = 0;
        } else {
            fresh->type = msg->type;
            fresh->promotion = msg->data[0];
            if (msg->type >= 1)
                fresh->remaining = float(msg->data[1]);
            if (msg->type == 1)
                fresh->expiry = msg->data[3];
            if (msg->type == 2)
                fresh->flag = msg->data[2] != 0;
        }
        // Only a flagged countdown lets the account's current promotion replace the one in the
        // message.
        if (fresh->type == 2 && fresh->flag && s_world.currentPromotion) {
            const uint32_t current = s_world.currentPromotion();
            if (current != GM_PROMOTION_NONE)
                fresh->promotion = current;
        }
        // Checked after the replacement above, so a promotion from either source is held to the
        // tables' range.
        if (fresh->promotion >= ACCOUNT_PROMOTIONS) {
            LogWrite(LOG_ERROR, "Promotion notice: promotion %u is none of the tables'; the first shown",
                     fresh->promotion);
            fresh->promotion = 0;
        }
        // Rebuild looks the text up by its child code, so it must be created before the first
        // Rebuild.
        const FrameId text = FrameCreate(panel, kTextStyles, GM_PROMOTION_CHILD_TEXT, CtlTextMlProc, 0, nullptr);
        FrameSetMouseFlags(text, FRAME_MOUSE_LEFT, 0);
        Rebuild(panel, *fresh);
        // Armed for one second at a time; the timer handler arms it again while there is time
        // left.
        if (Counts(*fresh))
            FrameSetTimer(panel, GM_PROMOTION_TIMER, 1.0f);
        return 1;
    }
    case kMsgGetState:
        if (out)
            *static_cast<uintptr_t*>(out) = reinterpret_cast<uintptr_t>(state);
        return 1;
    // The slot is zeroed so that a later message finds null instead of the deleted state.
    case FRAME_MSG_DESTROY:
        delete state;
        *hdr.param = 0;
        break;
    case FRAME_MSG_TIMER: {
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (!rec || rec->id != GM_PROMOTION_TIMER || !state)
            break;
        // An elapsed time that is negative or not finite counts as zero, so the remaining time can
        // never grow.
        const float elapsed = std::isfinite(rec->elapsed) && rec->elapsed > 0 ? rec->elapsed : 0;
        // The measured time is taken off, not a fixed second, so late ticks do not slow the
        // countdown: 90 less 1.25 leaves 88.75. The text is rebuilt even on the tick that reaches
        // zero.
        state->remaining = std::max(0.0f, state->remaining - elapsed);
        Rebuild(panel, *state);
        if (Counts(*state))
            FrameSetTimer(panel, GM_PROMOTION_TIMER, 1.0f);
        return 1;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        if (!n || !state || n->childCode != GM_PROMOTION_CHILD_TEXT || n->notifyId != CTL_TEXTML_NOTIFY_LINK)
            break;
        // The panel may be destroyed by this call, so the state must not be read after it.
        FollowLink(panel, *state);
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        // The base procedure lays out first; the text is then stretched over the whole rectangle,
        // its size taken from the corners.
        const int32_t r = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            if (const FrameId text = FrameGetChild(panel, GM_PROMOTION_CHILD_TEXT))
                FrameSetRect(text, {rec->x0, rec->y0}, {rec->x1 - rec->x0, rec->y1 - rec->y0});
        return r;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        const FrameId text = FrameGetChild(panel, GM_PROMOTION_CHILD_TEXT);
        if (!rec || !rec->desired || !text)
            break;
        // The height of 10000 leaves the text practically unbounded, so the result is its natural
        // height at the fixed width.
        const MathVec2 size = FrameMeasure(text, {kMeasureWidth, 10000.0f});
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Gives null for a frame that is gone or does not answer. The pointer belongs to the panel and is
// good only as long as the panel lives.
const GmPromotionState* GmPromotionGetState(FrameId panel) {
    uintptr_t slot = 0;
    if (panel && FrameIsValid(panel))
        FrameSend(panel, kMsgGetState, nullptr, &slot);
    return reinterpret_cast<const GmPromotionState*>(slot);
}

FrameId GmPromotionShow(FrameId view, uint32_t msgId, const void* data) {
    // The subtraction is unsigned, so an id below the first wraps to a huge number: 0x10000146
    // gives 0xFFFFFFFF. The one test against 2 thus rejects ids on both sides.
    const uint32_t type = msgId - GM_MSG_PROMOTION_FIRST;
    if (!view || type > 2 || !data) {
        LogWrite(LOG_ERROR, "Promotion notice: broadcast 0x%08x without its words; dropped", msgId);
        return 0;
    }
    // The old notice must go first, as the new one takes the same child code. Afterwards old
    // serves only to tell whether there was one.
    const FrameId old = FrameGetChild(view, GM_VIEW_CODE_PROMOTION);
    if (old)
        FrameDestroy(old);
    const GmPromotionMsg msg = {type, static_cast<const uint32_t*>(data)};
    const FrameId panel = FrameCreate(view, type == 0 ? kStylesPlain : kStylesTimed, GM_VIEW_CODE_PROMOTION,
                                      GmPromotionProc, reinterpret_cast<uintptr_t>(&msg), nullptr);
    if (!panel)
        return 0;
    FrameSetMouseFlags(panel, kMouseFlags, 0);
    FrameSubclass(panel, UiCtlHintProc, type == 0 ? kHintPlain : kHintTimed);
    if (type == 0) {
        // The box is centred by extending half its size each way: -175 to 175 across and -64 to 64
        // up and down.
        FrameSetPosition(panel, {0, -kPlainWidth / 2, -kPlainHeight / 2, kPlainWidth / 2, kPlainHeight / 2});
    } else {
        // Measured after the hint procedure is attached, so that it can take part in the size.
        MathVec2 size = FrameMeasure(panel, {kMeasureWidth, 10000.0f});
        // Written as a negated test so that a size that is not a number also falls back to the
        // plain box.
        if (!(size.x > 0 && size.y > 0))
            size = {kPlainWidth, kPlainHeight};
        // kTimedTop is the upper edge, so a taller notice grows downwards: a height of 100 spans
        // 98 to 198.
        FrameSetPosition(panel, {FRAME_ANCHOR_X_NEAR | FRAME_ANCHOR_Y_NEAR, kTimedLeft, kTimedTop - size.y,
                                 kTimedLeft + size.x, kTimedTop});
    }
    // A replacement appears at full opacity at once, so repeated broadcasts do not make the notice
    // flicker.
    if (!old)
        FrameFadeOpacity(panel, 0.0f, 1.0f, kFadeInSeconds, FRAME_FADE_FROM_SOURCE);
    return panel;
}
