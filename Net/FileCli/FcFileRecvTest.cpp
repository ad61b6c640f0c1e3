/*
 * Drives one FcFileRecv through the life of a download: Begin announces a file, Append takes its
 * bytes until the announced compressed size is reached, and TakeFile hands the result over.
 * Per-file state ends with TakeFile or Abandon, while the byte counters run on across files.
 * Refusals are checked together with the state they leave behind, since a caller may go on using
 * the same object. The last test feeds a table of situations to AckAction and then empties the
 * acknowledgement counter.
 */
#include "Net/FileCli/FcFileRecv.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The uncompressed size is twice the compressed one, so a receiver that mixed the two up would be
// caught: Header(9, 10) announces 20 expanded bytes but completes after 10.
FcFileHeader Header(uint32_t fileId, uint32_t compressed) {
    return FcFileHeader{fileId, compressed * 2, compressed, 0x1234};
}

TEST(FcFileRecv, CollectsAFileAcrossPackets) {
    FcFileRecv recv;
    EXPECT_EQ(0u, recv.Expected());
    ASSERT_TRUE(recv.Begin(Header(9, 10)));
    EXPECT_TRUE(recv.InProgress());
    const uint8_t part1[] = {1, 2, 3, 4};
    const uint8_t part2[] = {5, 6, 7, 8, 9, 10};
    EXPECT_EQ(FC_DATA_MORE, recv.Append(part1, 4));
    EXPECT_EQ(4u, recv.Received());
    EXPECT_EQ(10u, recv.Expected());
    EXPECT_EQ(FC_DATA_COMPLETE, recv.Append(part2, 6));
    FcFileHeader header;
    TArray<uint8_t> data;
    recv.TakeFile(&header, &data);
    EXPECT_FALSE(recv.InProgress());
    EXPECT_EQ(9u, header.fileId);
    EXPECT_EQ(20u, header.uncompressedBytes);
    EXPECT_EQ(Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), Bytes(data.Ptr(), data.Ptr() + data.Count()));
    // Received belongs to the file and is back at 0, while TotalBytes and BytesSinceAck keep their
    // 10 after the file is taken.
    EXPECT_EQ(0u, recv.Received());
    EXPECT_EQ(10u, recv.TotalBytes());
    EXPECT_EQ(10u, recv.BytesSinceAck());

    // The next file starts clean.
    ASSERT_TRUE(recv.Begin(Header(10, 2)));
    EXPECT_EQ(FC_DATA_COMPLETE, recv.Append(part1, 2));
    recv.TakeFile(&header, &data);
    EXPECT_EQ(Bytes({1, 2}), Bytes(data.Ptr(), data.Ptr() + data.Count()));
    EXPECT_EQ(12u, recv.TotalBytes());
}

TEST(FcFileRecv, RefusesWhatAServerMustNotSend) {
    const uint8_t bytes[8] = {};
    {
        FcFileRecv recv;  // data without a header
        EXPECT_EQ(FC_DATA_ERROR, recv.Append(bytes, 1));
    }
    {
        FcFileRecv recv;  // more data than announced, at once or over two packets
        ASSERT_TRUE(recv.Begin(Header(1, 4)));
        // A refused Append adds nothing: after the rejected 5 bytes, 3 of 4 still fit, and 3 + 2 =
        // 5 is refused with Received left at 3.
        EXPECT_EQ(FC_DATA_ERROR, recv.Append(bytes, 5));
        EXPECT_EQ(FC_DATA_MORE, recv.Append(bytes, 3));
        EXPECT_EQ(FC_DATA_ERROR, recv.Append(bytes, 2));
        EXPECT_EQ(3u, recv.Received());
    }
    {
        FcFileRecv recv;  // a second header abandons the first file
        ASSERT_TRUE(recv.Begin(Header(1, 4)));
        EXPECT_EQ(FC_DATA_MORE, recv.Append(bytes, 3));
        // The failing Begin also drops file 1, which is why the next Append has no header to
        // belong to and a repeated Begin succeeds.
        EXPECT_FALSE(recv.Begin(Header(2, 4)));
        EXPECT_FALSE(recv.InProgress());
        EXPECT_EQ(FC_DATA_ERROR, recv.Append(bytes, 1));
        ASSERT_TRUE(recv.Begin(Header(2, 4)));
    }
    {
        FcFileRecv recv;  // a dropped server abandons the file
        ASSERT_TRUE(recv.Begin(Header(1, 4)));
        recv.Abandon();
        EXPECT_FALSE(recv.InProgress());
        EXPECT_EQ(0u, recv.Expected());
    }
}

TEST(FcFileRecv, AcknowledgementTiming) {
    struct Case {
        bool complete;
        bool busy;
        uint32_t sinceAck;
        uint32_t chunk;
        FcAckAction action;
    };
    // Reaching the chunk size exactly counts, as 512 of 512 gives FC_ACK_ADVANCE. Below it, only a
    // complete file with nothing else busy is acknowledged, even for 1 byte.
    const Case kCases[] = {
        {false, false, 100, 512, FC_ACK_NONE},   {false, false, 512, 512, FC_ACK_ADVANCE},
        {false, true, 600, 512, FC_ACK_ADVANCE}, {true, true, 100, 512, FC_ACK_NONE},
        {true, true, 512, 512, FC_ACK_ADVANCE},  {true, false, 1, 16384, FC_ACK_NOW},
    };
    static uint8_t bytes[1024];
    for (const Case& c : kCases) {
        FcFileRecv recv;
        // The announced 1000 bytes exceed the largest sinceAck of 600, so no Append here fails or
        // finishes the file; completeness comes from the table alone.
        ASSERT_TRUE(recv.Begin(Header(1, 1000)));
        ASSERT_NE(FC_DATA_ERROR, recv.Append(bytes, c.sinceAck));
        EXPECT_EQ(c.action, recv.AckAction(c.complete, c.busy, c.chunk))
            << c.complete << c.busy << " " << c.sinceAck;
        EXPECT_EQ(c.sinceAck, recv.TakeAckCount());
        EXPECT_EQ(0u, recv.BytesSinceAck());
    }
}

}  // namespace
