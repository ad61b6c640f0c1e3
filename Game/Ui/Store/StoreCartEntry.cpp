// A cart entry (see StoreCartEntry.h).
#include "Game/Ui/Store/StoreCartEntry.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlBtn.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Store/StoreCartList.h"
#include "Game/Ui/Store/StoreCheckoutRules.h"
#include "Game/Ui/Store/StoreEditFilter.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StorePriceLabel.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/UiSound.h"

#include <algorithm>
#include <string>

namespace {

// Builds and runs one row of the cart: creation makes the child controls and fills them from the
// shared cart, layout places them, and notices from the children turn clicks and typing into cart
// changes. The row is tied to a catalogue item by its index, and the cart is looked up through
// StoreFindCart at each use, so no pointer to it is kept. Broadcasts come back in through
// OnMessage, where they refresh the prices or swap the item. The leave message cuts the row loose
// from both its item and the broadcasts.
constexpr uint32_t kTextRemove = 40824;
constexpr uint32_t kMarkArt = 200559;
constexpr float kMark = 16, kGap = 6, kQuantityWidth = 40, kRowHeight = 24, kPriceWidth = 110, kRemoveWidth = 90;

// Draws the art when the repaint covers layer bit 0, then hands the message to the base in either
// case, so default handling still runs.
int32_t MarkProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        if (const auto* rec = static_cast<const FrameRepaintRec*>(data); rec && (rec->layers & 1)) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(kMarkArt, path);
            FrameAddArtModel(hdr.frameId, {0, 0, rec->width, rec->height}, path, {16, 16}, {0, 0}, {16, 16}, 7, 0,
                             0, nullptr);
        }
    }
    return FrameCallBase(hdr, data, out);
}

// OnCreate registers this table and the leave message unregisters the same one, so an id added
// here is covered at both ends; it also needs a case in OnMessage.
constexpr uint32_t kSubscriptions[] = {STORE_MSG_ADD_TO_CART, STORE_MSG_REMOVE_FROM_CART,
                                       STORE_MSG_CART_ITEM_REPLACED};

class Entry : public CtlInstance {
public:
    // STORE_NO_ITEM until creation and again once the row is told to leave, which is how the
    // list's walk tells a fading row from a standing one.
    uint32_t m_index = STORE_NO_ITEM;
    bool m_writing = false;  // the field's change notices of our own writing are not the player's

