// The compass frame (see Compass.h).
#include "Game/Ui/Game/Compass/Compass.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrModel.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Compass/CompassDots.h"
#include "Game/Ui/Game/Compass/CompassGeom.h"
#include "Game/Ui/Game/Compass/CompassPings.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"
#include "Game/Ui/Game/View/GmViewHud.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kTexOp = 7;
// Art layers whose colour and alpha the model's colour modulates (as the
// glyph pages'), so one white picture serves every tint.
constexpr uint32_t kTintedLayer = 0x1A;
constexpr uint32_t kNoFlag = 8;  // AI_COMMAND_FLAGS: no flag is being placed
constexpr uint32_t kLayerUnder = 4, kLayerRim = 5, kLayerOver = 8;
constexpr uint32_t kLayersMoving = (1u << kLayerUnder) | (1u << kLayerOver);
constexpr float kMapUnit = 96.0f;  // world units of a map unit
// Changes smaller than this (in frame units) are not worth a repaint.
constexpr float kStill = 0.25f;
// What a compass shows, for tests (a private id out of the controls' range).
constexpr uint32_t kMsgGetShown = 0x7EC40E01;
constexpr uint32_t kFaceColor = 0xFFFFFF, kRingColor = 0xFFFF00;

struct State {
    FrameId frame = 0;
    MathVec2 heading{0, 1};
    MathVec2 rotation{0, 1};
    SmoothDamp2 centre{0.5f, {0, 0}, {0, 0}, {0, 0}};
    MathRect disc{};
    CompassPings pings;
    std::vector<CompassDot> dots;
    uint32_t ringAgent = 0;
};

State* StateOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<State*>(*hdr.param);
}

MathVec2 Centre(const State& s) {
    return {s.centre.value[0], s.centre.value[1]};
}

bool AgentPoint(uint32_t agent, MathVec2* out) {
    const CompassWorld& w = CompassGetWorld();
    MathVec3 p;
    if (!w.agentPos || (w.agentValid && !w.agentValid(agent)) || !w.agentPos(agent, &p))
        return false;
    *out = {p.x, p.y};
    return true;
}

void AddArt(FrameId frame, uint32_t file, uint32_t dims, const MathRect& rect, uint32_t rgb, uint32_t alpha,
            uint32_t layer) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(file, path);
    HGrModel model = nullptr;
    FrameAddArtModel(frame, rect, path, {dims, dims}, {0, 0}, {float(dims), float(dims)}, kTexOp, kTintedLayer, layer,
                     &model);
    if (model) {
        GrModelSetColor(model, rgb);
        GrModelSetAlpha(model, alpha);
        GrModelClose(model);  // the layer keeps its own handle
    }
}

MathRect Square(MathVec2 c, float half) {
    return {c.x - half, c.y - half, c.x + half, c.y + half};
}

bool Moved(MathVec2 a, MathVec2 b, float tolerance) {
    return std::fabs(a.x - b.x) > tolerance || std::fabs(a.y - b.y) > tolerance;
}

bool SameDots(const std::vector<CompassDot>& a, const std::vector<CompassDot>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].agent != b[i].agent || a[i].argb != b[i].argb || Moved(a[i].pos, b[i].pos, kStill))
            return false;
    return true;
}

void Prepare(State& s, float dt) {
    const CompassWorld& w = CompassGetWorld();
    const uint32_t followed = w.focusAgent ? w.focusAgent() : 0;
    MathVec2 target;
    if (followed && AgentPoint(followed, &target)) {
        s.centre.target[0] = target.x;
        s.centre.target[1] = target.y;
    }
    // An observer's compass glides to the agent it follows next.
    if (w.observing && w.observing()) {
        SmoothDamp2Step(&s.centre, dt);
    } else {
        s.centre.value[0] = s.centre.target[0];
        s.centre.value[1] = s.centre.target[1];
        s.centre.velocity[0] = s.centre.velocity[1] = 0;
    }
    MathVec3 view;
    if (w.viewVector && w.viewVector(&view)) {
        const float l2 = view.x * view.x + view.y * view.y;
        if (l2 > 0.001f) {
            const float inv = 1.0f / std::sqrt(l2);
            s.heading = {view.x * inv, view.y * inv};
        }
    }
    const bool locked = w.compassLock && w.compassLock();
    const MathVec2 rotation = locked ? MathVec2{0, 1} : s.heading;
    bool repaint = Moved(rotation, s.rotation, 1e-4f);
    s.rotation = rotation;

    repaint |= s.pings.Update(dt, AgentPoint);
    repaint |= !s.pings.Pings().empty();

    std::vector<CompassDot> dots;
    CompassCollectDots(w, s.disc, Centre(s), s.rotation, locked, &dots);
    const uint32_t ring = w.observing && w.observing() ? followed : (w.target ? w.target() : 0);
    if (!SameDots(dots, s.dots) || ring != s.ringAgent) {
        s.dots.swap(dots);
        s.ringAgent = ring;
        repaint = true;
    }
    if (repaint)
        FrameInvalidateLayers(s.frame, kLayersMoving);
}

