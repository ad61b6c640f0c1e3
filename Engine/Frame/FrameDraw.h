// Drawing frames. What a frame shows is a set of renderer models held in its
// content layers. A frame never draws directly: when any of its layers is
// invalid, the render step clears those layers and sends the frame
// FRAME_MSG_REPAINT (after FRAME_MSG_PAINT for layer 0), and the frame fills
// them with FrameContentAddModels or the FrameAdd*Model calls. The models
// stay until the next invalidation; the render cache draws them every render
// step, back to front, each frame's layers within its own viewport.
//
// Layers 0 to 3 and 9 are placed at the frame's outer origin and drawn within
// its outer rectangle; layers 4 to 8 are placed at the client origin and drawn
// within the client rectangle. Layer 7 is the focus layer: its models show
// only while the frame has keyboard focus, and then blink.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrModel.h"

#include <cstdint>

constexpr uint32_t FRAME_CONTENT_LAYERS = 10;
constexpr uint32_t FRAME_LAYERS_OUTER = 0x20F;   // placed and drawn in the outer rect
constexpr uint32_t FRAME_LAYERS_CLIENT = 0x1F0;  // placed and drawn in the client rect
constexpr uint32_t FRAME_LAYER_FOCUS = 7;
constexpr uint32_t FRAME_LAYERS_ALL = 0xFFFFFFFF;

// Data of FRAME_MSG_REPAINT.
struct FrameRepaintRec {
    uint32_t layers;           // mask of the layers to fill
    float width, height;       // the frame's outer size
    float frameRect[4];        // {0, 0, width, height}
    float clientRect[4];       // the client rect less the frame's origin
    uint32_t ncClicked;        // the non-client element being clicked, 0 for none
    uint32_t ncTracked;        // the non-client element being tracked, 0 for none
};

// Fade flags.
enum : uint32_t {
    FRAME_FADE_DESTROY = 0x1,      // destroy the frame one update after the fade ends
    FRAME_FADE_FOCUS = 0x2,        // give it keyboard focus when the fade ends
    FRAME_FADE_FROM_SOURCE = 0x4,  // jump to the source opacity first
};

// Invalidation elements of FrameContentInvalidate.
enum : uint32_t {
    FRAME_CONTENT_CLIENT_RESIZED = 0,  // all layers
    FRAME_CONTENT_CLIENT_MOVED = 1,    // re-place the client layers
    FRAME_CONTENT_OUTER_RESIZED = 2,   // all layers
    FRAME_CONTENT_OUTER_MOVED = 3,     // re-place the outer layers
    FRAME_CONTENT_LAYERS_MASK = 4,     // the layers of the mask
};

// Content layers ------------------------------------------------------------------

void FrameContentInvalidate(FrameId frameId, uint32_t element, uint32_t layerMask);
void FrameInvalidate(FrameId frameId);
void FrameInvalidateLayers(FrameId frameId, uint32_t layerMask);
// Adds models to a layer being repainted now, taking the handles over or
// else keeping duplicates; count 0 is allowed.
void FrameContentAddModels(FrameId frameId, uint32_t count, const HGrModel models[], uint32_t layer,
                           bool takeOwnership);
void FrameAddModels(FrameId frameId, uint32_t count, const HGrModel models[], uint32_t layer);
// The models of a layer (no new references); false when the frame has no
// layer that high.
bool FrameContentGetLayerModels(FrameId frameId, uint32_t layer, TArray<HGrModel>* buffer);
// Every render step, before drawing: repaints, delayed destruction, focus
// blink, fades and dimming.
void FrameContentUpdate(float elapsed);

// Whether the content stands still: no repaint, fade, delayed destruction
// or dimming fade-in is under way (the focus blink does not count).
bool FrameContentIsSettled();
// Told of each frame's repaint as it runs (null: nobody); for watching
// whether the screen changes.
using FrameRepaintObserver = void (*)(FrameId frameId);
void FrameContentSetRepaintObserver(FrameRepaintObserver observer);

