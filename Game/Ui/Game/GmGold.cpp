// The gold display (see GmGold.h): number texts, coins, layout and the
// item client's gold broadcasts.
#include "Game/Ui/Game/GmGold.h"

#include <algorithm>

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/GmGoldAmount.h"

namespace {

// Shows an amount of gold as number texts beside coin images, which are child frames looked up by
// code. Creation, the set-amount message and followed item broadcasts go through Show, which
// updates texts, platinum visibility and colour and then requests a layout. Layout and measuring
// work from the children's shown state, so they agree with the last Show. The displays share a
// replaceable source of gold totals and a counted coin image list, which class registration
// acquires before instances use it.
constexpr uint32_t kTextStyles = 0xA8300, kCoinStyles = 0x300;
constexpr uint32_t kTextNumber = 4;
constexpr uint32_t kListFormat = 19, kListTexOp = 7, kListFlags = 18;
constexpr uint32_t kImagePlatinum = 0, kImageGold = 1;
constexpr float kCoinSize = 32, kPlatinumGap = 4, kTextRaise = -1;
// The instance's style bits are read through this mask, so a style that its code tests must be
// listed here.
constexpr uint32_t kStyles = GOLD_STYLE_LEFT | GOLD_STYLE_ALWAYS_PLATINUM | GOLD_STYLE_NO_DRAG | GOLD_STYLE_CARRIED |
                             GOLD_STYLE_STORAGE | GOLD_STYLE_AFFORD_CARRIED | GOLD_STYLE_AFFORD_ACCOUNT |
                             GOLD_STYLE_ONE_NUMBER;

const GmGoldSource kItemClient = {ItemCliGetGold, ItemCliGetStorageGold};
// Dereferenced without a null test; the setter keeps it pointing at a source.
const GmGoldSource* s_source = &kItemClient;
// Null while the user count is zero.
HFrameImageList s_coins = nullptr;
unsigned s_coinUsers = 0;

void SetTip(FrameId frameId, uint32_t textId) {
    const TextCodedString tip = TextEncodeId(textId);
    // The size is in bytes and covers one word more than the coded length: a length of 5 passes 6
    // words.
    FrameSetTooltip(frameId, 0, UiTipProc, uintptr_t(tip), (TextCodedLength(tip) + 1) * sizeof(TextWord));
}

class Gold : public CtlInstance {
public:
    // The amount last given to Show, kept for the get message and for recolouring.
    uint32_t m_amount = 0;
    uint32_t m_style = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        // The styles are read once, at creation; the rest of the class works from this copy.
        m_style = FrameTestStyles(f, kStyles);
        FrameSetMouseFlags(f, 0, 0xFFFFFFFF);
        FrameCreate(f, kTextStyles, GOLD_CODE_PLATINUM, CtlTextProc, 0, nullptr);
        FrameCreate(f, kTextStyles, GOLD_CODE_GOLD, CtlTextProc, 0, nullptr);
        // The suffix exists only in the one-number style, so other code must accept a zero child
        // for it.
        if (m_style & GOLD_STYLE_ONE_NUMBER)
            FrameCreate(f, kTextStyles, GOLD_CODE_SUFFIX, CtlTextProc, 0, nullptr);
        // Without an afford style Colour returns early, so the normal colour has to be set here.
        for (uint32_t code : {GOLD_CODE_PLATINUM, GOLD_CODE_GOLD, GOLD_CODE_SUFFIX}) {
            if (const FrameId text = Child(code))
                CtlTextSetColor(text, GOLD_COLOR_NORMAL);
        }
        if (const FrameId suffix = Child(GOLD_CODE_SUFFIX))
            CtlTextSetCodedText(suffix, TextEncodeId(GOLD_TEXT_SUFFIX));
        // Dragging coins needs the drag-model frame, which the toolkit does
        // not have yet: the coins only show and explain themselves.
        const FrameId platinum = FrameCreate(f, kCoinStyles, GOLD_CODE_PLATINUM_COIN, CtlImageListProc, 0, nullptr);
        CtlImageListSetImage(platinum, s_coins, kImagePlatinum);
        SetTip(platinum, GOLD_TEXT_TIP_PLATINUM);
        const FrameId gold = FrameCreate(f, kCoinStyles, GOLD_CODE_GOLD_COIN, CtlImageListProc, 0, nullptr);
        CtlImageListSetImage(gold, s_coins, kImageGold);
        SetTip(gold, GOLD_TEXT_TIP_GOLD);

