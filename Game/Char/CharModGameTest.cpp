// A scripted scene from the test realm's game server reaches the character
// modules through the real connection: attributes, an effect, a hero with
// its commanded point, a skill bar with a recharge and owned skills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Base/Rtl/Time.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharTestUtil.h"
#include "Game/Comm/CommCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Tools/TestRealm/TestGameCharMod.h"
#include "Tools/TestRealm/TestGameSrv.h"

namespace {

uint32_t FirstSkill(bool (*test)(const ConstSkillData&)) {
    for (uint32_t s = 1; s < SKILLS; ++s)
        if (test(*ConstSkillGetData(s)))
            return s;
    return 0;
}

TEST(CharModGame, AScriptedSceneLeavesTheExpectedCharacterState) {
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    TestCharModScene scene;
    unsigned cursor = 0;
    scene.attrib = ConstAttribEnumProfession(1, &cursor);
    scene.skill = FirstSkill([](const ConstSkillData& d) { return d.adrenaline == 0; });
    std::vector<std::vector<uint8_t>> script = TestGameDefaultWorldStart(u"Aria Swift");
    for (auto& m : TestGameCharModScript(scene))
        script.push_back(m);
    TestGameServerSetWorldStart(world.realm.Game(), script);

    struct Seen {
        int32_t points = -1, base = -1, total = -1;
        uint32_t buffs = 0, heroAgent = 0, copies = 0, recharge = 0, barSkill = 0, barCopy = 0;
        float pointX = 0;
    } seen;
    world.onHeard = [&] {
        CharCliContext& c = CharCliCtx();
        seen.points = CharAttribGetPointsAvail(c.attrib, scene.agent);
        if (const CharAttribEntry* e = CharAttribGetEntry(c.attrib, scene.agent, scene.attrib)) {
            seen.base = e->baseValue;
            seen.total = e->total;
        }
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
        NetGameClientGameLeave();
    };
    ASSERT_TRUE(world.Run([&] { CommCliSendChat(u"after the scene", 0); },
                          [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    ASSERT_EQ(world.heard.size(), 1u);
    EXPECT_EQ(seen.points, 10);
    EXPECT_EQ(seen.base, 2);
    EXPECT_EQ(seen.total, 3);
    EXPECT_EQ(seen.buffs, 1u);
    EXPECT_EQ(seen.heroAgent, scene.heroAgent);
    EXPECT_EQ(seen.pointX, 12.5f);
    EXPECT_EQ(seen.copies, 2u);
    EXPECT_GT(seen.recharge, 0u);
    EXPECT_LE(seen.recharge, 30000u);
    EXPECT_EQ(seen.barSkill, scene.skill);
    EXPECT_EQ(seen.barCopy, 1u);
}

}  // namespace
