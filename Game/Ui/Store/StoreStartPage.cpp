// The store's start page, promotion banner and promotion page (see
// StoreStartPage.h).
#include "Game/Ui/Store/StoreStartPage.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Store/StoreCartList.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreListing.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/Store/StoreTile.h"
#include "Game/Ui/UiSound.h"

#include <iterator>

namespace {

using Ui::CLayout;

constexpr uint32_t kTextWelcome = 73491, kTextUpgrades = 73495;
constexpr uint32_t kWhite = 0xFFFFFFFF, kGold = 0xFFFFBA00;
constexpr float kHalfLine = 8, kBannerHeight = 160, kTile = 150;

// Text ids and a picture file id; a 0 in a field means the banner leaves that part out.
struct PromotionRow {
    uint32_t title, subtitle, picture;
};
// Title, subtitle and picture by promotion id (0: none).
constexpr PromotionRow kPromotions[] = {
    {0, 0, 337049},         {78769, 78771, 347722}, {80948, 80949, 341300}, {78770, 78772, 0},
    {0, 88095, 352364},     {0, 88928, 353690},     {0, 89037, 354847},     {0, 90035, 357498},
    {0, 92286, 361133},     {0, 92295, 368340},     {93367, 92304, 353690}, {0, 93056, 365004},
    {0, 94066, 369093},     {0, 94706, 369569},     {0, 94706, 369567},     {0, 94706, 369559},
    {94703, 94699, 369565}, {94704, 94699, 369563}, {94705, 94699, 369561}, {0, 96305, 371688},
    {0, 97690, 373561},     {0, 97841, 375812},
};

// Stretches the whole image over the whole frame: dims is both the size of the art and the size of
// the piece taken from it, starting at 0, 0.
void DrawFileArt(FrameId frame, uint32_t fileId, FrameArtDims dims, const FrameRepaintRec& rec) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    FrameAddArtModel(frame, {0, 0, rec.width, rec.height}, path, dims, {0, 0}, {float(dims.x), float(dims.y)}, 7, 0,
                     0, nullptr);
}

FrameId MakeText(FrameId parent, uint32_t code, uint32_t styles, TextCodedString text, uint32_t color,
                 const char16_t* name) {
    const FrameId frame = FrameCreate(parent, styles, code, CtlTextProc, 0, name);
    CtlTextSetCodedText(frame, text);
    CtlTextSetColor(frame, color);
    // The texts give up their mouse flags, while the frames that hold them switch the default ones
    // on. Click handling sits in those parents, not in the texts.
    FrameSetMouseFlags(frame, 0, 0xFFFFFFFFu);
    return frame;
}

// Shows one promotion, fixed at creation, and reports a click to its parent as notify 7. It does
// not know which offer is behind the promotion; StartPage keeps that.
class Banner : public CtlInstance {
public:
    uint32_t m_promotion = 0;

