// The decoder against libmpg123 on a corpus that lame and sox make at test
// time: every MPEG version and rate, mono, stereo and joint stereo, constant
// and variable bit rates, with and without CRC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "Engine/Sound/Mp3/Mp3Api.h"
#include "Engine/Sound/Mp3/Mp3TestUtil.h"

namespace {

void RequireTools() {
    if (Mp3TestToolsAvailable())
        return;
    if (getenv("CI"))
        FAIL() << "lame and sox are needed (hm.sh installs them)";
    GTEST_SKIP() << "lame or sox missing";
}

void ExpectMatchesPeer(const std::vector<uint8_t>& mp3, uint32_t rate, uint32_t channels) {
    ASSERT_FALSE(mp3.empty());
    std::vector<int16_t> ours;
    WAVEFORMATEX format{};
    ASSERT_TRUE(Mp3TestDecode(mp3, &ours, &format));
    EXPECT_EQ(format.nSamplesPerSec, rate);
    EXPECT_EQ(format.nChannels, channels);
    std::vector<float> peer;
    uint32_t peerChannels = 0, peerRate = 0;
    ASSERT_TRUE(Mp3TestPeerDecode(mp3, &peer, &peerChannels, &peerRate));
    EXPECT_EQ(peerRate, rate);
    EXPECT_EQ(peerChannels, channels);
    const Mp3TestCompare cmp = Mp3TestCompareWithPeer(ours, peer);
    EXPECT_EQ(cmp.ours, cmp.peer);
    EXPECT_GT(cmp.ours, 0u);
    double energy = 0;
    for (int16_t sample : ours)
        energy += double(sample) * sample;
    EXPECT_GT(energy / double(ours.size() + 1), 1e5) << "the decode is (nearly) silent";
    EXPECT_LE(cmp.maxError, 1.0);
    EXPECT_LE(cmp.rmsError, 0.5);
    if (getenv("HM_MP3_VERBOSE"))
        printf("samples %zu max %.3f rms %.4f\n", cmp.ours, cmp.maxError, cmp.rmsError);
}

struct Case {
    const char* name;
    uint32_t rate;
    uint32_t channels;
    const char* lame;
};

const Case kCases[] = {
    {"mpeg1_44k_joint_cbr128", 44100, 2, "-m j -b 128"},
    {"mpeg1_48k_stereo_cbr320", 48000, 2, "-m s -b 320"},
    {"mpeg1_32k_mono_cbr64_crc", 32000, 1, "-b 64 -p"},
    {"mpeg1_44k_joint_vbr0", 44100, 2, "-m j -V 0"},
    {"mpeg1_44k_mono_vbr4", 44100, 1, "-V 4"},
    {"mpeg2_22k_joint_vbr2", 22050, 2, "-m j -V 2"},
    {"mpeg2_24k_stereo_cbr64_crc", 24000, 2, "-m s -b 64 -p"},
    {"mpeg2_16k_mono_vbr5", 16000, 1, "-V 5"},
    {"mpeg25_11k_mono_cbr32", 11025, 1, "-b 32"},
    {"mpeg25_12k_joint_cbr48", 12000, 2, "-m j -b 48"},
    {"mpeg25_8k_mono_vbr6_crc", 8000, 1, "-V 6 -p"},
    {"mpeg25_8k_stereo_cbr16", 8000, 2, "-m s -b 16"},
};

class Mp3CorpusTest : public testing::TestWithParam<Case> {};

TEST_P(Mp3CorpusTest, MatchesLibmpg123) {
    RequireTools();
    const Case& c = GetParam();
    const std::vector<int16_t> pcm = Mp3TestSignal(c.rate, c.channels, 1.5, c.rate + c.channels);
    ExpectMatchesPeer(Mp3TestEncode(pcm, c.rate, c.channels, c.lame), c.rate, c.channels);
}

INSTANTIATE_TEST_SUITE_P(Lame, Mp3CorpusTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// A sox-made phrase of plucked strings, with the encoder's info frame left in
// (it decodes as a frame of silence on both sides).
TEST(Mp3DecodeTest, SoxPluckedStringsWithInfoFrame) {
    RequireTools();
    const std::vector<uint8_t> mp3 = Mp3TestRunTool(
        "sox -n -r 44100 -c 2 -b 16 \"$D/in.wav\" synth 0.4 pluck A3 pluck E4 : synth 0.4 pluck C4 pluck G4 "
        "&& lame --silent -V 3 \"$D/in.wav\" \"$D/out.mp3\"",
        "out.mp3");
    ExpectMatchesPeer(mp3, 44100, 2);
}

// A 10,000-byte ID3v2 tag whose text holds 48 kHz frame headers before a
// 44.1 kHz stream: the stream decodes exactly as it does without the tag,
// and libmpg123 agrees.
TEST(Mp3DecodeTest, LeadingTagWithFalseHeadersDecodesAsTheUntaggedFile) {
    RequireTools();
    const std::vector<uint8_t> mp3 = Mp3TestEncode(Mp3TestSignal(44100, 2, 0.5, 11), 44100, 2, "-m j -b 128");
    ASSERT_FALSE(mp3.empty());
    const uint32_t size = 10000 - 10;
    std::vector<uint8_t> tagged(10000, 'a');
    const uint8_t head[10] = {'I', 'D', '3', 3, 0, 0, uint8_t(size >> 21 & 0x7F), uint8_t(size >> 14 & 0x7F),
                              uint8_t(size >> 7 & 0x7F), uint8_t(size & 0x7F)};
    std::copy(head, head + 10, tagged.begin());
    for (size_t at = 100; at + 4 < tagged.size(); at += 997) {
        const uint8_t lure[4] = {0xFF, 0xFB, 0x94, 0x64};
        std::copy(lure, lure + 4, tagged.begin() + long(at));
    }
    tagged.insert(tagged.end(), mp3.begin(), mp3.end());
    std::vector<int16_t> plain, withTag;
    WAVEFORMATEX plainFormat{}, tagFormat{};
    ASSERT_TRUE(Mp3TestDecode(mp3, &plain, &plainFormat));
    ASSERT_TRUE(Mp3TestDecode(tagged, &withTag, &tagFormat));
    EXPECT_EQ(tagFormat.nSamplesPerSec, 44100u);
    EXPECT_EQ(withTag, plain);
    ExpectMatchesPeer(tagged, 44100, 2);
}

// A full-scale square wave decodes past full scale: samples clamp, they do
// not wrap.
TEST(Mp3DecodeTest, FullScaleClampsToTheSampleRange) {
    RequireTools();
    std::vector<int16_t> pcm(44100);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = (i / 50) % 2 ? 32767 : -32768;
    const std::vector<uint8_t> mp3 = Mp3TestEncode(pcm, 44100, 1, "-b 320");
    ExpectMatchesPeer(mp3, 44100, 1);
    std::vector<int16_t> ours;
    WAVEFORMATEX format{};
    ASSERT_TRUE(Mp3TestDecode(mp3, &ours, &format));
    EXPECT_EQ(*std::max_element(ours.begin(), ours.end()), 32767);
    EXPECT_EQ(*std::min_element(ours.begin(), ours.end()), -32768);
}

// Opening the same bytes again (as a looping stream does) gives the same PCM.
TEST(Mp3DecodeTest, ReopenRepeatsTheDecode) {
    RequireTools();
    const std::vector<uint8_t> mp3 = Mp3TestEncode(Mp3TestSignal(22050, 2, 0.5, 7), 22050, 2, "-V 3");
    std::vector<int16_t> first, second;
    WAVEFORMATEX format{};
    ASSERT_TRUE(Mp3TestDecode(mp3, &first, &format));
    ASSERT_TRUE(Mp3TestDecode(mp3, &second, &format));
    EXPECT_EQ(first, second);
}

// Damaged files (flipped bytes, cuts) decode to the end without reading
// outside the data; every call hands out whole frames.
TEST(Mp3DecodeTest, DamagedFilesDecodeSafely) {
    RequireTools();
    const std::vector<uint8_t> mp3 = Mp3TestEncode(Mp3TestSignal(44100, 2, 0.5, 3), 44100, 2, "-V 2");
    ASSERT_FALSE(mp3.empty());
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> damaged = mp3;
        for (int flips = 0; flips < 20; ++flips)
            damaged[rng() % damaged.size()] ^= uint8_t(1 + rng() % 255);
        const size_t cut = rng() % (damaged.size() / 2);
        damaged.erase(damaged.end() - long(cut), damaged.end());
        std::vector<int16_t> pcm;
        WAVEFORMATEX format{};
        if (Mp3TestDecode(damaged, &pcm, &format)) {
            EXPECT_EQ(pcm.size() % (format.nChannels * 576), 0u);
        }
    }
}

}  // namespace
