/*
 * Runs the login functions against a memory store set in place of the platform's, so the fixture
 * tests never touch a real keyring. Results come back through callbacks that copy them into a
 * context the test owns. One separate test uses the platform store, and only where no desktop
 * session is visible.
 */
#include "Base/Os/Cred.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The called flag tells a callback that reported no login from one that never ran.
struct ReadResult {
    bool called = false;
    bool found = false;
    std::u16string userName;
    std::u16string password;
};

// Copies both strings, because OsCredRead wipes the password once this returns.
void OnRead(const OsCredential* credential, void* context) {
    auto* result = static_cast<ReadResult*>(context);
    result->called = true;
    result->found = credential != nullptr;
    if (credential) {
        result->userName = credential->userName;
        result->password = credential->password;
    }
}

void OnResult(unsigned success, void* context) {
    *static_cast<int*>(context) = int(success);
}

ReadResult Read() {
    ReadResult result;
    OsCredRead(OnRead, &result);
    EXPECT_TRUE(result.called);
    return result;
}

class CredTest : public testing::Test {
protected:
    void SetUp() override {
        m_store.reset(OsCredCreateMemoryStore());
        OsCredSetStore(m_store.get());
    }
    // Unsets the store before the fixture's members are destroyed, so that no pointer to a deleted
    // store remains.
    void TearDown() override { OsCredSetStore(nullptr); }
    std::unique_ptr<IOsCredStore> m_store;
};

}  // namespace

TEST_F(CredTest, WrittenLoginReadsBackAndDeletes) {
    EXPECT_FALSE(Read().found);
    // Neither 0 nor 1, so a callback that never ran shows up.
    int success = -1;
    OsCredWrite(u"player@example.org", u"p\u00E4ss \U0001F600", OnResult, &success);
    EXPECT_EQ(success, 1);
    ReadResult result = Read();
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.userName, u"player@example.org");
    EXPECT_EQ(result.password, u"p\u00E4ss \U0001F600");

    // Covers two things at once: a null callback is accepted, and a second write replaces the
    // first login.
    OsCredWrite(u"other", u"second", nullptr, nullptr);
    EXPECT_EQ(Read().password, u"second");

    OsCredDelete(OnResult, &success);
    EXPECT_EQ(success, 1);
    EXPECT_FALSE(Read().found);
    OsCredDelete(OnResult, &success);
    EXPECT_EQ(success, 0);
}

TEST_F(CredTest, SecretsThatAreNotWholeUtf16AreMissing) {
    struct Case {
        const char* name;
        std::string blob;
    };
    const Case kCases[] = {{"odd size", std::string("abc")}, {"empty", std::string()}};
    for (const Case& c : kCases) {
        // Written straight to the store, since OsCredWrite could not produce an odd size. The
        // target has to equal ProgramGetName(), under which OsCredRead looks.
        m_store->Write(u"Hollowmere", u"player", reinterpret_cast<const uint8_t*>(c.blob.data()),
                       c.blob.size());
        EXPECT_FALSE(Read().found) << c.name;
    }
    // The blob is the password's UTF-16 units, little-endian, without terminator.
    m_store->Write(u"Hollowmere", u"player", reinterpret_cast<const uint8_t*>("h\0i\0"), 4);
    EXPECT_EQ(Read().password, u"hi");
}

TEST(CredPlatformStore, WithoutASecretServiceNothingIsRemembered) {
    if (getenv("DBUS_SESSION_BUS_ADDRESS") || getenv("DISPLAY") || getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a desktop session may hold a real keyring; not touched by tests";
    // Null selects the platform store, whose failures must arrive as 0 or as a null credential.
    OsCredSetStore(nullptr);
    int success = -1;
    OsCredWrite(u"player", u"secret", OnResult, &success);
    EXPECT_EQ(success, 0);
    EXPECT_FALSE(Read().found);
    OsCredDelete(OnResult, &success);
    EXPECT_EQ(success, 0);
}
