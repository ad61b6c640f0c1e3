/*
 * Opens an archive and makes it the default for as long as a test object lives. Both classes go
 * through SetDefault and differ only in where the path comes from; each destructor clears the
 * default only if its own constructor set one.
 */
#include "Base/Rtl/Exe/FileTestUtil.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/StrTestUtil.h"

namespace {

bool SetDefault(const std::string& path, uint32_t flags) {
    HArchive archive = FileOpenArchive(TestWide(path).c_str(), flags, nullptr, nullptr, nullptr);
    if (!archive)
        return false;
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));  // the registry keeps it open
    return true;
}

}  // namespace

TestDefaultArchive::TestDefaultArchive(const char prefix[]) : m_folder(prefix) {
    // Without the folder, && skips the open.
    m_made = m_folder.Made() && SetDefault(m_folder.Path("Hm.dat"), FILE_OPEN_WRITE);
}

TestDefaultArchive::~TestDefaultArchive() {
    if (m_made)
        FileSetDefaultArchive(nullptr);
}

TestDefaultArchiveFile::TestDefaultArchiveFile(const std::string& path, uint32_t flags)
    : m_made(SetDefault(path, flags)) {}

TestDefaultArchiveFile::~TestDefaultArchiveFile() {
    if (m_made)
        FileSetDefaultArchive(nullptr);
}
