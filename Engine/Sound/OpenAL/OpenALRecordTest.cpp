// The recording of the mix: a WAV file whose header matches its data, the
// played sound in it when the OpenAL device is open, and only zeros while
// no device is open.
#include "Engine/Sound/OpenAL/OpenALRecord.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndPcm.h"
#include "Engine/Sound/SndTestUtil.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits until the recording holds `frames` frames (the thread keeps pace
// with the clock, so this only waits; a generous bound ends a hung thread).
bool WaitForFrames(const std::string& path, size_t frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadAll(path).size() < 44 + 4 * frames) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct Recorded {
    uint32_t rate = 0, dataBytes = 0;
    std::vector<int16_t> samples;
};

Recorded Parse(const std::vector<uint8_t>& wav) {
    Recorded r;
    EXPECT_GE(wav.size(), 44u);
    if (wav.size() < 44)
        return r;
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(ByteGetLe32(&wav[4]), wav.size() - 8);
    EXPECT_EQ(ByteGetLe16(&wav[20]), 1u);  // PCM
    EXPECT_EQ(ByteGetLe16(&wav[22]), 2u);  // stereo
    EXPECT_EQ(ByteGetLe16(&wav[34]), 16u);
    r.rate = ByteGetLe32(&wav[24]);
    r.dataBytes = ByteGetLe32(&wav[40]);
    EXPECT_EQ(r.dataBytes, wav.size() - 44);
    for (size_t at = 44; at + 1 < wav.size(); at += 2)
        r.samples.push_back(int16_t(ByteGetLe16(&wav[at])));
    return r;
}

TEST(SndOpenALRecord, TheMixIsRecordedAndSilenceWithoutADevice) {
    TestTempFolder temp{"hm-record"};
    ASSERT_TRUE(temp.Made());

    // No device open: silence at the clock's pace.
    const std::string quiet = temp.Path("quiet.wav");
    ASSERT_TRUE(SndOpenALRecordStart(quiet.c_str(), 22050));
    EXPECT_FALSE(SndOpenALRecordStart(temp.Path("second.wav").c_str(), 22050));  // one at a time
    ASSERT_TRUE(WaitForFrames(quiet, 2205));
    SndOpenALRecordStop();
    const Recorded silent = Parse(ReadAll(quiet));
    EXPECT_EQ(silent.rate, 22050u);
    EXPECT_GE(silent.samples.size(), 2u * 2205);
    for (int16_t s : silent.samples)
        ASSERT_EQ(s, 0);

    // The OpenAL device on the loopback output: a tone played is recorded.
    const std::string loud = temp.Path("loud.wav");
    ASSERT_TRUE(SndOpenALRecordStart(loud.c_str(), 44100));
    SndSetDeviceKind(SND_DEVICE_OPENAL);
    SndInit(1);
    ASSERT_FALSE(SndIsOff());
    const auto pcm = SndTestPcm(1000);  // a second of tone
    SndPcmRegister(u"tone", SndMakePcmFormat(1, 44100, 16), pcm.data(), uint32_t(pcm.size()));
    HSound sound = SndPlay(u"tone", SND_TYPE_INTERFACE);
    ASSERT_TRUE(SndIsPlaying(sound));
    ASSERT_TRUE(WaitForFrames(loud, 44100));
    SndOpenALRecordStop();
    SndStop(sound, 0);
    SndShutdown();
    SndPcmClear();
    SndSetDeviceKind(SND_DEVICE_DEFAULT);
    const Recorded heard = Parse(ReadAll(loud));
    EXPECT_EQ(heard.rate, 44100u);
    int peak = 0;
    for (int16_t s : heard.samples)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 100);
}

TEST(SndOpenALRecord, AFileThatCannotBeMadeIsRefused) {
    EXPECT_FALSE(SndOpenALRecordStart("/nonexistent-folder/x.wav", 44100));
    EXPECT_FALSE(SndOpenALRecordStart("/tmp/x.wav", 100));  // a rate out of range
    SndOpenALRecordStop();  // nothing runs: nothing happens
}

}  // namespace
