// The preference records and the local profile.
//
// Record: u16 version, then sections {byte tag, u16 body length, body} with
// the tags 'f' (flags), 'K' (key bindings, account only), 's' (strings), 'v'
// (values in a bit stream of width-coded fields) and 'w' (window
// placements). Bit sets hold bit k for record key k, least significant bit
// first, in whole 32-bit words.
#include "Game/Pref/PrData.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Mem.h"
#include "Base/Services/BitStream.h"
#include "Base/Services/Profile.h"
#include "Game/Download/DnArchive.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrConst.h"
#include "Game/Pref/PrInt.h"

#include <cmath>
#include <cstring>

namespace {

// Converts preferences to and from byte records for the account or a character, and saves the
// local ones as text in the main archive. Outgoing, PrefBuildRecord collects the current settings
// section by section. Incoming, PrefReadRecord has PrefUpgradeRecord split the bytes, lift old
// versions one step at a time and put lengths back in, and then ApplySection stores each section.
// Both directions share one reverse map from record key to preference, built from the tables of
// PrConst.cpp, and must agree on the order of entries. The local profile uses names instead and
// touches neither the map nor the record versions.
constexpr char16_t kSection[] = u"Prefs";
// Bounds the keys that can be mapped, not those that can arrive: a set's length byte allows up to
// 255 bytes, or 2040 keys. Find answers -1 for keys from 256 on.
constexpr unsigned kMaxKeys = 256;

// Enum preferences have no kind here because all of them are local and never enter a record.
enum Kind { KIND_FLAG, KIND_VALUE, KIND_WINDOW, KIND_STRING, KINDS };

// pref + 1 for each (location, kind, record key); 0 for none.
struct KeyMaps {
    // A byte per entry is enough while a table has at most 255 rows, because pref + 1 has to fit.
    // The largest table, the flags, has 108.
    uint8_t map[2][KINDS][kMaxKeys];
    // Stays 0 for a location and kind without entries, which still yields a set of one 32-bit
    // word, as for the values of a character.
    uint32_t maxKey[2][KINDS];
    KeyMaps() {
        // Zeroing comes first since 0 is the mark for an unused key and the starting point of the
        // running maximum.
        memset(this, 0, sizeof(*this));
        for (uint32_t pref = 0; pref < PREF_FLAGS; ++pref)
            Add(s_flagInfo[pref].location, KIND_FLAG, s_flagInfo[pref].key, pref);
        for (uint32_t pref = 0; pref < PREF_VALUES; ++pref)
            Add(s_valueInfo[pref].location, KIND_VALUE, s_valueInfo[pref].key, pref);
        for (uint32_t pref = 0; pref < PREF_WINDOWS; ++pref)
            Add(s_windowInfo[pref].location, KIND_WINDOW, s_windowInfo[pref].key, pref);
    }
    // Registers one table row. The key is used as an index without a test, so table keys must be
    // below kMaxKeys. If two rows of one kind and location share a key, the later one wins and the
    // earlier can no longer be found.
    void Add(uint32_t location, Kind kind, uint32_t key, uint32_t pref) {
        // The map has room for two locations; rows kept elsewhere are left out here.
        if (location > PREF_LOCATION_CHAR)
            return;
        map[location][kind][key] = uint8_t(pref + 1);
        maxKey[location][kind] = key > maxKey[location][kind] ? key : maxKey[location][kind];
    }
    // The pref of a key, or -1.
    int Find(uint32_t location, Kind kind, uint32_t key) const {
        // Account window key 105 holds 20 and gives preference 19; an unused key holds 0 and gives
        // -1.
        return key < kMaxKeys ? int(map[location][kind][key]) - 1 : -1;
    }
    // Bytes of a bit set: whole words up to the highest key.
    uint32_t SetBytes(uint32_t location, Kind kind) const { return (maxKey[location][kind] / 32 + 1) * 4; }
};

// Built on the first call and shared from then on, without changes, by the writers and
// ApplySection.
const KeyMaps& Maps() {
    static const KeyMaps s_maps;
    return s_maps;
}

// Key 19 is bit 3 of byte 2. The caller must have checked that the set is long enough.
bool BitSet(const uint8_t* bits, uint32_t key) {
    return bits[key / 8] >> (key % 8) & 1;
}

// Low byte first, so 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void PutU16(std::vector<uint8_t>* out, uint32_t value) {
    out->push_back(uint8_t(value));
    out->push_back(uint8_t(value >> 8));
}

// Starts a section; returns where its length goes.
size_t BeginSection(std::vector<uint8_t>* out, char tag) {
    out->push_back(uint8_t(tag));
    // The length is unknown until the body is written, so two zero bytes hold its place for
    // EndSection.
    PutU16(out, 0);
    // An index and not a pointer, because the vector may move its storage as the body grows.
    return out->size() - 2;
}

// Measures what was appended since BeginSection and fills in the length. The 2 takes off the
// length field itself. Sections cannot be nested, as an inner one would be counted in the outer
// body.
void EndSection(std::vector<uint8_t>* out, size_t lengthAt) {
    size_t body = out->size() - lengthAt - 2;
    // The length field has sixteen bits, so 65535 bytes is the longest body it can describe.
    ASSERT(body <= 0xFFFF);
    (*out)[lengthAt] = uint8_t(body);
    (*out)[lengthAt + 1] = uint8_t(body >> 8);
}

