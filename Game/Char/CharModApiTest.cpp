// The character client's entry points over the modules in the context: a
// raise through the attributes window's call, a skill used from the
// controlled character's bar, a released hero forgotten before the request.
#include "Game/Char/CharMod.h"

#include <gtest/gtest.h>

#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharSheet.h"
#include "Game/Char/CharModTestUtil.h"
#include "Game/Char/CharObj.h"

namespace {

// Runs the character client's entry points on its real context and checks the module states and
// the messages sent. The tests fill those states directly through the module functions, then act
// through the client calls. SetUp starts the client before it installs the world hooks, and
// TearDown puts default hooks back before it stops the client.
class CharModApi : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        CharCliStart();
        CharCliWorld world;
        world.mapKind = [] { return uint32_t(MISSION_MAP_GAME); };
        CharCliSetWorld(world);
    }
    void TearDown() override {
        CharCliSetWorld(CharCliWorld{});
        // Only one test installs a request world, but clearing it here also covers a test that
        // ends early on a failed assertion.
        CharReqSetWorld(CharReqWorld{});
        CharCliStop();
        CharModTest::TearDown();
    }
};

TEST_F(CharModApi, TheAttributesWindowRaisesThroughTheContext) {
    CharCliContext& c = CharCliCtx();
    unsigned cursor = 0;
    // Takes the first attribute listed for profession 1, so the test depends on no fixed attribute
    // id.
    const uint32_t attrib = ConstAttribEnumProfession(1, &cursor);
    CharProfSet(c.prof, 5, 1, 0, 0);
    CharAttrCreate(c.attrib, 5, 4, 10);
    CharAttrSetOne(c.attrib, c.prof, 5, attrib, 1, 1);
    ASSERT_TRUE(CharCliAttribRaise(5, attrib));
    // The raise shows locally at once: the base value goes from 1 to 2 and 2 points remain,
    // without waiting for an answer.
    EXPECT_EQ(CharCliAttribGetEntry(5, attrib)->baseValue, 2);
    EXPECT_EQ(CharCliAttribGetPointsAvail(5), 2);
    EXPECT_EQ(Sent(0x0f).size(), 1u);
}

TEST_F(CharModApi, ASkillIsUsedFromTheControlledCharactersBar) {
    CharCliContext& c = CharCliCtx();
    // Set before the agent is created, because creation compares the class's player number with it
    // to pick the controlled character.
    c.ownPlayer = 2;
    CharObject* own = CharCliAgentCreate(30, CHAR_CLASS_PLAYER_BASE + 2);
    ASSERT_EQ(c.playerControlledChar, own);
    uint32_t skill = 1;
    while (skill < SKILLS && (ConstSkillGetData(skill)->type == 0 || ConstSkillGetData(skill)->type == 17))
        ++skill;
    const uint32_t skills[] = {skill};
    CharSkillBarSetBar(c.skillBar, CharModSkillEnv(), 30, 1, skills, 0, nullptr, 1);
    EXPECT_EQ(CharCliUseSkill(30, 0, 0, 0), 0u);
    // Either message counts as a use, so the sum is checked. It must stay 1 after the dead
    // character is refused.
    EXPECT_EQ(Sent(0x27).size() + Sent(0x46).size(), 1u);
    CharObjSetStatus(own, CHAR_STATUS_DEAD);
    EXPECT_NE(CharCliUseSkill(30, 0, 0, 0), 0u);
    EXPECT_EQ(Sent(0x27).size() + Sent(0x46).size(), 1u);
}

TEST_F(CharModApi, AReleasedHeroIsDisabledBeforeTheRequestGoesOut) {
    CharReqWorld world;
    world.mapKind = [] { return uint32_t(MISSION_MAP_OUTPOST); };
    // The hooks are filled in before the world is installed, so that the release can reach the
    // hero pool.
    CharModFillReqWorld(&world);
    CharReqSetWorld(world);
    CharHeroAdd add{};
    add.hero = 6;
    HeroDataAdd(CharCliCtx().heroes, add);
    CharCliHeroRelease(6);
    EXPECT_TRUE(CharHeroIsDisabled(CharCliCtx().heroes, 6));
    EXPECT_EQ(Sent(0x1f).size(), 1u);
    EXPECT_EQ(Sent(0x56).size(), 1u);
}

// At file scope because the halt hook below is a lambda without captures.
unsigned s_halts = 0;

TEST_F(CharModApi, EventsStatusAndRemovalsOfTheCharacterClientReachTheModules) {
    CharCliContext& c = CharCliCtx();
    CharHeroAdd add{};
    add.hero = 6;
    HeroDataAdd(c.heroes, add);
    HeroActivate(c.heroes, 6, 40, 0, 0);
    // Event 37 names the agent, not the hero: the level 15 reaches hero 6 through its activation
    // with agent 40.
    CharCliEvent(37, 40, 0, 15);
    EXPECT_EQ(CharHeroFind(c.heroes, 6)->level, 15u);
    CharCliEvent(13, 41, 0, 99);  // no character object: nobody takes it
    CharObject* object = CharCliAgentCreate(41, CHAR_CLASS_MONSTER_BASE + 1);
    CharCliEvent(13, 41, 0, 99);
    EXPECT_EQ(object->value13, 99u);
    s_halts = 0;
    CharAgentApi api;
    api.halt = [](uint32_t) { ++s_halts; };
    CharObjSetAgentApi(api);
    CharCliVitalsSetStatus(41, CHAR_STATUS_DEAD, false);
    EXPECT_EQ(object->status, CHAR_STATUS_DEAD);
    EXPECT_EQ(s_halts, 1u);
    // TearDown does not reset the agent hooks, so the counting one is removed here.
    CharObjSetAgentApi(CharAgentApi{});
    BuffTargetAdd(c.buffs, 40, 0, 1, 0, 3);
    // Agent 40 holds both a buff and a hero activation, so this one call must reach two modules.
    CharCliAgentDataRemove(40);
    EXPECT_EQ(c.buffs.states.Count(), 0u);
    EXPECT_EQ(CharHeroFindActive(c.heroes, 40), nullptr);
}

}  // namespace
