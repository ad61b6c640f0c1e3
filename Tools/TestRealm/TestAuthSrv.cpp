// The realm's authentication server: one client per accepted socket, fed from
// the socket's notifications on I/O workers under the client's own lock.
#include "Tools/TestRealm/TestAuthSrv.h"

#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>

#include "Base/Compress/CmpApi.h"
#include "Base/Os/Socket.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Game/Char/CharAppearance.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Net/Msg/MsgSocket.h"
#include "Tools/TestRealm/TestAuthAccounts.h"
#include "Tools/TestRealm/TestGameCreate.h"
#include "Tools/TestRealm/TestRealm.h"
#include "Tools/TestRealm/TestSrvNotify.h"
#include "Tools/TestRealm/TestSrvSession.h"

namespace {

constexpr size_t FRIEND_REQUEST_NAME_CHARS = 20;  // each name field of a friend request

// The channel whose server-side definitions are wider than the client's,
// for the bad-input modes.
const char s_badOwner = 0;

// The BAD_ID mode sends a message with this id. TestAuthRegister defines it on the bad channel,
// and both places must use the same value or the send has no definition to go by.
constexpr uint32_t BAD_ID = 0x27;
// The kind word of the client's default travel (the select screen's Play).
constexpr uint32_t kTravelDefaultKind = 11;

// Declared ahead because the server keeps a list of its clients by pointer, while the client's own
// members need the complete server type.
struct Client;

}  // namespace

// The lists are function statics, so the pointer stays valid and the caller must not free it. Null
// means the mission has no list of its own and the general answer stands. The territory matters
// for TEST_REALM_DISTRICT_MISSION alone: territory 2 gives four entries, another territory one.
const std::vector<TestRealmDistrict>* TestRealmDistrictsOf(uint32_t mission, uint32_t territory) {
    static const std::vector<TestRealmDistrict> kTerritory2 = {{0, 3}, {2, 2}, {3, 1}, {9, 4}};
    static const std::vector<TestRealmDistrict> kElsewhere = {{0, 2}};
    static const std::vector<TestRealmDistrict> kSmall = {{0, 1}};
    // An empty list is not the same as null: the district answer then carries a count of 0 instead
    // of its three default pairs.
    static const std::vector<TestRealmDistrict> kEmpty = {};
    switch (mission) {
    case TEST_REALM_DISTRICT_MISSION:
        return territory == 2 ? &kTerritory2 : &kElsewhere;
    case TEST_REALM_SMALL_MISSION:
        return &kSmall;
    case TEST_REALM_EMPTY_MISSION:
        return &kEmpty;
    default:
        return nullptr;
    }
}

// Created by TestAuthServerStart and deleted by TestAuthServerStop once its clients have ended.
// Clients keep a plain pointer to it, so it must outlive them.
struct TestAuthServer {
    IoListen* listen = nullptr;
    // The port ServerOfPort matches on. Started with 0, it is filled in after the system has
    // chosen one.
    unsigned port = 0;
    // Not owned: the server never deletes it, so it must live at least as long. It may be null,
    // and then a login that reaches the token check is refused with error 3.
    TestRealmAccounts* accounts = nullptr;
    std::mutex mutex;  // guards everything below and the clients list
    // TestAuthServerStop waits on this with the mutex until the clients list is empty.
    std::condition_variable allEnded;
    std::vector<Client*> clients;
    // Read twice for a client: at accept, where it picks the channel, and at login, where it picks
    // the answer. Set a bad-input mode before the client connects, or the wide messages go out on
    // the normal channel.
    TestAuthMode mode = TEST_AUTH_NORMAL;
    uint32_t errorCode = 0;
    std::vector<uint8_t> profile;
    TestAuthStats stats;
    // Both directions share this buffer, in the order in which Capture and CaptureTransport::Write
    // took the mutex.
    std::vector<uint8_t> capture;
    bool captureOn = true;
    uint32_t nextSession = 0x1000;
    // Held with the first octet in the top byte: 0x7F000001 is printed as 127, 0, 0 and 1.
    uint32_t gameAddr = 0x7F000001;
    // While this is 0 a character select is answered with error 5.
    unsigned gamePort = 0;
    uint32_t travelAddr = 0;
    // 0 means no separate instance, and a travel then falls back to the game server's address and
    // port.
    unsigned travelPort = 0;
    uint32_t travelKey = 0;
    uint32_t playAddr = 0;
    // 0 means a Play goes to the same place as other travels.
    unsigned playPort = 0;
    uint32_t playKey = 0;
    // Reported at login for an account that has not accepted a version of its own.
    uint8_t eulaVersion = 5;
    // Told to the client in the session message. An account's own territory travels separately, in
    // the login's answer.
    uint32_t territory = TEST_REALM_SERVER_TERRITORY;
    bool relogin = false;
    // 0 lets deletes through. Another value is the error that the first delete of each connection
    // gets.
    uint32_t deleteError = 0;
    // Compared without regard to case. A successful rename removes the old name from here, so the
    // next login reports the character as free to play.
    std::vector<std::u16string> renameRequired;
    uint32_t extraSlots = 0;
    std::vector<std::pair<uint32_t, uint32_t>> keyBindings;  // of the default preference record
    uint32_t paidRenames = 0;
    // Keyed by the character's exact name, so a renamed character no longer finds its old entry.
    std::map<std::u16string, TestRealmCharacterLook> looks;
    // Each account's preference record as its client last stored it, by
    // game alias (the record carries the character slot order).
    std::map<std::u16string, std::vector<uint8_t>> accountData;
    // The store: its products, how it answers, and what each account bought
    // (by game alias).
    std::vector<TestRealmProduct> products;
    TestRealmShopSettings shop;
    // A bit mask that is combined with the account's own rightsA whenever rights are sent after a
    // purchase.
    std::map<std::u16string, uint64_t> boughtRights;
    // Units bought per feature id. They are added to the counts from the accounts file, not put in
    // their place.
    std::map<std::u16string, std::map<uint16_t, uint32_t>> boughtFeatures;
    std::vector<TestRealmFriend> friends;
};

namespace {

// Writes to the socket and keeps a copy for the capture.
class CaptureTransport final : public MsgTransport {
public:
    CaptureTransport(IoSocket* sock, TestAuthServer* server) : m_sock(sock), m_server(server) {}
    // The inner block releases the server's mutex before the socket call. The bytes are captured
    // whether or not the send succeeds, as its result is not looked at. A std::mutex cannot be
    // locked twice by one thread, so code that writes here must not already hold the server's.
    void Write(const void* data, unsigned bytes) override {
        {
            std::lock_guard<std::mutex> lock(m_server->mutex);
            const uint8_t* p = static_cast<const uint8_t*>(data);
            if (m_server->captureOn)
                m_server->capture.insert(m_server->capture.end(), p, p + bytes);
        }
        IoSocketSend(m_sock, data, bytes);
    }
    IoSocket* Socket() const { return m_sock; }

private:
    IoSocket* m_sock;
    TestAuthServer* m_server;
};

// One connection's state. The login fills in the account, a select and the following travel drive
// the play flags, and an upload gathers its chunks here until it is complete.
struct Client {
    // The channel is settled here for the whole connection. The range test relies on the bad-input
    // modes standing next to each other in the enum, from TEST_AUTH_BAD_COUNT to TEST_AUTH_BAD_ID.
    Client(TestAuthServer* owner, IoSocket* sock, TestAuthMode mode)
        : server(owner),
          out(sock, owner),
          session(&out, GC_PROTOCOL_AUTH,
                  mode >= TEST_AUTH_BAD_COUNT && mode <= TEST_AUTH_BAD_ID ? &s_badOwner : &g_testRealmOwner),
          mode(mode) {}