// ---- window placements ------------------------------------------------------

int32_t Round(float value) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int32_t(std::lround(value));
}

// The stored pair of one axis: anchorNear/anchorFar are the state's bits.
void AxisPair(bool anchorNear, bool anchorFar, float c1, float c2, int16_t* first, uint16_t* second) {
    // Both edges are rounded before they are combined, so the stored size is a difference of whole
    // numbers and ReadPlacement gets back exactly the rounded edges.
    int32_t a = Round(c1);
    int32_t b = Round(c2);
    int32_t f;
    int32_t s;
    // The near anchor wins when both are set; ReadPlacement tests in the same order. Edges 10 and
    // 110 anchored near are stored as 10 and 100.
    if (anchorNear) {
        f = a;
        s = b - a;
    } else if (anchorFar) {
        // Here the second edge is the reference: edges 110 and 10 are stored as 10 and 100.
        f = b;
        s = a - b;
    } else {
        // Without an anchor the sum is stored in place of the difference. Edges 20 and 30 give 20
        // and 50, and reading subtracts again: 50 - 20 = 30.
        f = a;
        s = a + b;
    }
    *first = int16_t(uint16_t(f));
    *second = uint16_t(s);
    // The second number is read back as unsigned, so a negative result such as -1, which is 0xFFFF
    // here, is replaced by 0 instead of returning as 65535.
    if (*second & 0x8000)
        *second = 0;
}

// Writes one flag byte and then both axes, x first, each in two or four bytes. Bit 1 of the state,
// which marks the default placement, has no place in the byte, so it reads back as clear.
void WritePlacement(std::vector<uint8_t>* out, const PrefWindowState& state) {
    int16_t xFirst, yFirst;
    uint16_t xSecond, ySecond;
    AxisPair(state.flags & 0x4, state.flags & 0x10, state.x1, state.x2, &xFirst, &xSecond);
    AxisPair(state.flags & 0x8, state.flags & 0x20, state.y1, state.y2, &yFirst, &ySecond);
    // The short form needs both numbers of an axis in range. The pair 10 and 100 takes two bytes,
    // while 200 and 100 takes four because 200 exceeds 126. Each axis decides for itself.
    bool xBytes = xSecond <= 254 && xFirst >= -126 && xFirst <= 126;
    bool yBytes = ySecond <= 254 && yFirst >= -126 && yFirst <= 126;
    // State bit 0 stays, bits 2 to 5 move to 1 to 4 and bit 6 moves to 7, which frees bits 5 and 6
    // for the two short-form marks. State 0x0D with both axes short becomes 0x67.
    uint8_t flags = uint8_t((state.flags & 1) | ((state.flags >> 2 & 0xF) << 1) | (xBytes ? 0x20 : 0) |
                            (yBytes ? 0x40 : 0) | ((state.flags >> 6 & 1) << 7));
    out->push_back(flags);
    for (int axis = 0; axis < 2; ++axis) {
        int16_t first = axis ? yFirst : xFirst;
        uint16_t second = axis ? ySecond : xSecond;
        if (axis ? yBytes : xBytes) {
            out->push_back(uint8_t(int8_t(first)));
            out->push_back(uint8_t(second));
        } else {
            PutU16(out, uint16_t(first));
            PutU16(out, second);
        }
    }
}

// Bytes of the placement at data (0 when it does not fit in bytes).
uint32_t PlacementBytes(const uint8_t* data, uint32_t bytes) {
    if (!bytes)
        return 0;
    // The flag byte alone tells the size, from 5 bytes with both axes short to 9 with both long;
    // 0x67 needs 5. The readers rely on this both to check and to step over an entry.
    uint32_t need = 1 + ((data[0] & 0x20) ? 2 : 4) + ((data[0] & 0x40) ? 2 : 4);
    return need <= bytes ? need : 0;
}

// Reads a placement of PlacementBytes bytes.
PrefWindowState ReadPlacement(const uint8_t* data) {
    // Undoes WritePlacement. It checks no length itself, so PlacementBytes must have returned a
    // nonzero size for the same data first.
    uint8_t p = data[0];
    PrefWindowState state = {};
    state.flags = (p & 1) | ((p >> 1 & 0xF) << 2) | ((p >> 7 & 1) << 6);
    const uint8_t* at = data + 1;
    // Lets one loop handle both axes by pointing at the edges to fill.
    float* coords[2][2] = {{&state.x1, &state.x2}, {&state.y1, &state.y2}};
    for (int axis = 0; axis < 2; ++axis) {
        int32_t first;
        int32_t second;
        if (p & (axis ? 0x40 : 0x20)) {
            // The first number is signed and the second is not: FB reads as -5 here, while in the
            // second place it would be 251.
            first = int8_t(at[0]);
            second = at[1];
            at += 2;
        } else {
            first = int16_t(ByteGetLe16(at));
            second = ByteGetLe16(at + 2);
            at += 4;
        }
        bool anchorNear = state.flags & (axis ? 0x8 : 0x4);
        bool anchorFar = state.flags & (axis ? 0x20 : 0x10);
        float& c1 = *coords[axis][0];
        float& c2 = *coords[axis][1];
        // Tests the anchors in the order used by AxisPair; another order would move windows that
        // have both bits set.
        if (anchorNear) {
            c1 = float(first);
            c2 = float(first + second);
        } else if (anchorFar) {
            c2 = float(first);
            c1 = float(first + second);
        } else {
            c1 = float(first);
            c2 = float(second - first);
        }
    }
    return state;
}

