#include "Base/Os/OsPath.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/TArray.h"

#include <gtest/gtest.h>

#include <gnu/libc-version.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// A test folder, with the paths and files these tests make in it.
class TempFolder : public TestTempFolder {
public:
    TempFolder() : TestTempFolder("hm-pathtest") {}
    std::u16string Wide(const std::string& sub = "") const { return ::Wide(Path() + sub); }
    void Touch(const std::string& sub, const char* text = "x") const {
        FILE* file = fopen((Path() + sub).c_str(), "w");
        fputs(text, file);
        fclose(file);
    }
};

}  // namespace

TEST(OsPath, Split) {
    struct Case {
        const char16_t* path;
        const char16_t* drive;
        const char16_t* dir;
        const char16_t* fname;
        const char16_t* ext;
    };
    const Case kCases[] = {
        {u"\\\\S\\T\\D\\F.E", u"\\\\S\\T", u"\\D\\", u"F", u".E"},
        {u"//server/share", u"//server/share", u"", u"", u""},
        {u"a.b/c", u"", u"a.b/", u"c", u""},
        {u"/home/x/file.tar.gz", u"", u"/home/x/", u"file.tar", u".gz"},
        {u"name", u"", u"", u"name", u""},
        {u"dir\\", u"", u"dir\\", u"", u""},
        {u"c:x.txt", u"", u"", u"c:x", u".txt"},  // no drive letters here
        {u"", u"", u"", u"", u""},
    };
    for (const Case& c : kCases) {
        char16_t drive[64], dir[64], fname[64], ext[64];
        PathSplit(c.path, drive, dir, fname, ext, 64);
        EXPECT_EQ(std::u16string(drive), c.drive) << Narrow(c.path);
        EXPECT_EQ(std::u16string(dir), c.dir) << Narrow(c.path);
        EXPECT_EQ(std::u16string(fname), c.fname) << Narrow(c.path);
        EXPECT_EQ(std::u16string(ext), c.ext) << Narrow(c.path);
    }
    char16_t small[4];
    PathSplit(u"/abcdef/x", nullptr, small, nullptr, nullptr, 4);
    EXPECT_EQ(std::u16string(small), u"/ab");
}

TEST(OsPath, Make) {
    struct Case {
        const char16_t* drive;
        const char16_t* dir;
        const char16_t* fname;
        const char16_t* ext;
        const char16_t* expected;
    };
    const Case kCases[] = {
        {nullptr, u"a\\b", u"c", u"txt", u"a/b/c.txt"},
        {nullptr, u"a/b/", u"c", u".txt", u"a/b/c.txt"},
        {u"//S/T", u"/D", u"/F", u"E", u"//S/T/D/F.E"},
        {nullptr, u"", u"/abs", nullptr, u"/abs"},  // an absolute name alone stays absolute
        {nullptr, nullptr, nullptr, nullptr, u""},
        {nullptr, u"dir", nullptr, nullptr, u"dir/"},
    };
    for (const Case& c : kCases) {
        char16_t path[64];
        EXPECT_TRUE(PathMake(path, 64, c.drive, c.dir, c.fname, c.ext));
        EXPECT_EQ(std::u16string(path), c.expected);
    }
    char16_t cut[6];
    EXPECT_FALSE(PathMake(cut, 6, nullptr, u"abc", u"def", u"g"));
    EXPECT_EQ(std::u16string(cut), u"abc/d");
}

TEST(OsPath, NamesAndRelativity) {
    EXPECT_EQ(PathIsRelative(u""), 1u);
    EXPECT_EQ(PathIsRelative(u"a/b"), 1u);
    EXPECT_EQ(PathIsRelative(u"/a"), 0u);
    EXPECT_EQ(PathIsRelative(u"\\a"), 0u);
    EXPECT_EQ(std::u16string(PathGetFileName(u"/a/b\\c.d")), u"c.d");
    EXPECT_EQ(std::u16string(PathGetFileName(u"//S/T")), u"");
    EXPECT_EQ(std::u16string(PathGetExtension(u"/a.b/c")), u"");
    EXPECT_EQ(std::u16string(PathGetExtension(u"/a/c.d.e")), u".e");
}

