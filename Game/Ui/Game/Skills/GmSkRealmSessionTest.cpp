// Sessions against the test realm's skills through the game view's skill
// windows, over the real character, item and account clients: the realm's
// capture offer, trainer's placement and tome open their windows, the
// player's choice goes out byte for byte, and the realm's answers teach the
// skill, put it on the bar or take the tome; the deck builder lists the
// realm's learned skills by their copies and a secondary profession chosen
// in it becomes the character's.
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Char/CharReq.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemProto.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApiInt.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Proto/GameProto.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/GmSkCapture.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/GmSkPlace.h"
#include "Game/Ui/Game/GmSkTome.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/Controls/GmCtlSkListGroup.h"
#include "Game/Ui/Game/Play/GmSkBar.h"
#include "Game/Ui/Game/Play/GmSkSlot.h"
#include "Game/Ui/Game/Play/GmWeaponBarFrame.h"
#include "Game/Ui/Game/Skills/GmSkWindows.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Const/ConstSkill.h"
#include "Net/Msg/MsgDef.h"
#include "Tools/TestRealm/TestAuthAccounts.h"
#include "Tools/TestRealm/TestGameCharMod.h"
#include "Tools/TestRealm/TestGameMerchant.h"
#include "Tools/TestRealm/TestGameScene.h"
#include "Tools/TestRealm/TestGameSkills.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDeckBuilderOpen = 0x10000190;
constexpr uint32_t kOwnPlayer = 1;

std::vector<std::vector<uint32_t>>* s_sent = nullptr;

void Tap(const void* msg, unsigned bytes) {
    const auto* words = static_cast<const uint32_t*>(msg);
    s_sent->emplace_back(words, words + bytes / 4);
}

void* Value(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

class GmSkRealmSessionTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        // The windows read the player's preferences as the client loads them.
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefHooks hooks = {};
        hooks.broadcast = [](uint32_t, uint32_t, uintptr_t) {};
        PrefSetHooks(hooks);
        PrefLoad();
        s_sent = &m_sent;
        CharProtoSetSendTap(Tap);
        ItemProtoSetSendTap(Tap);
        CharCliStart();
        CharRelayReset(CharCliCtx().relay);
        AccountCliReset();
        ItemCliReset();
        // The realm's account, with the rights its login gives: it owns
        // campaign 1, not campaign 3.
        SetAccountRights(TestRealmAccount{}.rightsA, TestRealmAccount{}.rightsB);
        // The character stands in the outpost, alive: its requests go out.
        CharReqWorld req;
        req.controlled = [](uint32_t* status) {
            *status = 0;
            return true;
        };
        CharReqSetWorld(req);
        SkillListContextClear();
        GmContextCreate();
        GmSkWindowsInstall();
        GmSkBarInstall();
        GmWeaponBarInstall();
        // The bar edits go out where the mission client says the map is an
        // outpost, as the client's character world reads it.
        CharCliWorld world = CharCliGetWorld();
        world.mapKind = [] { return MissionCliGetMap(); };
        CharCliSetWorld(world);
        const GmRouteEffects effects{};
        GmViewSetRouteEffects(&effects);
        MakeView();

        const TestSkillsFacts& f = m_realm.Facts();
        CharCliSetOwnPlayer(kOwnPlayer);
        Deliver({TestGameMsg(0x58)
                     .U(kOwnPlayer)
                     .U(f.agent)
                     .U(f.primary << 20)
                     .U(0)
                     .U(0)
                     .U(0)
                     .S(u"Mira Ashgrove", 32)
                     .Bytes()});
        // The outpost's information: the map kind of a town (0).
        Deliver({TestGameMsg(0x198).U(kOwnPlayer).U(0).U(0).U(1).U(0).U(0).Bytes()});
        Deliver(TestMerchant().Inventory(false));
        Deliver(m_realm.Enter());
        Pass();
    }
    void TearDown() override {
        GmViewSetRouteEffects(nullptr);
        GmViewTest::TearDown();
        GmSkWindowsUninstall();
        GmDeckBuilderSetSkillBar(nullptr);
        GmViewRegisterHudProc(GM_SK_BAR_HUD_CODE, nullptr);
        GmViewRegisterHudProc(GM_WEAPON_BAR_HUD_CODE, nullptr);
        GmWeaponBarSetWorld(GmWeaponBarWorld{});
        GmSkSlotSetWorld(GmSkSlotWorld{});
        CharCliSetWorld(CharCliWorld{});
        GmContextDestroy();
        SkillListContextClear();
        ItemCliReset();
        AccountCliReset();
        SetAccountRights(0, 0);
        MissionCliContextReset();
        CharReqSetWorld(CharReqWorld{});
        CharCliStop();
        ItemProtoSetSendTap(nullptr);
        CharProtoSetSendTap(nullptr);
        s_sent = nullptr;
        PrefResetForTest();
        PrefSetHooks(PrefHooks{});
    }
    static void SetAccountRights(uint64_t rights1, uint64_t rights2) {
        GcAccount& account = GcAccountGet();
        account.rights1 = rights1;
        account.rights2 = rights2;
        GcApiAdjustRights(rights1, rights2, account.accountType, &account.effRights1, &account.effRights2);
    }
    // Each message goes to the receive row of its id, as the connection
    // hands a decoded message to the module that owns the row.
    static void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        unsigned count;
        const GcProtoModule* const* modules = GameProtoModules(&count);
        for (const std::vector<uint8_t>& m : msgs) {
            uint32_t id;
            memcpy(&id, m.data(), 4);
            bool found = false;
            for (unsigned i = 0; i < count && !found; ++i) {
                for (unsigned r = 0; r < modules[i]->recvCount && !found; ++r) {
                    const MsgRecvDef& row = modules[i]->recvs[r];
                    if (row.def[0] != id)
                        continue;
                    std::vector<uint8_t> room(MsgDefGetBytes(row.def, row.count, MSG_LARGE_FIELD_BYTES), 0);
                    memcpy(room.data(), m.data(), std::min(m.size(), room.size()));
                    row.dispatch(room.data(), nullptr);
                    found = true;
                }
            }
            ASSERT_TRUE(found) << "no receive row 0x" << std::hex << id;
        }
    }
    // What the client sent goes to the realm and its answers come back;
    // the messages sent.
    std::vector<std::vector<uint32_t>> Exchange() {
        std::vector<std::vector<uint32_t>> sent;
        sent.swap(m_sent);
        for (const std::vector<uint32_t>& words : sent) {
            std::vector<uint8_t> bytes(words.size() * 4);
            memcpy(bytes.data(), words.data(), bytes.size());
            Deliver(m_realm.Answer(words[0], bytes));
        }
        Pass();
        return sent;
    }
    FrameId Row(uint32_t dialog) const { return DialogGetFrame(m_view, dialog); }
    static uint32_t ListCopies(FrameId list, uint32_t skill) {
        uint32_t copies = 0;
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT, Value(skill), &copies);
        return copies;
    }
    static void Choose(FrameId list, uint32_t skill) {
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_SELECT, Value(skill), nullptr);
        GmCtlSkListEntryRec selection{};
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
        FrameNotify(list, GM_CTL_SKILL_LIST_NOTIFY_SELECTION, uintptr_t(&selection), nullptr);
    }
    static void Press(FrameId button) { FrameNotify(button, FRAME_NOTIFY_EX, 0, nullptr); }
    static uint32_t Owned(uint32_t skill) { return CharSkillInvGetCopies(CharCliCtx().skillBar, skill); }

    TestSkills m_realm;
    std::vector<std::vector<uint32_t>> m_sent;
};

