// Generated materials: material files ("OMAT") that draw the kit's textures
// with fixed-function layers, described one a line in a readable source
// ("Content/Materials/materials.csv"). Everything the client checks a
// stored material against (its texture, coordinate-array and transform
// counts, the flags its layers add, translucency) is worked out from the
// layers, and every written file passes the client's own check, so the kit
// cannot write a material the client would refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One fixed-function layer as the renderer runs it.
struct ContentMaterialLayer {
    uint32_t op;       // GR_TEXOP_*, below GR_TEXOP_FIRST_EFFECT
    uint32_t flags;    // GR_TEXFLAG_* the layer carries
    int32_t texArray;  // the vertex texture-coordinate array it samples
    int32_t slot;      // a slot of the creator's texture-transform list, or -1
    uint32_t texIndex; // of the material's texture list
};

struct ContentMaterial {
    uint32_t fileId = 0;
    std::string name;
    uint32_t sortGroup = 0;
    // The kit's textures (ContentTexture indices) the creator gives, in order.
    std::vector<unsigned> textures;
    std::vector<ContentMaterialLayer> layers;
};

// Reads the source: a header line "id,name,sort,layers", then a line per
// material; blank lines and lines starting with "#" are skipped. False with
// the line and a reason for anything it cannot draw as written.
bool ContentParseMaterialSource(const std::string& text, std::vector<ContentMaterial>* materials,
                                std::string* error);

// The material file; false with a reason when the client would refuse it.
bool ContentMakeMaterial(const ContentMaterial& material, std::vector<uint8_t>* bytes, std::string* error);
