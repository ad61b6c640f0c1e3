// The bag control (see InvBag.h).
#include "Game/Ui/Game/Inventory/InvBag.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"
#include "Game/Ui/Game/View/GmView.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps a grid of slot frames in step with one bag and turns what the player does on them into
// requests. m_slotItem holds the displayed item of each slot, and broadcasts about the bag update
// it and the frames together. Drops and double-clicks don't touch that list: they go out as
// broadcasts or world calls, and the change shows once it is reported back. The grid functions
// near the end are plain arithmetic; layout and measuring share their column and offset rules, so
// the size asked for fits the slots placed.
constexpr uint32_t kSlotFlags = INV_SLOT_ACCEPT_EMPTY_BAG | INV_SLOT_ACCEPT_ITEM | INV_SLOT_NO_EQUIPPED_ONTO_ITEM |
                                INV_SLOT_STACK_COUNT;  // 0xA05
constexpr uint32_t kMsgGetItems = 98;  // out: InvBagItems
constexpr uint32_t kFlagTargetedUse = 0x1000000;  // a double-click aims the item at another
constexpr uint32_t kTypeUpgrade = 8, kTypeDye = 10, kTypeTargeted21 = 21, kTypeKit = 29;
constexpr uint32_t kTypesUsedAtOnce[] = {9, 31, 33, 34, 43};
constexpr uint32_t kNoToolKind = 10;
struct InvBagItems {
    // INV_BAG_NONE set by the caller survives when nothing answers the message.
    uint32_t bag;
    // May be null when the caller wants only the bag number; otherwise the control copies its list
    // into the caller's vector.
    std::vector<uint32_t>* items;
};

// Adds up the sizes of the carried bags numbered below this one, which tells a collapsed bag where
// the previous row ended. Sizes are read afresh on each call, so a resized neighbour counts at the
// next layout. The same vector serves each pass, so enumBag must replace its contents and not
// append.
uint32_t SlotsBefore(uint32_t bag) {
    uint32_t count = 0;
    std::vector<uint32_t> ids;
    for (uint32_t b = 0; b < bag && b < INV_CARRIED_BAGS; ++b) {
        InvWorldGet().enumBag(int32_t(b), &ids);
        count += uint32_t(ids.size());
    }
    return count;
}

