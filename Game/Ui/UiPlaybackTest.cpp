// A session recorded with the client's UI running (its start screen drawn by
// the frames), played back twice in one process under an off-screen OpenGL
// ES surface with a "Capture" folder present: both playbacks write the same
// numbered captures, frame for frame, and each capture shows the recorded
// clock and messages of its frame, whatever speed the playback ran at.
#include "Game/Ui/UiStart.h"

#include "Base/Os/Io.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Rtl/Time.h"
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFrames = 12;

struct Session {
    bool playback = false;
    uint32_t rate = 0;
    uint32_t ticks = 0;
    uint32_t messages = 0;
    std::vector<uint32_t> renderClocks;  // the clock of every render step
    std::vector<uint32_t> colors;        // what each render step cleared to
};
Session s_session;

// The clock and the messages seen as a colour, so a capture shows at which
// time and after which input its frame ran.
uint32_t FrameColor(uint32_t ms, uint32_t messages) {
    return 0xFF000000u | (((ms * 2654435761u) >> 8) ^ messages * 0x00405080u);
}

void OnTick(const EventInfo&, const void*) {
    ++s_session.ticks;
    EventContext* context = EventContextGetActive();
    if (s_session.ticks % 3 == 0) {
        // The game's own message: in playback it comes from the recording.
        EventPost(context, 0, 77, &s_session.ticks, sizeof(s_session.ticks));
    }
    if (s_session.ticks == kFrames && !s_session.playback)
        EventContextEnd();
}

void OnMessage(const EventInfo&, const void* data) {
    EventMsgHdr hdr;
    memcpy(&hdr, data, sizeof(hdr));
    if (hdr.code == 77)
        ++s_session.messages;
}

// After the UI's own clear, before the frames draw.
void OnRender(const EventInfo&, const void*) {
    s_session.renderClocks.push_back(TimeGetMs());
    s_session.colors.push_back(FrameColor(TimeGetMs(), s_session.messages));
    GrDevClear(FrameGetDevice(), DDI_CLEAR_COLOR, s_session.colors.back());
}

void OnQuit(const EventInfo&, const void*) {
    UiShutdown();
}

void OnStart(const EventInfo&, const void*) {
    ASSERT_TRUE(UiStart());
    EventAddHandler(EVENT_RENDER, OnRender, 1);
    EventAddHandler(EVENT_TICK, OnTick, 0);
    EventAddHandler(EVENT_APP_MSG, OnMessage, 0);
    EventAddHandler(EVENT_QUIT, OnQuit, 0);
    EventSetRate(s_session.rate);
}

// A live session at a frame rate, or a playback of one, paced by the
// recorded times or as fast as it goes.
void RunSession(bool playback, uint32_t rate, const std::u16string& file, bool paced = false) {
    EvtResetQuitForTests();
    s_session = {};
    s_session.playback = playback;
    s_session.rate = rate;
    EventSetRate(0);
    if (playback) {
        EventContext* context = EventContextCreatePlayback(OnStart, file.c_str());
        ASSERT_NE(context, nullptr);
        EventContextSetPlaybackPaced(context, paced);
    } else {
        ASSERT_NE(EventContextCreateLive(OnStart, nullptr, 0, file.c_str()), nullptr);
    }
    IoRun();
}

std::vector<std::string> Captures(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The 24-bit pixel at the right end of the bitmap's first stored row.
uint32_t CornerPixel(const std::string& bmp) {
    if (bmp.size() < 54)
        return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(bmp.data());
    const size_t offset = ByteGetLe32(bytes + 10) + (640 - 1) * 3;
    if (bmp.size() < offset + 3)
        return 0;
    return 0xFF000000u | uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 1]) << 8 | bytes[offset];
}

class UiPlayback : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        m_cwd = cwd;
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
        GlDdiSetHeadless(true);
        // The UI's fonts look for their glyph files in the default archive;
        // an empty one leaves the text out of the pictures.
        ASSERT_TRUE(m_archive.Made());
    }
    void TearDown() override {
        EventSetRate(0);
        ASSERT_EQ(chdir(m_cwd.c_str()), 0);
    }
    TestTempFolder m_folder{"hm-ui-playback"};
    std::string m_cwd;
    TestDefaultArchive m_archive{"hm-ui-playback-archive"};
};

// What a run saw: one line per render step with the clock and the colour.
std::string SeenText() {
    std::string text;
    for (size_t i = 0; i < s_session.colors.size(); ++i)
        text += std::to_string(s_session.renderClocks[i]) + " " + std::to_string(s_session.colors[i]) + "\n";
    return text;
}

// Plays the recording back in this process with the working folder that
// holds the "Capture" folder; what it saw.
std::string PlayBack(const std::string& folder, const std::u16string& file, bool paced) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof(cwd)) || chdir(folder.c_str()) != 0)
        return "no folder";
    RunSession(true, 0, file, paced);
    EXPECT_EQ(s_session.messages, kFrames / 3);
    EXPECT_EQ(chdir(cwd), 0);
    return SeenText();
}

TEST_F(UiPlayback, ARecordedSessionPlayedBackTwiceGivesTheSameCaptures) {
    const std::string file = m_folder.Path("session.rtve");
    RunSession(false, 60, TestWide(file));
    ASSERT_EQ(s_session.ticks, kFrames);
    const std::vector<uint32_t> liveColors = s_session.colors;
    ASSERT_EQ(liveColors.size(), kFrames - 1);  // the last frame ended at its tick
    // Every frame ran at its own time, so every capture is its own.
    EXPECT_EQ(std::set<uint32_t>(liveColors.begin(), liveColors.end()).size(), liveColors.size());
    EXPECT_FALSE(std::filesystem::exists("Capture"));  // a live run captures nothing
    const std::string liveSeen = SeenText();

    // Two playbacks in this process, unpaced, then paced by the recorded
    // times: the speed of a playback changes nothing.
    const std::string first = m_folder.Path("first"), second = m_folder.Path("second");
    for (const std::string& folder : {first, second})
        ASSERT_TRUE(std::filesystem::create_directories(folder + "/Capture"));
    EXPECT_EQ(PlayBack(first, TestWide(file), false), liveSeen);
    EXPECT_EQ(PlayBack(second, TestWide(file), true), liveSeen);

    const std::vector<std::string> captures = Captures(first + "/Capture");
    ASSERT_EQ(captures.size(), liveColors.size());
    EXPECT_EQ(Captures(second + "/Capture"), captures);
    char16_t name[32];
    StrPrintf(name, 32, u"%08u.bmp", 0u);
    EXPECT_EQ(captures[0], TestNarrow(name));
    for (size_t i = 0; i < captures.size(); ++i) {
        const std::string a = TestReadFile(first + "/Capture/" + captures[i]);
        const std::string b = TestReadFile(second + "/Capture/" + captures[i]);
        ASSERT_GE(a.size(), 54u + 640 * 480 * 3) << captures[i];
        EXPECT_TRUE(a == b) << captures[i] << " differs between the two playbacks";
        EXPECT_EQ(CornerPixel(a), liveColors[i]) << captures[i];
    }
}

}  // namespace
