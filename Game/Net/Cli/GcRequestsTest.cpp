// The account, character, friend, travel and store requests against the
// test realm's authentication server: what goes out (checked field by field,
// the password proof against OpenSSL's SHA-1) and the result records.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstring>
#include <map>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Str.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

// Runs a login, then start(); done once every code in `until` has arrived.
std::map<uint32_t, std::vector<uint8_t>> RunRequests(GcTestRealm& realm, const std::function<void()>& start,
                                                     std::vector<uint32_t> until) {
    std::map<uint32_t, std::vector<uint8_t>> results;
    GcNetConfig config = realm.Config();
    EXPECT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(config));
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN) {
                start();
                return false;
            }
            if (!results.count(event.code))
                results[event.code] = event.data;
            for (uint32_t code : until)
                if (!results.count(code))
                    return false;
            return true;
        }));
    return results;
}

std::vector<std::vector<uint8_t>> Sent(GcTestRealm& realm, uint32_t id) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& msg : TestAuthServerGetStats(realm.Auth()).requests)
        if ((ByteGetLe32(msg.data()) & 0x7fff) == id)
            out.push_back(msg);
    return out;
}

// The digest as the protocol carries it: the five words of SHA-1 in
// little-endian order, from OpenSSL's big-endian bytes.
std::vector<uint8_t> WireDigest(const uint8_t sha[20]) {
    std::vector<uint8_t> out(20);
    for (unsigned w = 0; w < 5; ++w)
        for (unsigned k = 0; k < 4; ++k)
            out[4 * w + k] = sha[4 * w + 3 - k];
    return out;
}

std::vector<uint8_t> Digest(const std::u16string& password, const std::u16string& account) {
    std::u16string text = password;
    for (char16_t c : account)
        text += (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    uint8_t sha[20];
    SHA1(bytes.data(), bytes.size(), sha);
    return WireDigest(sha);
}

std::vector<uint8_t> Proof(uint32_t nonce, uint32_t session, const std::vector<uint8_t>& digest) {
    uint8_t bytes[28];
    BytePutLe32(bytes, nonce);
    BytePutLe32(bytes + 4, session);
    memcpy(bytes + 8, digest.data(), 20);
    uint8_t sha[20];
    SHA1(bytes, sizeof(bytes), sha);
    return WireDigest(sha);
}

TEST(GcRequests, AccountRenameAndPasswordChangeSendDigestsAndProofs) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    char16_t account[64] = {};
    auto results = RunRequests(
        realm,
        [&] {
            NetGameClientGetAccountName(account, 64);
            NetGameClientAccountChangeName(account, kTestPassword);  // the same name
            NetGameClientAccountChangePassword(kTestPassword, u"New-Secret-42");
        },
        {NET_EVENT_ACCOUNT_RENAME, NET_EVENT_PASSWORD_CHANGE});
    const uint32_t session = TestAuthServerGetStats(realm.Auth()).lastSession;
    const std::vector<uint8_t> oldDigest = Digest(kTestPassword, account);

    auto renames = Sent(realm, AUTH_CLI_ACCOUNT_RENAME);
    ASSERT_EQ(renames.size(), 1u);
    const std::vector<uint8_t>& r = renames[0];
    const uint32_t nonce = ByteGetLe32(r.data() + 8);
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 12, r.begin() + 32), Proof(nonce, session, oldDigest));
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 32, r.begin() + 52), oldDigest);
    EXPECT_EQ(ByteGetLe16(r.data() + 52), 0u) << "the same name travels empty";

    auto changes = Sent(realm, AUTH_CLI_PASSWORD_CHANGE);
    ASSERT_EQ(changes.size(), 1u);
    const std::vector<uint8_t>& c = changes[0];
    const uint32_t nonce2 = ByteGetLe32(c.data() + 8);
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 12, c.begin() + 32), Proof(nonce2, session, oldDigest));
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 32, c.begin() + 52), Digest(u"New-Secret-42", account));

    ASSERT_EQ(results[NET_EVENT_ACCOUNT_RENAME].size(), 260u);
    EXPECT_EQ(ByteGetLe32(results[NET_EVENT_ACCOUNT_RENAME].data()), 0u);
    ASSERT_EQ(results[NET_EVENT_PASSWORD_CHANGE].size(), 132u);
}

