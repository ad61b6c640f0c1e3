// The friends list against the test realm: the live network client logs in
// to the realm's authentication server, whose login answer carries the
// account's friends; the friend module hears the posted records as the game
// does (its handler registered before the login, as the game frame does it),
// and the list's groups, add boxes and typed names are the window's own
// decisions over the module. The realm's flickering friend goes offline and
// online at once whenever the client sets its own status; the person
// notifications hear the module's changes as the game view feeds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/FrameTestUtil.h"
#include "Game/Friend/Friend.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Ui/Game/Friends/GmFriendsList.h"
#include "Game/Ui/Game/Friends/GmFriendsModel.h"
#include "Game/Ui/Game/Friends/GmPerson.h"

namespace {

const char16_t kFlicker[] = u"Brannoc Vell";
const char16_t kFlickerCharacter[] = u"BRANNOC VELL";  // differs only in case
const char16_t kShunned[] = u"Ysolde Marr";
const char16_t kHundredth[] = u"Hundredth Pal";
const char16_t kLastWord[] = u"Closing Word";

// Names of the friends that fill the list: "Comrade " and two letters.
std::u16string FillerName(uint32_t n) {
    return u"Comrade " + std::u16string(1, char16_t(u'A' + n / 26)) + char16_t(u'a' + n % 26);
}

uint32_t GroupOf(const char16_t name[]) {
    const FriendEntry* entry = FriendFindByFriendName(name);
    uint32_t group = 99;
    if (!entry || !GmFriendsGroupOf(*entry, &group))
        return 99;
    return group;
}

bool Typed(uint32_t group, const std::u16string& text) {
    char16_t name[FRIEND_NAME_CHARS + 1] = {};
    text.copy(name, FRIEND_NAME_CHARS);
    return GmFriendsAddTyped(group, name);
}

// What the scenario saw, checked once the run is over.
struct Seen {
    bool statusUnknownAtStart = false, itemAtStart = true;
    bool listed = false;  // both records arrived with their status
    uint32_t flickerGroup = 99, shunnedGroup = 99;
    GmFriendsNameText nameText{};
    uint32_t personAfterList = 99;
    std::vector<uint32_t> flickerGroups;  // at each of its status changes after the list
    uint32_t personAfterFlicker = 0;
    std::vector<PersonPending> pending;
    uint32_t personAfterSecondFlicker = 0;
    float offlineDue = 0;
    bool blanksTaken = true, typedTaken = false;
    uint32_t shunnedGroupAfterTyping = 99;
    bool boxAt99 = false, boxAt100 = true, boxAfterRemoval = false;
    bool hundredthGone = false;
    // The window's connection test and the state record it waits for.
    bool loggedInAtStart = true;
    std::vector<uint32_t> loginStates;
    bool loggedInAtState = false;
};

enum class Phase { List, Flicker, Flicker2, Move, Fill, Hundredth, Removal, Closing };

TEST(GmFriendsRealm, TheAccountsFriendsMoveBetweenGroupsAndTheAddBoxFollowsTheCount) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    std::vector<TestRealmFriend> friends(2);
    friends[0].name = kFlicker;
    friends[0].character = kFlickerCharacter;
    friends[0].flickers = true;
    friends[1].name = kShunned;
    friends[1].character = kShunned;
    friends[1].category = FRIEND_CATEGORY_IGNORED;
    TestAuthServerSetFriends(realm.Auth(), friends);

    Seen seen;
    Phase phase = Phase::List;
    uint32_t flickerChanges = 0, hundredthId = 0;
    bool done = false;
    const uint8_t friendBox = GmFriendsGroupGetDef(FRIENDS_GROUP_ONLINE).flags;

