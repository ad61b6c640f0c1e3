// The fake world of the service window's tests (see VnTestUtil.h).
#include "Game/Ui/Game/Vendor/VnTestUtil.h"

#include "Base/Rtl/Assert.h"

namespace {

// The live fake. The table's lambdas capture nothing, so they reach the test's data through this
// pointer, which the constructor sets and the destructor clears.
VnFakeWorld* s_fake = nullptr;

VnFakeWorld& F() {
    ASSERTMSG(s_fake, "s_fake");
    return *s_fake;
}

// Asserts when the id is not in the table, so a test must add an item before the window asks for
// its data. Entries that have an answer for unknown ids look in the map themselves.
const VnFakeItem& Item(uint32_t id) {
    const auto it = F().items.find(id);
    ASSERTMSG(it != F().items.end(), "a known item");
    return it->second;
}

// Copies the values so that a record does not depend on the caller's array. A null pointer gives
// an empty list whatever the count says.
std::vector<uint32_t> Copy(const uint32_t* values, uint32_t count) {
    return values ? std::vector<uint32_t>(values, values + count) : std::vector<uint32_t>{};
}

// Gives one quantity per item. Without expected quantities each counts as 1, so three items and a
// null array give {1, 1, 1}.
std::vector<uint32_t> Quantities(const CharItemList& list) {
    std::vector<uint32_t> q;
    for (uint32_t i = 0; i < list.count; ++i)
        q.push_back(list.expected ? list.expected[i] : 1);
    return q;
}

// An item without a literal name is called by the last decimal digit of its id: 7 and 27 both
// become "Item 7". Tests that tell such items apart by text need names set.
TextCodedString Name(uint32_t item) {
    const std::u16string& literal = Item(item).name;
    const std::u16string text = literal.empty() ? u"Item " + std::u16string(1, char16_t(u'0' + item % 10)) : literal;
    return TextEncode(F().nameTextId, {TextParam::Str(TEXT_PARAM_LITERAL1, text.c_str())});
}

// The entries are matched to the table's members by position alone. Several neighbours share a
// signature, so two swapped lines would still compile and answer each other's questions.
const VnWorld kFake = {
    [](uint32_t item) { return F().items.count(item) != 0; },
    [](uint32_t item) { return &Item(item).data; },
    [](uint32_t item) { return Item(item).quantity; },
    [] { return F().gold; },
    [] { return F().inventory; },
    [](uint32_t item) { return Item(item).element; },
    [](uint32_t item) { return Item(item).equipSlot; },
    [](uint32_t item) { return Item(item).markByte; },
    [](uint32_t item) { return Item(item).flagged; },
    [](uint32_t item) { return Item(item).detailMark; },
    [](unsigned max, uint32_t ids[], unsigned* count) {
        *count = 0;
        // Ids beyond the caller's room are dropped: with a max of 2 and three carried items, the
        // first two are written and the count is 2.
        for (uint32_t id : F().carried)
            if (*count < max)
                ids[(*count)++] = id;
    },
    [](int32_t bag) { return bag >= 0 && bag < 5 ? F().bagItems[bag] : 0u; },
    [](int32_t bag, std::vector<uint32_t>* ids) {
        // Cleared first, so a bag outside 0 to 4 gives an empty list and not the caller's old
        // content.
        ids->clear();
        if (bag >= 0 && bag < 5)
            *ids = F().bags[bag];
    },
    [](uint32_t slot) { return slot < VN_NOT_EQUIPPED ? F().equippedItems[slot] : 0u; },
    [](uint32_t item, uint32_t flags, uint32_t value, TextCodedString* name, TextCodedString* description) {
        // Recorded before the null checks, so a build counts even when the caller wants neither
        // text.
        F().lastName = {item, flags, value};
        ++F().nameBuilds;
        if (name)
            *name = Name(item);
        if (description)
            *description = nullptr;
    },
    [](uint32_t item, uint32_t) { return Name(item); },
    [](uint32_t agent) -> TextCodedString {
        const auto it = F().agentNames.find(agent);
        return it == F().agentNames.end() ? nullptr
                                          : TextEncode(1, {TextParam::Str(TEXT_PARAM_LITERAL1, it->second.c_str())});
    },
    [](uint32_t kind, const CharItemList& first, const CharItemList& second) {
        // The buy page's purchase of item 7 for 150 gold is recorded as first value 150 with no
        // items, then second value 0 with items {7} and quantities {1}.
        F().requests.push_back(VnFakeRequest{kind, first.value, Copy(first.items, first.count), Quantities(first),
                                             second.value, Copy(second.items, second.count), Quantities(second)});
        return 0u;
    },
    [](uint32_t fileId) { F().sounds.push_back(fileId); },
    [](uint32_t flag) { return F().prefs.count(flag) ? F().prefs[flag] : false; },
    [](uint32_t flag, bool value) { F().prefs[flag] = value; },
    [](uint32_t item) {
        const VnFakeItem& i = Item(item);
        return i.quantity <= 1 && !i.detailMark && !(i.data.flags & ITEM_FLAG_PLAIN);
    },
    [] { return F().accountName.c_str(); },
    [] { return F().ownName; },
    [](uint32_t index, bool* ordinary, std::u16string* name) {
        // Past the last character the outputs stay untouched and the answer is false, which lets a
        // caller count up from 0 until it fails.
        if (index >= F().characters.size())
            return false;
        *ordinary = F().characters[index].first;
        *name = F().characters[index].second;
        return true;
    },
    [](const char16_t name[]) {
        F().nameRequests.push_back(name);
        return 0u;
    },
    [](uint32_t channel, TextCodedString coded) { F().chat.push_back({channel, std::u16string(coded)}); },
    [](uint32_t item, bool* loot, uint32_t* value) {
        // Looks the item up directly because an unknown id is an ordinary "no" here, where Item()
        // would assert.
        const auto it = F().items.find(item);
        if (it == F().items.end() || !it->second.hasDefinition)
            return false;
        *loot = (it->second.data.flags & ITEM_FLAG_LOOT_DEF) != 0;
        *value = it->second.data.definition;
        return true;
    },
    [](uint32_t item, VnCraftFormula* formula, uint32_t* formulaCount) {
        const auto it = F().items.find(item);
        if (it == F().items.end() || !it->second.hasFormula)
            return false;
        *formula = it->second.formula;
        *formulaCount = it->second.formulaCount;
        return true;
    },
    [](uint32_t service, uint32_t priceCheck, uint32_t givenCount, const uint32_t given[], uint32_t receivedCount,
       const uint32_t received[]) {
        F().quotes.push_back({service, priceCheck, Copy(given, givenCount), Copy(received, receivedCount)});
        return 0u;
    },
    [](uint32_t service) {
        F().quoteCancels.push_back(service);
        return 0u;
    },
    [](uint32_t item) {
        // Type and flags are overwritten from the item's data, so setting them in the facts has no
        // effect.
        VnTraderItemFacts facts = Item(item).facts;
        facts.type = Item(item).data.type;
        facts.flags = Item(item).data.flags;
        return facts;
    },
    [](uint32_t item) { return Item(item).profession; },
    [] { return F().primaryProfession; },
    [](uint32_t skill) { return F().skills.count(skill) != 0; },
    [] { return F().mapFlags; },
    [] { return F().mapType; },
    [](uint32_t item) { return F().items.count(item) ? F().items[item].unlockCost : 0u; },
    [](uint32_t stat) { return F().stats.count(stat) ? F().stats[stat] : 0u; },
    [](uint32_t type) { return type < 5 ? F().unlocks[type] : 0u; },
    [](uint32_t type) { return 70000 + type; },
    [](uint32_t value) {
        F().unlockRequests.push_back(value);
        return 0u;
    },
    [](uint32_t fee, const char16_t name[], const char16_t tag[]) {
        F().guildRegistrations.push_back({fee, name, tag});
        return 0u;
    },
    [](uint32_t fee, const GuildCape& cape) {
        F().capeRequests.push_back({fee, cape});
        return 0u;
    },
    [](uint32_t service, uint32_t price) {
        F().serviceRequests.push_back({service, price});
        return 0u;
    },
    [](uint32_t faction, uint32_t points) {
        F().factionRequests.push_back({faction, points});
        return 0u;
    },
    [] { return F().controlledAgent; },
};

}  // namespace

VnFakeWorld::VnFakeWorld() {
    // Fakes cannot be nested: a second one would take over the pointer, and its destructor would
    // leave the first without a table.
    ASSERTMSG(!s_fake, "!s_fake");
    s_fake = this;
    VnWorldSet(&kFake);
}

VnFakeWorld::~VnFakeWorld() {
    // The table is withdrawn before the pointer is cleared, so no installed entry can meet a null
    // fake.
    VnWorldSet(nullptr);
    s_fake = nullptr;
}
