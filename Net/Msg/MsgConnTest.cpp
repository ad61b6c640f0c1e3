// The connection against the test realm's server session over in-memory
// pipes, and the decoder against hostile plain input.
#include "Net/Msg/MsgConn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/Crypt/Crypt.h"
#include "Base/Os/Err.h"
#include "Base/Rtl/Log.h"
#include "Net/Msg/MsgKey.h"
#include "Tools/TestRealm/TestRealm.h"
#include "Tools/TestRealm/TestRealmTables.h"

namespace {

std::vector<std::vector<uint8_t>> s_clientGot;
bool s_clientFails = false;

// When set, the first message received makes the handler answer at once:
// it sends and flushes on this connection while the rest is still decoded.
MsgConn* s_answerOn = nullptr;

int ClientRecord(const void* msg, void* /*param*/) {
    if (s_clientFails)
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(msg);
    s_clientGot.emplace_back(p, p + sizeof(TestAllMsg));
    if (MsgConn* conn = s_answerOn) {
        s_answerOn = nullptr;
        TestAllMsg answer;
        TestAllFill(&answer, 99, TEST_MSG_ALL);
        for (unsigned i = 0; i < 40; ++i)
            MsgConnSend(conn, sizeof(answer), &answer);
        MsgConnFlush(conn);
    }
    return 1;
}

uint32_t s_callbackCode = ~0u;
int Callback(void* /*param*/, uint32_t code) {
    s_callbackCode = code;
    return 1;
}

std::vector<std::u16string> s_log;
void LogSink(unsigned /*severity*/, const char16_t text[]) {
    s_log.emplace_back(text);
}

class MsgConnTest : public testing::Test {
protected:
    void SetUp() override {
        TestRealmRegister(ClientRecord);
        s_clientGot.clear();
        s_clientFails = false;
        s_callbackCode = ~0u;
    }

    MsgConn* Open(const void* seed = nullptr) {
        unsigned bytes;
        const void* params = MsgChannelGetKeyParams(&bytes);
        return MsgConnOpen(&clientOut, TEST_REALM_PROTOCOL, Callback, bytes, params, seed ? 20 : 0, seed);
    }

    // Opens the client and runs the key exchange with the realm.
    MsgConn* Connect() {
        MsgConn* conn = Open();
        EXPECT_TRUE(conn);
        std::vector<uint8_t> hello = clientOut.Take();
        EXPECT_EQ(realm.Recv(hello.data(), (unsigned)hello.size()), 1);
        std::vector<uint8_t> answer = realmOut.Take();
        EXPECT_EQ(MsgConnRecv(conn, answer.data(), (unsigned)answer.size(), nullptr), 1);
        EXPECT_EQ(MsgConnGetMode(conn), MSGCONN_MODE_ENCRYPTED);
        EXPECT_EQ(s_callbackCode, 0u);
        return conn;
    }

