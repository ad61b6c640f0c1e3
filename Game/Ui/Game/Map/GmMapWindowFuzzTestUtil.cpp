// The map window fuzz target's steps (see GmMapWindowFuzzTestUtil.h).
#include "Game/Ui/Game/Map/GmMapWindowFuzzTestUtil.h"

#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Text/Text.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharQuest.h"
#include "Game/Const/ConstMission.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Map/GmMapCamera.h"
#include "Game/Ui/Game/Map/GmMapCtlLocationTag.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapInfo.h"
#include "Game/Ui/Game/Map/GmMapPicture.h"
#include "Game/Ui/Game/Map/GmMapWindow.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"
#include "Game/Ui/Game/Map/GmMapWorld.h"
#include "Game/Ui/Game/Map/GmMapWorldRules.h"
#include "Game/Ui/Game/Map/GmMapWorldTestUtil.h"
#include "Game/Ui/UiMsg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Turns a string of bytes into a session with two map windows and at times a world map, and checks
// after each step that what they show is finite and agrees with a made-up game. The bytes are read
// front to back: the first picks the mode, the next shape the windows, and the rest choose steps
// and their values. Steps change one shared state and usually broadcast the matching message; the
// frames read that state back through function tables installed before they are created. The first
// failed check ends the run, after which the frames go before the tables and the state they read.
constexpr unsigned kWindows = 2;
constexpr uint32_t kMarkerIds = 0x1000;  // the character client's table
// Holds allows each agent up to this many dots, one for each group.
constexpr uint32_t kGroups = 7;
// Has to differ from the map windows' child codes, 40 and 41, since ParentProc tells the close
// request by this code.
constexpr uint32_t kWorldMapCode = 60;
constexpr uint32_t kWorldMaps = 40;  // the made-up maps' ids: 1 .. 40

// Reads values off the input and never fails: past the end each byte is 0, so a step cut short by
// the end of the input still completes with zeros.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    // The low byte comes first, so the bytes 01 02 00 00 give 513.
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    bool More() const { return at < end; }
    // Copies the bits of a word into a float, so NaN, the infinities and denormals can all come
    // out.
    float Bits() {
        const uint32_t w = Word();
        float f;
        memcpy(&f, &w, 4);
        return f;
    }
    // A world coordinate of the outpost's size, now and then any value.
    float Coord() {
        // Half the draws are whole numbers from -8000 to 8000, a quarter are multiples of 4 up to
        // about 8.6 billion either way, and the rest are any bits. With the input used up the
        // result is -8000, from case 0 and a zero word.
        switch (Byte() % 4) {
            case 0:
            case 1:
                return float(int32_t(Word() % 16001) - 8000);
            case 2:
                return float(int32_t(Word())) * 4.0f;
            default:
                return Bits();
        }
    }
    // A normalised pointer position: mostly inside the frame.
    float Pointer() { return Byte() % 4 == 0 ? Bits() : float(int32_t(Word() % 2401) - 1200) / 1000; }
};

// A failed check, logged with what it checked.
bool Fail(const char* what) {
    // Returns false so that it can end a chain such as ok && (condition || Fail(...)): the text is
    // logged only when the condition fails and nothing before it had failed.
    fprintf(stderr, "MapWindowFuzz: check failed: %s\n", what);
    return false;
}

// Owns the name that MarkerGet hands out by pointer, so that pointer lasts only until the marker
// is changed or erased.
struct Marker {
    CharPoint point;
    uint32_t colour, flags, icon;
    std::u16string name;
};

// The made-up game the frames see. The steps write it and the function tables read it, so a change
// has to be stored here before its message goes out, or a frame reading back on the message would
// find the old values.
struct State {
    std::map<uint32_t, Marker> markers;
    std::map<uint32_t, MathVec3> agents;
    std::set<uint32_t> agentsEver;  // every agent this input made
    // An agent's filter bits stay behind when the agent is erased, which is why enumAgents also
    // looks the id up in the agents.
    std::map<uint32_t, uint32_t> filters;
    std::vector<GmMapHero> heroes;
    CharPoint party{INFINITY, INFINITY, 0, 0};
    uint32_t focusAgent = 0, focusMarker = 0;
    bool observing = false, gameMaster = false, local = false, emptyRect = false;
    uint32_t mapKind = 2;
    float half = 6144;
    uint32_t cols = 64, rows = 64;
    // One bit for each cell of the starting grid: 64 x 64 is 4096 bits, or 128 words.
    std::vector<uint32_t> explored = std::vector<uint32_t>(128, 0);
    // Room for the altered copy of a real map's record; each such lookup overwrites it, so a
    // pointer to it holds only until the next one.
    ConstMissionData record{};
    // The world map frame (0 while closed), its close request, and the
    // made-up maps it shows: their records and the continents' lists (which
    // may name any id).
    FrameId worldMap = 0;
    // Set in ParentProc and acted on by the main loop once the step is over.
    bool worldClosing = false;
    std::map<MapId, ConstMissionData> worldRecords;
    std::map<unsigned, std::vector<uint32_t>> continents;
    MapId lastPlayed = 1;
    bool hasFocus = false;
    MathVec2 focus = {0, 0};
    MapId hall = MAP_ID_NONE;
    bool ok = true;
    std::u16string scratch;
};
// The table entries are plain function pointers and cannot capture anything, so they reach the
// state through this. It is set only while an input runs.
State* s_state = nullptr;

uint32_t MarkerGet(uint32_t id, CharMarkerInfo* out) {
    *out = CharMarkerInfo{};
    // An unknown id still leaves an empty text rather than a null one in the record.
    out->text = u"";
    const auto it = s_state->markers.find(id);
    if (it == s_state->markers.end())
        return 0;
    *out = {id, it->second.point, it->second.colour, it->second.flags, it->second.icon, it->second.name.c_str()};
    return 1;
}

// The cursor is the lowest id still to be looked at. With markers 3 and 9, cursor 0 gives 3 and
// becomes 4, then gives 9 and becomes 10, and then the walk ends. Markers may come and go between
// calls, as no iterator is kept.
uint32_t MarkerEnum(uint32_t* cursor, CharMarkerInfo* out) {
    const auto it = s_state->markers.lower_bound(*cursor);
    if (it == s_state->markers.end())
        return 0;
    *cursor = it->first + 1;
    return MarkerGet(it->first, out);
}

