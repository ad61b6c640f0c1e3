// The game view's own flows (see GmViewFlows.h).
#include "Game/Ui/Game/View/GmViewFlows.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Game/Ui/Char/UiMsgBox.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewSalvage.h"
#include "Game/Ui/Game/View/GmViewTrade.h"

namespace {

// Runs the view's short-lived children: error text, full-screen world map, drop question and leave
// box. Questions are asynchronous: GmViewDropItem stores the item as the box's user value, and
// GmViewFlowNotify reads it back when the answer arrives. The world map keeps its state in its own
// frame's user value, which decides whether a show or hide starts, reverses or ignores a fade.
// State held here is the time base of the quiet period and the split dialog's opener; clock, sound
// and item access come through the route effects.
constexpr uint32_t kTimerErrorText = 0, kTimerWorldMap = 1;
constexpr uint32_t kErrorStyles = 0x24020;
constexpr uint32_t kErrorColor = 0xFFFC423B;
constexpr uint32_t kErrorTextFlags = 8;
constexpr uint32_t kErrorSound[2] = {0x8731, 0x0103};
constexpr uint32_t kWorldMapStyles = 0xA0;
constexpr uint32_t kMsgWorldMapShown = 84;
constexpr uint32_t kConfirmStyles = 0x94000, kLeaveStyles = 0x254000;
constexpr uint32_t kSplitStyles = 0x30;
constexpr uint32_t kTextLeave = 830, kTextDropWhileTrading = 1111, kTextDropSoon = 1112;
constexpr uint32_t kTextDropOk = 806, kTextDropPrompt = 807;
constexpr uint32_t kButtonYes = 25, kButtonNo = 26;
constexpr uint32_t kMsgBoxCaptionYes = 92, kMsgBoxCaptionNo = 90;
constexpr uint32_t kNotifyAccepted = 12, kNotifyWorldMapClose = 7, kNotifyBoxClosed = 7;
// A single item dropped within this long of arriving or trading asks first;
// arriving counts as 15 s in already.
constexpr uint64_t kDropQuietMs = 59999, kEnteredHeadStartMs = 15000;

// Base of the quiet period in milliseconds, not the arrival itself. An arrival at 100000 stores
// 85000, so drops ask until 144999, 45 s later; a trade stores its own time and gets the full
// minute.
uint64_t s_enteredAt = 0;
GmItemSplitOpener s_openSplit = nullptr;

const GmRouteEffects& E() {
    return GmViewGetRouteEffects();
}

// Without a clock both the noted time and the drop read 0, so no time has passed and a single item
// asks.
uint64_t Now() {
    return E().nowMs ? E().nowMs() : 0;
}

void Sound(const uint32_t sound[2]) {
    if (E().playSound)
        E().playSound(sound[0], sound[1]);
}

void Drop(uint32_t item) {
    if (E().dropItem)
        E().dropItem(item);
}

}  // namespace

void GmViewSetItemSplitOpener(GmItemSplitOpener open) {
    s_openSplit = open;
}

void GmViewShowErrorText(FrameId view, TextCodedString text) {
    if (!text)
        return;
    // The timer belongs to the view and outlives the old text. Left running, it would fade a text
    // shown 1 s later after half a second.
    if (GmViewDestroyChild(view, GM_VIEW_CODE_ERROR_TEXT))
        FrameKillTimer(view, kTimerErrorText);
    const FrameId error =
        FrameCreate(view, kErrorStyles, GM_VIEW_CODE_ERROR_TEXT, CtlTextProc, 0, u"TxtError");
    if (!error)
        return;
    FrameSetLayer(error, 1);
    CtlTextSetCodedText(error, text);
    CtlTextSetColor(error, kErrorColor);
    CtlTextSetTextFlags(error, kErrorTextFlags);
    FrameSetTimer(view, kTimerErrorText, GM_ERROR_TEXT_SECONDS);
    Sound(kErrorSound);
    FrameApplyForm(view, u"GmView-Popup");
}

void GmViewErrorTextTimeUp(FrameId view) {
    // The text stands for 1.5 s, then takes 1.5 s more to fade, and the fade itself destroys the
    // frame.
    if (const FrameId error = FrameGetChild(view, GM_VIEW_CODE_ERROR_TEXT))
        FrameFadeOpacity(error, 1.0f, 0.0f, GM_ERROR_TEXT_SECONDS, FRAME_FADE_DESTROY);
}

