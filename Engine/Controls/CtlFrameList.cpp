// The frame list keeps no array of its own: its items are its children in
// child order, and sorting moves them there.
#include "Engine/Controls/CtlFrameList.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlInstance.h"

#include <algorithm>

namespace {

FrameId First(FrameId list) {
    return CtlGetRelative(list, FRAME_REL_FIRST_CHILD);
}
FrameId Last(FrameId list) {
    return CtlGetRelative(list, FRAME_REL_LAST_CHILD);
}
FrameId Next(FrameId item) {
    return CtlGetRelative(item, FRAME_REL_NEXT_CHILD);
}
FrameId Prev(FrameId item) {
    return CtlGetRelative(item, FRAME_REL_PREV_CHILD);
}
// The same when the list is known: the walks of sorting step through
// thousands of items.
FrameId Next(FrameId list, FrameId item) {
    return FrameGetRelative(list, FRAME_REL_NEXT_CHILD, item);
}

void* Value(uint32_t value) {
    // The child code travels in the pointer itself, not behind it; OnMessage takes it back with
    // the opposite cast.
    return reinterpret_cast<void*>(uintptr_t(value));
}

// Cases that need the item assert that the result is not 0; GET_ITEM alone hands on whatever is
// found.
FrameId ItemOf(FrameId list, uint32_t code) {
    return FrameGetChild(list, code);
}

// The list proper. Messages change the children, and each change of their order either edits
// m_order in step or calls ForgetOrder, so that Order can answer from memory. A custom layout or
// measure function replaces the stacking here entirely, and a sort function makes adds and
// adoptions go through PlaceNew.
class CtlFrameListObj : public CtlInstance {
public:
    // Stacks the items from the top down at full client width. y grows upwards, so it starts at
    // the client height and each item's height is taken off before the item is placed: in a height
    // of 100, items 20 and 30 high land at y 80 and 50. Items that don't fit run below 0; nothing
    // is clamped.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const std::vector<FrameId> items = Items(hdr);
        if (m_layoutFunc)
            return m_layoutFunc(items, *rec);
        float y = rec->clientHeight;
        for (FrameId item : items) {
            const float h = FrameMeasure(item, {rec->clientWidth, 0}).y;
            y -= h;
            FrameSetRect(item, {0, y}, {rec->clientWidth, h});
        }
        return 0;
    }

