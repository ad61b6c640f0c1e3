// Path composition: each routine splits its input into directory, file name
// and extension and rebuilds a path from some of them with PathMake.
#include "Base/Rtl/Path.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"

#include <string>

namespace {

// Copies of the parts of a path, so that dst may alias the input.
struct PathPieces {
    std::u16string dir;  // drive included
    std::u16string fname;
    std::u16string ext;

    // Both pointers lead into src, so their differences are lengths. "/a.d/b/c.txt" splits into
    // "/a.d/b/", "c" and ".txt"; without an extension, ext is empty and fname takes the rest.
    explicit PathPieces(const char16_t src[]) {
        ASSERTMSG(src, "src");
        const char16_t* name = PathGetFileName(src);
        const char16_t* ext = PathGetExtension(src);
        dir.assign(src, size_t(name - src));
        fname.assign(name, size_t(ext - name));
        // The local pointer hides the member of the same name, hence this->.
        this->ext = ext;
    }
};

// A capacity of 0 is refused because not even the terminator would fit.
void PathCheckDst(const char16_t dst[], unsigned chars) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(chars, "dstChars");
}

}  // namespace

bool PathCombine(char16_t dst[], const char16_t directory[], const char16_t file[], unsigned chars) {
    PathCheckDst(dst, chars);
    ASSERTMSG(directory, "directory");
    ASSERTMSG(file, "file");
    // Both inputs are copied before PathMake writes, so dst may be either of them.
    std::u16string dir(directory);
    std::u16string name(file);
    // file goes in whole as the name, with its extension still attached, so no separate extension
    // is passed.
    return PathMake(dst, chars, nullptr, dir.c_str(), name.c_str(), nullptr);
}

bool PathGetDir(char16_t dst[], const char16_t src[], unsigned chars) {
    PathCheckDst(dst, chars);
    PathPieces pieces(src);
    // With no directory in src the piece is empty and so is the result: "c.txt" gives "".
    return PathMake(dst, chars, nullptr, pieces.dir.c_str(), nullptr, nullptr);
}

bool PathGetFileName(char16_t dst[], const char16_t src[], unsigned chars) {
    PathCheckDst(dst, chars);
    PathPieces pieces(src);
    return PathMake(dst, chars, nullptr, nullptr, pieces.fname.c_str(), pieces.ext.c_str());
}

bool PathRemoveExt(char16_t dst[], const char16_t src[], unsigned chars) {
    PathCheckDst(dst, chars);
    PathPieces pieces(src);
    return PathMake(dst, chars, nullptr, pieces.dir.c_str(), pieces.fname.c_str(), nullptr);
}

bool PathSetExt(char16_t dst[], const char16_t src[], const char16_t ext[], unsigned chars) {
    PathCheckDst(dst, chars);
    // Unlike src, ext is handed to PathMake without a copy, so it must not be the output buffer.
    ASSERTMSG(dst != ext, "dst != ext");
    PathPieces pieces(src);
    return PathMake(dst, chars, nullptr, pieces.dir.c_str(), pieces.fname.c_str(), ext);
}

bool PathSetDefaultExt(char16_t dst[], const char16_t src[], const char16_t ext[], unsigned chars) {
    PathCheckDst(dst, chars);
    ASSERTMSG(dst != ext, "dst != ext");
    PathPieces pieces(src);
    // pieces.ext keeps its dot, so an existing extension goes back unchanged: "/a/c.txt" with
    // "log" stays "/a/c.txt", while "/a/c" becomes "/a/c.log".
    const char16_t* useExt = pieces.ext.empty() ? ext : pieces.ext.c_str();
    return PathMake(dst, chars, nullptr, pieces.dir.c_str(), pieces.fname.c_str(), useExt);
}

bool PathGetProgramDir(char16_t dst[], unsigned chars) {
    PathCheckDst(dst, chars);
    // The full program path needs its own buffer, as dst may have room for the folder alone.
    char16_t program[4096];
    PathGetProgramName(program, 4096);
    return PathGetDir(dst, program, chars);
}