// ---- writing ----------------------------------------------------------------

uint32_t WidthCode(uint32_t value) {
    uint32_t bits = 1;
    // The limit of 32 also keeps the shift valid, as shifting a 32-bit number by 32 is undefined.
    while (bits < 32 && (value >> bits))
        ++bits;
    // Values up to 7 get code 0, up to 127 code 1, up to 32767 code 2 and larger ones code 3. The
    // field has 4 << code bits, one more than the value needs at most for the first three codes; 8
    // therefore already takes eight bits.
    return bits <= 3 ? 0 : bits <= 7 ? 1 : bits <= 15 ? 2 : 3;
}

// Writes the set length, the set of flags present and the set of their values. For the account
// that is 1 + 16 + 16 bytes.
void WriteFlags(std::vector<uint8_t>* out, uint32_t location) {
    const KeyMaps& maps = Maps();
    uint32_t n = maps.SetBytes(location, KIND_FLAG);
    std::vector<uint8_t> presence(n), values(n);
    for (uint32_t pref = 0; pref < PREF_FLAGS; ++pref) {
        if (s_flagInfo[pref].location != location)
            continue;
        uint32_t key = s_flagInfo[pref].key;
        // Marked as present whether on or off; otherwise the reader could not tell a cleared flag
        // from one the record does not mention.
        presence[key / 8] |= uint8_t(1 << key % 8);
        if (PrefGetFlag(pref))
            values[key / 8] |= uint8_t(1 << key % 8);
    }
    size_t at = BeginSection(out, 'f');
    // One byte is enough: keys below 256 need at most 32 bytes.
    out->push_back(uint8_t(n));
    out->insert(out->end(), presence.begin(), presence.end());
    out->insert(out->end(), values.begin(), values.end());
    EndSection(out, at);
}

// Writes the bindings that differ from their defaults as pairs of index and value, after a count
// that is filled in at the end.
void WriteKeys(std::vector<uint8_t>* out) {
    const uint32_t* keys = PrefGetKeys();
    const uint32_t* defaults = PrefGetDefaultKeys();
    size_t at = BeginSection(out, 'K');
    size_t countAt = out->size();
    PutU16(out, 0);
    uint32_t count = 0;
    for (uint32_t i = 0; i < KEYS; ++i) {
        if (keys[i] == defaults[i])
            continue;
        // The value has two bytes in the record.
        ASSERTMSG(keys[i] <= 0xFFFF, "*keyPtr <= (word)-1");
        PutU16(out, i);
        PutU16(out, keys[i]);
        ++count;
    }
    (*out)[countAt] = uint8_t(count);
    (*out)[countAt + 1] = uint8_t(count >> 8);
    EndSection(out, at);
}

// Writes the location's strings in table order with no key, so the reader must walk the same rows.
// Each is a count, the characters and a zero; "abc" takes the count 4 and eight more bytes.
void WriteStrings(std::vector<uint8_t>* out, uint32_t location) {
    size_t at = BeginSection(out, 's');
    for (uint32_t pref = 0; pref < PREF_STRINGS; ++pref) {
        if (s_stringInfo[pref].location != location)
            continue;
        const char16_t* text = PrefGetString(pref);
        // The count is one byte, terminator included: at most 254 characters
        // travel (a full 255-character string would wrap the count to 0).
        uint32_t length = 0;
        while (length < 254 && text[length])
            ++length;
        out->push_back(uint8_t(length + 1));
        for (uint32_t i = 0; i < length; ++i)
            PutU16(out, text[i]);
        PutU16(out, 0);
    }
    EndSection(out, at);
}

// Writes the set of keys present and then one bit stream with no marks between the values. Both
// run by rising key, not by table row, since that is how the reader pairs them up.
void WriteValues(std::vector<uint8_t>* out, uint32_t location) {
    const KeyMaps& maps = Maps();
    uint32_t n = maps.SetBytes(location, KIND_VALUE);
    std::vector<uint8_t> presence(n);
    for (uint32_t key = 0; key < n * 8; ++key)
        if (maps.Find(location, KIND_VALUE, key) >= 0)
            presence[key / 8] |= uint8_t(1 << key % 8);
    size_t at = BeginSection(out, 'v');
    out->push_back(uint8_t(n));
    out->insert(out->end(), presence.begin(), presence.end());
    TArray<uint8_t> stream;
    CBitWriter writer = BitWriterConstruct();
    BitWriterInit(&writer, &stream);
    for (uint32_t key = 0; key < n * 8; ++key) {
        int pref = maps.Find(location, KIND_VALUE, key);
        if (pref < 0)
            continue;
        // The record value is taken, so mapped preferences go out in the record's own numbering.
        uint32_t value = PrefGetRecordValue(uint32_t(pref));
        uint32_t code = WidthCode(value);
        // The code goes first because the reader needs it to know the width of the field. The
        // value 50 has six significant bits, gets code 1 and takes 2 + 8 bits.
        BitWriterWrite(&writer, 2, code);
        BitWriterWrite(&writer, 4u << code, value);
    }
    // Must come before the copy below so that a last, partly filled byte is part of the stream.
    BitWriterFlush(&writer);
    out->insert(out->end(), stream.Ptr(), stream.Ptr() + stream.Count());
    EndSection(out, at);
}

