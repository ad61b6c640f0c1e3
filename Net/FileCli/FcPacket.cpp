// File-server packets: building what the client sends and checking what a
// server sends.
#include "Net/FileCli/FcPacket.h"

#include <algorithm>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Net/FileCli/FcWire.h"

// The packet starts at offset 5 and its length of 16 includes its own header, so 5 + 16 gives the
// 21 greeting bytes. Those after the program id stay zero from the memset.
void FcBuildGreeting(uint8_t out[FC_GREETING_BYTES], uint32_t programId) {
    // One byte 1 and a zero word select the file protocol; then a packet of
    // type 0 names the program.
    memset(out, 0, FC_GREETING_BYTES);
    out[0] = 1;
    out[5] = FC_TAG_FIRST;
    out[6] = 0;
    BytePutLe16(out + 7, 16);
    BytePutLe32(out + 9, programId);
}

// Grows `out` by one packet, writes the header and returns where the payload goes. `length` counts
// the header too. The pointer leads into the array's own storage, so callers fill the payload
// before they append anything else.
static uint8_t* FcAppendHeader(TArray<uint8_t>* out, uint8_t tag, uint8_t type, unsigned length) {
    ASSERT(length >= FC_PACKET_HEADER_BYTES && length <= FC_PACKET_MAX_BYTES);
    unsigned at = out->Count();
    out->SetCount(at + length);
    // Ptr() is read after SetCount so that the address belongs to the grown array.
    uint8_t* p = out->Ptr() + at;
    // Payload bytes a caller doesn't write go out as zero.
    memset(p, 0, length);
    p[0] = tag;
    p[1] = type;
    BytePutLe16(p + 2, length);
    return p + FC_PACKET_HEADER_BYTES;
}

void FcAppendRequest(TArray<uint8_t>* out, uint8_t tag, const FcRequestEntry* entries, unsigned count) {
    ASSERT(entries);
    ASSERT(count >= 1 && count <= FC_REQUEST_MAX_ENTRIES);
    // Each entry takes 8 bytes, so the 16-entry limit gives 4 + 8 * 16 = 132 bytes, far below the
    // packet maximum.
    uint8_t* p = FcAppendHeader(out, tag, FC_PKT_REQUEST, FC_PACKET_HEADER_BYTES + 8 * count);
    for (unsigned i = 0; i < count; ++i, p += 8) {
        BytePutLe32(p, entries[i].fileId);
        BytePutLe32(p + 4, entries[i].deltaBaseFileId);
    }
}

void FcAppendAck(TArray<uint8_t>* out, uint8_t tag, uint32_t bytesSinceAck) {
    BytePutLe32(FcAppendHeader(out, tag, FC_PKT_ACK, 8), bytesSinceAck);
}

void FcAppendKeepAlive(TArray<uint8_t>* out, uint8_t tag) {
    FcAppendHeader(out, tag, FC_PKT_KEEP_ALIVE, 4);
}

void FcAppendCancelMarker(TArray<uint8_t>* out, uint8_t tag) {
    FcAppendHeader(out, tag, FC_PKT_CANCEL, 4);
}

void FcAppendChunkSize(TArray<uint8_t>* out, uint8_t tag, uint32_t chunkBytes) {
    uint8_t* p = FcAppendHeader(out, tag, FC_PKT_CHUNK_SIZE, 12);
    BytePutLe32(p, 4);
    BytePutLe32(p + 4, chunkBytes);
}

// A half-assembled packet is dropped here; otherwise the first bytes of the next connection would
// be copied in behind it. Clearing the buffer makes the next long packet size it again.
void FcPacketReader::Reset() {
    m_recvTag = FC_TAG_FIRST;
    m_assembling = false;
    m_assemblyNewExchange = false;
    m_assemblyBytes = 0;
    m_assemblyLength = 0;
    m_assembly.Clear();
}

// newExchange is passed in because m_recvTag already holds this packet's tag by now, so the
// comparison can't be repeated. The caller has checked that length is at least 4, which keeps
// payloadBytes from wrapping.
static void FcFillPacket(FcPacket* packet, const uint8_t* bytes, uint32_t length, bool newExchange) {
    packet->tag = bytes[0];
    packet->type = bytes[1];
    packet->length = length;
    packet->payload = bytes + FC_PACKET_HEADER_BYTES;
    packet->payloadBytes = length - FC_PACKET_HEADER_BYTES;
    packet->newExchange = newExchange;
}

