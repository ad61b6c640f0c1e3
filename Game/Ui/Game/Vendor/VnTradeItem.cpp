// The trader's entries and sell filter (see VnPages.h): both show the
// trader's price or, in the list, that it is not known yet; the sell entry
// also shows how many trade units the stack holds (red when it holds less
// than one).
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Engine/Controls/CtlLayout.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnTradeRules.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

namespace {

constexpr uint32_t kTextUnits = 1044;
constexpr uint32_t kTextBuyPriceLabel = 1053, kTextBuyPriceUnknown = 1054;
constexpr uint32_t kTextSellPriceLabel = 1062, kTextSellPriceUnknown = 1063;

uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

// A list entry's price: the gold display starts hidden beside a grey label
// and the words saying the price is not known yet.
void CreatePriceLabels(FrameId entry, uint32_t labelText, uint32_t unknownText) {
    FrameShow(FrameGetChild(entry, VN_ITEM_CODE_GOLD), false);
    const FrameId label = FrameCreate(entry, 0x8000, VN_TRADE_ITEM_CODE_GOLD_LABEL, CtlTextProc, 0, u"TxtGoldLabel");
    CtlTextSetCodedText(label, TextEncodeId(labelText));
    CtlTextSetColor(label, VN_COLOR_INACTIVE);
    CtlTextSetCodedText(FrameCreate(entry, 0x8000, VN_TRADE_ITEM_CODE_GOLD_UNKNOWN, CtlTextProc, 0, u"TxtGoldUnknown"),
                        TextEncodeId(unknownText));
}

// A list entry's row: picture and name, then from the right edge the trade
// units (sell entries), the price or the words saying it is not known yet,
// and the price label before them. The detail entry keeps the base layout.
// Texts measure nothing until decoded, so each gets its own strip.
void BuildListRow(Ui::CLayout& layout) {
    using Ui::CLayout;
    layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
    layout.AddFrame(VN_ITEM_CODE_IMAGE, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
        ->SetDims({40, 40}, CLayout::DIMS_MIN);
    layout.AddFrame(VN_TRADE_ITEM_CODE_UNITS, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
        ->SetDims({90, 20}, CLayout::DIMS_MIN);
    layout.AddFrame(VN_ITEM_CODE_GOLD, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
        ->SetDims({90, 20}, CLayout::DIMS_MIN);
    layout.AddFrame(VN_TRADE_ITEM_CODE_GOLD_UNKNOWN, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
        ->SetDims({110, 20}, CLayout::DIMS_MIN);
    layout.AddFrame(VN_TRADE_ITEM_CODE_GOLD_LABEL, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
        ->SetDims({50, 20}, CLayout::DIMS_MIN);
    layout.AddFrame(VN_ITEM_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(6, 0, 6, 0);
    layout.EndGroup();
}

// Shows the price (0: not known yet); in a list entry the gold display and
// the unknown-price words take turns.
void ShowPrice(FrameId entry, uint32_t price, bool detail) {
    const FrameId gold = FrameGetChild(entry, VN_ITEM_CODE_GOLD);
    FrameSend(gold, VN_GOLD_MSG_SET, reinterpret_cast<void*>(uintptr_t(price)), nullptr);
    if (detail)
        return;
    FrameShow(gold, price != 0);
    FrameShow(FrameGetChild(entry, VN_TRADE_ITEM_CODE_GOLD_UNKNOWN), price == 0);
}

class TradeBuyItem : public VnItem {
public:
    uint32_t m_price = 0;

    void CreateExtra() override {
        FrameCreate(m_frameId, 0x20000, VN_ITEM_CODE_GOLD, VnGoldProc, 0, u"Gold");
        if (!IsDetail())
            CreatePriceLabels(m_frameId, kTextBuyPriceLabel, kTextBuyPriceUnknown);
    }
    const char16_t* FormName() const override {
        return IsDetail() ? u"VnTradeBuy-Item-Detail" : u"VnTradeBuy-Item";
    }
    void BuildLayout(Ui::CLayout& layout) override {
        if (IsDetail())
            VnItem::BuildLayout(layout);
        else
            BuildListRow(layout);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == VN_TRADE_ITEM_MSG_SET_PRICE) {
            m_price = Word(data);
            ShowPrice(m_frameId, m_price, IsDetail());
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
        if (!IsDetail()) {
            CreatePriceLabels(m_frameId, kTextSellPriceLabel, kTextSellPriceUnknown);
            FrameCreate(m_frameId, 0, VN_TRADE_ITEM_CODE_UNITS, CtlTextProc, 0, u"TxtQuantity");
        }
        FrameRegisterMsg(m_frameId, ITEM_BROADCAST_CHANGED);
    }
    const char16_t* FormName() const override {
        if (IsDetail())
            return u"VnTradeSell-Item-Detail";
        const uint32_t item = KnownItem();
        return item && (VnWorldGet().data(item)->flags & 0x80000) ? u"VnTradeSell-Item"
                                                                  : u"VnTradeSell-Item-NonStackable";
    }
    void BuildLayout(Ui::CLayout& layout) override {
        if (IsDetail())
            VnItem::BuildLayout(layout);
        else
            BuildListRow(layout);
    }
    void Refresh(bool newItem) override {
        VnItem::Refresh(newItem);
        ShowPrice(m_frameId, m_price, IsDetail());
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
