// Writes material data as stored materials and shader blobs hold it:
// little-endian words, word tables, texts and byte runs padded to whole
// words, and self-relative offsets (an offset word holds the distance from
// itself to its target), patched once the target is written.
#pragma once

#include "Base/Rtl/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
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
