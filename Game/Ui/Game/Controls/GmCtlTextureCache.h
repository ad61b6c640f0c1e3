// One texture per icon file id for the skill images, so that an icon shown
// on the bar, in lists, cards and windows is loaded once. Records are
// counted by their users; releasing never frees, and Trim drops the least
// recently used unreferenced records (the map-leave trim keeps 100). A
// texture whose file is not in the archive yet loads when it arrives, so
// the cache never waits.
//
// Misuse (getting or releasing an id without a record, getting an
// unreferenced one, releasing below 0, destroying while referenced) is a
// programming error. Game thread only.
#pragma once

#include "Base/Rtl/THashTable.h"
#include "Engine/Gr/GrTexture.h"

#include <cstdint>
#include <memory>

struct GmCtlTextureConversion {
    uint32_t format;
    uint32_t width;
    uint32_t height;
};

class GmCtlTextureCache {
public:
    // Makes a record's texture; the default loads the file (and converts it
    // when a conversion is set). Tests put their own in its place.
    using CreateFunc = HGrTexture (*)(uint32_t fileId, const GmCtlTextureConversion* conversion);

    explicit GmCtlTextureCache(CreateFunc create = nullptr);
    ~GmCtlTextureCache();
    GmCtlTextureCache(const GmCtlTextureCache&) = delete;
    GmCtlTextureCache& operator=(const GmCtlTextureCache&) = delete;

    // Affects textures created afterwards; null: icons as loaded.
    void SetConversion(const GmCtlTextureConversion* conversion);
    // With texture, *texture gets a handle of the caller's own (close it)
    // and the record becomes the most recently used.
    void AddReference(uint32_t fileId, HGrTexture* texture = nullptr);
    void GetTexture(uint32_t fileId, HGrTexture* texture);
    void Release(uint32_t fileId);
    // Creates the record without a reference and without a use.
    void Preload(uint32_t fileId);
    void Trim(uint32_t maxCount);

    uint32_t Count() const { return m_textureCount; }
    bool Holds(uint32_t fileId) const;
    uint32_t GetReferenceCount(uint32_t fileId) const;

    // The default creation: the file by its id path (texture flags 48),
    // copied into a blank texture of the conversion's format and size.
    static HGrTexture CreateFromFile(uint32_t fileId, const GmCtlTextureConversion* conversion);

private:
    struct Key {
        uint32_t fileId;
        uint32_t GetHash() const { return fileId * 0x9E3779B1u; }
        bool operator==(const Key& other) const { return fileId == other.fileId; }
    };
    struct Record : Key {
        THashLink<Record> link;
        HGrTexture texture = nullptr;
        uint32_t m_referenceCount = 0;
        uint32_t GetReferenceCount() const { return m_referenceCount; }
        bool operator==(const Key& other) const { return fileId == other.fileId; }
    };

    Record* Find(uint32_t fileId) const;
    Record* FindOrCreate(uint32_t fileId);
    void Touch(Record* record);
    void Delete(Record* record);

    THashTable<Record, Key> m_textureTable{HASH_OFFSET(Record, link)};
    uint32_t m_textureCount = 0;
    mutable Record* m_last = nullptr;  // the record the last lookup found
    std::unique_ptr<GmCtlTextureConversion> m_conversion;
    CreateFunc m_create;
};
