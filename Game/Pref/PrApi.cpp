// The current preferences, their accessors, clamps, broadcasts and the
// dirty bookkeeping that schedules each location's flush.
#include "Game/Pref/PrConst.h"
#include "Game/Pref/PrInt.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Engine/Event/Event.h"
#include "Game/Param/Param.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Remembers, for a mapped value, the number its record holds when that differs from the client's
// number. StoreValue maintains the entries and PrefGetRecordValue reads them; a key without an
// entry has the same number on both sides.
struct Override {
    uint32_t key;
    uint32_t recordValue;
};
constexpr unsigned kMaxOverrides = 8;  // one per mapped value at most

// Milliseconds from the first unsaved change to the flush, indexed by volatility: 0 for ordinary
// settings, 1 for window moves and visibility, which may change many times in a row.
const uint32_t s_delay[2] = {3000, 30000};

bool s_initialized;
PrefHooks s_hooks;
uint32_t s_defaultKeys[KEYS];
uint32_t s_flags[PREF_FLAGS];
uint32_t s_enumIndex[PREF_ENUMS];
uint32_t s_values[PREF_VALUES];
char16_t s_strings[PREF_STRINGS][PREF_STRING_CHARS];
PrefWindowState s_windows[PREF_WINDOWS];
uint32_t s_keys[KEYS];
Override s_overrides[kMaxOverrides];
unsigned s_overrideCount;

// One bit per location, at 1 << location. A set bit means that memory holds changes not yet
// flushed; PrefMarkDirty sets it and ClearPending removes it.
uint32_t s_dirtyFlags;
uint32_t s_startedFlags;
// Time of the first change since the last flush. Delays are measured from here, so later changes
// use up the same budget instead of starting a new one.
uint32_t s_firstChangeMs[PREF_LOCATION_COUNT];
// Delay last armed for each location, in milliseconds. -1 means none, and PrefMarkDirty relies on
// it turning into the largest unsigned number.
int32_t s_armedDelay[PREF_LOCATION_COUNT] = {-1, -1, -1};
uint32_t (*s_now)() = TimeGetMs;

void Broadcast(uint32_t msg, uint32_t pref, uintptr_t value) {
    if (s_hooks.broadcast)
        s_hooks.broadcast(msg, pref, value);
}

void AnnounceKeys() {
    if (s_hooks.setKeyRemapTable)
        s_hooks.setKeyRemapTable(s_keys);
}

// The live context, when the calling thread runs one.
bool InContext() {
    // The context pointer is tested before PropGet is asked for the event slot. Callers use the
    // result to skip timer work on threads that have no event context.
    PropContext* prop = PropContextGet();
    return prop && prop != PROP_CONTEXT_NONE && PropGet(PROP_SLOT_EVENT);
}

bool InPlayback() {
    // InContext comes first, so the playback query is made only where an event context exists.
    return InContext() && EventContextIsPlayback();
}

void FlushTimer(const EventInfo&, const EventTimerData& data) {
    PrefFlush(uint32_t(data.param));
}

// Returns a location to the state of having nothing to save. Pending changes are forgotten rather
// than written, so PrefFlush calls this after its write, while PrefResetRemote calls it to drop
// them.
void ClearPending(uint32_t location) {
    if (InContext())
        EventRemoveTimer(FlushTimer, location);
    s_armedDelay[location] = -1;
    s_firstChangeMs[location] = s_now();
    s_dirtyFlags &= ~(1u << location);
    s_startedFlags &= ~(1u << location);
}

// Brings a value into the range its table row allows. StoreValue applies it silently; PrefSetValue
// also calls it up front for strict rows, to detect a bad value.
uint32_t ClampValue(uint32_t pref, uint32_t value) {
    const PrefValueInfo& info = s_valueInfo[pref];
    uint32_t language = ProgramGetLanguage();
    switch (info.clamp) {
        case PREF_CLAMP_NONE:
            return value;
        case PREF_CLAMP_RANGE:
            // Too large a value falls to the minimum, not the maximum: with a range of 1 to 4, 9
            // becomes 1. The comparison is unsigned, so a negative number counts as too large.
            return value < info.min || value > info.max ? info.min : value;
        case PREF_CLAMP_LANGUAGE:
            // Accepts 0 to 10 and 17; anything else is replaced by the system's default language.
            // The 7 to 0 replacement comes afterwards, so it covers that default as well.
            if (value != 17 && (int32_t(value) < 0 || int32_t(value) > 10))
                value = OsGetDefaultLanguage();
            return value == 7 ? 0 : value;
        case PREF_CLAMP_LANGUAGE_AUDIO:
            if (value <= 5 || value == 7)
                return value;
            // An unsupported audio language falls back to the program language if that one is
            // supported, otherwise to 0. For example, value 9 with program language 3 gives 3, and
            // with program language 6 gives 0.
            return language <= 5 || language == 7 ? language : 0;
        case PREF_CLAMP_UI_SCALE:
            if (pref == PREF_VALUE_MOBILE_UI_SCALE)
                return int32_t(value) >= -1 && int32_t(value) <= 2 ? value : 2;
            // The signed casts let -1 through, which as an unsigned number would exceed every
            // limit. Out of range gives 0 here, but 2 for the mobile scale above.
            return int32_t(value) >= -1 && int32_t(value) <= 4 ? value : 0;
    }
    return value;
}

