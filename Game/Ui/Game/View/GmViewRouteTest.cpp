// The game view's broadcast routing over recording fakes: each routed id,
// broadcast through the frame system, has its effect (a window opened with
// its payload, an element messaged, a per-agent frame made or removed, the
// camera called, a chat line with its text, an answer written); server ids
// out of range and unknown values are dropped; a cinematic silences only
// the agents' own speech broadcast; nothing is routed until the effects are
// installed.
#include "Game/Ui/Game/View/GmViewRoute.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Game/Char/CharBuff.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharObj.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Friend/Friend.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Pref/PrInt.h"
#include "Game/AgentView/AvItem.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewSalvage.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_rec;
std::vector<uintptr_t> s_windowParams;

void Rec(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Rec(const char* format, ...) {
    char line[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    s_rec.emplace_back(line);
}

int32_t RecordingProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.frameId)
        return FrameCallBase(hdr, data, out);
    const uint32_t code = FrameGetChildCode(hdr.frameId);
    if (hdr.msgId == FRAME_MSG_CREATE)
        Rec("create 0x%x", code);
    else if (hdr.msgId == FRAME_MSG_DESTROY)
        Rec("destroy 0x%x", code);
    else if (hdr.msgId == 84 && code == 78 && data) {
        const auto* d = static_cast<const uint32_t*>(data);  // the district selector's UiDistrict
        Rec("district %u %u %u %u", d[0], d[1], d[2], d[3]);
    } else if ((hdr.msgId >= 84 && hdr.msgId <= 91) || hdr.msgId >= 0x10000000)
        Rec("msg 0x%x to 0x%x", hdr.msgId, code);
    return FrameCallBase(hdr, data, out);
}

int32_t RecordingWindowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.frameId) {
    } else if (hdr.msgId == FRAME_MSG_CREATE) {
        s_windowParams.push_back(data ? *static_cast<const uintptr_t*>(data) : 0);
        Rec("window %u", FrameGetChildCode(hdr.frameId) - GM_VIEW_CODE_WINDOW_FIRST);
    } else if (hdr.msgId == 84 && FrameGetChildCode(hdr.frameId) - GM_VIEW_CODE_WINDOW_FIRST < 7) {
        // A commander's agent: the word the data points to, as the window
        // reads it.
        Rec("msg 84 to window %u (agent %u)", FrameGetChildCode(hdr.frameId) - GM_VIEW_CODE_WINDOW_FIRST,
            data ? *static_cast<const uint32_t*>(data) : 0);
    } else if (hdr.msgId == 84 || hdr.msgId == 86) {
        Rec("msg %u to window %u", hdr.msgId, FrameGetChildCode(hdr.frameId) - GM_VIEW_CODE_WINDOW_FIRST);
    } else if (hdr.msgId >= 0x10000000) {
        Rec("msg 0x%x to window %u", hdr.msgId, FrameGetChildCode(hdr.frameId) - GM_VIEW_CODE_WINDOW_FIRST);
    }
    return GmWindowStandInProc(hdr, data, out);
}

// A pet commander: answers its pet (the create parameter) to message 84 and
// the commanders' query for it.
std::map<FrameId, uint32_t> s_petOfWindow;
int32_t PetWindowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    constexpr uint32_t kQuery = 0x100001af;
    if (!hdr.frameId) {
    } else if (hdr.msgId == FRAME_MSG_CREATE) {
        const uintptr_t pet = data ? *static_cast<const uintptr_t*>(data) : 0;
        s_petOfWindow[hdr.frameId] = uint32_t(pet);
        FrameRegisterMsg(hdr.frameId, kQuery);
        Rec("pet window %u (pet %u)", FrameGetChildCode(hdr.frameId) - GM_VIEW_CODE_WINDOW_FIRST, uint32_t(pet));
    } else if (hdr.msgId == FRAME_MSG_DESTROY) {
        s_petOfWindow.erase(hdr.frameId);
        Rec("pet window %u closed", FrameGetChildCode(hdr.frameId) - GM_VIEW_CODE_WINDOW_FIRST);
    } else if (hdr.msgId == 84 && out) {
        *static_cast<uint32_t*>(out) = s_petOfWindow[hdr.frameId];
        return 1;
    } else if (hdr.msgId == kQuery && data && out &&
               *static_cast<const uint32_t*>(data) == s_petOfWindow[hdr.frameId]) {
        *static_cast<uint32_t*>(out) = 1;
        return 1;
    }
    return GmWindowStandInProc(hdr, data, out);
}

// The fake client behind the effects.
struct FakeClient {
    uint32_t templateState = 0;  // the character's statistic 9
    bool leader = false, battleListOpen = false;
    uint32_t mapRecordFlags = 0, mapId = 3;
    uint32_t controlled = 7;
    uint32_t focus = 7;
    uint32_t localPlayer = 1;
    MathVec3 focusAt = {0, 0, 0};
    uint32_t target = 0;
} s_client;

MathVec3 AgentAt(uint32_t agent) {
    // Agent n stands n * 100 units east of the focus agent.
    return agent == s_client.focus ? s_client.focusAt : MathVec3{float(agent) * 100.0f, 0.0f, 0.0f};
}

// A value word run (a text id or a number): words with the "more" bit, then one.
const TextWord* SkipValue(const TextWord* w) {
    while (*w & WORD_BIT_MORE)
        ++w;
    return *w ? w + 1 : w;
}

// Reads a coded string's parameters after its text id up to its end;
// appends the literal ones (top level only), each in quotes, narrowed (the
// names the tests use are plain letters).
const TextWord* ReadParams(const TextWord* w, std::string* literals) {
    for (w = SkipValue(w); *w && *w != TERM_INTERMEDIATE;) {
        const TextWord marker = *w++;
        if (TextIsParamLiteral(marker)) {
            std::string text;
            for (; *w && *w != TERM_INTERMEDIATE; ++w) {
                if (*w == u'\\' && w[1])
                    ++w;
                text += char(*w);
            }
            if (literals)
                *literals += " \"" + text + '"';
        } else if (TextIsParamSegment(marker)) {
            w = ReadParams(w, nullptr);
        } else if (TextIsParamNumeric(marker)) {
            w = SkipValue(w);
            continue;
        } else {
            break;
        }
        if (*w == TERM_INTERMEDIATE)
            ++w;
    }
    return w;
}

std::string Literals(TextCodedString coded) {
    std::string out;
    ReadParams(coded, &out);
    return out;
}

GmRouteEffects RecordingEffects() {
    GmRouteEffects e{};
    e.chatLine = [](uint32_t channel, uint32_t textId, TextCodedString coded) {
        if (coded)
            Rec("chat %u %u%s", channel, textId, Literals(coded).c_str());
    };
    e.accountFeature = [](uint32_t feature, uint32_t* state, uint32_t* count, uint32_t* nameText) {
        // Feature 3 has two left; 4 is hidden; 6 has none left; others unknown.
        if (feature != 3 && feature != 4 && feature != 6)
            return false;
        *state = feature == 4 ? 5 : 1;
        *count = feature == 6 ? 0 : 2;
        *nameText = 900;
        return true;
    };
    e.playerOfAgent = [](uint32_t agent) { return agent >= 10 && agent < 20 ? agent - 10 : 0u; };
    e.localPlayer = [] { return s_client.localPlayer; };
    e.playerRecord = [](uint32_t player, uint32_t* agent, uint32_t* kind) {
        *agent = player + 10;
        *kind = player == 2 ? 1 : 0;
        return player < 10;
    };
    e.heroName = [](uint32_t hero) -> const char16_t* { return hero == 2 ? u"Wren" : nullptr; };
    e.agentPosition = [](uint32_t agent, MathVec3* out) {
        *out = AgentAt(agent);
        return agent != 0;
    };
    e.focusAgent = [] { return s_client.focus; };
    e.controlledAgent = [] { return s_client.controlled; };
    e.cameraForget = [](uint32_t agent) { Rec("camera forget %u", agent); };
    e.cameraFollow = [](uint32_t agent) { Rec("camera follow %u", agent); };
    e.cameraFollowMarker = [](uint32_t marker) { Rec("camera marker %u", marker); };
    e.cameraAddEffect = [](uint32_t skill, uint32_t value, uint32_t effect) {
        Rec("camera effect %u %u %u", skill, value, effect);
    };
    e.cameraRemoveEffect = [](uint32_t effect) { Rec("camera effect gone %u", effect); };
    e.cameraGetView = [](MathVec3* eye, MathVec3* target, float* fov) {
        *eye = {1, 2, 3};
        *target = {4, 5, 6};
        *fov = 0.75f;
    };
    e.cameraJitter = [](float m, float d) { Rec("camera jitter %.3f %.2f", double(m), double(d)); };
    e.cameraShake = [](float m, float p, float d) {
        Rec("camera shake %g %g %g", double(m), double(p), double(d));
    };
    e.cameraMode = [](uint32_t mode, bool on) { Rec("camera mode %u %s", mode, on ? "on" : "off"); };
    e.agentViewsShown = [](bool shown) { Rec("agents %s", shown ? "shown" : "hidden"); };
    e.worldDarkened = [](bool dark) { Rec("world %s", dark ? "dark" : "light"); };
    e.currentTarget = [] { return s_client.target; };
    // Listing 2 is Orrin's; every other listing is gone.
    e.searchPartyName = [](uint32_t index) -> const char16_t* { return index == 2 ? u"Orrin" : nullptr; };
    // Hero 2 stands in the world as agent 40; hero 3 is not in the world.
    e.heroAgent = [](uint32_t hero) { return hero == 2 ? 40u : 0u; };
    e.characterStat = [](uint32_t stat) { return stat == 9 ? s_client.templateState : 0u; };
    e.partyLeader = [] { return s_client.leader; };
    e.partyBattleListOpen = [] { return s_client.battleListOpen; };
    // Items 1 to 3 are of types 0, 6 and 0x14; others are unknown.
    e.itemType = [](uint32_t item, uint32_t* type) {
        static const uint32_t kTypes[] = {0, 6, 0x14};
        if (item < 1 || item > 3)
            return false;
        *type = kTypes[item - 1];
        return true;
    };
    // Pet 300 is the controlled character's, 301 hero 2's (agent 40), 302
    // hero 3's (agent 41, no commander slot); others have no record.
    e.petOwner = [](uint32_t pet) -> uint32_t {
        return pet == 300 ? s_client.controlled : pet == 301 ? 40 : pet == 302 ? 41 : 0;
    };
    e.heroOfAgent = [](uint32_t agent) -> uint32_t { return agent == 40 ? 2 : agent == 41 ? 3 : 0; };
    e.noteRecentPlayer = [](uint32_t player, uint32_t category) { Rec("noted %u in %u", player, category); };
    e.itemIconRelease = [](uint32_t item, bool changed) {
        Rec("icon of %u %s", item, changed ? "made again" : "dropped");
    };
    e.commanderAdded = [](uint32_t hero) { Rec("commander added %u", hero); };
    // Says whether the hero's window was closed before its slot went.
    e.commanderRemoved = [](uint32_t hero) {
        const GmCommanderRecord* record = GmContextExists() ? GmContextFindCommander(hero) : nullptr;
        const bool open = record && DialogGetFrame(GmViewGet(), record->b);
        Rec("commander removed %u%s", hero, open ? " (window open)" : "");
    };
    return e;
}

