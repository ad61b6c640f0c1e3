// Direct3D 9 shader token stream -> GLSL ES 3.00 text. See GlShaderGlsl.h.
//
// Every read goes through Reader, which refuses to step past the stream's
// end; every malformation (unknown opcode, bad modifier, usage, sampler type,
// comparison, shift, a missing end token, names that are not identifiers)
// ends the translation with an error instead of an assertion, because the
// streams come from downloaded material data.
#include "Engine/Gr/Gles3/GlShaderGlsl.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace IGles3 {

// The std140 layout fixes each member's place, so the order and array sizes here are a contract
// with whoever fills the buffer. Since everything is a vec4 there is no padding: textureFactor is
// at byte 0, fogColor at 16, samplerBiases at 32, bumpEnvMat at 64, discardSettings at 192 and
// solidTexel at 208, 320 bytes in total. Texture reads samplerBiases and bumpEnvMat by name, and
// the epilogue below reads discardSettings and fogColor.
const char GLSL_FRAGMENT_RENDER_STATE[] =
    "layout (std140) uniform GlFragmentRenderState {\n"
    "    vec4 textureFactor;\n"
    "    vec4 fogColor;\n"
    "    vec4 samplerBiases[2];\n"
    "    vec4 bumpEnvMat[8];\n"
    "    vec4 discardSettings;\n"
    "    vec4 solidTexel[7];\n"
    "} gr_fragmentRenderState;\n"
    "uniform highp sampler2DShadow s_fragmentDepth;\n";

// The texture factor (most often the model's colour, another every draw)
// is a uniform of the vertex stage, handed to the fragment stage unchanged
// as a flat value. The software rasteriser copies the whole fragment state
// into its frame for every draw whose fragment constants changed; a vertex
// constant is used at once and costs nothing later.
const char GLSL_VERTEX_TEXTURE_FACTOR[] =
    "uniform vec4 grTextureFactor;\n"
    "flat out vec4 v_textureFactor;\n";
// Belongs inside main, while the declarations above belong at global scope. Run adds both to every
// vertex shader, because the flat output has to be written for the fragment stage to read a
// defined value.
const char GLSL_VERTEX_TEXTURE_FACTOR_PASS[] = "    v_textureFactor = grTextureFactor;\n";
const char GLSL_FRAGMENT_TEXTURE_FACTOR[] = "flat in vec4 v_textureFactor;\n";

const char GLSL_FRAGMENT_EPILOGUE[] =
    "    // Handle alpha testing\n"
    "    if (gr_fragmentRenderState.discardSettings.x != 0.0 &&\n"
    "        fragColor.a < gr_fragmentRenderState.discardSettings.y)\n"
    "        discard;\n"
    "    // Handle fragment depth testing\n"
    "    if (gr_fragmentRenderState.discardSettings.z != 0.0) {\n"
    "        vec2 depthCoord = gl_FragCoord.xy / vec2(textureSize(s_fragmentDepth, 0));\n"
    "        if (texture(s_fragmentDepth, vec3(depthCoord, gl_FragCoord.z)) == 0.0)\n"
    "            discard;\n"
    "    }\n"
    "    // Handle fog shading\n"
    "    if (gr_fragmentRenderState.fogColor.r >= 0.0)\n"
    "        fragColor.rgb = mix(gr_fragmentRenderState.fogColor.rgb, fragColor.rgb, clamp(v_fog.x, 0.0, 1.0));\n";

// This and the next two strings are the epilogue's steps without their run-time switches. Text
// that includes one performs that step unconditionally, so include it only when the step is
// wanted.
const char GLSL_FRAGMENT_ALPHA_TEST[] =
    "    if (fragColor.a < gr_fragmentRenderState.discardSettings.y)\n"
    "        discard;\n";
const char GLSL_FRAGMENT_SCENE_DEPTH_TEST[] =
    "    if (texture(s_fragmentDepth, vec3(gl_FragCoord.xy / vec2(textureSize(s_fragmentDepth, 0)),\n"
    "                                      gl_FragCoord.z)) == 0.0)\n"
    "        discard;\n";
const char GLSL_FRAGMENT_FOG[] =
    "    fragColor.rgb = mix(gr_fragmentRenderState.fogColor.rgb, fragColor.rgb, clamp(v_fog.x, 0.0, 1.0));\n";

