// The device object, shared by the device's units (state, queues, draw
// lists). Other modules use the functions of GrDev.h and GrDevQueue.h.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrDebug.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDevQueue.h"
#include "Engine/Gr/GrId.h"

#include <string>

class CGrPerfGraph;

struct GrConstant {
    float v[4];
};

class CGrDevice : public CGrIdObject {
public:
    CGrDevice();
    ~CGrDevice() override;

    bool InSubFrame() const { return m_inSubFrame; }

    GrDebug* m_debug = nullptr;
    uint32_t m_debugMode = 0;
    uint32_t m_resetFlag = 0;
    TArray<GrFog> m_fogStack{12};
    bool m_inFrame = false;
    bool m_inSubFrame = false;
    int32_t m_interfaceId = -1;
    TArray<GrConstant> m_constants{16};
    uint32_t m_metrics[GR_MODES][GR_METRICS] = {};
    uint32_t m_metricMasks[GR_MODES] = {};
    uint32_t m_mode = GR_MODES;
    uint32_t m_windowOption = 0;
    TArray<uint8_t> m_queues[GR_QUEUES] = {TArray<uint8_t>(65536), TArray<uint8_t>(65536), TArray<uint8_t>(65536)};
    uint32_t m_queueFlushing = GR_QUEUES;
    CGrIdObject* m_cursor = nullptr;
    CGrIdObject* m_colorTarget = nullptr;
    CGrIdObject* m_depthTarget = nullptr;
    uint32_t m_resetCount = 0;
    std::string m_title;
    bool m_hasTitle = false;
    uint32_t m_pending = GR_PENDING_ALL;
    uint64_t m_lastEndFrame = 0;
    CGrPerfGraph* m_frameGraph = nullptr;
    float m_triangleTally[9] = {};  // per layer, kept by the model module
};

// The device of a handle (null: the default device); asserts.
CGrDevice* GrDevLookup(HGrDevice device);
CGrDevice* GrDevLookupById(uint32_t deviceId);

// Opens the frame and a sub-frame, sending pending changes first.
void GrDevOpen(CGrDevice* device);
// Submits, then runs the render-list and light-slot hooks and closes the sub-frame.
bool GrDevSubmitAndClose(CGrDevice* device);
bool GrDevSubmit(CGrDevice* device);
void* GrDevAppend(CGrDevice* device, uint32_t queue, uint32_t bytes);
template <class T>
T* GrDevRecord(CGrDevice* device, uint32_t queue, uint32_t command) {
    T* record = static_cast<T*>(GrDevAppend(device, queue, sizeof(T)));
    record->command = command;
    return record;
}

// The device's answers to the back-end callbacks (GrDdiCallbacks.h).
uint32_t GrDevCbGetConstants(uint32_t deviceId, const float (**constants)[4]);
bool GrDevCbQueryMetric(uint32_t deviceId, uint32_t metric, uint32_t* value);
bool GrDevCbGetMode(uint32_t deviceId, uint32_t* mode);
uint32_t GrDevCbGetWindowOption(uint32_t deviceId);
const char* GrDevCbGetTitle(uint32_t deviceId);
void GrDevCbSetModeMetric(uint32_t deviceId, uint32_t mode, uint32_t metric, uint32_t value, bool markPending);
void GrDevCbSetMode(uint32_t deviceId, uint32_t mode, bool markAllPending);
void GrDevCbNoteReset(uint32_t deviceId);
