// A fake installation disc in a test folder, as the drive shows a mounted
// disc: the description "CDROM.ini" at its top and the disc's archive in
// the "Data" folder below it, the folder the registry's "CD" names.
#pragma once

#include "Base/Os/Posix/TempFolderTestUtil.h"

#include <cstdint>
#include <map>
#include <string>

struct ExeFileArchive;

class TestDisc {
public:
    TestDisc();
    bool Made() const { return m_made; }
    std::string Source() const { return m_folder.Path("Data"); }
    std::string Path(const std::string& name) const { return m_folder.Path(name); }
    // Replaces the description's bytes.
    bool Describe(const std::string& text) const;
    // Writes disc i's archive with the files (file id → content).
    bool Burn(uint32_t disc, const std::map<uint32_t, std::string>& files) const;
    // Spoils a byte of file fileId's stored data in disc i's archive, as a
    // scratched disc would, so that the file fails its check when read.
    bool Damage(uint32_t disc, uint32_t fileId) const;

private:
    TestTempFolder m_folder{"hm-disc"};
    bool m_made = false;
};

// A stored file's content, or "<missing>".
std::string TestStoredFile(ExeFileArchive* archive, uint32_t fileId);
