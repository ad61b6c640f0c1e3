// The texture modification queue: records linked into the queue of their
// target and, for blits and copies, of their source; the program-wide list
// of data with records; the per-frame budget; and the operations.
#include "Engine/Gr/GrTextureMod.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Img/ImgAdj.h"
#include "Engine/Gr/Img/ImgBlt.h"
#include "Engine/Gr/Img/ImgCalc.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMip.h"
#include "Engine/Gr/Img/ImgUnpack.h"

#include <algorithm>
#include <cstring>

// Kinds of record. Adjust, remove-level and unpack involve a target alone; a blit or copy also has
// a source, so its record sits in two queues and runs only once it heads both.
enum : uint32_t {
    MOD_ADJUST = 1,
    MOD_BLT = 3,
    MOD_COPY = 4,
    MOD_REMOVE_LEVEL = 7,
    MOD_UNPACK = 8,
};

// A record's place in the queue of one data. prev and next name records, not links: a neighbour
// may hold this data as its target or as its source, so LinkOf has to pick the right link at each
// step.
struct CGrTextureModLink {
    CGrTexture2dData* data = nullptr;
    CGrTextureMod* prev = nullptr;
    CGrTextureMod* next = nullptr;
};

// One waiting operation. m_heldSource owns a reference that keeps the source alive until Drop; the
// two links own nothing. For a record without a source, m_linkSource stays empty and UnlinkFrom
// passes over it.
struct CGrTextureMod {
    CGrTexture2dData* m_heldSource = nullptr;
    CGrTextureModLink m_linkSource;
    CGrTextureModLink m_linkTarget;
    uint32_t m_modType = 0;
    // m_modType tells which member is valid: adjust for MOD_ADJUST, blt for MOD_BLT, update for
    // MOD_REMOVE_LEVEL, variant for MOD_UNPACK. MOD_COPY uses none.
    union {
        float adjust[5];
        struct {
            uint32_t dx, dy;
            // Source rectangle in texels of level levelOffset; x1 and y1 are exclusive and may lie
            // beyond the source, as ProcessBlt clips them.
            uint32_t x0, y0, x1, y1;
            uint32_t levelOffset;
            uint32_t flags;
        } blt;
        uint32_t update;
        uint32_t variant;
    } m_params{};
};

