// Running the network client against the test realm in a test: a realm with
// one account (its authentication server on a loopback port), an archive in
// a temporary folder for the client's files, and a live event context whose
// game thread runs the client until the scenario says it is done.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/File.h"
#include "Game/Net/Cli/GcApi.h"
#include "Tools/TestRealm/TestAuthAccounts.h"
#include "Tools/TestRealm/TestAuthSrv.h"
#include "Tools/TestRealm/TestGameSrv.h"
#include "Tools/TestRealm/TestPortal.h"
#include "Tools/TestRealm/TestRealmStore.h"

extern const char16_t kTestLogin[];
extern const char16_t kTestPassword[];

// One posted record the client delivered.
struct GcTestEvent {
    uint32_t code;
    std::vector<uint8_t> data;
};

class GcTestRealm {
public:
    explicit GcTestRealm(TestPortalCert cert = TEST_PORTAL_CERT_GOOD);
    ~GcTestRealm();

    bool Ready() const { return m_auth != nullptr && m_archive != nullptr; }
    TestAuthServer* Auth() { return m_auth; }
    // Starts the realm's game server speaking the given rows of protocol 0
    // (the connection's own when none are given) and hands selections to it.
    bool StartGame(const GcProtoModule* const modules[] = nullptr, unsigned count = 0);
    TestGameServer* Game() { return m_game; }
    TestPortal* Portal() { return m_portal; }
    TestRealmAccounts& Accounts() { return m_accounts; }
    const TestRealmAccount* Account() { return m_accounts.CheckPassword(kTestLogin, kTestPassword); }
    HArchive Archive() { return m_archive; }
    // "127.0.0.1:port" of the authentication server.
    std::u16string AuthAddress() const;
    GcNetConfig Config();

private:
    TestTempFolder m_folder{"hm-netcli"};
    TestRealmAccounts m_accounts;
    TestAuthServer* m_auth = nullptr;
    TestGameServer* m_game = nullptr;
    std::vector<const GcProtoModule*> m_gameModules;
    TestPortal* m_portal = nullptr;
    std::string m_portalHost;
    HArchive m_archive = nullptr;
    std::u16string m_authText;
};

// Runs a live context: start runs first on the game thread (it calls
// GcNetInit and starts the scenario); every posted record that reaches the
// UI goes to onEvent, which returns true when the scenario is over. The
// client is then shut down and the context ended. False when the scenario
// did not end within 20 s of game time.
bool GcTestRun(const std::function<void()>& start,
               const std::function<bool(const GcTestEvent&)>& onEvent,
               std::vector<GcTestEvent>* events = nullptr);

// Config() names the realm's authentication server, its portal (trusted
// through the portal's own authority file) and the archive.

// Issues a portal token for the realm's account and starts the login with it.
void GcTestTokenLogin(GcTestRealm& realm);

// The kit realm's store products (Content/Realm/Store.txt under
// HM_TEST_DATA); a test failure where the file is missing or does not parse.
std::vector<TestRealmProduct> GcTestRealmProducts();

// Collects every log line written while it lives.
class GcTestLogCapture {
public:
    GcTestLogCapture();
    ~GcTestLogCapture();
    std::vector<std::u16string> Lines();
    bool Contains(const std::u16string& text);
};

// True when the bytes hold the text in UTF-16 or in UTF-8.
bool GcTestBytesHold(const std::vector<uint8_t>& bytes, const std::u16string& text);
