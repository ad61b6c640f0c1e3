// The test realm's authentication server (protocol 3) on a port of
// 127.0.0.1: it checks the 16-byte connect data, answers the key exchange,
// takes the hello, starts the session, sends the server profile when the
// client's copy differs, and logs accounts in by the one-time tokens of its
// web portal, answering with the account, the account data and the
// characters. Error replies and bad input are there on demand, so the
// client's handling of each can be tested.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Tools/TestRealm/TestRealmCharacters.h"
#include "Tools/TestRealm/TestRealmStore.h"
#include <string>
#include <vector>

class TestRealmAccounts;

// District counts: every mission has 5 English and 7 Russian districts; the
// busy mission's answer also names its French districts four times over,
// 250 each, 1000 in all: more than a count's byte holds (a hostile answer).
constexpr uint32_t TEST_REALM_BUSY_MISSION = 12;
constexpr uint32_t TEST_REALM_BUSY_PAIRS = 4;
constexpr uint32_t TEST_REALM_BUSY_PAIR_COUNT = 250;
// Missions with districts of their own: mission 10 has English, German,
// French and Polish districts in territory 2 and two English ones
// elsewhere; mission 33 has one English district in every territory;
// mission 55 none at all.
struct TestRealmDistrict {
    uint32_t language;
    uint32_t count;
};
constexpr uint32_t TEST_REALM_DISTRICT_MISSION = 10;
constexpr uint32_t TEST_REALM_SMALL_MISSION = 33;
constexpr uint32_t TEST_REALM_EMPTY_MISSION = 55;
// The mission's districts in a territory, or null for the usual ones.
const std::vector<TestRealmDistrict>* TestRealmDistrictsOf(uint32_t mission, uint32_t territory);

enum TestAuthMode : unsigned {
    TEST_AUTH_NORMAL,
    TEST_AUTH_ERROR_REPLY,  // the login is answered with 0x3 {trans, error code}
    TEST_AUTH_STALL,        // the login is never answered
    TEST_AUTH_CLOSE,        // the connection is dropped when the login arrives
    TEST_AUTH_BAD_COUNT,    // a character message whose summary count is above its bound
    TEST_AUTH_BAD_STRING,   // a chat message whose text is longer than its field
    TEST_AUTH_BAD_ID,       // a message id the protocol does not have
    TEST_AUTH_BAD_PROFILE,  // a server profile whose CRC does not match
    TEST_AUTH_MODES,
};

struct TestAuthStats {
    unsigned connects = 0;
    unsigned hellos = 0;
    unsigned heartbeats = 0;
    uint32_t lastHeartbeat = 0;
    unsigned logins = 0;      // login messages received
    unsigned loginsOk = 0;    // logins answered with the account
    unsigned logouts = 0;
    unsigned texts = 0;       // texts (0x11) received
    std::u16string lastText;
    unsigned selects = 0;     // character selections received
    std::u16string lastSelect;
    // Every message of the requests (all but the session's own), as decoded.
    std::vector<std::vector<uint8_t>> requests;
    uint32_t lastProfileCrc = 0;
    std::u16string lastUser;
    std::u16string lastComputer;
    uint32_t lastBuild = 0;
    uint32_t lastSession = 0;  // the session value last started
    int32_t lastEulaAccepted = -1;  // the licence version last accepted (message 38)
};

struct TestAuthServer;

