// The quest log's grouped list: the list of groups, a group with its header
// and entries, and an entry of a quest or of the mission's objectives (see
// QuestLog.h). Groups and entries are items of selectable frame lists, so
// their select and deselect messages are the lists' item messages.
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharQuest.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Game/Quest/QuestLog.h"
#include "Game/Ui/Game/Quest/QuestWorld.h"
#include "Game/Ui/UiArt.h"
#include "Game/Ui/UiPlaces.h"

#include <string>
#include <vector>

namespace {

// Keeps quests in a two-level list: groups, and in each group its entries, with selection on both
// levels. Adding flows down: QuestList works out the group, creates it if needed and hands it the
// tag, and the group creates the entry. Choices and finished texts flow up as notifications, which
// each frame list wraps in CTL_FRAMELIST_NOTIFY_ITEM. Sorting compares decoded texts asked of the
// frames by message, so an entry or group reports when its text is ready and is then sorted again.
// Tags travel by address and are copied by whoever keeps them.
constexpr uint32_t kChildStyles = 768;
constexpr uint32_t kColorNormal = 0xFFF0F0F0, kColorSelected = 0xFFFFEAB8;
constexpr uint32_t kNameOption = 64;
constexpr uint32_t kTextNameAlt = 1121, kTextObjectives = 1122;
constexpr float kEntryHeight = 22;
constexpr uint32_t kListCode = 0;

// Group messages and notifications.
enum : uint32_t {
    // The first two ids belong to the frame list, which sends them to its items; the group's own
    // start after them at 86.
    GROUP_MSG_DESELECT = CTL_FRAMELIST_ITEM_MSG_DESELECT,  // 84
    GROUP_MSG_SELECT = CTL_FRAMELIST_ITEM_MSG_SELECT,      // 85
    GROUP_MSG_ADD = 86,           // data: const QuestTag*
    GROUP_MSG_IS_EMPTY = 87,      // out: uint32_t
    GROUP_MSG_GET_TITLE = 88,     // out: std::u16string
    GROUP_MSG_GET_SELECTED = 89,  // out: QuestTag
    GROUP_MSG_GET_SORT = 90,      // out: uint32_t
    GROUP_MSG_REMOVE = 91,        // data: const QuestTag*
    GROUP_MSG_SELECT_TAG = 92,    // data: const QuestTag*
};
enum : uint32_t {
    GROUP_NOTIFY_SELECT_ME = CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT,  // 8
    // The tag pointed at is a local of the sending group, so a receiver may read it during the
    // notification but must copy it to keep it.
    GROUP_NOTIFY_DESELECTED = 9,                                     // param: const QuestTag*
    GROUP_NOTIFY_SELECTED = 10,                                      // param: const QuestTag*
    GROUP_NOTIFY_TITLE = 11,
};
// Entry messages and notifications.
enum : uint32_t {
    ENTRY_MSG_DESELECT = CTL_FRAMELIST_ITEM_MSG_DESELECT,
    ENTRY_MSG_SELECT = CTL_FRAMELIST_ITEM_MSG_SELECT,
    ENTRY_MSG_IS_GUIDE = 86,  // out: uint32_t
    ENTRY_MSG_GET_NAME = 87,  // out: std::u16string, the decoded name
    ENTRY_MSG_GET_TAG = 88,   // out: QuestTag
    ENTRY_MSG_REFRESH = 89,
};
enum : uint32_t {
    ENTRY_NOTIFY_SELECT_ME = CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT,  // 8
    ENTRY_NOTIFY_RESORT = 9,
};
enum : uint32_t {
    ENTRY_CODE_NAME = 1,
};

// FrameSend takes its data without const; the handlers in QuestList and QuestGroup read the tag as
// const again.
void* Ptr(const void* p) {
    return const_cast<void*>(p);
}

// Sends a query with the value as its out parameter. A zero frame, or one that does not write an
// answer, gives back the starting value, by default 0, an empty string or QuestTag{}.
template <typename T>
T Ask(FrameId frame, uint32_t msg, T value = T()) {
    if (frame)
        FrameSend(frame, msg, nullptr, &value);
    return value;
}

// Entries ------------------------------------------------------------------------

class QuestEntry : public CtlInstance {
public:
    // A copy, because the creator's tag need not outlive the creation.
    QuestTag m_tag;
    bool m_selected = false;
    bool m_created = false;  // re-sorting waits until the list holds the entry

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* tag = reinterpret_cast<const QuestTag*>(param);
        ASSERTMSG(tag, "questTag");
        m_tag = *tag;
        const FrameId name = FrameCreate(hdr.frameId, kChildStyles, ENTRY_CODE_NAME, CtlTextMlProc, 0, u"TxtName");
        CtlTextMlSetOptions(name, kNameOption);
        // The name gives up the default mouse handling and the entry takes it, so that a press on
        // the text arrives in the entry's own OnMouseDown.
        FrameSetMouseFlags(name, 0, FRAME_MOUSE_DEFAULT);
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DEFAULT, 0);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD);
        // The objectives entry has no quest whose marker could change, so it does not listen.
        if (m_tag.questType == QUEST_TYPE_CHALLENGE)
            FrameRegisterMsg(hdr.frameId, CHAR_MSG_QUEST_MARKER_SET);
        // Set before m_created, so a text that is ready at once does not ask a list that lacks
        // this entry to sort it.
        Refresh();
        m_created = true;
    }
    // The result is still coded. Objectives have a fixed text, a quest with QUEST_FLAG_NAME_ALT
    // has its name wrapped in text 1121, and otherwise the name is used as it is, or the empty
    // text if there is none.
    std::u16string CodedName() const {
        if (m_tag.questType == QUEST_TYPE_MISSION)
            return TextEncodeId(kTextObjectives);
        QuestInfo info;
        QuestWorldGet().getInfo(m_tag.challengeCode, &info);
        if (info.flags & QUEST_FLAG_NAME_ALT)
            return TextEncode(kTextNameAlt, {TextParam::Coded(TEXT_PARAM_CODED1, info.name.c_str())});
        return info.name.empty() ? QuestEmptyText() : info.name;
    }
    // Read from the world at each call and not stored, so a sort uses the flag as it is at that
    // moment.
    bool IsGuide() const {
        QuestInfo info;
        return m_tag.questType == QUEST_TYPE_CHALLENGE && QuestWorldGet().getInfo(m_tag.challengeCode, &info) &&
               (info.flags & QUEST_FLAG_GUIDE);
    }
    void Refresh() {
        const FrameId name = FrameGetChild(m_frameId, ENTRY_CODE_NAME);
        // Setting the name can lead to a text notification, which OnNotify turns into a request to
        // sort this entry again.
        CtlTextMlSetCodedText(name, CodedName().c_str());
        CtlTextMlSetOptions(name, 0);
        // The colour is set again from m_selected, so a refresh does not make a selected entry
        // look unselected.
        CtlTextMlSetFirstColor(name, m_selected ? kColorSelected : kColorNormal);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(ENTRY_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(20, 2, 4, 2);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        // The entry height is a minimum: a measured 16 becomes 22, while a name that needs 40
        // keeps 40.
        rec->desired[1] = std::max(rec->desired[1], kEntryHeight);
        return result;
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // Drawn in the pass for layer bit 0 alone, so that the highlight is not added once more
        // for each further layer.
        if (rec && (rec->layers & 0x1) && m_selected) {
            const float* c = rec->clientRect;
            UiArtAddHighlightModel(m_frameId, {c[0], c[1], c[2], c[3]}, 0, true, false, nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    // A press does not select the entry by itself. It asks the list, which answers with
    // ENTRY_MSG_SELECT, so the list's selection and m_selected stay in step.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0 && rec->over) {
            FrameNotify(m_frameId, ENTRY_NOTIFY_SELECT_ME, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // The decoded name is part of the sort order, so its arrival may move the entry.
        if (rec && rec->childCode == ENTRY_CODE_NAME && rec->notifyId == CTL_TEXTML_NOTIFY_TEXT) {
            if (m_created)
                FrameNotify(m_frameId, ENTRY_NOTIFY_RESORT, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case ENTRY_MSG_DESELECT:
        case ENTRY_MSG_SELECT:
            // One branch serves both messages, and the id decides the new state.
            m_selected = hdr.msgId == ENTRY_MSG_SELECT;
            CtlTextMlSetFirstColor(FrameGetChild(m_frameId, ENTRY_CODE_NAME), m_selected ? kColorSelected : kColorNormal);
            // The highlight is drawn in OnRepaint from m_selected, so the frame has to be painted
            // again for it to appear or go.
            FrameInvalidate(m_frameId);
            return 1;
        case ENTRY_MSG_IS_GUIDE:
            *static_cast<uint32_t*>(out) = IsGuide() ? 1 : 0;
            return 1;
        // This is the text as shown, not the coded name; until it is decoded, sorting works with
        // whatever the control returns.
        case ENTRY_MSG_GET_NAME:
            *static_cast<std::u16string*>(out) = CtlTextMlGetText(FrameGetChild(m_frameId, ENTRY_CODE_NAME));
            return 1;
        case ENTRY_MSG_GET_TAG:
            *static_cast<QuestTag*>(out) = m_tag;
            return 1;
        case ENTRY_MSG_REFRESH:
        case FRAME_MSG_TEXT_RELOAD:
            Refresh();
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_QUEST_MARKER_SET:
            // Each quest entry hears every marker message and acts on the one for its own quest.
            if (const auto* m = static_cast<const CharMsgQuest*>(data); m && m->quest == m_tag.challengeCode)
                Refresh();
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// The entry list's sort function: 1 when a belongs after b. It asks both frames for the guide flag
// and the decoded name, and QuestEntryAfter decides.
uint32_t EntryAfter(FrameId a, FrameId b) {
    return QuestEntryAfter(Ask<uint32_t>(a, ENTRY_MSG_IS_GUIDE) != 0, Ask<std::u16string>(a, ENTRY_MSG_GET_NAME),
                           Ask<uint32_t>(b, ENTRY_MSG_IS_GUIDE) != 0, Ask<std::u16string>(b, ENTRY_MSG_GET_NAME))
               ? 1
               : 0;
}

// Groups -------------------------------------------------------------------------

class QuestGroup : public CtlInstance {
public:
    // The coded title, which is also the key under which the open or closed state is remembered.
    std::u16string m_title;
    uint32_t m_sortCode = 0;
    bool m_created = false;  // re-sorting waits until the list holds the group

    FrameId Entries() const { return FrameGetChild(m_frameId, QUEST_GROUP_CODE_ENTRIES); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* p = reinterpret_cast<const QuestGroupParam*>(param);
        ASSERTMSG(p && p->codedTitle, "msg.createParam");
        // Copied before the header is created, because the header is given a pointer into this
        // string. The parameter itself points at a local of QuestList.
        m_title = p->codedTitle;
        m_sortCode = p->sortCode;
        const FrameId f = hdr.frameId;
        const FrameId header = FrameCreate(f, kChildStyles, QUEST_GROUP_CODE_HEADER, UiCtlGroupHeaderProc,
                                           reinterpret_cast<uintptr_t>(m_title.c_str()), u"Header");
        const FrameId entries = FrameCreate(f, kChildStyles, QUEST_GROUP_CODE_ENTRIES, CtlFrameListProc, 0, u"Entries");
        FrameSubclass(entries, CtlFrameListSelProc, 0);
        // Set while the list is still empty, so the first entries are already placed by it.
        CtlFrameListSetSortFunc(entries, EntryAfter);
        // The state is asked by title and is not held in the group, so a group that was destroyed
        // when empty can open the way it was left. Header and entries must be given the same
        // value.
        const bool expanded = QuestGroupIsExpanded(m_title);
        UiCtlGroupHeaderSetOpen(header, expanded);
        FrameShow(entries, expanded);
        m_created = true;
    }
    // False for a null tag as well as for one without a key, which spares the message handlers a
    // null check of their own.
    bool Key(const QuestTag* tag, uint32_t* key) const { return tag && QuestEntryKey(*tag, key); }
    // Gives QuestTag{} when no entry has the code, through Ask's default.
    QuestTag TagOf(uint32_t code) const {
        return Ask<QuestTag>(CtlFrameListGetItemFrameId(Entries(), code), ENTRY_MSG_GET_TAG);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(QUEST_GROUP_CODE_HEADER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(QUEST_GROUP_CODE_ENTRIES, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        // A toggle from the header has to reach three places: the entries' visibility, the
        // remembered state and the layout.
        if (rec->childCode == QUEST_GROUP_CODE_HEADER) {
            if (rec->notifyId == UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED) {
                FrameShow(Entries(), rec->param != 0);
                QuestGroupSetExpanded(m_title, rec->param != 0);
                FrameQueueLayout(m_frameId);
                // The group's height changes, so the list around it must move the groups below.
                if (const FrameId parent = FrameGetParent(m_frameId))
                    FrameQueueLayout(parent);
            } else if (rec->notifyId == UI_CTL_GROUP_HEADER_NOTIFY_TEXT_READY && m_created) {
                // The header's text is the group's sort title. Before m_created is set, the list
                // does not hold the group yet and could not sort it.
                FrameNotify(m_frameId, GROUP_NOTIFY_TITLE, 0, nullptr);
            }
            return 1;
        }
        if (rec->childCode == QUEST_GROUP_CODE_ENTRIES) {
            switch (rec->notifyId) {
            case CTL_FRAMELIST_NOTIFY_ITEM: {
                // The entry list wraps its items' notifications: param points at the inner record,
                // whose childCode is the entry's code in this list.
                const auto* item = reinterpret_cast<const FrameNotifyRec*>(rec->param);
                if (item && item->notifyId == ENTRY_NOTIFY_RESORT)
                    CtlFrameListResortItem(Entries(), item->childCode);
                return 1;
            }
            case CTL_FRAMELIST_NOTIFY_DESELECTED: {
                const QuestTag tag = TagOf(uint32_t(rec->param));
                FrameNotify(m_frameId, GROUP_NOTIFY_DESELECTED, reinterpret_cast<uintptr_t>(&tag), nullptr);
                return 1;
            }
            case CTL_FRAMELIST_NOTIFY_SELECTED: {
                // Frame id and tag are copied to locals first, as handlers of the first
                // notification may destroy this group. The check after it keeps the second from
                // being sent for a frame that is gone.
                const FrameId self = m_frameId;
                const QuestTag tag = TagOf(uint32_t(rec->param));
                // The group asks to be selected before the tag is reported, so that a listener
                // that then sends QUEST_LIST_MSG_SELECTED finds this group as the selected one.
                FrameNotify(self, GROUP_NOTIFY_SELECT_ME, 0, nullptr);
                if (FrameIsValid(self))
                    FrameNotify(self, GROUP_NOTIFY_SELECTED, reinterpret_cast<uintptr_t>(&tag), nullptr);
                return 1;
            }
            default:
                return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Meaningful for the add, remove and select-tag messages, which carry a tag; the other
        // branches do not look at it.
        const auto* tag = static_cast<const QuestTag*>(data);
        uint32_t key = 0;
        switch (hdr.msgId) {
        case GROUP_MSG_DESELECT:
            // When the group loses the selection its entry loses it too, so no entry stays marked
            // in a group that is not chosen.
            CtlFrameListClearSelection(Entries());
            return 1;
        case GROUP_MSG_SELECT: {
            uint32_t selected = 0;
            // A group chosen without an entry picks its first one. After a click on an entry the
            // selection already exists when this message comes back, so it is kept and not
            // replaced by the first.
            if (!CtlFrameListGetSelection(Entries(), &selected)) {
                uint32_t first = 0;
                FrameId item = 0;
                CtlFrameListGetRelativeItem(Entries(), CTL_FRAMELIST_FIRST, 0, &item, &first);
                if (item)
                    CtlFrameListSelectItem(Entries(), first);
            }
            return 1;
        }
        case GROUP_MSG_ADD:
            // A quest already in the group is not added twice. The tag goes on by address, and
            // QuestEntry copies it on creation.
            if (Key(tag, &key) && !CtlFrameListGetItemFrameId(Entries(), key)) {
                CtlFrameListAddItem(Entries(), 0, key, QuestEntryProc, reinterpret_cast<uintptr_t>(tag));
                FrameQueueLayout(m_frameId);
            }
            return 1;
        case GROUP_MSG_IS_EMPTY:
            *static_cast<uint32_t*>(out) = CtlFrameListIsEmpty(Entries()) ? 1 : 0;
            return 1;
        case GROUP_MSG_GET_TITLE:
            *static_cast<std::u16string*>(out) =
                Ask<std::u16string>(FrameGetChild(m_frameId, QUEST_GROUP_CODE_HEADER), UI_CTL_GROUP_HEADER_MSG_GET_NAME);
            return 1;
        // Without a selected entry the answer is QuestTag{}.
        case GROUP_MSG_GET_SELECTED: {
            uint32_t selected = 0;
            *static_cast<QuestTag*>(out) = CtlFrameListGetSelection(Entries(), &selected) ? TagOf(selected) : QuestTag{};
            return 1;
        }
        case GROUP_MSG_GET_SORT:
            *static_cast<uint32_t*>(out) = m_sortCode;
            return 1;
        case GROUP_MSG_REMOVE:
            // A quest that is not in this group is ignored, which lets QuestList send the removal
            // to every group.
            if (Key(tag, &key) && CtlFrameListGetItemFrameId(Entries(), key)) {
                CtlFrameListDestroyItem(Entries(), key);
                FrameQueueLayout(m_frameId);
            }
            return 1;
        case GROUP_MSG_SELECT_TAG:
            if (Key(tag, &key) && CtlFrameListGetItemFrameId(Entries(), key)) {
                if (!FrameIsShown(Entries())) {
                    // A collapsed group opens to show its chosen entry.
                    UiCtlGroupHeaderSetOpen(FrameGetChild(m_frameId, QUEST_GROUP_CODE_HEADER), true);
                    FrameShow(Entries(), true);
                    // Remembered like a click on the header, since opening the group from code
                    // would otherwise leave the stored state closed.
                    QuestGroupSetExpanded(m_title, true);
                }
                // The entry is selected before the group asks for its own selection; the other way
                // round, GROUP_MSG_SELECT would find none and pick the first entry.
                CtlFrameListSelectItem(Entries(), key);
                FrameNotify(m_frameId, GROUP_NOTIFY_SELECT_ME, 0, nullptr);
            }
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// The group list's sort function, built like EntryAfter: it passes the sort codes and decoded
// titles of both groups to QuestGroupAfter.
uint32_t GroupAfter(FrameId a, FrameId b) {
    return QuestGroupAfter(Ask<uint32_t>(a, GROUP_MSG_GET_SORT), Ask<std::u16string>(a, GROUP_MSG_GET_TITLE),
                           Ask<uint32_t>(b, GROUP_MSG_GET_SORT), Ask<std::u16string>(b, GROUP_MSG_GET_TITLE))
               ? 1
               : 0;
}

// The list of groups ------------------------------------------------------------------

class QuestList : public CtlInstance {
public:
    FrameId Groups() const { return FrameGetChild(m_frameId, kListCode); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId groups = FrameCreate(hdr.frameId, kChildStyles, kListCode, CtlFrameListProc, 0, u"Groups");
        FrameSubclass(groups, CtlFrameListSelProc, 0);
        CtlFrameListSetSortFunc(groups, GroupAfter);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(kListCode, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }
    // Finds the group a tag belongs to at this moment; the current map's name goes into the
    // choice. False means the tag has no key or the world does not know the quest, and then def is
    // not written.
    bool GroupOf(const QuestTag& tag, QuestGroupDef* def) const {
        uint32_t key = 0;
        if (!QuestEntryKey(tag, &key))
            return false;
        // The objectives have no quest info to read, so their group comes from a fixed flag and an
        // empty group name.
        if (tag.questType == QUEST_TYPE_MISSION) {
            *def = QuestGroupOf(QUEST_FLAG_MISSION_GROUP, {}, QuestWorldGet().currentMapName());
            return true;
        }
        QuestInfo info;
        if (!QuestWorldGet().getInfo(tag.challengeCode, &info))
            return false;
        *def = QuestGroupOf(info.flags, info.group, QuestWorldGet().currentMapName());
        return true;
    }
    // Collects the frame ids first, so that a caller can destroy groups while going through the
    // result without disturbing the walk.
    std::vector<FrameId> AllGroups() const {
        std::vector<FrameId> all;
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            all.push_back(item);
            FrameId next = 0;
            // The code goes in as the place to continue from and comes back as the next item's, so
            // it must be kept from step to step. A zero frame ends the walk.
            CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_AFTER, code, &next, &code);
            item = next;
        }
        return all;
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Notifications from other children go to the base; those of the group list end here,
        // whether or not they are acted on.
        if (!rec || rec->childCode != kListCode)
            return FrameCallBase(hdr, rec, out);
        if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
            const auto* group = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            if (!group)
                return 1;
            switch (group->notifyId) {
            case GROUP_NOTIFY_DESELECTED:
                // Passed on without a tag: listeners learn that the selection is gone, not which
                // quest had it.
                FrameNotify(m_frameId, QUEST_LIST_NOTIFY_DESELECTED, 0, nullptr);
                break;
            case GROUP_NOTIFY_SELECTED:
                // The group's tag pointer is handed on unchanged, so it stays valid just as long
                // as the group's own notification.
                FrameNotify(m_frameId, QUEST_LIST_NOTIFY_SELECTED, group->param, nullptr);
                break;
            case GROUP_NOTIFY_TITLE:
                // A title that has just been decoded can change the group's place among the
                // others.
                CtlFrameListResortItem(Groups(), group->childCode);
                break;
            default:
                break;
            }
        }
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const auto* tag = static_cast<const QuestTag*>(data);
        switch (hdr.msgId) {
        case QUEST_LIST_MSG_ADD: {
            QuestGroupDef def;
            if (!tag || !GroupOf(*tag, &def))
                return 1;
            // The first quest of a group creates it. The parameter points into def, which lasts
            // until the group has copied the title in its OnCreate.
            if (!CtlFrameListGetItemFrameId(Groups(), def.key)) {
                const QuestGroupParam p{def.codedTitle.c_str(), def.sortCode};
                CtlFrameListAddItem(Groups(), 0, def.key, QuestGroupProc, reinterpret_cast<uintptr_t>(&p));
            }
            // Sent for new and existing groups alike; the group itself drops a quest it already
            // holds.
            FrameSend(CtlFrameListGetItemFrameId(Groups(), def.key), GROUP_MSG_ADD, Ptr(tag), nullptr);
            FrameQueueLayout(m_frameId);
            return 1;
        }
        case QUEST_LIST_MSG_SELECTED: {
            // The answer takes two steps, the selected group and then its selected entry; if
            // either is missing the result is QuestTag{}.
            uint32_t code = 0;
            *static_cast<QuestTag*>(out) = CtlFrameListGetSelection(Groups(), &code)
                                               ? Ask<QuestTag>(CtlFrameListGetItemFrameId(Groups(), code), GROUP_MSG_GET_SELECTED)
                                               : QuestTag{};
            return 1;
        }
        case QUEST_LIST_MSG_REMOVE:
            // All groups are tried in place of asking GroupOf, which fails for a quest the world
            // no longer knows and may name another group if the quest's details or the map have
            // changed.
            for (FrameId group : AllGroups()) {
                FrameSend(group, GROUP_MSG_REMOVE, Ptr(tag), nullptr);
                // A group that has lost its last entry is removed with it. Its child code is the
                // key it was added under.
                if (Ask<uint32_t>(group, GROUP_MSG_IS_EMPTY))
                    CtlFrameListDestroyItem(Groups(), FrameGetChildCode(group));
            }
            FrameQueueLayout(m_frameId);
            return 1;
        case QUEST_LIST_MSG_SELECT: {
            // No tag, or one of type none, means to select nothing; clearing the group selection
            // also reaches the entries through GROUP_MSG_DESELECT.
            if (!tag || tag->questType == QUEST_TYPE_NONE) {
                CtlFrameListClearSelection(Groups());
                return 1;
            }
            QuestGroupDef def;
            // Selecting does not create anything: the quest must have been added before, and to
            // the group that GroupOf names now.
            const FrameId group = GroupOf(*tag, &def) ? CtlFrameListGetItemFrameId(Groups(), def.key) : 0;
            if (!group) {
                LogWrite(LOG_ERROR, "Quest: no group holds quest %u; nothing selected", tag->challengeCode);
                return 1;
            }
            // The group does the rest: it opens if collapsed, selects the entry and then asks this
            // list to select the group.
            FrameSend(group, GROUP_MSG_SELECT_TAG, Ptr(tag), nullptr);
            return 1;
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t QuestEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<QuestEntry>(hdr, data, out);
}

int32_t QuestGroupProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<QuestGroup>(hdr, data, out);
}

// Walks groups and entries in display order from outside the classes, using child codes and
// messages alone. A quest with code 42 is added as "Quest42", the mission's entry as "Objectives".
void QuestListAddPlaces(FrameId list, std::vector<std::string>* places) {
    const FrameId groups = FrameGetChild(list, kListCode);
    FrameId group = 0;
    uint32_t groupCode = 0;
    CtlFrameListGetRelativeItem(groups, CTL_FRAMELIST_FIRST, 0, &group, &groupCode);
    while (group) {
        const FrameId entries = FrameGetChild(group, QUEST_GROUP_CODE_ENTRIES);
        FrameId entry = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(entries, CTL_FRAMELIST_FIRST, 0, &entry, &code);
        while (entry) {
            const QuestTag tag = Ask<QuestTag>(entry, ENTRY_MSG_GET_TAG);
            const std::string name =
                tag.questType == QUEST_TYPE_MISSION ? "Objectives" : "Quest" + std::to_string(tag.challengeCode);
            UiPlaceAdd(places, entry, name.c_str());
            FrameId next = 0;
            // As in AllGroups, code is both the place to go on from and the result, so next is a
            // fresh variable that stays 0 at the end of the list.
            CtlFrameListGetRelativeItem(entries, CTL_FRAMELIST_AFTER, code, &next, &code);
            entry = next;
        }
        FrameId next = 0;
        // The outer walk keeps its own code, as the inner one overwrites its variable with entry
        // keys.
        CtlFrameListGetRelativeItem(groups, CTL_FRAMELIST_AFTER, groupCode, &next, &groupCode);
        group = next;
    }
}

int32_t QuestListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<QuestList>(hdr, data, out);
}
