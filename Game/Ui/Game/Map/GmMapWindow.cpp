// The map window: its layers under one camera, the pointer, the arrow and
// the inset's callout.
#include "Game/Ui/Game/Map/GmMapWindow.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Ui/Game/Map/GmMapArrow.h"
#include "Game/Ui/Game/Map/GmMapCamera.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Create registers both keys as hotkeys. They come back as FRAME_MSG_CHAR, where each one adds or
// subtracts GM_MAP_ZOOM_KEY_STEP.
constexpr uint32_t KEY_ZOOM_IN = 313, KEY_ZOOM_OUT = 314;
constexpr uint32_t MODIFIER_PAN = 0x2;     // the wheel pans instead of zooming
constexpr uint32_t MODIFIERS_POINT = 0x6;  // with the game-master flag: the press sends the map point
constexpr uint32_t MOUSE_FLAGS = FRAME_MOUSE_LEFT | FRAME_MOUSE_RIGHT | FRAME_MOUSE_DROP | FRAME_MOUSE_HOVER |
                                 FRAME_MOUSE_WHEEL | FRAME_MOUSE_HWHEEL;
constexpr uint32_t STYLE_INSET = 0x1000;
constexpr uint32_t CURSOR_DRAG = 89821;
constexpr uint32_t FILE_ARROW = 23867, FILE_ARROW_OBSERVER = 158487;
constexpr uint32_t NOTIFY_DROP = 7;
// Private messages behind GmMapWindowGetState and GmMapWindowGetLayers. A null out pointer is
// ignored.
constexpr uint32_t MSG_GET_STATE = WND_MSG_FIRST + 1;   // out: GmMapWindowState
constexpr uint32_t MSG_GET_LAYERS = WND_MSG_FIRST + 2;  // out: GmMapWindowLayerInfo
constexpr float LOCAL_ZOOM = 2.5f;
// The broadcasts the window hands its layers.
constexpr uint32_t BROADCAST_FIRST = 0x10000000, BROADCAST_LAST = 0x10000169;
// Create registers these ids and Destroy unregisters the same list. Each must lie within
// BROADCAST_FIRST to BROADCAST_LAST, since only that range is passed on to the layers.
constexpr uint32_t SUBSCRIBED[] = {0x1000008E, 0x1000008F, 0x1000009E, 0x1000009F, 0x100000CB, 0x1000014C,
                                   0x1000014E, 0x1000014F, 0x10000150, 0x10000151, 0x10000152};
// The plain size of a window opened the first time (no saved placement).
constexpr float DEFAULT_WIDTH = 640, DEFAULT_HEIGHT = 480;

// One per frame: FRAME_MSG_CREATE allocates it and stores it in the frame's param, and
// FRAME_MSG_DESTROY deletes it. The layers are given the address of its camera, so it must stay at
// one place in memory while they live.
struct MapWindow {
    GmMapWindowCamera camera;
    bool observing = false;
    bool local = false;
    bool dragging = false;
    // Pointer at the last drag step; each move is measured from here, not from where the press
    // began.
    MathVec2 lastPointer = {0, 0};
    MathVec2 lastFocus = {0, 0};
    // Seconds left in which the map does not follow the focus. Dragging sets it and Prepare counts
    // it down to 0.
    float holdFollow = 0;
    // Owned here and deleted in Destroy. The order matters: later layers draw over earlier ones
    // and are offered a mouse press first.
    std::vector<GmMapWindowLayer*> layers;
    float arrowAlpha = 1;
    // Null when the arrow's file did not load, so each use tests it first.
    std::unique_ptr<GmMapArrow> arrow;
    MathVec2 arrowAt = {0, 0}, arrowDir = {0, 1};
    // In the parent frame's coordinates, set by FRAME_MSG_EX and used by the inset's callout.
    MathVec2 anchor = {0, 0};
    uint32_t callouts = 0;  // triangles of the last callout drawn
};

