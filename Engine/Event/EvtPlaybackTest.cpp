// Recording a live run and playing it back: the replayed run sees the same
// events with the same times, whatever real time the playback takes; it waits
// at recorded synchronisation points for their signals; files that cannot be
// played back are refused before any context exists.
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"
#include "Engine/Event/EvtPrivate.h"
#include "Engine/Event/EvtRec.h"

#include "Base/Os/Io.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Rtl/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// One delivered event as the handlers saw it.
struct Seen {
    uint32_t id;
    uint32_t clock;  // TimeGetMs inside the handler
    uint32_t value;  // elapsed ms, message code, key
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> s_seen;
std::vector<uint32_t> s_modes;
std::vector<uint32_t> s_diverged;
uint32_t s_ticks;
bool s_playback;
bool s_typePrivately;  // the key is typed while typing is private
constexpr uint32_t kFrames = 6;

void Note(const EventInfo& info, uint32_t value) {
    s_seen.push_back({info.id, TimeGetMs(), value});
    s_modes.push_back(info.mode);
}

void OnTick(const EventInfo& info, const void* data) {
    uint32_t elapsed;
    memcpy(&elapsed, data, 4);
    Note(info, elapsed);
    ++s_ticks;
    EventContext* context = EventContextGetActive();
    if (s_ticks == 2) {
        const uint32_t word = 0xC0FFEE;
        // Target 0: the game's own message, replayed from the recording.
        EXPECT_TRUE(EventPost(context, 0, 11, &word, sizeof(word)));
        // Input, as the OS layer would queue it; in playback it comes from
        // the recording.
        const EventKeyData key = {30, 0, 0};
        if (!s_playback)
            EvtQueuePut(&context->input, EVENT_KEY_DOWN, sizeof(key), &key, 0, nullptr);
        EventSetTypingPrivate(s_typePrivately);
    }
    if (s_ticks == 4) {
        EventSetTypingPrivate(false);
        EventSyncSignal(context, 5);
    }
    if (s_ticks == kFrames && !s_playback)
        EventContextEnd();
}

void OnRender(const EventInfo& info, const void*) {
    Note(info, 0);
    // A result that depends on the clock: a replay that ran on other times
    // would diverge.
    static_cast<EventFrameResult*>(info.out)->result0 = TimeGetMs() * 7 + s_ticks;
}

void OnMessage(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    memcpy(&hdr, data, sizeof(hdr));
    Note(info, hdr.code);
}

void OnKey(const EventInfo& info, const void* data) {
    EventKeyData key;
    memcpy(&key, data, sizeof(key));
    Note(info, key.key);
}

void OnDiverged(const EventInfo&, const void*) {
    s_diverged.push_back(s_ticks);
}

void OnStart(const EventInfo& info, const void* data) {
    EventStartHdr hdr;
    memcpy(&hdr, data, sizeof(hdr));
    Note(info, info.bytes);
    EventAddHandler(EVENT_TICK, OnTick, 0);
    EventAddHandler(EVENT_RENDER, OnRender, 0);
    EventAddHandler(EVENT_APP_MSG, OnMessage, 0);
    EventAddHandler(EVENT_KEY_DOWN, OnKey, 0);
    EventAddHandler(EVENT_PLAYBACK_DIVERGED, OnDiverged, 0);
    // Live frames a few milliseconds apart, so the ticks carry real times.
    EventSetRate(s_playback ? 0 : 250);
}

void Fresh(bool playback) {
    EvtResetQuitForTests();
    EventSetRate(0);
    s_seen.clear();
    s_modes.clear();
    s_diverged.clear();
    s_ticks = 0;
    s_playback = playback;
}

class EvtPlayback : public testing::Test {
protected:
    void SetUp() override { m_log = LogQueueCreate(0); }
    void TearDown() override { LogQueueDestroy(m_log); }
    std::vector<std::string> Logged() {
        std::vector<std::string> lines;
        unsigned severity;
        while (const char16_t* text = LogQueueGet(m_log, &severity))
            lines.push_back(TestNarrow(text));
        return lines;
    }
    std::u16string Record() {
        Fresh(false);
        const std::u16string path = TestWide(m_folder.Path("run.rtve"));
        const char start[] = "start data";
        EXPECT_NE(EventContextCreateLive(OnStart, start, sizeof(start), path.c_str()), nullptr);
        IoRun();
        return path;
    }
    TestTempFolder m_folder;
    LogQueue* m_log = nullptr;
};

TEST_F(EvtPlayback, APlayedBackRunSeesTheRecordedEventsAtTheRecordedTimes) {
    const std::u16string path = Record();
    const std::vector<Seen> live = s_seen;
    ASSERT_EQ(s_ticks, kFrames);
    for (uint32_t mode : s_modes)
        EXPECT_EQ(mode, uint32_t(EVENT_MODE_LIVE));
    uint32_t elapsedSum = 0, messages = 0, keys = 0;
    for (const Seen& seen : live) {
        elapsedSum += seen.id == EVENT_TICK ? seen.value : 0;
        messages += seen.id == EVENT_APP_MSG && seen.value == 11;
        keys += seen.id == EVENT_KEY_DOWN && seen.value == 30;
    }
    EXPECT_GT(elapsedSum, 0u);  // paced frames take time
    EXPECT_EQ(messages, 1u);
    EXPECT_EQ(keys, 1u);

    const std::string file = TestReadFile(TestNarrow(path));
    ASSERT_GT(file.size(), 8u + 3 + 16);
    EXPECT_EQ(file.substr(0, 4), "rtve");
    EXPECT_EQ(uint8_t(file[8]), 0x84);  // the live start event comes first

    Fresh(true);
    ASSERT_NE(EventContextCreatePlayback(OnStart, path.c_str()), nullptr);
    // Playback runs unpaced and on a loaded machine takes any real time; it
    // sees the recorded clock regardless.
    IoRun();
    EXPECT_EQ(s_seen, live);
    for (uint32_t mode : s_modes)
        EXPECT_EQ(mode, uint32_t(EVENT_MODE_REPLAYED | EVENT_MODE_LIVE));
    EXPECT_TRUE(s_diverged.empty());
    EXPECT_EQ(EvtGetContextCount(), 0u);
}

// A key typed while typing is private (the focus in a password edit) is
// delivered but stays out of the recording; the rest of the run is recorded.
TEST_F(EvtPlayback, PrivateTypingIsDeliveredButNotRecorded) {
    s_typePrivately = true;
    const std::u16string path = Record();
    s_typePrivately = false;
    auto count = [](uint32_t id, uint32_t value) {
        uint32_t n = 0;
        for (const Seen& seen : s_seen)
            n += seen.id == id && seen.value == value;
        return n;
    };
    EXPECT_EQ(count(EVENT_KEY_DOWN, 30), 1u);
    EXPECT_FALSE(EventTypingIsPrivate());

    Fresh(true);
    ASSERT_NE(EventContextCreatePlayback(OnStart, path.c_str()), nullptr);
    IoRun();
    EXPECT_EQ(count(EVENT_KEY_DOWN, 30), 0u);
    EXPECT_EQ(count(EVENT_APP_MSG, 11), 1u);
    EXPECT_EQ(s_ticks, kFrames);
}

TEST_F(EvtPlayback, AFrameResultThatDiffersFromTheRecordingIsReported) {
    const std::u16string path = Record();
    Fresh(true);
    ASSERT_NE(EventContextCreatePlayback(
                  [](const EventInfo& info, const void* data) {
                      OnStart(info, data);
                      EventRemoveHandler(EVENT_RENDER, OnRender);
                  },
                  path.c_str()),
              nullptr);
    IoRun();
    // Every recorded frame result differs from the unset one; the last frame
    // ended before its render step.
    EXPECT_EQ(s_diverged.size(), size_t(kFrames - 1));
}

std::atomic<EventContext*> s_waiting;
std::atomic<uint32_t> s_ticksSeen;

void SignalStart(const EventInfo& info, const void* data) {
    OnStart(info, data);
    s_waiting.store(EventContextGetActive());
    // This run produces no signal of its own: the test thread sends it.
    EventAddHandler(
        EVENT_TICK, [](const EventInfo&, const void*) { s_ticksSeen.store(s_ticks); }, 0);
}

TEST_F(EvtPlayback, ARecordedSyncPointHoldsTheFramesUntilItsSignalArrives) {
    const std::u16string path = Record();
    Fresh(true);
    s_playback = true;
    s_waiting = nullptr;
    s_ticksSeen = 0;
    // OnTick signals 5 at the fourth tick; during playback that comes too: the
    // recorded point then passes at once. Replace it with an id nobody sends.
    std::string file = TestReadFile(TestNarrow(path));
    const std::string sync = {char(0x80 | EVENT_SYNC), 5, 0, 0, 0};
    const size_t at = file.find(sync);
    ASSERT_NE(at, std::string::npos);
    file[at + 1] = 9;
    ASSERT_TRUE(TestWriteFile(TestNarrow(path), file));

    ASSERT_NE(EventContextCreatePlayback(SignalStart, path.c_str()), nullptr);
    std::thread signaller([] {
        EventContext* context;
        while (!(context = s_waiting.load()))
            std::this_thread::yield();
        for (;;) {
            {
                CCritSectLock lock(&context->signalLock);
                if (context->awaiting && context->awaitedSignal == 9)
                    break;
            }
            std::this_thread::yield();
        }
        // Held at the point: the fifth frame has not begun.
        EXPECT_EQ(s_ticksSeen.load(), 4u);
        EventSyncSignal(context, 9);
    });
    IoRun();
    signaller.join();
    EXPECT_EQ(s_ticks, kFrames);
}

TEST_F(EvtPlayback, FilesThatCannotBePlayedBackAreRefusedWithAReason) {
    const std::u16string path = Record();
    const std::string good = TestReadFile(TestNarrow(path));
    Logged();
    std::string otherBuild = good;
    otherBuild[4] = char(0x01);
    otherBuild[5] = char(0x02);
    std::string badRecord = good;
    badRecord += char(60);
    std::string cutOff = good.substr(0, good.size() - 2);

    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"missing", "", {"Failed to open playback file '" + m_folder.Path("missing") + "'"}},
        {"empty", "", {"Invalid playback file '" + m_folder.Path("empty") + "'"}},
        {"build",
         otherBuild,
         {"Incorrect build id for playback file '" + m_folder.Path("build") + "': found 513, expected " +
          std::to_string(PROGRAM_BUILD)}},
        {"record",
         badRecord,
         {"Event log file invalid", "Invalid playback file '" + m_folder.Path("record") + "'"}},
        {"cut", cutOff, {"Event log file invalid", "Invalid playback file '" + m_folder.Path("cut") + "'"}},
    };
    for (const Case& c : cases) {
        if (c.name != "missing") {
            ASSERT_TRUE(TestWriteFile(m_folder.Path(c.name), c.bytes));
        }
        Fresh(true);
        EXPECT_EQ(EventContextCreatePlayback(OnStart, TestWide(m_folder.Path(c.name)).c_str()), nullptr);
        EXPECT_EQ(EvtGetContextCount(), 0u);
        EXPECT_EQ(Logged(), c.log) << c.name;
    }
}