    TestAuthServer* server;
    std::mutex mutex;
    // Must stay declared before the session: members are built in this order, and the session is
    // handed a pointer to it.
    CaptureTransport out;
    TestRealmSession session;
    TestAuthMode mode;
    std::vector<uint8_t> connectData;
    bool connectChecked = false;
    bool dropped = false;
    bool selected = false;  // a character was chosen to play
    bool played = false;    // and its Play travelled
    bool reloginAsked = false;  // a play was refused until the player logs in again
    bool reloginDone = false;   // and the player did
    bool deleteRefused = false;  // the connection's first delete was refused
    const TestRealmAccount* account = nullptr;  // the account logged in, for deletes and renames
    std::u16string alias;                       // its game alias
    // Compared with the server's extraSlots before each message is answered. A difference triggers
    // one rights update.
    uint32_t slotsTold = 0;                     // the extra slots the client was told of
    std::vector<uint8_t> upload;                // an account record being stored
    uint32_t uploadBytes = 0;                   // the size the upload announced
};

// Guards the list below and nothing inside a server, which has its own mutex.
std::mutex s_serversMutex;
std::vector<TestAuthServer*> s_servers;

// Finds the server a notification belongs to. Null means that no listed server has this port,
// which is why a known port is listed before listening starts.
TestAuthServer* ServerOfPort(unsigned port) {
    std::lock_guard<std::mutex> lock(s_serversMutex);
    for (TestAuthServer* server : s_servers)
        if (server->port == port)
            return server;
    return nullptr;
}

// Sends the whole struct, unused tail included, so callers zero the fields they do not fill. The
// struct's layout has to agree with the message's definition on the client's channel.
template <class T>
void Send(Client* client, const T& msg) {
    MsgConnSend(client->session.Conn(), sizeof(msg), &msg);
}

// The packed form is the raw size, the raw data's CRC and then the compressed bytes. It goes out
// in chunks, and a chunk of 0 bytes marks the end.
void SendProfile(Client* client, const std::vector<uint8_t>& raw, bool corrupt) {
    // 8 bytes for the two header words, then room for the compressed data with 16 bytes to spare.
    std::vector<uint8_t> packed(8 + raw.size() + 16);
    // Goes into CmpCompress as the room available and comes back as the size produced. For an
    // empty profile it stays 0 and only the header is sent.
    uint32_t packedBytes = uint32_t(raw.size());
    if (!raw.empty())
        CmpCompress(packed.data() + 8, &packedBytes, raw.data(), uint32_t(raw.size()), nullptr, 0, 0);
    packed.resize(8 + packedBytes);
    BytePutLe32(packed.data(), uint32_t(raw.size()));
    // The CRC covers the raw bytes, not the packed ones. The corrupt form flips its lowest bit, so
    // the data still unpacks but fails the check.
    BytePutLe32(packed.data() + 4, CrcCalc(0, raw.data(), uint32_t(raw.size())) ^ (corrupt ? 1u : 0u));
    // A packed size of two full chunks and one byte goes out as full, full, 1 and then the empty
    // end chunk.
    for (size_t at = 0; at < packed.size(); at += GC_PROFILE_CHUNK_MAX) {
        AuthSrvProfile chunk{AUTH_SRV_PROFILE, 0, {}};
        chunk.bytes = uint32_t(std::min<size_t>(GC_PROFILE_CHUNK_MAX, packed.size() - at));
        memcpy(chunk.data, packed.data() + at, chunk.bytes);
        Send(client, chunk);
    }
    // Sent even when the last data chunk was short, so the receiver need not infer the end from a
    // size.
    AuthSrvProfile end{AUTH_SRV_PROFILE, 0, {}};
    Send(client, end);
}

// The realm's own test commands in a text the client passes on: "relay:"
// comes back as chat relayed from "Echo", "notice:" as a server notice.
void RelayText(Client* client, const char16_t* text) {
    // A match at position 0 tests for the prefix, and the offsets 6 and 7 are the prefixes'
    // lengths: "relay:hi" comes back as "hi". Text with neither prefix gets no answer.
    const std::u16string line(text);
    if (line.rfind(u"relay:", 0) == 0) {
        AuthSrvChat chat{AUTH_SRV_CHAT, 0, {}, {}};
        StrCopy(chat.name, u"Echo", 20);
        StrCopy(chat.text, line.c_str() + 6, 256);
        Send(client, chat);
    } else if (line.rfind(u"notice:", 0) == 0) {
        AuthSrvNotice notice{AUTH_SRV_NOTICE, 1, 0, {}, {}};
        StrCopy(notice.first, line.c_str() + 7, 256);
        Send(client, notice);
    }
}

// The account's features as {id, count} words: two the client ignores,
// then the extra character slots and the bought renames when there are any.
// Called under the server's lock.
uint32_t WriteFeaturesLocked(const TestAuthServer* server, const TestRealmAccount* account,
                             uint8_t out[GC_FEATURE_BYTES_MAX]) {
    // The vector holds words, two per feature: here id 9 with count 2 and id 4 with count 1.
    std::vector<uint16_t> features = {9, 2, 4, 1};  // unsorted on purpose
    // Three extra slots append the pair {1, 3}. Counts are cut to 0xFFFF because each goes out as
    // 16 bits; a plain cast would turn 0x10000 into 0.
    if (server->extraSlots)
        features.insert(features.end(), {1, uint16_t(std::min<uint32_t>(server->extraSlots, 0xFFFF))});
    if (server->paidRenames)
        features.insert(features.end(), {89, uint16_t(std::min<uint32_t>(server->paidRenames, 0xFFFF))});
    // The accounts file's features with what the account bought, as many as
    // the record holds.
    if (account) {
        // A working copy. Entries are erased as they are merged with the account's own, so what is
        // left at the end is what the accounts file does not list. With {5: 1} in the file and {5:
        // 2, 7: 1} bought, the record gets {5, 3} and {7, 1}.
        std::map<uint16_t, uint32_t> bought;
        if (const auto it = server->boughtFeatures.find(account->alias); it != server->boughtFeatures.end())
            bought = it->second;
        for (const auto& feature : account->features) {
            uint32_t count = feature.second;
            if (const auto more = bought.find(feature.first); more != bought.end()) {
                count += more->second;
                // Erased even when the record has no room left for the merged pair, so that the
                // feature is not tried again in the loop over the rest.
                bought.erase(more);
            }
            // size() counts 16-bit words, and one more feature adds two of them. With 4 words
            // present the record must hold 2 * (4 + 2) = 12 bytes.
            if (2 * (features.size() + 2) <= GC_FEATURE_BYTES_MAX)
                features.insert(features.end(), {feature.first, uint16_t(std::min<uint32_t>(count, 0xFFFF))});
        }
        for (const auto& feature : bought)
            if (2 * (features.size() + 2) <= GC_FEATURE_BYTES_MAX)
                features.insert(features.end(), {feature.first, uint16_t(std::min<uint32_t>(feature.second, 0xFFFF))});
    }
    for (size_t i = 0; i < features.size(); ++i)
        BytePutLe16(out + 2 * i, features[i]);
    // The size in bytes, not the number of features: two features make 8.
    return uint32_t(2 * features.size());
}

// For callers that do not hold the server's mutex. Under the lock call WriteFeaturesLocked, since
// locking again from the same thread is not allowed.
uint32_t WriteFeatures(TestAuthServer* server, const TestRealmAccount* account, uint8_t out[GC_FEATURE_BYTES_MAX]) {
    std::lock_guard<std::mutex> lock(server->mutex);
    return WriteFeaturesLocked(server, account, out);
}

// Builds the complete rights message from the current state. Before a login the account is null,
// and fixed rights with the realm's own features take its place. The caller must hold the server's
// mutex.
AuthSrvRights RightsLocked(const TestAuthServer* server, const TestRealmAccount* account) {
    AuthSrvRights rights{};
    rights.id = AUTH_SRV_RIGHTS;
    uint64_t bought = 0;
    if (account)
        if (const auto it = server->boughtRights.find(account->alias); it != server->boughtRights.end())
            bought = it->second;
    // The | binds tighter than the ?:, so bought rights are added to the account's own and never
    // to the fixed value.
    BytePutLe64(rights.rights1, account ? account->rightsA | bought : 0x0000000100000002ull);
    BytePutLe64(rights.rights2, account ? account->rightsB : 0x4ull);
    rights.featureBytes = WriteFeaturesLocked(server, account, rights.features);
    return rights;
}

// Slots added while the client is logged in reach it as a rights update
// before the answer to its next message.
void TellNewSlots(Client* client) {
    // Runs before each message is answered and usually sends nothing. Only a changed slot count
    // triggers it: a new number of paid renames alone waits for the next rights or account
    // message.
    TestAuthServer* server = client->server;
    AuthSrvRights rights;
    uint32_t slots;
    {
        // The count and the message are taken under one lock, so the count remembered is the one
        // the message carries. The send happens after the lock is released.
        std::lock_guard<std::mutex> lock(server->mutex);
        slots = server->extraSlots;
        rights = RightsLocked(server, client->account);
    }
    // Nothing goes out before a login, whose answer carries the slots itself.
    if (!client->account || slots == client->slotsTold)
        return;
    client->slotsTold = slots;
    Send(client, rights);
}

// The account record's upload: a start with the size, then chunks of at most
// 512 bytes; the last is shorter than 512 or completes the size.
void StoreAccountData(Client* client, uint32_t id, const std::vector<uint8_t>& msg) {
    const uint32_t trans = msg.size() >= 8 ? ByteGetLe32(msg.data() + 4) : 0;
    // A start drops an unfinished upload and sends no answer. The announced size is capped at what
    // a record may hold. A start too short to hold a size counts as 0, so the first valid chunk
    // then completes the upload.
    if (id == AUTH_CLI_ACCOUNT_DATA_START) {
        client->upload.clear();
        client->uploadBytes =
            msg.size() >= 12 ? std::min<uint32_t>(ByteGetLe32(msg.data() + 8), GC_ACCOUNT_DATA_MAX) : 0;
        return;
    }
    const uint32_t bytes = msg.size() >= 12 ? ByteGetLe32(msg.data() + 8) : 0;
    // The bound of 512 is tested first, and the sum is made in size_t, so a huge count cannot wrap
    // round and pass as a short message. A refused chunk drops the whole upload and is answered
    // with error 1.
    if (bytes > 512 || msg.size() < 12 + size_t(bytes) ||
        client->upload.size() + bytes > GC_ACCOUNT_DATA_MAX) {
        Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, 1});
        client->upload.clear();
        return;
    }
    client->upload.insert(client->upload.end(), msg.data() + 12, msg.data() + 12 + bytes);
    // An announced 1100 bytes arrive as 512, 512 and 76, and the short chunk ends them. An
    // announced 1024 end with the second full chunk because the size is reached. Chunks before the
    // last get no answer.
    if (bytes < 512 || client->upload.size() >= client->uploadBytes) {
        // Without a login the data is dropped, yet the upload is still answered as done.
        if (client->account) {
            std::lock_guard<std::mutex> lock(client->server->mutex);
            // The new record replaces the old one as a whole, and the next login under this alias
            // gets it back.
            client->server->accountData[client->alias] = client->upload;
        }
        client->upload.clear();
        Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, 0});
    }
}

