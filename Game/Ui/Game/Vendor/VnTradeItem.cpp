// The trader's entries and sell filter (see VnPages.h): the buy entry shows
// the trader's price or, in the list, that it is not known yet; the sell
// entry shows the price of a trade unit and how many units the stack holds
// (red when it holds less than one).
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnTradeRules.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

namespace {

constexpr uint32_t kTextUnits = 1044, kTextPriceLabel = 1053, kTextPriceUnknown = 1054;

uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

class TradeBuyItem : public VnItem {
public:
    uint32_t m_price = 0;

    void CreateExtra() override {
        const FrameId gold = FrameCreate(m_frameId, 0x20000, VN_ITEM_CODE_GOLD, VnGoldProc, 0, u"Gold");
        if (IsDetail())
            return;
        FrameShow(gold, false);
        const FrameId label = FrameCreate(m_frameId, 0x8000, VN_TRADE_ITEM_CODE_GOLD_LABEL, CtlTextProc, 0,
                                          u"TxtGoldLabel");
        CtlTextSetCodedText(label, TextEncodeId(kTextPriceLabel));
        CtlTextSetColor(label, VN_COLOR_INACTIVE);
        CtlTextSetCodedText(
            FrameCreate(m_frameId, 0x8000, VN_TRADE_ITEM_CODE_GOLD_UNKNOWN, CtlTextProc, 0, u"TxtGoldUnknown"),
            TextEncodeId(kTextPriceUnknown));
    }
    const char16_t* FormName() const override {
        return IsDetail() ? u"VnTradeBuy-Item-Detail" : u"VnTradeBuy-Item";
    }
    void ShowPrice() {
        const FrameId gold = FrameGetChild(m_frameId, VN_ITEM_CODE_GOLD);
        FrameSend(gold, VN_GOLD_MSG_SET, reinterpret_cast<void*>(uintptr_t(m_price)), nullptr);
        if (IsDetail())
            return;
        FrameShow(gold, m_price != 0);
        FrameShow(FrameGetChild(m_frameId, VN_TRADE_ITEM_CODE_GOLD_UNKNOWN), m_price == 0);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == VN_TRADE_ITEM_MSG_SET_PRICE) {
            m_price = Word(data);
            ShowPrice();
            return 1;
        }
        return VnItem::OnMessage(hdr, data, out);
    }
};

class TradeSellItem : public VnItem {
public:
    uint32_t m_price = 0;
    uint32_t m_unit = 1;

    void CreateExtra() override {
        FrameCreate(m_frameId, 0, VN_ITEM_CODE_GOLD, VnGoldProc, 0, u"Gold");
        if (!IsDetail())
            FrameCreate(m_frameId, 0, VN_TRADE_ITEM_CODE_UNITS, CtlTextProc, 0, u"TxtQuantity");
        FrameRegisterMsg(m_frameId, ITEM_BROADCAST_CHANGED);
    }
    const char16_t* FormName() const override {
        if (IsDetail())
            return u"VnTradeSell-Item-Detail";
        const uint32_t item = KnownItem();
        return item && (VnWorldGet().data(item)->flags & 0x80000) ? u"VnTradeSell-Item"
                                                                  : u"VnTradeSell-Item-NonStackable";
    }
    void Refresh(bool newItem) override {
        VnItem::Refresh(newItem);
        FrameSend(FrameGetChild(m_frameId, VN_ITEM_CODE_GOLD), VN_GOLD_MSG_SET,
                  reinterpret_cast<void*>(uintptr_t(m_price)), nullptr);
        const FrameId units = FrameGetChild(m_frameId, VN_TRADE_ITEM_CODE_UNITS);
        if (!units)
            return;
        const uint32_t item = KnownItem();
        const VnTradeUnits u = VnTradeSellUnits(item ? VnWorldGet().quantity(item) : 0, m_unit);
        FrameShow(units, u.shown);
        CtlTextSetCodedText(units, TextEncode(kTextUnits, {TextParam::Num(TEXT_PARAM_NUM1, u.count)}));
        CtlTextSetColor(units, u.shortOfUnit ? VN_COLOR_WARNING : VN_COLOR_LABEL);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_TRADE_ITEM_MSG_SET_PRICE:
            m_price = Word(data);
            Refresh(false);
            return 1;
        case VN_TRADE_ITEM_MSG_SET_UNIT:
            m_unit = Word(data) ? Word(data) : 1;
            Refresh(false);
            return 1;
        default:
            return VnItem::OnMessage(hdr, data, out);
        }
    }
};

}  // namespace

int32_t VnTradeBuyItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TradeBuyItem>(hdr, data, out);
}

int32_t VnTradeSellItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TradeSellItem>(hdr, data, out);
}

uint32_t VnTraderFilter(uint32_t item, uint32_t traderKind) {
    const VnWorld& w = VnWorldGet();
    return w.validate(item) && VnTraderDealsIn(traderKind, w.traderFacts(item)) ? 0 : 1;
}