TEST(OsPath, NormalizeAndFullPaths) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case kCases[] = {
        {u"/a/./b/../c", u"/a/c"}, {u"/a//b/", u"/a/b/"}, {u"/..", u"/"},
        {u"/a/b/..", u"/a"},       {u"\\a\\b", u"/a/b"},  {u"/", u"/"},
    };
    for (const Case& c : kCases) {
        char16_t out[64];
        EXPECT_TRUE(PathNormalizeAbsolute(out, 64, c.in));
        EXPECT_EQ(std::u16string(out), c.out) << Narrow(c.in);
    }
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof(cwd)));
    char16_t full[4096] = u"x/../y";
    EXPECT_EQ(PathGetFull(full, full, 4096), 1u);  // in place
    EXPECT_EQ(Narrow(full), std::string(strcmp(cwd, "/") ? cwd : "") + "/y");
    char16_t tiny[4];
    EXPECT_EQ(PathGetFull(tiny, u"/abcdef", 4), 0u);
    EXPECT_EQ(tiny[0], 0);

    TempFolder temp;
    char16_t dir[4096];
    EXPECT_EQ(GetDir(dir, u"sub/../file", 4096, temp.Wide().c_str()), 1u);
    EXPECT_EQ(Narrow(dir), temp.Path() + "/file");
    EXPECT_EQ(GetDir(dir, u"file", 4096, temp.Wide("/missing").c_str()), 0u);
    EXPECT_EQ(dir[0], 0);
}

TEST(OsPath, MakeRelative) {
    struct Case {
        unsigned fromFlags;
        const char16_t* from;
        unsigned toFlags;
        const char16_t* to;
        unsigned result;
        const char16_t* expected;
    };
    const Case kCases[] = {
        {PATH_IS_FOLDER, u"/a/b/c/", PATH_IS_FOLDER, u"/a/d/e/", 1, u"../../d/e/"},
        {0, u"/a/b/file.txt", 0, u"/a/b/c/other.txt", 1, u"./c/"},
        {PATH_IS_FOLDER, u"/a/b", PATH_IS_FOLDER, u"/a", 1, u".."},
        {PATH_IS_FOLDER, u"/x/y/", PATH_IS_FOLDER, u"/z/", 1, u"../../z/"},
        {PATH_IS_FOLDER, u"a/b/", PATH_IS_FOLDER, u"c/d/", 0, u""},
        {PATH_IS_FOLDER, u"/A/", PATH_IS_FOLDER, u"/a/", 1, u"../a/"},  // names keep their case here
    };
    for (const Case& c : kCases) {
        char16_t out[64];
        EXPECT_EQ(PathMakeRelative(out, c.fromFlags, c.from, c.toFlags, c.to, 64), c.result)
            << Narrow(c.from);
        EXPECT_EQ(std::u16string(out), c.expected) << Narrow(c.from) << " -> " << Narrow(c.to);
    }
}

TEST(OsPath, CreateAndRemoveDirectories) {
    TempFolder temp;
    std::u16string deep = temp.Wide("/a/b/c");
    EXPECT_EQ(PathCreateDirectory(deep.c_str(), 0), unsigned(PATH_CREATE_FAILED));  // parents missing
    EXPECT_EQ(PathCreateDirectory(deep.c_str(), PATH_CREATE_ALL_LEVELS), 0u);
    EXPECT_EQ(PathCreateDirectory(deep.c_str(), 0), 0u);
    EXPECT_EQ(PathCreateDirectory(deep.c_str(), PATH_CREATE_EXIST_ERROR), unsigned(PATH_CREATE_DIR_EXISTS));
    EXPECT_EQ(PathCreateDirectory(deep.c_str(), PATH_CREATE_EXIST_ERROR | PATH_CREATE_SYSTEM_CODE),
              unsigned(EEXIST));
    temp.Touch("/file");
    EXPECT_EQ(PathCreateDirectory(temp.Wide("/file").c_str(), 0), unsigned(PATH_CREATE_FILE_EXISTS));
    EXPECT_EQ(PathCreateDirectory(temp.Wide("/x/y/name.txt").c_str(),
                                  PATH_CREATE_ALL_LEVELS | PATH_CREATE_STRIP_FILE),
              0u);
    EXPECT_TRUE(PathFileExists(temp.Wide("/file").c_str()));
    EXPECT_FALSE(PathFileExists(temp.Wide("/x/y").c_str()));  // a directory

    // Removing with parents stops at the first folder that is not empty.
    temp.Touch("/a/keep");
    EXPECT_EQ(PathRemoveDirectory(deep.c_str(), PATH_REMOVE_PARENTS), 1u);
    struct stat info;
    EXPECT_NE(stat((temp.Path() + "/a/b").c_str(), &info), 0);
    EXPECT_EQ(stat((temp.Path() + "/a").c_str(), &info), 0);
    EXPECT_EQ(PathRemoveDirectory(temp.Wide("/x/y/name.txt").c_str(), PATH_REMOVE_STRIP_FILE), 1u);
    EXPECT_EQ(stat((temp.Path() + "/x").c_str(), &info), 0);
    EXPECT_EQ(PathRemoveDirectory(temp.Wide("/file").c_str(), 0), 0u);
    EXPECT_EQ(PathDeleteFile(temp.Wide("/file").c_str()), 1u);
    EXPECT_EQ(PathDeleteFile(temp.Wide("/file").c_str()), 0u);
}

