// The skill slot's rules over a scripted bar and the real skill table:
// recharge, presses, drop acceptance and placing from a skills list.
#include "Game/Ui/Game/Play/GmSkSlotRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "Game/Const/ConstSkill.h"

namespace {

// The first skill of the table (past `after`) that fits.
uint32_t FindSkill(const std::function<bool(const ConstSkillData&)>& fits, uint32_t after = 0) {
    // Starts one past after, so passing the previous result yields the next, different match. Id 0
    // is never tried, which leaves it free to mean that nothing was found.
    for (uint32_t id = after + 1; id < SKILLS; ++id) {
        const ConstSkillData* d = ConstSkillGetData(id);
        // Rows that are missing or have no name text are passed over before the predicate sees
        // them, so a predicate may dereference its argument freely.
        if (d && d->nameTextId && fits(*d))
            return id;
    }
    return 0;
}
// Leaves out the flags that the conflict and variant tests pick on purpose, and the one id that is
// stored as another. A skill that passes is therefore found on the bar under the same id it was
// placed with.
bool Plain(const ConstSkillData& d) {
    return !(d.flags & (SKILLFLAG_ELITE | SKILLFLAG_REPEATABLE | SKILLFLAG_LIMITED_THREE | GM_SK_FLAG_USES_VARIANT)) &&
           d.title == 48 && d.id != GM_SK_SKILL_RENAMED;
}

constexpr uint32_t kPlayer = 100, kHero = 200;

// The state behind the scripted callbacks. A fresh one has empty bars, nothing owned and nothing
// unlocked, so a test must grant a skill before a placement can succeed.
struct Fake {
    uint32_t bar[2][GM_SK_SLOT_HOTKEYS][2] = {};  // [player/hero][hotkey] {skill, copy}
    std::map<uint32_t, uint32_t> owned;
    std::map<uint32_t, bool> unlocked;
    bool allSkills = false;
    std::vector<uint32_t> notices;
    uint32_t (*Slot(uint32_t agent, uint32_t hotkey))[2] { return &bar[agent == kHero][hotkey]; }
};
// The world's callbacks are plain function pointers, so their lambdas cannot capture anything and
// reach the running test's state through this pointer. It is null outside a fixture test.
Fake* f = nullptr;

// The callbacks not set here stay null. That includes variantOf, so variants are read from the
// real skill table unless a test scripts them.
GmSkSlotWorld World() {
    GmSkSlotWorld w;
    // Each agent other than kHero maps to the player's row, so an unknown agent such as 300 reads
    // the player's bar and is turned away later, by the ownership rule.
    w.getHotkey = [](uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy) {
        *skill = f->bar[agent == kHero][hotkey][0];
        *copy = f->bar[agent == kHero][hotkey][1];
    };
    w.setHotkey = [](uint32_t agent, uint32_t hotkey, uint32_t skill, uint32_t copy) {
        f->bar[agent == kHero][hotkey][0] = skill;
        f->bar[agent == kHero][hotkey][1] = copy;
    };
    w.isControlled = [](uint32_t agent) { return agent == kPlayer; };
    w.isHero = [](uint32_t agent) { return agent == kHero; };
    // The count test comes first because operator[] on a map would insert an entry for a skill
    // that was merely asked about.
    w.ownedCopies = [](uint32_t skill) { return f->owned.count(skill) ? f->owned[skill] : 0u; };
    w.allSkillsMap = [] { return f->allSkills; };
    w.unlocked = [](uint32_t skill) { return f->unlocked.count(skill) && f->unlocked[skill]; };
    w.noticeLimited = [](uint32_t skill) { f->notices.push_back(skill); };
    return w;
}

class GmSkSlotRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer is set before the world is installed, since every callback dereferences it.
        f = &fake;
        GmSkSlotSetWorld(World());
    }
    void TearDown() override {
        // The world outlives the fixture, so an empty one is put back before the pointer is
        // cleared; otherwise a later caller would run callbacks on a null pointer.
        GmSkSlotSetWorld(GmSkSlotWorld{});
        f = nullptr;
    }
    // Writes the bar directly, past the placing rules, so a test can set up bars that
    // GmSkSlotPlace itself would not produce.
    void Put(uint32_t hotkey, uint32_t skill, uint32_t copy = 0, uint32_t agent = kPlayer) {
        fake.bar[agent == kHero][hotkey][0] = skill;
        fake.bar[agent == kHero][hotkey][1] = copy;
    }
    uint32_t SkillAt(uint32_t hotkey, uint32_t agent = kPlayer) { return fake.bar[agent == kHero][hotkey][0]; }
    uint32_t CopyAt(uint32_t hotkey, uint32_t agent = kPlayer) { return fake.bar[agent == kHero][hotkey][1]; }
    Fake fake;
};

