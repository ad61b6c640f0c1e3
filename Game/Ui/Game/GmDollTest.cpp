// The doll frame on the recording back-end: the figure made on the first
// change, equipment kept until a model exists, input settings, turning by
// drag, pause, part mask and focus presets waiting for the model.
#include "Game/Ui/Game/GmDoll.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/Char/CharAgent.h"
#include "Game/Ui/Game/GmItemTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GmDollTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        ModelAddMtlReadyRef(true);
        const ContentModel model = TestModelFixture("inst_arm");
        TestModelStore(model);
        m_modelPath = MdlTestIdPath(model.fileId);
        // Items 5 and 6 become known to the fake item world; an id such as 99 stays unknown.
        m_fake.items[5] = {};
        m_fake.items[6] = {};
    }
    void TearDown() override {
        GmDollStandInSetModelFile(nullptr);
        ModelAddMtlReadyRef(false);
        CtlTest::TearDown();
        // Checked last, after the frames are torn down. A count above 0 means that a doll kept a
        // figure reference.
        EXPECT_EQ(GmDollStandInLiveCount(), 0u);
    }
    FrameId MakeDoll(uint32_t styles = 0) {
        const FrameId parent = MakeParent({0, 0}, {400, 400});
        return Make(parent, GmDollProc, styles, 1, {0, 0}, {200, 300});
    }
    void Render(FrameId doll, float seconds) { FrameSendSys(doll, FRAME_MSG_RENDER_3D, &seconds, nullptr); }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_fake;
    std::u16string m_modelPath;
};

TEST_F(GmDollTest, NoFigureUntilAChangeNeedsOneThenTheDefaultBody) {
    const FrameId doll = MakeDoll();
    Render(doll, 0.016f);
    EXPECT_FALSE(GmDollGetState(doll).hasFigure);
    // Rendering alone makes no figure, but an equipment change does. No appearance was set, so the
    // figure is built with the default one.
    GmDollSetEquipment(doll, 5, 2, 3);
    const GmDollState state = GmDollGetState(doll);
    ASSERT_TRUE(state.hasFigure);
    EXPECT_EQ(GmDollStandInGetAppearance(state.figure), CharCliAppearanceSet(3, 1));
    FrameDestroy(doll);
}

TEST_F(GmDollTest, EquipmentWaitsForAModelAndIsAppliedWhenOneExists) {
    const FrameId doll = MakeDoll();
    // The arguments are item, slot and dye: item 5 goes to slot 2 with dye 3.
    GmDollSetEquipment(doll, 5, 2, 3);
    GmDollSetEquipment(doll, 6, 7, 0);
    GmDollSetEquipment(doll, 99, 1, 0);  // an item the client does not know
    GmDollState state = GmDollGetState(doll);
    ASSERT_TRUE(state.hasFigure);
    EXPECT_FALSE(state.hasModel);
    EXPECT_EQ(state.items[2], 5u) << "kept without a model";
    EXPECT_EQ(GmDollStandInGetSlotItem(state.figure, 2), 0u);
    // The figure already exists without a model. The next frame asks for it again, which loads the
    // file and lets the kept equipment through.
    GmDollStandInSetModelFile(m_modelPath.c_str());
    Render(doll, 0.016f);
    state = GmDollGetState(doll);
    EXPECT_TRUE(state.hasModel);
    EXPECT_EQ(GmDollStandInGetSlotItem(state.figure, 2), 5u);
    EXPECT_EQ(GmDollStandInGetSlotItem(state.figure, 7), 6u);
    EXPECT_EQ(GmDollStandInGetSlotItem(state.figure, 1), 0u) << "unknown items dress as empty slots";
    FrameDestroy(doll);
}

TEST_F(GmDollTest, FixedEquipmentIgnoresEquipmentMessages) {
    const FrameId doll = MakeDoll(DOLL_STYLE_FIXED_EQUIPMENT);
    GmDollSetEquipment(doll, 5, 2, 3);
    EXPECT_EQ(GmDollGetState(doll).items[2], 0u);
    FrameDestroy(doll);
}

TEST_F(GmDollTest, InputSettingsChooseTheMouseFlags) {
    struct Case {
        bool rotate;
        uint32_t focus;
        uint32_t flags;
    };
    // Turning adds 0x04 (0x51 becomes 0x55), and a focus other than 14 adds 0x22 (0x55 becomes
    // 0x77). The four rows show that the two are independent.
    const Case kCases[] = {{true, 14, 0x55}, {false, 14, 0x51}, {true, 2, 0x77}, {false, 2, 0x73}};
    const FrameId doll = MakeDoll();
    for (const Case& c : kCases) {
        GmDollSetInput(doll, c.rotate, false, c.focus);
        EXPECT_EQ(GmDollGetState(doll).mouseFlags, c.flags);
        EXPECT_EQ(FrameGetMouseFlags(doll) & 0xFF, c.flags);
    }
    FrameDestroy(doll);
}

