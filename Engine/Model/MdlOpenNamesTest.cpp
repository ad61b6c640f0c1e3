// The files a model may open: a model read by file id (every downloaded
// model) opens only stored files, whatever names its texture, material,
// sound and spawn lists carry; a folder of bait files is watched for opens
// while such models are built, drawn, played and asked to spawn.
#include "Engine/Model/MdlInstInt.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Engine/Model/MdlTexture.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

const char* const kBait[] = {"skin.dds", "shine.omat", "chime.wav", "child.mdl"};

// The names of the files opened in a folder since the watch began (or since
// the last call).
class OpenWatch {
public:
    explicit OpenWatch(const std::string& folder) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, folder.c_str(), IN_OPEN);
    }
    ~OpenWatch() {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Watching() const { return m_fd >= 0 && m_watch >= 0; }
    std::vector<std::string> Opened() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (ssize_t got; (got = read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len)
                    names.emplace_back(e->name);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        return names;
    }

private:
    int m_fd = -1, m_watch = -1;
};

// Runs in the bait folder, so that relative names would find the bait too.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) {
        m_saved = getcwd(nullptr, 0);
        m_moved = chdir(folder.c_str()) == 0;
    }
    ~WorkingFolder() {
        if (m_saved && chdir(m_saved) != 0)
            ADD_FAILURE() << "could not return to " << m_saved;
        free(m_saved);
    }
    bool Moved() const { return m_moved; }

private:
    char* m_saved = nullptr;
    bool m_moved = false;
};

class MdlOpenNamesTest : public MdlInstTest {
protected:
    void SetUp() override {
        MdlInstTest::SetUp();
        ASSERT_TRUE(m_bait.Made());
        for (const char* name : kBait)
            ASSERT_TRUE(TestWriteFile(m_bait.Path(name), "bait"));
    }
    // The name of a bait file as a model would list it.
    std::u16string Name(const char* file, bool absolute) const {
        return TestWide(absolute ? m_bait.Path(file) : std::string(file));
    }

    TestTempFolder m_bait{"hm-mdlnames"};
};

TEST_F(MdlOpenNamesTest, TheWatchSeesAnOpenOfTheBait) {
    OpenWatch watch(m_bait.Path());
    ASSERT_TRUE(watch.Watching());
    HFile file = FileOpen(Name("skin.dds", true).c_str(), FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr);
    ASSERT_NE(file, nullptr);
    HandleClose(HandleRecOf(file));
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{"skin.dds"});
}

TEST_F(MdlOpenNamesTest, AModelReadByFileIdOpensNoFileItNamesOnDisk) {
    WorkingFolder here(m_bait.Path());
    ASSERT_TRUE(here.Moved());
    for (const bool absolute : {true, false}) {
        SCOPED_TRACE(absolute ? "absolute names" : "relative names");
        OpenWatch watch(m_bait.Path());
        ASSERT_TRUE(watch.Watching());
        MdlTestSounds().played.clear();

        // The arm: a texture, an ambient sound and a sound event, and a spawn list.
        ContentModel arm = TestModelFixture("inst_arm");
        arm.fileId = absolute ? 0x100a10 : 0x100a20;
        arm.textures = {Name("skin.dds", absolute)};
        arm.sounds = {Name("chime.wav", absolute), Name("chime.wav", absolute)};
        arm.spawnFiles = {Name("child.mdl", absolute)};
        const std::u16string armPath = StoreModel(arm);
        HModel armModel = ModelCreateSimple(armPath.c_str(), {0, 0, 0});
        ASSERT_EQ(ModelIsReady(armModel), 1);
        ModelPlaySequence(armModel, 0, MDL_PLAY_NO_FADE);
        for (int frame = 0; frame < 90; ++frame)
            Update(armModel, 1.0f / 60);
        MdlSpawn(MdlLookup(armModel), 0, 0, 0, false);

        // The shiny box: a binary material named by its material list.
        ContentModel shiny = TestModelFixture("shiny");
        shiny.fileId = absolute ? 0x100a11 : 0x100a21;
        shiny.textures = {Name("skin.dds", absolute), MdlTestIdPath(0x100101)};
        shiny.materialFiles = {Name("shine.omat", absolute)};
        const std::u16string shinyPath = StoreModel(shiny);
        HModel shinyModel = ModelCreateSimple(shinyPath.c_str(), {0, 0, 0});
        ASSERT_EQ(ModelIsReady(shinyModel), 1);
        Update(shinyModel, 1.0f / 60);

        EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
        for (const MdlSoundRecord& r : MdlTestSounds().played)
            EXPECT_NE(FileIdFromPath(r.path.c_str()), 0u) << "a sound played by its disk name";
        EXPECT_TRUE(Logged("not a stored file"));
        ModelClose(shinyModel);
        ModelClose(armModel);
    }
}

}  // namespace
