// The full-screen world map: its camera, states and zoom animations, the
// location tags, the popup and the travel request.
#include "Game/Ui/Game/Map/GmMapWorld.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvManager.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharQuest.h"
#include "Game/Const/ConstText.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Pref/Pref.h"
#include "Engine/Map/MapData.h"
#include "Game/Char/CharReq.h"
#include "Game/Ui/Game/Map/GmMapArrow.h"
#include "Game/Ui/Game/Map/GmMapCamera.h"
#include "Game/Ui/Game/Map/GmMapCtlLocationTag.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapInfo.h"
#include "Game/Ui/Game/Map/GmMapView.h"
#include "Game/Ui/Game/Map/GmMapWindow.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"
#include "Game/Ui/Game/Map/GmMapWorldRules.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/UiDistrictPref.h"
#include "Game/Ui/UiMsg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr uint32_t CURSOR_OVERVIEW = 52793, CURSOR_DETAIL = 52795, CURSOR_DRAG = 89821;
constexpr uint32_t FILE_ARROW = 23867;
constexpr uint32_t TEXT_CLOSE = 40, TEXT_RETURN = 512, TEXT_TITLE = 688, TEXT_TITLE_OBSERVER = 689;
constexpr uint32_t TEXT_SPACE = 2, TEXT_TITLE_TAIL = 698, TEXT_INSET = 699;
constexpr uint32_t KEY_INSET = 182, KEY_INSET_HOTKEY_FLAGS = 0x4;
constexpr uint32_t PREF_FLAG_INSET_OPEN = 70;
constexpr uint32_t INSET_STYLES = 0x1300, INSET_DIALOG_FLAGS = 0x7;
constexpr float INSET_GAP = 28;  // map units between the map's point and its inset
constexpr uint32_t KEY_ZOOM_OUT = 314;
constexpr uint32_t KEY_GO_TO_POINT = 84, KEY_GO_TO_POINT_HOTKEY_FLAGS = 0x29, MODIFIERS_GO_TO_POINT = 0x6;
constexpr uint32_t MODIFIER_PAN = 0x2;
constexpr uint32_t MSG_SHOWN = 84;
constexpr uint32_t MSG_EXPLORED_CHANGED = 0x1000008E;
constexpr uint32_t MSG_ICONS_A = 0x100000C9, MSG_ICONS_B = 0x100000CA, MSG_ICONS_C = 0x100000D9;
constexpr uint32_t MSG_FRONTIER = 0x100000CB;
constexpr uint32_t MSG_QUEST_UPDATED = 0x1000014C, MSG_QUEST_CLEARED = 0x1000014E;
constexpr uint32_t MSG_QUEST_ACTIVE = 0x1000014F, MSG_QUEST_REMOVED = 0x10000150;
constexpr uint32_t MSG_QUEST_MOVED = 0x10000151;
constexpr uint32_t MSG_GET_INFO = WND_MSG_FIRST + 1;
constexpr uint32_t MOUSE_FLAGS = 0x75;
constexpr uint32_t GAMEPAD_FLAGS = 8;
constexpr uint32_t GAMEPAD_BUTTON_ZOOM_OUT = 8;  // with the map's gamepad focus: key 314
constexpr uint32_t MAP_TYPE_GUILD_HALL = 4;
constexpr float EXPLORED_RADIUS = 52.083332f;
constexpr float SMOOTH_SECONDS = 0.25f;
constexpr float inf = std::numeric_limits<float>::infinity();

// Optional replacements for the game's data sources. The accessors below test both the table and
// the single entry, so a table may fill in just some of them. The pointer is stored as given,
// which means its owner keeps the table alive until GmMapWorldSetHooks replaces it.
const GmMapWorldHooks* s_hooks = nullptr;
MathVec2 s_lastFocus = {0, 0};  // kept while no agent answers

// State of one open map, owned by its frame's parameter slot from creation to destruction. Input
// changes `state` and the centre held in `smooth`. From centre, `size` and `amount` the visible
// rectangle is derived, and tags, arrow, inset and popup are placed through it. OnTick moves the
// zoom and the glide forward. `amount` is 0 in the overview and 1 in the detail view.
struct WorldMap {
    FrameId frame = 0;
    // WORLDS stands for no continent, and lookups in the continent table are guarded against it.
    uint32_t world = WORLDS;
    bool zoomable = false;
    bool observer = false;
    // Where button 0 went down, in frame units. Infinity means that no pointer position has been
    // seen yet, and the same holds for lastPointer.
    MathVec2 press = {inf, inf};
    // The centre in map units: `value` is where the camera is, `target` where it glides to. Equal
    // values mean that it rests.
    SmoothDamp2 smooth = {SMOOTH_SECONDS, {0, 0}, {0, 0}, {0, 0}};
    // The client size. It stays at 1 by 1 until the first layout, so positions worked out in
    // OnCreate are provisional and OnLayout does them again.
    MathVec2 size = {1, 1};
    float amount = 0;
    // Visible rectangle in map units, good while cacheValid is set. A change of centre, size or
    // amount has to clear that flag.
    MathRect cache = {};
    bool cacheValid = false;
    // Left, top, right and bottom edge of the continent in map units; all zero without a
    // continent.
    uint32_t continent[4] = {};
    MathVec2 lastPointer = {inf, inf};
    GmMapView* view = nullptr;
    // The player's map lies below the continent's bottom edge, so the map's own point stands in
    // for the player's position.
    bool outside = false;
    uint32_t state = GM_MAP_WORLD_CREATED;
    // Progress of the running zoom as a fraction, finished at 1. It starts at 1 because no zoom is
    // running.
    float animTime = 1;
    // Left, top, right and bottom of the last played map on the continent. For a map without a
    // rectangle all four collapse to its icon point.
    uint32_t mission[4] = {};
    // Step of the icon change within a zoom: 2, 1, 0 on the way in and 0, 1, 2 on the way out. The
    // 3 lasts until the first zoom begins.
    uint32_t phase = 3;
    uint32_t questShown = CHAR_QUEST_NONE;  // the quest whose marker the view shows
    // The player's arrow: where it stands (map units and frame units), its
    // heading, and its opacity fading at arrowFade per second.
    std::unique_ptr<GmMapArrow> arrow;
    MathVec2 arrowMap = {0, 0}, arrowAt = {0, 0}, arrowDir = {0, 1};
    float arrowAlpha = 1, arrowFade = 0;
    bool arrowHidden = false;  // while the inset shows the map instead
    // The inset: the current map's point and whether it has one (a map
    // lying south of the continent picture gets the inset).
    MathVec2 point = {0, 0};
    bool insetAllowed = false;
};

// The slot is zero before FRAME_MSG_CREATE and after FRAME_MSG_DESTROY, so callers get null then
// and have to test for it.
WorldMap* MapOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<WorldMap*>(*hdr.param) : nullptr;
}

MapId LastPlayedMap() {
    return s_hooks && s_hooks->lastPlayedMap ? s_hooks->lastPlayedMap() : MissionCliGetLastPlayedMission();
}

MapId GuildHall() {
    return s_hooks && s_hooks->guildHall ? s_hooks->guildHall() : MapId(GuildCliGetHallMap());
}

const uint32_t* ContinentMaps(unsigned continent, unsigned* count) {
    *count = 0;
    if (s_hooks && s_hooks->continentMaps)
        return s_hooks->continentMaps(continent, count);
    return ConstMissionGetWorldMaps(continent, count);
}

// The current map's bounds in world units; false leaves the caller without a rectangle when no map
// is loaded.
bool CurrentMapRect(MathRect* rect) {
    if (s_hooks && s_hooks->mapRect)
        return s_hooks->mapRect(rect);
    const MapData* map = MapGetCurrent();
    if (!map)
        return false;
    *rect = {map->params.x0, map->params.y0, map->params.x1, map->params.y1};
    return true;
}

