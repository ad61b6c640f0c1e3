// The art the controls and the UI start name by file id: the bullet of
// rich-text list items (16 x 16) and the message dialog's three icons
// (64 x 64 each, side by side in a 256 x 64 picture: 0 information,
// 1 question, 2 warning). Drawn in code and written as OTEX files with
// their mip chains; the same call gives the same bytes.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t CONTENT_UI_BULLET_FILE_ID = 192402;
constexpr uint32_t CONTENT_UI_DIALOG_ICONS_FILE_ID = 144535;
constexpr uint32_t CONTENT_UI_DIALOG_ICON_SIZE = 64;

struct ContentUiArt {
    uint32_t fileId;
    const char* name;
    uint32_t width, height;
};
constexpr unsigned CONTENT_UI_ARTS = 2;
const ContentUiArt& ContentUiArtGetInfo(unsigned index);
// The A8R8G8B8 pixels of an art's level of width x height, rows from the top.
std::vector<uint32_t> ContentUiArtPixels(unsigned index, uint32_t width, uint32_t height);
// The OTEX file of an art; empty for a bad index.
std::vector<uint8_t> ContentMakeUiArt(unsigned index);
