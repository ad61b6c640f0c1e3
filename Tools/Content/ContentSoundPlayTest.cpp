// The kit's chime script played by file id by a client whose archive is
// empty: the script and its sounds come from the test realm's file server
// (serving an archive of the kit's sound files) through the download front
// end, and play through the sound cache, the decode thread and OpenAL-soft's
// loopback device. Every sound the device is given is its file's decode less
// the trims, and what the device mixes is those sounds, at the frames they
// started and at their volumes.
//
// The sound clock stands still while a file is on its way or a decode runs,
// so the script's timeline, and so the output, is the same however loaded
// the machine is.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Services/DnsName.h"
#include "Engine/Sound/Mp3/Mp3TestUtil.h"
#include "Engine/Sound/OpenAL/OpenALDev.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndCache.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndDecodeHooks.h"
#include "Engine/Sound/SndFile.h"
#include "Engine/Sound/SndTapTestUtil.h"
#include "Game/Download/Download.h"
#include "Net/FileCli/FcApiTestUtil.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentSoundFiles.h"
#include "Tools/TestRealm/TestFileSrv.h"
#include "Tools/TestRealm/TestRealmHost.h"
#include "Tools/TestRealm/TestRealmOptions.h"

namespace {

constexpr uint32_t OUTPUT_RATE = 44100;
constexpr uint32_t CHIME_SCRIPT = 450020;
constexpr uint32_t CHIME_SOUNDS[] = {450001, 450002, 450003};
constexpr uint32_t FILE_ADDR = 0x7F000009;  // the realm's file server, host order

uint32_t g_now = 1000;
uint32_t Clock() {
    return g_now;
}

CSndTapDevice* g_tap = nullptr;
SndDevice* TapFactory(uint32_t) {
    return g_tap;
}

std::string SourceRoot() {
    const char* root = getenv("HM_TEST_DATA");
    return root ? root : ".";
}

// A sound file's PCM as the client should play it: the whole decode, less
// the trims (in sample values, kept to whole frames).
std::vector<int16_t> DecodeLessTrims(const std::vector<uint8_t>& file, uint16_t* channels) {
    const SndTrims trims = SndReadTrims(file.data(), uint32_t(file.size()));
    std::vector<int16_t> pcm;
    WAVEFORMATEX format{};
    if (!Mp3TestDecode(std::vector<uint8_t>(trims.audio, trims.audio + trims.audioBytes), &pcm, &format))
        return {};
    *channels = format.nChannels;
    const size_t start = trims.start / format.nChannels * format.nChannels;
    const size_t end = trims.end / format.nChannels * format.nChannels;
    if (start + end >= pcm.size())
        return {};
    return std::vector<int16_t>(pcm.begin() + long(start), pcm.end() - long(end));
}

class ContentSoundPlay : public testing::Test {
protected:
    void SetUp() override {
        TEST_NEED(ContentSoundToolsAvailable(), "sox or lame");
        std::string error;
        ASSERT_TRUE(ContentMakeSounds(SourceRoot(), &m_files, &error)) << error;
        ASSERT_TRUE(m_folder.Made());
        const std::string content = m_folder.Path("Sounds.dat");
        ASSERT_TRUE(ContentWriteArchive(m_files, content, &error)) << error;

        // The realm's file server, as its program starts it for -content.
        TestRealmOptions options;
        options.content = content;
        options.fileAddr = FILE_ADDR;
        ASSERT_TRUE(m_realm.Start(options, CONTENT_DEPEND_FILE_ID, &error)) << error;
        ASSERT_TRUE(m_realm.file);

        // A client with an empty archive that the file layer also reads.
        m_client.Open(true);
        FcApiSetTransport(nullptr);  // the real transport
        m_oldBase = DnsGetBaseName(DNS_BASE_MAKER);
        DnsSetBaseName(DNS_BASE_MAKER, "snd.test");
        TestFileSrvSetHost("File1.snd.test", FILE_ADDR);
        ASSERT_TRUE(FcSrvProfileSavePort(m_client.primary, uint16_t(m_realm.file->Port())));
        m_client.Attach();
        HArchive archive =
            FileOpenArchive(TestWide(m_client.ArchivePath()).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(archive);
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));
        DownloadSetFileClient(nullptr);
        DownloadEnable(true);
        DownloadSetMode(0);
        m_attached = true;
    }
    void TearDown() override {
        SndShutdown();
        SndSetHooks(SndHooks{});
        SndSetDeviceFactory(nullptr);
        SndCacheSetFetcher(nullptr);
        SndClockSet(nullptr);
        SndSetDeviceKind(SND_DEVICE_DEFAULT);
        g_tap = nullptr;
        if (m_attached) {
            DownloadClose();
            DownloadEnable(false);
            FileClearArchives();
            m_client.Detach();
            TestFileSrvClearHosts();
            DnsSetBaseName(DNS_BASE_MAKER, m_oldBase.c_str());
            m_client.Close();
        }
        m_realm.StopAll();
    }

    CSndTapDevice m_tap{SndOpenALDevice()};
    std::map<uint32_t, std::vector<uint8_t>> m_files;
    TestTempFolder m_folder{"hm-kitplay"};
    TestRealmHost m_realm;
    FcClientHarness m_client;
    std::string m_oldBase;
    bool m_attached = false;
};

