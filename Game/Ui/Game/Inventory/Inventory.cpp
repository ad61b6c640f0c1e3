// The inventory window, its bags bar and the drops on bag buttons (see
// Inventory.h).
#include "Game/Ui/Game/Inventory/Inventory.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemReq.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/Inventory/InvAccount.h"
#include "Game/Ui/Game/Inventory/InvAggregate.h"
#include "Game/Ui/Game/Inventory/InvAuxiliary.h"
#include "Game/Ui/Game/Inventory/InvBag.h"
#include "Game/Ui/Game/Inventory/InvEquipment.h"
#include "Game/Ui/Game/Inventory/InvSalvage.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvTrash.h"
#include "Game/Ui/Game/Inventory/InvUpgrade.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs the inventory window: a column of equipment panel, bags bar and at most one visible bag.
// BagsBar turns slot clicks and rests into notifications to Window, whose Show opens or closes the
// bag and sends the bar a mark message back; drops go straight to InvDropOnBagButton. Window asks
// the view about the all-bags window by notification, InvOnViewNotify answers, and it also tells
// the inventory when that window comes or goes. InventoryInstall ties the window procedures and
// both handlers to the view.
constexpr uint32_t kBagMap[INV_CARRIED_BAGS] = {0, 1, 2, 3, 4};
// The background of each button while its bag is closed; Mark puts it back when another bag opens.
constexpr uint32_t kButtonBackground[INV_CARRIED_BAGS] = {10, 12, 11, 11, 12};
constexpr uint32_t kButtonFlags = INV_SLOT_ACCEPT_EMPTY_BAG | INV_SLOT_ACCEPT_FULL_BAG | INV_SLOT_ACCEPT_ITEM;
constexpr uint32_t kLastBag = 4;
// Remembered values are the bag slot plus one, so this is INV_BAG_NONE (21) + 1, a second way
// besides 0 to say that no bag is remembered.
constexpr uint32_t kRememberedNone = 22;
constexpr uint32_t kChildStyles = FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;  // 768
constexpr uint32_t kHotkeyFlags = FRAME_HOTKEY_ANY_MODIFIERS;  // 4
// Sent by the window to the bar with the open bag's slot as the data value itself, not as a
// pointer.
constexpr uint32_t kBarMsgMark = 84;
constexpr uint32_t kBarNotifyClicked = 7, kBarNotifyRested = 8;
constexpr uint32_t kKeyRemapSize = 117;
constexpr float kBagGap = 8.0f;
constexpr float kPanelGap = 5.0f;
constexpr uint32_t kNotifyEquipSets = INV_NOTIFY_EQUIP_SETS;
constexpr float kButtonGap = 2.0f;
constexpr uint32_t kTextTitle = INV_TEXT_TITLE;

void DestroyChild(FrameId parent, uint32_t code) {
    if (const FrameId child = FrameGetChild(parent, code))
        FrameDestroy(child);
}

// The bags bar --------------------------------------------------------------

