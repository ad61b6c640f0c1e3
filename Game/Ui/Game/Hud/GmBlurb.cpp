// The blurb panel (see GmBlurb.h).
#include "Game/Ui/Game/Hud/GmBlurb.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlSmall.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"
#include "Game/Ui/UiSound.h"

#include <algorithm>
#include <deque>

namespace {

// Stacks line frames in a panel and shows, holds and fades that panel as its queue and the
// server's broadcasts direct. A line message goes through AddLine; the panel then restarts its
// show if it is up, or asks the queue for a turn, and the queue's shown message leads to Show. The
// hold timer starts the fade, and the faded timer asks the queue to hide the panel. A line whose
// text is decoded late sends layout requests up to the panel and the queue. The kept lines are
// read from s_world once, when a panel is made, so another world must be set before that.
constexpr uint32_t kLineTextStyles = 0x200, kBulletStyles = 0x300;
constexpr uint32_t kHeadingTextStyle = 8, kLineTextStyle = 7;
constexpr uint32_t kHeadingColor = 0xFFE8C872, kLineColor = 0xFFF0F0F0;
constexpr uint32_t kLineMsgShowBullet = 84;  // data: 1 shows the bullet, 0 hides it
constexpr float kBulletSide = 13.0f, kBulletGap = 4.0f, kLineInset = 2.0f;
// Hands out a pointer to the panel's own deque, not a copy: read it at once, since the next line
// can change it and destroying the panel frees it.
constexpr uint32_t kMsgGetLines = 0x7EC40003;  // out: const std::deque<FrameId>**

GmBlurbWorld s_world = GmBlurbDefaultWorld();

// Belongs to one panel frame: made in its create message, kept in the frame's param slot and
// deleted in its destroy message.
struct PanelState {
    bool newList = false;   // the next line starts a new list
    // Set by the first line of a list and by a line that arrives while the panel is not shown.
    // Show clears it, so several lines waiting for a turn give one sound.
    bool soundDue = false;
    std::deque<FrameId> lines;
    // Not reset when the list is emptied, so a new line does not take the child code of an earlier
    // one. After three lines have been dropped from a full first list, the front line has code 4.
    uint32_t nextCode = 1;
};

// Lives on AddLine's stack. The line's proc reads it during the create message and must not keep
// the pointer.
struct LineCreate {
    const char16_t* codedText;
    uint32_t flags;
};

// The bullet flag is only a wish: a heading has no bullet child, so for it the flag changes
// nothing.
struct LineState {
    bool heading = false;
    bool bullet = true;
};

// The param slot holds the state's address as an integer. The result is null without a slot or
// with a zero in it, and T must be the type that the same proc stored.
template <class T>
T* StateOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<T*>(*hdr.param) : nullptr;
}

// The queue answers through shown, which stays 0 if nothing fills it in.
bool IsShown(FrameId panel) {
    uint32_t shown = 0;
    FrameNotify(panel, UI_FRAME_QUEUE_NOTIFY_IS_SHOWN, 0, &shown);
    return shown != 0;
}

// Both go together: a hold timer left running would cut the next show short, and a faded timer
// would hide a panel that has just come back.
void StopTimers(FrameId panel) {
    FrameKillTimer(panel, GM_BLURB_TIMER_HOLD);
    FrameKillTimer(panel, GM_BLURB_TIMER_FADED);
}

// Starts from the present opacity, so a panel caught halfway through its fade in does not jump.
// The timer runs as long as the fade, so the hide request comes when the fade ends.
void FadeAway(FrameId panel) {
    StopTimers(panel);
    FrameFadeOpacity(panel, FrameGetOpacity(panel), 0, GM_BLURB_FADE_SECONDS, 0);
    FrameSetTimer(panel, GM_BLURB_TIMER_FADED, GM_BLURB_FADE_SECONDS);
}

