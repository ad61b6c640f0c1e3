// Textures: loading 256 x 256 TGA texture files from the archive through the
// texture loader (open, read, probe, decode, hand the pixels to the texture)
// beside stb_image decoding the same files read the same way; and colour
// adjustments of a 256 x 256 texture through the modification queue beside
// a plain per-texel 3 x 4 matrix loop over the same pixels. Prints the ratio
// of each pair.
#include "bench/BenchRatio.h"

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/GrImage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Times texture loading and colour adjustment, each beside a plain peer. The loading pair reads
// the same TGA files from an archive that is built on first use and removed at program exit, and
// frees its images within each pass. The adjusting pair starts from the same generated picture and
// keeps working on one set of pixels. Byte rates are computed alike within a pair, so main can
// print their ratios.
constexpr uint32_t kSide = 256;
constexpr uint32_t kFiles = 16;
// Ids run on from here, 0x5000 to 0x500F for the 16 files.
constexpr uint32_t kFirstFileId = 0x5000;

// Red rises with x, green with y, and blue is six bits of noise: at x = 128, y = 64 red is 128 *
// 255 / 256 = 127 and green is 63. The fixed seed makes each call return the same picture.
std::vector<uint32_t> Picture() {
    std::vector<uint32_t> argb(kSide * kSide);
    std::mt19937 rng(3);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
            argb[y * kSide + x] =
                0xFF000000u | ((x * 255 / kSide) << 16) | ((y * 255 / kSide) << 8) | (rng() & 0x3F);
    return argb;
}

