// Colour adjustments: records as floats, the old and new dye encodings, and
// the dye mixing checked against a plain HSL reference written out here.
#include "Game/Const/ConstItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Checks the colour functions of ConstItem against expected floats and against a separate
// reference for mixed dyes. RefMix reads the same dye records as the code under test, mixes them
// in double precision through RefHslToRgb and RefRgbToHsl, and builds an expected record. That
// record becomes floats through ConstColorFromRecord, and ExpectNear compares it with what
// ConstItemColorUnpack gives. The tests keep no state between them, but they do read the generated
// colour table.
constexpr double kPi = 3.14159265358979323846;

// The textbook HSL conversions, in double precision.
double RefHue(double p, double q, double t) {
    // One correction each way is enough, because the callers pass a hue of 0 to 1 shifted by at
    // most a third.
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

void RefHslToRgb(double h, double s, double l, double rgb[3]) {
    // Without saturation the hue has no meaning, so the lightness goes to all three channels.
    if (s == 0) {
        rgb[0] = rgb[1] = rgb[2] = l;
        return;
    }
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    rgb[0] = RefHue(p, q, h + 1.0 / 3);
    rgb[1] = RefHue(p, q, h);
    rgb[2] = RefHue(p, q, h - 1.0 / 3);
}

void RefRgbToHsl(const double rgb[3], double* h, double* s, double* l) {
    double max = std::max({rgb[0], rgb[1], rgb[2]}), min = std::min({rgb[0], rgb[1], rgb[2]});
    *l = (max + min) / 2;
    // Grey must leave here: d would be 0 and is a divisor below.
    if (max == min) {
        *h = *s = 0;
        return;
    }
    double d = max - min;
    *s = *l > 0.5 ? d / (2 - max - min) : d / (max + min);
    // The largest channel picks the third of the colour circle. When red leads and blue exceeds
    // green, 6 is added to keep the hue positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5, then 5.5 / 6 =
    // 0.917.
    if (max == rgb[0])
        *h = (rgb[1] - rgb[2]) / d + (rgb[1] < rgb[2] ? 6 : 0);
    else if (max == rgb[1])
        *h = (rgb[2] - rgb[0]) / d + 2;
    else
        *h = (rgb[0] - rgb[1]) / d + 4;
    *h /= 6;
}

int Byte(double v) {
    return std::clamp(int(std::lround(v)), 0, 255);
}

// The expected record of a mix of dyes, from the reference conversions.
ConstColorRecord RefMix(const unsigned dyes[], unsigned count, unsigned material) {
    // Sums the complements (255 - byte), so the integer division below rounds the average up:
    // bytes 10 and 11 give 245 + 244 = 489, 489 / 2 = 244, and 255 - 244 = 11.
    int rgbSum[3] = {0, 0, 0};
    unsigned sum0 = 0, sum1 = 0;
    for (unsigned i = 0; i < count; ++i) {
        const ConstColorRecord* r = ConstItemGetColorRecord(dyes[i], material);
        double rgb[3];
        // Saturation byte 64 already means full, hence the cap at 1. The lightness byte covers
        // just the middle half, 0.25 to 0.75.
        RefHslToRgb(r->b[2] / 255.0, std::min(r->b[3] / 64.0, 1.0), r->b[4] / 510.0 + 0.25, rgb);
        for (int c = 0; c < 3; ++c)
            rgbSum[c] += 255 - Byte(rgb[c] * 255);
        sum0 += r->b[0];
        sum1 += r->b[1];
    }
    double average[3];
    for (int c = 0; c < 3; ++c)
        average[c] = (255 - rgbSum[c] / int(count)) / 255.0;
    double h, s, l;
    RefRgbToHsl(average, &h, &s, &l);
    ConstColorRecord out;
    out.b[0] = uint8_t(sum0 / count);
    out.b[1] = uint8_t(10 + sum1 / count);
    out.b[2] = uint8_t(Byte(h * 255));
    out.b[3] = uint8_t(Byte((s + 0.1) * 255 / 4));
    out.b[4] = uint8_t(Byte(l * 255));
    return out;
}

// One byte's step of each float, the tolerance of a rounding that lands on
// the other side of a half.
const float kByteStep[5] = {1.0f / 255, 1.0f / 64, float(kPi / 128), 1.0f / 64, 1.0f / 128};

// The tolerance is one step of the source byte for each float, plus one percent for float error.
void ExpectNear(const ConstColorAdjust& got, const ConstColorAdjust& want) {
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(got.v[i], want.v[i], kByteStep[i] * 1.01f) << "float " << i;
}

TEST(ConstColor, RecordToFloats) {
    ConstColorAdjust out;
    // The neutral record: each byte sits where its float leaves a colour unchanged.
    ConstColorFromRecord({{128, 64, 0, 64, 128}}, &out);
    EXPECT_FLOAT_EQ(out.v[0], 0.0f);
    EXPECT_FLOAT_EQ(out.v[1], 1.0f);
    EXPECT_FLOAT_EQ(out.v[2], 0.0f);
    EXPECT_FLOAT_EQ(out.v[3], 1.0f);
    EXPECT_FLOAT_EQ(out.v[4], 1.0f);
    ConstColorFromRecord({{255, 128, 64, 32, 255}}, &out);
    EXPECT_FLOAT_EQ(out.v[0], 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(out.v[1], 2.0f);
    EXPECT_NEAR(out.v[2], kPi / 2, 1e-6);
    EXPECT_FLOAT_EQ(out.v[3], 0.5f);
    float bytes[3];
    // Hue -25 is taken as 75 hundredths of a turn, about 4.712 radians.
    ConstColorAdjustFromBytes(-25, 10, -50, bytes);
    EXPECT_NEAR(bytes[0], 75 * 2 * kPi / 100, 1e-5);
    EXPECT_FLOAT_EQ(bytes[1], 1.1f);
    EXPECT_FLOAT_EQ(bytes[2], 0.5f);
}

TEST(ConstColor, OldEncoding) {
    ConstColorAdjust out;
    // 57400 splits into the fields 3, 2, 0, 14 and 0. Field 14 gives 14 * 2.214 / 31 = 0.99987,
    // not exactly 1, hence the wide tolerance.
    ASSERT_TRUE(ConstItemColorUnpack(57400, 0, 3, &out));
    const float identity[5] = {0, 1, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(out.v[i], identity[i], 1e-3) << i;
    ASSERT_TRUE(ConstItemColorUnpack(0xFFFF, 0, 3, &out));
    EXPECT_NEAR(out.v[0], 0.0f, 1e-6);
    EXPECT_NEAR(out.v[1], 1.25f, 1e-6);
    EXPECT_NEAR(out.v[2], 6.28319f, 1e-5);
    EXPECT_NEAR(out.v[3], 2.214f, 1e-5);
    EXPECT_NEAR(out.v[4], 1.3f, 1e-6);
    ASSERT_TRUE(ConstItemColorUnpack(0, 0, 3, &out));
    EXPECT_NEAR(out.v[0], -0.25f, 1e-6);
    EXPECT_NEAR(out.v[1], 0.5f, 1e-6);
    EXPECT_TRUE(ConstItemColorIsIdentity(57400, 0));
    EXPECT_FALSE(ConstItemColorIsIdentity(0, 0));
    // The same packed 0 is the identity or not depending on the flag.
    EXPECT_TRUE(ConstItemColorIsIdentity(0, ITEM_FLAG_NEW_COLOR));
}

TEST(ConstColor, NewEncodingSingleDye) {
    ConstColorAdjust out, want;
    // Starts at 1 because a packed 0 is the identity, which is refused.
    for (unsigned dye = 1; dye < ITEM_COLORS; ++dye) {
        ASSERT_TRUE(ConstItemColorUnpack(dye, ITEM_FLAG_NEW_COLOR, 7, &out));
        ConstColorFromRecord(*ConstItemGetColorRecord(dye, 7), &want);
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(out.v[i], want.v[i]);
    }
    // A material beyond the table is material 1.
    ConstItemColorUnpack(5, ITEM_FLAG_NEW_COLOR, 200, &out);
    ConstColorFromRecord(*ConstItemGetColorRecord(5, 1), &want);
    EXPECT_FLOAT_EQ(out.v[2], want.v[2]);
    // The identity and values naming no dye are refused.
    EXPECT_FALSE(ConstItemColorUnpack(0, ITEM_FLAG_NEW_COLOR, 7, &out));
    // 0xEE0 is above 15, so its digits are searched for dyes and none is found; 14 on the next
    // line fails earlier, as a single dye out of range.
    EXPECT_FALSE(ConstItemColorUnpack(0xEE0, ITEM_FLAG_NEW_COLOR, 7, &out));
    EXPECT_FALSE(ConstItemColorUnpack(14, ITEM_FLAG_NEW_COLOR, 7, &out));
}

TEST(ConstColor, MixedDyesMatchReference) {
    // Dyes are listed from the lowest hex digit up. The cases cover skipped digits (0, E and F),
    // repeated dyes, and a value with more than four digits, of which the first four dyes count.
    const struct {
        uint32_t packed;
        unsigned dyes[4];
        unsigned count;
    } cases[] = {
        {0x12, {2, 1}, 2}, {0xE2, {2}, 1}, {0x3456, {6, 5, 4, 3}, 4}, {0xDDDD, {13, 13, 13, 13}, 4},
        {0xF0A0, {10}, 1}, {0x21, {1, 2}, 2}, {0x1234567, {7, 6, 5, 4}, 4},
    };
    for (unsigned material = 0; material < ITEM_MATERIALS; material += 7) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.packed << std::dec << " material " << material);
            ConstColorAdjust got, want;
            ASSERT_TRUE(ConstItemColorUnpack(c.packed, ITEM_FLAG_NEW_COLOR, material, &got));
            ConstColorFromRecord(RefMix(c.dyes, c.count, material), &want);
            ExpectNear(got, want);
        }
    }
    // One dye through the mixing path is not the dye itself.
    ConstColorAdjust mixed, single;
    ConstItemColorUnpack(0xE2, ITEM_FLAG_NEW_COLOR, 3, &mixed);
    ConstItemColorUnpack(2, ITEM_FLAG_NEW_COLOR, 3, &single);
    // Contrast is compared because it bypasses the RGB round trip, so the 10 added to its byte
    // shows up exactly as 10 / 64.
    EXPECT_NEAR(mixed.v[1], single.v[1] + 10.0f / 64, 1e-6);
}

}  // namespace
