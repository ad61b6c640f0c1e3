// The program's folder, where the error log and a relative crash folder lie
// until the program names an error folder of its own.
#include "Base/Os/Posix/Exe/ErrDump/EdReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The real file's folder when the buffer holds its whole path; "." when the
// path may have been cut (a cut path would name another folder).
TEST(ErrProgramFolder, IsTheProgramFilesFolderOrTheCurrentOne) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    const size_t length = program.string().size();
    struct Case {
        size_t bytes;
        std::string folder;
    };
    const Case cases[] = {
        {4096, program.parent_path().string()},
        {length + 2, program.parent_path().string()},
        {length + 1, "."},  // fills the buffer: may be cut
        {4, "."},
        {2, "."},
        {1, ""},
    };
    for (const Case& c : cases) {
        std::vector<char> folder(c.bytes + 8, 'x');
        ErrProgramFolder(folder.data(), c.bytes);
        EXPECT_EQ(std::string(folder.data()), c.folder) << c.bytes;
        EXPECT_EQ(folder[c.bytes], 'x') << c.bytes;  // nothing past the buffer
    }
}

}  // namespace
