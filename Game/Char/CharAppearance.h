// The appearance record that a character summary carries: a few header
// values and up to five equipment entries. Records are written in version 6;
// versions 3 to 5, still found in stored summaries, are read by upgrading
// them one version at a time. The character screens decode summaries with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr unsigned APPEARANCE_VERSION = 6;
constexpr unsigned APPEARANCE_ENTRIES_MAX = 5;
constexpr unsigned APPEARANCE_HEADER_BYTES = 37;
constexpr unsigned APPEARANCE_ENTRY_BYTES = 5;

// The decoded record, 28 words.
struct SummaryAppearance {
    uint32_t valueA;                                // the record's word at byte 8
    uint32_t kind;                                  // 4 bits
    uint32_t valueB, valueC, valueD, valueE;
    uint32_t count;                                 // 0..5
    uint32_t compositeIds[APPEARANCE_ENTRIES_MAX];  // u16 each
    uint32_t colors[APPEARANCE_ENTRIES_MAX];        // u16 each
    uint32_t bytes[APPEARANCE_ENTRIES_MAX];         // a byte each
    uint32_t valueF;                                // 5 bits
    uint32_t valueG;                                // 16 bits
    uint32_t valueH;
    uint32_t flagI;                                 // 1 bit
    uint32_t valueJ;                                // 4 bits
    uint32_t flagK;                                 // 1 bit
};
static_assert(sizeof(SummaryAppearance) == 28 * 4);

// Appends the version-6 record (37 + 5 x count bytes). The fields are
// truncated to their widths; false, and nothing appended, for a count above 5.
bool MissionCliWriteAppearance(const SummaryAppearance& appearance, std::vector<uint8_t>* out);

// Decodes a record of version 3 to 6. 1 and the decoded appearance when the
// record is valid, else 0 with a log line. *upgraded (may be null) is 1 when a
// version-3 record was converted, else 0.
int MissionCliReadAppearance(const uint8_t* record, size_t bytes, SummaryAppearance* out, int* upgraded);
