// Device object ids: every renderer object a back-end may have to know
// carries a small id, unique within its id type, and the command stream names
// objects only by these ids. This unit owns the 11 id managers (last freed,
// first reused), the base of every id-carrying object, and the per-device
// record of which ids a back-end holds resources for, from which the FREE,
// TOUCH_TEXTURES and TEXTURE_REGION commands are generated.
#pragma once

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrDdi.h"

#include <cstdint>

enum : uint32_t {
    DDI_ID_COLLAGE = 0,
    DDI_ID_DEVICE = 1,
    DDI_ID_DYNASET = 2,
    DDI_ID_TRANSFORM = 3,
    DDI_ID_GEOSET = 4,
    DDI_ID_MODEL = 5,
    DDI_ID_PERF_GRAPH = 6,
    DDI_ID_SHADER = 7,
    DDI_ID_PIXEL_PROGRAM = 8,
    DDI_ID_VERTEX_PROGRAM = 9,
    DDI_ID_TEXTURE = 10,
    DDI_IDS = 11,
};

// The base of every id-carrying object. An object has an id exactly when its
// type is below DDI_IDS. Destroying it frees the id on every device that holds
// it (queuing DDI_CMD_FREE) and returns the id to its manager.
class CGrIdObject : public CHandleObject {
public:
    CGrIdObject() = default;               // untyped: typed later with SetType
    explicit CGrIdObject(uint32_t type);  // takes an id at once
    ~CGrIdObject() override;

    void SetType(uint32_t type);

    uint32_t m_id = DDI_INVALID_ID;
    uint32_t m_type = DDI_IDS;
};

// Counted references held by other objects (a device's render target, a
// material's textures): the object is deleted when its last reference, of a
// handle or of an owner, goes.
void GrIdObjectAddRef(CGrIdObject* object);
void GrIdObjectRelease(CGrIdObject* object);  // null is ignored

// The id managers, one per type.
uint32_t IdMgrAlloc(uint32_t type, CGrIdObject* object);
CGrIdObject* IdMgrLookup(uint32_t type, uint32_t id);  // id 0: null
// As IdMgrLookup, but null for any id that names no live object.
CGrIdObject* IdMgrFind(uint32_t type, uint32_t id);
void IdMgrRelease(uint32_t type, uint32_t id);

// The live object of a type by id; a null or mistyped object is an assertion.
CGrIdObject* GrIdDeref(uint32_t type, uint32_t id);
// The object of a handle of the type's access key; null for a null handle;
// an object of another id type is an assertion.
CGrIdObject* GrIdDerefHandle(const HandleRec* handle, uint32_t accessKey, uint32_t type);

// Back-end callback: the device's back-end holds a resource for the id.
void GrIdMarkPresent(uint32_t deviceId, uint32_t type, uint32_t id);
bool GrIdIsPresent(uint32_t deviceId, uint32_t type, uint32_t id);
// Forgets the id on every device holding it, queuing DDI_CMD_FREE on queue 0
// of each.
void GrIdFree(uint32_t type, uint32_t id);
// Marks textures used by the device's next submission: ids[i] for every i
// whose bit in mask is set (mask ignored for 32 ids and more); -1 skipped.
void GrIdTouch(uint32_t deviceId, uint32_t count, const uint32_t ids[], uint32_t mask, float depth);
// Start of a submission: queues DDI_CMD_TOUCH_TEXTURES when the device's
// touched set has any words (even all zero).
void GrIdQueueTouched(uint32_t deviceId);
// End of a submission: zeroes the touched set, keeping its length.
void GrIdClearTouched(uint32_t deviceId);
uint32_t GrIdTouchedCount(uint32_t deviceId);
// Queues DDI_CMD_TEXTURE_REGION to every device holding the texture.
void GrIdQueueRegion(uint32_t textureId, const uint32_t rect[4]);
// A device went: its records are emptied.
void GrIdFreeDevice(uint32_t deviceId);