TEST_F(GmSkRealmSessionTest, ACaptureAfterTheBossTeachesTheChosenSkill) {
    const TestSkillsFacts& f = m_realm.Facts();
    Deliver(m_realm.CaptureOffer());
    Pass();
    const FrameId w = Row(GM_WINDOW_SKILL_CAPTURE);
    ASSERT_TRUE(w) << "the realm's offer opens the window";
    const FrameId skills = FrameGetChild(w, GM_SK_CAPTURE_CODE_SKILLS);
    EXPECT_EQ(ListCopies(skills, 23), 1u);
    EXPECT_EQ(ListCopies(skills, 88), 1u);
    EXPECT_EQ(ListCopies(skills, 2626), 1u) << "a skill of a locked campaign is offered";
    EXPECT_EQ(ListCopies(skills, 5000), 0u) << "an id past the table is left out";
    EXPECT_EQ(TakeLog("offered skill 5000 has no table row").size(), 1u);
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(FrameGetChild(w, GM_SK_CAPTURE_CODE_STATUS)).c_str()),
              TextEncodeId(GM_SK_CAPTURE_TEXT_CHOOSE));
    EXPECT_FALSE(CtlFrameListIsEmpty(FrameGetChild(w, GM_SK_CAPTURE_CODE_BOSSES)));

    // The owned skill cannot be captured, nor one of a campaign the
    // account lacks, whose button says why; the one the character lacks
    // can.
    const FrameId capture = FrameGetChild(w, GM_SK_CAPTURE_CODE_CAPTURE);
    Choose(skills, 23);
    EXPECT_FALSE(FrameIsEnabled(capture));
    EXPECT_FALSE(FrameHasTooltip(capture));
    Choose(skills, 2626);
    EXPECT_FALSE(FrameIsEnabled(capture)) << "campaign 3 is not the account's";
    EXPECT_TRUE(FrameHasTooltip(capture)) << "the locked campaign's tip";
    Choose(skills, 88);
    EXPECT_TRUE(FrameIsEnabled(capture));
    EXPECT_FALSE(FrameHasTooltip(capture));
    Press(capture);
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x5b, 88}}));
    EXPECT_FALSE(Row(GM_WINDOW_SKILL_CAPTURE));
    EXPECT_EQ(Owned(88), 1u) << "the realm taught the captured skill";
    EXPECT_EQ(m_realm.Copies(88), 1u);

    // A second offer closed by its close box is refused, and the realm's
    // end of the offer finds no window.
    Deliver(m_realm.CaptureOffer());
    Pass();
    ASSERT_TRUE(Row(GM_WINDOW_SKILL_CAPTURE));
    FrameClose(Row(GM_WINDOW_SKILL_CAPTURE));
    Pass();
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x5a}}));
    EXPECT_FALSE(Row(GM_WINDOW_SKILL_CAPTURE));
    EXPECT_EQ(m_realm.Copies(f.captureSkills[0]), 1u) << "nothing more learned";
}

