// The chat log: its ring, relayed chat and notices, names and dumps.
#include "Game/Chat/ChatLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Sound/SndInt.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharModTestUtil.h"
#include "Game/Chat/ChatEdit.h"
#include "Game/Chat/ChatFilterLists.h"
#include "Game/Friend/Friend.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"

namespace {

// The fake clock in milliseconds behind the nowMs source. It moves only when a test changes it, so
// minutes of silence can pass without waiting.
uint32_t s_now;
std::vector<std::u16string> s_sounds;

const char16_t* NoFolder() {
    return u"";
}
bool NoServerProfile() {
    return false;
}
void NoPath(char16_t out[]) {
    out[0] = 0;
}
uint32_t FilterNow() {
    return 0;
}
const ChatFilterSources kFilterSources = {NoFolder, NoServerProfile, NoPath, FilterNow};

// Copies the coded text so that assertions compare its units and not two pointers; a null line
// becomes "(null)" and is never read.
std::u16string Words(TextCodedString coded) {
    return coded ? std::u16string(coded, coded + TextCodedLength(coded)) : u"(null)";
}

class ChatLogTest : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefHooks hooks = {};
        hooks.broadcast = [](uint32_t, uint32_t, uintptr_t) {};
        PrefSetHooks(hooks);
        PrefLoad();
        ChatFilterSetSources(&kFilterSources);
        s_now = 1000;
        s_sounds.clear();
        // The first two sources are empty, so nobody counts as a party member or trade partner
        // until a test supplies a function. The sound's flags are dropped here; only its path is
        // kept.
        ChatLogSetSources({nullptr, nullptr,
                           [](const char16_t* path, uint32_t) { s_sounds.push_back(path); },
                           [] { return s_now; }});
        FriendReset();
        ChatLogInit();
        ChatEditEnableNames();
        Listen(COMM_MSG_TEXT, [](const void* d) {
            const auto* m = static_cast<const CommMsgText*>(d);
            // The channel, then the coded line's first word: its text id.
            return std::vector<uint32_t>{m->channel, m->text[0]};
        });
    }
    // Undoes SetUp from the top down: the log goes while its sources are still set, and the base
    // fixture, started first, goes last.
    void TearDown() override {
        ChatEditDisableNames();
        ChatLogShutdown();
        ChatLogSetSources({});
        ChatFilterSetSources(nullptr);
        FriendReset();
        PrefResetForTest();
        ParamResetForTest();
        CharModTest::TearDown();
    }
    // Builds a posted record 45: the name at byte 4, the text at byte 44 and both terminated by
    // the zero fill. For "hi" that is 44 + 2 * 3 = 50 bytes. A name needs at most 19 units to keep
    // its terminator before the text. The expectation only says that the record was recognised,
    // which also holds for a line that is then not shown.
    void Relay(const char16_t* name, const char16_t* text) {
        std::vector<uint8_t> r(44 + 2 * (std::char_traits<char16_t>::length(text) + 1), 0);
        memcpy(&r[4], name, 2 * std::char_traits<char16_t>::length(name));
        memcpy(&r[44], text, 2 * std::char_traits<char16_t>::length(text));
        EXPECT_TRUE(ChatLogOnPosted(NET_EVENT_CHAT, r.data(), uint32_t(r.size())));
    }
    // A running total: it keeps growing through a test until Forget() clears what was heard.
    size_t Shown() { return Heard(COMM_MSG_TEXT).size(); }
};

TEST_F(ChatLogTest, TheRingKeepsTheLast512OldestFirst) {
    // Even rounds store two lines and odd rounds one, since their first goes to channel 7. That
    // makes 300 * 2 + 300 = 900 stored lines, so the ring drops the oldest 388.
    for (uint32_t i = 0; i < 600; ++i) {
        TextCodedString line = TextEncodeId(1000 + i);
        ChatLogAddLine(line, i % 2 ? CHAT_CHANNEL_NONE : 3);  // channel 7 is never stored
        ChatLogAddLine(line, 3);
    }
    uint32_t index = 0, channel = 0, count = 0;
    uint64_t time = 0;
    EXPECT_NE(ChatLogGetLine(&index, &channel, &time), nullptr);
    EXPECT_EQ(channel, 3u);
    EXPECT_NE(time, 0u);
    count = 1;
    // The call that ends the loop also writes its outputs, so channel and time hold the end marks
    // afterwards.
    while (ChatLogGetLine(&index, &channel, &time))
        ++count;
    EXPECT_EQ(count, CHAT_LOG_LINES);
    EXPECT_EQ(channel, COMM_TYPES);
    EXPECT_EQ(time, 0u);
    // The newest is last: 1599's second copy.
    index = 0;
    TextCodedString last = nullptr;
    // The time output may be null. The line kept in last must also survive the final call, the one
    // that returns null.
    while (TextCodedString line = ChatLogGetLine(&index, &channel, nullptr))
        last = line;
    EXPECT_EQ(Words(last), Words(TextEncodeId(1599)));
}

