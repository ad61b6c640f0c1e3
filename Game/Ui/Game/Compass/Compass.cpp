// The compass frame (see Compass.h).
#include "Game/Ui/Game/Compass/Compass.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Game/Compass/CompassBatch.h"
#include "Game/Ui/Game/Compass/CompassBatchModel.h"
#include "Game/Ui/Game/Compass/CompassButtons.h"
#include "Game/Ui/Game/Compass/CompassDots.h"
#include "Game/Ui/Game/Compass/CompassFlags.h"
#include "Game/Ui/Game/Compass/CompassMarkers.h"
#include "Game/Ui/Game/Compass/CompassGeom.h"
#include "Game/Ui/Game/Compass/CompassPings.h"
#include "Game/Ui/Game/Compass/CompassStrokes.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/View/GmViewHud.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kTexOp = 7;
// Art layers whose colour and alpha the model's colour modulates (as the
// glyph pages'), so one white picture serves every tint.
constexpr uint32_t kTintedLayer = 0x1A;
constexpr uint32_t kNoFlag = COMPASS_FLAGS;  // no flag is being placed
constexpr uint32_t kLayerUnder = 4, kLayerRim = 5, kLayerOver = 8;
constexpr uint32_t kLayersMoving = (1u << kLayerUnder) | (1u << kLayerOver);
constexpr uint32_t kLayersAll = kLayersMoving | (1u << kLayerRim);
// A second press of a flag key within this time clears the flag; a single
// press picks the flag up once it has passed.
constexpr uint32_t kKeyTimer = 0;
constexpr float kDoublePress = 0.2f;
constexpr float kMapUnit = 96.0f;  // world units of a map unit
// Changes smaller than this (in frame units) are not worth a repaint.
constexpr float kStill = 0.25f;
// What a compass shows, for tests (a private id out of the controls' range).
constexpr uint32_t kMsgGetShown = 0x7EC40E01;
// The canvas asks its compass to draw the compass's model (private).
constexpr uint32_t kMsgDrawCanvas = 0x7EC40E02;
// The canvas: the compass's child that draws the compass's one model of
// strokes and markers (code 0 is the quest burst's).
constexpr uint32_t kCanvasCode = 1;
constexpr uint32_t kIconTexFlags = 0x70;
constexpr uint32_t kArrowSort = 12;  // over the ribbon and the markers
constexpr uint32_t kFaceColor = 0xFFFFFF, kRingColor = 0xFFFF00;

// The tooltips of the flag buttons: which one shows, and their texts.
enum : uint32_t {
    kTipClear = 0,         // the clear button
    kTipPlaced = 1,        // a flag that stands
    kTipParty = 2,         // the party's flag
    kTipPartyCommand = 3,  // the party's flag, commanding the party's heroes and henchmen
    kTipHero1 = 4,         // heroes 1 to 3: 4 to 6
    kTipNone = 7,
};
constexpr uint32_t kTextClear = 24, kTextPlaced = 51741, kTextParty = 50495, kTextPartyCommand = 51766,
                   kTextHero = 50496;
// A marker's tooltip stands this far from the marker, towards the screen's middle.
constexpr float kMarkerTipGap = 12;

struct State {
    FrameId frame = 0;
    MathVec2 heading{0, 1};
    MathVec2 rotation{0, 1};
    SmoothDamp2 centre{0.5f, {0, 0}, {0, 0}, {0, 0}};
    MathRect disc{};
    CompassPings pings;
    std::vector<CompassDot> dots;
    uint32_t ringAgent = 0;
    // The command flags: the one being placed (carried by a drag of type 0
    // that ends at the next press), a flag key waiting for its second press,
    // a drag to begin at the next step, the flag buttons (made once some
    // flag can be used, kept until the compass goes), the button under the
    // pointer, and where each flag stands.
    uint32_t mode = kNoFlag;
    uint32_t pendingKey = kNoFlag;
    bool dragPending = false;
    bool buttons = false;
    uint32_t hover = kNoFlag;
    bool overClear = false;
    bool flagShown[COMPASS_FLAGS] = {};
    MathVec2 flagAt[COMPASS_FLAGS] = {};
    MathVec2 flagsPaintedCentre{0, 0};
    HFrameImageList buttonImages = nullptr;  // 27 of 64 x 64
    HFrameImageList flagImages = nullptr;    // 8 of 32 x 32
    // The strokes on the clock of the compass's steps, and their ribbon.
    CompassStrokes strokes;
    uint32_t clockMs = 0;
    float clockCarry = 0;
    uint32_t ribbonVertices = 0;
    CompassStrokeDraw draw;
    CompassMarkers markers;
    std::vector<CompassMarkerShown> markersShown;
    // The tooltip the flag buttons show, and the marker under a carried
    // flag, whose text the tooltip shows meanwhile.
    uint32_t tipState = kTipNone;
    uint32_t hoverMarker = 0;
    // The strokes' ribbon and the markers' icons, built each step into the
    // one model the canvas draws; the icon each marker's cell holds.
    FrameId canvas = 0;
    CompassBatch batch;
    std::unique_ptr<CompassBatchModel> batchModel;
    std::map<uint32_t, uint32_t> iconInCell;
    // While the compass is locked north-up, the followed agent's arrow
    // points where the camera looks, at the agent's place on the disc.
    HGrModel arrow = nullptr;
    bool arrowShown = false;
    MathVec2 arrowAt{0, 0};
};

bool MarkerLookup(uint32_t id, CompassMarkerRecord* out) {
    const CompassWorld& w = CompassGetWorld();
    return w.marker && w.marker(id, out);
}

