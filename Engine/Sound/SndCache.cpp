// The sound cache (see SndCache.h).
#include "Engine/Sound/SndCache.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Riff.h"
#include "Engine/Sound/SndFile.h"
#include "Engine/Sound/SndInt.h"
#include "Engine/Sound/SndScript.h"
#include "Engine/Sound/SndThread.h"

namespace {

constexpr uint32_t kVariantFlags = SND_FLAG_PAN | SND_FLAG_FREQUENCY | SND_FLAG_3D;
constexpr uint32_t kMiB = 1024 * 1024;

// One sound's stream over a streaming entry's data: its task until the
// device sound comes, then the device sound until the sound takes it.
struct SndStream {
    HDecodeTask task = nullptr;
    SndDevSound* voice = nullptr;
    uint32_t bytes = 0;
};

class CSndCacheImp;

struct CacheState {
    std::unordered_multimap<uint32_t, CSndCacheImp*> table;
    TList<CSndCacheImp>* pending = nullptr;
    TList<CSndCacheImp>* lru = nullptr;
    uint32_t bytes = 0;
    uint32_t budget = 16 * kMiB;
    uint32_t tasks = 0;  // full decodes in flight
    SndCacheFetch fetch = nullptr;
};
CacheState& C();

class CSndCacheImp final : public CSndSource {
public:
    ~CSndCacheImp() override;

    TLink<CSndCacheImp> m_pendingLink;
    TLink<CSndCacheImp> m_lruLink;
    std::vector<CSoundImp*> m_sounds;
    HFile m_file = nullptr;
    bool m_valid = true;
    WAVEFORMATEX m_format{};
    uint32_t m_flags = 0;
    SndDevSound* m_master = nullptr;
    uint32_t m_cacheBytes = 0;
    HSndScriptCode m_script = nullptr;
    const void* m_data = nullptr;
    uint32_t m_dataBytes = 0;
    HDecodeTask m_task = nullptr;
    SndFilter* m_filter = nullptr;
    std::unordered_map<CSoundImp*, SndStream> m_streams;
    std::u16string m_name;
    uint32_t m_hash = 0;
    bool m_fetching = false;
    bool m_givenUp = false;  // data dropped for a quiet or crowded one-shot
    bool m_missing = false;  // the file could not be opened: looked up again on the next play
    bool m_missingLogged = false;
    // Decode tasks over m_data not yet deleted by the decode thread's reaper:
    // until then the data must stay, and so must the entry.
    unsigned m_liveTasks = 0;
    uint32_t m_fetchStart = 0;

    const WAVEFORMATEX& SourceGetFormat() const override { return m_format; }
    bool SourceIsStreamed() const override { return (m_flags & SND_FLAG_STREAMING) != 0; }
    SndDevSound* SourceNewVoice() override;
    SndDevSound* SourceVoiceFor(CSoundImp* sound) override;
    void SourceAddSound(CSoundImp* sound) override;
    void SourceRemoveSound(CSoundImp* sound) override;
    float SourceLevel() override;

