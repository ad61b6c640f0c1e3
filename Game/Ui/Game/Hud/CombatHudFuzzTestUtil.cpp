// The combat heads-up display's fuzz steps (see CombatHudFuzzTestUtil.h).
#include "Game/Ui/Game/Hud/CombatHudFuzzTestUtil.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharBuff.h"
#include "Game/Char/CharObj.h"
#include "Game/Char/CharScore.h"
#include "Game/Char/CharSheet.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Hud/GmAgentSelection.h"
#include "Game/Ui/Game/Hud/GmAgentStatus.h"
#include "Game/Ui/Game/Hud/GmBundle.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmDmgMonitor.h"
#include "Game/Ui/Game/Hud/GmEffect.h"
#include "Game/Ui/Game/Hud/GmLevelProgress.h"
#include "Game/Ui/Game/Hud/GmSkMonitor.h"
#include "Game/Ui/Game/View/GmViewHud.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Feeds live HUD frames with steps decoded from the input bytes and compares what they show with a
// small model of the game. CombatHudFuzzOneInput publishes a State through s_state and installs
// the callbacks of World, by which the frames read that model. The step functions decode their
// values with Reader, change the model where the step calls for it, and then broadcast. Check runs
// after each step and holds the frames to upper limits taken from the model. The model has to be
// in place before the first frame is made and stay until the last is destroyed.
constexpr uint32_t kPlayer = 5, kWolf = 9, kBram = 12;
// Reader::Agent relies on this order: the first three are the scene's agents, the last three are
// ids that World's agentIsValid turns down.
constexpr uint32_t kAgents[] = {kPlayer, kWolf, kBram, 0, 0xFFFFFF, 0xFFFFFFFF};

// Cursor over the input bytes. The steps do not check how much is left: a read past the end gives
// 0, so a step cut short finishes on zeros and the main loop then stops.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    bool More() const { return at < end; }
    uint8_t Byte() { return at < end ? *at++ : 0; }
    // Builds the word low byte first, so the bytes 9, 0, 0, 0 give kWolf.
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    // Mostly the scene's agents, now and then any word.
    uint32_t Agent() {
        const uint8_t b = Byte();
        // Six of eight remainders pick a scene agent, so that most steps touch agents the frames
        // know. A byte of 10 leaves 2 and gives kBram; 14 leaves 6 and lets the next byte pick one
        // of the odd ids; 15 leaves 7 and reads a whole word.
        return b % 8 < 6 ? kAgents[b % 8 % 3] : b % 8 == 6 ? kAgents[3 + Byte() % 3] : Word();
    }
    // An even byte keeps the id below 64, so that different steps often meet on the same skill; an
    // odd one allows any word, 0 included.
    uint32_t Skill() { return Byte() & 1 ? Word() : Byte() % 64; }
    uint32_t Buff() { return Byte() & 1 ? Word() : Byte() % 16; }
    // A float of the server: small, in range, or any bits (NaN, infinite).
    float Float() {
        // The ranges are 0 to just under 4, 0 to 1, 0 down to -255, and any bit pattern.
        switch (Byte() % 4) {
            case 0:
                return float(Byte()) / 64;
            case 1:
                return float(Byte()) / 255;
            case 2:
                return -float(Byte());
            default:
                return std::bit_cast<float>(Word());
        }
    }
};

// The model of one input. Steps write it before they broadcast, so a frame that asks back through
// World while handling a message already sees the new values.
struct State {
    CharBuffModState buffs;
    // Milliseconds, moved on only by the timing step in OtherStep.
    uint32_t now = 100000;
    std::map<uint32_t, GmAgentBarRecord> health, energy;
    std::map<uint32_t, int32_t> morale;
    std::map<uint32_t, uint32_t> counter, bundle;
    uint32_t target = 0, manual = 0;
    uint32_t experience = 0, level = 1;
    bool callout = false, outpost = false, help = false;
    // The agents that used skills since they last left, and how often.
    std::map<uint32_t, unsigned> skillUsers;
    // Cleared by Fail; it ends the step loop and becomes the result.
    bool ok = true;
};
// World's callbacks capture nothing and reach the model through this pointer. It points at a local
// of CombatHudFuzzOneInput and is null between inputs.
State* s_state = nullptr;

