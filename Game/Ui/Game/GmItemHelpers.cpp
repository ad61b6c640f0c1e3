// Item helpers (see GmItemHelpers.h).
#include "Game/Ui/Game/GmItemHelpers.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Sound/Snd.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharReq.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemReq.h"

namespace {

// The sounds of equipping and unequipping (file-id paths).
const char16_t kEquipSound[] = {0x67D7, 0x0101, 0};
const char16_t kUnequipSound[] = {0x67E8, 0x0101, 0};

uint32_t Quantity(uint32_t item) {
    return ItemCliGetQuantity(item);
}
uint32_t ControlledAgent() {
    return CharCliAgentGetControlled();
}
void PlaySound(const char16_t file[]) {
    SndPlay(file, SND_FLAG_NO_HANDLE);
}
// The item client builds texts only for items it has the details of; an
// item the server has named without them describes as nothing yet.
void BuildName(uint32_t item, uint32_t flags, uint32_t count, uint32_t charValue, TextCodedString* name,
               TextCodedString* description) {
    *name = *description = nullptr;
    // Both outputs are already null here, so a caller can test them whichever way this returns.
    if (!ItemCliValidate(item) || !ItemCliIsDetailHigh(item)) {
        LOG_ONCE(2, "Items: no details of an item to describe");
        return;
    }
    ItemCliBuildName(item, flags, count, charValue, name, description);
}
TextCodedString BuildShortName(uint32_t item, uint32_t flags, uint32_t count) {
    // The same condition as in BuildName, but without a log line; null means there is no text yet.
    if (!ItemCliValidate(item) || !ItemCliIsDetailHigh(item))
        return nullptr;
    return ItemCliBuildShortName(item, flags, count);
}
void BuildUnlockText(uint32_t unlock, uint32_t flags, TextCodedString* name, TextCodedString* description) {
    ItemCliGetPvpUnlockName(unlock, flags, 0, nullptr, name, description);
}
// The player's inventory arrives with the map; a window the server opens
// before it sees none (0) rather than the item client's assertion.
uint32_t OwnInventory() {
    // 0 is never taken for a real inventory: GmItemGetInventoryAgent asserts that its id is not 0,
    // so it cannot match a missing one.
    return ItemCliHasInventory() ? ItemCliGetInventoryId() : 0;
}
// Agents and their character values come with the agent views; until then
// no agent has one.
uint32_t NoCharValue(uint32_t) {
    return 0;
}

// Filled by position, so the order must follow GmItemWorld. Neighbours with the same signature,
// such as moveBag and move, would still compile if swapped and then send the wrong request.
const GmItemWorld kDefault = {
    ItemCliValidate,          Quantity,
    ItemCliGetEquipSlot,      ItemCliGetBagInfo,
    ItemCliGetInventory,      OwnInventory,
    ItemCliGetBagId,          ItemCliGetData,
    ItemCliMoveBag,           ItemCliMove,
    ItemCliMoveQuantity,      ControlledAgent,
    CharCliHeroEnumActive,    CharCliHeroFindByAgent,
    CharCliSendEquipItem,     CharCliSendHeroEquipItem,
    CharCliSendUnequipItem,   CharCliSendHeroUnequipItem,
    PlaySound,
    BuildName,                BuildShortName,
    ItemCliGetPvpItemName,    BuildUnlockText,
    NoCharValue,
};
// Never null, because GmItemWorldSet puts the default table in place of null. W() relies on this
// and does not check.
const GmItemWorld* s_world = &kDefault;

const GmItemWorld& W() {
    return *s_world;
}

// Asserts that no bit above slot 8 is set: 0x1FF passes, 0x200 does not.
void CheckMask(uint32_t equipMask) {
    ASSERTMSG(equipMask == (equipMask & EQUIP_MASK_ALL), "equipMask == (equipMask & EQUIP_MASK_ALL)");
}

}  // namespace

const GmItemWorld& GmItemWorldGet() {
    return *s_world;
}

// Keeps the pointer and makes no copy, so the table must outlive its use. Callers restore the
// default with null before theirs goes away.
void GmItemWorldSet(const GmItemWorld* world) {
    s_world = world ? world : &kDefault;
}

const GmItemWorld& GmItemWorldDefault() {
    return kDefault;
}

bool GmItemEquipMaskTest(uint32_t equipMask) {
    CheckMask(equipMask);
    // 0x1FC is bits 2 to 8. Together with the 0x3 of the lower test it covers all of
    // EQUIP_MASK_ALL, so a valid mask other than 0 passes at least one of the two, and 0x5 passes
    // both.
    return (equipMask & 0x1FC) != 0;
}

bool GmItemEquipMaskTestLower(uint32_t equipMask) {
    CheckMask(equipMask);
    return (equipMask & 0x3) != 0;
}

uint32_t GmItemGetInventoryAgent(uint32_t inventoryId) {
    ASSERTMSG(inventoryId, "inventoryId");
    if (inventoryId == W().ownInventory())
        return W().controlledAgent();
    // The cursor starts at 0 and is handed back to heroEnum on each call, until null ends the
    // list.
    unsigned cursor = 0;
    while (const CharHeroActive* hero = W().heroEnum(&cursor))
        if (hero->inventory == inventoryId)
            return hero->agent;
    return 0;
}

