// The service pages' item entries (see VnItem.h).
#include "Game/Ui/Game/Vendor/VnItem.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmTipItem.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

#include <algorithm>

namespace {

constexpr uint32_t kDrawPlain = 2, kDrawMarked = 66;
constexpr uint32_t kGamepadStop = 48;
constexpr uint32_t kDetailTextStyle = 7;
constexpr uint32_t kTextCount = 1044;

// Shown for no item: a coded text that decodes to nothing (a text control
// cannot take an empty coded string).
TextCodedString EmptyText() {
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"")});
}

// Caps an amount for the gold display, whose message carries the number in 32 bits. An amount of
// 0x100000000 becomes 0xFFFFFFFF, where a plain cast would wrap it to 0.
uint32_t Clip32(uint64_t amount) {
    return amount > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(amount);
}

}  // namespace

bool VnItem::IsDetail() const {
    return FrameTestStyles(m_frameId, VN_ITEM_STYLE_DETAIL) != 0;
}

// Asks the item client again on every call, since an id kept in m_itemId may stop being valid
// while the entry still shows it. Id 0 is answered without asking.
uint32_t VnItem::KnownItem() const {
    return m_itemId && VnWorldGet().validate(m_itemId) ? m_itemId : 0;
}

const char16_t* VnItem::FormName() const {
    return IsDetail() ? u"VnItem-Detail" : u"VnItem";
}

// The order matters: SetItem ends in a refresh that looks the children up by code, so the common
// children and those of CreateExtra must exist before the item is set. The form also comes after
// CreateExtra, so it is applied to the full set of children.
void VnItem::OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
    const FrameId f = hdr.frameId;
    FrameCreate(f, 0, VN_ITEM_CODE_SELECTION, VnSelectionProc, 0, u"Selection");
    FrameSetLayer(FrameGetChild(f, VN_ITEM_CODE_SELECTION), 0);
    FrameCreate(f, 0, VN_ITEM_CODE_IMAGE, GmCtlItemImageProc, 0, u"ImgItem");
    const FrameId name = FrameCreate(f, 0, VN_ITEM_CODE_NAME, CtlTextMlProc, 0, u"TxtName");
    FrameSetMouseFlags(name, 0, FRAME_MOUSE_DEFAULT);
    if (IsDetail()) {
        FrameSetTextStyle(name, kDetailTextStyle);
        const FrameId view = FrameCreate(f, 0, VN_ITEM_CODE_DESC, UiCtlViewProc, 0, u"TxtDesc");
        // The description text is the content of the scrolling view, not a direct child of the
        // entry, so Refresh has to reach it through CtlViewGetContentFrame.
        CtlViewCreateContent(view, 0x40000, CtlTextMlProc, 0);
    } else {
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
    }
    CreateExtra();
    if (FrameTestStyles(f, VN_ITEM_STYLE_FORM))
        FrameApplyForm(f, FormName());
    // Without a record the entry keeps item id 0, and its texts are first set when
    // VN_ITEM_MSG_SET_ITEM or a changed value arrives.
    if (const auto* record = reinterpret_cast<const uint32_t*>(param))
        SetItem(record[0]);
}