// Reports a failed check and lets the caller go on, so one Check can report several. The format
// must take exactly one unsigned value.
void Fail(const char* format, uint32_t value) {
    char reason[96];
    StrPrintf(reason, sizeof reason, format, value);
    LogWrite(LOG_ERROR, "CombatHudFuzz: %s", reason);
    fprintf(stderr, "CombatHudFuzz: %s\n", reason);
    s_state->ok = false;
}

// Leaves out untouched when the agent has no record.
bool Record(const std::map<uint32_t, GmAgentBarRecord>& records, uint32_t agent, GmAgentBarRecord* out) {
    const auto it = records.find(agent);
    if (it == records.end())
        return false;
    *out = it->second;
    return true;
}

// Answers the frames' questions from the model. The lookups use find instead of operator[], so a
// question adds no entry; for health that matters, since an entry there counts as the agent having
// a view.
GmCombatWorld World() {
    GmCombatWorld w{};
    w.nowMs = [] { return s_state->now; };
    // Folds any skill id into the types 0 to 24; skill 63 becomes type 13.
    w.skillType = [](uint32_t skill) { return skill % 25; };
    w.controlledAgent = [] { return kPlayer; };
    w.observing = [] { return false; };
    w.inOutpost = [] { return s_state->outpost; };
    w.calloutKeyDown = [] { return s_state->callout; };
    w.prefFlag = [](uint32_t flag) { return flag == GM_LEVEL_PREF_HELP && s_state->help; };
    w.setPrefFlag = [](uint32_t flag, uint32_t value) {
        if (flag != GM_LEVEL_PREF_HELP)
            return;
        // Stored before the broadcast, so that a frame which reads the flag while handling the
        // change gets the new value.
        s_state->help = value != 0;
        PrefChangeMsg change = {flag, value};
        FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &change, nullptr);
    };
    // Numbers 0 and 9 are the ones OtherStep broadcasts after changing experience and level; any
    // other statistic reads as 0.
    w.stat = [](uint32_t stat) { return stat == 0 ? s_state->experience : stat == 9 ? s_state->level : 0u; };
    w.levelRange = CharCliGetLevelRange;
    w.enumTargets = [](uint32_t agent, unsigned* cursor) { return CharBuffEnumTargets(s_state->buffs, agent, cursor); };
    w.enumSources = [](uint32_t agent, unsigned* cursor) { return CharBuffEnumSources(s_state->buffs, agent, cursor); };
    w.counter = [](uint32_t agent) {
        const auto it = s_state->counter.find(agent);
        return it == s_state->counter.end() ? 0u : it->second;
    };
    w.morale = [](uint32_t agent) {
        const auto it = s_state->morale.find(agent);
        return it == s_state->morale.end() ? int32_t(CHAR_MORALE_NEUTRAL) : it->second;
    };
    w.agentIsValid = [](uint32_t agent) { return agent != 0 && agent < 0xFFFFFF; };
    w.agentIsCharacter = [](uint32_t agent) { return agent == kPlayer || agent == kBram; };
    // A view exists exactly while a health record does: AgentStep creates it with the first health
    // record and drops it when the agent leaves.
    w.agentHasView = [](uint32_t agent) { return s_state->health.count(agent) != 0; };
    w.agentIsDead = [](uint32_t agent) {
        const auto it = s_state->health.find(agent);
        // The flags come from a random byte in AgentStep, so an agent can die and revive from one
        // record to the next. One without a record counts as alive.
        return it != s_state->health.end() && (it->second.flags & 0x10);
    };
    w.healthRecord = [](uint32_t agent, GmAgentBarRecord* out) { return Record(s_state->health, agent, out); };
    w.energyRecord = [](uint32_t agent, GmAgentBarRecord* out) { return Record(s_state->energy, agent, out); };
    w.allegiance = [](uint32_t agent) { return agent == kWolf ? 3u : 1u; };
    w.target = [] { return s_state->target; };
    w.manualTarget = [] { return s_state->manual; };
    // Changes the model without a broadcast; the target step in AgentStep is what announces a
    // change.
    w.setTarget = [](uint32_t agent) { s_state->manual = s_state->target = agent; };
    w.bundleOf = [](uint32_t agent) {
        const auto it = s_state->bundle.find(agent);
        return it == s_state->bundle.end() ? 0u : it->second;
    };
    return w;
}

