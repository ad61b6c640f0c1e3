// Material data: header reasons, chunk walking, the material description and
// layer mappings, "DX9S" validation against every kind of bad offset, and
// the technique choice.
#include "Engine/Gr/GrMatData.h"

#include "Engine/Gr/GrTexOp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Little-endian bytes with self-relative offsets patched in afterwards.
class Bytes {
public:
    size_t Size() const { return m_b.size(); }
    // Returns where the word went, so a caller can write 0 now and patch it later through SetRel
    // or SetWord.
    size_t Word(uint32_t v) {
        const size_t at = m_b.size();
        for (int i = 0; i < 4; ++i)
            m_b.push_back(uint8_t(v >> (8 * i)));
        return at;
    }
    void Half(uint16_t v) {
        m_b.push_back(uint8_t(v));
        m_b.push_back(uint8_t(v >> 8));
    }
    size_t Text(const char* s) {
        const size_t at = m_b.size();
        m_b.insert(m_b.end(), s, s + strlen(s) + 1);
        return at;
    }
    void Pad() {
        while (m_b.size() % 4)
            m_b.push_back(0);
    }
    // The distance is taken from the field itself; a backward target wraps to a negative 32-bit
    // value, so SetRel(4, 0) stores -4.
    void SetRel(size_t field, size_t target) { SetWord(field, uint32_t(int64_t(target) - int64_t(field))); }
    void SetWord(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_b[at + i] = uint8_t(v >> (8 * i));
    }
    const std::vector<uint8_t>& Data() const { return m_b; }
    std::vector<uint8_t>& Data() { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

// Chunks are packed with no padding, so a chunk after one of odd size starts unaligned. Each size
// word counts the data only.
std::vector<uint8_t> Material(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& chunks) {
    Bytes b;
    b.Word(OMAT_SIGNATURE);
    b.Word(OMAT_VERSION);
    for (const auto& [id, data] : chunks) {
        b.Word(id);
        b.Word(uint32_t(data.size()));
        b.Data().insert(b.Data().end(), data.begin(), data.end());
    }
    return b.Data();
}

TEST(GrMatDataTest, HeaderReasons) {
    // The right signature but 4 bytes instead of 8: length is judged before content.
    EXPECT_STREQ(GrMatDataCheckHeader("OMAT", 4), "No or insufficient data");
    const std::vector<uint8_t> good = Material({});
    EXPECT_EQ(GrMatDataCheckHeader(good.data(), good.size()), nullptr);
    std::vector<uint8_t> bad = good;
    bad[0] = 'X';
    EXPECT_STREQ(GrMatDataCheckHeader(bad.data(), bad.size()), "Incorrect signature");
    bad = good;
    bad[4] = 3;
    EXPECT_STREQ(GrMatDataCheckHeader(bad.data(), bad.size()), "Incorrect version");
}

TEST(GrMatDataTest, ChunksAreFoundInPlaceAndCutOnesEndTheWalk) {
    std::vector<uint8_t> grmt(24);
    grmt[0] = 2, grmt[1] = 3, grmt[2] = 1, grmt[3] = 4;  // arrays, textures, transforms, sort index 4
    grmt[4] = 0x81;                                      // bump and translucent
    grmt[6] = 0x5;                                       // textures 0 and 2 are cube textures
    grmt[8] = 0x7;
    // An unknown chunk of 3 bytes comes first, so the search has to step over it and land on an
    // odd position.
    const std::vector<uint8_t> data = Material({{0x12345678, {1, 2, 3}}, {OMAT_CHUNK_GRMT, grmt}});
    GrMatChunk chunk;
    ASSERT_TRUE(GrMatDataFindChunk(data.data(), data.size(), OMAT_CHUNK_GRMT, &chunk));
    EXPECT_EQ(chunk.data, data.data() + 8 + 11);
    GrMatGrmt g;
    ASSERT_TRUE(GrMatDataReadGrmt(chunk, &g));
    EXPECT_EQ(g.texArrayRange, 2u);
    EXPECT_EQ(g.textureCount, 3u);
    EXPECT_EQ(g.texTransformRange, 1u);
    EXPECT_EQ(g.sortGroup, 7u);
    EXPECT_EQ(g.shaderFlags, 0x4004000u);
    EXPECT_EQ(g.textureTypes, 5u);
    EXPECT_EQ(g.textureMasks[0], 7u);
    EXPECT_FALSE(GrMatDataFindChunk(data.data(), data.size(), OMAT_CHUNK_DX9S, &chunk));
    // A chunk size that runs past the data ends the walk.
    std::vector<uint8_t> cut = data;
    // Byte 12 is the low byte of the first chunk's size, after the 8-byte header and the id. With
    // only 35 bytes left behind that chunk's header, 200 cannot fit, and the GRMT behind it is not
    // reached.
    cut[12] = 200;
    EXPECT_FALSE(GrMatDataFindChunk(cut.data(), cut.size(), OMAT_CHUNK_GRMT, &chunk));
    // A GRMT too short for its fields.
    const std::vector<uint8_t> shortGrmt = Material({{OMAT_CHUNK_GRMT, std::vector<uint8_t>(23)}});
    // The search succeeds, as the chunk fits the data; only the reader finds that 8 + 23 bytes is
    // one short.
    ASSERT_TRUE(GrMatDataFindChunk(shortGrmt.data(), shortGrmt.size(), OMAT_CHUNK_GRMT, &chunk));
    EXPECT_FALSE(GrMatDataReadGrmt(chunk, &g));
}

TEST(GrMatDataTest, SortIndexAndFlagTables) {
    const uint32_t groups[14] = {1, 2, 3, 4, 7, 5, 6, 10, 11, 15, 16, 9, 2, 2};
    for (uint32_t i = 0; i < 14; ++i)
        EXPECT_EQ(GrMatDataSortGroup(i), groups[i]) << i;
    EXPECT_EQ(GrMatDataShaderFlags(0x2), 0x80000u);
    EXPECT_EQ(GrMatDataShaderFlags(0x4), 0x80000u);
    EXPECT_EQ(GrMatDataShaderFlags(0x8), 0x300000u);
    EXPECT_EQ(GrMatDataShaderFlags(0x1F0), 0x40000000u | 0x20000 | 0x100000 | 0x4000000 | 0x400000);
}

TEST(GrMatDataTest, LayerMappings) {
    // Entry 15 fills 6, the result the earlier entries skip, and entry 16 is the first one out of
    // range.
    const uint32_t ops[17] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 6, 0};
    for (uint32_t i = 0; i < 17; ++i)
        EXPECT_EQ(GrMatDataMapOp(i), ops[i]) << i;
    EXPECT_EQ(GrMatDataMapOp(0xFFFFFFFF), 0u);
    EXPECT_EQ(GrMatDataMapTexArray(-7), -2);
    EXPECT_EQ(GrMatDataMapTexArray(-3), -3);
    EXPECT_EQ(GrMatDataMapTexArray(5), 5);
    struct Case {
        uint32_t stored, flags;
    };
    // The cases with two operations, two colour arguments or a lone half exercise the clean-up
    // after the bits are moved; the rest exercise the move.
    const Case cases[] = {
        {0x1 | 0x4, GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_ARG_COLOR_CONSTANT},
        {0x200000 | 0x10, GR_TEXFLAG_MODULATE_2X_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX},
        {0x1 | 0x2 | 0x4, 0},                           // two operations: none, then no operation clears all
        {0x1 | 0x4 | 0x10, 0},                          // both colour arguments cleared, then the operation
        {0x4, 0},                                       // an argument without operation
        {0x2, 0},                                       // an operation without argument
        {0x400 | 0x10000 | 0x20000, 0x800 | 0x20000 | 0x40000},
        {0x100000, GR_TEXFLAG_TEXTURE_IDENTITY},
        {0x80000000u | 0x8000, 0},                      // dropped bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrMatDataMapLayerFlags(c.stored), c.flags) << std::hex << c.stored;
}

// Builds the data of a GRSN chunk without its id and size words, which Material adds: a count,
// five offsets, then five tables.
std::vector<uint8_t> Grsn(uint32_t count, bool cut) {
    Bytes b;
    b.Word(count);
    size_t fields[5];
    for (size_t& f : fields)
        f = b.Word(0);
    size_t tables[5];
    // One row per table in the order operations, arrays, transforms, flags, indices; the two
    // columns alternate over the layers.
    const uint32_t values[5][2] = {{6, 16}, {uint32_t(-7), 1}, {uint32_t(-1), 0x102}, {0x1 | 0x4, 0}, {0, 3}};
    for (int t = 0; t < 5; ++t) {
        tables[t] = b.Size();
        for (uint32_t i = 0; i < count; ++i)
            b.Word(values[t][i % 2]);
    }
    // Self-relative: the same whether counted from the chunk's data or its id.
    for (int t = 0; t < 5; ++t)
        b.SetRel(fields[t], tables[t]);
    const std::vector<uint8_t>& data = b.Data();
    // Cutting a byte here, before Material writes the size word, gives a chunk that fits its file
    // while its index table runs out of the chunk.
    return std::vector<uint8_t>(data.begin(), data.end() - (cut ? 1 : 0));
}

TEST(GrMatDataTest, GrsnLayers) {
    const std::vector<uint8_t> data = Material({{OMAT_CHUNK_GRSN, Grsn(2, false)}});
    GrMatChunk chunk;
    ASSERT_TRUE(GrMatDataFindChunk(data.data(), data.size(), OMAT_CHUNK_GRSN, &chunk));
    TArray<GrMatLayer> layers;
    ASSERT_TRUE(GrMatDataReadGrsn(chunk, &layers));
    ASSERT_EQ(layers.Count(), 2u);
    // Stored operation 6 becomes 7 and array -7 becomes -2; in the second layer operation 16 is
    // out of range and becomes 0.
    EXPECT_EQ(layers[0].op, 7u);
    EXPECT_EQ(layers[0].texArray, -2);
    EXPECT_EQ(layers[0].flags, GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_ARG_COLOR_CONSTANT);
    EXPECT_EQ(layers[1].op, 0u);
    EXPECT_EQ(layers[1].texTransform, 0x102);
    EXPECT_EQ(layers[1].texIndex, 3u);
    // The last table one byte short of the chunk's end.
    const std::vector<uint8_t> cut = Material({{OMAT_CHUNK_GRSN, Grsn(2, true)}});
    ASSERT_TRUE(GrMatDataFindChunk(cut.data(), cut.size(), OMAT_CHUNK_GRSN, &chunk));
    EXPECT_FALSE(GrMatDataReadGrsn(chunk, &layers));
    // A count whose tables cannot fit.
    std::vector<uint8_t> huge = Grsn(2, false);
    // Makes the count 0x40000002, whose byte size would wrap to 8 in 32 bits. GrMatSpan::Table
    // compares the count with a quarter of the chunk's bytes before multiplying, so it is refused.
    huge[3] = 0x40;
    const std::vector<uint8_t> hugeData = Material({{OMAT_CHUNK_GRSN, huge}});
    ASSERT_TRUE(GrMatDataFindChunk(hugeData.data(), hugeData.size(), OMAT_CHUNK_GRSN, &chunk));
    EXPECT_FALSE(GrMatDataReadGrsn(chunk, &layers));
}

// A DX9S chunk (from its id word on) with one sampler block, one pixel
// shader and the given techniques, each of one pass.
struct TechniqueSpec {
    const char* name;
    uint16_t ps;
    uint16_t vs;
};

// Writes fixed fields with zero offsets first and patches them once the targets have positions.
// The order of records matters to the Dx9sValidation test, which computes positions in this layout
// by hand.
std::vector<uint8_t> Dx9s(const std::vector<TechniqueSpec>& techniques) {
    Bytes b;
    b.Word(OMAT_CHUNK_DX9S);
    const size_t sizeField = b.Word(0);
    b.Word(1);
    const size_t samplerTableField = b.Word(0);
    b.Word(1);
    const size_t shaderTableField = b.Word(0);
    b.Word(uint32_t(techniques.size()));
    const size_t techniqueTableField = b.Word(0);

    const size_t samplerTable = b.Word(0);
    const size_t shaderTable = b.Word(0);
    const size_t techniqueTable = b.Size();
    std::vector<size_t> techniqueEntries;
    for (size_t i = 0; i < techniques.size(); ++i)
        techniqueEntries.push_back(b.Word(0));
    b.SetRel(samplerTableField, samplerTable);
    b.SetRel(shaderTableField, shaderTable);
    b.SetRel(techniqueTableField, techniqueTable);

    const size_t sampler = b.Word(0);  // texture 0
    b.Word(2);
    const size_t samplerWordsField = b.Word(0);
    // The mask has one bit set, so the block's count is 2: the mask and one value.
    const size_t samplerWords = b.Word(0x4);
    b.Word(3);
    b.SetRel(samplerTable, sampler);
    b.SetRel(samplerWordsField, samplerWords);

    const size_t shader = b.Word(OMAT_DATA_CHUNK_SHADER);
    // 28 bytes less the tag and size words. The tokens and tables lie after the record, reached by
    // offset, so the size need not cover them.
    b.Word(20);
    b.Word(2);
    const size_t tokensField = b.Word(0);
    b.Word(1);
    const size_t descriptorsField = b.Word(0);
    const size_t namesField = b.Word(0);
    const size_t tokens = b.Word(0xFFFF0101);
    b.Word(0x0000FFFF);
    // The smallest descriptor the validator takes: a 1 in the upper half.
    const size_t descriptors = b.Word(0x00010000);
    const size_t nameTable = b.Word(0);
    const size_t name = b.Text("diffuse");
    b.Pad();
    b.SetRel(shaderTable, shader);
    b.SetRel(tokensField, tokens);
    b.SetRel(descriptorsField, descriptors);
    b.SetRel(namesField, nameTable);
    b.SetRel(nameTable, name);

    for (size_t i = 0; i < techniques.size(); ++i) {
        const size_t technique = b.Word(OMAT_DATA_CHUNK_TECHNIQUE);
        // Patched at the end, when the pass, its tables and the name are written; all of them
        // count into the technique's size.
        const size_t techniqueSize = b.Word(0);
        const size_t nameField = b.Word(0);
        b.Word(0);
        b.Word(1);
        const size_t passTableField = b.Word(0);
        b.Half(techniques[i].ps);
        b.Half(techniques[i].vs);
        const size_t passTable = b.Word(0);
        const size_t pass = b.Word(OMAT_DATA_CHUNK_PASS);
        b.Word(44);
        // Two mask words plus the one value that mask bit 0x100 calls for.
        b.Word(3);
        const size_t statesField = b.Word(0);
        b.Word(1);
        const size_t samplersField = b.Word(0);
        b.Word(0);           // pixel shader 0
        b.Word(1);           // no vertex shader
        b.Word(1);           // one coordinate set
        const size_t coordsField = b.Word(0);
        const size_t transformsField = b.Word(0);
        b.Word(0x80);
        b.Word(1);
        const size_t states = b.Word(0x100);
        b.Word(0);
        b.Word(7);
        const size_t samplers = b.Word(0);
        const size_t coords = b.Word(0);
        const size_t transforms = b.Word(uint32_t(-1));
        const size_t techniqueName = b.Text(techniques[i].name);
        b.Pad();
        // Reaching to the padded end matters: since the last technique's size covers the chunk's
        // last byte, a cut anywhere breaks it.
        b.SetWord(techniqueSize, uint32_t(b.Size() - technique - 8));
        b.SetRel(techniqueEntries[i], technique);
        b.SetRel(nameField, techniqueName);
        b.SetRel(passTableField, passTable);
        b.SetRel(passTable, pass);
        b.SetRel(statesField, states);
        b.SetRel(samplersField, samplers);
        b.SetRel(coordsField, coords);
        b.SetRel(transformsField, transforms);
    }
    b.SetWord(sizeField, uint32_t(b.Size() - 8));
    return b.Data();
}

// Points into the vector without copying, so the vector must outlive the chunk.
GrMatChunk Chunk(const std::vector<uint8_t>& bytes) {
    return {bytes.data(), bytes.size()};
}

TEST(GrMatDataTest, SpanOffsetsLandInsideTheChunk) {
    // Words: 0 an offset to word 3, 1 a backward offset to word 0, 2 an
    // offset before the start, 3 "ab\0\0", 4 an offset to the last byte,
    // 5 an offset just past the end.
    Bytes b;
    for (int i = 0; i < 6; ++i)
        b.Word(0);
    // The buffer is 24 bytes long, so positions 0 to 23 are readable. SetRel(16, 23) stores 7 and
    // SetRel(20, 24) stores 4.
    b.SetRel(0, 12);
    b.SetRel(4, 0);
    b.SetWord(8, uint32_t(-12));
    b.SetWord(12, 0x00006261);
    b.SetRel(16, 23);
    b.SetRel(20, 24);
    const GrMatSpan span(b.Data().data(), b.Size());
    struct Case {
        size_t at;
        size_t bytes;
        bool ok;
        size_t target;
    };
    // From word 0 the target is 12, where 12 bytes fit exactly and 13 do not. A target at the very
    // end is accepted with 0 bytes. At 21 the offset word itself is cut off, and SIZE_MAX - 2
    // would wrap if 4 were added to it.
    const Case cases[] = {
        {0, 4, true, 12},   {0, 12, true, 12}, {0, 13, false, 0}, {4, 24, true, 0},  {8, 1, false, 0},
        {16, 1, true, 23},  {16, 2, false, 0}, {20, 0, true, 24}, {20, 1, false, 0}, {21, 0, false, 0},
        {24, 0, false, 0},  {SIZE_MAX - 2, 0, false, 0},
    };
    for (const Case& c : cases) {
        size_t target = 999;
        EXPECT_EQ(span.Rel(c.at, c.bytes, &target), c.ok) << c.at << " " << c.bytes;
        if (c.ok) {
            EXPECT_EQ(target, c.target) << c.at;
        }
    }
    size_t target = 999;
    EXPECT_TRUE(span.Table(8, 0, &target));  // an empty table is never looked for
    EXPECT_EQ(target, 0u);
    EXPECT_TRUE(span.Table(0, 3, &target));
    EXPECT_FALSE(span.Table(0, 4, &target));
    // Four times this count wraps to 4 in 64 bits, and 4 bytes would fit at word 0, so only the
    // comparison with the chunk's size refuses it.
    EXPECT_FALSE(span.Table(4, (uint64_t(1) << 62) + 1, &target));  // a count whose bytes wrap
    EXPECT_EQ(span.Word(22), 0u);                                   // a word past the end reads 0
    EXPECT_TRUE(span.String(12));
    EXPECT_FALSE(span.String(24));  // no terminator before the end
    EXPECT_FALSE(span.Tag(12, 0x6262, 8));
    // The tag matches here, but the next word, 7, claims bytes 20 to 26 of a 24-byte chunk.
    EXPECT_FALSE(span.Tag(12, 0x6261, 8));  // its size word (7) runs past the end
}

TEST(GrMatDataTest, Dx9sValidation) {
    const std::vector<uint8_t> good = Dx9s({{"high", 0x0104, 0}, {"low", 0x0101, 0}});
    ASSERT_TRUE(GrMatDataValidateDx9s(Chunk(good)));
    // Every truncation fails, and so does every single byte changed inside
    // an offset, count or tag word to a large value (those that still land
    // somewhere valid are allowed).
    for (size_t n = 0; n < good.size(); ++n) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        EXPECT_FALSE(GrMatDataValidateDx9s(Chunk(cut))) << n;
    }
    uint32_t refused = 0;
    // Starts after the id and size words, which the validator does not read.
    for (size_t at = 8; at < good.size(); ++at) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x80;
        refused += !GrMatDataValidateDx9s(Chunk(bad));
    }
    // Only a lower bound, since a flipped byte in a name or a state value changes nothing the
    // validator checks.
    EXPECT_GT(refused, 40u);
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Field positions in the chunk built above: header and counts, the three
    // tables (two techniques), the sampler block, then the shader.
    const size_t shader = 8 + 24 + 4 + 4 + 2 * 4 + 20;
    // The sampler count sits 16 bytes before the shader: 3 words still fit the chunk, but mask 0x4
    // calls for 2. The descriptor at shader + 36 gets an empty upper half.
    const Case cases[] = {
        {"technique table before the chunk", 28, uint32_t(-100)},
        {"shader count too large", 16, 0x10000000},
        {"sampler word count not matching its mask", shader - 16, 3},
        {"shader tag", shader, 0x12345678},
        {"no tokens", shader + 8, 0},
        {"constant with no registers", shader + 36, 0x0000FFFF},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < 4; ++i)
            bad[c.offset + i] = uint8_t(c.value >> (8 * i));
        EXPECT_FALSE(GrMatDataValidateDx9s(Chunk(bad))) << c.what;
    }
}

