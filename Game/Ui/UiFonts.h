// The game's fonts and text styles for the frame system: every font
// definition of the game's font table (font set by language, size step,
// font style, with its glyph files) and the fifteen text styles, registered
// once when the user interface starts.
#pragma once

#include <cstdint>

void UiFontsRegister();

// The fonts' download function: a range file that is not in the archive yet
// is asked of the download front end at high priority, since text on
// screen waits for it. False (asked again later) while downloads are off.
bool UiFontsDownload(uint32_t fileId);
