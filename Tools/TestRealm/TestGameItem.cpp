// The item scene and the trade partner of the test realm's game server.
#include "Tools/TestRealm/TestGameItem.h"

#include <cstring>

#include "Game/Item/ItemCli.h"
#include "Game/Net/Cli/GcGameDefs.h"

namespace {

constexpr uint32_t END = ITEM_CODE_GROUP_END;

uint32_t M(uint32_t mod, uint32_t a1, uint32_t a2, uint32_t bits = END) {
    return ItemCodeMake(mod, a1, a2, bits);
}
uint32_t V(uint32_t mod, uint32_t value, uint32_t bits = END) {
    return ItemCodeMakeValue(mod, value, bits);
}
// Name-part markers over item attribute 3.
uint32_t Prefix(uint32_t mod = 7) {
    return V(mod, 3 << 1, 0);
}
uint32_t Suffix(uint32_t mod = 7) {
    return V(mod, 3 << 1 | 1, 0);
}
uint32_t Inscription() {
    return V(595, 4 << 1 | 0x20000, 0);
}

std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out(words.size() * 4);
    memcpy(out.data(), words.begin(), out.size());
    return out;
}

}  // namespace

std::u16string TestItemName(uint32_t textId) {
    // A text id below 0x7F00 is one value word.
    return std::u16string(1, char16_t(0x100 + textId));
}

TestGameMsg TestItemMsgInventory(uint32_t inventory, uint32_t other) {
    return std::move(TestGameMsg(0x143).U(inventory).U(other));
}

TestGameMsg TestItemMsgBag(uint32_t inventory, uint32_t type, uint32_t number, uint32_t bagId, uint32_t slots,
                           uint32_t bagItem) {
    return std::move(TestGameMsg(0x13e).U(inventory).U(type).U(number).U(bagId).U(slots).U(bagItem));
}

TestGameMsg TestItemMsgCarriedBag(uint32_t inventory, uint32_t number, uint32_t bagId, uint32_t slots,
                                  uint32_t bagItem) {
    return std::move(TestGameMsg(0x145).U(inventory).U(number).U(bagId).U(slots).U(bagItem));
}

TestGameMsg TestItemMsgPut(uint32_t inventory, uint32_t item, uint32_t bagId, uint32_t slot) {
    return std::move(TestGameMsg(0x13d).U(inventory).U(item).U(bagId).U(slot));
}

TestGameMsg TestItemMsgMove(uint32_t inventory, uint32_t item, uint32_t bagId, uint32_t slot) {
    return std::move(TestGameMsg(0x14a).U(inventory).U(item).U(bagId).U(slot));
}

TestGameMsg TestItemMsgSummary(uint32_t item, uint32_t fileWord, uint32_t type, uint32_t flags, uint32_t value,
                               bool replace) {
    return std::move(
        TestGameMsg(replace ? 0x15e : 0x15d).U(item).U(fileWord).U(type).U(0).U(0).U(0).U(0).U(flags).U(value));
}

TestGameMsg TestItemMsgDetail(uint32_t item, uint32_t definition, uint32_t quantity, const std::u16string& name,
                              const std::vector<uint32_t>& codes) {
    return std::move(TestGameMsg(0x15f).U(item).U(definition).U(quantity).S(name, 64).Words(codes, 64));
}

TestGameMsg TestItemMsgFull(const TestItemFull& f, bool replace) {
    return std::move(TestGameMsg(replace ? 0x161 : 0x160)
                         .U(f.item)
                         .U(f.fileWord)
                         .U(f.type)
                         .U(0)
                         .U(f.dyeColor)
                         .U(f.formulaWord)
                         .U(f.formulaQuantity)
                         .U(f.flags)
                         .U(f.value)
                         .U(f.definition)
                         .U(f.quantity)
                         .S(TestItemName(f.nameText), 64)
                         .Words(f.codes, 64));
}

