// Props payloads for the benchmarks (see BenchProps.h).
#include "BenchProps.h"

#include "Engine/Map/Props/PrApi.h"

#include <cstring>

namespace {

void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> BenchPropsStripped(const std::vector<MathVec3>& positions, std::mt19937& rng) {
    std::vector<uint8_t> out;
    Put32(&out, PR_SIGNATURE);
    out.push_back(PR_VERSION);
    out.push_back(0);
    Put16(&out, uint32_t(positions.size()));
    for (const MathVec3& p : positions) {
        Put16(&out, 0);
        for (float f : {p.x, p.y, p.z}) {
            uint32_t u;
            memcpy(&u, &f, 4);
            Put32(&out, u);
        }
        out.push_back(0);
        out.push_back(0);
        out.push_back(uint8_t(rng()));
        out.push_back(127);
        out.push_back(PR_FLAG_NO_OUTLINE);
        out.push_back(0);
    }
    out.push_back(4);
    Put16(&out, 0);
    out.push_back(255);
    return out;
}
