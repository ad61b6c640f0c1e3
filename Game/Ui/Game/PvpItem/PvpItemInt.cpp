// The competitive item windows' rules and world (see PvpItemInt.h).
#include "Game/Ui/Game/PvpItem/PvpItemInt.h"

#include "Base/Rtl/Log.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharMod.h"
#include "Game/Const/ConstChar.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemReq.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Holds the creation window's rules as functions that read the game through s_world, a table of
// hooks which points at the client modules unless another is set. A tab is known by its kind, an
// index into kKinds, from which its caption, slot and item types follow. A list is made in two
// steps: PvpItemListFill picks record indices, and PvpItemSort orders the keys built for them.
// PvpItemPlanCreate turns a selection into a plan and sends nothing itself. Apart from the s_world
// pointer no state is kept between calls.
struct KindRow {
    uint32_t caption;
    uint32_t slot;
    std::initializer_list<uint32_t> types;
};
// The order of the rows is part of the rules: PvpItemKindOfEquipment searches kinds 0 to 2, and
// other code treats kind 3 and up as armour. Kinds 0 and 1 share slot 0, so a slot alone does not
// tell the tab.
const KindRow kKinds[PVP_ITEM_KINDS] = {
    {54107, 0, {5, 15, 26, 32, 35}}, {54108, 0, {2, 22, 27, 28, 36}}, {50509, 1, {12, 24, 39}}, {54109, 4, {16}},
    {54110, 2, {7}},                 {54111, 6, {13}},                {54112, 3, {19}},         {54113, 5, {4}},
};

bool DefaultIsHero(uint32_t agent) {
    return CharCliHeroFindByAgent(agent) != nullptr;
}
bool DefaultPlayerFlag11() {
    return CharCliPlayerHasFlag11() != 0;
}
uint32_t DefaultAllowedChapters() {
    return GmSkWorldGet().allowedMaskB();
}
uint32_t DefaultEquipped(uint32_t inventory, uint32_t slot) {
    uint32_t active = 0;
    return inventory ? ItemCliGetEquipped(inventory, slot, &active) : 0;
}
// Without data the flags are 0, which PvpItemPlanCreate reads as an item to ask about before
// replacing it.
uint32_t DefaultItemFlags(uint32_t item) {
    const ItemData* data = item ? ItemCliGetData(item) : nullptr;
    return data ? data->flags : 0;
}
uint32_t DefaultItemType(uint32_t item) {
    const ItemData* data = item ? ItemCliGetData(item) : nullptr;
    return data ? data->type : PVP_ITEM_TYPE_NONE;
}
// An attribute without an entry counts as level 0, which still meets a requirement of 0.
int32_t DefaultAttributeLevel(uint32_t agent, uint32_t attribute) {
    const CharAttribEntry* entry = CharCliAttribGetEntry(agent, attribute);
    return entry ? entry->total : 0;
}

// An index past the table skips the lookup and gives null for both texts; the outputs are written
// in either case.
void DefaultBaseTexts(uint32_t base, const char16_t** name, const char16_t** description) {
    TextCodedString n = nullptr, d = nullptr;
    if (base < ITEM_PVP_ITEM_COUNT)
        ItemCliGetPvpItemName(base, 0, &n, &d);
    *name = n, *description = d;
}
void DefaultUnlockTexts(uint32_t unlock, const char16_t** name, const char16_t** description) {
    TextCodedString n = nullptr, d = nullptr;
    if (unlock < ITEM_PVP_UNLOCK_COUNT)
        ItemCliGetPvpUnlockName(unlock, 0, 0, nullptr, &n, &d);
    *name = n, *description = d;
}
void DefaultItemTexts(uint32_t item, const char16_t** name, const char16_t** description) {
    TextCodedString n = nullptr, d = nullptr;
    ItemCliGetName(item, ITEM_NAME_NO_MARKERS, 0, &n, &d);
    *name = n, *description = d;
}

// Filled by position, so the order must match PvpItemWorld. Several hooks have the same signature,
// for example itemFlags and itemType, and the compiler would not notice a swap of those.
const PvpItemWorld s_default = {
    CharCliAgentGetControlled,
    DefaultIsHero,
    CharCliAgentGetPrimaryProfession,
    DefaultPlayerFlag11,
    DefaultAllowedChapters,
    GmItemGetAgentInventoryId,
    DefaultEquipped,
    DefaultItemFlags,
    DefaultItemType,
    ItemCliGetTypeEquipSlot,
    ItemCliGetEquipSpec,
    AccountCliGetPvpUnlocks,
    AccountCliUnlocksReceived,
    ItemCliGetPvpItemRequirement,
    DefaultAttributeLevel,
    ConstItemPvpGetItem,
    ConstItemPvpGetUnlock,
    DefaultBaseTexts,
    DefaultUnlockTexts,
    DefaultItemTexts,
    ItemCliRequestEquipSpec,
    ItemCliRequestPvpItem,
};
const PvpItemWorld* s_world = &s_default;

