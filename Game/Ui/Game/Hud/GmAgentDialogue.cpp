// The non-player dialogue line (see GmAgentDialogue.h).
#include "Game/Ui/Game/Hud/GmAgentDialogue.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Time.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/View/GmApi.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"
#include "Game/Ui/UiSound.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kTextStyles = 0x300, kNameTextStyle = 8, kLineTextStyle = 7;
// Private to this file: GmAgentDialogueGetSeconds uses it to reach the state of a line.
constexpr uint32_t kMsgGetState = 0x7EC40004;  // out: uintptr_t, the line's state
// Used by both layout and measure, which must agree or the text gets a different height from the
// one asked for.
constexpr float kNameGap = 2.0f;

uint64_t DefaultNow() {
    return TimeGetMs();
}
void DefaultSound(uint32_t fileId) {
    UiPlaySoundFile(fileId);
}
GmDialogueWorld s_world = {DefaultNow, DefaultSound};

// One line's life: allocated on create, kept as a pointer in the frame's param slot, deleted on
// destroy. The line starts once it is shown and holdSeconds is above zero; started then blocks a
// second start, and leaving blocks both a start and a cut.
struct LineState {
    uint32_t agent = 0;
    std::u16string name, text;  // coded, terminator excluded
    float holdSeconds = 0;      // 0 until the text is read or the server gave a time
    float shownSeconds = 0;     // the timer's length once started
    uint64_t startMs = 0;
    bool started = false;
    bool leaving = false;
};

LineState* StateOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<LineState*>(*hdr.param) : nullptr;
}

// The question goes to the parent as a notify. Without a parent, or when nobody writes the answer,
// the result is 0 and counts as no.
uint32_t AskQueue(FrameId line, uint32_t notifyId) {
    uint32_t answer = 0;
    if (FrameGetParent(line))
        FrameNotify(line, notifyId, 0, &answer);
    return answer;
}

