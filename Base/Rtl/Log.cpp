// Minimal log: formats the message and writes it to stderr when the
// environment variable HM_LOG_STDERR is set.
#include "Base/Rtl/Log.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

void LogWrite(unsigned severity, const char format[], ...) {
    static const char* const s_types[LOG_NUM_LOGTYPES] = {"Debug", "Perf", "Error", "Fatal"};
    if (!getenv("HM_LOG_STDERR"))
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    fprintf(stderr, "%s: %s\n", s_types[severity < LOG_NUM_LOGTYPES ? severity : LOG_FATAL], text);
}
