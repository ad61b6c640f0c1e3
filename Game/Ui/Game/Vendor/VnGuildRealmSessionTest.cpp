// A session against the test realm's guild registrar through the game
// view's service window, over the real character, item and guild clients:
// the registrar's offers open the registration form and the tabard editor;
// a taken guild name is refused with the text naming it, a new one founds
// the guild, whose record and membership come back through the guild
// client; the editor then buys a cape, which the guild's record carries.
// For the realm's own guild a service is bought and faction points given.
// Requests the client would not send (a cape while guildless, one out of
// range, another fee) are refused by the realm on its own side.
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharReq.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemProto.h"
#include "Game/Party/PartyTestUtil.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnGuildPages.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiNameCreator.h"
#include "Tools/TestRealm/TestGameMerchant.h"
#include "Tools/TestRealm/TestWorldGuild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<std::vector<uint32_t>>* s_sent = nullptr;

void Tap(const void* msg, unsigned bytes) {
    const auto* words = static_cast<const uint32_t*>(msg);
    s_sent->emplace_back(words, words + bytes / 4);
}

class VnGuildRealmSessionTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        s_sent = &m_sent;
        CharProtoSetSendTap(Tap);
        ItemProtoSetSendTap(Tap);
        CharCliStart();
        CharRelayReset(CharCliCtx().relay);
        CharReqWorld req;
        req.controlled = [](uint32_t* status) {
            *status = 0;
            return true;
        };
        CharReqSetWorld(req);
        ItemCliReset();
        PartyTestFreeContexts();
        GuildCliSetWorld(GuildCliWorld{});
        UiNameCreatorSetTerritorySource([] { return 0; });
        VnWorldSet(nullptr);
        VendorInstall();
        MakeView();
    }
    void TearDown() override {
        GmViewRegisterWindowProc(GM_WINDOW_VENDOR, nullptr);
        GmViewRegisterWindowProc(GM_WINDOW_NPC_SERVICE, nullptr);
        GmViewSetServiceOfferHandler(nullptr);
        UiNameCreatorSetTerritorySource(nullptr);
        PartyTestFreeContexts();
        ItemCliReset();
        CharReqSetWorld(CharReqWorld{});
        CharCliStop();
        ItemProtoSetSendTap(nullptr);
        CharProtoSetSendTap(nullptr);
        s_sent = nullptr;
        GmViewTest::TearDown();
    }
    // The realm's messages reach the guild rows, the item rows or the
    // character rows, as the connection hands them on.
    void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        for (std::vector<uint8_t> m : msgs) {
            m.resize(m.size() + 16, 0);
            uint32_t id = 0;
            memcpy(&id, m.data(), 4);
            if (GuildProtoRecvRow(id)) {
                GuildProtoDispatch(m.data());
                continue;
            }
            if (ItemProtoDispatch(m.data()))
                continue;
            if (const MsgRecvDef* row = CharProtoRecvRow(id))
                row->dispatch(m.data(), nullptr);
        }
    }
    std::vector<std::vector<uint32_t>> Exchange() {
        std::vector<std::vector<uint32_t>> sent;
        sent.swap(m_sent);
        for (const std::vector<uint32_t>& words : sent) {
            std::vector<uint8_t> bytes(words.size() * 4);
            memcpy(bytes.data(), words.data(), bytes.size());
            Deliver(m_realm.RegistrarAnswer(words[0], bytes));
        }
        return sent;
    }
    FrameId Window() { return DialogGetFrame(m_view, GM_WINDOW_VENDOR); }
    FrameId Page(uint32_t index, uint32_t dialog = GM_WINDOW_VENDOR) {
        const FrameId window = DialogGetFrame(m_view, dialog);
        return window ? CtlPageGetPageFrame(FrameGetChild(window, VENDOR_CODE_PAGES), int32_t(index)) : 0;
    }
    static void Click(FrameId button) { FrameSend(button, CTL_BTN_MSG_CLICK, nullptr, nullptr); }
    static void Type(FrameId creator, const std::u16string& text) {
        const FrameId edit = FrameGetChild(creator, UI_NAME_CREATOR_CODE_EDIT);
        for (char16_t ch : text) {
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(edit, FRAME_MSG_KEY, &rec, nullptr);
        }
    }
    static std::u16string BoxText(FrameId box) {
        const FrameId view = FrameGetChild(FrameGetChild(box, 0), DLG_MSG_CODE_TEXT);
        return view ? CtlTextMlGetCodedText(CtlViewGetContentFrame(view)).c_str() : u"";
    }
    static std::vector<uint32_t> Words(std::initializer_list<uint32_t> w) { return w; }

    TestWorldGuild m_realm;
    std::vector<std::vector<uint32_t>> m_sent;
};

