// The skill image as a frame: the empty look, frame kinds by style, skill
// ids beyond the table, overlay children by message and their arbitration,
// requirement marks and the icon cache's references.
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkOverlays.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Gr/GrModel.h"
#include "Game/Ui/Game/Controls/GmCtlSkImageEffect.h"
#include "Game/Ui/Game/Controls/GmCtlTextureCache.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Controls/UiIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// Runs the skill image as a real frame over a faked world whose skills come from this map and
// whose agents come from the statics below. The fixture installs that world before it makes the
// parent frame, and a test then creates images, sends them messages and looks at their state or
// overlay children. Tests of clocks, bursts and fades step time with Pass. The statics outlive a
// fixture, so a test that changes the target or the observer flag depends on TearDown to restore
// them.
std::map<uint32_t, ConstSkillData> s_skills;
// Null for an id not in the map stands for a skill beyond the table. The returned pointers stay
// valid while other skills are added, as map nodes do not move, and end with the clear in SetUp.
const ConstSkillData* FakeSkill(uint32_t skill) {
    auto it = s_skills.find(skill);
    return it == s_skills.end() ? nullptr : &it->second;
}
// These stand outside the fixture because the lambdas in SetUp capture nothing. Changing one sends
// no message, so a test must prompt the image to evaluate again.
uint32_t s_controlled = 100;
uint32_t s_target = 0;
uint32_t s_targetState = 0;
bool s_observer = false;

class GmCtlSkImageTest : public CtlTest {
protected:
    // Fills the map with an elite enchantment (7), a skill that needs target state 1 (8) and a
    // weapon skill with bit 0x2 (9). The world goes in before the parent is made, so no frame of
    // the test starts without it.
    void SetUp() override {
        CtlTest::SetUp();
        m_log = LogQueueCreate(0);
        s_skills.clear();
        ConstSkillData elite{};
        elite.type = 6;
        elite.profession = 10;
        elite.flags = SKILLFLAG_ELITE;
        s_skills[7] = elite;
        ConstSkillData combo{};
        combo.type = 5;
        combo.targetFlags = 0x2;
        s_skills[8] = combo;
        ConstSkillData weapon{};
        weapon.type = 14;
        weapon.attackCompat = 0x2;
        s_skills[9] = weapon;
        // Starting from the default world keeps the entries that are not replaced below filled in.
        m_world = GmSkWorldDefault();
        m_world.skillData = FakeSkill;
        m_world.controlledAgent = [] { return s_controlled; };
        m_world.avValidate = [](uint32_t agent) { return agent == s_target; };
        m_world.avGetManualTarget = [] { return s_target; };
        // Allegiance 3 is accepted by the marks rule, which leaves the target's character state to
        // decide.
        m_world.avGetAllegiance = [](uint32_t) { return 3u; };
        m_world.avGetCharState = [](uint32_t) { return s_targetState; };
        m_world.isObserver = [] { return s_observer; };
        // Item type 0 has no weapon bit, so skill 9 fails its requirement unless the observer flag
        // is set.
        m_world.weaponItemType = [](uint32_t) { return 0u; };
        GmSkWorldSet(&m_world);
        m_parent = MakeParent({0, 0}, {200, 200});
    }
    // The frames go, with a pass after them, while the fake world is still installed; the world is
    // reset before the fixture and its m_world end.
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        CtlTest::TearDown();
        GmSkWorldSet(nullptr);
        LogQueueDestroy(m_log);
        s_target = s_targetState = 0;
        s_observer = false;
    }
    // The size of 56 x 56 matters to the burst test, which expects the centre at 28 and computes
    // the part scale from these sides.
    FrameId Image(uint32_t styles = 0) {
        return Make(m_parent, GmCtlSkImageProc, styles, 1, {0, 0}, {56, 56});
    }
    // Passes the value itself in the data pointer. Messages that read a pair through the pointer
    // go to FrameSend directly.
    void Send(FrameId f, uint32_t msg, uintptr_t value) {
        FrameSend(f, msg, reinterpret_cast<void*>(value), nullptr);
    }
    // Tells whether the child exists, hidden or not. Tests use Shown where an overlay is hidden
    // but kept, and this one for children that are created and removed, such as the glow.
    bool Has(FrameId f, uint32_t child) { return FrameGetChild(f, child) != 0; }
    bool Shown(FrameId f, uint32_t child) { return FrameIsShown(FrameGetChild(f, child)); }

    GmSkWorld m_world{};
    FrameId m_parent = 0;
    LogQueue* m_log = nullptr;
};