// The map windows' side of the made-up game. The entries that send something also check that the
// window had the right to send it.
GmMapWindowClient Client() {
    GmMapWindowClient c{};
    c.focusAgent = [] { return s_state->focusAgent; };
    c.focusMarker = [] { return s_state->focusMarker; };
    c.agentValid = [](uint32_t a) { return s_state->agents.count(a) != 0; };
    c.agentPos = [](uint32_t a, MathVec3* out) {
        const auto it = s_state->agents.find(a);
        // A followed agent may be one that does not exist; the window then has to do without a
        // position.
        if (it == s_state->agents.end())
            return false;
        *out = it->second;
        return true;
    };
    c.enumAgents = [](uint32_t filter, std::vector<uint32_t>* out) {
        for (const auto& [id, f] : s_state->filters)
            if ((f & filter) && s_state->agents.count(id))
                out->push_back(id);
    };
    // The multiplier is odd, so different ids give different colours modulo 2^32.
    c.mapColor = [](uint32_t a) { return a * 0x9E3779B9u; };
    // Ids divisible by 3 have an empty name, which counts as none.
    c.agentName = [](uint32_t a) -> const char16_t* { return a % 3 ? u"Wenlow" : u""; };
    c.observing = [] { return s_state->observing; };
    c.mapKind = [] { return s_state->mapKind; };
    c.mapRect = [](MathRect* out) {
        *out = {-s_state->half, -s_state->half, s_state->half, s_state->half};
        return true;
    };
    c.gameMaster = [] { return s_state->gameMaster; };
    c.markerGet = MarkerGet;
    c.markerEnum = MarkerEnum;
    c.heroes = [](std::vector<GmMapHero>* out) { *out = s_state->heroes; };
    c.partyHeroes = [] { return s_state->heroes.empty() && s_state->mapKind % 2; };
    c.partyFlag = [](CharPoint* out) { *out = s_state->party; };
    c.viewVector = [](MathVec3* out) {
        *out = {std::sin(float(s_state->focusAgent)), std::cos(float(s_state->focusAgent)), -0.5f};
        return true;
    };
    c.eyePos = [](MathVec3* out) {
        *out = {float(s_state->focusMarker), -float(s_state->focusAgent), 900};
        return true;
    };
    c.activeQuest = [](uint32_t* quest, CharPoint* point) {
        *quest = 7, *point = s_state->party;
        return s_state->focusMarker % 2 == 1;
    };
    // Only a game master's press may send a point. The old value of ok comes first in the chain,
    // so a later good request cannot hide an earlier failure.
    c.goToPoint = [](const CharPoint&) { s_state->ok = s_state->ok && (s_state->gameMaster || Fail("a point sent")); };
    // Needs observer mode as well as a marker that is in the table at the moment of the request.
    c.observeMarker = [](uint32_t marker) {
        s_state->ok = s_state->ok && ((s_state->observing && s_state->markers.count(marker) != 0) ||
                                      Fail("a marker observed"));
    };
    return c;
}

// Filled by position, so the entries have to follow the order of the fields in GmMapWorld; the
// null ones are left out on purpose to keep their places.
const GmMapWorld kWorld = {
    [] { return s_state->mapKind; },
    nullptr,
    [] { return uint32_t(s_state->observing); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](MathRect* rect) {
        *rect = {-s_state->half, -s_state->half, s_state->half, s_state->half};
        return true;
    },
    [](MapId map) -> const ConstMissionData* {
        // The steps feed in ids of any value, so this test has to come before the const table is
        // asked.
        if (map >= MISSIONS)
            return nullptr;
        State& s = *s_state;
        // A made-up map hides the real one with the same id, and is returned as it is, without the
        // mode changes below.
        if (const auto it = s.worldRecords.find(map); it != s.worldRecords.end())
            return &it->second;
        // Works on a copy, so the changes for the mode never touch the const table.
        s.record = *ConstMissionGetClientData(map);
        if (s.local)
            s.record.fileId26 = 9000001, s.record.flags |= GM_MAP_FLAG_NO_TRAIL;
        // With both rectangles and the icon point at zero the map covers nothing, the case in
        // which Holds demands a hidden arrow.
        if (s.emptyRect) {
            memset(s.record.rect1, 0, sizeof(s.record.rect1));
            memset(s.record.rect2, 0, sizeof(s.record.rect2));
            s.record.iconX = s.record.iconY = 0;
        }
        return &s.record;
    },
    [] { return MapId(0); },
    [](uint32_t* cols, uint32_t* rows, const uint32_t** words, uint32_t* count) {
        *cols = s_state->cols, *rows = s_state->rows;
        *words = s_state->explored.data();
        *count = uint32_t(s_state->explored.size());
        return true;
    },
};

// The world map's reads of the game, from the made-up maps.
const GmMapWorldHooks kWorldHooks = {
    [] { return s_state->lastPlayed; },
    [](MathVec2* p) {
        *p = s_state->focus;
        return s_state->hasFocus;
    },
    [](unsigned continent, unsigned* count) -> const uint32_t* {
        // A continent without a list and one with an empty list answer alike: count 0 and a null
        // pointer.
        const auto it = s_state->continents.find(continent);
        *count = it == s_state->continents.end() ? 0 : unsigned(it->second.size());
        return *count ? it->second.data() : nullptr;
    },
    [] { return s_state->hall; },
    [](MathRect* rect) {
        *rect = {-s_state->half, -s_state->half, s_state->half, s_state->half};
        return true;
    },
    [] { return s_state->gameMaster; },
    [](MathVec2 p) {
        // A point from the world map must be finite as well as sent by a game master, so a NaN
        // from a wild pointer position or rectangle is caught here.
        s_state->ok = s_state->ok && ((s_state->gameMaster && std::isfinite(p.x) && std::isfinite(p.y)) ||
                                      Fail("a world map's point request"));
    },
};

