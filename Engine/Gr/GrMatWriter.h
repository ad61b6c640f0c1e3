// Writes material data as stored materials and shader blobs hold it:
// little-endian words, word tables, texts and byte runs padded to whole
// words, and self-relative offsets (an offset word holds the distance from
// itself to its target), patched once the target is written.
#pragma once

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/GrMatData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

struct GrMatWriter {
    std::vector<uint8_t> b;

    // Appends a word; answers its position.
    size_t Word(uint32_t v) {
        const size_t at = b.size();
        b.resize(at + 4);
        BytePutLe32(&b[at], v);
        return at;
    }
    void Set(size_t at, uint32_t v) { BytePutLe32(&b[at], v); }
    // The word at field holds the distance to target (negative when the
    // target comes first).
    void Rel(size_t field, size_t target) { Set(field, uint32_t(int32_t(int64_t(target) - int64_t(field)))); }
    // A table of count zero words; answers its first position.
    size_t Table(size_t count) {
        const size_t at = b.size();
        b.resize(at + 4 * count, 0);
        return at;
    }
    // A zero-terminated text, padded to a whole word.
    size_t Text(std::string_view s) {
        const size_t at = b.size();
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        Pad();
        return at;
    }
    // Bytes as they are, padded to a whole word.
    size_t Bytes(const std::vector<uint8_t>& bytes) {
        const size_t at = b.size();
        b.insert(b.end(), bytes.begin(), bytes.end());
        Pad();
        return at;
    }

private:
    void Pad() { b.resize((b.size() + 3) & ~size_t(3), 0); }
};

// The constants a shader reads: each name with the number of registers it
// takes, laid one after another from register 0.
using GrMatShaderConstants = std::vector<std::pair<const char*, uint32_t>>;

// A shader chunk whose token stream carries GLSL text (the version word, a
// comment token holding OMAT_SHADER_GLSL and the text, the end token),
// followed by its constants' register words and names.
inline void GrMatWriteGlslShader(GrMatWriter& w, uint32_t version, const char* text,
                                 const GrMatShaderConstants& constants) {
    const size_t textBytes = strlen(text);
    const size_t textWords = (textBytes + 1 + 3) / 4;
    std::vector<uint32_t> tokens = {version, 0xFFFEu | uint32_t(1 + textWords) << 16, OMAT_SHADER_GLSL};
    const size_t first = tokens.size();
    tokens.resize(first + textWords, 0);
    memcpy(&tokens[first], text, textBytes);
    tokens.push_back(0x0000FFFFu);

    const size_t at = w.Word(OMAT_DATA_CHUNK_SHADER);
    const size_t size = w.Word(0);
    w.Word(uint32_t(tokens.size()));
    const size_t tokensField = w.Word(0);
    w.Word(uint32_t(constants.size()));
    const size_t regsField = w.Word(0);
    const size_t namesField = w.Word(0);
    w.Rel(tokensField, w.b.size());
    for (uint32_t t : tokens)
        w.Word(t);
    w.Rel(regsField, w.b.size());
    uint32_t reg = 0;
    for (const auto& [name, count] : constants) {
        w.Word(reg | count << 16);
        reg += count;
    }
    const size_t nameTable = w.Table(constants.size());
    w.Rel(namesField, nameTable);
    for (size_t i = 0; i < constants.size(); ++i)
        w.Rel(nameTable + 4 * i, w.Text(constants[i].first));
    w.Set(size, uint32_t(w.b.size() - at - 8));
}

// A stored material of one technique of one pass over GLSL programs: its
// textures with their sampler states (addressing u, v: 1 wrap, 3 clamp;
// filters min, mag, mip), the vertex and pixel programs with the constants
// each reads, and how the pass meets the frame: depth tested and not
// written (or written, for a pass whose program discards what it does not
// cover), no culling, opaque or blended as one + inverse source alpha.
struct GrMatOnePass {
    uint32_t textures = 0;
    uint32_t samplers[4][5] = {};
    const char* vertex = nullptr;
    GrMatShaderConstants vertexConstants;
    const char* pixel = nullptr;
    GrMatShaderConstants pixelConstants;
    bool blended = false;
    bool depthWritten = false;
    uint32_t sortGroup = 0;
    const char* technique = "low";  // "low": every quality level takes it
};

