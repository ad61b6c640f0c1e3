/*
 * Checks both directions of the packet code against literal bytes and limits. The builders are
 * compared with complete expected byte strings, the reader is fed streams cut at awkward places,
 * and the checker and parsers get FcPacket values filled by hand without going through the reader.
 * Reader tests follow the calling pattern a user needs: advance by `consumed` after a call and
 * offer the rest again. Much of the input comes from Packet, whose counting payload makes lost or
 * misplaced bytes visible.
 */
#include "Net/FileCli/FcPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Net/FileCli/FcWire.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const TArray<uint8_t>& a) {
    return Bytes(a.Ptr(), a.Ptr() + a.Count());
}

// A server packet with the given header fields and `length - 4` payload
// bytes counting up from 0.
Bytes Packet(uint8_t tag, uint8_t type, uint32_t length, uint32_t declaredLength = 0) {
    // The buffer holds at least the 4 header bytes, so the writes below stay inside it even for a
    // smaller length. A declaredLength of 0 means the real length is written.
    Bytes p(length < 4 ? 4 : length);
    p[0] = tag;
    p[1] = type;
    BytePutLe16(&p[2], declaredLength ? declaredLength : length);
    // The payload repeats every 256 bytes, so byte i of a payload is uint8_t(i), which the
    // assembly test relies on.
    for (size_t i = 4; i < p.size(); ++i)
        p[i] = uint8_t(i - 4);
    return p;
}

TEST(FcPacket, GreetingBytes) {
    uint8_t g[FC_GREETING_BYTES];
    // Filling with a nonzero pattern shows any byte FcBuildGreeting fails to write, including
    // those that must be 0.
    memset(g, 0xAA, sizeof(g));
    FcBuildGreeting(g, 1);
    const uint8_t expected[FC_GREETING_BYTES] = {0x01, 0, 0, 0, 0, 0xF1, 0x00, 0x10, 0x00, 0x01, 0,
                                                 0,    0, 0, 0, 0, 0,    0,    0,    0,    0};
    EXPECT_EQ(0, memcmp(g, expected, sizeof(g)));
}

// All five packets go into one array, so the comparison also proves that an append keeps what was
// there. Numbers are little-endian: the ack count 0x12345 becomes 45 23 01 00.
TEST(FcPacket, ClientPacketsBytes) {
    TArray<uint8_t> out;
    FcRequestEntry entries[2] = {{0x01020304, 0}, {0x11, 0x80000022}};
    FcAppendRequest(&out, 0xF2, entries, 2);
    FcAppendAck(&out, 0xF2, 0x12345);
    FcAppendKeepAlive(&out, 0xF3);
    FcAppendCancelMarker(&out, 0xF3);
    FcAppendChunkSize(&out, 0xF4, 32768);
    const Bytes expected = {
        0xF2, 3,  20, 0, 0x04, 0x03, 0x02, 0x01, 0,    0,    0, 0,
        0x11, 0,  0,  0, 0x22, 0,    0,    0x80,                    // request
        0xF2, 7,  8,  0, 0x45, 0x23, 0x01, 0,                       // ack
        0xF3, 8,  4,  0,                                            // keep-alive
        0xF3, 15, 4,  0,                                            // cancel
        0xF4, 16, 12, 0, 4,    0,    0,    0,    0x00, 0x80, 0, 0,  // chunk size
    };
    EXPECT_EQ(expected, ToBytes(out));
}

// The largest request is 4 + 8 * 16 = 132 bytes. Its last entry starts at 4 + 8 * 15 = 124 and
// holds file id 16, as ids count from 1.
TEST(FcPacket, RequestOfSixteenEntries) {
    TArray<uint8_t> out;
    FcRequestEntry entries[FC_REQUEST_MAX_ENTRIES];
    for (unsigned i = 0; i < FC_REQUEST_MAX_ENTRIES; ++i)
        entries[i] = {i + 1, 0};
    FcAppendRequest(&out, FC_TAG_FIRST, entries, FC_REQUEST_MAX_ENTRIES);
    ASSERT_EQ(4u + 8 * 16, out.Count());
    EXPECT_EQ(132u, ByteGetLe16(out.Ptr() + 2));
    EXPECT_EQ(16u, ByteGetLe32(out.Ptr() + 4 + 8 * 15));
}

