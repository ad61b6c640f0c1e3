// Reads and writes our ground mesh format for chunk 22.
#include "Engine/Map/PathEngine/PeMesh.h"

#include "Base/Rtl/ByteOrder.h"

namespace {

// Converts between the chunk's little-endian bytes and PeMeshData: a fixed header, then the
// vertices, then the triangle indices. Reading settles the counts and the total size first, so the
// loops after that advance one pointer without further bounds checks. Writing produces the same
// layout from the same three sizes.
constexpr size_t HEADER = 16;
constexpr size_t VERTEX = 12;
constexpr size_t TRIANGLE = 6;

}  // namespace

bool PeMeshIsOurs(const uint8_t data[], size_t size) {
    // The size test comes first, so that fewer than four bytes are never read.
    return size >= 4 && ByteGetLe32(data) == PE_MESH_MAGIC;
}

bool PeMeshRead(const uint8_t data[], size_t size, const MathRect& mapRect, PeMeshData* out, std::string* error) {
    auto fail = [error](const char* why) {
        *error = why;
        return false;
    };
    // The magic only vouches for four bytes; the other header fields need all 16.
    if (!PeMeshIsOurs(data, size) || size < HEADER)
        return fail("mesh header missing");
    if (ByteGetLe32(data + 4) != PE_MESH_VERSION)
        return fail("mesh version unknown");
    const uint64_t vertices = ByteGetLe32(data + 8);
    const uint64_t triangles = ByteGetLe32(data + 12);
    if (vertices > PE_MESH_MAX_VERTICES)
        return fail("too many mesh vertices");
    // The counts are 64-bit, so no u32 count can overflow the sum. One triangle with three
    // vertices must be exactly 16 + 36 + 6 = 58 bytes. Passing this also bounds both resizes below
    // by the data really present.
    if (HEADER + vertices * VERTEX + triangles * TRIANGLE != size)
        return fail("mesh size does not match its counts");
    // From here on a failure leaves *out partly filled, so it is only meaningful after true.
    out->vertices.resize(vertices);
    const uint8_t* p = data + HEADER;
    for (PeMeshVertex& v : out->vertices) {
        v.x = int32_t(ByteGetLe32(p));
        v.y = int32_t(ByteGetLe32(p + 4));
        v.z = int32_t(ByteGetLe32(p + 8));
        p += VERTEX;
        if (!(float(v.x) >= mapRect.x0 && float(v.x) <= mapRect.x1 && float(v.y) >= mapRect.y0 &&
              float(v.y) <= mapRect.y1))
            return fail("mesh vertex outside the map");
        if (v.z < -PE_MESH_MAX_HEIGHT || v.z > PE_MESH_MAX_HEIGHT)
            return fail("mesh vertex height out of range");
    }
    out->indices.resize(triangles * 3);
    for (uint32_t& index : out->indices) {
        index = ByteGetLe16(p);
        p += 2;
        // Build uses the indices to address its vertex array directly and relies on this check.
        if (index >= vertices)
            return fail("mesh index out of range");
    }
    return true;
}

std::vector<uint8_t> PeMeshWrite(const PeMeshData& mesh) {
    // Dividing before multiplying drops an incomplete last triangle, matching the count in the
    // header and the loop below.
    std::vector<uint8_t> out(HEADER + mesh.vertices.size() * VERTEX + mesh.indices.size() / 3 * TRIANGLE);
    BytePutLe32(&out[0], PE_MESH_MAGIC);
    BytePutLe32(&out[4], PE_MESH_VERSION);
    BytePutLe32(&out[8], uint32_t(mesh.vertices.size()));
    BytePutLe32(&out[12], uint32_t(mesh.indices.size() / 3));
    uint8_t* p = out.data() + HEADER;
    for (const PeMeshVertex& v : mesh.vertices) {
        BytePutLe32(p, uint32_t(v.x));
        BytePutLe32(p + 4, uint32_t(v.y));
        BytePutLe32(p + 8, uint32_t(v.z));
        p += VERTEX;
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) {
            // Keeps the low 16 bits, so the caller must stay within the reader's vertex limit.
            BytePutLe16(p, uint16_t(mesh.indices[i + k]));
            p += 2;
        }
    return out;
}