    // The desired height is the sum of the item heights, the width that of the widest item. Items
    // of 50 by 20 and 80 by 30 with 200 available give a height of 50 and a width of 80 with the
    // fit style, 200 without it.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const std::vector<FrameId> items = Items(hdr);
        if (m_measure)
            return m_measure(items, rec);
        float width = 0, height = 0;
        for (FrameId item : items) {
            const MathVec2 size = FrameMeasure(item, {rec->availableWidth, 0});
            width = std::max(width, size.x);
            height += size.y;
        }
        if (!(hdr.styles & CTL_FRAMELIST_STYLE_FIT_WIDTH))
            width = rec->availableWidth;
        rec->desired[0] = width;
        rec->desired[1] = height;
        return 0;
    }

    // Notifications below FRAME_NOTIFY_EX stop here and matter only for the kept order. The items'
    // own ones go on to the list's owner, wrapped in CTL_FRAMELIST_NOTIFY_ITEM so it can tell them
    // from the list's, and the owner's answer goes back to the item.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void*) {
        if (rec->notifyId < FRAME_NOTIFY_EX) {
            // An item made or destroyed by anyone but the list's own add.
            if (!m_adding && (rec->notifyId == FRAME_NOTIFY_CREATE || rec->notifyId == FRAME_NOTIFY_DESTROY))
                ForgetOrder();
            return 0;
        }
        // The owner gets a pointer to this local copy, good only until FrameNotify returns.
        FrameNotifyRec copy = *rec;
        return FrameNotify(hdr.frameId, CTL_FRAMELIST_NOTIFY_ITEM, reinterpret_cast<uintptr_t>(&copy), rec->out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId list = hdr.frameId;
        // Meaningful only for messages that carry a child code by value; for those that send a
        // record, data is a real pointer and code must not be used.
        const uint32_t code = uint32_t(uintptr_t(data));
        switch (hdr.msgId) {
        case FRAME_MSG_GAMEPAD_POINT:
            if (out)
                static_cast<FrameGamepadPointRec*>(out)->child = First(list);
            return 0;
        case CTL_FRAMELIST_MSG_CLEAR:
            FrameDestroyChildren(list);
            return 1;
        case CTL_FRAMELIST_MSG_ADD_ITEM: {
            const CtlFrameListAddRec* rec = static_cast<const CtlFrameListAddRec*>(data);
            // The count is taken after this add's own step, so any later difference comes from a
            // nested use: with 5 before, 6 is remembered, and an add or Order call during the
            // creation makes it 7.
            const uint32_t usesBefore = ++m_orderUses;
            // Keeps OnNotify from dropping the order for the very item that is appended to it
            // below.
            m_adding = true;
            const FrameId item = FrameCreate(list, rec->styles | 0x300, rec->childCode, rec->proc, rec->createParam, nullptr);
            m_adding = false;
            // Creating the item runs its procedure, which may take the list down; there is then
            // nothing to place and out is left untouched.
            if (!FrameIsValid(list))
                return 0;
            if (m_orderKnown && item) {
                // The item's creation may have resorted or added another item
                // (a title that arrived meanwhile): that used the order with
                // the new item in it and may have moved both, so it is read
                // again.
                if (m_orderUses != usesBefore)
                    ForgetOrder();
                else
                    m_order.push_back(item);  // a new item is the last child
            }
            // Must come after the item was appended to the kept order, since PlaceNew takes it off
            // the back again.
            if (item)
                PlaceNew(list, item);
            if (out)
                *static_cast<FrameId*>(out) = item;
            return int32_t(item);
        }
        // Moves an existing frame in from another parent. The order of steps matters: the old list
        // is told first, then the parent changes, then the item is sorted in as a new one would
        // be.
        case CTL_FRAMELIST_MSG_ADOPT_ITEM: {
            const CtlFrameListAdoptRec* rec = static_cast<const CtlFrameListAdoptRec*>(data);
            ASSERTMSG(rec && rec->item, "itemFrameId");
            const FrameId from = FrameGetParent(rec->item);
            ASSERTMSG(from != list, "an item of the list moves within it");
            if (from && FrameHasClass(from, CtlFrameListProc)) {
                // Sent while the item is still a child there, so a selectable list can find it and
                // its neighbours to move or clear its selection. That sends messages and
                // notifications of its own, hence the check that both frames survived.
                FrameSend(from, CTL_FRAMELIST_MSG_RELEASE_ITEM, Value(FrameGetChildCode(rec->item)), nullptr);
                if (!FrameIsValid(list) || !FrameIsValid(rec->item))
                    return 0;
            }
            FrameSetParent(rec->item, list, rec->childCode);
            if (m_orderKnown)
                m_order.push_back(rec->item);  // the last child now
            PlaceNew(list, rec->item);
            // Needed even when PlaceNew moved nothing: the list has one more item to lay out
            // either way.
            FrameQueueLayout(list);
            return 1;
        }
        // The child code sent along is not read here; CtlFrameListSelObj compares it with its
        // selection before passing the message down.
        case CTL_FRAMELIST_MSG_RELEASE_ITEM:
            // The item leaves for another list: the kept order no longer
            // holds it.
            ForgetOrder();
            FrameQueueLayout(list);
            return 1;
        case CTL_FRAMELIST_MSG_DESTROY_ITEM: {
            const FrameId item = ItemOf(list, code);
            ASSERTMSG(item, "itemFrameId");
            // The kept order is not touched here; OnNotify forgets it on the destroy notification.
            FrameDestroy(item);
            return 1;
        }
        case CTL_FRAMELIST_MSG_GET_RELATIVE:
        case CTL_FRAMELIST_MSG_FIND_SHOWN:
            // The frame found is the message's result and is also written through the record's
            // pointers, where those are given.
            return int32_t(Relative(list, *static_cast<const CtlFrameListRelRec*>(data),
                                    hdr.msgId == CTL_FRAMELIST_MSG_FIND_SHOWN));
        case CTL_FRAMELIST_MSG_GET_ITEM:
            ASSERTMSG(out, "itemFrameId");
            *static_cast<FrameId*>(out) = ItemOf(list, code);
            return 1;
        // The item's offset is mapped from the list to frame 0 and its size added unchanged: a
        // corner mapped to 110, 40 with a size of 50 by 20 gives 110, 40, 160, 60.
        case CTL_FRAMELIST_MSG_GET_ITEM_RECT: {
            const FrameId item = ItemOf(list, code);
            ASSERTMSG(item, "itemFrameId");
            MathVec2 offset = {}, size = {};
            FrameGetMetrics(item, &offset, &size, nullptr, nullptr);
            const MathVec2 root = FrameMapPoint(list, offset, 0);
            *static_cast<MathRect*>(out) = {root.x, root.y, root.x + size.x, root.y + size.y};
            return 1;
        }
        // Hidden items count: a list whose items are all hidden is not empty.
        case CTL_FRAMELIST_MSG_IS_EMPTY:
            ASSERTMSG(out, "isEmpty");
            *static_cast<uint32_t*>(out) = First(list) ? 0 : 1;
            return 1;
        case CTL_FRAMELIST_MSG_IS_ITEM_SHOWN: {
            ASSERTMSG(out, "isShown");
            const FrameId item = ItemOf(list, code);
            ASSERTMSG(item, "itemFrameId");
            *static_cast<uint32_t*>(out) = FrameIsShown(item) ? 1 : 0;
            return 1;
        }
        case CTL_FRAMELIST_MSG_MOVE_ITEM: {
            const CtlFrameListMoveRec* rec = static_cast<const CtlFrameListMoveRec*>(data);
            const FrameId item = ItemOf(list, rec->childCode);
            ASSERTMSG(item, "itemFrameId");
            Move(list, item, rec->relation, rec->siblingCode);
            // Order checks only the two ends, so it would miss a move in the middle: A B C D
            // turned into A C B D still begins with A and ends with D.
            ForgetOrder();
            FrameQueueLayout(list);
            return 1;
        }
        // Without a sort function this and the resort below are accepted and do nothing.
        case CTL_FRAMELIST_MSG_SORT:
            if (m_sort)
                SortAll(list);
            return 1;
        case CTL_FRAMELIST_MSG_RESORT_ITEM:
            if (m_sort) {
                const FrameId item = ItemOf(list, code);
                ASSERTMSG(item, "itemFrameId");
                Resort(list, item);
            }
            return 1;
        case CTL_FRAMELIST_MSG_SET_LAYOUT_FUNC: {
            const auto func = reinterpret_cast<CtlFrameListLayoutFunc>(data);
            if (func != m_layoutFunc) {
                m_layoutFunc = func;
                FrameQueueLayout(list);
            }
            return 1;
        }
        case CTL_FRAMELIST_MSG_SET_MEASURE_FUNC: {
            const auto func = reinterpret_cast<CtlFrameListMeasureFunc>(data);
            if (func != m_measure) {
                // The list's own desired size may change with the new function, so its layout is
                // invalidated, not just queued as for a new layout function.
                m_measure = func;
                FrameInvalidateLayout(list);
            }
            return 1;
        }
        case CTL_FRAMELIST_MSG_SET_SORT_FUNC: {
            const auto func = reinterpret_cast<CtlFrameListSortFunc>(data);
            // Setting the same function again does not sort. Setting null leaves the items where
            // they are and ends the sorting of later adds.
            if (func != m_sort) {
                m_sort = func;
                if (func)
                    SortAll(list);
            }
            return 1;
        }
        case CTL_FRAMELIST_MSG_SHOW_ITEM: {
            const CtlFrameListShowRec* rec = static_cast<const CtlFrameListShowRec*>(data);
            const FrameId item = ItemOf(list, rec->childCode);
            ASSERTMSG(item, "itemFrameId");
            // Must be read before FrameShow, after which the old state is gone.
            const bool changed = FrameIsShown(item) != (rec->shown != 0);
            FrameShow(item, rec->shown != 0);
            // With the keep-hidden style, Items includes hidden items too, so showing or hiding
            // one moves nothing. The validity check is there because FrameShow may run handlers
            // that destroy the list.
            if (changed && FrameIsValid(list) && !(hdr.styles & CTL_FRAMELIST_STYLE_KEEP_HIDDEN)) {
                FrameInvalidateLayout(list);
                FrameQueueLayout(list);
            }
            return 1;
        }
        default:
            return 0;
        }
    }

