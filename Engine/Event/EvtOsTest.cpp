// OS input records to events: scripted record streams, the events they queue
// and the async state after those events are delivered.
#include "Engine/Event/EvtOs.h"

#include "Engine/Event/Event.h"
#include "Engine/Event/EvtQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds a delivered event with its payload copied out as 32-bit words, so a test can index the
// fields; float fields are read back with F.
struct Got {
    uint32_t id;
    std::vector<uint32_t> words;
};

class EvtOsTest : public testing::Test {
protected:
    // The 100 by 50 client size set here is the divisor behind the normalised coordinates in the
    // tests. The Drain delivers whatever that record queued, so each test starts with an empty
    // queue.
    void SetUp() override {
        EvtOsResetForTests();
        OsInputClearQueue();
        OsInputSetDriver(nullptr);
        Convert({OS_INPUT_SIZE, 100, 50, 0, 0, nullptr});
        Drain();
    }
    // The drivers are static objects inside single tests, so the pointer is taken back here and no
    // later test polls through one of them.
    void TearDown() override {
        EvtOsResetForTests();
        OsInputSetDriver(nullptr);
    }

    // Goes straight to the fixture's own queue and bypasses the OS record queue; nothing reaches
    // the async state until Drain.
    void Convert(const OsInputRecord& record) { EvtOsConvert(&queue, record); }

    // Takes the queued events and delivers them to the async state, as a run
    // would.
    std::vector<Got> Drain() {
        EvtReader reader;
        EvtReaderAttach(&reader, &queue);
        std::vector<Got> got;
        EvtRecord record;
        // Each payload is copied before the next EvtReaderNext, because that call may recycle the
        // block that record.data points into.
        while (EvtReaderNext(&reader, &record)) {
            EvtOsApplyEvent(record.id, record.bytes, record.data);
            Got g{record.id, std::vector<uint32_t>(record.bytes / 4)};
            memcpy(g.words.data(), record.data, g.words.size() * 4);
            got.push_back(g);
        }
        // The reader must be detached before the queue is destroyed, since the queue's destructor
        // asserts that it has no readers.
        EvtReaderEnd(&reader);
        return got;
    }

    static std::vector<uint32_t> Ids(const std::vector<Got>& got) {
        std::vector<uint32_t> ids;
        for (const Got& g : got)
            ids.push_back(g.id);
        return ids;
    }

    // Copies the bits instead of converting the number, as the payload holds the float's own
    // representation.
    static float F(uint32_t word) {
        float f;
        memcpy(&f, &word, 4);
        return f;
    }

    EvtQueue queue;
};

// The meaning of value and flag depends on the kind: a key, a button or a touch point in value,
// and for a button press a double click in flag.
OsInputRecord Rec(uint32_t kind, int32_t x = 0, int32_t y = 0, uint32_t value = 0, uint32_t flag = 0) {
    return OsInputRecord{kind, x, y, value, flag, nullptr};
}

// All three records are converted before the first event is delivered, yet the event for A already
// carries the shift bit. So the conversion has to track held keys itself and can't read the async
// state, which follows only in Drain.
TEST_F(EvtOsTest, KeyPressedAndReleasedBeforeThePumpGivesDownThenUp) {
    Convert(Rec(OS_INPUT_KEY_DOWN, 0, 0, KEY_SHIFT));
    Convert(Rec(OS_INPUT_KEY_DOWN, 0, 0, KEY_A));
    Convert(Rec(OS_INPUT_KEY_UP, 0, 0, KEY_A));
    const auto got = Drain();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_KEY_DOWN, EVENT_KEY_DOWN, EVENT_KEY_UP}));
    EXPECT_EQ(got[1].words, (std::vector<uint32_t>{KEY_A, 0, 1u << KEY_SHIFT}));
    EXPECT_FALSE(EvtOsIsKeyDown(KEY_A));
    EXPECT_TRUE(EvtOsIsKeyDown(KEY_SHIFT));
    EXPECT_EQ(EvtOsGetModifiers(), 1u << KEY_SHIFT);
}

// A lone print-screen release gets a press made up for it, so handlers see a complete pair. The
// same lone release of Q is dropped.
TEST_F(EvtOsTest, PrintScreenUpAloneGivesDownAndUp_OtherUnheldKeysNothing) {
    Convert(Rec(OS_INPUT_KEY_UP, 0, 0, KEY_PRINT_SCREEN));
    Convert(Rec(OS_INPUT_KEY_UP, 0, 0, KEY_Q));
    EXPECT_EQ(Ids(Drain()), (std::vector<uint32_t>{EVENT_KEY_DOWN, EVENT_KEY_UP}));
}

