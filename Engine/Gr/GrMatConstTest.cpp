// The constant registry: ids in registration order, one id per name, the
// smaller register count kept, unknown ids read as empty names.
#include "Engine/Gr/GrMatConst.h"

#include "Engine/Gr/GrDdiCallbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(GrMatConstTest, NamesGetOneIdEach) {
    // Other tests of this program may have registered names before: ids are
    // compared with each other, not with fixed values.
    const uint32_t first = GrMatConstGetId("GrMatConstTest.fog");
    const uint32_t second = GrMatConstRegister("GrMatConstTest.bones", 4);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(GrMatConstRegister("GrMatConstTest.fog", 4), first);
    EXPECT_EQ(GrMatConstGetRegisters(first), 1u);  // the smaller count stays
    EXPECT_EQ(GrMatConstRegister("GrMatConstTest.bones", 2), second);
    EXPECT_EQ(GrMatConstGetRegisters(second), 2u);
    EXPECT_STREQ(GrMatConstGetName(first), "GrMatConstTest.fog");
    EXPECT_STREQ(GrMatConstGetName(0xFFFFFFF0), "");
    EXPECT_NE(GrMatConstGetId("GrMatConstTest.Fog"), first);  // names are case-sensitive
}

TEST(GrMatConstTest, BackEndsShareTheRegistry) {
    const GrDdiCallbacks* callbacks = GrDdiGetCallbacks();
    const uint32_t id = callbacks->matConstRegister("GrMatConstTest.backEnd", 2);
    EXPECT_EQ(GrMatConstGetId("GrMatConstTest.backEnd"), id);
    EXPECT_STREQ(callbacks->matConstGetName(id), "GrMatConstTest.backEnd");
}

TEST(GrMatConstTest, ThreadsAgreeOnIds) {
    std::vector<uint32_t> ids[2];
    auto work = [&ids](int t) {
        for (int i = 0; i < 200; ++i)
            ids[t].push_back(GrMatConstGetId(("GrMatConstTest.shared" + std::to_string(i)).c_str()));
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(ids[0], ids[1]);
    for (int i = 0; i < 200; ++i)
        EXPECT_STREQ(GrMatConstGetName(ids[0][i]), ("GrMatConstTest.shared" + std::to_string(i)).c_str());
}

}  // namespace
