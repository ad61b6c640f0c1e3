/*
 * Drives contexts through creation, use and destruction with small constructors and destructors
 * that log their slot number, positive for create and negative for free. The fixture registers
 * them before a test and removes them afterwards, because the registration tables and the default
 * context are shared by the whole process. Comparing the log with an expected list checks both
 * which functions ran and in what order.
 */
#include "Base/Rtl/Prop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Slots 20, 21 and 23 are unassigned in the program, so the tests use them.
std::vector<int> g_calls;

uintptr_t Create20() {
    g_calls.push_back(20);
    return 200;
}
uintptr_t Create21() {
    g_calls.push_back(21);
    // Runs with the new context current and sees the slot filled before it.
    return PropGet(20) + 1;
}
void Free20(uintptr_t value) {
    g_calls.push_back(-20);
    EXPECT_EQ(value, 200u);
}
void Free21(uintptr_t) {
    g_calls.push_back(-21);
}
// Slot 23 gets a destructor but no constructor, so its value is 0 unless a test stores one.
void Free23(uintptr_t) {
    g_calls.push_back(-23);
}

struct PropFixture : testing::Test {
    void SetUp() override {
        PropRegisterCreate(20, Create20);
        PropRegisterCreate(21, Create21);
        PropRegisterFree(20, Free20);
        PropRegisterFree(21, Free21);
        PropRegisterFree(23, Free23);
        g_calls.clear();
        PropContextSet(nullptr);
    }
    // Passing null unregisters a function, so later context tests do not call into this log.
    void TearDown() override {
        PropRegisterCreate(20, nullptr);
        PropRegisterCreate(21, nullptr);
        PropRegisterFree(20, nullptr);
        PropRegisterFree(21, nullptr);
        PropRegisterFree(23, nullptr);
        PropContextSet(nullptr);
    }
};

}  // namespace

TEST_F(PropFixture, ConstructorsInOrderDestructorsReversedSkippingZeroSlots) {
    PropContext* context = PropContextCreate(PROP_CREATE_INTERACTIVE);
    EXPECT_EQ(PropContextGet(), nullptr);  // creation restores the previous context
    EXPECT_EQ(context->slots[20], 200u);
    // 201 is slot 20's 200 plus 1. A constructor that read an empty default context instead would
    // have produced 1.
    EXPECT_EQ(context->slots[21], 201u);
    EXPECT_EQ(context->flags, 0u);
    PropContextDestroy(context);  // slot 23 has a destructor but holds 0
    EXPECT_EQ(g_calls, (std::vector<int>{20, 21, -21, -20}));
}

TEST_F(PropFixture, NoConstructorsFlagLeavesSlotsZero) {
    PropContext* context = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
    EXPECT_EQ(context->flags, 1u);
    for (unsigned slot = 0; slot < PROP_SLOTS; ++slot)
        EXPECT_EQ(context->slots[slot], 0u);
    // A value stored by hand is enough to trigger the destructor; no constructor has to have run.
    context->slots[23] = 5;
    PropContextDestroy(context);
    EXPECT_EQ(g_calls, (std::vector<int>{-23}));
}

TEST_F(PropFixture, DestroyingTheCurrentContextLeavesNone) {
    PropContext* context = PropContextCreate(0);
    PropContextSet(context);
    PropContextDestroy(context);
    EXPECT_EQ(PropContextGet(), nullptr);
}

TEST_F(PropFixture, DestroyingAnotherContextKeepsTheCurrentOne) {
    PropContext* kept = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
    PropContext* other = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(kept);
    PropContextDestroy(other);
    EXPECT_EQ(PropContextGet(), kept);
    // kept must stop being current before the test ends; after this the thread uses the default
    // context.
    PropContextSet(nullptr);
    PropContextDestroy(kept);
}

TEST_F(PropFixture, GetAndSetUseTheDefaultContextWithoutACurrentOne) {
    PropSet(20, 42);
    EXPECT_EQ(PropDefaultContext()->slots[20], 42u);
    EXPECT_EQ(PropGet(20), 42u);
    // No creation flags were ever applied to the default context, and its zero flags read as
    // interactive.
    EXPECT_TRUE(PropIsInteractive());
    // The default context outlives the test, so the slot is emptied by hand.
    PropSet(20, 0);
}

TEST_F(PropFixture, NoneMarkerReadsZero) {
    // The 42 makes the check meaningful: falling back to the default context would return it
    // instead of 0.
    PropSet(20, 42);
    PropContextSet(PROP_CONTEXT_NONE);
    EXPECT_EQ(PropGet(20), 0u);
    PropContextSet(nullptr);
    PropSet(20, 0);
}

TEST_F(PropFixture, InteractiveFlag) {
    // Leaving out PROP_CREATE_INTERACTIVE sets the flag word to 1.
    PropContext* context = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(context);
    EXPECT_FALSE(PropIsInteractive());
    PropContextSet(nullptr);
    PropContextDestroy(context);
}

TEST(PropDeathTest, SetWithNoneMarkerIsFatal) {
    // The statement runs in a child process, so the marker never becomes current in the test's own
    // thread.
    EXPECT_EXIT(
        {
            PropContextSet(PROP_CONTEXT_NONE);
            PropSet(20, 1);
        },
        testing::ExitedWithCode(1), "Assertion");
}

// The slot destructors run first; the assertion then stops the call before the static object is
// freed.
TEST(PropDeathTest, DefaultContextCannotBeDestroyed) {
    EXPECT_EXIT(PropContextDestroy(PropDefaultContext()), testing::ExitedWithCode(1),
                "context != GetContextSafe");
}
