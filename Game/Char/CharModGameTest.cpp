// A scripted scene from the test realm's game server reaches the character
// modules through the real connection: attributes, an effect, a hero with
// its commanded point, a skill bar with a recharge and owned skills, a skill
// that never recharges, adrenaline, an activating skill, a slot holding a
// skill id above the table, the hero's disabled hotkeys and pending use, and
// a title with its tiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "Base/Rtl/Time.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharSheet.h"
#include "Game/Char/CharTestUtil.h"
#include "Game/Comm/CommCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Tools/TestRealm/TestGameCharMod.h"
#include "Tools/TestRealm/TestGameSrv.h"

namespace {

// Searches from id 1, because 0 is the answer for "none found". It dereferences the data of each
// id it visits, so the table must have an entry for every id below SKILLS that the search reaches.
uint32_t FirstSkill(bool (*test)(const ConstSkillData&)) {
    for (uint32_t s = 1; s < SKILLS; ++s)
        if (test(*ConstSkillGetData(s)))
            return s;
    return 0;
}

// Picks skills from the real tables, queues the scene behind the default world start, copies the
// resulting state when the chat line is heard, and compares it once the connection has closed.
TEST(CharModGame, AScriptedSceneLeavesTheExpectedCharacterState) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    TestCharModScene scene;
    unsigned cursor = 0;
    // Takes the first attribute listed for profession 1; the cursor starts at 0 to begin the
    // enumeration.
    scene.attrib = ConstAttribEnumProfession(1, &cursor);
    scene.skill = FirstSkill([](const ConstSkillData& d) { return d.adrenaline == 0; });
    scene.adrenalineSkill = FirstSkill([](const ConstSkillData& d) { return d.adrenaline != 0; });
    // Starts one past scene.skill, so the endless skill is a different skill that also uses no
    // adrenaline. The loop ends as soon as an id is stored, since a stored id is nonzero.
    for (uint32_t s = scene.skill + 1; s < SKILLS && !scene.endlessSkill; ++s)
        if (ConstSkillGetData(s)->adrenaline == 0)
            scene.endlessSkill = s;
    ASSERT_NE(scene.adrenalineSkill, 0u);
    ASSERT_NE(scene.endlessSkill, 0u);
    // The scene's out-of-table id must really have no data, or the check on slot 4 would prove
    // nothing about unknown ids.
    ASSERT_GE(scene.beyondSkill, uint32_t(SKILLS));
    ASSERT_EQ(ConstSkillGetData(scene.beyondSkill), nullptr);
    // The scene's messages are appended after the default start, so the world and its character
    // are set up before the module messages refer to them.
    std::vector<std::vector<uint8_t>> script = TestGameDefaultWorldStart(u"Aria Swift");
    for (auto& m : TestGameCharModScript(scene))
        script.push_back(m);
    // Has to happen before world.Run, which makes the connection that receives this script.
    TestGameServerSetWorldStart(world.realm.Game(), script);

