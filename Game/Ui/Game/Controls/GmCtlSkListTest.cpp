// The skill list as a frame over a world of synthetic skills: the group
// order by cost, profession titles without an agent, the sort preference
// regrouping every list and keeping the selection, removal of a group with
// its last copy, ids without a table row and skill 0 left out, the deck
// option button and its broadcast, the card giving way to the list, and
// groups following the context's broadcast.
#include "Game/Ui/Game/Controls/GmCtlSkList.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstChar.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"
#include "Game/Ui/Game/Controls/GmCtlSkListGroup.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

namespace {

// FakeSkill hands out pointers into this map. Inserting leaves the nodes of a std::map in place,
// but clearing frees them, so the tests change the set of skills before they fill a list.
std::map<uint32_t, ConstSkillData> s_skills;
// Statics, because the world's functions below are captureless lambdas and can reach nothing in
// the fixture. SetUp sets them again for each test.
uint32_t s_sort = 0, s_view = 2, s_mission = MAP_ID_NONE;
std::vector<GmCtlSkListDeckOption> s_deckOptions;

// Null stands for an id without a table row, which the list has to leave out.
const ConstSkillData* FakeSkill(uint32_t skill) {
    auto it = s_skills.find(skill);
    return it == s_skills.end() ? nullptr : &it->second;
}

// All skills get the same name text, so a test that cares about the order of entries must give
// them names of its own.
ConstSkillData Skill(uint32_t id) {
    ConstSkillData s{};
    s.id = id;
    s.attribute = ATTRIB_NONE;
    s.title = GM_SK_TITLE_NONE;
    s.nameTextId = 888;
    return s;
}

// Stores a copy of the option, as the message's data belongs to the sender. Each message still
// goes on to the base handler, including the one recorded.
int32_t DeckListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_SEALED_DECK_OPTION_CHOSEN && data)
        s_deckOptions.push_back(*static_cast<const GmCtlSkListDeckOption*>(data));
    return FrameCallBase(hdr, data, out);
}

// Some list messages take a plain number in their data pointer; the result must not be
// dereferenced.
void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

class GmCtlSkListTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Starts from the default world and replaces just the functions that the list tests need
        // to control.
        m_world = GmSkWorldDefault();
        m_world.skillData = FakeSkill;
        m_world.prefValue = [](uint32_t pref) -> uint32_t {
            if (pref == PREF_VALUE_SKILL_LIST_SORT_METHOD)
                return s_sort;
            if (pref == PREF_VALUE_SKILL_LIST_VIEW_MODE)
                return s_view;
            // Preference 34 answers with a recognisable number, which the deck option test expects
            // back as the seed.
            return pref == 34 ? 1234u : 0u;
        };
        m_world.prefFlag = [](uint32_t pref) { return pref == 75; };
        m_world.currentMission = [] { return s_mission; };
        m_world.primaryProfession = [](uint32_t) -> uint32_t { return 1; };
        // The world is installed by address and m_world lives in the fixture, so TearDown has to
        // uninstall it before the fixture goes away.
        GmSkWorldSet(&m_world);
        // Cleared before and after each test, so none starts with what an earlier one left in the
        // context.
        SkillListContextClear();
        s_sort = SKILL_LIST_SORT_COST;
        s_view = 2;
        s_mission = MAP_ID_NONE;
        s_deckOptions.clear();
        s_skills.clear();
        // No cost, adrenaline 30 (2 strikes), adrenaline 10 (1 strike),
        // energy code 5.
        s_skills[1] = Skill(1);
        s_skills[2] = Skill(2);
        s_skills[2].adrenaline = 30;
        s_skills[3] = Skill(3);
        s_skills[3].adrenaline = 10;
        s_skills[4] = Skill(4);
        s_skills[4].energyCode = 5;
        // Each skill's profession equals its id, so under the profession strategy the group of
        // skill n has key n.
        for (uint32_t id : {1u, 2u, 3u, 4u})
            s_skills[id].profession = uint8_t(id);
        m_parent = MakeParent({0, 0}, {300, 500});
    }
    // The frames are destroyed and a pass is run while the fake world is still installed. The
    // world goes last, once nothing of the test's frames can ask it for a skill.
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        SkillListContextClear();
        CtlTest::TearDown();
        GmSkWorldSet(nullptr);
    }
    FrameId MakeList(uint32_t styles = 0, float height = 500) {
        // Each list takes a new child code, as several lists share the one parent.
        const FrameId list = Make(m_parent, GmCtlSkListProc, styles, m_nextCode++, {0, 0}, {300, height});
        return list;
    }
    // The message carries its record by untyped pointer, hence the cast. The record lives on the
    // stack until FrameSend returns.
    static void Add(FrameId list, uint32_t skill, uint32_t flags = 0) {
        const GmCtlSkListEntryRec entry = {skill, flags};
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_ADD_ENTRY, const_cast<GmCtlSkListEntryRec*>(&entry), nullptr);
    }
    // Steps through the groups in display order, asking each time for the item after the last
    // code.
    static std::vector<uint32_t> GroupKeys(FrameId list) {
        std::vector<uint32_t> keys;
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(GmCtlSkListGetGroups(list), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            keys.push_back(code);
            // The call writes the next code into the same variable, so the current one is kept
            // apart as the starting point. The item is reset as well, so a step that finds nothing
            // ends the loop.
            const uint32_t at = code;
            item = 0;
            CtlFrameListGetRelativeItem(GmCtlSkListGetGroups(list), CTL_FRAMELIST_AFTER, at, &item, &code);
        }
        return keys;
    }
    GmSkWorld m_world{};
    FrameId m_parent = 0;
};

