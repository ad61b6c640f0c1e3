// The compass fuzz target's steps (see CompassFuzzTestUtil.h).
#include "Game/Ui/Game/Compass/CompassFuzzTestUtil.h"

#include "Base/Os/OsInput.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharReq.h"
#include "Game/Ui/Game/Compass/Compass.h"
#include "Game/Ui/Game/Compass/CompassDots.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace {

constexpr unsigned kCompasses = 2;
constexpr unsigned kEndFrames = 16;

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    bool More() const { return at < end; }
    // Any float of the bits, infinities and NaN included.
    float Bits() {
        const uint32_t w = Word();
        float f;
        memcpy(&f, &w, 4);
        return f;
    }
    // A finite world coordinate: mostly within a few compass ranges, now and
    // then far away or any finite value.
    float Coord() {
        switch (Byte() % 4) {
            case 0:
            case 1:
                return float(int32_t(Word() % 24001) - 12000);
            case 2:
                return float(int32_t(Word())) * 4.0f;
            default: {
                const float f = Bits();
                return std::isfinite(f) ? f : 0.0f;
            }
        }
    }
    // A point sent by the server: mostly finite, now and then any bits.
    float ServerFloat() { return Byte() % 4 == 0 ? Bits() : Coord(); }
};

struct Agent {
    MathVec3 pos;
    uint32_t filters;  // the agent-view filter bits it answers to
    uint32_t colour;
};

struct State {
    std::map<uint32_t, Agent> agents;
    uint32_t focus = 1, target = 0;
    MathVec3 view{0, 1, -0.5f};
    bool viewKnown = true, locked = false, observing = false;
    CharPoint partyFlag{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), 0, 0};
    // The player's heroes (agents 101 to 100 + heroes) and their flags, the
    // map kind and whether the party can be commanded without heroes.
    uint32_t heroes = 2, mission = 1;
    bool partyCommandable = false;
    std::map<uint32_t, CharPoint> heroFlags;
    std::map<uint32_t, CompassMarkerRecord> markers;
    bool explored = true;
    bool ok = true;
};
constexpr uint32_t kHeroAgent0 = 100;
State* s_state = nullptr;

CompassWorld World() {
    CompassWorld w{};
    w.focusAgent = [] { return s_state->focus; };
    w.agentValid = [](uint32_t a) { return s_state->agents.count(a) != 0; };
    w.agentPos = [](uint32_t a, MathVec3* out) {
        const auto it = s_state->agents.find(a);
        if (it == s_state->agents.end())
            return false;
        *out = it->second.pos;
        return true;
    };
    w.enumAgents = [](uint32_t filter, std::vector<uint32_t>* out) {
        for (const auto& [id, agent] : s_state->agents)
            if (agent.filters & filter)
                out->push_back(id);
    };
    w.mapColor = [](uint32_t a) {
        const auto it = s_state->agents.find(a);
        return it == s_state->agents.end() ? 0u : it->second.colour;
    };
    w.target = [] { return s_state->target; };
    w.viewVector = [](MathVec3* out) {
        *out = s_state->view;
        return s_state->viewKnown;
    };
    w.compassLock = [] { return s_state->locked; };
    w.observing = [] { return s_state->observing; };
    w.playPingSound = [] {};
    w.partyFlag = [](CharPoint* out) {
        *out = s_state->partyFlag;
        return true;
    };
    // The compass places command flags 0 to 7 only.
    w.placeFlag = [](uint32_t flag, const CharPoint&) {
        if (flag >= 8)
            s_state->ok = false;
    };
    w.missionMap = [] { return s_state->mission; };
    w.heroAgent = [](uint32_t n) { return n >= 1 && n <= s_state->heroes ? kHeroAgent0 + n : 0u; };
    w.heroFlag = [](uint32_t agent, CharPoint* out) {
        const auto it = s_state->heroFlags.find(agent);
        if (it == s_state->heroFlags.end())
            return false;
        *out = it->second;
        return true;
    };
    w.partyCommandable = [] { return s_state->partyCommandable; };
    // Requests go for the party's flag or a hero of the player's only, on a
    // game map only.
    w.sendFlag = [](uint32_t agent, const CharPoint&) {
        if ((agent && (agent <= kHeroAgent0 || agent > kHeroAgent0 + s_state->heroes)) || !s_state->mission)
            s_state->ok = false;
    };
    w.marker = [](uint32_t id, CompassMarkerRecord* out) {
        const auto it = s_state->markers.find(id);
        if (it == s_state->markers.end())
            return false;
        *out = it->second;
        return true;
    };
    w.markerVisibleHere = [](MathVec2) { return s_state->explored; };
    // Names and marker texts as the character client keeps them: valid
    // coded text, or none.
    w.agentName = [](uint32_t agent) -> const char16_t* { return agent % 2 ? TextEncodeId(agent) : nullptr; };
    w.markerText = [](uint32_t id) -> const char16_t* { return id % 3 ? TextEncodeId(1000 + id) : nullptr; };
    w.groundAt = [](MathVec2 p, CharPoint* out) {
        *out = {p.x, p.y, 0, 0};
        return std::isfinite(p.x) && std::isfinite(p.y);
    };
    return w;
}

