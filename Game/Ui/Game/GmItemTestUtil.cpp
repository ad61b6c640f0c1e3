// The fake item and character client (see GmItemTestUtil.h).
#include "Game/Ui/Game/GmItemTestUtil.h"

#include <cstdio>

namespace {

// Answers the item helpers' calls from tables in memory and records their requests as text. The
// constructor points s_fake at the new world, fills a function table and installs it; the
// destructor uninstalls the table and clears s_fake. The table's lambdas capture nothing and reach
// the world through s_fake alone, so one world can be active at a time. Requests are appended to
// the log and leave the item table unchanged.
GmFakeItemWorld* s_fake = nullptr;

// Formats that use fewer than four numbers ignore the rest, as printf does with surplus arguments.
std::string Line(const char* format, uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0) {
    char text[128];
    snprintf(text, sizeof(text), format, a, b, c, d);
    return text;
}

// Gives null for an unknown item. The pointer leads into a map node, so adding other items does
// not invalidate it.
GmFakeItem* Find(uint32_t item) {
    auto it = s_fake->items.find(item);
    return it == s_fake->items.end() ? nullptr : &it->second;
}

GmItemWorld MakeWorld() {
    // Entries that are not replaced below keep the default world's functions.
    GmItemWorld w = GmItemWorldDefault();
    w.validate = [](uint32_t item) { return Find(item) != nullptr; };
    // An unknown item counts 0, whereas an item in the table counts 1 unless a test changes it.
    w.quantity = [](uint32_t item) { return Find(item) ? Find(item)->quantity : 0u; };
    w.equipSlot = [](uint32_t item) { return Find(item) ? Find(item)->equipSlot : GM_ITEM_NOT_EQUIPPED; };
    w.bagInfo = [](uint32_t item, uint32_t* bag, uint32_t* occupied) {
        const GmFakeItem* it = Find(item);
        *bag = it ? it->bagNumber : GM_ITEM_BAG_SLOTS;
        *occupied = it ? it->occupied : 0;
    };
    w.inventoryOf = [](uint32_t item) { return Find(item) ? Find(item)->inventory : 0u; };
    w.ownInventory = [] { return s_fake->ownInventory; };
    // The offset keeps ids and indices apart in the log: bag 1 has the id 1001.
    w.bagId = [](int32_t bag) { return uint32_t(1000 + bag); };
    w.data = [](uint32_t item) -> const ItemData* { return Find(item) ? &Find(item)->data : nullptr; };
    w.moveBag = [](uint32_t item, int32_t bag, uint32_t slot) {
        s_fake->log.push_back(Line("move bag %u %u %u", item, uint32_t(bag), slot));
        return true;
    };
    w.move = [](uint32_t item, int32_t bag, uint32_t slot) {
        s_fake->log.push_back(Line("move %u %u %u", item, uint32_t(bag), slot));
        return true;
    };
    w.moveQuantity = [](uint32_t item, uint32_t quantity, int32_t bag, uint32_t slot) {
        s_fake->log.push_back(Line("move quantity %u %u %u %u", item, quantity, uint32_t(bag), slot));
        return true;
    };
    w.controlledAgent = [] { return s_fake->controlled; };
    // The cursor starts at 0 and moves on by one with each hero returned; at the end it stays and
    // the answer is null. The pointers lead into the heroes vector, so AddHero may invalidate
    // them.
    w.heroEnum = [](unsigned* cursor) -> const CharHeroActive* {
        return *cursor < s_fake->heroes.size() ? &s_fake->heroes[(*cursor)++] : nullptr;
    };
    w.heroFind = [](uint32_t agent) -> const CharHeroActive* {
        for (const CharHeroActive& h : s_fake->heroes)
            if (h.agent == agent)
                return &h;
        return nullptr;
    };
    w.sendEquip = [](uint32_t item) { s_fake->log.push_back(Line("equip %u", item)); };
    w.sendHeroEquip = [](uint32_t agent, uint32_t item) {
        s_fake->log.push_back(Line("hero equip %u %u", agent, item));
    };
    w.sendUnequip = [](uint32_t slot, uint32_t bag, uint32_t target) {
        s_fake->log.push_back(Line("unequip %u %u %u", slot, bag, target));
    };
    w.sendHeroUnequip = [](uint32_t agent, uint32_t slot, uint32_t bag, uint32_t target) {
        s_fake->log.push_back(Line("hero unequip %u %u %u %u", agent, slot, bag, target));
    };
    w.playSound = [](const char16_t file[]) { s_fake->log.push_back(Line("sound %x", uint32_t(file[0]))); };
    w.buildName = [](uint32_t item, uint32_t flags, uint32_t count, uint32_t value, TextCodedString* name,
                     TextCodedString* body) {
        // Recorded before the lookup, so a test can see the arguments even for an unknown item.
        s_fake->lastBuild = {item, flags, count, value};
        const GmFakeItem* it = Find(item);
        *name = it ? it->name.c_str() : nullptr;
        *body = it && !it->body.empty() ? it->body.c_str() : nullptr;
    };
    w.buildShortName = [](uint32_t item, uint32_t, uint32_t) -> TextCodedString {
        return Find(item) ? Find(item)->shortName.c_str() : u"";
    };
    w.buildPvpText = [](uint32_t index, uint32_t, TextCodedString* name, TextCodedString* body) {
        // Index 5 is looked up as item 0x40000005 here and as 0x80000005 for the unlock text, so
        // tests store such items under those keys.
        const GmFakeItem* it = Find(0x40000000 | index);
        *name = it ? it->name.c_str() : nullptr;
        *body = it && !it->body.empty() ? it->body.c_str() : nullptr;
    };
    w.buildUnlockText = [](uint32_t index, uint32_t, TextCodedString* name, TextCodedString* body) {
        const GmFakeItem* it = Find(0x80000000 | index);
        *name = it ? it->name.c_str() : nullptr;
        *body = it && !it->body.empty() ? it->body.c_str() : nullptr;
    };
    w.charValue = [](uint32_t agent) {
        auto it = s_fake->charValues.find(agent);
        return it == s_fake->charValues.end() ? 0u : it->second;
    };
    return w;
}

// Static, so the address given to GmItemWorldSet stays valid while the table is installed.
GmItemWorld s_table;

}  // namespace

GmFakeItemWorld::GmFakeItemWorld() {
    s_fake = this;
    s_table = MakeWorld();
    GmItemWorldSet(&s_table);
}

GmFakeItemWorld::~GmFakeItemWorld() {
    GmItemWorldSet(nullptr);
    s_fake = nullptr;
}

void GmFakeItemWorld::AddHero(uint32_t agent, uint32_t inventory) {
    CharHeroActive hero = {};
    // Numbered from 1 in the order of adding.
    hero.hero = uint32_t(heroes.size() + 1);
    hero.agent = agent;
    hero.inventory = inventory;
    heroes.push_back(hero);
}

std::vector<std::string> GmFakeItemWorld::Take() {
    std::vector<std::string> taken;
    // The swap leaves the log empty, so the next Take returns only what came later.
    taken.swap(log);
    return taken;
}
