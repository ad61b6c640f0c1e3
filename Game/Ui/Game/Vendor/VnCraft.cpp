// The crafter's page (see VnPages.h): the items the crafter makes in a
// list, each with the gold, skill points and materials one costs and
// whether the player can make one now; the chosen item in a detail pane
// with the quantity chooser; and the craft button, which hands over the
// gold and whole material stacks (smallest first) in one item request. The
// page keeps the material cache while it exists and tells only the entries
// whose formula uses a material when that material's stacks change.
// Items without a formula, or with a formula that cannot be used, are
// listed as not craftable.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnElementCache.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnImageLists.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/UiError.h"

#include <algorithm>

namespace {

constexpr uint32_t kTextHelp = 975, kTextCraft = 972, kTextClose = 967, kTextGold = 1043, kTextTooManyStacks = 976;
constexpr uint32_t kTextCostTip = 973, kTextCostTipShort = 974, kTextAmount = 2506, kTextSkillPoints = 69952;
constexpr uint32_t kTipStyles = 0x1000;
// Must stay the bit that CraftRows sets in its slot styles for a form; MaterialSlot tests it
// before it builds a tooltip.
constexpr uint32_t kSlotStyleTip = 0x2000;
constexpr uint32_t kListStyles = 0x18000;
// The highest bag number whose stacks count as carried: item broadcasts with a bag of 0 to 4 pass,
// later bags are ignored.
constexpr uint32_t kBagsCarried = 4;
constexpr VnPageReplyRule kReplies = {CHAR_TRANSACTION_CRAFT, VN_CRAFT_CODE_BOX, VN_SOUND_DONE};

// Counts the Evaluate calls of all entries together and is never reset, so a reader compares two
// readings.
uint64_t s_evaluations = 0;

uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}
// Stops at the largest 32-bit value where a plain cast would wrap: 3000000000 gold times 2 shows
// as 4294967295, not 1705032704. Used for display only; Craft refuses such an amount.
uint32_t Clip32(uint64_t v) {
    return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(v);
}

void SetCostTip(FrameId frame, uint32_t needed, uint32_t held, TextCodedString what) {
    TextBuffer tip;
    const TextCodedString coded = VnCraftCostTip(&tip, needed, held, what);
    // The size is in bytes and includes the terminating word, which TextCodedLength leaves out: 5
    // words are passed as 6 * sizeof(TextWord).
    FrameSetTooltip(frame, kTipStyles, UiTipProc, uintptr_t(coded), (TextCodedLength(coded) + 1) * sizeof(TextWord));
}

