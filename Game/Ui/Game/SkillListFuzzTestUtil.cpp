// The skill list fuzz target's steps (see SkillListFuzzTestUtil.h).
#include "Game/Ui/Game/SkillListFuzzTestUtil.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"
#include "Game/Ui/Game/GmSkCapture.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/GmSkPlace.h"
#include "Game/Ui/Game/GmSkTome.h"

#include <map>
#include <vector>

namespace {

// Decodes a byte string into steps on one skill list and on short-lived offer windows, and checks
// that the list keeps its copies of each skill when it regroups. Install supplies callbacks that
// answer from fixed rules or from the current input's State, reached through s_state.
// SkillListFuzzOneInput builds the frames, plays the steps while keeping its own count of copies,
// compares the two counts after regrouping steps, and then takes everything down for the next
// input. The State must be in place before the list exists and must outlast the frames.
constexpr uint32_t kPlayer = 100, kHero = 200, kStranger = 300;
constexpr uint32_t kTableRows = 48;  // skills 0..47 have rows; every other id has none

// Hands out the input byte by byte. Past the end it gives zeros, so a step cut short by the end of
// the input still gets all its values.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    // Lowest byte first: 01 02 00 00 reads as 513. If the input ends midway, the upper bytes are
    // 0.
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    // Mostly ids with a row, now and then anything.
    uint32_t Skill() { return Byte() & 1 ? Word() : Byte() % (kTableRows + 4); }
    // Takes one byte to choose, and four more when the choice is an arbitrary id. An exhausted
    // input gives agent 0.
    uint32_t Agent() {
        switch (Byte() % 5) {
            case 0:
                return 0;
            case 1:
                return kHero;
            case 2:
                return kStranger;
            case 3:
                return Word();
            default:
                return kPlayer;
        }
    }
};

// What one input can vary behind the callbacks. sort and view hold raw values; they are brought
// into range only when read as preferences.
struct State {
    std::vector<ConstSkillData> table;
    uint32_t sort = 0, view = 0, primary = 1, secondary = 0;
    std::vector<uint32_t> unlocked = std::vector<uint32_t>(4, 0xFFFFFFFF);
};
// The callbacks capture nothing, so they find the current input here. Set only while
// SkillListFuzzOneInput runs, and null otherwise.
State* s_state = nullptr;

// A table with every grouping's spread: attributes and titles, campaigns,
// energy and adrenaline costs, elites, professions, recharges, types and
// activations.
std::vector<ConstSkillData> MakeTable() {
    std::vector<ConstSkillData> table(kTableRows);
    for (uint32_t id = 0; id < kTableRows; ++id) {
        ConstSkillData& s = table[id];
        // The divisors differ from field to field so that the rows mix the groupings. Row 40, for
        // example, has no attribute and no title, campaign 4, profession 7, energy code 4,
        // adrenaline 400 and the extreme recharge.
        s.id = id;
        s.campaign = id % 6;
        s.type = id % 30;
        s.flags = id % 7 == 0 ? uint32_t(SKILLFLAG_ELITE) : 0u;
        s.profession = uint8_t(id % 11);
        s.attribute = id % 4 == 0 ? uint8_t(ATTRIB_NONE) : uint8_t(id % 45);
        s.title = id % 9 == 0 ? uint8_t(id % 20) : uint8_t(GM_SK_TITLE_NONE);
        s.energyCode = uint8_t(id % 3 == 0 ? 0 : id % 12);
        // Row 0 passes the test too but gets 0 * 10, so adrenaline is nonzero only for rows 5, 10
        // and so on up to 45, with values from 50 to 450.
        s.adrenaline = uint16_t(id % 5 == 0 ? id * 10 : 0);
        s.activation = float(id % 4) * 0.75f;
        s.recharge = id % 8 == 0 ? 0x7FFFFFFF : id * 2;
        s.nameTextId = 888;
        s.variant = 0;
    }
    return table;
}

// Null for an id without a row, which Reader::Skill produces on purpose.
const ConstSkillData* SkillData(uint32_t skill) {
    return skill < s_state->table.size() ? &s_state->table[skill] : nullptr;
}

