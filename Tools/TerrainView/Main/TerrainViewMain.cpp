// hm_terrain_view: builds a kit terrain section (Content/Maps/*.terrain)
// through the terrain's level of detail as the map's frame does, flies the
// camera along a path (one frame a line, each with the frame's own work
// budget), and draws the chunks under a directional light on a headless
// OpenGL ES device, writing the picture as PPM. With the kit's tile list
// the terrain's tiles are drawn from the kit's tile art, stored by file id
// in a scratch archive that the terrain converts them in. With --window it
// opens a window instead and flies by keys (TerrainViewWindow.h).
//   hm_terrain_view [--terrain <file>] [--out <file>] [--width <n>] [--height <n>]
//                   [--eye x,y,z] [--target x,y,z] [--path <file>] [--borders]
//                   [--tiles <list>] [--quality <0..4>] [--mode <0..4>] [--walls x,y] [--window]
//                   [--caps <word>]
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathBloat.h"
#include "Engine/Map/Terrain/TrnGeo.h"
#include "Engine/Map/Terrain/TrnPrefs.h"
#include "Engine/Map/Terrain/TrnQuery.h"
#include "Engine/Map/Terrain/TrnTerrain.h"
#include "Engine/Map/Terrain/TrnTexMaterial.h"
#include "Engine/Map/Terrain/TrnTexTask.h"
#include "Engine/Map/Terrain/TrnUpdate.h"
#include "Tools/Content/ContentTerrain.h"
#include "Tools/Content/ContentTerrainTiles.h"
#include "Tools/TerrainView/Main/TerrainViewScene.h"
#include "Tools/TerrainView/Main/TerrainViewWindow.h"

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Camera = TerrainViewCamera;

int Usage(FILE* out, int code) {
    fprintf(out,
            "usage: hm_terrain_view [--terrain <file>] [--out <file>] [--width <n>] [--height <n>]\n"
            "                       [--eye x,y,z] [--target x,y,z] [--path <file>] [--borders]\n"
            "                       [--tiles <list>] [--quality <0..4>] [--mode <0..4>] [--walls x,y]\n"
            "                       [--window] [--caps <word>]\n"
            "Builds the terrain section (default Content/Maps/cinderfold.terrain) through the level of\n"
            "detail and draws it from the camera (eye and target in world units; up is -z) into a PPM\n"
            "picture (default terrain.ppm, 320 x 240). A path file holds one frame a line, \"ex ey ez tx\n"
            "ty tz\"; each frame runs the terrain's work within its budget, then the picture is taken\n"
            "from the last camera once the work has settled. --borders shows the chunk-border fences.\n"
            "--tiles draws the tiles the kit's tile list (Content/Terrain/tiles.txt) names from its\n"
            "tile art (other tiles draw solid white, as without it); --quality sets the terrain texture\n"
            "quality (default 2) and --mode the display mode (0 normal, 1 an overlay of stripes,\n"
            "3 unlit). --walls builds the terrain's path data from the start point x,y as a map of\n"
            "parameter version 3 builds it and draws its walls on the ground. --window opens a window\n"
            "of that size instead and flies by keys: W or Up flies\n"
            "forward 40 frames, J jumps 2000 units ahead, B toggles the borders, Escape quits; each\n"
            "step logs \"hm_terrain_view: step N settled\" once its work is drawn. --caps replaces the\n"
            "device's capability word (hexadecimal) for the terrain's choice of materials; 0x1008200\n"
            "draws the ground through its pixel programs, and the picture's line names the variants\n"
            "the device took (2 prepared, 0 refused, 1 not tried).\n");
    return code;
}

