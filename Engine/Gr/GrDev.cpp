// The graphics device: creation and back-end choice, modes and metrics,
// pending changes, frames, render targets and the state kept between frames.
#include "Engine/Gr/GrDev.h"

#include "Base/Os/OsStr.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Engine/Gr/GrDdiCallbacks.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDevPrivate.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMaterialFile.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureCube.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <algorithm>
#include <cstring>

namespace {

// A plain pointer with no reference of its own. GrDevCreate fills it when it is null,
// GrDevSetDefault replaces it, and the destructor clears it when the device it names goes away,
// without choosing another device in its place.
CGrDevice* s_default;
// Raised in GrDevCreate and lowered in the destructor; the step down to 0 runs lastDeviceGone and
// then freeColorRamps.
unsigned s_liveDevices;
// The cached answer of GrDevChooseInterface; 0 means that no choice has been made yet.
int32_t s_chosenInterface;
// The frame-time smoother, shared by all devices.
float s_frameAverage = 0.03f;
// Seconds measured but not yet shown by the smoothed series, negative when it has shown too much.
// Later frames pay it back an eighth at a time.
float s_frameCarried = 0.0f;
uint64_t (*s_clock)() = TimeGetFileTime;
// The texture and material-file steps are always there: a device without
// textures or material files finds their lists empty.
GrDevHooks s_hooks = {
    .frameSteps = {nullptr, nullptr, GrTextureBeginFrame, GrMaterialPumpLoads, GrTextureUpdate, GrTextureCubeUpdate,
                   nullptr},
    .flushRegions = GrTextureFlushRegions,
    .releaseRenderList = nullptr,
    .resetLightSlots = nullptr,
    .lastDeviceGone = nullptr,
    .freeColorRamps = nullptr,
};

void RunHook(void (*hook)()) {
    if (hook)
        hook();
}

// Sends the pending changes when there are any; bits set while the update
// runs stay for the next one.
void SendPending(CGrDevice* device) {
    // The mask is copied before the submission because the back-end may call GrDevCbSetModeMetric
    // or GrDevCbSetMode while it runs, and these add bits to m_pending.
    const uint32_t sent = device->m_pending;
    if (!sent)
        return;
    GrDevRecord<DdiCmdUpdate>(device, GR_QUEUE_FRAME, DDI_CMD_UPDATE)->mask = sent;
    // A refused submission leaves the bits in place, so the next call sends them again. On success
    // the sent bits go: with 0x44 sent and 0x2 added meanwhile, 0x46 & ~0x44 leaves 0x2.
    if (GrDevSubmit(device))
        device->m_pending &= ~sent;
}

// The range check comes first because m_mode may be GR_MODES while no mode is chosen, which would
// index past the mask table. Every metric then counts as unset.
bool MetricIsSet(const CGrDevice* device, uint32_t mode, uint32_t metric) {
    return mode < GR_MODES && (device->m_metricMasks[mode] & (1u << metric));
}

// The value is kept for any mode, but it becomes a pending change only for the current one. A
// value stored for another mode reaches the back-end when that mode is selected, since
// GrDevSetMode marks everything pending.
void StoreMetric(CGrDevice* device, uint32_t mode, uint32_t metric, uint32_t value, bool markPending) {
    device->m_metrics[mode][metric] = value;
    device->m_metricMasks[mode] |= 1u << metric;
    if (markPending && mode == device->m_mode)
        device->m_pending |= GrDevMetricPendingBit(metric);
}

// Selecting the current mode again marks nothing. A real change normally makes the back-end
// re-read all state, while a back-end that reports a mode it has already applied can pass markAll
// as false.
void StoreMode(CGrDevice* device, uint32_t mode, bool markAll) {
    if (mode == device->m_mode)
        return;
    device->m_mode = mode;
    if (markAll)
        device->m_pending |= GR_PENDING_ALL;
}

// Swaps a counted reference.
void SetRef(CGrIdObject** slot, CGrIdObject* object) {
    // The new object is counted before the old one is released. When both are the same object, the
    // opposite order could drop its last reference and leave the slot pointing at a freed object.
    if (object)
        GrIdObjectAddRef(object);
    GrIdObjectRelease(*slot);
    *slot = object;
}

CGrIdObject* LookupTexture(HGrTexture texture) {
    return GrTextureLookupData(texture);
}

uint32_t IdOrInvalid(const CGrIdObject* object) {
    return object ? object->m_id : DDI_INVALID_ID;
}

// Records the top of the fog stack. Inside a frame the command asks to be applied at once. Outside
// one it only delivers the values, and the pending bit makes the next update apply them; fog and
// haze share that bit.
void QueueFog(CGrDevice* device) {
    const GrFog& fog = device->m_fogStack.Last();
    DdiCmdSetFog* cmd = GrDevRecord<DdiCmdSetFog>(device, GR_QUEUE_FRAME, DDI_CMD_SET_FOG);
    cmd->color = fog.color;
    cmd->start = fog.start;
    cmd->end = fog.end;
    cmd->applyNow = device->m_inFrame;
    if (!device->m_inFrame)
        device->m_pending |= GR_PENDING_FOG;
}

void QueueHaze(CGrDevice* device) {
    const GrFog& fog = device->m_fogStack.Last();
    DdiCmdSetHaze* cmd = GrDevRecord<DdiCmdSetHaze>(device, GR_QUEUE_FRAME, DDI_CMD_SET_HAZE);
    cmd->start = fog.hazeStart;
    cmd->end = fog.hazeEnd;
    cmd->applyNow = device->m_inFrame;
    if (!device->m_inFrame)
        device->m_pending |= GR_PENDING_FOG;
}

void AssertOutsideSubFrame(const CGrDevice* device) {
    ASSERTMSG(!device->InSubFrame(), "!ptr->InSubFrame()");
}

// The capture callback: clears the destination when the back-end read
// nothing, else converts the overlapping part of the source into it.
void CaptureConvert(void* destBits, uint32_t destFormat, const uint32_t destSize[2], const void* sourceBits,
                    uint32_t sourceFormat, const uint32_t sourceSize[2], uint32_t sourcePitch) {
    // Destination rows are tightly packed, with no padding: 100 pixels of a 32-bit format give a
    // pitch of 400 bytes. The source has its own pitch because the back-end's rows may be longer
    // than their pixels.
    const uint32_t destPitch = destSize[0] * ImgFmtGetBitCount(destFormat) / 8;
    if (!sourceBits) {
        memset(destBits, 0, size_t(destPitch) * destSize[1]);
        return;
    }
    // Only the area common to both pictures is converted. With an 800 x 600 destination and a 640
    // x 480 source, the top-left 640 x 480 pixels are written and the caller's other pixels keep
    // their contents.
    const Coord2u dims = {std::min(destSize[0], sourceSize[0]), std::min(destSize[1], sourceSize[1])};
    if (!dims.x || !dims.y)
        return;
    if (destFormat == sourceFormat) {
        // The back-end's own order asked for: rows copied as they are.
        const size_t rowBytes = size_t(dims.x) * ImgFmtGetBitCount(destFormat) / 8;
        for (uint32_t row = 0; row < dims.y; ++row)
            memcpy(static_cast<uint8_t*>(destBits) + size_t(row) * destPitch,
                   static_cast<const uint8_t*>(sourceBits) + size_t(row) * sourcePitch, rowBytes);
        return;
    }
    // ImgBltLevels takes one pointer and one pitch per level, so the single picture is passed as
    // arrays of one.
    uint8_t* const dest[1] = {static_cast<uint8_t*>(destBits)};
    const uint8_t* const source[1] = {static_cast<const uint8_t*>(sourceBits)};
    if (!ImgBltLevels(dest, nullptr, destFormat, &destPitch, source, nullptr, sourceFormat, &sourcePitch, dims, 1, 0,
                      nullptr))
        LogWrite(LOG_ERROR, "Capture: no conversion from format %u to %u", sourceFormat, destFormat);
}

// Runs the probe directly under device id 0 instead of through a device's queue, so it works
// before any device exists and the outputs are filled by the time it returns. An output the caller
// does not want may be null.
int32_t ProbeCaps(int32_t interfaceId, uint32_t adapter, uint32_t nameChars, char16_t name[], uint32_t* caps,
                  uint32_t* videoMemory) {
    DdiCmdProbeCaps cmd = {};
    cmd.bytes = sizeof(cmd);
    cmd.command = DDI_CMD_PROBE_CAPS;
    cmd.adapter = adapter;
    cmd.nameChars = nameChars;
    cmd.name.Set(name);
    cmd.caps.Set(caps);
    cmd.videoMemory.Set(videoMemory);
    return GrDdiExecute(interfaceId, 0, sizeof(cmd), &cmd);
}

}  // namespace