// A friend's user id: its place in the list, so that a test can tell it.
void FriendGuid(size_t index, uint8_t guid[16]) {
    // The first friend gets F0 01, the second F0 02. One byte carries the place, so up to 256
    // friends can be told apart.
    memset(guid, 0, 16);
    guid[0] = 0xF0;
    guid[1] = uint8_t(index + 1);
}

// The index must be the friend's place in the same list that SendFriends walked, as the user id is
// derived from it.
void SendFriendStatus(Client* client, size_t index, const TestRealmFriend& f, uint32_t status) {
    AuthSrvFriendPush push{AUTH_SRV_FRIEND_PUSH, status, {}, {}, {}};
    FriendGuid(index, push.guid);
    StrCopy(push.first, f.name.c_str(), 20);
    StrCopy(push.second, f.character.c_str(), 20);
    Send(client, push);
}

// A copy of the account's friends list, taken under the server's lock.
std::vector<TestRealmFriend> Friends(Client* client) {
    // Callers send several messages per friend, and each write takes this same mutex. Working on a
    // copy lets them do so with the lock free.
    std::lock_guard<std::mutex> lock(client->server->mutex);
    return client->server->friends;
}

// The account's friends list within the login's answer, then each one's
// status.
void SendFriends(Client* client, uint32_t trans) {
    // One copy serves both loops, so the ids in the status messages match those in the entries
    // even if the list is replaced meanwhile.
    const std::vector<TestRealmFriend> friends = Friends(client);
    for (size_t i = 0; i < friends.size(); ++i) {
        AuthSrvFriendReply reply{AUTH_SRV_FRIEND_REPLY, trans, friends[i].category, {}, {}};
        FriendGuid(i, reply.guid);
        StrCopy(reply.name, friends[i].name.c_str(), 20);
        Send(client, reply);
    }
    for (size_t i = 0; i < friends.size(); ++i)
        SendFriendStatus(client, i, friends[i], friends[i].status);
}

// The client set its own status: each flickering friend logs out and in.
void FlickerFriends(Client* client) {
    // Status 0 and then 1 for the same friend. The friend's configured status is not changed and
    // is what the next login reports.
    const std::vector<TestRealmFriend> friends = Friends(client);
    for (size_t i = 0; i < friends.size(); ++i) {
        if (!friends[i].flickers)
            continue;
        SendFriendStatus(client, i, friends[i], 0);
        SendFriendStatus(client, i, friends[i], 1);
    }
}

