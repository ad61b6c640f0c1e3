// The customizer's page (see VnPages.h): the player's items a customizer
// can bind in the inventory pane (those already bound listed in grey), the
// chosen one in a detail pane with the price, and the customize button,
// enabled only while the item can be bound and the gold carried pays for
// it. A binding is sent as an item request: the price as the gold given,
// the item as the item given.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

namespace {

// Lets the player pick an item and pay to have it bound. A selection in the inventory pane goes to
// OnSelection, which hands the item and then the price to the detail entry. That CustomizeItem
// weighs both against the gold carried and notifies the page, and this notice is what enables the
// button. A click runs Customize, which sends the request, disables the button and sets m_waiting,
// so that VnPageOnReply accepts the answer. Gold broadcasts repeat the check without a new
// selection.
constexpr uint32_t kTextHelp = 978, kTextCustomize = 977, kTextClose = 967, kTextCustomized = 979;
constexpr uint32_t kColorNormal = 0xFFF0F0F0, kColorInactive = 0xFFA0A0A0;
constexpr uint32_t kCustomizedTextStyle = 2;
// Replies for other transaction kinds are ignored under this rule. A refusal opens a message box
// under the box code, and a success plays the sound.
constexpr VnPageReplyRule kReplies = {CHAR_TRANSACTION_CUSTOMIZE, VN_CUSTOMIZE_CODE_BOX, VN_SOUND_CUSTOMIZE};

// The detail mark is what counts as bound. Both callers rule out item 0 before asking.
bool IsCustomized(uint32_t item) {
    return VnWorldGet().hasDetailMark(item);
}

// The customize entry: grey when the item is bound already; in the detail
// pane the price, and whether the item can be bound for it now.
class CustomizeItem : public VnItem {
public:
    // Stays 0 until VN_ITEM_MSG_SET_PRICE arrives. Until then any amount of gold passes the test
    // in UpdateReady, and only canCustomize decides.
    uint32_t m_price = 0;
    // The last answer of UpdateReady, kept so that an unchanged answer is not notified again.
    bool m_ready = false;

