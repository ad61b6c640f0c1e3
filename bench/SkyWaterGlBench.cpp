// The map's sky, cloud layer and water at 1280 x 720 on Mesa's software
// rasteriser, from a camera 180 above the water looking north and a little
// up: ours runs the environment's and the water's frames (the blending, the
// sky's and the clouds' updates, the water's waves and constants), renders
// the reflection of the sky and clouds under the mirrored camera into the
// water's target, and draws the dome, the sun, the cloud layer and the
// water (technique 3, the built-in material data with its GLSL programs)
// with the kit's sky textures; the peer draws the same dome, cloud disc and
// water disc with plain GL, one texture each, without a reflection pass.
#include "BenchArchive.h"
#include "BenchGl.h"
#include "BenchRatio.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvClouds.h"
#include "Engine/Map/Environment/EnvNames.h"
#include "Engine/Map/Environment/EnvSkyDome.h"
#include "Engine/Map/Map.h"
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/MapWater.h"

#include <EGL/egl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kFar = 48000.0f;
const MathRect kRect = {-6144, -6144, 6144, 6144};
constexpr MathVec3 kEye = {0, -500, -180};
constexpr MathVec3 kTarget = {0, 400, -60};
constexpr float kDomeDistance = 33941.0f;
constexpr float kCloudAltitude = 3000.0f;

// The shared copy of a kit file's name (the record keeps the reference).
const char16_t* KitName(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    return EnvNameIntern(path);
}

// The kit's day sky with its clouds and sun, and a cloud layer of the
// same clouds at altitude 3000 tiled four times.
Environment* MakeEnvironment() {
    Environment* env = EnvCreateDefault(kRect);
    EnvRecord& g = env->m_global.record;
    g.skyTexture[0] = KitName(520001);
    g.skyTexture[1] = KitName(520002);
    g.sunTexture = KitName(520003);
    g.sunSize = 0.4f;
    g.skyInnerScale = 1.0f;
    g.cloudTexture = KitName(520002);
    g.cloudOpacity = 0.8f;
    g.cloudAltitude = kCloudAltitude;
    g.cloudTiling = 4.0f;
    g.cloudDrift = 0.5f;
    return env;
}

MapWaterParams WaterParams() {
    MapWaterParams p;
    p.fresnel = 0.2f;
    p.perturbStrength = 0.25f;
    p.noiseScale = 2;
    p.patternScale = 1;
    p.waveAmplitude = 2;
    p.patternScroll = 0.1f;
    p.perturbScroll = 0.1f;
    p.absorption = 0xF0E0F0FF;
    p.pattern = 0x30183860;
    return p;
}

struct Scene {
    BenchArchive kit;
    HGrDevice device = nullptr;
    Environment* env = nullptr;
    MapWater* water = nullptr;
    std::string error;
};

bool Start(Scene* s) {
    if (!s->kit.OpenKit(&s->error))
        return false;
    s->device = BenchGlStartDevice(kWidth, kHeight);
    if (!s->device) {
        s->error = "no OpenGL ES 3 device";
        return false;
    }
    GrModelInstall();
    GrDevUpdate(s->device);
    s->env = MakeEnvironment();
    s->water = MapWaterLoad(0, nullptr, nullptr);
    if (!s->water) {
        s->error = "the water does not load";
        return false;
    }
    return true;
}

void Stop(Scene* s) {
    if (s->water)
        MapWaterDestroy(s->water);
    if (s->env)
        EnvDestroy(s->env);
    if (s->device)
        GrDevClose(s->device);
}

void Projection() {
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, kFar, float(kWidth) / float(kHeight),
                           GR_PERSPECTIVE_VERTICAL);
}

