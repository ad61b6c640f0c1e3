/*
 * Checks item views from creation to pickup: the sounds for each item type, the queued drop, the
 * glow, labels and filters under a reservation, and the hit cylinder. The fixture stores the
 * models and installs a fake world before it starts the views, and its helpers then add agents,
 * run frames and read back the sounds played. Expected values depend on the ids passed to Add,
 * since the fake texts are computed from item and owner.
 */
#include "Engine/Model/MdlInstTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvItem.h"
#include "Game/AgentView/AvModelTestUtil.h"
#include "Game/AgentView/AvSelect.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <map>
#include <string>

namespace {

constexpr uint32_t kItemModel = 0x100500;

struct FakeItems {
    std::map<uint32_t, AvItemData> items;
};
// The running fixture's table. The itemData lambda captures nothing, so it reaches the items
// through this pointer.
FakeItems* s_items = nullptr;

// A distinct stored coded text per number (its value as the one word).
TextCodedString Text(uint32_t n) {
    // Map nodes never move, so a returned pointer stays good and the same number gives the same
    // pointer again.
    static std::map<uint32_t, std::u16string> texts;
    // Text(770) holds the one word 0x100 + 770 = 0x402. The modulo keeps the word within 16 bits,
    // and the offset keeps it from being zero.
    auto [it, added] = texts.try_emplace(n, std::u16string(1, char16_t(0x100 + n % 0xE000)));
    return it->second.c_str();
}

class AvItemTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        s_items = &items;
        StoreModel(AvTestBoxModel(kItemModel, 4));
        StoreModel(AvTestBoxModel(AV_ITEM_GLOW_MODEL, 6));
        // The drop effect: one half-second sequence of group 0 carrying the
        // item at its point.
        StoreModel(AvTestBoxModel(AV_ITEM_DROP_MODEL, 2, "sequence 0 0 50000 0 0 0 1\n",
                                  {{AV_ITEM_DROP_POINT, 0, 0, -10}}));
        // Comes before AvInit because AvManagerInit builds its partition from the world's map
        // rectangle; without one no view is ever marked visible.
        world.Install();
        AvItemWorld w;
        w.itemData = [](uint32_t item, AvItemData* out) {
            auto it = s_items->items.find(item);
            if (it == s_items->items.end())
                return false;
            *out = it->second;
            return true;
        };
        // The texts name what they were asked for: the labels must carry
        // these very strings.
        w.shortName = [](uint32_t item, bool mine) { return Text(item * 10 + (mine ? 1u : 0u)); };
        w.description = [](uint32_t item, uint32_t owner) { return Text(item * 100 + owner); };
        AvItemSetWorld(w);
        AvInit(AV_MAP_GAME);
        // Up is negative z: the eye stands 100 above the ground, 300 away from the origin where
        // Add places its items.
        AvSetCamera({-300, 0, -100}, {0, 0, -40});
    }
    void TearDown() override {
        // The views go while the item callbacks and s_items are still set; clearing the pointer
        // first would leave itemData a null table to read.
        AvShutdown();
        AvItemSetWorld(AvItemWorld{});
        s_items = nullptr;
        MdlInstTest::TearDown();
    }
    // Stores the item's data before creating the view, so that the lookup finds it. Adding the
    // same item or agent id again overwrites its earlier record.
    AvItem* Add(uint32_t agent, uint32_t item, uint32_t type, uint32_t flags = 0) {
        items.items[item] = AvItemData{kItemModel, type, flags};
        AvFakeAgent a;
        a.point = {0, 0, 0, 0};
        world.agents[agent] = a;
        // An EXPECT, because ASSERT needs a function returning void; after a failure the returned
        // pointer may be null.
        EXPECT_TRUE(AvCreateItem(agent, item));
        return AvFindItem(agent);
    }
    // A character without a model: one the focus can rest on.
    void AddCharacter(uint32_t agent) {
        world.agents[agent] = AvFakeAgent{};
        ASSERT_TRUE(AvCreateModelView(agent, AV_KIND_CHAR, nullptr));
    }
    // The manager keeps and later closes the handles it collects, so callers only count the list
    // and must not close it.
    std::vector<HGrModel> Frame(float dt = 0.1f) {
        ModelTick(dt);
        AvUpdate(dt);
        std::vector<HGrModel> list;
        AvRender(dt, &list, nullptr, nullptr);
        return list;
    }
    // Repeats are kept, so comparing the whole list also proves that nothing else sounded.
    std::vector<uint32_t> Sounds() const {
        std::vector<uint32_t> out;
        for (const auto& s : world.sounds)
            out.push_back(s.first);
        return out;
    }

    FakeItems items;
    AvFakeWorld world;
};

