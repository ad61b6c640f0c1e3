// The Shore chunk's payload, the strips' colour and the waves.
#include "Engine/Map/Shore/ShrApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds Shore payloads byte by byte and checks what ShrLoad makes of them, then checks the
// colour, wave and update functions against worked numbers. Payload serialises Chain records,
// whose defaults are valid, through Put32 and PutF, and Load passes the bytes on with kDeps. A
// malformed case changes one thing in an otherwise good payload, so its refusal can be traced to
// that change. A shore that was created or loaded is handed back to ShrDestroy.
const MathRect kRect = {0, 0, 3072, 3072};
// Two names, with the literal's implicit zero ending the list: texture indices 0 and 1 are valid
// and 2 is the first one past.
const char16_t kDeps[] = u"Surf.dds\0Foam.dds\0";

struct Chain {
    uint32_t flags = 0;
    float z = 4, alpha = 0.75f, frequency = 0.5f;
    std::vector<float> xy = {0, 0, 100, 0, 100, 100};
    uint32_t texture = 1;
    uint32_t count = 0xFFFFFFFF;  // the point count written; all by default
};

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}
void PutF(std::vector<uint8_t>* out, float f) {
    uint32_t v;
    memcpy(&v, &f, 4);
    Put32(out, v);
}

// A 12-byte header, then 20 + 8 per point + 4 for a chain, then the 5-byte end. One default chain
// makes 12 + 48 + 5 = 65 bytes.
std::vector<uint8_t> Payload(const std::vector<Chain>& chains, uint32_t version = 3, bool end = true) {
    std::vector<uint8_t> p;
    Put32(&p, SHR_MAGIC);
    Put32(&p, version);
    Put32(&p, uint32_t(chains.size()));
    for (const Chain& c : chains) {
        Put32(&p, c.flags);
        PutF(&p, c.z);
        PutF(&p, c.alpha);
        PutF(&p, c.frequency);
        Put32(&p, c.count != 0xFFFFFFFF ? c.count : uint32_t(c.xy.size() / 2));
        for (float f : c.xy)
            PutF(&p, f);
        Put32(&p, c.texture);
    }
    if (end) {
        p.push_back(255);
        Put32(&p, 0);
    }
    return p;
}

MapShore* Load(const std::vector<uint8_t>& p) {
    return ShrLoad(kRect, uint32_t(p.size()), p.data(), kDeps);
}

TEST(ShrLoad, ChainsWithTheirPointsBoundsAndTextures) {
    Chain loop;
    loop.flags = 1;
    loop.texture = 0;
    loop.alpha = 1.0f;  // exactly 1 loads
    MapShore* shore = Load(Payload({Chain{}, loop}));
    ASSERT_TRUE(shore);
    ASSERT_EQ(shore->chains.size(), 2u);
    const ShrChain& c = shore->chains[0];
    EXPECT_EQ(c.loop, 0u);
    EXPECT_EQ(c.texture, u"Foam.dds");
    EXPECT_EQ(c.points.size(), 3u);
    EXPECT_EQ(c.bounds[2], 100);
    EXPECT_EQ(c.zOffset, 4);
    EXPECT_EQ(shore->chains[1].loop, 1u);
    EXPECT_EQ(shore->chains[1].texture, u"Surf.dds");
    ShrDestroy(shore);
    // No chains is a valid shore: the header followed directly by the end tag.
    MapShore* none = Load(Payload({}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->chains.empty());
    ShrDestroy(none);
}

// Each malformed payload is refused as a whole: no assertion, no chain.
TEST(ShrLoad, MalformedPayloadsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
    };
    // The changed chain comes second, after a good one, so a refusal in its record must also
    // discard a chain that was already read.
    auto with = [](auto change) {
        Chain c;
        change(&c);
        return Payload({Chain{}, c});
    };
    const std::vector<uint8_t> whole = Payload({Chain{}});
    // These 40 bytes are the header, the record's head and one point. The 28 after the header are
    // fewer than a chain's least 40, so the chain count check already refuses them.
    const std::vector<uint8_t> truncated(whole.begin(), whole.begin() + 40);  // within the chain's points
    std::vector<uint8_t> badMagic = Payload({});
    badMagic[0] ^= 1;
    std::vector<uint8_t> manyChains = Payload({Chain{}});
    // Bytes 8 to 11 hold the chain count, which becomes 0x7FFFFFFF.
    manyChains[8] = 0xFF, manyChains[9] = 0xFF, manyChains[10] = 0xFF, manyChains[11] = 0x7F;
    // The point count 0x20000001 times 8 wraps to 8 in 32 bits, so a check by product would let it
    // through. The count of 4 finds 33 bytes left, points, index and end together, and (33 - 4) /
    // 8 allows 3.
    const Case cases[] = {
        {"alpha 1.0001", with([](Chain* c) { c->alpha = 1.0001f; })},
        {"alpha below 0", with([](Chain* c) { c->alpha = -0.01f; })},
        {"alpha not a number", with([](Chain* c) { c->alpha = NAN; })},
        {"texture index past the names", with([](Chain* c) { c->texture = 2; })},
        {"no points", with([](Chain* c) { c->xy.clear(); })},
        {"one point", with([](Chain* c) { c->xy = {5, 5}; })},
        {"a count past the bytes", with([](Chain* c) { c->count = 0x20000001; })},
        {"a count one past the points", with([](Chain* c) { c->count = 4; })},
        {"a point not a number", with([](Chain* c) { c->xy[3] = INFINITY; })},
        {"version 2", Payload({}, 2)},
        {"no end", Payload({Chain{}}, 3, false)},
        {"truncated", truncated},
        {"bad signature", badMagic},
        {"more chains than bytes", manyChains},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        MapShore* shore = ShrLoad(kRect, uint32_t(c.payload.size()), c.payload.empty() ? nullptr : c.payload.data(),
                                  kDeps);
        EXPECT_FALSE(shore) << c.what;
        // A refused load gives null, which ShrDestroy accepts.
        ShrDestroy(shore);
    }
}