// The parent hears the world map's close request and every travel request:
// a district travel names a map whose record the world knows and that is
// travelled to from the world map.
// The frame system may finish the parent's destruction after the input.
int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The state is gone once an input has ended, so a late message goes straight to the base
    // procedure.
    if (!s_state)
        return FrameCallBase(hdr, data, out);
    State& s = *s_state;
    if (hdr.msgId == UI_MSG_DISTRICT_TRAVEL) {
        uint32_t words[4] = {};
        // A travel message without data is checked as map 0, the zeros the words start with.
        if (data)
            memcpy(words, data, sizeof(words));
        // Looks the map up by the same route as the world map does, so made-up maps count as
        // known.
        const ConstMissionData* r = GmMapGetRecord(words[0]);
        s.ok = s.ok && ((s.worldMap && r && !(r->flags & GM_MAP_FLAG_ALWAYS_UNLOCKED)) ||
                        Fail("a travel to a map the world does not offer"));
        return 0;
    }
    if (hdr.msgId == UI_MSG_TRAVEL_DISTRICT_KEY) {
        s.ok = s.ok && (s.worldMap || Fail("a guild hall's travel without a world map"));
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        // Only notes the request. The close button's notice is still being handled at this point,
        // and destroying the world map here would pull the frame out from under its own handler.
        if (rec->childCode == kWorldMapCode && rec->notifyId == 7)
            s.worldClosing = true;
    }
    return FrameCallBase(hdr, data, out);
}

// Plays one whole frame: the tick moves the frame system on by the given milliseconds, then the
// render event draws. The handled count is cleared in between because both events write to the
// same variable.
void RunFrame(uint32_t ms) {
    uint32_t handled = 0;
    const EventInfo tick = {EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr};
    FrameOnTick(tick, &ms);
    EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
    handled = 0;
    const EventInfo render = {EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result};
    FrameOnPostTick(render, &ms);
}

// Searches the recorded draw calls as text. Taking the calls empties the record, so each check
// sees what was drawn since the one before; it goes on after a hit, so every bad line is logged.
bool DrewNoNan() {
    bool ok = true;
    for (const RecCall& call : RecDdiTakeCalls())
        for (const std::string& line : call.lines)
            if (line.find("nan") != std::string::npos || line.find("NaN") != std::string::npos)
                ok = Fail(line.c_str());
    return ok;
}

// Makes a plain window or, for one byte value in three, an inset, whose style includes the 0x1000
// bit. The corner may lie up to 100 units outside the parent, and the width is often 0, so a
// layout without any area gets tried too.
FrameId MakeWindow(FrameId parent, unsigned slot, Reader& in) {
    const bool inset = in.Byte() % 3 == 0;
    const FrameId w = FrameCreate(parent, inset ? 0x1300u : 0u, 40 + slot, GmMapWindowProc, 0, nullptr);
    const float width = float(in.Byte() % 4 == 0 ? 0 : in.Word() % 1400), height = float(in.Word() % 1000);
    FrameSetRect(w, {float(in.Word() % 900) - 100, float(in.Word() % 700) - 100}, {width, height});
    return w;
}

bool Finite(MathVec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// What a window shows stays within what its client accounts for.
bool Holds(FrameId window) {
    // Checks one map window against the state. Many conditions are written as the negation of what
    // must hold, because a NaN fails every comparison and is then reported instead of slipping
    // through.
    GmMapWindowState s{};
    GmMapWindowLayerInfo info;
    if (!GmMapWindowGetState(window, &s) || !GmMapWindowGetLayers(window, &info))
        return Fail("!GmMapWindowGetState(window, &s) || !GmMapWindowGetLayers(window, &info)");
    // An inset has to stay at exactly 1, whatever wheel turns and keys it got; another window
    // stays between the two limits, both included.
    if (s.inset ? s.zoom != 1 : !(s.zoom >= GM_MAP_ZOOM_MIN && s.zoom <= GM_MAP_ZOOM_MAX))
        return Fail("s.inset ? s.zoom != 1 : !(s.zoom >= GM_MAP_ZOOM_MIN && s.zoom <= GM_MAP_ZOOM_MAX)");
    if (!Finite(s.centre) || !Finite(s.target) || !Finite(s.arrowAt) || !Finite(s.arrowDir))
        return Fail("!Finite(s.centre) || !Finite(s.target) || !Finite(s.arrowAt) || !Finite(s.arrowDir)");
    // The rectangle is x0, y0, x1, y1, so an arrow needs a width and a height above zero.
    if (s.arrowShown && !(s.mission[0] < s.mission[2] && s.mission[1] < s.mission[3]))
        return Fail("s.arrowShown && !(s.mission[0] < s.mission[2] && s.mission[1] < s.mission[3])");
    std::set<uint32_t> images;
    // The insert fails on a repeated image, so two markers sharing one are caught along with ids
    // outside the table.
    for (const auto& m : info.markers) {
        if (m.id == 0 || m.id >= kMarkerIds || !images.insert(m.image).second)
            return Fail("m.id == 0 || m.id >= kMarkerIds || !images.insert(m.image).second");
        // A removed marker may still have an entry here, as long as it is hidden.
        if (m.visible && !s_state->markers.count(m.id))
            return Fail("m.visible && !s_state->markers.count(m.id)");
        if (!Finite(m.at) || !std::isfinite(m.half))
            return Fail("!Finite(m.at) || !std::isfinite(m.half)");
    }
    // Sixteen markers fill a page, rounded up: 0 markers need 0 pages, 16 need 1 and 17 need 2.
    if (info.markerPages != (info.markers.size() + 15) / 16)
        return Fail("info.markerPages != (info.markers.size() + 15) / 16");
    if (info.tipMarker && !s_state->markers.count(info.tipMarker))
        return Fail("info.tipMarker && !s_state->markers.count(info.tipMarker)");
    // The place of a hidden flag is not looked at, since a flag at infinity has no finite one.
    for (const auto& f : info.flags)
        if (f.shown && !Finite(f.at))
            return Fail("f.shown && !Finite(f.at)");
    // The dots are those of the last prepare step: agents may have gone
    // since.
    if (info.dots.size() > kGroups * s_state->agentsEver.size())
        return Fail("info.dots.size() > kGroups * s_state->agentsEver.size()");
    for (const auto& d : info.dots)
        if (!Finite(d.at) || !s_state->agentsEver.count(d.agent))
            return Fail("!Finite(d.at) || !s_state->agentsEver.count(d.agent)");
    return !info.markerHighlight || Finite(info.markerHighlightAt) || Fail("highlight");
}

// Adds, changes or removes a marker and then tells the frames.
void MarkerStep(State& s, Reader& in) {
    // Three draws in four fall on 1 to 40, so that later steps often hit a marker that already
    // exists; the others take any id.
    const uint32_t id = in.Byte() % 4 == 0 ? in.Word() : 1 + in.Byte() % 40;
    // Ids outside the table are never stored, only announced, so the windows also hear of markers
    // the client does not know. The limit also keeps the cursor in MarkerEnum from wrapping.
    if (in.Byte() % 3 == 0 || id == 0 || id >= kMarkerIds) {
        s.markers.erase(id);
    } else {
        Marker& m = s.markers[id];
        m.point = {in.Coord(), in.Coord(), in.Word(), in.Word()};
        m.colour = in.Byte() % 2 ? in.Byte() % 12 : in.Word();
        m.flags = in.Word();
        // Mostly no icon: an icon file id of any value otherwise.
        m.icon = in.Byte() % 8 == 0 ? in.Word() : 0;
        m.name = in.Byte() % 2 ? u"" : u"Marrow ford";
    }
    // The id itself travels in the pointer argument, not the address of one. The table is changed
    // first, so a window that looks the marker up on this message finds the new state.
    FrameBroadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(id)), nullptr);
}