Override* FindOverride(uint32_t key) {
    for (unsigned i = 0; i < s_overrideCount; ++i)
        if (s_overrides[i].key == key)
            return &s_overrides[i];
    return nullptr;
}

// Adds, updates or removes the entry of a key, keeping at most one per key. With present false, a
// missing entry is simply left missing.
void SetOverride(uint32_t key, uint32_t recordValue, bool present) {
    Override* found = FindOverride(key);
    if (!present) {
        // Removal moves the last entry into the gap, so the order of entries is not kept;
        // FindOverride searches them all and does not depend on it.
        if (found) {
            *found = s_overrides[--s_overrideCount];
        }
        return;
    }
    if (!found) {
        ASSERT(s_overrideCount < kMaxOverrides);
        found = &s_overrides[s_overrideCount++];
    }
    *found = {key, recordValue};
}

// The common value store: clamp, compare, store, keep the record override
// of a mapped row, mark dirty when asked. True when it changed.
bool StoreValue(uint32_t pref, uint32_t value, bool markDirty) {
    const PrefValueInfo& info = s_valueInfo[pref];
    // Clamping comes before the comparison, so an out-of-range input that clamps to the current
    // value counts as no change and marks nothing dirty.
    value = ClampValue(pref, value);
    if (value == s_values[pref])
        return false;
    s_values[pref] = value;
    if (info.pairs) {
        ASSERTMSG(info.pairCount, "tableSize");
        const PrefMapPair* pair = nullptr;
        // Finds the row for the new client value. A mapped preference may only take client values
        // listed in its table, and the assertion below holds it to that.
        for (uint32_t i = 0; i < info.pairCount && !pair; ++i)
            if (info.pairs[i].clientValue == value)
                pair = &info.pairs[i];
        ASSERTMSG(pair, "mappingPtr != mappingTerm");
        // An override is kept only where the two numbers differ. For a pair of client 2 and record
        // 5, the entry {key, 5} is stored; for client 3 and record 3, any earlier entry is
        // removed.
        SetOverride(info.key, pair->recordValue, pair->recordValue != pair->clientValue);
    }
    if (markDirty)
        PrefMarkDirty(info.location, 0);
    return true;
}

// Compares coordinates as rounded whole numbers, so a move below one unit can pass as no change:
// 9.6 and 10.4 both round to 10, while 10.4 and 10.6 differ. Flags must match exactly.
bool SameWindow(const PrefWindowState& a, const PrefWindowState& b) {
    return a.flags == b.flags && std::lround(a.x1) == std::lround(b.x1) &&
           std::lround(a.y1) == std::lround(b.y1) && std::lround(a.x2) == std::lround(b.x2) &&
           std::lround(a.y2) == std::lround(b.y2);
}

// Some defaults in the table are markers rather than values and are resolved here: to the program
// language, to entry 6 of the graphics defaults, or to the client value of the first pair. Any
// other number is the default itself.
uint32_t DefaultValue(uint32_t pref, const uint32_t graphics[7]) {
    const PrefValueInfo& info = s_valueInfo[pref];
    switch (info.defaultValue) {
        case PREF_DEFAULT_PROGRAM_LANGUAGE:
            return ProgramGetLanguage();
        case PREF_DEFAULT_GRAPHICS:
            return graphics[6];
        case PREF_DEFAULT_FIRST_PAIR:
            return info.pairs[0].clientValue;
        default:
            return info.defaultValue;
    }
}

