#include "Base/Rtl/Exe/FileTestUtil.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/StrTestUtil.h"

TestDefaultArchive::TestDefaultArchive(const char prefix[]) : m_folder(prefix) {
    if (!m_folder.Made())
        return;
    HArchive archive =
        FileOpenArchive(TestWide(m_folder.Path("Hm.dat")).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (!archive)
        return;
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));  // the registry keeps it open
    m_made = true;
}

TestDefaultArchive::~TestDefaultArchive() {
    if (m_made)
        FileSetDefaultArchive(nullptr);
}
