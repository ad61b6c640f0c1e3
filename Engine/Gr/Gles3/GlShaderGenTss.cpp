// Texture-stage fragment shaders and the default shader texts. See
// GlShaderGenTss.h.
#include "Engine/Gr/Gles3/GlShaderGenTss.h"

#include <cstdarg>
#include <cstdio>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"

namespace IGles3 {

const char GL_DEFAULT_FRAGMENT_SHADER[] =
    "#version 300 es\nprecision highp float;\nout vec4 fragColor;\nvoid main () {\n"
    "  fragColor = vec4(1.0, 0.0, 1.0, 1.0);\n}\n";
// Writes v_textureFactor although it only places positions, so that a generated stage text reading
// the factor finds a matching output here.
const char GL_DEFAULT_VERTEX_SHADER[] =
    "#version 300 es\nprecision highp float;\nlayout(location = 0) in vec3 a_position;\n"
    "uniform vec4 grTextureFactor;\nflat out vec4 v_textureFactor;\nvoid main () {\n"
    "  gl_Position = vec4(a_position, 1.0);\n  v_textureFactor = grTextureFactor;\n}\n";

namespace {

constexpr uint32_t UNSET = 0xFFFFFFFFu;
constexpr uint32_t OP_DISABLE = 1, OP_MODULATE = 4, OP_BUMPENVMAP = 22;
constexpr uint32_t ARG_CURRENT = 1, ARG_TEXTURE = 2;
constexpr uint32_t kStateSlots = 33;  // 0-31 and the constant colour

std::string Fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed buffer: text beyond 255 characters is cut, and a formatting error gives an
// empty string. Longer pieces are joined with + instead.
std::string Fmt(const char* fmt, ...) {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    int n = vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buf, size_t(n) < sizeof(buf) ? size_t(n) : sizeof(buf) - 1);
}

// The decoded stage states, with the rules that turn them into GLSL. state has no initialiser:
// ParseStages must fill it before Op, Arg or the text methods read it. Only the first count stages
// produce code.
struct Stages {
    uint32_t state[TSS_MAX_STAGES][kStateSlots];
    uint32_t count = 0;
    bool colorFlag = false;

    uint32_t Op(uint32_t i, bool alpha) const {
        uint32_t op = state[i][alpha ? TSS_ALPHAOP : TSS_COLOROP];
        // An unset operation modulates in stage 0 and disables later stages, so a later stage that
        // sets no colour operation ends the list.
        if (op == UNSET)
            return i == 0 ? OP_MODULATE : OP_DISABLE;
        return op;
    }
    uint32_t Arg(uint32_t i, bool alpha, int which) const {
        uint32_t s = state[i][alpha ? (which == 1 ? TSS_ALPHAARG1 : TSS_ALPHAARG2)
                                    : (which == 1 ? TSS_COLORARG1 : TSS_COLORARG2)];
        // The defaults are texture for argument 1 and current for argument 2. With the default
        // modulate, the words {0, 0} therefore give s0 times the vertex colour.
        if (s == UNSET)
            return which == 1 ? ARG_TEXTURE : ARG_CURRENT;
        return s;
    }

    // Builds the GLSL for one argument: the low four bits select the source, 0x10 complements it
    // and 0x20 replicates its alpha. For example, 0x22 in a colour line of stage 0 gives s0.aaa.
    // The result may start with "1.0 - ", so an expression that multiplies it needs parentheses
    // around it.
    std::string ArgText(uint32_t i, bool alpha, uint32_t arg) const {
        std::string suffix = alpha ? ".a" : ".rgb";
        if (arg & 0x20)
            suffix = alpha ? ".a" : ".aaa";
        std::string prefix = (arg & 0x10) ? "1.0 - " : "";
        uint32_t sel = arg & 0xF;
        // Stage 0 has no stage before it, so current means the vertex colour there. This also
        // keeps i - 1 below from wrapping.
        if (sel == 1 && i == 0)
            sel = 0;
        switch (sel) {
        case 0:
            return prefix + (colorFlag ? "v_output0" : "vec4(1.0)") + suffix;
        case 1: {
            uint32_t prev = i - 1;
            // A bump stage's result is not used as the current value; the stage before it is read
            // instead, unless the bump stage is stage 0.
            if (Op(prev, alpha) == OP_BUMPENVMAP && prev != 0)
                --prev;
            return prefix + Fmt("s%u", prev) + suffix;
        }
        case 2:
            return prefix + Fmt("s%u", i) + suffix;
        case 3:
            return prefix + "v_textureFactor" + suffix;
        case 6: {
            // The constant is packed with alpha on top, then red, green and blue: 0x80FF0000
            // becomes vec4(1.0, 0.0, 0.0, 0.501961). An unset slot is all ones and so reads as
            // opaque white.
            uint32_t c = state[i][32];
            return prefix +
                   Fmt("vec4(%f, %f, %f, %f)", double((c >> 16) & 0xFF) / 255.0, double((c >> 8) & 0xFF) / 255.0,
                       double(c & 0xFF) / 255.0, double(c >> 24) / 255.0) +
                   suffix;
        }
        default:
            LogWrite(0, "TSS texture argument type 0x%x not implemented", sel);
            return prefix + "vec4(1.0)" + suffix;
        }
    }