void WriteWindows(std::vector<uint8_t>* out, uint32_t location) {
    const KeyMaps& maps = Maps();
    uint32_t n = maps.SetBytes(location, KIND_WINDOW);
    std::vector<uint8_t> presence(n);
    // Collected apart from the set, because the set stands first in the section and is complete
    // only after all windows have been looked at.
    std::vector<uint8_t> placements;
    for (uint32_t key = 0; key < n * 8; ++key) {
        int pref = maps.Find(location, KIND_WINDOW, key);
        if (pref < 0)
            continue;
        PrefWindowState state;
        PrefGetWindow(uint32_t(pref), &state);
        // Visible at the default placement is what a missing entry means.
        if ((state.flags & 0x43) == 3)
            continue;
        // The bit and the placement are added together. A bit without its placement would make the
        // reader take the next window's bytes for this one.
        presence[key / 8] |= uint8_t(1 << key % 8);
        WritePlacement(&placements, state);
    }
    size_t at = BeginSection(out, 'w');
    out->push_back(uint8_t(n));
    out->insert(out->end(), presence.begin(), presence.end());
    out->insert(out->end(), placements.begin(), placements.end());
    EndSection(out, at);
}

// ---- upgrading --------------------------------------------------------------

struct Section {
    char tag;
    std::vector<uint8_t> body;
};

// Bytes of a bit set and the placements it announces, from data; 0 when
// they do not fit.
uint32_t WindowSetBytes(const uint8_t* data, uint32_t bytes) {
    // One byte for the set's length plus the set must fit before any of its bits is read.
    if (!bytes || 1u + data[0] > bytes)
        return 0;
    uint32_t n = data[0];
    uint32_t at = 1 + n;
    for (uint32_t key = 0; key < n * 8; ++key) {
        if (!BitSet(data + 1, key))
            continue;
        uint32_t size = PlacementBytes(data + at, bytes - at);
        // A single entry that does not fit voids the whole set, as the position of those after it
        // would be unknown.
        if (!size)
            return 0;
        at += size;
    }
    return at;
}

// Splits a body of sections without lengths (older versions); the size of
// each section follows from its tag. False on an unknown tag or a section
// that runs past the end.
bool SplitUnsized(uint32_t location, uint32_t version, const uint8_t* data, uint32_t bytes,
                  std::vector<Section>* sections) {
    uint32_t at = 0;
    while (at < bytes) {
        char tag = char(data[at++]);
        uint32_t left = bytes - at;
        const uint8_t* body = data + at;
        uint32_t size = 0;
        bool account = location == PREF_LOCATION_ACCT;
        switch (tag) {
            case 'f':
                // Flag sizes by version: the account has 2 bytes in version 1, 4 in version 2 and
                // a length byte with two sets in version 3; a character has 2 in version 3 and 4
                // in version 4.
                if (account && version == 3)
                    size = left ? 1 + 2 * body[0] : 0;
                else
                    size = (account ? version == 1 : version == 3) ? 2 : 4;
                break;
            case 'k':
                size = left ? 1 + 2 * body[0] : 0;
                break;
            case 's':
                // Where strings are allowed there is one, a count byte followed by that many
                // two-byte characters.
                size = account && version == 3 && left ? 1 + 2 * body[0] : 0;
                break;
            case 'w':
                if (account && version == 3) {
                    size = WindowSetBytes(body, left);
                } else if (!account && version == 4 && left) {
                    // The older character form is a count and then, for each window, one byte and
                    // its placement. Size is also the offset of the next entry; it turns 0 when
                    // one does not fit, and that ends the loop.
                    uint32_t count = body[0];
                    size = 1;
                    for (uint32_t i = 0; i < count && size; ++i) {
                        uint32_t placement =
                            size + 1 <= left ? PlacementBytes(body + size + 1, left - size - 1) : 0;
                        size = placement ? size + 1 + placement : 0;
                    }
                }
                break;
            default:
                break;
        }
        // Size 0 covers unknown tags, tags the version does not have and bodies that do not fit.
        // Accepting it would also lose the way to the next tag.
        if (!size || size > left)
            return false;
        sections->push_back({tag, std::vector<uint8_t>(body, body + size)});
        at += size;
    }
    return true;
}

bool SplitSized(const uint8_t* data, uint32_t bytes, std::vector<Section>* sections) {
    uint32_t at = 0;
    while (at < bytes) {
        // A header is a tag and two length bytes; fewer bytes left over means a cut record.
        if (bytes - at < 3)
            return false;
        char tag = char(data[at]);
        uint32_t length = ByteGetLe16(data + at + 1);
        at += 3;
        // Compared with the bytes that remain, so no sum can wrap around.
        if (length > bytes - at)
            return false;
        sections->push_back({tag, std::vector<uint8_t>(data + at, data + at + length)});
        at += length;
    }
    return true;
}