// Moves the party's flag or a hero's, or changes the list of heroes.
void FlagStep(State& s, Reader& in) {
    switch (in.Byte() % 4) {
        case 0: {
            // The party's flag: any value, the point at infinity now and then.
            s.party = {in.Coord(), in.Coord(), in.Word(), 0};
            if (in.Byte() % 4 == 0)
                s.party.x = s.party.y = INFINITY;
            FrameBroadcast(CHAR_MSG_SHARED_POINT, &s.party, nullptr);
            break;
        }
        case 1: {
            // A hero's flag moved: a hero of the player's or any agent.
            CharMsgHeroPoint msg{in.Byte() % 2 && !s.heroes.empty() ? s.heroes[in.Byte() % s.heroes.size()].agent
                                                                      : in.Word(),
                                 in.Coord(), in.Coord(), in.Word(), in.Word()};
            // The list is brought in line before the broadcast, so message and client agree.
            // Heroes may share an agent id, so the loop does not stop at the first; an id that is
            // not in the list changes nothing here and only the message goes out.
            for (GmMapHero& h : s.heroes)
                if (h.agent == msg.agent)
                    h.x = msg.x, h.y = msg.y;
            FrameBroadcast(CHAR_MSG_HERO_POINT, &msg, nullptr);
            break;
        }
        case 2:
            // Ids run from 100 to 107 and may repeat. No message follows a change of the list, so
            // the windows learn of it when they next read the heroes.
            if (s.heroes.size() < 8)
                s.heroes.push_back({100u + in.Byte() % 8u, in.Coord(), in.Coord()});
            break;
        default:
            if (!s.heroes.empty())
                s.heroes.erase(s.heroes.begin() + in.Byte() % s.heroes.size());
            break;
    }
}

// Only the message is made up: the state holds no quests, so the frames get news that the active
// quest they read need not agree with.
void QuestStep(Reader& in) {
    static const uint32_t kIds[] = {CHAR_MSG_QUEST_ADDED, CHAR_MSG_QUEST_MARKER, CHAR_MSG_QUEST_CURRENT,
                                    CHAR_MSG_QUEST_MARKER_SET, CHAR_MSG_QUEST_REMOVED, CHAR_MSG_QUEST_CLEARED};
    const uint32_t id = kIds[in.Byte() % 6];
    // Any map id: 877 and above too.
    CharMsgQuest msg{in.Byte() % 2 ? 7u : in.Word(), {in.Coord(), in.Coord(), in.Word(), 0},
                     in.Byte() % 2 ? 877 + in.Byte() : in.Word(), in.Word()};
    FrameBroadcast(id, &msg, nullptr);
}

// Changes the explored grid or its bits, or nothing at all, and announces it in each case.
void ExploredStep(State& s, Reader& in) {
    switch (in.Byte() % 3) {
        case 0:
            // Grids of any shape, the words not always covering them.
            s.cols = in.Byte() % 4 == 0 ? in.Word() : 32 * (in.Byte() % 4);
            // The usual shapes reach 96 by 95, or 9120 bits, which would take 285 words, while at
            // most 199 are given. The reader of the grid therefore has to go by the word count and
            // not by the shape.
            s.rows = in.Byte() % 4 == 0 ? in.Word() : in.Byte() % 96;
            s.explored.assign(in.Byte() % 200, 0);
            break;
        case 1:
            // Flips bits, so explored cells can become unexplored again. The test above also keeps
            // the modulo from dividing by zero.
            if (!s.explored.empty())
                s.explored[in.Byte() % s.explored.size()] ^= in.Word();
            break;
        default:
            break;
    }
    FrameBroadcast(CHAR_MSG_MAP_MARKED, nullptr, nullptr);
}

// Moves, adds or removes agents, or changes whom the camera follows and whether the player is a
// game master.
void WorldStep(State& s, Reader& in) {
    const uint32_t agent = in.Byte() % 4 == 0 ? in.Word() : 1 + in.Byte() % 30;
    switch (in.Byte() % 6) {
        case 0:
        case 1:
            s.agents[agent] = {in.Coord(), in.Coord(), in.Coord()};
            // Holds bounds the dots by this set, so every place that adds an agent has to add it
            // here too.
            s.agentsEver.insert(agent);
            // Either any mix of bits or a single one of bits 0 to 23, so that an agent may belong
            // to several groups or to just one.
            s.filters[agent] = in.Byte() % 2 ? in.Word() : 1u << (in.Byte() % 24);
            break;
        case 2:
            s.agents.erase(agent);
            break;
        case 3:
            // The id need not belong to a living agent, and 0 means that none is followed.
            s.focusAgent = in.Byte() % 3 ? agent : 0;
            FrameBroadcast(AV_MSG_FOCUS_CHANGED, nullptr, nullptr);
            break;
        case 4:
            s.focusMarker = in.Byte() % 2 ? 1 + in.Byte() % 40 : in.Word();
            break;
        default:
            s.gameMaster = in.Byte() % 2;
            break;
    }
}

