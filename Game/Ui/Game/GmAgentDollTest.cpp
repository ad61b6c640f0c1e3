// The agent portrait over a fake world: slots sent once per agent, the
// doll hidden without an agent, drop effects and the equip broadcast, gold,
// the cape override and the hidden parts, and equipment broadcasts.
#include "Game/Ui/Game/GmAgentDoll.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/GmAgentDollRules.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmItemTestUtil.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Drives real portrait frames while the game behind them is replaced by a World of plain maps and
// numbers. FakeWorld turns that into the portrait's function table, and its functions reach the
// current World through s_w. The fixture installs the table before a portrait exists and restores
// the defaults after the frames are gone. Results are read back from the portrait's state, the
// doll's state, the recorded equip broadcasts and the notices to the parent.
constexpr uint32_t PLAYER = 10, HERO = 11, OTHER = 12;
constexpr uint32_t SWORD = 5, COAT = 6;

struct World {
    // OTHER is left out on purpose: its lookup gives 0, which stands for an agent without an
    // inventory.
    std::map<uint32_t, uint32_t> inventories = {{PLAYER, 1}, {HERO, 2}};
    std::map<uint32_t, std::map<uint32_t, uint32_t>> equipment = {{1, {{0, SWORD}, {2, COAT}}}};
    // All show bits for both map kinds are set, so a test starts with nothing hidden.
    uint32_t charFlags = 0xFF;
    uint32_t mapKind = GM_AGENT_DOLL_MAP_GAME;
    uint32_t mapFlags = 0;
    uint32_t carried = 100, storage = 5000;
    std::u16string name;
    std::vector<std::vector<uint32_t>> equipBroadcasts;
};
// The table holds plain function pointers, so its lambdas cannot capture the fixture and go
// through this pointer instead. It must be set whenever one of them may run.
World* s_w = nullptr;

GmAgentDollWorld FakeWorld() {
    // Starting from the defaults keeps an entry that is not replaced below callable.
    GmAgentDollWorld w = GmAgentDollDefaultWorld();
    w.controlledAgent = [] { return PLAYER; };
    w.inventoryOf = [](uint32_t agent) {
        const auto it = s_w->inventories.find(agent);
        return it == s_w->inventories.end() ? 0u : it->second;
    };
    w.equipped = [](uint32_t inventory, uint32_t slot, uint32_t* shown) {
        // Indexing a map creates missing entries as 0, so an unknown inventory or an empty slot
        // reads as no item.
        const uint32_t item = s_w->equipment[inventory][slot];
        if (shown)
            *shown = item ? 1 : 0;
        return item;
    };
    w.appearanceOf = [](uint32_t) { return 0u; };
    w.isHero = [](uint32_t agent) { return agent == HERO; };
    w.characterFlags = [] { return s_w->charFlags; };
    w.mapKind = [] { return s_w->mapKind; };
    w.mapFlags = [] { return s_w->mapFlags; };
    w.playerGuildCape = []() -> const GuildCape* { return nullptr; };
    w.nameOf = [](uint32_t) -> const char16_t* { return s_w->name.c_str(); };
    // Item 99 is the one unusable item; any other id passes.
    w.itemUsable = [](uint32_t item) { return item != 99; };
    w.itemIsArmour = [](uint32_t item) { return item == COAT; };
    w.carriedGold = [] { return s_w->carried; };
    w.storageGold = [] { return s_w->storage; };
    return w;
}

