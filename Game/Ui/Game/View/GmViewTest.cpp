// The game view over fakes: the heads-up display rows are made in order
// with their codes, names, styles and layers under each condition; hide
// reasons stack; the render pass flushes the network and sets the
// projection from the camera, refusing a frustum that is not finite; the
// customisation tables answer the customisation page.
#include "Game/Ui/Game/View/GmView.h"

#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Ui/Controls/UiDlgCustomize.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmViewProjection.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Child codes in the order the elements were created, which is what the tests compare with the row
// table. SetUp clears both records, as they outlive a single test.
std::vector<uint32_t> s_created;
// (child code, agent) of every message 84 or 85 an element was sent.
std::vector<std::pair<uint32_t, uint32_t>> s_agentsSent;

// Stands in for the real element procedures: it notes the creation and the agent messages, then
// hands every message to the base so the frames still behave as frames.
int32_t RecordingProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        s_created.push_back(FrameGetChildCode(hdr.frameId));
    if ((hdr.msgId == 84 || hdr.msgId == 85) && data)
        s_agentsSent.emplace_back(FrameGetChildCode(hdr.frameId), *static_cast<const uint32_t*>(data));
    return FrameCallBase(hdr, data, out);
}

class GmViewHudTest : public GmViewTest {
protected:
    // The recorder must be registered before a test calls MakeView, since the elements are created
    // along with the view. Rows whose code is not below GM_VIEW_CODES_MAPPED are skipped and never
    // show up in s_created.
    void SetUp() override {
        GmViewTest::SetUp();
        s_created.clear();
        s_agentsSent.clear();
        for (unsigned i = 0; i < GM_HUD_ROWS; ++i)
            if (GmHudGetRows()[i].code < GM_VIEW_CODES_MAPPED)
                GmViewRegisterHudProc(GmHudGetRows()[i].code, RecordingProc);
    }
    // The same rows are unregistered again, so that tests on the plain GmViewTest fixture do not
    // run with the recorder.
    void TearDown() override {
        for (unsigned i = 0; i < GM_HUD_ROWS; ++i)
            if (GmHudGetRows()[i].code < GM_VIEW_CODES_MAPPED)
                GmViewRegisterHudProc(GmHudGetRows()[i].code, nullptr);
        GmViewTest::TearDown();
    }
    // The codes of the rows of these orders, in order.
    static std::vector<uint32_t> Codes(std::initializer_list<unsigned> orders) {
        // Orders count from 1 and the table from 0: order 3 is the row at index 2.
        std::vector<uint32_t> codes;
        for (unsigned order : orders)
            codes.push_back(GmHudGetRows()[order - 1].code);
        return codes;
    }
    // The child of the view a form finds by this name, or 0.
    FrameId ByName(const char16_t name[]) const {
        const Frame* found = FrameRelFindChildByName(FrameLookup(m_view), StrHashI(name));
        return found ? found->id : 0;
    }
};

TEST_F(GmViewHudTest, APlayerInAnOutpostGetsThePlayerRowsInOrder) {
    MakeView();
    // The comparison is exact, so it also proves which rows are absent: 1 and 2 come only for an
    // observer and 6 to 10 with the touch layout, as the tests below show.
    EXPECT_EQ(s_created, Codes({3, 4, 5, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                31, 33, 34, 36, 37, 38}));
    for (unsigned i = 0; i < GM_HUD_ROWS; ++i) {
        const GmHudRow& row = GmHudGetRows()[i];
        const FrameId child = FrameGetChild(m_view, row.code);
        // Rows that were not made have no child to check. Orders 32 and 39, which the list above
        // does not contain, are left out even if their code has a child.
        if (!child || row.order == 32 || row.order == 39)
            continue;
        if (row.name) {
            EXPECT_EQ(ByName(row.name), child) << "row " << unsigned(row.order);
        }
        if (row.layer != GM_HUD_NO_LAYER) {
            EXPECT_EQ(FrameGetLayer(child), row.layer) << "row " << unsigned(row.order);
        }
    }
    EXPECT_EQ(TakeLog("Game view: created").size(), 1u);
}

