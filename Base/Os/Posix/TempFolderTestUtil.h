// Files for tests: a folder of a test's own under /tmp, made fresh when the
// object is made and removed with everything in it when the object goes (so
// that test programs running at the same time never share or leave files),
// and whole-file reads and writes.
#pragma once

#include <string>

class TestTempFolder {
public:
    // The folder is named "/tmp/<prefix>-XXXXXX"; Made() says whether it exists.
    explicit TestTempFolder(const char prefix[] = "hm-test");
    ~TestTempFolder();
    TestTempFolder(const TestTempFolder&) = delete;
    TestTempFolder& operator=(const TestTempFolder&) = delete;

    bool Made() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    // A path inside the folder: Path() + "/" + name.
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The file's bytes; empty when it cannot be read.
std::string TestReadFile(const std::string& path);
// Replaces the file's content with bytes; false when it cannot be written.
bool TestWriteFile(const std::string& path, const std::string& bytes);