void GmViewShowWorldMap(FrameId view, bool show) {
    FrameId map = FrameGetChild(view, GM_VIEW_CODE_WORLD_MAP_FULL);
    // A missing map counts as closing, so one state answers both for showing and for hiding.
    const uintptr_t state = map ? FrameGetUserData(map) : GM_WORLD_MAP_CLOSING;
    if (show) {
        if (map && state != GM_WORLD_MAP_CLOSING)
            return;  // opening or open already
        // A closing map is still a child until its fade ends, so it is reused instead of a second
        // one being made under the same code.
        if (!map) {
            const FrameProc proc = GmViewGetRouteProc(GM_ROUTE_PROC_WORLD_MAP);
            if (!proc) {
                LogWrite(LOG_DEBUG, "Game view: no full-screen world map");
                return;
            }
            map = FrameCreate(view, kWorldMapStyles, GM_VIEW_CODE_WORLD_MAP_FULL, proc, 0, nullptr);
            if (!map)
                return;
            FrameSetOpacity(map, 0.0f);
        }
        // A closing map fades back in from where its fade-out is.
        FrameSetUserData(map, GM_WORLD_MAP_OPENING);
        // Flags 0 keep the frame at the end of the fade, where the fade-out of a reopened map
        // would have destroyed it.
        FrameFadeOpacity(map, 0.0f, 1.0f, GM_WORLD_MAP_FADE_SECONDS, 0);
        // When this time has run the map counts as open: its flag is set and the display hidden.
        FrameSetTimer(view, kTimerWorldMap, GM_WORLD_MAP_FADE_SECONDS);
        FrameSend(map, kMsgWorldMapShown, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        return;
    }
    if (!map || state == GM_WORLD_MAP_CLOSING)
        return;
    // A map still opening has not hidden the display yet; its timer has to stop, or it would mark
    // a closing map as open.
    if (state == GM_WORLD_MAP_OPENING) {
        FrameKillTimer(view, kTimerWorldMap);
    } else {
        GmViewSetFlags(0, GM_VIEW_FLAG_WORLD_MAP_FULL);
        // True shows again: it takes the world map's reason out of the elements' hide masks.
        GmViewSetHiddenAll(view, GM_VIEW_HIDE_WORLD_MAP, true);
    }
    FrameSend(map, kMsgWorldMapShown, nullptr, nullptr);
    FrameSetUserData(map, GM_WORLD_MAP_CLOSING);
    FrameFadeOpacity(map, 1.0f, 0.0f, GM_WORLD_MAP_FADE_SECONDS, FRAME_FADE_DESTROY);
}

void GmViewToggleWorldMap(FrameId view) {
    const FrameId map = FrameGetChild(view, GM_VIEW_CODE_WORLD_MAP_FULL);
    GmViewShowWorldMap(view, !map || FrameGetUserData(map) == GM_WORLD_MAP_CLOSING);
}

void GmViewNoteEntered() {
    const uint64_t now = Now();
    // Clamped because the times are unsigned: an arrival at 5000 would otherwise wrap to a huge
    // base. It stores 0 instead.
    s_enteredAt = now > kEnteredHeadStartMs ? now - kEnteredHeadStartMs : 0;
}

void GmViewNoteTradeCompleted() {
    s_enteredAt = Now();
}

void GmViewDropItem(FrameId view, uint32_t item) {
    const uint32_t quantity = E().itemQuantity ? E().itemQuantity(item) : 0;
    if (!quantity) {
        LogWrite(LOG_ERROR, "Game view: item %u to drop is gone", item);
        return;
    }
    // A stack goes to the split dialog without the trade or quiet-time question, since that dialog
    // asks already.
    if (quantity > 1) {
        GmViewDestroyChildren(view, GM_FLOW_CODE_DROP_SPLIT);
        if (s_openSplit)
            s_openSplit(view, GM_FLOW_CODE_DROP_SPLIT, kSplitStyles, item, kTextDropOk, kTextDropPrompt);
        return;
    }
    uint32_t text = 0;
    // The trade is checked first, so its text wins when the quiet period runs as well.
    if (GmViewTradeUnderWay(view))
        text = kTextDropWhileTrading;
    else if (Now() - s_enteredAt > kDropQuietMs)
        return Drop(item);
    else
        text = kTextDropSoon;
    // The tests read the text number as the last word of this line; keep it last.
    LogWrite(LOG_DEBUG, "Game view: asks before dropping item %u: text %u", item, text);
    const char16_t* name = E().itemName ? E().itemName(item) : nullptr;
    const TextCodedString coded =
        name ? TextEncode(text, {TextParam::Str(TEXT_PARAM_LITERAL1, name)}) : TextEncodeId(text);
    if (const FrameId box = GmViewConfirm(view, GM_FLOW_CODE_DROP_CONFIRM, kConfirmStyles, coded))
        FrameSetUserData(box, item);
}

FrameId GmViewConfirm(FrameId view, uint32_t code, uint32_t styles, TextCodedString text) {
    // Answers are told apart by child code, so two boxes of one code must not coexist.
    GmViewDestroyChildren(view, code);
    const FrameId box = UiMsgBoxCreate(view, code, styles, text);
    if (!box)
        return 0;
    UiMsgBoxSetCaption(box, kMsgBoxCaptionYes, kButtonYes);
    UiMsgBoxSetCaption(box, kMsgBoxCaptionNo, kButtonNo);
    return box;
}

void GmViewConfirmLeave(FrameId view) {
    GmViewConfirm(view, GM_FLOW_CODE_LEAVE, kLeaveStyles, TextEncodeId(kTextLeave));
}

bool GmViewFlowNotify(FrameId view, const FrameNotifyRec& rec) {
    switch (rec.childCode) {
        case GM_FLOW_CODE_DROP_CONFIRM:
            // Any other answer is consumed too and leaves the item where it is.
            if (rec.notifyId == kNotifyAccepted)
                Drop(uint32_t(FrameGetUserData(rec.childFrameId)));
            return true;
        case GM_FLOW_CODE_LEAVE:
            if (rec.notifyId == kNotifyAccepted)
                FrameBroadcast(GM_MSG_LEAVE_GAME, nullptr, nullptr);
            return true;
        case GM_VIEW_CODE_ENTRY_REFUSED:
            // Unlike its neighbours this case returns false for other notifications.
            return rec.notifyId == kNotifyBoxClosed && GmViewRouteEntryRefusedClosed(view);
        case GM_VIEW_CODE_WORLD_MAP_FULL:
            if (rec.notifyId == kNotifyWorldMapClose)
                GmViewShowWorldMap(view, false);
            return true;
        default:
            // The trade sees what the salvage flow did not take.
            return GmViewSalvageNotify(view, rec) || GmViewTradeNotify(view, rec);
    }
}
