#include "Game/Ui/PreGame/UiReconnectCountdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string Shown(const UiReconnectCountdown& c) {
    char16_t m[8], s[8];
    UiReconnectCountdownParts(c, m, s);
    return std::u16string(m) + u":" + s;
}

}  // namespace

TEST(UiReconnectCountdown, CountsThreeSecondsThenFinishes) {
    UiReconnectCountdown c;
    UiReconnectCountdownStart(&c);
    std::vector<std::u16string> shown = {Shown(c)};
    UiReconnectTick tick = UiReconnectTick::Unchanged;
    unsigned frames = 0;
    while (tick != UiReconnectTick::Finished && frames < 1000) {
        tick = UiReconnectCountdownStep(&c, 0.1f);
        ++frames;
        if (tick == UiReconnectTick::TextChanged)
            shown.push_back(Shown(c));
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"00:03", u"00:02", u"00:01"}));
    EXPECT_GE(frames, 29u);
    EXPECT_LE(frames, 31u);
}

TEST(UiReconnectCountdown, ALateTickFinishesAtOnce) {
    UiReconnectCountdown c;
    UiReconnectCountdownStart(&c);
    EXPECT_EQ(UiReconnectCountdownStep(&c, 0.5f), UiReconnectTick::Unchanged);
    EXPECT_EQ(Shown(c), u"00:03");
    EXPECT_EQ(UiReconnectCountdownStep(&c, 10.0f), UiReconnectTick::Finished);
    // Long counts show minutes.
    c.value = -125.0f;
    EXPECT_EQ(Shown(c), u"02:05");
}
