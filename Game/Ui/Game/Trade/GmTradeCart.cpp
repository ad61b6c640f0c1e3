// The trade cart control and its slots (see GmTradeCart.h).
#include "Game/Ui/Game/Trade/GmTradeCart.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/Hud/GmSplit.h"

namespace {

constexpr uint32_t kMouseButtonPrimary = 0;
constexpr uint32_t kLookBase = GM_CTL_ITEM_IMAGE_QUANTITY, kLookDropHover = GM_CTL_ITEM_IMAGE_OVERLAY_1;
constexpr uint32_t kTextLiteral = 8;  // literal parameter 1 alone
constexpr float kSlotWidth = 52, kSlotHeight = 64, kSlotGap = 2;

// Slots ask the cart through notifications.
enum : uint32_t {
    // Handled in Cart::OnNotify, which looks at the child code before the id, so these numbers
    // need to be distinct only among the notifications a slot sends.
    kSlotAskAdd = 9,  // param: the dropped item
    kSlotAskRemove = 10,
};

// An unknown item counts as 0. The model asks for a quantity only above 1, so 0 never opens the
// dialog.
uint32_t DefaultQuantity(uint32_t item) {
    return ItemCliValidate(item) ? ItemCliGetQuantity(item) : 0;
}
GmTradeCartDragged DefaultDragged(uint32_t dragCode, uint32_t item) {
    // The starting values already describe an item no slot takes: inCarriedBag is false, which
    // GmTradeCartModel::Accepts refuses. An unknown item returns with them unchanged.
    GmTradeCartDragged d = {dragCode, item, false, 0, TRADE_CART_NO_BAG_NUMBER};
    if (!ItemCliValidate(item))
        return d;
    d.inCarriedBag = ItemCliIsCarriedBag(int32_t(ItemCliGetBag(item)));
    if (const ItemData* data = ItemCliGetData(item))
        d.dataFlags = data->flags;
    uint32_t occupied = 0;
    ItemCliGetBagInfo(item, &d.bagNumber, &occupied);
    return d;
}
TextCodedString DefaultName(uint32_t item, uint32_t quantity) {
    TextCodedString name = nullptr, description = nullptr;
    if (ItemCliValidate(item))
        ItemCliBuildName(item, 0, quantity, 0, &name, &description);
    // An item the client no longer knows has no name: an empty literal.
    return name ? name : TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, u"")});
}

const GmTradeCartItems kDefaultItems = {ItemCliValidate, DefaultQuantity, DefaultDragged, DefaultName};
// Shared by all carts and slots. The cart code calls validate, quantity and dragged without a null
// check, so a replacement table has to fill them in.
GmTradeCartItems s_items = kDefaultItems;

