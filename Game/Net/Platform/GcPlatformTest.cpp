/*
 * Runs the platform layer against a small fake client library and checks what comes back through
 * the callback and the getters. Most tests set the switches in s_fake, install kBackend, call
 * GcPlatformInit and then drive the answers with GcPlatformRunCallbacks or by calling
 * GcPlatformOnTicket directly. The fake's answers go through the platform layer into Callback,
 * which records them in s_seen. Both globals are reset before each fixture test, and the platform
 * is shut down and its backend removed afterwards. The text test at the end needs only a text
 * context and no platform.
 */
#include "Game/Net/Platform/GcPlatform.h"

#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Text/TextTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A store platform's client library in miniature: a fixed account, tickets
// answered on the next callback run, a keyboard that counts its calls.
struct FakePlatform {
    bool initOk = true;
    bool handheld = false;
    uint32_t nextHandle = 0;
    std::vector<uint32_t> pending;
    // Counts calls that really reach the backend, which is how the keyboard test sees that a
    // repeated show was absorbed before it.
    unsigned showCalls = 0;
    unsigned hideCalls = 0;
    // When set, the next callback run also reports that the keyboard was dismissed, after any
    // ticket answers.
    bool dismissOnRun = false;
};
FakePlatform s_fake;

const GcPlatformBackend kBackend = {
    [] { return s_fake.initOk; },
    [] {},
    [] { return (uint64_t(0x01100001) << 32) | 12345u; },
    [] { return "Tester"; },
    [] { return 29720u; },
    [] { return s_fake.handheld; },
    [] { return true; },
    [](const char identity[]) {
        // Checks on every request that the platform layer asks for a ticket under this identity.
        EXPECT_STREQ(identity, "auth");
        uint32_t handle = ++s_fake.nextHandle;
        s_fake.pending.push_back(handle);
        return handle;
    },
    [](uint32_t) {},
    [] {
        std::vector<uint32_t> answers;
        answers.swap(s_fake.pending);
        const uint8_t ticket[] = {0x00, 0xAB, 0x7F};
        for (uint32_t handle : answers)
            GcPlatformOnTicket(handle, 1, ticket, sizeof(ticket));
        if (s_fake.dismissOnRun)
            GcPlatformOnKeyboardDismissed();
    },
    [](float, float, float, float) {
        ++s_fake.showCalls;
        return true;
    },
    [] { ++s_fake.hideCalls; },
};

// One call of the callback. A null text is stored as an empty string, so hasText is what tells a
// missing ticket from an empty one.
struct Seen {
    uint32_t kind;
    std::string text;
    bool hasText;
};
std::vector<Seen> s_seen;

void Callback(void*, uint32_t kind, const char* text) {
    s_seen.push_back({kind, text ? text : "", text != nullptr});
}

class GcPlatformTest : public testing::Test {
protected:
    // No backend is installed here: the tests choose their own switches first, and one of them
    // needs to have no platform at all.
    void SetUp() override {
        s_fake = FakePlatform();
        s_seen.clear();
    }
    void TearDown() override {
        GcPlatformShutdown();
        GcPlatformSetBackend(nullptr);
    }
};

TEST_F(GcPlatformTest, NoPlatformByDefault) {
    // Starts at -1 so that the 0 expected below shows that the call wrote it. A missing platform
    // is therefore not an error, although the result is null.
    int32_t error = -1;
    EXPECT_EQ(GcPlatformInit(&error, Callback, nullptr), nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(GcPlatformIsMobile());
    EXPECT_FALSE(GcPlatformKeyboardAvailable());
    GcPlatformRunCallbacks();
    GcUserAgent agent;
    GcPlatformGetUserAgent(&agent);
    EXPECT_EQ(TestNarrow(agent.osLabel), "Windows");
    EXPECT_EQ(TestNarrow(agent.userAgent), "Hm/30412.0 (Win32)");
    EXPECT_GT(agent.processors, 0u);
    // Running the callbacks without a platform is allowed, but asking for a ticket is a
    // programming error, so callers must know that a platform is present.
    EXPECT_DEATH(GcPlatformRequestTicket(), "s_steamManager");
}

TEST_F(GcPlatformTest, PlatformThatFailsToStartIsAbsent) {
    s_fake.initOk = false;
    GcPlatformSetBackend(&kBackend);
    int32_t error = 0;
    EXPECT_EQ(GcPlatformInit(&error, Callback, nullptr), nullptr);
}

TEST_F(GcPlatformTest, TicketAnswersBecomeHexText) {
    GcPlatformSetBackend(&kBackend);
    int32_t error = 0;
    ASSERT_NE(GcPlatformInit(&error, Callback, nullptr), nullptr);
    // The high half 0x01100001 of the fake's user id gives 76561197960265728, and the low half
    // adds 12345.
    EXPECT_STREQ(GcPlatformGetAccountId(), "76561197960278073");
    EXPECT_STREQ(GcPlatformGetProviderName(), "Steam");
    GcPlatformRequestTicket();
    // A request alone gives no ticket; the answer arrives only in the callback run that follows.
    EXPECT_EQ(GcPlatformGetTicket(), nullptr);
    GcPlatformRunCallbacks();
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0].kind, GC_PLATFORM_TICKET);
    EXPECT_EQ(s_seen[0].text, "00ab7f");
    EXPECT_STREQ(GcPlatformGetTicket(), "00ab7f");
}

