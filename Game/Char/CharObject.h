// The character object: one per live agent of definition 1 (a character),
// created by the character client's agent factory with the agent's id and
// class id and linked in creation order into the context's object list. The
// character object module keeps the rest of a character's state here.
#pragma once

#include <cstdint>
#include <limits>

#include "Game/Char/CharReq.h"

constexpr unsigned CHAR_EQUIP_VISIBLE = 9;  // visible equipment slots
constexpr unsigned CHAR_PATH_KNOTS = 8;     // knots kept after the one being walked
constexpr uint32_t CHAR_ITEM_KIND_NONE = 46;
constexpr uint32_t CHAR_ITEM_KIND_BUNDLE = 6;  // the slot-0 item is a carried bundle

struct CharObject {
    uint32_t agent = 0;
    uint32_t classId = 0;          // base class id
    uint32_t overrideClassId = 0;  // while transformed, else 0
    uint32_t status = 0;           // CHAR_STATUS_* bits
    uint32_t hiddenParts = 0;      // bit n hides composite value n & 31

    // Equipment, events and walking (CharObj.h).
    uint32_t value13 = 0;  // the value of character event 13
    uint32_t equip[CHAR_EQUIP_VISIBLE] = {};
    uint32_t itemKind = CHAR_ITEM_KIND_NONE;  // kind of the slot-0 item
    float facing[2] = {};                    // the direction the player wants to face
    float moveDir[2] = {};                   // of the current walk by direction
    uint32_t moveMode[2] = {1, 1};
    uint32_t m_flags = 0;  // CHAR_OBJ_FLAG_*
    uint32_t pathSerial = 0;
    float pathSpeed = 1.0f;
    CharPoint m_path[CHAR_PATH_KNOTS] = {};  // knots after the one being walked
    float walkTarget[2] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    uint32_t walkType = 0;
    float walkFactor = 0;
    CharPoint lastPoint = {};
    uint32_t lastPointTime = 0;  // sync time, never 0 once taken
    float turnRate = 0;
    float lastSentAngle[2] = {};
    uint32_t timerBits = 0;  // bit 0 turn refresh, bit 1 facing sync
    uint32_t timerDue[2] = {};
    uint32_t lastMoveTime = 0;
    float eventValue = 0;
    // The player's movement controller (the controlled character's): the
    // camera's direction, its state word (CHAR_CONTROLLER_*) and when it
    // last took a move-to or interact order (program ms, 0 never).
    float cameraDir[2] = {};
    uint32_t controllerState = 0;
    uint32_t orderTime = 0;
};

// The class that decides the agent's looks: the override while transformed.
inline uint32_t CharObjectLookClass(const CharObject& object) {
    return object.overrideClassId ? object.overrideClassId : object.classId;
}
