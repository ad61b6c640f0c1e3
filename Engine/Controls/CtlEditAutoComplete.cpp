// The auto-complete edit box (see CtlEditAutoComplete.h).
#include "Engine/Controls/CtlEditAutoComplete.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextSelectable.h"
#include "Engine/Controls/CtlView.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

namespace {

// Popup, fills its parent's layout, ephemeral; a vertical bar on the right.
constexpr uint32_t kListStyles = 0x20128;
constexpr uint32_t kItemStyles = 0xE001;

// One known string. The generation is the stamp of the last feed that named it; an entry still
// bearing the old stamp at the end of a feed is removed.
struct Entry {
    std::u16string text;
    bool generation;
};

// The buffer has room for the terminating zero, which the resize drops again, so an empty edit
// gives an empty string.
std::u16string EditText(FrameId frameId) {
    const uint32_t length = CtlEditGetTextLength(frameId);
    std::u16string text(length + 1, u'\0');
    CtlEditGetText(frameId, text.data(), length + 1);
    text.resize(length);
    return text;
}

// Does the text begin with the prefix, letter case ignored?
bool BeginsWith(const std::u16string& text, const std::u16string& prefix) {
    // The length test keeps a text shorter than the prefix from matching. An empty prefix matches
    // every text, which is how an empty edit comes to list everything.
    return text.size() >= prefix.size() && StrCmpI(text.c_str(), prefix.c_str(), unsigned(prefix.size())) == 0;
}

// The strings live in m_entries, apart from the drop-down list, which is a child frame built from
// them and destroyed again as focus and text change. An entry's id is also the code of its list
// item, so codes from notifications, selection and searches lead straight back to m_entries.
// Whether a list exists is asked of the frame tree each time, not kept in a member.
class CtlEditAutoCompleteObj : public CtlInstance {
public:
    // Without a list Move does nothing, yet Up and Down are still swallowed.
    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
        if (rec->key == KEY_DOWN || rec->key == KEY_UP) {
            Move(hdr.frameId, rec->key == KEY_DOWN);
            return 1;  // the edit box does not see them
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnFocus(const FrameMsgHdr& hdr, uintptr_t focused) {
        if (!focused)
            DestroyList(hdr.frameId);
        else if ((hdr.styles & CTL_EDIT_STYLE_SHOW_ALL) && !List(hdr.frameId))
            CreateList(hdr.frameId);
        return FrameCallBase(hdr, reinterpret_cast<void*>(focused), nullptr);
    }

    // The list wraps its items' notifications: the outer record comes from the list child, and its
    // param points at the item's own record, whose childCode is the entry's id.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        if (rec->childCode == CTL_EDIT_AC_CHILD_LIST && rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM && rec->param) {
            const FrameNotifyRec* item = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            const auto entry = m_entries.find(item->childCode);
            if (item->notifyId == CTL_TEXTSEL_NOTIFY_ACTIVATE && entry != m_entries.end()) {
                // A copy, so that the string outlives the entry should setting the text lead to a
                // feed that erases it.
                const std::u16string text = entry->second.text;
                CtlEditSetText(frameId, text.c_str());
                // The cursor goes to the end and the other end of the selection to 0, so the whole
                // text is selected and typing replaces it.
                CtlEditSetSelection(frameId, CtlEditGetTextLength(frameId), 0);
                DestroyList(frameId);
                return 1;
            }
            if (item->notifyId == CTL_TEXTSEL_NOTIFY_TEXT_READY && item->param == 0 && entry != m_entries.end()) {
                if (const FrameId list = Content(frameId)) {
                    // Order and visibility both hang on the item's text, so both are settled again
                    // here, against what the edit holds now and not when the item was added.
                    CtlFrameListResortItem(list, item->childCode);
                    CtlFrameListShowItem(list, item->childCode, BeginsWith(entry->second.text, EditText(frameId)));
                }
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        PlaceList(hdr.frameId, *rec);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        switch (hdr.msgId) {
        case FRAME_MSG_NOTIFY_PRE: {
            FrameNotifyRec* rec = static_cast<FrameNotifyRec*>(data);
            if (rec->childFrameId == frameId && rec->notifyId == CTL_EDIT_NOTIFY_CHANGED) {
                rec->handled = 0;  // the parent still hears of the change
                TextChanged(frameId, hdr.styles);
                // Code run by the change may destroy the edit, and the base procedure must not be
                // called for a frame that is gone.
                if (!FrameIsValid(frameId))
                    return 0;
            }
            break;
        }
        case CTL_EDIT_AC_MSG_FEED:
            Feed(frameId, *static_cast<const CtlEditAutoCompleteFeed*>(data));
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    static FrameId List(FrameId frameId) { return FrameGetChild(frameId, CTL_EDIT_AC_CHILD_LIST); }
    static FrameId Content(FrameId frameId) {
        const FrameId view = List(frameId);
        return view ? CtlViewGetContentFrame(view) : 0;
    }

    CtlEditAutoCompleteMetrics Metrics(FrameId frameId) const {
        // The defaults are filled in first, so a handler may replace single fields; those it
        // leaves alone keep values such as the maxHeight of 100.
        CtlEditAutoCompleteMetrics m = {CtlTextSelectableProc, CtlViewProc, 0, 0, 0, 0, 100};
        FrameSend(frameId, CTL_EDIT_AC_MSG_GET_LIST_METRICS, nullptr, &m);
        return m;
    }

    FrameId AddItem(FrameId list, uint32_t id, const Entry& entry, FrameProc itemProc) {
        const FrameId item = CtlFrameListAddItem(list, kItemStyles, id, itemProc, 0);
        if (item)
            CtlTextSelectableSetText(item, entry.text.c_str());
        return item;
    }

    // Requires that no list exists. Every entry gets an item whatever the text, so that later
    // typing only has to show and hide items. Invalidating the layout leads to OnLayout, where
    // PlaceList gives the view its rectangle.
    void CreateList(FrameId frameId) {
        ASSERTMSG(!FrameGetChild(frameId, CTL_EDIT_AC_CHILD_LIST),
                  "!FrameGetChild(m_frameId, CHILD_CANDIDATE_LIST)");
        const CtlEditAutoCompleteMetrics m = Metrics(frameId);
        const FrameId view = FrameCreate(frameId, kListStyles, CTL_EDIT_AC_CHILD_LIST, m.listProc, 0, nullptr);
        FrameSetLayer(view, -1);
        const FrameId list = CtlViewCreateContent(view, 0, CtlFrameListSelProc, 0);
        for (const auto& [id, entry] : m_entries)
            AddItem(list, id, entry, m.itemProc);
        CtlFrameListSetSortFunc(list, CtlTextSelectableSortFunc);
        // Items start hidden; the ones matching the text show.
        Filter(list, EditText(frameId));
        FrameInvalidateLayout(frameId);
    }

    // Does nothing without a list. The entries stay, so CreateList can build the list anew.
    static void DestroyList(FrameId frameId) {
        if (const FrameId view = List(frameId))
            FrameDestroy(view);
    }

    // Shows the entries that begin with the text; entries with an empty
    // text keep their state.
    void Filter(FrameId list, const std::u16string& text) {
        for (const auto& [id, entry] : m_entries)
            if (!entry.text.empty())
                CtlFrameListShowItem(list, id, BeginsWith(entry.text, text));
    }

    // An empty text without the style closes the list, focused or not. Any other change while the
    // edit lacks focus only updates m_previous, so text set from elsewhere opens no list.
    void TextChanged(FrameId frameId, uint32_t styles) {
        const std::u16string text = EditText(frameId);
        if (text.empty() && !(styles & CTL_EDIT_STYLE_SHOW_ALL)) {
            DestroyList(frameId);
        } else if (FrameIsFocused(frameId)) {
            if (!List(frameId))
                CreateList(frameId);
            const FrameId list = Content(frameId);
            Filter(list, text);
            // Only a text that grew is completed. With "Alici" typed and completed to "alicia",
            // Backspace deletes the selected "a" and leaves 5 characters against a previous 5;
            // completing on equal length would put the "a" straight back.
            if (text.size() > m_previous.size()) {
                uint32_t code = 0;
                if (CtlFrameListFindShownItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &code)) {
                    const auto entry = m_entries.find(code);
                    // The selection below starts at text.size(), which must lie within the
                    // completion. At equal length only the spelling changes and the selection is
                    // empty.
                    if (entry != m_entries.end() && entry->second.text.size() >= text.size()) {
                        const std::u16string completion = entry->second.text;
                        CtlEditSetText(frameId, completion.c_str());
                        CtlEditSetSelection(frameId, uint32_t(completion.size()), uint32_t(text.size()));
                    }
                }
            } else {
                CtlFrameListClearSelection(list);
            }
        }
        // Stores what was read on entry, not the completion. With "Al" completed to "Alice", the
        // next key gives "Ali", and 3 has to be compared with 2, not 5.
        m_previous = text;
    }

    // With nothing selected, Down starts at the first shown item and Up at the last. Stepping past
    // an end clears the selection, so the next key in the same direction starts over from the
    // other end.
    void Move(FrameId frameId, bool down) {
        const FrameId list = Content(frameId);
        if (!list)
            return;
        uint32_t selected = 0, code = 0;
        FrameId item = 0;
        if (CtlFrameListGetSelection(list, &selected)) {
            item = CtlFrameListFindShownItem(list, down ? CTL_FRAMELIST_AFTER : CTL_FRAMELIST_BEFORE, selected,
                                             nullptr, &code);
            if (!item) {
                // Past either end: back to what the player typed.
                CtlFrameListClearSelection(list);
                // Walking the list leaves m_previous alone, so it still holds the text from before
                // the first step.
                CtlEditSetText(frameId, m_previous.c_str());
                return;
            }
        } else {
            item = CtlFrameListFindShownItem(list, down ? CTL_FRAMELIST_FIRST : CTL_FRAMELIST_LAST, 0, nullptr,
                                             &code);
            if (!item)
                return;
        }
        CtlFrameListSelectItem(list, code);
        const auto entry = m_entries.find(code);
        if (entry != m_entries.end()) {
            const std::u16string text = entry->second.text;
            CtlEditSetText(frameId, text.c_str());
        }
        MathRect rect = {};
        CtlFrameListGetItemRect(list, code, &rect);
        CtlViewEnsureVisible(List(frameId), rect);
    }

    // Marks and sweeps: each string fed stamps its entry with the new generation or adds one, then
    // the entries left with the old stamp are removed from the list, the hash index and the map.
    void Feed(FrameId frameId, const CtlEditAutoCompleteFeed& feed) {
        // One bit is enough, because after each feed all surviving entries carry the same stamp.
        const bool generation = !m_generation;
        const FrameId list = Content(frameId);
        const FrameProc itemProc = list ? Metrics(frameId).itemProc : nullptr;
        uint32_t at = 0;
        // Null strings skip the loop, so the sweep then removes every entry. The scan also stops
        // at the length, so the last string may lack its zero.
        while (feed.strings && at < feed.length) {
            uint32_t end = at;
            while (end < feed.length && feed.strings[end])
                ++end;
            const std::u16string text(feed.strings + at, end - at);
            at = end + 1;
            if (text.empty())
                continue;
            // The hash ignores letter case as the comparison does, so "ALICE" finds "Alice"; the
            // comparison then tells apart different strings that share a hash.
            const uint32_t hash = StrHashI(text.c_str());
            bool found = false;
            const auto range = m_byHash.equal_range(hash);
            for (auto it = range.first; it != range.second && !found; ++it) {
                Entry& entry = m_entries[it->second];
                if (StrCmpI(entry.text.c_str(), text.c_str()) == 0) {
                    // A known string keeps its id, its first spelling and its list item; only the
                    // stamp is renewed.
                    entry.generation = generation;
                    found = true;
                }
            }
            if (found)
                continue;
            const uint32_t id = m_nextId++;
            Entry& entry = m_entries[id];
            // The entry is stored before its item is made, since OnNotify looks up the item's code
            // in m_entries.
            entry = {text, generation};
            m_byHash.emplace(hash, id);
            if (list && AddItem(list, id, entry, itemProc)) {
                CtlFrameListResortItem(list, id);
                CtlFrameListShowItem(list, id, BeginsWith(text, EditText(frameId)));
            }
        }
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second.generation == generation) {
                ++it;
                continue;
            }
            if (list)
                CtlFrameListDestroyItem(list, it->first);
            // Other strings may share this hash, so only the pair with this id goes. It must go
            // while the entry's text still exists, before the map erase.
            const auto range = m_byHash.equal_range(StrHashI(it->second.text.c_str()));
            for (auto h = range.first; h != range.second; ++h) {
                if (h->second == it->first) {
                    m_byHash.erase(h);
                    break;
                }
            }
            it = m_entries.erase(it);
        }
        m_generation = generation;
    }

