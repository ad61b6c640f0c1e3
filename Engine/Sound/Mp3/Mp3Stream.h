// The state of one MP3 decoding stream. The caller owns the memory (a decode
// task embeds it); Mp3Open zeroes and sets it up, and there is nothing to
// close: the stream holds no allocation.
#pragma once

#include <cstdint>

constexpr uint32_t MP3_RESERVOIR_BYTES = 8192;
constexpr uint32_t MP3_MAX_FRAME_OUTPUT = 4608;  // 1152 stereo 16-bit samples

struct Mp3GranuleChannel {
    uint32_t part2_3_length;
    uint32_t big_values;
    uint32_t global_gain;
    uint32_t scalefac_compress;
    uint32_t window_switching_flag;
    uint32_t block_type;
    uint32_t mixed_block_flag;
    uint32_t table_select[3];
    uint32_t subblock_gain[3];
    uint32_t region0_count;
    uint32_t region1_count;
    uint32_t preflag;
    uint32_t scalefac_scale;
    uint32_t count1table_select;
};

// Scale factors of one granule and channel: 23 long-block values (the last
// always 0), then 3 windows of 13 short-block values (the last always 0).
// For MPEG-2 and 2.5 the right channel of an intensity-coded frame also
// keeps, per band, the position that marks a band as not intensity-coded.
struct Mp3ScaleFactors {
    uint8_t l[23];
    uint8_t s[3][13];
    uint8_t illegalL[23];
    uint8_t illegalS[13];
    uint32_t intensityScale;
};

struct Mp3Stream {
    // Synthesis: per channel a ring of the last 16 time slots' 64-value
    // matrixing outputs, with the slot that comes next.
    alignas(16) float synthRing[2][16][64];
    uint32_t synthPos[2];
    // Second half of the previous granule's windowed IMDCT, per subband.
    float overlap[2][32][18];

    // Source bytes (not owned) and the read position.
    const uint8_t* src;
    uint32_t srcBytes;
    uint32_t srcPos;

    // Bit reservoir: main data of the recent frames as far as the source
    // holds it; 8 zero bytes always follow the fill so a bounded read past it
    // sees zeros.
    uint8_t reservoir[MP3_RESERVOIR_BYTES + 8];
    uint32_t resFill;
    int32_t resBitPos;

    // Header, CRC and side information of the current frame.
    uint8_t header[4 + 2 + 32 + 8];  // 8 zero bytes of padding for the bit reader
    uint32_t headerBytes;
    uint32_t sideBytes;

    // Decoded PCM of the current frame.
    alignas(16) int16_t out[MP3_MAX_FRAME_OUTPUT / 2];
    uint32_t outBytes;

    // Header fields of the current frame.
    uint32_t id;  // 1 = MPEG-1
    uint32_t mpeg25;
    uint32_t layer;
    uint32_t protection;
    uint32_t bitrateIndex;
    uint32_t rateIndex;
    uint32_t padding;
    uint32_t mode;
    uint32_t modeExtension;

    // The first accepted frame, which every later one must match.
    uint32_t refSet;
    uint32_t refId;
    uint32_t refMpeg25;
    uint32_t refRateIndex;
    uint32_t refChannels;

    // Side information.
    uint32_t main_data_begin;
    uint32_t scfsi[2][4];
    Mp3GranuleChannel gr[2][2];
    Mp3ScaleFactors sf[2][2];

    // Derived frame values.
    uint32_t bitrate;
    uint32_t sampleRate;
    uint32_t frameBytes;
    uint32_t mainDataBytes;
    uint32_t channels;
    uint32_t granules;
    uint32_t bandIndex;  // into g_mp3Bands
    uint32_t decodedLines[2];

    // Where the next Mp3Decode searches for a header: the first frame's
    // position after Mp3Open (it is read again), -1 for the current position.
    int32_t nextSearch;
    uint32_t firstFrame;
    // A free-format header was passed over (the reason a stream fails to open).
    uint32_t sawFreeFormat;
};
