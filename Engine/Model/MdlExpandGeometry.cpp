// Expansion of a compact geometry chunk: sections copied or re-laid in their
// fixed order, geosets unpacked into renderer vertices with two reduced
// levels of detail each.
#include "Engine/Model/MdlExpandInt.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlCodec.h"
#include "Engine/Model/MdlFormat.h"
#include "Engine/Model/MdlFvf.h"
#include "Engine/Services/MeshReduce/MeshReduce.h"

#include <cmath>

namespace {

// The most vertices a geoset may have: its indices are 16-bit.
constexpr uint32_t kMaxGeosetVertices = 0x10000;
// Distance handed to the adjacency build that precedes the reduction.
constexpr float kWeldDistance = 0.1f;
// Used for both border and seam edges, so the two weigh the same in the reduction.
constexpr float kReduceWeight = 100.0f;

// Returns false so that a caller can log and leave in one statement.
bool Fail(const char* what) {
    LogWrite(LOG_ERROR, "Model geometry: %s", what);
    return false;
}

// Puts nothing out unless the whole run of count times size bytes is available. It does not log;
// the callers name the section that failed.
bool Copy(MdlIn* in, MdlOut* out, uint64_t count, uint64_t size) {
    const uint8_t* p;
    if (!in->Take(count, size, &p))
        return false;
    out->Put(p, size_t(count * size));
    return true;
}

// The texture coordinates of sets x vertices pairs from their run-length
// coded integer parts and 16-bit fractions.
bool ReadTexCoords(MdlIn* in, uint32_t pairs, std::vector<float>* uv) {
    // The layout is both run counts, U lengths, V lengths, U values, V values, then one U and one
    // V fraction per pair. All of it is taken before any value is decoded.
    uint16_t runsU, runsV;
    const uint8_t *lengthsU, *lengthsV, *valuesU, *valuesV, *fractions;
    if (!in->U16(&runsU) || !in->U16(&runsV) || !in->Take(runsU, 2, &lengthsU) || !in->Take(runsV, 2, &lengthsV) ||
        !in->Take(runsU, 2, &valuesU) || !in->Take(runsV, 2, &valuesV) || !in->Take(pairs, 4, &fractions))
        return false;
    uv->resize(size_t(pairs) * 2);
    for (unsigned axis = 0; axis < 2; ++axis) {
        const uint8_t* lengths = axis ? lengthsV : lengthsU;
        const uint8_t* values = axis ? valuesV : valuesU;
        const uint32_t runs = axis ? runsV : runsU;
        uint32_t run = 0, usedInRun = 0;
        for (uint32_t i = 0; i < pairs; ++i) {
            // A loop and not a single test, because runs of length zero have to be passed over.
            // With lengths 2, 0, 1 and values 4, 9, -1 the integer parts are 4, 4, -1.
            while (run < runs && usedInRun >= ByteGetLe16(lengths + 2 * run)) {
                ++run;
                usedInRun = 0;
            }
            if (run >= runs)
                return false;  // the runs cover fewer coordinates than there are
            // The integer part is signed and the fraction is added upwards: value -1 with fraction
            // 65535 gives 0.0, and with fraction 0 gives -1.0.
            const int16_t value = int16_t(ByteGetLe16(values + 2 * run));
            const uint16_t fraction = ByteGetLe16(fractions + 4 * size_t(i) + 2 * axis);
            (*uv)[2 * size_t(i) + axis] = float(value) + float(fraction) / 65535.0f;
            ++usedInRun;
        }
    }
    return true;
}

// Each vector takes four bytes, two 16-bit words, and becomes three floats. The caller must have
// checked that 4 * count bytes are there.
void ReadPacked(const uint8_t* p, uint32_t count, std::vector<float>* out) {
    out->resize(size_t(count) * 3);
    for (uint32_t v = 0; v < count; ++v) {
        const MdlVec3 n = MdlUnpackVector(ByteGetLe16(p + 4 * size_t(v)), ByteGetLe16(p + 4 * size_t(v) + 2));
        (*out)[3 * size_t(v)] = n.x;
        (*out)[3 * size_t(v) + 1] = n.y;
        (*out)[3 * size_t(v) + 2] = n.z;
    }
}

// Settings from the chunk header that apply to all its geosets. A cost that is not above zero
// turns its level of detail off.
struct GeometryLimits {
    float cost1;
    float cost2;
    bool forceGroup;
};

// Takes the input strictly in stored order, since no part has an offset of its own. The output is
// not touched until all checks have passed and the reduction is done, so a refused geoset adds no
// bytes.
bool ExpandGeoset(MdlIn* in, const GeometryLimits& limits, MdlOut* out) {
    const uint8_t* hdr;
    if (!in->Take(1, MODEL_GEOSET_COMPACT_HEADER_BYTES, &hdr))
        return Fail("geoset header runs past the chunk");
    const uint32_t flags = ByteGetLe32(hdr);
    const uint16_t material = ByteGetLe16(hdr + 4);
    const uint32_t indexCount = ByteGetLe32(hdr + 8), vertexCount = ByteGetLe32(hdr + 12);
    const uint32_t texSets = ByteGetLe32(hdr + 16), groupCount = ByteGetLe32(hdr + 20);
    const uint32_t transformCount = ByteGetLe32(hdr + 24), seamCount = ByteGetLe32(hdr + 28);
    if (!indexCount || !vertexCount || indexCount % 3)
        return Fail("geoset with no triangles or a partial triangle");
    // Exactly 65536 vertices are allowed, the highest index then being 65535.
    if (vertexCount > kMaxGeosetVertices)
        return Fail("geoset with more vertices than 16-bit indices reach");
    // The limit matches the eight set pointers below and keeps texSets * vertexCount within 32
    // bits: at most 8 * 65536 = 524288.
    if (texSets > 8)
        return Fail("geoset with more than 8 texture-coordinate sets");

    // The two optional pointers stay null when their flag is clear, and the code below tests the
    // pointers to know which vectors exist.
    const uint8_t *indexBytes, *positionBytes, *normalBytes, *tangentBytes = nullptr, *bitangentBytes = nullptr;
    if (!in->Take(indexCount, 2, &indexBytes) || !in->Take(vertexCount, 12, &positionBytes) ||
        !in->Take(vertexCount, 4, &normalBytes) ||
        ((flags & MODEL_GEOSET_TANGENTS) && !in->Take(vertexCount, 4, &tangentBytes)) ||
        ((flags & MODEL_GEOSET_BITANGENTS) && !in->Take(vertexCount, 4, &bitangentBytes)))
        return Fail("geoset vertex data runs past the chunk");
    std::vector<uint16_t> indices(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i) {
        indices[i] = ByteGetLe16(indexBytes + 2 * size_t(i));
        // Checked here, before the indices reach the adjacency build and the reduction together
        // with the vertex data.
        if (indices[i] >= vertexCount)
            return Fail("geoset index beyond its vertices");
    }
    std::vector<float> positions(size_t(vertexCount) * 3);
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = MdlF32(positionBytes + 4 * i);
    std::vector<float> normals, tangents, bitangents;
    ReadPacked(normalBytes, vertexCount, &normals);
    if (tangentBytes)
        ReadPacked(tangentBytes, vertexCount, &tangents);
    if (bitangentBytes)
        ReadPacked(bitangentBytes, vertexCount, &bitangents);
    std::vector<float> uv;
    if (texSets && !ReadTexCoords(in, texSets * vertexCount, &uv))
        return Fail("geoset texture coordinates malformed");
    const uint8_t *groupVertexBytes, *groupTransformBytes, *transformBytes, *seamBytes;
    if (!in->Take(groupCount, 2, &groupVertexBytes) || !in->Take(groupCount, 1, &groupTransformBytes) ||
        !in->Take(transformCount, 1, &transformBytes) || !in->Take(seamCount, MODEL_SEAM_BYTES, &seamBytes))
        return Fail("geoset groups or seams run past the chunk");

    uint32_t modelFormat, stride;
    // Two format codes are in use: modelFormat goes into the output, while its renderer form
    // drives the interleave and the reduction. The stride belongs to both.
    MdlFvfBuild(true, tangentBytes != nullptr, bitangentBytes != nullptr, limits.forceGroup, texSets, groupCount,
                &modelFormat, &stride);
    const uint32_t format = MdlFvfToRenderer(modelFormat);
    std::vector<uint16_t> groupVertices(groupCount);
    for (uint32_t g = 0; g < groupCount; ++g)
        groupVertices[g] = ByteGetLe16(groupVertexBytes + 2 * size_t(g));
    // The coordinates lie set after set, two floats per vertex: with 100 vertices, set 1 starts at
    // float 200. Sets the geoset lacks stay null. uv must not be resized while these pointers are
    // in use.
    std::vector<const float*> sets(8, nullptr);
    for (uint32_t s = 0; s < texSets; ++s)
        sets[s] = uv.data() + size_t(s) * vertexCount * 2;
    std::vector<uint8_t> vertices(size_t(stride) * vertexCount, 0);
    MdlFvfInterleave(vertices.data(), format, stride, vertexCount, positions.data(), normals.data(),
                     tangentBytes ? tangents.data() : nullptr, bitangentBytes ? bitangents.data() : nullptr,
                     sets.data(), groupCount, groupVertices.data());

    // The first word of each seam record is a vertex number. Those vertices are passed to the
    // reduction as locks, so they are checked against the vertex count first.
    std::vector<uint32_t> locks(seamCount);
    for (uint32_t s = 0; s < seamCount; ++s) {
        locks[s] = ByteGetLe32(seamBytes + MODEL_SEAM_BYTES * size_t(s));
        if (locks[s] >= vertexCount)
            return Fail("geoset seam record names a vertex it does not have");
    }

    // Reduced levels of detail: each from the full list, kept only when it
    // saves at least a tenth of the indices.
    const float limit[2] = {(flags & MODEL_GEOSET_NO_LOD1) ? 0.0f : limits.cost1,
                            (flags & MODEL_GEOSET_NO_LOD2) ? 0.0f : limits.cost2};
    std::vector<uint16_t> reduced[2];
    // Both levels start at the full count, which is what the output reports when no reduction
    // runs.
    uint32_t counts[2] = {indexCount, indexCount};
    // The adjacency is built once and shared by both levels, and not at all when both are off.
    if (limit[0] != 0.0f || limit[1] != 0.0f) {
        MeshAdjacency adjacency;
        MeshReduceAdjBuild(stride, vertexCount, vertices.data(), indexCount, indices.data(), kWeldDistance,
                           &adjacency);
        // The input only points into the vectors above, which have to stay unchanged through both
        // reductions.
        MeshReduceInput input;
        input.vertexFormat = format;
        input.vertexCount = vertexCount;
        input.vertices = vertices.data();
        input.indexCount = indexCount;
        input.indices = indices.data();
        input.lockCount = seamCount;
        input.locks = locks.data();
        input.adjacency = &adjacency;
        input.borderWeight = kReduceWeight;
        input.seamWeight = kReduceWeight;
        for (unsigned level = 0; level < 2; ++level) {
            // A level that is off or saves too little falls back to the count before it. From 3000
            // indices the bound is 2700: if level 0 yields 2800 it stays at 3000, and level 1 with
            // 1500 is kept. If level 0 yields 1800 and level 1 is off, both report 1800.
            const uint32_t previous = level ? counts[0] : indexCount;
            counts[level] = previous;
            // The negated comparison also turns away a NaN cost, which would pass a plain test for
            // zero or less.
            if (limit[level] == 0.0f || !(limit[level] > 0.0f))
                continue;
            MeshReduceToError(input, limit[level], &reduced[level]);
            const size_t count = reduced[level].size();
            if (count < MDLEXP_GEOSET_MAX_TRIS && double(count) < 0.9 * double(indexCount))
                counts[level] = uint32_t(count);
        }
    }

    // The output record starts with two 16-bit words and eight 32-bit words, 36 bytes, before the
    // index lists. The three index counts tell a reader which lists follow.
    out->U16(material);
    out->U16((flags & MODEL_GEOSET_FLAG_WORD) ? 1 : 0);
    out->U32(indexCount);
    out->U32(counts[0]);
    out->U32(counts[1]);
    out->U32(vertexCount);
    out->U32(modelFormat);
    out->U32(groupCount);
    out->U32(transformCount);
    out->U32(seamCount);
    out->Put(indexBytes, size_t(indexCount) * 2);
    // A level that kept the previous level's count is not written; the
    // loader takes the previous list for it.
    const std::vector<uint16_t>* lists[2] = {counts[0] != indexCount ? &reduced[0] : nullptr,
                                             counts[1] != counts[0] ? &reduced[1] : nullptr};
    for (const std::vector<uint16_t>* list : lists)
        if (list)
            for (uint16_t index : *list)
                out->U16(index);
    out->Put(vertices.data(), vertices.size());
    // Group and transform entries are widened from one byte to four: three groups take 3 bytes in
    // the input and 12 in the output.
    for (uint32_t g = 0; g < groupCount; ++g)
        out->U32(groupTransformBytes[g]);
    for (uint32_t t = 0; t < transformCount; ++t)
        out->U32(transformBytes[t]);
    out->Put(seamBytes, size_t(seamCount) * MODEL_SEAM_BYTES);
    return true;
}

// Walks n zero-terminated 8-bit names.
bool CopyNames(MdlIn* in, MdlOut* out, uint32_t n) {
    // Names have no stored length, so the end is found by reading byte by byte. The names are then
    // copied in one piece with their terminators. With n 0 nothing is copied and the call
    // succeeds.
    const uint8_t* start = in->Ptr();
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t c;
        do {
            if (!in->U8(&c))
                return false;
        } while (c);
    }
    out->Put(start, size_t(in->Ptr() - start));
    return true;
}

}  // namespace

