// The UiGallery program's edit page (UiGallery --edit): a sign-in dialog
// with an account edit (lower case, no white space), a password edit with
// its Caps Lock warning and a result line, beside a dialog with a
// multi-line notes edit, in the plain look filling the 1024 x 768 window.
// Tab moves between account and password; Enter in either signs in: the
// result line shows the account. The page logs where the focus goes and
// each sign-in (never the password) so scripts typing into the window know
// when their keys arrived. Game thread only.
#pragma once

#include "Engine/Frame/Frame.h"

// Builds the page under the root frame and gives the account edit the
// focus; the frame system runs.
FrameId UiGalleryEditCreate();
void UiGalleryEditDestroy();
