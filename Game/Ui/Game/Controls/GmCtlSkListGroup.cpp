// A skill list group: copies of skills as items, the header's title and
// count, the grid of icons and the selection passed up to the list.
#include "Game/Ui/Game/Controls/GmCtlSkListGroup.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t HEADER_STYLES = 0x300, ENTRIES_STYLES = 0x8300;
constexpr uint32_t ENTRY_GAMEPAD_FLAGS = 48;

void* Value(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}
uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

template <class T>
T Ask(FrameId frame, uint32_t msg) {
    T value{};
    FrameSend(frame, msg, nullptr, &value);
    return value;
}

const char16_t* NameOf(FrameId entry) {
    const char16_t* name = nullptr;
    FrameSend(entry, GM_CTL_SKILL_ENTRY_MSG_GET_NAME_VIEW, nullptr, &name);
    return name;
}

// The order entries are added in, over every group (records keep theirs).
uint64_t s_nextAdded = 0;

// While a group adopts entries, the names it read once, by frame id from
// the lowest, for the entries list's sort; otherwise empty and the entries
// are asked.
FrameId s_knownFirst = 0;
std::vector<const char16_t*> s_knownNames;

const char16_t* SortNameOf(FrameId entry) {
    if (entry >= s_knownFirst && entry - s_knownFirst < s_knownNames.size()) {
        if (const char16_t* name = s_knownNames[entry - s_knownFirst])
            return name;
    }
    return NameOf(entry);
}

uint32_t EntryAfter(FrameId a, FrameId b) {
    return GmCtlSkListEntryAfter(SortNameOf(a), SortNameOf(b));
}

// The order the entries list gives items added one by one in this order
// (a new item goes to the front unless it belongs after the first, else
// after every item it does not belong before), over names read once.
std::vector<size_t> InsertionOrder(const std::vector<const char16_t*>& names) {
    std::vector<size_t> order;
    order.reserve(names.size());
    const auto after = [&](size_t a, size_t b) { return GmCtlSkListEntryAfter(names[a], names[b]) != 0; };
    for (size_t item = 0; item < names.size(); ++item) {
        if (!order.empty() && !after(item, order.front())) {
            order.insert(order.begin(), item);
            continue;
        }
        const size_t k = order.size();
        order.push_back(item);
        if (k > 0 && after(order[k - 1], item)) {
            size_t lo = 0, hi = k - 1;
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (after(order[mid], item))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            order.pop_back();
            order.insert(order.begin() + ptrdiff_t(lo), item);
        }
    }
    return order;
}

