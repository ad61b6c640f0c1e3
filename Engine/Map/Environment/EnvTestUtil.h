// Environment payloads for tests and fuzz seeds: every table, the global
// record, zones, tags and polygons given as values and written in the
// chunk's layout.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct EnvTestZone {
    std::array<uint16_t, 8> groups = {};
    int32_t x = 0, y = 0;
    uint32_t inner = 0, outer = 0;
};

struct EnvTestTag {
    uint16_t tagId;
    uint16_t zone;  // 0xFFFF: the global zone
    uint8_t flags;
};

struct EnvTestPolygon {
    uint16_t zone;
    std::vector<float> xy;  // x, y pairs
};

struct EnvTestPayload {
    uint32_t magic = 0x92991030;
    uint32_t version = 16;  // a high half other than 0 gives 16-byte sky records
    // Each table's records as bytes; by default one record without names.
    std::array<std::vector<std::vector<uint8_t>>, 8> tables;
    std::array<uint16_t, 8> global = {};
    uint8_t sunAngle = 32;
    std::vector<EnvTestZone> zones;
    std::vector<EnvTestTag> tags;
    bool polygonSection = false;
    std::vector<EnvTestPolygon> polygons;
    // How many sections to write (0 to 12, in order); all by default.
    uint32_t sections = 12;
    bool endTag = true;

    EnvTestPayload();
    std::vector<uint8_t> Bytes() const;
};

// Records with their names set to 0xFFFF unless given.
std::vector<uint8_t> EnvTestCloud(uint8_t opacity, uint8_t fade, uint32_t altitude, uint8_t tiling,
                                  uint8_t drift, uint16_t texture = 0xFFFF);
std::vector<uint8_t> EnvTestFog(const uint8_t bgr[3], uint32_t start, uint32_t end, int32_t hazeStart,
                                int32_t hazeEnd);
std::vector<uint8_t> EnvTestLight(const uint8_t bgr1[3], uint8_t i1, const uint8_t bgr2[3], uint8_t i2);
std::vector<uint8_t> EnvTestSky(uint8_t innerScale, const uint16_t textures[4], uint8_t hazeHeight,
                                uint16_t rot1, uint16_t rot2, uint8_t sunSize, bool sixteen,
                                uint8_t hazeOffset = 0);
std::vector<uint8_t> EnvTestWater(uint8_t kind, uint8_t flags, const float values[10],
                                  uint16_t pattern = 0xFFFF, uint16_t perturb = 0xFFFF);
std::vector<uint8_t> EnvTestWind(uint8_t azimuth, uint8_t elevation, uint8_t gust, uint8_t speed);
