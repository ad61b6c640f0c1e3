// The mission status area (see GmMissionStatus.h).
#include "Game/Ui/Game/Hud/GmMissionStatus.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharCli.h"
#include "Game/Const/ConstTime.h"
#include "Game/Mission/MissionStores.h"
#include "Game/Mission/MissionTourn.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Score/ScoreBox.h"
#include "Game/Ui/UiConstText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Shows up to three status items and a score box on the mission display. The area procedure turns
// party and mission messages into GmStatusRecords; Show replaces the item under a given child code
// and sends it the record, from which the item builds its text, clock and buttons. A timer keeps
// the clock going, and button clicks leave as broadcasts or through s_world. Placing and measuring
// share one walk each, WalkParts inside an item and Arrange in the area, so the size asked for
// matches the layout.
constexpr uint32_t kItemStyles = 0x300, kButtonStyles = 0x40300, kClockStyles = 0x80300, kTextStyles = 0x4300;
constexpr uint32_t kItemTextStyle = 8;
constexpr float kTextMaxWidth = 300, kItemGap = 4, kButtonWidth = 100, kAreaGap = 10, kCentreGap = 5;
constexpr float kInsets[4] = {7, 9, 7, 9};
constexpr uint32_t kTextReady = 1210, kTextCancel = 24, kTextEnter = 63139;
constexpr uint32_t kTextLeaderWait = 59834, kTextUnknownName = 3;
constexpr uint32_t kMsgReady = 0x100001A5, kMsgEnter = 0x1000018A, kMsgEnterAllowed = 0x1000018B;
// Asked when the enter button is made: out non-zero while entering is refused.
constexpr uint32_t kMsgEnterRefused = 0x10000189;
constexpr float kBlinkPeriod = 0.5f;

// Any of its functions may be null, and the default leaves several so; each use tests the pointer
// first.
GmStatusWorld s_world = GmStatusDefaultWorld();

struct Item {
    // The -1 stands for no second shown yet, a value a running clock does not reach.
    GmStatusItemState state{0, GM_STATUS_TIMER_MISSION, 0.0, -1, 0};
    // Taken from the record and handed on with the ready and enter broadcasts.
    uint32_t extra = 0;
};

Item* ItemOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Item*>(*hdr.param) : nullptr;
}

// A missing child is fine, so callers need not look first.
void DestroyChild(FrameId parent, uint32_t code) {
    if (const FrameId child = FrameGetChild(parent, code))
        FrameDestroy(child);
}