// One layout serves every entry kind in this file, so it names children that VnItem itself does
// not create: the gold, the count and the quantity chooser come from CreateExtra of the derived
// kinds.
void VnItem::BuildLayout(Ui::CLayout& layout) {
    using Ui::CLayout;
    layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
    layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
    layout.AddFrame(VN_ITEM_CODE_IMAGE, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
        ->SetDims({40, 40}, CLayout::DIMS_MIN);
    // The gold at the right edge, the count left of it, the name in what
    // remains: each takes its strip before the name fills the rest, so
    // the count never lies over the gold.
    layout.AddFrame(VN_ITEM_CODE_GOLD, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
        ->SetDims({90, 20}, CLayout::DIMS_MIN);
    // Code 5 is shared by several names in the header, so whichever child an entry kind creates
    // under that number lands in this slot.
    layout.AddFrame(VN_ITEM_CODE_SELL_COUNT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 0, 4, 0);
    layout.AddFrame(VN_ITEM_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(6, 0, 6, 0);
    layout.EndGroup();
    // These two belong to the column, not to the row closed above, so the chooser and the
    // description stand below the picture and name. The description comes last because it fills
    // the height that is left.
    if (IsDetail()) {
        layout.AddFrame(VN_ITEM_CODE_SELL_QUANTITY, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(4, 4, 4, 4);
        layout.AddFrame(VN_ITEM_CODE_DESC, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(4, 4, 4, 4);
    }
    layout.EndGroup();
}

// The base leaves the flags as Refresh preset them. An override edits them in place, and Refresh
// detects that by comparing them with the preset.
void VnItem::GetShowFlags(uint32_t* flags) {
    ASSERTMSG(flags, "itemShowFlags");
}

// Stores the id even when the item client does not know it, so the id queries still return it
// while picture and texts are those of no item. The final refresh is virtual and passes true,
// which makes the price entries restart their quantity choosers.
void VnItem::SetItem(uint32_t item) {
    m_itemId = item;
    const uint32_t known = KnownItem();
    GmCtlItemImageSetItem(FrameGetChild(m_frameId, VN_ITEM_CODE_IMAGE), 0, known,
                          known ? GM_CTL_ITEM_CLIENT : GM_CTL_ITEM_TYPES);
    if (!IsDetail() && known) {
        AttachTooltip();
        FrameSetGamepadFlags(m_frameId, kGamepadStop, 0);
    }
    Refresh(true);
}

// Rebuilds the picture style and texts from the current item and value. The base treats a new item
// and a changed one alike; the overrides use the argument to decide whether the player's chosen
// quantity is reset.
void VnItem::Refresh(bool) {
    const VnWorld& w = VnWorldGet();
    const uint32_t item = KnownItem();
    uint32_t draw = kDrawPlain;
    // The flag alone is not enough: a flagged item is drawn marked only if its mark byte is
    // nonzero or it is equipped. A flagged item with mark byte 0 that is not equipped stays plain.
    if (item && w.isFlagged(item) && (w.markByte(item) || w.equipSlot(item) != VN_NOT_EQUIPPED))
        draw = kDrawMarked;
    GmCtlItemImageSetStyle(FrameGetChild(m_frameId, VN_ITEM_CODE_IMAGE), draw);
    const FrameId nameText = FrameGetChild(m_frameId, VN_ITEM_CODE_NAME);
    const FrameId descView = IsDetail() ? FrameGetChild(m_frameId, VN_ITEM_CODE_DESC) : 0;
    const FrameId desc = descView ? CtlViewGetContentFrame(descView) : 0;
    // Writes the empty text instead of just returning, or the name and description of the previous
    // item would stay visible.
    if (!item) {
        CtlTextMlSetCodedText(nameText, EmptyText());
        if (desc)
            CtlTextMlSetCodedText(desc, EmptyText());
        return;
    }
    // A trade value of 5 selects VN_ITEM_SHOW_FLAGS_VALUE (79) and a value of 0 selects
    // VN_ITEM_SHOW_FLAGS (77). This choice is kept apart from flags because GetShowFlags may
    // change the latter.
    const uint32_t plain = m_value ? VN_ITEM_SHOW_FLAGS_VALUE : VN_ITEM_SHOW_FLAGS;
    uint32_t flags = plain;
    GetShowFlags(&flags);
    TextCodedString name = nullptr, description = nullptr;
    w.getName(item, flags, m_value, &name, &description);
    CtlTextMlSetCodedText(nameText, name ? name : EmptyText());
    if (!desc)
        return;
    // Flags changed by an entry kind are meant for the name only. The description built with them
    // is replaced by one built with the plain flags; the null name pointer leaves the name already
    // shown alone.
    if (flags != plain)
        w.getName(item, plain, m_value, nullptr, &description);
    CtlTextMlSetCodedText(desc, description ? description : TextEncodeId(VN_ITEM_NO_DESCRIPTION_TEXT));
}

void VnItem::AttachTooltip() {
    const GmTipItemRecord record{m_itemId, GM_TIP_ITEM_NAME_ALL};
    FrameSetTooltip(m_frameId, 0, GmTipItemProc, reinterpret_cast<uintptr_t>(&record), sizeof(record));
}

// A press of button 0 over a list entry sends exactly one notification: the double-click code if
// the press is flagged as double, otherwise the click code. The detail pane sends neither and
// leaves the press to the base.
int32_t VnItem::OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
    if (rec && rec->button == 0 && rec->over && !IsDetail()) {
        FrameNotify(m_frameId,
                    (rec->clickFlags & FRAME_CLICK_DOUBLE) ? VN_ITEM_NOTIFY_DOUBLE_CLICK : VN_ITEM_NOTIFY_CLICK, 0,
                    nullptr);
        return 1;
    }
    return FrameCallBase(hdr, rec, out);
}

// The hover state travels as the pointer value itself, both to the selection child and to the
// base. The detail pane gets no hover highlight.
int32_t VnItem::OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
    if (!IsDetail())
        FrameSend(FrameGetChild(m_frameId, VN_ITEM_CODE_SELECTION), VN_SELECTION_MSG_HOVER,
                  reinterpret_cast<void*>(over), nullptr);
    return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
}

int32_t VnItem::OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    // Both messages end in the same selection message, whose data is 1 for select and 0 for
    // deselect.
    case VN_ITEM_MSG_DESELECT:
    case VN_ITEM_MSG_SELECT:
        FrameSend(FrameGetChild(m_frameId, VN_ITEM_CODE_SELECTION), VN_SELECTION_MSG_SELECT,
                  reinterpret_cast<void*>(uintptr_t(hdr.msgId == VN_ITEM_MSG_SELECT)), nullptr);
        return 1;
    // Takes back the gamepad flag that SetItem added, so that an emptied entry is no longer a
    // gamepad stop.
    case VN_ITEM_MSG_EMPTY:
        m_itemId = 0;
        FrameSetGamepadFlags(m_frameId, 0, kGamepadStop);
        return 1;
    case VN_ITEM_MSG_GET_INFO:
        ASSERTMSG(out, "itemInfo");
        *static_cast<uint32_t*>(out) = m_itemId;
        return 1;
    case VN_ITEM_MSG_GET_ID:
        ASSERTMSG(out, "itemId");
        *static_cast<uint32_t*>(out) = m_itemId;
        return 1;
    // A null pointer changes nothing, but the message still counts as handled.
    case VN_ITEM_MSG_SET_ITEM:
        if (data)
            SetItem(*static_cast<const uint32_t*>(data));
        return 1;
    case VN_ITEM_MSG_SET_VALUE: {
        // The value is carried in the pointer itself, not behind it. Sending 5 twice refreshes
        // once. The refresh passes false because the item stays the same, so a quantity already
        // chosen in a price entry is kept.
        const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
        if (value != m_value) {
            m_value = value;
            Refresh(false);
        }
        return 1;
    }
    // The broadcast points to the id of the changed item, so entries showing another item ignore
    // it, and the test of m_itemId keeps an empty entry from matching id 0. It then goes on to the
    // base.
    case ITEM_BROADCAST_CHANGED:
        if (data && m_itemId && *static_cast<const uint32_t*>(data) == m_itemId)
            Refresh(false);
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

namespace {

// The buy entry: a price, and in the detail pane the quantity chooser and
// whether the gold carried pays for the chosen quantity.
class BuyItem : public VnItem {
public:
    // The state last reported to the page; UpdatePrice compares against it so that an unchanged
    // state is not reported again for the same item.
    bool m_affordable = false;

    void CreateExtra() override {
        FrameCreate(m_frameId, 0x20000, VN_ITEM_CODE_GOLD, VnGoldProc, 0, u"Gold");
        if (IsDetail()) {
            const FrameId chooser =
                FrameCreate(m_frameId, 1, VN_ITEM_CODE_SELL_QUANTITY, VnQuantityProc, 0, u"QuantityEdit");
            FrameShow(chooser, false);
        }
        FrameRegisterMsg(m_frameId, ITEM_BROADCAST_GOLD);
        FrameRegisterMsg(m_frameId, ITEM_BROADCAST_CHANGED);
    }
    const char16_t* FormName() const override { return IsDetail() ? u"VnBuy-Item-Detail" : u"VnBuy-Item"; }

    // Asks the receiver of the entry's notifications for the factor, handing it the address to
    // write to. If nobody writes, the price is reckoned with 1.0.
    float Factor() {
        float factor = 1.0f;
        FrameNotify(m_frameId, VN_ITEM_NOTIFY_PRICE_FACTOR, 0, &factor);
        return factor;
    }
    FrameId Chooser() const { return IsDetail() ? FrameGetChild(m_frameId, VN_ITEM_CODE_SELL_QUANTITY) : 0; }
    // A list row has no chooser, so it stands for a single item.
    uint32_t Quantity() const { return IsDetail() ? VnQuantityGet(Chooser()) : 1; }

    // Recomputes how many the player could buy from the unit price, the gold carried and whether
    // the item stacks. The limit is sent on every call but the quantity 1 only for a new item, so
    // a gold change does not put 1 over the player's choice. With a limit of 1 or less there is
    // nothing to choose and the chooser is hidden.
    void UpdateChooser(bool newItem) {
        const VnWorld& w = VnWorldGet();
        const uint32_t item = KnownItem();
        uint64_t unit = 0;
        const bool valid = item && VnBuyUnitPrice(w.data(item)->value, Factor(), &unit);
        const bool stackable = item && (w.data(item)->flags & VN_ITEM_FLAG_STACKABLE);
        const uint32_t largest = VnBuyLargest(valid, unit, w.gold(), stackable);
        const FrameId chooser = Chooser();
        CtlSendMsg86(chooser, largest);
        FrameShow(chooser, largest > 1);
        if (newItem)
            CtlSendMsg87(chooser, 1);
    }
    // Shows the cost of the current quantity and, in the detail pane, reports whether the gold
    // covers it. A missing item, an invalid price or a failed cost is sent as 0xFFFFFFFF, where
    // the sell entry sends 0.
    void UpdatePrice(bool newItem) {
        const VnWorld& w = VnWorldGet();
        const uint32_t item = KnownItem();
        uint64_t unit = 0;
        const bool valid = item && VnBuyUnitPrice(w.data(item)->value, Factor(), &unit);
        const uint32_t quantity = Quantity();
        uint64_t cost = 0;
        const bool costKnown = valid && VnCost(unit, quantity, &cost);
        FrameSend(FrameGetChild(m_frameId, VN_ITEM_CODE_GOLD), VN_GOLD_MSG_SET,
                  reinterpret_cast<void*>(uintptr_t(costKnown ? Clip32(cost) : 0xFFFFFFFFu)), nullptr);
        if (!IsDetail())
            return;
        // Compares the full 64-bit cost, not the capped one on display: a cost of 0x100000000 is
        // shown as 0xFFFFFFFF, yet gold of 0xFFFFFFFF does not pay for it.
        const bool affordable = costKnown && cost <= w.gold();
        // A new item is reported even when the state is the same as before, so the page gets an
        // answer for each item set in the detail pane.
        if (affordable != m_affordable || newItem) {
            m_affordable = affordable;
            FrameNotify(m_frameId, VN_ITEM_NOTIFY_AFFORDABLE, affordable ? 1 : 0, nullptr);
        }
    }
    // The chooser must be updated before the price, because UpdatePrice reads the quantity back
    // from it. In the other order a new item would be priced with the quantity chosen for the last
    // one.
    void Refresh(bool newItem) override {
        VnItem::Refresh(newItem);
        if (IsDetail())
            UpdateChooser(newItem);
        UpdatePrice(newItem);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == VN_ITEM_CODE_SELL_QUANTITY && rec->notifyId == VN_QUANTITY_NOTIFY_CHANGED) {
            UpdatePrice(false);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == VN_ITEM_MSG_GET_QUANTITY) {
            ASSERTMSG(out, "quantity");
            *static_cast<uint32_t*>(out) = Quantity();
            return 1;
        }
        if (hdr.msgId == ITEM_BROADCAST_GOLD) {
            // A list row's price does not depend on the gold carried, so only a detail pane with a
            // known item has anything to update.
            if (IsDetail() && KnownItem()) {
                UpdateChooser(false);
                UpdatePrice(false);
            }
            return FrameCallBase(hdr, data, out);
        }
        return VnItem::OnMessage(hdr, data, out);
    }
};

// The sell entry: the proceeds of the stack (list) or of the chosen
// quantity (detail pane, whose chooser offers the whole stack).
class SellItem : public VnItem {
public:
    // A detail pane gets a chooser and a list row a count text, never both; each starts hidden
    // until Refresh finds a stack of more than one. Unlike the buy entry this one does not
    // register for the gold broadcast, as proceeds do not depend on the gold carried.
    void CreateExtra() override {
        FrameCreate(m_frameId, 0, VN_ITEM_CODE_GOLD, VnGoldProc, 0, u"Gold");
        if (IsDetail()) {
            const FrameId chooser =
                FrameCreate(m_frameId, 0, VN_ITEM_CODE_SELL_QUANTITY, VnQuantityProc, 0, u"QuantityEdit");
            FrameShow(chooser, false);
        } else {
            const FrameId count = FrameCreate(m_frameId, 0, VN_ITEM_CODE_SELL_COUNT, CtlTextProc, 0, u"TxtQuantity");
            CtlTextSetTextFlags(count, 16);
            FrameShow(count, false);
        }
        FrameRegisterMsg(m_frameId, ITEM_BROADCAST_CHANGED);
    }
    const char16_t* FormName() const override { return IsDetail() ? u"VnSell-Item-Detail" : u"VnSell-Item"; }
    FrameId Chooser() const { return IsDetail() ? FrameGetChild(m_frameId, VN_ITEM_CODE_SELL_QUANTITY) : 0; }

    // Shows the proceeds for a quantity of the current item. If the item is unknown or VnCost
    // fails, it shows 0.
    void ShowGold(uint32_t quantity) {
        const uint32_t item = KnownItem();
        uint64_t proceeds = 0;
        const bool known = item && VnCost(VnSellUnitPrice(VnWorldGet().data(item)->value), quantity, &proceeds);
        FrameSend(FrameGetChild(m_frameId, VN_ITEM_CODE_GOLD), VN_GOLD_MSG_SET,
                  reinterpret_cast<void*>(uintptr_t(known ? Clip32(proceeds) : 0)), nullptr);
    }
    void Refresh(bool newItem) override {
        VnItem::Refresh(newItem);
        const uint32_t item = KnownItem();
        const uint32_t q = item ? VnWorldGet().quantity(item) : 0;
        if (IsDetail()) {
            const FrameId chooser = Chooser();
            // The limit never drops below 1, even with no item or a reported quantity of 0. Only a
            // new item sets the chooser to the whole stack: a new stack of 20 sends 20 as limit
            // and as quantity. When the same item merely changes, the new limit is sent and the
            // gold is then computed from what the chooser holds.
            CtlSendMsg86(chooser, std::max<uint32_t>(q, 1));
            if (newItem)
                CtlSendMsg87(chooser, q);
            FrameShow(chooser, q > 1);
            ShowGold(VnQuantityGet(chooser));
            return;
        }
        // A single item shows no count, so the text is rebuilt only for stacks of two or more.
        const FrameId count = FrameGetChild(m_frameId, VN_ITEM_CODE_SELL_COUNT);
        FrameShow(count, q > 1);
        if (q > 1)
            CtlTextSetCodedText(count, TextEncode(kTextCount, {TextParam::Num(TEXT_PARAM_NUM1, q)}));
        ShowGold(q);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == VN_ITEM_CODE_SELL_QUANTITY && rec->notifyId == VN_QUANTITY_NOTIFY_CHANGED) {
            // The notification brings the new quantity with it, so the chooser is not asked again
            // as it is in Refresh.
            ShowGold(uint32_t(rec->param));
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == VN_ITEM_MSG_GET_QUANTITY) {
            // Only the detail pane has a chooser, so this message must not be sent to a sell list
            // row. A buy list row, by contrast, answers 1.
            ASSERTMSG(Chooser(), "quantFrame");
            *static_cast<uint32_t*>(out) = VnQuantityGet(Chooser());
            return 1;
        }
        return VnItem::OnMessage(hdr, data, out);
    }
};

}  // namespace

int32_t VnItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<VnItem>(hdr, data, out);
}

int32_t VnBuyItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<BuyItem>(hdr, data, out);
}

int32_t VnSellItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SellItem>(hdr, data, out);
}