// The tables are static, so the addresses handed out stay valid after this returns. Running it
// again for each input is harmless, since the callbacks look up s_state at the time of the call.
void Install() {
    static GmSkWorld world = GmSkWorldDefault();
    world.skillData = SkillData;
    world.prefValue = [](uint32_t pref) -> uint32_t {
        // The preference system maps stored values to valid ones.
        if (pref == PREF_VALUE_SKILL_LIST_SORT_METHOD)
            return s_state->sort % SKILL_LIST_SORT_METHODS;
        if (pref == PREF_VALUE_SKILL_LIST_VIEW_MODE)
            return s_state->view % SKILL_LIST_VIEW_MODES;
        return 0;
    };
    world.prefFlag = [](uint32_t) { return false; };
    world.currentMission = []() -> uint32_t { return MAP_ID_NONE; };
    world.controlledAgent = []() -> uint32_t { return kPlayer; };
    world.primaryProfession = [](uint32_t agent) -> uint32_t {
        // Only the player's profession follows the input; every other agent has 3.
        return agent == kPlayer ? s_state->primary : 3;
    };
    world.isHero = [](uint32_t agent) { return agent == kHero; };
    // The rank is written even for agents that have none; the return value tells whether it
    // counts. Ranks run from 0 to 12.
    world.attributeRank = [](uint32_t agent, uint32_t attribute, int32_t* rank) {
        *rank = int32_t(attribute % 13);
        return agent == kPlayer || agent == kHero;
    };
    world.titleEnumNext = [](uint32_t*, uint32_t*) { return false; };
    world.titleGet = [](uint32_t, GmSkTitleRecord*) { return false; };
    GmSkWorldSet(&world);

    static const SkillListContextWorld context = {
        []() -> uint32_t { return kPlayer; },
        [](uint32_t agent, uint32_t* index) {
            // Only the hero has an index; for other agents it is left unwritten.
            if (agent != kHero)
                return false;
            *index = 3;
            return true;
        },
        [](uint32_t agent, uint32_t attribute) { return (agent + attribute) % 3 == 0; },
        []() -> uint32_t { return 7; },
        [](unsigned* cursor) -> uint32_t { return (*cursor)++ == 0 ? kHero : 0; },
        [](const SkillListGroupExpanded& msg) {
            // msg is const, so a local copy is broadcast. It lives until the broadcast returns.
            SkillListGroupExpanded copy = msg;
            FrameBroadcast(UI_MSG_SKILL_LIST_GROUP_EXPANDED, &copy, nullptr);
        },
    };
    SkillListContextSetWorld(&context);

    // The professions are read from the State at each call, so a window opened after a professions
    // step sees the new ones.
    static const GmSkCaptureWorld capture = {
        [](uint32_t skill) -> uint32_t { return skill % 3 == 0 ? 1 : 0; },
        []() -> uint32_t { return 0x7; },
        []() -> uint32_t { return kPlayer; },
        [](uint32_t) { return TextEncodeId(888); },
        [](uint32_t* primary, uint32_t* secondary) {
            *primary = s_state->primary;
            *secondary = s_state->secondary;
        },
        [](uint32_t) {},
        [] {},
    };
    GmSkCaptureSetWorld(&capture);
    // The first callback returns a reference into the State, good only until the current input
    // ends.
    static const GmSkTomeWorld tome = {
        []() -> const std::vector<uint32_t>& { return s_state->unlocked; },
        []() -> uint32_t { return 0x7; },
        [](uint32_t skill) -> uint32_t { return skill % 2; },
        []() -> uint32_t { return kPlayer; },
        [](uint32_t, uint32_t) { return true; },
    };
    GmSkTomeSetWorld(&tome);
    static const GmSkPlaceWorld place = {
        []() -> uint32_t { return kPlayer; },
        [](uint32_t, uint32_t hotkey) -> uint32_t { return hotkey * 5; },
        [](uint32_t) {},
    };
    GmSkPlaceSetWorld(&place);
}

// The skill goes by value in the data pointer. The count starts at 0, so a list that writes
// nothing reads as holding no copy.
uint32_t CopyCount(FrameId list, uint32_t skill) {
    uint32_t copies = 0;
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT, reinterpret_cast<void*>(uintptr_t(skill)), &copies);
    return copies;
}

// The parent has no behaviour of its own; it only holds the list and the windows.
int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