private:
    // A new item, the last child and in the kept order if any, goes to its place: to the front when it
    // does not belong after the first item, else found by halving.
    void PlaceNew(FrameId list, FrameId item) {
        if (!m_sort)
            return;
        const FrameId first = First(list);
        // The test against first leaves a lone item to Resort, which finds no neighbour and does
        // nothing. An item equal to the first goes in front of it, while one equal only to later
        // items goes behind those: 5 added to 5 7 becomes the first, but added to 3 5 7 it follows
        // the old 5.
        if (first != item && !m_sort(item, first)) {
            FrameSetSibling(item, FRAME_SIBLING_BEFORE, first);
            if (m_orderKnown) {
                // Relies on both callers having appended the item last; with any other item at the
                // back this would drop the wrong one.
                m_order.pop_back();
                m_order.insert(m_order.begin(), item);
            }
            FrameQueueLayout(list);
        } else {
            Resort(list, item);
        }
    }

    // Gives a snapshot in child order, the same one for default and custom layout. Hidden items
    // are left out, so they take no space, unless the list has the keep-hidden style.
    std::vector<FrameId> Items(const FrameMsgHdr& hdr) const {
        std::vector<FrameId> items;
        items.reserve(64);
        const bool all = hdr.styles & CTL_FRAMELIST_STYLE_KEEP_HIDDEN;
        for (FrameId item = First(hdr.frameId); item; item = Next(item)) {
            if (all || FrameIsShown(item))
                items.push_back(item);
        }
        return items;
    }

    // Looks up one item by its relation to the list or to a sibling, whose code is read only for
    // after and before. With shownOnly it then walks on past hidden items, in the direction that
    // suits the relation: in A B C with B hidden, after A gives C, and the last item with C hidden
    // too is A.
    static FrameId Relative(FrameId list, const CtlFrameListRelRec& rec, bool shownOnly) {
        FrameId found = 0;
        bool forward = true;
        switch (rec.relation) {
        case CTL_FRAMELIST_AFTER:
        case CTL_FRAMELIST_BEFORE: {
            const FrameId sibling = ItemOf(list, rec.siblingCode);
            ASSERTMSG(sibling, "siblingFrameId");
            forward = rec.relation == CTL_FRAMELIST_AFTER;
            found = forward ? Next(sibling) : Prev(sibling);
            break;
        }
        case CTL_FRAMELIST_FIRST:
            found = First(list);
            break;
        case CTL_FRAMELIST_LAST:
            found = Last(list);
            forward = false;
            break;
        default:
            FATAL("No valid case for switch variable 'msg.relation'");
        }
        while (shownOnly && found && !FrameIsShown(found))
            found = forward ? Next(found) : Prev(found);
        if (rec.item)
            *rec.item = found;
        // A code of 0 is also what is written when nothing was found, so the frame is what tells
        // the two apart.
        if (rec.itemCode)
            *rec.itemCode = found ? FrameGetChildCode(found) : 0;
        return found;
    }

    // Changes only the frames' links; the caller forgets the kept order and queues the layout. It
    // does not consult the sort function either, so a moved item stays where it was put until the
    // next sort or resort.
    static void Move(FrameId list, FrameId item, uint32_t relation, uint32_t siblingCode) {
        switch (relation) {
        case CTL_FRAMELIST_AFTER:
        case CTL_FRAMELIST_BEFORE: {
            const FrameId sibling = ItemOf(list, siblingCode);
            ASSERTMSG(sibling, "siblingFrameId");
            FrameSetSibling(item, relation == CTL_FRAMELIST_AFTER ? FRAME_SIBLING_AFTER : FRAME_SIBLING_BEFORE,
                            sibling);
            break;
        }
        case CTL_FRAMELIST_FIRST:
            // With sibling 0 the sides read from the outside: after nothing is the front, before
            // nothing is the end. SortAll uses the second form as well.
            FrameSetSibling(item, FRAME_SIBLING_AFTER, 0);
            break;
        case CTL_FRAMELIST_LAST:
            FrameSetSibling(item, FRAME_SIBLING_BEFORE, 0);
            break;
        default:
            FATAL("No valid case for switch variable 'msg.relation'");
        }
    }

    // The items in child order, kept while the list makes every change of
    // it itself; any other creation, destruction or move makes it be read
    // again. Sorted adds then search it instead of walking the frames.
    const std::vector<FrameId>& Order(FrameId list) {
        // Counted even when the kept order is still good, because an add in progress must know
        // that someone relied on the order meanwhile.
        ++m_orderUses;
        // A cheap check that catches changes at either end. Changes in the middle pass it, so
        // whoever makes one must call ForgetOrder or edit m_order to match.
        if (m_orderKnown && !m_order.empty() &&
            (First(list) != m_order.front() || Last(list) != m_order.back()))
            m_orderKnown = false;
        if (!m_orderKnown) {
            m_order.clear();
            for (FrameId at = First(list); at; at = Next(list, at))
                m_order.push_back(at);
            m_orderKnown = true;
        }
        return m_order;
    }
    void ForgetOrder() {
        m_orderKnown = false;
        m_order.clear();
    }

    // Moves the item to its place among the others, which are in sorted
    // order: after every item it belongs after, and before every item that
    // belongs after it, equal items keeping their order. The same place as
    // a walk from the item's neighbours outwards, found by halving.
    void Resort(FrameId list, FrameId item) {
        ASSERTMSG(m_sort, "m_sortHandler");
        // This refers to m_order itself, so the edits further down change it too.
        const std::vector<FrameId>& order = Order(list);
        // A new item is the last: look from the end.
        const auto found = std::find(order.rbegin(), order.rend(), item);
        // Turns the reverse position into an index from the front: for the last of 5 items, rend
        // minus found is 5 and k is 4. An item not found gives the size and fails the assert.
        const size_t k = found == order.rend() ? order.size() : size_t(order.rend() - found) - 1;
        ASSERTMSG(k < order.size(), "itemFrameId");
        // One comparison with the next neighbour settles the direction: the others are sorted, so
        // an item that does not belong after this one belongs after none behind it.
        if (k + 1 < order.size() && m_sort(item, order[k + 1])) {
            // Forwards: the last index j > k whose item it belongs after.
            size_t lo = k + 1, hi = order.size() - 1;
            // The item belongs after order[lo] throughout. mid is rounded up, or lo = mid would
            // not advance with two left. With 9 2 4 7 12 and the 9 at k = 0, lo goes from 1 to 3
            // (after 7), then hi drops to 3 (not after 12).
            while (lo < hi) {
                const size_t mid = lo + (hi - lo + 1) / 2;
                if (m_sort(item, order[mid]))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            // Copied before the erase shifts the array. Taking out k moves this item to lo - 1, so
            // inserting at lo puts the item right behind it: 2 4 7 9 12.
            const FrameId last = order[lo];
            FrameSetSibling(item, FRAME_SIBLING_AFTER, last);
            m_order.erase(m_order.begin() + ptrdiff_t(k));
            m_order.insert(m_order.begin() + ptrdiff_t(lo), item);
            FrameQueueLayout(list);
            return;
        }
        // When this fails too, the item is already in place and neither frames nor layout are
        // touched.
        if (k > 0 && m_sort(order[k - 1], item)) {
            // Backwards: the first index i < k whose item belongs after it.
            size_t lo = 0, hi = k - 1;
            // order[hi] belongs after the item throughout, and mid is rounded down to match hi =
            // mid. With 2 4 7 9 3 and the 3 at k = 4, hi goes from 3 to 1 (4 is after 3), then lo
            // to 1 (2 is not). Erasing at k leaves index 1 alone, so the insert gives 2 3 4 7 9.
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (m_sort(order[mid], item))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            const FrameId first = order[lo];
            FrameSetSibling(item, FRAME_SIBLING_BEFORE, first);
            m_order.erase(m_order.begin() + ptrdiff_t(k));
            m_order.insert(m_order.begin() + ptrdiff_t(lo), item);
            FrameQueueLayout(list);
        }
    }

    // Bottom-up merge of runs of width 1, 2, 4, ... in child order; equal
    // items keep their order. The merge runs over the items read once into
    // an array (walking the frames for every pass cost more than the
    // comparisons); the frames are then relinked from the first item that
    // moved, if any did.
    void SortAll(FrameId list) {
        ASSERTMSG(m_sort, "m_sortHandler");
        ForgetOrder();  // read the frames afresh: a full sort trusts no kept order
        // A copy, not a reference: it is compared with the sorted result below.
        const std::vector<FrameId> before = Order(list);
        const size_t count = before.size();
        std::vector<FrameId> items = before, merged(count);
        for (size_t width = 1; width < count; width *= 2) {
            for (size_t lo = 0; lo < count; lo += 2 * width) {
                // Both ends are clamped, so a last run may be short or have no partner: with 5
                // items and width 2, lo = 4 gives mid = hi = 5 and the item is just copied.
                const size_t mid = std::min(lo + width, count), hi = std::min(lo + 2 * width, count);
                size_t i = lo, j = mid, k = lo;
                // The right item goes first only when the left one belongs after it; on a tie the
                // left is taken, which keeps equal items in order.
                while (i < mid && j < hi)
                    merged[k++] = m_sort(items[i], items[j]) ? items[j++] : items[i++];
                while (i < mid)
                    merged[k++] = items[i++];
                while (j < hi)
                    merged[k++] = items[j++];
            }
            // After each pass items holds the longer runs, and the old array serves as room for
            // the next.
            items.swap(merged);
        }
        // The unchanged front needs no relinking. For A C B D sorted to A B C D, first is 1, and
        // sending B, C and D to the end in turn gives A C D B, A D B C, A B C D. D must go too, or
        // it would end up before B.
        size_t first = 0;
        while (first < count && items[first] == before[first])
            ++first;
        // Nothing moved: the order just read stays valid and no layout is queued.
        if (first == count)
            return;
        // Every item from the first moved one on goes to the end in order.
        for (size_t i = first; i < count; ++i)
            FrameSetSibling(items[i], FRAME_SIBLING_BEFORE, 0);
        m_order = std::move(items);
        m_orderKnown = true;
        FrameQueueLayout(list);
    }

    // All children, hidden ones included, front to back; to be trusted only while m_orderKnown is
    // set.
    std::vector<FrameId> m_order;
    bool m_orderKnown = false;
    uint32_t m_orderUses = 0;  // counts adds and uses of the kept order, so an add sees nested ones
    bool m_adding = false;
    CtlFrameListLayoutFunc m_layoutFunc = nullptr;
    CtlFrameListMeasureFunc m_measure = nullptr;
    // True when its first item belongs after its second. It must give false for equal items, or
    // they would trade places in sorts. Null means an unsorted list.
    CtlFrameListSortFunc m_sort = nullptr;
};

