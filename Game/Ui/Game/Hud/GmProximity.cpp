// The proximity tracker and list (see GmProximity.h).
#include "Game/Ui/Game/Hud/GmProximity.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/Hud/GmCombatParts.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

using namespace gm_combat;

// Finds usable agents near the focus and shows them in a list frame with one entry selected. The
// two halves share no data: the tracker, driven by GmProximityTick, prunes and scans its entries
// and broadcasts each join and leave, and the list keeps its own copy built from those broadcasts,
// so it has to exist when an agent joins in order to show it. The list creates an item frame for
// each entry, tells items when they gain or lose the selection, and broadcasts the selected agent.
// World data comes through the callbacks of GmCombatWorld, and a position callback that is not set
// counts as no position. Distances are compared squared, which saves the root.
constexpr float kJoin2 = GM_PROXIMITY_JOIN * GM_PROXIMITY_JOIN;
constexpr float kLeave2 = GM_PROXIMITY_LEAVE * GM_PROXIMITY_LEAVE;

float Distance2(const MathVec3& a, const MathVec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// ---------------------------------------------------------------------------
// Tracker.

class CProximityTracker {
public:
    // Runs two checks at different rates. Tracked agents are tested on each tick, so one that
    // vanishes or passes 156 units goes at once; new ones are looked for only when the scan period
    // is over. Without a focus position all entries go.
    void Tick(float elapsed) {
        MathVec3 focus{};
        const bool haveFocus = FocusPosition(&focus);
        // Runs from the back, because Remove closes the gap and shifts the later entries, which
        // have been visited by then.
        for (size_t i = m_entries.size(); i-- > 0;) {
            const Entry& e = m_entries[i];
            MathVec3 at{};
            if (!AgentIsValid(e.agent) || !haveFocus || !AgentPosition(e.agent, &at) ||
                Distance2(at, focus) > kLeave2)
                Remove(i);
        }
        // A NaN or infinite time would stay in the sum for good and spoil the scan timing, so it
        // is left out, as is a negative one.
        if (std::isfinite(elapsed) && elapsed > 0)
            m_sinceScan += elapsed;
        if (m_sinceScan >= GM_PROXIMITY_SCAN_SECONDS) {
            // Keeps the part beyond the period, so scans do not drift: 0.15 and then 0.06 give
            // 0.21, one scan, and about 0.01 carried over. A long frame of 1.05 seconds also gives
            // one scan, not five.
            m_sinceScan = std::fmod(m_sinceScan, GM_PROXIMITY_SCAN_SECONDS);
            Scan();
        }
    }

    // Goes through Remove for each entry, so listeners get a broadcast for every agent and their
    // copies empty as well.
    void Clear(bool resetTimer) {
        for (size_t i = m_entries.size(); i-- > 0;)
            Remove(i);
        if (resetTimer)
            m_sinceScan = 0;
    }

    unsigned Count() const { return unsigned(m_entries.size()); }

private:
    // The kind is asked for once, when the agent joins, and stays as it was while the agent is
    // tracked. The mark tells whether the last scan saw the entry.
    struct Entry {
        uint32_t agent;
        uint32_t kind;
        uint32_t mark;
    };

    static bool FocusPosition(MathVec3* out) {
        const GmCombatWorld& w = GmCombatGetWorld();
        return w.focusPosition && w.focusPosition(out);
    }
    static bool AgentPosition(uint32_t agent, MathVec3* out) {
        const GmCombatWorld& w = GmCombatGetWorld();
        return w.agentPosition && w.agentPosition(agent, out);
    }

    // Marks what is still near, collects what is new, then removes the unmarked and adds the new.
    // Between scans each entry carries the inverse of m_mark, so an entry this scan does not reach
    // stands out by its old value and no marks need resetting. If the focus agent is not valid
    // there are no candidates, and the tracker empties.
    void Scan() {
        const GmCombatWorld& w = GmCombatGetWorld();
        m_candidates.clear();
        m_new.clear();
        MathVec3 focus{};
        const uint32_t focusAgent = w.focusAgent ? w.focusAgent() : 0;
        if (AgentIsValid(focusAgent) && FocusPosition(&focus) && w.agentsNear)
            w.agentsNear(focus, GM_PROXIMITY_LEAVE, &m_candidates);
        // Walks the candidates from the last to the first, so agents join in the reverse of the
        // order agentsNear gave: 2, 3, 4 join as 4, 3, 2.
        for (size_t i = m_candidates.size(); i-- > 0;) {
            const uint32_t agent = m_candidates[i];
            MathVec3 at{};
            if (!agent || !AgentPosition(agent, &at))
                continue;
            const float d2 = Distance2(at, focus);
            // Written as a negated comparison so that a NaN distance is rejected too. The test is
            // needed because agentsNear may return agents beyond the radius.
            if (!(d2 <= kLeave2))
                continue;
            auto known = m_index.find(agent);
            if (known != m_index.end()) {
                // A known agent only has to be within 156, a new one within 138. One standing at
                // 150 therefore stays if it was tracked and is not added if it was not, which
                // keeps an agent near the edge from flickering in and out.
                m_entries[known->second].mark = m_mark;
                continue;
            }
            if (!(d2 <= kJoin2))
                continue;
            const uint32_t kind = w.interactionKind ? w.interactionKind(agent) : 0;
            // New agents are not in m_index until the loop is over, so a candidate listed twice
            // has to be caught here, or it would get two entries.
            if (GmProximityIsListedKind(kind) &&
                std::none_of(m_new.begin(), m_new.end(),
                             [agent](const Entry& e) { return e.agent == agent; }))
                m_new.push_back({agent, kind, m_mark});
        }
        for (size_t i = m_entries.size(); i-- > 0;)
            if (m_entries[i].mark != m_mark)
                Remove(i);
        for (const Entry& e : m_new) {
            // The index is the size before the push, which is the place the entry is about to
            // take.
            m_index[e.agent] = m_entries.size();
            m_entries.push_back(e);
            GmProximityEntry msg{e.agent, e.kind};
            FrameBroadcast(PROXIMITY_MSG_ADD, &msg, nullptr);
        }
        m_candidates.clear();
        m_new.clear();
        // Flips the mark for the next scan; all entries left now hold the old value, whether seen
        // again or just added.
        m_mark = ~m_mark;
    }

    // Takes a copy first, since the entry is gone by the time of the broadcast. Each later entry
    // moves down one place, so its stored index must be written again, or the next scan would mark
    // the wrong entry. The broadcast comes last, when entries and index agree again.
    void Remove(size_t i) {
        const GmProximityEntry msg{m_entries[i].agent, m_entries[i].kind};
        m_index.erase(msg.agent);
        m_entries.erase(m_entries.begin() + ptrdiff_t(i));
        for (size_t j = i; j < m_entries.size(); ++j)
            m_index[m_entries[j].agent] = j;
        FrameBroadcast(PROXIMITY_MSG_REMOVE, const_cast<GmProximityEntry*>(&msg), nullptr);
    }

    std::vector<Entry> m_entries;
    // Where each tracked agent's entry is, so a scan finds it at once.
    std::unordered_map<uint32_t, size_t> m_index;
    // Scratch lists for Scan, kept as members so that their storage is reused from one scan to the
    // next.
    std::vector<uint32_t> m_candidates;
    std::vector<Entry> m_new;
    float m_sinceScan = 0;
    // Any start value serves: entries and the current mark are compared only
    // with each other.
    uint32_t m_mark = 21;
};

CProximityTracker s_tracker;

// ---------------------------------------------------------------------------
// List.

constexpr uint32_t kMsgGetList = 0x7EC40501;
constexpr uint32_t kItemMsgSelect = 84;

struct ListEntry {
    uint32_t agent;
    uint32_t kind;
    // Names the item frame in the frame list. Codes are counted up and not taken from the index,
    // because indexes shift when an earlier entry is removed and the item frames keep their codes.
    uint32_t code;
};

struct List {
    FrameId frame = 0;
    std::vector<ListEntry> entries;
    uint32_t nextCode = 0;
    // Index into entries, or -1. Add and Remove keep it at -1 only while the list is empty.
    int32_t selected = -1;
};

FrameId ItemFrame(const List& l, size_t i) {
    const FrameId list = FrameGetChild(l.frame, GM_PROXIMITY_CODE_LIST);
    return list ? CtlFrameListGetItemFrameId(list, l.entries[i].code) : 0;
}

void SendSelect(uint32_t agent, uint32_t kind) {
    GmProximityEntry msg{agent, kind};
    FrameBroadcast(PROXIMITY_MSG_SELECT, &msg, nullptr);
}

// The index must be within entries; it is not checked. The broadcast goes out even if the item
// frame is not found or the same entry is selected again, as happens when the next key is pressed
// with a single entry.
void Select(List& l, int32_t index) {
    if (l.selected >= 0 && size_t(l.selected) < l.entries.size())
        if (const FrameId old = ItemFrame(l, size_t(l.selected)))
            FrameSend(old, kItemMsgSelect, reinterpret_cast<void*>(uintptr_t(0)), nullptr);
    l.selected = index;
    if (const FrameId item = ItemFrame(l, size_t(index)))
        FrameSend(item, kItemMsgSelect, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    SendSelect(l.entries[size_t(index)].agent, l.entries[size_t(index)].kind);
}

// With fewer than two entries there is nothing to step to, so the key for the next entry is not
// offered.
void RefreshHint(const List& l) {
    const FrameId hint = FrameGetChild(l.frame, GM_PROXIMITY_CODE_HINT);
    if (hint)
        FrameShow(hint, GamepadActive() && l.entries.size() >= 2);
}

void Add(List& l, const GmProximityEntry& e) {
    const FrameId list = FrameGetChild(l.frame, GM_PROXIMITY_CODE_LIST);
    const ListEntry entry{e.agent, e.kind, l.nextCode++};
    // The entry has to be stored before Select, which reads it by index. The item receives only a
    // pointer to the broadcast's data and copies it while it is being created.
    l.entries.push_back(entry);
    if (list)
        CtlFrameListAddItem(list, 0, entry.code, GmProximityItemProc, reinterpret_cast<uintptr_t>(&e));
    if (l.selected < 0)
        Select(l, 0);
    RefreshHint(l);
}

void Remove(List& l, const GmProximityEntry& e) {
    auto it = std::find_if(l.entries.begin(), l.entries.end(),
                           [&e](const ListEntry& x) { return x.agent == e.agent; });
    if (it == l.entries.end())
        return;
    const int32_t index = int32_t(it - l.entries.begin());
    // The item frame goes before the erase, since its code is read through the iterator that the
    // erase invalidates.
    if (const FrameId list = FrameGetChild(l.frame, GM_PROXIMITY_CODE_LIST))
        CtlFrameListDestroyItem(list, it->code);
    l.entries.erase(it);
    // The same agent stays selected and only its index drops, so nothing is broadcast: with index
    // 2 selected, removing entry 0 leaves index 1.
    if (l.selected > index) {
        --l.selected;
    } else if (l.selected == index) {
        // The old index now names another entry or none, so it is cleared before Select could send
        // that one a deselect. The selection then passes to the entry that moved into the place,
        // or to the new last one: removing index 2 of three gives min(2, 1) = 1.
        l.selected = -1;
        if (l.entries.empty())
            SendSelect(0, 0);
        else
            Select(l, std::min(index, int32_t(l.entries.size()) - 1));
    }
    RefreshHint(l);
}

void LayoutList(const List& l, float width, float height) {
    if (width <= 0 || height <= 0)
        return;
    // Puts the middle of the 28 unit square at height - 57.6, the height of two item rows. For a
    // height of 120 its y is 48.4.
    if (const FrameId hint = FrameGetChild(l.frame, GM_PROXIMITY_CODE_HINT))
        FrameSetRect(hint, {0, height - 57.6f - 14}, {28, 28});
    if (const FrameId list = FrameGetChild(l.frame, GM_PROXIMITY_CODE_LIST))
        FrameSetRect(list, {28, 0}, {std::max(width - 28, 1.0f), height});
}

List* ListOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<List*>(*hdr.param);
}

// Asks the frame for its List by a private message, after checking the class so that the answer
// can only come from this procedure. Other frames give null, which the accessors below turn into 0
// or -1.
const List* GetList(FrameId frame) {
    List* l = nullptr;
    if (frame && FrameHasClass(frame, GmProximityListProc))
        FrameSend(frame, kMsgGetList, nullptr, &l);
    return l;
}

// ---------------------------------------------------------------------------
// Item.

constexpr uint32_t kItemBack = 0xC0182838, kItemBackSelected = 0xE0405878, kItemMark = 0xFFF0D070;

struct Item {
    GmProximityEntry entry{};
    bool selected = false;
};

}  // namespace

