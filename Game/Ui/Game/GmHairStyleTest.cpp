// The stylist window over a fake account and character: opening unchanged,
// the sex switch and its cost text, clamping to the new sex's limits, the
// notice without unlocks and the confirmation for a game master, the
// request a confirmed Apply sends, random choices and the pickers' icons.
#include "Game/Ui/Game/GmHairStyle.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/GmStylistPicker.h"

#include <map>
#include <vector>

namespace {

// The state behind the replaced entries of the window's world: tests set what the window reads,
// and sent collects the appearance words it sends, in order.
struct Fake {
    uint32_t appearance = 0;
    // Keyed by unlock kind. The lookup uses operator[], so a kind that a test never set counts as
    // 0 left.
    std::map<uint32_t, uint32_t> unlocks;
    bool gameMaster = false;
    std::vector<uint32_t> sent;
    // Every draw returns this same value, so all parts get the same random word.
    uint32_t random = 0;
};
// The world's entries below capture nothing, so they reach the running test's state through this
// pointer. It is set only between SetUp and TearDown.
Fake* s_fake = nullptr;

// Takes the height as shown and stores it, so the default 8 goes in as 0. Hair colour and skin
// colour stay 0.
uint32_t Appearance(uint32_t profession, uint32_t sex, uint32_t style, uint32_t face = 1, uint32_t height = 8) {
    uint32_t word = GmStyleWith(0, GM_STYLE_SLOT_PROFESSION, profession);
    word = GmStyleWith(word, GM_STYLE_SLOT_SEX, sex);
    word = GmStyleWith(word, GM_STYLE_SLOT_HAIR_STYLE, style);
    word = GmStyleWith(word, GM_STYLE_SLOT_FACE, face);
    return GmStyleWith(word, GM_STYLE_SLOT_HEIGHT, GmStyleHeightStored(height));
}

class GmHairStyleTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        // Starting from the default world keeps working entries for whatever is not replaced
        // below.
        GmHairStyleWorld w = GmHairStyleDefaultWorld();
        w.appearance = [] { return s_fake->appearance; };
        w.unlocksLeft = [](uint32_t kind) { return s_fake->unlocks[kind]; };
        w.gameMaster = [] { return s_fake->gameMaster; };
        w.random = [] { return s_fake->random; };
        w.sendAppearance = [](uint32_t word) { s_fake->sent.push_back(word); };
        w.playSound = [](const char16_t*) {};
        GmHairStyleSetWorld(&w);
        m_parent = MakeParent({0, 0}, {900, 900});
    }
    // The windows go first, and Pass runs while the fake world is still in place, because the
    // entries dereference s_fake. Clearing the pointer earlier would leave a late call with null.
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        GmHairStyleSetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // The appearance is set before the window is made, so that it opens on this character. Each
    // window takes a new child code, so a test can open several under the same parent.
    FrameId Open(uint32_t appearance) {
        m_fake.appearance = appearance;
        return Make(m_parent, GmHairStyleProc, 0, m_nextCode++, {0, 0}, {700, 700});
    }
    // Sends the notification on the button's behalf, with no mouse input, so it tests the window's
    // handling and not the button's.
    static void Click(FrameId window, uint32_t code) {
        FrameNotify(FrameGetChild(window, code), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    }
    static void Check(FrameId window, uint32_t code, bool on) {
        FrameNotify(FrameGetChild(window, code), on ? CTL_BTN_NOTIFY_CHECKED : CTL_BTN_NOTIFY_UNCHECKED, 0, nullptr);
    }
    // The chosen index travels as the notification's value. It is the part's value itself, counted
    // from 0.
    static void Choose(FrameId window, uint32_t picker, uint32_t index) {
        FrameNotify(FrameGetChild(window, picker), GM_STYLIST_NOTIFY_CHOSEN, index, nullptr);
    }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_items;
    // A member, so each test begins with no unlocks, nothing sent and no game master.
    Fake m_fake;
    FrameId m_parent = 0;
};