    // Below the edit, or above it when there is no room below in the parent.
    void PlaceList(FrameId frameId, const FrameLayoutRec& rec) {
        const FrameId view = List(frameId);
        if (!view)
            return;
        const CtlEditAutoCompleteMetrics m = Metrics(frameId);
        MathVec2 offset = {0, 0}, size = {0, 0};
        FrameGetMetrics(frameId, &offset, &size, nullptr, nullptr);
        const float width = std::max(0.0f, size.x - m.xOffset + m.widthAdjust);
        // The view is measured at its final width with maxHeight as the limit, so a short list
        // takes less height.
        const float height = FrameMeasure(view, {width, m.maxHeight}).y;
        // Here y is the list's bottom edge in the parent, y growing upward. With zero gaps, an
        // edit 20 high at y 300 and a list of 60 give 240; at y 5 they give -55, so the list goes
        // above, at 25.
        float y = offset.y + m.gapAbove - height;
        if (y < 0)
            y = offset.y + size.y + m.gapBelow;
        // From the parent's client space into the edit's.
        FrameSetRect(view, {rec.x0 + m.xOffset, rec.y0 + (y - offset.y)}, {width, height});
    }

    std::u16string m_previous;
    uint32_t m_nextId = 0;
    std::map<uint32_t, Entry> m_entries;
    // Maps the case-blind hash to entry ids. Each entry has exactly one pair here, and Feed keeps
    // both containers in step.
    std::unordered_multimap<uint32_t, uint32_t> m_byHash;
    bool m_generation = false;
};

}  // namespace

int32_t CtlEditAutoCompleteProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlEditAutoCompleteObj, CtlEditProc>(hdr, data, out);
}

// The strings are copied while the message is handled, so the buffer need only last for this call.
// Null with length 0 is allowed and clears the entries.
void CtlEditAutoCompleteFeedStrings(FrameId frameId, const char16_t* strings, uint32_t length) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(strings || !length, "strings");
    CtlEditAutoCompleteFeed feed = {strings, 0, length};
    FrameSend(frameId, CTL_EDIT_AC_MSG_FEED, &feed, nullptr);
}

FrameId CtlEditAutoCompleteGetList(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    const FrameId view = FrameGetChild(frameId, CTL_EDIT_AC_CHILD_LIST);
    return view ? CtlViewGetContentFrame(view) : 0;
}