// Null before FRAME_MSG_CREATE has stored the window and after FRAME_MSG_DESTROY has zeroed the
// param.
MapWindow* WindowOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<MapWindow*>(*hdr.param) : nullptr;
}

const GmMapWindowClient& Client() {
    return GmMapWindowGetClient();
}

void ZoomChanged(MapWindow* w) {
    for (GmMapWindowLayer* layer : w->layers)
        layer->OnZoomChanged();
}

// The inset's zoom is fixed: only the panel camera zooms.
void SetZoom(MapWindow* w, float zoom) {
    if (w->camera.inset)
        return;
    // The zoom is stored outside this window and read back through the camera, so the value in
    // effect is camera.Zoom(), not the argument. Setting the centre to its own target again
    // applies the new zoom to it.
    GmMapSetPanelZoom(zoom);
    w->camera.SetCenter(w->camera.Target(), true);
    LogWrite(LOG_DEBUG, "Map window: zoom %.2f", double(w->camera.Zoom()));
}

// The one path for wheel, key and drag zoom. Unlike SetZoom alone, it also tells the layers. A NaN
// or infinite delta is dropped before it can reach the stored zoom.
void ZoomBy(MapWindow* w, float delta) {
    if (!std::isfinite(delta) || w->camera.inset)
        return;
    SetZoom(w, w->camera.Zoom() + delta);
    ZoomChanged(w);
}

// The arrow at the focus (an observer's at the game camera's eye), turned
// to the game camera's heading.
void UpdateArrow(MapWindow* w) {
    MathVec2 at = w->camera.GetFocus();
    MathVec3 eye;
    // An observer has no position of their own to show, so the eye point replaces the focus, but
    // only when it converts to finite map coordinates. Otherwise the focus stays.
    if (w->observing && Client().eyePos && Client().eyePos(&eye)) {
        const MathVec2 p = w->camera.WorldToMap({eye.x, eye.y});
        if (std::isfinite(p.x) && std::isfinite(p.y))
            at = p;
    }
    // Stays as the heading along +y when the client supplies no view vector.
    MathVec3 look = {0, 1, 0};
    if (Client().viewVector)
        Client().viewVector(&look);
    // Kept even when there is no arrow model, because MSG_GET_STATE reports both values.
    w->arrowAt = at;
    w->arrowDir = GmMapArrowHeading(look);
    // The reciprocal offsets the camera's magnification: at zoom 2 the arrow is placed with 0.5.
    if (w->arrow)
        w->arrow->Place(at, w->arrowDir, 1 / w->camera.Zoom());
}

void ArrowDraw(MapWindow* w, HGrDevice device) {
    if (!w->arrow || w->camera.MissionEmpty())
        return;
    // Worked out again here because input handled since the last Prepare may have changed the
    // zoom.
    UpdateArrow(w);
    MathVec2 e, c;
    // View gives the visible extent and its centre. Extent (40, 20) around (100, 50) makes the
    // rectangle 80, 40, 120, 60.
    w->camera.View(&e, &c);
    w->arrow->Draw(device, {c.x - e.x / 2, c.y - e.y / 2, c.x + e.x / 2, c.y + e.y / 2},
                   std::clamp(w->arrowAlpha * FrameGetOpacity(w->camera.frame), 0.0f, 1.0f));
}