// newExchange is compared only when the result is a packet; in the error rows it has no effect.
struct TagCase {
    uint8_t recvTag;  // reached by a first packet
    uint8_t tag;
    FcReadResult result;
    bool newExchange;
};

TEST(FcPacketReader, TagRules) {
    // The rows try the same tag, the next one, one too far and one behind. Those starting at 0xFF
    // cover the wrap, where 0x00 is the next tag and 0x01 is already too far.
    const TagCase kCases[] = {
        {0xF1, 0xF1, FC_READ_PACKET, false}, {0xF1, 0xF2, FC_READ_PACKET, true},
        {0xF1, 0xF3, FC_READ_ERROR, false},  {0xF1, 0xF0, FC_READ_ERROR, false},
        {0xFF, 0x00, FC_READ_PACKET, true},  {0xFF, 0xFF, FC_READ_PACKET, false},
        {0xFF, 0x01, FC_READ_ERROR, false},
    };
    for (const TagCase& c : kCases) {
        FcPacketReader reader;
        reader.Reset();
        FcPacket packet;
        uint32_t consumed;
        // Walk the receive tag up to the case's starting tag one exchange at a time.
        for (uint8_t t = FC_TAG_FIRST; t != c.recvTag; ++t) {
            // The receive tag can't be set directly, so NOP packets move it: reaching 0xFF from
            // 0xF1 takes 14 of them.
            Bytes step = Packet(uint8_t(t + 1), FC_PKT_NOP, 8);
            ASSERT_EQ(FC_READ_PACKET, reader.Read(step.data(), 8, &consumed, &packet));
        }
        ASSERT_EQ(c.recvTag, reader.RecvTag());
        Bytes p = Packet(c.tag, FC_PKT_NOP, 8);
        FcReadResult result = reader.Read(p.data(), uint32_t(p.size()), &consumed, &packet);
        EXPECT_EQ(c.result, result) << int(c.recvTag) << " " << int(c.tag);
        if (result == FC_READ_PACKET) {
            EXPECT_EQ(c.newExchange, packet.newExchange);
            EXPECT_EQ(c.tag, reader.RecvTag());
            EXPECT_EQ(8u, consumed);
        }
    }
}

TEST(FcPacketReader, LengthLimits) {
    struct Case {
        uint32_t declared;
        FcReadResult result;
    };
    // 4 and 32772 are themselves allowed; 3 and 32773 are the nearest refused values.
    const Case kCases[] = {
        {0, FC_READ_ERROR},      {3, FC_READ_ERROR},     {4, FC_READ_PACKET},
        {32772, FC_READ_PACKET}, {32773, FC_READ_ERROR}, {65535, FC_READ_ERROR},
    };
    for (const Case& c : kCases) {
        FcPacketReader reader;
        // A refused length gets a real buffer of only 8 bytes, since the reader must give up on
        // the header alone. The declared length is then written over the one Packet stored.
        Bytes p =
            Packet(FC_TAG_FIRST, FC_PKT_FILE_DATA, c.declared >= 4 && c.declared <= 32772 ? c.declared : 8);
        BytePutLe16(&p[2], c.declared);
        FcPacket packet;
        // Starting at 99 shows that Read itself sets the count to 0 on an error.
        uint32_t consumed = 99;
        EXPECT_EQ(c.result, reader.Read(p.data(), uint32_t(p.size()), &consumed, &packet)) << c.declared;
        if (c.result == FC_READ_PACKET) {
            EXPECT_EQ(c.declared, consumed);
            EXPECT_EQ(c.declared, packet.length);
            EXPECT_EQ(c.declared - 4, packet.payloadBytes);
        } else {
            EXPECT_EQ(0u, consumed);
        }
    }
}