TEST_F(GmCtlSkImageTest, TheEmptySkillAndFrameKindsByStyle) {
    const FrameId plain = Image();
    const FrameId typed = Image(GM_CTL_SKILL_IMAGE_STYLE_TYPED_FRAME);
    GmCtlSkImageState s = GmCtlSkImageGetState(typed);
    EXPECT_EQ(s.frameKind, 8u);
    EXPECT_EQ(s.barColor, 0xFFFFFFFFu);
    EXPECT_EQ(s.marks.provided, GM_CTL_SK_MARK_COMBO_NONE);
    EXPECT_FALSE(Has(typed, GM_CTL_SK_CHILD_MARKS));
    GmCtlSkImageSetSkill(typed, 7);
    GmCtlSkImageSetSkill(plain, 7);
    // Skill 7 is an elite enchantment of profession 10: 10 + 1 with the typed style, 8 + 1 without
    // it.
    EXPECT_EQ(GmCtlSkImageGetState(typed).frameKind, 11u);
    EXPECT_EQ(GmCtlSkImageGetState(plain).frameKind, 9u);
    EXPECT_EQ(GmCtlSkImageGetState(typed).marks.provided, 3u) << "an enchantment provides mark 3";
    ASSERT_NE(GmCtlSkImageGetCache(), nullptr);
    const uint32_t icon = UiSkillGetIconFileId(7);
    // Both images show the same icon, so the shared cache counts two. Setting the same skill again
    // must not add a third, and skill 0 gives one back.
    EXPECT_EQ(GmCtlSkImageGetCache()->GetReferenceCount(icon), 2u) << "one reference per image";
    GmCtlSkImageSetSkill(typed, 7);
    EXPECT_EQ(GmCtlSkImageGetCache()->GetReferenceCount(icon), 2u) << "the same id again changes nothing";
    GmCtlSkImageSetSkill(plain, 0);
    EXPECT_EQ(GmCtlSkImageGetCache()->GetReferenceCount(icon), 1u);
    Pass();
}

TEST_F(GmCtlSkImageTest, ASkillBeyondTheTableShowsTheEmptyLookAndOneLogLine) {
    const FrameId f = Image(GM_CTL_SKILL_IMAGE_STYLE_TYPED_FRAME);
    // A known elite skill comes first, so the empty look has to replace a frame kind of 9 or 11
    // and not merely remain from creation.
    GmCtlSkImageSetSkill(f, 7);
    GmCtlSkImageSetSkill(f, 5000);
    EXPECT_EQ(GmCtlSkImageGetState(f).skill, 0u);
    EXPECT_EQ(GmCtlSkImageGetState(f).frameKind, 8u);
    // The same unknown id a second time must add no further log line, hence the count of 1 for two
    // calls.
    GmCtlSkImageSetSkill(f, 5000);
    unsigned lines = 0;
    for (const std::string& line : TestLogTake(m_log))
        lines += line.find("skill 5000") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    Pass();
}

