// Appearance records: the version-6 writer, the reader, and the one-step
// upgrades of versions 3, 4 and 5.
#include "Game/Char/CharAppearance.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"

#include <cstring>

namespace {

// The count byte stays at 32 in versions 3 to 6. In version 3 the entries follow it directly at
// 33; from version 4 a reserved word at 33 to 36 comes between.
constexpr size_t kCountOffset = 32;
// Valid from version 4 on: in a version-3 record bytes 28 to 31 still hold value E.
constexpr size_t kBitsOffset = 28;
constexpr uint32_t kFlagK = 1u << 14;

// Serves both as the size of a record with this many entries and as the offset of the entry with
// that index: with five-byte entries, RecordBytes(2, 5) is 47, where entry 2 starts.
size_t RecordBytes(unsigned count, unsigned entryBytes) {
    return APPEARANCE_HEADER_BYTES + size_t{count} * entryBytes;
}

// 3 -> 4: drops the extra word at 12, makes the bit field and the reserved
// word, and moves the entries from 33 to 37.
bool Upgrade3(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) {
    // At least 37 bytes are required, although the count ends at 32, so a version-3 record without
    // entries must still carry four bytes after it.
    if (in.size() <= 36 || ByteGetLe16(in.data()) != 3) return false;
    unsigned count = in[kCountOffset];
    if (count > APPEARANCE_ENTRIES_MAX || in.size() < 33 + size_t{count} * 4) return false;
    // The zero fill supplies the reserved word and discards what an earlier upgrade step left in
    // the vector.
    out->assign(RecordBytes(count, 4), 0);
    uint8_t* o = out->data();
    BytePutLe16(o, 4);
    std::memcpy(o + 2, in.data() + 2, 6);     // G, H
    std::memcpy(o + 8, in.data() + 8, 4);     // A
    std::memcpy(o + 12, in.data() + 16, 16);  // B..E
    // The kind comes from bits 20 to 23 of value A: 0x00800000 gives 8 and so kind 2, 0x00600000
    // gives 6 and so kind 1. The other bit fields start at zero, and bit 14 is left to Upgrade4.
    uint32_t a = ByteGetLe32(in.data() + 8);
    uint32_t high = (a >> 20) & 0xF;
    BytePutLe32(o + kBitsOffset, high == 7 || high == 8 ? 2 : 1);
    o[kCountOffset] = static_cast<uint8_t>(count);
    std::memcpy(o + APPEARANCE_HEADER_BYTES, in.data() + 33, size_t{count} * 4);
    return true;
}

// Checks a version-4 or -5 record (four-byte entries) and copies it with the
// next version number.
bool CopyFourByteEntries(const std::vector<uint8_t>& in, unsigned version, std::vector<uint8_t>* out,
                         unsigned* count) {
    // Must be a different vector from the output, which is assigned from this one's iterators. The
    // count is meaningful to the caller only after true is returned.
    if (in.size() < APPEARANCE_HEADER_BYTES || ByteGetLe16(in.data()) != version) return false;
    *count = in[kCountOffset];
    if (*count > APPEARANCE_ENTRIES_MAX || in.size() < RecordBytes(*count, 4)) return false;
    // Bytes after the last entry are not carried over.
    out->assign(in.begin(), in.begin() + static_cast<ptrdiff_t>(RecordBytes(*count, 4)));
    BytePutLe16(out->data(), static_cast<uint16_t>(version + 1));
    return true;
}

// 4 -> 5: bit 14 becomes defined and is set.
bool Upgrade4(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) {
    unsigned count;
    if (!CopyFourByteEntries(in, 4, out, &count)) return false;
    BytePutLe32(out->data() + kBitsOffset, ByteGetLe32(out->data() + kBitsOffset) | kFlagK);
    return true;
}

// 5 -> 6: every entry gains a zero byte.
bool Upgrade5(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) {
    unsigned count;
    std::vector<uint8_t> copy;
    if (!CopyFourByteEntries(in, 5, &copy, &count)) return false;
    // Entries grow from four to five bytes, so they cannot stay in place; the zero fill provides
    // the fifth byte. Entry 2, for example, moves from 45 to 47.
    out->assign(RecordBytes(count, APPEARANCE_ENTRY_BYTES), 0);
    std::memcpy(out->data(), copy.data(), APPEARANCE_HEADER_BYTES);
    for (unsigned i = 0; i < count; ++i)
        std::memcpy(out->data() + RecordBytes(i, APPEARANCE_ENTRY_BYTES), copy.data() + RecordBytes(i, 4), 4);
    return true;
}

}  // namespace