// R and the bounds: in local-map mode the current map's own rectangle in
// map units from 0; else the map's rectangle on its continent (its point
// when the rectangle is all zero) inside the continent's shown area (R
// itself when the two do not overlap).
void Place(MapWindow* w) {
    GmMapWindowCamera& c = w->camera;
    const MapId map = GmMapGetCurrentMap();
    const ConstMissionData* record = GmMapGetRecord(map);
    // Without a record the world becomes WORLDS, one past the valid range, and the continent
    // lookup below is skipped.
    c.world = record ? record->world : WORLDS;
    uint32_t* r = c.mission;
    if (w->local) {
        MathRect m = {0, 0, 0, 0};
        if (Client().mapRect && Client().mapRect(&m)) {
            // One map unit covers 96 world units, so a map 3072 wide gives 32 columns. A partial
            // unit at the edge is cut off.
            const float cols = std::floor((m.x1 - m.x0) / 96), rows = std::floor((m.y1 - m.y0) / 96);
            // The range test comes before the cast because converting a NaN, negative or huge
            // float to uint32_t is undefined. All of these fail the test and give 0.
            r[2] = cols >= 1 && cols < 1e6f ? uint32_t(cols) : 0;
            r[3] = rows >= 1 && rows < 1e6f ? uint32_t(rows) : 0;
        }
        memcpy(c.bounds, r, sizeof(c.bounds));
    } else {
        GmMapGetMissionRect(r, map);
        if (record && !r[0] && !r[1] && !r[2] && !r[3]) {
            r[0] = r[2] = record->iconX;
            r[1] = r[3] = record->iconY;
        }
        const ConstWorldData* continent = c.world < WORLDS ? ConstWorldGetData(c.world) : nullptr;
        if (continent) {
            const uint32_t b[4] = {continent->originX, continent->originY, continent->width, continent->height};
            // The tests are strict, so rectangles that only share an edge do not overlap: 0..100
            // against 100..200 compares 100 < 100.
            const bool overlap =
                std::max(b[0], r[0]) < std::min(b[2], r[2]) && std::max(b[1], r[1]) < std::min(b[3], r[3]);
            memcpy(c.bounds, overlap ? b : r, sizeof(c.bounds));
        } else {
            memcpy(c.bounds, r, sizeof(c.bounds));
        }
    }
    // The focus starts at the middle of the rectangle, and lastFocus starts equal to it so that
    // the first Prepare has a point to measure movement from.
    c.focus = {float(r[0] + r[2]) / 2, float(r[1] + r[3]) / 2};
    w->lastFocus = c.focus;
}

// Pushes the layers from back to front: the picture or world first, then hero flags, markers and
// the observer layer. Needs the inset, observing and local flags and the result of Place.
void BuildLayers(MapWindow* w) {
    GmMapWindowCamera* c = &w->camera;
    if (w->local) {
        // SetZoom is enough here, without ZoomChanged, as no layer exists yet. On an inset it does
        // nothing.
        SetZoom(w, LOCAL_ZOOM);
        w->layers.push_back(GmMapWindowLayerPictureCreate(c));
    } else {
        w->layers.push_back(GmMapWindowLayerWorldCreate(c));
    }
    std::vector<GmMapHero> heroes;
    if (Client().heroes)
        Client().heroes(&heroes);
    const uint32_t kind = Client().mapKind ? Client().mapKind() : 0;
    // The flags layer needs a map kind other than 0 and either party heroes or at least one entry
    // in the hero list.
    if (kind != 0 && ((Client().partyHeroes && Client().partyHeroes()) || !heroes.empty()))
        w->layers.push_back(GmMapWindowLayerHeroFlagsCreate(c));
    w->layers.push_back(GmMapWindowLayerMarkersCreate(c));
    if (w->observing)
        w->layers.push_back(GmMapWindowLayerObserverCreate(c));
}

