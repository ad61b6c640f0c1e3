/*
 * Decodes and encodes glyph records. The nibble reader turns the stream into numbers and run
 * lengths, and the glyph reader checks the header and hands out runs that never exceed the pixels
 * left. Measuring and decoding both loop over those runs, so they accept the same records. Begin
 * must succeed before runs can be read, and a failure lasts until the next Begin. Encoding first
 * maps coverage to levels, then writes through a nibble writer that mirrors the reader's number
 * and run forms.
 */
#include "Engine/Gr/Font/FntGlyph.h"

const uint8_t kFntLevels[16] = {0, 102, 121, 141, 151, 165, 175, 189, 198, 206, 214, 222, 231, 239, 247, 255};

bool CFntNibbleReader::Read(uint32_t* nibble) {
    if (m_pos >= m_nibbles) {
        m_pos = m_nibbles + 1;  // stays failed; BytesUsed is not read after a failure
        return false;
    }
    const uint8_t byte = m_data[m_pos >> 1];
    *nibble = (m_pos & 1) ? (byte >> 4) : (byte & 15);
    ++m_pos;
    return true;
}

// Bit 3 of the first nibble says that more follow, and a second nibble of 15 is the escape to the
// four-nibble form, which reaches 2047. Nibbles 15, 14 give 7 | 14 << 3 = 119; nibbles 8, 15, 15,
// 0 give 15 << 3 = 120.
bool CFntNibbleReader::ReadNumber(uint32_t* number) {
    uint32_t r, a;
    if (!Read(&r))
        return false;
    if (r < 8) {
        *number = r;
        return true;
    }
    if (!Read(&a))
        return false;
    if (a < 15) {
        *number = (r & 7) | (a << 3);
        return true;
    }
    uint32_t p, q;
    if (!Read(&p) || !Read(&q))
        return false;
    *number = (r & 7) | (p << 3) | (q << 7);
    return true;
}

bool CFntNibbleReader::ReadRunLength(uint32_t* length) {
    uint32_t n;
    if (!Read(&n))
        return false;
    if (n < 15) {
        *length = n + 1;
        return true;
    }
    // 16 plus the following nibbles up to and including the first below 15.
    // No glyph has more pixels than FNT_GLYPH_MAX_DIM squared, so a longer
    // run is malformed; stopping there also keeps the sum from overflowing.
    uint32_t sum = 16;
    // Nibbles 15, 15, 3 give 16 + 15 + 3 = 34: the first 15 selects this form, the second adds
    // itself and asks for another.
    do {
        if (!Read(&n) || sum > FNT_GLYPH_MAX_DIM * FNT_GLYPH_MAX_DIM)
            return false;
        sum += n;
    } while (n == 15);
    *length = sum;
    return true;
}

bool CFntGlyphReader::Begin(const uint8_t* data, size_t bytes) {
    m_reader = CFntNibbleReader(data, bytes);
    // Set before anything is read, so that every early return leaves a reader whose NextRun yields
    // nothing.
    m_failed = true;
    uint32_t top, w1, h1, type;
    if (!m_reader.ReadNumber(&top) || !m_reader.ReadNumber(&w1) || !m_reader.ReadNumber(&h1) ||
        !m_reader.Read(&type))
        return false;
    if (type != FNT_RLE_TWO_LEVEL && type != FNT_RLE_MULTI_LEVEL && type != FNT_RLE_TWO_LEVEL_ON)
        return false;
    if (w1 + 1 > FNT_GLYPH_MAX_DIM || h1 + 1 > FNT_GLYPH_MAX_DIM)
        return false;
    m_header = {top, w1 + 1, h1 + 1, type};
    // Both sides are at most 512 here, so the product is at most 262144 and fits 32 bits.
    m_remaining = m_header.width * m_header.height;
    m_nextOn = type == FNT_RLE_TWO_LEVEL_ON;
    m_failed = false;
    return true;
}

bool CFntGlyphReader::NextRun(uint8_t* coverage, uint32_t* length) {
    if (m_failed || !m_remaining)
        return false;
    uint32_t run;
    if (m_header.rleType == FNT_RLE_MULTI_LEVEL) {
        uint32_t level;
        if (!m_reader.Read(&level)) {
            m_failed = true;
            return false;
        }
        *coverage = kFntLevels[level];
        run = 1;
        // Only the two end levels carry a run length; a level between them stands for a single
        // pixel.
        if ((level == 0 || level == 15) && !m_reader.ReadRunLength(&run)) {
            m_failed = true;
            return false;
        }
    } else {
        if (!m_reader.ReadRunLength(&run)) {
            m_failed = true;
            return false;
        }
        *coverage = m_nextOn ? 255 : 0;
        m_nextOn = !m_nextOn;
    }
    // Refusing an overlong run here keeps the subtraction from wrapping and lets callers write out
    // each run without a bounds check of their own.
    if (run > m_remaining) {
        m_failed = true;
        return false;
    }
    m_remaining -= run;
    *length = run;
    return true;
}

