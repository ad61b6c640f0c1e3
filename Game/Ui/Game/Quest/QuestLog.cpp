// The quest log window (see QuestLog.h).
#include "Game/Ui/Game/Quest/QuestLog.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Quest/QuestDetails.h"
#include "Game/Ui/Game/Quest/QuestWorld.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiMessageDialog.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kButtonStyles = 0x40100, kViewStyles = 0x20100, kTextStyles = 0x90100, kConfirmStyles = 0x89000;
constexpr uint32_t kTextHeading = 1120, kTextLabel = 1128, kTextYes = 23, kTextNo = 24;
constexpr uint32_t kHeadingColor = 0xFFFFEAB8, kHeadingTextStyle = 8;
constexpr float kGap = 4, kButtonMinWidth = 100, kListMinHeight = 80, kDetailsGap = 5;
constexpr float kWidth = 460, kHeight = 560;

// FrameSend takes its input as a plain pointer, so this drops const from the tags handed to it.
// The list messages declare their data as const QuestTag*, so a receiver must only read through
// it.
void* Ptr(const void* p) {
    return const_cast<void*>(p);
}

// Ties the selection in the list to the details view, the abandon button and the client's active
// quest. Clicks and broadcasts take the same road: a broadcast calls Show with select, the list
// reports the selection to OnNotify, and OnNotify calls Show again without select and then updates
// the active quest. The current selection is not stored here but asked from the list each time.
// The only quest state kept is the tag under confirmation.
class QuestLog : public CtlInstance {
public:
    // Set in AskAbandon and emptied by either answer, or when the quest leaves the log while the
    // dialog is open. It is kept apart from the selection, which may move before the player
    // answers.
    QuestTag m_pending;  // the quest the open confirmation asks about
    // The places as last logged, which OnTick hands back so that only a change is written.
    std::vector<std::string> m_places;