// The order counts: the three mode flags come first because Place, BuildLayers and the choice of
// arrow file read them, and Place must fill the camera's rectangles before the layers and the
// arrow use them.
void Create(MapWindow* w) {
    const FrameId frame = w->camera.frame;
    w->camera.inset = FrameTestStyles(frame, STYLE_INSET) != 0;
    w->observing = Client().observing && Client().observing();
    w->local = GmMapUsesLocalMap();
    Place(w);
    FrameSetMouseFlags(frame, MOUSE_FLAGS, 0);
    FrameRegisterMsg(frame, FRAME_MSG_PREPARE);
    for (uint32_t id : SUBSCRIBED)
        FrameRegisterMsg(frame, id);
    FrameRegisterHotkey(frame, KEY_ZOOM_IN, 0);
    FrameRegisterHotkey(frame, KEY_ZOOM_OUT, 0);
    FrameEnableRender3D(frame, true);
    // An inset keeps the position it already has; only the panel gets the default size.
    if (!w->camera.inset)
        FrameSetPosition(frame, {0, DEFAULT_WIDTH / 2, DEFAULT_HEIGHT / 2, DEFAULT_WIDTH / 2, DEFAULT_HEIGHT / 2});
    BuildLayers(w);
    w->arrow = std::make_unique<GmMapArrow>(w->observing ? FILE_ARROW_OBSERVER : FILE_ARROW);
    // Dropping a model that failed to load lets the other code test for null alone. The map still
    // works without an arrow.
    if (!w->arrow->Loaded())
        w->arrow.reset();
    UpdateArrow(w);
    // Opens the map centred on the focus instead of gliding there.
    w->camera.SetCenter(w->camera.GetFocus(), true);
    const uint32_t* r = w->camera.mission;
    const uint32_t* b = w->camera.bounds;
    LogWrite(LOG_DEBUG, "Map window: world %u, mission rect %u %u %u %u, bounds %u %u %u %u%s%s", w->camera.world,
             r[0], r[1], r[2], r[3], b[0], b[1], b[2], b[3], w->local ? ", local map" : "",
             w->camera.inset ? ", inset" : "");
}

// Undoes Create. The layers go before the window because the camera they were given lives inside
// it. The caller must zero the frame's param afterwards.
void Destroy(MapWindow* w) {
    for (GmMapWindowLayer* layer : w->layers)
        delete layer;
    const FrameId frame = w->camera.frame;
    FrameUnregisterMsg(frame, FRAME_MSG_PREPARE);
    for (uint32_t id : SUBSCRIBED)
        FrameUnregisterMsg(frame, id);
    FrameUnregisterHotkeys(frame);
    delete w;
}

// Whether F lies inside the visible area shrunk by an eighth of its
// smaller side: an observer's map re-centres only when the focus leaves it.
bool InsideInner(const MapWindow& w, MathVec2 f) {
    MathVec2 e, c;
    w.camera.View(&e, &c);
    // With a visible area of 80 x 40 around (0, 0) the margin is 5, so x must lie within -35..35
    // and y within -15..15. A NaN focus counts as outside.
    const float b = std::min(e.x, e.y) * 0.125f;
    return c.x - e.x / 2 + b < f.x && f.x < c.x + e.x / 2 - b && c.y - e.y / 2 + b < f.y && f.y < c.y + e.y / 2 - b;
}

// One step per frame: measure how far the focus moved, count down the hold, advance the camera's
// smoothing, decide whether to follow, then let the layers and the arrow use the result.
void Prepare(MapWindow* w, float t) {
    if (!std::isfinite(t) || t < 0)
        t = 0;
    const MathVec2 f = w->camera.GetFocus();
    const float dx = f.x - w->lastFocus.x, dy = f.y - w->lastFocus.y;
    // Compares squared lengths: 0.0004 is 0.02 squared, so moves of up to 0.02 map units count as
    // standing still.
    const bool moved = dx * dx + dy * dy > 0.0004f;
    w->lastFocus = f;
    w->holdFollow = std::max(0.0f, w->holdFollow - t);
    SmoothDamp2Step(&w->camera.smooth, t);
    if (w->dragging) {
        // A player's drag holds off following for 1 second, renewed only while the focus moves. An
        // observer's drag renews 6 seconds at every step.
        if (moved)
            w->holdFollow = w->observing ? 6 : 1;
        else if (w->observing)
            w->holdFollow = 6;
    } else if (w->holdFollow == 0 && (w->observing ? !InsideInner(*w, f) : moved)) {
        // Passes false, unlike the direct moves by pointer or zoom, so the smoothing carries the
        // view there. A player's map follows only when the focus moves, so a panned map stays put
        // while the player stands still.
        w->camera.SetCenter(f, false);
    }
    for (GmMapWindowLayer* layer : w->layers)
        layer->Prepare(t);
    UpdateArrow(w);
}

