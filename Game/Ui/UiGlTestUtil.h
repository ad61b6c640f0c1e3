// Picture tests of the UI draw through the OpenGL ES device off screen
// (Mesa's software rasteriser): this starts that device and the frame system
// on it the same way for each of them.
#pragma once

#include "Engine/Gr/GrDev.h"

#include <cstdint>

// A headless OpenGL ES device of width x height with the frame system
// started on it (text, renderer hooks and input installed, the window sized,
// the cursor hidden). Null when no OpenGL ES 3 context can be made; the
// caller fails the test then.
HGrDevice UiGlTestStartFrames(uint32_t width, uint32_t height);

// Ends what UiGlTestStartFrames began: shuts the frame system down, drops the
// art cache and the text and texture hooks, checks no renderer model is left
// and resets the fonts and text styles, so the next test starts clean. The
// device itself goes with the test's GrRecordTest tear-down.
void UiGlTestStopFrames();
