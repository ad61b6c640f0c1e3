// The service window's view of the game (see VnWorld.h).
#include "Game/Ui/Game/Vendor/VnWorld.h"

#include "Base/Rtl/Log.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharSheet.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Comm/CommCli.h"
#include "Game/Const/ConstItem.h"
#include "Game/Item/ItemBag.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiAccountFeature.h"
#include "Game/Ui/UiSound.h"

namespace {

// Connects the vendor window's function table to the running game. The entries of kDefault are
// lambdas that forward to the item, character, mission, preference and chat clients; some first
// test that the inventory or preferences exist, or reshape the answer into the window's own types.
// The window calls through the table that s_world points to: VnWorldGet hands it out, VnWorldSet
// swaps it whole and VnWorldDefault names the built-in one. Requests to the server go out through
// the same table, so a fake table also catches what would be sent.
constexpr uint32_t kItemFlagBit2 = 0x4;

// The initializers match VnWorld's members by position, so an entry added, removed or moved here
// needs the same change in the struct. Neighbours with the same signature, such as gold and
// inventoryId, would change places without a compile error. The lambdas must capture nothing, or
// they would not convert to function pointers.
const VnWorld kDefault = {
    [](uint32_t item) { return ItemCliValidate(item); },
    [](uint32_t item) { return ItemCliGetData(item); },
    [](uint32_t item) { return uint32_t(ItemCliGetQuantity(item)); },
    // Offers may come before the character's inventory does: no inventory
    // carries no gold, no bags and no items.
    [] { return ItemCliHasInventory() ? ItemCliGetGold() : 0u; },
    [] { return ItemCliHasInventory() ? ItemCliGetInventoryId() : 0u; },
    [](uint32_t item) { return ItemCliIsDetailHigh(item) ? ItemCliGetDamageElement(item) : ITEM_ELEMENT_NONE; },
    [](uint32_t item) { return ItemCliGetEquipSlot(item); },
    [](uint32_t item) { return ItemCliGetWeaponSetMask(item); },
    [](uint32_t item) { return (ItemCliGetData(item)->flags & kItemFlagBit2) != 0; },
    [](uint32_t item) { return ItemCliIsDetailHigh(item) && ItemCliHasCustomText(item); },
    [](unsigned max, uint32_t ids[], unsigned* count) {
        *count = 0;
        // The count is already 0 at this point, so without an inventory the caller sees an empty
        // list and ids is not written.
        if (ItemCliHasInventory())
            ItemCliEnumCarried(ItemCliGetInventoryId(), max, ids, count);
    },
    [](int32_t bag) { return ItemCliGetBagItemId(bag); },
    [](int32_t bag, std::vector<uint32_t>* ids) {
        ids->clear();  // a missing bag leaves the list as it was
        ItemCliEnumBag(bag, ids);
    },
    [](uint32_t slot) {
        // Takes the lookup's second result, which this entry does not pass on. The returned 0 also
        // stands for a character without an inventory.
        uint32_t active = 0;
        return ItemCliHasInventory() ? ItemCliGetEquipped(ItemCliGetInventoryId(), slot, &active) : 0u;
    },
    [](uint32_t item, uint32_t flags, uint32_t value, TextCodedString* name, TextCodedString* description) {
        ItemCliGetName(item, flags, value, name, description);
    },
    [](uint32_t item, uint32_t flags) { return ItemCliBuildShortName(item, flags, 0); },
    [](uint32_t agent) { return CharCliAgentGetName(agent); },
    [](uint32_t kind, const CharItemList& first, const CharItemList& second) {
        // Written before the send, so the line is in the log whatever the send returns. It holds
        // the gold and the item counts of both sides, not the item ids.
        LogWrite(LOG_DEBUG, "Vendor: item request for service %u: %u gold and %u items for %u gold and %u items",
                 kind, first.value, first.count, second.value, second.count);
        return CharCliSendItemRequest(kind, first, second);
    },
    [](uint32_t fileId) { UiPlaySoundFile(fileId); },
    [](uint32_t flag) { return PrefIsInitialized() && PrefGetFlag(flag) != 0; },
    [](uint32_t flag, bool value) {
        // A choice made before the preferences are initialized is dropped, not kept for later; the
        // read above answers false during that time.
        if (PrefIsInitialized())
            PrefSetFlag(flag, value ? 1 : 0);
    },
    [](uint32_t item) { return ItemCliIsPlainSingle(item); },
    [] { return CharCliGetContextHead(); },
    [] { return CharCliPlayerGetNameText(MissionCliGetPlayerId()); },
    [](uint32_t index, bool* ordinary, std::u16string* name) {
        // When the lookup fails neither output is written, so a caller that counts the index up
        // from 0 must stop at false and not read them.
        NetCharacterSummary summary;
        if (!NetGameClientGetCharacterSummaryByIndex(index, &summary))
            return false;
        *ordinary = summary.hidden == 0;
        // The record's name field need not be terminated.
        const char16_t* begin = summary.name;
        const char16_t* end = begin;
        // The bound is tested before the unit is read. A name that fills its array without a zero
        // therefore ends at the array's end: with 20 units, end stops at begin + 20.
        while (end < summary.name + std::size(summary.name) && *end)
            ++end;
        // Copies the units, because summary is a local and ends with this call.
        name->assign(begin, end);
        return true;
    },
    [](const char16_t name[]) { return CharCliSend4E(0, name); },
    [](uint32_t channel, TextCodedString coded) { CommCliShowMessage(channel, coded); },
    [](uint32_t item, bool* loot, uint32_t* value) {
        // Loot is asked first, and an item with a loot definition never reaches the second lookup.
        // When both fail, loot is false and so is the result, so the result must be tested before
        // loot is.
        if (ItemCliGetLootDef(item, value)) {
            *loot = true;
            return true;
        }
        *loot = false;
        return ItemCliGetItemDef(item, value);
    },
    [](uint32_t item, VnCraftFormula* formula, uint32_t* formulaCount) {
        const uint32_t index = ItemCliGetValue(item);
        // The item's value is the row number, and it is checked before the row is fetched. On this
        // return neither formula nor formulaCount has been written.
        if (index >= ITEM_FORMULAS)
            return false;
        // The table's rows are five words: gold, skill points, the number of
        // material rows, and the one row they hold {element, quantity}.
        const ConstItemFormula& row = *ConstItemGetFormula(index);
        // A row of {100, 1, 1, 7, 5} becomes 100 gold, 1 skill point and one material row of
        // element 7, quantity 5. With 0 as the third word the material list stays empty and the
        // last two words are not read.
        formula->gold = row.value[0];
        formula->skillPoints = row.value[1];
        // A caller may reuse one formula for several items; without the clear their materials
        // would pile up.
        formula->rows.clear();
        if (row.value[2])
            formula->rows.push_back({row.value[3], row.value[4]});
        *formulaCount = ItemCliGetFormulaQuantity(item);
        return true;
    },
    [](uint32_t service, uint32_t priceCheck, uint32_t givenCount, const uint32_t given[], uint32_t receivedCount,
       const uint32_t received[]) {
        LogWrite(LOG_DEBUG, "Vendor: price question for service %u: %u items given, %u items taken", service,
                 givenCount, receivedCount);
        return CharCliSend4C(service, priceCheck, 0, givenCount, given, 0, receivedCount, received);
    },
    [](uint32_t service) { return CharCliSend4B(service); },
    [](uint32_t item) {
        // Takes the lookup's extra result, which is not part of the facts. The item's data is
        // dereferenced directly below, so the item must have passed validate.
        uint32_t value = 0;
        const uint32_t components = ItemCliGetComponents(item, &value);
        return VnTraderItemFacts{ItemCliGetData(item)->type, ItemCliGetData(item)->flags, components,
                                 ItemCliGetTargetType(item)};
    },
    [](uint32_t item) { return ItemCliIsDetailHigh(item) ? ItemCliGetRestriction(item) : ITEM_RESTRICTION_NONE; },
    [] { return CharCliAgentGetPrimaryProfession(CharCliAgentGetControlled()); },
    [](uint32_t skill) { return CharSkillInvGetCopies(CharCliCtx().skillBar, skill) != 0; },
    [] { return MissionCliGetMapFlags(); },
    [] { return MissionCliGetMapType(); },
    [](uint32_t item) { return ItemCliIsDetailHigh(item) ? ItemCliGetMod614(item) : 0u; },
    [](uint32_t stat) { return CharCliGetStat(stat); },
    [](uint32_t type) { return UiAccountFeatureGetAvailable(type); },
    [](uint32_t type) { return UiAccountFeatureGetNameTextId(type); },
    [](uint32_t value) {
        // Hexadecimal lets the top byte, the service, be read off the line: 0x3000012 is service
        // 3.
        LogWrite(LOG_DEBUG, "Vendor: unlock request %#x", value);
        return CharCliSendUnlockRequest(value);
    },
    [](uint32_t fee, const char16_t name[], const char16_t tag[]) {
        LogWrite(LOG_DEBUG, "Vendor: guild registration for %u gold", fee);
        return CharCliSend36(fee, name, tag);
    },
    [](uint32_t fee, const GuildCape& c) {
        LogWrite(LOG_DEBUG, "Vendor: cape %u %u %u %u %u %u %u for %u gold", c.backgroundColor, c.trimColor,
                 c.emblemColor, c.backgroundStyle, c.trimStyle, c.emblem, c.pattern, fee);
        // The record is sent as separate arguments: three colours, two styles, the emblem and the
        // pattern. The log line above lists these seven in the same order, with the fee last
        // instead of first.
        return CharCliSend38(fee, c.backgroundColor, c.trimColor, c.emblemColor, c.backgroundStyle, c.trimStyle,
                             c.emblem, c.pattern);
    },
    [](uint32_t service, uint32_t price) {
        // The request's second field is one byte wide on the wire, so the
        // price goes as the list's only value.
        LogWrite(LOG_DEBUG, "Vendor: guild service %u for %u gold", service, price);
        // The pointer names this lambda's own parameter, so it is good only until the call
        // returns.
        return CharCliSend34(service, 0, &price, 1);
    },
    [](uint32_t faction, uint32_t points) {
        LogWrite(LOG_DEBUG, "Vendor: %u points of faction %u to the alliance", points, faction);
        return CharCliSend35(0, faction, points);
    },
    [] { return CharCliAgentGetControlled(); },
};

// Never null: it starts at the default, and VnWorldSet puts the default in place of null. That is
// why VnWorldGet can dereference it without a test.
const VnWorld* s_world = &kDefault;

}  // namespace

// A reference kept across a VnWorldSet goes on naming the earlier table, so callers should ask
// again instead of storing it.
const VnWorld& VnWorldGet() {
    return *s_world;
}

// Keeps the pointer and copies nothing. The caller still owns the table and must keep it alive
// until another one, or null, is set.
void VnWorldSet(const VnWorld* world) {
    s_world = world ? world : &kDefault;
}

// Gives the default whatever table is set, so a test can copy it and replace just the entries it
// needs.
const VnWorld& VnWorldDefault() {
    return kDefault;
}
