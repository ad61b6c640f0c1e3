// Palette lookup. Colours are looked up on a 15 x 15 x 15 grid of cells over
// red, green and blue; each cell keeps the palette entries that may be nearest
// to a colour inside it, so a key tests a few candidates instead of 256.
#include "Engine/Gr/Img/ImgPal.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"
#include "Engine/Gr/Img/ImgPrec.h"

#include <cstring>
#include <limits>

namespace {

constexpr uint32_t PAL_GRID = 15;
constexpr uint32_t PAL_CELLS = PAL_GRID * PAL_GRID * PAL_GRID;
constexpr uint32_t PAL_NO_NODE = 0xFFFF;

// Cell of a channel value for lookups: cell 0 covers 0 to 23, cell k covers
// 16k + 8 to 16k + 23, cell 14 covers 232 to 255.
uint32_t PalLookupCell(uint32_t v) {
    return ((v + 8) >> 4) - (v > 7 ? 1 : 0) - (v > 247 ? 1 : 0);
}

uint32_t PalSq(int a, int b) {
    return uint32_t((a - b) * (a - b));
}

uint32_t PalDistance(uint32_t entry, uint32_t r, uint32_t g, uint32_t b) {
    return PalSq(int((entry >> 16) & 0xFF), int(r)) + PalSq(int((entry >> 8) & 0xFF), int(g)) +
           PalSq(int(entry & 0xFF), int(b));
}

struct PalGrid {
    uint16_t head[PAL_CELLS];
    // Up to 8 cells per entry, plus one node per empty cell.
    uint16_t next[IMG_PAL_ENTRIES * 8 + PAL_CELLS];
    uint8_t index[IMG_PAL_ENTRIES * 8 + PAL_CELLS];
    uint32_t count;

    void Push(uint32_t cell, uint32_t entry) {
        next[count] = head[cell];
        index[count] = uint8_t(entry);
        head[cell] = uint16_t(count++);
    }
};

}  // namespace

uint8_t* ImgPalCreateInverse(const uint32_t palette[IMG_PAL_ENTRIES]) {
    // Entries of alpha 128 or more are the candidates; when the palette has
    // none, every entry is, so that each key still gets a defined index.
    uint32_t minCandidateAlpha = 0;
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i) {
        if ((palette[i] >> 24) >= 128) {
            minCandidateAlpha = 128;
            break;
        }
    }

    auto* grid = static_cast<PalGrid*>(MEM_ALLOC(sizeof(PalGrid), 0));
    memset(grid->head, 0xFF, sizeof(grid->head));
    grid->count = 0;

    // Register every candidate in the one or two cells per channel whose
    // lookup range its value falls in, highest index at the head of a list.
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i) {
        if ((palette[i] >> 24) < minCandidateAlpha)
            continue;
        uint32_t lo[3], hi[3];
        const uint32_t channels[3] = {(palette[i] >> 16) & 0xFF, (palette[i] >> 8) & 0xFF, palette[i] & 0xFF};
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = channels[c];
            lo[c] = v / 16 - (v > 15 ? 1 : 0);
            hi[c] = v / 16 - (v >= 240 ? 1 : 0);
        }
        for (uint32_t r = lo[0]; r <= hi[0]; ++r)
            for (uint32_t g = lo[1]; g <= hi[1]; ++g)
                for (uint32_t b = lo[2]; b <= hi[2]; ++b)
                    grid->Push(r * PAL_GRID * PAL_GRID + g * PAL_GRID + b, i);
    }

    // A cell without candidates gets the entry nearest to its centre.
    for (uint32_t cell = PAL_CELLS; cell-- > 0;) {
        if (grid->head[cell] != PAL_NO_NODE)
            continue;
        const uint32_t r = (cell / (PAL_GRID * PAL_GRID) + 1) * 16;
        const uint32_t g = (cell / PAL_GRID % PAL_GRID + 1) * 16;
        const uint32_t b = (cell % PAL_GRID + 1) * 16;
        uint32_t best = 0;
        uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
        for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i) {
            if ((palette[i] >> 24) < minCandidateAlpha)
                continue;
            const uint32_t distance = PalDistance(palette[i], r, g, b);
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        grid->Push(cell, best);
    }

    auto* inverse = static_cast<uint8_t*>(MEM_ALLOC(IMG_PAL_INVERSE_BYTES, 0));
    for (uint32_t key = 0; key < 65536; ++key) {
        const uint32_t r = ImgPrecUp5(key >> 11);
        const uint32_t g = ImgPrecUp6((key >> 5) & 0x3F);
        const uint32_t b = ImgPrecUp5(key & 0x1F);
        const uint32_t cell = PalLookupCell(r) * PAL_GRID * PAL_GRID + PalLookupCell(g) * PAL_GRID + PalLookupCell(b);
        uint32_t best = 0;
        uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
        for (uint32_t node = grid->head[cell]; node != PAL_NO_NODE; node = grid->next[node]) {
            const uint32_t i = grid->index[node];
            const uint32_t distance = PalDistance(palette[i], r, g, b);
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        inverse[key] = uint8_t(best);
    }
    MemFree(grid);

    uint32_t transparent = 0;
    for (uint32_t i = 1; i < IMG_PAL_ENTRIES; ++i) {
        if ((palette[i] >> 24) < (palette[transparent] >> 24))
            transparent = i;
    }
    inverse[IMG_PAL_INVERSE_TRANSPARENT] = uint8_t(transparent);
    return inverse;
}

void ImgPalFreeInverse(uint8_t* inverse) {
    ASSERT(inverse);
    MemFree(inverse);
}

uint32_t ImgPalHasAlpha(const uint32_t palette[IMG_PAL_ENTRIES]) {
    for (uint32_t i = 0; i < IMG_PAL_ENTRIES; ++i) {
        if ((palette[i] >> 24) != 0xFF)
            return 1;
    }
    return 0;
}
