// Test helpers: fixture loading through stb_image and the peer DXT codecs.
#include "Engine/Gr/Img/ImgTestUtil.h"

#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <squish.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <random>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>
#pragma GCC diagnostic pop

namespace {

// Both block codecs take bytes in the order R, G, B, A. Shifting, rather than copying memory,
// makes the result independent of the machine's byte order.
void ToRgba(uint8_t rgba[64], const uint32_t pixels[16]) {
    for (int i = 0; i < 16; ++i) {
        rgba[4 * i + 0] = uint8_t(pixels[i] >> 16);
        rgba[4 * i + 1] = uint8_t(pixels[i] >> 8);
        rgba[4 * i + 2] = uint8_t(pixels[i]);
        rgba[4 * i + 3] = uint8_t(pixels[i] >> 24);
    }
}

}  // namespace

// A failed load leaves the image untouched, which lets ImgTestMakeImageSet simply skip it.
bool ImgTestLoadFixture(const char* name, ImgTestImage* image) {
    const std::string path = ImgTestDataPath(name);
    int w, h, channels;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
        return false;
    image->name = name;
    image->dims = {uint32_t(w), uint32_t(h)};
    image->argb.resize(size_t(w) * h);
    for (size_t i = 0; i < image->argb.size(); ++i) {
        const stbi_uc* p = data + 4 * i;
        image->argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(data);
    return true;
}

// Both dimensions must be at least 2, as the ramps divide by the size less one. The fixtures are
// appended at their own sizes, so callers must read the dims of each image rather than assume the
// ones they passed.
std::vector<ImgTestImage> ImgTestMakeImageSet(Coord2u dims) {
    std::vector<ImgTestImage> set;
    const size_t count = size_t(dims.x) * dims.y;
    // A fixed seed gives the same noise in each run, so measured errors can be compared between
    // runs.
    std::mt19937 rng(1234);

    ImgTestImage gradient{"gradient", dims, std::vector<uint32_t>(count)};
    ImgTestImage diagonal{"diagonal", dims, std::vector<uint32_t>(count)};
    ImgTestImage noise{"noise", dims, std::vector<uint32_t>(count)};
    ImgTestImage smooth{"smooth noise", dims, std::vector<uint32_t>(count)};
    ImgTestImage edges{"alpha edges", dims, std::vector<uint32_t>(count)};
    for (uint32_t y = 0; y < dims.y; ++y) {
        for (uint32_t x = 0; x < dims.x; ++x) {
            const size_t i = size_t(y) * dims.x + x;
            // Dividing by the size less one makes the ramp reach both ends: 0 in the first column
            // and 255 in the last.
            const uint32_t r = x * 255 / (dims.x - 1), g = y * 255 / (dims.y - 1);
            gradient.argb[i] = 0xFF000000u | r << 16 | g << 8 | (255 - r);
            // d runs from 0 in one corner to 255 in the opposite one, while alpha falls from 255
            // to 128, so colour and alpha change together.
            const uint32_t d = (x + y) * 255 / (dims.x + dims.y - 2);
            diagonal.argb[i] = (255 - d / 2) << 24 | d << 16 | (255 - d) << 8 | (d * d / 255);
            // One generator feeds both the noise and the jitter in turn. Another draw anywhere in
            // this loop changes both images.
            noise.argb[i] = rng();
            // base stays within 28 to 228, and with a jitter of at most 8 the sum still fits a
            // byte, so no channel spills into its neighbour.
            const uint32_t base = uint32_t(128 + 100 * std::sin(x * 0.11) * std::cos(y * 0.07));
            const uint32_t jitter = rng() % 9;
            smooth.argb[i] = 0xFF000000u | (base + jitter) << 16 | (base / 2 + jitter) << 8 | (255 - base);
            // Cells of 5 x 7 pixels, transparent where cell column plus cell row divides by 3: the
            // cell at the origin is transparent and the next two to its right are opaque. The
            // edges therefore fall at varying places within 4 x 4 blocks, and transparent pixels
            // keep a colour.
            const bool inside = ((x / 5) + (y / 7)) % 3 != 0;
            edges.argb[i] = (inside ? 0xFF000000u : 0x00000000u) | ((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | 0x40;
        }
    }
    set.push_back(gradient);
    set.push_back(diagonal);
    set.push_back(noise);
    set.push_back(smooth);
    set.push_back(edges);
    // A fixture that cannot be loaded is left out without an error, so the set may hold fewer
    // images.
    for (const char* name : {"rose.png", "wizard.png", "granite.png", "logo.png"}) {
        ImgTestImage image;
        if (ImgTestLoadFixture(name, &image))
            set.push_back(image);
    }
    return set;
}

// The flags also tell squish how long the block is: 8 bytes for kDxt1, 16 for the other two
// formats.
void ImgTestSquishDecode(uint32_t pixels[16], const void* block, int flags) {
    uint8_t rgba[64];
    squish::Decompress(rgba, block, flags);
    for (int i = 0; i < 16; ++i) {
        const uint8_t* p = rgba + 4 * i;
        pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
}

void ImgTestSquishEncode(void* block, const uint32_t pixels[16], int flags) {
    uint8_t rgba[64];
    ToRgba(rgba, pixels);
    squish::Compress(rgba, block, flags);
}

// The block must have room for 16 bytes with alpha (DXT5) and 8 without (DXT1).
void ImgTestStbEncode(void* block, const uint32_t pixels[16], bool withAlpha, bool highQuality) {
    uint8_t rgba[64];
    ToRgba(rgba, pixels);
    stb_compress_dxt_block(static_cast<unsigned char*>(block), rgba, withAlpha ? 1 : 0,
                           highQuality ? STB_DXT_HIGHQUAL : STB_DXT_NORMAL);
}

// The loop runs over a, so b must hold at least as many pixels.
double ImgTestPsnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, bool withAlpha) {
    double sum = 0;
    size_t samples = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (uint32_t shift = 0; shift < (withAlpha ? 32u : 24u); shift += 8) {
            const double d = double((a[i] >> shift) & 0xFF) - double((b[i] >> shift) & 0xFF);
            sum += d * d;
            ++samples;
        }
    }
    // Equal images have no error to divide by; 99 stands for the infinite ratio. An empty a ends
    // here too.
    if (sum == 0)
        return 99.0;
    // If each sample is off by 1, the mean square is 1 and the result is 10 * log10(65025), about
    // 48.1 dB.
    return 10.0 * std::log10(255.0 * 255.0 / (sum / samples));
}

std::string ImgTestDataPath(const char* name) {
    // Without the variable, paths are relative to the working directory, so the tests must then
    // start from the root of the tree.
    const char* root = getenv("HM_TEST_DATA");
    return std::string(root ? root : ".") + "/Engine/Gr/Img/TestData/" + name;
}

std::vector<uint8_t> ImgTestReadData(const char* name) {
    std::ifstream in(ImgTestDataPath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets dims and argb but leaves the name alone. If the conversion fails after a good read, the
// image already has its new size.
bool ImgTestDecodeArgb(const std::vector<uint8_t>& file, ImgTestImage* image) {
    ImgLevelTable bits;
    uint32_t format, levels;
    Coord2u dims;
    if (!GrImageReadMemory(file.size(), file.data(), &bits, nullptr, &format, &dims, &levels))
        return false;
    image->dims = dims;
    image->argb.assign(size_t(dims.x) * dims.y, 0);
    // A table of one level that points into the vector, so the conversion writes straight into the
    // result. The vector must have its full size beforehand.
    uint8_t* to[1] = {reinterpret_cast<uint8_t*>(image->argb.data())};
    const bool ok = GrImageBlt(to, nullptr, GR_FORMAT_A8R8G8B8, bits, nullptr, format, dims, 1, 0) != 0;
    // Frees the levels whether or not the conversion worked, which is why its result is kept in ok
    // first.
    GrImageFree(bits);
    return ok;
}

namespace {

// Runs a command and collects its standard output; false when it fails.
bool RunCapture(const std::string& command, std::string* output) {
    // popen hands the command to a shell, so the quotes and redirections in it take effect.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[65536];
    size_t n;
    output->clear();
    // Reads to the end of the output before pclose; a child with more to write than the pipe holds
    // would otherwise not finish normally.
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output->append(buffer, n);
    // A child ended by a signal has no exit code, so WIFEXITED is checked before the code is
    // compared with 0.
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char* PeerCommand(ImgTestPeer peer) {
    // The real ImageMagick (not a stand-in of the same name), or a Python
    // that has Pillow.
    if (peer == ImgTestPeer::IMAGEMAGICK)
        return "/usr/bin/convert";
    return "/usr/bin/python3";
}

}  // namespace

bool ImgTestPeerAvailable(ImgTestPeer peer) {
    std::string out;
    // Running is not enough: the version text has to name ImageMagick as well.
    if (peer == ImgTestPeer::IMAGEMAGICK)
        return RunCapture(std::string(PeerCommand(peer)) + " -version 2>/dev/null", &out) &&
               out.find("ImageMagick") != std::string::npos;
    // The exit status alone answers here, as a failed import makes Python exit with an error.
    return RunCapture(std::string(PeerCommand(peer)) + " -c 'import PIL' 2>/dev/null", &out);
}

bool ImgTestPeerDecode(ImgTestPeer peer, const std::vector<std::string>& paths, std::vector<ImgTestImage>* images) {
    // One run decodes every file: a line of width and height for each, then
    // the RGBA bytes of each in turn.
    std::string command = PeerCommand(peer);
    if (peer == ImgTestPeer::IMAGEMAGICK) {
        for (const std::string& path : paths)
            command += " '" + path + "[0]'";  // the first frame: a PSD also holds its layers
        // The sizes are written as text before the pixels, both to standard output. The doubled
        // backslash leaves \n for convert itself to expand.
        command += " -depth 8 -format '%w %h\\n' -write info:- rgba:-";
    } else {
        // The script uses double quotes because the shell's single quotes enclose it. The flush
        // matters: text output has its own buffer, and without it the sizes could arrive after the
        // pixel bytes.
        command += " -c 'import sys\nfrom PIL import Image\nims = [Image.open(p).convert(\"RGBA\") for p in sys.argv[1:]]\n"
                   "sys.stdout.write(\"\".join(\"%d %d\\n\" % im.size for im in ims)); sys.stdout.flush()\n"
                   "for im in ims: sys.stdout.buffer.write(im.tobytes())'";
        for (const std::string& path : paths)
            command += " '" + path + "'";
    }
    std::string out;
    if (!RunCapture(command + " 2>/dev/null", &out))
        return false;
    // One entry per path in the same order, with empty names. A later failure leaves the list
    // partly filled, so it counts only when true is returned.
    images->assign(paths.size(), ImgTestImage{});
    size_t at = 0;
    for (ImgTestImage& image : *images) {
        const size_t newline = out.find('\n', at);
        unsigned w = 0, h = 0;
        if (newline == std::string::npos || sscanf(out.c_str() + at, "%u %u", &w, &h) != 2)
            return false;
        image.dims = {w, h};
        // Steps past the line break, so after the last size line the position stands on the first
        // pixel byte.
        at = newline + 1;
    }
    for (ImgTestImage& image : *images) {
        const size_t count = size_t(image.dims.x) * image.dims.y;
        // Checks before reading, so output that stops early fails rather than being read past its
        // end.
        if (out.size() - at < 4 * count)
            return false;
        image.argb.resize(count);
        const auto* p = reinterpret_cast<const uint8_t*>(out.data() + at);
        for (size_t i = 0; i < count; ++i, p += 4)
            image.argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        at += 4 * count;
    }
    // Bytes left over also count as failure, since they mean the sizes and the pixels disagree.
    return at == out.size();
}

// Does the work of ImgTestLoadFixture from memory but leaves the name alone. stb_image is built
// here with PNG and JPEG only, so other formats return false.
bool ImgTestStbDecode(const void* data, size_t bytes, ImgTestImage* image) {
    int w, h, channels;
    stbi_uc* pixels = stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(bytes), &w, &h, &channels, 4);
    if (!pixels)
        return false;
    image->dims = {uint32_t(w), uint32_t(h)};
    image->argb.resize(size_t(w) * h);
    for (size_t i = 0; i < image->argb.size(); ++i) {
        const stbi_uc* p = pixels + 4 * i;
        image->argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(pixels);
    return true;
}

// stride applies to pixels alone, as the reference is tightly packed. Each comparison adds 0 or 1,
// and a difference equal to the tolerance still passes.
uint32_t ImgTestCountMismatches(const ImgTestImage& reference, const uint32_t* pixels, uint32_t stride,
                                uint32_t tolerance) {
    uint32_t mismatched = 0;
    for (uint32_t row = 0; row < reference.dims.y; ++row)
        for (uint32_t x = 0; x < reference.dims.x; ++x)
            mismatched += ImgTestMaxChannelDifference(pixels[size_t(row) * stride + x],
                                                      reference.argb[size_t(row) * reference.dims.x + x]) > tolerance;
    return mismatched;
}
