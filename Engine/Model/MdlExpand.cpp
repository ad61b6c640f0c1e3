// The expansion driver (see MdlExpand.h).
#include "Engine/Model/MdlExpand.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Riff.h"
#include "Engine/Model/MdlBytes.h"
#include "Engine/Model/MdlExpandInt.h"
#include "Engine/Model/MdlFileRead.h"
#include "Engine/Model/MdlFormat.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

namespace {

// One expansion at a time: results must not depend on which thread or in
// which order expansions run, and the archive sees one writer of a model.
std::mutex s_expandLock;

// File ids being expanded or opened, with the thread holding each.
std::mutex s_idLock;
// Shared by the waiters of all ids, so a woken thread has to look its own id up again before going
// on.
std::condition_variable s_idFree;
// An entry exists from the moment an owning guard takes the id until that guard is destroyed.
// Access needs s_idLock.
std::map<uint32_t, std::thread::id> s_busyIds;

// Atomic because MdlExpandGetRunCount reads it without taking s_expandLock.
std::atomic<uint32_t> s_runCount{0};

// Mixes each byte b in as b ^ (b << 2) and doubles the result modulo 2^32. For the single byte
// 0x01 the mix is 5, 0xA20B56F5 ^ 5 is 0xA20B56F0, and doubling leaves 0x4416ADE0. Zero bytes give
// the start value.
uint32_t Checksum(const uint8_t* data, uint32_t bytes) {
    uint32_t v = 0xA20B56F5u;
    for (uint32_t i = 0; i < bytes; ++i)
        v = (v ^ (data[i] ^ (uint32_t(data[i]) << 2))) * 2;
    return v;
}

// Logs the input chunk, not the output, so bytes and checksum identify the data that could not be
// expanded. The caller must still hold the chunk's lock, since data is read here.
void ReportFailure(const std::u16string& path, uint32_t chunk, const uint8_t* data, uint32_t bytes, uint32_t flags) {
    const std::u16string printable = MdlPrintableName(path);
    LogWrite(LOG_ERROR, u"Model Decomp failed on '%s' chunk %u size %u flags %x", printable.c_str(), chunk, bytes,
             flags);
    LogWrite(LOG_ERROR, "checksum %x", Checksum(data, bytes));
}

// With bytes 0 nothing is added and data may be null, as it can be for an empty vector. The write
// lock is released on both paths.
void PutChunk(HRiff riff, uint32_t id, const void* data, size_t bytes) {
    TArray<uint8_t>* chunk = RiffLockChunkWrite(riff, id);
    if (bytes)
        chunk->Add(static_cast<const uint8_t*>(data), unsigned(bytes));
    RiffUnlockChunkWrite(riff, id);
}

// Returns false when the stream cannot be opened or the write fails; the handle is closed in
// either outcome of the write.
bool WriteStream(uint32_t fileId, uint8_t stream, const void* data, size_t bytes) {
    HFile file = FileOpenStream(nullptr, fileId, stream, FILE_OPEN_WRITE, nullptr);
    if (!file)
        return false;
    // An empty stream is still written, with a valid pointer and length 0 in place of a possibly
    // null data pointer.
    static const uint8_t kEmpty = 0;
    const bool ok = FileWrite(file, bytes ? data : &kEmpty, uint32_t(bytes));
    HandleClose(HandleRecOf(file));
    return ok;
}

struct ArchiveAnimSource final : MdlAnimSource {
    // A path that stands for a file id is read from that id's expanded stream; other paths are
    // opened as ordinary files.
    bool ReadExpanded(const std::u16string& path, std::vector<uint8_t>* bytes) override {
        if (const uint32_t id = FileIdFromPath(path.c_str()))
            return MdlReadStream(id, MODEL_STREAM_EXPANDED, bytes);
        HFile file = FileOpen(path.c_str(), FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr);
        if (!file)
            return false;
        const bool read = MdlReadFile(file, bytes);
        HandleClose(HandleRecOf(file));
        return read;
    }
    // Only file ids have a compact stream here, so an ordinary path gives false.
    bool ReadCompact(const std::u16string& path, std::vector<uint8_t>* bytes) override {
        const uint32_t id = FileIdFromPath(path.c_str());
        return id && MdlReadStream(id, MODEL_STREAM_COMPACT, bytes);
    }
};

// A name-list chunk: u32 version 1, then the payload kept as it is.
bool VersionOne(const uint8_t* data, uint32_t bytes) {
    // The length test comes first so that a chunk shorter than four bytes is refused without being
    // read.
    return bytes >= 4 && ByteGetLe32(data) == 1;
}

// Runs the chunk expansion of a compact container into the two outputs.
bool ExpandChunks(HRiff compact, HRiff expanded, HRiff side, const std::u16string& path) {
    // A bad chunk clears ok but does not stop the run: the remaining chunks are still expanded,
    // and one call can log several failures.
    bool ok = true;
    uint32_t bytes = 0;
    uint32_t geometryClass = 0, skeletonClass = 0;

    if (const uint8_t* data = RiffLockChunk(compact, MODEL_CHUNK_COMPACT_GEOMETRY, &bytes)) {
        // A chunk of four bytes or fewer counts as having no geometry: nothing is put out and no
        // failure is reported.
        if (bytes > 4) {
            std::vector<uint8_t> out;
            if (MdlExpandGeometry(data, bytes, &out, &geometryClass)) {
                PutChunk(expanded, MODEL_CHUNK_GEOMETRY, out.data(), out.size());
            } else {
                ReportFailure(path, MODEL_CHUNK_COMPACT_GEOMETRY, data, bytes, geometryClass);
                ok = false;
            }
        }
        RiffUnlockChunk(compact, MODEL_CHUNK_COMPACT_GEOMETRY);
    }
    const uint32_t lists[][2] = {{MODEL_CHUNK_COMPACT_TEXTURE_NAMES, MODEL_CHUNK_TEXTURE_NAMES},
                                 {MODEL_CHUNK_COMPACT_SOUND_PATHS, MODEL_CHUNK_SOUND_PATHS},
                                 {MODEL_CHUNK_COMPACT_MATERIAL_FILES, MODEL_CHUNK_MATERIAL_FILES},
                                 {MODEL_CHUNK_COMPACT_SPAWN_FILES, MODEL_CHUNK_SPAWN_FILES},
                                 {MODEL_CHUNK_COMPACT_EXTRA, MODEL_CHUNK_EXTRA}};
    // Except for the extra chunk, which keeps its version word, the lists lose their first four
    // bytes: a 20-byte name list becomes a 16-byte chunk. An absent list is skipped without
    // failure.
    for (const auto& list : lists) {
        const uint8_t* data = RiffLockChunk(compact, list[0], &bytes);
        if (!data)
            continue;
        if (!VersionOne(data, bytes)) {
            ReportFailure(path, list[0], data, bytes, 0);
            ok = false;
        } else if (list[1] == MODEL_CHUNK_EXTRA) {
            PutChunk(expanded, list[1], data, bytes);
        } else {
            PutChunk(expanded, list[1], data + 4, bytes - 4);
        }
        RiffUnlockChunk(compact, list[0]);
    }

    if (const uint8_t* data = RiffLockChunk(compact, MODEL_CHUNK_COMPACT_SKELETON, &bytes)) {
        if (bytes > 4) {
            uint32_t animBytes = 0;
            // The animation file chunk is optional: anims stays null and animBytes 0 without it.
            // It remains locked while the skeleton expands because the expansion reads it.
            const uint8_t* anims = RiffLockChunk(compact, MODEL_CHUNK_ANIM_FILES, &animBytes);
            MdlSkeletonOutput out;
            if (MdlExpandSkeleton(data, bytes, anims, animBytes, path, MdlAnimSourceDefault(), &out)) {
                PutChunk(expanded, MODEL_CHUNK_SKELETON, out.skeleton.data(), out.skeleton.size());
                PutChunk(expanded, MODEL_CHUNK_ANIM_FILE_NAMES, out.animNames.data(), out.animNames.size());
                if (!out.cylinders.empty()) {
                    // The cylinder chunk is version 1, the record count, then the records. The
                    // count comes from the byte size, so the expansion has to deliver whole
                    // records.
                    MdlOut cyl;
                    cyl.U32(1);
                    cyl.U32(uint32_t(out.cylinders.size() / MODEL_CYLINDER_BYTES));
                    cyl.Put(out.cylinders.data(), out.cylinders.size());
                    PutChunk(side, MODEL_CHUNK_BOUNDING_CYLINDERS, cyl.Bytes().data(), cyl.Size());
                }
            } else {
                ReportFailure(path, MODEL_CHUNK_COMPACT_SKELETON, data, bytes, out.classFlags);
                ok = false;
            }
            // Taken on failure as well, so the class flags chunk below carries whatever the
            // skeleton expansion had set.
            skeletonClass = out.classFlags;
            if (anims)
                RiffUnlockChunk(compact, MODEL_CHUNK_ANIM_FILES);
        }
        RiffUnlockChunk(compact, MODEL_CHUNK_COMPACT_SKELETON);
    }

    // Written for every model, even after failures: version 1, geometry flags, skeleton flags, 12
    // bytes in all. A part that is absent leaves its word 0. It has to follow both expansions,
    // which supply the words.
    MdlOut classFlags;
    classFlags.U32(1);
    classFlags.U32(geometryClass);
    classFlags.U32(skeletonClass);
    PutChunk(side, MODEL_CHUNK_CLASS_FLAGS, classFlags.Bytes().data(), classFlags.Size());

    if (const uint8_t* data = RiffLockChunk(compact, MODEL_CHUNK_COMPACT_PATH_POINTS, &bytes)) {
        MdlIn in(data, bytes);
        uint32_t version = 0, count = 0;
        const uint8_t* records;
        // Copies the version, the count and the counted records only; bytes after the last record
        // are dropped. The checks run left to right, so count is used only after it was read.
        if (in.U32(&version) && version == 2 && in.U32(&count) && in.Take(count, MODEL_PATH_POINT_BYTES, &records)) {
            PutChunk(side, MODEL_CHUNK_PATH_POINTS, data, 8 + size_t(count) * MODEL_PATH_POINT_BYTES);
        } else {
            ReportFailure(path, MODEL_CHUNK_COMPACT_PATH_POINTS, data, bytes, 0);
            ok = false;
        }
        RiffUnlockChunk(compact, MODEL_CHUNK_COMPACT_PATH_POINTS);
    }
    if (const uint8_t* data = RiffLockChunk(compact, MODEL_CHUNK_COMPACT_COLLISION_PLANES, &bytes)) {
        if (bytes > 4) {
            MdlIn in(data, bytes);
            uint32_t version = 0, count = 0;
            // The records vary in length, so their end is found by walking them: two words, then
            // the planes. A count of zero is a failure. The plane size is computed in 64 bits so
            // that a large count cannot wrap to a small skip.
            bool good = in.U32(&version) && version == 1 && in.U32(&count) && count;
            for (uint32_t i = 0; good && i < count; ++i) {
                uint32_t kind, planes;
                good = in.U32(&kind) && in.U32(&planes) && in.Skip(uint64_t(planes) * MODEL_PLANE_BYTES);
            }
            if (good) {
                // Ptr now stands just after the last record, which makes the difference the exact
                // length to copy.
                PutChunk(side, MODEL_CHUNK_COLLISION_PLANES, data, size_t(in.Ptr() - data));
            } else {
                ReportFailure(path, MODEL_CHUNK_COMPACT_COLLISION_PLANES, data, bytes, 0);
                ok = false;
            }
        }
        RiffUnlockChunk(compact, MODEL_CHUNK_COMPACT_COLLISION_PLANES);
    }
    return ok;
}

// Pairs each picture chunk with its target stream and leaves out the absent ones. found may be
// null; it is set when the first chunk is present and is never cleared here, so the caller
// initialises it.
void CopyPictures(HRiff compact, uint32_t fileId, bool* found) {
    const uint32_t chunks[][2] = {{MODEL_CHUNK_UI_IMPOSTOR, MODEL_STREAM_UI_IMPOSTOR},
                                  {MODEL_CHUNK_UI_IMPOSTOR_EXTRA, MODEL_STREAM_UI_IMPOSTOR_EXTRA}};
    for (const auto& c : chunks) {
        uint32_t bytes = 0;
        const uint8_t* data = RiffLockChunk(compact, c[0], &bytes);
        if (!data)
            continue;
        WriteStream(fileId, uint8_t(c[1]), data, bytes);
        if (c[0] == MODEL_CHUNK_UI_IMPOSTOR && found)
            *found = true;
        RiffUnlockChunk(compact, c[0]);
    }
}

}  // namespace