// Opacity 0..1 of the frame itself; what is drawn is the product with its
// ancestors' up to the nearest popup or overlay. An opacity that rounds to
// alpha 0 hides the frame and its subtree (FRAME_STATE_ZERO_OPACITY).
void FrameSetOpacity(FrameId frameId, float opacity);
float FrameGetOpacity(FrameId frameId);
float FrameGetEffectiveOpacity(FrameId frameId);
// Fades from the current opacity (or the source with FRAME_FADE_FROM_SOURCE)
// towards the target over seconds, from the next update on.
void FrameFadeOpacity(FrameId frameId, float source, float target, float seconds, uint32_t flags);
bool FrameIsFading(FrameId frameId);

// Render cache ------------------------------------------------------------------------

// The visible frames sorted by drawing depth (back to front), rebuilt first
// when stale; *count receives their number.
FrameId* FrameCacheGetDrawList(uint32_t* count);
uint32_t FrameCacheGetDepth(FrameId frameId);
// The draw list is stale (relations, visibility or the tree changed).
void FrameCacheInvalidate();
// The recorded command list is stale (some content changed).
void FrameCacheReset();
// One frame's layers change: its models leave the recorded list at once,
// and the next render puts the frame's new models in their places when they
// are as many, instead of recording the whole list again.
void FrameCacheFrameChanged(FrameId frameId);
uint32_t FrameCachePatchCount();  // partial re-recordings since start
// Draws every frame: records the command list when stale, then replays it.
void FrameCacheRender(float elapsed);
// The number of commands of the recorded list (0: not recorded); for tests
// and benchmarks.
uint32_t FrameCacheCommandCount();
uint32_t FrameCacheRecordCount();  // recordings since start

// Drawing order searches -----------------------------------------------------------

// Whether a frame takes part in a search (the input modules test their mouse
// or touch flags here); null accepts every frame.
using FrameSearchFilter = bool (*)(FrameId frameId, uintptr_t param);
// Walks the draw list from the top-most frame down, stopping below the first
// modal frame (FRAME_STYLE_MODAL): the first frame the filter accepts whose
// hit test at the point is not 0; its hit code goes to *hitCode (may be
// null). 0 when none.
FrameId FrameFindAtPoint(MathVec2 screenPoint, FrameSearchFilter filter, uintptr_t param, uint32_t* hitCode);
// The accepted frame nearest to the point within sqrt(maxDistanceSquared);
// a later frame replaces the winner only when strictly nearer, and a frame
// drawn below the winner whose outer rect encloses the winner's is skipped.
FrameId FrameFindNearest(MathVec2 screenPoint, float maxDistanceSquared, FrameSearchFilter filter,
                         uintptr_t param, float* distanceSquared);

// Models --------------------------------------------------------------------------------

// A textured quad over the rectangle (in the layer's space, snapped outwards
// to pixels) with texture coordinates from texPos to texPos + texSize.
void FrameAddMaterialModel(FrameId frameId, const MathRect& rect, uint32_t materialId, MathVec2 texPos,
                           MathVec2 texSize, uint32_t layer, HGrModel* outModel);
// A solid quad of an ARGB colour.
void FrameAddSolidModel(FrameId frameId, const MathRect& rect, uint32_t argb, uint32_t layer, HGrModel* outModel);

// A ready-made procedure that answers FRAME_MSG_PAINT by filling the paint
// rectangle with the solid colour of its content layer
// (FrameFillGetLayerColor), storing the model where the record's extra word
// points when it is not null; every other message goes to the base class.
// The default control procedure draws with it.
int32_t FrameFillProc(const FrameMsgHdr& hdr, void* data, void* out);
// The fill colour (ARGB) of a content layer below FRAME_CONTENT_LAYERS.
uint32_t FrameFillGetLayerColor(uint32_t layer);
// Textures and materials -------------------------------------------------------------------