constexpr uint32_t kRecordedHud[] = {13, 78, 103, 104, 107};
constexpr uint32_t kRecordedWindows[] = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 15, 16, 18,
                                         24, 25, 27, 28, 30, 41, 44, 47, 48, 49, 50, 51, 52, 53, 56};

class GmViewRouteTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        s_rec.clear();
        s_windowParams.clear();
        s_client = FakeClient{};
        const GmRouteEffects effects = RecordingEffects();
        GmViewSetRouteEffects(&effects);
        GmViewServices services = GmViewGetServices();
        services.mapRecordFlags = [] { return s_client.mapRecordFlags; };
        services.mapId = [] { return s_client.mapId; };
        GmViewSetServices(&services);
        for (uint32_t i = 0; i < GM_ROUTE_PROCS; ++i)
            GmViewSetRouteProc(GmRouteProc(i), RecordingProc);
        for (uint32_t code : kRecordedHud)
            GmViewRegisterHudProc(code, RecordingProc);
        for (uint32_t row : kRecordedWindows)
            GmViewRegisterWindowProc(row, RecordingWindowProc);
    }
    void TearDown() override {
        GmViewTest::TearDown();
        GmViewSetInputServices(nullptr);
        GmViewSetRouteEffects(nullptr);
        for (uint32_t i = 0; i < GM_ROUTE_PROCS; ++i)
            GmViewSetRouteProc(GmRouteProc(i), nullptr);
        for (uint32_t code : kRecordedHud)
            GmViewRegisterHudProc(code, nullptr);
        for (uint32_t row : kRecordedWindows)
            GmViewRegisterWindowProc(row, nullptr);
    }
    FrameId Make() {
        const FrameId view = MakeView();
        s_rec.clear();
        return view;
    }
    static std::string Take() {
        std::string all;
        for (const std::string& line : s_rec)
            all += (all.empty() ? "" : "; ") + line;
        s_rec.clear();
        return all;
    }
    static void Send(uint32_t id, const void* data = nullptr, void* out = nullptr) {
        FrameBroadcast(id, const_cast<void*>(data), out);
    }
};

// The proximity list's selection: {agent, kind}.
constexpr uint32_t PROXIMITY_MSG_SELECT_ID = 0x10000144;

struct RouteCase {
    const char* what;
    uint32_t before;  // a broadcast sent first (0: none), with the same words
    uint32_t id;
    uint32_t words[6];
    const char* effect;
};