class Bag : public CtlInstance {
public:
    uint32_t m_bag = INV_BAG_NONE;
    // Indexed by bag slot; 0 marks an empty one.
    std::vector<uint32_t> m_slotItem;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        FrameSetMouseFlags(hdr.frameId, 0, FRAME_MOUSE_DEFAULT);
        // Must be set before Build, which reads the bag by this number.
        m_bag = uint32_t(param);
        Build();
        static const uint32_t kFollowed[] = {ITEM_MSG_BAG_COMPACTED, ITEM_MSG_BAGS_SWAPPED, ITEM_MSG_BAG_DETACHED,
                                             ITEM_MSG_BAG_RESIZED,   ITEM_MSG_ITEM_PUT,     ITEM_MSG_ITEM_TAKEN,
                                             ITEM_MSG_CHANGED};
        for (uint32_t msg : kFollowed)
            FrameRegisterMsg(hdr.frameId, msg);
    }
    FrameId SlotFrame(uint32_t index) const { return FrameGetChild(m_frameId, index + INV_BAG_SLOT_CODE_FIRST); }
    // Creates frames under fixed child codes, so slots of an earlier build have to be destroyed
    // first, as the resize case does.
    void Build() {
        InvWorldGet().enumBag(int32_t(m_bag), &m_slotItem);
        for (uint32_t i = 0; i < m_slotItem.size(); ++i) {
            InvSlotCreate(m_frameId, 0, i + INV_BAG_SLOT_CODE_FIRST, nullptr);
            UpdateSlot(i);
        }
    }
    // The caller guarantees that index is within m_slotItem; only the frame is checked here.
    void UpdateSlot(uint32_t index) {
        const FrameId slot = SlotFrame(index);
        if (!slot)
            return;
        const uint32_t item = m_slotItem[index];
        InvSlotSetItem(slot, item);
        // The id is validated before the world is asked about it, because a listed item may
        // already be gone. The flags are written as a whole, so a mark left by the previous item
        // disappears.
        const bool inSet = item && GmItemWorldGet().validate(item) && InvWorldGet().markByte(item);
        InvSlotSetFlags(slot, kSlotFlags | (inSet ? uint32_t(INV_SLOT_SET_MARK) : 0u));
    }
    // For changes that keep the number of slots: it creates and destroys no frames.
    void Reread() {
        InvWorldGet().enumBag(int32_t(m_bag), &m_slotItem);
        for (uint32_t i = 0; i < m_slotItem.size(); ++i)
            UpdateSlot(i);
    }
    void OnSlotPlaced(const uint32_t* words, uint32_t item) {
        const uint32_t index = words[3];
        // The slot number comes from outside and is used as an index, so it is checked first. With
        // 4 slots, both 4 and 0xFFFFFFFF are dropped, the comparison being unsigned.
        if (index >= m_slotItem.size() || !SlotFrame(index)) {
            LogWrite(LOG_ERROR, "Inventory: bag %u has no slot %u (%zu slots); the item broadcast is dropped", m_bag,
                     index, m_slotItem.size());
            return;
        }
        m_slotItem[index] = item;
        UpdateSlot(index);
        LogWrite(LOG_DEBUG, "Inventory: bag %u slot %u shows item %u", m_bag, index, item);
    }
    // A targeted-use item is aimed at another item (a drag that ends with
    // the next click) or, for the kinds that need no target, used at once.
    void TargetedUse(uint32_t item, uint32_t type) {
        // Searches backwards with index one above the slot under test, so 0 can mean "not found".
        // For an item in slot 2 of 4 the loop stops at 3, and SlotFrame(2) is used.
        uint32_t index = uint32_t(m_slotItem.size());
        while (index > 0 && m_slotItem[index - 1] != item)
            --index;
        const FrameId slot = index ? SlotFrame(index - 1) : 0;
        if (!slot)
            return;
        uint32_t code = 0;
        switch (type) {
        case kTypeUpgrade: code = INV_DRAG_UPGRADE; break;
        case kTypeDye: code = INV_DRAG_DYE; break;
        case kTypeTargeted21: code = INV_DRAG_TARGETED_21; break;
        case kTypeKit:
            switch (InvWorldGet().toolKind(item)) {
            case 2: case 3: case 6: code = INV_DRAG_SALVAGE; break;
            case 7: InvWorldGet().use(item); return;
            case kNoToolKind: {
                // The tool kind is the server's: a kit without one does nothing.
                static bool logged = false;
                if (!logged)
                    LogWrite(LOG_ERROR, "Inventory: kit %u has no tool kind; it cannot be used", item);
                logged = true;
                return;
            }
            default: code = INV_DRAG_KIT; break;
            }
            break;
        default:
            // A type missing from the list falls through without any effect.
            for (uint32_t usedAtOnce : kTypesUsedAtOnce)
                if (type == usedAtOnce)
                    InvWorldGet().use(item);
            return;
        }
        InvSlotBeginTargeted(slot, code);
    }
    void Use(uint32_t item) {
        const GmItemWorld& g = GmItemWorldGet();
        if (!g.validate(item))
            return;
        // Comes before the usable test, so an item with this flag is never sent as a plain use,
        // even if it is usable as well.
        if (g.data(item)->flags & kFlagTargetedUse) {
            TargetedUse(item, g.data(item)->type);
            return;
        }
        if (InvWorldGet().isUsable(item)) {
            // The controlled agent is the default; a receiver of the query can overwrite it
            // through the out pointer before the use is broadcast.
            uint32_t agent = g.controlledAgent();
            FrameBroadcast(UI_MSG_INV_QUERY_AGENT, nullptr, &agent);
            uint32_t words[2] = {item, agent};
            FrameBroadcast(UI_MSG_INV_USE_ITEM, words, nullptr);
        } else if (g.data(item)->type == ITEM_TYPE_BAG) {
            InvWorldGet().equipBag(item, -1);
        }
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Child codes below 2 are not slots and go to the base handler. From there on code 5, for
        // example, means slot 3.
        if (!rec || rec->childCode < INV_BAG_SLOT_CODE_FIRST)
            return FrameCallBase(hdr, rec, out);
        const uint32_t index = rec->childCode - INV_BAG_SLOT_CODE_FIRST;
        if (index >= m_slotItem.size())
            return 1;
        switch (rec->notifyId) {
        case INV_SLOT_NOTIFY_PLACE: {
            const auto* drop = reinterpret_cast<const InvSlotDrop*>(rec->param);
            if (drop)
                InvBroadcastMove(drop->item, m_bag, index, drop->split);
            return 1;
        }
        case INV_SLOT_NOTIFY_DOUBLE_CLICK:
            if (m_slotItem[index])
                Use(m_slotItem[index]);
            return 1;
        case INV_SLOT_NOTIFY_DRAG_ENDED:
            // Passed on to the parent under the bag's own notification code, without the slot
            // index.
            FrameNotify(m_frameId, INV_BAG_NOTIFY_DRAG_ENDED, 0, nullptr);
            return 1;
        default:
            return 1;
        }
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // The earlier bags' slots affect the result only in the collapsed style. Such a bag may
        // place its first slots above its own frame.
        const std::vector<MathVec2> places = InvBagLayout(rec->clientWidth, rec->clientHeight, hdr.styles,
                                                          uint32_t(m_slotItem.size()), SlotsBefore(m_bag));
        for (uint32_t i = 0; i < places.size(); ++i)
            if (const FrameId slot = SlotFrame(i))
                FrameSetRect(slot, places[i], {INV_SLOT_WIDTH, INV_SLOT_HEIGHT});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const MathVec2 size =
            InvBagMeasure(rec->availableWidth, hdr.styles, uint32_t(m_slotItem.size()), SlotsBefore(m_bag));
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const auto* words = static_cast<const uint32_t*>(data);
        switch (hdr.msgId) {
        case INV_BAG_MSG_MOVE_IN:
            if (const auto* drop = static_cast<const InvSlotDrop*>(data))
                InvBroadcastMove(drop->item, m_bag, INV_SLOT_ANY, drop->split);
            return 1;
        case kMsgGetItems:
            if (auto* got = static_cast<InvBagItems*>(out)) {
                got->bag = m_bag;
                if (got->items)
                    *got->items = m_slotItem;
            }
            return 1;
        case INV_BAG_MSG_FIRST_SLOT:
            if (out)
                *static_cast<FrameId*>(out) = SlotFrame(0);
            return 1;
        case ITEM_MSG_ITEM_PUT:
            // Put and taken carry the bag in words[2], while the compacted, resized and detached
            // messages carry it in words[1].
            if (words && words[2] == m_bag)
                OnSlotPlaced(words, words[1]);
            break;
        case ITEM_MSG_ITEM_TAKEN:
            if (words && words[2] == m_bag)
                OnSlotPlaced(words, 0);
            break;
        case ITEM_MSG_BAG_COMPACTED:
            if (words && words[1] == m_bag)
                Reread();
            break;
        case ITEM_MSG_CHANGED:
            // This message names an item and no bag, so the list decides whether it concerns this
            // control. Rereading also refreshes the slot's set mark.
            if (words && std::find(m_slotItem.begin(), m_slotItem.end(), words[0]) != m_slotItem.end())
                Reread();
            break;
        case ITEM_MSG_BAG_RESIZED:
            if (words && words[1] == m_bag) {
                // Uses the old list to reach the old frames, so it has to run before Build
                // replaces the list. Otherwise a shrunken bag would leave frames behind.
                for (uint32_t i = 0; i < m_slotItem.size(); ++i)
                    if (const FrameId slot = SlotFrame(i))
                        FrameDestroy(slot);
                Build();
                FrameInvalidateLayout(m_frameId);
                // The parent is told because a new slot count can change the height the bag asks
                // for.
                FrameNotify(m_frameId, INV_BAG_NOTIFY_RESIZED, 0, nullptr);
            }
            break;
        case ITEM_MSG_BAGS_SWAPPED:
            if (words && (words[1] == m_bag || words[2] == m_bag)) {
                FrameDestroy(m_frameId);
                // Returns at once: the frame has been destroyed and must not reach the base
                // handler.
                return 1;
            }
            break;
        case ITEM_MSG_BAG_DETACHED:
            if (words && words[1] == m_bag) {
                FrameDestroy(m_frameId);
                return 1;
            }
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

uint32_t InvBagColumns(float width, uint32_t styles) {
    if (styles & INV_BAG_STYLE_FIT_COLUMNS) {
        // Width 410 gives 10 columns; width 100 would give 2 and falls back to 5. The cap of 1000
        // is applied before the conversion, since a float too large for uint32_t has no defined
        // result.
        const float fit = std::floor(width / INV_BAG_COLUMN_STEP);
        if (fit >= float(INV_BAG_COLUMNS))
            return fit < 1000.0f ? uint32_t(fit) : 1000u;
    }
    return INV_BAG_COLUMNS;
}

// After 13 slots in 5 columns the next bag starts at column 13 % 5 = 3. columns must not be 0,
// which InvBagColumns ensures.
uint32_t InvBagRowOffset(uint32_t styles, uint32_t columns, uint32_t slotsBefore) {
    return (styles & INV_BAG_STYLE_COLLAPSED) ? slotsBefore % columns : 0;
}

std::vector<MathVec2> InvBagLayout(float width, float height, uint32_t styles, uint32_t slotCount,
                                   uint32_t slotsBefore) {
    const uint32_t columns = InvBagColumns(width, styles);
    const uint32_t r = InvBagRowOffset(styles, columns, slotsBefore);
    const float top = (styles & INV_BAG_STYLE_COLLAPSED) ? (r == 0 ? 2.0f : 0.0f) : 4.0f;
    // With an offset, the first row lies at y = height, just above this frame, where it lines up
    // with the previous bag's last row. Otherwise it starts below the top margin.
    float y = r == 0 ? height - top - INV_SLOT_HEIGHT : height;
    uint32_t column = r;
    std::vector<MathVec2> places;
    places.reserve(slotCount);
    for (uint32_t i = 0; i < slotCount; ++i) {
        // The wrap is tested before placing, so a full last row opens no empty one. From offset 3
        // at height 100, two slots lie at y = 100 and the third at column 0, y = 50.
        if (column == columns) {
            column = 0;
            y -= INV_BAG_ROW_STEP;
        }
        places.push_back({4.0f + INV_BAG_COLUMN_STEP * float(column), y});
        ++column;
    }
    return places;
}

MathVec2 InvBagMeasure(float width, uint32_t styles, uint32_t slotCount, uint32_t slotsBefore) {
    const uint32_t columns = InvBagColumns(width, styles);
    const uint32_t r = InvBagRowOffset(styles, columns, slotsBefore);
    const bool collapsed = (styles & INV_BAG_STYLE_COLLAPSED) != 0;
    // The number of slots that fit into the row above and therefore need no height here.
    const int32_t d = collapsed && r > 0 ? int32_t(columns - r) : 0;
    const int32_t c = collapsed ? 1 : 4;
    // Signed, because a small bag can have fewer slots than that row has room for.
    const int32_t n = int32_t(slotCount) - d;
    const int32_t rows = n > 0 ? (n + int32_t(columns) - 1) / int32_t(columns) : 0;
    const float w = INV_BAG_COLUMN_STEP * float(columns) + 6.0f;
    // 7 slots after 13 leave 5, one row: 2 * (25 + 1) - 2 = 50. With only 2 slots none are left,
    // and the height is 1 and not 0.
    const float h = n <= 0 || rows == 0 ? 1.0f : float(2 * (25 * rows + c) - 2);
    return {w, h};
}

void InvBroadcastMove(uint32_t item, uint32_t bag, uint32_t slot, uint32_t split) {
    const GmItemWorld& g = GmItemWorldGet();
    // The item may have vanished between the start of the drag and the drop.
    if (!item || !g.validate(item)) {
        LogWrite(LOG_DEBUG, "Inventory: item %u is gone; the move is dropped", item);
        return;
    }
    // Any nonzero split becomes 1, but only for a stack of at least 2; a single item moves whole.
    uint32_t words[4] = {item, bag, slot, split && g.quantity(item) >= 2 ? 1u : 0u};
    FrameBroadcast(UI_MSG_INV_MOVE_ITEM, words, nullptr);
}

int32_t InvBagProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Bag>(hdr, data, out);
}

uint32_t InvBagGetBag(FrameId bag) {
    InvBagItems got = {INV_BAG_NONE, nullptr};
    // The class test keeps the message from frames that give the same number another meaning, such
    // as the auxiliary window.
    if (bag && FrameHasClass(bag, InvBagProc))
        FrameSend(bag, kMsgGetItems, nullptr, &got);
    return got.bag;
}

std::vector<uint32_t> InvBagGetItems(FrameId bag) {
    std::vector<uint32_t> items;
    // The control fills the local vector during the send, so the caller gets a copy it may change
    // freely. A frame that is no bag control yields an empty list.
    InvBagItems got = {INV_BAG_NONE, &items};
    if (bag && FrameHasClass(bag, InvBagProc))
        FrameSend(bag, kMsgGetItems, nullptr, &got);
    return items;
}