// An empty string is not sent to the control, so the create step can't count on a text notify for
// it and sets a hold time itself.
FrameId MakeText(FrameId line, uint32_t code, uint32_t style, const std::u16string& coded) {
    const FrameId text = FrameCreate(line, kTextStyles, code, CtlTextMlProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
    FrameSetTextStyle(text, style);
    if (!coded.empty())
        FrameSend(text, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<char16_t*>(coded.c_str()), nullptr);
    return text;
}

// Reached both when the queue shows the line and when its text is ready, in whichever order they
// come. The call that finds a hold time starts the line, and later calls return at once.
void Start(FrameId line, LineState& state) {
    if (state.started || state.leaving || !(state.holdSeconds > 0))
        return;
    state.started = true;
    FrameFadeOpacity(line, 0, 1, GM_DIALOGUE_FADE_SECONDS, FRAME_FADE_FROM_SOURCE);
    // A long line that others wait behind gives way sooner; otherwise the
    // fade-in's second is added to the reading time.
    const bool waiting = AskQueue(line, UI_FRAME_QUEUE_NOTIFY_SIBLING_QUEUED) != 0;
    // With the 4 s limit, a hold of 6 s gives 4 s when another line waits and 7 s when none does.
    state.shownSeconds = (waiting && state.holdSeconds > GM_DIALOGUE_HURRIED_SECONDS)
                             ? GM_DIALOGUE_HURRIED_SECONDS
                             : state.holdSeconds + 1;
    FrameKillTimer(line, GM_DIALOGUE_TIMER_DONE);
    FrameSetTimer(line, GM_DIALOGUE_TIMER_DONE, state.shownSeconds);
    if (s_world.playSound)
        s_world.playSound(GM_DIALOGUE_SOUND_FILE);
    // The chat log keeps the line; flag 1 keeps it out of speech bubbles.
    CharMsgAgentChat chat = {GM_DIALOGUE_CHAT_CHANNEL, state.name.c_str(), state.text.c_str(), state.agent, 1};
    FrameBroadcast(CHAR_MSG_AGENT_CHAT, &chat, nullptr);
    // Hurry measures the elapsed time from this moment.
    state.startMs = s_world.nowMs ? s_world.nowMs() : 0;
    LogWrite(LOG_DEBUG, "Dialogue line of agent %u shown for %.1f s", state.agent, double(state.shownSeconds));
}

// The timer is killed so the line can't end a second time. The fade begins at the present opacity,
// so a line still fading in doesn't jump, and its end destroys the frame and with it the state.
void FadeOut(FrameId line, LineState& state) {
    FrameKillTimer(line, GM_DIALOGUE_TIMER_DONE);
    state.leaving = true;
    FrameFadeOpacity(line, FrameGetOpacity(line), 0, GM_DIALOGUE_FADE_SECONDS, FRAME_FADE_DESTROY);
}

// For a line that ends by itself, so the queue has to be told. When the queue itself sends the
// line away, FadeOut alone is used. Leaving is already set when the notify goes out, so a Hurry
// caused by it does nothing.
void End(FrameId line, LineState& state) {
    FadeOut(line, state);
    FrameNotify(line, UI_FRAME_QUEUE_NOTIFY_STEP_BACK, 0, nullptr);
}

// Another line arrived behind this one: a line shown for 4 s already ends
// now; a longer one is cut to 4 s in all.
void Hurry(FrameId line, LineState& state) {
    if (!state.started || state.leaving || !AskQueue(line, UI_FRAME_QUEUE_NOTIFY_IS_SHOWN))
        return;
    const uint64_t now = s_world.nowMs ? s_world.nowMs() : 0;
    // A clock that reads earlier than the start counts as no time elapsed; the unsigned
    // subtraction would otherwise wrap to a huge value.
    const float elapsed = float(now >= state.startMs ? now - state.startMs : 0) / 1000.0f;
    if (elapsed >= GM_DIALOGUE_HURRIED_SECONDS) {
        End(line, state);
    } else if (state.shownSeconds > GM_DIALOGUE_HURRIED_SECONDS) {
        // Storing the cut length makes a further Hurry skip this branch, so the timer isn't set
        // again for each new line behind.
        state.shownSeconds = GM_DIALOGUE_HURRIED_SECONDS;
        FrameKillTimer(line, GM_DIALOGUE_TIMER_DONE);
        // Only the rest is timed: a 7 s line hurried after 1.5 s gets 2.5 s more, 4 s in all.
        FrameSetTimer(line, GM_DIALOGUE_TIMER_DONE, GM_DIALOGUE_HURRIED_SECONDS - elapsed);
    }
}

// The height is a generous bound, so the width alone limits the text. A missing child takes no
// room.
MathVec2 Measure(FrameId child, float width) {
    return child ? FrameMeasure(child, {width, 10000.0f}) : MathVec2{0, 0};
}

}  // namespace

// Null restores the defaults. A missing clock is replaced, while a missing playSound stays null
// and makes the lines silent.
void GmAgentDialogueSetWorld(const GmDialogueWorld* world) {
    s_world = world ? *world : GmDialogueWorld{DefaultNow, DefaultSound};
    if (!s_world.nowMs)
        s_world.nowMs = DefaultNow;
}

