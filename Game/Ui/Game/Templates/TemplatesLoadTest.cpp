/*
 * Calls TemplatesLoadTemplate directly, without a dialog, to check what it sends and which chat
 * line it leaves. Each test puts a template into a temporary folder, sets up the fake world and
 * runs the load for the player. The messages are then compared through world.Take(), and the chat
 * text is decoded from the last entry of world.chat. A refused load must leave a chat line and no
 * other message.
 */
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Account/AcctCliTemplate.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kPlayer = 1;

class TemplatesLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        // No change callback is needed, as there are no frames here to tell about changes.
        m_store = AccountCliTemplateCreate(TestWide(m_folder.Path()).c_str(), nullptr, nullptr);
        world.controlled = kPlayer;
        world.primary = {{kPlayer, 1}};
        world.inventory = {{kPlayer, 40}};
    }
    void TearDown() override { AccountCliTemplateDestroy(std::move(m_store)); }
    // Saves a template with one attribute, 17 at value 12, which shows up again as "17=12" in the
    // message the load sends.
    uint32_t Save(const char16_t name[], uint32_t primary) {
        AcctTemplateSkill data{};
        data.profPrimary = primary;
        data.attribCount = 1;
        data.attrib[0] = 17;
        data.attribValue[0] = 12;
        unsigned error;
        uint32_t id = 0;
        EXPECT_TRUE(AccountCliTemplateSaveSkill(m_store.get(), 0, name, data, &error, &id));
        return id;
    }

    UiTestTexts texts;
    TemplatesFakeWorld world;
    TestTempFolder m_folder{"hm_templates_load"};
    AcctCliTemplateStorePtr m_store;
};

TEST_F(TemplatesLoadTest, TheLoadChecksAgainAtTheClick) {
    ASSERT_TRUE(texts.Ready());
    const uint32_t id = Save(u"Frontline", 1);
    // Enabled in the outpost; the player has left for a mission before the click.
    ASSERT_TRUE(TemplatesSkillsCanApply(kPlayer, AcctTemplateSkill{1, 0, 1, {17}, {12}, {}}, nullptr));
    world.mapKind = 1;
    EXPECT_FALSE(TemplatesLoadTemplate(m_store.get(), id, kPlayer));
    // Take hands over what was recorded since the previous call, so each step compares its own
    // messages. The chat texts stay in world.chat, where back() is the newest.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"chat 10"}));
    EXPECT_EQ(texts.Decode(world.chat.back().c_str()),
              u"The Skill template Frontline could not be loaded onto Ysolde.");
    // Another profession since: the refusal's explanation, nothing sent.
    world.mapKind = 0;
    world.primary[kPlayer] = 2;
    EXPECT_FALSE(TemplatesLoadTemplate(m_store.get(), id, kPlayer));
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"chat 10"}));
    EXPECT_EQ(texts.Decode(world.chat.back().c_str()), u"This Vanguard template cannot be used by Ysolde, a Tracker.");
    // Back as it was: applied and reported.
    world.primary[kPlayer] = 1;
    EXPECT_TRUE(TemplatesLoadTemplate(m_store.get(), id, kPlayer));
    // The first message is agent 1, one attribute, 17 at 12. The second is agent 1, a count of 8
    // and eight zero skills, as the template names none. The chat line comes last.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"0x10 1 1 17=12", "0x5d 1 8 0 0 0 0 0 0 0 0", "chat 10"}));
    EXPECT_EQ(texts.Decode(world.chat.back().c_str()), u"Ysolde now uses the Skill template Frontline.");
}

TEST_F(TemplatesLoadTest, AFileThatIsNoCodeIsReported) {
    ASSERT_TRUE(texts.Ready());
    // Nothing has been saved yet, so the folder has to be made by hand.
    std::filesystem::create_directories(m_folder.Path("Templates/Skills"));
    ASSERT_TRUE(TestWriteFile(m_folder.Path("Templates/Skills/Notes.txt"), "not a code"));
    // The file was written behind the store's back, so the store must scan the folder before it
    // can enumerate it.
    AccountCliTemplateLoad(m_store.get(), ACCOUNT_TEMPLATE_TYPE_SKILL);
    uint32_t id = 0;
    ASSERT_TRUE(AccountCliTemplateEnumInDir(m_store.get(), 0, u"", &id));
    EXPECT_FALSE(TemplatesLoadTemplate(m_store.get(), id, kPlayer));
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"chat 10"}));
    EXPECT_EQ(texts.Decode(world.chat.back().c_str()), u"The Skill template Notes is not a valid template code.");
}

}  // namespace