    TestRealmPipe clientOut, realmOut;
    TestRealmSession realm{&realmOut, TEST_REALM_PROTOCOL};
};

TEST_F(MsgConnTest, KeyExchangeAndEveryFieldTypeBothWays) {
    MsgConn* conn = Connect();
    for (unsigned seed = 0; seed < 12; ++seed) {
        TestAllMsg msg;
        TestAllFill(&msg, seed, TEST_MSG_ALL);
        MsgConnSend(conn, sizeof(msg), &msg);
        MsgConnFlush(conn);
        std::vector<uint8_t> wire = clientOut.Take();
        ASSERT_EQ(realm.Recv(wire.data(), (unsigned)wire.size()), 1);
        ASSERT_EQ(realm.received.size(), seed + 1);
        EXPECT_STREQ(TestAllCompare(msg, realm.received.back().data()), "") << seed;

        MsgConnSend(realm.Conn(), sizeof(msg), &msg);
        MsgConnFlush(realm.Conn());
        wire = realmOut.Take();
        ASSERT_EQ(MsgConnRecv(conn, wire.data(), (unsigned)wire.size(), nullptr), 1);
        ASSERT_EQ(s_clientGot.size(), seed + 1);
        EXPECT_STREQ(TestAllCompare(msg, s_clientGot.back().data()), "") << seed;
    }
    // Both ends send before either receives: the two directions are
    // separate streams.
    TestAllMsg msg;
    TestAllFill(&msg, 3, TEST_MSG_ALL);
    MsgConnSend(conn, sizeof(msg), &msg);
    MsgConnFlush(conn);
    MsgConnSend(realm.Conn(), sizeof(msg), &msg);
    MsgConnFlush(realm.Conn());
    std::vector<uint8_t> up = clientOut.Take(), down = realmOut.Take();
    EXPECT_EQ(realm.Recv(up.data(), (unsigned)up.size()), 1);
    EXPECT_EQ(MsgConnRecv(conn, down.data(), (unsigned)down.size(), nullptr), 1);
    MsgConnClose(conn);
}

// A handler that sends and flushes while more messages of the same read wait
// to be decoded: every one of them still arrives, in order, and so does the
// answer.
TEST_F(MsgConnTest, AHandlerThatFlushesLeavesTheRestOfTheReadIntact) {
    MsgConn* conn = Connect();
    std::vector<TestAllMsg> sent(101);
    for (unsigned k = 0; k < sent.size(); ++k) {
        TestAllFill(&sent[k], k, TEST_MSG_ALL);
        MsgConnSend(realm.Conn(), sizeof(sent[k]), &sent[k]);
    }
    MsgConnFlush(realm.Conn());
    std::vector<uint8_t> wire = realmOut.Take();
    s_answerOn = conn;
    EXPECT_EQ(MsgConnRecv(conn, wire.data(), (unsigned)wire.size(), nullptr), 1);
    s_answerOn = nullptr;
    ASSERT_EQ(s_clientGot.size(), sent.size());
    for (unsigned k = 0; k < sent.size(); ++k)
        EXPECT_STREQ(TestAllCompare(sent[k], s_clientGot[k].data()), "") << k;
    std::vector<uint8_t> up = clientOut.Take();
    EXPECT_EQ(realm.Recv(up.data(), (unsigned)up.size()), 1);
    EXPECT_EQ(realm.received.size(), 40u);
    MsgConnClose(conn);
}

// The key slot (seed, then session key) and both cipher states are masked
// in crash reports while the connection lives, and no longer once it closed.
TEST_F(MsgConnTest, KeyMaterialIsASecretWhileTheConnectionLives) {
    const unsigned before = ErrSecretCount();
    MsgConn* conn = Connect();
    const unsigned realmSide = 3;  // the realm's own connection marks its key slot and ciphers too
    EXPECT_EQ(ErrSecretCount(), before + 3 + realmSide);
    MsgConnClose(conn);
    EXPECT_EQ(ErrSecretCount(), before + realmSide);
}

// The same stream of messages, fed to fresh sessions split at each byte.
TEST_F(MsgConnTest, DecodesAcrossEverySplit) {
    std::vector<TestAllMsg> sent(3);
    for (unsigned k = 0; k < sent.size(); ++k)
        TestAllFill(&sent[k], 5 + k * 6, TEST_MSG_ALL);

    for (unsigned split = 0;; ++split) {
        TestRealmPipe toClient, toRealm;
        TestRealmSession session(&toClient, TEST_REALM_PROTOCOL);
        unsigned bytes;
        const void* params = MsgChannelGetKeyParams(&bytes);
        MsgConn* conn = MsgConnOpen(&toRealm, TEST_REALM_PROTOCOL, Callback, bytes, params, 0, nullptr);
        ASSERT_TRUE(conn);
        std::vector<uint8_t> hello = toRealm.Take();
        ASSERT_EQ(session.Recv(hello.data(), (unsigned)hello.size()), 1);
        for (const TestAllMsg& msg : sent)
            MsgConnSend(session.Conn(), sizeof(msg), &msg);
        const uint32_t empty = TEST_MSG_EMPTY;
        MsgConnSend(session.Conn(), sizeof(empty), &empty);
        MsgConnFlush(session.Conn());
        // Key packet and messages in one stream: bytes after the key packet
        // are decrypted with the new key.
        std::vector<uint8_t> wire = toClient.Take();
        unsigned keyPacket = 22;
        unsigned at = keyPacket + split;
        bool last = at >= wire.size();
        if (last)
            at = (unsigned)wire.size();
        s_clientGot.clear();
        ASSERT_EQ(MsgConnRecv(conn, wire.data(), at, nullptr), 1) << split;
        ASSERT_EQ(MsgConnRecv(conn, wire.data() + at, (unsigned)wire.size() - at, nullptr), 1) << split;
        ASSERT_EQ(s_clientGot.size(), sent.size() + 1) << split;
        for (unsigned k = 0; k < sent.size(); ++k)
            EXPECT_STREQ(TestAllCompare(sent[k], s_clientGot[k].data()), "") << split;
        uint32_t lastId;
        memcpy(&lastId, s_clientGot.back().data(), 4);
        EXPECT_EQ(lastId, TEST_MSG_EMPTY);

        // The other direction, one byte per call.
        if (split == 0) {
            for (const TestAllMsg& msg : sent)
                MsgConnSend(conn, sizeof(msg), &msg);
            MsgConnFlush(conn);
            std::vector<uint8_t> up = toRealm.Take();
            for (uint8_t byte : up)
                ASSERT_EQ(session.Recv(&byte, 1), 1);
            ASSERT_EQ(session.received.size(), sent.size());
            for (unsigned k = 0; k < sent.size(); ++k)
                EXPECT_STREQ(TestAllCompare(sent[k], session.received[k].data()), "");
        }
        MsgConnClose(conn);
        if (last)
            break;
    }
}

TEST_F(MsgConnTest, WrongParameterBlockFailsTheOpen) {
    unsigned bytes;
    const void* params = MsgChannelGetKeyParams(&bytes);
    ASSERT_EQ(bytes, MSG_KEY_PARAMS_BYTES);
    uint8_t block[MSG_KEY_PARAMS_BYTES + 1];
    memcpy(block, params, bytes);
    EXPECT_EQ(MsgConnOpen(&clientOut, TEST_REALM_PROTOCOL, Callback, bytes - 1, block, 0, nullptr), nullptr);
    EXPECT_EQ(MsgConnOpen(&clientOut, TEST_REALM_PROTOCOL, Callback, bytes + 1, block, 0, nullptr), nullptr);
    block[0] = 2;
    EXPECT_EQ(MsgConnOpen(&clientOut, TEST_REALM_PROTOCOL, Callback, bytes, block, 0, nullptr), nullptr);
    EXPECT_FALSE(MsgSetKeyParams(bytes, block));
    EXPECT_TRUE(clientOut.bytes.empty());
    EXPECT_EQ(MsgConnOpen(&clientOut, 0x7777, Callback, bytes, params, 0, nullptr), nullptr);
}

TEST_F(MsgConnTest, KeyExchangePacketsAreChecked) {
    struct Case {
        std::vector<uint8_t> packet;
        uint32_t callbackCode;
    } cases[] = {
        {std::vector<uint8_t>{2, 6, 7, 0, 0, 0}, 7},  // the server's error: told, then dropped
        {std::vector<uint8_t>{2, 5, 7, 0, 0}, ~0u},   // error packet too short
        {std::vector<uint8_t>(21, 0), ~0u},           // type 0 from the server
        {std::vector<uint8_t>{3, 2}, ~0u},             // unknown type
        {std::vector<uint8_t>{1, 0}, ~0u},             // length 0
        {std::vector<uint8_t>{1, 30, 0}, ~0u},         // length beyond the bytes
        {std::vector<uint8_t>{1}, ~0u},                // one byte
    };
    for (uint8_t length : {21, 23}) {
        std::vector<uint8_t> p(length, 0);
        p[0] = 1;
        p[1] = length;
        MsgConn* conn = Open();
        EXPECT_EQ(MsgConnRecv(conn, p.data(), length, nullptr), 0);
        MsgConnClose(conn);
    }
    for (const Case& c : cases) {
        s_callbackCode = ~0u;
        MsgConn* conn = Open();
        EXPECT_EQ(MsgConnRecv(conn, c.packet.data(), (unsigned)c.packet.size(), nullptr), 0);
        EXPECT_EQ(s_callbackCode, c.callbackCode);
        EXPECT_EQ(MsgConnGetMode(conn), MSGCONN_MODE_KEY_EXCHANGE);
        MsgConnClose(conn);
    }
    realm.RefuseWith(0x1234);
    MsgConn* conn = Open();
    std::vector<uint8_t> hello = clientOut.Take();
    EXPECT_EQ(realm.Recv(hello.data(), (unsigned)hello.size()), 0);
    std::vector<uint8_t> answer = realmOut.Take();
    EXPECT_EQ(MsgConnRecv(conn, answer.data(), (unsigned)answer.size(), nullptr), 0);
    EXPECT_EQ(s_callbackCode, 0x1234u);
    MsgConnClose(conn);
}

// With a known seed and a chosen session key the client's wire bytes can be
// read independently: the id word carries bit 15 unless the send asked for
// the plain id, and only for that one send.
TEST_F(MsgConnTest, IdMarkAndDroppedSends) {
    uint8_t seed[20];
    for (unsigned k = 0; k < 20; ++k)
        seed[k] = (uint8_t)(k * 13 + 5);
    MsgConn* conn = Open(seed);
    const uint32_t empty = TEST_MSG_EMPTY;
    MsgConnSend(conn, 4, &empty);
    EXPECT_EQ(MsgConnGetDroppedSends(conn), 1u);
    std::vector<uint8_t> hello = clientOut.Take();
    ASSERT_GE(hello.size(), 2u);
    EXPECT_EQ(hello[0], 0);
    EXPECT_EQ(hello[1], hello.size());

    unsigned bytes;
    MsgKeyParams params;
    ASSERT_TRUE(MsgKeyParamsRead(MSG_KEY_PARAMS_BYTES, MsgChannelGetKeyParams(&bytes), &params));
    BigNum clientPublic, secret;
    MsgKeyAgreement(params, seed, &clientPublic, &secret);
    uint32_t publicBytes;
    const void* publicData = BigNumGetBytes(clientPublic, &publicBytes);
    ASSERT_EQ(publicBytes, hello.size() - 2);
    EXPECT_EQ(memcmp(publicData, hello.data() + 2, publicBytes), 0);
    uint8_t mask[20];
    MsgKeyLowBytes(secret, mask);
    const uint8_t key[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    uint8_t packet[22] = {1, 22};
    for (unsigned k = 0; k < 20; ++k)
        packet[2 + k] = key[k] ^ mask[k];
    ASSERT_EQ(MsgConnRecv(conn, packet, sizeof(packet), nullptr), 1);

    MsgConnSend(conn, 4, &empty);
    MsgConnSend(conn, 4 | MSGCONN_SEND_PLAIN_ID, &empty);
    const uintptr_t fields[] = {TEST_MSG_EMPTY};
    MsgConnSendFields(conn, fields, 1);
    MsgConnFlush(conn);
    std::vector<uint8_t> wire = clientOut.Take();
    ASSERT_EQ(wire.size(), 6u);

    TArray<uint8_t> folded, plain;
    CryptKeyFold(CRYPT_ALG_RC4, 20, key, &folded);
    HCryptKey rc4 = CryptKeyCreate(CRYPT_ALG_RC4, 20, folded.Ptr());
    CryptKeyProcess(rc4, &plain, 6, wire.data());
    CryptKeyClose(rc4);
    const uint8_t expected[6] = {0x01, 0x80, 0x01, 0x00, 0x01, 0x80};
    EXPECT_EQ(memcmp(plain.Ptr(), expected, 6), 0);
    MsgConnClose(conn);
}

TEST_F(MsgConnTest, SendBufferIsWrittenWhenFull) {
    MsgConn* conn = Connect();
    const uint32_t empty = TEST_MSG_EMPTY;
    // Empty messages are 2 bytes: 730 fill the buffer exactly.
    for (unsigned k = 0; k < 730; ++k)
        MsgConnSend(conn, 4, &empty);
    EXPECT_EQ(clientOut.writes, 2u);  // the key packet and one full buffer
    std::vector<uint8_t> full = clientOut.Take();
    EXPECT_EQ(full.size(), MSGCONN_SEND_BUFFER_BYTES);
    MsgConnFlush(conn);
    EXPECT_EQ(clientOut.writes, 2u);

    TestBlobMsg blob = {TEST_MSG_BLOB, {}};
    for (unsigned k = 0; k < 15; ++k)  // 15 x 102 = 1530 bytes
        MsgConnSend(conn, sizeof(blob), &blob);
    EXPECT_EQ(clientOut.writes, 3u);
    EXPECT_EQ(clientOut.Take().size(), MSGCONN_SEND_BUFFER_BYTES);
    MsgConnFlush(conn);
    EXPECT_EQ(clientOut.Take().size(), 1530u - MSGCONN_SEND_BUFFER_BYTES);
    MsgConnClose(conn);
}

TEST_F(MsgConnTest, QueueFlushesPendingConnections) {
    MsgQueue* queue = MsgQueueCreate(16);
    EXPECT_EQ(MsgQueueGetFlushDelay(queue), std::numeric_limits<float>::infinity());
    MsgConn* conn = Connect();
    MsgConnSetQueue(conn, queue);
    const uint32_t empty = TEST_MSG_EMPTY;
    MsgConnSend(conn, 4, &empty);
    EXPECT_LE(MsgQueueGetFlushDelay(queue), 0.0f);  // a new queue is due at once
    clientOut.Take();
    MsgQueueFlush(queue);
    EXPECT_EQ(clientOut.Take().size(), 2u);
    EXPECT_EQ(MsgQueueGetFlushDelay(queue), std::numeric_limits<float>::infinity());
    MsgConnSend(conn, 4, &empty);
    EXPECT_GT(MsgQueueGetFlushDelay(queue), 0.0f);
    MsgConnClose(conn);  // leaves the queue
    EXPECT_EQ(MsgQueueGetFlushDelay(queue), std::numeric_limits<float>::infinity());
    MsgQueueDestroy(queue);
}

// Hostile decrypted input: each stream must fail with a log line and leave
// the connection refusing further input.
TEST_F(MsgConnTest, HostileStreamsAreRejected) {
    auto le16 = [](std::vector<uint8_t>* out, unsigned v) {
        out->push_back((uint8_t)v);
        out->push_back((uint8_t)(v >> 8));
    };
    // A valid prefix of TEST_MSG_ALL up to (not including) the first count.
    std::vector<uint8_t> prefix;
    le16(&prefix, TEST_MSG_ALL);
    prefix.insert(prefix.end(), 4 + 4 + 8 + 12 + 1 + 2 + 3 + 4 + 5 + 3, 0x55);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"unknown id", {0x03, 0x00}},
        {"unknown id with bit 15", {0x00, 0x80}},
        {"word count above 8", {}},
        {"byte count above 16", {}},
        {"string length 32", {}},
        {"five elements", {}},
        {"second string too long", {}},
    };
    cases[2].bytes = prefix;
    le16(&cases[2].bytes, 9);
    cases[3].bytes = prefix;
    le16(&cases[3].bytes, 0);
    le16(&cases[3].bytes, 17);
    std::vector<uint8_t> toText = prefix;
    le16(&toText, 0);
    le16(&toText, 0);
    cases[4].bytes = toText;
    le16(&cases[4].bytes, 32);
    std::vector<uint8_t> toElements = toText;
    le16(&toElements, 31);
    toElements.insert(toElements.end(), 62, 0x41);
    cases[5].bytes = toElements;
    cases[5].bytes.push_back(5);
    cases[6].bytes = toElements;
    cases[6].bytes.push_back(1);
    le16(&cases[6].bytes, 7);
    le16(&cases[6].bytes, 8);

