// The OpenAL device rendered through OpenAL-soft's loopback device: what
// each operation does is heard in the mixed left and right channels.
#include "Engine/Sound/OpenAL/OpenALDev.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kRate = 44100;
const WAVEFORMATEX kMono = SndMakePcmFormat(1, kRate, 16);

// At 441 Hz and kRate one period is exactly 100 frames, so even a render of 1000 frames holds ten
// full periods and reaches the tone's peak.
std::vector<int16_t> Sine(unsigned frames, float amplitude = 12000.0f) {
    std::vector<int16_t> samples(frames);
    for (unsigned i = 0; i < frames; ++i)
        samples[i] = int16_t(amplitude * std::sin(2.0 * M_PI * 441.0 * i / kRate));
    return samples;
}

// Left and right are sums of squared samples, not averages, so they grow with the number of
// frames; compare only renders of equal length.
struct Energy {
    double left = 0, right = 0, peak = 0;
};

struct OpenALDevTest : testing::Test {
    SndDevice* device = SndOpenALDevice();
    LogQueue* log = LogQueueCreate(0);

    void SetUp() override {
        // The rate must be set before Init, because Init is where the device chooses between
        // loopback and the default output.
        SndOpenALUseLoopback(kRate);
        ASSERT_TRUE(device->Init());
        device->Set3dFactors(1.5f, 0.3f, 40.0f, 480.0f);
        // Listener at the origin facing +y: the tests that place a source count on this unless
        // they turn the listener themselves.
        device->UpdateListener({0, 0, 0}, {0, 1, 0});
    }
    void TearDown() override {
        device->Shutdown();
        LogQueueDestroy(log);
    }
    // Rendering is also the tests' clock: the loopback device mixes only when asked, so a sound
    // advances by exactly the frames rendered and no test has to sleep.
    Energy Render(unsigned frames) {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_TRUE(SndOpenALRender(out.data(), frames));
        Energy energy;
        for (unsigned i = 0; i < frames; ++i) {
            energy.left += double(out[2 * i]) * out[2 * i];
            energy.right += double(out[2 * i + 1]) * out[2 * i + 1];
            energy.peak = std::max({energy.peak, double(std::fabs(out[2 * i])), double(std::fabs(out[2 * i + 1]))});
        }
        return energy;
    }
    SndDevSound* StaticSine(unsigned frames) {
        const auto samples = Sine(frames);
        // The samples are freed when this returns, so the sound must not need them after
        // CreateSound. The size is in bytes, two for each 16-bit mono frame.
        return device->CreateSound(0, kMono, uint32_t(samples.size() * 2), samples.data());
    }
    // For tests that look at single frames: frame n has its left sample at 2 * n and its right one
    // at 2 * n + 1.
    std::vector<float> RenderRaw(unsigned frames) {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_TRUE(SndOpenALRender(out.data(), frames));
        return out;
    }
};

TEST_F(OpenALDevTest, PanPutsTheEnergyLeftCentreAndRight) {
    struct Case {
        float pan;
        int side;  // -1 left, 0 centre, 1 right
    };
    const Case kCases[] = {{-1.0f, -1}, {0.0f, 0}, {1.0f, 1}};
    for (const Case& c : kCases) {
        SndDevSound* sound = StaticSine(kRate);
        SndPlayParams params;
        params.flags = SND_DEV_FLAG_PAN;
        params.pan = c.pan;
        device->Play(params, kMono, sound);
        const Energy e = Render(4410);
        // Rules out a silent render first; with both sums at zero the centre case would divide
        // zero by zero.
        ASSERT_GT(e.left + e.right, 1.0) << c.pan;
        if (c.side < 0)
            EXPECT_GT(e.left, 2.0 * e.right) << c.pan;
        else if (c.side > 0)
            EXPECT_GT(e.right, 2.0 * e.left) << c.pan;
        else
            EXPECT_NEAR(e.left / (e.left + e.right), 0.5, 0.05);
        device->ReleaseSound(sound);
    }
}

TEST_F(OpenALDevTest, MinusTenThousandMillibelsIsSilent) {
    SndDevSound* loud = StaticSine(kRate);
    device->Play(SndPlayParams{}, kMono, loud);
    // An unattenuated run gives the reference, so the limit below does not depend on the mixer's
    // own gain.
    const double full = Render(4410).peak;
    device->ReleaseSound(loud);
    ASSERT_GT(full, 0.1);
    for (int32_t mb : {-10000, -12000}) {
        SndDevSound* sound = StaticSine(kRate);
        SndPlayParams params;
        params.deviceVolume = mb;
        device->Play(params, kMono, sound);
        // Millibels are hundredths of a decibel, so the amplitude factor is 10^(mb / 2000): -10000
        // gives 1e-5 and -12000 gives 1e-6. The limit of 2e-5 leaves a factor of two above the
        // louder case.
        EXPECT_LT(Render(4410).peak, full * 2e-5) << mb;
        device->ReleaseSound(sound);
    }
}