uint32_t F(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

const RouteCase kCases[] = {
    {"a feature with uses left is counted in the chat", 0, 0x10000001, {3}, "chat 10 1728"},
    {"a hidden feature says nothing", 0, 0x10000001, {4}, ""},
    {"a feature without uses left says nothing", 0, 0x10000001, {6}, ""},
    {"a feature past the table is dropped", 0, 0x10000001, {132}, ""},
    {"a removed agent leaves the camera", 0, 0x10000008, {5}, "camera forget 5"},
    {"the camera follows a new focus", 0, 0x10000022, {5}, "camera follow 5"},
    {"the camera follows a marker", 0, 0x1000006f, {9}, "camera marker 9"},
    {"jitter", 0, 0x10000070, {F(2.0f), F(0.5f)}, "camera jitter 2.000 0.50"},
    {"shake", 0, 0x10000071, {F(1), F(2), F(3)}, "camera shake 1 2 3"},
    {"jitter from an agent 100 units off loses 0.32",
     0,
     0x10000072,
     {F(1.0f), F(0.5f), 1},
     "camera jitter 0.680 0.50"},
    {"jitter from beyond magnitude / 0.0032 does nothing", 0, 0x10000072, {F(1.0f), F(0.5f), 4}, ""},
    {"jitter from a point loses by the ground distance",
     0,
     0x10000073,
     {F(1.0f), F(0.5f), F(0), F(200.0f)},
     "camera jitter 0.360 0.50"},
    {"jitter from a point past the reach does nothing",
     0,
     0x10000073,
     {F(1.0f), F(0.5f), F(313.0f), F(0)},
     ""},
    {"a hero's behaviour is told in the chat", 0, 0x1000003a, {2, 0, 0, 1}, "chat 11 1643 \"Wren\""},
    {"a behaviour outside 0..2 is dropped", 0, 0x1000003a, {2, 0, 0, 3}, ""},
    {"a gone hero's behaviour is dropped", 0, 0x1000003a, {3, 0, 0, 1}, ""},
    {"examine mode is toggled with a line", 0, 0x10000195, {}, "chat 10 8 \"Examine mode enabled.\""},
    {"floating text over an agent", 0, 0x1000000d, {5}, "create 0x1000005"},
    {"a model number replaces the agent's text",
     0x1000000d,
     0x1000000f,
     {5},
     "destroy 0x1000005; create 0x1000005"},
    {"the agent's texts go", 0x10000011, 0x10000012, {5}, "destroy 0x1000005"},
    {"an agent id past the range makes no frame", 0, 0x1000000d, {0x1000000}, ""},
    {"a name label", 0, 0x10000019, {5}, "create 0x3000005"},
    {"a label update reaches the label", 0x10000019, 0x1000001b, {5}, "msg 0x1000001c to 0x3000005"},
    {"a negative value reaches the label",
     0x10000019,
     0x10000009,
     {5, 0, uint32_t(-1)},
     "msg 0x10000009 to 0x3000005"},
    {"a positive value does not", 0x10000019, 0x10000009, {5, 0, 1}, ""},
    {"the labels go", 0x10000019, 0x1000001a, {5}, "destroy 0x3000005"},
    {"the bubbles go", 0, 0x10000018, {5}, ""},
    {"another player's agent gets a name frame", 0, 0x10000007, {12}, "create 0x400000c"},
    {"the local player gets none", 0, 0x10000007, {11}, ""},
    {"a non-player agent gets none", 0, 0x10000007, {5}, ""},
    {"a chat window message", 0, 0x10000090, {1}, "msg 0x59 to 0xd"},
    {"a notify text is its queue's own", 0, 0x100000a0, {1}, ""},
    {"so is a new hint", 0, 0x100000df, {1}, ""},
    {"a gadget text is ignored", 0, 0x100000a2, {1}, ""},
    {"an ignored id", 0, 0x10000092, {1}, ""},
    {"the announcement opens", 0, 0x10000028, {1}, "window 7"},
    {"the account storage opens", 0, 0x10000040, {1}, "window 18"},
    {"the tournament opens", 0, 0x10000041, {1}, "window 9"},
    {"the tournament opens and takes the payload", 0, 0x1000018a, {1}, "window 9; msg 84 to window 9"},
    {"the hair style opens", 0, 0x10000043, {}, "window 15"},
    {"the hair style opens (second id)", 0, 0x10000196, {}, "window 15"},
    {"the mercenary roster opens", 0, 0x10000044, {}, "window 24"},
    {"the skill capture opens", 0, 0x10000052, {1}, "window 44"},
    {"the template builder toggles", 0, 0x10000190, {1}, "window 10"},
    {"the dye window opens", 0, 0x10000193, {1}, "window 11"},
    {"the help guide opens", 0, 0x10000199, {}, "window 16"},
    {"the feat board opens and takes the request", 0, 0x10000042, {4}, "window 12; msg 0x10000042 to window 12"},
    {"an open feat board takes the next request", 0x10000042, 0x10000042, {5}, "msg 0x10000042 to window 12"},
    {"a book is made and takes the item's words", 0, 0x100000f2, {7, 1}, "create 0xa; msg 0x54 to 0xa"},
    {"an open book takes the next item's words", 0x100000f2, 0x100000f2, {8, 0}, "msg 0x54 to 0xa"},
    {"the redirect popup shows", 0, 0x1000012d, {}, "create 0x64"},
    {"an item taken from its slot drops its icon", 0, 0x100000ef, {2, 41, 1, 3}, "icon of 41 dropped"},
    {"a deleted item drops its icon", 0, 0x100000f7, {41}, "icon of 41 dropped"},
    {"a changed item's icon is made again", 0, 0x10000104, {41}, "icon of 41 made again"},
    {"so is one whose files arrived", 0, 0x10000105, {41}, "icon of 41 made again"},
    {"item 0 has no icon", 0, 0x10000104, {0}, ""},
    {"a second redirect popup replaces the first", 0x1000012d, 0x1000012d, {}, "destroy 0x64; create 0x64"},
    {"the equipment load dialog opens", 0, 0x100001b9, {1, 7}, "window 49"},
    {"the skill load dialog opens", 0, 0x100001b9, {0, 7}, "window 50"},
    {"an open load dialog stays as it is", 0x100001b9, 0x100001b9, {1, 7}, ""},
    {"a load of a type that is neither is dropped", 0, 0x100001b9, {2, 7}, ""},
    {"the manager opens", 0, 0x100001ba, {1}, "window 51"},
    {"the equipment save dialog opens", 0, 0x100001bb, {1, 7}, "window 52"},
    {"the skill save dialog opens", 0, 0x100001bb, {0, 7}, "window 53"},
    {"a save of a type that is neither is dropped", 0, 0x100001bb, {0xFFFFFFFF, 7}, ""},
    {"the equipment code dialog opens", 0, 0x100001bc, {7, 1}, "window 47"},
    {"the skill code dialog opens", 0, 0x100001bc, {7, 0}, "window 48"},
    {"an open code dialog is opened anew", 0x100001bc, 0x100001bc, {7, 1}, "window 47"},
    {"the party search opens", 0, 0x100001ab, {}, "window 30"},
    {"a listing's request is told with its name", 0, 0x10000135, {2}, "chat 10 57793 \"Orrin\""},
    {"a listing gone before its request is handled says nothing", 0, 0x10000135, {5}, ""},
    {"the district reaches its selector with the map's", 0, 0x100000c3, {2}, "district 10 0 0 2"},
    {"a flash of colour over the view", 0, 0x1000001f, {0x80ff0000u}, "create 0x9"},
    {"a new flash replaces one still fading", 0x1000001f, 0x1000001f, {0x80ff0000u}, "destroy 0x9; create 0x9"},
    {"death darkens the world", 0, 0x1000008b, {}, "camera mode 1 on; world dark"},
    {"life restores it", 0, 0x1000008c, {}, "camera mode 1 off; world light"},
};

TEST_F(GmViewRouteTest, EachRoutedIdHasItsEffect) {
    for (const RouteCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const FrameId view = Make();
        uint32_t words[6];
        std::memcpy(words, c.words, sizeof words);
        if (c.before) {
            Send(c.before, words);
            s_rec.clear();
        }
        Send(c.id, words);
        EXPECT_EQ(Take(), c.effect);
        FrameDestroy(view);
        m_view = 0;
        s_rec.clear();
    }
}

// Broadcasts whose payload is the word itself, and the effect records.
TEST_F(GmViewRouteTest, WordPayloadsAndEffectRecordsAreReadAsTheirSendersSendThem) {
    Make();
    Send(0x10000048, reinterpret_cast<void*>(uintptr_t(3)));
    EXPECT_EQ(Take(), "create 0x400000d");
    const CharBuffTarget target = {100, 3, 44, 0, 5.0f, 0};
    CharMsgBuffTarget own = {7, &target}, other = {8, &target}, none = {7, nullptr};
    Send(0x10000055, &own);
    Send(0x10000055, &other);
    Send(0x10000055, &none);
    EXPECT_EQ(Take(), "camera effect 100 3 44");
    Send(0x10000057, reinterpret_cast<void*>(uintptr_t(44)));
    EXPECT_EQ(Take(), "camera effect gone 44");
}

TEST_F(GmViewRouteTest, CompletionsAnimationReportsAndSkillUnlocksReachTheirNoticesHooks) {
    Make();
    static const GmRouteNoticeHooks hooks = {
        [](FrameId, uint32_t id, const void*) { Rec("completion 0x%x", id); },
        [](FrameId, uint32_t id, const void*) { Rec("animation 0x%x", id); },
        [](FrameId, uint32_t id, const void* data) { Rec("unlock 0x%x %u", id, *static_cast<const uint32_t*>(data)); },
        [](FrameId, uint32_t id, const void*) { Rec("promotion 0x%x", id); },
        [](FrameId, uint32_t id, const void* data) {
            Rec("caption 0x%x %u", id, static_cast<const CharMsgNotice2*>(data)->value);
        },
        [](FrameId, uint32_t id, const void* data) {
            Rec("summary 0x%x %u", id, static_cast<const CharMsgTexts*>(data)->second);
        },
        [](FrameId, uint32_t id, const void* data) {
            Rec("credits 0x%x %d", id, data ? int(*static_cast<const uint32_t*>(data)) : -1);
        },
    };
    GmViewSetRouteNoticeHooks(&hooks);
    const CharMsgNotice2 caption = {TextEncodeId(100), nullptr, 1, -1.0f, 0xff00ff00u};
    Send(0x10000029, &caption);
    Send(0x10000029);  // no record: nothing to show
    const CharMsgTexts summary = {1, TextEncodeId(100), 2, TextEncodeId(101), 0};
    Send(0x1000015b, &summary);
    Send(0x1000015b);
    const uint32_t chapter = 3;
    Send(0x10000097, &chapter);
    Send(0x10000097);
    Send(0x1000016e);  // the credits window has no payload
    EXPECT_EQ(Take(), "caption 0x10000029 4278255360; summary 0x1000015b 2; credits 0x10000097 3; "
                      "credits 0x1000016e -1");
    const uint32_t skill[2] = {31, 0};
    Send(0x10000154);
    Send(0x10000157);
    Send(0x10000015);
    Send(0x10000016);
    Send(0x100000c1, skill);
    const uint32_t shownMap[2] = {4, 1}, hiddenMap[2] = {5, 0};
    Send(0x100000c0, shownMap);
    Send(0x100000c0, hiddenMap);  // a map not shown unlocks nothing
    const uint32_t timer[4] = {1, 60, 0, 0};
    Send(0x10000147, timer);
    Send(0x10000149, timer);
    GmViewSetRouteNoticeHooks(nullptr);
    Send(0x10000153);  // no hooks: nothing shown
    EXPECT_EQ(Take(), "completion 0x10000154; completion 0x10000157; animation 0x10000015; animation 0x10000016; "
                      "unlock 0x100000c1 31; unlock 0x100000c0 4; promotion 0x10000147; promotion 0x10000149");
}

// A party error with a text goes to the errors' channel; a guild's
// invitation is told by its kind, and one without a record or of another
// kind is dropped.
TEST_F(GmViewRouteTest, PartyErrorsAndGuildInvitationsAreToldInTheChat) {
    Make();
    PartyMsgError error = {3, TextEncodeId(100)}, silent = {3, nullptr};
    Send(PARTY_MSG_ERROR, &error);
    Send(PARTY_MSG_ERROR, &silent);
    EXPECT_EQ(Take(), "chat 7 0");

    GuildInvitation invitation{};
    std::u16string_view inviter = u"Corvin", guild = u"Ashen Reed";
    inviter.copy(invitation.inviterName, inviter.size());
    guild.copy(invitation.guildName, guild.size());
    const struct {
        uint32_t kind;
        const char* effect;
    } kinds[] = {{0, "chat 10 32919 \"Corvin\""},
                 {1, "chat 10 1844 \"Corvin\" \"Ashen Reed\""},
                 {2, "chat 10 32920 \"Corvin\" \"Ashen Reed\""},
                 {3, ""}};
    for (const auto& k : kinds) {
        invitation.kind = k.kind;
        GuildMsgInvitation msg = {&invitation};
        Send(GUILD_MSG_INVITATION_ADDED, &msg);
        EXPECT_EQ(Take(), k.effect) << k.kind;
    }
    GuildMsgInvitation none = {nullptr};
    Send(GUILD_MSG_INVITATION_ADDED, &none);
    Send(GUILD_MSG_INVITATION_ADDED);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(TakeLog("guild invitation").size(), 3u);
}

// The server's leave question reaches the UI root as the value 1.
TEST_F(GmViewRouteTest, TheLeaveQuestionIsPassedOnToTheUiRoot) {
    Make();
    static uint32_t s_asked = 0;
    const FrameProc rootProc = [](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
        if (hdr.frameId && hdr.msgId == 0x10000181 && data)
            std::memcpy(&s_asked, data, sizeof s_asked);
        return FrameCallBase(hdr, data, out);
    };
    const FrameId root = FrameCreate(0, 0, 77, rootProc, 0, nullptr);
    FrameRegisterMsg(root, 0x10000181);
    Send(0x10000045);
    EXPECT_EQ(s_asked, 1u);
    FrameDestroy(root);
}

// A character's dialogue opens the dialogue window with its record and
// closes the other character windows; an empty one closes it. When the
// controlled character stops, the windows stay only while the target is
// the character they talk with.
TEST_F(GmViewRouteTest, DialoguesOpenTheirWindowAndStoppingAwayFromTheSpeakerClosesIt) {
    Make();
    // Stopping stops walking, so that auto-walk does not go on.
    GmViewInputServices input{};
    input.walkStop = [] { Rec("walk stopped"); };
    GmViewSetInputServices(&input);
    // Before the routing opened any, stopping closes nothing.
    DialogShow(m_view, GM_WINDOW_NPC_SERVICE, true, 0);
    Take();
    s_client.target = 22;
    Send(CHAR_MSG_CONTROLLED_STOPPED);
    EXPECT_NE(DialogGetFrame(m_view, GM_WINDOW_NPC_SERVICE), 0u);
    EXPECT_EQ(Take(), "walk stopped");
    s_windowParams.clear();
    const uint16_t text[] = {0x8101, 0};
    CharMsgAgentSpeech speech = {1, 21, text};
    Send(CHAR_MSG_AGENT_SPEECH, &speech);
    EXPECT_EQ(Take(), "window 25");
    ASSERT_EQ(s_windowParams.size(), 1u);
    EXPECT_EQ(s_windowParams[0], reinterpret_cast<uintptr_t>(&speech));
    EXPECT_EQ(GmViewRouteFocusAtWindow(), 21u);

    s_client.target = 21;
    Send(CHAR_MSG_CONTROLLED_STOPPED);
    EXPECT_NE(DialogGetFrame(m_view, GM_WINDOW_NPC), 0u);
    s_client.target = 22;
    Send(CHAR_MSG_CONTROLLED_STOPPED);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_NPC), 0u);
    Take();

    Send(CHAR_MSG_AGENT_SPEECH, &speech);
    const uint16_t empty[] = {0};
    CharMsgAgentSpeech done = {1, 21, empty}, none = {1, 21, nullptr};
    Send(CHAR_MSG_AGENT_SPEECH, &done);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_NPC), 0u);
    Send(CHAR_MSG_AGENT_SPEECH, &none);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_NPC), 0u);

    // A skill offer's placement window remembers its character too.
    CharMsgSkillOffer offer = {31, 23, 0};
    Send(CHAR_MSG_SKILL_OFFER, &offer);
    EXPECT_EQ(GmViewRouteFocusAtWindow(), 23u);
}

