// Event recordings: the file format, the recorder that collects the events a
// context delivers, and the readers the playback side uses.
//
// A recording is little-endian: the magic "rtve", the build id of the program
// that wrote it, then records back to back. A record is a header byte (event
// id in bits 0-6, HDR_ID_FLAG_SOURCE when the event was live), a u16 payload
// size for ids of variable size only, and the payload. Every size and type in
// a recording read from disk is checked here, so the rest of the event system
// only ever sees records of the sizes its events have.
#pragma once

#include "Base/Rtl/TList.h"

#include <cstdint>

constexpr uint32_t EVT_REC_MAGIC = 0x65767472;  // "rtve"
constexpr uint32_t EVT_REC_HEADER_BYTES = 8;
constexpr uint8_t HDR_ID_FLAG_SOURCE = 0x80;
constexpr uint32_t EVT_REC_IDS = 48;               // ids a recording can hold
constexpr uint32_t EVT_REC_VARIABLE = 0xFFFFFFFF;  // a payload size with its own u16 field
constexpr uint32_t EVT_REC_CHUNK_BYTES = 8192;
constexpr uint32_t EVT_REC_NO_LIMIT = 0xFFFFFFFF;

// The payload size of an id, EVT_REC_VARIABLE for ids of variable size.
// id must be below EVT_REC_IDS.
uint32_t EvtRecPayloadSize(uint32_t id);

struct EvtRecChunk {
    TLink<EvtRecChunk> link;
    uint32_t used;
    uint32_t capacity;
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

enum : uint32_t {
    EVT_REC_FLAG_HEADER_WRITTEN = 0x1,  // a flush already wrote the file header to the stream
};

struct EvtRec {
    EvtRec();
    ~EvtRec();
    EvtRec(const EvtRec&) = delete;
    EvtRec& operator=(const EvtRec&) = delete;

    uint32_t flags = 0;
    uint32_t bytes = 0;  // recorded and not yet flushed
    uint32_t limit = EVT_REC_NO_LIMIT;
    TList<EvtRecChunk> chunks;
};

// Where a flush writes: any object with a write operation.
class IEvtRecStream {
public:
    virtual void Write(uint32_t bytes, const void* data) = 0;

protected:
    ~IEvtRecStream() = default;
};

// Appends a record. False, with nothing added, when it would take the
// recording past its limit. A wrong id or a size other than the id's is a
// programming error (assertion).
bool EvtRecAdd(EvtRec* rec, uint32_t id, uint32_t bytes, const void* data, bool source);
void EvtRecClear(EvtRec* rec);
// Writes the header and every record to a new file at path. False when the
// file cannot be created or a write fails.
bool EvtRecWriteFile(EvtRec* rec, const char16_t path[]);
// Writes the header (on a recorder's first flush only) and the records to
// the stream, and empties the recorder.
void EvtRecFlush(EvtRec* rec, IEvtRecStream* stream);

// True when the data starts with the magic and this program's build id. The
// file's build id is returned whenever the 8 header bytes are there (0
// otherwise); the cursor then moves past them.
bool EvtRecReadHeader(const uint8_t** cursor, const uint8_t* end, uint32_t* buildId);
// The next record's payload, moving the cursor past the record; null at the
// end of the data or on a bad record (an id of 48 or above, a record cut off
// by the end, or a start or application-message payload whose own sizes do
// not add up), which also leaves the cursor where it was.
const uint8_t* EvtRecReadRecord(const uint8_t** cursor, const uint8_t* end, uint32_t* id, uint32_t* bytes,
                                bool* source);
