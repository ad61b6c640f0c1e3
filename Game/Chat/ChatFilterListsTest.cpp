// The chat's word lists: matching rules, the player's file and its re-reads,
// and the server's lists.
#include "Game/Chat/ChatFilterLists.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Str.h"

namespace {

ChatFilterList MakeList(std::initializer_list<std::pair<char16_t, std::u16string>> entries) {
    ChatFilterList list;
    list.units.clear();
    for (const auto& [mode, word] : entries) {
        list.units.push_back(mode);
        list.units.insert(list.units.end(), word.begin(), word.end());
        list.units.push_back(0);
    }
    list.units.push_back(0);
    return list;
}

std::u16string Filtered(const std::u16string& text, const ChatFilterList& list, bool censor, bool* hit) {
    std::u16string buffer = text;
    buffer.push_back(0);
    *hit = ChatFilterApply(buffer.data(), list, censor);
    return std::u16string(buffer.c_str());
}

TEST(ChatFilterApply, MatchesAsTheListSays) {
    struct Case {
        char16_t mode;
        bool censor;
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u'w', false, u"a bad day", u""},
        {u'w', false, u"bad.", u""},
        {u'w', false, u"badge", u"badge"},
        {u'a', true, u"Badge bad", u"---ge bad"},  // first occurrence only, ASCII case ignored
        {u'w', true, u"badly bad", u"badly bad"},  // the first occurrence decides
        {u'w', true, u"<bad>", u"<--->"},
        {u'a', false, u"", u""},
    };
    for (const Case& c : cases) {
        bool hit = false;
        const std::u16string out = Filtered(c.text, MakeList({{c.mode, u"bad"}}), c.censor, &hit);
        EXPECT_EQ(out, std::u16string(c.expected)) << std::string(c.text, c.text + StrLen(c.text));
        EXPECT_EQ(hit, !c.censor && out.empty() && c.text[0]);
    }
    bool hit = true;
    EXPECT_EQ(Filtered(u"one two", MakeList({{u'a', u"one"}, {u'a', u"two"}}), true, &hit), u"--- ---");
    EXPECT_FALSE(hit);
}

// The sources of the filter under test: a folder, a server profile and a clock.
TestTempFolder* s_folder;
std::u16string s_folderPath;
bool s_serverPresent;
uint32_t s_now;

unsigned s_looks;  // times the filter looked for the player's file
const char16_t* Folder() {
    ++s_looks;
    return s_folderPath.c_str();
}
bool ServerPresent() {
    return s_serverPresent;
}
void ServerPath(char16_t out[]) {
    const std::u16string path = s_folderPath + u"server.ini";
    StrCopy(out, path.c_str(), 260);
}
uint32_t Now() {
    return s_now;
}
const ChatFilterSources kSources = {Folder, ServerPresent, ServerPath, Now};

class ChatFilterTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_folder = &m_folder;
        s_folderPath = std::u16string(m_folder.Path().begin(), m_folder.Path().end()) + u"/";
        s_serverPresent = false;
        s_now = 5000;
        ChatFilterSetSources(&kSources);
    }
    void TearDown() override { ChatFilterSetSources(nullptr); }

    // Writes a profile with a distinct modification time, so that a rewrite
    // in the same instant still counts as newer.
    void Write(const std::string& name, const std::string& body, long stampSeconds) {
        const std::string path = m_folder.Path(name);
        ASSERT_TRUE(TestWriteFile(path, body));
        const struct timespec times[2] = {{stampSeconds, 0}, {stampSeconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    std::u16string Filter(const std::u16string& text, uint32_t level) {
        std::u16string buffer = text;
        buffer.push_back(0);
        ChatFilterText(buffer.data(), level);
        return std::u16string(buffer.c_str());
    }

    TestTempFolder m_folder{"hm-chatfilter"};
};

TEST_F(ChatFilterTextTest, ThePlayersFileIsReadAgainOnlyAfterASecondAndOnlyWhenNewer) {
    ASSERT_TRUE(m_folder.Made());
    EXPECT_EQ(Filter(u"plain words", 0), u"plain words");  // no file yet
    Write("ChatFilter.ini", "[ChatFilter]\nplain=\nnasty=Suppress,Word\nodd=Other\n", 1000);
    // Without a file the folder is looked at once a second too.
    EXPECT_EQ(Filter(u"plain words", 0), u"plain words");
    s_now += CHAT_FILTER_RECHECK_MS;
    EXPECT_EQ(Filter(u"plain words", 0), u"----- words");
    EXPECT_EQ(Filter(u"so nasty!", 0), u"so nasty!");  // "!" ends no whole word
    EXPECT_EQ(Filter(u"so nasty.", 0), u"");
    EXPECT_EQ(Filter(u"odd", 0), u"odd");  // an unknown kind drops the key

    Write("ChatFilter.ini", "[ChatFilter]\nwords=\n", 2000);
    s_now += CHAT_FILTER_RECHECK_MS - 1;
    EXPECT_EQ(Filter(u"plain words", 0), u"----- words");  // looked at less than a second ago
    s_now += 1;
    EXPECT_EQ(Filter(u"plain words", 0), u"plain -----");
    // An older stamp is not read again; a missing file keeps the lists in force.
    Write("ChatFilter.ini", "[ChatFilter]\nplain=\n", 1500);
    s_now += CHAT_FILTER_RECHECK_MS;
    EXPECT_EQ(Filter(u"plain words", 0), u"plain -----");
    ASSERT_EQ(remove(m_folder.Path("ChatFilter.ini").c_str()), 0);
    s_now += CHAT_FILTER_RECHECK_MS;
    EXPECT_EQ(Filter(u"plain words", 0), u"plain -----");
}

TEST_F(ChatFilterTextTest, AMissingFileIsLookedForOnceASecond) {
    s_looks = 0;
    for (int i = 0; i < 100; ++i) {
        Filter(u"a line", 0);
        s_now += 9;  // 100 lines in 0.9 s
    }
    EXPECT_EQ(s_looks, 1u);
    s_now += 100;
    Filter(u"a line", 0);
    EXPECT_EQ(s_looks, 2u);
}

TEST_F(ChatFilterTextTest, TheServersListsWaitForItsProfileAndAreReadOnce) {
    Write("server.ini", "[Motd]\nx=1\n[ChatFilter]\nspoiler=Suppress\ngrief=Censor,Word\n", 1000);
    // Level 0 never applies them; before the profile has arrived nothing is read.
    EXPECT_EQ(Filter(u"a spoiler", 2), u"a spoiler");
    s_serverPresent = true;
    EXPECT_EQ(Filter(u"a spoiler", 0), u"a spoiler");
    EXPECT_EQ(Filter(u"a spoiler", 2), u"");
    EXPECT_EQ(Filter(u"no grief here", 7), u"no ----- here");  // a level above 3 still applies them
    Write("server.ini", "[ChatFilter]\n", 3000);
    EXPECT_EQ(Filter(u"a spoiler", 1), u"");  // read once per run
}

TEST_F(ChatFilterTextTest, AnUnreadableServerProfileLeavesItsListsEmpty) {
    s_serverPresent = true;  // the file itself is missing
    EXPECT_EQ(Filter(u"anything at all", 2), u"anything at all");
}

}  // namespace
