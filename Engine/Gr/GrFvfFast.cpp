// The vertex converter's fast paths (see GrFvfFast.h). Each is the general
// conversion specialised at compile time for one pair of formats, so the
// per-vertex work is a fixed sequence of copies and multiply-adds with no
// tests of the format bits.
#include "Engine/Gr/GrFvfFast.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrFvf.h"

#include <algorithm>
#include <cstring>

namespace {

// A matrix as four columns of a 4-float vector (the last lane unused), so a
// transform is three multiplies and three adds on whole vectors. The
// columns of every matrix of a call are made once, before the vertices.
using Vec4 = float __attribute__((vector_size(16)));

// Holds the matrix by columns: c0 to c2 are the 3 x 3 part and c3 the translation.
struct Rows {
    Vec4 c0, c1, c2, c3;
};

// Transposes while loading, since m.m is indexed by row first. The fourth lane is set to 0 so that
// it never carries an undefined value through the arithmetic.
inline Rows LoadRows(const GrMatrix& m) {
    return {Vec4{m.m[0][0], m.m[1][0], m.m[2][0], 0}, Vec4{m.m[0][1], m.m[1][1], m.m[2][1], 0},
            Vec4{m.m[0][2], m.m[1][2], m.m[2][2], 0}, Vec4{m.m[0][3], m.m[1][3], m.m[2][3], 0}};
}

// Goes through memcpy because a byte pointer into a packed vertex promises no float alignment.
inline float Load(const uint8_t* p) {
    float f;
    memcpy(&f, p, 4);
    return f;
}

template <bool Translate>
inline void Transform3(uint8_t* out, const Rows& m, const uint8_t* in) {
    const float x = Load(in), y = Load(in + 4), z = Load(in + 8);
    Vec4 r = m.c0 * x + m.c1 * y + m.c2 * z;
    if constexpr (Translate)
        r += m.c3;
    // Copies three of the four lanes; a full 16-byte store would run into the next component or
    // past the end of the destination.
    memcpy(out, &r, 12);
}

// Packs one vector of the tangent frame, rotated first when a matrix is given. The translation c3
// is left out because these are directions. With a null m the vector is packed as it stands.
inline uint32_t Pack(const Rows* m, const uint8_t* in) {
    const float x = Load(in), y = Load(in + 4), z = Load(in + 8);
    if (m) {
        const Vec4 r = m->c0 * x + m->c1 * y + m->c2 * z;
        return GrFvfPackUnitVector(r[0], r[1], r[2]);
    }
    return GrFvfPackUnitVector(x, y, z);
}

// One instance converts one pair of formats D and S, with T telling whether vertices are placed by
// matrices. Unlike the general converter it keeps no moving cursor per component: every offset is
// a constant from GrFvfOffset, and branches for absent components vanish through if constexpr. The
// caller passes a destination already moved to its first vertex and settles forced skinning
// beforehand.
template <uint32_t D, uint32_t S, bool T>
bool FastConvert(uint8_t* destCursor, uint8_t* destEnd, const uint8_t* source, uint32_t count,
                 const GrMatrix* matrices, uint32_t matrixCount) {
    constexpr uint32_t kDestSize = GrFvfSize(D), kSourceSize = GrFvfSize(S);
    constexpr uint32_t kThree = GR_FVF_NORMAL | GR_FVF_TANGENT | GR_FVF_BITANGENT;
    bool ok = true;
    // Group numbers are one byte: at most 256 matrices are ever read.
    Rows columns[T ? 256 : 1];
    // Capping at 256 loses nothing, as the group is a single byte. A group that passes the later
    // check is below both matrixCount and 256, so its entry in columns has been filled. With 300
    // matrices, 256 are loaded.
    const uint32_t usable = T ? std::min(matrixCount, 256u) : 0;
    for (uint32_t i = 0; i < usable; ++i)
        columns[i] = LoadRows(matrices[i]);
    for (uint32_t v = 0; v < count; ++v, destCursor += kDestSize, source += kSourceSize) {
        uint8_t* const dest = destCursor;
        const Rows* m = nullptr;
        if constexpr (T) {
            uint32_t group = 0;
            if constexpr ((S & GR_FVF_GROUP) != 0)
                group = source[GrFvfOffset(S, GR_FVF_GROUP)];
            // Tested against the caller's matrixCount, so an unfilled entry of columns is never
            // used. Without groups this fails only when matrixCount is 0.
            if (group >= matrixCount) [[unlikely]] {
                LOG_ONCE(LOG_ERROR,
                         "ConvertFvf: vertex group %u is past the %u matrices given; the vertex is left zero",
                         group, matrixCount);
                memset(destCursor, 0, kDestSize);
                ok = false;
                // Both pointers still advance in the loop header, which also keeps the end check
                // after the loop valid.
                continue;
            }
            m = &columns[group];
        }
        // Vectors: position with translation, the others by the 3 x 3 part.
        auto vector = [&]<uint32_t Bit>() {
            if constexpr ((D & Bit) != 0) {
                uint8_t* d = dest + GrFvfOffset(D, Bit);
                if constexpr ((S & Bit) != 0) {
                    const uint8_t* s = source + GrFvfOffset(S, Bit);
                    if constexpr (T)
                        Transform3<Bit == GR_FVF_POSITION>(d, *m, s);
                    else
                        memcpy(d, s, 12);
                } else {
                    memset(d, 0, 12);
                }
            }
        };
        auto bytes = [&]<uint32_t Bit, uint32_t Size>() {
            if constexpr ((D & Bit) != 0) {
                if constexpr ((S & Bit) != 0)
                    memcpy(dest + GrFvfOffset(D, Bit), source + GrFvfOffset(S, Bit), Size);
                else
                    memset(dest + GrFvfOffset(D, Bit), 0, Size);
            }
        };
        vector.template operator()<GR_FVF_POSITION>();
        bytes.template operator()<GR_FVF_GROUP, 4>();
        vector.template operator()<GR_FVF_NORMAL>();
        bytes.template operator()<GR_FVF_DIFFUSE, 4>();
        vector.template operator()<GR_FVF_TANGENT>();
        vector.template operator()<GR_FVF_BITANGENT>();
        if constexpr ((D & GR_FVF_TANGENT_FRAME) != 0) {
            uint8_t* d = dest + GrFvfOffset(D, GR_FVF_TANGENT_FRAME);
            if constexpr ((S & GR_FVF_TANGENT_FRAME) != 0) {
                memcpy(d, source + GrFvfOffset(S, GR_FVF_TANGENT_FRAME), 12);
            } else if constexpr ((S & kThree) == kThree) {
                // Reads the source vectors rather than the output, since a destination with a
                // packed frame need not contain the separate vectors. The words are stored in the
                // order normal, tangent, bitangent.
                const uint32_t packed[3] = {Pack(m, source + GrFvfOffset(S, GR_FVF_NORMAL)),
                                            Pack(m, source + GrFvfOffset(S, GR_FVF_TANGENT)),
                                            Pack(m, source + GrFvfOffset(S, GR_FVF_BITANGENT))};
                memcpy(d, packed, 12);
            } else {
                memset(d, 0, 12);
            }
        }
        // Texture sets: both formats' sets are contiguous runs in the fast
        // paths, so shared sets are one copy and the rest are zeroed.
        constexpr uint32_t kShared = D & S & GR_FVF_TEXCOORD_MASK;
        constexpr uint32_t kDestOnly = D & ~S & GR_FVF_TEXCOORD_MASK;
        // Adding the lowest set bit carries through a run and clears it, so any overlap means a
        // gap. For 0x300 the sum is 0x400 and the test gives 0; for 0x500 the sum is 0x600, which
        // shares 0x400, and the build fails. A single run has no other set between its members, so
        // one copy is right in both layouts.
        static_assert((kShared & (kShared + (kShared & -kShared))) == 0, "shared sets must be one run");
        static_assert((kDestOnly & (kDestOnly + (kDestOnly & -kDestOnly))) == 0, "new sets must be one run");
        // x & -x picks the lowest set, where the run starts. From 0x305 to 0x705 the shared sets
        // are 0x300, so 16 bytes are copied at offset 24, and set 0x400 is zeroed at offset 40.
        if constexpr (kShared != 0)
            memcpy(dest + GrFvfOffset(D, kShared & -kShared), source + GrFvfOffset(S, kShared & -kShared),
                   8 * __builtin_popcount(kShared));
        if constexpr (kDestOnly != 0)
            memset(dest + GrFvfOffset(D, kDestOnly & -kDestOnly), 0, 8 * __builtin_popcount(kDestOnly));
    }
    ASSERTMSG(destCursor == destEnd, "dest == destTerm");
    return ok;
}

// The full hash is kept to reject most mismatches in a probe before the key is compared.
struct Entry {
    uint32_t hash;
    GrFvfFastPathKey key;
    GrFvfFastFunc func;
};

constexpr uint32_t kTableSize = 128;  // a power of two above twice the paths

// An open-addressed table: used marks the filled slots. The order array keeps the keys by
// registration, because a slot's place depends on the hash and on collisions.
struct Table {
    Entry slots[kTableSize];
    uint32_t used[kTableSize];
    GrFvfFastPathKey order[64];
    uint32_t count;
};

Table& Paths() {
    // Static storage is zeroed before any constructor runs, so used and count are already 0 when
    // the first path registers itself.
    static Table s_table;
    return s_table;
}

uint32_t Hash(uint32_t dest, uint32_t source, bool transform) {
    // Shifting dest right by 4 brings its texture bits into the seven bits that choose a slot. The
    // source's texture bits stay above them, so sources differing only there start at the same
    // slot: for dest 0x5 with transform, 0x7 hashes to 0xA and 0x107 to 0x20A, and both start at
    // slot 10.
    return (dest >> 4) ^ (source << 1) ^ uint32_t(transform) ^ dest;
}

// One registration: a static object per fast path, made before main.
struct CFvfFastPath {
    CFvfFastPath(uint32_t dest, uint32_t source, bool transform, GrFvfFastFunc func) {
        // A key that drops groups without transform could never be found, because ConvertFvf turns
        // transform on for that case before the lookup.
        ASSERTMSG(transform || (dest & GR_FVF_GROUP) || !(source & GR_FVF_GROUP),
                  "transform || (destFvf & GR_FVF_GROUP) || !(sourceFvf & GR_FVF_GROUP)");
        Table& t = Paths();
        const uint32_t hash = Hash(dest, source, transform);
        uint32_t i = hash & (kTableSize - 1);
        // Linear probing, wrapping from slot 127 to 0. It ends only because the table is never
        // full.
        while (t.used[i])
            i = (i + 1) & (kTableSize - 1);
        t.used[i] = 1;
        t.slots[i] = {hash, {dest, source, transform}, func};
        t.order[t.count++] = {dest, source, transform};
    }
};

#define FVF_FAST(d, s, t) CFvfFastPath(d, s, t, &FastConvert<d, s, t>)

// The order of this table is the registration order.
const CFvfFastPath s_paths[] = {
    FVF_FAST(0x1, 0x5, false),     FVF_FAST(0x5, 0x1, false),     FVF_FAST(0x5, 0x7, true),
    FVF_FAST(0x101, 0x105, false), FVF_FAST(0x105, 0x101, false), FVF_FAST(0x105, 0x105, true),
    FVF_FAST(0x101, 0x103, true),  FVF_FAST(0x105, 0x107, true),  FVF_FAST(0x301, 0x305, false),
    FVF_FAST(0x305, 0x301, false), FVF_FAST(0x305, 0x305, true),  FVF_FAST(0x305, 0x307, true),
    FVF_FAST(0x701, 0x705, false), FVF_FAST(0x705, 0x701, false), FVF_FAST(0x705, 0x705, true),
    FVF_FAST(0x705, 0x707, true),  FVF_FAST(0xF01, 0xF05, false), FVF_FAST(0xF05, 0xF01, false),
    FVF_FAST(0xF05, 0xF05, true),  FVF_FAST(0xF05, 0xF07, true),  FVF_FAST(0x5, 0x105, false),
    FVF_FAST(0x5, 0x305, false),   FVF_FAST(0x5, 0x705, false),   FVF_FAST(0x5, 0xF05, false),
    FVF_FAST(0x5, 0x107, true),    FVF_FAST(0x5, 0x307, true),    FVF_FAST(0x5, 0x707, true),
    FVF_FAST(0x5, 0xF07, true),    FVF_FAST(0x705, 0x105, false), FVF_FAST(0x705, 0x305, false),
    FVF_FAST(0x105, 0x305, false), FVF_FAST(0x705, 0x105, true),  FVF_FAST(0x705, 0x305, true),
    FVF_FAST(0x105, 0x305, true),  FVF_FAST(0x141, 0x135, false), FVF_FAST(0x341, 0x335, false),
    FVF_FAST(0x341, 0x337, true),  FVF_FAST(0x343, 0x337, false), FVF_FAST(0x741, 0x735, false),
    FVF_FAST(0x741, 0x737, true),  FVF_FAST(0x743, 0x737, false), FVF_FAST(0xF41, 0xF37, true),
    FVF_FAST(0xF43, 0xF37, false), FVF_FAST(0xF41, 0xF35, false),
};
// Adding or removing a path must change this count too. The paths must also fit the 64 entries of
// order and leave free slots in the table.
static_assert(sizeof(s_paths) / sizeof(s_paths[0]) == 44);

}  // namespace

GrFvfFastFunc GrFvfFastPathFind(uint32_t destFvf, uint32_t sourceFvf, bool transform) {
    const Table& t = Paths();
    const uint32_t hash = Hash(destFvf, sourceFvf, transform);
    // Follows the same probe sequence as registration, so a path moved on by a collision is still
    // reached. An empty slot proves the key absent, which holds because entries are never removed.
    for (uint32_t i = hash & (kTableSize - 1); t.used[i]; i = (i + 1) & (kTableSize - 1)) {
        const Entry& e = t.slots[i];
        if (e.hash == hash && e.key.destFvf == destFvf && e.key.sourceFvf == sourceFvf &&
            e.key.transform == transform)
            return e.func;
    }
    // Null is an ordinary answer: ConvertFvf then uses the general converter.
    return nullptr;
}

uint32_t GrFvfFastPathCount() {
    return Paths().count;
}

GrFvfFastPathKey GrFvfFastPathGet(uint32_t index) {
    ASSERT(index < Paths().count);
    return Paths().order[index];
}

bool GrFvfHasFastPath(uint32_t destFvf, uint32_t sourceFvf, bool transform) {
    return GrFvfFastPathFind(destFvf, sourceFvf, transform) != nullptr;
}
