// The service window's view of the game (see VnWorld.h).
#include "Game/Ui/Game/Vendor/VnWorld.h"

#include "Game/Char/CharAgent.h"
#include "Game/Item/ItemBag.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiSound.h"

namespace {

constexpr uint32_t kItemFlagBit2 = 0x4;

const VnWorld kDefault = {
    [](uint32_t item) { return ItemCliValidate(item); },
    [](uint32_t item) { return ItemCliGetData(item); },
    [](uint32_t item) { return uint32_t(ItemCliGetQuantity(item)); },
    [] { return ItemCliGetGold(); },
    [] { return ItemCliGetInventoryId(); },
    [](uint32_t item) { return ItemCliIsDetailHigh(item) ? ItemCliGetDamageElement(item) : ITEM_ELEMENT_NONE; },
    [](uint32_t item) { return ItemCliGetEquipSlot(item); },
    [](uint32_t item) { return ItemCliGetWeaponSetMask(item); },
    [](uint32_t item) { return (ItemCliGetData(item)->flags & kItemFlagBit2) != 0; },
    [](uint32_t item) { return ItemCliIsDetailHigh(item) && ItemCliHasCustomText(item); },
    [](unsigned max, uint32_t ids[], unsigned* count) {
        ItemCliEnumCarried(ItemCliGetInventoryId(), max, ids, count);
    },
    [](int32_t bag) { return ItemCliGetBagItemId(bag); },
    [](int32_t bag, std::vector<uint32_t>* ids) { ItemCliEnumBag(bag, ids); },
    [](uint32_t slot) {
        uint32_t active = 0;
        return ItemCliGetEquipped(ItemCliGetInventoryId(), slot, &active);
    },
    [](uint32_t item, uint32_t flags, uint32_t value, TextCodedString* name, TextCodedString* description) {
        ItemCliGetName(item, flags, value, name, description);
    },
    [](uint32_t item, uint32_t flags) { return ItemCliBuildShortName(item, flags, 0); },
    [](uint32_t agent) { return CharCliAgentGetName(agent); },
    [](uint32_t kind, const CharItemList& first, const CharItemList& second) {
        return CharCliSendItemRequest(kind, first, second);
    },
    [](uint32_t fileId) { UiPlaySoundFile(fileId); },
    [](uint32_t flag) { return PrefIsInitialized() && PrefGetFlag(flag) != 0; },
    [](uint32_t flag, bool value) {
        if (PrefIsInitialized())
            PrefSetFlag(flag, value ? 1 : 0);
    },
};

const VnWorld* s_world = &kDefault;

}  // namespace

const VnWorld& VnWorldGet() {
    return *s_world;
}

void VnWorldSet(const VnWorld* world) {
    s_world = world ? world : &kDefault;
}

const VnWorld& VnWorldDefault() {
    return kDefault;
}
