// The post-processing pass materials (see PostProcPasses.h).
#include "Engine/Services/PostProc/PostProcPasses.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Engine/Gr/GrMatData.h"
#include "Engine/Gr/GrMatWriter.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// Every pass: the quad's corners 0..1 become the whole target, and the
// texture coordinate is the corner itself.
const char kVertex[] =
    "#version 300 es\n"
    "layout(location = 0) in vec3 a_position;\n"
    "out vec2 v_uv;\n"
    "void main() {\n"
    "    v_uv = a_position.xy;\n"
    "    gl_Position = vec4(a_position.xy * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

#define HEAD                      \
    "#version 300 es\n"           \
    "precision highp float;\n"    \
    "in vec2 v_uv;\n"             \
    "out vec4 fragColor;\n"       \
    "uniform sampler2D s_tex0;\n"

#define LUMA "const vec3 kLuma = vec3(0.299, 0.587, 0.114);\n"

// A source of the target's size is read texel for texel: the same values
// as a filtered read at the texel's centre, at a fraction of the software
// rasteriser's cost. Where nothing else reads it, through a point sampler
// at the fragment's texel centre (POINT0): the rasteriser's 8-bit sampling
// path takes a point read, while every texelFetch goes through its general
// floating-point one. FXAA, which also takes filtered reads of the frame,
// fetches its texels.
#define POINT0 "texture(s_tex0, v_uv)"

const char kCopy[] = HEAD
    "void main() { fragColor = vec4(" POINT0 ".rgb, 1.0); }\n";

// Multiplied into the target (the blend takes source colour x target).
const char kTransfer[] = HEAD
    "uniform vec4 TransferAmount;\n"
    "void main() {\n"
    "    fragColor = vec4(mix(vec3(1.0), texture(s_tex0, v_uv).rgb, TransferAmount.x), 1.0);\n"
    "}\n";

// The bright parts of the frame (luma above one half) that the bloom
// spreads: into a quarter-size target, four bilinear taps covering the
// 4 x 4 source texels.
const char kDownsample[] = HEAD LUMA
    "uniform vec4 ScreenDimsInv;\n"
    "void main() {\n"
    "    vec2 d = ScreenDimsInv.xy;\n"
    "    vec3 c = texture(s_tex0, v_uv + vec2(-d.x, -d.y)).rgb + texture(s_tex0, v_uv + vec2(d.x, -d.y)).rgb +\n"
    "             texture(s_tex0, v_uv + vec2(-d.x, d.y)).rgb + texture(s_tex0, v_uv + vec2(d.x, d.y)).rgb;\n"
    "    c *= 0.25;\n"
    "    float l = dot(c, kLuma);\n"
    "    fragColor = vec4(c * (max(l - 0.5, 0.0) / max(l, 1e-4)), 1.0);\n"
    "}\n";

// Nine-tap Gaussian along one axis (weights 0.227027, 0.194595, 0.121622,
// 0.054054, 0.016216 from the centre out); BlurParams.w widens the taps.
// Each pair of neighbouring outer taps is one filtered read between them,
// placed by their weights (1.384615 and 3.230769 tap steps out, weights
// 0.316217 and 0.070270): where both taps of a pair fall within one texel
// interval (taps a whole or half a texel apart, as every caller sets them)
// the filtered read is the pair's weighted sum itself, so five reads give
// the nine-tap result.
#define BLUR(AXIS)                                                                 \
    HEAD                                                                          \
    "uniform vec4 BlurParams;\n"                                                  \
    "void main() {\n"                                                             \
    "    vec2 step = " AXIS " * BlurParams.w;\n"                                  \
    "    vec2 near = step * 1.384615, far = step * 3.230769;\n"                   \
    "    vec3 c = texture(s_tex0, v_uv).rgb * 0.227027;\n"                        \
    "    c += (texture(s_tex0, v_uv + near).rgb + texture(s_tex0, v_uv - near).rgb) * 0.316217;\n" \
    "    c += (texture(s_tex0, v_uv + far).rgb + texture(s_tex0, v_uv - far).rgb) * 0.070270;\n"   \
    "    fragColor = vec4(c, 1.0);\n"                                             \
    "}\n"
