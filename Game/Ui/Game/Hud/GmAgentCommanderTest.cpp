// The agent commander over a fake hero: its title, the mode buttons' images
// and requests, the target button's state, tooltip and click (lock, unlock,
// bundle), towns, agents that are no heroes, and the new-agent broadcast.
#include "Game/Ui/Game/Hud/GmAgentCommander.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharHero.h"
#include "Game/Ui/Game/GmAgentNameLabel.h"
#include "Game/Ui/Game/GmCommanderRules.h"
#include "Game/Ui/Game/GmCompanionTestUtil.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmCommanderWorld.h"
#include "Game/Ui/Game/Hud/GmHeroCommander.h"

#include <map>
#include <string>
#include <vector>

namespace {

// HERO is an agent id and HERO_ID the id in the hero's own record; the hooks take one or the
// other, so the two differ on purpose. HERO also equals the request number 21, so a logged "21 21
// 2" reads as request 21, agent 21, mode 2.
constexpr uint32_t HERO = 21, HERO_ID = 5, STRANGER = 30, FOE = 40, FRIEND = 41, BUNDLE = 77;

// The world the window sees. The hooks installed in SetUp capture nothing and reach it through
// s_fake, so a test changes these fields, broadcasts a message and then reads the buttons or the
// sent log.
struct Fake {
    std::map<uint32_t, CharHeroActive> heroes;
    uint32_t mapKind = 1;
    uint32_t target = 0;
    std::map<uint32_t, uint32_t> bundles;
    std::vector<std::string> sent;
    uint32_t newAgentBroadcasts = 0;
};
Fake* s_fake = nullptr;

// Creation registers for the broadcast and then falls through to the base call. The count goes up
// only when the new-agent broadcast really goes out, which is how a repeated SetAgent is told from
// a first one.
int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        FrameRegisterMsg(hdr.frameId, UI_MSG_AGENT_COMMANDER_AGENT);
    if (hdr.msgId == UI_MSG_AGENT_COMMANDER_AGENT) {
        ++s_fake->newAgentBroadcasts;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// Uses the same 9000 offset as the agentName hook; if one changes without the other, the expected
// titles and tooltips no longer match.
std::u16string Named(uint32_t agent) {
    return TextEncodeId(9000 + agent);
}

class GmAgentCommanderTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Set before any hook or frame exists, because the hooks and ListenerProc dereference it
        // without a check.
        s_fake = &m_fake;
        CharHeroActive hero{};
        hero.hero = HERO_ID;
        hero.agent = HERO;
        // Mode 1 is the active one at the start, so only the middle mode button shows its odd
        // image.
        hero.aiMode = 1;
        m_fake.heroes[HERO] = hero;

        // Starts from the default world, so each hook not replaced below keeps its default.
        GmCommanderWorld w = GmCommanderDefaultWorld();
        w.heroOf = [](uint32_t agent) -> const CharHeroActive* {
            auto it = s_fake->heroes.find(agent);
            // Points into the map itself, so a test that edits heroes[HERO] is seen by the next
            // lookup. Null stands for an agent that is no hero.
            return it == s_fake->heroes.end() ? nullptr : &it->second;
        };
        w.mapKind = [] { return s_fake->mapKind; };
        w.agentName = [](uint32_t agent) -> TextCodedString { return TextEncodeId(9000 + agent); };
        w.itemName = [](uint32_t item) -> TextCodedString { return TextEncodeId(8000 + item); };
        // Counts from zero: 2 here becomes the 3 in the expected title.
        w.heroNumber = [](uint32_t id) { return id == HERO_ID ? 2u : GM_HERO_ROSTER_UNKNOWN; };
        w.setAiMode = [](uint32_t agent, uint32_t mode) {
            s_fake->sent.push_back("21 " + std::to_string(agent) + " " + std::to_string(mode));
        };
        w.lockTarget = [](uint32_t agent, uint32_t target) {
            s_fake->sent.push_back("22 " + std::to_string(agent) + " " + std::to_string(target));
        };
        w.heroDropBundle = [](uint32_t agent) { s_fake->sent.push_back("23 " + std::to_string(agent)); };
        GmCommanderSetWorld(&w);

        GmCombatWorld c = GmCombatDefaultWorld();
        // STRANGER is left out, so it is neither a hero nor a valid agent.
        c.agentIsValid = [](uint32_t agent) { return agent == HERO || agent == FOE || agent == FRIEND; };
        c.agentIsCharacter = [](uint32_t) { return true; };
        c.allegiance = [](uint32_t agent) { return agent == FOE ? 3u : 1u; };
        c.target = [] { return s_fake->target; };
        // operator[] adds a zero entry for an agent not yet listed, and zero means no bundle.
        c.bundleOf = [](uint32_t agent) { return s_fake->bundles[agent]; };
        c.controlledAgent = [] { return 10u; };
        GmCombatSetWorld(&c);

        m_parent = MakeParent({0, 0}, {600, 400});
        Make(m_parent, ListenerProc, 0, 900, {0, 0}, {1, 1});
        m_commander = Make(m_parent, GmAgentCommanderProc, 0, m_nextCode++, {100, 100}, {300, 80});
    }
    // The frames go first, while the hooks and s_fake still work for their destroy handling. Only
    // after the worlds are reset may s_fake become null.
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        GmCombatSetWorld(nullptr);
        GmCommanderSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_commander, code); }
    GmCommanderButtonState Target() const { return GmCommanderButtonGetState(Child(GM_AGENT_COMMANDER_CHILD_TARGET)); }
    void ClickTarget() { MouseDown(Child(GM_AGENT_COMMANDER_CHILD_TARGET), 5, 5); }
    // The target is stored before the broadcast, since the message carries no data and the new
    // value can be found only through the hook.
    void Retarget(uint32_t target) {
        m_fake.target = target;
        FrameBroadcast(0x10000020, nullptr, nullptr);
    }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_items;
    GmCompanionFakes m_companions;
    Fake m_fake;
    FrameId m_parent = 0, m_commander = 0;
};

