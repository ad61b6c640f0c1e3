// Test helpers for input routing: a fixture that builds a small frame tree
// on a 1000 x 1000 unit screen, feeds input events to the routers and logs
// every input message each frame receives as a readable line
// ("A:MOUSE_DOWN b0 over1 bs1").
#pragma once

#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameTestUtil.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class FrameInputTest : public FrameTest {
public:
    using Handler = std::function<int32_t(uint32_t msgId, void* data, void* out)>;

protected:
    void SetUp() override;
    void TearDown() override;

    // A frame at (x, y) of size (w, h) in its parent's client space, with
    // every mouse flag unless told otherwise.
    FrameId Make(const char* name, FrameId parent, float x, float y, float w, float h, uint32_t styles = 0,
                 uint32_t mouseFlags = kAllMouse);
    // Runs the rect pass (after placing frames).
    void Pass() { FrameRectPass(); }
    // Runs for every message the frame gets (after it is logged).
    void On(FrameId frame, Handler handler) { m_handlers[frame] = std::move(handler); }
    // The hit-test element a frame reports at a point of its outer rect.
    void Elements(FrameId frame, std::function<uint32_t(float x, float y)> element) {
        m_elements[frame] = std::move(element);
    }

    // Input, positions in screen units.
    void Move(float x, float y, uint32_t buttons = 0);
    void Down(uint32_t button, float x, float y, uint32_t buttons, uint32_t flag = 0);
    void Up(uint32_t button, float x, float y, uint32_t buttons);
    void Wheel(float x, float y, float delta);
    void KeyDown(uint32_t key, uint32_t mods = 0, uint32_t repeat = 0) { FrameInputOnKeyDown(key, repeat, mods); }
    void KeyUp(uint32_t key, uint32_t mods = 0) { FrameInputOnKeyUp(key, 0, mods); }
    void Char(char16_t c, uint32_t repeat = 0);
    void Touch(uint32_t eventId, uint32_t point, float x, float y);

    // Moves the routers' clock on.
    void Advance(uint32_t ms);

    // The lines logged since the last call.
    std::vector<std::string> Log();

public:
    std::string Name(FrameId frame) const;

    static constexpr uint32_t kAllMouse = 0x3F;
    std::vector<std::string> m_log;
    std::map<FrameId, Handler> m_handlers;
    std::map<FrameId, std::function<uint32_t(float, float)>> m_elements;
    std::map<FrameId, std::string> m_names;
    MathVec2 m_tipSize = {50, 20};
    // FRAME_MSG_NONCLIENT_STATE comes with every move over a frame; logged
    // only when asked.
    bool m_logNonClient = false;
};

// Two placed frames side by side on the root, each 100 x 100: A at (0, 0)
// and B at (200, 0).
class FrameInputPairTest : public FrameInputTest {
protected:
    void SetUp() override {
        FrameInputTest::SetUp();
        m_a = Make("A", 0, 0, 0, 100, 100);
        m_b = Make("B", 0, 200, 0, 100, 100);
        Pass();
    }
    FrameId m_a = 0, m_b = 0;
};