TEST_F(EvtOsTest, DeactivationReleasesEveryHeldKeyAndModifier) {
    Convert(Rec(OS_INPUT_KEY_DOWN, 0, 0, KEY_CTRL));
    Convert(Rec(OS_INPUT_KEY_DOWN, 0, 0, KEY_Q));
    Convert(Rec(OS_INPUT_ACTIVATE, 0, 0, 1));  // activation alone changes nothing
    Convert(Rec(OS_INPUT_ACTIVATE, 0, 0, 0));
    const auto got = Drain();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_KEY_DOWN, EVENT_KEY_DOWN, EVENT_KEY_UP, EVENT_KEY_UP}));
    // The modifier word is already 0 in the release of the control key itself: the mask describes
    // the state after the event.
    EXPECT_EQ(got[2].words, (std::vector<uint32_t>{KEY_CTRL, 0, 0}));
    EXPECT_EQ(got[3].words, (std::vector<uint32_t>{KEY_Q, 0, 0}));
    EXPECT_EQ(EvtOsGetModifiers(), 0u);
    EXPECT_FALSE(EvtOsIsKeyDown(KEY_CTRL));
}

// With a height of 50, row 49 is the bottom one and gives (50 - 1 - 49) / 50 = 0, while row 0
// gives 49 / 50 = 0.98, so y never reaches 1 inside the client area. x is a plain division: 25 /
// 100 = 0.25.
TEST_F(EvtOsTest, MousePositionsAreNormalisedFromTheBottomAndRepeatsDropped) {
    Convert(Rec(OS_INPUT_MOUSE_MOVE, 25, 49));
    Convert(Rec(OS_INPUT_MOUSE_MOVE, 25, 49));
    Convert(Rec(OS_INPUT_MOUSE_MOVE, 50, 0));
    const auto got = Drain();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_MOUSE_MOVE, EVENT_MOUSE_MOVE}));
    EXPECT_EQ(got[0].words[0], BUTTON_NONE);
    EXPECT_FLOAT_EQ(F(got[0].words[2]), 0.25f);
    EXPECT_FLOAT_EQ(F(got[0].words[3]), 0.0f);
    EXPECT_FLOAT_EQ(F(got[1].words[3]), 0.98f);
    float x, y;
    EvtOsGetMousePos(&x, &y);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

// The second press of the held left button and the release of the unheld right one are both
// swallowed, which keeps presses and releases paired for the handlers.
TEST_F(EvtOsTest, ButtonsHeldTwiceOrReleasedUnheldGiveNothing) {
    Convert(Rec(OS_INPUT_BUTTON_DOWN, 10, 10, BUTTON_LEFT, 1));
    Convert(Rec(OS_INPUT_BUTTON_DOWN, 10, 10, BUTTON_LEFT));
    Convert(Rec(OS_INPUT_BUTTON_UP, 10, 10, BUTTON_RIGHT));
    const auto got = Drain();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_BUTTON_DOWN}));
    EXPECT_EQ(got[0].words[1], 1u);  // double click
    EXPECT_EQ(got[0].words[4], 1u);  // held after
    EXPECT_TRUE(EvtOsIsButtonDown(BUTTON_LEFT));
}

// The right button was pressed first but the left is released first, so the order is that of the
// buttons and not of the presses. The record has no position of its own; both releases use the
// last one, x = 20 / 100 = 0.2.
TEST_F(EvtOsTest, CaptureLostReleasesHeldButtonsInOrderAtTheLastPosition) {
    Convert(Rec(OS_INPUT_BUTTON_DOWN, 10, 10, BUTTON_RIGHT));
    Convert(Rec(OS_INPUT_BUTTON_DOWN, 20, 10, BUTTON_LEFT));
    Drain();
    Convert(Rec(OS_INPUT_CAPTURE_LOST));
    const auto got = Drain();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_BUTTON_UP, EVENT_BUTTON_UP}));
    EXPECT_EQ(got[0].words[0], BUTTON_LEFT);
    EXPECT_EQ(got[1].words[0], BUTTON_RIGHT);
    EXPECT_FLOAT_EQ(F(got[1].words[2]), 0.2f);
    EXPECT_EQ(got[1].words[4], 0u);
    EXPECT_FALSE(EvtOsIsButtonDown(BUTTON_LEFT));
}