// How the frame system makes the renderer's textures and materials: image
// files loaded (art, cursor images), images made from pixels (stipple
// patterns), blank pages of image lists, and materials of one or two texture
// layers. The texture and material modules install them; every member may
// be null, and then images have no texture and materials are id 0 (the
// untextured material).
struct FrameTextureHooks {
    HGrTexture (*loadArt)(const char16_t file[], uint32_t flags);
    HGrTexture (*createImage)(const uint32_t argb[], uint32_t width, uint32_t height, uint32_t flags);
    HGrTexture (*createPage)(uint32_t format, uint32_t width, uint32_t height, uint32_t flags);
    uint32_t (*createMaterial)(uint32_t layerCount, const HGrTexture textures[], const uint32_t texOps[],
                               const uint32_t layerFlags[], uint32_t materialFlags0, uint32_t materialFlags1,
                               uint32_t sortOrder);
    void (*releaseMaterial)(uint32_t materialId);
};
void FrameSetTextureHooks(const FrameTextureHooks* hooks);
const FrameTextureHooks& FrameTextureHooksGet();

// Art models ---------------------------------------------------------------------------------

// Art: an image file of power-of-two dimensions, width at least height,
// loaded once into the art cache and shared by every model that names it
// (names compared without regard to case).
struct FrameArtDims {
    uint32_t x, y;
};
constexpr uint32_t FRAME_IMAGE_LAYER_FLAGS = 0x180;  // added to art and image-list layer flags

// A quad showing the source rectangle of the art, half a texel inside it.
HGrModel FrameModelArt(const MathRect& rect, const char16_t file[], FrameArtDims dims, MathVec2 srcPos,
                       MathVec2 srcSize, uint32_t texOp, uint32_t flags);
// Nine quads: corners of the inset sizes {x0 side, y0 side, x1 side, y1
// side} kept, edges and centre stretched.
HGrModel FrameModelNineGrid(const MathRect& rect, const float insets[4], const char16_t file[], FrameArtDims dims,
                            uint32_t texOp, uint32_t flags);
// The outline of the rectangle patterned with a 32-bit mask: texel i of the
// 32-texel pattern has the colour where bit i is set, repeating every 32
// units along each edge.
HGrModel FrameModelOutline(const MathRect& rect, uint32_t argb, uint32_t pattern);
void FrameStippleTexels(uint32_t argb, uint32_t pattern, uint32_t texels[32 * 32]);
void FrameArtCacheClear();
// Releases everything the frame models still hold (the art cache's
// textures and materials); the frame system's shut-down calls it, and the
// UI may when it lets go of its screens.
void FrameReleaseModels();
uint32_t FrameArtCacheCount();

// The same put into a layer being repainted. An empty art rectangle adds
// nothing (and stores null in *outModel).
void FrameAddArtModel(FrameId frameId, const MathRect& rect, const char16_t file[], FrameArtDims dims,
                      MathVec2 srcPos, MathVec2 srcSize, uint32_t texOp, uint32_t flags, uint32_t layer,
                      HGrModel* outModel);
void FrameAddArtModelTiled(FrameId frameId, const MathRect& rect, const float corners[4], const char16_t file[],
                           FrameArtDims dims, uint32_t texOp, uint32_t flags, uint32_t layer, HGrModel* outModel);
// Corners of a third of the art each way.
void FrameAddArtModelThirds(FrameId frameId, const MathRect& rect, const char16_t file[], FrameArtDims dims,
                            uint32_t texOp, uint32_t flags, uint32_t layer, HGrModel* outModel);
struct FrameStippleRec {
    FrameId frameId;
    MathRect rect;
    uint32_t argb;
    uint32_t pattern;
    uint32_t layer;
    HGrModel* outModel;
};
void FrameAddStippleModel(const FrameStippleRec& rec);

// Text -----------------------------------------------------------------------------------

