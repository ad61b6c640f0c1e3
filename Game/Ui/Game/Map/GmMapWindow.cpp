// The map window: the continent's map view under a panel camera.
#include "Game/Ui/Game/Map/GmMapWindow.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Base/Rtl/Handle.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvManager.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Game/Map/GmMapCamera.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapView.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t KEY_ZOOM_IN = 313, KEY_ZOOM_OUT = 314;
constexpr uint32_t MODIFIER_PAN = 0x2;  // the wheel pans instead of zooming
constexpr uint32_t MOUSE_FLAGS = FRAME_MOUSE_LEFT | FRAME_MOUSE_RIGHT | FRAME_MOUSE_DROP | FRAME_MOUSE_HOVER |
                                 FRAME_MOUSE_WHEEL | FRAME_MOUSE_HWHEEL;
constexpr uint32_t CURSOR_DRAG = 89821;
constexpr uint32_t FILE_ARROW = 23867;
constexpr uint32_t MSG_GET_STATE = WND_MSG_FIRST + 1;  // out: GmMapWindowState
// The plain size of a window opened the first time (no saved placement).
constexpr float DEFAULT_WIDTH = 640, DEFAULT_HEIGHT = 480;

struct MapWindow {
    FrameId frame = 0;
    MathVec2 size = {0, 0};
    bool dragging = false;
    MathVec2 lastPointer = {0, 0};
    MathVec2 lastFocus = {0, 0};
    MathVec2 focus = {0, 0};
    float holdFollow = 0;
    SmoothDamp2 smooth = {1.0f, {0, 0}, {0, 0}, {0, 0}};
    uint32_t world = WORLDS;
    uint32_t mission[4] = {};
    uint32_t bounds[4] = {};
    GmMapView* view = nullptr;
    HGrModel arrow = nullptr;
};

// The zoom while no game UI context exists (a tool's or a test's view).
float s_zoom = GM_MAP_ZOOM_MIN;

MapWindow* WindowOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<MapWindow*>(*hdr.param) : nullptr;
}

float Zoom(const MapWindow& w) {
    (void)w;
    return GmContextExists() ? GmContextGet()->mapZoom : s_zoom;
}

MathVec2 Centre(const MapWindow& w) {
    return {w.smooth.value[0], w.smooth.value[1]};
}

void SetCenter(MapWindow* w, MathVec2 point, bool snap) {
    const MathVec2 c = GmMapClampCenter(point, w->size, Zoom(*w), w->bounds);
    w->smooth.target[0] = c.x, w->smooth.target[1] = c.y;
    if (snap) {
        w->smooth.value[0] = c.x, w->smooth.value[1] = c.y;
        w->smooth.velocity[0] = w->smooth.velocity[1] = 0;
    }
}

void SetZoom(MapWindow* w, float zoom) {
    const float z = GmMapClampZoom(zoom);
    if (GmContextExists())
        GmContextSetMapZoom(z);
    s_zoom = z;
    SetCenter(w, {w->smooth.target[0], w->smooth.target[1]}, true);
    LogWrite(LOG_DEBUG, "Map window: zoom %.2f", double(z));
}

// The followed agent's point on the continent; the last focus when there is
// none.
MathVec2 GetFocus(MapWindow* w) {
    const uint32_t agent = AvGetFocusAgent();
    MathVec3 pos;
    if (agent && AvValidate(agent) && AvGetPos(agent, &pos))
        w->focus = GmMapWorldToMap(w->mission, {pos.x, pos.y});
    return w->focus;
}

