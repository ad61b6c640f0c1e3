// The first pass of a view pick (see AvPickScan.h).
#include "Game/AgentView/AvPickScan.h"

#include "Engine/Gr/GrBound.h"
#include "Game/AgentView/AvUtil.h"

#include <cstring>
#include <limits>

// Slots that stay keep their contents; only added ones are cleared. The zeros that resize fills in
// would not do, since 0 is a valid stamp and a sphere radius of 0 is not the unknown sphere.
void AvPickColumns::Resize(size_t count) {
    const size_t old = x.size();
    x.resize(count);
    y.resize(count);
    radius.resize(count);
    stamp0.resize(count);
    stamp1.resize(count);
    keptBy.resize(count);
    drawn.resize(count);
    sphereX.resize(count);
    sphereY.resize(count);
    sphereZ.resize(count);
    sphereRadius.resize(count);
    marks.resize(count);
    for (size_t at = old; at < count; ++at)
        Clear(at);
}

// Leaves marks alone, because each scan writes all of them anew.
void AvPickColumns::Clear(size_t at) {
    x[at] = y[at] = radius[at] = 0;
    stamp0[at] = stamp1[at] = AV_PICK_NO_STAMP;
    keptBy[at] = drawn[at] = 0;
    sphereX[at] = sphereY[at] = sphereZ[at] = 0;
    sphereRadius[at] = std::numeric_limits<float>::infinity();
}

namespace {

// Mark builds the bits with shifts, and AvPickScan adds the near bit straight to its count, which
// works only while that bit is 1.
static_assert(AV_PICK_NEAR == 1 && AV_PICK_FAR == 2 && AV_PICK_MODELS_LEFT == 4,
              "the marks' bits as Mark sets them");

struct Ray {
    MathVec3 origin, dir;
    uint32_t stamp, serial;
    float grow, spread;
};

// The marks (AvPickScan.h); with spheres false, no sphere is taken as a
// sure miss. The columns are parameters, so that the compiler takes them as
// apart.
template <bool spheres>
void Mark(size_t count, const Ray& ray, const float* __restrict x, const float* __restrict y,
          const float* __restrict radius, const uint32_t* __restrict stamp0,
          const uint32_t* __restrict stamp1, const uint32_t* __restrict keptBy,
          const uint32_t* __restrict drawn, const float* __restrict sx, const float* __restrict sy,
          const float* __restrict sz, const float* __restrict sr, uint8_t* __restrict marks) {
    const MathVec3 o = ray.origin, d = ray.dir;
    const uint32_t stamp = ray.stamp, serial = ray.serial;
    const float grow = ray.grow, spread = ray.spread;
    for (size_t at = 0; at < count; ++at) {
        // Single | and & on bools evaluate both sides and so need no branch, which helps the loop
        // to be vectorised. A match in either stamp column means seen.
        const bool visible = (stamp0[at] == stamp) | (stamp1[at] == stamp);
        const bool far = AvPickSurelyMisses({x[at], y[at]}, radius[at], 1.5f * radius[at], grow, o, d);
        const bool kept = keptBy[at] == serial;
        // spheres is a template constant, so the version without spheres never reads their
        // columns.
        const bool missed =
            spheres && GrSphereSurelyMissesConeAt(sx[at], sy[at], sz[at], sr[at], o, d, spread);
        const bool modelsLeft = far & !kept & (drawn[at] != 0) & !missed;
        // AV_PICK_NEAR, AV_PICK_FAR and AV_PICK_MODELS_LEFT.
        marks[at] = uint8_t(visible & (!far | kept)) | uint8_t(uint8_t(far) << 1) |
                    uint8_t(uint8_t(visible & modelsLeft) << 2);
    }
}

}  // namespace

size_t AvPickScan(AvPickColumns* columns, uint32_t stamp, uint32_t serial, float grow, float spread,
                  bool spheres, const MathVec3& origin, const MathVec3& dir, uint32_t* near) {
    const size_t count = columns->Size();
    uint8_t* marks = columns->marks.data();
    const Ray ray = {origin, dir, stamp, serial, grow, spread};
    (spheres ? Mark<true>
             : Mark<false>)(count, ray, columns->x.data(), columns->y.data(), columns->radius.data(),
                            columns->stamp0.data(), columns->stamp1.data(), columns->keptBy.data(),
                            columns->drawn.data(), columns->sphereX.data(), columns->sphereY.data(),
                            columns->sphereZ.data(), columns->sphereRadius.data(), marks);
    // Few views are near the ray: eight marks at a time are passed over
    // while none of them is in the near list.
    constexpr uint64_t kNearBits = 0x0101010101010101ull;
    size_t nearCount = 0, at = 0;
    for (; at + 8 <= count; at += 8) {
        uint64_t word;
        // memcpy reads the eight bytes without alignment or aliasing trouble. The mask tests the
        // same bit in each byte, so byte order does not matter.
        std::memcpy(&word, marks + at, sizeof word);
        if (!(word & kNearBits))
            continue;
        for (size_t k = at; k < at + 8; ++k) {
            // Written for every slot, but the count moves on only for a near one, so the next
            // entry overwrites the others. nearCount never exceeds k, which keeps the write inside
            // near. Slot 5 with marks 3 is stored as 5 * 2 + 1 = 11.
            near[nearCount] = uint32_t(k) << 1 | uint32_t((marks[k] & AV_PICK_FAR) != 0);
            nearCount += marks[k] & AV_PICK_NEAR;
        }
    }
    // The slots left after the last full group: of 23, the last 7.
    for (; at < count; ++at) {
        near[nearCount] = uint32_t(at) << 1 | uint32_t((marks[at] & AV_PICK_FAR) != 0);
        nearCount += marks[at] & AV_PICK_NEAR;
    }
    return nearCount;
}