TEST_F(GmSkRealmSessionTest, ATrainersSkillGoesIntoTheChosenSlot) {
    const TestSkillsFacts& f = m_realm.Facts();
    Deliver(m_realm.PlaceOffer());
    Pass();
    const FrameId w = Row(GM_WINDOW_SKILL_PLACE);
    ASSERT_TRUE(w) << "the trainer's offer opens the window";
    EXPECT_FALSE(FrameGetChild(w, GM_SK_PLACE_CODE_LATER)) << "a skill the character lacks";
    // The realm's bar: its first two learned skills.
    auto slotSkill = [&](uint32_t slot) {
        return GmCtlSkImageGetState(FrameGetChild(w, GM_SK_PLACE_CODE_SLOT_FIRST + slot)).skill;
    };
    EXPECT_EQ(slotSkill(0), 1u);
    EXPECT_EQ(slotSkill(1), 23u);
    EXPECT_EQ(slotSkill(6), 0u);
    for (uint32_t slot : {3u, 6u}) {
        const FrameId icon = FrameGetChild(w, GM_SK_PLACE_CODE_SLOT_FIRST + slot);
        MouseDown(icon, 5, 5);
        MouseUp(icon, 5, 5);
    }
    ASSERT_EQ(GmSkPlaceGetChosenSlot(w), 6u);
    Press(FrameGetChild(w, GM_SK_PLACE_CODE_EQUIP));
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x3c, 6}}));
    uint32_t skill = 0, copy = 0;
    CharCliSkillGetHotkey(f.agent, 6, &skill, &copy);
    EXPECT_EQ(skill, f.placeSkill) << "the realm put it on the bar";
    EXPECT_EQ(Owned(f.placeSkill), 1u);

    // Offered again, now learned: closing puts it off (-1) and the bar
    // stays as it is.
    Deliver(m_realm.PlaceOffer());
    Pass();
    ASSERT_TRUE(Row(GM_WINDOW_SKILL_PLACE));
    EXPECT_TRUE(FrameGetChild(Row(GM_WINDOW_SKILL_PLACE), GM_SK_PLACE_CODE_LATER)) << "learned now";
    EXPECT_EQ(GmCtlSkImageGetState(FrameGetChild(Row(GM_WINDOW_SKILL_PLACE), GM_SK_PLACE_CODE_SLOT_FIRST + 6))
                  .skill,
              f.placeSkill)
        << "the icons show the realm's bar";
    FrameClose(Row(GM_WINDOW_SKILL_PLACE));
    Pass();
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x3c, 0xFFFFFFFF}}));
    CharCliSkillGetHotkey(f.agent, 6, &skill, &copy);
    EXPECT_EQ(skill, f.placeSkill);
}

TEST_F(GmSkRealmSessionTest, AnEliteTomeTeachesAnUnlockedEliteSkillAndIsTaken) {
    const TestSkillsFacts& f = m_realm.Facts();
    Deliver(m_realm.TomeOffer());
    Pass();
    const FrameId w = Row(GM_WINDOW_SKILL_TOME);
    ASSERT_TRUE(w) << "the tome in the backpack opens the window";
    const FrameId skills = FrameGetChild(w, GM_SK_TOME_CODE_SKILLS);
    // Unlocked elite skills of the primary profession only, of campaigns
    // the account has: 2626 (campaign 3) is left out.
    for (uint32_t skill : f.unlocked)
        EXPECT_EQ(ListCopies(skills, skill), (skill == 3 || skill == 20) ? 1u : 0u) << skill;
    Choose(skills, 20);
    // A skill learned meanwhile refills the list, which keeps the choice.
    Deliver({TestGameMsg(0xdb).U(3).U(1).Bytes()});
    GmCtlSkListEntryRec selection{};
    FrameSend(skills, GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
    EXPECT_EQ(selection.skillId, 20u);
    const FrameId use = FrameGetChild(w, GM_SK_TOME_CODE_USE);
    ASSERT_TRUE(FrameIsEnabled(use));
    Press(use);
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x6d, f.tome, 20}}));
    EXPECT_FALSE(Row(GM_WINDOW_SKILL_TOME));
    EXPECT_EQ(Owned(20), 1u) << "the realm taught it";
    EXPECT_FALSE(ItemCliIsInInventory(f.tome)) << "and took the tome";

    // A tome that leaves the backpack takes its window along.
    Deliver(m_realm.TomeOffer());
    Pass();
    ASSERT_TRUE(Row(GM_WINDOW_SKILL_TOME));
    Deliver({TestGameMsg(0x14c).U(f.inventory).U(f.tome).Bytes()});
    Pass();
    EXPECT_FALSE(Row(GM_WINDOW_SKILL_TOME));
}