TEST_F(GmCtlSkImageTest, AdrenalineRechargeAndDurationFollowTheirPairs) {
    const FrameId f = Image();
    GmCtlSkImageSetSkill(f, 7);
    // The pair is the current and the needed amount. {0, 5} creates the fill at fraction 0, while
    // {3, 3} is full and removes the child.
    const uint32_t empty[2] = {0, 5};
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, const_cast<uint32_t*>(empty), nullptr);
    EXPECT_TRUE(Has(f, GM_CTL_SK_CHILD_FILL));
    EXPECT_EQ(GmCtlSkImageGetState(f).fill, 0.0f);
    const uint32_t full[2] = {3, 3};
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, const_cast<uint32_t*>(full), nullptr);
    EXPECT_FALSE(Has(f, GM_CTL_SK_CHILD_FILL));
    float pair[2] = {5, 10};
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE, pair, nullptr);
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_DURATION, pair, nullptr);
    EXPECT_TRUE(Has(f, GM_CTL_SK_CHILD_RECHARGE));
    EXPECT_TRUE(Has(f, GM_CTL_SK_CHILD_DURATION));
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE, nullptr, nullptr);
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_DURATION, nullptr, nullptr);
    EXPECT_FALSE(Has(f, GM_CTL_SK_CHILD_RECHARGE)) << "null removes";
    EXPECT_FALSE(Has(f, GM_CTL_SK_CHILD_DURATION));
    // A key action is 0 or 128 to 297: 164 creates the cap and 0 removes it. The 5 lies outside
    // and must stop on the actionId check; the death test runs it in a process of its own, so this
    // image is not affected.
    Send(f, GM_CTL_SKILL_IMAGE_MSG_SET_HOTKEY, 164);
    EXPECT_TRUE(Has(f, GM_CTL_SK_CHILD_KEY_CAP));
    Send(f, GM_CTL_SKILL_IMAGE_MSG_SET_HOTKEY, 0);
    EXPECT_FALSE(Has(f, GM_CTL_SK_CHILD_KEY_CAP));
    EXPECT_DEATH(Send(f, GM_CTL_SKILL_IMAGE_MSG_SET_HOTKEY, 5), "actionId");
    Pass();
}

TEST_F(GmCtlSkImageTest, TheVeilHidesOverlaysThatComeBackAndTheGlowNeedsNothingElse) {
    const FrameId f = Image();
    GmCtlSkImageSetSkill(f, 7);
    Send(f, GM_CTL_SKILL_IMAGE_MSG_SET_CLICKABLE, 1);
    EXPECT_TRUE(Has(f, GM_CTL_SK_CHILD_GLOW));
    float pair[2] = {5, 10};
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE, pair, nullptr);
    Send(f, GM_CTL_SKILL_IMAGE_MSG_SHOW_PENDING, 1);
    const uint32_t adrenaline[2] = {1, 5};
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, const_cast<uint32_t*>(adrenaline), nullptr);
    // Recharge takes bit 8 and the fill adds 1, so the glow goes. Pending came after recharge in
    // the priority and stays hidden, though its child exists.
    EXPECT_FALSE(Has(f, GM_CTL_SK_CHILD_GLOW));
    EXPECT_TRUE(Shown(f, GM_CTL_SK_CHILD_RECHARGE));
    EXPECT_FALSE(Shown(f, GM_CTL_SK_CHILD_PENDING));
    EXPECT_TRUE(Shown(f, GM_CTL_SK_CHILD_FILL)) << "the fill stays under the clock";
    // The veil's bit 2 comes first in the arbitration and shuts out recharge, pending and fill at
    // once.
    Send(f, GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED, 1);
    EXPECT_FALSE(Shown(f, GM_CTL_SK_CHILD_RECHARGE));
    EXPECT_FALSE(Shown(f, GM_CTL_SK_CHILD_PENDING));
    EXPECT_FALSE(Shown(f, GM_CTL_SK_CHILD_FILL));
    Send(f, GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED, 0);
    EXPECT_TRUE(Shown(f, GM_CTL_SK_CHILD_RECHARGE)) << "hidden, not destroyed";
    EXPECT_TRUE(Shown(f, GM_CTL_SK_CHILD_FILL));
    // Each overlay is withdrawn in turn. The glow comes back once no bit is left, since the image
    // is still clickable.
    Send(f, GM_CTL_SKILL_IMAGE_MSG_SHOW_PENDING, 0);
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE, nullptr, nullptr);
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, nullptr, nullptr);
    EXPECT_TRUE(Has(f, GM_CTL_SK_CHILD_GLOW)) << "nothing else shows";
    Pass();
}

