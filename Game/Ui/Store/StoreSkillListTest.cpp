// The store's skill lists over a small hand-built skill table: which groups
// and rows a pack makes, its counts, and how the names complete a group.
#include "Game/Ui/Store/StoreSkillList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::map<uint32_t, ConstSkillData> g_skills;

ConstSkillData Skill(uint32_t campaign, uint32_t profession, uint32_t flags = 0, uint8_t kind = 1) {
    ConstSkillData r = {};
    r.campaign = campaign;
    r.profession = uint8_t(profession);
    r.flags = flags;
    r.kind = kind;
    return r;
}

class StoreSkillListTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_skills.clear();
        // Warrior (1): two of the first campaign, three of campaign 1, one
        // kept out by each hidden flag, one that no character can use.
        Add(10, Skill(0, 1));
        Add(11, Skill(0, 1));
        Add(20, Skill(1, 1));
        Add(21, Skill(1, 1, 0x4));
        Add(22, Skill(1, 1));
        Add(23, Skill(1, 1, 0x80000));
        Add(24, Skill(1, 1, 0x2000000));
        Add(25, Skill(1, 1, 0, 0));
        // Profession 3: one of campaign 1 only.
        Add(30, Skill(1, 3));
        // Campaign 4: profession 10 only.
        Add(40, Skill(4, 10));
        StoreSkillSetTable([](uint32_t skill) -> const ConstSkillData* {
            auto it = g_skills.find(skill);
            return it == g_skills.end() ? nullptr : &it->second;
        });
    }
    void TearDown() override { StoreSkillSetTable(nullptr); }
    static void Add(uint32_t id, ConstSkillData r) {
        r.id = id;
        r.nameTextId = 50000 + id;
        g_skills[id] = r;
    }
    // Rows as text: "H<profession>" for a header, "-" for a blank pair,
    // else "<skill>|<skill>" with "_" for an empty half.
    std::string Rows() const {
        std::string out;
        for (const StoreSkillRow& row : m_list.Rows()) {
            if (!out.empty())
                out += ' ';
            if (row.header)
                out += "H" + std::to_string(row.profession);
            else if (!row.filled)
                out += "-";
            else
                for (unsigned half = 0; half < 2; ++half)
                    out += (half ? "|" : "") +
                           (row.skills[half] == SKILL_NONE ? std::string("_") : std::to_string(row.skills[half]));
        }
        return out;
    }
    uint32_t Key(uint32_t skill, uint32_t profession, uint32_t campaign) {
        return StoreSkillNameKey(skill, profession, campaign);
    }

    StoreSkillList m_list;
    std::vector<StoreSkillNameRequest> m_requests;
};

TEST_F(StoreSkillListTest, PacksListTheirGroupsAndCounts) {
    struct Case {
        uint32_t index;
        StoreSkillCounts counts;
        std::string rows;
    } const cases[] = {
        // Campaign 1 with the first campaign's skills: every profession 0-6
        // keeps its header, the warrior's first-campaign pair first.
        {27, {2, 4}, "H0 H1 - - - H2 H3 - H4 H5 H6"},
        // Campaign 1 alone: professions without skills leave no header.
        {50, {0, 4}, "H1 - - H3 -"},
        {49, {0, 2}, "H1 -"},
        // Campaign 4 reaches profession 10.
        {53, {0, 1}, "H10 -"},
        // No skill pack: empty, 0 and 0.
        {26, {0, 0}, ""},
        {54, {0, 0}, ""},
    };
    for (const Case& c : cases) {
        m_requests.clear();
        const StoreSkillCounts counts = m_list.Fill(c.index, &m_requests);
        EXPECT_EQ(counts.a, c.counts.a) << c.index;
        EXPECT_EQ(counts.b, c.counts.b) << c.index;
        EXPECT_EQ(Rows(), c.rows) << c.index;
        EXPECT_EQ(m_requests.size(), size_t(c.counts.a + c.counts.b)) << c.index;
    }
}

