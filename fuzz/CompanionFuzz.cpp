// The companion windows fed what the realm may send about a player's
// companions: heroes joining and leaving the party (any agent ids and
// owners), pet modes and targets, hero modes and locks, carried bundles,
// state flags and combo states of any agent, appearance words and unlock
// and slot counts. They go in any order into the party roster, the hero
// and pet commanders and the status dots, and into the stylist's and the
// mercenary roster's rules: no assertion fires, the roster pads its agent cells
// with at most eight empty ones and never shows an agent id no cell
// can hold, no mode button of a pet shows a mode the client does not know,
// and every stylist choice stays inside its limits. Steps after the
// stylist's drive the mercenary roster window over a fake hero pool (see
// Game/Ui/Game/GmMercenaryFuzzTestUtil.h): every request it sends names a
// hero of the account's slots and a dismissal goes only to the slot its
// confirmation was opened for.
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"  // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharHero.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/GmAgentStatusDot.h"
#include "Game/Ui/Game/GmAgentStatusDotRules.h"
#include "Game/Ui/Game/GmCommanderRules.h"
#include "Game/Ui/Game/GmHairStyleRules.h"
#include "Game/Ui/Game/GmMercenaryFuzzTestUtil.h"
#include "Game/Ui/Game/GmMercenaryRules.h"
#include "Game/Ui/Game/GmPosseRoster.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/Hud/GmAgentCommander.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmCommanderWorld.h"
#include "Game/Ui/Game/Hud/GmPetCommander.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// A cursor over the fuzz input. Reading past the end yields zeros instead of failing, so a step
// may ask for as many values as it likes without checking what is left. The main loop ends once at
// reaches end, and the mercenary steps advance the same cursor through its address.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    // Small values most of the time (agents, modes, states), any word now and then.
    uint32_t Word() {
        // Three of the four remainders pick the short form: two bytes used, result 0 to 63. Bytes
        // 01 45 give 0x45 % 64 = 5. Keeping values this small makes different steps hit the same
        // agent.
        if (Byte() % 4)
            return Byte() % 64;
        // A selector divisible by four takes the next four bytes, high byte first: 00 00 00 01 2C
        // gives 300. On exhausted input the selector itself reads as 0 and the word comes out 0.
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | Byte();
        return w;
    }
};

// The player's agent lies inside the 0 to 63 that short words reach, so steps also land on the
// player's own agent.
constexpr uint32_t kPlayer = 3, kPlayerAgent = 10;
// Steps 0 .. 11 as they always were; the mercenary roster's follow.
constexpr uint32_t kRulesStep = 11, kMercenaryFirstStep = 12;

// What the fake worlds from Install answer with. Steps change it first and broadcast afterwards,
// so a handler that asks back during the broadcast sees the new state. The maps matter: heroOf and
// petOf hand out pointers to elements, and those survive the insertion of other agents.
struct World {
    std::vector<GmRosterHero> heroes;
    std::map<uint32_t, CharHeroActive> active;
    std::map<uint32_t, CharPet> pets;
    std::map<uint32_t, uint32_t> flags, combo, kind, bundles, allegiance;
    uint32_t target = 0, mapKind = 1;
};
// The callbacks in Install capture nothing, so they reach the state through this one global. Its
// contents are replaced for each input while the callbacks stay installed.
World s_world;

// Uses abort rather than assert, so a broken rule ends the run in builds without assertions too
// and libFuzzer keeps the input.
void Check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "CompanionFuzz: %s\n", what);
        abort();
    }
}

