// Choosing the current file server: the ready server with the smallest
// latency, taken only once enough of the server groups have been explored
// (unless it is already fast), and replacing a current server only when it
// is clearly faster. Works on a snapshot of the server records so that the
// rule can be checked apart from the connections.
#pragma once

#include <cstdint>

constexpr unsigned FC_SERVER_GROUPS = 3;
// A best server this fast is taken without waiting for the other groups.
constexpr uint32_t FC_CHOOSE_FAST_MS = 200;
// A current server is replaced only by one at least this much faster.
constexpr uint32_t FC_CHOOSE_SWITCH_MS = 50;

struct FcSrvView {
    unsigned group;          // 0 to 2
    bool ready;              // its hello arrived
    uint32_t latencyMs;      // connect start to hello
    int32_t sinceAttemptMs;  // now minus its last connect attempt
};

// The port a server is tried on after a failed connect: 6112 and 80 take
// turns, any other port falls back to 80.
uint16_t FcSrvOtherPort(uint16_t port);

// servers lists each group's servers in group-list order. Returns the index
// of the server to make current, or -1 to keep things as they are (the
// current server stays, or there is none worth taking yet). current is the
// index of the current server or -1.
int FcSrvChoose(const FcSrvView* servers, unsigned count, int current);