TEST_F(EvtPlayback, FramesRecordedBeforeTheStartEventAreDroppedWithOneLogLine) {
    std::string file = "rtve";
    auto put32 = [&file](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file += char(value >> (8 * i));
    };
    put32(PROGRAM_BUILD);
    for (int i = 0; i < 2; ++i) {
        file += char(0x81);
        put32(5);
        file += char(0x82);
        put32(5);
    }
    file += char(0x84);
    file += char(16);
    file += char(0);
    put32(0);
    put32(0x01D00000);  // the FILETIME's high word
    put32(5000);
    put32(0);
    file += char(0x81);
    put32(10);
    const std::string path = m_folder.Path("early.rtve");
    ASSERT_TRUE(TestWriteFile(path, file));

    Fresh(true);
    ASSERT_NE(EventContextCreatePlayback(OnStart, TestWide(path).c_str()), nullptr);
    IoRun();
    const std::vector<Seen> expected = {{EVENT_START, 5000, 16}, {EVENT_TICK, 5010, 10}};
    EXPECT_EQ(s_seen, expected);
    EXPECT_EQ(Logged(), std::vector<std::string>{"Event: recorded event 1 before the start event dropped"});
}

void BigStart(const EventInfo&, const void*) {
    // Eighty large messages pass the 5 MiB a recording may hold.
    static std::vector<uint8_t> big(EVENT_POST_MAX_BYTES);
    for (int i = 0; i < 90; ++i)
        EXPECT_TRUE(EventPost(EventContextGetActive(), 0, 1, big.data(), uint32_t(big.size())));
    EventAddHandler(
        EVENT_TICK, [](const EventInfo&, const void*) { EventContextEnd(); }, 0);
}