        // Carried wins if both styles are set. The starting amount is read from the source, and
        // the broadcasts bring later changes. With neither style the amount stays 0 until a set
        // message.
        if (m_style & GOLD_STYLE_CARRIED) {
            FrameRegisterMsg(f, ITEM_MSG_GOLD);
            m_amount = s_source->carried();
        } else if (m_style & GOLD_STYLE_STORAGE) {
            FrameRegisterMsg(f, ITEM_MSG_STORAGE_GOLD);
            m_amount = s_source->storage();
        }
        // The afford colour depends on the player's totals, so it needs these broadcasts even when
        // the displayed amount is a fixed one. The account style listens to both totals.
        if (m_style & (GOLD_STYLE_AFFORD_CARRIED | GOLD_STYLE_AFFORD_ACCOUNT))
            FrameRegisterMsg(f, ITEM_MSG_GOLD);
        if (m_style & GOLD_STYLE_AFFORD_ACCOUNT)
            FrameRegisterMsg(f, ITEM_MSG_STORAGE_GOLD);
        // Comes last, because it writes to the children created above.
        Show(m_amount);
    }

    void Show(uint32_t amount) {
        // Stored before Colour runs, which compares this amount with the totals.
        m_amount = amount;
        const GmGoldShown shown = GmGoldShow(amount, m_style);
        FrameShow(Child(GOLD_CODE_PLATINUM), shown.platinumShown);
        FrameShow(Child(GOLD_CODE_PLATINUM_COIN), shown.platinumShown);
        CtlTextSetCodedText(Child(GOLD_CODE_GOLD), TextEncode(kTextNumber, {TextParam::Num(TEXT_PARAM_NUM1, shown.gold)}));
        // The platinum text is set even while hidden, so it is current whenever it is shown.
        CtlTextSetCodedText(Child(GOLD_CODE_PLATINUM),
                            TextEncode(kTextNumber, {TextParam::Num(TEXT_PARAM_NUM1, shown.platinum)}));
        Colour();
        // New digits or a change in platinum visibility alter the widths, so the pieces must be
        // placed again.
        FrameInvalidateLayout(m_frameId);
    }

    void Colour() {
        if (!(m_style & (GOLD_STYLE_AFFORD_CARRIED | GOLD_STYLE_AFFORD_ACCOUNT)))
            return;
        // Both totals are fetched afresh on each call, so a broadcast needs to carry nothing for
        // the recolouring.
        const uint32_t color = GmGoldColor(m_amount, m_style, s_source->carried(), s_source->storage());
        for (uint32_t code : {GOLD_CODE_PLATINUM, GOLD_CODE_GOLD, GOLD_CODE_SUFFIX}) {
            if (const FrameId text = Child(code))
                CtlTextSetColor(text, color);
        }
    }

