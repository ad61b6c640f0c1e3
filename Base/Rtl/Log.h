// The log: one channel for run-time reports. A message has a severity and a
// line of text and goes to every installed sink.
#pragma once

enum LogType : unsigned {
    LOG_DEBUG = 0,
    LOG_PERF = 1,
    LOG_ERROR = 2,
    LOG_FATAL = 3,
    LOG_NUM_LOGTYPES = 4,
};

void LogWrite(unsigned severity, const char format[], ...) __attribute__((format(printf, 2, 3)));
