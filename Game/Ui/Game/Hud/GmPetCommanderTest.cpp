// The pet commander over a fake pet record: the mode buttons' images and
// the requests a choice sends, the aggressive button's lock, unlock and
// availability, the realm's mode and target echoes, a mode the client does
// not know, the title and a pet that went before its window.
#include "Game/Ui/Game/Hud/GmPetCommander.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharHero.h"
#include "Game/Ui/Game/GmCommanderRules.h"
#include "Game/Ui/Game/GmCompanionTestUtil.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/Hud/GmAgentCommander.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmCommanderWorld.h"

#include <map>
#include <string>
#include <vector>

namespace {

// PET has a record and GONE has none; agentIsValid rejects GONE too. FOE and OTHER_FOE share the
// hostile allegiance, so a test can tell the player's target from the pet's own.
constexpr uint32_t PET = 50, GONE = 51, FOE = 40, OTHER_FOE = 42, FRIEND = 41;

// The world's lambdas capture nothing, so they reach the running test's data through s_fake, which
// must be set before a window asks the world anything.
struct Fake {
    std::map<uint32_t, CharPet> pets;
    uint32_t target = 0;
    // Requests in the order they were made: "21 agent mode" from setAiMode and "22 agent target"
    // from lockTarget. Comparing the whole vector therefore checks order as well as content.
    std::vector<std::string> sent;
};
Fake* s_fake = nullptr;

class GmPetCommanderTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        CharPet pet{};
        pet.agent = PET;
        pet.owner = 10;
        pet.name = u"Pip";
        // The starting mode is 1, which is why a fresh commander shows 0b010 in Pressed.
        pet.aiMode = 1;
        m_fake.pets[PET] = pet;

        GmCommanderWorld w = GmCommanderDefaultWorld();
        w.petOf = [](uint32_t agent) -> const CharPet* {
            auto it = s_fake->pets.find(agent);
            return it == s_fake->pets.end() ? nullptr : &it->second;
        };
        w.agentName = [](uint32_t agent) -> TextCodedString { return TextEncodeId(9000 + agent); };
        w.setAiMode = [](uint32_t agent, uint32_t mode) {
            s_fake->sent.push_back("21 " + std::to_string(agent) + " " + std::to_string(mode));
        };
        w.lockTarget = [](uint32_t agent, uint32_t target) {
            s_fake->sent.push_back("22 " + std::to_string(agent) + " " + std::to_string(target));
        };
        GmCommanderSetWorld(&w);

        GmCombatWorld c = GmCombatDefaultWorld();
        c.agentIsValid = [](uint32_t agent) { return agent == PET || agent == FOE || agent == OTHER_FOE || agent == FRIEND; };
        c.agentIsCharacter = [](uint32_t) { return true; };
        c.allegiance = [](uint32_t agent) { return agent == FOE || agent == OTHER_FOE ? 3u : 1u; };
        c.target = [] { return s_fake->target; };
        GmCombatSetWorld(&c);
        m_parent = MakeParent({0, 0}, {600, 400});
    }
    // The windows go first, while the fake worlds still answer. s_fake is cleared after both
    // worlds are reset, because the lambdas dereference it without a check.
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        GmCombatSetWorld(nullptr);
        GmCommanderSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // Each window takes a new child code, so several can live under m_parent in one test.
    FrameId Open(uint32_t pet) { return GmPetCommanderOpen(m_parent, 0, m_nextCode++, pet); }
    static GmCommanderButtonState Button(FrameId commander, uint32_t mode) {
        return GmCommanderButtonGetState(FrameGetChild(commander, GM_PET_COMMANDER_CHILD_MODE_FIRST + mode));
    }
    void Press(FrameId commander, uint32_t mode) {
        MouseDown(FrameGetChild(commander, GM_PET_COMMANDER_CHILD_MODE_FIRST + mode), 5, 5);
    }
    // The target is stored before the broadcast, so a window that reads the world while handling
    // it sees the new one. Calling this with an unchanged target still makes the commander look
    // again.
    void Retarget(uint32_t target) {
        m_fake.target = target;
        FrameBroadcast(0x10000020, nullptr, nullptr);
    }
    // Sends the {pet, value} pair as the realm's report would arrive. The fake record is not
    // written: its aiMode stays 1 whatever mode is echoed.
    static void Echo(uint32_t msg, uint32_t pet, uint32_t value) {
        uint32_t words[2] = {pet, value};
        FrameBroadcast(msg, words, nullptr);
    }
    // Bit 0 of a button's image tells whether it is drawn pressed; that bit is moved to the
    // position of its mode. Only mode 2 pressed gives 1 << 2 = 0b100, and no button pressed gives
    // 0.
    static uint32_t Pressed(FrameId commander) {
        uint32_t mask = 0;
        for (uint32_t mode = 0; mode < 3; ++mode)
            mask |= (Button(commander, mode).image & 1) << mode;
        return mask;
    }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_items;
    GmCompanionFakes m_companions;
    Fake m_fake;
    FrameId m_parent = 0;
};