const char kBlurFirst[] = BLUR("vec2(BlurParams.x, 0.0)");
const char kBlurSecond[] = BLUR("vec2(0.0, BlurParams.y)");

// The previous frame over the new one: alpha is the blur amount; the factor
// lifts the old frame's contrast.
const char kMotionBlur[] = HEAD
    "uniform vec4 MotionBlur;\n"
    "void main() {\n"
    "    vec3 c = " POINT0 ".rgb;\n"
    "    fragColor = vec4(clamp(c * MotionBlur.y + vec3(MotionBlur.x) * c, 0.0, 1.0), MotionBlur.w);\n"
    "}\n";

// With a factor of 1 the contrast term is the frame itself (c x 1 + 0 x c),
// within 0..1 already.
const char kMotionBlurPlain[] = HEAD
    "uniform vec4 MotionBlur;\n"
    "void main() { fragColor = vec4(" POINT0 ".rgb, MotionBlur.w); }\n";

// The pyramid reads the region ScreenViewport names (its width fraction in
// z, its height fraction as 1 - y) of the source and fills the viewport.
// Reads stay half a texel inside the region: the texels beyond it hold
// whatever the surface last held (with ambient occlusion the surfaces'
// white occlusion), which a filtered read at the region's edge would blend
// into the bloom's top and right edges.
#define REGION                                                                             \
    "    vec2 region = vec2(ScreenViewport.z, 1.0 - ScreenViewport.y);\n"                  \
    "    vec2 inset = ScreenDimsInv.xy * 0.5;\n"                                          \
    "    vec2 uv = v_uv * region;\n"
#define INSIDE(UV) "clamp(" UV ", inset, region - inset)"
// Going down, each target pixel's centre falls on the corner of a 2 x 2
// block of source texels: one filtered read averages the block.
const char kPyramidDownFirst[] = HEAD LUMA
    "uniform vec4 ScreenViewport;\n"
    "uniform vec4 ScreenDimsInv;\n"
    "void main() {\n" REGION
    "    vec3 c = texture(s_tex0, " INSIDE("uv") ").rgb;\n"
    "    float l = dot(c, kLuma);\n"
    "    fragColor = vec4(c * (max(l - 0.5, 0.0) / max(l, 1e-4)), 1.0);\n"
    "}\n";
// The first step and one or two more at once, where each step halves the
// region exactly (even sizes): a pixel of the k-th step covers 2^k x 2^k
// frame texels, and its value is the mean of the first step's values over
// it, each a filtered read at the corner of a 2 x 2 block with the bright
// part taken, as the steps one by one would give (but rounded to 8 bits
// once instead of at every step). On a software rasteriser each pass costs
// a round of every thread's start and wait; the reads are the same number.
#define PYRAMID_DOWN_FIRST_MERGED(N)                                                          \
    HEAD LUMA                                                                                 \
    "uniform vec4 ScreenViewport;\n"                                                          \
    "uniform vec4 ScreenDimsInv;\n"                                                           \
    "const int N = " N ";\n"                                                                  \
    "void main() {\n" REGION                                                                  \
    "    vec3 sum = vec3(0.0);\n"                                                             \
    "    for (int y = 0; y < N; ++y) {\n"                                                     \
    "        for (int x = 0; x < N; ++x) {\n"                                                 \
    "            vec2 at = uv + vec2(float(2 * x + 1 - N), float(2 * y + 1 - N)) * ScreenDimsInv.xy;\n" \
    "            vec3 c = texture(s_tex0, " INSIDE("at") ").rgb;\n"                             \
    "            float l = dot(c, kLuma);\n"                                                  \
    "            sum += c * (max(l - 0.5, 0.0) / max(l, 1e-4));\n"                           \
    "        }\n"                                                                             \
    "    }\n"                                                                                 \
    "    fragColor = vec4(sum * (1.0 / float(N * N)), 1.0);\n"                                \
    "}\n"
