// The map's time step from HM_MAP_STEP: what reads as a step and what not.
#include "Game/Main/Program/MainMapStep.h"

#include <gtest/gtest.h>

namespace {

TEST(MainMapStep, ReadsFiniteSecondsOfAtLeastZero) {
    struct Case {
        const char* text;
        bool read;
        float seconds;
    };
    const Case cases[] = {
        {"0", true, 0.0f},       {"0.05", true, 0.05f}, {"2", true, 2.0f},    {"", false, 0.0f},
        {nullptr, false, 0.0f},  {"-0.1", false, 0.0f}, {"abc", false, 0.0f}, {"0.1s", false, 0.0f},
        {"inf", false, 0.0f},    {"nan", false, 0.0f},
    };
    for (const Case& c : cases) {
        float seconds = -1.0f;
        EXPECT_EQ(MainMapStepParse(c.text, &seconds), c.read) << (c.text ? c.text : "(none)");
        if (c.read)
            EXPECT_FLOAT_EQ(seconds, c.seconds) << c.text;
        else
            EXPECT_EQ(seconds, -1.0f) << (c.text ? c.text : "(none)");
    }
}

}  // namespace