TEST(GmSkSlotRecharge, EmptyReadyEndlessAndLongerThanTheSkillsOwn) {
    // The 30 second recharge is what the expectations below are measured against: one remaining
    // time above it and one below.
    const uint32_t skill = FindSkill([](const ConstSkillData& d) { return d.recharge == 30; });
    ASSERT_NE(skill, 0u);
    GmSkRecharge r = GmSkSlotRecharge(0, 5000);
    EXPECT_EQ(r.remaining, 0.0f);
    EXPECT_EQ(r.total, 0.0f);
    r = GmSkSlotRecharge(skill, 0);
    EXPECT_EQ(r.total, 0.0f);
    r = GmSkSlotRecharge(skill, GM_SK_SLOT_NEVER);
    EXPECT_TRUE(std::isinf(r.remaining) && std::isinf(r.total));
    r = GmSkSlotRecharge(skill, 40000);
    EXPECT_FLOAT_EQ(r.remaining, 40.0f);
    EXPECT_FLOAT_EQ(r.total, 40.0f);
    r = GmSkSlotRecharge(skill, 10000);
    EXPECT_FLOAT_EQ(r.total, 30.0f);
    r = GmSkSlotRecharge(SKILLS + 5, 2000);  // no table row: its own time only
    EXPECT_FLOAT_EQ(r.total, 2.0f);
}

// Each row is a full press state with its expected result. The flags are positional, so their
// order has to follow the fields of GmSkPressState.
TEST(GmSkSlotPress, TheFirstRuleThatAppliesWins) {
    struct Case {
        GmSkPressState s;
        GmSkPress press;
    };
    // hero, hasSkill, toggleKey, callKey, outpost, gameMap, deckButton, useOnClick, activating
    const Case cases[] = {
        {{true, true, true, false, false, true, false, true, false}, GmSkPress::ToggleHeroAi},
        {{true, false, true, false, false, true, false, true, false}, GmSkPress::Nothing},
        {{false, true, false, true, true, false, false, true, false}, GmSkPress::CallRequest},
        {{false, true, false, false, false, true, true, true, false}, GmSkPress::OpenDeckBuilder},
        {{true, true, false, false, false, true, false, true, true}, GmSkPress::CancelHero},
        {{true, true, false, false, false, true, false, true, false}, GmSkPress::UseHero},
        {{false, true, false, false, false, true, false, true, false}, GmSkPress::Use},
        {{false, true, false, false, true, false, false, true, false}, GmSkPress::Drag},
        {{false, false, false, false, true, false, false, false, false}, GmSkPress::Nothing},
        {{false, true, false, true, false, true, false, false, false}, GmSkPress::Drag},
    };
    // The streamed index names the failing row.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(GmSkSlotPress(cases[i].s), cases[i].press) << i;
}

TEST(GmSkSlotAccepts, ListSkillsOnlyInAnOutpostBarMovesAnywhereNeverTheSameSkill) {
    // The arguments are the slot's agent and skill, the drag as {skill, agent, hotkey}, and
    // whether the map is an outpost.
    EXPECT_TRUE(GmSkSlotAccepts(kPlayer, 0, {5, kPlayer, GM_SK_SLOT_FROM_LIST}, true));
    EXPECT_FALSE(GmSkSlotAccepts(kPlayer, 0, {5, kPlayer, GM_SK_SLOT_FROM_LIST}, false));
    EXPECT_TRUE(GmSkSlotAccepts(kPlayer, 0, {5, kPlayer, 2}, false));
    EXPECT_FALSE(GmSkSlotAccepts(kPlayer, 5, {5, kPlayer, 2}, false));
    // A drag from another agent's bar is refused even in an outpost.
    EXPECT_FALSE(GmSkSlotAccepts(kPlayer, 0, {5, kHero, 2}, true));
    // Both agents are 0 and so match; the refusal comes from the slot having no agent.
    EXPECT_FALSE(GmSkSlotAccepts(0, 0, {5, 0, 2}, true));
}