bool IsGameMaster() {
    return s_hooks && s_hooks->isGameMaster ? s_hooks->isGameMaster() : MissionCliIsGameMaster() != 0;
}

void GoToPoint(MathVec2 p) {
    if (s_hooks && s_hooks->goToPoint) {
        s_hooks->goToPoint(p);
        return;
    }
    CharCliGoToPoint({p.x, p.y, 0, 0});
}

// The agent is validated before its position is read. On false the output is not to be used, and
// FocusPoint falls back to the last known point.
bool FocusPosition(MathVec2* p) {
    if (s_hooks && s_hooks->focusPosition)
        return s_hooks->focusPosition(p);
    const uint32_t agent = AvGetFocusAgent();
    MathVec3 pos;
    if (!agent || !AvValidate(agent) || !AvGetPos(agent, &pos))
        return false;
    *p = {pos.x, pos.y};
    return true;
}

bool ViewVector(MathVec3* look) {
    if (s_hooks && s_hooks->viewVector)
        return s_hooks->viewVector(look);
    const GmMapWindowClient& client = GmMapWindowGetClient();
    return client.viewVector && client.viewVector(look);
}

MathVec2 Centre(const WorldMap& m) {
    return {m.smooth.value[0], m.smooth.value[1]};
}

GmMapWorldCamera Camera(const WorldMap& m) {
    GmMapWorldCamera c = {Centre(m), m.size, m.amount, {}};
    memcpy(c.continent, m.continent, sizeof(c.continent));
    return c;
}

// Computes the rectangle on first use after a change. Filling the cache also tells OnTick that
// nothing needs refreshing, so code that moves the camera and then calls this must itself update
// the view's rectangles and the tags, as PanBy does.
MathRect Visible(WorldMap* m) {
    if (!m->cacheValid) {
        m->cache = GmMapWorldVisibleRect(Camera(*m));
        m->cacheValid = true;
    }
    return m->cache;
}

MathVec2 MapToFrame(WorldMap* m, MathVec2 p) {
    return GmMapWorldMapToFrame(Visible(m), m->size, p);
}

MathVec2 FrameToMap(WorldMap* m, MathVec2 p) {
    return GmMapWorldFrameToMap(Visible(m), m->size, p);
}

// Limits the target so that the camera stays within the continent for the current frame size. With
// `snap` the centre lands there at once and its velocity is cleared, as leftover speed would carry
// it on. It leaves the cache alone; callers that move the camera clear it.
void ClampCenter(WorldMap* m, bool snap) {
    const MathVec2 t = GmMapWorldClampCenter({m->smooth.target[0], m->smooth.target[1]}, m->size, m->continent);
    m->smooth.target[0] = t.x, m->smooth.target[1] = t.y;
    if (snap) {
        m->smooth.value[0] = t.x, m->smooth.value[1] = t.y;
        m->smooth.velocity[0] = m->smooth.velocity[1] = 0;
    }
}

// Moves the centre without a glide. If p is already the current centre nothing changes, not even
// the target, so a glide under way goes on.
void JumpTo(WorldMap* m, MathVec2 p) {
    if (p.x == m->smooth.value[0] && p.y == m->smooth.value[1])
        return;
    m->smooth.target[0] = m->smooth.value[0] = p.x;
    m->smooth.target[1] = m->smooth.value[1] = p.y;
    m->cacheValid = false;
    ClampCenter(m, true);
}

void SetCursor(FrameId frame, uint32_t file, FrameCursorHotSpot spot) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(file, path);
    FrameSetCursorImage(frame, path, spot);
}

void SetState(WorldMap* m, uint32_t state) {
    if (m->state == state)
        return;
    m->state = state;
    LogWrite(LOG_DEBUG, "World map: state %u", state);
}

MathVec2 GetMapPoint(MapId map) {
    return GmMapWorldMapPoint(map);
}

// The player's place in map units. It reads `observer`, `outside` and `mission`, so OnCreate fills
// those in before its first call. The {0, 0} for an observer counts as no point in Present.
MathVec2 FocusPoint(WorldMap* m) {
    if (m->observer)
        return {0, 0};
    if (m->outside)
        return GetMapPoint(GmMapGetCurrentMap());
    // A position that is no number or infinite is no answer: the last known
    // focus point stays.
    MathVec2 p;
    if (FocusPosition(&p) && std::isfinite(p.x) && std::isfinite(p.y))
        s_lastFocus = GmMapWorldToMap(m->mission, p);
    return s_lastFocus;
}

// Map units per frame unit, at most 1. A visible width of 500 in a frame 1000 wide gives 0.5; a
// width of 4000 gives 4 and is cut to 1.
float MarkerScale(WorldMap* m) {
    const MathRect v = Visible(m);
    return m->size.x > 0 ? std::min(1.0f, (v.x1 - v.x0) / m->size.x) : 1.0f;
}

// The cache is cleared before MarkerScale runs, because that reads the visible rectangle and would
// otherwise use the old zoom.
void SetAmount(WorldMap* m, float amount) {
    if (amount != m->amount) {
        m->amount = amount;
        m->cacheValid = false;
    }
    GmMapViewSetAmount(m->view, amount);
    GmMapViewSetMarkerScale(m->view, MarkerScale(m));
}

// Icons --------------------------------------------------------------------

template <typename F>
void ForEachTag(WorldMap* m, F&& f) {
    // Tags are found by child code, GM_MAP_WORLD_CODE_TAG_FIRST plus the map id, with no list kept
    // here. Maps that have no tag at the moment are passed over, so `f` receives existing frames.
    unsigned count = 0;
    const uint32_t* maps = ContinentMaps(m->world, &count);
    for (unsigned i = 0; maps && i < count; ++i)
        if (maps[i] < MISSIONS)
            if (const FrameId tag = FrameGetChild(m->frame, GM_MAP_WORLD_CODE_TAG_FIRST + maps[i]))
                f(tag, MapId(maps[i]));
}

// Centres the tag on its map's point. The size is measured each time because it may differ between
// the compact and the full form.
void PlaceIcon(WorldMap* m, FrameId tag, MapId map) {
    const MathVec2 p = MapToFrame(m, GetMapPoint(map));
    const MathVec2 size = FrameMeasure(tag, {0, 0});
    FrameSetRect(tag, {p.x - size.x / 2, p.y - size.y / 2}, size);
}

void PlaceIcons(WorldMap* m) {
    ForEachTag(m, [m](FrameId tag, MapId map) { PlaceIcon(m, tag, map); });
}

// Brings existing tags in line with state and phase. Call it after both have been set, or the tags
// keep the look of the step before.
void EvaluateIcons(WorldMap* m) {
    const bool compact = GmMapWorldIconsCompact(m->state, m->phase);
    const bool enabled = GmMapWorldIconsEnabled(m->state);
    ForEachTag(m, [&](FrameId tag, MapId) {
        FrameSend(tag, GM_MAP_TAG_MSG_COMPACT, reinterpret_cast<void*>(uintptr_t(compact ? 1 : 0)), nullptr);
        FrameEnable(tag, enabled);
    });
}

// Affects the tags that exist now; one created later takes no part in the fade.
void FadeIcons(WorldMap* m, float from, float to, float seconds) {
    ForEachTag(m, [&](FrameId tag, MapId) { FrameFadeOpacity(tag, from, to, seconds, FRAME_FADE_FROM_SOURCE); });
}

