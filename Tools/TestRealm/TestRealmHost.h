// The servers one test realm program runs. A table of server kinds says, for
// each, whether the options ask for it and how to start it; every started
// server is entered in the host by name with its address and how to stop
// it. The program prints the entries ("<name> <address>" lines) once all
// are up and stops them in reverse order. A new server is one more row of
// the kinds table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tools/TestRealm/TestAuthAccounts.h"

struct TestAuthServer;
struct TestPortal;
class TestFileSrv;
struct TestGameServer;
struct TestRealmOptions;
class TestWorldScript;
class TestHeldLoad;

// The program file the realm's file server offers: the client's own, so its
// update step has nothing to replace.
constexpr uint32_t TEST_REALM_PROGRAM_FILE_ID = 386655;
// The server key of travel answers: the game server's second instance.
constexpr uint32_t TEST_REALM_SECOND_INSTANCE_KEY = 0x2002;
// The tarn the -watermap option leads into instead of the outpost.
constexpr uint32_t TEST_REALM_WATER_MAP = 0x2005;

class TestRealmHost {
public:
    struct Entry {
        std::string name;     // "auth", "portal", "portal-ca", "file", ...
        std::string address;  // "127.0.0.1:port", or a path for "portal-ca"
        std::function<void()> stop;
    };

    TestRealmHost() = default;
    TestRealmHost(const TestRealmHost&) = delete;
    TestRealmHost& operator=(const TestRealmHost&) = delete;
    ~TestRealmHost() { StopAll(); }

    // Starts every server the options ask for, in the kinds table's order.
    // dependFileId: the dependency table's file id in the content archive.
    // False with a one-line reason (and the started ones stopped again).
    bool Start(const TestRealmOptions& options, uint32_t dependFileId, std::string* error);

    void Add(std::string name, std::string address, std::function<void()> stop = nullptr);
    // The address of the named entry; empty when there is none.
    std::string Address(const std::string& name) const;
    // One "<name> <address>" line per entry.
    std::string Describe() const;
    const std::vector<Entry>& Entries() const { return m_entries; }
    void StopAll();

    // The accounts the login servers share.
    TestRealmAccounts& Accounts() { return m_accounts; }
    // The servers started so far, for the kinds started after them (a game
    // server tells the authentication server where it listens); null when
    // not running.
    TestAuthServer* auth = nullptr;
    TestPortal* portal = nullptr;
    TestFileSrv* file = nullptr;
    TestGameServer* game = nullptr;
    // The world script of the game server's play maps; null without one.
    std::shared_ptr<TestWorldScript> world;
    // The travel's map load kept back with -holdtravel; null without.
    std::shared_ptr<TestHeldLoad> hold;
    // Where the game server's creation map sends a created character to
    // play (address in host order and server key); 0 without a game server.
    uint32_t playAddr = 0;
    uint32_t playKey = 0;
    uint32_t DependFileId() const { return m_dependFileId; }

private:
    std::vector<Entry> m_entries;
    TestRealmAccounts m_accounts;
    uint32_t m_dependFileId = 0;
};

// One row of the kinds table.
struct TestRealmServerKind {
    const char* name;
    bool (*wanted)(const TestRealmOptions& options);
    bool (*start)(const TestRealmOptions& options, TestRealmHost* host, std::string* error);
};
const std::vector<TestRealmServerKind>& TestRealmServerKinds();

// The characters an account made from -login gets.
extern const char* const TEST_REALM_CHARACTERS[2];
// The accounts-file text for a login and its password file's first line;
// false with a reason when the file cannot be read or the line is empty or
// too long. The password itself is wiped from memory before returning.
// The account's game alias is the login's name part; its e-mail status is
// mailStatus, and a second game alias (when not empty) gets a game account
// of its own behind the same login and password.
bool TestRealmAccountFromPasswordFile(const std::string& login, const std::string& passwordFile,
                                      std::string* accountsText, std::string* error, unsigned mailStatus = 1,
                                      const std::string& secondAlias = "");
