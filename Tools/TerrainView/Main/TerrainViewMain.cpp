// hm_terrain_view: builds a kit terrain section (Content/Maps/*.terrain)
// through the terrain's level of detail as the map's frame does, flies the
// camera along a path (one frame a line, each with the frame's own work
// budget), and draws the chunks under a directional light on a headless
// OpenGL ES device, writing the picture as PPM.
//   hm_terrain_view [--terrain <file>] [--out <file>] [--width <n>] [--height <n>]
//                   [--eye x,y,z] [--target x,y,z] [--path <file>] [--borders]
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnUpdate.h"
#include "Tools/Content/ContentTerrain.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Camera {
    MathVec3 eye, target;
};

int Usage(FILE* out, int code) {
    fprintf(out,
            "usage: hm_terrain_view [--terrain <file>] [--out <file>] [--width <n>] [--height <n>]\n"
            "                       [--eye x,y,z] [--target x,y,z] [--path <file>] [--borders]\n"
            "Builds the terrain section (default Content/Maps/cinderfold.terrain) through the level of\n"
            "detail and draws it from the camera (eye and target in world units; up is -z) into a PPM\n"
            "picture (default terrain.ppm, 320 x 240). A path file holds one frame a line, \"ex ey ez tx\n"
            "ty tz\"; each frame runs the terrain's work within its budget, then the picture is taken\n"
            "from the last camera once the work has settled. --borders shows the chunk-border fences.\n");
    return code;
}

bool ParseSize(const char* text, uint32_t* value) {
    char* end = nullptr;
    const unsigned long n = strtoul(text, &end, 10);
    if (!*text || *end || n < 16 || n > 4096)
        return false;
    *value = uint32_t(n);
    return true;
}

bool ParseVec(const char* text, MathVec3* v) {
    float f[3];
    char tail = 0;
    if (sscanf(text, "%f,%f,%f%c", &f[0], &f[1], &f[2], &tail) != 3)
        return false;
    for (float x : f)
        if (!std::isfinite(x))
            return false;
    *v = {f[0], f[1], f[2]};
    return true;
}

bool ReadPath(const std::string& path, std::vector<Camera>* frames) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        Camera c;
        if (!(words >> c.eye.x >> c.eye.y >> c.eye.z >> c.target.x >> c.target.y >> c.target.z))
            return false;
        frames->push_back(c);
    }
    return !frames->empty();
}

bool WritePpm(const std::string& path, uint32_t w, uint32_t h, const std::vector<uint32_t>& pixels) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (uint32_t argb : pixels) {
        const char rgb[3] = {char(argb >> 16), char(argb >> 8), char(argb)};
        out.write(rgb, 3);
    }
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string terrainPath = "Content/Maps/cinderfold.terrain", out = "terrain.ppm", pathFile;
    uint32_t width = 320, height = 240;
    Camera camera = {{-2600, -4800, -1500}, {700, 300, -150}};
    bool borders = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!strcmp(arg, "--help") || !strcmp(arg, "-h"))
            return Usage(stdout, 0);
        if (!strcmp(arg, "--borders")) {
            borders = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage(stderr, 2);
        if (!strcmp(arg, "--terrain"))
            terrainPath = argv[++i];
        else if (!strcmp(arg, "--out"))
            out = argv[++i];
        else if (!strcmp(arg, "--path"))
            pathFile = argv[++i];
        else if (!strcmp(arg, "--width") && ParseSize(argv[i + 1], &width))
            ++i;
        else if (!strcmp(arg, "--height") && ParseSize(argv[i + 1], &height))
            ++i;
        else if (!strcmp(arg, "--eye") && ParseVec(argv[i + 1], &camera.eye))
            ++i;
        else if (!strcmp(arg, "--target") && ParseVec(argv[i + 1], &camera.target))
            ++i;
        else
            return Usage(stderr, 2);
    }
    std::vector<Camera> frames;
    if (!pathFile.empty() && !ReadPath(pathFile, &frames)) {
        fprintf(stderr, "hm_terrain_view: cannot read the camera path %s\n", pathFile.c_str());
        return 1;
    }
    ContentTerrain kit;
    std::string error;
    if (!ContentTerrainLoad(terrainPath, &kit, &error)) {
        fprintf(stderr, "hm_terrain_view: %s\n", error.c_str());
        return 1;
    }
    GlDdiSetHeadless(true);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device) {
        fprintf(stderr, "hm_terrain_view: no OpenGL ES 3 device on the headless EGL display\n");
        return 1;
    }
    TrnTerrain* terrain = TrnCreateFromData(kit.rect, 0, kit.bloated.size(), kit.bloated.data(), nullptr, nullptr);
    if (!terrain) {
        fprintf(stderr, "hm_terrain_view: the terrain payload was refused\n");
        GrDevClose(device);
        return 1;
    }
    GrModelInstall();
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, width);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, height);

    for (const Camera& c : frames)
        TrnUpdateFrame(terrain, c.eye, c.target, true);
    if (!frames.empty())
        camera = frames.back();
    TrnUpdateFrame(terrain, camera.eye, camera.target, true);
    for (int guard = 0; guard < 1000 && TrnTaskCount(terrain->taskMgr); ++guard)
        TrnRunTasks(terrain, 100000);
    TrnRunTasks(terrain, 100000);
    if (borders)
        TrnToggleChunkBorders(terrain);

    HGrLightZone zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    const uint8_t sunColour[3] = {255, 244, 228};
    HGrLight sun = GrLightCreate(zone, GR_LIGHT_DIRECTIONAL, sunColour, 0.9f);
    GrLightSetDirection(sun, {0.55f, 0.35f, 0.76f}, false);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 60000, float(width) / float(height),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, camera.eye, camera.target, {0, 0, -1});
    TArray<HGrModel> models;
    TrnGetModels(terrain, nullptr, 1, &models);
    GrModelSetLightZone(models.Count(), models.Ptr(), zone);
    for (uint32_t i = 0; i < models.Count(); ++i)
        GrModelCaptureTransform(models[i]);
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF405068);
    GrDevDrawModels(device, models.Count(), models.Ptr(), 0);
    GrDevFlush(device);
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, width, height, pixels.data());
    GrDevEndFrame(device);
    printf("hm_terrain_view: %u chunk models, %u tasks left\n", models.Count(), TrnTaskCount(terrain->taskMgr));

    TrnDestroy(terrain);
    GrLightClose(sun);
    GrLightZoneClose(zone);
    GrDevClose(device);
    if (!WritePpm(out, width, height, pixels)) {
        fprintf(stderr, "hm_terrain_view: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
