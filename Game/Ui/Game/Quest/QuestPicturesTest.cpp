// The quest log and the task tracker drawn by the OpenGL ES device off
// screen (Mesa's software rasteriser) from the kit's art and English texts,
// over a fake of the character client: the log with the map's objectives
// (one completed) and quests in three areas, the active one chosen with its
// description, steps (one completed) and location; and the tracker, once
// the objectives are done with, showing the active quest's open steps. Each is compared with its reference:
// Game/Ui/Game/Quest/TestData/Quest{Log,Tracker}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_QUEST_PICTURES_DUMP=/tmp, then
// convert /tmp/QuestLog.ppm PNG24:Game/Ui/Game/Quest/TestData/QuestLog.png
// and likewise for the other.
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Quest/QuestLog.h"
#include "Game/Ui/Game/Quest/QuestModel.h"
#include "Game/Ui/Game/Quest/QuestTestUtil.h"
#include "Game/Ui/Game/Quest/QuestTracker.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr uint32_t kWidth = 560, kHeight = 480;
constexpr uint32_t kClear = 0xFF203040;

std::u16string Literal(const char16_t* text) {
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)});
}

class QuestPicturesTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        m_texts = std::make_unique<UiTestTexts>();
        ASSERT_TRUE(m_texts->Ready()) << "the English texts (HM_TEST_DATA)";
        // The preferences as the client loads them (the tracker reads its
        // window preference).
        PrefResetForTest();
        ParamResetForTest();
        ParamParseText(u"");
        PrefLoad();
        QuestGroupForgetAll();
        Fill();
    }
    void TearDown() override {
        QuestGroupForgetAll();
        PrefResetForTest();
        m_texts.reset();
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    void Quest(uint32_t id, const char16_t* area, const char16_t* name, uint32_t flags = 0) {
        QuestFakeQuest q;
        q.info = QuestInfo{Literal(area), Literal(name), flags};
        m_world.quests[id] = q;
    }
    void Fill() {
        m_world.objectives = {{1, Literal(u"Light the beacon on the dunes"), OBJECTIVE_FLAG_BULLET},
                              {2, Literal(u"Hold the gate until dusk"), OBJECTIVE_FLAG_BULLET | OBJECTIVE_FLAG_COMPLETED}};
        Quest(4, u"Saltmarsh", u"The Drowned Bell");
        Quest(5, u"Saltmarsh", u"Reeds for the Thatcher");
        Quest(6, u"Cinderfold", u"Embers in the Well");
        Quest(7, u"Glasswater", u"A Lantern Adrift");
        QuestFakeQuest& active = m_world.quests[4];
        active.described = true;
        active.description = QuestDescription{Literal(u"The bell of the sunken chapel tolls at low tide."),
                                              Literal(u"{s}Find the ferryman{sc}Ask at the mill{s}Ring the bell"),
                                              Literal(u"the sunken chapel"), QUEST_MAP_NONE};
        m_world.hasActive = true;
        m_world.active = 4;
        m_world.activeHasMarker = true;
    }
    void Compare(const std::string& name) {
        UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
        const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
        ImgTestDumpWhenAsked("HM_QUEST_PICTURES_DUMP", name, kWidth, kHeight, pixels.data());
        EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/Quest/TestData/" + name + ".png", kWidth, kHeight, pixels));
    }

    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-quest-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    std::unique_ptr<UiTestTexts> m_texts;
    QuestFakeWorld m_world;
};

// One kit load draws both (loading the kit's art takes seconds).
TEST_F(QuestPicturesTest, TheLogAndTheTrackerMatchTheirReferences) {
    const MathVec2 screen = FrameGetScreenSize();
    FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId log = FrameCreate(root, 0, 2, QuestLogProc, 0, nullptr);
    FrameSetRect(log, {8, 8}, {screen.x - 16, screen.y - 16});
    Compare("QuestLog");
    FrameDestroy(root);

    // Without objectives the tracker follows the active quest.
    m_world.objectives.clear();
    root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const FrameId tracker = FrameCreate(root, 0, 123, QuestTaskTrackerProc, 0, nullptr);
    FrameSetRect(tracker, {8, screen.y - 208}, {275, 200});
    Compare("QuestTracker");
    FrameDestroy(root);
}

}  // namespace
