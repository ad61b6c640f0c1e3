#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Text/TextContext.h"
#include "Engine/Text/TextTestUtil.h"
#include "Tools/Content/ContentStringFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kPerFile = 8;

struct Recorder final : TextCacheWaiter {
    void OnRecord(uint32_t textId, const uint8_t* record, uint32_t) override {
        got.emplace_back(textId, TextCacheDecodeRecord(&TextGetContext()->cache, record, 0));
    }
    std::vector<std::pair<uint32_t, std::u16string>> got;
};

std::vector<uint32_t> s_downloads;
void RecordDownload(uint32_t fileId) {
    s_downloads.push_back(fileId);
}

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_downloads.clear();
        TextSetDownloadFunc(RecordDownload, kPerFile);
    }

    // Writes a language's files to disk and registers them.
    void Register(unsigned language, const ContentStringTable& table, unsigned files) {
        auto& paths = m_paths[language];
        for (unsigned i = 0; i < files; ++i) {
            const std::string path = m_folder.Path(("lang" + std::to_string(language) + "_" + std::to_string(i)).c_str());
            const std::vector<uint8_t> bytes = ContentWriteStringFile(table, i, kPerFile);
            ASSERT_TRUE(TestWriteFile(path, std::string(bytes.begin(), bytes.end())));
            paths.push_back(TestWide(path));
        }
        Publish(language);
    }
    void Publish(unsigned language) {
        for (const std::u16string& path : m_paths[language])
            m_pathPtrs[language].push_back(path.c_str());
        TextSetLanguageFiles(language, unsigned(m_pathPtrs[language].size()), m_pathPtrs[language].data());
    }
    TextCache* Cache() { return &TextGetContext()->cache; }

    TextTestContext m_text;
    TestTempFolder m_folder{"hm_text"};
    std::vector<std::u16string> m_paths[LANGUAGES];
    std::vector<const char16_t*> m_pathPtrs[LANGUAGES];
};

TEST_F(TextCacheTest, LoadsAFileOnceAndServesFromTheCache) {
    ContentStringTable table;
    table[1] = {u"one", 0};
    table[9] = {u"nine", 0};
    Register(0, table, 2);

    Recorder recorder;
    TextCacheRequest(Cache(), 0, 1, &recorder);
    TextCacheRequest(Cache(), 0, 2, &recorder);
    EXPECT_TRUE(recorder.got.empty());
    TextCachePump(Cache(), 0);  // the first step of a loading file acts at once
    ASSERT_EQ(recorder.got.size(), 2u);
    EXPECT_EQ(recorder.got[0], (std::pair<uint32_t, std::u16string>{1, u"one"}));
    EXPECT_EQ(recorder.got[1], (std::pair<uint32_t, std::u16string>{2, u""}));

    // Cached now: served by the next pump without touching the file list.
    recorder.got.clear();
    TextCacheRequest(Cache(), 0, 1, &recorder);
    EXPECT_TRUE(Cache()->loadingList.Empty());
    TextCachePump(Cache(), 16);
    ASSERT_EQ(recorder.got.size(), 1u);
    EXPECT_EQ(recorder.got[0].second, u"one");

    // The second file loads on its own request; disk paths need no download.
    TextCacheRequest(Cache(), 0, 9, &recorder);
    TextCachePump(Cache(), 16);
    EXPECT_EQ(recorder.got.back().second, u"nine");
    EXPECT_TRUE(s_downloads.empty());
}

