// Sub-chunk headers inside map chunk payloads. A payload that holds several
// sections separates them with headers of one of two forms, chosen by the
// stage the payload was written for (not the stage of the file holding it:
// a chunk copied unchanged into a bloated file keeps its stripped form):
//   raw and bloated payloads: u8 tag, u32 byte count of the data that follows;
//   stripped payloads:        u8 tag alone (the reader knows each length).
// The map modules read their payloads with these; the content kit writes
// them. The bytes come from files, so every read checks the end.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

// The stages a map file passes through: the editor's output, the form the
// file servers deliver, and the form the client stores and loads.
enum : uint32_t {
    MAP_STAGE_RAW = 0,
    MAP_STAGE_STRIP = 1,
    MAP_STAGE_BLOAT = 2,
    MAP_STAGES = 3,
};

constexpr unsigned MS_CHUNK_TAG_END = 255;  // by convention the last section of a payload

// Reads one header whose tag must be `tag`. In the stripped form only the tag
// byte is read and bytes must be null. True when the header fits before end,
// the tag matches and (five-byte form) the counted data fits; the cursor is
// then at the first data byte, and stays there after a tag mismatch too. A
// header that does not fit leaves the cursor where it was.
bool MsChunkRead(uint32_t stage, const uint8_t** cursor, const uint8_t* end, unsigned tag, uint32_t* bytes);
// The same, storing the tag read instead of comparing it.
bool MsChunkReadAny(uint32_t stage, const uint8_t** cursor, const uint8_t* end, unsigned* tag, uint32_t* bytes);
// Five-byte form only: moves past header and data; true when that stays
// within end (the cursor is not moved otherwise).
bool MsChunkSkip(uint32_t stage, const uint8_t** cursor, const uint8_t* end);

// Appends a header: the tag alone when stripped, else tag and bytes. In the
// five-byte form *sizeOffset (when given) receives the offset of the count,
// for MsChunkWriteEnd to fill in once the data is appended.
void MsChunkWriteBegin(uint32_t stage, unsigned tag, uint32_t bytes, unsigned* sizeOffset, TArray<uint8_t>* buffer);
// Five-byte form only: stores at sizeOffset the bytes appended after the count.
void MsChunkWriteEnd(uint32_t stage, unsigned sizeOffset, TArray<uint8_t>* buffer);