TEST_F(GmViewHudTest, TheBarsFollowAControlledCharacterNamedAfterTheViewWasMade) {
    // Static so that the lambda below can read it without a capture. It keeps its value between
    // runs of the test, hence the reset before the view is made.
    static uint32_t controlled = 0;
    // Starts from the services in place and replaces one member, so the other fakes keep working.
    GmViewServices services = GmViewGetServices();
    services.controlledAgent = [] { return controlled; };
    GmViewSetServices(&services);
    controlled = 0;
    MakeView();
    const std::vector<std::pair<uint32_t, uint32_t>> atCreation = {{77, 0}, {112, 0}, {114, 0}, {119, 0}, {120, 0}};
    // Must be an assertion that ends the test, because the next line takes five elements from the
    // start and would run past the end of a shorter record.
    ASSERT_GE(s_agentsSent.size(), atCreation.size());
    const std::vector<std::pair<uint32_t, uint32_t>> first(s_agentsSent.begin(), s_agentsSent.begin() + 5);
    EXPECT_EQ(first, atCreation);
    // Drops what creation sent, so the comparison at the end sees only the messages the broadcast
    // caused.
    s_agentsSent.clear();
    controlled = 100;
    uint32_t player = 1;
    // After this broadcast the same five elements must be sent agent 100, in the same order as at
    // creation and with nothing extra.
    FrameBroadcast(0x10000021, &player, nullptr);
    const std::vector<std::pair<uint32_t, uint32_t>> afterward = {
        {77, 100}, {112, 100}, {114, 100}, {119, 100}, {120, 100}};
    EXPECT_EQ(s_agentsSent, afterward);
}

TEST_F(GmViewHudTest, AnObserverGetsNoPlayerElements) {
    s_world.observing = true;
    s_world.hasDistrict = false;
    MakeView();
    // Orders 1 and 2 appear only here, while the player's rows from 3 to 25 are all missing.
    EXPECT_EQ(s_created, Codes({1, 2, 26, 27, 28, 30, 31, 33, 34, 36, 37, 38}));
    EXPECT_TRUE(FrameGetChild(m_view, 96));
    EXPECT_FALSE(FrameGetChild(m_view, 112)) << "no skill bar";
    EXPECT_EQ(TakeLog("Game view: observing with ObserveAuto, ObservedPartiesHud").size(), 1u);
}

TEST_F(GmViewHudTest, TheTouchLayoutDropsTheBarsAndNames) {
    s_world.mobileHud = true;
    MakeView();
    EXPECT_EQ(s_created, Codes({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28,
                                29, 30, 31, 33, 34, 36, 37, 38}));
    // The elements may still exist, as child 13 does below; what the touch layout takes away is
    // the name a form would find them by.
    for (const char16_t* name : {u"Chat", u"Compass", u"Effects", u"SkillMonitor", u"StartMenuBar", u"Target",
                                 u"LevelProgress", u"MissionProgress", u"StatEnergy", u"StatHealth"})
        EXPECT_FALSE(ByName(name)) << "no form places it";
    EXPECT_TRUE(FrameGetChild(m_view, 13));
    EXPECT_EQ(ByName(u"JoystickRegion"), FrameGetChild(m_view, 84));
    // The mask keeps bits 8 to 27, so the lowest eight and the highest four style bits do not
    // matter to the test.
    EXPECT_EQ(FrameTestStyles(FrameGetChild(m_view, 119), 0xFFFFF00), 0x1092000u);
}