// The player's arrow: a 32 x 32 picture with its tip 20.5 units ahead of
// the point, drawn at the same size at every zoom.
HGrModel ArrowCreate() {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(FILE_ARROW, path);
    HGrTexture texture = GrTextureCreateFromFile(path, 0x10);
    const uint32_t op = 7, texFlags = 0x192;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &texFlags, nullptr, nullptr, 0x20003E0, 0);
    if (texture)
        GrTextureClose(texture);
    const float t0 = 1.0f / 64, t1 = 63.0f / 64;
    const GmMapVertexUv vertices[4] = {
        {-16, 20.5f, 0, t0, t0}, {16, 20.5f, 0, t1, t0}, {-16, -11.5f, 0, t0, t1}, {16, -11.5f, 0, t1, t1}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, 6, indices, 0);
    const HandleRec* geometry = HandleRecOf(geoset);
    HGrModel model = geoset && material ? GrModelCreate(1, &geometry, &material, nullptr, nullptr) : nullptr;
    if (geoset)
        GrGeosetClose(geoset);
    if (material)
        GrMaterialClose(material);
    return model;
}

// Draws the arrow at the map point, turned to the game camera's heading,
// under the same view as the map (the visible rectangle v).
void ArrowDraw(MapWindow* w, const MathRect& v, MathVec2 point) {
    if (!w->arrow || !(w->mission[0] < w->mission[2] && w->mission[1] < w->mission[3]))
        return;
    MathVec3 look = {0, 1, 0};
    GmCamGetViewVector(&look, false);
    float len = std::sqrt(look.x * look.x + look.y * look.y);
    if (!(len > 1e-6f))
        look = {0, 1, 0}, len = 1;
    const float ux = look.x / len, uy = look.y / len;
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformTranslate(GR_TRANSFORM_VIEW, {-v.x0, v.y1, 0});
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, {0, 0, v.x1 - v.x0, v.y1 - v.y0}, 1);
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {point.x, -point.y, 0});
    // The tip (+y) turns to (ux, uy), the side (+x) to (uy, -ux).
    GrTransformRotate(GR_TRANSFORM_WORLD, std::atan2(-ux, uy), {0, 0, 1});
    GrTransformScaleUniform(GR_TRANSFORM_WORLD, 1 / Zoom(*w));
    GrModelSetTransform(w->arrow, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
    GrModelCaptureTransform(w->arrow);
    const float alpha = std::clamp(FrameGetOpacity(w->frame), 0.0f, 1.0f);
    GrModelSetAlpha(w->arrow, uint32_t(alpha * 255));
    GrDevDrawModels(FrameGetDevice(), 1, &w->arrow, 0);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
}

// The mission rectangle and the bounds of the current map on its continent.
void Place(MapWindow* w) {
    const MapId map = GmMapGetCurrentMap();
    const ConstMissionData* record = GmMapGetRecord(map);
    w->world = record ? record->world : WORLDS;
    GmMapGetMissionRect(w->mission, map);
    if (record && !w->mission[0] && !w->mission[1] && !w->mission[2] && !w->mission[3]) {
        w->mission[0] = w->mission[2] = record->iconX;
        w->mission[1] = w->mission[3] = record->iconY;
    }
    const ConstWorldData* continent = w->world < WORLDS ? ConstWorldGetData(w->world) : nullptr;
    const uint32_t* r = w->mission;
    if (continent) {
        const uint32_t c[4] = {continent->originX, continent->originY, continent->width, continent->height};
        const bool overlap = std::max(c[0], r[0]) < std::min(c[2], r[2]) && std::max(c[1], r[1]) < std::min(c[3], r[3]);
        memcpy(w->bounds, overlap ? c : r, sizeof(w->bounds));
    } else {
        memcpy(w->bounds, r, sizeof(w->bounds));
    }
    w->focus = {float(r[0] + r[2]) / 2, float(r[1] + r[3]) / 2};
    w->lastFocus = w->focus;
}