// One upgrade step of the section list; false on a tag the step does not know.
bool UpgradeStep(uint32_t location, uint32_t from, std::vector<Section>* sections) {
    // The result is gathered in a new list, so leaving a section out of it drops that section.
    std::vector<Section> next;
    for (Section& section : *sections) {
        std::vector<uint8_t>& b = section.body;
        switch (section.tag) {
            case 'f':
                if (location == PREF_LOCATION_ACCT && from == 1) {
                    // Turns one word of bits into the two words of version 2. Presence 0x78
                    // announces keys 3 to 6; bit 6 is inverted and bits 3 to 5 are kept. An old
                    // word of 0x08 gives the values 0x48, and 0x48 gives 0x08.
                    uint32_t a = ByteGetLe16(b.data());
                    uint32_t v = (~a & 0x40) | (a & 0x38);
                    b = {0x78, 0x00, uint8_t(v), uint8_t(v >> 8)};
                } else if ((location == PREF_LOCATION_ACCT && from == 2) ||
                           (location == PREF_LOCATION_CHAR && from == 4)) {
                    // The four bytes are already two sets of two bytes each; only the set length
                    // in front is new.
                    b.insert(b.begin(), 2);
                } else if (location == PREF_LOCATION_CHAR && from == 3) {
                    // The word serves as both sets, so a bit that was on is present and on, while
                    // one that was off counts as not mentioned and leaves the flag alone.
                    b = {b[0], b[1], b[0], b[1]};
                }
                next.push_back(section);
                break;
            case 'k':
                if (location == PREF_LOCATION_CHAR && from == 4)
                    break;  // dropped
                next.push_back(section);
                break;
            case 's':
                if (location != PREF_LOCATION_ACCT || from < 3)
                    return false;
                next.push_back(section);
                break;
            case 'w':
                if (location == PREF_LOCATION_CHAR) {
                    if (from != 4)
                        return false;
                    break;  // dropped
                }
                if (from < 3)
                    return false;
                if (from == 3) {
                    // Windows 44 to 72 start hidden in the newer layout.
                    uint32_t n = b[0];
                    uint32_t at = 1 + n;
                    for (uint32_t key = 0; key < n * 8; ++key) {
                        if (!BitSet(b.data() + 1, key))
                            continue;
                        // Clears bit 0 of the placement's first byte, the visible bit, and keeps
                        // the position. These are record keys, not preference numbers.
                        if (key >= 44 && key <= 72)
                            b[at] &= uint8_t(~1);
                        // Cannot be 0 at this point, since WindowSetBytes has walked the same
                        // bytes when the body was split.
                        at += PlacementBytes(b.data() + at, uint32_t(b.size() - at));
                    }
                }
                next.push_back(section);
                break;
            default:
                // From version 4 on every section has a length and any tag passes.
                if (location == PREF_LOCATION_ACCT && from >= 4) {
                    next.push_back(section);
                    break;
                }
                return false;
        }
    }
    *sections = std::move(next);
    return true;
}

// ---- reading ----------------------------------------------------------------