bool MarkerVisibleHere(const CompassMarkerRecord& r) {
    const CompassWorld& w = CompassGetWorld();
    return !w.markerVisibleHere || w.markerVisibleHere(r.point);
}

void AddMarker(State& s, const CompassMarkerRecord& r) {
    s.markers.Add(r, MarkerVisibleHere(r));
}

bool SameMarkers(const std::vector<CompassMarkerShown>& a, const std::vector<CompassMarkerShown>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].icon != b[i].icon || a[i].alpha != b[i].alpha ||
            std::fabs(a[i].at.x - b[i].at.x) > 0.25f || std::fabs(a[i].at.y - b[i].at.y) > 0.25f)
            return false;
    return true;
}

constexpr uint32_t kRingRed = 0xFFFF0000;  // a click's ping and a party member's

// The strokes' points for this step's ribbon.
void UpdateRibbon(State& s) {
    s.strokes.Gather(s.disc, MathVec2{s.centre.value[0], s.centre.value[1]}, s.rotation, s.clockMs, &s.draw);
}

// The frame's content layers hold quad models placed at their frame's
// origin, so the ribbon and the marker pages, one model of coloured
// vertices, are drawn by the canvas in the compass's rectangle.
//
// The dots and the ribbon are coloured by their vertices over a white
// texture: a material over the dot art of the frames' cache changed how the
// frames drew that art.
HGrMaterial WhiteMaterial(uint32_t op, uint32_t sort) {
    const uint32_t white = 0xFFFFFFFF;
    HGrTexture texture = GrBuildSolidColorTexture(&white);
    if (!texture)
        return nullptr;
    const uint32_t layerFlags = 0x42;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &layerFlags, nullptr, nullptr, 0x20003E0, sort);
    GrTextureClose(texture);
    return material;
}

int32_t CompassCanvasProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        // Drawn by its own step within its rectangle (clipped to it).
        *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_MOUSE_NDC;
        break;
    case FRAME_MSG_RENDER_3D:
        if (const FrameId compass = FrameGetParent(hdr.frameId))
            FrameSend(compass, kMsgDrawCanvas, data, nullptr);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The arrow: a chevron pointing up, 32 units wide, its tip 20.5 above its
// place and its wings 11.5 below, drawn white.
HGrModel ArrowModel() {
    struct Vertex {
        float x, y, z, s, t;
    };
    const Vertex vertices[4] = {{0, 20.5f, 0, 0.5f, 0}, {-16, -11.5f, 0, 0, 1}, {0, -1.5f, 0, 0.5f, 0.7f},
                                {16, -11.5f, 0, 1, 1}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, 6, indices, 0);
    HGrMaterial material = WhiteMaterial(7, kArrowSort);
    const HandleRec* geometry = HandleRecOf(geoset);
    HGrModel model = geoset && material ? GrModelCreate(1, &geometry, &material, nullptr, nullptr) : nullptr;
    if (geoset)
        GrGeosetClose(geoset);
    if (material)
        GrMaterialClose(material);
    if (model)
        GrModelSetLayer(model, 6);
    return model;
}

// The arrow at its place, turned by the heading (h.y, h.x; -h.x, h.y) and
// scaled with the disc.
void PlaceArrow(const State& s) {
    const float k = CompassDiscSize(s.disc) * 0.6f / 256;
    const MathVec2 h = s.heading;
    const GrMatrixRow row0 = {h.y * k, h.x * k, 0, s.arrowAt.x}, row1 = {-h.x * k, h.y * k, 0, s.arrowAt.y},
                      row2 = {0, 0, 1, 0};
    GrMatrix m;
    GrMatrixFromRows(&m, row0, row1, row2);
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformSetMatrix(GR_TRANSFORM_WORLD, m);
    GrModelSetTransform(s.arrow, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}

void DrawCanvas(const State& s) {
    const HGrDevice device = FrameGetDevice();
    HGrModel models[2];
    uint32_t count = 0;
    if (s.batchModel && s.batchModel->Model() && s.batchModel->PartsShown())
        models[count++] = s.batchModel->Model();
    if (s.arrow && s.arrowShown)
        models[count++] = s.arrow;
    if (!device || !count || !s.canvas)
        return;
    const MathRect r = FrameGetClientRect(s.canvas);
    const float w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (!(w > 0 && h > 0))
        return;
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, {0, 0, w, h}, 1);
    for (uint32_t i = 0; i < count; ++i)
        GrModelCaptureTransform(models[i]);
    GrDevDrawModels(device, count, models, 0);
    GrDevFlush(device);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
}

// Each marker's icon into its page cell, once per icon (the cell is the
// marker's for good), tinted by the marker's colour adjustment.
void CopyIcons(State& s, const std::vector<CompassMarkerShown>& shown) {
    for (const CompassMarkerShown& m : shown) {
        uint32_t& copied = s.iconInCell[m.id];
        HGrTexture page = s.batchModel->PageTexture(m.cell / COMPASS_MARKER_PAGE_ICONS);
        if (copied == m.icon || !page)
            continue;
        copied = m.icon;  // tried once, whether or not the file loads
        CompassMarkerRecord r;
        if (!MarkerLookup(m.id, &r))
            continue;
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(m.icon, path);
        HGrTexture icon = GrTextureCreateFromFile(path, kIconTexFlags);
        if (!icon)
            continue;
        if (r.colourAdjust)
            if (const float* adjust = ConstColorGetTeamColorAdjust(r.colourAdjust))
                GrTextureAdjustColors(icon, adjust[0], adjust[1], adjust[2], adjust[3], adjust[4]);
        const uint32_t k = m.cell % COMPASS_MARKER_PAGE_ICONS, cell[4] = {0, 0, 32, 32};
        GrTextureBlt(page, {32 * (k & 3), 32 * (k >> 2)}, icon, cell, 0, 0);
        GrTextureClose(icon);
    }
}

