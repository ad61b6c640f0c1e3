// The sky's built-in material data (see EnvSkyMaterial.h).
#include "Engine/Map/Environment/EnvSkyMaterial.h"

#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrMatWriter.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>

namespace {

// Holds the GLSL texts of the sky domes and packs them into four ready materials: outer or inner
// dome, each for one or two layers. The vertex programs pass on scrolled coordinates and a haze
// factor, and the fragment programs mix the layers and then the haze with them. Build pairs a
// vertex and a fragment text with the constants and samplers they declare, and EnvSkyMaterialData
// keeps the results. The names below are indexed by EnvSkyConst, so they must stay in that enum's
// order and match the uniforms' spelling in the texts.
const char* const kConstNames[ENV_SKY_CONSTS] = {
    "skyHazeScale", "skyBlendWeights0", "skyBlendWeights1", "skyCloudScroll1", "skyCloudScroll2",
};

// The dome's vertex: position, colour (bytes b, g, r, a) and one coordinate
// pair, at the locations of their order in the vertex.
const char kOuterVertex[] =
    "#version 300 es\n"
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 1) in vec4 a_color;\n"
    "layout(location = 2) in vec2 a_texcoord0;\n"
    "uniform vec4 grWorldViewProj[4];\n"
    "uniform vec4 skyCloudScroll1;\n"
    "uniform vec4 skyHazeScale;\n"
    "out vec2 v_ramp;\n"
    "out vec2 v_cloud;\n"
    "out float v_haze;\n"
    "void main() {\n"
    "    vec4 p = vec4(a_position, 1.0);\n"
    "    gl_Position = p * mat4(grWorldViewProj[0], grWorldViewProj[1], grWorldViewProj[2], grWorldViewProj[3]);\n"
    "    v_ramp = a_texcoord0;\n"
    "    v_cloud = a_texcoord0 + vec2(skyCloudScroll1.x, 0.0);\n"
    "    v_haze = clamp(a_color.z * skyHazeScale.x + skyHazeScale.y, 0.0, 1.0);\n"
    "}\n";

// All of the inner dome's coordinates scroll, whereas the outer dome's ramp stays still and only
// its clouds move. With p on the left of the product, each clip coordinate is the dot product of p
// and one grWorldViewProj vector; swapping the operands would transpose the matrix.
const char kInnerVertex[] =
    "#version 300 es\n"
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 1) in vec4 a_color;\n"
    "layout(location = 2) in vec2 a_texcoord0;\n"
    "uniform vec4 grWorldViewProj[4];\n"
    "uniform vec4 skyCloudScroll2;\n"
    "uniform vec4 skyHazeScale;\n"
    "out vec2 v_layer;\n"
    "out float v_haze;\n"
    "void main() {\n"
    "    vec4 p = vec4(a_position, 1.0);\n"
    "    gl_Position = p * mat4(grWorldViewProj[0], grWorldViewProj[1], grWorldViewProj[2], grWorldViewProj[3]);\n"
    "    v_layer = a_texcoord0 + vec2(skyCloudScroll2.x, 0.0);\n"
    "    v_haze = clamp(a_color.z * skyHazeScale.x + skyHazeScale.y, 0.0, 1.0);\n"
    "}\n";