    // Many starting values differ from what is expected, such as points -1 against 10,
    // otherAdrenaline 1 against 0 and heroActive true against false. A lookup that finds nothing
    // then leaves a value that fails the check.
    struct Seen {
        int32_t points = -1, base = -1, total = -1;
        uint32_t buffs = 0, heroAgent = 0, copies = 0, recharge = 0, barSkill = 0, barCopy = 0;
        float pointX = 0;
        uint32_t endlessRecharge = 0, adrenaline = 0, otherAdrenaline = 1, beyondSkill = 0;
        bool active[2] = {}, heroActive = true, heroPending = false;
        bool heroDisabled[3] = {true, false, false};
        uint32_t titleValue = 0, titleTier = 0, tierMax = 0, tierFlags = 0;
        std::u16string titleName, tierText;
    } seen;
    // Runs when the chat line comes back. The state is copied here, while the client is still in
    // the game, because the context may not be examined after the leave at the end.
    world.onHeard = [&] {
        CharCliContext& c = CharCliCtx();
        seen.points = CharAttribGetPointsAvail(c.attrib, scene.agent);
        if (const CharAttribEntry* e = CharAttribGetEntry(c.attrib, scene.agent, scene.attrib)) {
            seen.base = e->baseValue;
            seen.total = e->total;
        }
        // The cursor carries the position between calls; a null result ends the walk, so buffs
        // becomes the number of effects on the agent.
        unsigned at = 0;
        while (CharBuffEnumTargets(c.buffs, scene.agent, &at))
            ++seen.buffs;
        if (const CharHeroData* hero = CharHeroFind(c.heroes, scene.hero))
            seen.heroAgent = hero->agent;
        if (const CharHeroActive* active = CharHeroFindActive(c.heroes, scene.heroAgent))
            seen.pointX = active->x;
        seen.copies = CharSkillInvGetCopies(c.skillBar, scene.skill);
        seen.recharge = CharSkillBarGetRecharge(c.skillBar, scene.agent, 0, TimeGetMs());
        if (const CharHotKey* h = CharSkillBarGetHotkey(c.skillBar, scene.agent, 1)) {
            seen.barSkill = h->skill;
            seen.barCopy = h->copy;
        }
        seen.endlessRecharge = CharSkillBarGetRecharge(c.skillBar, scene.agent, 2, TimeGetMs());
        if (const CharHotKey* h = CharSkillBarGetHotkey(c.skillBar, scene.agent, 3))
            seen.adrenaline = h->adrenaline;
        if (const CharHotKey* h = CharSkillBarGetHotkey(c.skillBar, scene.agent, 1))
            seen.otherAdrenaline = h->adrenaline;
        if (const CharHotKey* h = CharSkillBarGetHotkey(c.skillBar, scene.agent, 4))
            seen.beyondSkill = h->skill;
        for (uint32_t k = 0; k < 2; ++k)
            seen.active[k] = CharSkillBarIsActive(c.skillBar, scene.agent, k);
        seen.heroActive = CharSkillBarIsActive(c.skillBar, scene.heroAgent, 0);
        seen.heroPending = CharSkillBarIsPending(c.skillBar, scene.heroAgent, 0);
        for (uint32_t k = 0; k < 3; ++k)
            seen.heroDisabled[k] = CharSkillBarIsDisabled(c.skillBar, scene.heroAgent, k);
        if (const CharTitle* t = CharCliGetTitle(scene.title)) {
            // For this title, values[1] is compared as its value and values[2] as the id of its
            // tier, which the tier lookup below uses.
            seen.titleValue = t->values[1];
            seen.titleTier = t->values[2];
            seen.titleName = CharCliTitleGetName(scene.title);
        }
        if (const CharTitleText* tier = CharCliTitleTextGet(seen.titleTier)) {
            seen.tierMax = tier->max;
            seen.tierFlags = tier->flags;
            seen.tierText = tier->text.Get();
        }
        // Leaving closes the connection, and the resulting NET_EVENT_GAME_CLOSED is what ends
        // world.Run.
        NetGameClientGameLeave();
    };
    ASSERT_TRUE(world.Run([&] { CommCliSendChat(u"after the scene", 0); },
                          [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    // Exactly one chat line was heard, so onHeard filled seen once and no second pass added to the
    // buffs counter.
    ASSERT_EQ(world.heard.size(), 1u);
    EXPECT_EQ(seen.points, 10);
    EXPECT_EQ(seen.base, 2);
    EXPECT_EQ(seen.total, 3);
    EXPECT_EQ(seen.buffs, 1u);
    EXPECT_EQ(seen.heroAgent, scene.heroAgent);
    EXPECT_EQ(seen.pointX, 12.5f);
    EXPECT_EQ(seen.copies, 2u);
    // The remaining time depends on how long the run took, so it is held between bounds: still
    // running, and at most 30000 ms.
    EXPECT_GT(seen.recharge, 0u);
    EXPECT_LE(seen.recharge, 30000u);
    EXPECT_EQ(seen.barSkill, scene.skill);
    EXPECT_EQ(seen.barCopy, 1u);
    // Slot 2 never recharges; slot 3 holds its adrenaline after the reset
    // cleared the others; slot 4 keeps the server's id above the table.
    EXPECT_EQ(seen.endlessRecharge, uint32_t(INT32_MAX));
    EXPECT_EQ(seen.adrenaline, scene.adrenaline);
    EXPECT_EQ(seen.otherAdrenaline, 0u);
    EXPECT_EQ(seen.beyondSkill, scene.beyondSkill);
    EXPECT_FALSE(seen.active[0]);
    EXPECT_TRUE(seen.active[1]);
    // The hero: its activation ended, its use is pending, hotkey 1 disabled
    // by its message and 2 by the mask.
    EXPECT_FALSE(seen.heroActive);
    EXPECT_TRUE(seen.heroPending);
    EXPECT_FALSE(seen.heroDisabled[0]);
    EXPECT_TRUE(seen.heroDisabled[1]);
    EXPECT_TRUE(seen.heroDisabled[2]);
    // The title and its current tier.
    const TestCharModTier& tier = scene.tiers[scene.titleTierCurrent];
    EXPECT_EQ(seen.titleName, u"Roads");
    EXPECT_EQ(seen.titleValue, scene.titleValue);
    // Tier ids count on from titleTierFirst, so the current tier's id is that first id plus its
    // index in scene.tiers. With a first id of 20 and index 2, the title would carry tier 22.
    EXPECT_EQ(seen.titleTier, scene.titleTierFirst + scene.titleTierCurrent);
    EXPECT_EQ(seen.tierMax, tier.max);
    EXPECT_EQ(seen.tierFlags, tier.flags);
    EXPECT_EQ(seen.tierText, tier.text);
}

}  // namespace
