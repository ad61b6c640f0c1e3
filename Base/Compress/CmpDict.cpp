// LZ77 of the codec: lazy match finding over hash chains for the window and
// the old data, blocks of tokens with their own codes, and the block decoder.
#include "Base/Compress/CmpDict.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "Base/Compress/CmpHuff.h"
#include "Base/Rtl/Assert.h"

namespace {

constexpr uint32_t NO_POS = 0xFFFFFFFFu;
constexpr uint32_t WINDOW_HASH_BITS = 15;  // at most; fewer for short sources
constexpr uint32_t MIN_WINDOW_HASH_BITS = 8;
constexpr uint32_t DELTA_HASH_BITS = 18;  // at most; fewer for short old data
constexpr uint32_t MIN_DELTA_HASH_BITS = 8;
// Bounds of the match search; they trade speed for size only, never the
// stream format. A search tests fewer than MAX_CANDIDATES candidates and
// stops at every CANDIDATE_CHECK-th once its match is good enough; the
// search one position after a match of LAZY_GOOD bytes tests a quarter as
// many, and none follows a match of LAZY_STOP bytes; a window match of
// NICE_LENGTH bytes ends its search. A 3-byte match further back than
// TOO_FAR costs more bits than its three literals and is not taken.
constexpr uint32_t MAX_CANDIDATES = 128;
constexpr uint32_t CANDIDATE_CHECK = 32;
constexpr uint32_t LAZY_GOOD = 8;
constexpr uint32_t LAZY_STOP = 16;
constexpr uint32_t NICE_LENGTH = 128;
constexpr uint32_t TOO_FAR = 4096;
constexpr uint32_t WINDOW_GOOD_ENOUGH = 9;
constexpr uint32_t DELTA_GOOD_ENOUGH = 12;

// Length codes: the length above the minimum is base + extra.
constexpr uint8_t s_lengthBase[CMP_LENGTH_CODES] = {0,  1,  2,  3,   4,   5,   6,   7,   8,  10,
                                                    12, 14, 16, 20,  24,  28,  32,  40,  48, 56,
                                                    64, 80, 96, 112, 128, 160, 192, 224, 255};
constexpr uint8_t s_extraBitsLength[CMP_LENGTH_CODES] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

constexpr std::array<uint8_t, CMP_MAX_LENGTH_ABOVE_MIN + 1> CmpMakeLengthCodes() {
    std::array<uint8_t, CMP_MAX_LENGTH_ABOVE_MIN + 1> t{};
    for (uint32_t k = 0; k + 1 < CMP_LENGTH_CODES; ++k)
        for (uint32_t v = s_lengthBase[k]; v < s_lengthBase[k] + (1u << s_extraBitsLength[k]); ++v)
            t[v] = (uint8_t)k;
    t[CMP_MAX_LENGTH_ABOVE_MIN] = CMP_LENGTH_CODES - 1;
    return t;
}
constexpr auto s_codeLength = CmpMakeLengthCodes();
static_assert(s_codeLength[254] == 27 && s_codeLength[255] == 28 && s_codeLength[9] == 8);

// Distance-style codes of a magnitude: c = m below 4, else twice the top bit's
// position plus the bit below it; the low (c / 2 - 1) bits follow as extra.
inline uint32_t CmpDistCode(uint32_t m) {
    if (m < 4)
        return m;
    uint32_t top = 31 - (uint32_t)__builtin_clz(m);
    return 2 * top + ((m >> (top - 1)) & 1);
}
constexpr uint32_t CmpDistExtraBits(uint32_t c) {
    return c < 4 ? 0 : c / 2 - 1;
}
constexpr uint32_t CmpDistBase(uint32_t c) {
    return c < 4 ? c : (2 + (c & 1)) << (c / 2 - 1);
}
static_assert(CmpDistBase(29) == 24576 && CmpDistBase(30) == 32768 && CmpDistBase(31) == 49152);

// Well-mixed constants for the rolling byte hashes; they only steer which
// matches the compressor finds.
constexpr std::array<uint32_t, 256> CmpMakeHashTable() {
    std::array<uint32_t, 256> t{};
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (auto& v : t) {
        x += 0x9E3779B97F4A7C15ull;
        uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        v = (uint32_t)(z ^ (z >> 31));
    }
    return t;
}
constexpr auto s_hashTable = CmpMakeHashTable();

// Window hashes are multiplicative, over the first 3 and 4 bytes of one
// little-endian load (a 3-byte tail is assembled byte by byte).
inline uint32_t CmpLoadHashWord(const uint8_t* p, uint32_t available) {
    if (available < 4)
        return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16;
    uint32_t v;
    memcpy(&v, p, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}
inline uint32_t CmpHash3(uint32_t word, uint32_t bits) {
    return ((word << 8) * 0x9E3779B1u) >> (32 - bits);
}
inline uint32_t CmpHash4(uint32_t word, uint32_t bits) {
    return (word * 0x85EBCA77u) >> (32 - bits);
}
// Hash bits for a source: about one head per byte, within the bounds.
inline uint32_t CmpWindowHashBits(uint32_t sourceBytes) {
    uint32_t bits = 32 - (uint32_t)__builtin_clz(sourceBytes | 1);
    return bits < MIN_WINDOW_HASH_BITS ? MIN_WINDOW_HASH_BITS
           : bits > WINDOW_HASH_BITS   ? WINDOW_HASH_BITS
                                       : bits;
}
// Links for a source: one per position it can hold, at most a window's worth.
inline uint32_t CmpWindowLinkSize(uint32_t sourceBytes) {
    uint32_t size = 256;
    while (size < sourceBytes && size < CMP_WINDOW_SIZE)
        size *= 2;
    return size;
}
inline uint32_t CmpHash6(const uint8_t* p, uint32_t mask) {
    return (s_hashTable[p[0]] + s_hashTable[p[1]] + s_hashTable[p[2]] + s_hashTable[p[3]] +
            s_hashTable[p[4]] + s_hashTable[p[5]]) &
           mask;
}
// Old-data hash bits: about one head per old byte, within the bounds, so that
// a short old version does not clear a table sized for a long one.
inline uint32_t CmpDeltaHashBits(uint32_t oldBytes) {
    uint32_t bits = 32 - (uint32_t)__builtin_clz(oldBytes | 1);
    return bits < MIN_DELTA_HASH_BITS ? MIN_DELTA_HASH_BITS : bits > DELTA_HASH_BITS ? DELTA_HASH_BITS : bits;
}

inline uint32_t CmpMatchLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
    uint32_t len = 0;
    while (len + 8 <= limit) {
        uint64_t x, y;
        memcpy(&x, a + len, 8);
        memcpy(&y, b + len, 8);
        if (x != y)
            return len + (uint32_t)(__builtin_ctzll(x ^ y) >> 3);
        len += 8;
    }
    while (len < limit && a[len] == b[len])
        ++len;
    return len;
}

inline uint16_t CmpLoad16(const uint8_t* p) {
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

struct CCmpToken {
    uint16_t symbol;      // main symbol
    uint8_t lengthExtra;  // extra value of the length code
    uint8_t distCode;     // window- or delta-distance code
    uint32_t distExtra;   // its extra value
};

enum class CmpMatchKind : uint8_t { None, Window, Delta };

struct CCmpMatch {
    CmpMatchKind kind = CmpMatchKind::None;
    uint32_t length = 0;
    uint32_t distance = 0;  // window: bytes back
    uint32_t source = 0;    // delta: position in the old data
    int32_t delta = 0;      // delta: source minus the expander's cursor
};

class CCmpEncoder {
public:
    CCmpEncoder(CCmpBitWriter* writer, uint32_t method, const uint8_t* source, uint32_t sourceBytes,
                const uint8_t* oldSource, uint32_t oldSourceBytes)
        : m_writer(writer),
          m_delta(method == CMP_METHOD_DELTA),
          m_src(source),
          m_srcBytes(sourceBytes),
          m_old(oldSource),
          m_oldBytes(m_delta ? oldSourceBytes : 0),
          m_mainSymbols(m_delta ? CMP_MAIN_SYMBOLS_DELTA : CMP_MAIN_SYMBOLS_WINDOW),
          m_deltaHashMask((1u << CmpDeltaHashBits(m_oldBytes)) - 1),
          m_hashBits(CmpWindowHashBits(sourceBytes)),
          m_linkMask(CmpWindowLinkSize(sourceBytes) - 1),
          m_head(1u << m_hashBits, NO_POS),
          m_head3(1u << m_hashBits, NO_POS),
          m_link(m_linkMask + 1, 0) {
        m_tokens.reserve(sourceBytes < 16384 ? sourceBytes : 16384);
    }

    void Run();

private:
    void IndexOldData();
    void EnterWindow(uint32_t p);
    CCmpMatch FindWindowMatch(uint32_t p, uint32_t maxCandidates) const;
    CCmpMatch FindDeltaMatch(uint32_t p, uint32_t maxCandidates) const;
    void AddLiteral(uint8_t byte);
    void AddLengthToken(uint32_t firstSymbol, uint32_t lengthAboveMin, uint32_t distCode, uint32_t distExtra);
    void AfterToken();
    void WriteBlock();

    CCmpBitWriter* m_writer;
    bool m_delta;
    const uint8_t* m_src;
    uint32_t m_srcBytes;
    const uint8_t* m_old;
    uint32_t m_oldBytes;
    uint32_t m_mainSymbols;
    uint32_t m_deltaHashMask;

    // Window tables are sized to the source, so that short sources (most
    // files) neither allocate nor clear the tables a long one needs.
    uint32_t m_hashBits;
    uint32_t m_linkMask;  // links are indexed by position modulo the window or a smaller power of 2
    std::vector<uint32_t> m_head;
    std::vector<uint32_t> m_head3;
    std::vector<uint16_t> m_link;
    std::vector<uint32_t> m_deltaHead;
    // One link per indexed old position, left uninitialised: a chain only
    // ever reaches positions that were indexed, whose links are all written.
    std::unique_ptr<uint32_t[]> m_deltaLink;

    std::vector<CCmpToken> m_tokens;
    uint32_t m_matchCount = 0;
    uint32_t m_mark = 0;
    uint32_t m_litLenFreq[CMP_MAIN_SYMBOLS_DELTA] = {};
    uint32_t m_distWindowFreq[CMP_WINDOW_DIST_CODES] = {};
    uint32_t m_distDeltaFreq[CMP_DELTA_DIST_CODES] = {};
};

void CCmpEncoder::IndexOldData() {
    m_deltaHead.assign(m_deltaHashMask + 1, NO_POS);
    m_deltaLink.reset(new uint32_t[m_oldBytes]);
    if (m_oldBytes < MIN_DELTA_LENGTH)
        return;
    // The hash is a sum over six bytes, rolled along one byte at a time.
    uint32_t sum = CmpHash6(m_old, 0xFFFFFFFFu);
    for (uint32_t j = 0;; ++j) {
        uint32_t h = sum & m_deltaHashMask;
        m_deltaLink[j] = m_deltaHead[h];
        m_deltaHead[h] = j;
        if (j + MIN_DELTA_LENGTH >= m_oldBytes)
            break;
        sum += s_hashTable[m_old[j + MIN_DELTA_LENGTH]] - s_hashTable[m_old[j]];
    }
}

// Window positions are chained by the hash of their first 4 bytes, so a walk
// meets far fewer candidates than it would over 3-byte hashes; 3-byte
// matches come from a second table that keeps only the latest position of
// each 3-byte hash. Links hold the distance back to the previous position
// with the same hash (0: none within the window), which keeps the chain table
// small.
inline void CCmpEncoder::EnterWindow(uint32_t p) {
    if (p + MIN_LENGTH >= m_srcBytes)
        return;
    uint32_t word = CmpLoadHashWord(m_src + p, 4);
    m_head3[CmpHash3(word, m_hashBits)] = p;
    uint32_t h = CmpHash4(word, m_hashBits);
    uint32_t prev = m_head[h];
    m_link[p & m_linkMask] =
        prev != NO_POS && p - prev <= CMP_WINDOW_SIZE ? (uint16_t)(p - prev) : (uint16_t)0;
    m_head[h] = p;
}

CCmpMatch CCmpEncoder::FindWindowMatch(uint32_t p, uint32_t maxCandidates) const {
    CCmpMatch found;
    if (p + MIN_LENGTH > m_srcBytes)
        return found;
    const uint8_t* cur = m_src + p;
    const uint32_t minPos = p > CMP_WINDOW_SIZE ? p - CMP_WINDOW_SIZE : 0;
    const uint32_t limit = m_srcBytes - p < 258 ? m_srcBytes - p : 258;
    const uint32_t nice = limit < NICE_LENGTH ? limit : NICE_LENGTH;
    uint32_t best = MIN_LENGTH - 1;
    const uint32_t word = CmpLoadHashWord(cur, m_srcBytes - p);
    uint32_t q3 = m_head3[CmpHash3(word, m_hashBits)];
    if (q3 != NO_POS && q3 >= minPos && p - q3 <= TOO_FAR && memcmp(m_src + q3, cur, 3) == 0) {
        best = 3 + CmpMatchLength(m_src + q3 + 3, cur + 3, limit - 3);
        found.kind = CmpMatchKind::Window;
        found.length = best;
        found.distance = p - q3;
        if (best >= nice)
            return found;
    }
    if (p + 4 > m_srcBytes)
        return found;
    uint32_t q = m_head[CmpHash4(word, m_hashBits)];
    if (q == NO_POS || q < minPos)
        return found;
    // Candidates must agree on the two bytes that end the best match so far
    // and on the first three bytes before their length is counted.
    const uint16_t start = CmpLoad16(cur);
    uint16_t end = CmpLoad16(cur + best - 1);
    for (uint32_t k = 1;; ++k) {
        const uint8_t* cand = m_src + q;
        if (CmpLoad16(cand + best - 1) == end && CmpLoad16(cand) == start && cand[2] == cur[2]) {
            uint32_t len = 3 + CmpMatchLength(cand + 3, cur + 3, limit - 3);
            if (len > best) {
                best = len;
                found.kind = CmpMatchKind::Window;
                found.length = len;
                found.distance = p - q;
                if (len >= nice)
                    break;
                end = CmpLoad16(cur + best - 1);
            }
        }
        if (k + 1 == maxCandidates || ((k + 1) % CANDIDATE_CHECK == 0 && best > WINDOW_GOOD_ENOUGH))
            break;
        uint32_t delta = m_link[q & m_linkMask];
        if (!delta || delta > q - minPos)
            break;
        q -= delta;
    }
    return found;
}

CCmpMatch CCmpEncoder::FindDeltaMatch(uint32_t p, uint32_t maxCandidates) const {
    CCmpMatch found;
    if (!m_delta || p + MIN_DELTA_LENGTH > m_srcBytes || m_deltaHead.empty())
        return found;
    const uint8_t* cur = m_src + p;
    uint32_t best = MIN_DELTA_LENGTH - 1;
    uint32_t j = m_deltaHead[CmpHash6(cur, m_deltaHashMask)];
    for (uint32_t k = 1; j != NO_POS; ++k) {
        if ((k % CANDIDATE_CHECK == 0 && best > DELTA_GOOD_ENOUGH) || k == maxCandidates)
            break;
        if (p + best >= m_srcBytes)
            break;
        const uint8_t* cand = m_old + j;
        if (j + best < m_oldBytes && j + best < m_srcBytes && cand[best] == cur[best] &&
            memcmp(cand, cur, MIN_DELTA_LENGTH) == 0) {
            uint32_t limit = MIN_DELTA_LENGTH + CMP_MAX_LENGTH_ABOVE_MIN;
            if (m_oldBytes - j < limit)
                limit = m_oldBytes - j;
            if (m_srcBytes - p < limit)
                limit = m_srcBytes - p;
            uint32_t len = MIN_DELTA_LENGTH + CmpMatchLength(cand + MIN_DELTA_LENGTH, cur + MIN_DELTA_LENGTH,
                                                             limit - MIN_DELTA_LENGTH);
            if (len > best) {
                best = len;
                found.kind = CmpMatchKind::Delta;
                found.length = len;
                found.source = j;
                if (len == MIN_DELTA_LENGTH + CMP_MAX_LENGTH_ABOVE_MIN)
                    break;
            }
        }
        j = m_deltaLink[j];
    }
    return found;
}

inline void CCmpEncoder::AddLiteral(uint8_t byte) {
    m_tokens.push_back(CCmpToken{byte, 0, 0, 0});
    ++m_litLenFreq[byte];
    AfterToken();
}

inline void CCmpEncoder::AddLengthToken(uint32_t firstSymbol, uint32_t lengthAboveMin, uint32_t distCode,
                                        uint32_t distExtra) {
    uint32_t k = s_codeLength[lengthAboveMin];
    uint32_t symbol = firstSymbol + k;
    m_tokens.push_back(CCmpToken{(uint16_t)symbol, (uint8_t)(lengthAboveMin - s_lengthBase[k]),
                                 (uint8_t)distCode, distExtra});
    ++m_litLenFreq[symbol];
    if (firstSymbol == 256)
        ++m_distWindowFreq[distCode];
    else
        ++m_distDeltaFreq[distCode];
    ++m_matchCount;
    AfterToken();
}

// Blocks end at a multiple of 4096 tokens: when full, or early when the share
// of matches has shifted enough that fresh codes are likely to pay.
inline void CCmpEncoder::AfterToken() {
    uint32_t count = (uint32_t)m_tokens.size();
    if (count % CMP_BLOCK_STEP)
        return;
    if (count == CMP_BLOCK_TOKENS || 2 * m_matchCount - m_mark >= 5120)
        WriteBlock();
    else
        m_mark = m_matchCount;
}

void CCmpEncoder::WriteBlock() {
    CCmpCode mainCode, windowCode, deltaCode;
    CmpHuffBuild(m_litLenFreq, m_mainSymbols, &mainCode);
    CmpHuffBuild(m_distWindowFreq, CMP_WINDOW_DIST_CODES, &windowCode);
    CmpHuffWriteTable(m_writer, mainCode);
    CmpHuffWriteTable(m_writer, windowCode);
    if (m_delta) {
        CmpHuffBuild(m_distDeltaFreq, CMP_DELTA_DIST_CODES, &deltaCode);
        CmpHuffWriteTable(m_writer, deltaCode);
    }
    uint32_t totalCode = ((uint32_t)m_tokens.size() + CMP_BLOCK_STEP - 1) / CMP_BLOCK_STEP - 1;
    ASSERT(totalCode < 16);
    CmpWriterWrite(m_writer, 4, totalCode);

    for (const CCmpToken& t : m_tokens) {
        CmpHuffWriteSymbol(m_writer, mainCode, t.symbol);
        if (t.symbol < 256)
            continue;
        bool window = t.symbol < CMP_MAIN_SYMBOLS_WINDOW;
        uint32_t k = t.symbol - (window ? 256 : CMP_MAIN_SYMBOLS_WINDOW);
        CmpWriterWrite(m_writer, s_extraBitsLength[k], t.lengthExtra);
        CmpHuffWriteSymbol(m_writer, window ? windowCode : deltaCode, t.distCode);
        CmpWriterWrite(m_writer, CmpDistExtraBits(window ? t.distCode : t.distCode >> 1), t.distExtra);
    }

    m_tokens.clear();
    m_matchCount = 0;
    m_mark = 0;
    memset(m_litLenFreq, 0, sizeof(m_litLenFreq));
    memset(m_distWindowFreq, 0, sizeof(m_distWindowFreq));
    memset(m_distDeltaFreq, 0, sizeof(m_distDeltaFreq));
}

void CCmpEncoder::Run() {
    CmpWriterWrite(m_writer, 4, m_delta ? CMP_METHOD_DELTA : CMP_METHOD_WINDOW);
    CmpWriterWrite(m_writer, 4, MIN_LENGTH - 1);
    if (m_delta) {
        CmpWriterWrite(m_writer, 4, MIN_DELTA_LENGTH - 1);
        IndexOldData();
    }

    // The compressor tracks the expander's old-data cursor and previous delta
    // source, since delta matches are sent relative to them.
    const uint32_t farDelta = MIN_DELTA_LENGTH + CMP_MAX_LENGTH_ABOVE_MIN;
    uint32_t cursor = 0, prevSource = 0;
    CCmpMatch pending;
    uint32_t pendingAfter = 0;  // cursor after the pending match
    for (uint32_t p = 0; p < m_srcBytes;) {
        CCmpMatch match;
        if (pending.kind == CmpMatchKind::None || pending.length < LAZY_STOP) {
            uint32_t maxCandidates = pending.kind != CmpMatchKind::None && pending.length >= LAZY_GOOD
                                         ? MAX_CANDIDATES / 4
                                         : MAX_CANDIDATES;
            match = FindWindowMatch(p, maxCandidates);
            CCmpMatch deltaMatch = FindDeltaMatch(p, maxCandidates);
            if (deltaMatch.length > match.length)
                match = deltaMatch;
        }

        if (pending.kind != CmpMatchKind::None && pending.length >= match.length) {
            if (pending.kind == CmpMatchKind::Window) {
                uint32_t v = pending.distance - 1;
                uint32_t c = CmpDistCode(v);
                AddLengthToken(256, pending.length - MIN_LENGTH, c, v & ((1u << CmpDistExtraBits(c)) - 1));
            } else {
                uint32_t m = pending.delta > 0 ? (uint32_t)pending.delta : (uint32_t)-pending.delta;
                uint32_t c = CmpDistCode(m);
                AddLengthToken(CMP_MAIN_SYMBOLS_WINDOW, pending.length - MIN_DELTA_LENGTH,
                               2 * c + (pending.delta <= 0), m & ((1u << CmpDistExtraBits(c)) - 1));
                prevSource = pending.source;
            }
            cursor = pendingAfter;
            for (uint32_t q = p; q + 2 <= p + pending.length; ++q)
                EnterWindow(q);
            p += pending.length - 1;
            pending = CCmpMatch{};
            continue;
        }
        if (pending.kind != CmpMatchKind::None)
            AddLiteral(m_src[p - 1]);
        else if (match.kind == CmpMatchKind::None)
            AddLiteral(m_src[p]);
        pending = CCmpMatch{};

        EnterWindow(p);
        if (match.kind == CmpMatchKind::Window) {
            pending = match;
            pendingAfter = cursor + match.length;
        } else if (match.kind == CmpMatchKind::Delta && match.source - cursor != 0x80000000u) {
            pending = match;
            pending.delta = (int32_t)(match.source - cursor);
            bool far = match.source - prevSource > farDelta && prevSource - match.source > farDelta;
            pendingAfter = far ? cursor + match.length : match.source + match.length;
        }
        ++cursor;
        ++p;
    }
    ASSERT(pending.kind == CmpMatchKind::None);
    if (!m_tokens.empty())
        WriteBlock();
}

}  // namespace

void CmpDictCompress(CCmpBitWriter* writer, uint32_t method, const uint8_t source[], uint32_t sourceBytes,
                     const uint8_t oldSource[], uint32_t oldSourceBytes) {
    CCmpEncoder encoder(writer, method, source, sourceBytes, oldSource, oldSourceBytes);
    encoder.Run();
}

namespace {

// Decoding entries of the two distance tables: a window code gives its
// distance base plus 1 (codes 30 and 31 are never sent), a delta code its
// symbol; both with their extra bits.
constexpr std::array<uint32_t, CMP_WINDOW_DIST_CODES> CmpMakeWindowInfo() {
    std::array<uint32_t, CMP_WINDOW_DIST_CODES> t{};
    for (uint32_t c = 0; c < CMP_WINDOW_DIST_CODES; ++c)
        t[c] = c < 30 ? (CmpDistBase(c) + 1) << 16 | CmpDistExtraBits(c) << 6 : CMP_ENTRY_BAD;
    return t;
}
constexpr auto s_windowInfo = CmpMakeWindowInfo();

constexpr std::array<uint32_t, CMP_DELTA_DIST_CODES> CmpMakeDeltaInfo() {
    std::array<uint32_t, CMP_DELTA_DIST_CODES> t{};
    for (uint32_t u = 0; u < CMP_DELTA_DIST_CODES; ++u)
        t[u] = u << 16 | CmpDistExtraBits(u >> 1) << 6;
    return t;
}
constexpr auto s_deltaInfo = CmpMakeDeltaInfo();

// The top n bits of a rack (n from 0 to 32).
inline uint32_t CmpRackTop(uint64_t rack, uint32_t n) {
    return (uint32_t)((rack >> (63 - n)) >> 1);
}

inline void CmpRackConsume(CCmpBitReader* r, uint32_t bits) {
    r->m_rack <<= bits;
    r->m_rackBits -= bits;
}

// An entry's code and extra bits: returns the value plus the extra value.
// The rack must hold 32 bits; an entry that takes more (a long code with
// many extra bits) takes a refill between the two.
inline uint32_t CmpTakeEntry(CCmpBitReader* r, uint32_t entry) {
    uint32_t total = CmpEntryTotalBits(entry), extraBits = CmpEntryExtraBits(entry);
    uint64_t rack = r->m_rack;
    if (total <= 32) [[likely]] {
        CmpRackConsume(r, total);
        return CmpEntryValue(entry) + (CmpRackTop(rack, total) & ((1u << extraBits) - 1));
    }
    CmpRackConsume(r, total - extraBits);
    CmpReaderRefill(r);
    uint32_t extra = CmpRackTop(r->m_rack, extraBits);
    CmpRackConsume(r, extraBits);
    return CmpEntryValue(entry) + extra;
}

// Copies a window match; in fast mode the output has 16 bytes of room past
// the match, which lets short copies move whole 8- and 16-byte pieces.
template <bool FAST>
inline void CmpCopyWindow(uint8_t* dst, uint32_t distance, uint32_t length, bool slack) {
    const uint8_t* from = dst - distance;
    if (FAST || slack) {
        if (distance >= 16) {
            memcpy(dst, from, 16);
            for (uint32_t i = 16; i < length; i += 16)
                memcpy(dst + i, from + i, 16);
            return;
        }
        if (distance >= 8) {
            for (uint32_t i = 0; i < length; i += 8)
                memcpy(dst + i, from + i, 8);
            return;
        }
        if (distance == 1) {
            uint64_t pattern = from[0] * 0x0101010101010101ull;
            for (uint32_t i = 0; i < length; i += 8)
                memcpy(dst + i, &pattern, 8);
            return;
        }
    }
    // Overlapping: repeats the bytes just copied.
    for (uint32_t i = 0; i < length; ++i)
        dst[i] = from[i];
}

// The expander's position: the output and the old-data cursor, kept as its
// difference from the bytes written so that only delta matches touch it.
struct CCmpBlockState {
    uint8_t* const output;
    uint8_t* const outEnd;
    const uint8_t* const old;
    const uint32_t oldBytes;
    const uint32_t farDelta;
    uint8_t* dst;
    uint32_t cursorBias;  // old-data cursor minus bytes written (mod 2^32)
    uint32_t prevSource;
};

// One match after its length code; false on corrupt data. In fast mode the
// output has room for the longest match and 16 bytes more, and the input for
// a fast refill.
template <bool FAST>
inline bool CmpDecodeMatch(CCmpBlockState& s, CCmpBitReader* r, uint32_t entry,
                           const CCmpDecodeTable& windowTable, const CCmpDecodeTable& deltaTable) {
    uint32_t length = CmpTakeEntry(r, entry);
    if (FAST)
        CmpReaderRefillFast(r);
    else
        CmpReaderRefill(r);
    if (!FAST && length > (uint32_t)(s.outEnd - s.dst))
        return false;
    bool slack = FAST || (uint32_t)(s.outEnd - s.dst) - length >= 16;
    if (!(entry & CMP_ENTRY_DELTA)) [[likely]] {
        uint32_t d = CmpHuffLookup(&windowTable, r->m_rack);
        if (d & CMP_ENTRY_BAD)
            return false;
        uint32_t distance = CmpTakeEntry(r, d);
        if (distance > (uint32_t)(s.dst - s.output))
            return false;
        CmpCopyWindow<FAST>(s.dst, distance, length, slack);
        s.dst += length;
        return true;
    }
    uint32_t d = CmpHuffLookup(&deltaTable, r->m_rack);
    if (d & CMP_ENTRY_BAD)
        return false;
    uint32_t u = CmpEntryValue(d);
    uint32_t m = CmpDistBase(u >> 1) + CmpTakeEntry(r, d & 0xFFFFu);
    uint32_t written = (uint32_t)(s.dst - s.output);
    uint32_t cursor = written + s.cursorBias;
    uint32_t source = (u & 1) ? cursor - m : cursor + m;
    if ((uint64_t)source + length > s.oldBytes)
        return false;
    if (source - s.prevSource > s.farDelta && s.prevSource - source > s.farDelta)
        cursor += length;
    else
        cursor = source + length;
    s.cursorBias = cursor - (written + length);
    s.prevSource = source;
    const uint8_t* from = s.old + source;
    if (slack && s.oldBytes - source - length >= 16) {
        for (uint32_t i = 0; i < length; i += 16)
            memcpy(s.dst + i, from + i, 16);
    } else {
        memcpy(s.dst, from, length);
    }
    s.dst += length;
    return true;
}

}  // namespace

bool CmpDictDecompress(uint8_t output[], uint32_t outputBytes, CCmpBitReader* reader,
                       const uint8_t oldSource[], uint32_t oldSourceBytes) {
    uint32_t method = CmpReaderRead(reader, 4);
    if (method != CMP_METHOD_WINDOW && method != CMP_METHOD_DELTA)
        return false;
    bool delta = method == CMP_METHOD_DELTA;
    uint32_t minLength = CmpReaderRead(reader, 4) + 1;
    uint32_t minDeltaLength = delta ? CmpReaderRead(reader, 4) + 1 : 0;

    // Main symbols decode straight to a literal or a match length with its
    // extra bits.
    uint32_t mainInfo[CMP_MAIN_SYMBOLS_DELTA];
    for (uint32_t s = 0; s < 256; ++s)
        mainInfo[s] = s << 16;
    for (uint32_t k = 0; k < CMP_LENGTH_CODES; ++k) {
        uint32_t extra = s_extraBitsLength[k] << 6;
        mainInfo[256 + k] = (minLength + s_lengthBase[k]) << 16 | CMP_ENTRY_MATCH | extra;
        mainInfo[CMP_MAIN_SYMBOLS_WINDOW + k] =
            (minDeltaLength + s_lengthBase[k]) << 16 | CMP_ENTRY_MATCH | CMP_ENTRY_DELTA | extra;
    }

    // The fast token loop runs while the output has room for a literal, any
    // match and 16 bytes more, and the input for a token's refills (two fast
    // ones and one checked one).
    const uint32_t longest =
        (minLength > minDeltaLength ? minLength : minDeltaLength) + CMP_MAX_LENGTH_ABOVE_MIN;
    uint8_t* const fastOutEnd = outputBytes > longest + 32 ? output + outputBytes - (longest + 32) : output;
    const uint8_t* const fastInEnd =
        reader->m_end - reader->m_next > 16 ? reader->m_end - 16 : reader->m_next;

    // The old-data cursor and the previous delta source persist across blocks.
    CCmpBlockState s{output,
                     output + outputBytes,
                     oldSource,
                     oldSourceBytes,
                     minDeltaLength + CMP_MAX_LENGTH_ABOVE_MIN,
                     output,
                     0,
                     0};
    CCmpDecodeTable mainTable, windowTable, deltaTable;
    while (s.dst < s.outEnd) {
        if (!CmpHuffReadTable(reader, delta ? CMP_MAIN_SYMBOLS_DELTA : CMP_MAIN_SYMBOLS_WINDOW, &mainTable,
                              mainInfo) ||
            !CmpHuffReadTable(reader, CMP_WINDOW_DIST_CODES, &windowTable, s_windowInfo.data()) ||
            (delta && !CmpHuffReadTable(reader, CMP_DELTA_DIST_CODES, &deltaTable, s_deltaInfo.data())))
            return false;
        uint32_t tokens = (CmpReaderRead(reader, 4) + 1) * CMP_BLOCK_STEP;

        // The token loops work on a local copy of the reader, which the
        // compiler can keep in registers across the output stores.
        CCmpBitReader r = *reader;
        while (tokens && s.dst < fastOutEnd && r.m_next < fastInEnd) {
            CmpReaderRefillFast(&r);
            uint32_t entry = CmpHuffLookup(&mainTable, r.m_rack);
            --tokens;
            if (!(entry & (CMP_ENTRY_MATCH | CMP_ENTRY_BAD))) {
                CmpRackConsume(&r, CmpEntryTotalBits(entry));
                *s.dst++ = (uint8_t)CmpEntryValue(entry);
                // The next token from the bits still in hand: its code
                // depends only on its own bits, so the lookup is right
                // whenever they are all in hand.
                entry = mainTable.fast[r.m_rack >> mainTable.fastShift];
                if (!tokens || (entry & (CMP_ENTRY_BAD | CMP_ENTRY_LONG)) ||
                    CmpEntryTotalBits(entry) > r.m_rackBits)
                    continue;
                --tokens;
                if (!(entry & CMP_ENTRY_MATCH)) {
                    CmpRackConsume(&r, CmpEntryTotalBits(entry));
                    *s.dst++ = (uint8_t)CmpEntryValue(entry);
                    continue;
                }
                // A match whose length code is in hand goes on at once.
            }
            if ((entry & CMP_ENTRY_BAD) || !CmpDecodeMatch<true>(s, &r, entry, windowTable, deltaTable)) {
                *reader = r;
                return false;
            }
        }
        CmpReaderRefill(&r);
        // Every token writes at least one byte, so the loop ends with the output.
        for (; tokens && s.dst < s.outEnd; --tokens) {
            uint32_t entry = CmpHuffLookup(&mainTable, r.m_rack);
            if (entry & CMP_ENTRY_BAD) {
                *reader = r;
                return false;
            }
            if (!(entry & CMP_ENTRY_MATCH)) {
                CmpReaderSkip(&r, CmpEntryTotalBits(entry));
                *s.dst++ = (uint8_t)CmpEntryValue(entry);
                continue;
            }
            if (!CmpDecodeMatch<false>(s, &r, entry, windowTable, deltaTable)) {
                *reader = r;
                return false;
            }
            CmpReaderRefill(&r);
        }
        *reader = r;
    }
    return true;
}