TEST_F(ContentSoundPlay, TheChimeScriptIsFetchedAndPlaysItsDecodedSoundsThroughTheLoopbackDevice) {
    CSndTapDevice& tap = m_tap;
    g_tap = &tap;
    SndClockSet(Clock);
    SndOpenALUseLoopback(OUTPUT_RATE);
    SndSetDeviceKind(SND_DEVICE_OPENAL);
    SndSetDeviceFactory(TapFactory);
    SndInstallDecodeHooks();
    SndCacheSetFetcher(DownloadFetchMissing);
    SndSetActive(true);
    SndInit(1);
    ASSERT_FALSE(SndIsOff()) << "OpenAL-soft's loopback device did not open";

    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(CHIME_SCRIPT, path);
    HSound script = SndPlay(path, SND_TYPE_INTERFACE);
    ASSERT_TRUE(SndIsPlaying(script));

    // 20 ms frames: the frame step, then the device mixes 20 ms. While the
    // cache waits for a file or a decode the clock is held.
    constexpr unsigned kFrames = OUTPUT_RATE / 50;
    std::vector<float> block(2 * kFrames);
    std::vector<float> output;
    unsigned children = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (SndIsPlaying(script) && std::chrono::steady_clock::now() < deadline) {
        DownloadPump();
        tap.SetFrame(output.size() / 2);
        if (SndCachePendingCount()) {
            SndUpdate();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        g_now += 20;
        SndUpdate();
        children = std::max(children, SndPlayingCount());
        ASSERT_TRUE(SndOpenALRender(block.data(), kFrames));
        output.insert(output.end(), block.begin(), block.end());
    }
    ASSERT_FALSE(SndIsPlaying(script)) << "the script did not end";
    EXPECT_GE(children, 1u);
    EXPECT_EQ(SndCacheEntryCount(), 4u);  // the script and its three sounds
    SndClose(script);

    // The files came from the realm, byte for byte.
    for (uint32_t id : {CHIME_SCRIPT, 450001u, 450002u, 450003u})
        EXPECT_EQ(m_client.Read(id), m_files[id]) << "file " << id;
    EXPECT_GE(m_realm.file->Stats().filesSent, 5u);  // the table and the four files

    // Not silent.
    float peak = 0.0f;
    for (float v : output)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f);

    // Every sound the device was given is one file's decode less its trims.
    std::map<uint32_t, std::vector<int16_t>> decoded;
    for (uint32_t id : CHIME_SOUNDS) {
        uint16_t channels = 0;
        decoded[id] = DecodeLessTrims(m_files[id], &channels);
        ASSERT_FALSE(decoded[id].empty()) << id;
    }
    const std::vector<SndTapVoice> voices = tap.Voices();
    std::map<uint32_t, unsigned> plays;
    for (const SndTapVoice& voice : voices) {
        uint32_t which = 0;
        for (const auto& [id, pcm] : decoded)
            if (voice.pcm == pcm)
                which = id;
        EXPECT_NE(which, 0u) << "a voice of " << voice.pcm.size() << " values is no file's decode";
        ++plays[which];
    }
    // Three notes drawn from the first two sounds, then the bell.
    EXPECT_EQ(plays[450001] + plays[450003], 3u);
    EXPECT_EQ(plays[450002], 1u);
    EXPECT_EQ(voices.size(), 4u);
    EXPECT_EQ(tap.VolumeChanges(), 0u);

    // The output is those voices mixed: at most 2 % of its energy is left
    // unexplained, at the frames their Play came. Levels: a mono voice sits
    // in the middle (both sides alike), a stereo voice's channels each on
    // their own side; each at its volume under the device's pan law (which
    // loses between 0 and 6 dB on a side), that law the same for every voice
    // of a kind.
    const SndMixFit fit = SndFitMix(output, OUTPUT_RATE, voices, 8);
    EXPECT_LT(fit.residual, 0.02);
    EXPECT_LE(std::abs(fit.lag), 2);
    size_t k = 0;
    std::vector<double> monoLaw, stereoLaw;
    for (const SndTapVoice& voice : voices) {
        const double gain = std::pow(10.0, voice.deviceVolume / 2000.0);
        for (unsigned ch = 0; ch < voice.channels; ++ch, ++k) {
            const double left = fit.gains[k][0], right = fit.gains[k][1];
            const double own = voice.channels == 1 ? left : fit.gains[k][ch];
            const double db = 20.0 * std::log10(std::max(own, 1e-9) / gain);
            EXPECT_LT(db, 0.25) << "voice channel " << k;
            EXPECT_GT(db, -6.25) << "voice channel " << k;
            if (voice.channels == 1) {
                EXPECT_NEAR(left, right, 0.02 * gain) << "voice channel " << k;
                monoLaw.push_back(db);
            } else {
                EXPECT_GT(own, 1.5 * fit.gains[k][1 - ch]) << "voice channel " << k;
                stereoLaw.push_back(db);
            }
        }
    }
    for (const std::vector<double>* law : {&monoLaw, &stereoLaw})
        for (double db : *law)
            EXPECT_NEAR(db, law->front(), 0.25);
}

}  // namespace
