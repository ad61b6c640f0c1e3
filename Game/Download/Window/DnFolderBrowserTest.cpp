// The folder browser's listing, its answers to commands, and its window
// driven by scripted input through a presenter that replays one input batch
// per pump and reports a closed window at the end.
#include "Game/Download/Window/DnFolderBrowser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Game/Download/Window/DnSplash.h"
#include "Game/Download/Window/DnPresenterTestUtil.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

std::deque<std::vector<DnInput>> s_script;

// The members are set by position: open, show, pump, close, screen. Opening succeeds every time,
// pictures are dropped, and the null screen leaves the display's size and scale unknown.
const DnPresenter kScripted = {
    [](const char*, uint32_t, uint32_t) { return true; },
    [](const std::vector<uint8_t>&, uint32_t, uint32_t) {},
    [](std::vector<DnInput>* input, uint32_t) {
        if (s_script.empty())
            return false;  // the player closed the window
        *input = s_script.front();
        s_script.pop_front();
        return true;
    },
    [] {},
    nullptr,
};

TEST(DnFolderBrowserTest, ListsVisibleSubFoldersSorted) {
    TestTempFolder folder("hm-browse");
    // Made out of order and with one dot name, so that both the sorting and the hiding show in the
    // result.
    for (const char* name : {"b", "a", ".hidden"})
        ASSERT_EQ(mkdir(folder.Path(name).c_str(), 0755), 0);
    // A plain file must not be listed as a folder.
    ASSERT_TRUE(TestWriteFile(folder.Path("file"), "x"));
    EXPECT_EQ(DnBrowseSubFolders(folder.Path()), (std::vector<std::string>{"a", "b"}));
    // A folder that cannot be read gives an empty list.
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
    // The rows at "/" hold the edge cases: its parent is itself, and joining a name gives
    // "/games", not "//games". With two sub-folders, DN_BROWSE_FIRST_FOLDER + 2 is one past the
    // last entry and leaves the folder as it was.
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
        // Both start out true, so a command that does not write them fails the rows expecting
        // false.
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
    // Twelve folders exceed DN_BROWSE_FOLDERS (8): ids 16 to 23 get a control and 24 does not.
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

TEST(DnFolderBrowserTest, WindowAnswersScriptedInput) {
    TestTempFolder base("hm-browse");
    ASSERT_TRUE(base.Made());
    for (const char* name : {"a", "b"})
        ASSERT_EQ(mkdir(base.Path(name).c_str(), 0755), 0);
    const std::string parent = base.Path().substr(0, base.Path().rfind('/'));
    const std::vector<DnInput> enter = {{DN_INPUT_KEY_DOWN, DN_KEY_ENTER, false, 0, 0},
                                        {DN_INPUT_KEY_UP, DN_KEY_ENTER, false, 0, 0}};
    // Press and release at one point travel in a single batch, so one pump delivers the whole
    // click.
    auto click = [](int32_t x, int32_t y) {
        return std::vector<DnInput>{{DN_INPUT_MOUSE_DOWN, 0, false, x, y}, {DN_INPUT_MOUSE_UP, 0, false, x, y}};
    };
    struct Case {
        const char* name;
        std::string proposal;
        std::vector<std::vector<DnInput>> script;
        bool chosen;
        std::string folder;
    };
    // A proposal ends in the game's folder, and browsing starts in the folder holding it. The
    // points depend on the layout: (100, 76) is the parent's row, (100, 100) the first sub-folder
    // and (450, 106) "Cancel". Without a choice the proposal must come back unchanged.
    const Case kCases[] = {
        {"Enter takes the proposal's folder", base.Path("Hollowmere"), {enter}, true, base.Path("Hollowmere")},
        {"a missing folder starts at the nearest that exists", base.Path("gone/deeper/Hollowmere"), {enter},
         true, base.Path("Hollowmere")},
        {"into the first sub-folder", base.Path("Hollowmere"), {click(100, 100), enter}, true,
         base.Path("a/Hollowmere")},
        {"up to the parent", base.Path("Hollowmere"), {click(100, 76), enter}, true, parent + "/Hollowmere"},
        {"Cancel", base.Path("Hollowmere"), {click(450, 106)}, false, base.Path("Hollowmere")},
        {"closing the window", base.Path("Hollowmere"), {}, false, base.Path("Hollowmere")},
    };
    DnSetTestPresenter(&kScripted);
    for (const Case& c : kCases) {
        // Replaces whatever batches the case before left unread.
        s_script.assign(c.script.begin(), c.script.end());
        std::string folder = c.proposal;
        EXPECT_EQ(DnBrowseFolder(&folder), c.chosen) << c.name;
        EXPECT_EQ(folder, c.folder) << c.name;
        EXPECT_EQ(DnWindowCount(), 0u) << c.name;
    }
    DnSetTestPresenter(nullptr);
}

}  // namespace
