// The equipment panel: the player's own slots against a hero's (locked
// armour, hidden costumes and set button), an off-hand beside a two-hander
// dimmed, equipping by drop through the view's use request (never the item
// a slot already shows), following equip broadcasts of its own inventory
// only, the equipment templates' menu for the shown character; and the
// visibility modes of a visibility word.
#include "Game/Ui/Game/Inventory/InvEquipment.h"

#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/Inventory/InvSlot.h"
#include "Game/Ui/Game/Inventory/InvTestUtil.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenu.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Game/View/GmView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the visibility table directly and the panel through its frame messages, against a fake
// item world and a replaceable templates' world. The fixture builds a panel already showing the
// player, agent 100 with inventory 1, beside a hero, agent 300 with inventory 9. Tests then change
// the fake, send or broadcast a message, and read back slot states or recorded requests. Changing
// the fake alone does not update a slot; the panel rereads it on a selection or an item broadcast.
TEST(InvVisibilityModeTest, ThePartsBitsChooseTheModeAndUnknownBitsShowSeven) {
    struct Case {
        uint32_t part, word, mode;
    };
    // The cases 0xFC for part 0 and 0x3F for part 3 set only foreign bits and must read as
    // cleared; part 4 is one past the last part.
    const Case cases[] = {
        {0, 0x3, 0},  {0, 0x1, 2},    {0, 0x2, 5},  {0, 0x0, 6},  {0, 0xFC, 6},
        {1, 0xC, 0},  {1, 0x4, 2},    {1, 0x8, 4},  {1, 0x0, 3},  {2, 0x30, 1},
        {2, 0x10, 2}, {2, 0x20, 4},   {2, 0x0, 3},  {3, 0xC0, 1}, {3, 0x40, 2},
        {3, 0x80, 4}, {3, 0x3F, 3},   {4, 0xFF, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvVisibilityMode(c.part, c.word), c.mode) << c.part << "/" << c.word;
    uint32_t bits = 0;
    EXPECT_TRUE(InvVisibilityModeBits(1, 4, &bits));
    EXPECT_EQ(bits, 0x8u);
    // Mode 5 exists for part 0 only, so part 1 must refuse it.
    EXPECT_FALSE(InvVisibilityModeBits(1, 5, &bits));
    EXPECT_EQ(InvVisibilityPartBits(3), 0xC0u);
}

// The player's template flag, as the templates' world tells it, and the
// save dialog requests the game view would hear.
bool s_templateFlag = false;
// Each entry holds the first two words of one request, copied because the message data belongs to
// the sender.
std::vector<std::vector<uint32_t>> s_saveOpens;

// Takes the place of the game view: it registers for the save request and consumes it, so the test
// can see what was asked.
struct SaveListener : CtlInstance {
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) { FrameRegisterMsg(hdr.frameId, UI_MSG_TEMPLATES_SAVE_OPEN); }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_TEMPLATES_SAVE_OPEN && data) {
            const auto* words = static_cast<const uint32_t*>(data);
            s_saveOpens.push_back({words[0], words[1]});
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};
int32_t SaveListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SaveListener>(hdr, data, out);
}

class InvEquipmentTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // These statics outlive a fixture, so each test has to start by resetting them.
        s_templateFlag = false;
        s_saveOpens.clear();
        m_templates = TemplatesWorldDefault();
        // The lambda reads the static at each call, so a test can turn the flag on after SetUp and
        // have the next panel see it.
        m_templates.playerFlag11 = [] { return s_templateFlag; };
        m_templates.mapKind = [] { return 0u; };
        // The world is handed over by address and lives in the fixture, which is why TearDown sets
        // it back to null.
        TemplatesWorldSet(&m_templates);
        m_world.items.AddHero(300, 9);
        // Indexed by inventory id, then by slot: 201 is the player's slot 1, while the hero's slot
        // 1 is empty.
        m_world.equipment[1] = {200, 201, 202, 0, 0, 0, 0, 0, 0};  // the player's
        m_world.equipment[9] = {210, 0, 212, 0, 0, 0, 0, 0, 0};    // the hero's
        for (uint32_t item : {200u, 201u, 202u, 210u, 212u, 220u})
            m_world.items.items[item].data.type = 2;
        // Item 220 is in no slot at first, so it can serve as the item that is dropped or newly
        // equipped.
        m_world.items.items[220].quantity = 1;
        m_world.inactive.insert(201);  // an off-hand beside a two-hander
        m_world.Listen();
        m_parent = MakeParent({0, 0}, {400, 400});
        m_panel = Make(m_parent, InvEquipmentProc, 0, 7, {0, 0}, {211, 254});
        // A new panel shows nobody until this message; the agent id travels in the data pointer
        // itself.
        FrameSend(m_panel, INV_EQUIP_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(100)), nullptr);
        Pass();
    }
    void TearDown() override {
        CtlTest::TearDown();
        TemplatesWorldSet(nullptr);
    }
    FrameId Slot(uint32_t n) { return FrameGetChild(m_panel, INV_EQUIP_CODE_FIRST + n); }
    TemplatesWorld m_templates{};
    InvFakeWorld m_world;
    FrameId m_parent = 0, m_panel = 0;
};

TEST_F(InvEquipmentTest, ThePlayersPanelShowsEquipmentWithAnInactiveOffHandDimmed) {
    EXPECT_EQ(InvEquipmentGetAgent(m_panel), 100u);
    EXPECT_EQ(InvSlotGetState(Slot(0)).item, 200u);
    EXPECT_EQ(InvSlotGetState(Slot(0)).flags, uint32_t(INV_SLOT_HAND));
    EXPECT_EQ(InvSlotGetState(Slot(0)).background, uint32_t(INV_BACKGROUND_EQUIPPED));
    // Item 201 is in the inactive set, so the dimmed flag joins the hand flag that slots 0 and 1
    // carry anyway.
    EXPECT_EQ(InvSlotGetState(Slot(1)).flags, uint32_t(INV_SLOT_HAND | INV_SLOT_DIMMED));
    EXPECT_EQ(InvSlotGetState(Slot(3)).item, 0u);
    EXPECT_EQ(InvSlotGetState(Slot(3)).background, InvEquipEmptyBackground(3));
    EXPECT_EQ(InvSlotGetState(Slot(4)).background, 0u);  // the helm's empty picture
    EXPECT_TRUE(FrameIsShown(Slot(7)));
    EXPECT_TRUE(FrameIsShown(FrameGetChild(m_panel, INV_EQUIP_CODE_SETS)));
}

TEST_F(InvEquipmentTest, AHerosPanelLocksArmourAndHidesWhatOnlyThePlayerHas) {
    FrameSend(m_panel, INV_EQUIP_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(300)), nullptr);
    EXPECT_EQ(InvSlotGetState(Slot(0)).item, 210u);
    EXPECT_FALSE(InvSlotGetState(Slot(0)).flags & INV_SLOT_LOCKED);
    // Starts at 2 because the two hand slots stay open to a hero; the hidden costume slots are
    // still refreshed and locked.
    for (uint32_t n = 2; n < INV_EQUIP_SLOTS; ++n)
        EXPECT_TRUE(InvSlotGetState(Slot(n)).flags & INV_SLOT_LOCKED) << n;
    EXPECT_FALSE(FrameIsShown(Slot(7)));
    EXPECT_FALSE(FrameIsShown(Slot(8)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(m_panel, INV_EQUIP_CODE_SETS)));
}

// Three drops make two requests: item 200 on slot 0 is already shown there and is ignored. The
// same item 220 is requested for 100 and then for 300, as the agent is taken from the selection at
// the time of the drop.
TEST_F(InvEquipmentTest, ADropEquipsForTheSelectedCharacterUnlessTheSlotShowsTheItem) {
    FrameNotify(Slot(3), INV_SLOT_NOTIFY_EQUIP, 220, nullptr);
    FrameNotify(Slot(0), INV_SLOT_NOTIFY_EQUIP, 200, nullptr);
    FrameSend(m_panel, INV_EQUIP_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(300)), nullptr);
    FrameNotify(Slot(1), INV_SLOT_NOTIFY_EQUIP, 220, nullptr);
    EXPECT_EQ(m_world.Take(), (std::vector<std::string>{"USE 220 100", "USE 220 300"}));
}

