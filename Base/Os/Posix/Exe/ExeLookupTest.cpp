// Host-name lookups through a resolver that maps test names to loopback
// addresses: ports, cancels and the stop, each lookup reported exactly once.
#include "Base/Os/ExeAddr.h"
#include "Base/Os/Thread.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

std::mutex s_gateMutex;
std::condition_variable s_gateCond;
bool s_gateOpen = true;
std::atomic<bool> s_slowResolving;

// "realm.test" has two loopback addresses, "slow.test" waits for the gate,
// everything else is unknown.
unsigned TestResolver(const char host[], uint32_t addrs[], unsigned max) {
    std::string name(host);
    if (name == "slow.test") {
        s_slowResolving.store(true);
        std::unique_lock<std::mutex> lock(s_gateMutex);
        s_gateCond.wait(lock, [] { return s_gateOpen; });
        addrs[0] = htonl(INADDR_LOOPBACK);
        return 1;
    }
    if (name == "realm.test" && max >= 2) {
        addrs[0] = htonl(0x7F000001);
        addrs[1] = htonl(0x7F000002);
        return 2;
    }
    return 0;
}

void SetGate(bool open) {
    std::lock_guard<std::mutex> lock(s_gateMutex);
    s_gateOpen = open;
    s_gateCond.notify_all();
}

struct Report {
    std::u16string name;
    std::vector<ExeAddr> records;
    std::u16string thread;
};

std::mutex s_mutex;
std::condition_variable s_cond;
std::map<uintptr_t, std::vector<Report>> s_reports;

void Record(uintptr_t user, const char16_t name[], unsigned count, const ExeAddr records[]) {
    Report report{name, std::vector<ExeAddr>(records, records + count), {}};
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof(buffer));
    report.thread = std::u16string(buffer, buffer + strlen(buffer));
    std::lock_guard<std::mutex> lock(s_mutex);
    s_reports[user].push_back(report);
    s_cond.notify_all();
}

void RecordOther(uintptr_t user, const char16_t name[], unsigned count, const ExeAddr records[]) {
    Record(user, name, count, records);
}

bool WaitReports(std::initializer_list<uintptr_t> users, int ms = 5000) {
    std::unique_lock<std::mutex> lock(s_mutex);
    return s_cond.wait_for(lock, milliseconds(ms), [&] {
        for (uintptr_t user : users) {
            if (s_reports[user].empty())
                return false;
        }
        return true;
    });
}

std::vector<Report> ReportsOf(uintptr_t user) {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_reports[user];
}

struct ExeLookup : ::testing::Test {
    void SetUp() override {
        ExeAddrSetResolver(TestResolver);
        SetGate(true);
        std::lock_guard<std::mutex> lock(s_mutex);
        s_reports.clear();
    }
    void TearDown() override {
        SetGate(true);
        ExeAddrSetResolver(nullptr);
        ExeAddrSetLookupDeadline(0);
    }
};

TEST_F(ExeLookup, RecordsCarryThePortOfTheNameOrTheDefault) {
    struct Case {
        const char16_t* name;
        uint16_t port;
    };
    const Case kCases[] = {
        {u"realm.test:7000", 7000},
        {u"realm.test", 6112},
        {u"realm.test:", 6112},
        {u"realm.test:0", 6112},
        {u"realm.test:70000", uint16_t(70000)},  // low 16 bits
    };
    uintptr_t user = 1;
    for (const Case& c : kCases) {
        uint32_t cancelId = 0;
        ExeAddrLookup(&cancelId, Record, c.name, 6112, user);
        EXPECT_EQ(cancelId & 1, 1u);
        ASSERT_TRUE(WaitReports({user}));
        std::vector<Report> reports = ReportsOf(user);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].name, c.name);
        EXPECT_EQ(reports[0].thread, u"ExeLookup");
        ASSERT_EQ(reports[0].records.size(), 2u);
        for (unsigned i = 0; i < 2; ++i) {
            EXPECT_EQ(reports[0].records[i].family, EXE_ADDR_FAMILY_INET);
            EXPECT_EQ(ntohs(reports[0].records[i].port), c.port);
            EXPECT_EQ(ntohl(reports[0].records[i].addr), 0x7F000001u + i);
        }
        ++user;
    }
}

// The system's resolver, which the lookup thread asks without a resolver of
// the tests' and which other resolvers fall back on: a numeric name needs no
// name service, and only as many addresses as there is room for are written.
TEST(ExeAddrResolveSystem, NumericNamesResolveToThemselvesWithinTheRoom) {
    uint32_t addrs[2] = {0, 0};
    ASSERT_EQ(ExeAddrResolveSystem("127.0.0.2", addrs, 2), 1u);
    EXPECT_EQ(ntohl(addrs[0]), 0x7F000002u);
    EXPECT_EQ(addrs[1], 0u);
    addrs[0] = 0;
    EXPECT_EQ(ExeAddrResolveSystem("127.0.0.3", addrs, 0), 0u);
    EXPECT_EQ(addrs[0], 0u);
    // An IPv6 address has no IPv4 form.
    EXPECT_EQ(ExeAddrResolveSystem("::1", addrs, 2), 0u);
}

