// Texture file records, their tables and the per-frame loader.
#include "Engine/Gr/GrTextureFile.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <cstdio>

namespace {

// Turns texture files into pixels, spread over frames, and keeps one record per path and mip key
// so that requests can share data. Add puts a record into its table and on the pending list, and
// being on that list is what marks it as still to be loaded. GrTextureFileLoad opens, decodes and
// unlinks it, then gives the data its image or the placeholder. 2-D and cube textures have
// separate tables but share this fetcher.
GrTextureFetch s_fetch;

bool IsPow2(uint32_t v) {
    // v & (v - 1) clears the lowest set bit: 8 & 7 is 0, while 12 & 11 leaves 8. Zero has to be
    // refused separately.
    return v && !(v & (v - 1));
}

// Logs the failure; the data gets the placeholder and is never reread.
void ReportFailure(CGrTextureFile* file, const char what[]) {
    const std::string shown = GrFileShownName(file->m_name.c_str());
    LogWrite(LOG_ERROR, "%s '%s' %s", file->m_table->m_noun, shown.c_str(), what);
    // GrTextureCreateFromFile checks this before it asks for a reload.
    file->m_data->m_hasContent = false;
    file->m_data->SetPlaceholder();
}

void CloseOpenFile(CGrTextureFile* file) {
    if (file->m_openFile)
        HandleClose(HandleRecOf(file->m_openFile));
    // Cleared so that GrTextureFileDestroy can call this again after a finished load.
    file->m_openFile = nullptr;
}

// A file-id file the archive lacks: true while it may still arrive (the
// record stays pending), false once the fetcher gave it up (reported).
bool AwaitArchiveFile(CGrTextureFile* file, uint32_t fileId) {
    // Without a fetcher nothing can tell that the file will not come, so the record goes on
    // waiting.
    if (!s_fetch)
        return true;
    const GrFetchState state = s_fetch(fileId);
    if (state == GR_FETCH_WAITING)
        return true;
    // The request may have finished between the open above and the answer.
    file->m_openFile = FileOpen(file->m_name.c_str(), FILE_OPEN_READ, nullptr);
    // True here as well as for waiting; the caller tells the two apart by m_openFile.
    if (file->m_openFile)
        return true;
    file->m_pendingLink.Unlink();
    ReportFailure(file, state == GR_FETCH_ENDED ? "is not on the file servers"
                                                : "is not in the archive and cannot be downloaded");
    return false;
}

}  // namespace

void GrTextureSetFetcher(GrTextureFetch fetch) {
    s_fetch = fetch;
}

std::string GrFileShownName(const char16_t name[]) {
    char text[512];
    if (const uint32_t fileId = FileIdFromPath(name)) {
        // The width of 8 includes the 0x: file id 0x7777 is shown as 0x007777.
        snprintf(text, sizeof(text), "%#08x", fileId);
        return text;
    }
    StrToUtf8(text, name, sizeof(text));
    return text;
}

uint32_t GrTextureFileKey::GetHash() const {
    // The comparison ignores case, so StrHash must give equal values to names that differ only in
    // case. The mip key separates the two variants of one path.
    return StrHash(name) ^ mipKey;
}

bool CGrTextureFile::operator==(const GrTextureFileKey& key) const {
    return m_mipKey == key.mipKey && !StrCmpI(m_name.c_str(), key.name);
}

CGrTextureFileTable::CGrTextureFileTable(const char* noun)
    : m_noun(noun),
      m_table(HASH_OFFSET(CGrTextureFile, m_hashLink)),
      m_pending(LINK_OFFSET(CGrTextureFile, m_pendingLink)) {}

CGrTextureFile* CGrTextureFileTable::Find(const char16_t name[], uint32_t mipKey) const {
    return m_table.Find(GrTextureFileKey{name, mipKey});
}