// Gives the pending bit or bits that a change of the metric raises. Metrics the back-end applies
// together share a bit: width and height both give 0x2000. Borderless gives 0x82400, which is its
// own 0x80000 plus the size bit 0x2000 and the window position bit 0x400. From GR_METRIC_DEVICE_ID
// on the entries are 0, so storing those values triggers no update.
uint32_t GrDevMetricPendingBit(uint32_t metric) {
    static constexpr uint32_t kBits[GR_METRICS] = {
        0x1,    0x4,    0x8,    0x10,   0x20,    0x100, 0x400, 0x400, 0x800, 0x1000, 0x2000, 0x2000, 0x4000,
        0x8000, 0x20000, 0x800, 0x82400, 0,      0,     0,     0,     0,     0,      0,      0,      0,
    };
    ASSERTMSG(metric < GR_METRICS, "metric < GR_METRICS");
    return kBits[metric];
}

// The stack starts with one zeroed record and GrDevPopFog refuses to remove the last one, so code
// that reads Last() needs no check for an empty stack.
CGrDevice::CGrDevice() : CGrIdObject(DDI_ID_DEVICE) {
    m_fogStack.Add(GrFog{});
}

// The order matters. The render list and the destroy command both need the device id, so they come
// before GrIdFreeDevice. The counted objects are released after that, and whatever their release
// queues is thrown away. The same path runs for a device whose creation the back-end refused.
CGrDevice::~CGrDevice() {
    if (s_hooks.releaseRenderList)
        s_hooks.releaseRenderList(m_id);
    RunHook(s_hooks.frameSteps[GR_FRAME_STEP_FONTS]);
    // The destroy command belongs to no sub-frame, so one that is still open is dropped here
    // before the final submission.
    m_inSubFrame = false;
    GrDevRecord<GrDdiCommand>(this, GR_QUEUE_FRAME, DDI_CMD_DESTROY);
    GrDevSubmit(this);
    GrIdFreeDevice(m_id);

    GrDebugRelease(m_debug);
    m_debug = nullptr;
    SetRef(&m_cursor, nullptr);
    SetRef(&m_colorTarget, nullptr);
    SetRef(&m_depthTarget, nullptr);
    GrPerfGraphRelease(m_frameGraph);
    m_frameGraph = nullptr;
    // Releasing the objects above may have queued frees for this device,
    // which no longer exists on the back-end.
    for (TArray<uint8_t>& queue : m_queues)
        queue.ShrinkCount(0);

    if (s_default == this)
        s_default = nullptr;
    ASSERT(s_liveDevices);
    if (!--s_liveDevices) {
        RunHook(s_hooks.lastDeviceGone);
        RunHook(s_hooks.freeColorRamps);
    }
}

