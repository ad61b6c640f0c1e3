// The character animation table (see AvCharAnimTable.h).
#include "Game/AgentView/AvCharAnimTable.h"

namespace {

constexpr uint32_t N = AV_SEQ_NONE;

// Priorities and flags by row; base ids below.
struct Traits {
    uint32_t priority, setFlags, extraFlags, keepFlags, playFlags;
};

// The tests run upwards, so each range starts where the one before ended: 8 fails a == 7 and lands
// in a <= 11 with priority 0x18. A new test has to keep that order. Within the table the last
// return serves only 62.
Traits TraitsOf(uint32_t a) {
    if (a <= 2) return {0x0, 0, 0, 0, 0};
    if (a == 3) return {0x1, 0, 0, 0x20, 0};
    if (a <= 6) return {0x10, 0, 0, 0, 4};
    if (a == 7) return {0x11, 0, 0, 0x20, 4};
    if (a <= 11) return {0x18, 0, 0, 0, 4};
    if (a == 12) return {0x20, 0x2, 0, 0, 4};
    if (a == 13) return {0x20, 0x2, 0, 0, 0};
    if (a <= 16) return {0x30, 0, 0, 0, 4};
    if (a <= 32) return {0x40, 0x8, 0, 0, 0};
    if (a == 33) return {0x50, 0, 0, 0, 4};
    if (a == 34) return {0x50, 0x400, 0, 0, 4};
    if (a == 35) return {0x110, 0, 0x20, 0, 0};
    if (a <= 39) return {0x110, 0x1, 0, 0, 0};
    if (a == 40) return {0x110, 0, 0, 0, 0};
    if (a <= 44) return {0x120, 0, 0x20, 0, 4};
    if (a == 45) return {0x120, 0, 0, 0, 4};
    if (a <= 52) return {0x120, 0x1, 0, 0, 4};
    if (a <= 54) return {0x180, 0, 0, 0, 4};
    if (a == 55) return {0x200, 0x410, 0, 0, 4};
    if (a == 56) return {0x201, 0x410, 0, 0, 4};
    if (a == 57) return {0x200, 0x410, 0, 0, 0};
    if (a == 58) return {0x201, 0x410, 0, 0, 4};
    if (a == 59) return {0x300, 0, 0, 0, 4};
    if (a == 60) return {0x300, 0, 0, 0, 0};
    if (a == 61) return {0x500, 0, 0, 0, 7};
    return {0x500, 0x400, 0, 0, 4};
}

// The position is the animation number, and TraitsOf and the test for 44 in Rows use the same
// numbers, so an inserted row shifts all three. The second column is an alternative base, N where
// there is none.
const uint32_t kBase[CHAR_ANIMATIONS][2] = {
    {0x33e48df5, N}, {0x33e48d3c, N}, {0x33e46f23, N}, {0x3712868a, N}, {0x372f7bdc, N},
    {0x370d234d, 0x33e3fea7}, {0x33e46e31, N}, {0x37128598, N}, {0x31b7057b, N}, {0x372f7cce, N},
    {0x300025fb, N}, {0x370d243f, N}, {0xfffffffd, N}, {0xfffffffd, N}, {0x3001ce8e, N},
    {0x30022d0d, N}, {0x33bbd495, N}, {0x365be353, N}, {0x337428c9, N}, {0x3712c1c2, N},
    {0x372c6088, N}, {0x365bd0e4, N}, {0x37136d6f, N}, {0x372d0c35, N}, {0x365bea51, N},
    {0x304ed229, N}, {0x304fef53, N}, {0x371386dc, N}, {0x372d25a2, N}, {0x35a3bf31, 0x00000000},
    {0x365bf223, 0x37316ac3}, {0x36ff1a97, N}, {0x304fef10, N}, {0x35b1c59c, N}, {0x33d7112b, 0x300f0b66},
    {0x3712868a, N}, {0x30321b82, N}, {0x3158bd67, N}, {0x36557af2, N}, {0x3719e6e0, N},
    {0x305ea15b, N}, {0x337c96c1, N}, {0x3001dcfe, N}, {0x3011e7b1, N}, {0x34d2901f, N},
    {0xfffffffc, N}, {0x34249693, N}, {0x35621277, N}, {0x30398267, N}, {0x3160244c, N},
    {0x305009be, N}, {0x3176aba3, N}, {0x37306e37, 0x30500ff1}, {0x338019b5, N}, {0x36738a6d, N},
    {0x338019b5, 0x36d2d133}, {0x3001eff5, N}, {0x33e47bf0, N}, {0x33d7112b, 0x300f0b66}, {0xfffffffe, N},
    {0xfffffffe, N}, {0x30213bc4, N}, {0x30213bc4, N},
};

struct Rows {
    AvCharAnimRow rows[CHAR_ANIMATIONS];
    Rows() {
        for (uint32_t a = 0; a < CHAR_ANIMATIONS; ++a) {
            const Traits t = TraitsOf(a);
            rows[a] = {{kBase[a][0], kBase[a][1]}, t.priority, a == 44 ? 1u : 0u, t.setFlags,
                       t.extraFlags, t.keepFlags, t.playFlags};
        }
    }
};

// Built on the first call and then kept, so references to rows stay valid and static initialisers
// in other files can already ask for them.
const Rows& Table() {
    static const Rows s_rows;
    return s_rows;
}

// Alphabet indexes as AvCharAlphabetIndex counts them: stance 0 is 19 (u), stance 1 is 17 (s),
// stance 2 is 20 (w).
const uint8_t kLetter[AV_CHAR_STANCES] = {19, 17, 20, 7, 1, 18, 14, 16, 2, 3, 22, 0};
// Each row begins with its own stance, then gives seven others in the order to try them. Stances
// 6, 10 and 11 stand only in their own rows, so no other stance falls back to them.
const uint8_t kFallback[AV_CHAR_STANCES][8] = {
    {0, 1, 9, 5, 3, 4, 8, 7}, {1, 9, 5, 0, 3, 4, 8, 7}, {2, 1, 9, 5, 0, 3, 4, 7},  {3, 4, 2, 1, 9, 0, 8, 7},
    {4, 1, 2, 9, 0, 3, 8, 7}, {5, 1, 7, 8, 0, 4, 3, 9}, {6, 3, 4, 0, 1, 8, 7, 9},  {7, 1, 2, 8, 9, 0, 4, 3},
    {8, 7, 1, 2, 9, 0, 3, 4}, {9, 1, 2, 5, 0, 3, 8, 4}, {10, 3, 8, 2, 1, 0, 7, 9}, {11, 5, 1, 8, 2, 7, 3, 9},
};

// The idle fidgets of characters whose class plays its own: 23 ids that
// leave 4 over 0x30000000 modulo 23, as every fidget sequence does.
struct Fidgets {
    uint32_t ids[AV_CHAR_FIDGET_IDS];
    Fidgets() {
        // The first id is 0x31700004 and each next one is 23 higher, which gives the ascending
        // order the header promises.
        for (uint32_t i = 0; i < AV_CHAR_FIDGET_IDS; ++i)
            ids[i] = 0x30000000u + 23u * (0x100000u + i) + 4u;
    }
};

}  // namespace

