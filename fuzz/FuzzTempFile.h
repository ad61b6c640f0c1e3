// Files of a fuzz target's own: made under $TMPDIR (/tmp when it is unset)
// with mkstemps and mkdtemp, so that no other user can have put a file or a
// link at the name first, and removed when the target ends.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<std::string>& FuzzTempPaths() {
    static std::vector<std::string> s_paths;
    return s_paths;
}

inline void FuzzTempRemoveAll() {
    // Files first, then the folders they were in (made before them).
    for (auto it = FuzzTempPaths().rbegin(); it != FuzzTempPaths().rend(); ++it)
        if (unlink(it->c_str()) != 0)
            rmdir(it->c_str());
}

inline std::string FuzzTempPattern(const char prefix[]) {
    const char* folder = getenv("TMPDIR");
    std::string pattern = folder && folder[0] ? folder : "/tmp";
    if (pattern.back() != '/')
        pattern += '/';
    return pattern + prefix + "-XXXXXX";
}

inline void FuzzTempRemember(const std::string& path) {
    // The list is made before the handler is registered, so that at exit the
    // handler runs while the list still exists (exit undoes in reverse order).
    std::vector<std::string>& paths = FuzzTempPaths();
    static const bool s_registered = atexit(FuzzTempRemoveAll) == 0;
    (void)s_registered;
    paths.push_back(path);
}

// A new empty file named <prefix>-XXXXXX<suffix>; the target stops when none
// can be made.
inline std::string FuzzTempFile(const char prefix[], const char suffix[] = "") {
    std::string path = FuzzTempPattern(prefix) + suffix;
    const int fd = mkstemps(path.data(), int(std::string(suffix).size()));
    if (fd < 0) {
        perror("fuzz: mkstemps");
        abort();
    }
    close(fd);
    FuzzTempRemember(path);
    return path;
}

// A new folder named <prefix>-XXXXXX; what the target puts in it must be
// removed by the target or be named with FuzzTempRemember.
inline std::string FuzzTempFolder(const char prefix[]) {
    std::string path = FuzzTempPattern(prefix);
    if (!mkdtemp(path.data())) {
        perror("fuzz: mkdtemp");
        abort();
    }
    FuzzTempRemember(path);
    return path;
}