// The skills are added out of order. Skill 3 with 10 adrenaline gives 34 / 25 = 1 strike, and
// skill 2 with 30 gives 54 / 25 = 2, so skill 3's group comes before skill 2's.
TEST_F(GmCtlSkListTest, ByCostNoCostFirstThenStrikesThenEnergy) {
    const FrameId list = MakeList();
    for (uint32_t id : {4u, 2u, 1u, 3u})
        Add(list, id);
    const int32_t energy = *ConstSkillGetEnergy(5);
    EXPECT_EQ(GroupKeys(list), (std::vector<uint32_t>{0, 0x10001, 0x10002, 0x20000u + uint32_t(energy)}));
}

// No agent is set on this list, so the titles are profession names instead of primary, secondary
// or other.
TEST_F(GmCtlSkListTest, ByProfessionWithoutAnAgentNamesEachProfession) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    s_sort = SKILL_LIST_SORT_PROFESSION;
    const FrameId list = MakeList();
    for (uint32_t id : {1u, 2u, 3u})
        Add(list, id);
    texts.Decode(TextEncodeId(1));
    Pass();  // the headers show their counts once laid out
    for (uint32_t id : {1u, 2u, 3u}) {
        const FrameId group = GmCtlSkListGetGroup(list, id);
        ASSERT_NE(group, 0u) << id;
        std::u16string title;
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_TITLE, nullptr, &title);
        // The header adds the number of entries to the group's title, one for each profession
        // here.
        EXPECT_EQ(title, texts.Decode(TextEncodeId(ConstCharGetProfessionTextId(id))) + u" (1)") << id;
    }
}