TEST(OsPath, FindFiles) {
    TempFolder temp;
    mkdir((temp.Path() + "/sub").c_str(), 0777);
    mkdir((temp.Path() + "/sub/deeper").c_str(), 0777);
    mkdir((temp.Path() + "/.hiddendir").c_str(), 0777);
    temp.Touch("/b.txt", "12345");
    temp.Touch("/a.txt");
    temp.Touch("/c.dat");
    temp.Touch("/.hidden.txt");
    temp.Touch("/sub/d.txt");
    temp.Touch("/sub/deeper/e.txt");
    temp.Touch("/.hiddendir/f.txt");

    auto names = [&temp](const TArray<PathFoundFile>& found) {
        std::string list;
        for (const PathFoundFile& record : found)
            list += Narrow(record.path).substr(temp.Path().size()) + " ";
        return list;
    };
    TArray<PathFoundFile> found;
    EXPECT_EQ(PathFindFiles(&found, temp.Wide("/*.txt").c_str(), PATH_FIND_FILES), 2u);
    EXPECT_EQ(names(found), "/a.txt /b.txt ");
    EXPECT_EQ(found[1].bytes, 5u);
    EXPECT_EQ(found[1].kind, unsigned(PATH_FIND_FILES));
    EXPECT_GT(found[1].lastWrite, 116444736000000000ull);

    found.SetCount(0);
    PathFindFiles(&found, temp.Wide("/*").c_str(), PATH_FIND_DIRS | PATH_FIND_HIDDEN);
    EXPECT_EQ(names(found), "/.hiddendir /sub ");
    EXPECT_EQ(found[0].kind, unsigned(PATH_FIND_DIRS | PATH_FIND_HIDDEN));

    found.SetCount(0);
    PathFindFiles(&found, temp.Wide("/**").c_str(), PATH_FIND_FILES);
    EXPECT_EQ(names(found), "/a.txt /b.txt /c.dat /sub/d.txt /sub/deeper/e.txt ");

    found.SetCount(0);
    PathFindFiles(&found, temp.Wide("/*.txt").c_str(),
                  PATH_FIND_FILES | PATH_FIND_HIDDEN | PATH_FIND_RECURSE);
    EXPECT_EQ(names(found), "/.hidden.txt /a.txt /b.txt /.hiddendir/f.txt /sub/d.txt /sub/deeper/e.txt ");

    found.SetCount(0);
    EXPECT_EQ(PathFindFiles(&found, temp.Wide("/missing/*").c_str(), PATH_FIND_FILES), 0u);
}

// A link is listed as what it reaches (a dangling one as what it is, a
// system entry), and a recursive search never enters a linked folder.
TEST(OsPath, FindFilesListsLinksAsWhatTheyReach) {
    TempFolder temp;
    mkdir((temp.Path() + "/real").c_str(), 0777);
    temp.Touch("/real/inside.txt");
    temp.Touch("/target.txt", "123");
    ASSERT_EQ(symlink((temp.Path() + "/target.txt").c_str(), (temp.Path() + "/file-link").c_str()), 0);
    ASSERT_EQ(symlink((temp.Path() + "/real").c_str(), (temp.Path() + "/folder-link").c_str()), 0);
    ASSERT_EQ(symlink((temp.Path() + "/gone").c_str(), (temp.Path() + "/dangling").c_str()), 0);

    TArray<PathFoundFile> found;
    PathFindFiles(&found, temp.Wide("/**").c_str(), PATH_FIND_FILES | PATH_FIND_DIRS | PATH_FIND_SYSTEM);
    std::map<std::string, std::pair<unsigned, uint64_t>> kinds;  // name: {kind, bytes}
    for (const PathFoundFile& record : found)
        kinds[Narrow(record.path).substr(temp.Path().size())] = {record.kind, record.bytes};
    const std::map<std::string, std::pair<unsigned, uint64_t>> expected = {
        {"/dangling", {PATH_FIND_FILES | PATH_FIND_SYSTEM, 0}},
        {"/file-link", {PATH_FIND_FILES, 3}},
        {"/folder-link", {PATH_FIND_DIRS, 0}},
        {"/real", {PATH_FIND_DIRS, 0}},
        {"/real/inside.txt", {PATH_FIND_FILES, 1}},
        {"/target.txt", {PATH_FIND_FILES, 3}},
    };
    EXPECT_EQ(kinds, expected);
}