int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// One frame of the frame system: its tick, then its render step.
void RunFrame(uint32_t ms) {
    uint32_t handled = 0;
    const EventInfo tick = {EVENT_MODE_LIVE, EVENT_TICK, sizeof(ms), &handled, nullptr};
    FrameOnTick(tick, &ms);
    EventFrameResult result = {0, 0, EVENT_MAX_ELAPSED_MS};
    handled = 0;
    const EventInfo render = {EVENT_MODE_LIVE, EVENT_RENDER, sizeof(ms), &handled, &result};
    FrameOnPostTick(render, &ms);
}

// What the compasses drew holds no NaN (the recorder writes floats as text).
bool DrewNoNan() {
    bool ok = true;
    for (const RecCall& call : RecDdiTakeCalls())
        for (const std::string& line : call.lines)
            if (line.find("nan") != std::string::npos || line.find("NaN") != std::string::npos)
                ok = false;
    return ok;
}

FrameId MakeCompass(FrameId parent, unsigned slot, Reader& in) {
    const FrameId compass = FrameCreate(parent, 0, COMPASS_CODE + slot, CompassProc, 0, nullptr);
    // Any size from nothing to larger than the screen.
    const float w = float(in.Byte() % 4 == 0 ? 0 : in.Word() % 1400), h = float(in.Word() % 1400);
    FrameSetRect(compass, {float(slot) * 300, 100}, {w, h});
    return compass;
}

// A compass's shown state stays within what its world accounts for: at most
// eight pings, no more dots than one per agent and dot group, the ring only
// on a dot.
bool Holds(FrameId compass) {
    CompassShown shown{};
    if (!CompassGetShown(compass, &shown))
        return false;
    if (shown.pings > 8 || shown.dots > COMPASS_DOT_GROUPS * s_state->agents.size())
        return false;
    if (shown.mode > 8 || shown.hover > 8 || shown.flagsShown > 0xFF)
        return false;
    if (shown.ribbonVertices > COMPASS_RIBBON_VERTICES_MAX || shown.markers > s_state->markers.size())
        return false;
    return shown.ringAgent == 0 || s_state->agents.count(shown.ringAgent) != 0;
}

