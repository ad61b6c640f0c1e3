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
