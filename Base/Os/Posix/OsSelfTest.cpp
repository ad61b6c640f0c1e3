// The hardware self-test: a little of a fixed workload in every pre-render
// step while the "stress" option asks for it, checked against the hashes a
// working machine gives. Used from the game thread only, so it has no lock.
#include "Base/Os/OsMain.h"

#include "Base/Os/Io.h"
#include "Base/Os/Posix/Exe/ExeTick.h"
#include "Base/Os/Posix/OsSelfTestWork.h"

namespace {

double* s_buffer;  // 8 blocks; released with the process
unsigned s_block;
unsigned s_cycle = OS_SELFTEST_CYCLES;  // out of range: initialise first
uint32_t s_hashes[OS_SELFTEST_BLOCKS];
bool s_failed;
uint32_t s_passes;
uint32_t s_ms;

void RunPass() {
    double* block = s_buffer + size_t(s_block) * OS_SELFTEST_BLOCK_VALUES;
    if (s_cycle >= OS_SELFTEST_CYCLES) {
        OsSelfTestInitBlock(block);
        if (++s_block == OS_SELFTEST_BLOCKS) {
            s_block = 0;
            s_cycle = 0;
            for (uint32_t& hash : s_hashes)
                hash = 0;
        }
        return;
    }
    s_hashes[s_block] = OsSelfTestWork(block, s_hashes[s_block]);
    if (s_hashes[s_block] != g_osSelfTestExpected[s_cycle]) {
        s_failed = true;
        return;
    }
    if (++s_block == OS_SELFTEST_BLOCKS) {
        s_block = 0;
        ++s_cycle;
    }
}

}  // namespace

unsigned OsHardwareSelfTest(uint32_t budgetMs) {
    if (s_failed)
        return 0;
    if (!s_buffer)
        s_buffer =
            static_cast<double*>(IoPageAlloc(sizeof(double) * OS_SELFTEST_BLOCK_VALUES * OS_SELFTEST_BLOCKS));
    uint32_t start = ExeTickMs();
    uint32_t passes = 10;
    if (s_ms) {
        uint64_t scaled = uint64_t(budgetMs) * s_passes / s_ms;
        passes = scaled < 10 ? 10 : scaled > 0xFFFFFFFF ? 0xFFFFFFFF : uint32_t(scaled);
    }
    uint32_t run = 0;
    while (run < passes && !s_failed) {
        ++run;
        RunPass();
    }
    uint32_t elapsed = ExeTickMs() - start;
    if (s_passes + run < s_passes || s_ms + elapsed < s_ms) {
        s_passes = run;
        s_ms = elapsed;
    } else {
        s_passes += run;
        s_ms += elapsed;
    }
    return s_failed ? 0 : 1;
}

OsSelfTestState OsHardwareSelfTestGetState() {
    return {s_block, s_cycle, s_passes, s_failed};
}

void OsHardwareSelfTestCorrupt(double value) {
    if (!s_buffer)
        return;
    double* block = s_buffer + size_t(s_block) * OS_SELFTEST_BLOCK_VALUES;
    for (unsigned k = 0; k < OS_SELFTEST_BLOCK_VALUES; ++k)
        block[k] = value;
}
