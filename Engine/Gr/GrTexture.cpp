// Texture objects, 2-D texture data, creation from pixels, blank textures
// and render targets, change tracking towards the back-ends and the
// back-end's texture callbacks.
#include "Engine/Gr/GrTexture.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMip.h"
#include "Engine/Gr/Img/ImgUnpack.h"

#include <algorithm>
#include <atomic>
#include <bit>

// Keeps textures in three layers: a handle refers to a counted CGrTexture, which is an owner of a
// data object that back-ends know by its id. Creation functions fill the data through SetBits or
// set its fields directly, then wrap it in an object. A whole change calls GrIdFree on the id,
// while a partial one grows a rectangle that GrTextureFlushRegions queues later. Back-ends fetch
// size, format and pixels through the GrTextureDdi functions, and their GetInfo call clears the
// change mark so that a later change is announced again.
const uint8_t GR_TEXTURE_PLACEHOLDER_BLOCK[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

namespace {

uint32_t s_textureCount;
// Rises when GrTextureMakeExclusive moves a texture object to other data; a data pointer or id
// read through that object earlier is then out of date.
uint32_t s_generation;

// Data with a changed rectangle, in the order they were first marked.
TList<CGrTexture2dData>& RegionList() {
    // The list is allocated once and not deleted, so data destroyed during program exit can still
    // unlink from it.
    static auto* const s_list = new TList<CGrTexture2dData>(LINK_OFFSET(CGrTexture2dData, m_regionLink));
    return *s_list;
}

bool IsPow2(uint32_t v) {
    return v && !(v & (v - 1));
}

// Converts one level through the blitter; a two-pass conversion is a slow
// path and is reported.
bool BltLevel(const char operation[], uint8_t* dest, uint32_t destFormat, const uint32_t* destPitch,
              const uint8_t* source, uint32_t sourceFormat, Coord2u dims) {
    uint8_t* const to[1] = {dest};
    const uint8_t* const from[1] = {source};
    uint32_t passes = 1;
    const bool ok = ImgBltLevels(to, nullptr, destFormat, destPitch, from, nullptr, sourceFormat, nullptr,
                                 dims, 1, 0, &passes);
    if (ok && passes > 1)
        GrPerfWarnConversion(__FILE__, __LINE__, operation, destFormat, sourceFormat, 0);
    return ok;
}

CGrTexture2dData* Lookup2d(HGrTexture texture) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, "texturePtr");
    return GrTexture2dDataOf(object);
}

CGrTexture2dData* Deref2d(uint32_t textureId) {
    auto* data = static_cast<CGrTextureData*>(GrIdDeref(DDI_ID_TEXTURE, textureId));
    ASSERTMSG(data->GetType() == DDI_TEXTURE_2D, "data.GetType() == DDI_TEXTURE_2D");
    return static_cast<CGrTexture2dData*>(data);
}

HGrTexture MakeHandleOnNewData(CGrTexture2dData* data) {
    // The new object starts with a reference for this function and the handle takes its own, so
    // after the release the handle keeps the texture alive.
    CGrTexture* texture = GrTexture2dCreateObject(data);
    HGrTexture handle = GrTextureMakeHandle(texture);
    GrTextureRelease(texture);
    return handle;
}

}  // namespace

// ---------------------------------------------------------------------------
// Texture objects

CGrTexture::CGrTexture(CGrTextureData* data, bool readOnly) : m_data(data) {
    data->AddOwner(this, readOnly);
}

CGrTexture::~CGrTexture() {
    // The callback runs while m_data is still attached, because RemoveOwner may drop the last
    // reference to the data.
    if (m_closeCallback)
        m_closeCallback(this, m_closeParam);
    m_data->RemoveOwner(this);
}

void GrTextureAddRef(CGrTexture* texture) {
    ASSERT(texture);
    texture->m_refCount.fetch_add(1);
}

void GrTextureRelease(CGrTexture* texture) {
    if (!texture)
        return;
    // The value before the subtraction decides, so when several threads release together just one
    // of them sees 1 and deletes.
    const uint32_t prev = texture->m_refCount.fetch_sub(1);
    ASSERT(prev);
    if (prev == 1)
        delete texture;
}

CGrTexture* GrTextureLookup(HGrTexture texture) {
    return static_cast<CGrTexture*>(HandleLookup(HandleRecOf(texture), GR_KEY_TEXTURE));
}

