/*
 * Fills every part slot with hooks that write their name and slot number to one shared list, then
 * creates, changes, moves and destroys frames and compares the list with the expected order. The
 * fixture installs the hooks after the root frame exists and empties the list, so each test starts
 * with its own calls. Calls() picks one kind of hook out of the list by its prefix. The last tests
 * need no hooks: they check the destruction of children, the frame metrics and the minimum size.
 */
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameTestUtil.h"

namespace {

std::vector<std::string> s_calls;

// The hooks are lambdas without captures, so the slot number has to come in as a template
// argument, with one set of functions for each slot.
template <unsigned Slot>
FramePartHooks MakeHooks() {
    FramePartHooks hooks = {};
    hooks.construct = [](Frame* frame, Frame*) {
        s_calls.push_back("construct" + std::to_string(Slot));
        // One more than the slot, so that the mark of slot 0 differs from null, which stands for
        // no data.
        FramePartData(frame, FramePartSlot(Slot)) = reinterpret_cast<void*>(uintptr_t(Slot + 1));
    };
    hooks.chainBuilt = [](Frame*) { s_calls.push_back("chain" + std::to_string(Slot)); };
    hooks.stateChanged = [](Frame*, uint32_t, uint32_t) { s_calls.push_back("state" + std::to_string(Slot)); };
    hooks.rectChanged = [](Frame*, uint32_t change) {
        s_calls.push_back("rect" + std::to_string(Slot) + "=" + std::to_string(change));
    };
    hooks.release = [](Frame*) { s_calls.push_back("release" + std::to_string(Slot)); };
    hooks.destruct = [](Frame* frame) {
        // Frames made before the hooks were installed (the root) have no data.
        if (FramePartData(frame, FramePartSlot(Slot)) == reinterpret_cast<void*>(uintptr_t(Slot + 1)))
            s_calls.push_back("destruct" + std::to_string(Slot));
    };
    return hooks;
}

const FramePartHooks kHooks[FRAME_PARTS] = {MakeHooks<0>(), MakeHooks<1>(), MakeHooks<2>(), MakeHooks<3>(),
                                            MakeHooks<4>(), MakeHooks<5>(), MakeHooks<6>(), MakeHooks<7>(),
                                            MakeHooks<8>(), MakeHooks<9>()};

class FramePartsTest : public FrameGeometryTest {
protected:
    void SetUp() override {
        FrameGeometryTest::SetUp();
        // Only after the base SetUp, so the frames it makes are not constructed through these
        // hooks.
        for (unsigned slot = 0; slot < FRAME_PARTS; ++slot)
            FramePartRegister(FramePartSlot(slot), &kHooks[slot]);
        s_calls.clear();
    }
    void TearDown() override {
        // The base destroys its frames first, while the hooks are still installed; taking the
        // hooks out before that would lose their release and destruct calls.
        FrameGeometryTest::TearDown();
        for (unsigned slot = 0; slot < FRAME_PARTS; ++slot)
            FramePartRegister(FramePartSlot(slot), nullptr);
    }
    // Keeps the order of the calls and cuts the prefix off: with "rect", the entry "rect1=3"
    // becomes "1=3".
    std::vector<std::string> Calls(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& call : s_calls) {
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call.substr(prefix.size()));
        }
        return found;
    }
};

using Strings = std::vector<std::string>;