    // The order matters: ShowQuantity writes the quantity field and also colours the name, so both
    // must exist before it runs, and UpdatePrices needs the price label. All of them read m_index,
    // so it is set first.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t index) {
        const FrameId f = hdr.frameId;
        m_index = uint32_t(index);
        const FrameId remove = FrameCreate(f, 0x40300, STORE_CART_ENTRY_CODE_REMOVE, UiCtlBtnProc, 0, u"BtnRemove");
        CtlBtnSetCodedText(remove, TextEncodeId(kTextRemove));
        FrameCreate(f, 0x300, STORE_CART_ENTRY_CODE_NAME, CtlTextProc, 0, u"TxtName");
        const FrameId edit = FrameCreate(f, 0x800000, STORE_CART_ENTRY_CODE_QUANTITY, UiCtlEditProc, 0, u"EditQuantity");
        CtlEditSetMaxChars(edit, STORE_CART_ENTRY_QUANTITY_CHARS);
        FrameSubclass(edit, StoreEditFilterProc, 0);
        const CShopCart* cart = StoreFindCart();
        ShowQuantity(cart ? cart->GetQuantity(m_index) : 0);
        FrameCreate(f, 0x8300, STORE_CART_ENTRY_CODE_PRICE, StorePriceLabelProc, 0, u"TxtPrice");
        ShowName();
        UpdatePrices();
        FrameCreate(f, 0x300, STORE_CART_ENTRY_CODE_MARK, MarkProc, 0, u"ImgMark");
        for (uint32_t msgId : kSubscriptions)
            FrameRegisterMsg(f, msgId);
    }
    // From the right edge: the remove button, the quantity, the price; the
    // mark and the name take what is left.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // With h = 30 the 24-high controls start 3 above y0 and the 16-high mark 7 above it; a row
        // lower than its controls clamps the offset to 0.
        const float h = rec->y1 - rec->y0;
        const float y = rec->y0 + std::max(0.0f, (h - kRowHeight) / 2);
        float right = rec->x1;
        // Works leftwards, so the order of the calls is the order on screen. For x0 = 0 and x1 =
        // 400 the button starts at 310, the quantity at 264 and the price at 148; right ends at
        // 142 and the name spans 22 to 142.
        auto place = [&](uint32_t code, float width) {
            right -= width;
            FrameSetRect(FrameGetChild(m_frameId, code), {right, y}, {width, kRowHeight});
            right -= kGap;
        };
        place(STORE_CART_ENTRY_CODE_REMOVE, kRemoveWidth);
        place(STORE_CART_ENTRY_CODE_QUANTITY, kQuantityWidth);
        place(STORE_CART_ENTRY_CODE_PRICE, kPriceWidth);
        FrameSetRect(FrameGetChild(m_frameId, STORE_CART_ENTRY_CODE_MARK), {rec->x0, rec->y0 + std::max(0.0f, (h - kMark) / 2)},
                     {kMark, kMark});
        const float nameX = rec->x0 + kMark + kGap;
        FrameSetRect(FrameGetChild(m_frameId, STORE_CART_ENTRY_CODE_NAME), {nameX, y},
                     {std::max(1.0f, right - nameX), kRowHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    // The base fills the record first; the height is then overwritten with 24 + 6 = 30, while the
    // width stays as the base left it.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        rec->desired[1] = kRowHeight + kGap;
        return result;
    }

    // An index outside the catalogue is not looked up, and the name keeps its former text.
    void ShowName() {
        const ConstStoreOffer* offer = m_index < CONST_STORE_OFFERS ? ConstStoreGetData(m_index) : nullptr;
        if (offer)
            CtlTextSetCodedText(FrameGetChild(m_frameId, STORE_CART_ENTRY_CODE_NAME), TextEncodeId(offer->nameTextId));
    }
    void ColourName(uint32_t quantity) {
        CtlTextSetColor(FrameGetChild(m_frameId, STORE_CART_ENTRY_CODE_NAME), StoreQuantityColor(quantity));
    }
    void ShowQuantity(uint32_t quantity) {
        const std::string digits = std::to_string(quantity);
        // Decimal digits are plain ASCII, so widening char by char gives valid UTF-16.
        const std::u16string text(digits.begin(), digits.end());
        // The flag covers just the change notices raised while CtlEditSetText runs; OnNotify
        // swallows those, so a value that came from the cart is not written back to it.
        m_writing = true;
        CtlEditSetText(FrameGetChild(m_frameId, STORE_CART_ENTRY_CODE_QUANTITY), text.c_str());
        m_writing = false;
        ColourName(quantity);
    }
    void UpdatePrices() {
        if (const CShopCart* cart = StoreFindCart(); cart && m_index < CONST_STORE_OFFERS)
            StorePriceLabelSet(FrameGetChild(m_frameId, STORE_CART_ENTRY_CODE_PRICE),
                               StoreCartEntryPrices(*cart, m_index));
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        // Both controls are disabled before the cart is touched, so the player can neither click
        // again nor edit while the row fades.
        if (rec->childCode == STORE_CART_ENTRY_CODE_REMOVE && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            // The row stays until the cart's removal broadcast fades it out.
            FrameEnable(FrameGetChild(m_frameId, STORE_CART_ENTRY_CODE_REMOVE), false);
            FrameEnable(FrameGetChild(m_frameId, STORE_CART_ENTRY_CODE_QUANTITY), false);
            if (CShopCart* cart = StoreFindCart(); cart && cart->FindItem(m_index) >= 0)
                cart->RemoveItem(m_index);
            UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            return 1;
        }
        if (rec->childCode == STORE_CART_ENTRY_CODE_QUANTITY && rec->notifyId == CTL_EDIT_NOTIFY_CHANGED) {
            if (m_writing)
                return 1;
            char16_t text[5] = {};
            CtlEditGetText(FrameGetChild(m_frameId, STORE_CART_ENTRY_CODE_QUANTITY), text, 5);
            const uint32_t quantity = StoreParseQuantity(text);
            // An item that is no longer in the cart is skipped, so typing cannot set a quantity
            // for it.
            if (CShopCart* cart = StoreFindCart(); cart && cart->FindItem(m_index) >= 0) {
                cart->SetQuantity(m_index, quantity);
                LogWrite(1, "Store: item %u typed as %u, in the cart %u", m_index, quantity, cart->GetQuantity(m_index));
            }
            // Colours from the typed number, not from what the cart kept, and leaves the field's
            // text alone while the player is typing.
            ColourName(quantity);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const uintptr_t word = reinterpret_cast<uintptr_t>(data);
        switch (hdr.msgId) {
            case STORE_CART_ENTRY_MSG_GET_INDEX:
                if (out)
                    *static_cast<uint32_t*>(out) = m_index;
                return 0;
            case STORE_CART_ENTRY_MSG_SET_QUANTITY:
                ShowQuantity(uint32_t(word));
                return 0;
            // After this the row gets no more price or swap broadcasts and reports STORE_NO_ITEM,
            // so the list passes over it until the fade ends.
            case STORE_CART_ENTRY_MSG_LEAVE:
                m_index = STORE_NO_ITEM;
                for (uint32_t msgId : kSubscriptions)
                    FrameUnregisterMsg(m_frameId, msgId);
                return 0;
            case STORE_MSG_ADD_TO_CART:
            case STORE_MSG_REMOVE_FROM_CART:
                UpdatePrices();  // any change may move a sale price
                return 0;
            case STORE_MSG_CART_ITEM_REPLACED:
                // The swap goes to every registered row, so a row acts just when the old index is
                // its own. The index changes first because both refreshes read it; the quantity
                // field is not rewritten here.
                if (const auto* swap = static_cast<const StoreCartReplaced*>(data); swap && swap->oldIndex == m_index) {
                    m_index = swap->newIndex;
                    UpdatePrices();
                    ShowName();
                }
                return 0;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t StoreCartEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Entry>(hdr, data, out);
}
