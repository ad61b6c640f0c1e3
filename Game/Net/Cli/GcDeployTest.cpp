/*
 * Checks the deployment settings from the text of the registry values to the addresses that
 * lookups return. The parser is tested alone with a table of strings; the other tests write a
 * registry file into a temporary folder, point the hives at it and read it with GcDeployRead. The
 * full test then applies the settings and resolves names through Resolve, which turns the
 * callback-driven lookup into a blocking call. Hive paths, base name and resolver are
 * process-wide, so the tests put back what they changed at their end.
 */
#include "Game/Net/Cli/GcDeploy.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "Base/Os/ExeAddr.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Os/Reg.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Base/Services/DnsName.h"

namespace {

uint32_t Addr(const char text[]) {
    in_addr addr{};
    inet_pton(AF_INET, text, &addr);
    return addr.s_addr;
}

// Covers both sides of the parser: separators, letter case and the final dot on accepted text, and
// missing parts, bad characters and out-of-range addresses on refused text.
TEST(GcDeploy, HostsValueSyntax) {
    struct Case {
        const char* text;
        bool ok;
        size_t count;
    };
    const Case kCases[] = {
        {"", true, 0},
        {"File1.realm.test=127.0.0.2", true, 1},
        {"File1.Realm.Test.=127.0.0.2; Auth1.realm.test=127.0.0.1", true, 2},
        {"  a=1.2.3.4\tb=5.6.7.8 ;; ", true, 2},
        {"File1.realm.test", false, 0},
        {"File1.realm.test=", false, 0},
        {"=127.0.0.1", false, 0},
        {"File1.realm.test=127.0.0.256", false, 0},
        {"File1.realm.test=localhost", false, 0},
        {"bad/name=127.0.0.1", false, 0},
        {"ok=1.2.3.4 bad", false, 0},
    };
    for (const Case& c : kCases) {
        std::vector<std::pair<std::string, uint32_t>> hosts;
        std::string error;
        EXPECT_EQ(GcDeployParseHosts(c.text, &hosts, &error), c.ok) << c.text;
        EXPECT_EQ(hosts.size(), c.count) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    // The stored form matters as much as the count, since lookups compare against it: lower case,
    // no final dot, address in network byte order.
    std::vector<std::pair<std::string, uint32_t>> hosts;
    std::string error;
    ASSERT_TRUE(GcDeployParseHosts("File1.Realm.Test.=127.0.0.2", &hosts, &error));
    EXPECT_EQ(hosts[0].first, "file1.realm.test");
    EXPECT_EQ(hosts[0].second, Addr("127.0.0.2"));
}

// Lives on the stack of Resolve and is reached by the callback through the user word, so Resolve
// must not return before the callback has run.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::vector<uint32_t> addrs;
};

void OnLookup(uintptr_t user, const char16_t[], unsigned count, const ExeAddr records[]) {
    Lookup* lookup = reinterpret_cast<Lookup*>(user);
    std::lock_guard<std::mutex> lock(lookup->mutex);
    for (unsigned i = 0; i < count; ++i)
        lookup->addrs.push_back(records[i].addr);
    lookup->finished = true;
    // Notified while the mutex is still held: the waiter cannot wake, return and destroy the
    // condition variable during this call.
    lookup->done.notify_all();
}

std::vector<uint32_t> Resolve(const char16_t name[]) {
    Lookup lookup;
    uint32_t id = 0;
    // The mutex is not held here, so the callback may run before this call returns; the finished
    // flag then lets the wait end at once.
    ExeAddrLookup(&id, OnLookup, name, 6112, reinterpret_cast<uintptr_t>(&lookup));
    std::unique_lock<std::mutex> lock(lookup.mutex);
    // Every lookup answers by its deadline, however busy the machine: one
    // still waiting well past it has none, and fails here at once instead of
    // holding the run until the test's time runs out. The cancel reports it.
    const auto bound = std::chrono::milliseconds(EXE_LOOKUP_DEADLINE_MS + 5000);
    if (!lookup.done.wait_for(lock, bound, [&] { return lookup.finished; })) {
        ADD_FAILURE() << "no answer within the lookup's deadline";
        // OnLookup takes this mutex, so it must be free in case the cancel runs the callback on
        // this thread.
        lock.unlock();
        ExeAddrLookupCancel(OnLookup, id);
        lock.lock();
        lookup.done.wait(lock, [&] { return lookup.finished; });
    }
    // The list is copied while the lock is still held; the lock is declared after the lookup and
    // so is destroyed before it.
    return lookup.addrs;
}

// The settings as a private deployment writes them: the portal over HTTPS
// with its own authority, the base domain, and a host table that answers the
// deployment's names while every other name still reaches the system.
TEST(GcDeploy, SettingsFromTheRegistryNameTheServers) {
    TestTempFolder temp("hm-deploy");
    ASSERT_TRUE(temp.Made());
    // The test writes no machine file; both hive paths point into the temporary folder, and the
    // settings come from the user hive.
    const std::u16string machine = TestWide(temp.Path("machine.ini"));
    const std::u16string user = TestWide(temp.Path("Registry.ini"));
    std::ofstream(temp.Path("Registry.ini")) << "[Software\\Ostravel\\Hollowmere]\n"
                                                "PortalHost=sz:127.0.0.1:4443\n"
                                                "PortalCaFile=sz:/tmp/realm/portal-ca.pem\n"
                                                "DnsBase=sz:Realm.Test\n"
                                                "Hosts=sz:File1.realm.test=127.0.0.2\n";
    OsRegSetHiveFiles(machine.c_str(), user.c_str());
    // Held as a string of its own, so it stays valid when GcDeployApply replaces the base name.
    const std::string oldBase = DnsGetBaseName(DNS_BASE_MAKER);

    GcDeploy deploy;
    EXPECT_TRUE(GcDeployRead(&deploy));
    EXPECT_EQ(deploy.portalHost, "127.0.0.1:4443");
    EXPECT_EQ(deploy.portalCaFile, "/tmp/realm/portal-ca.pem");
    EXPECT_EQ(deploy.dnsBase, "realm.test");
    ASSERT_EQ(deploy.hosts.size(), 1u);

    GcDeployApply(deploy);
    char16_t name[64];
    DnsNameBuild(DNS_BASE_MAKER, u"File", 1, 1, 64, name, 0);
    EXPECT_EQ(std::u16string(name), u"File1.realm.test");
    EXPECT_EQ(Resolve(name), std::vector<uint32_t>{Addr("127.0.0.2")});
    // Upper case and a final dot must find the same entry, as both sides of the comparison are
    // canonical.
    EXPECT_EQ(Resolve(u"FILE1.realm.test."), std::vector<uint32_t>{Addr("127.0.0.2")});
    // Another server of the deployment is not asked of the system's resolver.
    EXPECT_TRUE(Resolve(u"File2.realm.test").empty());
    // Neither in the table nor under realm.test, so this name goes on to the system's resolver.
    const std::vector<uint32_t> local = Resolve(u"localhost");
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(local[0], Addr("127.0.0.1"));

    GcDeployReset();
    DnsSetBaseName(DNS_BASE_MAKER, oldBase.c_str());
    OsRegSetHiveFiles(nullptr, nullptr);
}

// "bad domain" fails on its blank and "nowhere" is no IPv4 address. Both are dropped, while the
// portal host beside them is still delivered.
TEST(GcDeploy, MalformedValuesAreIgnoredWithALogLine) {
    TestTempFolder temp("hm-deploy");
    ASSERT_TRUE(temp.Made());
    const std::u16string machine = TestWide(temp.Path("machine.ini"));
    const std::u16string user = TestWide(temp.Path("Registry.ini"));
    std::ofstream(temp.Path("Registry.ini")) << "[Software\\Ostravel\\Hollowmere]\n"
                                                "PortalHost=sz:127.0.0.1:4443\n"
                                                "DnsBase=sz:bad domain\n"
                                                "Hosts=sz:File1.realm.test=nowhere\n";
    OsRegSetHiveFiles(machine.c_str(), user.c_str());
    GcDeploy deploy;
    EXPECT_FALSE(GcDeployRead(&deploy));
    EXPECT_EQ(deploy.portalHost, "127.0.0.1:4443");
    EXPECT_TRUE(deploy.dnsBase.empty());
    EXPECT_TRUE(deploy.hosts.empty());
    OsRegSetHiveFiles(nullptr, nullptr);
}

}  // namespace