// Returns a value only so that it can initialise a function-local static, which makes the installs
// run once per process.
bool Setup() {
    FrameInputInstall();
    FrameDrawRegister();
    FrameTextInstall();
    return true;
}

void Broadcast(uint32_t msg, const void* data) {
    FrameBroadcast(msg, const_cast<void*>(data), nullptr);
}

// The character client's effect lists change as its messages change them,
// and broadcast what changed; besides, broadcasts of any words about agents
// the bars do not show, and renewals and removals of any effect.
void BuffStep(Reader& in) {
    State& s = *s_state;
    const uint32_t agent = in.Agent();
    // Cases 0 to 4 go through the effect lists in s.buffs. The last two broadcast without touching
    // the lists, which is allowed because Check sets upper limits: an unlisted removal may leave
    // fewer icons than effects, but no added icon may go beyond them.
    switch (in.Byte() % 7) {
        case 0:
            BuffTargetAdd(s.buffs, agent, in.Agent(), in.Skill(), in.Byte() % 4, in.Buff());
            break;
        case 1:
            BuffTargetAddTimed(s.buffs, agent, in.Skill(), in.Byte() % 4, in.Buff(), in.Word(), s.now);
            break;
        case 2:
            if (in.Byte() & 1)
                BuffTargetExtendTimed(s.buffs, agent, in.Byte() % 4, in.Buff(), in.Word(), s.now);
            else
                BuffTargetRemove(s.buffs, agent, in.Buff());
            break;
        case 3:
            BuffSourceAdd(s.buffs, in.Agent(), agent, in.Skill(), in.Byte() % 4, in.Buff());
            break;
        case 4:
            BuffSourceRemove(s.buffs, agent, in.Buff());
            break;
        case 5: {
            const CharMsgBuffRenewed renewed = {in.Buff(), in.Word(), in.Float()};
            Broadcast(CHAR_MSG_BUFF_TARGET_RENEWED, &renewed);
            // The buff id travels in the pointer value itself, not behind it.
            Broadcast(CHAR_MSG_BUFF_TARGET_REMOVED, reinterpret_cast<void*>(uintptr_t(in.Buff())));
            break;
        }
        default: {
            // The effect bars follow the player. An effect announced for the player but absent
            // from s.buffs could add an icon that Check cannot account for, so 5 is replaced by 9;
            // other agents stay as they are.
            const uint32_t other = agent == kPlayer ? kWolf : agent;
            // Members of a braced list are read left to right, which fixes the input byte each
            // gets. The message below points at this local, so it has to live through the
            // broadcast.
            const CharBuffTarget target = {in.Skill(), in.Word(), in.Buff(), in.Agent(), in.Float(), in.Word()};
            const CharMsgBuffTarget added = {other, &target};
            Broadcast(CHAR_MSG_BUFF_TARGET_ADDED, &added);
            const CharBuffSource source = {in.Skill(), in.Word(), in.Buff(), in.Agent()};
            const CharMsgBuffSource upkeep = {other, &source};
            Broadcast(CHAR_MSG_BUFF_SOURCE_ADDED, &upkeep);
            const CharMsgBuffRemoved removed = {in.Agent(), in.Buff()};
            Broadcast(CHAR_MSG_BUFF_SOURCE_REMOVED, &removed);
            break;
        }
    }
}