    // Writes the assignment of one stage's colour or alpha back into s<i>, which until then holds
    // the stage's sample. Later stages read the same variable as their current value.
    std::string OpLine(uint32_t i, bool alpha) const {
        const char* ch = alpha ? ".a" : ".rgb";
        uint32_t op = Op(i, alpha);
        std::string a1 = ArgText(i, alpha, Arg(i, alpha, 1));
        std::string a2 = ArgText(i, alpha, Arg(i, alpha, 2));
        const char* c1 = a1.c_str();
        const char* c2 = a2.c_str();
        std::string e;
        switch (op) {
        case 2: e = Fmt("(%s)", c1); break;
        case 3: e = Fmt("(%s)", c2); break;
        case 4: e = Fmt("(%s) * (%s)", c1, c2); break;
        case 5: e = Fmt("2.0 * (%s) * (%s)", c1, c2); break;
        case 6: e = Fmt("4.0 * (%s) * (%s)", c1, c2); break;
        case 7: e = Fmt("(%s) + (%s)", c1, c2); break;
        case 8: e = Fmt("(%s) + (%s) - 0.5", c1, c2); break;
        case 9: e = Fmt("2.0 * ((%s) + (%s) - 0.5)", c1, c2); break;
        case 10: e = Fmt("(%s) - (%s)", c1, c2); break;
        case 11: e = Fmt("(%s) + (%s) * (1.0 - %s)", c1, c2, c1); break;
        // Without a vertex colour the weight is 1.0, so the mix yields argument 1.
        case 12: e = Fmt("mix((%s), (%s), %s)", c2, c1, colorFlag ? "v_output0.a" : "1.0"); break;
        case 13: e = Fmt("mix((%s), (%s), s%u.a)", c2, c1, i); break;
        case 15: e = Fmt("(%s) + (%s) * (1.0 - s%u.a)", c1, c2, i); break;
        case 16: e = Fmt("mix((%s), (%s), s%u.a)", c2, c1, i ? i - 1 : 0); break;
        case 18: {
            std::string a1a = ArgText(i, true, Arg(i, alpha, 1));
            // The colour form scales argument 2 by argument 1's alpha, so the replicate bit is
            // added; the alpha form already reads .a.
            if (!alpha)
                a1a = ArgText(i, alpha, Arg(i, alpha, 1) | 0x20);
            e = Fmt("(%s) + (%s) * (%s)", c1, a1a.c_str(), c2);
            break;
        }
        case OP_DISABLE:
            // A used stage whose alpha (or colour) is disabled passes the
            // current value through, as the fixed-function stages did.
            e = Fmt("(%s)", ArgText(i, alpha, ARG_CURRENT).c_str());
            break;
        default:
            // An operation without a GLSL form keeps the stage's sample.
            LogWrite(0, "TSS texture operation 0x%x not implemented", op);
            e = Fmt("(s%u%s)", i, ch);
            break;
        }
        return Fmt("    s%u%s = ", i, ch) + e + ";\n";
    }
};

// Reads the packed stage words; false when they end inside a record.
bool ParseStages(uint32_t colorFlag, uint32_t wordCount, const uint32_t* words, Stages* out) {
    Stages& st = *out;
    for (auto& s : st.state)
        for (uint32_t& v : s)
            v = UNSET;
    st.colorFlag = colorFlag & 1;
    uint32_t pos = 0;
    uint32_t stage = 0;
    // Once a stage ends the list, count stops growing, but the remaining records are still walked
    // so that a truncated one is refused.
    bool ended = false;
    while (pos < wordCount && stage < TSS_MAX_STAGES) {
        for (int record = 0; record < 2; ++record) {
            if (pos >= wordCount)
                return false;
            uint32_t mask = words[pos++];
            uint32_t n = uint32_t(__builtin_popcount(mask));
            // Comparing with the words left avoids adding n to pos first. For {0xFF, 1, 2} the
            // mask promises 8 values and 2 remain, so parsing fails.
            if (n > wordCount - pos)
                return false;
            // The first record's values are stored, with bit 0 going to slot 32. The second
            // record, the sampler states, is only stepped over below.
            for (uint32_t bit = 0; record == 0 && bit < 32; ++bit)
                if (mask >> bit & 1)
                    st.state[stage][bit == TSS_CONSTANT_BIT ? 32 : bit] = words[pos++];
            if (record == 1)
                pos += n;
        }
        // {0, 0, 2, 1, 0} sets stage 1's colour operation to 1, so count stays 1. Stage 0 is
        // exempt: even when disabled it counts and passes the vertex colour on.
        if (!ended && stage > 0 && st.Op(stage, false) == OP_DISABLE)
            ended = true;
        if (!ended)
            st.count = stage + 1;
        ++stage;
    }
    return true;
}

bool StageAlphaIsOne(const Stages& st, uint32_t i, GlTssOpaqueAlpha* needs);

// Whether an alpha argument of stage i is 1, read as OpLine writes it.
bool ArgAlphaIsOne(const Stages& st, uint32_t i, uint32_t arg, GlTssOpaqueAlpha* needs) {
    if (arg & 0x10)
        return false;  // a complement is 1 only where its argument is 0
    uint32_t sel = arg & 0xF;
    if (sel == ARG_CURRENT && i == 0)
        sel = 0;
    switch (sel) {
    case 0:
        return !st.colorFlag;  // without a vertex colour the diffuse argument is white
    case ARG_CURRENT: {
        // Must pick the same earlier stage as ArgText, or the answer would describe another alpha
        // than the shader writes. The index falls at each step, so the recursion ends.
        uint32_t prev = i - 1;
        if (st.Op(prev, true) == OP_BUMPENVMAP && prev != 0)
            --prev;
        return StageAlphaIsOne(st, prev, needs);
    }
    case ARG_TEXTURE:
        // True here is conditional: the bit records that the caller must still find alpha 1
        // throughout this stage's texture.
        needs->textureMask |= 1u << i;
        return true;
    case 3:
        needs->factor = true;
        return true;
    case 6:
        return (st.state[i][32] >> 24) == 0xFF;
    default:
        return false;
    }
}

// Whether the alpha stage i leaves is 1 given what *needs collects; only
// the operations that keep 1 exactly (selections and products) count.
bool StageAlphaIsOne(const Stages& st, uint32_t i, GlTssOpaqueAlpha* needs) {
    switch (st.Op(i, true)) {
    case 2:
        return ArgAlphaIsOne(st, i, st.Arg(i, true, 1), needs);
    case 3:
        return ArgAlphaIsOne(st, i, st.Arg(i, true, 2), needs);
    case OP_MODULATE:
        // Both factors must be 1, and the conditions of both sides collect in the same needs.
        return ArgAlphaIsOne(st, i, st.Arg(i, true, 1), needs) && ArgAlphaIsOne(st, i, st.Arg(i, true, 2), needs);
    case OP_DISABLE:
        return ArgAlphaIsOne(st, i, ARG_CURRENT, needs);
    default:
        return false;
    }
}

}  // namespace

