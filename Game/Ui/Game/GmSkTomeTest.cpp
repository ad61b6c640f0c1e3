// The skill tome window: the skills a tome lists (its profession, elite or
// not, unlocked, an allowed campaign), refilling that keeps the selection,
// the use request, and the window's end with its tome or its profession;
// tome messages the server got wrong are refused.
#include "Game/Ui/Game/GmSkTome.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks the skill tome window against a small made-up skill table, an unlock bit set and a
// recorder for use requests, which are globals because the tome world is a table of plain function
// pointers. SetUp refills the skills and the bits, clears the recorder and installs both worlds
// before a window is opened. The tests then change the bits or send frame messages and read the
// result from the window's children, its validity and the recorded requests.
std::map<uint32_t, ConstSkillData> s_skills;
std::vector<uint32_t> s_unlocked;
std::vector<std::string> s_sent;

ConstSkillData Skill(uint32_t id, uint8_t profession, bool elite, uint32_t campaign = 0) {
    ConstSkillData s{};
    s.id = id;
    s.attribute = ATTRIB_NONE;
    s.title = GM_SK_TITLE_NONE;
    s.nameTextId = 888;
    s.profession = profession;
    s.flags = elite ? uint32_t(SKILLFLAG_ELITE) : 0u;
    s.campaign = campaign;
    return s;
}

// Grows the bit set as needed: skill 70 is bit 6 of word 2, and 5000 is bit 8 of word 156, which
// makes the set 157 words long.
void Unlock(uint32_t skill) {
    if (s_unlocked.size() <= skill / 32)
        s_unlocked.resize(skill / 32 + 1);
    s_unlocked[skill / 32] |= 1u << (skill % 32);
}

// The entries stand in the order of GmSkTomeWorld. The mask 0x3 allows campaigns 0 and 1, and
// agent 100 is the one the profession messages below are about.
const GmSkTomeWorld kWorld = {
    []() -> const std::vector<uint32_t>& { return s_unlocked; },
    []() -> uint32_t { return 0x3; },
    [](uint32_t) -> uint32_t { return 0; },
    []() -> uint32_t { return 100; },
    [](uint32_t item, uint32_t skill) {
        s_sent.push_back("109 " + std::to_string(item) + " " + std::to_string(skill));
        return true;
    },
};

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

class GmSkTomeTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_world = GmSkWorldDefault();
        // Gives null for an id without an entry, such as the unlocked 5000, so the listing has to
        // pass over unlocked bits that have no skill data.
        m_world.skillData = [](uint32_t skill) -> const ConstSkillData* {
            auto it = s_skills.find(skill);
            return it == s_skills.end() ? nullptr : &it->second;
        };
        m_world.prefValue = [](uint32_t pref) -> uint32_t { return pref == 18 ? 2 : 0; };
        GmSkWorldSet(&m_world);
        GmSkTomeSetWorld(&kWorld);
        // Profession 3: 40 elite, 41 and 70 normal, 42 normal of a locked
        // campaign, 43 not unlocked; 44 of another profession.
        s_skills = {{40, Skill(40, 3, true)},  {41, Skill(41, 3, false)},    {70, Skill(70, 3, false)},
                    {42, Skill(42, 3, false, 4)}, {43, Skill(43, 3, false)}, {44, Skill(44, 2, false)}};
        s_unlocked.clear();
        for (uint32_t id : {40u, 41u, 42u, 44u, 70u, 5000u})
            Unlock(id);
        s_sent.clear();
        m_parent = MakeParent({0, 0}, {400, 600});
    }
    void TearDown() override {
        // The windows go first, while both worlds are still installed. m_world is a member, so its
        // pointer must be taken back before the fixture is destroyed.
        FrameDestroy(m_parent);
        Pass();
        GmSkTomeSetWorld(nullptr);
        CtlTest::TearDown();
        GmSkWorldSet(nullptr);
    }
    FrameId Open(GmSkTomeOffer offer) {
        // The parameter is the address of this function's own copy of the offer, good until Open
        // returns, so the window must take its values while it is created.
        return Make(m_parent, GmSkTomeProc, 0, m_nextCode++, {0, 0}, {400, 600}, uintptr_t(&offer));
    }
    static FrameId Skills(FrameId w) { return FrameGetChild(w, GM_SK_TOME_CODE_SKILLS); }
    GmSkWorld m_world{};
    FrameId m_parent = 0;
};

