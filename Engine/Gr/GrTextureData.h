// The objects behind texture handles, shared by the texture units (2-D data,
// modification queue, file loading, cube textures) and the renderer parts
// that keep texture objects rather than handles (materials, fonts).
//
// A texture object (CGrTexture) is one owner's view of a texture data; the
// data is the device id object (type 10) with the pixels. Unmodifiable users
// of one data share its one read-only texture object; modifiable users each
// have their own, and a modification first gives its texture a data of its
// own when others share it (copy on write).
#pragma once

#include "Base/Rtl/TList.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/GrTexture.h"

#include <cstdint>

class CGrTexture;
class CGrTextureData;
class CGrTextureFile;
class CGrTexture2dData;
struct CGrTextureMod;

using GrTextureCloseFunc = void (*)(CGrTexture* texture, void* param);

class CGrTexture final : public CHandleObject {
public:
    // Becomes an owner of data (read-only or not).
    CGrTexture(CGrTextureData* data, bool readOnly);
    ~CGrTexture() override;

    CGrTextureData* m_data;
    GrTextureCloseFunc m_closeCallback = nullptr;
    void* m_closeParam = nullptr;
};

// References held by renderer parts (the handle system counts the same way).
void GrTextureAddRef(CGrTexture* texture);
void GrTextureRelease(CGrTexture* texture);  // null is ignored
// The texture object of a handle; null for a null handle.
CGrTexture* GrTextureLookup(HGrTexture texture);
// A handle on the texture object (adds a reference).
HGrTexture GrTextureMakeHandle(CGrTexture* texture);
// Gives the texture a data no other texture object owns (copy on write);
// the generation count moves when it had to clone.
void GrTextureMakeExclusive(CGrTexture* texture);
void GrTextureBumpGeneration();

class CGrTextureData : public CGrIdObject {
public:
    explicit CGrTextureData(uint32_t flags);  // flags normalised here
    ~CGrTextureData() override;

    virtual void AddOwner(CGrTexture* texture, bool readOnly);
    virtual void RemoveOwner(CGrTexture* texture);
    virtual void ReleaseBits() = 0;
    virtual CGrTextureData* Clone(uint32_t flags) = 0;
    virtual void Update() = 0;
    virtual void GetInfo(Coord2u* dims, uint32_t* levels, uint32_t* flags) = 0;
    uint32_t GetFlags() const { return m_flags; }
    virtual uint32_t GetFormat() = 0;
    virtual uint32_t GetType() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool Detach() = 0;
    virtual uint32_t WriteFile(const char16_t path[]) = 0;

    // File loading (GrTextureFile.cpp): the decoded file content becomes the
    // image; false when the content is no image of this kind. Bad sizes are
    // reported by the loader before SetFileImage is asked.
    // image is image memory of this kind (a level table, or a cube's six),
    // freed with ImgMemFree.
    virtual bool DecodeFile(const void* content, uint32_t bytes, void** image, uint32_t* format,
                            Coord2u* dims, uint32_t* levels) = 0;
    // Takes over decoded file pixels.
    virtual void SetFileImage(void* image, uint32_t format, Coord2u dims, uint32_t levels) = 0;
    // The transparent 4 x 4 placeholder of an unreadable file.
    virtual void SetPlaceholder() = 0;

    bool IsRenderTarget() const { return (m_flags & DDI_TEXTURE_RENDER_TARGET) != 0; }

    Coord2u m_dims{0, 0};
    CGrTextureFile* m_file = nullptr;
    uint32_t m_flags;
    uint32_t m_format = GR_FORMATS;
    uint32_t m_levels = 0;
    uint32_t m_ownerCount = 0;
    CGrTexture* m_readOnlyTexture = nullptr;
    bool m_ready = false;
    bool m_changed = false;
    bool m_hasContent = true;
};

// The transparent placeholder: one DXT1 block whose colours are both 0xFFFF
// and whose indices are all 3 (transparent black).
extern const uint8_t GR_TEXTURE_PLACEHOLDER_BLOCK[8];

class CGrTexture2dData final : public CGrTextureData {
public:
    explicit CGrTexture2dData(uint32_t flags);
    ~CGrTexture2dData() override;

    void RemoveOwner(CGrTexture* texture) override;
    void ReleaseBits() override;
    CGrTextureData* Clone(uint32_t flags) override;
    void Update() override;
    void GetInfo(Coord2u* dims, uint32_t* levels, uint32_t* flags) override;
    uint32_t GetFormat() override;
    uint32_t GetType() const override { return DDI_TEXTURE_2D; }
    bool IsReady() const override { return m_ready && !m_modHead; }
    bool Detach() override;
    uint32_t WriteFile(const char16_t path[]) override;
    bool DecodeFile(const void* content, uint32_t bytes, void** image, uint32_t* format, Coord2u* dims,
                    uint32_t* levels) override;
    void SetFileImage(void* image, uint32_t format, Coord2u dims, uint32_t levels) override;
    void SetPlaceholder() override;

    // Assigns the image, once: provided levels of the caller's bits (or none),
    // the level count by the flags, missing levels generated. Returns false
    // when an ownership transfer was refused (the block was copied and freed).
    bool SetBits(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levelsProvided,
                 uint32_t levelsRequested, bool transfer);
    // The level count the flags give an image of dims.
    uint32_t ChooseLevelCount(Coord2u dims, uint32_t requested) const;

    // Change tracking towards the back-ends.
    void MarkChanged();
    void MarkDirty(const uint32_t rect[4]);
    void MarkDirtyAll();
    // The CPU copy of a texture that gave it up after upload is reread.
    void RereadIfReleased();
    // Level pixels, or the no-pixel answer (null bits, GR_FORMATS, 4 >> level).
    uint8_t* GetLevel(uint32_t level, uint32_t* format, Coord2u* dims);
    // Reading the file again (textures whose CPU copy went to the device).
    void Reload(bool block);
    // Loads the open file now and runs the queue, both blocking.
    void Finish();

    ImgLevelTable m_bits = nullptr;
    uint32_t m_dirtyRect[4] = {};
    CGrTextureMod* m_modHead = nullptr;
    CGrTextureMod* m_modTail = nullptr;
    TLink<CGrTexture2dData> m_pendingLink;  // data with queued modifications
    TLink<CGrTexture2dData> m_regionLink;   // data with a changed rectangle
};

// A texture object with one reference and no handle, for renderer parts.
CGrTexture* IGrTextureCreate(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels,
                             uint32_t flags);

// The data of a texture object as 2-D data; a cube texture is an assertion.
CGrTexture2dData* GrTexture2dDataOf(CGrTexture* texture);
// The texture object a new 2-D data gets: read-only unless modifiable.
CGrTexture* GrTexture2dCreateObject(CGrTexture2dData* data);

// The modification queue (GrTextureMod.cpp) as the data sees it.
void GrTextureModRunQueue(CGrTexture2dData* data, bool block);
void GrTextureModDiscardUnowned(CGrTexture2dData* data);
void GrTextureModDiscardAll(CGrTexture2dData* data);