// Makes the set of tag frames match the maps that should show: missing ones are created, unwanted
// ones destroyed. With `cull` the area around the visible rectangle counts too, so panning creates
// and destroys tags, and a tag's frame id must not be kept across this call. Tags that already
// exist are not moved; PlaceIcons does that.
void UpdateMissionIcons(WorldMap* m, bool cull) {
    if (m->size.x <= 0 && m->size.y <= 0)
        return;
    TArray<uint32_t> ports;
    GmMapGetPortList(m->world, &ports);
    GmMapWorldIconContext c = {};
    c.portsEmpty = ports.Count() == 0;
    c.guildHall = GuildHall();
    c.lonely = m->world == 3 && !CharCliPlayerHasFlag11() && c.portsEmpty;
    c.cull = cull;
    // Taken from the current camera, so a caller that changes the zoom has to set the new amount
    // first.
    c.cullRect = GmMapWorldCullRect(Visible(m), m->size);
    const bool compact = GmMapWorldIconsCompact(m->state, m->phase);
    const bool enabled = GmMapWorldIconsEnabled(m->state);
    unsigned count = 0;
    const uint32_t* maps = ContinentMaps(m->world, &count);
    for (unsigned i = 0; maps && i < count; ++i) {
        if (maps[i] >= MISSIONS)
            continue;
        const MapId map = maps[i];
        const uint32_t code = GM_MAP_WORLD_CODE_TAG_FIRST + map;
        FrameId tag = FrameGetChild(m->frame, code);
        // Tested before the existing tag is kept, so a map that no longer qualifies loses its
        // frame here.
        if (!GmMapWorldShowsIcon(map, c)) {
            if (tag)
                FrameDestroy(tag);
            continue;
        }
        if (tag)
            continue;
        tag = FrameCreate(m->frame, 0x100, code, GmMapLocationTagProc, map, nullptr);
        if (!tag)
            continue;
        // Tags lie at the bottom: the inset is on layer 1, title and buttons on 2, the popup on 3.
        FrameSetLayer(tag, 0);
        // A new tag gets the form and enabled state of its neighbours at once, since no
        // EvaluateIcons need follow this call.
        FrameSend(tag, GM_MAP_TAG_MSG_COMPACT, reinterpret_cast<void*>(uintptr_t(compact ? 1 : 0)), nullptr);
        FrameEnable(tag, enabled);
        PlaceIcon(m, tag, map);
    }
}

// Camera -------------------------------------------------------------------

void ViewRects(WorldMap* m) {
    const MathRect v = Visible(m);
    GmMapViewSetVisibleRect(m->view, v);
    GmMapViewSetViewRect(m->view, v);
}

// Both coordinates must differ from zero: {120, 0} counts as unknown just as {0, 0} does.
bool Present(MathVec2 f) {
    return std::fabs(f.x) >= 0.0001f && std::fabs(f.y) >= 0.0001f;
}

// The arrow shows over a map with a rectangle, once the player's point is
// known (never at the continent's corner for a point not known yet).
bool ArrowShown(const WorldMap& m) {
    // A map without a rectangle has its mission collapsed to one point, so left is not less than
    // right and the arrow stays off.
    return m.arrow && !m.arrowHidden && m.mission[0] < m.mission[2] && m.mission[1] < m.mission[3] &&
           Present(m.arrowMap);
}

// Sets only the speed; OnTick changes the opacity. A full change from 0 to 1 takes
// GM_MAP_WORLD_FADE_SHORT seconds, and one that starts halfway takes half of that. If the opacity
// is already there, no fade runs.
void FadeArrow(WorldMap* m, float to) {
    m->arrowFade = (to > m->arrowAlpha ? 1 : -1) / GM_MAP_WORLD_FADE_SHORT;
    if (to == m->arrowAlpha)
        m->arrowFade = 0;
}

// Looks up the player again and stores point, frame position and heading even without an arrow
// picture, because the view and GmMapWorldGetInfo use them too.
void PlaceArrow(WorldMap* m) {
    const MathVec2 f = FocusPoint(m);
    GmMapViewSetPlayerPosition(m->view, f);
    MathVec3 look = {0, 1, 0};
    if (!ViewVector(&look))
        look = {0, 1, 0};
    m->arrowMap = f;
    m->arrowAt = MapToFrame(m, f);
    m->arrowDir = GmMapArrowHeading(look);
    const MathRect v = Visible(m);
    if (m->arrow && m->size.x > 0)
        m->arrow->Place(f, m->arrowDir, (v.x1 - v.x0) / m->size.x);
}

// The inset's rectangle in map units: the current map's size beside its
// point, 28 units toward the continent's middle on each axis, inside the
// continent's rectangle.
MathRect InsetRect(WorldMap* m) {
    MathRect r = {0, 0, 0, 0};
    float e = 0, f = 0;
    // Without a map, or with bounds that are not finite, the inset has no size. A map 9600 by 4800
    // world units gives 100 by 50 map units.
    if (CurrentMapRect(&r) && std::isfinite(r.x1 - r.x0) && std::isfinite(r.y1 - r.y0)) {
        e = std::max(0.0f, (r.x1 - r.x0) / 96);
        f = std::max(0.0f, (r.y1 - r.y0) / 96);
    }
    const ConstWorldData* c = m->world < WORLDS ? ConstWorldGetData(m->world) : nullptr;
    const float cw = c ? float(c->chunkCX * 512) : 0, ch = c ? float(c->chunkCY * 512) : 0;
    const MathVec2 p = m->point;
    // On a continent 4096 wide, a point at x 1000 puts the left edge at 1028. A point at 3000 with
    // an inset 100 wide puts it at 2872, so the right edge at 2972 again keeps 28 units from the
    // point.
    float x0 = p.x < cw / 2 ? p.x + INSET_GAP : p.x - e - INSET_GAP;
    float y0 = p.y < ch / 2 ? p.y + INSET_GAP : p.y - f - INSET_GAP;
    // The camera never leaves the continent's rectangle, and the map lies
    // south of it: beside its point the inset would stand mostly out of
    // reach. It is moved inside the rectangle where it fits there; its
    // callout still points at the map.
    const auto into = [](float* a0, float size, float b0, float b1) {
        // An inset larger than the continent is left where it is, since std::clamp is undefined
        // when its lower bound exceeds the upper one.
        if (size <= b1 - b0)
            *a0 = std::clamp(*a0, b0, b1 - size);
    };
    into(&x0, e, float(m->continent[0]), float(m->continent[2]));
    into(&y0, f, float(m->continent[1]), float(m->continent[3]));
    return {x0, y0, x0 + e, y0 + f};
}

// Whether the inset was open last; a program without the preference store
// (a tool's) keeps it closed and remembers nothing.
bool InsetWasOpen() {
    return PrefIsInitialized() && PrefGetFlag(PREF_FLAG_INSET_OPEN) != 0;
}

void RememberInset(bool open) {
    if (PrefIsInitialized())
        PrefSetFlag(PREF_FLAG_INSET_OPEN, open ? 1 : 0);
}

FrameId Inset(const WorldMap* m) {
    return FrameGetChild(m->frame, GM_MAP_WORLD_CODE_INSET);
}

// The inset over its rectangle, its callout toward the map's point.
void PlaceInset(WorldMap* m) {
    const FrameId inset = Inset(m);
    if (!inset)
        return;
    const MathVec2 anchor = MapToFrame(m, m->point);
    const float a[2] = {anchor.x, anchor.y};
    FrameSend(inset, FRAME_MSG_EX, const_cast<float*>(a), nullptr);
    const MathRect r = InsetRect(m);
    // Map y grows to the south while frame y grows upward, so the map's lower left corner {x0, y1}
    // becomes the frame rectangle's origin and {x1, y0} its far corner.
    const MathVec2 first = MapToFrame(m, {r.x0, r.y1}), second = MapToFrame(m, {r.x1, r.y0});
    FrameSetRect(inset, first, {second.x - first.x, second.y - first.y});
    FrameInvalidate(inset);
}

