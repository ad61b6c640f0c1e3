// The ground-cover clusters' material data (see ZnClusterMaterial.h).
#include "Engine/Map/Zones/ZnClusterMaterial.h"

#include "Engine/Gr/GrHazeGlsl.h"
#include "Engine/Gr/GrMatWriter.h"

#include <string>

namespace {

// The merged cluster vertex: position, normal and three coordinate pairs
// (the atlas, the piece's position, the height weight), at the locations
// of their order in the vertex.
const char kVertexHead[] =
    "#version 300 es\n"
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 2) in vec2 a_texcoord0;\n"
    "layout(location = 3) in vec2 a_texcoord1;\n"
    "layout(location = 4) in vec2 a_texcoord2;\n"
    "uniform vec4 grViewProj[4];\n"
    "uniform vec4 grWorldView[4];\n"
    "uniform vec4 grWorld[4];\n"
    "uniform vec4 grHazeHeight;\n"
    "uniform vec4 grHazeParams;\n"
    "uniform vec4 znAfs;\n"
    "uniform vec4 znLightOrigin;\n"
    "out vec2 v_light;\n"
    "out vec2 v_atlas;\n"
    "out float v_fogAmount;\n"
    "void main() {\n"
    "    vec4 p = vec4(a_position, 1.0);\n"
    "    vec3 world = (p * mat4(grWorld[0], grWorld[1], grWorld[2], grWorld[3])).xyz;\n";

const char kVertexSway[] =
    "    vec2 s = sin(znAfs.y * a_texcoord1 + znAfs.w);\n"
    "    vec3 placed = world + a_texcoord2.y * vec3(znAfs.x * s, 0.0);\n";

const char kVertexStill[] = "    vec3 placed = world;\n";

const char kVertexTail[] =
    "    gl_Position = vec4(placed, 1.0) * mat4(grViewProj[0], grViewProj[1], grViewProj[2], grViewProj[3]);\n"
    "    v_light = vec2(world.x - znLightOrigin.x, znLightOrigin.y - world.y) * znLightOrigin.z;\n"
    "    v_atlas = a_texcoord0;\n"
    "    float depth = (p * mat4(grWorldView[0], grWorldView[1], grWorldView[2], grWorldView[3])).z;\n"
    GR_HAZE_GLSL_FOG_AMOUNT
    "}\n";

// Drawn as one + inverse source alpha: the colour leaves premultiplied.
// The texels the atlas leaves out are discarded before the light texture
// is read; the light is the one colour between the two the light texture
// chooses (c x mix(D, A, t) is mix(c x D, c x A, t)), and the haze one mix:
// what a software rasteriser does for every pixel of every blade is kept
// to two reads and a few operations.
const char kFragment[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform sampler2D s_tex1;\n"
    "uniform vec4 grModelColor;\n"
    "uniform vec4 lightAmbient;\n"
    "uniform vec4 lightDiffusePlusAmbient;\n"
    "uniform vec4 grHazeColor;\n"
    "in vec2 v_light;\n"
    "in vec2 v_atlas;\n"
    "in float v_fogAmount;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 atlas = texture(s_tex1, v_atlas);\n"
    "    if (atlas.a < 0.5)\n"
    "        discard;\n"
    "    vec4 c = atlas * grModelColor;\n"
    "    float dark = texture(s_tex0, v_light).a;\n"
    "    vec3 lit = c.rgb * mix(lightDiffusePlusAmbient.rgb, lightAmbient.rgb, dark);\n"
    "    fragColor = vec4(mix(grHazeColor.rgb, lit, v_fogAmount) * c.a, c.a);\n"
    "}\n";

const std::string& VertexText(bool sway) {
    static const std::string s_text[2] = {std::string(kVertexHead) + kVertexStill + kVertexTail,
                                          std::string(kVertexHead) + kVertexSway + kVertexTail};
    return s_text[sway ? 1 : 0];
}

std::vector<uint8_t> Build(bool sway) {
    GrMatOnePass m;
    m.textures = 2;
    // The light texture and the atlas, both clamped (the atlas's cells lie
    // side by side) and filtered; the atlas has no mip levels.
    const uint32_t clamped[5] = {3, 3, 2, 2, 0};
    for (uint32_t t = 0; t < 2; ++t)
        for (uint32_t k = 0; k < 5; ++k)
            m.samplers[t][k] = clamped[k];
    m.vertex = VertexText(sway).c_str();
    m.vertexConstants = {{"grViewProj", 4},   {"grWorldView", 4},  {"grWorld", 4},
                         {"grHazeHeight", 1}, {"grHazeParams", 1}, {ZN_CONST_SWAY, 1},
                         {ZN_CONST_LIGHT_ORIGIN, 1}};
    m.pixel = kFragment;
    m.pixelConstants = {{"grModelColor", 1}, {"lightAmbient", 1}, {"lightDiffusePlusAmbient", 1}, {"grHazeColor", 1}};
    m.blended = true;
    m.depthWritten = true;
    // Sort index 8, group 11: drawn back to front after the opaque scene,
    // as the one-layer atlas material is, so the blades' soft edges blend
    // over the ground beneath them.
    m.sortGroup = 8;
    return GrMatWriteOnePass(m);
}

}  // namespace

const std::vector<uint8_t>& ZnClusterMaterialData(bool sway) {
    static const std::vector<uint8_t> s_data[2] = {Build(false), Build(true)};
    return s_data[sway ? 1 : 0];
}
