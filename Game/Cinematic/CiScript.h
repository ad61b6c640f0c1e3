// A cinematic script as the game server sends it: a format byte, then
// statements back to back. Parsing turns it into timed events grouped by
// track, named points and a pool of coded strings; the actors the server
// names for it join later. Everything read is checked against the end of the
// bytes: a statement that does not fit ends the parse with one log line and
// keeps what came before it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

struct CineEvent {
    uint32_t statement;
    uint32_t loopGroup;
    uint32_t track;
    float time;          // seconds
    uint32_t slots[4];   // A, B, C, D: integers, or float bits by statement
};

struct CineTrack {
    uint32_t firstEvent;
    uint32_t eventCount;
};

struct CinePoint {
    float x, y, z;
};

struct CineActor {
    uint32_t agentId;
    uint32_t nameOffset;  // in the string pool
};

struct CineScript {
    std::vector<CineEvent> events;
    std::vector<CineTrack> tracks;        // one above the highest track seen
    std::map<uint32_t, CinePoint> points;  // by token
    std::map<uint32_t, CineActor> actors;  // by token
    std::vector<uint32_t> actorTokens;     // in arrival order
    std::vector<char16_t> strings;         // each with its terminator, named by offset
    bool valid = false;                    // false: the bytes ended inside a statement (or were empty)
};

// The string pool's bound: actors the server adds again and again append
// their names each time, so the pool would otherwise grow without end.
constexpr size_t CINE_MAX_STRING_UNITS = 1024 * 1024;

float CineSlotFloat(uint32_t slot);

// The ground height at a point, for points that follow the ground; null: 0.
using CineGroundHeight = std::function<float(float x, float y)>;

// Parses the bytes into a script; logs "Invalid cinematic script received"
// once when they end inside a statement or name no known statement.
void CineScriptParse(const uint8_t* bytes, size_t size, const CineGroundHeight& ground, CineScript* script);
// Adds (or replaces) an actor with its coded name; logged and dropped when
// the name would pass the string pool's bound.
void CineScriptAddActor(CineScript* script, uint32_t token, uint32_t agentId, const char16_t name[]);