TEST_F(GmViewHudTest, TheSkillBarStylesFollowTheMapKind) {
    struct Case {
        bool outpost;
        uint32_t styles;
    };
    // Within the mask 0xF000 the two cases differ by the single bit 0x2000, which is set only in
    // an outpost.
    for (const Case& c : {Case{true, 0xe000}, Case{false, 0xc000}}) {
        s_world.outpost = c.outpost;
        MakeView();
        EXPECT_EQ(FrameTestStyles(FrameGetChild(m_view, 112), 0xF000), c.styles);
        EXPECT_EQ(FrameGetChild(m_view, 78) != 0, c.outpost) << "the district selector only in an outpost";
        // Each round needs a view of its own, since the rows and styles are checked as they stand
        // after creation.
        FrameDestroy(m_view);
    }
}

TEST_F(GmViewHudTest, TheGamepadAndTheWeaponsRows) {
    s_world.gamepadFeature = true;
    s_world.gamepadActive = true;
    s_world.outpost = false;
    s_world.gameMapOfOtherType = true;
    MakeView();
    EXPECT_TRUE(FrameGetChild(m_view, 102)) << "the proximity list with an active gamepad";
    EXPECT_FALSE(FrameGetChild(m_view, 125)) << "no weapon bar in a game map of another game type";
    const uint32_t inactive[2] = {0, 0};
    // The message takes its data as a plain void pointer, hence the cast. The list has to go from
    // the living view, without the view being made again.
    FrameSendSys(m_view, FRAME_MSG_GAMEPAD_MODE, const_cast<uint32_t*>(inactive), nullptr);
    EXPECT_FALSE(FrameGetChild(m_view, 102)) << "gone with the gamepad";
}

TEST_F(GmViewTest, AChildShowsOnlyWhenEveryReasonIsLifted) {
    MakeView();
    const FrameId compass = FrameGetChild(m_view, 14);
    ASSERT_TRUE(compass);
    EXPECT_TRUE(FrameIsShown(compass));
    GmViewSetHidden(m_view, 14, false, GM_VIEW_HIDE_CINEMATIC);
    // Two reasons now hide the compass, so lifting the first must not show it. The mask keeps one
    // bit for each reason, and after that step only the customisation's bit is left.
    GmViewSetHidden(m_view, 14, false, GM_VIEW_HIDE_CUSTOMIZE);
    EXPECT_FALSE(FrameIsShown(compass));
    GmViewSetHidden(m_view, 14, true, GM_VIEW_HIDE_CINEMATIC);
    EXPECT_FALSE(FrameIsShown(compass));
    EXPECT_EQ(GmViewGetHideMask(14), 1u << GM_VIEW_HIDE_CUSTOMIZE);
    GmViewSetHidden(m_view, 14, true, GM_VIEW_HIDE_CUSTOMIZE);
    EXPECT_TRUE(FrameIsShown(compass));
}

TEST_F(GmViewTest, ACinematicEntryStartsWithTheHudHidden) {
    MakeView(GM_VIEW_CREATE_CINEMATIC);
    EXPECT_TRUE(GmViewGetFlags() & GM_VIEW_FLAG_CINEMATIC_PENDING);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(m_view, 14)));
    // Lifts the cinematic reason from all children at once; a child that is hidden for another
    // reason must not come back with them.
    GmViewSetHiddenAll(m_view, GM_VIEW_HIDE_CINEMATIC, true);
    EXPECT_TRUE(FrameIsShown(FrameGetChild(m_view, 14)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(m_view, 124))) << "the trade button stays hidden by its rule";
}

TEST_F(GmViewTest, TheRenderPassFlushesEvery16MsUnlessTheMissionSays) {
    MakeView();
    // Forgets flushes made while the view was created, so that exactly the two render passes are
    // counted.
    s_world.flushes.clear();
    FramePreRenderRec rec = {0.016f, 0.016f, nullptr};
    FrameSendSys(m_view, FRAME_MSG_PRE_RENDER, &rec, nullptr);
    s_world.flushInterval = 40;
    FrameSendSys(m_view, FRAME_MSG_PRE_RENDER, &rec, nullptr);
    EXPECT_EQ(s_world.flushes, (std::vector<uint32_t>{16, 40}));
}