inline std::vector<uint8_t> GrMatWriteOnePass(const GrMatOnePass& m) {
    constexpr uint32_t kVersionPixel = 0xFFFF0300u, kVersionVertex = 0xFFFE0300u;
    const uint32_t textures = m.textures;
    GrMatWriter w;
    w.Word(OMAT_SIGNATURE);
    w.Word(OMAT_VERSION);
    // Description: the texture count, no coordinate arrays, the sort group.
    w.Word(OMAT_CHUNK_GRMT);
    w.Word(24);
    const size_t grmt = w.Table(6);
    w.b[grmt + 1] = uint8_t(textures);
    w.b[grmt + 3] = uint8_t(m.sortGroup);
    for (uint32_t usage = 0; usage < OMAT_TEXTURE_MASKS; ++usage)
        w.Set(grmt + 8 + 4 * usage, (1u << textures) - 1);

    const size_t dx9s = w.Word(OMAT_CHUNK_DX9S);
    const size_t size = w.Word(0);
    w.Word(textures);
    const size_t samplerField = w.Word(0);
    w.Word(2);
    const size_t shaderField = w.Word(0);
    w.Word(1);
    const size_t techniqueField = w.Word(0);
    const size_t samplerTable = w.Table(textures);
    const size_t shaderTable = w.Table(2);
    const size_t techniqueTable = w.Table(1);
    w.Rel(samplerField, samplerTable);
    w.Rel(shaderField, shaderTable);
    w.Rel(techniqueField, techniqueTable);
    // Sampler states 1-2 (addressing) and 5-7 (filters).
    const uint32_t mask = 1u << 1 | 1u << 2 | 1u << 5 | 1u << 6 | 1u << 7;
    for (uint32_t i = 0; i < textures; ++i) {
        const size_t block = w.Word(i);
        w.Word(1 + 5);
        const size_t recordField = w.Word(0);
        w.Rel(recordField, w.b.size());
        w.Word(mask);
        for (uint32_t v : m.samplers[i])
            w.Word(v);
        w.Rel(samplerTable + 4 * i, block);
    }
    w.Rel(shaderTable, w.b.size());
    GrMatWriteGlslShader(w, kVersionVertex, m.vertex, m.vertexConstants);
    w.Rel(shaderTable + 4, w.b.size());
    GrMatWriteGlslShader(w, kVersionPixel, m.pixel, m.pixelConstants);

    const size_t tech = w.Word(OMAT_DATA_CHUNK_TECHNIQUE);
    const size_t techSize = w.Word(0);
    const size_t nameField = w.Word(0);
    w.Word(0);
    w.Word(1);
    const size_t passField = w.Word(0);
    w.Word(0);
    const size_t passTable = w.Table(1);
    w.Rel(passField, passTable);
    w.Rel(nameField, w.Text(m.technique));
    const size_t pass = w.Word(OMAT_DATA_CHUNK_PASS);
    w.Word(44);
    w.Word(5);  // render-state words
    const size_t statesField = w.Word(0);
    w.Word(textures);
    const size_t samplersField = w.Word(0);
    w.Word(1);  // pixel shader
    w.Word(0);  // vertex shader
    w.Word(0);  // no generated coordinates
    const size_t texGenField = w.Word(0);
    const size_t samplerWordsField = w.Word(0);
    w.Word(m.depthWritten ? 0 : 0x40);  // depth tested; 0x40: not written
    w.Word(0);     // no culling
    w.Rel(statesField, w.b.size());
    // Render states 19 (source blend: one), 20 (target blend: inverse
    // source alpha, or zero when opaque) and 27 (blending on or off).
    w.Word(1u << 19 | 1u << 20 | 1u << 27);
    w.Word(0);
    w.Word(2);
    w.Word(m.blended ? 6 : 1);
    w.Word(m.blended ? 1 : 0);
    w.Rel(samplersField, w.b.size());
    for (uint32_t i = 0; i < textures; ++i)
        w.Word(i);
    w.Rel(texGenField, w.b.size());
    w.Rel(samplerWordsField, w.b.size());
    w.Rel(passTable, pass);
    w.Set(techSize, uint32_t(w.b.size() - tech - 8));
    w.Rel(techniqueTable, tech);
    w.Set(size, uint32_t(w.b.size() - dx9s - 8));
    return w.b;
}