HGrTexture GrTextureMakeHandle(CGrTexture* texture) {
    ASSERTMSG(PropIsInteractive(), "PropIsInteractive()");
    return HandleFromRec<HGrTexture>(HandleCreate(texture, "HGrTexture", GR_KEY_TEXTURE));
}

void GrTextureBumpGeneration() {
    ++s_generation;
}

uint32_t GrTextureGetGeneration() {
    return s_generation;
}

// Gives the texture data that it does not share. If Detach returns true the present data stays;
// otherwise a clone takes its place, with this texture as a writable owner, and the other owners
// keep the old data.
void GrTextureMakeExclusive(CGrTexture* texture) {
    CGrTextureData* data = texture->m_data;
    if (data->Detach())
        return;
    CGrTextureData* clone = data->Clone(data->GetFlags());
    GrIdObjectAddRef(data);  // keeps the old data alive across the move
    data->RemoveOwner(texture);
    texture->m_data = clone;
    clone->AddOwner(texture, false);
    GrIdObjectRelease(data);
    GrTextureBumpGeneration();
}

CGrIdObject* GrTextureLookupData(HGrTexture texture) {
    CGrTexture* object = GrTextureLookup(texture);
    return object ? object->m_data : nullptr;
}

CGrTexture2dData* GrTexture2dDataOf(CGrTexture* texture) {
    ASSERTMSG(texture->m_data->GetType() == DDI_TEXTURE_2D,
              "IGrTextureGetType(texturePtr) == DDI_TEXTURE_2D");
    return static_cast<CGrTexture2dData*>(texture->m_data);
}

CGrTexture* GrTexture2dCreateObject(CGrTexture2dData* data) {
    // Data without ENABLE_MODIFICATION gets this object as its read-only texture, of which it can
    // have one. The object is returned with a reference that the caller must release.
    CGrTexture* texture = new CGrTexture(data, !(data->m_flags & GR_TEXTURE_ENABLE_MODIFICATION));
    GrTextureAddRef(texture);
    return texture;
}

// ---------------------------------------------------------------------------
// Texture data

uint32_t GrTextureNormalizeFlags(uint32_t flags) {
    // The order of the tests matters: a cursor or render target first gains NO_MIP_LEVELS, which
    // the next test extends to NO_LOD_SKIP. Ownership transfer concerns the creation call alone,
    // so it is not stored, and CreateObject reads it from the flags it was given.
    flags &= ~GR_TEXTURE_TRANSFER_OWNERSHIP;
    if (flags & (GR_TEXTURE_CURSOR | DDI_TEXTURE_RENDER_TARGET))
        flags |= GR_TEXTURE_NO_MIP_LEVELS;
    if (flags & GR_TEXTURE_NO_MIP_LEVELS)
        flags |= GR_TEXTURE_NO_LOD_SKIP;
    if (flags & GR_TEXTURE_ENABLE_MODIFICATION)
        flags |= GR_TEXTURE_BLIT_SOURCE;
    return flags;
}

bool GrTextureDimsValid(Coord2u dims) {
    return dims.x >= 4 && dims.y >= 4 && IsPow2(dims.x) && IsPow2(dims.y);
}

CGrTextureData::CGrTextureData(uint32_t flags)
    : CGrIdObject(DDI_ID_TEXTURE), m_flags(GrTextureNormalizeFlags(flags)) {}

CGrTextureData::~CGrTextureData() {
    GrTextureFileDestroy(m_file);
    m_file = nullptr;
}

void CGrTextureData::AddOwner(CGrTexture* texture, bool readOnly) {
    // Unmodifiable data takes a single owner, which is why GrTextureClone makes another handle on
    // the same object for it; modifiable data may have several owners.
    if (!(m_flags & GR_TEXTURE_ENABLE_MODIFICATION))
        ASSERTMSG(!m_ownerCount, "!m_ownerCount");
    GrIdObjectAddRef(this);
    ++m_ownerCount;
    if (readOnly) {
        ASSERTMSG(!m_readOnlyTexture, "!m_readOnlyTexture");
        m_readOnlyTexture = texture;
    }
}

