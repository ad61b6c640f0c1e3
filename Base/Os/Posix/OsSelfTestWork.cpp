// The hardware self-test's workload.
#include "Base/Os/Posix/OsSelfTestWork.h"

#include <cstring>

namespace {

constexpr uint32_t ADDEND = 0x9E3779B9;  // A
constexpr double BOUND = 1048576.0;      // B
constexpr double SCALE = 0.0009765625;   // S = 1/1024
constexpr double HUGE_VALUE = 1.0e300;   // a value this large cannot be scaled back

inline uint32_t High(double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return uint32_t(bits >> 32);
}

}  // namespace

void OsSelfTestInitBlock(double* block) {
    for (unsigned k = 0; k < OS_SELFTEST_BLOCK_VALUES; ++k)
        block[k] = double(k + 1);
}

uint32_t OsSelfTestWork(double* x, uint32_t h) {
    for (unsigned step = 0; step < 1024; ++step) {
        h += ADDEND;
        uint32_t i1 = h % OS_SELFTEST_BLOCK_VALUES;
        h *= High(x[i1]);
        uint32_t i2 = h % OS_SELFTEST_BLOCK_VALUES;
        h ^= High(x[i2]);

        x[i1] = x[i2] + x[i1];
        uint32_t i3 = h % OS_SELFTEST_BLOCK_VALUES;
        h -= High(x[i3]);
        x[i2] = x[i3] + x[i2];
        x[i3] = x[i3] + x[i3];

        uint32_t i4 = h % OS_SELFTEST_BLOCK_VALUES;
        double k = x[i4] + x[i1];
        x[i4] = (x[i1] * x[i2]) / (k + ((x[i1] + x[i2]) + x[i3]));
        // Scaling an infinity would never end; such a value stays as it is.
        while (x[i4] > BOUND && x[i4] < HUGE_VALUE)
            x[i4] = x[i4] * SCALE;
    }
    return h;
}
