// The world map's camera arithmetic, icon rules and travel request.
#include "Game/Ui/Game/Map/GmMapWorldRules.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/UiMsg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t TYPE_GUILD_HALL = 4;

// Guards the divisions in the conversions below. A NaN on either side also fails these
// comparisons, so it counts as no size.
bool HasSize(const MathRect& v, MathVec2 frame) {
    return v.x1 - v.x0 > 0 && v.y1 - v.y0 > 0 && frame.x > 0 && frame.y > 0;
}

// A record with neither an icon point nor a corner in its two rectangles has no place on the
// continent, so GmMapWorldShowsIcon refuses it.
bool AllPointsZero(const ConstMissionData& r) {
    if (r.iconX || r.iconY)
        return false;
    for (int i = 0; i < 4; ++i)
        if (r.rect1[i] || r.rect2[i])
            return false;
    return true;
}

}  // namespace

// Blends centre and extent between the fitted continent (amount 0) and one map unit per frame unit
// (amount 1). A non-finite amount counts as 0.
MathRect GmMapWorldVisibleRect(const GmMapWorldCamera& c) {
    const float w = c.frame.x, h = c.frame.y;
    const float a = std::clamp(std::isfinite(c.amount) ? c.amount : 0.0f, 0.0f, 1.0f), b = 1 - a;
    const float cw = float(c.continent[2]) - float(c.continent[0]);
    const float ch = float(c.continent[3]) - float(c.continent[1]);
    // A frame without size collapses to a point here, before the scale divides by its width or
    // height.
    if (!(w > 0 && h > 0))
        return {c.centre.x, c.centre.y, c.centre.x, c.centre.y};
    const float cx0 = (float(c.continent[0]) + float(c.continent[2])) / 2;
    const float cy0 = (float(c.continent[1]) + float(c.continent[3])) / 2;
    // The scale that fits the continent into the frame.
    const float s = h <= w ? ch / h : cw / w;
    const float x = c.centre.x * a + cx0 * b, y = c.centre.y * a + cy0 * b;
    // With a 640 by 360 frame and a continent 4608 high, s is 12.8: the half extents are 4096 and
    // 2304 at amount 0, and 320 and 180 at amount 1.
    const float hx = (w * s * b + w * a) / 2, hy = (h * a + h * s * b) / 2;
    return {x - hx, y - hy, x + hx, y + hy};
}

// Map y runs opposite to frame y, hence the 1 - term: with y from 0 to 4608 visible in a frame 360
// high, map y 1152 lands at 270.
MathVec2 GmMapWorldMapToFrame(const MathRect& v, MathVec2 frame, MathVec2 p) {
    if (!HasSize(v, frame))
        return {0, 0};
    return {(p.x - v.x0) / (v.x1 - v.x0) * frame.x, (1 - (p.y - v.y0) / (v.y1 - v.y0)) * frame.y};
}

// Inverse of GmMapWorldMapToFrame for the same rectangle and frame; 270 of 360 gives 1152 again.
MathVec2 GmMapWorldFrameToMap(const MathRect& v, MathVec2 frame, MathVec2 p) {
    if (!HasSize(v, frame))
        return {0, 0};
    return {v.x0 + p.x / frame.x * (v.x1 - v.x0), v.y0 + (1 - p.y / frame.y) * (v.y1 - v.y0)};
}

// Takes -1..1 on both axes to 0..frame without turning y over, so the result can go straight into
// GmMapWorldFrameToMap.
MathVec2 GmMapWorldPointerToFrame(MathVec2 n, MathVec2 frame) {
    return {(n.x + 1) / 2 * frame.x, (n.y + 1) / 2 * frame.y};
}

bool GmMapWorldIsZoomable(const uint32_t c[4]) {
    // The coordinates are unsigned, so a reversed rectangle must count as 0 instead of wrapping to
    // a huge size.
    const uint64_t w = c[2] > c[0] ? c[2] - c[0] : 0, h = c[3] > c[1] ? c[3] - c[1] : 0;
    return w >= GM_MAP_WORLD_ZOOMABLE_SIZE || h >= GM_MAP_WORLD_ZOOMABLE_SIZE;
}

