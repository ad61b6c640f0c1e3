// The post-processing chain's pass materials as material data: the GLSL ES
// text their shader blocks carry is read out of the data and handed to the
// OpenGL ES driver (Mesa's, on an off-screen surface) to compile and link.
// Whatever the bytes, the material check and the shader reader stay inside
// the data, only terminated text reaches the driver, and a text the driver
// refuses falls back to the default program. Seeded with every pass
// material (and cut and flipped copies) when the corpus folder is empty.
#include "Engine/Gr/GrMatBinary.h"
#include "Engine/Gr/Gles3/GlEgl.h"
#include "Engine/Gr/Gles3/GlShaderCache.h"
#include "Engine/Gr/Gles3/GlShaderCompile.h"
#include "Engine/Gr/Window/GrWindow.h"
#include "Engine/Services/PostProc/PostProcPasses.h"
#include "FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

GrWindow* s_window;
GlEglTarget s_target;
IGles3::GlShaderCompilerGles* s_compiler;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<std::vector<uint8_t>> seeds;
    for (uint32_t p = 0; p < POST_PASSES; ++p)
        seeds.push_back(PostProcPassData(PostProcPass(p)));
    FuzzWriteSeeds(*argc, *argv, seeds);
    s_window = GrWindowCreateHeadless("post-processing material fuzz", 16, 16, nullptr, nullptr);
    s_target.kind = s_window ? GlEglKindForWindow(s_window) : GL_DISPLAY_DESKTOP;
    if (!s_window || !GlBindAcquire(s_target.kind) || !GlEglCreateContext(&s_target) ||
        !GlEglCreateSurface(&s_target, s_window)) {
        fprintf(stderr, "PostProcMaterialFuzz: no OpenGL ES 3 context on the surfaceless display\n");
        exit(1);
    }
    s_compiler = new IGles3::GlShaderCompilerGles;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A material the check refuses is never drawn; its blocks are read
    // anyway, as a damaged material's would be before the check runs.
    GrMatBinaryCheck(data, size);
    IGles3::GlShaderCache cache(s_compiler);
    std::vector<uint32_t> ids;
    for (size_t at = 0; at + 4 <= size && ids.size() < 8; at += 4)
        if (data[at] == 'S' && data[at + 1] == 'H' && data[at + 2] == 'A' && data[at + 3] == 'D') {
            const uint32_t id = cache.AddShaderData(data + at, size - at);
            if (id != IGles3::SHADER_INVALID_ID)
                ids.push_back(id);
        }
    uint32_t vertex = 0, fragment = 0;
    for (uint32_t id : ids) {
        const IGles3::ConstMap* map = nullptr;
        if (cache.IsPixelShader(id))
            fragment = cache.GetPixelShader(id, 0, 0, &map);
        else
            vertex = cache.GetVertexShader(id, 0, 1, 0, nullptr, 0, &map);
    }
    if (vertex && fragment)
        if (const uint32_t program = s_compiler->LinkProgram(vertex, fragment))
            s_compiler->DeleteProgram(program);
    for (uint32_t id : ids)
        cache.ReleaseShaderData(id);
    return 0;
}