// Looks up with find because operator[] would insert the key. For the kind map that would turn a
// mere question about an agent into its existence, since validity is tested by count.
template <class T>
uint32_t Lookup(const std::map<uint32_t, T>& map, uint32_t key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

// Points every window under test at s_world. It runs once per process. The callbacks read the
// state when called, so the reset at the start of an input needs no new installation.
void Install() {
    GmPosseRosterWorld roster;
    roster.playerId = [] { return kPlayer; };
    roster.playerAgent = [] { return kPlayerAgent; };
    roster.controlledAgent = [] { return kPlayerAgent; };
    roster.ownPartyHeroes = [](std::vector<GmRosterHero>* out) { *out = s_world.heroes; };
    GmPosseRosterSetWorld(&roster);

    // Starting from the default world keeps a callback in place for each member that is not
    // replaced here.
    GmAgentDollWorld dolls = GmAgentDollDefaultWorld();
    dolls.controlledAgent = [] { return kPlayerAgent; };
    dolls.inventoryOf = [](uint32_t) { return 0u; };
    dolls.appearanceOf = [](uint32_t) { return 0u; };
    // Hero status follows the active records, not the party list. Step 0 adds a record only half
    // the time, so the party also holds agents that the dolls do not take for heroes.
    dolls.isHero = [](uint32_t agent) { return s_world.active.count(agent) != 0; };
    dolls.characterFlags = [] { return 0xFFu; };
    dolls.mapKind = [] { return s_world.mapKind; };
    dolls.mapFlags = [] { return 0u; };
    dolls.playerGuildCape = []() -> const GuildCape* { return nullptr; };
    dolls.nameOf = [](uint32_t) -> const char16_t* { return nullptr; };
    GmAgentDollSetWorld(&dolls);

    static GmSkWorld views = GmSkWorldDefault();
    // An agent exists when it has a kind entry, even one of 0, which step 7 can store.
    views.avValidate = [](uint32_t agent) { return s_world.kind.count(agent) != 0; };
    views.avGetKind = [](uint32_t agent) { return Lookup(s_world.kind, agent); };
    views.avGetCharFlags = [](uint32_t agent) { return Lookup(s_world.flags, agent); };
    views.avGetCharState = [](uint32_t agent) { return Lookup(s_world.combo, agent); };
    GmSkWorldSet(&views);

    GmCommanderWorld commanders = GmCommanderDefaultWorld();
    // Null for an agent without a record. Otherwise the pointer leads into the map, so the values
    // step 8 writes show through it.
    commanders.heroOf = [](uint32_t agent) -> const CharHeroActive* {
        auto it = s_world.active.find(agent);
        return it == s_world.active.end() ? nullptr : &it->second;
    };
    commanders.petOf = [](uint32_t agent) -> const CharPet* {
        auto it = s_world.pets.find(agent);
        return it == s_world.pets.end() ? nullptr : &it->second;
    };
    commanders.mapKind = [] { return s_world.mapKind; };
    // Keeps the text id within 1 to 100 for any agent word: agent 250 gives 51, agent 0 gives 1.
    commanders.agentName = [](uint32_t agent) -> TextCodedString { return TextEncodeId(agent % 100 + 1); };
    commanders.itemName = [](uint32_t) -> TextCodedString { return nullptr; };
    commanders.heroNumber = [](uint32_t hero) { return hero % 9; };
    // Runs inside the window code whenever a commander sends a mode, for instance after the button
    // presses of step 10. Modes set from input words may be anything, but one sent back out has to
    // be in range.
    commanders.setAiMode = [](uint32_t, uint32_t mode) { Check(mode < GM_COMMANDER_AI_MODES, "a mode sent"); };
    commanders.lockTarget = [](uint32_t, uint32_t) {};
    commanders.heroDropBundle = [](uint32_t) {};
    GmCommanderSetWorld(&commanders);

    GmCombatWorld combat = GmCombatDefaultWorld();
    combat.agentIsValid = [](uint32_t agent) { return s_world.kind.count(agent) != 0; };
    combat.agentIsCharacter = [](uint32_t agent) { return Lookup(s_world.kind, agent) == 219; };
    combat.allegiance = [](uint32_t agent) { return Lookup(s_world.allegiance, agent); };
    combat.target = [] { return s_world.target; };
    combat.bundleOf = [](uint32_t agent) { return Lookup(s_world.bundles, agent); };
    combat.controlledAgent = [] { return kPlayerAgent; };
    combat.dropBundle = [] {};
    GmCombatSetWorld(&combat);
}

// Compares the frames that exist with the agent list the roster reports, so a cell left over or
// missing after a rebuild shows up. Child codes below GM_ROSTER_AGENT_CODE_FIRST are counted as
// the empty cells.
void CheckRoster(FrameId roster) {
    const std::vector<uint32_t> agents = GmPosseRosterGetAgents(roster);
    uint32_t empty = 0;
    // Each code is probed instead of stopping at the first gap, as the empty cells need not have
    // consecutive codes. The bound of 64 limits the work per step.
    for (uint32_t code = 0; code < GM_ROSTER_AGENT_CODE_FIRST && code < 64; ++code)
        empty += FrameGetChild(roster, code) ? 1 : 0;
    Check(empty == GmRosterEmptyCells(uint32_t(agents.size())), "empty cells do not pad the row to eight");
    // Step 0 puts unfiltered 32-bit ids into the party list, so leaving out those that do not fit
    // is up to the roster.
    for (uint32_t agent : agents)
        Check(GmRosterAgentFits(agent), "an agent no cell can hold");
}

// The handle is 0 until step 5 opens the window and may go stale afterwards, so validity comes
// before any look at the children.
void CheckPet(FrameId commander) {
    if (!FrameIsValid(commander))
        return;
    uint32_t pressed = 0;
    for (uint32_t mode = 0; mode < GM_COMMANDER_AI_MODES; ++mode)
        if (const FrameId button = FrameGetChild(commander, GM_PET_COMMANDER_CHILD_MODE_FIRST + mode))
            pressed += GmCommanderButtonGetState(button).image & 1;
    // None pressed is fine as well: the pet's mode is an arbitrary word and may match no button.
    Check(pressed <= 1, "two pet modes pressed");
}

// The stylist's and the mercenary roster's rules over hostile words.
void Rules(Reader& in) {
    // Works on plain values without any window. The words are read even where a result is thrown
    // away, because those calls are there to trip assertions inside the rules.
    const uint32_t word = in.Word();
    const uint32_t profession = in.Word(), sex = in.Word();
    const GmStyleLimits limits = GmStyleLimitsFor(profession, sex);
    GmStyleChoices choices = GmStyleChoicesOf(word);
    // Overwrites the unpacked fields with full-range signed values, negative ones included, which
    // the packed word alone might not produce.
    choices.hairStyle = int32_t(in.Word());
    choices.face = int32_t(in.Word());
    const GmStyleChoices clamped = GmStyleClampAll(choices, limits);
    // Accepts the unset mark, a style up to and including the limit, or any style when the limit
    // is negative and there is nothing to compare with.
    Check(clamped.hairStyle == GM_STYLE_UNSET || clamped.hairStyle <= limits.hairStyle || limits.hairStyle < 0,
          "a hair style past the limit");
    const GmStyleChoices random =
        GmStyleRandom(clamped, profession, sex, {in.Word(), in.Word(), in.Word(), in.Word()});
    (void)GmHairStyleBuild(word, random);
    (void)GmStyleApplyStateOf(word, random, in.Word(), in.Word());
    (void)GmStyleHairShownOnColorIcon(profession, sex, in.Word());
    // Sends the heights 0 to 15 through the stored form and back. The result must stay in that
    // range; it is not required to equal the input.
    Check(GmStyleHeightShown(GmStyleHeightStored(in.Word() % 16)) < 16, "height");
    const uint32_t slots = GmMercenarySlotCount(in.Word(), in.Word(), in.Word());
    Check(slots <= 8, "more than eight mercenary slots");
    const int32_t selected = GmMercenarySelect(in.Word(), slots);
    // With 3 slots the choice must be 0, 1 or 2. With 0 slots it must be negative, which is why
    // the count is cast to signed before comparing.
    Check(selected < int32_t(slots) && (selected >= 0 || slots == 0), "a mercenary slot the account lacks");
    // Starts anywhere from 0 to 13 and moves one step either way, so 0 going down and 13 going up
    // are both tried.
    const int32_t chatter = GmMercenaryChatterStep(int32_t(in.Word() % 14), (in.Byte() & 1) ? 1 : -1);
    Check(chatter >= 0 && chatter <= 13, "chatter out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // libFuzzer calls this function many times in one process, so the installation sits in a
    // static initialiser and runs on the first call.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        Install();
        return true;
    }();
    (void)installed;
    Reader in = {data, data + size};
    // Nothing may carry over from the previous input, or a failing input would not fail again when
    // run alone. The player's agent then gets its kind, without which the fakes would call it
    // invalid.
    s_world = World{};
    s_world.kind[kPlayerAgent] = 219;

    FrameRootCreate();
    FrameApplyScreenSize(1024, 768, 1);
    const FrameId roster = FrameCreate(0, 0, 1, GmPosseRosterProc, 0, nullptr);
    const FrameId dots = FrameCreate(0, 0, 2, GmAgentStatusDotProc, kPlayerAgent, nullptr);
    const FrameId hero = FrameCreate(0, 0, 3, GmAgentCommanderProc, 0, nullptr);
    FrameId pet = 0;
    GmMercenaryFuzzBegin();
    // The cap of 64 steps bounds the time one input can take, however long it is.
    for (unsigned steps = 0; in.at < in.end && steps < 64; ++steps) {
        // Values 0 to 10 drive the windows, 11 the rules, and from 12 on the mercenary roster,
        // numbered from 0 again: 14 becomes its step 2. Changing the modulus gives stored inputs
        // another meaning.
        const uint32_t op = in.Byte() % (kMercenaryFirstStep + GM_MERC_FUZZ_STEP_KINDS);
        const uint32_t agent = in.Word();
        if (op == 0) {
            // Duplicates are kept: the same agent may join twice, under different owners.
            s_world.heroes.push_back({agent, (in.Byte() & 1) ? kPlayer : in.Word()});
            if (in.Byte() & 1) {
                CharHeroActive record{};
                record.hero = in.Word();
                record.agent = agent;
                record.aiMode = in.Word();
                record.target = in.Word();
                s_world.active[agent] = record;
            }
            s_world.kind[agent] = 219;
            FrameBroadcast(PARTY_MSG_OWN_PARTY, nullptr, nullptr);
        } else if (op == 1) {
            // The message and the list are chosen independently, so the windows hear of a removal
            // whose hero is still listed, or lose a different hero than the one named.
            PartyMsgHeroRemoved msg = {0, agent, (in.Byte() & 1) ? kPlayer : in.Word(), in.Word()};
            if (!s_world.heroes.empty() && (in.Byte() & 1))
                s_world.heroes.erase(s_world.heroes.begin() + in.Byte() % s_world.heroes.size());
            FrameBroadcast(PARTY_MSG_HERO_REMOVED, &msg, nullptr);
        } else if (op == 2) {
            uint32_t words[3] = {agent, in.Word(), in.Word()};
            s_world.flags[agent] = words[1];
            FrameBroadcast(UI_MSG_AGENT_MARK, words, nullptr);
        } else if (op == 3) {
            uint32_t words[2] = {agent, in.Word()};
            s_world.combo[agent] = words[1];
            FrameBroadcast(UI_MSG_AGENT_STATE_CHANGED, words, nullptr);
        } else if (op == 4) {
            GmAgentStatusDotSetAgent(dots, agent);
            GmAgentCommanderSetAgent(hero, agent);
            GmPosseRosterSelect(roster, agent);
        } else if (op == 5) {
            CharPet record{};
            record.agent = agent;
            record.aiMode = in.Word();
            record.target = in.Word();
            // Half the time no record is stored, so the commander opens for an agent whose pet is
            // unknown or still has an older record.
            if (in.Byte() & 1)
                s_world.pets[agent] = record;
            // The old window goes first because the new one takes the same child code, 4.
            if (pet && FrameIsValid(pet))
                FrameDestroy(pet);
            pet = GmPetCommanderOpen(0, 0, 4, agent);
        } else if (op == 6) {
            static const uint32_t kPetMsgs[] = {CHAR_MSG_PET_AI_MODE, CHAR_MSG_PET_TARGET, CHAR_MSG_PET_RENAMED,
                                                CHAR_MSG_PET_REMOVED};
            const uint32_t msg = kPetMsgs[in.Byte() % 4];
            uint32_t words[2] = {agent, in.Word()};
            // Erased before the broadcast, so handlers asking for the pet get null. The other
            // three messages leave the record alone, and their word may disagree with it.
            if (msg == CHAR_MSG_PET_REMOVED)
                s_world.pets.erase(agent);
            FrameBroadcast(msg, words, nullptr);
        } else if (op == 7) {
            s_world.target = agent;
            s_world.kind[agent] = (in.Byte() & 1) ? 219 : in.Word();
            s_world.allegiance[agent] = in.Word();
            FrameBroadcast(0x10000020, nullptr, nullptr);
        } else if (op == 8) {
            auto it = s_world.active.find(agent);
            if (it != s_world.active.end()) {
                // Both fields change but just one of the two messages goes out, so a window can
                // meet a new value it was not told about.
                it->second.aiMode = in.Word();
                it->second.target = in.Word();
                FrameBroadcast((in.Byte() & 1) ? CHAR_MSG_HERO_AI_MODE : CHAR_MSG_HERO_TARGET, &it->second, nullptr);
            }
        } else if (op == 9) {
            s_world.bundles[agent] = in.Word();
            s_world.mapKind = in.Byte() % 3;
            FrameBroadcast(0x10000031, nullptr, nullptr);
        } else if (op == 10) {
            // Presses on the commanders' buttons.
            FrameMouseRec mouse = {};
            mouse.button = in.Byte() % 3;
            // Falls back to the hero commander when no pet window is open, so the press still has
            // a target.
            const FrameId window = (in.Byte() & 1) && pet && FrameIsValid(pet) ? pet : hero;
            if (const FrameId button = FrameGetChild(window, in.Byte() % 9))
                FrameSendSys(button, FRAME_MSG_MOUSE_DOWN, &mouse, nullptr);
        } else if (op == kRulesStep) {
            Rules(in);
        } else {
            // Takes its bytes straight from the shared cursor, so the next step continues where it
            // stopped.
            Check(GmMercenaryFuzzStep(op - kMercenaryFirstStep, &in.at, in.end), "the mercenary roster");
        }
        // Checked after every step, so a failure points at the step that caused it.
        CheckRoster(roster);
        CheckPet(pet);
        // A mask below 1 << n has no bit set at n or above, so each dot shown is an existing
        // child.
        Check(GmAgentStatusDotShown(dots) < (1u << GM_STATUS_DOT_CHILDREN), "dots");
        TextRecycleBuffers();
    }
    // Closes what GmMercenaryFuzzBegin opened while the frame root still exists.
    GmMercenaryFuzzEnd();
    FrameRootDestroy();
    FrameReleaseDeadIds();
    TextRecycleBuffers();
    return 0;
}