std::vector<std::vector<uint32_t>> TestItemCoverageCodes() {
    std::vector<std::vector<uint32_t>> lists;
    // Conditions of ids 1..20 (7 is the marker, below), each joined to a line.
    std::vector<uint32_t> conditions = {M(633, 0, 9, 0)};
    const uint32_t firstArgs[21] = {0, 1, 0, 0, 0, 3, 4, 0, 2, 0, 0, 2, 0, 0, 1, 4, 4, 0, 0, 0, 2};
    for (uint32_t id = 1; id <= 20; ++id) {
        if (id == 7)
            continue;
        conditions.push_back(M(id, firstArgs[id], 7, 0));
        conditions.push_back(M(528, 0, id));
    }
    conditions.push_back(M(6, 5, 0, 0x80000000u | END));  // kind 2: a requirement
    conditions.push_back(M(513, 0, 5));
    lists.push_back(conditions);

    // Bonuses with plain arguments, one group each.
    std::vector<uint32_t> bonuses;
    for (uint32_t id : {514u, 515u, 516u, 517u, 518u, 519u, 520u, 521u, 522u, 523u, 524u, 525u, 526u, 527u, 528u,
                        530u, 531u, 533u, 534u, 535u, 536u, 537u, 538u, 539u, 540u, 541u, 544u, 547u, 549u, 550u,
                        551u, 552u, 553u, 554u, 555u, 556u, 557u, 558u, 559u, 560u, 561u, 562u, 563u, 564u, 565u,
                        566u, 567u, 568u, 570u, 571u, 572u, 574u, 575u, 580u, 581u})
        bonuses.push_back(M(id, 30, 12));
    lists.push_back(bonuses);

    std::vector<uint32_t> more;
    for (uint32_t id : {585u, 593u, 594u, 596u, 602u, 607u, 608u, 610u, 613u, 619u, 620u, 621u, 622u, 623u, 624u,
                        626u, 627u, 628u, 639u, 576u, 586u, 588u, 590u})
        more.push_back(M(id, 130, 12));
    more.push_back(M(529, 3, 12));
    more.push_back(M(532, 2, 12));
    more.push_back(M(545, 30, 2));
    more.push_back(M(569, 30, 2));
    more.push_back(M(573, 30, 10));
    more.push_back(M(603, 2, 0));
    more.push_back(M(606, 1, 0));
    more.push_back(M(611, 1, 0));
    more.push_back(M(615, 3, 0));
    more.push_back(M(625, 20, 2));
    more.push_back(M(629, 20, 3));
    more.push_back(M(646, 20, 3));
    more.push_back(M(631, 1, 2));
    more.push_back(V(632, 5));
    more.push_back(M(645, 3, 0));
    more.push_back(V(649, 0x3FFF0));
    lists.push_back(more);

    // Name parts, remembered values, skills and the requirement rows.
    lists.push_back({
        M(633, 45, 9, 0),
        Prefix(), M(587, 4, 0, 0), M(584, 30, 12),
        Suffix(595), M(542, 3, 2),
        M(543, 3, 1),
        M(8, 2, 0, 0), Suffix(), M(546, 5, 0),
        M(548, 0x3FB, 0),
        Suffix(), M(577, 4, 3),
        M(579, 5, 6, 0), V(578, 1),
        V(582, 0), V(583, 0),
        V(600, 1, 0), V(601, 2),
        V(600, 0),
        V(638, 1 | 1 << 16),
        M(634, 30, 12),
        M(635, 4, 0), M(636, 2, 0), M(637, 3, 0), M(641, 5, 0),
        M(640, 2, 0), M(642, 2, 0), M(643, 2, 0),
        M(644, 0, 4, 0), M(542, 6, 5),
        M(589, 1, 0), M(589, 5, 0),
        Suffix(), M(650, 6, 4),
        Inscription(), M(528, 0, 1),
    });
    // The last list is a bow's: modifier 609 describes bows only.
    lists.push_back({M(609, 2, 0), M(620, 0, 3)});
    return lists;
}

