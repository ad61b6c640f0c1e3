// Frame geometry: anchored placements, the outer, client and visible
// rectangles computed once per render step from the rect queue, the measure
// protocol, the UI units of the screen, pixel snapping, margins, layout rules,
// hit tests and coordinate conversions.
//
// Units: rectangles are in UI units with the origin at the screen's
// bottom-left corner, x to the right and y upwards. The screen measures
// W x H units and one pixel measures FrameGetUiScale() units.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TList.h"
#include "Engine/Frame/FrameMsg.h"

struct Frame;

// Placement anchor flags.
enum FrameAnchor : uint32_t {
    FRAME_ANCHOR_FORM = 0x1,     // the position comes from the frame's form entry
    FRAME_ANCHOR_X_NEAR = 0x2,   // horizontal offsets from the parent's left edge
    FRAME_ANCHOR_Y_NEAR = 0x4,   // vertical offsets from the parent's bottom edge
    FRAME_ANCHOR_X_FAR = 0x8,    // horizontal offsets from the parent's right edge
    FRAME_ANCHOR_Y_FAR = 0x10,   // vertical offsets from the parent's top edge
    FRAME_ANCHOR_TOGGLED = 0x20, // kept for the non-client toggle element
};

// A frame's placement: flags and the x0, y0, x1, y1 offsets; each offset is
// measured from the parent's client edge on its anchored side; on an axis
// anchored on neither side they are the distances from the parent's centre.
struct FramePosition {
    uint32_t flags;
    float x0, y0, x1, y1;
};
static_assert(sizeof(FramePosition) == 20);

// Sizes given as two 32-bit integers and kept as signed 16-bit values.
struct FrameSizeI {
    int32_t width, height;
};

// The rectangle part of every frame.
struct FrameRectPart {
    TLink<Frame> queueLink;
    FramePosition pos = {FRAME_ANCHOR_FORM, 0, 0, 0, 0};
    MathRect outer = {};
    MathRect client = {};
    MathRect visible = {};
    int16_t maxWidth = 0, maxHeight = 0;
    int16_t minWidth = 0, minHeight = 0;
    int16_t scrollX = 0, scrollY = 0;
};

// Placement -------------------------------------------------------------------

void FrameSetRect(FrameId frameId, MathVec2 position, MathVec2 size);
void FrameSetRectAnchored(FrameId frameId, MathVec2 position, MathVec2 size, uint32_t anchors);
void FrameMoveTo(FrameId frameId, MathVec2 position);
// x from the parent's client left edge, distance from its client top edge down
// to the frame's top edge; keeps the placement size.
void FrameMoveToFromTop(FrameId frameId, float x, float distanceFromTop);
void FrameSetPosition(FrameId frameId, const FramePosition& position);
void FrameGetPosition(FrameId frameId, FramePosition* position);
// A negative size becomes 1 and 0 means measured.
void FrameSetWidth(FrameId frameId, float width);
void FrameSetHeight(FrameId frameId, float height);
void FrameSetSize(FrameId frameId, MathVec2 size);
// The smallest (default) and largest sizes, 0 in a dimension for none.
void FrameSetDefaultSize(FrameId frameId, const FrameSizeI* size);
void FrameSetMaxSize(FrameId frameId, const FrameSizeI* size);
// Each component stored, or the form's size where the stored one is 0.
FrameSizeI FrameGetMinSize(FrameId frameId);
FrameSizeI FrameGetDefaultSize(FrameId frameId);
void FrameSetScrollOffset(FrameId frameId, MathVec2 offset);
void FrameQueueLayout(FrameId frameId);
void FrameInvalidateLayout(FrameId frameId);

// Measuring: the desired outer size within a maximum (0 = no limit).
MathVec2 FrameMeasure(FrameId frameId, MathVec2 maxSize);
MathVec2 FrameMeasureUnconstrained(FrameId frameId);
// FRAME_MSG_GET_INSETS: {x0 side, y0 side, x1 side, y1 side}.
void FrameGetInsets(FrameId frameId, float insets[4]);

