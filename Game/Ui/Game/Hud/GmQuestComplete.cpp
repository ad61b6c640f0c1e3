// The quest and mission completion display (see GmQuestComplete.h).
#include "Game/Ui/Game/Hud/GmQuestComplete.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharRelay.h"
#include "Game/Comm/CommCli.h"
#include "Game/Const/ConstMission.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Hud/GmCinematic.h"
#include "Game/Ui/Game/View/GmView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Shows completions as notes, a rewards text, chat lines and, where one is chosen, an animation. A
// relayed payload goes through GmQuestCompleteOnRelay, which reads it into a GmCompletion, then
// GmQuestCompleteShow, which finds or makes the display frame and sends it GM_COMPLETE_MSG_SHOW.
// The frame's proc runs Show at once, and from then on its timers end the animation, fade the two
// texts and look for the moment when nothing is left. What the display needs from the game goes
// through the hooks in s_world, shared by the whole module and replaceable through
// GmQuestCompleteSetWorld.
constexpr uint32_t kNotesStyles = 0x80100, kRewardsStyles = 256;
constexpr float kFade = 1.0f, kCheckSeconds = 1.0f, kNotesBelowBar = 70.0f, kRewardsAboveBar = 60.0f;
constexpr float kTextWidth = 600.0f;

void DefaultMessage(uint32_t channel, TextCodedString coded) {
    CommCliShowMessage(channel, coded);
}
// Gives 0 when there is no mapId service or no mission data for the map.
// GmQuestCompleteChooseAnimation tests only for kind 2, so 0 takes the same path as other kinds.
uint32_t DefaultMapKind() {
    const GmViewServices& services = GmViewGetServices();
    const ConstMissionData* data = services.mapId ? ConstMissionGetClientData(services.mapId()) : nullptr;
    return data ? data->type : 0;
}
TextCodedString DefaultMapName() {
    const GmViewServices& services = GmViewGetServices();
    const ConstMissionData* data = services.mapId ? ConstMissionGetClientData(services.mapId()) : nullptr;
    return data ? TextEncodeId(data->nameTextId) : TextEncodeId(1);
}
// No completion model is drawn yet: the notes and rewards show alone.
float NoAnimation(const GmCompletionAnimation&) {
    // A length of 0 makes StartAnimation leave before it sets the flag or the timer, so the
    // frame's end waits for the texts alone.
    return 0;
}
void NoStop() {}
GmCompleteWorld Defaults() {
    return {DefaultMessage, PartyCliIsLeader, DefaultMapKind, DefaultMapName, NoAnimation, NoStop};
}
// Held by value, so a table given to GmQuestCompleteSetWorld need not outlive that call.
GmCompleteWorld s_world = Defaults();

// Allocated in FRAME_MSG_CREATE and deleted in FRAME_MSG_DESTROY, its address kept in the frame's
// param slot. The flag is true only while a started animation still has to be stopped, and it
// keeps the frame alive in the check timer.
struct State {
    bool animating = false;
};

// Null both for a message without a param slot and for a slot that holds 0, so the proc's cases
// test the result before they use it.
State* StateOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<State*>(*hdr.param) : nullptr;
}

// Null and empty texts are dropped here, so callers may pass an encoder's result without testing
// it.
void Chat(TextCodedString coded) {
    if (s_world.showMessage && coded && coded[0])
        s_world.showMessage(GM_COMPLETE_CHAT_CHANNEL, coded);
}

// Runs when the animation's time is up, before a new completion and on destruction. Clearing the
// flag makes a second call harmless: the stop hook runs at most once for each successful start.
void StopAnimation(FrameId frame, State& state) {
    FrameKillTimer(frame, GM_COMPLETE_TIMER_ANIMATION);
    if (state.animating && s_world.stopAnimation)
        s_world.stopAnimation();
    state.animating = false;
}

void StartAnimation(FrameId frame, State& state, const GmCompletion& completion) {
    // The old animation ends even when the new completion turns out to have none of its own.
    StopAnimation(frame, state);
    GmCompletionAnimation animation{};
    const bool leader = s_world.leaderFlag && s_world.leaderFlag();
    const uint32_t kind = s_world.mapKind ? s_world.mapKind() : 0;
    if (!GmQuestCompleteChooseAnimation(completion, leader, kind, &animation))
        return;
    const float seconds = s_world.startAnimation ? s_world.startAnimation(animation) : 0;
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones. The flag is still false from StopAnimation.
    if (!(seconds > 0))
        return;
    state.animating = true;
    FrameSetTimer(frame, GM_COMPLETE_TIMER_ANIMATION, seconds);
}

