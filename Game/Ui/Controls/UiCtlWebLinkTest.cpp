// The web link: the address of each link type, the tooltip (a wiki address
// shows its host only), the guild name kept only while the type stays,
// values that name nothing, and a click that opens the address.
#include "Game/Ui/Controls/UiCtlWebLink.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Services/Url.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks address building and tooltip text as plain functions, then the link as a live frame with
// its messages and clicks. This helper makes the expected wiki address from a page name, using the
// same URL id as the link, and narrows it one character at a time, which suits the ASCII pages
// used here. The frame tests capture opened addresses through a listener that writes to the
// running fixture's vector. Language 0 is set beforehand so that expected and actual addresses
// come from the same table.
std::string WikiPage(const char16_t* page) {
    UrlSetLanguage(0);
    char16_t wide[256];
    UrlGetPage(URL_ID_WIKI_PAGE, page, 256, wide);
    std::string address;
    for (const char16_t* p = wide; *p; ++p)
        address.push_back(char(*p));
    return address;
}

TEST(UiCtlWebLinkUrl, EachTypeNamesItsPage) {
    UrlSetLanguage(0);
    struct Case {
        uint32_t type, value1, value2;
        const char16_t* guild;
        const char16_t* page;
    };
    // One case per wiki type; the guild case also fixes the escaping, with spaces as plus signs
    // and the ampersand as %26.
    const Case kCases[] = {
        {UI_CTL_WEB_LINK_QUEST, 17, 0, nullptr, u"Link:Quest_17"},
        {UI_CTL_WEB_LINK_GUILD, 0, 0, u"Iron Oaths & Co", u"Guild:Iron+Oaths+%26+Co"},
        {UI_CTL_WEB_LINK_MISSION, 33, 0, nullptr, u"Link:Outpost_33"},
        {UI_CTL_WEB_LINK_SKILL, 3433, 0, nullptr, u"Link:Skill_3433"},
        {UI_CTL_WEB_LINK_PROFESSION, 10, 0, nullptr, u"Link:Skills_for_profession_10"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlWebLinkBuildUrl(c.type, c.value1, c.value2, c.guild), WikiPage(c.page)) << c.type;
    const std::string mission = UiCtlWebLinkBuildUrl(UI_CTL_WEB_LINK_MISSION, 33, 1, nullptr);
    // The mission data decides between the two page names, so either is accepted; what matters is
    // that map 1 does not give the outpost page.
    EXPECT_TRUE(mission == WikiPage(u"Link:Mission_33") || mission == WikiPage(u"Link:Explorable_33")) << mission;
    // Id 4 is in the URL table. Id 0 and the type past the last one name nothing and must give an
    // empty address.
    EXPECT_FALSE(UiCtlWebLinkBuildUrl(UI_CTL_WEB_LINK_URL, 4, 0, nullptr).empty());
    EXPECT_TRUE(UiCtlWebLinkBuildUrl(UI_CTL_WEB_LINK_URL, 0, 0, nullptr).empty());
    EXPECT_TRUE(UiCtlWebLinkBuildUrl(UI_CTL_WEB_LINK_TYPES, 0, 0, nullptr).empty());
}

TEST(UiCtlWebLinkUrl, TheTipShowsAWikiHostOnly) {
    UrlSetLanguage(0);
    struct Case {
        const char* address;
        const char* shown;
    };
    // Covers an upper-case scheme, addresses that are not of the wiki and keep their path, even a
    // lone trailing slash, and a host with no slash to cut at.
    const Case kCases[] = {
        {"https://wiki.example.net/Link:Quest_17", "wiki.example.net"},
        {"HTTP://wiki.example.net/a/b", "wiki.example.net"},
        {"http://www.example.net/support/article?id=3", "www.example.net/support/article?id=3"},
        {"https://account.example.net/", "account.example.net/"},
        {"wiki.example.net", "wiki.example.net"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(UiCtlWebLinkTipText(c.address), c.shown) << c.address;
    // Repeats the check on an address the link really builds, whose host the test does not know:
    // the shown text must have no slash and must occur in the address.
    const std::string wiki = UiCtlWebLinkBuildUrl(UI_CTL_WEB_LINK_SKILL, 5, 0, nullptr);
    const std::string shown = UiCtlWebLinkTipText(wiki);
    EXPECT_EQ(shown.find('/'), std::string::npos) << shown;
    EXPECT_NE(wiki.find(shown), std::string::npos);
}

// Points at the running fixture's vector and is null outside a test, which is why ListenProc
// checks it.
std::vector<std::string>* s_opened = nullptr;
int32_t ListenProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_OPEN_URL && data && s_opened)
        s_opened->push_back(*static_cast<const char* const*>(data));
    return FrameCallBase(hdr, data, out);
}

class UiCtlWebLinkTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        UrlSetLanguage(0);
        s_opened = &m_opened;
        m_parent = MakeParent({0, 0}, {800, 600});
        // The listener is a separate frame without the link as its parent, so it hears the open
        // request through its registration.
        FrameRegisterMsg(FrameCreate(0, 0, 77, ListenProc, 0, nullptr), UI_MSG_OPEN_URL);
        m_link = Make(m_parent, UiCtlWebLinkProc, 0x300, 3, {10, 10}, {200, 20});
    }
    void TearDown() override {
        // Cleared before the base tears the frames down, so a late message cannot reach a vector
        // that is about to go away with the fixture.
        s_opened = nullptr;
        CtlTest::TearDown();
    }
    TestDefaultArchive m_archive;
    std::vector<std::string> m_opened;
    FrameId m_parent = 0;
    FrameId m_link = 0;
};