// Reading the rectangles (screen UI units).
MathRect FrameGetOuterRect(FrameId frameId);
MathRect FrameGetClientRect(FrameId frameId);
MathRect FrameGetVisibleRect(FrameId frameId);
MathRect FrameGetLayoutRect(FrameId frameId);
// The rectangle that clips the frame: the screen for popups, overlays and the
// root, else the parent's visible rect snapped outwards to pixels.
MathRect FrameGetParentClipRect(FrameId frameId);
// Each non-null output: offset from the parent's client origin, own size,
// parent's size (the screen for the root), state word. 0 means the root.
void FrameGetMetrics(FrameId frameId, MathVec2* offset, MathVec2* size, MathVec2* parentSize,
                     uint32_t* state);
MathVec2 FrameGetScreenSize();

// Units ---------------------------------------------------------------------

// Sets the screen from the display's pixel size and the display scale, then
// resets all geometry. FRAME_MSG_SCREEN_CHANGED is broadcast when the pixel
// size changed.
void FrameApplyScreenSize(uint32_t pixelWidth, uint32_t pixelHeight, float scale);
// The smallest screen, in UI units, the UI is laid out for: a display with
// fewer pixels shows that many units, each pixel covering more than one.
constexpr uint32_t FRAME_UI_MIN_WIDTH = 792;
constexpr uint32_t FRAME_UI_MIN_HEIGHT = 536;
// Whether a display of that pixel size, at a font scale factor (that of a UI
// size step, FrameFontGetScaleOfUiSize), still holds the smallest screen the
// UI is laid out for. A larger factor leaves fewer units than that, and
// screens and dialogs run off its edges.
bool FrameScreenHoldsUi(uint32_t pixelWidth, uint32_t pixelHeight, float fontScale);
float FrameGetUiScale();  // UI units per pixel
// The pixel size last applied (0 x 0 before the first).
void FrameGetPixelSize(uint32_t size[2]);
// Clears every frame's placed state and rectangles and queues them all.
void FrameResetGeometry();
// Works off the rect queue: outer, client and visible rects, the frames'
// layout messages and layout rules. The render step calls it once per frame.
void FrameRectPass();

// The fonts supply the UI scale of the font-size setting and hear of the
// display scale; the text styles give line heights (layout gaps). Until the
// fonts install themselves the scale is 1 and line heights are 0.
struct FrameFontHooks {
    float (*fontScale)();
    void (*setDisplayScale)(float scale);
    float (*textStyleHeight)(uint32_t style);
};
void FrameSetFontHooks(const FrameFontHooks* hooks);
float FrameTextStyleGetHeight(uint32_t style);
// The fonts' language (font set) setting, FrameFont.h.
void FrameFontSetLanguage(uint32_t set);

// Pixels ----------------------------------------------------------------------

MathVec2 FrameRoundToPixels(MathVec2 point);
float FrameSnapToPixels(float length);
MathRect FrameSnapRectToPixels(const MathRect& rect);
// Outwards to whole pixels (for clip and visible rects).
MathRect FrameSnapRectOutwards(const MathRect& rect);

// Coordinates -------------------------------------------------------------------

MathVec2 FrameClientToScreen(FrameId frameId, MathVec2 point);
MathVec2 FrameScreenToClient(FrameId frameId, MathVec2 point);
MathVec2 FrameClientToNorm(FrameId frameId, MathVec2 point);
MathVec2 FrameNormToClient(FrameId frameId, MathVec2 point);
// From one frame's client coordinates to another's (0 is the screen).
MathVec2 FrameMapPoint(FrameId source, MathVec2 point, FrameId destination);
MathVec2 FrameScreenToUnit(MathVec2 point);

// Hit tests -------------------------------------------------------------------

// 0 miss, 1 hit, or a value of the frame's own. Half-open: the left and bottom
// edges belong to a rectangle, the right and top edges do not.
uint32_t FrameHitTest(FrameId frameId, MathVec2 screenPoint);
// Within a squared radius of the outer rect; *distanceSquared (may be null)
// receives the squared distance to it.
uint32_t FrameHitTestNear(FrameId frameId, MathVec2 screenPoint, float radiusSquared,
                          float* distanceSquared);

// Margins ---------------------------------------------------------------------