CGrTextureFile* CGrTextureFileTable::Add(const char16_t name[], uint32_t mipKey, CGrTextureData* data) {
    auto* file = new CGrTextureFile;
    file->m_name = name;
    file->m_mipKey = mipKey;
    // Counts as a try, because creation runs the first load itself; RunLoader then leaves the
    // record alone for TEXTURE_LOAD_RETRY_FRAMES.
    file->m_lastTryFrame = m_frame;
    file->m_data = data;
    file->m_table = this;
    m_table.HashAdd(file, GrTextureFileKey{file->m_name.c_str(), mipKey}.GetHash());
    m_pending.LinkTail(file);
    return file;
}

uint32_t CGrTextureFileTable::PendingCount() const {
    uint32_t count = 0;
    for (CGrTextureFile* file = m_pending.Head(); file; file = m_pending.Next(file))
        ++count;
    return count;
}

// Tried records go to the tail, so the head is normally the one that has waited longest, and a
// head tried too recently ends the frame's work. Records that read nothing do not keep the loop
// going: once they come round again their difference is 0. The byte budget is checked after a
// load, so one large file may exceed it.
void CGrTextureFileTable::RunLoader() {
    ++m_frame;
    uint32_t bytesRead = 0;
    do {
        CGrTextureFile* file = m_pending.Head();
        if (!file || m_frame - file->m_lastTryFrame < TEXTURE_LOAD_RETRY_FRAMES)
            break;
        file->m_lastTryFrame = m_frame;
        // Must come before the load, which unlinks a finished record; linking afterwards would put
        // it back on the list.
        m_pending.LinkTail(file);
        // A disk file that vanished before a reload has its placeholder now
        // and has left the list; nothing more to do for it.
        GrTextureFileLoad(file, false, &bytesRead);
    } while (bytesRead < TEXTURE_LOAD_BYTES_PER_FRAME);
}

CGrTextureFileTable& GrTextureFileTable2d() {
    // The table is never deleted, so records destroyed late in shutdown can still unlink from it.
    static auto* const s_table = new CGrTextureFileTable("Texture");
    return *s_table;
}

CGrTextureFileTable& GrTextureFileTableCube() {
    static auto* const s_table = new CGrTextureFileTable("Cube texture");
    return *s_table;
}

// Returns false only for a disk file that cannot be opened; its record is then off the list and a
// caller that has just created it destroys it. Finished, still pending and unreadable files return
// true, so true does not mean that there are pixels.
bool GrTextureFileLoad(CGrTextureFile* file, bool block, uint32_t* bytesRead) {
    if (!file->m_pendingLink.IsLinked())
        return true;
    if (!file->m_openFile) {
        file->m_openFile = FileOpen(file->m_name.c_str(), FILE_OPEN_READ, nullptr);
        // Zero when the file did open or the path is an ordinary one; only file-id paths may wait
        // for the fetcher.
        const uint32_t fileId = file->m_openFile ? 0 : FileIdFromPath(file->m_name.c_str());
        // An archive file not there yet stays pending while it may come.
        if (fileId && (!AwaitArchiveFile(file, fileId) || !file->m_openFile))
            return true;
        if (!file->m_openFile) {
            file->m_pendingLink.Unlink();
            ReportFailure(file, "file not found");
            return false;
        }
        file->m_table->m_pending.LinkTail(file);
    }
    // The open file stays in the record, so the next try starts from here. A blocking call skips
    // this check and leaves the waiting to FileLockData.
    if (!block && !FileIsReady(file->m_openFile))
        return true;

    uint32_t bytes = 0;
    const void* content = FileLockData(file->m_openFile, &bytes);
    // Counted before decoding, so unreadable files use up the frame's budget too.
    if (bytesRead)
        *bytesRead += bytes;
    void* bits = nullptr;
    uint32_t format = GR_FORMATS, levels = 0;
    Coord2u dims{0, 0};
    const bool decoded = file->m_data->DecodeFile(content, bytes, &bits, &format, &dims, &levels);
    ASSERTMSG(decoded == (bits != nullptr), "result == (bits != NULL)");
    FileUnlockData(file->m_openFile, content);
    CloseOpenFile(file);
    // Unlinked whatever the result, so a bad file is not read again every few frames.
    file->m_pendingLink.Unlink();

    if (!bits) {
        ReportFailure(file, "format unrecognized");
        return true;
    }
    // 2 x 8 is too small and 6 x 8 is not a power of two; 3 x 3 is both and is reported as too
    // small. The data has not taken the image yet, so it is freed here.
    if (dims.x < 4 || dims.y < 4 || !IsPow2(dims.x) || !IsPow2(dims.y)) {
        ImgMemFree(bits);
        ReportFailure(file,
                      dims.x < 4 || dims.y < 4 ? "dimensions too small" : "dimensions not a power of two");
        return true;
    }
    file->m_data->SetFileImage(bits, format, dims, levels);
    return true;
}

