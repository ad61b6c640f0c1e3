/*
 * Keeps the list of live fonts, brings their character ranges into memory when a glyph is looked
 * up, and derives shades, kerning profiles and spacing from the loaded glyphs. A lookup goes
 * through FntFontFindGlyph to BringIn, which reads the range file at once or, with a download
 * function installed, polls for it frame by frame. Either way FntFontLoadRangeData parses the
 * bytes and marks the font dirty, and FntFontUpdateMetrics must run before its derived values are
 * used. Frame time, counters and the sheet set are shared by the fonts, and GrFontFrameUpdate
 * advances the time that range ageing and polling go by.
 */
#include "Engine/Gr/Font/FntFont.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"
#include "Engine/Gr/Font/FntBuiltin.h"
#include "Engine/Gr/Font/FntColor.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrPerf.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t GR_PERF_FONT_SHEETS = 3;

// Held through pointers that are never freed, so that fonts and sheets
// still alive at exit stay reachable rather than dangling from destroyed
// statics.
std::vector<CGrFont*>& s_fonts = *new std::vector<CGrFont*>;  // every live font
uint32_t s_nextFontId = 1;
// Clock reading of the last frame update, in milliseconds; 0 means it has not been read yet. Range
// stamps are taken from it, so lookups within one frame share a stamp.
uint32_t s_frameTime;
uint32_t (*s_clock)() = TimeGetMs;
uint32_t s_modelsThisFrame;
GrFontDownloadFunc s_downloadFunc;
uint32_t s_streamedRanges;
// Counts lookups, not ranges: ten characters looked up in one missing range add ten.
uint32_t s_waitingLookups;

// The sheet set, shared by every font and destroyed with the last.
std::vector<CIGrRectangleSheet*>& s_sheets = *new std::vector<CIGrRectangleSheet*>;
// One reference per live font.
uint32_t s_sheetSetRefs;

void FrameStep() {
    GrFontFrameUpdate();
}

void AgeRampsStep() {
    FntColorAgeRamps(false);
}

void FreeRamps() {
    FntColorAgeRamps(true);
}

// The first font installs the device hooks. SheetSetRelease leaves them in place, so the frame
// steps also run while no font is alive and must cope with an empty font list.
void SheetSetAddRef() {
    if (!s_sheetSetRefs++) {
        GrDevHooks* hooks = GrDevGetHooks();
        hooks->frameSteps[GR_FRAME_STEP_FONTS] = FrameStep;
        hooks->frameSteps[GR_FRAME_STEP_COLOR_RAMPS] = AgeRampsStep;
        hooks->freeColorRamps = FreeRamps;
    }
}

void SheetSetRelease() {
    ASSERT(s_sheetSetRefs);
    if (--s_sheetSetRefs)
        return;
    for (CIGrRectangleSheet* sheet : s_sheets)
        IGrTextureSheetDestroy(sheet);
    s_sheets.clear();
}

HGrFont NewHandle(CGrFont* font) {
    return HandleFromRec<HGrFont>(HandleCreate(font, "HGrFont", GR_KEY_FONT));
}

CGrFont* NewFont(uint32_t descFlags, const GrFontMetrics& metrics) {
    ASSERT(PropIsInteractive());
    CGrFont* font = new CGrFont;
    font->m_id = s_nextFontId++;
    font->m_metrics = metrics;
    font->m_descFlags = descFlags;
    s_fonts.push_back(font);
    SheetSetAddRef();
    // Ranges added before the first frame update are stamped with this time. Left at 0, the stamps
    // would make them look unused for as long as the clock has been running.
    if (!s_frameTime)
        s_frameTime = s_clock();
    return font;
}

// Hashes a glyph by the low bits of its character. An entry whose ch is 0 counts as an empty slot,
// so character 0 can never be looked up. The plain kerning profile set here holds until
// FntFontUpdateMetrics replaces it.
void AddGlyph(FntRange* range, uint32_t rangeIndex, uint32_t ch, uint32_t offset,
              const FntGlyphHeader& header) {
    FntGlyphEntry entry{};
    entry.offset = offset;
    entry.range = rangeIndex;
    entry.ch = uint16_t(ch);
    entry.top = uint16_t(std::min<uint32_t>(header.top, 0xFFFF));
    entry.width = uint16_t(header.width);
    entry.height = uint16_t(header.height);
    FntKernProfilePlain(header.width, &entry.profile);
    FntGlyphEntry& slot = range->glyphs[ch & range->mask];
    if (!slot.ch) {
        slot = entry;
        return;
    }
    // The newcomer takes its slot; the occupant moves to the end and heads
    // the slot's chain.
    const FntGlyphEntry moved = slot;
    range->glyphs.push_back(moved);
    entry.next = uint32_t(range->glyphs.size() - 1);
    // Indexes the table again because push_back may have reallocated it and left slot dangling.
    // The moved occupant keeps its own next, so the rest of the chain stays linked.
    range->glyphs[ch & range->mask] = entry;
}