struct MdlExpandState {
    uint32_t type = 0;
    // Stays open between the two calls of a type-5 job, and finish closes it.
    HRiff compact = nullptr;
    bool expanded = false;
    // Sticky: a failure in the first call also makes the second call return 0.
    bool failed = false;
};

// An id becomes hexadecimal text at least eight characters wide including the prefix: 0x1234 gives
// 0x001234. The longest result, ten characters and the terminator, fits the buffer.
std::u16string MdlPrintableName(const std::u16string& path) {
    if (const uint32_t id = FileIdFromPath(path.c_str())) {
        char text[16];
        snprintf(text, sizeof text, "%#08x", id);
        return std::u16string(text, text + strlen(text));
    }
    return path;
}

// The restriction applies only to models that are themselves stored under a file id: those may
// name only other file ids. A model from an ordinary path may name anything. An empty name is
// refused without a log line.
bool MdlMayOpenName(const std::u16string& modelPath, const std::u16string& name) {
    if (!FileIdFromPath(modelPath.c_str()) || FileIdFromPath(name.c_str()))
        return true;
    if (name.empty())
        return false;
    const std::u16string printable = MdlPrintableName(modelPath);
    LogWrite(LOG_ERROR, u"Model: '%s' names '%s', not a stored file; ignored", printable.c_str(), name.c_str());
    return false;
}

