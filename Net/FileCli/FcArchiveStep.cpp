// The steps of one downloaded file: loading a parked download back, expanding
// it against its older version and checking its CRC, the content hooks, and
// storing it under its file id and base id while removing old versions.
#include <cstring>

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Net/FileCli/FcApiInt.h"
#include "Net/FileCli/FcArchiveInt.h"
#include "Net/FileCli/FcExpand.h"
#include "Net/FileCli/FcParked.h"

namespace {

// The older table id (4096) is stored like any file: only 4097 is read as
// the table.
bool IsDependTable(uint32_t baseId) {
    return baseId == FILECLI_BASE_ID_DEPEND;
}

// The request layer's query reads the delta base.
void SetDeltaBase(FcRecord* rec, uint32_t deltaBase) {
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    rec->deltaBase = deltaBase;
}

void SetFlags(FcRecord* rec, bool hasData, bool parked) {
    FcArchiveState& s = FcArchiveGetState();
    CCritSectLock lock(&s.lock);
    rec->hasData = hasData;
    rec->parked = parked;
}

void DropData(FcRecord* rec) {
    rec->data.Clear();
    rec->deltaData.clear();
    rec->deltaData.shrink_to_fit();
    rec->deltaLoaded = false;
}

// The download cannot be used: forget it, remove what it left on disk and
// fetch the file again.
// The step touches the record no more once the request is out.
FcStepResult Refetch(FcRecord* rec, bool removeParked) {
    FcArchiveState& s = FcArchiveGetState();
    DropData(rec);
    if (removeParked && ExeFileExists(s.primary, rec->fileId, FC_PARKED_STREAM))
        ExeFileDelete(s.primary, rec->fileId);
    {
        CCritSectLock lock(&s.lock);
        rec->hasData = false;
        rec->parked = false;
        rec->refetching = true;
    }
    FcApiRefetch(rec->fileId, rec->baseId);
    return FC_STEP_STOP;
}

bool LoadParked(FcRecord* rec) {
    FcArchiveState& s = FcArchiveGetState();
    std::vector<uint8_t> stream;
    FcParked parked;
    if (ExeFileRead(s.primary, rec->fileId, FC_PARKED_STREAM, &stream) != EXE_FILE_READ_OK ||
        !FcParkedParse(stream.data(), uint32_t(stream.size()), &parked)) {
        LogWrite(LOG_ERROR, "FileCli: parked download of file %u is unusable", rec->fileId);
        return false;
    }
    rec->crc = parked.crc;
    rec->uncompressedBytes = parked.uncompressedBytes;
    rec->compressedBytes = parked.compressedBytes;
    rec->data.SetCount(0);
    rec->data.Add(parked.data, parked.dataBytes);
    rec->classFlags = -1;
    if (!rec->compressedBytes && FcFileCrc(rec->data.Ptr(), rec->data.Count(), rec->fileId) != rec->crc) {
        LogWrite(LOG_ERROR, "FileCli: parked download of file %u fails its CRC check", rec->fileId);
        rec->data.Clear();
        return false;
    }
    SetFlags(rec, true, true);
    return true;
}

void LoadDeltaBase(FcRecord* rec) {
    FcArchiveState& s = FcArchiveGetState();
    if (!rec->deltaBase || rec->deltaLoaded)
        return;
    if (ExeFileRead(s.primary, rec->deltaBase | FILE_ID_RESERVED_BIT, 0, &rec->deltaData) != EXE_FILE_READ_OK) {
        LogWrite(LOG_ERROR, "FileCli: older version %u of file %u is gone; expanding without it", rec->deltaBase,
                 rec->fileId);
        SetDeltaBase(rec, 0);
        rec->deltaData.clear();
        return;
    }
    rec->deltaLoaded = true;
}

// A new dependency table replaces an older one: files that only the old one
// listed are obsolete.
void RemoveDroppedFiles(const TArray<uint8_t>& newTable, const std::vector<uint8_t>& oldTable) {
    FcArchiveState& s = FcArchiveGetState();
    TArray<FcDepElement> oldList, newList, dropped;
    if (FcDepParseToList(newTable.Ptr(), newTable.Count(), &newList) != FC_DEP_OK ||
        FcDepParseToList(oldTable.data(), uint32_t(oldTable.size()), &oldList) != FC_DEP_OK)
        return;
    FcDepListDropped(oldList, newList, &dropped);
    for (unsigned i = 0; i < dropped.Count(); ++i) {
        const FcDepElement& e = dropped[i];
        for (uint32_t id : {e.fileId, e.baseId}) {
            if (!id || (id & FILE_ID_RESERVED_BIT))
                continue;
            ExeFileDelete(s.primary, id);
            ExeFileDelete(s.primary, id | FILE_ID_RESERVED_BIT);
        }
    }
}

bool Expand(FcRecord* rec) {
    LoadDeltaBase(rec);
    TArray<uint8_t> out;
    const uint8_t* old = rec->deltaLoaded ? rec->deltaData.data() : nullptr;
    uint32_t oldBytes = rec->deltaLoaded ? uint32_t(rec->deltaData.size()) : 0;
    if (!FcExpandDownload(&out, rec->fileId, rec->crc, rec->data.Ptr(), rec->compressedBytes,
                          rec->uncompressedBytes, old, oldBytes))
        return false;
    if (IsDependTable(rec->baseId) && rec->deltaLoaded)
        RemoveDroppedFiles(out, rec->deltaData);
    rec->deltaData.clear();
    rec->deltaData.shrink_to_fit();
    rec->deltaLoaded = false;
    rec->data = std::move(out);
    rec->compressedBytes = 0;
    return true;
}

// Holds the primary archive's commits while it lives.
class CommitHold {
public:
    explicit CommitHold(ExeFileArchive* archive) : m_archive(archive) { ExeFileHoldCommits(archive, true); }
    ~CommitHold() { End(); }
    CommitHold(const CommitHold&) = delete;
    CommitHold& operator=(const CommitHold&) = delete;
    void End() {
        if (m_archive)
            ExeFileHoldCommits(m_archive, false);
        m_archive = nullptr;
    }

private:
    ExeFileArchive* m_archive;
};

// Returns true when the file is stored.
bool Finish(FcRecord* rec, bool hold, bool forced) {
    FcArchiveState& s = FcArchiveGetState();
    // Removing the parked copy, storing the file, dropping the old version
    // and linking the base id become durable in one commit: a crash leaves
    // either the state before (the parked copy, or nothing: fetched again)
    // or the stored file.
    CommitHold commits(s.primary);
    if (!rec->incremental) {
        SetDeltaBase(rec, 0);
        rec->deltaData.clear();
        SetFlags(rec, true, false);
        // Whatever the file id names now (a parked copy) makes way for the file.
        ExeFileDelete(s.primary, rec->fileId);
    }
    FcContentHooks hooks;
    {
        CCritSectLock lock(&s.lock);
        hooks = s.hooks;
    }
    TArray<uint8_t> newData;
    uint32_t error = 0;
    for (;;) {
        void* state = rec->incremental;
        bool stepwise = state || hold;
        hooks.expand(rec->fileId, rec->data.Count(), rec->data.Ptr(), &error, &newData,
                     stepwise ? &state : nullptr);
        rec->incremental = stepwise ? state : nullptr;
        if (!rec->incremental || !forced)
            break;
    }
    if (rec->incremental)
        return false;
    if (error) {
        LogWrite(LOG_ERROR, "FileCli: content of file %u could not be prepared", rec->fileId);
        Refetch(rec, false);
        return false;
    }
    const TArray<uint8_t>& store = newData.Count() ? newData : rec->data;
    if (!ExeFileWrite(s.primary, rec->fileId, 0, store.Ptr(), store.Count(), 0)) {
        LogWrite(LOG_ERROR, "FileCli: file %u could not be written to the archive", rec->fileId);
        DropData(rec);
        SetFlags(rec, false, false);
        return true;
    }
    // The older version served as the delta base and is no longer needed.
    for (unsigned guard = 0; guard < 1024; ++guard) {
        uint32_t lowest, highest;
        if (!ExeFileGetIdRange(s.primary, rec->baseId | FILE_ID_RESERVED_BIT, &lowest, &highest) ||
            highest <= rec->fileId || !ExeFileDelete(s.primary, highest))
            break;
    }
    if (rec->baseId != rec->fileId && !ExeFileLink(s.primary, rec->baseId, rec->fileId))
        LogWrite(LOG_ERROR, "FileCli: base id %u could not be linked to file %u", rec->baseId, rec->fileId);
    commits.End();
    if (IsDependTable(rec->baseId)) {
        unsigned result = FcApiDepTableArrived(rec->baseId, rec->data.Ptr(), rec->data.Count());
        if (result) {
            ExeFileDelete(s.primary, rec->fileId);
            ExeFileDelete(s.primary, rec->baseId);
            ExeFileSetAutoCommit(s.primary, true);
            FcApiReportCorrupt(rec->fileId, rec->baseId, result);
        }
    }
    DropData(rec);
    SetFlags(rec, false, false);
    return true;
}

}  // namespace