// Sends one input event to a map window. The pointer fields are read before the event is chosen,
// so every kind of event takes the same bytes off the input first.
void PointerStep(FrameId window, Reader& in) {
    FrameMouseRec m{};
    const float delta = in.Byte() % 2 ? float(int32_t(in.Word() % 2401) - 1200) : in.Bits();
    m.x = in.Pointer(), m.y = in.Pointer();
    m.buttonState = in.Byte() % 4;
    // Half the events carry the modifiers with which a game master's press sends the map point.
    m.mods = in.Byte() % 2 ? 0x6 : in.Word();
    m.clickFlags = in.Byte();
    switch (in.Byte() % 9) {
        case 0:
            FrameSendSys(window, FRAME_MSG_MOUSE_DOWN, &m, nullptr);
            break;
        case 1:
        case 2:
            FrameSendSys(window, FRAME_MSG_MOUSE_MOVE, &m, nullptr);
            break;
        case 3:
            FrameSendSys(window, FRAME_MSG_MOUSE_UP, &m, nullptr);
            break;
        case 4:
        case 5:
            // The wheel's turn is a float kept in the integer button field, so its bits are copied
            // rather than its value converted.
            memcpy(&m.button, &delta, sizeof(delta));
            FrameSendSys(window, in.Byte() % 2 ? FRAME_MSG_WHEEL : FRAME_MSG_HWHEEL, &m, nullptr);
            break;
        case 6: {
            // Half the key presses are the zoom keys 313 and 314.
            FrameKeyCodeRec k{in.Byte() % 2 ? 313 + in.Byte() % 2 : in.Word(), 0, 0};
            FrameSendSys(window, FRAME_MSG_CHAR, &k, nullptr);
            break;
        }
        case 7: {
            int32_t result = 0x55;
            FrameDragRec rec{};
            rec.x = m.x, rec.y = m.y, rec.type = in.Byte() % 2 ? 0 : in.Word(), rec.resultOut = &result;
            FrameSendSys(window, in.Byte() % 2 ? FRAME_MSG_DRAG_OVER : FRAME_MSG_DROP, &rec, nullptr);
            break;
        }
        default: {
            // The two floats are the point an inset's callout aims at; the first may be any bits,
            // NaN included.
            float anchor[2] = {in.Bits(), in.Coord()};
            FrameSend(window, FRAME_MSG_EX, anchor, nullptr);
            break;
        }
    }
}

// A local map's picture of any size and bytes, cut into tiles.
bool PictureStep(Reader& in) {
    // Sizes start at 1, so the picture is never empty.
    const Coord2u dims = {1 + in.Word() % 1100, 1 + in.Word() % 700};
    // Each block of 4 x 4 pixels takes 8 bytes and part blocks count whole: a picture of 5 x 1
    // needs 2 x 1 blocks, or 16 bytes.
    std::vector<uint8_t> blocks(size_t((dims.x + 3) / 4) * ((dims.y + 3) / 4) * 8);
    for (uint8_t& b : blocks)
        b = in.Byte();
    const Coord2u grid = GmMapPictureGrid(dims);
    // One buffer of exactly a tile's size serves every tile, so a write past its end shows in a
    // sanitizer run.
    std::vector<uint8_t> tile(GM_MAP_PICTURE_TILE_BYTES);
    for (uint32_t r = 0; r < grid.y; ++r)
        for (uint32_t c = 0; c < grid.x; ++c)
            GmMapPictureTile(blocks.data(), dims, c, r, tile.data());
    return (grid.x * GM_MAP_PICTURE_TILE >= dims.x && grid.y * GM_MAP_PICTURE_TILE >= dims.y) ||
           Fail("the picture grid covers the picture");
}

// World map ------------------------------------------------------------------

// A made-up map's id: mostly one of the made-up maps, now and then any id.
uint32_t WorldMapId(Reader& in) {
    return in.Byte() % 6 == 0 ? in.Word() : 1 + in.Byte() % kWorldMaps;
}

// Takes the map off every continent, repeated entries included, and drops its record.
void ForgetMap(State& s, MapId map) {
    for (auto& [continent, list] : s.continents)
        list.erase(std::remove(list.begin(), list.end(), map), list.end());
    s.worldRecords.erase(map);
}

// The made-up maps change: records of any point, type, flags, successor and
// rectangle on any continent (past the table too), lists naming any id, and
// the guild broadcasts that make the world map look at its icons again.
void WorldRecordStep(State& s, Reader& in) {
    const MapId map = 1 + in.Byte() % kWorldMaps;
    switch (in.Byte() % 5) {
        case 0:
        case 1: {
            // The last two values lie past the table of worlds, so records and lists also exist
            // for continents the world map does not have.
            const uint32_t continent = in.Byte() % (WORLDS + 2);
            const bool wild = in.Byte() % 6 == 0;
            const uint32_t x = wild ? in.Word() : in.Word() % 9000, y = wild ? in.Word() : in.Word() % 9000;
            ConstMissionData r = GmMapWorldFakeRecord(continent, x, y, in.Byte() % 6);
            static const uint32_t kFlags[] = {0, MISSION_FLAG_SUCCESSOR, GM_MAP_FLAG_ALWAYS_UNLOCKED,
                                              GM_MAP_FLAG_HIDDEN, GM_MAP_FLAG_NO_TRAIL};
            // A quarter of the records take flags of any value; the others have one flag set or
            // none, so that each rule is also met alone.
            r.flags = in.Byte() % 4 == 0 ? in.Word() : kFlags[in.Byte() % 5];
            if (in.Byte() % 3 == 0)
                r.successor = WorldMapId(in);
            if (in.Byte() % 8 == 0)
                for (uint32_t* w : {r.rect1, r.rect2})
                    for (int i = 0; i < 4; ++i)
                        w[i] = in.Word();
            // Without this a map given a new continent would stay listed on its old one, or appear
            // twice on the same.
            ForgetMap(s, map);
            s.worldRecords[map] = r;
            s.continents[continent].push_back(map);
            break;
        }
        case 2:
            ForgetMap(s, map);
            break;
        case 3: {
            // Adds an id that mostly has no record behind it. The limit of 64 keeps the list short
            // over a long run of steps.
            auto& list = s.continents[in.Byte() % (WORLDS + 2)];
            if (list.size() < 64)
                list.push_back(in.Word());
            break;
        }
        default:
            s.hall = in.Byte() % 2 ? MAP_ID_NONE : WorldMapId(in);
            break;
    }
    // Sent whatever changed above, since no other message tells the world map about its records
    // and lists.
    switch (in.Byte() % 3) {
        case 0: {
            GuildMsgValue hall = {s.hall};
            FrameBroadcast(GUILD_MSG_HALL, &hall, nullptr);
            break;
        }
        case 1:
            FrameBroadcast(GUILD_MSG_LEFT, nullptr, nullptr);
            break;
        default:
            FrameBroadcast(GUILD_MSG_HOLDERS, nullptr, nullptr);
            break;
    }
}

