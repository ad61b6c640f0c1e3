// The water's built-in material data (see MapWaterMaterial.h).
//
// The vertex program places the disc, and computes what the texture stages
// of the water's model would: the pattern's and the perturbation's
// coordinates from the world position (offset + scale x world x, y), the
// reflection's from the screen position upside down (the mirrored camera
// keeps the up direction, so the target holds the mirrored scene upside
// down against the screen; mapped to the target's 0..1 before the
// division, which is linear in the clip position, so a pixel only divides),
// the Fresnel ramp's from the height
// component of the unit vector from the eye to the vertex, and the fog
// amount from the height and view-depth haze. The pixel program perturbs
// the reflection's and the pattern's lookups by the bump map, takes the
// ramp's alpha for the reflection's weight and lays the pattern over it:
//   reflection' = reflection x absorption, weight r = ramp x absorption.a
//   colour = pattern.a x pattern + (1 - pattern.a) x r x reflection'
//   a = (1 - pattern.a) x (1 - r)        (what still shows of the scene)
// then fogged: colour = f x colour + (1 - f) x fog colour, alpha 1 - a x f,
// blended as one + inverse source alpha over what lies beneath.
// A water without a pattern texture of its own gets programs that take the
// built-in texture's one colour in place of its lookup.
//
// Techniques 1 and 2 compute the picture of their two blended passes in
// one: the reflection times the colour texture (the absorption colour,
// whose alpha is the reflection's weight r) under the pattern; technique 1
// brightens or darkens the pattern by its noise layer (twice the layer's
// colour), technique 2 perturbs the reflection's and the pattern's lookups
// by the bump map. Neither has the Fresnel ramp.
#include "Engine/Map/MapWaterMaterial.h"

#include "Engine/Gr/GrMatData.h"
#include "Engine/Gr/GrHazeGlsl.h"
#include "Engine/Gr/GrMatWriter.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

const char* const kConstNames[MAP_WATER_CONSTS] = {
    "waterAbsorption", "waterFresnel", "waterPattern", "waterSpecularColor",
    "waterStage0",     "waterStage2",  "waterOrigin",
};

const char kVertex[] =
    "#version 300 es\n"
    "layout(location = 0) in vec3 a_position;\n"
    "uniform vec4 grWorldViewProj[4];\n"
    "uniform vec4 grWorldView[4];\n"
    "uniform vec4 grWorld[4];\n"
    "uniform vec4 grHazeHeight;\n"
    "uniform vec4 grHazeParams;\n"
    "uniform vec4 waterFresnel;\n"
    "uniform vec4 waterStage0;\n"
    "uniform vec4 waterStage2;\n"
    "uniform vec4 waterOrigin;\n"
    "out vec2 v_pattern;\n"
    "out vec2 v_perturb;\n"
    "out vec4 v_screen;\n"
    "out vec2 v_ramp;\n"
    "out float v_fogAmount;\n"
    "void main() {\n"
    "    vec4 p = vec4(a_position, 1.0);\n"
    "    vec4 clip = p * mat4(grWorldViewProj[0], grWorldViewProj[1], grWorldViewProj[2], grWorldViewProj[3]);\n"
    "    gl_Position = clip;\n"
    "    vec3 world = (p * mat4(grWorld[0], grWorld[1], grWorld[2], grWorld[3])).xyz;\n"
    "    vec2 ground = world.xy + waterOrigin.xy;\n"
    "    v_pattern = waterStage0.xy + waterStage0.z * ground;\n"
    "    v_perturb = waterStage2.xy + waterStage2.z * ground;\n"
    "    v_screen = vec4(0.5 * (clip.w + clip.x), 0.5 * (clip.w - clip.y), 0.0, clip.w);\n"
    "    vec3 toVertex = vec3(world.xy, world.z - waterOrigin.z);\n"
    "    float l = length(toVertex);\n"
    "    float down = l > 0.0 ? toVertex.z / l : 1.0;\n"
    "    v_ramp = vec2(down * waterFresnel.x, 0.5);\n"
    "    float depth = (p * mat4(grWorldView[0], grWorldView[1], grWorldView[2], grWorldView[3])).z;\n"
    GR_HAZE_GLSL_FOG_AMOUNT
    "}\n";

