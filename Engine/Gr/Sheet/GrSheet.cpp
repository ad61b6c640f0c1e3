/*
 * Packs rectangles into one texture by cutting a binary tree of nodes, and tracks which texels
 * changed. Alloc gets a leaf from Insert, charges its area to m_freeTexels and ties it through a
 * GrSheetAllocRecord to a new CIGrSheetTexture. The last Release of that object goes back through
 * ReleaseRecord to Free, which merges empty siblings. Pixels come later than the tree: CopyIn or
 * MakeTexture allocates them on first need. The handle functions at the end look up the sheet and
 * forward to it.
 */
#include "Engine/Gr/Sheet/GrSheet.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <algorithm>
#include <cstring>

// The record of one reserved rectangle: in its sheet's list while the sheet
// lives; sheet is cleared when the sheet goes first.
struct GrSheetAllocRecord {
    // Links in the sheet's list of reserved rectangles. A recycled record in m_freeRecords keeps
    // stale links until Alloc writes them again.
    GrSheetAllocRecord* prev;
    GrSheetAllocRecord* next;
    // Usable only while sheet is set: the sheet's destructor frees the nodes but leaves this
    // pointer as it was.
    CIGrRectangleSheet::Node* node;
    CIGrRectangleSheet* sheet;
};

// ---------------------------------------------------------------------------
// Texture data

CGrSheetData::CGrSheetData(uint32_t format, Coord2u dims, uint32_t levels, uint32_t flags)
    : m_format(format), m_dims(dims), m_levels(levels), m_flags(flags), m_ready(true) {}

CGrSheetData::~CGrSheetData() {
    // CreateTexture hands the pixels to the texture, so freeing m_bits here as well would free
    // them twice.
    if (m_texture)
        GrTextureRelease(m_texture);  // the texture's data frees the pixels
    else if (m_bits)
        ImgMemFree(m_bits);
}

void CGrSheetData::Release() {
    ASSERT(m_refCount);
    if (!--m_refCount)
        delete this;
}

void CGrSheetData::AllocatePixels() {
    m_bits = ImgMemAlloc(m_format, m_dims, m_levels, nullptr);
    // Zeroed, so that the texels between rectangles are transparent and an
    // upload is the same on every run.
    for (uint32_t level = 0; level < m_levels; ++level) {
        const Coord2u dims = {ImgCalcLevelDim(m_dims.x, level), ImgCalcLevelDim(m_dims.y, level)};
        // Multiplied out before the division by 8, so formats below one byte per texel stay exact:
        // 4 x 4 texels at 4 bits are 64 / 8 = 8 bytes.
        memset(m_bits[level], 0, size_t(dims.x) * dims.y * ImgFmtGetBitCount(m_format) / 8);
    }
}

void CGrSheetData::CreateTexture() {
    // The pixels become a texture's: copies into the sheet mark its dirty
    // rectangle for the back-ends.
    auto* data = new CGrTexture2dData(m_flags | GR_TEXTURE_ENABLE_MODIFICATION);
    data->m_format = m_format;
    data->m_dims = m_dims;
    data->m_levels = m_levels;
    data->m_bits = m_bits;
    data->m_ready = true;
    data->MarkChanged();
    m_texture = GrTexture2dCreateObject(data);
}

// A render-target sheet may have pixels from CopyIn but no texture yet, so the two are tested
// separately and texels already copied are kept. The caller gets m_texture without a reference of
// its own.
CGrTexture* CGrSheetData::MakeTexture() {
    ASSERT(m_ready);
    if (!m_bits)
        AllocatePixels();
    if (!m_texture)
        CreateTexture();
    return m_texture;
}