// Answers a login in one of three ways: as the test mode demands, with error 3 for a token that is
// not accepted, or with the full sequence. That sequence is account, mail status, preference
// record, characters, friends and the final message, and each part tied to the request repeats its
// trans.
void AnswerLogin(Client* client, const AuthCliLogin& login) {
    TestAuthServer* server = client->server;
    TestAuthMode mode;
    uint32_t errorCode;
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        ++server->stats.logins;
        mode = server->mode;
        errorCode = server->errorCode;
    }
    switch (mode) {
        // The client is left waiting: no answer goes out, but the connection stays up.
        case TEST_AUTH_STALL:
            return;
        case TEST_AUTH_CLOSE:
            // Ends the login with no message. The flag marks the connection as dropped for the
            // session code.
            client->dropped = true;
            return;
        case TEST_AUTH_ERROR_REPLY:
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, login.trans, errorCode});
            return;
        case TEST_AUTH_BAD_COUNT: {
            // The bad channel's character message allows 200 summary bytes.
            struct {
                uint32_t id, trans;
                uint8_t guid[16];
                uint32_t value;
                char16_t name[20];
                uint32_t count;
                uint8_t summary[200];
            } msg{};
            msg.id = AUTH_SRV_CHARACTER;
            msg.trans = login.trans;
            StrCopy(msg.name, u"Overflow", 20);
            // All 200 bytes are announced and sent. They are zeros, as it is the length that is
            // being tested.
            msg.count = 200;
            MsgConnSend(client->session.Conn(), sizeof(msg), &msg);
            return;
        }
        case TEST_AUTH_BAD_STRING: {
            struct {
                uint32_t id, value;
                char16_t name[20];
                char16_t text[2048];
            } msg{};
            msg.id = AUTH_SRV_CHAT;
            StrCopy(msg.name, u"Shouter", 20);
            // The struct starts zeroed, so the unit after these 1000 ends the string within the
            // 2048 that wideChat allows.
            for (unsigned i = 0; i < 1000; ++i)
                msg.text[i] = u'A';
            MsgConnSend(client->session.Conn(), sizeof(msg), &msg);
            return;
        }
        case TEST_AUTH_BAD_ID:
            Send(client, AuthSrvU32{BAD_ID, 1});
            return;
        default:
            break;
    }
    const TestRealmAccount* account =
        server->accounts ? server->accounts->TakeToken(login.userId, login.token) : nullptr;
    if (!account) {
        // Error 3: the token is not valid for that user.
        Send(client, AuthSrvTransU32{AUTH_SRV_DONE, login.trans, 3});
        return;
    }
    // Kept for the rest of the connection. Deletes, renames, purchases and uploads act on this
    // account and not on anything a later message names.
    client->account = account;
    client->alias = account->alias;
    // Completes the step AnswerSelect began: a refused play asks for a new login, and this
    // successful one on the same connection lets later plays through.
    if (client->reloginAsked)
        client->reloginDone = true;
    const std::vector<std::u16string> characters = server->accounts->Characters(account);
    AuthSrvAccount acct{};
    acct.id = AUTH_SRV_ACCOUNT;
    acct.trans = login.trans;
    acct.territory = account->territory;
    acct.loginValue = 77;
    BytePutLe64(acct.rights1, account->rightsA);
    BytePutLe64(acct.rights2, account->rightsB);
    memcpy(acct.accountGuid, account->accountGuid, 16);
    // Points at the first character, whose GUID below starts with i + 1 = 1. An account without
    // characters leaves it all zero.
    if (!characters.empty())
        acct.characterGuid[0] = 1;
    acct.accountType = account->accountType;
    acct.featureBytes = WriteFeatures(server, account, acct.features);
    // The licence version the account accepted here, else the realm's.
    const int32_t accepted = server->accounts->AcceptedEula(account);
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        acct.byteValue = accepted >= 0 ? uint8_t(accepted) : server->eulaVersion;
        // The account message lists the extra slots among its features, so they count as told and
        // TellNewSlots stays quiet until the number changes.
        client->slotsTold = server->extraSlots;
    }
    acct.lastValue = 1;
    Send(client, acct);
    Send(client, AuthSrvTransU32{AUTH_SRV_NAME_KIND, login.trans, account->mailStatus});
    // The account's stored preference record: version 8 and no sections
    // yet, as the server holds it for an account that never saved any, or
    // with the realm's key bindings as its one section ('K': a u16 count,
    // then u16 key and action pairs).
    AuthSrvAccountData data{AUTH_SRV_ACCOUNT_DATA, login.trans, 2, {}};
    data.data[0] = 8;
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        // 7 bytes are taken before the first pair: 2 of record header, the section letter, 2 of
        // section length and 2 of pair count. Each pair then takes 4, and pairs that do not fit
        // are left out.
        const size_t pairs = std::min<size_t>(server->keyBindings.size(), (sizeof(data.data) - 7) / 4);
        if (pairs) {
            // The section's length counts the pair count and the pairs but not the letter or
            // itself. Three pairs give 2 + 12 = 14, and the record ends at 2 + 3 + 14 = 19 bytes.
            const uint32_t body = uint32_t(2 + 4 * pairs);
            uint8_t* p = data.data + 2;
            *p++ = 'K';
            *p++ = uint8_t(body);
            *p++ = uint8_t(body >> 8);
            *p++ = uint8_t(pairs);
            *p++ = uint8_t(pairs >> 8);
            for (size_t i = 0; i < pairs; ++i)
                for (uint32_t v : {server->keyBindings[i].first, server->keyBindings[i].second}) {
                    *p++ = uint8_t(v);
                    *p++ = uint8_t(v >> 8);
                }
            data.bytes = uint32_t(p - data.data);
        }
        // Or the record the account's client stored last.
        const auto stored = server->accountData.find(client->alias);
        // A stored record wins over the key bindings and replaces them entirely. An empty one,
        // left by an upload of 0 bytes, counts as none.
        if (stored != server->accountData.end() && !stored->second.empty()) {
            data.bytes = uint32_t(stored->second.size());
            memcpy(data.data, stored->second.data(), stored->second.size());
        }
    }
    Send(client, data);
    // The accounts' order decides both the sequence of messages and the GUIDs, which hold the
    // place counted from 1.
    for (size_t i = 0; i < characters.size(); ++i) {
        AuthSrvCharacter character{};
        character.id = AUTH_SRV_CHARACTER;
        character.trans = login.trans;
        character.guid[0] = uint8_t(i + 1);
        StrCopy(character.name, characters[i].c_str(), 20);
        // Play status 0 (may play) unless a rename is required.
        {
            std::lock_guard<std::mutex> lock(server->mutex);
            // The names are compared in any case, and against the name as copied into the message.
            for (const std::u16string& name : server->renameRequired)
                if (!StrCmpI(name.c_str(), character.name, 20))
                    character.value = 107;
        }
        // The character's look: a version-6 record of the first campaign at
        // a level that differs per character.
        SummaryAppearance look{};
        look.kind = 1;
        // The first character gets 10, the second 11. The mask keeps the value within five bits,
        // so it wraps to 0 after 31.
        look.valueF = uint32_t(10 + i) & 31;
        look.valueH = 0x6E657762;
        std::vector<uint8_t> record;
        MissionCliWriteAppearance(look, &record);
        {
            // Or the look the realm's character file gives it.
            std::lock_guard<std::mutex> lock(server->mutex);
            // Found by exact name, and the whole default record is replaced rather than merged.
            const auto given = server->looks.find(characters[i]);
            if (given != server->looks.end())
                record = TestRealmWriteLook(given->second);
        }
        character.summaryBytes = uint32_t(record.size());
        memcpy(character.summary, record.data(), record.size());
        Send(client, character);
    }
    // The friends go out before the final message because they are part of the login's answer and
    // carry its trans.
    SendFriends(client, login.trans);
    Send(client, AuthSrvFinal{AUTH_SRV_FINAL, login.trans, 11, 12, 0});
    // Counted after the last message was handed to the connection, so a test that sees the number
    // rise knows the whole answer has been issued. Refused logins are in logins but not here.
    std::lock_guard<std::mutex> lock(server->mutex);
    ++server->stats.loginsOk;
}

// Decides whether the chosen character may play and, if so, answers with its GUID and the game
// server's address. The travel request that follows relies on the flags set here.
void AnswerSelect(Client* client, const AuthCliTransName& select) {
    TestAuthServer* server = client->server;
    unsigned gamePort;
    uint32_t gameAddr;
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        ++server->stats.selects;
        // Recorded before the checks, so refused selects show in the statistics too.
        server->stats.lastSelect.assign(select.name, StrLen(select.name));
        gamePort = server->gamePort;
        gameAddr = server->gameAddr;
    }
    if (!gamePort || !select.name[0]) {
        Send(client, AuthSrvTransU32{AUTH_SRV_DONE, select.trans, 5});
        return;
    }
    bool relogin;
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        relogin = server->relogin;
    }
    // With relogin on, the first select is refused, the client logs in again and the repeated
    // select passes. After that the connection is not asked again.
    if (relogin && !client->reloginDone) {
        // The player must prove the login again before this play.
        client->reloginAsked = true;
        Send(client, AuthSrvTransU32{AUTH_SRV_DONE, select.trans, TEST_REALM_ERROR_LOGIN_AGAIN});
        return;
    }
    // Set only once nothing can refuse the select any more. Clearing played makes the next travel
    // count as this character's first.
    client->selected = true;
    client->played = false;
    AuthSrvAccount acct{};
    acct.id = AUTH_SRV_ACCOUNT;
    acct.trans = select.trans;
    // The character's GUID: its name's first units, so a test can tell it.
    memcpy(acct.characterGuid, select.name, 16);
    Send(client, acct);
    AuthSrvAddress address{AUTH_SRV_ADDRESS, select.trans, 2, {}, 0};
    // Four octets take at most 15 units and the terminator, so 24 are enough.
    char16_t text[24];
    StrPrintf(text, 24, u"%u.%u.%u.%u", gameAddr >> 24, (gameAddr >> 16) & 255, (gameAddr >> 8) & 255,
              gameAddr & 255);
    ExeAddrFromString(&address.addr, text, gamePort);
    Send(client, address);
}

// The requests of the account, character, friend, travel and store
// operations: recorded, and answered as a server that accepts them would.
// The catalogue: one item message per product, then the head with the
// discount mode and the currency (the account's, or the option's).
void SendCatalog(Client* client, uint32_t trans) {
    // The products and settings are copied under one lock, so a store replaced meanwhile cannot
    // mix old items with new settings.
    TestAuthServer* server = client->server;
    std::vector<TestRealmProduct> products;
    TestRealmShopSettings shop;
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        products = server->products;
        shop = server->shop;
    }
    // An error takes the place of the whole catalogue: neither items nor a head follow.
    if (shop.catalogError) {
        Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, shop.catalogError});
        return;
    }
    // Made-up products fill a catalogue longer than the store's.
    for (uint32_t n = uint32_t(products.size()); n < shop.items; ++n) {
        TestRealmProduct filler;
        filler.id = 1000 + n;
        filler.maximum = 1;
        filler.prices[0] = filler.prices[1] = filler.prices[2] = filler.prices[3] = 1.0f;
        filler.text = u"Filler";
        products.push_back(filler);
    }
    // 0 items means no limit. A smaller number than the real products cuts the list from the end.
    if (shop.items && products.size() > shop.items)
        products.resize(shop.items);
    for (const TestRealmProduct& product : products) {
        // Sent as it lies in memory, so the members' order and sizes are the message format. Of
        // the twelve values four are filled with prices, and the rest stay 0.
        struct {
            uint32_t id, trans, item;
            float groups[12];
            char16_t text[16];
        } item{AUTH_SRV_CATALOG_ITEM, trans, product.id, {}, {}};
        for (unsigned c = 0; c < 4; ++c)
            item.groups[c] = product.prices[c];
        StrCopy(item.text, product.text.c_str(), 16);
        MsgConnSend(client->session.Conn(), sizeof(item), &item);
    }
    const TestRealmAccount* account = client->account;
    // The store's option comes first, then the account's own currency, then the one that goes with
    // its territory. Negative means not set in both, so currency 0 can be chosen. Without a login
    // territory 2 decides.
    const uint32_t currency = shop.currency >= 0 ? uint32_t(shop.currency)
                              : account && account->currency >= 0
                                  ? uint32_t(account->currency)
                                  : TestRealmCurrencyOfTerritory(account ? account->territory : 2);
    const uint32_t head[] = {AUTH_SRV_CATALOG_HEAD, trans, 1, currency};
    MsgConnSend(client->session.Conn(), sizeof(head), head);
}