// Also clears the close request, so that one left over from this frame cannot close the next.
void CloseWorldMap(State& s) {
    if (s.worldMap)
        FrameDestroy(s.worldMap);
    s.worldMap = 0;
    s.worldClosing = false;
}

// The world map opens on any last played map (in the overview without a
// focus on a zoomable continent, in detail with one) in a frame of any size,
// or closes.
void WorldOpenStep(State& s, FrameId parent, Reader& in) {
    // Only one world map exists at a time, as its child code is fixed.
    CloseWorldMap(s);
    if (in.Byte() % 5 == 0)
        return;
    s.lastPlayed = WorldMapId(in);
    // Three times in four a map with a made-up record replaces the id just drawn, so most openings
    // land on a continent that has something to show.
    if (in.Byte() % 4 && !s.worldRecords.empty())
        s.lastPlayed = std::next(s.worldRecords.begin(), in.Byte() % s.worldRecords.size())->first;
    s.hasFocus = in.Byte() % 2;
    s.focus = {in.Coord(), in.Coord()};
    // The last played map and the focus have to be set by now, because the new frame reads them
    // through the hooks.
    s.worldMap = FrameCreate(parent, 0, kWorldMapCode, GmMapWorldProc, 0, nullptr);
    const bool full = in.Byte() % 2;
    FrameSetRect(s.worldMap, {0, 0},
                 full ? MathVec2{1024, 768} : MathVec2{float(in.Word() % 1400), float(in.Word() % 1000)});
    // Settles the rectangles at once, since WorldHolds reads them at the end of this same step.
    FrameRectPass();
}

// One of the world map's tags, mostly of a map its continent lists, or 0
// when it shows none for the map picked.
FrameId WorldTag(const State& s, Reader& in, MapId* map) {
    *map = WorldMapId(in);
    // The map id is written even when no tag is found. Three times in four it is swapped for one
    // from the shown continent's list, as a random id would seldom have a tag.
    GmMapWorldInfo info{};
    const auto it = GmMapWorldGetInfo(s.worldMap, &info) ? s.continents.find(info.continent) : s.continents.end();
    if (in.Byte() % 4 && it != s.continents.end() && !it->second.empty())
        *map = it->second[in.Byte() % it->second.size()];
    // The limit keeps the child code within the tags' range, which holds one code for each map id.
    return *map < MISSIONS ? FrameGetChild(s.worldMap, GM_MAP_WORLD_CODE_TAG_FIRST + *map) : 0;
}

// Pointer events and keys on the world map or on one of its tags, and
// clicks on its buttons and the popup's.
void WorldPointerStep(State& s, Reader& in) {
    if (!s.worldMap)
        return;
    FrameMouseRec m{};
    m.x = in.Pointer(), m.y = in.Pointer();
    m.button = in.Byte() % 5 == 0 ? in.Word() : in.Byte() % 3;
    m.buttonState = in.Byte() % 8;
    m.mods = in.Byte() % 2 ? 0x2 : in.Word();
    MapId map = 0;
    const FrameId tag = in.Byte() % 4 == 0 ? WorldTag(s, in, &map) : 0;
    // Events meant for a tag that is not there go to the world map instead.
    const FrameId target = tag ? tag : s.worldMap;
    switch (in.Byte() % 8) {
        case 0:
            FrameSendSys(target, FRAME_MSG_MOUSE_DOWN, &m, nullptr);
            break;
        case 1:
        case 2:
            FrameSendSys(target, FRAME_MSG_MOUSE_MOVE, &m, nullptr);
            break;
        case 3:
            FrameSendSys(target, FRAME_MSG_MOUSE_UP, &m, nullptr);
            break;
        case 4: {
            const float delta = in.Byte() % 2 ? float(int32_t(in.Word() % 2401) - 1200) : in.Bits();
            // Replaces the button drawn above with the bits of the wheel's turn. Wheel and keys go
            // to the world map even when a tag was picked.
            memcpy(&m.button, &delta, sizeof(delta));
            FrameSendSys(s.worldMap, in.Byte() % 2 ? FRAME_MSG_WHEEL : FRAME_MSG_HWHEEL, &m, nullptr);
            break;
        }
        case 5: {
            static const uint32_t kKeys[] = {314, 84, 182};
            FrameKeyCodeRec k{in.Byte() % 3 ? kKeys[in.Byte() % 3] : in.Word(), 0,
                              in.Byte() % 2 ? 0x6u : in.Word()};
            FrameSendSys(s.worldMap, FRAME_MSG_CHAR, &k, nullptr);
            break;
        }
        default: {
            // A button: the map's close and return, the popup's cancel and
            // travel, the inset's.
            const FrameId popup = FrameGetChild(s.worldMap, GM_MAP_WORLD_CODE_POPUP);
            // 0 and 1 are the map's own buttons, 2 and 3 the popup's cancel and travel, and 4 the
            // inset's button.
            const uint32_t code = in.Byte() % 5;
            const FrameId b = code == 4  ? FrameGetChild(s.worldMap, GM_MAP_WORLD_CODE_INSET_BUTTON)
                              : code < 2 ? FrameGetChild(s.worldMap, code)
                              : popup    ? FrameGetChild(popup, code == 2 ? GM_MAP_INFO_CODE_CANCEL
                                                                          : GM_MAP_INFO_CODE_TRAVEL)
                                         : 0;
            // The class is checked because a click message means something only to a button, and
            // the child under a code may be missing or of another kind.
            if (b && FrameHasClass(b, UiCtlBtnProc))
                FrameSend(b, CTL_BTN_MSG_CLICK, nullptr, nullptr);
            break;
        }
    }
}

