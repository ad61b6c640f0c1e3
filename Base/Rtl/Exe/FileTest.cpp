#include "Base/Rtl/Exe/File.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hm_file_XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_dir = pattern;
    }
    void TearDown() override {
        FileClearArchives();
        std::string command = "rm -rf '" + m_dir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    std::u16string Path(const char* name) const {
        std::string p = m_dir + "/" + name;
        return std::u16string(p.begin(), p.end());
    }
    std::string m_dir;
};

void Put(HArchive archive, uint32_t id, uint8_t stream, const char* text) {
    HFile file = FileOpenStream(archive, id, stream, FILE_OPEN_WRITE, nullptr);
    ASSERT_TRUE(file);
    ASSERT_TRUE(FileWrite(file, text, uint32_t(strlen(text))));
    HandleClose(HandleRecOf(file));
}

TEST_F(FileTest, DefaultArchiveThenSnapshotsByIdAndPath) {
    // The read-only companion, filled first.
    HArchive snapshot =
        FileOpenArchive(Path("Hm.snapshot").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(snapshot);
    Put(snapshot, 40, 0, "from the snapshot");
    Put(snapshot, 41, 0, "shadowed");
    ASSERT_TRUE(ExeFileWaitCommitted(FileGetStore(snapshot)));
    HandleClose(HandleRecOf(snapshot));

    HArchive data = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    snapshot = FileOpenArchive(Path("Hm.snapshot").c_str(), FILE_OPEN_READONLY, nullptr, nullptr, nullptr);
    ASSERT_TRUE(data && snapshot);
    FileSetDefaultArchive(data);
    FileAddArchive(snapshot);
    HandleClose(HandleRecOf(snapshot));  // the registry keeps it open
    Put(nullptr, 41, 0, "newer");
    Put(nullptr, 41, 2, "second stream");

    struct Case {
        uint32_t id;
        uint8_t stream;
        const char* text;  // null: not found
    };
    const Case cases[] = {
        {40, 0, "from the snapshot"},
        {41, 0, "newer"},
        {41, 2, "second stream"},
        {42, 0, nullptr},
        {40, 1, nullptr},
    };
    for (const Case& c : cases) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdStreamToPath(c.id, c.stream, path);
        uint32_t error = 0;
        HFile file = FileOpen(path, FILE_OPEN_READ, &error);
        EXPECT_EQ(FileExistsId(nullptr, c.id, c.stream), c.text != nullptr);
        if (!c.text) {
            EXPECT_FALSE(file);
            EXPECT_EQ(error, FILE_ERROR_NOT_FOUND);
            continue;
        }
        ASSERT_TRUE(file) << c.id;
        uint32_t bytes;
        auto* content = static_cast<const char*>(FileLockData(file, &bytes));
        EXPECT_EQ(std::string(content, bytes), c.text);
        EXPECT_EQ(content[bytes], 0);
        EXPECT_EQ(content[bytes + 1], 0);
        FileUnlockData(file, content);
        HandleClose(HandleRecOf(file));
    }
    uint32_t low, high;
    EXPECT_TRUE(FileGetIdRange(nullptr, 40, &low, &high));
    EXPECT_EQ(low, 40u);
    EXPECT_TRUE(FileDelete(nullptr, 41));
    EXPECT_TRUE(FileExistsId(nullptr, 41, 0));  // the snapshot still has it
    uint32_t error;
    EXPECT_FALSE(FileOpen(u"relative/name", FILE_OPEN_READ, &error));
    EXPECT_EQ(error, FILE_ERROR_BAD_PATH);
    HandleClose(HandleRecOf(data));
}

}  // namespace

namespace {

off_t DiskLength(const std::u16string& path) {
    std::string native(path.begin(), path.end());
    FILE* f = fopen(native.c_str(), "rb");
    if (!f)
        return -1;
    fseek(f, 0, SEEK_END);
    off_t length = ftell(f);
    fclose(f);
    return length;
}

TEST_F(FileTest, StandaloneFilesFollowTheirContent) {
    std::u16string path = Path("Prefs.ini");
    struct Step {
        const char* text;
        uint32_t flags;
    };
    const Step steps[] = {
        {"first version", FILE_OPEN_WRITE | FILE_OPEN_RESIZE},
        {"short", FILE_OPEN_WRITE | FILE_OPEN_RESIZE},
        {"a much longer third version", FILE_OPEN_WRITE | FILE_OPEN_RESIZE},
        {"tiny", FILE_OPEN_WRITE},  // without resize the length follows at close
    };
    for (const Step& step : steps) {
        HFile file = FileOpen(path.c_str(), step.flags | FILE_OPEN_READ, nullptr);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, step.text, uint32_t(strlen(step.text))));
        uint32_t bytes;
        auto* content = static_cast<const char*>(FileLockData(file, &bytes));
        EXPECT_EQ(std::string(content, bytes), step.text);
        FileUnlockData(file, content);
        // A second handle shares the content.
        HFile other = FileOpen(path.c_str(), FILE_OPEN_READ, nullptr);
        ASSERT_TRUE(other);
        HandleClose(HandleRecOf(other));
        HandleClose(HandleRecOf(file));
        EXPECT_EQ(DiskLength(path), off_t(strlen(step.text)));
    }
    HFile file = FileOpen(path.c_str(), FILE_OPEN_READ, nullptr);
    uint32_t bytes;
    auto* content = static_cast<const char*>(FileLockData(file, &bytes));
    EXPECT_EQ(std::string(content, bytes), "tiny");
    FileUnlockData(file, content);

    // Open as a disk file: not also an archive, and the reverse.
    uint32_t error = 0;
    EXPECT_FALSE(FileOpenArchive(path.c_str(), FILE_OPEN_WRITE, &error, nullptr, nullptr));
    EXPECT_EQ(error, FILE_ERROR_IN_USE);
    HandleClose(HandleRecOf(file));
    HArchive archive = FileOpenArchive(Path("Hm.dat").c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(archive);
    EXPECT_FALSE(FileOpen(Path("Hm.dat").c_str(), FILE_OPEN_READ, &error));
    EXPECT_EQ(error, FILE_ERROR_IN_USE);
    HandleClose(HandleRecOf(archive));
}

}  // namespace
