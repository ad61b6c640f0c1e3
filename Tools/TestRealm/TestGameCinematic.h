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

// The client's skip vote (no fields).
constexpr uint32_t TEST_CINE_CLI_SKIP = 0x63;

// Decoded message structs (u32 id, then the fields). After the start the
// skip count {skipVotes, skipPlayers} goes out.
std::vector<std::vector<uint8_t>> TestGameCinematicScript(const std::vector<uint8_t>& script,
                                                          const std::vector<TestCineActor>& actors,
                                                          TestCineBad bad, uint32_t skipVotes = 1,
                                                          uint32_t skipPlayers = 4);
// How many of the players voted to skip.
std::vector<uint8_t> TestGameCinematicSkipCount(uint32_t votes, uint32_t players);
// Every player voted: the running cinematic ends at once.
std::vector<uint8_t> TestGameCinematicSkipToEnd();
