// The game's fonts and text styles for the frame system: every font
// definition of the game's font table (font set by language, size step,
// font style, with its glyph files) and the fifteen text styles, registered
// once when the user interface starts.
#pragma once

void UiFontsRegister();
