#include "Base/Compress/CmpApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Base/Compress/CmpDict.h"
#include "Base/Compress/CmpHuff.h"
#include "Base/Compress/CmpIo.h"
#include "Base/Rtl/RandTestUtil.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compress(const Bytes& src, const Bytes* old = nullptr) {
    Bytes out(src.size());
    uint32_t outBytes = 0xDEADBEEF;
    CmpCompress(out.data(), &outBytes, src.data(), (uint32_t)src.size(), old ? old->data() : nullptr,
                old ? (uint32_t)old->size() : 0, 0);
    EXPECT_LE(outBytes, src.size());
    out.resize(outBytes);
    return out;
}

bool Expand(const Bytes& packed, size_t size, Bytes* out, const Bytes* old = nullptr) {
    out->assign(size, 0xCC);
    return CmpDecompress(out->data(), (uint32_t)size, packed.data(), (uint32_t)packed.size(),
                         old ? old->data() : nullptr, old ? (uint32_t)old->size() : 0);
}

Bytes Text(size_t n, uint32_t seed) {
    static const char* words[] = {"the ",    "archive ",  "stream ", "of ",    "hollow ",
                                  "mere ",   "player ",   "frame ",  "\n",     "window, ",
                                  "delta. ", "compress ", "1234 ",   "quest ", "guild "};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n)
        s += words[rng() % 15];
    s.resize(n);
    return Bytes(s.begin(), s.end());
}

// Structured binary: records with counters, small floats and repeated fields.
Bytes Records(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes v;
    for (uint32_t i = 0; v.size() < n; ++i) {
        uint32_t rec[6] = {i, i * 3,      0x3F800000u + (uint32_t)(rng() & 0xFF), (uint32_t)(rng() % 16),
                           0, 0xFFFFFFFFu};
        v.insert(v.end(), (uint8_t*)rec, (uint8_t*)rec + sizeof(rec));
    }
    v.resize(n);
    return v;
}

struct Corpus {
    const char* name;
    Bytes data;
};

std::vector<Corpus> MakeCorpus() {
    std::vector<Corpus> c;
    c.push_back({"empty", {}});
    for (size_t n : {1, 2, 7, 8, 9, 15, 16, 17, 100})
        c.push_back({"short text", Text(n, (uint32_t)n)});
    c.push_back({"zeros 1", Bytes(1, 0)});
    c.push_back({"zeros 64k", Bytes(65536, 0)});
    c.push_back({"zeros 1M", Bytes(1 << 20, 0)});
    c.push_back({"equal 1000", Bytes(1000, 'x')});
    c.push_back({"text 300k", Text(300000, 1)});
    c.push_back({"records 500k", Records(500000, 2)});
    c.push_back({"random 100k", TestRandomBytes(100000, 3)});
    Bytes mixed = Text(70000, 4);
    Bytes rnd = TestRandomBytes(40000, 5);
    mixed.insert(mixed.end(), rnd.begin(), rnd.end());
    Bytes z(50000, 0);
    mixed.insert(mixed.end(), z.begin(), z.end());
    Bytes rec = Records(90000, 6);
    mixed.insert(mixed.end(), rec.begin(), rec.end());
    c.push_back({"mixed", mixed});
    // Long-distance repeats right at the window's edge.
    Bytes edge = TestRandomBytes(32768, 7);
    edge.insert(edge.end(), edge.begin(), edge.begin() + 3000);
    Bytes tail = TestRandomBytes(10, 8);
    edge.insert(edge.end(), tail.begin(), tail.end());
    edge.insert(edge.end(), edge.begin() + 2, edge.begin() + 600);
    c.push_back({"window edge", edge});
    return c;
}

TEST(CmpApi, RoundTripsWindowMethod) {
    for (const Corpus& c : MakeCorpus()) {
        Bytes packed = Compress(c.data);
        Bytes out;
        ASSERT_TRUE(Expand(packed, c.data.size(), &out)) << c.name;
        ASSERT_EQ(out, c.data) << c.name;
        if (packed.size() < c.data.size()) {
            EXPECT_LE(packed.size() + 4, c.data.size()) << c.name;
            EXPECT_EQ(packed.size() % 4, 0u) << c.name;
        }
    }
}

