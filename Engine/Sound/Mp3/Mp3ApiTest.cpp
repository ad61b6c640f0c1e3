// The decoder's interface on hand-made frames: frame search, the frames it
// refuses or skips, short destinations and granules that claim more data
// than the frame holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Engine/Sound/Mp3/Mp3Api.h"

namespace {

struct BitWriter {
    std::vector<uint8_t>* out;
    size_t start;
    uint32_t bit = 0;
    void Put(uint32_t value, uint32_t count) {
        while (count--) {
            const size_t byte = start + bit / 8;
            if ((value >> count) & 1)
                (*out)[byte] |= uint8_t(0x80 >> (bit % 8));
            ++bit;
        }
    }
};

struct FrameSpec {
    uint32_t version = 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    uint32_t layer = 1;  // 1 = Layer III
    uint32_t bitrateIndex = 9;
    uint32_t rateIndex = 0;
    uint32_t mode = 0;  // 3 = mono
    bool crc = false;
    uint32_t mainDataBegin = 0;
    uint32_t part23 = 0;  // of every granule and channel
    uint32_t bigValues = 0;
    uint32_t globalGain = 0;
    uint32_t table = 0;
};

// A frame whose side information is all zero but for the fields of `spec`,
// and whose main data is zero bytes.
std::vector<uint8_t> MakeFrame(const FrameSpec& spec) {
    static const uint32_t kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    static const uint32_t kKbps1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const uint32_t kKbps2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    const bool mpeg1 = spec.version == 3;
    const uint32_t rate = spec.rateIndex < 3 ? kRates[spec.version][spec.rateIndex] : 0;
    const uint32_t kbps = mpeg1 ? kKbps1[spec.bitrateIndex] : kKbps2[spec.bitrateIndex];
    // Frames of a Layer III header are as long as it says (the first frame
    // of a stream is accepted only when the next header lies there).
    const uint32_t bytes = spec.layer == 1 && kbps && rate ? kbps * 1000 * (mpeg1 ? 144 : 72) / rate : 64;
    std::vector<uint8_t> frame(bytes, 0);
    frame[0] = 0xFF;
    frame[1] = uint8_t(0xE0 | (spec.version << 3) | (spec.layer << 1) | (spec.crc ? 0 : 1));
    frame[2] = uint8_t((spec.bitrateIndex << 4) | (spec.rateIndex << 2));
    frame[3] = uint8_t(spec.mode << 6);
    const uint32_t channels = spec.mode == 3 ? 1 : 2;
    BitWriter w{&frame, spec.crc ? 6u : 4u};
    w.Put(spec.mainDataBegin, mpeg1 ? 9 : 8);
    w.Put(0, mpeg1 ? (channels == 1 ? 5 : 3) + 4 * channels : channels);
    for (uint32_t gr = 0; gr < (mpeg1 ? 2u : 1u); ++gr)
        for (uint32_t ch = 0; ch < channels; ++ch) {
            w.Put(spec.part23, 12);
            w.Put(spec.bigValues, 9);
            w.Put(spec.globalGain, 8);
            w.Put(0, mpeg1 ? 4 : 9);
            w.Put(0, 1);  // no window switching
            w.Put(spec.table, 5);
            w.Put(spec.table, 5);
            w.Put(spec.table, 5);
            w.Put(0, 4 + 3 + (mpeg1 ? 1 : 0) + 1 + 1);
        }
    return frame;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// An ID3v2 tag of `bytes` bytes in all (header included), its body spaces
// with the false frame header `lure` (when given) at a few places.
std::vector<uint8_t> MakeTag(uint32_t bytes, std::vector<uint8_t> lure = {}, uint8_t version = 3, uint8_t flags = 0) {
    std::vector<uint8_t> tag(bytes, 0x20);
    const uint32_t size = bytes - 10 - ((flags & 0x10) ? 10 : 0);
    const uint8_t head[10] = {'I', 'D', '3', version, 0, flags, uint8_t((size >> 21) & 0x7F),
                              uint8_t((size >> 14) & 0x7F), uint8_t((size >> 7) & 0x7F), uint8_t(size & 0x7F)};
    std::copy(head, head + 10, tag.begin());
    if (!lure.empty())
        for (uint32_t at = 20; at + lure.size() <= bytes - 10; at += 1500)
            std::copy(lure.begin(), lure.end(), tag.begin() + at);
    return tag;
}

// A 48 kHz MPEG-1 header (the stream in these tests is 44.1 kHz).
const std::vector<uint8_t> kFalse48k = {0xFF, 0xFB, 0x94, 0x64};

class Mp3ApiTest : public testing::Test {
protected:
    void SetUp() override { Mp3Startup(); }

    // Decodes every frame, returning the byte count of each.
    std::vector<uint32_t> DecodeAll(const std::vector<uint8_t>& data, WAVEFORMATEX* format = nullptr) {
        std::vector<uint32_t> frames;
        if (Mp3Open(m_stream.get(), data.data(), uint32_t(data.size()), format) != 1)
            return frames;
        for (int guard = 0; guard < 1000; ++guard) {
            uint8_t* dst = m_buffer;
            uint32_t free = sizeof(m_buffer);
            if (Mp3Decode(m_stream.get(), &dst, &free) != 1)
                break;
            frames.push_back(uint32_t(sizeof(m_buffer) - free));
        }
        return frames;
    }

    std::unique_ptr<Mp3Stream> m_stream = std::make_unique<Mp3Stream>();
    uint8_t m_buffer[MP3_MAX_FRAME_OUTPUT];
};

TEST_F(Mp3ApiTest, FrameBytesFollowRateAndChannels) {
    EXPECT_EQ(Mp3GetFrameBytes(22050, 2, 2), 2304u);
    EXPECT_EQ(Mp3GetFrameBytes(44100, 2, 2), 4608u);
    EXPECT_EQ(Mp3GetFrameBytes(32000, 1, 2), 2304u);
    EXPECT_EQ(Mp3GetFrameBytes(8000, 1, 2), 1152u);
}

TEST_F(Mp3ApiTest, SilentFramesDecodeToSilence) {
    const std::vector<uint8_t> frame = MakeFrame({});
    WAVEFORMATEX format{};
    const std::vector<uint32_t> frames = DecodeAll(Concat({frame, frame, frame}), &format);
    EXPECT_EQ(format.nChannels, 2u);
    EXPECT_EQ(format.nSamplesPerSec, 44100u);
    ASSERT_EQ(frames, (std::vector<uint32_t>{4608, 4608, 4608}));
    for (uint8_t byte : m_buffer)
        ASSERT_EQ(byte, 0);
}

TEST_F(Mp3ApiTest, FormatOfEachVersion) {
    struct Case {
        FrameSpec spec;
        uint32_t rate, channels, frameBytes;
    };
    const Case cases[] = {
        {{.version = 3, .rateIndex = 1, .mode = 3}, 48000, 1, 2304},
        {{.version = 2, .bitrateIndex = 8, .rateIndex = 0, .crc = true}, 22050, 2, 2304},
        {{.version = 0, .bitrateIndex = 4, .rateIndex = 2, .mode = 3}, 8000, 1, 1152},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> frame = MakeFrame(c.spec);
        WAVEFORMATEX format{};
        EXPECT_EQ(DecodeAll(Concat({frame, frame}), &format), (std::vector<uint32_t>{c.frameBytes, c.frameBytes}));
        EXPECT_EQ(format.nSamplesPerSec, c.rate);
        EXPECT_EQ(format.nChannels, c.channels);
    }
}

TEST_F(Mp3ApiTest, FindsTheFirstFrameWithinTheSearchWindow) {
    const std::vector<uint8_t> frame = MakeFrame({});
    EXPECT_EQ(DecodeAll(Concat({std::vector<uint8_t>(4000, 0x20), frame, frame})).size(), 2u);
    EXPECT_TRUE(DecodeAll(Concat({std::vector<uint8_t>(5000, 0x20), frame, frame})).empty());
    EXPECT_EQ(Mp3Open(m_stream.get(), nullptr, 0, nullptr), 0);
}

TEST_F(Mp3ApiTest, LeadingTagsAreSkippedByTheirSize) {
    const std::vector<uint8_t> frame = MakeFrame({});
    const std::vector<uint8_t> frames = Concat({frame, frame, frame});
    struct Case {
        const char* name;
        std::vector<uint8_t> tags;
        size_t decoded;
    };
    const Case cases[] = {
        {"a small tag", MakeTag(100), 3},
        {"a false header inside", MakeTag(2000, kFalse48k), 3},
        {"10,000 bytes", MakeTag(10000, kFalse48k), 3},
        {"a version 4 tag with a footer", MakeTag(6000, kFalse48k, 4, 0x10), 3},
        {"two tags", Concat({MakeTag(5000, kFalse48k), MakeTag(3000, kFalse48k, 4)}), 3},
        {"a tag that claims more than the file", Concat({MakeTag(5000), {}}), 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data = Concat({c.tags, frames});
        if (!c.decoded)
            data[8] = 0x7F;  // the stated size runs past the end
        WAVEFORMATEX format{};
        EXPECT_EQ(DecodeAll(data, &format).size(), c.decoded) << c.name;
        if (c.decoded) {
            EXPECT_EQ(format.nSamplesPerSec, 44100u) << c.name;
        }
    }
}

// A header-like pattern in the bytes before the stream is not taken for the
// first frame unless another header follows at its frame length.
TEST_F(Mp3ApiTest, FirstFrameNeedsASecondHeaderAtItsLength) {
    const std::vector<uint8_t> frame = MakeFrame({});
    std::vector<uint8_t> junk(300, 0x20);
    std::copy(kFalse48k.begin(), kFalse48k.end(), junk.begin() + 10);
    WAVEFORMATEX format{};
    EXPECT_EQ(DecodeAll(Concat({junk, frame, frame, frame}), &format), (std::vector<uint32_t>{4608, 4608, 4608}));
    EXPECT_EQ(format.nSamplesPerSec, 44100u);
    // A lone frame has nothing after it to check and is accepted.
    EXPECT_EQ(DecodeAll(frame).size(), 1u);
}

// Free format states no frame length: such a stream is refused rather than
// decoded as frames without main data.
TEST_F(Mp3ApiTest, FreeFormatIsRefused) {
    const std::vector<uint8_t> frame = MakeFrame({.bitrateIndex = 0});
    const std::vector<uint8_t> data = Concat({frame, frame, frame, frame});
    EXPECT_EQ(Mp3Open(m_stream.get(), data.data(), uint32_t(data.size()), nullptr), 0);
}

// A frame whose main data the file does not hold decodes to silence: zero
// bytes in its place would decode as loud Huffman values.
TEST_F(Mp3ApiTest, FrameWithoutItsMainDataIsSilent) {
    for (uint32_t version : {3u, 2u}) {
        const FrameSpec loud{.version = version, .bitrateIndex = 9, .part23 = 3000, .bigValues = 288,
                             .globalGain = 250, .table = 24};
        std::vector<uint8_t> frame = MakeFrame(loud);
        const uint32_t sideEnd = version == 3 ? 36 : 21;
        // With its main data the frame is loud (the test sees a difference).
        for (size_t i = sideEnd; i < frame.size(); ++i)
            frame[i] = uint8_t(i * 37);
        ASSERT_EQ(DecodeAll(frame).size(), 1u);
        bool loudSeen = false;
        for (uint8_t byte : m_buffer)
            loudSeen |= byte != 0;
        EXPECT_TRUE(loudSeen) << version;
        // The header and side information alone.
        frame.resize(sideEnd);
        memset(m_buffer, 0x55, sizeof(m_buffer));
        const std::vector<uint32_t> frames = DecodeAll(frame);
        ASSERT_EQ(frames.size(), 1u) << version;
        for (uint32_t i = 0; i < frames[0]; ++i)
            ASSERT_EQ(m_buffer[i], 0) << version << " at " << i;
    }
}

TEST_F(Mp3ApiTest, RefusesOtherLayersAndReservedFields) {
    EXPECT_TRUE(DecodeAll(MakeFrame({.layer = 2})).empty());
    EXPECT_TRUE(DecodeAll(MakeFrame({.layer = 3})).empty());
    EXPECT_TRUE(DecodeAll(MakeFrame({.bitrateIndex = 15})).empty());
    EXPECT_TRUE(DecodeAll(MakeFrame({.rateIndex = 3})).empty());
}

TEST_F(Mp3ApiTest, FramesOfAnotherRateOrChannelCountAreSkipped) {
    const std::vector<uint8_t> stereo = MakeFrame({});
    const std::vector<uint8_t> mono = MakeFrame({.mode = 3});
    const std::vector<uint8_t> otherRate = MakeFrame({.rateIndex = 1});
    EXPECT_EQ(DecodeAll(Concat({stereo, mono, otherRate, stereo})), (std::vector<uint32_t>{4608, 4608}));
}

TEST_F(Mp3ApiTest, ShortDestinationLosesThatFrameOnly) {
    const std::vector<uint8_t> frame = MakeFrame({});
    const std::vector<uint8_t> data = Concat({frame, frame});
    ASSERT_EQ(Mp3Open(m_stream.get(), data.data(), uint32_t(data.size()), nullptr), 1);
    uint8_t* dst = m_buffer;
    uint32_t free = 1000;
    EXPECT_EQ(Mp3Decode(m_stream.get(), &dst, &free), -2);
    EXPECT_EQ(dst, m_buffer);
    EXPECT_EQ(free, 1000u);
    free = sizeof(m_buffer);
    EXPECT_EQ(Mp3Decode(m_stream.get(), &dst, &free), 1);
    EXPECT_EQ(free, 0u);
    free = sizeof(m_buffer);
    EXPECT_EQ(Mp3Decode(m_stream.get(), &dst, &free), 0);
}

TEST_F(Mp3ApiTest, FrameWhoseMainDataIsNotHeldIsPassedOver) {
    const std::vector<uint8_t> first = MakeFrame({.mainDataBegin = 200});
    const std::vector<uint8_t> frame = MakeFrame({});
    EXPECT_EQ(DecodeAll(Concat({first, frame, frame})), (std::vector<uint32_t>{4608, 4608}));
    EXPECT_TRUE(DecodeAll(first).empty());
}

TEST_F(Mp3ApiTest, TruncatedLastFrameIsPaddedAndDecoded) {
    const std::vector<uint8_t> frame = MakeFrame({});
    std::vector<uint8_t> data = Concat({frame, frame});
    data.resize(frame.size() + 60);
    EXPECT_EQ(DecodeAll(data), (std::vector<uint32_t>{4608, 4608}));
    data.resize(frame.size() + 20);  // the side information is cut
    EXPECT_EQ(DecodeAll(data), (std::vector<uint32_t>{4608}));
}

// Granules that claim the longest length, with the escape table and loud
// values, read zeros past the data held rather than past the buffers.
TEST_F(Mp3ApiTest, OverlongGranulesReadZerosPastTheData) {
    for (uint32_t version : {3u, 2u}) {
        std::vector<uint8_t> frame =
            MakeFrame({.version = version, .bitrateIndex = 1, .part23 = 4095, .bigValues = 288, .globalGain = 255, .table = 24});
        for (size_t i = 40; i < frame.size(); ++i)
            frame[i] = uint8_t(0xFF - i);
        const std::vector<uint32_t> frames = DecodeAll(Concat({frame, frame, frame}));
        EXPECT_EQ(frames.size(), 3u) << version;
    }
}

TEST_F(Mp3ApiTest, ReopeningStartsOver) {
    const std::vector<uint8_t> frame = MakeFrame({.mode = 3});
    const std::vector<uint8_t> data = Concat({frame, frame});
    EXPECT_EQ(DecodeAll(data).size(), 2u);
    EXPECT_EQ(DecodeAll(data).size(), 2u);
}

}  // namespace