const char kFragment[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform sampler2D s_tex1;\n"
    "uniform sampler2D s_tex2;\n"
    "uniform sampler2D s_tex3;\n"
    "uniform vec4 waterAbsorption;\n"
    "uniform vec4 waterPattern;\n"
    "uniform vec4 waterStage2;\n"
    "uniform vec4 grHazeColor;\n"
    "in vec2 v_pattern;\n"
    "in vec2 v_perturb;\n"
    "in vec4 v_screen;\n"
    "in vec2 v_ramp;\n"
    "in float v_fogAmount;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec2 d = texture(s_tex0, v_perturb).xy * waterStage2.w;\n"
    "    vec2 screen = v_screen.xy / v_screen.w;\n"
    "    vec3 reflection = texture(s_tex1, clamp(screen + d, 0.0, 1.0)).rgb * waterAbsorption.rgb;\n"
    "    float r = texture(s_tex2, v_ramp).a * waterAbsorption.a;\n"
    "    vec4 pattern = texture(s_tex3, v_pattern + d) * waterPattern;\n"
    "    vec3 color = pattern.a * pattern.rgb + (1.0 - pattern.a) * r * reflection;\n"
    "    float a = (1.0 - pattern.a) * (1.0 - r);\n"
    "    float f = v_fogAmount;\n"
    "    fragColor = vec4(f * color + (1.0 - f) * grHazeColor.rgb, 1.0 - a * f);\n"
    "}\n";

// Technique 0: the pattern alone, over what lies beneath by its alpha.
const char kPatternFragment[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform vec4 waterPattern;\n"
    "uniform vec4 grHazeColor;\n"
    "in vec2 v_pattern;\n"
    "in vec2 v_perturb;\n"
    "in vec4 v_screen;\n"
    "in vec2 v_ramp;\n"
    "in float v_fogAmount;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 pattern = texture(s_tex0, v_pattern) * waterPattern;\n"
    "    float f = v_fogAmount;\n"
    "    vec3 color = f * pattern.rgb * pattern.a + (1.0 - f) * grHazeColor.rgb;\n"
    "    fragColor = vec4(color, 1.0 - (1.0 - pattern.a) * f);\n"
    "}\n";

// Technique 1: the reflection and a noise layer over the pattern.
const char kNoiseFragment[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform sampler2D s_tex1;\n"
    "uniform sampler2D s_tex2;\n"
    "uniform sampler2D s_tex3;\n"
    "uniform vec4 waterPattern;\n"
    "uniform vec4 grHazeColor;\n"
    "in vec2 v_pattern;\n"
    "in vec2 v_perturb;\n"
    "in vec4 v_screen;\n"
    "in vec2 v_ramp;\n"
    "in float v_fogAmount;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec2 screen = v_screen.xy / v_screen.w;\n"
    "    vec4 absorption = texture(s_tex1, vec2(0.5));\n"
    "    vec3 reflection = texture(s_tex0, clamp(screen, 0.0, 1.0)).rgb * absorption.rgb;\n"
    "    float r = absorption.a;\n"
    "    vec4 pattern = texture(s_tex2, v_pattern) * waterPattern;\n"
    "    pattern.rgb = min(pattern.rgb * 2.0 * texture(s_tex3, v_perturb).rgb, 1.0);\n"
    "    vec3 color = pattern.a * pattern.rgb + (1.0 - pattern.a) * r * reflection;\n"
    "    float a = (1.0 - pattern.a) * (1.0 - r);\n"
    "    float f = v_fogAmount;\n"
    "    fragColor = vec4(f * color + (1.0 - f) * grHazeColor.rgb, 1.0 - a * f);\n"
    "}\n";

// Technique 2: the reflection and the pattern perturbed by the bump map.
const char kBumpFragment[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform sampler2D s_tex1;\n"
    "uniform sampler2D s_tex2;\n"
    "uniform sampler2D s_tex3;\n"
    "uniform vec4 waterPattern;\n"
    "uniform vec4 waterStage2;\n"
    "uniform vec4 grHazeColor;\n"
    "in vec2 v_pattern;\n"
    "in vec2 v_perturb;\n"
    "in vec4 v_screen;\n"
    "in vec2 v_ramp;\n"
    "in float v_fogAmount;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec2 d = texture(s_tex0, v_perturb).xy * waterStage2.w;\n"
    "    vec2 screen = v_screen.xy / v_screen.w;\n"
    "    vec4 absorption = texture(s_tex2, vec2(0.5));\n"
    "    vec3 reflection = texture(s_tex1, clamp(screen + d, 0.0, 1.0)).rgb * absorption.rgb;\n"
    "    float r = absorption.a;\n"
    "    vec4 pattern = texture(s_tex3, v_pattern + d) * waterPattern;\n"
    "    vec3 color = pattern.a * pattern.rgb + (1.0 - pattern.a) * r * reflection;\n"
    "    float a = (1.0 - pattern.a) * (1.0 - r);\n"
    "    float f = v_fogAmount;\n"
    "    fragColor = vec4(f * color + (1.0 - f) * grHazeColor.rgb, 1.0 - a * f);\n"
    "}\n";


// What one kind of material data holds: its pixel program, the constants
// that reads, and its textures' sampler states (addressing u, v: 1 wrap, 3
// clamp; filters min, mag, mip).
struct Kind {
    const char* fragment;
    const char* patternLookup;  // the program's sampling of the pattern texture
    GrMatShaderConstants constants;
    uint32_t textures;
    uint32_t samplers[4][5];
};

// The bump map, the pattern and the noise repeat with their mip levels;
// the reflection, the ramp and the solid colour are clamped.
constexpr uint32_t kWrap[5] = {1, 1, 2, 2, 2}, kClamp[5] = {3, 3, 2, 2, 0};

Kind KindOf(uint32_t technique) {
    const auto samplers = [](Kind* k, std::initializer_list<const uint32_t*> list) {
        uint32_t i = 0;
        for (const uint32_t* v : list)
            std::copy(v, v + 5, k->samplers[i++]);
        k->textures = i;
    };
    Kind k{};
    switch (technique) {
    case 0:
        k.fragment = kPatternFragment;
        k.patternLookup = "texture(s_tex0, v_pattern)";
        k.constants = {{kConstNames[MAP_WATER_CONST_PATTERN], 1}, {"grHazeColor", 1}};
        samplers(&k, {kWrap});
        break;
    case 1:  // reflection, colour, pattern, noise layer
        k.fragment = kNoiseFragment;
        k.patternLookup = "texture(s_tex2, v_pattern)";
        k.constants = {{kConstNames[MAP_WATER_CONST_PATTERN], 1}, {"grHazeColor", 1}};
        samplers(&k, {kClamp, kClamp, kWrap, kWrap});
        break;
    case 2:  // perturbation, reflection, colour, pattern
        k.fragment = kBumpFragment;
        k.patternLookup = "texture(s_tex3, v_pattern + d)";
        k.constants = {{kConstNames[MAP_WATER_CONST_PATTERN], 1},
                       {kConstNames[MAP_WATER_CONST_STAGE2], 1},
                       {"grHazeColor", 1}};
        samplers(&k, {kWrap, kClamp, kClamp, kWrap});
        break;
    default:  // perturbation, reflection, Fresnel ramp, pattern
        k.fragment = kFragment;
        k.patternLookup = "texture(s_tex3, v_pattern + d)";
        k.constants = {{kConstNames[MAP_WATER_CONST_ABSORPTION], 1},
                       {kConstNames[MAP_WATER_CONST_PATTERN], 1},
                       {kConstNames[MAP_WATER_CONST_STAGE2], 1},
                       {"grHazeColor", 1}};
        samplers(&k, {kWrap, kClamp, kClamp, kWrap});
        break;
    }
    return k;
}

// The pixel program of a technique; with noPattern its pattern lookup is
// the colour every texel of the built-in pattern texture holds.
std::string FragmentText(uint32_t technique, bool noPattern) {
    const Kind kind = KindOf(technique);
    std::string text = kind.fragment;
    if (!noPattern)
        return text;
    const size_t at = text.find(kind.patternLookup);
    ASSERT(at != std::string::npos);
    const auto channel = [](uint32_t shift) { return std::to_string(float((MAP_WATER_NO_PATTERN_ARGB >> shift) & 0xFF) / 255.0f); };
    text.replace(at, strlen(kind.patternLookup),
                 "vec4(" + channel(16) + ", " + channel(8) + ", " + channel(0) + ", " + channel(24) + ")");
    return text;
}

const std::string& FragmentTextOf(uint32_t technique, bool noPattern) {
    static const std::string s_text[2][4] = {
        {FragmentText(0, false), FragmentText(1, false), FragmentText(2, false), FragmentText(3, false)},
        {FragmentText(0, true), FragmentText(1, true), FragmentText(2, true), FragmentText(3, true)}};
    return s_text[noPattern ? 1 : 0][technique < 4 ? technique : 3];
}

std::vector<uint8_t> Build(uint32_t technique, bool noPattern) {
    const Kind kind = KindOf(technique);
    GrMatOnePass m;
    m.textures = kind.textures;
    std::copy(&kind.samplers[0][0], &kind.samplers[0][0] + 20, &m.samplers[0][0]);
    m.vertex = kVertex;
    m.vertexConstants = {{"grWorldViewProj", 4},
                         {"grWorldView", 4},
                         {"grWorld", 4},
                         {"grHazeHeight", 1},
                         {"grHazeParams", 1},
                         {kConstNames[MAP_WATER_CONST_FRESNEL], 1},
                         {kConstNames[MAP_WATER_CONST_STAGE0], 1},
                         {kConstNames[MAP_WATER_CONST_STAGE2], 1},
                         {kConstNames[MAP_WATER_CONST_ORIGIN], 1}};
    m.pixel = FragmentTextOf(technique, noPattern).c_str();
    m.pixelConstants = kind.constants;
    m.blended = true;  // over the scene beneath
    m.sortGroup = 5;
    return GrMatWriteOnePass(m);
}

}  // namespace

const char* MapWaterConstName(uint32_t which) {
    ASSERT(which < MAP_WATER_CONSTS);
    return kConstNames[which];
}

const std::vector<uint8_t>& MapWaterMaterialData(uint32_t technique, bool noPattern) {
    ASSERT(technique < 5);
    static const std::vector<uint8_t> s_data[2][4] = {{Build(0, false), Build(1, false), Build(2, false), Build(3, false)},
                                                      {Build(0, true), Build(1, true), Build(2, true), Build(3, true)}};
    return s_data[noPattern ? 1 : 0][technique < 4 ? technique : 3];
}

const char* MapWaterVertexText() {
    return kVertex;
}

const char* MapWaterFragmentTextOf(uint32_t technique, bool noPattern) {
    return FragmentTextOf(technique, noPattern).c_str();
}
