// The hide-UI button (see UiCtlHideUi.h).
#include "Game/Ui/Controls/UiCtlHideUi.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Runs the button as a small state machine: checking it starts a delay timer, the timer starts a
// countdown driven by frame ticks, and the countdown's end hides the interface. UiCtlHideUiOnInput
// goes back to the delay from any of these stages, and unchecking or destroying the button ends
// the cycle with the interface shown. Each button's HideUi hangs on its frame's parameter slot,
// and s_instance points to the same object, because the input handler is given no frame.
constexpr uint32_t TIMER_COUNTDOWN_DELAY = 1;
const uint32_t kInputEvents[] = {EVENT_PAD_AXIS, EVENT_PAD_BUTTON_DOWN, EVENT_KEY_DOWN, EVENT_BUTTON_DOWN,
                                 EVENT_MOUSE_MOVE};

struct HideUi {
    FrameId frameId = 0;
    // Seconds left as a negative number, running from -10 up to 0.
    float countdown = 0;
    bool counting = false;
    bool watching = false;
    bool interfaceShown = true;
};

// Set in FRAME_MSG_CREATE and cleared in FRAME_MSG_DESTROY, where the object is also deleted.
HideUi* s_instance = nullptr;

void ShowRoot(bool show) {
    if (const FrameId root = FrameGetRoot())
        FrameShow(root, show);
}
UiCtlHideUiShowFunc s_showFunc = ShowRoot;

void SetLabel(const HideUi& hide, bool withTime) {
    std::u16string coded = TextEncodeId(UI_CTL_HIDE_UI_TEXT);
    if (withTime) {
        // floor rounds away from zero here, so a started second counts as whole: -9.5 gives 10,
        // shown as 00 and 10, and -0.5 gives 1.
        const long long whole = std::llabs(static_cast<long long>(std::floor(hide.countdown)));
        char16_t minutes[16], seconds[16];
        StrPrintf(minutes, 16, u"%02i", int(whole / 60));
        StrPrintf(seconds, 16, u"%02i", int(whole % 60));
        coded = TextConcat(coded.c_str(), UI_CTL_HIDE_UI_TEXT_TIME,
                           {TextParam::Str(TEXT_PARAM_LITERAL1, minutes), TextParam::Str(TEXT_PARAM_LITERAL1 + 1, seconds)});
    }
    CtlBtnSetCodedText(hide.frameId, coded.c_str());
}

void StopCounting(HideUi* hide) {
    // The registration is undone just when it was made, so callers may stop a countdown that is
    // not running.
    if (hide->counting)
        FrameUnregisterMsg(hide->frameId, FRAME_MSG_TICK);
    hide->counting = false;
}

void ShowInterface(HideUi* hide) {
    // Showing is done once per hide; without this test each input event would call s_showFunc and
    // the cursor function again.
    if (hide->interfaceShown)
        return;
    hide->interfaceShown = true;
    s_showFunc(true);
    FrameShowCursor(true);
}

// Whether this thread runs an event context whose handlers can be added.
bool EventsLive() {
    PropContext* prop = PropContextGet();
    return prop && prop != PROP_CONTEXT_NONE && PropGet(PROP_SLOT_EVENT);
}

void Watch(HideUi* hide, bool on) {
    // Repeated calls with the same value must not add the handlers twice.
    if (on == hide->watching)
        return;
    hide->watching = on;
    if (!EventsLive())
        return;  // no input arrives without the event system (headless tools and tests)
    for (uint32_t id : kInputEvents) {
        if (on)
            EventAddHandler(id, UiCtlHideUiOnInput, 1);
        else
            EventRemoveHandler(id, UiCtlHideUiOnInput);
    }
}

void OnChecked(HideUi* hide, bool checked) {
    if (checked) {
        Watch(hide, true);
        FrameKillTimer(hide->frameId, TIMER_COUNTDOWN_DELAY);
        FrameSetTimer(hide->frameId, TIMER_COUNTDOWN_DELAY, UI_CTL_HIDE_UI_DELAY);
        return;
    }
    StopCounting(hide);
    FrameKillTimer(hide->frameId, TIMER_COUNTDOWN_DELAY);
    SetLabel(*hide, false);
    Watch(hide, false);
    // Unchecked while hidden: the player asked for the interface back.
    ShowInterface(hide);
}