// A checkout: {id, trans, platform account (8 bytes), value, count,
// 128 product ids, count, 128 quantities}. Every entry is checked before
// anything is bought; then the account gets what it bought, the answer
// says so and a rights message carries the new values.
void Checkout(Client* client, uint32_t trans, const std::vector<uint8_t>& msg) {
    TestAuthServer* server = client->server;
    // 4 + 4 + 8 + 4 + 4 puts the ids at 24. 128 of them take 512 bytes and a second count 4 more,
    // so the quantities start at 540 and a full message has 1052 bytes.
    constexpr size_t kIds = 24, kQuantities = 24 + 512 + 4, kBytes = kQuantities + 512;
    AuthSrvRights rights;
    uint32_t error = 0, status = 0;
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        // The client gets no answer at all, which lets a test see how it waits.
        if (server->shop.checkoutSilent)
            return;
        if (server->shop.checkoutError) {
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, server->shop.checkoutError});
            return;
        }
        const TestRealmAccount* account = client->account;
        // A message shorter than the full form counts as 0 entries, which the next check refuses.
        // The reads in the loop therefore stay inside the message.
        const uint32_t count = msg.size() >= kBytes ? ByteGetLe32(msg.data() + 20) : 0;
        std::map<uint32_t, uint32_t> wanted;  // product id -> units
        if (!account || count == 0 || count > 128)
            status = TEST_REALM_REFUSE_QUANTITY;
        // Stops at the first entry that fails, so the status names the first reason found in the
        // message's order.
        for (uint32_t i = 0; i < count && !status && count <= 128; ++i) {
            const uint32_t id = ByteGetLe32(msg.data() + kIds + 4 * i);
            const uint32_t quantity = ByteGetLe32(msg.data() + kQuantities + 4 * i);
            const TestRealmProduct* product = nullptr;
            for (const TestRealmProduct& p : server->products)
                if (p.id == id)
                    product = &p;
            if (!product) {
                status = TEST_REALM_REFUSE_UNKNOWN;
                break;
            }
            // Units of a product listed more than once are added up. With a maximum of 1, two
            // entries of 1 each make 2, and the second is refused.
            wanted[id] += quantity;
            if (quantity == 0 || wanted[id] > product->maximum) {
                status = TEST_REALM_REFUSE_QUANTITY;
                break;
            }
            // What the account holds already counts against the maximum.
            const uint64_t ownedRights = account->rightsA | server->boughtRights[account->alias];
            // A product that grants rights counts as owned in full once all its bits are held, so
            // buying it again is refused. Holding some of the bits counts as nothing owned.
            uint32_t owned = product->rights && (ownedRights & product->rights) == product->rights ? product->maximum : 0;
            // For a feature the count decides instead: the units bought here plus those from the
            // accounts file.
            if (product->feature) {
                owned = server->boughtFeatures[account->alias][product->feature];
                for (const auto& f : account->features)
                    if (f.first == product->feature)
                        owned += f.second;
            }
            // With a maximum of 5 and 3 owned, 2 more are accepted and 3 more are refused.
            if (owned + wanted[id] > product->maximum) {
                status = TEST_REALM_REFUSE_OWNED;
                break;
            }
        }
        // The error says that the checkout was refused, and the status sent with it says why.
        if (status) {
            error = TEST_REALM_CHECKOUT_REFUSED;
        } else {
            // Reached only when each entry passed, so a refused checkout grants nothing, not even
            // its valid entries.
            for (const auto& [id, quantity] : wanted) {
                for (const TestRealmProduct& p : server->products) {
                    if (p.id != id)
                        continue;
                    server->boughtRights[account->alias] |= p.rights;
                    if (p.feature)
                        server->boughtFeatures[account->alias][p.feature] += quantity;
                }
            }
            // Built after the purchase and under the same lock, so the message already holds the
            // new rights and counts.
            rights = RightsLocked(server, account);
        }
    }
    // Status first, then the end of the request, then the new rights. The rights are left unset on
    // a refusal and must not be sent then.
    Send(client, AuthSrvTransU32{AUTH_SRV_CHECKOUT, trans, status});
    Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, error});
    if (!error)
        Send(client, rights);
}

