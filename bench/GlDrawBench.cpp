// The OpenGL ES device on Mesa's software rasteriser beside the same work
// done with plain GL calls in one run:
//  - texture upload of a DXT1 texture decoded by the image library at
//    upload (a driver without S3TC) beside uploading the same decoded bytes
//    with glTexSubImage2D, in decoded megabytes per second, with the decode
//    alone and the compressed upload (a driver with S3TC) for reference;
//  - a draw batch of 1,000 textured quads beside 1,000 direct draws with the
//    same buffers, program and matrices, in quads per second.
#include "bench/BenchRatio.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlFvf.h"
#include "Engine/Gr/Gles3/GlTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace {

using namespace IGles3;

constexpr uint32_t kContext = 40;
constexpr uint32_t kQuads = 1000;

// Reading a pixel back into client memory makes the CPU wait for rendering that affects it, so
// queued drawing cannot slip out of the timed pass. One pixel keeps the copy itself negligible.
// Its value is not used; DoNotOptimize only keeps the read alive.
void WaitForFrame() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
}

// Gives a benchmark a fresh fake back-end and a current GL context. The reset comes first because
// it would wipe the settings below, and headless mode must be chosen before the stream creates the
// device. True needs both a successful run and a context that can be looked up.
bool CreateDevice() {
    GlFakeReset();
    GlDdiSetHeadless(true);
    GlFake().metrics[2][GR_METRIC_WIDTH] = 640;
    GlFake().metrics[2][GR_METRIC_HEIGHT] = 480;
    // The mask has one bit for each metric written above, so width and height count as set and the
    // others do not.
    GlFake().metricSet[2] = 1u << GR_METRIC_WIDTH | 1u << GR_METRIC_HEIGHT;
    return GlStream().Create().Update(GR_PENDING_ALL).Run(kContext) == DDI_RESULT_OK && GlDdiGetContext(kContext);
}

void DestroyDevice() {
    GlStream().Destroy().Run(kContext);
}