// Replaces the text under one child code and restarts its hold time; a null or empty text just
// clears the place and returns 0. Each code has its own timer, so the notes and rewards are
// replaced and faded independently.
FrameId ShowText(FrameId frame, uint32_t code, uint32_t styles, uint32_t timer, TextCodedString coded) {
    // The old timer must go first. A text replaced after 5 s would otherwise be faded 2 s later by
    // the timer of the one before it.
    FrameKillTimer(frame, timer);
    if (const FrameId old = FrameGetChild(frame, code))
        FrameDestroy(old);
    if (!coded || !coded[0])
        return 0;
    const FrameId text = FrameCreate(frame, styles, code, CtlTextMlProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
    FrameSend(text, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<TextWord*>(coded), nullptr);
    FrameFadeOpacity(text, 0, 1, kFade, FRAME_FADE_FROM_SOURCE);
    // The hold runs from creation, so the fade in is part of it. The timer reaches FadeChild
    // through the proc.
    FrameSetTimer(frame, timer, GM_COMPLETE_HOLD_SECONDS);
    // The new child gets its place only in FRAME_MSG_LAYOUT, which measures its text.
    FrameInvalidateLayout(frame);
    return text;
}

// The simple reward's text by which of its values are given.
TextCodedString SimpleRewardText(const GmQuestReward& r) {
    // A zero first value decides alone: {0, 20, 30} gives text 3 and the other two values are
    // ignored.
    if (r.first == 0)
        return TextEncodeId(3);
    const TextParam f = TextParam::Num(1, r.first);
    if (r.second && r.third)
        return TextEncode(61803, {f, TextParam::Num(2, r.second), TextParam::Num(3, r.third)});
    if (r.second)
        return TextEncode(61802, {f, TextParam::Num(2, r.second)});
    // The third value moves up to parameter 2 here: values 10, 0, 30 give text 64899 with 10 and
    // 30 as parameters 1 and 2.
    if (r.third)
        return TextEncode(64899, {f, TextParam::Num(2, r.third)});
    return TextEncode(1237, {f});
}

// Puts the rewards into one text on the frame and, when chat is set, writes them to the chat as
// well. A lone simple reward uses the same text for both; a list uses 33630 on the frame and 33632
// in the chat, one line per reward.
void ShowRewards(FrameId frame, const GmCompletion& completion, bool chat) {
    // A null array counts as no rewards whatever rewardCount says.
    const uint32_t count = completion.rewards ? completion.rewardCount : 0;
    bool simple = false;
    for (uint32_t i = 0; i < count; ++i)
        simple |= completion.rewards[i].type == GM_COMPLETE_REWARD_SIMPLE;
    // The simple form has room for one reward only. With {4, 500, 0, 0} beside {1, 2, 3, 4} both
    // go through the list, so neither is lost.
    if (simple && count > 1) {
        LogWrite(LOG_ERROR, "Completion: a simple reward among %u rewards from the server; shown as a list", count);
        simple = false;
    }
    if (count == 0) {
        // The null text removes rewards left from an earlier completion, which would otherwise
        // stand beside the new notes.
        ShowText(frame, GM_COMPLETE_CHILD_REWARDS, kRewardsStyles, GM_COMPLETE_TIMER_REWARDS, nullptr);
        return;
    }
    if (simple) {
        // A copy of its own, so the frame and the chat get the same words however long the
        // encoder's result lasts.
        const std::u16string text = SimpleRewardText(completion.rewards[0]);
        ShowText(frame, GM_COMPLETE_CHILD_REWARDS, kRewardsStyles, GM_COMPLETE_TIMER_REWARDS, text.c_str());
        if (chat)
            Chat(text.c_str());
        return;
    }
    TextBuffer buffer;
    TextEncodeIdTo(&buffer, 33631);
    // Copied once before the loop, so the name does not depend on storage that the encoding inside
    // the loop might use again.
    const std::u16string mapName = s_world.mapName ? std::u16string(s_world.mapName()) : std::u16string();
    for (uint32_t i = 0; i < count; ++i) {
        const GmQuestReward& r = completion.rewards[i];
        const TextParams values = {TextParam::Num(1, r.first), TextParam::Num(2, r.second), TextParam::Num(3, r.third)};
        TextAppendIdTo(&buffer, 2);
        TextAppendTo(&buffer, 33630, values);
        if (chat)
            Chat(TextEncode(33632, {TextParam::Num(1, r.first), TextParam::Num(2, r.second),
                                    TextParam::Num(3, r.third), TextParam::Coded(11, mapName.c_str())}));
    }
    ShowText(frame, GM_COMPLETE_CHILD_REWARDS, kRewardsStyles, GM_COMPLETE_TIMER_REWARDS, buffer.words.Ptr());
}

// The steps do not depend on each other's success: a completion without an animation still gets
// its texts and chat lines.
void Show(FrameId frame, State& state, const GmCompletion& completion) {
    StartAnimation(frame, state, completion);
    // Called with null notes too, since that is what clears the notes of the completion before.
    ShowText(frame, GM_COMPLETE_CHILD_NOTES, kNotesStyles, GM_COMPLETE_TIMER_NOTES, completion.notes);
    if (completion.notes && completion.notes[0])
        Chat(completion.notes);
    // Each newly gained flag has its own line, so a gained value of 3 writes both 1235 and 1236.
    // Flags already held write nothing.
    if (completion.kind == GM_COMPLETE_MISSION) {
        if (completion.gained & 1)
            Chat(TextEncodeId(1235));
        if (completion.gained & 2)
            Chat(TextEncodeId(1236));
    }
    // For GM_COMPLETE_QUEST the rewards appear on the frame only; the other kinds also write them
    // to the chat.
    ShowRewards(frame, completion, completion.kind != GM_COMPLETE_QUEST);
    LogWrite(LOG_DEBUG, "Completion 0x%x shown with %u rewards", completion.kind, completion.rewardCount);
}

// Starts from the present opacity, so a text caught part way through a fade does not jump. The
// fade destroys the child when it ends, and a missing child is left alone.
void FadeChild(FrameId frame, uint32_t code) {
    if (const FrameId child = FrameGetChild(frame, code))
        FrameFadeOpacity(child, FrameGetOpacity(child), 0, kFade, FRAME_FADE_DESTROY);
}

// A child already being destroyed counts as gone, so it does not hold the display for another
// round of the check timer.
bool ChildLeft(FrameId frame, uint32_t code) {
    const FrameId child = FrameGetChild(frame, code);
    return child && !FrameIsDestroying(child);
}

// The heights of the letterbox bars while a cinematic shows them.
float BarHeight(FrameId frame, uint32_t bar) {
    const FrameId view = FrameGetParent(frame);
    const FrameId cinematic = view ? FrameGetChild(view, GM_VIEW_CODE_CINEMATIC_FX) : 0;
    const FrameId child = cinematic ? FrameGetChild(cinematic, bar) : 0;
    if (!child)
        return 0;
    const MathRect rect = FrameGetClientRect(child);
    return rect.y1 - rect.y0;
}

}  // namespace

