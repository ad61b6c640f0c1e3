#include "Game/Net/Cli/GcWeb.h"

#include <gtest/gtest.h>

namespace {

// Plain HTTP goes only to this machine: a name that merely begins like a
// loopback address is somebody else's host.
TEST(GcWeb, OnlyLoopbackHostsMayUsePlainHttp) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case kCases[] = {
        {"127.0.0.1", true},
        {"127.255.3.9", true},
        {"localhost", true},
        {"LocalHost", true},
        {"[::1]", true},
        {"[0:0:0:0:0:0:0:1]", true},
        {"127.anything.example", false},
        {"127.0.0.1.example", false},
        {"127.1", false},
        {"128.0.0.1", false},
        {"localhost.example", false},
        {"localhost.", false},
        {"::1", false},
        {"[::2]", false},
        {"[::ffff:127.0.0.1]", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(WebIsLoopbackHost(c.host), c.loopback) << (c.host ? c.host : "(null)");
}

}  // namespace
