// Stored materials: resolution against the textures and transforms given,
// and fixed-function stages from their layers.
#include "Engine/Gr/GrMatBinary.h"

#include "Base/Rtl/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Builds stored materials byte by byte in memory and checks how they are resolved, compiled into
// stages or refused. Data starts with an 8-byte header of signature and version, followed by
// chunks of id, payload size and payload. WithGrmt and WithLayers each make a material of a single
// chunk for the resolution and stage tests. Chunks joins payloads from Grmt, Grsn and Dx9s, so
// that the last test can damage one part of an otherwise good material and expect the reason for
// it.
std::vector<uint8_t> WithGrmt(uint8_t arrays, uint8_t textures, uint8_t transforms, uint8_t sortIndex,
                              uint16_t flags, uint16_t types) {
    std::vector<uint8_t> d(8 + 8 + 24);
    BytePutLe32(&d[0], OMAT_SIGNATURE);
    BytePutLe32(&d[4], OMAT_VERSION);
    BytePutLe32(&d[8], OMAT_CHUNK_GRMT);
    BytePutLe32(&d[12], 24);
    d[16] = arrays, d[17] = textures, d[18] = transforms, d[19] = sortIndex;
    BytePutLe16(&d[20], flags);
    BytePutLe16(&d[22], types);
    BytePutLe32(&d[24], 0x5);
    return d;
}

TEST(GrMatBinaryTest, Resolution) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        uint32_t textures, types, transforms;
        bool valid;
        uint32_t sortGroup;
    };
    // The description mostly asks for 3 textures and 1 transform, and the numbers after it are
    // what the creator gives. Sort index 4 resolves to group 7 when valid; group 2 marks a
    // refusal.
    const Case cases[] = {
        {"as expected", WithGrmt(2, 3, 1, 4, 0, 0x1), 3, 0x1, 1, true, 7},
        {"fewer textures", WithGrmt(2, 3, 1, 4, 0, 0), 2, 0, 1, false, 2},
        {"more textures", WithGrmt(2, 3, 1, 4, 0, 0), 4, 0, 1, true, 7},
        {"other texture kinds stay valid", WithGrmt(2, 3, 1, 4, 0, 0x2), 3, 0x1, 1, true, 7},
        {"fewer transforms", WithGrmt(2, 3, 2, 4, 0, 0), 3, 0, 1, false, 2},
        {"texArrayRange 9", WithGrmt(9, 3, 1, 4, 0, 0), 3, 0, 1, false, 2},
        {"texTransformRange 9", WithGrmt(1, 3, 9, 4, 0, 0), 3, 0, 9, false, 2},
        {"no description", std::vector<uint8_t>{'O', 'M', 'A', 'T', 4, 0, 0, 0}, 0, 0, 0, false, 2},
    };
    for (const Case& c : cases) {
        GrMatBinaryResolution r;
        // Only the first case starts with 'a' and so gets a file name; the others resolve as
        // embedded data.
        GrMatBinaryResolve(c.data.data(), c.data.size(), c.what[0] == 'a' ? u"tree.omat" : nullptr, c.textures,
                           c.types, c.transforms, 0, &r);
        EXPECT_EQ(r.valid, c.valid) << c.what;
        EXPECT_EQ(r.sortGroup, c.sortGroup) << c.what;
    }
    // Flags: the material's bits a stored material may carry, and the data's.
    const std::vector<uint8_t> d = WithGrmt(1, 1, 0, 1, 0x81, 0);
    GrMatBinaryResolution r;
    // One texture and no transforms match the description, so the result is valid and the flags
    // come from a real sort group.
    GrMatBinaryResolve(d.data(), d.size(), nullptr, 1, 0, 0, 0x80 | 0x1, &r);
    EXPECT_EQ(r.shaderFlags, 0x10u | 0x2 | 0x4000 | 0x4000000);
    // The word WithGrmt writes at byte 24, 8 bytes into the payload.
    EXPECT_EQ(r.textureMasks[0], 0x5u);
}