// Also runs for a line that joins a shown panel, and then the hold starts again: a second line
// after 20 s keeps the panel until 41 s after the first.
void Show(FrameId panel, PanelState& state) {
    LogWrite(LOG_DEBUG, "Blurb: shown with %u lines", unsigned(state.lines.size()));
    StopTimers(panel);
    FrameFadeOpacity(panel, 0, 1, GM_BLURB_FADE_SECONDS, FRAME_FADE_FROM_SOURCE);
    FrameSetTimer(panel, GM_BLURB_TIMER_HOLD, GM_BLURB_HOLD_SECONDS);
    if (state.soundDue) {
        state.soundDue = false;
        if (s_world.playSound)
            s_world.playSound(GM_BLURB_SOUND_FILE);
    }
    FrameActivatePopup(panel);
}

void Empty(PanelState& state) {
    for (FrameId line : state.lines)
        FrameDestroy(line);
    state.lines.clear();
}

// The text is checked before anything else, so a dropped line neither empties the list nor uses up
// a pending clear.
void AddLine(FrameId panel, PanelState& state, const char16_t* coded, uint32_t flags) {
    if (!coded || !coded[0]) {
        LogWrite(LOG_ERROR, "Blurb: a line without a text from the server; dropped");
        return;
    }
    // The mark is used up by one line: after a clear, line A empties the old list and line B joins
    // A.
    if (state.newList || (flags & GM_BLURB_LINE_NEW_LIST)) {
        state.newList = false;
        Empty(state);
    }
    // Taken after the emptying, so the first line of a new list also counts as a lone one and
    // makes the sound due.
    const bool wasEmpty = state.lines.empty();
    if (wasEmpty)
        state.soundDue = true;
    // The server may send lines without a clear for as long as it likes: the
    // list keeps what the character client keeps, the oldest going first.
    if (state.lines.size() >= CHAR_EVENT_LOG_MAX) {
        FrameDestroy(state.lines.front());
        state.lines.pop_front();
    }
    const LineCreate create = {coded, flags};
    const FrameId line = FrameCreate(panel, 0, state.nextCode++, GmBlurbLineProc,
                                     reinterpret_cast<uintptr_t>(&create), nullptr);
    // The list may have been emptied above and still be empty here, which is why the line message
    // checks it again after this call.
    if (!line)
        return;
    // A line starts with its bullet wanted, so only the front one needs telling: it gets 0 when it
    // comes alone and 1 when the second arrives.
    state.lines.push_back(line);
    // A lone line stands without a bullet; a list shows them all.
    FrameSend(state.lines.front(), kLineMsgShowBullet, reinterpret_cast<void*>(uintptr_t(wasEmpty ? 0 : 1)),
              nullptr);
    FrameInvalidateLayout(panel);
}

// The large height stands for no limit, so the answer is the full height of the text wrapped to
// the width.
float LineHeight(FrameId line, float width) {
    return FrameMeasure(line, {width, 10000.0f}).y;
}

void OnPanelCreate(FrameId panel, PanelState& state) {
    FrameSetMouseFlags(panel, 0, FRAME_MOUSE_DEFAULT);
    FrameRegisterMsg(panel, GM_MSG_BLURB_LINE);
    FrameRegisterMsg(panel, GM_MSG_BLURB_CLEAR);
    if (s_world.keptLine) {
        GmBlurbLine kept{};
        for (unsigned cursor = 0; s_world.keptLine(&cursor, &kept);)
            AddLine(panel, state, kept.codedText, kept.flags);
    }
    // With nothing to show, the panel gives up its turn instead of coming in blank.
    if (state.lines.empty())
        FrameNotify(panel, UI_FRAME_QUEUE_NOTIFY_FINISHED, 0, nullptr);
    FrameSetOpacity(panel, 0);
}

// The text is borrowed from the log entry, so it must be used before the log changes. AddLine uses
// it at once.
bool DefaultKeptLine(unsigned* cursor, GmBlurbLine* line) {
    const CharEventLogEntry* entry = CharCliBlurbEnum(cursor);
    if (!entry)
        return false;
    *line = {entry->text.c_str(), entry->value};
    return true;
}

void DefaultPlaySound(uint32_t fileId) {
    UiPlaySoundFile(fileId);
}

}  // namespace