    void AddBytes(uint32_t bytes) {
        m_cacheBytes += bytes;
        C().bytes += bytes;
    }
    void RemoveBytes(uint32_t bytes) {
        ASSERTMSG(m_cacheBytes >= bytes && C().bytes >= bytes, "s_cacheBytes >= m_cacheBytes");
        m_cacheBytes -= bytes;
        C().bytes -= bytes;
    }
    void ReleaseData() {
        if (m_data)
            FileUnlockData(m_file, m_data);
        m_data = nullptr;
        m_dataBytes = 0;
        if (m_file)
            HandleClose(HandleRecOf(m_file));
        m_file = nullptr;
    }
};

void CloseStreamTask(CSndCacheImp* entry, HDecodeTask task);

CacheState& C() {
    static TList<CSndCacheImp> s_pending{LINK_OFFSET(CSndCacheImp, m_pendingLink)};
    static TList<CSndCacheImp> s_lru{LINK_OFFSET(CSndCacheImp, m_lruLink)};
    static CacheState s_state{{}, &s_pending, &s_lru};
    return s_state;
}

SndDevice* Device() {
    return SndGetState().device;
}

CSndCacheImp::~CSndCacheImp() {
    ASSERTMSG(m_sounds.empty(), "!m_sounds.Head()");
    if (m_master)
        Device()->ReleaseSound(m_master);
    RemoveBytes(m_cacheBytes);
    if (m_task) {
        SndDecodeClose(m_task);
        --C().tasks;
    }
    ReleaseData();
    if (m_script)
        SndCloseScript(m_script);
    if (m_filter)
        m_filter->Release();
    m_pendingLink.Unlink();
    m_lruLink.Unlink();
}

SndDevSound* CSndCacheImp::SourceNewVoice() {
    if (!m_valid || !m_master)
        return nullptr;
    if (SndDevSound* voice = Device()->DuplicateSound(m_master))
        return voice;
    // The device has no voice to spare: the data is dropped and, its file
    // being closed, the entry is given up at its next step.
    Device()->ReleaseSound(m_master);
    m_master = nullptr;
    RemoveBytes(m_cacheBytes);
    return nullptr;
}

SndDevSound* CSndCacheImp::SourceVoiceFor(CSoundImp* sound) {
    if (!SourceIsStreamed())
        return SourceNewVoice();
    const auto found = m_streams.find(sound);
    if (found == m_streams.end())
        return nullptr;
    SndDevSound* voice = found->second.voice;
    found->second.voice = nullptr;
    return voice;
}

void CSndCacheImp::SourceAddSound(CSoundImp* sound) {
    ++m_soundCount;
    m_sounds.push_back(sound);
    m_lruLink.Unlink();
}

void CSndCacheImp::SourceRemoveSound(CSoundImp* sound) {
    --m_soundCount;
    m_sounds.erase(std::remove(m_sounds.begin(), m_sounds.end(), sound), m_sounds.end());
    const auto found = m_streams.find(sound);
    if (found != m_streams.end()) {
        SndStream& stream = found->second;
        if (stream.task)
            CloseStreamTask(this, stream.task);
        if (stream.voice)
            Device()->ReleaseSound(stream.voice);
        RemoveBytes(stream.bytes);
        m_streams.erase(found);
    }
    if (m_sounds.empty())
        C().lru->LinkTail(this);
}

float CSndCacheImp::SourceLevel() {
    return m_filter ? m_filter->GetLevel() : 0.0f;
}

void OnTaskEnd(uintptr_t arg) {
    --reinterpret_cast<CSndCacheImp*>(arg)->m_liveTasks;
}

HDecodeTask StartTask(CSndCacheImp* entry, uint32_t flags) {
    return SndDecodeStart(entry->m_data, entry->m_dataBytes, flags, entry->m_filter);
}

// Lets go of a stream task: it ends at its next step, but may still read the
// entry's data until the reaper deletes it, so the entry counts it till then.
void CloseStreamTask(CSndCacheImp* entry, HDecodeTask task) {
    ++entry->m_liveTasks;
    SndDecodeSetEndCallback(task, OnTaskEnd, reinterpret_cast<uintptr_t>(entry));
    SndDecodeClose(task);
}

// An entry may go once no task reads its data: no whole decode in flight and
// every stream it let go of deleted (with the thread stopped, none reads).
bool Deletable(const CSndCacheImp* entry) {
    return (entry->m_liveTasks == 0 && !entry->m_task) || !SndDecodeThreadRunning();
}

bool SoundWaits(const CSoundImp* sound) {
    return !sound->m_voice && !sound->HasScript() && !sound->m_virtual;
}

// Whether the data is not worth decoding: every sound waiting for it is a
// one-shot background, music or effects sound whose type is quiet, or the
// decode thread already has its fill of decodes. (The entry keeps the flags
// of its first request, so the sounds themselves are asked.)
bool GiveUpOneShot(const CSndCacheImp* entry) {
    const SndState& state = SndGetState();
    const bool busy = C().tasks >= state.row.maxDecodeTasks;
    for (const CSoundImp* sound : entry->m_sounds) {
        const uint32_t flags = sound->m_info.flags;
        const unsigned type = flags & SND_FLAG_TYPE_MASK;
        if ((flags & SND_FLAG_LOOPING) || type > SND_TYPE_EFFECTS)
            return false;
        const int64_t mb = int64_t(state.typeVolume[type]) + state.typeFade[type].millibels;
        if (!busy && SndMbToVolume(SndClampMb(mb)) >= 0.01f)
            return false;
    }
    return true;
}

void LogNotFound(const CSndCacheImp* entry) {
    if (const uint32_t fileId = FileIdFromPath(entry->m_name.c_str()))
        LogWrite(LOG_ERROR, "Sound '%#08x' not found", fileId);
    else
        LogWrite(LOG_ERROR, u"Sound '%s' not found", entry->m_name.c_str());
}

bool TryOpen(CSndCacheImp* entry, uint32_t* error) {
    entry->m_file = FileOpen(entry->m_name.c_str(), FILE_OPEN_READ, error);
    if (!entry->m_file)
        return false;
    entry->m_fetching = false;
    entry->m_missing = false;
    entry->m_missingLogged = false;
    return true;
}

// Opens the entry's file; a missing file id may be fetched meanwhile.
void OpenFile(CSndCacheImp* entry) {
    uint32_t error = 0;
    if (TryOpen(entry, &error))
        return;
    const uint32_t fileId = FileIdFromPath(entry->m_name.c_str());
    const uint32_t now = SndGetState().now;
    const bool fetchable = fileId && error == FILE_ERROR_NOT_FOUND && C().fetch;
    if (!entry->m_fetching && fetchable && C().fetch(fileId, true)) {
        entry->m_fetching = true;
        entry->m_fetchStart = now;
        return;
    }
    if (entry->m_fetching && now - entry->m_fetchStart < SND_CACHE_FETCH_MS && C().fetch && C().fetch(fileId, false))
        return;
    // The fetcher reads the file client's live state: a download that ended
    // after the open above and before its answer has stored the file.
    if ((fetchable || entry->m_fetching) && TryOpen(entry, &error))
        return;
    entry->m_fetching = false;
    entry->m_valid = false;
    entry->m_missing = true;
    if (!entry->m_missingLogged)
        LogNotFound(entry);
    entry->m_missingLogged = true;
}

// The data has arrived: compile a script, start a decode or mark the entry
// as streaming. False: stop this step.
bool TakeData(CSndCacheImp* entry) {
    entry->m_data = FileLockData(entry->m_file, &entry->m_dataBytes);
    if (SndIsScript(entry->m_data, entry->m_dataBytes)) {
        if (HRiff riff = RiffOpen(0, entry->m_dataBytes, entry->m_data)) {
            entry->m_script = SndCompileScript(entry->m_name.c_str(), riff);
            RiffClose(riff);
        }
        if (entry->m_script)
            entry->AddBytes(SndScriptCodeBytes(entry->m_script));
        else
            entry->m_valid = false;
        entry->ReleaseData();
        return true;
    }
    if (!entry->m_data || !entry->m_dataBytes) {
        entry->ReleaseData();
        entry->m_valid = false;
        return true;
    }
    if (GiveUpOneShot(entry)) {
        entry->ReleaseData();
        entry->m_givenUp = true;
        return false;
    }
    if ((entry->m_flags & SND_FLAG_FILTER) && !entry->m_filter)
        entry->m_filter = SndCreateFilter(0);
    if (SndIsStreamable(entry->m_data, entry->m_dataBytes, entry->m_flags)) {
        // Each sound streams over the data, which stays for the entry's life.
        entry->m_flags |= SND_FLAG_STREAMING;
        return true;
    }
    entry->m_task = StartTask(entry, entry->m_flags & ~SND_FLAG_STREAMING);
    if (!entry->m_task) {
        entry->ReleaseData();
        entry->m_valid = false;
        return true;
    }
    ++C().tasks;
    return true;
}

// A streaming entry's waiting sound: starts its stream, or starts the sound
// once the stream's device sound is there. True while it still waits.
bool StepStream(CSndCacheImp* entry, CSoundImp* sound) {
    SndStream& stream = entry->m_streams[sound];
    if (!stream.task && !stream.voice) {
        const uint32_t flags = (sound->m_info.flags & (SND_FLAG_LOOPING | SND_FLAG_TIMED)) | SND_FLAG_STREAMING;
        stream.task = StartTask(entry, flags);
        if (!stream.task) {
            entry->m_valid = false;
            SndDestroySound(sound);
            return false;
        }
    }
    if (!stream.voice) {
        SndDevSound* voice = nullptr;
        uint32_t bytes = 0;
        WAVEFORMATEX format{};
        HDecodeTask task = stream.task;
        if (!SndDecodeTakeResult(&task, &voice, &bytes, &format))
            return true;
        stream.task = task;  // the stream stays owned while it plays; else null
        if (!voice) {
            // Nothing to stream: the data is not audio this decoder reads.
            entry->m_valid = false;
            SndDestroySound(sound);
            return false;
        }
        stream.voice = voice;
        stream.bytes = bytes;
        entry->AddBytes(bytes);
        entry->m_format = format;
    }
    if (!SndStartSound(sound))
        SndDestroySound(sound);
    return false;
}

// The load part of a step; false: the data is not there yet.
bool Load(CSndCacheImp* entry) {
    if (!entry->m_master && !entry->m_script && !entry->SourceIsStreamed() && entry->m_valid) {
        if (!entry->m_task) {
            if (!entry->m_file) {
                if (entry->m_fetching)
                    OpenFile(entry);
                if (!entry->m_file && !entry->m_fetching)
                    entry->m_valid = false;
                if (!entry->m_file && entry->m_valid)
                    return false;
            }
            if (entry->m_file) {
                if (!FileIsReady(entry->m_file))
                    return false;
                if (!TakeData(entry))
                    return false;
            }
        }
        if (entry->m_task) {
            SndDevSound* sound = nullptr;
            uint32_t bytes = 0;
            if (!SndDecodeTakeResult(&entry->m_task, &sound, &bytes, &entry->m_format))
                return false;
            --C().tasks;
            entry->m_task = nullptr;
            entry->m_master = sound;
            entry->m_valid = sound != nullptr;
            if (sound)
                entry->AddBytes(bytes);
            entry->ReleaseData();
        }
    }
    return true;
}

void Step(CSndCacheImp* entry) {
    if (!Load(entry)) {
        if (!entry->m_pendingLink.IsLinked())
            C().pending->LinkTail(entry);
        return;
    }
    // Starting or destroying a sound changes the list: walk a copy, and
    // skip sounds that have gone meanwhile.
    bool waiting = false;
    const std::vector<CSoundImp*> sounds = entry->m_sounds;
    for (CSoundImp* sound : sounds) {
        if (std::find(entry->m_sounds.begin(), entry->m_sounds.end(), sound) == entry->m_sounds.end())
            continue;
        if (!SoundWaits(sound))
            continue;
        if (!entry->m_valid) {
            SndDestroySound(sound);
        } else if (entry->SourceIsStreamed()) {
            waiting |= StepStream(entry, sound);
        } else if (entry->m_script) {
            if (!SndAttachScript(sound, entry->m_script))
                SndDestroySound(sound);
        } else if (entry->m_master) {
            if (!SndStartSound(sound))
                SndDestroySound(sound);
        } else {
            // A voice was refused: decode the file again.
            waiting = true;
        }
    }
    if (!waiting)
        entry->m_pendingLink.Unlink();
    else if (!entry->m_pendingLink.IsLinked())
        C().pending->LinkTail(entry);
    if (entry->m_filter)
        entry->m_filter->Reset();
}

void DeleteEntry(CSndCacheImp* entry) {
    CacheState& c = C();
    auto range = c.table.equal_range(entry->m_hash);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == entry) {
            c.table.erase(it);
            break;
        }
    }
    delete entry;
}

}  // namespace

