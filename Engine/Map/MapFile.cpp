// Reading a map file (stream 1 of its file id, or a disk file), re-bloating
// a stream 1 that fails to load from the stripped stream 0, and writing the
// bloated stream.
#include "Engine/Map/Map.h"

#include "Engine/Map/MapInt.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

namespace {

constexpr uint8_t STREAM_STRIPPED = 0;
constexpr uint8_t STREAM_BLOATED = 1;
constexpr unsigned PRINTABLE_CHARS = 300;

// The whole content of an open file; false when it could not be read or is
// empty.
bool ReadAll(HFile file, TArray<uint8_t>* bytes) {
    bytes->SetCount(0);
    if (!file)
        return false;
    uint32_t size = 0;
    if (const void* data = FileLockData(file, &size)) {
        bytes->Add(static_cast<const uint8_t*>(data), size);
        FileUnlockData(file, data);
    }
    HandleClose(HandleRecOf(file));
    return !bytes->Empty();
}

bool ReadMapFile(const char16_t fileName[], uint32_t fileId, uint8_t stream, TArray<uint8_t>* bytes) {
    if (fileId)
        return ReadAll(FileOpenStream(nullptr, fileId, stream, FILE_OPEN_READ, nullptr), bytes);
    return ReadAll(FileOpen(fileName, FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr), bytes);
}

}  // namespace

MapData* MapLoad(const char16_t fileName[], uint32_t mapType, TArray<uint8_t>* buffer, MsProgress* progress) {
    ASSERT(fileName);
    if (buffer && !buffer->Empty())
        return MapDataLoad(mapType, fileName, buffer->Count(), buffer->Ptr(), progress);
    if (!StrCmp(fileName, MAP_NULL_NAME)) {
        MapData* map = MapDataCreate(mapType, {MAP_DEFAULT_DIMS, MAP_DEFAULT_DIMS}, progress);
        ASSERT(map);
        return map;
    }
    char16_t printable[PRINTABLE_CHARS];
    MapPathPrintable(fileName, printable, PRINTABLE_CHARS);
    const uint32_t fileId = FileIdFromPath(fileName);
    TArray<uint8_t> local;
    TArray<uint8_t>* bytes = buffer ? buffer : &local;
    for (unsigned attempt = 0; attempt < 2; ++attempt) {
        const bool read = ReadMapFile(fileName, fileId, STREAM_BLOATED, bytes);
        if (read)
            if (MapData* map = MapDataLoad(mapType, fileName, bytes->Count(), bytes->Ptr(), progress))
                return map;
        if (!fileId || attempt)
            break;
        // Without stream 1 the map came before its files and bloats now.
        if (read)
            LogWrite(LOG_PERF, u"Map file '%s' failed to load.  Attempting to re-bloat.", printable);
        else
            LogWrite(LOG_DEBUG, u"Map: bloating map '%s' as it loads", printable);
        TArray<uint8_t> stripped;
        if (!ReadMapFile(fileName, fileId, STREAM_STRIPPED, &stripped))
            break;
        MsProgress bloatProgress;
        MsProgressInit(&bloatProgress, nullptr, 0);
        TArray<uint8_t> bloated;
        if (!MapBloatFile(fileId, mapType, stripped.Count(), stripped.Ptr(), &bloated, &bloatProgress))
            break;
        LogWrite(LOG_DEBUG, "Map: bloated map %#x", fileId);
    }
    if (!MapInPlayback())
        LogWrite(LOG_ERROR, u"Map '%s' failed to load", printable);
    return nullptr;
}

bool MapBloatFile(uint32_t fileId, uint32_t mapType, uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out,
                  MsProgress* progress) {
    ASSERT(out);
    out->SetCount(0);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    // Stream 1 is written only from a bloat that succeeded: an empty or
    // partial stream 1 would fail every later load and hide the failure.
    if (!MapDataBloat(path, bytes, data, mapType, MAP_STAGE_BLOAT, progress, out, nullptr, 0))
        return false;
    HFile file = FileOpenStream(nullptr, fileId, STREAM_BLOATED, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
    if (!file) {
        if (!MapInPlayback()) {
            char16_t printable[PRINTABLE_CHARS];
            MapPathPrintable(path, printable, PRINTABLE_CHARS);
            LogWrite(LOG_ERROR, u"Map '%s' could not be opened for writing", printable);
        }
        return false;
    }
    const bool written = FileWrite(file, out->Ptr(), out->Count());
    HandleClose(HandleRecOf(file));
    return written;
}

bool MapBloatDownload(uint32_t fileId, uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out,
                      MsProgressCallback callback, uintptr_t user) {
    MsProgress progress;
    MsProgressInit(&progress, callback, user);
    TArray<uint8_t> local(256);
    if (!MapBloatFile(fileId, MAP_TYPE_CLIENT, bytes, data, out ? out : &local, &progress))
        return false;
    LogWrite(LOG_DEBUG, "Map: bloated map %#x", fileId);
    return true;
}

bool MapDownloadExpand(uint32_t fileId, uint32_t bytes, const uint8_t* data, TArray<uint8_t>* expanded, void**) {
    // Stream 0 keeps the stripped file as it came (expanded stays empty);
    // the bloated map goes to stream 1.
    expanded->SetCount(0);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    // The files of one download arrive in any order, a map before the
    // models its props name: then its bloat waits for its load, which comes
    // once the whole download is there.
    if (const uint32_t missing = MapDataCountMissingFiles(path, bytes, data, MAP_TYPE_CLIENT, MAP_STAGE_BLOAT)) {
        LogWrite(LOG_DEBUG, "Map: map %#x waits for %u of its files; it bloats when it loads", fileId, missing);
        return true;
    }
    return MapBloatDownload(fileId, bytes, data, nullptr, nullptr, 0);
}