void Create(MapWindow* w) {
    Place(w);
    // A world past the continents' table gives a view that logs and draws
    // nothing: the window keeps its title and frame.
    // The view is not handed the device: its one-time question whether the
    // device draws the chunks' material must be asked outside a sub-frame,
    // and the window's messages (its creation by a key, its prepare step,
    // its 3-D pass) may come inside one. OpenGL ES 3 draws that material.
    w->view = GmMapViewCreate(w->world, 0, nullptr);
    GmMapViewSetMissionRect(w->view, w->mission);
    GmMapViewSetBoundsRect(w->view, {float(w->bounds[0]), float(w->bounds[1]), float(w->bounds[2]),
                                     float(w->bounds[3])});
    const ConstMissionData* record = GmMapGetRecord(GmMapGetCurrentMap());
    GmMapViewSetTrailVisible(w->view, GmMapUsesTrail(MissionCliGetMap(), record ? record->flags : 0));
    GmMapViewSetAmount(w->view, 1.0f);
    GmMapViewSetTransparency(w->view, 1.0f);
    w->arrow = ArrowCreate();
    FrameSetMouseFlags(w->frame, MOUSE_FLAGS, 0);
    FrameRegisterMsg(w->frame, FRAME_MSG_PREPARE);
    FrameRegisterHotkey(w->frame, KEY_ZOOM_IN, 0);
    FrameRegisterHotkey(w->frame, KEY_ZOOM_OUT, 0);
    FrameEnableRender3D(w->frame, true);
    FrameSetPosition(w->frame, {0, DEFAULT_WIDTH / 2, DEFAULT_HEIGHT / 2, DEFAULT_WIDTH / 2, DEFAULT_HEIGHT / 2});
    SetCenter(w, GetFocus(w), true);
    LogWrite(LOG_DEBUG, "Map window: world %u, mission rect %u %u %u %u, bounds %u %u %u %u", w->world,
             w->mission[0], w->mission[1], w->mission[2], w->mission[3], w->bounds[0], w->bounds[1], w->bounds[2],
             w->bounds[3]);
}

void Destroy(MapWindow* w) {
    GmMapViewDestroy(w->view);
    if (w->arrow)
        GrModelClose(w->arrow);
    FrameUnregisterMsg(w->frame, FRAME_MSG_PREPARE);
    FrameUnregisterHotkeys(w->frame);
    delete w;
}

// The shown rectangle follows the camera before the view streams its
// chunks and draws.
void UpdateRects(MapWindow* w) {
    if (w->size.x <= 0 || w->size.y <= 0)
        return;
    const MathRect v = GmMapVisibleRect(Centre(*w), w->size, Zoom(*w));
    GmMapViewSetVisibleRect(w->view, v);
    GmMapViewSetViewRect(w->view, v);
}

void Prepare(MapWindow* w, float t) {
    if (!std::isfinite(t) || t < 0)
        t = 0;
    const MathVec2 f = GetFocus(w);
    const float dx = f.x - w->lastFocus.x, dy = f.y - w->lastFocus.y;
    const bool moved = dx * dx + dy * dy > 0.0004f;
    w->lastFocus = f;
    w->holdFollow = std::max(0.0f, w->holdFollow - t);
    SmoothDamp2Step(&w->smooth, t);
    if (w->dragging) {
        if (moved)
            w->holdFollow = 1;
    } else if (moved && w->holdFollow == 0) {
        SetCenter(w, f, false);
    }
    GmMapViewSetPlayerPosition(w->view, f);
    UpdateRects(w);
    GmMapViewUpdate(w->view, t);
}

void Render(MapWindow* w) {
    if (w->size.x <= 0 || w->size.y <= 0)
        return;
    UpdateRects(w);
    GmMapViewSetTransparency(w->view, FrameGetOpacity(w->frame));
    GmMapViewDraw(w->view, FrameGetDevice());
    GmMapViewDrawQuestMarker(w->view, FrameGetDevice());
    ArrowDraw(w, GmMapVisibleRect(Centre(*w), w->size, Zoom(*w)), w->lastFocus);
}

void PanBy(MapWindow* w, MathVec2 d) {
    SetCenter(w, {w->smooth.value[0] + d.x, w->smooth.value[1] + d.y}, true);
}