void BM_DeviceUploadDxt1Decoded(benchmark::State& state) {
    const uint32_t side = uint32_t(state.range(0));
    // The mode is chosen before the device exists and put back to AUTO at the end, because it is a
    // global setting that the next benchmark would inherit.
    GlTextureSetBlockCompression(GlBlockCompression::OFF);
    if (!CreateDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GlFakeAddTexture(1, GR_FORMAT_DXT1, side, side, 1, {GR_FORMAT_DXT1, GR_FORMAT_A8B8G8R8}, 1);
    for (auto _ : state) {
        // Freeing the texture in the same stream that touches it makes the next pass upload it
        // again; otherwise later passes would find it already there.
        GlStream().Touch({1}).Free(DDI_ID_TEXTURE, 1).Run(kContext);
        WaitForFrame();
    }
    // Counts decoded bytes, four per texel: side 256 gives 262,144 per pass. The cast on the first
    // factor keeps the whole product in 64 bits; at side 1024 a 32-bit product would wrap after
    // 1,024 passes.
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
    DestroyDevice();
    GlTextureSetBlockCompression(GlBlockCompression::AUTO);
}

// The same texture kept compressed (the driver samples S3TC).
void BM_DeviceUploadDxt1Native(benchmark::State& state) {
    const uint32_t side = uint32_t(state.range(0));
    GlTextureSetBlockCompression(GlBlockCompression::ON);
    if (!CreateDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GlFakeAddTexture(1, GR_FORMAT_DXT1, side, side, 1, {GR_FORMAT_DXT1, GR_FORMAT_A8B8G8R8}, 1);
    for (auto _ : state) {
        GlStream().Touch({1}).Free(DDI_ID_TEXTURE, 1).Run(kContext);
        WaitForFrame();
    }
    // The rate is in decoded bytes here too, although DXT1 stores half a byte per texel (32,768
    // bytes at side 256 instead of 262,144). The figures therefore compare per texture, not per
    // byte sent.
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
    DestroyDevice();
    GlTextureSetBlockCompression(GlBlockCompression::AUTO);
}

// The decoding alone: the image library's blitter from DXT1 to RGBA.
void BM_ImgDecodeDxt1(benchmark::State& state) {
    const uint32_t side = uint32_t(state.range(0));
    GlFakeReset();
    // RGBA is the one format offered here, and no device is created, so the loop runs without any
    // GL work.
    GlFakeAddTexture(1, GR_FORMAT_DXT1, side, side, 1, {GR_FORMAT_A8B8G8R8}, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(GlFakeLevelRgba(1, 0).data());
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
}

// The device is created for its current context alone; the loop bypasses it. Decoding happens once
// before timing, so the passes measure just allocation, upload and deletion.
void BM_GlUploadDecodedRgba(benchmark::State& state) {
    const uint32_t side = uint32_t(state.range(0));
    if (!CreateDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GlFakeAddTexture(1, GR_FORMAT_DXT1, side, side, 1, {GR_FORMAT_A8B8G8R8}, 1);
    const std::vector<uint8_t> rgba = GlFakeLevelRgba(1, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // glTexStorage2D fixes size and format for the life of a texture name, so each pass needs
        // a newly generated name and cannot allocate again on the old one.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, GLsizei(side), GLsizei(side));
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(side), GLsizei(side), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
        WaitForFrame();
    }
    // Returns to GL's default alignment, since the pixel store setting belongs to the context and
    // not to the texture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
    DestroyDevice();
}

// 1,000 small quads in a grid, each its own geoset.
void AddQuads() {
    const uint32_t format = GR_FVF_POSITION | GR_FVF_TEXCOORD0;
    // Geoset ids start at 1, so quad q lives in geoset q + 1, and both draw benchmarks rely on
    // that offset.
    for (uint32_t q = 0; q < kQuads; ++q) {
        GlFakeGeoset& g = GlFake().geosets[q + 1];
        g.format = format;
        // The grid has 40 columns and 25 rows over -1..1, so cells are 0.05 by 0.08. Quad 41 is in
        // column 1, row 1 and starts at (-0.95, -0.92); quad 999 starts at (0.95, 0.92). At 0.04
        // by 0.07 the quads leave gaps and never overlap.
        const float x0 = -1.0f + 2.0f * float(q % 40) / 40, y0 = -1.0f + 2.0f * float(q / 40) / 25;
        const float x1 = x0 + 0.04f, y1 = y0 + 0.07f;
        // Five floats per vertex, position then texture coordinate, matching the format flags
        // above. The array is copied as raw bytes, so the order here and the flags must change
        // together.
        const float v[4][5] = {{x0, y0, 0.5f, 0, 0}, {x1, y0, 0.5f, 1, 0}, {x0, y1, 0.5f, 0, 1}, {x1, y1, 0.5f, 1, 1}};
        g.vertices.resize(sizeof v);
        memcpy(g.vertices.data(), v, sizeof v);
        // Two triangles share the edge between corners 1 and 2 and wind the same way, so face
        // culling would treat both alike.
        g.indices = {0, 2, 1, 2, 3, 1};
    }
    GlFakeAddSolidTexture(1, 64, 64, 0xFF8040C0);
    GlFake().collages[1] = {1};
}

void BM_DeviceBatch1000Quads(benchmark::State& state) {
    if (!CreateDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    AddQuads();
    GlStream batch;
    for (auto _ : state) {
        // Clear, batch and frame end are all part of the timed stream, because the direct version
        // also clears and swaps in its loop.
        batch.Clear(DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF000000).BatchBegin().Shader(1, 0).Material(1);
        for (uint32_t q = 0; q < kQuads; ++q)
            batch.Draw(true, 1, q + 1, 0, 0xFFFFFFFF, 0);
        batch.BatchEnd().EndFrame().Run(kContext);
        WaitForFrame();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
    DestroyDevice();
}

void BM_GlDraw1000Quads(benchmark::State& state) {
    if (!CreateDevice()) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    AddQuads();
    // The device's own program and texture, drawn with direct calls.
    GlStream().BatchBegin().Shader(1, 0).Material(1).Draw(true, 1, 1, 0, 0xFFFFFFFF, 0).BatchEnd().Run(kContext);
    // The single draw above has to run first: it makes the device build its program and upload
    // texture 1, which are then looked up here and reused by the direct calls.
    GlContext* context = GlDdiGetContext(kContext);
    const GLuint program = GlDrawShaderHooks().currentProgram(context);
    const GLint wvp = glGetUniformLocation(program, "grWorldViewProj");
    const GLint color = glGetUniformLocation(program, "grModelColor");
    // Quad q owns vertex buffer 2q and index buffer 2q + 1; quad 3, for example, uses 6 and 7.
    std::vector<GLuint> arrays(kQuads), buffers(2 * kQuads);
    glGenVertexArrays(GLsizei(kQuads), arrays.data());
    glGenBuffers(GLsizei(2 * kQuads), buffers.data());
    for (uint32_t q = 0; q < kQuads; ++q) {
        const GlFakeGeoset& g = GlFake().geosets[q + 1];
        // The vertex array is bound first because it records the index buffer binding and the
        // attribute pointers. The vertex buffer must be bound before FvfBindGl, since attribute
        // pointers capture whichever array buffer is current.
        glBindVertexArray(arrays[q]);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[2 * q]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size()), g.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2 * q + 1]);
        // Twelve bytes are six 16-bit indices, agreeing with the count and GL_UNSIGNED_SHORT in
        // the draw call below.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 12, g.indices.data(), GL_STATIC_DRAW);
        FvfBindGl(g.format, 0);
    }
    glBindVertexArray(0);
    const GLuint texture = GlTextureGetName(context, 1);
    // Not quite an identity: read as rows, the third maps depth z to 2z - 1, turning 0..1 into
    // GL's -1..1 clip range. The quads' 0.5 becomes 0.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, -1, 0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        for (uint32_t q = 0; q < kQuads; ++q) {
            // The values never change, yet they are sent for each quad so that a direct draw
            // carries the cost of its own matrix and colour.
            glUniform4fv(wvp, 4, identity);
            glUniform4fv(color, 1, white);
            glBindVertexArray(arrays[q]);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        eglSwapBuffers(context->egl.display, context->egl.surface);
        WaitForFrame();
    }
    glBindVertexArray(0);
    // The context keeps its own record of the bound vertex array. The direct calls changed the
    // binding without telling it, so the record is matched to the real state before the device
    // runs again in DestroyDevice.
    context->buffers.activeArray = 0;
    // These objects belong to the device's context, so they are deleted while it still exists.
    glDeleteVertexArrays(GLsizei(kQuads), arrays.data());
    glDeleteBuffers(GLsizei(2 * kQuads), buffers.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
    DestroyDevice();
}

// The arguments become part of the reported name, and main uses "256" and "1024" to pick the
// matching pair.
BENCHMARK(BM_DeviceUploadDxt1Decoded)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlUploadDecodedRgba)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImgDecodeDxt1)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceUploadDxt1Native)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceBatch1000Quads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlDraw1000Quads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedRatio("BM_DeviceUploadDxt1Decoded", "BM_GlUploadDecodedRgba", "256");
    reporter.PrintSpeedRatio("BM_DeviceUploadDxt1Decoded", "BM_GlUploadDecodedRgba", "1024");
    // Set against decoding alone, this shows how much of the device's upload time the decoder
    // accounts for.
    reporter.PrintSpeedRatio("BM_DeviceUploadDxt1Decoded", "BM_ImgDecodeDxt1", "1024");
    reporter.PrintSpeedRatio("BM_DeviceBatch1000Quads", "BM_GlDraw1000Quads");
    benchmark::Shutdown();
    return 0;
}
