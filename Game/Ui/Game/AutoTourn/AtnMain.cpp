// The automated tournament window (see AtnMain.h).
#include "Game/Ui/Game/AutoTourn/AtnMain.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/AutoTourn/AtnWorld.h"

namespace {

// OnTimer compares against this id, and a tick carrying another id goes to the base handler.
constexpr uint32_t kTimer = 0;
constexpr uint32_t kFill = 96;
// kModeNone lasts from construction until OnCreate calls Show(0, 0). RefreshShown treats anything
// other than kModeParties as the list.
enum : uint32_t {
    kModeParties = 0,
    kModeList = 1,
    kModeNone = 2,
};
// OnCreate registers from this table and OnDestroy unregisters from it, so a message added here is
// covered on both sides. It also needs a case in OnMessage.
constexpr uint32_t kBroadcasts[] = {UI_MSG_TOURN_PARTY, UI_MSG_TOURN_LIST, UI_MSG_TOURN_DETAILS,
                                    UI_MSG_TOURN_WINDOW_QUERY};

// Packs a number into the pointer-sized message parameter. The receiver casts it back and must not
// dereference it.
void* V(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// Switches between two children that fill the same area: the list panel and the parties view. Show
// is the one place that changes m_mode after construction. The other handlers test m_mode before
// they poll, mark or refresh, because both children exist all the time.
class Window : public CtlInstance {
public:
    uint32_t m_instanceId = 0;
    uint32_t m_tournId = 0;
    uint32_t m_mode = kModeNone;

    FrameId Parties() const { return FrameGetChild(m_frameId, ATN_CODE_PARTIES); }
    FrameId Panel() const { return FrameGetChild(m_frameId, ATN_CODE_LIST_PANEL); }

    // The children have to exist before Show runs, since Show sends to both and changes their
    // visibility. Show(0, 0) then moves the window out of kModeNone, starts the timer and fills
    // the list.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, 0, ATN_CODE_LIST_PANEL, AtnListPanelProc, 0, nullptr);
        FrameCreate(f, 0, ATN_CODE_PARTIES, AtnViewPartiesProc, 0, nullptr);
        FrameSend(Parties(), ATN_VIEW_MSG_SHOW_BACK, V(1), nullptr);
        for (uint32_t msg : kBroadcasts)
            FrameRegisterMsg(f, msg);
        FrameBroadcast(UI_MSG_TOURN_WINDOW, V(1), nullptr);
        Show(0, 0);
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        for (uint32_t msg : kBroadcasts)
            FrameUnregisterMsg(hdr.frameId, msg);
        FrameBroadcast(UI_MSG_TOURN_WINDOW, V(0), nullptr);
    }

    // Kills the running timer before setting it, so the next poll comes a full ATN_POLL_SECONDS
    // after the latest update. An answer arriving 4 s into the interval moves the poll to 5 s
    // after that answer.
    void RestartTimer() {
        FrameKillTimer(m_frameId, kTimer);
        FrameSetTimer(m_frameId, kTimer, ATN_POLL_SECONDS);
    }

    // Both ids must be nonzero. Before a tournament is chosen, or when no instance could be
    // picked, nothing is asked.
    void Request() {
        if (m_tournId && m_instanceId)
            AtnGetWorld().request(m_tournId, m_instanceId);
    }

    // Reads m_tournId, so Show sets that first. An unknown tournament counts as having 0
    // instances. The result is remembered per tournament, and a later Show(id, 0) feeds it back
    // into the choice.
    void SelectInstance(uint32_t asked) {
        MissionTournRecord t = {};
        const bool known = AtnGetWorld().getTournament(m_tournId, &t);
        const uint32_t instance =
            AtnChooseInstance(asked, AtnContextRemembered(m_tournId), known ? t.instanceCount : 0,
                              AtnGetWorld().playerInstance(m_tournId));
        AtnContextRemember(m_tournId, instance);
        m_instanceId = instance;
        FrameSend(Parties(), ATN_VIEW_MSG_INSTANCE, V(instance), nullptr);
        // The stored filter is sent again with each selection, so the view has it before Show
        // sends the reload and refresh.
        FrameSend(Parties(), ATN_VIEW_MSG_FILTER, V(PrefGetValue(PREF_VALUE_AUTO_TOURN_PARTY_SORT)), nullptr);
    }

    // The marks are sent after the refill because the refill rebuilds the rows they apply to.
    void RefreshShown() {
        if (m_mode == kModeParties) {
            FrameSend(Parties(), ATN_VIEW_MSG_RELOAD, nullptr, nullptr);
        } else {
            FrameSend(Panel(), ATN_LIST_MSG_REFILL, nullptr, nullptr);
            FrameSend(Panel(), ATN_LIST_MSG_MARK, nullptr, nullptr);
        }
    }

    // The view is told the tournament before its instance and filter, and the data request goes
    // out after both are set. The frame id is copied to a local because the object may be gone
    // once RefreshShown returns.
    void Show(uint32_t tournament, uint32_t instance) {
        const FrameId self = m_frameId;
        if (tournament) {
            m_tournId = tournament;
            FrameSend(Parties(), ATN_VIEW_MSG_TOURNAMENT, V(tournament), nullptr);
            SelectInstance(instance);
            m_mode = kModeParties;
            FrameShow(Parties(), true);
            FrameShow(Panel(), false);
            Request();
        } else {
            // m_tournId and m_instanceId keep their last values in list mode. The mode tests in
            // OnTimer and in the details case are what stop polling and refreshing for them.
            m_mode = kModeList;
            FrameShow(Parties(), false);
            FrameShow(Panel(), true);
        }
        RestartTimer();
        RefreshShown();
        // Refreshing may have found the tournament gone and closed the window.
        if (FrameIsValid(self) && m_mode == kModeParties)
            FrameSend(Parties(), ATN_VIEW_MSG_REFRESH, nullptr, nullptr);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (!rec || rec->id != kTimer)
            return FrameCallBase(hdr, rec, nullptr);
        if (m_mode == kModeParties)
            Request();
        // Set again in both modes, so the ticks go on while the list is shown, though nothing is
        // requested then.
        FrameSetTimer(m_frameId, kTimer, ATN_POLL_SECONDS);
        return 1;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        // The child code has to be tested before the notify id because the two children reuse
        // numbers: 7 is "back" from the view but "close" from the panel, and 8 is "close" from the
        // view but "view" from the panel.
        if (rec->childCode == ATN_CODE_PARTIES) {
            switch (rec->notifyId) {
                case ATN_VIEW_NOTIFY_BACK:
                    Show(0, 0);
                    break;
                case ATN_VIEW_NOTIFY_CLOSE:
                    FrameClose(m_frameId);
                    break;
                case ATN_VIEW_NOTIFY_INSTANCE:
                    // Goes through the whole of Show with the same tournament, so the new instance
                    // is remembered, requested and drawn like a first selection.
                    Show(m_tournId, uint32_t(rec->param));
                    break;
                case ATN_VIEW_NOTIFY_FILTER: {
                    const FrameId self = m_frameId;
                    FrameSend(Parties(), ATN_VIEW_MSG_FILTER, V(uint32_t(rec->param)), nullptr);
                    if (FrameIsValid(self) && m_mode == kModeParties)
                        FrameSend(Parties(), ATN_VIEW_MSG_REFRESH, nullptr, nullptr);
                    // Refreshing may have found the tournament gone and closed
                    // the window, and this instance with it.
                    if (FrameIsValid(self))
                        RestartTimer();
                    break;
                }
                default:
                    break;
            }
            return 1;
        }
        if (rec->childCode == ATN_CODE_LIST_PANEL) {
            if (rec->notifyId == ATN_PANEL_NOTIFY_CLOSE)
                FrameClose(m_frameId);
            else if (rec->notifyId == ATN_PANEL_NOTIFY_VIEW)
                Show(uint32_t(rec->param), 0);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId self = m_frameId;
        switch (hdr.msgId) {
            case ATN_MSG_SHOW_TOURNAMENT:
                Show(uint32_t(reinterpret_cast<uintptr_t>(data)), 0);
                // The back control was turned on in OnCreate. It is turned off here, after Show,
                // for a window opened straight on a tournament, and nothing in this class turns it
                // on again.
                if (FrameIsValid(self))
                    FrameSend(Parties(), ATN_VIEW_MSG_SHOW_BACK, V(0), nullptr);
                return 1;
            case UI_MSG_TOURN_PARTY:
                // Party changes affect the marks in the list. The parties view is left alone here
                // and follows the details message instead.
                if (m_mode == kModeList)
                    FrameSend(Panel(), ATN_LIST_MSG_MARK, nullptr, nullptr);
                return 1;
            case UI_MSG_TOURN_LIST:
                RefreshShown();
                if (FrameIsValid(self) && m_mode == kModeParties)
                    FrameSend(Parties(), ATN_VIEW_MSG_REFRESH, nullptr, nullptr);
                if (FrameIsValid(self))
                    RestartTimer();
                return 1;
            case UI_MSG_TOURN_DETAILS: {
                const auto* ids = static_cast<const uint32_t*>(data);
                // An answer for another selection is dropped: after switching from instance 1 to
                // 2, a late {id, 1} fails the second comparison. Null data is ignored too.
                if (ids && ids[0] == m_tournId && ids[1] == m_instanceId && m_mode == kModeParties) {
                    FrameSend(Parties(), ATN_VIEW_MSG_REFRESH, nullptr, nullptr);
                    if (FrameIsValid(self))
                        RestartTimer();
                }
                return 1;
            }
            case UI_MSG_TOURN_WINDOW_QUERY:
                if (out)
                    *static_cast<uint32_t*>(out) = 1;
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        // Copied before the first placement, since placing a child can use up the rectangle it is
        // given. Both children get the full area.
        MathRect copy = margins;
        FramePlaceInMargins(Panel(), kFill, &margins, nullptr);
        FramePlaceInMargins(Parties(), kFill, &copy, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
};

}  // namespace

int32_t AutoTournProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}
