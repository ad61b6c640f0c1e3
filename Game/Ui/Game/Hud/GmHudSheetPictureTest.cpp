// The game view's status elements drawn by the OpenGL ES device off screen
// (Mesa's software rasteriser) with the kit's art, forms and texts, four
// tiles in one 2 x 2 sheet, compared with
// Game/Ui/Game/Hud/TestData/HudSheet.png:
//   1. the mission status area with all three items at once (a party vote,
//      a party wait and a game clock), laid out apart;
//   2. mission progress bars in a wide container (captioned, stacked
//      upwards) and in a tall one (vertical, without captions);
//   3. the mobile action cluster on its 6 x 5 grid;
//   4. the match start display with three parties, one unranked.
// The start menu's corners have their own sheet (GmStartMenuPictureTest).
//
// To renew the reference after an intended change of the look: run the test
// with HM_HUD_PICTURES_DUMP=/tmp, then
// convert /tmp/HudSheet.ppm PNG24:Game/Ui/Game/Hud/TestData/HudSheet.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Mission/MissionStores.h"
#include "Game/Mission/MissionTourn.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Hud/GmMatch.h"
#include "Game/Ui/Game/Hud/GmMissionProgress.h"
#include "Game/Ui/Game/Hud/GmMissionStatus.h"
#include "Game/Ui/Game/Hud/GmMobileCluster.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640, kHeight = 400;
constexpr uint32_t kClear = 0xFF304050;
constexpr uint32_t kTextStatus = 759, kTextCaption = 5;

std::map<uint32_t, MissionBarInfo> s_bars;
std::map<uint32_t, uint32_t> s_ranks;  // party key -> rank (0: none)

class GmHudSheetPictureTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        if (HasFatalFailure())
            return;
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        GmStatusWorld status{};
        GmStatusSetWorld(&status);
        s_bars.clear();
        GmMissionProgressSetSource(
            [](uint32_t id, MissionBarInfo* out) {
                const auto it = s_bars.find(id);
                if (it == s_bars.end())
                    return 0u;
                *out = it->second;
                return 1u;
            },
            [] { return 1u; });
        s_ranks = {{31, 1}, {32, 2}, {33, 0}};
        GmMatchWorld match{};
        match.mapKind = [] { return 1u; };
        match.mapFlags = [] { return 3u; };
        match.partyKeys = [](std::vector<uint32_t>* keys) {
            keys->clear();
            for (const auto& [key, rank] : s_ranks)
                keys->push_back(key);
        };
        match.findParty = [](uint32_t key) { return s_ranks.count(key) ? key : 0u; };
        match.partyName = [](uint32_t) -> TextCodedString { return TextEncodeId(kTextStatus); };
        match.partyRank = [](uint32_t party) { return s_ranks.count(party) ? s_ranks[party] : 0u; };
        GmMatchSetWorld(&match);
    }
    void TearDown() override {
        GmMatchSetWorld(nullptr);
        GmMissionProgressSetSource(nullptr, nullptr);
        GmStatusSetWorld(nullptr);
        UiGlTestStopFrames();
        FrameFormClearAll();
        GrRecordTest::TearDown();
        m_archive.reset();
    }
    // Steps the frames for the time given, then until every text is
    // decoded, and keeps the picture in its tile of the sheet.
    void Capture(uint32_t tile, uint32_t ms) {
        for (; ms >= 50; ms -= 50)
            UiGlTestStep(m_device, 50, kClear);
        UiGlTestStepWhileTextDecodes(m_device, 16, 2, kClear);
        UiGlTestStep(m_device, 16, kClear);
        const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        const size_t x = (tile % 2) * kWidth, y = (tile / 2) * kHeight;
        for (uint32_t row = 0; row < kHeight; ++row)
            std::copy_n(&pixels[size_t(row) * kWidth], kWidth, &m_sheet[(y + row) * kWidth * 2 + x]);
    }
    static FrameId Screen() { return FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr); }
    static FrameId Child(FrameId parent, FrameProc proc, uint32_t code, MathVec2 at, MathVec2 size,
                         uintptr_t param = 0) {
        const FrameId frame = FrameCreate(parent, 0, code, proc, param, nullptr);
        FrameSetRect(frame, at, size);
        return frame;
    }
    static void AddBar(uint32_t id, float fraction, uint32_t color) {
        static const std::u16string caption = TextEncodeId(kTextCaption);
        s_bars[id] = MissionBarInfo{id, caption.c_str(), nullptr, 0, 0, fraction, color, 0xFFFFFFFF};
        MissionMsgId rec{id};
        FrameBroadcast(MISSION_MSG_BAR_ADDED, &rec, nullptr);
    }

    TestTempFolder m_folder{"hm-hud-sheet"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::vector<uint32_t> m_sheet = std::vector<uint32_t>(size_t(kWidth) * kHeight * 4, 0);
};

TEST_F(GmHudSheetPictureTest, StatusProgressClusterAndMatch) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const std::u16string text = TextEncodeId(kTextStatus);

    // 1. The three status items at once.
    FrameId screen = Screen();
    const FrameId area = Child(screen, GmMissionStatusProc, 91, {20, 20}, {600, 360});
    PartyMsgVote vote{text.c_str(), 1, 30};
    FrameBroadcast(PARTY_MSG_VOTE, &vote, nullptr);
    MissionMsgTournNotice wait{text.c_str(), 2, 7, 15};
    FrameBroadcast(MISSION_MSG_TOURN_NOTICE, &wait, nullptr);
    MissionMsgClock clock{0, 1, text.c_str()};
    FrameBroadcast(MISSION_MSG_CLOCK, &clock, nullptr);
    Capture(0, 100);
    for (uint32_t code = 1; code <= 3; ++code)
        EXPECT_NE(FrameGetChild(area, code), 0u) << code;
    FrameDestroy(screen);

    // 2. Bars of both orientations: each container shows every bar, the
    // wide one captioned and stacked upwards, the tall one side by side.
    screen = Screen();
    Child(screen, GmMissionProgressProc, 90, {20, 20}, {360, 200});
    Child(screen, GmMissionProgressProc, 89, {460, 20}, {100, 360});
    AddBar(1, 0.25f, 0xFF20C040);
    AddBar(2, 0.75f, 0xFFC04020);
    Capture(1, 2000);
    FrameDestroy(screen);

    // 3. The action cluster, cells of 60.
    screen = Screen();
    GmClusterCreate cluster = {100, GM_CLUSTER_STYLE_TOUCH};
    Child(screen, GmMobileClusterProc, 93, {140, 50}, {360, 300}, reinterpret_cast<uintptr_t>(&cluster));
    Capture(2, 100);
    FrameDestroy(screen);

    // 4. The match display once all three parties have faded in.
    screen = Screen();
    const FrameId match = GmMatchShow(screen);
    ASSERT_NE(match, 0u);
    Capture(3, 4000);
    EXPECT_TRUE(FrameIsValid(match));
    FrameDestroy(screen);

    ImgTestDumpWhenAsked("HM_HUD_PICTURES_DUMP", "HudSheet", kWidth * 2, kHeight * 2, m_sheet.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Hud/TestData/HudSheet.png", kWidth * 2, kHeight * 2, m_sheet));
}

}  // namespace