FrameId MakeText(FrameId item, uint32_t code, uint32_t styles) {
    const FrameId text = FrameCreate(item, styles, code, CtlTextProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
    FrameSetTextStyle(text, kItemTextStyle);
    return text;
}

// Throws all three buttons away and makes those the flags ask for. State held by a button itself,
// such as being disabled, does not carry over.
void RebuildButtons(FrameId frame, const Item& item) {
    for (uint32_t code : {GM_STATUS_ITEM_BUTTON_READY, GM_STATUS_ITEM_BUTTON_CANCEL, GM_STATUS_ITEM_BUTTON_ENTER})
        DestroyChild(frame, code);
    const uint32_t flags = item.state.flags;
    auto make = [&](uint32_t code, uint32_t textId) {
        const FrameId button = FrameCreate(frame, kButtonStyles, code, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(button, TextEncodeId(textId));
        return button;
    };
    if (flags & GM_STATUS_FLAG_READY) {
        const FrameId ready = make(GM_STATUS_ITEM_BUTTON_READY, kTextReady);
        // Blinking exists only on the ready button; without GM_STATUS_FLAG_READY the flag has no
        // effect here.
        if (flags & GM_STATUS_FLAG_BLINK)
            FrameSend(ready, CTL_BTN_MSG_FLASH, const_cast<float*>(&kBlinkPeriod), nullptr);
    }
    if (flags & GM_STATUS_FLAG_CANCEL)
        make(GM_STATUS_ITEM_BUTTON_CANCEL, kTextCancel);
    if (flags & GM_STATUS_FLAG_ENTER) {
        const FrameId enter = make(GM_STATUS_ITEM_BUTTON_ENTER, kTextEnter);
        // Starts at 0, so the button is enabled when nobody answers the broadcast.
        uint32_t refused = 0;
        FrameBroadcast(kMsgEnterRefused, nullptr, &refused);
        FrameEnable(enter, refused == 0);
    }
    FrameQueueLayout(frame);
}

TextCodedString ClockText(int64_t seconds) {
    ConstCodedText coded;
    // Clamped before narrowing, so a negative count shows as 0 instead of wrapping to a huge time.
    ConstTimeFormatHms(uint32_t(std::clamp<int64_t>(seconds, 0, INT32_MAX)), &coded);
    return UiConstTextEncode(coded);
}

// Advances the clock by the elapsed time, refreshes its text when the shown second changes, and
// sets the timer for the next round. forced writes the text even if the second is the same.
void UpdateClock(FrameId frame, Item& item, float elapsed, bool forced) {
    GmStatusItemState& s = item.state;
    // A NaN, infinite or negative time counts as no time, which keeps s.seconds finite for the
    // rounding below.
    const double step = std::isfinite(elapsed) && elapsed > 0 ? elapsed : 0.0;
    switch (s.timerType) {
    case GM_STATUS_TIMER_DOWN:
        s.seconds = std::max(0.0, s.seconds - step);
        break;
    case GM_STATUS_TIMER_UP:
        s.seconds += step;
        break;
    case GM_STATUS_TIMER_MISSION:
        // Read anew each time rather than added up, so it cannot drift from the mission's clock.
        // Without a source it shows 0.
        s.seconds = s_world.missionClockMs ? s_world.missionClockMs() / 1000.0 : 0.0;
        break;
    default:
        // Types without a clock leave before the timer is set, so their ticking ends here.
        return;
    }
    // Rounded to the nearest second: 29.6 shows as 30, 29.4 as 29.
    const int64_t whole = std::llround(s.seconds);
    if (whole != s.shownSeconds || forced) {
        if ((s.flags & GM_STATUS_FLAG_READY) && s.timerType == GM_STATUS_TIMER_DOWN) {
            // By the seconds shown, so that it blinks as the clock shows 30.
            const uint32_t blink = double(whole) <= GM_STATUS_BLINK_SECONDS ? GM_STATUS_FLAG_BLINK : 0u;
            // Rebuilds only when the blinking changes. Doing so every second would keep replacing
            // the buttons while the player aims at them.
            if ((s.flags & GM_STATUS_FLAG_BLINK) != blink) {
                s.flags = (s.flags & ~uint32_t(GM_STATUS_FLAG_BLINK)) | blink;
                RebuildButtons(frame, item);
            }
        }
        if (const FrameId clock = FrameGetChild(frame, GM_STATUS_ITEM_CLOCK))
            CtlTextSetCodedText(clock, ClockText(whole));
        s.shownSeconds = whole;
        ++s.clockTexts;
        FrameQueueLayout(frame);
    }
    FrameSetTimer(frame, 0, GM_STATUS_TICK_SECONDS);
}

// Makes the item match a record, whether it is new or already shows another. Text and clock frames
// are reused where they exist; the buttons are always made again.
void ApplyRecord(FrameId frame, Item& item, const GmStatusRecord& rec) {
    GmStatusItemState& s = item.state;
    // Blinking is not taken from the record: UpdateClock derives it from the countdown.
    s.flags = rec.flags & ~uint32_t(GM_STATUS_FLAG_BLINK);
    item.extra = rec.extra;
    // Stops the previous record's clock, which would otherwise go on ticking when the new record
    // has none.
    FrameKillTimer(frame, 0);
    // A clock without a timer type or a countdown from 0 comes from the
    // server; both simply show what they can.
    s.timerType = rec.timerType <= GM_STATUS_TIMER_MISSION ? rec.timerType : uint32_t(GM_STATUS_TIMER_NONE);
    if (s.timerType == GM_STATUS_TIMER_NONE) {
        DestroyChild(frame, GM_STATUS_ITEM_CLOCK);
    } else {
        // Only a countdown starts from the record. Counting up starts at 0, and the mission clock
        // is read by UpdateClock below.
        s.seconds = s.timerType == GM_STATUS_TIMER_DOWN ? double(rec.clockSeconds) : 0.0;
        if (!FrameGetChild(frame, GM_STATUS_ITEM_CLOCK))
            MakeText(frame, GM_STATUS_ITEM_CLOCK, kClockStyles);
    }
    // The vote's, the notice's and the clock's texts come from the server:
    // one that is no coded string shows the item without it.
    const bool coded = rec.text && rec.text[0] && TextValidateCoded(rec.text);
    // A null or empty text is an ordinary item without text and is not logged.
    if (rec.text && rec.text[0] && !coded)
        LogWrite(LOG_ERROR, "Mission status: a text from the server that is no coded string; shown without it");
    if (coded) {
        const FrameId text = FrameGetChild(frame, GM_STATUS_ITEM_TEXT);
        CtlTextSetCodedText(text ? text : MakeText(frame, GM_STATUS_ITEM_TEXT, kTextStyles), rec.text);
    } else {
        DestroyChild(frame, GM_STATUS_ITEM_TEXT);
    }
    RebuildButtons(frame, item);
    // Comes after the buttons, since a countdown already short enough to blink rebuilds them with
    // the flag set. It is forced because a clock frame just made is empty even if the second
    // equals the one last shown.
    if (s.timerType != GM_STATUS_TIMER_NONE)
        UpdateClock(frame, item, 0, true);
    FrameQueueLayout(frame);
}

// The parts from the top down: the text (at most 300 wide), the clock,
// then the buttons 63139, 1210 and 24, each 100 wide.
template <typename Place>
float WalkParts(FrameId frame, float width, Place place) {
    // Distance from the top edge, gaps included. Text 40, clock 20 and one button 25 high give
    // tops of 0, 44 and 68 and a total of 93. With no button, the gap after the last part still
    // counts.
    float used = 0;
    auto part = [&](uint32_t code, float maxWidth, float gapAfter) {
        const FrameId child = FrameGetChild(frame, code);
        if (!child)
            return;
        MathVec2 size = FrameMeasure(child, {maxWidth, 0});
        // Takes every code up to GM_STATUS_ITEM_BUTTON_ENTER for a button and gives it the fixed
        // width, so the code of a new text part has to lie above it.
        if (code <= GM_STATUS_ITEM_BUTTON_ENTER)
            size.x = kButtonWidth;
        place(child, size, used);
        used += size.y + gapAfter;
    };
    part(GM_STATUS_ITEM_TEXT, std::min(width, kTextMaxWidth), kItemGap);
    part(GM_STATUS_ITEM_CLOCK, width, kItemGap);
    for (uint32_t code : {GM_STATUS_ITEM_BUTTON_ENTER, GM_STATUS_ITEM_BUTTON_READY, GM_STATUS_ITEM_BUTTON_CANCEL})
        part(code, kButtonWidth, 0);
    return used;
}

// The area --------------------------------------------------------------------

bool Shown(FrameId area, uint32_t code) {
    // Asks whether the item exists, not whether it is visible.
    return FrameGetChild(area, code) != 0;
}

// The score box gives way to the redirect and party wait items; the clock may stand beside it.
// Everything that adds or removes an item ends here, which also queues the layout.
void UpdateScore(FrameId area) {
    if (const FrameId score = FrameGetChild(area, GM_STATUS_CHILD_SCORE))
        FrameShow(score, !Shown(area, GM_STATUS_CHILD_REDIRECT) && !Shown(area, GM_STATUS_CHILD_PARTY_WAIT));
    FrameQueueLayout(area);
}

void Remove(FrameId area, uint32_t code) {
    DestroyChild(area, code);
    UpdateScore(area);
}

// Takes the record by value because it adds a flag. The text is only pointed to, so the caller's
// string has to last until this returns.
void Show(FrameId area, uint32_t code, GmStatusRecord rec) {
    // The old item goes first because the new one takes the same code; it starts with fresh state
    // and a fresh clock.
    DestroyChild(area, code);
    const FrameId item = FrameCreate(area, kItemStyles, code, GmMissionStatusItemProc, 0, nullptr);
    rec.flags |= GM_STATUS_FLAG_TOOLTIP;
    FrameSend(item, GM_STATUS_ITEM_MSG_RECORD, &rec, nullptr);
    UpdateScore(area);
}

bool HasText(const void* text) {
    return text && static_cast<const char16_t*>(text)[0];
}

void LeaderWait(FrameId area, uint32_t value) {
    // While this answers true the call changes nothing, not even for a value of 0.
    if (s_world.leaderWaitHidden && s_world.leaderWaitHidden())
        return;
    if (value == 0) {
        Remove(area, GM_STATUS_CHILD_REDIRECT);
        return;
    }
    // The party's data may lag the wait: an unknown leader is named by the
    // plain "unknown" text rather than waited for.
    TextCodedString name = s_world.leaderName ? s_world.leaderName() : nullptr;
    // Kept in a named string because TextEncode is given a pointer into it.
    const std::u16string leader = name && name[0] ? std::u16string(name) : std::u16string(TextEncodeId(kTextUnknownName));
    const std::u16string text(TextEncode(kTextLeaderWait, {TextParam::Coded(TEXT_PARAM_CODED1, leader.c_str())}));
    // The vote uses this same child code, so whichever of the two comes last replaces the other.
    Show(area, GM_STATUS_CHILD_REDIRECT, {0, GM_STATUS_FLAG_LEADER, text.c_str(), GM_STATUS_TIMER_NONE, 0});
}

// The lowest three bits each ask for a button: 5 gives ready and enter, 2 gives cancel alone.
// Higher bits are ignored.
uint32_t OptionFlags(uint32_t bits) {
    return ((bits & 1) ? GM_STATUS_FLAG_SELF_MESSAGE | GM_STATUS_FLAG_READY : 0u) |
           ((bits & 2) ? uint32_t(GM_STATUS_FLAG_CANCEL) : 0u) | ((bits & 4) ? uint32_t(GM_STATUS_FLAG_ENTER) : 0u);
}

MathVec2 Measure(FrameId frame, MathVec2 offered) {
    // Frame 0 measures as nothing, which lets Arrange measure a score box that is not there.
    return frame ? FrameMeasure(frame, offered) : MathVec2{0, 0};
}

// The items and the score box: side by side on the top line while the
// score box is wider than high, else stacked; the score box just below.
// All three items may show: then items 1 and 2 share the top line and the
// clock stands centred below them.
MathVec2 Arrange(FrameId area, float width, float height, bool place) {
    const FrameId redirect = FrameGetChild(area, GM_STATUS_CHILD_REDIRECT);
    const FrameId wait = FrameGetChild(area, GM_STATUS_CHILD_PARTY_WAIT);
    const FrameId clock = FrameGetChild(area, GM_STATUS_CHILD_CLOCK);
    const FrameId score = FrameGetChild(area, GM_STATUS_CHILD_SCORE);
    const bool scoreShown = score && FrameIsShown(score);
    // Measured even while hidden, because its shape picks the arrangement below.
    const MathVec2 scoreSize = Measure(score, {width, height});
    float used = 0, usedWidth = 0;
    // top counts down from the upper edge while y grows upwards: in an area 200 high, an item 30
    // high at top 0 gets y = 170. The width is tracked even when nothing is placed.
    auto put = [&](FrameId item, float x, float top, MathVec2 size) {
        if (place)
            FrameSetRect(item, {x, height - top - size.y}, size);
        usedWidth = std::max(usedWidth, x + size.x);
    };
    // A score box as high as wide, or none at all (0 by 0), leads to stacking.
    if (scoreSize.x > scoreSize.y) {
        const float centre = width / 2;
        FrameId left = 0, right = 0, below = 0;
        if (redirect && wait && clock) {
            left = redirect, right = wait, below = clock;
        } else {
            // With redirect and one other, redirect stands on the left; with wait and clock, wait
            // does.
            left = redirect ? redirect : (clock && wait ? wait : 0);
            right = redirect ? (clock ? clock : wait) : (wait && clock ? clock : 0);
        }
        const FrameId single = !left && !right ? (redirect ? redirect : wait ? wait : clock) : 0;
        float line = 0;
        if (single) {
            const MathVec2 size = Measure(single, {width, height});
            put(single, centre - size.x / 2, 0, size);
            line = size.y;
        } else {
            for (FrameId item : {left, right}) {
                if (!item)
                    continue;
                // Each side gets half the width less kCentreGap. In a width of 600 that is 295: a
                // left item 200 wide starts at x = 95 and a right one at 305, leaving 10 between
                // them.
                const MathVec2 size = Measure(item, {centre - kCentreGap, height});
                put(item, item == left ? centre - kCentreGap - size.x : centre + kCentreGap, 0, size);
                line = std::max(line, size.y);
            }
        }
        // An empty line takes no gap either, so the score box then starts at the very top.
        used = line > 0 ? line + kAreaGap : 0;
        if (below) {
            const MathVec2 size = Measure(below, {width, height});
            put(below, centre - size.x / 2, used, size);
            used += size.y + kAreaGap;
        }
    } else {
        // Stacked, the clock comes between the two others, unlike in the side-by-side case.
        for (FrameId item : {redirect, clock, wait}) {
            if (!item)
                continue;
            const MathVec2 size = Measure(item, {width, height});
            put(item, (width - size.x) / 2, used, size);
            used += size.y + kAreaGap;
        }
    }
    // A hidden score box takes no room, although its size was used above.
    if (scoreShown) {
        put(score, (width - scoreSize.x) / 2, used, scoreSize);
        used += scoreSize.y + kAreaGap;
    }
    // Never less than what was offered. When measuring, the height offered is 0, so the answer is
    // the height used: an item of 30 over a score box of 40 gives 90 with both gaps.
    return {std::max(width, usedWidth), std::max(height, used)};
}

TextCodedString DefaultLeaderName() {
    // No entry gives a null name, for which LeaderWait puts in the text for an unknown one.
    const PartyPlayerEntry* leader = PartyCliGetPlayer(0, 0);
    return leader ? CharCliPlayerGetName(leader->playerId) : nullptr;
}

uint32_t DefaultMissionClockMs() {
    uint32_t ms = 0;
    // No mission clock reads as 0.
    return MissionCliGetClock(&ms) ? ms : 0;
}

}  // namespace

GmStatusWorld GmStatusDefaultWorld() {
    return {nullptr, nullptr, nullptr, DefaultLeaderName, DefaultMissionClockMs, nullptr};
}

// Copies the struct, so the caller's need not live on. Null puts the default back.
void GmStatusSetWorld(const GmStatusWorld* world) {
    s_world = world ? *world : GmStatusDefaultWorld();
}

// Works in two stages: the first switch makes or deletes the Item, the second handles the messages
// that need one. Without an Item everything goes to the base.
int32_t GmMissionStatusItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        if (!hdr.param)
            break;
        *hdr.param = reinterpret_cast<uintptr_t>(new Item);
        FrameRegisterMsg(frame, kMsgEnterAllowed);
        return 1;
    case FRAME_MSG_DESTROY:
        delete ItemOf(hdr);
        // With the slot cleared, the lookup below finds no Item and the destroy message goes on to
        // the base.
        if (hdr.param)
            *hdr.param = 0;
        break;
    default:
        break;
    }
    Item* item = ItemOf(hdr);
    if (!item)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case GM_STATUS_ITEM_MSG_RECORD:
        if (data)
            ApplyRecord(frame, *item, *static_cast<const GmStatusRecord*>(data));
        return 1;
    case GM_STATUS_ITEM_MSG_GET:
        if (out)
            *static_cast<GmStatusItemState*>(out) = item->state;
        return 1;
    case kMsgEnterAllowed:
        // Here too 0 means entering is allowed, as in the question asked when the button is made.
        if (const FrameId enter = FrameGetChild(frame, GM_STATUS_ITEM_BUTTON_ENTER); enter && data)
            FrameEnable(enter, *static_cast<const uint32_t*>(data) == 0);
        return 1;
    case FRAME_MSG_TIMER:
        // Timer 0 is the one UpdateClock sets; other timers are left to the base.
        if (const auto* rec = static_cast<const FrameTimerRec*>(data); rec && rec->id == 0) {
            UpdateClock(frame, *item, rec->elapsed, false);
            return 1;
        }
        break;
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (!rec || rec->notifyId != CTL_BTN_NOTIFY_CLICK)
            break;
        switch (rec->childCode) {
        case GM_STATUS_ITEM_BUTTON_READY:
            FrameBroadcast(kMsgReady, &item->extra, nullptr);
            return 1;
        case GM_STATUS_ITEM_BUTTON_CANCEL:
            // Disabled at the first click, so a second one cannot send the cancel again.
            FrameEnable(rec->childFrameId, false);
            if (s_world.sendCancel)
                s_world.sendCancel();
            return 1;
        case GM_STATUS_ITEM_BUTTON_ENTER:
            FrameBroadcast(kMsgEnter, &item->extra, nullptr);
            return 1;
        default:
            break;
        }
        break;
    }
    case FRAME_MSG_GET_INSETS:
        // Only for items without the flag; Show sets it on each item it makes.
        if (!(item->state.flags & GM_STATUS_FLAG_TOOLTIP) && out) {
            std::copy(std::begin(kInsets), std::end(kInsets), static_cast<float*>(out));
            return 1;
        }
        break;
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            WalkParts(frame, rec->clientWidth, [&](FrameId child, MathVec2 size, float top) {
                // Centres each part and turns its distance from the top into a y that grows
                // upwards.
                FrameSetRect(child, {(rec->clientWidth - size.x) / 2, rec->clientHeight - top - size.y}, size);
            });
        return result;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (rec && rec->desired) {
            float width = 0;
            // No width offered means the text's own limit of 300. The callback places nothing and
            // only notes the widest part.
            const float height = WalkParts(frame, rec->availableWidth ? rec->availableWidth : kTextMaxWidth,
                                           [&](FrameId, MathVec2 size, float) { width = std::max(width, size.x); });
            rec->desired[0] = width;
            rec->desired[1] = height;
        }
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmMissionStatusProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId area = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        FrameCreate(area, 0, GM_STATUS_CHILD_SCORE, ScoreBoxPanelProc, 0, nullptr);
        FrameSetMouseFlags(area, 0, FRAME_MOUSE_DEFAULT);
        for (uint32_t msg : {uint32_t(MISSION_MSG_CLOCK_REMOVED), uint32_t(MISSION_MSG_CLOCK),
                             uint32_t(PARTY_MSG_BATTLE_LIST), uint32_t(PARTY_MSG_VOTE), uint32_t(PARTY_MSG_ENTRY_STATE),
                             uint32_t(MISSION_MSG_TOURN_NOTICE)})
            FrameRegisterMsg(area, msg);
        return 1;
    case PARTY_MSG_VOTE:
        // A vote without text is over and takes its item away. The value is both the countdown's
        // start and the sign that there is one: 0 shows no clock.
        if (const auto* rec = static_cast<const PartyMsgVote*>(data); rec && HasText(rec->text))
            Show(area, GM_STATUS_CHILD_REDIRECT,
                 {rec->value, rec->active ? uint32_t(GM_STATUS_FLAG_CANCEL) : 0u, rec->text,
                  rec->value ? uint32_t(GM_STATUS_TIMER_DOWN) : uint32_t(GM_STATUS_TIMER_NONE), 0});
        else
            Remove(area, GM_STATUS_CHILD_REDIRECT);
        return 1;
    case MISSION_MSG_TOURN_NOTICE:
        // Follows the vote's pattern in its own place, with buttons chosen by the notice's bits.
        // The index becomes the item's extra, which the ready and enter clicks send along.
        if (const auto* rec = static_cast<const MissionMsgTournNotice*>(data); rec && HasText(rec->text))
            Show(area, GM_STATUS_CHILD_PARTY_WAIT,
                 {rec->remaining, OptionFlags(rec->kind), static_cast<TextCodedString>(rec->text),
                  rec->remaining ? uint32_t(GM_STATUS_TIMER_DOWN) : uint32_t(GM_STATUS_TIMER_NONE), rec->index});
        else
            Remove(area, GM_STATUS_CHILD_PARTY_WAIT);
        return 1;
    case MISSION_MSG_CLOCK:
        if (const auto* rec = static_cast<const MissionMsgClock*>(data)) {
            const uint32_t flags = (rec->flag0 ? uint32_t(GM_STATUS_FLAG_TOOLTIP) : 0u) |
                                   (s_world.cancelAllowed && s_world.cancelAllowed() ? uint32_t(GM_STATUS_FLAG_CANCEL) : 0u);
            // A non-zero flag1 shows the text without a running clock.
            Show(area, GM_STATUS_CHILD_CLOCK,
                 {0, flags, rec->text, rec->flag1 == 0 ? uint32_t(GM_STATUS_TIMER_MISSION) : uint32_t(GM_STATUS_TIMER_NONE),
                  0});
        }
        return 1;
    case MISSION_MSG_CLOCK_REMOVED:
        Remove(area, GM_STATUS_CHILD_CLOCK);
        return 1;
    case GM_STATUS_MSG_LEADER_WAIT:
        // The value travels in the pointer itself; data is not an address here.
        LeaderWait(area, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case PARTY_MSG_BATTLE_LIST:
        if (data)
            LeaderWait(area, static_cast<const PartyMsgOn*>(data)->on);
        return 1;
    case PARTY_MSG_ENTRY_STATE:
        // Only leaving the state, on == 0, matters. It clears the shared place first, and the
        // leader's wait may then take it again.
        if (const auto* rec = static_cast<const PartyMsgOn*>(data); rec && rec->on == 0) {
            Remove(area, GM_STATUS_CHILD_REDIRECT);
            if (s_world.leaderWaitOnEntry && s_world.leaderWaitOnEntry())
                LeaderWait(area, 1);
        }
        return 1;
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            Arrange(area, rec->clientWidth, rec->clientHeight, true);
        return result;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (rec && rec->desired) {
            // A dry run of the layout: nothing is placed, and the height of 0 lets the contents
            // decide.
            const MathVec2 size = Arrange(area, rec->availableWidth, 0, false);
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
        }
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
