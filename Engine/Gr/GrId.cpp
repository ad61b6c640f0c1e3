// Id managers, id objects and the per-device bookkeeping of ids.
#include "Engine/Gr/GrId.h"

#include "Base/Os/Lock.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrDevQueue.h"

#include <cstdio>

namespace {

// The id table of one type. A live id indexes refArray and finds its object there; a released id
// leaves a null slot and waits in freeIds. Types number separately, so id 5 of two types names two
// unrelated objects.
struct IdMgr {
    CritSect lock;
    TArray<CGrIdObject*> refArray{64};
    TArray<uint32_t> freeIds{64};
};

// The managers live for the whole process (never destroyed), so objects
// released by other static destructors still find them.
IdMgr& GetMgr(uint32_t type) {
    ASSERT(type < DDI_IDS);
    // Built once, on the first call for any type. The null put in slot 0 makes the first id handed
    // out 1.
    static IdMgr* const s_mgrs = [] {
        IdMgr* mgrs = new IdMgr[DDI_IDS];
        for (unsigned t = 0; t < DDI_IDS; ++t)
            mgrs[t].refArray.Add(nullptr);  // id 0 is never used
        return mgrs;
    }();
    return s_mgrs[type];
}

// What one device's back-end holds, by id type, and what the device's next
// submission uses.
struct IdDeviceRec {
    // One bit per id: id 70 is bit 6 of word 2. The sets grow on demand, and a word past the end
    // reads as clear.
    TArray<uint32_t> present[DDI_IDS];
    TArray<uint32_t> touched{64};
    // Number of bits set in touched, kept in step by GrIdTouch so that no one has to count them.
    uint32_t touchedCount = 0;

    IdDeviceRec() {
        for (TArray<uint32_t>& set : present)
            set.SetChunk(64);
    }
};

struct IdDevices {
    TArray<IdDeviceRec> records;
    // Set by the first mark of a type on any device and not reset afterwards, not even by
    // GrIdFreeDevice. While it is false, GrIdFree and GrIdQueueRegion can skip the walk over the
    // devices.
    bool everMarked[DDI_IDS] = {};
};

IdDevices& GetDevices() {
    // Left undestroyed like the managers, since the destructor of a static id object still gets
    // here through GrIdFree.
    static IdDevices* const s_devices = new IdDevices;
    return *s_devices;
}

IdDeviceRec& GrowDevice(uint32_t deviceId) {
    IdDevices& devices = GetDevices();
    if (deviceId >= devices.records.Count())
        devices.records.SetCount(deviceId + 1);
    return devices.records[deviceId];
}

bool BitTest(const TArray<uint32_t>& set, uint32_t id) {
    const uint32_t word = id >> 5;
    return word < set.Count() && (set[word] & (1u << (id & 31)));
}

// Sets the bit, growing the set with zero words; true when it was clear.
bool BitSet(TArray<uint32_t>* set, uint32_t id) {
    const uint32_t word = id >> 5;
    if (word >= set->Count()) {
        const unsigned old = set->Count();
        set->SetCount(word + 1);
        for (unsigned i = old; i <= word; ++i)
            (*set)[i] = 0;
    }
    const uint32_t bit = 1u << (id & 31);
    const bool wasClear = !((*set)[word] & bit);
    (*set)[word] |= bit;
    return wasClear;
}

}  // namespace

CGrIdObject::CGrIdObject(uint32_t type) {
    SetType(type);
}

// The type and the id are set together or not at all; an object that never got a type has nothing
// to give back.
CGrIdObject::~CGrIdObject() {
    ASSERT((m_id != DDI_INVALID_ID) == (m_type < DDI_IDS));
    if (m_id != DDI_INVALID_ID) {
        // This must come before IdMgrRelease. Once the id is back in freeIds a new object can take
        // it, and it would inherit the present bits and have its own data freed.
        GrIdFree(m_type, m_id);
        IdMgrRelease(m_type, m_id);
        m_id = DDI_INVALID_ID;
        m_type = DDI_IDS;
    }
}

// Gives an untyped object its type and id, once in its life: the asserts refuse a second call.
void CGrIdObject::SetType(uint32_t type) {
    ASSERT(type < DDI_IDS);
    ASSERT(m_id == DDI_INVALID_ID);
    ASSERT(m_type == DDI_IDS);
    m_type = type;
    m_id = IdMgrAlloc(type, this);
}