TEST_F(GmHairStyleTest, OpensUnchanged) {
    // The shown height 11 is stored as 3. The window has to turn it back, for its choices and for
    // the slider, without changing the styled word.
    const uint32_t word = Appearance(3, 0, 2, 1, 11);
    const FrameId window = Open(word);
    const GmHairStyleState state = GmHairStyleGetState(window);
    EXPECT_EQ(state.styled, word) << "the preview shows the character unchanged";
    EXPECT_FALSE(state.applyEnabled);
    EXPECT_FALSE(state.costShown);
    EXPECT_EQ(state.choices.height, 11);
    EXPECT_EQ(CtlSliderGetValue(FrameGetChild(window, GM_HAIR_CHILD_HEIGHT)), 11);
}

TEST_F(GmHairStyleTest, TheSexSwitchAloneCostsTheSexUnlock) {
    // Only a plain unlock is left, and the cost must still name the sex unlock: a sex change
    // cannot use the plain one.
    m_fake.unlocks[GM_STYLE_UNLOCK_CHANGE] = 1;
    const FrameId window = Open(Appearance(3, 0, 2));
    Check(window, GM_HAIR_CHILD_SEX_SWITCH, true);
    const GmHairStyleState state = GmHairStyleGetState(window);
    EXPECT_TRUE(state.applyEnabled);
    EXPECT_TRUE(state.costShown);
    EXPECT_EQ(state.costText, uint32_t(GM_STYLE_TEXT_COST_SEX));
    EXPECT_EQ(GmStyleGet(state.styled, GM_STYLE_SLOT_SEX), 1u);
    // Switching back leaves the word equal to the current one, so there is nothing to apply.
    Check(window, GM_HAIR_CHILD_SEX_SWITCH, false);
    EXPECT_FALSE(GmHairStyleGetState(window).applyEnabled);
}

TEST_F(GmHairStyleTest, AHairStylePastTheNewSexsLimitIsClamped) {
    // The highest style of each sex of the profession; a style past the
    // other sex's highest is clamped once the sex switches.
    const GmStyleLimits male = GmStyleLimitsFor(3, 0), female = GmStyleLimitsFor(3, 1);
    // A sex without styles would have GM_STYLE_UNSET here, and the cast to uint32_t below would
    // make a huge style of it.
    ASSERT_GE(male.hairStyle, 0);
    ASSERT_GE(female.hairStyle, 0);
    // Opens as the sex with more styles, on its highest one, so that the switch puts the style
    // past the other sex's limit. Being one past would wrap to 0; clamping to low needs a wider
    // gap.
    const uint32_t from = male.hairStyle > female.hairStyle ? 0 : 1;
    const int32_t high = std::max(male.hairStyle, female.hairStyle), low = std::min(male.hairStyle, female.hairStyle);
    ASSERT_NE(high, low) << "the profession's sexes need different style counts for this case";
    const FrameId window = Open(Appearance(3, from, uint32_t(high)));
    Check(window, GM_HAIR_CHILD_SEX_SWITCH, true);
    EXPECT_EQ(GmHairStyleGetState(window).choices.hairStyle, low);
}

TEST_F(GmHairStyleTest, ApplyAsksOrNotes) {
    struct Case {
        const char* what;
        uint32_t unlocks, sexUnlocks;
        bool gameMaster;
        uint32_t text;
    };
    const Case cases[] = {
        {"no unlocks", 0, 0, false, GM_STYLE_TEXT_NO_UNLOCK},
        {"a game master without unlocks", 0, 0, true, GM_STYLE_TEXT_CONFIRM_SEX},
        {"one unlock", 1, 0, false, GM_STYLE_TEXT_CONFIRM},
    };
    for (const Case& c : cases) {
        // Both kinds are written in every round, as the map keeps the values of the round before.
        m_fake.unlocks[GM_STYLE_UNLOCK_CHANGE] = c.unlocks;
        m_fake.unlocks[GM_STYLE_UNLOCK_CHANGE_SEX] = c.sexUnlocks;
        m_fake.gameMaster = c.gameMaster;
        const FrameId window = Open(Appearance(3, 0, 2));
        // The character opens with face 1, so choosing face 0 makes a change that Apply can act
        // on.
        Choose(window, GM_HAIR_CHILD_FACE_PICKER, 0);
        Click(window, GM_HAIR_CHILD_APPLY);
        // With no unlocks a plain change falls back to the sex unlock, which is why the game
        // master sees the sex confirmation for a mere change of face.
        EXPECT_EQ(GmHairStyleGetState(window).askText, c.text) << c.what;
        const FrameId ask = FrameGetChild(window, GM_HAIR_CHILD_ASK);
        // Only the confirmation has a Yes button; the notice offers nothing to agree to.
        EXPECT_EQ(FrameGetChild(ask, DLG_MSG_CODE_YES) != 0, c.text != GM_STYLE_TEXT_NO_UNLOCK) << c.what;
        FrameDestroy(window);
    }
}

