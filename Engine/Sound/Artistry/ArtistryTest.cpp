// The music plug-in bridge with plug-ins built for the tests: found through
// the registry or not, refused without an entry point, stream ids, counts the
// plug-in overstates, and a sine streamed through the decode thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Sound/Artistry/Artistry.h"
#include "Engine/Sound/MuteDev.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndThread.h"

namespace {

// Each test gets its own pair of registry hive files in a temporary folder, so a MusicPath set by
// one test is not seen by another.
class ArtistryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Made());
        m_machine = TestWide(m_temp.Path("machine.ini"));
        m_user = TestWide(m_temp.Path("user.ini"));
        OsRegSetHiveFiles(m_machine.c_str(), m_user.c_str());
    }
    void TearDown() override {
        SndPluginUnload();
        OsRegSetHiveFiles(nullptr, nullptr);
    }
    void SetMusicPath(const std::string& folder) {
        OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\MusicPlugin", OS_REG_ACCESS_ALL);
        ASSERT_TRUE(key);
        OsRegSetString(key, u"MusicPath", TestWide(folder).c_str());
        OsRegCloseKey(key);
    }

    TestTempFolder m_temp{"hm-artistry"};
    std::u16string m_machine, m_user;
    // Word 3 stays 0, so the sine plug-in reports its byte counts truthfully.
    const int32_t m_block[6] = {1, 0, 0, 0, 0, 0};
};

TEST_F(ArtistryTest, WithoutAPathThereIsNoPlugin) {
    SndPluginLoad();
    EXPECT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_ABSENT));
    EXPECT_EQ(SndPluginStart(m_block), 0u);
    // A path that is set but leads nowhere counts as installed and failed, so the state differs
    // from the one with no path at all.
    SetMusicPath(m_temp.Path("nothing-here"));
    SndPluginLoad();
    EXPECT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_UNUSABLE));
    // Unloading does not turn a failed load back into ABSENT.
    SndPluginUnload();
    EXPECT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_UNUSABLE));
}

TEST_F(ArtistryTest, PluginWithoutAnEntryPointIsUnusable) {
    // The one export missing here is ArtistryGetVolume, and that is enough to refuse the whole
    // library at load.
    SetMusicPath(std::string(HM_TEST_PLUGIN_DIR) + "/sine_novolume");
    SndPluginLoad();
    EXPECT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_UNUSABLE));
    EXPECT_EQ(SndPluginStart(m_block), 0u);
}

TEST_F(ArtistryTest, StreamIdsAndOverstatedCounts) {
    SetMusicPath(std::string(HM_TEST_PLUGIN_DIR) + "/sine");
    SndPluginLoad();
    ASSERT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_READY));
    const uint32_t first = SndPluginStart(m_block);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_STREAMING));
    // The 7 in word 3 makes the plug-in add 4096 to each count it returns.
    const int32_t greedy[6] = {1, 0, 0, 7, 0, 0};
    // Starting again without a stop replaces the running stream, and the first id goes stale.
    const uint32_t second = SndPluginStart(greedy);
    EXPECT_EQ(second, first + 1);
    WAVEFORMATEX format{};
    EXPECT_FALSE(SndPluginGetFormat(first, &format));  // an old id does nothing
    EXPECT_EQ(SndPluginGetVolume(first), 0);
    EXPECT_TRUE(SndPluginGetFormat(second, &format));
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(SndPluginGetVolume(second), -300);
    // The buffer is longer than the request, so the 0xAA at index 500 shows a write past the 500
    // bytes asked for.
    std::vector<uint8_t> buffer(600, 0xAA);
    EXPECT_EQ(SndPluginGetData(second, buffer.data(), 500), 500u);  // the plug-in claims 4596
    EXPECT_EQ(buffer[500], 0xAA);
    // A stop that arrives late with the old id must not end the stream that replaced it.
    SndPluginStop(first);
    EXPECT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_STREAMING));
    SndPluginStop(second);
    EXPECT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_READY));
}

TEST_F(ArtistryTest, SineStreamsThroughTheDecodeThread) {
    SetMusicPath(std::string(HM_TEST_PLUGIN_DIR) + "/sine");
    // Starting the decode thread also loads the plug-in, so the path has to be in the registry
    // before this call.
    ASSERT_TRUE(SndDecodeThreadStart(SndMuteDevice(), 8));
    ASSERT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_READY));
    const uint32_t id = SndPluginStart(m_block);
    ASSERT_NE(id, 0u);
    HDecodeTask task = SndDecodeStartPlugin(id);
    SndDevSound* sound = nullptr;
    uint32_t bytes = 0;
    WAVEFORMATEX format{};
    // The deadline turns a stalled decode into a failed assertion on the null sound instead of a
    // hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!SndDecodeTakeResult(&task, &sound, &bytes, &format) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(sound);
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(bytes, 22050u * 2 * 4);  // four seconds
    // The ring holds the sine from its start.
    void *part1, *part2;
    uint32_t length1, length2;
    // The 2000 bytes are 1000 samples. The plug-in gives at most 1000 bytes a call, so they span
    // at least two calls and a gap or repeat between calls would show.
    ASSERT_TRUE(SndMuteDevice()->Lock(sound, 0, 2000, &part1, &length1, &part2, &length2));
    const auto* samples = static_cast<const int16_t*>(part1);
    // The formula and rounding are the plug-in's own, so the samples must match exactly: sample 0
    // is 0 and sample 1 is 1000.
    for (uint32_t i = 0; i < length1 / 2; ++i)
        ASSERT_EQ(samples[i], int16_t(std::lrint(8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / 22050.0))))
            << i;
    SndMuteDevice()->Unlock(sound, part1, length1, part2, length2, 0);
    SndMuteDevice()->ReleaseSound(sound);
    SndDecodeClose(task);
    SndDecodeThreadStop();  // deletes the task, which stops the plug-in's stream
    // Stopping the thread unloads the library too; ending the stream alone would leave READY.
    EXPECT_EQ(SndPluginGetState(), uint32_t(SND_PLUGIN_ABSENT));
}

}  // namespace
