// Sound file kinds: scripts, trim headers and the streaming decision.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Engine/Sound/Snd.h"
#include "Engine/Sound/SndFile.h"

namespace {

std::vector<uint8_t> Audio(uint32_t bytes, uint32_t startTrim, uint32_t endTrim, bool header) {
    std::vector<uint8_t> data(bytes, 0x55);
    if (header && bytes >= 11) {
        memcpy(data.data(), "AMP", 3);
        for (int i = 0; i < 4; ++i) {
            data[3 + i] = uint8_t(startTrim >> (8 * i));
            data[7 + i] = uint8_t(endTrim >> (8 * i));
        }
    }
    return data;
}

TEST(SndFileTest, TrimHeader) {
    const std::vector<uint8_t> data = Audio(100, 1152, 0x01020304, true);
    const SndTrims trims = SndReadTrims(data.data(), uint32_t(data.size()));
    EXPECT_EQ(trims.start, 1152u);
    EXPECT_EQ(trims.end, 0x01020304u);
    EXPECT_EQ(trims.audio, data.data() + 11);
    EXPECT_EQ(trims.audioBytes, 89u);

    // "AMP" in only 10 bytes is audio, not a header.
    std::vector<uint8_t> shortData = Audio(10, 0, 0, false);
    memcpy(shortData.data(), "AMP", 3);
    const SndTrims none = SndReadTrims(shortData.data(), 10);
    EXPECT_EQ(none.start, 0u);
    EXPECT_EQ(none.audio, shortData.data());
    EXPECT_EQ(none.audioBytes, 10u);
    EXPECT_EQ(SndReadTrims(nullptr, 0).audioBytes, 0u);
}

TEST(SndFileTest, StreamingDecision) {
    struct Case {
        uint32_t bytes;
        uint32_t startTrim, endTrim;
        uint32_t flags;
        bool streamed;
    };
    const Case cases[] = {
        {262144, 0, 0, 0, false},
        {262145, 0, 0, 0, true},
        {400 * 1024, 100, 0, SND_FLAG_LOOPING, false},  // trims must apply to every pass
        {400 * 1024, 0, 50, SND_FLAG_TIMED, false},
        {400 * 1024, 100, 0, 0, true},                  // a one-shot stream ignores its trims
        {400 * 1024, 0, 0, SND_FLAG_LOOPING, true},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> data = Audio(c.bytes, c.startTrim, c.endTrim, c.startTrim || c.endTrim);
        EXPECT_EQ(SndIsStreamable(data.data(), c.bytes, c.flags), c.streamed) << c.bytes << " " << c.flags;
    }
}

TEST(SndFileTest, TrimsClampToThePcmAndKeepWholeFrames) {
    const WAVEFORMATEX mono = SndMakePcmFormat(1, 22050, 16);
    const WAVEFORMATEX stereo = SndMakePcmFormat(2, 44100, 16);
    struct Case {
        const WAVEFORMATEX& format;
        uint32_t bytes, start, end;
        uint32_t offset, kept;
    };
    const Case cases[] = {
        {mono, 4608, 100, 50, 200, 4608 - 300},
        {mono, 4608, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
        {mono, 100, 25, 25, 0, 0},
        {stereo, 4608, 100, 50, 200, 4608 - 300},
        // Odd counts on stereo come down to whole frames: the channels stay
        // in place and the PCM stays a whole number of frames.
        {stereo, 4608, 1105, 1151, 2208, 4608 - 2208 - 2300},
        {stereo, 4608, 1, 1, 0, 4608},
    };
    for (const Case& c : cases) {
        uint32_t bytes = c.bytes;
        const uint32_t offset = SndApplyTrims(&bytes, c.start, c.end, c.format);
        EXPECT_EQ(bytes, c.kept) << c.start << " " << c.end;
        if (c.kept) {
            EXPECT_EQ(offset, c.offset) << c.start << " " << c.end;
        }
        EXPECT_EQ(bytes % c.format.nBlockAlign, 0u);
    }
}

TEST(SndFileTest, ScriptsAreContainersOfTypeEight) {
    std::vector<uint8_t> container = {'f', 'f', 'v', 'o', 8, 0, 0, 0};
    EXPECT_TRUE(SndIsScript(container.data(), uint32_t(container.size())));
    container[4] = 2;
    EXPECT_FALSE(SndIsScript(container.data(), uint32_t(container.size())));
    EXPECT_FALSE(SndIsScript(nullptr, 0));
}

}  // namespace
