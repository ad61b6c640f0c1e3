// The test realm's merchant: what he sends before and with his offers, and
// how he answers purchases, sales, bindings and the account name against
// the gold and items he keeps for the character.
#include "Tools/TestRealm/TestGameMerchant.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Game/Char/CharProto.h"
#include "Game/Item/ItemProto.h"
#include "Net/Msg/MsgDef.h"

namespace {

uint32_t Id(const std::vector<uint8_t>& msg) {
    return ByteGetLe32(msg.data());
}
uint32_t Word(const std::vector<uint8_t>& msg, unsigned index) {
    return ByteGetLe32(msg.data() + 4 * index);
}
std::vector<uint32_t> Ids(const std::vector<std::vector<uint8_t>>& msgs) {
    std::vector<uint32_t> ids;
    for (const auto& m : msgs)
        ids.push_back(Id(m));
    return ids;
}

struct Side {
    uint32_t value;
    std::vector<uint32_t> items;
    std::vector<uint8_t> quantities;  // empty: the plain request (0x4a)
};

// An item request as the client packs it: 0x4a, or 0x4d with quantities.
std::vector<uint8_t> ItemRequest(uint32_t kind, const Side& first, const Side& second) {
    const bool quantified = !first.quantities.empty() || !second.quantities.empty();
    std::vector<uint8_t> out;
    auto word = [&](uint32_t v) {
        uint8_t b[4];
        BytePutLe32(b, v);
        out.insert(out.end(), b, b + 4);
    };
    word(quantified ? 0x4d : 0x4a);
    word(kind);
    for (const Side* side : {&first, &second}) {
        word(side->value);
        word(uint32_t(side->items.size()));
        for (unsigned i = 0; i < 16; ++i)
            word(i < side->items.size() ? side->items[i] : 0);
        if (!quantified)
            continue;
        word(uint32_t(side->items.size()));
        for (unsigned i = 0; i < 16; ++i)
            out.push_back(i < side->quantities.size() ? side->quantities[i] : 0);
    }
    return out;
}

// A trader's quote request as the client packs it: {id, service, price
// check, 0, given {count, items[16]}, 0, received {count, items[16]}}.
std::vector<uint8_t> QuoteRequest(uint32_t service, uint32_t priceCheck, std::vector<uint32_t> received) {
    std::vector<uint32_t> words = {0x4c, service, priceCheck, 0, 0};
    words.resize(5 + 16, 0);
    words.push_back(0);
    words.push_back(uint32_t(received.size()));
    for (unsigned i = 0; i < 16; ++i)
        words.push_back(i < received.size() ? received[i] : 0);
    std::vector<uint8_t> out(4 * words.size());
    for (size_t i = 0; i < words.size(); ++i)
        BytePutLe32(out.data() + 4 * i, words[i]);
    return out;
}

TEST(TestGameMerchant, TheInventoryComesFirstThenTheAgentAndFourOffers) {
    TestMerchant merchant;
    const TestMerchantFacts& f = merchant.Facts();
    const auto inventory = merchant.Inventory();
    ASSERT_FALSE(inventory.empty());
    EXPECT_EQ(Id(inventory.front()), 0x143u);
    unsigned wares = 0;
    for (const auto& m : inventory)
        for (uint32_t ware : f.wares)
            wares += Id(m) == 0x160 && Word(m, 1) == ware;
    EXPECT_EQ(wares, f.wares.size());

    const auto offers = merchant.Offers();
    EXPECT_EQ(Ids(offers), (std::vector<uint32_t>{0xc3, 0x83, 0xc9, 0xc2, 0xc2, 0xc2}));
    EXPECT_EQ(Word(offers[0], 1), f.agent);
    EXPECT_EQ(Word(offers[1], 1), 6u) << "six wares";
    EXPECT_EQ(Word(offers[2], 1), 1u);
    float factor;
    const uint32_t bits = Word(offers[2], 2);
    memcpy(&factor, &bits, 4);
    EXPECT_EQ(factor, 1.5f);
    EXPECT_EQ(Word(offers[3], 1), 11u);
    EXPECT_EQ(Word(offers[4], 1), 4u);
    EXPECT_EQ(Word(offers[4], 2), 250u) << "the customize price";
    EXPECT_EQ(Word(offers[5], 1), 0u);
}

TEST(TestGameMerchant, APurchaseTakesTheGoldAndPutsTheItemAndShortGoldIsReason3) {
    TestMerchant merchant;
    merchant.Inventory();
    const uint32_t ware = merchant.Facts().wares[0];  // value 10: 30 each
    auto out = merchant.Answer(0x4d, ItemRequest(1, {90, {}, {}}, {0, {ware}, {3}}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0x14e, 0x160, 0x13d, 0xcb}));
    EXPECT_EQ(Word(out[0], 2), 90u);
    EXPECT_EQ(merchant.Gold(), 910u);
    EXPECT_EQ(Word(out[3], 1), 1u);

