// Character events and vitals: the server's short typed events about an
// agent (types 0 to 66), its value events (a float), the pool-1 fraction
// and the status messages. The character client keeps each agent's vitals
// (three regenerating pools and a status word), its appearance overrides
// and a few pending parameters, and hands each event to the agent view.
// Game thread only.
#pragma once

#include <cstdint>

enum : uint32_t {
    CHAR_MSG_EVENT_48 = 0x10000025,  // {u32 agent, u32 value}
};

constexpr uint32_t CHAR_EVENT_TYPES = 67;  // types 0 to 66
constexpr uint32_t CHAR_CLIENT_FLAG_SYNTH = 2;

// One call of the agent view's event family. op says which operation:
// an event type (its own view operation), or one of the CHAR_VIEW_* values
// below; the arguments are as the operation takes them.
enum : uint32_t {
    CHAR_VIEW_A = 0x100,  // pending parameters fired: p26
    CHAR_VIEW_B,          // p27
    CHAR_VIEW_C,          // p25
    CHAR_VIEW_D,          // p24, p23
    CHAR_VIEW_E,          // value event with a pending value
    CHAR_VIEW_F,          // value event with a pool choice
    CHAR_VIEW_POOL,       // a pool of the agent: (agent, pool, fraction, rate)
    CHAR_VIEW_STATUS,     // (agent, status) of 0xef
    CHAR_VIEW_STATUS_ALT, // (agent, status) of 0xf0
    CHAR_VIEW_GAIN,       // (agent, delta): a gain of statistic 0
    CHAR_VIEW_GAIN_KIND,  // (agent, kind, delta)
};

struct CharViewCall {
    uint32_t op;
    uint32_t agent;
    uint32_t args[4];
    float x;  // the float argument of value events and pool views
    float y;
};

// What the character object and hero modules take of events: the object
// takes types 4, 8, 13, 50 and 60 (and turns toward the source), value
// events of types 5, 51 and 61; the hero activated on an agent takes the
// level of type 37. Null: nobody takes them.
struct CharObject;
struct CharEventHooks {
    void (*objectEvent)(CharObject* object, uint32_t type, uint32_t source, uint32_t value) = nullptr;
    void (*objectValue)(CharObject* object, uint32_t type, float x) = nullptr;
    void (*heroLevel)(uint32_t agent, uint32_t level) = nullptr;
    // A character object's new status word (the object halts or turns on
    // it); null: the word is stored alone.
    void (*objectStatus)(CharObject* object, uint32_t status) = nullptr;
};
void CharCliSetEventHooks(const CharEventHooks& hooks);

// Events (0x9e, 0x9f: source 0 for 0x9e) and value events (0xa1, 0xa2).
void CharCliEvent(uint32_t type, uint32_t agent, uint32_t source, uint32_t value);
void CharCliValueEvent(uint32_t type, uint32_t agent, uint32_t source, float x);
// 0x9c: pool 1 takes value = fraction x max and regeneration = rate x max.
void CharCliVitalsSetPool(uint32_t agent, float fraction, float rate);
// 0xef, 0xf0.
void CharCliVitalsSetStatus(uint32_t agent, uint32_t status, bool alt);

// The vitals of an agent (null when no message has named it) and a pool's
// value now.
struct CharVitals;
const CharVitals* CharCliVitalsGet(uint32_t agent);
float CharCliVitalsGetPool(uint32_t agent, uint32_t pool);
uint32_t CharCliVitalsGetStatus(uint32_t agent);
uint32_t CharCliGetEvent64Agent();
void CharCliGetPendingEffectValues(uint32_t out[5]);
uint32_t CharCliGetPendingEffectValue();

void CharCliEventBind(bool bind);