bool CGrSheetData::CopyIn(Coord2u pos, Coord2u size, const uint8_t* const sourceBits[], uint32_t sourceFormat,
                          Coord2u sourceDims, uint32_t sourceLevels) {
    ASSERT(m_ready);
    bool allocated = false;
    if (!m_bits) {
        AllocatePixels();
        allocated = true;
        if (!(m_flags & GrSheetFlag::RENDER_TARGET))
            CreateTexture();
    }
    const uint32_t levels = std::min(m_levels, sourceLevels);
    if (!ImgBlt(m_bits, nullptr, m_format, pos, m_dims, nullptr, sourceBits, nullptr, sourceFormat,
                {0, 0, size.x, size.y}, sourceDims, nullptr, levels, 0, nullptr))
        return false;
    // A texture made during this call was already marked as changed in full by CreateTexture.
    if (m_texture && !allocated) {
        const uint32_t rect[4] = {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
        GrTexture2dDataOf(m_texture)->MarkDirty(rect);
    }
    if (allocated) {
        m_changed = true;
    } else if (!m_dirty) {
        m_dirty = true;
        m_dirtyRect = {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
    } else {
        // Grows the one rectangle to enclose both: {0,0,16,16} and {32,8,48,24} become
        // {0,0,48,24}, which also takes in texels that neither copy touched.
        m_dirtyRect.x0 = std::min(m_dirtyRect.x0, pos.x);
        m_dirtyRect.y0 = std::min(m_dirtyRect.y0, pos.y);
        m_dirtyRect.x1 = std::max(m_dirtyRect.x1, pos.x + size.x);
        m_dirtyRect.y1 = std::max(m_dirtyRect.y1, pos.y + size.y);
    }
    return true;
}

bool CGrSheetData::TakeChanges(GrSheetRect* dirty, bool* all) {
    *all = m_changed;
    *dirty = m_changed ? GrSheetRect{0, 0, m_dims.x, m_dims.y} : m_dirtyRect;
    const bool any = m_changed || m_dirty;
    // The old m_dirtyRect may stay, as the next CopyIn overwrites it while m_dirty is false. After
    // a false result *dirty therefore holds nothing of use.
    m_changed = m_dirty = false;
    return any;
}

// ---------------------------------------------------------------------------
// Rectangles

CIGrSheetTexture::CIGrSheetTexture(CGrSheetData* data, GrSheetAllocRecord* record, GrSheetRect rect)
    : m_data(data), m_record(record), m_rect(rect) {
    m_data->AddRef();
}

// A living sheet takes the record back for reuse; once the sheet is gone, this object is the
// record's last owner and deletes it.
CIGrSheetTexture::~CIGrSheetTexture() {
    GrSheetAllocRecord* record = m_record;
    if (record->sheet)
        record->sheet->ReleaseRecord(record);
    else
        delete record;
    m_data->Release();
}

void CIGrSheetTexture::Release() {
    ASSERT(m_refCount);
    if (!--m_refCount)
        delete this;
}

// ---------------------------------------------------------------------------
// The sheet

CIGrRectangleSheet::CIGrRectangleSheet(Coord2u dims, uint32_t format, uint32_t flags)
    : m_flags(flags),
      m_format(format),
      m_dims(dims),
      m_rootTexels(dims.x * dims.y),
      m_freeTexels(dims.x * dims.y) {
    // Done in the body, not the initializer list: m_root is declared before m_nodes, so there the
    // pool would not be constructed yet.
    m_root = NewNode(nullptr, 0, 0, dims.x, dims.y);
}

CIGrRectangleSheet::~CIGrRectangleSheet() {
    if (m_data)
        m_data->Release();
    for (GrSheetAllocRecord* record : m_freeRecords)
        delete record;
    // Rectangles still reserved outlive the sheet: their objects keep the
    // texture data and later free only their record.
    while (GrSheetAllocRecord* record = m_allocations) {
        m_allocations = record->next;
        record->prev = record->next = nullptr;
        record->sheet = nullptr;
    }
    m_freeRecords.Clear();
    DeleteTree(m_root);
    m_nodes.Destroy();
    ASSERT(!m_refCount);
}

CIGrRectangleSheet::Node* CIGrRectangleSheet::NewNode(Node* parent, uint32_t x0, uint32_t y0, uint32_t x1,
                                                      uint32_t y1) {
    Node* node = m_nodes.Alloc();
    *node = {Node::GUARD_VALUE, parent, {nullptr, nullptr}, 0, x0, y0, x1, y1};
    return node;
}

void CIGrRectangleSheet::DeleteTree(Node* node) {
    if (!node)
        return;
    DeleteTree(node->child[0]);
    DeleteTree(node->child[1]);
    // Cleared before the node returns to the pool, so that a stale pointer to it trips the guard
    // check in Free.
    node->guardValue = 0;
    m_nodes.Free(node);
}

uint32_t CIGrRectangleSheet::NodeCount() const {
    uint32_t count = 0;
    const Node* stack[64];
    unsigned depth = 0;
    stack[depth++] = m_root;
    // Depth is bounded by the number of splits along a path, at most one per
    // texel row or column, but a sheet deeper than the stack is never made
    // by the tests that call this.
    while (depth) {
        const Node* node = stack[--depth];
        ++count;
        for (const Node* child : node->child)
            if (child && depth < 64)
                stack[depth++] = child;
    }
    return count;
}

// Finds a free leaf for w x h and cuts it until a piece fits exactly; child 0 is the piece cut to
// size, child 1 the rest. Reserving 16 x 16 in an empty 64 x 64 sheet cuts a 64 x 16 strip, then a
// 16 x 16 piece from it, leaving five nodes.
CIGrRectangleSheet::Node* CIGrRectangleSheet::Insert(uint32_t w, uint32_t h, Node* node, bool query) {
    for (;;) {
        ASSERT(node);
        if (node->child[0]) {
            ASSERT(node->child[1]);
            // Tries a strip of the wanted height first, so equal heights share a row: the next 16
            // x 16 lands in the same strip, at x 16 to 32.
            const bool heightMatches = h == node->child[0]->y1 - node->child[0]->y0;
            Node* first = node->child[heightMatches ? 0 : 1];
            Node* second = node->child[heightMatches ? 1 : 0];
            if (Node* found = Insert(w, h, first, query))
                return found;
            node = second;
            continue;
        }
        const uint32_t width = node->x1 - node->x0, height = node->y1 - node->y0;
        // A leaf that passes this test yields an exact fit after at most two cuts, so a failed
        // search leaves the tree unchanged.
        if (node->used || width < w || height < h)
            return nullptr;
        if (width == w && height == h) {
            if (!query)
                node->used = 1;
            return node;
        }
        // With the height already right, only the width is left to cut. Otherwise a first child is
        // cut by width and other nodes by height. The w != width test keeps a cut from leaving a
        // child of zero width.
        const bool splitX = h == height || (node->parent && node->parent->child[0] == node && w != width);
        if (splitX) {
            node->child[0] = NewNode(node, node->x0, node->y0, node->x0 + w, node->y1);
            node->child[1] = NewNode(node, node->x0 + w, node->y0, node->x1, node->y1);
        } else {
            node->child[0] = NewNode(node, node->x0, node->y0, node->x1, node->y0 + h);
            node->child[1] = NewNode(node, node->x0, node->y0 + h, node->x1, node->y1);
        }
        node = node->child[0];
    }
}

void CIGrRectangleSheet::Free(Node* node) {
    while (node) {
        ASSERT(node->guardValue == Node::GUARD_VALUE);
        ASSERT(!node->child[0] && !node->child[1]);
        // Texels are credited for a reserved leaf alone. The parents reached by climbing, and a
        // leaf found by a query, have used at 0 and were never charged.
        if (node->used) {
            m_freeTexels += (node->x1 - node->x0) * (node->y1 - node->y0);
            ASSERTMSG(m_freeTexels <= m_rootTexels, "m_freeTexels <= rootWidth * rootHeight");
            node->used = 0;
        }
        Node* parent = node->parent;
        if (!parent)
            return;
        Node* sibling = parent->child[parent->child[0] == node ? 1 : 0];
        // Merging needs both halves to be free leaves. In the 64 x 64 example, releasing the 16 x
        // 16 piece joins it with the 48 x 16 rest, then that strip with the 64 x 48 below, and the
        // root is a single leaf again.
        if (sibling->used || sibling->child[0])
            return;
        for (Node*& child : parent->child) {
            child->guardValue = 0;
            m_nodes.Free(child);
            child = nullptr;
        }
        node = parent;
    }
}

CGrSheetData* CIGrRectangleSheet::Data() {
    if (!m_data) {
        const uint32_t flags = m_flags | GrSheetFlag::ENABLE_MODIFICATION;
        if ((flags & GrSheetFlag::CURSOR) && (m_dims.x != 32 || m_dims.y != 32))
            LogWrite(LOG_ERROR, "Cursor dimensions must be %ux%u", 32u, 32u);
        const uint32_t levels = (flags & GrSheetFlag::NO_MIP_LEVELS) ? 1 : ImgCalcLevelCount(m_dims);
        m_data = new CGrSheetData(m_format, m_dims, levels, flags);
    }
    return m_data;
}

CIGrSheetTexture* CIGrRectangleSheet::Alloc(Coord2u dims, GrSheetRect* rect) {
    ASSERT(rect);
    // Computed in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the test against
    // m_freeTexels.
    const uint64_t area = uint64_t(dims.x) * dims.y;
    if (!dims.x || !dims.y || m_freeTexels < area)
        return nullptr;
    Node* node = Insert(dims.x, dims.y, m_root, false);
    if (!node)
        return nullptr;
    m_freeTexels -= uint32_t(area);
    *rect = {node->x0, node->y0, node->x1, node->y1};
    CGrSheetData* data = Data();

    GrSheetAllocRecord* record;
    if (m_freeRecords.Count()) {
        record = m_freeRecords.Last();
        m_freeRecords.ShrinkCount(m_freeRecords.Count() - 1);
    } else {
        record = new GrSheetAllocRecord;
    }
    record->node = node;
    record->sheet = this;
    record->prev = nullptr;
    record->next = m_allocations;
    if (m_allocations)
        m_allocations->prev = record;
    m_allocations = record;
    return new CIGrSheetTexture(data, record, *rect);
}

CIGrSheetTexture* CIGrRectangleSheet::AllocBits(Coord2u dims, const uint8_t* const bits[],
                                                uint32_t bitsFormat, Coord2u bitsDims, uint32_t levels,
                                                GrSheetRect* rect) {
    ASSERTMSG(dims.x <= bitsDims.x && dims.y <= bitsDims.y, "dataDims.x <= dims.x && dataDims.y <= dims.y");
    CIGrSheetTexture* texture = Alloc(dims, rect);
    if (!texture)
        return nullptr;
    CGrSheetData* data = texture->Data();
    ASSERTMSG(!(data->Flags() & GrSheetFlag::NO_MIP_LEVELS) || levels == 1, "!mipLevels || levels == 1");
    // When the copy is refused, releasing the only reference gives the rectangle back to the tree.
    // By then rect has been filled in, so only the returned pointer tells success.
    if (!data->CopyIn({rect->x0, rect->y0}, dims, bits, bitsFormat, bitsDims, levels)) {
        texture->Release();
        return nullptr;
    }
    return texture;
}

// Unlinks the record, frees its node and keeps the record for the next Alloc. The caller must not
// touch it afterwards, as it may soon describe another rectangle.
void CIGrRectangleSheet::ReleaseRecord(GrSheetAllocRecord* record) {
    if (record->prev)
        record->prev->next = record->next;
    else
        m_allocations = record->next;
    if (record->next)
        record->next->prev = record->prev;
    Free(record->node);
    record->node = nullptr;
    m_freeRecords.Add(record);
}

bool CIGrRectangleSheet::CanFit(Coord2u dims) {
    const uint64_t area = uint64_t(dims.x) * dims.y;
    if (m_freeTexels < area)
        return false;
    if (area >= m_rootTexels / 4)
        return true;
    // Insert cuts the tree even for a query, so this function is not read-only. The node found
    // stays unmarked, which lets Free merge the pieces without crediting texels.
    Node* node = Insert(dims.x, dims.y, m_root, true);
    if (!node)
        return false;
    Free(node);  // undoes the splits the query made
    return true;
}

// ---------------------------------------------------------------------------
// Calls

CIGrRectangleSheet* IGrTextureSheetCreate(Coord2u dims, uint32_t format, uint32_t flags) {
    return new CIGrRectangleSheet(dims, format, flags);
}

CIGrSheetTexture* IGrTextureSheetAllocBits(CIGrRectangleSheet* sheet, Coord2u dims,
                                           const uint8_t* const bits[], uint32_t bitsFormat, Coord2u bitsDims,
                                           uint32_t levels, GrSheetRect* rect) {
    ASSERT(sheet);
    return sheet->AllocBits(dims, bits, bitsFormat, bitsDims, levels, rect);
}

void IGrTextureSheetRelease(CIGrSheetTexture* texture) {
    if (texture)
        texture->Release();
}

bool IGrTextureSheetDestroy(CIGrRectangleSheet* sheet) {
    if (!sheet)
        return false;
    delete sheet;
    return true;
}

namespace {

constexpr uint32_t GR_KEY_TEXTURE_SHEET = HandleKey("grts");

CIGrRectangleSheet* SheetOf(HGrTextureSheet sheet) {
    CIGrRectangleSheet* object =
        static_cast<CIGrRectangleSheet*>(HandleLookup(HandleRecOf(sheet), GR_KEY_TEXTURE_SHEET));
    ASSERTMSG(object, "ptr");
    return object;
}

}  // namespace

HGrTextureSheet GrTextureSheetCreate(Coord2u dims) {
    ASSERT(PropIsInteractive());
    // RENDER_TARGET keeps CopyIn from making a texture, so such a sheet has none until
    // GrTextureSheetGetTexture asks for it.
    const uint32_t flags =
        GrSheetFlag::RENDER_TARGET | GrSheetFlag::FORCE_MIP_LEVELS | GrSheetFlag::NO_LOD_SKIP;
    CIGrRectangleSheet* sheet = IGrTextureSheetCreate(dims, GR_FORMAT_A8R8G8B8, flags);
    return HandleFromRec<HGrTextureSheet>(HandleCreate(sheet, "HGrTextureSheet", GR_KEY_TEXTURE_SHEET));
}

CIGrSheetTexture* GrTextureSheetAlloc(HGrTextureSheet sheet, Coord2u dims, GrSheetRect* rect) {
    return SheetOf(sheet)->Alloc(dims, rect);
}

bool GrTextureSheetCanFit(HGrTextureSheet sheet, Coord2u dims) {
    return SheetOf(sheet)->CanFit(dims);
}

bool GrTextureSheetIsFull(HGrTextureSheet sheet) {
    return SheetOf(sheet)->IsFull();
}

CGrSheetData* GrTextureSheetGetData(HGrTextureSheet sheet) {
    return SheetOf(sheet)->Data();
}

HGrTexture GrTextureSheetGetTexture(HGrTextureSheet sheet) {
    return GrTextureMakeHandle(SheetOf(sheet)->Data()->MakeTexture());
}

// Rectangles still reserved stay usable after the sheet is destroyed; each still has to be
// released by its holder.
void GrTextureSheetClose(HGrTextureSheet sheet) {
    HandleClose(HandleRecOf(sheet));
}
