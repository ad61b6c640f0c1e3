// Installs the small dialogs in the game view: the registry rows of the
// vote, select mission, announcement, party question, stylist and mercenary
// roster windows get their procedures, and the view's vote request opens the vote
// window anew.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

void GmDialogsInstall();
// What the view does with UI_MSG_VOTE_OPEN: the vote window, made anew.
FrameId GmDialogsOpenVote(FrameId view, const void* record);