// This step's ribbon and markers into the model; the canvas covers the
// compass.
void UpdateModel(State& s) {
    static const std::vector<CompassDot> kNoDots;
    // The dots stay on the compass's own layer for now (as the screen has
    // always shown them).
    CompassBatchBuild(kNoDots, s.markersShown, s.markers.Pages(), s.draw, s.disc, &s.batch);
    s.ribbonVertices = uint32_t(s.batch.ribbon.vertices.size());
    if (s.canvas) {
        const MathRect client = FrameGetClientRect(s.frame), now = FrameGetClientRect(s.canvas);
        const float w = client.x1 - client.x0, h = client.y1 - client.y0;
        if (std::fabs(now.x1 - now.x0 - w) > 0.01f || std::fabs(now.y1 - now.y0 - h) > 0.01f)
            FrameSetRect(s.canvas, {0, 0}, {w, h});
    }
    if (!s.batchModel)
        return;
    const float size = CompassDiscSize(s.disc);
    s.batchModel->Upload(s.batch, {s.disc.x0 - size, s.disc.y0 - size, s.disc.x1 + size, s.disc.y1 + size});
    CopyIcons(s, s.markersShown);
}

HFrameImageList ImageList(uint32_t format, FrameImageDims image, FrameImageDims art, uint32_t file, uint32_t count) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(file, path);
    return FrameImageListCreate(format, kTexOp, 18, image, art, path, count);
}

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

