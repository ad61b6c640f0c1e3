/*
 * Holds test images in raw buffers with spare bytes after each row and passes them to blitter
 * kernels. A surface takes its size and pitch from its format when built, can be filled and used
 * on either side of a kernel, and is then comparable as decoded A8R8G8B8 pixels or as row bytes
 * without padding.
 */
#include "Engine/Gr/Img/ImgBltTestUtil.h"

#include "Engine/Gr/Img/ImgFmt.h"

#include <gtest/gtest.h>

ImgTestSurface::ImgTestSurface(uint32_t f, Coord2u d, uint32_t padding) : format(f), dims(d) {
    // RowBytes reads format and dims, which the initialiser list has set by now.
    pitch = RowBytes() + padding;
    bytes.assign(size_t(pitch) * Rows(), 0);
}

uint32_t ImgTestSurface::RowBytes() const {
    // Compressed rows count whole 4x4 blocks, rounded up: width 5 gives (5 + 3) / 4 = 2.
    if (ImgFmtClassify(format) & IMG_FMT_COMPRESSED)
        return (dims.x + 3) / 4 * ImgFmtGetBlockBytes(format);
    return dims.x * ImgFmtGetBitCount(format) / 8;
}

uint32_t ImgTestSurface::Rows() const {
    return ImgFmtClassify(format) & IMG_FMT_COMPRESSED ? (dims.y + 3) / 4 : dims.y;
}

void ImgTestSurface::Fill(std::mt19937& rng) {
    // Padding becomes random too, so equal pixels don't mean equal bytes; Payload cuts it out.
    for (uint8_t& b : bytes)
        b = uint8_t(rng());
}

std::vector<uint32_t> ImgTestSurface::ToArgb(const uint32_t* palette) const {
    const ImgBltKernel* kernel = format == GR_FORMAT_A8R8G8B8
                                     ? ImgBltFindKernel({GR_FORMAT_A8R8G8B8, GR_FORMAT_A8R8G8B8, 0})
                                     : ImgBltFindKernel({GR_FORMAT_A8R8G8B8, format, 0});
    EXPECT_TRUE(kernel);
    std::vector<uint32_t> out(size_t(dims.x) * dims.y);
    // Without a kernel the test has failed, but goes on with zeros.
    if (kernel) {
        kernel->Blt(reinterpret_cast<uint8_t*>(out.data()), nullptr, nullptr, ptrdiff_t(dims.x) * 4,
                    bytes.data(), palette, pitch, dims);
    }
    return out;
}

std::vector<uint8_t> ImgTestSurface::Payload() const {
    std::vector<uint8_t> out;
    for (uint32_t row = 0; row < Rows(); ++row)
        out.insert(out.end(), bytes.begin() + size_t(row) * pitch,
                   bytes.begin() + size_t(row) * pitch + RowBytes());
    return out;
}

std::vector<uint32_t> ImgTestRandomPalette(std::mt19937& rng) {
    std::vector<uint32_t> palette(256);
    // Odd entries get alpha 255.
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = uint32_t(rng()) | (i & 1 ? 0xFF000000u : 0);
    return palette;
}

void ImgTestRunKernel(const ImgBltKernel* kernel, ImgTestSurface* dest, const uint32_t* destPalette,
                      const uint8_t* lookup, const ImgTestSurface& source, const uint32_t* sourcePalette) {
    kernel->Blt(dest->bytes.data(), destPalette, lookup, dest->pitch, source.bytes.data(), sourcePalette,
                source.pitch, source.dims);
}