// Covers both waits of an in-place packet: 3 bytes are too few for the header, 99 too few for the
// body. As nothing is consumed, the caller offers the packet from its start each time.
TEST(FcPacketReader, ShortPacketWaitsForAllItsBytes) {
    FcPacketReader reader;
    Bytes p = Packet(0xF2, FC_PKT_FILE_DATA, 100);
    FcPacket packet;
    uint32_t consumed;
    EXPECT_EQ(FC_READ_MORE, reader.Read(p.data(), 3, &consumed, &packet));
    EXPECT_EQ(0u, consumed);
    EXPECT_EQ(FC_READ_MORE, reader.Read(p.data(), 99, &consumed, &packet));
    EXPECT_EQ(0u, consumed);
    // The tag only counts once the packet is whole: the receive tag is unchanged.
    EXPECT_EQ(FC_TAG_FIRST, reader.RecvTag());
    ASSERT_EQ(FC_READ_PACKET, reader.Read(p.data(), 100, &consumed, &packet));
    EXPECT_EQ(100u, consumed);
    EXPECT_TRUE(packet.newExchange);
    // The payload points into the caller's own bytes, so no copy was made.
    EXPECT_EQ(p.data() + 4, packet.payload);
}

// The stream is 8 + 9 + 1 = 18 bytes. Two calls consume 8 and 9, and the lone tag byte stays with
// the caller because a header needs 4.
TEST(FcPacketReader, SeveralPacketsInOneReceive) {
    Bytes stream = Packet(0xF1, FC_PKT_NOP, 8);
    Bytes second = Packet(0xF2, FC_PKT_FILE_DATA, 9);
    stream.insert(stream.end(), second.begin(), second.end());
    stream.push_back(0xF2);  // start of a third packet
    FcPacketReader reader;
    FcPacket packet;
    uint32_t consumed;
    uint32_t at = 0;
    ASSERT_EQ(FC_READ_PACKET, reader.Read(stream.data(), uint32_t(stream.size()), &consumed, &packet));
    EXPECT_EQ(FC_PKT_NOP, packet.type);
    at += consumed;
    ASSERT_EQ(FC_READ_PACKET,
              reader.Read(stream.data() + at, uint32_t(stream.size() - at), &consumed, &packet));
    EXPECT_EQ(FC_PKT_FILE_DATA, packet.type);
    EXPECT_EQ(5u, packet.payloadBytes);
    at += consumed;
    EXPECT_EQ(FC_READ_MORE,
              reader.Read(stream.data() + at, uint32_t(stream.size() - at), &consumed, &packet));
    EXPECT_EQ(0u, consumed);
}

// Packets over 1460 bytes arrive over several receives and are assembled;
// the bytes after them are left for the next call.
TEST(FcPacketReader, LongPacketIsAssembledAcrossReceives) {
    // 1461 is the first length past the in-place limit and 32772 the largest allowed.
    for (uint32_t length : {1461u, 4000u, 32772u}) {
        Bytes stream = Packet(0xF2, FC_PKT_FILE_DATA, length);
        Bytes next = Packet(0xF2, FC_PKT_NOP, 8);
        stream.insert(stream.end(), next.begin(), next.end());
        FcPacketReader reader;
        FcPacket packet{};
        uint32_t consumed;
        uint32_t at = 0;
        FcReadResult result = FC_READ_MORE;
        unsigned calls = 0;
        while (result == FC_READ_MORE) {
            // At most 1460 bytes are offered per call, so even the shortest case needs two. For
            // 1461 the second call is offered 9 bytes, 1 of this packet and 8 of the next, and
            // must take only the 1.
            uint32_t chunk = std::min<uint32_t>(1460, uint32_t(stream.size()) - at);
            result = reader.Read(stream.data() + at, chunk, &consumed, &packet);
            at += consumed;
            ++calls;
            // Stops the loop if the reader keeps asking for more without progress. The longest
            // packet needs 23 calls.
            ASSERT_LT(calls, 100u);
        }
        ASSERT_EQ(FC_READ_PACKET, result) << length;
        EXPECT_EQ(length, packet.length);
        EXPECT_TRUE(packet.newExchange);
        // The following NOP packet must still be unread at this point.
        EXPECT_EQ(length, at);
        for (uint32_t i = 0; i < packet.payloadBytes; ++i)
            ASSERT_EQ(uint8_t(i), packet.payload[i]) << i;
        ASSERT_EQ(FC_READ_PACKET,
                  reader.Read(stream.data() + at, uint32_t(stream.size() - at), &consumed, &packet));
        EXPECT_EQ(FC_PKT_NOP, packet.type);
        // 0xF2 became the receive tag with the long packet, so a second packet with that tag
        // belongs to the same exchange.
        EXPECT_FALSE(packet.newExchange);
    }
}

