// Map labels on the recording device with the frame clock in the test's
// hands: when the main line and the subtitle fade in, how long a label
// holds, how a new label sends the old one away, and which maps show their
// name with which subtitle.
#include "Game/Ui/Game/Hud/GmLabel.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Game/Ui/Game/Hud/GmHud.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The map facts that the fake world answers with. The defaults describe an outpost of kind 0 with
// a name, so a label with subtitle 819 shows unless a test changes something.
struct FakeMap {
    uint32_t mapId = 0;
    bool outpost = true;
    uint32_t kind = 0;
    uint32_t nameText = 759;
};
FakeMap s_map;

class GmLabelTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // The fake is shared by the tests of this file, so each one starts from the defaults
        // again.
        s_map = FakeMap{};
        GmLabelWorld world{};
        world.mapId = [] { return s_map.mapId; };
        world.inOutpost = [] { return s_map.outpost; };
        world.labelKind = [](uint32_t) { return s_map.kind; };
        world.mapNameText = [](uint32_t) { return s_map.nameText; };
        GmLabelSetWorld(&world);
        m_parent = MakeParent({0, 0}, {1280, 720});
    }
    void TearDown() override {
        GmLabelSetWorld(nullptr);
        CtlTest::TearDown();
    }
    // Frame time moves on in steps of a tenth of a second.
    void Run(float seconds) {
        // Adding a half rounds to the nearest step, as a product such as 0.7 * 10 may land just
        // under the whole number and lose a step when cut off. 2.8 seconds make 28 steps.
        for (int steps = int(seconds * 10 + 0.5f); steps > 0; --steps)
            Step(100);
    }
    // Reads the text child's own opacity, which only the fade in changes. The fade out works on
    // the label frame, so tests read that one directly.
    float Main(FrameId label) const { return FrameGetOpacity(FrameGetChild(label, GM_LABEL_CHILD_MAIN)); }
    float Sub(FrameId label) const { return FrameGetOpacity(FrameGetChild(label, GM_LABEL_CHILD_SUB)); }
    FrameId m_parent = 0;
};

TEST_F(GmLabelTest, TheMapNameComesAfterThreeSecondsItsSubtitleASecondLaterAndGoesAfterSix) {
    const FrameId label = GmLabelShowMapName(m_parent);
    ASSERT_NE(label, 0u);
    EXPECT_EQ(GmLabelCount(), 1u);
    Run(2.8f);
    // The delay of 3 seconds hasn't run out yet.
    EXPECT_EQ(Main(label), 0.0f);
    Run(0.7f);  // 3.5 s
    EXPECT_GT(Main(label), 0.0f);
    EXPECT_EQ(Sub(label), 0.0f);
    Run(1.0f);  // 4.5 s
    EXPECT_GT(Sub(label), 0.0f);
    Run(2.0f);  // 6.5 s: both in
    // The main line's fade runs from 3 to 5 seconds and the subtitle's from 4 to 6, so both are
    // over at 6.5.
    EXPECT_EQ(Main(label), 1.0f);
    EXPECT_EQ(FrameGetOpacity(label), 1.0f);
    Run(2.2f);  // 8.7 s: still held
    EXPECT_EQ(FrameGetOpacity(label), 1.0f);
    Run(1.0f);  // 9.7 s: fading since 9 s
    ASSERT_TRUE(FrameIsValid(label));
    EXPECT_LT(FrameGetOpacity(label), 1.0f);
    // The fade out lasts from 9 to 11 seconds. The destroyed label must also have left the
    // registry by itself.
    Run(1.7f);  // 11.4 s: gone
    EXPECT_FALSE(FrameIsValid(label));
    EXPECT_EQ(GmLabelCount(), 0u);
}

TEST_F(GmLabelTest, ALabelWithoutAHoldStaysFourSeconds) {
    const std::u16string main = TextEncodeId(759);
    // A hold of 0 becomes 4 seconds, and there is no delay. The checks fall at 3.8 s, just before
    // the fade out, at 4.4 s, within it, and at 6.9 s, after its end at 6.
    const FrameId label = GmLabelCreate(m_parent, 3, {main.c_str(), nullptr, false, 0.0f, 0});
    Run(3.8f);
    EXPECT_EQ(FrameGetOpacity(label), 1.0f);
    Run(0.6f);
    EXPECT_LT(FrameGetOpacity(label), 1.0f);
    Run(2.5f);
    EXPECT_FALSE(FrameIsValid(label));
}