// The selectable list ----------------------------------------------------------------

class CtlFrameListSelObj : public CtlInstance {
public:
    // Two item notifications are requests to this list and end here: one gives up the selection if
    // the sender holds it, the other selects the sender. The rest go to the base class, which
    // passes them on to the owner.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        const FrameId list = hdr.frameId;
        if (rec->notifyId == CTL_FRAMELIST_ITEM_NOTIFY_UNSELECTABLE) {
            if (m_has && m_code == rec->childCode)
                SelectionGoes(list, hdr.styles);
            return 1;
        }
        if (rec->notifyId == CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT) {
            Select(list, rec->childCode);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    // Messages that take an item away adjust the selection before the base class acts, while the
    // item can still be found and told. Adding works the other way round, since the item must
    // exist before it can be selected.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId list = hdr.frameId;
        const uint32_t code = uint32_t(uintptr_t(data));
        switch (hdr.msgId) {
        case CTL_FRAMELIST_MSG_CLEAR:
            Clear(list);
            break;
        case CTL_FRAMELIST_MSG_ADD_ITEM:
        case CTL_FRAMELIST_MSG_ADOPT_ITEM: {
            const int32_t result = FrameCallBase(hdr, data, out);
            // First and last being the same means the list holds exactly one item, so this selects
            // only when the list was empty before.
            if ((hdr.styles & CTL_FRAMELIST_STYLE_SELECT_FIRST) && First(list) && First(list) == Last(list))
                Select(list, FrameGetChildCode(First(list)));
            return result;
        }
        case CTL_FRAMELIST_MSG_DESTROY_ITEM:
        case CTL_FRAMELIST_MSG_RELEASE_ITEM:
            if (m_has && m_code == code)
                SelectionGoes(list, hdr.styles);
            break;
        case CTL_FRAMELIST_MSG_SHOW_ITEM: {
            const CtlFrameListShowRec* rec = static_cast<const CtlFrameListShowRec*>(data);
            if (!rec->shown && m_has && m_code == rec->childCode)
                SelectionGoes(list, hdr.styles);
            break;
        }
        case CTL_FRAMELIST_MSG_CLEAR_SELECTION:
            Clear(list);
            return 1;
        // The code is handed out even when nothing is selected; only the flag says whether it
        // counts.
        case CTL_FRAMELIST_MSG_GET_SELECTION:
            ASSERTMSG(out, "selection");
            *static_cast<CtlFrameListSelection*>(out) = {m_has ? 1u : 0u, m_code};
            return 1;
        case CTL_FRAMELIST_MSG_SELECT_ITEM:
            Select(list, code);
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    void Select(FrameId list, uint32_t code) {
        // Selecting the selected item again sends nothing. Otherwise the old item is deselected
        // and the owner told of it before the new one hears anything.
        if (m_has && m_code == code)
            return;
        Clear(list);
        const FrameId item = ItemOf(list, code);
        ASSERTMSG(item, "itemFrameId");
        ASSERTMSG(FrameIsShown(item), "FrameIsShown(itemFrameId)");
        // Set before the item and the owner are told, so a handler that asks for the selection
        // already gets the new one. The item's handler may destroy the list, so that is checked
        // before notifying.
        m_has = true;
        m_code = code;
        FrameSend(item, CTL_FRAMELIST_ITEM_MSG_SELECT, nullptr, nullptr);
        if (FrameIsValid(list))
            FrameNotify(list, CTL_FRAMELIST_NOTIFY_SELECTED, code, nullptr);
    }

    void Clear(FrameId list) {
        if (!m_has)
            return;
        // Reset first, so that a clear from within the handlers below returns at once.
        m_has = false;
        const FrameId item = ItemOf(list, m_code);
        ASSERTMSG(item, "itemFrameId");
        FrameSend(item, CTL_FRAMELIST_ITEM_MSG_DESELECT, nullptr, nullptr);
        if (FrameIsValid(list))
            FrameNotify(list, CTL_FRAMELIST_NOTIFY_DESELECTED, m_code, nullptr);
    }

    // The selected item is going away (destroyed, hidden or unselectable).
    void SelectionGoes(FrameId list, uint32_t styles) {
        // With the keep-selection style the next shown item takes over, or failing that the
        // nearest shown one before: in A B C with C leaving, B is selected, or A if B is hidden.
        // The leaving item must still be linked in, since the search starts from it.
        const FrameId item = ItemOf(list, m_code);
        FrameId other = 0;
        if (item && (styles & CTL_FRAMELIST_STYLE_KEEP_SELECTION)) {
            for (other = Next(item); other && !FrameIsShown(other);)
                other = Next(other);
            if (!other) {
                for (other = Prev(item); other && !FrameIsShown(other);)
                    other = Prev(other);
            }
        }
        if (other)
            Select(list, FrameGetChildCode(other));
        else
            Clear(list);
    }

    bool m_has = false;
    // Keeps its old value after a clear, so it means something only while m_has is set.
    uint32_t m_code = 0;
};

// out starts zeroed, so a frame that doesn't answer the message yields 0 or false. T must be the
// very type the handler writes: the yes-or-no messages write a uint32_t, so their callers ask for
// that and not for bool.
template <class T>
T SendOut(FrameId frameId, uint32_t msgId, void* data) {
    ASSERTMSG(frameId, "frameId");
    T out = {};
    FrameSend(frameId, msgId, data, &out);
    return out;
}

}  // namespace

int32_t CtlFrameListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CtlFrameListObj>(hdr, data, out);
}