// A learned skill dragged from the deck builder's list onto the bar's
// hotkey 2 in the outpost: the hotkey request goes out byte for byte, the
// realm keeps it and echoes the hotkey, and the bar shows it; a bar skill
// moved to an empty hotkey comes back as the realm's whole bar.
TEST_F(GmSkRealmSessionTest, ASkillDraggedFromTheDeckBuilderOntoTheBarIsEchoedByTheRealm) {
    const TestSkillsFacts& f = m_realm.Facts();
    constexpr uint32_t kSkill = 54, kHotkey = 2;
    FrameBroadcast(kDeckBuilderOpen, Value(f.agent), nullptr);
    Pass();
    const FrameId deck = Row(GM_WINDOW_DECK_BUILDER);
    ASSERT_TRUE(deck);
    const FrameId panel = FrameGetChild(deck, GM_DECK_CODE_SKILLS);
    const FrameId bar = FrameGetChild(panel, GM_DECK_PANEL_CODE_BAR);
    const FrameId slot = FrameGetChild(bar, kHotkey);
    ASSERT_TRUE(slot) << "the skill panel holds the bar";
    auto shown = [&](uint32_t hotkey) {
        return GmCtlSkImageGetState(FrameGetChild(FrameGetChild(bar, hotkey), GM_SK_SLOT_CODE_IMAGE)).skill;
    };
    EXPECT_EQ(shown(0), 1u) << "the realm's bar";
    EXPECT_EQ(shown(1), 23u);
    EXPECT_EQ(shown(kHotkey), 0u);

    // The list's entry of the skill starts the drag.
    const FrameId list = FrameGetChild(panel, GM_DECK_PANEL_CODE_LIST);
    // Its group starts closed (grouped by attribute): the player opens it,
    // and the entries show from the next layout.
    for (FrameId group = FrameGetRelative(GmCtlSkListGetGroups(list), FRAME_REL_FIRST_CHILD, 0); group;
         group = FrameGetRelative(GmCtlSkListGetGroups(list), FRAME_REL_NEXT_CHILD, group)) {
        uint32_t copies = 0;
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_COPY_COUNT, Value(kSkill), &copies);
        if (copies)
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED, Value(1), nullptr);
    }
    Pass();
    FrameId entry = 0;
    for (FrameId group = FrameGetRelative(GmCtlSkListGetGroups(list), FRAME_REL_FIRST_CHILD, 0); group && !entry;
         group = FrameGetRelative(GmCtlSkListGetGroups(list), FRAME_REL_NEXT_CHILD, group))
        entry = CtlFrameListGetItemFrameId(FrameGetChild(group, GM_CTL_SKILL_GROUP_CODE_ENTRIES), kSkill);
    ASSERT_TRUE(entry) << "skill 54 is listed";
    MouseDown(entry, 5, 5);
    ASSERT_TRUE(FrameIsDragActive());
    EXPECT_EQ(FrameGetDragSource(), entry);
    // Over the slot and let go there, as the mouse router does.
    const GmCtlSkDragData drag = {kSkill, f.agent, GM_CTL_SKILL_DRAG_NOT_FROM_BAR};
    int32_t result = 0;
    FrameDragRec rec = {5, 5, MOUSE_OP_DRAG_SKILL, &drag, 0, &result, 0, 0};
    FrameSendSys(slot, FRAME_MSG_DRAG_OVER, &rec, nullptr);
    ASSERT_EQ(result, GM_SK_DROP_TAKEN);
    FrameSendSys(slot, FRAME_MSG_DROP, &rec, nullptr);
    FrameDragCancel();
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x5c, f.agent, kHotkey, kSkill, 0}}));
    EXPECT_EQ(m_realm.BarSkill(kHotkey), kSkill) << "the realm keeps the bar";
    EXPECT_EQ(TakeLog("skill 54 copy 0 set in slot 2").size(), 1u);
    uint32_t skill = 0, copy = 0;
    CharCliSkillGetHotkey(f.agent, kHotkey, &skill, &copy);
    EXPECT_EQ(skill, kSkill);
    EXPECT_EQ(shown(kHotkey), kSkill) << "the slot shows the echoed hotkey";

    // The same skill onto its own hotkey is refused; in a combat area a
    // list skill is refused too, and nothing goes out.
    result = -1;
    FrameSendSys(slot, FRAME_MSG_DRAG_OVER, &rec, nullptr);
    EXPECT_EQ(result, GM_SK_DROP_REFUSED);
    // The bar's skill 23 dropped on the empty hotkey 6 moves there.
    const GmCtlSkDragData moved = {23, f.agent, 1};
    rec.data = &moved;
    result = -1;
    FrameSendSys(FrameGetChild(bar, 6), FRAME_MSG_DRAG_OVER, &rec, nullptr);
    ASSERT_EQ(result, GM_SK_DROP_TAKEN);
    FrameSendSys(FrameGetChild(bar, 6), FRAME_MSG_DROP, &rec, nullptr);
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x5f, f.agent, 23, 0, 6}}));
    EXPECT_EQ(m_realm.BarSkill(6), 23u);
    EXPECT_EQ(m_realm.BarSkill(1), 0u);
    EXPECT_EQ(shown(6), 23u) << "the realm's whole bar";
    EXPECT_EQ(shown(1), 0u);

    Deliver({TestGameMsg(0x198).U(kOwnPlayer).U(0).U(1).U(1).U(0).U(0).Bytes()});
    const GmCtlSkDragData other = {23, f.agent, GM_CTL_SKILL_DRAG_NOT_FROM_BAR};
    rec.data = &other;
    result = -1;
    FrameSendSys(FrameGetChild(bar, 5), FRAME_MSG_DRAG_OVER, &rec, nullptr);
    EXPECT_EQ(result, GM_SK_DROP_REFUSED);
    EXPECT_TRUE(Exchange().empty());
}