TEST_F(VnGuildRealmSessionTest, FoundingAGuildAndBuyingItsCapeAtTheRealmsRegistrar) {
    const TestWorldGuildFacts& f = m_realm.Facts();
    TestMerchantFacts inventory;
    inventory.gold = f.gold;
    TestMerchant items(inventory);
    Deliver(items.Inventory(false));
    Deliver(m_realm.RegistrarOffers());
    Pass();
    // The faction page opens in a window of its own.
    const FrameId form = Page(0), editor = Page(2);
    ASSERT_TRUE(form && editor) << "the offers open the window";
    ASSERT_EQ(VnGuildRegisterGetMode(form), VN_GUILD_REGISTER_MODE_FORM);
    ASSERT_EQ(VnGuildTabardGetMode(editor), VN_TABARD_MODE_NO_GUILD);

    // The client sends no cape while guildless; were it sent, the realm
    // refuses it.
    VnWorldGet().sendGuildTabard(f.tabardFee, GuildCape{1, 2, 3, 4, 5, 6, 0});
    Exchange();

    // A taken name, a tag too long and another fee, sent by hand as
    // another client might: the realm refuses each and takes nothing.
    VnWorldGet().sendGuildRegister(f.registerFee, u"lanterns", u"LNX");
    VnWorldGet().sendGuildRegister(f.registerFee, u"Owls Of Weir", u"OWLSS");
    VnWorldGet().sendGuildRegister(f.registerFee - 1, u"Owls Of Weir", u"OWL");
    std::vector<std::vector<uint32_t>> sent = Exchange();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FALSE(GuildCliGetPlayerGuild());
    EXPECT_EQ(m_realm.Gold(), f.gold);

    const FrameId names = VnGuildRegisterGetNames(form);
    Type(FrameGetChild(names, VN_GUILD_NAMES_CODE_NAME), u"Thorn Wake");
    Type(FrameGetChild(names, VN_GUILD_NAMES_CODE_TAG), u"THW");

    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(form, VN_GUILD_REGISTER_CODE_REGISTER)));
    Click(FrameGetChild(form, VN_GUILD_REGISTER_CODE_REGISTER));
    sent = Exchange();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_GE(sent[0].size(), 21u);
    EXPECT_EQ(sent[0][0], 0x36u);
    EXPECT_EQ(sent[0][1], f.registerFee);
    char16_t name[32] = {};
    memcpy(name, &sent[0][2], sizeof(name));
    EXPECT_EQ(std::u16string(name), u"Thorn Wake");
    EXPECT_EQ(m_realm.GuildName(), u"Thorn Wake");
    EXPECT_EQ(m_realm.Gold(), f.gold - f.registerFee);
    EXPECT_EQ(GuildCliGetPlayerGuild(), f.newGuild);
    EXPECT_EQ(GuildCliGetRank(), 5u);
    EXPECT_EQ(std::u16string(GuildCliGetName(0)), u"Thorn Wake");
    EXPECT_EQ(std::u16string(GuildCliGetTag(0)), u"THW");
    Pass();
    EXPECT_FALSE(Window()) << "founding closes the window";

    // The registrar again: the form is a line naming the guild, the editor
    // starts from a random design (a new guild has no cape yet).
    Deliver(m_realm.RegistrarOffers());
    Pass();
    ASSERT_TRUE(Page(0) && Page(2));
    EXPECT_EQ(VnGuildRegisterGetMode(Page(0)), VN_GUILD_REGISTER_MODE_MEMBER);
    const FrameId tabard = Page(2);
    ASSERT_EQ(VnGuildTabardGetMode(tabard), VN_TABARD_MODE_EDITOR);
    GuildCape design{};
    ASSERT_TRUE(VnGuildTabardGetCape(tabard, &design));
    EXPECT_EQ(design.pattern, 0u);

    // Requests out of range or for another fee: the realm refuses them.
    VnWorldGet().sendGuildTabard(f.tabardFee, GuildCape{1, 2, 3, 9, 5, 6, 0});
    VnWorldGet().sendGuildTabard(f.tabardFee - 1, design);
    Exchange();
    EXPECT_EQ(m_realm.Gold(), f.gold - f.registerFee) << "nothing taken";

    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(tabard, VN_TABARD_CODE_ACCEPT)));
    Click(FrameGetChild(tabard, VN_TABARD_CODE_ACCEPT));
    sent = Exchange();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Words({0x38, f.tabardFee, design.backgroundColor, design.trimColor, design.emblemColor,
                              design.backgroundStyle, design.trimStyle, design.emblem, design.pattern}));
    const uint32_t* realmCape = m_realm.Cape();
    EXPECT_EQ(realmCape[5], design.emblem);
    EXPECT_EQ(m_realm.Gold(), f.gold - f.registerFee - f.tabardFee);
    const GuildClient::Guild* own = GuildCliGetGuild(0);
    ASSERT_TRUE(own);
    EXPECT_EQ(memcmp(&own->cape, &design, sizeof(GuildCape)), 0) << "the record carries the new cape";
    Pass();
    EXPECT_FALSE(Window()) << "buying closes the window";
}