void CGrTextureData::RemoveOwner(CGrTexture* texture) {
    if (m_readOnlyTexture == texture)
        m_readOnlyTexture = nullptr;
    ASSERTMSG(m_ownerCount, "m_ownerCount");
    --m_ownerCount;
    GrIdObjectRelease(this);
}

// ---------------------------------------------------------------------------
// 2-D data

CGrTexture2dData::CGrTexture2dData(uint32_t flags) : CGrTextureData(flags) {
    ++s_textureCount;
}

CGrTexture2dData::~CGrTexture2dData() {
    GrTextureModDiscardAll(this);
    ImgMemFree(m_bits);
    m_bits = nullptr;
    // Clearing m_file keeps the base destructor, which runs next, from destroying the same file
    // again.
    GrTextureFileDestroy(m_file);
    m_file = nullptr;
    ASSERT(s_textureCount);
    --s_textureCount;
    m_pendingLink.Unlink();
    m_regionLink.Unlink();
}

uint32_t GrTextureGetDataCount() {
    return s_textureCount;
}

// Differs from the base version in one step: when the last owner leaves,
// GrTextureModDiscardUnowned runs before the count reaches 0 and before the release, which may
// delete this object.
void CGrTexture2dData::RemoveOwner(CGrTexture* texture) {
    if (m_readOnlyTexture == texture)
        m_readOnlyTexture = nullptr;
    ASSERTMSG(m_ownerCount, "m_ownerCount");
    if (m_ownerCount == 1)
        GrTextureModDiscardUnowned(this);
    --m_ownerCount;
    GrIdObjectRelease(this);
}

uint32_t CGrTexture2dData::ChooseLevelCount(Coord2u dims, uint32_t requested) const {
    // A requested count needs FORCE_MIP_LEVELS to be heard, and then it wins even over
    // NO_MIP_LEVELS. A request of 3 without that flag is ignored.
    if (requested && (m_flags & GR_TEXTURE_FORCE_MIP_LEVELS))
        return requested;
    if (m_flags & GR_TEXTURE_NO_MIP_LEVELS)
        return 1;
    return ImgCalcLevelCount(dims);
}

// Stores pixels either by keeping the caller's block (transfer) or by copying it. A block passed
// with transfer is kept or freed here, so the caller must not use it again. False means that such
// a block was refused, not that the texture lacks pixels: outside render targets it was copied
// before being freed.
bool CGrTexture2dData::SetBits(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levelsProvided,
                               uint32_t levelsRequested, bool transfer) {
    ASSERTMSG(!m_bits, "!m_bits");
    if ((m_flags & GR_TEXTURE_CURSOR) && (dims.x != GR_CURSOR_DIM || dims.y != GR_CURSOR_DIM)) {
        LogWrite(LOG_ERROR, "Cursor dimensions must be %ux%u", GR_CURSOR_DIM, GR_CURSOR_DIM);
        if (bits && transfer)
            ImgMemFree(bits);
        return true;
    }
    m_format = format;
    m_dims = dims;
    m_levels = ChooseLevelCount(dims, levelsRequested);
    bool transferRejected = false;
    if (bits && transfer) {
        // The block is checked against the chosen m_levels, not the provided count, because
        // missing levels are generated inside it further down. Clearing bits afterwards marks it
        // as taken and skips the copy.
        if (ImgMemValidate(bits, format, dims, m_levels, false) && !IsRenderTarget()) {
            m_bits = bits;
            bits = nullptr;
        } else {
            transferRejected = true;
        }
    }
    if (bits && !IsRenderTarget()) {
        m_bits = ImgMemAlloc(format, dims, m_levels, nullptr);
        // With 3 levels provided and 5 chosen, 3 are copied and the rest generated; with 5
        // provided and 1 chosen, just the first is copied.
        const uint32_t copied = std::min(m_levels, levelsProvided);
        ImgBltLevels(m_bits, nullptr, format, nullptr, bits, nullptr, format, nullptr, dims, copied, 0,
                     nullptr);
        if (copied < m_levels)
            ImgMipGenerate(m_bits, format, dims, nullptr, copied, m_levels);
    } else if (m_bits && levelsProvided < m_levels) {
        ImgMipGenerate(m_bits, format, dims, nullptr, levelsProvided, m_levels);
    }
    if (transferRejected)
        ImgMemFree(bits);
    m_ready = true;
    MarkChanged();
    // Queued modifications run last, when the whole level chain is in place.
    if (m_modHead)
        GrTextureModRunQueue(this, false);
    return !transferRejected;
}