std::vector<std::vector<uint8_t>> TestGameItemScene(TestItemSceneFacts* facts) {
    TestItemSceneFacts& f = *facts;
    std::vector<std::vector<uint8_t>> s;
    auto add = [&](const TestGameMsg& m) { s.push_back(m.Bytes()); };
    // The inventory, its equipment bag, a backpack and a storage page.
    add(TestItemMsgInventory(f.inventory, 0));
    add(TestItemMsgBag(f.inventory, 2, 0, f.equipBag, 9, 0));
    add(TestItemMsgBag(f.inventory, 1, 0, f.carriedBag0, 8, 0));
    add(TestItemMsgBag(f.inventory, 4, 8, f.storageBag, 20, 0));
    // A pouch item in the backpack becomes carried bag 1.
    add(TestItemMsgFull({.item = f.pouchItem, .type = 3, .nameText = 25}));
    add(TestItemMsgPut(f.inventory, f.pouchItem, f.carriedBag0, 7));
    add(TestItemMsgCarriedBag(f.inventory, 1, f.carriedBag1, 4, f.pouchItem));
    // Weapons: the sword in the main hand, the shield in the off-hand.
    add(TestItemMsgFull({.item = f.sword, .type = 27, .value = 40, .nameText = 16, .codes = {M(587, 4, 0)}}));
    add(TestItemMsgFull({.item = f.shield, .type = 24, .value = 25, .nameText = 26}));
    add(TestItemMsgFull({.item = f.staff, .type = 26, .value = 60, .nameText = 22}));
    add(TestItemMsgPut(f.inventory, f.sword, f.equipBag, 0));
    add(TestItemMsgPut(f.inventory, f.shield, f.equipBag, 1));
    add(TestItemMsgPut(f.inventory, f.staff, f.carriedBag0, 0));
    // Weapon sets: set 1 is the sword alone, set 2 the staff; set 1 current.
    add(TestGameMsg(0x146).U(f.inventory).U(1).U(f.sword).U(0));
    add(TestGameMsg(0x146).U(f.inventory).U(2).U(f.staff).U(0));
    add(TestGameMsg(0x147).U(f.inventory).U(1));
    // The staff goes to storage (leaving set 2); potions and a gem swap places.
    add(TestItemMsgMove(f.inventory, f.staff, f.storageBag, 3));
    add(TestItemMsgFull({.item = f.potion, .type = 9, .value = 5, .quantity = 5, .nameText = 13}));
    add(TestItemMsgFull({.item = f.gem, .type = 11, .value = 100, .nameText = 14}));
    add(TestItemMsgPut(f.inventory, f.potion, f.carriedBag0, 1));
    add(TestItemMsgPut(f.inventory, f.gem, f.carriedBag1, 0));
    add(TestGameMsg(0x151).U(f.inventory).U(f.potion).U(f.gem));
    // Gold, storage gold (added, then a part taken back).
    add(TestGameMsg(0x13f).U(f.inventory).U(f.gold + 100));
    add(TestGameMsg(0x14e).U(f.inventory).U(100));
    add(TestGameMsg(0x140).U(f.inventory).U(f.storageGold));
    // Items whose code lists cover every row of the description evaluator.
    f.codeItems.clear();
    uint32_t id = 200;
    const std::vector<std::vector<uint32_t>> lists = TestItemCoverageCodes();
    for (size_t i = 0; i < lists.size(); ++i) {
        f.codeItems.push_back(id);
        const uint32_t type = i + 1 == lists.size() ? 5 : 2;
        add(TestItemMsgFull({.item = id, .type = type, .flags = 0x1, .value = 7, .nameText = 16, .codes = lists[i]}));
        ++id;
    }
    // Market entries committed to a list, and a reservation of the potion.
    add(TestGameMsg(0x156).U(f.potion).U(1).U(2).U(0));
    add(TestGameMsg(0x156).U(f.gem).U(3).U(4).U(0));
    add(TestGameMsg(0x157).U(f.marketList).U(9));
    add(TestGameMsg(0x134).U(f.potion).U(77).F(600.0f));
    add(TestGameMsg(GAME_SRV_VALUE).U(f.endValue));
    return s;
}