// Returns true when the id was dealt with here. False hands the message on to the switch in
// Handle.
bool AnswerRequest(Client* client, uint32_t id, const std::vector<uint8_t>& msg) {
    // Repeated in the answers so the client can match them to its request. A message too short to
    // hold one is answered with 0.
    const uint32_t trans = msg.size() >= 8 ? ByteGetLe32(msg.data() + 4) : 0;
    switch (id) {
        case AUTH_CLI_ACCOUNT_RENAME: {
            // {id, trans, nonce, proof[20], digest[20], name[64]}: a new
            // name (an empty one keeps the name) becomes the login with the
            // digest that goes with it.
            TestRealmAccounts* accounts = client->server->accounts;
            char16_t name[65] = {};
            // Three words and the 20-byte proof put the digest at 32, and the digest puts the name
            // at 52.
            constexpr size_t kDigest = 32, kName = 52;
            // Reads no further than the message goes, and the 65th unit keeps a name of full
            // length terminated.
            for (unsigned i = 0; i < 64 && msg.size() >= kName + 2 * (i + 1); ++i)
                name[i] = char16_t(ByteGetLe16(msg.data() + kName + 2 * i));
            uint32_t error = 0;
            // Without a login, a new name or a complete digest nothing is changed, and the request
            // is answered with error 0.
            if (accounts && client->account && name[0] && msg.size() >= kDigest + 20)
                error = accounts->ChangeEmail(client->account, name, msg.data() + kDigest);
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, error});
            return true;
        }
        case AUTH_CLI_RESEND_EMAIL: {
            TestRealmAccounts* accounts = client->server->accounts;
            const uint32_t error = accounts && client->account ? accounts->ResendError(client->account) : 0;
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, error});
            return true;
        }
        case AUTH_CLI_PASSWORD_CHANGE:
        case AUTH_CLI_PASSWORD_RESET:
        case AUTH_CLI_CHAR_CREATE:
        case AUTH_CLI_SHOP_INIT: {
            std::lock_guard<std::mutex> lock(client->server->mutex);
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, client->server->shop.initError});
            return true;
        }
        case AUTH_CLI_SHOP_END:
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, 0});
            return true;
        case AUTH_CLI_CHAR_DELETE:
        case AUTH_CLI_CHAR_RENAME:
        case AUTH_CLI_CHAR_RENAME_PAID: {
            // The account keeps the change for the next login; a name the
            // account does not hold is still answered as done, as before.
            // With a delete error set, the connection's first delete is
            // refused with it and changes nothing.
            if (id == AUTH_CLI_CHAR_DELETE && !client->deleteRefused) {
                uint32_t refusal;
                {
                    std::lock_guard<std::mutex> lock(client->server->mutex);
                    refusal = client->server->deleteError;
                }
                if (refusal) {
                    client->deleteRefused = true;
                    Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, refusal});
                    return true;
                }
            }
            TestRealmAccounts* accounts = client->server->accounts;
            // The names are fields of 20 units at bytes 8 and 48. At most 19 are read from each,
            // which leaves the terminator in place.
            char16_t first[20] = {}, second[20] = {};
            for (unsigned i = 0; i < 19 && msg.size() >= 8 + 2 * (i + 1); ++i)
                first[i] = char16_t(ByteGetLe16(msg.data() + 8 + 2 * i));
            for (unsigned i = 0; i < 19 && msg.size() >= 48 + 2 * (i + 1); ++i)
                second[i] = char16_t(ByteGetLe16(msg.data() + 48 + 2 * i));
            if (accounts && client->account) {
                // The result is ignored, so a name that is not found gets the same answer as a
                // real delete.
                if (id == AUTH_CLI_CHAR_DELETE)
                    accounts->DeleteCharacter(client->account, first);
                else if (accounts->RenameCharacter(client->account, first, second)) {
                    // The rename has already succeeded here, so the old name no longer needs one.
                    // Left in the list, it would mark a later character of that name as well.
                    std::lock_guard<std::mutex> lock(client->server->mutex);
                    auto& required = client->server->renameRequired;
                    required.erase(std::remove_if(required.begin(), required.end(),
                                                  [&](const std::u16string& name) {
                                                      return !StrCmpI(name.c_str(), first, 20);
                                                  }),
                                   required.end());
                }
            }
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, 0});
            return true;
        }
        case AUTH_CLI_ACCOUNT_DATA_START:
        case AUTH_CLI_ACCOUNT_DATA:
            StoreAccountData(client, id, msg);
            return true;
        case AUTH_CLI_FRIEND_NAMES:
        case AUTH_CLI_FRIEND_OP: {
            AuthSrvText text{AUTH_SRV_TEXT, trans, {}};
            // A change by name names the friend as typed (the request's
            // second name, after its state and the character's name); a
            // rename by id answers with a name of the realm's own.
            constexpr size_t kNameAt = 12 + 2 * FRIEND_REQUEST_NAME_CHARS;
            if (id == AUTH_CLI_FRIEND_NAMES && msg.size() >= kNameAt + 2 * FRIEND_REQUEST_NAME_CHARS) {
                // One unit more than the field, since a name that fills all 20 has no terminator
                // of its own.
                char16_t name[FRIEND_REQUEST_NAME_CHARS + 1] = {};
                memcpy(name, msg.data() + kNameAt, 2 * FRIEND_REQUEST_NAME_CHARS);
                StrCopy(text.text, name, 2048);
            } else {
                StrCopy(text.text, u"Renamed Friend", 2048);
            }
            Send(client, text);
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, 0});
            return true;
        }
        case AUTH_CLI_FRIEND_UPDATE:
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, 0});
            return true;
        case AUTH_CLI_TRAVEL:
        case AUTH_CLI_TRAVEL_OTHER: {
            uint32_t addr, port, key;
            // The default travel (kind 11) is the select screen's "Play" of
            // the character it chose; a travel before any character was
            // chosen to play is the select screen's "Create".
            const uint32_t kind = msg.size() >= 12 ? ByteGetLe32(msg.data() + 8) : 0;
            // Decides the key as well as the place: a travel that is not a play gets the creation
            // key.
            const bool play = client->selected || kind == kTravelDefaultKind;
            {
                std::lock_guard<std::mutex> lock(client->server->mutex);
                addr = client->server->travelAddr;
                port = client->server->travelPort;
                key = client->server->travelKey;
                // The chosen character's Play may lead elsewhere: its first
                // one, and every Play of the select screen (back from the
                // world the player plays again from the same place).
                if (play && (!client->played || kind == kTravelDefaultKind) && client->server->playPort) {
                    addr = client->server->playAddr;
                    port = client->server->playPort;
                    key = client->server->playKey;
                }
                // Must come after the test above, which asks whether this character has travelled
                // before. A "Create" leaves it as it was.
                client->played = client->played || play;
                // Without a second instance the realm's one game server
                // takes every travel, as it takes the characters' play.
                if (!port) {
                    addr = client->server->gameAddr;
                    port = client->server->gamePort;
                }
            }
            AuthSrvTravel travel{AUTH_SRV_TRAVEL, trans, 21, 22, {}, 23};
            // With no game server set at all, a fixed loopback address is given, and the values
            // from the initialiser stay in the message.
            if (!port) {
                ExeAddrFromString(&travel.addr, u"127.0.0.2", 9112);
            } else {
                // The instance's key and the map the request named (its
                // fourth word, in both request forms); the game server
                // makes a "Create" connection its creation map.
                travel.a = play ? key : TEST_REALM_CREATION_KEY;
                travel.b = msg.size() >= 16 ? ByteGetLe32(msg.data() + 12) : 0;
                char16_t text[24];
                StrPrintf(text, 24, u"%u.%u.%u.%u", addr >> 24, (addr >> 16) & 255, (addr >> 8) & 255,
                          addr & 255);
                ExeAddrFromString(&travel.addr, text, port);
            }
            LogWrite(LOG_DEBUG, "TestAuth: travel to %u.%u.%u.%u with key %#x for map %u", addr >> 24,
                     (addr >> 16) & 255, (addr >> 8) & 255, addr & 255, travel.a, travel.b);
            Send(client, travel);
            return true;
        }
        case AUTH_CLI_DISTRICT_COUNTS: {
            // Three districts, one of them beyond the eleven counted.
            // The struct holds room for every element the row allows. The
            // busy mission names its French districts several times, so
            // their sum passes what a count holds, as a hostile server might.
            uint32_t reply[3 + 2 * 11] = {AUTH_SRV_DISTRICTS, trans, 3, 0, 5, 10, 7, 20, 2};
            const uint32_t territory = msg.size() >= 16 ? ByteGetLe32(msg.data() + 12) : 0;
            const uint32_t mission = msg.size() >= 20 ? ByteGetLe32(msg.data() + 16) : 0;
            // A few missions have districts of their own, by language.
            if (const std::vector<TestRealmDistrict>* own = TestRealmDistrictsOf(mission, territory)) {
                // Starts the count over so that the mission's own districts replace the default
                // ones instead of following them.
                reply[2] = 0;
                for (const TestRealmDistrict& d : *own) {
                    // Pair n lies at words 3 + 2n and 4 + 2n, so the count serves as the next free
                    // place.
                    reply[3 + 2 * reply[2]] = d.language;
                    reply[4 + 2 * reply[2]] = d.count;
                    ++reply[2];
                }
            }
            // Appended to the pairs already there. With the three default ones in place, there is
            // room for eight more.
            if (mission == TEST_REALM_BUSY_MISSION) {
                for (uint32_t pair = 0; pair < TEST_REALM_BUSY_PAIRS; ++pair) {
                    reply[3 + 2 * reply[2]] = 2;
                    reply[4 + 2 * reply[2]] = TEST_REALM_BUSY_PAIR_COUNT;
                    ++reply[2];
                }
            }
            MsgConnSend(client->session.Conn(), sizeof(reply), reply);
            return true;
        }
        case AUTH_CLI_SHOP_CATALOG:
            SendCatalog(client, trans);
            return true;
        case AUTH_CLI_CHECKOUT:
            Checkout(client, trans, msg);
            return true;
        // The bits go out before the message that ends the request. Without a login a fixed
        // pattern stands in for the account's bits.
        case AUTH_CLI_PROMOTIONS:
            Send(client, AuthSrvTransU32{AUTH_SRV_PROMOTIONS, trans,
                                         client->account ? client->account->promotionBits : 0x55u});
            Send(client, AuthSrvTransU32{AUTH_SRV_DONE, trans, 0});
            return true;
        default:
            return false;
    }
}

