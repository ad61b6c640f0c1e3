// The player's inventory pane and bag select (see VnInventory.h).
#include "Game/Ui/Game/Vendor/VnInventory.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

#include <vector>

namespace {

// Builds an inventory pane that groups items under headings, one group for equipped items and one
// for each of bags 0 to 4, with check buttons that show or hide the groups. The buttons in
// BagSelect hold the on/off state: Pane asks for it with message 84 and hears of changes through
// notifications 7 and 8. Item broadcasts lead to Add and Remove, which keep the entry lists, the
// headings and the single selection in step. SelectNext looks for a replacement when the selected
// entry goes. Group indexes differ from bag types, so GroupOf and kGroupBags translate between
// them.
constexpr uint32_t kGroups = 6;
// Indexed by group: bag type 2 sits at index 3. This order is also that of the buttons, the
// headings and the search in SelectNext.
constexpr uint32_t kGroupBags[kGroups] = {VN_BAG_EQUIPPED, 0, 1, 2, 3, 4};
// The group lists share the outer list with the headings, which take codes 0 to 5, so these codes
// must start above them: group 3 has heading 3 and list 10.
constexpr uint32_t kListCodeFirst = 7;
constexpr uint32_t kTextEmpty = 1041, kTextEquipped = 1042, kTextGold = 1043;
constexpr uint32_t kGoldColor = 0xFFFFEAB8;
constexpr uint32_t kShortNameFlags = 2;
// Larger than every group index, so a test for g >= kGroups rejects it too.
constexpr uint32_t kNone = ~0u;

uint32_t GroupOf(uint32_t bag) {
    for (uint32_t g = 0; g < kGroups; ++g)
        if (kGroupBags[g] == bag)
            return g;
    return kNone;
}

// The row of check buttons. Each button's child code is its bag type, so a notification's
// childCode or a message's bag number leads straight to the button without a table.
class BagSelect : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const VnWorld& w = VnWorldGet();
        for (uint32_t bag : kGroupBags) {
            const FrameId button =
                FrameCreate(hdr.frameId, CTL_BTN_STYLE_CHECK, bag, UiCtlBtnProc, 0, nullptr);
            // Equipped items have no bag item to look up and no stored preference; the creator's
            // style bit gives the starting state.
            if (bag == VN_BAG_EQUIPPED) {
                CtlBtnSetCodedText(button, TextEncodeId(kTextEquipped));
                CtlBtnSetChecked(button, FrameTestStyles(hdr.frameId, VN_BAG_SELECT_EQUIPPED_ON) != 0);
                continue;
            }
            const uint32_t bagItem = w.bagItem(int32_t(bag));
            // A missing bag leaves its button disabled and unchecked even if the preference is on,
            // so its group starts hidden.
            const bool present = bagItem && w.validate(bagItem);
            CtlBtnSetCodedText(button, TextEncode(8, {TextParam::Num(TEXT_PARAM_NUM1, bag + 1)}));
            FrameEnable(button, present);
            CtlBtnSetChecked(button, present && w.prefFlag(VnBagTypeToPref(bag)));
        }
        FrameRegisterMsg(hdr.frameId, UI_MSG_ITEM_BAG_ADDED);
        FrameRegisterMsg(hdr.frameId, UI_MSG_ITEM_BAG_REMOVED);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_FILL, true);
        for (uint32_t bag : kGroupBags)
            layout.AddFrame(bag, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
                ->SetDims({32, 32}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    // Saves a user's toggle and passes it to the parent with the bag type as the parameter. Other
    // notifications from these buttons end here with 1 and do not reach the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || GroupOf(rec->childCode) == kNone)
            return FrameCallBase(hdr, rec, out);
        const uint32_t bag = rec->childCode;
        if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED || rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED) {
            const bool on = rec->notifyId == CTL_BTN_NOTIFY_CHECKED;
            // PREF_FLAGS is VnBagTypeToPref's answer for a bag type without a preference, which is
            // the case for the equipped button.
            if (VnBagTypeToPref(bag) != PREF_FLAGS)
                VnWorldGet().setPrefFlag(VnBagTypeToPref(bag), on);
            // 7 means the group is switched on and 8 switched off; Pane::OnNotify tests for the
            // same two numbers.
            FrameNotify(m_frameId, on ? 7 : 8, bag, nullptr);
        }
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Only the bag broadcasts may read through this pointer. Message 84 passes a bag type in
        // place of an address.
        const auto* words = static_cast<const uint32_t*>(data);
        switch (hdr.msgId) {
        case 84: {
            const FrameId button = FrameGetChild(m_frameId, uint32_t(reinterpret_cast<uintptr_t>(data)));
            ASSERTMSG(out, "isSelected");
            ASSERTMSG(button, "buttonFrame");
            *static_cast<uint32_t*>(out) = CtlBtnIsChecked(button) ? 1 : 0;
            return 1;
        }
        case UI_MSG_ITEM_BAG_ADDED:
        case UI_MSG_ITEM_BAG_REMOVED: {
            // Broadcasts about other inventories or bag numbers above 4 change nothing here and go
            // on to the base.
            if (!words || words[0] != VnWorldGet().inventoryId() || words[1] > 4)
                break;
            const FrameId button = FrameGetChild(m_frameId, words[1]);
            if (hdr.msgId == UI_MSG_ITEM_BAG_ADDED) {
                FrameEnable(button, true);
                if (!CtlBtnIsChecked(button)) {
                    // The button must be set before the notification goes out, because the pane
                    // asks for its state through message 84 while handling it.
                    CtlBtnSetChecked(button, true);
                    FrameNotify(m_frameId, 7, words[1], nullptr);
                }
            } else {
                FrameEnable(button, false);
                // A bag that was already switched off sends no 8, since its group is hidden
                // already.
                if (CtlBtnIsChecked(button)) {
                    CtlBtnSetChecked(button, false);
                    FrameNotify(m_frameId, 8, words[1], nullptr);
                }
            }
            break;
        }
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// Entries live in one frame list per group, keyed by item id, and those lists sit inside the outer
// list of the view. No separate item table is kept: membership is answered by looking for the
// entry frame.
class Pane : public CtlInstance {
public:
    // A true result hides the item; null shows everything. The second argument is m_userValue,
    // passed on untouched.
    uint32_t (*m_filter)(uint32_t, uint32_t) = nullptr;
    uint32_t m_userValue = 0;
    FrameProc m_entryProc = nullptr;
    // Kept together with m_selItem: kNone here goes with 0 there when nothing is selected.
    uint32_t m_selGroup = kNone;  // group index
    uint32_t m_selItem = 0;

    // The order matters: the bag select and all group lists must exist before IsOn and ShowGroup
    // are used, and the groups must be set up before Add, which picks a selection only in a group
    // that is on. A null param gives no filter, no styles and the default entry procedure.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        const auto* p = reinterpret_cast<const VnInventoryParam*>(param);
        for (uint32_t msg : {UI_MSG_ITEM_ADDED, UI_MSG_ITEM_EQUIPPED, UI_MSG_ITEM_REMOVED, UI_MSG_ITEM_UNEQUIPPED,
                             UI_MSG_ITEM_CHANGED})
            FrameRegisterMsg(f, msg);
        m_filter = p ? p->filter : nullptr;
        m_userValue = p ? p->userValue : 0;
        m_entryProc = p && p->entryProc ? p->entryProc : VnItemProc;
        const FrameId goldText = FrameCreate(f, 0x10000, VN_INVENTORY_CODE_GOLD_TEXT, CtlTextProc, 0, u"TxtGold");
        CtlTextSetCodedText(goldText, TextEncodeId(kTextGold));
        CtlTextSetColor(goldText, kGoldColor);
        const FrameId gold = FrameCreate(f, 0xc000, VN_INVENTORY_CODE_GOLD_INV, VnGoldProc, 0, u"GoldInv");
        FrameSend(gold, VN_GOLD_MSG_SET, reinterpret_cast<void*>(uintptr_t(VnWorldGet().gold())), nullptr);
        FrameRegisterMsg(f, ITEM_BROADCAST_GOLD);
        FrameCreate(f, p ? p->bagSelectStyles : 0, VN_INVENTORY_CODE_BAGS, VnBagSelectProc, 0, u"BagSelect");
        const FrameId view = FrameCreate(f, 0, VN_INVENTORY_CODE_LIST, UiCtlViewProc, 0, u"ListItems");
        const FrameId outer = CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        for (uint32_t g = 0; g < kGroups; ++g) {
            CtlFrameListAddItem(outer, 0xa4000, g, CtlTextProc, 0);
            CtlFrameListAddItem(outer, 0, kListCodeFirst + g, CtlFrameListProc, 0);
        }
        for (uint32_t g = 0; g < kGroups; ++g) {
            ShowGroup(g, IsOn(g));
            if ((!IsOn(g) && m_selGroup == g) || !m_selItem)
                SelectNext();
        }
        const VnWorld& w = VnWorldGet();
        // Equipped items go in before the bags, so the first one that is visible in a switched-on
        // group becomes the initial selection through Add.
        for (uint32_t slot = 0; slot < VN_NOT_EQUIPPED; ++slot)
            if (const uint32_t item = w.equipped(slot))
                Add(0, item);
        std::vector<uint32_t> ids;
        for (uint32_t bag = 0; bag <= 4; ++bag) {
            w.enumBag(int32_t(bag), &ids);
            for (uint32_t item : ids)
                if (item)
                    Add(GroupOf(bag), item);
        }
        FrameApplyForm(f, u"VnPlayerInventory");
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_INVENTORY_CODE_BAGS, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetDims({0, 32}, CLayout::DIMS_MIN);
        // The gold row goes to the far edge although it is added before the list.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_INVENTORY_CODE_GOLD_TEXT, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
        layout.AddFrame(VN_INVENTORY_CODE_GOLD_INV, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({120, 22}, CLayout::DIMS_MIN);
        layout.EndGroup();
        layout.AddFrame(VN_INVENTORY_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(0, 4, 0, 4);
        layout.EndGroup();
    }

    // Gives 0 when the view does not exist, instead of asking a null frame for its content.
    FrameId Outer() const {
        const FrameId view = FrameGetChild(m_frameId, VN_INVENTORY_CODE_LIST);
        return view ? CtlViewGetContentFrame(view) : 0;
    }
    FrameId List(uint32_t g) const { return CtlFrameListGetItemFrameId(Outer(), kListCodeFirst + g); }
    FrameId Heading(uint32_t g) const { return CtlFrameListGetItemFrameId(Outer(), g); }
    // Asks the button on every call rather than keeping a copy, so the pane cannot disagree with
    // what the bag select shows. The bag select must exist, and on stays 0 if nothing answers.
    bool IsOn(uint32_t g) const {
        uint32_t on = 0;
        FrameSend(FrameGetChild(m_frameId, VN_INVENTORY_CODE_BAGS), 84,
                  reinterpret_cast<void*>(uintptr_t(kGroupBags[g])), &on);
        return on != 0;
    }
    // Heading and list are separate items of the outer list and must be switched together. The
    // heading is refreshed on showing, as the bag or its contents may have changed while it was
    // hidden.
    void ShowGroup(uint32_t g, bool shown) {
        CtlFrameListShowItem(Outer(), g, shown);
        CtlFrameListShowItem(Outer(), kListCodeFirst + g, shown);
        if (shown)
            UpdateHeading(g);
    }
    // Must run after a change to a group's entries or their visibility, since the wording depends
    // on whether an entry is shown. A bag group without a valid bag item gets an empty name.
    void UpdateHeading(uint32_t g) {
        const FrameId heading = Heading(g);
        if (!heading)
            return;
        const VnWorld& w = VnWorldGet();
        std::u16string plain;
        if (kGroupBags[g] == VN_BAG_EQUIPPED) {
            plain = TextEncodeId(kTextEquipped);
        } else {
            const uint32_t bagItem = w.bagItem(int32_t(kGroupBags[g]));
            if (bagItem && w.validate(bagItem))
                plain = w.shortName(bagItem, kShortNameFlags);
        }
        // Only shown entries count: a bag with three items that are all filtered out is worded as
        // empty.
        const bool empty = !CtlFrameListFindShownItem(List(g), CTL_FRAMELIST_FIRST, 0, nullptr, nullptr);
        CtlTextSetCodedText(heading, empty ? TextEncode(kTextEmpty, {TextParam::Coded(TEXT_PARAM_CODED1, plain.c_str())})
                                           : plain.c_str());
    }
    FrameId Entry(uint32_t g, uint32_t item) const { return item ? CtlFrameListGetItemFrameId(List(g), item) : 0; }
    // Tries every group in order, for callers that know the item but not its bag. An item that is
    // not listed gives kNone.
    uint32_t GroupHolding(uint32_t item) const {
        for (uint32_t g = 0; g < kGroups; ++g)
            if (Entry(g, item))
                return g;
        return kNone;
    }

    // Adds an entry, or replaces the one this group already has for the item. The new entry is
    // filtered before the heading is refreshed and the selection considered, because both depend
    // on whether it is shown.
    void Add(uint32_t g, uint32_t item) {
        const VnWorld& w = VnWorldGet();
        // The item is validated before its data is read. Bag items get no entry, as they appear as
        // the group headings instead.
        if (g >= kGroups || !item || !w.validate(item) || w.data(item)->type == VN_ITEM_TYPE_BAG)
            return;
        const FrameId list = List(g);
        if (CtlFrameListGetItemFrameId(list, item)) {
            // The selection is dropped while the old entry can still take the deselect message.
            // With m_selItem at 0, the test further down can then select the new entry.
            if (m_selItem == item)
                Select(kNone, 0);
            CtlFrameListDestroyItem(list, item);
        }
        // The entry procedure is given the address of this call's local id, which is valid only
        // until Add returns, so it must copy the value.
        CtlFrameListAddItem(list, 0, item, m_entryProc, reinterpret_cast<uintptr_t>(&item));
        if (m_filter && m_filter(item, m_userValue))
            CtlFrameListShowItem(list, item, false);
        UpdateHeading(g);
        // An existing selection is never taken over by a new item; this only fills an empty one.
        if (!m_selItem && IsOn(g) && CtlFrameListIsItemShown(list, item))
            Select(g, item);
        FrameNotify(m_frameId, VN_INVENTORY_NOTIFY_ADDED, item, nullptr);
    }
    void Remove(uint32_t g, uint32_t item) {
        if (g >= kGroups || !Entry(g, item))
            return;
        // A replacement is chosen while the entry is still in the list, because the search for a
        // neighbour starts from its position. Destroying it first would lose that place.
        if (item == m_selItem)
            SelectNext();
        if (item == m_selItem)  // nothing else to select
            Select(kNone, 0);
        CtlFrameListDestroyItem(List(g), item);
        UpdateHeading(g);
    }
    // Moves the selection and tells the parent. An item without an entry in group g, or
    // Select(kNone, 0), clears it; choosing the selected item again does nothing and sends no
    // notification.
    void Select(uint32_t g, uint32_t item) {
        if (item && item == m_selItem)
            return;
        if (m_selItem && m_selGroup < kGroups)
            if (const FrameId previous = Entry(m_selGroup, m_selItem))
                FrameSend(previous, VN_ITEM_MSG_DESELECT, nullptr, nullptr);
        const FrameId entry = g < kGroups ? Entry(g, item) : 0;
        if (!entry) {
            m_selGroup = kNone;
            m_selItem = 0;
            FrameNotify(m_frameId, VN_INVENTORY_NOTIFY_SELECTION, 0, nullptr);
            return;
        }
        m_selGroup = g;
        FrameSend(entry, VN_ITEM_MSG_SELECT, nullptr, nullptr);
        // The id is read back from the entry, so m_selItem holds what the entry reports rather
        // than the argument.
        uint32_t id = 0;
        FrameSend(entry, VN_ITEM_MSG_GET_INFO, nullptr, &id);
        m_selItem = id;
        // The parameter is the address of m_selItem, not the id itself, and 0 stands for no
        // selection. VN_INVENTORY_NOTIFY_ADDED, by contrast, carries the id directly.
        FrameNotify(m_frameId, VN_INVENTORY_NOTIFY_SELECTION, reinterpret_cast<uintptr_t>(&m_selItem), nullptr);
    }
    // The shown entry of group g after (forward) or before the selected
    // one, or its first / last shown entry.
    uint32_t Find(uint32_t g, bool forward, bool fromSelected) const {
        uint32_t code = 0;
        const FrameId list = List(g);
        const FrameId found =
            fromSelected
                ? CtlFrameListFindShownItem(list, forward ? CTL_FRAMELIST_AFTER : CTL_FRAMELIST_BEFORE, m_selItem,
                                            nullptr, &code)
                : CtlFrameListFindShownItem(list, forward ? CTL_FRAMELIST_FIRST : CTL_FRAMELIST_LAST, 0, nullptr,
                                            &code);
        return found ? code : 0;
    }
    // Keeps a selection while any shown item exists.
    void SelectNext() {
        const bool selected = m_selGroup < kGroups && m_selItem;
        const uint32_t start = selected ? m_selGroup : 0;
        for (uint32_t g = start; g < kGroups; ++g) {
            if (!IsOn(g))
                continue;
            // The position of the selected entry means something only in its own group; later
            // groups are searched from their first entry.
            if (const uint32_t item = Find(g, true, selected && g == start)) {
                Select(g, item);
                return;
            }
        }
        if (selected) {
            if (IsOn(start))
                if (const uint32_t item = Find(start, false, true)) {
                    Select(start, item);
                    return;
                }
            // Steps down with wraparound: from start 2 it visits 1, 0, 5, 4, 3 and stops at 2.
            // Adding kGroups before the subtraction keeps 0 from wrapping as unsigned, which would
            // lead to group 3 instead of 5.
            for (uint32_t g = (start + kGroups - 1) % kGroups; g != start; g = (g + kGroups - 1) % kGroups) {
                if (!IsOn(g))
                    continue;
                if (const uint32_t item = Find(g, false, false)) {
                    Select(g, item);
                    return;
                }
            }
        }
        Select(kNone, 0);
    }

    // Handles two sources: the bag select, whose parameter is a bag type, and the outer list,
    // whose parameter is a nested record. The rest goes to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == VN_INVENTORY_CODE_BAGS) {
            const uint32_t g = GroupOf(uint32_t(rec->param));
            if (g == kNone)
                return 1;
            if (rec->notifyId == 7) {
                ShowGroup(g, true);
                // Showing a group leaves an existing selection alone; hiding one moves the
                // selection only if it was in that group.
                if (!m_selItem)
                    SelectNext();
            } else if (rec->notifyId == 8) {
                ShowGroup(g, false);
                if (m_selGroup == g)
                    SelectNext();
            }
            return 1;
        }
        if (rec->childCode == VN_INVENTORY_CODE_LIST && rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
            // outer list -> group list -> entry
            const auto* group = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            // Codes below kListCodeFirst belong to headings, which have no entries. Leaving here
            // also keeps the subtraction below from wrapping; code 9 gives group 2, which is bag
            // 1.
            if (!group || group->notifyId != CTL_FRAMELIST_NOTIFY_ITEM || group->childCode < kListCodeFirst)
                return 1;
            const auto* entry = reinterpret_cast<const FrameNotifyRec*>(group->param);
            const uint32_t g = group->childCode - kListCodeFirst;
            if (!entry || g >= kGroups)
                return 1;
            // A click selects, a double click sends the item id to the parent, and everything else
            // is forwarded with its own id, parameter and out pointer. A custom entry procedure
            // can thus reach the pane's owner and get its result back.
            if (entry->notifyId == VN_ITEM_NOTIFY_CLICK)
                Select(g, entry->childCode);
            else if (entry->notifyId == VN_ITEM_NOTIFY_DOUBLE_CLICK)
                FrameNotify(m_frameId, VN_INVENTORY_NOTIFY_DOUBLE_CLICK, entry->childCode, nullptr);
            else
                return FrameNotify(m_frameId, entry->notifyId, entry->param, entry->out);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The pane's own messages carry an item id as their value, not a
        // record: only the item broadcasts are read as words.
        const bool paneMessage = hdr.msgId == VN_INVENTORY_MSG_ENTRY || hdr.msgId == VN_INVENTORY_MSG_IS_SHOWN ||
                                 hdr.msgId == VN_INVENTORY_MSG_GET_SELECTED;
        const auto* words = paneMessage ? nullptr : static_cast<const uint32_t*>(data);
        const VnWorld& w = VnWorldGet();
        const bool own = words && words[0] == w.inventoryId();
        switch (hdr.msgId) {
        case VN_INVENTORY_MSG_ENTRY:
        case VN_INVENTORY_MSG_IS_SHOWN: {
            // The id travels in the pointer value itself, so data must not be dereferenced here.
            const uint32_t item = uint32_t(reinterpret_cast<uintptr_t>(data));
            ASSERTMSG(item, "itemId");
            ASSERTMSG(out, hdr.msgId == VN_INVENTORY_MSG_ENTRY ? "itemFrame" : "itemIsShown");
            const uint32_t g = GroupHolding(item);
            // An item in no group answers 0 to both questions, so the caller cannot tell an
            // unlisted item from a hidden one by IS_SHOWN alone.
            if (hdr.msgId == VN_INVENTORY_MSG_ENTRY)
                *static_cast<FrameId*>(out) = g < kGroups ? Entry(g, item) : 0;
            else
                *static_cast<uint32_t*>(out) = g < kGroups && CtlFrameListIsItemShown(List(g), item) ? 1 : 0;
            return 1;
        }
        case VN_INVENTORY_MSG_GET_SELECTED:
            if (out)
                *static_cast<uint32_t*>(out) = m_selItem;
            return 1;
        case UI_MSG_ITEM_ADDED:
            // The record holds the inventory, the item and the bag type in that order. Bag 2
            // becomes group 3.
            if (own && words[2] <= 4)
                Add(GroupOf(words[2]), words[1]);
            break;
        case UI_MSG_ITEM_EQUIPPED:
            if (own)
                Add(0, words[1]);
            break;
        case UI_MSG_ITEM_REMOVED:
            if (own && words[2] <= 4)
                Remove(GroupOf(words[2]), words[1]);
            break;
        case UI_MSG_ITEM_UNEQUIPPED:
            if (own)
                Remove(0, words[1]);
            break;
        case UI_MSG_ITEM_CHANGED:
            // Here the first word is the item, not the inventory, so own does not apply and
            // GroupHolding decides whether the pane lists it. Without a filter, visibility cannot
            // change and nothing is done.
            if (words && m_filter) {
                const uint32_t g = GroupHolding(words[0]);
                if (g >= 1 && g < kGroups && w.validate(words[0])) {
                    CtlFrameListShowItem(List(g), words[0], !m_filter(words[0], m_userValue));
                    UpdateHeading(g);
                }
            }
            break;
        case ITEM_BROADCAST_GOLD:
            // The amount is read afresh from the world; the message only says that it changed.
            if (own)
                FrameSend(FrameGetChild(m_frameId, VN_INVENTORY_CODE_GOLD_INV), VN_GOLD_MSG_SET,
                          reinterpret_cast<void*>(uintptr_t(w.gold())), nullptr);
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// The preferences are not consecutive, 61 to 64 and then 79, so they cannot be computed from the
// bag type. PREF_FLAGS means there is none, and callers must test for it where equipped items can
// occur.
uint32_t VnBagTypeToPref(uint32_t bag) {
    switch (bag) {
    case 0: return 61;
    case 1: return 62;
    case 2: return 63;
    case 3: return 64;
    case 4: return 79;
    default: return PREF_FLAGS;
    }
}

int32_t VnPlayerInventoryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Pane>(hdr, data, out);
}

int32_t VnBagSelectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<BagSelect>(hdr, data, out);
}

// Returns 0 when nothing is selected, when pane is null and when the frame is of another class.
// The class test keeps the pane's own message from reaching a frame that may not know it.
uint32_t VnPlayerInventoryGetSelected(FrameId pane) {
    if (!pane || !FrameHasClass(pane, VnPlayerInventoryProc))
        return 0;
    uint32_t item = 0;
    FrameSend(pane, VN_INVENTORY_MSG_GET_SELECTED, nullptr, &item);
    return item;
}

// Walks from view to outer list to group list as Pane::List does, but from outside the class. An
// unknown bag type or a missing frame on the way gives 0.
FrameId VnPlayerInventoryGetGroupList(FrameId pane, uint32_t bag) {
    const uint32_t g = GroupOf(bag);
    if (!pane || g == kNone)
        return 0;
    const FrameId view = FrameGetChild(pane, VN_INVENTORY_CODE_LIST);
    const FrameId outer = view ? CtlViewGetContentFrame(view) : 0;
    return outer ? CtlFrameListGetItemFrameId(outer, kListCodeFirst + g) : 0;
}
