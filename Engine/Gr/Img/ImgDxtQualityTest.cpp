// Encoding quality of the DXT encoder against libsquish and stb_dxt on
// gradients, noise, alpha edges and photographs, reported as PSNR.
#include "Engine/Gr/Img/ImgDxt.h"
#include "Engine/Gr/Img/ImgDxtLevel.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgTestUtil.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <cstdio>
#include <functional>

namespace {

using BlockEncoder = std::function<void(uint8_t* block, const uint32_t pixels[16])>;

// Encodes and decodes a whole image block by block with one encoder; the
// decode is always ours, so only the encoders differ.
std::vector<uint32_t> RoundTrip(const ImgTestImage& image, uint32_t format, const BlockEncoder& encode) {
    const uint32_t blockBytes = ImgFmtGetBlockBytes(format);
    const uint32_t bx = image.dims.x / 4, by = image.dims.y / 4;
    std::vector<uint8_t> blocks(size_t(bx) * by * blockBytes);
    for (uint32_t y = 0; y < by; ++y) {
        for (uint32_t x = 0; x < bx; ++x) {
            uint32_t pixels[16];
            for (uint32_t j = 0; j < 4; ++j)
                for (uint32_t i = 0; i < 4; ++i)
                    pixels[4 * j + i] = image.argb[size_t(4 * y + j) * image.dims.x + 4 * x + i];
            encode(&blocks[(size_t(y) * bx + x) * blockBytes], pixels);
        }
    }
    std::vector<uint32_t> decoded(image.argb.size());
    ImgDxtDecodeLevel(decoded.data(), 4 * image.dims.x, blocks.data(), size_t(bx) * blockBytes, format, image.dims);
    return decoded;
}

bool HasAlpha(const ImgTestImage& image) {
    for (uint32_t p : image.argb) {
        if ((p >> 24) != 255)
            return true;
    }
    return false;
}

TEST(ImgDxtQuality, PsnrAgainstLibsquishAndStbDxt) {
    const auto images = ImgTestMakeImageSet({128, 128});
    ASSERT_GE(images.size(), 9u) << "fixture images missing";
    struct Peer {
        const char* name;
        std::function<void(uint8_t*, const uint32_t*, bool)> encode;  // (block, pixels, dxt5)
    };
    const Peer peers[] = {
        {"ours",
         [](uint8_t* b, const uint32_t* p, bool dxt5) {
             uint32_t scratch[16], out[4], count;
             std::copy(p, p + 16, scratch);
             ImgDxtEncodeBlock(out, &count, scratch, dxt5 ? IMG_DXT_ALPHA_INTERP : IMG_DXT_ALPHA_1BIT,
                               IMG_DXT_COLOR_PLAIN);
             memcpy(b, out, 4 * count);
         }},
        {"squish range",
         [](uint8_t* b, const uint32_t* p, bool dxt5) {
             ImgTestSquishEncode(b, p, (dxt5 ? squish::kDxt5 : squish::kDxt1) | squish::kColourRangeFit);
         }},
        {"squish cluster",
         [](uint8_t* b, const uint32_t* p, bool dxt5) {
             ImgTestSquishEncode(b, p, (dxt5 ? squish::kDxt5 : squish::kDxt1) | squish::kColourClusterFit);
         }},
        {"stb", [](uint8_t* b, const uint32_t* p, bool dxt5) { ImgTestStbEncode(b, p, dxt5, false); }},
        {"stb hq", [](uint8_t* b, const uint32_t* p, bool dxt5) { ImgTestStbEncode(b, p, dxt5, true); }},
    };

    printf("%-14s %-5s", "image", "fmt");
    for (const Peer& peer : peers)
        printf(" %14s", peer.name);
    printf("\n");
    for (const ImgTestImage& image : images) {
        for (bool dxt5 : {false, true}) {
            if (!dxt5 && HasAlpha(image))
                continue;  // stb_dxt has no one-bit alpha
            double psnr[5];
            for (int p = 0; p < 5; ++p) {
                const auto decoded = RoundTrip(image, dxt5 ? GR_FORMAT_DXT5 : GR_FORMAT_DXT1,
                                               [&](uint8_t* b, const uint32_t* px) { peers[p].encode(b, px, dxt5); });
                psnr[p] = ImgTestPsnr(image.argb, decoded, dxt5);
            }
            printf("%-14s %-5s", image.name.c_str(), dxt5 ? "DXT5" : "DXT1");
            for (double v : psnr)
                printf(" %14.2f", v);
            printf("\n");
            // The encoder fits end points by their range with a luma-weighted
            // error and stops refining once the error per pixel is small, which
            // puts it near squish's range fit and 1 to 3.6 dB below stb_dxt and
            // squish's cluster fit on these images. The floor catches a broken
            // fit or refinement, which costs far more than that.
            EXPECT_GE(psnr[0], psnr[3] - 4.0) << image.name << (dxt5 ? " DXT5" : " DXT1");
            EXPECT_GE(psnr[0], psnr[1] - 2.5) << image.name << (dxt5 ? " DXT5" : " DXT1");
        }
    }
}

}  // namespace
