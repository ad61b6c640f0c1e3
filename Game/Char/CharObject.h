// The character object: one per live agent of definition 1 (a character),
// created by the character client's agent factory with the agent's id and
// class id and linked in creation order into the context's object list. The
// character object module keeps the rest of a character's state here.
#pragma once

#include <cstdint>

struct CharObject {
    uint32_t agent = 0;
    uint32_t classId = 0;          // base class id
    uint32_t overrideClassId = 0;  // while transformed, else 0
    uint32_t status = 0;           // CHAR_STATUS_* bits
    uint32_t hiddenParts = 0;      // bit n hides composite value n & 31
};

// The class that decides the agent's looks: the override while transformed.
inline uint32_t CharObjectLookClass(const CharObject& object) {
    return object.overrideClassId ? object.overrideClassId : object.classId;
}
