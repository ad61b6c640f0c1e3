// Service pages drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser) from the kit's art, forms and English texts, over the fake
// item and character client, each compared with its reference under
// Game/Ui/Game/Vendor/TestData: the merchant's buy page with a ware in
// detail (MerchantBuy.png) and his sell page with the inventory pane and a
// stack chosen (MerchantSell.png), the trader's sell page with a known and
// an unknown price (TraderSell.png), the crafter with an item in detail
// (CrafterDetail.png), the skill unlock page with a locked skill chosen
// (SkillUnlock.png) and the tabard editor with the random design of a
// fixed seed (TabardEditor.png).
//
// To renew the references after an intended change of the look: run the
// tests with HM_VENDOR_PICTURES_DUMP=/tmp, then for each NAME
// convert /tmp/NAME.ppm PNG24:Game/Ui/Game/Vendor/TestData/NAME.png
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Rand.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Party/PartyTestUtil.h"
#include "Game/Ui/Game/Vendor/VnGuildPages.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnElementCache.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Draws service pages on an off-screen device and compares the pixels with stored references. The
// fixture starts the device, loads the kit's art and forms and prepares a fake world. Each test
// fills that world, creates one page with MakePage, brings it to the wanted state by a selection,
// notification or broadcast, and hands over to ExpectPicture, which draws, captures, compares and
// destroys the frames. The state is asserted before drawing, so a page that never reached it fails
// there and not as an unexplained difference in pixels.
constexpr uint32_t kWidth = 560;
constexpr uint32_t kHeight = 540;
// Pixels that no frame covers keep this colour, so it is part of the references, as the width and
// height are.
constexpr uint32_t kClear = 0xFF2A2620;

class VnPagesPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        ASSERT_TRUE(m_kit.Made());
        UiTestLoadKitArtAndForms(m_kit, &m_archive);
        // A fatal assertion inside a helper returns only from that helper, so the failure is
        // looked up here to stop the set-up.
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        // Id 500 is well above the ids the tests give their wares, so none of them replaces the
        // backpack.
        m_world.bagItems[0] = 500;
        m_world.items[500].data.type = VN_ITEM_TYPE_BAG;
        m_world.items[500].name = u"Backpack";
        m_world.gold = 1000;
        m_world.prefs[61] = true;  // the backpack's group shown
        m_world.nameTextId = 8;
    }
    // The frames stop first, while the forms and the archive they were loaded from still exist.
    void TearDown() override {
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    // Returns the entry inside the world, so a caller can adjust it further. A second call with
    // the same id sets the type, the name and the value of 10 again but leaves the other fields as
    // they were.
    VnFakeItem& Item(uint32_t id, uint32_t type, const char16_t name[]) {
        VnFakeItem& item = m_world.items[id];
        item.data.type = uint8_t(type);
        item.data.value = 10;
        item.name = name;
        return item;
    }
    // The page fills the window, as in the service window's client area.
    FrameId MakePage(FrameProc proc, const VendorService& service) {
        m_root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
        // The service is passed by address. The tests keep it and its arrays as locals, which live
        // until ExpectPicture has destroyed the page.
        return FrameCreate(m_root, FRAME_STYLE_FILL_PARENT, 2, proc, reinterpret_cast<uintptr_t>(&service), nullptr);
    }
    void ExpectPicture(const std::string& name) {
        // Texts are decoded while frames are stepped, so a capture taken at once could lack some
        // of the words.
        UiGlTestStepWhileTextDecodes(m_device, 100, 10, kClear);
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        // Dumped before the comparison, so a picture that no longer matches is still written out
        // and can become the new reference.
        ImgTestDumpWhenAsked("HM_VENDOR_PICTURES_DUMP", name, kWidth, kHeight, m_pixels.data());
        EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Vendor/TestData/" + name + ".png", kWidth, kHeight,
                                            m_pixels));
        // The check above is an EXPECT, so this line is reached after a mismatch too and the
        // frames go while the test's texts and service are alive.
        FrameDestroy(m_root);
    }

    VnFakeWorld m_world;
    HGrDevice m_device = nullptr;
    TestTempFolder m_kit{"hm-vendor-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    FrameId m_root = 0;
    std::vector<uint32_t> m_pixels;
};

