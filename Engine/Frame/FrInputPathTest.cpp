// The whole input path into frames: desktop events (synthetic SDL events, a
// real window under Xvfb driven by xdotool, a virtual game controller) become
// input records, the event system turns them into events, and the routers
// deliver the frame messages.
#include "Engine/Frame/FrameInputTestUtil.h"

#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/Desktop/ImeInput.h"
#include "Base/Os/Posix/Desktop/OsGamepad.h"
#include "Base/Os/Posix/Desktop/OsInputSdl.h"
#include "Base/Os/Posix/ProgramTestUtil.h"
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtOs.h"
#include "Engine/Event/EvtQueue.h"

#include <SDL2/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using Lines = std::vector<std::string>;

// Compares whole lines, so a message logged with other values does not count as a match.
bool Has(const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

class FrInputPath : public FrameInputTest {
protected:
    // The input queue, the driver and the input-method state are global and outlive a test, so
    // they are cleared before the fixture builds its window and frame. A gets the focus, and the
    // last Log call throws away what that logged, so each test starts with an empty log.
    void SetUp() override {
        FrameInputTest::SetUp();
        EvtOsResetForTests();
        OsInputSetDriver(nullptr);
        OsInputClearQueue();
        OsInputResetSdlState();
        ImeReset();
        Window(1000, 1000);
        m_a = Make("A", 0, 0, 0, 1000, 1000);
        Pass();
        FrameSetFocus(m_a);
        Log();
    }
    void TearDown() override {
        // Events still queued are delivered while the frames exist, before the base class takes
        // them down.
        Deliver();
        EvtOsResetForTests();
        OsInputSetDriver(nullptr);
        OsInputClearQueue();
        ImeReset();
        FrameInputTest::TearDown();
    }
    // Only queues a size record; the new size counts from the next Deliver on.
    void Window(int32_t width, int32_t height) {
        OsInputPushRecord({OS_INPUT_SIZE, width, height, 0, 0, nullptr});
    }
    // One run's input step: the queued records become events, delivered in order.
    void Deliver() {
        OsInputRecord record;
        // All waiting records are converted before the first event is read, so the routers run
        // only once the record queue is empty.
        while (OsInputGetRecord(&record))
            EvtOsConvert(&m_queue, record);
        EvtReader reader;
        EvtReaderAttach(&reader, &m_queue);
        EvtRecord event;
        while (EvtReaderNext(&reader, &event)) {
            // Each event is applied to the event system and then routed before the next one is
            // read, so state and messages advance together.
            EvtOsApplyEvent(event.id, event.bytes, event.data);
            FrameInputDispatch(event.id, event.data, event.bytes);
        }
        EvtReaderEnd(&reader);
    }
    EvtQueue m_queue;
    FrameId m_a = 0;
};

// The rest of the event stays zero, so the repeat field is 0 and a key-down counts as a new press.
SDL_Event KeyEvent(uint32_t type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.key.type = type;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event TextEvent(const char* text) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the array holds; the zeroed event supplies the terminator.
    strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

TEST_F(FrInputPath, DesktopKeysAndTextReachTheFocus) {
    OsInputHandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q));
    OsInputHandleSdlEvent(TextEvent("q"));
    OsInputHandleSdlEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_Q));
    Deliver();
    // CHAR carries the key code (81 for the Q key) and KEY carries the character (113 for q). The
    // character gets through only because the key-down before it left A holding a key.
    EXPECT_EQ(Log(), (Lines{"A:CHAR 81", "A:KEY 113", "A:KEY_UP 81"}));
}

TEST_F(FrInputPath, DesktopMouseReachesTheFrameUnderThePointer) {
    // Frame heights count from the bottom: 150 from the top of a window 1000 high is 850, which
    // lies within B's 800 to 900.
    const FrameId b = Make("B", 0, 100, 800, 100, 100);  // near the window's top-left corner
    Pass();
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 150;
    motion.motion.y = 150;  // from the top
    OsInputHandleSdlEvent(motion);
    SDL_Event button{};
    button.button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 150;
    button.button.y = 150;
    button.button.clicks = 1;
    OsInputHandleSdlEvent(button);
    // The release reuses the press event and so happens at the same point, still over B.
    button.button.type = SDL_MOUSEBUTTONUP;
    OsInputHandleSdlEvent(button);
    Deliver();
    EXPECT_EQ(FrameGetHoverFrame(), b);
    EXPECT_EQ(Log(), (Lines{"B:MOUSE_OVER 1", "B:MOUSE_MOVE over1", "B:MOUSE_DOWN b0 over1 bs1",
                            "B:MOUSE_UP b0 over1 bs0"}));
}

TEST_F(FrInputPath, CompositionIsCommittedIntoTheFocus) {
    ImeEnable();
    // The field already holds "a" with the caret behind it, so the composition "ni" shows up as
    // "ani" and the committed character then takes the place of "ni" only.
    ImeSetText(u"a", 2);
    ImeSetSelection(1, 1, 1);
    SDL_Event editing{};
    editing.edit.type = SDL_TEXTEDITING;
    strcpy(editing.edit.text, "ni");
    editing.edit.start = 2;
    OsInputHandleSdlEvent(editing);
    OsInputHandleSdlEvent(TextEvent("\xe4\xbd\xa0"));  // the committed character
    Deliver();
    const Lines log = Log();
    // Exactly two messages: the committed text arrives as a composition that has ended, not as a
    // KEY message as well.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "A:IME_COMPOSITION composing1 ani");
    EXPECT_EQ(log[1], "A:IME_COMPOSITION composing0 a\\u4f60");
    ImeDisable();
}

