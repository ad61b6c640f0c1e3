// The mercenary roster against the test realm, over the real character and
// account clients: the realm's slot counts and hero records fill the
// picker, a hire into a free slot and the dismissal of its mercenary go out
// byte for byte, and the realm's answers reach the hero's pool record while
// the roster's slots follow.
#include "Game/Ui/Game/GmMercenaryRoster.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharReq.h"
#include "Game/Const/ConstChar.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Proto/GameProto.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/GmNameConfirm.h"
#include "Net/Msg/MsgDef.h"
#include "Tools/TestRealm/TestGameSkills.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* kPlayer = u"Brannoc Vell";

std::vector<std::vector<uint32_t>>* s_sent = nullptr;

void Tap(const void* msg, unsigned bytes) {
    const auto* words = static_cast<const uint32_t*>(msg);
    s_sent->emplace_back(words, words + bytes / 4);
}

TestSkillsFacts RealmFacts() {
    // Three slots of two kinds; slot 1 holds another character's copy.
    TestSkillsFacts f;
    f.mercenaryCounts[0] = 2;
    f.mercenaryCounts[1] = 1;
    return f;
}

class GmMercenaryRealmTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_sent = &m_sent;
        CharProtoSetSendTap(Tap);
        CharCliStart();
        AccountCliReset();
        MissionCliSetAccountName(kPlayer);
        // The requests apply the hire to the local pool record as the
        // client's own modules do; the look takes the player's name.
        CharReqWorld req;
        CharModFillReqWorld(&req);
        CharReqSetWorld(req);
        CharCliWorld world = CharCliGetWorld();
        world.ownAccountName = MissionCliGetAccountName;
        CharCliSetWorld(world);
        GmMercenarySetWorld(nullptr);
        m_parent = MakeParent({0, 0}, {900, 900});
        // What the realm says of the account's mercenaries at the entry.
        std::vector<std::vector<uint8_t>> mercenaries;
        for (auto& m : m_realm.Enter())
            if (Id(m) == 0x0f || Id(m) == 0x73)
                mercenaries.push_back(m);
        Deliver(mercenaries);
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        GmMercenarySetWorld(nullptr);
        CharCliSetWorld(CharCliWorld{});
        CharReqSetWorld(CharReqWorld{});
        MissionCliContextReset();
        AccountCliReset();
        CharCliStop();
        CharProtoSetSendTap(nullptr);
        s_sent = nullptr;
        CtlTest::TearDown();
    }
    static uint32_t Id(const std::vector<uint8_t>& m) {
        uint32_t id = 0;
        memcpy(&id, m.data(), std::min<size_t>(4, m.size()));
        return id;
    }
    // Each message goes to the receive row of its id, as the connection
    // hands a decoded message to the module that owns the row.
    static void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        unsigned count;
        const GcProtoModule* const* modules = GameProtoModules(&count);
        for (const std::vector<uint8_t>& m : msgs) {
            const uint32_t id = Id(m);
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
            if (TestSkills::IsRequest(words[0]))
                Deliver(m_realm.Answer(words[0], bytes));
        }
        Pass();
        return sent;
    }
    FrameId Open() { return Make(m_parent, GmMercenaryRosterProc, 0, 1, {0, 0}, {800, 600}); }
    static void Click(FrameId frame) { FrameNotify(frame, CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    static void Choose(FrameId window, uint32_t slot) {
        FrameNotify(FrameGetChild(window, GM_MERC_CHILD_PICKER), GM_MERC_NOTIFY_CHOSEN, slot, nullptr);
    }
    static std::u16string Name(uint32_t slot) { return GmMercenaryOfSlot(slot).name; }
    static bool Disabled(uint32_t slot) {
        return CharHeroIsDisabled(CharCliCtx().heroes, ConstCharGetMercenaryHero(slot));
    }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_items;
    TestSkills m_realm{RealmFacts()};
    std::vector<std::vector<uint32_t>> m_sent;
    FrameId m_parent = 0;
};

TEST_F(GmMercenaryRealmTest, AHireFillsAFreeSlotAndItsDismissalFreesIt) {
    const uint32_t hero = ConstCharGetMercenaryHero(0);
    const FrameId window = Open();
    GmMercenaryRosterState s = GmMercenaryRosterGetState(window);
    EXPECT_EQ(s.slots, 3u) << "the realm's counts of kinds 119 and 120";
    EXPECT_EQ(s.selected, 0);
    EXPECT_TRUE(s.hireEnabled) << "slot 0 is free";
    EXPECT_FALSE(s.dismissEnabled);
    EXPECT_TRUE(GmMercenaryOfSlot(1).occupied);
    EXPECT_EQ(Name(1), RealmFacts().mercenaryName);
    EXPECT_FALSE(GmMercenaryOfSlot(2).occupied);

    // The hire with chatter 2: the request, and the realm enables the hero
    // the client disabled while it asked.
    for (int i = 0; i < 2; ++i)
        FrameNotify(FrameGetChild(window, GM_MERC_CHILD_CHATTER), UI_SPINNER_NOTIFY_UP, 0, nullptr);
    Click(FrameGetChild(window, GM_MERC_CHILD_HIRE));
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x56, hero, 3}}));
    EXPECT_TRUE(m_realm.MercenaryFilled(0));
    EXPECT_FALSE(Disabled(0)) << "the realm's answer reached the pool record";
    EXPECT_TRUE(GmMercenaryOfSlot(0).occupied);
    EXPECT_EQ(Name(0), kPlayer);
    s = GmMercenaryRosterGetState(window);
    EXPECT_EQ(s.selected, 0);
    EXPECT_EQ(s.infoText, uint32_t(GM_MERCENARY_TEXT_NAMED));
    EXPECT_FALSE(s.hireShown);
    EXPECT_TRUE(s.dismissEnabled);
    // The player's copy serves now: the other free slot cannot take it.
    Choose(window, 2);
    s = GmMercenaryRosterGetState(window);
    EXPECT_EQ(s.infoText, uint32_t(GM_MERCENARY_TEXT_NAME_TAKEN));
    EXPECT_FALSE(s.hireEnabled);

    // The dismissal after the name and OK: the request, the slot freed on
    // both sides and the hero left disabled.
    Choose(window, 0);
    Click(FrameGetChild(window, GM_MERC_CHILD_DISMISS));
    const FrameId confirm = FrameGetChild(window, GM_MERC_CHILD_CONFIRM);
    ASSERT_TRUE(confirm);
    const FrameId edit = FrameGetChild(confirm, GM_NAME_CONFIRM_CODE_EDIT);
    CtlEditSetText(edit, kPlayer);
    FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    FrameSend(FrameGetChild(confirm, GM_NAME_CONFIRM_CODE_OK), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    Pass();
    EXPECT_EQ(Exchange(), (std::vector<std::vector<uint32_t>>{{0x56, hero, 0}}));
    EXPECT_FALSE(m_realm.MercenaryFilled(0));
    EXPECT_TRUE(Disabled(0));
    EXPECT_FALSE(GmMercenaryOfSlot(0).occupied);
    s = GmMercenaryRosterGetState(window);
    EXPECT_EQ(s.selected, 0);
    EXPECT_EQ(s.infoText, uint32_t(GM_MERCENARY_TEXT_EMPTY));
    EXPECT_TRUE(s.hireEnabled);
    EXPECT_FALSE(s.dismissEnabled);
    Choose(window, 2);
    EXPECT_TRUE(GmMercenaryRosterGetState(window).hireEnabled) << "the player's name serves no more";
    EXPECT_TRUE(GmMercenaryOfSlot(1).occupied) << "the other mercenary stays";
}

}  // namespace
