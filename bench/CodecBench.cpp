// The codec against zlib (level 6: the same class of design, a 32 KB window
// with lazy matching) and libdeflate, on the same inputs: expansion and
// compression speed, and compressed size. The delta method, which also copies
// from an older version of the data, runs against zlib given the older
// version's last 32 KB as its preset dictionary: the nearest that zlib comes
// to it, and a like-for-like peer only while the old version fits in 32 KB.
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Base/Compress/CmpApi.h"
#include "bench/BenchRatio.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file and then cuts it to limit bytes. A file that can't be opened gives an empty
// result, which TextInput relies on for licence texts that are not installed.
Bytes ReadFile(const char path[], size_t limit) {
    std::ifstream in(path, std::ios::binary);
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() > limit)
        data.resize(limit);
    return data;
}

// Text: the system's licence texts, or generated words where they are missing.
Bytes TextInput() {
    Bytes all;
    for (const char* name :
         {"GPL-3", "GPL-2", "LGPL-3", "LGPL-2.1", "Apache-2.0", "Artistic", "MPL-2.0", "GFDL-1.3"}) {
        Bytes part = ReadFile((std::string("/usr/share/common-licenses/") + name).c_str(), 1 << 20);
        all.insert(all.end(), part.begin(), part.end());
    }
    // Whatever was read stays at the front and words are added behind it. The result therefore has
    // at least 100000 bytes in either case, so the callers that resize it to 24576 bytes or less
    // only ever cut it. The fixed seed makes the added words the same in each run.
    if (all.size() < 100000) {
        static const char* words[] = {"the ",    "archive ", "stream ", "of ",
                                      "hollow ", "mere ",    "player ", "\n"};
        std::mt19937 rng(1);
        while (all.size() < 400000) {
            const char* w = words[rng() % 8];
            all.insert(all.end(), w, w + strlen(w));
        }
    }
    return all;
}

// Machine code: the benchmark program itself.
Bytes BinaryInput() {
    return ReadFile("/proc/self/exe", 4 << 20);
}

// Game-like records: counters, small floats, flags.
Bytes RecordInput() {
    std::mt19937 rng(2);
    Bytes v;
    // A record is 32 bytes, so the loop stops after 65536 records at exactly 2 MB. The first two
    // fields rise steadily, the next two and the seventh vary within a few bits, and the rest are
    // constant, which mixes easy matches with noise.
    for (uint32_t i = 0; v.size() < (2u << 20); ++i) {
        uint32_t rec[8] = {i,
                           i * 3,
                           0x3F800000u + (uint32_t)(rng() & 0xFFF),
                           (uint32_t)(rng() % 16),
                           0,
                           0xFFFFFFFFu,
                           (uint32_t)rng() & 0x00FF00FF,
                           7};
        v.insert(v.end(), (uint8_t*)rec, (uint8_t*)rec + sizeof(rec));
    }
    return v;
}

struct Input {
    const char* name;
    Bytes data;
    Bytes ours;  // our compressed form
    Bytes zlib;  // zlib level 6, raw deflate
};

// The inputs are built and compressed once, on the first call, and the vector does not change size
// afterwards, so references to its elements stay valid. The benchmarks make that call before their
// timing loops. An element's position is the argument the benchmarks take, so the order here must
// match the ranges registered below.
std::vector<Input>& Inputs() {
    static std::vector<Input> inputs = [] {
        std::vector<Input> v;
        v.push_back({"text", TextInput(), {}, {}});
        v.push_back({"binary", BinaryInput(), {}, {}});
        v.push_back({"records", RecordInput(), {}, {}});
        // Small files, where the cost of setting up each call shows.
        for (auto [name, bytes] : {std::pair{"small text", 4096}, {"1 KB text", 1024}, {"8 KB text", 8192}}) {
            Bytes small = TextInput();
            small.resize(bytes);
            v.push_back({name, small, {}, {}});
        }
        for (Input& in : v) {
            in.ours.resize(in.data.size());
            uint32_t bytes = 0;
            CmpCompress(in.ours.data(), &bytes, in.data.data(), (uint32_t)in.data.size(), nullptr, 0, 0);
            // CmpCompress reports its length through bytes, and the buffer is cut to it because
            // the decompression benchmarks pass ours.size() as the length of the stream.
            in.ours.resize(bytes);

            z_stream z{};
            // Negative window bits ask zlib for raw deflate with a 32 KB window and no header or
            // checksum. libdeflate's raw deflate call can then read the same stream, and inflate
            // must be set up with -15 as well.
            deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
            // deflateBound gives the worst case size, so one deflate call with Z_FINISH can write
            // the whole stream.
            in.zlib.resize(deflateBound(&z, in.data.size()));
            z.next_in = in.data.data();
            z.avail_in = (uInt)in.data.size();
            z.next_out = in.zlib.data();
            z.avail_out = (uInt)in.zlib.size();
            deflate(&z, Z_FINISH);
            in.zlib.resize(z.total_out);
            deflateEnd(&z);
        }
        return v;
    }();
    return inputs;
}