TEST(CmpApi, CompressesWhatRepeats) {
    Bytes text = Text(300000, 1);
    EXPECT_LT(Compress(text).size(), text.size() / 3);
    EXPECT_LT(Compress(Bytes(1 << 20, 0)).size(), 2000u);
}

// Old and new versions that share long runs in shifted places, with edits.
TEST(CmpApi, RoundTripsDeltaMethod) {
    std::mt19937 rng(9);
    for (const Corpus& c : MakeCorpus()) {
        if (c.data.size() < 2)
            continue;
        Bytes old = c.data;
        for (int edits = 0; edits < 40; ++edits) {
            size_t at = rng() % old.size();
            switch (rng() % 3) {
                case 0:
                    old[at] ^= 0x5A;
                    break;
                case 1:
                    old.erase(old.begin() + at, old.begin() + std::min(old.size(), at + rng() % 100));
                    break;
                default: {
                    Bytes ins = TestRandomBytes(rng() % 50, rng());
                    old.insert(old.begin() + at, ins.begin(), ins.end());
                }
            }
            if (old.empty())
                old.push_back(1);
        }
        if (old.size() * 2 < c.data.size() || c.data.size() * 2 < old.size())
            continue;
        Bytes packed = Compress(c.data, &old);
        Bytes out;
        ASSERT_TRUE(Expand(packed, c.data.size(), &out, &old)) << c.name;
        ASSERT_EQ(out, c.data) << c.name;
    }
}

// A new version made of random data that mostly exists in the old one: only
// delta matches can shorten it.
TEST(CmpApi, DeltaMatchesFindTheOldVersion) {
    Bytes old = TestRandomBytes(200000, 10);
    Bytes now;
    std::mt19937 rng(11);
    while (now.size() < 180000) {
        size_t at = rng() % (old.size() - 2000);
        now.insert(now.end(), old.begin() + at, old.begin() + at + 200 + rng() % 1500);
        Bytes noise = TestRandomBytes(rng() % 20, rng());
        now.insert(now.end(), noise.begin(), noise.end());
    }
    Bytes packed = Compress(now, &old);
    EXPECT_LT(packed.size(), now.size() / 10);
    Bytes out;
    ASSERT_TRUE(Expand(packed, now.size(), &out, &old));
    EXPECT_EQ(out, now);
    // Without the old data the stream cannot be expanded.
    EXPECT_FALSE(Expand(packed, now.size(), &out));
}

TEST(CmpApi, StoresWhatDoesNotShrink) {
    for (size_t n : {0, 1, 7, 50, 5000}) {
        Bytes data = TestRandomBytes(n, (uint32_t)n);
        Bytes packed = Compress(data);
        EXPECT_EQ(packed, data);
        Bytes out;
        EXPECT_TRUE(Expand(packed, n, &out));
        EXPECT_EQ(out, data);
    }
}

uint32_t MethodOf(const Bytes& packed) {
    return packed.at(3) >> 4;  // the first word's top 4 bits
}

TEST(CmpApi, DeltaMethodNeedsComparableSizes) {
    struct Case {
        size_t source, old;
        uint32_t method;
    };
    const Case cases[] = {
        {4000, 2000, CMP_METHOD_DELTA},  {4000, 8000, CMP_METHOD_DELTA},  {4001, 2000, CMP_METHOD_WINDOW},
        {4000, 8001, CMP_METHOD_WINDOW}, {4000, 1999, CMP_METHOD_WINDOW},
    };
    for (const Case& c : cases) {
        Bytes src = Text(c.source, 1);
        Bytes old = Text(c.old, 2);
        Bytes packed = Compress(src, &old);
        ASSERT_LT(packed.size(), src.size());
        EXPECT_EQ(MethodOf(packed), c.method) << c.source << " " << c.old;
        Bytes out;
        EXPECT_TRUE(Expand(packed, src.size(), &out, &old));
        EXPECT_EQ(out, src);
    }
}

