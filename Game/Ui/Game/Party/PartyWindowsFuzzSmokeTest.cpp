// The party windows' fuzz target's steps on seeded random inputs, so the
// sanitizer run of the tests covers them. Half the inputs start by building
// an own party (two players, two heroes, a henchman, an invitation each
// way) and making the window again, so that the random steps meet rows.
#include "Game/Ui/Game/Party/PartyWindowsFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

namespace {

// A party message as the target reads it: an odd step byte whose bits 1
// and 2 ask for small integers, the row (id - 0x1b1), then each integer
// field as {0, value below 12} and each string as {0 units}.
void Message(std::vector<uint8_t>& in, uint32_t id, std::initializer_list<uint8_t> fields) {
    in.push_back(3);
    in.push_back(uint8_t(id - 0x1b1));
    for (uint8_t f : fields) {
        if (f == 0xff) {
            in.push_back(0);
            continue;
        }
        in.push_back(0);
        in.push_back(f);
    }
}

constexpr uint8_t kNoText = 0xff;

std::vector<uint8_t> OwnParty(bool gameMap, bool observing) {
    std::vector<uint8_t> in = {uint8_t(gameMap), uint8_t(observing)};
    Message(in, 0x1d1, {3});
    Message(in, 0x1ca, {3, 1, 0});
    Message(in, 0x1ca, {3, 2, 0});
    Message(in, 0x1c1, {3, 1, 5, 1, 0});
    Message(in, 0x1c1, {3, 1, 6, 2, 0});
    Message(in, 0x1be, {3, 7, kNoText, 1, 2});
    Message(in, 0x1d2, {3});
    Message(in, 0x1b1, {3, 1});
    for (uint8_t party : {4, 5}) {
        Message(in, 0x1d1, {party});
        Message(in, 0x1ca, {party, uint8_t(party + 5), 0});
        Message(in, 0x1d2, {party});
    }
    Message(in, 0x1c4, {4});
    Message(in, 0x1c3, {5});
    in.push_back(1 << 2);  // the window made again
    return in;
}

}  // namespace

TEST(PartyWindowsFuzzSmoke, RandomMessagesActionsAndMaps) {
    std::mt19937 rng(110);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> input;
        if (i & 1)
            input = OwnParty(i & 2, i & 4);
        const size_t prologue = input.size();
        input.resize(prologue + size_t(rng() % 1500));
        for (size_t b = prologue; b < input.size(); ++b)
            input[b] = uint8_t(rng());
        ASSERT_TRUE(PartyWindowsFuzzOneInput(input.data(), input.size())) << i;
    }
}
