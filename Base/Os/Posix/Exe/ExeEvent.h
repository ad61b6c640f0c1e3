// An event object for the OS layer's own waits: manual-reset (stays set until
// reset) or auto-reset (one waiter takes the signal).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

constexpr uint32_t EXE_WAIT_INFINITE = 0xFFFFFFFF;

class CExeEvent {
public:
    explicit CExeEvent(bool manualReset) : m_manualReset(manualReset) {}

    void Set() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_signalled = true;
        }
        if (m_manualReset)
            m_cond.notify_all();
        else
            m_cond.notify_one();
    }

    void Reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = false;
    }

    // True when the event was signalled within the time limit.
    bool Wait(uint32_t ms) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (ms == EXE_WAIT_INFINITE)
            m_cond.wait(lock, [this] { return m_signalled; });
        else if (!m_cond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_signalled; }))
            return false;
        if (!m_manualReset)
            m_signalled = false;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_signalled = false;
    bool m_manualReset;
};