// Sits on top of CtlFrameListProc, which FrameCallBase reaches for whatever the selection leaves
// to it.
int32_t CtlFrameListSelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlFrameListSelObj, CtlFrameListProc>(hdr, data, out);
}

void CtlFrameListClear(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_FRAMELIST_MSG_CLEAR, nullptr, nullptr);
}

FrameId CtlFrameListAddItem(FrameId frameId, uint32_t styles, uint32_t childCode, FrameProc proc,
                            uintptr_t createParam) {
    CtlFrameListAddRec rec = {styles, childCode, proc, createParam};
    return SendOut<FrameId>(frameId, CTL_FRAMELIST_MSG_ADD_ITEM, &rec);
}

// The item keeps its frame and gets childCode as its code here. It must not be in this list
// already; CtlFrameListMoveItem is for that.
void CtlFrameListAdoptItem(FrameId frameId, FrameId item, uint32_t childCode) {
    ASSERTMSG(frameId, "frameId");
    CtlFrameListAdoptRec rec = {item, childCode};
    FrameSend(frameId, CTL_FRAMELIST_MSG_ADOPT_ITEM, &rec, nullptr);
}

void CtlFrameListDestroyItem(FrameId frameId, uint32_t childCode) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_FRAMELIST_MSG_DESTROY_ITEM, Value(childCode), nullptr);
}

