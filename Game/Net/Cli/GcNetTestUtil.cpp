// The network client's test harness.
#include "Game/Net/Cli/GcNetTestUtil.h"

#include <netinet/in.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Base/Os/Io.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"
#include "Game/Net/Cli/GcGameDefs.h"

const char16_t kTestLogin[] = u"tester@example.com";
const char16_t kTestPassword[] = u"Correct-Horse-17";

GcTestRealm::GcTestRealm(TestPortalCert cert) {
    std::string text = TestRealmAccountLine(kTestLogin, kTestPassword, "Tester");
    text += "character Tester Aria Swift\ncharacter Tester Borin Oak\n";
    const std::string path = m_folder.Path("accounts.txt");
    std::ofstream(path) << text;
    if (!m_accounts.Load(path))
        return;
    m_auth = TestAuthServerStart(0, &m_accounts);
    m_portal = TestPortalStart(&m_accounts, m_folder.Path(), cert);
    if (m_portal)
        m_portalHost = "127.0.0.1:" + std::to_string(TestPortalGetPort(m_portal));
    std::u16string archivePath;
    for (char c : m_folder.Path("Hm.dat"))
        archivePath += char16_t(c);
    m_archive = FileOpenArchive(archivePath.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (m_auth) {
        const std::string addr = "127.0.0.1:" + std::to_string(TestAuthServerGetPort(m_auth));
        m_authText.assign(addr.begin(), addr.end());
    }
}

bool GcTestRealm::StartGame(const GcProtoModule* const modules[], unsigned count) {
    m_gameModules = {GcGameControlModule(), GcGameClientInfoModule()};
    m_gameModules.insert(m_gameModules.end(), modules, modules + count);
    m_game = TestGameServerStart(INADDR_LOOPBACK, 0, m_gameModules.data(), unsigned(m_gameModules.size()));
    if (!m_game || !m_auth)
        return false;
    TestAuthServerSetGameServer(m_auth, INADDR_LOOPBACK, TestGameServerGetPort(m_game));
    return true;
}

GcTestRealm::~GcTestRealm() {
    if (m_game)
        TestGameServerStop(m_game);
    if (m_portal)
        TestPortalStop(m_portal);
    if (m_auth)
        TestAuthServerStop(m_auth);
    if (m_archive)
        HandleClose(HandleRecOf(m_archive));
}

std::u16string GcTestRealm::AuthAddress() const {
    return m_authText;
}

GcNetConfig GcTestRealm::Config() {
    GcNetConfig config;
    config.authServer = m_authText.c_str();
    config.archive = m_archive;
    if (m_game) {
        // The game connect keeps the selected address's host and takes the
        // configured port.
        config.port = TestGameServerGetPort(m_game);
        config.gameModules = m_gameModules.data() + 2;
        config.gameModuleCount = unsigned(m_gameModules.size() - 2);
    }
    if (m_portal) {
        config.portalHost = m_portalHost.c_str();
        config.portalCaFile = TestPortalCaFile(m_portal).c_str();
    }
    return config;
}

namespace {

struct Run {
    std::function<void()> start;
    std::function<bool(const GcTestEvent&)> onEvent;
    std::vector<GcTestEvent>* events = nullptr;
    bool done = false;
    bool timedOut = false;
};
Run* s_run = nullptr;

void Finish() {
    if (s_run->done)
        return;
    s_run->done = true;
    GcNetShutdown();
    EventContextEnd();
}

void OnMessage(const EventInfo& info, const void* data) {
    if (s_run->done)
        return;
    EventMsgHdr hdr;
    memcpy(&hdr, data, sizeof(hdr));
    GcTestEvent event{hdr.code, {}};
    const uint8_t* p = static_cast<const uint8_t*>(data) + sizeof(hdr);
    event.data.assign(p, p + (info.bytes - sizeof(hdr)));
    if (s_run->events)
        s_run->events->push_back(event);
    if (!s_run->done && s_run->onEvent(event))
        Finish();
}

void OnTimeout(const EventInfo&, const EventTimerData&) {
    s_run->timedOut = true;
    Finish();
}

void OnStart(const EventInfo&, const void*) {
    EventAddHandler(EVENT_APP_MSG, OnMessage, 0);
    EventAddTimer(20.0f, OnTimeout, 0);
    s_run->start();
}

}  // namespace

bool GcTestRun(const std::function<void()>& start, const std::function<bool(const GcTestEvent&)>& onEvent,
               std::vector<GcTestEvent>* events) {
    EvtResetQuitForTests();
    EventSetRate(200);
    Run run;
    run.start = start;
    run.onEvent = onEvent;
    run.events = events;
    s_run = &run;
    if (!EventContextCreateLive(OnStart, nullptr, 0))
        return false;
    IoRun();
    s_run = nullptr;
    return !run.timedOut;
}

void GcTestTokenLogin(GcTestRealm& realm) {
    const TestRealmAccount* account = realm.Account();
    ASSERT_NE(account, nullptr);
    uint8_t token[16];
    realm.Accounts().IssueToken(account, token);
    NetGameClientTokenLogin(account->userId, token);
}

std::vector<TestRealmProduct> GcTestRealmProducts() {
    const char* data = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(data ? data : ".") + "/Content/Realm/Store.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<TestRealmProduct> products;
    std::string reason;
    EXPECT_TRUE(in && TestRealmParseStore(text.str(), &products, &reason)) << "Content/Realm/Store.txt: " << reason;
    return products;
}

namespace {

std::mutex s_logMutex;
std::vector<std::u16string> s_logLines;

void CaptureSink(unsigned, const char16_t text[]) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    s_logLines.emplace_back(text);
}

}  // namespace

GcTestLogCapture::GcTestLogCapture() {
    std::lock_guard<std::mutex> lock(s_logMutex);
    s_logLines.clear();
    LogAddSink(CaptureSink);
}

GcTestLogCapture::~GcTestLogCapture() {
    LogRemoveSink(CaptureSink);
}

std::vector<std::u16string> GcTestLogCapture::Lines() {
    std::lock_guard<std::mutex> lock(s_logMutex);
    return s_logLines;
}

bool GcTestLogCapture::Contains(const std::u16string& text) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    for (const std::u16string& line : s_logLines)
        if (line.find(text) != std::u16string::npos)
            return true;
    return false;
}

bool GcTestBytesHold(const std::vector<uint8_t>& bytes, const std::u16string& text) {
    std::vector<uint8_t> wide, narrow;
    for (char16_t c : text) {
        wide.push_back(uint8_t(c));
        wide.push_back(uint8_t(c >> 8));
        narrow.push_back(uint8_t(c));
    }
    auto has = [&](const std::vector<uint8_t>& needle) {
        return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
    };
    return has(wide) || has(narrow);
}