void OnMouseMove(MapWindow* w, const FrameMouseRec& m) {
    const MathVec2 p = {m.x, m.y};
    if (!w->dragging)
        return;
    if (m.buttonState & 0x1) {
        const float z = Zoom(*w);
        const MathVec2 c = Centre(*w);
        const MathVec2 a = GmMapScreenToMap(w->lastPointer, w->size, z, c);
        const MathVec2 b = GmMapScreenToMap(p, w->size, z, c);
        PanBy(w, {a.x - b.x, a.y - b.y});
        LogWrite(LOG_DEBUG, "Map window: centre %.1f %.1f", double(w->smooth.value[0]), double(w->smooth.value[1]));
    } else if (m.buttonState & (FRAME_MOUSE_RIGHT | FRAME_MOUSE_MIDDLE)) {
        SetZoom(w, Zoom(*w) + (p.y - w->lastPointer.y) * GM_MAP_ZOOM_DRAG);
    }
    w->lastPointer = p;
}

void OnWheel(MapWindow* w, const FrameMouseRec& m, bool horizontal) {
    float delta;
    memcpy(&delta, &m.button, sizeof(delta));
    if (!std::isfinite(delta))
        return;
    if (m.mods & MODIFIER_PAN) {
        PanBy(w, horizontal ? MathVec2{delta, 0} : MathVec2{0, -delta});
        return;
    }
    if (!horizontal)
        SetZoom(w, Zoom(*w) + delta / GM_MAP_ZOOM_WHEEL_UNIT);
}

}  // namespace

int32_t GmMapWindowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_MOUSE_NDC;
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_CREATE: {
            auto* w = new MapWindow;
            w->frame = hdr.frameId;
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
    MapWindow* w = WindowOf(hdr);
    if (!w)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case FRAME_MSG_PREPARE:
            if (data)
                Prepare(w, static_cast<const FramePrepareRec*>(data)->elapsed);
            break;
        case FRAME_MSG_RENDER_3D:
            Render(w);
            return 1;
        case FRAME_MSG_LAYOUT:
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data)) {
                w->size = {rec->clientWidth, rec->clientHeight};
                SetCenter(w, {w->smooth.target[0], w->smooth.target[1]}, true);
            }
            break;
        case FRAME_MSG_CHAR:
            if (const auto* rec = static_cast<const FrameKeyCodeRec*>(data)) {
                if (rec->key == KEY_ZOOM_IN)
                    SetZoom(w, Zoom(*w) + GM_MAP_ZOOM_KEY_STEP);
                else if (rec->key == KEY_ZOOM_OUT)
                    SetZoom(w, Zoom(*w) - GM_MAP_ZOOM_KEY_STEP);
            }
            break;
        case FRAME_MSG_MOUSE_DOWN:
            if (const auto* m = static_cast<const FrameMouseRec*>(data)) {
                w->dragging = true;
                w->lastPointer = {m->x, m->y};
                char16_t path[FILE_ID_MAX_PATH];
                FileIdToPath(CURSOR_DRAG, path);
                FrameSetCursorImage(hdr.frameId, path, {6, 6});
            }
            break;
        case FRAME_MSG_MOUSE_MOVE:
            if (const auto* m = static_cast<const FrameMouseRec*>(data))
                OnMouseMove(w, *m);
            break;
        case FRAME_MSG_MOUSE_UP:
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
        case MSG_GET_STATE:
            if (auto* state = static_cast<GmMapWindowState*>(out)) {
                state->world = w->world;
                memcpy(state->mission, w->mission, sizeof(state->mission));
                memcpy(state->bounds, w->bounds, sizeof(state->bounds));
                state->zoom = Zoom(*w);
                state->size = w->size;
                state->centre = Centre(*w);
                state->target = {w->smooth.target[0], w->smooth.target[1]};
                state->dragging = w->dragging;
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
    if (!frame || !FrameHasClass(frame, GmMapWindowProc))
        return false;
    FrameSend(frame, MSG_GET_STATE, nullptr, state);
    return true;
}
