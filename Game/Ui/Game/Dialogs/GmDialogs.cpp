// The small dialogs in the game view (see GmDialogs.h).
#include "Game/Ui/Game/Dialogs/GmDialogs.h"

#include "Base/Rtl/Log.h"
#include "Game/Ui/Game/Dialogs/GmAnnouncement.h"
#include "Game/Ui/Game/Dialogs/GmPartyContext.h"
#include "Game/Ui/Game/Dialogs/GmSelectMission.h"
#include "Game/Ui/Game/Dialogs/GmVote.h"
#include "Game/Ui/Game/GmHairStyle.h"
#include "Game/Ui/Game/GmMercenaryRoster.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// Ties the dialogs' window procedures to the game view's registry and turns its vote requests into
// windows. GmDialogsInstall fills the rows and sets OnVote as the handler; OnVote passes the
// record to GmDialogsOpenVote and drops the frame id that comes back.
void OnVote(FrameId view, const void* record) {
    GmDialogsOpenVote(view, record);
}

}  // namespace

FrameId GmDialogsOpenVote(FrameId view, const void* record) {
    const auto* create = static_cast<const GmVoteCreate*>(record);
    // Checked before DialogShow, so a bad request leaves a vote window that is already open as it
    // was.
    if (!create || !create->name) {
        LogWrite(LOG_ERROR, "Vote: a request without a name; ignored");
        return 0;
    }
    // With a create record the registry makes an open window anew.
    const FrameId window = DialogShow(view, GM_WINDOW_VOTE, true, reinterpret_cast<uintptr_t>(create));
    // The record is read again after the window is made, so it must stay valid for the whole call.
    LogWrite(LOG_DEBUG, u"Vote: window opened for %s (leech %u)", create->name, create->leechAllowed);
    return window;
}

void GmDialogsInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_VOTE, GmVoteProc);
    GmViewRegisterWindowProc(GM_WINDOW_SELECT_MISSION, GmSelectMissionProc);
    GmViewRegisterWindowProc(GM_WINDOW_ANNOUNCEMENT, GmAnnouncementProc);
    GmViewRegisterWindowProc(GM_WINDOW_PARTY_MENU, GmPartyContextProc);
    GmViewRegisterWindowProc(GM_WINDOW_HAIR_STYLE, GmHairStyleProc);
    GmViewRegisterWindowProc(GM_WINDOW_MERCENARY_ROSTER, GmMercenaryRosterProc);
    GmViewSetVoteHandler(OnVote);
}