    // Null for an id past the end of kPromotions, so each user has to handle a banner without a
    // row. The table covers ids 0 to 21.
    const PromotionRow* Row() const { return m_promotion < std::size(kPromotions) ? &kPromotions[m_promotion] : nullptr; }
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t promotion) {
        m_promotion = uint32_t(promotion);
        const FrameId f = hdr.frameId;
        const PromotionRow* row = Row();
        // Promotions 13-18 and those past the table show a gold subtitle.
        const bool gold = !row || (m_promotion >= 13 && m_promotion <= 18);
        // The title child exists only when the row names one: promotion 4 gets a subtitle alone,
        // promotion 0 neither text.
        if (row && row->title)
            MakeText(f, STORE_BANNER_CODE_TITLE, 0x300, TextEncodeId(row->title), kWhite, u"TxtTitle");
        // A promotion past the table still gets a subtitle, the one that rows 13 to 15 use, in
        // gold and with no title or picture.
        const uint32_t subtitle = row ? row->subtitle : 94706;
        if (subtitle)
            MakeText(f, STORE_BANNER_CODE_SUBTITLE, 0x20300, TextEncodeId(subtitle), gold ? kGold : kWhite,
                     u"TxtSubtitle");
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        layout.AddFrame(STORE_BANNER_CODE_TITLE, CLayout::PLACE_FAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(kHalfLine * 4, 0, kHalfLine * 4, kHalfLine);
        layout.AddFrame(STORE_BANNER_CODE_SUBTITLE, CLayout::PLACE_FAR, CLayout::PLACE_NEAR, true)
            ->SetMargins(kHalfLine * 4, kHalfLine, kHalfLine * 4, 0);
        layout.EndGroup();
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // Rows with picture 0, such as promotion 3, and ids past the table paint no art, and the
        // texts stand alone.
        if (rec && (rec->layers & 1) && Row() && Row()->picture)
            DrawFileArt(m_frameId, Row()->picture, {1024, 256}, *rec);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0) {
            // StartPage matches this id 7 together with the banner's child code. The promotion
            // goes along as the value, but StartPage acts on its own stored item.
            FrameNotify(m_frameId, 7, m_promotion, nullptr);
            UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Without an out pointer the query is not answered here and goes to the base like other
        // messages.
        if (hdr.msgId == STORE_BANNER_MSG_GET_PROMOTION && out) {
            *static_cast<uint32_t*>(out) = m_promotion;
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// The header over the featured row: a click opens the upgrades.
int32_t HeaderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // A plain frame procedure with no instance behind it, as the header keeps no state. Anything
    // but a press of button 0 goes to the base.
    if (hdr.msgId == FRAME_MSG_MOUSE_DOWN && data && static_cast<const FrameMouseRec*>(data)->button == 0) {
        // The category number is passed as the pointer value. It is 1, the same category the
        // featured row below is filled from.
        FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// Places the tiles side by side from the left edge, each 150 wide and as tall as the row: x0, x0 +
// 150, x0 + 300. Nothing wraps or shrinks, so the width needed grows with the number of tiles.
int32_t RowLayout(const std::vector<FrameId>& items, const FrameLayoutRec& layout) {
    float x = layout.x0;
    for (FrameId item : items) {
        FrameSetRect(item, {x, layout.y0}, {kTile, layout.y1 - layout.y0});
        x += kTile;
    }
    return 0;
}

// Puts the welcome text, banner, upgrades header and featured tiles in one column. The cart is
// read only while the page is created, so a later change of region or rights does not alter a page
// that already exists.
class StartPage : public CtlInstance {
public:
    // Stands when there is no cart: promotion 12 with no item to open. The item is kept because
    // the banner's click reports only the promotion.
    StoreBanner m_banner = {12, STORE_NO_ITEM};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId welcome = FrameCreate(f, 0x20300, STORE_START_CODE_WELCOME, CtlTextMlProc, 0, u"TxtWelcome");
        CtlTextMlSetCodedText(welcome, TextEncodeId(kTextWelcome));
        CtlTextMlSetThirdColor(welcome, kWhite);
        const CShopCart* cart = StoreFindCart();
        // Has to come before the banner is created, since the promotion is handed over as its
        // creation parameter.
        if (cart)
            m_banner = StoreChooseBanner(cart->TestStoreFlags(0xFFFFFFFF), cart->RightsEx());
        FrameCreate(f, 0x300, STORE_START_CODE_BANNER, StorePromoBannerProc, m_banner.promotion, u"Banner");
        const FrameId header = FrameCreate(f, 0x300, STORE_START_CODE_HEADER, HeaderProc, 0, u"Header");
        MakeText(header, 0, 0x300, TextEncodeId(kTextUpgrades), kWhite, u"TxtHeader");
        FrameSetMouseFlags(header, FRAME_MOUSE_DEFAULT, 0);
        const FrameId row = FrameCreate(f, 0x300, STORE_START_CODE_ROW, CtlFrameListProc, 0, u"Featured");
        // Set before the first item is added, so the tiles are laid out by RowLayout from the
        // start.
        CtlFrameListSetLayoutFunc(row, RowLayout);
        // Without a cart there is no region to list for, and the row stays empty.
        if (cart) {
            uint32_t code = 0;
            for (uint32_t index : StoreListCategory(1, cart->Region())) {
                // code is both the tile's child code and the number of tiles so far, so the test
                // before adding stops the row at STORE_START_FEATURED tiles. A shorter category
                // just gives fewer.
                if (code == STORE_START_FEATURED)
                    break;
                CtlFrameListAddItem(row, STORE_TILE_STYLE_COLUMN | 0x300, code++, StoreTileProc, index);
            }
        }
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(STORE_START_CODE_WELCOME, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kHalfLine, kHalfLine, kHalfLine, kHalfLine);
        // The banner and the header have fixed heights of 160 and 28; the featured row fills what
        // the column has left.
        layout.AddFrame(STORE_START_CODE_BANNER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetDims({0, kBannerHeight}, CLayout::DIMS_FIXED);
        layout.AddFrame(STORE_START_CODE_HEADER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetDims({0, 28}, CLayout::DIMS_FIXED);
        layout.AddFrame(STORE_START_CODE_ROW, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(kHalfLine, kHalfLine, kHalfLine, kHalfLine);
        layout.EndGroup();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == STORE_START_CODE_BANNER && rec->notifyId == 7) {
            // The item is checked against the table size before the lookup, so an index past the
            // offers opens nothing. The click still counts as handled and returns 1.
            const ConstStoreOffer* offer =
                m_banner.item < CONST_STORE_OFFERS ? ConstStoreGetData(m_banner.item) : nullptr;
            if (offer) {
                // The offer's category is broadcast first and the item second; both travel as
                // values in the data pointer.
                FrameBroadcast(STORE_MSG_SET_CATEGORY,
                               reinterpret_cast<void*>(uintptr_t(ConstStoreOfferCategory(*offer))), nullptr);
                FrameBroadcast(STORE_MSG_ITEM_SHOW_DETAILS, reinterpret_cast<void*>(uintptr_t(m_banner.item)),
                               nullptr);
            }
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

// One text of the promotion page: its child code, a text id for each currency 0 to 3, and the
// frame styles it is created with.
struct PromoTextRow {
    uint32_t child;
    uint32_t byCurrency[4];
    uint32_t styles;
};
// The one source for the page: OnCreate makes a text per row, BuildLayout stacks them in this
// order, and StorePromoText looks ids up here. Only children 7 and 13 differ by currency: child 7
// shows 75240 for currencies 0 and 1, 75241 for 2 and 75242 for 3.
constexpr PromoTextRow kPromoTexts[] = {
    {5, {63737, 63737, 63737, 63737}, 0x24300}, {6, {75236, 75236, 75236, 75236}, 0x4300},
    {7, {75240, 75240, 75241, 75242}, 0x4300},  {8, {63494, 63494, 63494, 63494}, 0x300},
    {9, {63611, 63611, 63611, 63611}, 0x300},   {10, {63728, 63728, 63728, 63728}, 0x300},
    {11, {63729, 63729, 63729, 63729}, 0x300},  {12, {63438, 63438, 63438, 63438}, 0x300},
    {13, {63731, 63731, 63732, 63733}, 0x300},  {14, {63730, 63730, 63730, 63730}, 0x300},
    {15, {63736, 63736, 63736, 63736}, 0x300},  {16, {63735, 63735, 63735, 63735}, 0x300},
};

// A static page of texts over a picture. The currency is read once in OnCreate, so the page has to
// be created again to show another currency's texts.
class PromoPage : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const CShopCart* cart = StoreFindCart();
        // Without a cart the texts of currency 0 are used.
        const uint32_t currency = cart ? cart->Currency() : 0;
        for (const PromoTextRow& row : kPromoTexts)
            MakeText(hdr.frameId, row.child, row.styles, TextEncodeId(StorePromoText(row.child, currency)), kWhite,
                     u"TxtPromo");
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_DEFAULT, 0);
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginColumn(CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
        for (const PromoTextRow& row : kPromoTexts)
            layout.AddFrame(row.child, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
                ->SetMargins(kHalfLine * 4, kHalfLine / 2, kHalfLine * 4, kHalfLine / 2);
        layout.EndGroup();
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (rec && (rec->layers & 1))
            DrawFileArt(m_frameId, 327189, {256, 256}, *rec);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Any press of button 0 on the page plays the sound and is consumed, but only one on the
    // heading notifies the parent.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0) {
            UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            // The heading goes back to the start page.
            const MathRect heading = FrameGetOuterRect(FrameGetChild(m_frameId, STORE_PROMO_CODE_HEADING));
            const MathRect page = FrameGetOuterRect(m_frameId);
            // The click is relative to the page, while both rects are outer ones, so the page's
            // origin is added before comparing. With the page at x 100, a click at 40 is tested as
            // 140.
            const float x = page.x0 + rec->x, y = page.y0 + rec->y;
            // Left and top edges count as inside, right and bottom edges do not.
            if (x >= heading.x0 && x < heading.x1 && y >= heading.y0 && y < heading.y1)
                FrameNotify(m_frameId, 7, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

}  // namespace

// A currency of 4 or more falls back to column 0 instead of reading past the row, so child 13 with
// currency 9 gives 63731. A child that is not in the table gives 0.
uint32_t StorePromoText(uint32_t child, uint32_t currency) {
    for (const PromoTextRow& row : kPromoTexts)
        if (row.child == child)
            return row.byCurrency[currency < 4 ? currency : 0];
    return 0;
}

int32_t StoreStartPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<StartPage>(hdr, data, out);
}
int32_t StorePromoBannerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Banner>(hdr, data, out);
}
int32_t StorePromoPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<PromoPage>(hdr, data, out);
}
