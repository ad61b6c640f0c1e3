// Data archive throughput beside the plain file calls it is built on:
// streams written and committed against pwrite of the same bytes followed by
// one fdatasync, and whole-stream reads by file id against pread of the same
// bytes, with the file in the page cache and, "Cold", dropped from it before
// each run. Cold reads by file handle open every stream first, so that their
// background reads are all on their way, then lock each in turn, as loaders
// on the game thread do.
#include "BenchRatio.h"

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t STREAMS = 64;
constexpr uint32_t STREAM_BYTES = 4096;

// Under /var/tmp, which is kept on disk where /tmp may be memory: a cold
// read must reach the disk.
struct Folder {
    std::string dir;
    Folder() {
        char pattern[] = "/var/tmp/hm_archive_bench_XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Folder() {
        std::string command = "rm -rf '" + dir + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
};

const std::vector<std::vector<uint8_t>>& Payloads() {
    static std::vector<std::vector<uint8_t>> payloads = [] {
        std::mt19937 rng(1);
        std::vector<std::vector<uint8_t>> out(STREAMS, std::vector<uint8_t>(STREAM_BYTES));
        for (auto& p : out)
            for (auto& b : p)
                b = uint8_t(rng());
        return out;
    }();
    return payloads;
}

ExeFileArchive* OpenArchive(const std::string& path) {
    std::u16string wide(path.begin(), path.end());
    return ExeFileArchiveOpen(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
}

// An archive holding the payloads as streams 1..STREAMS, committed.
ExeFileArchive* FilledArchive(const std::string& path) {
    ExeFileArchive* archive = OpenArchive(path);
    const auto& payloads = Payloads();
    ExeFileSetAutoCommit(archive, false);
    for (uint32_t i = 0; i < STREAMS; ++i)
        ExeFileWrite(archive, 1 + i, 0, payloads[i].data(), STREAM_BYTES, EXE_FILE_WRITE_STORED);
    ExeFileSetAutoCommit(archive, true);
    ExeFileWaitCommitted(archive);
    return archive;
}

// Writes back and drops the file's pages from the page cache, outside the
// timed part of a run.
void DropFromCache(benchmark::State& state, const std::string& path) {
    state.PauseTiming();
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0 || fdatasync(fd) != 0 || posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0)
        state.SkipWithError("could not drop the file from the page cache");
    if (fd >= 0)
        close(fd);
    state.ResumeTiming();
}

void BM_ArchiveWriteCommit(benchmark::State& state) {
    Folder folder;
    ExeFileArchive* archive = OpenArchive(folder.dir + "/Hm.dat");
    const auto& payloads = Payloads();
    for (auto _ : state) {
        ExeFileSetAutoCommit(archive, false);
        for (uint32_t i = 0; i < STREAMS; ++i)
            ExeFileWrite(archive, 1 + i, 0, payloads[i].data(), STREAM_BYTES, EXE_FILE_WRITE_STORED);
        ExeFileSetAutoCommit(archive, true);
        if (!ExeFileWaitCommitted(archive))
            state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * STREAMS);
    state.SetBytesProcessed(state.iterations() * STREAMS * STREAM_BYTES);
    ExeFileArchiveRelease(archive);
}

void BM_RawWriteFdatasync(benchmark::State& state) {
    Folder folder;
    int fd = open((folder.dir + "/raw.bin").c_str(), O_RDWR | O_CREAT, 0644);
    const auto& payloads = Payloads();
    for (auto _ : state) {
        for (uint32_t i = 0; i < STREAMS; ++i)
            if (pwrite(fd, payloads[i].data(), STREAM_BYTES, off_t(i) * STREAM_BYTES) != STREAM_BYTES)
                state.SkipWithError("write failed");
        fdatasync(fd);
    }
    state.SetItemsProcessed(state.iterations() * STREAMS);
    state.SetBytesProcessed(state.iterations() * STREAMS * STREAM_BYTES);
    close(fd);
}

void ReadById(benchmark::State& state, bool cold) {
    Folder folder;
    const std::string path = folder.dir + "/Hm.dat";
    ExeFileArchive* archive = FilledArchive(path);
    std::vector<uint8_t> content;
    for (auto _ : state) {
        if (cold)
            DropFromCache(state, path);
        for (uint32_t i = 0; i < STREAMS; ++i)
            if (ExeFileRead(archive, 1 + i, 0, &content) != EXE_FILE_READ_OK)
                state.SkipWithError("read failed");
        benchmark::DoNotOptimize(content.data());
    }
    state.SetItemsProcessed(state.iterations() * STREAMS);
    state.SetBytesProcessed(state.iterations() * STREAMS * STREAM_BYTES);
    ExeFileArchiveRelease(archive);
}

void ReadByHandle(benchmark::State& state) {
    Folder folder;
    const std::string path = folder.dir + "/Hm.dat";
    ExeFileArchiveRelease(FilledArchive(path));
    std::u16string wide(path.begin(), path.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_READ, nullptr, nullptr, nullptr);
    FileSetDefaultArchive(archive);
    std::vector<HFile> files(STREAMS);
    for (auto _ : state) {
        DropFromCache(state, path);
        for (uint32_t i = 0; i < STREAMS; ++i)
            files[i] = FileOpenId(1 + i, FILE_OPEN_READ, nullptr);
        for (HFile file : files) {
            uint32_t bytes = 0;
            const void* data = file ? FileLockData(file, &bytes) : nullptr;
            if (bytes != STREAM_BYTES)
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(data);
            if (file) {
                FileUnlockData(file, data);
                HandleClose(HandleRecOf(file));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * STREAMS);
    state.SetBytesProcessed(state.iterations() * STREAMS * STREAM_BYTES);
    FileClearArchives();
    HandleClose(HandleRecOf(archive));
}

// The archive's streams lie one after another from its second page on (its
// header takes the first). The plain file keeps the same bytes at the same
// offsets: the kernel reads ahead from a cold file's first read only when
// that read is at the file's start, so a file read from offset 0 would get
// a readahead that no read of the archive's streams can get.
constexpr off_t RAW_FIRST = 4096;

void Pread(benchmark::State& state, bool cold) {
    Folder folder;
    const std::string path = folder.dir + "/raw.bin";
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0644);
    const auto& payloads = Payloads();
    for (uint32_t i = 0; i < STREAMS; ++i)
        if (pwrite(fd, payloads[i].data(), STREAM_BYTES, RAW_FIRST + off_t(i) * STREAM_BYTES) != STREAM_BYTES)
            state.SkipWithError("write failed");
    std::vector<uint8_t> content(STREAM_BYTES);
    for (auto _ : state) {
        if (cold)
            DropFromCache(state, path);
        for (uint32_t i = 0; i < STREAMS; ++i)
            if (pread(fd, content.data(), STREAM_BYTES, RAW_FIRST + off_t(i) * STREAM_BYTES) != STREAM_BYTES)
                state.SkipWithError("read failed");
        benchmark::DoNotOptimize(content.data());
    }
    state.SetItemsProcessed(state.iterations() * STREAMS);
    state.SetBytesProcessed(state.iterations() * STREAMS * STREAM_BYTES);
    close(fd);
}

void BM_ArchiveReadById(benchmark::State& state) {
    ReadById(state, false);
}
void BM_RawPread(benchmark::State& state) {
    Pread(state, false);
}
void BM_ArchiveReadByIdCold(benchmark::State& state) {
    ReadById(state, true);
}
void BM_FileReadByIdCold(benchmark::State& state) {
    ReadByHandle(state);
}
void BM_RawPreadCold(benchmark::State& state) {
    Pread(state, true);
}

BENCHMARK(BM_ArchiveWriteCommit)->UseRealTime();
BENCHMARK(BM_RawWriteFdatasync)->UseRealTime();
BENCHMARK(BM_ArchiveReadById)->UseRealTime();
BENCHMARK(BM_RawPread)->UseRealTime();
BENCHMARK(BM_ArchiveReadByIdCold)->UseRealTime();
BENCHMARK(BM_FileReadByIdCold)->UseRealTime();
BENCHMARK(BM_RawPreadCold)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // On a loaded machine run with --benchmark_repetitions=N and
    // --benchmark_enable_random_interleaving=true: the medians' ratios follow.
    for (const char* arg : {"real_time", "real_time_median"}) {
        reporter.PrintSpeedRatio("BM_ArchiveWriteCommit", "BM_RawWriteFdatasync", arg);
        reporter.PrintSpeedRatio("BM_ArchiveReadById", "BM_RawPread", arg);
        reporter.PrintSpeedRatio("BM_ArchiveReadByIdCold", "BM_RawPreadCold", arg);
        reporter.PrintSpeedRatio("BM_FileReadByIdCold", "BM_RawPreadCold", arg);
    }
    benchmark::Shutdown();
    return 0;
}
