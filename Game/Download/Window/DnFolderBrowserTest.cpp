// The folder browser's listing and its answers to commands.
#include "Game/Download/Window/DnFolderBrowser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Base/Os/Posix/TempFolderTestUtil.h"

namespace {

TEST(DnFolderBrowserTest, ListsVisibleSubFoldersSorted) {
    TestTempFolder folder("hm-browse");
    for (const char* name : {"b", "a", ".hidden"})
        ASSERT_EQ(mkdir(folder.Path(name).c_str(), 0755), 0);
    ASSERT_TRUE(TestWriteFile(folder.Path("file"), "x"));
    EXPECT_EQ(DnBrowseSubFolders(folder.Path()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(DnBrowseSubFolders(folder.Path("missing")).empty());
}

TEST(DnFolderBrowserTest, CommandsStepThroughFoldersAndChoose) {
    const std::vector<std::string> subs = {"games", "work"};
    struct Case {
        const char* folder;
        uint32_t command;
        const char* result;
        bool done, chosen;
    };
    const Case kCases[] = {
        {"/home/p", DN_BROWSE_PARENT, "/home", false, false},
        {"/home", DN_BROWSE_PARENT, "/", false, false},
        {"/", DN_BROWSE_PARENT, "/", false, false},
        {"/home/p", DN_BROWSE_FIRST_FOLDER + 1, "/home/p/work", false, false},
        {"/", DN_BROWSE_FIRST_FOLDER, "/games", false, false},
        {"/home/p", DN_BROWSE_FIRST_FOLDER + 2, "/home/p", false, false},  // no such entry
        {"/home/p", DN_BROWSE_OK, "/home/p/Hollowmere", true, true},
        {"/", DN_BROWSE_OK, "/Hollowmere", true, true},
        {"/home/p", DN_BROWSE_CANCEL, "/home/p", true, false},
    };
    for (const Case& c : kCases) {
        bool done = true, chosen = true;
        EXPECT_EQ(DnBrowseCommand(c.folder, subs, c.command, "Hollowmere", &done, &chosen), c.result)
            << c.folder << " " << c.command;
        EXPECT_EQ(done, c.done) << c.folder << " " << c.command;
        EXPECT_EQ(chosen, c.chosen) << c.folder << " " << c.command;
    }
}

TEST(DnFolderBrowserTest, LayoutListsAtMostEightFolders) {
    CDnDlgWindow window(512, 360, 512, 360);
    std::vector<std::string> subs;
    for (int i = 0; i < 12; ++i)
        subs.push_back("f" + std::to_string(i));
    DnBrowseLayout(&window, "/x", subs);
    EXPECT_NE(window.FindId(DN_BROWSE_FIRST_FOLDER + 7), nullptr);
    EXPECT_EQ(window.FindId(DN_BROWSE_FIRST_FOLDER + 8), nullptr);
    // "OK" has the focus, so Enter chooses the folder shown.
    const DnControl* ok = window.FindId(DN_BROWSE_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->flags & DN_CTL_FOCUSED);
}

}  // namespace