class BagsBar : public CtlInstance {
public:
    // The bag item each button shows, by bag slot. It is read from the item client once at
    // creation and then kept up to date by the item messages in OnMessage.
    uint32_t m_bagItem[INV_CARRIED_BAGS] = {};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameSetMouseFlags(hdr.frameId, 0, FRAME_MOUSE_DEFAULT);
        static const char16_t* const kNames[INV_CARRIED_BAGS] = {u"Slot1", u"Slot2", u"Slot3", u"Slot4", u"Slot5"};
        for (uint32_t i = 0; i < INV_CARRIED_BAGS; ++i) {
            // The button's index is also its child code; UpdateButton, Mark and OnNotify find the
            // button or its bag by it.
            const FrameId button = InvSlotCreate(hdr.frameId, 0, i, kNames[i]);
            m_bagItem[i] = InvWorldGet().bagItem(int32_t(kBagMap[i]));
            InvSlotSetFlags(button, kButtonFlags);
            InvSlotSetItem(button, m_bagItem[i]);
            InvSlotSetBackground(button, kButtonBackground[i]);
        }
        FrameCreate(hdr.frameId, 0, INV_BAGS_CODE_TRASH, InvTrashProc, 0, u"Trash");
        // Comes after the loop because it looks the buttons up by child code.
        UpdateKeys();
        static const uint32_t kFollowed[] = {ITEM_MSG_BAG_ATTACHED, ITEM_MSG_BAGS_SWAPPED, ITEM_MSG_BAG_DETACHED,
                                             FRAME_MSG_KEYMAP_CHANGED};
        for (uint32_t msg : kFollowed)
            FrameRegisterMsg(hdr.frameId, msg);
    }
    // Pushes the cached item to the button, so callers change m_bagItem first.
    void UpdateButton(uint32_t i) {
        const FrameId button = FrameGetChild(m_frameId, i);
        InvSlotSetItem(button, m_bagItem[i]);
        InvSlotSetFlags(button, kButtonFlags);
    }
    void UpdateKeys() {
        uint32_t keys[kKeyRemapSize] = {};
        FrameGetKeyRemapTable(kKeyRemapSize, keys);
        for (uint32_t i = 0; i < INV_CARRIED_BAGS; ++i) {
            // The key of a bag is the last key whose entry is the bag's
            // action; the last button has no action and never a key cap.
            uint32_t key = 0;
            // The scan does not stop at the first match: if entries 30 and 60 both hold the
            // action, the button gets key 60. Without a match the key stays 0.
            for (uint32_t k = 0; i + INV_ACTION_BAG_FIRST <= INV_ACTION_BAG_LAST && k < kKeyRemapSize; ++k)
                if (keys[k] == INV_ACTION_BAG_FIRST + i)
                    key = k;
            InvSlotSetKey(FrameGetChild(m_frameId, i), key);
        }
    }
    // INV_BAG_NONE equals no entry of kBagMap, so marking it gives every button its closed
    // background.
    void Mark(uint32_t bag) {
        for (uint32_t i = 0; i < INV_CARRIED_BAGS; ++i)
            InvSlotSetBackground(FrameGetChild(m_frameId, i),
                                 kBagMap[i] == bag ? INV_BACKGROUND_BAG_OPEN : kButtonBackground[i]);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Only the bag buttons are handled here; other children, and a missing record, go to the
        // base.
        if (!rec || rec->childCode >= INV_CARRIED_BAGS)
            return FrameCallBase(hdr, rec, out);
        const uint32_t bag = kBagMap[rec->childCode];
        switch (rec->notifyId) {
        case INV_SLOT_NOTIFY_CLICK:
            // The bar does not open the bag itself, since the window may be passive or have the
            // all-bags window to close first.
            FrameNotify(m_frameId, kBarNotifyClicked, bag, nullptr);
            return 1;
        case INV_SLOT_NOTIFY_REST:
            FrameNotify(m_frameId, kBarNotifyRested, bag, nullptr);
            return 1;
        case INV_SLOT_NOTIFY_PLACE:
            // For a placed item the param is the address of the drop record. The result of the
            // drop is not used; the buttons change when the item messages arrive.
            if (const auto* drop = reinterpret_cast<const InvSlotDrop*>(rec->param))
                InvDropOnBagButton(drop->item, bag, drop->split);
            return 1;
        default:
            return 1;
        }
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        for (uint32_t i = 0; i < INV_CARRIED_BAGS; ++i)
            if (const FrameId button = FrameGetChild(m_frameId, i))
                FrameSetRect(button, {float(i) * (INV_SLOT_WIDTH + kButtonGap), 0},
                             {INV_SLOT_WIDTH, INV_SLOT_HEIGHT});
        // The trash stands after the last button, centred on the buttons' height.
        if (const FrameId trash = FrameGetChild(m_frameId, INV_BAGS_CODE_TRASH))
            FrameSetRect(trash,
                         {float(INV_CARRIED_BAGS) * (INV_SLOT_WIDTH + kButtonGap) + (INV_SLOT_WIDTH - INV_TRASH_SIZE) / 2,
                          (INV_SLOT_HEIGHT - INV_TRASH_SIZE) / 2},
                         {INV_TRASH_SIZE, INV_TRASH_SIZE});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        // Six cells, five buttons and the trash, each with its gap. OnLayout uses the same cell
        // width, so the trash's cell starts at 5 * (INV_SLOT_WIDTH + 2).
        rec->desired[0] = float(INV_CARRIED_BAGS + 1) * (INV_SLOT_WIDTH + kButtonGap);
        rec->desired[1] = INV_SLOT_HEIGHT;
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Valid only for the item messages; for kBarMsgMark the data is a number and must not be
        // read through.
        const auto* words = static_cast<const uint32_t*>(data);
        switch (hdr.msgId) {
        case kBarMsgMark:
            Mark(uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        case ITEM_MSG_BAG_ATTACHED:
            // {inventory, bag slot, bag item}; storage bags are not on the bar.
            if (words && words[1] < INV_CARRIED_BAGS) {
                m_bagItem[words[1]] = words[2];
                UpdateButton(words[1]);
            }
            break;
        case ITEM_MSG_BAGS_SWAPPED:
            if (words && words[1] < INV_CARRIED_BAGS && words[2] < INV_CARRIED_BAGS) {
                // Both slots are on the bar, so exchanging the cached items is enough and the item
                // client is not asked.
                std::swap(m_bagItem[words[1]], m_bagItem[words[2]]);
                UpdateButton(words[1]);
                UpdateButton(words[2]);
            } else if (words) {
                // One side on the bar: it shows what the item client now holds there.
                for (uint32_t side : {words[1], words[2]})
                    if (side < INV_CARRIED_BAGS) {
                        m_bagItem[side] = InvWorldGet().bagItem(int32_t(side));
                        UpdateButton(side);
                    }
            }
            break;
        case ITEM_MSG_BAG_DETACHED:
            if (words && words[1] < INV_CARRIED_BAGS) {
                m_bagItem[words[1]] = 0;
                UpdateButton(words[1]);
            }
            break;
        case FRAME_MSG_KEYMAP_CHANGED:
            UpdateKeys();
            break;
        default:
            break;
        }
        // The item and key map messages still reach the base after the bar has used them.
        return FrameCallBase(hdr, data, out);
    }
};