TEST_F(GcPlatformTest, AnswerToAnOlderRequestChangesNothing) {
    GcPlatformSetBackend(&kBackend);
    int32_t error = 0;
    ASSERT_NE(GcPlatformInit(&error, Callback, nullptr), nullptr);
    GcPlatformRequestTicket();
    GcPlatformRequestTicket();  // the first request is now an older one
    const uint8_t old[] = {1};
    // Handle 1 belongs to the first request, so even a successful answer to it must neither reach
    // the callback nor become the ticket.
    GcPlatformOnTicket(1, 1, old, sizeof(old));
    EXPECT_TRUE(s_seen.empty());
    // Handle 2 is the current request, so its failure is reported, with a null text.
    GcPlatformOnTicket(2, 2, nullptr, 0);  // a failed answer
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_FALSE(s_seen[0].hasText);
    EXPECT_EQ(GcPlatformGetTicket(), nullptr);
}

TEST_F(GcPlatformTest, KeyboardShownTwiceAsksThePlatformOnce) {
    s_fake.handheld = true;
    GcPlatformSetBackend(&kBackend);
    int32_t error = 0;
    ASSERT_NE(GcPlatformInit(&error, Callback, nullptr), nullptr);
    EXPECT_TRUE(GcPlatformIsMobile());
    EXPECT_TRUE(GcPlatformKeyboardAvailable());
    const float rect[4] = {10, 20, 110, 70};
    EXPECT_EQ(GcPlatformShowKeyboard(rect), 1u);
    // The keyboard is already up, so this succeeds without a second call to the backend.
    EXPECT_EQ(GcPlatformShowKeyboard(rect), 1u);
    EXPECT_EQ(s_fake.showCalls, 1u);
    s_fake.dismissOnRun = true;
    GcPlatformRunCallbacks();
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0].kind, GC_PLATFORM_KEYBOARD_DISMISSED);
    // The dismissal has already marked the keyboard as gone, so hiding it again does not reach the
    // backend.
    GcPlatformHideKeyboard();
    EXPECT_EQ(s_fake.hideCalls, 0u);
    GcUserAgent agent;
    GcPlatformGetUserAgent(&agent);
    EXPECT_EQ(TestNarrow(agent.osLabel), "Steam Deck");
}

// Kind 0 is the empty text; 1 to 9 name their texts in the platform's
// order; another kind is a programming error.
TEST(GcPlatformText, KindsNameTheirTexts) {
    TextTestContext context;
    // The empty coded text is still one word long: the terminating zero.
    EXPECT_EQ(TextWords(GcPlatformGetText(0)), std::u16string(1, u'\0'));
    // Indexed by kind - 1. The ids do not run in the order of the kinds: kind 1 is 79626, kind 2
    // is 79624 and kind 9 is 79625.
    const uint32_t kIds[9] = {79626, 79624, 79627, 79628, 79629, 79630, 79631, 79632, 79625};
    for (uint32_t kind = 1; kind <= 9; ++kind)
        EXPECT_EQ(TextWords(GcPlatformGetText(kind)), TextWords(TextEncodeId(kIds[kind - 1]))) << kind;
    EXPECT_NE(TextWords(GcPlatformGetText(1)), TextWords(GcPlatformGetText(9)));
    EXPECT_DEATH(GcPlatformGetText(10), "No valid case for switch variable 'string'");
}

}  // namespace