TEST_F(GmViewTest, AnEyeOnTheTargetSkipsTheProjection) {
    MakeView();
    // With the eye on the target there is no direction to look in, so no view matrix can be built
    // from the two points.
    s_world.eye = s_world.target = {10, 20, 30};
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    // An arbitrary matrix other than identity, so that both a newly set projection and a reset to
    // identity would show up as a change.
    GrTransformTranslate(GR_TRANSFORM_VIEW, {7, 7, 7});
    const GrMatrix before = *GrTransformGetMatrix(GR_TRANSFORM_VIEW);
    FramePreRenderRec rec = {0.016f, 0.016f, nullptr};
    FrameSendSys(m_view, FRAME_MSG_PRE_RENDER, &rec, nullptr);
    EXPECT_EQ(memcmp(&before, GrTransformGetMatrix(GR_TRANSFORM_VIEW), sizeof(before)), 0);
    // The counterpart: with a real distance to the target the same message must change the matrix,
    // which proves that the first pass was skipped because of the eye.
    s_world.eye = {10, -500, -300};
    FrameSendSys(m_view, FRAME_MSG_PRE_RENDER, &rec, nullptr);
    EXPECT_NE(memcmp(&before, GrTransformGetMatrix(GR_TRANSFORM_VIEW), sizeof(before)), 0);
}

TEST_F(GmViewTest, ANotANumberEyeIsAnInvalidFrustum) {
    MakeView();
    TakeLog("");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MathVec3 corners[8];
    EXPECT_FALSE(GmViewUpdateProjection(m_view, {nan, 0, 0}, {0, 0, 0}, 1.0f, 2, corners));
    EXPECT_EQ(TakeLog("Invalid frustum").size(), 1u);
    const GrMatrix* view = GrTransformGetMatrix(GR_TRANSFORM_VIEW);
    // The world transform is set to identity only to serve as the reference for the comparison
    // with the view matrix.
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    EXPECT_EQ(memcmp(view, GrTransformGetMatrix(GR_TRANSFORM_WORLD), sizeof(GrMatrix)), 0) << "reset to identity";
}