void* Value(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// A window made from a record and driven a little before it goes.
void Window(FrameId parent, FrameProc proc, const void* record, Reader& in) {
    // The record belongs to the caller and outlives the window, which is gone before this function
    // returns.
    const FrameId window = FrameCreate(parent, 0, 50, proc, reinterpret_cast<uintptr_t>(record), nullptr);
    FrameSetRect(window, {0, 0}, {400, 600});
    // At most three steps. A step may make the window close itself, so its id is checked before
    // each one and again before the destroy.
    for (unsigned steps = in.Byte() % 4; steps > 0 && FrameIsValid(window); --steps) {
        switch (in.Byte() % 4) {
            case 0:
                // A press on a button, as the player can press only enabled ones.
                if (const FrameId child = FrameGetChild(window, in.Byte() % 12);
                    child && FrameIsEnabled(child))
                    FrameNotify(child, FRAME_NOTIFY_EX, 0, nullptr);
                break;
            case 1:
                FrameBroadcast(CHAR_MSG_SKILLS_OWNED, nullptr, nullptr);
                break;
            case 2: {
                const GmCtlSkListEntryRec entry = {in.Skill(), in.Byte()};
                if (const FrameId child = FrameGetChild(window, in.Byte() % 12))
                    FrameNotify(child, GM_CTL_SKILL_LIST_NOTIFY_SELECTION, uintptr_t(&entry), nullptr);
                break;
            }
            default: {
                // The braces fix the reading order: agent, primary, secondary. The State is not
                // changed here, so the message may disagree with what the callbacks answer.
                CharMsgProfessions professions = {in.Agent(), in.Word(), in.Word()};
                FrameBroadcast(CHAR_MSG_PROFESSIONS, &professions, nullptr);
                break;
            }
        }
    }
    if (FrameIsValid(window))
        FrameDestroy(window);
}

}  // namespace