// The game view's heads-up bar shows the realm's bar of the controlled
// character; in the outpost a press on it opens the deck builder for the
// character, and a bar skill dropped on its empty hotkey moves there.
TEST_F(GmSkRealmSessionTest, TheHeadsUpBarShowsTheRealmsBarAndOpensTheDeckBuilder) {
    const TestSkillsFacts& f = m_realm.Facts();
    const FrameId hud = FrameGetChild(m_view, GM_SK_BAR_HUD_CODE);
    ASSERT_TRUE(hud) << "the view holds the bar";
    // The controlled agent as the view tells its elements (the test's view
    // world names none).
    uint32_t words[4] = {f.agent, 0, 0, 0};
    FrameSend(hud, GM_SK_BAR_MSG_SET_AGENT, words, nullptr);
    auto image = [&](uint32_t hotkey) {
        return GmCtlSkImageGetState(FrameGetChild(FrameGetChild(hud, hotkey), GM_SK_SLOT_CODE_IMAGE));
    };
    EXPECT_EQ(image(0).agent, f.agent);
    EXPECT_EQ(image(0).skill, 1u) << "the realm's bar";
    EXPECT_EQ(image(1).skill, 23u);
    EXPECT_EQ(image(2).skill, 0u);

    EXPECT_FALSE(Row(GM_WINDOW_DECK_BUILDER));
    MouseDown(FrameGetChild(hud, 0), 5, 5);
    Pass();
    EXPECT_FALSE(FrameIsDragActive()) << "the outpost's bar stands for the deck builder";
    ASSERT_TRUE(Row(GM_WINDOW_DECK_BUILDER));
    EXPECT_TRUE(Exchange().empty());

    const GmCtlSkDragData moved = {23, f.agent, 1};
    int32_t result = -1;
    FrameDragRec rec = {5, 5, MOUSE_OP_DRAG_SKILL, &moved, 0, &result, 0, 0};
    FrameSendSys(FrameGetChild(hud, 4), FRAME_MSG_DRAG_OVER, &rec, nullptr);
    ASSERT_EQ(result, GM_SK_DROP_TAKEN);
    FrameSendSys(FrameGetChild(hud, 4), FRAME_MSG_DROP, &rec, nullptr);
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x5f, f.agent, 23, 0, 4}}));
    EXPECT_EQ(m_realm.BarSkill(4), 23u);
    EXPECT_EQ(image(4).skill, 23u) << "the realm's whole bar";
    EXPECT_EQ(image(1).skill, 0u);
}

