// Heroes and pets: the pool, activations, commands and the refused messages.
#include "Game/Char/CharHero.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Char/CharModTestUtil.h"
#include "Game/Const/ConstVisual.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

// Drives the hero and pet functions on a CharHeroState of the fixture and checks both the records
// they leave and the messages they broadcast. SetUp registers how each message's payload becomes
// plain words, the calls under test then broadcast, and Heard hands those words back to the
// expectations. Tests that count messages call Forget after their preparation, so that only the
// calls of interest are counted. The look builder is tested without the fixture: it takes its
// input as arguments and through a callback that reads two static equipment arrays.
class CharHeroFixture : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        // The fields are copied out during the broadcast, since the record behind the pointer need
        // not outlive it. The word order is hero, agent, AI mode, target.
        auto active = [](const void* data) {
            const auto* p = static_cast<const CharHeroActive*>(data);
            return std::vector<uint32_t>{p->hero, p->agent, p->aiMode, p->target};
        };
        for (uint32_t msg : {CHAR_MSG_HERO_ACTIVATED, CHAR_MSG_HERO_DEACTIVATED, CHAR_MSG_HERO_AI_MODE,
                             CHAR_MSG_HERO_TARGET})
            Listen(msg, active);
        // The number is how many 32-bit words to read through the payload pointer. With 0 the data
        // word itself is the value, as the pet removal message carries the agent there and no
        // pointer.
        Listen(CHAR_MSG_PET_AI_MODE, 2);
        Listen(CHAR_MSG_PET_REMOVED, 0);
        // Four of the five words of CharMsgHeroPoint: agent, x, y and plane. The spare word stays
        // out of the comparison.
        Listen(CHAR_MSG_HERO_POINT, 4);
    }
    void TearDown() override {
        CharHeroReset(heroes);
        CharModTest::TearDown();
    }
    // A null name gives a record without a look. With a name both look fields are set, while
    // models and dyes stay 0.
    void Add(uint32_t hero, uint32_t level = 5, const char16_t* name = nullptr) {
        CharHeroAdd add{};
        add.hero = hero;
        add.level = level;
        add.withLook = name != nullptr;
        add.hasLook = name != nullptr;
        add.name = name;
        HeroDataAdd(heroes, add);
    }
    CharHeroState heroes;
};

TEST_F(CharHeroFixture, ActivationAndDeactivationTieTheHeroToItsAgent) {
    Add(3);
    HeroActivate(heroes, 3, 40, 1, 2);
    EXPECT_EQ(CharHeroFind(heroes, 3)->agent, 40u);
    const CharHeroActive* active = CharHeroFindActive(heroes, 40);
    ASSERT_TRUE(active);
    // Until a point is commanded x is infinite, so that a real point such as 0, 0 cannot be taken
    // for none.
    EXPECT_TRUE(std::isinf(active->x));
    // The level is set by agent but kept in the pool record, so the hero must still be activated
    // here.
    HeroSetLevel(heroes, 40, 20);
    EXPECT_EQ(CharHeroFind(heroes, 3)->level, 20u);
    HeroDeactivate(heroes, 40);
    EXPECT_EQ(CharHeroFind(heroes, 3)->agent, 0u);
    EXPECT_EQ(CharHeroFindActive(heroes, 40), nullptr);
    // The message still shows the record as it was before removal: hero 3, agent 40, AI mode 2, no
    // target.
    EXPECT_EQ(Heard(CHAR_MSG_HERO_DEACTIVATED)[0].words, (std::vector<uint32_t>{3, 40, 2, 0}));
}

TEST_F(CharHeroFixture, AnAgentThatIsHeroAndPetGetsBothUpdates) {
    Add(3);
    HeroActivate(heroes, 3, 40, 1, 2);
    PetAdd(heroes, 40, 1, u"Rex", 0, 0, 0);
    Forget();
    CharHeroSetAiMode(heroes, 40, 1);
    EXPECT_EQ(Heard(CHAR_MSG_HERO_AI_MODE).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_PET_AI_MODE)[0].words, (std::vector<uint32_t>{40, 1}));
    CharHeroSetAiMode(heroes, 41, 1);  // neither: nothing
    // Still the two messages of agent 40, one as hero and one as pet; agent 41 added none.
    EXPECT_EQ(Heard().size(), 2u);
    CharHeroRemoveAgent(heroes, 40);
    EXPECT_EQ(Heard(CHAR_MSG_HERO_DEACTIVATED).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_PET_REMOVED)[0].words[0], 40u);
    Forget();
    CharHeroRemoveAgent(heroes, 40);  // nothing left: no broadcast, no log
    EXPECT_TRUE(Heard().empty());
}