// Takes one complete message: it is recorded, a waiting slot update goes out, and then
// AnswerRequest or the switch below deals with it.
void Handle(Client* client, const std::vector<uint8_t>& msg) {
    TestAuthServer* server = client->server;
    // The top bit of the id's 16 is masked off, so a message matches with or without it.
    const uint32_t id = ByteGetLe32(msg.data()) & 0x7fff;
    // Greetings, heartbeats and logins are left out, so the recorded requests are those that
    // follow from what the player did. They are kept as raw bytes, including ids that nothing
    // below handles.
    if (id != AUTH_CLI_HEARTBEAT && id != AUTH_CLI_HELLO_NAMES && id != AUTH_CLI_HELLO_MACHINE &&
        id != AUTH_CLI_PROFILE_CRC && id != AUTH_CLI_LOGIN) {
        std::lock_guard<std::mutex> lock(server->mutex);
        server->stats.requests.push_back(msg);
    }
    // Comes before the answer, so the client has its new slots by the time it reads the reply.
    TellNewSlots(client);
    if (AnswerRequest(client, id, msg))
        return;
    switch (id) {
        case AUTH_CLI_HEARTBEAT: {
            std::lock_guard<std::mutex> lock(server->mutex);
            ++server->stats.heartbeats;
            server->stats.lastHeartbeat = ByteGetLe32(msg.data() + 4);
            break;
        }
        case AUTH_CLI_HELLO_NAMES: {
            AuthCliHelloNames hello;
            memcpy(&hello, msg.data(), sizeof(hello));
            std::lock_guard<std::mutex> lock(server->mutex);
            ++server->stats.hellos;
            server->stats.lastUser = hello.user;
            server->stats.lastComputer = hello.computer;
            break;
        }
        case AUTH_CLI_HELLO_MACHINE: {
            AuthCliHelloMachine machine;
            memcpy(&machine, msg.data(), sizeof(machine));
            uint32_t session;
            {
                std::lock_guard<std::mutex> lock(server->mutex);
                server->stats.lastBuild = machine.build;
                // Taken and advanced under one lock, so two clients greeting at once get different
                // numbers: the first 0x1000, the next 0x1001.
                session = server->nextSession++;
                server->stats.lastSession = session;
            }
            uint32_t territory;
            {
                std::lock_guard<std::mutex> lock(server->mutex);
                territory = server->territory;
            }
            // The session's server value is the server's territory.
            Send(client, AuthSrvSession{AUTH_SRV_SESSION, session, territory});
            break;
        }
        case AUTH_CLI_PROFILE_CRC: {
            AuthCliU32 crc;
            memcpy(&crc, msg.data(), sizeof(crc));
            std::vector<uint8_t> profile;
            bool corrupt;
            {
                std::lock_guard<std::mutex> lock(server->mutex);
                server->stats.lastProfileCrc = crc.value;
                profile = server->profile;
                // AnswerLogin has no case for this mode, so only the profile is spoiled and logins
                // go on as usual.
                corrupt = server->mode == TEST_AUTH_BAD_PROFILE;
            }
            // The client reports the CRC of the profile it holds, and it gets the realm's only
            // when the two differ. Without a profile set, nothing is sent.
            if (!profile.empty() && CrcCalc(0, profile.data(), uint32_t(profile.size())) != crc.value)
                SendProfile(client, profile, corrupt);
            break;
        }
        case AUTH_CLI_LOGIN: {
            AuthCliLogin login;
            memcpy(&login, msg.data(), sizeof(login));
            AnswerLogin(client, login);
            break;
        }
        case AUTH_CLI_TEXT: {
            struct {
                uint32_t id;
                char16_t text[256];
            } text;
            // Copies no more than the struct holds or the message has, whichever is less. The last
            // unit is then cleared so that a text of full length still ends.
            memcpy(&text, msg.data(), std::min(sizeof(text), msg.size()));
            text.text[255] = 0;
            {
                std::lock_guard<std::mutex> lock(server->mutex);
                ++server->stats.texts;
                server->stats.lastText = text.text;
            }
            RelayText(client, text.text);
            break;
        }
        case AUTH_CLI_CHAR_SELECT: {
            AuthCliTransName select;
            memcpy(&select, msg.data(), sizeof(select));
            // A name that fills its field would otherwise have no end for StrLen.
            select.name[19] = 0;
            AnswerSelect(client, select);
            break;
        }
        case AUTH_CLI_SET_BYTE:
            // The licence the player accepted: later logins report it.
            if (msg.size() >= 8 && client->account && server->accounts) {
                const uint8_t version = uint8_t(ByteGetLe32(msg.data() + 4));
                // Stored with the accounts, not with the server's own version, so it applies to
                // this account alone.
                server->accounts->AcceptEula(client->account, version);
                std::lock_guard<std::mutex> lock(server->mutex);
                server->stats.lastEulaAccepted = version;
            }
            break;
        case AUTH_CLI_FRIEND_STATUS:
            if (client->account)
                FlickerFriends(client);
            break;
        // Just counted. The client's account stays set, and no answer is sent.
        case AUTH_CLI_LOGOUT: {
            std::lock_guard<std::mutex> lock(server->mutex);
            ++server->stats.logouts;
            break;
        }
        default:
            break;
    }
}

// Reads four little-endian words, 16 bytes in all. The build and program id are compared with this
// process's own, so client and realm must agree on both to connect.
bool CheckConnectData(Client* client) {
    const std::vector<uint8_t>& data = client->connectData;
    return ByteGetLe32(data.data()) == GC_AUTH_CONNECT_MAGIC &&
           ByteGetLe32(data.data() + 4) == ProgramGetBuild() &&
           ByteGetLe32(data.data() + 8) == ProgramGetId() &&
           ByteGetLe32(data.data() + 12) == GC_AUTH_CONNECT_VERSION;
}

// The counterpart of CaptureTransport::Write for bytes from the client. It puts them in the same
// buffer.
void Capture(Client* client, const uint8_t* data, unsigned bytes) {
    TestAuthServer* server = client->server;
    std::lock_guard<std::mutex> lock(server->mutex);
    if (server->captureOn)
        server->capture.insert(server->capture.end(), data, data + bytes);
}

int Receive(Client* client, IoSocketReceiveRecord* read) {
    // The entries are matched by position, so their order must follow the struct. One static copy
    // serves all clients, as it holds no state of a connection.
    static const TestSrvSessionHooks<Client> s_session = {
        "TestAuth", GC_AUTH_CONNECT_BYTES, CheckConnectData, Capture, nullptr, Handle};
    return TestSrvSessionReceive(s_session, client, read);
}

// Allocates the connection's state with the mode as it is now, so a later change of mode does not
// move the client to another channel.
Client* Accept(TestAuthServer* server, IoSocket* sock, const IoSocketAcceptRecord&) {
    ++server->stats.connects;
    return new Client(server, sock, server->mode);
}

int Notify(IoSocket* sock, unsigned code, void* record, uintptr_t* userWord) {
    static const TestSrvHooks<TestAuthServer, Client> s_hooks = {ServerOfPort, Accept, Receive, nullptr};
    return TestSrvNotify(s_hooks, sock, code, record, userWord);
}

bool s_registered = false;

}  // namespace

// Describes the protocol from the server's side: the server's definitions become what is sent, the
// client's what is received. Two owners register the same protocol, one faithful and one for the
// bad-input modes, and a client's session picks between them.
void TestAuthRegister() {
    // Makes repeated calls harmless, as each server start calls this.
    if (s_registered)
        return;
    s_registered = true;
    unsigned clientCount, serverCount;
    const GcAuthDef* clientDefs = GcAuthClientDefs(&clientCount);
    const GcAuthDef* serverDefs = GcAuthServerDefs(&serverCount);
    std::vector<MsgSendDef> send;
    for (unsigned i = 0; i < serverCount; ++i)
        send.push_back(MsgSendDef{serverDefs[i].def, serverDefs[i].count});
    std::vector<MsgRecvDef> recv;
    for (unsigned i = 0; i < clientCount; ++i)
        recv.push_back(MsgRecvDef{clientDefs[i].def, clientDefs[i].count, TestRealmRecord});
    // Registered before the list is changed below, so the normal channel keeps the real
    // definitions.
    MsgChannelRegister(GC_PROTOCOL_AUTH, &g_testRealmOwner, send.data(), unsigned(send.size()), recv.data(),
                       unsigned(recv.size()));

    // The bad channel: wider fields than the client accepts, and one id more.
    static const uint32_t wideCharacter[] = {AUTH_SRV_CHARACTER,
                                             MsgFieldCode(MSG_FIELD_INT, 0, 4),
                                             MsgFieldCode(MSG_FIELD_BLOB, 0, 16),
                                             MsgFieldCode(MSG_FIELD_INT, 0, 4),
                                             MsgFieldCode(MSG_FIELD_STRING, 1, 20),
                                             MsgFieldCode(MSG_FIELD_COUNT, 0, 200),
                                             MsgFieldCode(MSG_FIELD_ARRAY, 0, 0)};
    // The lengths given with these tables, 7, 4 and 2, count the id as well as the fields.
    static const uint32_t wideChat[] = {AUTH_SRV_CHAT, MsgFieldCode(MSG_FIELD_INT, 0, 4),
                                        MsgFieldCode(MSG_FIELD_STRING, 1, 20),
                                        MsgFieldCode(MSG_FIELD_STRING, 1, 2048)};
    static const uint32_t extra[] = {BAD_ID, MsgFieldCode(MSG_FIELD_INT, 0, 4)};
    // Swaps just the two widened messages, matched by the id in a definition's first word. The
    // others stay as on the normal channel, so a bad mode can still greet the client correctly.
    for (MsgSendDef& def : send) {
        if (def.def[0] == AUTH_SRV_CHARACTER)
            def = MsgSendDef{wideCharacter, 7};
        else if (def.def[0] == AUTH_SRV_CHAT)
            def = MsgSendDef{wideChat, 4};
    }
    send.push_back(MsgSendDef{extra, 2});
    MsgChannelRegister(GC_PROTOCOL_AUTH, &s_badOwner, send.data(), unsigned(send.size()), recv.data(),
                       unsigned(recv.size()));
}