namespace {

// Work done since GrTextureBeginFrame: an adjust or unpack adds 1, an alpha-blended blit 1 or 10.
// Other blits, copies and level removals add nothing.
uint32_t s_units;
uint32_t s_budget = TEXTURE_MOD_BUDGET;

TList<CGrTexture2dData>& PendingList() {
    static auto* const s_list = new TList<CGrTexture2dData>(LINK_OFFSET(CGrTexture2dData, m_pendingLink));
    return *s_list;
}

// Gives the record's link that belongs to data. The target is tested first and the source link is
// assumed otherwise, so data must be one of the two, and they must differ.
CGrTextureModLink& LinkOf(CGrTextureMod* record, const CGrTexture2dData* data) {
    return record->m_linkTarget.data == data ? record->m_linkTarget : record->m_linkSource;
}

void Append(CGrTextureMod* record, CGrTextureModLink* link, CGrTexture2dData* data) {
    link->data = data;
    link->prev = data->m_modTail;
    link->next = nullptr;
    if (data->m_modTail)
        LinkOf(data->m_modTail, data).next = record;
    else
        data->m_modHead = record;
    data->m_modTail = record;
    // Linking again moves a data that is already listed to the tail, so the data that got a record
    // last is visited last.
    PendingList().LinkTail(data);
}

// Takes a record out of one queue and clears the link. An empty link is left alone, so the call
// can be made for both links of any record.
void UnlinkFrom(CGrTextureModLink* link) {
    CGrTexture2dData* data = link->data;
    if (!data)
        return;
    if (link->prev)
        LinkOf(link->prev, data).next = link->next;
    else
        data->m_modHead = link->next;
    if (link->next)
        LinkOf(link->next, data).prev = link->prev;
    else
        data->m_modTail = link->prev;
    *link = {};
    // A data is in the pending list exactly while it has records.
    if (!data->m_modHead)
        data->m_pendingLink.Unlink();
}

// Unlinks the record from both queues, drops its source and frees it.
void Drop(CGrTextureMod* record) {
    // The source link first: when record is a copy into a new data, the
    // target may only be reachable through it.
    UnlinkFrom(&record->m_linkSource);
    UnlinkFrom(&record->m_linkTarget);
    // The pointer is saved because the record is freed first. The release comes last: it may be
    // the source's final reference, and by then no queue points at the record any more.
    CGrTexture2dData* held = record->m_heldSource;
    delete record;
    GrIdObjectRelease(held);
}

// Creates a record at the tail of the target's queue and, if there is a source, of the source's
// queue too. The parameters are still zero on return; the caller fills them in before any queue
// can run.
CGrTextureMod* Queue(uint32_t type, CGrTexture2dData* target, CGrTexture2dData* source) {
    auto* record = new CGrTextureMod;
    record->m_modType = type;
    if (source) {
        GrIdObjectAddRef(source);
        record->m_heldSource = source;
        Append(record, &record->m_linkSource, source);
    }
    Append(record, &record->m_linkTarget, target);
    ASSERTMSG(target != source, "target != source");
    ASSERTMSG(!target->IsRenderTarget(), "!target->IsRenderTarget()");
    ASSERTMSG(!source || !source->IsRenderTarget(), "!source || !source->IsRenderTarget()");
    return record;
}

// Checked before an operation, never during one, so the last one may overshoot: with one unit
// left, a blend costing 10 still runs to its end.
bool UnderBudget() {
    return s_units < s_budget;
}

void AssertModifiable(const CGrTexture2dData* data) {
    ASSERTMSG(data->m_flags & GR_TEXTURE_ENABLE_MODIFICATION, "m_flags & GR_TEXTURE_ENABLE_MODIFICATION");
    ASSERTMSG(!data->IsRenderTarget(), "!(m_flags & DDI_TEXTURE_RENDER_TARGET)");
}

// ---------------------------------------------------------------------------
// Operations

void ProcessAdjust(CGrTexture2dData* data, const float p[5]) {
    // Without content the data shows a placeholder, which is left unmodified; the record is then
    // simply used up.
    if (!data->m_hasContent)
        return;
    AssertModifiable(data);
    data->RereadIfReleased();
    ++s_units;
    if (!data->m_bits)
        return;  // a blank texture never written: nothing to adjust
    ImgAdjMatrix matrix;
    ImgAdjIdentity(&matrix);
    // Neutral values are brightness 0, contrast 1, hue 0, saturation 1 and lightness 1. A group
    // that is wholly neutral adds nothing to the matrix.
    if (p[0] != 0.0f || p[1] != 1.0f)
        ImgAdjBrightnessContrast(p[0], p[1], &matrix);
    if (p[2] != 0.0f || p[3] != 1.0f || p[4] != 1.0f)
        ImgAdjHueSaturation(p[2], p[3], p[4], &matrix);
    ImgAdjApply(data->m_bits, data->m_format, data->m_dims, data->m_levels, &matrix);
    data->MarkDirtyAll();
}

void ZeroLevels(CGrTexture2dData* data) {
    for (uint32_t level = 0; level < data->m_levels; ++level)
        memset(data->m_bits[level], 0, size_t(ImgCalcFormatLevelSize(data->m_format, data->m_dims, level)));
}

// Blits a source rectangle, starting at source level p.levelOffset, into the destination at dx,
// dy. Everything is clipped to both images here, so callers may pass oversized rectangles.
void ProcessBlt(CGrTexture2dData* dest, CGrTexture2dData* source, const CGrTextureMod& record) {
    const auto& p = record.m_params.blt;
    if (!dest->m_hasContent)
        return;
    ASSERTMSG(dest->m_ready, "m_ready");
    bool newPixels = false;
    if (!dest->m_bits) {
        dest->m_bits = ImgMemAlloc(dest->m_format, dest->m_dims, dest->m_levels, nullptr);
        // Texels the blit will not write start as zero: anything but the
        // whole destination from its corner, once clipped to the source.
        const uint64_t sw =
            source->m_levels > p.levelOffset ? ImgCalcLevelDim(source->m_dims.x, p.levelOffset) : 0;
        const uint64_t sh =
            source->m_levels > p.levelOffset ? ImgCalcLevelDim(source->m_dims.y, p.levelOffset) : 0;
        // 64-bit extents of the rectangle after clipping to the source. A full blit (0 to
        // 0xFFFFFFFF) from an 8 x 8 source gives 8 x 8: an 8 x 8 destination needs no clearing, a
        // 16 x 16 one does.
        const uint64_t w = std::min<uint64_t>(p.x1, sw) - std::min<uint64_t>(p.x0, sw);
        const uint64_t h = std::min<uint64_t>(p.y1, sh) - std::min<uint64_t>(p.y0, sh);
        if (p.dx || p.dy || w < dest->m_dims.x || h < dest->m_dims.y)
            ZeroLevels(dest);
        newPixels = true;
    }
    AssertModifiable(dest);
    dest->RereadIfReleased();
    source->RereadIfReleased();
    ASSERTMSG(source->m_bits, "source.m_bits");
    ASSERTMSG(source->m_ready, "source.m_ready");
    if (!source->m_hasContent)
        return;
    const uint32_t offset = p.levelOffset;
    if (!dest->m_levels || source->m_levels <= offset) {
        LogWrite(LOG_ERROR, "ProcessBlt(): Level offset beyond available level data");
        return;
    }
    const uint32_t w = std::max(dest->m_dims.x, 1u), h = std::max(dest->m_dims.y, 1u);
    const uint32_t sw = ImgCalcLevelDim(source->m_dims.x, offset),
                   sh = ImgCalcLevelDim(source->m_dims.y, offset);
    // Clamping the position to the size keeps w - dx and h - dy below from wrapping. A position
    // past the edge leaves no room and ends in the empty-rectangle message.
    const uint32_t dx = std::min(p.dx, w), dy = std::min(p.dy, h);
    const uint32_t x0 = p.x0, y0 = p.y0;
    uint32_t x1 = std::min(p.x1, sw), y1 = std::min(p.y1, sh);
    // Clips to the room right of dx, in 64 bits because x0 + w can pass 32 bits. With w = 8, dx =
    // 6, x0 = 0 and x1 = 8, x1 becomes 2: two columns are written.
    x1 = uint32_t(std::min<uint64_t>(x1, uint64_t(x0) + w - dx));
    y1 = uint32_t(std::min<uint64_t>(y1, uint64_t(y0) + h - dy));
    if (x1 <= x0 || y1 <= y0) {
        LogWrite(LOG_ERROR, "ProcessBlt(): Rectangle entirely outside bounds");
        return;
    }
    // Levels both sides can supply. A 16 x 16 source with 5 levels at offset 1 offers 4, which
    // fills the whole chain of an 8 x 8 destination.
    const uint32_t n = std::min(source->m_levels - offset, dest->m_levels);
    uint32_t passes = 1;
    bool ok;
    // Equal sizes and an unclipped rectangle imply dx, dy, x0 and y0 are all 0, since any other
    // value would have shortened the rectangle. Whole levels can then be converted without
    // positions.
    if (w == sw && h == sh && x1 - x0 == sw && y1 - y0 == sh) {
        ok = ImgBltLevels(dest->m_bits, nullptr, dest->m_format, nullptr, source->m_bits + offset, nullptr,
                          source->m_format, nullptr, dest->m_dims, n, p.flags, &passes);
    } else {
        ok = ImgBlt(dest->m_bits, nullptr, dest->m_format, {dx, dy}, dest->m_dims, nullptr,
                    source->m_bits + offset, nullptr, source->m_format, {x0, y0, x1, y1}, {sw, sh}, nullptr,
                    n, p.flags, &passes);
    }
    // Destination levels the source had no counterpart for are generated, so that no level keeps
    // texels from before the blit.
    if (ok && n < dest->m_levels)
        ImgMipGenerate(dest->m_bits, dest->m_format, dest->m_dims, nullptr, n, dest->m_levels);
    if (ok && passes > 1)
        GrPerfWarnConversion(__FILE__, __LINE__, "ProcessBlt()", dest->m_format, source->m_format, p.flags);
    if (newPixels) {
        dest->MarkChanged();
    } else if (offset == 0) {
        // The dirty rectangle is in destination texels: a 4 x 4 piece put at 4, 4 gives {4, 4, 8,
        // 8}.
        const uint32_t rect[4] = {dx, dy, dx + x1 - x0, dy + y1 - y0};
        dest->MarkDirty(rect);
    } else {
        dest->MarkDirtyAll();
    }
    // Only blending is charged. The size tested is the source's level 0 even when a smaller level
    // was read, so a 128 x 128 source costs 10 at every offset.
    if (p.flags & GR_BLT_ALPHA_BLEND)
        s_units += source->m_dims.x <= 64 && source->m_dims.y <= 64 ? 1 : 10;
}

// Makes target a copy of source, taking over its format and size; what target held before is
// freed. A source without texels leaves the target blank but ready.
void ProcessCopy(CGrTexture2dData* target, CGrTexture2dData* source) {
    AssertModifiable(target);
    ImgMemFree(target->m_bits);
    target->m_bits = nullptr;
    target->m_format = source->m_format;
    target->m_dims = source->m_dims;
    // The level count follows the target's own flag, not the source's count: a 16 x 16 source with
    // a single level still gives a mipped target 5 levels, the other 4 generated below.
    target->m_levels = (target->m_flags & GR_TEXTURE_NO_MIP_LEVELS) ? 1 : ImgCalcLevelCount(source->m_dims);
    target->m_hasContent = source->m_hasContent;
    source->RereadIfReleased();
    if (source->m_bits) {
        target->m_bits = ImgMemAlloc(target->m_format, target->m_dims, target->m_levels, nullptr);
        const uint32_t n = std::min(target->m_levels, source->m_levels);
        ImgBltLevels(target->m_bits, nullptr, target->m_format, nullptr, source->m_bits, nullptr,
                     source->m_format, nullptr, target->m_dims, n, 0, nullptr);
        if (n < target->m_levels)
            ImgMipGenerate(target->m_bits, target->m_format, target->m_dims, nullptr, n, target->m_levels);
    }
    // A clone waiting for its copy is not ready, which holds back the records queued behind the
    // copy; from here on they can run.
    target->m_ready = true;
    target->MarkChanged();
}

void ProcessRemoveLevel(CGrTexture2dData* data, uint32_t update) {
    if (!data->m_hasContent)
        return;
    AssertModifiable(data);
    data->RereadIfReleased();
    const Coord2u block = ImgFmtGetBlockDims(data->m_format);
    // The largest level goes, so 16 x 16 with 5 levels becomes 8 x 8 with 4. It is refused for a
    // single level, or once either side equals one block of the format.
    if (data->m_levels > 1 && data->m_dims.x != block.x && data->m_dims.y != block.y) {
        data->m_levels -= 1;
        data->m_dims = {std::max(data->m_dims.x >> 1, 1u), std::max(data->m_dims.y >> 1, 1u)};
        if (data->m_bits)
            data->m_bits = ImgMemSetLevelCount(data->m_bits, data->m_format, data->m_dims, data->m_levels);
        if (update)
            data->MarkChanged();
    } else {
        LogWrite(LOG_ERROR, "ProcessRemoveLevel(): Attempted to remove last level");
    }
}

void ProcessUnpack(CGrTexture2dData* data, uint32_t variant) {
    if (!data->m_hasContent)
        return;
    AssertModifiable(data);
    data->RereadIfReleased();
    // Charged before the texels are looked at, so a blank texture costs a unit as well.
    ++s_units;
    if (!data->m_bits)
        return;
    ImgUnpackAlpha(data->m_bits, data->m_format, data->m_dims, data->m_levels, variant);
    data->MarkDirtyAll();
}

// Runs the operation only; unlinking and freeing the record is left to Drop. Both parties must be
// ready, except the target of a copy.
void Perform(CGrTextureMod* record) {
    CGrTexture2dData* target = record->m_linkTarget.data;
    switch (record->m_modType) {
        case MOD_ADJUST:
            ProcessAdjust(target, record->m_params.adjust);
            break;
        case MOD_BLT:
            ProcessBlt(target, record->m_heldSource, *record);
            break;
        case MOD_COPY:
            ProcessCopy(target, record->m_heldSource);
            break;
        case MOD_REMOVE_LEVEL:
            ProcessRemoveLevel(target, record->m_params.update);
            break;
        case MOD_UNPACK:
            ProcessUnpack(target, record->m_params.variant);
            break;
        default:
            FATAL("No valid case for switch variable 'm_modType'");
    }
}

// The other data of a record as seen from data: the source when data is
// the target, else the target.
CGrTexture2dData* OtherParty(CGrTextureMod* record, const CGrTexture2dData* data) {
    return record->m_linkTarget.data == data ? record->m_linkSource.data : record->m_linkTarget.data;
}

// True when the other party allows the record to run: it must head that queue too, so that earlier
// work there is done first. The other must also be ready, unless it is the copy's target, which
// only the copy makes ready.
bool CanRun(CGrTextureMod* record, CGrTexture2dData* other) {
    if (!other)
        return true;
    if (other->m_modHead != record)
        return false;
    return other->m_ready || (record->m_modType == MOD_COPY && record->m_linkTarget.data == other);
}

// ---------------------------------------------------------------------------
// Entry points

CGrTexture* LookupModifiable(HGrTexture texture, const char nullText[], const char typeText[]) {
    CGrTexture* object = GrTextureLookup(texture);
    ASSERTMSG(object, nullText);
    ASSERTMSG(object->m_data->GetType() == DDI_TEXTURE_2D, typeText);
    return object;
}

// Resolves a handle to a data that can be changed without affecting other textures. m_data is read
// after GrTextureMakeExclusive, so a data put in place by that call is the one used.
CGrTexture2dData* PrepareTarget(HGrTexture texture) {
    CGrTexture* object =
        LookupModifiable(texture, "texturePtr", "IGrTextureGetType(texturePtr) == DDI_TEXTURE_2D");
    GrTextureMakeExclusive(object);
    auto* data = static_cast<CGrTexture2dData*>(object->m_data);
    ASSERTMSG(data->GetFlags() & GR_TEXTURE_ENABLE_MODIFICATION,
              "data.GetFlags() & GR_TEXTURE_ENABLE_MODIFICATION");
    return data;
}

// Only an idle data may be changed on the spot; otherwise the new operation would overtake records
// that were asked for earlier.
bool Idle(const CGrTexture2dData* data) {
    return !data->m_modHead && data->m_ready;
}

}  // namespace