// Resolves a null handle to the default device, which must exist. Any other handle is checked
// against the device key and type by GrIdDerefHandle.
CGrDevice* GrDevLookup(HGrDevice device) {
    if (!device) {
        ASSERTMSG(s_default, "devicePtr");
        return s_default;
    }
    return static_cast<CGrDevice*>(GrIdDerefHandle(HandleRecOf(device), GR_KEY_DEVICE, DDI_ID_DEVICE));
}

CGrDevice* GrDevLookupById(uint32_t deviceId) {
    return static_cast<CGrDevice*>(GrIdDeref(DDI_ID_DEVICE, deviceId));
}

// Everything that draws goes through here first. The frame flag is set even when a sub-frame is
// already open, and repeated calls in one sub-frame do nothing more. Pending changes go out before
// m_inSubFrame is set because the update is a submission of its own, made between sub-frames.
void GrDevOpen(CGrDevice* device) {
    device->m_inFrame = true;
    if (device->m_inSubFrame)
        return;
    SendPending(device);
    device->m_inSubFrame = true;
}

// Ends the sub-frame whether or not the submission succeeded. The render list is released after
// the submission, not before, since the queued commands may still draw from it. m_inFrame stays
// set until GrDevEndFrame.
bool GrDevSubmitAndClose(CGrDevice* device) {
    const bool ok = GrDevSubmit(device);
    if (s_hooks.releaseRenderList)
        s_hooks.releaseRenderList(device->m_id);
    RunHook(s_hooks.resetLightSlots);
    device->m_inSubFrame = false;
    return ok;
}

// Returns the live table, not a copy: a module writes its function straight into a slot, and it is
// used from the next run of that hook.
GrDevHooks* GrDevGetHooks() {
    return &s_hooks;
}

void GrDevSetClock(uint64_t (*fileTimeClock)()) {
    s_clock = fileTimeClock ? fileTimeClock : TimeGetFileTime;
    s_frameAverage = 0.03f;
    s_frameCarried = 0.0f;
}

// ---------------------------------------------------------------------------
// Back-end choice and creation

int32_t GrDevChooseInterface() {
    if (s_chosenInterface)
        return s_chosenInterface;
    // The order is a preference: the first back-end that answers its probe without the
    // reference-device bit wins. If the null back-end answers with that bit set and Direct3D 9
    // answers without it, Direct3D 9 is chosen and OpenGL ES is not probed.
    static constexpr int32_t kOrder[3] = {DDI_INTERFACE_NULL, DDI_INTERFACE_DX9, DDI_INTERFACE_GLES3};
    for (int32_t interfaceId : kOrder) {
        uint32_t caps = 0;
        if (ProbeCaps(interfaceId, 0, 0, nullptr, &caps, nullptr) == DDI_RESULT_OK &&
            !(caps & DDI_CAPS_REFERENCE_DEVICE)) {
            s_chosenInterface = interfaceId;
            return interfaceId;
        }
    }
    // None qualified: Direct3D 9 is taken, and creating a device on it fails.
    LogWrite(LOG_ERROR, "No graphics back-end answered its probe; no device can be created");
    // The fallback is cached like a real choice, so later calls neither probe nor log again until
    // GrDevForgetInterfaceChoice.
    s_chosenInterface = DDI_INTERFACE_DX9;
    return s_chosenInterface;
}

void GrDevForgetInterfaceChoice() {
    s_chosenInterface = 0;
}

HGrDevice GrDevCreate(int32_t interfaceId, uint32_t adapter, HGrDevice parent) {
    if (interfaceId == DDI_INTERFACE_NONE)
        interfaceId = GrDevChooseInterface();
    GrDdiGetEntry(interfaceId);  // checks the id
    const CGrDevice* parentPtr = parent ? GrDevLookup(parent) : nullptr;
    ASSERT(PropIsInteractive());

    CGrDevice* device = new CGrDevice;
    device->m_interfaceId = interfaceId;
    static const char16_t* const kSeries[2] = {u"Time", u"Smooth time"};
    static const uint32_t kColors[2] = {0xff4040ff, 0xffffff00};
    static const float kRange[2] = {0.0f, 100.0f};
    // The two series must stay in the order in which GrDevEndFrame fills its values: the measured
    // time, then the smoothed one. The reference taken below is the one the destructor gives back.
    device->m_frameGraph = GrPerfGraphCreateObject(u"Frame Time (ms)", 2, kSeries, kColors, kRange, 0, nullptr);
    GrPerfGraphAddRef(device->m_frameGraph);
    // Counted before the create command is sent, because a refusal deletes the device and the
    // destructor lowers the count again.
    ++s_liveDevices;
    // A child starts with its parent's metrics, mode and title, but not its fog, constants, cursor
    // or targets. The copy comes before the create command, since the back-end can ask for these
    // values through the callbacks while it creates the device.
    if (parentPtr) {
        memcpy(device->m_metrics, parentPtr->m_metrics, sizeof(device->m_metrics));
        memcpy(device->m_metricMasks, parentPtr->m_metricMasks, sizeof(device->m_metricMasks));
        device->m_mode = parentPtr->m_mode;
        device->m_title = parentPtr->m_title;
        device->m_hasTitle = parentPtr->m_hasTitle;
    }

    DdiCmdCreate* cmd = GrDevRecord<DdiCmdCreate>(device, GR_QUEUE_FRAME, DDI_CMD_CREATE);
    cmd->adapter = adapter;
    cmd->callbacks.Set(GrDdiGetCallbacks());
    // Submitted at once so that a refusal is known here, before a handle exists or the device can
    // become the default.
    if (!GrDevSubmit(device)) {
        delete device;
        return nullptr;
    }
    if (!s_default)
        s_default = device;
    return HandleFromRec<HGrDevice>(HandleCreate(device, "HGrDevice", GR_KEY_DEVICE));
}

