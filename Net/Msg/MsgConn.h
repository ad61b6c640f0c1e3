// The message connection: a key agreement with the server, then RC4 in both
// directions; outgoing messages are encoded by the channel's send table into
// a 1460-byte buffer, incoming bytes are decrypted and decoded by a decoder
// that keeps its place across any split of the input.
#pragma once

#include <cstdint>

#include "Net/Msg/MsgDef.h"

enum : unsigned {
    MSGCONN_MODE_KEY_EXCHANGE = 1,
    MSGCONN_MODE_ENCRYPTED = 2,
};

constexpr unsigned MSGCONN_SEND_BUFFER_BYTES = 1460;
constexpr unsigned MSG_KEY_PARAMS_BYTES = 136;
constexpr unsigned MSG_KEY_PARAMS_VERSION = 1;
constexpr unsigned MSG_SESSION_KEY_BYTES = 20;
constexpr unsigned MSG_PUBLIC_VALUE_MAX_BYTES = 64;
// Added to every counted read and write: the TCP/IP header overhead.
constexpr unsigned MSGCONN_PACKET_OVERHEAD = 52;

// Bit 31 of a send's size or word count: send the plain id, without bit 15.
constexpr uint32_t MSGCONN_SEND_PLAIN_ID = 0x80000000u;

// Where a connection writes its bytes: the socket layer, or a test's buffer.
class MsgTransport {
public:
    virtual ~MsgTransport() = default;
    virtual void Write(const void* data, unsigned bytes) = 0;
    virtual void SetNagle(bool /*enable*/) {}
};

// Told the outcome of the key exchange: code 0 on success, else the
// server's error code. Its result is the key-exchange packet's result.
using MsgConnCallback = int (*)(void* param, uint32_t code);

struct MsgConn;
struct MsgQueue;

// Null when no channel is registered for the protocol, or when the
// parameter block is not a usable 136-byte block of version 1 (see
// MsgKeyParamsRead). seedBytes 0 takes
// the seed from the entropy pool; a longer seed is cut to 20 bytes.
MsgConn* MsgConnOpen(MsgTransport* transport, uint32_t protocol, MsgConnCallback callback, unsigned paramBytes,
                     const void* params, unsigned seedBytes, const void* seed);
// The server's end of a connection whose session key is already agreed: it
// decodes by the channel registered with ownerKey, strips bit 15 from
// received ids and sends plain ids.
MsgConn* MsgConnOpenServer(MsgTransport* transport, uint32_t protocol, const void* ownerKey,
                           const uint8_t sessionKey[MSG_SESSION_KEY_BYTES]);
// Bytes still buffered are discarded. A nonzero player id also clears that
// player's entry in the message property, which must hold this connection.
void MsgConnClose(MsgConn* conn, uint32_t playerId = 0);

// 1 to keep the connection, 0 to drop it.
int MsgConnRecv(MsgConn* conn, const void* data, unsigned bytes, void* param);
void MsgConnSend(MsgConn* conn, uint32_t bytes, const void* msg);
// Fields form: the id, then one word per field (value, or pointer to the
// data of blob, array and string fields; vectors take 2 or 3 words; a struct
// array its count, then the words of each element present).
void MsgConnSendFields(MsgConn* conn, const uintptr_t fields[], uint32_t count);
void MsgConnFlush(MsgConn* conn);
void MsgConnSetNagle(MsgConn* conn, bool enable);
void MsgConnSetQueue(MsgConn* conn, MsgQueue* queue);
unsigned MsgConnGetMode(const MsgConn* conn);
MsgChannel* MsgConnGetChannel(const MsgConn* conn);
// Sends lost because the key exchange had not finished.
unsigned MsgConnGetDroppedSends(const MsgConn* conn);

// Decodes plain (already decrypted) bytes; false when the stream is bad.
// Exposed for the fuzz target and the benchmark.
bool MsgConnDispatchPlain(MsgConn* conn, const void* data, unsigned bytes, void* param);

MsgQueue* MsgQueueCreate(unsigned intervalMs);
void MsgQueueDestroy(MsgQueue* queue);
void MsgQueueSetInterval(MsgQueue* queue, unsigned intervalMs);
// Seconds until the queue is due; +infinity when no connection is pending.
float MsgQueueGetFlushDelay(const MsgQueue* queue);
void MsgQueueFlush(MsgQueue* queue);