// One material row: the element's picture, and in the detail pane the
// number needed, red while the player holds fewer; in a form, a tooltip
// naming the material and how much is missing.
class MaterialSlot : public CtlInstance {
public:
    // Negative while there is no picture for the element; the picture frame is hidden then.
    int32_t m_image = -1;
    uint32_t m_needed = 0, m_held = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, 0, 0, CtlTextProc, 0, nullptr);
        // Held for the life of the slot, because VN_MATERIAL_MSG_SET fetches the list whenever it
        // sets a picture. OnDestroy releases it, and the two calls must stay paired.
        VnImageListAcquire(VN_ART_ELEMENTS);
        FrameCreate(hdr.frameId, 0, 1, CtlImageListProc, 0, nullptr);
    }
    void OnDestroy(const FrameMsgHdr&) { VnImageListRelease(VN_ART_ELEMENTS); }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(0, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)->SetDims({24, 16}, CLayout::DIMS_MIN);
        layout.AddFrame(1, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)->SetDims({16, 16}, CLayout::DIMS_FIXED);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == VN_MATERIAL_MSG_SET && data) {
            // Three words in fixed order: element, number needed, number held. CraftRows fills
            // them in the same order.
            const auto* v = static_cast<const uint32_t*>(data);
            m_image = VnElementImageIndex(v[0]);
            m_needed = v[1];
            m_held = v[2];
            const FrameId picture = FrameGetChild(m_frameId, 1);
            if (m_image >= 0)
                CtlImageListSetImage(picture, VnImageListGet(VN_ART_ELEMENTS), m_image);
            // Hiding matters when a slot is reused: the old image stays set in the frame if the
            // new element has none.
            FrameShow(picture, m_image >= 0);
            const FrameId text = FrameGetChild(m_frameId, 0);
            CtlTextSetCodedText(text, TextEncode(VN_TEXT_NUMBER, {TextParam::Num(TEXT_PARAM_NUM1, m_needed)}));
            // Holding exactly the number needed counts as enough.
            CtlTextSetColor(text, m_held < m_needed ? VN_COLOR_WARNING : VN_COLOR_LABEL);
            // Only values below VN_ELEMENT_KINDS are looked up by name; other elements get the
            // text for none.
            if (FrameTestStyles(m_frameId, kSlotStyleTip))
                SetCostTip(m_frameId, m_needed, m_held,
                           v[0] < VN_ELEMENT_KINDS ? ItemCliGetElementName(v[0]) : TextEncodeId(VN_TEXT_NONE));
            return 1;
        }
        // Reads back what the last set stored, in the order image, needed, held; the first word is
        // the image index, not the element.
        if (hdr.msgId == VN_MATERIAL_MSG_GET && out) {
            auto* v = static_cast<int32_t*>(out);
            v[0] = m_image;
            v[1] = int32_t(m_needed);
            v[2] = int32_t(m_held);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// The material rows of a formula, at most four.
class CraftRows : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // Translates the item styles of this frame into the style bits of the slots, which do not
        // see the parent's styles themselves.
        const uint32_t slotStyles = 0x301 | (FrameTestStyles(hdr.frameId, VN_ITEM_STYLE_DETAIL) ? 0x1000 : 0) |
                                    (FrameTestStyles(hdr.frameId, VN_ITEM_STYLE_FORM) ? 0x2000 : 0);
        // All slots are made once and hidden. VN_MATERIAL_MSG_SET then only fills and shows as
        // many as the formula has rows, so changing the item creates no frames.
        for (uint32_t i = 0; i < VN_CRAFT_ROWS_SHOWN; ++i)
            FrameShow(FrameCreate(hdr.frameId, slotStyles, i, VnMaterialSlotProc, 0, nullptr), false);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        for (uint32_t i = 0; i < VN_CRAFT_ROWS_SHOWN; ++i)
            layout.AddFrame(i, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)->SetDims({44, 18}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId != VN_MATERIAL_MSG_SET)
            return FrameCallBase(hdr, data, out);
        const auto* p = static_cast<const VnCraftRowsParam*>(data);
        // A missing parameter or formula counts as zero rows, which hides every slot and so clears
        // what the previous item showed.
        const size_t rows = p && p->formula ? p->formula->rows.size() : 0;
        for (uint32_t i = 0; i < VN_CRAFT_ROWS_SHOWN; ++i) {
            const FrameId slot = FrameGetChild(m_frameId, i);
            if (i >= rows) {
                FrameShow(slot, false);
                continue;
            }
            const VnCraftRow& row = p->formula->rows[i];
            // An element outside the cache's range is not looked up and counts as 0 held, so its
            // row turns red as soon as anything is needed.
            const uint32_t held = row.element < VN_ELEMENT_KINDS ? VnElementCacheGetTotal(row.element) : 0;
            // The needed number covers the whole chosen quantity and is clipped for display, since
            // a slot takes 32-bit words.
            const uint32_t v[3] = {row.element, Clip32(VnCraftNeeded(row, p->formulaCount, p->quantity)), held};
            FrameSend(slot, VN_MATERIAL_MSG_SET, const_cast<uint32_t*>(v), nullptr);
            FrameShow(slot, true);
        }
        return 1;
    }
};