// The first 1000 of 2000 bytes leave the reader in the middle of an assembly with receive tag
// 0xF2. Without the Reset the new packet would be swallowed as file data.
TEST(FcPacketReader, ResetStartsAFreshConnection) {
    FcPacketReader reader;
    Bytes p = Packet(0xF2, FC_PKT_FILE_DATA, 2000);
    FcPacket packet;
    uint32_t consumed;
    EXPECT_EQ(FC_READ_MORE, reader.Read(p.data(), 1000, &consumed, &packet));
    reader.Reset();
    EXPECT_EQ(FC_TAG_FIRST, reader.RecvTag());
    Bytes q = Packet(0xF1, FC_PKT_NOP, 8);
    ASSERT_EQ(FC_READ_PACKET, reader.Read(q.data(), 8, &consumed, &packet));
    EXPECT_EQ(FC_PKT_NOP, packet.type);
}

TEST(FcPacket, ServerPacketChecks) {
    struct Case {
        uint8_t type;
        uint32_t length;
        bool current;
        bool ok;
    };
    // Lengths are tried at the minimum and one below it. The short rows use current = true, so
    // only the length can refuse them, while the rows refused for their sender are long enough.
    // The last six types have no rule and fail whatever their length.
    const Case kCases[] = {
        {FC_PKT_NOP, 8, false, true},
        {FC_PKT_NOP, 7, true, false},
        {FC_PKT_HELLO, 32, false, true},
        {FC_PKT_HELLO, 31, true, false},
        {FC_PKT_FILE_HEADER, 20, true, true},
        {FC_PKT_FILE_HEADER, 19, true, false},
        {FC_PKT_FILE_HEADER, 20, false, false},
        {FC_PKT_FILE_DATA, 5, true, true},
        {FC_PKT_FILE_DATA, 4, true, false},
        {FC_PKT_FILE_DATA, 100, false, false},
        {FC_PKT_IGNORED, 4, true, true},
        {FC_PKT_IGNORED, 4, false, false},
        {FC_PKT_CANCEL, 8, true, true},
        {FC_PKT_CANCEL, 7, true, false},
        {0, 8, true, false},
        {FC_PKT_REQUEST, 12, true, false},
        {4, 8, true, false},
        {FC_PKT_ACK, 8, true, false},
        {16, 12, true, false},
        {255, 8, true, false},
    };
    for (const Case& c : kCases) {
        Bytes p = Packet(FC_TAG_FIRST, c.type, c.length);
        // Filling the packet by hand gives the checker types and lengths on their own, with no
        // reader state involved.
        FcPacket packet{p[0], p[1], c.length, p.data() + 4, c.length - 4, false};
        EXPECT_EQ(c.ok, FcCheckServerPacket(packet, c.current)) << int(c.type) << " " << c.length;
    }
}

// Indexes into p count the 4 header bytes, so p[8], p[12] and p[28] are payload offsets 4, 8 and
// 24.
TEST(FcPacket, HelloFileIds) {
    Bytes p = Packet(FC_TAG_FIRST, FC_PKT_HELLO, 32);
    BytePutLe32(&p[8], 0x2001);   // dependency table
    BytePutLe32(&p[12], 0x3001);  // program file
    // Must be zeroed, as Packet's counting pattern leaves nonzero bytes here that would override
    // the program file id.
    BytePutLe32(&p[28], 0);
    FcPacket packet{p[0], p[1], 32, p.data() + 4, 28, false};
    FcHello hello;
    FcParseHello(packet, &hello);
    EXPECT_EQ(0x2001u, hello.dependFileId);
    EXPECT_EQ(0x3001u, hello.programFileId);
    BytePutLe32(&p[28], 0x3002);
    FcParseHello(packet, &hello);
    EXPECT_EQ(0x3002u, hello.programFileId);
}