// Bit 70 is bit 6 of word 2. A bit past the end of the vector reads as clear, so an empty vector
// means nothing is unlocked.
bool BitSet(const std::vector<uint32_t>& words, uint32_t bit) {
    return bit / 32 < words.size() && (words[bit / 32] >> (bit % 32) & 1);
}

bool In(uint32_t value, std::initializer_list<uint32_t> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

}  // namespace

const PvpItemWorld& PvpItemWorldGet() {
    return *s_world;
}
// Keeps the pointer and makes no copy, so the table must stay alive until another one is set.
void PvpItemWorldSet(const PvpItemWorld* world) {
    s_world = world ? world : &s_default;
}
const PvpItemWorld& PvpItemWorldDefault() {
    return s_default;
}

// The return value and valid are separate answers: a record inside the table with fileId 0 returns
// true with valid false. On failure out is zeroed, never left as it was.
bool PvpItemGetBase(uint32_t index, PvpItemBase* out) {
    const ConstItemPvpItem* r = index < ITEM_PVP_ITEM_COUNT ? s_world->baseRecord(index) : nullptr;
    if (!r) {
        LogWrite(LOG_ERROR, "PvpItem: base item %u is past the table", index);
        *out = PvpItemBase{};
        return false;
    }
    *out = {r->fileId != 0, r->itemType, r->value[1], r->value[2], r->value[3]};
    return true;
}

// The record's field names do not line up with the result's: r->flags is stored as the mask and
// r->value2 as the flags. The values go in by position, so the field order of PvpItemUnlock
// matters.
bool PvpItemGetUnlock(uint32_t index, PvpItemUnlock* out) {
    const ConstItemPvpUnlock* r = index < ITEM_PVP_UNLOCK_COUNT ? s_world->unlockRecord(index) : nullptr;
    if (!r) {
        LogWrite(LOG_ERROR, "PvpItem: unlock %u is past the table", index);
        *out = PvpItemUnlock{};
        return false;
    }
    *out = {r->fileId != 0, r->itemType, r->value1, r->flags, r->value2, r->profession, r->number};
    return true;
}

bool PvpItemKindAccepts(uint32_t kind, uint32_t type) {
    return kind < PVP_ITEM_KINDS && In(type, kKinds[kind].types);
}

uint32_t PvpItemKindSlot(uint32_t kind) {
    return kind < PVP_ITEM_KINDS ? kKinds[kind].slot : PVP_ITEM_SLOT_NONE;
}

uint32_t PvpItemKindCaption(uint32_t kind) {
    return kind < PVP_ITEM_KINDS ? kKinds[kind].caption : 0;
}

// The reverse of kKinds for kinds 3 to 7, which have one type each, and it must be kept in step
// with that table. Slots 0 and 1 take several types, so they have no default.
uint32_t PvpItemSlotDefaultType(uint32_t slot) {
    switch (slot) {
    case 2: return 7;
    case 3: return 19;
    case 4: return 16;
    case 5: return 4;
    case 6: return 13;
    default: return PVP_ITEM_TYPE_NONE;
    }
}

uint32_t PvpItemKindOfEquipment(uint32_t agent) {
    const uint32_t inventory = s_world->inventoryOf(agent);
    uint32_t item = inventory ? s_world->equipped(inventory, 0) : 0;
    // Slot 1 is looked at only when slot 0 is empty: an item of type 12 there opens kind 2. An
    // item in slot 0 that fits none of the three kinds gives 3 without a look at slot 1.
    if (!item && inventory)
        item = s_world->equipped(inventory, 1);
    const uint32_t type = item ? s_world->itemType(item) : PVP_ITEM_TYPE_NONE;
    for (uint32_t kind = 0; kind < 3; ++kind)
        if (PvpItemKindAccepts(kind, type))
            return kind;
    return 3;
}

uint32_t PvpItemProfession(uint32_t agent) {
    if (!agent || (agent != s_world->controlledAgent() && !s_world->isHero(agent)))
        return PVP_ITEM_PROFESSION_NONE;
    const uint32_t profession = s_world->primaryProfession(agent);
    // The number comes from the server. Taken as none, it leaves PvpItemListFill with only the
    // records open to any profession.
    if (profession >= CHAR_PROFESSIONS) {
        LogWrite(LOG_ERROR, "PvpItem: agent %u has profession %u, past the professions; taken as none", agent,
                 profession);
        return PVP_ITEM_PROFESSION_NONE;
    }
    return profession;
}