// The realm's character scene in a game map, on the heads-up bar: the
// activating slot, the skill that never recharges, adrenaline, and the slot
// holding a skill id above the table, which shows as an empty slot (no veil,
// no marks) with one log line; the hero's bar shows its disabled hotkeys and
// its pending use.
TEST_F(GmSkRealmSessionTest, TheHeadsUpBarShowsTheRealmsCharacterScene) {
    const TestSkillsFacts& f = m_realm.Facts();
    auto first = [](bool adrenaline, uint32_t after) {
        for (uint32_t s = after + 1; s < SKILLS; ++s)
            if ((ConstSkillGetData(s)->adrenaline != 0) == adrenaline)
                return s;
        return 0u;
    };
    TestCharModScene scene;
    scene.agent = f.agent;
    scene.skill = first(false, 0);
    scene.endlessSkill = first(false, scene.skill);
    scene.adrenalineSkill = first(true, 0);
    ASSERT_TRUE(scene.skill && scene.endlessSkill && scene.adrenalineSkill);
    // Half the adrenaline the skill needs: a half fill.
    const uint32_t needed = ConstSkillGetData(scene.adrenalineSkill)->adrenaline;
    scene.adrenaline = needed / 2;
    ASSERT_EQ(ConstSkillGetData(scene.beyondSkill), nullptr);
    LogQueue* log = LogQueueCreate(0);
    Deliver({TestGameMsg(0x198).U(kOwnPlayer).U(0).U(MISSION_MAP_GAME).U(1).U(0).U(0).Bytes()});
    Deliver(TestGameCharModScript(scene));
    const FrameId hud = FrameGetChild(m_view, GM_SK_BAR_HUD_CODE);
    ASSERT_TRUE(hud);
    auto show = [&](uint32_t agent) {
        uint32_t words[4] = {agent, 0, 0, 0};
        FrameSend(hud, GM_SK_BAR_MSG_SET_AGENT, words, nullptr);
        Pass();
    };
    auto image = [&](uint32_t hotkey) { return FrameGetChild(FrameGetChild(hud, hotkey), GM_SK_SLOT_CODE_IMAGE); };
    auto has = [&](uint32_t hotkey, uint32_t child) { return FrameGetChild(image(hotkey), child) != 0; };
    show(f.agent);
    EXPECT_EQ(GmCtlSkImageGetState(image(0)).skill, scene.skill);
    EXPECT_GT(GmCtlSkImageGetState(image(0)).recharge[1], 0.0f) << "the 30 s recharge";
    EXPECT_TRUE(has(1, GM_CTL_SK_CHILD_ACTIVATING));
    EXPECT_FALSE(has(0, GM_CTL_SK_CHILD_ACTIVATING));
    EXPECT_TRUE(std::isinf(GmCtlSkImageGetState(image(2)).recharge[0])) << "never recharges";
    EXPECT_TRUE(has(2, GM_CTL_SK_CHILD_RECHARGE));
    EXPECT_TRUE(has(3, GM_CTL_SK_CHILD_FILL)) << "adrenaline";
    EXPECT_FLOAT_EQ(GmCtlSkImageGetState(image(3)).fill, float(needed / 2) / float(needed));
    const GmCtlSkImageState beyond = GmCtlSkImageGetState(image(4));
    EXPECT_EQ(beyond.skill, 0u);
    EXPECT_EQ(beyond.frameKind, 8u) << "the empty look";
    for (uint32_t child : {GM_CTL_SK_CHILD_NOT_ALLOWED, GM_CTL_SK_CHILD_RECHARGE, GM_CTL_SK_CHILD_FILL,
                           GM_CTL_SK_CHILD_ACTIVATING, GM_CTL_SK_CHILD_PENDING, GM_CTL_SK_CHILD_HOTKEY_DISABLED})
        EXPECT_FALSE(has(4, child)) << "child " << child << " on the empty slot";
    unsigned lines = 0;
    for (const std::string& line : TestLogTake(log))
        lines += line.find("skill " + std::to_string(scene.beyondSkill)) != std::string::npos;
    EXPECT_EQ(lines, 1u);
    LogQueueDestroy(log);

    show(scene.heroAgent);
    EXPECT_FALSE(has(0, GM_CTL_SK_CHILD_HOTKEY_DISABLED));
    EXPECT_TRUE(has(1, GM_CTL_SK_CHILD_HOTKEY_DISABLED));
    EXPECT_TRUE(has(2, GM_CTL_SK_CHILD_HOTKEY_DISABLED));
    EXPECT_TRUE(has(0, GM_CTL_SK_CHILD_PENDING));
    EXPECT_FALSE(has(0, GM_CTL_SK_CHILD_ACTIVATING)) << "the hero's activation ended";
}

// The heads-up weapon bar over the real character and item clients: the
// key of weapon set 2 asks the server for set 1 word for word and lights its
// tile at once; the world's set selection (as the realm answers) makes it
// the current set, and the tile grows to its full size.
TEST_F(GmSkRealmSessionTest, TheKeyOfWeaponSet2SwitchesTheHeadsUpBarThroughTheServer) {
    const FrameId bar = FrameGetChild(m_view, GM_WEAPON_BAR_HUD_CODE);
    ASSERT_TRUE(bar) << "the view holds the weapon bar";
    for (uint32_t set = 0; set < GM_WEAPON_SETS; ++set)
        EXPECT_TRUE(FrameGetChild(bar, GmWeaponBarGetTileCode(set))) << "the preferences show set " << set;
    auto state = [&] {
        GmWeaponBarState s = {};
        FrameSend(bar, GM_WEAPON_BAR_MSG_GET_STATE, nullptr, &s);
        return s;
    };
    EXPECT_EQ(state().current, 0u);
    m_sent.clear();
    GmViewOnKeyAction(m_view, GM_WEAPON_ACTION_FIRST + 1, 0);
    EXPECT_EQ(m_sent, (std::vector<std::vector<uint32_t>>{{0x32, 1}}));
    EXPECT_EQ(state().highlighted, 1u);
    EXPECT_EQ(state().pending, 1u);
    Deliver({TestGameMsg(0x147).U(TestMerchant().Facts().inventory).U(1).Bytes()});
    EXPECT_EQ(state().current, 1u);
    EXPECT_EQ(state().pending, GM_WEAPON_NO_SET);
    FrameTickRec tick = {0.125f, 0.125f};
    FrameSendSys(bar, FRAME_MSG_TICK, &tick, nullptr);
    EXPECT_FLOAT_EQ(state().zoom[1], GM_WEAPON_ZOOM_ACTIVE);
    EXPECT_FLOAT_EQ(state().zoom[0], GM_WEAPON_ZOOM_INACTIVE);
}