TEST_F(ChatLogTest, RelayedChatWaitsWhileHeldAndComesInArrivalOrder) {
    ChatLogHold();
    Relay(u"Ann", u"first");
    Relay(u"Bob", u"second");
    EXPECT_EQ(Shown(), 0u);
    ChatLogRelease();
    ASSERT_EQ(Shown(), 2u);
    EXPECT_EQ(Heard(COMM_MSG_TEXT)[0].words[0], CHAT_CHANNEL_RELAYED);
    // The arrival order shows in the whisper name: each delivered line replaces it, so Bob must
    // have been delivered after Ann.
    EXPECT_EQ(std::u16string(ChatEditGetLastWhisperName()), u"Bob");
    // A text the filter suppresses is neither shown nor held.
    ChatFilterSetSources(&kFilterSources);
    // The 44 header bytes and a single zero unit: a sender with an empty text.
    std::vector<uint8_t> empty(46, 0);
    memcpy(&empty[4], u"Cy", 4);
    EXPECT_TRUE(ChatLogOnPosted(NET_EVENT_CHAT, empty.data(), 46));
    EXPECT_EQ(Shown(), 2u);
    // Had the empty text been held, this release would show it and the next count would be 4
    // instead of 3.
    ChatLogRelease();
    // Units that would end a literal early arrive as replacement characters.
    Relay(u"E\x01ve", u"bell\x07 and \x01 end");
    EXPECT_EQ(Shown(), 3u);
    EXPECT_EQ(std::u16string(ChatEditGetLastWhisperName()), u"E\uFFFDve");
    // A record too short for its header is dropped.
    EXPECT_TRUE(ChatLogOnPosted(NET_EVENT_CHAT, empty.data(), 40));
    // The code decides the result, not the payload: the short record above is dropped yet still
    // reported as handled, while a foreign code is refused.
    EXPECT_FALSE(ChatLogOnPosted(NET_EVENT_FRIEND, empty.data(), 46));
}

TEST_F(ChatLogTest, HeldRelayedLinesAreBoundedOldestDroppedFirst) {
    ChatLogHold();
    // 522 lines go in while delivery is off, 10 "old" ones and then 512 "new" ones, so the
    // overflow is exactly as long as the old part.
    for (unsigned i = 0; i < CHAT_HELD_LINES + 10; ++i)
        Relay(u"Flood", i < 10 ? u"old" : u"new");
    ChatLogRelease();
    EXPECT_EQ(Shown(), size_t(CHAT_HELD_LINES));
}

TEST_F(ChatLogTest, ASendersSoundPlaysOnceUntilThreeMinutesOfSilence) {
    ChatLogRelease();
    Relay(u"Dee", u"one");
    // The second line comes 10 seconds after the first, well inside the 180000 ms, and stays
    // silent. The third follows a gap of 240000 ms and sounds again.
    s_now += 10000;
    Relay(u"Dee", u"two");
    EXPECT_EQ(s_sounds.size(), 1u);
    s_now += 4 * 60000;
    Relay(u"Dee", u"three");
    EXPECT_EQ(s_sounds.size(), 2u);
    // The path form of CHAT_SENDER_SOUND_FILE_ID, spelled out as two units so that this check does
    // not lean on FileIdToPath.
    EXPECT_EQ(s_sounds[0], (std::u16string{char16_t(0x5624), char16_t(0x0102)}));
}