// Applies one section; false when it is damaged.
bool ApplySection(uint32_t location, char tag, const uint8_t* b, uint32_t size) {
    // Stores entries as it reads them, so what came before a damaged spot stays in effect even
    // when the result is false.
    const KeyMaps& maps = Maps();
    switch (tag) {
        case 'f': {
            // Both sets must fit, for which a body of 1 + 2n bytes is needed.
            if (!size || 1u + 2u * b[0] > size)
                return false;
            uint32_t n = b[0];
            for (uint32_t key = 0; key < n * 8; ++key) {
                int pref = maps.Find(location, KIND_FLAG, key);
                if (pref >= 0 && BitSet(b + 1, key))
                    PrefStoreFlag(uint32_t(pref), BitSet(b + 1 + n, key), true);
            }
            return true;
        }
        case 'K':
        case 'k': {
            // The capital tag has two-byte counts, indices and values; the small one, from older
            // records, has one byte for each.
            bool wide = tag == 'K';
            uint32_t header = wide ? 2 : 1;
            if (size < header)
                return false;
            uint32_t count = wide ? ByteGetLe16(b) : b[0];
            uint32_t pairBytes = wide ? 4 : 2;
            uint32_t keys[KEYS];
            // Starts from the bindings in force, so keys that the record does not list keep what
            // they have.
            memcpy(keys, PrefGetKeys(), sizeof(keys));
            bool ok = true;
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t at = header + i * pairBytes;
                if (at + pairBytes > size) {
                    // The pairs read so far are still stored below; the failure is reported
                    // afterwards.
                    ok = false;
                    break;
                }
                uint32_t index = wide ? ByteGetLe16(b + at) : b[at];
                uint32_t value = wide ? ByteGetLe16(b + at + 2) : b[at + 1];
                if (index >= KEYS) {
                    ok = false;
                    break;
                }
                keys[index] = value;
            }
            // Bindings belong to the account, so pairs in a character record are parsed but not
            // stored. An unchanged set causes no announcement.
            if (location == PREF_LOCATION_ACCT && memcmp(keys, PrefGetKeys(), sizeof(keys))) {
                PrefStoreKeys(keys);
                PrefAnnounceKeys();
            }
            return ok;
        }
        case 's': {
            uint32_t at = 0;
            for (uint32_t pref = 0; pref < PREF_STRINGS; ++pref) {
                if (s_stringInfo[pref].location != location)
                    continue;
                // Every string of the location must have an entry, even an empty one with count 0.
                if (at >= size)
                    return false;
                uint32_t n = b[at++];
                if (at + 2 * n > size)
                    return false;
                if (n) {
                    // The count is one byte, so at most 255 characters arrive. A count of 0 leaves
                    // the string as it was.
                    char16_t text[256];
                    for (uint32_t i = 0; i < n; ++i)
                        text[i] = char16_t(ByteGetLe16(b + at + 2 * i));
                    PrefStoreString(pref, text, n);
                }
                at += 2 * n;
            }
            return true;
        }
        case 'v': {
            if (!size || 1u + b[0] > size)
                return false;
            uint32_t n = b[0];
            uint32_t streamBytes = size - 1 - n;
            const uint8_t* stream = b + 1 + n;
            // Counts bits over the whole stream, low bit of each byte first. Bytes C9 00 give the
            // code 1 from the two lowest bits and then 50 from the next eight.
            uint64_t bit = 0;
            auto read = [&](uint32_t count, uint32_t* value) {
                if (bit + count > uint64_t(streamBytes) * 8)
                    return false;
                uint32_t v = 0;
                for (uint32_t i = 0; i < count; ++i, ++bit)
                    v |= uint32_t(stream[bit / 8] >> (bit % 8) & 1) << i;
                *value = v;
                return true;
            };
            for (uint32_t key = 0; key < n * 8; ++key) {
                if (!BitSet(b + 1, key))
                    continue;
                uint32_t code, value;
                if (!read(2, &code) || !read(4u << code, &value))
                    return false;
                // Looked up after the value has been read: a key this program does not know must
                // still be consumed, or all later values would be read from the wrong bits.
                int pref = maps.Find(location, KIND_VALUE, key);
                if (pref >= 0)
                    PrefStoreRecordValue(uint32_t(pref), value);
            }
            return true;
        }
        case 'w': {
            if (!size || 1u + b[0] > size)
                return false;
            uint32_t n = b[0];
            uint32_t at = 1 + n;
            for (uint32_t key = 0; key < n * 8; ++key) {
                if (!BitSet(b + 1, key))
                    continue;
                uint32_t placement = PlacementBytes(b + at, size - at);
                if (!placement)
                    return false;
                int pref = maps.Find(location, KIND_WINDOW, key);
                if (pref >= 0)
                    PrefStoreWindow(uint32_t(pref), ReadPlacement(b + at), true);
                // Steps over the placement even if its window is unknown, for the same reason as
                // with the values.
                at += placement;
            }
            return true;
        }
        default:
            return true;  // skipped by its length
    }
}

}  // namespace

// ---- records ----------------------------------------------------------------

void PrefBuildRecord(uint32_t location, std::vector<uint8_t>* record) {
    ASSERTMSG(location == PREF_LOCATION_ACCT || location == PREF_LOCATION_CHAR,
              "location == PREF_LOCATION_ACCT || location == PREF_LOCATION_CHAR");
    // The vector may be reused, and PrefReadRecord expects the version at offset 0.
    record->clear();
    PutU16(record,
           location == PREF_LOCATION_ACCT ? PREF_ACCOUNT_RECORD_VERSION : PREF_CHARACTER_RECORD_VERSION);
    // The order decides what survives damage, because reading stops at the first bad section and
    // keeps those before it.
    WriteFlags(record, location);
    if (location == PREF_LOCATION_ACCT)
        WriteKeys(record);
    WriteStrings(record, location);
    WriteValues(record, location);
    WriteWindows(record, location);
}

void PrefWriteRecord(uint32_t location) {
    std::vector<uint8_t> record;
    PrefBuildRecord(location, &record);
    PrefSendRecord(location, uint32_t(record.size()), record.data());
}

