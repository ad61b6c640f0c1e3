// The water's rules without a device: the chunk's payload and names, the
// technique choice, the reflection target's size, the generated textures'
// texels against a double-precision evaluation, the disc, the waves and
// the noise cycle.
#include "Engine/Map/MapWater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

std::u16string Names(uint32_t count) {
    std::u16string list;
    for (uint32_t i = 0; i < count; ++i) {
        list += u"noise" + std::u16string(1, char16_t(u'A' + i % 26)) + u".tex";
        list.push_back(0);
    }
    list.push_back(0);
    return list;
}

TEST(MapWaterLoad, QualityFollowsThePayloadAndNamesNeedAllThirtyTwo) {
    const uint8_t high[5] = {1, 0, 0, 0, 7}, low[5] = {1, 0, 0, 0, 0}, version2[5] = {2, 0, 0, 0, 1};
    const uint8_t four[4] = {1, 0, 0, 0};
    struct Case {
        const char* what;
        uint32_t bytes;
        const uint8_t* data;
        uint32_t quality;
    };
    const Case cases[] = {
        {"no payload", 0, nullptr, 1},     {"quality byte set", 5, high, 1},  {"quality byte 0", 5, low, 0},
        {"4 bytes, no quality byte", 4, four, 0}, {"another version", 5, version2, 0},
    };
    const std::u16string names = Names(32);
    for (const Case& c : cases) {
        MapWater* water = MapWaterLoad(c.bytes, c.data, names.c_str());
        EXPECT_EQ(water->reflectQuality, c.quality) << c.what;
        EXPECT_EQ(water->technique, MAP_WATER_NONE) << c.what;
        EXPECT_EQ(water->noiseNames[31], u"noiseF.tex") << c.what;
        MapWaterDestroy(water);
    }
    // 31 names break the chunk's rule: no noise names at all (solid layers).
    const std::u16string short31 = Names(31);
    MapWater* water = MapWaterLoad(0, nullptr, short31.c_str());
    for (const std::u16string& n : water->noiseNames)
        EXPECT_TRUE(n.empty());
    MapWaterDestroy(water);
    // No list at all: likewise, and no log line needed.
    water = MapWaterLoad(0, nullptr, nullptr);
    EXPECT_TRUE(water->noiseNames[0].empty());
    MapWaterDestroy(water);
}

TEST(MapWaterTechnique, WantedChosenAndRefusedByTheDevice) {
    constexpr uint32_t kAll = 0x07B7C1F1;  // this device's capability word
    struct Case {
        const char* what;
        float fresnel, specular, perturb;
        uint32_t caps;
        uint32_t refused;  // bit t: the device refuses technique t's material
        uint32_t wanted, chosen;
    };
    const Case cases[] = {
        {"fresnel and perturbation 0 want 1 where 4 is possible", 0, 0, 0, kAll, 0, 1, 1},
        {"perturbation wants 2", 0, 0, 0.5f, kAll, 0, 2, 2},
        {"fresnel wants 3", 0.5f, 0, 0.5f, kAll, 0, 3, 3},
        {"fresnel and specular want 4", 0.5f, 1, 0, kAll, 0, 4, 4},
        {"without 0x100000 only 0", 0.5f, 1, 0.5f, kAll & ~0x100000u, 0, 4, 0},
        {"without 0x8000 not 3 or 4", 0.5f, 1, 0.5f, kAll & ~0x8000u, 0, 4, 2},
        {"without 0x2000000 not 3 or 4", 0.5f, 0, 0.5f, kAll & ~0x2000000u, 0, 3, 2},
        {"4 refused gives 3", 0.5f, 1, 0, kAll, 1u << 4, 4, 3},
        {"everything refused gives 0", 0.5f, 1, 0, kAll, 0x1E, 4, 0},
    };
    for (const Case& c : cases) {
        MapWaterParams p;
        p.fresnel = c.fresnel;
        p.specular = c.specular;
        p.perturbStrength = c.perturb;
        EXPECT_EQ(MapWaterWantedTechnique(p), c.wanted) << c.what;
        uint32_t supported[MAP_WATER_TECHNIQUES] = {1, 1, 1, 1, 1};
        MapWaterApplyCaps(c.caps, supported);
        std::vector<uint32_t> tried;
        const uint32_t chosen = MapWaterChooseTechnique(c.wanted, supported, [&](uint32_t t) {
            tried.push_back(t);
            return !(c.refused >> t & 1);
        });
        EXPECT_EQ(chosen, c.chosen) << c.what;
        EXPECT_EQ(supported[0], 1u) << c.what;
        for (uint32_t t : tried)
            EXPECT_EQ(supported[t], (c.refused >> t & 1) ? 0u : 1u) << c.what << " technique " << t;
    }
}

TEST(MapWaterReflection, TargetSizeByBackBufferQualityAndMemory) {
    constexpr uint32_t k64 = 0x4000000;
    struct Case {
        uint32_t quality, memory, width, height;
        uint32_t w, h, qualityAfter;
    };
    const Case cases[] = {
        {1, k64, 1600, 1200, 1024, 512, 1}, {0, k64, 1600, 1200, 512, 256, 0}, {1, k64, 800, 600, 512, 512, 1},
        {0, k64, 800, 600, 256, 256, 0},    {1, k64 - 1, 1600, 1200, 512, 256, 0},  // below 64 MB: low for good
        {1, k64, 1, 600, 0, 0, 1},          {1, k64, 4096, 64, 512, 64, 1},          // at most 8 to 1
        {1, k64, 320, 240, 256, 128, 1},
    };
    for (const Case& c : cases) {
        uint32_t quality = c.quality, size[2];
        MapWaterReflectionSize(&quality, c.memory, c.width, c.height, size);
        EXPECT_EQ(size[0], c.w) << c.width << " x " << c.height;
        EXPECT_EQ(size[1], c.h) << c.width << " x " << c.height;
        EXPECT_EQ(quality, c.qualityAfter) << c.width << " x " << c.height;
    }
}

