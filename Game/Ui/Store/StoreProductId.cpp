// Catalogue index to shop product id.
#include "Game/Ui/Store/StoreProductId.h"

#include <iterator>

namespace {

// By catalogue index 0..99.
constexpr uint8_t kProductIds[] = {
    1,  1,  1,  1,  1,  1,  15, 2,  2,  2,  2,  2,  2,  16, 13, 17, 23, 21, 32, 3,   // 0-19
    4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 22, 18, 18, 18, 18, 18, 18, 19, 19, 19,  // 20-39
    19, 19, 19, 20, 20, 20, 20, 20, 20, 24, 25, 26, 27, 28, 29, 30, 33, 35, 38, 39,  // 40-59
    36, 37, 41, 40, 42, 43, 44, 45, 46, 47, 48, 50, 49, 51, 52, 53, 54, 55, 56, 57,  // 60-79
    59, 61, 62, 64, 58, 60, 63, 65, 66, 67, 68, 69, 70, 71, 72, 73, 75, 74, 76, 77,  // 80-99
};
// The table is read by position, so a dropped or doubled entry would shift the products after it;
// the build stops unless there are exactly 100.
static_assert(std::size(kProductIds) == 100);

}  // namespace

// The bound is tested before the read: 6 gives 15, 99 gives 77, and 100 gives 31, which no table
// entry uses.
uint32_t StoreGetProductId(uint32_t index) {
    return index < std::size(kProductIds) ? kProductIds[index] : 31;
}