// Runs the data's records from the head until the queue is empty, a record cannot run or, without
// block, the budget is spent. With block the budget is ignored and a pending file of the other
// party is loaded on the spot.
void GrTextureModRunQueue(CGrTexture2dData* data, bool block) {
    CGrTextureMod* head = data->m_modHead;
    if (!head)
        return;
    if (!data->m_ready && !(head->m_modType == MOD_COPY && head->m_linkTarget.data == data))
        return;
    if (!block && !UnderBudget())
        return;
    // Held for the whole loop: dropping a record can release the last other reference to this
    // data, when it is the source of a blit whose texture was closed.
    GrIdObjectAddRef(data);
    while (CGrTextureMod* record = data->m_modHead) {
        if (!block && !UnderBudget())
            break;
        CGrTexture2dData* other = OtherParty(record, data);
        if (!CanRun(record, other)) {
            // Only a file still to be loaded can be helped by blocking. In every other case the
            // record has to wait, and so does everything behind it.
            if (!(block && other->m_file && !other->m_ready && GrTextureFileIsPending(other->m_file)))
                break;
            // Loading the other's file runs the other's queue, which may run
            // and free this record and let go of the other's last reference
            // (a source closed right after the blit): look at the queue afresh.
            GrIdObjectAddRef(other);
            GrTextureFileLoad(other->m_file, true, nullptr);
            // A file record that is gone counts as loaded, since running the other's queue may
            // have detached it. If it is still pending, stopping here avoids an endless loop.
            const bool loaded = !other->m_file || !GrTextureFileIsPending(other->m_file);
            GrIdObjectRelease(other);
            if (!loaded)
                break;
            continue;
        }
        // Drop gives up the record's own reference to the source, yet other is used again after
        // it.
        if (other)
            GrIdObjectAddRef(other);
        ASSERTMSG(record->m_linkTarget.data->m_modHead == record, "m_linkTarget.data->m_modHead == this");
        ASSERTMSG(!record->m_linkSource.data || record->m_linkSource.data->m_modHead == record,
                  "!m_linkSource.data || (m_linkSource.data->m_modHead == this)");
        Perform(record);
        Drop(record);
        if (other) {
            // The record just dropped may have been all that held up the other queue, so that one
            // continues at once under the same block rule.
            GrTextureModRunQueue(other, block);
            GrIdObjectRelease(other);
        }
    }
    GrIdObjectRelease(data);
}