TEST(OsPath, Folders) {
    char16_t temp[MAX_PATH];
    setenv("TMPDIR", "/var/tmp", 1);
    PathGetTempDir(temp, MAX_PATH);
    EXPECT_EQ(std::u16string(temp), u"/var/tmp/");
    PathGetTempDir(temp, 5);  // does not fit: the default
    EXPECT_EQ(std::u16string(temp), u"/tmp");
    unsetenv("TMPDIR");
    PathGetTempDir(temp, MAX_PATH);
    EXPECT_EQ(std::u16string(temp), u"/tmp/");

    TempFolder home;
    setenv("XDG_DOCUMENTS_DIR", (home.Path() + "/Docs").c_str(), 1);
    char16_t documents[MAX_PATH];
    EXPECT_EQ(GetPersonalDir(documents, MAX_PATH), home.Path().size() + 6);
    EXPECT_EQ(Narrow(documents), home.Path() + "/Docs/");
    struct stat info;
    EXPECT_EQ(stat((home.Path() + "/Docs").c_str(), &info), 0);  // created
    unsetenv("XDG_DOCUMENTS_DIR");

    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    char16_t config[MAX_PATH];
    EXPECT_EQ(PathGetConfigDir(config, MAX_PATH), 1u);
    EXPECT_EQ(std::u16string(config), u"/cfg/");
    setenv("XDG_CACHE_HOME", "relative", 1);  // ignored: not absolute
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(PathGetCacheDir(config, MAX_PATH), 1u);
    EXPECT_EQ(std::u16string(config), u"/home/someone/.cache/");

    char16_t program[4096];
    PathGetProgramName(program, 4096);
    EXPECT_NE(Narrow(program).find("hm_base_tests"), std::string::npos);
    char16_t module[4096];
    PathGetModuleName(reinterpret_cast<const void*>(&gnu_get_libc_version), module, 4096);  // the C library
    EXPECT_NE(Narrow(module).find("libc"), std::string::npos);
    EXPECT_EQ(module[0], u'/');
    PathGetModuleName(nullptr, module, 4096);
    EXPECT_EQ(std::u16string(module), std::u16string(program));
}

TEST(OsPath, CurrentDirectoryAndMoves) {
    TempFolder temp;
    char16_t saved[4096];
    ASSERT_EQ(OsGetCurrentDirectory(4096, saved), 1u);
    EXPECT_EQ(saved[std::u16string(saved).size() - 1], u'/');
    ASSERT_EQ(OsSetCurrentDirectory(temp.Wide().c_str()), 1u);
    char16_t now[4096];
    OsGetCurrentDirectory(4096, now);
    EXPECT_EQ(Narrow(now), temp.Path() + "/");
    char16_t tiny[4];
    EXPECT_EQ(OsGetCurrentDirectory(4, tiny), 0u);
    EXPECT_EQ(OsSetCurrentDirectory(u"/no/such/folder"), 0u);

    temp.Touch("/from.txt", "moved");
    temp.Touch("/to.txt", "old");
    EXPECT_EQ(OsMoveFile(u"from.txt", u"to.txt"), 1u);  // relative to the current directory
    EXPECT_FALSE(PathFileExists(u"from.txt"));
    EXPECT_EQ(OsMoveFile(u"from.txt", u"x.txt"), 0u);
    FILE* file = fopen((temp.Path() + "/to.txt").c_str(), "r");
    char text[16] = {};
    ASSERT_TRUE(file);
    fgets(text, sizeof(text), file);
    fclose(file);
    EXPECT_STREQ(text, "moved");
    OsSetCurrentDirectory(saved);
}

TEST(OsPath, FreeSpaceCommandLineAndErrors) {
    EXPECT_GT(OsGetDiskFreeSpace(u"/tmp"), 0u);
    EXPECT_GT(OsGetDiskFreeSpace(u"/tmp/not-there-yet.bin"), 0u);
    EXPECT_EQ(OsGetDiskFreeSpace(u"/no/such/folder/x"), 0u);
    std::string line = Narrow(OsGetCommandLine());
    EXPECT_NE(line.find("hm_base_tests"), std::string::npos);
    char16_t text[128];
    OsFormatError(ENOENT, 128, text);
    EXPECT_EQ(std::u16string(text), u"No such file or directory");
}