// A locked membership closes the party search.
TEST_F(GmViewRouteTest, ALockedMembershipClosesThePartySearch) {
    Make();
    Send(0x100001ab);
    ASSERT_NE(DialogGetFrame(m_view, GM_WINDOW_PARTY_SEARCH), 0u);
    PartyMsgOn unlocked = {0}, locked = {1};
    Send(PARTY_MSG_MEMBERSHIP_LOCK, &unlocked);
    EXPECT_NE(DialogGetFrame(m_view, GM_WINDOW_PARTY_SEARCH), 0u);
    Send(PARTY_MSG_MEMBERSHIP_LOCK, &locked);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_PARTY_SEARCH), 0u);
}

// On the touch layout the party search is a page of the touch menu, which
// its toggle opens and, pressed again, closes.
TEST_F(GmViewRouteTest, OnTheTouchLayoutThePartySearchTogglesItsMenuPage) {
    s_world.mobileHud = true;
    Make();
    Send(0x100001ab);
    EXPECT_NE(FrameGetChild(m_view, GM_VIEW_CODE_TOUCH_MENU), 0u);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_PARTY_SEARCH), 0u);
    Send(0x100001ab);
    EXPECT_EQ(FrameGetChild(m_view, GM_VIEW_CODE_TOUCH_MENU), 0u);
}

// A hero's commander window is its slot's row and takes the hero's agent;
// a hero without a slot, or not in the world, is dropped with a log line.
TEST_F(GmViewRouteTest, CommanderWindowsOpenOnTheirHerosSlotAndAGoneHeroIsDropped) {
    GmContextCreate();
    Make();
    GmContextAddCommander(2)->b = 3;
    GmContextAddCommander(3)->b = 4;
    const auto hero = [](uint32_t id) { return reinterpret_cast<void*>(uintptr_t(id)); };
    Send(0x1000019b, hero(2));
    EXPECT_EQ(Take(), "window 3; msg 84 to window 3 (agent 40)");
    Send(0x1000019a, hero(2));
    EXPECT_EQ(DialogGetFrame(m_view, 3), 0u);
    Send(0x1000019c, hero(2));
    EXPECT_EQ(Take(), "window 3; msg 84 to window 3 (agent 40)");
    Send(0x1000019c, hero(2));
    EXPECT_EQ(DialogGetFrame(m_view, 3), 0u);
    // Another player's hero leaving closes nothing; the player's own closes
    // its window.
    Send(0x1000019b, hero(2));
    PartyMsgHeroRemoved others = {1, 40, 5, 2}, own = {1, 40, s_client.localPlayer, 2};
    Take();
    Send(PARTY_MSG_HERO_REMOVED, &others);
    EXPECT_NE(DialogGetFrame(m_view, 3), 0u);
    EXPECT_EQ(Take(), "");
    Send(PARTY_MSG_HERO_REMOVED, &own);
    EXPECT_EQ(DialogGetFrame(m_view, 3), 0u);
    EXPECT_EQ(Take(), "commander removed 2");
    // A hero joining: only one of the local player's takes a slot.
    const PartyHeroEntry ownHero = {41, s_client.localPlayer, 4, 0, 0, 0}, othersHero = {42, 5, 6, 0, 0, 0};
    PartyMsgHero joined = {0, &ownHero}, othersJoined = {0, &othersHero}, noEntry = {0, nullptr};
    Send(PARTY_MSG_HERO_ADDED, &othersJoined);
    Send(PARTY_MSG_HERO_ADDED, &noEntry);
    Send(PARTY_MSG_HERO_ADDED, &joined);
    EXPECT_EQ(Take(), "commander added 4");
    Send(0x1000019b, hero(3));  // a slot, but not in the world
    Send(0x1000019b, hero(9));  // no slot
    Send(0x1000019a, hero(9));
    Send(0x1000019c, hero(9));
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(TakeLog("hero").size(), 4u);
    FrameDestroy(m_view);
    m_view = 0;
    GmContextDestroy();
}

// Another player joining a party is noted among the party members met;
// the local player, player 0 and a join without its entry are not.
TEST_F(GmViewRouteTest, APlayerJoiningAPartyIsNotedAmongThePlayersMet) {
    Make();
    const PartyPlayerEntry other = {4, 14, 0}, own = {s_client.localPlayer, 11, 0}, nobody = {0, 0, 0};
    PartyMsgPlayer joined = {1, &other}, self = {1, &own}, none = {1, &nobody}, empty = {1, nullptr};
    Send(PARTY_MSG_PLAYER_ADDED, &joined);
    EXPECT_EQ(Take(), "noted 4 in 3");
    Send(PARTY_MSG_PLAYER_ADDED, &self);
    Send(PARTY_MSG_PLAYER_ADDED, &none);
    Send(PARTY_MSG_PLAYER_ADDED, &empty);
    Send(PARTY_MSG_PLAYER_ADDED);
    EXPECT_EQ(Take(), "");
}

// A pet's commander opens on its owner's row: the player's for the
// controlled character's pet, else the row of the owner hero's commander
// slot; the toggle asks the open windows; a close closes only the windows
// of that pet. Pets without a record or whose owner has no slot are
// dropped with a log line.
TEST_F(GmViewRouteTest, PetCommandersOpenOnTheirOwnersRowToggleAndClose) {
    GmContextCreate();
    Make();
    for (uint32_t i = 0; i < GM_WINDOW_PET_COMMANDERS; ++i)
        GmViewRegisterWindowProc(GM_WINDOW_PET_COMMANDER_PLAYER + i, PetWindowProc);
    GmContextAddCommander(2)->b = 3;
    uint32_t player[1] = {300}, heros[1] = {301}, noSlot[1] = {302}, gone[1] = {999};
    Send(0x100001b0, player);
    EXPECT_EQ(Take(), "pet window 31 (pet 300)");
    Send(0x100001b0, heros);
    EXPECT_EQ(Take(), "pet window 35 (pet 301)");
    Send(0x100001b0, player);  // already open: raised, not made again
    EXPECT_EQ(Take(), "");
    Send(0x100001b2, player);
    EXPECT_EQ(Take(), "pet window 31 closed");
    Send(0x100001b2, player);
    EXPECT_EQ(Take(), "pet window 31 (pet 300)");
    Send(0x100001ad, heros);
    EXPECT_EQ(Take(), "pet window 35 closed");
    EXPECT_NE(DialogGetFrame(m_view, GM_WINDOW_PET_COMMANDER_PLAYER), 0u);
    Send(0x100001ad, player);
    EXPECT_EQ(Take(), "pet window 31 closed");
    Send(0x100001b0, noSlot);
    Send(0x100001b0, gone);
    Send(0x100001b2, gone);
    Send(0x100001b0);
    Send(0x100001ad);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(TakeLog("pet").size(), 4u);
    FrameDestroy(m_view);
    m_view = 0;
    for (uint32_t i = 0; i < GM_WINDOW_PET_COMMANDERS; ++i)
        GmViewRegisterWindowProc(GM_WINDOW_PET_COMMANDER_PLAYER + i, nullptr);
    GmContextDestroy();
}