void AddImage(FrameId frame, HFrameImageList list, uint32_t index, const MathRect& rect, uint32_t layer) {
    if (!list)
        return;
    HGrModel model = nullptr;
    FrameAddImageListModel(frame, rect, list, index, layer, &model);
    if (model)
        GrModelClose(model);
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

void EndFlagDrag(const State& s);
void RepaintFlags(State& s);

bool Finite(MathVec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void Prepare(State& s, float dt) {
    const CompassWorld& w = CompassGetWorld();
    if (s.dragPending) {
        // The flag picked on a button or by its key follows the pointer
        // until the next left press drops it.
        // A drag of this compass still going ends first, without letting
        // the new flag go.
        s.dragPending = false;
        const uint32_t mode = s.mode;
        EndFlagDrag(s);
        s.mode = mode;
        FrameDragBegin(s.frame, 0, FRAME_DRAG_CLICK_TO_END, 0, nullptr, 0);
        FrameInvalidateLayers(s.frame, kLayersAll);
    }
    if (!s.buttons && CompassFlagsUsable(w)) {
        s.buttons = true;
        FrameInvalidateLayers(s.frame, kLayersAll);
    }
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

    // The strokes' clock runs with the steps, in whole milliseconds.
    float ms = s.clockCarry + (std::isfinite(dt) && dt > 0 ? std::min(dt, 60.0f) * 1000 : 0);
    const uint32_t elapsed = uint32_t(ms);
    s.clockCarry = ms - float(elapsed);
    s.clockMs += elapsed;
    const bool hadStrokes = !s.strokes.Empty();
    s.strokes.Update(elapsed, [&w](uint32_t id, const CompassKnot* knots, uint32_t count) {
        if (w.sendKnots)
            w.sendKnots(id, knots, count);
    });
    if (hadStrokes || !s.strokes.Empty())
        UpdateRibbon(s);

    std::vector<CompassDot> dots;
    CompassCollectDots(w, s.disc, Centre(s), s.rotation, locked, &dots);
    const uint32_t ring = w.observing && w.observing() ? followed : (w.target ? w.target() : 0);
    if (!SameDots(dots, s.dots) || ring != s.ringAgent) {
        s.dots.swap(dots);
        s.ringAgent = ring;
        repaint = true;
    }
    std::vector<CompassMarkerShown> markers;
    s.markers.Update(s.disc, Centre(s), s.rotation, MarkerLookup, &markers);
    // Markers are drawn by the canvas's model, rebuilt each step: the
    // frame's own layers hold nothing of them to repaint.
    if (!SameMarkers(markers, s.markersShown))
        s.markersShown.swap(markers);
    // The flags on the disc move with the centre and the rotation.
    if (std::any_of(std::begin(s.flagShown), std::end(s.flagShown), [](bool b) { return b; }) &&
        Moved(Centre(s), s.flagsPaintedCentre, kStill * 4))
        repaint = true;
    // The followed agent's arrow while locked north-up.
    MathVec2 at;
    s.arrowShown = locked && followed && AgentPoint(followed, &at) && CompassDiscSize(s.disc) > 0;
    if (s.arrowShown) {
        const float k = COMPASS_RIM / COMPASS_RANGE;
        const MathVec2 v{(at.x - Centre(s).x) * k, (at.y - Centre(s).y) * k};
        const MathVec2 r = s.rotation;
        s.arrowAt = {(v.x * r.y - v.y * r.x + 0.5f) * (s.disc.x1 - s.disc.x0),
                     (v.y * r.y + v.x * r.x + 0.5f) * (s.disc.y1 - s.disc.y0) + s.disc.y0};
        if (s.arrow)
            PlaceArrow(s);
    }
    UpdateModel(s);
    if (repaint)
        FrameInvalidateLayers(s.frame, kLayersMoving);
}

// A flag stands where the server last put it: on the disc and, through
// the world, on the ground. A point for an agent that is not one of the
// player's first seven heroes (a hero that has left, or a server's mistake)
// changes nothing.
void SetFlag(State& s, uint32_t agent, const CharPoint& point) {
    const CompassWorld& w = CompassGetWorld();
    const uint32_t f = CompassFlagOfAgent(w, agent);
    if (f >= COMPASS_FLAGS) {
        LogWrite(LOG_ERROR, "Compass: a flag point for agent %u, who is none of the player's heroes, is ignored",
                 agent);
        return;
    }
    s.flagShown[f] = std::isfinite(point.x) && std::isfinite(point.y);
    if (s.flagShown[f])
        s.flagAt[f] = {point.x, point.y};
    if (w.placeFlag)
        w.placeFlag(f, point);
    RepaintFlags(s);
}

void ShowTip(FrameId frame, TextCodedString coded) {
    FrameSetTooltip(frame, 0, UiTipProc, uintptr_t(coded), uint32_t(TextCodedLength(coded) + 1) * sizeof(TextWord));
}

// The flag buttons' tooltip for the button under the pointer: the clear
// button's, a standing flag's, or the flag's own (a hero's with the hero's
// name). An unchanged tip stays; a tip the buttons did not set (a marker's)
// is left alone when the pointer is on no button.
void UpdateButtonTip(State& s) {
    if (!s.buttons)
        return;
    const CompassWorld& w = CompassGetWorld();
    uint32_t state = kTipNone;
    if (s.overClear)
        state = kTipClear;
    else if (s.hover < COMPASS_FLAG_BUTTONS && CompassIsFlagPlaced(w, s.hover))
        state = kTipPlaced;
    else if (s.hover == 0)
        state = w.partyCommandable && w.partyCommandable() ? kTipPartyCommand : kTipParty;
    else if (s.hover < COMPASS_FLAG_BUTTONS)
        state = kTipHero1 + s.hover - 1;
    if (state == kTipNone) {
        if (s.tipState != kTipNone)
            FrameClearTooltip(s.frame);
        s.tipState = kTipNone;
        return;
    }
    if (state == s.tipState && FrameHasTooltip(s.frame))
        return;
    s.tipState = state;
    switch (state) {
    case kTipClear:
        ShowTip(s.frame, TextEncodeId(kTextClear));
        break;
    case kTipPlaced:
        ShowTip(s.frame, TextEncodeId(kTextPlaced));
        break;
    case kTipParty:
    case kTipPartyCommand:
        ShowTip(s.frame, TextEncodeId(state == kTipParty ? kTextParty : kTextPartyCommand));
        break;
    default: {
        const uint32_t agent = CompassHeroAgent(w, state - kTipHero1 + 1);
        TextCodedString name = agent && w.agentName ? w.agentName(agent) : nullptr;
        if (name && name[0] && !TextValidateCoded(name)) {
            LOG_ONCE(LOG_ERROR, "Compass: hero agent %u has a name that is not valid; shown without it", agent);
            name = nullptr;
        }
        // Without a name the hero's text gets the empty literal in its place.
        ShowTip(s.frame, name && name[0] ? TextEncode(kTextHero, {TextParam::Coded(10, name)})
                                         : TextEncode(kTextHero, {TextParam::Str(7, u"")}));
        break;
    }
    }
    // Beside the buttons, towards the screen's middle.
    const float size = CompassDiscSize(s.disc);
    if (FrameGetOuterRect(s.frame).x0 > FrameGetScreenSize().x / 4)
        FrameSetTooltipPlacement(s.frame, FRAME_TIP_TOP | FRAME_TIP_RIGHT, FRAME_TIP_BOTTOM | FRAME_TIP_LEFT,
                                 {size / 4, size / 10});
    else
        FrameSetTooltipPlacement(s.frame, FRAME_TIP_TOP | FRAME_TIP_LEFT, FRAME_TIP_BOTTOM | FRAME_TIP_RIGHT,
                                 {-size / 4, size / 10});
}

void RepaintFlags(State& s) {
    FrameInvalidateLayers(s.frame, kLayersAll);
    UpdateButtonTip(s);
}

// While a flag is carried over the compass, the marker under the pointer
// lights and its text is the tooltip, beside the marker towards the
// screen's middle.
void MarkerTip(State& s, MathVec2 p) {
    MathVec2 at{0, 0};
    const uint32_t m = Finite(p) ? s.markers.FindNearest(s.disc, p, &at) : 0;
    s.markers.SetHighlight(m);
    if (m == s.hoverMarker)
        return;
    s.hoverMarker = m;
    const CompassWorld& w = CompassGetWorld();
    const TextCodedString text = m && w.markerText ? w.markerText(m) : nullptr;
    // The text is the server's: one that is not valid coded text is no tip.
    if (text && text[0] && !TextValidateCoded(text))
        LOG_ONCE(LOG_ERROR, "Compass: marker %u has a text that is not valid; no tooltip", m);
    if (!text || !text[0] || !TextValidateCoded(text)) {
        FrameClearTooltip(s.frame);
        s.tipState = kTipNone;
        return;
    }
    ShowTip(s.frame, text);
    s.tipState = kTipNone;  // the buttons' tip, if any, is gone
    const MathRect outer = FrameGetOuterRect(s.frame);
    const MathVec2 screen = FrameGetScreenSize();
    const bool left = outer.x0 < screen.x / 2, upper = outer.y0 > screen.y / 2;
    const uint32_t anchor = (upper ? FRAME_TIP_TOP : FRAME_TIP_BOTTOM) | (left ? FRAME_TIP_LEFT : FRAME_TIP_RIGHT);
    // The offset runs from the anchor's corner of the frame.
    const MathVec2 corner{left ? 0 : outer.x1 - outer.x0, upper ? outer.y1 - outer.y0 : 0};
    const MathVec2 tip{at.x + (left ? kMarkerTipGap : -kMarkerTipGap), at.y + (upper ? -kMarkerTipGap : kMarkerTipGap)};
    FrameSetTooltipPlacement(s.frame, anchor, FRAME_TIP_BOTTOM | FRAME_TIP_LEFT, {tip.x - corner.x, tip.y - corner.y});
}

void EndMarkerTip(State& s) {
    if (s.hoverMarker)
        FrameClearTooltip(s.frame);
    s.hoverMarker = 0;
    s.markers.SetHighlight(0);
}

// Ends the drag carrying a flag, when this compass carries one.
void EndFlagDrag(const State& s) {
    if (FrameIsDragActive() && FrameGetDragSource() == s.frame)
        FrameDragCancel();
}

void StopPlacing(State& s) {
    s.mode = kNoFlag;
    RepaintFlags(s);
    EndFlagDrag(s);
}

// The button under a point: 0 to 3, or none (also on the clear button,
// which sets *onClear while some flag stands); *disabled when the button's
// flag cannot be used, or nothing stands for the clear button to clear.
uint32_t ButtonHit(const State& s, MathVec2 p, bool* onClear, bool* disabled) {
    const CompassWorld& w = CompassGetWorld();
    *onClear = *disabled = false;
    const uint32_t b = CompassButtonAt(CompassDiscSize(s.disc), p);
    if (b == COMPASS_BUTTON_CLEAR) {
        *onClear = CompassAnyFlagPlaced(w);
        *disabled = !*onClear;
        return kNoFlag;
    }
    if (b < COMPASS_FLAG_BUTTONS)
        *disabled = !CompassFlagAvailable(w, b);
    return b;
}

// The pointer moved over the frame: the button under it lights. A button
// whose flag cannot be used lights nothing.
void Hover(State& s, MathVec2 p) {
    if (!s.buttons)
        return;
    bool onClear, disabled;
    uint32_t b = ButtonHit(s, p, &onClear, &disabled);
    if (disabled && b < COMPASS_FLAGS)
        b = kNoFlag;
    if (b != s.hover || onClear != s.overClear) {
        s.hover = b;
        s.overClear = onClear;
        RepaintFlags(s);
    }
}

// A left button's release on the compass: on a flag button the flag is
// picked up (or put back when it was being placed), on the clear button
// every flag is taken away, elsewhere a carried flag is let go.
void ReleaseStroke(State& s, MathVec2 p) {
    if (!s.strokes.Drawing())
        return;
    MathVec2 ping;
    // A click without a stroke shows as a red ping, here as at the others'.
    if (s.strokes.Release(CompassDiscToWorld(s.disc, p, Centre(s), s.rotation), s.clockMs, &ping) &&
        s.pings.Add(ping, kRingRed)) {
        const CompassWorld& w = CompassGetWorld();
        if (w.playPingSound && FrameIsShownInTree(s.frame))
            w.playPingSound();
        FrameInvalidateLayers(s.frame, kLayersMoving);
    }
}

void MouseUp(State& s, MathVec2 p) {
    s.pendingKey = kNoFlag;
    FrameKillTimer(s.frame, kKeyTimer);
    if (!s.buttons) {
        ReleaseStroke(s, p);
        return;
    }
    bool onClear, disabled;
    const uint32_t b = ButtonHit(s, p, &onClear, &disabled);
    if (disabled) {
        s.mode = kNoFlag;
    } else {
        if (onClear)
            CompassClearFlag(CompassGetWorld(), COMPASS_FLAGS);
        else if (b == kNoFlag)
            EndFlagDrag(s);
        else if (s.mode == kNoFlag)
            s.dragPending = true;
        s.mode = b;
    }
    RepaintFlags(s);
    ReleaseStroke(s, p);
}

// A left press on the disc, off the buttons, begins a stroke.
void MouseDown(State& s, MathVec2 p) {
    if (s.buttons && CompassButtonAt(CompassDiscSize(s.disc), p) != kNoFlag)
        return;
    if (CompassHitTest(s.disc, p))
        s.strokes.Press(CompassDiscToWorld(s.disc, p, Centre(s), s.rotation), s.clockMs);
}

// A carried flag placed at a point of the disc.
void PlaceOnDisc(State& s, MathVec2 p) {
    if (s.mode != kNoFlag && CompassHitTest(s.disc, p)) {
        const MathVec2 at = CompassDiscToWorld(s.disc, p, Centre(s), s.rotation);
        CompassSendFlag(CompassGetWorld(), s.mode, {at.x, at.y, 0, 0});
    }
    s.mode = kNoFlag;
}

// The drag carrying a flag dropped on the compass: the second press of a
// double click on a flag button takes that flag away; on the clear button
// every flag goes; on a flag button the flag carried is put back (its own
// button) or changed for that one; elsewhere on the disc the flag is placed.
void Drop(State& s, const FrameDragRec& d) {
    const MathVec2 p{d.x, d.y};
    bool onClear = false, disabled = false;
    const uint32_t b = s.buttons && Finite(p) ? ButtonHit(s, p, &onClear, &disabled) : kNoFlag;
    if (disabled) {
        s.mode = kNoFlag;
    } else if (d.doubleClick && b < COMPASS_FLAGS) {
        CompassClearFlag(CompassGetWorld(), b);
        s.mode = kNoFlag;
    } else if (onClear) {
        CompassClearFlag(CompassGetWorld(), COMPASS_FLAGS);
        s.mode = kNoFlag;
    } else if (b < COMPASS_FLAGS) {
        if (s.mode == b) {
            s.mode = kNoFlag;
        } else {
            s.dragPending = true;
            s.mode = b;
        }
    } else if (Finite(p)) {
        // A flag dropped on a marker stands on the marker's point.
        MathVec2 at;
        CompassMarkerRecord r;
        if (const uint32_t m = s.markers.FindNearest(s.disc, p, &at); !m) {
            PlaceOnDisc(s, p);
        } else {
            if (s.mode != kNoFlag && MarkerLookup(m, &r))
                CompassSendFlag(CompassGetWorld(), s.mode, {r.point.x, r.point.y, 0, 0});
            s.mode = kNoFlag;
        }
    } else {
        s.mode = kNoFlag;
    }
    RepaintFlags(s);
}

// A flag key: one press picks the flag up once the double-press time has
// passed (or puts it back when it is being placed); a second press of the
// same key within that time takes the flag away when it stands. The cancel
// value lets a carried flag go.
void FlagKey(State& s, uintptr_t value) {
    if (!s.buttons)
        return;
    if (value == kNoFlag) {
        FrameKillTimer(s.frame, kKeyTimer);
        if (s.mode != kNoFlag)
            StopPlacing(s);
        s.pendingKey = kNoFlag;
        return;
    }
    const CompassWorld& w = CompassGetWorld();
    if (value > kNoFlag || !CompassFlagAvailable(w, uint32_t(value)))
        return;
    const uint32_t f = uint32_t(value);
    FrameKillTimer(s.frame, kKeyTimer);
    if (s.pendingKey != f) {
        FrameSetTimer(s.frame, kKeyTimer, kDoublePress);
        s.pendingKey = f;
        return;
    }
    if (CompassIsFlagPlaced(w, f)) {
        CompassClearFlag(w, f);
        StopPlacing(s);
    }
    s.pendingKey = kNoFlag;
}

void KeyTimer(State& s) {
    if (s.pendingKey >= COMPASS_FLAGS)
        return;
    if (s.mode == s.pendingKey) {
        StopPlacing(s);
    } else {
        if (s.mode == kNoFlag)
            s.dragPending = true;
        s.mode = s.pendingKey;
        RepaintFlags(s);
    }
    s.pendingKey = kNoFlag;
}

uint32_t CursorOf(uint32_t mode) {
    switch (mode) {
    case 2:
        return COMPASS_CURSOR_HERO2;
    case 3:
        return COMPASS_CURSOR_HERO3;
    case 0:
    case kNoFlag:
        return COMPASS_CURSOR_PARTY;
    default:
        return COMPASS_CURSOR_HERO;
    }
}

void SetCursor(FrameId frame, uint32_t file) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(file, path);
    FrameSetCursorImage(frame, path, {0, 0});
}

void PaintButtons(const State& s) {
    const CompassWorld& w = CompassGetWorld();
    const float size = CompassDiscSize(s.disc);
    bool anyButtonFlag = false;
    for (uint32_t b = 0; b < COMPASS_FLAG_BUTTONS; ++b) {
        const bool placed = CompassIsFlagPlaced(w, b);
        anyButtonFlag |= placed;
        const uint32_t image = CompassButtonImage(
            b, {!CompassFlagAvailable(w, b), s.hover == b, s.mode == b, placed});
        AddImage(s.frame, s.buttonImages, image, CompassButtonRect(size, b), kLayerRim);
    }
    AddImage(s.frame, s.buttonImages, CompassClearImage(anyButtonFlag, s.overClear),
             CompassButtonRect(size, COMPASS_BUTTON_CLEAR), kLayerRim);
}

// Each flag that stands, on the disc (on the range circle when farther).
void PaintFlags(State& s) {
    const MathRect& d = s.disc;
    const float half = CompassDiscSize(d) / 256 * 16;
    for (uint32_t f = 0; f < COMPASS_FLAGS; ++f) {
        if (!s.flagShown[f])
            continue;
        bool inside = false;
        MathVec2 q = CompassWorldToDisc(d, s.flagAt[f], Centre(s), s.rotation, COMPASS_RIM, &inside);
        if (!inside)
            q = CompassDiscClamp(d, q, COMPASS_RIM);
        const uint32_t image = f < COMPASS_FLAG_BUTTONS ? f : 1;
        AddImage(s.frame, s.flagImages, image, Square({q.x, q.y + d.y0}, half), kLayerOver);
    }
    s.flagsPaintedCentre = Centre(s);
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
        s.markers.Update(s.disc, Centre(s), s.rotation, MarkerLookup, &s.markersShown);
    }
    if (!(CompassDiscSize(s.disc) > 0))
        return;
    if (rec.layers & (1u << kLayerUnder)) {
        // The band behind the flag buttons lies under the face.
        if (s.buttons) {
            const float size = CompassDiscSize(disc);
            AddArt(s.frame, COMPASS_ART_BUTTON_RIM, 256, {0, 0, size, size}, kFaceColor, 255, kLayerUnder);
        }
        PaintUnder(s);
    }
    if (rec.layers & (1u << kLayerRim)) {
        const MathVec2 mid{(disc.x0 + disc.x1) / 2, (disc.y0 + disc.y1) / 2};
        AddArt(s.frame, COMPASS_ART_RIM, 128, Square(mid, CompassDiscSize(disc) * (COMPASS_RIM + 0.03f)), kFaceColor,
               255, kLayerRim);
        if (s.buttons)
            PaintButtons(s);
    }
    if (rec.layers & (1u << kLayerOver)) {
        PaintOver(s);
        PaintFlags(s);
    }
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
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_HERO_POINT);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_MINIMAP_DRAW);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_MARKER);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_MAP_MARKED);
        if (const CompassWorld& w = CompassGetWorld(); w.enumMarkers) {
            uint32_t cursor = 0;
            CompassMarkerRecord r;
            while (w.enumMarkers(&cursor, &r) && s->markers.Add(r, MarkerVisibleHere(r))) {
            }
        }
        FrameSetMouseFlags(hdr.frameId, 8, 0);
        // The ribbon under the dots, the markers over them (the model's
        // sort groups).
        s->batchModel = std::make_unique<CompassBatchModel>(WhiteMaterial(7, 10), WhiteMaterial(4, 4));
        s->arrow = ArrowModel();
        s->canvas = FrameCreate(hdr.frameId, 0, kCanvasCode, CompassCanvasProc, 0, nullptr);
        if (s->canvas)
            FrameSetMouseFlags(s->canvas, 0, 0xFFFFFFFF);
        // The button art is 512 x 256, eight pictures a row.
        s->buttonImages = ImageList(2, {64, 64}, {512, 256}, COMPASS_ART_BUTTONS, COMPASS_BUTTON_IMAGES);
        s->flagImages = ImageList(17, {32, 32}, {128, 64}, COMPASS_ART_FLAGS, COMPASS_FLAGS);
        // Flags placed before the compass was made stand already.
        for (uint32_t f = 0; f < COMPASS_FLAGS; ++f)
            if (CharPoint flag; CompassFlagPoint(CompassGetWorld(), f, &flag) && std::isfinite(flag.x) &&
                                std::isfinite(flag.y))
                SetFlag(*s, f ? CompassHeroAgent(CompassGetWorld(), f) : 0, flag);
        return 1;
    case FRAME_MSG_DESTROY:
        if (s) {
            EndFlagDrag(*s);
            for (HFrameImageList list : {s->buttonImages, s->flagImages})
                if (list)
                    FrameImageListClose(list);
            s->batchModel.reset();
            if (s->arrow)
                GrModelClose(s->arrow);

        }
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
        if (const auto* rec = static_cast<const FrameHitTestRec*>(data); rec && rec->result) {
            const MathVec2 p{rec->x, rec->y};
            const bool button = s->buttons && (s->hover != kNoFlag || s->overClear ||
                                               CompassButtonBand(CompassDiscSize(s->disc), p));
            *rec->result =
                button || CompassHitTest(s->disc, p) || s->markers.FindNearest(s->disc, p, nullptr) ? 1 : 0;
        }
        return 1;
    case FRAME_MSG_MOUSE_MOVE:
        if (const auto* rec = static_cast<const FrameMouseRec*>(data); rec && Finite({rec->x, rec->y})) {
            Hover(*s, {rec->x, rec->y});
            if (s->strokes.Drawing())
                s->strokes.Drag(CompassDiscToWorld(s->disc, {rec->x, rec->y}, Centre(*s), s->rotation), s->clockMs);
        }
        return 1;
    case FRAME_MSG_MOUSE_DOWN:
        if (const auto* rec = static_cast<const FrameMouseRec*>(data);
            rec && rec->button == 0 && Finite({rec->x, rec->y}))
            MouseDown(*s, {rec->x, rec->y});
        return 1;
    case FRAME_MSG_MOUSE_OVER:
        if (!data && s->buttons) {
            s->hover = kNoFlag;
            s->overClear = false;
            RepaintFlags(*s);
        }
        return 1;
    case FRAME_MSG_MOUSE_UP:
        if (const auto* rec = static_cast<const FrameMouseRec*>(data);
            rec && rec->button == 0 && Finite({rec->x, rec->y}))
            MouseUp(*s, {rec->x, rec->y});
        return 1;
    case FRAME_MSG_TIMER:
        if (const auto* rec = static_cast<const FrameTimerRec*>(data); rec && rec->id == kKeyTimer)
            KeyTimer(*s);
        return 1;
    case FRAME_MSG_DRAG_OVER:
        if (const auto* rec = static_cast<const FrameDragRec*>(data); rec && rec->type == 0) {
            if (rec->resultOut)
                *rec->resultOut = 1;
            if (Finite({rec->x, rec->y}))
                Hover(*s, {rec->x, rec->y});
            MarkerTip(*s, {rec->x, rec->y});
        }
        return 1;
    case FRAME_MSG_DRAG_TARGET:
        if (!data)
            EndMarkerTip(*s);
        return 1;
    case FRAME_MSG_DROP:
        if (const auto* rec = static_cast<const FrameDragRec*>(data); rec && rec->type == 0)
            Drop(*s, *rec);
        return 1;
    case FRAME_MSG_DRAG_MOVE:
        // The pointer shows the flag carried, or that nothing here takes it.
        if (const auto* rec = static_cast<const FrameDragRec*>(data); rec && rec->type == 0)
            SetCursor(hdr.frameId, rec->result ? CursorOf(s->mode) : uint32_t(COMPASS_CURSOR_NO_DROP));
        return 1;
    case FRAME_MSG_DRAG_END:
        if (const auto* rec = static_cast<const FrameDragRec*>(data); rec && rec->type == 0) {
            FrameClearCursor(hdr.frameId);
            EndMarkerTip(*s);
            if (!rec->result && s->mode != kNoFlag) {
                s->mode = kNoFlag;
                RepaintFlags(*s);
            }
        }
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
    case CHAR_MSG_MARKER:
        // The data value is the marker's id.
        if (CompassMarkerRecord r; MarkerLookup(uint32_t(reinterpret_cast<uintptr_t>(data)), &r))
            AddMarker(*s, r);
        return 1;
    case CHAR_MSG_MAP_MARKED:
        s->markers.Retest(MarkerLookup, MarkerVisibleHere);
        return 1;
    case CHAR_MSG_MINIMAP_DRAW:
        // A party member's stroke; a lone knot of a new stroke is a ping.
        if (const auto* m = static_cast<const CharMsgMinimapDraw*>(data); m && m->knots) {
            CompassKnot knots[CHAR_MAX_DRAW_MINIMAP_KNOT_COUNT];
            const uint32_t count = std::min(m->count, CHAR_MAX_DRAW_MINIMAP_KNOT_COUNT);
            for (uint32_t i = 0; i < count; ++i)
                knots[i] = {m->knots[i].x, m->knots[i].y};
            MathVec2 ping;
            if (s->strokes.AddRemote(m->u16value, m->value, knots, count, s->clockMs, &ping) &&
                s->pings.Add(ping, kRingRed)) {
                const CompassWorld& w = CompassGetWorld();
                if (w.playPingSound && FrameIsShownInTree(hdr.frameId))
                    w.playPingSound();
                FrameInvalidateLayers(hdr.frameId, kLayersMoving);
            }
        }
        return 1;
    case CHAR_MSG_SHARED_POINT:
        if (const auto* point = static_cast<const CharPoint*>(data))
            SetFlag(*s, 0, *point);
        return 1;
    case CHAR_MSG_HERO_POINT:
        // A hero's flag; agent 0 would be the party's, which comes above.
        if (const auto* m = static_cast<const CharMsgHeroPoint*>(data); m && m->agent)
            SetFlag(*s, m->agent, {m->x, m->y, m->plane, 0});
        return 1;
    case kMsgDrawCanvas:
        DrawCanvas(*s);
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
            shown->buttons = s->buttons;
            shown->strokes = uint32_t(s->strokes.StrokeCount());
            shown->ribbonVertices = s->ribbonVertices;
            shown->drawing = s->strokes.Drawing();
            shown->markers = uint32_t(s->markersShown.size());
            shown->mode = s->mode;
            shown->hover = s->hover;
            shown->overClear = s->overClear;
            shown->tipState = s->tipState;
            shown->tipMarker = s->hoverMarker;
            shown->arrow = s->arrowShown;
            shown->arrowAt[0] = s->arrowAt.x;
            shown->arrowAt[1] = s->arrowAt.y;
            for (uint32_t f = 0; f < COMPASS_FLAGS; ++f) {
                if (!s->flagShown[f])
                    continue;
                shown->flagsShown |= 1u << f;
                shown->flagAt[f][0] = s->flagAt[f].x;
                shown->flagAt[f][1] = s->flagAt[f].y;
            }
        }
        return 1;
    case COMPASS_MSG_DROP_3D:
        // The flag carried, dropped on the 3-D view, goes where the pointer
        // meets the ground.
        if (out)
            *static_cast<uint32_t*>(out) = s->mode != kNoFlag;
        if (s->mode != kNoFlag) {
            const CompassWorld& w = CompassGetWorld();
            CharPoint ground;
            if (const auto* rec = static_cast<const FrameDragRec*>(data);
                rec && Finite({rec->x, rec->y}) && w.groundAt && w.groundAt({rec->x, rec->y}, &ground))
                CompassSendFlag(w, s->mode, ground);
            s->mode = kNoFlag;
            RepaintFlags(*s);
        }
        return 1;
    case COMPASS_MSG_WORLD_POINT:
        if (s->mode != kNoFlag) {
            if (const auto* p = static_cast<const float*>(data); p && Finite({p[0], p[1]}))
                CompassSendFlag(CompassGetWorld(), s->mode, {p[0], p[1], 0, 0});
            s->mode = kNoFlag;
            RepaintFlags(*s);
        }
        return 1;
    case COMPASS_MSG_IS_PLACING:
        if (out)
            *static_cast<uint32_t*>(out) = s->mode != kNoFlag;
        return 1;
    case COMPASS_MSG_GET_MODE:
        if (out)
            *static_cast<uint32_t*>(out) = s->mode;
        return 1;
    case COMPASS_MSG_IS_FLAG_PLACED:
        if (out)
            *static_cast<uint32_t*>(out) = CompassIsFlagPlaced(CompassGetWorld(), uint32_t(std::min<uintptr_t>(
                                                                                         reinterpret_cast<uintptr_t>(data), kNoFlag)));
        return 1;
    case COMPASS_MSG_KEY:
        FlagKey(*s, reinterpret_cast<uintptr_t>(data));
        return 1;
    case COMPASS_MSG_CANCEL_FLAGS:
        CompassClearFlag(CompassGetWorld(), COMPASS_FLAGS);
        StopPlacing(*s);
        return 1;
    case COMPASS_MSG_SET_ROUTE:
        if (const auto* route = static_cast<const CompassRouteRec*>(data)) {
            std::vector<MathVec2> points;
            const uint32_t count = route->points ? std::min(route->count, COMPASS_STROKE_POINTS_MAX) : 0;
            for (uint32_t i = 0; i < count; ++i)
                points.push_back({route->points[2 * i], route->points[2 * i + 1]});
            s->strokes.SetRoute(points.data(), count, s->clockMs);
        }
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