    struct Case {
        const char* what;
        uint32_t gold, quantity, reason;
    };
    const Case refused[] = {
        {"a price that is not the merchant's", 60, 3, 0},
        {"more than ten of a single ware", 330, 11, 0},
        {"nothing", 0, 0, 0},
    };
    for (const Case& c : refused) {
        out = merchant.Answer(0x4d, ItemRequest(1, {c.gold, {}, {}}, {0, {ware}, {uint8_t(c.quantity)}}));
        ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0xc5})) << c.what;
        EXPECT_EQ(Word(out[0], 2), c.reason) << c.what;
    }
    // The stackable ware (value 2: 6 each): 200 of them cost 1200 of 910.
    const uint32_t arrows = merchant.Facts().wares.back();
    out = merchant.Answer(0x4d, ItemRequest(1, {1200, {}, {}}, {0, {arrows}, {200}}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0xc5}));
    EXPECT_EQ(Word(out[0], 1), 1u);
    EXPECT_EQ(Word(out[0], 2), 3u) << "short of gold";
    EXPECT_EQ(merchant.Gold(), 910u);
    EXPECT_TRUE(merchant.Answer(0x4d, std::vector<uint8_t>(20, 0)).empty()) << "cut short";
}

TEST(TestGameMerchant, ASaleOfPartOfAStackLowersItAndPays) {
    TestMerchant merchant;
    merchant.Inventory();
    const TestMerchantFacts& f = merchant.Facts();
    auto out = merchant.Answer(0x4d, ItemRequest(11, {0, {f.arrows}, {100}}, {200, {}, {}}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0x138, 0x13f, 0xcb}));
    EXPECT_EQ(Word(out[0], 2), 150u);
    EXPECT_EQ(Word(out[1], 2), 200u);
    EXPECT_EQ(merchant.Gold(), 1200u);
    // The whole of a single item goes: it is removed.
    out = merchant.Answer(0x4a, ItemRequest(11, {0, {f.sword}, {}}, {40, {}, {}}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0x14c, 0x13f, 0xcb}));
    // Again, or for proceeds it does not fetch, or more than is held: refused.
    for (const auto& request : {ItemRequest(11, {0, {f.sword}, {}}, {40, {}, {}}),
                                ItemRequest(11, {0, {f.charm}, {}}, {31, {}, {}}),
                                ItemRequest(11, {0, {f.arrows}, {151}}, {302, {}, {}})})
        EXPECT_EQ(Ids(merchant.Answer(Id(request), request)), (std::vector<uint32_t>{0xc5}));
}

TEST(TestGameMerchant, ABindingTakesThePriceOnceAndTheAccountNameIsDoneWithItsRecord) {
    TestMerchant merchant;
    merchant.Inventory();
    const TestMerchantFacts& f = merchant.Facts();
    auto out = merchant.Answer(0x4a, ItemRequest(4, {250, {f.ring}, {}}, {0, {}, {}}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0x14e, 0x139, 0xcb}));
    EXPECT_EQ(merchant.Gold(), 750u);
    EXPECT_EQ(Ids(merchant.Answer(0x4a, ItemRequest(4, {250, {f.ring}, {}}, {0, {}, {}}))),
              (std::vector<uint32_t>{0xc5}))
        << "bound already";

    std::vector<uint8_t> name(8 + 2 * 122, 0);
    BytePutLe32(name.data(), 0x4e);
    const std::u16string chosen = u"Mira Ashgrove";
    memcpy(name.data() + 8, chosen.data(), 2 * chosen.size());
    out = merchant.Answer(0x4e, name);
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0xcb, 0x31}));
    EXPECT_EQ(Word(out[0], 1), 0u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out[1].data() + 4), chosen.size()), chosen);
    EXPECT_TRUE(merchant.Answer(0x3e, name).empty()) << "not the merchant's";
}

}  // namespace

