// Skill texts decoded through the kit's English string files, quarters,
// ranks, the map rules and the hotkey's choice of target, over a world
// table of synthetic skills, maps, titles and agents.
#include "Game/Ui/Game/GmSkHelpers.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Const/ConstSealedDeck.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

struct FakeSkWorld {
    std::map<uint32_t, ConstSkillData> skills;
    std::map<uint32_t, ConstMissionData> maps;
    uint32_t mission = MAP_ID_NONE;
    bool concise = false;
    uint32_t seed = 0;
    uint32_t maskA = 0, maskB = 0;
    bool useB = false;
    uint32_t controlled = 100;
    uint32_t profession = 1;
    std::map<uint32_t, int32_t> ranks;  // attribute -> rank of every agent
    std::vector<uint32_t> heroes;
    std::vector<uint32_t> titles;  // the player's titles in index order
    GmSkTitleRecord titleRecord{};
    bool hasTitleRecord = false;
    GmSkTitleTier tier{};
    uint32_t hotkey[8] = {};
    std::vector<uint32_t> accepts;  // agents every target kind accepts
    std::vector<uint32_t> valid;    // agents with views
    uint32_t manual = 0, automatic = 0;
    bool fresh = false;
    bool call = false;
    std::vector<std::string> sent;
};
FakeSkWorld* g_fake;