size_t FntGlyphMeasure(const uint8_t* data, size_t bytes, FntGlyphHeader* header) {
    CFntGlyphReader reader;
    if (!reader.Begin(data, bytes))
        return 0;
    uint8_t coverage;
    uint32_t length;
    // NextRun checks each run as it reads it, so the loop needs no body.
    while (reader.NextRun(&coverage, &length)) {
    }
    if (reader.Failed() || reader.Remaining())
        return 0;
    if (header)
        *header = reader.Header();
    return reader.BytesUsed();
}

bool FntGlyphDecode(const uint8_t* data, size_t bytes, FntGlyphHeader* header,
                    std::vector<uint8_t>* coverage) {
    CFntGlyphReader reader;
    if (!reader.Begin(data, bytes))
        return false;
    // A failure after this point leaves the pixels decoded so far in coverage; header is written
    // only on success.
    coverage->clear();
    coverage->reserve(size_t(reader.Header().width) * reader.Header().height);
    uint8_t value;
    uint32_t length;
    while (reader.NextRun(&value, &length))
        coverage->insert(coverage->end(), length, value);
    if (reader.Failed() || reader.Remaining())
        return false;
    if (header)
        *header = reader.Header();
    return true;
}

namespace {

struct LevelTable {
    uint8_t level[256];
    LevelTable() {
        for (uint32_t value = 0; value < 256; ++value) {
            uint32_t best = 0;
            for (uint32_t l = 1; l < 16; ++l) {
                const int now = int(value) - kFntLevels[l];
                const int was = int(value) - kFntLevels[best];
                // Strictly closer, so a tie stays with the lower level: 210 lies 4 from both 206
                // and 214 and takes level 9, which is 206.
                if ((now < 0 ? -now : now) < (was < 0 ? -was : was))
                    best = l;
            }
            level[value] = uint8_t(best);
        }
    }
};

}  // namespace

uint32_t FntLevelOf(uint8_t coverage) {
    static const LevelTable s_table;
    return s_table.level[coverage];
}

namespace {

class CNibbleWriter {
public:
    explicit CNibbleWriter(std::vector<uint8_t>* out) : m_out(out) {}

    // A new byte starts with its high nibble 0, so the second nibble can be or-ed in and an odd
    // count ends in a 0 as padding. The byte being filled must still be the last one of the
    // output.
    void Write(uint32_t nibble) {
        if (!m_half)
            m_out->push_back(uint8_t(nibble & 15));
        else
            m_out->back() |= uint8_t((nibble & 15) << 4);
        m_half = !m_half;
    }
    void WriteNumber(uint32_t number) {
        if (number < 8) {
            Write(number);
        } else if (number <= 119) {
            // This form ends at 119 because 120 would need a second nibble of 15, which reads as
            // the escape.
            Write(8 | (number & 7));
            Write(number >> 3);
        } else {
            Write(8 | (number & 7));
            Write(15);
            Write((number >> 3) & 15);
            Write(number >> 7);
        }
    }
    void WriteRunLength(uint32_t length) {
        if (length <= 15) {
            Write(length - 1);
            return;
        }
        Write(15);
        uint32_t rest = length - 16;
        // The reader stops at the first nibble below 15, so one must always close the run: length
        // 31 leaves a rest of 15 and becomes 15, 15, 0.
        while (rest >= 15) {
            Write(15);
            rest -= 15;
        }
        Write(rest);
    }

private:
    std::vector<uint8_t>* m_out;
    bool m_half = false;
};

}  // namespace

// Width and height must be at least 1, as both are stored less one and the first pixel picks the
// run type. Each call has its own writer, so a record starts on a fresh byte.
void FntGlyphEncode(uint32_t top, uint32_t width, uint32_t height, const uint8_t* coverage,
                    std::vector<uint8_t>* out) {
    const size_t pixels = size_t(width) * height;
    std::vector<uint8_t> levels(pixels);
    bool twoLevel = true;
    for (size_t i = 0; i < pixels; ++i) {
        levels[i] = uint8_t(FntLevelOf(coverage[i]));
        // Decided on the rounded levels, not the raw coverage: values 1 and 252 become levels 0
        // and 15 and still give a two-level record.
        twoLevel = twoLevel && (levels[i] == 0 || levels[i] == 15);
    }
    CNibbleWriter writer(out);
    writer.WriteNumber(top);
    writer.WriteNumber(width - 1);
    writer.WriteNumber(height - 1);
    if (twoLevel) {
        writer.Write(levels[0] ? FNT_RLE_TWO_LEVEL_ON : FNT_RLE_TWO_LEVEL);
        for (size_t i = 0; i < pixels;) {
            size_t end = i + 1;
            // Runs must be as long as possible here. The reader flips its level after each run, so
            // a run split in two would come back with its second part inverted.
            while (end < pixels && levels[end] == levels[i])
                ++end;
            writer.WriteRunLength(uint32_t(end - i));
            i = end;
        }
        return;
    }
    writer.Write(FNT_RLE_MULTI_LEVEL);
    for (size_t i = 0; i < pixels;) {
        const uint32_t level = levels[i];
        writer.Write(level);
        if (level != 0 && level != 15) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < pixels && levels[end] == level)
            ++end;
        writer.WriteRunLength(uint32_t(end - i));
        i = end;
    }
}