GmBlurbWorld GmBlurbDefaultWorld() {
    return {DefaultKeptLine, DefaultPlaySound};
}

// The struct is copied, so the caller's may be a local; the functions it points to must stay
// callable.
void GmBlurbSetWorld(const GmBlurbWorld* world) {
    s_world = world ? *world : GmBlurbDefaultWorld();
}

int32_t GmBlurbLineProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId line = hdr.frameId;
    LineState* state = StateOf<LineState>(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        auto* created = new LineState;
        *hdr.param = reinterpret_cast<uintptr_t>(created);
        FrameSetMouseFlags(line, 0, FRAME_MOUSE_DEFAULT);
        const auto* rec = data ? reinterpret_cast<const LineCreate*>(*static_cast<uintptr_t*>(data)) : nullptr;
        created->heading = rec && (rec->flags & GM_BLURB_LINE_HEADING);
        const FrameId text = FrameCreate(line, kLineTextStyles, GM_BLURB_LINE_CHILD_TEXT, CtlTextMlProc, 0, nullptr);
        FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
        FrameSetTextStyle(text, created->heading ? kHeadingTextStyle : kLineTextStyle);
        const uint32_t color = created->heading ? kHeadingColor : kLineColor;
        FrameSend(text, CTL_TEXTML_MSG_SET_THIRD_COLOR, const_cast<uint32_t*>(&color), nullptr);
        // Layout, measure and the bullet message look for this child, so its absence is what marks
        // a heading there.
        if (!created->heading) {
            const FrameId bullet =
                FrameCreate(line, kBulletStyles, GM_BLURB_LINE_CHILD_BULLET, UiCtlBulletProc, 0, nullptr);
            FrameSetMouseFlags(bullet, 0, FRAME_MOUSE_DEFAULT);
            FrameSend(bullet, UI_CTL_BULLET_MSG_SET_DONE, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        }
        if (rec && rec->codedText)
            FrameSend(text, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<char16_t*>(rec->codedText), nullptr);
        return 1;
    }
    case FRAME_MSG_DESTROY:
        // The slot is zeroed before the base proc runs, so a message that comes later in the
        // teardown finds no state instead of a freed one.
        delete state;
        if (hdr.param)
            *hdr.param = 0;
        break;
    case FRAME_MSG_NOTIFY: {
        // The text is decoded only now: the panel and its queue measure
        // again, or the panel keeps the size of an empty line.
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        if (n && n->childCode == GM_BLURB_LINE_CHILD_TEXT && n->notifyId == CTL_TEXTML_NOTIFY_TEXT) {
            FrameInvalidateLayout(line);
            if (const FrameId panel = FrameGetParent(line)) {
                FrameInvalidateLayout(panel);
                if (const FrameId queue = FrameGetParent(panel)) {
                    FrameInvalidateLayout(queue);
                    FrameQueueLayout(queue);
                }
            }
            return 1;
        }
        break;
    }
    case kLineMsgShowBullet:
        if (state) {
            state->bullet = reinterpret_cast<uintptr_t>(data) != 0;
            if (const FrameId bullet = FrameGetChild(line, GM_BLURB_LINE_CHILD_BULLET))
                FrameShow(bullet, state->bullet);
            // The bullet takes width from the text, which may now wrap differently.
            FrameInvalidateLayout(line);
        }
        return 1;
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec || !state)
            return r;
        float x = rec->x0;
        const FrameId bullet = FrameGetChild(line, GM_BLURB_LINE_CHILD_BULLET);
        // With a bullet the text starts 13 + 4 = 17 to the right; without one it starts at the
        // left edge.
        if (bullet && state->bullet) {
            FrameSetRect(bullet, {x, rec->y0 + kLineInset + 2}, {kBulletSide, kBulletSide});
            x += kBulletSide + kBulletGap;
        }
        if (const FrameId text = FrameGetChild(line, GM_BLURB_LINE_CHILD_TEXT))
            FrameSetRect(text, {x, rec->y0 + kLineInset},
                         {std::max(0.0f, rec->x1 - x), std::max(0.0f, rec->y1 - rec->y0 - 2 * kLineInset)});
        return r;
    }
    // Uses the same bullet test as the layout, so the text is measured at the width it will get.
    // With 300 available and a bullet, the text is offered 283; if it takes 200 by 12, the line
    // asks for 217 by 17, the bullet's 13 being the taller, plus an inset of 2 above and below.
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired || !state)
            return 1;
        const bool bullet = state->bullet && FrameGetChild(line, GM_BLURB_LINE_CHILD_BULLET);
        const float bulletWidth = bullet ? kBulletSide + kBulletGap : 0;
        MathVec2 size = {0, 0};
        if (const FrameId text = FrameGetChild(line, GM_BLURB_LINE_CHILD_TEXT))
            size = FrameMeasure(text, {std::max(0.0f, rec->availableWidth - bulletWidth), rec->availableHeight});
        rec->desired[0] = bulletWidth + size.x;
        rec->desired[1] = std::max(size.y, bullet ? kBulletSide : 0.0f) + 2 * kLineInset;
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmBlurbProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId panel = hdr.frameId;
    PanelState* state = StateOf<PanelState>(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (auto* rec = static_cast<FrameClassCreateRec*>(data))
            *rec->styles |= 0x20;
        break;
    case FRAME_MSG_CREATE: {
        auto* created = new PanelState;
        *hdr.param = reinterpret_cast<uintptr_t>(created);
        // The state is already in the slot, so a message that reaches the panel during its set-up
        // finds it.
        OnPanelCreate(panel, *created);
        return 1;
    }
    case FRAME_MSG_DESTROY:
        delete state;
        if (hdr.param)
            *hdr.param = 0;
        break;
    case kMsgGetLines:
        if (out)
            *static_cast<const std::deque<FrameId>**>(out) = state ? &state->lines : nullptr;
        return 1;
    case FRAME_MSG_CLOSE:
        if (out)
            *static_cast<uint32_t*>(out) = 1;
        // Goes at once, without a fade. The list stays and no new one is marked, so the next line
        // joins the old ones.
        StopTimers(panel);
        FrameSetOpacity(panel, 0);
        FrameNotify(panel, UI_FRAME_QUEUE_NOTIFY_FINISHED, 0, nullptr);
        return 1;
    case FRAME_MSG_MOUSE_DOWN: {
        const auto* rec = static_cast<const FrameMouseRec*>(data);
        if (rec && rec->button == 0 && (rec->clickFlags & FRAME_CLICK_DOUBLE)) {
            StopTimers(panel);
            FrameSetOpacity(panel, 0);
            FrameNotify(panel, UI_FRAME_QUEUE_NOTIFY_FINISHED, 0, nullptr);
            return 1;
        }
        break;
    }
    case FRAME_MSG_TIMER: {
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (!rec)
            return 1;
        if (rec->id == GM_BLURB_TIMER_HOLD) {
            // This also kills the hold timer. The queue is told to step back as the fade begins,
            // and to hide the panel only when the faded timer fires.
            FadeAway(panel);
            FrameNotify(panel, UI_FRAME_QUEUE_NOTIFY_STEP_BACK, 0, nullptr);
        } else if (rec->id == GM_BLURB_TIMER_FADED) {
            FrameKillTimer(panel, GM_BLURB_TIMER_FADED);
            FrameNotify(panel, UI_FRAME_QUEUE_NOTIFY_HIDE, 0, nullptr);
        }
        return 1;
    }
    case UI_FRAME_QUEUE_ITEM_SHOWN:
        if (state)
            Show(panel, *state);
        return 1;
    case UI_FRAME_QUEUE_ITEM_LEAVING:
        if (out)
            *static_cast<uint32_t*>(out) = 0;
        // The fade runs on after this answer; the hide request follows from the faded timer.
        FadeAway(panel);
        return 1;
    case GM_MSG_BLURB_LINE: {
        const auto* msg = static_cast<const CharMsgTextValue*>(data);
        if (!msg || !state)
            return 1;
        AddLine(panel, *state, msg->text, msg->value);
        // True when the only line was dropped or could not be made: an empty panel must not ask
        // for a turn.
        if (state->lines.empty())
            return 1;
        if (IsShown(panel)) {
            Show(panel, *state);
        } else {
            // AddLine marks the sound only for an empty list, but the lines outlast a fade, so a
            // line that brings the panel back has to mark it here.
            state->soundDue = true;
            FrameNotify(panel, UI_FRAME_QUEUE_NOTIFY_REQUEUE, 0, nullptr);
        }
        return 1;
    }
    case GM_MSG_BLURB_CLEAR:
        // The lines are not destroyed yet, so the panel fades out with its text still on it; the
        // next line empties the list.
        if (state)
            state->newList = true;
        FadeAway(panel);
        FrameNotify(panel, UI_FRAME_QUEUE_NOTIFY_STEP_BACK, 0, nullptr);
        return 1;
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec || !state)
            return r;
        // Frames measure y upwards: the first line goes at the top and the
        // later ones below it, in the order the server sent them.
        float y = rec->y1;
        const float width = std::max(0.0f, rec->x1 - rec->x0);
        for (FrameId line : state->lines) {
            const float height = LineHeight(line, width);
            y -= height;
            FrameSetRect(line, {rec->x0, y}, {width, height});
        }
        return r;
    }
    // The panel is as wide as its widest line and as high as all of them together: with 800
    // available the lines are offered 500, and lines of 320 by 17 and 410 by 33 give 410 by 50.
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired || !state)
            return 1;
        const float width = std::min(rec->availableWidth, GM_BLURB_MAX_WIDTH);
        float height = 0, widest = 0;
        for (FrameId line : state->lines) {
            const MathVec2 size = FrameMeasure(line, {width, 10000.0f});
            widest = std::max(widest, size.x);
            height += size.y;
        }
        rec->desired[0] = std::min(widest, width);
        rec->desired[1] = height;
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Gives back the panel the queue already has, so repeated requests do no harm; 0 without a queue.
FrameId GmBlurbCreate(FrameId queue) {
    if (!queue)
        return 0;
    if (const FrameId panel = FrameGetChild(queue, GM_BLURB_PANEL_CODE))
        return panel;
    return UiFrameQueueEnqueue(queue, 0, GM_BLURB_PANEL_CODE, GmBlurbProc, 0);
}