// One of the game view's private messages with values of the input.
bool ViewMessage(FrameId compass, Reader& in) {
    uint32_t out = 0xDEADBEEF;
    switch (in.Byte() % 8) {
        case 0:
            FrameSend(compass, COMPASS_MSG_DROP_3D, nullptr, &out);
            return out <= 1;
        case 1: {
            float point[2] = {in.ServerFloat(), in.ServerFloat()};
            FrameSend(compass, COMPASS_MSG_WORLD_POINT, point, nullptr);
            return true;
        }
        case 2:
            FrameSend(compass, COMPASS_MSG_IS_PLACING, nullptr, &out);
            return out <= 1;
        case 3: {
            // A route of any points, or none.
            float points[2 * 40];
            const uint32_t n = in.Byte() % 41;
            for (uint32_t i = 0; i < 2 * n; ++i)
                points[i] = in.ServerFloat();
            const CompassRouteRec route{n, in.Byte() % 8 ? points : nullptr};
            FrameSend(compass, COMPASS_MSG_SET_ROUTE, const_cast<CompassRouteRec*>(&route), nullptr);
            return true;
        }
        case 4:
            // Flags 0 to 7, 8 cancels; any other value too.
            FrameSend(compass, COMPASS_MSG_KEY,
                      reinterpret_cast<void*>(uintptr_t(in.Byte() & 1 ? in.Byte() % 10 : in.Word())), nullptr);
            return true;
        case 5:
            FrameSend(compass, COMPASS_MSG_CANCEL_FLAGS, nullptr, nullptr);
            return true;
        case 6:
            FrameSend(compass, COMPASS_MSG_GET_MODE, nullptr, &out);
            return out <= 8;
        default:
            FrameSend(compass, COMPASS_MSG_IS_FLAG_PLACED,
                      reinterpret_cast<void*>(uintptr_t(in.Byte() & 1 ? in.Byte() % 10 : in.Word())), &out);
            return out <= 1;
    }
}

// The agent views change: an agent comes, goes or moves; the followed agent,
// the target, the camera, the lock or observer mode change.
void WorldStep(State& s, Reader& in) {
    const uint32_t agent = in.Byte() % 4 == 0 ? in.Word() : 1 + in.Byte() % 40;
    switch (in.Byte() % 8) {
        case 0:
        case 1: {
            Agent& a = s.agents[agent];
            a.pos = {in.Coord(), in.Coord(), in.Coord()};
            a.filters = in.Byte() & 1 ? in.Word() : 1u << (in.Byte() % 24);
            a.colour = in.Word();
            break;
        }
        case 2:
            s.agents.erase(agent);
            break;
        case 3:
            s.focus = agent;
            break;
        case 4:
            s.target = in.Byte() & 1 ? 0 : agent;
            break;
        case 5:
            // Straight down, level, or any finite direction.
            s.view = in.Byte() & 1 ? MathVec3{0, 0, -1} : MathVec3{in.Coord(), in.Coord(), in.Coord()};
            s.viewKnown = in.Byte() % 8 != 0;
            break;
        case 6:
            s.locked = in.Byte() & 1;
            s.observing = in.Byte() & 1;
            break;
        default:
            s.partyFlag = {in.ServerFloat(), in.ServerFloat(), in.Word(), 0};
            break;
    }
}

// A point of a compass frame: mostly on the rim's buttons or the disc of a
// 200 x 220 compass, now and then anywhere.
MathVec2 FramePoint(Reader& in) {
    if (in.Byte() % 4 == 0)
        return {in.ServerFloat(), in.ServerFloat()};
    const float angle = float(in.Byte()) / 256 * 6.2832f, r = float(in.Byte()) / 255 * 0.55f;
    return {100 + 200 * r * std::cos(angle), 100 + 200 * r * std::sin(angle) + (in.Byte() & 1 ? 20 : 0)};
}

