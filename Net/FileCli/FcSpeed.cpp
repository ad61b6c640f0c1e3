// Chunk-size adaptation from reply times.
#include "Net/FileCli/FcSpeed.h"

#include <algorithm>

#include "Base/Rtl/Assert.h"
#include "Net/FileCli/FcPacket.h"

uint32_t FcModeTargetMs(unsigned networkMode) {
    ASSERT(networkMode <= 1);
    return networkMode ? 500 : 10000;
}

bool FcSpeedSample(FcSpeed* speed, uint32_t* chunkBytes, uint32_t elapsedMs, unsigned networkMode) {
    ASSERT(speed);
    ASSERT(chunkBytes);
    uint32_t target = FcModeTargetMs(networkMode);
    uint32_t before = *chunkBytes;
    // A run is four samples on the same side; a sample on the other side or
    // in between starts counting again.
    if (elapsedMs >= 2 * target) {
        if (speed->fastCount) {
            *speed = FcSpeed{};
        } else if (++speed->slowCount >= 4) {
            *chunkBytes = std::max<uint32_t>(*chunkBytes / 2, FC_CHUNK_MIN);
            *speed = FcSpeed{};
        }
    } else if (elapsedMs <= target) {
        if (speed->slowCount) {
            *speed = FcSpeed{};
        } else if (++speed->fastCount >= 4) {
            *chunkBytes = std::min<uint32_t>(*chunkBytes * 2, FC_CHUNK_MAX);
            *speed = FcSpeed{};
        }
    } else {
        *speed = FcSpeed{};
    }
    return *chunkBytes != before;
}