// Edge flags of margins (the y0 edge is 0x1, the y1 edge 0x10).
enum : uint32_t {
    FRAME_MARGIN_EDGE_Y0 = 0x1,
    FRAME_MARGIN_EDGE_X0 = 0x4,
    FRAME_MARGIN_EDGE_X1 = 0x8,
    FRAME_MARGIN_EDGE_Y1 = 0x10,
    EDGE_FLAGS = 0x1d,
};
// Placement flags of the margins operations.
enum : uint32_t {
    FRAME_MARGIN_Y0 = 0x1,       // at the margins' y0 edge
    FRAME_MARGIN_CENTRE = 0x2,   // centred on each axis without another flag
    FRAME_MARGIN_X0 = 0x4,
    FRAME_MARGIN_X1 = 0x8,
    FRAME_MARGIN_Y1 = 0x10,
    FRAME_MARGIN_FILL_WIDTH = 0x20,
    FRAME_MARGIN_FILL_HEIGHT = 0x40,
    FRAME_MARGIN_CONSUME_WIDTH = 0x80,
    FRAME_MARGIN_CONSUME_HEIGHT = 0x100,
};
struct FrameMarginsParams {
    enum : uint32_t {
        INPUT_WIDTH_EXACT = 0x1,
        INPUT_WIDTH_MAX = 0x2,
        INPUT_WIDTH_MIN = 0x4,
        INPUT_HEIGHT_EXACT = 0x8,
        INPUT_HEIGHT_MAX = 0x10,
        INPUT_HEIGHT_MIN = 0x20,
        INPUT_ILLEGAL_BIT_FIRST = 0x40,
    };
    uint32_t inputMask;
    float width, height;
    float x, y, resultWidth, resultHeight;  // results
};
void FramePlaceInMargins(FrameId frameId, uint32_t flags, MathRect* margins, FrameMarginsParams* params);
void FrameMarginsMeasure(FrameId frameId, uint32_t flags, MathRect* margins, MathVec2* occupied,
                         FrameMarginsParams* params);
void FrameMarginsShrink(float amount, uint32_t edges, MathRect* margins, MathVec2* occupied);
void FrameMarginsInset(float amount, uint32_t edges, MathRect* margins);

// Layout rules ------------------------------------------------------------------

enum FrameLayoutFlag : uint32_t {
    FRAME_LAYOUT_BELOW = 0x1,
    FRAME_LAYOUT_RIGHT_OF = 0x2,
    FRAME_LAYOUT_LEFT_OF = 0x4,
    FRAME_LAYOUT_ABOVE = 0x8,
    FRAME_LAYOUT_GROUP = 0x10,
    FRAME_LAYOUT_SPACED = 0x20,
    FRAME_LAYOUT_TOP = 0x40,
    FRAME_LAYOUT_CENTRE = 0x80,
    FRAME_LAYOUT_LEFT = 0x100,
    FRAME_LAYOUT_RIGHT = 0x200,
    FRAME_LAYOUT_BOTTOM = 0x400,
    FRAME_LAYOUT_PARENT = 0x800,
    FRAME_LAYOUT_FILL_WIDTH = 0x10000,
    FRAME_LAYOUT_FILL_HEIGHT = 0x20000,
    FRAME_LAYOUT_NO_MEASURE_HEIGHT = 0x40000,
    FRAME_LAYOUT_NO_MEASURE_WIDTH = 0x80000,
    FRAME_LAYOUT_MATCH_REF = 0x100000,
    FRAME_LAYOUT_MAX_REF = 0x200000,
    FRAME_LAYOUT_MIN_REF = 0x400000,
    FRAME_LAYOUT_MAX_SIZE = 0x800000,
    FRAME_LAYOUT_MIN_SIZE = 0x1000000,
    FRAME_LAYOUT_OFFSET = 0x2000000,
    FRAME_LAYOUT_COLLAPSE = 0x4000000,
};
constexpr uint32_t FRAME_LAYOUT_REF_PREVIOUS = 0xFFFFFFFF;

// Appends a rule placing the child of that code; the first rule of a frame
// always gets FRAME_LAYOUT_PARENT. Layout rules measure from the parent's top
// left corner downwards. sizeA and sizeB (may be null) are the rule's size
// pairs.
void FrameAddLayoutRule(FrameId frameId, uint32_t childCode, uint32_t flags, uint32_t reference,
                        const MathVec2* sizeA = nullptr, const MathVec2* sizeB = nullptr);