bool MissionCliWriteAppearance(const SummaryAppearance& a, std::vector<uint8_t>* out) {
    // Checked before the resize, so that a refusal leaves the output as it was.
    if (a.count > APPEARANCE_ENTRIES_MAX) return false;
    size_t at = out->size();
    out->resize(at + RecordBytes(a.count, APPEARANCE_ENTRY_BYTES), 0);
    // Taken after the resize, which may move the vector's storage. The resize also zeroes the
    // reserved word at 33 to 36, which is not written below.
    uint8_t* o = out->data() + at;
    BytePutLe16(o, APPEARANCE_VERSION);
    BytePutLe16(o + 2, static_cast<uint16_t>(a.valueG));
    BytePutLe32(o + 4, a.valueH);
    BytePutLe32(o + 8, a.valueA);
    BytePutLe32(o + 12, a.valueB);
    BytePutLe32(o + 16, a.valueC);
    BytePutLe32(o + 20, a.valueD);
    BytePutLe32(o + 24, a.valueE);
    // Masking before shifting keeps an oversized value out of its neighbour's bits. Kind 9, F 31,
    // I 1, J 12 and K 1 give 0x73F9.
    uint32_t bits = (a.kind & 0xF) | (a.valueF & 0x1F) << 4 | (a.flagI & 1) << 9 | (a.valueJ & 0xF) << 10 |
                    (a.flagK & 1) << 14;
    BytePutLe32(o + kBitsOffset, bits);
    o[kCountOffset] = static_cast<uint8_t>(a.count);
    for (unsigned i = 0; i < a.count; ++i) {
        uint8_t* e = o + RecordBytes(i, APPEARANCE_ENTRY_BYTES);
        BytePutLe16(e, static_cast<uint16_t>(a.compositeIds[i]));
        BytePutLe16(e + 2, static_cast<uint16_t>(a.colors[i]));
        e[4] = static_cast<uint8_t>(a.bytes[i]);
    }
    return true;
}

int MissionCliReadAppearance(const uint8_t* record, size_t bytes, SummaryAppearance* out, int* upgraded) {
    // Cleared ahead of the checks, so a refused record reports 0 too.
    if (upgraded) *upgraded = 0;
    if (bytes < 2) {
        LogWrite(LOG_ERROR, "Appearance record of %u bytes refused", static_cast<unsigned>(bytes));
        return 0;
    }
    unsigned version = ByteGetLe16(record);
    if (version > APPEARANCE_VERSION || version < 3) {
        LogWrite(LOG_ERROR, "Appearance record of version %u refused", version);
        return 0;
    }
    std::vector<uint8_t> buffer(record, record + bytes);
    std::vector<uint8_t> next;
    // A version-3 record passes through three steps, a version-6 record through none. Each step
    // checks the sizes it needs before copying.
    while (version < APPEARANCE_VERSION) {
        bool ok = version == 3 ? Upgrade3(buffer, &next) : version == 4 ? Upgrade4(buffer, &next) : Upgrade5(buffer, &next);
        if (!ok) {
            LogWrite(LOG_ERROR, "Appearance record of version %u (%u bytes) cannot be upgraded", version,
                     static_cast<unsigned>(buffer.size()));
            return 0;
        }
        if (version == 3 && upgraded) *upgraded = 1;
        buffer.swap(next);
        ++version;
    }
    // Upgraded buffers hold at least the header, so this catches short records that arrived as
    // version 6.
    if (buffer.size() < APPEARANCE_HEADER_BYTES) {
        LogWrite(LOG_ERROR, "Appearance record of %u bytes refused", static_cast<unsigned>(buffer.size()));
        return 0;
    }
    const uint8_t* r = buffer.data();
    // Entry slots beyond the count stay zero, so two decoded records can be compared as whole
    // structures.
    std::memset(out, 0, sizeof(*out));
    out->valueG = ByteGetLe16(r + 2);
    out->valueH = ByteGetLe32(r + 4);
    out->valueA = ByteGetLe32(r + 8);
    out->valueB = ByteGetLe32(r + 12);
    out->valueC = ByteGetLe32(r + 16);
    out->valueD = ByteGetLe32(r + 20);
    out->valueE = ByteGetLe32(r + 24);
    uint32_t bits = ByteGetLe32(r + kBitsOffset);
    out->kind = bits & 0xF;
    out->valueF = bits >> 4 & 0x1F;
    out->flagI = bits >> 9 & 1;
    out->valueJ = bits >> 10 & 0xF;
    out->flagK = bits >> 14 & 1;
    unsigned count = r[kCountOffset];
    // Surplus bytes after the last entry are accepted. The limit on the count also keeps the loop
    // below inside the output arrays.
    if (count > APPEARANCE_ENTRIES_MAX || buffer.size() < RecordBytes(count, APPEARANCE_ENTRY_BYTES)) {
        LogWrite(LOG_ERROR, "Appearance record with %u entries in %u bytes refused", count,
                 static_cast<unsigned>(buffer.size()));
        return 0;
    }
    out->count = count;
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* e = r + RecordBytes(i, APPEARANCE_ENTRY_BYTES);
        out->compositeIds[i] = ByteGetLe16(e);
        out->colors[i] = ByteGetLe16(e + 2);
        out->bytes[i] = e[4];
    }
    return 1;
}