const char kPyramidDownFirst2[] = PYRAMID_DOWN_FIRST_MERGED("2");
const char kPyramidDownFirst3[] = PYRAMID_DOWN_FIRST_MERGED("4");
const char kPyramidDown[] = HEAD
    "uniform vec4 ScreenViewport;\n"
    "uniform vec4 ScreenDimsInv;\n"
    "void main() {\n" REGION
    "    fragColor = vec4(texture(s_tex0, " INSIDE("uv") ").rgb, 1.0);\n"
    "}\n";
// The 3 x 3 tent (1 2 1 by 1 2 1, over 16) as four bilinear taps half a
// texel off the centre: each averages a 2 x 2 block, and the four blocks
// overlap into the tent's weights.
const char kPyramidUp[] = HEAD
    "uniform vec4 ScreenViewport;\n"
    "uniform vec4 ScreenDimsInv;\n"
    "void main() {\n" REGION
    "    vec2 d = ScreenDimsInv.xy * 0.5;\n"
    "    vec3 c = texture(s_tex0, " INSIDE("uv - d") ").rgb + texture(s_tex0, " INSIDE("uv + d") ").rgb +\n"
    "             texture(s_tex0, " INSIDE("uv + vec2(d.x, -d.y)") ").rgb +\n"
    "             texture(s_tex0, " INSIDE("uv + vec2(-d.x, d.y)") ").rgb;\n"
    "    fragColor = vec4(c * 0.25, 1.0);\n"
    "}\n";

// The frame (texture 0) with the blurred bloom (texture 1) added.
#define BLOOM_HEAD HEAD LUMA \
    "uniform sampler2D s_tex1;\n" \
    "uniform vec4 BloomAmount;\n"
#define GRADE_HEAD BLOOM_HEAD \
    "uniform vec4 PostProcSaturation;\n"
#define TINT_HEAD GRADE_HEAD \
    "uniform vec4 PostProcTintColor;\n" \
    "uniform vec4 PostProcTintColorComp;\n"
#define SATURATE "    c = mix(vec3(dot(c, kLuma)), c, PostProcSaturation.x);\n"
#define TINT "    c *= vec3(1.0) - PostProcTintColorComp.rgb * PostProcTintColorComp.w;\n"

const char kBloom[] = BLOOM_HEAD
    "void main() {\n"
    "    vec3 c = " POINT0 ".rgb + texture(s_tex1, v_uv).rgb * BloomAmount.x;\n"
    "    fragColor = vec4(c, 1.0);\n"
    "}\n";
// Added in proportion to what the frame leaves below white, so bright
// parts do not burn out.
const char kBloomAddSmooth[] = BLOOM_HEAD
    "void main() {\n"
    "    vec3 f = " POINT0 ".rgb;\n"
    "    vec3 c = f + texture(s_tex1, v_uv).rgb * BloomAmount.x * (vec3(1.0) - f);\n"
    "    fragColor = vec4(c, 1.0);\n"
    "}\n";
const char kBloomSaturation[] = GRADE_HEAD
    "void main() {\n"
    "    vec3 c = " POINT0 ".rgb + texture(s_tex1, v_uv).rgb * BloomAmount.x;\n" SATURATE
    "    fragColor = vec4(c, 1.0);\n"
    "}\n";
const char kBloomTint[] = TINT_HEAD
    "void main() {\n"
    "    vec3 c = " POINT0 ".rgb + texture(s_tex1, v_uv).rgb * BloomAmount.x;\n" SATURATE TINT
    "    fragColor = vec4(c, 1.0);\n"
    "}\n";
// The frame read through a moving wave: amplitude (x), frequency (y) and
// time (z) of DistortAFT.
const char kDistortion[] = TINT_HEAD
    "uniform vec4 DistortAFT;\n"
    "void main() {\n"
    "    vec2 wave = vec2(sin(v_uv.y * DistortAFT.y + DistortAFT.z), cos(v_uv.x * DistortAFT.y + DistortAFT.z));\n"
    "    vec2 uv = clamp(v_uv + wave * DistortAFT.x * 0.01, 0.0, 1.0);\n"
    "    vec3 c = texture(s_tex0, uv).rgb + texture(s_tex1, uv).rgb * BloomAmount.x;\n" SATURATE TINT
    "    fragColor = vec4(c, 1.0);\n"
    "}\n";

