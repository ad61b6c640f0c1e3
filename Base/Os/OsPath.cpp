// The portable half of path handling: splitting, building, relative paths
// and resolving "." and ".." by name.
#include "Base/Os/OsPath.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"

namespace {

// Offsets of the parts of a path: drive [0, driveEnd), dir [driveEnd,
// dirEnd), fname [dirEnd, fnameEnd), ext [fnameEnd, end).
struct PathParts {
    // The offsets never decrease in this order, so the difference of two neighbours is a part's
    // length and an empty part has equal neighbours.
    unsigned driveEnd;
    unsigned dirEnd;
    unsigned fnameEnd;
    unsigned end;
};

unsigned PathDriveLength(const char16_t path[]) {
    if (!PathIsSlash(path[0]) || !PathIsSlash(path[1]))
        return 0;
    // "//server/share": two components after the two separators.
    unsigned i = 2;
    // The second round first steps over the separator after the server name. A path that ends
    // early, such as "//server", is wholly drive (length 8).
    for (int component = 0; component < 2; ++component) {
        if (component && PathIsSlash(path[i]))
            ++i;
        while (path[i] && !PathIsSlash(path[i]))
            ++i;
    }
    return i;
}

PathParts PathFindParts(const char16_t path[]) {
    PathParts parts;
    parts.driveEnd = PathDriveLength(path);
    // The scan starts after the drive, so a "." in a server or share name never counts as an
    // extension. "//srv/a.b/c.txt" gives driveEnd 9, dirEnd 10, fnameEnd 11 and end 15.
    unsigned end = parts.driveEnd;
    unsigned lastSlash = ~0u;
    unsigned lastDot = ~0u;
    for (; path[end]; ++end) {
        if (PathIsSlash(path[end])) {
            lastSlash = end;
            lastDot = ~0u;  // a "." before the last separator does not count
        } else if (path[end] == u'.') {
            lastDot = end;
        }
    }
    parts.end = end;
    parts.dirEnd = lastSlash == ~0u ? parts.driveEnd : lastSlash + 1;
    // Without a "." the extension is empty and begins at the terminator. A name such as ".profile"
    // is all extension, with an empty fname.
    parts.fnameEnd = lastDot == ~0u ? end : lastDot;
    return parts;
}

// A null dst or zero capacity is skipped before chars - 1 could wrap. A longer part is cut without
// telling the caller.
void PathCopyPart(char16_t dst[], unsigned chars, const char16_t src[], unsigned length) {
    if (!dst || !chars)
        return;
    unsigned n = length < chars - 1 ? length : chars - 1;
    for (unsigned i = 0; i < n; ++i)
        dst[i] = src[i];
    dst[n] = 0;
}

// Appends to a bounded buffer, remembering whether anything was cut.
class PathWriter {
public:
    PathWriter(char16_t* out, unsigned chars) : m_out(out), m_chars(chars) {}
    void Put(char16_t ch) {
        // Adding to m_count instead of subtracting from m_chars keeps a capacity of 0 from
        // wrapping. One place stays free for the terminator, and since m_count never shrinks,
        // nothing is stored after the first cut.
        if (m_count + 1 < m_chars)
            m_out[m_count++] = PathIsSlash(ch) ? u'/' : ch;
        else
            m_cut = true;
    }
    void Put(const char16_t* text) {
        while (*text)
            Put(*text++);
    }
    unsigned Count() const { return m_count; }
    char16_t Last() const { return m_count ? m_out[m_count - 1] : 0; }
    // The buffer is terminated only here, so each writer must end with this call.
    bool Finish() {
        if (m_chars)
            m_out[m_count] = 0;
        return !m_cut;
    }

private:
    char16_t* m_out;
    unsigned m_chars;
    unsigned m_count = 0;
    bool m_cut = false;
};

// The components of a path, as (start, length) pairs.
struct PathComponent {
    unsigned start;
    unsigned length;
};
void PathComponents(const char16_t path[], TArray<PathComponent>* out) {
    // The loop header has no step: the two inner loops advance i. Runs of separators yield no
    // empty components, so "a//b/" gives (0, 1) and (3, 1).
    for (unsigned i = 0; path[i];) {
        while (PathIsSlash(path[i]))
            ++i;
        unsigned start = i;
        while (path[i] && !PathIsSlash(path[i]))
            ++i;
        if (i > start)
            out->Add(PathComponent{start, i - start});
    }
}

bool PathSameComponent(const char16_t a[], PathComponent ca, const char16_t b[], PathComponent cb) {
    // The length test comes first so that "data" does not match the start of "database".
    return ca.length == cb.length && !StrCmp(a + ca.start, b + cb.start, ca.length);
}

}  // namespace

void PathSplit(const char16_t path[], char16_t drive[], char16_t dir[], char16_t fname[], char16_t ext[],
               unsigned partChars) {
    ASSERTMSG(path, "path");
    ASSERTMSG(path != drive, "path != drive");
    ASSERTMSG(path != dir, "path != dir");
    ASSERTMSG(path != fname, "path != fname");
    ASSERTMSG(path != ext, "path != ext");
    PathParts parts = PathFindParts(path);
    // The parts are written one after another while path is still being read, which is why none of
    // them may be path itself.
    PathCopyPart(drive, partChars, path, parts.driveEnd);
    PathCopyPart(dir, partChars, path + parts.driveEnd, parts.dirEnd - parts.driveEnd);
    PathCopyPart(fname, partChars, path + parts.dirEnd, parts.fnameEnd - parts.dirEnd);
    PathCopyPart(ext, partChars, path + parts.fnameEnd, parts.end - parts.fnameEnd);
}

