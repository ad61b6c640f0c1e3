#include "Game/Ui/PreGame/UiCardSelectState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The notifications among the events, as "id:value:index".
std::vector<std::string> Notices(UiCardSelectState* state) {
    std::vector<std::string> out;
    for (const UiCardSelectEvent& e : state->TakeEvents()) {
        if (e.kind == UiCardSelectEvent::Notify)
            out.push_back(std::to_string(e.id) + ":" + std::to_string(e.value) + ":" + std::to_string(e.index));
    }
    return out;
}

}  // namespace

TEST(UiCardSelectState, ASingleCardFadesInAtOnce) {
    UiCardSelectState state(4);
    state.Add(true);
    state.Prepare(0.016f, -1, false, false);
    EXPECT_TRUE(state.Card(0).flags & UI_CARD_FADE_STARTED);
    EXPECT_GT(state.Card(0).fade.value, 0.0f);
    EXPECT_TRUE(state.Card(0).flags & UI_CARD_IN_VIEW);
    bool fadeSound = false;
    for (const UiCardSelectEvent& e : state.TakeEvents())
        fadeSound |= e.kind == UiCardSelectEvent::Sound && e.id == UI_CARD_SOUND_FADE;
    EXPECT_TRUE(fadeSound);
}

TEST(UiCardSelectState, HoveringTheSelectedCardIsToldWhileItStaysHighlighted) {
    UiCardSelectState state(4);
    for (int i = 0; i < 3; ++i)
        state.Add(true);
    state.Select(1, false);
    EXPECT_EQ(Notices(&state), (std::vector<std::string>{"8:0:1"}));
    state.Prepare(0.016f, -1, true, false);
    EXPECT_TRUE(state.Card(1).flags & UI_CARD_HIGHLIGHT);
    Notices(&state);
    state.Prepare(0.016f, 1, true, false);
    EXPECT_EQ(Notices(&state), (std::vector<std::string>{"7:1:1"}));
    state.Prepare(0.016f, -1, true, false);
    EXPECT_EQ(Notices(&state), (std::vector<std::string>{"7:0:1"}));
    EXPECT_TRUE(state.Card(1).flags & UI_CARD_HIGHLIGHT);
    // Another card: highlighted only while pointed at; a held button picks it.
    state.Prepare(0.016f, 2, true, false);
    EXPECT_EQ(Notices(&state), (std::vector<std::string>{"7:1:2"}));
    state.Prepare(0.016f, 0, true, true);
    // The card left behind by the selection loses its highlight in the same pass.
    EXPECT_EQ(Notices(&state), (std::vector<std::string>{"7:1:0", "8:0:0", "7:0:1", "7:0:2"}));
    EXPECT_EQ(state.Selected(), 0);
}

TEST(UiCardSelectState, SettingTheSelectionNeitherNotifiesNorEnlarges) {
    UiCardSelectState state(4);
    for (int i = 0; i < 6; ++i)
        state.Add(true);
    state.SetSelected(5);
    EXPECT_EQ(state.Selected(), 5);
    EXPECT_FALSE(state.Card(5).flags & UI_CARD_SELECTED);
    EXPECT_TRUE(Notices(&state).empty());
    EXPECT_LT(state.Scroll().target, 0.0f);  // scrolled towards it
}

TEST(UiCardSelectState, DisablingTheSelectedCardMovesTheSelectionOn) {
    UiCardSelectState state(4);
    for (int i = 0; i < 4; ++i)
        state.Add(i != 0);
    state.Select(3, false);
    state.Disable(3);
    EXPECT_EQ(state.Selected(), 1);  // wraps past the end, skips the disabled card 0
    EXPECT_TRUE(state.Card(1).flags & UI_CARD_SELECTED);
    EXPECT_FALSE(state.Card(3).flags & UI_CARD_SELECTED);
    Notices(&state);
    // A click on a card that cannot be chosen only tells the parent.
    state.Click(0, false);
    EXPECT_EQ(Notices(&state), (std::vector<std::string>{"9:0:0"}));
    EXPECT_EQ(state.Selected(), 1);
    // Keys step over it too.
    state.Step(-1);
    EXPECT_EQ(state.Selected(), 2);  // from 1 downwards: 0 and 3 cannot be chosen
}

TEST(UiCardSelectState, ScrollStaysWithinItsLimitWhilePreparing) {
    UiCardSelectState state(4);
    for (int i = 0; i < 5; ++i)
        state.Add(true);
    state.SetSelected(4);
    for (int i = 0; i < 200; ++i) {
        state.Prepare(0.05f, -1, false, false);
        EXPECT_LE(state.Scroll().value, 2.0f / 3.0f + 1e-6f);
        EXPECT_GE(state.Scroll().value, -2.0f / 3.0f - 1e-6f);
    }
}

// The cards move by themselves while they fade in, grow or shrink and
// scroll, and stand still once every spring has reached its target; the
// pointer resting at an edge moves the row until the scroll limit.
TEST(UiCardSelectState, MovingUntilEverySpringHasSettled) {
    UiCardSelectState state(4);
    EXPECT_FALSE(state.IsMoving()) << "no cards";
    for (int i = 0; i < 5; ++i)
        state.Add(true);
    EXPECT_TRUE(state.IsMoving()) << "cards yet to fade in";
    auto passesUntilStill = [&state](int most, float pointerX = 0.0f, bool edge = false) {
        for (int pass = 1; pass <= most; ++pass) {
            if (edge)
                state.EdgeScroll(pointerX, 0.016f);
            state.Prepare(0.016f, -1, edge, false);
            if (!state.IsMoving())
                return pass;
        }
        return most + 1;
    };
    const int intro = passesUntilStill(600);
    EXPECT_GT(intro, 30) << "the last card starts only half a second in";
    EXPECT_LE(intro, 180);
    state.Select(2, false);  // grows from the next pass on
    state.Prepare(0.016f, -1, false, false);
    EXPECT_TRUE(state.IsMoving());
    EXPECT_LE(passesUntilStill(120), 120);
    // The pointer at the right edge scrolls the row to its limit, then the
    // row stands still although the pointer stays there.
    const int edge = passesUntilStill(600, 0.99f, true);
    EXPECT_GT(edge, 2);
    EXPECT_LE(edge, 600);
    EXPECT_NEAR(state.Scroll().value, -2.0f / 3.0f, 1e-3f);
    state.EdgeScroll(0.99f, 0.016f);
    state.Prepare(0.016f, -1, true, false);
    EXPECT_FALSE(state.IsMoving()) << "at the limit";
}