bool ParseHex(const char* text, uint32_t* value) {
    char* end = nullptr;
    const unsigned long n = strtoul(text, &end, 16);
    if (!*text || *end || n > 0xFFFFFFFFul)
        return false;
    *value = uint32_t(n);
    return true;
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

bool ParsePoint(const char* text, float point[2]) {
    char tail = 0;
    return sscanf(text, "%f,%f%c", &point[0], &point[1], &tail) == 2 && std::isfinite(point[0]) &&
           std::isfinite(point[1]);
}

bool ParseSmall(const char* text, uint32_t limit, uint32_t* value) {
    char* end = nullptr;
    const unsigned long n = strtoul(text, &end, 10);
    if (!*text || *end || n > limit)
        return false;
    *value = uint32_t(n);
    return true;
}

// The kit's tiles by file id in a scratch archive made the default one,
// and the terrain's dependency list naming them (names the list lacks
// stay as they are). False with a reason.
struct KitTiles {
    std::string folder;
    std::u16string deps;
};
bool StoreKitTiles(const std::string& listPath, const std::vector<std::string>& names, KitTiles* out,
                   std::string* error) {
    std::vector<ContentTerrainTileArt> art;
    if (!ContentTerrainTilesLoad(listPath, &art, error))
        return false;
    char folder[] = "/tmp/hm-terrain-view-XXXXXX";
    if (!mkdtemp(folder)) {
        *error = "cannot make a scratch folder";
        return false;
    }
    out->folder = folder;
    const std::string archivePath = out->folder + "/tiles.dat";
    const std::u16string wide(archivePath.begin(), archivePath.end());
    HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    if (!archive) {
        *error = "cannot make the scratch archive " + archivePath;
        return false;
    }
    FileSetDefaultArchive(archive);
    HandleClose(HandleRecOf(archive));
    for (const std::string& name : names) {
        const ContentTerrainTileArt* found = nullptr;
        for (const ContentTerrainTileArt& a : art)
            if (a.name == name)
                found = &a;
        if (!found) {
            out->deps += std::u16string(name.begin(), name.end());
            out->deps += u'\0';
            continue;
        }
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(found->fileId, path);
        const std::vector<uint8_t> dds = ContentMakeTerrainTile(*found);
        HFile file = FileOpen(path, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, nullptr);
        const bool written = file && FileWrite(file, dds.data(), uint32_t(dds.size()));
        if (file)
            HandleClose(HandleRecOf(file));
        if (!written) {
            *error = "cannot store tile " + name;
            return false;
        }
        out->deps += path;
        out->deps += u'\0';
    }
    out->deps += u'\0';
    return true;
}

void RemoveKitTiles(const KitTiles& tiles) {
    if (tiles.folder.empty())
        return;
    FileSetDefaultArchive(nullptr);
    unlink((tiles.folder + "/tiles.dat").c_str());
    rmdir(tiles.folder.c_str());
}

// The overlay of display mode 1: diagonal stripes, transparent between.
HGrTexture StripeOverlay() {
    const Coord2u dims = {64, 64};
    ImgLevelTable bits = ImgMemAlloc(GR_FORMAT_A8R8G8B8, dims, 1, nullptr);
    auto* texels = reinterpret_cast<uint32_t*>(bits[0]);
    for (uint32_t y = 0; y < dims.y; ++y)
        for (uint32_t x = 0; x < dims.x; ++x)
            texels[y * dims.x + x] = ((x + y) / 8) % 2 ? 0xFF4060C0u : 0x00000000u;
    HGrTexture texture = GrTextureCreate(bits, GR_FORMAT_A8R8G8B8, dims, 1, 0);
    ImgMemFree(bits);
    return texture;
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
    bool borders = false, window = false;
    std::string tileList;
    uint32_t quality = 2, mode = 0;
    float wallStart[2] = {};
    bool walls = false;
    bool capsGiven = false;
    uint32_t caps = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!strcmp(arg, "--help") || !strcmp(arg, "-h"))
            return Usage(stdout, 0);
        if (!strcmp(arg, "--borders")) {
            borders = true;
            continue;
        }
        if (!strcmp(arg, "--window")) {
            window = true;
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
        else if (!strcmp(arg, "--tiles"))
            tileList = argv[++i];
        else if (!strcmp(arg, "--quality") && ParseSmall(argv[i + 1], 4, &quality))
            ++i;
        else if (!strcmp(arg, "--mode") && ParseSmall(argv[i + 1], 4, &mode))
            ++i;
        else if (!strcmp(arg, "--caps") && ParseHex(argv[i + 1], &caps))
            ++i, capsGiven = true;
        else if (!strcmp(arg, "--walls") && ParsePoint(argv[i + 1], wallStart))
            ++i, walls = true;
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
    KitTiles kitTiles;
    if (!tileList.empty() && !StoreKitTiles(tileList, kit.tileNames, &kitTiles, &error)) {
        fprintf(stderr, "hm_terrain_view: %s\n", error.c_str());
        RemoveKitTiles(kitTiles);
        return 1;
    }
    TrnSetTexQuality(quality);
    if (capsGiven)
        TrnTexSetCapsOverride(caps);
    GlDdiSetHeadless(!window);
    GlDdiInstall();
    HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!device) {
        fprintf(stderr, "hm_terrain_view: no OpenGL ES 3 device on the %s EGL display\n",
                window ? "desktop's" : "headless");
        return 1;
    }
    TrnTerrain* terrain = TrnCreateFromData(kit.rect, 0, kit.bloated.size(), kit.bloated.data(),
                                            kitTiles.deps.empty() ? nullptr : kitTiles.deps.c_str(), nullptr);
    if (!terrain) {
        fprintf(stderr, "hm_terrain_view: the terrain payload was refused\n");
        GrDevClose(device);
        RemoveKitTiles(kitTiles);
        return 1;
    }
    HGrTexture overlay = nullptr;
    if (mode == TRN_DISPLAY_OVERLAY) {
        overlay = StripeOverlay();
        TrnTexSetOverlay(terrain, overlay);
    }
    TrnTexSetDisplayMode(terrain, mode);
    GrModelInstall();
    // The path data's walls, standing on the terrain; the kit's maps are of
    // parameter version 3.
    PathState* path = nullptr;
    std::vector<HGrModel> overlays;
    if (walls) {
        path = PathBloatTerrainOnly(terrain, kit.rect, 3, 0, 1, wallStart);
        if (!path) {
            fprintf(stderr, "hm_terrain_view: no path data could be built from %g,%g\n", double(wallStart[0]),
                    double(wallStart[1]));
            TrnDestroy(terrain);
            GrDevClose(device);
            RemoveKitTiles(kitTiles);
            return 1;
        }
        PathDebugToggle(path, 0xFFE04028, [terrain](float x, float y) {
            float altitude = 0;
            TrnQueryAltitude(terrain, {x, y, 0}, &altitude, nullptr);
            return altitude;
        });
        PathDebugAddModel(path, &overlays);
    }
    const TerrainViewLight light = TerrainViewLightCreate();
    int code = 0;
    std::vector<uint32_t> pixels;
    if (window) {
        code = TerrainViewRunWindow(device, terrain, light, camera, width, height, borders);
    } else {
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
        const uint32_t drawn = TerrainViewDraw(device, terrain, light, camera, width, height, overlays);
        pixels.assign(size_t(width) * height, 0);
        GrDevCapture(device, GR_FORMAT_A8R8G8B8, width, height, pixels.data());
        GrDevEndFrame(device);
        printf("hm_terrain_view: %u chunk models, %u tasks left\n", drawn, TrnTaskCount(terrain->taskMgr));
        if (capsGiven)
            printf("hm_terrain_view: material variants %u %u %u\n", terrain->texMgr.variantTest[0],
                   terrain->texMgr.variantTest[1], terrain->texMgr.variantTest[2]);
    }

    if (path)
        PathDestroy(path);
    TrnDestroy(terrain);
    if (overlay)
        GrTextureClose(overlay);
    RemoveKitTiles(kitTiles);
    TerrainViewLightClose(light);
    GrDevClose(device);
    if (window)
        return code;
    if (!WritePpm(out, width, height, pixels)) {
        fprintf(stderr, "hm_terrain_view: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