namespace {

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t v : words) {
        uint8_t b[4];
        BytePutLe32(b, v);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

TEST(TestGameMerchant, MovesInTheBackpackGoToAFreeSlotOrSwapAndSplitsMakeANewStack) {
    TestMerchant merchant;
    const auto inventory = merchant.Inventory(false);
    const TestMerchantFacts& f = merchant.Facts();
    for (const auto& m : inventory)
        EXPECT_FALSE(Id(m) == 0x13d && Word(m, 2) == f.sword) << "no sword without the merchant";
    // The bow from slot 0 into free slot 3.
    auto out = merchant.Answer(0x72, Words({0x72, f.charm, f.backpack, 3}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0x14a}));
    EXPECT_EQ(Word(out[0], 2), f.charm);
    EXPECT_EQ(Word(out[0], 3), f.backpack);
    EXPECT_EQ(Word(out[0], 4), 3u);
    // The shield (slot 2) onto the bow (slot 3): they swap.
    out = merchant.Answer(0x72, Words({0x72, f.ring, f.backpack, 3}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0x151}));
    EXPECT_EQ(Word(out[0], 2), f.ring);
    EXPECT_EQ(Word(out[0], 3), f.charm);
    // 50 of the 250 arrows (slot 1) into slot 0, freed by the bow.
    out = merchant.Answer(0x75, Words({0x75, f.arrows, 50, f.backpack, 0}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0x138, 0x160, 0x13d}));
    EXPECT_EQ(Word(out[0], 2), 200u);
    EXPECT_EQ(Word(out[2], 2), f.firstNewItem);
    EXPECT_EQ(Word(out[2], 4), 0u);
    // Any free slot (255) is the first free one: slot 4.
    out = merchant.Answer(0x72, Words({0x72, f.firstNewItem, f.backpack, 255}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0x14a}));
    EXPECT_EQ(Word(out[0], 4), 4u);
    // Refused: past the backpack, another bag, an unknown item, a split onto
    // an occupied slot, more than the stack holds, cut short.
    for (const auto& request :
         {Words({0x72, f.charm, f.backpack, 20}), Words({0x72, f.charm, f.equipBag, 5}), Words({0x72, 999, f.backpack, 5}),
          Words({0x75, f.arrows, 10, f.backpack, 2}), Words({0x75, f.arrows, 201, f.backpack, 7}),
          Words({0x75, f.arrows, 10})})
        EXPECT_TRUE(merchant.Answer(Id(request), request).empty());
}

TEST(TestGameMerchant, AsATraderItQuotesAUnitThenSellsItAtTheQuote) {
    TestMerchantFacts facts;
    facts.trader = true;
    TestMerchant merchant(facts);
    const auto inventory = merchant.Inventory();
    unsigned wares = 0;
    for (const auto& m : inventory)
        for (uint32_t ware : facts.traderWares)
            wares += Id(m) == 0x160 && Word(m, 1) == ware;
    EXPECT_EQ(wares, facts.traderWares.size()) << "the client knows the wares";

    // The buy page of a trader of materials by tens, then its stock.
    const auto offers = merchant.Offers();
    ASSERT_GE(offers.size(), 10u);
    EXPECT_EQ(Ids({offers.begin(), offers.begin() + 10}),
              (std::vector<uint32_t>{0xc3, 0x83, 0xc9, 0xc2, 0xc2, 0xc2, 0xcc, 0x83, 0xf8, 0x85}));
    EXPECT_EQ((std::vector<uint32_t>{Word(offers[6], 1), Word(offers[6], 2), Word(offers[6], 3)}),
              (std::vector<uint32_t>{12, 11, 10}));
    EXPECT_EQ(Word(offers[7], 1), 2u) << "two wares";
    EXPECT_EQ(Word(offers[8], 2), 80u) << "value 4, ten a unit, twice over";
    EXPECT_EQ(Word(offers[9], 1), 12u);

    const uint32_t ware = facts.traderWares[0];
    auto out = merchant.Answer(0x4c, QuoteRequest(12, 0, {ware}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0xf6}));
    EXPECT_EQ((std::vector<uint32_t>{Word(out[0], 1), Word(out[0], 2)}), (std::vector<uint32_t>{ware, 80}));
    out = merchant.Answer(0x4c, QuoteRequest(12, 0, {999}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0xc5}));
    EXPECT_EQ(Word(out[0], 2), 10u) << "the trader does not hold it";
    EXPECT_TRUE(merchant.Answer(0x4c, QuoteRequest(13, 1, {})).empty()) << "price checks of the sell side";

    out = merchant.Answer(0x4a, ItemRequest(12, {70, {}, {}}, {0, {ware}, {}}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0xc5})) << "not the quoted price";
    out = merchant.Answer(0x4a, ItemRequest(12, {80, {}, {}}, {0, {ware}, {}}));
    ASSERT_EQ(Ids(out), (std::vector<uint32_t>{0x14e, 0x160, 0x13d, 0xcb}));
    EXPECT_EQ(merchant.Gold(), 920u);
    EXPECT_EQ(Word(out[3], 1), 12u);

    TestMerchant plain;
    plain.Inventory();
    EXPECT_EQ(plain.Offers().size(), 6u) << "no trader without the option";
    EXPECT_TRUE(plain.Answer(0x4c, QuoteRequest(12, 0, {ware})).empty());
}

