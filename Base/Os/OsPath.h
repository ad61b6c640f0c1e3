// File-system paths and folders. The program passes UTF-16 paths; only this
// layer turns them into the system's 8-bit (UTF-8) paths.
//
// Both "\" and "/" separate components on input; paths this layer builds use
// "/". A path that begins with two separators has the server and share
// names (the first two components) as its drive part; there are no drive
// letters on this platform, so a ":" is an ordinary character.
#pragma once

#include <cstdint>
#include <cstdio>

template <class T>
class TArray;

// The capacity of fixed path buffers, terminator included.
constexpr unsigned MAX_PATH = 260;

inline bool PathIsSlash(char16_t ch) {
    return ch == u'/' || ch == u'\\';
}

// Splits a path into drive (the "//server/share" root or empty), dir (up to
// and including the last separator), fname (up to the last "." of the rest)
// and ext (from that "." on). Each part that is not null receives at most
// partChars - 1 characters; none may be the path itself.
void PathSplit(const char16_t path[], char16_t drive[], char16_t dir[], char16_t fname[], char16_t ext[],
               unsigned partChars);

// Builds drive + dir + fname + ext with every separator written as "/": a dir
// gets a trailing separator when it lacks one, one leading separator of fname
// is dropped and ext gets a leading "." when it lacks one. Any part may be
// null or empty. Output is cut at chars - 1 and always terminated; returns
// false when it was cut.
bool PathMake(char16_t path[], unsigned chars, const char16_t drive[], const char16_t dir[],
              const char16_t fname[], const char16_t ext[]);

// 1 for an empty path and for one that does not start with a separator.
unsigned PathIsRelative(const char16_t path[]);
// The text after the last separator (after the drive part).
const char16_t* PathGetFileName(const char16_t path[]);
// The last "." of the file-name part, or its end.
const char16_t* PathGetExtension(const char16_t path[]);

// Resolves "." and ".." of an absolute path by name (".." at the root stays
// at the root) and writes it with single "/" separators, keeping a trailing
// separator. false when it does not fit.
bool PathNormalizeAbsolute(char16_t dst[], unsigned chars, const char16_t src[]);

// The full path of src (dst may be src): relative paths are taken from the
// current directory and "." and ".." are resolved by name. 1 on success; 0
// with dst emptied when it cannot be formed or does not fit.
unsigned PathGetFull(char16_t dst[], const char16_t src[], unsigned dstChars);
// The full path of path taken relative to the base folder; 0 with dst
// emptied when the base folder is not a directory. The process's current
// directory is not touched.
unsigned GetDir(char16_t dst[], const char16_t path[], unsigned dstChars, const char16_t base[]);

// The full path of the running program's file; empty on failure.
void PathGetProgramName(char16_t dst[], unsigned dstChars);
// The full path of the file of the loaded module holding the address
// (null: the program); empty, with a log line, on failure.
void PathGetModuleName(const void* module, char16_t dst[], unsigned dstChars);
// Sets the current directory to the program's folder.
void PathSetProgramDirCurrent();

// Folders of the user. Each result ends in "/". Documents is created when
// missing; its length is returned, 0 (and a log line) when it cannot be had.
unsigned GetPersonalDir(char16_t dst[], unsigned chars);
// The temporary folder ($TMPDIR, else "/tmp/").
void PathGetTempDir(char16_t dst[], unsigned chars);
// $XDG_CONFIG_HOME and $XDG_CACHE_HOME or their defaults under the home
// folder; 0 when they do not fit.
unsigned PathGetConfigDir(char16_t dst[], unsigned chars);
unsigned PathGetCacheDir(char16_t dst[], unsigned chars);

// The current directory, with a trailing "/"; 0 (dst emptied) when it does
// not fit. Setting it gives 1 on success.
unsigned OsGetCurrentDirectory(unsigned chars, char16_t dst[]);
unsigned OsSetCurrentDirectory(const char16_t dir[]);
// Renames or moves a file or directory; 1 on success. An existing file of
// the new name is replaced.
unsigned OsMoveFile(const char16_t from[], const char16_t to[]);