TEST_F(StoreSkillListTest, AGroupShowsOnlyOnceEveryNameArrivedSortedWithAnEmptyRightHalfWhenOdd) {
    m_list.Fill(50, &m_requests);
    ASSERT_EQ(m_requests.size(), 4u);
    EXPECT_EQ(m_requests[0].textId, 50020u);
    EXPECT_EQ(m_requests[0].key, Key(20, 1, 1));
    // Names of the warrior's group arrive one by one: nothing shows until
    // the last, then the three sort by name with the right half empty.
    EXPECT_FALSE(m_list.OnName(Key(22, 1, 1), u"Anvil Stance"));
    EXPECT_FALSE(m_list.OnName(Key(20, 1, 1), u"Tidebreaker"));
    EXPECT_EQ(Rows(), "H1 - - H3 -");
    EXPECT_TRUE(m_list.OnName(Key(21, 1, 1), u"Bracken Roar"));
    EXPECT_EQ(Rows(), "H1 22|21 20|_ H3 -");
    EXPECT_EQ(m_list.Rows()[1].names[1], u"Bracken Roar");
    // The other group completes on its own.
    EXPECT_TRUE(m_list.OnName(Key(30, 3, 1), u"Lantern Step"));
    EXPECT_EQ(Rows(), "H1 22|21 20|_ H3 30|_");
}

// A name that decodes empty has still arrived: its group completes (it
// used to wait for a non-empty name forever and stay blank).
TEST_F(StoreSkillListTest, AnEmptyNameStillCompletesItsGroup) {
    m_list.Fill(49, &m_requests);
    EXPECT_FALSE(m_list.OnName(Key(10, 1, 0), u"Kestrel Cut"));
    EXPECT_TRUE(m_list.OnName(Key(11, 1, 0), u""));
    EXPECT_EQ(Rows(), "H1 11|10");
    m_list.Fill(49, &m_requests);
    EXPECT_FALSE(m_list.OnName(Key(10, 1, 0), u"Kestrel Cut"));
    EXPECT_TRUE(m_list.OnName(Key(11, 1, 0), nullptr));
}

TEST_F(StoreSkillListTest, NamesOfNoListedEntryAreDroppedAndLongNamesCut) {
    m_list.Fill(49, &m_requests);
    const uint32_t stray[] = {Key(12, 1, 0), Key(10, 2, 0), Key(10, 1, 3), Key(10, 11, 0), Key(10, 1, 6),
                              0xFFFFFFFFu};
    for (uint32_t key : stray)
        EXPECT_FALSE(m_list.OnName(key, u"Stray")) << std::hex << key;
    EXPECT_EQ(Rows(), "H1 -");
    EXPECT_FALSE(m_list.OnName(Key(10, 1, 0), std::u16string(300, u'x').c_str()));
    EXPECT_EQ(m_list.Group(0, 1)[0].name.size(), size_t(STORE_SKILL_NAME_MAX));
    // A list filled again drops the names of the earlier fill.
    m_list.Fill(53, &m_requests);
    EXPECT_FALSE(m_list.OnName(Key(11, 1, 0), u"Late"));
    EXPECT_TRUE(m_list.Group(0, 1).empty());
}

// The kit's own table: every listed skill of a pack's campaign appears once,
// and no hidden one.
TEST(StoreSkillListKit, APackListsEachOfItsSkillsOnce) {
    StoreSkillList list;
    std::vector<StoreSkillNameRequest> requests;
    const StoreSkillCounts counts = list.Fill(49, &requests);
    uint32_t expected = 0;
    for (uint32_t skill = 0; skill < SKILLS; ++skill) {
        const ConstSkillData* r = ConstSkillGetData(skill);
        expected += r->campaign == 0 && r->profession <= 6 && StoreSkillIsListed(*r);
    }
    EXPECT_EQ(counts.b, expected);
    EXPECT_GT(expected, 0u);
    EXPECT_EQ(requests.size(), size_t(expected));
}

}  // namespace
