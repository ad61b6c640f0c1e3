// A guild session against the test realm's guild: the realm's entry fills
// the guild window; the player promotes, demotes and removes members from
// the roster's menus, is refused an invitation, edits the message of the
// day and accepts the alliance invitation; each request goes to the realm,
// whose answers come back through the guild client, and each result text
// is checked.
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Game/Guild/GuildAllianceModel.h"
#include "Game/Ui/Game/Guild/GuildAlliancePage.h"
#include "Game/Ui/Game/Guild/GuildInvitations.h"
#include "Game/Ui/Game/Guild/GuildRosterModel.h"
#include "Game/Ui/Game/Guild/GuildRosterPage.h"
#include "Game/Ui/Game/Guild/GuildStatusPage.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/Game/Guild/GuildWindow.h"
#include "Tools/TestRealm/TestWorldGuild.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char16_t* PlayerName() {
    return u"Aria Swift";
}

class GuildRealmSessionTest : public GuildWinTest {
protected:
    void SetUp() override {
        GuildWinTest::SetUp();
        GuildCliWorld world;
        world.characterName = PlayerName;
        GuildCliSetWorld(world);
        m_host = MakeParent({0, 0}, {800, 600});
    }
    void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        for (const std::vector<uint8_t>& m : msgs)
            GuildProtoDispatch(m.data());
    }
    // What the client sent goes to the realm, and the realm's answers come
    // back; the ids of the requests sent.
    std::vector<uint32_t> Exchange() {
        std::vector<uint32_t> ids;
        for (const std::vector<uint32_t>& words : TakeSent()) {
            std::vector<uint8_t> bytes(words.size() * 4);
            memcpy(bytes.data(), words.data(), bytes.size());
            ids.push_back(words[0]);
            Deliver(m_realm.Answer(words[0], bytes));
        }
        return ids;
    }
    FrameId Page(uint32_t page) {
        return CtlPageGetPageFrame(FrameGetChild(FrameGetChild(m_window, GUILD_WINDOW_CODE_CONTENT), GUILD_NAV_CODE_PAGES),
                                   int32_t(page));
    }
    FrameId Roster() { return GuildRosterPageGetList(Page(GUILD_PAGE_ROSTER)); }
    uint32_t RankShown(const char16_t* name) {
        const GuildMember* m = GuildCliFindMember(name);
        if (!m)
            return 0;
        for (const GuildRosterCategory& c : GuildMemberListGetModel(Roster())->Categories())
            for (const GuildRosterEntry& e : c.entries)
                if (e.memberId == m->slot)
                    return c.rank;
        return 0;
    }
    // Chooses a menu item on a member's entry and confirms it.
    void Choose(const char16_t* name, uint32_t item) {
        const FrameId entry = GuildMemberListGetEntry(Roster(), GuildCliFindMember(name)->slot);
        ASSERT_NE(entry, 0u);
        FrameNotify(FrameGetChild(entry, GUILD_ENTRY_CODE_MENU), UI_CTL_DROP_MENU_NOTIFY_CHOSEN, item, nullptr);
        const FrameId confirm = FrameGetChild(entry, GUILD_ENTRY_CODE_CONFIRM);
        ASSERT_NE(confirm, 0u);
        FrameNotify(confirm, DLG_MSG_NOTIFY_YES, 0, nullptr);
    }
    TestWorldGuild m_realm;
    FrameId m_host = 0, m_window = 0;
};

