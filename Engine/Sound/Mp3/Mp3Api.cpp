// The MP3 decoder's interface: start-up, opening a stream, finding frames and
// handing out one frame of PCM per call.
#include "Engine/Sound/Mp3/Mp3Api.h"

#include <atomic>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Sound/Mp3/Mp3Decode.h"
#include "Engine/Sound/Mp3/Mp3Tables.h"

namespace {

std::atomic<uint32_t> s_mp3Started{0};

constexpr uint32_t kSearchWindow = 4096;

const uint16_t kBitrateKbps[2][16] = {
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
};

// Indexed by mpeg25 * 8 + id * 4 + rate index. The reserved version code
// (id 1 with the 2.5 flag) reads as MPEG-1.
const uint32_t kSampleRates[16] = {
    22050, 24000, 16000, 0, 44100, 48000, 32000, 0,
    11025, 12000, 8000, 0, 44100, 48000, 32000, 0,
};

// Parses the 4 header bytes at p into the stream; false unless they are a
// Layer III header that matches the reference frame. Free format (bit-rate
// index 0) is refused: its frame length is not in the header.
bool Mp3ParseHeader(Mp3Stream* mp, const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const uint32_t mpeg25 = (p[1] & 0x10) ? 0 : 1;
    const uint32_t id = (p[1] >> 3) & 1;
    const uint32_t layer = (p[1] >> 1) & 3;
    const uint32_t bitrateIndex = p[2] >> 4;
    const uint32_t rateIndex = (p[2] >> 2) & 3;
    if (layer != 1 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    if (bitrateIndex == 0) {
        mp->sawFreeFormat = 1;
        return false;
    }
    if (mp->refSet && (id != mp->refId || mpeg25 != mp->refMpeg25 || rateIndex != mp->refRateIndex))
        return false;
    mp->mpeg25 = mpeg25;
    mp->id = id;
    mp->layer = layer;
    mp->protection = p[1] & 1;
    mp->bitrateIndex = bitrateIndex;
    mp->rateIndex = rateIndex;
    mp->padding = (p[2] >> 1) & 1;
    mp->mode = p[3] >> 6;
    mp->modeExtension = (p[3] >> 4) & 3;
    return true;
}

// True when the 4 bytes at p are a Layer III header of the same version and
// sampling rate as the header just parsed into the stream.
bool Mp3IsFollowingHeader(const Mp3Stream* mp, const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const uint32_t mpeg25 = (p[1] & 0x10) ? 0 : 1;
    const uint32_t id = (p[1] >> 3) & 1;
    const uint32_t layer = (p[1] >> 1) & 3;
    const uint32_t bitrateIndex = p[2] >> 4;
    const uint32_t rateIndex = (p[2] >> 2) & 3;
    return layer == 1 && bitrateIndex != 0 && bitrateIndex != 15 && id == mp->id && mpeg25 == mp->mpeg25 &&
           rateIndex == mp->rateIndex;
}

// Bytes of the ID3v2 tags at the start of the source (0 when there is none):
// a tag states its size, so header-like bytes inside it are never taken for
// a frame. A tag that claims more than the source holds covers all of it.
uint32_t Mp3SkipLeadingTags(const uint8_t* src, uint32_t bytes) {
    uint32_t pos = 0;
    while (bytes - pos >= 10) {
        const uint8_t* tag = src + pos;
        if (tag[0] != 'I' || tag[1] != 'D' || tag[2] != '3' || tag[3] == 0xFF || tag[4] == 0xFF)
            break;
        // The size is 28 bits in four 7-bit bytes; a byte with its top bit
        // set means these are not a tag header.
        if ((tag[6] | tag[7] | tag[8] | tag[9]) & 0x80)
            break;
        uint64_t size = 10 + ((uint32_t(tag[6]) << 21) | (uint32_t(tag[7]) << 14) | (uint32_t(tag[8]) << 7) | tag[9]);
        if (tag[3] >= 4 && (tag[5] & 0x10))
            size += 10;  // a footer follows the tag
        if (size >= bytes - pos)
            return bytes;
        pos += uint32_t(size);
    }
    return pos;
}

// Finds the next frame from `pos` and reads its header and side information;
// the source position then lies at the frame's main data. False when no
// frame starts within the search window or the source ends first.
bool Mp3FindFrame(Mp3Stream* mp, uint32_t pos) {
    const uint32_t start = pos;
    for (; pos + 4 <= mp->srcBytes && pos - start <= kSearchWindow; ++pos) {
        if (!Mp3ParseHeader(mp, mp->src + pos))
            continue;
        mp->channels = mp->mode == 3 ? 1 : 2;
        mp->granules = mp->id ? 2 : 1;
        mp->headerBytes = mp->protection ? 4 : 6;
        if (mp->id)
            mp->sideBytes = mp->channels == 1 ? 17 : 32;
        else
            mp->sideBytes = mp->channels == 1 ? 9 : 17;
        const uint32_t sideEnd = pos + mp->headerBytes + mp->sideBytes;
        if (sideEnd > mp->srcBytes)
            return false;
        memset(mp->header, 0, sizeof(mp->header));
        memcpy(mp->header, mp->src + pos, mp->headerBytes + mp->sideBytes);
        mp->srcPos = sideEnd;

        mp->bitrate = kBitrateKbps[mp->id][mp->bitrateIndex] * 1000u;
        mp->sampleRate = kSampleRates[mp->mpeg25 * 8 + mp->id * 4 + mp->rateIndex];
        mp->frameBytes = mp->bitrate * (mp->id ? 144u : 72u) / mp->sampleRate;
        const int32_t mainBytes = int32_t(mp->frameBytes + mp->padding) - int32_t(mp->headerBytes + mp->sideBytes);
        mp->mainDataBytes = mainBytes > 0 ? uint32_t(mainBytes) : 0;
        mp->bandIndex = (mp->id ? 0 : mp->mpeg25 ? 6 : 3) + mp->rateIndex;
        if (!mp->refSet) {
            // The first frame fixes the stream's version and rate, so it must
            // be a real one: another header has to follow at its length,
            // unless the source ends before one could.
            const uint32_t next = pos + mp->frameBytes + mp->padding;
            if (next + 4 <= mp->srcBytes && !Mp3IsFollowingHeader(mp, mp->src + next))
                continue;
        }
        if (!Mp3ReadSideInfo(mp))
            return false;
        if (!mp->refSet) {
            mp->firstFrame = pos;
            mp->refSet = 1;
            mp->refId = mp->id;
            mp->refMpeg25 = mp->mpeg25;
            mp->refRateIndex = mp->rateIndex;
            mp->refChannels = mp->channels;
        }
        return true;
    }
    return false;
}

// Appends the current frame's main data to the reservoir and advances the
// source past it. The fill counts only bytes the source holds: where it ends
// early the frame's main data is missing, and the granules read none of it
// (zero bytes are no silence to the Huffman codes). Returns the fill before
// the append.
uint32_t Mp3AppendMainData(Mp3Stream* mp) {
    if (mp->resFill + mp->mainDataBytes >= MP3_RESERVOIR_BYTES - 4 && mp->resFill >= 4096) {
        memmove(mp->reservoir, mp->reservoir + 4096, mp->resFill - 4096);
        mp->resFill -= 4096;
        mp->resBitPos -= 4096 * 8;
    }
    const uint32_t before = mp->resFill;
    const uint32_t available = mp->srcBytes - mp->srcPos;
    const uint32_t copy = mp->mainDataBytes < available ? mp->mainDataBytes : available;
    memcpy(mp->reservoir + before, mp->src + mp->srcPos, copy);
    memset(mp->reservoir + before + copy, 0, 8);
    mp->srcPos += copy;
    mp->resFill = before + copy;
    return before;
}

}  // namespace

void Mp3Startup() {
    if (s_mp3Started.load(std::memory_order_acquire))
        return;
    if (!Mp3TablesBuild())
        FATAL("Out of memory building the MP3 decoder tables");
    s_mp3Started.store(1, std::memory_order_release);
}

int Mp3Shutdown() {
    // The flag falls with the tables, so a later start-up builds them again.
    s_mp3Started.store(0, std::memory_order_release);
    Mp3TablesFree();
    return 1;
}

int Mp3Open(Mp3Stream* mp, const void* src, uint32_t bytes, WAVEFORMATEX* format) {
    ASSERT(s_mp3Started.load(std::memory_order_acquire));
    ASSERT(mp);
    memset(mp, 0, sizeof(*mp));
    mp->src = static_cast<const uint8_t*>(src);
    mp->srcBytes = src ? bytes : 0;
    if (!Mp3FindFrame(mp, Mp3SkipLeadingTags(mp->src, mp->srcBytes))) {
        if (mp->sawFreeFormat)
            LOG_ONCE(LOG_ERROR, "MP3 stream refused: free-format frames are not decoded");
        return 0;
    }
    mp->nextSearch = int32_t(mp->firstFrame);
    if (format)
        *format = SndMakePcmFormat(uint16_t(mp->channels), mp->sampleRate, 16);
    return 1;
}

int Mp3Decode(Mp3Stream* mp, uint8_t** dstPtr, uint32_t* dstBytes) {
    ASSERT(s_mp3Started.load(std::memory_order_acquire));
    ASSERT(mp);
    ASSERT(dstPtr);
    ASSERT(dstBytes);
    mp->outBytes = 0;
    uint32_t pos = mp->srcPos;
    if (mp->nextSearch >= 0) {
        pos = uint32_t(mp->nextSearch);
        mp->nextSearch = -1;
    }
    for (;;) {
        if (!Mp3FindFrame(mp, pos))
            return 0;
        const uint32_t before = Mp3AppendMainData(mp);
        pos = mp->srcPos;
        // Buffers were sized for the first frame's channels: a frame with
        // another count is passed over (its main data stays in the
        // reservoir for the frames that follow).
        if (mp->channels != mp->refChannels) {
            LOG_ONCE(2, "MP3 frame with %u channels in a %u-channel stream skipped", mp->channels, mp->refChannels);
            continue;
        }
        // A frame whose main data began in bytes not held (a stream entered
        // in the middle, or a damaged one) yields nothing; go on with the
        // next frame rather than end the stream.
        const int32_t startBit = (int32_t(before) - int32_t(mp->main_data_begin)) * 8;
        if (startBit < 0)
            continue;
        mp->resBitPos = startBit;
        Mp3DecodeFrame(mp);
        break;
    }
    if (mp->outBytes > *dstBytes)
        return -2;
    memcpy(*dstPtr, mp->out, mp->outBytes);
    *dstPtr += mp->outBytes;
    *dstBytes -= mp->outBytes;
    return 1;
}

uint32_t Mp3GetFrameBytes(uint32_t samplesPerSec, uint32_t channels, uint32_t bytesPerSample) {
    ASSERT(channels == 1 || channels == 2);
    ASSERT(bytesPerSample == 2);
    return (samplesPerSec < 32000 ? 576u : 1152u) * channels * bytesPerSample;
}
