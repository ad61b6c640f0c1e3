// Test folders under /tmp and whole-file reads and writes.
#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

TestTempFolder::TestTempFolder(const char prefix[]) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    // mkdtemp writes the unique name over the six X's in place, so pattern is the real path only
    // after it succeeds. On failure m_path stays empty, which Made() and the destructor read as no
    // folder.
    if (mkdtemp(pattern.data()))
        m_path = pattern;
    else
        ADD_FAILURE() << "cannot make a test folder " << pattern;
}

TestTempFolder::~TestTempFolder() {
    if (m_path.empty())
        return;
    // With an error_code remove_all reports a failed removal here instead of throwing, and an
    // exception leaving a destructor would end the test program.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
    EXPECT_FALSE(error) << "cannot remove " << m_path << ": " << error.message();
}

std::string TestReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TestWriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}