TEST_F(UiCtlWebLinkTest, TheGuildNameStaysOnlyWhileTheTypeDoes) {
    // A fresh link already has the default address and a tooltip, before any setter has been sent.
    EXPECT_EQ(UiCtlWebLinkGetUrl(m_link), UiCtlWebLinkBuildUrl(UI_CTL_WEB_LINK_URL, UI_CTL_WEB_LINK_DEFAULT_URL, 0,
                                                               nullptr));
    EXPECT_TRUE(FrameHasTooltip(FrameGetChild(m_link, UI_CTL_WEB_LINK_CODE_BUTTON)));
    // Message data is a non-const void pointer, so the literal needs the cast.
    FrameSend(m_link, UI_CTL_WEB_LINK_MSG_SET_GUILD, const_cast<char16_t*>(u"Ravens"), nullptr);
    EXPECT_EQ(UiCtlWebLinkGetUrl(m_link), WikiPage(u"Guild:Ravens"));
    // An empty name or a quest past the table names nothing: kept as it was.
    FrameSend(m_link, UI_CTL_WEB_LINK_MSG_SET_GUILD, const_cast<char16_t*>(u""), nullptr);
    FrameSend(m_link, UI_CTL_WEB_LINK_MSG_SET_QUEST, reinterpret_cast<void*>(uintptr_t(1452)), nullptr);
    // Four refused values in a row: an empty name, quest 1452, mission 877 and URL id 52. The
    // guild link set above must survive them all.
    UiCtlWebLinkMission badMission = {877, 0};
    FrameSend(m_link, UI_CTL_WEB_LINK_MSG_SET_MISSION, &badMission, nullptr);
    FrameSend(m_link, UI_CTL_WEB_LINK_MSG_SET_URL, reinterpret_cast<void*>(uintptr_t(52)), nullptr);
    EXPECT_EQ(UiCtlWebLinkGetUrl(m_link), WikiPage(u"Guild:Ravens"));
    // An accepted quest replaces the guild link, so the address now follows the new type.
    FrameSend(m_link, UI_CTL_WEB_LINK_MSG_SET_QUEST, reinterpret_cast<void*>(uintptr_t(9)), nullptr);
    EXPECT_EQ(UiCtlWebLinkGetUrl(m_link), WikiPage(u"Link:Quest_9"));
    uint32_t available = 0;
    FrameSend(m_link, UI_CTL_WEB_LINK_MSG_IS_AVAILABLE, nullptr, &available);
    EXPECT_EQ(available, 1u);
}

TEST_F(UiCtlWebLinkTest, AClickOpensTheAddress) {
    FrameSend(m_link, UI_CTL_WEB_LINK_MSG_SET_SKILL, reinterpret_cast<void*>(uintptr_t(12)), nullptr);
    // Sent from the child button, as the link reacts to its button's notification and not to a
    // click on its own frame.
    FrameNotify(FrameGetChild(m_link, UI_CTL_WEB_LINK_CODE_BUTTON), CTL_TEXTBTN_NOTIFY_CLICK, 0, nullptr);
    // A fatal assertion, because the next line indexes the first element.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], WikiPage(u"Link:Skill_12"));
}

}  // namespace