bool GmProximityIsListedKind(uint32_t kind) {
    // 0x2C is binary 101100, so bits 2, 3 and 5 are set: kind 5 gives 0x2C >> 5 = 1, kind 4 gives
    // 2, whose low bit is 0. The test for kind < 6 comes first because a shift by 32 or more is
    // undefined.
    return kind < 6 && ((0x2Cu >> kind) & 1);
}

void GmProximityTick(float elapsed) {
    s_tracker.Tick(elapsed);
}

void GmProximityClear(bool resetTimer) {
    s_tracker.Clear(resetTimer);
}

unsigned GmProximityTrackedCount() {
    return s_tracker.Count();
}

// Works in two steps: the first switch creates or deletes the List kept in hdr.param, the second
// handles messages that need one. Messages not answered go to the base procedure.
int32_t GmProximityListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    List* l = ListOf(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            l = new List;
            l->frame = hdr.frameId;
            *hdr.param = reinterpret_cast<uintptr_t>(l);
            const FrameId hint = FrameCreate(hdr.frameId, FRAME_STYLE_HIDDEN, GM_PROXIMITY_CODE_HINT,
                                             GmPartImageProc, 0, nullptr);
            const uint32_t art[2] = {GM_PROXIMITY_ACTION_NEXT, 0};
            FrameSend(hint, GM_PART_IMAGE_MSG_SET_ART, const_cast<uint32_t*>(art), nullptr);
            FrameSetMouseFlags(hint, 0, 0xFFFFFFFF);
            const FrameId list =
                FrameCreate(hdr.frameId, 0, GM_PROXIMITY_CODE_LIST, CtlFrameListProc, 0, nullptr);
            FrameSetMouseFlags(list, 0, 0xFFFFFFFF);
            for (uint32_t msg : {uint32_t(FRAME_MSG_GAMEPAD_MODE), PROXIMITY_MSG_ADD, PROXIMITY_MSG_REMOVE})
                FrameRegisterMsg(hdr.frameId, msg);
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            FrameRegisterHotkey(hdr.frameId, GM_PROXIMITY_ACTION_NEXT, 0);
            FrameRegisterHotkey(hdr.frameId, GM_PROXIMITY_ACTION_USE, 0);
            return 1;
        }
        case FRAME_MSG_DESTROY:
            // Whoever follows the selection is told that it ended, as no later broadcast from this
            // list would say so. After the delete l must not be dereferenced; the message only
            // passes on to the base.
            if (l && l->selected >= 0)
                SendSelect(0, 0);
            delete l;
            *hdr.param = 0;
            break;
        default:
            break;
    }
    if (!l)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case kMsgGetList:
            if (out)
                *static_cast<List**>(out) = l;
            return 1;
        case FRAME_MSG_CHAR: {
            const auto* rec = static_cast<const FrameKeyCodeRec*>(data);
            if (!rec)
                break;
            if (rec->key == GM_PROXIMITY_ACTION_USE) {
                if (l->selected >= 0) {
                    const ListEntry& e = l->entries[size_t(l->selected)];
                    // The agent may have left the world since the last tick, in which case the key
                    // is taken but nobody is notified.
                    if (AgentIsValid(e.agent)) {
                        GmProximityEntry use{e.agent, e.kind};
                        FrameNotify(hdr.frameId, GM_PROXIMITY_NOTIFY_USE, reinterpret_cast<uintptr_t>(&use),
                                    nullptr);
                    }
                }
                return 1;
            }
            if (rec->key == GM_PROXIMITY_ACTION_NEXT) {
                if (!l->entries.empty())
                    Select(*l, int32_t((size_t(l->selected + 1)) % l->entries.size()));
                return 1;
            }
            break;
        }
        case FRAME_MSG_GAMEPAD_MODE:
            RefreshHint(*l);
            break;
        case PROXIMITY_MSG_ADD:
            if (data)
                Add(*l, *static_cast<const GmProximityEntry*>(data));
            return 1;
        case PROXIMITY_MSG_REMOVE:
            if (data)
                Remove(*l, *static_cast<const GmProximityEntry*>(data));
            return 1;
        case FRAME_MSG_LAYOUT: {
            // The base lays out first, so the rectangles set afterwards are the ones that stand.
            const int32_t r = FrameCallBase(hdr, data, out);
            if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
                LayoutList(*l, rec->clientWidth, rec->clientHeight);
            return r;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmProximityItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    auto* item = reinterpret_cast<Item*>(*hdr.param);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            item = new Item;
            *hdr.param = reinterpret_cast<uintptr_t>(item);
            // For a create message data points to the creation parameter, which in turn is the
            // address of the entry. It is copied because the broadcast's entry does not outlive
            // the call; without one the item keeps agent 0 and kind 0.
            if (const auto* e =
                    data ? reinterpret_cast<const GmProximityEntry*>(*static_cast<uintptr_t*>(data))
                         : nullptr)
                item->entry = *e;
            const FrameId icon = FrameCreate(hdr.frameId, 0, 0, GmPartImageProc, 0, nullptr);
            // Kinds 2 and 5 have fixed art. For the remaining listed kind, 3, the agent's own id
            // is passed in place of an art number.
            const uint32_t art[2] = {item->entry.kind == 2   ? GM_PROXIMITY_ART_TALK
                                     : item->entry.kind == 5 ? GM_PROXIMITY_ART_OTHER
                                                             : item->entry.agent,
                                     0};
            FrameSend(icon, GM_PART_IMAGE_MSG_SET_ART, const_cast<uint32_t*>(art), nullptr);
            FrameSetMouseFlags(icon, 0, 0xFFFFFFFF);
            const FrameId name =
                FrameCreate(hdr.frameId, item->entry.kind == 2 ? 0x9000 : 0x1000, 1, CtlTextProc, 0, nullptr);
            FrameSetMouseFlags(name, 0, 0xFFFFFFFF);
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            return 1;
        }
        case FRAME_MSG_DESTROY:
            delete item;
            *hdr.param = 0;
            break;
        default:
            break;
    }
    if (!item)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case kItemMsgSelect:
            // The pointer itself is the flag, 0 or 1, and is never read through. The colours
            // depend on it, so the item is marked for repainting.
            item->selected = uintptr_t(data) != 0;
            FrameInvalidate(hdr.frameId);
            return 1;
        case FRAME_MSG_REPAINT: {
            const auto* rec = static_cast<const FrameRepaintRec*>(data);
            if (!rec || !(rec->layers & 1) || rec->width <= 0 || rec->height <= 0)
                return 0;
            // The background starts 9.6 in, so the left end of the selection mark, drawn from 0 to
            // 24, stands out in front of it. The icon follows from 24 to 48.
            FrameAddSolidModel(hdr.frameId, {9.6f, 0, rec->width + 9.6f, rec->height},
                               item->selected ? kItemBackSelected : kItemBack, 0, nullptr);
            if (item->selected)
                FrameAddSolidModel(hdr.frameId, {0, 2.4f, 24, 26.4f}, kItemMark, 0, nullptr);
            return 0;
        }
        case FRAME_MSG_LAYOUT: {
            const int32_t r = FrameCallBase(hdr, data, out);
            const auto* rec = static_cast<const FrameLayoutRec*>(data);
            if (rec && rec->clientWidth > 0 && rec->clientHeight > 0) {
                if (const FrameId icon = FrameGetChild(hdr.frameId, 0))
                    FrameSetRect(icon, {24, 2.4f}, {24, 24});
                if (const FrameId name = FrameGetChild(hdr.frameId, 1))
                    FrameSetRect(
                        name, {48, 2.4f},
                        {std::max(rec->clientWidth - 24, 1.0f), std::max(rec->clientHeight - 4.8f, 1.0f)});
            }
            return r;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (rec && rec->desired) {
                rec->desired[0] = std::max(24.0f, rec->availableWidth);
                // 28.8 is the 24 unit icon with a margin of 2.4 above and below; the layout and
                // the selection mark rely on the same margin.
                rec->desired[1] = 28.8f;
            }
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

unsigned GmProximityListCount(FrameId list) {
    const List* l = GetList(list);
    return l ? unsigned(l->entries.size()) : 0;
}

uint32_t GmProximityListAgent(FrameId list, unsigned index) {
    const List* l = GetList(list);
    return l && index < l->entries.size() ? l->entries[index].agent : 0;
}

int32_t GmProximityListSelected(FrameId list) {
    const List* l = GetList(list);
    return l ? l->selected : -1;
}
