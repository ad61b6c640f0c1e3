/*
 * Drives the character creation screen through its frames and checks what the step panels do to
 * the shared creation context. A card pick reaches the panel as a carousel notification; the panel
 * then changes the context or sends a profession request, and the tests read the result back from
 * screen->context, contextHost and host. A profession request stays open until AnswerProfession
 * broadcasts the reply, so tests that pick a profession answer one request before they cause the
 * next. Steps are counted from 0 (chapter) to 5 (name).
 */
#include "Game/Ui/Game/CharCreate/CrStepPanels.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/CharCreate/CrName.h"
#include "Game/Ui/Game/CharCreate/CrPlaces.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrameTestUtil.h"
#include "Game/Ui/PreGame/UiCardSelect.h"
#include "Game/Ui/UiNameCreator.h"

namespace {

class CrStepPanelsTest : public CrScreenFrameTest {
protected:
    // Looks the card row up anew on each call, so no frame id is held across a step change.
    FrameId Cards(uint32_t panel) { return FrameGetChild(Panel(panel), CR_CARD_PANEL_ROW); }
    unsigned CardCount(uint32_t panel) { return UiCardSelectGetState(Cards(panel))->Count(); }
    int32_t Selected(uint32_t panel) { return UiCardSelectGetSelected(Cards(panel)); }
    // What the carousel tells its panel when a card is picked (twice: the
    // double click).
    void ClickCard(uint32_t panel, uint32_t card, bool twice = false) {
        UiCardSelectNotifyRec rec = {twice ? 1u : 0u, card};
        FrameNotify(Cards(panel), UI_CARD_SELECT_NOTIFY_SELECT, reinterpret_cast<uintptr_t>(&rec), nullptr);
    }
    // The server's answer to the outstanding profession request.
    void AnswerProfession() {
        // The reply holds the agent, the profession and a closing 0. The profession is taken from
        // the newest request, so one must have been sent before: back() on an empty vector is
        // undefined.
        uint32_t own[3] = {host.playerAgent, contextHost.professionsSent.back().second, 0};
        FrameBroadcast(CR_UI_MSG_PROFESSIONS, own, nullptr);
        contextHost.now += 100;
    }
};

TEST_F(CrStepPanelsTest, ChapterStartsAtThreeAndAPickedCardTwiceMovesOn) {
    ASSERT_TRUE(Shown(CR_PANEL_CHAPTER));
    EXPECT_EQ(screen->context.chapter, 3u);
    // Cards count from 0 and chapters from 1: chapter 3 is card 2, and the click on card 0 below
    // gives chapter 1.
    EXPECT_EQ(Selected(CR_PANEL_CHAPTER), 2);
    ASSERT_EQ(contextHost.professionsSent.size(), 1u);
    // Each recorded request is a pair of chapter and profession, here chapter 3 with profession 1.
    EXPECT_EQ(contextHost.professionsSent[0], (std::pair<uint32_t, uint32_t>{3, 1}));
    AnswerProfession();

    ClickCard(CR_PANEL_CHAPTER, 0);
    EXPECT_EQ(screen->context.chapter, 1u);
    EXPECT_EQ(screen->context.state, 0u);
    ClickCard(CR_PANEL_CHAPTER, 0, true);  // a double click ends the step
    EXPECT_EQ(screen->context.state, 1u);
    ASSERT_TRUE(Shown(CR_PANEL_PROFESSION));
    EXPECT_EQ(CardCount(CR_PANEL_PROFESSION), 6u) << "chapter 1 offers the core professions";
}

TEST_F(CrStepPanelsTest, ProfessionCardsFollowTheChapterAndKeepTheChosenProfession) {
    AnswerProfession();
    GoTo(1);
    EXPECT_EQ(CardCount(CR_PANEL_PROFESSION), 8u);  // chapter 3: the core six, 9 and 10
    // The eight cards stand for professions 1 to 6, 9 and 10, so card 7 is profession 10 and not
    // 8.
    ClickCard(CR_PANEL_PROFESSION, 7);
    ASSERT_EQ(contextHost.professionsSent.back(), (std::pair<uint32_t, uint32_t>{3, 10}));
    AnswerProfession();
    EXPECT_EQ(screen->context.profession, 10u);
    ClickCard(CR_PANEL_PROFESSION, 3);
    AnswerProfession();
    EXPECT_EQ(screen->context.profession, 4u);

    GoTo(0);
    ClickCard(CR_PANEL_CHAPTER, 1);  // chapter 2 still offers profession 4
    AnswerProfession();
    EXPECT_EQ(screen->context.profession, 4u);
    GoTo(1);
    EXPECT_EQ(CardCount(CR_PANEL_PROFESSION), 8u);  // the core six, 7 and 8
    // The core six come first in both chapters' lists, so profession 4 is card 3 in each and the
    // kept choice shows as that card.
    EXPECT_EQ(Selected(CR_PANEL_PROFESSION), 3);
}

TEST_F(CrStepPanelsTest, SexCardsSetTheSex) {
    AnswerProfession();
    GoTo(2);
    ASSERT_EQ(CardCount(CR_PANEL_SEX), 2u);
    EXPECT_EQ(Selected(CR_PANEL_SEX), static_cast<int32_t>(screen->context.sex));
    // There are two cards and the card index is the sex itself, so 1 - sex is the card not chosen:
    // 0 gives 1, 1 gives 0.
    const uint32_t other = 1 - screen->context.sex;
    ClickCard(CR_PANEL_SEX, other);
    EXPECT_EQ(screen->context.sex, other);
    EXPECT_EQ(screen->context.state, 2u);
}

TEST_F(CrStepPanelsTest, StepBarJumpsAndTheCameraKeepsItsViewAfterTheAppearanceStep) {
    const FrameId bar = Panel(CR_PANEL_STATE);
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(LastCamera(), 0);
    MouseDown(FrameGetChild(bar, 4), 4, 4);
    EXPECT_EQ(screen->context.state, 4u);
    EXPECT_TRUE(Shown(CR_PANEL_BODY_SCALE));
    // The camera value depends on the path as well as the step: 1 for step 4, 2 for step 3, and
    // then 3 for step 1 instead of the 0 seen at the start.
    EXPECT_EQ(LastCamera(), 1);
    MouseDown(FrameGetChild(bar, 3), 4, 4);
    EXPECT_EQ(LastCamera(), 2);
    MouseDown(FrameGetChild(bar, 1), 4, 4);
    EXPECT_EQ(screen->context.state, 1u);
    EXPECT_EQ(LastCamera(), 3) << "the earlier steps keep the close camera once the appearance step was seen";
    // Only the current marker shows its step's name.
    for (uint32_t i = 0; i < CREATE_STATES; ++i)
        EXPECT_EQ(FrameIsShown(FrameGetChild(FrameGetChild(bar, i), 0)), i == 1) << i;
}

TEST_F(CrStepPanelsTest, TypedNameDecidesCreateAndIsSent) {
    AnswerProfession();
    GoTo(5);
    const FrameId name = Panel(CR_PANEL_NAME);
    ASSERT_NE(name, 0u);
    const FrameId creator = FrameGetChild(name, CR_NAME_CHILD_EDIT);
    const FrameId edit = FrameGetChild(creator, UI_NAME_CREATOR_CODE_EDIT);
    ASSERT_NE(edit, 0u);
    const FrameId create = Panel(CR_PANEL_STATE_CREATE);
    EXPECT_TRUE(FrameIsFocused(edit));
    struct Case {
        const char16_t* typed;
        bool valid;
    };
    // Valid and invalid names alternate so that the create button has to change both ways. The
    // last one must be valid, because the click after the loop sends whatever the edit still
    // holds.
    const Case kCases[] = {{u"Iris Vale", true}, {u"", false}, {u"Ab", false}, {u"Iris 4", false},
                           {u"Mira Thorn", true}};
    for (const Case& c : kCases) {
        CtlEditSetText(edit, c.typed);
        FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);  // as typing does
        EXPECT_EQ(screen->context.nameValid != 0, c.valid) << std::string(c.typed, c.typed + 0);
        EXPECT_EQ(FrameIsEnabled(create), c.valid);
    }
    Click(CR_PANEL_STATE_CREATE);
    ASSERT_EQ(host.creates.size(), 1u);
    EXPECT_EQ(host.creates[0].first, u"Mira Thorn");
}

