// The recurring art of the game's windows: highlight rims, the banner, the
// window frame, list bullets, a small three-state button and the loading
// screen's bottom strip. The adders put models into a content layer being
// rebuilt; the procedures are classes a window pushes onto a frame. Game
// thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Gr/GrModel.h"

#include <cstdint>

// Art files (archive file ids).
constexpr uint32_t UI_ART_HIGHLIGHT_FILE = 122679;          // highlighted
constexpr uint32_t UI_ART_PRESSED_FILE = 122681;            // pressed
constexpr uint32_t UI_ART_PRESSED_HIGHLIGHT_FILE = 122683;  // both
constexpr uint32_t UI_ART_BANNER_FILE = 164426;
constexpr uint32_t UI_ART_FRAME_FILE = 164437;
constexpr uint32_t UI_ART_BUTTON_FILE = 151338;
constexpr uint32_t UI_ART_BULLET_FILE = 192402;
constexpr uint32_t UI_ART_STRIP_FILE = 205455;

constexpr float UI_ART_BANNER_HEIGHT = 64;
constexpr float UI_ART_STRIP_HEIGHT = 128;
// The window frame's insets (left, bottom, right, top).
constexpr float UI_ART_FRAME_INSETS[4] = {8, 14, 16, 10};
// The three-state button's size and images.
constexpr float UI_ART_BUTTON_WIDTH = 32;
constexpr float UI_ART_BUTTON_HEIGHT = 16;
enum : uint32_t {
    UI_ART_BUTTON_NORMAL = 0,
    UI_ART_BUTTON_LIT = 1,       // under the pointer, checked or pushed
    UI_ART_BUTTON_DISABLED = 2,
};

// A rim 2 units outside the rectangle: pressed, highlighted or both; nothing
// (and a null model) when neither. A model stored in *outModel is the
// caller's reference to close.
void UiArtAddHighlightModel(FrameId frameId, const MathRect& rect, uint32_t layer, bool pressed, bool highlighted,
                            HGrModel* outModel);
// The banner art stretched over {0, 0, width, 64}.
void UiArtAddBanner(FrameId frameId, float width, uint32_t layer);
// The loading screen's strip over the bottom 128 units below the frame's
// height: a cap at each end (the right one mirrored) and a stretched middle.
void UiArtAddBottomStrip(FrameId frameId, MathVec2 size, uint32_t layer);
// The strip's three quads (left cap, middle, right cap) for a frame of the
// size; the texture holds the cap over its first 384 of 512 texels.
void UiArtBottomStripQuads(MathVec2 size, GrQuad quads[3]);

// Classes.
int32_t UiArtFrameProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiArtBulletProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiArtButtonProc(const FrameMsgHdr& hdr, void* data, void* out);
// The three-state button's image for its state.
uint32_t UiArtButtonImage(FrameId frameId);
