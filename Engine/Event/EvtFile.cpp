// The playback source (see EvtFile.h).
#include "Engine/Event/EvtFile.h"

#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"
#include "Engine/Event/EvtRec.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"

#include <new>

struct EvtFile {
    EventContext* context = nullptr;
    const uint8_t* curr = nullptr;  // the first byte not yet handed over
    const uint8_t* data = nullptr;  // the file's content
    HFile file = nullptr;
    char16_t path[260] = {};
    const uint8_t* term = nullptr;
};

namespace {

// The stream queue is topped up to about this much, so a long recording is
// not copied into the queue whole.
constexpr uint32_t REFILL_BELOW_BYTES = 64 * 1024;

void Close(EvtFile* file) {
    if (file->file) {
        if (file->data)
            FileUnlockData(file->file, file->data);
        HandleClose(HandleRecOf(file->file));
    }
    file->file = nullptr;
    file->data = file->curr = file->term = nullptr;
}

bool Refuse(EvtFile* file, const char16_t format[], uint32_t found = 0) {
    char16_t text[256];
    StrPrintf(text, 256, format, file->path, found, ProgramGetBuild());
    LogWrite(LOG_ERROR, u"%s", text);
    Close(file);
    return false;
}

}  // namespace

EvtFile* EvtFileCreate(const char16_t path[]) {
    ASSERTMSG(path, "recordFilename");
    void* memory = MEM_ALLOC(sizeof(EvtFile), MEM_FLAG_ZERO);
    auto* file = new (memory) EvtFile;
    StrCopy(file->path, path, 260);
    return file;
}

void EvtFileDestroy(EvtFile* file) {
    if (!file)
        return;
    Close(file);
    file->~EvtFile();
    MemFree(file);
}

bool EvtFileOpen(EvtFile* file) {
    ASSERTMSG(!file->context, "!m_context");
    ASSERTMSG(!file->file, "!m_file");
    file->file = FileOpen(file->path, FILE_OPEN_READ, nullptr);
    if (!file->file)
        return Refuse(file, u"Failed to open playback file '%s'");
    uint32_t bytes = 0;
    file->data = static_cast<const uint8_t*>(FileLockData(file->file, &bytes));
    if (!file->data)
        return Refuse(file, u"Failed to open playback file '%s'");
    file->curr = file->data;
    file->term = file->data + bytes;

    uint32_t buildId = 0;
    if (!EvtRecReadHeader(&file->curr, file->term, &buildId)) {
        if (!buildId)
            return Refuse(file, u"Invalid playback file '%s'");
        return Refuse(file, u"Incorrect build id for playback file '%s': found %u, expected %u", buildId);
    }
    // Every record is checked now: a recording that goes bad halfway would
    // otherwise play half a session and stop.
    const uint8_t* cursor = file->curr;
    uint32_t id, size;
    bool source;
    while (EvtRecReadRecord(&cursor, file->term, &id, &size, &source)) {
    }
    if (cursor != file->term)
        return Refuse(file, u"Invalid playback file '%s'");
    return true;
}

void EvtFileAttach(EvtFile* file, EventContext* context) {
    ASSERTMSG(file->file, "m_file");
    ASSERTMSG(!file->context, "!m_context");
    file->context = context;
    // Recorded ticks replay at once: the recording, not the clock, says how
    // much time each frame took.
    context->flags |= EVT_CONTEXT_FAST_PLAYBACK;
}

bool EvtFileRead(EvtFile* file) {
    ASSERTMSG(file->context, "m_context");
    uint32_t bytes = uint32_t(file->term - file->curr);
    if (!bytes)
        return false;
    EventStreamAppend(file->context, file->curr, &bytes);
    file->curr += bytes;
    ASSERTMSG(file->curr <= file->term, "m_curr <= m_term");
    return bytes != 0;
}

bool EvtFileRefill(EvtFile* file, uint32_t queuedBytes) {
    if (!file->file || file->curr == file->term)
        return false;
    if (queuedBytes >= REFILL_BELOW_BYTES)
        return true;
    // Records that the queue will not take while it is empty never will be.
    return EvtFileRead(file) || queuedBytes;
}
