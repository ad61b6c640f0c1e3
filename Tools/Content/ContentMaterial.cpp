/*
 * Turns a comma-separated text table of materials into records, and turns each record into the
 * bytes of a binary material file. Parsing narrows step by step: the text is split into lines, a
 * line into four fields, and the last field into layers, with each level filling the same record
 * and reporting failure through one error string. Building takes a finished record, lets the
 * renderer's own layer preparation derive flags and ranges, and then writes two chunks, one for
 * the material and one for its layers. The two halves share no state beyond the record, so a
 * record made by other means can be built too, and the builder repeats the count checks it depends
 * on.
 */
#include "Tools/Content/ContentMaterial.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/GrMatBinary.h"
#include "Engine/Gr/GrMatData.h"
#include "Engine/Gr/GrMaterialFlags.h"
#include "Engine/Gr/GrMaterialLayers.h"
#include "Engine/Gr/GrStageCompile.h"
#include "Engine/Gr/GrTexOp.h"
#include "Tools/Content/ContentTexture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

namespace {

// Operation names by GR_TEXOP_* value.
const char* const kOpNames[GR_TEXOP_FIRST_EFFECT] = {
    "load",      "load_cutout", "load_cutout_inv", "add",         "add_alpha",           "add_over",
    "add_smooth", "blend",      "blend_inv",       "blend_color", "blend_color_inv",     "blend_premultiplied",
    "add_alpha_inv", "modulate", "modulate_2x",    "modulate_inv",
};

// Layer options and the renderer's layer flags they stand for.
struct LayerOption {
    const char* name;
    uint32_t flags;
};
const LayerOption kLayerOptions[] = {
    {"alpha_tested", GR_TEXFLAG_ALPHA_TESTED},
    {"vertex_color", GR_TEXFLAG_MODULATE_ARG | GR_TEXFLAG_ARG_COLOR_VERTEX},
};

// Stored layer flag bits by the renderer's (the inverse of the reader's
// mapping for the bits the options use).
uint32_t StoredLayerFlags(uint32_t flags) {
    // These two flags sit at the same bit in both forms. The others move: bits 3 to 15 go down by
    // one, so 0x10 is stored as 0x8, and two flags get bits of their own.
    uint32_t stored = flags & (GR_TEXFLAG_ADD_ARG | GR_TEXFLAG_MODULATE_ARG);
    if (flags & GR_TEXFLAG_MODULATE_2X_ARG)
        stored |= 0x200000;
    stored |= (flags & 0xFFF8) >> 1;
    if (flags & GR_TEXFLAG_ALPHA_TESTED)
        stored |= 0x20000;
    return stored;
}

// Inverts GrMatDataMapOp by trying the stored values in rising order, so the lowest one wins if
// several map to the same operation.
uint32_t StoredOp(uint32_t op) {
    for (uint32_t stored = 0; stored < GR_TEXOP_FIRST_EFFECT; ++stored) {
        if (GrMatDataMapOp(stored) == op)
            return stored;
    }
    return 0;
}

// The sort index naming a sort group; 12 (which reads as group 2) for a
// group no index names.
uint32_t SortIndex(uint32_t group) {
    for (uint32_t index = 0; index < 12; ++index) {
        if (GrMatDataSortGroup(index) == group)
            return index;
    }
    return 12;
}

// Keeps empty fields, so callers can count on positions: "a::b" gives three parts. Empty text
// gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline reports nothing after a final separator, so the empty last field is added here: "a:"
    // gives "a" and "".
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Accepts a number only if it uses up the whole text and lies within min and max, both inclusive.
// On failure *value is left untouched.
bool ParseNumber(const std::string& text, int base, long min, long max, long* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = strtol(text.c_str(), &end, base);
    // strtol stops at the first character it can't use, so "3x" leaves end on the x and is
    // refused.
    if (*end || v < min || v > max)
        return false;
    *value = v;
    return true;
}

// Appends one layer to the material. Textures are registered before the later fields are checked,
// so a failed call can leave the material partly changed, and the caller must discard it.
bool ParseLayer(const std::string& text, ContentMaterial* material, std::string* error) {
    const std::vector<std::string> fields = Split(text, ':');
    if (fields.size() < 3 || fields.size() > 5) {
        *error = "layer \"" + text + "\" is not op:texture:array[:slot[:options]]";
        return false;
    }
    ContentMaterialLayer layer{};
    const auto op = std::find_if(std::begin(kOpNames), std::end(kOpNames),
                                 [&](const char* name) { return fields[0] == name; });
    if (op == std::end(kOpNames)) {
        *error = "unknown operation \"" + fields[0] + "\"";
        return false;
    }
    // The position in the name table is the operation's value, so "blend" gives 7. Reordering the
    // table would change what the sources mean.
    layer.op = uint32_t(op - std::begin(kOpNames));
    unsigned texture = 0;
    while (texture < CONTENT_TEXTURES && fields[1] != ContentTextureGetInfo(texture).name)
        ++texture;
    if (texture == CONTENT_TEXTURES) {
        *error = "no generated texture is called \"" + fields[1] + "\"";
        return false;
    }
    // Layers refer to the material's own texture list, in which a texture appears once. With
    // textures {7, 3}, a layer using 3 gets index 1, while one using 5 gets index 2, the old size,
    // and 5 is then appended. The index must be taken before push_back, which may invalidate the
    // iterator.
    auto used = std::find(material->textures.begin(), material->textures.end(), texture);
    layer.texIndex = uint32_t(used - material->textures.begin());
    if (used == material->textures.end())
        material->textures.push_back(texture);
    long value = 0;
    if (!ParseNumber(fields[2], 10, 0, OMAT_MAX_RANGE - 1, &value)) {
        *error = "coordinate array \"" + fields[2] + "\" is not 0 to 7";
        return false;
    }
    layer.texArray = int32_t(value);
    // -1 means no transform. A "-" in the source keeps it, which lets a layer give options without
    // naming a slot.
    layer.slot = -1;
    if (fields.size() > 3 && fields[3] != "-") {
        if (!ParseNumber(fields[3], 10, 0, OMAT_MAX_RANGE - 1, &value)) {
            *error = "transform slot \"" + fields[3] + "\" is not 0 to 7 or -";
            return false;
        }
        layer.slot = int32_t(value);
    }
    if (fields.size() > 4) {
        for (const std::string& name : Split(fields[4], '+')) {
            const auto option = std::find_if(std::begin(kLayerOptions), std::end(kLayerOptions),
                                             [&](const LayerOption& o) { return name == o.name; });
            if (option == std::end(kLayerOptions)) {
                *error = "unknown layer option \"" + name + "\"";
                return false;
            }
            // Options combine, so "alpha_tested+vertex_color" sets the flags of both.
            layer.flags |= option->flags;
        }
    }
    if (layer.op == GR_TEXOP_LOAD && !material->layers.empty()) {
        *error = "only the bottom layer may load (a load above it would hide the layers beneath)";
        return false;
    }
    material->layers.push_back(layer);
    return true;
}

bool ParseLine(const std::string& line, ContentMaterial* material, std::string* error) {
    const std::vector<std::string> fields = Split(line, ',');
    // There is no quoting, so a comma inside a name makes a fifth field and the line is refused.
    if (fields.size() != 4) {
        *error = "expected 4 fields: id,name,sort,layers";
        return false;
    }
    long value = 0;
    if (!ParseNumber(fields[0], 16, 1, 0x7FFFFFFF, &value)) {
        *error = "file id \"" + fields[0] + "\" is not a hexadecimal number";
        return false;
    }
    material->fileId = uint32_t(value);
    material->name = fields[1];
    if (material->name.empty()) {
        *error = "the material has no name";
        return false;
    }
    // 12 is SortIndex's answer for a group without an index, so such groups are refused here and
    // never reach the builder from a source file.
    if (!ParseNumber(fields[2], 10, 1, 16, &value) || SortIndex(uint32_t(value)) == 12) {
        *error = "sort group \"" + fields[2] + "\" is not one a material file can name";
        return false;
    }
    material->sortGroup = uint32_t(value);
    for (const std::string& layer : Split(fields[3], ' ')) {
        // Repeated spaces between layers produce empty parts, which are skipped. Layers are kept
        // in source order, bottom first.
        if (!layer.empty() && !ParseLayer(layer, material, error))
            return false;
    }
    if (material->layers.empty()) {
        *error = "the material has no layers";
        return false;
    }
    return true;
}

}  // namespace