// A newer version of a file: the old one with a small edit (a few bytes
// replaced, inserted or deleted) about every spacing bytes.
Bytes EditedCopy(const Bytes& old, uint32_t spacing, uint32_t seed) {
    // The seed fixes the run lengths, edits and new letters, so the same old data always gives the
    // same newer version.
    std::mt19937 rng(seed);
    Bytes v;
    v.reserve(old.size() + old.size() / spacing * 8);
    size_t at = 0;
    while (at < old.size()) {
        // The unchanged run is between half and one and a half times the spacing: for 1500 it is
        // 750 to 2249 bytes. The cap keeps the last run inside the old data.
        size_t run = std::min<size_t>(old.size() - at, spacing / 2 + rng() % spacing);
        v.insert(v.end(), old.begin() + (ptrdiff_t)at, old.begin() + (ptrdiff_t)(at + run));
        at += run;
        uint32_t n = 1 + rng() % 8;
        switch (rng() % 3) {
            case 0:  // replace
                // A replacement skips n old bytes and falls through to add n new ones, so the
                // length stays the same away from the end. Skipping may carry at beyond the end of
                // old; the loop condition then stops before the subtraction above could wrap.
                at += n;
                [[fallthrough]];
            case 1:  // insert
                for (uint32_t i = 0; i < n; ++i)
                    v.push_back((uint8_t)('a' + rng() % 26));
                break;
            default:  // delete
                at += n;
                break;
        }
    }
    return v;
}

struct DeltaInput {
    const char* name;
    Bytes old;
    Bytes data;
    Bytes ours;  // our compressed form against old
    Bytes zlib;  // zlib level 6, raw deflate with old's last 32 KB as the dictionary
};

// The length of the tail of old used as dictionary, at most zlib's 32 KB window. Compression and
// expansion must both use it, since a raw stream made with a dictionary only expands with the same
// bytes.
uInt ZlibDictBytes(const Bytes& old) {
    return (uInt)std::min<size_t>(old.size(), 32768);
}

// Built once on first use like Inputs, with the position again serving as the benchmark argument.
// Here old is also given to both compressors, so expanding either result needs old as well.
std::vector<DeltaInput>& DeltaInputs() {
    static std::vector<DeltaInput> inputs = [] {
        std::vector<DeltaInput> v;
        // Text that fits in zlib's dictionary, and a large binary that does not.
        Bytes text = TextInput();
        // At 24576 bytes the old text fits whole in the dictionary, whereas of a 1 MB binary zlib
        // sees only the last 32 KB.
        text.resize(std::min<size_t>(text.size(), 24576));
        v.push_back({"text 24 KB edited", text, EditedCopy(text, 1500, 3), {}, {}});
        Bytes binary = BinaryInput();
        binary.resize(std::min<size_t>(binary.size(), 1 << 20));
        v.push_back({"binary 1 MB edited", binary, EditedCopy(binary, 16384, 4), {}, {}});
        for (DeltaInput& in : v) {
            in.ours.resize(in.data.size());
            uint32_t bytes = 0;
            CmpCompress(in.ours.data(), &bytes, in.data.data(), (uint32_t)in.data.size(), in.old.data(),
                        (uint32_t)in.old.size(), 0);
            in.ours.resize(bytes);

            z_stream z{};
            deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
            uInt dict = ZlibDictBytes(in.old);
            // The dictionary must be set after deflateInit2 and before the first deflate call. The
            // pointer is moved so that it covers the end of old: for 1048576 bytes it starts at
            // 1015808.
            deflateSetDictionary(&z, in.old.data() + in.old.size() - dict, dict);
            in.zlib.resize(deflateBound(&z, in.data.size()));
            z.next_in = in.data.data();
            z.avail_in = (uInt)in.data.size();
            z.next_out = in.zlib.data();
            z.avail_out = (uInt)in.zlib.size();
            deflate(&z, Z_FINISH);
            in.zlib.resize(z.total_out);
            deflateEnd(&z);
        }
        return v;
    }();
    return inputs;
}