void GrDevClose(HGrDevice device) {
    HandleClose(HandleRecOf(device));
}

bool GrDevGetAdapterInfo(int32_t interfaceId, uint32_t adapter, uint32_t nameChars, char16_t name[],
                         uint32_t* caps, uint32_t* videoMemory) {
    // The outputs are cleared first, so a probe that fails without writing them leaves an empty
    // name and zeros. A name buffer of length 0 is not touched.
    if (name && nameChars)
        name[0] = 0;
    if (caps)
        *caps = 0;
    if (videoMemory)
        *videoMemory = 0;
    return ProbeCaps(interfaceId, adapter, nameChars, name, caps, videoMemory) == DDI_RESULT_OK;
}

bool GrDevEnumMode(int32_t interfaceId, uint32_t adapter, uint32_t modeIndex, uint32_t* width, uint32_t* height,
                   uint32_t* colorBits, uint32_t* refreshRate) {
    ASSERT(width);
    ASSERT(height);
    ASSERT(refreshRate);
    ASSERT(colorBits);
    *width = *height = *colorBits = *refreshRate = 0;
    DdiCmdEnumModes cmd = {};
    cmd.bytes = sizeof(cmd);
    cmd.command = DDI_CMD_ENUM_MODES;
    cmd.adapter = adapter;
    cmd.mode = modeIndex;
    cmd.width.Set(width);
    cmd.height.Set(height);
    cmd.colorBits.Set(colorBits);
    cmd.refreshRate.Set(refreshRate);
    return GrDdiExecute(interfaceId, 0, sizeof(cmd), &cmd) == DDI_RESULT_OK;
}

bool GrDevIsCreated() {
    return s_default != nullptr;
}

void GrDevSetDefault(HGrDevice device) {
    // A null handle resolves to the current default, so passing one changes nothing.
    s_default = GrDevLookup(device);
}

uint32_t GrDevGetDefaultId() {
    // Reads the pointer directly because GrDevLookup asserts when there is no default device,
    // while here that is a normal answer.
    return s_default ? s_default->m_id : DDI_INVALID_ID;
}

int32_t GrDevGetInterface(HGrDevice device) {
    return GrDevLookup(device)->m_interfaceId;
}

uint32_t GrDevGetId(HGrDevice device) {
    return GrDevLookup(device)->m_id;
}

// ---------------------------------------------------------------------------
// Modes and metrics

uint32_t GrDevGetMode(HGrDevice device) {
    return GrDevLookup(device)->m_mode;
}

void GrDevSetMode(HGrDevice device, uint32_t mode) {
    ASSERTMSG(mode < GR_MODES, "mode < GR_MODES");
    StoreMode(GrDevLookup(device), mode, true);
}

// Outside a frame the pending changes are sent before reading, because the back-end may store the
// values it really got through GrDevCbSetModeMetric. Inside a frame the stored value is returned
// as it stands. An unset metric reads as 0, the same as one stored as 0; GrDevCbQueryMetric can
// tell them apart.
uint32_t GrDevGetModeMetric(HGrDevice device, uint32_t mode, uint32_t metric) {
    ASSERTMSG(metric < GR_METRICS, "metric < GR_METRICS");
    CGrDevice* ptr = GrDevLookup(device);
    if (!ptr->m_inFrame)
        SendPending(ptr);
    return MetricIsSet(ptr, mode, metric) ? ptr->m_metrics[mode][metric] : 0;
}

uint32_t GrDevGetMetric(HGrDevice device, uint32_t metric) {
    return GrDevGetModeMetric(device, GrDevLookup(device)->m_mode, metric);
}

void GrDevSetModeMetric(HGrDevice device, uint32_t mode, uint32_t metric, uint32_t value) {
    ASSERTMSG(mode < GR_MODES, "mode < GR_MODES");
    ASSERTMSG(metric < GR_METRICS, "metric < GR_METRICS");
    // The two texture limits are not for the game to set. GrDevCbSetModeMetric has no such check,
    // so the back-end can report them.
    ASSERTMSG(metric != GR_METRIC_TEXTURE_MAX_CX, "metric != GR_METRIC_TEXTURE_MAX_CX");
    ASSERTMSG(metric != GR_METRIC_TEXTURE_MAX_CY, "metric != GR_METRIC_TEXTURE_MAX_CY");
    StoreMetric(GrDevLookup(device), mode, metric, value, true);
}

// Takes a device id, not a handle, so there is no default device here. An unset quality counts as
// 3.
uint32_t GrDevGetShaderQuality(uint32_t deviceId) {
    const CGrDevice* device = GrDevLookupById(deviceId);
    return MetricIsSet(device, device->m_mode, GR_METRIC_SHADER_QUALITY)
               ? device->m_metrics[device->m_mode][GR_METRIC_SHADER_QUALITY]
               : 3;
}

uint32_t GrDevGetPendingChanges(HGrDevice device) {
    return GrDevLookup(device)->m_pending;
}

bool GrDevUpdate(HGrDevice device) {
    CGrDevice* ptr = GrDevLookup(device);
    AssertOutsideSubFrame(ptr);
    SendPending(ptr);
    // True when nothing is left to send, which includes the case where nothing was pending. False
    // means that the submission failed or that new changes were raised while it ran.
    return !ptr->m_pending;
}

void GrDevDisableCaps(HGrDevice device, uint32_t caps) {
    CGrDevice* ptr = GrDevLookup(device);
    GrDevRecord<DdiCmdDisableCaps>(ptr, GR_QUEUE_FRAME, DDI_CMD_DISABLE_CAPS)->caps = caps;
    GrDevSubmit(ptr);
}