TEST_F(GmLabelTest, ANewLabelSendsTheShowingOneAwayOverASecond) {
    const std::u16string main = TextEncodeId(759);
    // A hold of 10 seconds is longer than the whole test, so only the second label can make this
    // one leave.
    const FrameId first = GmLabelCreate(m_parent, 3, {main.c_str(), nullptr, false, 10.0f, 0});
    Run(1.0f);
    const FrameId second = GmLabelCreate(m_parent, 4, {main.c_str(), main.c_str(), true, 10.0f, 0});
    // The first frame still exists and is fading, but it left the registry at once, so only the
    // second label is counted.
    EXPECT_EQ(GmLabelCount(), 1u);
    EXPECT_EQ(GmLabelAt(0), second);
    Run(0.5f);
    ASSERT_TRUE(FrameIsValid(first));
    EXPECT_LT(FrameGetOpacity(first), 1.0f);
    // By now 1.3 seconds have passed since the second label came, more than the one second that
    // GM_LABEL_HIDE_SECONDS allows for leaving.
    Run(0.8f);
    EXPECT_FALSE(FrameIsValid(first));
    EXPECT_TRUE(FrameIsValid(second));
}

TEST_F(GmLabelTest, WhichMapsShowTheirNameAndWithWhichSubtitle) {
    struct Case {
        uint32_t mapId;
        bool outpost;
        uint32_t kind;
        bool shown;
        uint32_t subText;  // 0: none
    };
    // Map 646 shows its name by its id alone, while map 10 of kind 0 needs to be an outpost. Kinds
    // 3 and 25 have no subtitle, yet as outposts they still show the name.
    const Case kCases[] = {
        {10, true, 0, true, 819},    {10, true, 12, true, 23682}, {10, false, 2, true, 23681},
        {10, false, 14, true, 23681}, {10, false, 18, true, 71287}, {646, false, 0, true, 819},
        {10, false, 0, false, 0},    {10, true, 3, true, 0},      {10, true, 25, true, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(GmLabelMapShowsName(c.mapId, c.outpost, c.kind), c.shown) << c.mapId << " " << c.kind;
        if (c.shown) {
            EXPECT_EQ(GmLabelSubTextOfKind(c.kind), c.subText) << c.kind;
        }
    }
    // The kind is still 0 and the map id 0, so without the outpost nothing lets the name show.
    s_map.outpost = false;
    EXPECT_EQ(GmLabelShowMapName(m_parent), 0u);
    // A map without a name shows nothing.
    s_map.outpost = true;
    s_map.nameText = 0;
    EXPECT_EQ(GmLabelShowMapName(m_parent), 0u);
    EXPECT_EQ(GmLabelCount(), 0u);
}

TEST_F(GmLabelTest, AMapOfKindThreeShowsItsNameWithoutASubtitle) {
    s_map.kind = 3;
    const FrameId label = GmLabelShowMapName(m_parent);
    ASSERT_NE(label, 0u);
    std::u16string coded;
    // Message 84 reads a text's coded string back into coded. The number belongs to the text's own
    // proc; the input guide uses the same one to set its group. The empty subtitle is read first,
    // so the later non-empty result can only come from the main line.
    FrameSend(FrameGetChild(label, GM_LABEL_CHILD_SUB), 84, nullptr, &coded);
    EXPECT_TRUE(coded.empty());
    FrameSend(FrameGetChild(label, GM_LABEL_CHILD_MAIN), 84, nullptr, &coded);
    EXPECT_FALSE(coded.empty());
}

}  // namespace

namespace {

// Here the game view makes the label while it is created, where GmLabelTest calls the label
// functions directly.
class GmLabelViewTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        s_map = FakeMap{};
        // mapId stays null, which GmLabelShowMapName reads as map 0. The name shows all the same
        // because inOutpost answers true.
        GmLabelWorld world{};
        world.inOutpost = [] { return true; };
        world.labelKind = [](uint32_t) { return 0u; };
        world.mapNameText = [](uint32_t) { return 759u; };
        GmLabelSetWorld(&world);
        GmHudInstall();
    }
    void TearDown() override {
        GmViewTest::TearDown();
        // The label hooks, the chat proc and the label world are set through free functions and
        // outlive the fixture, so they are taken back here before another test can meet them.
        GmViewSetLabelHooks(nullptr);
        GmViewRegisterHudProc(GM_VIEW_CODE_CHAT, nullptr);
        GmLabelSetWorld(nullptr);
    }
};

TEST_F(GmLabelViewTest, ArrivingShowsTheMapNameUnlessACinematicPlaysFirst) {
    MakeView();
    EXPECT_EQ(GmLabelCount(), 1u);
    EXPECT_EQ(FrameGetParent(GmLabelAt(0)), m_view);
    EXPECT_EQ(TakeLog("Label: the map's name shows").size(), 1u);
    // The label is a child of the view and goes with it. The count of 0 confirms that it
    // unregistered on the way, and it gives the cinematic case an empty registry to start from.
    FrameDestroy(m_view);
    EXPECT_EQ(GmLabelCount(), 0u);
    MakeView(GM_VIEW_CREATE_CINEMATIC);
    EXPECT_EQ(GmLabelCount(), 0u);
}

}  // namespace