void BM_CmpDecompress(benchmark::State& state) {
    Input& in = Inputs()[state.range(0)];
    Bytes out(in.data.size());
    for (auto _ : state) {
        bool ok = CmpDecompress(out.data(), (uint32_t)out.size(), in.ours.data(), (uint32_t)in.ours.size(),
                                nullptr, 0);
        if (!ok)
            state.SkipWithError("corrupt");
    }
    // The rate counts expanded bytes, not compressed ones, so codecs whose streams differ in
    // length can still be compared.
    state.SetBytesProcessed(state.iterations() * (int64_t)in.data.size());
    state.SetLabel(in.name);
}

void BM_ZlibInflate(benchmark::State& state) {
    Input& in = Inputs()[state.range(0)];
    Bytes out(in.data.size());
    for (auto _ : state) {
        // The stream is set up and torn down inside the timed loop, so a small input also shows
        // zlib's cost per call.
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = in.zlib.data();
        z.avail_in = (uInt)in.zlib.size();
        z.next_out = out.data();
        z.avail_out = (uInt)out.size();
        // Z_STREAM_END means that the whole stream was expanded within the output buffer; anything
        // else marks the run as failed.
        if (inflate(&z, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("inflate");
        inflateEnd(&z);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)in.data.size());
    state.SetLabel(in.name);
}

void BM_LibdeflateDecompress(benchmark::State& state) {
    Input& in = Inputs()[state.range(0)];
    Bytes out(in.data.size());
    // One decompressor serves all iterations, so its allocation is not timed, unlike zlib's set-up
    // in BM_ZlibInflate.
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        // With a null pointer for the actual length, libdeflate succeeds only if the output fills
        // the buffer exactly, so a short result is also reported as an error.
        if (libdeflate_deflate_decompress(d, in.zlib.data(), in.zlib.size(), out.data(), out.size(),
                                          nullptr) != LIBDEFLATE_SUCCESS)
            state.SkipWithError("libdeflate");
    }
    libdeflate_free_decompressor(d);
    state.SetBytesProcessed(state.iterations() * (int64_t)in.data.size());
    state.SetLabel(in.name);
}

void BM_CmpCompress(benchmark::State& state) {
    Input& in = Inputs()[state.range(0)];
    Bytes out(in.data.size());
    uint32_t bytes = 0;
    for (auto _ : state)
        CmpCompress(out.data(), &bytes, in.data.data(), (uint32_t)in.data.size(), nullptr, 0, 0);
    state.SetBytesProcessed(state.iterations() * (int64_t)in.data.size());
    // Compressed size as a share of the input: 1024 bytes from 4096 gives 25, and lower is better.
    // The last iteration's length serves, as each one compresses the same data.
    state.counters["size%"] = 100.0 * bytes / (double)in.data.size();
    state.SetLabel(in.name);
}

void BM_ZlibDeflate6(benchmark::State& state) {
    Input& in = Inputs()[state.range(0)];
    // The settings are the same as those that made in.zlib, so its size plus some room is enough
    // for the output.
    Bytes out(in.zlib.size() + 1024);
    uLong bytes = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        z.next_in = in.data.data();
        z.avail_in = (uInt)in.data.size();
        z.next_out = out.data();
        z.avail_out = (uInt)out.size();
        deflate(&z, Z_FINISH);
        bytes = z.total_out;
        deflateEnd(&z);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)in.data.size());
    state.counters["size%"] = 100.0 * (double)bytes / (double)in.data.size();
    state.SetLabel(in.name);
}

void BM_CmpDeltaDecompress(benchmark::State& state) {
    DeltaInput& in = DeltaInputs()[state.range(0)];
    Bytes out(in.data.size());
    for (auto _ : state) {
        bool ok = CmpDecompress(out.data(), (uint32_t)out.size(), in.ours.data(), (uint32_t)in.ours.size(),
                                in.old.data(), (uint32_t)in.old.size());
        if (!ok)
            state.SkipWithError("corrupt");
    }
    // The comparison stands after the loop, so it adds nothing to the measured time; it checks
    // what the last iteration left in out.
    if (out != in.data)
        state.SkipWithError("wrong output");
    state.SetBytesProcessed(state.iterations() * (int64_t)in.data.size());
    state.SetLabel(in.name);
}