void Render(MapWindow* w) {
    if (w->camera.size.x <= 0 || w->camera.size.y <= 0)
        return;
    const HGrDevice device = FrameGetDevice();
    // Two full passes, so that every layer's overlay lies above every layer's body. The arrow is
    // drawn last, on top of both.
    for (GmMapWindowLayer* layer : w->layers)
        layer->Draw(device);
    for (GmMapWindowLayer* layer : w->layers)
        layer->DrawOverlay(device);
    ArrowDraw(w, device);
}

// The inset's callout toward the anchor its parent gave. The frame's
// content layers hold quad models only, so the triangles are worked out
// here and kept for diagnostics; they are not drawn yet.
void PaintCallout(MapWindow* w, const FramePaintRec& paint) {
    const FrameId frame = w->camera.frame;
    // Mapped at each paint, since the anchor is relative to the parent and either frame may have
    // moved.
    const MathVec2 a = FrameMapPoint(FrameGetParent(frame), w->anchor, frame);
    const GmMapCallout callout = GmMapCalloutBuild(a, {paint.rect[0], paint.rect[1], paint.rect[2], paint.rect[3]});
    w->callouts = callout.indexCount / 3;
}

void OnMouseDown(MapWindow* w, const FrameMouseRec& m) {
    const MathVec2 p = {m.x, m.y};
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    // Both bits must be held, not just one, as well as the game-master flag. The press ends here
    // even when no point could be sent, so it never starts a drag.
    if ((m.mods & MODIFIERS_POINT) == MODIFIERS_POINT && Client().gameMaster && Client().gameMaster()) {
        // The point under the pointer; the character client sends it only
        // inside the current map.
        MathRect rect = {0, 0, 0, 0};
        if (Client().mapRect && Client().mapRect(&rect) && Client().goToPoint) {
            const MathVec2 world = GmMapToWorld(w->camera.mission, rect, w->camera.ScreenToMap(p));
            Client().goToPoint(CharPoint{world.x, world.y, 0, 0});
        }
        return;
    }
    // Topmost layer first, and the first one to take the press ends the search. The test runs
    // before the decrement, so index 0 is reached and an empty list is fine with the unsigned
    // counter.
    for (size_t i = w->layers.size(); i-- > 0;)
        if (w->layers[i]->OnMouseDown(p, m.clickFlags))
            return;
    // Only a press that no layer took becomes a drag.
    w->dragging = true;
    w->lastPointer = p;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(CURSOR_DRAG, path);
    FrameSetCursorImage(w->camera.frame, path, {6, 6});
}

void OnMouseMove(MapWindow* w, const FrameMouseRec& m) {
    const MathVec2 p = {m.x, m.y};
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    // Layers hear of pointer moves only while no drag is running.
    if (!w->dragging) {
        for (GmMapWindowLayer* layer : w->layers)
            layer->OnMouseMove(p);
        return;
    }
    // The left button pans and wins when others are held too; right or middle zooms by the
    // vertical distance.
    if (m.buttonState & 0x1) {
        const MathVec2 a = w->camera.ScreenToMap(w->lastPointer);
        const MathVec2 b = w->camera.ScreenToMap(p);
        const MathVec2 c = w->camera.Centre();
        // Keeps the grabbed map point under the pointer. If the pointer went from map x 10 to 13,
        // the centre moves by -3, which brings point 10 to where the pointer is now.
        w->camera.SetCenter({c.x + a.x - b.x, c.y + a.y - b.y}, true);
        LogWrite(LOG_DEBUG, "Map window: centre %.1f %.1f", double(w->camera.Centre().x),
                 double(w->camera.Centre().y));
    } else if (m.buttonState & (FRAME_MOUSE_RIGHT | FRAME_MOUSE_MIDDLE)) {
        ZoomBy(w, (p.y - w->lastPointer.y) * GM_MAP_ZOOM_DRAG);
    }
    w->lastPointer = p;
}