    ASSERT_TRUE(LogAddSink(LogSink));
    for (const Case& c : cases) {
        MsgConn* conn = Open();
        s_log.clear();
        EXPECT_FALSE(MsgConnDispatchPlain(conn, c.bytes.data(), (unsigned)c.bytes.size(), nullptr)) << c.name;
        EXPECT_FALSE(s_log.empty()) << c.name;
        const uint8_t more[2] = {TEST_MSG_EMPTY, 0};
        EXPECT_FALSE(MsgConnDispatchPlain(conn, more, 2, nullptr)) << c.name;
        EXPECT_EQ(MsgConnRecv(conn, more, 2, nullptr), 0) << c.name;
        MsgConnClose(conn);
    }

    // A limit itself is accepted: 31 units of text and a struct count of 4.
    MsgConn* conn = Open();
    std::vector<uint8_t> good = toElements;
    good.push_back(0);
    EXPECT_TRUE(MsgConnDispatchPlain(conn, good.data(), (unsigned)good.size(), nullptr));
    ASSERT_EQ(s_clientGot.size(), 1u);
    TestAllMsg got;
    memcpy(&got, s_clientGot[0].data(), sizeof(got));
    EXPECT_EQ(std::u16string_view(got.text), std::u16string(31, u'\x4141'));
    EXPECT_EQ(got.elementCount, 0u);

    // A failing handler ends the stream with its id in the log.
    s_clientFails = true;
    s_log.clear();
    const uint8_t emptyMsg[2] = {TEST_MSG_EMPTY, 0};
    EXPECT_FALSE(MsgConnDispatchPlain(conn, emptyMsg, 2, nullptr));
    ASSERT_FALSE(s_log.empty());
    EXPECT_NE(s_log.back().find(u"DispatchStream - msgId = 1"), std::u16string::npos);
    LogRemoveSink(LogSink);
    MsgConnClose(conn);
}

}  // namespace