void OpenInset(WorldMap* m) {
    m->arrowHidden = true;
    const FrameId inset = FrameCreate(m->frame, INSET_STYLES, GM_MAP_WORLD_CODE_INSET, GmMapWindowProc, 0, nullptr);
    if (!inset)
        return;
    FrameSubclass(inset, UiCtlDlgProc, INSET_DIALOG_FLAGS);
    FrameSetLayer(inset, 1);
    PlaceInset(m);
    RememberInset(true);
    // The map glides to the inset when it lies out of view.
    const MathRect r = InsetRect(m), v = Visible(m);
    const MathVec2 middle = {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    // Judged by the inset's middle alone: an inset cut off at the edge counts as in view while its
    // middle is visible.
    const bool inside = v.x0 < middle.x && middle.x < v.x1 && v.y0 < middle.y && middle.y < v.y1;
    const MathVec2 c = Centre(*m);
    if (!inside && (middle.x != c.x || middle.y != c.y)) {
        // Only the target moves, so OnTick glides there. When the inset opens from OnCreate, the
        // first layout still follows and its snapping ClampCenter turns a glide still under way
        // into a jump.
        m->smooth.target[0] = middle.x, m->smooth.target[1] = middle.y;
        m->cacheValid = false;
        ClampCenter(m, false);
    }
    LogWrite(LOG_DEBUG, "World map: inset open");
}

// Common end of both ways to close: the toggle, which destroys the frame first, and the close
// notification from the inset itself. It does not destroy anything.
void OnInsetClosed(WorldMap* m) {
    m->arrowHidden = false;
    RememberInset(false);
    LogWrite(LOG_DEBUG, "World map: inset closed");
}

// Button and key both come here, so this is where maps without an inset are turned away.
void ToggleInset(WorldMap* m) {
    if (!m->insetAllowed)
        return;
    if (const FrameId inset = Inset(m)) {
        FrameDestroy(inset);
        OnInsetClosed(m);
    } else {
        OpenInset(m);
    }
}

// Hides the inset and its button during a zoom out without destroying them, so an open inset comes
// back as it was once the map is zoomed in again.
void ShowInset(WorldMap* m, bool show) {
    for (uint32_t code : {uint32_t(GM_MAP_WORLD_CODE_INSET), uint32_t(GM_MAP_WORLD_CODE_INSET_BUTTON)})
        if (const FrameId child = FrameGetChild(m->frame, code))
            FrameShow(child, show);
}

// Moves the picture by d map units, so the centre goes the other way: at x 1000 a d.x of 30 gives
// 970.
void PanBy(WorldMap* m, MathVec2 d) {
    const MathVec2 c = {m->smooth.value[0] - d.x, m->smooth.value[1] - d.y};
    if (c.x == m->smooth.value[0] && c.y == m->smooth.value[1])
        return;
    // JumpTo clears the cache and ViewRects fills it again, so the next OnTick sees nothing to
    // refresh. Everything tied to the map is therefore placed right here. Arrow and inset depend
    // on it during a drag, as OnTick places them in the detail state only.
    JumpTo(m, c);
    ViewRects(m);
    UpdateMissionIcons(m, true);
    PlaceIcons(m);
    PlaceArrow(m);
    PlaceInset(m);
}

void DestroyPopup(WorldMap* m) {
    if (const FrameId popup = FrameGetChild(m->frame, GM_MAP_WORLD_CODE_POPUP))
        FrameDestroy(popup);
}

// `point` is in frame units. The move to the point happens while the amount is still that of the
// overview, because FrameToMap has to read the pointer with the camera the player was looking at.
void ZoomInAt(WorldMap* m, MathVec2 point) {
    if (m->state != GM_MAP_WORLD_OVERVIEW)
        return;
    m->animTime = 0;
    SetState(m, GM_MAP_WORLD_ZOOMING_IN);
    // Set before EvaluateIcons, which picks the tags' form from state and phase.
    m->phase = 2;
    EvaluateIcons(m);
    JumpTo(m, FrameToMap(m, point));
    // The detail rectangle goes to the view now so that its pictures stream
    // in during the animation.
    const MathVec2 c = Centre(*m);
    GmMapViewSetVisibleRect(m->view, {c.x - m->size.x / 2, c.y - m->size.y / 2, c.x + m->size.x / 2,
                                      c.y + m->size.y / 2});
    FadeIcons(m, 1, 0, GM_MAP_WORLD_FADE_LONG);
}

// Mirror of ZoomInAt, around the present centre. Only a resting detail view can start it, so calls
// during a drag or another zoom do nothing.
void ZoomOut(WorldMap* m) {
    if (m->state != GM_MAP_WORLD_DETAIL || !m->zoomable)
        return;
    SetState(m, GM_MAP_WORLD_ZOOMING_OUT);
    m->animTime = 0;
    m->phase = 0;
    ShowInset(m, false);
    // Without culling, so that tags beyond the detail rectangle exist before the picture widens to
    // show them.
    UpdateMissionIcons(m, false);
    EvaluateIcons(m);
    FadeIcons(m, 1, 0, GM_MAP_WORLD_FADE_SHORT);
    FadeArrow(m, 0);
    if (const FrameId popup = FrameGetChild(m->frame, GM_MAP_WORLD_CODE_POPUP)) {
        // The fade destroys the popup when it ends. It is disabled until then so that it takes no
        // more input while vanishing.
        FrameFadeOpacity(popup, 1, 0, GM_MAP_WORLD_FADE_SHORT, FRAME_FADE_DESTROY);
        FrameEnable(popup, false);
    }
}

// The amount comes first, as the placements after it project through the visible rectangle that it
// changes.
void AfterAnimationStep(WorldMap* m, float amount) {
    SetAmount(m, amount);
    PlaceIcons(m);
    PlaceArrow(m);
    PlaceInset(m);
    GmMapViewSetViewRect(m->view, Visible(m));
}

// `t` is in seconds. The threshold tests follow one another instead of excluding each other, so
// one long tick can pass several: from 0.3 with a step of 0.8 the time is 1.1, the phase runs 2,
// 1, 0, the tags fade in and the zoom ends in the same call.
void AnimateZoomIn(WorldMap* m, float t) {
    m->animTime += t / GM_MAP_WORLD_ZOOM_SECONDS;
    if (m->animTime >= 0.4f && m->phase == 2) {
        m->phase = 1;
        EvaluateIcons(m);
    }
    if (m->animTime >= 0.8f && m->phase == 1) {
        FadeIcons(m, 0, 1, GM_MAP_WORLD_FADE_SHORT);
        FadeArrow(m, 1);
        m->phase = 0;
        EvaluateIcons(m);
    }
    if (m->animTime >= 1) {
        SetState(m, GM_MAP_WORLD_DETAIL);
        ShowInset(m, true);
        EvaluateIcons(m);
        AfterAnimationStep(m, 1);
        // Drops the tags outside the detail rectangle. It follows the step to amount 1 because the
        // cull area comes from the final camera.
        UpdateMissionIcons(m, true);
        PlaceIcons(m);
        SetCursor(m->frame, CURSOR_DETAIL, {11, 11});
        return;
    }
    AfterAnimationStep(m, GmMapWorldZoomAmount(true, m->animTime));
}

// Works like AnimateZoomIn with earlier thresholds and the phases counting up. The arrow, faded
// out by ZoomOut, is not faded in again, and the inset stays hidden.
void AnimateZoomOut(WorldMap* m, float t) {
    m->animTime += t / GM_MAP_WORLD_ZOOM_SECONDS;
    if (m->animTime >= 0.19999999f && m->phase == 0) {
        m->phase = 1;
        EvaluateIcons(m);
    }
    if (m->animTime >= 0.6f && m->phase == 1) {
        FadeIcons(m, 0, 1, GM_MAP_WORLD_FADE_LONG);
        m->phase = 2;
        EvaluateIcons(m);
    }
    if (m->animTime >= 1) {
        SetState(m, GM_MAP_WORLD_OVERVIEW);
        EvaluateIcons(m);
        SetCursor(m->frame, CURSOR_OVERVIEW, {11, 11});
        AfterAnimationStep(m, 0);
        return;
    }
    AfterAnimationStep(m, GmMapWorldZoomAmount(false, m->animTime));
}

// The popup goes because it stands at a fixed frame position and PanBy does not move it along.
void StartDrag(WorldMap* m) {
    DestroyPopup(m);
    SetState(m, GM_MAP_WORLD_DRAGGING);
    EvaluateIcons(m);
    SetCursor(m->frame, CURSOR_DRAG, {6, 6});
}

// Lifecycle ----------------------------------------------------------------

void SetQuestMarker(WorldMap* m, uint32_t quest, MapId map, MathVec2 point) {
    const GmMapWorldQuestPoints q = GmMapWorldQuestMarker(m->mission, map, point);
    GmMapViewSetQuestMarker(m->view, int32_t(quest), q.arrow, q.marker);
    m->questShown = quest;
    UpdateMissionIcons(m, false);
}

void BuildTitle(WorldMap* m, MapId map) {
    const FrameId title = FrameCreate(m->frame, 0x4100, GM_MAP_WORLD_CODE_TITLE, CtlTextProc, 0, nullptr);
    FrameSetLayer(title, 2);
    TextBuffer text;
    const ConstMissionData* r = GmMapGetRecord(map);
    // A map without a name gets the observer's plain title.
    if (!m->observer && r && r->nameTextId != TEXT_ID_NONE)
        TextEncodeTo(&text, TEXT_TITLE, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(r->nameTextId))});
    else
        TextEncodeIdTo(&text, TEXT_TITLE_OBSERVER);
    TextAppendIdTo(&text, TEXT_SPACE);
    const TextCodedString coded = TextAppendIdTo(&text, TEXT_TITLE_TAIL);
    CtlTextSetCodedText(title, coded);
}