TEST(GcRequests, AccountDataGoesOutIn512ByteChunks) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    std::vector<uint8_t> data(1100);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    int kept = -1, again = -1;
    auto results = RunRequests(
        realm,
        [&] {
            kept = NetGameClientSetAccountData(data.data(), unsigned(data.size()));
        },
        {NET_EVENT_ACCOUNT_DATA});
    EXPECT_EQ(kept, 1);
    (void)again;
    auto starts = Sent(realm, AUTH_CLI_ACCOUNT_DATA_START);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(ByteGetLe32(starts[0].data() + 8), 1100u);
    auto chunks = Sent(realm, AUTH_CLI_ACCOUNT_DATA);
    ASSERT_EQ(chunks.size(), 3u);
    std::vector<uint8_t> joined;
    for (const auto& chunk : chunks)
        joined.insert(joined.end(), chunk.begin() + 12, chunk.begin() + 12 + ByteGetLe32(chunk.data() + 8));
    EXPECT_EQ(ByteGetLe32(chunks[0].data() + 8), 512u);
    EXPECT_EQ(ByteGetLe32(chunks[1].data() + 8), 512u);
    EXPECT_EQ(ByteGetLe32(chunks[2].data() + 8), 76u);
    EXPECT_EQ(joined, data);
    EXPECT_EQ(ByteGetLe32(results[NET_EVENT_ACCOUNT_DATA].data()), 0u);
}

TEST(GcRequests, CharacterOperationsChangeTheList) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    char16_t nameAfterDelete[20] = {u'?'};
    std::vector<NetCharacterSummary> list;
    const uint8_t value[16] = {9, 9};
    const uint8_t summary[5] = {1, 2, 3, 4, 5};
    auto results = RunRequests(
        realm,
        [&] {
            NetGameClientCharacterDelete(u"Aria Swift");
            // Cleared when the delete is sent, before the server answers.
            NetGameClientGetCharacterName(nameAfterDelete, 20);
            NetGameClientCharacterCreate(u"Cara New", value, summary, sizeof(summary));
            NetGameClientCharacterRename(u"Borin Oak", u"Borin Elm");
        },
        {NET_EVENT_CHAR_DELETE, NET_EVENT_CHAR_CREATE, NET_EVENT_CHAR_RENAME});
    EXPECT_EQ(std::u16string(nameAfterDelete), u"");
    ASSERT_EQ(results[NET_EVENT_CHAR_DELETE].size(), 44u);
    ASSERT_EQ(results[NET_EVENT_CHAR_CREATE].size(), 112u);
    ASSERT_EQ(results[NET_EVENT_CHAR_RENAME].size(), 84u);
    auto creates = Sent(realm, AUTH_CLI_CHAR_CREATE);
    ASSERT_EQ(creates.size(), 1u);
    // {id, trans, name[20], count, summary}
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(creates[0].data() + 8)), u"Cara New");
    EXPECT_EQ(ByteGetLe32(creates[0].data() + 48), 5u);
    EXPECT_EQ(memcmp(creates[0].data() + 52, summary, 5), 0);
    auto renames = Sent(realm, AUTH_CLI_CHAR_RENAME);
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(renames[0].data() + 8)), u"Borin Oak");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(renames[0].data() + 48)), u"Borin Elm");
    // The realm's account keeps the delete and the rename for the next login.
    EXPECT_EQ(realm.Accounts().Characters(realm.Account()), std::vector<std::u16string>{u"Borin Elm"});
}

