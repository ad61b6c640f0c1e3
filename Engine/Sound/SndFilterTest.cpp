// The sound level filter: silence, a slow bounded rise on a loud square wave,
// and reads that stop at the data analysed.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Sound/SndFilter.h"

namespace {

struct FilterDeleter {
    void operator()(SndFilter* f) const { f->Release(); }
};
using FilterPtr = std::unique_ptr<SndFilter, FilterDeleter>;

FilterPtr MakeFilter(uint32_t ring) {
    FilterPtr filter(SndCreateFilter(0));
    filter->SetFormat(SndMakePcmFormat(1, 8000, 16), ring);
    return filter;
}

TEST(SndFilterTest, SilenceStaysAtZero) {
    FilterPtr filter = MakeFilter(4000);
    const std::vector<int16_t> silence(16000, 0);
    filter->Analyse(uint32_t(silence.size() * 2), silence.data());
    filter->SetReadStep(10);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(filter->GetLevel(), 0.0f);
}

TEST(SndFilterTest, LoudSquareRisesSlowlyAndStaysBelowTheCap) {
    FilterPtr filter = MakeFilter(1000);
    std::vector<int16_t> square(8);  // one block at 8 kHz
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = i % 2 ? 32767 : -32768;
    filter->SetReadStep(0);  // read the current level
    float previous = 0.0f, velocity = 0.0f;
    int blocksToCap = -1;
    for (int block = 0; block < 400; ++block) {
        filter->Analyse(uint32_t(square.size() * 2), square.data());
        const float level = filter->GetLevel();
        const float v = level - previous;
        EXPECT_LE(v - velocity, 0.00009f + 1e-6f) << block;  // the velocity grows by at most 0.00009
        EXPECT_LE(level, SND_FILTER_MAX_LEVEL);
        if (blocksToCap < 0 && level == SND_FILTER_MAX_LEVEL)
            blocksToCap = block;
        velocity = level == SND_FILTER_MAX_LEVEL ? 0.0f : v;
        previous = level;
    }
    EXPECT_GT(blocksToCap, 50);
}

TEST(SndFilterTest, ReadsStopAtTheWriteIndex) {
    FilterPtr filter = MakeFilter(1000);
    const std::vector<int16_t> loud(8 * 300, 20000);  // 300 blocks of 8 values
    filter->Analyse(uint32_t(loud.size() * 2), loud.data());
    filter->SetReadStep(50);
    EXPECT_GT(filter->GetLevel(), 0.0f);  // entry 200
    EXPECT_GT(filter->GetLevel(), 0.0f);  // entry 250; the step stops at 299
    EXPECT_EQ(filter->GetLevel(), 0.0f);
    EXPECT_EQ(filter->GetLevel(), 0.0f);
    filter->SetReadStep(0);
    EXPECT_GT(filter->GetLevel(), 0.0f);  // no step: the current level
}

}  // namespace
