// The decoder against libmpg123 and FFmpeg's float decoder on frames of the
// test writer: intensity stereo, mixed and short blocks and the escape
// tables, which lame-made files seldom or never contain.
//
// On the writer's short and mixed blocks the two reference decoders do not
// agree with each other (FFmpeg's output differs from libmpg123's by up to
// thousands of LSB around some granules, while ours stays within half an
// LSB of libmpg123's), though all three agree on the short blocks of
// lame-made files; so those frames are checked against libmpg123 alone and
// FFmpeg checks the long-block ones.
#include <gtest/gtest.h>

#include "Engine/Sound/Mp3/Mp3FfmpegTestUtil.h"
#include "Engine/Sound/Mp3/Mp3TestUtil.h"
#include "Engine/Sound/Mp3/Mp3WriterTestUtil.h"

namespace {

struct Case {
    const char* name;
    Mp3WriterOptions options;
};

const Case kCases[] = {
    {"long_blocks_stereo", {.seed = 1}},
    {"escape_tables", {.loud = true, .seed = 2}},
    {"short_blocks", {.shortBlocks = true, .seed = 3}},
    {"mixed_blocks", {.mixedBlocks = true, .seed = 4}},
    {"mixed_blocks_loud", {.mixedBlocks = true, .loud = true, .seed = 5}},
    {"mid_side", {.midSide = true, .shortBlocks = true, .seed = 6}},
    {"intensity_long", {.intensity = true, .seed = 7}},
    {"intensity_short_and_mixed", {.intensity = true, .mixedBlocks = true, .shortBlocks = true, .seed = 8}},
    {"intensity_with_mid_side", {.intensity = true, .midSide = true, .seed = 9}},
};

class Mp3WriterTest : public testing::TestWithParam<Case> {};

TEST_P(Mp3WriterTest, MatchesLibmpg123) {
    const std::vector<uint8_t> mp3 = Mp3WriteTestStream(GetParam().options);
    ASSERT_FALSE(mp3.empty());
    std::vector<int16_t> ours;
    WAVEFORMATEX format{};
    ASSERT_TRUE(Mp3TestDecode(mp3, &ours, &format));
    std::vector<float> peer;
    uint32_t channels = 0, rate = 0;
    ASSERT_TRUE(Mp3TestPeerDecode(mp3, &peer, &channels, &rate));
    EXPECT_EQ(channels, 2u);
    EXPECT_EQ(rate, 48000u);
    const Mp3TestCompare cmp = Mp3TestCompareWithPeer(ours, peer);
    EXPECT_EQ(cmp.ours, cmp.peer);
    EXPECT_LE(cmp.maxError, 1.0);
    EXPECT_LE(cmp.rmsError, 0.5);
    double energy = 0;
    for (int16_t sample : ours)
        energy += double(sample) * sample;
    EXPECT_GT(energy / double(ours.size() + 1), 1e4);
    if (getenv("HM_MP3_VERBOSE"))
        printf("samples %zu max %.3f rms %.4f energy %.0f\n", cmp.ours, cmp.maxError, cmp.rmsError,
               energy / double(ours.size() + 1));
}

INSTANTIATE_TEST_SUITE_P(Writer, Mp3WriterTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

class Mp3WriterFfmpegTest : public testing::TestWithParam<Case> {};

TEST_P(Mp3WriterFfmpegTest, MatchesFfmpegMp3Float) {
    const std::vector<uint8_t> mp3 = Mp3WriteTestStream(GetParam().options);
    ASSERT_FALSE(mp3.empty());
    std::vector<int16_t> ours;
    WAVEFORMATEX format{};
    ASSERT_TRUE(Mp3TestDecode(mp3, &ours, &format));
    std::vector<float> peer;
    uint32_t channels = 0, rate = 0;
    ASSERT_TRUE(Mp3TestFfmpegDecode(mp3, &peer, &channels, &rate));
    EXPECT_EQ(channels, 2u);
    EXPECT_EQ(rate, 48000u);
    const Mp3TestCompare cmp = Mp3TestCompareWithPeer(ours, peer);
    EXPECT_EQ(cmp.ours, cmp.peer);
    EXPECT_LE(cmp.maxError, 1.0);
    EXPECT_LE(cmp.rmsError, 0.5);
    if (getenv("HM_MP3_VERBOSE"))
        printf("samples %zu max %.3f rms %.4f\n", cmp.ours, cmp.maxError, cmp.rmsError);
}

// The writer's long-block frames, escape tables and intensity stereo among them.
const Case kLongBlockCases[] = {
    {"long_blocks_stereo", {.seed = 1}},
    {"escape_tables", {.loud = true, .seed = 2}},
    {"escape_tables_mid_side", {.midSide = true, .loud = true, .seed = 12}},
    {"intensity_long", {.intensity = true, .seed = 7}},
    {"intensity_loud", {.intensity = true, .loud = true, .seed = 10}},
    {"intensity_with_mid_side", {.intensity = true, .midSide = true, .seed = 9}},
};

INSTANTIATE_TEST_SUITE_P(Writer, Mp3WriterFfmpegTest, testing::ValuesIn(kLongBlockCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