// A friend's change reaches the person tracker as the friend module sent
// it; a guild member's update reaches it only when the member came online
// or went offline, with the character name the guild client keeps, and not
// for the player's own character or a member without a character name.
TEST_F(GmViewRouteTest, FriendChangesAndGuildMembersOnlineChangesReachThePersonTracker) {
    static const void* s_change = nullptr;
    static const GmRoutePersonHooks hooks = {
        [](const void* change) {
            s_change = change;
            Rec("friend changed");
        },
        [](bool online, const char16_t* member, const char16_t* character) {
            Rec("guild member %s %s %s", std::string(member, member + std::char_traits<char16_t>::length(member)).c_str(),
                std::string(character, character + std::char_traits<char16_t>::length(character)).c_str(),
                online ? "online" : "offline");
        },
        nullptr};
    GmRouteEffects effects = RecordingEffects();
    // Ada plays Ada Reed and is online; Bo plays Bo Fen and is offline;
    // Cy is the player's own character; Dee has no character name.
    effects.guildMember = [](const char16_t* name, const char16_t** character, bool* online) {
        const std::u16string n = name;
        *online = n == u"Ada" || n == u"Cy";
        *character = n == u"Ada" ? u"Ada Reed" : n == u"Bo" ? u"Bo Fen" : n == u"Cy" ? u"cy VALE" : u"";
        return n == u"Ada" || n == u"Bo" || n == u"Cy" || n == u"Dee";
    };
    effects.ownCharacterName = []() -> const char16_t* { return u"Cy Vale"; };
    GmViewSetRouteEffects(&effects);
    GmViewSetRoutePersonHooks(&hooks);
    Make();
    FriendChange change{};
    Send(UI_MSG_FRIEND_CHANGED, &change);
    EXPECT_EQ(s_change, &change);
    EXPECT_EQ(Take(), "friend changed");
    const struct {
        const char16_t* name;
        uint32_t previousStatus;
        const char* effect;
    } cases[] = {
        {u"Ada", 0, "guild member Ada Ada Reed online"},
        {u"Ada", 1, ""},  // online before and after: a note or a rank changed
        {u"Bo", 2, "guild member Bo Bo Fen offline"},
        {u"Bo", 0, ""},
        {u"Cy", 0, ""},   // the player's own character, in any letter case
        {u"Dee", 1, ""},  // no character name (logged)
        {u"Eve", 0, ""},  // left the roster since
    };
    for (const auto& c : cases) {
        const GuildMsgMemberUpdated update = {c.name, 0, c.previousStatus};
        Send(GUILD_MSG_MEMBER_UPDATED, &update);
        EXPECT_EQ(Take(), c.effect) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
    const GuildMsgMemberUpdated nameless = {nullptr, 0, 0};
    Send(GUILD_MSG_MEMBER_UPDATED, &nameless);
    Send(GUILD_MSG_MEMBER_UPDATED);
    Send(UI_MSG_FRIEND_CHANGED);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(TakeLog("character name").size(), 1u);
    GmViewSetRoutePersonHooks(nullptr);
}

// The proximity list's selection gets the prompt of its key action over
// the agent, while the gamepad is in use, for an agent the player can act
// on and with a button bound; a new selection replaces it, none removes it.
TEST_F(GmViewRouteTest, TheProximitySelectionShowsItsGamepadPromptOverTheAgent) {
    static bool s_pad = true, s_bound = true;
    s_pad = s_bound = true;
    static GmPadPromptRecord s_record;
    GmViewSetRouteProc(GM_ROUTE_PROC_AGENT_IMAGE, [](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
        if (hdr.frameId && hdr.msgId == FRAME_MSG_CREATE && data) {
            s_record = **static_cast<GmPadPromptRecord* const*>(data);
            Rec("prompt 0x%x over %u (image %u, %gx%g)", FrameGetChildCode(hdr.frameId), s_record.agent,
                s_record.index, double(s_record.rect.x1 - s_record.rect.x0), double(s_record.rect.y1 - s_record.rect.y0));
        } else if (hdr.frameId && hdr.msgId == FRAME_MSG_DESTROY) {
            Rec("prompt gone");
        }
        return FrameCallBase(hdr, data, out);
    });
    GmRouteEffects effects = RecordingEffects();
    effects.padButtonIcon = [](uint32_t keyAction, HFrameImageList* list, uint32_t* index) {
        *list = reinterpret_cast<HFrameImageList>(uintptr_t(1));
        *index = keyAction == 311 ? 4 : 0;
        return s_bound;
    };
    GmViewSetRouteEffects(&effects);
    GmViewServices services = GmViewGetServices();
    services.gamepadActive = [] { return s_pad; };
    GmViewSetServices(&services);
    // Agents 20 and 21 are characters the player can talk to; 22 is gone.
    GmViewInputServices input{};
    input.agentValid = [](uint32_t agent) { return agent == 20 || agent == 21 || agent == 7; };
    input.controlledAgent = [] { return 7u; };
    input.interactionKind = [](uint32_t) { return 1u; };
    GmViewSetInputServices(&input);
    Make();
    const uint32_t first[2] = {20, 1}, second[2] = {21, 1}, none[2] = {0, 0}, gone[2] = {22, 1}, self[2] = {7, 1};
    Send(PROXIMITY_MSG_SELECT_ID, first);
    EXPECT_EQ(Take(), "prompt 0x51 over 20 (image 4, 16x16)");
    Send(PROXIMITY_MSG_SELECT_ID, second);
    EXPECT_EQ(Take(), "prompt gone; prompt 0x51 over 21 (image 4, 16x16)");
    EXPECT_EQ(FrameGetLayer(FrameGetChild(m_view, GM_VIEW_CODE_PROMPT_PROXIMITY)), 6);
    Send(PROXIMITY_MSG_SELECT_ID, none);
    EXPECT_EQ(Take(), "prompt gone");
    Send(PROXIMITY_MSG_SELECT_ID, gone);
    Send(PROXIMITY_MSG_SELECT_ID, self);  // the controlled character itself
    s_bound = false;
    Send(PROXIMITY_MSG_SELECT_ID, first);
    s_bound = true;
    s_pad = false;
    Send(PROXIMITY_MSG_SELECT_ID, first);
    Send(PROXIMITY_MSG_SELECT_ID);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(FrameGetChild(m_view, GM_VIEW_CODE_PROMPT_PROXIMITY), 0u);
}

// The server's yield of a salvage is decided by the item and the kit the
// inventory named: refused (an error and a cancel), salvaged at once, asked
// about first, or shown in the salvage window with the yield; the
// questions' answers are the two confirmations and the cancel.
TEST_F(GmViewRouteTest, ASalvagesYieldIsRefusedTakenAskedAboutOrShownByTheItemAndTheKit) {
    GmRouteEffects effects = RecordingEffects();
    // Items 50.. : {flags, has a formula}; kits 70 (kind 3) and 71 (kind 6).
    effects.salvageFacts = [](uint32_t item, uint32_t* flags, bool* hasFormula) {
        static const struct {
            uint32_t flags;
            bool formula;
        } kItems[] = {{0, false}, {0x100, true}, {0x10000, false}, {0, true}, {0x20000, true}, {0x800000, true}};
        if (item < 50 || item >= 50 + std::size(kItems))
            return false;
        *flags = kItems[item - 50].flags;
        *hasFormula = kItems[item - 50].formula;
        return true;
    };
    effects.toolKind = [](uint32_t kit) { return kit == 70 ? 3u : 6u; };
    effects.salvageAnswer = [](uint32_t answer) { Rec("answer %u", answer); };
    GmViewSetRouteEffects(&effects);
    const struct {
        uint32_t item, kit;
        const char* effect;
    } cases[] = {
        {50, 71, "chat 7 2516; answer 0"},      // no formula: nothing to salvage into
        {51, 70, "chat 7 2516; answer 0"},      // flags that forbid it
        {52, 71, "window 41"},                  // salvageable without a formula
        {53, 70, "answer 2"},                   // a plain kit takes it at once
        {53, 71, "answer 2"},                   // so does any kit for an item without components
        {54, 70, "box 109"},                    // a plain kit on an item with components asks
        {54, 71, "window 41"},                  // another kit shows them
        {55, 70, "answer 2"},
        {55, 71, "box 110"},                    // a marked item asks first
        {60, 71, "answer 0"},                   // an item the client does not hold
        {52, 0, "answer 0"},                    // no salvage begun here
    };
    for (const auto& c : cases) {
        Make();
        const uint32_t target[2] = {c.item, c.kit};
        Send(UI_MSG_INV_SALVAGE_TARGET, target);
        s_windowParams.clear();
        const uint32_t yield[5] = {1, c.item, 81, 82, 0};
        Send(0x100000fb, yield);
        std::string effect = Take();
        for (uint32_t code : {109u, 110u})
            if (FrameGetChild(m_view, code))
                effect += (effect.empty() ? "box " : "; box ") + std::to_string(code);
        EXPECT_EQ(effect, c.effect) << c.item << " " << c.kit;
        if (!s_windowParams.empty()) {
            const auto* record = reinterpret_cast<const GmSalvageWindowRecord*>(s_windowParams[0]);
            EXPECT_EQ(record->named, c.item);
            EXPECT_EQ(record->components[0], 81u);
            EXPECT_EQ(record->components[1], 82u);
            EXPECT_EQ(record->target, c.item);
            EXPECT_EQ(record->kit, c.kit);
        }
        FrameDestroy(m_view);
        m_view = 0;
    }
    // The questions' answers.
    const struct {
        uint32_t item, kit, code, notify;
        const char* effect;
    } answers[] = {{54, 70, 109, 12, "answer 2"},
                   {54, 70, 109, 10, "answer 0"},
                   {55, 71, 110, 12, "answer 1"},
                   {55, 71, 110, 10, "answer 0"}};
    for (const auto& a : answers) {
        Make();
        const uint32_t target[2] = {a.item, a.kit};
        Send(UI_MSG_INV_SALVAGE_TARGET, target);
        const uint32_t yield[5] = {1, a.item, 81, 0, 0};
        Send(0x100000fb, yield);
        const FrameId box = FrameGetChild(m_view, a.code);
        ASSERT_NE(box, 0u) << a.code;
        Take();
        FrameNotify(box, a.notify, 0, nullptr);
        EXPECT_EQ(Take(), a.effect) << a.code << " " << a.notify;
        FrameDestroy(m_view);
        m_view = 0;
    }
    // {0, 0} forgets the salvage; so does a new view.
    Make();
    const uint32_t begun[2] = {52, 71}, forget[2] = {0, 0};
    Send(UI_MSG_INV_SALVAGE_TARGET, begun);
    Send(UI_MSG_INV_SALVAGE_TARGET, forget);
    uint32_t target = 1, kit = 1;
    GmViewSalvageGetTarget(&target, &kit);
    EXPECT_EQ(target, 0u);
    EXPECT_EQ(kit, 0u);
    Send(UI_MSG_INV_SALVAGE_TARGET, begun);
    FrameDestroy(m_view);
    Make();
    GmViewSalvageGetTarget(&target, &kit);
    EXPECT_EQ(target, 0u);
    EXPECT_EQ(kit, 0u);
    EXPECT_EQ(TakeLog("salvage").size(), 2u);
}

// The statistic broadcast carries the statistic itself: the skill template
// state (9) reaching 2 opens the template builder, except where the map
// keeps its chatter off the world and on map 212.
TEST_F(GmViewRouteTest, TheTemplateStateReachingTwoOpensTheTemplateBuilder) {
    const auto stat = [](uint32_t id) { return reinterpret_cast<void*>(uintptr_t(id)); };
    const struct {
        const char* what;
        uint32_t stat, state, mapFlags, mapId;
        const char* effect;
    } cases[] = {
        {"state 2 opens it", 9, 2, 0, 3, "window 10"},
        {"another state does not", 9, 1, 0, 3, ""},
        {"another statistic does not", 2, 2, 0, 3, ""},
        {"a map without chatter keeps it shut", 9, 2, 0x40000, 3, ""},
        {"so does map 212", 9, 2, 0, 212, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameId view = Make();
        s_client.templateState = c.state;
        s_client.mapRecordFlags = c.mapFlags;
        s_client.mapId = c.mapId;
        Send(CHAR_MSG_STAT, stat(c.stat));
        EXPECT_EQ(Take(), c.effect);
        FrameDestroy(view);
        m_view = 0;
    }
}

// Only a party's leader has the battle guide: a closed battle list closes
// it, and an entry that ends with the list open brings it back. In an
// outpost whose map keeps the party out of sight while it enters, the
// party window hides during the entry.
TEST_F(GmViewRouteTest, TheBattleGuideFollowsTheBattleListAndTheEntryState) {
    Make();
    PartyMsgOn on = {1}, off = {0};
    s_client.battleListOpen = true;
    Send(PARTY_MSG_ENTRY_STATE, &off);
    EXPECT_EQ(Take(), "");  // not the leader
    s_client.leader = true;
    Send(PARTY_MSG_ENTRY_STATE, &on);
    EXPECT_EQ(Take(), "");  // an entry under way
    Send(PARTY_MSG_ENTRY_STATE, &off);
    EXPECT_EQ(Take(), "window 27");
    Send(PARTY_MSG_BATTLE_LIST, &on);
    EXPECT_NE(DialogGetFrame(m_view, GM_WINDOW_PARTY_BATTLE), 0u);
    Send(PARTY_MSG_BATTLE_LIST, &off);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_PARTY_BATTLE), 0u);
    s_client.battleListOpen = false;
    Send(PARTY_MSG_ENTRY_STATE, &off);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_PARTY_BATTLE), 0u);
    // Shown and hidden on request, for the leader only.
    const uint32_t show[1] = {1}, hide[1] = {0};
    Send(0x100001a6, show);
    EXPECT_NE(DialogGetFrame(m_view, GM_WINDOW_PARTY_BATTLE), 0u);
    Send(0x100001a6, hide);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_PARTY_BATTLE), 0u);
    s_client.leader = false;
    Send(0x100001a6, show);
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_PARTY_BATTLE), 0u);

    // The party window's rule: only in such an outpost.
    const auto hiddenByRule = [] { return (GmViewGetHideMask(GM_VIEW_CODE_PARTY) & (1u << GM_VIEW_HIDE_RULE)) != 0; };
    Send(PARTY_MSG_ENTRY_STATE, &on);
    EXPECT_FALSE(hiddenByRule());
    s_client.mapRecordFlags = 0x80000;
    s_world.outpost = false;
    Send(PARTY_MSG_ENTRY_STATE, &on);
    EXPECT_FALSE(hiddenByRule());
    s_world.outpost = true;
    Send(PARTY_MSG_ENTRY_STATE, &on);
    EXPECT_TRUE(hiddenByRule());
    Send(PARTY_MSG_ENTRY_STATE, &off);
    EXPECT_FALSE(hiddenByRule());
    Send(PARTY_MSG_ENTRY_STATE);  // no record: nothing
    EXPECT_FALSE(hiddenByRule());
}