// One frame as the map runs it for its environment and water.
uint32_t OurFrame(Scene* s) {
    Projection();
    const MathVec3 d = {kTarget.x - kEye.x, kTarget.y - kEye.y, kTarget.z - kEye.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    EnvUpdate(s->env, kDt, kTarget, {d.x / len, d.y / len, d.z / len});
    MapWaterSetViewer(s->water, kEye);
    const bool reflect = MapWaterUpdate(s->water, kDt, kTarget, EnvGetSunDir(s->env), 0xFFFFFFFF, WaterParams());
    const float h = MapWaterGetLevel(s->water);
    TArray<HGrModel> models;
    if (reflect) {
        const MathVec3 eye = {kEye.x, kEye.y, 2 * h - kEye.z};
        const MathVec3 target = {kTarget.x, kTarget.y, 2 * h - kTarget.z};
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, eye.z}, {target.x - eye.x, target.y - eye.y, target.z}, MAP_UP);
        EnvDraw(s->env, eye, &models);
        for (unsigned i = 0; i < models.Count(); ++i)
            GrModelCaptureTransform(models[i]);
        MapWaterDrawReflection(s->water, models.Count(), models.Ptr(), 0xFF405068);
        models.Clear();
    }
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {0, 0, kEye.z}, {d.x, d.y, kTarget.z}, MAP_UP);
    EnvDraw(s->env, kEye, &models);
    MapWaterGather(s->water, &models);
    for (unsigned i = 0; i < models.Count(); ++i)
        GrModelCaptureTransform(models[i]);
    GrDevClear(s->device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF405068);
    GrDevDrawModels(s->device, models.Count(), models.Ptr(), 0);
    GrDevFlush(s->device);
    BenchGlWaitForFrame();
    GrDevEndFrame(s->device);
    return models.Count();
}

