// Test fixture of the update step over the real file client.
#include "Game/Download/DnUpdateTestUtil.h"

#include <sys/stat.h>

#include "Base/Os/Reg.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Services/DnsName.h"
#include "Game/Download/Download.h"
#include "Net/FileCli/FcDep.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Tools/TestRealm/TestRealmSign.h"

DnUpdateServerTest::DnUpdateServerTest(const char folderPrefix[], const char baseName[], uint32_t loopback)
    : m_folder(folderPrefix), m_baseName(baseName), m_loopback(loopback) {}

// Only fills the server; StartServer starts it later, so a test can still add or replace files in
// between.
void DnUpdateServerTest::SetUp() {
    ASSERT_TRUE(m_folder.Made());
    OsRegSetHiveFiles(TestWide(m_folder.Path("machine.ini")).c_str(), TestWide(m_folder.Path("user.ini")).c_str());
    OsRegKey key = OsRegCreateKey(OS_REG_USER, u"Software\\Ostravel\\Hollowmere", OS_REG_ACCESS_ALL);
    OsRegSetString(key, u"PublisherKey", TEST_REALM_PUBLISHER_KEY);
    OsRegCloseKey(key);

    m_manifestFile = FcTestContent(DN_TEST_MANIFEST_FILE_ID, 30000);
    m_server.AddFile(DN_TEST_MANIFEST_FILE_ID, m_manifestFile.data(), uint32_t(m_manifestFile.size()));
    const std::vector<uint8_t> table =
        FcDepTableWrite({{DN_TEST_MANIFEST_FILE_ID, DN_TEST_MANIFEST_FILE_ID, {}}});
    m_server.AddFile(DN_TEST_DEPEND_FILE_ID, table.data(), uint32_t(table.size()));

    ASSERT_TRUE(TestWriteFile(Target(), DN_TEST_OLD_PROGRAM));
    // Unlike the 0755 of a freshly installed program, 0750 shows whether an update carried the old
    // permissions over.
    ASSERT_EQ(chmod(Target().c_str(), 0750), 0);
}

void DnUpdateServerTest::TearDown() {
    DownloadClose();
    m_harness.Detach();
    m_server.Stop();
    TestFileSrvClearHosts();
    // m_oldBase is filled only by StartServer; without this guard, a test that never called it
    // would set an empty base name.
    if (m_started)
        DnsSetBaseName(DNS_BASE_MAKER, m_oldBase.c_str());
    m_harness.Close();
    OsRegSetHiveFiles(nullptr, nullptr);
    // Drops the setup's pointer to the archive, which the harness has just closed.
    DnUpdateConfigure({});
}

void DnUpdateServerTest::StartServer(uint32_t offeredProgramFileId, bool reachable) {
    m_server.SetHelloIds(DN_TEST_DEPEND_FILE_ID, offeredProgramFileId);
    ASSERT_TRUE(m_server.Start(m_loopback, 0));
    m_harness.Open(true);
    FcApiSetTransport(nullptr);
    // The old name must be read before it is replaced below, since TearDown puts it back.
    m_oldBase = DnsGetBaseName(DNS_BASE_MAKER);
    m_started = true;
    DnsSetBaseName(DNS_BASE_MAKER, m_baseName.c_str());
    // With reachable false the address is registered under "File13." instead of "File1.", so the
    // names the client looks up stay unknown.
    TestFileSrvSetHost(((reachable ? "File1." : "File13.") + m_baseName).c_str(), m_loopback);
    // The server was started with port 0, so its real port is known only after Start and is saved
    // before the client attaches.
    ASSERT_TRUE(FcSrvProfileSavePort(m_harness.primary, uint16_t(m_server.Port())));
    m_harness.Attach();
    DownloadSetFileClient(nullptr);
    DownloadEnable(true);
    DownloadSetMode(0);
}

DnUpdateSetup DnUpdateServerTest::UpdateSetup() const {
    DnUpdateSetup setup;
    setup.archive = m_harness.primary;
    setup.manifest = {DN_TEST_MANIFEST_FILE_ID};
    setup.programPath = Target();
    // With args left empty, this keeps the test runner's own arguments from reaching the new
    // program.
    setup.argsGiven = true;
    return setup;
}
