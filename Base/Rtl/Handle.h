// Typed handles: objects that other subsystems hold for a while (files,
// archives, profiles, devices, textures, sounds, cipher keys...) are handed
// out as the address of a small record that points to the object and states
// its type. Every use passes the access key of the type it expects, so a
// handle of the wrong type, or one already closed, is caught at once as a
// fatal assertion instead of corrupting memory. Records are never freed, so
// this holds even after every handle has closed; a closed record is reused
// only once the other free list runs dry, and a handle kept past that reuse
// is caught only if the new record's key differs. Objects are
// reference-counted and live until their last handle is closed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The base of every object behind a handle.
class CHandleObject {
public:
    CHandleObject() = default;
    CHandleObject(const CHandleObject&) = delete;
    CHandleObject& operator=(const CHandleObject&) = delete;
    virtual ~CHandleObject();  // the last handle must be closed

    std::atomic<uint32_t> m_refCount{0};  // handles that refer to the object
};

struct HandleRec;
using HandleCloseFunc = void (*)(HandleRec* rec);
using HandleDuplicateFunc = void (*)(HandleRec* oldRec, HandleRec* newRec);

constexpr uint32_t HANDLE_KEY_ANY = 0;  // a type that accepts any key
constexpr uint32_t HANDLE_KEY_FREE = 0xFFFFFFFF;
constexpr unsigned HANDLE_CHUNK_RECORDS = 256;

// A handle is the address of its record.
struct HandleRec {
    CHandleObject* object;  // null while free
    union {
        const char* typeName;  // in use: the type's name, such as "HFile"
        HandleRec* nextFree;   // free: the next record of its free list
    };
    uint32_t accessKey;  // HANDLE_KEY_FREE while free
    HandleCloseFunc closeFunc;
    HandleDuplicateFunc duplicateFunc;
};

// A four-character code: the characters' values most significant first, so
// "file" is 0x66696C65 and a shorter code has leading zero bytes ("cmd" is
// 0x00636D64).
template <size_t N>
constexpr uint32_t HandleKey(const char (&code)[N]) {
    static_assert(N >= 2 && N <= 5, "a key has one to four characters");
    uint32_t key = 0;
    for (size_t i = 0; i + 1 < N; ++i)
        key = (key << 8) | uint8_t(code[i]);
    return key;
}

// Adds a reference to the object and returns a new handle.
HandleRec* HandleCreate(CHandleObject* object, const char typeName[], uint32_t accessKey,
                        HandleCloseFunc closeFunc = nullptr, HandleDuplicateFunc duplicateFunc = nullptr);
// The object, or null for a null handle; adds no reference. A closed handle
// or a key that the record does not accept is a fatal assertion.
CHandleObject* HandleLookup(const HandleRec* handle, uint32_t accessKey);
// Drops the handle's reference, deleting the object with the last one, calls
// the close callback and frees the record.
void HandleClose(HandleRec* handle);
void HandleCloseSafe(HandleRec* handle);
// A new handle to the same object with the same type, key and callbacks;
// then the duplicate callback (old, new).
HandleRec* HandleDuplicate(HandleRec* handle);

// Counters of the handle table, for diagnostics and tests. Chunks are never
// freed, so the chunk count only grows.
unsigned HandleCountOpen();
unsigned HandleCountChunks();

// Subsystems declare their handle types as distinct pointer types and wrap
// the calls above in typed functions that pass their key.
#define HANDLE_DECLARE(name) \
    struct name##_Rec;       \
    using name = name##_Rec*

template <class H>
inline HandleRec* HandleRecOf(H handle) {
    return reinterpret_cast<HandleRec*>(handle);
}
template <class H>
inline H HandleFromRec(HandleRec* rec) {
    return reinterpret_cast<H>(rec);
}