// The party flag (command flag 0) stands where the server last put it.
void PlacePartyFlag(const CharPoint& point) {
    const CompassWorld& w = CompassGetWorld();
    if (w.placeFlag)
        w.placeFlag(0, point);
}

void PaintUnder(const State& s) {
    const MathRect& d = s.disc;
    const float size = CompassDiscSize(d);
    const MathVec2 mid{(d.x0 + d.x1) / 2, (d.y0 + d.y1) / 2};
    AddArt(s.frame, COMPASS_ART_FACE, 128, Square(mid, size * COMPASS_RIM), kFaceColor, 255, kLayerUnder);
    const float half = size * 6 / 256;
    for (const CompassDot& dot : s.dots) {
        const MathVec2 at{dot.pos.x + d.x0, dot.pos.y + d.y0};
        AddArt(s.frame, COMPASS_ART_DOT, 32, Square(at, dot.secondShape ? half * 0.8f : half), dot.argb & 0xFFFFFF,
               dot.argb >> 24, kLayerUnder);
        if (dot.agent == s.ringAgent)
            AddArt(s.frame, COMPASS_ART_TARGET_RING, 32, Square(at, 3 * half), kRingColor, 255, kLayerUnder);
    }
}

void PaintOver(const State& s) {
    const MathRect& d = s.disc;
    const float size = CompassDiscSize(d);
    for (const CompassPing& p : s.pings.Pings()) {
        bool inside = false;
        MathVec2 q = CompassWorldToDisc(d, p.point, Centre(s), s.rotation, COMPASS_PING_RIM, &inside);
        if (!inside)
            q = CompassDiscClamp(d, q, COMPASS_PING_RIM);
        const MathVec2 at{q.x, q.y + d.y0};
        // The ring spreads from the point once a second, more slowly after
        // the first second.
        const float m = std::fmod(p.age, 1.0f) * (p.age > 1.0f ? 0.4f : 1.0f);
        const float reach = size * COMPASS_RIM * (p.agent ? 0.5f : 0.25f);
        AddArt(s.frame, COMPASS_ART_PING_RING, 64, Square(at, 4 + m * reach), p.argb & 0xFFFFFF,
               CompassPings::RingAlpha(p.argb, p.age), kLayerOver);
        AddArt(s.frame, COMPASS_ART_PING_ICON, 32, Square(at, 19.2f / 2), p.argb & 0xFFFFFF,
               CompassPings::IconAlpha(p.argb, p.age), kLayerOver);
    }
}

void Repaint(State& s, const FrameRepaintRec& rec) {
    const float w = rec.clientRect[2] - rec.clientRect[0], h = rec.clientRect[3] - rec.clientRect[1];
    const MathRect disc = CompassDiscRect(w, h);
    if (disc.x0 != s.disc.x0 || disc.y0 != s.disc.y0 || disc.x1 != s.disc.x1 || disc.y1 != s.disc.y1) {
        s.disc = disc;
        // The dots were placed on the old disc.
        std::vector<CompassDot> dots;
        CompassCollectDots(CompassGetWorld(), s.disc, Centre(s), s.rotation,
                           CompassGetWorld().compassLock && CompassGetWorld().compassLock(), &dots);
        s.dots.swap(dots);
    }
    if (!(CompassDiscSize(s.disc) > 0))
        return;
    if (rec.layers & (1u << kLayerUnder))
        PaintUnder(s);
    if (rec.layers & (1u << kLayerRim)) {
        const MathVec2 mid{(disc.x0 + disc.x1) / 2, (disc.y0 + disc.y1) / 2};
        AddArt(s.frame, COMPASS_ART_RIM, 128, Square(mid, CompassDiscSize(disc) * (COMPASS_RIM + 0.03f)), kFaceColor,
               255, kLayerRim);
    }
    if (rec.layers & (1u << kLayerOver))
        PaintOver(s);
}

}  // namespace

