// The URL link text: a click opens its row's page, a new row opens the new
// page, other notifications open nothing, and a row past the table is a
// programming error.
#include "Game/Ui/Controls/UiCtlUrl.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Url.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the link through real frames and records what it asks to open. A listener frame
// registered for UI_MSG_OPEN_URL appends the addresses to s_opened, and the tests compare them
// with what AddressOf gives for the expected URL id. The vector is shared by the whole file, so
// SetUp empties it before a test and the tests empty it again between clicks.
std::vector<std::string> s_opened;

int32_t OpenUrlListener(const FrameMsgHdr& hdr, void* data, void* out) {
    // For this message data points at a string pointer, hence the double indirection.
    if (hdr.msgId == UI_MSG_OPEN_URL && data)
        s_opened.push_back(*static_cast<const char* const*>(data));
    return FrameCallBase(hdr, data, out);
}

std::string AddressOf(uint32_t urlId) {
    char16_t wide[256];
    UrlGet(urlId, 256, wide);
    // 256 UTF-16 units need at most 3 bytes each in UTF-8, which makes 768.
    char narrow[768];
    StrToUtf8(narrow, wide, sizeof(narrow));
    return narrow;
}

class UiCtlUrlFrameTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        UrlSetLanguage(0);
        s_opened.clear();
        m_parent = MakeParent({0, 0}, {400, 300});
        const FrameId listener = FrameCreate(0, 0, 77, OpenUrlListener, 0, nullptr);
        FrameRegisterMsg(listener, UI_MSG_OPEN_URL);
    }
    TestDefaultArchive m_archive;
    FrameId m_parent = 0;
};

TEST_F(UiCtlUrlFrameTest, AClickOpensTheRowsPageAndANewRowItsOwn) {
    struct Case {
        uint32_t row, urlId;
    };
    // Samples both ends of the table and rows 11 to 13, where the URL ids stop running in
    // sequence.
    const Case kCases[] = {{0, 26}, {11, 4}, {12, 8}, {13, 17}, {25, 51}};
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlUrlGetInfo(c.row).urlId, c.urlId) << c.row;

    const FrameId url = Make(m_parent, UiCtlUrlProc, 0, 1, {0, 0}, {120, 20}, 11);
    // Discards the notices collected so far, so that the check below sees the click alone.
    TakeNotices();
    FrameSend(url, CTL_TEXTBTN_MSG_CLICK, nullptr, nullptr);
    EXPECT_EQ(s_opened, std::vector<std::string>{AddressOf(4)});
    EXPECT_EQ(TakeNotices(), std::vector<std::string>{"7:0"});  // the parent still hears the click

    FrameSend(url, UI_CTL_URL_MSG_SET_ROW, reinterpret_cast<void*>(uintptr_t(25)), nullptr);
    s_opened.clear();
    FrameSend(url, CTL_TEXTBTN_MSG_CLICK, nullptr, nullptr);
    EXPECT_EQ(s_opened, std::vector<std::string>{AddressOf(51)});

    s_opened.clear();
    // A notification other than the click must pass through without opening a page.
    FrameNotify(url, CTL_TEXTBTN_NOTIFY_HOVER, 1, nullptr);
    EXPECT_TRUE(s_opened.empty());
}

TEST_F(UiCtlUrlFrameTest, ARowPastTheTableIsRefused) {
    // A death test runs its statement in a child process, so the test itself carries on
    // afterwards. Row 26 equals UI_CTL_URL_ROWS, the first index past the table.
    EXPECT_DEATH(Make(m_parent, UiCtlUrlProc, 0, 1, {0, 0}, {120, 20}, UI_CTL_URL_ROWS), "url < arrsize");
    const FrameId url = Make(m_parent, UiCtlUrlProc, 0, 2, {0, 0}, {120, 20}, 0);
    // The same limit has to hold when the row arrives by message, so a valid link is made first.
    EXPECT_DEATH(FrameSend(url, UI_CTL_URL_MSG_SET_ROW, reinterpret_cast<void*>(uintptr_t(26)), nullptr),
                 "url < arrsize");
}

}  // namespace
