// The front door on the OpenAL device (OpenAL-soft's loopback output).
#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Sound/OpenAL/OpenALDev.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndPcm.h"
#include "Engine/Sound/SndTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each kind goes through a full cycle of init, play, render and shutdown, so a kind that left
// state behind would disturb the next one.
TEST(SndOpenALSystem, WindowsOnlyKindsRunOnOpenALAndPlay) {
    for (uint32_t kind : {SND_DEVICE_DSOUND, SND_DEVICE_FMOD, SND_DEVICE_DEFAULT, SND_DEVICE_OPENAL}) {
        LogQueue* log = LogQueueCreate(0);
        // Has to come before SndInit, which opens the device; the rendered samples can then be
        // read back without sound hardware.
        SndOpenALUseLoopback(44100);
        SndSetDeviceKind(kind);
        SndInit(1);
        ASSERT_FALSE(SndIsOff()) << kind;
        const auto lines = TestLogTake(log);
        unsigned notes = 0;
        for (const auto& line : lines)
            notes += line.find("OpenAL is used") != std::string::npos;
        // The two kinds that OpenAL stands in for must log exactly one note, and the other two
        // none.
        EXPECT_EQ(notes, kind == SND_DEVICE_DSOUND || kind == SND_DEVICE_FMOD ? 1u : 0u) << kind;
        const auto pcm = SndTestPcm(500);
        SndPcmRegister(u"tone", SndMakePcmFormat(1, 44100, 16), pcm.data(), uint32_t(pcm.size()));
        HSound sound = SndPlay(u"tone", SND_TYPE_INTERFACE);
        EXPECT_TRUE(SndIsPlaying(sound));
        // Room for 2048 stereo frames, two floats each.
        std::vector<float> out(2 * 2048);
        ASSERT_TRUE(SndOpenALRender(out.data(), 2048));
        float peak = 0;
        for (float v : out)
            peak = std::max(peak, std::fabs(v));
        // Any sample above 1% of full scale proves that the tone reached the output.
        EXPECT_GT(peak, 0.01f) << kind;
        SndStop(sound, 0);
        SndShutdown();
        SndPcmClear();
        LogQueueDestroy(log);
    }
}

}  // namespace