TEST(GrMatDataTest, TechniqueChoice) {
    const std::vector<uint8_t> chunk = Dx9s({{"high", 0x0104, 0}, {"medium", 0x0102, 0}, {"low", 0x0101, 0}});
    ASSERT_TRUE(GrMatDataValidateDx9s(Chunk(chunk)));
    EXPECT_EQ(GrMatDataTechniqueCount(Chunk(chunk)), 3u);
    EXPECT_STREQ(GrMatDataGetTechnique(Chunk(chunk), 1).name, "medium");
    struct Case {
        uint32_t quality, ps;
        int32_t technique;
    };
    // Quality 3 with 0x0102 skips "high", which needs 0x0104, and takes "medium". Quality 1 passes
    // over both higher levels to "low". A device at 0x0100 reaches nothing and gets -1.
    const Case cases[] = {
        {3, 0x0102, 1}, {3, 0x0104, 0}, {1, 0x0300, 2}, {2, 0x0300, 1}, {0, 0x0300, -1}, {3, 0x0100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrMatDataChooseTechnique(Chunk(chunk), c.quality, c.ps, 0, 1), c.technique)
            << c.quality << " " << c.ps;
    // A name of another letter is taken at once; none at or below the level:
    // the last one the device reaches.
    const std::vector<uint8_t> odd = Dx9s({{"high", 0x0101, 0}, {"xtra", 0x0101, 0}, {"low", 0x0101, 0}});
    ASSERT_TRUE(GrMatDataValidateDx9s(Chunk(odd)));
    // "high" is above level 1, then "xtra" is returned before "low" is looked at.
    EXPECT_EQ(GrMatDataChooseTechnique(Chunk(odd), 1, 0x0101, 0, 1), 1);
    const std::vector<uint8_t> highOnly = Dx9s({{"high", 0x0101, 0}, {"hq2", 0x0101, 0x0200}});
    // Both are level 3 by their first letter, so the fallback is the last one reached: "hq2" with
    // vertex version 0x0300, "high" with 0, as "hq2" needs 0x0200.
    EXPECT_EQ(GrMatDataChooseTechnique(Chunk(highOnly), 1, 0x0101, 0x0300, 1), 1);
    EXPECT_EQ(GrMatDataChooseTechnique(Chunk(highOnly), 1, 0x0101, 0, 1), 0);
}

}  // namespace
