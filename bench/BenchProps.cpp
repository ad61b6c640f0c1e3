// Props payloads for the benchmarks (see BenchProps.h).
#include "BenchProps.h"

#include "Engine/Map/Props/PrApi.h"
#include "Engine/Map/Props/PrDataStrip.h"

std::vector<uint8_t> BenchPropsStripped(const std::vector<MathVec3>& positions, std::mt19937& rng) {
    PrStrippedPayload payload;
    payload.props.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        PrStrippedProp& p = payload.props[i];
        p.position = positions[i];
        // The cast keeps the generator's low 8 bits, so 0x1234 gives 0x34. One draw per prop, in
        // order, makes a seed repeat the same payload.
        p.angles[2] = uint8_t(rng());
        p.flags = PR_FLAG_NO_OUTLINE;
    }
    return PrDataWriteStripped(payload);
}
