// The observer game list: the categories in a scrolling view and the card
// of the selected game under them (see ObGameList.h).
#include <string>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Observe/ObGameList.h"
#include "Game/Ui/Game/Observe/ObGameRules.h"
#include "Game/Ui/UiPlaces.h"

#include <cstdio>

namespace {

// Keeps the categories as items of a frame list inside a view, with the card as a separate child
// below. Orders come down as OB_LIST_MSG messages and go on to the categories; clicks come up as
// notifications wrapped by the frame list, which OnNotify unwraps. Both ways of choosing a game
// meet in Select, which updates the frame list, the card and the owner. Games are known here by
// key alone, and 0 stands for none. A category is created with its first game and destroyed when
// it becomes empty.
constexpr uint32_t kFill = 96, kCardMeasure = 33, kBottom = 289;

void* V(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// FrameSend fills the result before it returns; the preset 0 stands if nothing answers.
uint32_t CategoryNumber(FrameId category) {
    uint32_t number = 0;
    FrameSend(category, OB_CATEGORY_MSG_GET_NUMBER, nullptr, &number);
    return number;
}

std::u16string CategoryTitle(FrameId category) {
    std::u16string title;
    FrameSend(category, OB_CATEGORY_MSG_GET_TITLE, nullptr, &title);
    return title;
}

// Sort callback of the frame list: 1 when a belongs below b, otherwise 0. It asks both frames at
// each comparison, so no sort key is stored that could go stale. The title strings are temporaries
// that last until the whole call is done.
uint32_t CategoryGoesAfter(FrameId a, FrameId b) {
    return ObCategoryGoesAfter(CategoryNumber(a), CategoryTitle(a).c_str(), CategoryNumber(b),
                               CategoryTitle(b).c_str())
               ? 1
               : 0;
}

class List : public CtlInstance {
public:
    // Key last given to Select, or 0 once that game is removed. Remove compares against it to
    // learn whether the card must go.
    uint32_t m_selected = 0;
    bool m_quiet = false;  // selecting the first game tells no one

    FrameId Categories() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, OB_LIST_CODE_VIEW)); }
    FrameId Card() const { return FrameGetChild(m_frameId, OB_LIST_CODE_CARD); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId view = FrameCreate(f, 0x20000, OB_LIST_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        const FrameId categories = CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        FrameSubclass(categories, CtlFrameListSelProc, 0);
        // The sort function is set before any category exists, so it applies from the first item
        // on.
        CtlFrameListSetSortFunc(categories, CategoryGoesAfter);
        FrameCreate(f, 0x300, OB_LIST_CODE_CARD, ObGameCardProc, 0, nullptr);
    }

    // Takes a snapshot of the child frames. Remove destroys categories while it loops, and
    // stepping to the next sibling from a destroyed frame would fail.
    std::vector<FrameId> Items() const {
        std::vector<FrameId> items;
        const FrameId categories = Categories();
        for (FrameId item = FrameGetRelative(categories, FRAME_REL_FIRST_CHILD, 0); item;
             item = FrameGetRelative(categories, FRAME_REL_NEXT_CHILD, item))
            items.push_back(item);
        return items;
    }

    void Show(uint32_t key) { FrameSend(Card(), OB_CARD_MSG_SHOW, V(key), nullptr); }

    // The category code matters only with a non-zero key; key 0 clears the selection, and the card
    // is told to hide. The owner is notified last, when m_selected, the list and the card already
    // agree.
    void Select(uint32_t categoryCode, uint32_t key) {
        m_selected = key;
        if (key)
            CtlFrameListSelectItem(Categories(), categoryCode);
        else
            CtlFrameListClearSelection(Categories());
        Show(key);
        if (!m_quiet)
            FrameNotify(m_frameId, OB_LIST_NOTIFY_SELECTED, key, nullptr);
    }

    void Add(const MissionObserveRecord* game) {
        ASSERTMSG(game, "game");
        // The category number doubles as the item's child code, so one lookup tells whether the
        // group exists. A game of type 8, for example, falls into category 2 and joins the item
        // with code 2.
        const uint32_t category = ObGameCategory(game->type, game->event);
        FrameId item = CtlFrameListGetItemFrameId(Categories(), category);
        if (!item) {
            // The title comes from the game that opens the category; later games do not change it.
            // The struct is a local, so its address is good only while the item is being created.
            const ObCategoryCreate create = {category, ObCategoryTitle(category, game->type, game->event)};
            item = CtlFrameListAddItem(Categories(), 0, category, ObGameCategoryProc,
                                       reinterpret_cast<uintptr_t>(&create));
        }
        FrameSend(item, OB_CATEGORY_MSG_ADD_GAME, const_cast<MissionObserveRecord*>(game), nullptr);
    }

    // The key does not tell its category, so every category is asked to drop it, and those left
    // empty are destroyed.
    void Remove(uint32_t key) {
        for (FrameId item : Items()) {
            FrameSend(item, OB_CATEGORY_MSG_REMOVE_GAME, V(key), nullptr);
            uint32_t empty = 0;
            FrameSend(item, OB_CATEGORY_MSG_IS_EMPTY, nullptr, &empty);
            if (empty)
                CtlFrameListDestroyItem(Categories(), FrameGetChildCode(item));
        }
        // The test for 0 matters: with nothing selected m_selected is 0 too, and a key of 0 would
        // otherwise report a lost selection.
        if (key && key == m_selected) {
            m_selected = 0;
            Show(0);
            FrameNotify(m_frameId, OB_LIST_NOTIFY_SELECTED, 0, nullptr);
        }
    }

    // With no shown category, or none that yields a game, code and key stay 0 and Select clears
    // the selection. The caller learns the key from the return value instead of a notification.
    uint32_t SelectFirst() {
        uint32_t code = 0, key = 0;
        FrameId item = 0;
        CtlFrameListFindShownItem(Categories(), CTL_FRAMELIST_FIRST, 0, &item, &code);
        // Set before the category is asked, so that a select notification arriving from it through
        // OnNotify stays quiet as well. It must be reset on every way out, or later clicks would
        // no longer reach the owner.
        m_quiet = true;
        if (item)
            FrameSend(item, OB_CATEGORY_MSG_SELECT_FIRST, nullptr, &key);
        Select(code, key);
        m_quiet = false;
        return key;
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        // Measuring gets a copy, so the real margins are still whole for the placement below.
        MathRect probe = margins;
        MathVec2 occupied = {0, 0};
        FrameMarginsParams params = {};
        FrameMarginsMeasure(Card(), kCardMeasure, &probe, &occupied, &params);
        const float cardHeight = params.resultHeight;
        // The card may take at most half of the height. In a list 300 high, a card of 150 is shown
        // and one of 160 is hidden, leaving the whole area to the view.
        if ((margins.y1 - margins.y0) / 2 < cardHeight) {
            FrameShow(Card(), false);
        } else {
            FrameShow(Card(), true);
            FrameMarginsParams exact = {FrameMarginsParams::INPUT_HEIGHT_EXACT, 0, cardHeight, 0, 0, 0, 0};
            FramePlaceInMargins(Card(), kBottom, &margins, &exact);
        }
        // Placed last because it fills whatever the card has left.
        FramePlaceInMargins(FrameGetChild(m_frameId, OB_LIST_CODE_VIEW), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        // Asks for all the space on offer, overriding the base handler's answer.
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = rec->availableHeight;
        return result;
    }

    // A category's notification arrives inside the frame list's ITEM notification: the outer
    // record names the view, and its param points to the inner record with the category's code and
    // value. The ids are translated, not passed through, because the ranges overlap: 9 is a double
    // click from a category but a selection from this list.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->childCode != OB_LIST_CODE_VIEW || rec->notifyId != CTL_FRAMELIST_NOTIFY_ITEM)
            return FrameCallBase(hdr, rec, out);
        const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
        if (!inner)
            return 1;
        switch (inner->notifyId) {
            case OB_CATEGORY_NOTIFY_DOUBLE_CLICK:
                FrameNotify(m_frameId, OB_LIST_NOTIFY_DOUBLE_CLICK, inner->param, nullptr);
                break;
            case OB_CATEGORY_NOTIFY_TOGGLED:
                FrameNotify(m_frameId, OB_LIST_NOTIFY_CATEGORY_TOGGLED, 0, nullptr);
                break;
            case OB_CATEGORY_NOTIFY_RESORT:
                CtlFrameListResortItem(Categories(), inner->childCode);
                break;
            case OB_CATEGORY_NOTIFY_SELECT:
                // The inner child code is the category and the inner param is the game key.
                Select(inner->childCode, uint32_t(inner->param));
                break;
            default:
                break;
        }
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The same argument is a pointer for ADD_GAME but a plain number for GET_KEYS and
        // REMOVE_GAME, so value has meaning only for those two.
        const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
            case OB_LIST_MSG_ADD_GAME:
                Add(static_cast<const MissionObserveRecord*>(data));
                return 1;
            case OB_LIST_MSG_CLEAR_SELECTION:
                CtlFrameListClearSelection(Categories());
                return 1;
            case OB_LIST_MSG_GET_KEYS: {
                ASSERTMSG(out, "gameKeys");
                // Each category gets the same output, so the keys gather in list order.
                for (FrameId item : Items())
                    FrameSend(item, OB_CATEGORY_MSG_GET_KEYS, V(value), out);
                return 1;
            }
            case OB_LIST_MSG_GET_KEY_SETS:
                ASSERTMSG(out, "keySets");
                for (FrameId item : Items())
                    FrameSend(item, OB_CATEGORY_MSG_GET_KEY_SETS, nullptr, out);
                return 1;
            case OB_LIST_MSG_REMOVE_GAME:
                Remove(value);
                return 1;
            case OB_LIST_MSG_SELECT_FIRST: {
                const uint32_t key = SelectFirst();
                // The output is optional here, unlike in the two key queries, which assert it.
                if (out)
                    *static_cast<uint32_t*>(out) = key;
                return 1;
            }
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t ObGameListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<List>(hdr, data, out);
}

FrameId ObGameListGetCategories(FrameId list) {
    return CtlViewGetContentFrame(FrameGetChild(list, OB_LIST_CODE_VIEW));
}

// The vector can be a local because FrameSend has filled it by the time it returns. The mode is
// one of the OB_KEYS values and reaches each category unchanged.
std::vector<uint32_t> ObGameListKeys(FrameId list, uint32_t mode) {
    std::vector<uint32_t> keys;
    FrameSend(list, OB_LIST_MSG_GET_KEYS, V(mode), &keys);
    return keys;
}

ObGameKeySets ObGameListKeySets(FrameId list) {
    ObGameKeySets sets;
    FrameSend(list, OB_LIST_MSG_GET_KEY_SETS, nullptr, &sets);
    return sets;
}

// Walks two levels, categories and then their entries, reading each key from the entry's child
// code. A category without an entries frame is skipped.
void ObGameListAddPlaces(FrameId list, std::vector<std::string>* out) {
    const FrameId categories = ObGameListGetCategories(list);
    for (FrameId category = FrameGetRelative(categories, FRAME_REL_FIRST_CHILD, 0); category;
         category = FrameGetRelative(categories, FRAME_REL_NEXT_CHILD, category)) {
        const FrameId entries = FrameGetChild(category, OB_CATEGORY_CODE_ENTRIES);
        for (FrameId entry = entries ? FrameGetRelative(entries, FRAME_REL_FIRST_CHILD, 0) : 0; entry;
             entry = FrameGetRelative(entries, FRAME_REL_NEXT_CHILD, entry)) {
            // Room enough: "Game", at most ten digits and the final zero take 15 characters.
            char name[24];
            std::snprintf(name, sizeof(name), "Game%u", FrameGetChildCode(entry));
            UiPlaceAdd(out, entry, name);
        }
    }
}