// s_sort stays at cost, so the lists can learn of the elite grouping from the broadcast's value
// alone.
TEST_F(GmCtlSkListTest, TheSortPreferenceRegroupsEveryListAndKeepsTheSelection) {
    const FrameId a = MakeList();
    const FrameId b = MakeList();
    for (FrameId list : {a, b})
        for (uint32_t id : {1u, 2u, 3u, 4u})
            Add(list, id);
    FrameSend(a, GM_CTL_SKILL_LIST_MSG_SELECT, Value(3), nullptr);
    PrefChangeMsg change = {PREF_VALUE_SKILL_LIST_SORT_METHOD, SKILL_LIST_SORT_ELITE};
    FrameBroadcast(UI_MSG_PREF_VALUE_CHANGED, &change, nullptr);
    // Key 1 is the group of skills that are not elite, and it holds all four.
    for (FrameId list : {a, b})
        EXPECT_EQ(GroupKeys(list), (std::vector<uint32_t>{1})) << "none is elite";
    GmCtlSkListEntryRec selection{};
    FrameSend(a, GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
    EXPECT_EQ(selection.skillId, 3u);
    uint32_t copies = 0;
    // Asked of the second list, which has no selection of its own, to show that regrouping does
    // not depend on one.
    FrameSend(b, GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT, Value(4), &copies);
    EXPECT_EQ(copies, 1u) << "every entry regrouped";
}

// Regrouping moves the entry frames into the new groups rather than making
// them anew: the same frames, each copy once, only the selection's first
// copy selected, nothing left over in the list.
TEST_F(GmCtlSkListTest, RegroupingMovesTheEntryFramesIntoTheNewGroups) {
    const FrameId list = MakeList();
    // Skill 2 goes in twice, so one item code has a copy number in it: 65536 + 2.
    for (uint32_t id : {1u, 2u, 3u, 4u, 2u})
        Add(list, id);
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_SELECT, Value(3), nullptr);
    // Item code -> entry frame, and the item selected, over every group.
    auto entries = [&] {
        // Keyed by item code across all groups. The emplace fails if a code turns up twice, which
        // would mean that a copy was put into two groups.
        std::map<uint32_t, FrameId> frames;
        std::vector<uint32_t> selected;
        for (uint32_t key : GroupKeys(list)) {
            const FrameId items = FrameGetChild(GmCtlSkListGetGroup(list, key), GM_CTL_SKILL_GROUP_CODE_ENTRIES);
            uint32_t code = 0;
            for (FrameId at = CtlFrameListGetRelativeItem(items, CTL_FRAMELIST_FIRST, 0, nullptr, &code); at;
                 at = CtlFrameListGetRelativeItem(items, CTL_FRAMELIST_AFTER, code, nullptr, &code))
                EXPECT_TRUE(frames.emplace(code, at).second) << code;
            if (CtlFrameListGetSelection(items, &code))
                selected.push_back(code);
        }
        return std::make_pair(frames, selected);
    };
    Pass();  // shown: the entries are frames
    const auto before = entries();
    // Establishes that the five entries exist as frames; comparing two empty maps below would
    // prove nothing.
    ASSERT_EQ(before.first.size(), 5u);
    // Cost comes last, so the list returns to its first grouping and must have its four groups
    // again.
    for (uint32_t sort : {SKILL_LIST_SORT_ELITE, SKILL_LIST_SORT_PROFESSION, SKILL_LIST_SORT_COST}) {
        PrefChangeMsg change = {PREF_VALUE_SKILL_LIST_SORT_METHOD, sort};
        FrameBroadcast(UI_MSG_PREF_VALUE_CHANGED, &change, nullptr);
        const auto after = entries();
        // The maps hold frame ids, so equality means the same frames under the same item codes and
        // not just the same skills.
        EXPECT_EQ(after.first, before.first) << sort;
        EXPECT_EQ(after.second, (std::vector<uint32_t>{3})) << sort;
    }
    EXPECT_EQ(GroupKeys(list).size(), 4u);
    uint32_t copies = 0;
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT, Value(2), &copies);
    EXPECT_EQ(copies, 2u);
    // With the title as last child, no temporary parent for the moved entries is left under the
    // list.
    EXPECT_EQ(FrameGetRelative(list, FRAME_REL_LAST_CHILD, 0), FrameGetChild(list, GM_CTL_SKILL_LIST_CODE_TITLE))
        << "no holder left behind";
}

