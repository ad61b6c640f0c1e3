// Value codes of compact model files against the content kit's encoders and
// the rotation conventions against Eigen.
#include "Engine/Model/MdlCodec.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Tools/Content/ContentModelCodec.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Each test gets a log queue of its own, so the lines a failed decode writes can be taken and
// checked without those of the test before.
class MdlCodecTest : public testing::Test {
protected:
    void SetUp() override { m_log = LogQueueCreate(0); }
    void TearDown() override { LogQueueDestroy(m_log); }
    LogQueue* m_log = nullptr;
};

TEST_F(MdlCodecTest, DeltaOfDeltaTimesCodeTheDocumentedExample) {
    std::vector<uint8_t> code;
    // Counted from 0, the steps between the times are 0, 10, 10 and 20, and the changes of those
    // steps are 0, 10, 0 and 10. Each change is small enough for one byte.
    ASSERT_TRUE(ContentEncodeDeltaDeltaTimes({0, 10, 20, 40}, &code));
    // +0, +10, +0, +10: additions carry the sign bit.
    EXPECT_EQ(code, (std::vector<uint8_t>{0x40, 0x4A, 0x40, 0x4A}));
    uint32_t times[4];
    const uint8_t* p = code.data();
    ASSERT_TRUE(ExpandUnsignedDeltaDeltaVLEToDword(times, &p, code.data() + code.size(), 4));
    // The decoder moves p past what it read; ending exactly at the end shows that it took the
    // whole code and nothing beyond.
    EXPECT_EQ(p, code.data() + code.size());
    EXPECT_EQ(std::vector<uint32_t>(times, times + 4), (std::vector<uint32_t>{0, 10, 20, 40}));
}

TEST_F(MdlCodecTest, DeltaOfDeltaTimesRoundTripAndRefuseGoingBack) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint32_t> times;
        uint32_t t = rng() % 100;
        for (int i = 0, n = int(rng() % 20) + 1; i < n; ++i) {
            // Shifting by 0 to 31 bits spreads the steps over all magnitudes, so short and long
            // codes both occur.
            const int shift = int(rng() % 32);
            // The modulus keeps t from wrapping, since the decoder refuses times that go back.
            // With t 5 below UINT32_MAX the step is 0 to 4; at UINT32_MAX the divisor becomes 1
            // and the step 0.
            t += uint32_t(rng() >> shift) % (UINT32_MAX - t > 0 ? UINT32_MAX - t : 1);
            times.push_back(t);
        }
        std::vector<uint8_t> code;
        ASSERT_TRUE(ContentEncodeDeltaDeltaTimes(times, &code));
        std::vector<uint32_t> back(times.size());
        const uint8_t* p = code.data();
        ASSERT_TRUE(ExpandUnsignedDeltaDeltaVLEToDword(back.data(), &p, code.data() + code.size(), uint32_t(back.size())));
        EXPECT_EQ(back, times);
    }
    // 0, 10, then a code of -21 would make 20 - 21 + 10 < 10.
    const uint8_t going[] = {0x40, 0x4A, 0x15};
    uint32_t out[3];
    const uint8_t* p = going;
    // 0x15 lacks the 0x40 bit and so subtracts 21: the step of 10 becomes -11, and the third time
    // would be -1.
    EXPECT_FALSE(ExpandUnsignedDeltaDeltaVLEToDword(out, &p, going + 3, 3));
    const auto lines = TestLogTake(m_log);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("parse error lvl(5)"), std::string::npos);
}