TEST_F(GmPetCommanderTest, ModesAndTheRealmsEchoes) {
    const FrameId commander = Open(PET);
    ASSERT_NE(commander, 0u);
    EXPECT_EQ(Pressed(commander), 0b010u);
    Press(commander, 2);
    // Choosing a plain mode releases the lock first (target 0) and then sends the mode.
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"22 50 0", "21 50 2"}));
    Echo(CHAR_MSG_PET_AI_MODE, PET, 2);
    EXPECT_EQ(Pressed(commander), 0b100u);
    Echo(CHAR_MSG_PET_AI_MODE, PET, 5);
    EXPECT_EQ(Pressed(commander), 0u) << "a mode from the realm the client does not know presses nothing";
    EXPECT_EQ(GmPetCommanderGetState(commander).mode, GM_COMMANDER_MODE_NONE);
}

TEST_F(GmPetCommanderTest, AggressiveLocksAndAgainUnlocks) {
    const FrameId commander = Open(PET);
    Retarget(FOE);
    Press(commander, 0);
    // The lock on the player's target goes out before the mode, and the button shows pressed at
    // once, with no echo from the realm.
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"22 50 40", "21 50 0"}));
    EXPECT_EQ(Pressed(commander), 0b001u) << "a locked target shows aggressive pressed";
    Echo(CHAR_MSG_PET_AI_MODE, PET, 2);
    EXPECT_EQ(Pressed(commander), 0b001u) << "the mode waits while a target is locked";
    m_fake.sent.clear();
    Press(commander, 0);
    // Mode 1 is expected although the echo said 2, because the mode sent again comes from the
    // pet's record, which Echo leaves alone.
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"22 50 0", "21 50 1"}))
        << "the locked one again: the current mode is sent again and the lock released";
    EXPECT_EQ(Pressed(commander), 0b010u);

    m_fake.sent.clear();
    Retarget(0);
    // Changing the record announces nothing, so the Retarget that follows makes the commander
    // notice it. The pet's own target keeps the button usable, yet the press must not lock onto
    // it: the request carries 0, not 42.
    m_fake.pets[PET].target = OTHER_FOE;
    Retarget(0);
    Press(commander, 0);
    EXPECT_EQ(m_fake.sent, (std::vector<std::string>{"22 50 0", "21 50 1"})) << "without a target";
}

// Walks the aggressive button through its three cases: nothing to attack, a hostile target of the
// player, and a friendly target while the pet has one of its own. The tooltip must change with
// each.
TEST_F(GmPetCommanderTest, AggressiveAvailability) {
    const FrameId commander = Open(PET);
    Retarget(FRIEND);
    EXPECT_FALSE(Button(commander, 0).enabled) << "a friendly target and no target of its own";
    EXPECT_EQ(Button(commander, 0).tooltip[0], TextEncodeId(GM_COMMANDER_TEXT_NO_TARGET)[0]);
    Retarget(FOE);
    EXPECT_TRUE(Button(commander, 0).enabled);
    EXPECT_EQ(Button(commander, 0).tooltip[0], TextEncodeId(GM_COMMANDER_TEXT_ATTACK)[0]);
    m_fake.pets[PET].target = OTHER_FOE;
    Retarget(FRIEND);
    EXPECT_TRUE(Button(commander, 0).enabled) << "the pet's own target";
    EXPECT_EQ(Button(commander, 0).tooltip[0], TextEncodeId(GM_COMMANDER_TEXT_LOCKED)[0]);
    EXPECT_EQ(Button(commander, 2).tooltip, std::u16string(TextEncodeId(GM_PET_TEXT_MODE_FIRST + 2)));
}

TEST_F(GmPetCommanderTest, TitleQueryAndRemoval) {
    const FrameId commander = Open(PET);
    EXPECT_EQ(GmPetCommanderGetState(commander).title,
              std::u16string(TextEncode(GM_PET_TEXT_TITLE, {TextParam::Num(TEXT_PARAM_NUM1, 0),
                                                            TextParam::Str(TEXT_PARAM_LITERAL1, u"Pip")})));
    // open starts at 0, so the 1 can only have been written by a commander answering for this pet.
    uint32_t words[1] = {PET}, open = 0;
    FrameBroadcast(UI_MSG_PET_COMMANDER_QUERY, words, &open);
    EXPECT_EQ(open, 1u);
    FrameBroadcast(CHAR_MSG_PET_REMOVED, words, nullptr);
    EXPECT_FALSE(FrameIsValid(commander));
}

// Covers both ways in: the open function returns no window, while a frame created straight from
// the procedure exists but has pet 0 and no mode button.
TEST_F(GmPetCommanderTest, APetWithoutRecordOpensNoWindow) {
    EXPECT_EQ(Open(GONE), 0u);
    const FrameId empty = Make(m_parent, GmPetCommanderProc, 0, m_nextCode++, {0, 0}, {200, 60}, GONE);
    EXPECT_EQ(GmPetCommanderGetState(empty).pet, 0u) << "created directly, it stays empty";
    EXPECT_FALSE(FrameGetChild(empty, 0));
}

}  // namespace