TEST_F(GuildRealmSessionTest, ThePlayerRunsTheGuildThroughTheRealm) {
    Deliver(m_realm.Enter());
    m_window = Make(m_host, GuildWindowProc, 0, 33, {10, 10}, {500, 500});
    Pass();
    ASSERT_NE(Roster(), 0u);
    EXPECT_EQ(RankShown(u"Corin Vale"), 4u);
    EXPECT_EQ(RankShown(u"Jory Quill"), 1u);
    // Offline members: 50 minutes before 3 hours.
    const GuildRosterModel* model = GuildMemberListGetModel(Roster());
    std::vector<std::u16string> members;
    for (const GuildRosterCategory& c : model->Categories())
        if (c.rank == 3)
            for (const GuildRosterEntry& e : c.entries)
                members.push_back(GuildCliGetMember(e.memberId)->displayName);
    EXPECT_EQ(members, (std::vector<std::u16string>{u"Dessa Moor", u"Fenn Rook", u"Ilse Brand"}));
    // The history's events are coded texts the window can show.
    ASSERT_EQ(GuildCliGetEventCount(), 2u);
    EXPECT_TRUE(TextValidateCoded(GuildCliGetEvent(0)->eventText));
    TakeShown();

    struct Step {
        const char16_t* member;
        uint32_t item, request, successText, rankAfter;
    };
    const Step steps[] = {
        {u"Dessa Moor", GUILD_TRANSACTION_DEMOTE, 0xbd, 1851, 4},   // a member becomes an officer
        {u"Corin Vale", GUILD_TRANSACTION_PROMOTE, 0xb3, 1836, 3},  // an officer becomes a member
        {u"Fenn Rook", GUILD_TRANSACTION_REMOVE_MEMBER, 0xba, 1849, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.request);
        Choose(s.member, s.item);
        EXPECT_EQ(Exchange(), std::vector<uint32_t>{s.request});
        EXPECT_EQ(TakeShown(),
                  std::vector<std::u16string>{GuildTestChat(TextEncode(s.successText, {TextParam::Str(7, s.member)}))});
        EXPECT_EQ(RankShown(s.member), s.rankAfter);
    }
    EXPECT_EQ(GuildTransactionPendingCount(), 0u);

    // The realm refuses to invite a character that is already a member.
    const FrameId edit = GuildMemberListGetInviteEdit(Roster(), 1);
    ASSERT_NE(edit, 0u);
    CtlEditSetText(FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_EDIT), u"Dessa Moor");
    FrameNotify(FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_EDIT), CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    FrameNotify(FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_BUTTON), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    FrameNotify(FrameGetChild(edit, GUILD_INVITE_EDIT_CODE_CONFIRM), DLG_MSG_NOTIFY_YES, 0, nullptr);
    EXPECT_EQ(Exchange(), std::vector<uint32_t>{0xb5});
    EXPECT_EQ(TakeShown(), std::vector<std::u16string>{GuildTestBox(TextEncode(633, {TextParam::Str(7, u"Dessa Moor")}))});

    // The message of the day, set by the officer, is edited by the player
    // and echoed by the realm with the player as its author.
    EXPECT_EQ(std::u16string(GuildCliGetMotdAuthor()), u"Corin Vale");
    const FrameId motd = FrameGetChild(Page(GUILD_PAGE_STATUS), GUILD_STATUS_CODE_MOTD);
    FrameNotify(FrameGetChild(motd, GUILD_MOTD_CODE_EDIT_BTN), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    CtlEditSetText(FrameGetChild(motd, GUILD_MOTD_CODE_EDIT), u"Drill at noon.");
    FrameNotify(FrameGetChild(motd, GUILD_MOTD_CODE_SUBMIT), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(Exchange(), std::vector<uint32_t>{0xbe});
    EXPECT_EQ(std::u16string(GuildCliGetMotd()), u"Drill at noon.");
    EXPECT_EQ(std::u16string(GuildCliGetMotdAuthor()), PlayerName());
    TakeShown();

    // The alliance invitation is accepted: Thornwake leads the alliance.
    const FrameId alliance = Page(GUILD_PAGE_ALLIANCE);
    const FrameId invites = FrameGetChild(alliance, GUILD_ALLIANCE_CODE_INVITES);
    ASSERT_NE(invites, 0u);
    uint32_t position = 0, slot = 0;
    while (const GuildInvitation* inv = GuildCliNextInvitation(&position))
        if (inv->kind == GUILD_INVITE_ALLIANCE)
            slot = inv->slot;
    ASSERT_NE(slot, 0u);
    FrameNotify(GuildInvitationListGetEntry(invites, slot), GUILD_INVITE_NOTIFY_ACTIVATE, slot, nullptr);
    EXPECT_EQ(Exchange(), std::vector<uint32_t>{0xb6});
    EXPECT_EQ(TakeShown(),
              std::vector<std::u16string>{GuildTestChat(TextEncode(1846, {TextParam::Str(7, u"Thornwake")}))});
    EXPECT_TRUE(m_realm.Allied());
    EXPECT_EQ(FrameGetChild(alliance, GUILD_ALLIANCE_CODE_INVITES), 0u);
    EXPECT_EQ(GuildAllianceLeader(), m_realm.Facts().allyGuild);
    const GuildAllianceModel* allied = GuildAlliancePageGetModel(alliance);
    ASSERT_NE(allied, nullptr);
    ASSERT_FALSE(allied->Categories().empty());
    EXPECT_EQ(allied->Categories().front().state, uint32_t(GUILD_ALLIANCE_LEADER));
    EXPECT_EQ(allied->Categories().front().items.front().guildId, m_realm.Facts().allyGuild);
}

// Requests built by hand, as from a client that skipped its own checks:
// the realm answers each with its own decision.
TEST(GuildRealmRightsTest, TheRealmDecidesRanksOnItsOwnSide) {
    TestWorldGuild realm;
    realm.Enter();
    struct Case {
        uint32_t request;
        const char16_t* name;
        uint32_t code;
    };
    const Case cases[] = {
        {0xba, u"Nobody", 26},
        {0xbd, u"Ilse Brand", 0},
        {0xb8, u"Dessa Moor", 26},  // a member is no guest
        {0xb4, u"Corin Vale", 0},   // the player hands over the lead and is an officer now
        {0xb3, u"Ilse Brand", 25},  // only the leader makes an officer a member
        {0xba, u"Corin Vale", 26},  // nobody at or above the player's rank
        {0xbd, u"Fenn Rook", 0},    // an officer makes a member an officer
        {0xbc, u"", 25},
        {0xc0, u"", 0xFFFFFFFF},    // not a guild request: no answer
    };
    uint32_t transaction = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        std::vector<uint8_t> request(8 + 40, 0);
        const uint32_t head[2] = {c.request, ++transaction};
        memcpy(request.data(), head, sizeof head);
        memcpy(request.data() + 8, c.name, std::char_traits<char16_t>::length(c.name) * 2);
        const auto answers = realm.Answer(c.request, request);
        if (c.code == 0xFFFFFFFF) {
            EXPECT_TRUE(answers.empty());
            continue;
        }
        ASSERT_FALSE(answers.empty());
        uint32_t result[3] = {};
        ASSERT_GE(answers.back().size(), sizeof result);
        memcpy(result, answers.back().data(), sizeof result);
        EXPECT_EQ(result[0], 0x131u);
        EXPECT_EQ(result[1], transaction);
        EXPECT_EQ(result[2], c.code);
    }
    EXPECT_EQ(realm.Roster().at(u"Fenn Rook").rank, 4u);
    EXPECT_EQ(realm.Roster().at(u"Corin Vale").rank, 5u);
    // A request cut short is refused, never read past its end.
    const auto cut = realm.Answer(0xba, {0xba, 0, 0, 0});
    ASSERT_EQ(cut.size(), 1u);
}

}  // namespace
