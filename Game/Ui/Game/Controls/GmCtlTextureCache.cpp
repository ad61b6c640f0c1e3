// The icon texture cache: a hash table of records by file id whose full
// list runs in use order, least recently used first.
#include "Game/Ui/Game/Controls/GmCtlTextureCache.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"

namespace {

// Keeps one record per file id with a texture and a count of its users, and hands out clones of
// that texture. Fetching a texture moves its record to the tail of the table's full list, and Trim
// walks from the head, so the records unused for longest go first. Release only lowers the count;
// records are freed by Trim or the destructor, both through Delete.
constexpr uint32_t TEXTURE_FLAGS = 48;

}  // namespace

GmCtlTextureCache::GmCtlTextureCache(CreateFunc create) : m_create(create ? create : CreateFromFile) {}

GmCtlTextureCache::~GmCtlTextureCache() {
    // Delete unlinks the head, so asking for the head again each round empties the table.
    while (Record* imageRecord = m_textureTable.Head()) {
        ASSERT(!imageRecord->GetReferenceCount());
        Delete(imageRecord);
    }
    ASSERT(!m_textureCount);
    m_textureTable.HashDestroy();
}

HGrTexture GmCtlTextureCache::CreateFromFile(uint32_t fileId, const GmCtlTextureConversion* conversion) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdStreamToPath(fileId, 0, path);
    const HGrTexture loaded = GrTextureCreateFromFile(path, TEXTURE_FLAGS);
    if (!conversion || !loaded)
        return loaded;
    const HGrTexture blank =
        GrTextureCreateBlank(conversion->format, {conversion->width, conversion->height}, 0, TEXTURE_FLAGS);
    if (!blank)
        return loaded;
    GrTextureBltFull(blank, {0, 0}, loaded, 0);
    // Two handles are open only on this path: loaded is closed after the copy and blank goes to
    // the caller. The early returns hand over loaded itself.
    GrTextureClose(loaded);
    return blank;
}

void GmCtlTextureCache::SetConversion(const GmCtlTextureConversion* conversion) {
    // Takes a copy, so the caller's struct need not outlive the call.
    m_conversion = conversion ? std::make_unique<GmCtlTextureConversion>(*conversion) : nullptr;
}

GmCtlTextureCache::Record* GmCtlTextureCache::Find(uint32_t fileId) const {
    // A user references, fetches and releases one icon in a row: the last
    // record found answers without a lookup.
    if (m_last && m_last->fileId == fileId)
        return m_last;
    // A miss leaves m_last alone, so it is either null or a live record.
    Record* record = m_textureTable.Find(Key{fileId});
    if (record)
        m_last = record;
    return record;
}

GmCtlTextureCache::Record* GmCtlTextureCache::FindOrCreate(uint32_t fileId) {
    if (Record* record = Find(fileId))
        return record;
    Record* record = new Record;
    record->fileId = fileId;
    // A null result is stored too, so a failed creation is not tried again while the record lives.
    record->texture = m_create(fileId, m_conversion.get());
    m_textureTable.Add(record);
    ++m_textureCount;
    return record;
}

void GmCtlTextureCache::Touch(Record* record) {
    // The full list runs in use order: the record goes to its recent end,
    // in the same hash slot.
    if (m_textureTable.Tail() != record)
        m_textureTable.MoveToTail(record);
}

void GmCtlTextureCache::Delete(Record* record) {
    ASSERT(m_textureCount);
    if (record->texture)
        GrTextureClose(record->texture);
    // Without this the next Find would read the freed record through m_last.
    if (m_last == record)
        m_last = nullptr;
    m_textureTable.Remove(record);
    delete record;
    --m_textureCount;
}

void GmCtlTextureCache::AddReference(uint32_t fileId, HGrTexture* texture) {
    Record* record = FindOrCreate(fileId);
    ++record->m_referenceCount;
    // Only taking the texture counts as a use. A bare reference leaves the record's place in the
    // list, though its count keeps Trim away.
    if (texture) {
        *texture = record->texture ? GrTextureClone(record->texture) : nullptr;
        Touch(record);
    }
}

void GmCtlTextureCache::GetTexture(uint32_t fileId, HGrTexture* texture) {
    Record* textureRecord = Find(fileId);
    ASSERT(textureRecord);
    ASSERT(textureRecord->GetReferenceCount());
    ASSERT(texture);
    *texture = textureRecord->texture ? GrTextureClone(textureRecord->texture) : nullptr;
    Touch(textureRecord);
}

void GmCtlTextureCache::Release(uint32_t fileId) {
    Record* textureRecord = Find(fileId);
    ASSERT(textureRecord);
    // Checked before the decrement: an unsigned 0 would wrap to a huge count, and Trim would skip
    // the record from then on.
    ASSERT(textureRecord->m_referenceCount);
    --textureRecord->m_referenceCount;
}

void GmCtlTextureCache::Preload(uint32_t fileId) {
    FindOrCreate(fileId);
}

void GmCtlTextureCache::Trim(uint32_t maxCount) {
    if (m_textureCount <= maxCount)
        return;
    uint32_t toGo = m_textureCount - maxCount;
    Record* record = m_textureTable.Head();
    while (record && toGo) {
        // Read first, because Delete frees the record that holds the link.
        Record* next = m_textureTable.Next(record);
        // Referenced records do not lower toGo, so the walk may reach the end with more than
        // maxCount records left.
        if (!record->m_referenceCount) {
            Delete(record);
            --toGo;
        }
        record = next;
    }
}

bool GmCtlTextureCache::Holds(uint32_t fileId) const {
    return Find(fileId) != nullptr;
}

uint32_t GmCtlTextureCache::GetReferenceCount(uint32_t fileId) const {
    const Record* record = Find(fileId);
    return record ? record->m_referenceCount : 0;
}
