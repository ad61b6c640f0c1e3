// A session recorded with the client's UI running, played back twice under an
// off-screen OpenGL ES surface with a "Capture" folder present: both
// playbacks write the same numbered captures, frame for frame, and each
// capture shows the recorded clock of its frame, whatever speed the playback
// ran at.
#include "Game/Ui/UiStart.h"

#include "Base/Os/Io.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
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

void RunSession(bool playback, uint32_t rate, const std::u16string& file) {
    EvtResetQuitForTests();
    s_session = {};
    s_session.playback = playback;
    s_session.rate = rate;
    EventSetRate(0);
    if (playback)
        ASSERT_NE(EventContextCreatePlayback(OnStart, file.c_str()), nullptr);
    else
        ASSERT_NE(EventContextCreateLive(OnStart, nullptr, 0, file.c_str()), nullptr);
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
    }
    void TearDown() override {
        EventSetRate(0);
        ASSERT_EQ(chdir(m_cwd.c_str()), 0);
    }
    TestTempFolder m_folder{"hm-ui-playback"};
    std::string m_cwd;
};

TEST_F(UiPlayback, ARecordedSessionPlayedBackTwiceGivesTheSameCaptures) {
    const std::u16string file = TestWide(m_folder.Path("session.rtve"));
    RunSession(false, 60, file);
    ASSERT_EQ(s_session.ticks, kFrames);
    const std::vector<uint32_t> liveClocks = s_session.renderClocks;
    const std::vector<uint32_t> liveColors = s_session.colors;
    // Every frame ran at its own time, so every capture is its own.
    EXPECT_EQ(std::set<uint32_t>(liveColors.begin(), liveColors.end()).size(), liveColors.size());
    ASSERT_EQ(liveClocks.size(), kFrames - 1);         // the last frame ended at its tick
    EXPECT_FALSE(std::filesystem::exists("Capture"));  // a live run captures nothing

    // Unpaced, then paced: the speed of a playback changes nothing.
    ASSERT_TRUE(std::filesystem::create_directory("Capture"));
    RunSession(true, 0, file);
    EXPECT_EQ(s_session.renderClocks, liveClocks);
    EXPECT_EQ(s_session.messages, kFrames / 3);
    std::filesystem::rename("Capture", "First");
    ASSERT_TRUE(std::filesystem::create_directory("Capture"));
    RunSession(true, 30, file);
    EXPECT_EQ(s_session.renderClocks, liveClocks);

    const std::vector<std::string> first = Captures("First");
    ASSERT_EQ(first.size(), liveClocks.size());
    EXPECT_EQ(Captures("Capture"), first);
    char16_t name[32];
    StrPrintf(name, 32, u"%08u.bmp", 0u);
    EXPECT_EQ(first[0], TestNarrow(name));
    for (size_t i = 0; i < first.size(); ++i) {
        const std::string a = TestReadFile("First/" + first[i]);
        const std::string b = TestReadFile("Capture/" + first[i]);
        ASSERT_GE(a.size(), 54u + 640 * 480 * 3) << first[i];
        EXPECT_TRUE(a == b) << first[i] << " differs between the two playbacks";
        EXPECT_EQ(CornerPixel(a), liveColors[i]) << first[i];
    }
}

}  // namespace