TEST_F(VnPagesPictureTest, TheMerchantsBuyPageShowsTheChosenWareInDetail) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    Item(10, 2, u"Ashwood Shield").data.value = 40;
    Item(11, 2, u"Copper Charm").data.value = 15;
    Item(12, 2, u"Fen Reed Arrows").data.flags = VN_ITEM_FLAG_STACKABLE;
    uint32_t wares[] = {10, 11, 12};
    const VendorService service{CHAR_TRANSACTION_BUY, 77, 0, 1, 1.5f, 3, wares};
    const FrameId page = MakePage(VnBuyProc, service);
    // Choosing the ware is what brings up the detail pane, as the assertion below confirms; the
    // shield and the arrows stay unselected for contrast.
    CtlFrameListSelectItem(VnBuyGetList(page), 11);
    ASSERT_TRUE(FrameIsShown(FrameGetChild(page, VN_BUY_CODE_DETAIL)));
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(page, VN_BUY_CODE_BUY)));
    ExpectPicture("MerchantBuy");
}

TEST_F(VnPagesPictureTest, TheMerchantsSellPageShowsTheInventoryAndTheChosenStack) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    VnFakeItem& arrows = Item(30, 2, u"Fen Reed Arrows");
    arrows.data.flags = VN_ITEM_FLAG_STACKABLE;
    arrows.data.value = 3;
    arrows.quantity = 250;
    Item(31, 2, u"Copper Charm");
    Item(32, 2, u"Ashwood Shield");
    // The pane takes its rows from the bag, so an item that is only defined in the world would not
    // appear.
    m_world.bags[0] = {30, 31, 32};
    const VendorService service{CHAR_TRANSACTION_SELL, 77, 0, 1, 1.0f, 0, nullptr};
    const FrameId page = MakePage(VnSellProc, service);
    const FrameId rows = VnPlayerInventoryGetGroupList(FrameGetChild(page, VN_SELL_CODE_INVENTORY), 0);
    const FrameId stack = CtlFrameListGetItemFrameId(rows, 30);
    ASSERT_TRUE(stack && CtlFrameListGetItemFrameId(rows, 31) && CtlFrameListGetItemFrameId(rows, 32));
    // Sends what a click on the row would send, so the choice takes the path from the entry
    // through the pane to the page, and the detail pane opens as a result.
    FrameNotify(stack, VN_ITEM_NOTIFY_CLICK, 0, nullptr);
    ASSERT_TRUE(FrameIsShown(FrameGetChild(page, VN_SELL_CODE_DETAIL)));
    ExpectPicture("MerchantSell");
}

TEST_F(VnPagesPictureTest, TheTradersSellPageShowsAKnownAndAnUnknownPrice) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    Item(40, 14, u"Lantern Oil");
    Item(41, 14, u"Chipped Whetstone");
    m_world.bags[0] = {40, 41};
    VendorService service{CHAR_TRANSACTION_TRADE_SELL, 77, 0, 1, 1.0f, 0, nullptr};
    // Matches the type 14 given to both items. The pane's filter receives the trader kind and can
    // hide items, and a hidden one would have no row for the assertion below to find.
    service.traderKind = 14;
    const FrameId page = MakePage(VnTradeSellProc, service);
    // A price of 0 stands for unknown, so the oil shows 120 and the whetstone the unknown form.
    uint32_t ids[] = {40, 41}, prices[] = {120, 0};
    CharMsgLists list{CHAR_TRANSACTION_TRADE_SELL, 2, ids, prices};
    // Prices reach the page only by this broadcast, so the page has to exist before it is sent.
    FrameBroadcast(UI_MSG_TRADER_LIST, &list, nullptr);
    const FrameId rows = VnPlayerInventoryGetGroupList(FrameGetChild(page, VN_TRADE_SELL_CODE_INVENTORY), 0);
    ASSERT_TRUE(CtlFrameListGetItemFrameId(rows, 40) && CtlFrameListGetItemFrameId(rows, 41));
    ExpectPicture("TraderSell");
}

