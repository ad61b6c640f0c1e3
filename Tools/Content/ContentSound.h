// The sound category file, written from its readable source
// ("Content/Sound/categories.ini", UTF-8) as the UTF-16 profile the client's
// sound system reads. Every category is checked as the client would take
// it, so a source the client would log about or silently change (a name
// longer than seven characters, two names that pack to one key, an unknown
// key, a value that is no number or out of range, no "default" category)
// stops the build instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t CONTENT_SOUND_CATEGORY_FILE_ID = 175192;
constexpr const char* CONTENT_SOUND_CATEGORY_SOURCE = "Content/Sound/categories.ini";

// False with a reason naming the category and key.
bool ContentMakeSoundCategories(const std::string& source, std::vector<uint8_t>* bytes, unsigned* categories,
                                std::string* error);