// Views 0 and 1: rows of as many items as fit, each row centred, from the top.
int32_t GridLayout(const std::vector<FrameId>& items, const FrameLayoutRec& rec) {
    if (items.empty())
        return 0;
    const MathVec2 item = FrameMeasure(items.front(), {rec.clientWidth, rec.clientHeight});
    const GmCtlSkListGrid grid = GmCtlSkListGridOf(rec.clientWidth, item.x, item.y, unsigned(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const float column = float(i % grid.perRow), row = float(i / grid.perRow);
        FrameSetRect(items[i], {grid.margin + column * item.x, rec.clientHeight - (row + 1) * item.y}, {item.x, item.y});
    }
    return 0;
}
int32_t GridMeasure(const std::vector<FrameId>& items, FrameMeasureRec* rec) {
    if (items.empty() || !rec || !rec->desired)
        return 0;
    const MathVec2 item = FrameMeasure(items.front(), {rec->availableWidth, rec->availableHeight});
    const GmCtlSkListGrid grid = GmCtlSkListGridOf(rec->availableWidth, item.x, item.y, unsigned(items.size()));
    rec->desired[0] = grid.width;
    rec->desired[1] = grid.height;
    return 0;
}

class Group : public CtlInstance {
public:
    uint32_t m_agentId = 0;
    std::u16string m_title;  // coded
    uint32_t m_entryCount = 0;
    uint32_t m_expanded = 0;
    uint32_t m_sortCode = 0xFFFFFFFF;
    uint32_t m_viewMode = SKILL_LIST_VIEW_NONE;
    bool m_adding = false;  // an entry being added is placed by the list itself
    // Until the entries are frames: their records in the order they came,
    // and each skill's number of copies among them, counted when first
    // asked for (records moved in by a regrouping are not counted).
    bool m_framed = false;
    std::vector<GmCtlSkListGroupRecord> m_records;
    mutable std::unordered_map<uint32_t, uint32_t> m_recordCopies;
    mutable bool m_copiesCounted = true;
    bool m_headerStale = false;  // the count changed since the header was renewed
    // The first entry is to be selected once the entries are frames: which
    // entry is first follows from the names their frames decode.

    FrameId Header() const { return FrameGetChild(m_frameId, GM_CTL_SKILL_GROUP_CODE_HEADER); }
    FrameId Entries() const { return FrameGetChild(m_frameId, GM_CTL_SKILL_GROUP_CODE_ENTRIES); }
    FrameId Item(uint32_t code) const { return CtlFrameListGetItemFrameId(Entries(), code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        const auto* param = reinterpret_cast<const GmCtlSkListGroupCreate*>(createParam);
        ASSERTMSG(param, "msg.createParam");
        m_sortCode = param->sortCode;
        if (param->title)
            m_title = param->title;
        if (!m_title.empty())
            MakeHeader();
        const FrameId entries = FrameCreate(hdr.frameId, ENTRIES_STYLES, GM_CTL_SKILL_GROUP_CODE_ENTRIES,
                                            CtlFrameListProc, 0, nullptr);
        FrameSubclass(entries, CtlFrameListSelProc, 0);
        CtlFrameListSetSortFunc(entries, EntryAfter);
        FrameShow(entries, m_expanded != 0);
        RenewHeader();
    }

    // Made without a name: RenewHeader gives it the title with the count,
    // decoded once.
    void MakeHeader() {
        const FrameId header = FrameCreate(m_frameId, HEADER_STYLES, GM_CTL_SKILL_GROUP_CODE_HEADER,
                                           UiCtlGroupHeaderProc, 0, nullptr);
        UiCtlGroupHeaderSetOpen(header, m_expanded != 0);
        if (const FrameId entries = Entries())
            FrameSetSibling(header, FRAME_SIBLING_BEFORE, entries);
    }

    // An empty group taken for another key: the new sort code and title,
    // the header made or removed as the title needs, no entries.
    void Reset(const GmCtlSkListGroupCreate& param) {
        if (!CtlFrameListIsEmpty(Entries()))
            CtlFrameListClear(Entries());
        // The entries left by moving: the list reads its order afresh.
        CtlFrameListSort(Entries());
        m_records.clear();
        m_recordCopies.clear();
        m_copiesCounted = true;
        m_entryCount = 0;
        m_sortCode = param.sortCode;
        m_title = param.title ? param.title : u"";
        const FrameId header = Header();
        if (m_title.empty() && header)
            FrameDestroy(header);
        else if (!m_title.empty() && !header)
            MakeHeader();
        else if (header)
            UiCtlGroupHeaderSetOpen(header, m_expanded != 0);  // as a new header starts
        RenewHeader();
    }

    void RenewHeader() {
        m_headerStale = false;
        if (const FrameId header = Header()) {
            const TextCodedString text = TextEncode(GM_CTL_SKILL_LIST_TEXT_GROUP_HEADER,
                                                    {TextParam::Coded(TEXT_PARAM_CODED1, m_title.c_str()),
                                                     TextParam::Num(TEXT_PARAM_NUM1, m_entryCount)});
            FrameSend(header, UI_CTL_GROUP_HEADER_MSG_SET_CODED_NAME, const_cast<TextWord*>(text), nullptr);
        }
    }

    std::unordered_map<uint32_t, uint32_t>& RecordCopies() const {
        if (!m_copiesCounted) {
            m_copiesCounted = true;
            m_recordCopies.clear();
            for (const GmCtlSkListGroupRecord& record : m_records)
                ++m_recordCopies[record.entry.skillId];
        }
        return m_recordCopies;
    }

    uint32_t CopyCount(uint32_t skill) const {
        if (!m_framed) {
            const auto it = RecordCopies().find(skill);
            return it == m_recordCopies.end() ? 0 : it->second;
        }
        uint32_t copies = 0;
        while (copies < GM_CTL_SKILL_LIST_COPY_LIMIT && Item(GmCtlSkListItemId(skill, copies)))
            ++copies;
        return copies;
    }

    void Relayout() {
        FrameQueueLayout(m_frameId);
        if (const FrameId parent = FrameGetParent(m_frameId))
            FrameQueueLayout(parent);
    }

    // The count shows from the next layout on: a list filled with many
    // entries decodes each header once, not once per entry.
    void CountChanged() {
        m_headerStale = true;
        Relayout();
    }

    void Add(const GmCtlSkListEntryRec& entry) {
        const uint32_t item = GmCtlSkListItemId(entry.skillId, CopyCount(entry.skillId));
        if (m_framed) {
            AddFrame(entry, item);
        } else {
            m_records.push_back({entry, item, s_nextAdded++});
            ++RecordCopies()[entry.skillId];
        }
        ++m_entryCount;
        CountChanged();
    }

    void AddFrame(const GmCtlSkListEntryRec& entry, uint32_t item) {
        const uint32_t styles = FrameTestStyles(m_frameId, GM_CTL_SKILL_ENTRY_STYLE_UNSELECTABLE);
        m_adding = true;
        const FrameId frame = CtlFrameListAddItem(Entries(), styles, item, GmCtlSkListEntryProc, uintptr_t(&entry));
        m_adding = false;
        if (!frame)
            return;
        FrameSend(frame, GM_CTL_SKILL_ENTRY_MSG_SET_AGENT, Value(m_agentId), nullptr);
        FrameSend(frame, GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE, Value(m_viewMode), nullptr);
        FrameSetGamepadFlags(frame, ENTRY_GAMEPAD_FLAGS, 0);
    }

    // The records become frames, added in the order the records came, as
    // adding each entry at once would have made them.
    void MakeFrames() {
        if (m_framed)
            return;
        m_framed = true;
        std::vector<GmCtlSkListGroupRecord> records;
        records.swap(m_records);
        m_recordCopies.clear();
        m_copiesCounted = true;
        const FrameId self = m_frameId;
        for (const GmCtlSkListGroupRecord& record : records) {
            AddFrame(record.entry, record.item);
            if (!FrameIsValid(self))
                return;
        }
    }

    void SelectFirst() {
        uint32_t selected = 0;
        if (CtlFrameListGetSelection(Entries(), &selected))
            return;
        FrameId item = 0;
        uint32_t first = 0;
        CtlFrameListGetRelativeItem(Entries(), CTL_FRAMELIST_FIRST, 0, &item, &first);
        if (item)
            CtlFrameListSelectItem(Entries(), first);
    }

    void Remove(uint32_t skill) {
        const uint32_t copies = CopyCount(skill);
        ASSERTMSG(copies, "skillCopyCount");
        ASSERTMSG(m_entryCount, "m_entryCount");
        const uint32_t item = GmCtlSkListItemId(skill, copies - 1);
        if (m_framed) {
            CtlFrameListDestroyItem(Entries(), item);
        } else {
            m_records.erase(std::find_if(m_records.begin(), m_records.end(),
                                         [&](const GmCtlSkListGroupRecord& r) { return r.item == item; }));
            if (!--RecordCopies()[skill])
                m_recordCopies.erase(skill);
        }
        --m_entryCount;
        CountChanged();
    }

    void TakeOutRecords(std::vector<GmCtlSkListGroupRecord>* taken) {
        ASSERTMSG(!m_framed, "a group holding frames hands them out as frames");
        taken->insert(taken->end(), m_records.begin(), m_records.end());
        m_records.clear();
        m_recordCopies.clear();
        m_copiesCounted = true;
        m_entryCount = 0;
    }

    void AddRecords(const std::vector<GmCtlSkListGroupRecord>& records) {
        for (const GmCtlSkListGroupRecord& record : records) {
            if (m_framed) {
                AddFrame(record.entry, record.item);
                if (!FrameIsValid(m_frameId))
                    return;
            } else {
                m_records.push_back(record);
                m_copiesCounted = false;
            }
            ++m_entryCount;
        }
        CountChanged();
    }

    void TakeOutEntries(FrameId holder, std::vector<FrameId>* taken) {
        // A list some of whose groups hold frames moves frames: those of a
        // group still holding records are made now.
        MakeFrames();
        if (!FrameIsValid(m_frameId))
            return;
        if (uint32_t selected = 0; CtlFrameListGetSelection(Entries(), &selected))
            CtlFrameListClearSelection(Entries());
        if (!FrameIsValid(m_frameId))
            return;
        // The items are the list's children in order.
        const FrameId list = Entries();
        std::vector<FrameId> items;
        for (FrameId item = FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0); item;
             item = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, item))
            items.push_back(item);
        // The entries list goes with the group next and is not asked again.
        // Without a holder the entries stay in it until the groups they go
        // to adopt them straight from it.
        if (holder) {
            for (FrameId item : items)
                FrameSetParent(item, holder, FrameGetChildCode(item));
        }
        taken->insert(taken->end(), items.begin(), items.end());
        m_entryCount = 0;
    }

    // Into an empty group the entries go in the order adopting them one by
    // one gives, found over their names read once: appended unsorted, then
    // the entries list's sort, which finds them in order and moves none.
    void AdoptEntries(const std::vector<FrameId>& entries) {
        MakeFrames();
        if (!FrameIsValid(m_frameId))
            return;
        const FrameId list = Entries();
        if (!CtlFrameListIsEmpty(list)) {
            for (FrameId entry : entries)
                AdoptOne(entry);
        } else {
            std::vector<const char16_t*> names;
            names.reserve(entries.size());
            for (FrameId entry : entries)
                names.push_back(NameOf(entry));
            // Frame ids of one list lie close together; a table by id when
            // they do, else the entries are asked while sorting.
            const auto [low, high] = std::minmax_element(entries.begin(), entries.end());
            if (!entries.empty() && *high - *low < 16 * entries.size() + 4096) {
                s_knownFirst = *low;
                s_knownNames.assign(*high - *low + 1, nullptr);
                for (size_t i = 0; i < entries.size(); ++i)
                    s_knownNames[entries[i] - *low] = names[i];
            }
            CtlFrameListSetSortFunc(list, nullptr);
            for (size_t at : InsertionOrder(names))
                AdoptOne(entries[at]);
            CtlFrameListSetSortFunc(list, EntryAfter);
            s_knownNames.clear();
            s_knownFirst = 0;
        }
        CountChanged();
    }
    void AdoptOne(FrameId entry) {
        CtlFrameListAdoptItem(Entries(), entry, FrameGetChildCode(entry));
        FrameSend(entry, GM_CTL_SKILL_ENTRY_MSG_SET_AGENT, Value(m_agentId), nullptr);
        FrameSend(entry, GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE, Value(m_viewMode), nullptr);
        ++m_entryCount;
    }

    GmCtlSkListEntryRec EntryOf(uint32_t item) const {
        GmCtlSkListEntryRec entry{};
        if (const FrameId frame = Item(item))
            FrameSend(frame, GM_CTL_SKILL_ENTRY_MSG_GET_ENTRY, nullptr, &entry);
        return entry;
    }

    void ForEachItem(void (*func)(Group&, FrameId, uint32_t, void*), void* param) {
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(Entries(), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            func(*this, item, code, param);
            const uint32_t at = code;
            item = 0;
            CtlFrameListGetRelativeItem(Entries(), CTL_FRAMELIST_AFTER, at, &item, &code);
        }
    }

    void SetViewMode(uint32_t view) {
        if (view == m_viewMode)
            return;
        m_viewMode = view;
        ForEachItem([](Group& g, FrameId item, uint32_t, void*) {
            FrameSend(item, GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE, Value(g.m_viewMode), nullptr);
        }, nullptr);
        const bool grid = view < 2;
        CtlFrameListSetLayoutFunc(Entries(), grid ? GridLayout : nullptr);
        CtlFrameListSetMeasureFunc(Entries(), grid ? GridMeasure : nullptr);
        Relayout();
    }

    void SetExpanded(uint32_t expanded) {
        expanded = expanded ? 1 : 0;
        if (expanded == m_expanded)
            return;
        m_expanded = expanded;
        if (const FrameId header = Header())
            UiCtlGroupHeaderSetOpen(header, expanded != 0);
        FrameShow(Entries(), expanded != 0);
        Relayout();
    }

    // An open group being measured or laid out is about to be seen.
    bool FramesForOpen() {
        if (m_expanded && !m_framed) {
            const FrameId self = m_frameId;
            MakeFrames();
            return FrameIsValid(self);
        }
        return true;
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        (void)hdr;
        if (!rec || !rec->desired || !FramesForOpen())
            return 1;
        float height = 0;
        if (const FrameId header = Header())
            height += FrameMeasure(header, {rec->availableWidth, rec->availableHeight}).y;
        if (m_expanded) {
            if (Header())
                height += GM_CTL_SKILL_GROUP_GAP;
            height += FrameMeasure(Entries(), {rec->availableWidth, rec->availableHeight}).y;
        }
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = height;
        return 1;
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec)
            return FrameCallBase(hdr, rec, nullptr);
        const FrameId self = m_frameId;
        if (m_headerStale)
            RenewHeader();
        if (!FrameIsValid(self) || !FramesForOpen())
            return 1;
        const float w = rec->clientWidth;
        float top = rec->clientHeight;
        if (const FrameId header = Header()) {
            const float h = FrameMeasure(header, {w, rec->clientHeight}).y;
            top -= h;
            FrameSetRect(header, {0, top}, {w, h});
            top -= GM_CTL_SKILL_GROUP_GAP;
        }
        if (m_expanded) {
            const float h = FrameMeasure(Entries(), {w, rec->clientHeight}).y;
            FrameSetRect(Entries(), {0, top - h}, {w, h});
        }
        return 1;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const FrameId self = m_frameId;
        if (rec->childCode == GM_CTL_SKILL_GROUP_CODE_HEADER) {
            if (rec->notifyId == UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED)
                FrameNotify(self, GM_CTL_SKILL_GROUP_NOTIFY_HEADER_CLICKED, rec->param, nullptr);
            else if (rec->notifyId == UI_CTL_GROUP_HEADER_NOTIFY_TEXT_READY && rec->param == 0)
                FrameNotify(self, GM_CTL_SKILL_GROUP_NOTIFY_TITLE_READY, 0, nullptr);
            return 1;
        }
        if (rec->childCode != GM_CTL_SKILL_GROUP_CODE_ENTRIES)
            return FrameCallBase(hdr, rec, out);
        switch (rec->notifyId) {
        case CTL_FRAMELIST_NOTIFY_ITEM: {
            const auto* item = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            if (!item)
                return 1;
            if (item->notifyId == GM_CTL_SKILL_ENTRY_NOTIFY_DRAG_SIZE)
                FrameNotify(self, GM_CTL_SKILL_GROUP_NOTIFY_DRAG_SIZE, item->param, item->out);
            else if (item->notifyId == GM_CTL_SKILL_ENTRY_NOTIFY_MAY_DRAG)
                FrameNotify(self, GM_CTL_SKILL_GROUP_NOTIFY_MAY_DRAG, item->param, item->out);
            else if (item->notifyId == GM_CTL_SKILL_ENTRY_NOTIFY_NAME_READY && !m_adding)
                CtlFrameListResortItem(Entries(), item->childCode);
            return 1;
        }
        case CTL_FRAMELIST_NOTIFY_DESELECTED:
            // A selection that moves to another entry reports the new one
            // next; only a cleared selection is reported as such.
            if (uint32_t selected = 0; !CtlFrameListGetSelection(Entries(), &selected))
                FrameNotify(self, GM_CTL_SKILL_GROUP_NOTIFY_CLEARED, 0, nullptr);
            return 1;
        case CTL_FRAMELIST_NOTIFY_SELECTED: {
            const uint32_t item = uint32_t(rec->param);
            ASSERTMSG(Item(item), "itemFrameId");
            const GmCtlSkListEntryRec entry = EntryOf(item);
            FrameNotify(self, GM_CTL_SKILL_GROUP_NOTIFY_SELECT_ME, 0, nullptr);
            if (FrameIsValid(self))
                FrameNotify(self, GM_CTL_SKILL_GROUP_NOTIFY_SELECTED, uintptr_t(&entry), nullptr);
            return 1;
        }
        default:
            return 1;
        }
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case GM_CTL_SKILL_GROUP_MSG_CLEAR_SELECTION:
            CtlFrameListClearSelection(Entries());
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_SELECT_FIRST:
            // Selecting a group selects its first entry at once, as it did
            // while every entry was a frame; an empty group selects nothing.
            if (!m_records.empty()) {
                MakeFrames();
                if (!FrameIsValid(hdr.frameId))
                    return 1;
            }
            if (m_framed)
                SelectFirst();
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_ADD:
            ASSERTMSG(data, "entry");
            Add(*static_cast<const GmCtlSkListEntryRec*>(data));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_REMOVE:
            Remove(Word(data));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_IS_EMPTY:
            ASSERTMSG(out, "isEmpty");
            *static_cast<uint32_t*>(out) = m_entryCount == 0;
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_GET_TITLE:
            ASSERTMSG(out, "decodedText");
            *static_cast<std::u16string*>(out) =
                Header() ? Ask<std::u16string>(Header(), UI_CTL_GROUP_HEADER_MSG_GET_NAME) : std::u16string();
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_GET_SELECTION: {
            ASSERTMSG(out, "selection");
            uint32_t selected = 0;
            *static_cast<GmCtlSkListEntryRec*>(out) =
                CtlFrameListGetSelection(Entries(), &selected) ? EntryOf(selected) : GmCtlSkListEntryRec{};
            return 1;
        }
        case GM_CTL_SKILL_GROUP_MSG_GET_COPY_COUNT:
            ASSERTMSG(out, "copyCount");
            *static_cast<uint32_t*>(out) = CopyCount(Word(data));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_GET_ENTRIES:
            ASSERTMSG(out, "skillEntries");
            // In the order shown, which sorting the frames gives.
            MakeFrames();
            if (!FrameIsValid(hdr.frameId))
                return 1;
            ForEachItem([](Group& g, FrameId, uint32_t code, void* param) {
                static_cast<std::vector<GmCtlSkListEntryRec>*>(param)->push_back(g.EntryOf(code));
            }, out);
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_GET_SORT_CODE:
            ASSERTMSG(out, "sortCode");
            *static_cast<uint32_t*>(out) = m_sortCode;
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_SELECT_SKILL: {
            const uint32_t item = GmCtlSkListItemId(Word(data) & 0xFFFF, 0);
            if (Word(data) < GM_CTL_SKILL_LIST_COPY_LIMIT && CopyCount(Word(data))) {
                MakeFrames();
                if (!FrameIsValid(hdr.frameId) || !Item(item))
                    return 1;
                CtlFrameListSelectItem(Entries(), item);
                if (FrameIsValid(m_frameId))
                    FrameNotify(m_frameId, GM_CTL_SKILL_GROUP_NOTIFY_SELECT_ME, 0, nullptr);
            }
            return 1;
        }
        case GM_CTL_SKILL_GROUP_MSG_SET_AGENT:
            if (Word(data) != m_agentId) {
                m_agentId = Word(data);
                ForEachItem([](Group& g, FrameId item, uint32_t, void*) {
                    FrameSend(item, GM_CTL_SKILL_ENTRY_MSG_SET_AGENT, Value(g.m_agentId), nullptr);
                }, nullptr);
            }
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_SET_VIEW_MODE:
            SetViewMode(Word(data));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED:
            SetExpanded(Word(data));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_TAKE_OUT_ENTRIES:
            ASSERTMSG(out, "entries");
            TakeOutEntries(Word(data), static_cast<std::vector<FrameId>*>(out));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_RESET:
            ASSERTMSG(data, "group");
            Reset(*static_cast<const GmCtlSkListGroupCreate*>(data));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_ADOPT_ENTRIES:
            ASSERTMSG(data, "entries");
            AdoptEntries(*static_cast<const std::vector<FrameId>*>(data));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_TAKE_OUT_RECORDS:
            ASSERTMSG(out, "records");
            TakeOutRecords(static_cast<std::vector<GmCtlSkListGroupRecord>*>(out));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_ADD_RECORDS:
            ASSERTMSG(data, "records");
            AddRecords(*static_cast<const std::vector<GmCtlSkListGroupRecord>*>(data));
            return 1;
        case GM_CTL_SKILL_GROUP_MSG_HAS_FRAMES:
            ASSERTMSG(out, "hasFrames");
            *static_cast<uint32_t*>(out) = m_framed ? 1 : 0;
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t GmCtlSkListGroupProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Group>(hdr, data, out);
}