// The caller does not own the result; the one instance has no data members and is shared.
MdlAnimSource* MdlAnimSourceDefault() {
    static ArchiveAnimSource source;
    return &source;
}

// Blocks while another thread holds the id. A nested guard on the holding thread returns at once
// with m_owner false, so its destructor leaves the entry to the outer guard.
MdlExpandIdGuard::MdlExpandIdGuard(uint32_t fileId) : m_fileId(fileId), m_owner(false) {
    std::unique_lock<std::mutex> hold(s_idLock);
    const std::thread::id self = std::this_thread::get_id();
    for (;;) {
        auto it = s_busyIds.find(fileId);
        if (it == s_busyIds.end()) {
            s_busyIds[fileId] = self;
            m_owner = true;
            return;
        }
        if (it->second == self)
            return;  // the same thread already holds it
        s_idFree.wait(hold);
    }
}

MdlExpandIdGuard::~MdlExpandIdGuard() {
    if (!m_owner)
        return;
    {
        std::lock_guard<std::mutex> hold(s_idLock);
        s_busyIds.erase(m_fileId);
    }
    // Wakes all waiters, since a single wake-up could go to a thread waiting for a different id
    // and leave the right one asleep.
    s_idFree.notify_all();
}

uint32_t MdlExpandGetRunCount() {
    return s_runCount.load();
}