// Shared by the first load and by PrefResetRemote. Flags that change are broadcast, but nothing is
// marked dirty, so applying defaults does not by itself schedule a save.
void ApplyAccountDefaults() {
    static const uint8_t kZero[] = {
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 22, 36, 37, 38, 39,
        40, 41, 42, 43, 51, 52, 53, 60, 66, 85, 86, 87, 88, 89, 90, PREF_FLAG_START_MENU_DRAGGING};
    static const uint8_t kOne[] = {18, 21, 23, 24, 47, 50, 57, 58,
                                   59, 61, 62, 63, 64, 70, 79, PREF_FLAG_DIALOG_PINNING};
    for (uint8_t flag : kZero)
        PrefStoreFlag(flag, 0, true);
    for (uint8_t flag : kOne)
        PrefStoreFlag(flag, 1, true);
    s_strings[PREF_STRING_SLOT_ORDER][0] = 0;
    for (uint32_t pref : {PREF_VALUE_AUTO_TOURN_PARTY_SORT, PREF_VALUE_SKILL_LIST_FILTER_RARITY,
                          PREF_VALUE_SKILL_LIST_SORT_METHOD, PREF_VALUE_SKILL_LIST_VIEW_MODE})
        StoreValue(pref, s_valueInfo[pref].pairs[0].clientValue, false);
    StoreValue(PREF_VALUE_CLOCK_MODE, 0, false);
    // Copies whatever PrefSetDefaultKeys last supplied, so that call must come before PrefLoad or
    // PrefResetRemote for its keys to be used.
    memcpy(s_keys, s_defaultKeys, sizeof(s_keys));
    AnnounceKeys();
}

void ApplyCharacterDefaults() {
    for (uint32_t flag : {11u, 12u, 13u, 14u, 15u, 16u, 48u})
        PrefStoreFlag(flag, 1, true);
    PrefStoreFlag(49, 0, true);
}

// Covers windows of every location and sends no broadcast, unlike the flag defaults.
void ResetWindowsQuietly() {
    for (uint32_t pref = 0; pref < PREF_WINDOWS; ++pref)
        PrefDefaultWindowState(pref, &s_windows[pref]);
}

void ApplyLocalDefaults() {
    uint32_t graphics[7];
    // Asked with fromDevice false, so the two grades the adapter hook reports are replaced by 1
    // before the defaults are worked out.
    PrefGetGraphicsDefaults(false, graphics);
    for (uint32_t pref = 0; pref < PREF_FLAGS; ++pref) {
        if (s_flagInfo[pref].location == PREF_LOCATION_LOCAL)
            PrefStoreFlag(pref, pref == PREF_FLAG_POST_PROCESS ? graphics[1] : s_flagInfo[pref].defaultValue,
                          true);
    }
    for (uint32_t pref = 0; pref < PREF_VALUES; ++pref) {
        if (s_valueInfo[pref].location == PREF_LOCATION_LOCAL)
            StoreValue(pref, DefaultValue(pref, graphics), false);
    }
    // Values of the account location that no account reset touches keep
    // their table defaults from the first load on.
    for (uint32_t pref = 0; pref < PREF_VALUES; ++pref) {
        // Mapped values are left out here; ApplyAccountDefaults sets the ones it names from their
        // first pair.
        if (s_valueInfo[pref].location != PREF_LOCATION_LOCAL && !s_valueInfo[pref].pairs)
            StoreValue(pref, DefaultValue(pref, graphics), false);
    }
    // Enums are stored as a table index, so the wanted value is looked up first. A value missing
    // from the table selects entry 0. This writes directly, with no broadcast or dirty mark.
    auto setEnum = [](uint32_t pref, uint32_t value) {
        const PrefEnumInfo& info = s_enumInfo[pref];
        uint32_t index = 0;
        for (uint32_t i = 0; i < info.count; ++i)
            if (info.values[i] == value) {
                index = i;
                break;
            }
        s_enumIndex[pref] = index;
    };
    setEnum(PREF_ENUM_CHAR_SORT_ORDER, 0);
    setEnum(PREF_ENUM_REFLECTIONS, graphics[3]);
    setEnum(PREF_ENUM_TERRAIN_QUALITY, graphics[5]);
    setEnum(PREF_ENUM_SHADOW_QUALITY, graphics[4]);
    setEnum(PREF_ENUM_MULTI_SAMPLE, 0);
    setEnum(PREF_ENUM_SHADER_QUALITY, 3);
    setEnum(PREF_ENUM_UI_SCALE, 0);
    setEnum(PREF_ENUM_FPS_LIMIT, 0);
}

#define CHECK_INIT() ASSERTMSG(s_initialized, "s_initialized")

}  // namespace

// ---- quiet stores -------------------------------------------------------------