// A list regrouped from one grouping to the next (its groups serving new
// keys, its entries moved) shows what a list filled under that grouping
// shows: the same groups in the same order under the same titles, each
// with the same entries in the same order.
TEST_F(GmCtlSkListTest, ARegroupedListShowsWhatAListFilledUnderItsGroupingShows) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    s_skills.clear();
    for (uint32_t id = 1; id <= 12; ++id) {
        ConstSkillData s = Skill(id);
        // 5 and 12 have no common factor, so the twelve ids get twelve different names: id 1 takes
        // offset 5, id 2 offset 10, id 3 offset 3.
        s.nameTextId = 57811 + (id * 5) % 12;  // names in another order than the ids
        s.campaign = id % 3;
        s.type = id % 4;
        s.flags = id % 5 == 0 ? uint32_t(SKILLFLAG_ELITE) : 0u;
        s.profession = uint8_t(id % 4);
        // The small moduli spread the skills over several groups in each strategy and let groups
        // hold more than one skill.
        s.attribute = id % 3 == 0 ? uint8_t(ATTRIB_NONE) : uint8_t(id % 5);
        s.energyCode = uint8_t(id % 2 ? 0 : id % 6);
        s.adrenaline = uint16_t(id % 4 == 1 ? (id % 3) * 25 : 0);
        s.activation = float(id % 3) * 0.75f;
        s.recharge = id % 4 * 5;
        s_skills[id] = s;
    }
    // An order that follows neither ids nor names, so a list that kept its entries as they arrived
    // would not pass for a sorted one.
    const std::vector<uint32_t> order = {7, 3, 12, 1, 9, 5, 11, 2, 8, 4, 10, 6};
    // Several passes, so that texts and layout have come to rest before the lists are read.
    auto settle = [&] {
        texts.Decode(TextEncodeId(1));
        for (int i = 0; i < 5; ++i)
            Pass();
    };
    // Group key, title and entries, in order.
    using Shown = std::vector<std::tuple<uint32_t, std::u16string, std::vector<uint32_t>>>;
    auto shown = [&](FrameId list) {
        Shown groups;
        for (uint32_t key : GroupKeys(list)) {
            const FrameId group = GmCtlSkListGetGroup(list, key);
            std::u16string title;
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_TITLE, nullptr, &title);
            std::vector<GmCtlSkListEntryRec> entries;
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_ENTRIES, nullptr, &entries);
            std::vector<uint32_t> skills;
            for (const GmCtlSkListEntryRec& e : entries)
                skills.push_back(e.skillId);
            groups.emplace_back(key, title, skills);
        }
        return groups;
    };
    // Set before the list is made, so its first grouping is by attribute.
    s_sort = SKILL_LIST_SORT_ATTRIBUTE;
    const FrameId regrouped = MakeList();
    for (uint32_t id : order)
        Add(regrouped, id);
    settle();
    // Each step differs from the one before. The sequence goes back to attribute near the end, and
    // then to recharge a second time, so groups are also reused for a grouping the list has left
    // before.
    for (uint32_t sort : {SKILL_LIST_SORT_CAMPAIGN, SKILL_LIST_SORT_COST, SKILL_LIST_SORT_ELITE,
                          SKILL_LIST_SORT_PROFESSION, SKILL_LIST_SORT_RECHARGE, SKILL_LIST_SORT_TYPE,
                          SKILL_LIST_SORT_ACTIVATION, SKILL_LIST_SORT_ATTRIBUTE, SKILL_LIST_SORT_RECHARGE}) {
        // The preference is for the list made below, which reads it when created; the broadcast is
        // for the list that already exists.
        s_sort = sort;
        PrefChangeMsg change = {PREF_VALUE_SKILL_LIST_SORT_METHOD, sort};
        FrameBroadcast(UI_MSG_PREF_VALUE_CHANGED, &change, nullptr);
        const FrameId filled = MakeList();
        for (uint32_t id : order)
            Add(filled, id);
        settle();
        const Shown want = shown(filled);
        // One single group would make the comparison of order and titles nearly empty.
        EXPECT_GT(want.size(), 1u) << sort;
        EXPECT_EQ(shown(regrouped), want) << sort;
        // Destroyed in each round, so the next reference list is filled from nothing under its own
        // grouping.
        FrameDestroy(filled);
    }
    FrameDestroy(regrouped);
    // The same for a list filled and regrouped before it is first laid
    // out: its groups move records, no entry frames, until it is shown.
    for (uint32_t sort : {SKILL_LIST_SORT_CAMPAIGN, SKILL_LIST_SORT_COST, SKILL_LIST_SORT_ELITE,
                          SKILL_LIST_SORT_PROFESSION, SKILL_LIST_SORT_RECHARGE, SKILL_LIST_SORT_TYPE,
                          SKILL_LIST_SORT_ACTIVATION}) {
        // Each round starts by attribute and passes through recharge, so records are moved between
        // groups twice before a layout; in the recharge round the second broadcast repeats the
        // first.
        s_sort = SKILL_LIST_SORT_ATTRIBUTE;
        const FrameId early = MakeList();
        for (uint32_t id : order)
            Add(early, id);
        for (uint32_t through : {uint32_t(SKILL_LIST_SORT_RECHARGE), sort}) {
            s_sort = through;
            PrefChangeMsg change = {PREF_VALUE_SKILL_LIST_SORT_METHOD, through};
            FrameBroadcast(UI_MSG_PREF_VALUE_CHANGED, &change, nullptr);
        }
        // No pass has run since the list was made, so the groups must not hold any entry frames
        // yet.
        for (uint32_t key : GroupKeys(early)) {
            const FrameId entries = FrameGetChild(GmCtlSkListGetGroup(early, key), GM_CTL_SKILL_GROUP_CODE_ENTRIES);
            EXPECT_TRUE(CtlFrameListIsEmpty(entries)) << sort << " group " << key;
        }
        const FrameId filled = MakeList();
        for (uint32_t id : order)
            Add(filled, id);
        // Lays out both lists: for the early one this is the first time its entries are shown.
        settle();
        EXPECT_EQ(shown(early), shown(filled)) << sort;
        // Neither has chosen a skill for the player.
        GmCtlSkListEntryRec selected[2] = {};
        FrameSend(early, GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selected[0]);
        FrameSend(filled, GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selected[1]);
        EXPECT_EQ(selected[1].skillId, 0u) << sort;
        EXPECT_EQ(selected[0].skillId, 0u) << sort;
        FrameDestroy(filled);
        FrameDestroy(early);
    }
}

