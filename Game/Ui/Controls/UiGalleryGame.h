// The control gallery's game page: the game's own look over the controls,
// filling the 1024 x 768 window like the plain pages (UiGallery.h). Six game
// dialogs: buttons, check marks, bullets and expand buttons; edit boxes, a
// list and a drop list; scroll bars, sliders and tabbed pages; the bars with
// rate arrows; tooltip frames, a bordered box, the animated selection and
// skill icons with their overlays; a bag frame's header strip. The art comes from the content kit by file id,
// so the page needs an archive holding it. Game thread only.
#pragma once

#include "Engine/Frame/Frame.h"
#include "Game/Ui/UiGalleryRich.h"

// Builds the page under the root frame; the frame system runs. Controls
// that show coded texts get them from coded (see UiGalleryRich.h).
FrameId UiGalleryGameCreate(UiGalleryCodedFunc coded);
void UiGalleryGameDestroy();