// Examine mode ends when the player's flags change and he is no game
// master any more.
TEST_F(GmViewRouteTest, ExamineModeEndsWithTheGameMastersFlag) {
    Make();
    static bool s_master = true;
    GmViewInputServices input{};
    input.isGameMaster = [] { return s_master; };
    GmViewSetInputServices(&input);
    Send(0x10000195);
    ASSERT_TRUE(GmViewGetFlags() & 0x8);
    Send(MISSION_MSG_PLAYER_FLAGS);
    EXPECT_TRUE(GmViewGetFlags() & 0x8);
    s_master = false;
    Send(MISSION_MSG_PLAYER_FLAGS);
    EXPECT_FALSE(GmViewGetFlags() & 0x8);
}

// A changed window preference gives its element its customisation again
// (without stored preferences: shown); another preference leaves it.
TEST_F(GmViewRouteTest, AChangedWindowPreferenceCustomisesItsElementAgain) {
    Make();
    uint32_t count = 0;
    const GmCustomizeRow* rows = GmViewGetCustomizeRows(false, &count);
    const GmCustomizeRow* row = nullptr;
    for (uint32_t i = 0; i < count && !row; ++i)
        if (FrameGetChild(m_view, rows[i].code) && !(rows[i].flags & 0x5))
            row = &rows[i];
    ASSERT_NE(row, nullptr);
    const auto hidden = [&] { return (GmViewGetHideMask(row->code) & (1u << GM_VIEW_HIDE_CUSTOMIZE)) != 0; };
    GmViewSetHidden(m_view, row->code, false, GM_VIEW_HIDE_CUSTOMIZE);
    PrefChangeMsg other = {row->pref + 1, 0}, own = {row->pref, 0}, past = {PREF_WINDOWS, 0};
    Send(UI_MSG_PREF_WINDOW_CHANGED, &other);
    Send(UI_MSG_PREF_WINDOW_CHANGED, &past);
    Send(UI_MSG_PREF_WINDOW_CHANGED);
    EXPECT_TRUE(hidden());
    Send(UI_MSG_PREF_WINDOW_CHANGED, &own);
    EXPECT_FALSE(hidden());
}