void PrefStoreFlag(uint32_t pref, uint32_t value, bool broadcast) {
    ASSERTMSG(pref < PREF_FLAGS, "pref < PREF_FLAGS");
    // Flags compare as true or false, so going from 1 to 2 is no change and the stored number
    // stays 1.
    if (!s_flags[pref] == !value)
        return;
    s_flags[pref] = value;
    if (broadcast)
        Broadcast(UI_MSG_PREF_FLAG_CHANGED, pref, value);
}

void PrefStoreEnumIndex(uint32_t pref, uint32_t index) {
    ASSERTMSG(pref < PREF_ENUMS, "pref < PREF_ENUMS");
    // A stored index beyond the table (a damaged profile) selects the first entry.
    s_enumIndex[pref] = index < s_enumInfo[pref].count ? index : 0;
}

// Copies up to chars characters, stopping early at a terminator, so the source need not be
// terminated within that length. Longer text is cut to PREF_STRING_CHARS - 1 characters to leave
// room for the terminator.
void PrefStoreString(uint32_t pref, const char16_t text[], unsigned chars) {
    ASSERTMSG(pref < PREF_STRINGS, "pref < PREF_STRINGS");
    unsigned n = chars < PREF_STRING_CHARS - 1 ? chars : PREF_STRING_CHARS - 1;
    unsigned i = 0;
    for (; i < n && text[i]; ++i)
        s_strings[pref][i] = text[i];
    s_strings[pref][i] = 0;
}

// Takes a number as the record holds it and translates it to the client's number before storing.
// It does not mark the location dirty, since the value came from a record.
void PrefStoreRecordValue(uint32_t pref, uint32_t recordValue) {
    ASSERTMSG(pref < PREF_VALUES, "pref < PREF_VALUES");
    const PrefValueInfo& info = s_valueInfo[pref];
    uint32_t value = recordValue;
    if (info.pairs) {
        // The first pair is the fallback, so an unknown record number still ends as a listed
        // client value and passes the mapping assertion in StoreValue.
        value = info.pairs[0].clientValue;
        for (uint32_t i = 0; i < info.pairCount; ++i)
            if (info.pairs[i].recordValue == recordValue) {
                value = info.pairs[i].clientValue;
                break;
            }
    }
    StoreValue(pref, value, false);
}

// The reverse of PrefStoreRecordValue: returns the override if a mapped value has one, otherwise
// the client value, which is then the record's number too.
uint32_t PrefGetRecordValue(uint32_t pref) {
    ASSERTMSG(pref < PREF_VALUES, "pref < PREF_VALUES");
    if (Override* found = s_valueInfo[pref].pairs ? FindOverride(s_valueInfo[pref].key) : nullptr)
        return found->recordValue;
    return s_values[pref];
}

void PrefStoreWindow(uint32_t pref, const PrefWindowState& state, bool broadcast) {
    ASSERTMSG(pref < PREF_WINDOWS, "pref < PREF_WINDOWS");
    if (SameWindow(s_windows[pref], state))
        return;
    s_windows[pref] = state;
    if (broadcast)
        Broadcast(UI_MSG_PREF_WINDOW_CHANGED, pref, reinterpret_cast<uintptr_t>(&s_windows[pref]));
}

// Replaces the key table without telling anyone; PrefAnnounceKeys passes it on as a separate step.
void PrefStoreKeys(const uint32_t keys[KEYS]) {
    memcpy(s_keys, keys, sizeof(s_keys));
}

void PrefAnnounceKeys() {
    AnnounceKeys();
}

void PrefSendRecord(uint32_t location, uint32_t bytes, const void* data) {
    if (s_hooks.sendRecord)
        s_hooks.sendRecord(location, bytes, data);
}

// A default window has bit 1 set and all coordinates zero; bit 0, the visible bit, comes from the
// table. That makes the flags 3 when visible and 2 when hidden.
void PrefDefaultWindowState(uint32_t pref, PrefWindowState* state) {
    *state = {s_windowInfo[pref].visibleByDefault ? 3u : 2u, 0, 0, 0, 0};
}

// ---- life cycle ---------------------------------------------------------------

void PrefSetHooks(const PrefHooks& hooks) {
    s_hooks = hooks;
}

void PrefSetDefaultKeys(const uint32_t keys[KEYS]) {
    memcpy(s_defaultKeys, keys, sizeof(s_defaultKeys));
}

const uint32_t* PrefGetDefaultKeys() {
    return s_defaultKeys;
}