    // The two forms get different children: the detail has the gold display, a list entry the
    // bound label. Code that reaches for either child must check IsDetail first, as Refresh and
    // OnMessage do.
    void CreateExtra() override {
        if (IsDetail()) {
            FrameCreate(m_frameId, 0x20000, VN_ITEM_CODE_GOLD, VnGoldProc, 0, u"Gold");
        } else {
            const FrameId done =
                FrameCreate(m_frameId, 0x28000, VN_ITEM_CODE_CUSTOMIZED, CtlTextProc, 0, u"TxtCustomized");
            FrameSetTextStyle(done, kCustomizedTextStyle);
            CtlTextSetCodedText(done, TextEncodeId(kTextCustomized));
            // Hidden until Refresh finds the item's mark.
            FrameShow(done, false);
        }
        // OnMessage handles the gold broadcast here, while the changed broadcast falls through to
        // VnItem.
        FrameRegisterMsg(m_frameId, ITEM_BROADCAST_GOLD);
        FrameRegisterMsg(m_frameId, ITEM_BROADCAST_CHANGED);
    }
    const char16_t* FormName() const override {
        return IsDetail() ? u"VnCustomize-Item-Detail" : u"VnCustomize-Item";
    }
    // Runs the base refresh first, then greys the name of a bound item. Readiness comes last, with
    // newItem passed on so that a new item is reported even if the answer stays the same.
    void Refresh(bool newItem) override {
        VnItem::Refresh(newItem);
        const uint32_t item = KnownItem();
        const bool customized = item && IsCustomized(item);
        CtlTextMlSetThirdColor(FrameGetChild(m_frameId, VN_ITEM_CODE_NAME), customized ? kColorInactive : kColorNormal);
        if (!IsDetail())
            FrameShow(FrameGetChild(m_frameId, VN_ITEM_CODE_CUSTOMIZED), customized);
        UpdateReady(newItem);
    }
    // Notifies the page only when the answer flips or the item is new. With a price of 250, gold
    // going from 249 to 250 flips it to true and sends 1, and a further rise to 300 sends nothing.
    void UpdateReady(bool newItem) {
        const VnWorld& w = VnWorldGet();
        const uint32_t item = KnownItem();
        // Gold equal to the price is enough. The item test comes first, so canCustomize is not
        // asked about item 0.
        const bool ready = item && w.gold() >= m_price && w.canCustomize(item);
        if (ready == m_ready && !newItem)
            return;
        m_ready = ready;
        if (IsDetail())
            FrameNotify(m_frameId, VN_ITEM_NOTIFY_AFFORDABLE, ready ? 1 : 0, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == VN_ITEM_MSG_SET_PRICE) {
            // The price travels in the data pointer itself, not behind it, and is passed on to the
            // gold child in the same form.
            m_price = uint32_t(reinterpret_cast<uintptr_t>(data));
            if (IsDetail())
                FrameSend(FrameGetChild(m_frameId, VN_ITEM_CODE_GOLD), VN_GOLD_MSG_SET, data, nullptr);
            UpdateReady(false);
            return 1;
        }
        if (hdr.msgId == ITEM_BROADCAST_GOLD) {
            // The broadcast's payload is not read. UpdateReady takes the gold from VnWorld, which
            // must therefore hold the new amount before the broadcast goes out.
            UpdateReady(false);
            return FrameCallBase(hdr, data, out);
        }
        return VnItem::OnMessage(hdr, data, out);
    }
};

class CustomizePage : public CtlInstance {
public:
    // Set by Customize and cleared by VnPageOnReply on a matching reply. While it is false,
    // replies are ignored.
    bool m_waiting = false;
    uint32_t m_price = 0;
    // 0 means no selection. The detail entry is sent this field's address, not a copy.
    uint32_t m_selectedItemId = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_CUSTOMIZE,
                  "service.service == CHAR_TRANSACTION_CUSTOMIZE");
        const FrameId f = hdr.frameId;
        // Copied because the service record belongs to the caller and is not kept.
        m_price = service->value;
        CtlTextSetCodedText(FrameCreate(f, 0x40000, VN_CUSTOMIZE_CODE_HELP, CtlTextProc, 0, u"TxtHelp"),
                            TextEncodeId(kTextHelp));
        const FrameId detail = FrameCreate(f, VN_ITEM_STYLE_DETAIL | VN_ITEM_STYLE_FORM | 1, VN_CUSTOMIZE_CODE_DETAIL,
                                           VnCustomizeItemProc, 0, u"ItemDetail");
        FrameShow(detail, false);
        const FrameId button = FrameCreate(f, 0x40002, VN_CUSTOMIZE_CODE_CUSTOMIZE, UiCtlBtnProc, 0, u"BtnCustomize");
        CtlBtnSetCodedText(button, TextEncodeId(kTextCustomize));
        // Disabled until the detail entry reports an item that can be bound and paid for.
        FrameEnable(button, false);
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_CUSTOMIZE_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        // This record lives on the stack and the pane gets its address, so it is good only during
        // the FrameCreate call. The pane is created after the detail and the button because
        // OnSelection reaches for both.
        const VnInventoryParam pane{VN_BAG_SELECT_EQUIPPED_ON, VnCustomizeFilter, 0, VnCustomizeItemProc};
        FrameCreate(f, 0, VN_CUSTOMIZE_CODE_INVENTORY, VnPlayerInventoryProc, reinterpret_cast<uintptr_t>(&pane),
                    u"PlayerInventory");
        // OnMessage relies on this subscription to see the replies.
        VnPageSubscribeReplies(f);
        FrameApplyForm(f, u"VnCustomize");
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_CUSTOMIZE_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(8, 8, 8, 4);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_CUSTOMIZE_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(4, 4, 8, 4);
        layout.AddFrame(VN_CUSTOMIZE_CODE_CUSTOMIZE, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        // At least 120 high, with no minimum width. The inventory pane, added last, is the one
        // frame set to fill in both directions.
        layout.AddFrame(VN_CUSTOMIZE_CODE_DETAIL, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetDims({0, 120}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_CUSTOMIZE_CODE_INVENTORY, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(8, 4, 8, 4);
        layout.EndGroup();
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // A null pointer, item 0 and an item the client does not know all count as no selection and
    // take the clearing path below.
    void OnSelection(const uint32_t* item) {
        const FrameId detail = Child(VN_CUSTOMIZE_CODE_DETAIL);
        if (item && *item && VnWorldGet().validate(*item)) {
            // Stored before the sends, because the detail may answer with
            // VN_ITEM_NOTIFY_AFFORDABLE during them, and OnNotify enables the button only when an
            // item is selected.
            m_selectedItemId = *item;
            FrameSend(detail, VN_ITEM_MSG_SET_ITEM, &m_selectedItemId, nullptr);
            // Sent after the item, so the last readiness check of a selection uses this page's
            // price.
            FrameSend(detail, VN_ITEM_MSG_SET_PRICE, reinterpret_cast<void*>(uintptr_t(m_price)), nullptr);
            FrameShow(detail, true);
            return;
        }
        CtlSendMsg86NoData(detail);
        FrameShow(detail, false);
        m_selectedItemId = 0;
        // Done last, so that nothing the detail reports while it is being cleared can leave the
        // button enabled.
        FrameEnable(Child(VN_CUSTOMIZE_CODE_CUSTOMIZE), false);
    }
    void Customize() {
        ASSERTMSG(m_selectedItemId, "m_selectedItemId");
        const VnWorld& w = VnWorldGet();
        // The item may have gone since it was selected; then nothing is sent.
        if (!w.validate(m_selectedItemId))
            return;
        // The request points at this local through given, so the list is valid only until
        // Customize returns.
        const uint32_t item = m_selectedItemId;
        const CharItemList given{m_price, 1, &item, nullptr};
        const CharItemList received{0, 0, nullptr, nullptr};
        w.sendItemRequest(CHAR_TRANSACTION_CUSTOMIZE, given, received);
        // The button comes back only through a later VN_ITEM_NOTIFY_AFFORDABLE.
        FrameEnable(Child(VN_CUSTOMIZE_CODE_CUSTOMIZE), false);
        m_waiting = true;
    }

    // Notices from the four known children are answered with 1 even when their id is of no
    // interest. A missing record or another child goes to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_CUSTOMIZE_CODE_INVENTORY:
            // The param differs by notice: a selection carries a pointer to the item id, a double
            // click the id itself. A double click on the selected item is passed to the button as
            // a click, so both ways meet in Customize.
            if (rec->notifyId == VN_INVENTORY_NOTIFY_SELECTION)
                OnSelection(reinterpret_cast<const uint32_t*>(rec->param));
            else if (rec->notifyId == VN_INVENTORY_NOTIFY_DOUBLE_CLICK && m_selectedItemId &&
                     uint32_t(rec->param) == m_selectedItemId)
                FrameSend(Child(VN_CUSTOMIZE_CODE_CUSTOMIZE), CTL_BTN_MSG_CLICK, nullptr, nullptr);
            return 1;
        case VN_CUSTOMIZE_CODE_DETAIL:
            // The test of m_selectedItemId drops a notice that arrives with nothing selected.
            if (rec->notifyId == VN_ITEM_NOTIFY_AFFORDABLE)
                FrameEnable(Child(VN_CUSTOMIZE_CODE_CUSTOMIZE), rec->param != 0 && m_selectedItemId);
            return 1;
        case VN_CUSTOMIZE_CODE_CUSTOMIZE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Customize();
            return 1;
        case VN_CUSTOMIZE_CODE_EXIT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The reply goes on to the base whether or not it was this page's.
        if (hdr.msgId == UI_MSG_TRANSACTION_FAILED || hdr.msgId == UI_MSG_TRANSACTION_DONE)
            VnPageOnReply(m_frameId, hdr.msgId, data, kReplies, &m_waiting);
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// Returns 0 to list the item and 1 to leave it out. An unbound stack of two is left out because
// canCustomize refuses it, while a stack already marked is listed without that question.
uint32_t VnCustomizeFilter(uint32_t item, uint32_t) {
    const VnWorld& w = VnWorldGet();
    // validate must come first, since data's result is dereferenced at once.
    if (!w.validate(item) || !(w.data(item)->flags & VN_ITEM_FLAG_CUSTOMIZABLE))
        return 1;
    return IsCustomized(item) || w.canCustomize(item) ? 0 : 1;
}

// Serves both the detail pane and the entries of the inventory pane; IsDetail tells them apart.
int32_t VnCustomizeItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CustomizeItem>(hdr, data, out);
}

// The creation parameter must point to a VendorService for customizing, which OnCreate asserts.
int32_t VnCustomizeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CustomizePage>(hdr, data, out);
}
