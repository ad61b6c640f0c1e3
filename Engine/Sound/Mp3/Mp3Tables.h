// Tables of the MP3 decoder: the constant tables of the Layer III format and
// the lookup tables that Mp3Startup builds from them once, read-only after.
#pragma once

#include <cstdint>

// One entropy code table as the format defines it: the code and its length
// for each value (pairs in row order of `wrap` columns, or quadruples).
struct Mp3CodeTable {
    const uint16_t* codes;
    const uint8_t* lengths;
    uint8_t wrap;
    uint8_t linbits;
};

extern const Mp3CodeTable g_mp3PairTables[32];
extern const Mp3CodeTable g_mp3QuadTables[2];
extern const int32_t g_mp3WindowHalf[257];

// A decoder for one code table: the next 8 bits of the stream index the
// first-level table; an entry gives the decoded value and the code's length,
// or (length 0) the node of the code tree at which to go on bit by bit.
struct Mp3HuffEntry {
    uint8_t value;  // x in the low nibble, y in the high nibble; v,w,x,y in bits 3..0 for quadruples
    uint8_t length;  // 1..8, or 0: continue in the tree at `node`
    uint16_t node;
};
struct Mp3HuffNode {
    uint16_t child[2];  // index of the next node, or 0x8000 | value for a leaf
};
struct Mp3HuffDecoder {
    Mp3HuffEntry first[256];
    Mp3HuffNode nodes[512];
    uint32_t linbits;
    bool present;
};

// Scale-factor band boundaries of one sampling rate: 23 long-block and 14
// short-block boundaries (in lines of one window).
struct Mp3BandTable {
    uint16_t longBounds[23];
    uint16_t shortBounds[14];
};

// Index: 0..2 MPEG-1 (44.1, 48, 32 kHz), 3..5 MPEG-2 (22.05, 24, 16 kHz),
// 6..8 MPEG-2.5 (11.025, 12, 8 kHz).
extern const Mp3BandTable g_mp3Bands[9];
extern const uint8_t g_mp3Pretab[22];

struct Mp3ModuleTables {
    Mp3HuffDecoder pair[32];
    Mp3HuffDecoder quad[2];
    float power[8208];  // n^(4/3)
    float globalGain[256];  // 2^((n - 210) / 4)
    float scaleGain[256];  // 2^(-n / 2)
    float imdctWindow[4][36];  // by block type; type 2's short window is separate
    float shortWindow[12];
    float imdctCos12[6][6];  // cos(pi/6 (m + 1/2)(k + 1/2)), [k][m]
    // The 18-point DCT-IV of the long-block IMDCT as an 18-point DCT-II of
    // pre-scaled inputs: 1 / (2 cos(pi (2k + 1) / 72)).
    float imdctPre18[18];
    // The fast DCT-II's butterfly factors 1 / (2 cos(pi (2k + 1) / 2N)):
    // N = 32 at 0 (16 values), 16 at 16, 8 at 24, 4 at 28, 2 at 30; and
    // N = 18 (9 values).
    float dctScale32[31];
    float dctScale18[9];
    // The 9-point DCT-II by its symmetry: cos(pi j (2k + 1) / 18) for the
    // even outputs j = 0, 2, .., 8 and the odd ones j = 1, 3, 5, 7, k = 0..3.
    float dct9Even[5][4];
    float dct9Odd[4][4];
    alignas(16) float synthWindow[16][32];  // [t][j] = D[j + 32t] * 32767
    float aliasCs[8];
    float aliasCa[8];
    float isRatio[7][2];  // MPEG-1 intensity: left and right factors for positions 0..6
};

extern Mp3ModuleTables* g_mp3Tables;

// Builds g_mp3Tables; false when memory runs out.
bool Mp3TablesBuild();
void Mp3TablesFree();