TEST_F(GmCtlSkImageTest, RequirementMarksFollowTheTargetWithTheWarningStyle) {
    const FrameId warn = Image(GM_CTL_SKILL_IMAGE_STYLE_WARN_ON_FAILED_REQUIREMENTS);
    const FrameId plain = Image();
    for (FrameId f : {warn, plain}) {
        GmCtlSkImageSetSkill(f, 8);
        Send(f, GM_CTL_SKILL_IMAGE_MSG_SET_AGENT, 100);
    }
    EXPECT_EQ(GmCtlSkImageGetState(plain).marks.required, 1u) << "always shown without the style";
    // With no target none of the required bits is met, so 0x2 stays open and the warning image
    // fails.
    EXPECT_TRUE(GmCtlSkImageGetState(warn).marks.failed) << "no target";
    s_target = 500;
    s_targetState = 1;
    // Clearing the agent and setting it again makes the image evaluate its marks against the new
    // target.
    Send(warn, GM_CTL_SKILL_IMAGE_MSG_SET_AGENT, 0);
    Send(warn, GM_CTL_SKILL_IMAGE_MSG_SET_AGENT, 100);
    EXPECT_FALSE(GmCtlSkImageGetState(warn).marks.failed);
    EXPECT_FALSE(Has(warn, GM_CTL_SK_CHILD_MARKS)) << "nothing to mark";

    GmCtlSkImageSetSkill(warn, 9);
    // Weapon bit 0x2 gives mark 1, kept because item type 0 does not match it.
    EXPECT_EQ(GmCtlSkImageGetState(warn).marks.weapon, 1u) << "no bow";
    s_observer = true;
    // Going through skill 8 makes the second set of 9 a real change, as the same id again would
    // change nothing.
    GmCtlSkImageSetSkill(warn, 8);
    GmCtlSkImageSetSkill(warn, 9);
    EXPECT_FALSE(GmCtlSkImageGetState(warn).marks.failed) << "an observer never fails the weapon";
    Pass();
}

// Walks all children because overlapping bursts share one child code, and a lookup by code gives a
// single frame.
unsigned Flashes(FrameId f) {
    unsigned flashes = 0;
    for (FrameId c = FrameGetRelative(f, FRAME_REL_FIRST_CHILD, 0); c; c = FrameGetRelative(f, FRAME_REL_NEXT_CHILD, c))
        flashes += FrameGetChildCode(c) == GM_CTL_SK_CHILD_FLASH;
    return flashes;
}

// The first burst is 1 s old when the second starts. After 2.5 s more the first has passed its 3 s
// and the second has not; a further 1.5 s ends that one too.
TEST_F(GmCtlSkImageTest, FlashesOverlapAndGoAfterThreeSeconds) {
    const FrameId f = Image();
    Send(f, GM_CTL_SKILL_IMAGE_MSG_FLASH, 0);
    for (int i = 0; i < 10; ++i)
        Pass(100);
    Send(f, GM_CTL_SKILL_IMAGE_MSG_FLASH, 0);
    EXPECT_EQ(Flashes(f), 2u) << "two bursts 1 s apart";
    EXPECT_EQ(FrameGetMouseFlags(FrameGetChild(f, GM_CTL_SK_CHILD_FLASH)), 0u) << "clicks go to the owner";
    for (int i = 0; i < 25; ++i)
        Pass(100);
    EXPECT_EQ(Flashes(f), 1u) << "the first is gone after 3 s";
    for (int i = 0; i < 15; ++i)
        Pass(100);
    EXPECT_EQ(Flashes(f), 0u);
    EXPECT_EQ(GmCtlSkCaptureOpacity(1.5f), 255u);
    // At 2.85 s half of the last 0.3 s is left, and half of 255 is cut to 127.
    EXPECT_EQ(GmCtlSkCaptureOpacity(2.85f), 127u);
    EXPECT_EQ(GmCtlSkCaptureOpacity(0), 0u);
}