// Copies an open range file's content and closes it.
void TakeRangeFile(HFile file, std::vector<uint8_t>* bytes) {
    uint32_t size = 0;
    const void* data = FileLockData(file, &size);
    const uint8_t* begin = static_cast<const uint8_t*>(data);
    bytes->assign(begin, begin + (data ? size : 0));
    FileUnlockData(file, data);
    HandleClose(HandleRecOf(file));
}

// Failure is final: BringIn retries only ranges that are not loaded or evicted.
void FailRange(FntRange& range) {
    LogWrite(LOG_ERROR, "Failed to load font range 0x%x - 0x%x", range.first, range.end);
    range.state = FNT_RANGE_FAILED;
}

// A range file named by file id, while a download function is installed,
// may still be on its way: missing, it is asked for once and looked for
// again on later frames; open but still being read, it is checked again on
// later frames. Nothing here waits.
void BringInStreamed(CGrFont* font, uint32_t index, uint32_t fileId) {
    FntRange& range = font->m_ranges[index];
    // At most one attempt per frame, however many characters of the range are looked up.
    if (range.tried && range.triedAt == s_frameTime)
        return;
    range.tried = true;
    range.triedAt = s_frameTime;
    if (!range.pending) {
        uint32_t error = 0;
        range.pending = FileOpen(range.path.c_str(), FILE_OPEN_READ, &error);
        if (!range.pending) {
            // Only a missing file is worth waiting for; other open errors fail the range for good.
            // When the download function returns false, requested stays false and it is asked
            // again on the next attempt.
            if (error != FILE_ERROR_NOT_FOUND)
                FailRange(range);
            else if (!range.requested)
                range.requested = s_downloadFunc(fileId);
            return;
        }
    }
    // The open handle stays in pending, so the next attempt continues with the same file.
    if (!FileIsReady(range.pending))
        return;
    std::vector<uint8_t> bytes;
    TakeRangeFile(range.pending, &bytes);
    // TakeRangeFile has closed the handle, so it is forgotten here or the font's destructor would
    // close it a second time.
    range.pending = nullptr;
    // GrFontFrameUpdate polls ranges that have tried set. Clearing it keeps a range that is
    // evicted later from being reloaded before some text wants it again.
    range.tried = false;
    if (FntFontLoadRangeData(font, index, bytes.data(), bytes.size()))
        ++s_streamedRanges;
}

void BringIn(CGrFont* font, uint32_t index) {
    FntRange& range = font->m_ranges[index];
    if (range.state == FNT_RANGE_NOT_LOADED || range.state == FNT_RANGE_EVICTED) {
        const uint32_t fileId = FileIdFromPath(range.path.c_str());
        if (s_downloadFunc && fileId) {
            BringInStreamed(font, index, fileId);
            // Checked after the attempt, since the range may just have arrived or failed, and then
            // nothing is waiting.
            if (range.state == FNT_RANGE_NOT_LOADED || range.state == FNT_RANGE_EVICTED)
                ++s_waitingLookups;
        } else {
            uint32_t error = 0;
            HFile file = FileOpen(range.path.c_str(), FILE_OPEN_READ, &error);
            std::vector<uint8_t> bytes;
            if (!file) {
                FailRange(range);
            } else {
                TakeRangeFile(file, &bytes);
                FntFontLoadRangeData(font, index, bytes.data(), bytes.size());
            }
        }
    }
    range.lastUse = s_frameTime;
}

}  // namespace