    // The scenario moves on with the module's broadcasts, which come after
    // it has taken each record in.
    auto onChange = [&](uint32_t msg, void* data) {
        if (msg == UI_MSG_FRIEND_CHANGED)
            PersonOnFriendChanged(*static_cast<const FriendChange*>(data));
        const FriendEntry* flicker = FriendFindByFriendName(kFlicker);
        const FriendEntry* shunned = FriendFindByFriendName(kShunned);
        switch (phase) {
            case Phase::List:
                if (!flicker || !shunned || flicker->status == FRIEND_STATUS_UNKNOWN ||
                    shunned->status == FRIEND_STATUS_UNKNOWN)
                    return;
                seen.listed = true;
                seen.flickerGroup = GroupOf(kFlicker);
                seen.shunnedGroup = GroupOf(kShunned);
                seen.nameText = GmFriendsEntryNameText(*flicker, seen.flickerGroup);
                seen.personAfterList = PersonCount();
                phase = Phase::Flicker;
                FriendSetStatus(FRIEND_STATUS_ONLINE);
                return;
            case Phase::Flicker:
            case Phase::Flicker2:
                if (msg != UI_MSG_FRIEND_CHANGED ||
                    StrCmp(static_cast<const FriendChange*>(data)->entry.friendName, kFlicker))
                    return;
                seen.flickerGroups.push_back(GroupOf(kFlicker));
                if (++flickerChanges == 2) {
                    seen.personAfterFlicker = PersonCount();
                    for (uint32_t i = 0; i < PersonCount(); ++i)
                        seen.pending.push_back(PersonGet(i));
                    // Logged out and in again within the delay: the same two.
                    phase = Phase::Flicker2;
                    FriendSetStatus(FRIEND_STATUS_ONLINE);
                } else if (flickerChanges == 4) {
                    seen.personAfterSecondFlicker = PersonCount();
                    seen.offlineDue = PersonCount() ? PersonGet(0).secondsUntilDispatch : 0;
                    phase = Phase::Move;
                    seen.blanksTaken = Typed(FRIENDS_GROUP_ONLINE, u"     ");
                    seen.typedTaken = Typed(FRIENDS_GROUP_ONLINE, u"  ysolde   MARR ");
                }
                return;
            case Phase::Move:
                if (!shunned || shunned->category != FRIEND_CATEGORY_FRIEND)
                    return;
                seen.shunnedGroupAfterTyping = GroupOf(kShunned);
                phase = Phase::Fill;
                for (uint32_t n = FriendGetCategoryCount(FRIEND_CATEGORY_FRIEND); n < FRIENDS_MAX_FRIENDS - 1; ++n)
                    FriendAdd(FillerName(n).c_str(), FillerName(n).c_str(), FRIEND_CATEGORY_FRIEND);
                return;
            case Phase::Fill:
                if (FriendGetCategoryCount(FRIEND_CATEGORY_FRIEND) < FRIENDS_MAX_FRIENDS - 1)
                    return;
                seen.boxAt99 = GmFriendsAddBoxEnabled(friendBox);
                phase = Phase::Hundredth;
                FriendAdd(kHundredth, kHundredth, FRIEND_CATEGORY_FRIEND);
                return;
            case Phase::Hundredth:
                if (msg != UI_MSG_FRIEND_ADDED || !FriendFindByFriendName(kHundredth))
                    return;
                seen.boxAt100 = GmFriendsAddBoxEnabled(friendBox);
                hundredthId = FriendFindByFriendName(kHundredth)->friendId;
                phase = Phase::Removal;
                FriendRemove(hundredthId);
                return;
            case Phase::Removal:
                if (msg != UI_MSG_FRIEND_REMOVED || *static_cast<const uint32_t*>(data) != hundredthId)
                    return;
                seen.hundredthGone = !FriendFindByFriendName(kHundredth);
                seen.boxAfterRemoval = GmFriendsAddBoxEnabled(friendBox);
                // One more answer ends the run: the scenario hears its record.
                phase = Phase::Closing;
                FriendAdd(kLastWord, kLastWord, FRIEND_CATEGORY_IGNORED);
                done = true;
                return;
            case Phase::Closing:
                return;
        }
    };