// The program leaves the sound source empty: the sender's sound then goes
// to the sound system itself, by its file id with its play flag.
TEST_F(ChatLogTest, WithoutASoundSourceTheSendersSoundReachesTheSoundSystem) {
    // Static so that the hook, a lambda without captures, can reach it. It outlives the test body,
    // hence the clear before use.
    static std::vector<std::pair<std::u16string, uint32_t>> loaded;
    loaded.clear();
    SndHooks hooks;
    hooks.load = [](const char16_t name[], CSoundHandle*, const SndPlayInfo& info) {
        // One internal bit is stripped before recording, so the comparison with the chat log's own
        // flags does not depend on it.
        loaded.emplace_back(name, info.flags & ~SND_FLAG_NO_HANDLE_INTERNAL);
    };
    // The hooks and the mute device are set before SndInit and put back only after SndShutdown, so
    // the sound system runs with one setup throughout.
    SndSetHooks(hooks);
    SndSetDeviceKind(SND_DEVICE_MUTE);
    SndInit(1);
    ChatLogSetSources({nullptr, nullptr, nullptr, [] { return s_now; }});
    ChatLogRelease();
    Relay(u"Dee", u"one");
    Relay(u"Dee", u"two");
    SndShutdown();
    SndSetHooks(SndHooks{});
    SndSetDeviceKind(SND_DEVICE_DEFAULT);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(CHAT_SENDER_SOUND_FILE_ID, path);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].first, path);
    EXPECT_EQ(loaded[0].second, CHAT_SENDER_SOUND_FLAGS);
}

TEST_F(ChatLogTest, FriendsOnlyRelayedChatPassesFriendsAndTheLocalList) {
    ChatLogRelease();
    PrefSetFlag(CHAT_PREF_FRIENDS_ONLY, 1);
    Relay(u"Stranger", u"hi");
    EXPECT_EQ(Shown(), 0u);
    FriendAdd(u"Pal", u"Pal", FRIEND_CATEGORY_LOCAL1);
    Relay(u"Pal", u"hi");
    EXPECT_EQ(Shown(), 1u);
    // Replaces the whole set of sources, so the clock has to be passed again. Partner is not on
    // the friend list and gets through by party membership alone.
    ChatLogSetSources({[](const char16_t* name) { return std::u16string(name) == u"Partner"; }, nullptr,
                       [](const char16_t*, uint32_t) {}, [] { return s_now; }});
    Relay(u"Partner", u"hi");
    EXPECT_EQ(Shown(), 2u);
}

TEST_F(ChatLogTest, NoticeCountsOf30AndMoreAddTheFullLine) {
    // The two sides of the limit. Forget() starts each pass at zero, so the count covers that pass
    // alone, and count itself serves as the 4-byte payload.
    for (uint32_t count : {29u, 30u}) {
        Forget();
        EXPECT_TRUE(ChatLogOnPosted(NET_EVENT_NOTE_COUNT, &count, 4));
        EXPECT_EQ(Shown(), count < 30 ? 1u : 2u);
        EXPECT_EQ(Heard(COMM_MSG_TEXT)[0].words[0], CHAT_CHANNEL_NOTICE);
    }
    // A whisper notice (code 2) remembers its sender; its 512-unit fields
    // need no terminator.
    std::vector<uint8_t> notice(2056, 0);
    notice[0] = 2;
    // Fills the units at bytes 8 to 1031 without a terminator. The sender read from them must
    // therefore be cut to CHAT_NAME_CHARS - 1 units.
    for (unsigned i = 0; i < 512; ++i)
        memcpy(&notice[8 + 2 * i], u"W", 2);
    Forget();
    EXPECT_TRUE(ChatLogOnPosted(NET_EVENT_NOTICE, notice.data(), 2056));
    EXPECT_EQ(Shown(), 1u);
    EXPECT_EQ(std::u16string(ChatEditGetLastWhisperName()), std::u16string(CHAT_NAME_CHARS - 1, u'W'));
}

TEST(ChatCopyName, CutsDecorationsAndKeepsInnerBlanks) {
    struct Case {
        const char16_t* src;
        unsigned capacity;
        const char16_t* expected;
    };
    // A bracket cuts the name only at the start of a word, so "Mi(ra) Ash" stays whole. Leading
    // and inner blanks survive, and a capacity of 5 leaves four units and the terminator.
    const Case cases[] = {
        {u"Mira Ashgrove", 20, u"Mira Ashgrove"},
        {u"Mira Ashgrove (2)", 20, u"Mira Ashgrove"},
        {u"  Mira  [Guild] x", 20, u"  Mira"},
        {u"Mi(ra) Ash", 20, u"Mi(ra) Ash"},
        {u"Mira Ashgrove   ", 20, u"Mira Ashgrove"},
        {u"Mira Ashgrove", 5, u"Mira"},
        {u"(only)", 20, u""},
    };
    for (const Case& c : cases) {
        char16_t out[32];
        ChatCopyName(out, c.src, c.capacity);
        EXPECT_EQ(std::u16string(out), std::u16string(c.expected));
    }
}

