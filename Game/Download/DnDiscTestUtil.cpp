/*
 * Builds the fake disc from a real folder and real archives, so the installation reads it as it
 * would a mounted one. Archive paths come from DnDiscArchivePath, which keeps the test's file
 * names in step with the installer's.
 */
#include "Game/Download/DnDiscTestUtil.h"

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnDisc.h"

#include <sys/stat.h>

#include <vector>

TestDisc::TestDisc() {
    m_made = m_folder.Made() && mkdir(Source().c_str(), 0700) == 0;
}

bool TestDisc::Describe(const std::string& text) const {
    return TestWriteFile(m_folder.Path("CDROM.ini"), text);
}

bool TestDisc::Burn(uint32_t disc, const std::map<uint32_t, std::string>& files) const {
    ExeFileArchive* archive = ExeFileArchiveOpen(TestWide(DnDiscArchivePath(Source(), disc)).c_str(),
                                                 FILE_OPEN_READ | FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (!archive)
        return false;
    bool written = true;
    // After a failed write the remaining ones are skipped, but control still reaches the release
    // below, so the archive is not leaked.
    for (const auto& [id, content] : files)
        written = written && ExeFileWrite(archive, id, 0, content.data(), uint32_t(content.size()), 0);
    written = written && ExeFileWaitCommitted(archive);
    ExeFileArchiveRelease(archive);
    return written;
}

bool TestDisc::Damage(uint32_t disc, uint32_t fileId) const {
    const std::string path = DnDiscArchivePath(Source(), disc);
    ExeFileArchive* archive =
        ExeFileArchiveOpen(TestWide(path).c_str(), FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr, nullptr, nullptr);
    if (!archive)
        return false;
    std::vector<ExeArchiveFileRecord> files;
    ExeFileListFiles(archive, &files);
    ExeFileArchiveRelease(archive);
    std::string image = TestReadFile(path);
    for (const ExeArchiveFileRecord& r : files) {
        // An empty file has no stored byte to spoil, and the offset must lie inside the image just
        // read.
        if (r.lowestFileId == fileId && r.stream == 0 && r.bytes && r.offset < image.size()) {
            // Flipping one bit changes the byte whatever it was: 0x41 becomes 0x01.
            image[size_t(r.offset)] ^= 0x40;
            return TestWriteFile(path, image);
        }
    }
    return false;
}

std::string TestStoredFile(ExeFileArchive* archive, uint32_t fileId) {
    std::vector<uint8_t> content;
    // A file that fails its check gives the same text as one that is absent.
    if (ExeFileRead(archive, fileId, 0, &content) != EXE_FILE_READ_OK)
        return "<missing>";
    return std::string(content.begin(), content.end());
}