// The burst's three parts draw the burst art, each under its own part
// transform about the image's centre (as the back-ends read a model's world
// rows), at the burst's opacity; the art's list lives while a burst does.
TEST_F(GmCtlSkImageTest, TheFlashBurstDrawsItsPartsWithTheBurstArt) {
    const FrameId f = Image();
    Send(f, GM_CTL_SKILL_IMAGE_MSG_FLASH, 0);
    EXPECT_EQ(GmCtlSkOverlayListReferences(GM_CTL_SK_LIST_BURST), 1u);
    // One second in lies between the fade in and the fade out, so the opacity is full at 255.
    for (int i = 0; i < 10; ++i)
        Pass(100);
    const FrameId flash = FrameGetChild(f, GM_CTL_SK_CHILD_FLASH);
    ASSERT_NE(flash, 0u);
    uint32_t opacity = 0;
    FrameSend(flash, GM_CTL_SK_FLASH_MSG_GET_OPACITY, nullptr, &opacity);
    EXPECT_EQ(opacity, 255u);
    TArray<HGrModel> models;
    ASSERT_TRUE(FrameContentGetLayerModels(flash, 0, &models));
    ASSERT_EQ(models.Count(), GM_CTL_SK_BURST_PARTS);
    const HFrameImageList list = GmCtlSkOverlayListGet(GM_CTL_SK_LIST_BURST);
    ASSERT_NE(list, nullptr);
    MathVec2 size{}, pos{};
    const uint32_t material = FrameImageListGetTexCoords(list, 0, &size, &pos);
    ASSERT_NE(material, 0u) << "the kit's burst art";
    // The burst's time from part 0's scale, then every part at that time.
    const float (*rows0)[4] = nullptr;
    ASSERT_EQ(GrModelDdiMatrixRows(GrModelGetId(models[0]), 0, &rows0), 1u);
    // The length of the matrix's first column is the scale, whatever the turn, because a rotation
    // keeps lengths.
    const float k0 = std::hypot(rows0[0][0], rows0[1][0]);
    // Inverts part 0's scale, 44.8 * (1 - t / 12). A length of about 41.07 gives t = 1.
    const float t = (1 - k0 / ((56 + 56) * 0.5f * 0.8f)) * 4 * 3;
    // Drawn at the last repaint, a tick or two behind the burst's clock.
    EXPECT_GT(t, 0.6f);
    EXPECT_LE(t, 1.01f);
    const MathRect origin = FrameGetClientRect(flash);
    // The models are expected in part order, so the index serves both the model and the transform.
    for (unsigned part = 0; part < GM_CTL_SK_BURST_PARTS; ++part) {
        EXPECT_EQ(GrModelGetMaterial(models[part]), material);
        EXPECT_EQ(GrModelGetAlpha(models[part]), 255u);
        float m[16];
        GmCtlSkCapturePartTransform(part, t, 56, 56, m);
        const float (*rows)[4] = nullptr;
        ASSERT_EQ(GrModelDdiMatrixRows(GrModelGetId(models[part]), 0, &rows), 1u);
        // The model's matrix is read by rows and the computed one by columns, hence the swapped
        // index. The translation is checked apart from this, as the model's includes the frame's
        // origin.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(rows[r][c], m[c * 4 + r], 1e-3f) << "part " << part << " row " << r;
        EXPECT_NEAR(rows[0][3], origin.x0 + 28, 0.5f) << "about the image's centre";
        EXPECT_NEAR(rows[1][3], origin.y0 + 28, 0.5f);
    }
    // This brings the burst to 3.5 s, past its end, and the reference it held on the art must go
    // with it.
    for (int i = 0; i < 25; ++i)
        Pass(100);
    EXPECT_EQ(FrameGetChild(f, GM_CTL_SK_CHILD_FLASH), 0u);
    EXPECT_EQ(GmCtlSkOverlayListReferences(GM_CTL_SK_LIST_BURST), 0u);
}

