// MP3 decoding: ours against libmpg123 on the same five-minute 44.1 kHz stereo
// files at 128 and 320 kbps, encoded by lame when the benchmark starts.
#include <mpg123.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Engine/Sound/Mp3/Mp3Api.h"
#include "bench/BenchRatio.h"

namespace {

// A sweep under a slow chord with noise bursts, as music-like as a formula
// gets: the encoder spends its bits across the spectrum.
std::vector<uint8_t> EncodeFile(int kbps) {
    // 300 seconds of 16-bit stereo come to 52,920,000 bytes, so the samples are written one second
    // at a time.
    const uint32_t rate = 44100, seconds = 300;
    // mkdtemp replaces the X's in place, so this has to be a writable array. If it fails, the
    // empty result makes the benchmarks skip.
    char dir[] = "/tmp/hm-mp3bench-XXXXXX";
    if (!mkdtemp(dir))
        return {};
    const std::string wav = std::string(dir) + "/in.raw", mp3 = std::string(dir) + "/out.mp3";
    {
        // The inner scope closes the stream, so that all samples are in the file before lame reads
        // it.
        std::ofstream out(wav, std::ios::binary);
        std::vector<int16_t> block(rate * 2);
        uint32_t noise = 1;
        double phase[4] = {};
        for (uint32_t s = 0; s < seconds; ++s) {
            for (uint32_t i = 0; i < rate; ++i) {
                const double t = s + double(i) / rate;
                // The first tone drifts between 55 and 165 Hz. The last starts at 60 Hz, rises by
                // 4,000 Hz a second and restarts every ten seconds: two seconds in it is at 8,060
                // Hz.
                const double f[4] = {110 * (1 + 0.5 * std::sin(t * 0.05)), 220, 330, 60 + 40 * std::fmod(t, 10.0) * 100};
                double v = 0;
                for (int k = 0; k < 4; ++k) {
                    // Phase is summed step by step because the frequencies change; computing it
                    // from t alone would make the tone jump.
                    phase[k] += 2 * 3.14159265358979 * f[k] / rate;
                    v += 0.15 * std::sin(phase[k]);
                }
                // A linear congruential generator that relies on unsigned wraparound. The fixed
                // seed gives the same noise each run, and the burst below uses its upper 24 bits,
                // scaled to within 0.15 either way.
                noise = noise * 1664525u + 1013904223u;
                if (std::fmod(t, 0.5) < 0.03)
                    v += 0.3 * (double(noise >> 8) / double(1 << 24) - 0.5);
                // v stays within 4 x 0.15 + 0.15 = 0.75, so the left peaks at 22,500; the right
                // reaches at most 19,500 + 3,000, the same. Neither overflows 16 bits.
                block[2 * i] = int16_t(v * 30000);
                block[2 * i + 1] = int16_t(v * 26000 + 0.1 * std::sin(phase[1] * 1.01) * 30000);
            }
            out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 2));
        }
    }
    // The input has no header, so rate, width, sign and byte order are spelled out and must match
    // what block holds.
    const std::string command = "lame --silent -r -s 44.1 --bitwidth 16 --signed --little-endian -m j -b " +
                                std::to_string(kbps) + " '" + wav + "' '" + mp3 + "'";
    std::vector<uint8_t> bytes;
    // A failed or absent encoder leaves bytes empty; the folder is removed either way.
    if (system(command.c_str()) == 0) {
        std::ifstream in(mp3, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    (void)!system(("rm -rf '" + std::string(dir) + "'").c_str());
    return bytes;
}

const std::vector<uint8_t>& File(int kbps) {
    // Each bit rate is encoded once and both decoders read the same bytes. Map entries do not move
    // when others are added, so the returned references stay valid. A failed encode is kept too
    // and not tried again.
    static std::map<int, std::vector<uint8_t>> files;
    auto it = files.find(kbps);
    if (it == files.end())
        it = files.emplace(kbps, EncodeFile(kbps)).first;
    return it->second;
}

void BM_Mp3Decode(benchmark::State& state) {
    const std::vector<uint8_t>& mp3 = File(int(state.range(0)));
    if (mp3.empty()) {
        state.SkipWithError("lame is needed to make the input");
        return;
    }
    Mp3Startup();
    auto* stream = new Mp3Stream;
    static uint8_t out[MP3_MAX_FRAME_OUTPUT];
    int64_t samples = 0;
    for (auto _ : state) {
        // Reopening the one stream starts each iteration at the beginning of the file again.
        Mp3Open(stream, mp3.data(), uint32_t(mp3.size()), nullptr);
        for (;;) {
            // dst and free are passed by address and set afresh for each call, so every output
            // lands at the start of out.
            uint8_t* dst = out;
            uint32_t free = sizeof(out);
            if (Mp3Decode(stream, &dst, &free) != 1)
                break;
            // free comes back as the space left over, so the difference is the bytes written.
            // Halving gives 16-bit samples with both channels counted: 4,608 bytes are 2,304
            // samples.
            samples += int64_t(sizeof(out) - free) / 2;
            benchmark::DoNotOptimize(out);
        }
    }
    delete stream;
    // Samples per iteration, reported by both decoders so that a run that stopped early stands
    // out.
    state.counters["samples"] = double(samples) / double(state.iterations());
}

void BM_Mpg123Decode(benchmark::State& state) {
    const std::vector<uint8_t>& mp3 = File(int(state.range(0)));
    if (mp3.empty()) {
        state.SkipWithError("lame is needed to make the input");
        return;
    }
    int64_t samples = 0;
    for (auto _ : state) {
        mpg123_handle* mh = mpg123_new(nullptr, nullptr);
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Clears the accepted formats so that the next call leaves just 44.1 kHz 16-bit stereo,
        // and no conversion to another format is timed.
        mpg123_format_none(mh);
        mpg123_format(mh, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // Feed mode takes the input from memory; the whole file goes in with one call, so no disk
        // reads are timed.
        mpg123_open_feed(mh);
        mpg123_feed(mh, mp3.data(), mp3.size());
        static unsigned char out[65536];
        for (;;) {
            size_t done = 0;
            const int ret = mpg123_read(mh, out, sizeof(out), &done);
            // Counted before ret is checked, since the call that ends the loop can still deliver
            // samples.
            samples += int64_t(done / 2);
            benchmark::DoNotOptimize(out);
            // MPG123_NEW_FORMAT only announces the output format, so reading goes on. Once the fed
            // data is used up, mpg123_read asks for more and the loop ends.
            if (ret != MPG123_OK && ret != MPG123_NEW_FORMAT)
                break;
        }
        mpg123_delete(mh);
    }
    state.counters["samples"] = double(samples) / double(state.iterations());
}

BENCHMARK(BM_Mp3Decode)->Arg(128)->Arg(320)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mpg123Decode)->Arg(128)->Arg(320)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // On a loaded machine run with --benchmark_repetitions=N and
    // --benchmark_enable_random_interleaving=true: the medians' ratios follow.
    for (const char* arg : {"128", "320", "128_median", "320_median"})
        reporter.PrintSpeedRatio("BM_Mp3Decode", "BM_Mpg123Decode", arg);
    benchmark::Shutdown();
    return 0;
}