// Works from the tail and drops records that target this data, and those that only read it for a
// target without owners. It stops at the first record whose result is still wanted, or that is not
// the last in its target's queue.
void GrTextureModDiscardUnowned(CGrTexture2dData* data) {
    // The droppable records form a tail of the queue; looking at the tail
    // afresh after each drop stays right when a drop frees other data.
    while (CGrTextureMod* record = data->m_modTail) {
        if (record->m_linkTarget.data != data) {
            CGrTexture2dData* target = record->m_linkTarget.data;
            if (target->m_modTail != record || target->m_ownerCount)
                break;
        }
        Drop(record);
    }
}

void GrTextureModDiscardAll(CGrTexture2dData* data) {
    while (CGrTextureMod* record = data->m_modHead)
        Drop(record);
}

// The 2-D data's slots that belong to the queue.

CGrTextureData* CGrTexture2dData::Clone(uint32_t flags) {
    ASSERTMSG(!(m_flags & DDI_TEXTURE_TRANSFER_DEVICE), "!(m_flags & DDI_TEXTURE_TRANSFER_DEVICE)");
    auto* clone = new CGrTexture2dData(flags);
    clone->m_hasContent = m_hasContent;
    if (Idle(this)) {
        ProcessCopy(clone, this);
    } else {
        Queue(MOD_COPY, clone, this);
        clone->MarkChanged();
    }
    return clone;
}