TEST_F(GmCtlSkImageTest, TheRechargeClockRunsOutAndTheImageRemovesIt) {
    const FrameId f = Image();
    GmCtlSkImageSetSkill(f, 7);
    float pair[2] = {2, 2};
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE, pair, nullptr);
    const FrameId clock = FrameGetChild(f, GM_CTL_SK_CHILD_RECHARGE);
    ASSERT_NE(clock, 0u);
    GmCtlSkRecharge state{};
    FrameSend(clock, GM_CTL_SK_RECHARGE_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state.elapsed, 0.0f) << "{t, t} starts at 0";
    // The 2 s clock must still be there after 1.5 s and gone after 2.5 s, which leaves half a
    // second on either side for tick timing.
    for (int i = 0; i < 15; ++i)
        Pass(100);
    EXPECT_TRUE(Has(f, GM_CTL_SK_CHILD_RECHARGE));
    for (int i = 0; i < 10; ++i)
        Pass(100);
    EXPECT_FALSE(Has(f, GM_CTL_SK_CHILD_RECHARGE)) << "notified at the end";
    // Charge 2 of 8 is 0.25, which a float holds exactly, so the comparison needs no tolerance.
    const uint32_t adrenaline[2] = {2, 8};
    FrameSend(f, GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, const_cast<uint32_t*>(adrenaline), nullptr);
    GmCtlSkFill fill{};
    FrameSend(FrameGetChild(f, GM_CTL_SK_CHILD_FILL), GM_CTL_SK_FILL_MSG_GET_STATE, nullptr, &fill);
    EXPECT_EQ(fill.fraction, 0.25f);
}

}  // namespace

namespace {

// A static because GmCtlSkFileExistsFunc is a plain function pointer, to which a lambda with
// captures does not convert.
bool s_iconArrived = false;

TEST_F(GmCtlSkImageTest, ADownloadMarkStandsUntilTheIconArrivesAndThenFades) {
    // Replaced before the skill is set, so the image already finds its icon absent when it first
    // looks.
    GmCtlSkSetFileExistsFunc([](uint32_t) { return s_iconArrived; });
    s_iconArrived = false;
    const FrameId f = Image();
    GmCtlSkImageSetSkill(f, 7);
    Pass();
    const FrameId mark = FrameGetChild(f, GM_CTL_SK_CHILD_DOWNLOAD);
    ASSERT_NE(mark, 0u) << "the icon file is absent";
    for (int i = 0; i < 25; ++i)
        Pass(100);
    EXPECT_EQ(FrameGetOpacity(mark), 1.0f) << "still waiting";
    s_iconArrived = true;
    // The mark looks once a second, so within 1.2 s it has noticed the file and begun to fade, but
    // the 1.5 s fade cannot be over.
    for (int i = 0; i < 12; ++i)
        Pass(100);
    ASSERT_EQ(FrameGetChild(f, GM_CTL_SK_CHILD_DOWNLOAD), mark);
    EXPECT_LT(FrameGetOpacity(mark), 1.0f) << "fading";
    for (int i = 0; i < 20; ++i)
        Pass(100);
    const FrameId left = FrameGetChild(f, GM_CTL_SK_CHILD_DOWNLOAD);
    // At 3.2 s after the arrival the fade is complete. The mark may be gone or remain at zero
    // opacity, and both pass.
    if (left) {
        EXPECT_NEAR(FrameGetOpacity(left), 0.0f, 1e-3f) << "faded out over 1.5 s";
    }
    // The function is shared by the whole process, so later tests would keep the fake without
    // this.
    GmCtlSkSetFileExistsFunc(nullptr);
}

}  // namespace

