// Textures from files: a data file of the archive named by a file-id path,
// or a file on disk. A texture handle is returned at once; the image arrives
// later, read by a per-frame loader that spends about 64 KB of file data per
// frame, or at once where a caller must block. Textures of one file and mip
// key share one data. A file not yet in the archive is retried every tenth
// loader run; the fetcher, when one is set, is told of it on each try (the
// download layer asks the file servers for it once) until the file arrives or
// the fetcher gives it up. A file that cannot be had, read or decoded becomes
// a transparent 4 x 4 placeholder and one log line. Cube textures keep a
// table of their own (GrTextureCube.h).
#pragma once

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/THashTable.h"
#include "Base/Rtl/TList.h"
#include "Engine/Gr/GrTexture.h"

#include <cstdint>
#include <string>

constexpr uint32_t TEXTURE_LOAD_RETRY_FRAMES = 10;
constexpr uint32_t TEXTURE_LOAD_BYTES_PER_FRAME = 65536;

// What a fetcher says of a file the archive lacks.
enum GrFetchState : uint32_t {
    GR_FETCH_WAITING = 0,  // asked for: may still arrive
    GR_FETCH_ENDED = 1,    // the file servers answered and the file did not come
    GR_FETCH_OFF = 2,      // nothing can be downloaded
};
// Told of a missing archive file (by its file id) on each loader try; the
// fetcher keeps its own record of what it asked, so it asks once. Null (the
// default): missing files are only retried.
using GrTextureFetch = GrFetchState (*)(uint32_t fileId);
void GrTextureSetFetcher(GrTextureFetch fetch);

// A file's name as messages show it: "%#08x" of the id of a file-id path,
// else the path (UTF-8). Material files use it too.
std::string GrFileShownName(const char16_t name[]);

// flags as GrTextureCreate's, without GR_TEXTURE_TRANSFER_OWNERSHIP.
HGrTexture GrTextureCreateFromFile(const char16_t path[], uint32_t flags);
// The per-frame loader of 2-D texture files (the first half of
// GrTextureUpdate, GrTextureMod.h).
void GrTextureLoadFiles();

class CGrTextureData;
class CGrTextureFileTable;

struct GrTextureFileKey {
    const char16_t* name;
    uint32_t mipKey;  // 0 with GR_TEXTURE_NO_MIP_LEVELS, else 1
    // Case-sensitive, though names compare without regard to case: a name
    // written in other letters is another entry.
    uint32_t GetHash() const;
};

class CGrTextureFile {
public:
    bool operator==(const GrTextureFileKey& key) const;

    std::u16string m_name;
    uint32_t m_mipKey = 1;
    uint32_t m_lastTryFrame = 0;
    CGrTextureData* m_data = nullptr;
    HFile m_openFile = nullptr;
    CGrTextureFileTable* m_table = nullptr;
    THashLink<CGrTextureFile> m_hashLink;
    TLink<CGrTextureFile> m_pendingLink;
};

// One kind's table of file records, its pending-load list and loader clock.
class CGrTextureFileTable {
public:
    explicit CGrTextureFileTable(const char* noun);
    ~CGrTextureFileTable() = delete;  // program-wide, never destroyed

    CGrTextureFile* Find(const char16_t name[], uint32_t mipKey) const;
    // A new record in the table and at the tail of the pending list.
    CGrTextureFile* Add(const char16_t name[], uint32_t mipKey, CGrTextureData* data);
    // One loader run: retries pending records last tried at least
    // TEXTURE_LOAD_RETRY_FRAMES runs ago until TEXTURE_LOAD_BYTES_PER_FRAME
    // bytes were read.
    void RunLoader();
    uint32_t PendingCount() const;
    uint32_t Frame() const { return m_frame; }

    const char* m_noun;  // "Texture" or "Cube texture", for the messages
    THashTable<CGrTextureFile, GrTextureFileKey> m_table;
    TList<CGrTextureFile> m_pending;
    uint32_t m_frame = 0;
};

CGrTextureFileTable& GrTextureFileTable2d();
CGrTextureFileTable& GrTextureFileTableCube();

// Loads the record: false only when a disk file cannot be opened (the data
// then has the placeholder). block waits for the content; bytesRead, when
// given, grows by the size of a file read.
bool GrTextureFileLoad(CGrTextureFile* file, bool block, uint32_t* bytesRead);
// A blocking load of a record whose data is not ready.
void GrTextureFileLoadNow(CGrTextureFile* file);
// Back to the tail of the pending list (a reload).
void GrTextureFileMakePending(CGrTextureFile* file);
bool GrTextureFileIsPending(const CGrTextureFile* file);
// Only leaves the table: later opens of the name get a new data.
void GrTextureFileForget(CGrTextureFile* file);
void GrTextureFileDestroy(CGrTextureFile* file);  // null is ignored
