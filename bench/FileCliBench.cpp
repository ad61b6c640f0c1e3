// The file client end to end: files fetched over loopback from the test
// realm's file server into a data archive (request, transfer, expansion, CRC
// check, store under both ids) beside writing the same bytes into an archive
// directly. Prints files per second and MB/s of both and their ratio.
#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Prop.h"
#include "Base/Services/DnsName.h"
#include "Net/FileCli/FcApi.h"
#include "Net/FileCli/FcSrvProfile.h"
#include "Net/FileCli/FcWire.h"
#include "Tools/TestRealm/TestFileSrv.h"

namespace {

constexpr uint32_t FILES = 64;
constexpr uint32_t FILE_BYTES = 32 * 1024;
constexpr uint32_t FIRST_BASE = 0x4000;
constexpr uint32_t FIRST_FILE = 0x10001;
constexpr uint32_t DEPEND_FILE_ID = 0x20001;
constexpr uint32_t LOOPBACK = 0x7F000002;

// Words broken up by single random bytes, so the data compresses in part but not to almost
// nothing. The seed fixes the content, and the last word or byte past FILE_BYTES is cut off.
std::vector<uint8_t> Content(uint32_t seed) {
    static const char* kWords[] = {"moor ", "hollow ", "lantern ", "stone ", "river ", "keep ", "ash "};
    std::mt19937 rng(seed);
    std::vector<uint8_t> out;
    while (out.size() < FILE_BYTES) {
        const char* w = kWords[rng() % 7];
        out.insert(out.end(), w, w + strlen(w));
        out.push_back(uint8_t(rng()));
    }
    out.resize(FILE_BYTES);
    return out;
}

// A temporary directory that lives as long as the object. The benchmarks declare it before opening
// the archive and release the archive themselves, so the directory is removed last.
struct Folder {
    std::string dir;
    Folder() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/hm_filecli_bench_XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Folder() {
        std::string command = "rm -rf '" + dir + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
};

ExeFileArchive* OpenArchive(const std::string& path) {
    // Widens byte by byte, which is right only for ASCII paths such as the ones built here.
    std::u16string wide(path.begin(), path.end());
    return ExeFileArchiveOpen(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
}

// Built on the first call and kept, so both benchmarks store identical bytes. File i is generated
// from its own file id as the seed.
std::vector<std::vector<uint8_t>>& Files() {
    static std::vector<std::vector<uint8_t>> files = [] {
        std::vector<std::vector<uint8_t>> out;
        for (uint32_t i = 0; i < FILES; ++i)
            out.push_back(Content(FIRST_FILE + i));
        return out;
    }();
    return files;
}

// Removes each file under both of its ids, so that the next pass has to store everything again.
// Other entries in the archive stay.
void Forget(ExeFileArchive* archive) {
    for (uint32_t i = 0; i < FILES; ++i) {
        ExeFileDelete(archive, FIRST_FILE + i);
        ExeFileDelete(archive, FIRST_BASE + i);
    }
}

void SetCounters(benchmark::State& state) {
    // The value is per iteration: the library multiplies it by the iteration count and divides by
    // the time. Each pass moves 64 files of 32 KiB, 2 MiB in all.
    state.counters["files/s"] = benchmark::Counter(double(FILES), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * FILES * FILE_BYTES);
}

void BM_FileCliFetch(benchmark::State& state) {
    Folder folder;
    ExeFileArchive* archive = OpenArchive(folder.dir + "/Hm.dat");
    TestFileSrv server;
    // The table opens with four zero bytes, followed by three little-endian words per file: file
    // id, base id and zero. With 64 files that is 4 + 64 * 12 = 772 bytes.
    std::vector<uint8_t> table(4, 0);
    auto put = [&](uint32_t v) {
        uint8_t b[4];
        BytePutLe32(b, v);
        table.insert(table.end(), b, b + 4);
    };
    for (uint32_t i = 0; i < FILES; ++i) {
        put(FIRST_FILE + i);
        put(FIRST_BASE + i);
        put(0);
        server.AddFile(FIRST_FILE + i, Files()[i].data(), FILE_BYTES);
    }
    server.AddFile(DEPEND_FILE_ID, table.data(), uint32_t(table.size()));
    server.SetHelloIds(DEPEND_FILE_ID, 0x20002);
    // Port 0 asks for any free port. The one obtained is read back with Port() and saved in the
    // archive's profile below, which is why the server starts before the client is set up.
    if (!server.Start(LOOPBACK, 0)) {
        state.SkipWithError("no loopback server");
        return;
    }
    DnsSetBaseName(DNS_BASE_MAKER, "fc.bench");
    TestFileSrvSetHost("File1.fc.bench", LOOPBACK);
    FcSrvProfileSavePort(archive, uint16_t(server.Port()));
    PropContext* prop = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(prop);
    FileCliAttachArchives(archive, nullptr, 0);
    // Once untimed: the lookup, the connect and the dependency table.
    auto fetch = [] {
        uint32_t none = 0;
        uint32_t sequence = FileCliRequestFiles(&none, 0, FILECLI_REQ_ALL_FILES);
        // The request runs in the background, so its state is polled. The 50 us sleep limits the
        // polling cost but can add a little to each measured pass.
        while (FileCliGetTaskState(sequence) != FILECLI_STATE_FINISHED)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    };
    fetch();
    // The untimed fetch has filled the archive; without this the first timed pass would find the
    // files already there.
    Forget(archive);

    for (auto _ : state) {
        fetch();
        state.PauseTiming();
        Forget(archive);
        state.ResumeTiming();
    }
    SetCounters(state);

    // The client is shut down first, while the server, the host entry, the property context and
    // the archive it was given still exist.
    FileCliShutdown();
    server.Stop();
    TestFileSrvClearHosts();
    PropContextSet(nullptr);
    PropContextDestroy(prop);
    ExeFileArchiveRelease(archive);
}

// The same bytes written into an archive as the client stores them:
// compressed, under the file id, with the base id linked to it.
void BM_ArchiveDirect(benchmark::State& state) {
    Folder folder;
    ExeFileArchive* archive = OpenArchive(folder.dir + "/Hm.dat");
    for (auto _ : state) {
        for (uint32_t i = 0; i < FILES; ++i) {
            ExeFileWrite(archive, FIRST_FILE + i, 0, Files()[i].data(), FILE_BYTES, 0);
            ExeFileLink(archive, FIRST_BASE + i, FIRST_FILE + i);
        }
        // Deleting is setup for the next pass and not part of the store, so it is kept off the
        // clock, as in the fetch benchmark.
        state.PauseTiming();
        Forget(archive);
        state.ResumeTiming();
    }
    SetCounters(state);
    ExeFileArchiveRelease(archive);
}

BENCHMARK(BM_FileCliFetch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ArchiveDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime appends "/real_time" to the benchmark names, so the lookup needs the suffix.
    // Wall time is the fair measure here, since a fetch spends part of its time waiting.
    reporter.PrintSpeedRatio("BM_FileCliFetch/real_time", "BM_ArchiveDirect/real_time");
    benchmark::Shutdown();
    return 0;
}