TEST_F(VnPagesPictureTest, TheCrafterShowsTheChosenItemInDetail) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    for (uint32_t id : {10u, 11u}) {
        VnFakeItem& item = Item(id, 2, id == 10 ? u"Ashwood Shield" : u"Copper Charm");
        item.hasFormula = true;
        // The formula rows are {element, needed}: the shield takes ten of element 5, the charm one
        // of element 7.
        item.formula = id == 10 ? VnCraftFormula{100, 0, {{5, 10}}} : VnCraftFormula{50, 2, {{7, 1}}};
    }
    for (uint32_t id : {60u, 61u, 62u}) {
        VnFakeItem& stack = m_world.items[id];
        stack.data.type = VN_ITEM_TYPE_MATERIAL;
        stack.data.flags = VN_ITEM_FLAG_STACKABLE;
        stack.element = 5;
        // The stacks add up to 3 + 4 + 250 = 257 of element 5, more than the shield's ten. None
        // has element 7, so the charm's material is missing.
        stack.quantity = id == 60 ? 3 : id == 61 ? 4 : 250;
        m_world.carried.push_back(id);
    }
    uint32_t items[] = {10, 11};
    const VendorService service{CHAR_TRANSACTION_CRAFT, 77, 0, 1, 1.0f, 2, items};
    const FrameId page = MakePage(VnCraftProc, service);
    CtlFrameListSelectItem(VnCraftGetList(page), 10);
    ASSERT_TRUE(FrameIsShown(FrameGetChild(page, VN_CRAFT_CODE_DETAIL)));
    ExpectPicture("CrafterDetail");
}

TEST_F(VnPagesPictureTest, TheSkillUnlockPageShowsALockedSkillsCost) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    m_world.primaryProfession = 3;
    m_world.stats[VN_STAT_REWARD_POINTS] = 1500;
    const VendorService service{CHAR_TRANSACTION_UNLOCK_SKILL, 77, 0, 1, 1.0f, 0, nullptr};
    const FrameId page = MakePage(VnUnlockSkillProc, service);
    // Skills whose names the kit's texts hold.
    uint32_t unlocked[] = {235}, locked[] = {1, 1393};
    // The two counts are written by hand and must match the arrays: one unlocked skill, two locked
    // ones.
    CharMsgListsFlag lists{CHAR_TRANSACTION_UNLOCK_SKILL, 1, unlocked, 2, locked};
    FrameBroadcast(CHAR_MSG_LISTS_FLAG, &lists, nullptr);
    // The service names no skills, so the list has entries only after the broadcast, and selecting
    // has to follow it. Skill 1 is one of the locked ones, which is why a cost is shown.
    CtlFrameListSelectItem(VnSkillListGetList(FrameGetChild(page, VN_UNLOCK_SKILL_CODE_LIST)), 1);
    ASSERT_TRUE(FrameIsShown(FrameGetChild(page, VN_UNLOCK_SKILL_CODE_COST)));
    ExpectPicture("SkillUnlock");
}

TEST_F(VnPagesPictureTest, TheTabardEditorShowsADesignOfAFixedSeed) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    // The player leads a guild too young for a cape: the editor starts from
    // a random design, the same for the same seed.
    PartyTestFreeContexts();
    GuildCliSetWorld(GuildCliWorld{});
    const GuildTestKey key = GuildTestKeyOf(7);
    TestCharMsg record = PartyTestMsg(0x11f);
    // The 4 and the key made from 7 come back in GuildTestJoin below, which puts the player into
    // this guild.
    record.U(4).B(key.data(), GUILD_KEY_BYTES).S(u"Lanterns of Weir").S(u"LOW").U(5);
    for (int i = 0; i < 7; ++i)
        record.U(0);
    record.U(GUILD_FACTION_NONE).U(0).U(0).Send();
    GuildTestJoin(4, 7, 5);
    m_world.gold = 20000;
    // Seeded immediately before the page is made: any random number drawn in between would change
    // the design and with it the picture.
    RandSeed(7, 11);
    const VendorService service{CHAR_TRANSACTION_GUILD_TABARD, 77, 10000, 1, 1.0f, 0, nullptr};
    const FrameId page = MakePage(VnGuildTabardProc, service);
    // Shows that the guild record and the join took effect; in another mode the picture would not
    // be of the editor at all.
    ASSERT_EQ(VnGuildTabardGetMode(page), VN_TABARD_MODE_EDITOR);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(page, VN_TABARD_CODE_ACCEPT)));
    ExpectPicture("TabardEditor");
    PartyTestFreeContexts();
}

}  // namespace