void PrefLoad() {
    // Set before the defaults go in, because their broadcasts may reach listeners that read
    // preferences, and the readers assert on this flag.
    s_initialized = true;
    ResetWindowsQuietly();
    ApplyAccountDefaults();
    ApplyCharacterDefaults();
    ApplyLocalDefaults();
    // Runs after the defaults, which would otherwise overwrite whatever it stores.
    PrefLoadLocal();
    if (ParamGetFlag(PARAM_FLAG_UISIZENORMAL)) {
        s_enumIndex[PREF_ENUM_UI_SCALE] = 1;  // the value 0
        StoreValue(PREF_VALUE_MOBILE_UI_SCALE, 3, false);
    }
}

// Writes each dirty location at once instead of waiting for its timer. Does nothing before
// PrefLoad or during playback, where PrefMarkDirty records no changes either.
void PrefSave() {
    if (!s_initialized || InPlayback())
        return;
    if (s_dirtyFlags & (1u << PREF_LOCATION_LOCAL))
        PrefFlush(PREF_LOCATION_LOCAL);
    // Account and character changes still waiting for their timer go now,
    // while the connections are still up, rather than being dropped.
    for (uint32_t location : {PREF_LOCATION_ACCT, PREF_LOCATION_CHAR})
        if (s_dirtyFlags & (1u << location))
            PrefFlush(location);
}

void PrefClose() {
    if (!s_initialized)
        return;
    // Saving comes before the flag is cleared, because PrefSave returns at once when the module is
    // not initialized.
    PrefSave();
    s_initialized = false;
}

// Puts account and character preferences back to their defaults. Unsaved changes of both are
// discarded first, timers included, so they are not written later on top of the defaults.
void PrefResetRemote() {
    CHECK_INIT();
    ClearPending(PREF_LOCATION_ACCT);
    ClearPending(PREF_LOCATION_CHAR);
    ResetWindowsQuietly();
    ApplyAccountDefaults();
    ApplyCharacterDefaults();
}

bool PrefIsInitialized() {
    return s_initialized;
}

// ---- reading ------------------------------------------------------------------

uint32_t PrefGetFlag(uint32_t pref) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_FLAGS, "pref < PREF_FLAGS");
    return s_flags[pref];
}

uint32_t PrefGetEnum(uint32_t pref) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_ENUMS, "pref < PREF_ENUMS");
    // The index stays inside the table because PrefStoreEnumIndex and PrefSetEnum turn anything
    // unknown into 0.
    return s_enumInfo[pref].values[s_enumIndex[pref]];
}

uint32_t PrefGetEnumIndex(uint32_t pref) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_ENUMS, "pref < PREF_ENUMS");
    return s_enumIndex[pref];
}

uint32_t PrefGetValue(uint32_t pref) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_VALUES, "pref < PREF_VALUES");
    return s_values[pref];
}

const char16_t* PrefGetString(uint32_t pref) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_STRINGS, "pref < PREF_STRINGS");
    return s_strings[pref];
}

void PrefGetWindow(uint32_t pref, PrefWindowState* out) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_WINDOWS, "pref < PREF_WINDOWS");
    *out = s_windows[pref];
}

bool PrefIsWindowVisible(uint32_t pref) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_WINDOWS, "pref < PREF_WINDOWS");
    return s_windows[pref].flags & 1;
}

bool PrefGetWindowExtraFlag(uint32_t pref) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_WINDOWS, "pref < PREF_WINDOWS");
    return s_windows[pref].flags & 0x40;
}

bool PrefIsWindowDefault(uint32_t pref) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_WINDOWS, "pref < PREF_WINDOWS");
    PrefWindowState def;
    PrefDefaultWindowState(pref, &def);
    // Compares exact bytes, so it is stricter than SameWindow: a coordinate of 0.3 is not the
    // default here although it rounds to 0.
    return !memcmp(&def, &s_windows[pref], sizeof(def));
}

const uint32_t* PrefGetKeys() {
    CHECK_INIT();
    return s_keys;
}

uint32_t PrefGetChatFilterLevel() {
    CHECK_INIT();
    // Without a hook the territory counts as 0 and the flags decide. Territories 5 and 6 force
    // level 3 whatever the flags say.
    uint32_t territory = s_hooks.getAccountTerritory ? s_hooks.getAccountTerritory() : 0;
    if (territory == 5 || territory == 6)
        return 3;
    // The high flag is tested first, so it wins if both flags are set. With neither set the level
    // is 1.
    if (s_flags[PREF_FLAG_CHAT_FILTER_HIGH])
        return 2;
    return s_flags[PREF_FLAG_CHAT_FILTER_OFF] ? 0 : 1;
}