unsigned PathFileExists(const char16_t path[]);  // 1: exists and is not a directory
// Writes a whole small file through a new file beside it that is then put in
// its place: over an existing file when replace is set, otherwise only where
// nothing of the name exists (0 when something does; the test and the
// creation are one step). A symbolic link at the path is replaced itself,
// never written through, and a reader never sees half a file. 1 on success.
unsigned PathWriteFileReplacing(const char16_t path[], const void* bytes, unsigned count, bool replace);
// 1 when the path's deepest existing folder, every symbolic link resolved,
// is the root folder (resolved the same way) or lies below it; 0 for a path
// with a ".." component.
unsigned PathIsWithin(const char16_t root[], const char16_t path[]);
unsigned PathDeleteFile(const char16_t path[]);  // 1 when deleted

enum : unsigned {
    PATH_CREATE_ALL_LEVELS = 1,   // create every missing level
    PATH_CREATE_EXIST_ERROR = 2,  // an existing directory is an error
    PATH_CREATE_SYSTEM_CODE = 4,  // return the system's error code
    PATH_CREATE_STRIP_FILE = 8,   // strip the file name first
};
enum : unsigned {
    PATH_CREATE_OK = 0,
    PATH_CREATE_FAILED = 1,
    PATH_CREATE_ACCESS_DENIED = 2,
    PATH_CREATE_FILE_EXISTS = 3,
    PATH_CREATE_DIR_EXISTS = 4,
};
unsigned PathCreateDirectory(const char16_t path[], unsigned flags);

enum : unsigned {
    PATH_REMOVE_PARENTS = 1,     // also remove the parents emptied
    PATH_REMOVE_STRIP_FILE = 8,  // strip the file name first
};
// 1 when the directory was removed.
unsigned PathRemoveDirectory(const char16_t path[], unsigned flags);

// The relative path from one folder to another. A flag of 2 says the path is
// a folder already; otherwise its folder part is used. 0 when the two share
// no leading component.
enum : unsigned { PATH_IS_FOLDER = 2 };
unsigned PathMakeRelative(char16_t dst[], unsigned fromFlags, const char16_t from[], unsigned toFlags,
                          const char16_t to[], unsigned dstChars);

enum : unsigned {
    PATH_FIND_FILES = 1,
    PATH_FIND_DIRS = 2,
    PATH_FIND_HIDDEN = 4,  // names starting with "."
    PATH_FIND_SYSTEM = 8,  // anything neither a regular file nor a directory
    PATH_FIND_RECURSE = 0x10,
};
struct PathFoundFile {
    uint32_t kind;  // PATH_FIND_FILES or _DIRS, plus _HIDDEN and _SYSTEM when they applied
    uint64_t bytes;
    uint64_t lastWrite;  // FILETIME
    char16_t path[MAX_PATH];
};
// Appends the entries that match the pattern's file-name part (shell
// wildcards) in the pattern's folder, in name order; with PATH_FIND_RECURSE
// or a pattern holding "**" the same search runs in every subfolder after
// the folder's own entries. Returns the number of records added.
unsigned PathFindFiles(TArray<PathFoundFile>* results, const char16_t pattern[], unsigned flags);

// Free bytes on the volume of the path available to the caller; 0 on failure.
uint64_t OsGetDiskFreeSpace(const char16_t path[]);

// The process's command line as one UTF-16 string, arguments separated by
// blanks and quoted as OsJoinArguments does.
const char16_t* OsGetCommandLine();

// Opens a file for writing from its start that only this user may read:
// created 0600 (an existing one made so), never through a symbolic link,
// and refused unless it is a regular file of this user. Null on failure.
FILE* OsFileOpenPrivate(const char path[]);

// The system's text for an error code, line breaks turned into blanks.
void OsFormatError(int code, unsigned chars, char16_t dest[]);