std::vector<std::vector<uint8_t>> TestGameTradeOpen(uint32_t partnerAgent, uint32_t item, uint32_t quantity,
                                                    uint32_t gold) {
    return {Bytes({0x0, partnerAgent}), Bytes({0x4, item, quantity}), Bytes({0x3, gold})};
}

std::vector<std::vector<uint8_t>> TestGameTradeAnswer(TestTradeMode mode, const std::vector<uint8_t>& msg) {
    if (msg.size() < 4)
        return {};
    uint32_t id;
    memcpy(&id, msg.data(), 4);
    id &= 0x7fff;
    if (id > 0x7)
        return {};
    if (mode == TEST_TRADE_REFUSE && id != 0x0 && id != 0x1)
        return {Bytes({0x1, 1})};
    switch (id) {
        case 0x1: return {Bytes({0x1, 0}), Bytes({0x1, 2})};  // cancelled: the trade ends
        case 0x2:
        case 0x3:
        case 0x4:
        case 0x5:
        case 0x6: return {Bytes({0x1, 0})};
        case 0x7:
            if (mode == TEST_TRADE_WITHDRAW)
                return {Bytes({0x1, 0}), Bytes({0x7})};
            return {Bytes({0x1, 0}), Bytes({0x6}), Bytes({0x9})};
        default: return {};
    }
}

std::vector<std::vector<uint8_t>> TestGameItemBadInput(uint32_t endValue) {
    std::vector<std::vector<uint8_t>> s;
    auto add = [&](const TestGameMsg& m) { s.push_back(m.Bytes()); };
    const uint32_t good = TEST_ITEM_BAD_INPUT_GOOD;
    add(TestItemMsgInventory(3, 0));
    add(TestItemMsgBag(3, 1, 0, 60, 2, 0));
    add(TestItemMsgFull({.item = good, .type = 9, .nameText = 13}));
    add(TestItemMsgFull({.item = good + 1, .type = 9, .nameText = 14}));
    add(TestItemMsgPut(3, good + 1, 60, 0));
    // A model file id of 0, ids at the top of the u32 range, a code list cut
    // by its terminator, a name that is no coded string.
    add(TestItemMsgSummary(good + 2, 0, 9, 0, 0));
    add(TestItemMsgSummary(0xFFFFFFFF, 500, 9, 0, 0));
    add(TestItemMsgFull({.item = 0xFFFFFFFE, .type = 9}));
    add(TestItemMsgFull({.item = good + 3, .type = 9, .codes = {ItemCodeMake(528, 1, 1), ITEM_CODE_TERMINATOR}}));
    add(std::move(TestGameMsg(0x15f).U(good).U(0).U(1).S(u"plain", 64).Words({}, 64)));
    // An occupied slot, an unknown item, a book index beyond the books.
    add(TestItemMsgPut(3, good, 60, 0));
    add(TestGameMsg(0x154).U(0x7FFFFFFF).U(5));
    add(std::move(TestGameMsg(0x137).U(0xFFFFFFFF).U(255).S(u"a", 8).S(u"b", 8).S(u"c", 8).S(u"d", 8)));
    // A partner's offer that never ends.
    for (uint32_t i = 0; i < 80; ++i)
        add(TestGameMsg(0x4).U(7000 + i).U(1));
    // Still usable: the good item goes into the free slot.
    add(TestItemMsgPut(3, good, 60, 1));
    add(TestGameMsg(GAME_SRV_VALUE).U(endValue));
    return s;
}
