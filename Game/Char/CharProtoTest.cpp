// The character protocol's rows against the message library: every row of
// both tables, at its longest and at its shortest, decodes the exact bytes
// its fields give and survives a round trip through an encrypted connection
// pair.
#include "Game/Char/CharProto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Game/Proto/GameProto.h"
#include "Game/Comm/CommCli.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Game/Net/Cli/GcProtoSample.h"
#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"
#include "Tools/TestRealm/TestRealm.h"

namespace {

// Sends sample messages for every character row between a client connection and a test server
// session and compares the decoded structs with the originals. Each sample goes once as plain
// bytes, which checks the exact wire form, and once through the encrypted connection. The fixture
// registers the modules for both ends, binds Record to all receive rows and completes the
// handshake before a test starts. Client messages arrive in s_got, server messages in
// realm.received. The address of s_serverKey tells the server's registration from the client's,
// which uses null.
const char s_serverKey = 0;

// Cleared before each message, so a size of 1 proves that this message was decoded exactly once.
std::vector<std::vector<uint8_t>> s_got;

// Handlers get no length, so the size of the struct is worked out from the row that the leading id
// names.
void Record(const void* msg) {
    const MsgRecvDef* row = CharProtoRecvRow(*static_cast<const uint32_t*>(msg));
    const uint8_t* p = static_cast<const uint8_t*>(msg);
    s_got.emplace_back(p, p + MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES));
}

std::vector<GcProtoStreamRow> Rows(bool recv) {
    unsigned words;
    const uint32_t* stream = recv ? CharProtoRecvStream(&words) : CharProtoSendStream(&words);
    // 300 leaves room for the larger table of 202 rows; the vector is then cut to the number of
    // rows really split.
    std::vector<GcProtoStreamRow> rows(300);
    rows.resize(GcProtoSplitStream(stream, words, rows.data(), unsigned(rows.size())));
    return rows;
}

// Both ends register this same list, so they agree on the rows of the game protocol.
std::vector<const GcProtoModule*> AllModules() {
    std::vector<const GcProtoModule*> modules{GcGameControlModule(), GcGameClientInfoModule()};
    unsigned count;
    const GcProtoModule* const* list = GameProtoModules(&count);
    modules.insert(modules.end(), list, list + count);
    return modules;
}

class CharProtoTable : public ::testing::Test {
protected:
    void SetUp() override {
        modules = AllModules();
        GcProtoRegister(modules.data(), unsigned(modules.size()));
        GcProtoRegisterServer(GC_PROTOCOL_GAME, &s_serverKey, modules.data(), unsigned(modules.size()),
                              TestRealmRecord);
        std::vector<CharProtoBinding> all;
        for (const GcProtoStreamRow& row : Rows(true))
            all.push_back(CharProtoBinding{row.def[0], Record});
        // Kept in a member because TearDown must release the same rows. Binding a bound row is
        // fatal, so the next test could not start if they stayed bound.
        bindings = all;
        CharProtoBind(bindings.data(), unsigned(bindings.size()));
        s_got.clear();
        unsigned bytes;
        const void* params = MsgChannelGetKeyParams(&bytes);
        conn = MsgConnOpen(&clientOut, GC_PROTOCOL_GAME, nullptr, bytes, params, 0, nullptr);
        ASSERT_TRUE(conn);
        // The handshake by hand: the client's opening bytes go to the server session, its answer
        // goes back, and only then is the connection encrypted.
        std::vector<uint8_t> hello = clientOut.Take();
        ASSERT_EQ(realm.Recv(hello.data(), unsigned(hello.size())), 1);
        std::vector<uint8_t> answer = realmOut.Take();
        ASSERT_EQ(MsgConnRecv(conn, answer.data(), unsigned(answer.size()), nullptr), 1);
        ASSERT_EQ(MsgConnGetMode(conn), MSGCONN_MODE_ENCRYPTED);
    }
    void TearDown() override {
        MsgConnClose(conn);
        realm.~TestRealmSession();
        // The session was destroyed by hand above, but the member's own destructor still runs with
        // the fixture, so a live object has to be put back in its place.
        new (&realm) TestRealmSession(&realmOut, GC_PROTOCOL_GAME, &s_serverKey);
        CharProtoUnbind(bindings.data(), unsigned(bindings.size()));
        MsgChannelUnregister(GC_PROTOCOL_GAME, &s_serverKey);
        MsgChannelUnregister(GC_PROTOCOL_GAME, nullptr);
    }

    std::vector<const GcProtoModule*> modules;
    std::vector<CharProtoBinding> bindings;
    TestRealmPipe clientOut, realmOut;
    // Declared after realmOut, whose address it takes: members are built in this order and
    // destroyed in reverse, so the pipe outlives the session.
    TestRealmSession realm{&realmOut, GC_PROTOCOL_GAME, &s_serverKey};
    MsgConn* conn = nullptr;
};