FrameId Button(WorldMap* m, uint32_t styles, uint32_t code, uint32_t text) {
    const FrameId b = FrameCreate(m->frame, styles, code, UiCtlBtnProc, 0, nullptr);
    CtlBtnSetCodedText(b, TextEncodeId(text));
    FrameSetLayer(b, 2);
    return b;
}

// Builds the map in dependent steps: continent, view and mission rectangle first, then the focus
// point from them, then state and camera, and last the children. A map without a continent still
// gets its title and buttons.
void OnCreate(WorldMap* m) {
    const FrameId f = m->frame;
    FrameSetTransparent(f, false);
    const MapId map = LastPlayedMap();
    const ConstMissionData* record = GmMapGetRecord(map);
    m->world = record ? record->world : WORLDS;
    if (const ConstWorldData* c = m->world < WORLDS ? ConstWorldGetData(m->world) : nullptr) {
        m->continent[0] = c->originX, m->continent[1] = c->originY;
        // These two fields are used as the right and bottom edge, whatever their names suggest;
        // the middle computed below and the inset's limits rely on it.
        m->continent[2] = c->width, m->continent[3] = c->height;
    } else {
        LogWrite(LOG_ERROR, "World map: map %u lies on no continent with a map (%u): title and buttons only", map,
                 m->world);
    }
    m->view = GmMapViewCreate(m->world, 1, nullptr);
    m->observer = MissionCliIsObserver() != 0;
    bool trail = false;
    if (!m->observer && record) {
        GmMapGetMissionRect(m->mission, map);
        // Four zeros mean that the map has no rectangle on the continent. Its icon point is used
        // as a rectangle without area, which gives a place but keeps the arrow hidden.
        if (!m->mission[0] && !m->mission[1] && !m->mission[2] && !m->mission[3]) {
            m->mission[0] = m->mission[2] = record->iconX;
            m->mission[1] = m->mission[3] = record->iconY;
        }
        trail = MissionCliGetMap() != 0 && !(record->flags & GM_MAP_FLAG_NO_TRAIL);
        // Compares the map's top edge with the continent's bottom edge, as y grows to the south.
        m->outside = m->mission[1] > m->continent[3];
    }
    m->zoomable = GmMapWorldIsZoomable(m->continent);
    const MathVec2 focus = FocusPoint(m);
    const bool present = Present(focus);
    // Opens in detail on the player when the point is known. A continent that cannot zoom has no
    // overview to open in, so it shows detail too, around its middle if need be.
    if (!m->zoomable || present) {
        SetState(m, GM_MAP_WORLD_DETAIL);
        SetAmount(m, 1);
        const MathVec2 c = present ? focus
                                   : MathVec2{(float(m->continent[0]) + float(m->continent[2])) / 2,
                                              (float(m->continent[1]) + float(m->continent[3])) / 2};
        JumpTo(m, c);
        if (m->zoomable)
            SetCursor(f, CURSOR_DETAIL, {11, 11});
    } else {
        SetState(m, GM_MAP_WORLD_OVERVIEW);
        SetAmount(m, 0);
        SetCursor(f, CURSOR_OVERVIEW, {11, 11});
    }
    GmMapViewSetMissionRect(m->view, m->mission);
    GmMapViewSetTrailVisible(m->view, trail);
    uint32_t quest = 0, questMap = MAP_ID_NONE;
    CharPoint point = {};
    if (!m->observer && CharCliQuestGetActive(&quest, &point, &questMap))
        SetQuestMarker(m, quest, questMap, {point.x, point.y});
    m->arrow = std::make_unique<GmMapArrow>(FILE_ARROW);
    // A picture that failed to load leaves no arrow; ArrowShown and PlaceArrow test for that.
    if (!m->arrow->Loaded())
        m->arrow.reset();
    PlaceArrow(m);
    BuildTitle(m, map);
    Button(m, 0x42100, GM_MAP_WORLD_CODE_CLOSE, TEXT_CLOSE);
    const ConstMissionData* current = GmMapGetRecord(GmMapGetCurrentMap());
    if (current && current->type == MAP_TYPE_GUILD_HALL)
        Button(m, 0x40100, GM_MAP_WORLD_CODE_RETURN, TEXT_RETURN);
    // Registering the key here is not the last check: RequestPoint asks for the right again when
    // the key arrives.
    if (IsGameMaster())
        FrameRegisterHotkey(f, KEY_GO_TO_POINT, KEY_GO_TO_POINT_HOTKEY_FLAGS);
    if (m->zoomable) {
        FrameRegisterHotkey(f, KEY_ZOOM_OUT, 0);
        const FrameGamepadOverride zoom[] = {{GAMEPAD_BUTTON_ZOOM_OUT, KEY_ZOOM_OUT}};
        FrameSetGamepadOverrides(f, 1, zoom);
    }
    // A map south of the continent picture with a point of its own: the
    // inset's button and key, and the inset itself when it was open last.
    if (const ConstMissionData* here = GmMapGetRecord(GmMapGetCurrentMap()); here && (here->iconX || here->iconY))
        m->point = {float(here->iconX), float(here->iconY)};
    m->insetAllowed = m->outside && (m->point.x != 0 || m->point.y != 0);
    if (m->insetAllowed) {
        FrameRegisterHotkey(f, KEY_INSET, KEY_INSET_HOTKEY_FLAGS);
        Button(m, 0x40100, GM_MAP_WORLD_CODE_INSET_BUTTON, TEXT_INSET);
        if (InsetWasOpen())
            OpenInset(m);
    }
    // OnDestroy unregisters the same list, so a message added here has to be added there as well.
    for (uint32_t msg : {uint32_t(FRAME_MSG_TICK), MSG_EXPLORED_CHANGED, MSG_ICONS_A, MSG_ICONS_B, MSG_ICONS_C,
                         MSG_FRONTIER, MSG_QUEST_UPDATED, MSG_QUEST_CLEARED, MSG_QUEST_ACTIVE, MSG_QUEST_MOVED,
                         MSG_QUEST_REMOVED})
        FrameRegisterMsg(f, msg);
    FrameSetGamepadFlags(f, GAMEPAD_FLAGS, 0);
    FrameEnableRender3D(f, true);
    LogWrite(LOG_DEBUG, "World map: continent %u, state %u", m->world, m->state);
}