// Depends on its arguments alone and writes *out only when it returns true. The leader flag
// matters for the two mission kinds, the map kind only for a medal shown to someone without that
// flag.
bool GmQuestCompleteChooseAnimation(const GmCompletion& c, bool leader, uint32_t mapKind,
                                    GmCompletionAnimation* out) {
    auto set = [out](char16_t a, char16_t b, uint32_t sequence) {
        *out = {{a, b}, sequence};
        return true;
    };
    switch (c.kind) {
    case GM_COMPLETE_QUEST:
        return set(0x9D25, 0x0104, 0x35E6AE29);
    case GM_COMPLETE_QUEST_CHAT:
        return set(0x9D32, 0x0104, 0x35E6AE29);
    case GM_COMPLETE_OTHER:
        return set(0x7DB3, 0x0104, 0xD08981E2);
    case GM_COMPLETE_MISSION_MEDAL: {
        // Must come before the tables are indexed by medal - 1: the value is unsigned, so 0 would
        // wrap to a huge index.
        if (c.medal < 1 || c.medal > 3) {
            LogWrite(LOG_ERROR, "Completion: medal %u from the server is none of 1 to 3; no animation", c.medal);
            return false;
        }
        // Medal 2 reads entry 1 in either table. The two differ only in their first entry.
        static constexpr uint32_t kLeader[3] = {0xEED59343, 0x36375250, 0x3000A470};
        static constexpr uint32_t kOther[3] = {0x31E4DA33, 0x36375250, 0x3000A470};
        if (leader)
            return set(0x7DB3, 0x0104, kLeader[c.medal - 1]);
        if (mapKind == 2)
            return set(0xAF55, 0x0102, kOther[c.medal - 1]);
        return set(0x8474, 0x0103, kOther[c.medal - 1]);
    }
    case GM_COMPLETE_MISSION: {
        // With the leader flag, held and gained count together; without it, something must have
        // been gained. Held 2 and gained 1 give 0x36375250 to the leader and 0xCB8A2E7F to others.
        const uint32_t either = c.held | c.gained;
        if (leader) {
            if (either & 1)
                return set(0x7DB3, 0x0104, (either & 2) ? 0x36375250 : 0xEED59343);
            if (either & 2)
                return set(0x7DB3, 0x0104, 0xEFFC3528);
            LogWrite(LOG_ERROR, "Completion: a mission completion without completion flags; no animation");
            return false;
        }
        // Flags held from before are not enough here: held 3 with gained 0 ends without an
        // animation, though the leader branch would have chosen one.
        if (!(c.gained & 3)) {
            LogWrite(LOG_ERROR, "Completion: a mission completion that gained no flags; no animation");
            return false;
        }
        // Bit 0 is tested first, so gaining both flags at once with none held gives 0xEED59343.
        // The last line is reached only when bit 1 alone was gained.
        if (c.gained & 1)
            return set(0x24DA, 0x0100, (c.held & 2) ? 0xCB8A2E7F : 0xEED59343);
        return set(0x24DA, 0x0100, (c.held & 1) ? 0xB23844D1 : 0xEFFC3528);
    }
    default:
        return false;
    }
}

