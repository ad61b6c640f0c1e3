// Data archive throughput beside the plain file calls it is built on:
// streams written and committed against pwrite of the same bytes followed by
// one fdatasync, and whole-stream reads by file id against pread of the same
// bytes.
#include "BenchRatio.h"

#include "Base/Rtl/Exe/ExeFile.h"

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

struct Folder {
    std::string dir;
    Folder() {
        char pattern[] = "/tmp/hm_archive_bench_XXXXXX";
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

void BM_ArchiveReadById(benchmark::State& state) {
    Folder folder;
    ExeFileArchive* archive = OpenArchive(folder.dir + "/Hm.dat");
    const auto& payloads = Payloads();
    ExeFileSetAutoCommit(archive, false);
    for (uint32_t i = 0; i < STREAMS; ++i)
        ExeFileWrite(archive, 1 + i, 0, payloads[i].data(), STREAM_BYTES, EXE_FILE_WRITE_STORED);
    ExeFileSetAutoCommit(archive, true);
    ExeFileWaitCommitted(archive);
    std::vector<uint8_t> content;
    for (auto _ : state) {
        for (uint32_t i = 0; i < STREAMS; ++i)
            if (ExeFileRead(archive, 1 + i, 0, &content) != EXE_FILE_READ_OK)
                state.SkipWithError("read failed");
        benchmark::DoNotOptimize(content.data());
    }
    state.SetItemsProcessed(state.iterations() * STREAMS);
    state.SetBytesProcessed(state.iterations() * STREAMS * STREAM_BYTES);
    ExeFileArchiveRelease(archive);
}

void BM_RawPread(benchmark::State& state) {
    Folder folder;
    int fd = open((folder.dir + "/raw.bin").c_str(), O_RDWR | O_CREAT, 0644);
    const auto& payloads = Payloads();
    for (uint32_t i = 0; i < STREAMS; ++i)
        if (pwrite(fd, payloads[i].data(), STREAM_BYTES, off_t(i) * STREAM_BYTES) != STREAM_BYTES)
            state.SkipWithError("write failed");
    std::vector<uint8_t> content(STREAM_BYTES);
    for (auto _ : state) {
        for (uint32_t i = 0; i < STREAMS; ++i)
            if (pread(fd, content.data(), STREAM_BYTES, off_t(i) * STREAM_BYTES) != STREAM_BYTES)
                state.SkipWithError("read failed");
        benchmark::DoNotOptimize(content.data());
    }
    state.SetItemsProcessed(state.iterations() * STREAMS);
    state.SetBytesProcessed(state.iterations() * STREAMS * STREAM_BYTES);
    close(fd);
}

BENCHMARK(BM_ArchiveWriteCommit)->UseRealTime();
BENCHMARK(BM_RawWriteFdatasync)->UseRealTime();
BENCHMARK(BM_ArchiveReadById)->UseRealTime();
BENCHMARK(BM_RawPread)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_ArchiveWriteCommit", "BM_RawWriteFdatasync", "real_time");
    reporter.PrintSpeedRatio("BM_ArchiveReadById", "BM_RawPread", "real_time");
    benchmark::Shutdown();
    return 0;
}