void OnWheel(MapWindow* w, const FrameMouseRec& m, bool horizontal) {
    float delta;
    // For wheel messages the button field carries the bits of a float, so they are copied rather
    // than converted as an integer.
    memcpy(&delta, &m.button, sizeof(delta));
    if (!std::isfinite(delta))
        return;
    const MathVec2 c = w->camera.Centre();
    if (m.mods & MODIFIER_PAN) {
        // A vertical wheel delta is subtracted: a delta of 2 moves the centre's y by -2, while a
        // horizontal one adds to x.
        w->camera.SetCenter(horizontal ? MathVec2{c.x + delta, c.y} : MathVec2{c.x, c.y - delta}, true);
        return;
    }
    // A horizontal wheel without the pan modifier does nothing.
    if (!horizontal)
        ZoomBy(w, delta / GM_MAP_ZOOM_WHEEL_UNIT);
}

// The world point of a drop, when it lies inside the current map.
bool DropPoint(MapWindow* w, const FrameDragRec& rec, MathVec2* out) {
    MathRect rect = {0, 0, 0, 0};
    if (!std::isfinite(rec.x) || !std::isfinite(rec.y) || !Client().mapRect || !Client().mapRect(&rect))
        return false;
    *out = GmMapToWorld(w->camera.mission, rect, w->camera.ScreenToMap({rec.x, rec.y}));
    // The lower edges are inside and the upper ones outside: for 0..96, 0 is accepted and 96 is
    // not. The point is written even when the answer is false, so callers must test the result
    // first.
    return rect.x0 <= out->x && out->x < rect.x1 && rect.y0 <= out->y && out->y < rect.y1;
}

}  // namespace

