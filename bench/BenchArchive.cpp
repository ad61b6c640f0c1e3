/*
 * Puts an archive file into a fresh temporary folder, opens it as the process's default archive,
 * and undoes this in the destructor. Every way of opening runs MakeFolder first, since it sets the
 * path, then fills the file if there is content, then calls Use; the && chain stops at the first
 * failure. The free functions at the end read art and text from the checkout.
 */
#include "BenchArchive.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Tools/Content/ContentArt.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

// The default is cleared before its file goes, and the file goes before the folder because rmdir
// removes only empty folders. Each step checks its own member, so an opening that failed halfway
// still has its folder removed.
BenchArchive::~BenchArchive() {
    if (m_set)
        FileSetDefaultArchive(nullptr);
    if (!m_path.empty())
        std::remove(m_path.c_str());
    if (!m_folder.empty())
        rmdir(m_folder.c_str());
}

bool BenchArchive::MakeFolder(std::string* error) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char folder[] = "/tmp/hm-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        *error = "no scratch folder";
        return false;
    }
    m_folder = folder;
    m_path = m_folder + "/Bench.dat";
    return true;
}

bool BenchArchive::Use(uint32_t flags, std::string* error) {
    // Widening byte by byte is enough because the path is plain ASCII.
    const std::u16string wide(m_path.begin(), m_path.end());
    HArchive archive = FileOpenArchive(wide.c_str(), flags, nullptr, nullptr, nullptr);
    if (!archive) {
        *error = "cannot open " + m_path;
        return false;
    }
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));  // the registry keeps it open
    m_set = true;
    return true;
}

bool BenchArchive::Open(const ContentFileSet& files, bool writable, std::string* error) {
    return MakeFolder(error) && ContentWriteArchive(files, m_path, error) &&
           Use(writable ? FILE_OPEN_READ | FILE_OPEN_WRITE : FILE_OPEN_READ | FILE_OPEN_READONLY, error);
}

bool BenchArchive::OpenKit(std::string* error) {
    // Writable as the client's is: the model loader stores the streams it
    // converts (the pre-game figure's) beside the files.
    return MakeFolder(error) && ContentBuildArchive(HM_SOURCE_DIR, m_path, nullptr, error) &&
           Use(FILE_OPEN_READ | FILE_OPEN_WRITE, error);
}

bool BenchArchive::OpenEmpty(std::string* error) {
    return MakeFolder(error) && Use(FILE_OPEN_WRITE, error);
}

bool BenchKitArt(ContentFileSet* files, bool withIcons, std::string* error) {
    std::vector<ContentArt> arts;
    if (!ContentReadArtSources(HM_SOURCE_DIR, &arts, error))
        return false;
    // Entries are added to what the caller's set already holds, and an art with the same file id
    // replaces the earlier one.
    for (const ContentArt& art : arts)
        if (withIcons || !art.icon)
            (*files)[art.fileId] = ContentWriteArt(art);
    return true;
}

// A file that cannot be opened gives an empty string, not an error.
std::string BenchReadSource(const std::string& path) {
    std::ifstream in(std::string(HM_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
