// Event recordings: the recorder's chunks, writing a recording to a file or a
// stream, and reading the header and records back (see EvtRec.h).
#include "Engine/Event/EvtRec.h"

#include "Engine/Event/Event.h"

#include "Base/Os/OsPath.h"
#include "Base/Os/OsStr.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Program.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t V = EVT_REC_VARIABLE;

// The payload size of each id.
const uint32_t s_sizeof[EVT_REC_IDS] = {
    4, 4, 4,  12, V, 4,  0,  16, 0,  0,  8,  4, 4, 16, 8, 8, V, 0, V, 12, 12, V,  0, 12,
    V, 4, 12, 12, 0, 24, 24, 0,  24, 24, 24, 8, V, 0,  0, 8, 0, 8, 0, 20, 20, 20, 4, 8,
};
static_assert(sizeof(s_sizeof) / sizeof(s_sizeof[0]) == EVT_REC_IDS);

void WriteHeader(uint8_t header[EVT_REC_HEADER_BYTES]) {
    BytePutLe32(header, EVT_REC_MAGIC);
    BytePutLe32(header + 4, ProgramGetBuild());
}

EvtRecChunk* ChunkAlloc(uint32_t need) {
    const uint32_t capacity = need <= EVT_REC_CHUNK_BYTES ? EVT_REC_CHUNK_BYTES : (need + 1023) & ~1023u;
    void* memory = MEM_ALLOC(sizeof(EvtRecChunk) + capacity, 0);
    auto* chunk = new (memory) EvtRecChunk;
    chunk->used = 0;
    chunk->capacity = capacity;
    return chunk;
}

void ChunkFree(EvtRecChunk* chunk) {
    chunk->~EvtRecChunk();
    MemFree(chunk);
}

// Payloads whose own fields give sizes: those fields must agree with the
// record's size, since handlers read the data by them. The input-method
// blocks end their header with the byte count of the data after it.
bool PayloadIsConsistent(uint32_t id, uint32_t bytes, const uint8_t* data) {
    auto trailerMatches = [&](uint32_t headerBytes) {
        return bytes >= headerBytes && ByteGetLe32(data + headerBytes - 4) == bytes - headerBytes;
    };
    switch (id) {
        case EVENT_START:
            return bytes >= sizeof(EventStartHdr);
        case EVENT_APP_MSG:
            return bytes >= sizeof(EventMsgHdr) && ByteGetLe32(data + 8) == bytes - sizeof(EventMsgHdr);
        case EVENT_IME_CAND_CHANGE:
        case EVENT_IME_CAND_OPEN:
            return trailerMatches(32);
        case EVENT_IME_READING:
            return trailerMatches(16);
        case EVENT_IME_COMPOSITION:
            return trailerMatches(36);
        default:
            return true;
    }
}

const uint8_t* BadRecord() {
    LogWrite(LOG_ERROR, "Event log file invalid");
    return nullptr;
}

}  // namespace

uint32_t EvtRecPayloadSize(uint32_t id) {
    ASSERTMSG(id < EVT_REC_IDS, "id < arrsize(s_sizeof)");
    return s_sizeof[id];
}

EvtRec::EvtRec() : chunks(LINK_OFFSET(EvtRecChunk, link)) {}

EvtRec::~EvtRec() {
    EvtRecClear(this);
}

bool EvtRecAdd(EvtRec* rec, uint32_t id, uint32_t bytes, const void* data, bool source) {
    ASSERTMSG(rec, "rec");
    ASSERTMSG(id < EVT_REC_IDS, "id < arrsize(s_sizeof)");
    ASSERTMSG(id < HDR_ID_FLAG_SOURCE, "id < HDR_ID_FLAG_SOURCE");
    const bool variable = s_sizeof[id] == EVT_REC_VARIABLE;
    ASSERTMSG(variable || s_sizeof[id] == bytes, "s_sizeof[id] == (unsigned)-1 || s_sizeof[id] == bytes");
    ASSERTMSG(!variable || bytes <= 0xFFFF, "bytes <= 0xFFFF");
    ASSERTMSG(!bytes || data, "!bytes || data");

    const uint32_t need = bytes + (variable ? 3 : 1);
    if (uint64_t(rec->bytes) + need > rec->limit)
        return false;
    EvtRecChunk* chunk = rec->chunks.Tail();
    if (!chunk || chunk->capacity - chunk->used < need) {
        chunk = ChunkAlloc(need);
        rec->chunks.LinkTail(chunk);
    }
    uint8_t* out = chunk->Data() + chunk->used;
    *out++ = uint8_t(source ? id | HDR_ID_FLAG_SOURCE : id);
    if (variable) {
        BytePutLe16(out, uint16_t(bytes));
        out += 2;
    }
    if (bytes)
        memcpy(out, data, bytes);
    chunk->used += need;
    rec->bytes += need;
    return true;
}

