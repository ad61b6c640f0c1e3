// The message connection: key exchange, RC4 streams, the send buffer and the
// resumable decoder. Every byte received is hostile: a bad id, count or
// length ends the stream with a log line.
#include "Net/Msg/MsgConn.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Base/Crypt/Crypt.h"
#include "Base/Os/Err.h"
#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/Time.h"
#include "Net/Msg/MsgEntropy.h"
#include "Net/Msg/MsgKey.h"
#include "Net/Msg/MsgPerf.h"
#include "Net/Msg/MsgProp.h"

// Carries messages over a transport. A client connection first exchanges key packets, while a
// server connection has its key from the start; after that both directions run through RC4. Sends
// are packed field by field into sendBuffer as the channel's definition says, and a flush or a
// full buffer encrypts and writes them; a MsgQueue collects connections waiting for that flush.
// Received bytes are decrypted and go to DispatchStream, which rebuilds a message in msg, over
// several calls if need be, and hands it to its handler. Cipher and decoder state live in MsgConn,
// so bytes must be processed once and in order.
struct MsgQueue {
    MsgConn* pending = nullptr;  // singly linked through MsgConn::queueNext
    uint32_t lastFlushMs = 0;
    unsigned intervalMs = 0;
};

// ConnCreate registers keySlot by its address, so the object has to stay where it was allocated
// until MsgConnClose removes that entry. The decoder fields keep their values between receive
// calls, which lets a message stop at any byte and go on later.
struct MsgConn {
    MsgTransport* transport = nullptr;
    uint32_t protocol = 0;
    MsgChannel* channel = nullptr;
    MsgQueue* queue = nullptr;
    MsgConn* queueNext = nullptr;
    bool queued = false;
    bool server = false;

    // Decoder state.
    const MsgRecvDef* recvDef = nullptr;
    // Index in recvDef->def of the code to decode next. It moves on only when a field is complete,
    // so a field cut short by the end of the input is entered again on the next call.
    unsigned fieldIndex = 0;
    // Index of the first field code of a repeated element; the decoder returns here for each
    // further element.
    unsigned elementStart = 0;
    // Elements still to come after the current one: a received count of 3 sets it to 2, and it is
    // 0 during the last pass.
    uint32_t recvStructCount = 0;
    // Progress inside the current field: bytes for raw data, but words for the vector fields. It
    // must be back at 0 when the field is done, as the next field starts counting from it.
    uint32_t recvFieldOffset = 0;
    // Bytes the current array or string takes in the stream. A count field sets this for the array
    // that follows it.
    uint32_t recvFieldBytes = 0;
    // Bytes the same array or string occupies in msg, however few were received, so that the
    // fields behind it keep fixed offsets.
    uint32_t recvFieldMaxBytes = 0;
    bool stringLengthRead = false;
    // Goes to 0 at the first decoding failure and is not raised again; MsgConnRecv and
    // MsgConnDispatchPlain then refuse all input.
    uint32_t recvEnabled = 1;
    // Offset in msg of the next store. ReadRaw leaves it at the start of the field, and
    // DecodeField advances it after the last byte.
    unsigned writePos = 0;
    const uint8_t* next = nullptr;
    const uint8_t* end = nullptr;
    // Holds the bytes of an integer that the input cut short, lowest byte first; rackBytes says
    // how many are valid.
    uint32_t rack = 0;
    unsigned rackBytes = 0;

    // Applies to a single send: SendBegin takes the value and sets it back to 1.
    uint32_t idMark = 1;
    uint32_t lastMsgId = 0;
    uint32_t mode = MSGCONN_MODE_KEY_EXCHANGE;
    MsgConnCallback callback = nullptr;
    uint8_t keySlot[MSG_SESSION_KEY_BYTES] = {};
    HCryptKey recvCipher{};
    HCryptKey sendCipher{};
    unsigned droppedSends = 0;

    // Stays below MSGCONN_SEND_BUFFER_BYTES between calls, because ConnAppend writes the buffer
    // out as soon as it is full.
    unsigned sendBytes = 0;
    uint8_t sendBuffer[MSGCONN_SEND_BUFFER_BYTES];
    TArray<uint8_t> cipherBuffer;  // what ConnWriteOut sends
    // Received bytes once decrypted. A handler may send and flush while they
    // are still being decoded, so they never share the send side's buffer.
    TArray<uint8_t> recvPlain;

    unsigned msgBytes = 0;
    uint8_t* msg = nullptr;
};