FrameId CtlFrameListGetRelativeItem(FrameId frameId, uint32_t relation, uint32_t siblingCode, FrameId* item,
                                    uint32_t* itemCode) {
    ASSERTMSG(frameId, "frameId");
    CtlFrameListRelRec rec = {relation, siblingCode, item, itemCode};
    return FrameId(FrameSend(frameId, CTL_FRAMELIST_MSG_GET_RELATIVE, &rec, nullptr));
}

// Like CtlFrameListGetRelativeItem, but hidden items are passed over.
FrameId CtlFrameListFindShownItem(FrameId frameId, uint32_t relation, uint32_t siblingCode, FrameId* item,
                                  uint32_t* itemCode) {
    ASSERTMSG(frameId, "frameId");
    CtlFrameListRelRec rec = {relation, siblingCode, item, itemCode};
    return FrameId(FrameSend(frameId, CTL_FRAMELIST_MSG_FIND_SHOWN, &rec, nullptr));
}

FrameId CtlFrameListGetItemFrameId(FrameId frameId, uint32_t childCode) {
    return SendOut<FrameId>(frameId, CTL_FRAMELIST_MSG_GET_ITEM, Value(childCode));
}

void CtlFrameListGetItemRect(FrameId frameId, uint32_t childCode, MathRect* rect) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(rect, "itemRect");
    *rect = {0, 0, 0, 0};
    // The rectangle was zeroed first, so it is defined even when the frame doesn't answer.
    FrameSend(frameId, CTL_FRAMELIST_MSG_GET_ITEM_RECT, Value(childCode), rect);
}