uint32_t PrefGetPostProcMask() {
    CHECK_INIT();
    // 29 is binary 11101, so bits 0, 2, 3 and 4 are always on. Bloom adds bit 1, giving 31; with
    // all three flags set the mask is 127.
    uint32_t mask = 29;
    if (s_flags[PREF_FLAG_POST_PROC_BLOOM_HD])
        mask |= 2;
    if (s_flags[PREF_FLAG_POST_PROC_FXAA])
        mask |= 0x20;
    if (s_flags[PREF_FLAG_POST_PROC_SSAO])
        mask |= 0x40;
    return mask;
}

// Derives seven default settings from the adapter's capability bits, its video memory and the two
// grades c and d. A missing or failing hook leaves no bits and no memory, which gives 0, 0, 0, 0,
// 1, 1, 2.
void PrefGetGraphicsDefaults(bool fromDevice, uint32_t out[7]) {
    uint32_t caps = 0;
    uint64_t videoBytes = 0;
    uint32_t c = 1;
    uint32_t d = 1;
    if (!s_hooks.getAdapterCaps || !s_hooks.getAdapterCaps(fromDevice, &caps, &videoBytes, &c, &d)) {
        caps = 0;
        videoBytes = 0;
        c = d = 1;
    }
    // Because c becomes 1 here, entries 0 and 2, which need c of at least 2, can be 1 only when
    // fromDevice is true.
    if (!fromDevice)
        c = d = 1;
    // Whole megabytes, rounded down. With 256 MB, every tested bit present and c and d both 2, the
    // results are 1, 1, 1, 3, 2, 3, 0.
    uint64_t m = videoBytes >> 20;
    // True only if all the requested bits are present, not just one of them.
    auto has = [caps](uint32_t bits) { return (caps & bits) == bits; };
    out[0] = has(0x2000000 | 0x8000) && c >= 2 ? 1 : 0;
    out[1] = has(0x8000) && m >= 64 && has(0x2000000) && c >= 1 ? 1 : 0;
    // Builds on entry 1: it can be 1 only if that entry is, and then asks for more memory, more
    // bits and a higher c.
    out[2] = out[1] && m >= 128 && has(0x400000 | 0x40000) && c >= 2 ? 1 : 0;
    out[3] = has(0x100) && m >= 32 ? (d < 1 ? 1 : d == 1 ? 2 : 3) : 0;
    out[4] = m > 32 && d >= 1 ? 2 : 1;
    if (!(has(0x100) && m >= 16) || (c == 0 && d == 0))
        out[5] = 1;
    else
        out[5] = m > 32 && has(0x8000) ? 3 : 2;
    out[6] = m <= 8 ? 2 : m <= 16 ? 1 : 0;
}

// ---- writing ------------------------------------------------------------------

void PrefSetFlag(uint32_t pref, uint32_t value) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_FLAGS, "pref < PREF_FLAGS");
    if (!s_flags[pref] == !value)
        return;
    s_flags[pref] = value;
    // The new value and the dirty mark are in place before the broadcast, so a listener that reads
    // back sees the finished change.
    PrefMarkDirty(s_flagInfo[pref].location, 0);
    Broadcast(UI_MSG_PREF_FLAG_CHANGED, pref, value);
}

void PrefSetEnum(uint32_t pref, uint32_t value) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_ENUMS, "pref < PREF_ENUMS");
    const PrefEnumInfo& info = s_enumInfo[pref];
    ASSERTMSG(info.count, "tableCount");
    // A value missing from the table selects index 0 rather than failing.
    uint32_t index = 0;
    for (uint32_t i = 0; i < info.count; ++i)
        if (info.values[i] == value) {
            index = i;
            break;
        }
    if (index == s_enumIndex[pref])
        return;
    s_enumIndex[pref] = index;
    PrefMarkDirty(info.location, 0);
    // Listeners receive the table index, not the value the caller passed.
    Broadcast(UI_MSG_PREF_ENUM_CHANGED, pref, index);
}

void PrefSetValue(uint32_t pref, uint32_t value) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_VALUES, "pref < PREF_VALUES");
    const PrefValueInfo& info = s_valueInfo[pref];
    if (info.options & PREF_VALUE_STRICT) {
        ASSERTMSG(info.clamp != PREF_CLAMP_NONE, "info.clampProc");
        uint32_t clamped = ClampValue(pref, value);
        if (clamped != value) {
            // Logged before the assertion, so the log names the preference, the rejected value and
            // what it would have become.
            LogWrite(LOG_ERROR, "Pref: Client value out of range (pref: %u, value: %u, clamped: %u)", pref,
                     value, clamped);
            ASSERTMSG(clamped == value, "clampedValue == clientValue");
        }
    }
    StoreValue(pref, value, true);
    // Sends the stored value, which may differ from the argument after clamping. The broadcast
    // does not depend on whether StoreValue found a change.
    Broadcast(UI_MSG_PREF_VALUE_CHANGED, pref, s_values[pref]);
}

