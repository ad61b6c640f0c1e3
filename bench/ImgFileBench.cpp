// Image files on a 1024 x 1024 photo-like picture: decoding BMP (24-bit and
// RLE8) and TGA (32-bit plain and run-length coded) through our readers
// beside stb_image on the same files; DDS (DXT5) read and decoded to 32-bit
// pixels beside libsquish (stb_image reads no DDS); and JPEG encoding at
// quality 95 beside libjpeg's cjpeg path (RGB rows in, default settings).
// Prints MB/s of file data (decode) or of pixels (encode) and the ratio of
// each pair.
#include "bench/BenchRatio.h"

#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgJpeg.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <jpeglib.h>

#include <cmath>
#include <cstring>
#include <map>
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
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

constexpr uint32_t kSide = 1024;
constexpr size_t kPixels = size_t(kSide) * kSide;

// Smooth fields, edges and a little noise: runs for the coders, detail for
// JPEG. X8R8G8B8 with alpha set for the 32-bit files.
const std::vector<uint32_t>& Picture() {
    static std::vector<uint32_t> argb;
    // An empty vector means the picture has not been made yet; later calls return the same pixels.
    if (argb.empty()) {
        argb.resize(kPixels);
        std::mt19937 rng(8);
        for (uint32_t y = 0; y < kSide; ++y) {
            for (uint32_t x = 0; x < kSide; ++x) {
                const double s = std::sin(x * 0.013) * std::cos(y * 0.021);
                // Noise from 0 to 5 falls only on the 16 x 16 cells where the sum of the cell
                // indices divides by 3, a third of them. The other cells stay smooth, so the
                // run-length coders find runs there.
                const uint32_t n = (x / 16 + y / 16) % 3 ? 0 : rng() % 6;
                const uint32_t r = uint32_t(120 + 100 * s) + n;
                const uint32_t g = ((x / 97 + y / 61) % 2 ? 180 : 60) + n;
                // Blue gets no noise and is rounded down to a multiple of 8, so 131 becomes 128.
                // This gives longer stretches of equal pixels.
                const uint32_t b = uint32_t(128 + 90 * std::sin((x + y) * 0.005)) / 8 * 8;
                argb[size_t(y) * kSide + x] = 0xFF000000 | r << 16 | g << 8 | b;
            }
        }
    }
    return argb;
}

// The values serve as benchmark arguments, as keys of the file cache and as indexes into names in
// main, so the order here and the order there must agree.
enum FileKind { BMP24, BMP_RLE8, TGA32, TGA32_RLE, DDS_DXT5 };

// Our writers make the files; the flat picture makes the coders pay.
const std::vector<uint8_t>& File(int kind) {
    // Each kind is made on first use and then kept. References into a std::map stay valid when
    // other kinds are added, so callers may hold them through their loops.
    static std::map<int, std::vector<uint8_t>> files;
    std::vector<uint8_t>& file = files[kind];
    if (!file.empty())
        return file;
    // These defaults describe BMP24, which falls to the empty default case below.
    const char* extension = "bmp";
    uint32_t format = GR_FORMAT_R8G8B8;
    // A copy, because the TGA32 case overwrites the alpha of its pixels and the shared picture
    // must not change.
    std::vector<uint32_t> source = Picture();
    switch (kind) {
        case BMP_RLE8:
            extension = "rle", format = GR_FORMAT_P8;
            break;
        case TGA32:
            extension = "tga", format = GR_FORMAT_A8R8G8B8;
            // Takes bits 24 to 31 of the product as alpha: pixel 1 gets 0x9E and pixel 2 gets
            // 0x3C. From one pixel to the next alpha moves by 0x9E or 0x9F modulo 256, so two
            // neighbours are not equal even where their colours are.
            for (size_t i = 0; i < kPixels; ++i)
                source[i] = (source[i] & 0xFFFFFF) | uint32_t(i * 2654435761u >> 24) << 24;  // no runs
            break;
        case TGA32_RLE:
            extension = "tga", format = GR_FORMAT_A8R8G8B8;
            break;
        case DDS_DXT5:
            extension = "dds", format = GR_FORMAT_DXT5;
            break;
        default:
            break;
    }
    // Starts as null and is tested after the allocation, so formats without a palette skip the
    // fill.
    uint32_t* palette = nullptr;
    ImgLevelTable image = GrImageAlloc(format, {kSide, kSide}, 1, &palette);
    if (palette) {
        // Splits the index into 3 bits red, 3 green and 2 blue and spreads them over 0 to 252 or
        // 255. Index 0xB6 gives red 5 * 36 = 180, green 180 and blue 2 * 85 = 170.
        for (uint32_t i = 0; i < 256; ++i)
            palette[i] = 0xFF000000 | ((i >> 5) * 36) << 16 | (((i >> 2) & 7) * 36) << 8 | (i & 3) * 85;
    }
    uint8_t* from[1] = {reinterpret_cast<uint8_t*>(source.data())};
    // Converts the 32-bit source into the format of the file. The palette has to be filled before
    // this, since the indexed image is matched against it.
    GrImageBlt(image, palette, format, from, nullptr, GR_FORMAT_A8R8G8B8, {kSide, kSide}, 1, 0);
    TArray<uint8_t> out;
    GrImageWriteMemory(&out, extension, image, palette, format, {kSide, kSide}, 1);
    // The image is released once the writer has put the file into out; the cache then gets its own
    // copy of the bytes.
    GrImageFree(image);
    file.assign(out.begin(), out.end());
    if (kind == BMP24) {
        // stb_image takes only pixels that follow the 54-byte header at
        // once; our writer starts them at 56. Both read this form.
        file.erase(file.begin() + 54, file.begin() + 56);
        // With two bytes gone the header has to be brought in line: the file size at offset 2, the
        // start of the pixels at offset 10 and the size of the pixel data at offset 34.
        const uint32_t size = uint32_t(file.size());
        memcpy(&file[2], &size, 4);
        // One byte is enough, as the old value 56 also fits in the lowest byte of the field.
        file[10] = 54;
        const uint32_t imageSize = size - 54;
        memcpy(&file[34], &imageSize, 4);
    }
    return file;
}

