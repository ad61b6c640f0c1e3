// Test helpers for input routing (see FrameInputTestUtil.h).
#include "Engine/Frame/FrameInputTestUtil.h"

#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameInputObj.h"

#include <cstdio>
#include <cstring>

namespace {

FrameInputTest* s_test = nullptr;
uint32_t s_now = 0;

uint32_t TestClock() {
    return s_now;
}

std::string MouseText(const char* name, const void* data) {
    const auto* rec = static_cast<const FrameMouseRec*>(data);
    return std::string(name) + " b" + std::to_string(rec->button) + " over" + std::to_string(rec->over) + " bs" +
           std::to_string(rec->buttonState);
}

std::string Describe(uint32_t msgId, void* data) {
    const auto value = reinterpret_cast<uintptr_t>(data);
    switch (msgId) {
        case FRAME_MSG_KEY:
            return "KEY " + std::to_string(static_cast<const FrameKeyRec*>(data)->character);
        case FRAME_MSG_CHAR:
            return "CHAR " + std::to_string(static_cast<const FrameKeyCodeRec*>(data)->key);
        case FRAME_MSG_KEY_UP:
            return "KEY_UP " + std::to_string(static_cast<const FrameKeyCodeRec*>(data)->key);
        case FRAME_MSG_FOCUS:
            return "FOCUS " + std::to_string(value);
        case FRAME_MSG_MOUSE_DOWN:
            return MouseText("MOUSE_DOWN", data);
        case FRAME_MSG_MOUSE_UP:
            return MouseText("MOUSE_UP", data);
        case FRAME_MSG_MOUSE_MOVE: {
            const auto* rec = static_cast<const FrameMouseRec*>(data);
            return "MOUSE_MOVE over" + std::to_string(rec->over);
        }
        case FRAME_MSG_MOUSE_DELTA:
            return "MOUSE_DELTA";
        case FRAME_MSG_MOUSE_OVER:
            return "MOUSE_OVER " + std::to_string(value);
        case FRAME_MSG_WHEEL:
            return "WHEEL";
        case FRAME_MSG_DRAG_END:
            return "DRAG_END r" + std::to_string(static_cast<const FrameDragRec*>(data)->result);
        case FRAME_MSG_DRAG_MOVE:
            return "DRAG_MOVE";
        case FRAME_MSG_DROP:
            return "DROP";
        case FRAME_MSG_DRAG_OVER:
            return "DRAG_OVER";
        case FRAME_MSG_DRAG_TARGET:
            return "DRAG_TARGET " + std::to_string(value);
        case FRAME_MSG_NONCLIENT_STATE: {
            const auto* rec = static_cast<const FrameNonClientRec*>(data);
            return "NC c" + std::to_string(rec->click) + " t" + std::to_string(rec->track);
        }
        case FRAME_MSG_TOGGLE:
            return "TOGGLE " + std::to_string(static_cast<const FrameToggleRec*>(data)->value);
        case FRAME_MSG_MOVE_BEGIN:
            return "MOVE_BEGIN";
        case FRAME_MSG_MOVE_END:
            return "MOVE_END";
        case FRAME_MSG_SIZE_BEGIN:
            return "SIZE_BEGIN";
        case FRAME_MSG_SIZE_END:
            return "SIZE_END";
        case FRAME_MSG_CLOSE:
            return "CLOSE";
        case FRAME_MSG_TOUCH_DOWN:
        case FRAME_MSG_TOUCH_MOVE:
        case FRAME_MSG_TOUCH_UP:
        case FRAME_MSG_TOUCH_CANCEL: {
            const auto* rec = static_cast<const FrameTouchRec*>(data);
            const char* names[] = {"TOUCH_UP", "TOUCH_DOWN", "TOUCH_MOVE", "TOUCH_CANCEL"};
            return std::string(names[msgId - FRAME_MSG_TOUCH_UP]) + " i" + std::to_string(rec->index) + " v" +
                   std::to_string(rec->value) + " s" + std::to_string(rec->touchState);
        }
        case FRAME_MSG_IME_COMPOSITION: {
            const auto* rec = static_cast<const FrameImeCompositionRec*>(data);
            std::string text;
            for (uint32_t i = 0; i < rec->textLength && rec->text[i]; ++i) {
                char hex[8];
                snprintf(hex, sizeof(hex), "\\u%04x", unsigned(rec->text[i]));
                text += rec->text[i] < 0x80 ? std::string(1, char(rec->text[i])) : std::string(hex);
            }
            return "IME_COMPOSITION composing" + std::to_string(rec->words[3]) + " " + text;
        }
        case FRAME_MSG_IME_STATE_WORDS:
            return "IME_STATE " + std::to_string(static_cast<const uint32_t*>(data)[1]);
        case FRAME_MSG_GAMEPAD_ACTION: {
            const auto* rec = static_cast<const FrameGamepadActionRec*>(data);
            return "GAMEPAD_ACTION b" + std::to_string(rec->button) + " a" + std::to_string(rec->action);
        }
        case FRAME_MSG_GAMEPAD_BUTTON_DOWN:
            return "GAMEPAD_DOWN b" + std::to_string(static_cast<const FrameGamepadButtonRec*>(data)->button);
        case FRAME_MSG_GAMEPAD_BUTTON_UP:
            return "GAMEPAD_UP b" + std::to_string(static_cast<const FrameGamepadButtonRec*>(data)->button);
        case FRAME_MSG_GAMEPAD_AXIS:
            return "GAMEPAD_AXIS a" + std::to_string(static_cast<const FrameGamepadAxisRec*>(data)->action);
        default:
            return {};
    }
}

int32_t LogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    FrameInputTest* test = s_test;
    if (!test)
        return 0;
    if (hdr.msgId == FRAME_MSG_HIT_TEST) {
        const auto found = test->m_elements.find(hdr.frameId);
        auto* rec = static_cast<FrameHitTestRec*>(data);
        if (found != test->m_elements.end() && *rec->result)
            *rec->result = found->second(rec->x, rec->y);
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_MEASURE && FrameGetChildCode(hdr.frameId) == FRAME_CODE_TOOLTIP) {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        rec->desired[0] = test->m_tipSize.x;
        rec->desired[1] = test->m_tipSize.y;
        return 0;
    }
    const std::string text = Describe(hdr.msgId, data);
    if (!text.empty() && (hdr.msgId != FRAME_MSG_NONCLIENT_STATE || test->m_logNonClient))
        test->m_log.push_back(test->Name(hdr.frameId) + ":" + text);
    const auto found = test->m_handlers.find(hdr.frameId);
    if (found != test->m_handlers.end() && found->second)
        return found->second(hdr.msgId, data, out);
    return 0;
}

}  // namespace