// The text models of the fonts: lays out text in a frame's text style into
// models. The fonts install it; until then text adds nothing and measures
// {0, 0}.
struct FrameTextLine;
enum : uint32_t {
    FRAME_TEXT_LAYOUT_RECT = 0x1,   // report the rectangle used into rect
    FRAME_TEXT_LAYOUT_PEN = 0x2,    // start the first line at pen and leave pen where text goes on
    FRAME_TEXT_LAYOUT_CHARS = 0x4,  // report the characters consumed into chars
    FRAME_TEXT_LAYOUT_LINES = 0x8,  // append one record per laid-out line to lines
    FRAME_TEXT_LAYOUT_PENS = 0x10,  // a single line's pens are known (pens, pensBase)
    FRAME_TEXT_LAYOUT_KNOWN_LINES = 0x20,  // the lines are known (knownLines, knownLineCount)
};
struct FrameTextLayout {
    uint32_t flags;     // FRAME_TEXT_LAYOUT_*
    MathRect rect;      // the rectangle used, when asked
    // The pen of a text flow, as an offset from the rectangle's top left
    // corner ({x >= 0, y <= 0}): where the first line starts, and on return
    // where following text continues.
    float pen[2];
    uint32_t chars;
    TArray<FrameTextLine>* lines;
    // The pens of a single-line text, as FrameMeasureTextPens gave them with
    // the same options for a line in which the text begins at x = pensBase
    // (a start it gave, or 0): the line is fitted from them instead of
    // measured again (FrameTextLayoutParams::pens).
    const float* pens;
    float pensBase;
    // Lines a layout of the same text with the same rectangle width and
    // options gave (FRAME_TEXT_LAYOUT_LINES): taken instead of fitted again
    // (FrameTextLayoutParams::knownLines).
    const FrameTextLine* knownLines;
    uint32_t knownLineCount;
};
struct FrameTextHooks {
    // Appends the models of the text to list; returns false when nothing
    // could be laid out.
    bool (*buildModels)(FrameId frameId, const char16_t text[], uint32_t word, const MathRect& rect,
                        const uint32_t options[4], FrameTextLayout* layout, TArray<HGrModel>* list);
    // FrameMeasureTextPens and FrameShiftTextPens.
    void (*measurePens)(FrameId frameId, const char16_t text[], uint32_t length, const uint32_t options[4],
                        float base, bool everyStart, float widths[], float starts[]);
    void (*shiftPens)(FrameId frameId, const uint32_t options[4], float pens[], uint32_t count, float from, float to);
};
void FrameSetTextHooks(const FrameTextHooks* hooks);
void FrameAddTextModels(FrameId frameId, const char16_t text[], uint32_t word, const MathRect& rect,
                        const uint32_t options[4], FrameTextLayout* layout, TArray<HGrModel>* list, uint32_t layer);
void FrameBuildTextModels(FrameId frameId, const char16_t text[], uint32_t word, const MathRect& rect,
                          const uint32_t options[4], FrameTextLayout* layout, TArray<HGrModel>* list);
MathVec2 FrameMeasureText(FrameId frameId, const char16_t text[], uint32_t word, const MathRect& rect,
                          const uint32_t options[4], FrameTextLayout* layout);
// What a one-line FrameMeasureText gives for every prefix of the text, in
// one pass: widths[i] the width of the first i + 1 units (length entries).
// starts, when given: for some units i, the x (from the line's start) at
// which a line of the text from unit i on places each unit exactly where
// the whole line does (so that a long line can be drawn from near where it
// comes into view), a negative value for the others. options as
// FrameMeasureText takes them (the layout word is not read). Until the
// fonts install it, every width is 0 and no start is given. A text that
// begins at x = base in a longer line (base a width or start that line
// gave) gets that line's pens (base added exactly); everyStart asks for a
// start at every unit where one exists, not only at every eighth.
void FrameMeasureTextPens(FrameId frameId, const char16_t text[], uint32_t length, const uint32_t options[4],
                          float base, bool everyStart, float widths[], float starts[]);
// Moves pens (and starts) measured with the text beginning at x = from to
// where they are with it beginning at x = to (from and to pens of the same
// line), exactly: the part of a line after a change that lays out as
// before moves by what the change added.
void FrameShiftTextPens(FrameId frameId, const uint32_t options[4], float pens[], uint32_t count, float from, float to);