void CGrTexture2dData::MarkChanged() {
    // Until GetInfo clears the mark, the earlier GrIdFree covers further changes too.
    if (m_changed)
        return;
    m_changed = true;
    // The whole change includes any pending rectangle, so the data leaves the region list.
    m_regionLink.Unlink();
    GrIdFree(DDI_ID_TEXTURE, m_id);
}

void CGrTexture2dData::MarkDirty(const uint32_t rect[4]) {
    if (m_changed)
        return;
    // Membership in the region list is what tells that m_dirtyRect holds a current value; an
    // unlinked item starts afresh.
    if (!m_regionLink.IsLinked()) {
        std::copy(rect, rect + 4, m_dirtyRect);
        RegionList().LinkTail(this);
        return;
    }
    // Grows to the box around both: {0, 0, 4, 4} and {8, 8, 12, 12} give {0, 0, 12, 12}, unchanged
    // pixels between them included.
    m_dirtyRect[0] = std::min(m_dirtyRect[0], rect[0]);
    m_dirtyRect[1] = std::min(m_dirtyRect[1], rect[1]);
    m_dirtyRect[2] = std::max(m_dirtyRect[2], rect[2]);
    m_dirtyRect[3] = std::max(m_dirtyRect[3], rect[3]);
}

void CGrTexture2dData::MarkDirtyAll() {
    const uint32_t rect[4] = {0, 0, m_dims.x, m_dims.y};
    MarkDirty(rect);
}

void GrTextureFlushRegions() {
    TList<CGrTexture2dData>& list = RegionList();
    // Unlinking each item both ends the loop and lets its next MarkDirty begin a new rectangle.
    while (CGrTexture2dData* data = list.Head()) {
        GrIdQueueRegion(data->m_id, data->m_dirtyRect);
        list.Unlink(data);
    }
}

void CGrTexture2dData::RereadIfReleased() {
    // Brings back pixels that ReleaseBits gave up. The reload blocks because the callers look at
    // m_bits straight afterwards.
    if (!m_bits && m_hasContent && (m_flags & DDI_TEXTURE_TRANSFER_DEVICE) && m_file)
        Reload(true);
}

void CGrTexture2dData::Finish() {
    // Loading comes first so that modifications find pixels. The queue is tested only afterwards,
    // since SetBits may have run it during the load.
    if (!m_ready && m_file)
        GrTextureFileLoadNow(m_file);
    if (m_modHead)
        GrTextureModRunQueue(this, true);
}

void CGrTexture2dData::Reload(bool block) {
    ASSERTMSG(m_file, "m_file");
    // Must be cleared before the file is made pending: if that call completes the load, m_ready is
    // set again and the blocking load below is skipped.
    m_ready = false;
    GrTextureFileMakePending(m_file);
    if (block && !m_ready)
        GrTextureFileLoadNow(m_file);
}

void CGrTexture2dData::ReleaseBits() {
    // Pixels may go only if the file can supply them again and nothing here still needs them.
    // Modifiable data is excluded because its content may differ from the file. Format, size and
    // level count stay behind.
    ASSERTMSG(!m_modHead, "!m_modHead");
    ASSERTMSG(m_flags & DDI_TEXTURE_TRANSFER_DEVICE, "m_flags & DDI_TEXTURE_TRANSFER_DEVICE");
    ASSERTMSG(!(m_flags & GR_TEXTURE_BLIT_SOURCE), "!(m_flags & GR_TEXTURE_BLIT_SOURCE)");
    ASSERTMSG(!(m_flags & GR_TEXTURE_ENABLE_MODIFICATION), "!(m_flags & GR_TEXTURE_ENABLE_MODIFICATION)");
    ASSERTMSG(m_file, "m_file");
    ImgMemFree(m_bits);
    m_bits = nullptr;
}

void CGrTexture2dData::Update() {
    Finish();
}