void PrefSetString(uint32_t pref, const char16_t text[]) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_STRINGS, "pref < PREF_STRINGS");
    ASSERTMSG(text, "string");
    bool caseSensitive = s_stringInfo[pref].options & PREF_STRING_CASE_SENSITIVE;
    // Unless the preference is case sensitive, a change of case alone is ignored: setting "abc"
    // over "ABC" keeps the old text and marks nothing dirty.
    if (!(caseSensitive ? StrCmp(s_strings[pref], text) : StrCmpI(s_strings[pref], text)))
        return;
    StrCopy(s_strings[pref], text, PREF_STRING_CHARS);
    PrefMarkDirty(s_stringInfo[pref].location, 0);
}

void PrefSetWindow(uint32_t pref, const PrefWindowState* state) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_WINDOWS, "pref < PREF_WINDOWS");
    if (SameWindow(s_windows[pref], *state))
        return;
    s_windows[pref] = *state;
    PrefMarkDirty(s_windowInfo[pref].location, 1);
    // The broadcast carries a pointer into the live table, so a listener that keeps it will see
    // later changes instead of a snapshot.
    Broadcast(UI_MSG_PREF_WINDOW_CHANGED, pref, reinterpret_cast<uintptr_t>(&s_windows[pref]));
}

void PrefSetWindowVisible(uint32_t pref, bool visible) {
    ASSERTMSG(pref < PREF_WINDOWS, "pref < PREF_WINDOWS");
    if (bool(s_windows[pref].flags & 1) == visible)
        return;
    // The test above has shown that the bit differs from the wanted state, so flipping it sets it
    // correctly and leaves the other flags alone.
    s_windows[pref].flags ^= 1;
    PrefMarkDirty(s_windowInfo[pref].location, 1);
    Broadcast(UI_MSG_PREF_WINDOW_CHANGED, pref, reinterpret_cast<uintptr_t>(&s_windows[pref]));
}

void PrefResetWindow(uint32_t pref) {
    CHECK_INIT();
    ASSERTMSG(pref < PREF_WINDOWS, "pref < PREF_WINDOWS");
    PrefWindowState def;
    PrefDefaultWindowState(pref, &def);
    // Goes through the normal setter, so a real change is marked dirty and broadcast like any
    // other.
    PrefSetWindow(pref, &def);
}

void PrefSetKeys(uint32_t count, const uint32_t keys[]) {
    CHECK_INIT();
    // The comparison and the copy both use the size of the whole table, so the caller must supply
    // exactly KEYS entries.
    ASSERTMSG(count == KEYS, "count == KEYS");
    if (!memcmp(s_keys, keys, sizeof(s_keys)))
        return;
    memcpy(s_keys, keys, sizeof(s_keys));
    PrefMarkDirty(PREF_LOCATION_ACCT, 0);
    AnnounceKeys();
}

// Level 2 sets only the high flag, level 0 only the off flag, and any other level clears both,
// which PrefGetChatFilterLevel reports as 1 unless the territory forces 3.
void PrefSetChatFilterLevel(uint32_t level) {
    CHECK_INIT();
    PrefSetFlag(PREF_FLAG_CHAT_FILTER_HIGH, level == 2);
    PrefSetFlag(PREF_FLAG_CHAT_FILTER_OFF, level == 0);
}

// The placement record's bits land on the state's bits in their own order.
void PrefWindowStateFromPlacement(const uint32_t placement[5], PrefWindowState* out) {
    uint32_t p = placement[0];
    uint32_t flags = 0;
    flags |= (p >> 1 & 1) << 0;
    flags |= (p >> 2 & 1) << 1;
    flags |= (p >> 3 & 1) << 4;
    flags |= (p >> 4 & 1) << 3;
    flags |= (p >> 5 & 1) << 2;
    flags |= (p >> 6 & 1) << 5;
    *out = {flags, float(int32_t(placement[1])), float(int32_t(placement[4])), float(int32_t(placement[3])),
            float(int32_t(placement[2]))};
}

