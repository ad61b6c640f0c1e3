// The sent-line ring and the result texts of the comm module.
#include "Game/Comm/CommCli.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests run without a game connection, so sending fails while the ring still fills, and its
// contents can be read back by slot. The forward handler is called directly through the module
// table, and the result codes are checked one by one. Since the ring is shared by the whole
// process, tests that use it reset it first.
TEST(CommCli, TheRingKeepsTheLast16LinesWhole) {
    CommCliReset();
    for (unsigned i = 1; i <= 17; ++i) {
        std::u16string line = u"line " + std::u16string(1, char16_t(u'A' + i));
        if (i == 17)
            line += std::u16string(200, u'x');
        // Without a game connection nothing is sent; the ring keeps the line.
        EXPECT_FALSE(CommCliSendChat(line.c_str(), 0));
    }
    // 17 lines in 16 slots wrap once: the 17th replaces the first in slot 0.
    EXPECT_EQ(CommCliGetNextSlot(), 1u);
    ASSERT_NE(CommCliGetRingLine(0), nullptr);
    EXPECT_EQ(std::u16string(CommCliGetRingLine(0)).size(), 6u + 200u);  // the 17th, whole
    EXPECT_EQ(std::u16string(CommCliGetRingLine(1)), u"line C");      // the 2nd
    EXPECT_EQ(std::u16string(CommCliGetRingLine(15)), u"line Q");     // the 16th
    EXPECT_EQ(CommCliGetRingLine(16), nullptr);
    CommCliReset();
    EXPECT_EQ(CommCliGetNextSlot(), 0u);
    EXPECT_EQ(CommCliGetRingLine(0), nullptr);
}

TEST(CommCli, ForwardRequestsForEmptyOrUnknownSlotsDoNothing) {
    CommCliReset();
    const GcProtoModule* module = CommCliModule();
    ASSERT_EQ(module->recvCount, 1u);
    ASSERT_EQ(module->recvs[0].def[0], COMM_MSG_FORWARD);
    // An empty slot, the first index past the ring and the largest value.
    for (uint32_t index : {0u, 16u, 0xFFFFFFFFu}) {
        const uint32_t msg[2] = {COMM_MSG_FORWARD, index};
        EXPECT_EQ(module->recvs[0].dispatch(msg, nullptr), 1);
    }
}

TEST(CommCli, ResultCodesNameTheirTexts) {
    struct Case {
        uint32_t code, text;
    };
    // 232 and 1 sit next to listed codes and must still get the default.
    const Case cases[] = {{0, 1272},    {2, 1646},   {118, 1646}, {21, 501},  {23, 501},   {28, 715},
                          {31, 1275},   {36, 499},   {37, 500},   {44, 1268}, {52, 1922},  {53, 1920},
                          {54, 1921},   {55, 1918},  {65, 1924},  {91, 502},  {117, 1919}, {123, 1294},
                          {231, 83574}, {232, 1272}, {1, 1272}};
    for (const Case& c : cases)
        EXPECT_EQ(CommCliGetResultTextId(c.code), c.text) << c.code;
}

}  // namespace