void OnTick(HideUi* hide, float elapsed) {
    // The negated comparison refuses NaN along with zero and negative times.
    if (!hide->counting || !(elapsed > 0))
        return;
    const float before = std::floor(hide->countdown);
    hide->countdown += elapsed;
    const float now = std::floor(hide->countdown);
    // Twenty ticks of 0.5 take -10 to 0 and end the countdown; nineteen leave -0.5, whose floor is
    // -1.
    if (now >= 0) {
        StopCounting(hide);
        SetLabel(*hide, false);
        if (hide->interfaceShown) {
            hide->interfaceShown = false;
            s_showFunc(false);
            FrameShowCursor(false);
        }
        return;
    }
    // The label is rebuilt when the whole second changes: -10 to -9.5 keeps the floor at -10, -9.5
    // to -9 moves it to -9.
    if (now != before)
        SetLabel(*hide, true);
}

HideUi* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<HideUi*>(*hdr.param) : nullptr;
}

}  // namespace

void UiCtlHideUiOnInput(const EventInfo&, const void*) {
    // FRAME_MSG_DESTROY removes the handlers through Watch before it clears s_instance, which
    // keeps this true.
    ASSERTMSG(s_instance, "ptr");
    HideUi* hide = s_instance;
    StopCounting(hide);
    SetLabel(*hide, false);
    ShowInterface(hide);
    FrameKillTimer(hide->frameId, TIMER_COUNTDOWN_DELAY);
    FrameSetTimer(hide->frameId, TIMER_COUNTDOWN_DELAY, UI_CTL_HIDE_UI_DELAY);
}

FrameId UiCtlHideUiGet() {
    return s_instance ? s_instance->frameId : 0;
}

bool UiCtlHideUiIsInterfaceHidden() {
    return s_instance && !s_instance->interfaceShown;
}

void UiCtlHideUiSetShowFunc(UiCtlHideUiShowFunc func) {
    s_showFunc = func ? func : ShowRoot;
}

int32_t UiCtlHideUiProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        FrameClassCreateRec* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= CTL_BTN_STYLE_CHECK;
        *rec->baseProc = UiCtlBtnProc;
        return 0;
    }
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!obj");
        if (s_instance) {
            const FrameId old = s_instance->frameId;
            // Destroying the old button runs its FRAME_MSG_DESTROY, which clears s_instance before
            // the new object takes its place.
            FrameDestroy(old);
            ASSERTMSG(!s_instance, "!s_instance");
        }
        HideUi* hide = new HideUi();
        hide->frameId = frameId;
        *hdr.param = reinterpret_cast<uintptr_t>(hide);
        s_instance = hide;
        SetLabel(*hide, false);
        return 0;
    }
    case FRAME_MSG_NOTIFY_PRE: {
        HideUi* hide = Object(hdr);
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (hide && rec && (rec->notifyId == CTL_BTN_NOTIFY_CHECKED || rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED))
            OnChecked(hide, rec->notifyId == CTL_BTN_NOTIFY_CHECKED);
        break;
    }
    case CTL_BTN_MSG_SET_CHECKED: {
        // The base sets the check state first. A state set this way comes without a notification,
        // so OnChecked is called here; the validity test skips it if the frame did not survive the
        // base call.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (HideUi* hide = Object(hdr); hide && FrameIsValid(frameId))
            OnChecked(hide, data != nullptr);
        return result;
    }
    case FRAME_MSG_TIMER: {
        HideUi* hide = Object(hdr);
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (!hide || !rec)
            break;
        ASSERTMSG(rec->id == TIMER_COUNTDOWN_DELAY, "timer->id == TIMER_COUNTDOWN_DELAY");
        // If a countdown is already running, a further timer leaves it alone rather than setting
        // it back to -10.
        if (CtlBtnIsChecked(frameId) && !hide->counting) {
            hide->countdown = -UI_CTL_HIDE_UI_COUNTDOWN;
            hide->counting = true;
            SetLabel(*hide, true);
            FrameRegisterMsg(frameId, FRAME_MSG_TICK);
        }
        return 0;
    }
    case FRAME_MSG_TICK:
        if (HideUi* hide = Object(hdr); hide && data)
            OnTick(hide, static_cast<const FrameTickRec*>(data)->raw);
        break;
    case FRAME_MSG_DESTROY: {
        HideUi* hide = Object(hdr);
        if (!hide)
            break;
        // Both calls use the object, so they come before the delete; the slot is then zeroed so
        // that Object returns null for later messages.
        ShowInterface(hide);
        Watch(hide, false);
        ASSERTMSG(s_instance == hide, "s_instance == this");
        s_instance = nullptr;
        delete hide;
        *hdr.param = 0;
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