bool CtlFrameListIsEmpty(FrameId frameId) {
    return SendOut<uint32_t>(frameId, CTL_FRAMELIST_MSG_IS_EMPTY, nullptr) != 0;
}

bool CtlFrameListIsItemShown(FrameId frameId, uint32_t childCode) {
    return SendOut<uint32_t>(frameId, CTL_FRAMELIST_MSG_IS_ITEM_SHOWN, Value(childCode)) != 0;
}

void CtlFrameListMoveItem(FrameId frameId, uint32_t childCode, uint32_t relation, uint32_t siblingCode) {
    ASSERTMSG(frameId, "frameId");
    CtlFrameListMoveRec rec = {childCode, relation, siblingCode};
    FrameSend(frameId, CTL_FRAMELIST_MSG_MOVE_ITEM, &rec, nullptr);
}

void CtlFrameListSort(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_FRAMELIST_MSG_SORT, nullptr, nullptr);
}

// For when what the sort function reads of one item has changed. The other items must still be in
// order, since the place is found by halving; after several changes use CtlFrameListSort.
void CtlFrameListResortItem(FrameId frameId, uint32_t childCode) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_FRAMELIST_MSG_RESORT_ITEM, Value(childCode), nullptr);
}

// Null brings back the default stacking.
void CtlFrameListSetLayoutFunc(FrameId frameId, CtlFrameListLayoutFunc func) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_FRAMELIST_MSG_SET_LAYOUT_FUNC, reinterpret_cast<void*>(func), nullptr);
}