TEST_F(TextCacheTest, MissingFileIsDownloadedOnceThenReadFromTheArchive) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());

    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x1234, path);
    m_paths[3].push_back(path);
    Publish(3);

    Recorder recorder;
    TextCacheRequest(Cache(), 3, 5, &recorder);
    TextCacheRequest(Cache(), 3, 6, &recorder);
    TextCachePump(Cache(), 0);
    TextCacheRequest(Cache(), 3, 7, &recorder);
    TextCachePump(Cache(), 1000);
    EXPECT_EQ(s_downloads, std::vector<uint32_t>{0x1234});
    EXPECT_TRUE(recorder.got.empty());
    EXPECT_TRUE(TextIsLoading());  // the file is awaited

    // The download layer stores the file; the next step of the throttle reads it.
    ContentStringTable table;
    table[5] = {u"five", 0};
    const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, kPerFile);
    HFile file = FileOpenId(0x1234, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
    HandleClose(HandleRecOf(file));
    // The stored file loads in the background; steps of the throttle poll it.
    for (int i = 0; i < 10000 && recorder.got.empty(); ++i) {
        TextCachePump(Cache(), 128);
        if (recorder.got.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(recorder.got.size(), 3u);
    // Served in the order of the file's ids.
    EXPECT_EQ(recorder.got[0], (std::pair<uint32_t, std::u16string>{5, u"five"}));
    EXPECT_EQ(recorder.got[2], (std::pair<uint32_t, std::u16string>{7, u""}));
    EXPECT_EQ(s_downloads.size(), 1u);
    EXPECT_FALSE(TextIsLoading());
}

// A string file whose download ended without it can be left out of the
// loading state (the UI's rest does): only files with a file id, never a
// path on disk.
TEST_F(TextCacheTest, AFileGivenUpNoLongerCountsAsLoading) {
    TestDefaultArchive archive;
    ASSERT_TRUE(archive.Made());
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(0x1234, path);
    m_paths[3].push_back(path);
    Publish(3);
    Recorder recorder;
    TextCacheRequest(Cache(), 3, 5, &recorder);
    TextCachePump(Cache(), 0);
    EXPECT_TRUE(TextIsLoading());
    EXPECT_TRUE(TextIsLoadingExcept([](uint32_t) { return false; }));
    EXPECT_TRUE(TextIsLoadingExcept([](uint32_t fileId) { return fileId != 0x1234; }));
    EXPECT_FALSE(TextIsLoadingExcept([](uint32_t fileId) { return fileId == 0x1234; }));
    // A file on disk that is not there yet is still waited for.
    m_paths[0].push_back(TestWide(m_folder.Path("absent")));
    Publish(0);
    TextCacheRequest(Cache(), 0, 1, &recorder);
    TextCachePump(Cache(), 0);
    EXPECT_TRUE(TextIsLoadingExcept([](uint32_t) { return true; }));
    EXPECT_TRUE(recorder.got.empty());
}

TEST_F(TextCacheTest, RetriesOnTheThrottle) {
    // Every 32 ms of its load timer for the first quarter second, then
    // every 128 ms: a file that appears is read at the next such step.
    struct Case {
        std::vector<uint32_t> before;  // pumps while the file is absent
        std::vector<uint32_t> after;   // pumps once it exists; the last one reads it
    };
    const Case kCases[] = {
        {{5}, {10, 16, 1}},
        {{5, 260}, {100, 20}},
    };
    unsigned language = 0;
    for (const Case& c : kCases) {
        const std::string file = m_folder.Path(("late" + std::to_string(language)).c_str());
        m_paths[language].push_back(TestWide(file));
        Publish(language);
        Recorder recorder;
        TextCacheRequest(Cache(), language, 3, &recorder);
        for (uint32_t elapsed : c.before)
            TextCachePump(Cache(), elapsed);
        ContentStringTable table;
        table[3] = {u"late", 0};
        const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, kPerFile);
        ASSERT_TRUE(TestWriteFile(file, std::string(bytes.begin(), bytes.end())));
        for (size_t i = 0; i < c.after.size(); ++i) {
            TextCachePump(Cache(), c.after[i]);
            EXPECT_EQ(recorder.got.size(), i + 1 == c.after.size() ? 1u : 0u) << language << " " << i;
        }
        ++language;
    }
}

TEST_F(TextCacheTest, BadRecordEndsTheLoadAndServesNothing) {
    ContentStringTable table;
    table[0] = {u"zero", 0};
    table[1] = {u"one", 0};
    std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, kPerFile);
    // The third record's length field becomes 4.
    const size_t third = bytes[0] + bytes[bytes[0]];
    bytes[third] = 4;
    bytes[third + 1] = 0;
    const std::string file = m_folder.Path("bad");
    ASSERT_TRUE(TestWriteFile(file, std::string(bytes.begin(), bytes.end())));
    m_paths[2].push_back(TestWide(file));
    Publish(2);

    Recorder recorder;
    TextCacheRequest(Cache(), 2, 0, &recorder);
    TextCachePump(Cache(), 0);
    EXPECT_TRUE(recorder.got.empty());
    EXPECT_TRUE(Cache()->loadingList.Empty());
    const auto log = m_text.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Invalid text string file data at language 2 string 2");
}

TEST_F(TextCacheTest, IdsBeyondTheFilesDecodeEmpty) {
    ContentStringTable table;
    table[1] = {u"one", 0};
    Register(0, table, 1);
    Recorder recorder;
    TextCacheRequest(Cache(), 0, kPerFile, &recorder);  // one past the last file
    TextCacheRequest(Cache(), 4, 1, &recorder);         // a language without files
    TextCacheServeReady(Cache());
    ASSERT_EQ(recorder.got.size(), 2u);
    EXPECT_EQ(recorder.got[0].second, u"");
    EXPECT_EQ(recorder.got[1].second, u"");
    EXPECT_EQ(m_text.TakeLog().size(), 2u);
}

TEST_F(TextCacheTest, EvictsNodesUnusedForMoreThanAMinute) {
    ContentStringTable table;
    for (uint32_t id = 0; id < kPerFile; ++id)
        table[id] = {u"text " + TestWide(std::to_string(id)), 0};
    Register(0, table, 1);
    Recorder recorder;
    TextCacheRequest(Cache(), 0, 0, &recorder);
    TextCachePump(Cache(), 0);
    ASSERT_EQ(Cache()->nodeCount, kPerFile);

    // The whole file was stored at clock 0; id 1 is used again at 1 ms.
    TextCachePump(Cache(), 1);
    TextCacheRequest(Cache(), 0, 1, &recorder);
    TextCachePump(Cache(), TEXT_NODE_KEEP_MS - 1);  // clock 60000: nothing is older than 60000 ms
    EXPECT_EQ(Cache()->nodeCount, kPerFile);
    TextCachePump(Cache(), 1);  // clock 60001: the nodes of clock 0 go, id 1 stays
    EXPECT_EQ(Cache()->nodeCount, 1u);
    TextCachePump(Cache(), 1);
    EXPECT_EQ(Cache()->nodeCount, 0u);
}

TEST_F(TextCacheTest, AcceptsIdsBelowNinetyNineFiles) {
    TextContext* context = TextGetContext();
    (void)context;
    std::vector<std::u16string> names(99, TestWide(m_folder.Path("absent")));
    m_paths[5] = names;
    Publish(5);
    Recorder recorder;
    TextCacheRequest(Cache(), 5, 99 * kPerFile - 1, &recorder);
    EXPECT_FALSE(Cache()->loadingList.Empty());
    TextCacheRequest(Cache(), 5, 99 * kPerFile, &recorder);
    TextCacheServeReady(Cache());
    ASSERT_EQ(recorder.got.size(), 1u);
    EXPECT_EQ(recorder.got[0].first, 99 * kPerFile);
}

}  // namespace
