// The details pane of the quest log (see QuestDetails.h).
#include "Game/Ui/Game/Quest/QuestDetails.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiCtlSmall.h"
#include "Game/Ui/Game/Quest/QuestStepMarkup.h"
#include "Game/Ui/Game/Quest/QuestWorld.h"

#include <string>

namespace {

// Shows either one quest or the mission's objectives, both built from the same task line,
// QuestTask. A quest pane fills itself from the quest world; if the description is not there yet
// it asks for it and fills when the broadcast arrives. Its steps take a detour: the coded text is
// sent to be decoded, and the decoded text comes back in OnTextDecoded, which rebuilds the step
// list. The mission pane reads the objectives once on creation and then follows the journal
// messages, finding each line by the objective's id.
constexpr uint32_t kChildStyles = 768;
constexpr uint32_t kLocationColor = 0xFFFFEAB8;
constexpr uint32_t kTextLiteral = 8, kTextLocationMap = 1126, kTextLocationAt = 1127;
constexpr uint32_t kOptionOpen = 0, kOptionDone = 128;
constexpr float kGap = 12;

// A null result becomes an empty string, as a std::u16string must not be constructed from a null
// pointer.
std::u16string Coded(TextCodedString coded) {
    return coded ? std::u16string(coded) : std::u16string();
}

// The reference returned points at the creator's tag, so a caller that needs it after creation has
// to copy it.
const QuestTag& TagParam(uintptr_t param, uint32_t type, const char* what) {
    const auto* tag = reinterpret_cast<const QuestTag*>(param);
    ASSERTMSG(tag, "msg.createParam");
    ASSERTMSG(tag->questType == type, what);
    return *tag;
}

// One step or objective ---------------------------------------------------------

class QuestTask : public CtlInstance {
public:
    // Kept as 0 or 1, the form in which the bullet message and QUEST_TASK_MSG_GET hand it on.
    uint32_t m_completed = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* p = reinterpret_cast<const QuestTaskParam*>(param);
        ASSERTMSG(p, "msg.createParam");
        // The children come first because SetState and SetText look them up by code.
        FrameCreate(hdr.frameId, kChildStyles, QUEST_TASK_CODE_TEXT, CtlTextMlProc, 0, u"TxtTask");
        if (!(hdr.styles & QUEST_TASK_STYLE_NO_BULLET))
            FrameCreate(hdr.frameId, 0, QUEST_TASK_CODE_BULLET, UiCtlBulletProc, 0, u"Bullet");
        SetState(p->completed != 0);
        SetText(p->codedText);
    }
    void SetState(bool completed) {
        m_completed = completed ? 1 : 0;
        const FrameId text = FrameGetChild(m_frameId, QUEST_TASK_CODE_TEXT);
        // Colour, text options and bullet change together here, so a line cannot show a mix of the
        // open and done looks.
        CtlTextMlSetFirstColor(text, completed ? QUEST_TASK_COLOR_DONE : QUEST_TASK_COLOR_OPEN);
        CtlTextMlSetOptions(text, completed ? kOptionDone : kOptionOpen);
        // A line created with QUEST_TASK_STYLE_NO_BULLET has no such child, and then the text
        // alone shows the state.
        if (const FrameId bullet = FrameGetChild(m_frameId, QUEST_TASK_CODE_BULLET))
            FrameSend(bullet, UI_CTL_BULLET_MSG_SET_DONE, reinterpret_cast<void*>(uintptr_t(m_completed)), nullptr);
    }
    // A line without text (the server may send one) shows the empty text.
    void SetText(const char16_t* coded) {
        const FrameId text = FrameGetChild(m_frameId, QUEST_TASK_CODE_TEXT);
        CtlTextMlSetCodedText(text, coded && coded[0] ? coded : QuestEmptyText().c_str());
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(QUEST_TASK_CODE_BULLET, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)->SetMargins(0, 2, 4, 0);
        layout.AddFrame(QUEST_TASK_CODE_TEXT, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case QUEST_TASK_MSG_SET_COMPLETED:
            // The flag travels in the pointer itself: any non-null data means completed, and it is
            // not dereferenced.
            SetState(data != nullptr);
            return 1;
        case QUEST_TASK_MSG_SET_TEXT:
            SetText(static_cast<const char16_t*>(data));
            // The new text may need a different height, so the line is laid out again.
            FrameQueueLayout(m_frameId);
            return 1;
        case QUEST_TASK_MSG_GET:
            if (out)
                *static_cast<QuestTaskState*>(out) = {m_completed,
                                                      m_completed ? QUEST_TASK_COLOR_DONE : QUEST_TASK_COLOR_OPEN};
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// One quest ---------------------------------------------------------------------

class QuestChallenge : public CtlInstance {
public:
    QuestTag m_tag;
    bool m_asked = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_tag = TagParam(param, QUEST_TYPE_CHALLENGE, "QUEST_TYPE_CHALLENGE == questTag.questType");
        const FrameId f = hdr.frameId;
        FrameRegisterMsg(f, FRAME_MSG_TEXT_RELOAD);
        // Registered before the request below, so that the answer cannot arrive unheard.
        FrameRegisterMsg(f, CHAR_MSG_QUEST_DESC);
        FrameCreate(f, kChildStyles, QUEST_CHALLENGE_CODE_STEPS, CtlFrameListProc, 0, u"ListSteps");
        const FrameId location = FrameCreate(f, kChildStyles, QUEST_CHALLENGE_CODE_LOCATION, CtlTextProc, 0, u"TxtLocation");
        CtlTextSetColor(location, kLocationColor);
        // Hidden until Fill has a line for it, so that an empty line takes up no place in the
        // pane.
        FrameShow(location, false);
        FrameCreate(f, kChildStyles, QUEST_CHALLENGE_CODE_DESCRIPTION, CtlTextMlProc, 0, u"TxtDescription");
        if (!Fill())
            QuestWorldGet().requestDescription(m_tag.challengeCode);
    }
    // Copies the world's description into the children. It returns false, with the children
    // untouched, when the world has none; OnCreate then requests it, and the message handler logs
    // and keeps the old content.
    bool Fill() {
        QuestDescription d;
        if (!QuestWorldGet().getDescription(m_tag.challengeCode, &d))
            return false;
        const FrameId location = FrameGetChild(m_frameId, QUEST_CHALLENGE_CODE_LOCATION);
        const std::u16string line = QuestLocationLine(d.location, d.locationMap);
        if (!line.empty())
            CtlTextSetCodedText(location, line.c_str());
        FrameShow(location, !line.empty());
        // The steps are one coded text holding all lines, which cannot be split until it is
        // decoded; ShowSteps does that later from OnTextDecoded. With no steps nothing would come
        // back, so the old lines are cleared at once.
        if (!d.steps.empty())
            FrameDecodeText(m_frameId, d.steps.c_str(), 0);
        else
            CtlFrameListClear(FrameGetChild(m_frameId, QUEST_CHALLENGE_CODE_STEPS));
        const FrameId description = FrameGetChild(m_frameId, QUEST_CHALLENGE_CODE_DESCRIPTION);
        if (!d.description.empty()) {
            CtlTextMlSetCodedText(description, d.description.c_str());
        } else {
            // An empty description still counts as filled: the pane shows the empty text and Fill
            // returns true, so it is not requested again.
            CtlTextMlSetCodedText(description, QuestEmptyText().c_str());
            LogWrite(LOG_ERROR, "No description text found for challenge %u", m_tag.challengeCode);
        }
        FrameQueueLayout(m_frameId);
        return true;
    }
    // Rebuilds the whole list from the decoded text, so a second decode replaces the lines and
    // does not add to them.
    void ShowSteps(const char16_t* text) {
        const FrameId list = FrameGetChild(m_frameId, QUEST_CHALLENGE_CODE_STEPS);
        CtlFrameListClear(list);
        const char16_t* cursor = nullptr;
        std::u16string step;
        bool completed = false;
        // The null cursor starts at the beginning and QuestStepNext moves it on. The item codes
        // are the positions, so three steps get 0, 1 and 2.
        for (uint32_t code = 0; QuestStepNext(text, &cursor, &step, &completed); ++code) {
            // The step is plain text by now, while a task line takes coded text, so it is wrapped
            // as a literal.
            const std::u16string coded =
                Coded(TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, step.c_str())}));
            // The parameter and its string last for this pass of the loop; QuestTask uses them in
            // OnCreate and keeps no pointer to them.
            const QuestTaskParam p{coded.c_str(), completed ? 1u : 0u};
            CtlFrameListAddItem(list, 0, code, QuestTaskProc, reinterpret_cast<uintptr_t>(&p));
        }
        FrameQueueLayout(m_frameId);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(QUEST_CHALLENGE_CODE_STEPS, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(0, 0, 0, kGap);
        layout.AddFrame(QUEST_CHALLENGE_CODE_LOCATION, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(0, 0, 0, kGap);
        layout.AddFrame(QUEST_CHALLENGE_CODE_DESCRIPTION, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }
    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        // A result without text leaves the present lines alone.
        if (rec && rec->text)
            ShowSteps(rec->text);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case QUEST_DETAILS_MSG_GET_TAG:
            if (out)
                *static_cast<QuestTag*>(out) = m_tag;
            return 1;
        case CHAR_MSG_QUEST_DESC: {
            // The broadcast reaches the pane for whichever quest was described, so others are
            // passed over before Fill is tried.
            const auto* m = static_cast<const CharMsgQuest*>(data);
            // A description broadcast that leaves the quest undescribed
            // keeps the pane as it is.
            if (m && m->quest == m_tag.challengeCode && !Fill())
                LogWrite(LOG_ERROR, "Quest: description of quest %u announced but not there; pane kept",
                         m_tag.challengeCode);
            return 1;
        }
        case FRAME_MSG_TEXT_RELOAD: {
            QuestDescription d;
            // The step lines hold literals made from decoded text, so the coded steps have to be
            // decoded again to follow a reload.
            if (QuestWorldGet().getDescription(m_tag.challengeCode, &d) && !d.steps.empty())
                FrameDecodeText(m_frameId, d.steps.c_str(), 0);
            return FrameCallBase(hdr, data, out);
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// The current mission's objectives ----------------------------------------------------

class QuestMission : public CtlInstance {
public:
    FrameId m_list = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // Called for its checks alone; the tag is not kept, since GET_TAG answers with
        // QuestTagMission().
        TagParam(param, QUEST_TYPE_MISSION, "QUEST_TYPE_MISSION == questTag.questType");
        const FrameId view = FrameCreate(hdr.frameId, kChildStyles, QUEST_MISSION_CODE_VIEW, UiCtlViewProc, 0, u"View");
        // The list sits inside the view and is not a direct child of this frame, so its id is
        // stored and not looked up by code.
        m_list = CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        std::vector<QuestObjective> objectives;
        QuestWorldGet().enumObjectives(&objectives);
        for (const QuestObjective& o : objectives)
            Add(o.id, o.text, o.flags);
        for (uint32_t msg : {uint32_t(CHAR_MSG_JOURNAL_ADD), uint32_t(CHAR_MSG_JOURNAL_MARK), uint32_t(CHAR_MSG_JOURNAL_TEXT)})
            FrameRegisterMsg(hdr.frameId, msg);
    }
    void Add(uint32_t id, const std::u16string& text, uint32_t flags) {
        // An id already listed is left as it is, text and state included. An objective announced
        // again therefore makes no second line.
        if (CtlFrameListGetItemFrameId(m_list, id))
            return;
        // Bullets are opt-in for objectives: without OBJECTIVE_FLAG_BULLET the line gets the
        // no-bullet style.
        const QuestTaskParam p{text.c_str(), (flags & OBJECTIVE_FLAG_COMPLETED) ? 1u : 0u};
        CtlFrameListAddItem(m_list, (flags & OBJECTIVE_FLAG_BULLET) ? 0 : QUEST_TASK_STYLE_NO_BULLET, id, QuestTaskProc,
                            reinterpret_cast<uintptr_t>(&p));
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(QUEST_MISSION_CODE_VIEW, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case QUEST_DETAILS_MSG_GET_TAG:
            if (out)
                *static_cast<QuestTag*>(out) = QuestTagMission();
            return 1;
        case CHAR_MSG_JOURNAL_ADD:
            // For an added objective the message's value carries the flags, and a null text is
            // turned into an empty string before Add copies it.
            if (const auto* m = static_cast<const CharMsgJournalAdd*>(data))
                Add(m->key, m->text ? m->text : u"", m->value);
            return 1;
        case CHAR_MSG_JOURNAL_MARK:
            // A mark can set a line to completed but not back to open. Ids without a line are
            // ignored.
            if (const auto* m = static_cast<const CharMsgKey*>(data))
                if (const FrameId item = CtlFrameListGetItemFrameId(m_list, m->key))
                    FrameSend(item, QUEST_TASK_MSG_SET_COMPLETED, reinterpret_cast<void*>(1), nullptr);
            return 1;
        case CHAR_MSG_JOURNAL_TEXT:
            if (const auto* m = static_cast<const CharMsgKey*>(data)) {
                std::vector<QuestObjective> objectives;
                // The message names the objective but does not carry its text, so the new text is
                // read from the world.
                QuestWorldGet().enumObjectives(&objectives);
                const FrameId item = CtlFrameListGetItemFrameId(m_list, m->key);
                // The cast drops const just to fit FrameSend; QuestTask::SetText reads the string
                // and does not write to it.
                for (const QuestObjective& o : objectives)
                    if (o.id == m->key && item)
                        FrameSend(item, QUEST_TASK_MSG_SET_TEXT, const_cast<char16_t*>(o.text.c_str()), nullptr);
            }
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

// Builds the line from whichever parts exist. Place and map together use text 1127 with two
// parameters; a map alone or a place alone uses text 1126 with one; neither gives an empty string,
// on which Fill hides the line.
std::u16string QuestLocationLine(const std::u16string& location, uint32_t locationMap) {
    // Every id from the none value up names no map.
    const uint32_t mapName = locationMap < QUEST_MAP_NONE ? QuestWorldGet().mapName(locationMap) : 0;
    if (locationMap < QUEST_MAP_NONE) {
        // A valid map id whose name id is 0 still counts as a map: the empty text stands in for
        // its name.
        const std::u16string map = mapName ? Coded(TextEncodeId(mapName)) : QuestEmptyText();
        if (!location.empty())
            return Coded(TextEncode(kTextLocationAt, {TextParam::Coded(TEXT_PARAM_CODED1, location.c_str()),
                                                      TextParam::Coded(TEXT_PARAM_CODED1 + 1, map.c_str())}));
        return Coded(TextEncode(kTextLocationMap, {TextParam::Coded(TEXT_PARAM_CODED1, map.c_str())}));
    }
    if (!location.empty())
        return Coded(TextEncode(kTextLocationMap, {TextParam::Coded(TEXT_PARAM_CODED1, location.c_str())}));
    return {};
}

int32_t QuestTaskProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<QuestTask>(hdr, data, out);
}

int32_t QuestChallengeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<QuestChallenge>(hdr, data, out);
}

int32_t QuestMissionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<QuestMission>(hdr, data, out);
}
