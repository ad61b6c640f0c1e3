// Hands the test realm's game-server messages to the client's modules in
// process, as the connection hands each decoded message to the module that
// owns its receive row: for the session tests that run a window over the
// real clients against the realm's answers. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

// False (logged) at the first message whose id no receive row has; the
// messages before it are delivered.
bool TestGameDeliver(const std::vector<std::vector<uint8_t>>& msgs);