TEST_F(ExeLookup, UnknownNameReportsNoAddress) {
    uint32_t cancelId;
    ExeAddrLookup(&cancelId, Record, u"nowhere.test", 6112, 7);
    ASSERT_TRUE(WaitReports({7}));
    EXPECT_TRUE(ReportsOf(7)[0].records.empty());
}

TEST_F(ExeLookup, CancelReportsEachLookupOfThatCallbackOnceWithNoAddress) {
    SetGate(false);
    uint32_t first, second, third, other;
    ExeAddrLookup(&first, Record, u"slow.test", 6112, 1);  // held in the resolver
    ExeAddrLookup(&second, Record, u"realm.test", 6112, 2);
    ExeAddrLookup(&third, Record, u"realm.test", 6112, 3);
    ExeAddrLookup(&other, RecordOther, u"realm.test", 6112, 4);
    EXPECT_EQ(second, first + 2);
    EXPECT_EQ(third, second + 2);

    ExeAddrLookupCancel(Record, third);  // one by id
    ExeAddrLookupCancel(Record, 0);      // the rest
    ExeAddrLookupCancel(Record, 0);      // nothing more
    SetGate(true);
    ASSERT_TRUE(WaitReports({1, 2, 3, 4}));
    std::this_thread::sleep_for(milliseconds(50));
    for (uintptr_t user : {1, 2, 3}) {
        std::vector<Report> reports = ReportsOf(user);
        ASSERT_EQ(reports.size(), 1u) << user;
        EXPECT_TRUE(reports[0].records.empty()) << user;
    }
    std::vector<Report> others = ReportsOf(4);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].records.size(), 2u);
}

// A name server that never answers: the lookup fails at its deadline, as a
// connect without an answer does, and the lookups after it are answered
// while the first resolver call still hangs.
TEST_F(ExeLookup, AResolverWithoutAnAnswerFailsAtTheDeadlineAndHoldsNoOtherLookup) {
    SetGate(false);
    ExeAddrSetLookupDeadline(20);
    uint32_t id;
    ExeAddrLookup(&id, Record, u"slow.test", 6112, 1);
    // Far beyond the deadline: only a lookup without one reaches it.
    ASSERT_TRUE(WaitReports({1}, 120000));
    ASSERT_EQ(ReportsOf(1).size(), 1u);
    EXPECT_TRUE(ReportsOf(1)[0].records.empty());
    EXPECT_EQ(ReportsOf(1)[0].thread, u"ExeLookup");

    ExeAddrSetLookupDeadline(0);
    ExeAddrLookup(&id, Record, u"realm.test", 6112, 2);
    ASSERT_TRUE(WaitReports({2}, 120000));
    EXPECT_EQ(ReportsOf(2)[0].records.size(), 2u);
    // The late answer of the first is dropped: it is reported once only.
    SetGate(true);
    ExeAddrLookup(&id, Record, u"realm.test", 6112, 3);
    ASSERT_TRUE(WaitReports({3}, 120000));
    EXPECT_EQ(ReportsOf(1).size(), 1u);
}

TEST_F(ExeLookup, StopReportsOutstandingLookupsOnceAndLookupsWorkAfterwards) {
    SetGate(false);
    s_slowResolving.store(false);
    uint32_t id;
    ExeAddrLookup(&id, Record, u"slow.test", 6112, 1);
    ExeAddrLookup(&id, Record, u"realm.test", 6112, 2);
    ExeAddrLookup(&id, Record, u"realm.test", 6112, 3);
    for (int i = 0; i < 20000 && !s_slowResolving.load(); ++i)
        std::this_thread::sleep_for(milliseconds(1));
    ASSERT_TRUE(s_slowResolving.load());
    // The gate opens only once the stop is under way; the stop itself takes
    // no time once its thread runs.
    std::atomic<bool> stopping{false};
    std::thread stopper([&] {
        stopping.store(true);
        ExeAddrLookupStop(0xFFFFFFFF);
    });
    while (!stopping.load())
        std::this_thread::sleep_for(milliseconds(1));
    std::this_thread::sleep_for(milliseconds(100));
    SetGate(true);
    stopper.join();
    for (uintptr_t user : {1, 2, 3})
        EXPECT_EQ(ReportsOf(user).size(), 1u) << user;
    // The answer taken before the stop is reported; the rest report none.
    EXPECT_TRUE(ReportsOf(2)[0].records.empty());
    EXPECT_TRUE(ReportsOf(3)[0].records.empty());

    ExeAddrLookupStop(0xFFFFFFFF);  // stopped already: nothing
    ExeAddrLookup(&id, Record, u"realm.test", 6112, 5);
    ASSERT_TRUE(WaitReports({5}));
    EXPECT_EQ(ReportsOf(5)[0].records.size(), 2u);
}

}  // namespace
