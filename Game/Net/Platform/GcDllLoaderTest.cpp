/*
 * Runs the library loader against a real archive, registry files and library folder, all placed in
 * a temporary folder. Each test stores bytes under an archive id, signed or deliberately spoiled,
 * then calls the loader and looks at the result, the error value and the files on disk. The
 * archive, registry and folder settings are global to the process, so the fixture sets them before
 * each test and resets them afterwards. A test that expects a signature to be accepted must first
 * register the test key. Inode numbers show whether a file exists and whether it was replaced.
 */
#include "Game/Net/Platform/GcDllLoader.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnArchive.h"
#include "Tools/TestRealm/TestRealmSign.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kLibraryId = 381477;

// Signs as the test realm's content tools do.
class TestSigner {
public:
    std::u16string PublicHex() const { return TEST_REALM_PUBLISHER_KEY; }
    // The name goes into the signature. Its default is the one the tests ask the loader for, so
    // passing another makes a valid signature for the wrong file.
    std::vector<uint8_t> Sign(const std::vector<uint8_t>& content, const char name[] = "libhmtest.so") const {
        return TestRealmSignFile(content.data(), content.size(), name);
    }
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::string text = TestReadFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Gives 0 when the file does not exist. Replacing a file atomically gives it a new inode, so an
// equal number before and after a call means that no new file took its place.
ino_t Inode(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) ? 0 : info.st_ino;
}

class GcDllLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        // Sends the registry to files in the temporary folder, so that a key set by a test does
        // not end up in the user's own settings.
        OsRegSetHiveFiles(TestWide(m_folder.Path("none.ini")).c_str(),
                          TestWide(m_folder.Path("user.ini")).c_str());
        // The folder has to be set before the archives are opened.
        DnArchiveSetFolder(TestWide(m_folder.Path() + "/").c_str());
        ASSERT_TRUE(DnArchiveOpenAll(true));
        GcDllSetFolderForTest(TestWide(m_folder.Path("lib/")).c_str());
        m_plugin = ReadBytes(HM_TEST_PLUGIN);
        // An empty plugin would leave the tests signing and comparing nothing.
        ASSERT_FALSE(m_plugin.empty());
    }
    void TearDown() override {
        // Releases every reference still held, so that the next test opens the archives in its own
        // folder.
        while (DnArchiveGetRefCount())
            DnArchiveRelease();
        GcDllSetFolderForTest(nullptr);
        OsRegSetHiveFiles(nullptr, nullptr);
    }
    // Without this call the loader uses its built-in key, which did not sign the test files.
    void TrustTestKey() {
        OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
        OsRegSetString(key, u"PublisherKey", m_signer.PublicHex().c_str());
        OsRegCloseKey(key);
    }
    // A second call with the same id replaces the content, which the tests use to change a file
    // between two loads. A failed ASSERT leaves only this helper, not the test that called it.
    void Store(uint32_t fileId, const std::vector<uint8_t>& bytes) {
        uint32_t error = 0;
        HFile file = FileOpenStream(DnArchiveGetMain(), fileId, 0, FILE_OPEN_WRITE, &error);
        ASSERT_TRUE(file);
        ASSERT_TRUE(FileWrite(file, bytes.data(), uint32_t(bytes.size())));
        HandleClose(HandleRecOf(file));
    }
    std::string LibPath() { return m_folder.Path("lib/libhmtest.so"); }

    // Being a member, the folder exists before SetUp and is removed only after TearDown has
    // released the archives in it.
    TestTempFolder m_folder{"hm-dll"};
    TestSigner m_signer;
    std::vector<uint8_t> m_plugin;
};