// Works back from the last stage, whose value becomes fragColor. On failure a fresh result is
// returned, because needs may already hold conditions from a branch that succeeded.
GlTssOpaqueAlpha TssOpaqueAlpha(uint32_t colorFlag, uint32_t wordCount, const uint32_t* words) {
    Stages st;
    GlTssOpaqueAlpha needs;
    if (!words || !ParseStages(colorFlag, wordCount, words, &st) || !st.count ||
        !StageAlphaIsOne(st, st.count - 1, &needs))
        return GlTssOpaqueAlpha{};
    needs.possible = true;
    return needs;
}

bool GenerateTssFragmentText(uint32_t flipMask, uint32_t projMask, uint32_t colorFlag, uint32_t stageFlags,
                             uint32_t wordCount, const uint32_t* words, std::string* text, uint32_t variant) {
    Stages st;
    if (!ParseStages(colorFlag, wordCount, words, &st))
        return false;
    const bool dynamic = (variant & FRAG_VARIANT_DYNAMIC) != 0;
    const uint32_t solidMask = dynamic ? 0 : variant >> FRAG_VARIANT_SOLID_SHIFT;
    uint32_t setMask = 0;
    for (uint32_t i = 0; i < st.count; ++i) {
        // A solid stage samples nothing, so it asks for no coordinate input; another stage using
        // the same set still adds it.
        if (solidMask >> i & 1)
            continue;
        uint32_t n = st.state[i][TSS_TEXCOORDINDEX];
        // The coordinate set defaults to the stage's own number, and the mask keeps a given index
        // within the eight sets declared below.
        n = n == UNSET ? i : n & 7;
        setMask |= 1u << n;
    }
    std::string& t = *text;
    t = "#version 300 es\nprecision highp float;\n";
    t += GLSL_FRAGMENT_RENDER_STATE;
    // The texture factor comes from the vertex stage (a uniform there, sent
    // alone where it changes).
    t += GLSL_FRAGMENT_TEXTURE_FACTOR;
    for (uint32_t i = 0; i < st.count; ++i)
        t += Fmt("uniform sampler2D s_tex%u;\n", i);
    if (dynamic || (variant & FRAG_VARIANT_FOG))
        t += "in vec4 v_fog;\n";
    if (st.colorFlag)
        t += "in vec4 v_output0;\n";
    for (uint32_t n = 0; n < 8; ++n)
        if (setMask >> n & 1)
            t += Fmt("in vec4 v_texcoord%u;\n", n);
    t += "out vec4 fragColor;\nvoid main() {\n";
    for (uint32_t i = 0; i < st.count; ++i) {
        if (solidMask >> i & 1) {
            t += Fmt("    vec4 s%u = gr_fragmentRenderState.solidTexel[%u];\n", i, i);
            t += st.OpLine(i, false);
            t += st.OpLine(i, true);
            continue;
        }
        uint32_t n = st.state[i][TSS_TEXCOORDINDEX];
        n = n == UNSET ? i : n & 7;
        t += Fmt("    vec4 s%u = texture(s_tex%u, ", i, i);
        // flipMask and projMask are indexed by coordinate set, not by stage: with both at 4, a
        // stage 0 that reads set 2 gets the flipped y and the division by w.
        if (flipMask >> n & 1)
            t += Fmt("vec2(v_texcoord%u.x, 1.0 - v_texcoord%u.y)", n, n);
        else
            t += Fmt("v_texcoord%u.xy", n);
        if (projMask >> n & 1)
            t += Fmt(" / v_texcoord%u.w", n);
        // Subtracted after the projective division, so the offset is half a texel of this stage's
        // own texture.
        if (stageFlags & TSS_STAGE_HALF_TEXEL)
            t += Fmt(" - vec2(0.5, 0.5) / vec2(textureSize(s_tex%u, 0))", i);
        t += ");\n";
        // Colour must come before alpha: a colour line may read s<i>.a and needs the sampled
        // alpha, which the alpha line overwrites. Alpha lines read only .a, so the new colour does
        // not disturb them.
        t += st.OpLine(i, false);
        t += st.OpLine(i, true);
    }
    // With no stage the last line names none: the text does not compile and
    // the cache uses the default fragment shader.
    t += Fmt("    fragColor = s%u;\n", st.count ? st.count - 1 : 0);
    // The tests and fog work on fragColor, so they follow its assignment.
    if (dynamic) {
        t += GLSL_FRAGMENT_EPILOGUE;
    } else {
        if (variant & FRAG_VARIANT_ALPHA_TEST)
            t += GLSL_FRAGMENT_ALPHA_TEST;
        if (variant & FRAG_VARIANT_SCENE_DEPTH)
            t += GLSL_FRAGMENT_SCENE_DEPTH_TEST;
        if (variant & FRAG_VARIANT_FOG)
            t += GLSL_FRAGMENT_FOG;
    }
    t += "}\n";
    return true;
}

}  // namespace IGles3