void CGrTexture2dData::GetInfo(Coord2u* dims, uint32_t* levels, uint32_t* flags) {
    if (m_modHead || !m_ready)
        Finish();
    // Cleared after Finish, because a load ends in SetBits, which sets the mark. From here on a
    // new change calls GrIdFree again.
    m_changed = false;
    RereadIfReleased();
    // A render target has no pixels here but a real size. Other data without pixels reports 4 x 4
    // with one level, and GetFormat reports DXT1, so both agree with the placeholder block that
    // GrTextureDdiBlt supplies.
    if (m_bits || IsRenderTarget()) {
        *dims = m_dims;
        *levels = m_levels;
    } else {
        *dims = {4, 4};
        *levels = 1;
    }
    *flags = m_flags;
}

uint32_t CGrTexture2dData::GetFormat() {
    RereadIfReleased();
    return m_bits || IsRenderTarget() ? m_format : uint32_t(GR_FORMAT_DXT1);
}

uint8_t* CGrTexture2dData::GetLevel(uint32_t level, uint32_t* format, Coord2u* dims) {
    ASSERTMSG(!IsRenderTarget(), "!(m_flags & DDI_TEXTURE_RENDER_TARGET)");
    RereadIfReleased();
    // Callers must test the returned pointer: the format given here is GR_FORMATS, which is no
    // usable format.
    if (!m_bits) {
        *format = GR_FORMATS;
        *dims = ImgCalcLevelDims({4, 4}, level);
        return nullptr;
    }
    ASSERTMSG(level < m_levels, "level < m_levels");
    *format = m_format;
    *dims = ImgCalcLevelDims(m_dims, level);
    return m_bits[level];
}

uint32_t CGrTexture2dData::WriteFile(const char16_t path[]) {
    RereadIfReleased();
    ASSERTMSG(m_bits, "m_bits");
    return GrImageWriteFile(path, m_bits, nullptr, m_format, m_dims, m_levels);
}

bool CGrTexture2dData::DecodeFile(const void* content, uint32_t bytes, void** image, uint32_t* format,
                                  Coord2u* dims, uint32_t* levels) {
    // No member is touched here. The table leaves as an untyped pointer, and SetFileImage casts it
    // back and hands its ownership to SetBits.
    ImgLevelTable bits = nullptr;
    const bool ok = GrImageReadMemory(bytes, content, &bits, nullptr, format, dims, levels) != 0;
    *image = bits;
    return ok;
}

void CGrTexture2dData::SetFileImage(void* image, uint32_t format, Coord2u dims, uint32_t levels) {
    SetBits(static_cast<ImgLevelTable>(image), format, dims, levels, levels, true);
}

void CGrTexture2dData::SetPlaceholder() {
    // SetBits asserts that there are no pixels, so old ones go first.
    ImgMemFree(m_bits);
    m_bits = nullptr;
    // A cursor takes no placeholder: the failed picture was told already,
    // and the 4 x 4 block is no cursor's size.
    if (m_flags & GR_TEXTURE_CURSOR)
        return;
    ImgLevelTable block = ImgMemAlloc(GR_FORMAT_DXT1, {4, 4}, 1, nullptr);
    std::copy(GR_TEXTURE_PLACEHOLDER_BLOCK, GR_TEXTURE_PLACEHOLDER_BLOCK + 8, block[0]);
    // Without transfer SetBits makes its own copy, so the block is freed here. Requesting 0 levels
    // leaves the count to the flags and size, even with FORCE_MIP_LEVELS.
    SetBits(block, GR_FORMAT_DXT1, {4, 4}, 1, 0, false);
    ImgMemFree(block);
}

// ---------------------------------------------------------------------------
// Creation

namespace {

void AssertPixelFormat(uint32_t format) {
    ASSERTMSG(format < GR_FORMATS, "format < GR_FORMATS");
    ASSERTMSG(!(ImgFmtClassify(format) & IMG_FMT_PALETTED), "!(ImgFmtClassify(format) & IMG_FMT_PALETTED)");
}

CGrTexture* CreateObject(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels, uint32_t flags) {
    ASSERTMSG(bits, "bits");
    AssertPixelFormat(format);
    ASSERTMSG(GrTextureDimsValid(dims), "!CIGrTexture2dData::CheckDimsError(dims)");
    ASSERTMSG(levels, "levels");
    auto* data = new CGrTexture2dData(flags);
    data->SetBits(bits, format, dims, levels, levels, (flags & GR_TEXTURE_TRANSFER_OWNERSHIP) != 0);
    return GrTexture2dCreateObject(data);
}

HGrTexture CreateRenderTarget(Coord2u dims, uint32_t format, uint32_t extraFlags) {
    // Fields are set directly because a render target has no pixels to store and is ready at once.
    // GrTextureDimsValid is not applied, so a size such as 640 x 360 is accepted.
    auto* data = new CGrTexture2dData(DDI_TEXTURE_RENDER_TARGET | GR_TEXTURE_FORCE_MIP_LEVELS |
                                      GR_TEXTURE_NO_LOD_SKIP | extraFlags);
    data->m_format = format;
    data->m_dims = dims;
    data->m_levels = 1;
    data->m_ready = true;
    data->MarkChanged();
    return MakeHandleOnNewData(data);
}

}  // namespace