void BM_SkyCloudsWaterGl(benchmark::State& state) {
    Scene s;
    if (!Start(&s)) {
        state.SkipWithError(s.error.c_str());
        Stop(&s);
        return;
    }
    // The textures arrive and the water's technique settles.
    uint32_t models = 0;
    for (int i = 0; i < 60; ++i) {
        models = OurFrame(&s);
        GrTextureLoadFiles();
    }
    if (const char* dump = getenv("HM_SKY_WATER_BENCH_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    state.counters["models"] = double(models);
    state.counters["technique"] = double(s.water->technique);
    state.counters["cloud_layers"] = double(s.env->m_clouds->layerKeys.size());
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state)
        OurFrame(&s);
    BenchCpuCounter(state, start);
    Stop(&s);
}

// Column-major 4 x 4 products for the peer.
struct Mat {
    float m[16];
};
Mat Multiply(const Mat& a, const Mat& b) {
    Mat r = {};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r.m[c * 4 + row] += a.m[k * 4 + row] * b.m[c * 4 + k];
    return r;
}
Mat Perspective(float fovY, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / std::tan(fovY / 2);
    Mat r = {};
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    r.m[11] = -1;
    r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    return r;
}
Mat LookAt(const MathVec3& eye, const MathVec3& target, const MathVec3& up) {
    auto norm = [](MathVec3 v) {
        const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return MathVec3{v.x / l, v.y / l, v.z / l};
    };
    auto cross = [](MathVec3 a, MathVec3 b) {
        return MathVec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    auto dot = [](MathVec3 a, MathVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const MathVec3 f = norm({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    const MathVec3 s = norm(cross(f, up));
    const MathVec3 u = cross(s, f);
    return {{s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, -dot(s, eye), -dot(u, eye), dot(f, eye), 1}};
}

// One mesh of the peer: positions and coordinates, indices, a texture.
struct PeerMesh {
    GLuint array = 0, buffers[2] = {}, texture = 0;
    GLsizei indexCount = 0;
    float z = 0;
    void Create(const std::vector<float>& vertices, const std::vector<uint16_t>& indices, uint32_t rgba) {
        glGenVertexArrays(1, &array);
        glBindVertexArray(array);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));
        indexCount = GLsizei(indices.size());
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        const std::vector<uint32_t> texels(64 * 64, rgba);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    void Destroy() {
        glDeleteVertexArrays(1, &array);
        glDeleteBuffers(2, buffers);
        glDeleteTextures(1, &texture);
    }
};

void BM_PlainDomeDiscsGl(benchmark::State& state) {
    HGrDevice device = BenchGlStartDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL ES 3 device");
        return;
    }
    GrDevClear(device, DDI_CLEAR_COLOR, 0xFF405068);
    GrDevFlush(device);  // the device's context is current from here on
    const GLuint program = BenchGlProgram(
        "#version 300 es\n"
        "layout(location = 0) in vec3 position;\n"
        "layout(location = 1) in vec2 uv;\n"
        "uniform mat4 worldViewProj;\n"
        "out vec2 texCoord;\n"
        "void main() { gl_Position = worldViewProj * vec4(position, 1.0); texCoord = uv; }\n",
        "#version 300 es\n"
        "precision mediump float;\n"
        "uniform sampler2D image;\n"
        "in vec2 texCoord;\n"
        "out vec4 color;\n"
        "void main() { color = texture(image, texCoord); }\n");
    const GLint wvp = glGetUniformLocation(program, "worldViewProj");
    // The same geometry as ours: the dome, the cloud disc at its altitude,
    // the water's disc at the surface.
    std::vector<EnvSkyVertex> sky;
    std::vector<uint16_t> skyIndices;
    EnvSkyDome(kDomeDistance, &sky, &skyIndices);
    std::vector<EnvSkyVertex> cloud;
    std::vector<uint16_t> cloudIndices;
    EnvCloudDisc(&cloud, &cloudIndices);
    static float waterPositions[MAP_WATER_DISC_VERTICES][3];
    static uint16_t waterIndices[MAP_WATER_DISC_INDICES];
    MapWaterDisc(MAP_WATER_RADIUS, waterPositions, waterIndices);
    auto packed = [](const std::vector<EnvSkyVertex>& v) {
        std::vector<float> out;
        for (const EnvSkyVertex& x : v)
            out.insert(out.end(), {x.x, x.y, x.z, x.u, x.v});
        return out;
    };
    std::vector<float> water;
    for (const auto& p : waterPositions)
        water.insert(water.end(), {p[0], p[1], p[2], p[0] / 1000, p[1] / 1000});
    PeerMesh meshes[3];
    meshes[0].Create(packed(sky), skyIndices, 0xFFE2CFB8);
    meshes[1].Create(packed(cloud), cloudIndices, 0x80FAF6F4);
    meshes[1].z = -kCloudAltitude;
    meshes[2].Create(water, std::vector<uint16_t>(waterIndices, waterIndices + MAP_WATER_DISC_INDICES), 0xC0604830);
    IGles3::GlContext* context = GlDdiGetContext(GrDevGetId(device));
    const Mat projection = Perspective(1.0f, float(kWidth) / float(kHeight), kFar / 1024, kFar);
    const Mat view = LookAt({0, 0, kEye.z}, {kTarget.x - kEye.x, kTarget.y - kEye.y, kTarget.z}, MAP_UP);
    const auto frame = [&] {
        glViewport(0, 0, GLsizei(kWidth), GLsizei(kHeight));
        // The device leaves its own cull mode and depth state behind (its
        // default culls the discs' winding as seen from the eye): the peer
        // sets its own, so that the discs are drawn as ours are.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0.25f, 0.31f, 0.41f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glEnable(GL_DEPTH_TEST);
        for (uint32_t i = 0; i < 3; ++i) {
            PeerMesh& mesh = meshes[i];
            Mat world = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, mesh.z, 1}};
            const Mat m = Multiply(projection, Multiply(view, world));
            glUniformMatrix4fv(wvp, 1, GL_FALSE, m.m);
            if (i)
                glEnable(GL_BLEND), glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(mesh.array);
            glBindTexture(GL_TEXTURE_2D, mesh.texture);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
            glDisable(GL_BLEND);
        }
        glDisable(GL_DEPTH_TEST);
        if (context)
            eglSwapBuffers(context->egl.display, context->egl.surface);
        BenchGlWaitForFrame();
    };
    frame();
    frame();
    if (const char* dump = getenv("HM_SKY_WATER_PEER_DUMP"))
        BenchGlDumpPpm(dump, kWidth, kHeight);
    const double start = BenchProcessCpuSeconds();
    for (auto _ : state)
        frame();
    BenchCpuCounter(state, start);
    glBindVertexArray(0);
    if (context)
        context->buffers.activeArray = 0;
    for (PeerMesh& mesh : meshes)
        mesh.Destroy();
    glDeleteProgram(program);
    GrDevClose(device);
}

BENCHMARK(BM_SkyCloudsWaterGl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDomeDiscsGl)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The target: at least 0.4.
    reporter.PrintSpeedRatio("BM_SkyCloudsWaterGl", "BM_PlainDomeDiscsGl");
    benchmark::Shutdown();
    return 0;
}