// Relative mode and the mouse capture last until the last button that asked for them is released.
// The two accepted requests queue a single EVENT_RELATIVE_MOUSE between them, and each later
// release queues another ahead of its EVENT_BUTTON_UP.
TEST_F(EvtOsTest, RelativeModeHeldByTwoButtons) {
    Convert(Rec(OS_INPUT_BUTTON_DOWN, 10, 10, BUTTON_LEFT));
    Convert(Rec(OS_INPUT_BUTTON_DOWN, 10, 10, BUTTON_RIGHT));
    Drain();
    EXPECT_NE(EvtOsBeginRelativeMouse(BUTTON_LEFT, &queue), 0u);
    EXPECT_NE(EvtOsBeginRelativeMouse(BUTTON_RIGHT, &queue), 0u);
    EXPECT_NE(EvtOsBeginRelativeMouse(BUTTON_MIDDLE, &queue), 0u);  // not held: nothing changes
    EXPECT_TRUE(OsInputIsMouseCaptured());
    // Deltas are divided by the client size and y is flipped to point up: 10 / 100 = 0.1 and 5 /
    // 50 = 0.1.
    Convert(Rec(OS_INPUT_MOUSE_DELTA, 10, -5));
    Convert(Rec(OS_INPUT_WHEEL, 10, 10, 120));  // ignored in relative mode
    Convert(Rec(OS_INPUT_BUTTON_UP, 0, 0, BUTTON_RIGHT));
    auto got = Drain();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_RELATIVE_MOUSE, EVENT_MOUSE_DELTA, EVENT_RELATIVE_MOUSE,
                                               EVENT_BUTTON_UP}));
    EXPECT_EQ(got[0].words[0], 0u);
    EXPECT_FLOAT_EQ(F(got[1].words[2]), 0.1f);
    EXPECT_FLOAT_EQ(F(got[1].words[3]), 0.1f);
    EXPECT_EQ(got[2].words[0], 1u);
    EXPECT_TRUE(OsInputIsMouseCaptured());
    // The record's position 0, 0 is ignored in relative mode; the release reports x = 10 / 100
    // from before the mode began.
    Convert(Rec(OS_INPUT_BUTTON_UP, 0, 0, BUTTON_LEFT));
    got = Drain();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_RELATIVE_MOUSE, EVENT_BUTTON_UP}));
    EXPECT_FLOAT_EQ(F(got[1].words[2]), 0.1f);  // the last position, unchanged
    EXPECT_FALSE(OsInputIsMouseCaptured());
}

// Fills the second driver slot in the next test, where its false makes the request for relative
// mode fail.
bool Refuse() {
    return false;
}

TEST_F(EvtOsTest, RelativeModeRefusedByTheSystem) {
    static const OsInputDriver driver = {nullptr, Refuse, nullptr, nullptr, nullptr};
    OsInputSetDriver(&driver);
    Convert(Rec(OS_INPUT_BUTTON_DOWN, 10, 10, BUTTON_LEFT));
    Drain();
    // A refusal returns 0 and queues nothing, so handlers aren't told of a mode that never
    // started.
    EXPECT_EQ(EvtOsBeginRelativeMouse(BUTTON_LEFT, &queue), 0u);
    EXPECT_TRUE(Drain().empty());
}

// Point 0 brings a mouse move and a button press along with its touch event, while point 1 gives
// the touch event alone. The cancel releases the points in order, and the button goes up right
// after point 0.
TEST_F(EvtOsTest, TouchOfTheFirstPointAlsoDrivesTheMouse) {
    Convert(Rec(OS_INPUT_TOUCH_DOWN, 50, 25, 0));
    Convert(Rec(OS_INPUT_TOUCH_DOWN, 10, 10, 1));
    Convert(Rec(OS_INPUT_TOUCH_DOWN, 10, 10, 1));  // held already
    Convert(Rec(OS_INPUT_TOUCH_CANCEL_ALL));
    const auto got = Drain();
    ASSERT_EQ(Ids(got),
              (std::vector<uint32_t>{EVENT_TOUCH_DOWN, EVENT_MOUSE_MOVE, EVENT_BUTTON_DOWN, EVENT_TOUCH_DOWN,
                                     EVENT_TOUCH_UP, EVENT_BUTTON_UP, EVENT_TOUCH_UP}));
    // The held points form a mask: bit 0 and bit 1 give 3.
    EXPECT_EQ(got[3].words[4], 3u);  // both points held
    EXPECT_EQ(got[6].words[4], 0u);
}

