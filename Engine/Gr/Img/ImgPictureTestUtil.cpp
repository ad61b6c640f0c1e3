// Comparing drawn pictures with stored references (see ImgPictureTestUtil.h).
#include "Engine/Gr/Img/ImgPictureTestUtil.h"

#include "Engine/Gr/Img/ImgTestUtil.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

std::string ImgTestTreePath(const std::string& rest) {
    const char* root = getenv("HM_TEST_DATA");
    return std::string(root ? root : ".") + "/" + rest;
}

uint32_t ImgTestMaxChannelDifference(uint32_t a, uint32_t b) {
    uint32_t most = 0;
    // Shift 24 is left out, so two pixels that differ only in alpha give 0.
    for (int shift : {0, 8, 16}) {
        // The channels become int before the subtraction so that 3 against 5 gives -2 and then 2;
        // in unsigned arithmetic it would wrap to a huge value.
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        most = std::max(most, uint32_t(d < 0 ? -d : d));
    }
    return most;
}

bool ImgTestWritePpm(const std::string& path, uint32_t width, uint32_t height, const uint32_t* pixels,
                     uint32_t stride) {
    if (!stride)
        stride = width;
    std::ofstream out(path, std::ios::binary);
    // One newline after 255 ends the header, and the pixel bytes start right behind it.
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t argb = pixels[size_t(y) * stride + x];
            // Blue sits in the lowest bits while PPM wants red first: 0xFF336699 is written as 33
            // 66 99.
            const char rgb[3] = {char((argb >> 16) & 0xFF), char((argb >> 8) & 0xFF), char(argb & 0xFF)};
            out.write(rgb, 3);
        }
    // A failed open leaves the stream in its failed state, the writes then do nothing, and the
    // result is false.
    return bool(out);
}

void ImgTestDumpWhenAsked(const char* dumpVariable, const std::string& name, uint32_t width, uint32_t height,
                          const uint32_t* pixels, uint32_t stride) {
    // The write's result is dropped, so a dump that fails does not fail the test.
    if (const char* folder = getenv(dumpVariable))
        ImgTestWritePpm(std::string(folder) + "/" + name + ".ppm", width, height, pixels, stride);
}

::testing::AssertionResult ImgTestMatchesReference(const std::string& treePath, uint32_t width, uint32_t height,
                                                   const uint32_t* pixels, uint32_t stride) {
    std::ifstream in(ImgTestTreePath(treePath), std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the next check reports. The extra
    // parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ImgTestImage reference;
    if (file.empty() || !ImgTestStbDecode(file.data(), file.size(), &reference))
        return ::testing::AssertionFailure() << treePath << ": no reference picture could be read";
    if (reference.dims.x != width || reference.dims.y != height)
        return ::testing::AssertionFailure() << treePath << ": the reference is " << reference.dims.x << " x "
                                             << reference.dims.y << ", the picture " << width << " x " << height;
    const uint32_t mismatched =
        ImgTestCountMismatches(reference, pixels, stride ? stride : width, IMG_TEST_PICTURE_TOLERANCE);
    // The division rounds down: 64 x 64 pixels allow 20 mismatches, and a picture of fewer than
    // 200 pixels allows none.
    const uint32_t allowed = width * height / 200;
    if (mismatched > allowed)
        return ::testing::AssertionFailure() << treePath << ": " << mismatched << " pixels differ (at most "
                                             << allowed << " may)";
    return ::testing::AssertionSuccess();
}