TEST(MapWaterTextures, TexelsMatchADoublePrecisionEvaluation) {
    EXPECT_EQ(MapWaterFresnelTexel(0, 256), 255);
    EXPECT_EQ(MapWaterFresnelTexel(128, 256), 9);
    for (uint32_t n : {256u, 16u, 1u})
        for (uint32_t i = 0; i < n; ++i)
            EXPECT_EQ(MapWaterFresnelTexel(i, n), uint8_t(std::floor(255.0 / std::pow(1.0 + double(i) / n, 8.0))));
    uint32_t perturbOff = 0, specularOff = 0;
    for (uint32_t n : {256u, 64u, 2u}) {
        const double e = n == 256 ? 1.0 : n == 64 ? 0.5625 : std::pow(0.75, 7);
        for (uint32_t j = 0; j < n; ++j)
            for (uint32_t k = 0; k < n; ++k) {
                const double h = double(j) / n - 0.5, u = double(k) / n - 0.5;
                const double a1 = (0.85 * h - u) * 80, a2 = (h + u) * 55, a3 = (h + u) * 140, a4 = (0.85 * u - h) * 150;
                const double du = 32 * e * std::cos(a2) + 32 * e * std::cos(a1) + 24 * e * std::cos(a3) +
                                  24 * e * std::cos(a4);
                const double dv = 32 * e * std::sin(a2) + 32 * e * std::sin(a1) + 24 * e * std::sin(a3) +
                                  24 * e * std::sin(a4);
                int8_t gu, gv;
                MapWaterPerturbTexel(j, k, n, float(e), &gu, &gv);
                // Float evaluation may round the other way at a half.
                perturbOff += std::abs(gu - std::lround(du)) > 1 || std::abs(gv - std::lround(dv)) > 1;
                const double r = std::sqrt(h * h + u * u);
                const double s = std::floor(std::clamp(255 * std::pow(1 - r / 0.6, 8), 0.0, 255.0));
                specularOff += std::abs(int(MapWaterSpecularTexel(j, k, n)) - int(s)) > 1;
            }
    }
    EXPECT_EQ(perturbOff, 0u);
    EXPECT_EQ(specularOff, 0u);
    // The highlight peaks at the centre and is dark at the corners.
    EXPECT_EQ(MapWaterSpecularTexel(128, 128, 256), 255);
    EXPECT_EQ(MapWaterSpecularTexel(0, 0, 256), 0);
}

TEST(MapWaterDisc, ThreeHundredEightyFiveVerticesInSixteenRings) {
    static float positions[MAP_WATER_DISC_VERTICES][3];
    static uint16_t indices[MAP_WATER_DISC_INDICES];
    MapWaterDisc(1000, positions, indices);
    for (uint16_t i : indices)
        ASSERT_LT(i, MAP_WATER_DISC_VERTICES);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 2);
    EXPECT_EQ(indices[2], 1);
    EXPECT_EQ(indices[69], 0);
    EXPECT_EQ(indices[70], 1);
    EXPECT_EQ(indices[71], 24);
    EXPECT_EQ(indices[MAP_WATER_DISC_INDICES - 1], 14 * 24 + 22 + 1 + 24);
    // Ring 0 lies on the centre, ring 15 at the radius; 0 and 23 coincide.
    EXPECT_FLOAT_EQ(positions[1][0], 0);
    const float* last = positions[15 * 24 + 1];
    EXPECT_FLOAT_EQ(std::hypot(last[0], last[1]), 1000);
    EXPECT_NEAR(positions[15 * 24 + 24][0], last[0], 1e-2);
    EXPECT_NEAR(positions[15 * 24 + 24][1], last[1], 1e-2);
    // Ring 5 at (5/15)^2 of the radius.
    EXPECT_NEAR(std::hypot(positions[5 * 24 + 3][0], positions[5 * 24 + 3][1]), 1000.0f / 9, 1e-3);
}

TEST(MapWaterAnimation, WavesWrapOnceAndNoiseCyclesInThreeSeconds) {
    MapWaterAnimation anim;
    // Level 100 up, no waves: z is -100 (z grows downwards).
    EXPECT_FLOAT_EQ(MapWaterWaves(&anim, 0, 0, 100), -100);
    // A huge step passes 2 pi and drops by it once only.
    MapWaterWaves(&anim, 10, 1, 0);
    EXPECT_NEAR(anim.phase[0], 23.271058f - 6.2831855f, 1e-4);
    MapWaterAnimation calm;
    const float z = MapWaterWaves(&calm, 1, 2, 0);
    const double s = 0.25 * std::sin(2.3271058) + 0.5 * std::sin(0.9336085) + 0.75 * std::sin(0.2861196);
    EXPECT_NEAR(z, 4 * s, 1e-5);

    MapWaterAnimation noise;
    // Scale 0 holds the layer.
    EXPECT_EQ(MapWaterNoiseStep(&noise, 1, 0), 0u);
    EXPECT_EQ(noise.layerPosition, 0);
    // 32 layers in 3 s: a tenth of a second is 1.07 layers.
    EXPECT_EQ(MapWaterNoiseStep(&noise, 0.1f, 1), 1u);
    std::vector<bool> seen(32, false);
    for (int i = 0; i < 96; ++i)
        seen[MapWaterNoiseStep(&noise, 3.0f / 96, 1)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 32);
    EXPECT_NEAR(noise.layerPosition, 32.0f / 30, 1e-3);
}

}  // namespace