TEST_F(GmAgentCommanderTest, HeroTitleModesAndTheSameAgentTwice) {
    GmAgentCommanderSetAgent(m_commander, HERO);
    GmAgentCommanderSetAgent(m_commander, HERO);
    EXPECT_EQ(m_fake.newAgentBroadcasts, 1u) << "the same agent twice broadcasts once";
    // Both parts are copied into named strings, because the parameters below keep only c_str()
    // pointers until the title is encoded.
    const std::u16string profession = GmAgentDollGetProfessionText(HERO, true), name = Named(HERO);
    const std::u16string expected = TextEncode(GM_COMMANDER_TEXT_HERO_TITLE,
                                               {TextParam::Num(TEXT_PARAM_NUM1, 3),
                                                TextParam::Coded(TEXT_PARAM_CODED1, profession.c_str()),
                                                TextParam::Coded(TEXT_PARAM_CODED1 + 1, name.c_str())});
    EXPECT_EQ(GmAgentCommanderGetState(m_commander).title, expected) << "the third commander";
    // Each mode owns two images, the odd one for the active mode: with mode 1 active the buttons
    // show 0, 3 and 4.
    for (uint32_t mode = 0; mode < 3; ++mode)
        EXPECT_EQ(GmCommanderButtonGetState(Child(mode)).image, 2 * mode + (mode == 1 ? 1 : 0)) << mode;

    MouseDown(Child(2), 5, 5);
    // The last argument is the mouse button. Mode 0 is not active, so a wrongly accepted click
    // would add a second entry to the log.
    MouseDown(Child(0), 5, 5, 1);
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"21 21 2"})) << "button 1 sends nothing";
}

