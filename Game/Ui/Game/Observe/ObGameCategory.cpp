// A category of the observer list: a group header with the category's title
// and a selectable list of its game entries, shortest-running game first.
// Its open state lives where the category keeps it (ObGameRules.h).
#include <algorithm>
#include <string>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Game/Observe/ObGameList.h"
#include "Game/Ui/Game/Observe/ObGameRules.h"
#include "Game/Ui/Game/Observe/ObWorld.h"

namespace {

// Keeps one group of observed games: a header that opens and closes it, and a selectable, sorted
// list of entries whose child codes are the game keys. The owner drives it by messages that add,
// remove, select or read keys. Toggles, selections and double clicks in the children come up
// through OnNotify and are passed on as the category's own notifications. Opening and closing is
// stored outside the frame by category number, so a newly created frame takes up the earlier
// state. m_keys repeats the list's keys and has to change together with it.
constexpr uint32_t kTop = 304;

// The list's sort function. An entry's child code is its game key, so the two games are looked up
// through the world and compared by the shared rule; 1 means that a stands after b.
uint32_t EntryGoesAfter(FrameId a, FrameId b) {
    return ObGameGoesAfter(FrameGetChildCode(a), FrameGetChildCode(b), ObGetWorld().findGame) ? 1 : 0;
}

class Category : public CtlInstance {
public:
    uint32_t m_category = 0;
    // True while OnCreate runs, so that a title which is ready at once does not ask the owner to
    // sort a category it is still placing.
    bool m_creating = false;  // the list places a new category itself
    // The entries' keys, ascending: the browser's refresh reads them every
    // 15 s, and a walk down 500 entry frames cost more than the rest of it.
    std::vector<uint32_t> m_keys;

    FrameId Header() const { return FrameGetChild(m_frameId, OB_CATEGORY_CODE_HEADER); }
    FrameId Entries() const { return FrameGetChild(m_frameId, OB_CATEGORY_CODE_ENTRIES); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // The parameter points to the caller's struct and is read only during creation; the title
        // is handed straight on to the header.
        const auto* create = reinterpret_cast<const ObCategoryCreate*>(param);
        ASSERTMSG(create, "msg.createParam");
        m_category = create->category;
        m_creating = true;
        const FrameId f = hdr.frameId;
        const FrameId header =
            FrameCreate(f, 0x300, OB_CATEGORY_CODE_HEADER, UiCtlGroupHeaderProc, 0, nullptr);
        FrameSend(header, UI_CTL_GROUP_HEADER_MSG_SET_CODED_NAME, const_cast<char16_t*>(create->title),
                  nullptr);
        const FrameId entries = FrameCreate(f, 0x300, OB_CATEGORY_CODE_ENTRIES, CtlFrameListProc, 0, nullptr);
        // The subclass adds selection to the plain list, and the selection calls in OnMessage
        // depend on it.
        FrameSubclass(entries, CtlFrameListSelProc, 0);
        CtlFrameListSetSortFunc(entries, EntryGoesAfter);
        const bool open = !ObCategoryIsCollapsed(m_category);
        UiCtlGroupHeaderSetOpen(header, open);
        // The open state is held twice, in the header and in whether the list is shown. IsOpen
        // reads the first, layout and measure read the second, so both have to be set together.
        FrameShow(entries, open);
        m_creating = false;
    }

    bool IsOpen() const { return UiCtlGroupHeaderIsOpen(Header()); }

    // Appends keys in the list's order, shortest-running game first, and does not clear the
    // vector. A mode other than open or collapsed passes the test and gives the keys in either
    // state.
    void Keys(uint32_t mode, std::vector<uint32_t>* keys) const {
        ASSERTMSG(keys, "gameKeys");
        if ((mode == OB_KEYS_OPEN && !IsOpen()) || (mode == OB_KEYS_COLLAPSED && IsOpen()))
            return;
        // One walk down the entries (they are the list's children in order):
        // finding each next entry by its code would search the children
        // again for every key.
        const FrameId entries = Entries();
        for (FrameId item = FrameGetRelative(entries, FRAME_REL_FIRST_CHILD, 0); item;
             item = FrameGetRelative(entries, FRAME_REL_NEXT_CHILD, item))
            keys->push_back(FrameGetChildCode(item));
    }

