// The inventory windows' view of the item client (see InvWorld.h).
#include "Game/Ui/Game/Inventory/InvWorld.h"

#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemReq.h"
#include "Game/Pref/Pref.h"

namespace {

constexpr uint32_t kPrefInventoryBag = 9;
constexpr uint32_t kNoToolKind = 10;

bool Detailed(uint32_t item) {
    return ItemCliValidate(item) && ItemCliIsDetailHigh(item);
}

const InvWorld kDefault = {
    ItemCliGetBagItemId,
    ItemCliGetBagId,
    [](int32_t bag, std::vector<uint32_t>* ids) {
        ids->clear();  // a missing bag leaves the list as it was
        ItemCliEnumBag(bag, ids);
    },
    [](uint32_t item) { return Detailed(item) && ItemCliIsUsable(item); },
    [](uint32_t item) { return Detailed(item) ? ItemCliGetEquipMask(item) : 0u; },
    [](uint32_t item) { return Detailed(item) ? ItemCliGetTargetType(item) : ITEM_TYPES; },
    [](uint32_t item) { return Detailed(item) ? ItemCliGetModValue(item) : kNoToolKind; },
    [](uint32_t item, uint32_t component) {
        return Detailed(item) && Detailed(component) && ItemCliCanUpgrade(item, component);
    },
    [](uint32_t item) -> uint32_t { return ItemCliGetWeaponSetMask(item); },
    [](uint32_t inventory, uint32_t slot, bool* active) {
        uint32_t on = 0;
        const uint32_t item = inventory ? ItemCliGetEquipped(inventory, slot, &on) : 0;
        *active = on != 0;
        return item;
    },
    []() -> uint32_t { return PrefIsInitialized() ? PrefGetValue(kPrefInventoryBag) : 0; },
    [](uint32_t value) {
        if (PrefIsInitialized())
            PrefSetValue(kPrefInventoryBag, value);
    },
    [](uint32_t bagItem, int32_t bag) { return ItemCliUseBag(bagItem, uint32_t(bag)); },
    [](int32_t fromBag, int32_t toBag) { return ItemCliSetBagValue(fromBag, toBag); },
    ItemCliMoveBag,
    ItemCliBagCommand,
    []() { return PrefIsInitialized() && PrefGetFlag(INV_PREF_COLLAPSE_BAGS) != 0; },
};

const InvWorld* s_world = &kDefault;

}  // namespace

const InvWorld& InvWorldGet() {
    return *s_world;
}

void InvWorldSet(const InvWorld* world) {
    s_world = world ? world : &kDefault;
}

const InvWorld& InvWorldDefault() {
    return kDefault;
}
