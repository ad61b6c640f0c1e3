// Test folders under /tmp.
#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

TestTempFolder::TestTempFolder(const char prefix[]) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()))
        m_path = pattern;
    else
        ADD_FAILURE() << "cannot make a test folder " << pattern;
}

TestTempFolder::~TestTempFolder() {
    if (m_path.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
    EXPECT_FALSE(error) << "cannot remove " << m_path << ": " << error.message();
}
