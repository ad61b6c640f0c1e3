#include "Game/Ui/PreGame/UiCardSelect.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Text/Text.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kWhole[4] = {0, 0, 1, 1};

class UiCardSelectTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 600});
        const uint32_t white = 0xFFFFFFFF;
        m_material = GrBuildSolidColorMaterialSimple(&white);
    }
    void TearDown() override {
        if (m_carousel && FrameIsValid(m_carousel))
            FrameDestroy(m_carousel);
        if (m_material)
            GrMaterialClose(m_material);
        EXPECT_EQ(UiCardSelectLiveCards(), 0u);
        CtlTest::TearDown();
    }
    // A carousel of the play-mode choice's shape over the whole parent.
    void Open(std::vector<bool> selectable, UiCardSelectParams params = {0.6f, 0.6f, -0.2f, 0.0f, 1.0f, 4}) {
        m_params = params;
        m_carousel = Make(m_parent, UiCardSelectProc, 0, 2, {0, 0}, {800, 600}, reinterpret_cast<uintptr_t>(&m_params));
        for (bool s : selectable)
            UiCardSelectAdd(m_carousel, s, m_material, kWhole);
        for (int i = 0; i < 120; ++i)  // two seconds: every card has faded in
            Pass(16);
        TakeNotices();
    }
    const UiCardSelectState& State() { return *UiCardSelectGetState(m_carousel); }

    TestDefaultArchive m_archive;
    UiCardSelectParams m_params = {};
    HGrMaterial m_material = nullptr;
    FrameId m_parent = 0, m_carousel = 0;
};