// Returns the record in the current layout, with lengths, even if it was current already. Output
// is written only after all steps have succeeded, so on failure the caller's vector is unchanged.
bool PrefUpgradeRecord(uint32_t location, const uint8_t* data, uint32_t bytes, std::vector<uint8_t>* out) {
    uint32_t current =
        location == PREF_LOCATION_ACCT ? PREF_ACCOUNT_RECORD_VERSION : PREF_CHARACTER_RECORD_VERSION;
    if (bytes < 2)
        return false;
    uint32_t version = ByteGetLe16(data);
    const uint8_t* body = data + 2;
    uint32_t bodyBytes = bytes - 2;
    std::vector<Section> sections;
    bool split;
    // Refuses versions newer than this program, whose layout it cannot know, along with version 0
    // and character version 1.
    if (version > current || version == 0 || (location == PREF_LOCATION_CHAR && version < 2)) {
        split = false;
    } else if (location == PREF_LOCATION_CHAR && version == 2) {
        // Flag bits, then key pairs up to the end.
        split = bodyBytes >= 1 && (bodyBytes - 1) % 2 == 0 && (bodyBytes - 1) / 2 <= 255;
        if (split) {
            // Moves bits 0, 1 and 2 to 3, 4 and 5, so a first byte of 5 becomes 0x28.
            uint32_t bits =
                ((body[0] & 1) ? 0x08 : 0) | ((body[0] & 2) ? 0x10 : 0) | ((body[0] & 4) ? 0x20 : 0);
            sections.push_back({'f', {uint8_t(bits), 0}});
            if (bodyBytes > 1) {
                // Version 2 has no count, so it is worked out from the bytes left; the test above
                // keeps it within the one byte it is stored in.
                Section pairs{'k', {uint8_t((bodyBytes - 1) / 2)}};
                pairs.body.insert(pairs.body.end(), body + 1, body + bodyBytes);
                sections.push_back(pairs);
            }
            // The sections now have the form of version 3, and the steps below must start from
            // there.
            version = 3;
        }
    } else if ((location == PREF_LOCATION_ACCT && version >= 4) ||
               (location == PREF_LOCATION_CHAR && version >= 5)) {
        split = SplitSized(body, bodyBytes, &sections);
    } else {
        split = SplitUnsized(location, version, body, bodyBytes, &sections);
    }
    if (!split) {
        LogWrite(LOG_ERROR, "Pref: %s record of version %u and %u bytes ignored",
                 location == PREF_LOCATION_ACCT ? "account" : "character", version, bytes);
        return false;
    }
    // Each step knows just the change to the next version. A current record takes none and keeps
    // its sections as they are.
    for (; version < current; ++version) {
        if (!UpgradeStep(location, version, &sections)) {
            LogWrite(LOG_ERROR, "Pref: %s record could not be upgraded from version %u",
                     location == PREF_LOCATION_ACCT ? "account" : "character", version);
            return false;
        }
    }
    out->clear();
    PutU16(out, current);
    for (const Section& section : sections) {
        size_t at = BeginSection(out, section.tag);
        out->insert(out->end(), section.body.begin(), section.body.end());
        EndSection(out, at);
    }
    return true;
}

void PrefReadRecord(uint32_t location, uint32_t bytes, const void* data) {
    if (location != PREF_LOCATION_ACCT && location != PREF_LOCATION_CHAR)
        FATAL("No valid case for switch variable 'location'");
    if (!data)
        return;
    const auto* raw = static_cast<const uint8_t*>(data);
    if (bytes < 2)
        return;
    // Taken from the received bytes because the upgraded copy carries the current version, and the
    // resets at the end depend on the old one.
    uint32_t originalVersion = ByteGetLe16(raw);
    std::vector<uint8_t> record;
    if (!PrefUpgradeRecord(location, raw, bytes, &record))
        return;

    // The upgraded record always has lengths; its sections are applied in
    // order until one is damaged.
    uint32_t at = 2;
    uint32_t size = uint32_t(record.size());
    bool reachedEnd = true;
    while (size - at >= 3) {
        char tag = char(record[at]);
        uint32_t length = ByteGetLe16(&record[at + 1]);
        at += 3;
        // The length is tested first, so ApplySection is not called with a body that runs past the
        // record.
        if (length > size - at || !ApplySection(location, tag, &record[at], length)) {
            LogWrite(LOG_ERROR, "Pref: damaged '%c' section in the %s record; the rest is ignored", tag,
                     location == PREF_LOCATION_ACCT ? "account" : "character");
            reachedEnd = false;
            break;
        }
        at += length;
    }
    // The resets below follow an account record that was read to its end; a damaged one leaves the
    // windows as they are.
    if (!reachedEnd || location != PREF_LOCATION_ACCT)
        return;
    // Windows to put back to their default after a record of exactly the given version: version 4
    // resets windows 19 and 59, and nothing from the later entries. These are preference numbers.
    // An entry with one window repeats it to fill both places, and the second reset changes
    // nothing.
    static const struct {
        uint32_t version;
        uint32_t windows[2];
    } kResets[] = {{4, {19, 59}}, {5, {7, 7}}, {6, {76, 76}}, {7, {58, 58}}};
    for (const auto& reset : kResets) {
        if (reset.version != originalVersion)
            continue;
        for (uint32_t pref : reset.windows) {
            PrefWindowState state;
            PrefDefaultWindowState(pref, &state);
            PrefStoreWindow(pref, state, true);
        }
    }
}

void PrefReceiveAccountRecord(uint32_t bytes, const void* data) {
    ASSERTMSG(bytes || !data, "bytes || !data");
    PrefReadRecord(PREF_LOCATION_ACCT, bytes, data);
    // Runs whatever became of the record, so listeners hear about the bindings even if it was
    // missing or refused.
    PrefAnnounceKeys();
}

void PrefReceiveCharacterRecord(uint32_t bytes, const void* data) {
    ASSERTMSG(bytes || !data, "bytes || !data");
    // Window 96 is the one kept with the character. It is hidden before the record is read, so
    // that being open earlier does not carry over when the new record is absent or refused.
    if (PrefIsWindowVisible(96)) {
        PrefWindowState state;
        PrefGetWindow(96, &state);
        state.flags &= ~1u;
        PrefStoreWindow(96, state, true);
    }
    PrefReadRecord(PREF_LOCATION_CHAR, bytes, data);
}