// ---------------------------------------------------------------------------
// Frame

void GrDevClear(HGrDevice device, uint32_t flags, uint32_t color) {
    CGrDevice* ptr = GrDevLookup(device);
    GrDevOpen(ptr);
    // The debug object may change both the flags and the colour, so it has to see them before they
    // are recorded. The command then waits in the queue for the next submission.
    GrDebugAdjustClear(ptr->m_debug, &flags, &color);
    DdiCmdClear* cmd = GrDevRecord<DdiCmdClear>(ptr, GR_QUEUE_FRAME, DDI_CMD_CLEAR);
    cmd->flags = flags;
    cmd->color = color;
}

bool GrDevFlush(HGrDevice device) {
    CGrDevice* ptr = GrDevLookup(device);
    // Opening first means that pending changes are sent and the frame counts as begun even when
    // nothing has been drawn yet.
    GrDevOpen(ptr);
    return GrDevSubmitAndClose(ptr);
}

void GrDevOpenSubFrame(HGrDevice device) {
    GrDevOpen(GrDevLookup(device));
}

bool GrDevInFrame(HGrDevice device) {
    return GrDevLookup(device)->m_inFrame;
}

bool GrDevInSubFrame(HGrDevice device) {
    return GrDevLookup(device)->m_inSubFrame;
}

void GrDevEndFrame(HGrDevice device) {
    CGrDevice* ptr = GrDevLookup(device);
    GrDevOpen(ptr);

    if (ptr->m_frameGraph) {
        const uint64_t now = s_clock();
        const uint64_t elapsed = now - ptr->m_lastEndFrame;
        // File times are in 100 ns units. The division is done in double, and the result is
        // narrowed to float only once it is in milliseconds.
        const float ms = float(double(elapsed) / double(TIME_FILETIME_PER_MS));
        const float s = ms / 1000.0f;
        float out;
        if (s < 0.25f) {
            // The average moves an eighth of the way to the new time, and an eighth of the carried
            // time is added to what is shown. From 0.030 with nothing carried, a frame of 0.046
            // gives an average and output of 0.032 and carries 0.014. A following frame of 0.032
            // shows 0.03375 and carries 0.01225, so the shown total catches up with the measured
            // one.
            s_frameAverage = s_frameAverage + (s - s_frameAverage) * 0.125f;
            out = s_frameAverage + s_frameCarried * 0.125f;
            s_frameCarried = s_frameCarried + s - out;
        } else {
            // A long frame (a load, the first frame) is shown as it was.
            out = s + s_frameCarried;
            // The carried time was shown in full with this frame, so none is left. The average is
            // not changed, which keeps one long load from distorting the frames after it.
            s_frameCarried = 0.0f;
        }
        ptr->m_lastEndFrame = now;
        const float values[2] = {ms, out * 1000.0f};
        GrPerfGraphQueueValues(ptr->m_frameGraph, ptr->m_id, values);
    }

    GrDevRecord<DdiCmdEndFrame>(ptr, GR_QUEUE_FRAME, DDI_CMD_END_FRAME)->skipPresent = ptr->m_resetFlag;
    // The flag holds back one present after the back-end reported a reset. It is cleared before
    // the closing submission, so a reset reported during that submission still counts for the next
    // frame.
    ptr->m_resetFlag = 0;
    if (ptr->m_inSubFrame)
        GrDevSubmitAndClose(ptr);
    // Cleared before the steps below, so a setter they call sees the device outside a frame and
    // marks its change pending.
    ptr->m_inFrame = false;

    // The steps take no device and serve modules shared by all devices, so with several devices
    // they run at the end of each one's frame. Their order is that of GR_FRAME_STEP_*, with the
    // performance counters after the lights.
    RunHook(s_hooks.frameSteps[GR_FRAME_STEP_FONTS]);
    RunHook(s_hooks.frameSteps[GR_FRAME_STEP_LIGHTS]);
    GrPerfFrameStep();
    RunHook(s_hooks.frameSteps[GR_FRAME_STEP_TEXTURE_BEGIN]);
    RunHook(s_hooks.frameSteps[GR_FRAME_STEP_MATERIAL_LOADS]);
    RunHook(s_hooks.frameSteps[GR_FRAME_STEP_TEXTURES]);
    RunHook(s_hooks.frameSteps[GR_FRAME_STEP_CUBE_TEXTURES]);
    RunHook(s_hooks.frameSteps[GR_FRAME_STEP_COLOR_RAMPS]);
}

void GrDevPreloadTextures(HGrDevice device, uint32_t count, const HGrTexture textures[]) {
    CGrDevice* ptr = GrDevLookup(device);
    for (uint32_t i = 0; i < count; ++i) {
        CGrIdObject* texture = LookupTexture(textures[i]);
        ASSERTMSG(texture, "texturePtr");
        GrIdTouch(ptr->m_id, 1, &texture->m_id, 1, 0.0f);
    }
    // The touches of all the textures go out in one submission after the loop, without opening a
    // sub-frame.
    GrDevSubmit(ptr);
}

bool GrDevPrepareMaterial(HGrDevice device, HGrMaterial material) {
    CGrDevice* ptr = GrDevLookup(device);
    ASSERTMSG(ptr, "devicePtr");
    CGrMaterial* object = GrMaterialLookup(material);
    ASSERTMSG(object, "materialPtr");
    ASSERTMSG(!ptr->InSubFrame(), "!devicePtr->InSubFrame()");
    // A material whose data does not resolve has no shader to prepare.
    if (!GrMaterialIsValid(object))
        return false;
    uint32_t shaderId, shaderFlags, collageId, materialFlags, sortGroup;
    // Only the shader id is used; the other values are fetched because the call returns them
    // together.
    GrMaterialGetDrawInfo(object, &shaderId, &shaderFlags, &collageId, &materialFlags, &sortGroup);
    GrDevRecord<DdiCmdPrepareShader>(ptr, GR_QUEUE_FRAME, DDI_CMD_PREPARE_SHADER)->shaderId = shaderId;
    return GrDevSubmit(ptr);
}

