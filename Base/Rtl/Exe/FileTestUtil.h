// A main archive of a test's own, as the client's start-up leaves it: "Hm.dat"
// in a fresh test folder, set as the default archive of file opens by id
// (the registry keeps it open). The default is cleared when the object goes,
// so that no later test reads from a removed folder.
#pragma once

#include <cstdint>
#include <string>

#include "Base/Os/Posix/TempFolderTestUtil.h"

class TestDefaultArchive {
public:
    explicit TestDefaultArchive(const char prefix[] = "hm-archive");
    ~TestDefaultArchive();
    TestDefaultArchive(const TestDefaultArchive&) = delete;
    TestDefaultArchive& operator=(const TestDefaultArchive&) = delete;

    // Whether the archive was made and set as the default.
    bool Made() const { return m_made; }

private:
    TestTempFolder m_folder;
    bool m_made = false;
};

// An archive file that exists (a built content archive, say), opened with the
// flags (FILE_OPEN_*) and set as the default archive until the object goes.
class TestDefaultArchiveFile {
public:
    TestDefaultArchiveFile(const std::string& path, uint32_t flags);
    ~TestDefaultArchiveFile();
    TestDefaultArchiveFile(const TestDefaultArchiveFile&) = delete;
    TestDefaultArchiveFile& operator=(const TestDefaultArchiveFile&) = delete;

    // Whether the archive was opened and set as the default.
    bool Made() const { return m_made; }

private:
    bool m_made = false;
};