// Decides whether a constant's name may be pasted into shader text as an identifier. It accepts 1
// to 64 letters, digits and underscores that do not start with a digit. Run calls it on each name
// before any name is stored, so the code that builds uniform declarations can use the names
// without escaping them.
bool GlslIsSafeName(const char* name) {
    if (!name || !name[0])
        return false;
    // The scan stops at 65 characters, so an overlong or unterminated name is refused without
    // reading further. A result of 64 or less also proves that a terminator was found.
    size_t len = strnlen(name, 65);
    if (len > 64)
        return false;
    if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z') || name[0] == '_'))
        return false;
    for (size_t i = 0; i < len; ++i) {
        char c = name[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
        // Looking one character ahead is in bounds even for the last character, since name[len] is
        // the terminator. GLSL reserves identifiers that contain two underscores in a row, as it
        // does the gl_ prefix refused below.
        if (c == '_' && name[i + 1] == '_')
            return false;
    }
    return strncmp(name, "gl_", 3) != 0;
}

namespace {

// Register types of the token format.
enum : uint32_t {
    REG_TEMP = 0,
    REG_INPUT = 1,
    REG_CONST = 2,
    REG_ADDR = 3,  // vertex: address register; pixel: texture register
    REG_RASTOUT = 4,
    REG_ATTROUT = 5,
    REG_TEXCRDOUT = 6,  // also the vs 3.0 output registers
    REG_CONSTINT = 7,
    REG_COLOROUT = 8,
    REG_DEPTHOUT = 9,
    REG_SAMPLER = 10,
    REG_CONST2 = 11,
    REG_CONST3 = 12,
    REG_CONST4 = 13,
    REG_CONSTBOOL = 14,
    REG_LOOP = 15,
    REG_MISCTYPE = 17,
    REG_LABEL = 18,
    REG_PREDICATE = 19,
};

// These values are the low 16 bits of an instruction token. Instruction and Emit switch on them,
// while kOps decides which of them a given shader version knows and how many operands they take.
enum : uint32_t {
    OP_NOP = 0, OP_MOV = 1, OP_ADD = 2, OP_SUB = 3, OP_MAD = 4, OP_MUL = 5, OP_RCP = 6, OP_RSQ = 7,
    OP_DP3 = 8, OP_DP4 = 9, OP_MIN = 10, OP_MAX = 11, OP_SLT = 12, OP_SGE = 13, OP_EXP = 14, OP_LOG = 15,
    OP_LIT = 16, OP_DST = 17, OP_LRP = 18, OP_FRC = 19, OP_M4X4 = 20, OP_M4X3 = 21, OP_M3X4 = 22,
    OP_M3X3 = 23, OP_M3X2 = 24, OP_DCL = 31, OP_POW = 32, OP_CRS = 33, OP_SGN = 34, OP_ABS = 35,
    OP_NRM = 36, OP_SINCOS = 37, OP_REP = 38, OP_ENDREP = 39, OP_IF = 40, OP_IFC = 41, OP_ELSE = 42,
    OP_ENDIF = 43, OP_MOVA = 46, OP_DEFB = 47, OP_DEFI = 48, OP_TEXCOORD = 64, OP_TEXKILL = 65,
    OP_TEX = 66, OP_TEXBEM = 67, OP_EXPP = 78, OP_LOGP = 79, OP_CND = 80, OP_DEF = 81, OP_CMP = 88,
    OP_DP2ADD = 90, OP_DSX = 91, OP_DSY = 92, OP_TEXLDL = 95, OP_PHASE = 0xFFFD, OP_COMMENT = 0xFFFE,
    OP_END = 0xFFFF,
};

// One row of the opcode table. minVersion is compared with the whole version token, and operands
// counts the destination as well as the sources. An opcode can have several rows when its form
// changed between versions.
struct OpInfo {
    uint32_t minVersion;
    uint32_t opcode;
    const char* name;
    int operands;  // -1: read by the instruction itself
};

// FindOp takes the first row that fits, so rows sharing an opcode must stand with the newest
// version first. Opcode 66 shows it: a pixel 2.0 shader gets texld with 3 operands, 1.4 gets texld
// with 2, and 1.1 (0xFFFF0101) falls through to tex with 1. Moving the tex row up would hide the
// other two.
const OpInfo kOps[] = {
    {0, 0, "nop", 0}, {0, 1, "mov", 2}, {0, 2, "add", 3}, {0, 3, "sub", 3}, {0, 4, "mad", 4},
    {0, 5, "mul", 3}, {0, 6, "rcp", 2}, {0, 7, "rsq", 2}, {0, 8, "dp3", 3}, {0, 9, "dp4", 3},
    {0, 33, "crs", 3}, {0, 10, "min", 3}, {0, 11, "max", 3}, {0, 12, "slt", 3}, {0, 13, "sge", 3},
    {0, 34, "sgn", 4}, {0, 37, "sincos", 2}, {0, 14, "exp", 2}, {0, 15, "log", 2}, {0, 16, "lit", 2},
    {0, 17, "dst", 3}, {0, 18, "lrp", 4}, {0, 19, "frc", 2}, {0, 20, "m4x4", 3}, {0, 21, "m4x3", 3},
    {0, 22, "m3x4", 3}, {0, 23, "m3x3", 3}, {0, 24, "m3x2", 3}, {0, 36, "nrm", 2},
    {0xFFFE0200, 46, "mova", 2}, {0xFFFE0200, 32, "pow", 3}, {0xFFFE0200, 35, "abs", 2},
    {0xFFFF0104, 64, "texcrd", 2}, {0, 64, "texcoord", 1}, {0, 65, "texkill", 1},
    {0xFFFF0200, 66, "texld", 3}, {0xFFFF0104, 66, "texld", 2}, {0, 66, "tex", 1}, {0, 67, "texbem", 2},
    {0, 68, "texbeml", 2}, {0, 69, "texreg2ar", 2}, {0, 70, "texreg2gb", 2}, {0, 71, "texm3x2pad", 2},
    {0, 72, "texm3x2tex", 2}, {0, 73, "texm3x3pad", 2}, {0, 74, "texm3x3tex", 2},
    {0, 76, "texm3x3spec", 4}, {0, 77, "texm3x3vspec", 2}, {0, 78, "expp", 2}, {0, 79, "logp", 2},
    {0, 80, "cnd", 4}, {0, 81, "def", -1}, {0, 48, "defi", -1}, {0, 47, "defb", -1},
    {0xFFFF0104, 0xFFFD, "phase", 0}, {0, 0xFFFE, "comment", -1}, {0, 0xFFFF, "end", 0}, {0, 31, "dcl", -1},
    {0, 88, "cmp", 4}, {0, 40, "if", 1}, {0, 41, "ifc", 2}, {0, 42, "else", 0}, {0, 43, "endif", 0},
    {0, 38, "rep", 1}, {0, 39, "endrep", 0}, {0, 89, "bem", 3}, {0, 90, "dp2add", 4}, {0, 91, "dsx", 2},
    {0, 92, "dsy", 2}, {0, 93, "texldd", 5}, {0, 94, "setp", 3}, {0xFFFE0300, 95, "texldl", 3},
};

// Pixel version tokens start with 0xFFFF and vertex ones with 0xFFFE, so every pixel version
// compares higher than every vertex version. A row with minimum 0xFFFE0200 is therefore also found
// for pixel shaders, including 1.x ones.
const OpInfo* FindOp(uint32_t opcode, uint32_t version) {
    for (const OpInfo& op : kOps)
        if (op.opcode == opcode && op.minVersion <= version)
            return &op;
    return nullptr;
}

// Indexed by the usage number of a declaration. Dcl puts "a" or "v" in front, so usage 5 with
// index 2 becomes a_texcoord2 as an input and v_texcoord2 as an output. Dcl refuses usages above
// 13 before it indexes the table.
const char* const kUsageNames[14] = {"_position", "_blendweight", "_blendindices", "_normal", "_psize",
                                     "_texcoord", "_tangent", "_binormal", "_tessfactor", "_positiont",
                                     "_color", "_fog", "_depth", "_sample"};

struct SourceMod {
    const char* prefix;
    const char* suffix;
};
// Indexed by the source modifier; the text wraps around the register and its swizzle. Modifier 4
// on r0 gives ((r0.xyzw - 0.5) * 2.0). Some entries, such as "1.0 - ", bring no parentheses of
// their own, which is why Emit parenthesises operands it multiplies, subtracts or divides by.
// ReadSource refuses 14 and 15, keeping the index in range.
const SourceMod kSourceMods[14] = {
    {"", ""},           {"-", ""},     {"(", " - 0.5)"}, {"-(", " - 0.5)"}, {"((", " - 0.5) * 2.0)"},
    {"-((", " - 0.5) * 2.0)"}, {"1.0 - ", ""}, {"2.0 * ", ""}, {"-2.0 * ", ""}, {"", ""},
    {"", ""},           {"abs(", ")"}, {"-abs(", ")"}, {"!", ""},
};

const char kComp[4] = {'x', 'y', 'z', 'w'};

constexpr int kMaxDepth = 32;            // nested if/rep blocks
constexpr size_t kMaxTokens = 1u << 20;  // far beyond any shader model's limit
constexpr uint32_t kMaxRegister = 8192;

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats into a stack buffer first and falls back to the heap only for results of 512 characters
// or more. Matrix and nested texture expressions can get that long, so the result must not be cut
// off.
std::string Format(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    int n = vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    if (n < 0)
        return std::string();
    if (size_t(n) < sizeof(buf))
        return std::string(buf, size_t(n));
    std::string big(size_t(n) + 1, '\0');
    // The first vsnprintf used up the argument list, so it has to be started again. The string has
    // one extra character for the terminator, which the resize below drops.
    va_start(args, fmt);
    vsnprintf(big.data(), big.size(), fmt, args);
    va_end(args);
    big.resize(size_t(n));
    return big;
}

// A decoded register operand.
struct Operand {
    uint32_t token = 0;
    uint32_t type = 0;
    uint32_t number = 0;
    bool relative = false;
    uint32_t relToken = 0;  // vs/ps 2.0+: the address register token
    // Destination.
    uint32_t mask = 0;
    bool saturate = false;
    uint32_t shift = 0;
    // Source.
    uint32_t swizzle = 0xE4;
    uint32_t modifier = 0;
};

// A run of constant registers that the caller gave a name. The uniform is written out when
// ConstName first meets a register of the run, so names the shader never reads do not appear in
// the text.
struct NamedConst {
    std::string name;
    uint32_t first;
    uint32_t count;
    bool declared;
};

// Turns one token stream into one GLSL text, in a single pass. Run walks the stream and hands each
// instruction to Instruction, which decodes the operands and passes them to Emit; Emit builds an
// expression and WriteResult makes a statement of it. Declarations are discovered on the way, as
// RegisterName meets registers, and gather in separate buffers that Run joins at the end. An
// object serves one Run, since nothing resets its state.
class Translator {
public:
    Translator(const GlslSource& src, GlslText* out) : m_src(src), m_out(out) {}
    bool Run();
    const std::string& Error() const { return m_error; }

private:
    // Keeps the first error, since later ones are usually its consequences. It returns false so
    // that callers can write "return Fail(...)". Functions that return text, such as RegisterName,
    // cannot pass the failure on, so their callers have to test m_error.
    bool Fail(std::string why) {
        if (m_error.empty())
            m_error = std::move(why);
        return false;
    }
    // Stops at m_end, which is the end of the stream or, while Instruction decodes a 2.0 or later
    // instruction, the end of that instruction.
    bool Read(uint32_t* token) {
        if (m_pos >= m_end)
            return Fail("token stream ends early");
        *token = m_src.tokens[m_pos++];
        return true;
    }
    bool IsPs1() const { return m_pixel && m_major == 1; }
    bool IsVs() const { return !m_pixel; }

    bool ReadDest(Operand* op);
    bool ReadSource(Operand* op);
    bool ReadRegister(Operand* op, bool source);

    bool Instruction(uint32_t token);
    bool Dcl();
    bool Def(uint32_t opcode);
    bool Texture(const OpInfo& info, const Operand* ops, int count);
    bool Emit(const OpInfo& info, const Operand* ops, int count);
    bool OpenBlock(char kind, const std::string& head);
    bool CloseBlock(const char* kinds);

    std::string RegisterName(const Operand& op, uint32_t offset, bool forWrite);
    std::string SourceText(const Operand& op, int components = 4);
    std::string MatrixText(const Operand& a, const Operand& b, int rowLen, int regs);
    bool WriteResult(const Operand& dest, const std::string& expr, const Operand* sources, int sourceCount);

    void DeclareIo(const std::string& name, int location);
    void DeclareTemp(const std::string& name);
    std::string ConstName(uint32_t number, uint32_t* offset, bool* array);
    void Line(const std::string& text);

    // Held by reference, as are the token and name arrays it points to, so the source must outlive
    // the translator.
    const GlslSource& m_src;
    GlslText* m_out;
    std::string m_error;
    size_t m_pos = 0;
    size_t m_end = 0;
    uint32_t m_version = 0;
    // The instruction being translated. Texture takes the projection and bias bits from it, and
    // Emit the comparison code, because neither is part of an operand.
    uint32_t m_instrToken = 0;
    uint32_t m_major = 0;
    uint32_t m_minor = 0;
    bool m_pixel = false;
    // Equals m_blocks.size(); OpenBlock and CloseBlock change the two together. It sets the
    // indentation and the name of a loop variable.
    int m_depth = 0;
    std::vector<char> m_blocks;  // 'i' if, 'e' else, 'r' rep
    // One bit per register. Once bit N is set, reads of tN mean the sampled colour sN and no
    // longer the interpolated coordinate.
    uint32_t m_sampledTex = 0;   // ps 1.x texture registers already sampled
    bool m_fogDeclared = false;

    std::vector<NamedConst> m_consts;
    std::map<uint32_t, std::string> m_localConsts;  // def'd registers, by type << 16 | number
    std::map<std::string, bool> m_declared;         // every declared name
    std::map<uint32_t, int> m_samplerTypes;         // sampler number -> texture type
    // The values are expressions and not only names: a position input is stored as
    // vec4(a_position, 1.0), and a colour with a swizzle attached.
    std::map<uint32_t, std::string> m_regNames;     // dcl'd registers, by type << 16 | number

    // Kept apart because a declaration may be discovered in the middle of the body. Uniforms,
    // samplers and stage variables go before main, while literal constants and temporaries go at
    // the top of main.
    std::string m_bufConsts, m_bufUniforms, m_bufSamplers, m_bufIo, m_bufTemps, m_bufBody;
};

void Translator::Line(const std::string& text) {
    m_bufBody.append(size_t(4) * size_t(m_depth + 1), ' ');
    m_bufBody += text;
    m_bufBody += '\n';
}

// Declares a stage input or output once; repeated calls and gl_ built-ins do nothing. The prefix
// decides the direction: v_ is an input of the fragment stage and an output of the vertex stage,
// and everything else is a vertex attribute. A negative location leaves the layout qualifier out.
void Translator::DeclareIo(const std::string& name, int location) {
    if (name.compare(0, 3, "gl_") == 0 || m_declared.count(name))
        return;
    m_declared[name] = true;
    if (name == "v_fog")
        m_fogDeclared = true;
    std::string layout = location >= 0 ? Format("layout(location = %d) ", location) : std::string();
    if (name.compare(0, 2, "v_") == 0)
        m_bufIo += layout + (m_pixel ? "in vec4 " : "out vec4 ") + name + ";\n";
    else if (name == "a_position")
        m_bufIo += layout + "in vec3 " + name + ";\n";
    else
        m_bufIo += layout + "in vec4 " + name + ";\n";
}

// The declaration goes to the top of main, so a temporary first written inside an if or rep block
// is still visible after it. The zero start value gives a defined result to a component read
// before it is written.
void Translator::DeclareTemp(const std::string& name) {
    if (m_declared.count(name))
        return;
    m_declared[name] = true;
    m_bufTemps += Format("    vec4 %s = vec4(0.0);\n", name.c_str());
}

// Finds the uniform behind a float constant register and declares it on first use. The order is
// named runs, then def'd literals, then a plain uniform such as c_0005. For an array, offset is
// the element: with a run of 60 registers from c53, c55 gives offset 2. A named run wins over a
// def of the same register, so literals have to lie outside the named runs.
std::string Translator::ConstName(uint32_t number, uint32_t* offset, bool* array) {
    for (NamedConst& c : m_consts) {
        if (number >= c.first && number - c.first < c.count) {
            if (!c.declared) {
                c.declared = true;
                if (c.count > 1)
                    m_bufUniforms += Format("uniform vec4 %s[%u];\n", c.name.c_str(), c.count);
                else
                    m_bufUniforms += Format("uniform vec4 %s;\n", c.name.c_str());
            }
            *offset = number - c.first;
            *array = c.count > 1;
            return c.name;
        }
    }
    *offset = 0;
    *array = false;
    // Def has already written the declaration of a literal, so only its name is needed here. The
    // shift binds tighter than the OR, giving the same type and number key that Def builds.
    auto local = m_localConsts.find(REG_CONST << 16 | number);
    if (local != m_localConsts.end())
        return local->second;
    std::string name = Format("c_%04u", number);
    if (!m_declared.count(name)) {
        m_declared[name] = true;
        m_bufUniforms += Format("uniform vec4 %s;\n", name.c_str());
    }
    return name;
}

// The GLSL expression of a register, without swizzle or modifier. offset
// addresses the next registers of a matrix operand.
std::string Translator::RegisterName(const Operand& op, uint32_t offset, bool forWrite) {
    uint32_t number = op.number + offset;
    uint32_t key = op.type << 16 | number;
    switch (op.type) {
    case REG_TEMP:
        // Pixel shaders 1.x have no colour output register; what r0 holds at the end is the
        // result. Mapping r0 to fragColor from the start works because a GLSL output can also be
        // read.
        if (IsPs1() && number == 0)
            return "fragColor";
        DeclareTemp(Format("r%u", number));
        return Format("r%u", number);
    case REG_INPUT: {
        if (IsPs1()) {
            std::string name = Format("v_output%u", number);
            DeclareIo(name, -1);
            return name;
        }
        auto it = m_regNames.find(key);
        if (it != m_regNames.end())
            return it->second;
        std::string name = Format(m_pixel ? "v_texcoord%u" : "a_texcoord%u", number);
        DeclareIo(name, -1);
        return name;
    }
    case REG_CONST:
    case REG_CONST2:
    case REG_CONST3:
    case REG_CONST4: {
        // The token's register number has 11 bits, so constants from 2048 up use further register
        // types. REG_CONST2 number 5 becomes 1 * 2048 + 5 = 2053.
        uint32_t reg = (op.type - (op.type == REG_CONST ? REG_CONST : REG_CONST2 - 1)) * 2048 + number;
        if (op.type == REG_CONST)
            reg = number;
        uint32_t inner;
        bool array;
        std::string name = ConstName(reg, &inner, &array);
        if (op.relative) {
            // Relative reads index the named array holding the register, or
            // a plain uniform array c when no name covers it.
            if (!array && name.compare(0, 2, "c_") == 0) {
                if (!m_declared.count("c")) {
                    m_declared["c"] = true;
                    m_bufUniforms += "uniform vec4 c[256];\n";
                }
                return Format("c[int(a0.x) + %u]", reg);
            }
            if (!array)
                return name;
            // With a bone array starting at c53, a relative read of c54 becomes name[int(a0.x) +
            // 1]. The index counts from the start of the array and not from register 0.
            return Format("%s[int(a0.x) + %u]", name.c_str(), inner);
        }
        if (array)
            return Format("%s[%u]", name.c_str(), inner);
        return name;
    }
    case REG_ADDR:
        if (m_pixel) {
            // The number test keeps the shift below 32, the width of the mask.
            if (IsPs1() && number < 32 && (m_sampledTex >> number & 1))
                return Format("s%u", number);
            std::string name = Format("v_texcoord%u", number);
            DeclareIo(name, -1);
            return name;
        }
        DeclareTemp(Format("a%u", number));
        return Format("a%u", number);
    case REG_RASTOUT:
        if (number == 0)
            return "gl_Position";
        if (number == 2)
            return "gl_PointSize";
        DeclareIo("v_fog", -1);
        return "v_fog";
    case REG_ATTROUT: {
        std::string name = Format("v_output%u", number);
        DeclareIo(name, -1);
        return name;
    }
    case REG_TEXCRDOUT: {
        auto it = m_regNames.find(key);
        if (it != m_regNames.end())
            return it->second;
        std::string name = Format("v_texcoord%u", number);
        DeclareIo(name, -1);
        return name;
    }
    case REG_CONSTINT:
    case REG_CONSTBOOL: {
        // Integer and boolean constants are vec4s of floats in the generated text, which lets
        // conditions and loop counts use them like other registers.
        char letter = op.type == REG_CONSTINT ? 'i' : 'b';
        auto local = m_localConsts.find(key);
        if (local != m_localConsts.end())
            return local->second;
        std::string name = Format("%c_%04u", letter, number);
        if (!m_declared.count(name)) {
            m_declared[name] = true;
            m_bufUniforms += Format("uniform vec4 %s;\n", name.c_str());
        }
        return name;
    }
    case REG_COLOROUT:
        return "fragColor";
    case REG_DEPTHOUT:
        return "gl_FragDepth";
    case REG_SAMPLER:
        return Format("s_tex%u", number);
    case REG_LOOP:
        DeclareTemp("aL");
        return "aL";
    case REG_MISCTYPE:
        if (number == 0)
            return "gl_FragCoord";
        // GLSL has no face register; the facing sign is +1 or -1.
        return "vec4(gl_FrontFacing ? 1.0 : -1.0)";
    default:
        break;
    }
    (void)forWrite;
    Fail(Format("register type %u cannot be used here", op.type));
    return "vec4(0.0)";
}

// Writes a source operand as modifier, register and swizzle. The components argument cuts the
// swizzle to the vector size the caller needs: with 3 and the identity swizzle, r1 becomes r1.xyz.
// Samplers come back as the bare name, since they have no components.
std::string Translator::SourceText(const Operand& op, int components) {
    const SourceMod& mod = kSourceMods[op.modifier];
    std::string name = RegisterName(op, 0, false);
    if (op.type == REG_SAMPLER)
        return name;
    std::string swz = ".";
    for (int i = 0; i < components; ++i)
        swz += kComp[(op.swizzle >> (2 * i)) & 3];
    return std::string(mod.prefix) + name + swz + mod.suffix;
}

// Decodes the part that destinations and sources share, and takes one more token for a relative
// source from version 2.0 on. ReadDest and ReadSource then split bits 16 to 27 in their own way.
bool Translator::ReadRegister(Operand* op, bool source) {
    uint32_t t;
    if (!Read(&t))
        return false;
    // Bit 31 marks an operand token. An instruction token has it clear, so a missing operand is
    // noticed here instead of being read as a register.
    if (!(t & 0x80000000u))
        return Fail(Format("0x%08x is not a register token", t));
    op->token = t;
    op->number = t & 0x7FF;
    // The five-bit type is split in two: bits 28 to 30 hold its low three bits, and bits 11 and 12
    // the high two. 0x900F0000 gives 1, an input, and 0xA0E40800 gives 2 + 8 = 10, a sampler.
    op->type = ((t >> 28) & 7) | ((t >> 8) & 0x18);
    op->relative = (t >> 13) & 1;
    if (op->number >= kMaxRegister)
        return Fail("register number out of range");
    if (op->relative && op->type != REG_CONST && op->type != REG_INPUT && op->type != REG_TEXCRDOUT)
        return Fail("relative addressing of a register that has none");
    if (op->relative && source && m_major >= 2) {
        if (!Read(&op->relToken))
            return false;
        if (!(op->relToken & 0x80000000u))
            return Fail("bad relative address token");
    }
    return true;
}

bool Translator::ReadDest(Operand* op) {
    if (!ReadRegister(op, false))
        return false;
    op->mask = (op->token >> 16) & 0xF;
    op->saturate = (op->token >> 20) & 1;
    op->shift = (op->token >> 24) & 0xF;
    // The shift is a four-bit signed exponent: 1 to 5 multiply by 2 to 32, and 11 to 15 divide by
    // 32 down to 2. The values between have no entry in WriteResult's table and must not reach it.
    if (op->shift >= 6 && op->shift <= 10)
        return Fail("bad result shift");
    return true;
}

bool Translator::ReadSource(Operand* op) {
    if (!ReadRegister(op, true))
        return false;
    op->swizzle = (op->token >> 16) & 0xFF;
    op->modifier = (op->token >> 24) & 0xF;
    if (op->modifier >= 14)
        return Fail("bad source modifier");
    return true;
}

// Turns an expression into an assignment under the destination's write mask. The mask is applied
// to both sides, so expr must be a vec4 expression: mask .xz gives "r0.xz = (expr).xz;". sources
// serves only to see whether the operands repeat a single component.
bool Translator::WriteResult(const Operand& dest, const std::string& expr, const Operand* sources,
                             int sourceCount) {
    std::string mask;
    // An empty mask counts as all four components, so the swizzle text is never a lone dot.
    uint32_t m = dest.mask ? dest.mask : 0xF;
    mask = ".";
    for (int i = 0; i < 4; ++i)
        if (m >> i & 1)
            mask += kComp[i];
    std::string var = RegisterName(dest, 0, true);
    // RegisterName cannot return a failure, so an unusable destination shows up only in m_error.
    if (!m_error.empty())
        return false;
    if (dest.type == REG_CONST || dest.type == REG_CONST2 || dest.type == REG_CONST3 || dest.type == REG_CONST4 ||
        dest.type == REG_CONSTINT || dest.type == REG_CONSTBOOL || dest.type == REG_SAMPLER ||
        dest.type == REG_MISCTYPE || (m_pixel && dest.type == REG_INPUT) || (!m_pixel && dest.type == REG_INPUT))
        return Fail("write to a read-only register");
    if (dest.relative)
        return Fail("relative destination");
    if (var == "fragColor") {
        Line(Format("fragColor%s = (%s)%s;", mask.c_str(), expr.c_str(), mask.c_str()));
        return true;
    }
    // gl_FragDepth and gl_PointSize are floats in GLSL and accept no mask, so they take the x
    // component of the expression.
    if (var == "gl_FragDepth") {
        Line(Format("gl_FragDepth = (%s).x;", expr.c_str()));
        return true;
    }
    if (var == "gl_PointSize") {
        Line(Format("gl_PointSize = (%s).x;", expr.c_str()));
        return true;
    }
    // A single .y/.z/.w of replicated scalars reads the scalar's .x.
    std::string exprMask = mask;
    if (mask.size() == 2 && mask[1] != 'x' && sourceCount > 0) {
        bool replicated = true;
        for (int i = 0; i < sourceCount; ++i) {
            uint32_t s = sources[i].swizzle;
            if (sources[i].type == REG_SAMPLER || ((s & 3) != ((s >> 2) & 3)) || ((s & 3) != ((s >> 4) & 3)) ||
                ((s & 3) != ((s >> 6) & 3)))
                replicated = false;
        }
        if (replicated)
            exprMask = ".x";
    }
    if (dest.saturate)
        Line(Format("%s%s = clamp((%s)%s, 0.0, 1.0);", var.c_str(), mask.c_str(), expr.c_str(), exprMask.c_str()));
    else
        Line(Format("%s%s = (%s)%s;", var.c_str(), mask.c_str(), expr.c_str(), exprMask.c_str()));
    // Scaling is a second statement on the register just written, limited to the same mask. Shift
    // 1 on r0.xyz adds "r0.xyz = r0.xyz * 2.0;", and shift 15 multiplies by 1.0/2.0.
    if (dest.shift) {
        static const char* const kShift[16] = {"",         "2.0",      "4.0",     "8.0",     "16.0", "32.0",
                                               "",         "",         "",        "",        "",     "1.0/32.0",
                                               "1.0/16.0", "1.0/8.0",  "1.0/4.0", "1.0/2.0"};
        Line(Format("%s%s = %s%s * %s;", var.c_str(), mask.c_str(), var.c_str(), mask.c_str(), kShift[dest.shift]));
    }
    return true;
}

// Multiplies a vector by a matrix kept in consecutive registers, one dot product per register. The
// registers become the columns of a GLSL matrix, and vector * matrix dots the vector with each
// column, so component k is dot(a, b + k). regs is the number of results and rowLen the length of
// each dot product.
std::string Translator::MatrixText(const Operand& a, const Operand& b, int rowLen, int regs) {
    std::string text = "(" + SourceText(a, rowLen) + ") * ";
    // GLSL counts columns first: m4x3 has 3 registers of 4 components and needs mat3x4.
    text += regs == rowLen ? Format("mat%d(", regs) : Format("mat%dx%d(", regs, rowLen);
    for (int k = 0; k < regs; ++k) {
        if (k)
            text += ",\n        ";
        text += Format("vec%d(", rowLen) + RegisterName(b, uint32_t(k), false) + ")";
    }
    text += ")";
    // Pads the result with zeros to a vec4, so that WriteResult can apply any mask to it.
    if (regs < 4)
        text = Format("vec4(%s%s)", text.c_str(), regs == 3 ? ", 0.0" : ", 0.0, 0.0");
    return text;
}

// Handles a declaration: a usage token followed by a destination. It records in m_regNames what
// later reads and writes of the register mean, so a declaration has to come before the register's
// first use to have an effect. The usage token holds the usage in bits 0 to 4, its index in bits
// 16 to 19 and, for samplers, the texture type in bits 27 to 30.
bool Translator::Dcl() {
    uint32_t usageToken;
    if (!Read(&usageToken))
        return false;
    Operand dest;
    if (!ReadDest(&dest))
        return false;
    if (m_major > 3)
        return Fail("shader model 4 is not supported");
    uint32_t key = dest.type << 16 | dest.number;
    if (dest.type == REG_SAMPLER) {
        int texType = int((usageToken >> 27) & 0xF);
        std::string name = Format("s_tex%u", dest.number);
        // A sampler keeps its first type. Declaring it again would put a second uniform of the
        // same name in the text.
        if (m_samplerTypes.count(dest.number))
            return true;
        switch (texType) {
        case 1:  // no 1-D textures in GLSL ES: a 2-D texture read at (x, 0.5)
        case 2:
            m_bufSamplers += Format("uniform sampler2D %s;\n", name.c_str());
            break;
        case 3:
            m_bufSamplers += Format("uniform samplerCube %s;\n", name.c_str());
            break;
        case 4:
            m_bufSamplers += Format("uniform highp sampler3D %s;\n", name.c_str());
            break;
        default:
            return Fail("bad sampler type");
        }
        m_samplerTypes[dest.number] = texType;
        return true;
    }
    uint32_t usage = usageToken & 0x1F;
    uint32_t index = (usageToken >> 16) & 0xF;
    if (m_pixel) {
        if (dest.type == REG_INPUT) {
            std::string name = Format("v_output%u", dest.number);
            m_regNames[key] = name;
            DeclareIo(name, -1);
        } else if (dest.type == REG_ADDR) {
            std::string name = Format("v_texcoord%u", dest.number);
            m_regNames[key] = name;
            DeclareIo(name, -1);
        } else if (dest.type != REG_MISCTYPE) {
            return Fail("bad fragment declaration");
        }
        return true;
    }
    if (usage > 13)
        return Fail("bad declaration usage");
    if (dest.type == REG_TEXCRDOUT) {
        std::string name = usage == 0 ? "gl_Position" : Format("v%s%u", kUsageNames[usage], index);
        m_regNames[key] = name;
        DeclareIo(name, -1);
        return true;
    }
    if (dest.type != REG_INPUT)
        return Fail("bad vertex declaration");
    // From here on the declaration is a vertex attribute. Its location follows from the vertex
    // format and not from the register number, so shaders with different register use agree on the
    // attributes of one format.
    uint32_t fmt = m_src.vertexFormat;
    uint32_t bit;
    // Set for attributes whose first and third components change places on reading, as in packed
    // colours stored in BGRA order.
    bool swap = false;
    switch (usage) {
    case 0: bit = GLSL_FVF_POSITION; break;
    case 2: bit = GLSL_FVF_GROUP; swap = true; break;
    case 3: bit = GLSL_FVF_NORMAL; break;
    case 6: bit = GLSL_FVF_TANGENT; break;
    case 7: bit = GLSL_FVF_BINORMAL; break;
    case 10: bit = GLSL_FVF_COLOR; swap = true; break;
    case 5:
        if (index > 7)
            return Fail("bad texture coordinate set");
        bit = GLSL_FVF_TEXCOORD0 << index;
        break;
    default:
        return Fail("bad vertex input usage");
    }
    int location;
    // The tangent frame is one flag that stands for three attributes: normal, tangent and
    // binormal, at consecutive locations. With two flags set below it they get locations 2, 3 and
    // 4.
    if ((fmt & GLSL_FVF_TANGENT_FRAME) && (usage == 3 || usage == 6 || usage == 7)) {
        location = __builtin_popcount(fmt & (GLSL_FVF_TANGENT_FRAME - 1)) + (usage == 3 ? 0 : usage == 6 ? 1 : 2);
        swap = true;
    } else {
        // The location is the number of format flags set below this one, which relies on each flag
        // being a single bit. Attributes after a tangent frame move up by two more, since the
        // popcount sees its three attributes as one: with two flags below the frame, the next
        // attribute gets 3 + 2 = 5.
        location = __builtin_popcount(fmt & (bit - 1));
        if ((fmt & GLSL_FVF_TANGENT_FRAME) && bit > GLSL_FVF_TANGENT_FRAME)
            location += 2;
    }
    std::string name = usage == 5 ? Format("a_texcoord%u", index) : std::string("a") + kUsageNames[usage];
    DeclareIo(name, location);
    if (usage == 0)
        m_regNames[key] = "vec4(a_position, 1.0)";
    else
        m_regNames[key] = swap ? name + ".zyxw" : name;
    return true;
}

// Records a constant whose value is in the stream itself. def and defi become local vec4 variables
// at the top of main, and later reads find them through m_localConsts. All value tokens are read
// before anything is decided, so the stream position is right for the next instruction.
bool Translator::Def(uint32_t opcode) {
    Operand dest;
    if (!ReadDest(&dest))
        return false;
    uint32_t v[4] = {};
    int n = opcode == OP_DEFB ? 1 : 4;
    for (int i = 0; i < n; ++i)
        if (!Read(&v[i]))
            return false;
    if (opcode == OP_DEFB)
        return true;
    uint32_t key = dest.type << 16 | dest.number;
    if (opcode == OP_DEF) {
        if (dest.type != REG_CONST)
            return Fail("def of a non-constant register");
        std::string name = Format("c_%04u", dest.number);
        if (m_localConsts.count(key))
            return Fail("register defined twice");
        float f[4];
        // The tokens hold the bit patterns of floats, so they are copied and not converted:
        // 0x3F800000 is written as 1.000000.
        memcpy(f, v, sizeof(f));
        m_localConsts[key] = name;
        m_declared[name] = true;
        m_bufConsts += Format("    vec4 %s = vec4(%f, %f, %f, %f);\n", name.c_str(), double(f[0]), double(f[1]),
                              double(f[2]), double(f[3]));
        // Literals that GLSL cannot spell (inf, nan) make the compile fail.
        return true;
    }
    if (dest.type != REG_CONSTINT)
        return Fail("defi of a non-integer register");
    std::string name = Format("i_%04u", dest.number);
    if (m_localConsts.count(key))
        return Fail("register defined twice");
    m_localConsts[key] = name;
    m_declared[name] = true;
    // Integers are spelled as floats to suit their vec4, so 4 becomes 4.0; the loop that Emit
    // writes for rep counts down in floats.
    m_bufConsts += Format("    vec4 %s = vec4(%d.0, %d.0, %d.0, %d.0);\n", name.c_str(), int32_t(v[0]),
                          int32_t(v[1]), int32_t(v[2]), int32_t(v[3]));
    return true;
}

// Builds a texture read. The shader version decides where the sampler number comes from: in pixel
// 1.1 to 1.3 the destination texture register, in 1.4 the destination temporary, and from 2.0 on a
// sampler operand. All but texldl then share the projection, flip and bias steps at the end, in
// that order.
bool Translator::Texture(const OpInfo& info, const Operand* ops, int count) {
    if (!m_pixel && info.opcode != OP_TEXLDL)
        return Fail("texture instruction in a vertex shader");
    uint32_t sampler;
    std::string coord;
    std::string full;
    bool project = false;
    bool bias = false;
    int texType = 2;
    const Operand& dest = ops[0];
    std::string target;  // ps 1.1-1.3 write sN
    if (info.opcode == OP_TEXLDL) {
        if (count < 3 || ops[2].type != REG_SAMPLER)
            return Fail("texldl needs a sampler");
        sampler = ops[2].number;
        auto it = m_samplerTypes.find(sampler);
        int type = it == m_samplerTypes.end() ? 0 : it->second;
        if (type == 0) {
            Line(Format("// EmitTexldl %d", type));
            return true;
        }
        // The level of detail comes from the coordinate's w, while the coordinate itself has as
        // many components as the texture type needs. One-dimensional textures are read at y = 0.5,
        // the middle of a 2-D texture one texel high.
        std::string src = SourceText(ops[1], 4);
        std::string c = type == 1   ? Format("vec2((%s).x, 0.5)", src.c_str())
                        : type == 2 ? SourceText(ops[1], 2)
                                    : SourceText(ops[1], 3);
        return WriteResult(dest, Format("textureLod(s_tex%u, %s, (%s).w)", sampler, c.c_str(), src.c_str()), ops + 1,
                           1);
    }
    if (IsPs1() && m_minor <= 3) {
        sampler = dest.number;
        if (dest.type != REG_ADDR || sampler > 7)
            return Fail("tex needs a texture register");
        // The coordinate is named directly and not through RegisterName, which would return the
        // sampled colour sN if the register had been sampled before.
        std::string tc = Format("v_texcoord%u", sampler);
        DeclareIo(tc, -1);
        coord = tc + ".xy";
        full = tc;
        // The 1.1 to 1.3 instruction token does not supply the projection here; the caller's
        // projMask does, with one bit per stage.
        project = (m_src.projMask >> sampler) & 1;
        target = Format("s%u", sampler);
        if (info.opcode == OP_TEXBEM) {
            std::string s = SourceText(ops[1], 2);
            // Adds the product of a 2x2 matrix and the first two components of the source to the
            // coordinate. The matrix belongs to the stage: xz is used for the x offset and yw for
            // the y offset.
            coord = Format("%s + vec2(dot(%s, gr_fragmentRenderState.bumpEnvMat[%u].xz), dot(%s, "
                           "gr_fragmentRenderState.bumpEnvMat[%u].yw))",
                           coord.c_str(), s.c_str(), sampler, s.c_str(), sampler);
            project = false;
        }
    } else if (info.opcode == OP_TEXBEM) {
        return Fail("texbem outside ps 1.1-1.3");
    } else if (IsPs1()) {  // ps 1.4: the stage is the destination register
        sampler = dest.number;
        if (dest.type != REG_TEMP || sampler > 7)
            return Fail("texld needs a temporary register");
        coord = SourceText(ops[1], 2);
        full = SourceText(ops[1], 4);
        project = ((m_src.projMask >> sampler) & 1) && false;
    } else {
        if (count < 3 || ops[2].type != REG_SAMPLER)
            return Fail("texld needs a sampler");
        sampler = ops[2].number;
        auto it = m_samplerTypes.find(sampler);
        texType = it == m_samplerTypes.end() ? 2 : it->second;
        full = SourceText(ops[1], 4);
        coord = texType == 1   ? Format("vec2((%s).x, 0.5)", full.c_str())
                : texType == 2 ? SourceText(ops[1], 2)
                               : SourceText(ops[1], 3);
        uint32_t control = (ops[0].token == 0) ? 0 : 0;
        (void)control;
        // From 2.0 on the instruction token itself asks for projection (bit 16) or a level bias
        // (bit 17).
        project = (m_instrToken >> 16) & 1;
        bias = (m_instrToken >> 17) & 1;
    }
    if (sampler > 15)
        return Fail("sampler number out of range");
    // Declares a sampler that no dcl has introduced, as a 2-D texture. Recording it also keeps a
    // later dcl from declaring the same name again.
    if (!m_samplerTypes.count(sampler)) {
        m_samplerTypes[sampler] = 2;
        m_bufSamplers += Format("uniform sampler2D s_tex%u;\n", sampler);
    }
    std::string samplerName = Format("s_tex%u", sampler);
    if (project)
        coord = Format("%s / (%s).w", coord.c_str(), full.c_str());
    // Turns the coordinate upside down and moves it by half a texel. For a 256 x 256 texture,
    // (0.25, 0.25) becomes about (0.248, 0.752). Cube and 3-D textures are left out because their
    // coordinates have three components and this yields a vec2.
    if ((m_src.flipMask >> sampler) & 1 && texType != 3 && texType != 4)
        coord = Format("vec2((%s).x, 1.0 - (%s).y) + (vec2(-0.5, 0.5) / vec2(textureSize(%s, 0)))", coord.c_str(),
                       coord.c_str(), samplerName.c_str());
    std::string call = "texture(" + samplerName + ", " + coord;
    // Four biases share a vec4: sampler 6 uses samplerBiases[1].z.
    if (bias)
        call += Format(", gr_fragmentRenderState.samplerBiases[%u].%c", sampler >> 2 & 1, kComp[sampler & 3]);
    call += ")";
    if (!target.empty()) {
        DeclareTemp(target);
        Line(Format("%s = %s;", target.c_str(), call.c_str()));
        // From now on RegisterName answers reads of this texture register with sN. Setting the bit
        // earlier would change what this instruction's own operands mean.
        m_sampledTex |= 1u << sampler;
        return true;
    }
    return WriteResult(dest, call, ops + 1, 1);
}

// Translates the instruction whose first token Run has just taken. Its main task is to know where
// the instruction ends: from 2.0 on the token carries a length, and in 1.x the operand count in
// kOps decides. A wrong end would make the following operands be read as instructions.
bool Translator::Instruction(uint32_t token) {
    uint32_t opcode = token & 0xFFFF;
    if (opcode == OP_COMMENT) {
        uint32_t len = (token >> 16) & 0x7FFF;
        // Compared with the tokens that are left instead of adding to m_pos, so the check cannot
        // overflow.
        if (len > m_end - m_pos)
            return Fail("comment runs past the stream");
        // Comments often hold binary tables: keep printable characters only,
        // so nothing can end the GLSL comment or continue its line.
        std::string text;
        const char* p = reinterpret_cast<const char*>(m_src.tokens + m_pos);
        for (size_t i = 0; i < size_t(len) * 4 && text.size() < 200; ++i) {
            char c = p[i];
            if (!c)
                break;
            text += (c >= 0x20 && c < 0x7F && c != '\\') ? c : '?';
        }
        // Skips the whole comment, even though at most 200 characters of it were copied and
        // copying stops at a zero byte.
        m_pos += len;
        m_bufBody += "\n// " + text + "\n";
        return true;
    }
    const OpInfo* info = FindOp(opcode, m_version);
    if (!info)
        return Fail(Format("unknown opcode 0x%08x", token));
    m_instrToken = token;
    size_t instrEnd = m_end;
    if (m_major >= 2 && opcode != OP_END) {
        uint32_t len = (token >> 24) & 0xF;
        if (len > m_end - m_pos)
            return Fail("instruction runs past the stream");
        instrEnd = m_pos + len;
    }
    size_t savedEnd = m_end;
    // Lowering m_end makes Read fail at the end of this instruction, so an operand cannot swallow
    // tokens of the next one. An early return before it is restored is harmless, because a failure
    // ends the translation.
    m_end = instrEnd;
    bool ok = true;
    switch (opcode) {
    case OP_DCL:
        ok = Dcl();
        break;
    case OP_DEF:
    case OP_DEFI:
    case OP_DEFB:
        ok = Def(opcode);
        break;
    case OP_PHASE:
        m_bufBody += "\n// phase\n";
        break;
    default: {
        if (token & 0x10000000u) {  // predicated
            ok = Fail("predicated instructions are not supported");
            break;
        }
        // From 2.0 on the instruction's length decides how many operands
        // follow (relative-address tokens are read by ReadSource); before,
        // the table does.
        Operand ops[6];
        int count = 0;
        // These opcodes have no destination in the list of operands, so their first operand is
        // decoded as a source, with swizzle and modifier in place of mask and shift.
        bool dest = opcode != OP_IF && opcode != OP_IFC && opcode != OP_REP && opcode != OP_TEXKILL &&
                    info->operands > 0;
        int n = 0;
        while (ok && ((m_major >= 2) ? m_pos < m_end : n < info->operands)) {
            // The array has six places, while a 2.0 length field can announce up to 15 tokens.
            if (n >= 6) {
                ok = Fail("too many operands");
                break;
            }
            ok = (n == 0 && dest) ? ReadDest(&ops[n]) : ReadSource(&ops[n]);
            ++n;
        }
        if (!ok)
            break;
        count = n;
        // sincos and sgn may come with or without their extra scratch or constant operands. Emit
        // uses only the first source, so the others are read and dropped.
        if (count != info->operands && !(opcode == OP_SINCOS && count >= 2) &&
            !(opcode == OP_IF && count == 1) && !(opcode == OP_SGN && count >= 2))
            return Fail(Format("%s with %d operands", info->name, count));
        ok = Emit(*info, ops, count);
        break;
    }
    }
    m_end = savedEnd;
    // A 2.0 or later instruction has to use up exactly its announced length; tokens left over mean
    // that the opcode and the length disagree.
    if (ok && m_pos != instrEnd && m_major >= 2 && opcode != OP_END)
        return Fail("instruction length does not match its operands");
    // m_error is tested as well because text builders such as SourceText record a failure without
    // returning it.
    return ok && m_error.empty();
}


// Writes the head of a block and remembers its kind, which CloseBlock compares with the closing
// instruction. The head is written before the depth grows, so it is indented like the code around
// it.
bool Translator::OpenBlock(char kind, const std::string& head) {
    if (m_depth >= kMaxDepth)
        return Fail("blocks nested too deeply");
    Line(head + " {");
    m_blocks.push_back(kind);
    ++m_depth;
    return true;
}

// kinds lists the openers this instruction may close. The depth drops before the brace is written,
// which lines the brace up with its head.
bool Translator::CloseBlock(const char* kinds) {
    if (m_blocks.empty() || !strchr(kinds, m_blocks.back()))
        return Fail("block closed that was not open");
    m_blocks.pop_back();
    --m_depth;
    Line("}");
    return true;
}

// Builds the GLSL expression for an instruction and leaves the assignment to WriteResult. Each
// expression has to be a vec4, since a mask of up to four components is put behind it: dot
// products are replicated with vec4(...), and cross and normalize get w = 0. Block and texture
// instructions write their own statements and return early.
bool Translator::Emit(const OpInfo& info, const Operand* ops, int count) {
    const Operand& d = ops[0];
    auto S = [&](int i, int comps = 4) { return SourceText(ops[i], comps); };
    const Operand* src = ops + 1;
    int nsrc = count - 1;
    std::string e;
    switch (info.opcode) {
    case OP_NOP:
        return true;
    case OP_MOV:
    case OP_MOVA:
        e = S(1);
        break;
    case OP_ADD: e = "(" + S(1) + ") + (" + S(2) + ")"; break;
    case OP_SUB: e = "(" + S(1) + ") - (" + S(2) + ")"; break;
    case OP_MAD: e = "(" + S(1) + ") * (" + S(2) + ") + (" + S(3) + ")"; break;
    case OP_MUL: e = "(" + S(1) + ") * (" + S(2) + ")"; break;
    case OP_RCP: e = "1.0/(" + S(1) + ")"; break;
    case OP_RSQ: e = "inversesqrt(" + S(1) + ")"; break;
    case OP_DP3: e = "vec4(dot(" + S(1, 3) + ", " + S(2, 3) + "))"; break;
    case OP_DP4: e = "vec4(dot(" + S(1) + ", " + S(2) + "))"; break;
    case OP_DP2ADD: e = "vec4(dot(" + S(1, 2) + ", " + S(2, 2) + ")) + " + S(3); break;
    case OP_MIN: e = "min(" + S(1) + ", " + S(2) + ")"; break;
    case OP_MAX: e = "max(" + S(1) + ", " + S(2) + ")"; break;
    // Converting the boolean vector to vec4 gives 1.0 for true and 0.0 for false, per component,
    // which is the result slt and sge define.
    case OP_SLT: e = "vec4(lessThan(" + S(1) + ", " + S(2) + "))"; break;
    case OP_SGE: e = "vec4(greaterThanEqual(" + S(1) + ", " + S(2) + "))"; break;
    case OP_EXP:
    case OP_EXPP: e = "exp2(" + S(1) + ")"; break;
    case OP_LOG:
    // The absolute value keeps negative inputs away from log2 and, below, from pow, which GLSL
    // leaves undefined for them.
    case OP_LOGP: e = "log2(abs(" + S(1) + "))"; break;
    case OP_POW: e = "pow(abs(" + S(1) + "), " + S(2) + ")"; break;
    // lrp has its weight in the first source and mix has it last, so the operands are turned
    // round: weight 1 selects the second source and weight 0 the third.
    case OP_LRP: e = "mix(" + S(3) + ", " + S(2) + ", " + S(1) + ")"; break;
    case OP_FRC: e = "fract(" + S(1) + ")"; break;
    case OP_ABS: e = "abs(" + S(1) + ")"; break;
    case OP_CRS: e = "vec4(cross(" + S(1, 3) + ", " + S(2, 3) + "), 0.0)"; break;
    case OP_SGN: e = "sign(" + S(1) + ")"; break;
    case OP_NRM: e = "vec4(normalize(" + S(1, 3) + "), 0.0)"; break;
    case OP_SINCOS: e = "vec4(cos((" + S(1) + ").x), sin((" + S(1) + ").x), 0.0, 0.0)"; break;
    case OP_M4X4: e = MatrixText(ops[1], ops[2], 4, 4); break;
    case OP_M4X3: e = MatrixText(ops[1], ops[2], 4, 3); break;
    case OP_M3X4: e = MatrixText(ops[1], ops[2], 3, 4); break;
    case OP_M3X3: e = MatrixText(ops[1], ops[2], 3, 3); break;
    case OP_M3X2: e = MatrixText(ops[1], ops[2], 3, 2); break;
    // cmp takes the second source where the first is at least 0, and the third elsewhere. The test
    // is written as "less than zero", so the third source is the one chosen by 1.0; a first source
    // of exactly 0 gives the second.
    case OP_CMP: e = "mix(" + S(2) + ", " + S(3) + ", vec4(lessThan(" + S(1) + ", vec4(0.0))))"; break;
    case OP_CND:
        // Before pixel shader 1.4 one value, the w component after the swizzle, decides for all
        // four components. From 1.4 on each component is compared by itself.
        if (IsPs1() && m_minor <= 3)
            e = "mix((" + S(3) + "), (" + S(2) + "), bvec4((" + S(1) + ").w > 0.5))";
        else
            e = "mix((" + S(3) + "), (" + S(2) + "), greaterThan((" + S(1) + "), vec4(0.5)))";
        break;
    case OP_DSX: e = "dFdx(" + S(1) + ")"; break;
    // Window y grows upwards in OpenGL ES and downwards in Direct3D, so the derivative along y
    // changes its sign.
    case OP_DSY: e = "dFdy(-(" + S(1) + "))"; break;
    case OP_TEXKILL: {
        if (!m_pixel)
            return Fail("texkill in a vertex shader");
        std::string a = S(0, 3);
        Line("if (any(lessThan(" + a + ", vec3(0.0)))) {");
        Line("    discard;");
        Line("}");
        return m_error.empty();
    }
    case OP_IF:
        if (count == 1)
            return OpenBlock('i', "if ((" + S(0) + ").x != 0.0)");
        [[fallthrough]];
    case OP_IFC: {
        static const char* const kCmp[7] = {nullptr, "greaterThan", "equal", "greaterThanEqual",
                                            "lessThan", "notEqual", "lessThanEqual"};
        // The comparison is in bits 16 to 18 of the instruction token. 0 and 7 name no comparison,
        // and refusing them keeps the index inside kCmp.
        uint32_t cmp = (m_instrToken >> 16) & 7;
        if (cmp == 0 || cmp == 7 || count < 2)
            return Fail("bad comparison");
        return OpenBlock('i', Format("if (all(%s(%s, %s)))", kCmp[cmp], S(0).c_str(), S(1).c_str()));
    }
    case OP_ELSE:
        // Accepts only an open 'i' block. The else opens an 'e' block, so a second else for the
        // same if is refused, while endif accepts both kinds.
        if (!CloseBlock("i"))
            return false;
        return OpenBlock('e', "else");
    case OP_ENDIF:
        return CloseBlock("ie");
    case OP_REP: {
        // The letter follows the nesting depth, so a loop directly inside another gets its own
        // variable: i at depth 0, j at depth 1. After x the letters start again, and the inner
        // loop then hides the outer variable.
        char var = char('i' + m_depth % 16);
        std::string a = S(0);
        // The count is read once, when the loop starts. A count of 4 runs the body for 4, 3, 2 and
        // 1, and a count of 0 or less skips it.
        return OpenBlock('r', Format("for (float %c = (%s).x; %c > 0.0; %c -= 1.0)", var, a.c_str(), var, var));
    }
    case OP_ENDREP:
        return CloseBlock("r");
    case OP_TEXCOORD:
        if (!m_pixel)
            return Fail("texcoord in a vertex shader");
        if (count == 1) {  // ps 1.1-1.3: tN reads its coordinate from now on
            if (d.type != REG_ADDR)
                return Fail("texcoord needs a texture register");
            DeclareIo(Format("v_texcoord%u", d.number), -1);
            return m_error.empty();
        }
        e = S(1);
        break;
    case OP_TEX:
    case OP_TEXBEM:
    case OP_TEXLDL:
        return Texture(info, ops, count);
    default:
        // kOps knows opcodes that have no case here, such as lit and dst. Translation goes on, and
        // the #error line makes the GLSL compiler report the instruction by name.
        Line(Format("#error Not implemented GLSL function %s.", info.name));
        return true;
    }
    if (!m_error.empty())
        return false;
    return WriteResult(d, e, src, nsrc);
}

// Checks the input, walks the tokens and joins the buffers. The output text is touched only after
// the last check that can fail, so a failed run leaves no partial shader behind.
bool Translator::Run() {
    if (!m_src.tokens || m_src.tokenCount == 0)
        return Fail("empty token stream");
    if (m_src.tokenCount > kMaxTokens)
        return Fail("token stream too long");
    if (m_src.constCount && (!m_src.names || !m_src.regWords))
        return Fail("constant table missing");
    for (uint32_t i = 0; i < m_src.constCount; ++i) {
        const char* name = m_src.names[i];
        uint32_t word = m_src.regWords[i];
        // The low half is the first register and the high half the count: 53 | 60 << 16 covers c53
        // to c112, and 0x00040000 covers c0 to c3.
        uint32_t first = word & 0xFFFF, count = word >> 16;
        if (!GlslIsSafeName(name))
            return Fail("constant name is not an identifier");
        if (count == 0 || first + count > kMaxRegister)
            return Fail("constant register range out of bounds");
        // These prefixes and names are used by the generated text itself. A caller's constant
        // called a_normal, for example, would otherwise be declared a second time when the
        // attribute appears.
        if (strncmp(name, "a_", 2) == 0 || strncmp(name, "v_", 2) == 0 || strncmp(name, "s_", 2) == 0 ||
            strncmp(name, "c_", 2) == 0 || strncmp(name, "i_", 2) == 0 || strncmp(name, "b_", 2) == 0 ||
            strncmp(name, "gr_", 3) == 0 || !strcmp(name, "fragColor") || !strcmp(name, "c"))
            return Fail("constant name collides with a shader variable");
        m_consts.push_back({name, first, count, false});
    }
    m_end = m_src.tokenCount;
    m_version = m_src.tokens[m_pos++];
    m_pixel = m_version >= SHADER_VERSION_PIXEL;
    if ((m_version >> 16) != 0xFFFF && (m_version >> 16) != 0xFFFE)
        return Fail("bad version token");
    m_major = (m_version >> 8) & 0xFF;
    m_minor = m_version & 0xFF;
    if (m_major < 1 || m_major > 3)
        return Fail("unsupported shader version");
    bool ended = false;
    while (m_pos < m_end) {
        uint32_t token = m_src.tokens[m_pos++];
        if (token == SHADER_END_TOKEN) {
            ended = true;
            break;
        }
        if (!Instruction(token))
            return false;
        // One token can produce a long piece of text, so the token limit alone does not bound the
        // output. The test runs after each instruction, and the body can pass 4 MiB by no more
        // than the text of one.
        if (m_bufBody.size() > (size_t(1) << 22))
            return Fail("shader text too long");
    }
    if (!ended)
        return Fail("no end token");
    if (!m_blocks.empty())
        return Fail("block left open");

    bool addFog = false;
    // Both stages need v_fog even when the shader never mentions it: the fragment epilogue reads
    // it, and the vertex stage then writes zero to it at the end of main. This has to happen
    // before m_bufIo is copied into the text below.
    if (!m_fogDeclared) {
        DeclareIo("v_fog", -1);
        addFog = !m_pixel;
    }
    std::string& t = m_out->text;
    // The version line must be the first line of a GLSL ES 3.00 shader, so nothing may be put in
    // front of it.
    t = Format("#version 300 es // %s shader\nprecision highp float;\n", m_pixel ? "fragment" : "vertex");
    if (m_pixel)
        t += GLSL_FRAGMENT_RENDER_STATE;
    for (const std::string* b : {&m_bufSamplers, &m_bufUniforms, &m_bufIo}) {
        t += *b;
        if (!b->empty())
            t += '\n';
    }
    if (m_pixel)
        t += "out vec4 fragColor;\n";
    else
        t += GLSL_VERTEX_TEXTURE_FACTOR;
    t += "void main () {\n\n";
    // Literals and temporaries come before the body because the body uses them by name, and GLSL
    // wants a declaration before its use.
    for (const std::string* b : {&m_bufConsts, &m_bufTemps}) {
        t += *b;
        if (!b->empty())
            t += '\n';
    }
    t += m_bufBody;
    if (m_pixel)
        t += GLSL_FRAGMENT_EPILOGUE;
    if (addFog)
        t += "    v_fog = vec4(0.0);\n";
    if (!m_pixel)
        t += GLSL_VERTEX_TEXTURE_FACTOR_PASS;
    t += "}\n";
    m_out->isPixelShader = m_pixel;
    return true;
}

}  // namespace

// Entry point of the translation. On success the text is filled and the error is empty; on failure
// the text is empty and the error is not. The output is cleared first, so the same object can be
// used for several shaders.
bool GlslTranslate(const GlslSource& src, GlslText* out) {
    out->text.clear();
    out->error.clear();
    out->isPixelShader = false;
    Translator tr(src, out);
    if (tr.Run())
        return true;
    out->text.clear();
    out->error = tr.Error();
    if (out->error.empty())
        out->error = "invalid program";
    return false;
}

}  // namespace IGles3