void GrDevReset(HGrDevice device) {
    CGrDevice* ptr = GrDevLookup(device);
    // The reset bypasses the queue, so the commands already recorded are submitted first;
    // otherwise they would reach the back-end after it.
    GrDevSubmit(ptr);
    const GrDdiCommand cmd = {sizeof(GrDdiCommand), DDI_CMD_RESET};
    GrDdiExecute(ptr->m_interfaceId, ptr->m_id, sizeof(cmd), &cmd);
    ++ptr->m_resetCount;
}

uint32_t GrDevGetResetCount(HGrDevice device) {
    return GrDevLookup(device)->m_resetCount;
}

// ---------------------------------------------------------------------------
// State between frames

void GrDevSetRenderTarget(HGrDevice device, HGrTexture texture, HGrTexture depthTexture, bool useDepthBuffer) {
    ASSERTMSG(texture || useDepthBuffer, "texture || useDepthBuffer");
    ASSERTMSG(!depthTexture || useDepthBuffer, "!depthTexture || useDepthBuffer");
    CGrDevice* ptr = GrDevLookup(device);
    CGrIdObject* color = LookupTexture(texture);
    CGrIdObject* depth = LookupTexture(depthTexture);
    // Switching to a texture needs the sub-frame closed beforehand. Going back to the device's own
    // buffers, with both textures null, is allowed inside one, because the submission below
    // flushes the draws made so far.
    if (color || depth)
        AssertOutsideSubFrame(ptr);
    SendPending(ptr);
    // Needed as well as SendPending, which submits nothing when no change is pending. Commands
    // recorded for the old target must run before its references are dropped.
    GrDevSubmit(ptr);
    // The device keeps a reference to both textures for as long as they are the target, so closing
    // their handles meanwhile does not free them.
    SetRef(&ptr->m_colorTarget, color);
    SetRef(&ptr->m_depthTarget, depth);
    DdiCmdSetRenderTarget* cmd =
        GrDevRecord<DdiCmdSetRenderTarget>(ptr, GR_QUEUE_FRAME, DDI_CMD_SET_RENDER_TARGET);
    cmd->colorId = IdOrInvalid(color);
    cmd->depthId = IdOrInvalid(depth);
    cmd->useDepthBuffer = useDepthBuffer;
    GrDevOpen(ptr);
    // With a colour texture the sub-frame stays open for the draws that follow. Without one the
    // switch is submitted and the sub-frame closed at once, though the device still counts as in a
    // frame.
    if (!color)
        GrDevSubmitAndClose(ptr);
}

// The edges are fractions of the target from 0 to 1, not pixels. Equal edges, and so an empty
// viewport, are accepted.
void GrDevSetViewport(HGrDevice device, const MathRect& viewport) {
    ASSERTMSG(viewport.x0 >= 0, "viewport.x0 >= 0");
    ASSERTMSG(viewport.y0 >= 0, "viewport.y0 >= 0");
    ASSERTMSG(viewport.x1 >= viewport.x0, "viewport.x1 >= viewport.x0");
    ASSERTMSG(viewport.y1 >= viewport.y0, "viewport.y1 >= viewport.y0");
    ASSERTMSG(viewport.x1 <= 1, "viewport.x1 <= 1");
    ASSERTMSG(viewport.y1 <= 1, "viewport.y1 <= 1");
    CGrDevice* ptr = GrDevLookup(device);
    DdiCmdSetViewport* cmd = GrDevRecord<DdiCmdSetViewport>(ptr, GR_QUEUE_FRAME, DDI_CMD_SET_VIEWPORT);
    cmd->x0 = viewport.x0;
    cmd->y0 = viewport.y0;
    cmd->x1 = viewport.x1;
    cmd->y1 = viewport.y1;
    cmd->applyNow = ptr->m_inFrame;
    if (!ptr->m_inFrame)
        ptr->m_pending |= GR_PENDING_VIEWPORT;
}

void GrDevSetClipPlanes(HGrDevice device, uint32_t count, const float planes[][4]) {
    // The bound keeps the byte size within 32 bits: fewer than 0x1000000 planes of 16 bytes take
    // less than 0x10000000 bytes.
    ASSERT(count < 0x1000000u);
    ASSERT(!count || planes);
    CGrDevice* ptr = GrDevLookup(device);
    // The planes follow the fixed part of the record, so its size depends on the count: six planes
    // add 96 bytes. That is why it is appended by size and its command id set by hand. A count of
    // 0 sends no planes, and the pointer may then be null.
    DdiCmdSetClipPlanes* cmd = static_cast<DdiCmdSetClipPlanes*>(
        GrDevAppend(ptr, GR_QUEUE_FRAME, uint32_t(sizeof(DdiCmdSetClipPlanes)) + 16 * count));
    cmd->command = DDI_CMD_SET_CLIP_PLANES;
    cmd->applyNow = ptr->m_inFrame;
    cmd->count = count;
    if (count)
        memcpy(cmd->Planes(), planes, 16 * size_t(count));
    if (!ptr->m_inFrame)
        ptr->m_pending |= GR_PENDING_CLIP_PLANES;
}

void GrDevSetFog(HGrDevice device, uint32_t color, float start, float end) {
    CGrDevice* ptr = GrDevLookup(device);
    // Only the top record changes; the ones saved beneath it by GrDevPushFog keep their values.
    GrFog& fog = ptr->m_fogStack.Last();
    fog.color = color;
    fog.start = start;
    fog.end = end;
    QueueFog(ptr);
}

