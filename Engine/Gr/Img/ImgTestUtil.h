// Helpers of the image library's tests: fixture images, the independent DXT
// codecs (libsquish, stb_dxt) behind A8R8G8B8 pixel interfaces, and image
// generators.
#pragma once

#include "Engine/Gr/Img/ImgTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct ImgTestImage {
    std::string name;
    Coord2u dims;
    std::vector<uint32_t> argb;  // A8R8G8B8, rows top first
};

// Loads a PNG fixture of Engine/Gr/Img/TestData as A8R8G8B8.
bool ImgTestLoadFixture(const char* name, ImgTestImage* image);

// Gradients, noise and alpha edges of the given size, plus the fixtures.
std::vector<ImgTestImage> ImgTestMakeImageSet(Coord2u dims);

// One 4 x 4 block through the peers. Pixels are A8R8G8B8; squish flags are
// its own (kDxt1, kDxt3, kDxt5, fit flags).
void ImgTestSquishDecode(uint32_t pixels[16], const void* block, int flags);
void ImgTestSquishEncode(void* block, const uint32_t pixels[16], int flags);
void ImgTestStbEncode(void* block, const uint32_t pixels[16], bool withAlpha, bool highQuality);

// Peak signal-to-noise ratio over the RGB channels (and alpha when asked).
double ImgTestPsnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, bool withAlpha);

// Bytes of a file of Engine/Gr/Img/TestData; empty when it is missing.
std::vector<uint8_t> ImgTestReadData(const char* name);
std::string ImgTestDataPath(const char* name);

// Decodes a PNG or JPEG file with stb_image into A8R8G8B8.
bool ImgTestStbDecode(const void* data, size_t bytes, ImgTestImage* image);

// Decodes an image file through the renderer's probe chain and converts
// level 0 to A8R8G8B8. False when the chain refuses the file.
bool ImgTestDecodeArgb(const std::vector<uint8_t>& file, ImgTestImage* image);

// Decodes image files with an independent decoder into A8R8G8B8, all in one
// run: ImageMagick's convert or Pillow. False when the decoder fails; check
// ImgTestPeerAvailable first (and skip when it is not installed).
enum class ImgTestPeer { IMAGEMAGICK, PILLOW };
bool ImgTestPeerAvailable(ImgTestPeer peer);
bool ImgTestPeerDecode(ImgTestPeer peer, const std::vector<std::string>& paths, std::vector<ImgTestImage>* images);

// Pixels of a picture of the reference's size (rows top first, stride in
// pixels) with a colour channel more than tolerance away from the
// reference's; alpha is not compared.
uint32_t ImgTestCountMismatches(const ImgTestImage& reference, const uint32_t* pixels, uint32_t stride,
                                uint32_t tolerance);