HGrTexture GrTextureCreate(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels,
                           uint32_t flags) {
    CGrTexture* texture = CreateObject(bits, format, dims, levels, flags);
    HGrTexture handle = GrTextureMakeHandle(texture);
    GrTextureRelease(texture);
    return handle;
}

// Returns the object without a handle; the caller owns one reference and must release it.
CGrTexture* IGrTextureCreate(ImgLevelTable bits, uint32_t format, Coord2u dims, uint32_t levels,
                             uint32_t flags) {
    return CreateObject(bits, format, dims, levels, flags);
}

HGrTexture GrTextureCreateBlank(uint32_t format, Coord2u dims, uint32_t levels, uint32_t flags) {
    AssertPixelFormat(format);
    ASSERTMSG(GrTextureDimsValid(dims), "!CIGrTexture2dData::CheckDimsError(dims)");
    ASSERTMSG(!levels || (flags & GR_TEXTURE_FORCE_MIP_LEVELS),
              "!levels || (flags & GR_TEXTURE_FORCE_MIP_LEVELS)");
    // Modification is forced on because the texture starts without pixels; none are allocated
    // here, and content has to arrive later.
    auto* data = new CGrTexture2dData(flags | GR_TEXTURE_ENABLE_MODIFICATION);
    if ((data->m_flags & GR_TEXTURE_CURSOR) && (dims.x != GR_CURSOR_DIM || dims.y != GR_CURSOR_DIM)) {
        LogWrite(LOG_ERROR, "Cursor dimensions must be %ux%u", GR_CURSOR_DIM, GR_CURSOR_DIM);
    } else {
        data->m_format = format;
        data->m_dims = dims;
        data->m_levels = data->ChooseLevelCount(dims, levels);
        data->m_ready = true;
        data->MarkChanged();
    }
    return MakeHandleOnNewData(data);
}

HGrTexture GrTextureCreateRenderTarget(Coord2u dims, bool alpha) {
    return CreateRenderTarget(dims, alpha ? GR_FORMAT_A8R8G8B8 : GR_FORMAT_X8R8G8B8, 0);
}

HGrTexture GrTextureCreateRenderTargetFormat(Coord2u dims, uint32_t format, bool resident) {
    return CreateRenderTarget(dims, format, resident ? GR_TEXTURE_RESIDENT : 0);
}

void GrTextureResizeRenderTarget(HGrTexture texture, Coord2u dims, uint32_t format) {
    CGrTexture2dData* data = Lookup2d(texture);
    ASSERTMSG(data->GetFlags() & DDI_TEXTURE_RENDER_TARGET, "data->GetFlags() & DDI_TEXTURE_RENDER_TARGET");
    data->m_dims = dims;
    data->m_format = format;
    // Called directly and not through MarkChanged, which would do nothing while an earlier change
    // is still marked.
    GrIdFree(DDI_ID_TEXTURE, data->m_id);
}

HGrTexture GrTextureClone(HGrTexture texture) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, "texturePtr");
    CGrTextureData* data = object->m_data;
    // Unmodifiable data can share the object itself, so the result is a second handle to it.
    // Modifiable data gets a new object as a further owner, which GrTextureMakeExclusive can later
    // separate from the others.
    if (!(data->GetFlags() & GR_TEXTURE_ENABLE_MODIFICATION))
        return GrTextureMakeHandle(object);
    auto* clone = new CGrTexture(data, false);
    GrTextureAddRef(clone);
    HGrTexture handle = GrTextureMakeHandle(clone);
    GrTextureRelease(clone);
    return handle;
}