// Of 0x10000 | 'x' only the character reaches the event, and bit 30 of the flag becomes
// EVENT_CHAR_REPEAT. The last word is the modifier mask with the alt key held.
TEST_F(EvtOsTest, CharactersCarryTheRepeatFlagAndModifiers) {
    Convert(Rec(OS_INPUT_KEY_DOWN, 0, 0, KEY_ALT));
    Convert(Rec(OS_INPUT_CHAR, 0, 0, 0x10000 | 'x', 1u << 30));
    const auto got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].id, uint32_t(EVENT_CHAR));
    EXPECT_EQ(got[1].words, (std::vector<uint32_t>{'x', EVENT_CHAR_REPEAT, 1}));
}

// Gamepads ---------------------------------------------------------------------

OsGamepadState s_pad;
bool s_padConnected;

// Only pad 1 can answer; for the other pads false means not connected, so events must come from
// index 1 alone.
bool ReadPad(unsigned pad, OsGamepadState* state) {
    if (pad != 1 || !s_padConnected)
        return false;
    *state = s_pad;
    return true;
}

// Polling reports differences only: the second poll with an unchanged state gives nothing. Buttons
// 0x12 are bits 1 and 4, hence two presses, the last one being pad 1, button 4.
TEST_F(EvtOsTest, GamepadPlugChangesAndUnplugWithAButtonHeld) {
    static const OsInputDriver driver = {nullptr, nullptr, nullptr, nullptr, ReadPad};
    OsInputSetDriver(&driver);
    s_pad = OsGamepadState{};
    s_padConnected = true;
    EvtOsPollGamepads(&queue);
    EXPECT_EQ(Ids(Drain()), (std::vector<uint32_t>{EVENT_PAD_CONNECTED}));
    EvtOsPollGamepads(&queue);
    EXPECT_TRUE(Drain().empty());

    s_pad.leftX = 0.5f;
    s_pad.rightTrigger = 1.0f;
    s_pad.buttons = 0x12;
    EvtOsPollGamepads(&queue);
    auto got = Drain();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_PAD_AXIS, EVENT_PAD_AXIS, EVENT_PAD_BUTTON_DOWN,
                                               EVENT_PAD_BUTTON_DOWN}));
    EXPECT_EQ(got[0].words[0], 1u);
    EXPECT_EQ(got[1].words[1], 3u);
    EXPECT_EQ(got[3].words, (std::vector<uint32_t>{1, 4}));

    // Unplugging first brings the moved axes back to 0 and releases the held buttons, and only
    // then reports the disconnection, so no handler is left with a stuck input.
    s_padConnected = false;
    EvtOsPollGamepads(&queue);
    got = Drain();
    ASSERT_EQ(Ids(got), (std::vector<uint32_t>{EVENT_PAD_AXIS, EVENT_PAD_AXIS, EVENT_PAD_BUTTON_UP,
                                               EVENT_PAD_BUTTON_UP, EVENT_PAD_DISCONNECTED}));
    EXPECT_FLOAT_EQ(F(got[0].words[2]), 0.0f);
}

// The queue ----------------------------------------------------------------------

TEST(OsInputQueue, UnreadRecordsAreDroppedAfterTwoPresentedFrames) {
    // This queue is shared by the whole process, so records left by another test have to go first.
    OsInputClearQueue();
    OsInputPushRecord(Rec(OS_INPUT_KEY_DOWN, 0, 0, 1));
    OsInputTrimQueue();
    OsInputPushRecord(Rec(OS_INPUT_KEY_DOWN, 0, 0, 2));
    OsInputTrimQueue();
    OsInputTrimQueue();  // the first has now waited two whole frames, the second one
    OsInputRecord record;
    // Record 1 has been through three trims and is gone; record 2 has been through two and can
    // still be read.
    ASSERT_TRUE(OsInputGetRecord(&record));
    EXPECT_EQ(record.value, 2u);
    EXPECT_FALSE(OsInputGetRecord(&record));
    // A record pushed into the emptied queue starts its own count and outlives the next trim.
    OsInputPushRecord(Rec(OS_INPUT_KEY_DOWN, 0, 0, 3));
    OsInputTrimQueue();
    ASSERT_TRUE(OsInputGetRecord(&record));
    EXPECT_EQ(record.value, 3u);
}

}  // namespace