uint32_t GmItemGetAgentInventoryId(uint32_t agentId) {
    ASSERTMSG(agentId, "agentId");
    // The controlled character is not looked up among the heroes. Its result can still be 0, while
    // its inventory has not arrived.
    if (agentId == W().controlledAgent())
        return W().ownInventory();
    const CharHeroActive* hero = W().heroFind(agentId);
    return hero ? hero->inventory : 0;
}

bool GmItemEquipOnAgent(uint32_t sourceItemId, uint32_t targetAgentId) {
    ASSERTMSG(sourceItemId, "sourceItemId");
    ASSERTMSG(targetAgentId, "targetAgentId");
    // The item is checked again at the drop, as it may have gone during the drag.
    if (!W().validate(sourceItemId)) {
        LogWrite(2, "Items: item %u is gone; equipping it is dropped", sourceItemId);
        return false;
    }
    const bool own = targetAgentId == W().controlledAgent();
    // The hero is looked up only for another agent. The return below guarantees that it is not
    // null wherever it is used.
    const CharHeroActive* hero = own ? nullptr : W().heroFind(targetAgentId);
    if (!own && !hero) {
        // The hero may have left the party since the drag began.
        LogWrite(2, "Items: agent %u is neither the character nor a hero; equipping is dropped", targetAgentId);
        return false;
    }
    // Played only once every check has passed, so a dropped request makes no sound.
    W().playSound(kEquipSound);
    if (own)
        W().sendEquip(sourceItemId);
    else
        W().sendHeroEquip(hero->agent, sourceItemId);
    return true;
}

// Sorts the drop into one of four requests: an item that is not equipped goes as a bag, a whole
// stack or part of a stack, and an equipped one is handed to GmItemUnequipToBag. The target bag is
// signed because -1 is let through for unequipping.
bool GmItemMoveToBag(uint32_t sourceItemId, uint32_t quantity, int32_t targetBag, uint32_t targetSlot) {
    ASSERTMSG(sourceItemId, "sourceItemId");
    ASSERTMSG(quantity, "quantity");
    ASSERTMSG(targetBag < int32_t(GM_ITEM_BAG_SLOTS), "targetBag < ITEM_BAG_SLOTS");
    if (!W().validate(sourceItemId)) {
        LogWrite(2, "Items: item %u is gone; the move is dropped", sourceItemId);
        return false;
    }
    // Starts as 21, which stands for no bag, so the item counts as a bag only when bagInfo gives
    // another number.
    uint32_t bagNumber = GM_ITEM_BAG_SLOTS, occupied = 0;
    W().bagInfo(sourceItemId, &bagNumber, &occupied);
    if (bagNumber != GM_ITEM_BAG_SLOTS && occupied)
        return false;  // a bag is moved only when empty
    const uint32_t slot = W().equipSlot(sourceItemId);
    const uint32_t total = W().quantity(sourceItemId);
    if (slot == GM_ITEM_NOT_EQUIPPED) {
        // A bag goes by its own request, which carries no quantity, so this is decided before the
        // quantities are compared.
        if (bagNumber != GM_ITEM_BAG_SLOTS)
            return W().moveBag(sourceItemId, targetBag, targetSlot);
        // With 250 in the stack, dragging 250 moves the item itself, while dragging 100 goes on to
        // moveQuantity.
        if (quantity == total)
            return W().move(sourceItemId, targetBag, targetSlot);
        return W().moveQuantity(sourceItemId, quantity, targetBag, targetSlot);
    }
    // The unequip requests carry no quantity, so only the whole stack can come off. If 20 were
    // dragged and the item now holds 15, nothing is sent.
    if (quantity != total) {
        LogWrite(2, "Items: equipped item %u now holds %u, not the %u dragged; the move is dropped", sourceItemId,
                 total, quantity);
        return false;
    }
    const uint32_t inventory = W().inventoryOf(sourceItemId);
    // An inventory of 0 must not reach GmItemGetInventoryAgent, which asserts on it. Both a
    // missing inventory and one without a known agent end as agent 0.
    const uint32_t agent = inventory ? GmItemGetInventoryAgent(inventory) : 0;
    if (!agent) {
        LogWrite(2, "Items: equipped item %u has no owner; the move is dropped", sourceItemId);
        return false;
    }
    // The agent is looked up again there, and the unequip sound is played there too.
    return GmItemUnequipToBag(agent, slot, targetBag, targetSlot);
}

bool GmItemUnequipToBag(uint32_t sourceAgentId, uint32_t equipSlot, int32_t targetBag, uint32_t targetSlot) {
    ASSERTMSG(sourceAgentId, "sourceAgentId");
    ASSERTMSG(targetBag < int32_t(GM_ITEM_BAG_SLOTS), "targetBag < ITEM_BAG_SLOTS");
    const bool own = sourceAgentId == W().controlledAgent();
    const CharHeroActive* hero = own ? nullptr : W().heroFind(sourceAgentId);
    if (!own && !hero) {
        LogWrite(2, "Items: agent %u is neither the character nor a hero; unequipping is dropped", sourceAgentId);
        return false;
    }
    W().playSound(kUnequipSound);
    // -1 names no particular bag: it is sent as bag id 0, without asking the item client for a bag
    // of that number.
    const uint32_t bagId = targetBag == -1 ? 0 : W().bagId(targetBag);
    if (own)
        W().sendUnequip(equipSlot, bagId, targetSlot);
    else
        W().sendHeroUnequip(hero->agent, equipSlot, bagId, targetSlot);
    // True says that the request was handed over, not that the server has agreed to it.
    return true;
}
