// The control gallery: one dialog per family of the control library
// (buttons, texts, lists, scrolling, values, images and layout) in their
// plain look, in the renderer's built-in font, filling a 1024 x 768
// window. It is the picture the control tests compare with a stored
// reference, both off screen and in a window (the UiGallery program).
// Game thread only.
#pragma once

#include "Engine/Frame/Frame.h"

// Builds the gallery under the root frame; the frame system runs.
FrameId UiGalleryCreate();
void UiGalleryDestroy();
// The UI start of the UiGallery program: the game window and its device
// (UiStart), the game's fonts forgotten for the built-in one, and the
// gallery (or the page create builds) in place of the start screen. False
// when UiStart failed.
bool UiGalleryStart(FrameId (*create)() = UiGalleryCreate);
void UiGalleryShutdown();

// The window size the gallery is laid out for.
constexpr unsigned UI_GALLERY_WIDTH = 1024;
constexpr unsigned UI_GALLERY_HEIGHT = 768;