// The window -----------------------------------------------------------------

class Window : public CtlInstance {
public:
    // Set from a non-zero creation parameter. Clicks on the bar and the bag hotkeys then open
    // nothing, while peeks and the INV_MSG messages still work.
    bool m_passive = false;
    // The slot of the open bag, which is also the child code of its frame, or INV_BAG_NONE. A bag
    // hidden by a peek is still a child but is not counted here.
    uint32_t m_shown = INV_BAG_NONE;
    // The places last logged, kept so that OnTick writes only on a change.
    std::vector<std::string> m_places;

    // The answer comes back through the out pointer, filled by InvOnViewNotify. It starts at 0, so
    // if nobody answers the window counts as closed.
    bool AllBagsOpen() {
        uint32_t answer = 0;
        FrameNotify(m_frameId, INV_NOTIFY_QUERY_ALL_BAGS, 0, &answer);
        return answer != 0;
    }
    FrameId Bar() const { return FrameGetChild(m_frameId, INV_CODE_BAGS_BAR); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_passive = param != 0;
        // The bar has to exist before the first Show below, which marks the open bag's button on
        // it.
        FrameCreate(hdr.frameId, kChildStyles, INV_CODE_BAGS_BAR, InvBagsProc, 0, u"Bags");
        // Until the hero roster comes, the panel shows the player's own
        // equipment.
        const FrameId panel = FrameCreate(hdr.frameId, kChildStyles, INV_CODE_EQUIPMENT, InvEquipmentProc, 0,
                                          u"Equipment");
        FrameSend(panel, INV_EQUIP_MSG_SELECT,
                  reinterpret_cast<void*>(uintptr_t(GmItemWorldGet().controlledAgent())), nullptr);
        FrameSetTitle(hdr.frameId, TextEncodeId(kTextTitle));
        const uint32_t remembered = InvRememberedBag(InvWorldGet().rememberedBag());
        const bool allBags = AllBagsOpen();
        if (allBags) {
            // Show closes a bag that is already open, so callers that only want it open compare
            // with m_shown first.
            if (m_shown != kLastBag)
                Show(kLastBag);
        } else if (remembered != INV_BAG_NONE && remembered != m_shown) {
            Show(remembered);
        }
        // These arrive in OnKeyDown as action numbers, and OnDestroy gives them up again.
        for (uint32_t action = INV_ACTION_BAG_FIRST; action <= INV_ACTION_BAG_LAST; ++action)
            FrameRegisterHotkey(hdr.frameId, action, kHotkeyFlags);
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_BAGS_SWAPPED);
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_BAG_DETACHED);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }
    // The scripts that drive the client under a virtual display read where
    // the bag buttons and the open bag's slots are ("Inventory: place Bag1
    // 120 300", "Inventory: place Slot4 ..."), then "Inventory: places
    // logged", whenever the places change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        char name[16];
        for (uint32_t i = 0; i < INV_CARRIED_BAGS; ++i) {
            snprintf(name, sizeof(name), "Bag%u", i + 1);
            if (const FrameId bar = Bar())
                UiPlaceAdd(&places, FrameGetChild(bar, i), name);
        }
        const FrameId bag = m_shown != INV_BAG_NONE ? FrameGetChild(m_frameId, m_shown) : 0;
        // Slot codes run without a hole, so the first missing child ends the list; 64 is the upper
        // bound.
        for (uint32_t i = 0; bag && i < 64; ++i) {
            const FrameId slot = FrameGetChild(bag, i + INV_BAG_SLOT_CODE_FIRST);
            if (!slot)
                break;
            snprintf(name, sizeof(name), "Slot%u", i + 1);
            UiPlaceAdd(&places, slot, name);
        }
        if (const FrameId equipment = FrameGetChild(m_frameId, INV_CODE_EQUIPMENT))
            InvEquipmentAddPlaces(equipment, &places);
        // The comparison keeps a window that stands still from filling the log on every tick.
        if (places != m_places) {
            m_places = std::move(places);
            for (const std::string& line : m_places)
                LogWrite(LOG_DEBUG, "Inventory: place %s", line.c_str());
            LogWrite(LOG_DEBUG, "Inventory: places logged");
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    void OnDestroy(const FrameMsgHdr& hdr) { FrameUnregisterHotkeys(hdr.frameId); }

    // Shows a bag, or closes it when it is the open one or holds no bag.
    void Show(uint32_t bag) {
        // The previous bag's frame goes first in every case, so a call with the open bag is a
        // close. With bag 2 open, Show(2) destroys it and leaves INV_BAG_NONE, while Show(3)
        // destroys it, opens bag 3 if that slot holds one and remembers the value 4.
        const uint32_t previous = m_shown;
        if (previous != INV_BAG_NONE)
            DestroyChild(m_frameId, previous);
        if (bag == previous || bag >= INV_CARRIED_BAGS || !InvWorldGet().bagItem(int32_t(bag))) {
            m_shown = INV_BAG_NONE;
        } else {
            m_shown = bag;
            // A bag hidden by an earlier peek still has its frame; it is shown again, because
            // creating another would give two children the same code.
            if (const FrameId peeked = FrameGetChild(m_frameId, bag))
                FrameShow(peeked, true);
            else
                FrameCreate(m_frameId, kChildStyles, bag, InvBagProc, bag, nullptr);
            FrameNotify(m_frameId, INV_NOTIFY_BAG_OPENED, bag, nullptr);
            // Written only on opening, so closing a bag leaves the remembered value alone.
            InvWorldGet().setRememberedBag(bag + 1);
        }
        // Sent after a close too, where INV_BAG_NONE clears the mark.
        if (const FrameId bar = Bar())
            FrameSend(bar, kBarMsgMark, reinterpret_cast<void*>(uintptr_t(m_shown)), nullptr);
        FrameQueueLayout(m_frameId);
        FrameInvalidate(m_frameId);
    }
    // Opens another bag while a drag rests on its button. The bag open until now is hidden and not
    // destroyed, so it can still report the end of the drag. Resting on bag 1 and then back on bag
    // 0 shows the first frame again; DropPeeked removes what stays hidden.
    void Peek(uint32_t bag) {
        if (bag == m_shown || !InvWorldGet().bagItem(int32_t(bag)) || AllBagsOpen())
            return;
        if (const FrameId open = m_shown != INV_BAG_NONE ? FrameGetChild(m_frameId, m_shown) : 0)
            FrameShow(open, false);
        // Must come before Show, which would otherwise destroy the bag just hidden as its previous
        // one.
        m_shown = INV_BAG_NONE;
        FrameQueueLayout(m_frameId);
        Show(bag);
    }
    // After a drag: the bag hidden by a peek goes.
    void DropPeeked() {
        // The codes of carried bags are tried one by one because several may be hidden after a
        // drag over more than one button; DestroyChild passes over those without a frame.
        for (uint32_t bag = 0; bag < INV_CARRIED_BAGS; ++bag)
            if (bag != m_shown)
                DestroyChild(m_frameId, bag);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == INV_CODE_BAGS_BAR) {
            const uint32_t bag = uint32_t(rec->param);
            if (rec->notifyId == kBarNotifyClicked && !m_passive && bag < INV_CARRIED_BAGS) {
                // Bag 4 may be open beside the all-bags window, so only a click on another bag
                // closes that window.
                if (bag != kLastBag)
                    FrameNotify(m_frameId, INV_NOTIFY_CLOSE_ALL_BAGS, 0, nullptr);
                // Closing the all-bags window can send INV_MSG_RESTORE back here, which may open
                // this very bag. m_shown is therefore compared after the notification, or Show
                // would close the bag again. A click on the open bag leaves it open.
                if (bag != m_shown)
                    Show(bag);
                return 1;
            }
            if (rec->notifyId == kBarNotifyRested && bag < INV_CARRIED_BAGS) {
                Peek(bag);
                return 1;
            }
            return FrameCallBase(hdr, rec, out);
        }
        if (rec->childCode == INV_CODE_EQUIPMENT) {
            if (rec->notifyId == 7)
                FrameNotify(m_frameId, kNotifyEquipSets, 0, nullptr);
            return 1;
        }
        // A bag's child code is its slot, so this also hears a bag that a peek has hidden, where
        // the drag may have begun.
        if (rec->childCode < INV_CARRIED_BAGS) {
            if (rec->notifyId == INV_BAG_NOTIFY_DRAG_ENDED) {
                DropPeeked();
                return 1;
            }
            if (rec->notifyId == INV_BAG_NOTIFY_RESIZED) {
                FrameInvalidateLayout(m_frameId);
                return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
        // For the registered hotkeys the key field holds the action number: INV_ACTION_BAG_FIRST +
        // 2 means bag 2.
        if (!rec || rec->key < INV_ACTION_BAG_FIRST || rec->key > INV_ACTION_BAG_LAST)
            return FrameCallBase(hdr, rec, out);
        if (m_passive)
            return 1;
        const uint32_t bag = rec->key - INV_ACTION_BAG_FIRST;
        // Tested before the notification, so the key of an empty slot does not close the all-bags
        // window.
        if (!InvWorldGet().bagItem(int32_t(bag)))
            return 1;
        FrameNotify(m_frameId, INV_NOTIFY_CLOSE_ALL_BAGS, 0, nullptr);
        if (bag != m_shown)
            Show(bag);
        return 1;
    }
    // The column: the bags bar on top, the open bag below it, centred.
    float ColumnWidth(float width) const {
        float widest = 0;
        if (const FrameId bar = Bar())
            widest = FrameMeasure(bar, {width, 10000}).x;
        return std::min(width, widest);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Client space: the caption and borders lie outside it.
        const float width = rec->clientWidth;
        // A rectangle's origin is its lower edge, so the column is filled by lowering top by each
        // child's height before placing it. With a client height of 400, a panel of 200 stands at
        // 200, a bar of 40 at 155 after the gap of 5, and a bag of 100 at 47 after the gap of 8.
        float top = rec->clientHeight;
        if (const FrameId panel = FrameGetChild(m_frameId, INV_CODE_EQUIPMENT)) {
            const MathVec2 size = FrameMeasure(panel, {width, 10000});
            top -= size.y;
            FrameSetRect(panel, {std::max(0.0f, (width - size.x) / 2), top}, size);
            top -= kPanelGap;
        }
        if (const FrameId bar = Bar()) {
            const MathVec2 size = FrameMeasure(bar, {width, 10000});
            top -= size.y;
            FrameSetRect(bar, {0, top}, {std::max(ColumnWidth(width), size.x), size.y});
        }
        if (m_shown != INV_BAG_NONE)
            if (const FrameId bag = FrameGetChild(m_frameId, m_shown)) {
                const MathVec2 size = FrameMeasure(bag, {width, 10000});
                top -= kBagGap + size.y;
                // A bag wider than the client area starts at the left edge: a width of 300 and a
                // bag of 340 would give -20, which becomes 0.
                FrameSetRect(bag, {std::max(0.0f, (width - size.x) / 2), top}, size);
            }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        MathVec2 panel = {0, 0}, bar = {0, 0}, bag = {0, 0};
        if (const FrameId f = FrameGetChild(m_frameId, INV_CODE_EQUIPMENT))
            panel = FrameMeasure(f, {rec->availableWidth, rec->availableHeight});
        if (const FrameId f = Bar())
            bar = FrameMeasure(f, {rec->availableWidth, rec->availableHeight});
        if (m_shown != INV_BAG_NONE)
            if (const FrameId f = FrameGetChild(m_frameId, m_shown))
                bag = FrameMeasure(f, {rec->availableWidth, rec->availableHeight});
        rec->desired[0] = std::max({panel.x, bar.x, bag.x});
        // Counts the same gaps as OnLayout: a panel of 200, a bar of 40 and a bag of 100 need 205
        // + 40 + 108 = 353. Without an open bag its gap is left out too.
        rec->desired[1] = (panel.y > 0 ? panel.y + kPanelGap : 0) + bar.y + (bag.y > 0 ? kBagGap + bag.y : 0);
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The show and toggle messages carry the bag slot as the data value, while the item
        // messages carry an address, read through words. Which of the two holds depends on the
        // message, so neither is used before the switch.
        const uintptr_t value = reinterpret_cast<uintptr_t>(data);
        const auto* words = static_cast<const uint32_t*>(data);
        switch (hdr.msgId) {
        case INV_MSG_SHOW_LAST_BAG:
            // With no bag open nothing opens. With bag 2 open it is closed and bag 4 takes its
            // place, or none if slot 4 holds no bag.
            if (m_shown != INV_BAG_NONE && m_shown != kLastBag) {
                Show(m_shown);
                Show(kLastBag);
            }
            return 1;
        case INV_MSG_RESTORE: {
            const uint32_t bag = InvRememberedBag(InvWorldGet().rememberedBag());
            // When no bag is remembered the open one stays.
            if (bag != INV_BAG_NONE && bag != m_shown)
                Show(bag);
            return 1;
        }
        case INV_MSG_SHOW_BAG:
        case INV_MSG_TOGGLE_BAG: {
            uint32_t ignored = 0;
            FrameNotify(m_frameId, INV_NOTIFY_QUERY_ALL_BAGS, 0, &ignored);
            // For the open bag, show does nothing and toggle closes it. The range is checked here
            // because Show would answer a slot out of range by closing the open bag.
            if (value < INV_CARRIED_BAGS && (hdr.msgId == INV_MSG_TOGGLE_BAG || uint32_t(value) != m_shown))
                Show(uint32_t(value));
            return 1;
        }
        case INV_MSG_GET_FOCUS:
            if (out) {
                // The open bag takes the focus, or the bar when none is open.
                const FrameId bag = m_shown != INV_BAG_NONE ? FrameGetChild(m_frameId, m_shown) : 0;
                *static_cast<FrameId*>(out) = bag ? bag : Bar();
            }
            return 1;
        case INV_MSG_GET_SHOWN:
            if (out)
                *static_cast<uint32_t*>(out) = m_shown;
            return 1;
        case FRAME_MSG_DRAG_OVER:
            if (auto* rec = static_cast<FrameDragRec*>(data); rec && rec->resultOut)
                *rec->resultOut = rec->type == 4 ? 5 : 0;
            return 1;
        case ITEM_MSG_BAGS_SWAPPED:
            // The open slot now holds another bag or none, so its frame no longer fits; Show with
            // the open slot closes it. The window does not follow the bag to its new slot.
            if (words && m_shown != INV_BAG_NONE && (words[1] == m_shown || words[2] == m_shown))
                Show(m_shown);
            break;
        case ITEM_MSG_BAG_DETACHED:
            if (words && m_shown != INV_BAG_NONE && words[1] == m_shown)
                Show(m_shown);
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

uint32_t InvRememberedBag(uint32_t value) {
    // A stored 3 gives bag slot 2. The values 0 and 22 give INV_BAG_NONE quietly, and anything
    // else does so with an error in the log.
    if (value >= 1 && value <= INV_CARRIED_BAGS)
        return value - 1;
    if (value != 0 && value != kRememberedNone)
        LogWrite(LOG_ERROR, "Inventory: the remembered bag %u is no carried bag; none is opened", value);
    return INV_BAG_NONE;
}

bool InvDropOnBagButton(uint32_t item, uint32_t target, uint32_t split) {
    const GmItemWorld& g = GmItemWorldGet();
    const InvWorld& w = InvWorldGet();
    // The item may have gone between the start of the drag and the drop, so it is validated before
    // its data is read.
    if (!item || target >= INV_CARRIED_BAGS || !g.validate(item)) {
        LogWrite(LOG_DEBUG, "Inventory: item %u is gone; the drop on bag %u is dropped", item, target);
        return false;
    }
    const ItemData* data = g.data(item);
    const bool targetHoldsBag = w.bagItem(int32_t(target)) != 0;
    // These defaults stand for an item that is no bag, or a bag in no bag slot.
    uint32_t bag = INV_BAG_NONE, occupied = 0;
    if (data->type == ITEM_TYPE_BAG)
        g.bagInfo(item, &bag, &occupied);
    if (data->type == ITEM_TYPE_BAG && bag != INV_BAG_NONE) {
        if (bag == target)
            return false;
        // A bag with contents, or one dropped on an empty slot, changes its slot: bag 1 holding
        // three items dropped on button 2 asks for moveBag(1, 2). Only an empty bag dropped on a
        // slot that holds a bag goes inside it as an item.
        if (occupied || !targetHoldsBag)
            return w.moveBag(int32_t(bag), int32_t(target));
        return w.bagToSlot(item, int32_t(target), INV_SLOT_ANY);
    }
    // A loose bag dropped on a button that already holds a bag skips this and is moved like any
    // other item.
    if (data->type == ITEM_TYPE_BAG && !targetHoldsBag) {
        if (!occupied)
            return w.equipBag(item, int32_t(target));
        // A bag that is not in use holds nothing; the server said otherwise,
        // so it goes into the bag as an item.
        LogWrite(LOG_ERROR, "Inventory: bag item %u is in no bag slot but holds %u items; moved as an item", item,
                 occupied);
    }
    // A worn item has to be taken off through the agent that wears it, so it takes its own
    // request; the split amount plays no part there.
    const uint32_t equipSlot = g.equipSlot(item);
    if (equipSlot != GM_ITEM_NOT_EQUIPPED) {
        const uint32_t agent = GmItemGetInventoryAgent(g.inventoryOf(item));
        if (!agent) {
            LogWrite(LOG_DEBUG, "Inventory: equipped item %u has no owner; the drop is dropped", item);
            return false;
        }
        return GmItemUnequipToBag(agent, equipSlot, int32_t(target), INV_SLOT_ANY);
    }
    // True says only that the move was handed on, not that it was carried out.
    InvBroadcastMove(item, target, INV_SLOT_ANY, split);
    return true;
}

int32_t InventoryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}

int32_t InvBagsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<BagsBar>(hdr, data, out);
}

uint32_t InventoryGetShownBag(FrameId window) {
    uint32_t shown = INV_BAG_NONE;
    // Only a frame of this class is asked; another frame, or none, gives INV_BAG_NONE.
    if (window && FrameHasClass(window, InventoryProc))
        FrameSend(window, INV_MSG_GET_SHOWN, nullptr, &shown);
    return shown;
}

void InvCarryOutRequest(FrameId, uint32_t msgId, const uint32_t* words) {
    const GmItemWorld& g = GmItemWorldGet();
    // The first word is the item for both requests. The second is the bag for a move and the agent
    // for a use; the third, the slot, is read for a move only.
    if (!words || !g.validate(words[0])) {
        LogWrite(LOG_DEBUG, "Inventory: a request names an item the client does not hold; dropped");
        return;
    }
    const uint32_t item = words[0];
    if (msgId == UI_MSG_INV_MOVE_ITEM) {
        const uint32_t bag = words[1];
        // The limit covers all bag slots and not only the five on the bar, so a move may name a
        // bag the bar does not show.
        if (bag >= GM_ITEM_BAG_SLOTS) {
            LogWrite(LOG_ERROR, "Inventory: a move names bag %u; dropped", bag);
            return;
        }
        // Until the amount dialog exists a split moves the whole stack.
        if (GmItemMoveToBag(item, g.quantity(item), int32_t(bag), words[2]))
            LogWrite(LOG_DEBUG, "Inventory: move of item %u to bag %u slot %u sent", item, bag, words[2]);
    } else if (msgId == UI_MSG_INV_USE_ITEM) {
        // An item with an equip mask is put on the agent, any other is used. The default table
        // gives mask 0 for an item without details, so such an item is used as well.
        if (InvWorldGet().equipMask(item))
            GmItemEquipOnAgent(item, words[1]);
        else
            ItemCliUse(item);
    }
}

bool InvOnViewNotify(FrameId view, const FrameNotifyRec& rec) {
    // The view gives each window the child code of the first window plus the window's number. True
    // tells the view that the notification is dealt with.
    if (rec.childCode == uint32_t(GM_VIEW_CODE_WINDOW_FIRST) + GM_WINDOW_INVENTORY) {
        switch (rec.notifyId) {
        case INV_NOTIFY_CLOSE_ALL_BAGS:
            if (DialogGetFrame(view, GM_WINDOW_ALL_BAGS))
                DialogShow(view, GM_WINDOW_ALL_BAGS, false, 0);
            return true;
        case INV_NOTIFY_QUERY_ALL_BAGS:
            // The answer that Window::AllBagsOpen waits for, written before the notification
            // returns.
            if (rec.out)
                *static_cast<uint32_t*>(rec.out) = DialogGetFrame(view, GM_WINDOW_ALL_BAGS) ? 1u : 0u;
            return true;
        default:
            return false;
        }
    }
    if (rec.childCode == uint32_t(GM_VIEW_CODE_WINDOW_FIRST) + GM_WINDOW_ALL_BAGS) {
        // While every carried bag is shown the inventory shows bag 4, which
        // the all-bags window leaves out; afterwards the remembered bag.
        const FrameId inventory = DialogGetFrame(view, GM_WINDOW_INVENTORY);
        // These two only pass the news on to an inventory that is open; the function still returns
        // false, so the notification does not count as handled.
        if (inventory && rec.notifyId == FRAME_NOTIFY_CREATE)
            FrameSend(inventory, INV_MSG_SHOW_LAST_BAG, nullptr, nullptr);
        else if (inventory && rec.notifyId == FRAME_NOTIFY_DESTROY)
            FrameSend(inventory, INV_MSG_RESTORE, nullptr, nullptr);
    }
    return false;
}

void InventoryInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_INVENTORY, InventoryProc);
    GmViewRegisterWindowProc(GM_WINDOW_ALL_BAGS, InvAggregateProc);
    GmViewRegisterWindowProc(GM_WINDOW_AUX_INVENTORY, InvAuxiliaryProc);
    GmViewRegisterWindowProc(GM_WINDOW_INV_ACCOUNT, InvAccountProc);
    GmViewRegisterWindowProc(GM_WINDOW_INV_UPGRADE, InvUpgradeProc);
    GmViewRegisterWindowProc(GM_WINDOW_SALVAGE, InvSalvageProc);
    GmViewSetInventoryRequestHandler(InvCarryOutRequest);
    // Without this handler the inventory's question about the all-bags window would stay at its
    // default answer of closed.
    GmViewSetInventoryNotifyHandler(InvOnViewNotify);
}