int32_t EquipListener(const FrameMsgHdr& hdr, void* data, void* out) {
    // Registering on creation is what makes the broadcast reach this frame.
    if (hdr.msgId == FRAME_MSG_CREATE)
        FrameRegisterMsg(hdr.frameId, UI_MSG_EQUIP_ITEM);
    if (hdr.msgId == UI_MSG_EQUIP_ITEM && data) {
        const auto* words = static_cast<const uint32_t*>(data);
        // The words are copied, item first and agent second, so the test can look at them after
        // the broadcast has returned.
        s_w->equipBroadcasts.push_back({words[0], words[1]});
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

class GmAgentDollTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Set before the table is installed, because most of its functions dereference s_w.
        s_w = &m_world;
        const GmAgentDollWorld world = FakeWorld();
        GmAgentDollSetWorld(&world);
        m_parent = MakeParent({0, 0}, {400, 400});
        m_listener = Make(m_parent, EquipListener, 0, 50, {0, 0}, {1, 1});
    }
    void TearDown() override {
        // The frames go first, while s_w and the fake table still stand, so anything they ask for
        // on the way out is answered. Clearing s_w earlier would leave the lambdas with a null
        // pointer.
        FrameDestroy(m_parent);
        Pass();
        GmAgentDollSetWorld(nullptr);
        s_w = nullptr;
        CtlTest::TearDown();
    }
    FrameId MakePortrait(uint32_t styles = 0) {
        return Make(m_parent, GmAgentDollProc, styles, m_nextCode++, {10, 10}, {45, 67});
    }
    static FrameId Doll(FrameId portrait) { return FrameGetChild(portrait, GM_AGENT_DOLL_CHILD_DOLL); }
    static int32_t DragOver(FrameId portrait, uint32_t type, uint32_t item) {
        // -1 is none of the effects 0, 5 and 6, so a drag that nobody answers fails the comparison
        // instead of passing as a refusal.
        int32_t result = -1;
        FrameDragRec rec = {};
        rec.type = type;
        // Points at the parameter, which lives only until this function returns; that covers the
        // send.
        rec.data = &item;
        rec.resultOut = &result;
        FrameSendSys(portrait, FRAME_MSG_DRAG_OVER, &rec, nullptr);
        return result;
    }
    static void Drop(FrameId portrait, uint32_t item) {
        FrameDragRec rec = {};
        rec.type = 5;
        rec.data = &item;
        FrameSendSys(portrait, FRAME_MSG_DROP, &rec, nullptr);
    }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_fake;
    World m_world;
    FrameId m_parent = 0, m_listener = 0;
};

TEST_F(GmAgentDollTest, SameAgentTwiceSendsNoSlotsAndZeroHidesTheDoll) {
    // The world's name is empty by default, so one is set before the portrait is made to give the
    // tip something to show.
    m_world.name = std::u16string(TextEncodeId(17));
    const FrameId portrait = MakePortrait(AGENT_DOLL_STYLE_NAME_TIP);
    GmAgentDollSetAgent(portrait, PLAYER);
    EXPECT_TRUE(FrameIsShown(Doll(portrait)));
    EXPECT_TRUE(FrameHasTooltip(Doll(portrait)));
    const uint32_t sends = GmAgentDollGetState(portrait).slotSends;
    EXPECT_EQ(sends, 18u);  // every slot emptied, then every slot filled
    const GmDollState doll = GmDollGetState(Doll(portrait));
    EXPECT_EQ(doll.items[0], SWORD);
    EXPECT_EQ(doll.items[2], COAT);
    // The count staying at 18 shows that repeating the agent neither empties nor refills the
    // slots.
    GmAgentDollSetAgent(portrait, PLAYER);
    EXPECT_EQ(GmAgentDollGetState(portrait).slotSends, sends);
    GmAgentDollSetAgent(portrait, 0);
    EXPECT_FALSE(FrameIsShown(Doll(portrait)));
    EXPECT_FALSE(FrameHasTooltip(Doll(portrait)));
}

TEST_F(GmAgentDollTest, ItemAndGoldDropEffects) {
    const FrameId hero = MakePortrait(), player = MakePortrait(), other = MakePortrait();
    GmAgentDollSetAgent(hero, HERO);
    GmAgentDollSetAgent(player, PLAYER);
    GmAgentDollSetAgent(other, OTHER);
    EXPECT_EQ(DragOver(hero, 5, COAT), 0);  // armour over a hero
    EXPECT_EQ(DragOver(hero, 5, SWORD), 6);
    EXPECT_EQ(DragOver(player, 5, COAT), 6);
    EXPECT_EQ(DragOver(player, 5, 99), 0);   // not usable
    EXPECT_EQ(DragOver(other, 5, SWORD), 0);  // no inventory
    // Drag type 4 is gold and answers with effect 5, while drag type 5 is an item and answers with
    // effect 6. The two sets of numbers are separate.
    EXPECT_EQ(DragOver(player, 4, 0), 5);
    EXPECT_EQ(DragOver(hero, 4, 0), 0);
    // No agent is set again here, so the carried gold has to be read at the time of the drag.
    m_world.carried = 100000;
    EXPECT_EQ(DragOver(player, 4, 0), 0);

    // A drop arrives without a drag-over just before it, so the portrait has to apply the item
    // rule again on the drop itself. The coat over the hero must therefore send nothing.
    Drop(hero, COAT);
    EXPECT_TRUE(m_world.equipBroadcasts.empty());
    Drop(hero, SWORD);
    ASSERT_EQ(m_world.equipBroadcasts.size(), 1u);
    EXPECT_EQ(m_world.equipBroadcasts[0], (std::vector<uint32_t>{SWORD, HERO}));
}