TEST_F(CrStepPanelsTest, ButtonsAndTitleFollowTheStep) {
    EXPECT_TRUE(FrameHasClass(Panel(CR_PANEL_STATE_NEXT), CtlBtnProc));
    EXPECT_EQ(FrameGetLayer(Panel(CR_PANEL_STATE_NEXT)), 2);
    EXPECT_FALSE(Shown(CR_PANEL_STATE_PREV));
    GoTo(3);
    EXPECT_TRUE(Shown(CR_PANEL_STATE_PREV));
    EXPECT_FALSE(Shown(CR_PANEL_STATE_CANCEL));
    EXPECT_FALSE(Shown(CR_PANEL_STATE_CREATE));
}

TEST_F(CrStepPanelsTest, PlacesNameTheShownControlsInWindowPixels) {
    // Where the step's form would put the step bar (no forms are loaded).
    FrameSetRect(Panel(CR_PANEL_STATE), {0, 700}, {1024, 40});
    Pass();
    Pass();
    std::vector<std::string> lines = CrPlaces(frame);
    // Matches a line that starts with the name and a space. The space keeps "Step1" from matching
    // a longer name such as "Step10".
    auto has = [&](const std::string& name) {
        for (const std::string& line : lines)
            if (line.rfind(name + " ", 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(has("StateNext"));
    EXPECT_TRUE(has("StateCancel"));
    EXPECT_FALSE(has("StatePrev")) << "hidden in the first step";
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(has("Step" + std::to_string(i))) << i;
    // The last step swaps the next button for the create button, so the places must be read again
    // after the layout passes.
    GoTo(5);
    Pass();
    Pass();
    lines = CrPlaces(frame);
    EXPECT_TRUE(has("NameEdit"));
    EXPECT_TRUE(has("StateCreate"));
    EXPECT_FALSE(has("StateNext"));
}

}  // namespace