// The clouds cover the ramp by their alpha: at 0.25 a quarter of the cloud colour lies over three
// quarters of the ramp. A haze factor of 0 leaves only the haze colour, 1 only the layers.
const char kOuterOne[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform sampler2D s_tex1;\n"
    "uniform vec4 grHazeColor;\n"
    "in vec2 v_ramp;\n"
    "in vec2 v_cloud;\n"
    "in float v_haze;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 t0 = texture(s_tex0, v_ramp);\n"
    "    t0 *= t0.a;\n"
    "    vec4 t1 = texture(s_tex1, v_cloud);\n"
    "    vec4 c = t1.a * t1 + (1.0 - t1.a) * t0;\n"
    "    fragColor = vec4(mix(grHazeColor.rgb, c.rgb, v_haze), 1.0);\n"
    "}\n";

const char kOuterTwo[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform sampler2D s_tex1;\n"
    "uniform sampler2D s_tex2;\n"
    "uniform sampler2D s_tex3;\n"
    "uniform vec4 skyBlendWeights0;\n"
    "uniform vec4 grHazeColor;\n"
    "in vec2 v_ramp;\n"
    "in vec2 v_cloud;\n"
    "in float v_haze;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float k = skyBlendWeights0.w;\n"
    "    vec4 t0 = texture(s_tex0, v_ramp);\n"
    "    vec4 t2 = texture(s_tex2, v_ramp);\n"
    "    t0 *= t0.a;\n"
    "    t2 *= t2.a;\n"
    "    vec4 t1 = texture(s_tex1, v_cloud);\n"
    "    vec4 t3 = texture(s_tex3, v_cloud);\n"
    "    t1.rgb *= t1.a;\n"
    "    t3.rgb *= t3.a;\n"
    "    vec4 a = k * t0 + (1.0 - k) * t2;\n"
    "    vec4 b = k * t1 + (1.0 - k) * t3;\n"
    "    vec4 c = a * (1.0 - b.a) + b;\n"
    "    fragColor = vec4(mix(grHazeColor.rgb, c.rgb, v_haze), 1.0);\n"
    "}\n";

// The inner dome's colour is premultiplied by its alpha.
const char kInnerOne[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform vec4 grHazeColor;\n"
    "in vec2 v_layer;\n"
    "in float v_haze;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 t0 = texture(s_tex0, v_layer);\n"
    "    vec3 c = (v_haze * t0.rgb + (1.0 - v_haze) * grHazeColor.rgb) * t0.a;\n"
    "    fragColor = vec4(c, t0.a);\n"
    "}\n";

// Both layers are premultiplied before they mix, so a texel with alpha 0 adds no colour. The haze
// colour is scaled by r.a for the same reason: where both textures are transparent the result is
// zero even in full haze.
const char kInnerTwo[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform sampler2D s_tex1;\n"
    "uniform vec4 skyBlendWeights0;\n"
    "uniform vec4 grHazeColor;\n"
    "in vec2 v_layer;\n"
    "in float v_haze;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float k = skyBlendWeights0.w;\n"
    "    vec4 t0 = texture(s_tex0, v_layer);\n"
    "    vec4 t1 = texture(s_tex1, v_layer);\n"
    "    t0.rgb *= t0.a;\n"
    "    t1.rgb *= t1.a;\n"
    "    vec4 r = k * t0 + (1.0 - k) * t1;\n"
    "    fragColor = vec4(v_haze * r.rgb + (1.0 - v_haze) * grHazeColor.rgb * r.a, r.a);\n"
    "}\n";

// The dome's sort groups: the outer first, the inner over it with the sun.
constexpr uint32_t kOuterSort = 3, kInnerSort = 4;
// Every layer repeats (the clouds and the inner layers turn round the
// dome), as the fixed-function domes' textures do.
constexpr uint32_t kWrap[5] = {1, 1, 2, 2, 2};

std::vector<uint8_t> Build(bool inner, uint32_t layers) {
    // The texts fix position, colour and coordinate at locations 0, 1 and 2, so a changed order of
    // the vertex elements must stop the build here.
    static_assert(GR_FVF_POSITION < GR_FVF_DIFFUSE && GR_FVF_DIFFUSE < GR_FVF_TEXCOORD0,
                  "the programs' attribute locations follow the vertex's order");
    GrMatOnePass m;
    m.vertex = inner ? kInnerVertex : kOuterVertex;
    // The matrix takes four vectors, the others one each. The scroll constant differs by dome
    // because each vertex text declares only its own.
    m.vertexConstants = {{"grWorldViewProj", 4},
                         {kConstNames[inner ? ENV_SKY_CONST_CLOUD_SCROLL2 : ENV_SKY_CONST_CLOUD_SCROLL1], 1},
                         {kConstNames[ENV_SKY_CONST_HAZE_SCALE], 1}};
    m.pixel = EnvSkyFragmentText(inner, layers);
    // Only the two-layer texts declare skyBlendWeights0; a single layer has nothing to weigh.
    if (layers > 1)
        m.pixelConstants.push_back({kConstNames[ENV_SKY_CONST_BLEND0], 1});
    m.pixelConstants.push_back({"grHazeColor", 1});
    // The outer dome reads a ramp and a cloud texture per layer, the inner dome one texture per
    // layer. Two layers thus take four samplers outside and two inside, matching the s_tex numbers
    // in the texts.
    m.textures = inner ? layers : 2 * layers;
    for (uint32_t i = 0; i < m.textures; ++i)
        std::copy(kWrap, kWrap + 5, m.samplers[i]);
    // The outer dome writes alpha 1 and is drawn opaque; the inner one must blend to let it show
    // through.
    m.blended = inner;
    m.sortGroup = inner ? kInnerSort : kOuterSort;
    m.technique = "high";
    return GrMatWriteOnePass(m);
}

}  // namespace

const char* EnvSkyConstName(uint32_t which) {
    // The table has no entry at ENV_SKY_CONSTS, which is only the count.
    ASSERT(which < ENV_SKY_CONSTS);
    return kConstNames[which];
}

const std::vector<uint8_t>& EnvSkyMaterialData(bool inner, uint32_t layers) {
    ASSERT(layers == 1 || layers == 2);
    // The first call builds all four materials, whichever one it asks for. Later calls return the
    // same vectors, so the reference stays valid until the program's static objects are destroyed.
    static const std::vector<uint8_t> s_data[2][2] = {{Build(false, 1), Build(false, 2)},
                                                      {Build(true, 1), Build(true, 2)}};
    // Layers count from 1 and the array from 0, so a count of 0 would wrap round to a huge index.
    return s_data[inner ? 1 : 0][layers - 1];
}

const char* EnvSkyVertexText(bool inner) {
    return inner ? kInnerVertex : kOuterVertex;
}

const char* EnvSkyFragmentText(bool inner, uint32_t layers) {
    if (inner)
        return layers > 1 ? kInnerTwo : kInnerOne;
    // Any count above 1 selects the two-layer text, and 0 gives the one-layer text; unlike
    // EnvSkyMaterialData, nothing is asserted here.
    return layers > 1 ? kOuterTwo : kOuterOne;
}