namespace {

// A key-exchange packet starts with one of these types, then one byte with the length of the whole
// packet, these two header bytes included.
constexpr uint8_t KEY_PACKET_PUBLIC = 0;
constexpr uint8_t KEY_PACKET_SESSION = 1;
constexpr uint8_t KEY_PACKET_ERROR = 2;
constexpr unsigned KEY_PACKET_SESSION_BYTES = 2 + MSG_SESSION_KEY_BYTES;

// Returns null before anything is allocated when there is no channel. On success the connection
// holds the channel until MsgConnClose releases it.
MsgConn* ConnCreate(MsgTransport* transport, uint32_t protocol, const void* ownerKey) {
    unsigned maxRecvBytes = 0;
    MsgChannel* channel = MsgChannelAcquire(protocol, ownerKey, &maxRecvBytes);
    if (!channel) {
        LogWrite(LOG_ERROR, "MsgConnOpen: no channel for protocol %u", protocol);
        return nullptr;
    }
    MsgConn* conn = new MsgConn;
    conn->transport = transport;
    conn->protocol = protocol;
    conn->channel = channel;
    // At least 4 bytes, because DispatchStream stores the id as a 32-bit word at the start of
    // every message.
    conn->msgBytes = maxRecvBytes < 4 ? 4 : maxRecvBytes;
    conn->msg = new uint8_t[conn->msgBytes]();
    // The key slot holds the seed and then the session key: crash reports
    // never show it.
    ErrSecretAdd(conn->keySlot, sizeof(conn->keySlot));
    return conn;
}

// Ends the key exchange: once the mode is set, SendBegin lets messages through and MsgConnRecv
// decrypts what it gets. The mode changes last, when both ciphers exist.
void ConnSetSessionKey(MsgConn* conn, const uint8_t key[MSG_SESSION_KEY_BYTES]) {
    TArray<uint8_t> folded;
    CryptKeyFold(CRYPT_ALG_RC4, MSG_SESSION_KEY_BYTES, key, &folded);
    conn->recvCipher = CryptKeyCreate(CRYPT_ALG_RC4, CRYPT_FOLD_BYTES, folded.Ptr());
    // Both directions start from the same state (the servers expect it) but
    // run as two streams.
    conn->sendCipher = CryptKeyCreate(CRYPT_ALG_RC4, CRYPT_FOLD_BYTES, folded.Ptr());
    // The folded bytes are key material too, so they are cleared before the array gives up its
    // memory.
    OsWipeMemory(folded.Ptr(), folded.Count());
    conn->mode = MSGCONN_MODE_ENCRYPTED;
}

// Encrypts the whole send buffer and empties it. The cipher is a running stream, so each byte may
// pass through it once and in send order; a repeated or skipped buffer would put the peer out of
// step. Without a transport the bytes are encrypted and counted, then dropped.
void ConnWriteOut(MsgConn* conn) {
    ASSERTMSG(conn->mode == MSGCONN_MODE_ENCRYPTED, "mc->mode == MSGCONN_MODE_ENCRYPTED");
    CryptKeyProcess(conn->sendCipher, &conn->cipherBuffer, conn->sendBytes, conn->sendBuffer);
    if (conn->transport)
        conn->transport->Write(conn->cipherBuffer.Ptr(), conn->sendBytes);
    MsgPerfAddBytes(MSG_PERF_SEND, conn->sendBytes + MSGCONN_PACKET_OVERHEAD);
    conn->sendBytes = 0;
}

// Copies data of any length, writing out each time the buffer fills. A message can therefore be
// split over several writes, which the resumable decoder on the other side allows for. With zero
// bytes the data pointer is not read, so it may be null.
void ConnAppend(MsgConn* conn, const void* data, unsigned bytes) {
    const uint8_t* src = static_cast<const uint8_t*>(data);
    while (bytes) {
        // Never 0 here: a full buffer was written out at the end of the previous round, so each
        // round makes progress.
        unsigned room = MSGCONN_SEND_BUFFER_BYTES - conn->sendBytes;
        unsigned take = bytes < room ? bytes : room;
        memcpy(conn->sendBuffer + conn->sendBytes, src, take);
        conn->sendBytes += take;
        src += take;
        bytes -= take;
        if (conn->sendBytes == MSGCONN_SEND_BUFFER_BYTES)
            ConnWriteOut(conn);
    }
}

// Sends the low `bytes` bytes, at most 4, lowest first: 0x1234 in 2 bytes goes out as 34 12.
// Higher bytes of the value are cut off without a check.
void ConnAppendInt(MsgConn* conn, uint32_t value, unsigned bytes) {
    uint8_t le[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
    ConnAppend(conn, le, bytes);
}

// Adds at the tail, so a flush serves connections in the order of their first waiting message. The
// queued flag keeps a connection from being linked twice, which would overwrite its queueNext and
// break the list. Without a queue nothing happens, and the owner has to call MsgConnFlush.
void QueueAddPending(MsgConn* conn) {
    MsgQueue* queue = conn->queue;
    if (!queue || conn->queued)
        return;
    conn->queued = true;
    conn->queueNext = nullptr;
    MsgConn** tail = &queue->pending;
    while (*tail)
        tail = &(*tail)->queueNext;
    *tail = conn;
}

void QueueRemove(MsgConn* conn) {
    if (!conn->queue || !conn->queued)
        return;
    // Walks the links rather than the connections, so removing the head needs no special case.
    for (MsgConn** link = &conn->queue->pending; *link; link = &(*link)->queueNext)
        if (*link == conn) {
            *link = conn->queueNext;
            break;
        }
    conn->queued = false;
    conn->queueNext = nullptr;
}

// Starts a send: false when the message is to be dropped.
bool SendBegin(MsgConn* conn, uint32_t msgId, uint32_t* idMark) {
    *idMark = conn->idMark;
    // Reset before the mode test, so that a dropped message also uses up the mark and the next
    // send starts from the default.
    conn->idMark = 1;
    if (conn->mode != MSGCONN_MODE_ENCRYPTED) {
        ++conn->droppedSends;
        LOG_ONCE(LOG_ERROR, "MsgConnSend: message %u dropped before the key exchange finished", msgId);
        return false;
    }
    return true;
}

void SendId(MsgConn* conn, uint32_t msgId, uint32_t idMark) {
    // The id takes 2 bytes in the stream. A client sets the top bit unless the caller asked for a
    // plain id: 0x12 becomes 0x8012 and goes out as 12 80. DispatchStream clears that bit on a
    // server connection, so ids there have 15 bits.
    uint32_t word = msgId & 0xffff;
    if (idMark && !conn->server)
        word |= 0x8000;
    ConnAppendInt(conn, word, 2);
}

// Ends the program when the caller's data does not fit the message definition. Part of the message
// may already be in the send buffer by then, so returning would leave the stream broken.
[[noreturn]] void DefError(uint32_t msgId) {
    LogWrite(LOG_FATAL, "MsgDefErr: %u", msgId & 0x7fff);
    FATAL("MsgDefErr");
}

// ---------------------------------------------------------------- decoding

// Reads a little-endian value of `bytes` bytes; false when the input runs
// out first (the bytes taken stay in the rack for the next call).
bool ReadValue(MsgConn* conn, unsigned bytes, uint32_t* value) {
    while (conn->rackBytes < bytes) {
        if (conn->next == conn->end)
            return false;
        // Each byte lands above those already held. If 34 ends one input and 12 starts the next,
        // the rack goes from 0x34 to 0x1234. The caller has to ask again with the same width.
        conn->rack |= (uint32_t)*conn->next++ << (8 * conn->rackBytes);
        ++conn->rackBytes;
    }
    *value = conn->rack;
    conn->rack = 0;
    conn->rackBytes = 0;
    return true;
}

// Copies raw bytes until recvFieldOffset reaches `bytes`; false when the
// input runs out first.
bool ReadRaw(MsgConn* conn, unsigned bytes) {
    // Counts from what earlier calls copied: a field of 10 bytes with 6 already in has 4 left. A
    // length of 0 is complete at once and needs no input.
    unsigned left = bytes - conn->recvFieldOffset;
    unsigned avail = (unsigned)(conn->end - conn->next);
    unsigned take = left < avail ? left : avail;
    // Checked before the copy, as msg has a fixed size that the channel gave for its longest
    // message.
    ASSERT(conn->writePos + conn->recvFieldOffset + take <= conn->msgBytes);
    memcpy(conn->msg + conn->writePos + conn->recvFieldOffset, conn->next, take);
    conn->next += take;
    conn->recvFieldOffset += take;
    return conn->recvFieldOffset == bytes;
}

// Integers take 4 bytes in msg whatever their width in the stream, the same layout MsgConnSend
// reads from.
void StoreU32(MsgConn* conn, uint32_t value) {
    ASSERT(conn->writePos + 4 <= conn->msgBytes);
    memcpy(conn->msg + conn->writePos, &value, 4);
    conn->writePos += 4;
}

// The fields cleared here have to be 0 before the next message, which DispatchStream asserts, and
// stringLengthRead has to be false before the next string.
void ClearField(MsgConn* conn) {
    conn->recvFieldOffset = 0;
    conn->recvFieldBytes = 0;
    conn->recvFieldMaxBytes = 0;
    conn->stringLengthRead = false;
}

// Wait means the input ran out and the same field goes on with the next call; Fail ends the stream
// for good.
enum class Step { Done, Wait, Fail };

// Decodes the current field; Done moves to the next field code.
Step DecodeField(MsgConn* conn, uint32_t code) {
    unsigned n = MSG_FIELD_COUNT_GET(code);
    uint32_t value;
    switch (MSG_FIELD_TYPE_GET(code)) {
        case MSG_FIELD_DWORD:
            if (!ReadValue(conn, 4, &value))
                return Step::Wait;
            StoreU32(conn, value);
            return Step::Done;
        case MSG_FIELD_VEC1:
        case MSG_FIELD_VEC2:
        case MSG_FIELD_VEC3:
            // recvFieldOffset counts the words already read.
            while (conn->recvFieldOffset < MSG_FIELD_TYPE_GET(code)) {
                if (!ReadValue(conn, 4, &value))
                    return Step::Wait;
                StoreU32(conn, value);
                ++conn->recvFieldOffset;
            }
            conn->recvFieldOffset = 0;
            return Step::Done;
        case MSG_FIELD_INT:
        case MSG_FIELD_INT_ALT:
            if (!ReadValue(conn, n, &value))
                return Step::Wait;
            // A width of 4 skips the mask because shifting a 32-bit value by 32 is undefined. For
            // a width of 2 the mask is 0xffff.
            StoreU32(conn, n == 4 ? value : value & ((1u << (8 * n)) - 1));
            return Step::Done;
        case MSG_FIELD_BLOB:
        case MSG_FIELD_BLOB_ALT:
            if (!ReadRaw(conn, n))
                return Step::Wait;
            conn->writePos += n;
            conn->recvFieldOffset = 0;
            return Step::Done;
        case MSG_FIELD_COUNT:
            if (!ReadValue(conn, 2, &value))
                return Step::Wait;
            // Has to come before the sizes are worked out: the array behind this field copies that
            // many elements into room for n.
            if (value > n) {
                LogWrite(LOG_ERROR, "DispatchStream: count %u above %u - msgId = %u", value, n, conn->lastMsgId);
                return Step::Fail;
            }
            StoreU32(conn, value);
            // The shift turns elements into bytes. A count of 3 with a maximum of 10 and an index
            // of 2 gives 12 bytes to read and 40 bytes of room. Both values wait for the array
            // field, so that has to be the next one.
            conn->recvFieldBytes = value << MSG_FIELD_INDEX_GET(code);
            conn->recvFieldMaxBytes = n << MSG_FIELD_INDEX_GET(code);
            return Step::Done;
        case MSG_FIELD_ARRAY:
        case MSG_FIELD_ARRAY_ALT:
            if (!ReadRaw(conn, conn->recvFieldBytes))
                return Step::Wait;
            // Skips the full room, not just the bytes received. The unused part keeps whatever an
            // earlier message left there, so a handler has to go by the count.
            conn->writePos += conn->recvFieldMaxBytes;
            ClearField(conn);
            return Step::Done;
        case MSG_FIELD_STRING:
            // The length is read once. When the input ends among the characters, the next call
            // must go on with ReadRaw and not take two characters for a length.
            if (!conn->stringLengthRead) {
                if (!ReadValue(conn, 2, &value))
                    return Step::Wait;
                // Equal is refused as well, because the terminator needs a place: with n = 8 at
                // most 7 characters fit.
                if (value >= n) {
                    LogWrite(LOG_ERROR, "DispatchStream: string length %u not below %u - msgId = %u", value, n,
                             conn->lastMsgId);
                    return Step::Fail;
                }
                conn->stringLengthRead = true;
                conn->recvFieldBytes = 2 * value;
                conn->recvFieldMaxBytes = n << MSG_FIELD_INDEX_GET(code);
            }
            if (!ReadRaw(conn, conn->recvFieldBytes))
                return Step::Wait;
            ASSERTMSG(conn->recvFieldOffset + 2 <= conn->recvFieldMaxBytes,
                      "mc->recvFieldOffset + sizeof(wchar) <= mc->recvFieldMaxBytes");
            // The stream carries no terminator. It is written right behind the text: 7 characters
            // take bytes 0 to 13 and the terminator takes 14 and 15.
            memset(conn->msg + conn->writePos + conn->recvFieldOffset, 0, 2);
            conn->writePos += conn->recvFieldMaxBytes;
            ClearField(conn);
            return Step::Done;
        default:
            FATAL("No valid case for switch variable 'MsgField'");
    }
}

bool Dispatch(MsgConn* conn, void* param) {
    if (!conn->recvDef->dispatch(conn->msg, param)) {
        LogWrite(LOG_ERROR, "%S - msgId = %u", u"DispatchStream", conn->lastMsgId);
        return false;
    }
    // Makes the loop in DispatchStream read a new id next. After a failure it stays set, which
    // does no harm since RunPlain then stops all receiving.
    conn->recvDef = nullptr;
    return true;
}

// Returns true when the input is used up, even in the middle of a message, and false when the
// stream cannot go on. One call may dispatch several messages.
bool DispatchStream(MsgConn* conn, void* param) {
    while (conn->next != conn->end) {
        if (!conn->recvDef) {
            uint32_t id;
            if (!ReadValue(conn, 2, &id))
                return true;
            if (conn->server)
                id &= 0x7fff;
            conn->lastMsgId = id;
            conn->recvDef = MsgChannelGetRecvDef(conn->channel, id);
            if (!conn->recvDef) {
                LogWrite(LOG_ERROR, "DispatchStream: unknown message - msgId = %u", id);
                return false;
            }
            // Leftovers from the previous message would shift or lengthen the first field of this
            // one.
            ASSERTMSG(!conn->recvFieldOffset, "!mc->recvFieldOffset");
            ASSERTMSG(!conn->recvFieldBytes, "!mc->recvFieldBytes");
            ASSERTMSG(!conn->recvFieldMaxBytes, "!mc->recvFieldMaxBytes");
            ASSERTMSG(!conn->recvStructCount, "!mc->recvStructCount");
            conn->writePos = 0;
            // The id is the first word of msg, followed by the fields; entry 0 of the definition
            // is therefore passed over.
            StoreU32(conn, id);
            conn->fieldIndex = 1;
            conn->elementStart = 0;
        }
        const uint32_t* def = conn->recvDef->def;
        const unsigned count = conn->recvDef->count;
        bool complete = false;
        // Does not test for remaining input itself. A message whose last field is an empty array
        // needs no more bytes and is dispatched now, not when the next input arrives.
        while (!complete) {
            if (conn->fieldIndex == count) {
                if (conn->recvStructCount) {
                    // Goes back to the first code of the element. With 3 elements this happens
                    // twice, which makes three passes in all.
                    --conn->recvStructCount;
                    conn->fieldIndex = conn->elementStart;
                    continue;
                }
                complete = true;
                break;
            }
            uint32_t code = def[conn->fieldIndex];
            if (MSG_FIELD_TYPE_GET(code) == MSG_FIELD_STRUCT_ARRAY) {
                uint32_t structCount;
                // Nothing has been changed when this byte is missing, so the next call comes back
                // to the same code.
                if (!ReadValue(conn, 1, &structCount))
                    return true;
                if (structCount > MSG_FIELD_COUNT_GET(code)) {
                    LogWrite(LOG_ERROR, "DispatchStream: %u elements above %u - msgId = %u", structCount,
                             MSG_FIELD_COUNT_GET(code), conn->lastMsgId);
                    return false;
                }
                StoreU32(conn, structCount);
                conn->elementStart = conn->fieldIndex + 1;
                ++conn->fieldIndex;
                // All codes after this one describe the element, so without elements the message
                // ends here.
                if (!structCount) {
                    complete = true;
                    break;
                }
                conn->recvStructCount = structCount - 1;
                continue;
            }
            Step step = DecodeField(conn, code);
            if (step == Step::Wait)
                return true;
            if (step == Step::Fail)
                return false;
            ++conn->fieldIndex;
        }
        if (!Dispatch(conn, param))
            return false;
    }
    return true;
}

// The input is borrowed for this call only, so both pointers are cleared afterwards; an unfinished
// message lives on in msg, the rack and the counters. After a failure the start of the next
// message is unknown, hence the stop for good.
bool RunPlain(MsgConn* conn, const uint8_t* data, unsigned bytes, void* param) {
    conn->next = data;
    conn->end = data + bytes;
    bool ok = DispatchStream(conn, param);
    conn->next = conn->end = nullptr;
    if (!ok)
        conn->recvEnabled = 0;
    return ok;
}

// One key-exchange packet at data (at least 2 bytes, length checked).
int KeyPacket(MsgConn* conn, const uint8_t* data, unsigned length, void* param) {
    switch (data[0]) {
        case KEY_PACKET_SESSION: {
            // The exact length is needed because the loop below reads MSG_SESSION_KEY_BYTES bytes
            // after the header.
            if (length != KEY_PACKET_SESSION_BYTES) {
                LogWrite(LOG_ERROR, "MsgConnRecv: session-key packet of %u bytes", length);
                return 0;
            }
            uint8_t key[MSG_SESSION_KEY_BYTES];
            // The packet holds the session key combined by XOR with the agreed bytes in keySlot;
            // the same XOR gives it back. This works only while keySlot still has what MsgConnOpen
            // left there.
            for (unsigned k = 0; k < MSG_SESSION_KEY_BYTES; ++k)
                key[k] = data[2 + k] ^ conn->keySlot[k];
            ConnSetSessionKey(conn, key);
            // The ciphers hold what they need now, so neither the key nor the agreed bytes have to
            // stay in memory.
            OsWipeMemory(key, sizeof(key));
            OsWipeMemory(conn->keySlot, sizeof(conn->keySlot));
            // Runs with the mode already set to encrypted, so the callback may send messages. Its
            // result decides whether MsgConnRecv goes on.
            return conn->callback ? conn->callback(param, 0) : 1;
        }
        case KEY_PACKET_ERROR: {
            // Two header bytes and a 4-byte code make 6, the least that ByteGetLe32 below may
            // read.
            if (length < 6) {
                LogWrite(LOG_ERROR, "MsgConnRecv: error packet of %u bytes", length);
                return 0;
            }
            uint32_t code = ByteGetLe32(data + 2);
            LogWrite(LOG_ERROR, "MsgConnRecv: the server refused the key exchange with code %u", code);
            if (conn->callback)
                conn->callback(param, code);
            return 0;
        }
        default:
            LogWrite(LOG_ERROR, "MsgConnRecv: key-exchange packet of type %u", data[0]);
            return 0;
    }
}

}  // namespace

// Opens the client side and sends the public value; messages are dropped until the server's
// session packet arrives. Null means that the key parameters were refused or the channel was not
// available.
MsgConn* MsgConnOpen(MsgTransport* transport, uint32_t protocol, MsgConnCallback callback, unsigned paramBytes,
                     const void* params, unsigned seedBytes, const void* seed) {
    MsgKeyParams keyParams;
    if (!MsgKeyParamsRead(paramBytes, params, &keyParams)) {
        // Without the agreement the session key would travel in the clear.
        LogWrite(LOG_ERROR, "MsgConnOpen: key parameters of %u bytes, of another version or out of range",
                 paramBytes);
        return nullptr;
    }
    MsgConn* conn = ConnCreate(transport, protocol, nullptr);
    if (!conn)
        return nullptr;
    conn->callback = callback;
    if (seedBytes) {
        ASSERT(seed);
        // A longer seed is cut. A shorter one leaves the remaining bytes at the zeros they were
        // created with.
        memcpy(conn->keySlot, seed, seedBytes < MSG_SESSION_KEY_BYTES ? seedBytes : MSG_SESSION_KEY_BYTES);
    } else if (!EntropyOsRandom(conn->keySlot, sizeof(conn->keySlot))) {
        EntropyFill(sizeof(conn->keySlot), conn->keySlot);
    }

    BigNum clientPublic, secret;
    MsgKeyAgreement(keyParams, conn->keySlot, &clientPublic, &secret);
    // Replaces the seed with the low bytes of the shared secret, which KeyPacket needs to recover
    // the session key.
    MsgKeyLowBytes(secret, conn->keySlot);
    // The full secret is cleared by hand here, while its storage still belongs to this function.
    if (secret.Count())
        OsWipeMemory(secret.m_val.Ptr(), secret.Count() * sizeof(BigNum::Val));

    if (transport) {
        uint8_t packet[2 + MSG_PUBLIC_VALUE_MAX_BYTES];
        uint32_t bytes = 0;
        const void* value = BigNumGetBytes(clientPublic, &bytes);
        ASSERT(bytes <= MSG_PUBLIC_VALUE_MAX_BYTES);
        packet[0] = KEY_PACKET_PUBLIC;
        // The length is a single byte and includes the header: a 64-byte value is announced as 66.
        packet[1] = (uint8_t)(bytes + 2);
        if (bytes)
            memcpy(packet + 2, value, bytes);
        transport->Write(packet, bytes + 2);
    }
    return conn;
}

// The session key is already known here, so the connection starts encrypted and skips the key
// packets. The server flag makes the decoder strip the id mark and keeps SendId from setting one.
MsgConn* MsgConnOpenServer(MsgTransport* transport, uint32_t protocol, const void* ownerKey,
                           const uint8_t sessionKey[MSG_SESSION_KEY_BYTES]) {
    MsgConn* conn = ConnCreate(transport, protocol, ownerKey);
    if (!conn)
        return nullptr;
    conn->server = true;
    ConnSetSessionKey(conn, sessionKey);
    return conn;
}

// Accepts null. Messages still in the send buffer are not written, so a caller who wants them
// delivered has to flush first.
void MsgConnClose(MsgConn* conn, uint32_t playerId) {
    if (!conn)
        return;
    if (playerId)
        MsgPropRemoveConn(conn, playerId);
    // Must precede the delete, as the queue would otherwise keep a pointer to freed memory.
    QueueRemove(conn);
    MsgChannelRelease(conn->channel);
    if (conn->recvCipher)
        CryptKeyClose(conn->recvCipher);
    if (conn->sendCipher)
        CryptKeyClose(conn->sendCipher);
    // Cleared while still registered, so the slot holds no key bytes at the moment crash reports
    // stop leaving it out.
    OsWipeMemory(conn->keySlot, sizeof(conn->keySlot));
    ErrSecretRemove(conn->keySlot);
    delete[] conn->msg;
    delete conn;
}

int MsgConnRecv(MsgConn* conn, const void* data, unsigned bytes, void* param) {
    ASSERT(conn && (data || !bytes));
    MsgPerfAddBytes(MSG_PERF_RECV, bytes + MSGCONN_PACKET_OVERHEAD);
    if (!conn->recvEnabled)
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    // One input may hold several key packets, but each has to be complete within it. The session
    // packet ends the loop, and bytes behind it are handled below as encrypted data.
    while (conn->mode == MSGCONN_MODE_KEY_EXCHANGE) {
        // The size test stands first because the others read the two header bytes. A length below
        // 2 is refused, as it would not even cover the header.
        if (bytes < 2 || in[1] > bytes || in[0] > KEY_PACKET_ERROR || in[1] < 2) {
            LogWrite(LOG_ERROR, "MsgConnRecv: malformed key-exchange packet");
            return 0;
        }
        unsigned length = in[1];
        if (!KeyPacket(conn, in, length, param))
            return 0;
        in += length;
        bytes -= length;
        if (!bytes)
            return 1;
    }
    CryptKeyProcess(conn->recvCipher, &conn->recvPlain, bytes, in);
    return RunPlain(conn, conn->recvPlain.Ptr(), bytes, param) ? 1 : 0;
}

// Decodes bytes that are not encrypted, whatever the connection's mode. It shares the decoder
// state with MsgConnRecv, so a message begun through one is continued by the other.
bool MsgConnDispatchPlain(MsgConn* conn, const void* data, unsigned bytes, void* param) {
    if (!conn->recvEnabled)
        return false;
    return RunPlain(conn, static_cast<const uint8_t*>(data), bytes, param);
}

// Sends a message laid out in memory as the decoder builds it: a 4-byte id, integers widened to 4
// bytes, arrays and strings at full room. The size has to match the definition exactly. The bytes
// wait in the send buffer until it fills or is flushed.
void MsgConnSend(MsgConn* conn, uint32_t bytes, const void* msg) {
    ASSERTMSG(conn, "mc");
    ASSERTMSG(msg, "msg");
    // The flag travels in the size argument, so it has to be taken out before the size is used.
    uint32_t plain = bytes & MSGCONN_SEND_PLAIN_ID;
    bytes &= ~MSGCONN_SEND_PLAIN_ID;
    ASSERTMSG(bytes >= 4, "bytes >= sizeof(dword)");
    if (plain)
        conn->idMark = 0;
    const uint8_t* src = static_cast<const uint8_t*>(msg);
    uint32_t msgId;
    memcpy(&msgId, src, 4);
    uint32_t idMark;
    if (!SendBegin(conn, msgId, &idMark))
        return;
    const MsgSendDef* sendDef = MsgChannelGetSendDef(conn->channel, msgId);
    SendId(conn, msgId, idMark);

    const uint32_t* def = sendDef->def;
    unsigned pos = 4;
    auto need = [&](unsigned n) {
        if (pos + n > bytes)
            DefError(msgId);
    };
    uint32_t lastCount = 0;
    for (unsigned i = 1; i < sendDef->count; ++i) {
        uint32_t code = def[i];
        unsigned n = MSG_FIELD_COUNT_GET(code);
        uint32_t value;
        switch (MSG_FIELD_TYPE_GET(code)) {
            case MSG_FIELD_DWORD:
            case MSG_FIELD_VEC1:
            case MSG_FIELD_VEC2:
            case MSG_FIELD_VEC3: {
                unsigned b = MsgFieldMemBytes(def, i);
                need(b);
                ConnAppend(conn, src + pos, b);
                pos += b;
                break;
            }
            case MSG_FIELD_INT:
            case MSG_FIELD_INT_ALT:
                need(4);
                // Reads 4 bytes but sends n: with n = 2 the value 300 goes out as 2c 01, and pos
                // still moves by 4.
                memcpy(&value, src + pos, 4);
                ConnAppendInt(conn, value, n);
                pos += 4;
                break;
            case MSG_FIELD_BLOB:
            case MSG_FIELD_BLOB_ALT:
                need(n);
                ConnAppend(conn, src + pos, n);
                pos += n;
                break;
            case MSG_FIELD_COUNT:
                need(4);
                memcpy(&lastCount, src + pos, 4);
                ASSERTMSG(lastCount <= n, "varBytes <= maxVarBytes");
                ConnAppendInt(conn, lastCount, 2);
                pos += 4;
                break;
            case MSG_FIELD_ARRAY:
            case MSG_FIELD_ARRAY_ALT: {
                unsigned room = MsgFieldMemBytes(def, i);
                need(room);
                // Only the elements in use are sent, yet pos skips the whole room to reach the
                // next field. The element size comes from the count code just before, so the two
                // must be neighbours.
                ConnAppend(conn, src + pos, lastCount << MSG_FIELD_INDEX_GET(def[i - 1]));
                pos += room;
                break;
            }
            case MSG_FIELD_STRING: {
                need(2 * n);
                unsigned strLen = 0;
                char16_t c;
                // Copies each character out, since src need not be aligned for char16_t. The
                // search stops at n, and a text without a terminator inside its room then fails
                // the assertion.
                while (strLen < n && (memcpy(&c, src + pos + 2 * strLen, 2), c))
                    ++strLen;
                ASSERTMSG(strLen < n, "strLen < MSG_FIELD_COUNT_GET(*cmd)");
                ConnAppendInt(conn, strLen, 2);
                ConnAppend(conn, src + pos, 2 * strLen);
                pos += 2 * n;
                break;
            }
            case MSG_FIELD_STRUCT_ARRAY: {
                need(4);
                uint32_t structCount;
                memcpy(&structCount, src + pos, 4);
                ASSERTMSG(structCount <= n, "structCount <= MSG_FIELD_COUNT_GET(*cmd)");
                ConnAppendInt(conn, structCount, 1);
                pos += 4;
                unsigned elementBytes = 0;
                for (unsigned k = i + 1; k < sendDef->count; ++k)
                    elementBytes += MsgFieldMemBytes(def, k);
                // Checks the room for all n elements at once, which is why the loops below read
                // without further checks.
                need(elementBytes * n);
                // Each element is sent through the element's own field codes.
                for (uint32_t e = 0; e < structCount; ++e) {
                    uint32_t elementCount = 0;
                    for (unsigned k = i + 1; k < sendDef->count; ++k) {
                        uint32_t ecode = def[k];
                        unsigned en = MSG_FIELD_COUNT_GET(ecode);
                        unsigned mem = MsgFieldMemBytes(def, k);
                        const uint8_t* field = src + pos;
                        switch (MSG_FIELD_TYPE_GET(ecode)) {
                            case MSG_FIELD_INT:
                            case MSG_FIELD_INT_ALT:
                                memcpy(&value, field, 4);
                                ConnAppendInt(conn, value, en);
                                break;
                            case MSG_FIELD_COUNT:
                                memcpy(&elementCount, field, 4);
                                ASSERTMSG(elementCount <= en, "varBytes <= maxVarBytes");
                                ConnAppendInt(conn, elementCount, 2);
                                break;
                            case MSG_FIELD_ARRAY:
                            case MSG_FIELD_ARRAY_ALT:
                                ConnAppend(conn, field, elementCount << MSG_FIELD_INDEX_GET(def[k - 1]));
                                break;
                            case MSG_FIELD_STRING: {
                                unsigned strLen = 0;
                                char16_t c;
                                while (strLen < en && (memcpy(&c, field + 2 * strLen, 2), c))
                                    ++strLen;
                                ASSERTMSG(strLen < en, "strLen < MSG_FIELD_COUNT_GET(*cmd)");
                                ConnAppendInt(conn, strLen, 2);
                                ConnAppend(conn, field, 2 * strLen);
                                break;
                            }
                            default:
                                // Fields that look the same in memory and in the stream, such as
                                // blobs and vectors, are copied as they are.
                                ConnAppend(conn, field, mem);
                                break;
                        }
                        pos += mem;
                    }
                }
                // Skips the unused elements. With 12 bytes each, room for 4 and 3 in use, the loop
                // moved pos by 36 and this adds the last 12.
                pos += elementBytes * (n - structCount);
                // The remaining codes belong to the element and have been sent, so the outer loop
                // must not visit them.
                i = sendDef->count;
                break;
            }
            default:
                FATAL("No valid case for switch variable 'MsgField'");
        }
    }
    // Bytes left over mean that the caller's structure and the definition differ.
    if (pos != bytes)
        DefError(msgId);
    QueueAddPending(conn);
}

// The same stream format as MsgConnSend, but built from an array of words. Numbers stand in the
// words themselves, while blobs, arrays and strings are given as pointers. The count includes the
// id in fields[0] and must match the words used exactly.
void MsgConnSendFields(MsgConn* conn, const uintptr_t fields[], uint32_t count) {
    ASSERTMSG(conn, "mc");
    ASSERTMSG(fields, "data");
    uint32_t plain = count & MSGCONN_SEND_PLAIN_ID;
    count &= ~MSGCONN_SEND_PLAIN_ID;
    ASSERTMSG(count, "count");
    if (plain)
        conn->idMark = 0;
    uint32_t msgId = (uint32_t)fields[0];
    uint32_t idMark;
    if (!SendBegin(conn, msgId, &idMark))
        return;
    const MsgSendDef* sendDef = MsgChannelGetSendDef(conn->channel, msgId);
    SendId(conn, msgId, idMark);

    const uint32_t* def = sendDef->def;
    unsigned w = 1;
    auto word = [&]() -> uintptr_t {
        if (w >= count)
            DefError(msgId);
        return fields[w++];
    };
    uint32_t lastCount = 0;
    unsigned elementStart = 0;
    uint32_t elementsLeft = 0;
    for (unsigned i = 1; i < sendDef->count; ++i) {
        uint32_t code = def[i];
        unsigned n = MSG_FIELD_COUNT_GET(code);
        switch (MSG_FIELD_TYPE_GET(code)) {
            case MSG_FIELD_DWORD:
            case MSG_FIELD_VEC1:
            case MSG_FIELD_VEC2:
            case MSG_FIELD_VEC3: {
                // Each vector component takes a word of its own, so a VEC3 uses three.
                unsigned words = MSG_FIELD_TYPE_GET(code) == MSG_FIELD_DWORD ? 1 : MSG_FIELD_TYPE_GET(code);
                for (unsigned k = 0; k < words; ++k)
                    ConnAppendInt(conn, (uint32_t)word(), 4);
                break;
            }
            case MSG_FIELD_INT:
            case MSG_FIELD_INT_ALT:
                ConnAppendInt(conn, (uint32_t)word(), n);
                break;
            case MSG_FIELD_BLOB:
            case MSG_FIELD_BLOB_ALT:
                ConnAppend(conn, reinterpret_cast<const void*>(word()), n);
                break;
            case MSG_FIELD_COUNT:
                lastCount = (uint32_t)word();
                ASSERTMSG(lastCount <= n, "*msg <= MSG_FIELD_COUNT_GET(*cmd)");
                ConnAppendInt(conn, lastCount, 2);
                break;
            case MSG_FIELD_ARRAY:
            case MSG_FIELD_ARRAY_ALT:
                // The pointer's word is used up even when the count is 0; it may then be null, as
                // nothing is read through it.
                ConnAppend(conn, reinterpret_cast<const void*>(word()),
                           lastCount << MSG_FIELD_INDEX_GET(def[i - 1]));
                break;
            case MSG_FIELD_STRING: {
                const char16_t* text = reinterpret_cast<const char16_t*>(word());
                unsigned strLen = 0;
                while (strLen < n && text[strLen])
                    ++strLen;
                ASSERTMSG(strLen < n, "strLen < MSG_FIELD_COUNT_GET(*cmd)");
                ConnAppendInt(conn, strLen, 2);
                ConnAppend(conn, text, 2 * strLen);
                break;
            }
            case MSG_FIELD_STRUCT_ARRAY: {
                // Only the elements in use follow, one after the other, unlike the memory form,
                // which has room for all n.
                uint32_t structCount = (uint32_t)word();
                ASSERTMSG(structCount <= n, "structCount <= MSG_FIELD_COUNT_GET(*cmd)");
                ConnAppendInt(conn, structCount, 1);
                // Without elements no words follow for the element codes, so the loop has to end
                // here.
                if (!structCount)
                    i = sendDef->count;
                elementStart = i + 1;
                elementsLeft = structCount ? structCount - 1 : 0;
                break;
            }
            default:
                FATAL("No valid case for switch variable 'MsgField'");
        }
        // After the last element code, goes back for the next element. The index is one too low on
        // purpose, because the loop's own increment follows. With 3 elements, elementsLeft starts
        // at 2 and this happens twice.
        if (i + 1 == sendDef->count && elementsLeft) {
            --elementsLeft;
            i = elementStart - 1;
        }
    }
    if (w != count)
        DefError(msgId);
    QueueAddPending(conn);
}

// Leaves the connection on its queue if it is there; MsgQueueFlush later finds the buffer empty
// and just removes it.
void MsgConnFlush(MsgConn* conn) {
    ASSERT(conn);
    if (conn->sendBytes)
        ConnWriteOut(conn);
}

void MsgConnSetNagle(MsgConn* conn, bool enable) {
    if (conn->transport)
        conn->transport->SetNagle(enable);
}

void MsgConnSetQueue(MsgConn* conn, MsgQueue* queue) {
    // Has to run before the pointer changes, because QueueRemove searches the list of conn->queue.
    QueueRemove(conn);
    conn->queue = queue;
}

unsigned MsgConnGetMode(const MsgConn* conn) {
    return conn->mode;
}

MsgChannel* MsgConnGetChannel(const MsgConn* conn) {
    return conn->channel;
}

unsigned MsgConnGetDroppedSends(const MsgConn* conn) {
    return conn->droppedSends;
}

MsgQueue* MsgQueueCreate(unsigned intervalMs) {
    MsgQueue* queue = new MsgQueue;
    queue->intervalMs = intervalMs;
    // A new queue is due at once.
    queue->lastFlushMs = TimeGetMs() - intervalMs;
    return queue;
}

void MsgQueueDestroy(MsgQueue* queue) {
    if (!queue)
        return;
    // Each call unlinks the head, so pending moves on until the list is empty. Nothing is written
    // out here.
    while (queue->pending)
        QueueRemove(queue->pending);
    delete queue;
}

void MsgQueueSetInterval(MsgQueue* queue, unsigned intervalMs) {
    queue->intervalMs = intervalMs;
}

// Seconds until the next flush is due, or infinity with nothing waiting. An interval of 100 ms, a
// flush at 1000 and a clock at 1030 give 70 ms, or 0.07.
float MsgQueueGetFlushDelay(const MsgQueue* queue) {
    if (!queue->pending)
        return std::numeric_limits<float>::infinity();
    // The unsigned sum survives a wrap of the millisecond clock, and the cast to signed makes an
    // overdue flush negative instead of huge.
    int32_t ms = (int32_t)(queue->intervalMs + queue->lastFlushMs - TimeGetMs());
    return (float)ms * 0.001f;
}

// Writes out all waiting connections without looking at the interval; the caller decides when, by
// MsgQueueGetFlushDelay. With nothing waiting, the time of the last flush stays as it was.
void MsgQueueFlush(MsgQueue* queue) {
    ASSERTMSG(queue, "msgQ");
    if (!queue->pending)
        return;
    queue->lastFlushMs = TimeGetMs();
    while (MsgConn* conn = queue->pending) {
        // The buffer may be empty already, after MsgConnFlush or when the last message filled it
        // exactly.
        if (conn->sendBytes)
            ConnWriteOut(conn);
        QueueRemove(conn);
    }
}
