// The file-server wire format: the greeting a client sends on connect, the
// 4-byte packet header {tag, type, u16 length} and the packets both sides
// exchange. FcPacketReader cuts the received byte stream into packets and
// rejects anything a hostile server could send to break it; the payload
// parsers check each accepted packet type before its fields are used.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"

constexpr unsigned FC_GREETING_BYTES = 21;
constexpr unsigned FC_PACKET_HEADER_BYTES = 4;
constexpr unsigned FC_PACKET_MAX_BYTES = 32772;
// Packets up to this size are parsed where they arrived; longer ones are
// assembled in a buffer of FC_PACKET_MAX_BYTES.
constexpr unsigned FC_PACKET_INPLACE_BYTES = 1460;
constexpr uint8_t FC_TAG_FIRST = 0xF1;
constexpr unsigned FC_REQUEST_MAX_ENTRIES = 16;
constexpr unsigned FC_CHUNK_MIN = 512;
constexpr unsigned FC_CHUNK_MAX = 32768;

enum FcPacketType : uint8_t {
    FC_PKT_NOP = 1,          // server: ignored
    FC_PKT_HELLO = 2,        // server: the server is ready
    FC_PKT_REQUEST = 3,      // client: files to send
    FC_PKT_FILE_HEADER = 5,  // server: a file begins
    FC_PKT_FILE_DATA = 6,    // server: bytes of the current file
    FC_PKT_ACK = 7,          // client: file bytes received since the last ack
    FC_PKT_KEEP_ALIVE = 8,   // client
    FC_PKT_IGNORED = 9,      // server: ignored
    FC_PKT_CANCEL = 15,      // client: cancel marker; server: cancel answer
    FC_PKT_CHUNK_SIZE = 16,  // client: chunk-size announcement
};

// Writes the 21 bytes a client sends first on a new connection.
void FcBuildGreeting(uint8_t out[FC_GREETING_BYTES], uint32_t programId);

struct FcRequestEntry {
    uint32_t fileId;
    uint32_t deltaBaseFileId;  // 0: send the whole file
};

// Appends one packet to `out`. A request carries 1 to 16 entries.
void FcAppendRequest(TArray<uint8_t>* out, uint8_t tag, const FcRequestEntry* entries, unsigned count);
void FcAppendAck(TArray<uint8_t>* out, uint8_t tag, uint32_t bytesSinceAck);
void FcAppendKeepAlive(TArray<uint8_t>* out, uint8_t tag);
void FcAppendCancelMarker(TArray<uint8_t>* out, uint8_t tag);
void FcAppendChunkSize(TArray<uint8_t>* out, uint8_t tag, uint32_t chunkBytes);

// One complete packet. payload points into the caller's bytes or into the
// reader's assembly buffer and stays valid until the next Read.
struct FcPacket {
    uint8_t tag;
    uint8_t type;
    uint32_t length;  // whole packet, header included
    const uint8_t* payload;
    uint32_t payloadBytes;
    bool newExchange;  // the tag opened a new exchange: time for a speed sample
};

enum FcReadResult {
    FC_READ_MORE,    // all usable bytes consumed; wait for more
    FC_READ_PACKET,  // *packet is filled
    FC_READ_ERROR,   // protocol error (logged): drop the connection
};

// Splits a server's byte stream into packets. The tag of a packet must equal
// the receive tag (the same exchange) or be one more (a new exchange, which
// becomes the receive tag); the length must lie in 4..32772.
class FcPacketReader {
public:
    // Back to the state of a fresh connection: receive tag 0xF1, no assembly.
    void Reset();
    uint8_t RecvTag() const { return m_recvTag; }

    // Looks at bytes[0..bytes) and sets *consumed to how many were used. Call
    // again with the unconsumed rest after each packet. Unconsumed bytes are
    // at most one incomplete in-place packet (under 1460 bytes).
    FcReadResult Read(const uint8_t* data, uint32_t bytes, uint32_t* consumed, FcPacket* packet);

private:
    uint8_t m_recvTag = FC_TAG_FIRST;
    bool m_assembling = false;
    bool m_assemblyNewExchange = false;
    uint32_t m_assemblyBytes = 0;
    uint32_t m_assemblyLength = 0;
    TArray<uint8_t> m_assembly;
};

// Checks a packet from a server against its type's minimum length and
// whether only the current server may send it. Unknown types fail.
bool FcCheckServerPacket(const FcPacket& packet, bool fromCurrentServer);

struct FcHello {
    uint32_t dependFileId;
    uint32_t programFileId;
};
struct FcFileHeader {
    uint32_t fileId;
    uint32_t uncompressedBytes;
    uint32_t compressedBytes;
    uint32_t crc;  // CRC-32 of the expanded bytes continued over the file id
};

// Payload parsers for packets that passed FcCheckServerPacket. A file header
// with a size of 0 or above FC_MAX_FILE_BYTES fails (logged).
void FcParseHello(const FcPacket& packet, FcHello* hello);
bool FcParseFileHeader(const FcPacket& packet, FcFileHeader* header);
uint32_t FcParseCancelAnswer(const FcPacket& packet);
