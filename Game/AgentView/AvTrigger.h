// Timed triggers of the agent views: in some seconds, hand a code to an
// agent's view (its OnTrigger) or to a callback. The clock is the views' own
// (seconds since the module started, in double precision); due times are
// the clock at creation rounded to float plus the delay. Also the record
// pools of the character view's queued actions and effects.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

struct AvTrigger;
using AvTriggerCallback = void (*)(const AvTrigger* trigger);

struct AvTrigger {
    float due = 0;
    uint64_t order = 0;  // creation order: equal due times fire in it
    uint32_t agent = 0;  // 0 for a callback trigger
    uint32_t firing = 0;
    uint32_t code = 0;
    AvTriggerCallback callback = nullptr;
    uint32_t data = 0;
    uint32_t data2 = 0;
    bool queued = false;
    uint32_t heapIndex = 0;  // its place in the due queue while queued
};

// A delay that is NaN or negative counts as 0; +infinity is never due, so
// such a trigger is not queued (null). Each is logged once.
AvTrigger* AvTriggerAddForAgent(uint32_t code, float delay, uint32_t data, uint32_t data2, uint32_t agent);
AvTrigger* AvTriggerAddCallback(uint32_t code, float delay, uint32_t data, uint32_t data2,
                                AvTriggerCallback callback);
// Hands the trigger out now, whatever its due time.
void AvTriggerFire(AvTrigger* trigger);
// Removes and frees it; from inside its own notification only unlinks (the
// code handing it out frees it).
void AvTriggerCancel(AvTrigger* trigger);
void AvTriggerUpdate(float dt);
void AvTriggerResetClock();
double AvTriggerClock();
uint32_t AvTriggerQueued();
void AvTriggerShutdown();

// The character view's queued deeds (actions) and results (effects). An
// action lists the effects tied to it (untied, not freed, when the action
// is freed). Float parameters travel as their bits (AvCharF2U).
struct AvEffectChar;
struct AvCharTrigger;
struct AvActionChar {
    uint32_t code = 0;
    uint32_t agent = 0;
    float stamp = 0;                       // the trigger clock when queued
    std::vector<AvEffectChar*> effects;
    uint32_t param[8] = {};
    uint8_t list = 0;                      // 0 none, 1 the view's queue, 2 its sideline
    bool sequenced = false;                // in the global queue
    AvCharTrigger* waitsOn = nullptr;      // the view's trigger record it waits on
};
struct AvEffectChar {
    uint32_t code = 0;
    uint32_t agent = 0;
    AvActionChar* action = nullptr;
    uint32_t param[6] = {};
};
AvActionChar* AvActionCharAlloc();
void AvActionCharFree(AvActionChar* action);
AvEffectChar* AvEffectCharAlloc();
void AvEffectCharFree(AvEffectChar* effect);
uint32_t AvCharRecordsInUse();
void AvCharRecordPoolsShutdown();