// Cuts the tie to the file so that the data can be changed in place; false when more than one
// owner shares it.
bool CGrTexture2dData::Detach() {
    if (m_ownerCount > 1)
        return false;
    if (m_file) {
        if (GrTextureFileIsPending(m_file)) {
            // A pending record leaves the table but is kept, with m_file still set, because the
            // loader needs it to deliver the image.
            GrTextureFileForget(m_file);
        } else {
            GrTextureFileDestroy(m_file);
            m_file = nullptr;
        }
    }
    return true;
}

// Applied at once if the data is idle and budget is left, else queued. Once one call is queued the
// data is no longer idle, so later calls queue behind it and the order holds.
void GrTextureAdjustColors(HGrTexture texture, float brightness, float contrast, float hue, float saturation,
                           float lightness) {
    CGrTexture2dData* data = PrepareTarget(texture);
    const float p[5] = {brightness, contrast, hue, saturation, lightness};
    if (Idle(data) && UnderBudget()) {
        ProcessAdjust(data, p);
        return;
    }
    CGrTextureMod* record = Queue(MOD_ADJUST, data, nullptr);
    std::copy(p, p + 5, record->m_params.adjust);
    data->MarkChanged();
}

void GrTextureBlt(HGrTexture dest, Coord2u destPos, HGrTexture source, const uint32_t sourceRect[4],
                  uint32_t levelOffset, uint32_t flags) {
    CGrTexture* destObject =
        LookupModifiable(dest, "destPtr", "IGrTextureGetType(destPtr) == DDI_TEXTURE_2D");
    CGrTexture* sourceObject =
        LookupModifiable(source, "sourcePtr", "IGrTextureGetType(sourcePtr) == DDI_TEXTURE_2D");
    ASSERTMSG(destObject != sourceObject, "target != source");
    GrTextureMakeExclusive(destObject);
    auto* target = static_cast<CGrTexture2dData*>(destObject->m_data);
    auto* from = static_cast<CGrTexture2dData*>(sourceObject->m_data);
    ASSERTMSG(target->GetFlags() & GR_TEXTURE_ENABLE_MODIFICATION,
              "destData.GetFlags() & GR_TEXTURE_ENABLE_MODIFICATION");
    // A local carrier for the parameters. It is never linked into a queue, and ProcessBlt reads
    // only its m_params.
    CGrTextureMod record;
    record.m_modType = MOD_BLT;
    record.m_params.blt = {destPos.x,     destPos.y,     sourceRect[0], sourceRect[1],
                           sourceRect[2], sourceRect[3], levelOffset,   flags};
    if (Idle(target) && Idle(from) && UnderBudget()) {
        ProcessBlt(target, from, record);
        return;
    }
    CGrTextureMod* queued = Queue(MOD_BLT, target, from);
    // Only the parameters are copied: assigning the whole record would wipe the links and the held
    // source that Queue has set.
    queued->m_params = record.m_params;
    target->MarkChanged();
}