// A material with a GRSN of the given stored layers.
std::vector<uint8_t> WithLayers(const std::vector<std::vector<uint32_t>>& layers) {
    const uint32_t n = uint32_t(layers.size());
    // The 24 bytes are the layer count and five table offsets; the five tables follow, each with
    // one 32-bit value per layer.
    std::vector<uint8_t> grsn(24 + 5 * 4 * n);
    BytePutLe32(&grsn[0], n);
    for (uint32_t t = 0; t < 5; ++t) {
        const uint32_t field = 4 + 4 * t;
        const uint32_t table = 24 + 4 * n * t;
        // An offset counts from its own field, not from the start of the chunk: with two layers,
        // the second table lies at 32 and its field at 8, so 24 is stored.
        BytePutLe32(&grsn[field], table - field);
        // The caller lists values layer by layer, while the data keeps them field by field, hence
        // the swapped indices.
        for (uint32_t i = 0; i < n; ++i)
            BytePutLe32(&grsn[table + 4 * i], layers[i][t]);
    }
    // Sized once and filled: GCC 12 at -O2 warns falsely (-Warray-bounds)
    // on inserting the chunk after a 16-byte vector.
    std::vector<uint8_t> d(16 + grsn.size());
    BytePutLe32(&d[0], OMAT_SIGNATURE);
    BytePutLe32(&d[4], OMAT_VERSION);
    BytePutLe32(&d[8], OMAT_CHUNK_GRSN);
    BytePutLe32(&d[12], uint32_t(grsn.size()));
    std::copy(grsn.begin(), grsn.end(), d.begin() + 16);
    return d;
}

TEST(GrMatBinaryTest, StagesFromStoredLayers) {
    // {op, texArray, texTransform slot, flags, texIndex}: a load of texture 3
    // through transform slot 1, then stored op 6 (blend) of texture 5.
    const std::vector<uint8_t> d = WithLayers({{0, 1, 1, 0, 3}, {6, 0, uint32_t(-1), 0, 5}});
    const int32_t transforms[] = {10, 11};
    // Goes in as the room in stages and comes back as the number of records made.
    uint32_t counts[1] = {8};
    GrStage stages[8];
    bool last = false;
    ASSERT_TRUE(GrMatBinaryGetStages(d.data(), d.size(), transforms, 2, 0, counts, stages, &last));
    EXPECT_TRUE(last);
    // Two layers give three records here, so stages and layers do not pair up one to one.
    ASSERT_EQ(counts[0], 3u);
    EXPECT_EQ(stages[0].texLayer, 3);
    EXPECT_EQ(stages[0].texArray, 1);
    // Slot 1 picks the second entry of transforms, not the number 1 itself.
    EXPECT_EQ(stages[0].texTransform, 11);
    EXPECT_EQ(stages[1].texLayer, 5);
    EXPECT_EQ(stages[1].colorOp, uint32_t(GR_TEXOP_BLEND));
    EXPECT_EQ(stages[1].texTransform, -1);
    // A slot beyond the transform list names none.
    uint32_t again[1] = {8};
    // With a transform count of 1, slot 1 is no longer below the count, though the array still has
    // a second entry. The count of 8 is given afresh because the first call overwrote its own.
    ASSERT_TRUE(GrMatBinaryGetStages(d.data(), d.size(), transforms, 1, 0, again, stages, &last));
    EXPECT_EQ(stages[0].texTransform, -1);
    // A layer naming the largest coordinate array: its range is worked out
    // without overflowing.
    const std::vector<uint8_t> far = WithLayers({{0, 0x7FFFFFFF, uint32_t(-1), 0, 0}});
    uint32_t farCounts[1] = {8};
    EXPECT_TRUE(GrMatBinaryGetStages(far.data(), far.size(), transforms, 2, 0, farCounts, stages, &last));
    EXPECT_EQ(stages[0].texArray, 0x7FFFFFFF);
    // No layers: the caller's fallback.
    const std::vector<uint8_t> none = WithGrmt(1, 1, 0, 1, 0, 0);
    // The data has no GRSN chunk, so the call returns before it looks at the count left in again.
    EXPECT_FALSE(GrMatBinaryGetStages(none.data(), none.size(), transforms, 2, 0, again, stages, &last));
}