// Keeps the detail view's edges on the continent, where frame units equal map units: a 640 wide
// frame over 0..6144 holds the centre within 320..5824. An axis the frame covers entirely is
// centred, which also keeps std::clamp's bounds in order.
MathVec2 GmMapWorldClampCenter(MathVec2 p, MathVec2 frame, const uint32_t c[4]) {
    const auto axis = [](float v, float extent, float b0, float b1) {
        if (extent < b1 - b0)
            return std::clamp(std::isfinite(v) ? v : b0, b0 + extent / 2, b1 - extent / 2);
        return (b0 + b1) / 2;
    };
    return {axis(p.x, frame.x, float(c[0]), float(c[2])), axis(p.y, frame.y, float(c[1]), float(c[3]))};
}

float GmMapWorldZoomAmount(bool zoomingIn, float progress) {
    float p = std::clamp(std::isfinite(progress) ? progress : 1.0f, 0.0f, 1.0f);
    if (!zoomingIn)
        p = 1 - p;
    return 3 * p * p - 2 * p * p * p;
}

bool GmMapWorldIconsCompact(uint32_t state, uint32_t phase) {
    switch (state) {
        case GM_MAP_WORLD_OVERVIEW: return true;
        case GM_MAP_WORLD_ZOOMING_IN: return phase == 2;
        case GM_MAP_WORLD_ZOOMING_OUT: return phase == 1 || phase == 2;
        default: return false;
    }
}

bool GmMapWorldIconsEnabled(uint32_t state) {
    return state == GM_MAP_WORLD_DETAIL || state == GM_MAP_WORLD_OVERVIEW || state == GM_MAP_WORLD_CREATED;
}

// The margins are frame units turned into map units at the current scale, so they look equally
// wide at every zoom.
MathRect GmMapWorldCullRect(const MathRect& v, MathVec2 frame) {
    if (!HasSize(v, frame))
        return v;
    const float dx = GM_MAP_WORLD_CULL_X * (v.x1 - v.x0) / frame.x;
    const float dy = GM_MAP_WORLD_CULL_Y * (v.y1 - v.y0) / frame.y;
    return {v.x0 - dx, v.y0 - dy, v.x1 + dx, v.y1 + dy};
}

// Edges are outside, so a rectangle without size contains nothing.
bool GmMapWorldInside(const MathRect& r, MathVec2 p) {
    return p.x > r.x0 && p.x < r.x1 && p.y > r.y0 && p.y < r.y1;
}

MathVec2 GmMapWorldMapPoint(MapId map) {
    const ConstMissionData* r = GmMapGetRecord(map);
    if (!r)
        return {0, 0};
    // One nonzero coordinate is enough for the icon point to count; otherwise the middle of the
    // map's rectangle stands in.
    if (r->iconX || r->iconY)
        return {float(r->iconX), float(r->iconY)};
    uint32_t rect[4];
    GmMapGetMissionRect(rect, map);
    return {(float(rect[0]) + float(rect[2])) / 2, (float(rect[1]) + float(rect[3])) / 2};
}

bool GmMapWorldShowsIcon(MapId map, const GmMapWorldIconContext& c) {
    const ConstMissionData* r = GmMapGetRecord(map);
    if (!r || AllPointsZero(*r))
        return false;
    if ((r->flags & GM_MAP_FLAG_ALWAYS_UNLOCKED) && c.portsEmpty)
        return false;
    const bool hall = r->type == TYPE_GUILD_HALL && map == c.guildHall;
    // When lonely is set, only the guild's own hall gets past this point.
    if (c.lonely && !hall)
        return false;
    if (r->type == TYPE_GUILD_HALL && !hall)
        return false;
    if (!(GmMapGetTravelFlags(map) & (GM_MAP_TRAVEL_ICON | GM_MAP_TRAVEL_NAME)))
        return false;
    return !c.cull || GmMapWorldInside(c.cullRect, GmMapWorldMapPoint(map));
}