// The player handles the flags and draws: presses, moves and drops on a
// compass; the heroes, their flags and the map change; or a party member's
// stroke arrives.
void FlagStep(State& s, FrameId compass, Reader& in) {
    switch (in.Byte() % 11) {
        case 0: {
            const MathVec2 p = FramePoint(in);
            FrameMouseRec rec{uint32_t(in.Byte() % 3), 0, p.x, p.y, 1, 0, 0};
            FrameSendSys(compass, FRAME_MSG_MOUSE_UP, &rec, nullptr);
            break;
        }
        case 1: {
            const MathVec2 p = FramePoint(in);
            FrameMouseRec rec{BUTTON_NONE, 0, p.x, p.y, 1, 0, 0};
            FrameSendSys(compass, FRAME_MSG_MOUSE_MOVE, &rec, nullptr);
            break;
        }
        case 2:
            FrameSendSys(compass, FRAME_MSG_MOUSE_OVER, reinterpret_cast<void*>(uintptr_t(in.Byte() & 1)), nullptr);
            break;
        case 3: {
            // A drop, a drag over or a drag's end, of any type and result.
            const MathVec2 p = FramePoint(in);
            int32_t result = 0;
            const uint32_t msg = in.Byte() % 3 == 0 ? FRAME_MSG_DROP
                                 : in.Byte() & 1    ? FRAME_MSG_DRAG_OVER
                                                    : FRAME_MSG_DRAG_END;
            FrameDragRec rec{p.x, p.y, in.Byte() % 4 == 0 ? in.Word() : 0u, nullptr, int32_t(in.Byte() % 2),
                             msg == FRAME_MSG_DRAG_END ? nullptr : &result, 0, in.Byte() & 1u};
            FrameSendSys(compass, msg, &rec, nullptr);
            break;
        }
        case 4: {
            // The server's point of a hero's flag, for a hero or any agent.
            CharMsgHeroPoint m{in.Byte() & 1 ? kHeroAgent0 + in.Byte() % 9 : in.Word(), in.ServerFloat(),
                               in.ServerFloat(), in.Word(), 0};
            if (in.Byte() % 4 == 0)
                m.x = std::numeric_limits<float>::infinity();
            s.heroFlags[m.agent] = {m.x, m.y, m.plane, 0};
            FrameBroadcast(CHAR_MSG_HERO_POINT, &m, nullptr);
            break;
        }
        case 5:
            s.heroes = in.Byte() % 9;  // up to one more than a compass has flags for
            s.partyCommandable = in.Byte() & 1;
            break;
        case 6:
            s.mission = in.Byte() % 4 == 0 ? 0 : 1;
            break;
        case 8: {
            const MathVec2 p = FramePoint(in);
            FrameMouseRec rec{uint32_t(in.Byte() % 3), 0, p.x, p.y, 1, 1, 0};
            FrameSendSys(compass, FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
            break;
        }
        case 9: {
            // Knots of any sender and stroke, any values, up to 16.
            CharMsgMinimapKnot knots[16];
            const uint32_t n = in.Byte() % 17;
            for (uint32_t i = 0; i < n; ++i)
                knots[i] = {int32_t(int16_t(in.Word())), int32_t(int16_t(in.Word()))};
            const CharMsgMinimapDraw m{in.Byte() & 1 ? in.Byte() % 4u : in.Word(), in.Byte() & 1 ? in.Byte() % 4u : in.Word(),
                                       n, knots};
            FrameBroadcast(CHAR_MSG_MINIMAP_DRAW, const_cast<CharMsgMinimapDraw*>(&m), nullptr);
            break;
        }
        case 10: {
            // A marker placed, moved or gone, of any id, point and flags;
            // or the explored map changes.
            const uint32_t id = in.Byte() & 1 ? in.Byte() % 24 : in.Word();
            switch (in.Byte() % 4) {
                case 0:
                    s.markers.erase(id);
                    break;
                case 1:
                    s.explored = in.Byte() & 1;
                    FrameBroadcast(CHAR_MSG_MAP_MARKED, nullptr, nullptr);
                    return;
                default:
                    s.markers[id] = {id, {in.ServerFloat(), in.ServerFloat()}, in.Byte() & 1 ? 2u : in.Word(),
                                     in.Byte() & 1 ? 50465u : in.Word(), in.Word()};
                    break;
            }
            FrameBroadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(id)), nullptr);
            break;
        }
        default:
            if (FrameIsDragActive())
                FrameDragCancel();
            break;
    }
}

}  // namespace