bool Contains(const std::vector<uint32_t>& v, uint32_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

const GmSkWorld kFakeTable = {
    [](uint32_t s) -> const ConstSkillData* {
        auto it = g_fake->skills.find(s);
        return it == g_fake->skills.end() ? nullptr : &it->second;
    },
    [](uint32_t m) -> const ConstMissionData* {
        auto it = g_fake->maps.find(m);
        return it == g_fake->maps.end() ? nullptr : &it->second;
    },
    [] { return g_fake->mission; },
    [](uint32_t pref) { return pref == GM_SK_PREF_CONCISE && g_fake->concise; },
    [](uint32_t pref) { return pref == GM_SK_PREF_SEALED_SEED ? g_fake->seed : 0u; },
    [] { return g_fake->maskA; },
    [] { return g_fake->maskB; },
    [] { return g_fake->useB; },
    [] { return g_fake->controlled; },
    [](uint32_t) { return g_fake->profession; },
    [](uint32_t, uint32_t attribute, int32_t* rank) {
        auto it = g_fake->ranks.find(attribute);
        if (it == g_fake->ranks.end())
            return false;
        *rank = it->second;
        return true;
    },
    [](uint32_t agent) { return Contains(g_fake->heroes, agent); },
    [](uint32_t* cursor, uint32_t* title) {
        if (*cursor >= g_fake->titles.size())
            return false;
        *title = g_fake->titles[(*cursor)++];
        return true;
    },
    [](uint32_t, GmSkTitleRecord* out) {
        *out = g_fake->titleRecord;
        return g_fake->hasTitleRecord;
    },
    [](uint32_t, GmSkTitleTier* out) {
        *out = g_fake->tier;
        return true;
    },
    [](uint32_t) { return TextEncode(GM_SK_TEXT_LITERAL, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Lanternbearer")}); },
    [](uint32_t, uint32_t hotkey, uint32_t* skill, uint32_t* copy) {
        *skill = g_fake->hotkey[hotkey];
        *copy = 0;
    },
    [](uint32_t kind, uint32_t agent) { return kind != 0 && Contains(g_fake->accepts, agent); },
    [](uint32_t agent, uint32_t hotkey, uint32_t target, bool call) {
        g_fake->sent.push_back("use " + std::to_string(agent) + " " + std::to_string(hotkey) + " " +
                               std::to_string(target) + (call ? " call" : ""));
        return 0u;
    },
    [] { return g_fake->call; },
    [](uint32_t agent) { return Contains(g_fake->valid, agent); },
    [] { return g_fake->automatic; },
    [] { return g_fake->fresh; },
    [] { return g_fake->manual; },
    [](uint32_t agent) {
        g_fake->manual = agent;
        g_fake->sent.push_back("select " + std::to_string(agent));
    },
};

ConstSkillData Skill(uint32_t type, uint32_t flags = 0) {
    ConstSkillData d{};
    d.type = type;
    d.flags = flags;
    d.attribute = ATTRIB_NONE;
    d.title = GM_SK_TITLE_NONE;
    d.variant = SKILL_NONE;
    d.descTextId = GM_SK_TEXT_LITERAL;
    d.desc2TextId = GM_SK_TEXT_LITERAL;  // the body is value 1 alone
    return d;
}

class GmSkHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fake = &m_fake;
        GmSkWorldSet(&kFakeTable);
        m_log = LogQueueCreate(0);
    }
    void TearDown() override {
        GmSkWorldSet(nullptr);
        LogQueueDestroy(m_log);
        g_fake = nullptr;
    }
    std::string Decode(TextCodedString coded) {
        const std::u16string text = m_texts.Decode(coded);
        std::string out;
        for (char16_t c : text)
            out += c < 0x80 ? char(c) : c == u'\u00BC' ? '1' : '?';  // U+00BC shown as "1" below
        return out;
    }
    std::u16string Decode16(TextCodedString coded) { return m_texts.Decode(coded); }

    FakeSkWorld m_fake;
    UiTestTexts m_texts;
    LogQueue* m_log = nullptr;
};

TEST_F(GmSkHelpersTest, ValuesThatVaryWithRankAreGreenAndARankShowsOneNumber) {
    ASSERT_TRUE(m_texts.Ready());
    ConstSkillData s = Skill(17);
    s.attribute = 3;
    s.scale1[0] = 4;
    s.scale1[1] = 19;
    s.scale2[0] = s.scale2[1] = 7;
    m_fake.skills[10] = s;
    TextBuffer buffer;
    EXPECT_EQ(Decode16(GmSkFormatScaledValue(&buffer, 4, 19, 0, 12)), u"<c=#8fff8f>4...16</c>");
    EXPECT_EQ(Decode16(GmSkFormatScaledValue(&buffer, 4, 19, 0, 0)), u"<c=#8fff8f>4</c>");
    EXPECT_EQ(Decode16(GmSkFormatScaledValue(&buffer, 7, 7, 0, 15)), u"7") << "never coloured";
    EXPECT_EQ(Decode16(GmSkFormatScaledValue(&buffer, 7, 7, 3, 3)), u"7");

    // Type 17 has no type line: text 877 (body, attribute line).
    const std::u16string attribute = Decode16(TextEncodeId(ConstAttribGetTextId(3)));
    EXPECT_EQ(Decode16(GmSkGetDescriptionFull(10)), u"<c=#8fff8f>4...16</c> (" + attribute + u")");
    EXPECT_EQ(Decode16(GmSkGetDescriptionAtRank(10, 0)), u"<c=#8fff8f>4</c> (" + attribute + u")");
    m_fake.skills[10].desc2TextId = 754;  // "%str1%: %str2%": value 2 is never coloured
    EXPECT_EQ(Decode16(GmSkGetDescriptionAtRank(10, 5)), u"<c=#8fff8f>9</c>: 7 (" + attribute + u")");
}

TEST_F(GmSkHelpersTest, TheDescriptionCarriesTheTypeLineAndTheTitleLine) {
    ASSERT_TRUE(m_texts.Ready());
    ConstSkillData s = Skill(5, SKILLFLAG_ELITE);
    s.scale1[0] = s.scale1[1] = 2;
    s.title = 10;
    m_fake.skills[11] = s;
    EXPECT_EQ(Decode16(GmSkGetDescriptionFull(11)), u"Elite Spell. 2 (Lanternbearer title)");
    m_fake.concise = true;
    m_fake.skills[11].descTextId = 754;
    EXPECT_EQ(Decode16(GmSkGetDescriptionFull(11)), u"Elite Spell. 2: 0 (Lanternbearer title)");
}

TEST_F(GmSkHelpersTest, TypeLinesFollowTheTablesAndThePreference) {
    struct Case {
        const char* what;
        uint32_t type, flags, attackCompat;
        uint8_t combo, profession, title;
        bool concise;
        uint32_t expected;
    };
    const Case kCases[] = {
        {"no type line", 17, 0, 0, 0, 0, 48, false, GM_SK_TEXT_NONE},
        {"no type line 18", 18, SKILLFLAG_ELITE, 0, 0, 0, 48, true, GM_SK_TEXT_NONE},
        {"touch elite, concise", 4, SKILLFLAG_TOUCH | SKILLFLAG_ELITE, 0, 0, 0, 48, true, 64889},
        {"touch elite, full", 4, SKILLFLAG_TOUCH | SKILLFLAG_ELITE, 0, 0, 0, 48, false, 949},
        {"half range", 10, SKILLFLAG_HALF_RANGE, 0, 0, 0, 48, true, 71979},
        {"type 6 alternative", 6, SKILLFLAG_ELITE | GM_SK_FLAG_ALT_TEXT, 0, 0, 0, 48, false, 92312},
        {"type 6 touch as plain", 6, SKILLFLAG_TOUCH, 0, 0, 0, 48, true, 950},
        {"type 29 elsewhere", 29, 0, 0, 0, 0, 48, false, 51773},
        {"attack any", 14, 0, 255, 0, 0, 48, false, 911},
        {"attack bow half range elite", 14, SKILLFLAG_HALF_RANGE | SKILLFLAG_ELITE, 2, 0, 0, 48, true, 71973},
        {"attack spear touch", 14, SKILLFLAG_TOUCH, 64, 0, 0, 48, true, 71975},
        {"attack lead", 14, 0, 8, 1, 0, 48, false, 927},
        {"attack dagger after a combo", 14, SKILLFLAG_ELITE, 185, 2, 0, 48, false, 920},
        {"global title", 22, SKILLFLAG_ELITE, 0, 0, 2, 40, false, 73527},
        {"global profession 2", 22, 0, 0, 0, 2, 48, false, 932},
        {"global profession 8", 22, SKILLFLAG_ELITE, 0, 0, 8, 48, false, 935},
    };
    for (const Case& c : kCases) {
        ConstSkillData s = Skill(c.type, c.flags);
        s.attackCompat = c.attackCompat;
        s.comboState = c.combo;
        s.profession = c.profession;
        s.title = c.title;
        m_fake.skills[20] = s;
        m_fake.concise = c.concise;
        EXPECT_EQ(GmSkGetTypeTextId(20, false), c.expected) << c.what;
    }
    EXPECT_TRUE(TestLogTake(m_log).empty());
    EXPECT_EQ(GmSkGetTypeTextId(20, true), 934u) << "the plain line drops elite";
}

TEST_F(GmSkHelpersTest, Type29HasNoTypeLineInACampaign5Map) {
    m_fake.skills[21] = Skill(29);
    ConstMissionData map{};
    map.chapter = 5;
    m_fake.maps[300] = map;
    m_fake.mission = 300;
    EXPECT_EQ(GmSkGetTypeTextId(21, false), GM_SK_TEXT_NONE);
    m_fake.maps[300].chapter = 4;
    EXPECT_EQ(GmSkGetTypeTextId(21, false), 51773u);
}

TEST_F(GmSkHelpersTest, UndescribableTypesLogTheirLineAndShowText3) {
    struct Case {
        uint32_t type, attackCompat;
        uint8_t combo, profession;
        const char* line;
    };
    const Case kCases[] = {
        {0, 0, 0, 0, "There is no string to describe skill 30's type."},
        {31, 0, 0, 0, "There is no string to describe skill 30's type."},
        {14, 0x0003, 0, 0,
         "There is no string to describe an attack skill with attackCompat flags of 0x0003. (skill 30)"},
        {14, 0x0002, 1, 0,
         "There is no string to describe an attack skill that provides combo state 1 and has attackCompat flags of "
         "0x0002. (skill 30)"},
        {22, 0, 0, 3,
         "There is no string to describe a global skill that is associated with profession 3 and title 48. "
         "(skill 30)"},
    };
    for (const Case& c : kCases) {
        ConstSkillData s = Skill(c.type);
        s.attackCompat = c.attackCompat;
        s.comboState = c.combo;
        s.profession = c.profession;
        m_fake.skills[30] = s;
        EXPECT_EQ(GmSkGetTypeTextId(30, false), GM_SK_TEXT_UNDESCRIBABLE) << c.line;
        const std::vector<std::string> lines = TestLogTake(m_log);
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    }
    EXPECT_EQ(GmSkGetTypeTextId(9999, false), GM_SK_TEXT_UNDESCRIBABLE) << "an unknown skill";
}

TEST_F(GmSkHelpersTest, QuartersRoundToTheNearestQuarterAndNeverToNothing) {
    ASSERT_TRUE(m_texts.Ready());
    struct Case {
        float seconds;
        std::u16string expected;
    };
    const Case kCases[] = {
        {0.0f, Decode16(TextEncodeId(GM_SK_TEXT_NONE))},
        {0.05f, u"\u00BC"},
        {0.1f, u"\u00BC"},
        {0.25f, u"\u00BC"},
        {0.75f, u"\u00BE"},
        {1.0f, u"1"},
        {1.5f, u"1\u00BD"},
        {2.2f, u"2\u00BC"},
        {1e12f, u"1,000,000,000"},  // held to the count a quarter word takes
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Decode16(GmSkFormatQuarters(c.seconds)), c.expected) << c.seconds;
    EXPECT_DEATH(GmSkFormatQuarters(-1.0f), "value >= 0");
}

TEST_F(GmSkHelpersTest, RanksComeFromAttributesOrThePlayersTitle) {
    ConstSkillData attr = Skill(5);
    attr.attribute = 3;
    m_fake.skills[40] = attr;
    m_fake.ranks[3] = 9;
    EXPECT_EQ(GmSkGetRank(40, 100), 9u);
    m_fake.ranks[3] = -2;
    EXPECT_EQ(GmSkGetRank(40, 100), 0u) << "a negative rank reads as 0";
    m_fake.skills[41] = Skill(5);
    EXPECT_EQ(GmSkGetRank(41, 100), 0u) << "no attribute";

    ConstSkillData title = Skill(13);
    title.title = 21;
    m_fake.skills[42] = title;
    m_fake.titles = {5, 21};
    m_fake.hasTitleRecord = true;
    m_fake.titleRecord = {2, 6};
    m_fake.tier = {0, 2};
    EXPECT_EQ(GmSkGetRank(42, 100), 10u) << "2 x 30 / 6";
    m_fake.heroes = {201};
    EXPECT_EQ(GmSkGetRank(42, 201), 0u) << "a hero";
    m_fake.tier = {1, 2};
    EXPECT_EQ(GmSkGetRank(42, 100), 0u) << "a tier that does not count";
    m_fake.tier = {0, 0x20000000};
    EXPECT_EQ(GmSkGetRank(42, 100), 15u) << "tier x 30 does not wrap";
    m_fake.titleRecord.tierDivisor = 0;
    EXPECT_EQ(GmSkGetRank(42, 100), 0u) << "divisor 0";
    m_fake.titleRecord.tierDivisor = 6;
    m_fake.titles = {5};
    EXPECT_EQ(GmSkGetRank(42, 100), 0u) << "a title the player lacks";
    // Titles are the player's; an agent that is neither the character nor
    // a hero (a hero that just left the party) has none.
    m_fake.titles = {5, 21};
    EXPECT_EQ(GmSkGetRank(42, 300), 0u) << "a stranger";
    EXPECT_DEATH(GmSkGetRank(0, 100), "skillId");
}

TEST_F(GmSkHelpersTest, MapsDecideWhichSkillsMayBeUsed) {
    ConstSkillData plain = Skill(5);
    plain.campaign = 2;
    ConstSkillData banned = plain;
    banned.flags = GM_SK_FLAG_RESTRICTED_B;
    ConstSkillData elite = plain;
    elite.flags = SKILLFLAG_ELITE;
    elite.profession = 3;
    ConstSkillData everywhere = Skill(5);
    m_fake.skills = {{1, plain}, {2, banned}, {3, elite}, {4, everywhere}};
    ConstMissionData restricted{};
    restricted.flags = GM_SK_MAP_FLAG_RESTRICTED;
    restricted.levelMax = 20;
    ConstMissionData lowLevel{};
    lowLevel.type = 1;
    lowLevel.levelMax = 10;
    ConstMissionData open{};
    open.levelMax = 20;
    m_fake.maps = {{100, restricted}, {101, lowLevel}, {102, open}, {722, open}, {796, open}};
    m_fake.maskA = 1u << 2;

    struct Case {
        const char* what;
        uint32_t mission, skill, seed;
        bool useB;
        bool expected;
    };
    const Case kCases[] = {
        {"skill 0", 100, 0, 0, false, true},
        {"flag 0x40000 bans the flag", 100, 2, 0, false, false},
        {"flag 0x40000 keeps others", 100, 1, 0, false, true},
        {"elite below level 20", 101, 3, 0, false, false},
        {"campaign in mask A", 102, 1, 0, false, true},
        {"campaign not in mask B", 102, 1, 0, true, false},
        {"campaign 0", 102, 4, 0, true, true},
        {"maps 721 to 725 allow all", 722, 1, 0, true, true},
        {"sealed deck, seed 0 falls through", 796, 1, 0, false, true},
        {"sealed deck, elite of another profession", 796, 3, 7, false, false},
    };
    for (const Case& c : kCases) {
        m_fake.mission = c.mission;
        m_fake.seed = c.seed;
        m_fake.useB = c.useB;
        EXPECT_EQ(GmSkIsAllowed(c.skill), c.expected) << c.what;
    }
    // With a seed, the deck decides (for the skill's profession or none).
    m_fake.mission = 796;
    m_fake.seed = 7;
    m_fake.profession = 3;
    EXPECT_EQ(GmSkIsAllowed(3), ConstSealedDeckHasSkill(3, 7, 3, true) || ConstSealedDeckHasSkill(3, 7, 0, true));
    m_fake.skills[1].flags = GM_SK_FLAG_SEALED_VARIANT;
    m_fake.skills[1].variant = 1234;
    EXPECT_EQ(GmSkIsAllowed(1), ConstSealedDeckHasSkill(1234, 7, 0, false)) << "the variant stands in";
}

TEST_F(GmSkHelpersTest, AHotkeyPicksItsTarget) {
    ConstSkillData none = Skill(5);
    ConstSkillData targeted = Skill(5);
    targeted.target = 3;
    m_fake.skills = {{1, none}, {2, targeted}};
    m_fake.valid = {100, 500, 600};
    struct Case {
        const char* what;
        uint32_t skill, manual, automatic;
        bool fresh, call;
        std::vector<uint32_t> accepts;
        std::vector<std::string> sent;
    };
    const Case kCases[] = {
        {"no target kind", 1, 500, 0, false, false, {500}, {"use 100 2 0"}},
        {"the manual target", 2, 500, 600, false, true, {500, 600}, {"use 100 2 500 call"}},
        {"a fresh automatic target first", 2, 500, 600, true, false, {500, 600}, {"use 100 2 600"}},
        {"only the user accepts", 2, 500, 600, true, false, {100}, {"use 100 2 100"}},
        {"only the second choice", 2, 500, 600, true, false, {500}, {"select 500", "use 100 2 500"}},
        {"the second choice becomes manual", 2, 500, 600, false, false, {600}, {"select 600", "use 100 2 600"}},
        {"nobody accepts", 2, 500, 0, false, false, {}, {"use 100 2 500"}},
        {"a target without a view", 2, 700, 0, false, false, {700}, {"use 100 2 0"}},
    };
    for (const Case& c : kCases) {
        m_fake.hotkey[2] = c.skill;
        m_fake.manual = c.manual;
        m_fake.automatic = c.automatic;
        m_fake.fresh = c.fresh;
        m_fake.call = c.call;
        m_fake.accepts = c.accepts;
        m_fake.sent.clear();
        EXPECT_EQ(GmSkUseHotkey(100, 2), 0u) << c.what;
        EXPECT_EQ(m_fake.sent, c.sent) << c.what;
    }
    m_fake.hotkey[3] = 0;
    m_fake.sent.clear();
    EXPECT_EQ(GmSkUseHotkey(100, 3), 0u);
    EXPECT_TRUE(m_fake.sent.empty()) << "an empty hotkey sends nothing";
    EXPECT_DEATH(GmSkUseHotkey(100, 8), "hotkeyIndex");
}

TEST(GmSkHelpersNoViews, WithoutAgentViewsTheSkillGoesWithoutATarget) {
    // The default table's agent-view entries are null: nothing is valid.
    EXPECT_EQ(GmSkWorldDefault().avValidate, nullptr);
    EXPECT_TRUE(GmSkIsAllowed(0));
}

}  // namespace