void FcArchivePark(FcRecord* rec) {
    FcArchiveState& s = FcArchiveGetState();
    if (!rec->parked && rec->hasData) {
        TArray<uint8_t> stream;
        uint32_t dataBytes = rec->compressedBytes ? rec->compressedBytes : rec->uncompressedBytes;
        if (dataBytes == rec->data.Count()) {
            FcParkedBuild(&stream, rec->data.Ptr(), dataBytes, rec->crc, rec->uncompressedBytes,
                          rec->compressedBytes);
            rec->parked = ExeFileWrite(s.primary, rec->fileId, FC_PARKED_STREAM, stream.Ptr(), stream.Count(),
                                       EXE_FILE_WRITE_STORED);
        }
        if (!rec->parked)
            LogWrite(LOG_ERROR, "FileCli: download of file %u could not be parked", rec->fileId);
    }
    rec->data.Clear();
    rec->hasData = false;
    rec->deltaData.clear();
    rec->deltaLoaded = false;
}

FcStepResult FcArchiveStep(FcRecord* rec, bool hold, bool forced) {
    FcArchiveState& s = FcArchiveGetState();
    if (forced && !rec->incremental) {
        CCritSectLock lock(&s.lock);
        FcArchivePark(rec);
        return FC_STEP_FINISHED;
    }
    if (rec->parked && !rec->hasData && !LoadParked(rec))
        return Refetch(rec, true);
    if (rec->hasData && rec->compressedBytes) {
        if (!Expand(rec))
            return Refetch(rec, rec->parked);
    }
    if (!rec->hasData)
        return FC_STEP_STOP;
    if (rec->classFlags < 0) {
        CCritSectLock lock(&s.lock);
        rec->classFlags = int32_t(s.hooks.classify(rec->data.Count(), rec->data.Ptr()) & 0x7FFFFFFF);
    }
    if (rec->classFlags & FC_CLASS_GAME_THREAD) {
        bool alive;
        {
            CCritSectLock lock(&s.lock);
            alive = s.clientAlive;
        }
        if (!alive) {
            // The game has ended: kept on disk for the next run. The record
            // stays, so that asking about it does not load it again and again.
            CCritSectLock lock(&s.lock);
            FcArchivePark(rec);
            return FC_STEP_STOP;
        }
        if (!FcArchiveOnClientThread())
            return FC_STEP_GAME_THREAD;
    }
    if (hold && (rec->classFlags & FC_CLASS_HOLD_INCREMENTAL))
        return FC_STEP_STOP;
    return Finish(rec, hold, forced) ? FC_STEP_FINISHED : FC_STEP_BUSY;
}