// An entry refused with a server's error (no reason of its own) is told to
// the leader in a box (child 6); while the box is up an ended entry does
// not bring the battle guide back, its closing does.
TEST_F(GmViewRouteTest, ARefusedEntryIsToldToTheLeaderInABoxWhoseClosingBringsTheGuideBack) {
    Make();
    const TextCodedString text = TextEncodeId(100);
    PartyMsgEntryEnded refused = {5, PARTY_REASON_NONE, text, nullptr}, withReason = {5, 2, text, nullptr},
                       silent = {5, PARTY_REASON_NONE, nullptr, nullptr};
    Send(PARTY_MSG_FORMATION_REFUSED, &refused);
    EXPECT_EQ(FrameGetChild(m_view, GM_VIEW_CODE_ENTRY_REFUSED), 0u);  // not the leader
    s_client.leader = true;
    s_client.battleListOpen = true;
    Send(PARTY_MSG_FORMATION_REFUSED, &withReason);
    Send(PARTY_MSG_FORMATION_REFUSED, &silent);
    EXPECT_EQ(FrameGetChild(m_view, GM_VIEW_CODE_ENTRY_REFUSED), 0u);
    EXPECT_EQ(TakeLog("without its text").size(), 1u);
    Send(PARTY_MSG_FORMATION_REFUSED, &refused);
    const FrameId box = FrameGetChild(m_view, GM_VIEW_CODE_ENTRY_REFUSED);
    ASSERT_NE(box, 0u);
    Take();
    PartyMsgOn off = {0};
    Send(PARTY_MSG_ENTRY_STATE, &off);
    EXPECT_EQ(Take(), "");
    FrameNotify(box, 7, 0, nullptr);
    EXPECT_EQ(Take(), "window 27");
}

// The first pick-up since its preference was set: outside a game map the
// preference is only cleared; in one the inventory opens to show the item
// (message 86), but not for types 6 and 0x14 or an unknown item.
TEST_F(GmViewRouteTest, TheFirstPickUpInAGameMapOpensTheInventory) {
    PrefResetForTest();
    PrefLoad();
    GmViewRegisterWindowProc(GM_WINDOW_INVENTORY, RecordingWindowProc);
    const struct {
        const char* what;
        bool gameMap;
        uint32_t item;
        const char* effect;
        uint32_t prefAfter;
    } cases[] = {
        {"outside a game map the preference is cleared", false, 1, "", 0},
        {"in a game map the inventory shows the item", true, 1, "window 17; msg 86 to window 17", 0},
        {"an item of type 6 leaves it", true, 2, "", 1},
        {"an item of type 0x14 too", true, 3, "", 1},
        {"an unknown item too", true, 9, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameId view = Make();
        PrefSetFlag(48, 1);
        s_world.outpost = !c.gameMap;
        uint32_t item[1] = {c.item};
        Send(AV_MSG_ITEM_PICKED_UP, item);
        EXPECT_EQ(Take(), c.effect);
        EXPECT_EQ(PrefGetFlag(48), c.prefAfter);
        // Once cleared, a later pick-up opens nothing.
        Send(AV_MSG_ITEM_PICKED_UP, item);
        if (!c.prefAfter) {
            EXPECT_EQ(Take(), "");
        }
        FrameDestroy(view);
        m_view = 0;
        s_rec.clear();
    }
    GmViewRegisterWindowProc(GM_WINDOW_INVENTORY, nullptr);
    PrefResetForTest();
}

TEST_F(GmViewRouteTest, EveryRowIsInIdOrderAndFound) {
    uint32_t count = 0;
    const GmRouteRow* rows = GmRouteGetRows(&count);
    for (uint32_t i = 1; i < count; ++i)
        EXPECT_LT(rows[i - 1].id, rows[i].id) << i;
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(GmRouteFind(rows[i].id), &rows[i]);
    EXPECT_EQ(GmRouteFind(0x10000002), nullptr);
}

TEST_F(GmViewRouteTest, WindowsTakeThePayloadAndASecondAnnouncementReplacesTheFirst) {
    Make();
    uint32_t first[1] = {1}, second[1] = {2};
    Send(CHAR_MSG_NOTICE, first);
    const FrameId old = DialogGetFrame(m_view, GM_WINDOW_ANNOUNCEMENT);
    Send(CHAR_MSG_NOTICE, second);
    const FrameId now = DialogGetFrame(m_view, GM_WINDOW_ANNOUNCEMENT);
    ASSERT_NE(now, 0u);
    EXPECT_FALSE(FrameIsValid(old) && old != now);
    ASSERT_EQ(s_windowParams.size(), 2u);
    EXPECT_EQ(s_windowParams[0], reinterpret_cast<uintptr_t>(first));
    EXPECT_EQ(s_windowParams[1], reinterpret_cast<uintptr_t>(second));
}

// A map whose record holds its name back shows it once the guild client
// knows the guild (either of its guild broadcasts), once, and not while a
// cinematic is still to play first.
TEST_F(GmViewRouteTest, AHeldBackMapNameShowsOnceTheGuildIsKnown) {
    Make();
    static const GmViewLabelHooks labels = {[](FrameId) -> FrameId {
                                                Rec("map name");
                                                return 0;
                                            },
                                            nullptr, nullptr};
    GmViewSetLabelHooks(&labels);
    GmViewSetFlags(0, GM_VIEW_FLAG_LABELS_DEFERRED);
    Send(0x100000c9);
    EXPECT_EQ(Take(), "") << "a name not held back was shown on arrival";
    GmViewSetFlags(GM_VIEW_FLAG_LABELS_DEFERRED, 0);
    Send(0x100000ca);
    Send(0x100000c9);
    EXPECT_EQ(Take(), "map name");
    EXPECT_FALSE(GmViewGetFlags() & GM_VIEW_FLAG_LABELS_DEFERRED);
    GmViewSetFlags(GM_VIEW_FLAG_LABELS_DEFERRED | GM_VIEW_FLAG_LABELS_AFTER_CINEMATIC, 0);
    Send(0x100000c9);
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(GmViewGetFlags() & GM_VIEW_FLAG_LABELS_DEFERRED);
    GmViewSetLabelHooks(nullptr);
}

// With the developer's skill-use lines on, each of the five broadcasts
// puts the agent's name, what it did and the skill's name on the developer
// channel; an agent without a name is text 3; off, nothing is said.
TEST_F(GmViewRouteTest, TheDevelopersSkillUseLinesNameTheAgentTheDeedAndTheSkill) {
    GmRouteEffects effects = RecordingEffects();
    effects.agentName = [](uint32_t agent) -> TextCodedString { return agent == 5 ? TextEncodeId(700) : nullptr; };
    effects.skillNameText = [](uint32_t skill) { return skill == 31 ? 900u : 0u; };
    GmViewSetRouteEffects(&effects);
    const FrameId view = Make();
    static std::vector<std::u16string> s_lines;
    s_lines.clear();
    const FrameProc listener = [](const FrameMsgHdr& hdr, void* data, void* out) -> int32_t {
        if (hdr.frameId && hdr.msgId == COMM_MSG_TEXT && data) {
            const auto* text = static_cast<const CommMsgText*>(data);
            s_lines.push_back(std::u16string(1, char16_t(u'0' + text->channel)) + text->text);
        }
        return FrameCallBase(hdr, data, out);
    };
    const FrameId chat = FrameCreate(0, 0, 77, listener, 0, nullptr);
    FrameRegisterMsg(chat, COMM_MSG_TEXT);
    const uint32_t use[2] = {5, 31};
    Send(0x10000025, use);
    EXPECT_TRUE(s_lines.empty()) << "the lines are off until the developer turns them on";

    auto line = [](TextCodedString name, const char16_t* verb, uint32_t skill) {
        TextCodedString coded = TextConcat(name, 8, {TextParam::Str(TEXT_PARAM_LITERAL1, verb)});
        return u"5" + std::u16string(TextConcatId(coded, skill));
    };
    GmViewRouteSetDeveloper(view, true);
    EXPECT_TRUE(GmViewGetFlags() & GM_VIEW_FLAG_SKILL_LINES);
    const struct {
        uint32_t id;
        const char16_t* verb;
    } kDeeds[] = {{0x10000023, u" canceled "},
                  {0x10000024, u" executed "},
                  {0x10000025, u" used "},
                  {0x10000026, u" was interrupted while using "},
                  {0x10000027, u" is warming up "}};
    for (const auto& deed : kDeeds) {
        SCOPED_TRACE(deed.id);
        s_lines.clear();
        Send(deed.id, use);
        ASSERT_EQ(s_lines.size(), 1u);
        EXPECT_EQ(s_lines[0], line(TextEncodeId(700), deed.verb, 900));
    }
    s_lines.clear();
    const uint32_t unnamed[2] = {6, 32};
    Send(0x10000025, unnamed);
    ASSERT_EQ(s_lines.size(), 1u);
    EXPECT_EQ(s_lines[0], line(TextEncodeId(3), u" used ", 3));
    GmViewRouteSetDeveloper(view, false);
    EXPECT_FALSE(GmViewGetFlags() & GM_VIEW_FLAG_SKILL_LINES);
    s_lines.clear();
    Send(0x10000024, use);
    EXPECT_TRUE(s_lines.empty());
    FrameDestroy(chat);
}

// A changed boolean preference moves the view's own option with it at
// once; the name options also send the agent views the new name mask; a
// preference the view has no option for changes nothing.
TEST_F(GmViewRouteTest, AChangedPreferenceMovesTheViewsOwnOptionAtOnce) {
    Make();
    GmViewInputServices input{};
    input.setNameMask = [](uint32_t) { Rec("name mask"); };
    GmViewSetInputServices(&input);
    const struct {
        uintptr_t pref, value;
        uint32_t flag;
        bool set;
        const char* effect;
    } kCases[] = {
        {21, 0, GM_VIEW_FLAG_NO_DOUBLE_CLICK, true, ""},
        {21, 1, GM_VIEW_FLAG_NO_DOUBLE_CLICK, false, ""},
        {23, 0, GM_VIEW_FLAG_PREF23_OFF, true, ""},
        {23, 1, GM_VIEW_FLAG_PREF23_OFF, false, ""},
        {89, 1, GM_VIEW_FLAG_NAMES_A, true, "name mask"},
        {89, 0, GM_VIEW_FLAG_NAMES_A, false, "name mask"},
        {90, 1, GM_VIEW_FLAG_NAMES_B, true, "name mask"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "preference " << c.pref << " = " << c.value);
        const PrefChangeMsg change = {c.pref, c.value};
        Send(UI_MSG_PREF_FLAG_CHANGED, &change);
        EXPECT_EQ((GmViewGetFlags() & c.flag) != 0, c.set);
        EXPECT_EQ(Take(), c.effect);
    }
    const uint32_t before = GmViewGetFlags();
    const PrefChangeMsg other = {17, 1};
    Send(UI_MSG_PREF_FLAG_CHANGED, &other);
    Send(UI_MSG_PREF_FLAG_CHANGED);
    EXPECT_EQ(GmViewGetFlags(), before);
    EXPECT_EQ(Take(), "");
}

// A window's highlight makes its agent the hovered one and holds the hover
// against the world's pick until the window lets go.
TEST_F(GmViewRouteTest, AWindowsHighlightHoldsTheHoverUntilItLetsGo) {
    GmViewServices services = GmViewGetServices();
    services.hoverChanged = [](uint32_t agent) { Rec("hover %u", agent); };
    GmViewSetServices(&services);
    Make();
    const uint32_t agent[1] = {5}, none[1] = {0};
    Send(0x10000188, agent);
    EXPECT_EQ(Take(), "hover 5");
    EXPECT_EQ(GmViewGetHoveredAgent(), 5u);
    EXPECT_TRUE(GmViewGetFlags() & GM_VIEW_FLAG_HIGHLIGHT_HELD);
    Send(0x10000188);  // no record: nothing changes
    EXPECT_TRUE(GmViewGetFlags() & GM_VIEW_FLAG_HIGHLIGHT_HELD);
    Send(0x10000188, none);
    EXPECT_FALSE(GmViewGetFlags() & GM_VIEW_FLAG_HIGHLIGHT_HELD);
    EXPECT_EQ(Take(), "");
}

// The flash starts half covering over the heads-up elements and is gone a
// quarter of a second later.
TEST_F(GmViewRouteTest, AFlashOfColourFadesOutInAQuarterOfASecond) {
    Make();
    const uint32_t colour = 0xffff0000u;
    Send(0x1000001f, &colour);
    const FrameId flash = FrameGetChild(m_view, 9);
    ASSERT_NE(flash, 0u);
    EXPECT_EQ(FrameGetLayer(flash), 1);
    EXPECT_FLOAT_EQ(FrameGetOpacity(flash), 0.5f);
    for (int i = 0; i < 20 && FrameIsValid(flash); ++i)
        Step(20);
    EXPECT_FALSE(FrameIsValid(flash));
}

TEST_F(GmViewRouteTest, AnswersAreWritten) {
    Make();
    float view[7] = {};
    Send(0x1000006e, view);
    EXPECT_EQ(view[0], 1.0f);
    EXPECT_EQ(view[5], 6.0f);
    EXPECT_EQ(view[6], 0.75f);
    uint32_t suppressed = 7;
    Send(0x1000019e, nullptr, &suppressed);
    EXPECT_EQ(suppressed, 0u);
    GmViewSetFlags(GM_VIEW_FLAG_ACTIONS_SUPPRESSED, 0);
    Send(0x1000019e, nullptr, &suppressed);
    EXPECT_EQ(suppressed, 1u);
}

TEST_F(GmViewRouteTest, ANonPlayerLineGoesToItsElementOrToTheChatWhenTheUserHidIt) {
    Make();
    CharMsgAgentText line = {5, u"Hello", u"Hi", 0, 1};
    Send(CHAR_MSG_AGENT_TEXT, &line);
    EXPECT_EQ(Take(), "msg 0x59 to 0x67");  // NpcDialogue1 (103) for a first line
    line.value = 0;
    Send(CHAR_MSG_AGENT_TEXT, &line);
    EXPECT_EQ(Take(), "msg 0x59 to 0x68");
    // Hidden by the user: the line is broadcast as channel 11 speech, which
    // the view shows as a bubble over the speaker.
    GmViewSetHidden(m_view, 104, false, GM_VIEW_HIDE_CUSTOMIZE);
    Send(CHAR_MSG_AGENT_TEXT, &line);
    EXPECT_EQ(Take(), "create 0x2000005");
}

TEST_F(GmViewRouteTest, AnObserversNonPlayerLineGoesToTheChat) {
    s_world.observing = true;
    Make();
    CharMsgAgentText line = {5, u"Hello", u"Hi", 0, 1};
    Send(CHAR_MSG_AGENT_TEXT, &line);
    EXPECT_EQ(Take(), "create 0x2000005");
}

TEST_F(GmViewRouteTest, DuringACinematicOnlyTheAgentsOwnSpeechIsSilent) {
    Make();
    CharMsgAgentSay say = {5, u"Look!", {0, 0}};
    CharMsgAgentChat npc = {1, nullptr, nullptr, 6, 0};
    CharMsgPlayerChat player = {3, nullptr, 2};  // player 2's agent is 12
    Send(0x10000075);
    EXPECT_EQ(Take(), "camera mode 0 on; agents hidden");
    Send(CHAR_MSG_AGENT_SAY, &say);
    Send(CHAR_MSG_AGENT_CHAT, &npc);
    Send(CHAR_MSG_PLAYER_CHAT, &player);
    EXPECT_EQ(Take(), "create 0x2000006; create 0x200000c");
    Send(0x10000079);
    EXPECT_EQ(Take(), "camera mode 0 off; agents shown");
    Send(CHAR_MSG_AGENT_SAY, &say);
    EXPECT_EQ(Take(), "create 0x2000005");
}

TEST_F(GmViewRouteTest, SpeechOnOtherChannelsOrInactiveMakesNoBubble) {
    Make();
    CharMsgAgentChat npc = {3, nullptr, nullptr, 6, 0};
    Send(CHAR_MSG_AGENT_CHAT, &npc);
    npc = {11, nullptr, nullptr, 6, 1};
    Send(CHAR_MSG_AGENT_CHAT, &npc);
    CharMsgPlayerChat player = {7, nullptr, 2};
    Send(CHAR_MSG_PLAYER_CHAT, &player);
    EXPECT_EQ(Take(), "");
}

TEST_F(GmViewRouteTest, ErrorsShowInTheMiddleAndOtherChannelsAreTheChatsOwn) {
    Make();
    CommMsgText text = {3, TextEncodeId(100)};
    Send(COMM_MSG_TEXT, &text);
    EXPECT_FALSE(FrameGetChild(m_view, GM_VIEW_CODE_ERROR_TEXT));
    text.channel = 7;
    Send(COMM_MSG_TEXT, &text);
    EXPECT_TRUE(FrameGetChild(m_view, GM_VIEW_CODE_ERROR_TEXT));
}

TEST_F(GmViewRouteTest, NothingIsRoutedUntilTheEffectsAreInstalled) {
    GmViewSetRouteEffects(nullptr);
    Make();
    uint32_t words[2] = {5, 0};
    Send(0x1000000d, words);
    Send(0x10000028, words);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(DialogGetFrame(m_view, GM_WINDOW_ANNOUNCEMENT), 0u);
}

}  // namespace