TEST_F(EvtPlayback, ARecordingPastItsLimitIsDroppedAndNoFileIsWritten) {
    Fresh(false);
    const std::string path = m_folder.Path("big.rtve");
    ASSERT_NE(EventContextCreateLive(BigStart, nullptr, 0, TestWide(path).c_str()), nullptr);
    IoRun();
    EXPECT_FALSE(std::filesystem::exists(path));
    const std::vector<std::string> log = Logged();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Event: the recording '" + path + "' passed its size limit and was dropped");
}

uint32_t s_appendTaken;
bool s_appendAll;

void AppendStart(const EventInfo&, const void*) {
    // Three ticks and the first byte of a fourth: whole records only.
    const uint8_t records[] = {0x81, 1, 0, 0, 0, 0x01, 2, 0, 0, 0, 0x81, 3, 0, 0, 0, 0x81};
    uint32_t bytes = sizeof(records);
    s_appendAll = EventStreamAppend(EventContextGetActive(), records, &bytes);
    s_appendTaken = bytes;
    EventContextEnd();
}

TEST_F(EvtPlayback, TheStreamTakesWholeRecordsOnly) {
    Fresh(false);
    ASSERT_NE(EventContextCreateLive(AppendStart, nullptr, 0), nullptr);
    IoRun();
    EXPECT_FALSE(s_appendAll);
    EXPECT_EQ(s_appendTaken, 15u);
}