TEST(FcPacket, FileHeaderSizes) {
    struct Case {
        uint32_t uncompressed;
        uint32_t compressed;
        bool ok;
    };
    // Each size is tried at the file limit and one above it, and at 0, while the other stays
    // valid, so both fields are shown to be checked separately.
    const Case kCases[] = {
        {1, 1, true},
        {FC_MAX_FILE_BYTES, FC_MAX_FILE_BYTES, true},
        {0, 1, false},
        {1, 0, false},
        {FC_MAX_FILE_BYTES + 1, 10, false},
        {10, FC_MAX_FILE_BYTES + 1, false},
        {0xFFFFFFFF, 0xFFFFFFFF, false},
    };
    for (const Case& c : kCases) {
        Bytes p = Packet(FC_TAG_FIRST, FC_PKT_FILE_HEADER, 20);
        BytePutLe32(&p[4], 77);
        BytePutLe32(&p[8], c.uncompressed);
        BytePutLe32(&p[12], c.compressed);
        BytePutLe32(&p[16], 0xCAFEF00D);
        FcPacket packet{p[0], p[1], 20, p.data() + 4, 16, false};
        FcFileHeader header;
        EXPECT_EQ(c.ok, FcParseFileHeader(packet, &header)) << c.uncompressed << " " << c.compressed;
        // The id and CRC are expected in the failing rows as well, because the parser fills the
        // header before it judges the sizes.
        EXPECT_EQ(77u, header.fileId);
        EXPECT_EQ(0xCAFEF00Du, header.crc);
    }
}

TEST(FcPacket, CancelAnswer) {
    Bytes p = Packet(FC_TAG_FIRST, FC_PKT_CANCEL, 8);
    BytePutLe32(&p[4], 0xABCD);
    FcPacket packet{p[0], p[1], 8, p.data() + 4, 4, false};
    EXPECT_EQ(0xABCDu, FcParseCancelAnswer(packet));
}

// Random streams never crash the reader and every packet it yields has a
// length inside the limits.
TEST(FcPacketReader, RandomStreamsAreContained) {
    // A fixed seed produces the same streams on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    // The comma operator first advances the seed and then returns its bits 16 to 23.
    auto next = [&] { return seed = seed * 1103515245 + 12345, uint8_t(seed >> 16); };
    for (int round = 0; round < 200; ++round) {
        Bytes stream(3000);
        for (auto& b : stream)
            b = next();
        // A valid first tag gets the reader past its tag check, where a random byte would nearly
        // always end the round.
        stream[0] = FC_TAG_FIRST;
        FcPacketReader reader;
        FcPacket packet;
        uint32_t consumed;
        uint32_t at = 0;
        // The step limit is needed because a call may consume nothing; the next step then offers
        // the same bytes with another chunk size.
        for (int step = 0; step < 100 && at < stream.size(); ++step) {
            // Chunks run from 1 to 1 + 255 * 6 = 1531 bytes, cut to what is left, so they fall on
            // both sides of the 1460-byte limit.
            uint32_t chunk = std::min<uint32_t>(1 + next() * 6, uint32_t(stream.size()) - at);
            FcReadResult r = reader.Read(stream.data() + at, chunk, &consumed, &packet);
            ASSERT_LE(consumed, chunk);
            at += consumed;
            if (r == FC_READ_ERROR)
                break;
            if (r == FC_READ_PACKET) {
                ASSERT_GE(packet.length, 4u);
                ASSERT_LE(packet.length, FC_PACKET_MAX_BYTES);
            }
        }
    }
}

}  // namespace