TEST_F(FramePartsTest, HooksRunInTheirFixedOrders) {
    const FrameId frame = Make(m_parent, {1, 1}, {10, 10});
    EXPECT_EQ(Calls("construct"), (Strings{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Each slot has this hook, yet only four of them are called.
    EXPECT_EQ(Calls("chain"), (Strings{"1", "3", "4", "5"}));
    // content, gamepad, keyboard, mouse... after the cache: one state change
    // at creation applies the styles, one sets the created bit.
    const Strings stateOrder = {"0", "1", "3", "4", "5", "7"};
    Strings twice = stateOrder;
    twice.insert(twice.end(), stateOrder.begin(), stateOrder.end());
    EXPECT_EQ(Calls("state"), twice);
    s_calls.clear();
    FrameDestroy(frame);
    // Release reaches six slots and destruct all ten, each in an order of its own.
    EXPECT_EQ(Calls("release"), (Strings{"4", "3", "5", "9", "8", "6"}));
    EXPECT_EQ(Calls("destruct"), (Strings{"5", "4", "3", "2", "1", "0", "7", "9", "8", "6"}));
}

// A part whose state hook says it does nothing for an update that changes
// no bit is skipped then; the others hear every update.
TEST_F(FramePartsTest, AQuietStateHookHearsOnlyUpdatesThatChangeABit) {
    static unsigned s_quiet = 0;
    static FramePartHooks quiet;  // outlives the test: the fixture destroys the frame
    quiet = kHooks[1];
    quiet.stateChanged = [](Frame*, uint32_t, uint32_t) { ++s_quiet; };
    quiet.quietWhenUnchanged = true;
    FramePartRegister(FRAME_PART_CONTENT, &quiet);
    const FrameId frame = Make(m_parent, {1, 1}, {10, 10});
    s_calls.clear();
    s_quiet = 0;
    // Of the three updates only the middle one changes a bit, so the quiet hook counts 1.
    FrameChangeState(frame, 0, 0, 0);
    FrameChangeState(frame, 0, 0, FRAME_STATE_TRANSPARENT);
    FrameChangeState(frame, 0, 0, 0);
    EXPECT_EQ(s_quiet, 1u);
    // Three updates reach each of the slots 0, 3, 4, 5 and 7, which makes 15 calls.
    EXPECT_EQ(Calls("state").size(), 3u * 5u);  // the five other state hooks, every time
}

TEST_F(FramePartsTest, ContentHearsWhatTheRectPassChanged) {
    const FrameId frame = Make(m_parent, {1, 1}, {10, 10});
    // The first pass places the frame and reports it as changed. Clearing the list afterwards
    // leaves only what the move causes.
    FrameRectPass();
    s_calls.clear();
    FrameMoveTo(frame, {5, 5});
    FrameRectPass();
    EXPECT_EQ(Calls("rect"), (Strings{"1=3", "1=1"}));  // outer moved, client moved
    s_calls.clear();
    FrameSetSize(frame, {20, 10});
    FrameRectPass();
    EXPECT_EQ(Calls("rect"), (Strings{"1=2", "1=0"}));  // outer resized, client resized
}

TEST_F(FrameTest, DestroyChildrenKeepsTheFrame) {
    const FrameId parent = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    const FrameId a = FrameCreate(parent, 0, 1, nullptr, 0, nullptr);
    const FrameId b = FrameCreate(a, 0, 1, nullptr, 0, nullptr);
    // The grandchild goes along with its parent; only the frame named in the call stays.
    FrameDestroyChildren(parent);
    EXPECT_TRUE(FrameIsValid(parent));
    EXPECT_FALSE(FrameIsValid(a));
    EXPECT_FALSE(FrameIsValid(b));
    EXPECT_EQ(FrameGetRelative(parent, FRAME_REL_FIRST_CHILD, 0), 0u);
}

TEST_F(FrameGeometryTest, MetricsAndSizes) {
    const FrameId frame = Make(m_parent, {5, 6}, {30, 40});
    FrameRectPass();
    MathVec2 offset, size, parentSize;
    uint32_t state = 0;
    FrameGetMetrics(frame, &offset, &size, &parentSize, &state);
    EXPECT_EQ(offset.x, 5);
    EXPECT_EQ(offset.y, 6);
    EXPECT_EQ(size.x, 30);
    EXPECT_EQ(parentSize.y, 300);
    EXPECT_TRUE(state & FRAME_STATE_PLACED);
    // Id 0 stands for the root, whose size is the screen's. Results passed as null are left out.
    FrameGetMetrics(0, nullptr, &size, &parentSize, nullptr);
    EXPECT_EQ(size.x, 1024);

    // The placement asks for 30 units and the minimum is 50, so the right edge lies at 5 + 50 =
    // 55. The height of 0 sets no minimum.
    const FrameSizeI minimum = {50, 0};
    FrameSetDefaultSize(frame, &minimum);
    FrameRectPass();
    EXPECT_EQ(FrameGetOuterRect(frame).x1, 55);  // raised to the minimum width
    EXPECT_EQ(FrameGetMinSize(frame).width, 50);
    EXPECT_EQ(FrameGetMinSize(frame).height, 0);
}

}  // namespace