    // Every key, and the open or the collapsed ones as the category is, in
    // ascending order.
    void KeySets(ObGameKeySets* sets) const {
        ASSERTMSG(sets, "keySets");
        // The keys are appended, so the ascending order holds within one category only: {3, 9}
        // followed by another category's {5} gives 3, 9, 5.
        sets->every.insert(sets->every.end(), m_keys.begin(), m_keys.end());
        std::vector<uint32_t>& mine = IsOpen() ? sets->open : sets->collapsed;
        mine.insert(mine.end(), m_keys.begin(), m_keys.end());
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FramePlaceInMargins(Header(), kTop, &margins, nullptr);
        // A closed list is left out here as well as in OnMeasure, so a closed category is just as
        // high as its header.
        if (FrameIsShown(Entries()))
            FramePlaceInMargins(Entries(), kTop, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        // Measured at the offered width with no height given, so the result is the height the
        // content needs at that width.
        float height = FrameMeasure(Header(), {rec->availableWidth, 0}).y;
        if (FrameIsShown(Entries()))
            height += FrameMeasure(Entries(), {rec->availableWidth, 0}).y;
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = height;
        return result;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const FrameId self = m_frameId;
        if (rec->childCode == OB_CATEGORY_CODE_HEADER) {
            if (rec->notifyId == UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED) {
                const bool open = rec->param != 0;
                // The state is stored and the list switched before the owner is told, so an owner
                // that reads the category while handling the notification finds the new state.
                ObCategorySetCollapsed(m_category, !open);
                FrameShow(Entries(), open);
                FrameQueueLayout(self);
                FrameNotify(self, OB_CATEGORY_NOTIFY_TOGGLED, 0, nullptr);
            } else if (rec->notifyId == UI_CTL_GROUP_HEADER_NOTIFY_TEXT_READY && !m_creating) {
                // The title has become readable after creation, so the owner is asked to sort its
                // categories again.
                FrameNotify(self, OB_CATEGORY_NOTIFY_RESORT, 0, nullptr);
            }
            // Other notifications from the header end here and do not reach the base.
            return 1;
        }
        if (rec->childCode == OB_CATEGORY_CODE_ENTRIES) {
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
                // The list wraps an entry's own notification in param. The inner child code is the
                // game key, and that is what the owner receives.
                const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
                if (inner && inner->notifyId == OB_ENTRY_NOTIFY_DOUBLE_CLICK)
                    FrameNotify(self, OB_CATEGORY_NOTIFY_DOUBLE_CLICK, inner->childCode, nullptr);
            } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED) {
                FrameNotify(self, OB_CATEGORY_NOTIFY_SELECT, rec->param, nullptr);
            }
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Depending on the message, data is a pointer or a plain number. This value has a meaning
        // only where a number is sent: the mode for GET_KEYS and the key for REMOVE_GAME.
        const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
            case OB_CATEGORY_MSG_CLEAR_SELECTION:
                CtlFrameListClearSelection(Entries());
                return 1;
            case OB_CATEGORY_MSG_ADD_GAME: {
                const auto* game = static_cast<const MissionObserveRecord*>(data);
                // A null game or a key already in the list changes nothing. The key is recorded
                // only after the list has made the item, which keeps m_keys in step.
                if (game && !CtlFrameListGetItemFrameId(Entries(), game->key) &&
                    CtlFrameListAddItem(Entries(), 0, game->key, ObGameEntryProc,
                                        reinterpret_cast<uintptr_t>(game)))
                    m_keys.insert(std::lower_bound(m_keys.begin(), m_keys.end(), game->key), game->key);
                return 1;
            }
            case OB_CATEGORY_MSG_GET_KEYS:
                Keys(value, static_cast<std::vector<uint32_t>*>(out));
                return 1;
            case OB_CATEGORY_MSG_GET_KEY_SETS:
                KeySets(static_cast<ObGameKeySets*>(out));
                return 1;
            case OB_CATEGORY_MSG_IS_EMPTY:
                ASSERTMSG(out, "isEmpty");
                *static_cast<uint32_t*>(out) = CtlFrameListIsEmpty(Entries()) ? 1 : 0;
                return 1;
            case OB_CATEGORY_MSG_GET_TITLE:
                ASSERTMSG(out, "name");
                FrameSend(Header(), UI_CTL_GROUP_HEADER_MSG_GET_NAME, nullptr, out);
                return 1;
            case OB_CATEGORY_MSG_GET_SELECTED: {
                ASSERTMSG(out, "selectedGameKey");
                // An answer of 0 means that nothing is selected.
                uint32_t key = 0;
                if (!CtlFrameListGetSelection(Entries(), &key))
                    key = 0;
                *static_cast<uint32_t*>(out) = key;
                return 1;
            }
            case OB_CATEGORY_MSG_REMOVE_GAME:
                // A key that is not in the list is ignored, and the message still counts as
                // handled.
                if (CtlFrameListGetItemFrameId(Entries(), value)) {
                    CtlFrameListDestroyItem(Entries(), value);
                    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), value);
                    // The lower bound is the first key not less than the value, so it can be
                    // another game's: looking for 12 in {11, 14} stops at 14, which must stay.
                    if (at != m_keys.end() && *at == value)
                        m_keys.erase(at);
                }
                return 1;
            case OB_CATEGORY_MSG_SELECT_FIRST: {
                uint32_t key = 0;
                // First means first in the list's sorted order, not the lowest key. An empty list
                // selects nothing and reports 0, and the caller may leave out null.
                if (CtlFrameListGetRelativeItem(Entries(), CTL_FRAMELIST_FIRST, 0, nullptr, &key))
                    CtlFrameListSelectItem(Entries(), key);
                else
                    key = 0;
                if (out)
                    *static_cast<uint32_t*>(out) = key;
                return 1;
            }
            case OB_CATEGORY_MSG_GET_NUMBER:
                ASSERTMSG(out, "category");
                *static_cast<uint32_t*>(out) = m_category;
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

// The frame procedure to create a category with. The template passes the frame's messages to its
// Category object; the create parameter must point to an ObCategoryCreate.
int32_t ObGameCategoryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Category>(hdr, data, out);
}

// Gives direct access to the list for callers that hold just the category frame. Adding or
// removing items through it would leave m_keys out of step, so such changes belong in the
// category's messages.
FrameId ObGameCategoryGetEntries(FrameId category) {
    return FrameGetChild(category, OB_CATEGORY_CODE_ENTRIES);
}