TEST_F(InvEquipmentTest, EquipBroadcastsOfItsOwnInventoryRefreshTheSlots) {
    // The world changes before the broadcast because the panel rereads it on hearing one; the slot
    // named in the message is not used.
    m_world.equipment[1][3] = 220;
    // Names inventory 9 while the panel shows 1, so slot 3 must stay empty although the world
    // already holds 220 there.
    uint32_t other[4] = {9, 220, 3, 1};
    FrameBroadcast(ITEM_MSG_EQUIPPED, other, nullptr);
    EXPECT_EQ(InvSlotGetState(Slot(3)).item, 0u);
    uint32_t own[4] = {1, 220, 3, 1};
    FrameBroadcast(ITEM_MSG_EQUIPPED, own, nullptr);
    EXPECT_EQ(InvSlotGetState(Slot(3)).item, 220u);
    // With the world's slot already empty, the panel can find slot 0 only by the item it last
    // showed.
    m_world.equipment[1][0] = 0;
    uint32_t off[3] = {1, 200, 0};
    FrameBroadcast(ITEM_MSG_UNEQUIPPED, off, nullptr);
    EXPECT_EQ(InvSlotGetState(Slot(0)).item, 0u);
    EXPECT_EQ(InvSlotGetState(Slot(0)).background, InvEquipEmptyBackground(0));
    // A double-clicked item is used for the character the panel shows.
    FrameSend(m_panel, INV_EQUIP_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(300)), nullptr);
    // Preset to the player's id, so 300 proves that the panel wrote its answer.
    uint32_t agent = 100;
    FrameBroadcast(UI_MSG_INV_QUERY_AGENT, nullptr, &agent);
    EXPECT_EQ(agent, 300u);
}

// The equipment templates' menu is hidden without the player's template
// flag; with it, its save entry asks for the equipment save dialog of the
// character the panel shows.
TEST_F(InvEquipmentTest, TheTemplateMenuSavesTheShownCharactersEquipment) {
    EXPECT_FALSE(FrameIsShown(FrameGetChild(m_panel, INV_EQUIP_CODE_TEMPLATES)));
    s_templateFlag = true;
    FrameCreate(m_parent, 0, 9, SaveListenerProc, 0, u"View");
    // A second panel is needed because the flag is read on creation; the fixture's own was made
    // without it.
    const FrameId panel = Make(m_parent, InvEquipmentProc, 0, 8, {0, 0}, {211, 254});
    FrameSend(panel, INV_EQUIP_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(300)), nullptr);
    Pass();
    const FrameId holder = FrameGetChild(panel, INV_EQUIP_CODE_TEMPLATES);
    ASSERT_TRUE(FrameIsShown(holder));
    const FrameId menu = FrameGetChild(holder, TEMPLATES_STORAGE_MENU_CODE_MENU);
    // The entries are looked up in the drop-down's list, so the menu is opened first.
    MouseDown(UiCtlDropMenuGetButton(menu), 12, 12);
    ASSERT_TRUE(UiCtlDropMenuIsOpen(menu));
    const FrameId list = FrameGetChild(menu, UI_CTL_DROP_MENU_CODE_LIST);
    FrameId save = 0;
    for (FrameId item = FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0); item;
         item = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, item))
        if (FrameGetUserData(item) == TEMPLATES_MENU_SAVE)
            save = item;
    ASSERT_NE(save, 0u);
    FrameNotify(save, UI_CTL_DROP_MENU_ENTRY_NOTIFY_CHOSEN, 0, nullptr);
    // The 1 is the template type the panel gives its menu on creation, and 300 the agent it
    // selected.
    EXPECT_EQ(s_saveOpens, (std::vector<std::vector<uint32_t>>{{1, 300}}));
}

}  // namespace
