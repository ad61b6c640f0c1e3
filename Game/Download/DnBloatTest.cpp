/*
 * Checks how downloaded bytes are sniffed for their type and what the dispatch then does with
 * them. The tests build tiny buffers, pass them to the dispatch directly and look at the failed
 * flag, the output array and the state pointer. Expansions are registered in a table shared by the
 * whole process, so the test that registers one clears it at its end; the test of files without an
 * expansion relies on the model entry being empty.
 */
#include "Game/Download/DnBloat.h"

#include "Base/Services/Riff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 14-byte container whose type is the byte at index 4, the only one the tests vary.
std::vector<uint8_t> Container(uint8_t type) {
    return {'f', 'f', 'v', 'o', type, 1, 0, 0, 0, 1, 0, 0, 0, 0x55};
}

TEST(DnBloatTest, TypesAreSniffedFromTheBytes) {
    struct Case {
        std::vector<uint8_t> data;
        uint32_t type;
    };
    // The edges are data of three bytes, a tag of exactly four, and container types 4 and 7, which
    // are refused, against 9, which counts as plain data.
    const Case kCases[] = {
        {{'O', 'T', 'E'}, DN_BLOAT_NONE},
        {{'O', 'T', 'E', 'X', 1}, DN_BLOAT_TEXTURE},
        {{'O', 'T', 'T', 'X'}, DN_BLOAT_TEXTURE_TILE},
        {{'R', 'I', 'F', 'F', 0}, DN_BLOAT_NONE},
        {Container(1), DN_BLOAT_SERVER_MAP},
        {Container(2), DN_BLOAT_MODEL},
        {Container(3), DN_BLOAT_CLIENT_MAP},
        {Container(4), DN_BLOAT_INVALID},
        {Container(5), DN_BLOAT_MODEL2},
        {Container(7), DN_BLOAT_INVALID},
        {Container(8), DN_BLOAT_SOUND},
        {Container(9), DN_BLOAT_NONE},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DnBloatGetType(uint32_t(c.data.size()), c.data.data()), c.type) << c.type;
    std::vector<uint8_t> map = Container(3);
    EXPECT_EQ(DnBloatQueueType(uint32_t(map.size()), map.data()), 3u);
    std::vector<uint8_t> model = Container(2);
    EXPECT_EQ(DnBloatQueueType(uint32_t(model.size()), model.data()), 0u);
}

TEST(DnBloatTest, FilesWithoutAnExpansionAreStoredAsTheyCame) {
    for (uint8_t type : {uint8_t(2), uint8_t(8)}) {
        std::vector<uint8_t> data = Container(type);
        // Starts as true, so the check below proves that the dispatch resets it.
        bool failed = true;
        TArray<uint8_t> expanded;
        void* state = nullptr;
        DnBloatExpand(7, uint32_t(data.size()), data.data(), &failed, &expanded, &state);
        EXPECT_FALSE(failed);
        EXPECT_EQ(expanded.Count(), 0u);
    }
}

TEST(DnBloatTest, ContainersNoDownloadMayHaveAreRefused) {
    for (uint8_t type : {uint8_t(1), uint8_t(4), uint8_t(6), uint8_t(7)}) {
        std::vector<uint8_t> data = Container(type);
        bool failed = false;
        TArray<uint8_t> expanded;
        // A null state is allowed: the refusal comes before state is used.
        DnBloatExpand(7, uint32_t(data.size()), data.data(), &failed, &expanded, nullptr);
        EXPECT_TRUE(failed) << unsigned(type);
    }
}

unsigned s_calls;

TEST(DnBloatTest, RegisteredExpansionRunsAndMayContinueLater) {
    DnBloatSetExpansion(DN_BLOAT_MODEL, [](uint32_t, uint32_t bytes, const uint8_t* data,
                                           TArray<uint8_t>* out, void** state) {
        // The first call claims to be unfinished by leaving a non-null state; the address of the
        // counter serves as one.
        if (++s_calls == 1) {
            *state = &s_calls;
            return true;
        }
        *state = nullptr;
        // The second call gives the input back with one byte added, 14 + 1 = 15, so the output
        // still begins with the input as the dispatch expects.
        out->Add(data, bytes);
        out->Add(uint8_t(0xEE));
        return true;
    });
    std::vector<uint8_t> data = Container(2);
    bool failed = false;
    TArray<uint8_t> expanded;
    void* state = nullptr;
    DnBloatExpand(7, uint32_t(data.size()), data.data(), &failed, &expanded, &state);
    EXPECT_NE(state, nullptr);
    // The same state and output array go into both calls, as a caller that continues an expansion
    // has to do.
    DnBloatExpand(7, uint32_t(data.size()), data.data(), &failed, &expanded, &state);
    EXPECT_EQ(state, nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(expanded.Count(), data.size() + 1);

    DnBloatSetExpansion(DN_BLOAT_MODEL,
                        [](uint32_t, uint32_t, const uint8_t*, TArray<uint8_t>*, void**) { return false; });
    // With no state to continue from, a false result counts as a failure at once.
    DnBloatExpand(7, uint32_t(data.size()), data.data(), &failed, &expanded, nullptr);
    EXPECT_TRUE(failed);
    // Leaves the table as the other tests need it: without a model expansion.
    DnBloatSetExpansion(DN_BLOAT_MODEL, nullptr);
}

}  // namespace
