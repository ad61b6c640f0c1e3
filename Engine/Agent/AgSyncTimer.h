// Timers of other modules on the synchronised world's clock: a module names
// its timer by an owner and a key, asks for it at a sync time, and is called
// back with the key when the server's time messages reach that time. The
// item client's timers and the character objects' wake-ups run here.
#pragma once

#include <cstdint>

using AgentSyncTimerFunc = void (*)(uint32_t key);

// (Re)schedules the owner's timer of that key; a time already past fires at
// the next advance.
void AgentSyncTimerSchedule(uint32_t owner, uint32_t key, uint32_t due, AgentSyncTimerFunc fire);
void AgentSyncTimerRemove(uint32_t owner, uint32_t key);
bool AgentSyncTimerIsScheduled(uint32_t owner, uint32_t key);