bool PvpItemIsLocked(uint32_t unlockIndex) {
    if (unlockIndex >= ITEM_PVP_UNLOCK_COUNT) {
        LogWrite(LOG_ERROR, "PvpItem: unlock %u is past the table; taken as locked", unlockIndex);
        return true;
    }
    return !BitSet(s_world->unlockBits(), unlockIndex);
}

bool PvpItemSpecFind(const ItemEquipSpec& spec, uint32_t kind, ItemEquipSpecEntry* out) {
    const uint32_t slot = PvpItemKindSlot(kind);
    // The count is the server's word, so it is cut to the size of the array before the loop
    // indexes it.
    const uint32_t count = std::min<uint32_t>(spec.count, ITEM_EQUIP_SPEC_ENTRIES);
    for (uint32_t i = 0; i < count; ++i) {
        const ItemEquipSpecEntry& e = spec.entries[i];
        if (e.equipSlot != slot)
            continue;
        // Once the count of unlocks is found too large, bad keeps the next loop from running, so
        // e.unlocks is not read past its end.
        bool bad = e.pvpItem >= ITEM_PVP_ITEM_COUNT || e.unlockCount > ITEM_UPGRADE_SLOTS;
        for (uint32_t u = 0; !bad && u < e.unlockCount; ++u)
            bad = e.unlocks[u] >= ITEM_PVP_UNLOCK_COUNT;
        if (bad) {
            LogWrite(LOG_ERROR, "PvpItem: equipment record entry %u (base item %u, %u unlocks) is past the tables; skipped",
                     i, e.pvpItem, e.unlockCount);
            continue;
        }
        PvpItemBase base{};
        // Separates kinds 0 and 1, which share slot 0: an entry with a base item of type 2 is
        // passed over for kind 0 and taken for kind 1. Base item 0 has no type to test and suits
        // both.
        if (e.pvpItem != 0 && !(PvpItemGetBase(e.pvpItem, &base) && PvpItemKindAccepts(kind, base.type)))
            continue;
        *out = e;
        return true;
    }
    // On this path out has not been written.
    return false;
}

bool PvpItemUpgradeAccepts(uint32_t baseType, uint32_t upgradeType) {
    // With no base type every upgrade fits. An upgrade of the base item's own type fits too,
    // whatever the groups below say.
    if (baseType == PVP_ITEM_TYPE_NONE || upgradeType == baseType)
        return true;
    if (In(baseType, {2, 5, 15, 27, 32, 35, 36}))
        return In(upgradeType, {37, 38, 40});
    if (In(baseType, {4, 7, 13, 16, 19}))
        return upgradeType == 0;
    if (In(baseType, {12, 24, 39}))
        return In(upgradeType, {39, 40});
    if (In(baseType, {22, 26}))
        return In(upgradeType, {37, 40, 41});
    // A base type in none of the groups takes only upgrades of its own type.
    return false;
}

std::vector<uint32_t> PvpItemListFill(const PvpItemFilter& f) {
    std::vector<uint32_t> indices;
    // The armour tabs list only the controlled character's own.
    if (!f.upgrades && f.kind >= 3 && f.agent != s_world->controlledAgent())
        return indices;
    const uint32_t chapters = s_world->allowedChapters();
    const uint32_t end = f.upgrades ? ITEM_PVP_UNLOCK_COUNT : ITEM_PVP_ITEM_COUNT;
    // Starts at 1 because index 0 stands for the item already in the slot, which is no record to
    // list.
    for (uint32_t i = 1; i < end; ++i) {
        uint32_t chapter, mask, profession, type;
        if (f.upgrades) {
            PvpItemUnlock u{};
            if (!PvpItemGetUnlock(i, &u) || !u.valid || (u.flags & PVP_ITEM_UNLOCK_NEVER_LISTED))
                continue;
            chapter = u.chapter, mask = u.mask, profession = u.profession, type = u.type;
        } else {
            PvpItemBase b{};
            if (!PvpItemGetBase(i, &b) || !b.valid)
                continue;
            chapter = b.chapter, mask = b.mask, profession = b.profession, type = b.type;
        }
        // The test for 32 comes first because shifting a 32-bit value that far is undefined. One
        // shared mask bit is enough, and a record with mask 0 is never listed, not even under
        // PVP_ITEM_BASE_MASK.
        if (chapter >= 32 || !(chapters >> chapter & 1) || !(mask & f.mask))
            continue;
        if (profession != PVP_ITEM_PROFESSION_NONE && profession != f.profession)
            continue;
        // Base items need both tests: the slot alone would mix kinds 0 and 1 in one list.
        if (f.upgrades ? !PvpItemUpgradeAccepts(f.type, type)
                       : (s_world->typeEquipSlot(type) != f.slot || !PvpItemKindAccepts(f.kind, type)))
            continue;
        indices.push_back(i);
    }
    return indices;
}

