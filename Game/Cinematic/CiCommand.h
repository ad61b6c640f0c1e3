// The cinematic statement definitions the client shares with the servers:
// for each statement id, the fields a script stores for it, in order, each
// with where its value goes and how it is read. The script parser is driven
// by this table alone.
#pragma once

#include <cstdint>

constexpr uint32_t CINE_STATEMENTS = 95;

// How a field is read.
enum : uint32_t {
    CINE_TYPE_BYTE = 0,
    CINE_TYPE_U16 = 1,
    CINE_TYPE_U32 = 2,
    CINE_TYPE_STRING = 3,  // zero-terminated UTF-16
    CINE_TYPE_FILE_ID = 4, // u32: a sound file id
};

// Where a field's value goes.
enum : uint32_t {
    CINE_TARGET_STATEMENT = 0,
    CINE_TARGET_TRACK = 1,
    CINE_TARGET_TIME = 2,         // milliseconds, stored as seconds
    CINE_TARGET_A_FLOAT = 7,
    CINE_TARGET_B_DEGREES = 8,    // 16-bit signed whole degrees
    CINE_TARGET_C_DEGREES = 9,    // 8-bit signed
    CINE_TARGET_D = 10,
    CINE_TARGET_A_DEGREES = 11,   // 8-bit signed
    CINE_TARGET_B = 12,
    CINE_TARGET_B_ALT = 13,
    CINE_TARGET_C = 15,
    CINE_TARGET_A = 16,
    CINE_TARGET_B_ALT2 = 17,
    CINE_TARGET_C_ALT = 18,
    CINE_TARGET_A_ALT = 19,
    CINE_TARGET_B_FLOAT = 20,
    CINE_TARGET_C_FLOAT = 21,
    CINE_TARGET_D_FLOAT = 22,
    CINE_TARGET_LOOP_GROUP = 23,  // present only when the script's format flag is set
    CINE_TARGET_END = 24,
};

struct CineFieldDef {
    uint32_t field;
    uint32_t target;
    uint32_t type;
};

// The statement's fields ended by a CINE_TARGET_END entry, or null when the
// id has no definition.
const CineFieldDef* CineStatementGetDef(uint32_t statement);

// Signed whole degrees as radians in -pi..pi, worked out in single precision.
float CineDegreesToRadians(int32_t degrees);
