// The map window's layers: the map itself (the continent's map view or the
// current map's own picture), the command flags of the party and heroes,
// the server's map markers and, for observers, one dot per agent. The
// window builds them at creation, calls them in the order it added them
// and destroys them with itself; each reads the window's camera.
//
// Map units as in GmMapCamera.h; models are placed at (mx, -my), under the
// camera view that GmMapWindowCamera::ViewPush sets.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>
#include <vector>

// The panel camera's zoom, kept in the game UI context so that it outlives
// the window (a module value while no context exists).
float GmMapPanelZoom();
void GmMapSetPanelZoom(float zoom);

// The window's camera as its layers see it.
struct GmMapWindowCamera {
    FrameId frame = 0;
    bool inset = false;  // the world map's inset: zoom 1, the centre fixed on R
    MathVec2 size = {0, 0};
    uint32_t world = 0;
    uint32_t mission[4] = {};  // R
    uint32_t bounds[4] = {};
    // The centre glides to the target (smooth time 1 s).
    SmoothDamp2 smooth = {1.0f, {0, 0}, {0, 0}, {0, 0}};
    MathVec2 focus = {0, 0};  // the last focus point

    float Zoom() const;
    MathVec2 Centre() const { return {smooth.value[0], smooth.value[1]}; }
    MathVec2 Target() const { return {smooth.target[0], smooth.target[1]}; }
    // The target becomes the point clamped to the bounds (the panel) or the
    // middle of R (the inset, whatever the point); snap moves the centre
    // there at once.
    void SetCenter(MathVec2 point, bool snap);
    // The followed agent's point, else the followed marker's, else the last
    // focus; kept in focus.
    MathVec2 GetFocus();
    // The extent and centre the view shows: size / zoom round the centre,
    // corrected for the clipped part of an inset's frame.
    void View(MathVec2* extent, MathVec2* viewCentre) const;
    MathVec2 ScreenToMap(MathVec2 normalised) const;
    MathVec2 WorldToMap(MathVec2 world) const;
    // Whether R is empty: every point maps to (R.x0, R.y0).
    bool MissionEmpty() const { return !(mission[0] < mission[2] && mission[1] < mission[3]); }
    // Sets the view and projection transforms of the camera view; ViewPop
    // restores the ones before.
    void ViewPush() const;
    static void ViewPop();
};

// What the layers show, for tests and diagnostics.
enum GmMapWindowLayerKind : uint32_t {
    GM_MAP_WINDOW_LAYER_PICTURE = 1u << 0,
    GM_MAP_WINDOW_LAYER_WORLD = 1u << 1,
    GM_MAP_WINDOW_LAYER_HERO_FLAGS = 1u << 2,
    GM_MAP_WINDOW_LAYER_MARKERS = 1u << 3,
    GM_MAP_WINDOW_LAYER_OBSERVER = 1u << 4,
};
struct GmMapWindowLayerInfo {
    uint32_t kinds = 0;
    // Picture layer.
    uint32_t pictureTiles = 0;  // 0: no picture
    // World layer: the quest whose marker shows, at its point (map units;
    // +infinity for none).
    bool questShown = false;
    uint32_t quest = 0;
    MathVec2 questAt = {0, 0};
    // Hero flags: flag 0 the party's, 1 to 3 the first three heroes'.
    struct Flag {
        bool shown;
        bool near;      // the lower row of the flag art: a shown marker close by
        MathVec2 at;    // map units
        float scale;    // 1 / zoom
    } flags[4] = {};
    // Markers: every slot in use, in slot order, with its quad as last built.
    struct Marker {
        uint32_t id, image;
        bool visible;
        MathVec2 at;    // map units
        float half;     // half the quad's side
        uint32_t colour;
    };
    std::vector<Marker> markers;
    uint32_t markerPages = 0;
    bool markerHighlight = false;
    MathVec2 markerHighlightAt = {0, 0};
    uint32_t tipMarker = 0;
    // Observer dots, in drawing order.
    struct Dot {
        uint32_t agent;
        MathVec2 at;  // map units
        float half;
        uint32_t colour;
        float u0;
    };
    std::vector<Dot> dots;
    bool agentHighlight = false;
    uint32_t tipAgent = 0;
};

class GmMapWindowLayer {
public:
    explicit GmMapWindowLayer(GmMapWindowCamera* camera) : m_camera(camera) {}
    virtual ~GmMapWindowLayer() = default;
    GmMapWindowLayer(const GmMapWindowLayer&) = delete;
    GmMapWindowLayer& operator=(const GmMapWindowLayer&) = delete;

    virtual void Prepare(float seconds) { (void)seconds; }
    // A press in normalised frame coordinates; true when the layer took it.
    virtual bool OnMouseDown(MathVec2 pointer, uint32_t flags) {
        (void)pointer, (void)flags;
        return false;
    }
    virtual void OnMouseMove(MathVec2 pointer) { (void)pointer; }
    virtual void OnUiMessage(uint32_t id, const void* data) { (void)id, (void)data; }
    virtual void OnZoomChanged() {}
    virtual void Draw(HGrDevice device) { (void)device; }
    virtual void DrawOverlay(HGrDevice device) { (void)device; }
    virtual void Describe(GmMapWindowLayerInfo* info) const { (void)info; }

protected:
    GmMapWindowCamera* m_camera;
};

// The layers, in the order the window adds them.
GmMapWindowLayer* GmMapWindowLayerPictureCreate(GmMapWindowCamera* camera);
GmMapWindowLayer* GmMapWindowLayerWorldCreate(GmMapWindowCamera* camera);
GmMapWindowLayer* GmMapWindowLayerHeroFlagsCreate(GmMapWindowCamera* camera);
GmMapWindowLayer* GmMapWindowLayerMarkersCreate(GmMapWindowCamera* camera);
GmMapWindowLayer* GmMapWindowLayerObserverCreate(GmMapWindowCamera* camera);

// A vertex of position, colour and one texture coordinate set.
struct GmMapVertexCuv {
    float x, y, z;
    uint32_t argb;
    float u, v;
};
// A quad round the centre (drawing space) of half-side h, its top edge at
// texture row v0: top-left, top-right, bottom-left, bottom-right.
void GmMapWindowQuad(GmMapVertexCuv out[4], MathVec2 centre, float h, uint32_t argb, float u0, float v0, float du,
                    float dv);

// Gives the model the identity world transform (its geometry is in drawing
// space already).
void GmMapWindowPlaceIdentity(HGrModel model);
// A model drawn under the camera view: its transforms captured, then drawn.
void GmMapWindowDrawModels(HGrDevice device, uint32_t count, const HGrModel models[]);
// A textured quad of half-side 0.5 (x, y, z, u, v) with its own material,
// or null when the texture file does not read.
HGrModel GmMapWindowQuadCreate(uint32_t fileId, uint32_t textureFlags, uint32_t texOp, uint32_t param,
                              uint32_t sort);
// Sets the tooltip of the map window's frame to a coded text at the pointer
// (32 units right of and below it), or clears it for null or an empty text.
void GmMapWindowShowTip(const GmMapWindowCamera& camera, MathVec2 pointer, const char16_t* coded);