// The bytes a sender hands over for a row's message: the decoded struct,
// whose struct list holds exactly its room (the receive size keeps one
// element more).
size_t SenderBytes(const MsgRecvDef* row) {
    size_t bytes = MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES);
    for (unsigned f = 1; f < row->count; ++f)
        if (MSG_FIELD_TYPE_GET(row->def[f]) == MSG_FIELD_STRUCT_ARRAY) {
            for (unsigned g = f + 1; g < row->count; ++g)
                bytes -= MsgFieldMemBytes(row->def, g);
            break;
        }
    return bytes;
}

// Every message the merchant sends with his services is the decoded struct
// of its row, as the game server's connection encodes it (a field of the
// wrong size stops the realm).
TEST(TestGameMerchant, WithServicesEveryMessageIsItsRowsSize) {
    TestMerchantFacts facts;
    facts.trader = true;
    TestMerchant merchant(facts);
    auto msgs = merchant.Inventory();
    const auto offers = merchant.Offers();
    msgs.insert(msgs.end(), offers.begin(), offers.end());
    for (const auto& m : msgs) {
        const MsgRecvDef* row = ItemProtoRecvRow(Id(m));
        if (!row)
            row = CharProtoRecvRow(Id(m));
        ASSERT_NE(row, nullptr) << std::hex << Id(m);
        EXPECT_EQ(m.size(), SenderBytes(row)) << std::hex << Id(m);
    }
}

std::vector<uint8_t> UnlockRequest(uint32_t value) {
    std::vector<uint8_t> out(8);
    BytePutLe32(out.data(), 0x3b);
    BytePutLe32(out.data() + 4, value);
    return out;
}

