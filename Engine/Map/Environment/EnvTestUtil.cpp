// Environment payload writer for tests.
#include "Engine/Map/Environment/EnvTestUtil.h"

#include <cstring>

namespace {

// Builds environment payloads in memory, byte by byte with the low byte first. The record
// functions each return one packed record with no padding; a test puts such records into the
// tables of an EnvTestPayload, whose constructor has already given each table one record. Bytes
// then writes the header, the tables and the further sections in a fixed order, stopping after the
// number of sections the payload asks for.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

// 0x12345678 goes out as 78 56 34 12, whatever the byte order of the machine.
void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}

void PutF32(std::vector<uint8_t>* out, float f) {
    uint32_t v;
    // Copies the float's bits unchanged, so NaNs and negative zero keep their patterns; a cast
    // would convert the value instead.
    memcpy(&v, &f, 4);
    Put32(out, v);
}

}  // namespace

std::vector<uint8_t> EnvTestCloud(uint8_t opacity, uint8_t fade, uint32_t altitude, uint8_t tiling,
                                  uint8_t drift, uint16_t texture) {
    std::vector<uint8_t> r = {opacity, fade};
    Put32(&r, altitude);
    r.push_back(tiling);
    r.push_back(drift);
    Put16(&r, texture);
    return r;
}

std::vector<uint8_t> EnvTestFog(const uint8_t bgr[3], uint32_t start, uint32_t end, int32_t hazeStart,
                                int32_t hazeEnd) {
    std::vector<uint8_t> r(bgr, bgr + 3);
    Put32(&r, start);
    Put32(&r, end);
    // The haze distances may be negative; the cast keeps their two's complement bits, so -1 is
    // written as four bytes of FF.
    Put32(&r, uint32_t(hazeStart));
    Put32(&r, uint32_t(hazeEnd));
    return r;
}

std::vector<uint8_t> EnvTestLight(const uint8_t bgr1[3], uint8_t i1, const uint8_t bgr2[3], uint8_t i2) {
    std::vector<uint8_t> r(bgr1, bgr1 + 3);
    r.push_back(i1);
    r.insert(r.end(), bgr2, bgr2 + 3);
    r.push_back(i2);
    return r;
}

std::vector<uint8_t> EnvTestSky(uint8_t innerScale, const uint16_t textures[4], uint8_t hazeHeight,
                                uint16_t rot1, uint16_t rot2, uint8_t sunSize, bool sixteen,
                                uint8_t hazeOffset) {
    std::vector<uint8_t> r = {innerScale};
    for (int i = 0; i < 4; ++i)
        Put16(&r, textures[i]);
    r.push_back(hazeHeight);
    Put16(&r, rot1);
    Put16(&r, rot2);
    r.push_back(sunSize);
    // The record is 15 bytes long without the haze offset and 16 with it. When sixteen is false,
    // hazeOffset is ignored.
    if (sixteen)
        r.push_back(hazeOffset);
    return r;
}

std::vector<uint8_t> EnvTestWater(uint8_t kind, uint8_t flags, const float values[10], uint16_t pattern,
                                  uint16_t perturb) {
    std::vector<uint8_t> r = {kind, flags, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        PutF32(&r, values[i]);
    // Eight distinct bytes, 0x00 to 0x70, so that a reader that swaps or shifts them gives a
    // visibly different result.
    for (int i = 0; i < 8; ++i)
        r.push_back(uint8_t(0x10 * i));
    Put16(&r, pattern);
    Put16(&r, perturb);
    return r;
}

std::vector<uint8_t> EnvTestWind(uint8_t azimuth, uint8_t elevation, uint8_t gust, uint8_t speed) {
    return {azimuth, elevation, gust, speed};
}

// Each table starts with one record, so index 0 exists in every table before a test changes
// anything.
EnvTestPayload::EnvTestPayload() {
    static const uint8_t kBlack[3] = {0, 0, 0};
    static const uint16_t kNoNames[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    static const float kZero[10] = {};
    tables[0] = {EnvTestCloud(0, 0, 0, 0, 0)};
    tables[1] = {{0, 0, 0, 0, 0, 0}};
    tables[2] = {EnvTestFog(kBlack, 0, 0, 0, 0)};
    tables[3] = {EnvTestLight(kBlack, 0, kBlack, 0)};
    tables[4] = {{0xFF, 0xFF}};
    tables[5] = {EnvTestSky(0, kNoNames, 0, 0, 0, 0, false)};
    tables[6] = {EnvTestWater(0, 0, kZero)};
    tables[7] = {EnvTestWind(0, 0, 0, 0)};
}

std::vector<uint8_t> EnvTestPayload::Bytes() const {
    std::vector<uint8_t> out;
    Put32(&out, magic);
    Put32(&out, version);
    uint32_t written = 0;
    // Each table takes one section from the budget, even when it is empty.
    for (uint32_t t = 0; t < 8 && written < sections; ++t, ++written) {
        out.push_back(uint8_t(t));
        // Only the record count is stored, in 16 bits; no length precedes the records, which
        // follow one another directly.
        Put16(&out, uint32_t(tables[t].size()));
        for (const std::vector<uint8_t>& record : tables[t])
            out.insert(out.end(), record.begin(), record.end());
    }
    // The counter rises even when the test fails, so once the budget is spent every later section
    // is left out too. With sections = 9 the eight tables and this one are written, and the next
    // test compares 9 with 9 and fails.
    if (written++ < sections) {
        out.push_back(8);
        for (uint16_t g : global)
            Put16(&out, g);
        out.push_back(sunAngle);
    }
    if (written++ < sections) {
        out.push_back(9);
        Put16(&out, uint32_t(zones.size()));
        for (const EnvTestZone& z : zones) {
            for (uint16_t g : z.groups)
                Put16(&out, g);
            Put32(&out, uint32_t(z.x));
            Put32(&out, uint32_t(z.y));
            Put32(&out, z.inner);
            Put32(&out, z.outer);
        }
    }
    if (written++ < sections) {
        out.push_back(11);
        Put16(&out, uint32_t(tags.size()));
        for (const EnvTestTag& tag : tags) {
            Put16(&out, tag.tagId);
            Put16(&out, tag.zone);
            out.push_back(tag.flags);
        }
    }
    if (written++ < sections && polygonSection) {
        out.push_back(12);
        Put16(&out, uint32_t(polygons.size()));
        for (const EnvTestPolygon& p : polygons) {
            // The count is of points, not floats: six floats in xy give 3. It has one byte, so 255
            // points is the most it can state.
            out.push_back(uint8_t(p.xy.size() / 2));
            Put16(&out, p.zone);
            for (float f : p.xy)
                PutF32(&out, f);
        }
    }
    // The end tag stands outside the section budget, so a payload cut short can still carry it.
    if (endTag)
        out.push_back(255);
    return out;
}
