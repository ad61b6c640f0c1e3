// The control gallery's second page: rich text with colours, a picture the
// text flows beside and a link; a list with a header and a selected row; an
// open drop list; tabbed pages. Plain look, filling the 1024 x 768 window
// like the first page (UiGallery.h). These controls show coded texts: the
// caller gives the function that turns a display text into a coded text
// the current language decodes to it. Game thread only.
#pragma once

#include "Engine/Frame/Frame.h"

#include <string>

using UiGalleryCodedFunc = std::u16string (*)(const char16_t* text);

// Builds the page under the root frame; the frame system runs.
FrameId UiGalleryRichCreate(UiGalleryCodedFunc coded);
void UiGalleryRichDestroy();
