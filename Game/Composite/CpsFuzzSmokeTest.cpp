// The composite fuzz target's steps on seeded inputs, so that the sanitizer
// run of the tests covers them: random steps over a data file of every
// race, sex and profession with armour and linked items, over a file cut
// short, and over random bytes.
#include "Game/Composite/CpsFuzzTestUtil.h"

#include <gtest/gtest.h>

#include <random>

#include "Game/Composite/Data/CpsData.h"
#include "Game/Composite/Data/CpsDataTestUtil.h"

namespace {

// Builds 3 races x 3 professions x 13 types x 2 pieces, 234 in all, each in its list, then six
// armour pieces that are in no list and so are reached by composite id alone.
std::vector<uint8_t> KitLikeFile() {
    TestCompositeData data;
    uint32_t file = 0x100000;
    for (unsigned race = 0; race < 3; ++race)
        for (unsigned prof : {0u, 1u, 4u})
            for (unsigned type = 1; type <= 13; ++type)
                for (unsigned i = 0; i < 2; ++i) {
                    TestCompositeItem piece;
                    piece.type = type;
                    piece.profession = prof;
                    piece.file[COMPOSITE_FILE_GEOMETRY] = ++file;
                    piece.file[COMPOSITE_FILE_SEX_STRIDE] = ++file;
                    // The counter moves on by four for each piece, so no two entries share a file
                    // id: the first piece gets 0x100001, 0x100002 and 0x100004.
                    piece.file[COMPOSITE_FILE_TEX0] = file += 2;
                    data.AddToList(race, prof, type, data.AddItem(piece));
                }
    for (unsigned type = 14; type <= 19; ++type) {
        TestCompositeItem armour;
        armour.type = type;
        armour.profession = 1;
        armour.extraHeader = type == 14 ? COMPOSITE_HEADER_OVERLAY : type == 15 ? COMPOSITE_HEADER_DEV : 0;
        armour.file[COMPOSITE_FILE_GEOMETRY] = ++file;
        armour.file[COMPOSITE_FILE_TEX1] = file += 2;
        armour.file[COMPOSITE_FILE_SHARED_GEOMETRY] = ++file;
        data.AddItem(armour);
    }
    return data.Bytes();
}

// Draws through the caller's generator, so successive calls go on with one sequence and a fixed
// seed repeats the whole run.
std::vector<uint8_t> RandomBytes(std::mt19937* rng, size_t n) {
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes)
        b = uint8_t((*rng)());
    return bytes;
}

TEST(CompositeDataFuzzSmoke, RandomStepsOverAFileOfEveryKind) {
    const std::vector<uint8_t> file = KitLikeFile();
    // Checked here because CompositeDataFuzzOneInput ignores a failed parse: the steps would run
    // over empty tables and still pass.
    ASSERT_TRUE(CompositeDataParse(file.data(), file.size(), nullptr));
    CompositeDataClear();
    std::mt19937 rng(88);
    for (int i = 0; i < 150; ++i) {
        // A step reads at least two bytes, so 1499 bytes give at most 750 steps, below the
        // target's limit of 2048.
        const std::vector<uint8_t> input = CompositeFuzzInput(file, RandomBytes(&rng, rng() % 1500));
        ASSERT_TRUE(CompositeDataFuzzOneInput(input.data(), input.size())) << i;
    }
}

TEST(CompositeDataFuzzSmoke, RandomStepsOverACutOrRandomFile) {
    const std::vector<uint8_t> file = KitLikeFile();
    std::mt19937 rng(13290);
    for (int i = 0; i < 100; ++i) {
        // The remainder is at most size - 1, so at least the last byte is missing; an empty head
        // is possible too.
        std::vector<uint8_t> head(file.begin(), file.begin() + ptrdiff_t(rng() % file.size()));
        if (i % 4 == 0)
            head = RandomBytes(&rng, rng() % 600);
        const std::vector<uint8_t> input = CompositeFuzzInput(head, RandomBytes(&rng, rng() % 800));
        ASSERT_TRUE(CompositeDataFuzzOneInput(input.data(), input.size())) << i;
    }
}

}  // namespace