void EvtRecClear(EvtRec* rec) {
    while (EvtRecChunk* chunk = rec->chunks.Head())
        ChunkFree(chunk);
    rec->bytes = 0;
}

bool EvtRecWriteFile(EvtRec* rec, const char16_t path[]) {
    ASSERTMSG(rec, "rec");
    ASSERTMSG(path, "path");
    char narrow[4096];
    // A path that does not convert whole would name another file.
    if (StrWideToAnsi(narrow, path, sizeof(narrow)) + 1 >= sizeof(narrow))
        return false;
    // A recording holds what was typed: only this user may read it, and a
    // link planted at its name is not followed.
    FILE* file = OsFileOpenPrivate(narrow);
    if (!file)
        return false;
    uint8_t header[EVT_REC_HEADER_BYTES];
    WriteHeader(header);
    bool written = fwrite(header, 1, sizeof(header), file) == sizeof(header);
    for (EvtRecChunk* chunk = rec->chunks.Head(); written && chunk; chunk = rec->chunks.Next(chunk))
        written = fwrite(chunk->Data(), 1, chunk->used, file) == chunk->used;
    const bool closed = fclose(file) == 0;
    return written && closed;
}

void EvtRecFlush(EvtRec* rec, IEvtRecStream* stream) {
    ASSERTMSG(rec, "rec");
    ASSERTMSG(stream, "stream");
    if (!(rec->flags & EVT_REC_FLAG_HEADER_WRITTEN)) {
        uint8_t header[EVT_REC_HEADER_BYTES];
        WriteHeader(header);
        stream->Write(sizeof(header), header);
        rec->flags |= EVT_REC_FLAG_HEADER_WRITTEN;
    }
    // The first chunk stays, emptied, for the next records.
    EvtRecChunk* first = rec->chunks.Head();
    if (first) {
        if (first->used)
            stream->Write(first->used, first->Data());
        first->used = 0;
        while (EvtRecChunk* chunk = rec->chunks.Next(first)) {
            if (chunk->used)
                stream->Write(chunk->used, chunk->Data());
            ChunkFree(chunk);
        }
    }
    rec->bytes = 0;
}

bool EvtRecReadHeader(const uint8_t** cursor, const uint8_t* end, uint32_t* buildId) {
    ASSERTMSG(cursor && *cursor && end && buildId, "cursor");
    *buildId = 0;
    if (end - *cursor < ptrdiff_t(EVT_REC_HEADER_BYTES))
        return false;
    const uint8_t* header = *cursor;
    *cursor += EVT_REC_HEADER_BYTES;
    if (ByteGetLe32(header) != EVT_REC_MAGIC)
        return false;
    *buildId = ByteGetLe32(header + 4);
    return *buildId == ProgramGetBuild();
}

const uint8_t* EvtRecReadRecord(const uint8_t** cursor, const uint8_t* end, uint32_t* id, uint32_t* bytes,
                                bool* source) {
    ASSERTMSG(cursor && *cursor && end, "cursor");
    const uint8_t* at = *cursor;
    if (at >= end)
        return nullptr;
    const uint8_t header = *at++;
    const uint32_t recordId = header & ~HDR_ID_FLAG_SOURCE;
    if (recordId >= EVT_REC_IDS)
        return BadRecord();
    uint32_t size = s_sizeof[recordId];
    if (size == EVT_REC_VARIABLE) {
        if (end - at < 2)
            return BadRecord();
        size = ByteGetLe16(at);
        at += 2;
    }
    if (uint64_t(end - at) < size || !PayloadIsConsistent(recordId, size, at))
        return BadRecord();
    *id = recordId;
    *bytes = size;
    *source = (header & HDR_ID_FLAG_SOURCE) != 0;
    *cursor = at + size;
    return at;
}
