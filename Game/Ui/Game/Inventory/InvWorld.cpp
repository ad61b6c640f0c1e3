// The inventory windows' view of the item client (see InvWorld.h).
#include "Game/Ui/Game/Inventory/InvWorld.h"

#include "Game/Account/AcctCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstItem.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemReq.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Engine/Text/Text.h"

namespace {

// Fills the InvWorld table with the real item client, preference, title and account calls, and
// holds the pointer that decides which table the inventory windows read. Small lambdas adapt calls
// whose results or preconditions differ from the table's. Callers go through InvWorldGet each
// time, so a table put in with InvWorldSet takes effect at the next read.
constexpr uint32_t kPrefInventoryBag = 9;
constexpr uint32_t kNoToolKind = 10;
constexpr uint32_t kPrefStorageBagPage = 20;
constexpr uint32_t kNoEquipSlot = 9;
constexpr uint32_t kFeatureStoragePanes = 100;  // the account's bought storage panes

// The detail rules ask this first, so an item without its details gets the neutral answer and the
// detail getter is not called.
bool Detailed(uint32_t item) {
    return ItemCliValidate(item) && ItemCliIsDetailHigh(item);
}

// The entries are matched to InvWorld's fields by position alone. Neighbours of one type, such as
// salvageCancel and salvageMaterials, could be exchanged without a compile error, so a new field
// needs its entry at the same place.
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
        // Starts at 0 so that inventory 0, which skips the call, reports item 0 and not active.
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
    ItemCliDestroy,
    [](bool apply) { return apply ? ItemCliCommand82() : ItemCliCommand81(); },
    ItemCliCommand78,
    ItemCliCommand7A,
    ItemCliCommand7B,
    [](uint32_t item) { return Detailed(item) && ItemCliGetValue(item) != ITEM_FORMULAS; },
    [](uint32_t title) -> uint32_t {
        // values[1] is the title's value (0: not held), values[2] its tier.
        const CharTitle* held = CharCliGetTitle(title);
        // The value is tested before the tier is looked up, so a title that is not held gives 0
        // whatever its tier entry says.
        if (!held || !held->values[1])
            return 0;
        const CharTitleText* tier = CharCliTitleTextGet(held->values[2]);
        return tier ? tier->max : 0;
    },
    ItemCliGetStoragePageCount,
    MissionCliGetAllowedMask,
    [] { return AccountCliGetFeatureTotal(kFeatureStoragePanes); },
    []() -> uint32_t { return PrefIsInitialized() ? PrefGetValue(kPrefStorageBagPage) : 0; },
    [](uint32_t page) {
        if (PrefIsInitialized())
            PrefSetValue(kPrefStorageBagPage, page);
    },
    ItemCliCommand7C,
    ItemCliUse,
    [](uint32_t item) { return Detailed(item) ? ItemCliGetDamageElement(item) : INV_MATERIAL_NONE; },
    ItemCliApplyToItem,
    ItemCliApplyToInventoryItem,
    [](uint32_t item, uint32_t dyeItem) { return ItemCliDye(item, 1, &dyeItem); },
    [](uint32_t type) { return ItemCliGetTypeEquipSlot(type) != kNoEquipSlot; },
};

const InvWorld* s_world = &kDefault;

}  // namespace

const char16_t* InvCodedOrBlank(const char16_t* coded) {
    constexpr uint32_t kTextBlank = 1;
    return coded && coded[0] ? coded : TextEncodeId(kTextBlank);
}

const char16_t* InvItemShortName(uint32_t item, uint32_t flags) {
    const GmItemWorld& g = GmItemWorldGet();
    // Null stands for no item, an item that fails validation or a missing name; all three come out
    // as the blank text.
    return InvCodedOrBlank(item && g.validate(item) ? g.buildShortName(item, flags, 0) : nullptr);
}

const InvWorld& InvWorldGet() {
    return *s_world;
}

// Only the pointer is kept, so the caller's table must outlive its use here.
void InvWorldSet(const InvWorld* world) {
    s_world = world ? world : &kDefault;
}

const InvWorld& InvWorldDefault() {
    return kDefault;
}