void GrIdObjectAddRef(CGrIdObject* object) {
    ASSERT(object);
    object->m_refCount.fetch_add(1);
}

// Null is accepted here, unlike in GrIdObjectAddRef. fetch_sub returns the count before the drop,
// so exactly one caller sees 1 and deletes, which also releases the id.
void GrIdObjectRelease(CGrIdObject* object) {
    if (!object)
        return;
    const uint32_t prev = object->m_refCount.fetch_sub(1);
    ASSERT(prev);
    if (prev == 1)
        delete object;
}

uint32_t IdMgrAlloc(uint32_t type, CGrIdObject* object) {
    ASSERT(object);
    IdMgr& mgr = GetMgr(type);
    CCritSectLock guard(&mgr.lock);
    uint32_t id;
    if (mgr.freeIds.Count()) {
        // The id released last is reused first: after releasing 5 and then 9, the next object gets
        // 9. An id kept past its object's life may thus soon name another object.
        id = mgr.freeIds.Last();
        mgr.freeIds.ShrinkCount(mgr.freeIds.Count() - 1);
        mgr.refArray[id] = object;
    } else {
        id = mgr.refArray.Count();
        mgr.refArray.Add(object);
    }
    return id;
}

// For ids that must be live: a stale or out-of-range id asserts, while id 0 gives null. The lock
// covers only the table read and no reference is added, so the caller must keep the object alive.
CGrIdObject* IdMgrLookup(uint32_t type, uint32_t id) {
    IdMgr& mgr = GetMgr(type);
    CCritSectLock guard(&mgr.lock);
    ASSERTMSG(id < mgr.refArray.Count(), "index < m_refArray.Count()");
    CGrIdObject* object = mgr.refArray[id];
    ASSERTMSG(!id || object, "!index || m_refArray[index]");
    return object;
}

// The tolerant form of IdMgrLookup: an id out of range or already released gives null without an
// assert.
CGrIdObject* IdMgrFind(uint32_t type, uint32_t id) {
    IdMgr& mgr = GetMgr(type);
    CCritSectLock guard(&mgr.lock);
    return id < mgr.refArray.Count() ? mgr.refArray[id] : nullptr;
}

void IdMgrRelease(uint32_t type, uint32_t id) {
    IdMgr& mgr = GetMgr(type);
    CCritSectLock guard(&mgr.lock);
    ASSERTMSG(id < mgr.refArray.Count() && mgr.refArray[id], "m_refArray[index]");
    mgr.refArray[id] = nullptr;
    mgr.freeIds.Add(id);
}

// Stricter than IdMgrLookup: id 0 is an error here too, and the object must carry the type asked
// for.
CGrIdObject* GrIdDeref(uint32_t type, uint32_t id) {
    CGrIdObject* object = IdMgrLookup(type, id);
    if (!object)
        LogWrite(LOG_ERROR, "Dereferenced id object of type %u is null.\n", type);
    ASSERTMSG(object, "ptr");
    ASSERTMSG(object->m_type == type, "ptr->m_type == type");
    return object;
}

// A handle that finds nothing gives null for the caller to handle, but one that finds an object of
// another type is fatal.
CGrIdObject* GrIdDerefHandle(const HandleRec* handle, uint32_t accessKey, uint32_t type) {
    CHandleObject* base = HandleLookup(handle, accessKey);
    if (!base)
        return nullptr;
    // Every object behind a renderer key is an id object.
    CGrIdObject* object = static_cast<CGrIdObject*>(base);
    if (object->m_type != type) {
        LogWrite(LOG_ERROR, "Unexpected type on id object.  Expected %u, got %u.\n", type, object->m_type);
        FATAL("ptr->m_type == type");
    }
    return object;
}

void GrIdMarkPresent(uint32_t deviceId, uint32_t type, uint32_t id) {
    ASSERT(type < DDI_IDS);
    IdDeviceRec& rec = GrowDevice(deviceId);
    BitSet(&rec.present[type], id);
    GetDevices().everMarked[type] = true;
}

bool GrIdIsPresent(uint32_t deviceId, uint32_t type, uint32_t id) {
    ASSERT(type < DDI_IDS);
    IdDevices& devices = GetDevices();
    return deviceId < devices.records.Count() && BitTest(devices.records[deviceId].present[type], id);
}