// What the world map's children tell it: a tag's pick or double click, the
// popup's travel, the close button.
void WorldNotifyStep(State& s, Reader& in) {
    // The notices are sent straight to the world map, with no click behind them, so it has to cope
    // with them at moments a pointer would hardly produce.
    if (!s.worldMap)
        return;
    MapId map = 0;
    switch (in.Byte() % 3) {
        case 0: {
            const FrameId tag = WorldTag(s, in, &map);
            const uint32_t notify = in.Byte() % 2 ? GM_MAP_TAG_NOTIFY_PICK : GM_MAP_TAG_NOTIFY_TRAVEL;
            if (tag) {
                // The child code is built from the map id that WorldTag wrote, so code and tag
                // name the same map.
                FrameNotifyRec rec = {tag, GM_MAP_WORLD_CODE_TAG_FIRST + map, notify, 0, nullptr, 0};
                FrameSendSys(s.worldMap, FRAME_MSG_NOTIFY, &rec, nullptr);
            }
            break;
        }
        case 1:
            if (const FrameId popup = FrameGetChild(s.worldMap, GM_MAP_WORLD_CODE_POPUP)) {
                FrameNotifyRec rec = {popup, GM_MAP_WORLD_CODE_POPUP, GM_MAP_INFO_NOTIFY_TRAVEL, 0, nullptr, 0};
                FrameSendSys(s.worldMap, FRAME_MSG_NOTIFY, &rec, nullptr);
            }
            break;
        default:
            if (const FrameId close = FrameGetChild(s.worldMap, GM_MAP_WORLD_CODE_CLOSE)) {
                // Notice 7 is also what ParentProc waits for from the world map, so this is the
                // start of the close request.
                FrameNotifyRec rec = {close, GM_MAP_WORLD_CODE_CLOSE, 7, 0, nullptr, 0};
                FrameSendSys(s.worldMap, FRAME_MSG_NOTIFY, &rec, nullptr);
            }
            break;
    }
}

// The frame clock: the world map's ticks of any length (the timers and
// fades of the frame system take a sane one), a few in a row.
void WorldClockStep(State& s, Reader& in) {
    // Usually 0.005 to 1.28 seconds, from (1 + byte) / 200; one time in eight any float, negative
    // or NaN included.
    const float step = in.Byte() % 8 == 0 ? in.Bits() : float(1 + in.Byte()) / 200;
    // A NaN or infinite step fails the first test and becomes 0.02, while the usual steps, all
    // below 2, pass unchanged.
    const float sane = std::isfinite(step) && step >= 0 && step < 2 ? step : 0.02f;
    // Runs one to eight ticks, but stops as soon as the world map asks to be closed.
    for (unsigned n = 1 + in.Byte() % 8; n && s.worldMap && !s.worldClosing; --n) {
        FrameTickRec rec = {step, step};
        FrameSendSys(s.worldMap, FRAME_MSG_TICK, &rec, nullptr);
        FrameTimerTick(sane);
        FrameContentUpdate(sane);
    }
}

bool Finite(const MathRect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// The world map's camera stays finite and in its states, a continent that
// does not zoom stays in detail, and every tag stands on a finite place for
// the map its code names.
bool WorldHolds(const State& s) {
    // A closed world map has nothing to check.
    if (!s.worldMap)
        return true;
    GmMapWorldInfo info{};
    if (!GmMapWorldGetInfo(s.worldMap, &info))
        return Fail("GmMapWorldGetInfo(s.worldMap, &info)");
    // Written as a negation so that a NaN amount fails as well.
    if (!(info.amount >= 0 && info.amount <= 1))
        return Fail("world map: info.amount >= 0 && info.amount <= 1");
    if (!Finite(info.centre) || !Finite(info.target) || !Finite(info.size) || !Finite(info.visible))
        return Fail("world map: a camera value not finite");
    switch (info.state) {
        case GM_MAP_WORLD_DRAGGING:
        case GM_MAP_WORLD_DETAIL:
            break;
        case GM_MAP_WORLD_OVERVIEW:
        case GM_MAP_WORLD_ZOOMING_IN:
        case GM_MAP_WORLD_ZOOMING_OUT:
            if (!info.zoomable)
                return Fail("world map: a continent that does not zoom left the detail level");
            break;
        default:
            return Fail("world map: info.state");
    }
    // Full detail is amount 1, so a continent without zoom may never hold anything less.
    if (!info.zoomable && info.amount != 1)
        return Fail("world map: !info.zoomable && info.amount != 1");
    if (!Finite(info.arrowAt) || !Finite(info.arrowDir) || !(info.arrowAlpha >= 0 && info.arrowAlpha <= 1))
        return Fail("world map: the arrow's place, heading or opacity");
    // The inset and the arrow exclude each other, and an inset always comes with its button.
    const FrameId inset = FrameGetChild(s.worldMap, GM_MAP_WORLD_CODE_INSET);
    if (inset && info.arrowShown)
        return Fail("world map: the arrow shows beside the inset");
    if (inset && !FrameGetChild(s.worldMap, GM_MAP_WORLD_CODE_INSET_BUTTON))
        return Fail("world map: an inset without its button");
    if (inset && !Finite(FrameGetOuterRect(inset)))
        return Fail("world map: the inset's place not finite");
    const auto it = s.continents.find(info.continent);
    if (it == s.continents.end())
        return true;
    for (uint32_t map : it->second) {
        // Listed ids may be of any size; those past the table, and maps without a tag, are passed
        // over.
        const FrameId tag = map < MISSIONS ? FrameGetChild(s.worldMap, GM_MAP_WORLD_CODE_TAG_FIRST + map) : 0;
        if (!tag)
            continue;
        // The tag must name the map its child code stands for, and that map must still have a
        // record. This catches a tag left standing after ForgetMap.
        if (GmMapLocationTagGetMap(tag) != map || !GmMapGetRecord(map))
            return Fail("world map: a tag for a map it does not name");
        if (!Finite(FrameGetOuterRect(tag)) || !std::isfinite(FrameGetOpacity(tag)))
            return Fail("world map: a tag's place or opacity not finite");
    }
    return true;
}

}  // namespace