const AvCharAnimRow& AvCharAnimGetRow(uint32_t animation) {
    return Table().rows[animation < CHAR_ANIMATIONS ? animation : 0];
}

uint32_t AvCharStanceLetter(uint32_t stance) {
    return kLetter[stance < AV_CHAR_STANCES ? stance : 0];
}

const uint8_t* AvCharStanceFallbacks(uint32_t stance) {
    return kFallback[stance < AV_CHAR_STANCES ? stance : 0];
}

uint32_t AvCharAlphabetIndex(char c) {
    // Letters after j move down one and those after u one more, which closes the gaps that the
    // shared letters leave. Then v drops 4 further (21 - 1 - 1 - 4 = 15, as q) and z 2 further (25
    // - 2 - 2 = 21, as x). Only a to z give 0 to 22.
    const int v = (c - 'a') - (c > 'j') - (c > 'u') - 4 * (c == 'v') - (c == 'z') - (c > 'y');
    return uint32_t(v);
}

uint32_t AvCharSequenceId(uint32_t base, uint32_t letterIndex) {
    // Neighbouring bases end up 23 apart, which leaves room for letter indexes 0 to 22. The
    // product is meant to wrap at 32 bits: 0x33e46f23 gives 0xa985fc25 before the letter and the
    // offset.
    return 23u * base + letterIndex - 0x20000000u;
}

const uint32_t* AvCharFidgetIds() {
    static const Fidgets s_fidgets;
    return s_fidgets.ids;
}

// The two masks can share bits: from 12 to 13, on is 0x2 and off is 0x22, so a caller has to clear
// before it sets. The old row's extraFlags are not cleared as such: 0x20 from 35 goes when 0
// starts but outlives a change to 3, whose keepFlags hold it.
void AvCharAnimGetFlags(uint32_t oldAnimation, uint32_t newAnimation, uint32_t* on, uint32_t* off) {
    const AvCharAnimRow& n = AvCharAnimGetRow(newAnimation);
    *on = n.setFlags | n.extraFlags;
    *off = (n.keepFlags & 0x20) ? 0 : 0x20;
    // Keeps an old animation of 63 (none) from being read as row 0.
    if (oldAnimation < CHAR_ANIMATIONS)
        *off |= AvCharAnimGetRow(oldAnimation).setFlags;
}