TEST_F(MdlCodecTest, MalformedCodesGiveTheirLevels) {
    struct Case {
        std::vector<uint8_t> code;
        // True runs the signed word decoder, false the time decoder.
        bool word;
        const char* message;  // null: no message
    };
    // A code cut short fails at a level that grows with the bytes present. The last row of each
    // decoder has its final byte but too large a value: with six value bits in the first byte and
    // seven in each later one, 0x08 in the third byte is bit 16 of a word, and 0x20 in the fifth
    // is bit 32 of a dword.
    const Case kCases[] = {
        {{}, true, "ExpandSignedDeltaVLEToWord() parse error lvl(0)"},
        {{0x80}, true, "ExpandSignedDeltaVLEToWord() parse error lvl(1)"},
        {{0x80, 0x80}, true, "ExpandSignedDeltaVLEToWord() parse error lvl(2)"},
        {{0x80, 0x80, 0x08}, true, "ExpandSignedDeltaVLEToWord() parse error lvl(3)"},
        {{}, false, nullptr},
        {{0xC0}, false, "ExpandUnsignedDeltaDeltaVLEToDword() parse error lvl(0)"},
        {{0xC0, 0x80}, false, "ExpandUnsignedDeltaDeltaVLEToDword() parse error lvl(1)"},
        {{0xC0, 0x80, 0x80}, false, "ExpandUnsignedDeltaDeltaVLEToDword() parse error lvl(2)"},
        {{0xC0, 0x80, 0x80, 0x80}, false, "ExpandUnsignedDeltaDeltaVLEToDword() parse error lvl(3)"},
        {{0xC0, 0x80, 0x80, 0x80, 0x20}, false, "ExpandUnsignedDeltaDeltaVLEToDword() parse error lvl(4)"},
    };
    for (const Case& c : kCases) {
        const uint8_t* p = c.code.data();
        if (c.word) {
            uint16_t w;
            EXPECT_FALSE(ExpandSignedDeltaVLEToWord(&p, c.code.data() + c.code.size(), &w, 0));
        } else {
            uint32_t t;
            EXPECT_FALSE(ExpandUnsignedDeltaDeltaVLEToDword(&t, &p, c.code.data() + c.code.size(), 1));
        }
        // Taking the lines also empties the queue, which the count of exactly one line in the next
        // case relies on.
        const auto lines = TestLogTake(m_log);
        if (c.message) {
            ASSERT_EQ(lines.size(), 1u) << c.message;
            EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(MdlCodecTest, AngleWordDeltasRoundTrip) {
    std::mt19937 rng(11);
    uint16_t previous = 0;
    for (int i = 0; i < 5000; ++i) {
        // The first ten words alternate between the two halves of the range (0, 0x8001, 2, 0x8003
        // and so on), so their differences lie near half the range, where the sign of a delta
        // turns.
        const uint16_t word = uint16_t(i < 10 ? 0x8000 * (i % 2) + i : rng());
        std::vector<uint8_t> code;
        ContentEncodeSignedDeltaWord(word, previous, &code);
        ASSERT_LE(code.size(), 3u);
        const uint8_t* p = code.data();
        uint16_t back = 0;
        ASSERT_TRUE(ExpandSignedDeltaVLEToWord(&p, code.data() + code.size(), &back, previous));
        EXPECT_EQ(back, word);
        EXPECT_EQ(p, code.data() + code.size());
        // Encoder and decoder must start from the same previous word, so it moves on only after
        // both have run.
        previous = word;
    }
}

TEST_F(MdlCodecTest, PackedVectorsDecodeTheDocumentedExamplesAndStayUnit) {
    MdlVec3 v = MdlUnpackVector(0, 0x3FFF);
    EXPECT_NEAR(v.x, -1.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    v = MdlUnpackVector(0x7FFF, 0x3FFF);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 1.0f, 1e-4f);
    // Only the y word differs from the case before, by 0x8000, and that alone turns z from 1 to
    // -1.
    v = MdlUnpackVector(0x7FFF, 0xBFFF);
    EXPECT_NEAR(v.z, -1.0f, 1e-4f);
    // Words outside the unit disc (the corners) are legal input and must
    // come out as unit vectors, not stop the program.
    for (uint32_t x : {0u, 0xFFFFu, 0x1234u})
        for (uint32_t y : {0u, 0x7FFFu, 0x8000u, 0xFFFFu}) {
            v = MdlUnpackVector(uint16_t(x), uint16_t(y));
            EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 1.0f, 1e-5f);
        }
    std::mt19937 rng(3);
    std::normal_distribution<float> normal;
    for (int i = 0; i < 2000; ++i) {
        const float d[3] = {normal(rng), normal(rng), normal(rng)};
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        uint16_t x16, y16;
        ContentPackVector(d, &x16, &y16);
        v = MdlUnpackVector(x16, y16);
        // d is not of unit length, so the division makes this the cosine of the angle between
        // input and result; 0.999 allows about 2.6 degrees.
        const float dot = (v.x * d[0] + v.y * d[1] + v.z * d[2]) / len;
        EXPECT_GT(dot, 0.999f);
    }
}

TEST_F(MdlCodecTest, AngleWordsGiveTheDocumentedIdentity) {
    // No word gives exactly zero: 32767 lies half a step below the middle of 0 to 65535, which
    // leaves -pi / 65535.
    EXPECT_NEAR(MdlAngleFromWord(32767), -3.14159265f / 65535.0f, 2e-6f);
    float q[4];
    MdlQuatFromAngleWords(32767, 32767, 32767, q);
    EXPECT_NEAR(q[0], 0.0f, 1e-4f);
    EXPECT_NEAR(q[1], 0.0f, 1e-4f);
    EXPECT_NEAR(q[2], 0.0f, 1e-4f);
    // q and -q are the same rotation, so the sign of w is left open.
    EXPECT_NEAR(std::fabs(q[3]), 1.0f, 1e-4f);
}

// Rx(a) * Ry(b) * Rz(c) of row vectors applies Rx first; for column vectors
// (Eigen) that is Rz(c) * Ry(b) * Rx(a) with the usual right-handed
// rotations.
TEST_F(MdlCodecTest, RotationKeysAgreeWithEigen) {
    std::mt19937 rng(5);
    for (int i = 0; i < 3000; ++i) {
        const uint16_t w[3] = {uint16_t(rng()), uint16_t(rng()), uint16_t(rng())};
        float q[4];
        MdlQuatFromAngleWords(w[0], w[1], w[2], q);
        const Eigen::Quaternionf ref = Eigen::AngleAxisf(MdlAngleFromWord(w[2]), Eigen::Vector3f::UnitZ()) *
                                       Eigen::AngleAxisf(MdlAngleFromWord(w[1]), Eigen::Vector3f::UnitY()) *
                                       Eigen::AngleAxisf(MdlAngleFromWord(w[0]), Eigen::Vector3f::UnitX());
        // The dot product of two unit quaternions is 1 or -1 exactly when they are the same
        // rotation. q holds x, y, z, w in that order.
        const float dot = q[0] * ref.x() + q[1] * ref.y() + q[2] * ref.z() + q[3] * ref.w();
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << w[0] << " " << w[1] << " " << w[2];
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-4f);
    }
}

}  // namespace