// A realm that refuses the connection's first delete: its result carries the
// error code, the account keeps the character, and a second delete is done.
TEST(GcRequests, ARefusedDeleteKeepsTheCharacterAndTheNextOneIsDone) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    TestAuthServerSetDeleteError(realm.Auth(), TEST_REALM_ERROR_DELETE);
    std::vector<uint32_t> codes;
    std::vector<std::u16string> kept;
    GcNetConfig config = realm.Config();
    EXPECT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(config));
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN) {
                NetGameClientCharacterDelete(u"Aria Swift");
                return false;
            }
            if (event.code != NET_EVENT_CHAR_DELETE || event.data.size() < 4)
                return false;
            codes.push_back(ByteGetLe32(event.data.data()));
            if (codes.size() == 1) {
                kept = realm.Accounts().Characters(realm.Account());
                NetGameClientCharacterDelete(u"Aria Swift");
                return false;
            }
            return true;
        }));
    EXPECT_EQ(codes, (std::vector<uint32_t>{TEST_REALM_ERROR_DELETE, 0}));
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(realm.Accounts().Characters(realm.Account()), std::vector<std::u16string>{u"Borin Oak"});
}

TEST(GcRequests, FriendsTravelDistrictsAndTheStore) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    const uint8_t guid[16] = {1, 2, 3};
    auto results = RunRequests(
        realm,
        [&] {
            NetGameClientFriendUpdateByName(u"Aria Swift", u"Pal", 2);
            NetGameClientFriendByGuid(guid, u"Old");
            NetGameClientTravel(2, 5, 6, -3, u"Aria Swift", guid, guid, 7);
            NetGameClientDistrictCounts(1, 2, 3);
            NetGameClientShopCatalog();
            NetGameClientShopCheckout(0, nullptr, nullptr, 9);
            NetGameClientShopPromotionBits();
        },
        {NET_EVENT_FRIEND, NET_EVENT_FRIEND_BY_GUID, NET_EVENT_TRAVEL, NET_EVENT_DISTRICTS, NET_EVENT_SHOP_CATALOG,
         NET_EVENT_SHOP_CHECKOUT, NET_EVENT_SHOP_PROMOTIONS});

    const std::vector<uint8_t>& f = results[NET_EVENT_FRIEND];
    ASSERT_EQ(f.size(), 104u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(f.data() + 64)), u"Pal");  // named as asked
    ASSERT_EQ(results[NET_EVENT_FRIEND_BY_GUID].size(), 60u);

    NetTravelResult travel;
    ASSERT_EQ(results[NET_EVENT_TRAVEL].size(), sizeof(travel));
    memcpy(&travel, results[NET_EVENT_TRAVEL].data(), sizeof(travel));
    EXPECT_EQ(travel.error, 0u);
    EXPECT_EQ(travel.kind, 21u);
    EXPECT_EQ(travel.a, 22u);
    EXPECT_EQ(travel.d, 23u);
    EXPECT_EQ(travel.territory, 2u);  // the current territory
    auto travels = Sent(realm, AUTH_CLI_TRAVEL);
    ASSERT_EQ(travels.size(), 1u);  // kind 2 goes as 0x25 with the 16 bytes

    const std::vector<uint8_t>& d = results[NET_EVENT_DISTRICTS];
    ASSERT_EQ(d.size(), 64u);
    EXPECT_EQ(ByteGetLe32(d.data() + 16), 14u);      // total, the index beyond 11 included
    EXPECT_EQ(ByteGetLe32(d.data() + 20), 5u);       // count[0]
    EXPECT_EQ(ByteGetLe32(d.data() + 20 + 40), 7u);  // count[10]
    auto districts = Sent(realm, AUTH_CLI_DISTRICT_COUNTS);
    ASSERT_EQ(districts.size(), 1u);
    EXPECT_EQ(ByteGetLe32(districts[0].data() + 8), 1u);
    EXPECT_EQ(ByteGetLe32(districts[0].data() + 12), 3u);  // sent as {a, c, b}
    EXPECT_EQ(ByteGetLe32(districts[0].data() + 16), 2u);

    ASSERT_EQ(results[NET_EVENT_SHOP_CATALOG].size(), sizeof(NetShopCatalog));
    auto catalog = std::make_unique<NetShopCatalog>();
    memcpy(catalog.get(), results[NET_EVENT_SHOP_CATALOG].data(), sizeof(NetShopCatalog));
    EXPECT_EQ(catalog->error, 0u);
    EXPECT_EQ(catalog->discount, 1u);
    EXPECT_EQ(catalog->currency, 2u);  // the account's territory's
    EXPECT_EQ(catalog->count, 0u);     // a realm without a store file sells nothing

    const std::vector<uint8_t>& co = results[NET_EVENT_SHOP_CHECKOUT];
    ASSERT_EQ(co.size(), 36u);
    EXPECT_EQ(ByteGetLe32(co.data()), TEST_REALM_CHECKOUT_REFUSED);  // an empty checkout
    EXPECT_EQ(ByteGetLe32(co.data() + 4), TEST_REALM_REFUSE_QUANTITY);
    auto checkouts = Sent(realm, AUTH_CLI_CHECKOUT);
    ASSERT_EQ(checkouts.size(), 1u);
    EXPECT_EQ(ByteGetLe32(checkouts[0].data() + 16), 9u);  // value
    EXPECT_EQ(ByteGetLe32(checkouts[0].data() + 20), 0u);  // no items
    EXPECT_EQ(ByteGetLe32(checkouts[0].data() + 24 + 512), 0u);  // no quantities

    ASSERT_EQ(results[NET_EVENT_SHOP_PROMOTIONS].size(), 8u);
    EXPECT_EQ(ByteGetLe32(results[NET_EVENT_SHOP_PROMOTIONS].data() + 4), 0x55u);
}

}  // namespace