TEST_F(GmDollTest, ADragTurnsTheFigureAndTheRightButtonDoesNot) {
    const FrameId doll = MakeDoll();
    const float start = GmDollGetState(doll).camera.yaw.value;
    // The drag is 500 units in x, which at 0.002 radians a unit makes the 1 radian expected below.
    FrameMouseRec rec = {0, 0, 500, 0, 1, 1, 0};
    FrameSendSys(doll, FRAME_MSG_MOUSE_DELTA, &rec, nullptr);
    EXPECT_NEAR(GmDollGetState(doll).camera.yaw.value, start - 1.0f, 1e-5f);
    // The same movement is sent again with the right button's bit set. The yaw must stay where the
    // first drag left it, not turn back.
    rec.buttonState = 0x2;
    FrameSendSys(doll, FRAME_MSG_MOUSE_DELTA, &rec, nullptr);
    EXPECT_NEAR(GmDollGetState(doll).camera.yaw.value, start - 1.0f, 1e-5f);
    FrameDestroy(doll);
}

TEST_F(GmDollTest, PartMaskOfAllHidesTheFigureAndPauseCountsDown) {
    GmDollStandInSetModelFile(m_modelPath.c_str());
    const FrameId doll = MakeDoll();
    GmDollSetEquipment(doll, 5, 0, 0);
    GmDollSetPartMask(doll, 0xFFFFFFFF);
    // The doll's mask names parts to hide, the figure's mask parts to show, so all bits set arrive
    // as 0. A new figure starts with all bits set, so 0 also proves that the call arrived.
    EXPECT_EQ(GmDollStandInGetPartMask(GmDollGetState(doll).figure), 0u);
    GmDollSetPause(doll, 2.0f);
    // Three frames of 0.5 leave 2.0 - 1.5 = 0.5. The two after that would reach -0.5 if the pause
    // did not stop at 0.
    for (int i = 0; i < 3; ++i)
        Render(doll, 0.5f);
    EXPECT_NEAR(GmDollGetState(doll).pause, 0.5f, 1e-5f);
    Render(doll, 0.5f);
    Render(doll, 0.5f);
    EXPECT_FLOAT_EQ(GmDollGetState(doll).pause, 0.0f);
    FrameDestroy(doll);
}

TEST_F(GmDollTest, AFocusWaitsForTheModelThenFramesIt) {
    const FrameId doll = MakeDoll();
    // The input focus is set first, because a preset zooms in when it matches the input focus.
    GmDollSetInput(doll, true, false, 2);
    GmDollSetEquipment(doll, 5, 0, 0);
    GmDollSetFocus(doll, 2, true);
    EXPECT_EQ(GmDollGetState(doll).pendingFocus, 2u);
    GmDollStandInSetModelFile(m_modelPath.c_str());
    // One short frame loads the model and applies the waiting focus. A zoom of 1 after 0.016
    // seconds shows that the snap request was kept along with the focus.
    Render(doll, 0.016f);
    const GmDollState state = GmDollGetState(doll);
    ASSERT_TRUE(state.modelReady);
    EXPECT_EQ(state.pendingFocus, GM_DOLL_FOCUS_NONE);
    EXPECT_EQ(state.camera.lastFocus, 2u);
    EXPECT_FLOAT_EQ(state.camera.zoom.value, 1.0f) << "the input focus, snapped";
    FrameDestroy(doll);
}

TEST_F(GmDollTest, BackgroundColourGlidesAndNeedsTheBackgroundStyle) {
    const FrameId doll = MakeDoll(DOLL_STYLE_BACKGROUND);
    GmDollSetBackgroundColor(doll, 0xFF204080, false);
    for (int i = 0; i < 120; ++i)
        Render(doll, 1.0f / 60);
    const GmDollState state = GmDollGetState(doll);
    // The channels are stored from the low byte up, so index 0 is blue (0x80) and index 2 is red
    // (0x20).
    EXPECT_NEAR(state.backgroundColor[0], 0x80, 0.5f);
    EXPECT_NEAR(state.backgroundColor[2], 0x20, 0.5f);
    // 120 frames of 1/60 are 2 seconds, so the phase runs at 0.1 a second.
    EXPECT_NEAR(state.backgroundPhase, 0.2f, 1e-3f);
    // Once the colour stands, a frame repaints nothing: the screen can rest.
    Pass();
    Render(doll, 1.0f / 60);
    EXPECT_TRUE(FrameContentIsSettled());
    GmDollSetBackgroundColor(doll, 0xFF000000, true);
    EXPECT_FLOAT_EQ(GmDollGetState(doll).backgroundColor[0], 0);
    const FrameId plain = MakeDoll();
    // The death test runs the call in a child process, so the plain doll is still alive here and
    // has to be destroyed below.
    EXPECT_DEATH(GmDollSetBackgroundColor(plain, 0xFF000000, true), "DOLL_STYLE_BACKGROUND");
    FrameDestroy(doll);
    FrameDestroy(plain);
}

TEST(GmDollBackground, LayersScrollAtTheirOwnRatesAndThePhaseWraps) {
    float offset, scale;
    GmDollBackgroundLayer(0, 10, &offset, &scale);
    EXPECT_FLOAT_EQ(offset, 4);
    EXPECT_FLOAT_EQ(scale, 6.1414f);
    GmDollBackgroundLayer(1, 10, &offset, &scale);
    EXPECT_FLOAT_EQ(offset, -6);
    EXPECT_FLOAT_EQ(scale, 3.8788f);
    // One second adds 0.1, giving 4096.05, which wraps at 4096 to 0.05. An infinite step has no
    // usable remainder and must give 0.
    EXPECT_NEAR(GmDollBackgroundPhaseStep(4095.95f, 1.0f), 0.05f, 1e-3f);
    EXPECT_FLOAT_EQ(GmDollBackgroundPhaseStep(1, INFINITY), 0);
}

}  // namespace