// An archive holding kFiles 24-bit TGA files, made once.
struct Archive {
    Archive() {
        char pattern[] = "/tmp/hm_texture_bench_XXXXXX";
        dir = mkdtemp(pattern);
        const std::string path = dir + "/Hm.dat";
        const std::u16string wide(path.begin(), path.end());
        HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        FileSetDefaultArchive(archive);
        // Only the local handle is closed; the FileOpenId calls below rely on the archive being
        // the default.
        HandleClose(HandleRecOf(archive));
        std::vector<uint32_t> argb = Picture();
        ImgLevelTable rgb = GrImageAlloc(GR_FORMAT_R8G8B8, {kSide, kSide}, 1, nullptr);
        uint8_t* from[1] = {reinterpret_cast<uint8_t*>(argb.data())};
        GrImageBlt(rgb, nullptr, GR_FORMAT_R8G8B8, from, nullptr, GR_FORMAT_A8R8G8B8, {kSide, kSide}, 1, 0);
        // The picture is encoded once in memory, and the same bytes are then stored under each id.
        TArray<uint8_t> file;
        GrImageWriteMemory(&file, "tga", rgb, nullptr, GR_FORMAT_R8G8B8, {kSide, kSide}, 1);
        GrImageFree(rgb);
        for (uint32_t i = 0; i < kFiles; ++i) {
            HFile out = FileOpenId(kFirstFileId + i, FILE_OPEN_WRITE, nullptr);
            FileWrite(out, file.Ptr(), file.Count());
            HandleClose(HandleRecOf(out));
        }
        // The size of one file, so the benchmarks multiply it by kFiles.
        fileBytes = file.Count();
    }
    ~Archive() {
        // The archives are let go before their folder is deleted.
        FileClearArchives();
        const std::string command = "rm -rf '" + dir + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
    std::string dir;
    uint32_t fileBytes = 0;
};

Archive& GetArchive() {
    // Built in the first call, ahead of that benchmark's timed loop, and destroyed after main
    // returns.
    static Archive s_archive;
    return s_archive;
}

std::u16string IdPath(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return path;
}

void BM_LoaderTga(benchmark::State& state) {
    Archive& archive = GetArchive();
    for (auto _ : state) {
        std::vector<HGrTexture> textures;
        for (uint32_t i = 0; i < kFiles; ++i)
            textures.push_back(
                GrTextureCreateFromFile(IdPath(kFirstFileId + i).c_str(), GR_TEXTURE_NO_MIP_LEVELS));
        // All sixteen textures are requested before the first is queried, and each is closed in
        // the same pass so that handles do not pile up.
        for (HGrTexture t : textures) {
            benchmark::DoNotOptimize(GrTextureIsReady(t));
            GrTextureClose(t);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFiles * archive.fileBytes);
}

void BM_StbTga(benchmark::State& state) {
    Archive& archive = GetArchive();
    for (auto _ : state) {
        for (uint32_t i = 0; i < kFiles; ++i) {
            HFile file = FileOpen(IdPath(kFirstFileId + i).c_str(), FILE_OPEN_READ, nullptr);
            uint32_t bytes = 0;
            const void* data = FileLockData(file, &bytes);
            int w, h, n;
            // The last argument asks for four channels, so the 24-bit file gains an opaque alpha,
            // while n reports three. The pixels are stb's own allocation and go back through
            // stbi_image_free.
            stbi_uc* pixels =
                stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(bytes), &w, &h, &n, 4);
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
            FileUnlockData(file, data);
            HandleClose(HandleRecOf(file));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFiles * archive.fileBytes);
}

void BM_QueueAdjust(benchmark::State& state) {
    std::vector<uint32_t> argb = Picture();
    ImgLevelTable bits = GrImageAlloc(GR_FORMAT_A8R8G8B8, {kSide, kSide}, 1, nullptr);
    memcpy(bits[0], argb.data(), 4 * argb.size());
    // Ownership of bits passes to the texture, so there is no GrImageFree here, unlike for the
    // archive's picture.
    HGrTexture texture = GrTextureCreate(
        bits, GR_FORMAT_A8R8G8B8, {kSide, kSide}, 1,
        GR_TEXTURE_ENABLE_MODIFICATION | GR_TEXTURE_NO_MIP_LEVELS | GR_TEXTURE_TRANSFER_OWNERSHIP);
    // The setting is not tied to this texture, so it is switched back on after the loop for
    // whatever runs next.
    GrTextureSetModificationBudget(false);
    for (auto _ : state) {
        GrTextureAdjustColors(texture, 0.01f, 1.01f, 0.0f, 1.0f, 1.0f);
        // Flushing in each pass keeps the adjustments from gathering in the queue beyond the
        // timing.
        GrTextureFlushRegions();
    }
    GrTextureSetModificationBudget(true);
    GrTextureBeginFrame();
    GrTextureClose(texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

// The peer: the same brightness and contrast as one 3 x 4 matrix applied per
// texel in floating point.
void BM_PlainAdjust(benchmark::State& state) {
    std::vector<uint32_t> argb = Picture();
    // Contrast pivots on 128: the offset is 2.56 - 1.28 = 1.28, so 100 becomes 102.28 and is
    // stored as 102.
    const float contrast = 1.01f, offset = 0.01f * 256.0f + 128.0f * (1.0f - contrast);
    for (auto _ : state) {
        for (uint32_t& texel : argb) {
            uint32_t out = texel & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                float v = float((texel >> shift) & 0xFF) * contrast + offset;
                // Clamped before the conversion, since a negative float has no defined unsigned
                // value and one over 255 would spill into the next channel.
                v = v < 0 ? 0 : (v > 255 ? 255 : v);
                out |= uint32_t(v + 0.5f) << shift;
            }
            // Written back, so each pass starts from the last one's output and the channels climb
            // until the clamp holds them at 255.
            texel = out;
        }
        benchmark::DoNotOptimize(argb.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

BENCHMARK(BM_LoaderTga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbTga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueAdjust)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainAdjust)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_LoaderTga", "BM_StbTga");
    reporter.PrintSpeedRatio("BM_QueueAdjust", "BM_PlainAdjust");
    benchmark::Shutdown();
    return 0;
}
