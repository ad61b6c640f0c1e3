// The shadow bitmap's run-length encoder and decoder.
#include "Engine/Map/Terrain/TrnCodecShadow.h"

#include "Base/Rtl/Assert.h"

#include <cstring>

namespace {

struct Out {
    uint8_t* cursor;
    uint8_t* end;
    size_t written;
};

void Put(Out* out, uint8_t b) {
    if (out->cursor < out->end) {
        *out->cursor++ = b;
        ++out->written;
    }
}

void PutRun(Out* out, uint32_t run) {
    ASSERTMSG(run, "run");
    while (run > 254) {
        Put(out, 255);
        run -= 254;
    }
    Put(out, uint8_t(run));
}

uint32_t Bit(const uint8_t* row, uint32_t i) {
    return (row[i >> 3] >> (7 - (i & 7))) & 1;
}

// Sets bits [from, from + n) of a row of rowBits bits, clipped.
void SetOnes(uint8_t* row, uint32_t rowBits, uint32_t from, uint32_t n) {
    const uint32_t to = from + n < rowBits ? from + n : rowBits;
    for (uint32_t i = from; i < to; ++i)
        row[i >> 3] |= uint8_t(0x80 >> (i & 7));
}

// Walks one row's runs; the bitmap row is filled when given. Returns the
// sum of the runs and moves *p.
uint32_t DecodeRow(const uint8_t** p, const uint8_t* end, uint32_t width, uint8_t* row, uint32_t rowBits) {
    uint32_t sum = 0, colour = 0;
    while (sum < width && *p < end) {
        const uint8_t b = *(*p)++;
        const uint32_t n = b == 255 ? 254 : b;
        if (colour && row)
            SetOnes(row, rowBits, sum, n);
        sum += n;
        if (b != 255)
            colour ^= 1;
    }
    return sum;
}

}  // namespace

const std::vector<uint8_t>& TrnShadowEmptyCode() {
    static const std::vector<uint8_t> code = [] {
        std::vector<uint8_t> empty(TRN_SHADOW_BYTES, 0), out(TRN_SHADOW_BYTES);
        size_t bytes = 0;
        const bool result = TrnShadowEncode(empty.data(), TRN_SHADOW_SIZE, TRN_SHADOW_STRIDE, TRN_SHADOW_SIZE,
                                            out.size(), out.data(), &bytes);
        ASSERT(result);
        out.resize(bytes);
        return out;
    }();
    return code;
}

bool TrnShadowEncode(const uint8_t* bitmap, uint32_t width, uint32_t stride, uint32_t rows, size_t capacity,
                     uint8_t* out, size_t* written) {
    Out o = {out, out + capacity, 0};
    for (uint32_t r = 0; r < rows && width; ++r) {
        const uint8_t* row = bitmap + size_t(r) * stride;
        uint32_t c = Bit(row, 0), run = 1;
        if (c)
            Put(&o, 0);
        for (uint32_t i = 1; i < width; ++i) {
            const uint32_t b = Bit(row, i);
            if (b == c) {
                ++run;
            } else {
                PutRun(&o, run);
                run = 1;
                c = b;
            }
        }
        PutRun(&o, run);
    }
    *written = o.written;
    return true;
}

bool TrnShadowDecode(size_t codeBytes, const uint8_t* code, uint8_t* bitmap, uint32_t width, uint32_t stride,
                     uint32_t rows, size_t* used) {
    const uint8_t* p = code;
    const uint8_t* end = code + codeBytes;
    const uint32_t rowBytes = (width + 7) / 8;
    bool ok = true;
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* row = bitmap + size_t(r) * stride;
        std::memset(row, 0, rowBytes);
        if (DecodeRow(&p, end, width, row, rowBytes * 8) != width) {
            ok = false;
            break;
        }
    }
    if (used)
        *used = size_t(p - code);
    return ok;
}

size_t TrnShadowCodeLength(size_t codeBytes, const uint8_t* code, uint32_t width, uint32_t rows) {
    const uint8_t* p = code;
    const uint8_t* end = code + codeBytes;
    for (uint32_t r = 0; r < rows; ++r)
        if (DecodeRow(&p, end, width, nullptr, 0) != width)
            return 0;
    return size_t(p - code);
}
