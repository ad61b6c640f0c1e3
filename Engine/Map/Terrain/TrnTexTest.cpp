// The texture manager's light parameters.
#include "Engine/Map/Terrain/TrnTex.h"

#include <gtest/gtest.h>

namespace {

TEST(TrnTex, ShadowColourIsDimmedAndPackedInBothHalves) {
    struct Case {
        uint32_t bgr;
        uint16_t c565;
    };
    const Case kCases[] = {
        {0xFFFFFF, 5 << 11 | 9 << 5 | 5},  // scaled to 38 each
        {0x141414, 2 << 11 | 5 << 5 | 2},  // dark enough to keep
        {0xFF0000, 5 << 11},
        {0x000000, 0},
    };
    for (const Case& c : kCases) {
        TrnTexMgr tex;
        TrnTexInit(&tex);
        TrnTexSetShadowColorRgb(&tex, c.bgr);
        EXPECT_EQ(tex.shadowColor, uint32_t(c.c565) << 16 | c.c565) << std::hex << c.bgr;
    }
}

}  // namespace