TEST_F(OpenALDevTest, ThreeDSourceToTheRightIsHeardOnTheRight) {
    struct Case {
        MathVec3 facing;
        MathVec3 position;
        bool right;
    };
    // Facing +y, +x is to the right; turned to face -y, it is to the left.
    const Case kCases[] = {{{0, 1, 0}, {200, 0, 0}, true},
                           {{0, 1, 0}, {-200, 0, 0}, false},
                           {{0, -1, 0}, {200, 0, 0}, false},
                           {{1, 0, 0}, {0, -200, 0}, true}};
    // Right is the facing turned a quarter clockwise in the x/y plane: facing (1, 0, 0) has its
    // right at (0, -1, 0), which is why the last case expects a source at y = -200 on the right.
    for (const Case& c : kCases) {
        device->UpdateListener({0, 0, 0}, c.facing);
        SndDevSound* sound = StaticSine(kRate);
        SndPlayParams params;
        params.flags = SND_DEV_FLAG_3D;
        params.position = c.position;
        device->Play(params, kMono, sound);
        const Energy e = Render(4410);
        if (c.right)
            EXPECT_GT(e.right, 2.0 * e.left) << c.position.x << "," << c.position.y;
        else
            EXPECT_GT(e.left, 2.0 * e.right) << c.position.x << "," << c.position.y;
        device->ReleaseSound(sound);
    }
}

TEST_F(OpenALDevTest, WrappedWriteQueuesTwoBuffersInRingOrder) {
    const uint32_t ring = 8820;  // 100 ms
    SndDevSound* stream = device->CreateSound(SND_DEV_FLAG_STREAMING, kMono, ring, nullptr);
    ASSERT_NE(stream, nullptr);
    void *part1, *part2;
    uint32_t length1, length2;
    // The ring has 820 bytes left after offset 8000, so the lock splits: 820 bytes at the end and
    // the other 1180 from the start.
    ASSERT_TRUE(device->Lock(stream, 8000, 2000, &part1, &length1, &part2, &length2));
    EXPECT_EQ(length1, 820u);
    EXPECT_EQ(length2, 1180u);
    // The ring's end holds a positive level, its start a negative one.
    std::vector<int16_t> high(length1 / 2, 16000), low(length2 / 2, -16000);
    std::memcpy(part1, high.data(), length1);
    std::memcpy(part2, low.data(), length2);
    device->Unlock(stream, part1, length1, part2, length2, 2000);
    // Each part of the wrapped write becomes a buffer of its own, because the two are not adjacent
    // in memory.
    EXPECT_EQ(SndOpenALPoolInUse(), 2u);
    device->Play(SndPlayParams{}, kMono, stream);
    const std::vector<float> out = RenderRaw(1000);
    // 410 frames of the first part, then 590 of the second.
    EXPECT_GT(out[2 * 200], 0.2f);
    // The seam lies at frame 820 / 2 = 410. Frames 400 and 420 stand ten to either side, so a
    // blurred edge does not matter, while parts queued in the wrong order would flip the signs.
    EXPECT_GT(out[2 * 400], 0.2f);
    EXPECT_LT(out[2 * 420], -0.2f);
    EXPECT_LT(out[2 * 990], -0.2f);
    device->ReleaseSound(stream);
    // Releasing a stream has to hand back its queued buffers too, or the pool would grow with each
    // stream played.
    EXPECT_EQ(SndOpenALPoolInUse(), 0u);
}