// Frees the view and the state, with the arrow going along through its unique_ptr. `m` is gone
// afterwards, and GmMapWorldProc clears the frame's slot so that later messages cannot reach it.
void OnDestroy(WorldMap* m) {
    GmMapViewDestroy(m->view);
    for (uint32_t msg : {uint32_t(FRAME_MSG_TICK), MSG_EXPLORED_CHANGED, MSG_ICONS_A, MSG_ICONS_B, MSG_ICONS_C,
                         MSG_FRONTIER, MSG_QUEST_UPDATED, MSG_QUEST_CLEARED, MSG_QUEST_ACTIVE, MSG_QUEST_MOVED,
                         MSG_QUEST_REMOVED})
        FrameUnregisterMsg(m->frame, msg);
    FrameUnregisterHotkeys(m->frame);
    delete m;
}

// Order matters: the glide is stepped before anything reads the visible rectangle, and the view is
// updated last with the results. A negative or non-finite time counts as 0.
void OnTick(WorldMap* m, float t) {
    if (!std::isfinite(t) || t < 0)
        t = 0;
    if (m->arrowFade != 0) {
        m->arrowAlpha = std::clamp(m->arrowAlpha + m->arrowFade * t, 0.0f, 1.0f);
        if (m->arrowAlpha == 0 || m->arrowAlpha == 1)
            m->arrowFade = 0;
    }
    // Tested before the step, so the tick in which the centre reaches its target still refreshes;
    // the next one finds both equal and skips the work.
    if (m->smooth.target[0] != m->smooth.value[0] || m->smooth.target[1] != m->smooth.value[1])
        m->cacheValid = false;
    const bool was = m->cacheValid;
    SmoothDamp2Step(&m->smooth, t);
    if (!was) {
        ViewRects(m);
        UpdateMissionIcons(m, true);
        PlaceIcons(m);
    }
    // The player can move while the camera rests, so in detail the arrow is placed again even
    // without a camera change.
    if (m->state == GM_MAP_WORLD_DETAIL) {
        PlaceArrow(m);
        PlaceInset(m);
    } else if (m->state == GM_MAP_WORLD_ZOOMING_IN)
        AnimateZoomIn(m, t);
    else if (m->state == GM_MAP_WORLD_ZOOMING_OUT)
        AnimateZoomOut(m, t);
    GmMapViewUpdate(m->view, t);
    GmMapViewSetTransparency(m->view, FrameGetOpacity(m->frame));
}

void OnLayout(WorldMap* m, float w, float h) {
    // Written as a negation so that a NaN size is turned away as well.
    if (!(w > 0 && h > 0))
        return;
    if (w != m->size.x || h != m->size.y) {
        m->size = {w, h};
        m->cacheValid = false;
        // The limits depend on the frame size. Snapping also corrects the centre that OnCreate
        // chose for the provisional 1 by 1 frame.
        ClampCenter(m, true);
    }
    GmMapViewSetViewRect(m->view, Visible(m));
    GmMapViewSetMarkerScale(m->view, MarkerScale(m));
    const bool detail = m->state == GM_MAP_WORLD_DRAGGING || m->state == GM_MAP_WORLD_DETAIL || m->state == 1;
    if (detail)
        GmMapViewSetVisibleRect(m->view, Visible(m));
    // Culls in detail only; the overview keeps the tags of the whole continent.
    UpdateMissionIcons(m, detail);
    PlaceIcons(m);
    PlaceArrow(m);
    // The buttons at the bottom right, the title at the top.
    float x = w - 4;
    for (uint32_t code : {GM_MAP_WORLD_CODE_CLOSE, GM_MAP_WORLD_CODE_RETURN}) {
        const FrameId b = FrameGetChild(m->frame, code);
        if (!b)
            continue;
        const MathVec2 s = FrameMeasure(b, {0, 0});
        const float bw = std::max(s.x, 120.0f);
        FrameSetRect(b, {x - bw, 4}, {bw, s.y});
        x -= bw + 4;
    }
    if (const FrameId b = FrameGetChild(m->frame, GM_MAP_WORLD_CODE_INSET_BUTTON)) {
        const MathVec2 s = FrameMeasure(b, {0, 0});
        FrameSetRect(b, {4, 4}, {std::max(s.x, 120.0f), s.y});
    }
    PlaceInset(m);
    if (const FrameId title = FrameGetChild(m->frame, GM_MAP_WORLD_CODE_TITLE)) {
        const MathVec2 s = FrameMeasure(title, {w, 0});
        // Frame y grows upward, so the top edge is at h, and the title's origin lies its own
        // height plus 4 below that.
        FrameSetRect(title, {(w - s.x) / 2, h - 4 - s.y}, s);
    }
}

// Replaces an open popup, so there is at most one. A map without a record is anchored at map point
// {0, 0}.
void OpenPopup(WorldMap* m, MapId map) {
    DestroyPopup(m);
    const MathVec2 p = MapToFrame(m, {float(GmMapGetRecord(map) ? GmMapGetRecord(map)->iconX : 0),
                                      float(GmMapGetRecord(map) ? GmMapGetRecord(map)->iconY : 0)});
    // A local passed by address as the creation parameter: it is valid only until this function
    // returns, so the popup may not keep the pointer.
    GmMapInfoCreateRec rec = {map, p.x, p.y};
    const FrameId popup =
        FrameCreate(m->frame, 0, GM_MAP_WORLD_CODE_POPUP, GmMapInfoProc, reinterpret_cast<uintptr_t>(&rec), nullptr);
    if (!popup)
        return;
    FrameSetLayer(popup, 3);
    // The popup has to exist before it can be measured, and its origin depends on that size and on
    // the frame's.
    const MathVec2 size = FrameMeasure(popup, {0, 0});
    FrameSetRect(popup, GmMapWorldPopupOrigin(p, size, m->size), size);
    LogWrite(LOG_DEBUG, "World map: popup for map %u", map);
}

// The closing timer starts only when the request went out, so a failed one leaves the map open for
// another try.
void Travel(WorldMap* m, MapId map, uint32_t territory, uint32_t language, uint32_t district) {
    if (GmMapWorldSendTravel(GmMapWorldTravelTarget(map), territory, language, district))
        FrameSetTimer(m->frame, GM_MAP_WORLD_TIMER_CLOSE, GM_MAP_WORLD_TRAVEL_SECONDS);
}