// Stops at the first bad line. The materials read before it stay in the list, so a caller should
// use the list only when the result is true. A header with no rows below it succeeds with an empty
// list.
bool ContentParseMaterialSource(const std::string& text, std::vector<ContentMaterial>* materials,
                                std::string* error) {
    materials->clear();
    std::istringstream in(text);
    std::string line;
    std::set<uint32_t> ids;
    bool header = false;
    // The number also counts blank and comment lines, so it matches what a text editor shows.
    for (unsigned number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!header) {
            if (line != "id,name,sort,layers") {
                *error = where + "expected the header \"id,name,sort,layers\"";
                return false;
            }
            header = true;
            continue;
        }
        ContentMaterial material;
        if (!ParseLine(line, &material, error)) {
            *error = where + *error;
            return false;
        }
        // Ids are compared as numbers, so "1F" and "001f" clash.
        if (!ids.insert(material.fileId).second) {
            *error = where + "file id " + std::to_string(material.fileId) + " is used twice";
            return false;
        }
        materials->push_back(std::move(material));
    }
    if (!header) {
        *error = "no header line";
        return false;
    }
    return true;
}

bool ContentMakeMaterial(const ContentMaterial& material, std::vector<uint8_t>* bytes, std::string* error) {
    const uint32_t count = uint32_t(material.layers.size());
    // Must come first: the count bounds the fixed arrays below.
    if (!count || count > GR_STAGE_MAX_LAYERS || material.textures.empty() || material.textures.size() > 16) {
        *error = material.name + ": 1 to 32 layers and 1 to 16 textures";
        return false;
    }
    // The layers as the renderer prepares them, which tells the flags they
    // add, their translucency and the ranges the creator must supply.
    uint32_t ops[GR_STAGE_MAX_LAYERS], flags[GR_STAGE_MAX_LAYERS];
    int32_t arrays[GR_STAGE_MAX_LAYERS], transforms[GR_STAGE_MAX_LAYERS];
    for (uint32_t i = 0; i < count; ++i) {
        const ContentMaterialLayer& layer = material.layers[i];
        ops[i] = layer.op;
        // The transform flag is derived from the slot for the renderer's benefit only. It isn't in
        // layer.flags, and the file carries the slot itself instead.
        flags[i] = layer.flags | (layer.slot >= 0 ? uint32_t(GR_TEXFLAG_TEXTURE_TRANSFORM) : 0u);
        arrays[i] = layer.texArray;
        transforms[i] = layer.slot;
    }
    GrLayeredShaderInfo info;
    if (!GrMaterialPrepareLayers(count, ops, flags, arrays, transforms, &info)) {
        *error = material.name + ": inconsistent layer flags";
        return false;
    }
    // Every pass must compile within a back-end's eight stage records.
    bool drawable = true;
    const bool mixed = GrStagePassesMixBlends(count, ops, flags, &drawable);
    if (!drawable) {
        *error = material.name + ": its layers cannot be drawn in stages";
        return false;
    }
    const bool opaqueGroup = material.sortGroup >= 1 && material.sortGroup <= 3;
    // Both values are booleans, so equality is the error case: a translucent material in groups 1
    // to 3, or an opaque one in any other group.
    if (info.translucent == opaqueGroup) {
        *error = material.name + ": a" + (info.translucent ? " translucent" : "n opaque") +
                 " material cannot be drawn in sort group " + std::to_string(material.sortGroup);
        return false;
    }
    uint16_t grmtFlags = 0;
    if (info.shaderFlags & 0x80000)
        grmtFlags |= 0x2;  // vertex colour
    if (info.shaderFlags & 0x20000)
        grmtFlags |= 0x20;  // constant colour
    if (info.shaderFlags & 0x100000)
        grmtFlags |= 0x40;  // procedural coordinates
    if (info.shaderFlags & 0x40000000)
        grmtFlags |= 0x10;  // wire frame
    if (info.translucent) {
        grmtFlags |= 0x80;
        if (mixed)
            grmtFlags |= 0x100;
    }

    // From here on the output is overwritten, so a later failure leaves a partial file in it.
    // Earlier failures leave it as it was.
    std::vector<uint8_t>& d = *bytes;
    d.assign(8 + 8 + 24, 0);
    BytePutLe32(&d[0], OMAT_SIGNATURE);
    BytePutLe32(&d[4], OMAT_VERSION);
    BytePutLe32(&d[8], OMAT_CHUNK_GRMT);
    BytePutLe32(&d[12], 24);
    d[16] = uint8_t(info.texArrayRange);
    d[17] = uint8_t(material.textures.size());
    d[18] = uint8_t(info.texTransformRange);
    d[19] = uint8_t(SortIndex(material.sortGroup));
    BytePutLe16(&d[20], grmtFlags);
    BytePutLe16(&d[22], 0);  // every texture is a 2-D texture
    // One bit per texture, so three textures give 0x7. The limit of 16 checked above keeps the
    // shift in range.
    const uint32_t all = (1u << material.textures.size()) - 1;
    for (uint32_t usage = 0; usage < OMAT_TEXTURE_MASKS; ++usage)
        BytePutLe32(&d[24 + 4 * usage], all);

    // Layers: five tables of a word per layer after the six fields.
    const size_t grsn = d.size();
    // The resize may move the buffer, so positions are kept as offsets and not as pointers.
    d.resize(grsn + 8 + 24 + 5 * 4 * size_t(count), 0);
    BytePutLe32(&d[grsn], OMAT_CHUNK_GRSN);
    BytePutLe32(&d[grsn + 4], 24 + 5 * 4 * count);
    BytePutLe32(&d[grsn + 8], count);
    for (uint32_t table = 0; table < 5; ++table) {
        const size_t field = grsn + 12 + 4 * table;
        const size_t at = grsn + 32 + 4 * size_t(count) * table;
        // Each table's offset counts from the field that holds it, not from the chunk's start.
        // With two layers, table 0 stores 20 and table 1 stores 24, since the tables are 8 bytes
        // long and the fields 4 bytes apart.
        BytePutLe32(&d[field], uint32_t(at - field));
        for (uint32_t i = 0; i < count; ++i) {
            const ContentMaterialLayer& layer = material.layers[i];
            // Flags must survive the trip to the stored form and back. One without a stored bit
            // would otherwise vanish silently from the file.
            if (GrMatDataMapLayerFlags(StoredLayerFlags(layer.flags)) != layer.flags) {
                *error = material.name + ": layer flags 0x" + std::to_string(layer.flags) + " cannot be stored";
                return false;
            }
            // The order of these words is the order of the tables in the chunk. A slot of -1 is
            // written as 0xFFFFFFFF.
            const uint32_t words[5] = {StoredOp(layer.op), uint32_t(layer.texArray), uint32_t(layer.slot),
                                       StoredLayerFlags(layer.flags), layer.texIndex};
            BytePutLe32(&d[at + 4 * i], words[table]);
        }
    }
    // Runs last because it needs the complete file, with both chunks and their sizes in place.
    if (const char* reason = GrMatBinaryCheck(d.data(), d.size())) {
        *error = material.name + ": the client would refuse it: " + reason;
        return false;
    }
    return true;
}