// The change takes effect at once, even for a display already on screen: an animation still
// running is then stopped through the new hooks.
void GmQuestCompleteSetWorld(const GmCompleteWorld* world) {
    s_world = world ? *world : Defaults();
}

int32_t GmQuestCompleteProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    State* state = StateOf(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (auto* rec = static_cast<FrameClassCreateRec*>(data))
            *rec->styles |= 0x40;
        break;
    case FRAME_MSG_CREATE:
        *hdr.param = reinterpret_cast<uintptr_t>(new State);
        FrameSetMouseFlags(frame, 0, FRAME_MOUSE_DEFAULT);
        // Started with the frame rather than with a completion, so a frame that never gets
        // anything to show also goes away.
        FrameSetTimer(frame, GM_COMPLETE_TIMER_CHECK, kCheckSeconds);
        return 1;
    case FRAME_MSG_DESTROY:
        // Must run before the delete, because it reads the state to learn whether the stop hook is
        // still owed.
        if (state)
            StopAnimation(frame, *state);
        delete state;
        *hdr.param = 0;
        break;
    case GM_COMPLETE_MSG_SHOW:
        // The completion is only borrowed for this message; nothing in the state points to it
        // afterwards.
        if (state && data)
            Show(frame, *state, *static_cast<const GmCompletion*>(data));
        return 1;
    case FRAME_MSG_TIMER: {
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (!rec || !state)
            break;
        switch (rec->id) {
        case GM_COMPLETE_TIMER_ANIMATION:
            StopAnimation(frame, *state);
            break;
        case GM_COMPLETE_TIMER_NOTES:
            FadeChild(frame, GM_COMPLETE_CHILD_NOTES);
            break;
        case GM_COMPLETE_TIMER_REWARDS:
            FadeChild(frame, GM_COMPLETE_CHILD_REWARDS);
            break;
        case GM_COMPLETE_TIMER_CHECK:
            // The animation and both texts must be over. A text that is still fading out counts as
            // left, so the frame does not cut its fade short.
            if (!state->animating && !ChildLeft(frame, GM_COMPLETE_CHILD_NOTES) &&
                !ChildLeft(frame, GM_COMPLETE_CHILD_REWARDS)) {
                FrameDestroy(frame);
                // Leaves at once, since the destruction frees the state and the frame must not get
                // a new timer.
                return 1;
            }
            // Set again after each look that finds something left, which keeps the checks going
            // once a second.
            FrameSetTimer(frame, GM_COMPLETE_TIMER_CHECK, kCheckSeconds);
            break;
        default:
            break;
        }
        return 1;
    }
    case FRAME_MSG_LAYOUT: {
        const int32_t r = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec)
            return r;
        const float width = rec->x1 - rec->x0, height = rec->y1 - rec->y0;
        // At most 600 wide, and less in a narrower frame so that the text wraps inside it.
        const float textWidth = std::min(kTextWidth, width);
        // Frame y grows upward: the notes hang below the upper bar, the
        // rewards stand on the lower one.
        if (const FrameId notes = FrameGetChild(frame, GM_COMPLETE_CHILD_NOTES)) {
            // The height of 10000 leaves the text free to wrap to as many lines as it needs. In a
            // 1280 by 720 frame without bars, notes measuring 400 by 40 land at x (1280 - 400) / 2
            // = 440 and y 720 - 70 - 40 = 610.
            const MathVec2 size = FrameMeasure(notes, {textWidth, 10000.0f});
            FrameSetRect(notes, {rec->x0 + (width - size.x) / 2,
                                 rec->y0 + height - BarHeight(frame, GM_CINE_CHILD_BAR_TOP) - kNotesBelowBar - size.y},
                         size);
        }
        if (const FrameId rewards = FrameGetChild(frame, GM_COMPLETE_CHILD_REWARDS)) {
            // No height is subtracted here, since the position is the lower edge: without bars the
            // rewards start 60 above the bottom and grow upward.
            const MathVec2 size = FrameMeasure(rewards, {textWidth, 10000.0f});
            FrameSetRect(rewards, {rec->x0 + (width - size.x) / 2,
                                   rec->y0 + BarHeight(frame, GM_CINE_CHILD_BAR_BOTTOM) + kRewardsAboveBar},
                         size);
        }
        return r;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Fills *out without copying everything: rewards points into the caller's storage and notes into
// the payload, so both must stay alive as long as the completion is used. *out is reset before the
// payload is tested, so a failed read leaves no rewards or notes from an earlier one.
bool GmQuestCompleteRead(uint32_t msgId, const void* payload, GmCompletion* out, GmQuestReward storage[],
                         uint32_t storageCount) {
    *out = GmCompletion{msgId, nullptr, 0, storage, 0, 0, 0};
    if (!payload) {
        LogWrite(LOG_ERROR, "Completion 0x%x without its record; dropped", msgId);
        return false;
    }
    // The value set becomes a single reward, its field four serving as the type. Without the has
    // flag, the set or room in storage, the count stays 0 and the read still succeeds.
    auto fromSet = [&](uint32_t has, const CharValueSet* set) {
        if (has && set && storageCount) {
            storage[0] = {set->four, set->values[0], set->values[1], set->values[2]};
            out->rewardCount = 1;
        }
    };
    switch (msgId) {
    case GM_COMPLETE_QUEST:
    case GM_COMPLETE_QUEST_CHAT:
    case GM_COMPLETE_OTHER: {
        const auto* rec = static_cast<const CharMsgValueSet*>(payload);
        fromSet(rec->has, rec->set);
        return true;
    }
    case GM_COMPLETE_MISSION: {
        const auto* rec = static_cast<const CharMsgValues5*>(payload);
        fromSet(rec->has, rec->set);
        // The record's second value is what was held before and its first value what was gained
        // now; swapping them would change both the animation and the chat lines.
        out->held = rec->second;
        out->gained = rec->first;
        return true;
    }
    case GM_COMPLETE_MISSION_MEDAL: {
        const auto* rec = static_cast<const CharMsgRecords*>(payload);
        // Text that is empty or fails validation leaves notes null, and the rest of the record is
        // still read.
        if (rec->text && rec->text[0] && TextValidateCoded(rec->text))
            out->notes = rec->text;
        // Records beyond the room are dropped without a log line: 5 records with storage for 4
        // give 4 rewards.
        const uint32_t count = rec->records ? std::min(rec->count, storageCount) : 0;
        for (uint32_t i = 0; i < count; ++i)
            storage[i] = {rec->records[i].a, rec->records[i].b, rec->records[i].c, rec->records[i].d};
        out->rewardCount = count;
        out->medal = rec->byte;
        return true;
    }
    default:
        return false;
    }
}

void GmQuestCompleteShow(FrameId view, const GmCompletion& completion) {
    FrameId frame = FrameGetChild(view, GM_VIEW_CODE_QUEST_COMPLETE);
    // A display on its way out cannot take a new completion, so it counts as missing and a fresh
    // one is made under the same code.
    if (frame && FrameIsDestroying(frame))
        frame = 0;
    if (!frame)
        frame = FrameCreate(view, FRAME_STYLE_FILL_PARENT, GM_VIEW_CODE_QUEST_COMPLETE, GmQuestCompleteProc, 0,
                            u"QuestComplete");
    if (frame)
        FrameSend(frame, GM_COMPLETE_MSG_SHOW, const_cast<GmCompletion*>(&completion), nullptr);
}

void GmQuestCompleteOnRelay(FrameId view, uint32_t msgId, const void* payload) {
    // Has to live until GmQuestCompleteShow returns, because completion.rewards points into it.
    std::vector<GmQuestReward> storage(CHAR_RELAY_RECORDS_MAX);
    GmCompletion completion{};
    if (GmQuestCompleteRead(msgId, payload, &completion, storage.data(), CHAR_RELAY_RECORDS_MAX))
        GmQuestCompleteShow(view, completion);
}