// ---- the local profile --------------------------------------------------------

void PrefLoadLocal() {
    // Either case leaves the settings as they stand, without an error.
    if (ParamGetFlag(PARAM_FLAG_PREFRESETLOCAL) || !DnArchiveIsOpen())
        return;
    uint32_t error = 0;
    HFile file = FileOpenStream(DnArchiveGetMain(), PREF_LOCAL_FILE_ID, 0, FILE_OPEN_READ, &error);
    if (!file)
        return;
    uint32_t bytes = 0;
    const char16_t* text = FileReadText(file, &bytes);
    HProfile profile = ProfileCreate();
    // FileReadText reports bytes and the profile takes two-byte characters, hence the half. An
    // unreadable file leaves the profile empty, and the loops below then fall back on the current
    // settings.
    if (text && bytes >= 2)
        ProfileAddText(profile, text, bytes / 2);
    else
        LogWrite(LOG_ERROR, "Preferences file is damaged; the defaults stay");
    // The text belongs to the file, so it is given back before the file is closed.
    if (text)
        FileUnlockData(file, text);
    HandleClose(HandleRecOf(file));

    // The current setting is passed along as the fallback, so an entry missing from the text
    // changes nothing.
    for (uint32_t pref = 0; pref < PREF_FLAGS; ++pref) {
        const PrefFlagInfo& info = s_flagInfo[pref];
        if (info.location == PREF_LOCATION_LOCAL && info.name)
            PrefStoreFlag(pref, ProfileGetUnsigned(profile, kSection, info.name, PrefGetFlag(pref)), false);
    }
    for (uint32_t pref = 0; pref < PREF_ENUMS; ++pref)
        PrefStoreEnumIndex(
            pref, ProfileGetUnsigned(profile, kSection, s_enumInfo[pref].name, PrefGetEnumIndex(pref)));
    for (uint32_t pref = 0; pref < PREF_VALUES; ++pref) {
        const PrefValueInfo& info = s_valueInfo[pref];
        if (info.location == PREF_LOCATION_LOCAL)
            PrefStoreRecordValue(pref,
                                 ProfileGetUnsigned(profile, kSection, info.name, PrefGetRecordValue(pref)));
    }
    for (uint32_t pref = 0; pref < PREF_STRINGS; ++pref) {
        const PrefStringInfo& info = s_stringInfo[pref];
        if (info.location != PREF_LOCATION_LOCAL)
            continue;
        const char16_t* value = ProfileGetString(profile, kSection, info.name, PrefGetString(pref));
        PrefStoreString(pref, value, PREF_STRING_CHARS);
    }
    // Closed after the last string has been handed on, as the lookups need the profile until then.
    ProfileClose(profile);
}

// Builds a fresh profile from the settings in memory, so entries of the old file that no table row
// names are not carried over.
void PrefSaveLocal() {
    HProfile profile = ProfileCreate();
    ProfileCreateSection(profile, kSection);
    for (uint32_t pref = 0; pref < PREF_FLAGS; ++pref) {
        const PrefFlagInfo& info = s_flagInfo[pref];
        if (info.location == PREF_LOCATION_LOCAL && info.name)
            ProfileSetUnsigned(profile, kSection, info.name, PrefGetFlag(pref) ? 1 : 0);
    }
    // The position within the row's list is saved, matching PrefStoreEnumIndex on loading.
    for (uint32_t pref = 0; pref < PREF_ENUMS; ++pref)
        ProfileSetUnsigned(profile, kSection, s_enumInfo[pref].name, PrefGetEnumIndex(pref));
    for (uint32_t pref = 0; pref < PREF_VALUES; ++pref) {
        const PrefValueInfo& info = s_valueInfo[pref];
        if (info.location == PREF_LOCATION_LOCAL)
            ProfileSetUnsigned(profile, kSection, info.name, PrefGetValue(pref));
    }
    for (uint32_t pref = 0; pref < PREF_STRINGS; ++pref) {
        const PrefStringInfo& info = s_stringInfo[pref];
        if (info.location == PREF_LOCATION_LOCAL)
            ProfileSetString(profile, kSection, info.name, PrefGetString(pref));
    }
    // The text is a buffer of its own, used after the profile is closed and freed below on every
    // path.
    ProfileText text = ProfileToText(profile);
    ProfileClose(profile);

    // Stays false if the archive is closed, the file cannot be opened or the write fails, so one
    // message covers all three.
    bool written = false;
    if (DnArchiveIsOpen()) {
        uint32_t error = 0;
        if (HFile file = FileOpenStream(DnArchiveGetMain(), PREF_LOCAL_FILE_ID, 0, FILE_OPEN_WRITE, &error)) {
            // Converts characters to bytes, the reverse of the halving in PrefLoadLocal.
            written = FileWrite(file, text.text, text.chars * uint32_t(sizeof(char16_t)));
            HandleClose(HandleRecOf(file));
        }
    }
    MemFree(text.text);
    if (!written)
        LogWrite(LOG_ERROR, "Failed to write preferences file to archive.");
}