TEST(AvItemSounds, ByTypeWithDefaultsPastTheTable) {
    struct Case {
        uint32_t type, drop, pickup;
    };
    // The last rows run up to the largest uint32_t: any type past the table must get the same pair
    // as type 1.
    const Case kCases[] = {{0, 91602, 91603},   {19, 91602, 91603},  {16, 91612, 91613}, {32, 91617, 91618},
                           {26, 91626, 91627},  {7, 91604, 91605},   {10, 91619, 91620}, {20, 91606, 91611},
                           {1, 91607, 91614},   {45, 91607, 91614},  {46, 91607, 91614}, {255, 91607, 91614},
                           {0xffffffffu, 91607, 91614}};
    for (const Case& c : kCases) {
        EXPECT_EQ(AvItemDropSound(c.type), c.drop) << c.type;
        EXPECT_EQ(AvItemPickupSound(c.type), c.pickup) << c.type;
    }
}

TEST_F(AvItemTest, AnItemWithoutADropShowsAtOnceWithGlowAndSound) {
    AvItem* item = Add(5, 77, 20);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Flags() & AV_FLAG_APPEARED);
    EXPECT_NE(item->GlowModel(), nullptr);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{91606});
    EXPECT_EQ(Frame().size(), 2u);  // the item and its glow
    EXPECT_EQ(AvItemGetItemId(5), 77u);
}

TEST_F(AvItemTest, NoGlowFlagLeavesTheGlowOut) {
    AvItem* item = Add(5, 77, 1, AV_ITEM_FLAG_NO_GLOW);
    EXPECT_EQ(item->GlowModel(), nullptr);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{91607});
    EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(AvItemTest, ADroppedItemWaitsForAppearAndItsDropAnimation) {
    // Must come before Add: the drop is noted by agent id while no view exists yet, and without it
    // the item would appear on creation.
    AvItemQueueDrop(5);
    AvItem* item = Add(5, 77, 1);
    EXPECT_FALSE(item->Flags() & AV_FLAG_APPEARED);
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(Sounds().empty());
    item->Appear(true);
    ASSERT_NE(item->DropModel(), nullptr);
    // The drop model carries the item (two draws); no glow or sound until
    // it lands.
    EXPECT_EQ(Frame(0.2f).size(), 2u);
    EXPECT_EQ(item->GlowModel(), nullptr);
    EXPECT_TRUE(Sounds().empty());
    // 0.2 + 0.4 = 0.6 seconds, past the end of the half-second drop sequence.
    Frame(0.4f);
    EXPECT_EQ(item->DropModel(), nullptr);
    EXPECT_NE(item->GlowModel(), nullptr);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{91607});
    // A second view of the same agent is no longer held back.
    AvDestroyItem(5);
    Add(5, 77, 1);
    EXPECT_TRUE(AvFindItem(5)->Flags() & AV_FLAG_APPEARED);
}

TEST_F(AvItemTest, CinematicDrawsTypeSixNotSeven) {
    Add(5, 77, 6, AV_ITEM_FLAG_NO_GLOW);
    Add(6, 78, 7, AV_ITEM_FLAG_NO_GLOW);
    EXPECT_EQ(Frame().size(), 2u);
    AvEnterCinematic();
    EXPECT_EQ(Frame().size(), 1u);
    // The count of one does not tell which item was drawn; an empty list once type 6 is gone does.
    AvDestroyItem(5);
    EXPECT_TRUE(Frame().empty());
    AvLeaveCinematic();
}

TEST_F(AvItemTest, PendingPickupSurvivesDestroyAndOnlyTheFocusSounds) {
    AddCharacter(9);
    AddCharacter(10);
    AvSetFocusAgent(9);
    AvItem* mine = Add(5, 77, 20);
    AvItem* theirs = Add(6, 78, 20);
    // Creating the items played their drop sounds; from here on only pickup sounds can show up.
    world.sounds.clear();
    mine->QueuePickup(9);
    theirs->QueuePickup(10);
    EXPECT_FALSE(mine->Matches(AV_KIND_ITEM, nullptr));
    AvDestroyItem(5);
    AvDestroyItem(6);
    world.agents.erase(5);
    // The same object, not a new view: the pending pickup holds off the destroy until
    // AvItemPickupDone.
    ASSERT_EQ(AvFindItem(5), mine);
    Frame();  // frozen: reads nothing of its gone agent
    AvItemPickupDone(10);
    EXPECT_EQ(AvFindItem(6), nullptr);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(world.Broadcasts(AV_MSG_ITEM_PICKED_UP).empty());
    AvItemPickupDone(9);
    EXPECT_EQ(AvFindItem(5), nullptr);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{91611});
    const auto picked = world.Broadcasts(AV_MSG_ITEM_PICKED_UP);
    ASSERT_EQ(picked.size(), 1u);
    // The message carries the item id 77, not the agent id 5.
    EXPECT_EQ(picked[0].words, std::vector<uint32_t>{77});
}