// FXAA on the frame (texture 0): the luma of the four diagonal neighbours
// (the green channel stands for luma, as the public algorithm allows: the
// software rasteriser then unpacks one channel of each neighbour instead of
// three, about a fifth of the luma test's cost) gives the edge direction, and the pixel becomes the mean of two filtered
// reads a sixth of the (at most 8-texel) direction either side of it. Where
// the local contrast is below the edge threshold (an eighth of the
// brightest luma, at least 1/32) the pixel is no edge and stays as it is.
// (Only the two-tap blend of the public algorithm: its second, wider
// four-tap blend, kept when it stays inside the local luma range, smooths
// long shallow edges a little further but costs two more dependent reads,
// and on the software rasteriser every pixel pays for every read a branch
// skips. Written as a function that returns early: there the taps cost
// less than when both results are worked out and one is picked.)
#define FXAA_FN                                                                                        \
    "uniform vec4 ScreenDimsInv;\n"                                                                    \
    "vec3 Fxaa() {\n"                                                                                  \
    "    ivec2 at = ivec2(gl_FragCoord.xy), last = textureSize(s_tex0, 0) - 1;\n"                      \
    "    vec3 m = texelFetch(s_tex0, at, 0).rgb;\n"                                                    \
    "    float lNw = texelFetch(s_tex0, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).g;\n" \
    "    float lNe = texelFetch(s_tex0, clamp(at + ivec2(1, -1), ivec2(0), last), 0).g;\n"  \
    "    float lSw = texelFetch(s_tex0, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).g;\n"  \
    "    float lSe = texelFetch(s_tex0, clamp(at + ivec2(1, 1), ivec2(0), last), 0).g;\n"   \
    "    float lM = m.g;\n"                                                                  \
    "    float lMin = min(lM, min(min(lNw, lNe), min(lSw, lSe)));\n"                                   \
    "    float lMax = max(lM, max(max(lNw, lNe), max(lSw, lSe)));\n"                                   \
    "    if (lMax - lMin < max(1.0 / 32.0, lMax * 0.125)) return m;\n"                                 \
    "    vec2 dir = vec2((lSw + lSe) - (lNw + lNe), (lNw + lSw) - (lNe + lSe));\n"                     \
    "    float reduce = max((lNw + lNe + lSw + lSe) * (0.25 * 0.125), 1.0 / 128.0);\n"                 \
    "    float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);\n"                               \
    "    dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * ScreenDimsInv.xy * (1.0 / 6.0);\n"         \
    "    return 0.5 * (texture(s_tex0, v_uv - dir).rgb + texture(s_tex0, v_uv + dir).rgb);\n"          \
    "}\n"
const char kFxaa[] = HEAD LUMA FXAA_FN
    "void main() { fragColor = vec4(Fxaa(), 1.0); }\n";

// The combines with FXAA in the same pass: the frame is smoothed as it is
// read and the bloom and grading follow (the bloom is blurred, and the
// grading mixes each pixel on its own, so smoothing first gives the same
// picture without a pass of its own).
const char kFxaaBloom[] = BLOOM_HEAD FXAA_FN
    "void main() {\n"
    "    vec3 c = Fxaa() + texture(s_tex1, v_uv).rgb * BloomAmount.x;\n"
    "    fragColor = vec4(c, 1.0);\n"
    "}\n";
const char kFxaaBloomAddSmooth[] = BLOOM_HEAD FXAA_FN
    "void main() {\n"
    "    vec3 f = Fxaa();\n"
    "    vec3 c = f + texture(s_tex1, v_uv).rgb * BloomAmount.x * (vec3(1.0) - f);\n"
    "    fragColor = vec4(c, 1.0);\n"
    "}\n";
const char kFxaaBloomSaturation[] = GRADE_HEAD FXAA_FN
    "void main() {\n"
    "    vec3 c = Fxaa() + texture(s_tex1, v_uv).rgb * BloomAmount.x;\n" SATURATE
    "    fragColor = vec4(c, 1.0);\n"
    "}\n";