// Key 1 in a game map over the real character client: the bar's first
// skill goes out as the five words {0x46, skill, copy, target, call} the
// realm reads (its own tests feed it the same words), and the realm's answer
// ends the pending use and leaves the slot recharging without end.
TEST_F(GmSkRealmSessionTest, Key1InAGameMapUsesTheSkillTheRealmLeavesRechargingWithoutEnd) {
    const TestSkillsFacts& f = m_realm.Facts();
    Deliver({TestGameMsg(0x198).U(kOwnPlayer).U(0).U(MISSION_MAP_GAME).U(1).U(0).U(0).Bytes()});
    const FrameId hud = FrameGetChild(m_view, GM_SK_BAR_HUD_CODE);
    ASSERT_TRUE(hud);
    uint32_t agent[4] = {f.agent, 0, 0, 0};
    FrameSend(hud, GM_SK_BAR_MSG_SET_AGENT, agent, nullptr);
    Pass();
    const FrameId image = FrameGetChild(FrameGetChild(hud, 0), GM_SK_SLOT_CODE_IMAGE);
    ASSERT_EQ(GmCtlSkImageGetState(image).skill, f.endlessSkill) << "the bar's first skill";
    const ConstSkillData* data = ConstSkillGetData(f.endlessSkill);
    ASSERT_TRUE(data);
    // Without a chosen target a skill that takes one takes the character.
    const uint32_t target = data->target ? f.agent : 0;
    // The player's character in the map, which the client controls.
    ASSERT_TRUE(CharCliAgentCreate(f.agent, 0x30000000 | kOwnPlayer));
    m_sent.clear();
    EXPECT_EQ(GmSkUseHotkey(f.agent, 0), 0u);
    EXPECT_TRUE(CharSkillBarIsPending(CharCliCtx().skillBar, f.agent, 0)) << "pending until the realm answers";
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x46, f.endlessSkill, 0, target, 0}}));
    EXPECT_FALSE(CharSkillBarIsPending(CharCliCtx().skillBar, f.agent, 0));
    EXPECT_TRUE(std::isinf(GmCtlSkImageGetState(image).recharge[0])) << "never recharges";
    EXPECT_TRUE(FrameGetChild(image, GM_CTL_SK_CHILD_RECHARGE));
    EXPECT_NE(GmSkUseHotkey(f.agent, 0), 0u) << "a skill recharging without end is not used again";
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(GmSkRealmSessionTest, TheDeckBuilderListsCopiesAndTakesASecondaryProfession) {
    const TestSkillsFacts& f = m_realm.Facts();
    FrameBroadcast(kDeckBuilderOpen, Value(f.agent), nullptr);
    Pass();
    const FrameId deck = Row(GM_WINDOW_DECK_BUILDER);
    ASSERT_TRUE(deck);
    const FrameId list = FrameGetChild(FrameGetChild(deck, GM_DECK_CODE_SKILLS), GM_DECK_PANEL_CODE_LIST);
    for (const auto& [skill, copies] : f.learned)
        EXPECT_EQ(ListCopies(list, skill), copies) << skill;
    uint32_t mayDrag = 0;
    FrameNotify(list, GM_CTL_SKILL_LIST_NOTIFY_MAY_DRAG, 0, &mayDrag);
    EXPECT_EQ(mayDrag, 1u) << "skills drag out in the outpost";

    // The realm offers professions 3 and 5 besides the primary.
    const FrameId professions = FrameGetChild(deck, GM_DECK_CODE_PROFESSIONS);
    ASSERT_TRUE(FrameIsEnabled(professions));
    uint32_t index = CtlDropListGetCount(professions);
    for (uint32_t i = 0; i < CtlDropListGetCount(professions); ++i)
        if (CtlDropListGetItemData(professions, i) == 5)
            index = i;
    ASSERT_LT(index, CtlDropListGetCount(professions)) << "profession 5 is offered";
    CtlDropListSelect(professions, index);
    FrameNotify(professions, CTL_DROPLIST_NOTIFY_SELECT, index, nullptr);
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x41, f.agent, 5}}));
    EXPECT_EQ(m_realm.Secondary(), 5u);
    EXPECT_EQ(CharProfGetSecondary(CharCliCtx().prof, f.agent), 5u) << "the realm's answer";
}