TEST_F(AvItemTest, PickupByAnAgentWithoutACharacterViewDestroysAtOnce) {
    Add(5, 77, 1);
    // Agent 9 has no character view here, so the item does not wait for AvItemPickupDone.
    AvPickupItem(5, 9);
    EXPECT_EQ(AvFindItem(5), nullptr);
}

TEST_F(AvItemTest, ReservedItemIsGreyUnlabelledNearAndFilteredUntilItsOwnerGoes) {
    AddCharacter(9);
    AddCharacter(10);
    AvSetFocusAgent(9);
    AvItem* item = Add(5, 77, 1);
    AvItemSetOwner(5, 10);
    AvLabel main, detail;
    item->GetLabel(&main, &detail);
    // Not the focus agent's own: 77 * 10 + 0 = 770. The description adds the owner: 77 * 100 + 10
    // = 7710.
    EXPECT_EQ(main.text, Text(770));
    EXPECT_EQ(main.color, 0xFF808080u);
    EXPECT_EQ(detail.text, Text(7710));
    EXPECT_TRUE(item->Flags() & AV_FLAG_NO_NEAR_LABEL);
    EXPECT_FALSE(item->Matches(uint32_t(AV_KIND_ITEM) | AV_FILTER_NOT_RESERVED, nullptr));
    EXPECT_TRUE(item->Matches(AV_KIND_ITEM, nullptr));
    // The owner takes the focus: the item is its own.
    AvSetFocusAgent(10);
    // No frame is needed: AvSetFocusAgent itself refreshes the items' near-label flags.
    EXPECT_FALSE(item->Flags() & AV_FLAG_NO_NEAR_LABEL);
    AvSetFocusAgent(9);
    // Only the world's record goes, agent 10's view stays. The reservation must lapse without a
    // frame, turning the name into 77 * 10 + 1 = 771.
    world.agents.erase(10);
    item->GetLabel(&main, &detail);
    EXPECT_EQ(main.text, Text(771));
    EXPECT_EQ(main.color, 0xFFFFFFFFu);
    EXPECT_EQ(item->Owner(), 0u);
    EXPECT_TRUE(item->Matches(uint32_t(AV_KIND_ITEM) | AV_FILTER_NOT_RESERVED, nullptr));
}

TEST_F(AvItemTest, UnknownItemHasNoLabelAndDefaultSounds) {
    AvFakeAgent a;
    world.agents[5] = a;
    ASSERT_TRUE(AvCreateItem(5, 999));
    EXPECT_TRUE(Logged("item 999 of agent 5 is unknown"));
    // Filled beforehand, so the null texts below prove that GetLabel cleared them.
    AvLabel main{Text(1)}, detail{Text(1)};
    AvFindItem(5)->GetLabel(&main, &detail);
    EXPECT_EQ(main.text, nullptr);
    EXPECT_EQ(detail.text, nullptr);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{91607});
}

// AvManagerPick relies on the 1.5 factor when it skips the hit test for distant views; a wider
// cylinder here would need a wider scan there.
TEST_F(AvItemTest, HitCylinderIsAtLeast25HighAndHalfAgainAsWide) {
    AvItem* item = Add(5, 77, 1, AV_ITEM_FLAG_NO_GLOW);
    Frame();
    item->SetBounds(4, 10);  // a small item
    const float r = item->Radius();
    float dist = 1e9f;
    const MathVec3 down = {0, 0, 1};
    // Vertical rays: inside 1.5 r, outside beyond it.
    EXPECT_TRUE(item->HitTest({1.4f * r, 0, -1000}, down, &dist));
    // The distance goes in as the reach and comes back as the hit, so it is reset before each ray.
    dist = 1e9f;
    EXPECT_FALSE(item->HitTest({1.6f * r, 0, -1000}, down, &dist));
    // A horizontal ray 24 above the ground still hits.
    dist = 1e9f;
    // Heights 24 and 26 bracket the minimum of 25, which neither bound given above reaches.
    EXPECT_TRUE(item->HitTest({-100, 0, -24}, {1, 0, 0}, &dist));
    dist = 1e9f;
    EXPECT_FALSE(item->HitTest({-100, 0, -26}, {1, 0, 0}, &dist));
}

TEST_F(AvItemTest, CreatingOverAnotherViewReplacesIt) {
    world.agents[5] = AvFakeAgent{};
    ASSERT_TRUE(AvCreateModelView(5, AV_KIND_CHAR, nullptr));
    // AvManagerAddView refuses an agent that already has a view, so the character's must be gone
    // before the item's is added.
    Add(5, 77, 1);
    EXPECT_TRUE(Logged("Agentview type 219 replaced by item"));
    EXPECT_NE(AvFindItem(5), nullptr);
}

}  // namespace