TEST_F(OpenALDevTest, StarvedStreamResumesOnTheNextUnlock) {
    const uint32_t ring = 8820;
    SndDevSound* stream = device->CreateSound(SND_DEV_FLAG_STREAMING, kMono, ring, nullptr);
    const auto tone = Sine(ring / 2);
    uint32_t position = 0;
    // Writes at a running ring position, as a decoder would. The tone is as long as the ring, so
    // ring offset and tone offset are the same and a wrapped part starts again at the tone's first
    // sample.
    auto write = [&](uint32_t bytes) {
        void *part1, *part2;
        uint32_t length1, length2;
        ASSERT_TRUE(device->Lock(stream, position, bytes, &part1, &length1, &part2, &length2));
        std::memcpy(part1, reinterpret_cast<const uint8_t*>(tone.data()) + position, length1);
        if (part2)
            std::memcpy(part2, tone.data(), length2);
        device->Unlock(stream, part1, length1, part2, length2, bytes);
        position = (position + bytes) % ring;
    };
    write(400);  // 200 frames
    device->Play(SndPlayParams{}, kMono, stream);
    EXPECT_TRUE(device->IsPlaying(stream));
    // Only 200 frames are queued, so the other 800 of this render are silence and the source stops
    // by itself.
    Render(1000);
    EXPECT_FALSE(device->IsPlaying(stream));  // the queue ran dry
    // No second Play is made: the Unlock inside this write must restart the starved stream.
    write(4000);
    EXPECT_TRUE(device->IsPlaying(stream));
    EXPECT_GT(Render(1000).peak, 0.1);
    // The playing position counts the finished buffers, in ring bytes.
    uint32_t bytePosition = 0;
    ASSERT_TRUE(device->GetPosition(stream, &bytePosition));
    // The first write's 400 bytes are done, and the 1000 frames rendered since the restart are
    // 2000 bytes of the second write. The 800 silent frames count for nothing, giving 2400.
    EXPECT_EQ(bytePosition, (400u + 2000u) % ring);
    // Once told its data has ended, a dry stream stays stopped.
    device->EndLoop(stream);
    // 1000 frames of the second write remain, so 2000 frames run the queue dry again, this time
    // after EndLoop.
    Render(2000);
    write(400);
    EXPECT_FALSE(device->IsPlaying(stream));
    device->ReleaseSound(stream);
}

TEST_F(OpenALDevTest, PoolBuffersAreReusedAndZeroWritesQueueNothing) {
    const uint32_t ring = 4410;
    SndDevSound* first = device->CreateSound(SND_DEV_FLAG_STREAMING, kMono, ring, nullptr);
    void *part1, *part2;
    uint32_t length1, length2;
    ASSERT_TRUE(device->Lock(first, 0, 1000, &part1, &length1, &part2, &length2));
    std::memset(part1, 0, length1);
    device->Unlock(first, part1, length1, part2, length2, 1000);
    ASSERT_TRUE(device->Lock(first, 1000, 1000, &part1, &length1, &part2, &length2));
    // The lock asked for 1000 bytes but the last argument says none were written; that argument
    // decides whether a buffer is queued, so the count stays at one.
    device->Unlock(first, part1, length1, part2, length2, 0);
    EXPECT_EQ(SndOpenALPoolInUse(), 1u);
    const unsigned created = SndOpenALPoolBuffers();
    device->ReleaseSound(first);
    SndDevSound* second = device->CreateSound(SND_DEV_FLAG_STREAMING, kMono, ring, nullptr);
    ASSERT_TRUE(device->Lock(second, 0, 1000, &part1, &length1, &part2, &length2));
    std::memset(part1, 0, length1);
    device->Unlock(second, part1, length1, part2, length2, 1000);
    // The second stream's write is served by a buffer the first gave back; the number of OpenAL
    // buffers made must not rise.
    EXPECT_EQ(SndOpenALPoolBuffers(), created);
    device->ReleaseSound(second);
}

TEST_F(OpenALDevTest, UnsupportedFormatsFailWithTheirMessage) {
    const uint8_t data[64] = {};
    WAVEFORMATEX three = SndMakePcmFormat(3, kRate, 16);
    WAVEFORMATEX wide = SndMakePcmFormat(2, kRate, 24);
    EXPECT_EQ(device->CreateSound(0, three, sizeof data, data), nullptr);
    EXPECT_EQ(device->CreateSound(0, wide, sizeof data, data), nullptr);
    // Exactly one line per refused sound, in call order; the texts are compared whole, so
    // rewording a message breaks this test.
    const auto lines = TestLogTake(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "COpenALDevice::CreateSound() failed (unsupported channel count 3)");
    EXPECT_EQ(lines[1], "COpenALDevice::CreateSound() failed (unsupported bitrate 24)");
}

TEST_F(OpenALDevTest, DuplicatingAStreamIsAProgrammingError) {
    SndDevSound* stream = device->CreateSound(SND_DEV_FLAG_STREAMING, kMono, 4410, nullptr);
    // The death test runs the call in a child process, so the stream in this process is untouched
    // and still has to be released.
    EXPECT_DEATH(device->DuplicateSound(stream), "BUFFER_TYPE_STATIC");
    device->ReleaseSound(stream);
}