    FrameId List() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, QUEST_LOG_CODE_LIST_VIEW)); }
    FrameId Details() const { return FrameGetChild(m_frameId, QUEST_LOG_CODE_DETAILS_VIEW); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId abandon = FrameCreate(f, kButtonStyles, QUEST_LOG_CODE_ABANDON, UiCtlBtnProc, 0, u"BtnAbandon");
        CtlBtnSetCodedText(abandon, TextEncodeId(QUEST_TEXT_ABANDON));
        const FrameId listView = FrameCreate(f, kViewStyles, QUEST_LOG_CODE_LIST_VIEW, UiCtlViewProc, 0, u"ListQuests");
        // The list must exist before the entries below are sent, because List() finds this content
        // frame through the view.
        CtlViewCreateContent(listView, 0, QuestListProc, 0);
        const FrameId heading = FrameCreate(f, kTextStyles, QUEST_LOG_CODE_HEADING, CtlTextProc, 0, u"TxtHeading");
        const FrameId label = FrameCreate(f, kTextStyles, QUEST_LOG_CODE_LABEL, CtlTextProc, 0, u"TxtLabel");
        for (const auto& [text, id] : {std::pair{heading, kTextHeading}, std::pair{label, kTextLabel}}) {
            CtlTextSetCodedText(text, TextEncodeId(id));
            FrameSetTextStyle(text, kHeadingTextStyle);
            CtlTextSetColor(text, kHeadingColor);
        }
        FrameCreate(f, kViewStyles, QUEST_LOG_CODE_DETAILS_VIEW, UiCtlViewProc, 0, u"ViewDetails");

        const QuestWorld& world = QuestWorldGet();
        std::vector<uint32_t> quests;
        world.enumQuests(&quests);
        for (uint32_t quest : quests) {
            const QuestTag tag = QuestTagQuest(quest);
            FrameSend(List(), QUEST_LIST_MSG_ADD, Ptr(&tag), nullptr);
        }
        std::vector<QuestObjective> objectives;
        world.enumObjectives(&objectives);
        // The objectives share one mission tag, so five objectives still send a single add. With
        // none, the log opens without that entry.
        if (!objectives.empty()) {
            const QuestTag tag = QuestTagMission();
            FrameSend(List(), QUEST_LIST_MSG_ADD, Ptr(&tag), nullptr);
        }
        uint32_t active = 0;
        bool marker = false;
        const bool hasActive = world.getActive(&active, &marker);
        // Selecting reports back through OnNotify, so opening the window can itself change the
        // active quest: a mission tag clears it, and a quest that is not yet active becomes so.
        // The entries must already be in the list for this to find them.
        Show(QuestFirstSelection(hasActive, active, marker, !objectives.empty()), true);
        // Show returns early when the wanted tag is already the shown one, as with an empty tag
        // while the details are still empty. This call sets the button's state in that case too.
        RefreshAbandon();
        // Registered only after the first fill and selection, so the handlers in OnMessage meet a
        // list and a details view that are already set up.
        for (uint32_t msg : {uint32_t(CHAR_MSG_QUEST_ADDED), uint32_t(CHAR_MSG_QUEST_REMOVED), uint32_t(CHAR_MSG_QUEST_CURRENT),
                             uint32_t(CHAR_MSG_JOURNAL_ADD)})
            FrameRegisterMsg(f, msg);
        FrameRegisterMsg(f, FRAME_MSG_TICK);
        LogWrite(LOG_DEBUG, "Quest: log opened with %zu quests and %zu objectives", quests.size(), objectives.size());
    }

    // The scripts that drive the client under a virtual display read where
    // the entries, the abandon button and the confirmation's Yes are
    // ("Quest: place Quest4 300 200"), then "Quest: places logged",
    // whenever the places change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        QuestListAddPlaces(List(), &places);
        UiPlaceAdd(&places, FrameGetChild(m_frameId, QUEST_LOG_CODE_ABANDON), "Abandon");
        if (const FrameId confirm = FrameGetChild(m_frameId, QUEST_LOG_CODE_CONFIRM))
            UiPlaceAdd(&places, FrameGetChild(confirm, DLG_MSG_CODE_OK), "Yes");
        UiPlacesLogChanges("Quest", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // A tag left as constructed means nothing is selected.
    QuestTag Selected() const {
        QuestTag tag;
        FrameSend(List(), QUEST_LIST_MSG_SELECTED, nullptr, &tag);
        return tag;
    }
    // Without content in the details view this returns a tag as constructed, which equals the {}
    // that OnNotify passes to Show on a deselection.
    QuestTag ShownTag() const {
        QuestTag tag;
        if (const FrameId content = CtlViewGetContentFrame(Details()))
            FrameSend(content, QUEST_DETAILS_MSG_GET_TAG, nullptr, &tag);
        return tag;
    }

    // Shows a tag in the details; with select, selects it in the list
    // first, which reports back as a click would.
    void Show(const QuestTag& tag, bool select) {
        // By the time this send returns, the nested Show from OnNotify has normally filled the
        // details already, and the comparison below ends the outer call without building them
        // twice.
        if (select)
            FrameSend(List(), QUEST_LIST_MSG_SELECT, Ptr(&tag), nullptr);
        // The selection runs other handlers, so the window's frame is checked again before its
        // children are touched.
        if (!FrameIsValid(m_frameId) || ShownTag() == tag)
            return;
        if (tag.questType == QUEST_TYPE_CHALLENGE)
            CtlViewCreateContent(Details(), 0, QuestChallengeProc, reinterpret_cast<uintptr_t>(&tag));
        else if (tag.questType == QUEST_TYPE_MISSION)
            CtlViewCreateContent(Details(), 0, QuestMissionProc, reinterpret_cast<uintptr_t>(&tag));
        else
            FrameDestroyChildren(FrameGetChild(Details(), CTL_VIEW_CODE_PAGE));
        RefreshAbandon();
    }

    // Works from the list's selection, not from the tag in the details. It has to run again
    // whenever the selection changes, since nothing here is recomputed on its own.
    void RefreshAbandon() {
        const QuestTag tag = Selected();
        QuestInfo info;
        if (tag.questType == QUEST_TYPE_CHALLENGE)
            QuestWorldGet().getInfo(tag.challengeCode, &info);
        // Only a quest has info to look up; for the mission or no selection, info stays as
        // constructed and the tag's type decides.
        const QuestAbandonState state = QuestAbandonStateOf(tag, info.flags, QuestWorldGet().inOutpost());
        const FrameId button = FrameGetChild(m_frameId, QUEST_LOG_CODE_ABANDON);
        FrameShow(button, state.shown);
        FrameEnable(button, state.enabled);
        // The tooltip is a text id, with zero meaning none. The old tooltip has to be cleared in
        // that case, or it would stay on the button from the previous selection.
        if (state.tooltip) {
            // The size passed below is in bytes and includes the terminator: a coded text of 5
            // units gives (5 + 1) * 2 = 12.
            const char16_t* tip = TextEncodeId(state.tooltip);
            FrameSetTooltip(button, 0, UiTipProc, reinterpret_cast<uintptr_t>(tip),
                            (TextCodedLength(tip) + 1) * sizeof(char16_t));
            FrameSetTooltipPlacement(button, 4, 2, {0, 0});
        } else {
            FrameClearTooltip(button);
        }
        // OnLayout sizes the label's row by whether the button is shown, so a change of visibility
        // needs a new layout.
        FrameQueueLayout(m_frameId);
    }

    void AskAbandon() {
        // Asked again at the click, because the button's enabled state dates from the last
        // RefreshAbandon.
        if (!QuestWorldGet().inOutpost()) {
            LogWrite(LOG_ERROR, "Quest: abandon asked outside an outpost; ignored");
            return;
        }
        const QuestTag tag = Selected();
        if (tag.questType != QUEST_TYPE_CHALLENGE)
            return;
        // The dialog has a fixed child code, so an earlier one goes before another is made. It
        // goes before m_pending is set, so nothing it reports on its way out can clear the new
        // tag.
        if (const FrameId old = FrameGetChild(m_frameId, QUEST_LOG_CODE_CONFIRM))
            FrameDestroy(old);
        m_pending = tag;
        UiMessageDialogCreate(m_frameId, QUEST_LOG_CODE_CONFIRM, kConfirmStyles | DLG_MSG_STYLE_BTN_OK | DLG_MSG_STYLE_BTN_CANCEL,
                              TextEncodeId(QUEST_TEXT_CONFIRM), kTextYes, kTextNo);
        LogWrite(LOG_DEBUG, "Quest: abandoning quest %u asked", tag.challengeCode);
    }

    // Top to bottom: the heading; the list, at least 80 high, within 40 %
    // of what remains; the label with the abandon button at the right; the
    // details filling the rest. Frame coordinates grow upwards.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Example: y0 = 0, height 560, heading 20 and row 30 high. The heading's bottom is at 540,
        // which leaves 536 below the gap; the list gets 40 %, 214.4, and starts at 321.6. The row
        // starts at 287.6, and the details fill the 282.6 under it.
        const float x0 = rec->x0, y0 = rec->y0, width = rec->x1 - rec->x0, height = rec->y1 - rec->y0;
        const FrameId heading = FrameGetChild(m_frameId, QUEST_LOG_CODE_HEADING);
        const FrameId label = FrameGetChild(m_frameId, QUEST_LOG_CODE_LABEL);
        const FrameId button = FrameGetChild(m_frameId, QUEST_LOG_CODE_ABANDON);
        const MathVec2 headingSize = FrameMeasure(heading, {width, height});
        float top = y0 + height - headingSize.y;
        FrameSetRect(heading, {x0, top}, {width, headingSize.y});
        const MathVec2 labelSize = FrameMeasure(label, {width, height});
        // A hidden button counts as zero, so the row shrinks to the label's height.
        const MathVec2 buttonSize =
            FrameIsShown(button) ? FrameMeasure(button, {width, height}) : MathVec2{0, 0};
        const float rowHeight = std::max(labelSize.y, buttonSize.y);
        const float below = std::max(0.0f, top - y0 - kGap);
        // The minimum wins while less than 200 remains: 150 gives 80, not 60. The outer min caps
        // that at what there is, so 50 gives 50.
        const float listHeight = std::min(below, std::max(kListMinHeight, 0.4f * below));
        top -= kGap + listHeight;
        FrameSetRect(FrameGetChild(m_frameId, QUEST_LOG_CODE_LIST_VIEW), {x0 + 2, top}, {std::max(0.0f, width - 4), listHeight});
        top -= kGap + rowHeight;
        // Centres the label in the row: in a row of 30, a label 18 high is raised by 6.
        FrameSetRect(label, {x0, top + (rowHeight - labelSize.y) / 2}, {labelSize.x, labelSize.y});
        if (FrameIsShown(button)) {
            const float buttonWidth = std::max(kButtonMinWidth, buttonSize.x);
            FrameSetRect(button, {x0 + width - buttonWidth, top}, {buttonWidth, rowHeight});
        }
        top -= kDetailsGap;
        FrameSetRect(FrameGetChild(m_frameId, QUEST_LOG_CODE_DETAILS_VIEW), {x0, y0}, {width, std::max(0.0f, top - y0)});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        // 460 by 560 is the most the window asks for; with less available it asks for just that.
        rec->desired[0] = std::min(rec->availableWidth, kWidth);
        rec->desired[1] = std::min(rec->availableHeight, kHeight);
        return 1;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case QUEST_LOG_CODE_ABANDON:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                AskAbandon();
            return 1;
        case QUEST_LOG_CODE_CONFIRM:
            // The dialog closes itself after either button.
            if (rec->notifyId == DLG_MSG_NOTIFY_OK && m_pending.questType == QUEST_TYPE_CHALLENGE) {
                LogWrite(LOG_DEBUG, "Quest: abandoning quest %u", m_pending.challengeCode);
                // The entry is not removed here. It leaves the list when CHAR_MSG_QUEST_REMOVED
                // arrives.
                QuestWorldGet().abandon(m_pending.challengeCode);
            }
            // Other notifications of the dialog leave the pending tag alone, so the question stays
            // open.
            if (rec->notifyId == DLG_MSG_NOTIFY_OK || rec->notifyId == DLG_MSG_NOTIFY_CANCEL)
                m_pending = {};
            return 1;
        case QUEST_LOG_CODE_LIST_VIEW:
            if (rec->notifyId == QUEST_LIST_NOTIFY_DESELECTED) {
                // Empties the details without sending a selection back to the list that has just
                // reported. The active quest stays as it is.
                Show({}, false);
            } else if (rec->notifyId == QUEST_LIST_NOTIFY_SELECTED) {
                const auto* tag = reinterpret_cast<const QuestTag*>(rec->param);
                if (!tag)
                    return 1;
                // Copied because the record belongs to the sender, and the calls below can run
                // other handlers before the tag is used again.
                const QuestTag chosen = *tag;
                Show(chosen, false);
                if (chosen.questType == QUEST_TYPE_CHALLENGE) {
                    uint32_t active = 0;
                    bool marker = false;
                    // Choosing quest 7 while 4 is active sets 7; choosing 7 again does nothing.
                    // This also stops a loop: CHAR_MSG_QUEST_CURRENT selects the quest in the
                    // list, which reports back here, where it is already the active one.
                    if (!QuestWorldGet().getActive(&active, &marker) || active != chosen.challengeCode) {
                        LogWrite(LOG_DEBUG, "Quest: quest %u made active", chosen.challengeCode);
                        QuestWorldGet().setActive(chosen.challengeCode);
                    }
                } else if (chosen.questType == QUEST_TYPE_MISSION) {
                    QuestWorldGet().clearActive();
                }
            }
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CHAR_MSG_QUEST_ADDED:
            if (const auto* m = static_cast<const CharMsgQuest*>(data)) {
                const QuestTag tag = QuestTagQuest(m->quest);
                FrameSend(List(), QUEST_LIST_MSG_ADD, Ptr(&tag), nullptr);
                // Selecting the new quest also makes it active, by way of OnNotify.
                Show(tag, true);
            }
            return 1;
        case CHAR_MSG_QUEST_REMOVED:
            // This message carries a bare quest id, not a CharMsgQuest like the added and current
            // ones.
            if (const auto* quest = static_cast<const uint32_t*>(data)) {
                const QuestTag tag = QuestTagQuest(*quest);
                FrameSend(List(), QUEST_LIST_MSG_REMOVE, Ptr(&tag), nullptr);
                const FrameId confirm = FrameGetChild(m_frameId, QUEST_LOG_CODE_CONFIRM);
                // A question about a quest that is gone must not be answered, so its dialog is
                // closed. A dialog about another quest stays open.
                if (confirm && m_pending == tag) {
                    m_pending = {};
                    FrameDestroy(confirm);
                }
                LogWrite(LOG_DEBUG, "Quest: quest %u left the log", *quest);
                RefreshAbandon();
            }
            return 1;
        case CHAR_MSG_QUEST_CURRENT:
            if (const auto* m = static_cast<const CharMsgQuest*>(data))
                Show(QuestTagQuest(m->quest), true);
            return 1;
        case CHAR_MSG_JOURNAL_ADD: {
            const QuestTag tag = QuestTagMission();
            FrameSend(List(), QUEST_LIST_MSG_ADD, Ptr(&tag), nullptr);
            // The objectives are selected only when nothing else is. Otherwise each new objective
            // would pull the player off the chosen quest and clear it as the active one.
            if (Selected().questType == QUEST_TYPE_NONE)
                Show(tag, true);
            return 1;
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t QuestLogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<QuestLog>(hdr, data, out);
}

// Returns a tag as constructed when the window has no list or nothing is selected.
QuestTag QuestLogGetSelected(FrameId window) {
    QuestTag tag;
    if (const FrameId list = QuestLogGetList(window))
        FrameSend(list, QUEST_LIST_MSG_SELECTED, nullptr, &tag);
    return tag;
}

// Asks the details' content itself, so the answer is what is really displayed and can be compared
// with the list's selection.
QuestTag QuestLogGetShown(FrameId window) {
    QuestTag tag;
    if (const FrameId content = CtlViewGetContentFrame(FrameGetChild(window, QUEST_LOG_CODE_DETAILS_VIEW)))
        FrameSend(content, QUEST_DETAILS_MSG_GET_TAG, nullptr, &tag);
    return tag;
}

// Returns 0 when the window has no list view, which callers must check before sending to it.
FrameId QuestLogGetList(FrameId window) {
    const FrameId view = FrameGetChild(window, QUEST_LOG_CODE_LIST_VIEW);
    return view ? CtlViewGetContentFrame(view) : 0;
}

void QuestInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_QUEST, QuestLogProc);
}
