// The cinematic the test realm's game server plays: a compiled script sent
// in chunks of 1024 bytes and an empty chunk, its actors, then start, track
// 1 and the end request, as the game server runs a cinematic on a client.
// Bad-input modes add what a broken or hostile server would send.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TestCineBad : unsigned {
    TEST_CINE_GOOD,
    TEST_CINE_BAD_TRACK,       // a track beyond the script and messages that need a script before it
    TEST_CINE_BAD_CUT,         // the script's last statement lacks its final byte
    TEST_CINE_BAD_NAME,        // an actor's name that is not a valid coded string
    TEST_CINE_BAD_MODES,
};

struct TestCineActor {
    uint32_t token;
    uint32_t agentId;
    std::u16string name;
};

// Decoded message structs (u32 id, then the fields).
std::vector<std::vector<uint8_t>> TestGameCinematicScript(const std::vector<uint8_t>& script,
                                                          const std::vector<TestCineActor>& actors,
                                                          TestCineBad bad);