int32_t CompassProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    State* s = StateOf(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        s = new State;
        s->frame = hdr.frameId;
        *hdr.param = reinterpret_cast<uintptr_t>(s);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_PREPARE);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_MINIMAP_PING);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_SHARED_POINT);
        FrameSetMouseFlags(hdr.frameId, 8, 0);
        // A flag placed before the compass was made stands already.
        if (CharPoint flag; CompassGetWorld().partyFlag && CompassGetWorld().partyFlag(&flag) &&
                            std::isfinite(flag.x) && std::isfinite(flag.y))
            PlacePartyFlag(flag);
        return 1;
    case FRAME_MSG_DESTROY:
        delete s;
        *hdr.param = 0;
        break;
    default:
        break;
    }
    if (!s)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_MEASURE:
        if (auto* rec = static_cast<FrameMeasureRec*>(data); rec && rec->desired) {
            const MathVec2 size = CompassMeasure({rec->availableWidth, rec->availableHeight});
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
        }
        return 1;
    case FRAME_MSG_HIT_TEST_CLIENT:
        if (const auto* rec = static_cast<const FrameHitTestRec*>(data); rec && rec->result)
            *rec->result = CompassHitTest(s->disc, {rec->x, rec->y}) ? 1 : 0;
        return 1;
    case FRAME_MSG_REPAINT:
        if (const auto* rec = static_cast<const FrameRepaintRec*>(data))
            Repaint(*s, *rec);
        return 0;
    case FRAME_MSG_PREPARE:
        Prepare(*s, data ? static_cast<const FramePrepareRec*>(data)->elapsed : 0);
        return 1;
    case CHAR_MSG_MINIMAP_PING:
        if (const auto* ping = static_cast<const CharMsgMinimapPing*>(data)) {
            if (s->pings.Add({float(ping->x) * kMapUnit, float(ping->y) * kMapUnit}, ping->value)) {
                const CompassWorld& w = CompassGetWorld();
                if (w.playPingSound && FrameIsShownInTree(hdr.frameId))
                    w.playPingSound();
                FrameInvalidateLayers(hdr.frameId, kLayersMoving);
            }
        }
        return 1;
    case CHAR_MSG_SHARED_POINT:
        if (const auto* point = static_cast<const CharPoint*>(data))
            PlacePartyFlag(*point);
        return 1;
    case kMsgGetShown:
        if (auto* shown = static_cast<CompassShown*>(out)) {
            *shown = {{s->disc.x0, s->disc.y0, s->disc.x1, s->disc.y1},
                      {s->centre.value[0], s->centre.value[1]},
                      {s->rotation.x, s->rotation.y},
                      uint32_t(s->dots.size()),
                      uint32_t(s->pings.Pings().size()),
                      0};
            for (const CompassDot& d : s->dots)
                if (d.agent == s->ringAgent)
                    shown->ringAgent = d.agent;
        }
        return 1;
    case COMPASS_MSG_DROP_3D:
    case COMPASS_MSG_IS_PLACING:
        // No flag is being placed until the rim's flag buttons exist.
        if (out)
            *static_cast<uint32_t*>(out) = 0;
        return 1;
    case COMPASS_MSG_GET_MODE:
        if (out)
            *static_cast<uint32_t*>(out) = kNoFlag;
        return 1;
    case COMPASS_MSG_IS_FLAG_PLACED:
        if (out)
            *static_cast<uint32_t*>(out) = 0;
        return 1;
    case COMPASS_MSG_KEY:
    case COMPASS_MSG_CANCEL_FLAGS:
    case COMPASS_MSG_WORLD_POINT:
    case COMPASS_MSG_SET_ROUTE:
        // Key commands and flag points need the flag buttons: without them
        // they change nothing.
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void CompassInstall() {
    GmViewRegisterHudProc(COMPASS_CODE, CompassProc);
}

bool CompassGetShown(FrameId compass, CompassShown* out) {
    *out = {};
    return compass && FrameHasClass(compass, CompassProc) && FrameSend(compass, kMsgGetShown, nullptr, out) == 1;
}
