// Test helpers for the shader units. See GlShaderTestUtil.h.
#include "Engine/Gr/Gles3/GlShaderTestUtil.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Engine/Gr/Gles3/GlShaderGenVertex.h"
#include "Engine/Gr/Gles3/GlShaderGlsl.h"
#include "Engine/Gr/GrMatWriter.h"
#include "Engine/Gr/Window/GrWindow.h"

namespace IGles3 {

// Builds the inputs that shader tests need and checks GLSL text with an external tool. The token
// helpers pack single Direct3D 9 words; the two block builders wrap such words into binary data,
// writing headers with zero offset fields first and patching them once the targets have a
// position. Vertex keys go from TestVertexKeys through TestVertexKeyText, which chains the
// generator and the translator, and the text can then go to the validator. TestGlContext owns the
// window and EGL objects, and Ok has to be checked before GL is used.
uint32_t TestRegDst(uint32_t type, uint32_t number, uint32_t mask, uint32_t resultMod) {
    // The register type is split: its low three bits go to bits 28 to 30, the next two to bits 11
    // and 12. Type 10 becomes 2 << 28 | 8 << 8, which is 0x20000800.
    return 0x80000000u | (number & 0x7FF) | (type & 7) << 28 | (type & 0x18) << 8 | (mask & 0xF) << 16 |
           (resultMod & 0xFF) << 20;
}

uint32_t TestRegSrc(uint32_t type, uint32_t number, uint32_t swizzle, uint32_t sourceMod) {
    return 0x80000000u | (number & 0x7FF) | (type & 7) << 28 | (type & 0x18) << 8 | (swizzle & 0xFF) << 16 |
           (sourceMod & 0xF) << 24;
}

// Length keeps four bits, so 16 would wrap to 0. The opcode is not masked and has to stay below
// bit 16. TestIns(31, 2) gives 0x0200001F.
uint32_t TestIns(uint32_t opcode, uint32_t length, uint32_t control) {
    return opcode | (control & 0xFF) << 16 | (length & 0xF) << 24;
}

int TestGlslangValidate(const std::string& text, const char* stage, std::string* log) {
    return TestGlslangValidateAll({text}, {stage}, log);
}

// Gives 1 only when the run as a whole succeeds, so one refused text turns the batch into 0 and
// the log has to tell which. stages needs an entry for each text. With the tool absent, *log stays
// untouched.
int TestGlslangValidateAll(const std::vector<std::string>& texts, const std::vector<const char*>& stages,
                           std::string* log) {
    // The validator on the PATH, as a developer or CI installs it.
    if (!TestHasProgram("glslangValidator"))
        return -1;
    // Kept between calls so that later batches of the same process get new file names; the process
    // id separates test programs running side by side.
    static unsigned counter;
    std::vector<std::string> paths;
    std::string cmd = "glslangValidator";
    for (size_t i = 0; i < texts.size(); ++i) {
        // The tool picks the shader stage from the file extension, so the stage name has to end
        // the path.
        std::string path =
            "/tmp/hm-glsl-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "." + stages[i];
        // The stream closes at the end of each round, which flushes the file before the tool
        // starts.
        std::ofstream f(path, std::ios::binary);
        f << texts[i];
        paths.push_back(path);
        cmd += " " + path;
    }
    // popen captures standard output alone; the redirect brings error output into the log as well.
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    size_t n;
    while (p && (n = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, n);
    // pclose waits for the tool to exit, so the files can be deleted after it. A failed popen
    // counts as -1 and ends as 0, not as a missing tool.
    int rc = p ? pclose(p) : -1;
    for (const std::string& path : paths)
        unlink(path.c_str());
    if (log)
        *log = out;
    return rc == 0 ? 1 : 0;
}

}  // namespace IGles3

namespace IGles3 {

// Each step needs the one before it, and && stops at the first failure, which leaves m_ok false.
TestGlContext::TestGlContext(int width, int height) {
    m_window = GrWindowCreateHeadless("shader test", width, height, nullptr, nullptr);
    if (!m_window)
        return;
    m_target.kind = GlEglKindForWindow(m_window);
    m_acquired = GlBindAcquire(m_target.kind);
    m_ok = m_acquired && GlEglCreateContext(&m_target) && GlEglCreateSurface(&m_target, m_window);
}

// The surface was made on the window, so the EGL objects go first and the window last.
TestGlContext::~TestGlContext() {
    GlEglDestroy(&m_target);
    if (m_window) {
        GlBindRelease(m_target.kind);
        m_window->Destroy();
    }
}

std::vector<TestVertexKey> TestVertexKeys(bool full) {
    constexpr uint32_t POS = GLSL_FVF_POSITION, SKIN = GLSL_FVF_GROUP, NRM = GLSL_FVF_NORMAL,
                       COL = GLSL_FVF_COLOR, TAN = GLSL_FVF_TANGENT, BIN = GLSL_FVF_BINORMAL,
                       FRAME = GLSL_FVF_TANGENT_FRAME, TEX1 = GLSL_FVF_TEXCOORD0,
                       TEX2 = GLSL_FVF_TEXCOORD0 << 1;
    const uint32_t formats[] = {POS,
                                POS | NRM,
                                POS | COL | TEX1,
                                POS | SKIN | NRM | TEX1,
                                POS | NRM | TAN | BIN | TEX1 | TEX2,
                                POS | FRAME | TEX1,
                                POS | SKIN | FRAME | TEX1};
    const uint32_t lightFlags[] = {0,
                                   VS_FLAG_DIFFUSE | 1,
                                   VS_FLAG_DIFFUSE | 3 | 2 << 3,
                                   VS_FLAG_DIFFUSE | VS_FLAG_DUAL_LIGHTING | 1,
                                   VS_FLAG_DIFFUSE | VS_FLAG_DUAL_LIGHTING | VS_FLAG_HALVE | 2 | 1 << 3,
                                   VS_FLAG_DUAL_LIGHTING | 2,
                                   VS_FLAG_DIFFUSE | VS_FLAG_FACING | VS_FLAG_HALF_LAMBERT | 4 | 4 << 3,
                                   VS_FLAG_DIFFUSE | 7 | 7 << 3};
    const std::vector<uint32_t> texGens[] = {
        {},
        {0x0},
        {0x0, 0x1, 0xFFFFFFFF},
        {0x18 | 0x200, 0x29 | 0x2000, 0x3A, 0x0B | 0x400},
        {0x2B | 0x20000, 0x3C | 0x20000 | 0x40000},
        {0x0 | 0x8000, 0x1 | 0x10000 | 0x100, 0x2C | 0x10000},
        {13, 0x1B},
    };
    std::vector<TestVertexKey> keys;
    uint32_t i = 0;
    for (uint32_t format : formats)
        for (uint32_t lf : lightFlags)
            for (uint32_t haze = 0; haze < 3; ++haze) {
                // There are 168 keys here and seven word lists. One format takes 24 keys, which
                // moves the rotation on by 3, so a given lighting and haze meets a different list
                // with each of the seven formats.
                const std::vector<uint32_t>& tg = texGens[i++ % std::size(texGens)];
                keys.push_back({lf | haze << VS_FLAG_HAZE_SHIFT, format, tg, 20});
            }
    if (!full)
        return keys;
    // The full sweep appends 7 x 3 x 8 x 8 x 3 x 7 = 28224 keys behind the sample. Some sample
    // keys come up again, such as plain diffuse with one directional light.
    const uint32_t styles[] = {VS_FLAG_DIFFUSE, VS_FLAG_DIFFUSE | VS_FLAG_DUAL_LIGHTING,
                               VS_FLAG_DIFFUSE | VS_FLAG_FACING | VS_FLAG_HALF_LAMBERT | VS_FLAG_HALVE};
    for (uint32_t format : formats)
        for (uint32_t style : styles)
            for (uint32_t dir = 0; dir < 8; ++dir)
                for (uint32_t pt = 0; pt < 8; ++pt)
                    for (uint32_t haze = 0; haze < 3; ++haze)
                        for (const std::vector<uint32_t>& tg : texGens)
                            keys.push_back(
                                {style | dir | pt << VS_FLAG_PT_LIGHTS_SHIFT | haze << VS_FLAG_HAZE_SHIFT,
                                 format, tg, 20});
    return keys;
}

// *text is written only on success and *error only on failure.
bool TestVertexKeyText(const TestVertexKey& key, std::string* text, std::string* error) {
    std::vector<uint32_t> tokens;
    ConstMap map;
    if (!GenerateVertexShader(&tokens, &map, key.flags, key.format, uint32_t(key.texGen.size()),
                              key.texGen.data(), key.bones)) {
        *error = "generator refused the key";
        return false;
    }
    // The translator takes names and register words as parallel arrays, so entry i of both must
    // come from the same constant.
    std::vector<const char*> names;
    std::vector<uint32_t> regs;
    for (const ConstPair& p : map) {
        names.push_back(GrConstName(p.id));
        regs.push_back(p.regWord);
    }
    // The source holds bare pointers into the vectors above, which must stay alive and unchanged
    // until GlslTranslate returns.
    GlslSource src;
    src.tokens = tokens.data();
    src.tokenCount = tokens.size();
    src.constCount = uint32_t(names.size());
    src.names = names.data();
    src.regWords = regs.data();
    src.vertexFormat = key.format;
    GlslText out;
    if (!GlslTranslate(src, &out)) {
        *error = out.error;
        return false;
    }
    *text = std::move(out.text);
    return true;
}

}  // namespace IGles3

namespace IGles3 {

namespace {

using Writer = GrMatWriter;

}  // namespace

std::vector<uint8_t> TestShaderBlob(const std::vector<uint32_t>& tokens,
                                    const std::vector<std::string>& names,
                                    const std::vector<uint32_t>& regs) {
    Writer w;
    w.Word(0x44414853);  // "SHAD"
    const size_t size = w.Word(0);
    w.Word(uint32_t(tokens.size()));
    const size_t tokensField = w.Word(0);
    w.Word(uint32_t(names.size()));
    const size_t regsField = w.Word(0);
    const size_t namesField = w.Word(0);
    w.Rel(tokensField, w.b.size());
    for (uint32_t t : tokens)
        w.Word(t);
    w.Rel(regsField, w.b.size());
    // A name without a register word gets 0x10000, which is a count of 1 in the upper half and
    // register 0 in the lower. Register words beyond the last name are dropped.
    for (size_t i = 0; i < names.size(); ++i)
        w.Word(i < regs.size() ? regs[i] : 0x10000);
    const size_t nameTable = w.Table(names.size());
    w.Rel(namesField, nameTable);
    for (size_t i = 0; i < names.size(); ++i)
        w.Rel(nameTable + 4 * i, w.Text(names[i]));
    // The size leaves out the tag and the size word itself, hence the 8, and can be set only once
    // the last name is written.
    w.Set(size, uint32_t(w.b.size() - 8));
    return w.b;
}

std::vector<uint8_t> TestDx9sBuild(const TestDx9s& spec) {
    Writer w;
    w.Word(0x53395844);  // "DX9S"
    const size_t size = w.Word(0);
    w.Word(uint32_t(spec.samplers.size()));
    const size_t samplerField = w.Word(0);
    w.Word(uint32_t(spec.shaders.size()));
    const size_t shaderField = w.Word(0);
    w.Word(uint32_t(spec.techniques.size()));
    const size_t techniqueField = w.Word(0);
    // The tables are reserved before their targets, and each entry is patched when its block has
    // been placed.
    const size_t samplerTable = w.Table(spec.samplers.size());
    const size_t shaderTable = w.Table(spec.shaders.size());
    const size_t techniqueTable = w.Table(spec.techniques.size());
    w.Rel(samplerField, samplerTable);
    w.Rel(shaderField, shaderTable);
    w.Rel(techniqueField, techniqueTable);
    for (size_t i = 0; i < spec.samplers.size(); ++i) {
        const size_t block = w.Word(spec.samplers[i].slot);
        w.Word(uint32_t(spec.samplers[i].record.size()));
        const size_t recordField = w.Word(0);
        w.Rel(recordField, w.b.size());
        for (uint32_t v : spec.samplers[i].record)
            w.Word(v);
        w.Rel(samplerTable + 4 * i, block);
    }
    for (size_t i = 0; i < spec.shaders.size(); ++i)
        w.Rel(shaderTable + 4 * i, w.Bytes(spec.shaders[i]));
    for (size_t t = 0; t < spec.techniques.size(); ++t) {
        const TestDx9sTechnique& tech = spec.techniques[t];
        const size_t at = w.Word(0x48434554);  // "TECH"
        const size_t techSize = w.Word(0);
        const size_t nameField = w.Word(0);
        w.Word(0);
        w.Word(uint32_t(tech.passes.size()));
        const size_t passField = w.Word(0);
        w.Word(0);  // minimum shader versions
        const size_t passTable = w.Table(tech.passes.size());
        w.Rel(passField, passTable);
        w.Rel(nameField, w.Text(tech.name));
        for (size_t p = 0; p < tech.passes.size(); ++p) {
            const TestDx9sPass& pass = tech.passes[p];
            const size_t passAt = w.Word(0x53534150);  // "PASS"
            // Unlike the technique size, this covers only the fixed header: 13 words are 52 bytes,
            // less tag and size word makes 44. The arrays that follow are not counted, so adding a
            // header word changes this number.
            w.Word(44);
            w.Word(uint32_t(pass.renderStates.size()));
            const size_t statesField = w.Word(0);
            w.Word(uint32_t(pass.samplers.size()));
            const size_t samplersField = w.Word(0);
            w.Word(pass.pixelShader);
            w.Word(pass.vertexShader);
            w.Word(uint32_t(pass.texGen.size()));
            const size_t texGenField = w.Word(0);
            const size_t samplerWordsField = w.Word(0);
            w.Word(pass.flags);
            w.Word(pass.cullFlags);
            w.Rel(statesField, w.b.size());
            for (uint32_t v : pass.renderStates)
                w.Word(v);
            w.Rel(samplersField, w.b.size());
            for (uint32_t v : pass.samplers)
                w.Word(v);
            w.Rel(texGenField, w.b.size());
            for (uint32_t v : pass.texGen)
                w.Word(v);
            w.Rel(samplerWordsField, w.b.size());
            // Both arrays share the one count taken from texGen, so missing sampler words are
            // filled up and surplus ones ignored.
            for (size_t i = 0; i < pass.texGen.size(); ++i)
                w.Word(i < pass.samplerWords.size() ? pass.samplerWords[i] : 0xFFFFFFFFu);
            w.Rel(passTable + 4 * p, passAt);
        }
        // Set after the pass loop because the passes lie inside the technique: one that starts at
        // 100 and ends at 300 stores 192.
        w.Set(techSize, uint32_t(w.b.size() - at - 8));
        w.Rel(techniqueTable + 4 * t, at);
    }
    w.Set(size, uint32_t(w.b.size() - 8));
    return w.b;
}

}  // namespace IGles3