int32_t GmAgentDialogueProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId line = hdr.frameId;
    LineState* state = StateOf(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        auto* fresh = new LineState;
        *hdr.param = reinterpret_cast<uintptr_t>(fresh);
        // The data points to a word that holds the record's address, hence the two steps.
        const auto* rec = data ? reinterpret_cast<const CharMsgAgentText*>(*static_cast<uintptr_t*>(data)) : nullptr;
        if (!rec) {
            LogWrite(LOG_ERROR, "Dialogue line without its record; shown empty");
            fresh->holdSeconds = GM_DIALOGUE_HURRIED_SECONDS;
        } else {
            fresh->agent = rec->agent;
            // The strings are copied into the state, so the line doesn't need the record after
            // creation. A null pointer leaves the string empty.
            if (rec->first)
                fresh->name = rec->first;
            if (rec->second)
                fresh->text = rec->second;
            // The record's fourth word is the line's own time in
            // milliseconds (0: the text's reading time); the fifth picks
            // the queue.
            fresh->holdSeconds = float(rec->zero) / 1000.0f;
        }
        FrameSetMouseFlags(line, FRAME_MOUSE_LEFT, 0);
        FrameSetOpacity(line, 0);
        // The state slot and any given hold time are filled before the children are made, so a
        // notify sent during their creation finds them.
        MakeText(line, GM_DIALOGUE_CHILD_NAME, kNameTextStyle, fresh->name);
        MakeText(line, GM_DIALOGUE_CHILD_TEXT, kLineTextStyle, fresh->text);
        // Nothing to read: the line keeps the least time.
        if (fresh->text.empty() && !(fresh->holdSeconds > 0))
            fresh->holdSeconds = 1.0f;
        return 1;
    }
    case FRAME_MSG_DESTROY:
        delete state;
        *hdr.param = 0;
        break;
    case kMsgGetState:
        if (out)
            *static_cast<uintptr_t*>(out) = reinterpret_cast<uintptr_t>(state);
        return 1;
    case FRAME_MSG_MOUSE_DOWN: {
        const auto* mouse = static_cast<const FrameMouseRec*>(data);
        // A double click removes the line at once, without the fade or the step-back notify. The
        // state may be gone after the destroy, so nothing touches it before the return.
        if (mouse && mouse->button == 0 && (mouse->clickFlags & FRAME_CLICK_DOUBLE)) {
            FrameDestroy(line);
            return 1;
        }
        break;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        if (!n || !state || n->childCode != GM_DIALOGUE_CHILD_TEXT || n->notifyId != CTL_TEXTML_NOTIFY_TEXT)
            break;
        // A time given by the record wins; the reading time is worked out only when there is none.
        if (!(state->holdSeconds > 0)) {
            std::u16string text;
            FrameSend(n->childFrameId, CTL_TEXTML_MSG_GET_TEXT, nullptr, &text);
            state->holdSeconds = GmApiGetTextDisplaySeconds(text.c_str());
        }
        FrameInvalidateLayout(line);
        // If the queue hasn't shown the line yet, the start is left to UI_FRAME_QUEUE_ITEM_SHOWN.
        if (AskQueue(line, UI_FRAME_QUEUE_NOTIFY_IS_SHOWN))
            Start(line, *state);
        return 1;
    }
    case UI_FRAME_QUEUE_ITEM_SHOWN:
        if (state)
            Start(line, *state);
        return 1;
    case UI_FRAME_QUEUE_ITEM_LEAVING:
        if (out)
            *static_cast<uint32_t*>(out) = 0;
        if (state)
            FadeOut(line, *state);
        return 1;
    case UI_FRAME_QUEUE_ITEM_BEHIND:
        if (state)
            Hurry(line, *state);
        return 1;
    case FRAME_MSG_TIMER: {
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (!rec || rec->id != GM_DIALOGUE_TIMER_DONE || !state)
            break;
        End(line, *state);
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec)
            return r;
        // Frame coordinates grow upward: the name on top, the text below.
        const float width = std::max(0.0f, rec->x1 - rec->x0);
        const FrameId name = FrameGetChild(line, GM_DIALOGUE_CHILD_NAME);
        const FrameId text = FrameGetChild(line, GM_DIALOGUE_CHILD_TEXT);
        const float nameHeight = Measure(name, width).y;
        if (name)
            FrameSetRect(name, {rec->x0, rec->y1 - nameHeight}, {width, nameHeight});
        if (text)
            FrameSetRect(text, {rec->x0, rec->y0},
                         {width, std::max(0.0f, rec->y1 - rec->y0 - nameHeight - kNameGap)});
        return r;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            break;
        const MathVec2 name = Measure(FrameGetChild(line, GM_DIALOGUE_CHILD_NAME), rec->availableWidth);
        const MathVec2 text = Measure(FrameGetChild(line, GM_DIALOGUE_CHILD_TEXT), rec->availableWidth);
        // As wide as the wider child and as high as both with the gap, matching the stacking done
        // in layout.
        rec->desired[0] = std::max(name.x, text.x);
        rec->desired[1] = name.y + kNameGap + text.y;
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Gives 0 for an invalid frame and for a line not yet started, and the shortened time after a cut.
// The slot starts at zero, so a frame that doesn't answer also yields 0.
float GmAgentDialogueGetSeconds(FrameId line) {
    uintptr_t slot = 0;
    if (line && FrameIsValid(line))
        FrameSend(line, kMsgGetState, nullptr, &slot);
    const auto* state = reinterpret_cast<const LineState*>(slot);
    return state ? state->shownSeconds : 0;
}