// The state is reached by message, so an invalid panel simply leaves the pointer null and counts
// as 0 lines.
uint32_t GmBlurbLineCount(FrameId panel) {
    const std::deque<FrameId>* lines = nullptr;
    if (panel && FrameIsValid(panel))
        FrameSend(panel, kMsgGetLines, nullptr, &lines);
    return lines ? uint32_t(lines->size()) : 0;
}

// Index 0 is the oldest line; an index past the end gives 0.
FrameId GmBlurbLineAt(FrameId panel, uint32_t index) {
    const std::deque<FrameId>* lines = nullptr;
    if (panel && FrameIsValid(panel))
        FrameSend(panel, kMsgGetLines, nullptr, &lines);
    return lines && index < lines->size() ? (*lines)[index] : 0;
}

// Takes the frame queue's proc as its base and steps in only for an enqueue request without a
// class; other messages go on to the base.
int32_t GmBlurbQueueProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (auto* rec = static_cast<FrameClassCreateRec*>(data); rec && rec->baseProc)
            *rec->baseProc = UiFrameQueueProc;
        break;
    case UI_FRAME_QUEUE_MSG_ENQUEUE: {
        // The view asks its blurb queue to build its item with a request
        // that names no class (it carries four zero words, so only the
        // words up to the class are read).
        const auto* request = static_cast<const UiPlacementItemRequest*>(data);
        if (request && !request->proc) {
            const FrameId panel = GmBlurbCreate(hdr.frameId);
            if (out)
                *static_cast<FrameId*>(out) = panel;
            return 1;
        }
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