TEST_F(UiCardSelectTest, CardsFadeInAndStandOnThePath) {
    Open({true, true, true});
    ASSERT_EQ(State().Count(), 3u);
    EXPECT_EQ(UiCardSelectLiveCards(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_TRUE(State().Card(i).flags & UI_CARD_IN_VIEW) << i;
        EXPECT_NEAR(State().Card(i).fade.value, 1.0f, 0.01f) << i;
        uint32_t inView = 0, index = i;
        FrameSend(m_carousel, UI_CARD_SELECT_MSG_IS_IN_VIEW, &index, &inView);
        EXPECT_EQ(inView, 1u);
    }
    // The middle card stands in the middle of the view, its neighbours to
    // either side.
    EXPECT_TRUE(UiCardSelectHitTest(m_carousel, 1, 0.0f, 0.0f));
    EXPECT_TRUE(UiCardSelectHitTest(m_carousel, 0, -0.8f, 0.0f));
    EXPECT_TRUE(UiCardSelectHitTest(m_carousel, 2, 0.8f, 0.0f));
    EXPECT_FALSE(UiCardSelectHitTest(m_carousel, 1, 0.0f, 0.95f));
    FrameSend(m_carousel, UI_CARD_SELECT_MSG_CLEAR, nullptr, nullptr);
    EXPECT_EQ(UiCardSelectLiveCards(), 0u);
}

TEST_F(UiCardSelectTest, TheSelectedCardIsDrawnWithItsBorder) {
    Open({true, true, true});
    TakeDrawLines();
    Pass();
    auto draws = [&] {
        unsigned n = 0;
        for (const std::string& line : TakeDrawLines())
            n += line.find("DRAW_INDEXED") != std::string::npos;
        return n;
    };
    const unsigned plain = draws();
    EXPECT_GE(plain, 6u) << "a face and a glow for each card";
    UiCardSelectSetSelected(m_carousel, 1);
    MouseDown(m_carousel, 0.0f, 0.0f);
    Pass();
    EXPECT_GT(draws(), plain);
}

// The border runs half a turn of its pattern a second and wraps at a whole
// turn; a held phase keeps every border still until it is let go.
TEST_F(UiCardSelectTest, TheBorderRunsHalfATurnASecondUnlessHeld) {
    Open({true, true});
    auto advance = [&](int passes) {
        const float start = UiCardSelectGetBorderPhase(m_carousel, 0);
        for (int i = 0; i < passes; ++i)
            Pass(16);
        const float now = UiCardSelectGetBorderPhase(m_carousel, 0);
        EXPECT_GE(now, 0.0f);
        EXPECT_LT(now, 1.0f);
        return std::fmod(now - start + 1.0f, 1.0f);
    };
    EXPECT_NEAR(advance(50), 0.4f, 0.002f);
    EXPECT_NEAR(advance(100), 0.8f, 0.002f);
    EXPECT_EQ(UiCardSelectGetBorderPhase(m_carousel, 0), UiCardSelectGetBorderPhase(m_carousel, 1));
    UiCardSelectHoldBorderPhase(0.25f);
    Pass(16);
    EXPECT_EQ(UiCardSelectGetBorderPhase(m_carousel, 1), 0.25f);
    EXPECT_EQ(advance(30), 0.0f);
    UiCardSelectHoldBorderPhase(-1.0f);
    EXPECT_NEAR(advance(25), 0.2f, 0.002f);
    EXPECT_EQ(UiCardSelectGetBorderPhase(m_carousel, 2), -1.0f);
}

// Scripts wait for shown carousels to stand still: moving while the cards
// fade in or the chosen one grows, still once they have (the running border
// does not count), and a hidden carousel never holds them up.
TEST_F(UiCardSelectTest, AShownCarouselIsMovingUntilItsCardsStandStill) {
    EXPECT_FALSE(UiCardSelectAnyMoving());
    m_params = {0.6f, 0.6f, -0.2f, 0.0f, 1.0f, 4};
    m_carousel = Make(m_parent, UiCardSelectProc, 0, 2, {0, 0}, {800, 600}, reinterpret_cast<uintptr_t>(&m_params));
    for (int i = 0; i < 3; ++i)
        UiCardSelectAdd(m_carousel, true, m_material, kWhole);
    Pass();
    EXPECT_TRUE(UiCardSelectAnyMoving());
    FrameShow(m_carousel, false);
    EXPECT_FALSE(UiCardSelectAnyMoving()) << "hidden";
    FrameShow(m_carousel, true);
    int passes = 0;
    while (UiCardSelectAnyMoving() && passes < 600) {
        Pass(16);
        ++passes;
    }
    EXPECT_LT(passes, 600);
    UiCardSelectSetSelected(m_carousel, 1);
    MouseDown(m_carousel, 0.0f, 0.0f);  // chosen: it grows
    Pass();
    EXPECT_TRUE(UiCardSelectAnyMoving());
    for (int i = 0; i < 120; ++i)
        Pass(16);
    EXPECT_FALSE(UiCardSelectAnyMoving()) << "the border runs on, the cards stand still";
}

TEST_F(UiCardSelectTest, AClickChoosesACardAndADisabledOneIsReported) {
    Open({true, false, true});
    MouseDown(m_carousel, -0.8f, 0.0f);
    EXPECT_EQ(UiCardSelectGetSelected(m_carousel), 0);
    EXPECT_THAT(TakeNotices(), ::testing::Contains(::testing::StartsWith("8:")));
    MouseDown(m_carousel, 0.0f, 0.0f);
    EXPECT_THAT(TakeNotices(), ::testing::ElementsAre("9:1"));
    EXPECT_EQ(UiCardSelectGetSelected(m_carousel), 0);
}

TEST_F(UiCardSelectTest, KeysStepToTheNextSelectableCardWithWrapAround) {
    Open({false, true, false, true});
    Key(m_carousel, 30);
    EXPECT_EQ(UiCardSelectGetSelected(m_carousel), 1);
    Key(m_carousel, 30);
    EXPECT_EQ(UiCardSelectGetSelected(m_carousel), 3);
    Key(m_carousel, 31);
    EXPECT_EQ(UiCardSelectGetSelected(m_carousel), 1) << "wraps past the end";
    Key(m_carousel, 28);
    EXPECT_EQ(UiCardSelectGetSelected(m_carousel), 3) << "wraps past the start";
}

TEST_F(UiCardSelectTest, FiveCardsOnFourPlacesScrollNoFurtherThanTwoThirds) {
    Open({true, true, true, true, true});
    for (int i = 0; i < 300; ++i) {
        MouseMove(m_carousel, -0.99f, 0.0f, false);
        Pass(16);
    }
    EXPECT_NEAR(State().Scroll().value, 2.0f / 3.0f, 1e-4f);
    for (int i = 0; i < 300; ++i) {
        MouseMove(m_carousel, 0.99f, 0.0f, false);
        Pass(16);
    }
    EXPECT_NEAR(State().Scroll().value, -2.0f / 3.0f, 1e-4f);
}

TEST_F(UiCardSelectTest, CaptionsStandOverTheLowerHalfOfTheirCards) {
    CtlTestTexts texts;
    Open({true, false});
    const std::u16string first = texts.Coded(u"Ostwen"), second = texts.Coded(u"Arena");
    UiCardSelectSetText(m_carousel, 0, reinterpret_cast<TextCodedString>(first.c_str()), false);
    UiCardSelectSetText(m_carousel, 1, reinterpret_cast<TextCodedString>(second.c_str()), false);
    texts.Pump();
    Pass();
    Pass();
    // Each caption is drawn by glyph models of the carousel's 3-D pass, on
    // the lower half of its card: about the middle of the carousel and
    // below, within its card's width.
    EXPECT_EQ(FrameGetRelative(m_carousel, FRAME_REL_FIRST_CHILD, 0), 0u) << "no text frames";
    UiCardSelectCaptionInfo captions[2];
    for (unsigned i = 0; i < 2; ++i) {
        ASSERT_TRUE(UiCardSelectGetCaption(m_carousel, i, &captions[i]));
        EXPECT_GT(captions[i].glyphModels, 0u) << i;
        EXPECT_EQ(captions[i].alpha, 255u) << i;
        const MathRect& r = captions[i].bounds;
        EXPECT_LT(r.y1, 0.55f * 600) << i;
        EXPECT_GT(r.y0, 0.2f * 600) << i;
        EXPECT_GT(r.x1 - r.x0, 10.0f) << i;
        EXPECT_GT(r.y1 - r.y0, 5.0f) << i;
    }
    EXPECT_EQ(captions[0].text, u"Ostwen");
    EXPECT_LT(captions[0].bounds.x1, 400.0f) << "the left card's caption";
    EXPECT_GT(captions[1].bounds.x0, 400.0f) << "the right card's caption";
    // A card pointed at grows, and its caption with it.
    const MathRect before = captions[1].bounds;
    for (int i = 0; i < 60; ++i) {
        MouseMove(m_carousel, 0.4f, 0.0f, false);
        Pass(16);
    }
    ASSERT_TRUE(UiCardSelectGetCaption(m_carousel, 1, &captions[1]));
    EXPECT_GT(captions[1].bounds.x1 - captions[1].bounds.x0, 1.05f * (before.x1 - before.x0));
    FrameSend(m_carousel, UI_CARD_SELECT_MSG_CLEAR, nullptr, nullptr);
    Pass();
    EXPECT_FALSE(UiCardSelectGetCaption(m_carousel, 0, &captions[0]));
}

// Captions given while the cards still lie flat (hidden) are decoded then
// and show, with their text drawn, once the cards stand, also when the
// decode arrives before or after the cards stand up.
TEST_F(UiCardSelectTest, CaptionsGivenBeforeTheCardsStandShowOnceTheyDo) {
    for (const bool decodeFirst : {true, false}) {
        CtlTestTexts texts;
        m_params = {0.6f, 0.6f, -0.2f, 0.0f, 1.0f, 4};
        m_carousel =
            Make(m_parent, UiCardSelectProc, 0, 2, {0, 0}, {800, 600}, reinterpret_cast<uintptr_t>(&m_params));
        const std::u16string coded[2] = {texts.Coded(u"Ostwen"), texts.Coded(u"Arena")};
        for (unsigned i = 0; i < 2; ++i) {
            UiCardSelectAdd(m_carousel, true, m_material, kWhole);
            UiCardSelectSetText(m_carousel, i, reinterpret_cast<TextCodedString>(coded[i].c_str()), false);
        }
        Pass();
        if (decodeFirst) {
            texts.Pump();
            Pass();
        }
        for (unsigned i = 0; i < 2; ++i) {
            UiCardSelectCaptionInfo info;
            ASSERT_TRUE(UiCardSelectGetCaption(m_carousel, i, &info));
            EXPECT_LT(info.alpha, 255u) << "flat cards show no caption yet; decoded first: " << decodeFirst;
        }
        for (int i = 0; i < 120; ++i)
            Pass(16);
        if (!decodeFirst) {
            texts.Pump();
            Pass();
        }
        const char16_t* expected[2] = {u"Ostwen", u"Arena"};
        for (unsigned i = 0; i < 2; ++i) {
            UiCardSelectCaptionInfo info;
            ASSERT_TRUE(UiCardSelectGetCaption(m_carousel, i, &info));
            EXPECT_EQ(info.text, expected[i]) << i << " decoded first: " << decodeFirst;
            EXPECT_GT(info.glyphModels, 0u) << "caption " << i << " has no text to draw; decoded first: "
                                            << decodeFirst;
            EXPECT_EQ(info.alpha, 255u) << i << " decoded first: " << decodeFirst;
            EXPECT_GT(info.bounds.x1 - info.bounds.x0, 10.0f) << i << " decoded first: " << decodeFirst;
        }
        FrameDestroy(m_carousel);
        m_carousel = 0;
        Pass();
    }
}

// A caption written along its card runs up the card's height as one
// turned line; one written across lies across the card's lower half.
TEST_F(UiCardSelectTest, CaptionsRunAcrossOrAlongTheirCards) {
    for (const bool along : {false, true}) {
        CtlTestTexts texts;
        Open({true}, {0.3f, 1.2f, 0.0f, 0.5f, 1.0f, 4});
        const std::u16string coded = texts.Coded(u"Ranger");
        UiCardSelectSetText(m_carousel, 0, reinterpret_cast<TextCodedString>(coded.c_str()), along);
        texts.Pump();
        Pass();
        Pass();
        UiCardSelectCaptionInfo info;
        ASSERT_TRUE(UiCardSelectGetCaption(m_carousel, 0, &info)) << along;
        EXPECT_EQ(info.text, u"Ranger") << along;
        const MathRect& r = info.bounds;
        const float width = r.x1 - r.x0, height = r.y1 - r.y0;
        // The card stands in the middle of the carousel: its face about 60
        // units wide and 270 high.
        EXPECT_GT(r.x0, 350.0f) << along;
        EXPECT_LT(r.x1, 450.0f) << along;
        EXPECT_GT(r.y0, 150.0f) << along;
        EXPECT_LT(r.y1, 450.0f) << along;
        if (!along) {
            EXPECT_GT(width, 1.5f * height) << "across";
            EXPECT_LT(r.y1, 300.0f) << "across the lower half";
        } else {
            EXPECT_GT(height, 2.0f * width) << "along";
        }
        FrameDestroy(m_carousel);
        m_carousel = 0;
        Pass();
    }
}

// A larger text size lays the captions out again in the larger font; a
// language change decodes them again.
TEST_F(UiCardSelectTest, CaptionsFollowTheTextSizeAndTheLanguage) {
    // The text style's font at text sizes 0 and 1: 14 and 18 high.
    for (uint32_t step = 0; step < 2; ++step) {
        const int32_t extents[2] = {18, step ? 18 : 14};
        FrameFontRegister(0, step, 0, 0, extents, 0, nullptr, nullptr, 0);
    }
    FrameTextStyleRegister(0, 0, 0, 0xFFFFFFFF, u"body");
    CtlTestTexts texts;
    Open({true, true});
    const std::u16string coded = texts.Coded(u"Ostwen");
    UiCardSelectSetText(m_carousel, 0, reinterpret_cast<TextCodedString>(coded.c_str()), false);
    texts.Pump();
    Pass();
    UiCardSelectCaptionInfo before;
    ASSERT_TRUE(UiCardSelectGetCaption(m_carousel, 0, &before));
    ASSERT_GT(before.glyphModels, 0u);
    FrameSetTextSize(1);
    Pass();
    UiCardSelectCaptionInfo larger;
    ASSERT_TRUE(UiCardSelectGetCaption(m_carousel, 0, &larger));
    EXPECT_GT(larger.bounds.y1 - larger.bounds.y0, 1.1f * (before.bounds.y1 - before.bounds.y0));
    FrameSetTextSize(0);
    Pass();

    FrameSetLanguage(0, 1 | 2);
    texts.Pump();
    Pass();
    UiCardSelectCaptionInfo reloaded;
    ASSERT_TRUE(UiCardSelectGetCaption(m_carousel, 0, &reloaded));
    EXPECT_EQ(reloaded.text, u"Ostwen");
    EXPECT_GT(reloaded.glyphModels, 0u);
}

// A caption wider than its card breaks only at blanks, and one word too
// long for the card is never broken inside: it shrinks to the card's width.
TEST_F(UiCardSelectTest, ALongCaptionBreaksAtBlanksOnlyAndShrinksToItsCard) {
    struct Case {
        const char16_t* text;
        uint32_t lines;
    };
    const Case cases[] = {{u"Spearwardenship", 1}, {u"Spear warden of the north", 2}};
    for (const Case& c : cases) {
        CtlTestTexts texts;
        Open({true}, {0.3f, 1.2f, 0.0f, 0.5f, 1.0f, 4});
        const std::u16string coded = texts.Coded(c.text);
        UiCardSelectSetText(m_carousel, 0, reinterpret_cast<TextCodedString>(coded.c_str()), false);
        texts.Pump();
        Pass();
        UiCardSelectCaptionInfo info;
        ASSERT_TRUE(UiCardSelectGetCaption(m_carousel, 0, &info));
        if (c.lines == 1)
            EXPECT_EQ(info.glyphModels, 1u) << "one line, the word whole";
        else
            EXPECT_GE(info.glyphModels, c.lines) << "broken at blanks";
        // The face's width where the caption stands, found by pointing.
        const float y = (info.bounds.y0 + info.bounds.y1) / 600.0f - 1.0f;
        float left = 1.0f, right = -1.0f;
        for (float x = -0.5f; x <= 0.5f; x += 0.002f)
            if (UiCardSelectHitTest(m_carousel, 0, x, y))
                left = std::min(left, x), right = std::max(right, x);
        const float face = (right - left) / 2.0f * 800.0f;
        ASSERT_GT(face, 30.0f);
        EXPECT_LE(info.bounds.x1 - info.bounds.x0, face + 2.0f) << "within the face";
        EXPECT_GT(info.bounds.x1 - info.bounds.x0, 0.3f * face);
        EXPECT_NEAR((info.bounds.x0 + info.bounds.x1) / 2.0f, 400.0f, 2.0f) << "centred on the card";
        FrameDestroy(m_carousel);
        m_carousel = 0;
        Pass();
    }
}

TEST_F(UiCardSelectTest, TheGamepadCursorGoesToTheNextCardAcross) {
    FrameEnableGamepad();
    Open({true, true, true});
    // From the middle card, a push to the right: the right-hand card's place.
    FrameGamepadDirectionRec right = {400.0f, 300.0f, 1.0f, 0.0f};
    uint32_t handled = 0;
    FrameSendSys(m_carousel, FRAME_MSG_GAMEPAD_DIRECTION, &right, &handled);
    EXPECT_EQ(handled, 1u);
    const MathVec2 at = FrameGetGamepadCursorPos();
    EXPECT_GT(at.x, 600.0f);
    EXPECT_NEAR(at.y, 300.0f, 30.0f);
    // No push across: nothing happens.
    FrameGamepadDirectionRec up = {400.0f, 300.0f, 0.0f, 1.0f};
    handled = 7;
    FrameSendSys(m_carousel, FRAME_MSG_GAMEPAD_DIRECTION, &up, &handled);
    EXPECT_EQ(handled, 0u);
    // The cursor settles on the card nearest across.
    FrameGamepadPointQuery query = {390.0f, 100.0f};
    FrameGamepadPointRec rec = {0, 100000.0f, 100000.0f, 0, 0};
    FrameSendSys(m_carousel, FRAME_MSG_GAMEPAD_POINT, &query, &rec);
    EXPECT_NEAR(rec.x, 400.0f, 5.0f);
    EXPECT_NEAR(rec.y, 300.0f, 30.0f);
}

}  // namespace
