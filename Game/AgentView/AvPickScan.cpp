// The first pass of a view pick (see AvPickScan.h).
#include "Game/AgentView/AvPickScan.h"

#include "Game/AgentView/AvUtil.h"

void AvPickColumns::Resize(size_t count) {
    const size_t old = x.size();
    x.resize(count);
    y.resize(count);
    radius.resize(count);
    stamp0.resize(count);
    stamp1.resize(count);
    keptBy.resize(count);
    drawn.resize(count);
    marks.resize(count);
    for (size_t at = old; at < count; ++at)
        Clear(at);
}

void AvPickColumns::Clear(size_t at) {
    x[at] = y[at] = radius[at] = 0;
    stamp0[at] = stamp1[at] = AV_PICK_NO_STAMP;
    keptBy[at] = drawn[at] = 0;
}

size_t AvPickScan(AvPickColumns* columns, uint32_t stamp, uint32_t serial, float grow, const MathVec3& origin,
                  const MathVec3& dir, uint32_t* out) {
    const size_t count = columns->Size();
    const float* __restrict x = columns->x.data();
    const float* __restrict y = columns->y.data();
    const float* __restrict radius = columns->radius.data();
    const uint32_t* __restrict stamp0 = columns->stamp0.data();
    const uint32_t* __restrict stamp1 = columns->stamp1.data();
    const uint32_t* __restrict keptBy = columns->keptBy.data();
    const uint32_t* __restrict drawn = columns->drawn.data();
    uint8_t* __restrict marks = columns->marks.data();
    const MathVec3 o = origin, d = dir;
    // Bit 0: the view counts; bit 1: it is far from the ray.
    for (size_t at = 0; at < count; ++at) {
        const bool visible = (stamp0[at] == stamp) | (stamp1[at] == stamp);
        const bool far = AvPickSurelyMisses({x[at], y[at]}, radius[at], 1.5f * radius[at], grow, o, d);
        const bool idle = far & (drawn[at] == 0) & (keptBy[at] != serial);
        marks[at] = uint8_t(visible & !idle) | uint8_t(uint8_t(far) << 1);
    }
    size_t kept = 0;
    for (size_t at = 0; at < count; ++at) {
        out[kept] = uint32_t(at) << 1 | uint32_t(marks[at] >> 1);
        kept += marks[at] & 1u;
    }
    return kept;
}