bool PathMake(char16_t path[], unsigned chars, const char16_t drive[], const char16_t dir[],
              const char16_t fname[], const char16_t ext[]) {
    ASSERTMSG(path, "path");
    PathWriter out(path, chars);
    if (drive && *drive) {
        ASSERTMSG(!PathIsSlash(drive[StrLen(drive) - 1]), "!IsSlash(path[-1])");
        // Nothing is put between drive and dir, so dir must bring its own leading separator.
        out.Put(drive);
    }
    if (dir && *dir) {
        out.Put(dir);
        if (!PathIsSlash(out.Last()))
            out.Put(u'/');
    }
    if (fname && *fname) {
        // Only a separator that would double the one before it is dropped, so
        // an absolute name on its own stays absolute.
        if (PathIsSlash(*fname) && out.Count())
            ++fname;
        out.Put(fname);
    }
    if (ext && *ext) {
        // An extension from PathSplit already holds its "." and gets no second one.
        if (*ext != u'.')
            out.Put(u'.');
        out.Put(ext);
    }
    return out.Finish();
}

unsigned PathIsRelative(const char16_t path[]) {
    ASSERTMSG(path, "path");
    return PathIsSlash(path[0]) ? 0 : 1;
}

const char16_t* PathGetFileName(const char16_t path[]) {
    ASSERTMSG(path, "path");
    // The result points into path and lives only as long as it does.
    return path + PathFindParts(path).dirEnd;
}

const char16_t* PathGetExtension(const char16_t path[]) {
    ASSERTMSG(path, "path");
    return path + PathFindParts(path).fnameEnd;
}

unsigned PathMakeRelative(char16_t dst[], unsigned fromFlags, const char16_t from[], unsigned toFlags,
                          const char16_t to[], unsigned dstChars) {
    ASSERTMSG(dst, "dst");
    ASSERTMSG(dstChars, "dstChars");
    ASSERTMSG(from, "from");
    ASSERTMSG(to, "to");
    // Emptied first so that the early returns leave an empty string; dst must therefore not be
    // from or to, which are read afterwards.
    dst[0] = 0;
    // Both sides as folders.
    char16_t fromDir[MAX_PATH * 4];
    char16_t toDir[MAX_PATH * 4];
    if (fromFlags & PATH_IS_FOLDER)
        StrCopy(fromDir, from, MAX_PATH * 4);
    else
        PathCopyPart(fromDir, MAX_PATH * 4, from, PathFindParts(from).dirEnd);
    if (toFlags & PATH_IS_FOLDER)
        StrCopy(toDir, to, MAX_PATH * 4);
    else
        PathCopyPart(toDir, MAX_PATH * 4, to, PathFindParts(to).dirEnd);

    // An empty folder part, as of a bare file name, counts as relative.
    bool fromAbsolute = !PathIsRelative(fromDir);
    if (fromAbsolute != !PathIsRelative(toDir))
        return 0;
    TArray<PathComponent> fromParts;
    TArray<PathComponent> toParts;
    PathComponents(fromDir, &fromParts);
    PathComponents(toDir, &toParts);
    unsigned common = 0;
    while (common < fromParts.Count() && common < toParts.Count() &&
           PathSameComponent(fromDir, fromParts[common], toDir, toParts[common]))
        ++common;
    // Two absolute paths always share the root; relative ones need a component.
    if (!common && !fromAbsolute)
        return 0;

    PathWriter out(dst, dstChars);
    // One ".." for each component of from below the shared part. From "/a/b/" to "/a/c/d/", common
    // is 1 and up is 1, giving "../c/d/"; equal folders start with ".".
    unsigned up = fromParts.Count() - common;
    if (!up)
        out.Put(u'.');
    // The last ".." gets no separator because whatever follows writes its own.
    for (unsigned i = 0; i < up; ++i)
        out.Put(i + 1 < up ? u"../" : u"..");
    for (unsigned i = common; i < toParts.Count(); ++i) {
        out.Put(u'/');
        for (unsigned c = 0; c < toParts[i].length; ++c)
            out.Put(toDir[toParts[i].start + c]);
    }
    unsigned toLength = StrLen(toDir);
    if (toLength && PathIsSlash(toDir[toLength - 1]))
        out.Put(u'/');
    if (!out.Finish()) {
        // A cut path could name another folder, so none is returned.
        dst[0] = 0;
        return 0;
    }
    return 1;
}

bool PathNormalizeAbsolute(char16_t dst[], unsigned chars, const char16_t src[]) {
    TArray<PathComponent> parts;
    PathComponents(src, &parts);
    TArray<PathComponent> kept;
    for (const PathComponent& part : parts) {
        if (part.length == 1 && src[part.start] == u'.')
            continue;
        if (part.length == 2 && src[part.start] == u'.' && src[part.start + 1] == u'.') {
            // A ".." removes the last kept component, or nothing at the root: "/a/../b/" becomes
            // "/b/" and "/.." becomes "/".
            if (kept.Count())
                kept.ShrinkCount(kept.Count() - 1);
            continue;
        }
        kept.Add(part);
    }
    // The kept components are offsets into src, which is read until the end, so dst must be a
    // separate buffer.
    PathWriter out(dst, chars);
    for (const PathComponent& part : kept) {
        out.Put(u'/');
        for (unsigned c = 0; c < part.length; ++c)
            out.Put(src[part.start + c]);
    }
    unsigned length = StrLen(src);
    // One test covers both cases, so the root is written as a single "/".
    if (!kept.Count() || (length && PathIsSlash(src[length - 1])))
        out.Put(u'/');
    return out.Finish();
}
