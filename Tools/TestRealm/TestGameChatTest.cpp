// The realm passes a sent chat line on as a server does: the channel
// designator the client puts first is not part of what the others read.
#include "Tools/TestRealm/TestGameSrv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestGameChatTest, TheDesignatorAndAWhispersReceiverAreTakenOff) {
    struct Case {
        std::u16string sent, spoken;
    };
    const Case cases[] = {
        {u"!Well met by the lake", u"Well met by the lake"},
        {u"@guild news", u"guild news"},
        {u"%team", u"team"},
        {u"\"Orla Fenwick,see you", u"see you"},
        {u"\"no comma", u""},
        {u"plain line", u"plain line"},
        {u"", u""},
        {u"!", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestGameChatSpoken(c.sent), c.spoken) << std::string(c.sent.begin(), c.sent.end());
}

}  // namespace
