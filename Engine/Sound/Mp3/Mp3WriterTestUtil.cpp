// The test-only Layer III frame writer (see Mp3WriterTestUtil.h).
#include "Engine/Sound/Mp3/Mp3WriterTestUtil.h"

#include <algorithm>
#include <random>

#include "Engine/Sound/Mp3/Mp3Tables.h"

namespace {

// Serves both as the index into g_mp3Bands and as the sampling-rate field of the frame header, so
// the band bounds used here and the rate the decoder reads stay in step.
constexpr uint32_t kBandIndex = 1;  // 48 kHz
// 144 * 320000 / 48000 = 960.
constexpr uint32_t kFrameBytes = 960;  // 320 kbps at 48 kHz, no padding
// Two channels of MPEG-1 take 20 shared bits and 59 for each channel of each granule: 20 + 4 * 59
// = 256 bits.
constexpr uint32_t kSideBytes = 32;

// Packs bits from the top of each byte down: Put(5, 3) on an empty sink gives the byte 0xA0.
// `bits` is the exact length, while the unused low bits of the last byte stay zero. A count of 0
// writes nothing, which scale factors of width 0 rely on.
struct BitSink {
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    void Put(uint32_t value, uint32_t count) {
        while (count--) {
            if (bits % 8 == 0)
                bytes.push_back(0);
            if ((value >> count) & 1)
                bytes.back() |= uint8_t(0x80 >> (bits % 8));
            ++bits;
        }
    }
};

// What one channel of one granule holds. DrawChannel fills it, then WriteScaleFactors and
// WriteSpectrum append to `main`, whose bit count goes into the side information.
struct Channel {
    uint32_t blockType = 0;  // 0 long, 1 start, 2 short, 3 stop
    bool mixed = false;
    uint32_t sfc = 0;
    uint32_t globalGain = 150;
    uint32_t scalefacScale = 0;
    uint32_t preflag = 0;
    uint32_t subblockGain[3] = {};
    uint32_t tables[3] = {};
    uint32_t region0 = 0, region1 = 0;
    uint32_t count1Table = 0;
    uint32_t bigValues = 0;
    int32_t values[580] = {};
    uint32_t lines = 0;  // big-value lines + count1 lines
    uint8_t sfLong[22] = {};
    uint8_t sfShort[13][3] = {};
    BitSink main;
};

// Scale factor widths in bits by `sfc`: the first table for the lower bands, the second for the
// upper. With sfc 15, long bands 0 to 10 take 4 bits and bands 11 to 20 take 3.
const uint8_t kSlen1[16] = {0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
const uint8_t kSlen2[16] = {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3};

// The smallest table numbers that hold magnitude m without escapes.
uint32_t TableFor(int32_t maxMagnitude, std::mt19937& rng, bool loud) {
    if (maxMagnitude >= 15 || loud)
        return 16 + rng() % 16;  // escape tables 16..31
    // Also taken by a region that is empty or all zero, so table 0, which has no codes, is never
    // chosen.
    if (maxMagnitude <= 1)
        return 1;
    if (maxMagnitude <= 2)
        return 2 + rng() % 2;
    if (maxMagnitude <= 3)
        return 5 + rng() % 2;
    if (maxMagnitude <= 5)
        return 7 + rng() % 3;
    if (maxMagnitude <= 7)
        return 10 + rng() % 3;
    // Layer III defines no table 14, nor a table 4, so the draws pass over both numbers.
    return rng() % 2 ? 13 : 15;
}

// The extra bits come before the sign, and a zero has no sign bit. With 4 linbits, -20 is written
// as 5 in four bits and then a 1. A magnitude of exactly 15 still writes its linbits, as zero,
// because the decoder reads them whenever it meets a 15.
void PutValue(BitSink* sink, int32_t value, uint32_t linbits) {
    const uint32_t magnitude = uint32_t(std::abs(value));
    if (linbits && magnitude >= 15)
        sink->Put(magnitude - 15, linbits);
    if (magnitude)
        sink->Put(value < 0 ? 1 : 0, 1);
}

// One code stands for both magnitudes, each capped at 15; the linbits and sign of x follow, then
// those of y. With a wrap of 16, the pair (3, -20) uses entry 3 * 16 + 15 = 63.
void PutPair(BitSink* sink, uint32_t table, int32_t x, int32_t y) {
    const Mp3CodeTable& t = g_mp3PairTables[table];
    const uint32_t ax = std::min<uint32_t>(uint32_t(std::abs(x)), 15);
    const uint32_t ay = std::min<uint32_t>(uint32_t(std::abs(y)), 15);
    const uint32_t index = ax * t.wrap + ay;
    sink->Put(t.codes[index], t.lengths[index]);
    PutValue(sink, x, t.linbits);
    PutValue(sink, y, t.linbits);
}

// The stream has no marker between scale factors and spectrum, so the number, order and widths
// written here must be just what the decoder derives from the block type and `sfc`. A long block
// has 21 factors, a short one 12 * 3 = 36, and a mixed one 8 long and 9 * 3 short, 35 in all.
void WriteScaleFactors(Channel* c) {
    const uint32_t slen1 = kSlen1[c->sfc], slen2 = kSlen2[c->sfc];
    if (c->blockType == 2) {
        uint32_t first = 0;
        if (c->mixed) {
            for (uint32_t sfb = 0; sfb < 8; ++sfb)
                c->main.Put(c->sfLong[sfb], slen1);
            first = 3;
        }
        for (uint32_t sfb = first; sfb < 12; ++sfb)
            for (uint32_t w = 0; w < 3; ++w)
                c->main.Put(c->sfShort[sfb][w], sfb < 6 ? slen1 : slen2);
        return;
    }
    for (uint32_t sfb = 0; sfb < 21; ++sfb)
        c->main.Put(c->sfLong[sfb], sfb < 11 ? slen1 : slen2);
}

void WriteSpectrum(Channel* c) {
    const Mp3BandTable& bands = g_mp3Bands[kBandIndex];
    const uint32_t bigLines = c->bigValues * 2;
    uint32_t r1, r2;
    // Side information of these block types has no region sizes and only two table numbers, so the
    // decoder uses fixed bounds. With r2 at 576, no line reaches the third region.
    if (c->blockType != 0) {
        r1 = c->blockType == 2 ? 3u * bands.shortBounds[3] : bands.longBounds[8];
        r2 = 576;
    } else {
        // The stored region sizes are one less than the number of bands: region0 = 2 and region1 =
        // 1 give three bands, then two, so the bounds are longBounds[3] and longBounds[5].
        r1 = bands.longBounds[c->region0 + 1];
        r2 = bands.longBounds[std::min(c->region0 + c->region1 + 2, 22u)];
    }
    for (uint32_t i = 0; i < bigLines; i += 2) {
        const uint32_t region = i < r1 ? 0 : i < r2 ? 1 : 2;
        PutPair(&c->main, c->tables[region], c->values[i], c->values[i + 1]);
    }
    const Mp3CodeTable& quad = g_mp3QuadTables[c->count1Table];
    // Lines above the big values go four to a code, the first one in the top bit: 1, 0, -1, 0
    // gives index 10, followed by the sign bits 0 and 1. Lines past `lines` are not written; the
    // part's length tells the decoder that they are zero.
    for (uint32_t i = bigLines; i < c->lines; i += 4) {
        uint32_t index = 0;
        for (uint32_t k = 0; k < 4; ++k)
            index = index * 2 + (c->values[i + k] ? 1 : 0);
        c->main.Put(quad.codes[index], quad.lengths[index]);
        for (uint32_t k = 0; k < 4; ++k)
            PutValue(&c->main, c->values[i + k], 0);
    }
}

// The order of the draws is part of the result: adding, removing or moving one changes the stream
// of every seed. The left channel must be drawn before a joint right one, which copies its block
// layout.
void DrawChannel(Channel* c, const Mp3WriterOptions& o, std::mt19937& rng, bool rightOfIntensity,
                 const Channel* left) {
    c->globalGain = 130 + rng() % 40;
    c->scalefacScale = rng() % 2;
    c->preflag = rng() % 2;
    c->sfc = rng() % 16;
    c->count1Table = rng() % 2;
    // Block type: the left channel draws; a joint-stereo right one follows.
    if (left) {
        c->blockType = left->blockType;
        c->mixed = left->mixed;
    } else {
        const uint32_t kinds = o.shortBlocks || o.mixedBlocks ? 5 : 3;
        // Kinds 3 and 4 both mean short, so two draws in five are short when such blocks are
        // allowed. The type does not depend on the granule before.
        const uint32_t kind = rng() % kinds;
        c->blockType = kind == 0 ? 0 : kind == 1 ? 1 : kind == 2 ? 3 : 2;
        // With only mixedBlocks set, every short block is mixed; with shortBlocks too, about half
        // are.
        c->mixed = c->blockType == 2 && o.mixedBlocks && (!o.shortBlocks || rng() % 2);
        if (c->blockType == 2 && !o.shortBlocks && !o.mixedBlocks)
            c->blockType = 0;
    }
    for (uint32_t w = 0; w < 3; ++w)
        c->subblockGain[w] = rng() % 4;
    const uint32_t slen1 = kSlen1[c->sfc], slen2 = kSlen2[c->sfc];
    // Each factor is drawn to fit its width: 3 bits give 0 to 7, and a width of 0 gives rng() % 1,
    // which is 0.
    for (uint32_t sfb = 0; sfb < 21; ++sfb)
        c->sfLong[sfb] = uint8_t(rng() % (1u << (sfb < 11 ? slen1 : slen2)));
    for (uint32_t sfb = 0; sfb < 12; ++sfb)
        for (uint32_t w = 0; w < 3; ++w)
            c->sfShort[sfb][w] = uint8_t(rng() % (1u << (sfb < 6 ? slen1 : slen2)));

    // At most 79 pairs and 29 quads, so 158 + 116 = 274 lines, well inside `values` and the 576
    // lines of a granule.
    uint32_t bigPairs = 10 + rng() % 70;
    uint32_t quads = rng() % 30;
    if (rightOfIntensity) {
        // The right channel of an intensity pair holds only its lowest lines;
        // its scale factors above them are the intensity positions (0..7).
        bigPairs = 2 + rng() % 8;
        quads = rng() % 3;
        for (uint32_t sfb = 0; sfb < 21; ++sfb)
            c->sfLong[sfb] = uint8_t(std::min<uint32_t>(c->sfLong[sfb], 7));
        for (uint32_t sfb = 0; sfb < 12; ++sfb)
            for (uint32_t w = 0; w < 3; ++w)
                c->sfShort[sfb][w] = uint8_t(std::min<uint32_t>(c->sfShort[sfb][w], 7));
    }
    c->bigValues = bigPairs;
    c->lines = bigPairs * 2 + quads * 4;
    const int32_t top = o.loud ? 400 : 12;
    int32_t maxMagnitude[3] = {0, 0, 0};
    const Mp3BandTable& bands = g_mp3Bands[kBandIndex];
    if (c->blockType == 0) {
        c->region0 = rng() % 8;
        c->region1 = rng() % 4;
    }
    // These bounds must equal those in WriteSpectrum. Otherwise a value could be coded with a
    // table picked for another region's maximum and index past its codes.
    uint32_t r1, r2;
    if (c->blockType != 0) {
        r1 = c->blockType == 2 ? 3u * bands.shortBounds[3] : bands.longBounds[8];
        r2 = 576;
    } else {
        r1 = bands.longBounds[c->region0 + 1];
        r2 = bands.longBounds[std::min(c->region0 + c->region1 + 2, 22u)];
    }
    for (uint32_t i = 0; i < bigPairs * 2; ++i) {
        // The limit falls with frequency in steps of 40 lines: when not loud it is 12, then 6, 4
        // and 3.
        const int32_t limit = i < 40 ? top : std::max<int32_t>(2, top / int32_t(1 + i / 40));
        int32_t v = int32_t(rng() % uint32_t(limit + 1));
        if (rng() % 3 == 0)
            v = 0;
        c->values[i] = rng() % 2 ? -v : v;
        const uint32_t region = i < r1 ? 0 : i < r2 ? 1 : 2;
        maxMagnitude[region] = std::max(maxMagnitude[region], v);
    }
    // The quad tables code only whether a line is zero, so these values are -1, 0 or 1.
    for (uint32_t i = bigPairs * 2; i < c->lines; ++i)
        c->values[i] = rng() % 3 == 0 ? (rng() % 2 ? 1 : -1) : 0;
    for (uint32_t r = 0; r < 3; ++r)
        c->tables[r] = TableFor(maxMagnitude[r], rng, o.loud && rng() % 2);
}

}  // namespace

std::vector<uint8_t> Mp3WriteTestStream(const Mp3WriterOptions& o) {
    std::mt19937 rng(o.seed);
    std::vector<uint8_t> out;
    const bool joint = o.intensity || o.midSide;
    const uint32_t modeExtension = (o.midSide ? 2 : 0) | (o.intensity ? 1 : 0);
    // `f` counts only accepted frames. A rejected one has already moved the generator on, so the
    // next try draws different data.
    for (uint32_t f = 0; f < o.frames;) {
        Channel ch[2][2];
        for (uint32_t gr = 0; gr < 2; ++gr) {
            DrawChannel(&ch[gr][0], o, rng, false, nullptr);
            // Joint-stereo pairs share their block layout, as encoders write
            // them: decoders differ on stereo processing of a short block
            // against a long one (before or after reordering).
            DrawChannel(&ch[gr][1], o, rng, o.intensity, joint ? &ch[gr][0] : nullptr);
        }
        BitSink side;
        side.Put(0, 9);  // main_data_begin: every frame holds its own data
        side.Put(0, 3);
        // All zero: the second granule reuses no scale factors of the first, which matches
        // WriteScaleFactors writing a full set each time.
        side.Put(0, 8);  // scfsi
        std::vector<uint8_t> mainData;
        BitSink all;
        for (uint32_t gr = 0; gr < 2; ++gr)
            for (uint32_t c = 0; c < 2; ++c) {
                Channel& x = ch[gr][c];
                // The main data comes first because its length is the first field of the side
                // information.
                WriteScaleFactors(&x);
                WriteSpectrum(&x);
                side.Put(x.main.bits, 12);
                side.Put(x.bigValues, 9);
                side.Put(x.globalGain, 8);
                side.Put(x.sfc, 4);
                // Both branches below write 22 bits, which keeps the side information at its fixed
                // size.
                side.Put(x.blockType ? 1 : 0, 1);
                if (x.blockType) {
                    side.Put(x.blockType, 2);
                    side.Put(x.mixed ? 1 : 0, 1);
                    side.Put(x.tables[0], 5);
                    side.Put(x.tables[1], 5);
                    for (uint32_t w = 0; w < 3; ++w)
                        side.Put(x.subblockGain[w], 3);
                } else {
                    for (uint32_t r = 0; r < 3; ++r)
                        side.Put(x.tables[r], 5);
                    side.Put(x.region0, 4);
                    side.Put(x.region1, 3);
                }
                side.Put(x.preflag, 1);
                side.Put(x.scalefacScale, 1);
                side.Put(x.count1Table, 1);
                // Parts follow each other without byte alignment: after one of 13 bits the next
                // starts at bit 5 of the second byte. Copying whole bytes would put padding
                // between them.
                for (uint32_t b = 0; b < x.main.bits; ++b)
                    all.Put((x.main.bytes[b / 8] >> (7 - b % 8)) & 1, 1);
            }
        // The space after the main data stays zero; the part lengths keep the decoder from reading
        // it as audio.
        std::vector<uint8_t> frame(kFrameBytes, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;  // MPEG-1, Layer III, no CRC
        frame[2] = uint8_t((14 << 4) | (kBandIndex << 2));  // 320 kbps
        // With both joint tools the extension is 3 and the byte is 0x70; plain stereo gives 0.
        frame[3] = uint8_t(((joint ? 1 : 0) << 6) | (modeExtension << 4));
        std::copy(side.bytes.begin(), side.bytes.end(), frame.begin() + 4);
        if (all.bytes.size() > kFrameBytes - 4 - kSideBytes)
            continue;  // drew more bits than a frame holds: draw again
        std::copy(all.bytes.begin(), all.bytes.end(), frame.begin() + 4 + kSideBytes);
        out.insert(out.end(), frame.begin(), frame.end());
        ++f;
    }
    return out;
}
