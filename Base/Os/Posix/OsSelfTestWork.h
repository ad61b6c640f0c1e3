// The hardware self-test's workload: floating-point and integer work on a
// block of 65536 doubles whose result is a 32-bit hash. A machine computing
// it wrongly (a faulty or overheating processor or memory) gives another hash.
#pragma once

#include <cstdint>

constexpr unsigned OS_SELFTEST_BLOCK_VALUES = 65536;
constexpr unsigned OS_SELFTEST_BLOCKS = 8;
constexpr unsigned OS_SELFTEST_CYCLES = 1024;

// Fills a block with k + 1 at index k.
void OsSelfTestInitBlock(double* block);
// One workload pass of 1024 steps from hash h; returns the new hash.
uint32_t OsSelfTestWork(double* block, uint32_t h);

// The hash each cycle must give.
extern const uint32_t g_osSelfTestExpected[OS_SELFTEST_CYCLES];