// Queues a free command on each device that holds the id. Clearing the present bit as well means a
// second call queues nothing until the id is marked again.
void GrIdFree(uint32_t type, uint32_t id) {
    ASSERT(type < DDI_IDS);
    IdDevices& devices = GetDevices();
    if (!devices.everMarked[type])
        return;
    // Record 0 names no device.
    for (uint32_t deviceId = devices.records.Count(); deviceId-- > 1;) {
        TArray<uint32_t>& set = devices.records[deviceId].present[type];
        if (!BitTest(set, id))
            continue;
        set[id >> 5] &= ~(1u << (id & 31));
        DdiCmdFree* cmd = GrDevQueueRecordById<DdiCmdFree>(deviceId, GR_QUEUE_FREE, DDI_CMD_FREE);
        cmd->type = type;
        cmd->id = id;
    }
}

void GrIdTouch(uint32_t deviceId, uint32_t count, const uint32_t ids[], uint32_t mask, float depth) {
    ASSERT(depth >= 0);
    IdDeviceRec& rec = GrowDevice(deviceId);
    for (uint32_t i = 0; i < count; ++i) {
        if (ids[i] == DDI_INVALID_ID)
            continue;
        // The mask picks entries by position: with count 3 and mask 5, ids[0] and ids[2] are
        // touched. Lists of 32 or more ignore it, as a 32-bit mask has no bit for positions past
        // 31.
        if (count < 32 && !(mask & (1u << i)))
            continue;
        // An id used by several draws counts once, because BitSet reports only the change from
        // clear to set.
        if (BitSet(&rec.touched, ids[i]))
            ++rec.touchedCount;
    }
}

void GrIdQueueTouched(uint32_t deviceId) {
    IdDevices& devices = GetDevices();
    if (deviceId >= devices.records.Count())
        return;
    const TArray<uint32_t>& touched = devices.records[deviceId].touched;
    const uint32_t words = touched.Count();
    if (!words)
        return;
    // The bit words follow the command header directly, 4 bytes each: a highest touched id of 70
    // means 3 words, 12 bytes. The set itself is left as it is until GrIdClearTouched.
    DdiCmdTouchTextures* cmd = static_cast<DdiCmdTouchTextures*>(
        GrDevQueueAppendById(deviceId, GR_QUEUE_TEXTURES, sizeof(DdiCmdTouchTextures) + 4 * words));
    cmd->command = DDI_CMD_TOUCH_TEXTURES;
    cmd->wordCount = words;
    memcpy(cmd->Words(), touched.Ptr(), 4 * size_t(words));
}

void GrIdClearTouched(uint32_t deviceId) {
    IdDevices& devices = GetDevices();
    if (deviceId >= devices.records.Count())
        return;
    IdDeviceRec& rec = devices.records[deviceId];
    // Zeroes the words but keeps the length, so the next round of touches need not grow the set
    // again.
    for (uint32_t& word : rec.touched)
        word = 0;
    rec.touchedCount = 0;
}

uint32_t GrIdTouchedCount(uint32_t deviceId) {
    IdDevices& devices = GetDevices();
    return deviceId < devices.records.Count() ? devices.records[deviceId].touchedCount : 0;
}

void GrIdQueueRegion(uint32_t textureId, const uint32_t rect[4]) {
    IdDevices& devices = GetDevices();
    if (!devices.everMarked[DDI_ID_TEXTURE])
        return;
    // With three records this visits devices 2 and 1. Devices that don't hold the texture get no
    // command.
    for (uint32_t deviceId = devices.records.Count(); deviceId-- > 1;) {
        if (!BitTest(devices.records[deviceId].present[DDI_ID_TEXTURE], textureId))
            continue;
        DdiCmdTextureRegion* cmd =
            GrDevQueueRecordById<DdiCmdTextureRegion>(deviceId, GR_QUEUE_TEXTURES, DDI_CMD_TEXTURE_REGION);
        cmd->textureId = textureId;
        cmd->x0 = rect[0];
        cmd->y0 = rect[1];
        cmd->x1 = rect[2];
        cmd->y1 = rect[3];
    }
}

// Forgets what the device held without queueing any frees; later calls to GrIdFree then pass this
// device by.
void GrIdFreeDevice(uint32_t deviceId) {
    IdDevices& devices = GetDevices();
    if (deviceId >= devices.records.Count())
        return;
    IdDeviceRec& rec = devices.records[deviceId];
    for (TArray<uint32_t>& set : rec.present)
        set.Clear();
    rec.touched.Clear();
    rec.touchedCount = 0;
}