TEST(CmpApi, ExpandingRejectsBadSizes) {
    Bytes text = Text(50000, 1);
    Bytes packed = Compress(text);
    ASSERT_LT(packed.size(), 20000u);
    Bytes out;
    // A compressed size larger than the expanded size comes from outside and
    // is corrupt data.
    EXPECT_FALSE(Expand(packed, packed.size() - 1, &out));
    // Asking for more bytes than the stream holds runs into unassigned codes
    // or past the end of the tables.
    EXPECT_FALSE(Expand(packed, text.size() + 100000, &out));
    // Bytes after the last whole word are ignored.
    Bytes padded = packed;
    padded.push_back(0xFF);
    padded.push_back(0x17);
    ASSERT_TRUE(Expand(padded, text.size(), &out));
    EXPECT_EQ(out, text);
    // Empty in, empty out.
    EXPECT_TRUE(Expand(Bytes{}, 0, &out));
}

// Every bit flip and truncation of a few valid streams must be rejected or
// decode to something, never read or write out of bounds (run under ASan).
TEST(CmpApi, CorruptStreamsNeverCrash) {
    Bytes text = Text(3000, 3);
    Bytes old = Text(2500, 4);
    const Bytes* olds[] = {nullptr, &old};
    for (const Bytes* o : olds) {
        Bytes packed = Compress(text, o);
        ASSERT_LT(packed.size(), text.size());
        Bytes out;
        int failures = 0;
        for (size_t bit = 0; bit < packed.size() * 8; ++bit) {
            Bytes bad = packed;
            bad[bit / 8] ^= (uint8_t)(1u << (bit % 8));
            failures += !Expand(bad, text.size(), &out, o);
        }
        EXPECT_GT(failures, 0);
        for (size_t len = 0; len < packed.size(); ++len) {
            Bytes cut(packed.begin(), packed.begin() + len);
            Expand(cut, text.size(), &out, o);
        }
        std::mt19937 rng(12);
        for (int round = 0; round < 300; ++round) {
            Bytes bad = packed;
            for (int k = 0; k < 8; ++k)
                bad[rng() % bad.size()] = (uint8_t)rng();
            Expand(bad, text.size(), &out, o);
        }
    }
}

// Runs the block decoder on a stream directly: hand-built streams are often
// longer than what they expand to, which the entry point rightly refuses.
bool Decode(const Bytes& stream, size_t size, Bytes* out, const Bytes* old = nullptr) {
    out->assign(size, 0xCC);
    CCmpBitReader reader;
    CmpReaderInit(&reader, stream.data(), stream.size());
    return CmpDictDecompress(out->data(), (uint32_t)size, &reader, old ? old->data() : nullptr,
                             old ? (uint32_t)old->size() : 0);
}

// Streams built field by field, for decoder cases no encoder produces.
class CStreamBuilder {
public:
    explicit CStreamBuilder(uint32_t method) : m_words(4096) {
        CmpWriterInit(&m_writer, m_words.data(), m_words.size());
        Bits(4, method);
        Bits(4, MIN_LENGTH - 1);
        if (method == CMP_METHOD_DELTA)
            Bits(4, MIN_DELTA_LENGTH - 1);
    }
    void Bits(uint32_t n, uint32_t v) { CmpWriterWrite(&m_writer, n, v); }
    // A table from explicit lengths; also returns the code for writing symbols.
    CCmpCode Table(std::vector<uint8_t> lengths) {
        CCmpCode code{};
        code.count = (uint32_t)lengths.size();
        for (size_t s = 0; s < lengths.size(); ++s)
            code.length[s] = lengths[s];
        // Canonical codes, complemented as the stream sends them.
        uint32_t count[32] = {};
        for (uint8_t l : lengths)
            ++count[l];
        count[0] = 0;
        uint64_t next[32] = {}, c = 0;
        for (int l = 1; l < 32; ++l) {
            next[l] = c;
            c = (c + count[l]) << 1;
        }
        for (size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s])
                code.code[s] = (uint32_t)(~next[lengths[s]]++ & ((1ull << lengths[s]) - 1));
        CmpHuffWriteTable(&m_writer, code);
        return code;
    }
    void Symbol(const CCmpCode& code, uint32_t s) { CmpHuffWriteSymbol(&m_writer, code, s); }
    Bytes Finish() {
        CmpWriterFlush(&m_writer);
        return Bytes(m_words.begin(), m_words.begin() + m_writer.m_bytes);
    }

private:
    Bytes m_words;
    CCmpBitWriter m_writer;
};

// Main table giving the literals 'a' and 'b' and window length code 0 (a
// 3-byte match) 2-bit codes; distance table over codes 0..n-1.
std::vector<uint8_t> MainLengths(uint32_t alphabet, std::initializer_list<uint32_t> used) {
    std::vector<uint8_t> l(alphabet, 0);
    for (uint32_t s : used)
        l[s] = 2;
    return l;
}