    // A missing or hidden child takes no room, which lets layout and measuring add up pieces
    // without testing them.
    float Width(uint32_t code) const {
        const FrameId child = Child(code);
        return child && FrameIsShown(child) ? std::max(FrameMeasureUnconstrained(child).x, 0.0f) : 0.0f;
    }
    // The child's visibility, set by Show, serves as the flag.
    bool PlatinumShown() const { return FrameIsShown(Child(GOLD_CODE_PLATINUM)); }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Coins are square, up to 32 units: a client 20 high gives coins of 20 x 20.
        const float s = std::min(rec->clientHeight, kCoinSize);
        const auto place = [&](uint32_t code, float x, float width) {
            if (const FrameId child = Child(code)) {
                const bool text = code != GOLD_CODE_GOLD_COIN && code != GOLD_CODE_PLATINUM_COIN;
                FrameSetRect(child, {x, text ? kTextRaise : 0.0f}, {width, s});
            }
        };
        // Right-aligned pieces from the right edge leftwards, left-aligned
        // ones from the left edge rightwards.
        const bool left = m_style & GOLD_STYLE_LEFT;
        // Listed from the right edge leftwards; 0xFFFFFFFF marks the gap between the gold and
        // platinum groups. Left alignment walks the same list backwards, so the reading order
        // stays the same.
        const uint32_t order[] = {GOLD_CODE_SUFFIX, GOLD_CODE_GOLD_COIN, GOLD_CODE_GOLD, 0xFFFFFFFF,
                                  GOLD_CODE_PLATINUM_COIN, GOLD_CODE_PLATINUM};
        // Right-aligned in a client of 200 x 40 with no suffix, a gold text 50 wide and a platinum
        // text 20 wide: gold coin at 168, gold text at 118, gap down to 114, platinum coin at 82,
        // platinum text at 62.
        float x = left ? 0.0f : rec->clientWidth;
        const auto step = [&](uint32_t code) {
            if (code == 0xFFFFFFFF) {
                x += left ? kPlatinumGap : -kPlatinumGap;
                return;
            }
            const bool coin = code == GOLD_CODE_GOLD_COIN || code == GOLD_CODE_PLATINUM_COIN;
            const float width = coin ? s : Width(code);
            // A rectangle is placed by its left edge, so going leftwards the width comes off
            // before placing, and going rightwards it is added after.
            if (!left)
                x -= width;
            place(code, x, width);
            if (left)
                x += width;
        };
        if (left) {
            for (auto it = std::rbegin(order); it != std::rend(order); ++it)
                if (PlatinumShown() || (*it != GOLD_CODE_PLATINUM && *it != GOLD_CODE_PLATINUM_COIN))
                    step(*it);
        } else {
            for (uint32_t code : order)
                if (PlatinumShown() || (code != GOLD_CODE_PLATINUM && code != GOLD_CODE_PLATINUM_COIN))
                    step(code);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base runs first, because the desired size is overwritten below.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        // With no positive height available the full coin size of 32 is assumed.
        const float s = rec->availableHeight > 0 ? std::min(rec->availableHeight, kCoinSize) : kCoinSize;
        // A gold text of 50 and a platinum text of 20 with coins of 32 and no suffix need 50 + 32
        // + 20 + 32 + 4 = 138.
        float width = Width(GOLD_CODE_GOLD) + s + Width(GOLD_CODE_SUFFIX);
        if (PlatinumShown())
            width += Width(GOLD_CODE_PLATINUM) + s + kPlatinumGap;
        float height = s;
        // Text taller than the coin raises the height; shorter text leaves it at the coin size.
        for (uint32_t code : {GOLD_CODE_PLATINUM, GOLD_CODE_GOLD, GOLD_CODE_SUFFIX}) {
            const FrameId child = Child(code);
            if (child && FrameIsShown(child))
                height = std::max(height, FrameMeasureUnconstrained(child).y);
        }
        rec->desired[0] = width;
        rec->desired[1] = height;
        return result;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case GOLD_MSG_SET_AMOUNT:
            // The amount travels in the data pointer's own value, so the pointer is not
            // dereferenced.
            Show(uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        case GOLD_MSG_GET_AMOUNT:
            if (out)
                *static_cast<uint32_t*>(out) = m_amount;
            return 1;
        case ITEM_MSG_GOLD:
        case ITEM_MSG_STORAGE_GOLD: {
            // Same precedence as at creation: with both styles set, a storage broadcast does not
            // replace the carried amount.
            const bool followed = hdr.msgId == ITEM_MSG_GOLD ? (m_style & GOLD_STYLE_CARRIED)
                                                             : (m_style & GOLD_STYLE_STORAGE) &&
                                                                   !(m_style & GOLD_STYLE_CARRIED);
            // The new total is the second 32-bit word of the broadcast. One that is not followed,
            // or has no data, can still change what is affordable, so it leads to a recolour.
            if (followed && data)
                Show(static_cast<const uint32_t*>(data)[1]);
            else
                Colour();
            return FrameCallBase(hdr, data, out);
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t GmGoldProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    // Ties the coin images to the class registration, so displays share one list instead of
    // loading their own.
    case FRAME_MSG_CLASS_REGISTER:
        GmGoldCoinsAcquire();
        return 1;
    case FRAME_MSG_CLASS_UNREGISTER:
        GmGoldCoinsRelease();
        return 1;
    default:
        return CtlInstanceProc<Gold>(hdr, data, out);
    }
}

uint32_t GmGoldGetAmount(FrameId frameId) {
    // Remains 0 if the frame does not answer the message.
    uint32_t amount = 0;
    FrameSend(frameId, GOLD_MSG_GET_AMOUNT, nullptr, &amount);
    return amount;
}

HFrameImageList GmGoldCoinsAcquire() {
    // Only the step from zero users to one loads the images; later callers get the same list, and
    // each call needs its own release.
    if (!s_coinUsers++) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdStreamToPath(GOLD_ART_COINS, 0, path);
        // The 64 x 32 sheet holds two cells of 32 x 32, matching the platinum index 0 and the gold
        // index 1.
        s_coins = FrameImageListCreate(kListFormat, kListTexOp, kListFlags, {32, 32}, {64, 32}, path, 2);
    }
    return s_coins;
}

void GmGoldCoinsRelease() {
    // A release without an acquire would wrap the unsigned count around to its maximum.
    ASSERT(s_coinUsers);
    if (!--s_coinUsers) {
        FrameImageListClose(s_coins);
        // Cleared so that the getter returns null rather than a closed handle.
        s_coins = nullptr;
    }
}

// Lends the list without counting a user, so the handle is good only while some acquirer still
// holds it.
HFrameImageList GmGoldCoins() {
    return s_coins;
}

const GmGoldSource& GmGoldGetSource() {
    return *s_source;
}

// Only the pointer is kept, so the source must outlive its use here; null goes back to the item
// client. Existing displays are not refreshed by the switch itself.
void GmGoldSetSource(const GmGoldSource* source) {
    s_source = source ? source : &kItemClient;
}
