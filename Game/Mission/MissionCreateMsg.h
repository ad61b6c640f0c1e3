// What the mission client broadcasts of a character being created: the
// server's reply with the new character (message 0x187) and its refusal
// (0x18a). The creation screen reads exactly these layouts.
#pragma once

#include <cstdint>

constexpr uint32_t MISSION_MSG_CHARACTER_CREATED = 0x10000094;        // MissionCharacterCreated
constexpr uint32_t MISSION_MSG_CHARACTER_CREATE_FAILED = 0x10000095;  // {u32 error code}

// Valid during the broadcast only; the summary may carry up to 1024 bytes.
struct MissionCharacterCreated {
    uint32_t id[4];
    const char16_t* name;
    uint32_t value;
    uint32_t bytes;
    const uint8_t* data;
};