bool CompassFuzzOneInput(const uint8_t* data, size_t size) {
    State state;
    s_state = &state;
    const CompassWorld world = World();
    CompassSetWorld(&world);
    Reader in = {data, data + size};
    for (uint32_t a = 1; a <= 4; ++a)
        state.agents[a] = {{float(a) * 500, float(a) * 300, 0}, 0x801u << (a % 3), 0xFF00FF00u};

    const FrameId parent = FrameCreate(0, 0, 1, ParentProc, 0, nullptr);
    FrameSetRect(parent, {0, 0}, {1024, 768});
    FrameId compasses[kCompasses];
    for (unsigned i = 0; i < kCompasses; ++i)
        compasses[i] = MakeCompass(parent, i, in);

    for (unsigned steps = 0; in.More() && steps < 400 && state.ok; ++steps) {
        const unsigned slot = in.Byte() % kCompasses;
        const FrameId compass = compasses[slot];
        switch (in.Byte() % 12) {
            case 0: {
                // A party member's ping of a map point, in any colour.
                CharMsgMinimapPing ping{int32_t(in.Byte() & 1 ? in.Word() : in.Word() % 200),
                                        int32_t(in.Byte() & 1 ? in.Word() : in.Word() % 200), in.Word()};
                FrameBroadcast(CHAR_MSG_MINIMAP_PING, &ping, nullptr);
                break;
            }
            case 1: {
                // The server's shared point: any floats, the point at
                // infinity (no flag) now and then.
                CharPoint point{in.ServerFloat(), in.ServerFloat(), in.Word(), in.Word()};
                if (in.Byte() % 8 == 0)
                    point.x = std::numeric_limits<float>::infinity();
                FrameBroadcast(CHAR_MSG_SHARED_POINT, &point, nullptr);
                break;
            }
            case 2:
                state.ok = ViewMessage(compass, in);
                break;
            case 3: {
                float desired[2] = {};
                FrameMeasureRec rec{float(in.Word() % 100000), float(in.Word() % 100000), desired};
                FrameSendSys(compass, FRAME_MSG_MEASURE, &rec, nullptr);
                // Within the space given, but for the rounding of 1.1.
                const auto within = [](float d, float a) { return std::isfinite(d) && d <= a * 1.00001f + 0.001f; };
                state.ok = within(desired[0], rec.availableWidth) && within(desired[1], rec.availableHeight);
                break;
            }
            case 4: {
                uint32_t hit = 7;
                FrameHitTestRec rec{in.Coord(), in.Coord(), 200, 220, &hit};
                FrameSendSys(compass, FRAME_MSG_HIT_TEST_CLIENT, &rec, nullptr);
                state.ok = hit <= 1;
                break;
            }
            case 5:
            case 6:
                WorldStep(state, in);
                break;
            case 7:
                // Made again, of another size.
                FrameDestroy(compass);
                compasses[slot] = MakeCompass(parent, slot, in);
                break;
            case 10:
            case 11:
                FlagStep(state, compass, in);
                break;
            default:
                RunFrame(in.Byte() % 3 == 0 ? in.Byte() * 40u : 16u);
                state.ok = DrewNoNan();
                break;
        }
        for (FrameId c : compasses)
            state.ok = state.ok && Holds(c);
        TextRecycleBuffers();
    }
    // The pings age out: after their three seconds none shows.
    for (unsigned f = 0; f < kEndFrames && state.ok; ++f) {
        RunFrame(250);
        state.ok = DrewNoNan();
    }
    for (FrameId c : compasses) {
        CompassShown shown{};
        state.ok = state.ok && CompassGetShown(c, &shown) && shown.pings == 0;
    }
    if (FrameIsDragActive())
        FrameDragCancel();
    FrameDestroy(parent);
    RunFrame(16);
    // The recorder keeps every call it was given until it is reset; the
    // calls of this input are looked at.
    RecDdiReset();
    // The frame art's materials go, as a test's end takes them.
    FrameArtCacheClear();
    TextRecycleBuffers();
    CompassSetWorld(nullptr);
    s_state = nullptr;
    return state.ok;
}