TEST_F(GmSkTomeTest, ATomeListsTheUnlockedSkillsOfItsKindAndAllowedCampaigns) {
    EXPECT_EQ(GmSkTomeSkills({9, 3, 1}, s_unlocked, 0x3), (std::vector<uint32_t>{40}));
    EXPECT_EQ(GmSkTomeSkills({9, 3, 0}, s_unlocked, 0x3), (std::vector<uint32_t>{41, 70}));
    // 0x13 adds bit 4, so skill 42 of campaign 4 joins, in its place by id.
    EXPECT_EQ(GmSkTomeSkills({9, 3, 0}, s_unlocked, 0x13), (std::vector<uint32_t>{41, 42, 70}));
    EXPECT_TRUE(GmSkTomeSkills({9, 5, 1}, s_unlocked, 0x3).empty());
}

TEST_F(GmSkTomeTest, TomeMessagesTheServerGotWrongAreRefused) {
    EXPECT_TRUE(GmSkTomeOfferIsValid({9, 10, 0}));
    EXPECT_FALSE(GmSkTomeOfferIsValid({9, 11, 0}));
    EXPECT_FALSE(GmSkTomeOfferIsValid({9, 0xFFFFFFFF, 1}));
    EXPECT_FALSE(GmSkTomeOfferIsValid({0, 3, 0}));
    const FrameId w = Open({9, 0xFFFFFFFF, 0});  // should one be opened anyway: nothing to use
    uint32_t empty = 0;
    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_IS_EMPTY, nullptr, &empty);
    EXPECT_EQ(empty, 1u);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(w, GM_SK_TOME_CODE_USE)));
}

TEST_F(GmSkTomeTest, LearningRefillsAndKeepsTheSelectionThenUseSendsTheTome) {
    const FrameId w = Open({9, 3, 0});
    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_SELECT, Value(70), nullptr);
    FrameNotify(Skills(w), GM_CTL_SKILL_LIST_NOTIFY_SELECTION, 0, nullptr);
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(w, GM_SK_TOME_CODE_USE)));
    Unlock(43);
    // The new bit alone tells the open window nothing; this message makes it fill the list again,
    // which the count of 1 for skill 43 then shows.
    FrameBroadcast(CHAR_MSG_SKILLS_OWNED, nullptr, nullptr);
    uint32_t copies = 0;
    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT, Value(43), &copies);
    EXPECT_EQ(copies, 1u);
    GmCtlSkListEntryRec selection{};
    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
    EXPECT_EQ(selection.skillId, 70u);
    FrameNotify(FrameGetChild(w, GM_SK_TOME_CODE_USE), FRAME_NOTIFY_EX, 0, nullptr);
    EXPECT_FALSE(FrameIsValid(w));
    EXPECT_EQ(s_sent, (std::vector<std::string>{"109 9 70"}));
}

TEST_F(GmSkTomeTest, TheWindowGoesWithItsTomeOrItsProfession) {
    const FrameId w = Open({9, 3, 0});
    // The second word is the item: 8 is not the tome, so the window stays, and 9 below closes it.
    uint32_t other[4] = {1, 8, 0, 0};
    FrameBroadcast(ITEM_MSG_ITEM_TAKEN, other, nullptr);
    EXPECT_TRUE(FrameIsValid(w));
    uint32_t taken[4] = {1, 9, 0, 0};
    FrameBroadcast(ITEM_MSG_ITEM_TAKEN, taken, nullptr);
    EXPECT_FALSE(FrameIsValid(w));

    const FrameId v = Open({9, 3, 0});
    CharMsgProfessions keeps = {100, 3, 0};
    FrameBroadcast(CHAR_MSG_PROFESSIONS, &keeps, nullptr);
    EXPECT_TRUE(FrameIsValid(v));
    // Agent 100 now has professions 1 and 2, so the tome's 3 is gone. Closing this way sends no
    // use request, as the empty record shows.
    CharMsgProfessions loses = {100, 1, 2};
    FrameBroadcast(CHAR_MSG_PROFESSIONS, &loses, nullptr);
    EXPECT_FALSE(FrameIsValid(v));
    EXPECT_TRUE(s_sent.empty());
}

}  // namespace