void GrTextureBltFull(HGrTexture dest, Coord2u destPos, HGrTexture source, uint32_t flags) {
    // The far corner is deliberately too large; ProcessBlt cuts it to the source's size, which may
    // not be known while its file is loading.
    const uint32_t rect[4] = {0, 0, 0xFFFFFFFF, 0xFFFFFFFF};
    GrTextureBlt(dest, destPos, source, rect, 0, flags);
}

void GrTextureRemoveLevel(HGrTexture texture, uint32_t update) {
    CGrTexture2dData* data = PrepareTarget(texture);
    // No budget test here, unlike the other operations, as removing a level costs no units.
    if (Idle(data)) {
        ProcessRemoveLevel(data, update);
        return;
    }
    Queue(MOD_REMOVE_LEVEL, data, nullptr)->m_params.update = update;
    data->MarkChanged();
}

void GrTextureUnpack(HGrTexture texture, uint32_t variant) {
    CGrTexture2dData* data = PrepareTarget(texture);
    if (Idle(data) && UnderBudget()) {
        ProcessUnpack(data, variant);
        return;
    }
    Queue(MOD_UNPACK, data, nullptr)->m_params.variant = variant;
    data->MarkChanged();
}

void GrTextureSetModificationBudget(bool limited) {
    s_budget = limited ? TEXTURE_MOD_BUDGET : TEXTURE_MOD_UNLIMITED;
}

