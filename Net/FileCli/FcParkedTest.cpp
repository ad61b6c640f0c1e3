/*
 * Tests the parked stream format from both sides. The round trip builds a stream, checks its
 * padding and trailer position, and parses it back. The second test writes trailers by hand,
 * because FcParkedBuild asserts that its sizes agree and can't supply most of the bad
 * combinations.
 */
#include "Net/FileCli/FcParked.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Net/FileCli/FcWire.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(FcParked, RoundTripPadsToWords) {
    struct Case {
        uint32_t dataBytes;
        uint32_t uncompressed;
        uint32_t compressed;
        uint32_t streamBytes;
    };
    // streamBytes is the padded data plus the 12-byte trailer, so 5 bytes give 8 + 12 = 20. The
    // last row has equal sizes and must keep its compressed size of 7 rather than turn into the
    // expanded form.
    const Case kCases[] = {
        {5, 9, 5, 8 + 12},  // compressed, padded by 3
        {8, 8, 0, 8 + 12},  // expanded, no padding
        {1, 1, 0, 4 + 12},  // one byte
        {7, 7, 7, 8 + 12},  // stored as it is
    };
    for (const Case& c : kCases) {
        Bytes data(c.dataBytes);
        // Data bytes start at 0x40 and are never 0 here, so they can't be mistaken for padding.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(0x40 + i);
        TArray<uint8_t> stream;
        FcParkedBuild(&stream, data.data(), c.dataBytes, 0x11223344, c.uncompressed, c.compressed);
        ASSERT_EQ(c.streamBytes, stream.Count());
        for (uint32_t i = c.dataBytes; i < c.streamBytes - 12; ++i)
            EXPECT_EQ(0, stream[i]);
        EXPECT_EQ(0x11223344u, ByteGetLe32(stream.Ptr() + c.streamBytes - 12));

        FcParked parked;
        ASSERT_TRUE(FcParkedParse(stream.Ptr(), stream.Count(), &parked));
        EXPECT_EQ(0x11223344u, parked.crc);
        EXPECT_EQ(c.uncompressed, parked.uncompressedBytes);
        EXPECT_EQ(c.compressed, parked.compressedBytes);
        ASSERT_EQ(c.dataBytes, parked.dataBytes);
        EXPECT_EQ(0, memcmp(parked.data, data.data(), c.dataBytes));
    }
}

// A stream of `room` data bytes followed by the given trailer.
Bytes Stream(uint32_t room, uint32_t uncompressed, uint32_t compressed) {
    // `room` is not rounded to a multiple of 4, and the filler is nonzero. The CRC of 0 doesn't
    // matter, as the parser only copies it out.
    Bytes s(room + 12, 0x5A);
    BytePutLe32(&s[room], 0);
    BytePutLe32(&s[room + 4], uncompressed);
    BytePutLe32(&s[room + 8], compressed);
    return s;
}

TEST(FcParked, BadStreams) {
    struct Case {
        const char* name;
        Bytes stream;
        bool ok;
    };
    // Most bad rows break one rule while the others hold: in Stream(8, 4, 8) the 8 bytes fit, so
    // only the compressed size exceeding the uncompressed one refuses it. Stream(4, 4, 0) and
    // Stream(4, 5, 0) lie on either side of the fit limit.
    const Case kCases[] = {
        {"empty", {}, false},
        {"trailer only", Stream(0, 1, 0), false},
        {"data exactly fills", Stream(4, 4, 0), true},
        {"claims more than it holds", Stream(4, 5, 0), false},
        {"compressed claims more", Stream(4, 100, 5), false},
        {"uncompressed size 0", Stream(4, 0, 0), false},
        {"uncompressed 0 with compressed", Stream(4, 0, 3), false},
        {"compressed above uncompressed", Stream(8, 4, 8), false},
        {"size above the file limit", Stream(4, FC_MAX_FILE_BYTES + 1, 4), false},
        {"huge sizes", Stream(4, 0xFFFFFFFF, 0xFFFFFFFF), false},
    };
    for (const Case& c : kCases) {
        FcParked parked;
        EXPECT_EQ(c.ok, FcParkedParse(c.stream.data(), uint32_t(c.stream.size()), &parked)) << c.name;
    }
    FcParked parked;
    // A null stream is reported as a failure and not asserted on, so callers may pass the result
    // of an empty read.
    EXPECT_FALSE(FcParkedParse(nullptr, 0, &parked));
}

}  // namespace
