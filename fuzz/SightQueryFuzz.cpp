// The line-of-sight data from any bytes, then 1,000 segments thin and thick
// through it: an import ends in an object or a refusal, and a query on an
// imported object ends without reading outside its blobs.
#include "FuzzSeeds.h"

#include "Engine/Map/Sight/StApi.h"
#include "Engine/Map/Sight/StBuild.h"

#include "Base/Rtl/Str.h"

#include <array>

namespace {

const MathRect kRect = {-3072, -3072, 3072, 3072};

// Stands in for the reader of solids by name: each name yields one cube of six planes, sized by
// the name's length, so "ccc" gives a half-width of 30 and flags 8, while "bb" gives 20 and 9.
bool Boxes(const char16_t name[], std::vector<uint32_t>* flags, std::vector<uint32_t>* counts,
           std::vector<std::array<float, 4>>* planes) {
    const float half = float(StrLen(name) * 10);
    flags->push_back(StrLen(name) % 2 ? 8 : 9);
    counts->push_back(6);
    for (int axis = 0; axis < 3; ++axis) {
        // Both planes hold -half because their normals point opposite ways: for 30, -x - 30 = 0
        // lies at x = -30 and x - 30 = 0 at x = 30.
        std::array<float, 4> low = {0, 0, 0, -half}, high = {0, 0, 0, -half};
        low[size_t(axis)] = -1;
        high[size_t(axis)] = 1;
        planes->push_back(low);
        planes->push_back(high);
    }
    return true;
}

// Payloads built from a few hundred boxes, some keyed.
std::vector<std::vector<uint8_t>> Seeds() {
    StSetSolidReader(Boxes);
    static const char16_t* const kNames[] = {u"a", u"bb", u"ccc", u"dddd"};
    std::vector<std::vector<uint8_t>> seeds;
    for (uint32_t count : {1u, 7u, 60u, 300u}) {
        TArray<StSource> sources;
        uint32_t r = count * 2654435761u;
        for (uint32_t i = 0; i < count; ++i) {
            r = r * 1664525u + 1013904223u;
            // The shifts clear the top bits, so the int is never negative and the result stays in
            // -3000..2999, inside kRect.
            const float x = float(int(r >> 8) % 6000 - 3000), y = float(int(r >> 4) % 6000 - 3000);
            // Every fifth box, from index 0, is keyed by its index; the rest have no key.
            sources.Add({kNames[i % 4], {x, y, 0}, {0, 1, 0}, {0, 0, -1}, 1, i % 5 ? ST_NO_KEY : i});
        }
        TArray<uint8_t> tree, placements, models;
        StBuild(sources, kRect, &tree, &placements, &models);
        std::vector<uint8_t> seed = {0x54, 0x48, 0x47, 0x53, 2, 0, 0, 0};
        // Appends a tag byte, the body's length as four bytes, lowest first (258 becomes 2, 1, 0,
        // 0), then the body.
        auto section = [&](uint8_t tag, const TArray<uint8_t>& body) {
            seed.push_back(tag);
            for (int b = 0; b < 4; ++b)
                seed.push_back(uint8_t(body.Count() >> (8 * b)));
            seed.insert(seed.end(), body.begin(), body.end());
        };
        section(0, tree);
        section(1, placements);
        section(2, models);
        section(255, TArray<uint8_t>{});
        seeds.push_back(seed);
    }
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzWriteSeeds(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MapSight* sight = StImport(kRect, uint32_t(size), size ? data : nullptr);
    if (!sight)
        return 0;
    // Seeded from the length alone, so a given input always replays the same segments.
    uint32_t r = uint32_t(size) * 2654435761u;
    auto next = [&r] {
        r ^= r << 13;
        r ^= r >> 17;
        r ^= r << 5;
        // Gives -4000..3999, so ends can also fall outside kRect.
        return float(int(r % 8000) - 4000);
    };
    for (int i = 0; i < 1000; ++i) {
        const MathVec3 from = {next(), next(), next() / 40}, to = {next(), next(), next() / 40};
        float fraction = 1;
        // Odd rounds are thick, with radius 0 to 63 from the last draw.
        const float radius = i % 2 ? float(r % 64) : 0.0f;
        StQuery(sight, from, to, i % 3 == 0 ? 0 : 4 | 8, &fraction, radius);
        // Ten times per input, after the query, so later segments meet changed states; the key may
        // be one no box has.
        if (i % 100 == 0)
            StSetState(sight, r % 300, r % 3);
    }
    StDestroy(sight);
    return 0;
}
