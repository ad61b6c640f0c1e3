// Sent-line history, recent whisper partners and the name set.
#include "Game/Chat/ChatEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Game/Char/CharModTestUtil.h"
#include "Game/Friend/Friend.h"
#include "Game/Net/Cli/GcApi.h"

namespace {

// Exercises the edit state through its public functions, with the friends list driven by
// hand-built network records and the other names supplied by small lambdas. The state under test
// is process-wide, so the fixture empties it, and the friends list with it, before and after each
// test. Names() turns the coded set back into plain strings, which lets the tests compare both
// content and order. The order of calls inside a test matters, as each expectation depends on
// where the earlier steps left the history cursor or the partner list.
std::u16string Line(unsigned i) {
    return u"line " + std::u16string(1, char16_t(u'0' + i / 10)) + std::u16string(1, char16_t(u'0' + i % 10));
}

// Makes comparisons go by content instead of by pointer, and gives a null result a printable form.
std::u16string Str(const char16_t* s) {
    return s ? std::u16string(s) : u"(null)";
}

class ChatEditTest : public CharModTest {
protected:
    void SetUp() override {
        CharModTest::SetUp();
        ChatEditSetNameSources({[] { return std::u16string(u"Me"); }, {}, {}});
        ChatEditDisableNames();
        ChatEditReset();
        FriendReset();
        Listen(UI_MSG_CHAT_NAME_SET, 0);
    }
    void TearDown() override {
        ChatEditDisableNames();
        ChatEditReset();
        FriendReset();
        ChatEditSetNameSources({});
        CharModTest::TearDown();
    }
    // The names of the set, decoded from its coded strings' literals.
    std::vector<std::u16string> Names() {
        // The set is one run of coded strings, each followed by a terminator that TextCodedLength
        // leaves out. "P8" codes to 5 units: two opening words, two letters, one end word. The
        // name is then units 2 and 3, and the next string starts 6 units on.
        ChatNameSet set;
        ChatEditGetNameSet(&set);
        std::vector<std::u16string> names;
        size_t i = 0;
        while (i < set.words.size()) {
            const TextWord* coded = &set.words[i];
            const unsigned length = TextCodedLength(coded);
            // Text 8 and the literal's opening word, the name, the literal's end.
            EXPECT_GE(length, 3u);
            names.emplace_back(coded + 2, coded + length - 1);
            i += length + 1;
        }
        return names;
    }
};

TEST_F(ChatEditTest, HistoryKeepsTheLast50AndStepsBothWays) {
    EXPECT_EQ(ChatEditHistoryNewer(), nullptr);
    ChatEditHistoryReset();
    for (unsigned i = 0; i < 55; ++i)
        ChatEditHistoryAdd(Line(i).c_str());
    EXPECT_EQ(Str(ChatEditHistoryNewer()), u"(null)");  // placed after the newest: nothing newer
    ChatEditHistoryReset();
    EXPECT_EQ(Str(ChatEditHistoryOlder()), Line(54));
    EXPECT_EQ(Str(ChatEditHistoryOlder()), Line(53));
    EXPECT_EQ(Str(ChatEditHistoryNewer()), Line(54));
    EXPECT_EQ(Str(ChatEditHistoryNewer()), u"(null)");
    // Sixty steps are more than the 50 lines kept, so the cursor is sure to rest at the oldest
    // end.
    for (unsigned i = 0; i < 60; ++i)
        ChatEditHistoryOlder();
    EXPECT_EQ(Str(ChatEditHistoryOlder()), Line(5));  // the oldest kept, again and again
    EXPECT_EQ(Str(ChatEditHistoryOlder()), Line(5));
}

TEST_F(ChatEditTest, ResendingARecalledLineDoesNotAddItAgain) {
    ChatEditHistoryAdd(u"hello");
    ChatEditHistoryAdd(u"hello");  // not browsing: added twice
    ChatEditHistoryAdd(u"world");
    EXPECT_EQ(Str(ChatEditHistoryOlder()), u"world");
    EXPECT_EQ(Str(ChatEditHistoryOlder()), u"hello");
    ChatEditHistoryAdd(u"hello");  // the recalled line: it becomes the anchor
    // Had the resend been stored, the history would be hello, hello, world, hello and the second
    // Older below would give "world". The final null after "world" shows the same from the other
    // end.
    ChatEditHistoryReset();
    EXPECT_EQ(Str(ChatEditHistoryOlder()), u"hello");
    EXPECT_EQ(Str(ChatEditHistoryOlder()), u"hello");
    EXPECT_EQ(Str(ChatEditHistoryOlder()), u"hello");  // the oldest
    EXPECT_EQ(Str(ChatEditHistoryNewer()), u"hello");
    EXPECT_EQ(Str(ChatEditHistoryNewer()), u"world");
    EXPECT_EQ(ChatEditHistoryNewer(), nullptr);
}

TEST_F(ChatEditTest, FragmentsComeBackWithTheirFocus) {
    ChatEditSetMessageFragment(u"half a mess", 1);
    ChatEditSetWhisperFragment(u"Frie", 0);
    std::u16string text;
    EXPECT_EQ(ChatEditGetMessageFragment(&text), 1u);
    EXPECT_EQ(text, u"half a mess");
    EXPECT_EQ(ChatEditGetWhisperFragment(&text), 0u);
    EXPECT_EQ(text, u"Frie");
}

TEST_F(ChatEditTest, RecentPartnersAndFriendsMakeTheNameSet) {
    ChatEditAddRecentName(u"Ignored");  // not collecting yet
    EXPECT_EQ(ChatEditGetLastWhisperName(), nullptr);
    ChatEditEnableNames();
    // Nine names go into eight places: P1 drops out and "Me" takes a place without being offered,
    // which leaves seven names, newest first.
    for (const char16_t* name : {u"P1", u"P2", u"P3", u"P4", u"P5", u"P6", u"P7", u"P8", u"Me"})
        ChatEditAddRecentName(name);
    // The ninth replaced the oldest; the own name is never offered.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"P8", u"P7", u"P6", u"P5", u"P4", u"P3", u"P2"}));
    const size_t broadcasts = Heard(UI_MSG_CHAT_NAME_SET).size();
    ChatEditAddRecentName(u"P4");  // moves to the front without a rebuild
    EXPECT_EQ(Str(ChatEditGetLastWhisperName()), u"P4");
    EXPECT_EQ(Heard(UI_MSG_CHAT_NAME_SET).size(), broadcasts);

    // Names are not enabled again after this reset, yet the friend notice further down still fills
    // the set.
    ChatEditReset();
    EXPECT_TRUE(Names().empty());
    FriendAdd(u"Online", u"Online", FRIEND_CATEGORY_LOCAL1);  // local entries have status 1
    std::vector<uint8_t> record(104, 0);  // an answer adding "Unknown" with status 4
    record[4] = 1;
    record[8] = 1;
    // Seven letters are 14 bytes; the zeros already in the record terminate the name.
    memcpy(&record[24], u"Unknown", 14);
    memcpy(&record[64], u"Unknown", 14);
    FriendOnPosted(NET_EVENT_FRIEND, record.data(), 104);
    std::vector<uint8_t> offline(104, 0);
    offline[4] = 1;
    offline[8] = 2;
    memcpy(&offline[24], u"Gone", 8);
    memcpy(&offline[64], u"Gone", 8);
    FriendOnPosted(NET_EVENT_FRIEND, offline.data(), 104);
    std::vector<uint8_t> status(100, 0);
    memcpy(&status[16], u"Gone", 8);
    FriendOnPosted(NET_EVENT_FRIEND_PUSH, status.data(), 100);  // status 0: offline
    ChatEditSetNameSources({[] { return std::u16string(u"Me"); },
                            [](const std::function<void(const char16_t*)>& add) { add(u"Partner"); add(u"Me"); },
                            [](const std::function<void(const char16_t*)>& add) { add(u"Guildie"); }});
    ChatEditOnPosted(NET_EVENT_FRIEND_PUSH);
    // Party, then friends in id order, then the guild.
    std::vector<std::u16string> names = Names();
    // Stops the test on a wrong count, since the sort and the indexes below need all four names.
    // "Me" from the party and the offline "Gone" must both be absent.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.front(), u"Partner");
    EXPECT_EQ(names.back(), u"Guildie");
    // Sorting just the middle two keeps the check independent of the friends' ids, while the ends
    // still pin the party first and the guild last.
    std::sort(names.begin() + 1, names.end() - 1);
    EXPECT_EQ(names[1], u"Online");
    EXPECT_EQ(names[2], u"Unknown");
}

}  // namespace