// Builds the glyph table from records that follow one another without an index, the first
// belonging to character first. A file may hold fewer records than the range has characters; the
// rest stay empty slots and are drawn as missing. An empty file therefore parses successfully.
bool FntRangeParse(FntRange* range) {
    range->glyphs.clear();
    const uint32_t span = range->end > range->first ? range->end - range->first : 0;
    // The table size is a power of two above the span, so consecutive characters get distinct
    // slots. For 32 to 127, span is 95, the table has 128 slots and the mask is 127. An empty or
    // reversed range gets one slot.
    range->mask = std::max(1u, FntPow2AtLeast(span + 1)) - 1;
    range->glyphs.assign(size_t(range->mask) + 1, FntGlyphEntry{});
    size_t offset = 0;
    uint32_t ch = range->first;
    while (offset < range->size) {
        if (ch >= range->end)
            return false;  // more records than characters
        FntGlyphHeader header;
        const size_t bytes = FntGlyphMeasure(range->bytes + offset, range->size - offset, &header);
        // Zero means that no record could be measured here; going on would also never advance the
        // offset.
        if (!bytes)
            return false;
        AddGlyph(range, 0, ch, uint32_t(offset), header);
        offset += bytes;
        ++ch;
    }
    return true;
}

// Copies the data, so the caller may free its own at once. Glyph entries hold offsets into
// range.bytes, which must go on pointing into range.data while the range is loaded.
bool FntFontLoadRangeData(CGrFont* font, uint32_t index, const uint8_t* data, size_t bytes) {
    FntRange& range = font->m_ranges[index];
    range.data.assign(data, data + bytes);
    range.bytes = range.data.data();
    range.size = range.data.size();
    if (!FntRangeParse(&range)) {
        // A damaged download: its characters are drawn as missing.
        LogWrite(LOG_ERROR, "Font range 0x%x - 0x%x is malformed", range.first, range.end);
        range.data = {};
        range.glyphs = {};
        range.bytes = nullptr;
        range.size = 0;
        range.state = FNT_RANGE_FAILED;
        return false;
    }
    // FntRangeParse does not know the range's place in the font and stores 0.
    for (FntGlyphEntry& glyph : range.glyphs)
        glyph.range = index;
    range.state = FNT_RANGE_LOADED;
    // The new glyphs can shift the font-wide shades, so profiles of ranges loaded earlier are
    // recomputed too.
    font->m_dirty = true;
    return true;
}

CGrFont::~CGrFont() {
    for (FntRange& range : m_ranges) {
        if (range.pending)
            HandleClose(HandleRecOf(range.pending));
    }
    FntColorAgeRamps(true);
    SheetSetRelease();
    // Relies on the font being in the list, which NewFont sees to.
    s_fonts.erase(std::find(s_fonts.begin(), s_fonts.end(), this));
    ASSERT(!m_refCount);
}

CGrFont* FntFontFrom(HGrFont font) {
    CGrFont* object = static_cast<CGrFont*>(HandleLookup(HandleRecOf(font), GR_KEY_FONT));
    ASSERTMSG(object, "fontPtr");
    return object;
}

void GrFontSetDownloadFunc(GrFontDownloadFunc func) {
    s_downloadFunc = func;
}

uint32_t GrFontGetStreamedRanges() {
    return s_streamedRanges;
}

uint32_t GrFontGetWaitingLookups() {
    return s_waitingLookups;
}

uint32_t FntFontFrameTime() {
    return s_frameTime;
}

// Spacing and space width are derived in both cases; derive adds the remaining FNT_DERIVE_ALL
// flags, such as those for the shades.
HGrFont GrFontCreate(bool derive, const GrFontMetrics& metrics) {
    return NewHandle(NewFont(derive ? FNT_DERIVE_ALL : FNT_DERIVE_SPACING | FNT_DERIVE_SPACE_WIDTH, metrics));
}

HGrFont GrFontCreateBuiltin() {
    CGrFont* font = NewFont(FNT_DERIVE_SPACING | FNT_DERIVE_SPACE_WIDTH,
                            {FNT_BUILTIN_MAX_WIDTH, FNT_BUILTIN_CELL_HEIGHT});
    FntRange range;
    // This state keeps BringIn from looking for a file and GrFontFlushRanges from dropping the
    // glyphs, which lie in static data.
    range.state = FNT_RANGE_BUILTIN;
    range.first = FNT_BUILTIN_FIRST;
    range.end = FNT_BUILTIN_END;
    range.bytes = kFntBuiltinGlyphs;
    range.size = kFntBuiltinGlyphBytes;
    range.lastUse = s_frameTime;
    ASSERTMSG(FntRangeParse(&range), "index <= sourceBytes");
    font->m_ranges.push_back(std::move(range));
    return NewHandle(font);
}

