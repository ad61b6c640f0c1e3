// The deck builder's rules: the secondary professions offered and chosen
// (the server's professions that do not fit leave nothing chosen and the
// list disabled), and the skills listed for the controlled character,
// a hero, a sealed deck and a map of bar skills only, with variants.
#include "Game/Ui/Game/GmDeckBuilderRules.h"

#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

std::map<uint32_t, ConstSkillData> s_skills;

ConstSkillData Skill(uint32_t id, uint8_t profession, uint32_t flags = 0, uint32_t variant = 0,
                     uint8_t title = GM_SK_TITLE_NONE) {
    ConstSkillData s{};
    s.id = id;
    s.profession = profession;
    s.flags = flags;
    s.variant = variant;
    s.title = title;
    s.attribute = ATTRIB_NONE;
    return s;
}

std::vector<uint32_t> Professions(const GmDeckProfessionList& list) {
    std::vector<uint32_t> out;
    for (const GmDeckProfessionEntry& e : list.entries)
        out.push_back(e.profession);
    return out;
}

class GmDeckBuilderRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = GmSkWorldDefault();
        m_world.skillData = [](uint32_t skill) -> const ConstSkillData* {
            auto it = s_skills.find(skill);
            return it == s_skills.end() ? nullptr : &it->second;
        };
        GmSkWorldSet(&m_world);
        // 1 common; 2 and 3 of profession 2 (3 elite); 4 of profession 5; 5 a
        // titled skill of 2; 6 restricted; 7 with variant 8, which is the
        // variant (flag 0x400000); 9 with the no-variant mark.
        s_skills = {{1, Skill(1, 0)},
                    {2, Skill(2, 2)},
                    {3, Skill(3, 2, SKILLFLAG_ELITE)},
                    {4, Skill(4, 5)},
                    {5, Skill(5, 2, 0, 0, 3)},
                    {6, Skill(6, 2, GM_SK_FLAG_RESTRICTED_A)},
                    {7, Skill(7, 2, 0, 8)},
                    {8, Skill(8, 2, GM_SK_FLAG_SEALED_VARIANT, 7)},
                    {9, Skill(9, 2, 0, 3434)}};
    }
    void TearDown() override { GmSkWorldSet(nullptr); }
    GmSkWorld m_world{};
};

TEST_F(GmDeckBuilderRulesTest, TheProfessionListOffersAndChooses) {
    struct Case {
        const char* name;
        GmDeckProfessionFacts facts;
        std::vector<uint32_t> offered;
        uint32_t selected;
        bool enabled;
        uint32_t suffix;
    };
    const Case kCases[] = {
        {"player in town", {true, false, 2, 5, 0x64, true, false, 0}, {5, 6}, 0, true, 0},
        {"player without a secondary", {true, false, 2, 0, 0x24, true, false, 0}, {0, 5}, 0, true, 0},
        {"in a combat area", {true, false, 2, 5, 0x64, false, false, 0}, {5, 6}, 0, false, 0},
        {"one entry only", {true, false, 2, 0, 0x4, true, false, 0}, {0}, 0, false, 0},
        {"a hero may take any",
         {true, true, 2, 0, 0, true, true, 1},
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10},
         0,
         true,
         10},
        {"a hero's flag word 0",
         {true, true, 2, 3, 0, true, true, 0},
         {1, 3, 4, 5, 6, 7, 8, 9, 10},
         1,
         true,
         11},
        {"a hero that just left",
         {true, true, 2, 3, 0, true, false, 0},
         {1, 3, 4, 5, 6, 7, 8, 9, 10},
         1,
         true,
         0},
        // The server's professions that do not fit: nothing chosen, disabled.
        {"secondary equal to primary",
         {true, false, 2, 2, 0x64, true, false, 0},
         {2, 5, 6},
         GM_DECK_NONE,
         false,
         0},
        {"secondary not unlocked", {true, false, 2, 7, 0x64, true, false, 0}, {5, 6, 7}, 2, true, 0},
        {"secondary past the professions",
         {true, false, 2, 99, 0x64, true, false, 0},
         {5, 6},
         GM_DECK_NONE,
         false,
         0},
        {"primary past the professions",
         {true, false, 0xFFFFFFFF, 5, 0x64, true, false, 0},
         {2, 5, 6},
         1,
         true,
         0},
        {"no agent", {false, false, 2, 5, 0x64, true, false, 0}, {}, GM_DECK_NONE, false, 0},
    };
    for (const Case& c : kCases) {
        const GmDeckProfessionList list = GmDeckBuildProfessionList(c.facts);
        EXPECT_EQ(Professions(list), c.offered) << c.name;
        EXPECT_EQ(list.selected, c.selected) << c.name;
        EXPECT_EQ(list.enabled, c.enabled) << c.name;
        if (!list.entries.empty()) {
            EXPECT_EQ(list.entries[0].suffixText, c.suffix) << c.name;
        }
    }
}

TEST_F(GmDeckBuilderRulesTest, SkillsListedForEachAgent) {
    GmDeckFillFacts player{};
    player.kind = GmDeckAgentKind::Controlled;
    player.primary = 2;
    player.learned = {{2, 2}, {4, 1}, {9999, 1}, {1, 0xFFFFFFFF}};
    // Copies as given (the list leaves out ids without a row); a count from
    // the server past a bar's eight is eight.
    EXPECT_EQ(GmDeckListedSkills(player), (std::vector<uint32_t>{2, 2, 4, 9999, 1, 1, 1, 1, 1, 1, 1, 1}));

    GmDeckFillFacts hero{};
    hero.kind = GmDeckAgentKind::Hero;
    hero.primary = 2;
    hero.secondary = 5;
    hero.unlocked = {0x3FE};  // 1..9
    EXPECT_EQ(GmDeckListedSkills(hero), (std::vector<uint32_t>{1, 2, 3, 4, 7, 8, 9}));
    hero.variantMode = true;
    EXPECT_EQ(GmDeckListedSkills(hero), (std::vector<uint32_t>{1, 2, 3, 4, 8, 8, 9}));

    GmDeckFillFacts stranger = hero;
    stranger.kind = GmDeckAgentKind::Other;
    EXPECT_TRUE(GmDeckListedSkills(stranger).empty());

    GmDeckFillFacts bar = hero;
    bar.barOnlyMap = true;
    bar.bar = {4, 0, 4, 2, 0, 0, 0, 0};
    EXPECT_EQ(GmDeckListedSkills(bar), (std::vector<uint32_t>{4, 2}));
}

TEST_F(GmDeckBuilderRulesTest, ASealedDeckListsTheCharactersProfessionsUnlessAllAreShown) {
    GmDeckFillFacts f{};
    f.kind = GmDeckAgentKind::Controlled;
    f.primary = 5;
    f.secondary = 2;
    f.sealedSeed = 77;
    f.sealedDeck = {0, 1, 2, 3, 4, 9999};
    f.learned = {{6, 1}};  // not listed: the deck stands for the learned skills
    // The secondary's elite 3 is not the character's.
    EXPECT_EQ(GmDeckListedSkills(f), (std::vector<uint32_t>{1, 2, 4}));
    f.sealedShowAll = true;
    EXPECT_EQ(GmDeckListedSkills(f), (std::vector<uint32_t>{1, 2, 3, 4}));
    f.sealedDeck.resize(1001, 1);
    EXPECT_EQ(GmDeckListedSkills(f).size(), 1u + 2 + 995);  // the own ones only
}

}  // namespace
