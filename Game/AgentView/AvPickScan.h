// The first pass of a view pick: over the pick table's columns (one entry
// per slot of the view table), which views may change the pick, in two
// sets. The near list holds the views seen this frame whose cylinder tests
// may hit (AvPickSurelyMisses fails) or that the pick keeps under the ray;
// the far set (marked only: the pick reads it only when no cylinder was
// hit) the other views seen this frame that drew models whose sphere
// (AvAgent::RaySurelyMissesModels) the ray may meet: only the precise model
// test is left for them. The loop over the columns is written to be
// vectorised; the file is compiled for it. Pure functions, any thread.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct AvPickColumns {
    std::vector<float> x, y, radius;
    std::vector<uint32_t> stamp0, stamp1;
    std::vector<uint32_t> keptBy;  // the pick that last kept the view under the ray
    std::vector<uint32_t> drawn;   // non-zero: the view put models into the frame's draw list
    // The sphere about the models the view drew, as the view keeps it; its
    // radius is +infinity (a sphere every ray may meet) where the view's own
    // sphere would be renewed before its next use.
    std::vector<float> sphereX, sphereY, sphereZ, sphereRadius;
    std::vector<uint8_t> marks;  // the last scan's (AvPickScan)

    size_t Size() const { return x.size(); }
    void Resize(size_t count);
    // The slot as an empty one: no stamp, nothing drawn, never kept, no
    // sphere.
    void Clear(size_t at);
};

constexpr uint32_t AV_PICK_NO_STAMP = 0xffffffffu;

// Marks each slot in columns->marks: AV_PICK_NEAR where the view is in the
// near list, AV_PICK_FAR where it lies far from the ray (its cylinder tests
// cannot hit), AV_PICK_MODELS_LEFT where it is in the far set. spread is
// the widening of the precise model test's ray per unit distance; with
// spheres false the columns' spheres are not read (none is known). Writes
// the near list, (index << 1) | far, in table order to near (room for
// columns->Size() entries) and returns its length.
enum : uint8_t {
    AV_PICK_NEAR = 1,
    AV_PICK_FAR = 2,
    AV_PICK_MODELS_LEFT = 4,
};
size_t AvPickScan(AvPickColumns* columns, uint32_t stamp, uint32_t serial, float grow, float spread,
                  bool spheres, const MathVec3& origin, const MathVec3& dir, uint32_t* near);