// Works in two modes. Outside an assembly, `data` must start at a packet header; a short packet is
// returned in place, and a long one switches to assembly and falls through to the copy. During an
// assembly the bytes are continuation data and no header is looked at.
FcReadResult FcPacketReader::Read(const uint8_t* data, uint32_t bytes, uint32_t* consumed, FcPacket* packet) {
    ASSERT(consumed);
    ASSERT(packet);
    ASSERT(data || !bytes);
    *consumed = 0;

    if (!m_assembling) {
        if (bytes < FC_PACKET_HEADER_BYTES)
            return FC_READ_MORE;
        uint8_t tag = data[0];
        bool newExchange;
        // The cast makes the tag wrap, so 0xFF is followed by 0x00. Without it the sum would be
        // the int 256, which no tag equals.
        if (tag == m_recvTag) {
            newExchange = false;
        } else if (tag == uint8_t(m_recvTag + 1)) {
            newExchange = true;
        } else {
            LogWrite(LOG_ERROR, "File server: packet tag %#x where %#x was expected", tag, m_recvTag);
            return FC_READ_ERROR;
        }
        uint32_t length = ByteGetLe16(data + 2);
        // Both limits protect later steps: a length under 4 would wrap payloadBytes, and one above
        // the maximum would overrun the assembly buffer.
        if (length < FC_PACKET_HEADER_BYTES || length > FC_PACKET_MAX_BYTES) {
            LogWrite(LOG_ERROR, "File server: packet length %u out of range", length);
            return FC_READ_ERROR;
        }
        if (length <= FC_PACKET_INPLACE_BYTES) {
            // Nothing is consumed and m_recvTag is still unchanged, because the same header is
            // read again on the next call. Were the tag stored first, a packet that opens an
            // exchange would then look like part of the old one.
            if (bytes < length)
                return FC_READ_MORE;
            m_recvTag = tag;
            *consumed = length;
            FcFillPacket(packet, data, length, newExchange);
            return FC_READ_PACKET;
        }
        // A long packet's header is consumed now and not read again, so the tag is stored at once
        // and newExchange is kept until the packet is whole.
        m_recvTag = tag;
        m_assembling = true;
        m_assemblyNewExchange = newExchange;
        m_assemblyBytes = 0;
        m_assemblyLength = length;
        // The buffer gets its full size once and is reused by later long packets until Reset.
        if (m_assembly.Count() < FC_PACKET_MAX_BYTES)
            m_assembly.SetCount(FC_PACKET_MAX_BYTES);
    }

    // Takes no more than the packet still lacks, leaving the start of the next one to the caller.
    // A 4000-byte packet arriving in pieces of 1460 takes 1460, 1460 and 1080. The header is
    // copied too, so FcFillPacket sees the same layout in both modes.
    uint32_t take = std::min(bytes, m_assemblyLength - m_assemblyBytes);
    // `data` may be null when `bytes` is 0, and memcpy must not be given a null pointer even for
    // no bytes.
    if (take)
        memcpy(m_assembly.Ptr() + m_assemblyBytes, data, take);
    m_assemblyBytes += take;
    *consumed = take;
    if (m_assemblyBytes < m_assemblyLength)
        return FC_READ_MORE;
    m_assembling = false;
    FcFillPacket(packet, m_assembly.Ptr(), m_assemblyLength, m_assemblyNewExchange);
    return FC_READ_PACKET;
}

// The rule with the packet's type decides alone; a type without a rule, which includes those only
// a client sends, is refused at the end.
bool FcCheckServerPacket(const FcPacket& packet, bool fromCurrentServer) {
    struct Rule {
        uint8_t type;
        uint8_t minLength;
        bool currentOnly;
    };
    // The minimums cover what the parsers read: the last hello word ends at 4 + 24 + 4 = 32, the
    // file header's CRC at 4 + 12 + 4 = 20 and the cancel answer at 8. File data needs 5, so an
    // empty data packet is refused. A new parser field needs its minimum raised here.
    static const Rule kRules[] = {
        {FC_PKT_NOP, 8, false},      {FC_PKT_HELLO, 32, false}, {FC_PKT_FILE_HEADER, 20, true},
        {FC_PKT_FILE_DATA, 5, true}, {FC_PKT_IGNORED, 4, true}, {FC_PKT_CANCEL, 8, true},
    };
    for (const Rule& rule : kRules) {
        if (rule.type != packet.type)
            continue;
        if (packet.length < rule.minLength) {
            LogWrite(LOG_ERROR, "File server: packet type %u too short (%u bytes)", packet.type,
                     packet.length);
            return false;
        }
        if (rule.currentOnly && !fromCurrentServer) {
            LogWrite(LOG_ERROR, "File server: packet type %u from a server that is not current", packet.type);
            return false;
        }
        return true;
    }
    LogWrite(LOG_ERROR, "File server: unexpected packet type %u", packet.type);
    return false;
}

void FcParseHello(const FcPacket& packet, FcHello* hello) {
    ASSERT(packet.type == FC_PKT_HELLO && packet.length >= 32);
    const uint8_t* p = packet.payload;
    hello->dependFileId = ByteGetLe32(p + 4);
    // A later field overrides the program file id when the server sets it.
    uint32_t programLate = ByteGetLe32(p + 24);
    hello->programFileId = programLate ? programLate : ByteGetLe32(p + 8);
}

// The fields are filled before the sizes are judged, so the log can name them and the caller finds
// them set even when the result is false.
bool FcParseFileHeader(const FcPacket& packet, FcFileHeader* header) {
    ASSERT(packet.type == FC_PKT_FILE_HEADER && packet.length >= 20);
    const uint8_t* p = packet.payload;
    header->fileId = ByteGetLe32(p);
    header->uncompressedBytes = ByteGetLe32(p + 4);
    header->compressedBytes = ByteGetLe32(p + 8);
    header->crc = ByteGetLe32(p + 12);
    if (!header->uncompressedBytes || header->uncompressedBytes > FC_MAX_FILE_BYTES ||
        !header->compressedBytes || header->compressedBytes > FC_MAX_FILE_BYTES) {
        LogWrite(LOG_ERROR, "File server: file %u announced with sizes %u/%u", header->fileId,
                 header->uncompressedBytes, header->compressedBytes);
        return false;
    }
    return true;
}

uint32_t FcParseCancelAnswer(const FcPacket& packet) {
    ASSERT(packet.type == FC_PKT_CANCEL && packet.length >= 8);
    return ByteGetLe32(packet.payload);
}
