// The repair window on the in-memory desktop, raised by the start-up
// checks' open of a damaged main archive: what it shows, its bar following
// the repair, and its end.
#include "Game/Download/Window/DnRepairWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Game/Download/DnArchive.h"
#include "Game/Download/DnArchiveTestUtil.h"
#include "Game/Download/Window/DnDesktopTestUtil.h"
#include "Game/Download/Window/DnWindow.h"

namespace {

constexpr DnRect kBar = {80, 330, 404, 334};
constexpr uint8_t kDark = 0x46;

// What the player saw at one pump of the window: the bar's value and how
// far the bar's row of the picture is filled (the picture of the last
// pump, since a pump paints after taking the input).
struct Pumped {
    uint32_t bar;
    int32_t filled;
};

int32_t FilledWidth(const std::vector<uint8_t>& picture) {
    int32_t x = kBar.left;
    for (; x < kBar.right; ++x) {
        const uint8_t* p = &picture[(size_t(kBar.top) * 512 + size_t(x)) * 3];
        if (p[0] != kDark || p[1] != kDark || p[2] != kDark)
            break;
    }
    return x - kBar.left;
}

class DnRepairWindowTest : public testing::Test {
protected:
    void SetUp() override {
        g_dnTestDesktop = {};
        DnWindowSetDesktop(&kDnTestDesktop);
        ASSERT_TRUE(m_folder.Made());
        DnArchiveSetRetryDelayForTest(1);
        DnRepairSetWindow({DnRepairWindowProgress, DnRepairWindowClose});
        g_dnTestDesktop.onPoll = [this] {
            ASSERT_EQ(g_dnTestDesktop.windows.size(), 1u);
            const DnTestWindow& window = g_dnTestDesktop.windows.begin()->second;
            const CDnDlgWindow* repair = DnRepairWindow();
            ASSERT_NE(repair, nullptr);
            if (m_pumped.empty()) {
                m_title = window.title;
                m_controls = repair->Controls();
            }
            ASSERT_EQ(window.picture.size(), size_t(512) * 360 * 3);
            m_pumped.push_back({repair->Controls().back().value, FilledWidth(window.picture)});
            // The player tries to close it: a repair cannot be stopped.
            g_dnTestDesktop.waiting.push_back({g_dnTestDesktop.windows.begin()->first, {DN_INPUT_CLOSE}});
        };
    }
    void TearDown() override {
        DnRepairSetWindow({});
        while (DnArchiveGetRefCount())
            DnArchiveRelease();
        DnArchiveSetRetryDelayForTest(500);
        EXPECT_EQ(DnWindowCount(), 0u);
        EXPECT_TRUE(g_dnTestDesktop.windows.empty());
        EXPECT_EQ(DnRepairWindow(), nullptr);
        DnWindowSetDesktop(nullptr);
        g_dnTestDesktop = {};
    }
    std::string Folder() const { return m_folder.Path(""); }

    TestTempFolder m_folder{"hm-repairwin"};
    std::string m_title;
    std::vector<DnControl> m_controls;
    std::vector<Pumped> m_pumped;
};

// The window shows "Repairing data archive..." over its bar on the archive
// windows' background; each step of the repair sets the bar and pumps the
// window once, so the player sees it fill; the full bar is the last thing
// shown before the window goes, and the repaired archive is open.
TEST_F(DnRepairWindowTest, TheBarFillsAsTheArchiveIsRepaired) {
    ASSERT_TRUE(TestMakeArchiveToVerify(Folder()));
    ASSERT_TRUE(DnArchiveOpenAll(true));
    EXPECT_TRUE(DnArchiveIsOpen());

    EXPECT_EQ(m_title, DN_PRODUCT_TITLE);
    std::vector<DnControlKind> kinds;
    for (const DnControl& c : m_controls)
        kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<DnControlKind>{DN_PATTERN, DN_PICTURE, DN_TEXT, DN_BAR}));
    ASSERT_EQ(m_controls.size(), 4u);
    EXPECT_EQ(m_controls[2].text, u"Repairing data archive...");
    EXPECT_EQ(m_controls[2].colour, 0xFF464646u);
    EXPECT_EQ(m_controls[2].textFlags, uint32_t(DN_TEXT_SIZE_22));
    EXPECT_EQ(m_controls[3].id, DN_REPAIR_BAR);
    EXPECT_EQ(m_controls[3].rect.top, kBar.top);
    EXPECT_EQ(m_controls[3].rect.right, kBar.right);

    // Ten steps of the verification, then the full bar.
    std::vector<uint32_t> bars;
    for (const Pumped& p : m_pumped)
        bars.push_back(p.bar);
    EXPECT_EQ(bars, (std::vector<uint32_t>{0, 409, 819, 1228, 1638, 2048, 2457, 2867, 3276, 3686, 4096}));
    // Each pump shows the picture the pump before it painted.
    for (size_t i = 1; i < m_pumped.size(); ++i)
        EXPECT_EQ(m_pumped[i].filled, (kBar.right - kBar.left) * int32_t(m_pumped[i - 1].bar) / 4096) << i;
}

// A repair that fails part-way closes its window before the archive is
// made anew.
TEST_F(DnRepairWindowTest, ARepairThatFailsClosesTheWindow) {
    ASSERT_TRUE(TestMakeArchiveBeyondRepair(Folder()));
    ASSERT_TRUE(DnArchiveOpenAll(true));
    ASSERT_FALSE(m_pumped.empty());
    EXPECT_LT(m_pumped.back().bar, 4096u);
}

// Without a display the repair runs with no window and no pumping.
TEST_F(DnRepairWindowTest, WithoutADisplayTheRepairStillRuns) {
    ASSERT_TRUE(TestMakeArchiveToVerify(Folder()));
    g_dnTestDesktop.refuse = true;
    ASSERT_TRUE(DnArchiveOpenAll(true));
    EXPECT_TRUE(DnArchiveIsOpen());
    EXPECT_EQ(g_dnTestDesktop.polls, 0u);
}

}  // namespace