// The template dialogs take the broadcast's record as their create
// parameter (the manager the type word itself), answer the open query and
// close by index; an index past the seven is dropped; no load dialog opens
// in a game map.
TEST_F(GmViewRouteTest, TemplateDialogsOpenWithTheirRecordsAnswerQueriesAndCloseByIndex) {
    Make();
    uint32_t save[2] = {1, 7};
    Send(0x100001bb, save);
    ASSERT_EQ(s_windowParams.size(), 1u);
    EXPECT_EQ(s_windowParams[0], reinterpret_cast<uintptr_t>(save));
    const struct {
        uint32_t dialog, open;
    } queries[] = {{5, 1}, {6, 0}, {4, 0}, {7, 0}, {0xFFFFFFFF, 0}};
    for (const auto& q : queries) {
        uint32_t query[2] = {q.dialog, 9};
        Send(0x100001b8, query);
        EXPECT_EQ(query[1], q.open) << q.dialog;
    }
    EXPECT_EQ(TakeLog("template dialog").size(), 2u);

    uint32_t close[1] = {5};
    Send(0x100001b7, close);
    EXPECT_EQ(DialogGetFrame(m_view, 52), 0u);
    uint32_t query[2] = {5, 9};
    Send(0x100001b8, query);
    EXPECT_EQ(query[1], 0u);

    uint32_t manage[1] = {1};
    Send(0x100001ba, manage);
    ASSERT_EQ(s_windowParams.size(), 2u);
    EXPECT_EQ(s_windowParams[1], 1u);

    s_world.outpost = false;
    uint32_t load[2] = {1, 7};
    Send(0x100001b9, load);
    EXPECT_EQ(DialogGetFrame(m_view, 49), 0u);
    s_world.outpost = true;
    Send(0x100001b9, load);
    EXPECT_NE(DialogGetFrame(m_view, 49), 0u);
}