void AgentStep(Reader& in) {
    State& s = *s_state;
    const uint32_t agent = in.Agent();
    switch (in.Byte() % 8) {
        case 0: {
            // The floats may be NaN, infinite or negative, while the second field stays within 0
            // to 1999. The last byte fills the flags, including the 0x10 bit that agentIsDead
            // tests. No broadcast follows, so the frames find the record when they next ask for
            // it.
            GmAgentBarRecord rec = {in.Float(), in.Word() % 2000, in.Float(), in.Float(), uint32_t(in.Byte())};
            (in.Byte() & 1 ? s.health : s.energy)[agent] = rec;
            break;
        }
        case 1: {
            // Half the time a value from 70 to 129, otherwise any word read as signed.
            const CharMsgMorale msg = {agent, int32_t(in.Byte() & 1 ? in.Word() : 70 + in.Byte() % 60)};
            s.morale[agent] = msg.morale;
            Broadcast(CHAR_MSG_MORALE, &msg);
            break;
        }
        case 2: {
            const uint32_t words[2] = {agent, in.Byte() % 8u};
            s.counter[agent] = words[1];
            Broadcast(CHAR_MSG_AGENT_VALUE, words);
            break;
        }
        case 3: {
            // Items 1 to 4, or any word. A word of 0 is stored too, and bundleOf then answers the
            // same as for no bundle.
            const CharMsgAgentItem msg = {agent, in.Byte() & 1 ? in.Word() : 1 + in.Byte() % 4u};
            s.bundle[agent] = msg.item;
            Broadcast(CHAR_MSG_BUNDLE_TAKEN, &msg);
            break;
        }
        case 4:
            // Gone from the model before the broadcast, so bundleOf already answers 0 for a frame
            // that asks while handling it.
            s.bundle.erase(agent);
            Broadcast(CHAR_MSG_BUNDLE_DROPPED, &agent);
            break;
        case 5: {
            // The agent leaves: its view, records and monitor go.
            s.health.erase(agent);
            s.energy.erase(agent);
            // From here Check allows no monitor for this agent until it uses a skill again, so the
            // skill monitor has to drop it on this broadcast.
            s.skillUsers.erase(agent);
            Broadcast(AV_MSG_AGENT_DESTROYED, &agent);
            break;
        }
        case 6: {
            s.target = agent;
            // Half the targets count as chosen by hand; for the others the manual target is 0
            // while the target is set.
            s.manual = in.Byte() & 1 ? agent : 0;
            const uint32_t words[6] = {agent, 1, s.target, 1, s.manual, 1};
            Broadcast(AV_MSG_TARGET_CHANGED, words);
            break;
        }
        default: {
            const GmCombatAgentState msg = {agent, in.Word(), in.Word()};
            Broadcast(GM_COMBAT_MSG_AGENT_STATE, &msg);
            break;
        }
    }
}

void SkillStep(Reader& in) {
    State& s = *s_state;
    static const uint32_t kUses[] = {GM_SK_MSG_ACTIVATION_DONE, GM_SK_MSG_INSTANT, GM_SK_MSG_ACTIVATION_CANCELLED,
                                     GM_SK_MSG_ACTIVATION};
    const uint32_t msgId = kUses[in.Byte() % 4];
    const GmSkUse use = {in.Agent(), in.Skill(), in.Float()};
    // Counts the uses that may add an icon. Two activations by agent 9 allow one monitor with up
    // to two icons. Finished and cancelled activations do not raise the count, nor do uses with
    // skill 0, agent 0 or an agent from 0xFFFFFF up, so an icon made from one of those can exceed
    // the limit. The count goes up before the broadcast that may create the icon.
    if ((msgId == GM_SK_MSG_INSTANT || msgId == GM_SK_MSG_ACTIVATION) && use.agent && use.agent < 0xFFFFFF &&
        use.skill)
        ++s.skillUsers[use.agent];
    Broadcast(msgId, &use);
}