// Returns a running server for the caller to end with TestAuthServerStop, or null when the port
// cannot be listened on. Port 0 lets the system choose one.
TestAuthServer* TestAuthServerStart(unsigned port, TestRealmAccounts* accounts) {
    TestAuthRegister();
    auto* server = new TestAuthServer;
    server->port = port;
    server->accounts = accounts;
    // Listed before listening starts, since a client may connect before IoSocketListen returns and
    // its notification looks the server up by port.
    if (port) {
        std::lock_guard<std::mutex> lock(s_serversMutex);
        s_servers.push_back(server);
    }
    // Bound to the loopback address, so only programs on this machine can connect.
    server->listen = IoSocketListen(port, Notify, 0, 0, INADDR_LOOPBACK);
    if (!server->listen) {
        LogWrite(LOG_ERROR, "TestAuth: cannot listen on 127.0.0.1:%u", port);
        std::lock_guard<std::mutex> lock(s_serversMutex);
        // Undoes the listing above, so the deleted server cannot be found. With port 0 it was
        // never listed, and the erase removes nothing.
        s_servers.erase(std::remove(s_servers.begin(), s_servers.end(), server), s_servers.end());
        delete server;
        return nullptr;
    }
    // The chosen port is known only after listening has begun, so in this case the listing has to
    // follow it.
    if (!port) {
        server->port = IoSocketGetListenPort(server->listen);
        std::lock_guard<std::mutex> lock(s_serversMutex);
        s_servers.push_back(server);
    }
    LogWrite(LOG_DEBUG, "TestAuth: listening on 127.0.0.1:%u", server->port);
    return server;
}

unsigned TestAuthServerGetPort(const TestAuthServer* server) {
    return server->port;
}

// The error code is used by TEST_AUTH_ERROR_REPLY alone. Clients already connected see the new
// mode at their next login but stay on the channel they were given.
void TestAuthServerSetMode(TestAuthServer* server, TestAuthMode mode, uint32_t errorCode) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->mode = mode;
    server->errorCode = errorCode;
}

void TestAuthServerSetEulaVersion(TestAuthServer* server, uint8_t version) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->eulaVersion = version;
}

// Clients that already have their session message are not told of the change.
void TestAuthServerSetTerritory(TestAuthServer* server, uint32_t territory) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->territory = territory;
}

void TestAuthServerSetRelogin(TestAuthServer* server, bool relogin) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->relogin = relogin;
}

// Replaces the products and settings together. What accounts have already bought is kept and still
// counts against the new maximums.
void TestAuthServerSetStore(TestAuthServer* server, const std::vector<TestRealmProduct>& products,
                            const TestRealmShopSettings& shop) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->products = products;
    server->shop = shop;
}

void TestAuthServerSetDeleteError(TestAuthServer* server, uint32_t error) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->deleteError = error;
}

void TestAuthServerSetProfile(TestAuthServer* server, const std::vector<uint8_t>& raw) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->profile = raw;
}

// The address has its first octet in the top byte, as AnswerSelect takes it apart that way. Port 0
// makes selects fail.
void TestAuthServerSetGameServer(TestAuthServer* server, uint32_t addr, unsigned port) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->gameAddr = addr;
    server->gamePort = port;
}

// The key is passed on in the travel message for the game server to recognise. Port 0 sends
// travels back to the game server.
void TestAuthServerSetTravel(TestAuthServer* server, uint32_t addr, unsigned port, uint32_t serverKey) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->travelAddr = addr;
    server->travelPort = port;
    server->travelKey = serverKey;
}

void TestAuthServerSetPlay(TestAuthServer* server, uint32_t addr, unsigned port, uint32_t serverKey) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->playAddr = addr;
    server->playPort = port;
    server->playKey = serverKey;
}

// Adds to the list, so call it once for each character.
void TestAuthServerSetRenameRequired(TestAuthServer* server, const std::u16string& name) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->renameRequired.push_back(name);
}

void TestAuthServerSetLooks(TestAuthServer* server, const std::map<std::u16string, TestRealmCharacterLook>& looks) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->looks = looks;
}

// Replaces the count, where TestAuthServerAddSlot raises it by one. Clients that are logged in
// learn of either with their next message.
void TestAuthServerSetExtraSlots(TestAuthServer* server, uint32_t count) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->extraSlots = count;
}

void TestAuthServerSetKeyBindings(TestAuthServer* server, const std::vector<std::pair<uint32_t, uint32_t>>& keys) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->keyBindings = keys;
}

void TestAuthServerSetFriends(TestAuthServer* server, const std::vector<TestRealmFriend>& friends) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->friends = friends;
}

// Not announced by itself: a client sees the new count with its next login or rights message.
void TestAuthServerSetPaidRenames(TestAuthServer* server, uint32_t count) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->paidRenames = count;
}

void TestAuthServerAddSlot(TestAuthServer* server) {
    std::lock_guard<std::mutex> lock(server->mutex);
    // Each client hears of it with the answer to its next message: only the
    // thread that handles a client's messages writes to it.
    ++server->extraSlots;
}

// Returns a copy, so the caller can read it while clients go on changing the original.
TestAuthStats TestAuthServerGetStats(TestAuthServer* server) {
    std::lock_guard<std::mutex> lock(server->mutex);
    return server->stats;
}

// Turning it off also discards what was captured so far. Turning it on keeps the buffer and
// appends.
void TestAuthServerSetCapture(TestAuthServer* server, bool on) {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->captureOn = on;
    if (!on)
        server->capture.clear();
}

std::vector<uint8_t> TestAuthServerGetCapture(TestAuthServer* server) {
    std::lock_guard<std::mutex> lock(server->mutex);
    return server->capture;
}

// The order matters: first no new connections, then no lookup by port, then the existing clients
// are disconnected and awaited. The server is deleted only when none of them can still point to
// it.
void TestAuthServerStop(TestAuthServer* server) {
    IoSocketStopListening(server->listen);
    {
        std::lock_guard<std::mutex> lock(s_serversMutex);
        s_servers.erase(std::remove(s_servers.begin(), s_servers.end(), server), s_servers.end());
    }
    std::unique_lock<std::mutex> lock(server->mutex);
    for (Client* client : server->clients)
        IoSocketDisconnect(client->out.Socket());
    // Waiting releases the mutex, which the ending clients need in order to leave the list. If
    // some remain after 10 seconds, the server is kept in memory, because they still use it.
    if (!server->allEnded.wait_for(lock, std::chrono::seconds(10), [&] { return server->clients.empty(); })) {
        LogWrite(LOG_ERROR, "TestAuth: %u clients did not end; the server is left behind",
                 unsigned(server->clients.size()));
        return;
    }
    // The mutex is a member of the server. Deleting it while locked is undefined, and the lock's
    // destructor would then unlock freed memory.
    lock.unlock();
    delete server;
}
