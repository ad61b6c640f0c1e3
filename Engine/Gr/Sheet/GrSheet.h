// Texture sheets: many small rectangles packed into one texture, for the
// glyph pages of the fonts and for other images drawn from a shared atlas.
// A sheet keeps a binary tree of rectangles over its root area: reserving
// splits free leaves, releasing merges free siblings back. Every reserved
// rectangle is handed out as an object of its own (CIGrSheetTexture) on the
// sheet's one texture data; releasing its last reference gives the
// rectangle back, and the data lives on while any rectangle holds it, even
// after the sheet is gone.
//
// Nodes come from a pool and allocation records are recycled, so reserving
// and releasing makes no heap allocation in the steady state. Game thread
// only.
#pragma once

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/TPool.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>

class CGrTexture;

// The values of the 2-D texture flag word the sheets read, under names of
// their own so that this header and the texture module's can meet in one
// unit.
namespace GrSheetFlag {
constexpr uint32_t CURSOR = 0x4;
constexpr uint32_t NO_LOD_SKIP = 0x10;
constexpr uint32_t NO_MIP_LEVELS = 0x20;
constexpr uint32_t ENABLE_MODIFICATION = 0x40;
constexpr uint32_t FORCE_MIP_LEVELS = 0x100;
constexpr uint32_t RENDER_TARGET = 0x10000;
}  // namespace GrSheetFlag

// A rectangle in texels, x1 and y1 exclusive.
struct GrSheetRect {
    uint32_t x0, y0, x1, y1;
};

// The pixels of a sheet, shared by the sheet and every rectangle reserved
// in it. Pixels are allocated by the first copy into the sheet; what
// changed since the uploader last looked is kept as one dirty rectangle
// (or "all changed" right after allocation).
class CGrSheetData {
public:
    CGrSheetData(uint32_t format, Coord2u dims, uint32_t levels, uint32_t flags);
    ~CGrSheetData();
    CGrSheetData(const CGrSheetData&) = delete;
    CGrSheetData& operator=(const CGrSheetData&) = delete;

    void AddRef() { ++m_refCount; }
    void Release();

    uint32_t Format() const { return m_format; }
    Coord2u Dims() const { return m_dims; }
    uint32_t Levels() const { return m_levels; }
    uint32_t Flags() const { return m_flags; }
    bool Ready() const { return m_ready; }
    // Level table of the pixels; null before the first copy.
    uint8_t* const* Bits() const { return m_bits; }
    // The renderer's texture object over the pixels (a modifiable 2-D
    // texture whose changed rectangles go to the back-ends); null before the
    // first copy and for render-target sheets, whose pixels the device owns,
    // until someone asks for the whole sheet as a texture (MakeTexture).
    CGrTexture* Texture() const { return m_texture; }
    // The texture of the whole sheet, made now (with zeroed pixels) when
    // there is none yet.
    CGrTexture* MakeTexture();

    // Copies the top-left w x h of the source levels to pos (the levels both
    // have). Allocates the pixels on first use. False when the image library
    // refuses the pair of formats.
    bool CopyIn(Coord2u pos, Coord2u size, const uint8_t* const sourceBits[], uint32_t sourceFormat,
                Coord2u sourceDims, uint32_t sourceLevels);

    // What changed since the last take: false when nothing did; *all is set
    // when the whole texture must be sent again.
    bool TakeChanges(GrSheetRect* dirty, bool* all);

private:
    void AllocatePixels();
    void CreateTexture();

    uint32_t m_refCount = 1;
    uint32_t m_format;
    Coord2u m_dims;
    uint32_t m_levels;
    uint32_t m_flags;
    bool m_ready;
    uint8_t** m_bits = nullptr;  // the texture's pixels when there is a texture
    CGrTexture* m_texture = nullptr;
    bool m_changed = true;
    bool m_dirty = false;
    GrSheetRect m_dirtyRect{};
};

class CIGrRectangleSheet;
struct GrSheetAllocRecord;