TEST(CmpDecode, HandBuiltWindowStreams) {
    struct Case {
        const char* name;
        uint32_t distCode;   // window-distance code of the one match (no extra bits)
        uint32_t output;     // bytes asked for
        const char* expect;  // null: corrupt
    };
    // Stream: literal 'a', literal 'b', a 3-byte match at the distance, literal 'a'.
    const Case cases[] = {
        {"distance 1 repeats the last byte", 0, 6, "abbbba"},
        {"distance 2 repeats a pair", 1, 6, "ababaa"},
        {"distance beyond the output", 2, 6, nullptr},
        {"match overruns the output", 0, 4, nullptr},
        {"output full inside the block", 0, 2, "ab"},
        {"distance code 30 is never valid", 30, 6, nullptr},
    };
    for (const Case& c : cases) {
        CStreamBuilder b(CMP_METHOD_WINDOW);
        CCmpCode main = b.Table(MainLengths(257, {'a', 'b', 256}));
        std::vector<uint8_t> distLengths(c.distCode + 2, 0);
        distLengths[c.distCode] = distLengths[c.distCode + 1] = 1;
        CCmpCode dist = b.Table(distLengths);
        b.Bits(4, 0);
        b.Symbol(main, 'a');
        b.Symbol(main, 'b');
        b.Symbol(main, 256);
        b.Symbol(dist, c.distCode);
        b.Symbol(main, 'a');
        Bytes out;
        bool ok = Decode(b.Finish(), c.output, &out);
        EXPECT_EQ(ok, c.expect != nullptr) << c.name;
        if (ok && c.expect) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.expect) << c.name;
        }
    }
}

// A table in which one symbol occurs codes it with zero bits: 'z' repeated
// comes from a main table of one symbol and needs no token bits at all.
TEST(CmpDecode, SingleSymbolTableReadsNoBits) {
    CStreamBuilder b(CMP_METHOD_WINDOW);
    std::vector<uint8_t> main('z' + 1, 0);
    b.Table(main);
    b.Table({});
    b.Bits(4, 0);
    Bytes stream = b.Finish();
    Bytes out;
    ASSERT_TRUE(Decode(stream, 4000, &out));
    EXPECT_EQ(out, Bytes(4000, 'z'));
}

TEST(CmpDecode, RejectsBadHeadersAndTables) {
    for (uint32_t method = 2; method < 16; ++method) {
        CStreamBuilder b(method);
        b.Bits(32, 0);
        Bytes out;
        EXPECT_FALSE(Decode(b.Finish(), 100, &out)) << method;
    }
    {
        // More symbols than the window method's main alphabet.
        CStreamBuilder b(CMP_METHOD_WINDOW);
        b.Table(MainLengths(286, {'a', 285}));
        Bytes out;
        EXPECT_FALSE(Decode(b.Finish(), 100, &out));
    }
    {
        // Over-subscribed: three codes of length 1.
        CStreamBuilder b(CMP_METHOD_WINDOW);
        b.Table({1, 1, 1});
        Bytes out;
        EXPECT_FALSE(Decode(b.Finish(), 100, &out));
    }
    {
        // A run pair that reaches below symbol 0: n = 2, then run 7 of length 1.
        CStreamBuilder b(CMP_METHOD_WINDOW);
        b.Bits(16, 2);
        b.Symbol(CmpHuffPairCode().encode, 7 * 32 + 1);
        Bytes out;
        EXPECT_FALSE(Decode(b.Finish(), 100, &out));
    }
    {
        // An incomplete code: one 2-bit literal; other bit patterns are no code.
        CStreamBuilder b(CMP_METHOD_WINDOW);
        CCmpCode main = b.Table(MainLengths(98, {'a'}));
        b.Table({});
        b.Bits(4, 0);
        b.Symbol(main, 'a');
        b.Bits(2, 0);  // the complement of no assigned code
        Bytes out;
        EXPECT_FALSE(Decode(b.Finish(), 2, &out));
    }
}

