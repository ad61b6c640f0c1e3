// The item entry of the service pages: one row of an item list, or a page's
// detail pane (style VN_ITEM_STYLE_DETAIL), showing an item's picture, its
// name (with a quantity or trade value) and, in the detail pane, its
// description. Entry kinds derive from VnItem and override its refresh to
// add prices: the buy entry (price, affordability, the quantity chooser of
// the detail pane) and the sell entry (proceeds, the stack's quantity).
// Item ids come from the server: an id the item client does not hold
// leaves the entry empty. Game thread only.
#pragma once

#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    VN_ITEM_STYLE_DETAIL = 0x1000,
    VN_ITEM_STYLE_FORM = 0x2000,
};

enum : uint32_t {
    VN_ITEM_CODE_IMAGE = 0,
    VN_ITEM_CODE_SELECTION = 1,
    VN_ITEM_CODE_DESC = 2,
    VN_ITEM_CODE_NAME = 3,
    VN_ITEM_CODE_GOLD = 4,
    VN_ITEM_CODE_BUY_QUANTITY = 5,
    VN_ITEM_CODE_SELL_COUNT = 5,
    VN_ITEM_CODE_SELL_QUANTITY = 6,
    VN_ITEM_CODE_CUSTOMIZED = 5,
};

enum : uint32_t {
    VN_ITEM_MSG_DESELECT = 84,
    VN_ITEM_MSG_SELECT = 85,
    VN_ITEM_MSG_EMPTY = 86,
    VN_ITEM_MSG_GET_INFO = 87,  // out: u32 item id
    VN_ITEM_MSG_GET_ID = 88,    // out: u32 item id
    VN_ITEM_MSG_SET_ITEM = 89,  // data: const uint32_t* {item id, ...}
    VN_ITEM_MSG_SET_VALUE = 90, // data: the value
    VN_ITEM_MSG_GET_QUANTITY = 91,  // out: u32 (price entries)
    VN_ITEM_MSG_SET_PRICE = 91,     // data: the price (customize entries)
};

enum : uint32_t {
    VN_ITEM_NOTIFY_CLICK = 8,
    VN_ITEM_NOTIFY_DOUBLE_CLICK = 9,
    VN_ITEM_NOTIFY_AFFORDABLE = 10,  // param: 0/1
    VN_ITEM_NOTIFY_PRICE_FACTOR = 11,  // out: float*, preset to 1.0
};

constexpr uint32_t VN_ITEM_SHOW_FLAGS = 77;
constexpr uint32_t VN_ITEM_SHOW_FLAGS_VALUE = 79;
constexpr uint32_t VN_ITEM_NO_DESCRIPTION_TEXT = 1;
constexpr uint32_t ITEM_BROADCAST_CHANGED = 0x10000104;
constexpr uint32_t ITEM_BROADCAST_FILES = 0x10000175;
constexpr uint32_t ITEM_BROADCAST_GOLD = 0x100000EA;

class VnItem : public CtlInstance {
public:
    uint32_t m_itemId = 0;
    uint32_t m_value = 0;

    // Virtual operations: the show flags an entry kind builds the name with,
    // the refresh of the texts (newItem: the item was just set), the tooltip.
    virtual void GetShowFlags(uint32_t* flags);
    virtual void Refresh(bool newItem);
    virtual void AttachTooltip();

    bool IsDetail() const;
    void SetItem(uint32_t item);

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param);
    void BuildLayout(Ui::CLayout& layout) override;
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out);
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over);
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out);

protected:
    // For entry kinds: the children they add and the form they apply.
    virtual void CreateExtra() {}
    virtual const char16_t* FormName() const;
    // The item while it is known to the item client, else 0.
    uint32_t KnownItem() const;
};

int32_t VnItemProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t VnBuyItemProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t VnSellItemProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t VnCustomizeItemProc(const FrameMsgHdr& hdr, void* data, void* out);