// Counts bytes of the file and not of the pixels, so a run-length coded file shows a lower rate
// for the same pixels per second. Rates compare only between readers of the same file.
void FinishDecode(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

void BM_OursDecode(benchmark::State& state) {
    const std::vector<uint8_t>& file = File(int(state.range(0)));
    for (auto _ : state) {
        ImgLevelTable bits;
        uint32_t* palette;
        uint32_t format, levels;
        Coord2u dims;
        if (!GrImageReadMemory(file.size(), file.data(), &bits, &palette, &format, &dims, &levels))
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(bits[0]);
        // The reader allocates the image anew in each pass, so allocation and release are part of
        // the time, as they are for stb_image.
        GrImageFree(bits);
    }
    FinishDecode(state, File(int(state.range(0))).size());
}

void BM_StbDecode(benchmark::State& state) {
    const std::vector<uint8_t>& file = File(int(state.range(0)));
    for (auto _ : state) {
        int w, h, channels;
        // Asking for 0 channels keeps the number found in the file, so stb spends no time on a
        // channel conversion.
        stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &channels, 0);
        if (!pixels)
            state.SkipWithError(stbi_failure_reason());
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    FinishDecode(state, file.size());
}

// Times two steps together, reading the file into DXT5 levels and then converting level 0 to
// 32-bit pixels, because the libsquish side also ends with pixels. The output buffer is reused
// between passes.
void BM_OursDdsToPixels(benchmark::State& state) {
    const std::vector<uint8_t>& file = File(DDS_DXT5);
    std::vector<uint32_t> out(kPixels);
    for (auto _ : state) {
        ImgLevelTable bits;
        uint32_t format, levels;
        Coord2u dims;
        GrImageReadMemory(file.size(), file.data(), &bits, nullptr, &format, &dims, &levels);
        uint8_t* to[1] = {reinterpret_cast<uint8_t*>(out.data())};
        GrImageBlt(to, nullptr, GR_FORMAT_A8R8G8B8, bits, nullptr, format, dims, 1, 0);
        GrImageFree(bits);
        benchmark::DoNotOptimize(out.data());
    }
    FinishDecode(state, file.size());
}

void BM_SquishDdsToPixels(benchmark::State& state) {
    const std::vector<uint8_t>& file = File(DDS_DXT5);
    std::vector<uint8_t> out(4 * kPixels);
    for (auto _ : state) {
        // The header's dimensions and FourCC, then the blocks one by one on
        // this thread, like ours.
        uint32_t height, width;
        // In a DDS file the height is at offset 12 and the width at 16, counted from the magic
        // number, and the FourCC is at 84.
        memcpy(&height, &file[12], 4);
        memcpy(&width, &file[16], 4);
        if (memcmp(&file[84], "DXT5", 4))
            state.SkipWithError("not DXT5");
        // The 4-byte magic number and the 124-byte header come before the first block.
        const uint8_t* block = file.data() + 128;
        for (uint32_t by = 0; by < height; by += 4) {
            // A DXT5 block has 16 bytes. The copy below relies on sides that are multiples of 4
            // and on out having room for width x height pixels, which holds for the 1024 x 1024
            // file made above.
            for (uint32_t bx = 0; bx < width; bx += 4, block += 16) {
                uint8_t pixels[64];
                squish::Decompress(pixels, block, squish::kDxt5);
                for (uint32_t j = 0; j < 4; ++j)
                    memcpy(&out[4 * ((size_t(by) + j) * width + bx)], pixels + 16 * j, 16);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    FinishDecode(state, file.size());
}

void BM_OursJpeg(benchmark::State& state) {
    // A copy, as the level table needs pointers to non-const bytes and Picture returns const
    // pixels.
    std::vector<uint32_t> pixels = Picture();
    uint8_t* bits[1] = {reinterpret_cast<uint8_t*>(pixels.data())};
    for (auto _ : state) {
        TArray<uint8_t> out;
        if (!ImgJpegSave(bits, nullptr, GR_FORMAT_X8R8G8B8, {kSide, kSide}, 1, &out))
            state.SkipWithError("not encoded");
        benchmark::DoNotOptimize(out.Ptr());
    }
    // Counts 4 bytes per input pixel. The libjpeg benchmark does the same although it compresses
    // 3-byte pixels, so the ratio compares time per picture.
    state.SetBytesProcessed(int64_t(state.iterations() * kPixels * 4));
}

// What cjpeg does with a picture: RGB rows (it reads PPM) into the
// compressor with its default settings at the given quality.
void BM_CjpegPath(benchmark::State& state) {
    const std::vector<uint32_t>& picture = Picture();
    std::vector<uint8_t> rgb(3 * kPixels);
    for (auto _ : state) {
        // Splitting the 32-bit pixels is inside the timed loop because our encoder also starts
        // from 32-bit pixels.
        for (size_t i = 0; i < kPixels; ++i) {
            rgb[3 * i] = uint8_t(picture[i] >> 16);
            rgb[3 * i + 1] = uint8_t(picture[i] >> 8);
            rgb[3 * i + 2] = uint8_t(picture[i]);
        }
        jpeg_compress_struct cinfo;
        jpeg_error_mgr err;
        // The error manager must be set before the compressor is created, since creation already
        // reports errors through it.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // With a null buffer and size 0 libjpeg allocates the output itself and enlarges it as
        // needed; the caller then has to free it.
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = kSide;
        cinfo.image_height = kSide;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // Needs in_color_space to be set already, and it sets a quality of its own, so
        // jpeg_set_quality has to follow it.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, IMG_JPEG_QUALITY, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * 3 * kSide];
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        benchmark::DoNotOptimize(buffer);
        // Destroying the compressor does not release the memory destination's buffer, so it is
        // freed here. It is valid only after jpeg_finish_compress has stored the final pointer.
        free(buffer);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kPixels * 4));
}

BENCHMARK(BM_OursDecode)->Arg(BMP24)->Arg(BMP_RLE8)->Arg(TGA32)->Arg(TGA32_RLE)->Unit(benchmark::kMillisecond);
// stb_image reads no RLE8 bitmaps: ours alone there.
BENCHMARK(BM_StbDecode)->Arg(BMP24)->Arg(TGA32)->Arg(TGA32_RLE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursDdsToPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquishDdsToPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjpegPath)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Indexed by FileKind. DDS_DXT5 has no entry, so it must not be added to the loop below.
    const char* names[] = {"BMP 24-bit", "BMP RLE8", "TGA 32-bit", "TGA 32-bit RLE"};
    // BMP_RLE8 is left out because there is no stb timing to divide by. The number passed on is
    // the benchmark argument, so it selects the matching pair.
    for (int kind : {BMP24, TGA32, TGA32_RLE}) {
        printf("%s: ", names[kind]);
        reporter.PrintSpeedRatio("BM_OursDecode", "BM_StbDecode", std::to_string(kind));
    }
    reporter.PrintSpeedRatio("BM_OursDdsToPixels", "BM_SquishDdsToPixels");
    reporter.PrintSpeedRatio("BM_OursJpeg", "BM_CjpegPath");
    benchmark::Shutdown();
}