TEST_F(OpenALDevTest, DuplicatesShareTheBufferAndPlayApart) {
    SndDevSound* sound = StaticSine(kRate / 10);
    SndDevSound* copy = device->DuplicateSound(sound);
    ASSERT_NE(copy, nullptr);
    device->Play(SndPlayParams{}, kMono, copy);
    EXPECT_TRUE(device->IsPlaying(copy));
    EXPECT_FALSE(device->IsPlaying(sound));
    device->ReleaseSound(sound);  // the copy keeps the buffer
    EXPECT_GT(Render(1000).peak, 0.1);
    // The copy is 4410 frames long and 1000 have been played, so another 4410 surely run past its
    // end.
    Render(kRate / 10);
    EXPECT_FALSE(device->IsPlaying(copy));
    device->ReleaseSound(copy);
}

TEST_F(OpenALDevTest, EnvironmentLayerSetsReverbAndOcclusion) {
    ASSERT_GE(device->GetEaxLevel(), 3u);
    device->SetEnvironment(SndDefaultEnvironment());
    // Plays the tone straight ahead of the listener with the given direct level and returns the
    // left channel's energy; the source is centred, so one channel is enough.
    auto open = [&](int32_t direct) {
        SndDevSound* sound = StaticSine(kRate);
        SndPlayParams params;
        params.flags = SND_DEV_FLAG_3D;
        params.position = {0, 100, 0};
        device->Play(params, kMono, sound);
        SndSoundEnvironment env = SndDefaultSoundEnvironment();
        env.direct = direct;
        // Turns the room's share down by 100 dB, so that only the direct path is measured and
        // reverb cannot hide the occlusion.
        env.room = -10000;
        device->SetSoundEnvironment(sound, env);
        const double energy = Render(4410).left;
        device->ReleaseSound(sound);
        return energy;
    };
    const double clear = open(0);
    const double occluded = open(-2000);  // a tenth of the amplitude
    // Energy goes with the square of the amplitude: a tenth of the amplitude is 0.1 * 0.1 = 0.01
    // of the energy.
    EXPECT_NEAR(occluded / clear, 0.01, 0.005);
    EXPECT_TRUE(TestLogTake(log).empty());
}

}  // namespace

namespace {

// The decode thread fills a stream while the game thread plays, releases
// and makes other sounds and streams: the pool and counters stay whole.
TEST_F(OpenALDevTest, DecodeThreadLockAgainstGameThreadRelease) {
    const uint32_t ring = 8820;
    SndDevSound* stream = device->CreateSound(SND_DEV_FLAG_STREAMING, kMono, ring, nullptr);
    device->Play(SndPlayParams{}, kMono, stream);
    std::atomic<bool> stop{false};
    std::thread decoder([&] {
        uint32_t position = 0;
        for (int i = 0; i < 400 && !stop; ++i) {
            void *part1, *part2;
            uint32_t length1, length2;
            // A failed lock uses up one of the 400 passes but leaves the position alone, so the
            // next pass tries the same place.
            if (!device->Lock(stream, position, 1000, &part1, &length1, &part2, &length2))
                continue;
            std::memset(part1, 0, length1);
            if (part2)
                std::memset(part2, 0, length2);
            device->Unlock(stream, part1, length1, part2, length2, 1000);
            uint32_t playing = 0;
            device->GetPosition(stream, &playing);
            // 8820 is not a multiple of 1000, so the ninth write, at 8000, wraps into parts of 820
            // and 180 bytes and the two-part path runs under contention as well.
            position = (position + 1000) % ring;
        }
    });
    for (int i = 0; i < 200; ++i) {
        SndDevSound* other = device->CreateSound(SND_DEV_FLAG_STREAMING, kMono, ring, nullptr);
        void *part1, *part2;
        uint32_t length1, length2;
        ASSERT_TRUE(device->Lock(other, 0, 500, &part1, &length1, &part2, &length2));
        std::memset(part1, 0, length1);
        device->Unlock(other, part1, length1, part2, length2, 500);
        device->Play(SndPlayParams{}, kMono, other);
        device->ReleaseSound(other);
        SndDevSound* once = StaticSine(441);
        device->Play(SndPlayParams{}, kMono, once);
        device->SetVolume(once, -600);
        device->ReleaseSound(once);
        // Keeps the mix moving, so that the decoder's stream plays while the pool is in use from
        // both threads.
        Render(64);
    }
    stop = true;
    // The decoder uses the stream until it ends, so it must be joined before the stream is
    // released.
    decoder.join();
    device->ReleaseSound(stream);
    EXPECT_EQ(SndOpenALPoolInUse(), 0u);
    EXPECT_EQ(device->GetSoundsInUse(), 0u);
}

}  // namespace
