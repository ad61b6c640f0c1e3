// Bounds-checked little-endian reading of model file data, and the growable
// byte buffer the expansion writes its chunks into. Every count read from a
// file is checked against the bytes left before it sizes anything.
#pragma once

#include "Base/Rtl/ByteOrder.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Reads and writes little-endian values through two small classes. The reader is a cursor over
// memory it does not own, so that memory must outlive it; a read that does not fit returns false
// and leaves the cursor and the caller's value as they were. The writer appends to a vector of its
// own, and its methods taking an offset overwrite bytes already there, so a size can be reserved
// first and filled in once known.
class MdlIn {
public:
    MdlIn() = default;
    MdlIn(const uint8_t* data, size_t bytes) : m_p(data), m_end(data + bytes) {}

    size_t Left() const { return size_t(m_end - m_p); }
    const uint8_t* Ptr() const { return m_p; }
    const uint8_t* End() const { return m_end; }
    // Nothing is checked here: a pointer beyond End() would make Left() wrap to a huge size and
    // defeat the checks in the reads.
    void SetPtr(const uint8_t* p) { m_p = p; }

    // count records of size bytes each: false (nothing taken) when they do
    // not fit, with no overflow for any count.
    bool Take(uint64_t count, uint64_t size, const uint8_t** out) {
        const uint64_t bytes = count * size;
        // The product may have wrapped: a count of 2^61 with size 8 gives 0 bytes, which would
        // pass the test against Left(). A size of 0 takes nothing, whatever the count.
        if (size && count > UINT64_MAX / size)
            return false;
        if (bytes > Left())
            return false;
        *out = m_p;
        m_p += bytes;
        return true;
    }
    bool Skip(uint64_t bytes) {
        const uint8_t* unused;
        return Take(bytes, 1, &unused);
    }
    bool U8(uint8_t* v) {
        if (Left() < 1)
            return false;
        *v = *m_p++;
        return true;
    }
    bool U16(uint16_t* v) {
        if (Left() < 2)
            return false;
        *v = ByteGetLe16(m_p);
        m_p += 2;
        return true;
    }
    bool U32(uint32_t* v) {
        if (Left() < 4)
            return false;
        *v = ByteGetLe32(m_p);
        m_p += 4;
        return true;
    }
    bool F32(float* v) {
        uint32_t u;
        if (!U32(&u))
            return false;
        memcpy(v, &u, 4);
        return true;
    }

private:
    const uint8_t* m_p = nullptr;
    const uint8_t* m_end = nullptr;
};

class MdlOut {
public:
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v) {
        uint8_t b[2];
        BytePutLe16(b, v);
        Put(b, 2);
    }
    void U32(uint32_t v) {
        uint8_t b[4];
        BytePutLe32(b, v);
        Put(b, 4);
    }
    void F32(float f) {
        uint32_t u;
        memcpy(&u, &f, 4);
        U32(u);
    }
    // data must not point into this same buffer, which can move as it grows.
    void Put(const void* data, size_t bytes) {
        if (bytes)
            m_bytes.insert(m_bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    }
    void Zeros(size_t bytes) { m_bytes.insert(m_bytes.end(), bytes, 0); }
    // Overwrites without growing: offset + 4 must not exceed Size().
    void PutU32At(size_t offset, uint32_t v) { BytePutLe32(m_bytes.data() + offset, v); }
    void PutU16At(size_t offset, uint16_t v) { BytePutLe16(m_bytes.data() + offset, v); }
    void PutU8At(size_t offset, uint8_t v) { m_bytes[offset] = v; }

private:
    std::vector<uint8_t> m_bytes;
};

inline float MdlF32(const uint8_t* p) {
    const uint32_t u = ByteGetLe32(p);
    float f;
    memcpy(&f, &u, 4);
    return f;
}
