// Bounded log lines about dropped outside data (see LogDrop.h).
#include "Base/Rtl/LogDrop.h"

#include "Base/Rtl/Log.h"

#include <cstdarg>

void LogDropSet::Write(const char format[], ...) {
    if (m_counts[format]++)
        return;
    va_list args;
    va_start(args, format);
    LogWriteV(LOG_ERROR, format, args);
    va_end(args);
}

void LogDropSet::Summarise() {
    for (const auto& [format, count] : m_counts)
        if (count > 1)
            LogWrite(LOG_ERROR, "%u more like \"%s\" were left out of the log", count - 1, format);
    m_counts.clear();
}

uint32_t LogDropSet::Count(const char format[]) const {
    const auto it = m_counts.find(format);
    return it == m_counts.end() ? 0 : it->second;
}