// The craft entry: the costs of the chosen quantity and the limit the
// player's gold, skill points and materials allow.
class CraftItem : public VnItem {
public:
    // True also for a formula that was found but cannot be used; its costs are still shown.
    bool m_hasFormula = false;
    VnCraftFormula m_formula;
    uint32_t m_formulaCount = 0;
    // How many the player could make now; 0 means not craftable. Set by Evaluate alone.
    uint32_t m_limit = 0;
    // The state last reported, kept so that Evaluate can tell a change from a repeat.
    bool m_craftable = false;

    void CreateExtra() override {
        const uint32_t detail = IsDetail() ? uint32_t(VN_ITEM_STYLE_DETAIL) : 0u;
        FrameCreate(m_frameId, 0x20300, VN_CRAFT_ITEM_CODE_GOLD, VnGoldProc, 0, u"Gold");
        FrameCreate(m_frameId, 0x3300 | detail, VN_CRAFT_ITEM_CODE_FORMULA, VnCraftRowsProc, 0, u"Formula");
        FrameShow(FrameCreate(m_frameId, 0x301, VN_CRAFT_ITEM_CODE_SKILL_POINT, CtlTextProc, 0, u"SkillPoint"), false);
        if (IsDetail())
            FrameShow(FrameCreate(m_frameId, 0x301, VN_CRAFT_ITEM_CODE_QUANTITY, VnQuantityProc, 0, u"QuantityEdit"),
                      false);
        // Gold and stat changes reach each entry directly through these two registrations. Changes
        // of material stacks come from the page instead, as VN_CRAFT_ITEM_MSG_ELEMENT, after it
        // has updated the cache.
        FrameRegisterMsg(m_frameId, ITEM_BROADCAST_GOLD);
        FrameRegisterMsg(m_frameId, CHAR_MSG_STAT);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(VN_ITEM_CODE_IMAGE, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims(IsDetail() ? MathVec2{39, 48} : MathVec2{20, 24}, CLayout::DIMS_MIN);
        // From the right edge the gold, the material rows and the skill
        // points; the name takes what is left.
        layout.AddFrame(VN_CRAFT_ITEM_CODE_GOLD, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetDims({80, 14}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_CRAFT_ITEM_CODE_FORMULA, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetDims({VN_CRAFT_ROWS_SHOWN * 44.0f, 18}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_CRAFT_ITEM_CODE_SKILL_POINT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetDims({40, 18}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_ITEM_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(6, 0, 6, 0);
        layout.EndGroup();
        if (IsDetail()) {
            layout.AddFrame(VN_CRAFT_ITEM_CODE_QUANTITY, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
                ->SetDims({76, 32}, CLayout::DIMS_MIN);
            layout.AddFrame(VN_ITEM_CODE_DESC, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(4, 4, 4, 4);
        }
        layout.EndGroup();
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // A list entry has no chooser and stands for one piece. In the detail pane a chooser value of
    // 0 is raised to 1, so the costs shown are never those of nothing.
    uint32_t Quantity() const { return IsDetail() ? std::max<uint32_t>(VnQuantityGet(Child(VN_CRAFT_ITEM_CODE_QUANTITY)), 1) : 1; }

    void LoadFormula() {
        const uint32_t item = KnownItem();
        // Cleared before the lookup, so that an entry without an item or formula shows zero costs
        // and not those of the item before it.
        m_formula = VnCraftFormula{};
        m_formulaCount = 0;
        m_hasFormula = item && VnWorldGet().formula(item, &m_formula, &m_formulaCount);
        if (item && !m_hasFormula)
            LogWrite(LOG_ERROR, "Vendor: craftable item %u has no formula; shown as not craftable", item);
        else if (m_hasFormula && !VnCraftFormulaUsable(m_formula, m_formulaCount))
            LogWrite(LOG_ERROR, "Vendor: the formula of craftable item %u asks for nothing of a material; shown as "
                                "not craftable", item);
    }
    void ShowCosts() {
        const uint32_t quantity = Quantity();
        // The product is formed in 64 bits before it is clipped; in 32 bits it would already have
        // wrapped.
        FrameSend(Child(VN_CRAFT_ITEM_CODE_GOLD), VN_GOLD_MSG_SET,
                  reinterpret_cast<void*>(uintptr_t(Clip32(uint64_t(m_formula.gold) * quantity))), nullptr);
        const FrameId points = Child(VN_CRAFT_ITEM_CODE_SKILL_POINT);
        // Most of the row is filled only when points are asked for; otherwise the frame is hidden,
        // and its old text and tooltip do not matter.
        FrameShow(points, m_formula.skillPoints != 0);
        if (m_formula.skillPoints) {
            const uint32_t n = Clip32(uint64_t(m_formula.skillPoints) * quantity);
            CtlTextSetCodedText(points, TextEncode(VN_TEXT_NUMBER, {TextParam::Num(TEXT_PARAM_NUM1, n)}));
            const uint32_t free = VnWorldGet().stat(VN_STAT_FREE_SKILL_POINTS);
            CtlTextSetColor(points, free < n ? VN_COLOR_WARNING : VN_COLOR_LABEL);
            SetCostTip(points, n, free, TextEncodeId(kTextSkillPoints));
        }
        // Lives on the stack and points at m_formula, so the receiver has to read it during the
        // send, as CraftRows does, and must not keep the pointer.
        const VnCraftRowsParam rows{m_hasFormula ? &m_formula : nullptr, m_formulaCount, quantity};
        FrameSend(Child(VN_CRAFT_ITEM_CODE_FORMULA), VN_MATERIAL_MSG_SET, const_cast<VnCraftRowsParam*>(&rows), nullptr);
    }
    // Recomputes the limit from gold, skill points and cached materials, then fits the chooser to
    // it, then shows the costs, then reports to the page. Each step uses the result of the one
    // before.
    void Evaluate(bool newItem) {
        ++s_evaluations;
        const VnWorld& w = VnWorldGet();
        // Indexed by element. Only elements the formula names are looked up; the others stay 0.
        uint32_t totals[VN_ELEMENT_KINDS] = {};
        for (const VnCraftRow& row : m_formula.rows)
            if (row.element < VN_ELEMENT_KINDS)
                totals[row.element] = VnElementCacheGetTotal(row.element);
        const uint32_t item = KnownItem();
        // Item data is fetched only for a known item; without one the limit is 0 as well.
        const uint32_t flags = item ? w.data(item)->flags : 0;
        const VnCraftHoldings held{w.gold(), w.stat(VN_STAT_FREE_SKILL_POINTS), totals};
        m_limit = item ? VnCraftLimit(m_hasFormula ? &m_formula : nullptr, m_formulaCount, flags, held) : 0;
        if (IsDetail()) {
            const FrameId chooser = Child(VN_CRAFT_ITEM_CODE_QUANTITY);
            // Message 86 sets the chooser's maximum and 87 its value. The maximum is at least 1
            // even when nothing can be made, so the pane then shows what one piece costs.
            CtlSendMsg86(chooser, std::max<uint32_t>(m_limit, 1));
            // With a limit of 0 or 1 there is nothing to choose.
            FrameShow(chooser, m_limit > 1);
            if (newItem)
                CtlSendMsg87(chooser, 1);
        }
        // Has to follow the chooser messages, which may change the quantity without a
        // notification: with 5 chosen and the limit down to 3, the chooser is refitted first and
        // the costs match it.
        ShowCosts();
        const bool craftable = m_limit != 0;
        // A new item is reported even if the answer is the same as before, because the page
        // disables its button when a selection ends and enables it again only on this
        // notification.
        if (craftable != m_craftable || newItem) {
            m_craftable = craftable;
            if (IsDetail())
                FrameNotify(m_frameId, VN_ITEM_NOTIFY_AFFORDABLE, craftable ? 1 : 0, nullptr);
        }
    }
    void Refresh(bool newItem) override {
        VnItem::Refresh(newItem);
        // The formula depends on the item alone, so it is read again only for a new one, and
        // before Evaluate, which works from it.
        if (newItem)
            LoadFormula();
        Evaluate(newItem);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == VN_CRAFT_ITEM_CODE_QUANTITY && rec->notifyId == VN_QUANTITY_NOTIFY_CHANGED) {
            // The quantity changes what is shown as cost but not what the player can afford, so
            // the limit is not computed again.
            ShowCosts();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_CRAFT_ITEM_MSG_GET_QUANTITY:
            ASSERTMSG(out, "quantity");
            *static_cast<uint32_t*>(out) = Quantity();
            return 1;
        case VN_CRAFT_ITEM_MSG_GET_LIMIT:
            if (out)
                *static_cast<uint32_t*>(out) = m_limit;
            return 1;
        case VN_CRAFT_ITEM_MSG_ELEMENT:
            // The page sends this to all its entries; the ones whose formula does not use the
            // element drop out here without an evaluation.
            if (KnownItem() && VnCraftUsesElement(m_formula, Word(data)))
                Evaluate(false);
            return 1;
        case ITEM_BROADCAST_GOLD:
            if (KnownItem())
                Evaluate(false);
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_STAT:
            // Other stats do not enter the limit, so their changes cost no evaluation.
            if (KnownItem() && Word(data) == VN_STAT_FREE_SKILL_POINTS)
                Evaluate(false);
            return FrameCallBase(hdr, data, out);
        default:
            return VnItem::OnMessage(hdr, data, out);
        }
    }
};

class CraftPage : public CtlInstance {
public:
    // Set by Craft after a request has gone out, and passed by address to VnPageOnReply, which
    // handles the reply.
    bool m_waiting = false;
    std::vector<uint32_t> m_items;  // the list's entries

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_CRAFT, "service.service == CHAR_TRANSACTION_CRAFT");
        const FrameId f = hdr.frameId;
        VnPageSubscribeReplies(f);
        const uint32_t broadcasts[] = {UI_MSG_ITEM_ADDED, UI_MSG_ITEM_REMOVED, UI_MSG_ITEM_CHANGED, ITEM_BROADCAST_GOLD};
        for (uint32_t msg : broadcasts)
            FrameRegisterMsg(f, msg);
        // Must exist before the detail pane and the list entries below, whose Evaluate reads
        // material totals from it. OnDestroy is its counterpart.
        VnElementCacheCreate();
        CtlTextSetCodedText(FrameCreate(f, 0x40000, VN_CRAFT_CODE_HELP, CtlTextProc, 0, u"TxtHelp"),
                            TextEncodeId(kTextHelp));
        const FrameId goldInv = FrameCreate(f, 0xc000, VN_CRAFT_CODE_GOLD_INV, VnGoldProc, 0, u"GoldInv");
        FrameSend(goldInv, VN_GOLD_MSG_SET, reinterpret_cast<void*>(uintptr_t(VnWorldGet().gold())), nullptr);
        const FrameId goldText = FrameCreate(f, 0x10000, VN_CRAFT_CODE_GOLD_TEXT, CtlTextProc, 0, u"TxtGold");
        CtlTextSetCodedText(goldText, TextEncodeId(kTextGold));
        CtlTextSetColor(goldText, VN_COLOR_LABEL);
        const FrameId view = FrameCreate(f, 0x20000, VN_CRAFT_CODE_LIST, UiCtlViewProc, 0, u"ListItems");
        const FrameId list = CtlViewCreateContent(view, kListStyles, CtlFrameListProc, 0);
        FrameSubclass(list, CtlFrameListSelProc, 0);
        const FrameId detail =
            FrameCreate(f, VN_ITEM_STYLE_DETAIL | 1, VN_CRAFT_CODE_DETAIL, VnCraftItemProc, 0, u"Detail");
        // Shown only while an entry is selected.
        FrameShow(detail, false);
        const FrameId craft = FrameCreate(f, 0x40002, VN_CRAFT_CODE_CRAFT, UiCtlBtnProc, 0, u"BtnCraft");
        CtlBtnSetCodedText(craft, TextEncodeId(kTextCraft));
        // Stays disabled until the detail pane reports an item the player can make.
        FrameEnable(craft, false);
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_CRAFT_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        const VnWorld& w = VnWorldGet();
        for (uint32_t i = 0; i < service->count && service->items; ++i) {
            const uint32_t item = service->items[i];
            // Skips an id of 0, an item that does not validate, and an id already listed. The list
            // is keyed by item id, so a service offering 5, 5, 7 gets two entries, and m_items
            // stays in step with them.
            if (!item || !w.validate(item) || CtlFrameListGetItemFrameId(list, item))
                continue;
            CtlFrameListAddItem(list, 0, item, VnCraftItemProc, reinterpret_cast<uintptr_t>(&item));
            m_items.push_back(item);
        }
        FrameApplyForm(f, u"VnCraft");
    }
    void OnDestroy(const FrameMsgHdr&) { VnElementCacheDestroy(); }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_CRAFT_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 8, 8, 4);
        // Placed at the far end before the detail pane is, so the button row takes the bottom
        // edge, the pane sits above it and the list fills the rest.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_CRAFT_CODE_GOLD_TEXT, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)->SetMargins(8, 4, 4, 4);
        layout.AddFrame(VN_CRAFT_CODE_GOLD_INV, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({120, 22}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_CRAFT_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 8, 4);
        layout.AddFrame(VN_CRAFT_CODE_CRAFT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        layout.AddFrame(VN_CRAFT_CODE_DETAIL, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetDims({0, 155}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_CRAFT_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(8, 4, 8, 4);
        layout.EndGroup();
    }

    // Reads item and quantity from the detail pane but fetches the formula anew, checks that the
    // request can hold the numbers, gathers the material stacks and sends one request. Each early
    // return leaves m_waiting as it was and sends nothing.
    void Craft() {
        const FrameId detail = Child(VN_CRAFT_CODE_DETAIL);
        const uint32_t item = CtlSendMsg88Get(detail);
        // The button is enabled only by a detail pane with something to craft, so an item is
        // expected here.
        ASSERTMSG(item, "itemId");
        uint32_t quantity = 0;
        FrameSend(detail, VN_CRAFT_ITEM_MSG_GET_QUANTITY, nullptr, &quantity);
        const VnWorld& w = VnWorldGet();
        VnCraftFormula formula;
        uint32_t formulaCount = 0;
        // The count travels as one byte in the request below: 255 is the most it can hold, and 256
        // would arrive as 0.
        if (!w.validate(item) || !w.formula(item, &formula, &formulaCount) ||
            !VnCraftFormulaUsable(formula, formulaCount) || !quantity || quantity > 0xFF) {
            LogWrite(LOG_ERROR, "Vendor: item %u cannot be crafted %u times; nothing sent", item, quantity);
            return;
        }
        uint32_t gold = 0;
        // Unlike the display, which clips, this refuses a total that does not fit: a clipped
        // amount would not be the price.
        if (!VnGoldAmount(uint64_t(formula.gold) * quantity, &gold)) {
            LogWrite(LOG_ERROR, "Vendor: crafting %u of item %u costs more gold than a request holds", quantity, item);
            return;
        }
        std::vector<VnStack> stacks[VN_ELEMENT_KINDS];
        for (const VnCraftRow& row : formula.rows) {
            // Two rows may name the same element and then share one list. Gathering it a second
            // time would enter each stack twice and count its quantity double.
            if (!stacks[row.element].empty())
                continue;
            // The cursor starts at 0 and the walk ends when VnElementCacheEnum sets it to
            // VN_ELEMENT_ENUM_END. A returned 0 is skipped and does not end the walk.
            int32_t cursor = 0;
            while (cursor != VN_ELEMENT_ENUM_END)
                if (const uint32_t stack = VnElementCacheEnum(row.element, &cursor))
                    stacks[row.element].push_back({stack, w.quantity(stack)});
        }
        std::vector<uint32_t> items;
        if (VnCraftPickStacks(formula, formulaCount, quantity, stacks, &items) == VnCraftPick::TooManyStacks) {
            // The box has a fixed child code, so one left from an earlier attempt is destroyed
            // before the new one takes its place.
            if (const FrameId old = Child(VN_CRAFT_CODE_BOX))
                FrameDestroy(old);
            UiMessageBoxCreate(m_frameId, VN_CRAFT_CODE_BOX, TextEncodeId(kTextTooManyStacks), false, false);
            return;
        }
        const uint8_t expected[1] = {uint8_t(quantity)};
        // No quantities are given for the materials, since stacks are handed over whole; the
        // received list names one item with the count expected. Both lists point at locals, which
        // last until this function returns.
        const CharItemList given{gold, uint32_t(items.size()), items.data(), nullptr};
        const CharItemList received{0, 1, &item, expected};
        w.sendItemRequest(CHAR_TRANSACTION_CRAFT, given, received);
        m_waiting = true;
    }
    // The detail pane is told along with the list because it is a separate entry with its own
    // limit. Which entries recompute is left to each of them.
    void TellEntries(uint32_t element) {
        void* data = reinterpret_cast<void*>(uintptr_t(element));
        FrameSend(Child(VN_CRAFT_CODE_DETAIL), VN_CRAFT_ITEM_MSG_ELEMENT, data, nullptr);
        const FrameId list = VnCraftGetList(m_frameId);
        // Goes through m_items, the ids added in OnCreate, and finds each frame by id.
        for (uint32_t item : m_items)
            if (const FrameId entry = CtlFrameListGetItemFrameId(list, item))
                FrameSend(entry, VN_CRAFT_ITEM_MSG_ELEMENT, data, nullptr);
    }
    void OnItemBroadcast(uint32_t msgId, const uint32_t* words) {
        const VnWorld& w = VnWorldGet();
        uint32_t item = 0, changed = 0;
        // The words differ by message: a change carries the item first, while an arrival or
        // removal carries inventory, item and bag. Only the latter two are filtered by the
        // player's inventory and bag.
        if (msgId == UI_MSG_ITEM_CHANGED) {
            item = words[0];
            changed = VnElementCacheUpdate(item);
        } else if (words[0] == w.inventoryId() && words[2] <= kBagsCarried) {
            item = words[1];
            changed = msgId == UI_MSG_ITEM_ADDED ? VnElementCacheAdd(item) : VnElementCacheRemove(item);
        }
        // The cache returns 0 when the item made no difference to it, and then no entry has
        // anything to recompute.
        if (changed) {
            // The item may no longer validate, for instance after a removal, and its element
            // cannot be asked for then. VN_CRAFT_ELEMENT_ANY is sent in place of a specific one.
            const uint32_t element = w.validate(item) ? w.damageElement(item) : VN_CRAFT_ELEMENT_ANY;
            TellEntries(element < VN_ELEMENT_KINDS ? element : VN_CRAFT_ELEMENT_ANY);
        }
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const FrameId detail = Child(VN_CRAFT_CODE_DETAIL);
        switch (rec->childCode) {
        case VN_CRAFT_CODE_LIST:
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED) {
                // The notification's parameter is the list key. The entry is asked for its item,
                // and if it is not found the detail pane is given item 0.
                const FrameId entry = CtlFrameListGetItemFrameId(VnCraftGetList(m_frameId), uint32_t(rec->param));
                uint32_t item = 0;
                if (entry)
                    FrameSend(entry, VN_ITEM_MSG_GET_INFO, nullptr, &item);
                // The craft button is not touched here; the detail pane answers a new item with
                // VN_ITEM_NOTIFY_AFFORDABLE, handled below.
                FrameSend(detail, VN_ITEM_MSG_SET_ITEM, &item, nullptr);
                FrameShow(detail, true);
            } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_DESELECTED) {
                CtlSendMsg86NoData(detail);
                FrameShow(detail, false);
                // Comes after the detail pane is cleared, so that whatever the pane reports while
                // it is being cleared, the button ends up disabled.
                FrameEnable(Child(VN_CRAFT_CODE_CRAFT), false);
            } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
                // The list wraps a notification from one of its entries: the parameter points at
                // the entry's own record.
                const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
                if (inner && inner->notifyId == VN_ITEM_NOTIFY_DOUBLE_CLICK)
                    FrameSend(Child(VN_CRAFT_CODE_CRAFT), CTL_BTN_MSG_CLICK, nullptr, nullptr);
            }
            return 1;
        case VN_CRAFT_CODE_DETAIL:
            // The parameter is 1 or 0 as sent by CraftItem::Evaluate, and this is the one place in
            // the page that enables the button.
            if (rec->notifyId == VN_ITEM_NOTIFY_AFFORDABLE)
                FrameEnable(Child(VN_CRAFT_CODE_CRAFT), rec->param != 0);
            return 1;
        case VN_CRAFT_CODE_CRAFT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Craft();
            return 1;
        case VN_CRAFT_CODE_EXIT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case UI_MSG_TRANSACTION_FAILED:
        case UI_MSG_TRANSACTION_DONE:
            VnPageOnReply(m_frameId, hdr.msgId, data, kReplies, &m_waiting);
            break;
        case UI_MSG_ITEM_ADDED:
        case UI_MSG_ITEM_REMOVED:
        case UI_MSG_ITEM_CHANGED:
            // A broadcast without data has no words to read and is only passed on to the base.
            if (data)
                OnItemBroadcast(hdr.msgId, static_cast<const uint32_t*>(data));
            break;
        case ITEM_BROADCAST_GOLD:
            // The page's own display of the gold held; the entries get the same broadcast
            // themselves and recompute their limits.
            FrameSend(Child(VN_CRAFT_CODE_GOLD_INV), VN_GOLD_MSG_SET,
                      reinterpret_cast<void*>(uintptr_t(VnWorldGet().gold())), nullptr);
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnCraftProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CraftPage>(hdr, data, out);
}

int32_t VnCraftItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CraftItem>(hdr, data, out);
}

int32_t VnCraftRowsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CraftRows>(hdr, data, out);
}

// Builds the text in two steps: amount and name first, then that string inside the sentence. With
// 10 needed and 4 held the short form is used and names 6 missing; with 10 or more held only the
// cost is named.
TextCodedString VnCraftCostTip(TextBuffer* out, uint32_t needed, uint32_t held, TextCodedString what) {
    // Holds the inner string and must stay alive until the outer call has used it. The result is
    // written to the caller's buffer, which has to outlive its use.
    TextBuffer amount;
    const TextCodedString that = TextEncodeTo(
        &amount, kTextAmount, {TextParam::Num(TEXT_PARAM_NUM1, needed), TextParam::Coded(TEXT_PARAM_CODED1, what)});
    // The comparison also guards the subtraction, which would wrap if more were held than needed.
    if (held < needed)
        return TextEncodeTo(out, kTextCostTipShort, {TextParam::Coded(TEXT_PARAM_CODED1, that),
                                                     TextParam::Num(TEXT_PARAM_NUM1, needed - held)});
    return TextEncodeTo(out, kTextCostTip, {TextParam::Coded(TEXT_PARAM_CODED1, that)});
}

int32_t VnMaterialSlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<MaterialSlot>(hdr, data, out);
}

// The list is the content of the scrolling view and not a direct child of the page, so it is
// reached through the view. Returns 0 when the page has no view.
FrameId VnCraftGetList(FrameId page) {
    const FrameId view = FrameGetChild(page, VN_CRAFT_CODE_LIST);
    return view ? CtlViewGetContentFrame(view) : 0;
}

uint64_t VnCraftEvaluations() {
    return s_evaluations;
}