void GrTextureFileLoadNow(CGrTextureFile* file) {
    if (!file->m_data->m_ready)
        GrTextureFileLoad(file, true, nullptr);
}

void GrTextureFileMakePending(CGrTextureFile* file) {
    file->m_table->m_pending.LinkTail(file);
}

bool GrTextureFileIsPending(const CGrTextureFile* file) {
    return file->m_pendingLink.IsLinked();
}

// Only the table entry goes: later requests no longer find the record, but a pending load still
// runs.
void GrTextureFileForget(CGrTextureFile* file) {
    file->m_hashLink.Unlink();
}

void GrTextureFileDestroy(CGrTextureFile* file) {
    // Data without a file record, such as a cube made from pixels, passes null.
    if (!file)
        return;
    CloseOpenFile(file);
    delete file;  // its links leave the table and the list
}

// ---------------------------------------------------------------------------
// 2-D textures from files

HGrTexture GrTextureCreateFromFile(const char16_t path[], uint32_t flags) {
    ASSERTMSG(path, "filename");
    ASSERTMSG(!(flags & GR_TEXTURE_TRANSFER_OWNERSHIP), "!(flags & GR_TEXTURE_TRANSFER_OWNERSHIP)");
    CGrTextureFileTable& table = GrTextureFileTable2d();
    const uint32_t mipKey = (flags & GR_TEXTURE_NO_MIP_LEVELS) ? 0 : 1;
    CGrTextureFile* file = table.Find(path, mipKey);
    CGrTexture2dData* data;
    const bool isNew = !file;
    if (file) {
        data = static_cast<CGrTexture2dData*>(file->m_data);
        if ((data->m_flags & DDI_TEXTURE_TRANSFER_DEVICE) &&
            (flags & (GR_TEXTURE_BLIT_SOURCE | GR_TEXTURE_ENABLE_MODIFICATION))) {
            // The new user needs pixels on the CPU, but they were given up after upload, so the
            // file is read again without blocking. Files that failed are left out by m_hasContent.
            if (data->m_hasContent && !data->m_bits && data->m_file)
                data->Reload(false);
            // From now on the back-end may no longer drop the CPU copy.
            data->m_flags &= ~DDI_TEXTURE_TRANSFER_DEVICE;
        }
        data->m_flags |= flags;
    } else {
        data = new CGrTexture2dData(flags);
        file = table.Add(path, mipKey, data);
    }

    CGrTexture* texture;
    // A modifiable user gets a texture object of its own even when the data is shared; read-only
    // users share the one the first of them created.
    if ((flags & GR_TEXTURE_ENABLE_MODIFICATION) || !data->m_readOnlyTexture) {
        texture = new CGrTexture(data, !(flags & GR_TEXTURE_ENABLE_MODIFICATION));
        GrTextureAddRef(texture);
    } else {
        texture = data->m_readOnlyTexture;
        GrTextureAddRef(texture);
    }
    HGrTexture handle = GrTextureMakeHandle(texture);
    // Our own reference kept the object alive until the handle had taken its own.
    GrTextureRelease(texture);

    if (isNew) {
        // A new record: its first load runs at once.
        if (GrTextureFileLoad(file, false, nullptr)) {
            // Set only for a record that is kept, since the data would otherwise point to a
            // destroyed one.
            data->m_file = file;
        } else {
            GrTextureFileDestroy(file);
        }
    }
    return handle;
}

void GrTextureLoadFiles() {
    GrTextureFileTable2d().RunLoader();
}
