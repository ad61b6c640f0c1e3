// The competitive item windows' fake world (see PvpItemTestUtil.h).
#include "Game/Ui/Game/PvpItem/PvpItemTestUtil.h"

namespace {

// Answers the item windows' questions about the game from plain containers that a test fills, and
// records their requests in place of sending them. Constructing a PvpItemFakeWorld points s_fake
// at the new object and installs kFake as the world; destroying it undoes both. The callbacks have
// no captures, so s_fake is their one way to the data, and one fake can be in use at a time. A
// test may change the containers between calls, since each answer is looked up afresh.
PvpItemFakeWorld* s_fake = nullptr;
// Rows the test did not add read as invalid records, as unused rows of the
// real tables do.
const ConstItemPvpItem kNoBase{};
const ConstItemPvpUnlock kNoUnlock{};

template <class K, class V>
V Find(const std::map<K, V>& map, const K& key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

// The callbacks are matched to PvpItemWorld's members by position, so their order here must follow
// the declaration.
const PvpItemWorld kFake = {
    [] { return s_fake->controlled; },
    [](uint32_t agent) { return s_fake->heroes.count(agent) > 0; },
    [](uint32_t agent) { return Find(s_fake->profession, agent, 0u); },
    [] { return s_fake->flag11; },
    [] { return s_fake->chapters; },
    [](uint32_t agent) { return Find(s_fake->inventory, agent, 0u); },
    [](uint32_t inventory, uint32_t slot) { return Find(s_fake->equipped, std::pair{inventory, slot}, 0u); },
    [](uint32_t item) { return Find(s_fake->itemFlags, item, 0u); },
    [](uint32_t item) { return Find(s_fake->itemType, item, PVP_ITEM_TYPE_NONE); },
    [](uint32_t type) -> uint32_t {
        // The slots of the tabs' types; anything else has none.
        for (uint32_t kind = 0; kind < PVP_ITEM_KINDS; ++kind)
            if (PvpItemKindAccepts(kind, type))
                return PvpItemKindSlot(kind);
        return PVP_ITEM_SLOT_NONE;
    },
    [](uint32_t inventory, ItemEquipSpec* spec) {
        // The record is written in both cases: an inventory without one gives an empty record and
        // false.
        auto it = s_fake->specs.find(inventory);
        *spec = it == s_fake->specs.end() ? ItemEquipSpec{} : it->second;
        return it != s_fake->specs.end();
    },
    []() -> const std::vector<uint32_t>& { return s_fake->unlockBits; },
    [] { return s_fake->unlocksLoaded; },
    [](uint32_t base, uint32_t* attribute, uint32_t* level) {
        auto it = s_fake->requirement.find(base);
        // Without a requirement the two outputs keep the caller's values.
        if (it == s_fake->requirement.end())
            return false;
        *attribute = it->second.first;
        *level = it->second.second;
        return true;
    },
    [](uint32_t agent, uint32_t attribute) { return Find(s_fake->attribute, std::pair{agent, attribute}, 0); },
    [](uint32_t index) -> const ConstItemPvpItem* {
        return index < s_fake->bases.size() ? &s_fake->bases[index] : &kNoBase;
    },
    [](uint32_t index) -> const ConstItemPvpUnlock* {
        return index < s_fake->unlocks.size() ? &s_fake->unlocks[index] : &kNoUnlock;
    },
    [](uint32_t, const char16_t** name, const char16_t** description) { *name = *description = nullptr; },
    [](uint32_t, const char16_t** name, const char16_t** description) { *name = *description = nullptr; },
    [](uint32_t, const char16_t** name, const char16_t** description) { *name = *description = nullptr; },
    [](uint32_t inventory) {
        s_fake->specRequests.push_back(inventory);
        return true;
    },
    [](uint32_t inventory, uint32_t base, unsigned count, const uint32_t upgrades[], uint32_t color, uint32_t slot,
       uint32_t equip) {
        // The upgrades are copied, so the record stays readable after the caller's array is gone.
        s_fake->itemRequests.push_back(
            {inventory, base, std::vector<uint32_t>(upgrades, upgrades + count), color, slot, equip});
        return true;
    },
};

}  // namespace

PvpItemFakeWorld::PvpItemFakeWorld() {
    s_fake = this;
    // Row 0 is taken up here, so the first AddBase or AddUnlock returns 1.
    bases.push_back(ConstItemPvpItem{});
    unlocks.push_back(ConstItemPvpUnlock{});
    profession[controlled] = 2;
    inventory[controlled] = 100;
    PvpItemWorldSet(&kFake);
}

PvpItemFakeWorld::~PvpItemFakeWorld() {
    // Uninstalled before s_fake is cleared, so that no callback is reached through the world while
    // s_fake is null.
    PvpItemWorldSet(nullptr);
    s_fake = nullptr;
}

uint32_t PvpItemFakeWorld::AddBase(uint32_t type, uint32_t prof, uint32_t chapter, uint32_t mask) {
    ConstItemPvpItem r{};
    r.fileId = 1;
    r.itemType = type;
    r.value[1] = prof;
    r.value[2] = chapter;
    r.value[3] = mask;
    bases.push_back(r);
    return uint32_t(bases.size() - 1);
}

uint32_t PvpItemFakeWorld::AddUnlock(uint32_t type, uint32_t mask, uint32_t sortKey, uint32_t flags, uint32_t prof,
                                     uint32_t chapter) {
    ConstItemPvpUnlock r{};
    r.fileId = 1;
    r.itemType = type;
    // The names cross over: the mask goes to flags, the flags to value2 and the chapter to value1.
    r.value1 = chapter;
    r.flags = mask;
    r.value2 = flags;
    r.profession = prof;
    r.number = sortKey;
    unlocks.push_back(r);
    return uint32_t(unlocks.size() - 1);
}

void PvpItemFakeWorld::Unlock(uint32_t index) {
    // Grows the bit array to reach the index: 40 needs word 1, so an empty array becomes two words
    // and bit 8 of the second is set.
    if (unlockBits.size() <= index / 32)
        unlockBits.resize(index / 32 + 1);
    unlockBits[index / 32] |= 1u << (index % 32);
}
