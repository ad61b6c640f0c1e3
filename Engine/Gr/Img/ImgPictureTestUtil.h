// Comparing pictures that tests draw with the reference pictures stored in
// the source tree.
//
// The project's tolerance: a pixel matches when each colour channel is
// within 16 of the reference's; a picture matches when at least 99.5 % of its
// pixels do. Alpha is not compared.
//
// Renewing a reference after an intended change: run the test with its dump
// variable naming a folder (ImgTestDumpWhenAsked writes NAME.ppm there), then
// convert FOLDER/NAME.ppm PNG24:<the reference's path>.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t IMG_TEST_PICTURE_TOLERANCE = 16;

// A path inside the source tree (HM_TEST_DATA names it; else the working
// folder).
std::string ImgTestTreePath(const std::string& rest);

// The largest difference of the red, green and blue channels of two
// A8R8G8B8 pixels.
uint32_t ImgTestMaxChannelDifference(uint32_t a, uint32_t b);

// Writes A8R8G8B8 pixels (rows top first, stride in pixels; 0 means the
// width) as a binary PPM.
bool ImgTestWritePpm(const std::string& path, uint32_t width, uint32_t height, const uint32_t* pixels,
                     uint32_t stride = 0);

// When the environment variable dumpVariable names a folder, writes the
// picture there as <name>.ppm.
void ImgTestDumpWhenAsked(const char* dumpVariable, const std::string& name, uint32_t width, uint32_t height,
                          const uint32_t* pixels, uint32_t stride = 0);

// Whether the picture matches the PNG at treePath (a path inside the source
// tree) within the project's tolerance; the failure says how many pixels
// differ, or why the reference could not be read.
::testing::AssertionResult ImgTestMatchesReference(const std::string& treePath, uint32_t width, uint32_t height,
                                                   const uint32_t* pixels, uint32_t stride = 0);
inline ::testing::AssertionResult ImgTestMatchesReference(const std::string& treePath, uint32_t width,
                                                          uint32_t height, const std::vector<uint32_t>& pixels) {
    return ImgTestMatchesReference(treePath, width, height, pixels.data());
}
