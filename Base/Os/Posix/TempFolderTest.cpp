/*
 * Checks that two live folders with the same prefix get different paths under /tmp, open to their
 * owner alone, and that a folder holding a sub-folder and a file is gone once its object leaves
 * scope.
 */
#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

TEST(TestTempFolder, EachIsFreshAndGoesWithItsContent) {
    std::string kept;
    {
        TestTempFolder a("hm-tempfolder"), b("hm-tempfolder");
        ASSERT_TRUE(a.Made() && b.Made());
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_EQ(a.Path().rfind("/tmp/hm-tempfolder-", 0), 0u);
        EXPECT_EQ(a.Path("x.bin"), a.Path() + "/x.bin");
        struct stat info;
        ASSERT_EQ(stat(a.Path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);  // only this user's
        ASSERT_EQ(mkdir(a.Path("sub").c_str(), 0700), 0);
        std::ofstream(a.Path("sub/file")) << "text";
        // Copied out because a, and the path it holds, end with this block.
        kept = a.Path();
    }
    EXPECT_NE(access(kept.c_str(), F_OK), 0);
}
