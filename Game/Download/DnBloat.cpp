// The expansion dispatch of downloaded files.
#include "Game/Download/DnBloat.h"

#include "Base/Rtl/Log.h"
#include "Base/Services/Riff.h"
#include "Net/FileCli/FcArchive.h"

#include <atomic>
#include <cstring>

namespace {

// Set at start-up, read by the file client's queues on their threads.
std::atomic<DnBloatFunc> s_expansions[DN_BLOAT_TYPES];

// Only a client map (queue type 3) goes to the game thread; any other content gets class 0.
uint32_t Classify(uint32_t bytes, const uint8_t* data) {
    return DnBloatQueueType(bytes, data) == 3 ? uint32_t(FC_CLASS_GAME_THREAD) : 0u;
}

// Fits DnBloatExpand to the file client's hook: its bool becomes error 1 or 0, and state is passed
// through untouched.
void Expand(uint32_t fileId, uint32_t bytes, const uint8_t* data, uint32_t* error, TArray<uint8_t>* newData,
            void** state) {
    bool failed = false;
    DnBloatExpand(fileId, bytes, data, &failed, newData, state);
    *error = failed ? 1 : 0;
}

}  // namespace

uint32_t DnBloatGetType(uint32_t bytes, const uint8_t* data) {
    // The length is checked first because both memcmp calls below read four bytes.
    if (bytes < 4 || !data)
        return DN_BLOAT_NONE;
    if (!memcmp(data, "OTEX", 4))
        return DN_BLOAT_TEXTURE;
    if (!memcmp(data, "OTTX", 4))
        return DN_BLOAT_TEXTURE_TILE;
    switch (RiffGetType(data, bytes)) {
        case RIFF_TYPE_INVALID:
            return DN_BLOAT_NONE;
        case RIFF_TYPE_MAP:
            return DN_BLOAT_SERVER_MAP;
        case RIFF_TYPE_MAP2:
            return DN_BLOAT_CLIENT_MAP;
        case RIFF_TYPE_MODEL:
            return DN_BLOAT_MODEL;
        case RIFF_TYPE_MODEL2:
            return DN_BLOAT_MODEL2;
        case RIFF_TYPE_SOUND:
            return DN_BLOAT_SOUND;
        // A container type the sniffer knows but a download may not have, such as 4 or 7, ends
        // here and is refused; RIFF_TYPE_INVALID above means plain data, which is stored.
        default:
            return DN_BLOAT_INVALID;
    }
}

void DnBloatSetExpansion(uint32_t type, DnBloatFunc expansion) {
    // A type out of range is ignored. Null takes a registered expansion away again.
    if (type < DN_BLOAT_TYPES)
        s_expansions[type] = expansion;
}

void DnBloatExpand(uint32_t fileId, uint32_t bytes, const uint8_t* data, bool* failed,
                   TArray<uint8_t>* expanded, void** state) {
    *failed = false;
    uint32_t type = DnBloatGetType(bytes, data);
    // These return before the table is looked at, so an expansion registered for either type is
    // not run.
    if (type == DN_BLOAT_NONE || type == DN_BLOAT_SOUND)
        return;
    // A server map or a container of a kind no download may have comes from
    // a damaged or hostile server: it is refused, not stored.
    if (type == DN_BLOAT_SERVER_MAP || type == DN_BLOAT_INVALID) {
        LogWrite(LOG_ERROR, "Download %#x: container of type %u refused", fileId, RiffGetType(data, bytes));
        *failed = true;
        return;
    }
    // Loaded once, so that the null check and the call use the same pointer even if another thread
    // changes the entry.
    DnBloatFunc expansion = s_expansions[type];
    if (!expansion)
        return;
    bool ok = expansion(fileId, bytes, data, expanded, state);
    // Not finished yet: neither ok nor the output is judged until a call leaves *state null. A
    // caller that passes no state gets its result judged at once.
    if (state && *state)
        return;
    // A texture tile's expansion always counts as successful.
    if (!ok && type != DN_BLOAT_TEXTURE_TILE) {
        *failed = true;
        return;
    }
    // An expanded file is expected to begin with the downloaded bytes: 14 bytes in and 15 out
    // agree when the first 14 match. A mismatch is only logged and failed stays false.
    if (expanded->Count() && (expanded->Count() < bytes || memcmp(expanded->Ptr(), data, bytes)))
        LogWrite(LOG_ERROR, "Bloating mismatch %#x type %u", fileId, type);
}

uint32_t DnBloatQueueType(uint32_t bytes, const uint8_t* data) {
    return DnBloatGetType(bytes, data) == DN_BLOAT_CLIENT_MAP ? 3 : 0;
}

void DnBloatInstall() {
    // Static, because the pointer handed over has to stay valid after this function returns.
    static const FcContentHooks s_hooks = {Classify, Expand};
    FcArchiveSetContentHooks(&s_hooks);
}