    const bool ended = GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(realm.Config()));
            FrameRootCreate();
            const FrameId listener = FrameCreate(0, 0, 3, FrameTestProc(2), 0, nullptr);
            for (uint32_t msg : {UI_MSG_FRIEND_ADDED, UI_MSG_FRIEND_REMOVED, UI_MSG_FRIEND_CHANGED})
                FrameRegisterMsg(listener, msg);
            FrameTestHandlerOf(2) = [&](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
                if (hdr.msgId == UI_MSG_FRIEND_ADDED || hdr.msgId == UI_MSG_FRIEND_REMOVED ||
                    hdr.msgId == UI_MSG_FRIEND_CHANGED)
                    onChange(hdr.msgId, data);
                return 0;
            };
            PersonContextCreate();
            // As the game frame does when it is made: before the login.
            FriendStartGame();
            uint32_t item = 99;
            seen.statusUnknownAtStart = FriendGetStatus() == FRIEND_STATUS_UNKNOWN;
            seen.itemAtStart = GmFriendsStatusItemOf(FriendGetStatus(), &item);
            seen.loggedInAtStart = NetGameClientIsLoggedIn();
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN_STATE && event.data.size() == 4) {
                seen.loginStates.push_back(ByteGetLe32(event.data.data()));
                seen.loggedInAtState = NetGameClientIsLoggedIn();
            }
            if (!done)
                return false;
            FriendEndGame();
            PersonContextDestroy();
            FrameRootDestroy();
            return true;
        });
    FrameTestHandlerOf(2) = nullptr;
    EXPECT_TRUE(ended) << "the scenario did not reach its end";
    if (!ended) {
        FriendReset();
        PersonContextDestroy();
    }

    // The window shows its reconnect line until the login state record
    // (event 43, 1: logged in) arrives; the realm's login sends it once.
    EXPECT_FALSE(seen.loggedInAtStart);
    EXPECT_EQ(seen.loginStates, (std::vector<uint32_t>{1}));
    EXPECT_TRUE(seen.loggedInAtState);
    EXPECT_EQ(uint32_t(NET_EVENT_LOGIN_STATE), FRIENDS_EVENT_LOGIN_STATE);

    EXPECT_TRUE(seen.statusUnknownAtStart);
    EXPECT_FALSE(seen.itemAtStart) << "an unknown own status selects nothing";
    ASSERT_TRUE(seen.listed) << "the list sent with the login reached the module";
    EXPECT_EQ(seen.flickerGroup, FRIENDS_GROUP_ONLINE);
    EXPECT_EQ(seen.shunnedGroup, FRIENDS_GROUP_IGNORED);
    EXPECT_EQ(seen.nameText.textId, 489u) << "the character's name differs only in case";
    EXPECT_TRUE(seen.nameText.withCharacterName);
    EXPECT_EQ(seen.personAfterList, 0u) << "the list arriving notifies nothing";

    // Offline, then online again: from group 0 to 1 and back, each time.
    EXPECT_EQ(seen.flickerGroups, (std::vector<uint32_t>{FRIENDS_GROUP_OFFLINE, FRIENDS_GROUP_ONLINE,
                                                         FRIENDS_GROUP_OFFLINE, FRIENDS_GROUP_ONLINE}));
    ASSERT_EQ(seen.personAfterFlicker, 2u) << "offline and online are two entries";
    EXPECT_EQ(seen.pending[0].type, PERSON_NOTIFY_OFFLINE);
    EXPECT_EQ(seen.pending[1].type, PERSON_NOTIFY_ONLINE);
    EXPECT_EQ(seen.pending[0].characterName, kFlickerCharacter);
    EXPECT_EQ(seen.pending[0].friendName, kFlicker);
    EXPECT_EQ(seen.personAfterSecondFlicker, 2u) << "the second log-out and log-in join the first";
    EXPECT_FLOAT_EQ(seen.offlineDue, PERSON_DISPATCH_DELAY) << "no time passed: due as the first";

    // Typed names: blanks only are refused, the ignored player's name moves
    // that entry to the friends.
    EXPECT_FALSE(seen.blanksTaken);
    EXPECT_TRUE(seen.typedTaken);
    EXPECT_EQ(seen.shunnedGroupAfterTyping, FRIENDS_GROUP_ONLINE);

    EXPECT_TRUE(seen.boxAt99);
    EXPECT_FALSE(seen.boxAt100) << "the hundredth friend disables the friend box";
    EXPECT_TRUE(seen.hundredthGone);
    EXPECT_TRUE(seen.boxAfterRemoval);

    // What reached the realm: one change by id (the move), one removal, and
    // additions by name only for the fillers, the hundredth and the last
    // word; nothing for the blank name.
    uint32_t byName = 0, byId = 0, statuses = 0;
    for (const std::vector<uint8_t>& request : TestAuthServerGetStats(realm.Auth()).requests) {
        if (request.size() < 4)
            continue;
        const uint32_t id = ByteGetLe32(request.data()) & 0x7fff;
        byName += id == AUTH_CLI_FRIEND_NAMES;
        byId += id == AUTH_CLI_FRIEND_UPDATE;
        statuses += id == AUTH_CLI_FRIEND_STATUS;
    }
    EXPECT_EQ(byName, (FRIENDS_MAX_FRIENDS - 1 - 2) + 2u);
    EXPECT_EQ(byId, 2u);
    EXPECT_GE(statuses, 2u);
}

}  // namespace