// Delta matches: the source is the decoder's cursor plus the sent offset; a
// source near the previous one moves the cursor to the end of the copy, a far
// one only advances it by the length.
TEST(CmpDecode, DeltaCursorRules) {
    Bytes old(2000);
    for (size_t i = 0; i < old.size(); ++i)
        old[i] = (uint8_t)(i * 7 + i / 251);
    auto deltaCode = [](int32_t d, uint32_t* extraBits, uint32_t* extra) {
        uint32_t m = d > 0 ? (uint32_t)d : (uint32_t)-d;
        uint32_t c = m;
        if (m >= 4) {
            uint32_t top = 31 - (uint32_t)__builtin_clz(m);
            c = 2 * top + ((m >> (top - 1)) & 1);
        }
        *extraBits = c < 4 ? 0 : c / 2 - 1;
        *extra = m & ((1u << *extraBits) - 1);
        return 2 * c + (d <= 0);
    };
    struct Match {
        int32_t d;
    };
    // Each match copies 6 bytes. Cursor: 0 -> (d 0, source 0, near) 6 ->
    // (d 1000, source 1006, far) 12 -> (d 0, source 12, far from 1006) 18 ->
    // (d -6, source 12, near) 18.
    const int32_t ds[] = {0, 1000, 0, -6};
    const size_t sources[] = {0, 1006, 12, 12};
    CStreamBuilder b(CMP_METHOD_DELTA);
    std::vector<uint8_t> mainLengths(286, 0);
    mainLengths[285] = 1;
    mainLengths['a'] = 1;
    CCmpCode main = b.Table(mainLengths);
    b.Table({});
    std::vector<uint8_t> dl(124, 0);
    for (int32_t d : ds) {
        uint32_t eb, ex;
        dl[deltaCode(d, &eb, &ex)] = 3;
    }
    CCmpCode delta = b.Table(dl);
    b.Bits(4, 0);
    for (int32_t d : ds) {
        b.Symbol(main, 285);
        uint32_t eb, ex;
        b.Symbol(delta, deltaCode(d, &eb, &ex));
        b.Bits(eb, ex);
    }
    Bytes stream = b.Finish();
    Bytes out;
    ASSERT_TRUE(Decode(stream, 24, &out, &old));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(std::equal(out.begin() + 6 * i, out.begin() + 6 * i + 6, old.begin() + sources[i])) << i;
    // The same stream with too little old data points outside it.
    Bytes shortOld(old.begin(), old.begin() + 1010);
    EXPECT_FALSE(Decode(stream, 24, &out, &shortOld));
    EXPECT_FALSE(Decode(stream, 24, &out));
}

// Codes longer than the expander's lookup table, followed by extra bits that
// together with the code need more than one refill, in the fast token loop
// and in the checked one that ends the output.
TEST(CmpDecode, LongCodesWithManyExtraBits) {
    for (uint32_t method : {CMP_METHOD_WINDOW, CMP_METHOD_DELTA}) {
        const bool delta = method == CMP_METHOD_DELTA;
        std::mt19937 rng(21);
        Bytes old = TestRandomBytes(20000, 22);
        CStreamBuilder b(method);
        std::vector<uint8_t> mainLengths(delta ? CMP_MAIN_SYMBOLS_DELTA : CMP_MAIN_SYMBOLS_WINDOW, 0);
        for (uint32_t s = 0; s < 256; ++s)
            mainLengths[s] = 9;
        const uint32_t lengthSymbol = (delta ? CMP_MAIN_SYMBOLS_WINDOW : 256) + 27;  // 5 extra bits
        mainLengths[lengthSymbol] = 20;
        CCmpCode main = b.Table(mainLengths);
        std::vector<uint8_t> windowLengths(CMP_WINDOW_DIST_CODES, 0);
        windowLengths[0] = 1;
        windowLengths[20] = 25;  // base 1024, 9 extra bits
        CCmpCode window = b.Table(windowLengths);
        CCmpCode deltaCode{};
        if (delta) {
            std::vector<uint8_t> deltaLengths(CMP_DELTA_DIST_CODES, 0);
            deltaLengths[1] = 1;
            deltaLengths[44] = 28;  // source 2048 + 10 extra bits after the cursor
            deltaCode = b.Table(deltaLengths);
        }
        b.Bits(4, 0);

        Bytes expected;
        uint32_t cursor = 0, prevSource = 0;
        auto literals = [&](int n) {
            for (int i = 0; i < n; ++i) {
                uint8_t v = (uint8_t)rng();
                b.Symbol(main, v);
                expected.push_back(v);
                ++cursor;
            }
        };
        literals(1500);
        for (int k = 0; k < 6; ++k) {
            uint32_t lengthExtra = rng() % 32;
            b.Symbol(main, lengthSymbol);
            b.Bits(5, lengthExtra);
            if (!delta) {
                uint32_t length = MIN_LENGTH + 224 + lengthExtra, distExtra = rng() % 512;
                b.Symbol(window, 20);
                b.Bits(9, distExtra);
                size_t from = expected.size() - (1025 + distExtra);
                for (uint32_t i = 0; i < length; ++i)
                    expected.push_back(expected[from + i]);
                cursor += length;
            } else {
                uint32_t length = MIN_DELTA_LENGTH + 224 + lengthExtra, extra = rng() % 64;
                b.Symbol(deltaCode, 44);
                b.Bits(10, extra);
                uint32_t source = cursor + 2048 + extra;
                ASSERT_LE(source + length, old.size());
                expected.insert(expected.end(), old.begin() + source, old.begin() + source + length);
                bool far = source - prevSource > 261 && prevSource - source > 261;
                cursor = far ? cursor + length : source + length;
                prevSource = source;
            }
            literals(3);
        }
        Bytes stream = b.Finish();
        Bytes out;
        ASSERT_TRUE(Decode(stream, expected.size(), &out, &old)) << method;
        EXPECT_EQ(out, expected) << method;
    }
}