// Material data from chunks given as {id, payload}.
std::vector<uint8_t> Chunks(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> d(8);
    BytePutLe32(&d[0], OMAT_SIGNATURE);
    BytePutLe32(&d[4], OMAT_VERSION);
    for (const auto& [id, payload] : chunks) {
        // The payload follows its 8-byte chunk header directly and is not padded: after a first
        // payload of 3 bytes, the next chunk starts at 8 + 8 + 3 = 19. The stored size leaves out
        // the chunk header.
        const size_t at = d.size();
        d.resize(at + 8);
        BytePutLe32(&d[at], id);
        BytePutLe32(&d[at + 4], uint32_t(payload.size()));
        d.insert(d.end(), payload.begin(), payload.end());
    }
    return d;
}

// A GRMT payload: two coordinate arrays, two textures, one transform.
std::vector<uint8_t> Grmt(size_t bytes = 24) {
    std::vector<uint8_t> p(bytes);
    // A size below the full 24 makes a description that is too short; the counts are written only
    // where they fit.
    if (bytes >= 4)
        p[0] = 2, p[1] = 2, p[2] = 1, p[3] = 0;
    return p;
}

// A GRSN payload of stored layers {op, texArray, transform slot, flags, texIndex}.
std::vector<uint8_t> Grsn(const std::vector<std::vector<uint32_t>>& layers) {
    // The same tables as in WithLayers, but without the file and chunk headers, which Chunks adds.
    // An empty list still gives the 24 bytes of count and offsets.
    const uint32_t n = uint32_t(layers.size());
    std::vector<uint8_t> p(24 + 5 * 4 * n);
    BytePutLe32(&p[0], n);
    for (uint32_t t = 0; t < 5; ++t) {
        const uint32_t field = 4 + 4 * t;
        const uint32_t table = 24 + 4 * n * t;
        BytePutLe32(&p[field], table - field);
        for (uint32_t i = 0; i < n; ++i)
            BytePutLe32(&p[table + 4 * i], layers[i][t]);
    }
    return p;
}

// A DX9S payload with no sampler blocks and shaders, and a technique table
// whose one entry points back at the counts when badTechnique.
std::vector<uint8_t> Dx9s(bool badTechnique) {
    std::vector<uint8_t> p(24 + 4);
    if (badTechnique) {
        // One technique is announced at 16 and the field at 20 leads 4 bytes on to the entry at
        // 24. Its -1000 reaches far in front of a payload of only 28 bytes.
        BytePutLe32(&p[16], 1);
        BytePutLe32(&p[20], 4);
        BytePutLe32(&p[24], uint32_t(-1000));
    }
    return p;
}

// Array 1 and texture 1 are the highest that Grmt's counts of two allow, and slot 0 is its only
// transform.
const std::vector<uint32_t> kLoadLayer = {0, 1, 0, 0, 1};
const std::vector<uint32_t> kBlendLayer = {6, 0, uint32_t(-1), 0, 0};

std::vector<uint8_t> GoodMaterial() {
    // The description comes first, so its size field is at byte 12, where the test below changes
    // it.
    return Chunks({{OMAT_CHUNK_GRMT, Grmt()},
                   {OMAT_CHUNK_GRSN, Grsn({kLoadLayer, kBlendLayer})},
                   {OMAT_CHUNK_DX9S, Dx9s(false)}});
}

}  // namespace

