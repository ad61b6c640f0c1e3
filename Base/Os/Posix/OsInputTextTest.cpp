// Text entry: input-method commands and the entry's text, caret and
// selection reach the driver; input platforms answer in priority order.
#include "Base/Os/OsInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks both routes of text entry with fakes. Driver stubs turn their arguments into strings in
// this shared list, which is compared as a whole so that order counts too. Fake platforms answer
// with values built from their own number, which shows which one was chosen. The fixture installs
// the stub driver before each test, and afterwards removes the platforms and puts the earlier
// driver back, because both registrations outlive the fixture.
std::vector<std::string> s_calls;

void ImeCommand(uint32_t command, uint32_t a, uint32_t b) {
    s_calls.push_back("ime " + std::to_string(command) + " " + std::to_string(a) + " " + std::to_string(b));
}
void SetText(const char16_t*, uint32_t count) {
    s_calls.push_back("text " + std::to_string(count));
}
void SetCaretRect(const MathRectI& r) {
    s_calls.push_back("caret " + std::to_string(r.x0) + " " + std::to_string(r.y0) + " " +
                      std::to_string(r.x1) + " " + std::to_string(r.y1));
}
void SetSelection(uint32_t cursor, uint32_t start, uint32_t end) {
    s_calls.push_back("selection " + std::to_string(cursor) + " " + std::to_string(start) + " " +
                      std::to_string(end));
}

// A platform that answers with its own number while active and hands in one
// character record per poll.
struct FakePlatform {
    // Must stay the first member: Self casts a pointer to it back to the whole FakePlatform.
    OsInputPlatform base;
    uint32_t number;
    bool active;
    uint32_t keyboards = 0;
};

FakePlatform* Self(OsInputPlatform* platform) {
    return reinterpret_cast<FakePlatform*>(platform);
}

void Poll(OsInputPlatform* self, OsInputPlatformSink sink, void* context) {
    // The number travels in the record's value field, which the polling tests collect.
    sink(context, OsInputRecord{OS_INPUT_CHAR, 0, 0, Self(self)->number, 0, nullptr});
}
bool IsActive(OsInputPlatform* self) {
    return Self(self)->active;
}
uint32_t ShowTextInput(OsInputPlatform* self, const OsInputTextRequest& request) {
    // Combines number and request width, so one result proves both who answered and that the
    // request arrived: platform 3 with x from 10 to 60 gives 350.
    return Self(self)->number * 100 + uint32_t(request.x1 - request.x0);
}
void ShowKeyboard(OsInputPlatform* self) {
    ++Self(self)->keyboards;
}

class OsInputText : public ::testing::Test {
protected:
    void SetUp() override {
        s_calls.clear();
        // Saved before the stub driver goes in, so that TearDown can restore it.
        m_saved = OsInputGetDriver();
        m_driver.imeCommand = ImeCommand;
        m_driver.setText = SetText;
        m_driver.setCaretRect = SetCaretRect;
        m_driver.setSelection = SetSelection;
        OsInputSetDriver(&m_driver);
    }
    void TearDown() override {
        // The list would otherwise keep pointers into a destroyed fixture. Removing a platform
        // that was not added is harmless, so tests need not track which ones they used.
        for (FakePlatform* platform : {&m_low, &m_high, &m_mid})
            OsInputRemovePlatform(&platform->base);
        OsInputSetDriver(m_saved);
    }
    const OsInputDriver* m_saved = nullptr;
    OsInputDriver m_driver = {};
    FakePlatform m_low = {{Poll, IsActive, ShowTextInput, ShowKeyboard}, 1, true};
    // Starts inactive, so that the highest priority can be polled and yet be passed over for
    // requests.
    FakePlatform m_high = {{Poll, IsActive, ShowTextInput, ShowKeyboard}, 2, false};
    FakePlatform m_mid = {{Poll, IsActive, ShowTextInput, ShowKeyboard}, 3, true};
};

TEST_F(OsInputText, EntryCallsReachTheDriver) {
    OsInputImeCommand(OS_IME_ENABLE, 0, 0);
    // The count of 3 takes in the two letters and the terminator; it is passed on unchanged.
    OsInputSetText(u"ab", 3);
    OsInputSetSelection(2, 2, 2);
    OsInputSetCaretRect(10, 20, 12, 36);
    OsInputImeCommand(OS_IME_SELECT_CANDIDATE, 1, 4);
    OsInputImeCommand(OS_IME_DISABLE, 0, 0);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"ime 1 0 0", "text 3", "selection 2 2 2",
                                                 "caret 10 20 12 36", "ime 3 1 4", "ime 0 0 0"}));
    // OS_IME_COMMANDS is the first value out of range. The death test runs the call in a child
    // process, so this process carries on.
    EXPECT_DEATH(OsInputImeCommand(OS_IME_COMMANDS, 0, 0), "No valid case for switch variable 'command'");
}

TEST_F(OsInputText, WithoutADriverNothingHappens) {
    // Replaces the driver from SetUp; the stubs still exist, so an empty list shows that they were
    // not reached.
    OsInputSetDriver(nullptr);
    OsInputImeCommand(OS_IME_ENABLE, 0, 0);
    OsInputSetCaretRect(0, 0, 1, 1);
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(OsInputText, WithoutAPlatformRequestsAnswerNothing) {
    EXPECT_EQ(OsInputShowTextInput({0, 0, 100, 20}), 0u);
    OsInputOskShow();  // no keyboard to show
    std::vector<uint32_t> polled;
    OsInputPollPlatforms(
        [](void* out, const OsInputRecord& r) {
            static_cast<std::vector<uint32_t>*>(out)->push_back(r.value);
        },
        &polled);
    EXPECT_TRUE(polled.empty());
}

TEST_F(OsInputText, PlatformsAnswerByPriorityWhenActive) {
    // Added out of priority order on purpose, so that the result depends on the sorting.
    OsInputAddPlatform(&m_low.base, 1);
    OsInputAddPlatform(&m_high.base, 9);
    OsInputAddPlatform(&m_mid.base, 5);
    std::vector<uint32_t> polled;
    OsInputPollPlatforms(
        [](void* out, const OsInputRecord& r) {
            static_cast<std::vector<uint32_t>*>(out)->push_back(r.value);
        },
        &polled);
    EXPECT_EQ(polled, (std::vector<uint32_t>{2, 3, 1}));  // every platform, highest priority first
    // The highest is not active: the next one answers.
    EXPECT_EQ(OsInputShowTextInput({10, 0, 60, 20}), 350u);
    OsInputOskShow();
    EXPECT_EQ(m_mid.keyboards, 1u);
    EXPECT_EQ(m_high.keyboards + m_low.keyboards, 0u);
    OsInputRemovePlatform(&m_mid.base);
    // With the middle one gone and the highest still inactive, the lowest answers: 1 * 100 + 5 =
    // 105.
    EXPECT_EQ(OsInputShowTextInput({0, 0, 5, 5}), 105u);
}

}  // namespace