void OtherStep(Reader& in) {
    State& s = *s_state;
    switch (in.Byte() % 6) {
        case 0: {
            const GmCombatDamage hit = {in.Float(), in.Skill()};
            Broadcast(GM_COMBAT_MSG_DAMAGE, &hit);
            break;
        }
        case 1:
            // Either any word or 0 to 299999.
            s.experience = in.Byte() & 1 ? in.Word() : in.Word() % 300000;
            // The statistic's number is passed as the pointer. It is 0, the one just changed, or
            // any of 0 to 15, so frames also hear about statistics that did not change.
            Broadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(in.Byte() & 1 ? 0 : in.Byte() % 16)));
            break;
        case 2:
            s.level = in.Word();
            Broadcast(CHAR_MSG_STAT, reinterpret_cast<void*>(uintptr_t(9)));
            break;
        case 3: {
            const CharMsgAttribPoints msg = {kPlayer, int32_t(in.Byte() % 3)};
            Broadcast(CHAR_MSG_ATTRIB_POINTS, &msg);
            break;
        }
        case 4:
            // Neither switch is broadcast; the frames notice them when they next ask.
            s.callout = in.Byte() & 1;
            s.outpost = in.Byte() & 1;
            break;
        default: {
            // Frame time moves on: timers, fades and the bars' frames.
            const float seconds = float(in.Byte()) / 32.0f;
            s.now += uint32_t(seconds * 1000);
            FrameTimerTick(seconds);
            FrameContentUpdate(seconds);
            break;
        }
    }
}

// Counts the direct children whose code lies in first to term - 1. Frames already being destroyed
// can still be in the child list and are left out, or an icon on its way out would count as one
// too many.
unsigned CountCodes(FrameId frame, uint32_t first, uint32_t term) {
    unsigned count = 0;
    for (FrameId c = FrameGetRelative(frame, FRAME_REL_FIRST_CHILD, 0); c;
         c = FrameGetRelative(frame, FRAME_REL_NEXT_CHILD, c)) {
        const uint32_t code = FrameGetChildCode(c);
        if (code >= first && code < term && !FrameIsDestroying(c))
            ++count;
    }
    return count;
}

// What the elements show stays within what the broadcasts account for.
void Check(FrameId effects, FrameId upkeep, FrameId health, FrameId energy, FrameId monitors) {
    State& s = *s_state;
    // The bars show the character client's lists: an icon per skill of the
    // player's effects, one per upkeep.
    std::set<uint32_t> skillSet;
    unsigned cursor = 0, upkeeps = 0;
    // Effects that share a skill share an icon: a list with skills 7, 7 and 12 allows two.
    while (const CharBuffTarget* buff = CharBuffEnumTargets(s.buffs, kPlayer, &cursor))
        skillSet.insert(buff->skill);
    const unsigned skills = unsigned(skillSet.size());
    // The cursor holds the place in the list, so it starts again at 0 for the second one.
    cursor = 0;
    while (CharBuffEnumSources(s.buffs, kPlayer, &cursor))
        ++upkeeps;
    if (const unsigned icons = CountCodes(effects, GM_EFFECT_CODE_SKILL_FIRST, GM_EFFECT_CODE_SKILL_TERM);
        icons > skills)
        Fail("%u effect icons", icons);
    if (const unsigned icons = CountCodes(upkeep, GM_EFFECT_CODE_UPKEEP_FIRST, GM_EFFECT_CODE_UPKEEP_TERM);
        icons > upkeeps)
        Fail("%u upkeep icons", icons);
    if (GmSkMonitorCount(monitors) > s.skillUsers.size())
        Fail("%u skill monitors", GmSkMonitorCount(monitors));
    for (const auto& [agent, uses] : s.skillUsers)
        if (const FrameId monitor = GmSkMonitorOf(monitors, agent); monitor && GmSkIconCount(monitor) > uses)
            Fail("a monitor of %u icons", GmSkIconCount(monitor));
    for (FrameId bars : {health, energy})
        for (uint32_t code : {GM_AGENT_STATUS_CODE_HEALTH, GM_AGENT_STATUS_CODE_ENERGY}) {
            const GmAgentStatusBar bar = GmAgentStatusGetBar(bars, code);
            // The values are unsigned, so an upper limit is the whole test, even when the records
            // behind them held NaN or negative fractions.
            if (bar.value > GM_AGENT_STATUS_BAR_MAX || bar.mark > GM_AGENT_STATUS_BAR_MAX)
                Fail("a bar value of %u", bar.value > GM_AGENT_STATUS_BAR_MAX ? bar.value : bar.mark);
        }
}

}  // namespace

