// Copying stored files between archives beside the plain file calls of the
// same job: pread of every stream from the source file, pwrite into a new
// file and one fdatasync.
#include "BenchRatio.h"

#include "Base/Rtl/Exe/ExeFileCopy.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// With two streams a file, the source holds 512 streams of 64 KiB, 32 MiB of content before
// compression.
constexpr uint32_t FILES = 256;
constexpr uint32_t STREAM_BYTES = 64 * 1024;

// Declared first in each benchmark, so its destructor runs after the other locals are gone;
// archives and descriptors are closed by hand before that. mkdtemp fills in the X's in place,
// which is why the pattern is a writable array.
struct Folder {
    std::string dir;
    Folder() {
        char pattern[] = "/tmp/hm_archive_copy_bench_XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Folder() {
        std::string command = "rm -rf '" + dir + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
};

// Widens the path byte by byte, which is right only for ASCII paths such as the ones made here.
ExeFileArchive* OpenArchive(const std::string& path, uint32_t flags) {
    std::u16string wide(path.begin(), path.end());
    return ExeFileArchiveOpen(wide.c_str(), flags, nullptr, nullptr, nullptr);
}

// A source archive of FILES files, two streams each (one compressed, one stored as is).
std::string MakeSource(const Folder& folder) {
    std::string path = folder.dir + "/src.dat";
    ExeFileArchive* archive = OpenArchive(path, FILE_OPEN_WRITE);
    // The fixed seed gives both benchmarks the same source content.
    std::mt19937 rng(1);
    std::vector<uint8_t> data(STREAM_BYTES);
    ExeFileSetAutoCommit(archive, false);
    for (uint32_t id = 1; id <= FILES; ++id) {
        for (uint8_t stream = 0; stream < 2; ++stream) {
            // Stream 0 draws from the 12 characters of the literal (index 0 to 11, never its
            // terminator), so it compresses well; stream 1 takes random bytes, which hardly
            // compress at all.
            for (auto& b : data)
                b = stream ? uint8_t(rng()) : uint8_t("stored file "[rng() % 12]);
            ExeFileWrite(archive, id, stream, data.data(), STREAM_BYTES, stream ? EXE_FILE_WRITE_STORED : 0);
        }
    }
    ExeFileSetAutoCommit(archive, true);
    ExeFileWaitCommitted(archive);
    ExeFileArchiveRelease(archive);
    return path;
}

uint32_t KeepGoing(void*, uint32_t, uint32_t, uint32_t, uint32_t) {
    return 1;
}

void BM_ArchiveCopy(benchmark::State& state) {
    Folder folder;
    ExeFileArchive* src = OpenArchive(MakeSource(folder), FILE_OPEN_READ | FILE_OPEN_READONLY);
    std::vector<ExeArchiveFileRecord> list;
    ExeFileListFiles(src, &list);
    uint64_t bytes = 0;
    // Both benchmarks sum the listed sizes of the same content, so their byte rates share one
    // basis.
    for (const auto& r : list)
        bytes += r.bytes;
    std::string dstPath = folder.dir + "/dst.dat";
    for (auto _ : state) {
        // Each run copies into a newly created archive; removing the old one and opening the new
        // one stay out of the timing.
        state.PauseTiming();
        remove(dstPath.c_str());
        ExeFileArchive* dst = OpenArchive(dstPath, FILE_OPEN_WRITE);
        state.ResumeTiming();
        uint32_t canceled;
        if (!ExeFileCopyArchive(src, dst, list, KeepGoing, nullptr, &canceled))
            state.SkipWithError("copy failed");
        state.PauseTiming();
        ExeFileArchiveRelease(dst);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    ExeFileArchiveRelease(src);
}

void BM_RawCopyFdatasync(benchmark::State& state) {
    Folder folder;
    std::string srcPath = MakeSource(folder);
    // The archive is opened just for its records: their offsets and sizes are enough to read the
    // streams with plain pread afterwards.
    ExeFileArchive* src = OpenArchive(srcPath, FILE_OPEN_READ | FILE_OPEN_READONLY);
    std::vector<ExeArchiveFileRecord> list;
    ExeFileListFiles(src, &list);
    ExeFileArchiveRelease(src);
    uint64_t bytes = 0;
    for (const auto& r : list)
        bytes += r.bytes;
    int in = open(srcPath.c_str(), O_RDONLY);
    std::string dstPath = folder.dir + "/raw.bin";
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        state.PauseTiming();
        // O_TRUNC empties the file, so no run overwrites the blocks of the run before.
        int out = open(dstPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        state.ResumeTiming();
        uint64_t at = 0;
        for (const auto& r : list) {
            // The listed size counts a trailer twice; the last stream may end the file.
            buffer.resize(r.bytes);
            ssize_t got = pread(in, buffer.data(), r.bytes, off_t(r.offset));
            if (got <= 0 || pwrite(out, buffer.data(), size_t(got), off_t(at)) != got)
                state.SkipWithError("raw copy failed");
            // Advancing by the bytes really read packs the streams without gaps, even after a
            // short read.
            at += uint64_t(got);
        }
        // The flush belongs to the job and is timed; only opening and closing the output are not.
        fdatasync(out);
        state.PauseTiming();
        close(out);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    close(in);
}

// Wall time is measured because waiting for the disk uses no CPU time.
BENCHMARK(BM_ArchiveCopy)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCopyFdatasync)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime adds "/real_time" to the benchmark names, hence the last argument.
    reporter.PrintSpeedRatio("BM_ArchiveCopy", "BM_RawCopyFdatasync", "real_time");
    benchmark::Shutdown();
    return 0;
}