// The steps share one bar, so each starts from what the previous one left behind.
TEST_F(GmSkSlotRulesTest, CopiesOfOneSkill) {
    const uint32_t plain = FindSkill(Plain);
    const uint32_t repeatable = FindSkill([](const ConstSkillData& d) {
        return (d.flags & SKILLFLAG_REPEATABLE) && !(d.flags & (SKILLFLAG_ELITE | SKILLFLAG_LIMITED_THREE)) &&
               !(d.flags & GM_SK_FLAG_USES_VARIANT) && d.title == 48;
    });
    ASSERT_NE(plain, 0u);
    ASSERT_NE(repeatable, 0u);

    // Owned once and on the bar: it moves, as copy 0.
    fake.owned[plain] = 1;
    Put(2, plain);
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 5, plain));
    EXPECT_EQ(SkillAt(2), 0u);
    EXPECT_EQ(SkillAt(5), plain);
    EXPECT_EQ(CopyAt(5), 0u);

    // Owned twice, on the bar once: the conflict empties the old one and
    // the new instance is copy 1.
    fake.owned[plain] = 2;
    // Copy 0 sits at hotkey 5 when the number is chosen, so the new one gets 1. It keeps that
    // number although the conflict then empties hotkey 5.
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 1, plain));
    EXPECT_EQ(SkillAt(5), 0u);
    EXPECT_EQ(SkillAt(1), plain);
    EXPECT_EQ(CopyAt(1), 1u);

    // With the repeatable flag both stay, as copies 0 and 1.
    fake.owned[repeatable] = 2;
    Put(3, repeatable);
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 6, repeatable));
    EXPECT_EQ(SkillAt(3), repeatable);
    EXPECT_EQ(CopyAt(3), 0u);
    EXPECT_EQ(SkillAt(6), repeatable);
    EXPECT_EQ(CopyAt(6), 1u);
    // Owned twice and on the bar twice: copy 0 moves to the target.
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 0, repeatable));
    // Copies 0 and 1 are taken and 2 are allowed, so the copy 0 at hotkey 3 is the one that moves,
    // while copy 1 at hotkey 6 stays.
    EXPECT_EQ(SkillAt(3), 0u);
    EXPECT_EQ(SkillAt(0), repeatable);
    EXPECT_EQ(CopyAt(0), 0u);
    EXPECT_EQ(SkillAt(6), repeatable);

    // Not owned: refused; in a map where every skill is allowed, once.
    const uint32_t other = FindSkill(Plain, plain);
    EXPECT_FALSE(GmSkSlotPlace(kPlayer, 7, other));
    EXPECT_EQ(SkillAt(7), 0u);
    fake.allSkills = true;
    EXPECT_TRUE(GmSkSlotPlace(kPlayer, 7, other));
    EXPECT_EQ(SkillAt(7), other);
    // The same skill on itself is refused.
    EXPECT_FALSE(GmSkSlotPlace(kPlayer, 7, other));
}