void OnNotify(WorldMap* m, const FrameNotifyRec& rec) {
    const uint32_t code = rec.childCode;
    if (code >= GM_MAP_WORLD_CODE_TAG_FIRST && code < GM_MAP_WORLD_CODE_TAG_FIRST + MISSIONS) {
        // The map id comes from the tag itself. Maps not open for travel are ignored for both
        // picking and travelling.
        const MapId map = GmMapLocationTagGetMap(rec.childFrameId);
        if (map >= MISSIONS || !(GmMapGetTravelFlags(map) & GM_MAP_TRAVEL_OPEN))
            return;
        if (rec.notifyId == GM_MAP_TAG_NOTIFY_PICK) {
            OpenPopup(m, map);
        } else if (rec.notifyId == GM_MAP_TAG_NOTIFY_TRAVEL) {
            // The district preference is looked up for the actual travel target, which may differ
            // from the map that was clicked.
            const MapId target = GmMapWorldTravelTarget(map);
            const UiDistrictChoice choice = UiGetPreferredDistrict(target);
            Travel(m, target, uint32_t(choice.territory), uint32_t(choice.language), 0);
        }
        return;
    }
    switch (code) {
        case GM_MAP_WORLD_CODE_CLOSE:
            // The map does not destroy itself here; it passes the same notification on in its own
            // name.
            if (rec.notifyId == 7)
                FrameNotify(m->frame, 7, 0, nullptr);
            break;
        case GM_MAP_WORLD_CODE_RETURN:
            if (rec.notifyId == 7)
                FrameBroadcast(UI_MSG_TRAVEL_ANY, nullptr, nullptr);
            break;
        case GM_MAP_WORLD_CODE_INSET_BUTTON:
            if (rec.notifyId == 7)
                ToggleInset(m);
            break;
        case GM_MAP_WORLD_CODE_INSET:
            if (rec.notifyId == FRAME_NOTIFY_CLOSE)
                OnInsetClosed(m);
            break;
        case GM_MAP_WORLD_CODE_POPUP:
            if (rec.notifyId == GM_MAP_INFO_NOTIFY_TRAVEL) {
                GmMapInfoDestination d = {18, -1, MAP_ID_NONE, 7};
                FrameSend(rec.childFrameId, GM_MAP_INFO_MSG_DESTINATION, nullptr, &d);
                // Travel may lead to this frame being destroyed, and `m` with it. The id is copied
                // beforehand so that the check below does not have to touch `m`.
                const FrameId frame = m->frame;
                Travel(m, d.map, d.territory, d.language, uint32_t(d.district));
                if (FrameIsValid(frame))
                    DestroyPopup(m);
            }
            break;
        default:
            // The travel dialog (child 3) is not built: nothing creates it,
            // so its notification 12 has nobody to answer.
            break;
    }
}

// The pointer in frame coordinates; false for a position that is no number
// or infinite (a frame of no size normalises to one), which is no position:
// the map neither pans, zooms nor asks for a point there.
bool PointerAt(const WorldMap& m, const FrameMouseRec& rec, MathVec2* p) {
    *p = GmMapWorldPointerToFrame({rec.x, rec.y}, m.size);
    return std::isfinite(p->x) && std::isfinite(p->y);
}

// In detail, button 0 stays undecided at first: holding it zooms out by timer, moving far enough
// starts a drag, and releasing it cancels the timer. Button 2 drags at once. In the overview,
// button 0 zooms in at the pointer.
void OnMouseDown(WorldMap* m, const FrameMouseRec& rec) {
    MathVec2 p;
    if (!PointerAt(*m, rec, &p))
        return;
    if (m->state == GM_MAP_WORLD_DETAIL) {
        if (rec.button == 0 && m->zoomable && !FrameIsGamepadActive()) {
            FrameSetTimer(m->frame, GM_MAP_WORLD_TIMER_HOLD, GM_MAP_WORLD_HOLD_SECONDS);
            m->press = p;
        } else if (rec.button == 2) {
            StartDrag(m);
        }
    } else if (m->state == GM_MAP_WORLD_OVERVIEW && rec.button == 0) {
        m->press = p;
        ZoomInAt(m, p);
    }
    // A drag measures its first step from here, so the picture does not jump when it begins.
    m->lastPointer = p;
}

void OnMouseMove(WorldMap* m, const FrameMouseRec& rec) {
    MathVec2 p;
    if (!PointerAt(*m, rec, &p))
        return;
    // First position seen: both points start here, since a distance from infinity would count as a
    // drag at once.
    if (std::isinf(m->lastPointer.x))
        m->lastPointer = m->press = p;
    if (m->state == GM_MAP_WORLD_DETAIL && (rec.buttonState & 0x1)) {
        const float dx = p.x - m->press.x, dy = p.y - m->press.y;
        // Squares are compared to spare the root. The timer is stopped before the drag begins, so
        // that a long drag is not taken for a hold.
        if (dx * dx + dy * dy >= GM_MAP_WORLD_DRAG_DISTANCE * GM_MAP_WORLD_DRAG_DISTANCE) {
            FrameKillTimer(m->frame, GM_MAP_WORLD_TIMER_HOLD);
            StartDrag(m);
        }
    }
    if (m->state == GM_MAP_WORLD_DRAGGING) {
        // Both points are converted with the same camera. The last pointer is kept in frame units
        // because PanBy changes the camera, which would make a stored map position stale.
        const MathVec2 a = FrameToMap(m, p), b = FrameToMap(m, m->lastPointer);
        PanBy(m, {a.x - b.x, a.y - b.y});
    }
    m->lastPointer = p;
}

void OnMouseUp(WorldMap* m, const FrameMouseRec& rec) {
    FrameKillTimer(m->frame, GM_MAP_WORLD_TIMER_HOLD);
    // The drag goes on while bit 0x1 or 0x4 is still set: releasing one of two held buttons leaves
    // 0x4, for example, and nothing ends.
    if ((m->state == GM_MAP_WORLD_DRAGGING || m->state == 1) && !(rec.buttonState & 0x5)) {
        SetState(m, GM_MAP_WORLD_DETAIL);
        EvaluateIcons(m);
        if (m->zoomable)
            SetCursor(m->frame, CURSOR_DETAIL, {11, 11});
        else
            FrameClearCursor(m->frame);
    }
}

// The game master's request: the point under the pointer in world units
// of the current map.
void RequestPoint(WorldMap* m) {
    if (m->observer || std::isinf(m->lastPointer.x) || !IsGameMaster())
        return;
    uint32_t rect[4];
    GmMapGetMissionRect(rect, GmMapGetCurrentMap());
    MathRect mapRect;
    if (!CurrentMapRect(&mapRect))
        return;
    // Two conversions: the pointer from frame to map units, then from the map's rectangle on the
    // continent into its world bounds.
    const MathVec2 p = GmMapToWorld(rect, mapRect, FrameToMap(m, m->lastPointer));
    LogWrite(LOG_DEBUG, "World map: the game master asks for the point %.0f %.0f", double(p.x), double(p.y));
    GoToPoint(p);
}

// Also serves the gamepad, whose zoom button is mapped to KEY_ZOOM_OUT in OnCreate.
void OnKey(WorldMap* m, const FrameKeyCodeRec& rec) {
    // Both modifier bits are required: mods 0x2 does not pass, 0x6 and 0x7 do.
    if (rec.key == KEY_GO_TO_POINT && (rec.mods & MODIFIERS_GO_TO_POINT) == MODIFIERS_GO_TO_POINT) {
        RequestPoint(m);
        return;
    }
    if (rec.key == KEY_INSET) {
        if (m->state == GM_MAP_WORLD_DETAIL)
            ToggleInset(m);
        return;
    }
    if (rec.key != KEY_ZOOM_OUT)
        return;
    // One key works both ways. Zooming in needs a pointer position, so it does nothing until one
    // has been seen.
    if (m->state == GM_MAP_WORLD_DETAIL && m->zoomable)
        ZoomOut(m);
    else if (m->state == GM_MAP_WORLD_OVERVIEW && !std::isinf(m->lastPointer.x))
        ZoomInAt(m, m->lastPointer);
}