// Runs one input from start to end and leaves the frame system ready for the next. The first byte
// sets the help flag; the rest are steps.
bool CombatHudFuzzOneInput(const uint8_t* data, size_t size) {
    static const bool installed = Setup();
    (void)installed;
    State state;
    s_state = &state;
    Reader in = {data, data + size};
    state.help = in.Byte() & 1;
    const GmCombatWorld world = World();
    // The world is a local handed over by address, so it is taken out again before this function
    // returns.
    GmCombatSetWorld(&world);
    FrameRootCreate();
    FrameApplyScreenSize(1280, 720, 1);

    // Parent of the elements below, so that destroying it at the end takes them along.
    const FrameId view = FrameCreate(0, 0, 1, GmViewHudStandInProc, 0, nullptr);
    FrameSetRect(view, {0, 0}, {1280, 720});
    auto make = [view](FrameProc proc, uint32_t styles, uint32_t code, MathVec2 pos, MathVec2 extent) {
        const FrameId f = FrameCreate(view, styles, code, proc, 0, nullptr);
        FrameSetRect(f, pos, extent);
        return f;
    };
    const FrameId effects = make(GmEffectBarProc, 0x5000, 77, {900, 620}, {360, 52});
    const FrameId upkeep = make(GmEffectBarProc, 0x7000, 114, {400, 120}, {300, 30});
    const FrameId energy = make(GmAgentStatusProc, 0x92000, 119, {340, 80}, {280, 20});
    const FrameId health = make(GmAgentStatusProc, 0xa2000, 120, {340, 100}, {280, 20});
    // The effect and status bars show nothing of the player until told whom to follow.
    uint32_t player[1] = {kPlayer};
    for (FrameId f : {effects, upkeep})
        FrameSend(f, GM_EFFECT_BAR_MSG_SET_AGENT, player, nullptr);
    for (FrameId f : {energy, health})
        FrameSend(f, AGENT_STATUS_MSG_SET_AGENT, player, nullptr);
    make(GmAgentSelectionProc, 0, 122, {440, 660}, {400, 40});
    make(GmDmgMonitorProc, 0, 15, {8, 160}, {200, 220});
    const FrameId monitors = make(GmSkMonitorProc, 0, 113, {8, 384}, {300, 32});
    make(GmSkWarmupProc, 0, 115, {540, 584}, {200, 12});
    make(GmLevelProgressProc, 0, 85, {340, 708}, {600, 8});
    make(GmBundleProc, 0, 11, {600, 300}, {48, 48});

    // Stops at the end of the input, after 400 steps or at the first step whose check failed.
    for (unsigned steps = 0; in.More() && steps < 400 && state.ok; ++steps) {
        // Effects, agents, skills and the rest each get two of the eight remainders.
        switch (in.Byte() % 8) {
            case 0:
            case 1:
                BuffStep(in);
                break;
            case 2:
            case 3:
                AgentStep(in);
                break;
            case 4:
            case 5:
                SkillStep(in);
                break;
            default:
                OtherStep(in);
                break;
        }
        if (state.ok)
            Check(effects, upkeep, health, energy, monitors);
        TextRecycleBuffers();
    }
    // The frames go while the model and the world are still installed, because their procedures
    // may ask for either as they are destroyed.
    FrameDestroy(view);
    FrameRootDestroy();
    // Dead ids, key and mouse state and text buffers outlive the frames; clearing them keeps one
    // input from affecting the next.
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    GmCombatSetWorld(nullptr);
    s_state = nullptr;
    return state.ok;
}
