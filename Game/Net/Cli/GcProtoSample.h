// Sample messages of any row, built by a walk of its field codes that is
// independent of the message library's coder: the message struct a sender
// hands over and the exact bytes that must travel for it. The protocol
// tables' tests, the dispatch benchmark and the fuzz targets' seeds use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum GcSampleKind : unsigned {
    GC_SAMPLE_FULL,   // every string and list at its longest
    GC_SAMPLE_SHORT,  // empty strings and lists, single-element struct lists
};

// The struct (u32 id, then every field at its full in-memory size) and the
// wire bytes (u16 id, bit 15 set when clientMark, then the fields). Values
// follow from seed.
void GcProtoSample(const uint32_t def[], unsigned count, GcSampleKind kind, uint32_t seed, bool clientMark,
                   std::vector<uint8_t>* msg, std::vector<uint8_t>* wire);
// Compares two structs of the row field by field: strings up to their
// terminator, arrays and lists up to their counts. Empty when they agree,
// else a description of the first difference.
std::string GcProtoCompare(const uint32_t def[], unsigned count, const uint8_t* a, const uint8_t* b);