void SndCacheSetBudget() {
    struct sysinfo info {};
    uint64_t mib = 0;
    if (sysinfo(&info) == 0)
        mib = uint64_t(info.totalram) * info.mem_unit / kMiB;
    if (mib < 272 || SndGetState().kind == SND_DEVICE_OPENAL)
        C().budget = 16 * kMiB;
    else if (mib < 400)
        C().budget = 32 * kMiB;
    else
        C().budget = 64 * kMiB;
}

void SndCacheSetBudgetBytes(uint32_t bytes) {
    C().budget = bytes;
}

uint32_t SndCacheGetBudget() {
    return C().budget;
}

void SndCacheRequest(const char16_t name[], CSoundHandle* handle, const SndPlayInfo& info) {
    CacheState& c = C();
    const uint32_t hash = StrHashI(name);
    auto range = c.table.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        CSndCacheImp* entry = it->second;
        if ((entry->m_flags & kVariantFlags) != (info.flags & kVariantFlags) ||
            StrCmpI(entry->m_name.c_str(), name) != 0)
            continue;
        if ((info.flags & SND_FLAG_UNIQUE) && !entry->m_sounds.empty())
            return;
        if ((entry->m_givenUp || entry->m_missing) && !entry->m_file && !entry->m_fetching) {
            // Skipping one quiet one-shot must not silence the file for good,
            // nor may a file that was missing once: it may have been stored
            // since.
            entry->m_givenUp = false;
            entry->m_valid = true;
            OpenFile(entry);
        }
        SndCreateSound(entry, handle, info);
        Step(entry);
        return;
    }
    auto* entry = new CSndCacheImp;
    entry->m_flags = info.flags;
    entry->m_name = name;
    entry->m_hash = hash;
    c.table.emplace(hash, entry);
    OpenFile(entry);
    c.pending->LinkTail(entry);
    SndCreateSound(entry, handle, info);
    Step(entry);
}

