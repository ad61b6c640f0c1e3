// The control gallery's toolkit page: the game's small controls and
// composite controls in their game look, filling the 1024 x 768 window
// like the other pages (UiGallery.h). Six game dialogs: the name creator;
// the district selector with its list open and a web link;
// hint frames and dividers; tabards and a mission picture; the
// re-authentication prompt; fitted images and a shy text. The art comes
// from the content kit by file id. Game thread only.
#pragma once

#include "Engine/Frame/Frame.h"
#include "Game/Ui/UiGalleryRich.h"

// Builds the page under the root frame; the frame system runs. Labels get
// their coded texts from coded (see UiGalleryRich.h).
FrameId UiGalleryToolkitCreate(UiGalleryCodedFunc coded);
void UiGalleryToolkitDestroy();