TEST(GrMatBinaryTest, DataThatFailsItsChecksIsRefusedWithTheReason) {
    std::vector<uint8_t> cutChunk = GoodMaterial();
    // One byte too many moves the next chunk header along by one. Its size is then read from the
    // last three bytes of the real size and the first byte of the payload, giving 0x02000000
    // instead of 64.
    BytePutLe32(&cutChunk[12], 25);
    std::vector<uint8_t> trailing = GoodMaterial();
    // Three bytes are too few for another 8-byte chunk header.
    trailing.resize(trailing.size() + 3);
    std::vector<uint8_t> badSignature = GoodMaterial();
    badSignature[1] = 'X';
    std::vector<uint8_t> farTable = Grsn({kLoadLayer});
    // Sends the fifth table, the texture indices, 4096 bytes on in a payload of 44 bytes.
    BytePutLe32(&farTable[4 + 4 * 4], 4096);
    std::vector<std::vector<uint32_t>> many(33, kBlendLayer);
    // Starts with a load as the good material does, so that the number of layers is the only thing
    // wrong.
    many[0] = kLoadLayer;
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* reason;  // null: drawn as it says
    };
    // The check returns the first reason it finds, so a refused case must pass all the checks
    // before the one it is meant for. Slot 0x101 is refused because its low byte is 1, and the
    // description has one transform.
    const Case cases[] = {
        {"good", GoodMaterial(), nullptr},
        {"only a description", Chunks({{OMAT_CHUNK_GRMT, Grmt()}}), nullptr},
        {"no layers", Chunks({{OMAT_CHUNK_GRMT, Grmt()}, {OMAT_CHUNK_GRSN, Grsn({})}}), nullptr},
        {"unknown chunks are skipped", Chunks({{0x12345678, {1, 2, 3}}, {OMAT_CHUNK_GRMT, Grmt()}}), nullptr},
        {"short header", {'O', 'M', 'A', 'T'}, "No or insufficient data"},
        {"signature", badSignature, "Incorrect signature"},
        {"chunk past the end", cutChunk, "Chunk runs past the end of the data"},
        {"bytes after the last chunk", trailing, "Chunk runs past the end of the data"},
        {"no description", Chunks({{OMAT_CHUNK_GRSN, Grsn({kLoadLayer})}}), "No material description"},
        {"short description", Chunks({{OMAT_CHUNK_GRMT, Grmt(20)}}), "Material description too short"},
        {"layer table outside", Chunks({{OMAT_CHUNK_GRMT, Grmt()}, {OMAT_CHUNK_GRSN, farTable}}),
         "Layer tables outside their chunk"},
        {"33 layers", Chunks({{OMAT_CHUNK_GRMT, Grmt()}, {OMAT_CHUNK_GRSN, Grsn(many)}}), "Too many layers"},
        {"texture 2 of 2", Chunks({{OMAT_CHUNK_GRMT, Grmt()}, {OMAT_CHUNK_GRSN, Grsn({{0, 0, 0, 0, 2}})}}),
         "Layer texture index out of range"},
        {"coordinate array 2 of 2",
         Chunks({{OMAT_CHUNK_GRMT, Grmt()}, {OMAT_CHUNK_GRSN, Grsn({{0, 2, 0, 0, 0}})}}),
         "Layer coordinate array out of range"},
        {"transform slot 1 of 1",
         Chunks({{OMAT_CHUNK_GRMT, Grmt()}, {OMAT_CHUNK_GRSN, Grsn({{0, 0, 0x101, 0, 0}})}}),
         "Layer transform slot out of range"},
        {"identity without an operation",
         Chunks({{OMAT_CHUNK_GRMT, Grmt()}, {OMAT_CHUNK_GRSN, Grsn({{0, 0, 0, 0x100000, 0}})}}),
         "Inconsistent layer flags"},
        {"technique outside its chunk", Chunks({{OMAT_CHUNK_GRMT, Grmt()}, {OMAT_CHUNK_DX9S, Dx9s(true)}}),
         "Invalid shader data"},
    };
    for (const Case& c : cases) {
        const char* reason = GrMatBinaryCheck(c.data.data(), c.data.size());
        // EXPECT_STREQ also fails cleanly when reason is null. In the other branch the message is
        // put together only on failure, when reason is not null and can be printed.
        if (c.reason)
            EXPECT_STREQ(reason, c.reason) << c.what;
        else
            EXPECT_EQ(reason, nullptr) << c.what << ": " << reason;
    }
}
