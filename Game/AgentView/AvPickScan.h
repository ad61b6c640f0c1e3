// The first pass of a view pick: over the pick table's columns (one entry
// per slot of the view table), which views may change the pick. A view
// counts when it carries the frame's visibility stamp and is not far from
// the ray (AvPickSurelyMisses) without models drawn this frame and without
// the pick keeping it under the ray. The loop over the columns is written to
// be vectorised; the file is compiled for it. Pure functions, any thread.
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
    std::vector<uint8_t> marks;    // the scan's scratch

    size_t Size() const { return x.size(); }
    void Resize(size_t count);
    // The slot as an empty one: no stamp, nothing drawn, never kept.
    void Clear(size_t at);
};

constexpr uint32_t AV_PICK_NO_STAMP = 0xffffffffu;

// Writes, in table order, (index << 1) | far for every view that counts to
// out (room for columns->Size() entries) and returns how many; far is 1
// when the view lies far from the ray (its cylinder tests cannot hit).
size_t AvPickScan(AvPickColumns* columns, uint32_t stamp, uint32_t serial, float grow, const MathVec3& origin,
                  const MathVec3& dir, uint32_t* out);