void SndCacheUpdate() {
    // A step may unlink the entry (and only that one): take the next first.
    for (CSndCacheImp* entry = C().pending->Head(); entry;) {
        CSndCacheImp* next = entry->m_pendingLink.Next();
        Step(entry);
        entry = next;
    }
}

void SndCacheTrim() {
    CacheState& c = C();
    for (CSndCacheImp* entry = c.lru->Head(); entry && c.bytes >= c.budget;) {
        CSndCacheImp* next = entry->m_lruLink.Next();
        if (Deletable(entry))
            DeleteEntry(entry);
        entry = next;
    }
}

void SndCacheDropAudio() {
    ASSERTMSG(!SndDecodeThreadRunning(), "!SndDecodeThreadRunning()");
    std::vector<CSndCacheImp*> drop;
    for (const auto& item : C().table)
        if (!item.second->m_script && item.second->m_sounds.empty())
            drop.push_back(item.second);
    for (CSndCacheImp* entry : drop)
        DeleteEntry(entry);
}

void SndCacheShutdown() {
    CacheState& c = C();
    ASSERTMSG(!SndDecodeThreadRunning(), "!SndDecodeThreadRunning()");
    std::vector<CSndCacheImp*> all;
    for (const auto& item : c.table)
        all.push_back(item.second);
    for (CSndCacheImp* entry : all)
        DeleteEntry(entry);
    ASSERTMSG(!c.pending->Head(), "!s_pending.Head()");
    ASSERTMSG(!c.lru->Head(), "!s_lru.Head()");
    c.tasks = 0;
}

void SndCacheSetFetcher(SndCacheFetch fetch) {
    C().fetch = fetch;
}

bool SndCacheFetchFile(uint32_t fileId, bool first) {
    return C().fetch && C().fetch(fileId, first);
}

uint32_t SndCacheBytes() {
    return C().bytes;
}

unsigned SndCacheEntryCount() {
    return unsigned(C().table.size());
}

unsigned SndCachePendingCount() {
    unsigned count = 0;
    for (CSndCacheImp* entry = C().pending->Head(); entry; entry = entry->m_pendingLink.Next())
        ++count;
    return count;
}

unsigned SndCacheLruCount() {
    unsigned count = 0;
    for (CSndCacheImp* entry = C().lru->Head(); entry; entry = entry->m_lruLink.Next())
        ++count;
    return count;
}