// Handles creation and destruction first, then passes broadcasts to the layers, then the window's
// own messages. Cases that break go on to the base class; those that return 1 end here.
int32_t GmMapWindowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_MOUSE_NDC;
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_CREATE: {
            auto* w = new MapWindow;
            // Must be set before Create, which reads the frame from the camera.
            w->camera.frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(w);
            Create(w);
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_DESTROY:
            if (MapWindow* w = WindowOf(hdr)) {
                Destroy(w);
                *hdr.param = 0;
            }
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    // Messages that arrive while no window is stored go straight to the base class.
    MapWindow* w = WindowOf(hdr);
    if (!w)
        return FrameCallBase(hdr, data, out);
    if (hdr.msgId >= BROADCAST_FIRST && hdr.msgId <= BROADCAST_LAST) {
        for (GmMapWindowLayer* layer : w->layers)
            layer->OnUiMessage(hdr.msgId, data);
        return FrameCallBase(hdr, data, out);
    }
    switch (hdr.msgId) {
        case FRAME_MSG_PREPARE:
            if (data)
                Prepare(w, static_cast<const FramePrepareRec*>(data)->elapsed);
            break;
        case FRAME_MSG_RENDER_3D:
            Render(w);
            return 1;
        case FRAME_MSG_PAINT: {
            // The base class paints first, and its result is returned whether or not a callout is
            // worked out.
            const int32_t result = FrameCallBase(hdr, data, out);
            if (w->camera.inset && data)
                PaintCallout(w, *static_cast<const FramePaintRec*>(data));
            return result;
        }
        case FRAME_MSG_LAYOUT:
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data)) {
                w->camera.size = {rec->clientWidth, rec->clientHeight};
                // The visible extent changed with the size, so the same target is set again at
                // once, without gliding.
                w->camera.SetCenter(w->camera.Target(), true);
            }
            break;
        case FRAME_MSG_EX:
            if (const auto* p = static_cast<const float*>(data))
                w->anchor = {p[0], p[1]};
            return 1;
        case FRAME_MSG_CHAR:
            if (const auto* rec = static_cast<const FrameKeyCodeRec*>(data)) {
                if (rec->key == KEY_ZOOM_IN)
                    ZoomBy(w, GM_MAP_ZOOM_KEY_STEP);
                else if (rec->key == KEY_ZOOM_OUT)
                    ZoomBy(w, -GM_MAP_ZOOM_KEY_STEP);
            }
            break;
        case FRAME_MSG_MOUSE_DOWN:
            if (const auto* m = static_cast<const FrameMouseRec*>(data))
                OnMouseDown(w, *m);
            break;
        case FRAME_MSG_MOUSE_MOVE:
            if (const auto* m = static_cast<const FrameMouseRec*>(data))
                OnMouseMove(w, *m);
            break;
        case FRAME_MSG_MOUSE_UP:
            // The drag cursor is cleared only if a drag had set it; a press taken by a layer
            // leaves dragging false.
            if (w->dragging) {
                w->dragging = false;
                FrameClearCursor(hdr.frameId);
            }
            break;
        case FRAME_MSG_WHEEL:
        case FRAME_MSG_HWHEEL:
            if (const auto* m = static_cast<const FrameMouseRec*>(data))
                OnWheel(w, *m, hdr.msgId == FRAME_MSG_HWHEEL);
            return 1;
        case FRAME_MSG_DROP:
            if (const auto* rec = static_cast<const FrameDragRec*>(data)) {
                // The notification carries the address of this local, so a receiver must copy the
                // point before it returns.
                MathVec2 point;
                if (DropPoint(w, *rec, &point))
                    FrameNotify(hdr.frameId, NOTIFY_DROP, reinterpret_cast<uintptr_t>(&point), nullptr);
            }
            return 1;
        case FRAME_MSG_DRAG_OVER:
            if (const auto* rec = static_cast<const FrameDragRec*>(data)) {
                MathVec2 point;
                // Only drags of type 0 get an answer: 1 over the current map, 0 elsewhere. For
                // other types the result is left as it was.
                if (rec->type == 0 && rec->resultOut)
                    *rec->resultOut = DropPoint(w, *rec, &point) ? 1 : 0;
            }
            return 1;
        case MSG_GET_STATE:
            if (auto* state = static_cast<GmMapWindowState*>(out)) {
                const GmMapWindowCamera& c = w->camera;
                state->world = c.world;
                memcpy(state->mission, c.mission, sizeof(state->mission));
                memcpy(state->bounds, c.bounds, sizeof(state->bounds));
                state->zoom = c.Zoom();
                state->size = c.size;
                state->centre = c.Centre();
                state->target = c.Target();
                state->dragging = w->dragging;
                state->local = w->local;
                state->inset = c.inset;
                state->observing = w->observing;
                state->arrowShown = w->arrow && !c.MissionEmpty();
                state->arrowAt = w->arrowAt;
                state->arrowDir = w->arrowDir;
                state->anchor = w->anchor;
                state->callouts = w->callouts;
                state->holdFollow = w->holdFollow;
            }
            return 1;
        case MSG_GET_LAYERS:
            if (auto* info = static_cast<GmMapWindowLayerInfo*>(out)) {
                *info = GmMapWindowLayerInfo{};
                // Every layer adds its part to the same record, which is why it is reset just
                // before.
                for (GmMapWindowLayer* layer : w->layers)
                    layer->Describe(info);
            }
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmMapWindowInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_MAP, GmMapWindowProc);
}

bool GmMapWindowGetState(FrameId frame, GmMapWindowState* state) {
    // The message numbers mean this only to GmMapWindowProc, so frames of another class are
    // refused. On false the caller's state is left untouched.
    if (!frame || !FrameHasClass(frame, GmMapWindowProc))
        return false;
    FrameSend(frame, MSG_GET_STATE, nullptr, state);
    return true;
}

bool GmMapWindowGetLayers(FrameId frame, GmMapWindowLayerInfo* info) {
    if (!frame || !FrameHasClass(frame, GmMapWindowProc))
        return false;
    FrameSend(frame, MSG_GET_LAYERS, nullptr, info);
    return true;
}