// Has to run each frame: once the units reach a limited budget, non-blocking work stays stopped
// until they are reset here.
void GrTextureBeginFrame() {
    s_units = 0;
}

// Loads files first, so that records waiting for an image can run in the same frame, then gives
// each listed data a turn until the budget is spent.
void GrTextureUpdate() {
    GrTextureLoadFiles();
    TList<CGrTexture2dData>& pending = PendingList();
    // Uses the same link as the pending list, so a data is in one list or the other. Setting
    // blocked data aside lets the loop reach the next head and come to an end.
    TList<CGrTexture2dData> blocked(LINK_OFFSET(CGrTexture2dData, m_pendingLink));
    while (CGrTexture2dData* data = pending.Head()) {
        GrTextureModRunQueue(data, false);
        if (!UnderBudget())
            break;
        // Still at the head means records are left over; a finished data has unlinked itself. Only
        // the pointer is compared, as the data may have been freed by the run.
        if (pending.Head() == data)
            blocked.LinkTail(data);
    }
    // What could not finish is tried first next frame.
    while (CGrTexture2dData* data = blocked.Tail())
        pending.LinkHead(data);
}

uint32_t GrTextureModGetUnits() {
    return s_units;
}

// Counts data, not records: one waiting blit counts twice, for its source and its target, while
// three adjusts of one texture count once.
uint32_t GrTextureModPendingCount() {
    uint32_t count = 0;
    TList<CGrTexture2dData>& pending = PendingList();
    for (CGrTexture2dData* data = pending.Head(); data; data = pending.Next(data))
        ++count;
    return count;
}
