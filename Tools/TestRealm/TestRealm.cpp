// The test realm's session: key exchange from the server's side and
// message exchange through the shared connection code.
#include "Tools/TestRealm/TestRealm.h"

#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/BigNum.h"
#include "Net/Msg/MsgEntropy.h"
#include "Net/Msg/MsgKey.h"

// Plays the server's side of a connection. The first packet brings the client's public value; Recv
// derives the shared secret from it, sends back a random session key masked with that secret, and
// passes all later bytes to the shared connection code. Whether m_conn exists decides which of the
// two stages Recv is in, and Ready tells the caller when enough bytes have come for the first.
// TestRealmRecord copies an incoming message into the session it gets as its parameter.
const char g_testRealmOwner = 0;

namespace {

// The servers' private exponent for the built-in parameter block
// (little-endian). It exists only in the test realm.
const uint8_t s_serverPrivate[64] = {0x19, 0x8d, 0x6f, 0x84, 0x78, 0x3c, 0x7a, 0x43, 0x5a, 0x18, 0x9b, 0x1d, 0x4d, 0xc1, 0x2d, 0xed, 0x18, 0xe7, 0x5f, 0x25, 0x46, 0xe0, 0xb9, 0x73, 0x97, 0x46, 0x2e, 0x8f, 0x6e, 0x8f, 0x28, 0xa1, 0xd9, 0xe3, 0x3e, 0xfa, 0x83, 0x1a, 0x82, 0x2c, 0xd9, 0xd9, 0xbf, 0xa0, 0xd7, 0xb9, 0x42, 0xe9, 0x39, 0x9b, 0x1b, 0x6f, 0xb0, 0xf6, 0x39, 0x64, 0x58, 0x76, 0xfa, 0x6d, 0xc0, 0x8c, 0x06, 0x00};

}  // namespace

void TestRealmPipe::Write(const void* data, unsigned count) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count);
    // Counts calls, not bytes, and Take does not reset it.
    ++writes;
}

std::vector<uint8_t> TestRealmPipe::Take() {
    std::vector<uint8_t> out;
    out.swap(bytes);
    return out;
}

TestRealmSession::TestRealmSession(MsgTransport* out, uint32_t protocol, const void* ownerKey)
    : m_out(out), m_protocol(protocol), m_ownerKey(ownerKey) {}

TestRealmSession::~TestRealmSession() {
    MsgConnClose(m_conn);
}

// How many bytes may go to Recv now, 0 meaning wait. The packet's second byte is its whole length:
// of a 66-byte packet, 40 bytes give 0, while 70 give 70 and Recv passes on the extra 4.
unsigned TestRealmSession::Ready(const uint8_t* data, unsigned bytes) const {
    if (Agreed())
        return bytes;
    if (bytes < 2)
        return 0;
    return data[1] > bytes ? 0 : bytes;
}

int TestRealmSession::Recv(const void* data, unsigned bytes) {
    const uint8_t* in = static_cast<const uint8_t*>(data);
    if (!m_conn) {
        // A length below 2 must be refused before the 2 is subtracted, or the size of the public
        // value would wrap.
        if (bytes < 2 || in[0] != 0 || in[1] < 2 || in[1] > bytes || in[1] - 2u > MSG_PUBLIC_VALUE_MAX_BYTES) {
            LogWrite(LOG_ERROR, "TestRealm: malformed public-value packet");
            return 0;
        }
        if (m_refuseCode) {
            // The code goes out little-endian: 0x0102 becomes 02 01 00 00.
            uint8_t packet[6] = {2, 6, (uint8_t)m_refuseCode, (uint8_t)(m_refuseCode >> 8),
                                 (uint8_t)(m_refuseCode >> 16), (uint8_t)(m_refuseCode >> 24)};
            m_out->Write(packet, sizeof(packet));
            return 0;
        }
        unsigned paramBytes;
        const void* block = MsgChannelGetKeyParams(&paramBytes);
        MsgKeyParams params;
        ASSERT(MsgKeyParamsRead(paramBytes, block, &params));
        BigNum clientPublic, exponent, modulus, secret;
        BigNumFromBytes(&clientPublic, in[1] - 2u, in + 2);
        BigNumFromBytes(&exponent, sizeof(s_serverPrivate), s_serverPrivate);
        BigNumFromBytes(&modulus, sizeof(params.modulus), params.modulus);
        // The client reaches the same secret from its own exponent and the server's public value.
        BigNumPowMod(&secret, clientPublic, exponent, modulus);
        uint8_t mask[MSG_SESSION_KEY_BYTES];
        MsgKeyLowBytes(secret, mask);

        uint8_t sessionKey[MSG_SESSION_KEY_BYTES];
        EntropyOsRandom(sessionKey, sizeof(sessionKey));
        uint8_t packet[2 + MSG_SESSION_KEY_BYTES] = {1, 2 + MSG_SESSION_KEY_BYTES};
        // XOR with the same mask gives the client the key back.
        for (unsigned k = 0; k < MSG_SESSION_KEY_BYTES; ++k)
            packet[2 + k] = sessionKey[k] ^ mask[k];
        // Opened before the reply is written, so a failure sends nothing.
        m_conn = MsgConnOpenServer(m_out, m_protocol, m_ownerKey, sessionKey);
        if (!m_conn)
            return 0;
        m_out->Write(packet, sizeof(packet));
        // Bytes after the public value already belong to the connection and are handed to it
        // below.
        unsigned used = in[1];
        in += used;
        bytes -= used;
        if (!bytes)
            return 1;
    }
    return MsgConnRecv(m_conn, in, bytes, this);
}

int TestRealmRecord(const void* msg, void* param) {
    auto* session = static_cast<TestRealmSession*>(param);
    uint32_t id;
    memcpy(&id, msg, 4);
    // The low 15 bits of the id select the definition, which then gives the size to copy.
    const MsgRecvDef* def = MsgChannelGetRecvDef(MsgConnGetChannel(session->Conn()), id & 0x7fff);
    ASSERT(def);
    unsigned bytes = MsgDefGetBytes(def->def, def->count, MSG_LARGE_FIELD_BYTES);
    const uint8_t* p = static_cast<const uint8_t*>(msg);
    session->received.emplace_back(p, p + bytes);
    return 1;
}
