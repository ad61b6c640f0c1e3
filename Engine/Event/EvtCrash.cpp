#include "Engine/Event/EvtCrash.h"

#include "Engine/Event/EvtContext.h"

#include "Base/Os/Err.h"

#include <cstdint>

namespace {

thread_local const EventContext* t_running;

class SectionText {
public:
    SectionText(char* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}
    void Text(const char* text) {
        while (*text)
            Char(*text++);
    }
    // value in base 10 or 16, with at least minDigits digits.
    void Number(uint32_t value, uint32_t base, unsigned minDigits) {
        char digits[16];
        unsigned count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value);
        while (count < minDigits)
            digits[count++] = '0';
        while (count)
            Char(digits[--count]);
    }
    size_t Finish() {
        if (m_capacity)
            m_buffer[m_used] = 0;
        return m_used;
    }

private:
    void Char(char c) {
        if (m_used + 1 < m_capacity)
            m_buffer[m_used++] = c;
    }
    char* m_buffer;
    size_t m_capacity;
    size_t m_used = 0;
};

size_t WriteRunning(char* buffer, size_t capacity) {
    return EvtWriteGameContext(t_running, buffer, capacity);
}

}  // namespace

size_t EvtWriteGameContext(const EventContext* context, char* buffer, size_t capacity) {
    SectionText out(buffer, capacity);
    if (context) {
        const uint32_t seconds = (context->time - context->creationTime) / 1000;
        out.Text("MapId: ");
        out.Number(context->mapId, 10, 1);
        out.Text("\r\nFlags: 0x");
        out.Number(context->flags, 16, 1);
        out.Text("\r\nElapsedTime: ");
        out.Number(seconds / 3600, 10, 2);
        out.Text(":");
        out.Number(seconds / 60 % 60, 10, 2);
        out.Text(":");
        out.Number(seconds % 60, 10, 2);
        out.Text("\r\n");
    }
    return out.Finish();
}

void EvtCrashSectionEnter(const EventContext* context) {
    t_running = context;
    ErrSetThreadCrashSection("Game Context", WriteRunning);
}

void EvtCrashSectionLeave() {
    ErrSetThreadCrashSection(nullptr, nullptr);
    t_running = nullptr;
}