// Opens toward the middle of the frame: in a 640 wide frame, an icon at x 600 puts a 200 wide
// popup at 400 less the gap.
MathVec2 GmMapWorldPopupOrigin(MathVec2 p, MathVec2 size, MathVec2 frame) {
    const float x = p.x < frame.x / 2 ? p.x + GM_MAP_WORLD_POPUP_GAP : p.x - size.x - GM_MAP_WORLD_POPUP_GAP;
    const float y = p.y < frame.y / 2 ? p.y + GM_MAP_WORLD_POPUP_GAP : p.y - size.y - GM_MAP_WORLD_POPUP_GAP;
    // Kept inside the frame where it fits (a low frame, an icon near an
    // edge), so that Travel can always be reached.
    const auto keep = [](float v, float extent, float room) {
        // A popup larger than the room starts at 0, since std::clamp must not get an upper bound
        // below its lower one.
        return extent <= room ? std::clamp(v, 0.0f, room - extent) : 0.0f;
    };
    return {keep(x, size.x, frame.x), keep(y, size.y, frame.y)};
}

// Follows a single step: the successor's own successor flag is not looked at. A missing successor
// falls back to the map itself.
MapId GmMapWorldTravelTarget(MapId map) {
    const ConstMissionData* r = GmMapGetRecord(map);
    if (!r || !(r->flags & MISSION_FLAG_SUCCESSOR))
        return map;
    if (!GmMapGetRecord(r->successor)) {
        LOG_ONCE(LOG_ERROR, "World map: map %u stands for a successor that does not exist", map);
        return map;
    }
    return r->successor;
}

// True means only that a travel message was broadcast. The payloads are local arrays, so a
// receiver that needs the words later must copy them.
bool GmMapWorldSendTravel(MapId map, uint32_t territory, uint32_t language, uint32_t district) {
    const ConstMissionData* r = GmMapGetRecord(map);
    if (!r) {
        LogWrite(LOG_ERROR, "World map: no travel to map %u: no such map", map);
        return false;
    }
    if (r->flags & GM_MAP_FLAG_ALWAYS_UNLOCKED) {
        LogWrite(LOG_DEBUG, "World map: map %u is reached through a port, not travelled to from here", map);
        return false;
    }
    if (r->type == TYPE_GUILD_HALL) {
        uint32_t key[4] = {};
        if (const uint8_t* guild = GuildCliGetGuildKey())
            memcpy(key, guild, sizeof(key));
        LogWrite(LOG_DEBUG, "World map: travel to the guild hall %u", map);
        FrameBroadcast(UI_MSG_TRAVEL_DISTRICT_KEY, key, nullptr);
        return true;
    }
    uint32_t words[4] = {map, territory, language, district};
    LogWrite(LOG_DEBUG, "World map: travel to map %u (territory %d, language %u, district %u)", map,
             int32_t(territory), language, district);
    FrameBroadcast(UI_MSG_DISTRICT_TRAVEL, words, nullptr);
    return true;
}

// Infinity marks a point without a place. A quest on the current map, or with a map id out of
// range, yields only the second point; one on another map yields its placed point first and that
// map's centre second.
GmMapWorldQuestPoints GmMapWorldQuestMarker(const uint32_t mission[4], MapId questMap, MathVec2 point) {
    const float inf = std::numeric_limits<float>::infinity();
    const bool finite = std::isfinite(point.x) && std::isfinite(point.y);
    const MathVec2 placed = finite ? GmMapWorldToMap(mission, point) : MathVec2{inf, inf};
    if (questMap >= MISSIONS || questMap == GmMapGetCurrentMap())
        return {{inf, inf}, placed};
    return {placed, GmMapGetMapCenter(mission, questMap)};
}
