// Damaged main archives for the repair tests.
#include "Game/Download/DnArchiveTestUtil.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/ExeArchive.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnArchive.h"

namespace {

// Header fields: the table's place and the flags.
constexpr size_t kTableOffset = 16;
constexpr size_t kFlags = 28;

// Makes the archive through the checks' open and gives its bytes.
bool MakeArchive(const std::string& folder, std::string* bytes) {
    // The folder stays set after the return, so the next DnArchiveOpenAll of the test opens the
    // spoilt file.
    DnArchiveSetFolder(TestWide(folder).c_str());
    if (!DnArchiveOpenAll(true)) {
        // A failed open has raised the reference count all the same, so it is released here too.
        DnArchiveRelease();
        return false;
    }
    bool written = true;
    for (uint32_t i = 0; i < TEST_ARCHIVE_FILES; ++i) {
        HFile file =
            FileOpenStream(DnArchiveGetMain(), TEST_ARCHIVE_FIRST_ID + i, 0, FILE_OPEN_WRITE, nullptr);
        const std::string text = "stored file " + std::to_string(i);
        // After the first failure nothing more is written, but each handle that did open is still
        // closed below.
        written = written && file && FileWrite(file, text.data(), uint32_t(text.size()));
        if (file)
            HandleClose(HandleRecOf(file));
    }
    // The last release commits and closes the archive; the bytes on disk are complete only after
    // it.
    DnArchiveRelease();
    if (!written)
        return false;
    *bytes = TestReadFile(folder + "Hm.dat");
    return bytes->size() > ARCHIVE_HEADER_BYTES;
}

}  // namespace

bool TestMakeArchiveToVerify(const std::string& folder) {
    std::string bytes;
    if (!MakeArchive(folder, &bytes))
        return false;
    auto* header = reinterpret_cast<uint8_t*>(bytes.data());
    // Or-ing the flag in keeps the header's other flags as the archive wrote them.
    BytePutLe32(header + kFlags, ByteGetLe32(header + kFlags) | ARCHIVE_HEADER_FLAG_CORRUPT);
    return TestWriteFile(folder + "Hm.dat", bytes);
}

bool TestMakeArchiveBeyondRepair(const std::string& folder) {
    std::string bytes;
    if (!MakeArchive(folder, &bytes))
        return false;
    auto* header = reinterpret_cast<uint8_t*>(bytes.data());
    // An offset of 2^40 lies far beyond the end of this small file, so no table can be read there.
    BytePutLe64(header + kTableOffset, uint64_t(1) << 40);
    // Zeros replace everything after the header, byte for byte: the file keeps its length, but a
    // scan finds no copy of the table.
    bytes.replace(ARCHIVE_HEADER_BYTES, std::string::npos, bytes.size() - ARCHIVE_HEADER_BYTES, '\0');
    return TestWriteFile(folder + "Hm.dat", bytes);
}