// Filling selects no entry: the first group is selected while it is still
// empty, so nothing is chosen until the player or the owner chooses, and
// showing the list changes nothing of that.
TEST_F(GmCtlSkListTest, AFilledListSelectsNothingWhenShown) {
    const FrameId list = MakeList();
    for (uint32_t id : {4u, 2u, 1u, 3u})
        Add(list, id);
    // Taken before the passes, so that the check below looks at what showing the list reports and
    // not at what filling it did.
    TakeNotices();
    Pass();
    Pass();
    GmCtlSkListEntryRec selection{};
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
    EXPECT_EQ(selection.skillId, 0u);
    // The empty selection alone would miss an entry that was chosen and then dropped again; the
    // notices would show it.
    for (const CtlNotice& n : m_notices)
        EXPECT_NE(n.notifyId, uint32_t(GM_CTL_SKILL_LIST_NOTIFY_SELECTION)) << "no selection reported";
}

// Selecting a skill of a list not yet shown tells the owner once, of that
// skill, and of no other entry on the way.
TEST_F(GmCtlSkListTest, SelectingBeforeTheListIsShownNotifiesOnce) {
    s_sort = SKILL_LIST_SORT_ELITE;  // one group holds them all
    const FrameId list = MakeList();
    for (uint32_t id : {1u, 2u, 3u, 4u})
        Add(list, id);
    // Sets the filling apart from the selection whose notices are counted.
    TakeNotices();
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_SELECT, Value(3), nullptr);
    // Counts instead of looking for one notice, since passing over another entry on the way would
    // report a second selection.
    size_t selections = 0;
    for (const CtlNotice& n : m_notices)
        selections += n.notifyId == GM_CTL_SKILL_LIST_NOTIFY_SELECTION;
    EXPECT_EQ(selections, 1u);
    GmCtlSkListEntryRec selection{};
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
    EXPECT_EQ(selection.skillId, 3u);
}

TEST_F(GmCtlSkListTest, RemovingTheLastCopyRemovesItsGroupAndUnknownIdsAreLeftOut) {
    const FrameId list = MakeList();
    // Two copies of one skill: 30 adrenaline gives 2 strikes and so the key 0x10002.
    Add(list, 2);
    Add(list, 2);
    Add(list, 9999);   // no table row
    Add(list, 70000);  // past any item id
    Add(list, 0);      // no skill (a tome's unlocked bit 0 from the server)
    EXPECT_EQ(GroupKeys(list), (std::vector<uint32_t>{0x10002}));
    // The first removal takes one copy, and the group stays for the other; the second empties the
    // group and removes it.
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_REMOVE_ENTRY, Value(2), nullptr);
    EXPECT_EQ(GroupKeys(list), (std::vector<uint32_t>{0x10002}));
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_REMOVE_ENTRY, Value(2), nullptr);
    EXPECT_TRUE(GroupKeys(list).empty());
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_REMOVE_ENTRY, Value(2), nullptr);  // logged, nothing else
    uint32_t empty = 0;
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_IS_EMPTY, nullptr, &empty);
    EXPECT_EQ(empty, 1u);
}