// One side of the offer. Changes to the contents run in a fixed order: the model first, then Show
// to copy it to the child frames, then the notification, so a parent that reads the model while
// handling the notification finds it up to date. A dropped stack of 5 takes two passes: the slot's
// request calls Add with quantity 0, the model answers ASK_QUANTITY and the dialog opens; a chosen
// count of 3 then comes back through OnNotify and Add runs again with 3.
class Cart : public CtlInstance {
public:
    GmTradeCartModel m_model;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        // The style only sets the starting state; TRADE_CART_MSG_SET_READ_ONLY can change it
        // later.
        m_model.SetReadOnly(FrameTestStyles(f, TRADE_CART_STYLE_READ_ONLY) != 0);
        FrameCreate(f, 0, TRADE_CART_CODE_TEXT, CtlTextProc, 0, u"Items");
        for (uint32_t slot = 0; slot < TRADE_CART_SLOTS; ++slot)
            FrameCreate(f, 0, TRADE_CART_CODE_SLOT_FIRST + slot, GmTradeCartSlotProc, 0, nullptr);
        // Check runs from these two messages. It drops or redraws an item that changes elsewhere
        // while it lies in the cart.
        FrameRegisterMsg(f, ITEM_MSG_ITEM_TAKEN);
        FrameRegisterMsg(f, ITEM_MSG_CHANGED);
        // Comes after the children are created, because Show finds them by their child codes.
        Show();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.BeginRow(CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
        for (uint32_t slot = 0; slot < TRADE_CART_SLOTS; ++slot)
            layout.AddFrame(TRADE_CART_CODE_SLOT_FIRST + slot, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
                ->SetMargins(kSlotGap, 0, kSlotGap, 4);
        layout.EndGroup();
        layout.AddFrame(TRADE_CART_CODE_TEXT, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(4, 4, 4, 2);
        layout.EndGroup();
    }

    // Puts the model on the slots and the item line.
    void Show() {
        for (uint32_t slot = 0; slot < TRADE_CART_SLOTS; ++slot) {
            const FrameId frame = FrameGetChild(m_frameId, TRADE_CART_CODE_SLOT_FIRST + slot);
            const GmTradeCartItem& item = m_model.Slot(slot);
            // Empty slots are written too, with item 0 and no stack override, so a slot that has
            // just been vacated does not keep its old picture or count.
            GmCtlItemImageSetItem(frame, 0, item.item, item.item ? GM_CTL_ITEM_CLIENT : GM_CTL_ITEM_TYPES);
            GmCtlItemImageSetStackOverride(frame, item.item ? item.quantity : GM_CTL_ITEM_IMAGE_NO_OVERRIDE);
        }
        const std::u16string text = GmTradeCartItemText(m_model, s_items.name);
        const FrameId line = FrameGetChild(m_frameId, TRADE_CART_CODE_TEXT);
        if (text.empty())
            CtlTextSetText(line, u"");
        else
            CtlTextSetCodedText(line, text.c_str());
        FrameInvalidate(m_frameId);
    }

    // Common path for the parent's items and the player's. Only the player's are subject to the
    // lock and announced to the parent; the parent already knows what it sent.
    void Add(uint32_t item, uint32_t quantity, bool playerAdded) {
        // The model asserts that the player never adds to a read-only cart, so the case has to end
        // before the call.
        if (playerAdded && m_model.IsReadOnly())
            return;  // a drop raced the lock
        switch (m_model.Add(item, quantity, playerAdded, s_items.quantity(item))) {
            case GmTradeCartAdd::IGNORED: return;
            case GmTradeCartAdd::ASK_QUANTITY: AskQuantity(item); return;
            case GmTradeCartAdd::ADDED: break;
        }
        Show();
        if (playerAdded) {
            // The model appends, so the new item is in the last filled slot. It is copied because
            // the parent may change the cart while handling the notification, for instance with
            // TRADE_CART_MSG_TAKE_BACK. The pointer is to a local and must not be kept.
            const GmTradeCartItem added = m_model.Slot(m_model.Filled() - 1);
            FrameNotify(m_frameId, TRADE_CART_NOTIFY_ADDED, reinterpret_cast<uintptr_t>(&added), nullptr);
        }
    }
    // Nothing enters the model here; if the dialog closes without a choice, the cart stays as it
    // was.
    void AskQuantity(uint32_t item) {
        // Only one quantity dialog exists at a time: a second dropped stack replaces the question
        // about the first.
        if (const FrameId open = FrameGetChild(m_frameId, TRADE_CART_CODE_SPLIT))
            FrameDestroy(open);
        // create points into these two strings, so they have to stay alive until FrameCreate
        // returns.
        const std::u16string ok = TextEncodeId(TRADE_CART_TEXT_SPLIT_OK);
        const std::u16string prompt = TextEncodeId(TRADE_CART_TEXT_SPLIT_PROMPT);
        GmItemSplitCreate create = {item, ok.c_str(), prompt.c_str()};
        FrameCreate(m_frameId, 0, TRADE_CART_CODE_SPLIT, GmItemSplitProc, reinterpret_cast<uintptr_t>(&create),
                    nullptr);
    }
    // Does not test the read-only state, since Check must be able to drop a vanished item from a
    // locked cart; OnNotify tests it for the player's own removals. Refused removals still stop
    // both.
    void RemoveAndClose(uint32_t slot) {
        GmTradeCartItem removed;
        if (!m_model.RemoveAndClose(slot, &removed))
            return;
        Show();
        FrameNotify(m_frameId, TRADE_CART_NOTIFY_REMOVED, reinterpret_cast<uintptr_t>(&removed), nullptr);
    }
    // The parent gets one notification per item, last slot first, and by the first of them the
    // model is already empty. While removals are refused the list is empty and none is sent.
    void Empty() {
        const std::vector<GmTradeCartItem> removed = m_model.Empty();
        Show();
        for (const GmTradeCartItem& item : removed)
            FrameNotify(m_frameId, TRADE_CART_NOTIFY_REMOVED, reinterpret_cast<uintptr_t>(&item), nullptr);
    }
    // An item left its inventory or changed: a slot whose item the item
    // client no longer knows is given up.
    void Check(uint32_t item) {
        const int32_t slot = item ? m_model.FindItem(item) : -1;
        if (slot < 0)
            return;
        // A vanished item leaves with a notification, like one the player takes out. An item that
        // is still known may have a new name or look, so it is drawn again.
        if (!s_items.validate(item))
            RemoveAndClose(uint32_t(slot));
        else
            Show();
    }
    uint32_t SlotOf(FrameId slotFrame) const {
        return FrameGetChildCode(slotFrame) - TRADE_CART_CODE_SLOT_FIRST;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == TRADE_CART_CODE_SPLIT) {
            if (rec->notifyId == GM_SPLIT_NOTIFY_CHOSEN && rec->param) {
                const auto* chosen = reinterpret_cast<const GmItemSplitChosen*>(rec->param);
                // The dialog can stay open while the parent locks the cart, so the lock is tested
                // again when the answer arrives. A count of 0 is dropped here, because Add would
                // take it as a quantity not yet chosen and ask again.
                if (chosen->count && !m_model.IsReadOnly())
                    Add(chosen->item, chosen->count, true);
            }
            return 1;
        }
        if (rec->childCode >= TRADE_CART_CODE_SLOT_FIRST &&
            rec->childCode < TRADE_CART_CODE_SLOT_FIRST + TRADE_CART_SLOTS) {
            const uint32_t slot = rec->childCode - TRADE_CART_CODE_SLOT_FIRST;
            // Which slot received the drop makes no difference: an item dropped on the fifth slot
            // of an empty cart goes into the first. Quantity 0 leaves it to the model whether to
            // ask.
            if (rec->notifyId == kSlotAskAdd && !m_model.IsReadOnly())
                Add(uint32_t(rec->param), 0, true);
            else if (rec->notifyId == kSlotAskRemove && !m_model.IsReadOnly())
                RemoveAndClose(slot);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // For the messages that carry a flag, the data pointer is itself the number and is never
        // dereferenced.
        const uintptr_t value = reinterpret_cast<uintptr_t>(data);
        switch (hdr.msgId) {
            case TRADE_CART_MSG_ADD:
                if (data) {
                    const auto* item = static_cast<const GmTradeCartItem*>(data);
                    // Passing false for playerAdded lets the parent fill a read-only cart, as it
                    // must for the partner's side.
                    Add(item->item, item->quantity, false);
                }
                return 1;
            // The addition has been in its slot since the player made it, so there is nothing left
            // to do.
            case TRADE_CART_MSG_KEEP: return 1;
            case TRADE_CART_MSG_EMPTY: Empty(); return 1;
            case TRADE_CART_MSG_TAKE_BACK:
                // Sends no TRADE_CART_NOTIFY_REMOVED, as the parent itself asked for the removal.
                if (m_model.TakeBackLast())
                    Show();
                return 1;
            case TRADE_CART_MSG_SET_READ_ONLY:
                m_model.SetReadOnly(value != 0);
                FrameInvalidate(m_frameId);
                return 1;
            case TRADE_CART_MSG_REFUSE_REMOVALS: m_model.SetRefuseRemovals(value != 0); return 1;
            case TRADE_CART_MSG_GET_MODEL:
                if (out)
                    *static_cast<const GmTradeCartModel**>(out) = &m_model;
                return 1;
            // Both item messages break rather than return, so the base sees them as well.
            case ITEM_MSG_ITEM_TAKEN:
                // {inventory, item, bag, slot}
                if (data)
                    Check(static_cast<const uint32_t*>(data)[1]);
                break;
            case ITEM_MSG_CHANGED:
                if (data)
                    Check(*static_cast<const uint32_t*>(data));
                break;
            default: break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// A frame that does not answer the message leaves the null in place, which the callers assert on.
const GmTradeCartModel* ModelOf(FrameId cart) {
    const GmTradeCartModel* model = nullptr;
    FrameSend(cart, TRADE_CART_MSG_GET_MODEL, nullptr, &model);
    return model;
}

// An item image that turns mouse input into requests. It keeps no contents or lock of its own: it
// reads the parent's model at each event and changes nothing there, sending kSlotAskAdd or
// kSlotAskRemove and leaving the decision to Cart. Its parent therefore has to be a cart, or Model
// asserts.
class Slot : public CtlInstance {
public:
    bool m_pressed = false;
    bool m_hover = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_LEFT | FRAME_MOUSE_DROP, 0);
        GmCtlItemImageSetStyle(hdr.frameId, kLookBase);
    }
    const GmTradeCartModel& Model() const {
        const GmTradeCartModel* model = ModelOf(FrameGetParent(m_frameId));
        ASSERTMSG(model, "obj");
        return *model;
    }
    void SetHover(bool on) {
        if (on == m_hover)
            return;
        m_hover = on;
        GmCtlItemImageSetStyle(m_frameId, kLookBase | (on ? kLookDropHover : 0));
    }
    bool Accepts(const FrameDragRec& rec) const {
        if (!rec.data)
            return false;
        const uint32_t item = *static_cast<const uint32_t*>(rec.data);
        return Model().Accepts(s_items.dragged(rec.type, item));
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || rec->button != kMouseButtonPrimary || Model().IsReadOnly())
            return FrameCallBase(hdr, rec, out);
        // A double click asks for the item to be removed; on an empty slot it is consumed without
        // effect.
        if (rec->clickFlags & FRAME_CLICK_DOUBLE) {
            if (GmCtlItemImageGetItem(m_frameId))
                FrameNotify(m_frameId, kSlotAskRemove, 0, nullptr);
        } else {
            m_pressed = true;
        }
        return 1;
    }
    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        m_pressed = false;
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            // The highlight follows the lock alone. Whether this particular item fits is decided
            // in the drag-over and drop cases.
            case FRAME_MSG_DRAG_TARGET: SetHover(data && !Model().IsReadOnly()); break;
            case FRAME_MSG_DRAG_OVER:
                // The result is written only for an item the cart takes; otherwise it keeps the
                // value the sender gave it.
                if (auto* rec = static_cast<FrameDragRec*>(data); rec && rec->resultOut && Accepts(*rec))
                    *rec->resultOut = 3;
                return 1;
            case FRAME_MSG_DROP:
                SetHover(false);
                // Tested again at the drop, since the cart's lock or contents may have changed
                // since the last drag-over.
                if (auto* rec = static_cast<FrameDragRec*>(data); rec && Accepts(*rec)) {
                    const uint32_t item = *static_cast<const uint32_t*>(rec->data);
                    if (item != GmCtlItemImageGetItem(m_frameId))
                        FrameNotify(m_frameId, kSlotAskAdd, item, nullptr);
                }
                return 1;
            default: break;
        }
        return FrameCallBase(hdr, data, out);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base runs first so that the fixed slot size overwrites whatever it measured.
        FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = kSlotWidth;
        rec->desired[1] = kSlotHeight;
        return 1;
    }
};

}  // namespace

int32_t GmTradeCartProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Cart>(hdr, data, out);
}

int32_t GmTradeCartSlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<Slot, GmCtlItemImageProc>(hdr, data, out);
}

void GmTradeCartSetItems(const GmTradeCartItems* items) {
    // The table is copied, so the caller's struct need not outlive the call.
    s_items = items ? *items : kDefaultItems;
}

const GmTradeCartModel& GmTradeCartGetModel(FrameId cart) {
    const GmTradeCartModel* model = ModelOf(cart);
    ASSERTMSG(model, "obj");
    return *model;
}