// The services after the trader's: the collector's, crafter's, trainer's
// and hero vendor's offers, and the requests each honours or refuses.
TEST(TestGameMerchant, WithServicesItCollectsCraftsTeachesAndUnlocks) {
    TestMerchantFacts facts;
    facts.trader = true;
    TestMerchant merchant(facts);
    const auto inventory = merchant.Inventory();
    unsigned statRecords = 0, ownedSkills = 0;
    for (const auto& m : inventory) {
        statRecords += Id(m) == 0xe8 && Word(m, 1 + 11) == facts.rewardPoints && Word(m, 1 + 13) == facts.freeSkillPoints;
        ownedSkills += Id(m) == 0xdb && Word(m, 1) == facts.ownedSkill;
    }
    EXPECT_EQ(statRecords, 1u);
    EXPECT_EQ(ownedSkills, 1u);
    const auto offers = merchant.Offers();
    ASSERT_EQ(Ids({offers.begin() + 10, offers.end()}),
              (std::vector<uint32_t>{0x83, 0xc4, 0xc6, 0x83, 0xca, 0xc2, 0x77, 0xc2}));
    EXPECT_EQ((std::vector<uint32_t>{Word(offers[10], 2), Word(offers[10], 3)}),
              (std::vector<uint32_t>{facts.trophy, facts.rewards[0]})) << "the trophy, then the rewards";

    const uint32_t s3 = facts.firstTrophyStack, s8 = s3 + 1, s250 = s3 + 2;
    const uint32_t m3 = facts.firstMaterialStack, m4 = m3 + 1, m250 = m3 + 2;
    const uint32_t reward = facts.rewards[0], item = facts.craftables[0];
    struct Case {
        const char* what;
        std::vector<uint8_t> request;
        std::vector<uint32_t> answer;  // ids; a refusal's reason follows
        uint32_t reason = 0;
    };
    const Case cases[] = {
        {"trophies short of ten", ItemRequest(2, {0, {s3, s8}, {3, 6}}, {0, {reward}, {1}}), {0xc5}, 0},
        {"more than a stack holds", ItemRequest(2, {0, {s3, s8}, {4, 6}}, {0, {reward}, {1}}), {0xc5}, 0},
        {"no trophy", ItemRequest(2, {0, {m3, s8}, {2, 8}}, {0, {reward}, {1}}), {0xc5}, 0},
        {"ten from 3 and 8", ItemRequest(2, {0, {s3, s8}, {3, 7}}, {0, {reward}, {1}}), {0x14c, 0x138, 0x160, 0x13d, 0xcb}},
        {"not the formula's gold", ItemRequest(3, {150, {m3, m4, m250}, {1, 1, 1}}, {0, {item}, {2}}), {0xc5}, 0},
        {"too little material", ItemRequest(3, {200, {m3, m4}, {1, 1}}, {0, {item}, {2}}), {0xc5}, 3},
        {"two from 3, 4 and 13 of 250", ItemRequest(3, {200, {m3, m4, m250}, {1, 1, 1}}, {0, {item}, {2}}),
         {0x14c, 0x14c, 0x138, 0x14e, 0x160, 0x13d, 0xcb}},
        {"a skill the character has", UnlockRequest(0x0A000000 | facts.ownedSkill), {0xc5}, 0},
        {"a skill not offered", UnlockRequest(0x0A000000 | 3000), {0xc5}, 0},
        {"a skill for 80 gold and a point", UnlockRequest(0x0A000000 | facts.trainerSkills[0]), {0x14e, 0xed, 0xdb}},
        {"a hero not offered", UnlockRequest(0x0E000000 | 2), {0xc5}, 0},
        {"a hero for its cost", UnlockRequest(0x0E000000 | facts.heroes[0]), {0xed, 0xcb}},
        {"the same hero again", UnlockRequest(0x0E000000 | facts.heroes[0]), {0xc5}, 0},
        {"profession 3's skills", UnlockRequest(0x10000000 | 3 << 16), {0xdf, 0xdf, 0xe0}},
        {"a skill for 1000 points", UnlockRequest(0x10000000 | 4), {0xed, 0xcb, 0xdf, 0xdf, 0xe0}},
        {"a skill unlocked before", UnlockRequest(0x10000000 | 5), {0xc5}, 0},
        {"an elite skill for 3000 of the 190 left", UnlockRequest(0x10000000 | 46), {0xc5}, 3},
        {"a skill not offered", UnlockRequest(0x10000000 | 6), {0xc5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = merchant.Answer(Id(c.request), c.request);
        ASSERT_EQ(Ids(out), c.answer);
        if (c.answer == std::vector<uint32_t>{0xc5}) {
            EXPECT_EQ(Word(out[0], 2), c.reason);
        }
    }
    EXPECT_EQ(merchant.Gold(), facts.gold - 200 - 80);
    // Profession 3's lists now hold 4 and 5 unlocked, 13, 19 and 46 locked.
    auto lists = merchant.Answer(0x3b, UnlockRequest(0x10000000 | 3 << 16));
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ((std::vector<uint32_t>{Word(lists[0], 1), Word(lists[0], 2), Word(lists[0], 3), Word(lists[0], 4)}),
              (std::vector<uint32_t>{0, 2, 4, 5}));
    EXPECT_EQ((std::vector<uint32_t>{Word(lists[1], 1), Word(lists[1], 2), Word(lists[1], 3), Word(lists[1], 4),
                                     Word(lists[1], 5)}),
              (std::vector<uint32_t>{1, 3, 13, 19, 46}));
    // Ten more trophies: the 1 left of the 8 and 9 of the 250.
    auto out = merchant.Answer(0x4d, ItemRequest(2, {0, {s8, s250}, {1, 9}}, {0, {reward}, {1}}));
    EXPECT_EQ(Ids(out), (std::vector<uint32_t>{0x14c, 0x138, 0x160, 0x13d, 0xcb}));
    EXPECT_EQ(Word(out[1], 2), 241u);
    // Without the option none of them is answered.
    TestMerchant plain;
    plain.Inventory();
    EXPECT_TRUE(plain.Answer(0x3b, UnlockRequest(0x0E000000 | facts.heroes[0])).empty());
    EXPECT_EQ(Ids(plain.Answer(0x4d, ItemRequest(2, {0, {s3}, {3}}, {0, {reward}, {1}}))),
              (std::vector<uint32_t>{0xc5}));
}

}  // namespace

// The equipment record request (0x85) for the character's inventory is
// answered with its equipment as templates read it: the equipped sword as
// the main hand's competitive sword, the room of seven entries filled with
// zeros; without the sword the record is empty; another inventory's
// request is dropped.
TEST(TestGameMerchant, TheEquipmentRecordNamesTheEquippedSword) {
    TestMerchant merchant;
    const TestMerchantFacts& f = merchant.Facts();
    const std::vector<uint8_t> request = {0x85, 0, 0, 0, uint8_t(f.inventory), 0, 0, 0};
    merchant.Inventory(true);
    auto answer = merchant.Answer(0x85, request);
    ASSERT_EQ(answer.size(), 1u);
    ASSERT_EQ(answer[0].size(), 4u * (3 + 7 * 7));
    EXPECT_EQ(Id(answer[0]), 0x15bu);
    EXPECT_EQ(Word(answer[0], 1), f.inventory);
    EXPECT_EQ(Word(answer[0], 2), 1u);
    const uint32_t entry[7] = {0, f.swordPvpItem, 0, 0, 0, 0, 0};
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(Word(answer[0], 3 + i), entry[i]) << i;
    merchant.Inventory(false);
    answer = merchant.Answer(0x85, request);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(Word(answer[0], 2), 0u);
    const std::vector<uint8_t> other = {0x85, 0, 0, 0, 99, 0, 0, 0};
    EXPECT_TRUE(merchant.Answer(0x85, other).empty());
    EXPECT_TRUE(merchant.Answer(0x85, {0x85, 0}).empty());
}

namespace {

// A competitive item request as the client packs it (0x86).
std::vector<uint8_t> PvpRequest(uint32_t inventory, uint32_t base, std::vector<uint16_t> upgrades, uint32_t dye,
                                uint32_t slot, uint32_t equip) {
    uint32_t words[9] = {0x86, inventory, base, uint32_t(upgrades.size()), 0, 0, dye, slot, equip};
    upgrades.resize(4, 0);
    memcpy(&words[4], upgrades.data(), 8);
    std::vector<uint8_t> out(sizeof(words));
    memcpy(out.data(), words, sizeof(words));
    return out;
}

}  // namespace

// A competitive item request makes the item (flags 0x10000010) of the base
// item: equipped, it replaces the item worn in the slot and the equipment
// record names it with its upgrades and dye; not equipped, it goes into the
// first free backpack slot. Requests the server cannot honour are dropped.
TEST(TestGameMerchant, ACompetitiveItemIsMadeIntoTheSlotOrTheBackpack) {
    TestMerchantFacts facts;
    facts.swordFlags = 0x10000000;
    TestMerchant merchant(facts);
    const TestMerchantFacts& f = merchant.Facts();
    merchant.Inventory(true);
    auto answer = merchant.Answer(0x86, PvpRequest(f.inventory, 193, {4, 9}, 5, 0, 0));
    ASSERT_EQ(Ids(answer), (std::vector<uint32_t>{0x14c, 0x160, 0x13d, 0x15b}));
    EXPECT_EQ(Word(answer[0], 2), f.sword) << "the worn sword gives way";
    EXPECT_EQ(Word(answer[1], 1), f.firstNewItem);
    EXPECT_EQ(Word(answer[2], 3), f.equipBag);
    EXPECT_EQ(Word(answer[2], 4), 0u);
    EXPECT_EQ(Word(answer[3], 2), 1u) << "one entry: the new item";
    const uint32_t entry[7] = {0, 193, 2, 4, 9, 0, 5};
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(Word(answer[3], 3 + i), entry[i]) << i;
    // Not equipped: into the backpack's first free slot (three are taken).
    answer = merchant.Answer(0x86, PvpRequest(f.inventory, 193, {}, 0, 9, 255));
    ASSERT_EQ(Ids(answer), (std::vector<uint32_t>{0x160, 0x13d, 0x15b}));
    EXPECT_EQ(Word(answer[1], 3), f.backpack);
    EXPECT_EQ(Word(answer[1], 4), 3u);
    for (const auto& bad : {PvpRequest(99, 193, {}, 0, 0, 0), PvpRequest(f.inventory, 340, {}, 0, 0, 0),
                            PvpRequest(f.inventory, 193, {1, 2, 3, 4}, 0, 0, 0),
                            PvpRequest(f.inventory, 193, {}, 0, 9, 0), std::vector<uint8_t>{0x86, 0, 0, 0}})
        EXPECT_TRUE(merchant.Answer(0x86, bad).empty());
}
