// A data archive of a benchmark run's own, in a scratch folder, set as the
// default archive while it lives and removed at the end.
#pragma once

#include "Tools/Content/ContentArchive.h"

#include <string>

class BenchArchive {
public:
    BenchArchive() = default;
    BenchArchive(const BenchArchive&) = delete;
    BenchArchive& operator=(const BenchArchive&) = delete;
    ~BenchArchive();

    // An archive holding exactly these files; writable when the measured
    // code stores streams beside them (the model loader does).
    bool Open(const ContentFileSet& files, bool writable, std::string* error);
    // The whole content archive built from the kit's sources in the checkout,
    // writable.
    bool OpenKit(std::string* error);
    // An empty writable archive: what is asked of it is found missing.
    bool OpenEmpty(std::string* error);

private:
    bool MakeFolder(std::string* error);
    bool Use(uint32_t flags, std::string* error);

    std::string m_folder, m_path;
    bool m_set = false;
};

// The kit's art files from the checkout's art sources, by file id; icons
// only when asked.
bool BenchKitArt(ContentFileSet* files, bool withIcons, std::string* error);

// The text of a file of the checkout, by its path under the root.
std::string BenchReadSource(const std::string& path);