TEST_F(VnGuildRealmSessionTest, TheRealmsRefusalsReachThePagesWithTheirTexts) {
    const TestWorldGuildFacts& f = m_realm.Facts();
    TestMerchantFacts inventory;
    inventory.gold = f.gold;
    TestMerchant items(inventory);
    Deliver(items.Inventory(false));
    Deliver(m_realm.RegistrarOffers());
    Pass();
    const FrameId form = Page(0);
    ASSERT_TRUE(form);
    const FrameId names = VnGuildRegisterGetNames(form);
    // The realm holds "Saltmarsh Rovers": reason 14, the text naming it.
    Type(FrameGetChild(names, VN_GUILD_NAMES_CODE_NAME), u"Saltmarsh Rovers");
    Type(FrameGetChild(names, VN_GUILD_NAMES_CODE_TAG), u"SMR");
    Click(FrameGetChild(form, VN_GUILD_REGISTER_CODE_REGISTER));
    const std::vector<std::vector<uint32_t>> sent = Exchange();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0x36u);
    Pass();
    const FrameId box = FrameGetChild(form, VN_GUILD_REGISTER_CODE_BOX);
    ASSERT_TRUE(box);
    EXPECT_EQ(BoxText(box),
              std::u16string(TextEncode(1034, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Saltmarsh Rovers")})));
    EXPECT_FALSE(GuildCliGetPlayerGuild());
    EXPECT_EQ(m_realm.Gold(), f.gold);
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(form, VN_GUILD_REGISTER_CODE_REGISTER))) << "the player may try again";
}

TEST_F(VnGuildRealmSessionTest, BuyingAServiceAndGivingFactionPointsForTheRealmsGuild) {
    const TestWorldGuildFacts& f = m_realm.Facts();
    TestMerchantFacts inventory;
    inventory.gold = f.gold;
    TestMerchant items(inventory);
    Deliver(items.Inventory(false));
    Deliver(m_realm.Enter());
    Deliver({m_realm.RegistrarStats()});
    // The faction page reads the player's name as the client knows it.
    static VnWorld world = VnWorldDefault();
    world.ownName = [] { return u"Aria Swift"; };
    VnWorldSet(&world);
    Deliver(m_realm.RegistrarOffers());
    Pass();
    const FrameId services = Page(1), faction = Page(0, GM_WINDOW_NPC_SERVICE);
    ASSERT_TRUE(services && faction);
    ASSERT_TRUE(FrameHasClass(services, VnGuildServicesProc));
    ASSERT_TRUE(FrameHasClass(faction, VnGuildFactionProc));

    // Services 1, 2 and 9 offered, 2 owned: the first, 1, is bought.
    const FrameId list = VnGuildServicesGetList(services);
    EXPECT_TRUE(CtlFrameListGetItemFrameId(list, 9));
    EXPECT_FALSE(CtlFrameListGetItemFrameId(list, 5));
    CtlFrameListSelectItem(list, 1);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(services, VN_GUILD_SERVICES_CODE_BUY)));
    Click(FrameGetChild(services, VN_GUILD_SERVICES_CODE_BUY));
    std::vector<std::vector<uint32_t>> sent = Exchange();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Words({0x34, 1, 0, 1, 10000, 0, 0, 0}));
    EXPECT_EQ(m_realm.OwnedServices(), 0x6u);
    EXPECT_EQ(m_realm.Gold(), f.gold - 10000);
    EXPECT_EQ(VnGuildServicesGetBuyButton(services), (VnGuildBuyButton{false, 984, 0})) << "owned now";
    // Bought again by hand, the realm refuses it.
    VnWorldGet().sendGuildService(1, 10000);
    Exchange();
    EXPECT_EQ(m_realm.Gold(), f.gold - 10000);

    // The Lanterns' alliance stands with faction 0 and the player has 6000
    // of its points: typing the name gives 5000.
    ASSERT_TRUE(FrameIsShown(FrameGetChild(faction, VN_GUILD_FACTION_CODE_PANEL)));
    const FrameId edit = FrameGetChild(FrameGetChild(faction, VN_GUILD_FACTION_CODE_PANEL), VN_GUILD_CONFIRM_CODE_EDIT);
    CtlEditSetText(edit, u"Aria Swift");
    FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    const FrameId give = FrameGetChild(faction, VN_GUILD_FACTION_CODE_GIVE);
    ASSERT_TRUE(FrameIsEnabled(give));
    Click(give);
    sent = Exchange();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Words({0x35, 0, 0, 5000}));
    EXPECT_EQ(m_realm.PlayerFactionPoints(), f.factionPoints - 5000);
    EXPECT_EQ(m_realm.GuildFactionPoints(), 6200u);
    uint32_t allianceFaction = 9, points = 0;
    GuildCliGetAllianceFaction(&allianceFaction, &points);
    EXPECT_EQ(points, 6200u) << "the guild's record carries the points";
    Pass();
    EXPECT_FALSE(FrameIsShown(FrameGetChild(faction, VN_GUILD_FACTION_CODE_PANEL))) << "1000 points are too few now";
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(FrameGetChild(faction, VN_GUILD_FACTION_CODE_DESCRIPTION)).c_str())
                  .substr(0, 1),
              std::u16string(TextEncodeId(1014)).substr(0, 1));
    VnWorldSet(nullptr);
}

}  // namespace