// The eight corners against GLM's unprojection through the same device
// matrices: each lies on its clip-volume corner.
TEST_F(GmViewTest, TheCornersMatchGlmUnproject) {
    MakeView();
    const MathVec3 eye = {120, -800, -500}, target = {40, 60, -80};
    MathVec3 corners[8];
    // The corners are compared below only if the projection was accepted, as a refused one gives
    // nothing to compare.
    ASSERT_TRUE(GmViewUpdateProjection(m_view, eye, target, 0.9f, 2, corners));
    float viewDevice[16], projDevice[16];
    GrTransGetDeviceMatrices(viewDevice, projDevice);
    const glm::mat4 v = glm::make_mat4(viewDevice), p = glm::make_mat4(projDevice);
    const glm::vec3 forward = glm::normalize(glm::vec3(target.x - eye.x, target.y - eye.y, target.z - eye.z));
    for (unsigned i = 0; i < 8; ++i) {
        const glm::vec3 c(corners[i].x, corners[i].y, corners[i].z);
        // GLM multiplies column vectors, so the view matrix applies first and the projection
        // second. Dividing by w then gives the position within the clip volume.
        const glm::vec4 clip = p * v * glm::vec4(c, 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        // The index encodes the corner: bit 0 picks the side in x, bit 1 the side in y, and 4 and
        // up lie on the far plane. Corner 5 is therefore at x 1, y -1, far.
        EXPECT_NEAR(ndc.x, (i & 1) ? 1.0f : -1.0f, 1e-3f) << i;
        EXPECT_NEAR(ndc.y, (i & 2) ? 1.0f : -1.0f, 1e-3f) << i;
        // Near corners are checked by depth, which is 0 on the near plane here. Far corners are
        // checked by their distance from the eye along the view direction, within a thousandth of
        // GM_VIEW_FAR.
        if (i < 4)
            EXPECT_NEAR(ndc.z, 0.0f, 1e-3f) << "near plane " << i;
        else
            EXPECT_NEAR(glm::dot(c - glm::vec3(eye.x, eye.y, eye.z), forward), GM_VIEW_FAR, GM_VIEW_FAR * 1e-3f)
                << "far plane " << i;
        // With a viewport of width and height 2 at the origin, window coordinates are the clip
        // ones plus 1, so -1 becomes 0 and 1 becomes 2. The ZO variant takes depth from 0 to 1, so
        // z passes unchanged.
        const glm::vec3 back =
            glm::unProjectZO(glm::vec3(ndc.x + 1, ndc.y + 1, ndc.z), v, p, glm::vec4(0, 0, 2, 2));
        // The tolerance grows with the corner's distance from the origin, as float error does, but
        // never falls below 0.001.
        EXPECT_NEAR(glm::distance(back, c), 0.0f, 1e-3f * std::max(1.0f, glm::length(c))) << i;
    }
}

TEST_F(GmViewTest, TheCustomisationPageGetsTheTables) {
    MakeView();
    UiCustomizeWindowList list = {};
    FrameSend(m_view, UI_MSG_CUSTOMIZE_COLLECT, nullptr, &list);
    EXPECT_EQ(list.parent, m_view);
    // Ends the test on a wrong count, because the checks below read up to index 28, the last of
    // the 29 entries.
    ASSERT_EQ(list.count, 29u);
    EXPECT_EQ(list.childCodes[0], 11u);
    EXPECT_EQ(list.flags[27], 4u);
    EXPECT_EQ(list.prefs[28], 14u);
    EXPECT_EQ(list.firstHandleCode, 147u);
    s_world.observing = true;
    // The list is reused without being cleared, so the second answer must replace the count of 29
    // instead of adding to it.
    FrameSend(m_view, UI_MSG_CUSTOMIZE_COLLECT, nullptr, &list);
    EXPECT_EQ(list.count, 9u);
    EXPECT_EQ(list.childCodes[3], 96u);
}

TEST_F(GmViewTest, SavedStatesBecomeAnchors) {
    struct Case {
        uint32_t state, anchors;
    };
    // Each state bit is tried alone. The mapping is no plain shift, since 0x4 becomes 0x2 but 0x8
    // becomes 0x10, so every pair needs its own case; 0x1 gives no anchor.
    const Case cases[] = {{0x2, 0x1}, {0x4, 0x2}, {0x8, 0x10}, {0x10, 0x8}, {0x20, 0x4}, {0x40, 0x20}, {0x1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GmViewAnchorsFromState(c.state), c.anchors) << c.state;
}

TEST_F(GmViewTest, TicksWalkOnlyWhenPlayingAndLeavingPlaysTheSound) {
    MakeView();
    s_world.walkTicks = 0;
    FrameTickRec tick = {0.5f, 0.5f};
    // The tick below lasts 0.5, so a load of 2.0 must fall to 1.5.
    GmViewSetAttackClickLoad(2.0f);
    FrameSendSys(m_view, FRAME_MSG_TICK, &tick, nullptr);
    EXPECT_EQ(s_world.walkTicks, 1u);
    EXPECT_FLOAT_EQ(GmViewGetAttackClickLoad(), 1.5f);
    s_world.observing = true;
    // The count stays at 1, because an observer's tick does not walk.
    FrameSendSys(m_view, FRAME_MSG_TICK, &tick, nullptr);
    EXPECT_EQ(s_world.walkTicks, 1u);
    // Playing again before the view goes, so the leave sound is checked for a player and not for
    // an observer.
    s_world.observing = false;
    FrameDestroy(m_view);
    EXPECT_EQ(s_world.leaveSounds, 1u);
    // The size can still be asked for after the view is destroyed and must read as 0, not as the
    // old view's size.
    EXPECT_EQ(GmViewGetSize().x, 0.0f);
    EXPECT_EQ(TakeLog("Game view: destroyed").size(), 1u);
}

}  // namespace