void BM_ZlibDictInflate(benchmark::State& state) {
    DeltaInput& in = DeltaInputs()[state.range(0)];
    Bytes out(in.data.size());
    uInt dict = ZlibDictBytes(in.old);
    for (auto _ : state) {
        z_stream z{};
        inflateInit2(&z, -15);
        // For raw inflate the dictionary is set by hand before any input is read, because there is
        // no header by which the stream could ask for it. It must be the same tail of old that
        // DeltaInputs compressed with.
        inflateSetDictionary(&z, in.old.data() + in.old.size() - dict, dict);
        z.next_in = in.zlib.data();
        z.avail_in = (uInt)in.zlib.size();
        z.next_out = out.data();
        z.avail_out = (uInt)out.size();
        if (inflate(&z, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("inflate");
        inflateEnd(&z);
    }
    if (out != in.data)
        state.SkipWithError("wrong output");
    state.SetBytesProcessed(state.iterations() * (int64_t)in.data.size());
    state.SetLabel(in.name);
}

void BM_CmpDeltaCompress(benchmark::State& state) {
    DeltaInput& in = DeltaInputs()[state.range(0)];
    Bytes out(in.data.size());
    uint32_t bytes = 0;
    for (auto _ : state)
        CmpCompress(out.data(), &bytes, in.data.data(), (uint32_t)in.data.size(), in.old.data(),
                    (uint32_t)in.old.size(), 0);
    state.SetBytesProcessed(state.iterations() * (int64_t)in.data.size());
    state.counters["size%"] = 100.0 * bytes / (double)in.data.size();
    state.SetLabel(in.name);
}

void BM_ZlibDictDeflate6(benchmark::State& state) {
    DeltaInput& in = DeltaInputs()[state.range(0)];
    Bytes out(in.zlib.size() + 1024);
    uInt dict = ZlibDictBytes(in.old);
    uLong bytes = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // Setting the dictionary is inside the timed loop, because zlib has to hash it again for
        // every new stream.
        deflateSetDictionary(&z, in.old.data() + in.old.size() - dict, dict);
        z.next_in = in.data.data();
        z.avail_in = (uInt)in.data.size();
        z.next_out = out.data();
        z.avail_out = (uInt)out.size();
        deflate(&z, Z_FINISH);
        bytes = z.total_out;
        deflateEnd(&z);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)in.data.size());
    state.counters["size%"] = 100.0 * (double)bytes / (double)in.data.size();
    state.SetLabel(in.name);
}

// The arguments 0 to 5 are the positions of the six entries in Inputs. An entry added or removed
// there needs the range changed in these five registrations.
BENCHMARK(BM_CmpDecompress)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibdeflateDecompress)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmpCompress)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate6)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
// The delta benchmarks take positions in DeltaInputs, which has two entries.
BENCHMARK(BM_CmpDeltaDecompress)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDictInflate)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmpDeltaCompress)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDictDeflate6)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The index is both the position of the input and the argument in the benchmark's name, so it
    // picks the results that belong to this input. The sizes come from the stored streams, not
    // from the timed runs.
    for (size_t i = 0; i < Inputs().size(); ++i) {
        const Input& in = Inputs()[i];
        std::string arg = std::to_string(i);
        printf("input %s: %zu bytes\n", in.name, in.data.size());
        reporter.PrintSpeedRatio("BM_CmpDecompress", "BM_ZlibInflate", arg);
        reporter.PrintSpeedRatio("BM_CmpDecompress", "BM_LibdeflateDecompress", arg);
        reporter.PrintSpeedRatio("BM_CmpCompress", "BM_ZlibDeflate6", arg);
        // Below 1 our stream is the smaller one: 900 bytes against zlib's 1000 prints 0.900.
        printf("size ours / zlib -6 on %s: %.3f (%zu / %zu bytes)\n", in.name,
               (double)in.ours.size() / (double)in.zlib.size(), in.ours.size(), in.zlib.size());
    }
    for (size_t i = 0; i < DeltaInputs().size(); ++i) {
        const DeltaInput& in = DeltaInputs()[i];
        std::string arg = std::to_string(i);
        printf("delta input %s: %zu bytes against %zu old bytes\n", in.name, in.data.size(), in.old.size());
        reporter.PrintSpeedRatio("BM_CmpDeltaDecompress", "BM_ZlibDictInflate", arg);
        reporter.PrintSpeedRatio("BM_CmpDeltaCompress", "BM_ZlibDictDeflate6", arg);
        printf("size ours / zlib -6 with dictionary on %s: %.3f (%zu / %zu bytes)\n", in.name,
               (double)in.ours.size() / (double)in.zlib.size(), in.ours.size(), in.zlib.size());
    }
    benchmark::Shutdown();
    return 0;
}