TEST_F(FrInputPath, VirtualControllerButtonPressesItsKey) {
    TEST_NEED(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0,
              std::string("SDL's game-controller service (") + SDL_GetError() + ")");
    FrameEnableGamepad();
    FrameGamepadKeyEntry keys[GAMEPAD_BUTTON_COUNT] = {};
    // The table is indexed by button bit, so this entry makes the A button act as Q and produces
    // the 81 expected below.
    keys[1] = {KEY_Q, 0, 0};  // the A button (bit 1)
    const uint32_t axes[GAMEPAD_AXIS_COUNT] = {};
    FrameSetGamepadMapping(0, GAMEPAD_BUTTON_COUNT, keys, GAMEPAD_AXIS_COUNT, axes);
    // Only the gamepad state function is supplied; the polls below read the virtual controller
    // through it.
    const OsInputDriver driver = {nullptr, nullptr, nullptr, nullptr, OsGamepadGetState};
    OsInputSetDriver(&driver);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    FrameRegisterMsg(m_a, FRAME_MSG_GAMEPAD_CONNECTED);
    // A poll sees the state of that moment, so plugging in, pressing and releasing each get their
    // own. A press and release between two polls would leave no trace.
    EvtOsPollGamepads(&m_queue);  // plugged in
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    EvtOsPollGamepads(&m_queue);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    EvtOsPollGamepads(&m_queue);
    Deliver();
    // There is no KEY line, because a button press brings no text event with it.
    EXPECT_EQ(Log(), (Lines{"A:CHAR 81", "A:KEY_UP 81"}));
    EXPECT_TRUE(FrameIsGamepadActive());
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    EvtOsPollGamepads(&m_queue);  // unplugged
    Deliver();
    // The opened controllers are closed before the SDL subsystem they belong to is shut down.
    OsGamepadCloseAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A real window under Xvfb: XTest input from xdotool ends as frame messages.
TEST_F(FrInputPath, RealWindowInputReachesFrames) {
    // Without a display the test starts itself again under xvfb-run and takes that run's result as
    // its own. The environment variable marks the inner run: if that one has no display either, it
    // fails here and does not start yet another.
    if (!getenv("DISPLAY")) {
        ASSERT_FALSE(getenv("HM_FRAME_INPUT_UNDER_XVFB")) << "xvfb-run set no display";
        TEST_NEED(TestHasProgram("xvfb-run"), "xvfb-run (package xvfb)");
        TEST_NEED(TestHasProgram("xdotool"), "xdotool");
        EXPECT_EQ(TestRunUnderXvfb("HM_FRAME_INPUT_UNDER_XVFB", "FrInputPath.RealWindowInputReachesFrames"),
                  0)
            << "the run under xvfb-run failed";
        return;
    }
    TEST_NEED(TestHasProgram("xdotool"), "xdotool");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Hollowmere frame input test", 40, 30, 320, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_RaiseWindow(window);
    Window(320, 200);
    Make("B", 0, 0, 500, 500, 500);  // the window's upper half
    Pass();
    // The window may not sit at the position asked for, and xdotool moves the pointer in screen
    // coordinates, so the real position is read back.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    Lines log;
    // Input from another process arrives when it arrives; the deadline only
    // stops a broken run.
    const auto pumpUntil = [&](const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The whole log is searched first, so a line that came in during an earlier wait ends this
        // one at once. Running into the deadline is not a failure by itself; the checks at the end
        // find the missing line.
        while (!Has(log, line) && std::chrono::steady_clock::now() < deadline) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 100))
                OsInputHandleSdlEvent(event);
            Deliver();
            // Reading the frame log empties it, so its lines are gathered in a log that lasts for
            // the whole test.
            for (const std::string& logged : Log())
                log.push_back(logged);
        }
    };
    // The pointer goes into the window first (which gives it the keyboard
    // on a bare server), then a key at the US position of Q and a click.
    const std::string to = std::to_string(x + 60) + " " + std::to_string(y + 40);
    // A zero result only says that xdotool ran; the input itself still has to travel through the
    // server, hence the wait after it.
    ASSERT_EQ(system(("xdotool mousemove " + to).c_str()), 0);
    pumpUntil("B:MOUSE_OVER 1");
    ASSERT_EQ(system("xdotool key q click 1"), 0);
    pumpUntil("A:KEY_UP 81");
    pumpUntil("B:MOUSE_UP b0 over1 bs0");
    EXPECT_TRUE(Has(log, "A:CHAR 81"));
    EXPECT_TRUE(Has(log, "A:KEY 113"));
    EXPECT_TRUE(Has(log, "A:KEY_UP 81"));
    EXPECT_TRUE(Has(log, "B:MOUSE_DOWN b0 over1 bs1"));
    EXPECT_TRUE(Has(log, "B:MOUSE_UP b0 over1 bs0"));
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