void CtlFrameListSetMeasureFunc(FrameId frameId, CtlFrameListMeasureFunc func) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_FRAMELIST_MSG_SET_MEASURE_FUNC, reinterpret_cast<void*>(func), nullptr);
}

void CtlFrameListSetSortFunc(FrameId frameId, CtlFrameListSortFunc func) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_FRAMELIST_MSG_SET_SORT_FUNC, reinterpret_cast<void*>(func), nullptr);
}

void CtlFrameListShowItem(FrameId frameId, uint32_t childCode, bool shown) {
    ASSERTMSG(frameId, "frameId");
    CtlFrameListShowRec rec = {childCode, shown ? 1u : 0u};
    FrameSend(frameId, CTL_FRAMELIST_MSG_SHOW_ITEM, &rec, nullptr);
}

void CtlFrameListClearSelection(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_FRAMELIST_MSG_CLEAR_SELECTION, nullptr, nullptr);
}

// On a list without selection nobody fills the answer, so this gives false and a code of 0.
bool CtlFrameListGetSelection(FrameId frameId, uint32_t* selectedCode) {
    ASSERTMSG(selectedCode, "selectedCode");
    const CtlFrameListSelection selection = SendOut<CtlFrameListSelection>(frameId, CTL_FRAMELIST_MSG_GET_SELECTION, nullptr);
    *selectedCode = selection.childCode;
    return selection.hasSelection != 0;
}

// The item must exist and be shown; both are asserted unless it is selected already.
void CtlFrameListSelectItem(FrameId frameId, uint32_t childCode) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_FRAMELIST_MSG_SELECT_ITEM, Value(childCode), nullptr);
}