// Runs one input from start to end and returns false if a check failed. Everything global is
// installed at the start and put back at the end, so inputs do not affect one another.
bool MapWindowFuzzOneInput(const uint8_t* data, size_t size) {
    State state;
    // The state lives on this function's stack, so the pointer has to be cleared before the
    // return.
    s_state = &state;
    Reader in = {data, data + size};
    // The window's mode is fixed at its creation: the first bytes choose it.
    const uint8_t mode = in.Byte();
    // Each mode has its own bit. Mode 37, or 0x25, sets 0x01 and 0x20 and so gives an observing
    // game master; its 0x04 alone does not empty the rectangle, which needs all three bits of
    // 0x1C.
    state.observing = mode & 1;
    state.local = mode & 2;
    state.emptyRect = (mode & 0x1C) == 0x1C;
    state.gameMaster = mode & 0x20;
    state.mapKind = mode & 0x40 ? 0 : 2;
    state.half = mode & 0x80 ? 30000 : 6144;
    for (uint32_t a = 1; a <= 4; ++a) {
        state.agents[a] = {float(a) * 500, float(a) * -300, 0};
        state.agentsEver.insert(a);
        // Gives each agent two bits: agent 1 gets 0x1002, agent 2 gets 0x2004, agent 3 gets 0x801
        // and agent 4 gets 0x1002 again.
        state.filters[a] = 0x801u << (a % 3);
    }
    // The hero is agent 2, one of the four just made, so the hero has both a flag and a position.
    state.heroes = {{2, 300, 300}};
    state.markers[3] = {{0, 0, 0, 0}, 0, 1, 0, u"Hollow well"};
    // The tables go in before any frame is created, because the windows settle their mode from
    // them at creation.
    GmMapSetWorld(&kWorld);
    const GmMapWindowClient client = Client();
    GmMapWindowSetClient(&client);
    GmMapWorldSetHooks(&kWorldHooks);
    // Two continents of made-up maps: 0 zooms, 1 does not.
    for (const auto& [map, continent, x, y] : {std::tuple{1u, 0u, 1000u, 1000u}, std::tuple{2u, 0u, 1300u, 1100u},
                                                std::tuple{3u, 0u, 7000u, 8000u}, std::tuple{4u, 1u, 900u, 800u}}) {
        // The record and the list entry are made together; a map with only one of them would be
        // unknown or not shown.
        state.worldRecords[map] = GmMapWorldFakeRecord(continent, x, y);
        state.continents[continent].push_back(map);
    }

    const FrameId parent = FrameCreate(0, 0, 1, ParentProc, 0, nullptr);
    FrameSetRect(parent, {0, 0}, {1024, 768});
    // The parent signs up for the two travel messages so that ParentProc can check them.
    FrameRegisterMsg(parent, UI_MSG_DISTRICT_TRAVEL);
    FrameRegisterMsg(parent, UI_MSG_TRAVEL_DISTRICT_KEY);
    FrameId windows[kWindows];
    for (unsigned i = 0; i < kWindows; ++i)
        windows[i] = MakeWindow(parent, i, in);

    // Ends with the input, after 300 steps or at the first failure. The limit bounds the time a
    // long input can take.
    for (unsigned steps = 0; in.More() && steps < 300 && state.ok; ++steps) {
        // Read for every step, even one that has no use for a window, so each step takes at least
        // two bytes.
        const unsigned slot = in.Byte() % kWindows;
        switch (in.Byte() % 16) {
            case 0:
            case 1:
                MarkerStep(state, in);
                break;
            case 2:
                FlagStep(state, in);
                break;
            case 3:
                QuestStep(in);
                break;
            case 4:
                ExploredStep(state, in);
                break;
            case 5:
                WorldStep(state, in);
                break;
            case 6:
            case 7:
                PointerStep(windows[slot], in);
                break;
            case 8:
                FrameSetRect(windows[slot], {float(in.Word() % 900) - 100, float(in.Word() % 700) - 100},
                             {float(in.Word() % 1400), float(in.Word() % 1000)});
                break;
            case 9:
                FrameDestroy(windows[slot]);
                // Made again at once under the same code, so the array holds an existing window
                // whenever Holds runs.
                windows[slot] = MakeWindow(parent, slot, in);
                break;
            case 10:
                state.ok = PictureStep(in);
                break;
            case 11:
                // Two times in three an ordinary 16 ms; otherwise 0 to 10200 ms, long enough to
                // run past the time the camera holds still after a drag.
                RunFrame(in.Byte() % 3 == 0 ? in.Byte() * 40u : 16u);
                state.ok = DrewNoNan();
                break;
            case 12:
                if (in.Byte() % 2)
                    WorldOpenStep(state, parent, in);
                else
                    WorldRecordStep(state, in);
                break;
            case 13:
                WorldPointerStep(state, in);
                break;
            case 14:
                WorldNotifyStep(state, in);
                break;
            default:
                WorldClockStep(state, in);
                break;
        }
        // The step's handlers have returned by now, so the frame can be destroyed.
        if (state.worldClosing)
            CloseWorldMap(state);
        // Both windows are checked, not just the one the step picked, because broadcasts reach
        // every frame.
        for (FrameId w : windows)
            state.ok = state.ok && Holds(w);
        state.ok = state.ok && WorldHolds(state);
        TextRecycleBuffers();
    }
    // Draws once more, so that what the last steps changed is drawn and searched for NaN too.
    RunFrame(16);
    state.ok = state.ok && DrewNoNan();
    CloseWorldMap(state);
    FrameDestroy(parent);
    // Lets the frame system finish the destruction while the state and the tables are still in
    // place for the procedures that run during it.
    RunFrame(16);
    RecDdiReset();
    FrameArtCacheClear();
    TextRecycleBuffers();
    // Null brings back the running client's table. The three resets come after the frames are
    // gone, as the frames call through these tables.
    GmMapWindowSetClient(nullptr);
    GmMapWorldSetHooks(nullptr);
    GmMapSetWorld(nullptr);
    s_state = nullptr;
    return state.ok;
}