class ChatDumpTest : public ChatLogTest {
protected:
    // Widens the path byte by byte, which is right for ASCII paths only. The slash is needed
    // because the dump code appends the file name directly to the folder.
    std::u16string Folder() {
        return std::u16string(m_folder.Path().begin(), m_folder.Path().end()) + u"/";
    }
    void Touch(const std::string& name) { ASSERT_TRUE(TestWriteFile(m_folder.Path(name), "x")); }
    // A member, so each test gets a folder of its own and starts without dumps.
    TestTempFolder m_folder{"hm-chatdump"};
};

TEST_F(ChatDumpTest, NumbersFollowTheHighestThenTheLowestFree) {
    EXPECT_EQ(ChatDumpPickNumber(Folder().c_str()), 1u);
    Touch("hm001.txt");
    Touch("hm007.txt");
    Touch("hmab.txt");
    // One above the highest, 7, although 2 is free; "hmab.txt" carries no number and does not
    // count.
    EXPECT_EQ(ChatDumpPickNumber(Folder().c_str()), 8u);
    Touch("hm999.txt");
    // Above 999 there is no number left, so the search falls back to the lowest free one.
    EXPECT_EQ(ChatDumpPickNumber(Folder().c_str()), 2u);
    // Fills 2 to 998, writing 7 again, so that together with 1 and 999 no number is free.
    for (unsigned n = 2; n < 999; ++n) {
        char name[16];
        snprintf(name, sizeof name, "hm%03u.txt", n);
        Touch(name);
    }
    EXPECT_EQ(ChatDumpPickNumber(Folder().c_str()), 0u);
    std::u16string path;
    EXPECT_FALSE(ChatDumpWrite(Folder().c_str(), u"text", &path));
    EXPECT_EQ(Shown(), 1u);  // the folder-full line
}

TEST_F(ChatDumpTest, ADumpIsUtf16WithCrLfAndItsTerminator) {
    std::u16string path;
    ASSERT_TRUE(ChatDumpWrite(Folder().c_str(), u"a\nb", &path));
    EXPECT_EQ(path, Folder() + u"hm001.txt");
    const std::string bytes = TestReadFile(m_folder.Path("hm001.txt"));
    // Five units of two bytes: a, CR, LF, b and the terminator. The explicit length is needed
    // because the literal contains zero bytes.
    EXPECT_EQ(bytes, std::string("a\0\r\0\n\0b\0\0\0", 10));
    // The C library's converter reads it back as the same text.
    const std::string command = "iconv -f UTF-16LE -t UTF-8 '" + m_folder.Path("hm001.txt") + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string text;
    // An int, because EOF must stay distinct from each possible byte value.
    for (int c; (c = fgetc(pipe)) != EOF;)
        text.push_back(char(c));
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(text, std::string("a\r\nb\0", 5));
}

TEST_F(ChatDumpTest, LinesOnHiddenChannelsAreLeftOut) {
    ChatLogAddLine(TextEncodeId(500), 0);  // channel 0 hides with flag 4
    // The line was stored while its channel was still visible: hiding is looked up when the dump
    // is built, not when a line arrives.
    PrefSetFlag(4, 1);
    TextBuffer dump;
    ChatLogBuildDump(&dump);
    EXPECT_EQ(dump.words.Count(), 0u);
    ChatLogAddLine(TextEncodeId(501), 5);
    ChatLogBuildDump(&dump);
    EXPECT_GT(dump.words.Count(), 0u);
}

// A line on a channel past the last one is not stored: the log and the dump
// hand out only channels they can look up.
TEST_F(ChatDumpTest, LinesOnChannelsPastTheLastAreNotStored) {
    ChatLogAddLine(TextEncodeId(502), COMM_TYPES);
    ChatLogAddLine(TextEncodeId(503), 0xFFFFFFFF);
    uint32_t index = 0, channel = 0;
    EXPECT_EQ(ChatLogGetLine(&index, &channel, nullptr), nullptr);
    // Channel 14 is the highest that can be stored; the two rejected lines above left no gap or
    // trace before it.
    ChatLogAddLine(TextEncodeId(504), COMM_TYPES - 1);
    TextBuffer dump;
    ChatLogBuildDump(&dump);
    EXPECT_GT(dump.words.Count(), 0u);
    index = 0;
    EXPECT_NE(ChatLogGetLine(&index, &channel, nullptr), nullptr);
    EXPECT_EQ(channel, COMM_TYPES - 1);
    EXPECT_EQ(ChatLogGetLine(&index, &channel, nullptr), nullptr);
}

}  // namespace