// Registers the realm's side of protocol 3; idempotent.
void TestAuthRegister();
// Port 0: the system chooses. Null when the port cannot be listened on.
TestAuthServer* TestAuthServerStart(unsigned port, TestRealmAccounts* accounts);
unsigned TestAuthServerGetPort(const TestAuthServer* server);
void TestAuthServerSetMode(TestAuthServer* server, TestAuthMode mode, uint32_t errorCode = 0);
// The server profile (file 10) offered to clients; empty: none.
// The licence version every login reports as accepted (5 at start).
void TestAuthServerSetEulaVersion(TestAuthServer* server, uint8_t version);
// The territory the server reports as its own when a session starts
// (TEST_REALM_SERVER_TERRITORY at start: the accounts' usual territory).
constexpr uint32_t TEST_REALM_SERVER_TERRITORY = 2;
void TestAuthServerSetTerritory(TestAuthServer* server, uint32_t territory);
// When set, the servers ask every connection to prove its login again: the
// first character chosen to play is refused with error 14, and plays go on
// once the player has logged in again on that connection.
constexpr uint32_t TEST_REALM_ERROR_LOGIN_AGAIN = 14;
void TestAuthServerSetRelogin(TestAuthServer* server, bool relogin);
// When not 0, each connection's first character delete is refused with this
// error code (43: the character could not be deleted) and deletes nothing;
// the next one is done.
constexpr uint32_t TEST_REALM_ERROR_DELETE = 43;
void TestAuthServerSetDeleteError(TestAuthServer* server, uint32_t error);
// The store's products and how it answers (TestRealmStore.h); without
// products the catalogue is empty and every checkout is refused.
void TestAuthServerSetStore(TestAuthServer* server, const std::vector<TestRealmProduct>& products,
                            const TestRealmShopSettings& shop);
void TestAuthServerSetProfile(TestAuthServer* server, const std::vector<uint8_t>& raw);
// The game server a character selection hands the client to: a loopback
// address (host order) and port; port 0: selections are answered with
// error 5.
void TestAuthServerSetGameServer(TestAuthServer* server, uint32_t addr, unsigned port);
// Where travel requests go: a game-server instance's loopback address
// (host order) and port, and the server key the answer carries; the answer
// names the map the request asked for. Port 0: the fixed answer of a server
// that knows no instances.
void TestAuthServerSetTravel(TestAuthServer* server, uint32_t addr, unsigned port, uint32_t serverKey);
// Where the select screen's Play (the first travel after a character was
// chosen) goes instead of the travel instance: a game-server instance's
// address (host order), port and server key. Port 0: Play travels as any
// travel does.
void TestAuthServerSetPlay(TestAuthServer* server, uint32_t addr, unsigned port, uint32_t serverKey);
// A character of that name (any letter case) is listed with play status 107,
// must be renamed before it may play, until a rename of it is accepted.
void TestAuthServerSetRenameRequired(TestAuthServer* server, const std::u16string& name);
// The account feature counts of extra character slots (feature 1) and of
// bought renames (feature 89) every login reports (0 at start: none).
void TestAuthServerSetExtraSlots(TestAuthServer* server, uint32_t count);
// The preference record of an account whose client stored none binds these
// keys to these actions ({key, action} pairs; none: the kit's bindings).
void TestAuthServerSetKeyBindings(TestAuthServer* server, const std::vector<std::pair<uint32_t, uint32_t>>& keys);
void TestAuthServerSetPaidRenames(TestAuthServer* server, uint32_t count);
// One more character slot for every account, mid-session too: each logged
// in client hears of its new features before the answer to its next
// message to the server (its heartbeat, every two minutes, at the latest).
void TestAuthServerAddSlot(TestAuthServer* server);
// The characters' looks by name (TestRealmCharacters.h); a character
// without one is sent a version-6 summary of campaign 1.
void TestAuthServerSetLooks(TestAuthServer* server, const std::map<std::u16string, TestRealmCharacterLook>& looks);
// The account's friends list, sent with every login answer: a friend
// answer per record (its category), then a status notice with its
// character's name. A friend that flickers goes offline and at once online
// again each time the client sets its own status. None at start.
struct TestRealmFriend {
    std::u16string name;       // as the list shows it
    std::u16string character;  // the friend's current character
    uint32_t category = 1;     // 1 friend, 2 ignored
    uint32_t status = 1;       // 0 offline, 1 online, 2 busy, 3 away
    bool flickers = false;
};
void TestAuthServerSetFriends(TestAuthServer* server, const std::vector<TestRealmFriend>& friends);
TestAuthStats TestAuthServerGetStats(TestAuthServer* server);
// Every byte received from clients and sent to them, as on the wire, while
// the capture is on (it is unless switched off; off also forgets it).
void TestAuthServerSetCapture(TestAuthServer* server, bool on);
std::vector<uint8_t> TestAuthServerGetCapture(TestAuthServer* server);
void TestAuthServerStop(TestAuthServer* server);