int ModelFileExpand(uint32_t fileId, uint32_t bytes, const void* data, MdlExpandState** statePtr) {
    // The id is taken before s_expandLock. In the reverse order, an expansion could hold
    // s_expandLock while waiting for an id whose holder is itself waiting for s_expandLock, and
    // neither would go on.
    MdlExpandIdGuard idGuard(fileId);
    std::lock_guard<std::mutex> expandHold(s_expandLock);
    MdlExpandState local;
    // Three cases: no pointer uses the local state, a pointer to null allocates one, and a pointer
    // to a state resumes that job.
    MdlExpandState* state = statePtr ? *statePtr : nullptr;
    if (!state)
        state = statePtr ? new MdlExpandState : &local;
    char16_t pathChars[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, pathChars);
    const std::u16string path = pathChars;

    // The common exit once a state exists. failed is read before the state is deleted, and the
    // caller's pointer is cleared so it cannot be used again.
    auto finish = [&](bool result) {
        if (state->compact)
            RiffClose(state->compact);
        const bool failed = state->failed || !result;
        if (state != &local)
            delete state;
        if (statePtr)
            *statePtr = nullptr;
        return failed ? 0 : 1;
    };

    // A resumed job already has its container open, so data and bytes are not looked at again. On
    // a first call, null data gives type 0 and is refused.
    if (!state->compact) {
        state->type = data ? RiffGetType(data, bytes) : 0;
        if (state->type != RIFF_TYPE_MODEL && state->type != RIFF_TYPE_MODEL2) {
            LogWrite(LOG_ERROR, "Model Decomp: file %#08x is not a model", fileId);
            return finish(false);
        }
        state->compact = RiffOpen(0, bytes, data);
        if (!state->compact)
            return finish(false);
    }
    if (!state->expanded) {
        // Set before the work so that a resumed call goes straight to the pictures.
        state->expanded = true;
        ++s_runCount;
        HRiff expanded = RiffCreate(state->type);
        HRiff side = RiffCreate(RIFF_TYPE_MODEL);
        // A failed chunk does not keep the streams from being written: they receive what did
        // expand, and the result reports the failure.
        if (!ExpandChunks(state->compact, expanded, side, path))
            state->failed = true;
        TArray<uint8_t> out, sideOut;
        RiffSave(expanded, &out);
        RiffSave(side, &sideOut);
        RiffClose(expanded);
        RiffClose(side);
        if (!WriteStream(fileId, MODEL_STREAM_EXPANDED, out.Ptr(), out.Count()) ||
            !WriteStream(fileId, MODEL_STREAM_SIDE, sideOut.Ptr(), sideOut.Count())) {
            LogWrite(LOG_ERROR, "Model Decomp: unable to write file %#08x", fileId);
            state->failed = true;
        }
        // Leaves without finish, handing the open state to the caller. Both locks are released
        // here and taken again by the second call.
        if (statePtr && state->type == RIFF_TYPE_MODEL2) {
            *statePtr = state;
            return state->failed ? 0 : 1;
        }
    }
    // Reached by the second call of a job, or in the same call when there is no state pointer.
    if (state->type == RIFF_TYPE_MODEL2)
        CopyPictures(state->compact, fileId, nullptr);
    return finish(true);
}

int IMdlDecompUnpackUiImpostor(uint32_t fileId) {
    MdlExpandIdGuard idGuard(fileId);
    std::vector<uint8_t> bytes;
    if (!MdlReadStream(fileId, MODEL_STREAM_COMPACT, &bytes)) {
        LogWrite(LOG_ERROR, "IMdlDecompUnpackUiImpostor: unable to lock file %x", fileId);
        return 0;
    }
    // bytes outlives the container, which is closed before the function returns.
    HRiff riff = RiffOpen(0, uint32_t(bytes.size()), bytes.data());
    if (!riff)
        return 0;
    bool found = false;
    CopyPictures(riff, fileId, &found);
    RiffClose(riff);
    return found ? 1 : 0;
}

bool ModelDownloadExpand(uint32_t fileId, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded,
                         void** state) {
    expanded->SetCount(0);
    if (!state)
        return ModelFileExpand(fileId, bytes, data, nullptr) != 0;
    // The job is stored back after success and failure alike: a type-5 job with a failed chunk is
    // still open after its first call and needs the second one to be freed.
    MdlExpandState* job = static_cast<MdlExpandState*>(*state);
    const int ok = ModelFileExpand(fileId, bytes, data, &job);
    *state = job;
    return ok != 0;
}