bool PvpItemBaseEntryZeroShown(const PvpItemFilter& f, uint32_t equippedItem) {
    if (!equippedItem)
        return true;
    // Both bits are required, so 0x10000000 alone does not show the entry. The second case matches
    // PvpItemListFill, which lists no armour for a hero: entry 0 is then all there is.
    return (s_world->itemFlags(equippedItem) & PVP_ITEM_FLAGS_MADE) == PVP_ITEM_FLAGS_MADE ||
           (f.agent != s_world->controlledAgent() && f.kind >= 3);
}

// Entry 0 comes first, then items whose requirement is met, then the rest, each group by rising
// index. Indices 0, 4 (not met) and 9 (met) come out as 0, 9, 4.
bool PvpItemBaseOrder(const PvpItemSortKey& a, const PvpItemSortKey& b) {
    if ((a.index != 0) != (b.index != 0))
        return a.index != 0;
    if (a.meets != b.meets)
        return !a.meets;
    return b.index < a.index;
}

bool PvpItemUnlockOrder(const PvpItemSortKey& a, const PvpItemSortKey& b) {
    // Entry 0 counts as unlocked even if its locked field is set, so it is placed among the
    // unlocked ones by its key.
    const bool lockedA = a.index != 0 && a.locked, lockedB = b.index != 0 && b.locked;
    if (lockedA != lockedB)
        return lockedA;
    return b.sortKey < a.sortKey;
}

void PvpItemSort(std::vector<PvpItemSortKey>* keys, bool upgrades) {
    auto after = upgrades ? PvpItemUnlockOrder : PvpItemBaseOrder;
    // The order functions say "a comes after b" while the sort asks "does x come before y", hence
    // the swapped arguments. Being stable, it leaves unlocks with equal keys in the order they
    // were given.
    std::stable_sort(keys->begin(), keys->end(),
                     [after](const PvpItemSortKey& x, const PvpItemSortKey& y) { return after(y, x); });
}

// False both when the requirement is not met and when there is none, so a base item without a
// requirement sorts with the unmet ones.
bool PvpItemMeetsRequirement(uint32_t agent, uint32_t base) {
    uint32_t attribute = 0, level = 0;
    if (!base || !s_world->requirement(base, &attribute, &level))
        return false;
    return s_world->attributeLevel(agent, attribute) >= int32_t(level);
}

PvpItemCreatePlan PvpItemPlanCreate(const PvpItemSelection& sel, uint32_t kind, bool checkShown, bool checked,
                                    uint32_t equippedItem, uint32_t equippedFlags, bool confirmed) {
    PvpItemCreatePlan plan{PvpItemCreateStep::Send, PVP_ITEM_SLOT_NONE, PVP_ITEM_EQUIP_NONE, 0, {}};
    // Without a check box, as for a hero, the item is always equipped; otherwise the slot and
    // equip values stay at "none".
    if (!checkShown || checked) {
        plan.slot = PvpItemKindSlot(kind);
        plan.equip = 0;
        if (!confirmed && equippedItem) {
            // Tested before the keep flag, so flags of 0x10 alone lead to the question. An
            // answered question skips both tests, and an early return carries no upgrades.
            if (!(equippedFlags & PVP_ITEM_FLAG_REPLACEABLE)) {
                plan.step = PvpItemCreateStep::AskReplace;
                return plan;
            }
            // Reached only when both bits are set. With base 0 the selection names no new base
            // item, so nothing is refused.
            if ((equippedFlags & PVP_ITEM_FLAG_KEEP) && sel.base) {
                plan.step = PvpItemCreateStep::RefuseKept;
                return plan;
            }
        }
    }
    // Empty choices are dropped and the rest move up: {0, 12, 7} becomes {12, 7} with a count of
    // 2, so the position in the plan no longer tells which list an upgrade came from.
    for (uint32_t u : sel.upgrades)
        if (u && plan.upgradeCount < PVP_ITEM_UPGRADES_MAX)
            plan.upgrades[plan.upgradeCount++] = u;
    return plan;
}