void GrFontClose(HGrFont font) {
    HandleClose(HandleRecOf(font));
}

void GrFontAddRange(HGrFont font, uint32_t first, uint32_t end, const char16_t path[]) {
    CGrFont* object = FntFontFrom(font);
    FntRange range;
    range.state = FNT_RANGE_NOT_LOADED;
    range.path = path ? path : u"";
    range.first = first & 0xFFFF;
    range.end = std::min<uint32_t>(end, 0x10000);
    range.lastUse = s_frameTime;
    object->m_ranges.push_back(std::move(range));
    // Forgets the two remembered ranges, so the next lookup searches from the start of the list,
    // where the earliest added range wins an overlap.
    object->m_rangeA = object->m_rangeB = -1;
}

GrFontMetrics GrFontGetMetrics(HGrFont font) {
    CGrFont* object = static_cast<CGrFont*>(HandleLookup(HandleRecOf(font), GR_KEY_FONT));
    ASSERTMSG(object, "fontPtr");
    return object ? object->m_metrics : GrFontMetrics{0, 0};
}

// Remembers the last two ranges used, so text alternating between two scripts avoids the search.
// With A = 0, a character of range 1 makes A = 1 and B = 0; the next one of range 0 just swaps
// them. Null means a space or a missing glyph, and record is then left untouched. The results
// point into the range's data and die when it is evicted.
const FntGlyphEntry* FntFontFindGlyph(CGrFont* font, uint32_t ch, const uint8_t** record) {
    if (ch == 32)
        return nullptr;
    auto inRange = [&](int index) {
        return index >= 0 && ch >= font->m_ranges[size_t(index)].first &&
               ch < font->m_ranges[size_t(index)].end;
    };
    int index;
    if (inRange(font->m_rangeA)) {
        index = font->m_rangeA;
    } else if (inRange(font->m_rangeB)) {
        std::swap(font->m_rangeA, font->m_rangeB);
        index = font->m_rangeA;
    } else {
        index = -1;
        for (size_t i = 0; i < font->m_ranges.size(); ++i) {
            if (inRange(int(i))) {
                index = int(i);
                break;
            }
        }
        if (index < 0)
            return nullptr;
        font->m_rangeB = font->m_rangeA;
        font->m_rangeA = index;
    }
    BringIn(font, uint32_t(index));
    const FntRange& range = font->m_ranges[size_t(index)];
    // Ranges still on their way, failed or evicted have no table.
    if (range.glyphs.empty())
        return nullptr;
    const FntGlyphEntry* entry = &range.glyphs[ch & range.mask];
    while (entry->ch && entry->ch != ch) {
        // 0 can end a chain because chained entries sit behind the slots and never have index 0.
        if (!entry->next)
            return nullptr;
        entry = &range.glyphs[entry->next];
    }
    if (!entry->ch)
        return nullptr;
    *record = range.bytes + entry->offset;
    return entry;
}