// Handles messages for a live map. Cases that return end the handling here; those that break go on
// to the base class, so a layout reaches both.
int32_t Message(WorldMap* m, const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_TICK:
            if (data)
                OnTick(m, static_cast<const FrameTickRec*>(data)->smoothed);
            return 0;
        case FRAME_MSG_RENDER_3D:
            // The order is the stacking: the arrow is drawn last and covers the quest marker. Its
            // own fade is multiplied by the frame's opacity, so it vanishes together with the
            // window.
            if (m->size.x > 0 && m->size.y > 0) {
                GmMapViewDraw(m->view, FrameGetDevice());
                GmMapViewDrawQuestMarker(m->view, FrameGetDevice());
                if (ArrowShown(*m))
                    m->arrow->Draw(FrameGetDevice(), Visible(m), m->arrowAlpha * FrameGetOpacity(m->frame));
            }
            return 1;
        case FRAME_MSG_LAYOUT:
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
                OnLayout(m, rec->clientWidth, rec->clientHeight);
            break;
        case FRAME_MSG_MEASURE:
            if (const auto* rec = static_cast<const FrameMeasureRec*>(data); rec && rec->desired) {
                // Asks for all the room there is, which makes the map fill its parent.
                rec->desired[0] = rec->availableWidth, rec->desired[1] = rec->availableHeight;
                return 1;
            }
            break;
        case FRAME_MSG_TIMER:
            if (const auto* rec = static_cast<const FrameTimerRec*>(data)) {
                if (rec->id == GM_MAP_WORLD_TIMER_CLOSE) {
                    // Clicks the close button, so an automatic close takes the same route as one
                    // by the player.
                    if (const FrameId close = FrameGetChild(m->frame, GM_MAP_WORLD_CODE_CLOSE))
                        FrameSend(close, CTL_BTN_MSG_CLICK, nullptr, nullptr);
                } else if (rec->id == GM_MAP_WORLD_TIMER_HOLD && m->state == GM_MAP_WORLD_DETAIL && m->zoomable) {
                    ZoomOut(m);
                }
            }
            return 1;
        case FRAME_MSG_NOTIFY:
            if (const auto* rec = static_cast<const FrameNotifyRec*>(data)) {
                OnNotify(m, *rec);
                return 1;
            }
            break;
        case FRAME_MSG_MOUSE_DOWN:
            if (const auto* rec = static_cast<const FrameMouseRec*>(data))
                OnMouseDown(m, *rec);
            return 1;
        case FRAME_MSG_MOUSE_MOVE:
            if (const auto* rec = static_cast<const FrameMouseRec*>(data))
                OnMouseMove(m, *rec);
            return 1;
        case FRAME_MSG_MOUSE_UP:
            if (const auto* rec = static_cast<const FrameMouseRec*>(data))
                OnMouseUp(m, *rec);
            return 1;
        case FRAME_MSG_WHEEL:
        case FRAME_MSG_HWHEEL:
            if (const auto* rec = static_cast<const FrameMouseRec*>(data);
                rec && (rec->mods & MODIFIER_PAN) && m->state == GM_MAP_WORLD_DETAIL) {
                float delta;
                // For wheel messages the `button` field carries the bits of a float, so they are
                // copied and not converted. A vertical delta of 40 moves the centre 40 units
                // north, a horizontal one 40 units east.
                memcpy(&delta, &rec->button, sizeof(delta));
                if (std::isfinite(delta))
                    PanBy(m, hdr.msgId == FRAME_MSG_WHEEL ? MathVec2{0, delta} : MathVec2{-delta, 0});
            }
            return 1;
        case FRAME_MSG_CHAR:
            if (const auto* rec = static_cast<const FrameKeyCodeRec*>(data))
                OnKey(m, *rec);
            return 1;
        case MSG_SHOWN:
            // Non-null data turns mouse and gamepad input on, null turns both off, so a map that
            // is not shown does not take them.
            if (data) {
                FrameSetMouseFlags(m->frame, MOUSE_FLAGS, 0);
                FrameSetGamepadFlags(m->frame, GAMEPAD_FLAGS, 0);
            } else {
                FrameSetMouseFlags(m->frame, 0, MOUSE_FLAGS);
                FrameSetGamepadFlags(m->frame, 0, GAMEPAD_FLAGS);
            }
            return 1;
        case MSG_EXPLORED_CHANGED: {
            // Only a square around the player is updated: with the focus at {1000, 500} it spans
            // about 948 to 1052 in x and 448 to 552 in y.
            const MathVec2 f = FocusPoint(m);
            GmMapViewUpdateExplored(m->view, {f.x - EXPLORED_RADIUS, f.y - EXPLORED_RADIUS, f.x + EXPLORED_RADIUS,
                                              f.y + EXPLORED_RADIUS});
            return 0;
        }
        case MSG_ICONS_A:
        case MSG_ICONS_B:
        case MSG_ICONS_C:
            UpdateMissionIcons(m, false);
            return 0;
        case MSG_FRONTIER:
            GmMapViewRebuildFrontier(m->view);
            return 0;
        case MSG_QUEST_UPDATED:
        case MSG_QUEST_ACTIVE:
        case MSG_QUEST_MOVED:
            if (const auto* rec = static_cast<const CharMsgQuest*>(data)) {
                uint32_t active = 0, activeMap = MAP_ID_NONE;
                CharPoint point = {};
                const bool any = CharCliQuestGetActive(&active, &point, &activeMap) != 0;
                // News about another quest must not replace the active quest's marker. Without an
                // active quest, the one in the message is shown.
                if (!any || active == rec->quest)
                    SetQuestMarker(m, rec->quest, rec->mapId, {rec->point.x, rec->point.y});
            }
            return 0;
        case MSG_QUEST_CLEARED:
            GmMapViewClearQuestMarker(m->view);
            m->questShown = CHAR_QUEST_NONE;
            return 0;
        case MSG_QUEST_REMOVED:
            // Removing some other quest leaves the marker standing.
            if (data && *static_cast<const uint32_t*>(data) == m->questShown) {
                GmMapViewClearQuestMarker(m->view);
                m->questShown = CHAR_QUEST_NONE;
            }
            return 0;
        case MSG_GET_INFO:
            if (auto* info = static_cast<GmMapWorldInfo*>(out)) {
                info->continent = m->world;
                info->zoomable = m->zoomable;
                info->state = m->state;
                info->phase = m->phase;
                info->amount = m->amount;
                info->centre = Centre(*m);
                info->target = {m->smooth.target[0], m->smooth.target[1]};
                info->size = m->size;
                info->visible = Visible(m);
                memcpy(info->mission, m->mission, sizeof(info->mission));
                info->arrowShown = ArrowShown(*m);
                info->arrowAt = m->arrowAt;
                info->arrowDir = m->arrowDir;
                info->arrowAlpha = m->arrowAlpha;
            }
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

// Ties the state's lifetime to the frame: creation stores it in the parameter slot, destruction
// frees it, and messages outside that span go straight to the base class.
int32_t GmMapWorldProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_MOUSE_NDC;
            // With the style added above, mouse positions arrive normalised, which is what
            // PointerAt expects.
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_CREATE: {
            auto* m = new WorldMap;
            m->frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(m);
            // Runs after the slot has been filled, because creating children and sizing them can
            // send messages back to this frame, and those need the state.
            OnCreate(m);
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_DESTROY:
            if (WorldMap* m = MapOf(hdr)) {
                OnDestroy(m);
                *hdr.param = 0;
            }
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    WorldMap* m = MapOf(hdr);
    return m ? Message(m, hdr, data, out) : FrameCallBase(hdr, data, out);
}

void GmMapWorldInstall() {
    GmViewSetRouteProc(GM_ROUTE_PROC_WORLD_MAP, GmMapWorldProc);
}

// Null brings back the game's own sources. The remembered focus is cleared because it came from
// the previous source.
void GmMapWorldSetHooks(const GmMapWorldHooks* hooks) {
    s_hooks = hooks;
    s_lastFocus = {0, 0};
}

// Safe to call with a frame of another class: the message number means something only to this one,
// so the class is checked before sending. On false, `info` is left untouched.
bool GmMapWorldGetInfo(FrameId frame, GmMapWorldInfo* info) {
    if (!frame || !FrameHasClass(frame, GmMapWorldProc))
        return false;
    FrameSend(frame, MSG_GET_INFO, nullptr, info);
    return true;
}