// Lays a placement over the window's current state. State bit 0, the visible bit, is not touched,
// so merging neither shows nor hides the window.
void PrefMergeWindowPlacement(uint32_t pref, const uint32_t placement[5], PrefWindowState* out) {
    ASSERTMSG(out, "window");
    PrefGetWindow(pref, out);
    uint32_t p = placement[0];
    // Replaces a single state bit and keeps the rest. A placement word of 5 has bits 0 and 2 set,
    // so state bits 1 and 5 are set while 2, 3, 4 and 6 are cleared.
    auto put = [out](unsigned bit, uint32_t value) {
        out->flags = (out->flags & ~(1u << bit)) | ((value & 1) << bit);
    };
    put(1, p >> 0);
    put(2, p >> 1);
    put(5, p >> 2);
    put(4, p >> 3);
    put(3, p >> 4);
    put(6, p >> 5);
    out->x1 = float(int32_t(placement[1]));
    // The record's order is x1, y2, x2, y1, so entries 2 and 4 must not be swapped.
    out->y2 = float(int32_t(placement[2]));
    out->x2 = float(int32_t(placement[3]));
    out->y1 = float(int32_t(placement[4]));
}

// ---- dirty bookkeeping --------------------------------------------------------

void PrefMarkDirty(uint32_t location, uint32_t volatility) {
    ASSERTMSG(location < PREF_LOCATION_COUNT, "location < PREF_LOCATION_COUNT");
    ASSERTMSG(volatility < 2, "volatility < arrsize(s_delay)");
    if (InPlayback())
        return;
    uint32_t mask = 1u << location;
    uint32_t now = s_now();
    uint32_t elapsed = 0;
    if (!(s_dirtyFlags & mask))
        s_firstChangeMs[location] = now;
    else
        elapsed = now - s_firstChangeMs[location];
    // Signed 64-bit, so an overdue change gives a negative budget and then a delay of 0. With the
    // first change at 10000 and another of volatility 0 at 11000, 2000 ms remain.
    int64_t budget = int64_t(s_delay[volatility]) - int64_t(elapsed);
    uint32_t delay = budget > 0 ? uint32_t(budget) : 0;
    // With nothing armed, -1 reads as 0xFFFFFFFF and the new delay stands.
    if (uint32_t(s_armedDelay[location]) < delay)
        delay = uint32_t(s_armedDelay[location]);
    if (InContext()) {
        // The old timer is removed first, so a location has a single pending timer. Without an
        // event context none is added, but the change is still recorded for PrefSave.
        EventRemoveTimer(FlushTimer, location);
        EventAddTimer(float(delay) / 1000.0f, FlushTimer, location);
    }
    s_armedDelay[location] = int32_t(delay);
    s_dirtyFlags |= mask;
    s_startedFlags |= mask;
}

uint32_t PrefGetDirtyMask() {
    return s_dirtyFlags;
}

// Reached from the timer and from PrefSave. A clean location writes nothing, but its timer and
// bookkeeping are still cleared.
void PrefFlush(uint32_t location) {
    switch (location) {
        case PREF_LOCATION_ACCT:
        case PREF_LOCATION_CHAR:
            if (s_dirtyFlags & (1u << location))
                PrefWriteRecord(location);
            break;
        case PREF_LOCATION_LOCAL:
            if (s_dirtyFlags & (1u << location))
                PrefSaveLocal();
            break;
        default:
            FATAL("No valid case for switch variable 'location'");
    }
    ClearPending(location);
}

// A null argument brings the real clock back.
void PrefSetClockForTest(uint32_t (*now)()) {
    s_now = now ? now : TimeGetMs;
}

int32_t PrefGetArmedDelayForTest(uint32_t location) {
    return s_armedDelay[location];
}

// Returns the module's state to its starting values without saving, so pending changes are lost.
// The hooks and the replaced clock go too, and a test must install its own again.
void PrefResetForTest() {
    s_initialized = false;
    s_hooks = {};
    memset(s_defaultKeys, 0, sizeof(s_defaultKeys));
    memset(s_flags, 0, sizeof(s_flags));
    memset(s_enumIndex, 0, sizeof(s_enumIndex));
    memset(s_values, 0, sizeof(s_values));
    memset(s_strings, 0, sizeof(s_strings));
    memset(s_windows, 0, sizeof(s_windows));
    memset(s_keys, 0, sizeof(s_keys));
    s_overrideCount = 0;
    s_dirtyFlags = s_startedFlags = 0;
    for (int32_t& delay : s_armedDelay)
        delay = -1;
    s_now = TimeGetMs;
}
