// The Layer III frame decoder: side information, scale factors, entropy
// decoding, requantisation and stereo processing per granule; the filter
// banks that follow are in Mp3Synth.cpp.
#include "Engine/Sound/Mp3/Mp3Decode.h"

#include <cstring>

#include "Engine/Sound/Mp3/Mp3BitReader.h"
#include "Engine/Sound/Mp3/Mp3Synth.h"
#include "Engine/Sound/Mp3/Mp3Tables.h"

namespace {

// Both tables are indexed by the 4-bit scalefac_compress and give field widths in bits: a value of
// 11 means 3 bits for the lower bands and 1 bit for the upper ones. A width of 0 reads nothing and
// yields factor 0.
const uint8_t kSlen1[16] = {0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
const uint8_t kSlen2[16] = {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3};

// Scale factors per partition for MPEG-2 and 2.5: [table][long, short, mixed][partition].
const uint8_t kNrOfSfb[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},
    {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}},
    {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},
    {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

// Each step of subblock gain divides the amplitude by four, so a gain of 2 gives 0.0625.
const float kSubblockGain[8] = {1.0f, 0.25f, 0.0625f, 0.015625f, 0.00390625f, 0.0009765625f,
                                0.000244140625f, 0.00006103515625f};

constexpr float kInvSqrt2 = 0.70710677f;

// Work space of one granule; lives on the stack of the decoding call.
struct Granule {
    // Not cleared between uses: entries at or above lines[ch] hold leftovers, so readers must stop
    // there.
    int32_t q[2][580];  // signed quantised values; count1 may write 3 past 576
    alignas(16) float xr[2][580];
    uint32_t lines[2];  // lines decoded; all above are zero
};

// Window switching also covers block types that keep the long band layout, so the flag alone does
// not mean short blocks.
bool IsShort(const Mp3GranuleChannel& g) {
    return g.window_switching_flag && g.block_type == 2;
}

void ReadScaleFactorsMpeg1(Mp3Stream* mp, Mp3BitReader* br, uint32_t gr, uint32_t ch) {
    const Mp3GranuleChannel& g = mp->gr[gr][ch];
    Mp3ScaleFactors& sf = mp->sf[gr][ch];
    const uint32_t slen1 = kSlen1[g.scalefac_compress & 15];
    const uint32_t slen2 = kSlen2[g.scalefac_compress & 15];
    if (IsShort(g)) {
        // Short band 12 has no factor in the stream but Requantise still reads it, so it has to
        // start at zero.
        memset(&sf, 0, sizeof(sf));
        uint32_t first = 0;
        if (g.mixed_block_flag) {
            for (uint32_t sfb = 0; sfb < 8; ++sfb)
                sf.l[sfb] = uint8_t(br->Read(slen1));
            first = 3;
        }
        // The three windows of a band are sent together before the next band, so the window loop
        // must stay the inner one.
        for (uint32_t sfb = first; sfb < 12; ++sfb)
            for (uint32_t w = 0; w < 3; ++w)
                sf.s[w][sfb] = uint8_t(br->Read(sfb < 6 ? slen1 : slen2));
        return;
    }
    static const uint8_t kGroups[5] = {0, 6, 11, 16, 21};
    for (uint32_t group = 0; group < 4; ++group) {
        // A reused group takes no bits from the stream: its factors are copied from granule 0,
        // which therefore has to be decoded first. Reading them anyway would shift everything that
        // follows.
        const bool reuse = gr == 1 && mp->scfsi[ch][group];
        for (uint32_t sfb = kGroups[group]; sfb < kGroups[group + 1]; ++sfb)
            sf.l[sfb] = reuse ? mp->sf[0][ch].l[sfb] : uint8_t(br->Read(group < 2 ? slen1 : slen2));
    }
    // Band 21 has no transmitted factor, yet Requantise scales the lines in it, so it gets zero.
    sf.l[21] = sf.l[22] = 0;
}

// Reads the factors of granule 0. The single scalefac_compress number packs up to four field
// widths and the choice of partition table, and it also decides preflag, which has no bit of its
// own in this format.
void ReadScaleFactorsMpeg2(Mp3Stream* mp, Mp3BitReader* br, uint32_t ch) {
    Mp3GranuleChannel& g = mp->gr[0][ch];
    Mp3ScaleFactors& sf = mp->sf[0][ch];
    memset(&sf, 0, sizeof(sf));
    // With intensity stereo on, the right channel's factors double as intensity positions and
    // scalefac_compress is unpacked by a different scheme.
    const bool intensityRight = ch == 1 && mp->mode == 1 && (mp->modeExtension & 1);
    uint32_t slen[4] = {0, 0, 0, 0};
    uint32_t table;
    uint32_t sfc = g.scalefac_compress;
    g.preflag = 0;
    if (!intensityRight) {
        // For example 300 gives 300 >> 4 = 18, so widths 3 and 3, then 300 & 15 = 12, so widths 3
        // and 0.
        if (sfc < 400) {
            slen[0] = (sfc >> 4) / 5;
            slen[1] = (sfc >> 4) % 5;
            slen[2] = (sfc & 15) >> 2;
            slen[3] = sfc & 3;
            table = 0;
        } else if (sfc < 500) {
            sfc -= 400;
            slen[0] = (sfc >> 2) / 5;
            slen[1] = (sfc >> 2) % 5;
            slen[2] = sfc & 3;
            table = 1;
        } else {
            // For example 505 leaves 5, giving widths 1 and 2. This is the one range that turns
            // preflag on.
            sfc -= 500;
            slen[0] = sfc / 3;
            slen[1] = sfc % 3;
            g.preflag = 1;
            table = 2;
        }
    } else {
        // The lowest bit picks the attenuation step used by IntensityFactors; only the remaining 8
        // bits, 0 to 255, describe the widths.
        sf.intensityScale = sfc & 1;
        sfc >>= 1;
        // A mixed-radix split: 100 gives 100 / 36 = 2, then 28 / 6 = 4 and 28 % 6 = 4.
        if (sfc < 180) {
            slen[0] = sfc / 36;
            slen[1] = (sfc % 36) / 6;
            slen[2] = (sfc % 36) % 6;
            table = 3;
        } else if (sfc < 244) {
            sfc -= 180;
            slen[0] = (sfc % 64) >> 4;
            slen[1] = (sfc % 16) >> 2;
            slen[2] = sfc % 4;
            table = 4;
        } else {
            sfc -= 244;
            slen[0] = sfc / 3;
            slen[1] = sfc % 3;
            table = 5;
        }
    }
    const uint32_t kind = IsShort(g) ? (g.mixed_block_flag ? 2 : 1) : 0;
    uint32_t k = 0;
    for (uint32_t part = 0; part < 4; ++part) {
        // The largest value a field can hold marks a band as not intensity-coded, such as 7 for a
        // 3-bit field. A width of 0 gives marker 0, which the value 0 read for it matches.
        const uint8_t illegal = uint8_t((1u << slen[part]) - 1);
        for (uint32_t n = 0; n < kNrOfSfb[table][kind][part]; ++n, ++k) {
            const uint8_t value = uint8_t(br->Read(slen[part]));
            if (kind == 0 || (kind == 2 && k < 6)) {
                sf.l[k] = value;
                sf.illegalL[k] = illegal;
            } else {
                // Short factors arrive with the window changing fastest. In a mixed block the
                // first short one, k = 6, maps to index 9, which is window 0 of band 3; k = 10
                // maps to 13, window 1 of band 4. Short partitions hold whole bands, so one marker
                // per band serves all three windows.
                const uint32_t index = kind == 2 ? k - 6 + 9 : k;
                sf.s[index % 3][index / 3] = value;
                sf.illegalS[index / 3] = illegal;
            }
        }
    }
    // The last band of each kind takes the marker of the band below it.
    sf.illegalL[21] = sf.illegalL[20];
    sf.illegalS[12] = sf.illegalS[11];
}

// Decodes one value pair or quadruple code at the top of `bits` (the next
// 32 bits of the stream; no code is longer) through the first-level table
// and the tree; *length gets the code's length.
inline __attribute__((always_inline)) uint32_t HuffDecodeBits(const Mp3HuffDecoder& dec, uint32_t bits,
                                                              uint32_t* length) {
    // The top 8 bits settle any code of up to 8 bits in one lookup. A length of 0 means the code
    // is longer, and node says where in the tree to go on.
    const Mp3HuffEntry& entry = dec.first[bits >> 24];
    if (entry.length) {
        *length = entry.length;
        return entry.value;
    }
    bits <<= 8;
    uint32_t node = entry.node;
    uint32_t used = 8;
    for (;;) {
        // One bit is consumed per level. Bit 15 of a child marks a leaf with the value in its low
        // byte; otherwise the child is the index of the next node.
        const uint16_t next = dec.nodes[node].child[bits >> 31];
        bits <<= 1;
        ++used;
        if (next & 0x8000) {
            *length = used;
            return next & 0xFF;
        }
        node = next;
    }
}

inline __attribute__((always_inline)) uint32_t HuffDecode(const Mp3HuffDecoder& dec, Mp3BitReader* br) {
    uint32_t length;
    const uint32_t value = HuffDecodeBits(dec, br->Peek32(), &length);
    br->Skip(length);
    return value;
}

inline __attribute__((always_inline)) int32_t ReadValue(uint32_t magnitude, uint32_t linbits, Mp3BitReader* br) {
    // With linbits, 15 is an escape: reading 9 from the extra bits makes 24. Without linbits it is
    // an ordinary value. The extra bits come before the sign, and a zero has no sign bit.
    if (linbits && magnitude == 15)
        magnitude += br->Read(linbits);
    if (magnitude && br->Read(1))
        return -int32_t(magnitude);
    return int32_t(magnitude);
}

// Fills q from the bottom up: three regions of value pairs, each with its own table, then
// quadruples of values 0 or ±1 until the bit position reaches end. The reader must stand just past
// the scale factors. What was decoded is reported in g->lines[ch].
void HuffmanDecode(Mp3Stream* mp, Mp3BitReader* br, int32_t end, uint32_t gr, uint32_t ch, Granule* g) {
    const Mp3GranuleChannel& gc = mp->gr[gr][ch];
    const Mp3BandTable& bands = g_mp3Bands[mp->bandIndex];
    int32_t* q = g->q[ch];
    const uint32_t bigLines = gc.big_values * 2 < 576 ? gc.big_values * 2 : 576;
    uint32_t r1, r2;
    if (gc.window_switching_flag) {
        // With switched windows the first boundary follows from the block type and the stored
        // region counts are not used. The second region then takes all the rest, which leaves the
        // third empty.
        r1 = (gc.block_type == 2 && !(mp->mpeg25 && gc.mixed_block_flag)) ? 3u * bands.shortBounds[3] : bands.longBounds[8];
        r2 = 576;
    } else {
        // The counts are stored less one and can exceed the band table: 15 and 7 give 24, which is
        // held to 22, the index of its final bound.
        const uint32_t i1 = gc.region0_count + 1 < 22 ? gc.region0_count + 1 : 22;
        const uint32_t i2 = gc.region0_count + gc.region1_count + 2 < 22 ? gc.region0_count + gc.region1_count + 2 : 22;
        r1 = bands.longBounds[i1];
        r2 = bands.longBounds[i2];
    }
    // Regions are cut off at the end of the big values, so a boundary beyond it just makes the
    // later regions empty.
    const uint32_t limits[3] = {r1 < bigLines ? r1 : bigLines, r2 < bigLines ? r2 : bigLines, bigLines};
    uint32_t i = 0;
    for (uint32_t region = 0; region < 3; ++region) {
        const Mp3HuffDecoder& dec = g_mp3Tables->pair[gc.table_select[region] & 31];
        // A table without codes stands for silent lines: they are zeroed and no bits are consumed.
        if (!dec.present) {
            for (; i < limits[region]; ++i)
                q[i] = 0;
            continue;
        }
        if (!dec.linbits) {
            // A pair's code and its two sign bits fit in one look at the
            // next 32 bits.
            for (; i < limits[region]; i += 2) {
                uint32_t bits = br->Peek32();
                uint32_t length;
                const uint32_t value = HuffDecodeBits(dec, bits, &length);
                bits <<= length;
                // The low four bits are the first line of the pair and the high four the second,
                // so 0x21 means 1 then 2. Their sign bits follow in that same order, each present
                // only for a non-zero value.
                int32_t x = int32_t(value & 15), y = int32_t(value >> 4);
                if (x) {
                    x = (bits >> 31) ? -x : x;
                    bits <<= 1;
                    ++length;
                }
                if (y) {
                    y = (bits >> 31) ? -y : y;
                    ++length;
                }
                q[i] = x;
                q[i + 1] = y;
                br->Skip(length);
                // lines stays at i, so the pair just written is left out.
                if (br->pos > br->limit) {
                    g->lines[ch] = i;
                    return;
                }
            }
            continue;
        }
        for (; i < limits[region]; i += 2) {
            const uint32_t value = HuffDecode(dec, br);
            q[i] = ReadValue(value & 15, dec.linbits, br);
            q[i + 1] = ReadValue(value >> 4, dec.linbits, br);
            // A code that runs past the main data held was read from the
            // zero padding: it and the lines above it stay silent.
            if (br->pos > br->limit) {
                g->lines[ch] = i;
                return;
            }
        }
    }
    const Mp3HuffDecoder& quad = g_mp3Tables->quad[gc.count1table_select & 1];
    // The quadruples have no count of their own: the granule's declared bit length or a full
    // spectrum ends them.
    while (i < 576 && br->pos < end) {
        const uint32_t value = HuffDecode(quad, br);
        // Bit 3 of the value belongs to the lowest line, and each sign bit directly follows the
        // code in line order.
        q[i] = ReadValue((value >> 3) & 1, 0, br);
        q[i + 1] = ReadValue((value >> 2) & 1, 0, br);
        q[i + 2] = ReadValue((value >> 1) & 1, 0, br);
        q[i + 3] = ReadValue(value & 1, 0, br);
        if (br->pos > br->limit)
            break;
        i += 4;
    }
    // The last quadruple may step past 576, for example from 574 to 578.
    g->lines[ch] = i < 576 ? i : 576;
}

// The power table is looked up by magnitude and the sign is put back afterwards, so its index
// never goes negative.
inline float Dequant(int32_t v, float scale) {
    const float* power = g_mp3Tables->power;
    return v >= 0 ? power[v] * scale : -power[-v] * scale;
}

void Requantise(Mp3Stream* mp, uint32_t gr, uint32_t ch, Granule* g) {
    const Mp3GranuleChannel& gc = mp->gr[gr][ch];
    const Mp3ScaleFactors& sf = mp->sf[gr][ch];
    const Mp3BandTable& bands = g_mp3Bands[mp->bandIndex];
    const int32_t* q = g->q[ch];
    float* xr = g->xr[ch];
    const uint32_t lines = g->lines[ch];
    memset(xr, 0, sizeof(g->xr[ch]));
    const float global = g_mp3Tables->globalGain[gc.global_gain & 255];
    // scalefac_scale doubles the weight of every scale factor step.
    const uint32_t shift = 1 + gc.scalefac_scale;
    // These defaults describe a purely long granule: starting at 13 makes the short loop below do
    // nothing.
    uint32_t longEnd = 576;
    uint32_t shortFirst = 13;
    if (IsShort(gc)) {
        longEnd = gc.mixed_block_flag ? 36 : 0;
        shortFirst = gc.mixed_block_flag ? 3 : 0;
    }
    for (uint32_t sfb = 0; sfb < 22 && bands.longBounds[sfb] < longEnd && bands.longBounds[sfb] < lines; ++sfb) {
        // For example a factor of 3 with preflag set and a table entry of 2 gives 5, or 10 when
        // scalefac_scale is 1.
        const uint32_t exponent = shift * (sf.l[sfb] + gc.preflag * g_mp3Pretab[sfb]);
        const float scale = global * g_mp3Tables->scaleGain[exponent < 256 ? exponent : 255];
        uint32_t end = bands.longBounds[sfb + 1];
        if (end > lines)
            end = lines;
        if (end > longEnd)
            end = longEnd;
        for (uint32_t i = bands.longBounds[sfb]; i < end; ++i)
            xr[i] = Dequant(q[i], scale);
    }
    for (uint32_t sfb = shortFirst; sfb < 13 && 3u * bands.shortBounds[sfb] < lines; ++sfb) {
        const uint32_t width = bands.shortBounds[sfb + 1] - bands.shortBounds[sfb];
        const uint32_t start = 3u * bands.shortBounds[sfb];
        for (uint32_t w = 0; w < 3; ++w) {
            const uint32_t exponent = shift * sf.s[w][sfb];
            const float scale = global * kSubblockGain[gc.subblock_gain[w] & 7] *
                                g_mp3Tables->scaleGain[exponent < 256 ? exponent : 255];
            const uint32_t base = start + w * width;
            for (uint32_t f = 0; f < width && base + f < lines; ++f)
                xr[base + f] = Dequant(q[base + f], scale);
        }
    }
}

// Intensity factors of one band: false when the band is not intensity-coded.
bool IntensityFactors(const Mp3Stream* mp, uint32_t position, uint32_t illegal, uint32_t intensityScale, float* kl,
                      float* kr) {
    // Leaves *kl and *kr untouched when it returns false.
    if (mp->id) {
        // Positions 7 and above mark a band that is not intensity-coded.
        if (position >= 7)
            return false;
        *kl = g_mp3Tables->isRatio[position][0];
        *kr = g_mp3Tables->isRatio[position][1];
        return true;
    }
    if (position == illegal)
        return false;
    const float base = intensityScale ? 0.70710677f : 0.8408964f;
    float factor = 1.0f;
    // Odd positions attenuate the left side and even ones the right. With base 0.7071, position 3
    // runs twice and gives left 0.5, right 1; position 4 gives the reverse, and position 0 leaves
    // both at 1.
    for (uint32_t n = (position + 1) / 2; n; --n)
        factor *= base;
    *kl = (position & 1) ? factor : 1.0f;
    *kr = (position & 1) ? 1.0f : factor;
    return true;
}

// Works in place on both channels. Intensity takes precedence over mid/side, and with neither set
// the lines stay as they are.
void StereoLines(float* left, float* right, uint32_t first, uint32_t count, uint32_t stride, bool ms, bool intensity,
                 float kl, float kr) {
    for (uint32_t n = 0, i = first; n < count; ++n, i += stride) {
        if (intensity) {
            const float value = left[i];
            left[i] = value * kl;
            right[i] = value * kr;
        } else if (ms) {
            // Both inputs are saved first, because the first store overwrites one of them.
            const float m = left[i];
            const float s = right[i];
            left[i] = (m + s) * kInvSqrt2;
            right[i] = (m - s) * kInvSqrt2;
        }
    }
}

int32_t LastNonZero(const float* xr, uint32_t begin, uint32_t end, uint32_t stride) {
    int32_t last = -1;
    for (uint32_t i = begin; i < end; i += stride)
        if (xr[i] != 0.0f)
            last = int32_t(i);
    return last;
}

// Turns the joint-stereo spectra into left and right in place. Both channels must already be
// requantised, since where intensity coding begins is found from the zeros at the top of the right
// channel.
void StereoProcess(Mp3Stream* mp, uint32_t gr, Granule* g) {
    const bool ms = mp->modeExtension & 2;
    const bool intensity = mp->modeExtension & 1;
    float* left = g->xr[0];
    float* right = g->xr[1];
    // Either output can receive energy from the other channel, so both take the larger extent.
    const uint32_t lines = g->lines[0] > g->lines[1] ? g->lines[0] : g->lines[1];
    g->lines[0] = g->lines[1] = lines;
    if (!intensity) {
        if (ms)
            StereoLines(left, right, 0, lines, 1, true, false, 0, 0);
        return;
    }
    // The right channel's block type and scale factors govern both channels here; the left
    // channel's are not consulted.
    const Mp3GranuleChannel& gc = mp->gr[gr][1];
    const Mp3ScaleFactors& sf = mp->sf[gr][1];
    const Mp3BandTable& bands = g_mp3Bands[mp->bandIndex];
    // Long bands: from the band above the right channel's last non-zero
    // line (up to line 36 for mixed blocks, and only when the short part of
    // the right channel is empty).
    uint32_t longEnd = 576;
    bool longIntensity = true;
    if (IsShort(gc)) {
        longEnd = gc.mixed_block_flag ? 36 : 0;
        longIntensity = LastNonZero(right, longEnd, 576, 1) < 0;
    }
    if (longEnd) {
        const int32_t last = LastNonZero(right, 0, longEnd, 1);
        for (uint32_t sfb = 0; sfb < 22 && bands.longBounds[sfb] < longEnd; ++sfb) {
            const uint32_t begin = bands.longBounds[sfb];
            uint32_t end = bands.longBounds[sfb + 1];
            if (end > longEnd)
                end = longEnd;
            // Band 21 has no position of its own and borrows that of band 20.
            const uint32_t from = sfb < 21 ? sfb : 20;
            float kl = 0, kr = 0;
            const bool coded = longIntensity && int32_t(begin) > last &&
                               IntensityFactors(mp, sf.l[from], sf.illegalL[from], sf.intensityScale, &kl, &kr);
            StereoLines(left, right, begin, end - begin, 1, ms, coded, kl, kr);
        }
    }
    if (!IsShort(gc))
        return;
    const uint32_t first = gc.mixed_block_flag ? 3 : 0;
    for (uint32_t w = 0; w < 3; ++w) {
        // Per window: from the band above the last band with a non-zero line.
        uint32_t startSfb = first;
        // Each window finds its own start. If its band 12 has a non-zero line, startSfb becomes 13
        // and no band of that window is intensity-coded.
        for (uint32_t sfb = first; sfb < 13; ++sfb) {
            const uint32_t width = bands.shortBounds[sfb + 1] - bands.shortBounds[sfb];
            const uint32_t base = 3u * bands.shortBounds[sfb] + w * width;
            if (LastNonZero(right, base, base + width, 1) >= 0)
                startSfb = sfb + 1;
        }
        for (uint32_t sfb = first; sfb < 13; ++sfb) {
            const uint32_t width = bands.shortBounds[sfb + 1] - bands.shortBounds[sfb];
            const uint32_t base = 3u * bands.shortBounds[sfb] + w * width;
            // As with the long bands, the top band borrows the position of the one below.
            const uint32_t from = sfb < 12 ? sfb : 11;
            float kl = 0, kr = 0;
            const bool coded = sfb >= startSfb &&
                               IntensityFactors(mp, sf.s[w][from], sf.illegalS[from], sf.intensityScale, &kl, &kr);
            StereoLines(left, right, base, width, 1, ms, coded, kl, kr);
        }
    }
    // The whole range can be handed on because Requantise zeroed the lines it did not fill.
    g->lines[0] = g->lines[1] = 576;
}

}  // namespace

// Reads start right after the header bytes and stop at the end of the side information. The fields
// are read in stream order, so no read can be moved or dropped without shifting all later ones.
bool Mp3ReadSideInfo(Mp3Stream* mp) {
    Mp3BitReader br{mp->header, int32_t(mp->headerBytes * 8), int32_t((mp->headerBytes + mp->sideBytes) * 8)};
    if (mp->id) {
        mp->main_data_begin = br.Read(9);
        // Private bits, whose number depends on the channel count, are passed over.
        br.Skip(mp->channels == 1 ? 5 : 3);
        for (uint32_t ch = 0; ch < mp->channels; ++ch)
            for (uint32_t band = 0; band < 4; ++band)
                mp->scfsi[ch][band] = br.Read(1);
    } else {
        mp->main_data_begin = br.Read(8);
        br.Skip(mp->channels == 1 ? 1 : 2);
    }
    for (uint32_t gr = 0; gr < mp->granules; ++gr) {
        for (uint32_t ch = 0; ch < mp->channels; ++ch) {
            Mp3GranuleChannel& g = mp->gr[gr][ch];
            g.part2_3_length = br.Read(12);
            g.big_values = br.Read(9);
            // 288 pairs are 576 lines, the most a granule holds.
            if (g.big_values > 288)
                g.big_values = 288;
            g.global_gain = br.Read(8);
            g.scalefac_compress = br.Read(mp->id ? 4 : 9);
            g.window_switching_flag = br.Read(1);
            if (g.window_switching_flag) {
                g.block_type = br.Read(2);
                g.mixed_block_flag = br.Read(1);
                // The bit must be read in any case, but is meaningful only for short blocks;
                // clearing it lets other code test it without checking the type.
                if (g.block_type != 2)
                    g.mixed_block_flag = 0;
                g.table_select[0] = br.Read(5);
                g.table_select[1] = br.Read(5);
                // Only two table numbers are sent here, as HuffmanDecode leaves the third region
                // empty.
                g.table_select[2] = 0;
                for (uint32_t w = 0; w < 3; ++w)
                    g.subblock_gain[w] = br.Read(3);
                g.region0_count = (g.block_type == 2 && !g.mixed_block_flag) ? 8 : 7;
                g.region1_count = 36;
            } else {
                g.block_type = 0;
                g.mixed_block_flag = 0;
                for (uint32_t r = 0; r < 3; ++r)
                    g.table_select[r] = br.Read(5);
                g.subblock_gain[0] = g.subblock_gain[1] = g.subblock_gain[2] = 0;
                g.region0_count = br.Read(4);
                g.region1_count = br.Read(3);
            }
            // Outside MPEG-1 there is no such bit, and ReadScaleFactorsMpeg2 settles the value
            // later.
            g.preflag = mp->id ? br.Read(1) : 0;
            g.scalefac_scale = br.Read(1);
            g.count1table_select = br.Read(1);
        }
    }
    return true;
}

// Granules go in order because the second may reuse the first one's scale factors and the
// synthesis runs on mp. Within a granule, all channels are requantised before stereo processing,
// and that finishes before synthesis.
void Mp3DecodeFrame(Mp3Stream* mp) {
    Granule g;
    Mp3BitReader br{mp->reservoir, mp->resBitPos, int32_t(mp->resFill * 8)};
    for (uint32_t gr = 0; gr < mp->granules; ++gr) {
        for (uint32_t ch = 0; ch < mp->channels; ++ch) {
            // Taken before the scale factors are read, since part2_3_length counts their bits too.
            const int32_t start = br.pos;
            const int32_t end = start + int32_t(mp->gr[gr][ch].part2_3_length);
            if (mp->id)
                ReadScaleFactorsMpeg1(mp, &br, gr, ch);
            else
                ReadScaleFactorsMpeg2(mp, &br, ch);
            HuffmanDecode(mp, &br, end, gr, ch, &g);
            Requantise(mp, gr, ch, &g);
            // The next channel begins at the declared end, whether decoding stopped short of it or
            // ran over.
            br.pos = end;
        }
        if (mp->channels == 2 && mp->mode == 1)
            StereoProcess(mp, gr, &g);
        // Samples are interleaved: in stereo, channel 1 of granule 1 starts at sample 1 * 576 * 2
        // + 1 = 1153.
        for (uint32_t ch = 0; ch < mp->channels; ++ch)
            Mp3SynthGranule(mp, ch, mp->gr[gr][ch], g.xr[ch], g.lines[ch], mp->out + gr * 576 * mp->channels + ch);
    }
    // Two bytes per sample: two stereo granules make 4608 bytes.
    mp->outBytes = mp->granules * 576 * mp->channels * 2;
}