TEST_F(GmAgentCommanderTest, NoHeroGivesThePlainTitleAndDeadButtons) {
    GmAgentCommanderSetAgent(m_commander, STRANGER);
    EXPECT_EQ(GmAgentCommanderGetState(m_commander).title[0], TextEncodeId(GM_COMMANDER_TEXT_TITLE)[0]);
    // A foe is targeted so that the dead button can be blamed only on the agent, not on a lack of
    // target.
    Retarget(FOE);
    for (uint32_t mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(GmCommanderButtonGetState(Child(mode)).image, 2 * mode);
        MouseDown(Child(mode), 5, 5);
    }
    ClickTarget();
    EXPECT_TRUE(m_fake.sent.empty());
    EXPECT_FALSE(Target().enabled);
    EXPECT_TRUE(Target().tooltip.empty());
}

TEST_F(GmAgentCommanderTest, TargetButtonStates) {
    GmAgentCommanderSetAgent(m_commander, HERO);
    EXPECT_FALSE(Target().enabled) << "no target, lock or bundle";
    EXPECT_EQ(Target().image, 2u);
    EXPECT_EQ(Target().tooltip, std::u16string(TextEncode(GM_COMMANDER_TEXT_NO_TARGET,
                                                          {TextParam::Coded(TEXT_PARAM_CODED1, Named(HERO).c_str())})));
    Retarget(FRIEND);
    EXPECT_FALSE(Target().enabled) << "a friendly target";
    Retarget(FOE);
    EXPECT_TRUE(Target().enabled);
    EXPECT_EQ(Target().image, 0u);
    EXPECT_EQ(Target().tooltip[0], TextEncodeId(GM_COMMANDER_TEXT_ATTACK)[0]);

    // FOE stays the target, so the map kind alone turns the button off and changes its tooltip.
    m_fake.mapKind = 0;
    FrameBroadcast(0x10000020, nullptr, nullptr);
    EXPECT_FALSE(Target().enabled) << "in an outpost";
    EXPECT_EQ(Target().tooltip, std::u16string(TextEncode(GM_COMMANDER_TEXT_IN_TOWN,
                                                          {TextParam::Coded(TEXT_PARAM_CODED1, Named(HERO).c_str())})));
}

TEST_F(GmAgentCommanderTest, TargetClicksLockUnlockAndDropTheBundle) {
    GmAgentCommanderSetAgent(m_commander, HERO);
    Retarget(FOE);
    ClickTarget();
    // The fake only logs the lock request. The test plays the server's part by writing the lock
    // into the record and broadcasting it.
    m_fake.heroes[HERO].target = FOE;
    FrameBroadcast(CHAR_MSG_HERO_TARGET, &m_fake.heroes[HERO], nullptr);
    EXPECT_EQ(Target().image, 1u);
    EXPECT_EQ(Target().tooltip[0], TextEncodeId(GM_COMMANDER_TEXT_LOCKED)[0]);
    ClickTarget();
    // The lock on FOE is still set here, so image 3 shows that a carried bundle takes precedence
    // over a lock.
    m_fake.bundles[HERO] = BUNDLE;
    FrameBroadcast(0x10000031, nullptr, nullptr);
    EXPECT_EQ(Target().image, 3u);
    EXPECT_EQ(Target().tooltip[0], TextEncodeId(GM_COMMANDER_TEXT_BUNDLE)[0]);
    ClickTarget();
    // Three clicks on one button give three requests: lock onto 40, unlock (a lock onto target 0),
    // then drop the bundle.
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"22 21 40", "22 21 0", "23 21"}));
}

TEST_F(GmAgentCommanderTest, AnswersTheOpenQueryForItsAgent) {
    GmAgentCommanderSetAgent(m_commander, HERO);
    uint32_t words[1] = {HERO}, open = 0;
    FrameBroadcast(UI_MSG_AGENT_COMMANDER_QUERY, words, &open);
    EXPECT_EQ(open, 1u);
    words[0] = STRANGER;
    // Cleared by hand, as the 1 from the first query would otherwise remain when no window
    // answers.
    open = 0;
    FrameBroadcast(UI_MSG_AGENT_COMMANDER_QUERY, words, &open);
    EXPECT_EQ(open, 0u);
}

}  // namespace