bool MdlExpandGeometry(const uint8_t* data, uint32_t bytes, std::vector<uint8_t>* result, uint32_t* classFlags) {
    MdlIn in(data, bytes);
    const uint8_t* hdr;
    // If even the header is short, classFlags is left as the caller set it. Otherwise it is filled
    // before the format test, so a failure report can include it.
    if (!in.Take(1, MODEL_GEOMETRY_COMPACT_HEADER_BYTES, &hdr))
        return Fail("header runs past the chunk");
    *classFlags = ByteGetLe32(hdr + 36);
    if (ByteGetLe32(hdr) != MODEL_FORMAT)
        return Fail("unknown format");
    // The bits say which optional sections follow. The sections are stored without tags, so they
    // must be read in exactly the order below.
    const uint32_t sections = ByteGetLe32(hdr + 8);
    const uint32_t layeredCount = hdr[24], binaryCount = hdr[25], constCount = ByteGetLe16(hdr + 26);
    const uint32_t shaderCount = hdr[28], texSlotCount = hdr[29], transformSlotCount = ByteGetLe16(hdr + 30);
    const uint32_t blit = ByteGetLe32(hdr + 32);
    GeometryLimits limits{MdlF32(hdr + 40), MdlF32(hdr + 44), (sections & MODEL_SECTION_GROUP) != 0};

    // The output header is the compact one padded with zeros. Counts of the sections are patched
    // into the padding from offset 48 on as they are read, so an absent section keeps count 0.
    MdlOut out;
    out.Put(hdr, MODEL_GEOMETRY_COMPACT_HEADER_BYTES);
    out.Zeros(MODEL_GEOMETRY_HEADER_BYTES - MODEL_GEOMETRY_COMPACT_HEADER_BYTES);
    uint32_t n;

    if (sections & MODEL_SECTION_LIGHTS) {
        if (!in.U32(&n) || n > MODEL_MAX_LIGHTS || !Copy(&in, &out, n, MODEL_LIGHT_BYTES))
            return Fail("lights");
        // The light count moves from the stream into the header; it is not repeated in front of
        // the records.
        out.PutU8At(48, uint8_t(n));
    }
    if (sections & MODEL_SECTION_LIGHT_ANIMS) {
        if (!in.U32(&n) || n > 0xFFFF)
            return Fail("light animations");
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* anim;
            if (!in.Take(1, MODEL_LIGHT_ANIM_HEADER_BYTES, &anim))
                return Fail("light animation header");
            out.Put(anim, MODEL_LIGHT_ANIM_HEADER_BYTES);
            // The key data is seven bytes for each entry of the first count and eight for each of
            // the other three. Counts 2, 1, 1, 0 give 14 + 16 = 30 bytes. The sum is kept in 64
            // bits so that large counts cannot wrap.
            const uint64_t keyBytes = uint64_t(ByteGetLe32(anim + 8)) * 7 +
                                      (uint64_t(ByteGetLe32(anim + 12)) + ByteGetLe32(anim + 16) +
                                       ByteGetLe32(anim + 20)) * 8;
            if (!Copy(&in, &out, keyBytes, 1))
                return Fail("light animation keys");
        }
        out.PutU16At(80, uint16_t(n));
    }
    // The layered and binary material parts have no section bit: they are handled for every chunk,
    // with counts from the header that may be zero.
    if (layeredCount >= 255 || shaderCount >= 128 || blit > 7)
        return Fail("layered material counts");
    // A non-zero blit adds one byte to each shader entry, so five entries take 50 bytes and not
    // 45.
    if (!Copy(&in, &out, uint64_t(layeredCount) * MODEL_LAYERED_MTL_BYTES + uint64_t(shaderCount) * (blit ? 10 : 9),
              1))
        return Fail("layered materials");
    if (binaryCount >= 255 || constCount >= 256 || transformSlotCount >= 256)
        return Fail("binary material counts");
    // Here blit adds a byte to each texture slot: with 6 slots and 2 constants these parts take 24
    // + 16 bytes, against 18 + 16 without it. The names are walked separately because their length
    // is unknown, and the transform slots follow them.
    if (!Copy(&in, &out,
              uint64_t(binaryCount) * MODEL_BINARY_MTL_BYTES + uint64_t(texSlotCount) * (blit ? 4 : 3) +
                  uint64_t(constCount) * 8,
              1) ||
        !CopyNames(&in, &out, constCount) || !Copy(&in, &out, transformSlotCount, 8))
        return Fail("binary materials");
    // The stored size is that of the packed payload; the output gets the size after unpacking,
    // followed by the unchanged count.
    if (sections & MODEL_SECTION_CLOTH) {
        uint32_t payloadBytes, count;
        const uint8_t* payload;
        if (!in.U32(&payloadBytes) || !in.U32(&count) || !count || !in.Take(payloadBytes, 1, &payload))
            return Fail("cloth section");
        std::vector<uint8_t> cloth;
        if (!MdlDecompCloth(payload, payloadBytes, count, &cloth))
            return false;
        out.U32(uint32_t(cloth.size()));
        out.U32(count);
        out.Put(cloth.data(), cloth.size());
    }
    if (sections & MODEL_SECTION_LIGHTNING) {
        uint32_t sources, targets;
        // All three counts must be non-zero. Only the first is kept, in the header; the other two
        // are used for the copy and not put out.
        if (!in.U32(&n) || !in.U32(&sources) || !in.U32(&targets) || !n || !sources || !targets || n > 0xFFFF ||
            !Copy(&in, &out, n, MODEL_LIGHTNING_BYTES) || !Copy(&in, &out, sources, MODEL_LIGHTNING_SOURCE_BYTES) ||
            !Copy(&in, &out, targets, MODEL_LIGHTNING_TARGET_BYTES))
            return Fail("lightning");
        out.PutU16At(82, uint16_t(n));
    }
    if (sections & MODEL_SECTION_GEOSETS) {
        if (!in.U32(&n) || n > MODEL_MAX_GEOSETS)
            return Fail("geoset count");
        // One bad geoset fails the whole chunk.
        for (uint32_t i = 0; i < n; ++i)
            if (!ExpandGeoset(&in, limits, &out))
                return false;
        out.PutU32At(68, n);
    }
    // Handled in this order because the first kind is stored first. The second kind differs only
    // in a leading word per geoset and in its count's place in the header, 78 and not 76.
    for (const uint32_t flag : {MODEL_SECTION_COLLISION, MODEL_SECTION_COLLISION2}) {
        if (!(sections & flag))
            continue;
        if (!in.U32(&n) || n > 0xFFFF)
            return Fail("collision geoset count");
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t lead = 0, indexCount, vertexCount;
            if (flag == MODEL_SECTION_COLLISION2 && !in.U32(&lead))
                return Fail("collision geoset");
            if (!in.U32(&indexCount) || !in.U32(&vertexCount) || !indexCount || !vertexCount)
                return Fail("collision geoset");
            if (flag == MODEL_SECTION_COLLISION2)
                out.U32(lead);
            out.U32(indexCount);
            out.U32(vertexCount);
            if (!Copy(&in, &out, indexCount, 2) || !Copy(&in, &out, vertexCount, 12))
                return Fail("collision geoset data");
        }
        out.PutU16At(flag == MODEL_SECTION_COLLISION ? 76 : 78, uint16_t(n));
    }
    if (sections & MODEL_SECTION_STREAKS) {
        uint32_t systems, streaks;
        // The upper bounds also guarantee that both counts fit the single header bytes they are
        // written to.
        if (!in.U32(&systems) || !in.U32(&streaks) || systems < 1 || systems > 32 || streaks < 1 || streaks > 255 ||
            !Copy(&in, &out, systems, MODEL_STREAK_SYSTEM_BYTES) || !Copy(&in, &out, streaks, MODEL_STREAK_BYTES))
            return Fail("streaks");
        out.PutU8At(49, uint8_t(systems));
        out.PutU8At(50, uint8_t(streaks));
    }
    if (sections & MODEL_SECTION_VIS_GROUPS) {
        if (!in.U32(&n))
            return Fail("visibility groups");
        // Each group reads at least its own object count, so a group count that is too large ends
        // in a failure when the input runs out. Object counts stay in front of their objects,
        // while the group count goes to the header.
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t k;
            if (!in.U32(&k))
                return Fail("visibility group");
            out.U32(k);
            if (!Copy(&in, &out, k, MODEL_VIS_OBJECT_BYTES))
                return Fail("visibility group objects");
        }
        out.PutU32At(72, n);
    }
    if (sections & MODEL_SECTION_CLOUDS) {
        // The block is copied as one piece, and its size and the three counts go to the header.
        // Obstacles may be zero; clouds and emitters may not.
        uint32_t blockBytes, clouds, emitters, obstacles;
        if (!in.U32(&blockBytes) || !in.U32(&clouds) || !in.U32(&emitters) || !in.U32(&obstacles) || !clouds ||
            !emitters || !Copy(&in, &out, blockBytes, 1))
            return Fail("clouds and emitters");
        out.PutU32At(52, blockBytes);
        out.PutU32At(56, clouds);
        out.PutU32At(60, emitters);
        out.PutU32At(64, obstacles);
    }
    // Input must be used up exactly; a remainder means the counts and the data disagree. result is
    // assigned only after this test, so on any failure it keeps its earlier content.
    if (in.Left())
        return Fail("bytes after the last section");
    *result = std::move(out.Bytes());
    return true;
}