void FntFontUpdateMetrics(CGrFont* font) {
    if (!font->m_dirty)
        return;
    font->m_dirty = false;
    const uint32_t flags = font->m_descFlags;
    uint8_t* t = font->m_shade;
    if (flags & (FNT_DERIVE_T0 | FNT_DERIVE_T1 | FNT_DERIVE_T2 | FNT_DERIVE_T3)) {
        // The starting values are the extremes: t[2] is lowered to the smallest result of the
        // ranges, t[1] and t[3] are raised to the largest.
        if (flags & FNT_DERIVE_T2)
            t[2] = 255;
        if (flags & FNT_DERIVE_T1)
            t[1] = 0;
        if (flags & FNT_DERIVE_T3)
            t[3] = 0;
        for (const FntRange& range : font->m_ranges) {
            if (range.glyphs.empty())
                continue;
            uint32_t counts[256] = {};
            FntHistogramAdd(range.bytes, range.size, counts);
            if (flags & FNT_DERIVE_T2)
                t[2] = uint8_t(
                    std::min<uint32_t>(t[2], FntMode(counts, FntPercentile(counts, 1, 254, 50), 254)));
            // Levels next to t[2], kept within 1 to 255 when t[2] is: 200 gives 199 and 201, while
            // 255 gives 254 and 255. They depend on t[2], so it has to be updated for this range
            // first.
            const uint32_t lo = t[2] > 1 ? t[2] - 1u : t[2];
            const uint32_t hi = t[2] < 255 ? t[2] + 1u : t[2];
            if (flags & FNT_DERIVE_T0)
                t[0] = 0;
            if (flags & FNT_DERIVE_T1)
                t[1] = uint8_t(std::max<uint32_t>(t[1], FntPercentile(counts, 1, lo, 90)));
            if (flags & FNT_DERIVE_T3)
                t[3] = uint8_t(std::max<uint32_t>(t[3], FntPercentile(counts, hi, 255, 95)));
        }
    }
    // Taken before t[1] is raised to at least t[0] below; shades 0 and 40 give 20.
    const uint32_t threshold = (t[1] + t[0]) / 2;
    t[1] = std::max(t[0], t[1]);
    t[3] = std::max(t[2], t[3]);
    for (FntRange& range : font->m_ranges) {
        for (FntGlyphEntry& glyph : range.glyphs) {
            if (!glyph.ch)
                continue;
            const uint32_t ch = glyph.ch;
            // Takes 65 to 90, 97 to 122 and 192 to 383. Other characters keep a plain profile made
            // from their width alone.
            const bool latinLetter =
                ch >= 65 && ch <= 383 && !(ch >= 91 && ch <= 96) && !(ch >= 123 && ch <= 191);
            if (latinLetter)
                FntKernProfileCompute(range.bytes + glyph.offset, range.size - glyph.offset,
                                      font->m_metrics.cellHeight, threshold, &glyph.profile);
            else
                FntKernProfilePlain(glyph.width, &glyph.profile);
        }
    }
    const uint32_t height = font->m_metrics.cellHeight;
    // Both divisions round up: a cell height of 25 gives a spacing of 2 and a space width of 7.
    if (flags & FNT_DERIVE_SPACING)
        font->m_spacing = (height + 23) / 24;
    if (flags & FNT_DERIVE_SPACE_WIDTH)
        font->m_spaceWidth = (height + 3) / 4;
}

void GrFontFlushRanges() {
    for (CGrFont* font : s_fonts) {
        for (FntRange& range : font->m_ranges) {
            // The unsigned difference stays right when the clock wraps: last use 0xFFFFFF00 and
            // now 0x100 make 512 ms. The path is kept, so a later lookup can load the range again.
            if (range.state == FNT_RANGE_LOADED && s_frameTime - range.lastUse > GR_FONT_FLUSH_MS) {
                range.glyphs = {};
                range.data = {};
                range.bytes = nullptr;
                range.size = 0;
                range.state = FNT_RANGE_EVICTED;
            }
        }
    }
}

void GrFontFrameUpdate() {
    GrPerfAdd(GR_PERF_FONT_SHEETS, uint32_t(s_sheets.size()));
    s_modelsThisFrame = 0;
    // Has to come before the polling below, since BringInStreamed skips ranges already tried at
    // the current frame time.
    s_frameTime = s_clock();
    // Ranges some text wanted while their files were on their way are
    // looked for every frame, since that text is not laid out again until
    // one of them arrives.
    if (!s_downloadFunc)
        return;
    for (CGrFont* font : s_fonts) {
        for (uint32_t index = 0; index < font->m_ranges.size(); ++index) {
            const FntRange& range = font->m_ranges[index];
            if (range.tried && (range.state == FNT_RANGE_NOT_LOADED || range.state == FNT_RANGE_EVICTED))
                BringInStreamed(font, index, FileIdFromPath(range.path.c_str()));
        }
    }
}

// Takes effect at the next reading of the clock; stamps already given to ranges are not converted.
void GrFontSetClock(uint32_t (*msClock)()) {
    s_clock = msClock ? msClock : TimeGetMs;
}

uint32_t GrFontSheetCount() {
    return uint32_t(s_sheets.size());
}

CIGrRectangleSheet* GrFontGetSheet(uint32_t index) {
    return index < s_sheets.size() ? s_sheets[index] : nullptr;
}

uint32_t GrFontModelsBuiltThisFrame() {
    return s_modelsThisFrame;
}

// Shared with the model builder.
std::vector<CIGrRectangleSheet*>& FntFontSheets() {
    // Returned by reference, so sheets added by the caller join the shared set and are destroyed
    // with the last font.
    return s_sheets;
}

void FntFontCountModel() {
    ++s_modelsThisFrame;
}