// FrameAddTextModels with its arguments in one record: the options are
// {optionA, optionB, -1, 0} and the models go to layer 6.
struct FrameTextModelsRec {
    const char16_t* text;
    uint32_t word;
    MathRect rect;
    uint32_t optionA;
    uint32_t optionB;
    uint32_t unused;  // not read
    FrameTextLayout* layout;
    TArray<HGrModel>* list;  // null: the layer owns the models
};
constexpr uint32_t FRAME_TEXT_MODELS_EX_LAYER = 6;
void FrameAddTextModelsEx(FrameId frameId, const FrameTextModelsRec& rec);

// Data of the controls' text-drawing messages (ids from FRAME_MSG_EX), which
// FrameSendTextMsg packs and sends like FrameSend.
struct FrameTextMsgRec {
    const char16_t* text;
    uint32_t length;
    float rect[4];  // x0, y0, x1, y1
    uint32_t style;
    uint32_t flags;
    uint32_t color;
    uintptr_t extra;
    TArray<HGrModel>* models;
};
int32_t FrameSendTextMsg(FrameId frameId, uint32_t msgId, const char16_t text[], uint32_t length,
                         const float rect[4], uint32_t style, uint32_t flags, uint32_t color, uintptr_t extra,
                         TArray<HGrModel>* models);

// Text waiting for font ranges: characters of a range still on its way are
// drawn and measured as missing. FrameAddTextModels notes the frame's layer
// when its text asked for such a range (lookupsBefore: GrFontGetWaitingLookups
// before the layout), FrameMeasureText the frame itself; the render step,
// once a range has arrived since, invalidates the noted layers so their text
// is laid out again with the glyphs, and the layout of a frame that measured
// such text, so that a size taken from it is measured again.
void FrameTextNoteWaiting(FrameId frameId, uint32_t layer, uint32_t lookupsBefore);
void FrameTextNoteMeasureWaiting(FrameId frameId, uint32_t lookupsBefore);
void FrameTextRelayWaiting();
// Forgets every noted layer (frame system shut-down).
void FrameTextForgetWaiting();
// The frames noted (tests).
uint32_t FrameTextWaitingCount();

// Transforms -----------------------------------------------------------------------------

// The renderer's textures, materials and font-sheet materials for the hooks
// above (FrameTextureHooks, FrameTextSetSheetMaterialFunc): art loaded from
// texture files, images from pixels, blank image-list pages, layered
// materials and one material over each font-sheet page.
void FrameInstallRendererHooks();

// Drawing transforms, set on the renderer's transform stacks 0 (projection)
// and 1 (view) before models capture them (GrTransform.h). Mapping a rect
// onto clip space: scale (2 / width, 2 / height, 1) times the depth factor
// (the depth of the unprojected screen origin, which puts the UI on the near
// plane) and a translation of minus the rect's centre times that scale;
// nothing is set for an empty rect.
//
// The client transform maps the frame's visible rect (the rect it may show
// in: its parent's, or for a frame drawing 3-D content, FRAME_STYLE_MOUSE_NDC,
// its client rect within its parent's), snapped outwards to pixels, and
// translates the view to the client origin snapped to the nearest pixel
// (z = 1). The frame transform maps the parent's clip rect
// (the screen for popups, overlays and the root) and translates the view to
// the frame's outer origin.
void FrameUseClientTransform(FrameId frameId);
void FrameUseFrameTransform(FrameId frameId);
// Maps a screen rect onto clip space with the view at the screen origin
// (z = 1): models placed in screen units (GrModelSetPlacement) draw where
// they are in a viewport over that rect. The render cache draws so.
void FrameUseScreenTransform(const MathRect& rect);
// The perspective of a frame that draws 3-D content (FRAME_MSG_RENDER_3D)
// on stack 0: field of view in radians (> 0) along the extent of the
// perspective type flags (GrTransform.h), far distance (> 0), the aspect of
// the frame's visible rect. With flags not 0 the field of view is taken as
// the diagonal one of a 4:3 view and converted to the type's extent first.
// Nothing for an empty visible rect.
void FrameSetProjection(FrameId frameId, float fov, float farDistance, uint32_t flags);
