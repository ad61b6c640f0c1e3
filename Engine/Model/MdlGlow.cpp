// The glow program and the built-in glow materials (see MdlGlow.h).
#include "Engine/Model/MdlGlow.h"

#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/GrMatData.h"

#include <cstring>

// Supplies the two forms of the glow: a fragment program created from the GLSL text below, and
// stored material blobs for drawing through fixed-function layers. ModelGlowProgramCreate makes a
// program at each call and passes this table along, so its order and length have to stay in step
// with the count given there. The blobs come from Build, which lays out their bytes from a short
// list of layers; ModelGlowMaterialData fills a static table with them on first use and returns
// references into it.
const char* const kModelGlowConstants[12] = {
    "grConstColor", "mdlGlowExtrude", "grCamera", "mdlGlowAnim",  "mdlGlowColor", "grZhot",
    "grViewProjT0", "grViewProjT1",   "grViewProjT2", "grViewProjT3", "grOne",     "grHalf",
};

namespace {

// The base texture lit by the vertex colour, the glow texture added in the
// glow colour and scaled by its animation.
const char kGlowProgram[] =
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform vec4 mdlGlowColor;\n"
    "uniform vec4 mdlGlowAnim;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform sampler2D s_tex1;\n"
    "in vec4 v_output0;\n"
    "in vec2 v_texcoord0;\n"
    "in vec2 v_texcoord1;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 base = texture(s_tex0, v_texcoord0) * v_output0;\n"
    "    vec4 glow = texture(s_tex1, v_texcoord1) * mdlGlowColor * mdlGlowAnim.x;\n"
    "    fragColor = vec4(base.rgb + glow.rgb, base.a);\n"
    "}\n";

// Stored layer operations (GrMatDataMapOp) and layer flags (the stored
// form of GrMatDataMapLayerFlags).
constexpr uint32_t kStoredLoad = 0, kStoredBlend = 6, kStoredAdd = 3, kStoredModulate2x = 13;
constexpr uint32_t kStoredTextureVertex = 0x2 | 0x10;              // texture x vertex colour
constexpr uint32_t kStoredTextureVertex2x = 0x200000 | 0x10;       // at double intensity
constexpr uint32_t kSortIndexOpaque = 1, kSortIndexBlended = 3;  // groups 2 and 4

struct Layer {
    uint32_t op, flags, texIndex;
};

// Writes an 8-byte header and two chunks, each an 8-byte tag and size before its payload. The
// first payload has a fixed 24 bytes; the second has the layer count, five table offsets and five
// tables of one word per layer. Two layers give 40 + 32 + 40 = 112 bytes.
std::vector<uint8_t> Build(const std::vector<Layer>& layers, bool translucent) {
    const uint32_t count = uint32_t(layers.size());
    std::vector<uint8_t> d(8 + 8 + 24, 0);
    BytePutLe32(&d[0], OMAT_SIGNATURE);
    BytePutLe32(&d[4], OMAT_VERSION);
    BytePutLe32(&d[8], OMAT_CHUNK_GRMT);
    BytePutLe32(&d[12], 24);
    d[16] = 1;                    // texture-coordinate arrays
    d[17] = uint8_t(count);       // textures
    d[18] = 0;                    // transforms
    d[19] = uint8_t(translucent ? kSortIndexBlended : kSortIndexOpaque);
    BytePutLe16(&d[20], uint16_t(0x2 | (translucent ? 0x80 : 0)));  // vertex colour, translucency
    // One bit per layer's texture: 3 for two layers, 7 for three.
    for (uint32_t usage = 0; usage < OMAT_TEXTURE_MASKS; ++usage)
        BytePutLe32(&d[24 + 4 * usage], (1u << count) - 1);
    const size_t grsn = d.size();
    d.resize(grsn + 8 + 24 + 5 * 4 * size_t(count), 0);
    BytePutLe32(&d[grsn], OMAT_CHUNK_GRSN);
    BytePutLe32(&d[grsn + 4], 24 + 5 * 4 * count);
    BytePutLe32(&d[grsn + 8], count);
    // An offset counts from its own field, not from the chunk. With two layers table 0 starts 20
    // bytes after its field and table 1 starts 24 after its own.
    for (uint32_t table = 0; table < 5; ++table) {
        const size_t field = grsn + 12 + 4 * table;
        const size_t at = grsn + 32 + 4 * size_t(count) * table;
        BytePutLe32(&d[field], uint32_t(at - field));
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t words[5] = {layers[i].op, 0, 0xFFFFFFFFu, layers[i].flags, layers[i].texIndex};
            BytePutLe32(&d[at + 4 * i], words[table]);
        }
    }
    return d;
}

}  // namespace

HGrMaterialProgram ModelGlowProgramCreate() {
    // The length leaves out the terminating zero that sizeof counts.
    return GrMaterialProgramCreate(GR_MATERIAL_PROGRAM_PIXEL, uint32_t(sizeof(kGlowProgram) - 1), kGlowProgram,
                                   12, kModelGlowConstants);
}

const std::vector<uint8_t>& ModelGlowMaterialData(uint32_t kind, bool modulate2x) {
    // Built once and kept until the program ends, so returned references stay valid. Both
    // three-texture entries light at double intensity, whatever the preference.
    static const std::vector<uint8_t> s_data[3][2] = {
        {Build({{kStoredLoad, kStoredTextureVertex, 0}, {kStoredAdd, 0, 1}}, false),
         Build({{kStoredLoad, kStoredTextureVertex2x, 0}, {kStoredAdd, 0, 1}}, false)},
        {Build({{kStoredBlend, kStoredTextureVertex, 0}, {kStoredAdd, 0, 1}}, true),
         Build({{kStoredBlend, kStoredTextureVertex2x, 0}, {kStoredAdd, 0, 1}}, true)},
        {Build({{kStoredBlend, kStoredTextureVertex2x, 0}, {kStoredAdd, 0, 1}, {kStoredModulate2x, 0, 2}}, true),
         Build({{kStoredBlend, kStoredTextureVertex2x, 0}, {kStoredAdd, 0, 1}, {kStoredModulate2x, 0, 2}}, true)},
    };
    // A kind out of range gets the blended form.
    return s_data[kind < 3 ? kind : 1][modulate2x ? 1 : 0];
}