void GrDevSetHaze(HGrDevice device, float start, float end) {
    CGrDevice* ptr = GrDevLookup(device);
    GrFog& fog = ptr->m_fogStack.Last();
    fog.hazeStart = start;
    fog.hazeEnd = end;
    QueueHaze(ptr);
}

void GrDevPushFog(HGrDevice device) {
    CGrDevice* ptr = GrDevLookup(device);
    ptr->m_fogStack.Add(ptr->m_fogStack.Last());
}

void GrDevPopFog(HGrDevice device) {
    CGrDevice* ptr = GrDevLookup(device);
    ASSERTMSG(ptr->m_fogStack.Count() > 1, "m_fogStack.Count() > 1");
    ptr->m_fogStack.ShrinkCount(ptr->m_fogStack.Count() - 1);
    // The uncovered record may differ in both fog and haze, so both are sent again. GrDevPushFog
    // sends nothing because the copy it adds leaves the current values as they were.
    QueueFog(ptr);
    QueueHaze(ptr);
}

GrFog GrDevGetFog(HGrDevice device) {
    return GrDevLookup(device)->m_fogStack.Last();
}

// Sends no command: the back-end reads the table through GrDevCbGetConstants. Writing index 5 of a
// table of two grows it to six, zeroes entries 2 to 4 and then fills entry 5.
void GrDevSetConstant(HGrDevice device, uint32_t index, const float value[4]) {
    CGrDevice* ptr = GrDevLookup(device);
    TArray<GrConstant>& table = ptr->m_constants;
    if (index >= table.Count()) {
        const unsigned old = table.Count();
        table.SetCount(index + 1);
        for (unsigned i = old; i < index; ++i)
            table[i] = GrConstant{};
    }
    memcpy(table[index].v, value, sizeof(table[index].v));
}

void GrDevSetCursor(HGrDevice device, HGrTexture texture, int32_t hotX, int32_t hotY) {
    CGrDevice* ptr = GrDevLookup(device);
    CGrIdObject* cursor = LookupTexture(texture);
    // A new cursor texture must be set outside a sub-frame, while removing the cursor is allowed
    // inside one. The queue is submitted before the old texture's reference is dropped, and the
    // new command itself waits for the next submission.
    if (cursor)
        AssertOutsideSubFrame(ptr);
    SendPending(ptr);
    GrDevSubmit(ptr);
    SetRef(&ptr->m_cursor, cursor);
    DdiCmdSetCursor* cmd = GrDevRecord<DdiCmdSetCursor>(ptr, GR_QUEUE_FRAME, DDI_CMD_SET_CURSOR);
    cmd->textureId = IdOrInvalid(cursor);
    cmd->hotX = hotX;
    cmd->hotY = hotY;
}

void GrDevSetTitle(HGrDevice device, const char16_t title[]) {
    CGrDevice* ptr = GrDevLookup(device);
    const unsigned chars = title ? StrLen(title) : 0;
    // UTF-8 needs at most three bytes per UTF-16 unit; four leaves room.
    std::string text(size_t(chars) * 4 + 1, '\0');
    const unsigned stored = title ? StrWideToAnsi(text.data(), title, unsigned(text.size())) : 0;
    text.resize(stored);
    ptr->m_title = std::move(text);
    // Set even for a null title, which is stored as an empty string. From then on the title reads
    // as empty, not as "Untitled". The back-end fetches the text through GrDevCbGetTitle once the
    // pending bit reaches it.
    ptr->m_hasTitle = true;
    ptr->m_pending |= GR_PENDING_TITLE;
}

const char* GrDevGetTitle(HGrDevice device) {
    const CGrDevice* ptr = GrDevLookup(device);
    return ptr->m_hasTitle ? ptr->m_title.c_str() : "Untitled";
}

void* GrDevGetWindow(HGrDevice device) {
    CGrDevice* ptr = GrDevLookup(device);
    AssertOutsideSubFrame(ptr);
    SendPending(ptr);
    void* window = nullptr;
    // The command carries the address of a local variable, so it must be submitted before this
    // function returns. If the back-end writes nothing, the result is null.
    GrDevRecord<DdiCmdGetWindow>(ptr, GR_QUEUE_FRAME, DDI_CMD_GET_WINDOW)->window.Set(&window);
    GrDevSubmit(ptr);
    return window;
}

bool GrDevWindowCommand(HGrDevice device, uint32_t command, uint32_t a, uint32_t b) {
    CGrDevice* ptr = GrDevLookup(device);
    AssertOutsideSubFrame(ptr);
    DdiCmdWindowOp* cmd = GrDevRecord<DdiCmdWindowOp>(ptr, GR_QUEUE_FRAME, DDI_CMD_WINDOW_OP);
    cmd->op = command;
    cmd->a = a;
    cmd->b = b;
    return GrDevSubmit(ptr);
}

bool GrDevCopyBackBuffer(HGrDevice device, HGrTexture texture) {
    CGrDevice* ptr = GrDevLookup(device);
    AssertOutsideSubFrame(ptr);
    CGrIdObject* target = LookupTexture(texture);
    ASSERTMSG(target, "texturePtr");
    GrDevRecord<DdiCmdCopyBackBuffer>(ptr, GR_QUEUE_FRAME, DDI_CMD_COPY_BACKBUFFER)->textureId = target->m_id;
    return GrDevSubmit(ptr);
}