TEST_F(CharProtoTable, EveryReceiveRowDecodesItsBytesAndSurvivesTheConnection) {
    const std::vector<GcProtoStreamRow> rows = Rows(true);
    ASSERT_EQ(rows.size(), CHAR_PROTO_RECV_ROWS);
    for (const GcProtoStreamRow& row : rows) {
        for (GcSampleKind kind : {GC_SAMPLE_FULL, GC_SAMPLE_SHORT}) {
            std::vector<uint8_t> msg, wire;
            // Fills both the struct and the bytes it should have on the wire. The flag is false
            // for messages from the server and true in the send test, where the id carries the
            // client's mark.
            GcProtoSample(row.def, row.count, kind, 7, false, &msg, &wire);
            // The exact bytes, decoded as the server's stream.
            s_got.clear();
            ASSERT_TRUE(MsgConnDispatchPlain(conn, wire.data(), unsigned(wire.size()), nullptr))
                << std::hex << row.def[0];
            ASSERT_EQ(s_got.size(), 1u) << std::hex << row.def[0];
            EXPECT_EQ(GcProtoCompare(row.def, row.count, msg.data(), s_got[0].data()), "")
                << std::hex << row.def[0] << " kind " << kind;
            // Sent by the server's end and decrypted by the client's.
            s_got.clear();
            MsgConnSend(realm.Conn(), unsigned(msg.size()), msg.data());
            // The flush pushes the message out to the pipe, from which the sealed bytes are then
            // taken and fed to the other end.
            MsgConnFlush(realm.Conn());
            std::vector<uint8_t> sealed = realmOut.Take();
            ASSERT_EQ(MsgConnRecv(conn, sealed.data(), unsigned(sealed.size()), nullptr), 1);
            ASSERT_EQ(s_got.size(), 1u);
            EXPECT_EQ(GcProtoCompare(row.def, row.count, msg.data(), s_got[0].data()), "")
                << std::hex << row.def[0] << " kind " << kind;
        }
    }
}

TEST_F(CharProtoTable, EverySendRowEncodesItsBytesAndSurvivesTheConnection) {
    const std::vector<GcProtoStreamRow> rows = Rows(false);
    ASSERT_EQ(rows.size(), CHAR_PROTO_SEND_ROWS);
    for (const GcProtoStreamRow& row : rows) {
        for (GcSampleKind kind : {GC_SAMPLE_FULL, GC_SAMPLE_SHORT}) {
            std::vector<uint8_t> msg, wire;
            GcProtoSample(row.def, row.count, kind, 11, true, &msg, &wire);
            // The exact bytes with the client's id mark, decoded by the server.
            realm.received.clear();
            // The session is passed along as the context, which lets the server's handler store
            // the message in this session's received list.
            ASSERT_TRUE(MsgConnDispatchPlain(realm.Conn(), wire.data(), unsigned(wire.size()), &realm))
                << std::hex << row.def[0];
            ASSERT_EQ(realm.received.size(), 1u);
            EXPECT_EQ(GcProtoCompare(row.def, row.count, msg.data(), realm.received[0].data()), "")
                << std::hex << row.def[0] << " kind " << kind;
            // Sent by the client, decrypted and decoded by the server.
            realm.received.clear();
            MsgConnSend(conn, unsigned(msg.size()), msg.data());
            MsgConnFlush(conn);
            std::vector<uint8_t> sealed = clientOut.Take();
            ASSERT_EQ(realm.Recv(sealed.data(), unsigned(sealed.size())), 1);
            ASSERT_EQ(realm.received.size(), 1u);
            EXPECT_EQ(GcProtoCompare(row.def, row.count, msg.data(), realm.received[0].data()), "")
                << std::hex << row.def[0] << " kind " << kind;
        }
    }
}

TEST_F(CharProtoTable, MessagesWithoutFieldsAreTheirIdAlone) {
    for (uint32_t id : {0xaau, 0xb7u, 0xb9u, 0xd3u, 0xd4u}) {
        const MsgRecvDef* row = CharProtoRecvRow(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->count, 1u);
        std::vector<uint8_t> msg, wire;
        GcProtoSample(row->def, row->count, GC_SAMPLE_FULL, 1, false, &msg, &wire);
        // The id takes 4 bytes in the struct but 2 on the wire, low byte first: 0xaa becomes aa
        // 00.
        EXPECT_EQ(wire, (std::vector<uint8_t>{uint8_t(id), 0}));
    }
    for (uint32_t id : {0x13u, 0x28u, 0x2eu, 0x59u, 0x5au}) {
        const MsgSendDef* row = CharProtoSendRow(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->count, 1u);
    }
}

TEST(CharProto, RowsFillTheirRangesExceptTheSkippedIds) {
    // 0x30 to 0xfc are 205 ids; without the three skipped ones that leaves the 202 receive rows.
    for (uint32_t id = 0x30; id <= 0xfc; ++id)
        EXPECT_EQ(CharProtoRecvRow(id) != nullptr, id != 0x4e && id != 0x54 && id != 0x7e) << std::hex << id;
    // 0x0e to 0x62 without 0x2d are 84 ids, and 0xc0 and 0xc1 bring them to the 86 send rows.
    for (uint32_t id = 0x0e; id <= 0xc1; ++id)
        EXPECT_EQ(CharProtoSendRow(id) != nullptr, (id <= 0x62 && id != 0x2d) || id >= 0xc0) << std::hex << id;
}

TEST(GameProtoDeathTest, ACharacterHandlerBoundTwiceIsFatal) {
    // The first entry binds normally and the second hits the check. EXPECT_DEATH runs the call in
    // a child process, so 0x30 does not stay bound for other tests.
    static const CharProtoBinding twice[] = {{0x30, [](const void*) {}}, {0x30, [](const void*) {}}};
    EXPECT_DEATH(CharProtoBind(twice, 2), "s_handlers");
    // 0x4e is one of the skipped ids, so the row check stops it before the handler table is
    // touched.
    static const CharProtoBinding notARow[] = {{0x4e, [](const void*) {}}};
    EXPECT_DEATH(CharProtoBind(notARow, 1), "CharProtoRecvRow");
}

}  // namespace