TEST(CmpHuff, LengthsAreLimitedAndComplete) {
    // Fibonacci frequencies give a maximally deep tree (44 levels here).
    uint32_t freq[45];
    freq[0] = freq[1] = 1;
    for (int i = 2; i < 45; ++i)
        freq[i] = freq[i - 1] + freq[i - 2];
    CCmpCode code;
    CmpHuffBuild(freq, 45, &code);
    double kraft = 0;
    for (int s = 0; s < 45; ++s) {
        ASSERT_GE(code.length[s], 1);
        ASSERT_LE(code.length[s], 31);
        kraft += 1.0 / (double)(1ull << code.length[s]);
    }
    EXPECT_DOUBLE_EQ(kraft, 1.0);
    CCmpDecodeTable table;
    EXPECT_TRUE(CmpHuffBuildDecoder(code.length, 45, &table));

    // Every symbol written decodes back, short and long codes alike.
    Bytes words(4096);
    CCmpBitWriter w;
    CmpWriterInit(&w, words.data(), words.size());
    for (uint32_t s = 0; s < 45; ++s)
        CmpHuffWriteSymbol(&w, code, s);
    CmpWriterFlush(&w);
    CCmpBitReader r;
    CmpReaderInit(&r, words.data(), w.m_bytes);
    for (int32_t s = 0; s < 45; ++s)
        ASSERT_EQ(CmpHuffDecode(&r, &table), s);
}

TEST(CmpIo, WordsFillFromTheTopBit) {
    Bytes words(8);
    CCmpBitWriter w;
    CmpWriterInit(&w, words.data(), words.size());
    CmpWriterWrite(&w, 4, 0x1);
    CmpWriterWrite(&w, 24, 0xABCDEF);
    CmpWriterWrite(&w, 8, 0x95);  // crosses into the second word
    CmpWriterFlush(&w);
    ASSERT_EQ(w.m_bytes, 8u);
    EXPECT_EQ(words, (Bytes{0xF9, 0xDE, 0xBC, 0x1A, 0, 0, 0, 0x50}));
    CCmpBitReader r;
    CmpReaderInit(&r, words.data(), 8);
    EXPECT_EQ(CmpReaderRead(&r, 4), 0x1u);
    EXPECT_EQ(CmpReaderRead(&r, 24), 0xABCDEFu);
    EXPECT_EQ(CmpReaderRead(&r, 8), 0x95u);
    EXPECT_EQ(CmpReaderRead(&r, 32), 0u);  // past the end: zero bits
    // A full buffer drops words but keeps counting.
    CmpWriterInit(&w, words.data(), 4);
    CmpWriterWrite(&w, 32, 1);
    CmpWriterWrite(&w, 32, 2);
    EXPECT_EQ(w.m_bytes, 8u);
}

}  // namespace
