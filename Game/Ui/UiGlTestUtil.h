// Picture tests of the UI draw through the OpenGL ES device off screen
// (Mesa's software rasteriser): this starts that device and the frame system
// on it the same way for each of them.
#pragma once

#include "Engine/Gr/GrDev.h"

#include <cstdint>
#include <optional>
#include <vector>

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

// One render step of the frame system as the program's loop runs it: the
// tick and the render of ms milliseconds. The window is cleared to clear
// first; nullopt leaves it, for a scene that draws before the frames (a clear
// would leave its post-processing out).
void UiGlTestStep(HGrDevice device, uint32_t ms, std::optional<uint32_t> clear);

// The window's picture, width x height ARGB pixels, top row first.
std::vector<uint32_t> UiGlTestCapture(HGrDevice device, uint32_t width, uint32_t height);

// Render steps of ms each, at least minSteps, then more while the text
// system still decodes strings (for at most ten seconds), the text pumped
// before each: a picture taken afterwards shows every text.
void UiGlTestStepWhileTextDecodes(HGrDevice device, uint32_t ms, unsigned minSteps, std::optional<uint32_t> clear);
