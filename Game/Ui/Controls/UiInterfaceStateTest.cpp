// Page navigation: forward and back keep the links, Replace takes the
// current page's place, and broken preconditions stop the program.
#include "Game/Ui/Controls/UiInterfaceState.h"

#include <gtest/gtest.h>

namespace {

// Walks small navigators through moves and replacements and reads the links back after each step.
// The four pages are numbered 0 to 3, so kCount serves both as the table size and as the first
// number that is no page. The death tests match the assertion text, so rewording an assertion in
// the navigator breaks them.
enum : uint32_t { A, B, C, D, kCount };

TEST(UiInterfaceState, ForwardBackAndForwardAgain) {
    UiInterfaceState nav(kCount, A);
    nav.SetNext(B);
    EXPECT_EQ(nav.GoForward(), uint32_t(B));
    EXPECT_EQ(nav.GetPrevState(), uint32_t(A));
    EXPECT_EQ(nav.GoBack(), uint32_t(A));
    EXPECT_EQ(nav.GoForward(), uint32_t(B)) << "going back leaves A's next link";
    nav.SetNext(UiInterfaceState::NONE);
    EXPECT_EQ(nav.GetNextState(), UiInterfaceState::NONE);
}

TEST(UiInterfaceState, ReplaceTakesTheCurrentPagesPlace) {
    UiInterfaceState nav(kCount, A);
    EXPECT_FALSE(nav.Replace(A));
    EXPECT_EQ(nav.GetPrevState(), UiInterfaceState::NONE);
    EXPECT_TRUE(nav.Replace(C));  // from a page without a previous link
    EXPECT_EQ(nav.GetState(), uint32_t(C));
    EXPECT_EQ(nav.GetPrevState(), UiInterfaceState::NONE);
    nav.SetNext(B);
    nav.GoForward();
    // The chain is C then B at this point; replacing B by D must join C and D in both directions.
    EXPECT_TRUE(nav.Replace(D));
    EXPECT_EQ(nav.GetPrevState(), uint32_t(C));
    EXPECT_EQ(nav.GoBack(), uint32_t(C));
    EXPECT_EQ(nav.GetNextState(), uint32_t(D)) << "C now leads to D";
    nav.SetState(B);
    EXPECT_EQ(nav.GetPrevState(), uint32_t(C)) << "B's links stayed as they were";
}

TEST(UiInterfaceState, BrokenPreconditionsAreFatal) {
    // The constructor passes its initial page to SetState, whose check rejects 4 in a table of
    // four.
    EXPECT_DEATH(UiInterfaceState(kCount, kCount), "ValidateState\\(newState\\)");
    UiInterfaceState none(kCount);
    EXPECT_DEATH(none.GetNextState(), "ValidateState\\(fromState\\)");
    UiInterfaceState nav(kCount, A);
    EXPECT_DEATH(nav.SetNext(A), "fromState != toState");
    // A was never entered by GoForward, so its previous link is still NONE and GoBack has no page
    // to go to.
    EXPECT_DEATH(nav.GoBack(), "ValidateState\\(newState\\)");
    EXPECT_FALSE(nav.ValidateState(UiInterfaceState::NONE));
}

}  // namespace
