// Byte-rate counters of all message connections (0 received, 1 sent), for
// the performance displays: eight 512-ms buckets of running totals.
#pragma once

#include <cstdint>

enum : unsigned {
    MSG_PERF_RECV = 0,
    MSG_PERF_SEND = 1,
    MSG_PERF_COUNTERS = 2,
};

void MsgPerfAddBytes(unsigned counter, uint32_t bytes);
// Bytes per second over the last 4096 ms.
uint32_t MsgPerfGetRate(unsigned counter);

// The same at a given millisecond tick (tests).
void MsgPerfAddBytesAt(unsigned counter, uint32_t bytes, uint32_t nowMs);
uint32_t MsgPerfGetRateAt(unsigned counter, uint32_t nowMs);