const char kFxaaBloomTint[] = TINT_HEAD FXAA_FN
    "void main() {\n"
    "    vec3 c = Fxaa() + texture(s_tex1, v_uv).rgb * BloomAmount.x;\n" SATURATE TINT
    "    fragColor = vec4(c, 1.0);\n"
    "}\n";

// Ambient occlusion from the scene's depth (texture 0, read without
// filtering): each pixel's view-space position comes back through the
// inverse projection (ProjInv0..3, rows of a row-vector matrix), its normal
// from the neighbouring positions. Twelve samples on a spiral within the
// world radius SsaoParams.x (projected with ProjScale) occlude by how far
// they rise above the surface past the angle bias SsaoParams.y, fading with
// distance; SsaoParams.z scales the darkening. The sampling pattern turns
// per pixel; the blur that follows evens it out.
// (The depth sampler is high precision: a lower one rounds depths near the
// far plane into bands.)
const char kAmbientOcclusion[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp sampler2D;\n"
    "in vec2 v_uv;\n"
    "out vec4 fragColor;\n"
    "uniform sampler2D s_tex0;\n"
    "uniform vec4 SsaoParams;\n"
    "uniform vec4 ScreenDimsInv;\n"
    "uniform vec4 ProjInv0;\n"
    "uniform vec4 ProjInv1;\n"
    "uniform vec4 ProjInv2;\n"
    "uniform vec4 ProjInv3;\n"
    "uniform vec4 ProjScale;\n"
    "vec3 ViewAt(vec2 uv, float d) {\n"
    "    vec2 ndc = uv * 2.0 - 1.0;\n"
    "    vec4 p = ProjInv0 * ndc.x + ProjInv1 * ndc.y + ProjInv2 * d + ProjInv3;\n"
    "    return p.xyz / (abs(p.w) > 1e-6 ? p.w : 1e-6);\n"
    "}\n"
    "void main() {\n"
    "    float d = texture(s_tex0, v_uv).r;\n"
    "    vec3 p = ViewAt(v_uv, d);\n"
    "    vec3 n = cross(dFdx(p), dFdy(p));\n"
    "    n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 0.0, -1.0);\n"
    "    if (dot(n, p) > 0.0) n = -n;\n"
    "    if (d >= 0.99999) { fragColor = vec4(1.0); return; }\n"
    "    vec2 reach = min(SsaoParams.x * 0.5 * abs(ProjScale.xy) / max(abs(p.z), 1e-3), vec2(0.1));\n"
    "    float bias = sin(SsaoParams.y);\n"
    "    float turn = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;\n"
    "    float sum = 0.0;\n"
    "    for (int i = 0; i < 12; ++i) {\n"
    "        float a = turn + float(i) * 2.3999632;\n"
    "        vec2 uv = clamp(v_uv + vec2(cos(a), sin(a)) * reach * ((float(i) + 0.5) / 12.0), 0.0, 1.0);\n"
    "        float ds = texture(s_tex0, uv).r;\n"
    "        if (ds >= 0.99999) continue;\n"
    "        vec3 v = ViewAt(uv, ds) - p;\n"
    "        float l = length(v);\n"
    "        if (l < 1e-4) continue;\n"
    "        sum += max(dot(v / l, n) - bias, 0.0) * clamp(1.0 - l / SsaoParams.x, 0.0, 1.0);\n"
    "    }\n"
    "    float ao = clamp(1.0 - SsaoParams.z * sum * (2.0 / 12.0), 0.0, 1.0);\n"
    "    fragColor = vec4(vec3(ao), 1.0);\n"
    "}\n";

struct PassInfo {
    const char* text;
    uint32_t textures;
    std::array<const char*, 8> constants;
    uint32_t blend;  // 0 none, 1 multiply into the target, 2 alpha over the target
    uint32_t point = 0;  // bit i: source i read without filtering (depth, same-size reads)
};

const PassInfo kPasses[POST_PASSES] = {
    {kCopy, 1, {}, 0, 1},
    {kTransfer, 1, {"TransferAmount"}, 1},
    {kDownsample, 1, {"ScreenDimsInv"}, 0},
    {kBlurFirst, 1, {"BlurParams"}, 0},
    {kBlurSecond, 1, {"BlurParams"}, 0},
    {kMotionBlur, 1, {"MotionBlur"}, 2, 1},
    {kPyramidDownFirst, 1, {"ScreenViewport", "ScreenDimsInv"}, 0},
    {kPyramidDown, 1, {"ScreenViewport", "ScreenDimsInv"}, 0},
    {kPyramidUp, 1, {"ScreenViewport", "ScreenDimsInv"}, 0},
    {kBloom, 2, {"BloomAmount"}, 0, 1},
    {kBloomAddSmooth, 2, {"BloomAmount"}, 0, 1},
    {kBloomSaturation, 2, {"BloomAmount", "PostProcSaturation"}, 0, 1},
    {kBloomTint, 2, {"BloomAmount", "PostProcSaturation", "PostProcTintColor", "PostProcTintColorComp"}, 0, 1},
    {kDistortion, 2,
     {"BloomAmount", "PostProcSaturation", "PostProcTintColor", "PostProcTintColorComp", "DistortAFT"}, 0},
    {kFxaa, 1, {"ScreenDimsInv"}, 0},
    {kAmbientOcclusion, 1,
     {"SsaoParams", "ScreenDimsInv", "ProjInv0", "ProjInv1", "ProjInv2", "ProjInv3", "ProjScale"}, 0, 1},
    {kFxaaBloom, 2, {"BloomAmount", "ScreenDimsInv"}, 0},
    {kFxaaBloomAddSmooth, 2, {"BloomAmount", "ScreenDimsInv"}, 0},
    {kFxaaBloomSaturation, 2, {"BloomAmount", "PostProcSaturation", "ScreenDimsInv"}, 0},
    {kFxaaBloomTint, 2,
     {"BloomAmount", "PostProcSaturation", "PostProcTintColor", "PostProcTintColorComp", "ScreenDimsInv"}, 0},
    {kPyramidDownFirst2, 1, {"ScreenViewport", "ScreenDimsInv"}, 0},
    {kPyramidDownFirst3, 1, {"ScreenViewport", "ScreenDimsInv"}, 0},
    {kMotionBlurPlain, 1, {"MotionBlur"}, 2, 1},
};

using Writer = GrMatWriter;

constexpr uint32_t kVersionPixel = 0xFFFF0300u, kVersionVertex = 0xFFFE0300u;

// A shader blob carrying GLSL text and the constants it reads, one register
// each.
void WriteShader(Writer& w, uint32_t version, const char* text, const std::array<const char*, 8>& constants) {
    GrMatShaderConstants named;
    for (const char* c : constants)
        if (c)
            named.push_back({c, 1});
    GrMatWriteGlslShader(w, version, text, named);
}

// Sampler states: clamped, bilinear (or point), no mip levels.
constexpr uint32_t kSamplerMask = 1u << 1 | 1u << 2 | 1u << 5 | 1u << 6 | 1u << 7;
constexpr uint32_t kSamplerValues[5] = {3, 3, 2, 2, 0};
constexpr uint32_t kPointSamplerValues[5] = {3, 3, 1, 1, 0};

// Render states 19 (source blend), 20 (target blend) and 27 (blending on).
void WriteRenderStates(Writer& w, uint32_t blend) {
    if (!blend) {
        w.Word(0);
        w.Word(0);
        return;
    }
    w.Word(1u << 19 | 1u << 20 | 1u << 27);
    w.Word(0);
    w.Word(blend == 1 ? 1 : 5);  // zero, or source alpha
    w.Word(blend == 1 ? 3 : 6);  // source colour, or inverse source alpha
    w.Word(1);
}

constexpr uint32_t kPassNoDepth = 0x20 | 0x40;  // no depth test, no depth writes

std::vector<uint8_t> Build(const PassInfo& info) {
    Writer w;
    w.Word(OMAT_SIGNATURE);
    w.Word(OMAT_VERSION);
    // Description: no coordinate arrays, the pass's textures, sort group 2.
    w.Word(OMAT_CHUNK_GRMT);
    w.Word(24);
    const size_t grmt = w.Table(6);
    w.b[grmt + 1] = uint8_t(info.textures);
    w.b[grmt + 3] = 1;
    for (uint32_t usage = 0; usage < OMAT_TEXTURE_MASKS; ++usage)
        w.Set(grmt + 8 + 4 * usage, (1u << info.textures) - 1);

    const size_t dx9s = w.Word(OMAT_CHUNK_DX9S);
    const size_t size = w.Word(0);
    w.Word(info.textures);
    const size_t samplerField = w.Word(0);
    w.Word(2);
    const size_t shaderField = w.Word(0);
    w.Word(1);
    const size_t techniqueField = w.Word(0);
    const size_t samplerTable = w.Table(info.textures);
    const size_t shaderTable = w.Table(2);
    const size_t techniqueTable = w.Table(1);
    w.Rel(samplerField, samplerTable);
    w.Rel(shaderField, shaderTable);
    w.Rel(techniqueField, techniqueTable);
    for (uint32_t i = 0; i < info.textures; ++i) {
        const size_t block = w.Word(i);
        w.Word(1 + 5);
        const size_t recordField = w.Word(0);
        w.Rel(recordField, w.b.size());
        w.Word(kSamplerMask);
        for (uint32_t v : (info.point >> i & 1) ? kPointSamplerValues : kSamplerValues)
            w.Word(v);
        w.Rel(samplerTable + 4 * i, block);
    }
    w.Rel(shaderTable, w.b.size());
    WriteShader(w, kVersionVertex, kVertex, {});
    w.Rel(shaderTable + 4, w.b.size());
    WriteShader(w, kVersionPixel, info.text, info.constants);

    // One technique ("low": every quality level takes it) of one pass.
    const size_t tech = w.Word(OMAT_DATA_CHUNK_TECHNIQUE);
    const size_t techSize = w.Word(0);
    const size_t nameField = w.Word(0);
    w.Word(0);
    w.Word(1);
    const size_t passField = w.Word(0);
    w.Word(0);
    const size_t passTable = w.Table(1);
    w.Rel(passField, passTable);
    w.Rel(nameField, w.Text("low"));
    const size_t pass = w.Word(OMAT_DATA_CHUNK_PASS);
    w.Word(44);
    w.Word(info.blend ? 5 : 2);
    const size_t statesField = w.Word(0);
    w.Word(info.textures);
    const size_t samplersField = w.Word(0);
    w.Word(1);  // pixel shader
    w.Word(0);  // vertex shader
    w.Word(0);  // no generated coordinates
    const size_t texGenField = w.Word(0);
    const size_t samplerWordsField = w.Word(0);
    w.Word(kPassNoDepth);
    w.Word(0);  // no culling
    w.Rel(statesField, w.b.size());
    WriteRenderStates(w, info.blend);
    w.Rel(samplersField, w.b.size());
    for (uint32_t i = 0; i < info.textures; ++i)
        w.Word(i);
    w.Rel(texGenField, w.b.size());
    w.Rel(samplerWordsField, w.b.size());
    w.Rel(passTable, pass);
    w.Set(techSize, uint32_t(w.b.size() - tech - 8));
    w.Rel(techniqueTable, tech);
    w.Set(size, uint32_t(w.b.size() - dx9s - 8));
    return w.b;
}

}  // namespace

const std::vector<uint8_t>& PostProcPassData(PostProcPass pass) {
    ASSERT(pass < POST_PASSES);
    static std::array<std::vector<uint8_t>, POST_PASSES> s_data;
    if (s_data[pass].empty())
        s_data[pass] = Build(kPasses[pass]);
    return s_data[pass];
}

uint32_t PostProcPassTextureCount(PostProcPass pass) {
    ASSERT(pass < POST_PASSES);
    return kPasses[pass].textures;
}

const char* PostProcPassFragmentText(PostProcPass pass) {
    ASSERT(pass < POST_PASSES);
    return kPasses[pass].text;
}

const char* PostProcPassVertexText() {
    return kVertex;
}