namespace {

// The realm keeps an account's preference record for its next login, reports
// extra slots and bought renames as account features, and tells a logged-in
// client of a slot added meanwhile with its next message.
TEST(GcRequests, TheRealmKeepsTheAccountRecordAndTellsOfNewSlots) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    TestAuthServerSetExtraSlots(realm.Auth(), 1);
    TestAuthServerSetPaidRenames(realm.Auth(), 2);
    std::vector<uint8_t> record(600);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = uint8_t(i * 5 + 1);
    uint32_t slots = 0, renames = 0;
    auto results = RunRequests(
        realm,
        [&] {
            slots = NetGameClientGetAccountFeatureCount(1);
            renames = NetGameClientGetAccountFeatureCount(89);
            NetGameClientSetAccountData(record.data(), unsigned(record.size()));
        },
        {NET_EVENT_ACCOUNT_DATA});
    EXPECT_EQ(slots, 1u);
    EXPECT_EQ(renames, 2u);
    ASSERT_EQ(results[NET_EVENT_ACCOUNT_DATA].size(), 4u);
    EXPECT_EQ(ByteGetLe32(results[NET_EVENT_ACCOUNT_DATA].data()), 0u);

    // The next login gets the record back; a slot added meanwhile arrives
    // with the answer to the next request.
    std::vector<uint8_t> received(2048);
    unsigned receivedBytes = 0;
    bool got = false;
    results = RunRequests(
        realm,
        [&] {
            got = NetGameClientGetAccountData(received.data(), unsigned(received.size()), &receivedBytes);
            TestAuthServerAddSlot(realm.Auth());
            NetGameClientCharacterRename(u"Nobody Here", u"Nobody Else");
        },
        {NET_EVENT_RIGHTS, NET_EVENT_CHAR_RENAME});
    ASSERT_TRUE(got);
    received.resize(receivedBytes);
    EXPECT_EQ(received, record);
    EXPECT_TRUE(results.count(NET_EVENT_RIGHTS));
}

}  // namespace
