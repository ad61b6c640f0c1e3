// The store's details pane (see StoreDetails.h).
#include "Game/Ui/Store/StoreDetails.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Store/StoreCartList.h"
#include "Game/Ui/Store/StoreFile.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StorePriceLabel.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/Store/StoreSkillListFrame.h"
#include "Game/Ui/UiSound.h"

namespace {

using Ui::CLayout;

constexpr uint32_t kTextAdd = 32948, kTextCannot = 54242, kTextSkills = 54218;
constexpr uint32_t kReasonColor = 0xFFFC423B;
constexpr float kSpacing = 8;

// The cart broadcasts that OnCreate registers for. Each one has a case in OnMessage; a new entry
// here needs one there too, or it falls through to the base.
constexpr uint32_t kSubscriptions[] = {STORE_MSG_ADD_TO_CART, STORE_MSG_REMOVE_FROM_CART,
                                       STORE_MSG_UPDATE_QUANTITY, STORE_MSG_CART_ITEM_REPLACED};

// m_shown is the pane's only state. Button, price, reason and description are worked out again
// from the cart and the catalogue each time ShowItem runs, so a cart change is handled by showing
// the same item once more.
class Details : public CtlInstance {
public:
    // ShowItem stores the index unchecked, so read the offer through Shown(), which tests the
    // range.
    uint32_t m_shown = STORE_NO_ITEM;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, 0x20300, STORE_DETAILS_CODE_DESCRIPTION, CtlTextMlProc, 0, u"TxtDescription");
        CtlBtnSetCodedText(FrameCreate(f, 0x40300, STORE_DETAILS_CODE_ADD, UiCtlBtnProc, 0, u"BtnAdd"),
                           TextEncodeId(kTextAdd));
        const FrameId reason = FrameCreate(f, 0x300, STORE_DETAILS_CODE_REASON, CtlTextProc, 0, u"TxtReason");
        CtlTextSetCodedText(reason, TextEncodeId(kTextCannot));
        CtlTextSetColor(reason, kReasonColor);
        // A price record with all amounts zero, so that the label exists before an item is chosen.
        // Without a cart the currency stays 0 too. The record is a local passed by address and is
        // gone when OnCreate returns.
        StorePriceRecord zero = {};
        if (const CShopCart* cart = StoreFindCart())
            zero.currency = cart->Currency();
        FrameCreate(f, 0x300, STORE_DETAILS_CODE_PRICE, StorePriceLabelProc, reinterpret_cast<uintptr_t>(&zero),
                    u"TxtPrice");
        const FrameId toggle = FrameCreate(f, 0x40300, STORE_DETAILS_CODE_SKILLS_TOGGLE, UiCtlBtnProc, 0, u"BtnSkills");
        CtlBtnSetCodedText(toggle, TextEncodeId(kTextSkills));
        // Stays hidden until ShowItem meets an offer of kind 3.
        FrameShow(toggle, false);
        FrameShow(FrameCreate(f, 0x300, STORE_DETAILS_CODE_SKILLS, StoreSkillListProc, 0, u"SkillList"), false);
        for (uint32_t msgId : kSubscriptions)
            FrameRegisterMsg(f, msgId);
        // Comes last because it looks up the button, price and reason children by code.
        UpdateBuyButton();
    }
    // The skill list is left out of the column on purpose: OnLayout gives it a rectangle on top of
    // the other children.
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(STORE_DETAILS_CODE_DESCRIPTION, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kSpacing, kSpacing, kSpacing * 2, kSpacing);
        layout.AddFrame(STORE_DETAILS_CODE_SKILLS_TOGGLE, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(kSpacing, kSpacing, kSpacing, 0);
        layout.AddFrame(STORE_DETAILS_CODE_ADD, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(kSpacing, kSpacing, kSpacing, 0);
        layout.AddFrame(STORE_DETAILS_CODE_REASON, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(kSpacing, kSpacing, kSpacing, 0);
        layout.AddFrame(STORE_DETAILS_CODE_PRICE, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(kSpacing, kSpacing, kSpacing, kSpacing);
        layout.EndGroup();
    }
    // An open skill list covers the middle of the pane.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // The base lays out the column first; the list is then set to the pane's rectangle less a
        // tenth on each side. A pane of 300 by 200 at (0, 0) gives a list of 240 by 160 at (30,
        // 20).
        const int32_t result = CtlInstance::OnLayout(hdr, rec);
        const float w = rec->x1 - rec->x0, h = rec->y1 - rec->y0;
        FrameSetRect(FrameGetChild(hdr.frameId, STORE_DETAILS_CODE_SKILLS), {rec->x0 + w / 10, rec->y0 + h / 10},
                     {w * 0.8f, h * 0.8f});
        return result;
    }

    // Null when no valid catalogue index is shown; the callers use this as their test for having
    // an item.
    const ConstStoreOffer* Shown() const {
        return m_shown < CONST_STORE_OFFERS ? ConstStoreGetData(m_shown) : nullptr;
    }
    void UpdateBuyButton() {
        const CShopCart* cart = StoreFindCart();
        // A missing cart or item counts as unavailable, so the button is disabled and the price
        // hidden without asking the cart.
        const uint32_t reason = cart && Shown() ? cart->CanAdd(m_shown) : CART_ADD_UNAVAILABLE;
        FrameEnable(FrameGetChild(m_frameId, STORE_DETAILS_CODE_ADD), reason == CART_ADD_OK);
        FrameShow(FrameGetChild(m_frameId, STORE_DETAILS_CODE_PRICE), reason == CART_ADD_OK);
        const FrameId line = FrameGetChild(m_frameId, STORE_DETAILS_CODE_REASON);
        // An item that is already in the cart may be refused as well, but then the red line stays
        // hidden: the player has it, and a reason would only confuse.
        const bool inCart = cart && Shown() && cart->FindItem(m_shown) >= 0;
        if (reason == CART_ADD_OK || inCart || !Shown()) {
            FrameShow(line, false);
        } else {
            FrameShow(line, true);
            CtlTextSetCodedText(line, Reason(reason));
        }
    }
    // The named-campaign text takes the campaign's name as a parameter, so it is built here; the
    // other reasons are plain text ids from StoreDetailsReasonText.
    TextCodedString Reason(uint32_t reason) const {
        if (reason == CART_ADD_NEEDS_NAMED_CAMPAIGN) {
            // The name is picked by catalogue index: 51, 52 and 53 have their own, and any other
            // index gets the last one. Item 52, for example, puts text 51655 into text 78935.
            const uint32_t campaign = m_shown == 51 ? 32950 : m_shown == 52 ? 51655 : m_shown == 53 ? 71951 : 82763;
            return TextEncode(78935, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(campaign))});
        }
        return TextEncodeId(StoreDetailsReasonText(reason));
    }
    // Shows an item and also serves as the refresh after cart broadcasts, so it must give the same
    // result when it is called again with the same index.
    void ShowItem(uint32_t index) {
        // Set before UpdateBuyButton, which reads it. Both steps come before the early return, so
        // an index without an offer still disables the button, while the description keeps its
        // last text.
        m_shown = index;
        UpdateBuyButton();
        const ConstStoreOffer* offer = Shown();
        const CShopCart* cart = StoreFindCart();
        if (!offer || !cart)
            return;
        StorePriceRecord price = {};
        cart->GetPrices(index, price.prices);
        price.currency = cart->Currency();
        // The currency is used as an index into prices, so it is checked against the array's range
        // first. When the item is not on sale, listPrice stays 0.
        if (cart->IsOnSale(index, false) && price.currency < STORE_CURRENCIES) {
            const float full = price.prices[price.currency];
            // Item 63 has its own sale: the full price becomes the list price and GetHalfPrices
            // then overwrites the prices. full has to be read before that call. For other items
            // the fetched price stays and the list price is derived from it.
            if (index == 63) {
                if (cart->IsOnSale(63, true)) {
                    price.listPrice = full;
                    cart->GetHalfPrices(63, price.prices);
                }
            } else {
                price.listPrice = cart->GetListPrice(full);
            }
        }
        StorePriceLabelSet(FrameGetChild(m_frameId, STORE_DETAILS_CODE_PRICE), price);
        // Only the presence of the pictures matters here, so their handles may be closed once
        // loaded. Unused slots hold 0, which StoreFileRequest ignores.
        for (uint32_t file : offer->fileId)
            StoreFileRequest(file, true);
        // Every kind shows its own description; a skill pack's tells how many
        // skills of the first campaign and of its own it brings.
        StoreSkillCounts counts;
        const FrameId skills = FrameGetChild(m_frameId, STORE_DETAILS_CODE_SKILLS);
        // Every pass closes the list, so a cart broadcast also folds up a list the player had
        // open.
        FrameShow(skills, false);
        FrameShow(FrameGetChild(m_frameId, STORE_DETAILS_CODE_SKILLS_TOGGLE), offer->kind == 3);
        // The list writes its counts back through the out pointer, so this send must come before
        // the text is built. counts is read only for kind 3. The index travels as the pointer's
        // value.
        if (offer->kind == 3)
            FrameSend(skills, STORE_SKILL_LIST_MSG_FILL, reinterpret_cast<void*>(uintptr_t(index)), &counts);
        const TextCodedString name = TextEncodeId(offer->nameTextId);
        // The parameter numbers depend on the kind. A skill pack uses 3, 4 and 5 for the total and
        // its two parts, which moves the third picture to 6; otherwise the third picture is 3.
        // Counts of 20 and 30 give 50, 20 and 30. The description texts rely on this numbering.
        const TextCodedString text =
            offer->kind == 3
                ? TextEncode(offer->descriptionTextId,
                             {TextParam::Num(1, offer->fileId[0]), TextParam::Num(2, offer->fileId[1]),
                              TextParam::Num(3, counts.a + counts.b), TextParam::Num(4, counts.a),
                              TextParam::Num(5, counts.b),
                              TextParam::Num(6, offer->fileId[2]), TextParam::Coded(TEXT_PARAM_CODED1, name)})
                : TextEncode(offer->descriptionTextId,
                             {TextParam::Num(1, offer->fileId[0]), TextParam::Num(2, offer->fileId[1]),
                              TextParam::Num(3, offer->fileId[2]), TextParam::Coded(TEXT_PARAM_CODED1, name)});
        CtlTextMlSetCodedText(FrameGetChild(m_frameId, STORE_DETAILS_CODE_DESCRIPTION), text);
        FrameInvalidate(m_frameId);
        FrameQueueLayout(m_frameId);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == STORE_DETAILS_CODE_SKILLS_TOGGLE && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            const FrameId skills = FrameGetChild(m_frameId, STORE_DETAILS_CODE_SKILLS);
            FrameShow(skills, !FrameIsShown(skills));
            FrameQueueLayout(m_frameId);
            UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            return 1;
        }
        if (rec && rec->childCode == STORE_DETAILS_CODE_ADD && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            CShopCart* cart = StoreFindCart();
            const ConstStoreOffer* offer = Shown();
            // The cart is asked again at the click instead of relying on the button's enabled
            // state. If it now refuses, the click is used up without sound or notification.
            if (offer && cart && cart->CanAdd(m_shown) == CART_ADD_OK) {
                const MathRect r = FrameGetOuterRect(FrameGetChild(m_frameId, STORE_DETAILS_CODE_DESCRIPTION));
                // The flight starts at the description's rectangle with the first picture. The end
                // fields are left at zero here, as the pane doesn't know where the cart lies.
                StoreFlyRecord fly = {offer->fileId[0], r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, 0, 0, 0, 0};
                // Sent before AddItem. fly is a local, so a receiver that needs it after this call
                // has to copy it.
                FrameNotify(m_frameId, STORE_DETAILS_NOTIFY_ADDED, reinterpret_cast<uintptr_t>(&fly), nullptr);
                cart->AddItem(m_shown);
                UpdateBuyButton();
                UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            }
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case STORE_DETAILS_MSG_SHOW:
                // The pointer is the index itself and must not be dereferenced.
                ShowItem(uint32_t(reinterpret_cast<uintptr_t>(data)));
                return 0;
            case STORE_DETAILS_MSG_GET_SHOWN:
                if (out)
                    *static_cast<uint32_t*>(out) = m_shown;
                return 0;
            case STORE_MSG_ADD_TO_CART:
            case STORE_MSG_REMOVE_FROM_CART:
            case STORE_MSG_UPDATE_QUANTITY:
                // Until an item has been shown there is nothing to refresh.
                if (m_shown != STORE_NO_ITEM)
                    ShowItem(m_shown);
                return 0;
            case STORE_MSG_CART_ITEM_REPLACED:
                // When the cart swaps the shown item for another, the pane follows to the new
                // index; swaps of other items are ignored.
                if (const auto* swap = static_cast<const StoreCartReplaced*>(data); swap && swap->oldIndex == m_shown)
                    ShowItem(swap->newIndex);
                return 0;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

// Reasons without a case share the general text 54242, the same one OnCreate puts in the line.
uint32_t StoreDetailsReasonText(uint32_t reason) {
    switch (reason) {
        case CART_ADD_OK: return 0;
        case CART_ADD_NEEDS_CAMPAIGN: return 78980;
        case CART_ADD_NEEDS_FIRST_CAMPAIGN: return 57695;
        case CART_ADD_NEEDS_NAMED_CAMPAIGN: return 78935;
        default: return 54242;
    }
}

int32_t StoreDetailsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Details>(hdr, data, out);
}
