// The MP3 tests' second peer decoder (see Mp3FfmpegTestUtil.h).
#include "Engine/Sound/Mp3/Mp3FfmpegTestUtil.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
}

#include <cstring>

namespace {

// Appends what the decoder has for the packet (null: drain it).
bool DecodePacket(AVCodecContext* context, const AVPacket* packet, AVFrame* frame, std::vector<float>* pcm,
                  uint32_t* channels, uint32_t* samplesPerSec) {
    // A refused packet is a failure, but a refused drain request just means there is nothing more
    // to collect.
    if (avcodec_send_packet(context, packet) < 0)
        return packet != nullptr ? false : true;
    // One packet can yield no frame or several, so frames are taken until the decoder wants more
    // input or is fully drained.
    for (;;) {
        const int result = avcodec_receive_frame(context, frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        const int count = frame->ch_layout.nb_channels;
        // Planar float has one plane per channel, which the loop below interleaves; another layout
        // would be misread by its cast.
        if (frame->format != AV_SAMPLE_FMT_FLTP || count < 1 || count > 2)
            return false;
        *channels = uint32_t(count);
        *samplesPerSec = uint32_t(frame->sample_rate);
        for (int i = 0; i < frame->nb_samples; ++i)
            for (int c = 0; c < count; ++c)
                pcm->push_back(reinterpret_cast<const float*>(frame->extended_data[c])[i]);
        av_frame_unref(frame);
    }
}

}  // namespace

// The parser cuts the byte stream into packets and DecodePacket turns them into samples. Channels
// and rate stay 0 if no frame comes out, and pcm may hold partial output after a failure.
bool Mp3TestFfmpegDecode(const std::vector<uint8_t>& mp3, std::vector<float>* pcm, uint32_t* channels,
                         uint32_t* samplesPerSec) {
    pcm->clear();
    *channels = 0;
    *samplesPerSec = 0;
    // This level applies to the whole process, not just to this decode.
    av_log_set_level(AV_LOG_ERROR);
    // Chosen by name to get the float decoder, whose output format DecodePacket insists on.
    const AVCodec* codec = avcodec_find_decoder_by_name("mp3float");
    if (!codec)
        return false;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVCodecParserContext* parser = av_parser_init(codec->id);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ok = context && parser && packet && frame && avcodec_open2(context, codec, nullptr) == 0;
    // The parser reads a little past the end of what it is given.
    std::vector<uint8_t> input(mp3.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    if (!mp3.empty())
        memcpy(input.data(), mp3.data(), mp3.size());
    const uint8_t* data = input.data();
    int left = int(mp3.size());
    // A last call with no bytes gives the parser's final frame.
    for (bool last = false; ok && !last;) {
        last = left == 0;
        uint8_t* out = nullptr;
        int outSize = 0;
        const int used = av_parser_parse2(parser, context, &out, &outSize, last ? nullptr : data, left, AV_NOPTS_VALUE,
                                          AV_NOPTS_VALUE, 0);
        if (used < 0) {
            ok = false;
            break;
        }
        // The parser may take bytes without completing a packet, so the input advances even when
        // outSize is 0.
        data += used;
        left -= used;
        if (outSize > 0) {
            // The packet only borrows the parser's memory, so it has to be decoded before the next
            // parse call.
            packet->data = out;
            packet->size = outSize;
            ok = DecodePacket(context, packet, frame, pcm, channels, samplesPerSec);
        }
    }
    // Frames still held inside the decoder come out only after a null packet.
    if (ok)
        ok = DecodePacket(context, nullptr, frame, pcm, channels, samplesPerSec);
    // Failures after allocation also end up here. The other free calls accept null, while the
    // parser is checked first.
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (parser)
        av_parser_close(parser);
    avcodec_free_context(&context);
    return ok;
}