TEST_F(GmAgentDollTest, CapeOverrideAndMapFlagsHideParts) {
    const FrameId portrait = MakePortrait();
    GmAgentDollSetAgent(portrait, PLAYER);
    EXPECT_EQ(GmAgentDollGetState(portrait).hiddenParts, 0u);

    m_world.mapFlags = 0x40000;
    // Changing the fake world tells nobody, so this message is sent to make the portrait work out
    // its hidden parts again.
    FrameBroadcast(0x1000006B, nullptr, nullptr);
    EXPECT_EQ(GmAgentDollGetState(portrait).hiddenParts, 0xCu);
    // Masked to the costume bits, so other bits in the doll's word cannot upset the comparison.
    EXPECT_EQ(GmDollGetState(Doll(portrait)).displayFlags & 0xC, 0xCu);
    m_world.mapFlags = 0x40040000;
    FrameBroadcast(0x1000006B, nullptr, nullptr);
    EXPECT_EQ(GmAgentDollGetState(portrait).hiddenParts, 0u);

    m_world.charFlags = 0;  // the player hides everything
    const GuildCape cape = {1, 2, 3, 4, 5, 6, 7};
    // No broadcast follows the change of charFlags: setting the cape alone has to refresh the
    // parts. All four would be hidden (0xF), and the override clears the cape bit, leaving 0xE.
    GmAgentDollSetCape(portrait, &cape);
    EXPECT_TRUE(GmAgentDollGetState(portrait).capeOverride);
    EXPECT_EQ(GmAgentDollGetState(portrait).hiddenParts, 0xEu);  // the cape shows, both costumes hide
    GmAgentDollSetCape(portrait, nullptr);
    EXPECT_EQ(GmAgentDollGetState(portrait).hiddenParts, 0xFu);
}

TEST_F(GmAgentDollTest, EquipmentBroadcastsOfTheAgentsInventory) {
    const FrameId portrait = MakePortrait();
    GmAgentDollSetAgent(portrait, PLAYER);
    // The words are inventory, item, slot and shown. Inventory 2 is the hero's, so the player's
    // portrait must leave slot 3 empty.
    uint32_t others[4] = {2, 7, 3, 1};
    FrameBroadcast(ITEM_MSG_EQUIPPED, others, nullptr);
    EXPECT_EQ(GmDollGetState(Doll(portrait)).items[3], 0u);
    uint32_t own[4] = {1, 7, 3, 1};
    FrameBroadcast(ITEM_MSG_EQUIPPED, own, nullptr);
    EXPECT_EQ(GmDollGetState(Doll(portrait)).items[3], 7u);
    // The last word is 0, an item worn but not shown, so slot 4 of the doll stays empty.
    uint32_t hidden[4] = {1, 8, 4, 0};
    FrameBroadcast(ITEM_MSG_EQUIPPED, hidden, nullptr);
    EXPECT_EQ(GmDollGetState(Doll(portrait)).items[4], 0u);
    uint32_t off[3] = {1, 7, 3};
    FrameBroadcast(ITEM_MSG_UNEQUIPPED, off, nullptr);
    EXPECT_EQ(GmDollGetState(Doll(portrait)).items[3], 0u);
    uint32_t badSlot[4] = {1, 7, 40, 1};
    FrameBroadcast(ITEM_MSG_EQUIPPED, badSlot, nullptr);  // a slot past the nine: ignored
}

TEST_F(GmAgentDollTest, HighlightsAndPresses) {
    const FrameId portrait = MakePortrait();
    GmAgentDollSetAgent(portrait, PLAYER);
    GmAgentDollSetHover(portrait, true);
    GmAgentDollSetSelected(portrait, true);
    // Hover is bit 0 and selected bit 1, so both give 3, and dropping hover must leave the 2
    // alone.
    EXPECT_EQ(GmAgentDollGetState(portrait).highlight, 3u);
    GmAgentDollSetHover(portrait, false);
    EXPECT_EQ(GmAgentDollGetState(portrait).highlight, 2u);
    Pass();
    // Notices from the setup are dropped so that the last one can only come from the press.
    m_notices.clear();
    FrameMouseRec mouse = {};
    // Sent as if from the doll, whose parent is the portrait. The portrait has to pass it on under
    // its own notification id, with the same mouse record pointer.
    FrameNotify(Doll(portrait), FRAME_NOTIFY_EX, uintptr_t(&mouse), nullptr);
    ASSERT_FALSE(m_notices.empty());
    EXPECT_EQ(m_notices.back().notifyId, GM_AGENT_DOLL_NOTIFY_PRESS);
    EXPECT_EQ(m_notices.back().param, uintptr_t(&mouse));
}

}  // namespace