// The player's choice waits while the realm's hero is edited, whose list
// holds its own profession's unlocked skills, and comes back with the
// player; the hero's comes back with the hero.
TEST_F(GmSkRealmSessionTest, TheDeckBuilderRemembersTheChoiceOfThePlayerAndOfTheHero) {
    const TestSkillsFacts& f = m_realm.Facts();
    FrameBroadcast(kDeckBuilderOpen, Value(f.agent), nullptr);
    Pass();
    const FrameId deck = Row(GM_WINDOW_DECK_BUILDER);
    ASSERT_TRUE(deck);
    const FrameId list = FrameGetChild(FrameGetChild(deck, GM_DECK_CODE_SKILLS), GM_DECK_PANEL_CODE_LIST);
    auto selected = [&] {
        GmCtlSkListEntryRec selection{};
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
        return selection.skillId;
    };
    Choose(list, 23);
    GmDeckBuilderSetAgent(deck, f.heroAgent);
    EXPECT_EQ(ListCopies(list, 5), 1u) << "the hero's profession";
    EXPECT_EQ(ListCopies(list, 46), 1u);
    EXPECT_EQ(ListCopies(list, 23), 0u) << "the player's own";
    Choose(list, 46);
    GmDeckBuilderSetAgent(deck, f.agent);
    EXPECT_EQ(selected(), 23u);
    GmDeckBuilderSetAgent(deck, f.heroAgent);
    EXPECT_EQ(selected(), 46u);
}

// A realm that offers nothing for capture: the window says so and only the
// refusal goes out.
TEST_F(GmSkRealmSessionTest, AnOfferWithoutSkillsOnlyRefuses) {
    TestSkillsFacts facts;
    facts.captureSkills = {};
    m_realm = TestSkills(facts);
    Deliver(m_realm.Enter());
    Deliver(m_realm.CaptureOffer());
    Pass();
    const FrameId w = Row(GM_WINDOW_SKILL_CAPTURE);
    ASSERT_TRUE(w);
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(FrameGetChild(w, GM_SK_CAPTURE_CODE_STATUS)).c_str()),
              TextEncodeId(GM_SK_CAPTURE_TEXT_NONE_OFFERED));
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(w, GM_SK_CAPTURE_CODE_CAPTURE)));
    Press(FrameGetChild(w, GM_SK_CAPTURE_CODE_REFUSE));
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x5a}}));
}

// A skill the realm teaches while the offer is open (as a trainer's would
// come) turns owned there and can no longer be captured.
TEST_F(GmSkRealmSessionTest, ASkillLearnedWhileTheOfferIsOpenCannotBeCaptured) {
    Deliver(m_realm.CaptureOffer());
    Pass();
    const FrameId w = Row(GM_WINDOW_SKILL_CAPTURE);
    ASSERT_TRUE(w);
    const FrameId skills = FrameGetChild(w, GM_SK_CAPTURE_CODE_SKILLS);
    Choose(skills, 88);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(w, GM_SK_CAPTURE_CODE_CAPTURE)));
    Deliver({TestGameMsg(0xdb).U(88).U(1).Bytes()});
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(w, GM_SK_CAPTURE_CODE_CAPTURE)));
    GmCtlSkListEntryRec selection{};
    FrameSend(skills, GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
    EXPECT_EQ(selection.skillId, 88u) << "still chosen, now owned";
    EXPECT_EQ(selection.flags, GM_SK_CAPTURE_OWNED_FLAGS);
}

// Entered as a combat area (the map information's kind 1), the deck builder
// lets no skill out and keeps the profession list shut, with its notice;
// with the bar rows chosen (preference flag 12 off) it shows them.
TEST_F(GmSkRealmSessionTest, InACombatAreaTheDeckBuilderEditsNothing) {
    const TestSkillsFacts& f = m_realm.Facts();
    Deliver({TestGameMsg(0x198).U(kOwnPlayer).U(0).U(1).U(1).U(0).U(0).Bytes()});
    PrefSetFlag(GM_DECK_PREF_SHOW_LIST, 0);
    FrameBroadcast(kDeckBuilderOpen, Value(f.agent), nullptr);
    Pass();
    const FrameId deck = Row(GM_WINDOW_DECK_BUILDER);
    ASSERT_TRUE(deck);
    const FrameId panel = FrameGetChild(deck, GM_DECK_CODE_SKILLS);
    uint32_t mayDrag = 1;
    FrameNotify(FrameGetChild(panel, GM_DECK_PANEL_CODE_LIST), GM_CTL_SKILL_LIST_NOTIFY_MAY_DRAG, 0,
                &mayDrag);
    EXPECT_EQ(mayDrag, 0u);
    EXPECT_FALSE(FrameIsEnabled(FrameGetChild(deck, GM_DECK_CODE_PROFESSIONS)));
    ASSERT_TRUE(FrameGetChild(panel, GM_DECK_PANEL_CODE_NO_EDITING));
    EXPECT_TRUE(FrameIsShown(FrameGetChild(panel, GM_DECK_PANEL_CODE_BAR_ROWS)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(panel, GM_DECK_PANEL_CODE_LIST)));
}

}  // namespace