// Returns false at the first mismatch between the list's copy counts and those kept here, and
// cleans up in either case.
bool SkillListFuzzOneInput(const uint8_t* data, size_t size) {
    // The initialiser of a static runs once, so the frame system's parts are installed a single
    // time however many inputs follow.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        FrameTextInstall();
        return true;
    }();
    (void)installed;
    State state;
    state.table = MakeTable();
    // Must precede the creation of the list, whose callbacks read through this pointer.
    s_state = &state;
    Install();
    SkillListContextClear();
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);

    Reader in = {data, data + size};
    // The first two bytes are the starting preferences, set before the list is created so that it
    // can already read them.
    state.sort = in.Byte();
    state.view = in.Byte();
    const FrameId parent = FrameCreate(0, 0, 1, ParentProc, 0, nullptr);
    FrameSetRect(parent, {0, 0}, {800, 800});
    const FrameId list = FrameCreate(parent, in.Byte() & 1 ? uint32_t(GM_CTL_SKILL_LIST_STYLE_NO_CARD) : 0u,
                                     2, GmCtlSkListProc, 0, nullptr);
    // The list is 50 to 560 wide and 40 to 805 high, so it can be tiny or slightly higher than its
    // parent.
    FrameSetRect(list, {0, 0}, {float(50 + in.Byte() * 2), float(40 + in.Byte() * 3)});
    // What the list was given: copies per skill with a row.
    std::map<uint32_t, uint32_t> copies;
    bool ok = true;
    // Changing the sort, view, agent or professions may move entries between groups but must not
    // change how many copies of a skill there are. The first mismatch clears ok, and the remaining
    // queries are skipped.
    auto regrouped = [&] {
        for (const auto& [skill, count] : copies)
            ok = ok && CopyCount(list, skill) == count;
    };

    // Ends when the bytes run out, after 400 steps, which bounds the time for a long input, or at
    // the first mismatch.
    for (unsigned steps = 0; in.at < in.end && steps < 400 && ok; ++steps) {
        switch (in.Byte() % 15) {
            case 0:
            case 1: {
                const GmCtlSkListEntryRec entry = {in.Skill(), in.Byte()};
                FrameSend(list, GM_CTL_SKILL_LIST_MSG_ADD_ENTRY, const_cast<GmCtlSkListEntryRec*>(&entry),
                          nullptr);
                // Mirrors what the list is expected to keep: skill 0, though it has a row, and ids
                // without a row are sent but not counted.
                if (entry.skillId && entry.skillId < kTableRows)
                    ++copies[entry.skillId];
                break;
            }
            case 2: {
                const uint32_t skill = in.Skill();
                FrameSend(list, GM_CTL_SKILL_LIST_MSG_REMOVE_ENTRY, Value(skill), nullptr);
                // One removal takes one copy: a count of 2 goes to 1, and the next removal erases
                // the entry. Skills not held are sent as well and leave the counts alone.
                if (auto it = copies.find(skill); it != copies.end() && --it->second == 0)
                    copies.erase(it);
                break;
            }
            case 3:
                FrameSend(list, GM_CTL_SKILL_LIST_MSG_SELECT, Value(in.Skill()), nullptr);
                break;
            case 4: {
                // Any stored or broadcast value of the sort and view preferences.
                const uint32_t pref =
                    in.Byte() & 1 ? PREF_VALUE_SKILL_LIST_SORT_METHOD : PREF_VALUE_SKILL_LIST_VIEW_MODE;
                // Half the time any 32-bit value, otherwise 0 to 8.
                const uint32_t value = in.Byte() & 1 ? in.Word() : in.Byte() % 9;
                (pref == PREF_VALUE_SKILL_LIST_SORT_METHOD ? state.sort : state.view) = value;
                // The State already holds the value, so a callback asked during the broadcast
                // answers for the same preference. The message carries the raw value, while
                // prefValue returns it reduced to the valid range.
                PrefChangeMsg msg = {pref, value};
                FrameBroadcast(UI_MSG_PREF_VALUE_CHANGED, &msg, nullptr);
                regrouped();
                break;
            }
            case 5:
                FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_AGENT, Value(in.Agent()), nullptr);
                regrouped();
                break;
            case 6:
                FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_PREF_TYPE, Value(in.Byte() % 6), nullptr);
                break;
            case 7: {
                // The agent's professions from the server, primary equal to
                // secondary included.
                state.primary = in.Byte() & 1 ? in.Word() : in.Byte() % 12;
                state.secondary = in.Byte() & 1 ? state.primary : in.Byte() % 12;
                // The agent is drawn separately, so the message may name someone other than the
                // player, whose professions have changed in the State.
                CharMsgProfessions professions = {in.Agent(), state.primary, state.secondary};
                FrameBroadcast(CHAR_MSG_PROFESSIONS, &professions, nullptr);
                regrouped();
                break;
            }
            case 8:
                SkillListContextToggleExpanded(in.Agent(), in.Byte() % 6, in.Byte() % SKILL_LIST_SORT_METHODS,
                                               in.Word());
                break;
            case 9:
                SkillListContextAttributeChanged(in.Agent(), in.Byte());
                break;
            case 10: {
                // Up to three bosses and nine skills; either list may be empty, and ids may
                // repeat.
                std::vector<uint32_t> bosses(in.Byte() % 4), skills(in.Byte() % 10);
                for (uint32_t& boss : bosses)
                    boss = in.Agent();
                for (uint32_t& skill : skills)
                    skill = in.Skill();
                // The offer points into the two vectors, which live until the end of this case and
                // so outlast the window.
                const CharMsgDualList offer = {uint32_t(bosses.size()), bosses.data(),
                                               uint32_t(skills.size()), skills.data()};
                Window(parent, GmSkCaptureProc, &offer, in);
                break;
            }
            case 11: {
                const GmSkTomeOffer offer = {in.Word(), in.Byte() & 1 ? in.Word() : in.Byte() % 12,
                                             in.Byte()};
                Window(parent, GmSkTomeProc, &offer, in);
                break;
            }
            case 12: {
                const GmSkPlaceOffer offer = {in.Skill(), in.Agent(), in.Byte() & 1u};
                Window(parent, GmSkPlaceProc, &offer, in);
                break;
            }
            case 13:
                // A layout pass, as a drawn frame makes: the open groups'
                // entries become frames.
                FrameRectPass();
                break;
            default:
                FrameSend(list, GM_CTL_SKILL_LIST_MSG_CLEAR, nullptr, nullptr);
                // The counts are emptied together with the list, or the next comparison would
                // expect skills that are gone.
                copies.clear();
                break;
        }
    }
    // The frames go first, while the State and the callbacks are still in place for anything the
    // teardown asks of them.
    FrameDestroy(parent);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    // Nothing of this input stays for the next one or for other tests in
    // the same program: the tables go back to their defaults and the open
    // groups are forgotten.
    SkillListContextClear();
    SkillListContextSetWorld(nullptr);
    GmSkCaptureSetWorld(nullptr);
    GmSkTomeSetWorld(nullptr);
    GmSkPlaceSetWorld(nullptr);
    GmSkWorldSet(nullptr);
    // Cleared last, once the tables no longer lead to callbacks that read it; state itself ends
    // with this function.
    s_state = nullptr;
    return ok;
}