// Paced, a playback takes at least the recorded time between its ticks,
// and its handlers see exactly what the unpaced one sees.
TEST_F(EvtPlayback, APacedPlaybackWaitsForTheRecordedTimes) {
    const std::u16string path = Record();
    const std::vector<Seen> live = s_seen;
    uint32_t recorded = 0;
    bool first = true;
    for (const Seen& seen : live) {
        if (seen.id != EVENT_TICK)
            continue;
        // The first tick starts the playback's own clock.
        if (!first)
            recorded += seen.value;
        first = false;
    }

    Fresh(true);
    EventContext* context = EventContextCreatePlayback(OnStart, path.c_str());
    ASSERT_NE(context, nullptr);
    EventContextSetPlaybackPaced(context, true);
    const auto start = std::chrono::steady_clock::now();
    IoRun();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(s_seen, live);
    EXPECT_TRUE(s_diverged.empty());
    // The context's clock counts whole milliseconds: the first tick may come
    // up to one before the next whole one.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count() + 1, int64_t(recorded));
}

// The second recording: flushed to its stream after every run, one header,
// and in the end the same bytes as the file the context writes.
TEST_F(EvtPlayback, TheStreamRecordingGrowsRunByRunIntoTheFilesBytes) {
    struct Stream : IEvtRecStream {
        void Write(uint32_t bytes, const void* data) override {
            text.append(static_cast<const char*>(data), bytes);
            ++writes;
        }
        std::string text;
        unsigned writes = 0;
    } stream;
    Fresh(false);
    const std::u16string path = TestWide(m_folder.Path("both.rtve"));
    const char start[] = "start data";
    EventContext* context = EventContextCreateLive(OnStart, start, sizeof(start), path.c_str());
    ASSERT_NE(context, nullptr);
    EventContextSetRecordStream(context, &stream);
    IoRun();
    EXPECT_GT(stream.writes, kFrames);  // the header, then every run's records
    EXPECT_EQ(stream.text, TestReadFile(TestNarrow(path)));
    EXPECT_EQ(stream.text.find("rtve", 4), std::string::npos);
}

}  // namespace