TEST_F(GcDllLoaderTest, SignedLibraryIsWrittenAndLoaded) {
    TrustTestKey();
    Store(kLibraryId, m_signer.Sign(m_plugin));
    // Made in advance so that a leftover can be planted; its name starts with the loader's
    // temporary prefix.
    ASSERT_EQ(mkdir(m_folder.Path("lib").c_str(), 0700), 0);
    ASSERT_TRUE(TestWriteFile(m_folder.Path("lib/HmAleftover"), "x"));
    // Starts at -1 so that a later 0 proves the loader set it.
    int32_t error = -1;
    OsLibrary library = GcLoadArchiveLibrary(kLibraryId, u"libhmtest.so", &error);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(error, 0);
    auto answer = reinterpret_cast<int (*)()>(OsLibraryGetProc(library, "HmTestPluginAnswer"));
    ASSERT_NE(answer, nullptr);
    // Calling into the library shows that its code was really loaded, not just that a handle came
    // back.
    EXPECT_EQ(answer(), 42);
    OsLibraryFree(library);
    // The file equals the unsigned plugin, so the signature was cut off before writing.
    EXPECT_EQ(ReadBytes(LibPath()), m_plugin);
    EXPECT_EQ(Inode(m_folder.Path("lib/HmAleftover")), 0u);
    struct stat info;
    ASSERT_EQ(stat(LibPath().c_str(), &info), 0);
    // None of the group or other permission bits may be set.
    EXPECT_EQ(info.st_mode & 077, 0u);

    // Unchanged: nothing is written again.
    ino_t before = Inode(LibPath());
    char16_t path[260];
    EXPECT_TRUE(GcDllExtract(kLibraryId, u"libhmtest.so", path, 260, &error));
    EXPECT_EQ(Inode(LibPath()), before);
}

TEST_F(GcDllLoaderTest, UnsignedOrBadlySignedLibrariesAreAbsent) {
    TrustTestKey();
    std::vector<uint8_t> signedFile = m_signer.Sign(m_plugin);
    std::vector<uint8_t> tampered = signedFile;
    // Flips one bit of the content while the signature stays as it was; badSignature does the
    // reverse with the last byte.
    tampered[100] ^= 1;
    std::vector<uint8_t> badSignature = signedFile;
    badSignature.back() ^= 1;
    // Signed, but as another file: the program, or another library.
    std::vector<uint8_t> asProgram = m_signer.Sign(m_plugin, "Hm");
    std::vector<uint8_t> asOther = m_signer.Sign(m_plugin, "libother.so");
    // The unsigned plugin goes first. All five must end alike: no library, error 0 and no file in
    // the folder, so a refused library is never written.
    for (const std::vector<uint8_t>* file : {&m_plugin, &tampered, &badSignature, &asProgram, &asOther}) {
        Store(kLibraryId, *file);
        int32_t error = -1;
        EXPECT_EQ(GcLoadArchiveLibrary(kLibraryId, u"libhmtest.so", &error), nullptr);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(Inode(LibPath()), 0u);
    }
}

TEST_F(GcDllLoaderTest, OnlyThePublisherKeyIsTrusted) {
    // No setting: the built-in publisher key, which did not sign this.
    Store(kLibraryId, m_signer.Sign(m_plugin));
    int32_t error = -1;
    EXPECT_EQ(GcLoadArchiveLibrary(kLibraryId, u"libhmtest.so", &error), nullptr);
    // A malformed setting is ignored the same way.
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
    // Too short to be a key, so the result must be the same as with no setting.
    OsRegSetString(key, u"PublisherKey", u"1234");
    OsRegCloseKey(key);
    EXPECT_EQ(GcLoadArchiveLibrary(kLibraryId, u"libhmtest.so", &error), nullptr);
    // A missing archive file is reported by the result alone.
    char16_t path[260];
    // Nothing was stored under this id.
    EXPECT_FALSE(GcDllExtract(kLibraryId + 1, u"libother.so", path, 260, &error));
    EXPECT_EQ(error, 0);
}

TEST_F(GcDllLoaderTest, LicenceNoticesAreRewrittenOnlyWhenTheyDiffer) {
    std::vector<uint8_t> notices = {'#', ' ', 'N', 'o', 't', 'i', 'c', 'e', 's', '\n'};
    Store(GC_LICENCE_NOTICES_FILE_ID, notices);
    std::u16string folder = TestWide(m_folder.Path() + "/");
    std::string path = m_folder.Path("THIRD-PARTY-LICENSES.md");
    GcWriteLicenceNotices(folder.c_str());
    EXPECT_EQ(ReadBytes(path), notices);
    ino_t first = Inode(path);
    GcWriteLicenceNotices(folder.c_str());
    // The second call found equal content and wrote nothing.
    EXPECT_EQ(Inode(path), first);
    // Keeps the length the same, so only a comparison of the bytes can notice the change.
    notices[3] = 'X';
    Store(GC_LICENCE_NOTICES_FILE_ID, notices);
    GcWriteLicenceNotices(folder.c_str());
    EXPECT_EQ(ReadBytes(path), notices);
}

}  // namespace