namespace {

TEST_F(GmCtlSkImageTest, TargetBroadcastsReEvaluateTheWarnings) {
    const FrameId warn = Image(GM_CTL_SKILL_IMAGE_STYLE_WARN_ON_FAILED_REQUIREMENTS);
    GmCtlSkImageSetSkill(warn, 8);
    Send(warn, GM_CTL_SKILL_IMAGE_MSG_SET_AGENT, 100);
    EXPECT_TRUE(GmCtlSkImageGetState(warn).marks.failed);
    s_target = 500;
    s_targetState = 1;
    FrameBroadcast(0x10000020, nullptr, nullptr);
    EXPECT_FALSE(GmCtlSkImageGetState(warn).marks.failed) << "the new target meets the requirement";
    // The target now breaks the requirement, but the broadcast names agent 501 first, so the image
    // must keep its earlier result. With 500 in that place it evaluates again: state 2 gives 0x4,
    // the skill needs 0x2, and the mark fails.
    s_targetState = 2;
    uint32_t mark[2] = {501, 0};
    FrameBroadcast(0x10000009, mark, nullptr);
    EXPECT_FALSE(GmCtlSkImageGetState(warn).marks.failed) << "a mark on another agent";
    mark[0] = 500;
    FrameBroadcast(0x10000009, mark, nullptr);
    EXPECT_TRUE(GmCtlSkImageGetState(warn).marks.failed) << "a mark on the target";
    Pass();
}

}  // namespace

namespace {

TEST_F(GmCtlSkImageTest, TheOverlaysShareTheirArtWhileAnyShowsIt) {
    const FrameId a = Image(), b = Image(GM_CTL_SKILL_IMAGE_STYLE_WARN_ON_FAILED_REQUIREMENTS);
    for (FrameId f : {a, b}) {
        GmCtlSkImageSetSkill(f, 8);
        Send(f, GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED, 1);
        Send(f, GM_CTL_SKILL_IMAGE_MSG_SHOW_PENDING, 1);
    }
    // One reference per image. Pending counts 2 although the veil hides it in both, since a hidden
    // overlay keeps its art.
    EXPECT_EQ(GmCtlSkOverlayListReferences(GM_CTL_SK_LIST_VEIL), 2u);
    EXPECT_EQ(GmCtlSkOverlayListReferences(GM_CTL_SK_LIST_PENDING), 2u);
    Pass();
    Send(a, GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED, 0);
    EXPECT_EQ(GmCtlSkOverlayListReferences(GM_CTL_SK_LIST_VEIL), 1u);
    // Image b held the last veil, so its end releases that list, while a's pending mark keeps the
    // other one alive.
    FrameDestroy(b);
    Pass();
    EXPECT_EQ(GmCtlSkOverlayListReferences(GM_CTL_SK_LIST_VEIL), 0u) << "the last veil took its list";
    EXPECT_EQ(GmCtlSkOverlayListGet(GM_CTL_SK_LIST_VEIL), nullptr);
    EXPECT_EQ(GmCtlSkOverlayListReferences(GM_CTL_SK_LIST_PENDING), 1u);
    EXPECT_EQ(GmCtlSkOverlayListReferences(GM_CTL_SK_LIST_FAILED), 0u) << "the marks went with their image";
}

TEST(GmCtlSkKeyCap, AGamepadKeyWaitingForItsModifierShowsAtHalfOpacity) {
    // The last flag is false here too, yet the opacity is full: a modifier that is up dims a
    // gamepad key and not a keyboard key.
    EXPECT_EQ(GmCtlSkKeyCapOpacity(65, false, false), 1.0f) << "a keyboard key";
    EXPECT_EQ(GmCtlSkKeyCapOpacity(0, true, true), 1.0f) << "its modifier held";
    EXPECT_EQ(GmCtlSkKeyCapOpacity(0, true, false), 0.5f) << "its modifier up";
}

}  // namespace
