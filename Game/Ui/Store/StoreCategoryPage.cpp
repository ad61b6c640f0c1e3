// The store's category page and its list of tiles (see StoreCategoryPage.h).
#include "Game/Ui/Store/StoreCategoryPage.h"

#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Store/StoreCartList.h"
#include "Game/Ui/Store/StoreDetails.h"
#include "Game/Ui/Store/StoreFlyToCart.h"
#include "Game/Ui/Store/StoreListing.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreNavBar.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/Store/StoreState.h"
#include "Game/Ui/Store/StoreTile.h"

#include <algorithm>

namespace {

// Shows one store category as a sliding list of tiles beside two detail panes that take turns. A
// category change refills the list and, if the shown item is not in it, selects the first listed
// one; a selection loads the idle pane and swaps it with the other. Selections are also broadcast,
// and the page listens to that same broadcast, so tiles and other controls can drive it. Movement
// is not done at the moment of change: handlers set targets, and the prepare message steps towards
// them. An item added from a pane starts a flight to the cart button.
constexpr uint32_t kNoCategory = 2;
constexpr float kListWidth = 290, kListTop = 66, kPaneLeft = 315;

class CategoryList : public CtlInstance {
public:
    // Categories 0 and 1 are real ones; kNoCategory means an empty list.
    uint32_t m_category = kNoCategory;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, 0x300, 0, CtlFrameListProc, 0, u"Tiles");
        for (uint32_t msgId : {STORE_MSG_CART_REGION_DONE, STORE_MSG_ADD_TO_CART, STORE_MSG_REMOVE_FROM_CART})
            FrameRegisterMsg(hdr.frameId, msgId);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(0, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    void Fill(uint32_t category) {
        // Stored before the cart test, so a later region message can fill the list even if no cart
        // was found this time.
        m_category = category;
        const FrameId list = FrameGetChild(m_frameId, 0);
        CtlFrameListClear(list);
        const CShopCart* cart = StoreFindCart();
        if (category == kNoCategory || !cart)
            return;
        // Codes restart at 0 on each fill, which works because the list has just been cleared.
        uint32_t code = 0;
        for (uint32_t index : StoreListCategory(category, cart->Region()))
            CtlFrameListAddItem(list, 0x300, code++, StoreTileProc, index);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case STORE_CATEGORY_LIST_MSG_FILL:
                Fill(uint32_t(reinterpret_cast<uintptr_t>(data)));
                return 0;
            case STORE_MSG_CART_REGION_DONE:
                Fill(m_category);  // the region's own variants
                return 0;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

class CategoryPage : public CtlInstance {
public:
    uint32_t m_category = kNoCategory;
    uint32_t m_shown = STORE_NO_ITEM;
    // Child code of the pane in front, 1 for A or 2 for B. It starts at 2, so the first selection
    // goes to pane A.
    uint32_t m_active = 2;
    SmoothDamp m_paneA = {0.25f, 0, 0, 0}, m_paneB = {0.25f, 0, 0, 0}, m_list = {0.125f, 0, 0, 0};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, 0x300, STORE_PAGE_CODE_LIST, StoreCategoryListProc, 0, u"ItemList");
        // Both panes start fully transparent, so neither shows before an item is selected.
        for (uint32_t code : {STORE_PAGE_CODE_PANE_A, STORE_PAGE_CODE_PANE_B}) {
            const FrameId pane = FrameCreate(f, 0x300, code, StoreDetailsProc, 0, u"Details");
            FrameFadeOpacity(pane, 0, 0, 0, FRAME_FADE_FROM_SOURCE);
        }
        // If nobody answers, the value stays kNoCategory and SetCategory returns at once. The
        // children must exist by now, because SetCategory sends to the list and may fill a pane.
        uint32_t category = kNoCategory;
        FrameBroadcast(STORE_MSG_GET_CATEGORY, nullptr, &category);
        SetCategory(category);
        // A braced list in a range-for needs one element type, hence the cast.
        for (uint32_t msgId : {uint32_t(FRAME_MSG_PREPARE), STORE_MSG_ITEM_SHOW_DETAILS, STORE_MSG_CATEGORY_CHANGED})
            FrameRegisterMsg(f, msgId);
    }

    void SetCategory(uint32_t category) {
        // Repeating the current category does nothing, and values above kNoCategory are refused.
        if (category == m_category || category > kNoCategory)
            return;
        m_category = category;
        FrameSend(FrameGetChild(m_frameId, STORE_PAGE_CODE_LIST), STORE_CATEGORY_LIST_MSG_FILL,
                  reinterpret_cast<void*>(uintptr_t(category)), nullptr);
        // Leaving a category slides the list out but does not touch the selected item or its pane.
        if (category == kNoCategory) {
            m_list.target = 0;
            return;
        }
        // The list slides in and the category's first listed item is shown.
        const CShopCart* cart = StoreFindCart();
        const std::vector<uint32_t> listed = cart ? StoreListCategory(category, cart->Region())
                                                  : std::vector<uint32_t>{};
        // A category without items keeps the list slid out.
        m_list.target = listed.empty() ? 0 : 1;
        // An item that is also in the new category stays selected, so its pane is not reloaded.
        if (!listed.empty() && (m_shown == STORE_NO_ITEM || !std::count(listed.begin(), listed.end(), m_shown)))
            SelectItem(listed.front());
    }
    void SelectItem(uint32_t index) {
        // Also ends the echo: the broadcast below reaches this page again as
        // STORE_MSG_ITEM_SHOW_DETAILS, and since m_shown is set before it goes out, the second
        // call stops here.
        if (index == m_shown)
            return;
        m_shown = index;
        FrameId active, inactive;
        if (m_active == 2) {
            m_active = 1;
            m_paneA.target = 1;
            m_paneB.target = 0;
        } else {
            m_active = 2;
            m_paneA.target = 0;
            m_paneB.target = 1;
        }
        active = FrameGetChild(m_frameId, m_active);
        inactive = FrameGetChild(m_frameId, m_active == 1 ? 2 : 1);
        FrameFadeOpacity(inactive, 1, 0, 0.25f, 0);
        FrameFadeOpacity(active, 0, 1, 0.25f, 0);
        // With STORE_NO_ITEM the panes still swap, but nothing is loaded and nothing is broadcast.
        if (index != STORE_NO_ITEM) {
            FrameSend(active, STORE_DETAILS_MSG_SHOW, reinterpret_cast<void*>(uintptr_t(index)), nullptr);
            FrameBroadcast(STORE_MSG_ITEM_SHOW_DETAILS, reinterpret_cast<void*>(uintptr_t(index)), nullptr);
        }
    }
    // Steps the three slides and sets the rectangles from their values. The list's x is value *
    // 330 - 340: at 0 it is -340, so the 290-wide list is wholly off the left side, and at 1 it is
    // -10.
    void Place(float seconds) {
        SmoothDampStep(&m_list, seconds);
        SmoothDampStep(&m_paneA, seconds);
        SmoothDampStep(&m_paneB, seconds);
        const MathRect rect = FrameGetOuterRect(m_frameId);
        const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
        // Frame coordinates grow upwards: the list hangs from below the tabs.
        FrameSetRect(FrameGetChild(m_frameId, STORE_PAGE_CODE_LIST), {m_list.value * (kListWidth + 40) - 340, 0},
                     {kListWidth, std::max(1.0f, h - kListTop)});
        for (uint32_t code : {STORE_PAGE_CODE_PANE_A, STORE_PAGE_CODE_PANE_B}) {
            const SmoothDamp& slide = code == STORE_PAGE_CODE_PANE_A ? m_paneA : m_paneB;
            const FrameId pane = FrameGetChild(m_frameId, code);
            // For w = 1000 a pane is 660 wide. At slide 1 it starts at 315 and ends 25 short of
            // the right edge; at slide 0 it starts at 1315, beyond that edge. Its height leaves 25
            // free below and 75 above.
            const float width = std::max(1.0f, w - kListWidth - 50);
            const float height = std::max(1.0f, h - 75 - 25);
            FrameSetRect(pane, {(1 - slide.value) * w + kPaneLeft, 25}, {width, height});
        }
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->notifyId == STORE_DETAILS_NOTIFY_ADDED) {
            // A notice without a record is still taken as handled, but starts no flight.
            if (rec->param)
                Fly(rec->childFrameId, *reinterpret_cast<const StoreFlyRecord*>(rec->param));
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    // The added item's picture flies from the pane into the navigation
    // bar's cart button; both are placed in the page's coordinates.
    void Fly(FrameId pane, StoreFlyRecord fly) {
        // The start arrives relative to the pane: with the pane at x 515, the page at 200 and
        // startX 20, it becomes 335 in the page. The record is taken by value, so the sender's
        // copy is unchanged.
        const MathRect page = FrameGetOuterRect(m_frameId), from = FrameGetOuterRect(pane);
        fly.startX += from.x0 - page.x0;
        fly.startY += from.y0 - page.y0;
        // The flying picture is square, its side held between 1 and 128.
        fly.startW = fly.startH = std::min(std::max(fly.startW, 1.0f), 128.0f);
        const FrameId nav = FrameGetChild(FrameGetParent(m_frameId), STORE_CHILD_NAV_BAR);
        const FrameId cart = nav ? FrameGetChild(nav, STORE_NAV_CODE_CART) : 0;
        if (cart) {
            const MathRect button = FrameGetOuterRect(cart);
            // The target is a square of the button's height centred across it: a button from 900
            // to 940 and 30 high, with the page at 200, gives endX = 920 - 200 - 15 = 705.
            fly.endW = fly.endH = button.y1 - button.y0;
            fly.endX = (button.x0 + button.x1) / 2 - page.x0 - fly.endW / 2;
            fly.endY = button.y1 - page.y0 - fly.endH;
        } else {
            // Without a cart button the flight heads for the page's top right corner.
            fly.endX = page.x1 - page.x0;
            fly.endY = page.y1 - page.y0;
            fly.endW = fly.endH = 16;
        }
        // Child 3: the newest flight is the one found first.
        const FrameId flyer =
            FrameCreate(m_frameId, 32, STORE_PAGE_CODE_FLYER, StoreFlyToCartProc, reinterpret_cast<uintptr_t>(&fly),
                        u"FlyToCart");
        // The flyer's create parameter is the address of this call's own record, which is gone
        // once Fly returns, so the flyer must copy what it needs while it is created.
        FrameSetLayer(flyer, 3);
    }
    int32_t OnPrepare(const FrameMsgHdr& hdr, FramePrepareRec* rec) {
        if (rec)
            Place(rec->elapsed);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const uint32_t word = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
            case STORE_MSG_CATEGORY_CHANGED:
                SetCategory(word);
                return 0;
            case STORE_MSG_ITEM_SHOW_DETAILS:
                SelectItem(word);
                return 0;
            case STORE_PAGE_MSG_RESET:
                // Set directly, so that a later change to the same category passes the equality
                // test in SetCategory. The shown item is kept.
                m_category = kNoCategory;
                m_list.target = 0;
                FrameSend(FrameGetChild(m_frameId, STORE_PAGE_CODE_LIST), STORE_CATEGORY_LIST_MSG_FILL,
                          reinterpret_cast<void*>(uintptr_t(kNoCategory)), nullptr);
                FrameBroadcast(STORE_MSG_PAGE_RESET, nullptr, nullptr);
                return 0;
            case STORE_PAGE_MSG_GET_STATE:
                // Reports the list's target, not its present position, so the answer does not
                // depend on how far the slide has come.
                if (out)
                    *static_cast<StoreCategoryPageState*>(out) = {m_category, m_shown, m_active, m_list.target};
                return 0;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t StoreCategoryListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CategoryList>(hdr, data, out);
}

FrameId StoreCategoryListContent(FrameId list) {
    return FrameGetChild(list, 0);
}

int32_t StoreCategoryPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CategoryPage>(hdr, data, out);
}