// A white sun at half intensity and a white ambient at a quarter: e x 0.5
// + 0.25 per channel; a sun pointing up takes the diffuse part away, down
// to 0 at most.
TEST(ShrLighting, SunAlongTheDownwardAxisPlusAmbient) {
    // The channel is floor((sunZ * 0.5 + 0.25) * 255): 1 gives 191.25 and so 191, -0.25 gives
    // 31.875 and so 31, and -1 gives a negative value that is held at 0.
    const struct {
        float sunZ;
        uint8_t channel;
    } kCases[] = {{1.0f, 191}, {0.5f, 127}, {0.0f, 63}, {-0.25f, 31}, {-1.0f, 0}};
    const uint8_t white[3] = {255, 255, 255};
    for (const auto& c : kCases) {
        MapShore* shore = ShrCreate(kRect);
        ShrSetLighting(shore, {0, 0, c.sunZ}, white, 0.5f, white, 0.25f);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shore->color[i], c.channel) << c.sunZ;
        ShrDestroy(shore);
    }
    // Channels apart: blue's diffuse is brighter than red's.
    MapShore* shore = ShrCreate(kRect);
    const uint8_t diffuse[3] = {255, 0, 51};
    // With the ambient intensity at 0 and the sun's z at 1, the diffuse bytes come through
    // unchanged and in the same channel order.
    ShrSetLighting(shore, {0, 0, 1}, diffuse, 1.0f, white, 0.0f);
    EXPECT_EQ(shore->color[0], 255);
    EXPECT_EQ(shore->color[1], 0);
    EXPECT_EQ(shore->color[2], 51);
    ShrDestroy(shore);
}

TEST(ShrWave, PhasesAndTheirOpacityAndOffset) {
    float phases[2];
    // At frequency 0 the clock has no influence, whatever its value.
    ShrWavePhases(12.3, 0.0f, phases);
    EXPECT_EQ(phases[0], 0.5f);
    EXPECT_EQ(phases[1], 0.5f);
    // Frequency 0: both instances at 0.9 opacity, v 0.0625.
    const ShrWave held = ShrWaveAt(0.5f);
    EXPECT_EQ(held.alpha, uint8_t(std::floor(0.9f * 255.0f)));
    EXPECT_NEAR(held.v, 0.0625f, 1e-6f);
    ShrWavePhases(2.6, 0.5f, phases);  // 1.3 waves: 0.3 and 0.8
    EXPECT_NEAR(phases[0], 0.3f, 1e-6f);
    EXPECT_NEAR(phases[1], 0.8f, 1e-6f);
    // The rise: from 0.5 opacity at v -1 at phase 0; the fall to 0.
    const ShrWave start = ShrWaveAt(0.0f);
    EXPECT_EQ(start.alpha, uint8_t(0.5f * 255.0f));
    EXPECT_NEAR(start.v, -1.0f, 1e-6f);
    // Close to the cycle's end the cosine is nearly 0, so the strip is all but invisible when the
    // phase jumps back to 0.
    EXPECT_LE(ShrWaveAt(0.9999f).alpha, 1u);
}

TEST(ShrUpdate, WaterAboveTheZeroLevelKeepsTheStripsAtZero) {
    MapShore* shore = ShrCreate(kRect);
    ShrUpdate(shore, 0.25f, 12.0f, {0, 0, 0});
    EXPECT_EQ(shore->z, 0.0f);
    // The second step takes the height below zero, which passes through unclamped, and brings the
    // clock to 0.25 + 0.25.
    ShrUpdate(shore, 0.25f, -30.0f, {0, 0, 0});
    EXPECT_EQ(shore->z, -30.0f);
    EXPECT_DOUBLE_EQ(shore->clock, 0.5);
    ShrDestroy(shore);
}

}  // namespace
