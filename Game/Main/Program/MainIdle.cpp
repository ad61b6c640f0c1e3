// The idle frame rate (see MainIdle.h).
#include "Game/Main/Program/MainIdle.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Time.h"
#include "Engine/Event/Event.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiMsg.h"

namespace {

// Above the frame system's and the clients' handlers, so that it sees each
// event before one of them marks it handled.
constexpr uint32_t kPriority = 2;
// What counts as the player doing something. (Messages from the servers
// arrive all the time while connected; what they change on a screen follows
// an action of the player's moments before.)
constexpr uint32_t kActivityEvents[] = {
    EVENT_ACTIVATE,      EVENT_CHAR,          EVENT_PAD_CONNECTED,  EVENT_PAD_DISCONNECTED, EVENT_PAD_AXIS,
    EVENT_PAD_BUTTON_DOWN, EVENT_PAD_BUTTON_UP, EVENT_IME_STATE,    EVENT_IME_COMPOSITION,  EVENT_KEY_DOWN,
    EVENT_KEY_UP,        EVENT_FOCUS_LOST,    EVENT_MOUSE_DELTA,    EVENT_BUTTON_DOWN,      EVENT_MOUSE_LEAVE,
    EVENT_MOUSE_MOVE,    EVENT_BUTTON_UP,     EVENT_WHEEL,          EVENT_WINDOW_MOVE,
    EVENT_FOCUS_GAINED,  EVENT_SIZE,          EVENT_TOUCH_DOWN,     EVENT_TOUCH_MOVE,       EVENT_TOUCH_UP,
};

MainIdlePacer s_pacer;
bool s_started;

void Apply(uint32_t rate) {
    if (!rate)
        return;
    EventSetRate(rate);
    LogWrite(LOG_DEBUG, s_pacer.IsIdle() ? "Ui: idle, drawing at %u frames a second"
                                         : "Ui: active, drawing at %u frames a second",
             rate);
}

void OnActivity(const EventInfo&, const void*) {
    Apply(s_pacer.OnActivity(TimeGetMs()));
}

bool InWorld() {
    const uint32_t state = UiGetState();
    return state == UI_STATE_GAME || state == UI_STATE_GAME_LEAVING;
}

void OnCheck(const EventInfo&, const EventTimerData&) {
    Apply(s_pacer.OnCheck(TimeGetMs(), InWorld()));
    EventAddTimer(MAIN_IDLE_CHECK_SECONDS, OnCheck, 0);
}

}  // namespace

void MainIdlePacer::Start(uint32_t rate, uint32_t nowMs) {
    m_fullRate = rate;
    m_idle = false;
    m_lastActivityMs = nowMs;
}

uint32_t MainIdlePacer::SetFullRate(uint32_t rate) {
    m_fullRate = rate;
    if (!m_idle)
        return 0;
    // A rate the idle rate would not slow down ends idling; it stands.
    if (!rate || rate <= MAIN_IDLE_RATE) {
        m_idle = false;
        return 0;
    }
    return MAIN_IDLE_RATE;
}

uint32_t MainIdlePacer::OnActivity(uint32_t nowMs) {
    m_lastActivityMs = nowMs;
    if (!m_idle)
        return 0;
    m_idle = false;
    return m_fullRate;
}

uint32_t MainIdlePacer::OnCheck(uint32_t nowMs, bool inWorld) {
    if (inWorld)
        return OnActivity(nowMs);
    // A rate of 0 (unpaced) or one already at or below the idle rate has
    // nothing to slow down.
    if (m_idle || !m_fullRate || m_fullRate <= MAIN_IDLE_RATE || nowMs - m_lastActivityMs < MAIN_IDLE_AFTER_MS)
        return 0;
    m_idle = true;
    return MAIN_IDLE_RATE;
}

void MainIdleStart() {
    if (s_started)
        return;
    s_started = true;
    s_pacer.Start(EventGetRate(), TimeGetMs());
    for (uint32_t id : kActivityEvents)
        EventAddHandler(id, OnActivity, kPriority);
    EventAddTimer(MAIN_IDLE_CHECK_SECONDS, OnCheck, 0);
}

void MainIdleStop() {
    if (!s_started)
        return;
    s_started = false;
    EventRemoveTimer(OnCheck, 0);
    for (uint32_t id : kActivityEvents)
        EventRemoveHandler(id, OnActivity);
    if (s_pacer.IsIdle())
        Apply(s_pacer.OnActivity(TimeGetMs()));
}

void MainIdleSetFullRate(uint32_t rate) {
    // Set again each tick by the program: only a change is logged.
    if (const uint32_t idle = s_pacer.SetFullRate(rate))
        EventSetRate(idle);
}