void FrameInputTest::SetUp() {
    FrameInputInstall();
    FrameCacheRegister();
    FrameTest::SetUp();
    s_test = this;
    s_now = 100000;
    FrameInputSetClock(TestClock);
    FrameApplyScreenSize(1000, 1000, 1);
}

void FrameInputTest::TearDown() {
    m_handlers.clear();
    m_elements.clear();
    FrameTest::TearDown();
    FrameKbReset();
    FrameMouseReset();
    FrameGamepadReset();
    FrameInputSetClock(nullptr);
    FrameInputUninstall();
    FramePartRegister(FRAME_PART_CACHE, nullptr);
    g_frameCacheStaleHook = nullptr;
    s_test = nullptr;
}

FrameId FrameInputTest::Make(const char* name, FrameId parent, float x, float y, float w, float h, uint32_t styles,
                             uint32_t mouseFlags) {
    const FrameId frame = FrameCreate(parent, styles, uint32_t(m_names.size() + 1), LogProc, 0, nullptr);
    m_names[frame] = name;
    FrameSetRect(frame, {x, y}, {w, h});
    FrameSetMouseFlags(frame, mouseFlags, ~0u);
    return frame;
}

std::string FrameInputTest::Name(FrameId frame) const {
    const auto found = m_names.find(frame);
    if (found != m_names.end())
        return found->second;
    if (frame && FrameIsValid(frame) && FrameGetChildCode(frame) == FRAME_CODE_TOOLTIP)
        return "tip";
    return "#" + std::to_string(frame);
}

namespace {

void SendMouse(uint32_t id, uint32_t button, uint32_t flag, float x, float y, uint32_t buttons) {
    const EventMouseData event = {button, flag, x / 1000, y / 1000, buttons, 0};
    FrameInputOnMouse(id, &event, sizeof(event));
}

}  // namespace

void FrameInputTest::Move(float x, float y, uint32_t buttons) {
    SendMouse(EVENT_MOUSE_MOVE, BUTTON_NONE, 0, x, y, buttons);
}

void FrameInputTest::Down(uint32_t button, float x, float y, uint32_t buttons, uint32_t flag) {
    SendMouse(EVENT_BUTTON_DOWN, button, flag, x, y, buttons);
}

void FrameInputTest::Up(uint32_t button, float x, float y, uint32_t buttons) {
    SendMouse(EVENT_BUTTON_UP, button, 0, x, y, buttons);
}

void FrameInputTest::Wheel(float x, float y, float delta) {
    uint32_t bits;
    memcpy(&bits, &delta, sizeof(bits));
    SendMouse(EVENT_WHEEL, bits, 0, x, y, 0);
}

void FrameInputTest::Char(char16_t c, uint32_t repeat) {
    const EventCharData event = {c, repeat, 0};
    FrameInputOnChar(&event, sizeof(event));
}

void FrameInputTest::Touch(uint32_t eventId, uint32_t point, float x, float y) {
    const EventTouchData event = {point, x / 1000, y / 1000, 0, 0};
    FrameInputOnTouch(eventId, &event, sizeof(event));
}

void FrameInputTest::Advance(uint32_t ms) {
    s_now += ms;
}

std::vector<std::string> FrameInputTest::Log() {
    std::vector<std::string> log;
    log.swap(m_log);
    return log;
}
