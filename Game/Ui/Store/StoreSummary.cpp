// The store's price summary (see StoreSummary.h).
#include "Game/Ui/Store/StoreSummary.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Game/Ui/Store/StorePriceLabel.h"
#include "Game/Ui/Store/StoreShopCart.h"

#include <cmath>

namespace {

using Ui::CLayout;

// Turns a checkout reply into five pairs of label and amount and shows them as a column.
// StoreSummaryRows works out the values without touching a frame; Summary creates the child frames
// once from kRows, and Show then finds them by child code to fill, show or hide them. Show runs at
// creation with an empty reply and again for each STORE_SUMMARY_MSG_SET that carries one. A row's
// word picks the reply amount at word - 4, so it must not be below 4.
struct RowDef {
    uint32_t labelChild, labelTextId, amountChild, word;
    bool optional;
};
// Subtotal, then what lowers or raises it, then the total.
constexpr RowDef kRows[STORE_SUMMARY_ROWS] = {
    {7, 34880, 2, 4, false},
    {6, 34885, 1, 5, true},
    {5, 34893, 0, 6, true},
    {8, 34883, 3, 7, true},
    {9, 34881, 4, 8, false},
};
constexpr float kHalfLine = 8, kLabelWidth = 130;

class Summary : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        for (const RowDef& row : kRows) {
            const FrameId label = FrameCreate(hdr.frameId, 0x8300, row.labelChild, CtlTextProc, 0, u"TxtLabel");
            CtlTextSetCodedText(label, TextEncodeId(row.labelTextId));
            StorePriceRecord zero = {};
            FrameCreate(hdr.frameId, 0x8300, row.amountChild, StorePriceLabelProc, reinterpret_cast<uintptr_t>(&zero),
                        u"TxtAmount");
        }
        // Has to follow the loop, since Show looks up the children made there.
        Show(StoreCheckoutReply{});
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        for (const RowDef& row : kRows) {
            // The labels right-aligned in a column, each amount beside its label.
            layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
            // Each row is a group of its own, so the fixed label width is what makes the amounts
            // start at the same place in all rows.
            CLayout::SizeNode* label = layout.AddFrame(row.labelChild, CLayout::PLACE_FAR, CLayout::PLACE_NEAR, true);
            label->SetMargins(0, kHalfLine / 2, kHalfLine * 3, kHalfLine / 2);
            label->SetDims({kLabelWidth, 0}, CLayout::DIMS_FIXED);
            layout.AddFrame(row.amountChild, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
                ->SetMargins(0, kHalfLine / 2, 0, kHalfLine / 2);
            layout.EndGroup();
        }
        layout.EndGroup();
    }
    void Show(const StoreCheckoutReply& reply) {
        for (const StoreSummaryRow& row : StoreSummaryRows(reply)) {
            StorePriceLabelSet(FrameGetChild(m_frameId, row.amountChild), row.amount);
            FrameShow(FrameGetChild(m_frameId, row.amountChild), row.shown);
            FrameShow(FrameGetChild(m_frameId, row.labelChild), row.shown);
        }
        FrameQueueLayout(m_frameId);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == STORE_SUMMARY_MSG_SET) {
            // Null data leaves the rows as they were, and the message still counts as handled.
            if (data)
                Show(*static_cast<const StoreCheckoutReply*>(data));
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

std::array<StoreSummaryRow, STORE_SUMMARY_ROWS> StoreSummaryRows(const StoreCheckoutReply& reply) {
    std::array<StoreSummaryRow, STORE_SUMMARY_ROWS> rows{};
    const bool knownCurrency = reply.currency < STORE_CURRENCIES;
    if (!knownCurrency)
        LogWrite(1, "Store: summary of a reply in currency %u shows no amounts", reply.currency);
    for (unsigned i = 0; i < STORE_SUMMARY_ROWS; ++i) {
        const RowDef& def = kRows[i];
        // The subtotal's word 4 reads amounts[0], the total's word 8 reads amounts[4].
        float amount = reply.amounts[def.word - 4];
        // Tested before the amount decides on visibility: an infinite value would pass the test
        // for above 0 and show an optional row.
        if (!std::isfinite(amount)) {
            LogWrite(1, "Store: summary amount %u is not a number, shown as 0", def.word);
            amount = 0;
        }
        StoreSummaryRow& row = rows[i];
        row.labelChild = def.labelChild;
        row.amountChild = def.amountChild;
        // The subtotal and the total stay visible even at 0; an optional row at 0 or below is
        // hidden.
        row.shown = !def.optional || amount > 0;
        // Currency 1 and an amount of 9.5 give the prices {0, 9.5, 0, 0}. An unknown currency
        // becomes 0 with no price filled, and the test below also keeps it from indexing past the
        // prices.
        row.amount = {{0, 0, 0, 0}, knownCurrency ? reply.currency : 0, 0};
        if (knownCurrency && row.shown)
            row.amount.prices[reply.currency] = amount;
    }
    return rows;
}

int32_t StoreSummaryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Summary>(hdr, data, out);
}
