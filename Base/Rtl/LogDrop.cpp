// Bounded log lines about dropped outside data (see LogDrop.h).
#include "Base/Rtl/LogDrop.h"

#include "Base/Rtl/Log.h"

#include <cstdarg>

// The format's own address serves as the kind, so each call site with its own format is counted
// apart.
void LogDropSet::Write(const char format[], ...) {
    va_list args;
    va_start(args, format);
    WriteV(format, format, args);
    va_end(args);
}

void LogDropSet::WriteAs(const char kind[], const char format[], ...) {
    va_list args;
    va_start(args, format);
    WriteV(kind, format, args);
    va_end(args);
}

void LogDropSet::WriteV(const char kind[], const char format[], va_list args) {
    // A new kind starts as a zero count, so its first call passes the test below and writes, while
    // later calls only raise the count.
    Kind& k = m_counts[kind];
    if (k.count++)
        return;
    k.format = format;
    LogWriteV(LOG_ERROR, format, args);
}

void LogDropSet::Summarise() {
    for (const auto& [kind, k] : m_counts) {
        // A count of 1 was written in full, so nothing was left out.
        if (k.count < 2)
            continue;
        if (kind == k.format)
            LogWrite(LOG_ERROR, "%u more like \"%s\" were left out of the log", k.count - 1, k.format);
        else
            LogWrite(LOG_ERROR, "%u more like \"%s\" (%s) were left out of the log", k.count - 1, k.format,
                     kind);
    }
    // Emptying the map keeps the destructor from reporting the same counts twice.
    m_counts.clear();
}

uint32_t LogDropSet::Count(const char kind[]) const {
    const auto it = m_counts.find(kind);
    return it == m_counts.end() ? 0 : it->second.count;
}
