// The device command queues: every request of a device becomes a record
// appended to one of three byte queues, and a submission hands the queues,
// in the order 0, 1, 2, to the entry function of the device's back-end.
//   queue 0: DDI_CMD_FREE of released objects
//   queue 1: DDI_CMD_TOUCH_TEXTURES, DDI_CMD_TEXTURE_REGION, DDI_CMD_SET_PERF_HUD
//   queue 2: everything else
// A record appended to the queue being submitted goes to the next queue
// ((q + 1) mod 3), so a back-end callback may queue work during a submission.
#pragma once

#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

constexpr uint32_t GR_QUEUES = 3;
constexpr uint32_t GR_QUEUE_FREE = 0;
constexpr uint32_t GR_QUEUE_TEXTURES = 1;
constexpr uint32_t GR_QUEUE_FRAME = 2;

// A new record of `bytes` bytes (at least 8, a multiple of 4) with its size
// word set; the caller writes the command and payload at once. The address
// is valid until the next append to that queue.
void* GrDevQueueAppend(HGrDevice device, uint32_t queue, uint32_t bytes);
void* GrDevQueueAppendById(uint32_t deviceId, uint32_t queue, uint32_t bytes);

// Appends a record of type T (a DdiCmd* structure) with its command number
// set; the caller fills the payload.
template <class T>
T* GrDevQueueRecord(HGrDevice device, uint32_t queue, uint32_t command) {
    T* record = static_cast<T*>(GrDevQueueAppend(device, queue, sizeof(T)));
    record->command = command;
    return record;
}
template <class T>
T* GrDevQueueRecordById(uint32_t deviceId, uint32_t queue, uint32_t command) {
    T* record = static_cast<T*>(GrDevQueueAppendById(deviceId, queue, sizeof(T)));
    record->command = command;
    return record;
}

// Hands the three queues to the back-end. True when the last queue that held
// records answered 0, or when all were empty.
bool GrDevSubmitQueues(HGrDevice device);

// The queue a submission is running on, GR_QUEUES when none (for tests).
uint32_t GrDevQueueFlushing(HGrDevice device);