// A reserved rectangle: the sheet's texture data seen through one rectangle.
// Reference-counted; the last release returns the rectangle to its sheet.
class CIGrSheetTexture {
public:
    CGrSheetData* Data() const { return m_data; }
    const GrSheetRect& Rect() const { return m_rect; }
    void AddRef() { ++m_refCount; }
    void Release();

private:
    friend class CIGrRectangleSheet;
    CIGrSheetTexture(CGrSheetData* data, GrSheetAllocRecord* record, GrSheetRect rect);
    ~CIGrSheetTexture();

    uint32_t m_refCount = 1;
    CGrSheetData* m_data;
    GrSheetAllocRecord* m_record;
    GrSheetRect m_rect;
};

class CIGrRectangleSheet : public CHandleObject {
public:
    struct Node {
        static constexpr uint32_t GUARD_VALUE = 0xC4EE1C4E;
        uint32_t guardValue;
        Node* parent;
        Node* child[2];
        uint32_t used;
        uint32_t x0, y0, x1, y1;
    };

    CIGrRectangleSheet(Coord2u dims, uint32_t format, uint32_t flags);
    ~CIGrRectangleSheet() override;

    // A rectangle of dims with its own reference, or null when it does not
    // fit; rect receives its place.
    CIGrSheetTexture* Alloc(Coord2u dims, GrSheetRect* rect);
    // As Alloc, then copies the top-left rectangle of the bits into it
    // (bitsDims must hold dims).
    CIGrSheetTexture* AllocBits(Coord2u dims, const uint8_t* const bits[], uint32_t bitsFormat,
                                Coord2u bitsDims, uint32_t levels, GrSheetRect* rect);
    bool CanFit(Coord2u dims);
    bool IsFull() const { return m_freeTexels == 0; }
    uint32_t FreeTexels() const { return m_freeTexels; }
    uint32_t RootTexels() const { return m_rootTexels; }
    // The sheet's texture data, made on first need.
    CGrSheetData* Data();
    const Node* Root() const { return m_root; }
    uint32_t NodeCount() const;

    // The release of a rectangle whose sheet still exists.
    void ReleaseRecord(GrSheetAllocRecord* record);

private:
    Node* NewNode(Node* parent, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
    Node* Insert(uint32_t w, uint32_t h, Node* node, bool query);
    void Free(Node* node);
    void DeleteTree(Node* node);

    GrSheetAllocRecord* m_allocations = nullptr;  // list of the reserved rectangles' records
    uint32_t m_flags;
    uint32_t m_format;
    Coord2u m_dims;
    uint32_t m_rootTexels;
    uint32_t m_freeTexels;
    Node* m_root;
    TPool<Node> m_nodes{"CIGrRectangleSheet::Node"};
    TArray<GrSheetAllocRecord*> m_freeRecords{64};
    CGrSheetData* m_data = nullptr;
};

// The renderer's calls (no handles).
CIGrRectangleSheet* IGrTextureSheetCreate(Coord2u dims, uint32_t format, uint32_t flags);
CIGrSheetTexture* IGrTextureSheetAllocBits(CIGrRectangleSheet* sheet, Coord2u dims,
                                           const uint8_t* const bits[], uint32_t bitsFormat, Coord2u bitsDims,
                                           uint32_t levels, GrSheetRect* rect);
void IGrTextureSheetRelease(CIGrSheetTexture* texture);
// Destroys a sheet; false for null.
bool IGrTextureSheetDestroy(CIGrRectangleSheet* sheet);

// The game's calls on 'grts' handles.
HANDLE_DECLARE(HGrTextureSheet);
HGrTextureSheet GrTextureSheetCreate(Coord2u dims);
CIGrSheetTexture* GrTextureSheetAlloc(HGrTextureSheet sheet, Coord2u dims, GrSheetRect* rect);
bool GrTextureSheetCanFit(HGrTextureSheet sheet, Coord2u dims);
bool GrTextureSheetIsFull(HGrTextureSheet sheet);
CGrSheetData* GrTextureSheetGetData(HGrTextureSheet sheet);
// A new handle ("HGrTexture", 'grtx') on the texture of the whole sheet,
// made on first need; the caller closes it.
HGrTexture GrTextureSheetGetTexture(HGrTextureSheet sheet);
void GrTextureSheetClose(HGrTextureSheet sheet);