TEST_F(GmSkSlotRulesTest, EliteLimitedAndTitleConflicts) {
    auto elite = [](const ConstSkillData& d) {
        return (d.flags & SKILLFLAG_ELITE) && !(d.flags & (SKILLFLAG_LIMITED_THREE | GM_SK_FLAG_USES_VARIANT)) &&
               d.title == 48;
    };
    const uint32_t elite1 = FindSkill(elite), elite2 = FindSkill(elite, elite1);
    ASSERT_NE(elite2, 0u);
    // Allows one copy of each skill without filling the owned map, so the refusals of unowned
    // skills stay out of the way here.
    fake.allSkills = true;
    Put(1, elite1);
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 4, elite2));
    EXPECT_EQ(SkillAt(1), 0u);
    EXPECT_EQ(SkillAt(4), elite2);

    auto limited = [](const ConstSkillData& d) {
        return (d.flags & SKILLFLAG_LIMITED_THREE) && !(d.flags & (SKILLFLAG_ELITE | GM_SK_FLAG_USES_VARIANT)) &&
               d.title == 48;
    };
    uint32_t l[4] = {};
    // Each search continues after the previous hit, which gives four different skills; if the
    // table ran out, the last would be 0 and the assertion below would stop the test.
    for (int i = 0; i < 4; ++i)
        l[i] = FindSkill(limited, i ? l[i - 1] : 0);
    ASSERT_NE(l[3], 0u);
    // Clears the elite left at hotkey 4, so that the limited skills start on an empty bar.
    for (uint32_t i = 0; i < GM_SK_SLOT_HOTKEYS; ++i)
        Put(i, 0);
    Put(7, l[0]);
    Put(5, l[1]);
    Put(2, l[2]);
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 0, l[3]));
    // The third found from hotkey 7 down goes, with the notice.
    EXPECT_EQ(SkillAt(2), 0u);
    // Counting from hotkey 7 down, l[0] at 7 and l[1] at 5 are the two that stay beside the new
    // skill.
    EXPECT_EQ(SkillAt(5), l[1]);
    EXPECT_EQ(SkillAt(7), l[0]);
    // Exactly one notice also shows that emptying the elite's hotkey earlier raised none.
    EXPECT_EQ(fake.notices, std::vector<uint32_t>{l[2]});

    auto titled = [](uint8_t title) {
        return FindSkill([title](const ConstSkillData& d) {
            return d.title == title && !(d.flags & (SKILLFLAG_ELITE | SKILLFLAG_LIMITED_THREE | GM_SK_FLAG_USES_VARIANT));
        });
    };
    const uint32_t title5 = titled(5), title6 = titled(6);
    ASSERT_NE(title5, 0u);
    ASSERT_NE(title6, 0u);
    Put(3, title6);
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 6, title5));
    EXPECT_EQ(SkillAt(3), 0u);
    // The same pair with the roles swapped: the conflict has to work in both directions.
    Put(3, title5);
    Put(6, 0);
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 6, title6));
    EXPECT_EQ(SkillAt(3), 0u);
}

TEST_F(GmSkSlotRulesTest, VariantsRenamesHeroesAndServerJunk) {
    fake.allSkills = true;
    // A skill placed as its variant (the table's own have none; scripted).
    GmSkSlotWorld w = World();
    w.variantOf = [](uint32_t skill) { return skill == 1200 ? 1201u : 0u; };
    GmSkSlotSetWorld(w);
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 0, 1200));
    EXPECT_EQ(SkillAt(0), 1201u);
    // Puts the table lookup back, so the renamed id is tested without the scripted variant.
    GmSkSlotSetWorld(World());
    ASSERT_TRUE(GmSkSlotPlace(kPlayer, 1, GM_SK_SKILL_RENAMED));
    EXPECT_EQ(SkillAt(1), GM_SK_SKILL_RENAMED_TO);

    // A hero takes only skills the account has unlocked now.
    const uint32_t plain = FindSkill(Plain);
    // Refused although allSkills is set: that map rule is applied to the controlled character, and
    // a hero's bar depends on the unlocks alone.
    EXPECT_FALSE(GmSkSlotPlace(kHero, 2, plain));
    EXPECT_EQ(SkillAt(2, kHero), 0u);
    fake.unlocked[plain] = true;
    EXPECT_TRUE(GmSkSlotPlace(kHero, 2, plain));
    EXPECT_EQ(SkillAt(2, kHero), plain);
    // Neither the player's character nor a hero.
    EXPECT_FALSE(GmSkSlotPlace(300, 0, plain));

    // A bar holding a skill id without a table row: placing beside it works
    // and nothing reads the missing row.
    Put(4, SKILLS + 100);
    EXPECT_TRUE(GmSkSlotPlace(kPlayer, 5, FindSkill(Plain, plain)));
    // The unknown id is neither emptied nor replaced by a placement on another hotkey.
    EXPECT_EQ(SkillAt(4), SKILLS + 100);
}

}  // namespace