TEST_F(CharHeroFixture, NamesAreCutToTheirRoom) {
    // Of the 25 letters the first 19, A to S, are kept; the twentieth unit of the array is the
    // terminator.
    Add(4, 1, u"ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(std::u16string(CharHeroFind(heroes, 4)->name), u"ABCDEFGHIJKLMNOPQRS");
    // A pet's name is a string without a fixed array, yet it is cut as well: 200 characters become
    // 31.
    std::u16string longName(200, u'x');
    PetAdd(heroes, 9, 1, longName.c_str(), 0, 0, 0);
    EXPECT_EQ(CharPetFind(heroes, 9)->name.size(), 31u);
}

TEST_F(CharHeroFixture, CommandPointIsKeptAndBroadcast) {
    Add(3);
    HeroActivate(heroes, 3, 40, 1, 2);
    CommandMoveToPoint(heroes, 40, 1.5f, -2.0f, 3);
    EXPECT_EQ(CharHeroFindActive(heroes, 40)->x, 1.5f);
    // Floats are heard as raw words, so the expected coordinates are compared by their bit
    // patterns.
    EXPECT_EQ(Heard(CHAR_MSG_HERO_POINT)[0].words,
              (std::vector<uint32_t>{40, CharFloatBits(1.5f), CharFloatBits(-2.0f), 3}));
}

// The cases run one after another on the same state, so a refused call that changed something
// would show in the counts at the end.
TEST_F(CharHeroFixture, RefusedMessagesLogAndChangeNothing) {
    Add(3);
    HeroActivate(heroes, 3, 40, 1, 2);
    PetAdd(heroes, 50, 1, u"Rex", 0, 0, 2);
    struct Case {
        std::function<void(CharHeroState&)> run;
        const char16_t* log;
    };
    const Case cases[] = {
        {[](CharHeroState& h) {
             CharHeroAdd add{};
             add.hero = 3;
             add.level = 7;
             HeroDataAdd(h, add);
         },
         u"HeroDataAdd (hero 3, level 7): Hero already added"},
        {[](CharHeroState& h) { HeroActivate(h, 3, 40, 5, 1); },
         u"HeroActivate (hero 3, agent 40, inventoryId 5, aiMode 1): Hero already activated"},
        {[](CharHeroState& h) { HeroActivate(h, 8, 41, 5, 1); }, u"HeroActivate (hero 8, agent 41)"},
        {[](CharHeroState& h) { HeroDeactivate(h, 41); }, u"HeroDeactivate (agent 41): Hero not activated"},
        {[](CharHeroState& h) { HeroDisable(h, 8); }, u"HeroDisable (hero 8): Hero not in hero pool"},
        {[](CharHeroState& h) { HeroEnable(h, 8); }, u"HeroEnable (hero 8): Hero not in hero pool"},
        {[](CharHeroState& h) { HeroSetPoolValue(h, 8, 1); }, u"(hero 8)"},
        {[](CharHeroState& h) { CommandMoveToPoint(h, 41, 1, 2, 0); },
         u"CommandMoveToPoint (agent 41, point 1.000000, 2.000000): Hero not activated"},
        {[](CharHeroState& h) { PetAdd(h, 50, 1, u"x", 0, 0, 2); }, u"PetAdd (agent 50, aiMode 2): Pet already added"},
        {[](CharHeroState& h) { PetRemove(h, 51); }, u"PetRemove (agent 51): Pet not added"},
        {[](CharHeroState& h) { PetRename(h, 51, u"y"); }, u"PetRename (agent 51): Pet data not reported"},
    };
    Forget();
    for (const Case& c : cases) {
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy this
        // check.
        GcTestLogCapture log;
        c.run(heroes);
        EXPECT_TRUE(log.Contains(c.log)) << std::string(c.log, c.log + std::char_traits<char16_t>::length(c.log));
    }
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(heroes.pool.size(), 1u);
    EXPECT_EQ(heroes.active.Count(), 1u);
}

TEST_F(CharHeroFixture, DisableFlagAndLookFollowTheRequests) {
    Add(3);
    HeroDisable(heroes, 3);
    EXPECT_TRUE(CharHeroIsDisabled(heroes, 3));
    HeroEnable(heroes, 3);
    EXPECT_FALSE(CharHeroIsDisabled(heroes, 3));
    CharHeroLook look{1, {1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, u"Account Name That Is Long"};
    ASSERT_TRUE(CharHeroSetLook(heroes, 3, look));
    EXPECT_EQ(CharHeroFind(heroes, 3)->model[4], 5u);
    EXPECT_EQ(std::u16string(CharHeroFind(heroes, 3)->name).size(), 19u);
    // The look still carries its models and dyes, so the 0 read back below comes from the flag
    // word alone.
    look.flags = 0;
    ASSERT_TRUE(CharHeroSetLook(heroes, 3, look));
    EXPECT_EQ(CharHeroFind(heroes, 3)->model[4], 0u);
    EXPECT_FALSE(CharHeroSetLook(heroes, 9, look));
}

// The player's equipment for the look builder: slots 2-8, model 0 empty.
uint32_t s_equipModel[9];
uint32_t s_equipDye[9];
// CharOwnEquipment is a plain function pointer and can hold no state, hence the static arrays. For
// an empty slot the outputs are left untouched.
bool FakeEquipment(uint32_t slot, uint32_t* model, uint32_t* dye) {
    if (slot >= 9 || !s_equipModel[slot])
        return false;
    *model = s_equipModel[slot];
    *dye = s_equipDye[slot];
    return true;
}

TEST(CharHeroBuildLook, ArmourCostumesAndHeadgearByTheClientFlags) {
    // Profession 3 (index 2); body set 2 and headgear set 5 worn with model
    // values 7 and 9 in their high halves.
    const uint32_t profession = 3;
    // Slot 7 holds part 3 of body set 2, and the builder has to find the set from this one item.
    // The high half, 7, must return in every piece taken from the set.
    const uint32_t body = (7u << 16) | ConstCostumeBodyGetItem(2, 3, profession - 1);
    const uint32_t hat = (9u << 16) | ConstCostumeHatGetItem(5, profession - 1);
    auto bodyPart = [&](unsigned part) { return (7u << 16) | ConstCostumeBodyGetItem(2, part, profession - 1); };
    const uint32_t hatModel = (9u << 16) | ConstCostumeHatGetItem(5, profession - 1);
    // The body costume cases mean something only if the tables have this item and lead from it
    // back to set 2.
    ASSERT_NE(body & 0xFFFF, 0u);
    ASSERT_EQ(ConstCostumeBodyFind(body & 0xFFFF, profession - 1), 2u);

    struct Case {
        const char* what;
        uint32_t flagWord, clientFlags, profession, slot4, slot7, slot8;
        uint32_t model[5], dye[5];
    };
    // Each armour model has value 1 in its high half and its slot number in the low half, so
    // 0x10004 can only come from slot 4.
    const uint32_t a2 = 0x10002, a3 = 0x10003, a4 = 0x10004, a5 = 0x10005, a6 = 0x10006;
    // In the client flags 0x50 is both costume bits, 0x10 and 0x40. The flag words 1 and 2 both
    // ask for a look.
    const Case kCases[] = {
        {"flag word 0: no look", 0, 0x50, profession, a4, body, hat, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"armour of slots 2-6", 1, 0, profession, a4, body, hat, {a2, a3, a4, a5, a6}, {12, 13, 14, 15, 16}},
        {"an empty slot is an empty piece", 1, 0, profession, 0, 0, 0, {a2, a3, 0, a5, a6}, {12, 13, 0, 15, 16}},
        {"body costume over pieces 0, 1, 3, 4",
         1,
         CHAR_CLIENT_FLAG_BODY_COSTUME,
         profession,
         a4,
         body,
         hat,
         {bodyPart(3), bodyPart(1), a4, bodyPart(0), bodyPart(2)},
         {17, 17, 14, 17, 17}},
        {"headgear costume over piece 2", 1, CHAR_CLIENT_FLAG_HAT_COSTUME, profession, a4, body, hat,
         {a2, a3, hatModel, a5, a6}, {12, 13, 18, 15, 16}},
        {"both", 2, 0x50, profession, a4, body, hat,
         {bodyPart(3), bodyPart(1), hatModel, bodyPart(0), bodyPart(2)}, {17, 17, 18, 17, 17}},
        {"no profession: no costume", 1, 0x50, 0, a4, body, hat, {a2, a3, a4, a5, a6}, {12, 13, 14, 15, 16}},
        {"an unknown profession: no costume", 1, 0x50, 11, a4, body, hat, {a2, a3, a4, a5, a6},
         {12, 13, 14, 15, 16}},
        {"slot 7 not a costume", 1, 0x50, profession, a4, 0x70001, 0, {a2, a3, a4, a5, a6}, {12, 13, 14, 15, 16}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const uint32_t models[9] = {0, 0, a2, a3, c.slot4, a5, a6, c.slot7, c.slot8};
        for (unsigned i = 0; i < 9; ++i) {
            s_equipModel[i] = models[i];
            // Dyes are 10 plus the slot, so 17 and 18 mark costume pieces. Slot 4 has dye 14 even
            // when its model is 0, but the empty piece must still report dye 0.
            s_equipDye[i] = 10 + i;
        }
        const CharHeroLook look = CharHeroBuildLook(c.flagWord, c.clientFlags, c.profession, FakeEquipment, u"Acct");
        EXPECT_EQ(look.flags, c.flagWord);
        for (unsigned i = 0; i < CHAR_HERO_LOOK_PIECES; ++i) {
            EXPECT_EQ(look.model[i], c.model[i]) << "piece " << i;
            EXPECT_EQ(look.dye[i], c.dye[i]) << "piece " << i;
        }
    }
}

TEST_F(CharHeroFixture, ThePoolIsBounded) {
    // Ids 0 to 260 are added, 261 in all; the last five find the pool full and are dropped. Id 0
    // counts as a hero like the others.
    for (uint32_t hero = 0; hero < CHAR_HERO_POOL_MAX + 5; ++hero)
        Add(hero);
    EXPECT_EQ(heroes.pool.size(), CHAR_HERO_POOL_MAX);
}

}  // namespace