namespace {

bool WindowPictureOp(HGrDevice device, uint32_t op, uint64_t fingerprint) {
    CGrDevice* ptr = GrDevLookup(device);
    // Unlike the other window commands this may be called while drawing: an open sub-frame is
    // submitted and closed first, so the draws made so far come before the picture command.
    if (ptr->m_inSubFrame)
        GrDevSubmitAndClose(ptr);
    DdiCmdWindowOp* cmd = GrDevRecord<DdiCmdWindowOp>(ptr, GR_QUEUE_FRAME, DDI_CMD_WINDOW_OP);
    cmd->op = op;
    // The fingerprint travels as two 32-bit halves, low half first: 0x1122334455667788 gives a =
    // 0x55667788 and b = 0x11223344.
    cmd->a = uint32_t(fingerprint);
    cmd->b = uint32_t(fingerprint >> 32);
    return GrDevSubmit(ptr);
}

}  // namespace

bool GrDevKeepWindowPicture(HGrDevice device, uint64_t fingerprint) {
    return WindowPictureOp(device, DDI_WINDOW_OP_KEEP_PICTURE, fingerprint);
}

bool GrDevPutWindowPicture(HGrDevice device, uint64_t fingerprint) {
    return WindowPictureOp(device, DDI_WINDOW_OP_PUT_PICTURE, fingerprint);
}

void GrDevCapture(HGrDevice device, uint32_t format, uint32_t width, uint32_t height, void* bits) {
    // CaptureConvert works out the rows as width times bits per pixel, which does not describe
    // block-compressed data.
    ASSERTMSG(!(ImgFmtClassify(format) & IMG_FMT_COMPRESSED), "!(flags & IMG_FMT_COMPRESSED)");
    ASSERT(bits);
    CGrDevice* ptr = GrDevLookup(device);
    if (ptr->m_inSubFrame)
        GrDevSubmitAndClose(ptr);
    DdiCmdCapture* cmd = GrDevRecord<DdiCmdCapture>(ptr, GR_QUEUE_FRAME, DDI_CMD_CAPTURE);
    // The back-end calls this function with the pixels it read, so format conversion stays on this
    // side. The caller's buffer must hold height rows of width pixels without padding.
    cmd->callback.Set(reinterpret_cast<const void*>(&CaptureConvert));
    cmd->format = format;
    cmd->width = width;
    cmd->height = height;
    cmd->bits.Set(bits);
    GrDevSubmit(ptr);
}

void GrDevSetDebugMode(HGrDevice device, uint32_t mode) {
    ASSERTMSG(mode < GR_DEBUGS, "debugMode < GR_DEBUGS");
    CGrDevice* ptr = GrDevLookup(device);
    // The mode is stored separately because modes 0 and 1 both have a null object and could not be
    // told apart by it.
    GrDebugRelease(ptr->m_debug);
    ptr->m_debug = GrDebugCreate(mode, ptr->m_id);
    ptr->m_debugMode = mode;
}

uint32_t GrDevGetDebugMode(HGrDevice device) {
    return GrDevLookup(device)->m_debugMode;
}

// ---------------------------------------------------------------------------
// Callbacks of the back-end table that the device answers

uint32_t GrDevCbGetConstants(uint32_t deviceId, const float (**constants)[4]) {
    // The back-end gets a pointer into the device's own table, not a copy. GrDevSetConstant may
    // move the table when it grows, so the pointer should not be kept across such a call.
    const CGrDevice* device = GrDevLookupById(deviceId);
    *constants = reinterpret_cast<const float(*)[4]>(device->m_constants.Ptr());
    return device->m_constants.Count();
}

bool GrDevCbQueryMetric(uint32_t deviceId, uint32_t metric, uint32_t* value) {
    ASSERTMSG(metric < GR_METRICS, "metric < GR_METRICS");
    const CGrDevice* device = GrDevLookupById(deviceId);
    // An unset metric is reported as false and the output is left alone, so the back-end can use
    // its own default.
    if (!MetricIsSet(device, device->m_mode, metric))
        return false;
    *value = device->m_metrics[device->m_mode][metric];
    return true;
}

bool GrDevCbGetMode(uint32_t deviceId, uint32_t* mode) {
    const CGrDevice* device = GrDevLookupById(deviceId);
    // GR_MODES means that no mode has been chosen yet, which is reported as false with the output
    // untouched.
    if (device->m_mode >= GR_MODES)
        return false;
    *mode = device->m_mode;
    return true;
}

uint32_t GrDevCbGetWindowOption(uint32_t deviceId) {
    return GrDevLookupById(deviceId)->m_windowOption;
}

const char* GrDevCbGetTitle(uint32_t deviceId) {
    const CGrDevice* device = GrDevLookupById(deviceId);
    return device->m_hasTitle ? device->m_title.c_str() : "Untitled";
}

// With markPending false the back-end can record what it actually applied without causing another
// update for the same metric.
void GrDevCbSetModeMetric(uint32_t deviceId, uint32_t mode, uint32_t metric, uint32_t value, bool markPending) {
    ASSERTMSG(mode < GR_MODES, "mode < GR_MODES");
    ASSERTMSG(metric < GR_METRICS, "metric < GR_METRICS");
    StoreMetric(GrDevLookupById(deviceId), mode, metric, value, markPending);
}

void GrDevCbSetMode(uint32_t deviceId, uint32_t mode, bool markAllPending) {
    ASSERTMSG(mode < GR_MODES, "mode < GR_MODES");
    StoreMode(GrDevLookupById(deviceId), mode, markAllPending);
}

void GrDevCbNoteReset(uint32_t deviceId) {
    CGrDevice* device = GrDevLookupById(deviceId);
    // Makes the next GrDevEndFrame ask the back-end to skip its present. The count beside it is
    // not cleared, so callers can compare it with an earlier value to notice a reset.
    device->m_resetFlag = 1;
    ++device->m_resetCount;
}
