// The equipment panel and the visibility modes (see InvEquipment.h).
#include "Game/Ui/Game/Inventory/InvEquipment.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Engine/Controls/CtlBtn.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenu.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/UiPlaces.h"

#include <iterator>

namespace {

// Shows one character's equipment in nine slots, turns drops on them into use requests, and
// translates bit groups of a visibility word to and from menu modes. INV_EQUIP_MSG_SELECT sets the
// agent and its inventory, which decide what Refresh reads, which children show and whom a drop
// serves. A drop changes no slot itself: OnNotify broadcasts a request, and the slots follow when
// an item broadcast reaches OnMessage. The visibility functions work from the constant kParts
// table and use no panel state.
constexpr uint32_t kEmptyBackground[INV_EQUIP_SLOTS] = {6, 7, 1, 3, 0, 5, 2, 14, 9};
constexpr const char16_t* kSlotNames[INV_EQUIP_SLOTS] = {u"PrimaryHand", u"SecondaryHand", u"ChestArmor",
                                                         u"LegArmor",    u"Helm",          u"Boots",
                                                         u"Gloves",      u"Costume1",      u"Costume2"};
// Children only the player's own panel shows.
constexpr uint32_t kCodeCostume1 = INV_EQUIP_CODE_FIRST + 7, kCodeCostume2 = INV_EQUIP_CODE_FIRST + 8;
// These are codes 1, 10 and 11, as costume slots 7 and 8 are counted from the first slot code, 3.
constexpr uint32_t kOwnOnly[] = {INV_EQUIP_CODE_SETS, kCodeCostume1, kCodeCostume2};
constexpr uint32_t kTextSets = 1160;
constexpr uint32_t kNotifySets = 7;
constexpr uint32_t kSlotHands = 2;  // slots 0 and 1 are the hands
// Where each slot stands: columns either side of the figure, rows from the top.
constexpr struct {
    // The column indexes kColumnX and so must stay below 3; the row counts steps of kRowStep
    // downward. Slot 3 at {0, 3} is the fourth slot of the left column.
    uint32_t column, row;
} kPlace[INV_EQUIP_SLOTS] = {{2, 0}, {2, 1}, {0, 1}, {0, 3}, {0, 0}, {0, 4}, {0, 2}, {2, 2}, {2, 3}};
constexpr float kColumnX[3] = {4, 86, 168};
constexpr float kRowStep = 50;
// The 50 is kRowStep written out, so the two change together: five rows and a margin of 4 make
// 254.
constexpr float kPanelWidth = 211, kPanelHeight = 5 * 50 + 4;
constexpr float kMenuSize = 23;
constexpr uint32_t kTemplateTypeEquip = 1;

struct VisibilityPart {
    uint32_t bits;
    // Entry i of modes belongs to entry i of values; reordering one list alone would pair modes
    // with the wrong bits.
    uint32_t modes[INV_VISIBILITY_MODES];
    // These stand at their place in the whole word, unshifted, so each must lie within bits.
    uint32_t values[INV_VISIBILITY_MODES];
};
// Each part owns two bits, and the four together fill the low byte. Mode numbers differ by part:
// cleared bits mean mode 6 for part 0 but mode 3 for the others.
constexpr VisibilityPart kParts[INV_VISIBILITY_PARTS] = {
    {0x3, {0, 2, 5, 6}, {0x3, 0x1, 0x2, 0}},
    {0xC, {0, 2, 4, 3}, {0xC, 0x4, 0x8, 0}},
    {0x30, {1, 2, 4, 3}, {0x30, 0x10, 0x20, 0}},
    {0xC0, {1, 2, 4, 3}, {0xC0, 0x40, 0x80, 0}},
};

class Panel : public CtlInstance {
public:
    // Zero while nobody is selected; agent queries then go unanswered and drops make no request.
    uint32_t m_agent = 0;
    uint32_t m_inventory = 0;
    // What each slot was last given, which may lag behind the world. RefreshItem needs it to find
    // the slot an item has just left.
    uint32_t m_equipped[INV_EQUIP_SLOTS] = {};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameSetMouseFlags(hdr.frameId, 0, FRAME_MOUSE_DEFAULT);
        const FrameId sets = FrameCreate(hdr.frameId, 0x40000, INV_EQUIP_CODE_SETS, UiCtlBtnProc, 0,
                                         u"ConfigEquipSets");
        CtlBtnSetCodedText(sets, TextEncodeId(kTextSets));
        // The equipment templates' menu, hidden from a player without the
        // account's template flag.
        const bool templates = TemplatesWorldGet().playerFlag11();
        // The child is created even when hidden, so lookups by code still find it. The flag is
        // read once here; a panel that already exists does not follow a later change.
        const FrameId menu = FrameCreate(hdr.frameId, templates ? 0u : uint32_t(FRAME_STYLE_HIDDEN), INV_EQUIP_CODE_TEMPLATES,
                                         TemplatesStorageMenuProc, 0, u"SaveLoad");
        FrameSend(menu, TEMPLATES_STORAGE_MENU_MSG_SET_TYPE, reinterpret_cast<void*>(uintptr_t(kTemplateTypeEquip)),
                  nullptr);
        for (uint32_t n = 0; n < INV_EQUIP_SLOTS; ++n) {
            const FrameId slot = InvSlotCreate(hdr.frameId, 0, INV_EQUIP_CODE_FIRST + n, kSlotNames[n]);
            // The mask is the slot's own bit, so slot 3 takes 0x8; Refresh tests the same bit for
            // the lock.
            InvSlotSetEquipMask(slot, 1u << n);
            InvSlotSetBackground(slot, kEmptyBackground[n]);
        }
        // The agent query is listed because others broadcast it; the select message is sent
        // straight to the panel and needs no registration.
        static const uint32_t kFollowed[] = {ITEM_MSG_EQUIPPED, ITEM_MSG_UNEQUIPPED, ITEM_MSG_CHANGED,
                                             UI_MSG_INV_QUERY_AGENT};
        for (uint32_t msg : kFollowed)
            FrameRegisterMsg(hdr.frameId, msg);
    }
    void Select(uint32_t agent) {
        // Selecting the same agent again refreshes nothing; later changes arrive through the item
        // broadcasts.
        if (agent == m_agent)
            return;
        const GmItemWorld& g = GmItemWorldGet();
        // Agent and inventory must both be set before the loop below, since Refresh reads the
        // inventory directly and the agent through IsHero.
        m_agent = agent;
        m_inventory = agent ? GmItemGetAgentInventoryId(agent) : 0;
        // Agent 0 does not count as own, so clearing the selection hides these children too.
        const bool own = agent && agent == g.controlledAgent();
        for (uint32_t code : kOwnOnly)
            if (const FrameId child = FrameGetChild(m_frameId, code))
                FrameShow(child, own);
        for (uint32_t n = 0; n < INV_EQUIP_SLOTS; ++n)
            Refresh(n);
        if (const FrameId menu = FrameGetChild(m_frameId, INV_EQUIP_CODE_TEMPLATES))
            FrameSend(menu, TEMPLATES_STORAGE_MENU_MSG_SET_AGENT, reinterpret_cast<void*>(uintptr_t(agent)), nullptr);
    }
    bool IsHero() const { return m_agent && m_agent != GmItemWorldGet().controlledAgent(); }
    // Reads the slot afresh from the world and pushes item, flags and background together, so
    // nothing of the previous item remains. An inactive off-hand in slot 1 gets both the hand and
    // the dimmed flag.
    void Refresh(uint32_t n) {
        bool active = false;
        const uint32_t item = m_inventory ? InvWorldGet().equipped(m_inventory, n, &active) : 0;
        // The scripts that walk the inventory read what each slot shows.
        if (item && item != m_equipped[n])
            LogWrite(LOG_DEBUG, "Inventory: equipment slot %u shows item %u", n, item);
        // Stored after the comparison above, which would otherwise see no change to log.
        m_equipped[n] = item;
        const FrameId slot = FrameGetChild(m_frameId, INV_EQUIP_CODE_FIRST + n);
        InvSlotSetItem(slot, item);
        uint32_t flags = 0;
        if (item && !active)
            flags |= INV_SLOT_DIMMED;
        if (n < kSlotHands)
            flags |= INV_SLOT_HAND;
        if (GmItemEquipMaskTest(1u << n) && IsHero())
            flags |= INV_SLOT_LOCKED;
        InvSlotSetFlags(slot, flags);
        InvSlotSetBackground(slot, item ? INV_BACKGROUND_EQUIPPED : kEmptyBackground[n]);
    }
    // Matches the item against both the old and the new state. An item just taken off is found
    // only in m_equipped, one just put on only in the world, and one that changed hands refreshes
    // both slots.
    void RefreshItem(uint32_t item) {
        for (uint32_t n = 0; n < INV_EQUIP_SLOTS; ++n) {
            bool active = false;
            if (m_equipped[n] == item || (m_inventory && InvWorldGet().equipped(m_inventory, n, &active) == item))
                Refresh(n);
        }
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == INV_EQUIP_CODE_SETS && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            FrameNotify(m_frameId, kNotifySets, 0, nullptr);
            return 1;
        }
        if (rec->childCode >= INV_EQUIP_CODE_FIRST && rec->childCode < INV_EQUIP_CODE_FIRST + INV_EQUIP_SLOTS) {
            const uint32_t n = rec->childCode - INV_EQUIP_CODE_FIRST;
            // Only the equip notice is known here to carry an item id; for other notices this
            // value is left unused.
            const uint32_t item = uint32_t(rec->param);
            // The dropped item may have left the inventory since the drag
            // passed over the slot.
            if (rec->notifyId == INV_SLOT_NOTIFY_EQUIP && m_agent && item && item != m_equipped[n] &&
                GmItemWorldGet().validate(item)) {
                uint32_t words[2] = {item, m_agent};
                FrameBroadcast(UI_MSG_INV_USE_ITEM, words, nullptr);
            }
            // Every notice from a slot ends here, including those that made no request.
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Heights count upward from the bottom edge, so each row is subtracted from the top: row 3
        // stands 150 below row 0.
        const float top = rec->clientHeight;
        for (uint32_t n = 0; n < INV_EQUIP_SLOTS; ++n)
            if (const FrameId slot = FrameGetChild(m_frameId, INV_EQUIP_CODE_FIRST + n))
                FrameSetRect(slot, {kColumnX[kPlace[n].column], top - 2 - INV_SLOT_HEIGHT - kRowStep * kPlace[n].row},
                             {INV_SLOT_WIDTH, INV_SLOT_HEIGHT});
        if (const FrameId sets = FrameGetChild(m_frameId, INV_EQUIP_CODE_SETS))
            FrameSetRect(sets, {kColumnX[1] - 24, top - 2 - INV_SLOT_HEIGHT - kRowStep * 4 + 12}, {86, 24});
        // With the columns above, x is 168 - 23 - 4 = 141, so the button ends 4 short of the right
        // column, its upper edge level with the first row.
        if (const FrameId menu = FrameGetChild(m_frameId, INV_EQUIP_CODE_TEMPLATES))
            FrameSetRect(menu, {kColumnX[2] - kMenuSize - 4, top - 2 - kMenuSize}, {kMenuSize, kMenuSize});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        rec->desired[0] = kPanelWidth;
        rec->desired[1] = kPanelHeight;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Meaningful only for the broadcasts. For the select message the pointer is the agent id
        // itself and must not be read through.
        const auto* words = static_cast<const uint32_t*>(data);
        switch (hdr.msgId) {
        case INV_EQUIP_MSG_SELECT:
            Select(uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        case UI_MSG_INV_QUERY_AGENT:
            // Without a selection the caller's value is left as it was.
            if (out && m_agent)
                *static_cast<uint32_t*>(out) = m_agent;
            break;
        case ITEM_MSG_EQUIPPED:
        case ITEM_MSG_UNEQUIPPED:
            // {inventory, item, slot, ...}: the broadcasts name other
            // characters' inventories too.
            if (words && words[0] == m_inventory && m_inventory)
                RefreshItem(words[1]);
            break;
        case ITEM_MSG_CHANGED:
            // The first word here is the item, not an inventory; RefreshItem ignores items that
            // match no slot.
            if (words && m_inventory)
                RefreshItem(words[0]);
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

void InvEquipmentAddPlaces(FrameId panel, std::vector<std::string>* out) {
    const FrameId holder = FrameGetChild(panel, INV_EQUIP_CODE_TEMPLATES);
    const FrameId menu = holder ? FrameGetChild(holder, TEMPLATES_STORAGE_MENU_CODE_MENU) : 0;
    if (!menu)
        return;
    UiPlaceAdd(out, UiCtlDropMenuGetButton(menu), "SaveLoad");
    // The entries by their code: code, load, manage, save.
    static const char* const kEntryNames[] = {"TemplatesCode", "TemplatesLoad", "TemplatesManage", "TemplatesSave"};
    const FrameId list = FrameGetChild(menu, UI_CTL_DROP_MENU_CODE_LIST);
    for (FrameId entry = list ? FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0) : 0; entry;
         entry = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, entry)) {
        // The user data indexes kEntryNames, so the order of the names must follow the entry
        // codes; codes past the end are skipped.
        const uintptr_t code = FrameGetUserData(entry);
        if (code < std::size(kEntryNames))
            UiPlaceAdd(out, entry, kEntryNames[code]);
    }
}

uint32_t InvEquipEmptyBackground(uint32_t slot) {
    return slot < INV_EQUIP_SLOTS ? kEmptyBackground[slot] : INV_BACKGROUND_NONE;
}

uint32_t InvVisibilityPartBits(uint32_t part) {
    return part < INV_VISIBILITY_PARTS ? kParts[part].bits : 0;
}

// Masks the word first, so other parts' bits do not matter: for part 0, 0xFC & 0x3 is 0, which
// gives mode 6.
uint32_t InvVisibilityMode(uint32_t part, uint32_t word) {
    if (part >= INV_VISIBILITY_PARTS)
        return INV_VISIBILITY_NO_MODE;
    const VisibilityPart& p = kParts[part];
    for (uint32_t i = 0; i < INV_VISIBILITY_MODES; ++i)
        if (p.values[i] == (word & p.bits))
            return p.modes[i];
    return INV_VISIBILITY_NO_MODE;
}

// Test the result, not the bits: part 0 with mode 6 succeeds with value 0. On failure *bits is
// left untouched.
bool InvVisibilityModeBits(uint32_t part, uint32_t mode, uint32_t* bits) {
    if (part >= INV_VISIBILITY_PARTS)
        return false;
    for (uint32_t i = 0; i < INV_VISIBILITY_MODES; ++i)
        if (kParts[part].modes[i] == mode) {
            *bits = kParts[part].values[i];
            return true;
        }
    return false;
}

int32_t InvEquipmentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Panel>(hdr, data, out);
}

uint32_t InvEquipmentGetAgent(FrameId panel) {
    uint32_t agent = 0;
    // The class test keeps the query from frames of other kinds; they yield 0, as does a panel
    // with no selection.
    if (panel && FrameHasClass(panel, InvEquipmentProc))
        FrameSend(panel, UI_MSG_INV_QUERY_AGENT, nullptr, &agent);
    return agent;
}