// Outside such a map the list has no deck child at all, which the first line checks with the
// mission still at none.
TEST_F(GmCtlSkListTest, ASealedDeckMapAddsTheDeckOptionWhoseChoiceIsBroadcast) {
    EXPECT_EQ(FrameGetChild(MakeList(), GM_CTL_SKILL_LIST_CODE_DECK), 0u);
    s_mission = 796;
    const FrameId list = MakeList();
    const FrameId deck = FrameGetChild(list, GM_CTL_SKILL_LIST_CODE_DECK);
    ASSERT_NE(deck, 0u);
    // The listener hangs under the root and not under the list, so it receives the choice through
    // the broadcast and not as a parent.
    const FrameId listener = FrameCreate(FrameGetRoot(), 0, 901, DeckListenerProc, 0, nullptr);
    FrameRegisterMsg(listener, UI_MSG_SEALED_DECK_OPTION_CHOSEN);
    // Sent in the name of the deck control to its parent, as if the player had chosen; the list
    // turns it into the broadcast.
    FrameNotify(deck, 10, 1, nullptr);
    ASSERT_EQ(s_deckOptions.size(), 1u);
    EXPECT_EQ(s_deckOptions[0].seed, 1234u);
    EXPECT_EQ(s_deckOptions[0].flags[2], 1u);
    EXPECT_EQ(s_deckOptions[0].flags[0], 0u);
    EXPECT_EQ(s_deckOptions[0].chosen, 1u);
    // The registration is undone before the frame it names is destroyed.
    FrameUnregisterMsg(listener, UI_MSG_SEALED_DECK_OPTION_CHOSEN);
    FrameDestroy(listener);
}

// Three cases: at 400 the card is shown, at 220 it exists but is hidden, and with the style it is
// not created. The tests therefore ask for visibility in the first two and for the child itself in
// the third.
TEST_F(GmCtlSkListTest, TheCardGivesWayBelowSixtyUnitsForTheList) {
    const FrameId tall = MakeList(0, 400);
    const FrameId low = MakeList(0, 220);
    const FrameId none = MakeList(GM_CTL_SKILL_LIST_STYLE_NO_CARD, 400);
    Pass();
    Pass();
    EXPECT_TRUE(FrameIsShown(FrameGetChild(tall, GM_CTL_SKILL_LIST_CODE_CARD)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(low, GM_CTL_SKILL_LIST_CODE_CARD)));
    EXPECT_EQ(FrameGetChild(none, GM_CTL_SKILL_LIST_CODE_CARD), 0u);
    const MathRect groups = FrameGetOuterRect(FrameGetChild(low, GM_CTL_SKILL_LIST_CODE_GROUPS));
    const MathRect whole = FrameGetOuterRect(low);
    EXPECT_FLOAT_EQ(groups.y0, whole.y0) << "the list takes the space below the buttons";
}

// The context's message reaches all lists, and a group must react just when the agent, the kind of
// list, the sort method and the group key are its own.
TEST_F(GmCtlSkListTest, GroupsFollowTheContextForTheListsKind) {
    s_sort = SKILL_LIST_SORT_ATTRIBUTE;
    s_skills[1].attribute = 9;
    const FrameId list = MakeList();
    // Makes this a list of kind 1 without an agent, the pair that the first broadcast names.
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_PREF_TYPE, Value(1), nullptr);
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_AGENT, Value(0), nullptr);
    Add(list, 1);
    const FrameId group = GmCtlSkListGetGroup(list, 9);
    ASSERT_NE(group, 0u);
    const FrameId entries = FrameGetChild(group, GM_CTL_SKILL_GROUP_CODE_ENTRIES);
    EXPECT_TRUE(FrameIsShown(entries)) << "no agent: open";
    // Names agent 0, kind 1 and the group with key 9, and asks for it to be closed.
    SkillListGroupExpanded closed = {0, 1, SKILL_LIST_SORT_ATTRIBUTE, 9, 0};
    FrameBroadcast(UI_MSG_SKILL_LIST_GROUP_EXPANDED, &closed, nullptr);
    EXPECT_FALSE(FrameIsShown(entries));
    // Differs from the first message in the kind and asks for the group to be open. The group is
    // closed by now, so a list that ignored the kind would visibly open it.
    SkillListGroupExpanded other = {0, 2, SKILL_LIST_SORT_ATTRIBUTE, 9, 1};
    FrameBroadcast(UI_MSG_SKILL_LIST_GROUP_EXPANDED, &other, nullptr);
    EXPECT_FALSE(FrameIsShown(entries)) << "another kind of list";
}

}  // namespace
