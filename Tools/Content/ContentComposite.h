// The content kit's composite characters: from the readable description in
// Content/Composite/composite.txt, every piece characters are built from
// (skeletons, faces, hair styles, body parts, armour, cape emblems) and the
// models linked to their hands, each as a model, and the composite data
// file (13290) that lists the pieces per race, profession and type.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Tools/Content/ContentModel.h"

constexpr const char* CONTENT_COMPOSITE_SOURCE = "Content/Composite/composite.txt";
constexpr uint32_t CONTENT_COMPOSITE_DATA_FILE_ID = 13290;

struct ContentCompositeSet {
    std::vector<ContentModel> models;
    std::vector<uint8_t> data;  // the composite data file
    // The textures and masks the records name (drawn with the kit's art):
    // each N must be in the kit with its half-size companion N + 1.
    std::vector<uint32_t> textures;
    // The environment cube composites reflect where no map gives one: file
    // id and its DDS cube image.
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> cubes;
};

// False with "line N: reason" for a description that cannot be built.
bool ContentCompositeBuild(const std::string& source, ContentCompositeSet* out, std::string* error);