void GrTextureClose(HGrTexture texture) {
    if (texture)
        HandleClose(HandleRecOf(texture));
}

void GrTextureGetInfo(HGrTexture texture, Coord2u* dims, uint32_t* levels, uint32_t* flags) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, "texturePtr");
    // The caller is no back-end: the change mark stays as it is.
    CGrTextureData* data = object->m_data;
    const bool changed = data->m_changed;
    data->GetInfo(dims, levels, flags);
    // If the mark were lost, MarkDirty would begin queueing rectangles for data whose whole change
    // no back-end has read yet.
    data->m_changed = changed;
}

uint32_t GrTextureGetFormat(HGrTexture texture) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, "texturePtr");
    return object->m_data->GetFormat();
}

uint32_t GrTextureGetType(HGrTexture texture) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, "texturePtr");
    return object->m_data->GetType();
}

uint32_t GrTextureGetId(HGrTexture texture) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, "texturePtr");
    return object->m_data->m_id;
}

bool GrTextureIsReady(HGrTexture texture) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, "texturePtr");
    return object->m_data->IsReady();
}

uint32_t GrTextureSampleAlpha(HGrTexture texture, const float uv[2], uint32_t level) {
    CGrTexture2dData* data = Lookup2d(texture);
    data->RereadIfReleased();
    if (data->m_modHead || !data->m_ready)
        data->Finish();
    // The early return also keeps m_levels - 1 below from wrapping around. Levels past the end use
    // the last one: level 9 of 5 reads level 4.
    if (!data->m_levels)
        return 0;
    level = std::min(level, data->m_levels - 1);
    uint32_t format;
    Coord2u dims;
    const uint8_t* bits = data->GetLevel(level, &format, &dims);
    ASSERTMSG(bits && format == GR_FORMAT_DXT5, "sampled textures are DXT5 with pixels");
    return ImgSampleAlpha(bits, format, dims, uv[0], uv[1]);
}

uint32_t GrTextureWriteFile(HGrTexture texture, const char16_t path[]) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, "texturePtr");
    // Loads a pending file and runs queued modifications first, so that current pixels are
    // written.
    object->m_data->Update();
    return object->m_data->WriteFile(path);
}

// ---------------------------------------------------------------------------
// Back-end callbacks

void GrTextureDdiReleaseBits(uint32_t textureId) {
    static_cast<CGrTextureData*>(GrIdDeref(DDI_ID_TEXTURE, textureId))->ReleaseBits();
}

bool GrTextureDdiBlt(uint32_t textureId, void* destBits, uint32_t destFormat, uint32_t destPitch,
                     uint32_t level) {
    CGrTexture2dData* data = Deref2d(textureId);
    uint32_t format;
    Coord2u dims;
    const uint8_t* bits = data->GetLevel(level, &format, &dims);
    // The placeholder holds a single 4 x 4 block, so the size is limited to what it can supply.
    if (!bits) {
        bits = GR_TEXTURE_PLACEHOLDER_BLOCK;
        format = GR_FORMAT_DXT1;
        dims = {std::min(dims.x, 4u), std::min(dims.y, 4u)};
    }
    const uint32_t pitch[1] = {destPitch};
    return BltLevel("DdiTextureBlt()", static_cast<uint8_t*>(destBits), destFormat, pitch, bits, format,
                    dims);
}

