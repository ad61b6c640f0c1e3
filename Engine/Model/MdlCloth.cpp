// Walking expanded cloth records (see MdlCloth.h).
#include "Engine/Model/MdlCloth.h"

#include "Engine/Model/MdlBytes.h"

// Measures one expanded cloth record: reads the header, steps a cursor over the sections in stored
// order, then checks the stored vertex indices against their limits. The cursor's final offset is
// the record's size, so adding it to data gives the next record. A failure gives 0, which no valid
// record can return because the header alone takes 46 bytes.
uint32_t MdlClothRecordSize(const uint8_t* data, uint32_t bytes) {
    MdlIn in(data, bytes);
    const uint8_t* h;
    if (!in.Take(1, MODEL_CLOTH_HEADER_BYTES, &h))
        return 0;
    const uint32_t groups = ByteGetLe32(h), transforms = ByteGetLe32(h + 4);
    const uint8_t flags = h[12], sets = h[19];
    const uint32_t vertices = ByteGetLe16(h + 20), indexCount = ByteGetLe32(h + 22), locks = ByteGetLe32(h + 26);
    const uint32_t colliders = ByteGetLe32(h + 30), soft = ByteGetLe16(h + 34);
    const uint32_t e0 = ByteGetLe16(h + 36), e1 = ByteGetLe16(h + 38), v1 = ByteGetLe16(h + 40);
    const uint32_t i1 = ByteGetLe32(h + 42);
    // The lock and v1 checks also keep vertices - locks and vertices - v1 from wrapping below
    // zero.
    if (sets < 1 || sets > 4 || locks > vertices || v1 > vertices || indexCount % 3 || i1 % 3 ||
        soft > vertices - locks)
        return 0;
    const uint32_t g = (flags & MODEL_CLOTH_SOFT_LOCK) ? vertices : locks;
    const uint32_t transitions = (flags & MODEL_CLOTH_ONE_LEVEL) ? 0 : vertices - v1;
    const uint8_t *idx, *edges0, *edges1, *idx1, *transitionVerts, *unused;
    // Counts are widened before multiplying: 0x40000001 groups times 4 would wrap to 4 in 32 bits.
    if (!in.Skip(uint64_t(groups) * 4) || !in.Skip(uint64_t(transforms) * 4) || !in.Skip(uint64_t(g) * 4) ||
        !in.Skip(uint64_t(vertices) * (12 + 8 * sets)) || !in.Take(indexCount, 2, &idx) ||
        !in.Skip(uint64_t(colliders) * MODEL_CLOTH_COLLIDER_BYTES) || !in.Skip(uint64_t(soft) * 4) ||
        !in.Take(e0, 4, &edges0) || !in.Skip(uint64_t(e0) * 4) || !in.Take(e1, 4, &edges1) ||
        !in.Skip(uint64_t(e1) * 4) || !in.Take(i1, 2, &idx1) || !in.Take(transitions, 12, &unused) ||
        !in.Take(transitions, 6, &transitionVerts))
        return 0;
    for (uint32_t i = 0; i < indexCount; ++i)
        if (ByteGetLe16(idx + 2 * i) >= vertices)
            return 0;
    for (uint32_t i = 0; i < 2 * e0; ++i)
        if (ByteGetLe16(edges0 + 2 * i) >= vertices)
            return 0;
    // The coarse level uses only the first v1 vertices, so its edges and triangles have the
    // tighter limit.
    for (uint32_t i = 0; i < 2 * e1; ++i)
        if (ByteGetLe16(edges1 + 2 * i) >= v1)
            return 0;
    for (uint32_t i = 0; i < i1; ++i)
        if (ByteGetLe16(idx1 + 2 * i) >= v1)
            return 0;
    for (uint32_t i = 0; i < 3 * transitions; ++i)
        if (ByteGetLe16(transitionVerts + 2 * i) >= v1)
            return 0;
    return uint32_t(in.Ptr() - data);
}
