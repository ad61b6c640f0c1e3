// Appending to the device queues and submitting them to the back-end.
#include "Engine/Gr/GrDevQueue.h"

#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDevPrivate.h"

#include "Base/Rtl/Log.h"

void* GrDevAppend(CGrDevice* device, uint32_t queue, uint32_t bytes) {
    ASSERTMSG(queue < GR_QUEUES, "type < GR_QUEUES");
    ASSERTMSG(bytes >= sizeof(GrDdiCommand) && !(bytes & 3), "bytes >= sizeof(GrDdiCommand) && !(bytes & 3)");
    if (queue == device->m_queueFlushing)
        queue = (queue + 1) % GR_QUEUES;
    TArray<uint8_t>& array = device->m_queues[queue];
    const unsigned at = array.Count();
    array.SetCount(at + bytes);
    uint8_t* record = array.Ptr() + at;
    const uint32_t size = bytes;
    memcpy(record, &size, sizeof(size));
    return record;
}

void* GrDevQueueAppend(HGrDevice device, uint32_t queue, uint32_t bytes) {
    return GrDevAppend(GrDevLookup(device), queue, bytes);
}

void* GrDevQueueAppendById(uint32_t deviceId, uint32_t queue, uint32_t bytes) {
    return GrDevAppend(GrDevLookupById(deviceId), queue, bytes);
}

bool GrDevSubmit(CGrDevice* device) {
    ASSERTMSG(device->m_queueFlushing == GR_QUEUES, "m_queueFlushing == GR_QUEUES");
    GrIdQueueTouched(device->m_id);
    if (GrDevGetHooks()->flushRegions)
        GrDevGetHooks()->flushRegions();

    // Only the last queue that held records decides the answer; an earlier
    // queue's failure is logged, since nothing else would show it.
    int32_t result = DDI_RESULT_OK;
    for (uint32_t queue = 0; queue < GR_QUEUES; ++queue) {
        device->m_queueFlushing = queue;
        TArray<uint8_t>& array = device->m_queues[queue];
        if (!array.Count())
            continue;
#if HM_DEBUG
        // A writer that got a record's size wrong would make the back-end
        // walk garbage; catch it here, at the writer's submission.
        const char* why = nullptr;
        if (!GrDdiCheckRecords(array.Count(), array.Ptr(), &why))
            ErrAssertFail(why, __FILE__, __LINE__);
#endif
        if (result != DDI_RESULT_OK)
            LogWriteOnce(LOG_ERROR, __FILE__, __LINE__, "Graphics back-end %d failed a queue of device %u: %d",
                         device->m_interfaceId, device->m_id, result);
        result = GrDdiExecute(device->m_interfaceId, device->m_id, array.Count(), array.Ptr());
        array.ShrinkCount(0);
    }
    device->m_queueFlushing = GR_QUEUES;
    GrIdClearTouched(device->m_id);
    return result == DDI_RESULT_OK;
}

bool GrDevSubmitQueues(HGrDevice device) {
    return GrDevSubmit(GrDevLookup(device));
}

uint32_t GrDevQueueFlushing(HGrDevice device) {
    return GrDevLookup(device)->m_queueFlushing;
}