TEST_F(GmHairStyleTest, ConfirmedApplySendsTheStyledAppearance) {
    m_fake.unlocks[GM_STYLE_UNLOCK_CHANGE] = 2;
    const uint32_t word = Appearance(3, 0, 2, 1, 8);
    const FrameId window = Open(word);
    Choose(window, GM_HAIR_CHILD_FACE_PICKER, 0);
    // The slider reports its final value, here 0, the lowest height. The window opened at 8, so
    // this is a second change beside the face.
    FrameNotify(FrameGetChild(window, GM_HAIR_CHILD_HEIGHT), CTL_SLIDER_NOTIFY_ENDED, 0, nullptr);
    Click(window, GM_HAIR_CHILD_APPLY);
    FrameNotify(FrameGetChild(window, GM_HAIR_CHILD_ASK), DLG_MSG_NOTIFY_YES, 0, nullptr);
    // Stops the test if nothing was sent, since the lines below read the first entry.
    ASSERT_EQ(m_fake.sent.size(), 1u);
    EXPECT_EQ(GmStyleGet(m_fake.sent[0], GM_STYLE_SLOT_FACE), 0u);
    EXPECT_EQ(GmStyleGet(m_fake.sent[0], GM_STYLE_SLOT_HEIGHT), 8u) << "height 0 is stored as (0 - 8) mod 16";
    EXPECT_EQ(GmStyleGet(m_fake.sent[0], GM_STYLE_SLOT_HAIR_STYLE), 2u);
    // The window closes itself once the request has gone out.
    EXPECT_FALSE(FrameIsValid(window));
}

TEST_F(GmHairStyleTest, HairColourIconsShowTheStyleTheColourIsSeenOn) {
    const FrameId window = Open(Appearance(3, 0, 5));
    const FrameId picker = FrameGetChild(window, GM_HAIR_CHILD_COLOR_PICKER);
    const FrameId icon = FrameGetChild(picker, 0);
    ASSERT_TRUE(icon);
    // For profession 3 and sex 0, style 5 hides the colour, so the colour icons are drawn with
    // style 3.
    EXPECT_EQ(GmStyleGet(GmStylistIconGetState(icon).appearance, GM_STYLE_SLOT_HAIR_STYLE), 3u);
    // The replacement is for the colour icons' preview only: the character's own style 5 stays the
    // selected one in the style picker.
    const FrameId styleIcon = FrameGetChild(FrameGetChild(window, GM_HAIR_CHILD_STYLE_PICKER), 5);
    ASSERT_TRUE(styleIcon);
    EXPECT_TRUE(GmStylistIconGetState(styleIcon).selected);
}

TEST_F(GmHairStyleTest, APickerPressChoosesAndRandomStaysInTheLimits) {
    const FrameId window = Open(Appearance(3, 0, 2));
    const FrameId icon = FrameGetChild(FrameGetChild(window, GM_HAIR_CHILD_STYLE_PICKER), 1);
    ASSERT_TRUE(icon);
    // A mouse press on the icon itself, unlike Choose, so the path from icon through picker to
    // window is covered as well.
    MouseDown(icon, 5, 5);
    EXPECT_EQ(GmHairStyleGetState(window).choices.hairStyle, 1);
    // The largest random word, far above any limit, shows that each draw is reduced to its part's
    // range.
    m_fake.random = 0xFFFFFFFF;
    Click(window, GM_HAIR_CHILD_RANDOM);
    const GmStyleLimits limits = GmStyleLimitsFor(3, 0);
    const GmStyleChoices c = GmHairStyleGetState(window).choices;
    EXPECT_LE(c.hairStyle, limits.hairStyle);
    EXPECT_LE(c.face, limits.face);
    EXPECT_LE(c.hairColor, limits.hairColor);
    EXPECT_LE(c.skinColor, limits.skinColor);
}

}  // namespace