bool GrTextureDdiBltRect(uint32_t textureId, void* const destBits[], uint32_t destFormat,
                         const uint32_t destPitch[], const uint32_t rect[4], uint32_t levels) {
    // The id may have lost its object since the region was queued, so a failed lookup is an
    // ordinary false.
    auto* object = static_cast<CGrTextureData*>(IdMgrFind(DDI_ID_TEXTURE, textureId));
    if (!object)
        return false;
    ASSERTMSG(object->GetType() == DDI_TEXTURE_2D, "data.GetType() == DDI_TEXTURE_2D");
    auto* data = static_cast<CGrTexture2dData*>(object);
    ASSERTMSG(!data->IsRenderTarget(), "!(m_flags & DDI_TEXTURE_RENDER_TARGET)");
    data->RereadIfReleased();
    if (!data->m_bits)
        return false;
    // destBits[l] receives level l's part of the rectangle: the level-0
    // rectangle scaled down to the level and widened to whole blocks.
    const Coord2u block = ImgFmtGetBlockDims(data->m_format);
    // At 4 bits a pixel and 4 x 4 blocks this gives 8 bytes; at 32 bits and 1 x 1 blocks, 4.
    const uint32_t bytesPerBlock = ImgFmtGetBitCount(data->m_format) * block.x * block.y / 8;
    levels = std::min(levels, data->m_levels);
    bool ok = true;
    for (uint32_t level = 0; level < levels && ok; ++level) {
        const Coord2u dims = ImgCalcLevelDims(data->m_dims, level);
        // Left and top round down, right and bottom round up, so no touched pixel is lost. At
        // level 1 the span 5 to 10 becomes 2 to 5, and 4-pixel blocks widen it to 0 to 8.
        uint32_t x0 = rect[0] >> level, y0 = rect[1] >> level;
        uint32_t x1 = std::min(dims.x, (rect[2] + (1u << level) - 1) >> level);
        uint32_t y1 = std::min(dims.y, (rect[3] + (1u << level) - 1) >> level);
        x0 -= x0 % block.x;
        y0 -= y0 % block.y;
        // The limit is applied again because widening can pass the edge of a small level: a width
        // of 2 would become 4.
        x1 = std::min(dims.x, (x1 + block.x - 1) / block.x * block.x);
        y1 = std::min(dims.y, (y1 + block.y - 1) / block.y * block.y);
        if (x1 <= x0 || y1 <= y0)
            continue;
        // The pitch is that of a whole level row of blocks, so y0 counts in block rows. With 4 x 4
        // blocks of 8 bytes, x0 = 8 and y0 = 4 start one pitch plus 16 bytes in.
        uint32_t sourcePitch;
        ImgCalcLevelPitches(data->m_format, dims.x, 1, &sourcePitch);
        const uint8_t* source =
            data->m_bits[level] + size_t(y0 / block.y) * sourcePitch + size_t(x0 / block.x) * bytesPerBlock;
        uint8_t* const to[1] = {static_cast<uint8_t*>(destBits[level])};
        const uint8_t* const from[1] = {source};
        uint32_t passes = 1;
        ok = ImgBltLevels(to, nullptr, destFormat, &destPitch[level], from, nullptr, data->m_format,
                          &sourcePitch, {x1 - x0, y1 - y0}, 1, 0, &passes);
        if (ok && passes > 1)
            GrPerfWarnConversion(__FILE__, __LINE__, "DdiTextureBlt()", destFormat, data->m_format, 0);
    }
    return ok;
}

void GrTextureDdiGetInfo(uint32_t textureId, uint32_t* width, uint32_t* height, uint32_t* levels,
                         uint32_t* flags) {
    auto* data = static_cast<CGrTextureData*>(GrIdDeref(DDI_ID_TEXTURE, textureId));
    Coord2u dims;
    data->GetInfo(&dims, levels, flags);
    *width = dims.x;
    *height = dims.y;
}

bool GrTextureDdiGetFormat(uint32_t textureId, uint32_t index, uint32_t* format, uint32_t* bitsPerPixel) {
    auto* data = static_cast<CGrTextureData*>(GrIdDeref(DDI_ID_TEXTURE, textureId));
    const uint32_t own = data->GetFormat();
    // Candidates: the texture's own format, then A8R8G8B8, which every
    // format converts to.
    uint32_t candidate = GR_FORMATS;
    // Back-ends can count index up until false. DXT5 data offers DXT5, then A8R8G8B8, then ends;
    // A8R8G8B8 data ends at index 1, so the same format is not offered twice.
    if (index == 0)
        candidate = own;
    else if (index == 1 && own != GR_FORMAT_A8R8G8B8)
        candidate = GR_FORMAT_A8R8G8B8;
    *format = candidate;
    if (candidate >= GR_FORMATS) {
        *bitsPerPixel = 0;
        return false;
    }
    *bitsPerPixel = ImgFmtGetBitCount(candidate);
    return true;
}

uint32_t GrTextureDdiGetType(uint32_t textureId) {
    return static_cast<CGrTextureData*>(GrIdDeref(DDI_ID_TEXTURE, textureId))->GetType();
}

bool GrTextureDdiExists(uint32_t textureId) {
    return IdMgrFind(DDI_ID_TEXTURE, textureId) != nullptr;
}
